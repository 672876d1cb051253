#include "masterdata/qoListSc.h"

#include "archive/qoParUltVendite.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "masterdata/qoListScForm.h"

TFormListSc::TFormListSc() : TForm("TFormListSc") {
  Name = "FormListSc";
  Caption = "Scelta Listino da Applicare";
  HelpContext = 81;
  HelpFile = "documenti\\scelta_listino.html";
  Position = poScreenCenter;
  BorderIcons = biSystemMenu;
  SetClientSize(330, 400);
  GroupBox1.Caption = " Listino ";
  GroupBox1.SetBounds(8, 6, 314, 318);
  const char* const testi[11] = {"1°", "2°", "3°", "4°", "5°", "6°", "7°", "8°", "9°", "10°",
                                 "Campo Sconto dell'anagrafica "};
  auto b = Bottoni();
  auto n = Note();
  for (size_t i = 0; i < 11; ++i) {
    b[i]->Caption = testi[i];
    b[i]->SetBounds(12, 20 + static_cast<int>(i) * 27, 33, 17);
  }
  RadioButton10.Width = 42;
  RadioButton11.Width = 280;
  for (size_t i = 0; i < 10; ++i) n[i]->SetBounds(160, 18 + static_cast<int>(i) * 27, 144, 21);
  CheckBox1.Caption = "Aggiornare i prezzi degli articoli già inseriti";
  CheckBox1.SetBounds(12, 330, 300, 17);
  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(Button_Ok, "OK", 8, Evento(this, &TFormListSc::Button_OkClick));
  Button_Ok.Default = true;
  PreparaBottone(Button_Annulla, "Annulla", 94, Evento(this, &TFormListSc::Button_AnnullaClick));
  Button_Annulla.Cancel = true;
  PreparaBottone(Button_Help, "Help", 180, Evento(this, &TFormListSc::Button_HelpClick));
  OnShow = Evento(this, &TFormListSc::FormShow);
  Realign();
}

void TFormListSc::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormListSc::Button_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormListSc::Button_AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormListSc::Button_HelpClick(TObject*) { ApriGuida(HelpFile); }

bool ScegliListino(uint8_t& AggiornaPrezzi, int& Listino, uint8_t FasciaSconto) {
  TFormListSc f;
  int valore = Listino;
  auto b = f.Bottoni();
  auto n = f.Note();
  for (int i = 0; i < 10; ++i) b[static_cast<size_t>(i)]->Checked = valore == i + 1;
  f.RadioButton11.Checked = valore == -1;
  for (size_t i = 0; i < 10; ++i) n[i]->Text = UltDocumenti.ListScNomi[i];
  const bool fasce = FasciaSconto != 0;
  if (!fasce) {
    f.GroupBox1.Caption = " Listino ";
    f.RadioButton6.Caption = "Nessuno";
    f.RadioButton7.Caption = "Costo Ultimo";
    f.RadioButton6.Width = f.RadioButton7.Width = 153;
    for (TControl* c : std::initializer_list<TControl*>{&f.RadioButton8, &f.RadioButton9, &f.RadioButton10,
                                                        &f.RadioButton11, &f.Edit6, &f.Edit7, &f.Edit8, &f.Edit9,
                                                        &f.Edit10})
      c->Visible = false;
  } else {
    f.Caption = "Scelta fascia di sconto da Applicare";
    f.GroupBox1.Caption = " Fascia di sconto ";
    f.RadioButton6.Caption = "6°";
    f.RadioButton7.Caption = "7°";
    f.RadioButton6.Width = f.RadioButton7.Width = 33;
  }
  f.CheckBox1.Visible = AggiornaPrezzi != 0;
  f.ShowModal();
  if (f.Confermato) {
    valore = 1;
    for (int i = 1; i < 10; ++i)
      if (b[static_cast<size_t>(i)]->Checked) valore = i + 1;
    if (f.RadioButton11.Checked) valore = -1;
    for (size_t i = 0; i < 10; ++i) UltDocumenti.ListScNomi[i] = n[i]->Text;
    Listino = valore;
  }
  AggiornaPrezzi = f.Confermato && f.CheckBox1.Visible && f.CheckBox1.Checked ? 1 : 0;
  return f.Confermato;
}
