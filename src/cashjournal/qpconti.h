#pragma once
// The list of cash-journal accounts, "Conti.Dat" in the cash-journal folder: two lines per
// account, its kind letter with its number in four digits ("C0001"), then its description. An
// account's number is its place in the list, and every file of the account (cards, balances, code
// table) is named after that number; so an emptied place is written as a blank account of kind C,
// and no save ever moves an account to another number.
//
// Kinds: codes of the cash C (single card S), of the bank B (N), personal P (R).
#include <string>
#include <vector>

class TFormpConti;

// "Lista conti" after the rights check (area 13, modify). True when the list was saved.
bool ModificaListaConti();
// Writes the window's list aside and puts it in place of "Conti.Dat"; on failure shows "Nel
// salvataggio dei conti" and keeps the list modified.
bool SalvaListaConti(TFormpConti& f);
// The kind letter of a code set (0 cash, 1 bank, 2 personal) with or without a single card.
char LetteraTipoConto(int codici, bool schedaUnica);
// The months ("03/2024", in order) in which account n's cards (monthly or single) or balances hold
// movements: what an account later written in its row would show as its own.
std::vector<std::string> MesiConMovimentiConto(int n);
// What "Cancella" and a save say of account n's movements in those months: they stay under its
// number, and an account written later in its row shows them.
std::string AvvisoMovimentiConto(int n, const std::string& descrizione, const std::vector<std::string>& mesi);
// What "Cancella" says of the kinds of payment (tables of collections and payments) that name
// account n: they lose their account, even when another account is written later in its row.
std::string AvvisoTipiConto(int n, const std::string& descrizione, const std::vector<std::string>& tipi);
// The months in which account n's cards of one kind (the single card, or the monthly ones) hold
// movements: what changing its kind of card would no longer read.
std::vector<std::string> MesiSchedeConto(int n, bool unica);
// What ticking (unica) or unticking "Scheda unica" asks of the months whose cards drop out.
std::string AvvisoTipoScheda(int n, const std::string& descrizione, bool unica, const std::vector<std::string>& mesi);
// The questions of "Cancella" for account n (its movements, the kinds that name it); true when the
// user lets it go, at once for an account without either.
bool ChiediCancellaConto(int n, const std::string& descrizione);
