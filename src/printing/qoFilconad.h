#pragma once
// The Filconad file: sales invoices as fixed-width text records for a large retail chain.
//
// Records, each ended by CR LF:
//   "01" header: one per delivery note named by a line "DDT N. <number> del <date>", or one with a
//        blank number and date before the first item line when the invoice names none;
//   "02" item: one per other line, carrying the counter of the header it follows.
// Field widths and order depend on the variant (0 to 5, any other value behaves as 0): headers are
// 128 characters (100 in variant 3), items 128 in variants 0, 1, 2, 5 and 100 in 3 and 4. Numbers
// are written without separators, with implied decimals, zero-filled; dates as yymmdd.
//
// The five settings live in "Filconad.dat" in the data folder, one value a line, CR LF, written
// aside and put in place whole:
//   1 supplier code   2 folder   3 variant   4 single file (1/0)   5 "txt" extension (1/0)
//
// Writing: every write goes aside and is put in place whole, so a station killed or a full disk
// leaves the file as it was, never ending inside an invoice. A file per invoice is rewritten. The
// single file gets each invoice at its end, under its lock: it is created only when it does not
// exist, and a file that is there but cannot be opened for writing is reported, never emptied.
#include <cstdint>
#include <string>

struct RecParametriFilconad {
  std::string CodiceFornitore;  // given by the retail chain, written into every header
  std::string Cartella;         // folder of the file; blank: the exchange folder
  int32_t Variante = 0;
  bool Unico = false;           // one file for all invoices, each export appended
  bool EstensioneTxt = false;   // "txt" after the name's final dot
};
extern RecParametriFilconad ParametriFilconad;

std::string PercorsoParametriFilconad();
// Missing file: the defaults. A damaged number is reported and read as 0.
void CaricaParametriFilconad();
// False when it could not be written (the user was told; the old file stays).
bool SalvaParametriFilconad();

// The variant the records follow: 0 to 5, anything else 0.
int VarianteFilconad();
// The folder joined with "FILCONAD-" + variant + "." (single file) or "FILCONAD-" + variant + "-" +
// riferimento + "." (one file per invoice), then "txt" with the text-extension setting.
std::string NomeFileFilconad(const std::string& riferimento);
// The key of an invoice: the year, " Fatt " and the number right-aligned in 4 characters.
std::string CreaChiaveFilconad(int anno, int32_t numero);

// The records of the current document (TestataDoc, ListaRigheDoc) in the current variant.
std::string CreaRecordFilconad();
// Asks "Confermi esportazione su Filconad \"path\"" and on Si writes the current document to the
// file. False when nothing was written (No, the file could not be opened three times, or a write
// failed: the file is then as it was).
bool EsportaFilconad(const std::string& riferimento);

void AzzeraStatoFilconad();
