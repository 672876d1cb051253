#include "documents/qopAggDet.h"

#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qolibTxt.h"
#include "documents/qopAggDetForm.h"

TFormpAggDet::TFormpAggDet() : TForm("TFormpAggDet") {
  Caption = "Aggiorna Dettaglio";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(340, 372);

  Label1.Caption = "Consente di aggiornare i campi delle righe dettaglio ";
  Label1.SetBounds(12, 10, 316, 13);
  Label2.Caption = "con i dati letti dall’anagrafica Articoli";
  Label2.SetBounds(12, 26, 316, 13);
  GroupBox1.Caption = " Selezionare i campi che si vuole aggiornare ";
  GroupBox1.SetBounds(12, 48, 316, 232);
  CheckListBox1.Align = alClient;
  ButtonSelTutti.Caption = "Seleziona tutti";
  ButtonSelTutti.SetBounds(12, 290, 150, 25);
  ButtonSelTutti.OnClick = Evento(this, &TFormpAggDet::ButtonSelTuttiClick);
  ButtonDeselTutti.Caption = "Deseleziona tutti";
  ButtonDeselTutti.SetBounds(178, 290, 150, 25);
  ButtonDeselTutti.OnClick = Evento(this, &TFormpAggDet::ButtonDeselTuttiClick);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(ButtonAggiorna, "Aggiorna", 70, Evento(this, &TFormpAggDet::ButtonAggiornaClick));
  ButtonAggiorna.Kind = bkOK;
  ButtonAggiorna.Default = true;
  PreparaBottone(ButtonAnnulla, "Annulla", 190, Evento(this, &TFormpAggDet::ButtonAnnullaClick));
  ButtonAnnulla.Kind = bkCancel;
  ButtonAnnulla.Cancel = true;

  OnShow = Evento(this, &TFormpAggDet::FormShow);
  Realign();
}

void TFormpAggDet::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormpAggDet::ButtonSelTuttiClick(TObject*) {
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = true;
}

void TFormpAggDet::ButtonDeselTuttiClick(TObject*) {
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = false;
}

void TFormpAggDet::ButtonAggiornaClick(TObject*) {
  AggiornaPremuto = true;
  ModalResult = mrOk;
}

void TFormpAggDet::ButtonAnnullaClick(TObject*) { ModalResult = mrCancel; }

bool ScegliDatiDaAggiornare(const std::string& voci, std::string& scelta) {
  TFormpAggDet f;
  std::string resto = voci;
  do {
    f.CheckListBox1.Items.Add(EstraiCampo(resto));
  } while (!resto.empty());
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) {
    // A choice shorter than the list (an empty one too) ticks the entries it does not reach.
    const size_t n = static_cast<size_t>(i);
    f.CheckListBox1.Checked(i) = n >= scelta.size() || scelta[n] == 'S';
  }
  f.ShowModal();
  if (!f.AggiornaPremuto) return false;
  std::string nuova;
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) nuova += ConvertiSiNo(f.CheckListBox1.Checked(i));
  scelta = nuova;
  return true;
}
