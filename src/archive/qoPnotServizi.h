#pragma once
// What windows below the cash journal call of its lists and windows, which come with the cash
// journal itself: each is empty until that unit registers it. Without them the callers behave as
// with no accounts (an empty list, nothing chosen).
#include "common/qoServizi.h"
#include <functional>
#include <string>

class TComboBox;

struct RecServiziPrimaNota {
  // Fills the combo box with the descriptions of the accounts of "Conti.Dat" (blank ones skipped),
  // each after its two-digit number and two blanks when numeri is set.
  Servizio<void(TComboBox& combo, bool numeri)> CaricaComboConti{"CaricaComboConti"};
  // The window "Scelta Conto Attivo"; true when an account was chosen (it is then the active one).
  Servizio<bool(int modo)> ScegliContoAttivo{"ScegliContoAttivo"};
  // The movement-code chooser of the active account (the account is the same after it); true when
  // a code was picked (with its description). inserimento offers "Ins. Codici", gruppi the groups
  // tree, schema returns a chosen group as a pattern.
  Servizio<bool(int inserimento, int gruppi, int schema, std::string& codice, std::string& descrizione)>
      ScegliCodiceMovimento{"ScegliCodiceMovimento"};
};
extern RecServiziPrimaNota ServiziPrimaNota;
