#include "support/Finestre.h"

#include <gtest/gtest.h>

#include "common/qoDomandForm.h"

namespace qortest {

void RispondiBottone(int bottone, int volte) {
  Script<TFormDomand>(
      [bottone](TFormDomand& d) {
        TButton* b[] = {&d.Button1_si, &d.Button2_no, &d.Button3_tutti, &d.Button4_annulla};
        if (bottone >= 1 && bottone <= 4 && b[bottone - 1]->Visible) b[bottone - 1]->Click();
        else d.Close();
      },
      volte);
}

std::vector<std::string> Domande() {
  std::vector<std::string> v;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
  return v;
}

}  // namespace qortest
