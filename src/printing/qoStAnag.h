#pragma once
// Master-data lists ("Stampa Anagrafica"): the chosen elements of an archive, one row each and one
// column per active field, printed as a table or as text, or written to a delimited or fixed-width
// file; the items under their minimum stock; the items that have a bill of materials.
//
// The list file: one line per element (the field names first when asked), the ticked columns in
// grid order. Delimited: qualifier + value + qualifier, a delimiter character inside a value made
// a blank and a qualifier inside it doubled (so an import reads the value back whole); fixed
// width: each value trimmed and padded or cut to its column's width. After each field the
// delimiter ("invio": a line break); after each row a line break, unless every element goes on one
// line or the delimiter is "invio". Lines end with CR LF. The file is written aside and put in
// place at the end: a failure leaves the old file.
#include <string>
#include <vector>

class TStringGrid;
struct RecArchivio;

// Kinds of list: what opened the window.
enum TipoStampaAnagrafica : int { kStAnagElenco = 0, kStAnagSottoscorta = 1, kStAnagDistinte = 2, kStAnagListini = 3 };

// " Delimitatore di campo ": the items in order.
enum DelimitatoreAnag : int {
  kDelNiente = 0, kDelVirgola, kDelTab, kDelPuntoVirgola, kDelDuePunti, kDelSpazio, kDelDollaro, kDelCancelletto,
  kDelChiocciola, kDelBarra, kDelInvio, kDelAltro
};

// The file output settings and the sort state, kept for the run.
struct RecStatoStAnag {
  bool NomiCampoOk = true;    // "Nomi campo nella prima riga"
  bool UnicaRigaOk = false;   // "Tutti gli  elementi su un unica riga"
  bool MinimizzaOk = false;   // "Minimizzare la dim. dei campi"
  int Formato = 0;            // 0 delimited, 1 fixed width
  int Qualificatore = 0;      // 0 none, 1 single quote, 2 double quote
  int Delimitatore = kDelTab;
  std::string AltroDelimitatore;  // the text typed beside "Altro"
  std::string NomeFile;           // empty until the user gives one
  int ColonnaOrdinata = 0;        // the column sorted last
  bool Crescente = true;
};
extern RecStatoStAnag StatoStAnag;

// The delimiter text of a choice ("invio" and "niente" give none).
std::string TestoDelimitatore(int delimitatore, const std::string& altro);

// The main window's print commands: the rights, the search, the under-stock selection (kind 1),
// then the window.
void StampaAnagrafica(RecArchivio* archivio, int tipo);
// Keeps selected only the chosen elements below their minimum stock (with filtro; without it
// true at once); false, with the message, when none is left or the fields are missing.
bool SelezionaSottoscorta(RecArchivio* archivio, bool filtro);
// The window on the chosen elements of the archive's current list (the hook ApriStampaAnagrafica).
void ApriFinestraStampaAnagrafica(RecArchivio* archivio, int tipo);
// The items with a bill of materials among those the user chooses.
void StampaDistinteArticoli(RecArchivio* archivio);

// The list grid (row 0 the titles, column 0 "N.") filled from the chosen elements; the physical
// field of each column after "N." (columns 1..).
std::vector<int> CampiColonneAnagrafica(const RecArchivio* archivio);
void RiempiGrigliaAnagrafica(TStringGrid& griglia, const RecArchivio* archivio);

// Widths of the file's columns: with minimizza the longest text of each ticked column (at least
// 3; the title row only with titoli), else 5 for "N." and the length of the field shown in each
// column (campi: the physical field by column, as the columns stand after any move).
std::vector<int> CalcolaLarghezzeCampi(const TStringGrid& griglia, const RecArchivio* archivio,
                                       const std::vector<int>& campi, const std::string& scelta, bool minimizza,
                                       bool titoli, int ultimaRiga);
// The text of the list file, as described above (CR LF line ends).
std::string TestoAnagraficaFile(const TStringGrid& griglia, const RecStatoStAnag& s, const std::string& scelta,
                                const std::vector<int>& larghezze, int interlinea, int ultimaRiga);
// Writes the list file (".txt" added when the name has none): false, with an Italian error naming
// the file, when it cannot be written; "Stampa su file terminata" when done.
bool ScriviAnagraficaFile(const std::string& nomeFile, const std::string& testo);
// The same, the text made from the grid as it is written (a long list is never held whole).
bool StampaAnagraficaFile(const std::string& nomeFile, const TStringGrid& griglia, const RecStatoStAnag& s,
                          const std::string& scelta, const std::vector<int>& larghezze, int interlinea,
                          int ultimaRiga);

// Sorts rows 1..ultimaRiga of the grid by a column, keeping column 0 (the row numbers) in place;
// numeric columns compare as numbers, dates by their packed digits. Stable.
void OrdinaGrigliaAnagrafica(TStringGrid& griglia, int colonna, int ultimaRiga, int tipoCampo, bool crescente);

// Registers the text preview's ApriStampaAnagrafica.
void RegistraServiziStAnag();
