// The detail window's amounts: the line amount from quantity, price and discounts, the quick
// totals by VAT over the grid cells, the figures of the "Totali" page, and the commands that work
// on amounts (a total imposed on the lines, lire/euro prices, inverted quantities, packages).
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3Scad.h"

// Sums of the quick mode. CalcolaTotaliGriglia refills them from the grid cells and AggiornaTotali
// shows them when the full-totals box is not ticked; with the box ticked the figures come from
// TestataDoc and these sums stay as they were last computed, apart from the instalment total
// handed over through ImpostaTotaleRate.
RecTotaliGriglia TotaliGriglia;

namespace qofattm3Tot {
namespace {

constexpr int kCodiceColli = 17;

// The rows the corrections of a total may pick at random.
std::mt19937& GeneratoreRighe() {
  // Created on first use with a fixed seed, so each run of the program draws the same sequence of
  // rows until ImpostaSemeCorrezioni seeds it again.
  static std::mt19937 g(5489u);
  return g;
}

// Precondition of nearly everything below: the detail window exists, because its pointer is
// dereferenced without a test.
TFormMfat3& F() { return *FinestraDettaglio(); }
TStringGrid& G() { return FinestraDettaglio()->JvSg; }
// Goes through the const overload and gives back a const reference, so a caller that wants to
// change a cell has to write through G().
const std::string& Cella(int c, int r) { return static_cast<const TStringGrid&>(G()).Cells(c, r); }

int FormatoTotali() { return ParametriSys.FormatoImporti; }

// The numbers behind one row. Fattore multiplies quantity by price after the discount: 1 means no
// discount, 0.9 a plain discount of 10.
struct ValoriRiga {
  double Quantita = 0, Prezzo = 0, Iva = 0, Fattore = 1;
  bool Omaggio = false;
};

// What a row's cells were last read as: the totals are refreshed after every key, and reading the
// texts of every line each time would make typing a long document slow. A row is read again only
// when one of its texts, or a setting that reads them, changed.
struct LetturaRiga {
  std::string Quantita, Prezzo, Iva, Sconto, Descrizione;
  // The -1 marks an entry not read yet. On a blank row the empty texts above would already match
  // the cells, so these codes are what forces the first reading.
  int CodiceQuantita = -1, CodicePrezzo = -1, CodicePercentuali = -1, CodiceImporti = -1;
  bool OmaggiOk = false;
  ValoriRiga Valori;
  // Kept with the values so that a row served from memory still reports the bad text found when it
  // was read.
  bool Errore = false;
  std::string Importo;  // the amount cell it gives
};
std::vector<LetturaRiga>& Letture() {
  static std::vector<LetturaRiga> v;
  return v;
}

// Returns a reference into the vector. A later call for a higher row may resize it and a call to
// DimenticaLettureRighe empties it, so use the result before either happens.
const LetturaRiga& LeggiRiga(int r) {
  auto& letture = Letture();
  // The grid row is the index itself, which leaves entry 0, the headings, unused. The row must not
  // be negative.
  if (static_cast<size_t>(r) >= letture.size()) letture.resize(static_cast<size_t>(r) + 1);
  LetturaRiga& l = letture[static_cast<size_t>(r)];
  const int cq = ParametriSys.FormatoQuantita, cp = LeggiDecimaliPrezzo(), ci = OpzioniComuni.FormatoPercentuali,
            ca = LeggiDecimaliImporti();
  // The amount cell is not compared: an amount overwritten by hand leaves the entry valid, and
  // callers put l.Importo back by comparing it with the cell.
  if (l.CodiceQuantita == cq && l.CodicePrezzo == cp && l.CodicePercentuali == ci && l.CodiceImporti == ca &&
      l.OmaggiOk == ParametriSys.IvaOmaggiOk && l.Quantita == Cella(colQuantita, r) && l.Prezzo == Cella(colPrezzo, r) &&
      l.Iva == Cella(colIva, r) && l.Sconto == Cella(colSconto, r) && l.Descrizione == Cella(colDescrizione, r))
    return l;
  l.Quantita = Cella(colQuantita, r), l.Prezzo = Cella(colPrezzo, r), l.Iva = Cella(colIva, r);
  l.Sconto = Cella(colSconto, r), l.Descrizione = Cella(colDescrizione, r);
  l.CodiceQuantita = cq, l.CodicePrezzo = cp, l.CodicePercentuali = ci, l.CodiceImporti = ca;
  l.OmaggiOk = ParametriSys.IvaOmaggiOk;
  // The entry is reused, so an error left by the previous text must go before the new text is
  // read.
  l.Errore = false;
  ValoriRiga& v = l.Valori;
  v.Quantita = LeggiNumero(l.Quantita, cq, l.Errore);
  v.Prezzo = LeggiNumero(l.Prezzo, cp, l.Errore);
  v.Iva = LeggiNumero(l.Iva, ci, l.Errore);
  v.Fattore = CalcolaFattoreScontoTesto(l.Descrizione, l.Sconto);
  v.Omaggio = RigaOmaggio(l.Descrizione);
  // A gift gets a blank amount rather than a zero, although its values stay available for the VAT
  // sums. For other rows, quantity 3, price 10 and factor 0.9 give 27.
  l.Importo = v.Omaggio ? std::string() : FormattaNumero(ca, true, v.Quantita * v.Prezzo * v.Fattore);
  return l;
}

ValoriRiga LeggiValoriRiga(int r, bool& errore) {
  const LetturaRiga& l = LeggiRiga(r);
  if (l.Errore) errore = true;
  return l.Valori;
}

// Rounds before testing, so a remainder smaller than the format can show ends the corrections:
// with two decimals 0.004 counts as nothing.
bool DifferenzaNulla(double d) { return NumeroZero(ArrotondaNumero(FormatoTotali(), d)); }

// The grid into the lines and the document's own totals; the difference left to the target.
double DifferenzaTotale(double obiettivo) {
  // The order matters: the totals are computed from the lines, so cells just changed must reach
  // the lines first. With a target of 0 the result is the current total with its sign reversed.
  CopiaGrigliaInRighe(false);
  CalcolaTotaliDocumento();
  return obiettivo - TestataDoc.TotaleDocumento;
}

// Up to `giri` rounds: the whole difference onto the anchor row's amount, then its discount or
// price follows and the totals are computed again.
double CorreggiRiga(int ancora, int giri, double obiettivo, double differenza) {
  // Several rounds are needed because the difference is measured on the document total but added
  // to the row's amount. With net prices and VAT at 22%, a difference of 12.20 raises the total by
  // 14.88; the next round takes back 2.68, and so on. The limit is needed because rounding can
  // block it: 3 x 33.33 is 99.99, one cent more gives 100.00, and the price returns to 33.33.
  for (int i = 0; i < giri && !DifferenzaNulla(differenza); ++i) {
    G().Cells(colImporto, ancora) = SommaValoreTesto(Cella(colImporto, ancora), FormatoTotali(), differenza);
    RicalcolaDaImporto(ancora);
    differenza = DifferenzaTotale(obiettivo);
  }
  return differenza;
}

}  // namespace
}  // namespace qofattm3Tot

// The same seed on the same lines gives the same row picks, hence a repeatable correction.
void ImpostaSemeCorrezioni(uint32_t seme) { qofattm3Tot::GeneratoreRighe().seed(seme); }

// After this the next LeggiRiga reads its row from the cells again. It is for changes that
// LeggiRiga does not compare.
void DimenticaLettureRighe() { qofattm3Tot::Letture().clear(); }

void AggiornaImportoRiga(int riga) {
  if (!StatoTestata.DocumentoModificabile) return;
  TStringGrid& g = qofattm3Tot::G();
  const qofattm3Tot::LetturaRiga& l = qofattm3Tot::LeggiRiga(riga);
  // Written only when different, so refreshing an unchanged row does not touch the cell.
  if (qofattm3Tot::Cella(colImporto, riga) != l.Importo) g.Cells(colImporto, riga) = l.Importo;
  // A gift stops here: its cost cell is left as it is and its reading errors are not reported from
  // this method.
  if (l.Valori.Omaggio) return;
  // On purchases the cost is the unit price after discount: price 10 with factor 0.9 gives 9.
  if (DocumentoAcquisto())
    g.Cells(colCosto, riga) = FormattaNumero(ParametriSys.FormatoCosti, true, l.Valori.Prezzo * l.Valori.Fattore);
  if (l.Errore) {
    SegnalaDatiErrati(true, "");
    qofattm3Tot::F().AggiornamentoRichiesto = true;
  }
}

// Works backwards from a typed amount to the discount or the price, as the window's option says.
// The derived figure is rounded when written, so the amount is then computed forwards again and
// the cells of the row agree.
void RicalcolaDaImporto(int riga) {
  TStringGrid& g = qofattm3Tot::G();
  if (RigaOmaggio(qofattm3Tot::Cella(colDescrizione, riga))) {
    g.Cells(colImporto, riga) = "";
    return;
  }
  bool errore = false;
  // A copy of the values, taken before a cell is written, so the formulas below use the row as it
  // stood.
  const qofattm3Tot::ValoriRiga v = qofattm3Tot::LeggiValoriRiga(riga, errore);
  const double importo = LeggiNumero(qofattm3Tot::Cella(colImporto, riga), LeggiDecimaliImporti(), errore);
  switch (qofattm3Tot::F().OpzioneRicalcolo()) {
    case ricalcolaSconto:
      // Quantity 2, price 50 and amount 90 give (1 - 90/100) * 100, a discount of 10. It replaces
      // the previous discount text, and an amount above the gross gives a negative one.
      g.Cells(colSconto, riga) =
          FormattaNumero(OpzioniComuni.FormatoPercentuali, true, (1 - Dividi(importo, v.Quantita * v.Prezzo)) * 100);
      break;
    case ricalcolaPrezzo:
      // The discount stays and the price absorbs the change: amount 90, quantity 2 and factor 0.9
      // give 50.
      g.Cells(colPrezzo, riga) = FormattaNumero(LeggiDecimaliPrezzo(), true, Dividi(importo, v.Quantita * v.Fattore));
      break;
    default:
      break;
  }
  SegnalaDatiErrati(errore, "");
  // With neither option chosen nothing was derived, and this call puts back the amount that
  // quantity, price and discount give.
  AggiornaImportoRiga(riga);
}

namespace qofattm3Tot {
namespace {
// One amount into its VAT code's sums; the taxable and VAT shown are then each code's, rounded once
// as the document's totals round its slots, less the gifts' taxable.
void SommaCodice(double codiceIva, double netto, bool conIva) {
  // The two totals are rebuilt from the codes at each call, because rounding belongs to a code's
  // sum and not to a line. Two lines of 10.02 at 22% would give 2.20 + 2.20 = 4.40 line by line,
  // while their sum 20.04 gives 4.41.
  RecTotaliGriglia& t = TotaliGriglia;
  auto it = std::find_if(t.PerCodice.begin(), t.PerCodice.end(), [&](const RecTotaleCodice& c) { return c.Codice == codiceIva; });
  if (it == t.PerCodice.end()) it = t.PerCodice.insert(t.PerCodice.end(), RecTotaleCodice{codiceIva});
  (conIva ? it->ConIva : it->Netto) += netto;
  // Gifts enter the sums of their code like other lines; starting from minus their taxable cancels
  // it and leaves their VAT due. A gift must therefore be in t.Omaggi before this method runs for
  // it.
  t.TotaleImponibile = -t.Omaggi;
  t.TotaleImposta = 0;
  for (const RecTotaleCodice& c : t.PerCodice) {
    const RecScorporoIva x = CalcolaImponibileIvaCodice(c.Netto, c.ConIva, c.Codice);
    t.TotaleImponibile += x.Imponibile;
    t.TotaleImposta += x.Iva;
  }
}
}  // namespace
}  // namespace qofattm3Tot

void SommaPerAliquota(double codiceIva, double importo) {
  // Returning here also keeps a null charge from opening an entry for its VAT code.
  if (NumeroZero(importo)) return;
  // Charges are taken as net amounts even when the line prices include VAT. Code 0 sends the
  // charge to the exempt total.
  if (NumeroNonZero(codiceIva))
    qofattm3Tot::SommaCodice(codiceIva, NettoRigaTotali(importo, 1, 1), false);
  else
    TotaliGriglia.TotaleEsente += importo;
}

void CalcolaTotaliGriglia() {
  RecTotaliGriglia& t = TotaliGriglia;
  t.TotaleImponibile = t.TotaleImposta = t.TotaleSconto = t.TotaleEsente = t.TotaleRitenuta = 0;
  t.PerCodice.clear();
  // Must be zero before the first line, since SommaCodice subtracts it each time it rebuilds the
  // taxable.
  t.Omaggi = 0;
  bool errore = false;
  const int n = ContaRigheUsate();
  const bool conIva = PrezziConIvaDoc();
  const bool modificabile = StatoTestata.DocumentoModificabile, acquisto = DocumentoAcquisto();
  TStringGrid& g = qofattm3Tot::G();
  for (int r = 1; r <= n; ++r) {
    // The row's amount cell as AggiornaImportoRiga writes it, from one reading of the row.
    const qofattm3Tot::LetturaRiga& l = qofattm3Tot::LeggiRiga(r);
    const qofattm3Tot::ValoriRiga& v = l.Valori;
    errore = errore || l.Errore;
    if (modificabile) {
      if (qofattm3Tot::Cella(colImporto, r) != l.Importo) g.Cells(colImporto, r) = l.Importo;
      if (acquisto && !v.Omaggio) g.Cells(colCosto, r) = FormattaNumero(ParametriSys.FormatoCosti, true, v.Prezzo * v.Fattore);
    }
    // Each line's amount rounded as the row shows it, into its VAT code's sums as the document's
    // totals take it (with VAT where prices include it): what the window shows is what is saved.
    const double lordo = v.Prezzo * v.Quantita;
    const double fattoreIva = conIva ? CalcolaFattoreIva(v.Iva) : 1;
    // The discount is shown without VAT: a gross of 122 with VAT included, a discount of 10 and a
    // VAT factor of 1.22 give 12.20 / 1.22 = 10.
    t.TotaleSconto += Dividi(lordo * (1 - v.Fattore), fattoreIva);
    const double netto = NettoRigaTotali(lordo, v.Fattore, 1);
    if (NumeroZero(netto)) continue;
    if (NumeroZero(v.Iva)) {
      // A gift at code 0 bills nothing.
      if (!v.Omaggio) t.TotaleEsente += netto;
      continue;
    }
    // Stands before SommaCodice, which reads the gifts' sum. With prices including VAT the tax is
    // taken out first, because what is subtracted is a taxable.
    if (v.Omaggio) t.Omaggi += conIva ? NettoRigaTotali(Dividi(netto, fattoreIva), 1, 1) : netto;
    qofattm3Tot::SommaCodice(v.Iva, netto, conIva);
  }
  RecTestataDoc& h = TestataDoc;
  if (NumeroNonZero(h.SpeseTrasporto)) {
    // Below 0.50 the charge is a fraction of the taxable so far.
    const double trasporto = std::fabs(h.SpeseTrasporto) >= 0.5 ? h.SpeseTrasporto : h.SpeseTrasporto * t.TotaleImponibile;
    // Added before the other charges, so a fractional charge is measured on the lines alone: 0.05
    // on a taxable of 1000 adds 50, while 0.5 or more is an amount in itself.
    SommaPerAliquota(h.IvaTrasporto, trasporto);
  }
  SommaPerAliquota(0, h.SpeseBolli);
  SommaPerAliquota(h.IvaSpeseVarie, h.SpeseVarie);
  if (ParametriDocumento.GestisciRitenuta) {
    // A positive value is a percentage of taxable plus exempt, a negative one a fixed amount: 20
    // on 1000 withholds 200, -50 withholds 50. It is computed before the contribution joins the
    // sums, so the contribution is not part of its base.
    const double w = h.PercRitenuta;
    if (NumeroNonZero(w))
      t.TotaleRitenuta =
          ArrotondaNumero(qofattm3Tot::FormatoTotali(), w >= 0 ? w * (t.TotaleImponibile + t.TotaleEsente) / 100 : -w);
    const double c = h.PercContributo;
    // Stored in the header even in quick mode, and for a negative rate too, which uses its
    // absolute value. Only a positive rate is added to the sums below.
    h.ImportoContributo = ArrotondaNumero(qofattm3Tot::FormatoTotali(), std::fabs(c) * t.TotaleImponibile / 100);
    if (c > 0) {
      // The default VAT code is written into the header, so it stays with the document from then
      // on.
      if (h.IvaContributo == 0) h.IvaContributo = static_cast<float>(ParametriDocumento.IvaContributi);
      SommaPerAliquota(h.IvaContributo, h.ImportoContributo);
    }
  }
  SegnalaDatiErrati(errore, "Quantità / Prezzo / IVA");
}

void AggiornaTotali() {
  TFormMfat3& f = qofattm3Tot::F();
  const int fmt = qofattm3Tot::FormatoTotali();
  auto mostra = [](TLabel& etichetta, TLabel& valore, bool visibile) {
    etichetta.Visible = visibile;
    valore.Visible = visibile;
  };
  const bool ritenuta = ParametriDocumento.GestisciRitenuta;
  double base = 0, imposta = 0, totale = 0;
  std::string testoImponibile, testoImposta, testoTotale;
  if (f.CheckBoxTotaleCompleto.Checked) {
    // A protected document shows the totals its header already holds; its lines and totals are not
    // computed again.
    if (StatoTestata.DocumentoModificabile) {
      CopiaGrigliaInRighe(false);
      CalcolaTotaliDocumento();
    }
    const RecTestataDoc& h = TestataDoc;
    imposta = h.TotaleIva;
    totale = h.TotaleDocumento;
    testoImponibile = FormattaNumero(fmt, false, h.TotaleImponibile);
    testoImposta = FormattaNumero(fmt, false, imposta);
    testoTotale = FormattaNumero(fmt, false, totale);
    f.LabelValEsente.Caption = FormattaNumero(fmt, false, h.TotaleEsente);
    mostra(f.LabelEsente, f.LabelValEsente, NumeroNonZero(h.TotaleEsente));
    f.LabelRitenuta.Caption = "Rit.Acc. " + FormattaNumero(fmt, false, h.ImportoRitenuta);
    std::string peso;
    if (NumeroNonZero(h.PesoTotale)) peso = "Peso " + FormattaNumero(ParametriSys.FormatoQuantita, false, h.PesoTotale) + "   ";
    const double quantita = SommaQuantitaRighe();
    if (NumeroNonZero(quantita)) peso += "Tot.Qtà " + FormattaNumero(ParametriSys.FormatoQuantita, false, quantita);
    f.LabelPeso.Caption = peso;
    f.LabelPeso.Visible = !peso.empty();
    f.LabelValSconto.Caption = FormattaNumero(fmt, false, h.TotaleSconti);
    mostra(f.LabelSconto, f.LabelValSconto, NumeroNonZero(h.TotaleSconti));
    // The exempt amount joins the base field only when the setting counts it as taxable; the label
    // of the taxable does not include it.
    base = h.TotaleImponibile + (ParametriSys.IvaEsenteImponibileOk ? h.TotaleEsente : 0);
  } else {
    CalcolaTotaliGriglia();
    RecTotaliGriglia& t = TotaliGriglia;
    testoImponibile = ArrotondaFormatta(t.TotaleImponibile, fmt, false);
    testoImposta = ArrotondaFormatta(t.TotaleImposta, fmt, false);
    f.LabelValEsente.Caption = ArrotondaFormatta(t.TotaleEsente, fmt, false);
    mostra(f.LabelEsente, f.LabelValEsente, NumeroNonZero(t.TotaleEsente));
    f.LabelRitenuta.Caption = "Rit.Acc. " + ArrotondaFormatta(t.TotaleRitenuta, fmt, false);
    // Unrounded sum of the parts, rounded only for display; the instalments and the total field
    // receive this same value.
    totale = t.TotaleImponibile + t.TotaleImposta + t.TotaleEsente - t.TotaleRitenuta - LeggiContributoDaSottrarre();
    testoTotale = ArrotondaFormatta(totale, fmt, false);
    imposta = t.TotaleImposta;
    f.LabelPeso.Visible = false;
    f.LabelValSconto.Caption = ArrotondaFormatta(t.TotaleSconto, fmt, false);
    mostra(f.LabelSconto, f.LabelValSconto, NumeroNonZero(t.TotaleSconto));
    base = t.TotaleImponibile + (ParametriSys.IvaEsenteImponibileOk ? t.TotaleEsente : 0);
  }
  f.LabelRitenuta.Visible = ritenuta;
  f.LabelValImponibile.Caption = testoImponibile;
  f.LabelValImposta.Caption = testoImposta;
  f.LabelValTotale.Caption = testoTotale;
  f.LabelValSomma.Caption = ComponiSomma(testoImponibile, testoImposta, testoTotale);
  // Called before the lock is looked at, so the instalments follow the total even while the three
  // fields below are held.
  ImpostaTotaleRate(totale);
  // With the lock ticked the fields keep what they contain.
  if (!f.CheckBoxBlocca.Checked) {
    f.EditImponibile.Text = FormattaNumero(fmt, true, base);
    f.EditIva.Text = FormattaNumero(fmt, true, imposta);
    f.EditTotale.Text = FormattaNumero(fmt, true, totale);
  }
  f.Changed();
}

// A row can absorb a difference when it has a quantity, is not a gift and has a discount below
// 100. At 100 the factor is 0 and no price could be derived from an amount.
bool RigaCorreggibile(int riga) {
  if (TestoVuoto(qofattm3Tot::Cella(colQuantita, riga))) return false;
  if (RigaOmaggio(qofattm3Tot::Cella(colDescrizione, riga))) return false;
  if (TestoVuoto(qofattm3Tot::Cella(colSconto, riga))) return true;
  return (1 -
          CalcolaFattoreScontoTesto(qofattm3Tot::Cella(colDescrizione, riga), qofattm3Tot::Cella(colSconto, riga))) *
             100 <
         100;
}

void AssegnaTotaleDocumento() {
  TFormMfat3& f = qofattm3Tot::F();
  if (!StatoTestata.DocumentoModificabile || !f.CheckBoxTotaleCompleto.Checked || f.CheckBoxBlocca.Checked) return;
  const int n = ContaRigheUsate();
  // Brings the amounts in line with quantity, price and discount first, so the total offered in
  // the question is the one the rows really give.
  for (int r = 1; r <= n; ++r) AggiornaImportoRiga(r);
  if (n == 0) return;
  f.CentesimoApplicato = false;
  double differenza = qofattm3Tot::DifferenzaTotale(0);
  double obiettivo = -differenza;  // the current total
  const int attuale = f.JvSg.Row;
  // The question offers the current row as sole target only if that row exists among the used ones
  // and can absorb a difference.
  const bool attualeCorreggibile = attuale >= 1 && attuale <= n && RigaCorreggibile(attuale);
  bool soloRiga = false;
  bool perPrezzo = f.OpzioneRicalcolo() != ricalcolaSconto;
  if (!ServiziEntrata.ChiediTotaleDocumento ||
      !ServiziEntrata.ChiediTotaleDocumento("Assegna Totale Documento", "Totale Documento", obiettivo, soloRiga, perPrezzo,
                                            attualeCorreggibile, n > 1, f.CheckBoxCentesimo.Checked, "il prezzo"))
    return;
  if (n == 1 && RigaCorreggibile(1)) soloRiga = true;
  // TestataDoc still holds the total computed by DifferenzaTotale above; the question changed only
  // the target.
  differenza = obiettivo - TestataDoc.TotaleDocumento;
  if (qofattm3Tot::DifferenzaNulla(differenza)) return;

  // RicalcolaDaImporto reads the option from the window, so the choice made in the question is set
  // there for the corrections and the user's own is put back at the end.
  const int opzione = f.OpzioneRicalcolo();
  const bool completo = f.CheckBoxTotaleCompleto.Checked;
  f.ImpostaOpzioneRicalcolo(perPrezzo ? ricalcolaPrezzo : ricalcolaSconto);
  StatoTestata.DocumentoVariato = true;

  int ancora = soloRiga ? (n == 1 ? 1 : attuale) : 0;
  if (!soloRiga) {
    double prezzoMassimo = 0;
    bool errore = false;
    for (int r = 1; r <= n; ++r) {
      if (!RigaCorreggibile(r)) continue;
      const double p = LeggiNumero(qofattm3Tot::Cella(colPrezzo, r), LeggiDecimaliPrezzo(), errore);
      // The anchor, which takes what the proportional shares leave, is the correctable row with
      // the highest price. Testing ancora == 0 lets the first one in whatever its price.
      if (ancora == 0 || p > prezzoMassimo) {
        ancora = r;
        prezzoMassimo = p;
      }
    }
    if (ancora == 0) ancora = 1;
    // Every correctable row takes its share of the difference first.
    const double totale = TestataDoc.TotaleDocumento;
    for (int r = 1; r <= n; ++r) {
      if (!RigaCorreggibile(r)) continue;
      const double importo = LeggiNumero(qofattm3Tot::Cella(colImporto, r), LeggiDecimaliImporti(), errore);
      // The share is the row's amount over the old document total. Amounts 600 and 400 with total
      // 1220 and a difference of 122 get 60 and 40: the net 1100 at 22% gives 1342, the target,
      // before rounding.
      qofattm3Tot::G().Cells(colImporto, r) = SommaValoreTesto(
          qofattm3Tot::Cella(colImporto, r), qofattm3Tot::FormatoTotali(), Dividi(importo, totale) * differenza);
      RicalcolaDaImporto(r);
    }
    differenza = qofattm3Tot::DifferenzaTotale(obiettivo);
    SegnalaDatiErrati(errore, "");
  }
  differenza = qofattm3Tot::CorreggiRiga(ancora, 9, obiettivo, differenza);
  if (!soloRiga && !qofattm3Tot::DifferenzaNulla(differenza) && n > 1) {
    // What rounding leaves is spread over other rows.
    const int volte = std::clamp(n, 3, 15);
    // The number of tries follows the rows but stays between 3 and 15: two rows get 3, forty get
    // 15. The last row drawn remains the anchor for the cent step below.
    std::uniform_int_distribution<int> riga(1, n);
    for (int i = 0; i < volte && !qofattm3Tot::DifferenzaNulla(differenza); ++i) {
      ancora = riga(qofattm3Tot::GeneratoreRighe());
      differenza = qofattm3Tot::CorreggiRiga(ancora, 3, obiettivo, differenza);
    }
  }
  if (f.CheckBoxCentesimo.Checked && !qofattm3Tot::DifferenzaNulla(differenza)) {
    // Set before the totals are computed again, so that computation and the corrections run with
    // it on. If a difference is still left it is taken off.
    f.CentesimoApplicato = true;
    differenza = qofattm3Tot::CorreggiRiga(ancora, 3, obiettivo, qofattm3Tot::DifferenzaTotale(obiettivo));
    if (!qofattm3Tot::DifferenzaNulla(differenza)) {
      f.CentesimoApplicato = false;
      // Called for its effect: the header's totals are computed once more without the cent.
      qofattm3Tot::DifferenzaTotale(obiettivo);
    }
  }
  f.ImpostaOpzioneRicalcolo(opzione);
  f.CheckBoxTotaleCompleto.Checked = completo;
  AggiornaDettaglio(true);
}

void ConvertiPrezzi(bool inLire) {
  if (!StatoTestata.DocumentoModificabile) return;
  bool errore = false;
  const int n = ContaRigheUsate();
  for (int r = 1; r <= n; ++r) {
    // A blank price stays blank instead of becoming a zero.
    if (TestoVuoto(qofattm3Tot::Cella(colPrezzo, r))) continue;
    const double p = LeggiNumero(qofattm3Tot::Cella(colPrezzo, r), LeggiDecimaliPrezzo(), errore);
    qofattm3Tot::G().Cells(colPrezzo, r) =
        FormattaNumero(LeggiDecimaliPrezzo(), true, inLire ? ConvertiInLire(p) : ConvertiInEuro(p));
    // The amount is derived from the converted price, not converted itself, so it still equals
    // quantity by price by factor.
    AggiornaImportoRiga(r);
  }
  SegnalaDatiErrati(errore, "Importo");
  AggiornaDettaglio(true);
}

void InvertiQuantita() {
  if (!StatoTestata.DocumentoModificabile) return;
  bool errore = false;
  int invertite = 0;
  const int n = ContaRigheUsate();
  for (int r = 1; r <= n; ++r) {
    double q = LeggiNumero(qofattm3Tot::Cella(colQuantita, r), ParametriSys.FormatoQuantita, errore);
    // Blank and zero quantities are skipped and not counted, so the message reports the rows
    // really changed.
    if (NumeroZero(q)) continue;
    q = -q;
    qofattm3Tot::G().Cells(colQuantita, r) = ArrotondaFormatta(q, ParametriSys.FormatoQuantita, true);
    AggiornaImportoRiga(r);
    ++invertite;
  }
  SegnalaDatiErrati(errore, "Quantità");
  if (invertite == 0) {
    MostraErrore("Non vi sono quantità da invertire");
    return;
  }
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  MostraMessaggio(invertite == 1 ? std::string("Una quantità invertita") : std::to_string(invertite) + " quantità invertite");
}

std::string SommaColli() {
  bool errore = false;
  double somma = 0;
  const int n = ContaRigheUsate();
  // Reads the cells with the same format code used for the result; unreadable ones are reported
  // together after the loop.
  for (int r = 1; r <= n; ++r) somma += LeggiNumero(qofattm3Tot::Cella(colColli, r), qofattm3Tot::kCodiceColli, errore);
  SegnalaDatiErrati(errore, "Numero Colli");
  return FormattaNumero(qofattm3Tot::kCodiceColli, false, somma);
}
