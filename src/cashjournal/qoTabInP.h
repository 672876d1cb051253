#pragma once
// Tables of collection and payment descriptions, each row linked to up to two cash-journal accounts
// with a movement code for each. A table lives in the data folder as "<name>.tab", two lines per
// row: the row text, then its comment. The row text is the description followed, for each account
// given, by " [" + account + "] [" + code + "]"; the postings that later use such a text find their
// accounts and codes between the brackets.
//
// Accounts are stored by their descriptions, so every opening follows the accounts renamed in
// "Conti.Dat" since the last one: "<table>_Conti_Prec.Dat" in the cash-journal folder is the copy
// of "Conti.Dat" taken then.
#include <string>
#include <vector>

class TStringGrid;

// The row text of a row's five parts, trimmed and without control characters.
std::string ComponiRigaIncassi(const std::string& descrizione, const std::string& conto1, const std::string& codice1,
                               const std::string& conto2, const std::string& codice2);
// A row text taken apart: the four bracketed values in turn, the rest as the description.
void ScomponiRigaIncassi(const std::string& riga, std::string& descrizione, std::string& conto1, std::string& codice1,
                         std::string& conto2, std::string& codice2);

// Follows renamed accounts in the grid of a table (columns as in the window): true when a cell
// changed, so the table must be saved. The copy of "Conti.Dat" is taken or refreshed. An account
// the list deleted is no rename, even when another account now stands in its place: its cells
// (with their codes) are emptied and the descriptions are left alone.
bool ControllaContiPrecedenti(TStringGrid& griglia, const std::string& nomeTabella);
// The descriptions of the kinds, in the tables of collections and payments ("TpIncass.tab",
// "TpPagame.tab" and every table opened since, known by its copy of "Conti.Dat"), whose account 1
// or 2 is account numero, under whatever name the table still gives it (a rename the table has
// not followed yet); each once, in table order.
std::vector<std::string> TipiIncassiConConto(int numero);

// "Tabella " + titolo on the table named tabella. With scegli a row can be chosen: on "OK" testo
// becomes its text (its comment when the text is blank or "Riporta commento" is ticked) and the
// result is true; otherwise testo is left as given. A name blank or beginning with "." opens
// nothing. The active cash-journal account is the same after the call.
bool ScegliTabellaIncassi(const std::string& titolo, const std::string& tabella, std::string& testo, bool incassi,
                          bool scegli);
// The element window's call for a field whose table is of this kind.
void RegistraServiziTabellaIncassi();
