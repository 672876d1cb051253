#pragma once
// The list of cash-journal accounts, "Conti.Dat" in the cash-journal folder: two lines per
// account, its kind letter with its number in four digits ("C0001"), then its description. An
// account's number is its place in the list, and every file of the account (cards, balances, code
// table) is named after that number; so an emptied place is written as a blank account of kind C,
// and no save ever moves an account to another number.
//
// Kinds: codes of the cash C (single card S), of the bank B (N), personal P (R).
#include <string>

class TFormpConti;

// "Lista conti" after the rights check (area 13, modify). True when the list was saved.
bool ModificaListaConti();
// Writes the window's list aside and puts it in place of "Conti.Dat"; on failure shows "Nel
// salvataggio dei conti" and keeps the list modified.
bool SalvaListaConti(TFormpConti& f);
// The kind letter of a code set (0 cash, 1 bank, 2 personal) with or without a single card.
char LetteraTipoConto(int codici, bool schedaUnica);
