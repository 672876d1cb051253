/*
 * Prices the lines of a counter sale, adds them up and moves them to a total typed by the
 * operator. Cells of the grid are the working data: quantity, price and discount give the amount,
 * and the amounts' parts go by VAT rate into TotaliVendita, which CalcolaTotaliVendita shows. The
 * "Celle" functions take a plain grid and a line count, and the "Vendita" ones wrap them with the
 * form, its options and the messages. Assigning a total runs in order: totals, question, spread
 * over the lines, alignment with the cash register, totals again. ListinoCorrente is shared by
 * pricing and the list choice.
 */
#include "countersale/qoVenPrz.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoTabArc.h"
#include "archive/qoglArch.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "masterdata/qoListSc.h"
#include "masterdata/qoTabPrz.h"
#include "archive/qoglArtDoc.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3.h"
#include "platform/ui/Grids.h"

// Holds a price list number, or the number of a discount band when TipoSconto is the band mode, so
// its meaning must be settled before it picks a price field.
int ListinoCorrente = 1;
// Sums of the last calculation, kept unrounded. SommaTotaliCelle clears them on each run except
// ConversioniLire, which lasts until the whole record is reset.
RecTotaliVendita TotaliVendita;

void AzzeraStatoPrezziVendita() {
  ListinoCorrente = 1;
  TotaliVendita = RecTotaliVendita{};
  ImpostaSemeVendita(std::mt19937::default_seed);  // the same lines taken at random in every run
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoPrezziVendita);

namespace qoVenPrz {
namespace {

constexpr int kModoFasce = 3;
constexpr int kModoQuantita = 4;

// The band's part read as a price list: -5 to -1 name lists 5 to 1.
bool ListinoDaFascia(const std::string& parte, int& listino) {
  bool errore = false;
  const int v = LeggiIntero(TogliSpazi(parte), errore);
  // On refusal listino keeps the caller's value, which PrezzoArticolo relies on for its default.
  // "-3" gives list 3; "10" and "-6" are refused and stay ordinary discounts.
  if (errore || v < -5 || v > -1) return false;
  listino = -v;
  return true;
}

std::string Cella(const TFormVenDet& f, int c, int r) { return f.JvSg.Cells(c, r); }

}  // namespace
}  // namespace qoVenPrz

// The price is settled in steps: the list to use, then the quantity price table, then the list's
// field if the table gave nothing, and last the promotion on top of either. daTabella tells the
// caller that the table won.
std::string PrezzoArticolo(const ELEM* e, const std::string& quantita, bool promozione, bool& daTabella) {
  daTabella = false;
  int listino = ListinoCorrente;
  if (ParametriDettaglio.TipoSconto == qoVenPrz::kModoFasce) {
    // In band mode ListinoCorrente numbers a band, so it can't choose the price field. List 1 is
    // the base unless the band's part names another: a part "-2" means list 2, whose price is in
    // field 7.
    listino = 1;
    qoVenPrz::ListinoDaFascia(EstraiScontoFascia(CampoArticolo(e, 11), ListinoCorrente), listino);
  }
  std::string prezzo;
  // The table number is the item's own CodiceInt when there is one table per item, otherwise the
  // number in its field 72. Both the item and the table service must be there, or the list price
  // is used.
  if (ParametriSys.TabellaPrezziQtaOk && e && ServiziPrezziRiga.ApriTabellaPrezzi) {
    int32_t tabella = e->CodiceInt;
    if (!ParametriSys.TabellaPrezziUnicaOk) {
      const std::string t = CampoArticolo(e, 72);
      bool errore = false;
      // A blank field 72 gives 0, which means no table. An unreadable one is reported and also
      // becomes 0, so the item still gets its list price.
      tabella = TestoVuoto(t) ? 0 : LeggiIntero(t, errore);
      if (errore) {
        MostraErrore("Valore numerico errato (" + t + ")");
        tabella = 0;
      }
    }
    double p = 0;
    if (tabella > 0 && ServiziPrezziRiga.ApriTabellaPrezzi(tabella, LeggiNumeroOZero(quantita, ParametriSys.FormatoQuantita), p)) {
      daTabella = true;
      prezzo = FormattaNumero(LeggiDecimaliPrezzo(), true, p);
    }
  }
  if (!daTabella) {
    // Lists 1 to 5 are fields 6 to 10, list 7 is field 28 and list 6 has no price, so the cell is
    // left for typing. Other numbers fall back to field 6.
    switch (listino) {
      case 6: prezzo.clear(); break;
      case 7: prezzo = CampoArticolo(e, 28); break;
      default: prezzo = CampoArticolo(e, listino >= 1 && listino <= 5 ? 5 + listino : 6); break;
    }
  }
  // Cleared before the promotion test, so that a call without promotions doesn't keep the flag of
  // an item priced earlier.
  StatoPrezzi.PromozioneApplicata = false;
  if (promozione && ParametriSys.PromozioniOk)
    prezzo = LeggiPrezzoPromozione(CampoArticolo(e, 70), prezzo, CampoArticolo(e, 10));
  return prezzo;
}

// The discount a new line starts with, by TipoSconto: from the parameters alone in mode 1, the
// item's whole field 11 in mode 2, one band of it in band mode, blank otherwise.
std::string ScontoIniziale(const ELEM* e) {
  const RecParametriDettaglio& p = ParametriDettaglio;
  switch (p.TipoSconto) {
    case 1: return FormattaScontiTesto(p.Sconto2, p.Sconto3, p.Sconto1);
    case 2: return CampoArticolo(e, 11);
    case qoVenPrz::kModoFasce: {
      const std::string parte = EstraiScontoFascia(CampoArticolo(e, 11), ListinoCorrente);
      int listino = 0;
      // A part such as "-3" is a list that PrezzoArticolo has already used for the price. Returned
      // here it would be taken as a discount of minus three percent as well.
      return qoVenPrz::ListinoDaFascia(parte, listino) ? std::string() : parte;
    }
    default: return "";
  }
}

bool ScontoQuantitaVendita(const ELEM* e, double quantita, std::string& sconto) {
  return ScontoQuantitaCampo(e, 11, quantita, sconto);
}

// Pairs the thresholds of field 42 with the discounts of campoSconti by position. When either
// field has no parts the result is false and sconto is untouched, so the caller's discount stands.
bool ScontoQuantitaCampo(const ELEM* e, int campoSconti, double quantita, std::string& sconto) {
  const std::vector<std::string> soglie = PartiScontoFascia(CampoArticolo(e, 42));
  const std::vector<std::string> sconti = PartiScontoFascia(CampoArticolo(e, campoSconti));
  if (soglie.empty() || sconti.empty()) return false;
  // The first pair whose threshold reaches the quantity, else the last pair.
  size_t i = 0;
  // Surplus thresholds or discounts without a partner are ignored. With thresholds 10, 50, 100 and
  // discounts 5, 8, 12, quantity 10 takes 5, 11 takes 8, and 500 takes 12 because the last pair
  // has no upper limit.
  const size_t coppie = std::min(soglie.size(), sconti.size());
  while (i + 1 < coppie && LeggiNumeroOZero(soglie[i], ParametriSys.FormatoQuantita) < quantita) ++i;
  sconto = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, LeggiNumeroOZero(sconti[i], OpzioniComuni.FormatoPercentuali));
  return true;
}

// Rewrites the amount cell from the other cells, so whatever was typed there is lost. Quantity 2,
// price 10 and a 10% discount (factor 0.9) give 18.
void CalcolaImportoCelle(TStringGrid& g, int r, int fmtPrezzo, bool& errore) {
  const TStringGrid& c = g;
  const double q = LeggiNumero(c.Cells(cvQuantita, r), ParametriSys.FormatoQuantita, errore);
  const double p = LeggiNumero(c.Cells(cvPrezzo, r), fmtPrezzo, errore);
  const double fattore = CalcolaFattoreScontoTesto(c.Cells(cvDescrizione, r), c.Cells(cvSconto, r));
  g.Cells(cvImporto, r) = FormattaNumero(LeggiDecimaliImporti(), true, q * p * fattore);
}

void CalcolaImportoRigaGriglia(TFormVenDet& f, int r, bool& errore) {
  CalcolaImportoCelle(f.JvSg, r, LeggiDecimaliPrezzo(), errore);
}

// Works back from a typed amount to the cell chosen by modo: 1 the discount, 2 the price. With
// other values neither changes, and the closing recalculation puts the old amount back.
void RicalcolaCelleDaImporto(TStringGrid& g, int r, int modo, int fmtPrezzo, bool& errore) {
  const TStringGrid& c = g;
  const double q = LeggiNumero(c.Cells(cvQuantita, r), ParametriSys.FormatoQuantita, errore);
  const double p = LeggiNumero(c.Cells(cvPrezzo, r), fmtPrezzo, errore);
  const double importo = LeggiNumero(c.Cells(cvImporto, r), LeggiDecimaliImporti(), errore);
  const double fattore = CalcolaFattoreScontoTesto(c.Cells(cvDescrizione, r), c.Cells(cvSconto, r));
  switch (modo) {
    case 1:
      // The new percentage replaces the cell's whole discount, since it is measured on the
      // undiscounted q * p: quantity 2, price 50 and amount 90 give 10.
      g.Cells(cvSconto, r) = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, (1 - Dividi(importo, q * p)) * 100);
      break;
    // The present discount is kept, so it is divided out: amount 90 on quantity 2 with factor 0.9
    // gives 90 / 1.8 = 50.
    case 2: g.Cells(cvPrezzo, r) = FormattaNumero(fmtPrezzo, true, Dividi(importo, q * fattore)); break;
    default: break;
  }
  // The amount is taken again from the rounded cell and may miss the one asked for: 10 on quantity
  // 3 with two-decimal prices becomes 3.33, hence 9.99. CorreggiRiga repeats its rounds for this
  // reason.
  CalcolaImportoCelle(g, r, fmtPrezzo, errore);
}

void RicalcolaDaImporto(TFormVenDet& f, int r) {
  bool errore = false;
  RicalcolaCelleDaImporto(f.JvSg, r, f.ModoCambioImporto, LeggiDecimaliPrezzo(), errore);
  SegnalaDatiErrati(errore, "");
}

// To be asked before an item fills a row: false means the message has been shown and the row must
// not be written. Without an item or an open items archive there is nothing to check, and the
// answer is true.
bool IvaArticoloAmmessa(const ELEM* e) {
  if (!e || !ArchArticoli) return true;
  const std::string rifiuto = RifiutoIvaElemento(CampoArticolo(e, 5), NomeElementoIva(ArchArticoli, e->STR_ELEM.s));
  if (rifiuto.empty()) return true;
  MostraErrore(rifiuto + ": la riga non è stata inserita. Correggere il codice IVA dell'articolo o aggiungerlo prima "
                         "alla tabella IVA.");
  return false;
}

// Run after the VAT cell was changed, with its earlier content in prima. A code that isn't
// admitted is reported and replaced, so it doesn't reach the totals.
void ControllaCellaIvaRiga(TStringGrid& g, int c, int r, const std::string& prima, const ELEM* e) {
  const std::string iva = static_cast<const TStringGrid&>(g).Cells(c, r);
  if (CodiceIvaTestoAmmesso(iva)) return;
  MostraErrore(MessaggioIvaFuoriTabella(iva));
  // The item's own VAT is the second candidate beside the earlier content, formatted as the cell
  // would hold it; it stays blank when the row has no item.
  const std::string articolo = e ? RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true) : std::string();
  g.Cells(c, r) = IvaDaRipristinare(prima, articolo);
}

void SommaTotaliCelle(TStringGrid& g, int n, int fmtPrezzo, bool ivaCompresa, bool reso, RecTotaliVendita& t,
                      bool& errore) {
  const TStringGrid& c = g;
  // ConversioniLire is left out on purpose of this clearing: it counts price conversions across
  // recalculations and isn't a sum of the lines.
  t.TotImponibile = t.TotImposta = t.TotEsente = t.TotSconto = 0;
  for (int k = 0; k < NUM_SLOT_IVA; ++k) t.CodiceIva[k] = t.ImponibileIva[k] = t.IvaSlot[k] = 0;
  t.IvaScorporata = false;
  // With prices including VAT, each slot's amounts with VAT, split once per rate below: the sale
  // then charges, to the cent, what its prices add up to.
  double conIvaSlot[NUM_SLOT_IVA] = {};
  for (int r = 1; r <= n; ++r) {
    CalcolaImportoCelle(g, r, fmtPrezzo, errore);
    const double q = LeggiNumero(c.Cells(cvQuantita, r), ParametriSys.FormatoQuantita, errore);
    const double p = LeggiNumero(c.Cells(cvPrezzo, r), fmtPrezzo, errore);
    const double iva = LeggiNumero(c.Cells(cvIva, r), OpzioniComuni.FormatoPercentuali, errore);
    const double conIva = p * q;
    // The taxable value before discount: 122 at 22% with VAT included becomes 100, while without
    // VAT included the product is already taxable.
    const double lordo = ivaCompresa ? Dividi(conIva, CalcolaFattoreIva(iva)) : conIva;
    const double fattore = CalcolaFattoreScontoTesto(c.Cells(cvDescrizione, r), c.Cells(cvSconto, r));
    // Added before the zero test and before the sign of a return: a line discounted by 100% still
    // shows its discount, and a return's discount stays positive.
    t.TotSconto += lordo * (1 - fattore);
    double netto = lordo * fattore;
    if (!NumeroNonZero(netto)) continue;
    if (reso) netto = -netto;
    if (NumeroNonZero(iva)) {
      int slot = -1;
      // The slots are keyed by the rate itself and 0 marks a free one, so the first match or free
      // slot is taken. Rate 0 can't occupy a slot; those lines go to the exempt total below.
      for (int k = 0; k < NUM_SLOT_IVA && slot < 0; ++k)
        if (t.CodiceIva[k] == iva || t.CodiceIva[k] == 0) slot = k;
      if (slot >= 0) t.CodiceIva[slot] = iva;
      if (slot >= 0 && ivaCompresa) {
        // Kept with VAT and the return's sign, and not yet added to the totals: the loop after the
        // lines does that. Adding netto here too would count the line twice.
        conIvaSlot[slot] += (reso ? -conIva : conIva) * fattore;
      } else {
        // A fifth code has no slot of the form's summary, but is charged all the same.
        if (slot >= 0) t.ImponibileIva[slot] += netto;
        t.TotImponibile += netto;
        t.TotImposta += netto * CalcolaAliquotaEffettiva(iva) / 100;
      }
    } else {
      // A line whose VAT reads as zero has no tax and stays out of the slots.
      t.TotEsente += netto;
    }
  }
  if (!ivaCompresa) return;
  t.IvaScorporata = true;
  for (int k = 0; k < NUM_SLOT_IVA; ++k) {
    // Slots that took no line pass through with amount and rate 0. The split parts are added to
    // what lines without a slot have already put in the totals.
    const RecScorporoIva s = ScorporaImportoIva(conIvaSlot[k], t.CodiceIva[k]);
    t.ImponibileIva[k] = s.Imponibile;
    t.IvaSlot[k] = s.Iva;
    t.TotImponibile += s.Imponibile;
    t.TotImposta += s.Iva;
  }
}

// To be called after each change to the lines: it refreshes the commands, the amount cells,
// TotaliVendita and the labels together. Reading errors are reported once, after all lines have
// been summed.
void CalcolaTotaliVendita(TFormVenDet& f) {
  AbilitaComandiVendita(f);  // the lines are counted here: the commands that need them follow
  bool errore = false;
  SommaTotaliCelle(f.JvSg, ContaRigheVendita(f), LeggiDecimaliPrezzo(), ParametriSys.PrezziIvaCompresaOk,
                   f.Panel_Reso.Visible && f.CheckBox_Reso.Checked, TotaliVendita, errore);
  SegnalaDatiErrati(errore, "");
  const RecTotaliVendita& t = TotaliVendita;
  // Shown rounded; the total is the sum of the rounded parts.
  const int fmt = ParametriSys.FormatoImporti;
  // Local copies take the rounding, so TotaliVendita keeps its precision while the total below
  // adds up exactly the figures on the labels.
  double imponibile = t.TotImponibile, imposta = t.TotImposta, esente = t.TotEsente, sconto = t.TotSconto;
  f.Label_ValImponibile.Caption = ArrotondaFormatta(imponibile, fmt, false);
  f.Label_ValIva.Caption = ArrotondaFormatta(imposta, fmt, false);
  f.Label_ValEsente.Caption = ArrotondaFormatta(esente, fmt, false);
  f.Label_ValSconto.Caption = ArrotondaFormatta(sconto, fmt, false);
  // The exempt part and the discount are told only when there are some.
  f.Label_Esente.Visible = f.Label_ValEsente.Visible = NumeroNonZero(t.TotEsente);
  f.Label_ScontoTot.Visible = f.Label_ValSconto.Visible = NumeroNonZero(t.TotSconto);
  const double totale = imponibile + imposta + esente;
  f.Label_ValTotale.Caption = f.Label_ValTotaleTouch.Caption = FormattaNumero(fmt, false, totale);
  f.Label_Lire.Visible = ParametriSys.ComandiConversioneOk;
  f.Label_Lire.Caption = NumeroNonZero(totale)
                             ? "(Lire " + FormattaNumero(ParametriSys.FormatoImportiEuro, false, ConvertiInLire(totale)) + ")"
                             : std::string();
}

// Changes the sign of each quantity that isn't zero and returns how many it changed. Amounts are
// left as they were, so the caller must recalculate.
int InvertiQuantitaCelle(TStringGrid& g, int n, bool& errore) {
  int invertite = 0;
  for (int r = 1; r <= n; ++r) {
    double q = LeggiNumero(static_cast<const TStringGrid&>(g).Cells(cvQuantita, r), ParametriSys.FormatoQuantita, errore);
    if (NumeroZero(q)) continue;
    q = -q;
    g.Cells(cvQuantita, r) = ArrotondaFormatta(q, ParametriSys.FormatoQuantita, true);
    ++invertite;
  }
  return invertite;
}

void MostraQuantitaInvertite(int invertite) {
  if (invertite == 0)
    MostraErrore("Non vi sono quantità da invertire");
  else
    MostraMessaggio(invertite == 1 ? std::string("Una quantità invertita")
                                   : FormattaNumero(0, false, invertite) + " quantità invertite");
}

void InvertiQuantitaVendita(TFormVenDet& f) {
  bool errore = false;
  const int invertite = InvertiQuantitaCelle(f.JvSg, ContaRigheVendita(f), errore);
  // Totals come before the messages, so the window already shows the new amounts while the
  // operator reads them.
  CalcolaTotaliVendita(f);
  SegnalaDatiErrati(errore, "");
  MostraQuantitaInvertite(invertite);
}

// Blank prices stay blank instead of becoming zero. Results are written in the price format, so
// converting there and back may not return the exact starting price.
void ConvertiPrezziCelle(TStringGrid& g, int n, int fmtPrezzo, bool inLire, bool& errore) {
  const TStringGrid& c = g;
  for (int r = 1; r <= n; ++r) {
    if (TestoVuoto(c.Cells(cvPrezzo, r))) continue;
    const double p = LeggiNumero(c.Cells(cvPrezzo, r), fmtPrezzo, errore);
    g.Cells(cvPrezzo, r) = FormattaNumero(fmtPrezzo, true, inLire ? ConvertiInLire(p) : ConvertiInEuro(p));
  }
}

void ConvertiPrezziVendita(TFormVenDet& f, bool inLire) {
  bool errore = false;
  ConvertiPrezziCelle(f.JvSg, ContaRigheVendita(f), LeggiDecimaliPrezzo(), inLire, errore);
  // Lire count down and euro count up, so a conversion and its opposite bring the counter back to
  // 0.
  TotaliVendita.ConversioniLire += inLire ? -1 : 1;
  SegnalaDatiErrati(errore, "");
  CalcolaTotaliVendita(f);
}

// ---------------------------------------------------------------------------------------------
// "Assegna il totale uguale a ..."

namespace qoVenPrz {
namespace {

// Shared by all the total assignments, so each one goes on from where the last stopped; the same
// seed followed by the same operations gives the same lines.
std::mt19937 Generatore;

// The total as shown: the sum of the rounded parts.
double TotaleMostrato(const RecTotaliVendita& t) {
  const int fmt = ParametriSys.FormatoImporti;
  return ArrotondaNumero(fmt, t.TotImponibile) + ArrotondaNumero(fmt, t.TotImposta) + ArrotondaNumero(fmt, t.TotEsente);
}

// The totals again, silently; the difference to the wanted total.
double Differenza(GrigliaTotale& d, double voluto, bool& errore) {
  // Also refreshes the amount cells and d.Totali, so both match the grid's present content. A
  // positive result means the lines must rise.
  SommaTotaliCelle(d.Griglia, d.Righe, d.FormatoPrezzo, d.IvaCompresa, d.Reso, d.Totali, errore);
  return voluto - TotaleMostrato(d.Totali);
}

// Up to `giri` rounds on row r: its amount takes the difference and the line follows.
double CorreggiRiga(GrigliaTotale& d, int r, int giri, double voluto, double differenza, bool& errore) {
  // The difference is in terms of the total, the amount may be without VAT, so several rounds
  // close in on it. At 22% a difference of 10.00 raises the total by 12.20, leaving -2.20, then
  // about 0.48, and so on until zero or the rounds run out.
  for (int i = 0; i < giri && !NumeroZero(differenza); ++i) {
    const double importo = LeggiNumero(d.Griglia.Cells(cvImporto, r), LeggiDecimaliImporti(), errore);
    d.Griglia.Cells(cvImporto, r) = FormattaNumero(LeggiDecimaliImporti(), true, importo + differenza);
    RicalcolaCelleDaImporto(d.Griglia, r, d.ModoCambioImporto, d.FormatoPrezzo, errore);
    differenza = Differenza(d, voluto, errore);
  }
  return differenza;
}

}  // namespace
}  // namespace qoVenPrz

void ImpostaSemeVendita(uint32_t seme) { qoVenPrz::Generatore.seed(seme); }

// Tells whether a new amount can be reached by changing the line's price or discount: without a
// quantity, or with a factor of 0, no price would move the amount.
bool RigaCorreggibileCelle(const TStringGrid& g, int r) {
  if (TestoVuoto(g.Cells(cvQuantita, r))) return false;
  const std::string sconto = g.Cells(cvSconto, r);
  if (TestoVuoto(sconto)) return true;
  // The factor turned back into a percentage: 0.9 is 10 and passes, 0 is 100 and doesn't.
  return (1 - CalcolaFattoreScontoTesto(g.Cells(cvDescrizione, r), sconto)) * 100 < 100;
}

bool RigaCorreggibileVendita(const TFormVenDet& f, int r) { return RigaCorreggibileCelle(f.JvSg, r); }

// Asks for the total and applies it. False means no lines, no question service or a refusal; the
// two optional results are then untouched, though the amount cells have been recalculated.
bool AssegnaTotaleCelle(GrigliaTotale& d, double* assegnato, bool* assegnatoPerPrezzo) {
  bool errore = false;
  const int n = d.Righe;
  TStringGrid& g = d.Griglia;
  SommaTotaliCelle(g, n, d.FormatoPrezzo, d.IvaCompresa, d.Reso, d.Totali, errore);
  if (n == 0 || !ServiziEntrata.ChiediTotaleDocumento) return false;
  const int attuale = g.Row;
  // The cursor may stand on the heading or beyond the last line, so its row is checked before it
  // is offered as the only line to change.
  const bool attualeCorreggibile = attuale >= 1 && attuale <= n && RigaCorreggibileCelle(g, attuale);
  double voluto = qoVenPrz::TotaleMostrato(d.Totali);
  bool soloRiga = false;
  bool perPrezzo = d.ModoCambioImporto != 1;
  if (!ServiziEntrata.ChiediTotaleDocumento("Assegna Totale", "Importo Totale", voluto, soloRiga, perPrezzo,
                                            attualeCorreggibile, n > 1, false, d.VocePrezzo))
    return false;
  if (n == 1) soloRiga = true;
  // Row 0 asks for the spread over all the lines; any other number limits the change to that row.
  // A single line is treated as row 1 wherever the cursor is.
  RaggiungiTotaleCelle(d, voluto, soloRiga ? (n == 1 ? 1 : attuale) : 0, perPrezzo);
  if (assegnato) *assegnato = voluto;
  if (assegnatoPerPrezzo) *assegnatoPerPrezzo = perPrezzo;
  return true;
}

void RaggiungiTotaleCelle(GrigliaTotale& d, double voluto, int soloRiga, bool perPrezzo) {
  bool errore = false;
  const int n = d.Righe;
  TStringGrid& g = d.Griglia;
  double differenza = qoVenPrz::Differenza(d, voluto, errore);
  // Leaves before the mode is changed. From the next lines on, the function must reach its end,
  // where the caller's ModoCambioImporto is put back.
  if (NumeroZero(differenza) || n == 0) return;
  const int modo = d.ModoCambioImporto;
  d.ModoCambioImporto = perPrezzo ? 2 : 1;
  int bersaglio = soloRiga;
  if (!soloRiga) {
    // The changeable line with the highest price; every changeable line first takes its share.
    double massimo = 0;
    for (int r = 1; r <= n; ++r) {
      if (!RigaCorreggibileCelle(g, r)) continue;
      const double p = LeggiNumero(g.Cells(cvPrezzo, r), d.FormatoPrezzo, errore);
      if (p > massimo) {
        massimo = p;
        bersaglio = r;
      }
    }
    // When no changeable line has a price above zero the first line is the target, and it is
    // tested again before it is touched.
    if (bersaglio == 0) bersaglio = 1;
    const double totale = qoVenPrz::TotaleMostrato(d.Totali);
    for (int r = 1; r <= n; ++r) {
      if (!RigaCorreggibileCelle(g, r)) continue;
      const double importo = LeggiNumero(g.Cells(cvImporto, r), LeggiDecimaliImporti(), errore);
      // Each share follows the line's part of the total. With total 100 and 90 wanted, amounts 60
      // and 40 become 54 and 36. It also holds for amounts without VAT: 100 in a total of 122,
      // with 61 wanted, becomes 100 - 61 * 100 / 122 = 50.
      g.Cells(cvImporto, r) = FormattaNumero(LeggiDecimaliImporti(), true, importo + differenza * Dividi(importo, totale));
      RicalcolaCelleDaImporto(g, r, d.ModoCambioImporto, d.FormatoPrezzo, errore);
    }
    differenza = qoVenPrz::Differenza(d, voluto, errore);
  }
  // A line that may not change (no quantity, a whole discount) is left alone.
  if (RigaCorreggibileCelle(g, bersaglio)) differenza = qoVenPrz::CorreggiRiga(d, bersaglio, 9, voluto, differenza, errore);
  if (soloRiga == 0 && !NumeroZero(differenza) && n > 1) {
    // What rounding leaves goes to lines taken at random.
    std::uniform_int_distribution<int> riga(1, n);
    // Two lines get 3 attempts, forty get 15. A draw that falls on an unchangeable line uses one
    // up, which keeps the loop bounded.
    const int tentativi = std::clamp(n, 3, 15);
    for (int i = 0; i < tentativi && !NumeroZero(differenza); ++i) {
      const int r = riga(qoVenPrz::Generatore);
      if (RigaCorreggibileCelle(g, r)) differenza = qoVenPrz::CorreggiRiga(d, r, 3, voluto, differenza, errore);
    }
  }
  d.ModoCambioImporto = modo;
  SegnalaDatiErrati(errore, "");
}

// What the register would charge for the lines, leaving the grid as it is. It starts from
// discounted unit prices with VAT, so it can differ from the window's total, which rounds the
// taxable part and the tax.
double TotaleRegistratoreCelle(const TStringGrid& g, int n, int fmtPrezzo, bool ivaCompresa, bool soloReparti) {
  bool errore = false;
  double totale = 0, reparti[4] = {0, 0, 0, 0};
  for (int r = 1; r <= n; ++r) {
    const double q = LeggiNumero(g.Cells(cvQuantita, r), ParametriSys.FormatoQuantita, errore);
    const double p = LeggiNumero(g.Cells(cvPrezzo, r), fmtPrezzo, errore);
    const double iva = LeggiNumero(g.Cells(cvIva, r), OpzioniComuni.FormatoPercentuali, errore);
    double unitario = p * CalcolaFattoreScontoTesto(g.Cells(cvDescrizione, r), g.Cells(cvSconto, r));
    if (!ivaCompresa) unitario *= CalcolaFattoreIva(iva);
    // By department the amounts are summed first and rounded once each; otherwise each line gets
    // its own register amount. RepartoIva's result less one is the array index, so it must lie
    // between 1 and 4.
    if (soloReparti)
      reparti[RepartoIva(iva) - 1] += unitario * q;
    else
      totale += ImportoRigaRegistratore(unitario, q);
  }
  if (soloReparti)
    for (double t : reparti) totale += ArrotondaNumero(12, t);
  return totale;
}

namespace qoVenPrz {
namespace {

// The candidate values of a cell around x, nearest first, in the format's last decimal.
std::vector<double> Intorno(double x, int formato, int passi) {
  const double passo = std::pow(10.0, -DecimaliCodice(formato));
  const double base = ArrotondaNumero(formato, x);
  std::vector<double> v{base};
  // Each step goes up, then down: around 5.00 with two decimals the order is 5.00, 5.01, 4.99,
  // 5.02, 4.98.
  for (int k = 1; k <= passi; ++k) {
    v.push_back(base + k * passo);
    v.push_back(base - k * passo);
  }
  return v;
}

// The register takes each unit price with VAT in cents: after the spread its sum may miss the
// total by a cent or two. A line of quantity 1 takes the rest, by its price or its discount,
// where a value of the cell gives both the window's and the register's total the one typed.
bool AllineaRegistratore(GrigliaTotale& d, double voluto, bool perPrezzo, bool soloReparti) {
  TStringGrid& g = d.Griglia;
  bool errore = false;
  // Reads the grid afresh on each call, so it reflects the candidate just written.
  auto registro = [&] { return TotaleRegistratoreCelle(g, d.Righe, d.FormatoPrezzo, d.IvaCompresa, soloReparti); };
  double differenza = voluto - registro();
  // Success needs both totals, the register's and the window's. If they already agree no line is
  // touched.
  if (NumeroZero(ArrotondaNumero(12, differenza)) && NumeroZero(Differenza(d, voluto, errore))) return true;
  std::vector<int> righe;
  for (int r = 1; r <= d.Righe; ++r)
    if (RigaCorreggibileCelle(g, r) &&
        std::fabs(LeggiNumero(g.Cells(cvQuantita, r), ParametriSys.FormatoQuantita, errore) - 1) < 1e-9)
      righe.push_back(r);
  // The dearest line first: a cent moves its price the least.
  std::stable_sort(righe.begin(), righe.end(), [&](int a, int b) {
    return LeggiNumeroOZero(g.Cells(cvImporto, a), LeggiDecimaliImporti()) >
           LeggiNumeroOZero(g.Cells(cvImporto, b), LeggiDecimaliImporti());
  });
  const int fmtSconto = OpzioniComuni.FormatoPercentuali;
  for (int r : righe) {
    const std::string prezzo = g.Cells(cvPrezzo, r), sconto = g.Cells(cvSconto, r);
    const double p = LeggiNumero(prezzo, d.FormatoPrezzo, errore);
    const double iva = LeggiNumero(g.Cells(cvIva, r), fmtSconto, errore);
    const double fIva = d.IvaCompresa ? 1 : CalcolaFattoreIva(iva);
    const double fSconto = CalcolaFattoreScontoTesto(g.Cells(cvDescrizione, r), sconto);
    // The line's rounded unit price with VAT, plus the whole difference; this works because the
    // quantity is 1. Price 10.00 at 22% is 12.20; one cent short asks for 12.21, and 12.21 / 1.22
    // gives 10.01 as the first candidate.
    const double lordo = ArrotondaNumero(12, p * fSconto * fIva) + differenza;
    if (lordo <= 0) continue;
    std::vector<std::string> valori;
    if (perPrezzo) {
      for (double x : Intorno(Dividi(lordo, fSconto * fIva), d.FormatoPrezzo, 20))
        if (x > 0) valori.push_back(FormattaNumero(d.FormatoPrezzo, true, x));
    } else {
      // The discount is found against the undiscounted price with VAT: 12.19 out of 12.20 gives
      // about 0.08%. Values below 0 or from 100 up are dropped, so this way can't lift a line
      // above its full price.
      for (double x : Intorno((1 - Dividi(lordo, p * fIva)) * 100, fmtSconto, 20))
        if (x >= 0 && x < 100) valori.push_back(FormattaNumero(fmtSconto, true, x));
    }
    for (const std::string& v : valori) {
      g.Cells(perPrezzo ? cvPrezzo : cvSconto, r) = v;
      CalcolaImportoCelle(g, r, d.FormatoPrezzo, errore);
      // The first value that satisfies both totals is kept in the grid. The window's total is
      // worked out only when the register's already matches.
      if (NumeroZero(ArrotondaNumero(12, voluto - registro())) && NumeroZero(Differenza(d, voluto, errore)))
        return true;
    }
    // Both cells go back before the next line is tried, so at most one line ends up changed, and
    // none on failure.
    g.Cells(cvPrezzo, r) = prezzo;
    g.Cells(cvSconto, r) = sconto;
    CalcolaImportoCelle(g, r, d.FormatoPrezzo, errore);
  }
  // The last attempt left its totals in d.Totali; they are taken again from the restored lines.
  Differenza(d, voluto, errore);
  return false;
}

}  // namespace
}  // namespace qoVenPrz

void AssegnaTotaleVendita(TFormVenDet& f) {
  CalcolaTotaliVendita(f);
  GrigliaTotale d{.Griglia = f.JvSg,
                  .Righe = ContaRigheVendita(f),
                  .FormatoPrezzo = LeggiDecimaliPrezzo(),
                  .IvaCompresa = ParametriSys.PrezziIvaCompresaOk,
                  .Reso = f.Panel_Reso.Visible && f.CheckBox_Reso.Checked,
                  .ModoCambioImporto = f.ModoCambioImporto,
                  .Totali = TotaliVendita};
  double voluto = 0;
  bool perPrezzo = true;
  // A return is not printed on the register: its total is the window's.
  if (AssegnaTotaleCelle(d, &voluto, &perPrezzo) && !d.Reso) {
    // Prices of two decimals move a line's price with VAT by a cent or more, and its taxable with
    // it: when no price gives both totals, a discount (finer) on a line of quantity 1 does.
    const bool reparti = UltRegCas.RegCasSoloTotRepartoOk;
    // The total typed first: a discount (finer than a price) on a line of quantity 1 often reaches
    // it where the prices' spread stopped a cent away. Where nothing reaches it the window shows
    // the nearest, and the register is to charge what the window shows.
    auto allinea = [&](double totale) {
      // Tries the way the operator chose and, if that was the price, the discount next. When the
      // discount was chosen, prices are left alone.
      return qoVenPrz::AllineaRegistratore(d, totale, perPrezzo, reparti) ||
             (perPrezzo && qoVenPrz::AllineaRegistratore(d, totale, false, reparti));
    };
    bool errore = false;
    const double digitato = voluto;
    // What the spread couldn't place, measured on the window's total alone; the register is
    // considered afterwards.
    const double scarto = qoVenPrz::Differenza(d, voluto, errore);
    bool allineato = false;
    if (!NumeroZero(ArrotondaNumero(12, scarto))) {
      // A line it cannot move is left as it was.
      allineato = allinea(voluto);
      // Subtracting the remaining difference turns voluto into the total the lines really show:
      // 100.00 typed with 0.01 missing becomes 99.99, and the register is then aligned to that.
      if (!allineato) voluto -= qoVenPrz::Differenza(d, voluto, errore);
    }
    // Reached with the typed total if the spread met it, or with the nearest one otherwise.
    if (!allineato) allineato = allinea(voluto);
    if (!NumeroZero(ArrotondaNumero(12, voluto - digitato))) {
      // The sale keeps the nearest total the lines can give: the operator is told, not left to
      // find it on the receipt.
      MostraMessaggio("Attenzione! Il totale " + FormattaNumero(ParametriSys.FormatoImporti, false, digitato) +
                      " non si può ottenere con queste righe: il totale della vendita è " +
                      FormattaNumero(ParametriSys.FormatoImporti, false, voluto) + ".");
    }
    if (!allineato) {
      double registro = TotaleRegistratoreCelle(d.Griglia, d.Righe, d.FormatoPrezzo, d.IvaCompresa,
                                                UltRegCas.RegCasSoloTotRepartoOk);
      MostraMessaggio("Attenzione! Con questi prezzi il registratore di cassa addebita " +
                      ArrotondaFormatta(registro, ParametriSys.FormatoImporti, false) + " e non " +
                      FormattaNumero(ParametriSys.FormatoImporti, false, voluto) +
                      ": nessuna riga di quantità 1 può prendere la differenza.");
    }
  }
  // Brings the labels and TotaliVendita into line with the grid, also after a refusal or a return.
  CalcolaTotaliVendita(f);
}

// ---------------------------------------------------------------------------------------------
// The price list

void MostraListinoVendita(TFormVenDet& f) {
  const bool bande = ParametriDettaglio.TipoSconto == qoVenPrz::kModoFasce;
  f.Button_Listino.Caption = bande ? "Fascia sconto appl." : "Listino applicato";
  f.Label_Listino.Caption = LeggiNomeListino(ListinoCorrente, bande);
}

void SceltaListinoVendita(TFormVenDet& f) {
  const bool bande = ParametriDettaglio.TipoSconto == qoVenPrz::kModoFasce;
  const int n = ContaRigheVendita(f);
  // Repricing is offered only when there are lines and the number chosen is a list: a band changes
  // discounts, which RiprezzaRigheVendita doesn't rewrite.
  const bool proponi = n > 0 && !bande;
  uint8_t aggiorna = proponi ? 1 : 0;
  int listino = ListinoCorrente;
  // A refusal leaves the list, its caption and the prices as they were.
  if (!ScegliListino(aggiorna, listino, bande ? 1 : 0)) return;
  ListinoCorrente = listino;
  MostraListinoVendita(f);
  // ListinoCorrente must already hold the new list, since PrezzoArticolo reads it. List 6 is left
  // out because its price is blank and would empty the price column.
  if (aggiorna && proponi && listino != 6) RiprezzaRigheVendita(f);
  CalcolaTotaliVendita(f);
}

void RiprezzaRigheVendita(TFormVenDet& f) {
  const int n = ContaRigheVendita(f);
  // The prices typed are replaced here on purpose: the table reaches them only through this.
  f.PrezziDigitati.clear();
  for (int r = 1; r <= n; ++r) {
    const std::string codice = TogliSpazi(qoVenPrz::Cella(f, cvCodice, r));
    const ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    // Lines without a code, or with one not in the archive, keep their price.
    if (!e) continue;
    bool tabella = false;
    // The quantity is passed because the price table depends on it. Promotions are off, and the
    // discount cell isn't touched.
    f.JvSg.Cells(cvPrezzo, r) =
        RiformattaNumero(PrezzoArticolo(e, qoVenPrz::Cella(f, cvQuantita, r), false, tabella), LeggiDecimaliPrezzo(), true);
  }
  CalcolaTotaliVendita(f);
}

void TabellaPrezziVendita(TFormVenDet& f) {
  // One table per item: the current line's item names it; otherwise the table used last.
  if (ParametriSys.TabellaPrezziUnicaOk && f.JvSg.Row >= 1) {
    // An empty code, an unknown item or one without a positive CodiceInt leaves the last table in
    // place. Row 0 is the heading and is excluded.
    const std::string codice = TogliSpazi(qoVenPrz::Cella(f, cvCodice, f.JvSg.Row));
    if (const ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1); e && e->CodiceInt > 0)
      TabPrz.UltimaTabellaPrezzi = e->CodiceInt;
  }
  ApriTabellaPrezzi(TabPrz.UltimaTabellaPrezzi, "", 0, 0, 0);
}
