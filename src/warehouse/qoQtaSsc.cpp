/*
 * Works out how much to order of items under their minimum stock. The choices live in two shapes:
 * the window's texts, packed into one preference string, and the parsed numbers in the shared
 * ParametriSottoscorta. CalcolaQtaSottoscorta fills the window from the preference, shows it, and
 * loads the shared record when the user presses OK. QuantitaSottoscorta then reads that record, so
 * it follows the last confirmed window; before one is confirmed the defaults make it return the
 * line's quantity, rounded.
 */
#include "warehouse/qoQtaSsc.h"

#include <algorithm>

#include "common/qoDomandBarra.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoDisLav.h"
#include "warehouse/qoQtaSscForm.h"

RecParametriSottoscorta ParametriSottoscorta;
void AzzeraStatoSottoscorta() { ParametriSottoscorta = RecParametriSottoscorta{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoSottoscorta);

namespace qoQtaSsc {

// Cuts the first field and its separator off the front of testo, so repeated calls walk along the
// fields. Without a separator the whole rest is the field and testo becomes empty: "7|2" gives
// "7", then "2", then "".
std::string Campo(std::string& testo) {
  const size_t p = testo.find('|');
  std::string v = testo.substr(0, p);
  testo = p == std::string::npos ? "" : testo.substr(p + 1);
  return v;
}

// A bar typed by the user would otherwise shift all the fields after it when the text is read
// back.
std::string Pulito(std::string s) {
  std::replace(s.begin(), s.end(), '|', ' ');
  return s;
}

constexpr int kFormatoFattore = 17;

using F = TFormQtaSsc;
constexpr DatiFinestra kFinestra{.Caption = "Calcolo Quantità per gli articoli Sottoscorta", .Larghezza = 420,
                                 .Altezza = 330, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
// Edit_valore and ComboBox1 lie on the same row of the window; Aggiorna shows at most one of them.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_num>(nullptr, 12, 10, 396, 16),
    Ctrl<&F::RadioGroup1>(" Quantità da ordinare ", 12, 32, 396, 110).Clic<&F::Aggiorna>(),
    Ctrl<&F::Edit_valore>(nullptr, 12, 150, 120, 21)
        .Suggerisce("Inserire il valore")
        .Al<&TWinControl::OnExit, &F::Edit_valoreExit>(),
    Ctrl<&F::ComboBox1>(nullptr, 140, 150, 268, 21).Condivide<&F::Edit_valore>(),
    Ctrl<&F::CheckBox_molt>("Moltiplicare la quantità ottenuta per il fattore ...", 12, 184, 300, 17)
        .Clic<&F::Aggiorna>(),
    Ctrl<&F::Edit_fattore>(nullptr, 316, 182, 92, 21)
        .Suggerisce("Inserire il fattore")
        .Al<&TWinControl::OnExit, &F::Edit_fattoreExit>(),
    Ctrl<&F::CheckBox_sottr>(nullptr, 12, 214, 396, 17),
    Ctrl<&F::BitBtn1>("OK", 120, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn2>("Annulla", 216, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace qoQtaSsc

// The reads must keep the order in which ScriviTestoSottoscorta writes, as each one consumes a
// field. "5|3||2|S|N|" gives Campo 5, Tipo 3, an empty Valore, Fattore "2", Moltiplica true and
// Sottrai false.
TestiSottoscorta LeggiTestoSottoscorta(const std::string& testo) {
  std::string t = testo;
  TestiSottoscorta r;
  r.Campo = LeggiInteroOZero(qoQtaSsc::Campo(t));
  // Tipo becomes the index of a radio button, so a stored 7 is brought back to 3.
  r.Tipo = std::clamp(LeggiInteroOZero(qoQtaSsc::Campo(t)), 0, 3);
  r.Valore = qoQtaSsc::Campo(t);
  r.Fattore = qoQtaSsc::Campo(t);
  // Just an exact "S" counts as true; a missing field leaves the option off.
  r.Moltiplica = qoQtaSsc::Campo(t) == "S";
  r.Sottrai = qoQtaSsc::Campo(t) == "S";
  return r;
}

std::string ScriviTestoSottoscorta(const TestiSottoscorta& t) {
  using qoQtaSsc::Pulito;
  return std::to_string(t.Campo) + "|" + std::to_string(t.Tipo) + "|" + Pulito(t.Valore) + "|" + Pulito(t.Fattore) +
         "|" + (t.Moltiplica ? "S" : "N") + "|" + (t.Sottrai ? "S" : "N") + "|";
}

TFormQtaSsc::TFormQtaSsc() : TForm("TFormQtaSsc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoQtaSsc::kFinestra, qoQtaSsc::kControlli);
  // The position of a caption is the value of Tipo, both in QuantitaSottoscorta and in saved
  // preferences: reordering them changes what a stored choice means.
  for (const char* s : {"quantità di default", "pari al valore di ...", "pari al campo \"Scorta Minima\"",
                        "pari al campo ..."})
    RadioGroup1.Items.Add(s);
}

void TFormQtaSsc::Aggiorna(TObject*) {
  Edit_valore.Visible = RadioGroup1.ItemIndex == 1;
  ComboBox1.Visible = RadioGroup1.ItemIndex == 3;
  Edit_fattore.Visible = CheckBox_molt.Checked;
}

void TFormQtaSsc::Edit_valoreExit(TObject*) {
  Edit_valore.Text = RiformattaNumero(Edit_valore.Text, OpzioniComuni.FormatoPercentuali, false);
}

void TFormQtaSsc::Edit_fattoreExit(TObject*) {
  Edit_fattore.Text = RiformattaNumero(Edit_fattore.Text, qoQtaSsc::kFormatoFattore, false);
}

bool CalcolaQtaSottoscorta() {
  RecArchivio* a = ArchArticoli;
  const int n = a ? ContaValidoSel(a->PE) : 0;
  // Leaves before the window exists, so neither the parameters nor the preference change.
  if (n == 0) return false;
  TFormQtaSsc f;
  const TestiSottoscorta t = LeggiTestoSottoscorta(UltDocumenti.QtaSscVal1);
  f.Label_num.Caption = n < 2 ? "Un solo Articolo risulta sottoscorta" : std::to_string(n) + " Articoli risultano sottoscorta";
  f.RadioGroup1.ItemIndex = t.Tipo;
  // Field k sits at index k - 1, hence the ItemIndex + 1 further down; with nothing chosen, -1
  // gives 0, which QuantitaSottoscorta does not accept as a field.
  for (int k = 1; k <= a->Arita; ++k)
    f.ComboBox1.Items.Add((k < 10 ? "0" : "") + std::to_string(k) + "  " + LeggiNomeCampo(a, k));
  f.ComboBox1.ItemIndex = t.Campo >= 1 && t.Campo <= a->Arita ? t.Campo - 1 : -1;
  f.Edit_valore.Text = t.Valore;
  f.Edit_fattore.Text = t.Fattore;
  f.CheckBox_molt.Checked = t.Moltiplica;
  f.CheckBox_sottr.Checked = t.Sottrai;
  // The same test as in QuantitaSottoscorta, so that the caption names the field really
  // subtracted, 68 or 22. Change both together.
  f.CheckBox_sottr.Caption = ParametriSys.GestImpegnatoOk && TrovaCampoDef(a, 68) > 0
                                 ? "Sottrarre dal risultato la Quantità Disponibile"
                                 : "Sottrarre dal risultato la Quantità Attuale in magazzino";
  // Brings the visible controls in line with the values just loaded.
  f.Aggiorna();
  const bool ok = f.ShowModal() == mrOk;
  // After a cancel the parameters of the previous confirmation stay in force.
  if (ok) {
    RecParametriSottoscorta& p = ParametriSottoscorta;
    p.Tipo = std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex));
    p.Campo = f.ComboBox1.ItemIndex + 1;
    p.Valore = LeggiNumeroAvvisa(f.Edit_valore.Text, qoQtaSsc::kFormatoFattore);
    p.Fattore = LeggiNumeroAvvisa(f.Edit_fattore.Text, qoQtaSsc::kFormatoFattore);
    // A zero factor switches the multiplication off, or all the quantities would become 0.
    p.Moltiplica = f.CheckBox_molt.Checked && NumeroNonZero(p.Fattore);
    p.Sottrai = f.CheckBox_sottr.Checked;
  }
  // Stored whether confirmed or not.
  TestiSottoscorta s;
  s.Campo = f.ComboBox1.ItemIndex + 1;
  s.Tipo = std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex));
  s.Valore = f.Edit_valore.Text;
  s.Fattore = f.Edit_fattore.Text;
  // The tick as the user left it, even with a zero factor, unlike p.Moltiplica above.
  s.Moltiplica = f.CheckBox_molt.Checked;
  s.Sottrai = f.CheckBox_sottr.Checked;
  UltDocumenti.QtaSscVal1 = ScriviTestoSottoscorta(s);
  return ok;
}

// Picks the base quantity, multiplies, subtracts, and rounds last. With value 100, factor 1.5 and
// 30 in stock the result is 100 * 1.5 - 30 = 120. A stock above the base gives a negative result.
double QuantitaSottoscorta(const ELEM* articolo, double quantitaRiga) {
  const RecParametriSottoscorta& p = ParametriSottoscorta;
  RecArchivio* a = ArchArticoli;
  double q = quantitaRiga;
  switch (p.Tipo) {
    case 1: q = p.Valore; break;
    case 2: q = NumeroCampoArticolo(articolo, 12); break;
    case 3: {
      // Stays 0 when there is no item, no archive or no such field.
      double v = 0;
      if (articolo && a && p.Campo >= 1 && p.Campo <= a->Arita) EstraiValoreCampo(a, v, articolo->STR_ELEM.s, p.Campo);
      q = v;
      break;
    }
    default: break;
  }
  if (p.Moltiplica) q *= p.Fattore;
  if (p.Sottrai)
    q -= ParametriSys.GestImpegnatoOk && a && TrovaCampoDef(a, 68) > 0 ? NumeroCampoArticolo(articolo, 68)
                                                                       : NumeroCampoArticolo(articolo, 22);
  return ArrotondaNumero(ParametriSys.FormatoQuantita, q);
}
