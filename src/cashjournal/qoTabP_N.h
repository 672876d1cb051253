#pragma once
// The registration lists of the registration on several accounts: the list of descriptions
// ("TabP_N.dat", one row per operation type, the latest registration of each) and the summary
// of a year ("TabP_N" + year + ".dat", every registration in date order), both in
// CartellaDocumenti; the list number -3 and below names "TabEmiss.dat".
//
// File (text, one value a line):
//   "VersTabP_N_09_2003"
//   the row count (only sizes the window's grid): the last row of a rewrite, 10 in a new file
//   the field count: 30 after a rewrite, 100 in a file made by an append (read as 30 at most)
//   padding lines of one blank (30 after a rewrite, none after an append), then "#@>"
//   per record: its fields one a line, 9 lines of one blank, "#@>".
// A record is a registration line of 30 fields ("Tipo Operazione" first). A rewrite goes aside
// and is swapped in whole; an append adds one whole record at the end in one write.
#include <array>
#include <string>
#include <vector>

constexpr int kCampiRegistrazione = 30;
using RigaRegistrazione = std::array<std::string, kCampiRegistrazione>;

struct ElencoRegistrazioni {
  std::vector<RigaRegistrazione> Righe;  // in file order (merged by type in a list of descriptions)
  int RigheIntestazione = 0;             // the row count of the file's second line
  int Uniti = 0;                         // records merged into the row of their type
  bool Errore = false;                   // a bad number in the heading
};

std::string PercorsoElencoDescrizioni(int n);
// Appends a registration line (fields ending in "|") to list n; creates the list when missing.
void AggiungiRegistrazioneElenco(const std::string& riga, int n);
// Reads a list file; perTipo merges the records of one operation type into one row (the latest).
// False when the file cannot be opened (the list is then empty).
bool LeggiElencoRegistrazioni(const std::string& percorso, bool perTipo, ElencoRegistrazioni& elenco);
// Writes the rows (those with an operation type) as a rewritten list; false when nothing could be
// written (the old file stays).
bool ScriviElencoRegistrazioni(const std::string& percorso, const std::vector<RigaRegistrazione>& righe);
// The registration line of a row: each field with "|" made blank and followed by "|".
std::string ComponiRigaElenco(const RigaRegistrazione& riga);
// Opens list n in the window "Elenco Descrizioni" with the given caption; esito is the chosen
// row's registration line, empty when none was chosen.
void ApriElencoDescrizioni(const std::string& caption, int n, std::string& esito);
