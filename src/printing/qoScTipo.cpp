/*
 * Lets the user pick one of six figure kinds from a list filled when the form is built.
 * ScegliTipoDisegno converts between the 1-based kind and the 0-based list index on both sides of
 * ShowModal, and writes to the caller's variable only after a confirmed choice.
 */
#include "printing/qoScTipo.h"

#include <algorithm>

#include "common/qoDomandBarra.h"
#include "platform/ui/Layout.h"
#include "printing/qoScTipoForm.h"

namespace qoScTipo {
namespace {

using F = TFormScTipo;
constexpr DatiFinestra kFinestra{.Caption = "Tipo di disegno", .Larghezza = 264, .Altezza = 160,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::ListBox1>(nullptr, 12, 12, 240, 100)
        .Con([](TListBox& l) {
          for (const char* s : {"Rettangolo", "Linea", "Rettangolo arrotondato", "Ellisse", "Rettangolo pieno",
                                "Rettangolo arrotondato pieno"})
            l.Items.Add(s);
        })
        .Al<&TListBox::OnDblClick, &F::ListBox1DblClick>(),
    Ctrl<&F::BitBtn1>("&OK", 36, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn2>("&Annulla", 146, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoScTipo

TFormScTipo::TFormScTipo() : TForm("TFormScTipo") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoScTipo::kFinestra, qoScTipo::kControlli);
}

// Setting ModalResult ends ShowModal, so a double click confirms just as "OK" does.
void TFormScTipo::ListBox1DblClick(TObject*) { ModalResult = mrOk; }

bool ScegliTipoDisegno(int& tipo) {
  TFormScTipo f;
  // Kind 3 opens on index 2; 0 falls back to index 0 and 9 to index 5, the last.
  f.ListBox1.ItemIndex = std::clamp(tipo - 1, 0, f.ListBox1.Items.Count() - 1);
  if (f.ShowModal() != mrOk || f.ListBox1.ItemIndex < 0) return false;
  tipo = f.ListBox1.ItemIndex + 1;
  return true;
}
