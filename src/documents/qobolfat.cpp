#include "documents/qobolfat.h"

#include <string>

#include "archive/qoParMul.h"
#include "archive/qoglFatt.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "documents/qobolfatForm.h"

namespace {
constexpr int kAltezzaRigaSerie = 24;  // one series: its radio item and its name edit
constexpr int kPrimaRigaSerie = 24;
}  // namespace

TFormBolFat::TFormBolFat() : TForm("TFormBolFat") {
  Caption = "Scelta del bollettario";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(330, 262);

  RadioGroup1.Caption = " Bollettario ";
  RadioGroup1.SetBounds(8, 6, 314, kPrimaRigaSerie + NUM_BOLLETTARI * kAltezzaRigaSerie + 4);
  for (int i = 0; i < NUM_BOLLETTARI; ++i) {
    RadioGroup1.Items.Add(std::string(1, static_cast<char>('A' + i)));
    TEdit& e = EditNome(i);
    // Each name stands beside its series' radio item.
    e.SetBounds(64, 6 + kPrimaRigaSerie - 2 + i * kAltezzaRigaSerie, 246, 21);
    e.OnClick = Evento(this, &TFormBolFat::EditNomeClick);
    e.OnEnter = Evento(this, &TFormBolFat::EditNomeClick);
    e.OnChange = Evento(this, &TFormBolFat::EditNomeClick);
  }
  CheckBox1.Caption = "Bollettario unico";
  CheckBox1.SetBounds(16, 186, 140, 17);
  CheckBox1.OnClick = Evento(this, &TFormBolFat::CheckBox1Click);
  CheckBox2.Caption = "Consenti modifica";
  CheckBox2.SetBounds(176, 186, 140, 17);
  CheckBox2.OnClick = Evento(this, &TFormBolFat::CheckBox2Click);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 70, Evento(this, &TFormBolFat::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "Annulla", 180, Evento(this, &TFormBolFat::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormBolFat::FormShow);
  Realign();
}

TEdit& TFormBolFat::EditNome(int i) {
  TEdit* edit[NUM_BOLLETTARI] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
  return *edit[i < 0 || i >= NUM_BOLLETTARI ? 0 : i];
}

void TFormBolFat::AggiornaAbilitazioni() {
  CheckBox2.Visible = !CheckBox1.Checked;
  RadioGroup1.Enabled = !CheckBox1.Checked;
  const bool nomi = RadioGroup1.Enabled && CheckBox2.Checked && CheckBox2.Visible;
  for (int i = 0; i < NUM_BOLLETTARI; ++i) EditNome(i).Enabled = nomi;
}

void TFormBolFat::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormBolFat::CheckBox1Click(TObject*) { AggiornaAbilitazioni(); }

void TFormBolFat::CheckBox2Click(TObject*) { AggiornaAbilitazioni(); }

void TFormBolFat::EditNomeClick(TObject* Sender) {
  for (int i = 0; i < NUM_BOLLETTARI; ++i)
    if (Sender == &EditNome(i)) RadioGroup1.ItemIndex = i;
}

void TFormBolFat::BitBtn1Click(TObject*) {
  OkPremuto = true;
  ModalResult = mrOk;
}

void TFormBolFat::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

bool ScegliBollettario(uint32_t tipo, bool forza) {
  DocAttivo.TipoDocAttivo = tipo;
  if (BollettarioUnico() && !forza) {
    ImpostaBollettario(0);
    return true;
  }
  TFormBolFat f;
  f.OkPremuto = false;
  CaricaParametriMulti();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) {
    // Filling the edits must not move the selection.
    f.EditNome(i).OnChange = nullptr;
    f.EditNome(i).Text = LeggiNomeBollettario(i);
    f.EditNome(i).OnChange = Evento(&f, &TFormBolFat::EditNomeClick);
  }
  f.CheckBox1.Checked = BollettarioUnico();
  f.RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
  f.RadioGroup1.Caption = " Nomi Bollettari " + LeggiNomeBreveTipo() + " ";
  f.AggiornaAbilitazioni();
  f.ShowModal();
  if (f.OkPremuto) {
    const int indice = LeggiIndiceTipoDoc();
    if (f.CheckBox2.Checked) {
      // Read again first: what another station changed meanwhile is kept.
      CaricaParametriMulti();
      for (int i = 0; i < NUM_BOLLETTARI; ++i) Bollettari[indice].NomiBollettari[i] = f.EditNome(i).Text;
      SalvaParametriMulti();
    }
    Bollettari[indice].BollettarioUnicoOk = f.CheckBox1.Checked;
    if (f.CheckBox1.Checked) {
      Bollettari[indice].BollettarioPredefinito = 0;
      f.RadioGroup1.ItemIndex = 0;
    }
    ImpostaBollettario(f.RadioGroup1.ItemIndex);
  }
  return f.OkPremuto;
}
