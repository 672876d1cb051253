#pragma once
// The drop-down lists of cash-journal accounts that windows show: the accounts of "Conti.Dat" by
// description, or numbered ("NN" + two blanks + description) where the caller reads the account
// number back from the chosen item. Accounts with a blank description are left out but keep
// their place in the numbering.
#include <string>

class TComboBox;

void CaricaComboConti(TComboBox& combo, bool numeri);
// The target's items become the source's (a sorted target sorts them again).
void CopiaVociCombo(TComboBox& destinazione, const TComboBox& origine);
// The account number at the start of a numbered item: its first three characters, trimmed.
std::string LeggiNumeroVoceConto(const std::string& voce);
// Selects the item equal to the text without regard to case; none (-1) when there is none.
void SelezionaVoceCombo(TComboBox& combo, const std::string& testo);
bool TrovaVoceCombo(const std::string& testo, TComboBox& combo);
// Selects the first item whose number equals the text exactly; a blank text or no such item
// leaves no selection and gives false.
bool SelezionaContoCombo(const std::string& numero, TComboBox& combo);

// Selects the item of the active account (a list by description): found by its number, so that an
// account renamed since it was made active is still found; by its description when the number
// names no item (preferences of earlier versions) or the ledger says the account of that name was
// deleted there. The active account's description follows the item found. False (no selection)
// when none holds it.
bool SelezionaContoAttivoCombo(TComboBox& combo);

// Lets the windows below the cash journal fill their account lists.
void RegistraServiziContiPnota();
