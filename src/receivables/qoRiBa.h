#pragma once
// The window "Ricevute Bancarie": one bank receipt (RiBa) for every due date of the sales
// documents handed in, for what is still owed on them (credit notes and documents collected in full
// give none, an amount collected on account pays the earliest instalments), reviewed, merged and edited by the user with the creditor's bank data, then
// printed or written as the bank's file (qoRiBaCbi.h).
//
// Description files (program folder, shipped, read only): "RiBaDett.txt" describes the columns of
// the receipts, "RiBaDati.txt" the rows of the bank data. Windows-1252 text, one value a line:
//   1        free text
//   2        rows R (first 4 characters)
//   3        columns C (first 4 characters)
//   4 on     R x C cells, row by row from row 0 (headings)
// Row k: column 1 the record it goes to, 2 its maximum length, 3 "O" obligatory or "F" optional,
// 4 "N" numeric or "A" alphanumeric, 5 its name, 6 a description. "RiBaDett.txt" row c + 1
// describes receipt column c (at least 21 rows), "RiBaDati.txt" row k bank-data row k (at least 15).
//
// Bank-data file: the bank-data name + ".drb" in the program folder, rewritten at every close:
//   1        "Vers-06-05"
//   2        support name; empty when "Ins. ore" is ticked
//   3        name of the bank's file
//   4-6      "1"/"0": no obligatory checks, no numeric checks, merge at opening
//   7-36     empty
//   37       "#{@]"
//   38 on    the values of bank-data rows 1, 2, ...
#include <cstdint>
#include <string>

class TFormRiba;

inline constexpr const char* kVersioneDatiBanca = "Vers-06-05";
inline constexpr const char* kFineTestaDatiBanca = "#{@]";

// The document list of the current opening ("12/2024-15/2024": progressive "/" year, joined by "-").
struct RecStatoRiBa {
  std::string ListaDocumenti;
};
extern RecStatoRiBa StatoRiBa;

// Opens the window for the documents of the list in the current kind and series.
void ApriRicevuteBancarie(const std::string& documenti);

// The steps of the opening, each on the window.
void PreparaFinestraRiBa(TFormRiba& f);
void CaricaRicevuteDocumenti(TFormRiba& f);
// The debtor's fields of the client of TestataDoc: name, address, postcode, town and province,
// code, bank, ABI, CAB (empty without a client).
struct RecDebitoreRiBa {
  std::string Nome, Indirizzo, Cap, Citta, Codice, Banca, Abi, Cab;
  // The client's fiscal code, else its VAT number without blanks or country prefix.
  std::string IdFiscale;
};
RecDebitoreRiBa LeggiDatiDebitore();
// Renumbers the receipts and refreshes the totals.
void RicalcolaTotaleRiBa(TFormRiba& f);
// Merges the receipts of one debtor due on one day.
void AccorpaRicevute(TFormRiba& f);
void LeggiDatiBanca(TFormRiba& f);
// False, with an error naming the file, when it could not be written (the old one stays whole).
bool SalvaDatiBanca(TFormRiba& f);
// Writes the bank's file from the window; true when the whole file is there.
bool CreaFileRiBa(TFormRiba& f);
// The cell edit of Enter or Tab: "+" copies the cell above, then the checks of its description.
void ConfermaCellaRiBa(TFormRiba& f, bool dettaglio, int colonna, int riga);
// The last detail row with an amount (0: none).
int UltimaRicevutaRiBa(const TFormRiba& f);
