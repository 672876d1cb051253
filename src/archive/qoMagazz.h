#pragma once
// Warehouse names as the windows show them: category kind 5 gives the warehouses' names; beyond
// the categories, the items archive's physical fields that follow predefined field 22 (one per
// warehouse) give them.
#include <string>

class TComboBox;

// Warehouse n as "number name" (mode 0: two digits; mode 1: a leading blank below 10); for n
// outside 1 to 250 the name of the items archive's field that follows predefined field 22 by n.
void LeggiNomeMagazzino(int n, int modo, std::string& nome);
// The combo cleared and filled with the warehouses of the items archive (mode 1 names).
void CaricaComboMagazzini(TComboBox& combo);

// ---------------------------------------------------------------------------------------------
// The active warehouse and the moves between warehouses
//
// Warehouses are numbered 1 to N (the items archive's NumMagazzini); warehouse n's quantity is
// the item field n places after predefined field 22. A line's warehouse is its CategoriaC.
//
// The active warehouse (one per run) is an index 0..N-1 with an active flag; the windows keep
// it among their preferences as one code: 0-999 active (the index), 1000 and above not active
// (index = code - 1000), negative not active with index 0. Reading a code limits the index to
// the archive's warehouses.
//
// Hand-over text between a caller and the warehouse window: one field per line of ListaRigheDoc,
// in order, each ended by "|": before the window each line's warehouse, after a confirmed load or
// unload choice the warehouse chosen for each line ("0" none).
#include <vector>

struct RecStatoMagazzini {
  int IndiceAttivo = 0;
  bool Attivo = false;
  std::string Passaggio;  // the hand-over text
};
extern RecStatoMagazzini StatoMagazzini;
void AzzeraStatoMagazzini();

int NumeroMagazzini();
void ImpostaMagazzinoAttivo(int codice);
int LeggiCodiceMagazzinoAttivo();
// "Attivo: " + the active warehouse's name, or "--> Nessun Magazzino Attivo <--".
std::string FormattaMagazzinoAttivo();
// "n-" + the name of warehouse n's quantity field, "MAGAZZINO"/"Magazzino"/"magazzino" shown
// as "Mag.", shortened to 72 div N; empty outside 1..N.
std::string FormattaMagazzino(int n);
// The hand-over text from the warehouses (CategoriaC) of ListaRigheDoc's lines.
void LeggiMagazziniRighe();
// The "|" fields of the hand-over text as numbers (a bad field counts 0).
std::vector<int> LeggiPassaggioMagazzini();

// The move between warehouses of the current line list: row i of `scarico` and `carico` is the
// source and destination warehouse of line i. Both postings are made with the explosion of bills
// turned off, so a composite item moves as itself: the load "CM-" + number into the
// destinations (kind 6), then the unload "SM-" + number from the sources (kind 7); in network
// use both references start with the workstation number and "/". A line whose source and
// destination are not two different warehouses is blanked and not posted; every line's price
// becomes its cost (with the VAT factor when sale prices include VAT), discounts and the
// merchandise, A and B categories are cleared.
struct EsitoSpostamento {
  bool CaricoOk = false;   // the load posting was written
  bool ScaricoOk = false;  // the unload posting was written
  std::vector<std::string> Codici;  // codes of the lines moved
  std::string Messaggio;   // what the user was told
};
void PreparaRigheSpostamento(const std::vector<int>& scarico, const std::vector<int>& carico);
EsitoSpostamento SpostaMerceMagazzini(const std::vector<int>& scarico, const std::vector<int>& carico,
                                      int numeroDoc, int giorno, int mese, int anno, std::string descrizione);

// Dialog "Scelta Magazzino Attivo": true when confirmed (index and flag then changed).
bool ScegliMagazzinoAttivo();
// The warehouse window for the lines of ListaRigheDoc. Modes: 0 unload choice, 1 move, 2 load
// choice. Modes 0 and 2 leave the chosen warehouses in the hand-over text; mode 1 posts the move
// and empties it. Without comandi the window only shows the quantities.
bool MovimentaMagazzini(int modo, int numeroDoc, int giorno, int mese, int anno, bool comandi,
                        const std::string& descrizione = "");
