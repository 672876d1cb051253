#pragma once
// What the archive layer needs of the master-data windows, which live above it: the search
// window and the category editor register themselves here at start-up (tests register fakes);
// the preset queue of the element entry window is kept here, since document routines and the
// document exchange reader fill it before that window inserts a new element.
#include <functional>
#include <string>

#include "common/qoServTab.h"

struct RecArchivio;

// The search and selection window on an archive, with a title and the window's switches
// (RicercaXxx bits below): true when the user confirmed a non-empty selection; the chosen
// element is then the archive's current element (PElemtr), none when nothing was chosen, and the
// chosen elements carry ValidoSel.
// Registered by the search window; unset, nothing is searched and the result is false.
// The switches: select-one box checked at the start; "Tutti tab." and "Tutto l'archivio" may show;
// "Nuovo" shows; "Inserisci Foto" shows; only items with a bill of materials at the start; the
// quick search alone, without the window.
enum : int {
  RicercaSelezioneSingola = 1,
  RicercaSoloLettura = 2,
  RicercaConsentiTutti = 4,
  RicercaConsentiNuovo = 8,
  RicercaConsentiFoto = 16,
  RicercaSoloDistinta = 32,
  RicercaRapida = 64,
};
extern std::function<bool(RecArchivio* archivio, const std::string& titolo, int opzioni)> ApriRicerca;

// The category-name editor ApriCategorie is declared with the code tables, which open it too
// (common/qoServTab.h).

// Category n (1 to 250) of a kind as text: mode 0 the number in two digits, mode 1 padded with a
// leading blank, other modes no number; then a blank and the category's name, trimmed; empty for
// n outside 1 to 250. Registered by the categories unit; unset, the number alone is given.
extern std::function<void(int tipo, int n, int modo, std::string& testo)> FormattaCategoriaCodice;
// FormattaCategoriaCodice through the hook, or the number alone while none is registered.
std::string FormattaCategoria(int tipo, int n, int modo);

// The preset queue: values to put into the next new element. Entry i of the three lists belongs
// together: value i goes into physical field TrovaCampoDef(field i) + offset i. Numbers are each
// followed by "|" (0 written as an empty text), values have their "|" turned into blanks and are
// followed by "|". TestoElemento is a whole record text (STR_ELEM layout) that the exchange
// reader may prepare for the entry window. The queue is kept until emptied; using it does not
// consume it.
struct RecCampiPreimpostati {
  std::string Campi;
  std::string Valori;
  std::string Offset;
  std::string TestoElemento;
};
extern RecCampiPreimpostati CampiPreimpostati;

void AzzeraCampiPreimpostati();
// Queues text for predefined field n with offset k; n of 0 or less queues nothing.
void PreimpostaCampoIndice(const std::string& testo, int n, int k);
void PreimpostaCampo(const std::string& testo, int n);

// The queue emptied (the hooks stay as registered).
void AzzeraStatoServiziAnagrafica();
