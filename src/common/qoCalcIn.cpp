/*
 * Computes capital plus interest between two dates and runs the modal window around that
 * computation. MostraCalcoloInteressi fills the fields from the values of the last opening; the
 * calculate button reads them, calls CalcolaInteressi and shows total and interest, and "Riporta"
 * hands the total back as text. The dates are kept in the global CalcoloInteressi, the rate and
 * the compounding choice in UltCalc, and both are updated however the window is closed.
 */
#include "common/qoCalcIn.h"
#include "common/qoServizi.h"

#include <cmath>

#include "common/qoCalcInForm.h"
#include "common/qoDomandBarra.h"
#include "common/qoImpost.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Layout.h"

RecCalcoloInteressi CalcoloInteressi;

void AzzeraCalcoloInteressi() { CalcoloInteressi = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraCalcoloInteressi);

namespace qoCalcIn {
namespace {

// Used both to show the rate and to read it back, so the two keep the same precision.
constexpr int kCodiceTasso = 26;  // six decimals

using F = TFormCalcIn;
constexpr DatiFinestra kFinestra{.Caption = "Calcolo degli interessi", .Larghezza = 520, .Altezza = 262,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr auto kADestra = [](TEdit& e) { e.Alignment = taRightJustify; };
constexpr auto kRisultato = [](TEdit& e) {
  e.Alignment = taRightJustify;
  e.ReadOnly = true;
  e.Color = clInfoBk;
};
constexpr const char* kCopia = "Copia negli appunti";
// BitBtn2 has no click handler in this table: the constructor hands it to Cornice as the Annulla
// button.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Calcolare la quota capitale più interessi per l\x92importo di", 12, 16, 330, 15),
    Ctrl<&F::Edit1_Cap>(nullptr, 346, 12, 110, 21).Con(kADestra).Al<&TWinControl::OnExit, &F::Edit1_CapExit>(),
    Ctrl<&F::Label2>("dalla data", 12, 50, 60, 15),
    Ctrl<&F::DateTimePicker1>(nullptr, 76, 46, 110, 21),
    Ctrl<&F::Label3>("alla data", 198, 50, 56, 15),
    Ctrl<&F::DateTimePicker2>(nullptr, 256, 46, 110, 21),
    Ctrl<&F::Label4>("applicando un interesse del", 12, 84, 160, 15),
    Ctrl<&F::Edit2_Int>(nullptr, 176, 80, 90, 21).Con(kADestra).Al<&TWinControl::OnExit, &F::Edit2_IntExit>(),
    Ctrl<&F::Label6>(" %  ", 270, 84, 24, 15),
    Ctrl<&F::Label5_NumGG>(nullptr, 12, 118, 120, 15),
    Ctrl<&F::Label5_NumAA>(nullptr, 136, 118, 120, 15),
    Ctrl<&F::CheckBox1>("capitalizzando gli interessi", 270, 116, 200, 17)
        .Suggerisce("Indica se nel calcolo del totale gli interessi vanno capitalizzati annualmente"),
    Ctrl<&F::Button36>("C a l c o l a", 12, 146, 120, 27).Clic<&F::Button36Click>(),
    Ctrl<&F::Label7>("Totale interessi", 150, 140, 120, 15),
    Ctrl<&F::Edit3_TotInt>(nullptr, 150, 156, 120, 21).Con(kRisultato),
    Ctrl<&F::JvXPButton3>("Copia", 272, 156, 44, 21).Suggerisce(kCopia).Clic<&F::JvXPButton3Click>(),
    Ctrl<&F::Label8>("Capitale più interessi", 330, 140, 130, 15),
    Ctrl<&F::Edit4_TotCap>(nullptr, 330, 156, 130, 21).Con(kRisultato),
    Ctrl<&F::JvXPButton2>("Copia", 462, 156, 44, 21).Suggerisce(kCopia).Clic<&F::JvXPButton2Click>(),
    Ctrl<&F::JvXPButton1>("Riporta", 330, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Riporta il risultato nella finestra da dove è stata richiamata")
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn2>("Chiudi", 420, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoCalcIn

// Between equal days and months the years are the plain difference, so leap days do not count: 1
// March 2019 to 1 March 2021 is 2 years, not 731 / 365. Other spans are days over 365, and the
// fraction is used as it is, even as an exponent. Compounding starts above one year: 1000 at 5
// percent for 2 years gives 1102.50 against 1100 simple, while up to one year the simple formula
// is used even with capitalizza set.
double CalcolaInteressi(double capitale, double tasso, int g1, int m1, int a1, int g2, int m2, int a2,
                        bool capitalizza, int& giorni, double& anni) {
  giorni = ContaGiorni(g1, m1, a1, g2, m2, a2);
  anni = (g1 == g2 && m1 == m2) ? static_cast<double>(a2 - a1) : giorni / 365.0;
  const double r = tasso / 100;
  double totale = (capitalizza && anni > 1) ? capitale * std::pow(1 + r, anni) : capitale * (1 + r * anni);
  return ArrotondaNumero(FormatoImporti, totale);
}

TFormCalcIn::TFormCalcIn() : TForm("TFormCalcIn") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, qoCalcIn::kFinestra, qoCalcIn::kControlli);
}

void TFormCalcIn::Edit1_CapExit(TObject*) { Edit1_Cap.Text = RiformattaNumero(Edit1_Cap.Text, FormatoImporti, true); }

void TFormCalcIn::Edit2_IntExit(TObject*) { Edit2_Int.Text = RiformattaNumero(Edit2_Int.Text, qoCalcIn::kCodiceTasso, false); }

// The two reads report into e, which is cleared in between and gathered in errore, so a good rate
// cannot hide a bad capital. The results are filled in even after an error, and SegnalaDatiErrati
// gets the flag at the end.
void TFormCalcIn::Button36Click(TObject*) {
  bool errore = false, e = false;
  const double capitale = LeggiNumero(Edit1_Cap.Text, FormatoImporti, e);
  errore = errore || e;
  e = false;
  const double tasso = LeggiNumero(Edit2_Int.Text, qoCalcIn::kCodiceTasso, e);
  errore = errore || e;
  int a1, m1, g1, a2, m2, g2;
  // The parts come out as year, month, day, while CalcolaInteressi takes day, month, year.
  DecodeDate(DateTimePicker1.Date, a1, m1, g1);
  DecodeDate(DateTimePicker2.Date, a2, m2, g2);
  int giorni = 0;
  double anni = 0;
  double totale = CalcolaInteressi(capitale, tasso, g1, m1, a1, g2, m2, a2, CheckBox1.Checked, giorni, anni);
  Label5_NumGG.Caption = std::to_string(giorni) + " giorni";
  Label5_NumAA.Caption = "(" + FormattaNumero(10, false, anni) + " anni)";
  Edit4_TotCap.Text = ArrotondaFormatta(totale, FormatoImporti, true);
  // Taken from the total already rounded, the same value that is shown as capital plus interest.
  double interessi = totale - capitale;
  Edit3_TotInt.Text = ArrotondaFormatta(interessi, FormatoImporti, true);
  SegnalaDatiErrati(errore, "");
}

void TFormCalcIn::JvXPButton3Click(TObject*) { Clipboard().SetAsText(Edit3_TotInt.Text); }
void TFormCalcIn::JvXPButton2Click(TObject*) { Clipboard().SetAsText(Edit4_TotCap.Text); }

// Does not calculate again: MostraCalcoloInteressi returns the total field as it stands.
void TFormCalcIn::JvXPButton1Click(TObject*) {
  Riportato = true;
  ModalResult = mrOk;
}


std::string MostraCalcoloInteressi(bool& riportato, const std::string& capitale) {
  std::string risultato = capitale;
  TFormCalcIn f;
  riportato = false;
  // A start date of 0 marks the first opening, when both dates begin as today.
  if (CalcoloInteressi.DataInizio == 0) CalcoloInteressi.DataInizio = CalcoloInteressi.DataFine = Date();
  f.DateTimePicker1.Date = CalcoloInteressi.DataInizio;
  f.DateTimePicker2.Date = CalcoloInteressi.DataFine;
  f.CheckBox1.Checked = UltCalc.CalcInCapitalizzaOk;
  f.Edit1_Cap.Text = capitale;
  f.Edit2_Int.Text = FormattaNumero(qoCalcIn::kCodiceTasso, false, UltCalc.CalcInTasso);
  f.ShowModal();
  if (f.Riportato) {
    riportato = true;
    risultato = f.Edit4_TotCap.Text;
  }
  // Stored after "Chiudi" as well as after "Riporta", so the next opening starts from the last
  // entries.
  CalcoloInteressi.DataInizio = f.DateTimePicker1.Date;
  CalcoloInteressi.DataFine = f.DateTimePicker2.Date;
  UltCalc.CalcInCapitalizzaOk = f.CheckBox1.Checked;
  UltCalc.CalcInTasso = LeggiNumeroOZero(f.Edit2_Int.Text, qoCalcIn::kCodiceTasso);
  return risultato;
}
