#include "common/qoCalcIn.h"
#include "common/qoServizi.h"

#include <cmath>

#include "common/qoCalcInForm.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoImpost.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "platform/ui/ExtCtrls2.h"

RecCalcoloInteressi CalcoloInteressi;

void AzzeraCalcoloInteressi() { CalcoloInteressi = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraCalcoloInteressi);

namespace {
constexpr int kCodiceTasso = 26;  // six decimals
}

double CalcolaInteressi(double capitale, double tasso, int g1, int m1, int a1, int g2, int m2, int a2,
                        bool capitalizza, int& giorni, double& anni) {
  giorni = ContaGiorni(g1, m1, a1, g2, m2, a2);
  anni = (g1 == g2 && m1 == m2) ? static_cast<double>(a2 - a1) : giorni / 365.0;
  const double r = tasso / 100;
  double totale = (capitalizza && anni > 1) ? capitale * std::pow(1 + r, anni) : capitale * (1 + r * anni);
  return ArrotondaNumero(FormatoImporti, totale);
}

TFormCalcIn::TFormCalcIn() : TForm("TFormCalcIn") {
  Caption = "Calcolo degli interessi";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(520, 262);

  Label1.Caption = "Calcolare la quota capitale più interessi per l\x92importo di";
  Label1.SetBounds(12, 16, 330, 15);
  Edit1_Cap.SetBounds(346, 12, 110, 21);
  Edit1_Cap.Alignment = taRightJustify;
  Edit1_Cap.OnExit = Evento(this, &TFormCalcIn::Edit1_CapExit);
  Label2.Caption = "dalla data";
  Label2.SetBounds(12, 50, 60, 15);
  DateTimePicker1.SetBounds(76, 46, 110, 21);
  Label3.Caption = "alla data";
  Label3.SetBounds(198, 50, 56, 15);
  DateTimePicker2.SetBounds(256, 46, 110, 21);
  Label4.Caption = "applicando un interesse del";
  Label4.SetBounds(12, 84, 160, 15);
  Edit2_Int.SetBounds(176, 80, 90, 21);
  Edit2_Int.Alignment = taRightJustify;
  Edit2_Int.OnExit = Evento(this, &TFormCalcIn::Edit2_IntExit);
  Label6.Caption = " %  ";
  Label6.SetBounds(270, 84, 24, 15);

  Label5_NumGG.SetBounds(12, 118, 120, 15);
  Label5_NumAA.SetBounds(136, 118, 120, 15);
  CheckBox1.Caption = "capitalizzando gli interessi";
  CheckBox1.Hint = "Indica se nel calcolo del totale gli interessi vanno capitalizzati annualmente";
  CheckBox1.SetBounds(270, 116, 200, 17);
  Button36.Caption = "C a l c o l a";
  Button36.SetBounds(12, 146, 120, 27);
  Button36.OnClick = Evento(this, &TFormCalcIn::Button36Click);

  Label7.Caption = "Totale interessi";
  Label7.SetBounds(150, 140, 120, 15);
  Edit3_TotInt.SetBounds(150, 156, 120, 21);
  Edit3_TotInt.Alignment = taRightJustify;
  Edit3_TotInt.ReadOnly = true;
  Edit3_TotInt.Color = clInfoBk;
  JvXPButton3.Caption = "Copia";
  JvXPButton3.Hint = "Copia negli appunti";
  JvXPButton3.SetBounds(272, 156, 44, 21);
  JvXPButton3.OnClick = Evento(this, &TFormCalcIn::JvXPButton3Click);
  Label8.Caption = "Capitale più interessi";
  Label8.SetBounds(330, 140, 130, 15);
  Edit4_TotCap.SetBounds(330, 156, 130, 21);
  Edit4_TotCap.Alignment = taRightJustify;
  Edit4_TotCap.ReadOnly = true;
  Edit4_TotCap.Color = clInfoBk;
  JvXPButton2.Caption = "Copia";
  JvXPButton2.Hint = "Copia negli appunti";
  JvXPButton2.SetBounds(462, 156, 44, 21);
  JvXPButton2.OnClick = Evento(this, &TFormCalcIn::JvXPButton2Click);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(JvXPButton1, "Riporta", 330, Evento(this, &TFormCalcIn::JvXPButton1Click));
  JvXPButton1.Hint = "Riporta il risultato nella finestra da dove è stata richiamata";
  PreparaBottone(BitBtn2, "Chiudi", 420, Evento(this, &TFormCalcIn::BitBtn2Click));
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormCalcIn::FormShow);
  Realign();
}

void TFormCalcIn::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormCalcIn::Edit1_CapExit(TObject*) { Edit1_Cap.Text = RiformattaNumero(Edit1_Cap.Text, FormatoImporti, true); }

void TFormCalcIn::Edit2_IntExit(TObject*) { Edit2_Int.Text = RiformattaNumero(Edit2_Int.Text, kCodiceTasso, false); }

void TFormCalcIn::Button36Click(TObject*) {
  bool errore = false, e = false;
  const double capitale = LeggiNumero(Edit1_Cap.Text, FormatoImporti, e);
  errore = errore || e;
  e = false;
  const double tasso = LeggiNumero(Edit2_Int.Text, kCodiceTasso, e);
  errore = errore || e;
  int a1, m1, g1, a2, m2, g2;
  DecodeDate(DateTimePicker1.Date, a1, m1, g1);
  DecodeDate(DateTimePicker2.Date, a2, m2, g2);
  int giorni = 0;
  double anni = 0;
  double totale = CalcolaInteressi(capitale, tasso, g1, m1, a1, g2, m2, a2, CheckBox1.Checked, giorni, anni);
  Label5_NumGG.Caption = std::to_string(giorni) + " giorni";
  Label5_NumAA.Caption = "(" + FormattaNumero(10, false, anni) + " anni)";
  Edit4_TotCap.Text = ArrotondaFormatta(totale, FormatoImporti, true);
  double interessi = totale - capitale;
  Edit3_TotInt.Text = ArrotondaFormatta(interessi, FormatoImporti, true);
  SegnalaDatiErrati(errore, "");
}

void TFormCalcIn::JvXPButton3Click(TObject*) { Clipboard().SetAsText(Edit3_TotInt.Text); }
void TFormCalcIn::JvXPButton2Click(TObject*) { Clipboard().SetAsText(Edit4_TotCap.Text); }

void TFormCalcIn::JvXPButton1Click(TObject*) {
  Riportato = true;
  ModalResult = mrOk;
}

void TFormCalcIn::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

std::string MostraCalcoloInteressi(bool& riportato, const std::string& capitale) {
  std::string risultato = capitale;
  TFormCalcIn f;
  riportato = false;
  if (CalcoloInteressi.DataInizio == 0) CalcoloInteressi.DataInizio = CalcoloInteressi.DataFine = Date();
  f.DateTimePicker1.Date = CalcoloInteressi.DataInizio;
  f.DateTimePicker2.Date = CalcoloInteressi.DataFine;
  f.CheckBox1.Checked = UltCalc.CalcInCapitalizzaOk;
  f.Edit1_Cap.Text = capitale;
  f.Edit2_Int.Text = FormattaNumero(kCodiceTasso, false, UltCalc.CalcInTasso);
  f.ShowModal();
  if (f.Riportato) {
    riportato = true;
    risultato = f.Edit4_TotCap.Text;
  }
  CalcoloInteressi.DataInizio = f.DateTimePicker1.Date;
  CalcoloInteressi.DataFine = f.DateTimePicker2.Date;
  UltCalc.CalcInCapitalizzaOk = f.CheckBox1.Checked;
  UltCalc.CalcInTasso = LeggiNumeroOZero(f.Edit2_Int.Text, kCodiceTasso);
  return risultato;
}
