// Items and prices of the detail window's lines.
#include "documents/qoPrezziRiga.h"

#include "archive/qoMagazz.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglTot.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoArcCar.h"
#include "archive/qoTabArc.h"
#include "archive/qoglProd.h"
#include "archive/qoParUlt.h"
#include "common/hhLegStr.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qoCelleRiga.h"
#include "documents/qofattm3Form.h"
#include "documents/qopAggDet.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseriOp.h"
#include "masterdata/qoListSc.h"
#include "masterdata/qoTabPrz.h"

// State shared by the pricing functions and the code that writes rows. PrezzoListino sets
// PrezzoDaTabella, InserisciArticoliScelti sets PezziConfezione for PersonaleConsentito and
// collects CodiciInseriti for RicercaArticoli, and PrezzoDigitatoRiga records the typed prices
// that QuantitaDigitataRiga then leaves alone.
RecStatoPrezziRiga StatoPrezziRiga;
// Hooks to other windows and services, any of which may be empty. An empty hook makes a command
// answer with FunzioneNonDisponibile, while PrezzoListino just skips the quantity table and an
// insertion keeps the quantity it has.
RecServiziPrezziRiga ServiziPrezziRiga;

// Replacing the whole record drops the typed prices and the collected codes together with the
// flags, so no row number of an earlier document keeps its protection.
void AzzeraStatoPrezziRiga() { StatoPrezziRiga = RecStatoPrezziRiga{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoPrezziRiga);

namespace {

// Category kind of the four category columns, by position: position k goes with item field 16 + k
// and grid column colCatMerce + k, so the order here must follow both.
constexpr int kTipiCategorie[4] = {6, 3, 4, 5};
constexpr size_t kMaxDescrizione = 60;

// Dereferences the window pointer without a test, so the detail window must exist before this or
// the grid helpers below are used.
TFormMfat3& FinPR() { return *FinestraDettaglio(); }
TStringGrid& GrigliaPR() { return FinPR().JvSg; }
const std::string& CellaPR(int c, int r) { return static_cast<const TStringGrid&>(GrigliaPR()).Cells(c, r); }

// The pricing functions work on this item and take no item argument: a caller must point PElemtr
// at the row's item before calling PrezzoRiga, ScontoRiga or QuantitaDefault.
ELEM* Corrente() { return ArchArticoli ? ArchArticoli->PElemtr : nullptr; }

// Splits at blanks; runs of blanks, leading or trailing ones included, give no empty word, so "10
// 50 " yields "10" and "50". ScontoQuantita relies on this to pair thresholds and discounts by
// position.
std::vector<std::string> DividiParole(const std::string& t) {
  std::vector<std::string> parti;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    size_t j = i;
    while (j < t.size() && t[j] != ' ') ++j;
    if (j > i) parti.push_back(t.substr(i, j - i));
    i = j;
  }
  return parti;
}

// The kind's discount mode made effective by the header's price list (1 header, 2 item, 3 bands).
int ModoScontoEffettivo() {
  // Local copies go to CalcolaModoSconto, so working out the effective mode leaves the kind's
  // parameters and the header's list as they are.
  int modo = ParametriDocumento.TipoScontoDettaglio;
  int listino = static_cast<int>(TestataDoc.Listino);
  CalcolaModoSconto(modo, listino);
  return modo;
}

// The item's discount field of the document's side.
std::string CampoSconti(const ELEM* e) { return CampoArticolo(e, DocumentoVendita() ? 11 : 61); }

// The band of the header's price list in the item's discount field, read as a whole number.
std::string FasciaArticolo(const ELEM* e) { return EstraiScontoFascia(CampoSconti(e), static_cast<int>(TestataDoc.Listino)); }
bool FasciaSelezionaListino(const std::string& fascia, int& listino) {
  bool errore = false;
  const double v = LeggiNumero(fascia, 0, errore);
  // Whole numbers from -1 to -5 stand for price lists 1 to 5: "-3" sets listino to 3. Any other
  // text, such as a real discount "10", returns false and leaves listino untouched.
  if (errore || v < -5 || v > -1 || v != static_cast<int>(v)) return false;
  listino = -static_cast<int>(v);
  return true;
}

// Personal terms come only from the document's own client's list, whatever was loaded last.
bool PersonaleConsentito() {
  // PezziConfezione is -1 outside the quantity discount modes, so the first test passes there; in
  // modes 4 and 5 an item whose field 42 reads above 1 gets no personal terms.
  return StatoPrezziRiga.PezziConfezione <= 1 && ListinoPersDi(TestataDoc.CodiceDestinatario);
}

std::string FormattaPrezzo(double v) { return FormattaNumero(LeggiDecimaliPrezzo(), false, v); }

bool OpzioneMaiuscolo() { return FinPR().CheckBoxMaiuscolo.Checked; }
std::string Maiusc(const std::string& s) { return OpzioneMaiuscolo() ? Maiuscolo(s) : s; }

double QuantitaRiga(int r) { return LeggiNumeroOZero(CellaPR(colQuantita, r), ParametriSys.FormatoQuantita); }

std::string CategoriaCella(const ELEM* e, int k) {
  // A category number of 0 means none and gives a blank cell instead of a formatted zero.
  const int n = static_cast<int>(LeggiNumeroOZero(CampoArticolo(e, 16 + k), 0));
  return n == 0 ? std::string() : FormattaCategoria(kTipiCategorie[k], n);
}

// Without access to costs the cell holds the text passed through CifraTesto. Code that stores the
// cell back into an item has to apply CifraTesto again, as CreaArticoloDaCelle does.
std::string CostoCella(const ELEM* e) {
  const std::string costo = RiformattaNumero(CampoArticolo(e, 28), ParametriSys.FormatoCosti, true);
  return ControllaAccessoCosti() ? costo : CifraTesto(costo);
}

std::string IvaCella(const ELEM* e) {
  const TFormMfat3& f = FinPR();
  if (!f.CheckBoxIva.Checked) return "";
  // A rate set for the recipient wins over the item's own, which is read from field 5; with the
  // option off the cell was already left blank above.
  if (f.IvaDestinatario > 0) return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, f.IvaDestinatario);
  return RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true);
}

}  // namespace

std::string CampoArticolo(const ELEM* articolo, int campoDef) {
  // A null item, no open archive or a field the archive does not define all read as an empty text.
  // The pricing functions count on this and pass Corrente() without testing it.
  if (!articolo || !ArchArticoli || !EsisteCampoDef(ArchArticoli, campoDef)) return "";
  std::string s;
  LeggiCampoDefElemento(ArchArticoli, articolo, campoDef, s);
  return TogliSpazi(s);
}

std::string RigaDescrizioneArticolo(const ELEM* e, int k) {
  const int campo = TrovaCampoDef(ArchArticoli, 3);
  // Further descriptions are the physical fields right after the first one: with the description
  // at position 4, k = 2 reads position 6. A position beyond Arita, the archive's field count,
  // gives an empty text.
  if (campo <= 0 || campo + k > ArchArticoli->Arita) return "";
  std::string s;
  LeggiCampoElementoTrim(ArchArticoli, e, campo + k, s);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Prices and discounts

std::string PrezzoListino(int listino, double quantita) {
  const ELEM* e = Corrente();
  // Cleared on each call, so the flag describes the latest price worked out; a caller must read it
  // before pricing another item.
  StatoPrezziRiga.PrezzoDaTabella = false;
  // With discount bands the starting price is that of list 1; PrezzoRiga may then replace it with
  // the list the item's band selects.
  if (ModoScontoEffettivo() == 3) listino = 1;
  // The quantity table is tried before the lists, and so also when the header's list is 6 or 7. It
  // needs a sales document, a current item and a connected hook.
  if (ParametriSys.TabellaPrezziQtaOk && DocumentoVendita() && e && ServiziPrezziRiga.ApriTabellaPrezzi) {
    // With a single table the item's internal code is the key, otherwise field 72 holds the table
    // number. A number of 0, or a table that is not found, falls through to the lists below.
    const int32_t tabella = ParametriSys.TabellaPrezziUnicaOk ? e->CodiceInt
                                                             : static_cast<int32_t>(LeggiNumeroOZero(CampoArticolo(e, 72), 0));
    double prezzo = 0;
    if (tabella > 0 && ServiziPrezziRiga.ApriTabellaPrezzi(tabella, quantita, prezzo)) {
      StatoPrezziRiga.PrezzoDaTabella = true;
      return FormattaPrezzo(prezzo);
    }
  }
  // List 6 carries no price, so the cell stays blank. ScegliListinoDettaglio skips repricing for
  // this list, which would otherwise wipe the prices of the rows.
  if (listino == 6) return "";
  if (listino == 7) {
    const std::string costo = CampoArticolo(e, 28);
    if (!DocumentoVendita() && StatoPrezziRiga.ConversioneCosti && EsisteCampoDef(ArchArticoli, 69)) {
      const double fattore = LeggiNumeroOZero(CampoArticolo(e, 69), 0);
      // On purchase documents the cost is multiplied by the factor of field 69: a cost of 2.50
      // with factor 12 gives 30. A zero factor counts as not set and the cost is returned as it
      // stands.
      if (NumeroNonZero(fattore))
        return FormattaNumero(ParametriSys.FormatoCosti, false,
                              LeggiNumeroOZero(costo, ParametriSys.FormatoCosti) * fattore);
    }
    return costo;
  }
  // Any other number outside 1 to 5 falls back to list 1. The five lists sit in fields 6 to 10, so
  // list 3 reads field 8.
  if (listino < 1 || listino > 5) listino = 1;
  return CampoArticolo(e, 5 + listino);
}

std::string PrezzoRiga(const std::string&, double quantita, bool personale, bool promozione) {
  const ELEM* e = Corrente();
  const int modo = ModoScontoEffettivo();
  // The price is built in layers: table or list price first, then either the personal price or the
  // list chosen by the band, and last the promotion, which receives the result of the earlier
  // steps.
  std::string prezzo = PrezzoListino(modo == 3 ? 1 : static_cast<int>(TestataDoc.Listino), quantita);
  const int gestione = ParametriDocumento.GestisciListiniPers;
  // GestisciListiniPers 2 and 4 let the personal list change prices, while 3 and 4 let it change
  // discounts in ScontoRiga. When the personal price applies, the band is not looked at.
  if (personale && PersonaleConsentito() && (gestione == 2 || gestione == 4)) {
    prezzo = LeggiPrezzoListinoPers(CampoArticolo(e, 1), prezzo);
  } else if (modo == 3) {
    int listino = 0;
    if (FasciaSelezionaListino(FasciaArticolo(e), listino)) prezzo = CampoArticolo(e, 5 + listino);
  }
  // Reset before the promotion is tried, because InserisciArticoliScelti blanks the row's discount
  // when this flag is set; a value left from the previous item would blank the wrong row.
  StatoPrezzi.PromozioneApplicata = false;
  if (promozione && ParametriSys.PromozioniOk && DocumentoVendita())
    prezzo = LeggiPrezzoPromozione(CampoArticolo(e, 70), prezzo, CampoArticolo(e, 10));
  return prezzo;
}

std::string ScontoRiga(const std::string&) {
  const ELEM* e = Corrente();
  std::string sconto;
  // Modes 1 to 3 give a discount that does not depend on the quantity. The quantity modes 4 and 5
  // are worked out by ScontoQuantita from the kind's own setting.
  switch (ModoScontoEffettivo()) {
    case 1:
      // When the header's discounts are summed separately, the row stays blank here so that they
      // are not written on the line as well.
      if (!ParametriSys.SommaScontiTestataOk)
        sconto = FormattaScontiTesto(TestataDoc.Sconto2, TestataDoc.Sconto3, TestataDoc.Sconto1);
      break;
    case 2: sconto = CampoSconti(e); break;
    case 3: {
      sconto = FasciaArticolo(e);
      int listino = 0;
      // A band of -1 to -5 has already chosen the price list in PrezzoRiga. It is not a
      // percentage, so it must not reach the discount column.
      if (FasciaSelezionaListino(sconto, listino)) sconto.clear();
      break;
    }
    default: break;
  }
  const int gestione = ParametriDocumento.GestisciListiniPers;
  // The discount found so far is handed over as the starting value, so the personal list builds on
  // the mode's result and not on a blank.
  if (PersonaleConsentito() && (gestione == 3 || gestione == 4)) sconto = LeggiScontiListinoPers(CampoArticolo(e, 1), sconto);
  return sconto;
}

std::string QuantitaDefault() {
  const std::string q = CampoArticolo(Corrente(), 62);
  // The item's own default quantity in field 62 counts when it is filled and not zero; otherwise
  // the row gets the initial quantity of the document kind.
  if (!TestoVuoto(q) && NumeroNonZero(LeggiNumeroOZero(q, ParametriSys.FormatoQuantita)))
    return RiformattaNumero(q, ParametriSys.FormatoQuantita, true);
  return FormattaNumero(ParametriSys.FormatoQuantita, true, ParametriDocumento.QuantitaIniziale);
}

// Returns false when the mode or the item has no quantity discount, and the caller then leaves the
// cell alone. True with an empty text is a real result that clears the cell.
bool ScontoQuantita(const ELEM* e, double q, std::string& sconto) {
  if (!e) return false;
  const int modo = ParametriDocumento.TipoScontoDettaglio;
  if (modo == 5) {
    const double p = LeggiNumeroOZero(CampoArticolo(e, 42), OpzioniComuni.FormatoPercentuali);
    // Field 42 is the pack size in this mode; a size of 1 or less cannot be divided into groups,
    // so the discount on the row stays as it is.
    if (p <= 1) return false;
    int gruppo;
    switch (ParametriDocumento.GruppiSconto) {
      case 0: gruppo = q > p ? 2 : 1; break;
      // With a pack of 12, up to 6 pieces is group 1, more than 6 and up to 12 is group 2, and
      // beyond 12 is group 3.
      case 1: gruppo = q <= p / 2 ? 1 : q > p ? 3 : 2; break;
      // With a pack of 12, up to 4 pieces is group 1, up to 8 group 2, up to 12 group 3, and
      // beyond 12 group 4.
      default: gruppo = q <= p / 3 ? 1 : q <= 2 * p / 3 ? 2 : q > p ? 4 : 3; break;
    }
    const double sconti[4] = {ParametriDocumento.ScontoGruppo1, ParametriDocumento.ScontoGruppo2,
                              ParametriDocumento.ScontoGruppo3, ParametriDocumento.ScontoGruppo4};
    sconto = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, sconti[gruppo - 1]);
    return true;
  }
  if (modo == 4) {
    // Thresholds and discounts are two blank-separated lists matched by position. The thresholds
    // must be in ascending order, because the loop stops at the first one not passed.
    const std::vector<std::string> soglie = DividiParole(CampoArticolo(e, 42));
    const std::vector<std::string> sconti = DividiParole(CampoSconti(e));
    std::string ultimo;
    for (size_t i = 0; i < soglie.size(); ++i) {
      // A threshold has to be exceeded, not just reached. With thresholds "10 50" and discounts "5
      // 8", a quantity of 10 gives a blank, 30 gives "5", 50 still "5" and 51 gives "8".
      if (LeggiNumeroOZero(soglie[i], ParametriSys.FormatoQuantita) >= q) break;
      // A threshold with no discount in the same position keeps the previous discount instead of
      // reading past the end of the list.
      if (i < sconti.size()) ultimo = sconti[i];
    }
    sconto = ultimo;
    return true;
  }
  return false;
}

void QuantitaDigitataRiga(int r) {
  const std::string codice = TogliSpazi(CellaPR(colCodice, r));
  ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  if (!e) return;
  // PrezzoRiga below prices the archive's current item, so the row's item has to be made current
  // first.
  ArchArticoli->PElemtr = e;
  const double q = QuantitaRiga(r);
  std::string sconto;
  if (ScontoQuantita(e, q, sconto)) GrigliaPR().Cells(colSconto, r) = sconto;
  // A typed price is respected while the row still holds the same code and the same price text. If
  // the row was given another item, or its price was rewritten since, the entry no longer matches
  // and the table may act.
  const auto digitato = StatoPrezziRiga.PrezziDigitati.find(r);
  const bool prezzoDigitato = digitato != StatoPrezziRiga.PrezziDigitati.end() &&
                              digitato->second.first == codice &&
                              digitato->second.second == TogliSpazi(CellaPR(colPrezzo, r));
  if (DocumentoVendita() && ParametriSys.TabellaPrezziQtaOk && !prezzoDigitato) {
    // As at the line's insertion: the client's personal price beats the table's.
    const std::string prezzo = PrezzoRiga("", q, true, false);
    // PrezzoListino has just set this flag. A price that did not start from the table is not
    // written, so changing a quantity leaves an ordinary list price on the row as it is.
    if (StatoPrezziRiga.PrezzoDaTabella) GrigliaPR().Cells(colPrezzo, r) = RiformattaNumero(prezzo, LeggiDecimaliPrezzo(), true);
  }
  AggiornaImportoRiga(r);
}

void PrezzoDigitatoRiga(int r) {
  // The code and the price text are stored along with the row number, because rows can be refilled
  // and the number alone would protect the price of a different item.
  StatoPrezziRiga.PrezziDigitati[r] = {TogliSpazi(CellaPR(colCodice, r)), TogliSpazi(CellaPR(colPrezzo, r))};
}

// ---------------------------------------------------------------------------------------------
// Writing items into the grid

namespace {

// The item's further description lines (physical fields after the description).
int ContaScelti() {
  int n = 0;
  for (const ELEM* e = ArchArticoli ? ArchArticoli->PE : nullptr; e; e = e->Psucc) n += e->ValidoSel;
  return n;
}

// InserisciArticoliScelti inserts whatever is marked, so old marks must go before a new item is
// marked or they would be inserted along with it.
void DeselezionaArticoli() {
  for (ELEM* e = ArchArticoli ? ArchArticoli->PE : nullptr; e; e = e->Psucc) e->ValidoSel = false;
}

ELEM* UltimoArticolo() {
  ELEM* u = nullptr;
  for (ELEM* e = ArchArticoli ? ArchArticoli->PE : nullptr; e; e = e->Psucc) u = e;
  return u;
}

// The item the item window made while apre ran (it saves a new element at the end of the list),
// then the only one selected and the current one; null when none was made.
ELEM* ArticoloCreato(const std::function<void()>& apre) {
  const ELEM* prima = UltimoArticolo();
  const int32_t quanti = ArchArticoli->NUM_EL_ARCH;
  apre();
  ELEM* nuovo = UltimoArticolo();
  // Either sign is enough to tell that an item was made: a different last element or a higher
  // count. With neither, the window was closed without saving, and the existing selection is kept.
  if (!nuovo || (nuovo == prima && ArchArticoli->NUM_EL_ARCH <= quanti)) return nullptr;
  DeselezionaArticoli();
  nuovo->ValidoSel = true;
  ArchArticoli->PElemtr = nuovo;
  return nuovo;
}

}  // namespace

void InserisciArticoliScelti(bool daSottoscorta) {
  if (!ArchArticoli || !FinestraDettaglio()) return;
  TFormMfat3& f = FinPR();
  TStringGrid& g = GrigliaPR();
  // Row 0 holds the titles, so insertion starts from row 1 at the earliest.
  int r = std::max(static_cast<int>(g.Row), 1);
  if (ContaScelti() + 50 > g.RowCount - r) g.RowCount = g.RowCount + 101;
  const int modo = ParametriDocumento.TipoScontoDettaglio;
  const int fmtQ = ParametriSys.FormatoQuantita;
  int ultimo = -1;
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    ArchArticoli->PElemtr = e;
    // Must be set before PrezzoRiga and ScontoRiga run for this item, since PersonaleConsentito
    // reads it to decide whether personal terms apply.
    StatoPrezziRiga.PezziConfezione =
        modo == 4 || modo == 5 ? LeggiNumeroOZero(CampoArticolo(e, 42), OpzioniComuni.FormatoPercentuali) : -1;
    std::string descrizione = CampoArticolo(e, 3);
    if (ParametriDocumento.GestisciLotto && ModuloProduzioneAttivo()) {
      // Refusing the lot name ends the whole insertion, not just this item; the rows already
      // written stay and are still totalled after the loop.
      if (!ChiediNomeLink("", "Lotto \"" + descrizione + "\"", 3)) break;
      if (!TestoVuoto(NomiLink.NomeLink)) {
        const std::string lotto = " " + NomiLink.PrefissoLink + TogliSpazi(NomiLink.NomeLink);
        // The lot text has priority over the description within 60 characters: a lot text of 15
        // leaves room for 45 characters of description. A lot text of 60 or more leaves none and
        // is itself cut by the resize below.
        const size_t posto = lotto.size() >= kMaxDescrizione ? 0 : kMaxDescrizione - lotto.size();
        descrizione = TogliSpazi(descrizione.substr(0, std::min(descrizione.size(), posto))) + lotto;
        descrizione.resize(std::min(descrizione.size(), kMaxDescrizione));
      }
    }
    // Keeps spare rows ahead of the current one, since an item can take several rows through its
    // further descriptions; the growth before the loop counted one row per item plus 50.
    if (r + 15 >= g.RowCount) g.RowCount = g.RowCount + 150;
    // A row counts as new while it has neither description nor quantity: the code just typed to
    // look the item up does not make it an existing line whose quantity must be kept.
    const bool sostituisci = f.CheckBoxAggiornaQta.Checked ||
                             (TestoVuoto(CellaPR(colDescrizione, r)) && TestoVuoto(CellaPR(colQuantita, r)));
    const std::string codice = CampoArticolo(e, 1);
    StatoPrezziRiga.CodiciInseriti += codice + "|";
    g.Cells(colNumero, r) = std::to_string(r);
    g.Cells(colCodice, r) = Maiusc(codice);
    g.Cells(colDescrizione, r) = Maiusc(descrizione);
    // The quantity is settled before the price because the price may come from a quantity table.
    // The below-stock quantity on the next step starts from the value written here.
    if (sostituisci) g.Cells(colQuantita, r) = QuantitaDefault();
    if (daSottoscorta && ServiziPrezziRiga.QuantitaSottoscorta)
      g.Cells(colQuantita, r) = FormattaNumero(fmtQ, true, ServiziPrezziRiga.QuantitaSottoscorta(e, QuantitaRiga(r)));
    // The price first: a promotional price leaves the discount blank.
    const std::string prezzo = PrezzoRiga(codice, QuantitaRiga(r), true, true);
    if (sostituisci) g.Cells(colSconto, r) = StatoPrezzi.PromozioneApplicata ? std::string() : ScontoRiga(codice);
    g.Cells(colPrezzo, r) = RiformattaNumero(prezzo, LeggiDecimaliPrezzo(), true);
    g.Cells(colIva, r) = IvaCella(e);
    g.Cells(colUnita, r) = Maiusc(CampoArticolo(e, 4));
    g.Cells(colColli, r) = "";
    for (int k = 0; k < 4; ++k) g.Cells(colCatMerce + k, r) = CategoriaCella(e, k);
    // New items go to the active warehouse.
    if (StatoMagazzini.Attivo && NumeroMagazzini() > 1)
      g.Cells(colCatC, r) = FormattaCategoria(5, StatoMagazzini.IndiceAttivo + 1);
    g.Cells(colCosto, r) = CostoCella(e);
    g.Cells(colDistinta, r) = "";
    AggiornaImportoRiga(r);
    // Remembers the item's main row, so the cursor ends there and not on one of its further
    // description lines.
    ultimo = r;
    // Further description lines go into the blank descriptions that follow.
    for (int k = 1; k < ArchArticoli->DAT.NumDescrDoc && r + 1 < g.RowCount; ++k) {
      const std::string altra = RigaDescrizioneArticolo(e, k);
      // Stops at the first missing description, or at a following row that already has one, so
      // existing text is not overwritten.
      if (altra.empty() || !TestoVuoto(CellaPR(colDescrizione, r + 1))) break;
      ++r;
      g.Cells(colNumero, r) = std::to_string(r);
      g.Cells(colDescrizione, r) = Maiusc(altra);
    }
    ++r;
  }
  // Nothing was written, so the document is not marked as changed and no totals are recalculated.
  if (ultimo < 0) return;
  g.Row = std::min(ultimo, g.RowCount - 1);
  StatoTestata.DocumentoVariato = true;
  if (!ParametriDocumento.DigitaFinoAColonna) f.UltimoInserito = true;
  AggiornaDettaglio(true);
}

void CercaCodiceRiga(const std::string& testo) {
  const std::string codice = TogliSpazi(testo);
  if (codice.empty() || !ArchArticoli) return;
  TFormMfat3& f = FinPR();
  // An exact match on the item's codes goes first. If it fails, the partial search is tried when
  // its option is on, and last the creation of a new item.
  if (CercaArticoloCodici(codice)) {
    InserisciArticoliScelti(false);
    return;
  }
  bool finestra = false;
  if (f.CheckBoxParteCodice.Checked) {
    // Cleared first because the count tells two outcomes apart: if the search found items and the
    // user chose none, finestra becomes true and no new item is offered; if it found none,
    // creation may follow.
    StatoRicerca.NumTrovati = 0;
    const bool scelto = CercaArticoloRiga(ArchArticoli, codice, true, f.CheckBoxQtaPositiva.Checked);
    finestra = StatoRicerca.NumTrovati > 0;
    if (scelto) {
      InserisciArticoliScelti(false);
      return;
    }
  }
  if (f.CheckBoxInserisciNuovo.Checked && !finestra) CreaEInserisci(codice);
}

void CercaDescrizioneRiga(const std::string& descrizione) {
  if (!ArchArticoli || TestoVuoto(descrizione) || !FinPR().CheckBoxParteDescrizione.Checked) return;
  if (!CercaArticoloRiga(ArchArticoli, TogliSpazi(descrizione), false, FinPR().CheckBoxQtaPositiva.Checked)) return;
  // The text typed to search is not a description of the line: the row takes the item's data.
  TStringGrid& g = GrigliaPR();
  if (g.Row >= 1) g.Cells(colDescrizione, g.Row) = "";
  InserisciArticoliScelti(false);
}

void RicercaArticoli(bool altroArchivio, bool rapida) {
  if (!FinestraDettaglio() || !StatoTestata.DocumentoModificabile || !ApriRicerca) return;
  TStringGrid& g = GrigliaPR();
  if (g.Row < 1) g.Row = 1;
  if (!altroArchivio) {
    if (ArchArticoli && ApriRicerca(ArchArticoli, "Articolo da inserire", false, true, false, false, false, rapida)) {
      InserisciArticoliScelti(false);
      // A quick search steps to the next row after inserting, so several items can be entered one
      // after the other.
      if (rapida && g.Row + 1 < g.RowCount) g.Row = g.Row + 1;
    }
    return;
  }
  // Another archive stands in for the items for the search, then the items archive comes back.
  if (!ArchPersonale || ArchPersonale->NUM_EL_ARCH == 0) {
    if (!ApriArchivioContatti() || !ArchPersonale) return;
  }
  // The functions called by the insertion read ArchArticoli, so swapping this pointer makes them
  // work on the other archive. It has to be put back whether or not an item was chosen.
  RecArchivio* articoli = ArchArticoli;
  // Emptied so that the duplicate check further down looks at the codes of this import and not at
  // those of earlier insertions.
  StatoPrezziRiga.CodiciInseriti.clear();
  ArchArticoli = ArchPersonale;
  const bool scelto = ApriRicerca(ArchArticoli, "Articolo da importare dall'archivio " + TogliSpazi(ArchPersonale->NOME_ARCH7),
                                  false, true, false, false, false, rapida);
  if (scelto) InserisciArticoliScelti(false);
  ArchArticoli = articoli;
  std::string doppi;
  const std::string codici = StatoPrezziRiga.CodiciInseriti;
  size_t i = 0;
  // Walks codes ended by a bar: "A1|B2|" gives "A1" and "B2", and the index then reaches the end.
  // The items archive is already back, so the codes are compared with the document's own items;
  // the message is a warning and the rows stay.
  while (i < codici.size()) {
    const size_t j = codici.find('|', i);
    const std::string c = codici.substr(i, j == std::string::npos ? std::string::npos : j - i);
    if (!TestoVuoto(c) && ArticoloEsistente(c)) doppi += "\"" + c + "\"  ";
    if (j == std::string::npos) break;
    i = j + 1;
  }
  if (!doppi.empty()) MostraMessaggio("Attenzione. Codice Articolo duplicato: " + doppi);
}

void RicercaSottoscortaDettaglio() {
  if (!ServiziPrezziRiga.RicercaSottoscorta) {
    FunzioneNonDisponibile();
    return;
  }
  // Passing true makes the insertion replace the default quantity with the one from
  // QuantitaSottoscorta, when that hook is connected.
  if (ServiziPrezziRiga.RicercaSottoscorta(TogliSpazi(TestataDoc.NomeDestinatario))) InserisciArticoliScelti(true);
}

// ---------------------------------------------------------------------------------------------
// Creating items

ELEM* CreaArticoloCodice(const std::string& codice) {
  if (!ArchArticoli) return nullptr;
  DeselezionaArticoli();
  // The setting is turned off while this one item is made and put back afterwards, so the user's
  // preference survives.
  const bool successione = UltInser.InserVal3;
  UltInser.InserVal3 = false;
  AzzeraCampiPreimpostati();
  // A code that passes the barcode check is preset in field 2, any other in field 1; an empty code
  // leaves both for the user to fill.
  if (!codice.empty()) PreimpostaCampo(codice, ControllaEan(codice) ? 2 : 1);
  ELEM* nuovo = ArticoloCreato([] { InserisciElemento(ArchArticoli, true, false, false, false); });
  UltInser.InserVal3 = successione;
  AzzeraCampiPreimpostati();
  return nuovo;
}

ELEM* CreaLottoProduzione() {
  if (!ArchArticoli || !ModuloProduzioneAttivo()) return nullptr;
  return ArticoloCreato([] { ModificaElementi(ArchArticoli, ModoElemLotto); });
}

void CreaEInserisci(const std::string& testo) {
  if (!ArchArticoli || !FinestraDettaglio()) return;
  // With the option off the typed text is not carried over and the item window opens without a
  // code. The insertion follows if an item was really made, which ArticoloCreato has then left as
  // the single marked one.
  const std::string codice = FinPR().CheckBoxRiportaCodice.Checked ? TogliSpazi(testo) : std::string();
  if (CreaArticoloCodice(codice)) InserisciArticoliScelti(false);
}

// Builds an item from a grid row by presetting its fields and then opening the insertion. The
// column map lets other grids use it: a negative category or cost column means the grid has none,
// and a campoPrezzo of 0 leaves the price out.
void CreaArticoloDaCelle(const TStringGrid& g, int r, const ColonneRiga& c, int campoPrezzo, int campoSconti,
                         bool costiVisibili, bool silenzioso) {
  if (!ArchArticoli || r < 1 || r >= g.RowCount) return;
  auto cella = [&g, r](int col, int k = 0) -> std::string { return g.Cells(col, r + k); };
  const std::string codice = TogliSpazi(cella(c.Codice));
  if (!codice.empty() && ArticoloEsistente(codice) &&
      !ChiediSiNo("Codice articolo \"" + codice + "\" esistente. Confermi creazione."))
    return;
  // Presets are shared state: they are cleared before filling, and again on both ways out below,
  // so that a later creation does not inherit this row's values.
  AzzeraCampiPreimpostati();
  PreimpostaCampo(codice, 1);
  PreimpostaCampo(TogliSpazi(cella(c.Descrizione)), 3);
  // The descriptions of the following rows without a code become the further lines.
  for (int k = 1; k < ArchArticoli->DAT.NumDescrDoc && r + k < g.RowCount; ++k) {
    if (!TestoVuoto(cella(c.Codice, k)) || TestoVuoto(cella(c.Descrizione, k))) break;
    PreimpostaCampoIndice(TogliSpazi(cella(c.Descrizione, k)), 3, k);
  }
  PreimpostaCampo(TogliSpazi(cella(c.Sconto)), campoSconti);
  if (campoPrezzo > 0) PreimpostaCampo(TogliSpazi(cella(c.Prezzo)), campoPrezzo);
  PreimpostaCampo(TogliSpazi(cella(c.Iva)), 5);
  PreimpostaCampo(TogliSpazi(cella(c.Unita)), 4);
  const int categorie[4] = {c.CatMerce, c.CatA, c.CatB, c.CatC};
  for (int k = 0; k < 4; ++k) {
    const int n = categorie[k] < 0 ? 0 : ConvertiNumeroCategoria(cella(categorie[k]));
    PreimpostaCampo(n == 0 ? std::string() : std::to_string(n), 16 + k);
  }
  // When the price field is 28 the row's price has already been preset as the cost, and the cost
  // column must not replace it. A hidden cost is turned back with CifraTesto before being stored.
  if (campoPrezzo != 28 && c.Costo >= 0) {
    const std::string costo = costiVisibili ? cella(c.Costo) : CifraTesto(cella(c.Costo));
    PreimpostaCampo(TogliSpazi(costo), 28);
  }
  // An item with a value cut (a VAT code 1000 made 100) would charge the wrong amounts from its
  // first line on: it is not made.
  const std::string nonEntra = PreimpostatoNonEntra(ArchArticoli);
  if (!nonEntra.empty()) {
    AzzeraCampiPreimpostati();
    MostraErrore("Articolo \"" + codice + "\" non creato: " + nonEntra + ". " + kComeAllargareCampo);
    return;
  }
  InserisciElemento(ArchArticoli, true, false, false, silenzioso);
  AzzeraCampiPreimpostati();
}

// Returns the numbers of the rows whose code is not in the archive. The other rows get their
// number back in column 0, which also removes a "New" left by an earlier pass.
std::vector<int> SegnaArticoliNuovi(TStringGrid& g, int righe, const ColonneRiga& c) {
  std::vector<int> nuove;
  for (int r = 1; r <= righe; ++r) {
    const std::string codice = TogliSpazi(g.Cells(c.Codice, r));
    if (!codice.empty() && !ArticoloEsistente(codice)) {
      g.Cells(0, r) = "New";
      nuove.push_back(r);
    } else {
      g.Cells(0, r) = std::to_string(r);
    }
  }
  // Room for "New".
  if (!nuove.empty()) g.ColWidths(0) = std::min(300, std::max(static_cast<int>(g.ColWidths(0)), 40));
  return nuove;
}

void CreaArticoliNuoviRighe(TStringGrid& g, const std::vector<int>& nuove, const std::function<void(int)>& crea) {
  // If the user declines, the "New" marks stay in the grid as a guide.
  if (nuove.empty() || !ChiediSiNo("Confermi la creazione di " + std::to_string(nuove.size()) + " art.")) return;
  for (int r : nuove) {
    g.Cells(0, r) = std::to_string(r);
    // The list was made before any creation, so two rows with the same new code are both in it; at
    // the second one the code exists and CreaArticoloDaCelle asks for confirmation.
    crea(r);
  }
}

void CreaDaRiga(int r, bool silenzioso) {
  if (!FinestraDettaglio()) return;
  const int listino = static_cast<int>(TestataDoc.Listino);
  // The price goes back to the field it would be read from: field 6 with discount bands, fields 6
  // to 10 for lists 1 to 5, so list 3 gives 8, and field 28 for list 7. Any other list gives 0 and
  // no price is stored.
  const int campoPrezzo = ModoScontoEffettivo() == 3 ? 6 : listino >= 1 && listino <= 5 ? 5 + listino : listino == 7 ? 28 : 0;
  CreaArticoloDaCelle(GrigliaPR(), r, kColonneDettaglio, campoPrezzo, DocumentoVendita() ? 11 : 61,
                      ControllaAccessoCosti(), silenzioso);
}

void CreaTuttiDaRighe(bool silenzioso, bool chiedi) {
  if (!ArchArticoli || !FinestraDettaglio()) return;
  TStringGrid& g = GrigliaPR();
  const std::vector<int> nuove = SegnaArticoliNuovi(g, ContaRigheUsate(), kColonneDettaglio);
  // Without chiedi the call stops at marking the new rows and creates nothing.
  if (chiedi) CreaArticoliNuoviRighe(g, nuove, [silenzioso](int r) { CreaDaRiga(r, silenzioso); });
}

// ---------------------------------------------------------------------------------------------
// Refreshing lines from the items

std::string VociDatiDaAggiornare(bool conCosto) {
  // The order is a contract with AggiornaRigheDaArticoli, which tests the choices by position: 0
  // to 5 for these entries, 6 to 9 for the categories and 10 for the cost. Moving an entry means
  // changing those indexes too.
  std::string voci = "Descrizione Articolo|Quantità di default|Prezzo|Sconti|Aliquota IVA|Unità di Misura";
  for (int k = 0; k < 4; ++k) voci += "|" + LeggiTitoloCategoria(kTipiCategorie[k]);
  return conCosto ? voci + "|Costo di Acquisto" : voci;
}

void AggiornaRigheDaArticoli() {
  if (!FinestraDettaglio() || !StatoTestata.DocumentoModificabile || !ArchArticoli) return;
  const int n = ContaRigheUsate();
  if (n == 0) return;
  // The choice is a kept preference, shared with the counter sale and the goods loading.
  std::string& scelta = UltFattm3.Fattm3Val11;
  if (!ScegliDatiDaAggiornare(VociDatiDaAggiornare(), scelta)) return;
  // The choice holds one letter per entry, 'S' for yes. Positions beyond its end count as yes, so
  // a shorter stored choice still includes the later entries.
  auto si = [&](size_t i) { return i >= scelta.size() || scelta[i] == 'S'; };
  StatoTestata.DocumentoVariato = true;
  TStringGrid& g = GrigliaPR();
  for (int r = 1; r <= n; ++r) {
    const std::string codice = TogliSpazi(CellaPR(colCodice, r));
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    if (!e) continue;
    ArchArticoli->PElemtr = e;
    if (si(0)) g.Cells(colDescrizione, r) = Maiusc(CampoArticolo(e, 3));
    // Comes before the price, which is worked out for the quantity the row holds at that moment.
    if (si(1)) g.Cells(colQuantita, r) = QuantitaDefault();
    if (si(2)) g.Cells(colPrezzo, r) = RiformattaNumero(PrezzoRiga(codice, QuantitaRiga(r), true, true), LeggiDecimaliPrezzo(), true);
    if (si(3)) g.Cells(colSconto, r) = ScontoRiga(codice);
    if (si(4)) g.Cells(colIva, r) = RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true);
    if (si(5)) g.Cells(colUnita, r) = Maiusc(CampoArticolo(e, 4));
    for (int k = 0; k < 4; ++k)
      if (si(6 + k)) g.Cells(colCatMerce + k, r) = CategoriaCella(e, k);
    if (si(10)) g.Cells(colCosto, r) = CostoCella(e);
    AggiornaImportoRiga(r);
  }
  AggiornaDettaglio(true);
}

void AggiornaColonnaCosti() {
  if (!FinestraDettaglio() || !StatoTestata.DocumentoModificabile) return;
  int aggiornati = 0;
  for (int r = 1, n = ContaRigheUsate(); r <= n; ++r) {
    const std::string codice = TogliSpazi(CellaPR(colCodice, r));
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    if (!e) continue;
    GrigliaPR().Cells(colCosto, r) = CostoCella(e);
    ++aggiornati;
  }
  // No row matched an item, so the document stays unmarked and the totals are not recalculated.
  if (aggiornati == 0) {
    MostraMessaggio("Nessun articolo aggiornato");
    return;
  }
  StatoTestata.DocumentoVariato = true;
  MostraMessaggio("Aggiornati: " + std::to_string(aggiornati) + " Art.");
  AggiornaDettaglio(true);
}

namespace {
// Every used row with an item takes the price of the header's list for its quantity.
bool RiprezzaRighe() {
  bool variato = false;
  // The prices typed are replaced here on purpose: the table reaches them only through this.
  StatoPrezziRiga.PrezziDigitati.clear();
  for (int r = 1, n = ContaRigheUsate(); r <= n; ++r) {
    const std::string codice = TogliSpazi(CellaPR(colCodice, r));
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    if (!e) continue;
    ArchArticoli->PElemtr = e;
    // Personal prices and promotions are switched off here, so the row gets the table's price, the
    // header list's or the one its band selects. The discount column is not touched.
    GrigliaPR().Cells(colPrezzo, r) = RiformattaNumero(PrezzoRiga("", QuantitaRiga(r), false, false), LeggiDecimaliPrezzo(), true);
    AggiornaImportoRiga(r);
    variato = true;
  }
  return variato;
}
}  // namespace

void RiprezzaRigheListinoPers(int primaRiga, int ultimaRiga) {
  if (!FinestraDettaglio() || !ArchArticoli) return;
  // The first row is raised to 1 to spare the titles. This function neither marks the document as
  // changed nor refreshes the totals; it updates the single rows.
  for (int r = std::max(primaRiga, 1); r <= ultimaRiga; ++r) {
    const std::string codice = TogliSpazi(CellaPR(colCodice, r));
    // The import also takes barcodes for codes.
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 3);
    if (!e) continue;
    ArchArticoli->PElemtr = e;
    GrigliaPR().Cells(colPrezzo, r) =
        RiformattaNumero(PrezzoRiga(codice, QuantitaRiga(r), true, true), LeggiDecimaliPrezzo(), true);
    GrigliaPR().Cells(colSconto, r) = ScontoRiga(codice);
    AggiornaImportoRiga(r);
  }
}

void AggiornaPrezziQuantita() {
  if (!FinestraDettaglio() || !StatoTestata.DocumentoModificabile || !ArchArticoli) return;
  if (RiprezzaRighe()) {
    StatoTestata.DocumentoVariato = true;
    AggiornaDettaglio(true);
  }
}

void ScegliListinoDettaglio() {
  if (!FinestraDettaglio() || !StatoTestata.DocumentoModificabile) return;
  if (!ServiziPrezziRiga.ScegliListino) {
    FunzioneNonDisponibile();
    return;
  }
  // With discount bands the header's list does not set the prices, and without rows there is
  // nothing to reprice, so the update is not offered in either case.
  const bool proponi = ModoScontoEffettivo() != 3 && ContaRigheUsate() > 0;
  const uint32_t prima = TestataDoc.Listino;
  const bool aggiorna = ServiziPrezziRiga.ScegliListino(proponi);
  bool variato = TestataDoc.Listino != prima;
  // RiprezzaRighe stands on the left of the or on purpose: with variato first, a changed list
  // would short-circuit the test and the rows would keep their old prices.
  if (aggiorna && proponi && TestataDoc.Listino != 6 && ArchArticoli) variato = RiprezzaRighe() || variato;
  if (variato) {
    StatoTestata.DocumentoVariato = true;
    AggiornaDettaglio(true);
  }
}

void DistintaRiga() {
  if (!FinestraDettaglio()) return;
  if (!ServiziPrezziRiga.ModificaDistintaRiga) {
    FunzioneNonDisponibile();
    return;
  }
  TStringGrid& g = GrigliaPR();
  const int r = g.Row;
  const std::string codice = TogliSpazi(CellaPR(colCodice, r));
  ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  if (!e) return;
  bool errore = false;
  int32_t riferimento = LeggiNumeroControllo(CellaPR(colDistinta, r), errore);
  // An empty or unreadable cell is passed on as 99999999. After the window closes, CodiceValido
  // decides whether the reference it returned is written or the cell is emptied.
  if (errore || TestoVuoto(CellaPR(colDistinta, r))) riferimento = 99999999;
  double costo = 0;
  bool usaCosto = false, usaPrezzo = false;
  if (!ServiziPrezziRiga.ModificaDistintaRiga(r, riferimento, costo, usaCosto, usaPrezzo)) return;
  if (!CodiceValido(riferimento)) {
    g.Cells(colDistinta, r) = "";
    return;
  }
  g.Cells(colDistinta, r) = FormattaCodiceControllo(riferimento);
  StatoTestata.DocumentoVariato = true;
  if (usaCosto) {
    const std::string testo = FormattaNumero(ParametriSys.FormatoCosti, true, costo);
    g.Cells(colCosto, r) = ControllaAccessoCosti() ? testo : CifraTesto(testo);
  }
  // The price follows its own option: the cost alone may be wanted while the price stays.
  const double ricarico = LeggiNumeroOZero(CampoArticolo(e, 15), OpzioniComuni.FormatoPercentuali);
  // The price is the cost raised by the percentage of field 15: a cost of 20 with 25 percent gives
  // 25. If either is zero the row keeps its price, so it is not overwritten with zero or with the
  // bare cost.
  if (usaPrezzo && NumeroNonZero(costo) && NumeroNonZero(ricarico)) {
    g.Cells(colPrezzo, r) = FormattaPrezzo(costo * (1 + ricarico / 100));
    AggiornaImportoRiga(r);
  }
  AggiornaDettaglio(true);
}

// ---------------------------------------------------------------------------------------------
// The menu

void CollegaComandiArticoli(TFormMfat3& f) {
  TMenuItem* a = f.Articoli1;
  auto collega = [a](const char* voce, TNotifyEvent azione) {
    // An entry missing from the menu is skipped without a message, so the captions passed here
    // must match those of the form.
    if (TMenuItem* m = a->Find(voce)) m->OnClick = std::move(azione);
  };
  collega("Ricerca", [](TObject*) { RicercaArticoli(false, false); });
  collega("Ricerca Rapida", [](TObject*) { RicercaArticoli(false, true); });
  collega("Crea e inserisci", [](TObject*) {
    CreaEInserisci(FinestraDettaglio() ? TogliSpazi(CellaPR(colCodice, GrigliaPR().Row)) : std::string());
  });
  collega("Crea con Dati riga", [](TObject*) { CreaDaRiga(GrigliaPR().Row, false); });
  collega("Scelta Listino", [](TObject*) { ScegliListinoDettaglio(); });
  collega("Aggiorna i Dati del dettaglio", [](TObject*) { AggiornaRigheDaArticoli(); });
  collega("Distinta Base", [](TObject*) { DistintaRiga(); });
  // Double click: the VAT table in the VAT column, else the item search on a row without code.
  f.JvSg.OnDblClick = [](TObject*) {
    TStringGrid& g = GrigliaPR();
    const int r = g.Row;
    // Row 0 is the title row, and a document that cannot be modified ignores the double click.
    if (!StatoTestata.DocumentoModificabile || r < 1) return;
    if (g.Col == colIva) {
      g.Cells(colIva, r) = ScegliCodiceIva(CellaPR(colIva, r));
      StatoTestata.DocumentoVariato = true;
      AggiornaImportoRiga(r);
      AggiornaDettaglio(true);
    } else if (TestoVuoto(CellaPR(colCodice, r))) {
      RicercaArticoli(false, ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk);
    }
  };
  // The two commands differ in the silent flag passed down to the item insertion; both mark the
  // new rows first and ask for one confirmation with their count.
  f.CreaTuttiSuccessione1 = a->Add("Crea tutti in Successione", [](TObject*) { CreaTuttiDaRighe(false, true); });
  f.CreaTuttiSuccessione1->ShortCut = ShortCut(VK_F6, scCtrl);
  f.CreaTuttiAutomatico1 = a->Add("Crea tutti in Modo Automatico", [](TObject*) { CreaTuttiDaRighe(true, true); });
  f.CreaTuttiAutomatico1->ShortCut = ShortCut(VK_F10, scCtrl);
  f.RicercaAltro1 = a->Add("Ricerca su altro Archivio", [](TObject*) { RicercaArticoli(true, false); });
  f.RicercaAltro1->ShortCut = ShortCut('R', scCtrl);
  f.Sottoscorta1 = a->Add("Ricerca Articoli Sottoscorta", [](TObject*) { RicercaSottoscortaDettaglio(); });
  f.Sottoscorta1->ShortCut = ShortCut('S', scCtrl);
  f.AggiornaCosti1 = a->Add("Aggiorna colonna \"Costo\"", [](TObject*) { AggiornaColonnaCosti(); });
  f.PrezziQuantita1 = a->Add("Aggiorna Prezzi x Quantità", [](TObject*) { AggiornaPrezziQuantita(); });
  f.PrezziQuantita1->ShortCut = ShortCut('P', scCtrl);
}

void RegistraServiziPrezziRiga() {
  ServiziPrezziRiga.ApriTabellaPrezzi = [](int32_t tabella, double quantita, double& prezzo) {
    // The price counts if TabellaTrovataOk confirms it right after the call; otherwise false is
    // returned and PrezzoListino goes on with the price lists.
    prezzo = ApriTabellaPrezzi(tabella, "", 2, quantita, 0);
    return TabellaTrovataOk();
  };
  ServiziPrezziRiga.ScegliListino = [](bool proponiAggiornamento) {
    // Goes in as whether to offer the repricing and comes back as the user's answer, which becomes
    // the hook's result. If the choice is cancelled the header's list is not written.
    uint8_t aggiorna = proponiAggiornamento ? 1 : 0;
    // In band mode the header keeps -1 for the client's own discount field.
    int listino = static_cast<int32_t>(TestataDoc.Listino);
    if (!ScegliListino(aggiorna, listino, ModoScontoEffettivo() == 3 ? 1 : 0)) return false;
    TestataDoc.Listino = static_cast<uint32_t>(listino);
    return aggiorna != 0;
  };
}
