/*
 * Turns an integer code into choices in a modal dialog and, once confirmed, the choices back into
 * a code. ScegliAllineamento keeps the form on the stack: Prepara fills the groups and must run
 * before ShowModal, and Codice reads them afterwards. The flag spazi_, set by Prepara, makes both
 * directions use the same encoding.
 */
#include "printing/qoScAllineam.h"

#include <algorithm>

#include "common/qoDomandBarra.h"
#include "platform/ui/Layout.h"
#include "printing/qoScAllineamForm.h"

namespace qoScAllineam {
namespace {

// An index kept within the group's items.
int Entro(int i, const TRadioGroup& g) { return std::clamp(i, 0, std::max(0, g.Items.Count() - 1)); }

using F = TFormScAllineam;
constexpr DatiFinestra kFinestra{.Caption = "Scelta Allineamento", .Larghezza = 356, .Altezza = 196,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup1>(" Spaziare parola ", 12, 8, 160, 110),
    Ctrl<&F::RadioGroup2>(" Allinemanto ", 184, 8, 160, 110),
    Ctrl<&F::CheckBox1>("Stampare ache il nome del campo", 12, 126, 332, 17),
    Ctrl<&F::BitBtn1>("&OK", 82, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn2>("&Annulla", 192, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoScAllineam

TFormScAllineam::TFormScAllineam() : TForm("TFormScAllineam") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoScAllineam::kFinestra, qoScAllineam::kControlli);
}

void TFormScAllineam::Prepara(int codice, bool spazi, bool didascalia) {
  spazi_ = spazi;
  RadioGroup1.Items.Clear();
  RadioGroup2.Items.Clear();
  if (spazi) {
    for (const char* s : {"no", "si, con uno spazio", "si, con due spazi"}) RadioGroup1.Items.Add(s);
    for (const char* s : {"a sinistra", "centrato", "a destra"}) RadioGroup2.Items.Add(s);
    // Tens and units are separate choices: 21 selects index 2 here and index 1 below. The items
    // must already be in place, since Entro clamps against their count.
    RadioGroup1.ItemIndex = qoScAllineam::Entro(codice / 10, RadioGroup1);
    RadioGroup2.ItemIndex = qoScAllineam::Entro(codice % 10, RadioGroup2);
    RadioGroup1.Visible = true;
    CheckBox1.Visible = false;
    RadioGroup2.Left = 184;
  } else {
    for (const char* s : {"default", "a sinistra", "centrato", "a destra"}) RadioGroup2.Items.Add(s);
    RadioGroup2.ItemIndex = qoScAllineam::Entro(codice % 100, RadioGroup2);
    RadioGroup1.Visible = false;
    CheckBox1.Visible = didascalia;
    // Set even when the box is hidden, because Codice reads it regardless: 102 opened without
    // didascalia still comes back as 102.
    CheckBox1.Checked = codice >= 100;
    // The one group alone sits in the middle.
    RadioGroup2.Left = (ClientWidth() - RadioGroup2.Width) / 2;
  }
}

int TFormScAllineam::Codice() const {
  // A group with no selection has index -1, which counts here as the first choice.
  const int allineamento = std::max(0, static_cast<int>(RadioGroup2.ItemIndex));
  if (spazi_) return std::max(0, static_cast<int>(RadioGroup1.ItemIndex)) * 10 + allineamento;
  return (CheckBox1.Checked ? 100 : 0) + allineamento;
}


bool ScegliAllineamento(int& codice, bool spazi, bool didascalia) {
  TFormScAllineam f;
  f.Prepara(codice, spazi, didascalia);
  if (f.ShowModal() != mrOk) return false;
  codice = f.Codice();
  return true;
}
