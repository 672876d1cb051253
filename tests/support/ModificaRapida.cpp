/*
 * Replaces the search with a walk over the archive's own list, finds the window's entry for the
 * wanted field, then scripts the window and opens it.
 */
#include "support/ModificaRapida.h"

#include <gtest/gtest.h>

#include "masterdata/qoArModR.h"
#include "masterdata/qoArModRForm.h"
#include "archive/qoServAnag.h"
#include "support/Finestre.h"

namespace qortest {

void ModificaDaFinestra(RecArchivio* a, int def, int tipo, const std::function<void(TFormArModR&)>& prepara) {
  // Starts at PE and follows Psucc to the first element with ValidoSel; false when none has it.
  // The replacement stays in place after this function returns.
  ApriRicerca = [](RecArchivio* r, const std::string&, bool, bool, bool, bool, bool, bool) {
    r->PElemtr = r->PE;
    while (r->PElemtr && !r->PElemtr->ValidoSel) r->PElemtr = r->PElemtr->Psucc;
    return r->PElemtr != nullptr;
  };
  std::string voce;
  // Entries are matched by the field they lead to, so the test doesn't depend on their wording.
  for (const std::string& v : ElencoCampiModifica(a))
    if (CampoDaVoce(a, v) == TrovaCampoDef(a, def)) voce = v;
  ASSERT_FALSE(voce.empty()) << def;
  Script<TFormArModR>([&](TFormArModR& w) {
    w.ComboBox_Campo.Text = voce;
    w.RadioGroup_Tipo.ItemIndex = tipo;
    prepara(w);
    Rispondi(true);
    w.Button_Modifica.Click();
  });
  ApriModificaRapida(a);
}

}  // namespace qortest
