#include "masterdata/qoArSomm.h"

#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "masterdata/qoArSommForm.h"

TFormArSomm::TFormArSomm() : TForm("TFormArSomm") {
  Caption = "Calcolo ...";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(330, 214);
  GroupBox1.Caption = " Risultati ";
  GroupBox1.SetBounds(8, 6, 314, 154);
  TLabel* etichette[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  TLabel* figure[] = {&StaticText1, &StaticText2, &StaticText3, &StaticText4, &StaticText5};
  const char* testi[] = {"N. elementi", "Minimo", "Massimo", "Media", "Somma"};
  for (int i = 0; i < 5; ++i) {
    etichette[i]->Caption = testi[i];
    etichette[i]->SetBounds(12, 22 + i * 26, 80, 15);
    figure[i]->AutoSize = false;
    figure[i]->Alignment = taRightJustify;
    figure[i]->Transparent = false;
    figure[i]->Color = clWindow;
    figure[i]->SetBounds(98, 19 + i * 26, 204, 20);
  }
  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 236, Evento(this, &TFormArSomm::BitBtn_OkClick));
  BitBtn_Ok.Default = true;
  BitBtn_Ok.Cancel = true;
  OnShow = Evento(this, &TFormArSomm::FormShow);
  Realign();
}

void TFormArSomm::Imposta(int codiceFormato, bool numerico, int conteggio, double minimo, double massimo,
                          double somma) {
  StaticText1.Caption = FormattaNumero(1, false, conteggio) + " ";
  StaticText2.Caption = FormattaNumero(codiceFormato, false, minimo) + " ";
  Label2.Caption = numerico ? "Minimo" : "Lung. max";
  for (TLabel* l : {&Label3, &StaticText3, &Label4, &StaticText4, &Label5, &StaticText5}) l->Visible = numerico;
  if (!numerico) return;
  StaticText3.Caption = FormattaNumero(codiceFormato, false, massimo) + " ";
  // No rows: an average of 0.
  StaticText4.Caption = FormattaNumero(codiceFormato, false, Dividi(somma, conteggio)) + " ";
  StaticText5.Caption = FormattaNumero(codiceFormato, false, somma) + " ";
}

void TFormArSomm::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormArSomm::BitBtn_OkClick(TObject*) { ModalResult = mrOk; }

void MostraCalcoloColonna(const std::string& titolo, int codiceFormato, bool numerico, int conteggio, double minimo,
                          double massimo, double somma) {
  TFormArSomm f;
  f.Caption = titolo;
  f.Imposta(codiceFormato, numerico, conteggio, minimo, massimo, somma);
  f.ShowModal();
}
