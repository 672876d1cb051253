#include "printing/qoScAllineam.h"

#include <algorithm>

#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "printing/qoScAllineamForm.h"

namespace {

// An index kept within the group's items.
int Entro(int i, const TRadioGroup& g) { return std::clamp(i, 0, std::max(0, g.Items.Count() - 1)); }

}  // namespace

TFormScAllineam::TFormScAllineam() : TForm("TFormScAllineam") {
  Caption = "Scelta Allineamento";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(356, 196);

  RadioGroup1.Caption = " Spaziare parola ";
  RadioGroup1.SetBounds(12, 8, 160, 110);
  RadioGroup2.Caption = " Allinemanto ";
  RadioGroup2.SetBounds(184, 8, 160, 110);
  CheckBox1.Caption = "Stampare ache il nome del campo";
  CheckBox1.SetBounds(12, 126, 332, 17);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "&OK", 82, Evento(this, &TFormScAllineam::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "&Annulla", 192, Evento(this, &TFormScAllineam::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormScAllineam::FormShow);
  Realign();
}

void TFormScAllineam::Prepara(int codice, bool spazi, bool didascalia) {
  spazi_ = spazi;
  RadioGroup1.Items.Clear();
  RadioGroup2.Items.Clear();
  if (spazi) {
    for (const char* s : {"no", "si, con uno spazio", "si, con due spazi"}) RadioGroup1.Items.Add(s);
    for (const char* s : {"a sinistra", "centrato", "a destra"}) RadioGroup2.Items.Add(s);
    RadioGroup1.ItemIndex = Entro(codice / 10, RadioGroup1);
    RadioGroup2.ItemIndex = Entro(codice % 10, RadioGroup2);
    RadioGroup1.Visible = true;
    CheckBox1.Visible = false;
    RadioGroup2.Left = 184;
  } else {
    for (const char* s : {"default", "a sinistra", "centrato", "a destra"}) RadioGroup2.Items.Add(s);
    RadioGroup2.ItemIndex = Entro(codice % 100, RadioGroup2);
    RadioGroup1.Visible = false;
    CheckBox1.Visible = didascalia;
    CheckBox1.Checked = codice >= 100;
    // The one group alone sits in the middle.
    RadioGroup2.Left = (ClientWidth() - RadioGroup2.Width) / 2;
  }
}

int TFormScAllineam::Codice() const {
  const int allineamento = std::max(0, static_cast<int>(RadioGroup2.ItemIndex));
  if (spazi_) return std::max(0, static_cast<int>(RadioGroup1.ItemIndex)) * 10 + allineamento;
  return (CheckBox1.Checked ? 100 : 0) + allineamento;
}

void TFormScAllineam::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }
void TFormScAllineam::BitBtn1Click(TObject*) { ModalResult = mrOk; }
void TFormScAllineam::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

bool ScegliAllineamento(int& codice, bool spazi, bool didascalia) {
  TFormScAllineam f;
  f.Prepara(codice, spazi, didascalia);
  if (f.ShowModal() != mrOk) return false;
  codice = f.Codice();
  return true;
}
