#include "documents/qoLegTot.h"
#include "common/qoServizi.h"

#include <cmath>

#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "documents/qoLegTotForm.h"

RecStatoLegTot StatoLegTot;

void AzzeraStatoLegTot() { StatoLegTot = RecStatoLegTot{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoLegTot);

namespace {
// Format codes of the whole number, the tens and the hundreds.
constexpr int kCodiceTotUnita = 1;
constexpr int kCodiceTotDecine = 2;
constexpr int kCodiceTotCentinaia = 3;
constexpr int kLegTotRigaAttuale = 0;  // items of " Modifica solo ... "
constexpr int kLegTotTutteRighe = 1;
constexpr int kLegTotPrezzo = 0;       // items of " Modifica ... "
constexpr int kLegTotSconto = 1;

void PreparaPulsanteTotale(TButton& b, const std::string& caption, const std::string& hint, int left, int top,
                     TNotifyEvent onClick) {
  b.Caption = caption;
  b.Hint = hint;
  b.SetBounds(left, top, 92, 23);
  b.OnClick = std::move(onClick);
}
}  // namespace

TFormLegTot::TFormLegTot() : TForm("TFormLegTot") {
  Caption = "Leggi";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(330, 318);

  Label1.SetBounds(12, 12, 200, 13);
  Edit1.SetBounds(12, 30, 270, 21);
  Edit1.Alignment = taRightJustify;
  Edit1.OnExit = Evento(this, &TFormLegTot::Edit1Exit);
  Label1.FocusControl = &Edit1;
  SpeedButtonCalc.Caption = "...";
  SpeedButtonCalc.Hint = "Visualizza la calcolatrice";
  SpeedButtonCalc.SetBounds(290, 29, 28, 23);
  SpeedButtonCalc.OnClick = Evento(this, &TFormLegTot::SpeedButtonCalcClick);

  LabelTogli.Caption = "Togli:";
  LabelTogli.SetBounds(12, 62, 80, 13);
  PreparaPulsanteTotale(ButtonTogliDecimali, "decimali  ,00", "Elimina dal totale i decimali", 12, 78,
                  Evento(this, &TFormLegTot::ButtonTogliDecimaliClick));
  PreparaPulsanteTotale(ButtonTogliUnita, "Unità  0,00", "Elimina dal totale le unità", 114, 78,
                  Evento(this, &TFormLegTot::ButtonTogliUnitaClick));
  PreparaPulsanteTotale(ButtonTogliDecine, "Decine 00,00", "Elimina dal totale le decine", 216, 78,
                  Evento(this, &TFormLegTot::ButtonTogliDecineClick));
  LabelArrotonda.Caption = "Arrotonda:";
  LabelArrotonda.SetBounds(12, 108, 80, 13);
  PreparaPulsanteTotale(ButtonArrDecimali, "decimali  ,00", "Arrotonda dal totale i decimali", 12, 124,
                  Evento(this, &TFormLegTot::ButtonArrDecimaliClick));
  PreparaPulsanteTotale(ButtonArrUnita, "Unità  0,00", "Arrotonda dal totale le unità", 114, 124,
                  Evento(this, &TFormLegTot::ButtonArrUnitaClick));
  PreparaPulsanteTotale(ButtonArrDecine, "Decine 00,00", "Arrotonda dal totale le decine", 216, 124,
                  Evento(this, &TFormLegTot::ButtonArrDecineClick));
  PreparaPulsanteTotale(ButtonRipristina, "Ripristina", "Ripristina il totale iniziale", 216, 154,
                  Evento(this, &TFormLegTot::ButtonRipristinaClick));

  RadioGroupRighe.Caption = " Modifica solo ... ";
  RadioGroupRighe.Items.Add("la riga attuale");
  RadioGroupRighe.Items.Add("tutte le righe");
  RadioGroupRighe.SetBounds(12, 184, 150, 64);
  RadioGroupModifica.Caption = " Modifica ... ";
  RadioGroupModifica.Items.Add("il prezzo");
  RadioGroupModifica.Items.Add("lo sconto");
  RadioGroupModifica.SetBounds(168, 184, 150, 64);
  LabelCentesimo.Caption = "E' attivo l'arrotondamento di un centesimo sull'imposta";
  LabelCentesimo.SetBounds(12, 254, 306, 13);
  LabelCentesimo.Visible = false;

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(ButtonOk, "OK", 70, Evento(this, &TFormLegTot::ButtonOkClick));
  ButtonOk.Kind = bkOK;
  ButtonOk.Default = true;
  PreparaBottone(ButtonAnnulla, "Annulla", 180, Evento(this, &TFormLegTot::ButtonAnnullaClick));
  ButtonAnnulla.Kind = bkCancel;
  ButtonAnnulla.Cancel = true;

  OnShow = Evento(this, &TFormLegTot::FormShow);
  Realign();
}

void TFormLegTot::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
  ActiveControl = &Edit1;
}

void TFormLegTot::Edit1Exit(TObject*) { Edit1.Text = RiformattaNumero(Edit1.Text, FormatoImporti, true); }

void TFormLegTot::SpeedButtonCalcClick(TObject*) {
  const std::string risultato = MostraCalcolatrice(Edit1.Text, true);
  TotaleBase = LeggiNumeroOZero(risultato, FormatoImporti);
  Edit1.Text = FormattaNumero(FormatoImporti, true, TotaleBase);
}

// Cutting down: the whole part less just under half a step, so that the rounding of the tens and
// hundreds codes lands on the step below.
void TFormLegTot::ButtonTogliDecimaliClick(TObject*) {
  Edit1.Text = FormattaNumero(kCodiceTotUnita, true, std::trunc(TotaleBase));
}
void TFormLegTot::ButtonTogliUnitaClick(TObject*) {
  Edit1.Text = FormattaNumero(kCodiceTotDecine, true, std::trunc(TotaleBase) - 4.9);
}
void TFormLegTot::ButtonTogliDecineClick(TObject*) {
  Edit1.Text = FormattaNumero(kCodiceTotCentinaia, true, std::trunc(TotaleBase) - 49.9);
}
void TFormLegTot::ButtonArrDecimaliClick(TObject*) { Edit1.Text = FormattaNumero(kCodiceTotUnita, true, TotaleBase); }
void TFormLegTot::ButtonArrUnitaClick(TObject*) { Edit1.Text = FormattaNumero(kCodiceTotDecine, true, TotaleBase); }
void TFormLegTot::ButtonArrDecineClick(TObject*) { Edit1.Text = FormattaNumero(kCodiceTotCentinaia, true, TotaleBase); }

void TFormLegTot::ButtonRipristinaClick(TObject*) {
  TotaleBase = TotaleIniziale;
  Edit1.Text = FormattaNumero(FormatoImporti, true, TotaleBase);
}

void TFormLegTot::ButtonOkClick(TObject*) {
  OkPremuto = true;
  ModalResult = mrOk;
}

void TFormLegTot::ButtonAnnullaClick(TObject*) { ModalResult = mrCancel; }

bool ChiediTotaleDocumento(const std::string& titolo, const std::string& etichetta, double& totale,
                           bool& soloRigaAttuale, bool& perPrezzo, bool sceltaRiga, bool piuRighe, bool centesimo) {
  TFormLegTot f;
  f.TotaleBase = totale;
  f.TotaleIniziale = totale;
  f.Caption = titolo;
  f.Label1.Caption = etichetta;
  f.RadioGroupRighe.Visible = piuRighe;
  f.RadioGroupRighe.Enabled = sceltaRiga;
  f.RadioGroupRighe.ItemIndex = sceltaRiga && !StatoLegTot.TutteLeRighe ? kLegTotRigaAttuale : kLegTotTutteRighe;
  f.RadioGroupModifica.ItemIndex = perPrezzo ? kLegTotPrezzo : kLegTotSconto;
  f.Edit1.Text = FormattaNumero(FormatoImporti, true, totale);
  f.LabelCentesimo.Visible = centesimo;
  f.ShowModal();
  const bool gruppoAttivo = piuRighe && sceltaRiga;
  if (gruppoAttivo) StatoLegTot.TutteLeRighe = f.RadioGroupRighe.ItemIndex == kLegTotTutteRighe;
  if (!f.OkPremuto) return false;
  totale = LeggiNumeroAvvisa(f.Edit1.Text, FormatoImporti);
  soloRigaAttuale = piuRighe ? sceltaRiga && f.RadioGroupRighe.ItemIndex == kLegTotRigaAttuale : sceltaRiga;
  perPrezzo = f.RadioGroupModifica.ItemIndex == kLegTotPrezzo;
  return true;
}
