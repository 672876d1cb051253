#pragma once
// What the two document cancellation windows (delivery notes, invoices) have in common, placed the
// same way in both: the kind's name on top, number and year, the series group at the right, the
// bar with the two alternative delete buttons, "Help" and "Annulla". The places at the right follow
// the window's width; the text lines run as wide as the window gives them.
#include <array>

#include "common/qoDomandBarra.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Layout.h"

namespace qoCancFinestra {

template <class F>
constexpr std::array<RigaFinestra<F>, 10> RigheComuni(int larghezza, int larghezzaTesto) {
  return std::to_array<RigaFinestra<F>>({
      Ctrl<&F::Label4>(nullptr, 16, 10, larghezzaTesto, 20).Con([](TLabel& l) {
        l.AutoSize = false;
        l.Font.Size = 12;
        l.Font.Style = fsBold;
        l.Font.Color = clRed;
      }),
      Ctrl<&F::Label2>("N° ", 16, 46, 30, 13),
      Ctrl<&F::SpinEdit4>(nullptr, 50, 42, 90, 22)
          .Con([](TSpinEdit& s) {
            s.MinValue = -1;
            s.MaxValue = 99999999;
          })
          .template Al<&TSpinEdit::OnChange, &F::NumeroChange>(),
      Ctrl<&F::Label3>("Anno", 152, 46, 34, 13),
      Ctrl<&F::SpinEdit5>(nullptr, 190, 42, 70, 22)
          .Con([](TSpinEdit& s) {
            s.MinValue = 1;
            s.MaxValue = 99999999;
          })
          .template Al<&TSpinEdit::OnChange, &F::NumeroChange>(),
      Ctrl<&F::RadioGroup1>(" Bollettario ", larghezza - 144, 8, 128, 158).template Clic<&F::RadioGroup1Click>(),
      // Only one of the two delete buttons is shown, by the window's mode.
      Ctrl<&F::BitBtn1>("Cancella Documento", 8, 8, 232, kAltezzaBottone)
          .template Su<&F::Panel1>()
          .template Clic<&F::BitBtn1Click>(),
      Ctrl<&F::BitBtn_agg>("Cancella solo gli aggiornamenti", 8, 8, 232, kAltezzaBottone)
          .template Su<&F::Panel1>()
          .template Condivide<&F::BitBtn1>()
          .template Clic<&F::BitBtn_aggClick>(),
      Ctrl<&F::BitBtn3>("Help", larghezza - 218, 8, kLarghezzaBottone, kAltezzaBottone)
          .template Su<&F::Panel1>()
          .Con([](TBitBtn& b) { b.Kind = bkHelp; })
          .template Clic<&F::BitBtn3Click>(),
      Ctrl<&F::BitBtn2>("Annulla", larghezza - 110, 8, kLarghezzaBottone, kAltezzaBottone).template Su<&F::Panel1>(),
  });
}

}  // namespace qoCancFinestra
