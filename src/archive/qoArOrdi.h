#pragma once
// The physical sort of a master-data archive by one or two fields: the element list is reordered in
// memory by exchanging node contents (codes, record numbers, texts), the record file is rewritten
// once in the new order and the archive loaded again. Run from the window "Ordina Archivio" and at
// program start for the archives whose options ask for it.
#include <string>

#include "archive/qoglArch.h"

// Sorts by physical fields campo1 and campo2 (the same number twice: by one field). daFinestra:
// messages and the window's progress bar and case choice; otherwise silent, with the progress
// window and case folding on. An archive already in order is neither rewritten nor reloaded.
void OrdinaArchivio(RecArchivio* archivio, int campo1, int campo2, bool crescente, bool daFinestra = false);
// Opens the window on the archive (after the access, workstation and network checks).
void MostraOrdinaArchivio(RecArchivio* archivio);

// The state of one sort, read by the comparison.
struct StatoOrdinamento {
  const RecArchivio* Archivio = nullptr;
  int Campo1 = 1, Campo2 = 1;
  bool UnCampo = true;
  bool Numerico1 = false, Numerico2 = false;
  bool Crescente = true;
  bool Maiuscole = false;  // true: raw keys; false: keys folded by ChiaveOrdinamento
};
extern StatoOrdinamento Ordinamento;

// True when the later element and its predecessor must be exchanged.
bool ConfrontaElementiOrdina(const ELEM* successivo, const ELEM* precedente);
// With completa, the trimmed text left-padded with "0" up to lunghezza (at most 89 zeros added);
// else the text as it is.
std::string CompletaZeriSinistra(const std::string& testo, int lunghezza, bool completa);
