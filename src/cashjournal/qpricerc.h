#pragma once
// The cash-journal search ("Ricerca"): the movements of one account within a period that match a
// code pattern, words of the code's description, words of the annotation and a progressive number
// (or that match none of them), listed with a running balance, the totals, the balance and the
// average balance of the period.
#include <string>
#include <unordered_map>

#include "platform/os/Clock.h"

class TFormpRicerc;
struct RecMovPnota;

// What the window keeps for the run (never stored) and the criteria of the search in hand.
struct RecStatoRicercaPn {
  bool PrimaApertura = true;
  int Anno = 0;
  bool SceltaAnno = true;
  TDateTime Dal = 0, Al = 0;
  std::string Schema;       // the normalised code pattern: five characters, or empty
  std::string Descrizione;  // upper case, trimmed
  std::string Annotazione;  // upper case, trimmed
  int Progressivo = 0;
  int Trovate = 0;
  double Saldo = 0;
  bool OrdineCrescente = true;
  int ColonnaOrdinata = -1;
  // The boxes of the criteria as the search read them.
  bool ConCodice = false, ConDescrizione = false, ConAnnotazione = false, ConProgressivo = false, Diversi = false;
  // The description of each code of the loaded table, by code.
  std::unordered_map<std::string, std::string> Descrizioni;
};
extern RecStatoRicercaPn StatoRicercaPn;

// Opens the window (cash-journal rights to read the active account first); nothing is searched
// until "Ricerca". The active account is the same after.
void ApriRicercaPrimaNota();
// "Ricerca": the movements of the chosen account and period that the criteria accept.
void CercaMovimenti(TFormpRicerc& f);
// True when the movement is to be listed under the criteria of the search in hand.
bool ControllaMovimentoRicerca(const RecMovPnota& m);
// The count, the "Totale" and "Saldo" rows under the found rows, and the average balance.
void CalcolaTotaliRicerca(TFormpRicerc& f);
// The average balance of the found rows: each balance weighs for the days it lasted.
void CalcolaSaldoMedio(TFormpRicerc& f);
