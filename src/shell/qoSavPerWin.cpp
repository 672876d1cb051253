// The window "Salvataggi Dati": a backup at once into a folder of the user's choice.
#include <algorithm>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltProgramma.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "shell/qoDatSys.h"
#include "shell/qoSavPer.h"
#include "shell/qoSavPerForm.h"

namespace {
const char* const kTitoli[3] = {"Prima directory di salvataggio", "Seconda directory di salvataggio",
                                "Terza directory di salvataggio"};
}

TFormSavPer::TFormSavPer() : TForm("TFormSavPer") {
  Name = "FormSavPer";
  Caption = "Salvataggi Dati";
  Position = poScreenCenter;
  SetClientSize(560, 290);
  Label1.Caption = "Consente di effettuare delle copie di salvataggio (backup) dei dati del programma ";
  Label1.SetBounds(12, 10, 536, 13);
  Label1.Font.Style = fsBold;
  GroupBox1.Caption = " Selezionare una cartella o un percorso di salvataggio  ";
  GroupBox1.SetBounds(8, 32, 544, 116);
  for (int i = 0; i < 3; ++i) {
    const int y = 22 + 30 * i;
    RadioButtonCart[i].SetParent(&GroupBox1);
    EditCart[i].SetParent(&GroupBox1);
    BitBtnSel[i].SetParent(&GroupBox1);
    LabelData[i].SetParent(&GroupBox1);
    RadioButtonCart[i].Caption = "Cartella " + std::to_string(i + 1);
    RadioButtonCart[i].SetBounds(10, y + 2, 80, 17);
    RadioButtonCart[i].OnClick = Evento(this, &TFormSavPer::RadioButtonClick);
    EditCart[i].SetBounds(92, y, 270, 21);
    BitBtnSel[i].Caption = "Seleziona";
    BitBtnSel[i].SetBounds(366, y - 1, 76, 23);
    BitBtnSel[i].Tag = i;
    BitBtnSel[i].OnClick = Evento(this, &TFormSavPer::BitBtn_SelClick);
    LabelData[i].SetBounds(450, y + 4, 86, 13);
  }
  CheckBox14.Caption = "Ottimizzare controllando la data di archiviazione";
  CheckBox14.SetBounds(14, 156, 400, 17);
  RadioGroup1.Caption = "Creare una sottocartella";
  RadioGroup1.SetBounds(8, 178, 544, 64);
  RadioGroup1.Columns = 1;
  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Salva, "Salva", 8, Evento(this, &TFormSavPer::BitBtn_SalvaClick));
  PreparaBottone(BitBtn_Help, "Help", 96, Evento(this, &TFormSavPer::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;
  PreparaBottone(BitBtn_Chiudi, "Chiudi", 184, Evento(this, &TFormSavPer::BitBtn_ChiudiClick));
  BitBtn_Chiudi.Cancel = true;
  OnShow = [this](TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); };
}

int TFormSavPer::CartellaScelta() const {
  for (int i = 0; i < 3; ++i)
    if (RadioButtonCart[i].Checked) return i + 1;
  return 0;
}

void TFormSavPer::AggiornaBottoni() {
  const int scelta = CartellaScelta();
  for (int i = 0; i < 3; ++i) BitBtnSel[i].Visible = scelta == i + 1;
  BitBtn_Salva.Enabled = scelta != 0;
}

void TFormSavPer::RiempiControlli() {
  CheckBox14.Checked = false;
  const std::string cartelle[3] = {Cartelle.CartellaSalva1, Cartelle.CartellaSalva2, Cartelle.CartellaSalva3};
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  for (int i = 0; i < 3; ++i) {
    EditCart[i].Text = cartelle[i];
    LabelData[i].Caption = ultimi[i] > 0 ? FormattaDataCompatta(ultimi[i]) : std::string();
  }
  RadioGroup1.Items.Clear();
  RadioGroup1.Items.Add("No");
  for (int s = 1; s <= 2; ++s) RadioGroup1.Items.Add(SottocartellaSalvataggio(s));
  RadioGroup1.ItemIndex = 0;
  RadioButtonCart[0].Checked = true;
  AggiornaBottoni();
}

void TFormSavPer::RadioButtonClick(TObject*) { AggiornaBottoni(); }

void TFormSavPer::BitBtn_SelClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  std::string scelta;
  ScegliCartella("", kTitoli[n], scelta);
  if (!scelta.empty()) EditCart[n].Text = CartellaSceltaRelativa(scelta);
}

void TFormSavPer::BitBtn_SalvaClick(TObject*) {
  const int n = CartellaScelta();
  if (n == 0) return;
  EseguiSalvataggioManuale(n, EditCart[n - 1].Text, CheckBox14.Checked,
                           SottocartellaSalvataggio(std::max(0, RadioGroup1.ItemIndex())));
  ModalResult = mrOk;
}

void TFormSavPer::BitBtn_HelpClick(TObject*) { ApriGuida("utilita\\salvataggio_dati.html"); }

void TFormSavPer::BitBtn_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void ApriSalvataggiDati() {
  if (!ControllaAccesso(17, false, true)) return;
  TFormSavPer f;
  CaricaParametriSys();
  f.RiempiControlli();
  f.ShowModal();
}
