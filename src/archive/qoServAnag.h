#pragma once
// What the archive layer needs of the master-data windows, which live above it: the search
// window and the category editor register themselves here at start-up (tests register fakes);
// the preset queue of the element entry window is kept here, since document routines and the
// document exchange reader fill it before that window inserts a new element.
#include "common/qoServizi.h"
#include <functional>
#include <string>

#include "common/qoServTab.h"

struct RecArchivio;

// The search and selection window on an archive, with a title and the window's switches in this
// order: UnoSolo (one element is chosen by a double click), ConsentiTutti (the whole grid or the
// whole archive may be chosen), ConsentiNuovo ("Nuovo" shown), ConsentiFoto (photos may be
// inserted), SoloDistinta (items with a bill of materials only), RicercaRapida (the quick search
// instead of the window). True when the user confirmed a non-empty choice: the chosen elements
// carry ValidoSel and PElemtr is the first of them in list order, nil when nothing was chosen.
// Registered by the search window; unset, nothing is searched and the result is false.
using TApriRicerca = std::function<bool(RecArchivio* archivio, const std::string& titolo, bool UnoSolo,
                                        bool ConsentiTutti, bool ConsentiNuovo, bool ConsentiFoto,
                                        bool SoloDistinta, bool RicercaRapida)>;
extern ServizioDi<TApriRicerca> ApriRicerca;

// The category-name editor ApriCategorie is declared with the code tables, which open it too
// (common/qoServTab.h).

// Category n (1 to 250) of a kind as text: mode 0 the number in two digits, mode 1 padded with a
// leading blank, other modes no number; then a blank and the category's name, trimmed; empty for
// n outside 1 to 250. Registered by the categories unit; unset, the number alone is given.
extern Servizio<void(int tipo, int n, int modo, std::string& testo)> FormattaCategoriaCodice;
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
// The first queued value that would not fit its field of archivio, as "il valore ... non entra nel
// campo ..."; empty when all fit.
std::string PreimpostatoNonEntra(const RecArchivio* archivio);

// Whether the prepared record text (TestoElemento), taken as it is by archivio's layout, reads
// every queued predefined value (a field archivio lacks reads empty): empty when it does, else
// why not, as "il campo "Indirizzo" si leggerebbe "Torino" invece di "Via Po 3"". An empty text
// reads nothing: a text another copy wrote by a layout of its own fits only when it passes.
std::string TestoPreparatoDiverso(const RecArchivio* archivio);

// The queue emptied (the hooks stay as registered).
void AzzeraStatoServiziAnagrafica();
