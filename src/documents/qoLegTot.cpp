/*
 * Asks for the total a document should reach and how to reach it. ChiediTotaleDocumento loads the
 * proposed total into the window, shows it and reads the controls back only after OK. The cutting
 * and rounding buttons calculate from TotaleBase and not from the text in Edit1, so pressing
 * several in turn does not accumulate their effects. The choice between one line and all lines
 * survives between calls in StatoLegTot.
 */
#include "documents/qoLegTot.h"
#include "common/qoServizi.h"

#include <cmath>

#include "common/qoCalcol.h"
#include "common/qoDomandBarra.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "documents/qoLegTotForm.h"
#include "platform/ui/Layout.h"

RecStatoLegTot StatoLegTot;

void AzzeraStatoLegTot() { StatoLegTot = RecStatoLegTot{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoLegTot);

namespace qoLegTot {
namespace {
// Format codes of the whole number, the tens and the hundreds.
constexpr int kCodiceTotUnita = 1;
constexpr int kCodiceTotDecine = 2;
constexpr int kCodiceTotCentinaia = 3;
// These indexes must follow the order in which the items are added to the two radio groups below.
constexpr int kLegTotRigaAttuale = 0;  // items of " Modifica solo ... "
constexpr int kLegTotTutteRighe = 1;
constexpr int kLegTotPrezzo = 0;       // items of " Modifica ... "
constexpr int kLegTotSconto = 1;

using F = TFormLegTot;
constexpr DatiFinestra kFinestra{.Caption = "Leggi",
                                 .Larghezza = 330,
                                 .Altezza = 318,
                                 .Bordo = bsDialog,
                                 .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>(nullptr, 12, 12, 200, 13),
    Ctrl<&F::Edit1>(nullptr, 12, 30, 270, 21)
        .Con([](TEdit& e) { e.Alignment = taRightJustify; })
        .Al<&TEdit::OnExit, &F::Edit1Exit>(),
    Ctrl<&F::SpeedButtonCalc>("...", 290, 29, 28, 23)
        .Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::SpeedButtonCalcClick>(),
    Ctrl<&F::LabelTogli>("Togli:", 12, 62, 80, 13),
    Ctrl<&F::ButtonTogliDecimali>("decimali  ,00", 12, 78, 92, 23)
        .Suggerisce("Elimina dal totale i decimali")
        .Clic<&F::ButtonTogliDecimaliClick>(),
    Ctrl<&F::ButtonTogliUnita>("Unità  0,00", 114, 78, 92, 23)
        .Suggerisce("Elimina dal totale le unità")
        .Clic<&F::ButtonTogliUnitaClick>(),
    Ctrl<&F::ButtonTogliDecine>("Decine 00,00", 216, 78, 92, 23)
        .Suggerisce("Elimina dal totale le decine")
        .Clic<&F::ButtonTogliDecineClick>(),
    Ctrl<&F::LabelArrotonda>("Arrotonda:", 12, 108, 80, 13),
    Ctrl<&F::ButtonArrDecimali>("decimali  ,00", 12, 124, 92, 23)
        .Suggerisce("Arrotonda dal totale i decimali")
        .Clic<&F::ButtonArrDecimaliClick>(),
    Ctrl<&F::ButtonArrUnita>("Unità  0,00", 114, 124, 92, 23)
        .Suggerisce("Arrotonda dal totale le unità")
        .Clic<&F::ButtonArrUnitaClick>(),
    Ctrl<&F::ButtonArrDecine>("Decine 00,00", 216, 124, 92, 23)
        .Suggerisce("Arrotonda dal totale le decine")
        .Clic<&F::ButtonArrDecineClick>(),
    Ctrl<&F::ButtonRipristina>("Ripristina", 216, 154, 92, 23)
        .Suggerisce("Ripristina il totale iniziale")
        .Clic<&F::ButtonRipristinaClick>(),
    Ctrl<&F::RadioGroupRighe>(" Modifica solo ... ", 12, 184, 150, 64).Con([](TRadioGroup& g) {
      g.Items.Add("la riga attuale");
      g.Items.Add("tutte le righe");
    }),
    Ctrl<&F::RadioGroupModifica>(" Modifica ... ", 168, 184, 150, 64).Con([](TRadioGroup& g) {
      g.Items.Add("il prezzo");
      g.Items.Add("lo sconto");
    }),
    Ctrl<&F::LabelCentesimo>("E' attivo l'arrotondamento di un centesimo sull'imposta", 12, 254, 306, 13).Nascosta(),
    Ctrl<&F::ButtonOk>("OK", 70, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::ButtonOkClick>(),
    Ctrl<&F::ButtonAnnulla>("Annulla", 180, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoLegTot

TFormLegTot::TFormLegTot() : TForm("TFormLegTot") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &ButtonOk, .Annulla = &ButtonAnnulla});
  Cornice.OnShow = Evento(this, &TFormLegTot::FormShow);
  DisponiFinestra(*this, qoLegTot::kFinestra, qoLegTot::kControlli);
  Label1.FocusControl = &Edit1;
}

void TFormLegTot::FormShow(TObject*) { ActiveControl = &Edit1; }

// Tidies the typed text only. TotaleBase is unchanged, so pressing a cut or round button
// afterwards replaces the typed total with one derived from the base.
void TFormLegTot::Edit1Exit(TObject*) { Edit1.Text = RiformattaNumero(Edit1.Text, FormatoImporti, true); }

void TFormLegTot::SpeedButtonCalcClick(TObject*) {
  const std::string risultato = MostraCalcolatrice(Edit1.Text, true);
  // The calculator starts from the text in Edit1 and its result becomes the new base, so later
  // cuts and roundings start from it.
  TotaleBase = LeggiNumeroOZero(risultato, FormatoImporti);
  Edit1.Text = FormattaNumero(FormatoImporti, true, TotaleBase);
}

// Cutting down: the whole part less just under half a step, so that the rounding of the tens and
// hundreds codes lands on the step below.
void TFormLegTot::ButtonTogliDecimaliClick(TObject*) {
  // Truncation goes towards zero: 1234.56 becomes 1234 and -12.70 becomes -12.
  Edit1.Text = FormattaNumero(qoLegTot::kCodiceTotUnita, true, std::trunc(TotaleBase));
}
void TFormLegTot::ButtonTogliUnitaClick(TObject*) {
  // With 1239.99 the whole part 1239 less 4.9 is 1234.1, which rounds to 1230. Without the
  // truncation 1235.09 would round up to 1240. An exact 1230 gives 1225.1 and stays 1230, whereas
  // subtracting a full 5 would leave a tie.
  Edit1.Text = FormattaNumero(qoLegTot::kCodiceTotDecine, true, std::trunc(TotaleBase) - 4.9);
}
void TFormLegTot::ButtonTogliDecineClick(TObject*) {
  // Same method one step up: 1299 less 49.9 is 1249.1 and gives 1200, while an exact 1200 gives
  // 1150.1 and remains 1200.
  Edit1.Text = FormattaNumero(qoLegTot::kCodiceTotCentinaia, true, std::trunc(TotaleBase) - 49.9);
}
void TFormLegTot::ButtonArrDecimaliClick(TObject*) {
  Edit1.Text = FormattaNumero(qoLegTot::kCodiceTotUnita, true, TotaleBase);
}
void TFormLegTot::ButtonArrUnitaClick(TObject*) {
  // No subtraction here, so the nearest ten wins: 1237.80 becomes 1240, where the cutting button
  // gives 1230.
  Edit1.Text = FormattaNumero(qoLegTot::kCodiceTotDecine, true, TotaleBase);
}
void TFormLegTot::ButtonArrDecineClick(TObject*) {
  Edit1.Text = FormattaNumero(qoLegTot::kCodiceTotCentinaia, true, TotaleBase);
}

void TFormLegTot::ButtonRipristinaClick(TObject*) {
  // Resets the base as well as the text, which also discards a result taken from the calculator.
  TotaleBase = TotaleIniziale;
  Edit1.Text = FormattaNumero(FormatoImporti, true, TotaleBase);
}

void TFormLegTot::ButtonOkClick(TObject*) {
  OkPremuto = true;
  ModalResult = mrOk;
}

bool ChiediTotaleDocumento(const std::string& titolo, const std::string& etichetta, double& totale,
                           bool& soloRigaAttuale, bool& perPrezzo, bool sceltaRiga, bool piuRighe, bool centesimo,
                           const std::string& vocePrezzo) {
  TFormLegTot f;
  // Replaces the first item, which the constructor has already added, so the window must exist
  // before the caller's wording is put in.
  f.RadioGroupModifica.Items.Put(qoLegTot::kLegTotPrezzo, vocePrezzo);
  f.TotaleBase = totale;
  f.TotaleIniziale = totale;
  f.Caption = titolo;
  f.Label1.Caption = etichetta;
  f.RadioGroupRighe.Visible = piuRighe;
  f.RadioGroupRighe.Enabled = sceltaRiga;
  // The current line is preselected only if it may be chosen and the remembered choice is not "all
  // lines".
  f.RadioGroupRighe.ItemIndex =
      sceltaRiga && !StatoLegTot.TutteLeRighe ? qoLegTot::kLegTotRigaAttuale : qoLegTot::kLegTotTutteRighe;
  f.RadioGroupModifica.ItemIndex = perPrezzo ? qoLegTot::kLegTotPrezzo : qoLegTot::kLegTotSconto;
  f.Edit1.Text = FormattaNumero(FormatoImporti, true, totale);
  f.LabelCentesimo.Visible = centesimo;
  f.ShowModal();
  const bool gruppoAttivo = piuRighe && sceltaRiga;
  // Stored before the OK test, so the choice is remembered even after "Annulla". A hidden or
  // disabled group is skipped, because its index was set by the code and not by the user.
  if (gruppoAttivo) StatoLegTot.TutteLeRighe = f.RadioGroupRighe.ItemIndex == qoLegTot::kLegTotTutteRighe;
  if (!f.OkPremuto) return false;
  totale = LeggiNumeroAvvisa(f.Edit1.Text, FormatoImporti);
  // With a single line the group is hidden and its index is ignored: sceltaRiga alone decides,
  // even if "all lines" was remembered from an earlier call.
  soloRigaAttuale = piuRighe ? sceltaRiga && f.RadioGroupRighe.ItemIndex == qoLegTot::kLegTotRigaAttuale : sceltaRiga;
  perPrezzo = f.RadioGroupModifica.ItemIndex == qoLegTot::kLegTotPrezzo;
  return true;
}
