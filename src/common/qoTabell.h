#pragma once
// Code tables: small user-edited lists of values (document descriptions, VAT codes, payment terms,
// e-mail subjects, the tables of master-data fields...) and the resident window "Tabella" in which
// a table is shown, searched, sorted, edited and chosen from.
//
// File: the table name reduced to its base name (letters, digits, blank, "-" and "_") + ".tab" in
// CartellaArchivi; a name that is empty after trimming or begins with "." names no table. Text, CR
// LF, Windows-1252; lines 1, 3, 5... are the codes of rows 1, 2, 3... (the value put into a field),
// lines 2, 4, 6... their comments. No heading, count or end marker; an odd last line is a code
// without comment. A comment may carry a remark after "//"; a code made of one double quote stands
// for no value; a cell may end with " #" and a colour number.
#include <string>
#include <utility>
#include <vector>

// State of the tables (one GUI thread).
struct RecStatoTabella {
  std::string NomeFileTabella;     // the file last loaded: the one "OK" saves to
  int NumRigheTabella = 1;         // rows read by the last load (1 for an empty or missing file)
  bool TabellaConfermata = false;  // the last shown table was closed with OK
  std::string CommentoTabella;     // comment of the row chosen then
  std::string CodiciTabella;       // codes loaded by CaricaCodiciTabella, each followed by "|"
  int NumCodiciTabella = 0;
  bool TabellaInUso = false;       // the window is shown: look-ups must not reload its grid
  std::string UltimaTabellaMostrata;  // the window is resized only when another table is shown
  std::string FlagStampaTabella;      // column flags of the table printout, kept for the run
};
extern RecStatoTabella StatoTabella;

// Loads a table and, with mostra, shows it modally. valore is predefinito unless the user confirms
// a row: then its code, or its comment when the code is blank or "Riporta commento" is ticked; a
// lone double quote gives an empty value. categoria is -1 for an ordinary table, else the category
// kind (0 to 6) whose names the table lists. okVisibile shows "OK"; scadenze offers "Scadenze".
// Without mostra the table is only loaded, codes trimmed and upper-cased, for
// TrovaDescrizioneTabella (callers pass "", "", false, false, false, 0).
void ApriTabella(const std::string& Titolo, const std::string& NomeTabella, const std::string& Default,
                 bool Scadenze, bool OkVisibile, bool Mostra, int Categoria, std::string& Valore);
// The description of a code in the table last loaded: the exact row's comment before any "//"; or,
// for a code longer than 4 characters with no exact row, the whole comment of the first row that
// begins with it. Valore is Prefisso + description + Suffisso, empty when there is none.
void TrovaDescrizioneTabella(const std::string& Prefisso, const std::string& Codice, const std::string& Suffisso,
                             std::string& Valore);
// A table's rows read from its file without loading the table window, codes trimmed and
// upper-cased; Descrizione finds a code's description as TrovaDescrizioneTabella does (without
// prefix and suffix). An empty table when the name names none or the file cannot be read.
struct TabellaCodici {
  std::vector<std::pair<std::string, std::string>> Righe;  // code, comment
  std::string Descrizione(const std::string& Codice) const;
};
TabellaCodici CaricaTabellaCodici(const std::string& NomeTabella);
// Loads a table without showing it into CodiciTabella / NumCodiciTabella.
void CaricaCodiciTabella(const std::string& NomeTabella);

// The table file of a name; empty when the name names no table.
std::string NomeFileTabellaDi(const std::string& nomeTabella);

// The fixed tables.
void ScegliOggettoEmail(const std::string& Default, std::string& Valore);        // "OggEmail.tab"
void ScegliIndirizzoRubrica(const std::string& Default, std::string& Valore);    // "RubEmail.tab"
void ScegliFiltroRicercaRapida(const std::string& Default, std::string& Valore);  // "RicRapid"

// The resident window: the program's main block creates it and frees it at the end; a routine that
// needs it before (tests) creates it.
class TFormTabell;
void CreaFinestraTabella();
TFormTabell& FinestraTabella();
void LiberaFinestraTabella();

// The state back to its start and the window freed.
void AzzeraStatoTabella();
