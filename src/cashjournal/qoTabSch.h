#pragma once
// The standard registrations of a code table: rows the user fills once (day, code, annotation,
// receipts, payments, comment) and copies into a month card with one choice.
//
// File "Tab_" + the code table's base name + ".tab" in CartellaArchivi (Tab_CodCassa.tab,
// Tab_CodBanca.tab, Tab_Conto_05.tab), plain text, no heading, two lines per used row in grid
// order:
//   1 annotation, day, code, receipts, payments, each followed by "|" (a "|" inside a cell is
//     stored as a blank), trimmed and cleaned of control characters: the row text;
//   2 the comment, trimmed and cleaned.
// Values are kept as typed. The file is written whole aside and swapped in, only when a row is
// confirmed after "Modifica".
#include <string>

class TStringGrid;

// Shows the table nome (blank, or beginning with ".", opens nothing) with the given caption;
// esito is rigaCorrente unless a row was chosen, then that row's text.
void ApriTabellaRegistrazioni(const std::string& caption, const std::string& nome, const std::string& rigaCorrente,
                              std::string& esito);
// The table of the active account's code table.
std::string NomeTabellaRegistrazioni();
// The row text of grid row r (columns: day, code, annotation, receipts, payments, comment).
std::string RigaTabellaRegistrazioni(const TStringGrid& griglia, int r);
