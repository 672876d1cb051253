#pragma once
// Import of archives from text files: new elements made from the lines of a delimited or
// fixed-width text file, or the chosen elements updated from the lines whose key matches them.
//
// Import parameter file (".fpi", text, one value a line; flags 1/0, texts trimmed and cleaned):
//   1 "VersZOZ_30.09_2003"; 2 field rows n; 3 columns of the field table minus 1 (7 importing,
//   5 updating); 4 data file; 5 "Importare:" (0 only new, 1 all); 6 key choice; 7 line kind
//   (0 delimited, 1 fixed width); 8 delimiter 0..11; 9 lines to skip; 10 lines per record;
//   11 confirm each; 12 skip first; 13 preview; 14 names on the first line; 15 METEL;
//   16 multiply prices; 17 multiplier; 18 automatic load and save; 19 import in succession;
//   20 text separator (0 none, 1 ", 2 '); 21 price divisor; 22 its position; 23 its length;
//   24-53 thirty "0"; 54 "##FineDatiParImp##"; then per row 1..n the cells of columns 2..c, one a
//   line; then thirty "0" and "##FineDatiParImp##"; then per row 1..n its field's name and a last
//   "##FineDatiParImp##" (an earlier version stops before the names). The reader skips to each
//   marker, so a file with more reserved lines still reads, and a row's cells beyond this table's
//   columns are dropped (an update file read for an import leaves columns 6 and 7 blank). Rows
//   whose names no longer stand at their positions are matched by name (qoImpCampi).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoglArch.h"
#include "common/qoFileImport.h"
#include "masterdata/qoImpCampi.h"
#include "masterdata/qoinseriCodice.h"

inline constexpr const char* VersioneParImp = "VersZOZ_30.09_2003";
inline constexpr const char* FineDatiParImp = "##FineDatiParImp##";
// Columns of the field table: 8 importing, 6 updating.
constexpr int ColonneImporta = 8, ColonneAggiorna = 6;
// Above this many lines a run writes no result line per element and shows its progress.
constexpr int RigheFileGrande = 3000;
// Above this many lines new elements are not linked into memory; the archive is reloaded after.
constexpr int RigheFileMoltoGrande = 10000;
constexpr int DelimitatoreInvio = 11;

// The closing lines naming the values an import left out (the first ten), each also written to the
// master-data log under titolo; empty when none was left out.
std::string TestoValoriNonEntrati(const std::vector<std::string>& nonEntrati, const std::string& titolo);
// The lines an import left out whole, for the end of the run: the reason, their number, the first
// ten (the archive log keeps them all).
// The title of the lines left out because the new code of an item could not be carried.
inline constexpr const char* kCodiciNonRiportati = "Codici articolo non riportati";
std::string TestoRigheLasciate(const std::vector<std::string>& righe, const std::string& titolo,
                               const std::string& perche);
// The new items an import left out for their code, as the end of the run tells them.
std::string TestoCodiciOccupati(const std::vector<std::string>& righe, const std::string& titolo);

// One cell row of the field table: columns 0 "N", 1 name, 2 "L.C.", 3 position, 4 length,
// 5 read/update S/N, 6 initialise S/N, 7 constant.
using RigaCampoImp = std::array<std::string, ColonneImporta>;

// Every setting of the window, as the parameter file keeps it.
struct RecParImp {
  std::string NomeFileDati;
  int32_t Importare = 0;       // 0 "solo i nuovi", 1 "tutti"
  int32_t Chiave = -1;         // key choice; none: the second entry
  int32_t TipoRiga = 0;        // 0 delimited, 1 fixed width
  int32_t Delimitatore = 0;    // 0..11
  int32_t Salta = 0;           // lines to skip
  int32_t RighePerRecord = 1;  // lines of one record (delimiter "invio")
  bool ConfermaOk = false;
  bool SaltaOk = false;
  bool AnteprimaOk = true;
  bool NomiPrimaRigaOk = false;
  bool MetelOk = false;
  bool MoltiplicaOk = false;
  std::string Moltiplicatore;
  bool AutomaticoOk = false;
  bool InSuccessioneOk = false;
  int32_t Separatore = 0;  // 0 none, 1 double quote, 2 single quote
  bool DivisoreOk = false;
  std::string DivPosizione, DivLunghezza;
  // The field table: Campi[r] is row r (0 the headings, 1..n the fields); Colonne its columns.
  std::vector<RigaCampoImp> Campi;
  int32_t Colonne = ColonneImporta;
  // Not stored: the range of lines, the monitor box.
  bool IntervalloOk = false;
  int32_t Dalla = 1, Alla = 0;
  bool MonitoraOk = false;
  // Not stored: the rows of the file read that moved or found no field (those that
  // read or initialise a field), to be shown before a run.
  std::vector<RigaCampoCambiata> Cambiate;
};

// The field table of an archive: one row per field with number, name and length in columns 0, 2
// and 4, "S" in column 5, the rest blank.
void InizializzaCampiImp(const RecArchivio* archivio, RecParImp& p, bool importa);

// ".fpi" forced on nome; the archives folder unless nome holds a backslash (or a slash).
std::string PercorsoParImp(const std::string& nome);
// Reads the file into p, keeping p's table size and columns, each row on the field
// AbbinaCampiSalvati gives it by the names of p's table (column 1; a field that takes no row keeps
// its cells); false (with the warning
// "Attenzione! Parametri d'importazione non trovati (path)") when it cannot be opened.
bool LoadParImp(const std::string& percorso, RecParImp& p);
// Writes p; false with "Nel salvataggio dei parametri d'importazione (path)" on failure.
bool SaveParImp(const std::string& percorso, const RecParImp& p);

// The delimiter of a choice ("" for "niente", "\t" for tab and "invio").
std::string DelimitatoreScelto(int scelta);

// The next record of a file's lines from righe[pos] (pos moves past it): one line; for "invio" the
// given number of lines, each trimmed and followed by a tab; with a text separator, a value that
// begins with it and holds line ends goes on to its closing separator, each line end a blank.
// senzaChiusura (optional, the number of lines at first) lets the reader look through the file
// once for values never closed. False past the end.
bool LeggiRecordImport(const std::vector<std::string>& righe, size_t& pos, const RecParImp& p, std::string& riga,
                       size_t* senzaChiusura = nullptr);

// Splits a delimited line into its values. With a text separator (quote character q), a
// delimiter inside quotes does not split, the quotes are dropped and a doubled quote inside
// quotes stands for one; without one (q = 0) the line splits at every delimiter. An empty
// delimiter gives the whole line as the one value. Values are cut to 3000 characters.
std::vector<std::string> DividiRiga(const std::string& riga, const std::string& delimitatore, char q);

// The METEL price-list preset of an items archive.
void ImpostaListiniMetel(const RecArchivio* archivio, RecParImp& p);

// Field names read from a line (values 1..150) and positions set by matching them to the table.
std::vector<std::string> LeggiNomiCampiRiga(const std::string& riga, const RecParImp& p);
void RicavaPosizioniCampi(const std::vector<std::string>& nomi, RecParImp& p);

// A run or a display over the lines of a data file.
class TImportazione {
 public:
  TImportazione(RecArchivio* archivio, const RecParImp& p, bool importa, int numRighe);

  // What the window shows while running: a result line, the current line (monitoring).
  std::function<void(const std::string&)> Risultato;
  std::function<void(const std::string& riga, int lette)> Monitor;
  std::string Caption;  // window caption, for the result lines and the log

  // The whole run over the data file (ImportaAggiorna).
  void ImportaAggiorna();
  // Values of every field of one record line (empty for fields neither read nor initialised),
  // as the data grid shows them; false once a numeric error stops the display.
  bool ValoriRiga(const std::string& riga, std::vector<std::string>& valori);
  // The record line starting at the reader (one line, or the lines of an "invio" record joined).
  std::string EstraiValoreRiga(int r);
  void ImpostaRiga(const std::string& riga);
  // The element matching the key of the current line, or nil (CercaElementoChiave); trovato tells
  // whether any element (kept in memory or not) has the key.
  ELEM* CercaElementoChiave(bool& trovato);

  int LetteRighe = 0, Elaborati = 0, Inseriti = 0, Aggiornati = 0;
  // The values left out because they are wider than their field (the field keeps its former
  // value, empty on an insertion): the line of the file and the message, told at the end.
  std::vector<std::string> NonEntrati;
  // The lines left out whole for a VAT code the VAT table does not hold: the line and the element.
  std::vector<std::string> IvaRifiutate;
  // New items left out because their code is a deleted item's still at work: the line and why.
  std::vector<std::string> CodiciOccupati;
  // Items found by another key whose new code could not be carried (RiportaCodiceElemento): the
  // line and why; left out whole.
  std::vector<std::string> CodiciNonRiportati;
  bool ErroreNumerico = false, ContinuaErrori = false, Stop = false;
  bool Letto[MaxCampiArchivio + 1] = {}, Iniz[MaxCampiArchivio + 1] = {}, Prezzo[MaxCampiArchivio + 1] = {};
  int MaxLetto = 0, MaxLettoIniz = 0, CampoChiave = 0, CampoNome = 0;

 private:
  // False, with the line listed in IvaRifiutate, when the element as built holds a VAT code the
  // VAT table does not: nothing of it is written.
  bool IvaAmmessaImportata();
  void Prepara();
  void IndicizzaChiavi();
  void RigaRisultato(const std::string& nome);
  bool ConfermaElemento();
  void InserisciElementoImportato();
  void AggiornaElementoImportato(ELEM* e);
  // False when the value was left out, listed in NonEntrati.
  bool ScriviValoreImportato(int r, const std::string& v);

  RecArchivio* a_;
  RecParImp p_;
  bool importa_;
  int numRighe_;
  bool grande_, moltoGrande_;
  std::string delim_;
  char quote_ = 0;
  double moltiplicatore_ = 1;
  int divPos_ = 0, divLung_ = 0;
  std::string riga_;
  std::vector<std::string> valori_;
  std::string testo_;
  // Keys of the archive (selected elements when updating) and of the run's insertions: the
  // first element of each key; nil for an element not kept in memory.
  std::unordered_map<std::string, ELEM*> chiavi_;
  bool indicizzato_ = false;
  TCodiciOccupati occupati_;
};

// The number of the key field of a choice, for the archive's kind (predefined numbers).
int CampoDefChiaveImp(const RecArchivio* archivio, int scelta);
// The key choices of the archive's kind.
std::vector<std::string> ScelteChiaveImp(const RecArchivio* archivio);
// "05", "1 234": the counts of the result lines.
std::string FormattaContoRisultato(int n);

// The remembered parameter name of an archive's kind, and its setter.
std::string& NomeParImpRicordato(const RecArchivio* archivio);

// Opens the window "Importa Dati" on the archive (importa: new elements; else updates of chosen
// ones).
void ApriImportaDati(RecArchivio* archivio, bool importa);
