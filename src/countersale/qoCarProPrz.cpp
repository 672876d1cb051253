// Costs, line entry, totals and the item panel of the goods loading.
#include "countersale/qoCarProPrz.h"

#include <algorithm>
#include <array>

#include "archive/qoDatPwo.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglTot.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoCarProArt.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenRiga.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qopAggDet.h"
#include "archive/qoParUltVendite.h"
#include "masterdata/qoCateg.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoArcVal.h"
#include "documents/qofattm3Info.h"
#include "masterdata/qoArNote.h"
#include "archive/qoServAnag.h"
#include "common/qoDomand.h"
#include "masterdata/qoListSc.h"
#include "masterdata/qoRicer.h"

namespace qoCarProPrz {
namespace {

// Compared with ParametriDettaglio.TipoSconto. In mode 3 the band part of field 61 can pick both
// the cost list and the discount; in mode 4 a new row starts with no discount, and one is looked
// for when its quantity cell is confirmed.
constexpr int kModoFasce = 3;
constexpr int kModoQuantita = 4;

// The band's part read as a list: -5 to -1 name lists 5 to 1.
bool ListinoDaFascia(const std::string& parte, int& listino) {
  // "-3" gives list 3. Text that is not an integer, or a value such as "0", "5" or "-6", returns
  // false and leaves listino untouched, so such a part can still be taken as an ordinary discount.
  bool errore = false;
  const int v = LeggiIntero(TogliSpazi(parte), errore);
  if (errore || v < -5 || v > -1) return false;
  listino = -v;
  return true;
}

// The result is a reference, so code that goes on to write the same cell takes a copy first, as
// Riformatta does.
const std::string& Cella(const TFormCarPro& f, int c, int r) { return f.JvSg.Cells(c, r); }

// A category that reads as 0 gives blank text, so an item without one does not get a formatted
// category 0.
std::string CategoriaArticolo(const ELEM* e, int campo, int tipo) {
  const int n = static_cast<int>(LeggiNumeroOZero(CampoArticolo(e, campo), 0));
  return n == 0 ? std::string() : FormattaCategoria(tipo, n);
}

// Rewrites the cell in the number format given by codice. A blank cell stays blank instead of
// turning into a number.
void Riformatta(TFormCarPro& f, int c, int r, int codice) {
  const std::string valore = Cella(f, c, r);
  if (TestoVuoto(valore)) return;
  f.JvSg.Cells(c, r) = ControllaNumero(valore, codice);
}

// Null both for a row without a code and for a code the search does not find, so callers test the
// result before reading item fields.
ELEM* ArticoloRiga(const TFormCarPro& f, int r) {
  const std::string codice = TogliSpazi(Cella(f, ccCodice, r));
  return codice.empty() ? nullptr : CercaArticolo(codice, 1);
}

}  // namespace
}  // namespace qoCarProPrz

// The window's list leads to a field of the item, whose text is returned as stored unless the
// conversion applies. Row filling passes conversione as true and reformats the result; the panel
// passes false and shows the last cost as it is.
std::string CostoArticolo(const TFormCarPro& f, const ELEM* e, bool conversione) {
  int listino = f.ListinoCarico;
  if (ParametriDettaglio.TipoSconto == qoCarProPrz::kModoFasce) {
    // In band mode ListinoCarico selects a band of field 61, not a price list. A part "-2" means
    // list 2, hence field 7; a part holding a plain discount falls back to field 6, and
    // ScontoInizialeCarico then returns that discount.
    if (!qoCarProPrz::ListinoDaFascia(EstraiScontoFascia(CampoArticolo(e, 61), f.ListinoCarico), listino))
      return CampoArticolo(e, 6);
  }
  // The five prices lie in consecutive fields, so list 1 reads field 6 and list 5 reads field 10.
  if (listino >= 1 && listino <= 5) return CampoArticolo(e, 5 + listino);
  // List 6, like any other number outside 1 to 5 and 7, gives an empty cost.
  if (listino != 7) return "";
  const std::string ultimo = CampoArticolo(e, 28);
  if (!conversione || TestoVuoto(ultimo) || !CampoArticoloPresente(69)) return ultimo;
  const double fattore = LeggiNumeroOZero(CampoArticolo(e, 69), ParametriSys.FormatoCosti);
  // A zero factor counts as no conversion; multiplying by it would wipe out the cost. With a last
  // cost of 12 and a factor of 0.5 the result is 6.
  if (NumeroZero(fattore)) return ultimo;
  return FormattaNumero(ParametriSys.FormatoCosti, true,
                        LeggiNumeroOZero(ultimo, ParametriSys.FormatoCosti) * fattore);
}

// Goes with CostoArticolo: in band mode both read the same part of field 61, and exactly one of
// them uses it.
std::string ScontoInizialeCarico(const TFormCarPro& f, const ELEM* e) {
  const RecParametriDettaglio& p = ParametriDettaglio;
  switch (p.TipoSconto) {
    case 1: return FormattaScontiTesto(p.Sconto2, p.Sconto3, p.Sconto1);
    case 2: return CampoArticolo(e, 61);
    case qoCarProPrz::kModoFasce: {
      const std::string parte = EstraiScontoFascia(CampoArticolo(e, 61), f.ListinoCarico);
      int listino = 0;
      // A part such as "-2" has already chosen the cost list, so it must not land in the discount
      // cell as well; a part such as "10" is returned as the discount.
      return qoCarProPrz::ListinoDaFascia(parte, listino) ? std::string() : parte;
    }
    // Mode 4 ends here too: its discount depends on the quantity and is written by
    // ConfermaCellaCarico.
    default: return "";
  }
}

namespace qoCarProPrz {
namespace {

// The quantity of a new row: the item's default (field 62), else the parameters' one.
std::string QuantitaNuovaRiga(const ELEM* e) {
  const std::string q = CampoArticolo(e, 62);
  return !TestoVuoto(q) ? RiformattaNumero(q, ParametriSys.FormatoQuantita, true)
                        : FormattaNumero(ParametriSys.FormatoQuantita, true, ParametriDettaglio.QtaIniziale);
}

}  // namespace
}  // namespace qoCarProPrz

// The returned row is where the caller puts the next item. A refused item returns r itself, so the
// next one takes the same row and no gap is left.
int RiempiRigaArticoloCarico(TFormCarPro& f, int r, const ELEM* e) {
  TStringGrid& g = f.JvSg;
  if (!IvaArticoloAmmessa(e)) {
    // The item is refused for its VAT. A code typed on a row with no description is removed, so it
    // does not stay there without its item; a row that has a description keeps its old contents.
    if (TestoVuoto(qoCarProPrz::Cella(f, ccDescrizione, r))) g.Cells(ccCodice, r) = "";
    return r;
  }
  AllungaGrigliaCarico(f, r);
  // Must be read before the code and description are overwritten below. A row holding just a typed
  // code has no description yet, so it counts as new and gets its quantity and discount.
  const bool esistente =
      !TestoVuoto(qoCarProPrz::Cella(f, ccCodice, r)) && !TestoVuoto(qoCarProPrz::Cella(f, ccDescrizione, r));
  if (!esistente || f.CheckBox_AggQta.Checked) {
    g.Cells(ccQuantita, r) = qoCarProPrz::QuantitaNuovaRiga(e);
    g.Cells(ccSconto, r) = ScontoInizialeCarico(f, e);
  }
  g.Cells(ccCodice, r) = CampoArticolo(e, 1);
  // Collects the inserted codes as a list of text fields. CercaAltroArchivioCarico empties it
  // before its search and takes the codes out again with EstraiCampo.
  f.CodiciInseriti += FormattaCampoTesto(CampoArticolo(e, 1));
  g.Cells(ccDescrizione, r) = CampoArticolo(e, 3);
  g.Cells(ccCosto, r) = RiformattaNumero(CostoArticolo(f, e, true), ParametriSys.FormatoCosti, true);
  g.Cells(ccIva, r) = RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true);
  g.Cells(ccUnita, r) = CampoArticolo(e, 4);
  // Fields 16 to 19 go with category types 6, 3, 4 and 5 in that order; ConfermaCellaCarico and
  // AggiornaDatiCarico use the same pairing, so a change here has to be made there too.
  g.Cells(ccCatMerce, r) = qoCarProPrz::CategoriaArticolo(e, 16, 6);
  g.Cells(ccCatA, r) = qoCarProPrz::CategoriaArticolo(e, 17, 3);
  g.Cells(ccCatB, r) = qoCarProPrz::CategoriaArticolo(e, 18, 4);
  g.Cells(ccCatC, r) = qoCarProPrz::CategoriaArticolo(e, 19, 5);
  // With more than one warehouse and the warehouse state active, category C holds the active
  // warehouse in place of field 19. The index counts from 0 and the category from 1, so index 0 is
  // written as category 1.
  if (NumeroMagazzini() > 1 && StatoMagazzini.Attivo)
    g.Cells(ccCatC, r) = FormattaCategoria(5, StatoMagazzini.IndiceAttivo + 1);
  // Written after the archive cost so that it replaces it, and before the amount so that the
  // amount is worked out on the cost typed in the window.
  if (ModoCarico == 2 && f.GroupBox_PrCs.Visible && f.CheckBox_Cs.Checked)
    g.Cells(ccCosto, r) = RiformattaNumero(f.Edit_Cs.Text, ParametriSys.FormatoCosti, true);
  bool errore = false;
  // Comes after the cells above are filled, since the row amount is calculated from them.
  CalcolaImportoCelle(g, r, ParametriSys.FormatoCosti, errore);
  SegnalaDatiErrati(errore, "");
  return RigheDescrizioneSotto(g, r, ccDescrizione, e);
}

// Walks forward from PElemtr, so selected elements that come before it in the list are not
// inserted. Callers therefore set PElemtr and the ValidoSel marks, directly or through a search,
// before calling.
void InserisciArticoliSceltiCarico(TFormCarPro& f) {
  if (!ArchArticoli) return;
  TStringGrid& g = f.JvSg;
  // Row 0 is not a goods line, so filling starts at row 1 at the earliest.
  int r = std::max(static_cast<int>(g.Row), 1);
  // Remembers the row of the last item handled, because r already points past it when the loop
  // ends and the cursor should stay on that item.
  int ultima = r;
  for (ELEM* e = ArchArticoli->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    if (r >= g.RowCount) break;
    ultima = r;
    r = RiempiRigaArticoloCarico(f, r, e);
  }
  g.Row = std::min(ultima, g.RowCount - 1);
  // Totals come before the panel, which reads the amount cell of the current row.
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

void CercaCodiceDigitatoCarico(TFormCarPro& f, const std::string& testo) {
  const std::string codice = TogliSpazi(testo);
  if (codice.empty() || !ArchArticoli) return;
  if (CercaArticoloCodici(codice)) {
    // The insertion takes every marked element from PElemtr on, so the marks left by an earlier
    // selection are cleared and just the item found by its code stays marked.
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == ArchArticoli->PElemtr;
    InserisciArticoliSceltiCarico(f);
    return;
  }
  bool offerti = false;
  if (f.CheckBox_RicCod.Checked) {
    // Reset so that the count belongs to this search alone. If items were offered and the operator
    // chose none, offerti stays true and no new item is created from the typed piece of code.
    StatoRicerca.NumTrovati = 0;
    const bool scelto = CercaArticoloRiga(ArchArticoli, codice, true, false);
    offerti = StatoRicerca.NumTrovati > 0;
    if (scelto) {
      InserisciArticoliSceltiCarico(f);
      return;
    }
  }
  if (f.CheckBox_InsNuovo.Checked && !offerti) CreaEInserisciCarico(f, codice);
}

void CercaArticoloCarico(TFormCarPro& f, bool rapida) {
  TStringGrid& g = f.JvSg;
  // ApriRicerca is tested because it may not be set; row 0 cannot receive an item.
  if (!ArchArticoli || !ApriRicerca || g.Row < 1) return;
  if (!ApriRicerca(ArchArticoli, "Articolo da inserire", false, true, false, false, false, rapida)) return;
  InserisciArticoliSceltiCarico(f);
  // The quick search moves on to the next row, ready for another item, unless the cursor is
  // already on the last one.
  if (rapida && g.Row + 1 < g.RowCount) g.Row = g.Row + 1;
}

void CercaAltroArchivioCarico(TFormCarPro& f) {
  if (!ArchPersonale || !ApriRicerca) return;
  if (!ArchPersonale->PE && !ApriArchivioContatti()) return;
  // The other archive stands in for the items while the search runs, and the items come back in
  // every case.
  RecArchivio* const articoli = ArchArticoli;
  ArchArticoli = ArchPersonale;
  // Emptied so that the duplicate check below sees just the codes inserted by this search.
  f.CodiciInseriti.clear();
  if (ApriRicerca(ArchArticoli, "Articolo da importare dall'archivio " + ArchPersonale->NOME_ARCH7, false, true, false,
                  false, false, false))
    InserisciArticoliSceltiCarico(f);
  // Has to come before the duplicate check: ArticoloEsistente must look in the items archive, not
  // in the one the codes were just taken from.
  ArchArticoli = articoli;
  std::string duplicati;
  // EstraiCampo removes each code from the text it is given, which is what ends the loop, so it
  // works on a copy and the form's list stays whole.
  std::string codici = f.CodiciInseriti;
  while (!codici.empty()) {
    const std::string codice = TogliSpazi(EstraiCampo(codici));
    if (!codice.empty() && ArticoloEsistente(codice)) duplicati += "\"" + codice + "\"  ";
  }
  if (!duplicati.empty()) MostraErrore("Attenzione. Codice Articolo duplicato: " + duplicati);
  // The insertion refreshed totals and panel while the other archive was in place. They are done
  // again so that the current row is looked up in the items archive.
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

void ConfermaCellaCarico(TFormCarPro& f) {
  TStringGrid& g = f.JvSg;
  const int c = g.Col, r = g.Row;
  if (r < 1 || c < 1) return;
  const std::string testo = qoCarProPrz::Cella(f, c, r);
  // A lone "+" repeats the cell above. Row 1 has no goods line above it, so there a "+" is treated
  // like other text.
  g.Cells(c, r) = r > 1 && testo == "+" ? std::string(qoCarProPrz::Cella(f, c, r - 1)) : TogliControlloESpazi(testo);
  const std::string valore = qoCarProPrz::Cella(f, c, r);
  bool errore = false;
  switch (c) {
    case ccCodice:
      // The lookup runs just while the description is blank; confirming the code of a filled row
      // does not replace that row's data.
      if (TestoVuoto(qoCarProPrz::Cella(f, ccDescrizione, r))) CercaCodiceDigitatoCarico(f, valore);
      break;
    case ccDescrizione:
      if (f.CheckBox_RicDescr.Checked && TestoVuoto(qoCarProPrz::Cella(f, ccCodice, r)) && !TestoVuoto(valore) &&
          CercaArticoloRiga(ArchArticoli, TogliSpazi(valore), false, false)) {
        // The typed piece of description is removed first. If the item is then refused for its
        // VAT, the row does not keep the search text as if it were a description.
        g.Cells(ccDescrizione, r) = "";
        InserisciArticoliSceltiCarico(f);
      }
      break;
    case ccQuantita: {
      // Reformatted first, because the threshold test below reads the quantity back from the cell.
      // When that test finds no discount, the one already on the row stays.
      qoCarProPrz::Riformatta(f, c, r, ParametriSys.FormatoQuantita);
      const ELEM* e = qoCarProPrz::ArticoloRiga(f, r);
      std::string sconto;
      // The thresholds of field 42 against the purchase discounts of field 61.
      if (e && ParametriDettaglio.TipoSconto == qoCarProPrz::kModoQuantita &&
          ScontoQuantitaCampo(e, 61, LeggiNumeroOZero(qoCarProPrz::Cella(f, c, r), ParametriSys.FormatoQuantita), sconto))
        g.Cells(ccSconto, r) = sconto;
      break;
    }
    case ccCosto: qoCarProPrz::Riformatta(f, c, r, ParametriSys.FormatoCosti); break;
    case ccImporto: {
      // 0 when the box is unticked; otherwise 2 if the cost button is chosen and 1 if not.
      // AssegnaTotaleCarico passes the same three values.
      const int modo = !f.CheckBox_Importo.Checked ? 0 : f.RadioButton_Costo.Checked ? 2 : 1;
      RicalcolaCelleDaImporto(g, r, modo, ParametriSys.FormatoCosti, errore);
      break;
    }
    case ccIva:
      qoCarProPrz::Riformatta(f, c, r, OpzioniComuni.FormatoPercentuali);
      // The VAT kept on entry is handed over just when it was recorded for this row; for another
      // row it would be a stale value, so blank text goes instead.
      ControllaCellaIvaRiga(g, c, r, f.RigaIvaEntrata == r ? f.IvaEntrata : std::string(), qoCarProPrz::ArticoloRiga(f, r));
      break;
    case ccCatMerce:
    case ccCatA:
    case ccCatB:
    case ccCatC: {
      // Indexed by distance from ccCatMerce, so the four category columns must stay adjacent and
      // in this order: ccCatB is index 2 and gets type 4.
      constexpr int kTipi[4] = {6, 3, 4, 5};
      g.Cells(c, r) = FormattaCategoriaTesto(kTipi[c - ccCatMerce], valore);
      break;
    }
    default: break;
  }
  // The amount column is absent on purpose: its own case has already reworked the row starting
  // from the amount typed.
  if (c == ccQuantita || c == ccSconto || c == ccCosto) CalcolaImportoCelle(g, r, ParametriSys.FormatoCosti, errore);
  SegnalaDatiErrati(errore, "");
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

void AggiornaDatiCarico(TFormCarPro& f) {
  const int n = ContaRigheCarico(f);
  if (n == 0 || !ArchArticoli) return;
  // The choice is the kept preference of the detail and counter sale windows.
  std::string& scelta = UltFattm3.Fattm3Val11;
  if (!ScegliDatiDaAggiornare(VociDatiDaAggiornare(false), scelta)) return;
  // Position i answers for one kind of data, and a position past the end of the text counts as
  // chosen. With "SN", 0 is updated, 1 is not, and 2 onwards are. Positions 6 to 9 are the four
  // categories.
  auto si = [&scelta](size_t i) { return i >= scelta.size() || scelta[i] == 'S'; };
  TStringGrid& g = f.JvSg;
  constexpr int kCampi[4] = {16, 17, 18, 19};
  constexpr int kTipi[4] = {6, 3, 4, 5};
  for (int r = 1; r <= n; ++r) {
    const ELEM* e = qoCarProPrz::ArticoloRiga(f, r);
    // Lines without a code, such as pure description lines, and lines whose code is not found keep
    // their data.
    if (!e) continue;
    if (si(0)) g.Cells(ccDescrizione, r) = CampoArticolo(e, 3);
    if (si(1)) g.Cells(ccQuantita, r) = qoCarProPrz::QuantitaNuovaRiga(e);
    if (si(2)) g.Cells(ccCosto, r) = RiformattaNumero(CostoArticolo(f, e, true), ParametriSys.FormatoCosti, true);
    if (si(3)) g.Cells(ccSconto, r) = ScontoInizialeCarico(f, e);
    // An item whose VAT is not admitted leaves the row's VAT cell as it was, while its other
    // chosen data are still updated.
    if (si(4) && IvaArticoloAmmessa(e))
      g.Cells(ccIva, r) = RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true);
    if (si(5)) g.Cells(ccUnita, r) = CampoArticolo(e, 4);
    for (int k = 0; k < 4; ++k)
      if (si(6 + static_cast<size_t>(k))) g.Cells(ccCatMerce + k, r) = qoCarProPrz::CategoriaArticolo(e, kCampi[k], kTipi[k]);
  }
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

void AssegnaTotaleCarico(TFormCarPro& f) {
  // Brings f.Totali up to date with the grid before it is handed to the routine; the second call
  // below picks up the cells the routine changed.
  CalcolaTotaliCarico(f);
  int modo = !f.CheckBox_Importo.Checked ? 0 : f.RadioButton_Costo.Checked ? 2 : 1;
  GrigliaTotale d{.Griglia = f.JvSg,
                  .Righe = ContaRigheCarico(f),
                  .FormatoPrezzo = ParametriSys.FormatoCosti,
                  .IvaCompresa = ParametriSys.CostiIvaCompresaOk,
                  .Reso = false,
                  .ModoCambioImporto = modo,
                  .Totali = f.Totali,
                  .VocePrezzo = "il Costo"};
  AssegnaTotaleCelle(d);
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

void CalcolaTotaliCarico(TFormCarPro& f) {
  bool errore = false;
  RecTotaliVendita& t = f.Totali;
  SommaTotaliCelle(f.JvSg, ContaRigheCarico(f), ParametriSys.FormatoCosti, ParametriSys.CostiIvaCompresaOk, false, t,
                   errore);
  SegnalaDatiErrati(errore, "");
  const int fmt = ParametriSys.FormatoImporti;
  // Local copies, so the formatting calls work on these and not on the sums kept in f.Totali.
  double imponibile = t.TotImponibile, imposta = t.TotImposta, esente = t.TotEsente, sconto = t.TotSconto;
  f.Label_ValImponibile.Caption = ArrotondaFormatta(imponibile, fmt, false);
  f.Label_ValImposta.Caption = ArrotondaFormatta(imposta, fmt, false);
  f.Label_ValEsente.Caption = ArrotondaFormatta(esente, fmt, false);
  f.Label_Esente.Visible = f.Label_ValEsente.Visible = NumeroNonZero(esente);
  f.Label_ValSconto.Caption = ArrotondaFormatta(sconto, fmt, false);
  f.Label_ScontoTot.Visible = f.Label_ValSconto.Visible = NumeroNonZero(sconto);
  // The discount is shown for information and takes no part in the sum. With 100 taxable, 22 tax
  // and 10 exempt the total is 132.
  const double totale = imponibile + imposta + esente;
  f.Label_ValTotale.Caption = FormattaNumero(fmt, false, totale);
  f.Label_ValTotaleInfo.Caption =
      ComponiSomma(f.Label_ValImponibile.Caption, f.Label_ValImposta.Caption, f.Label_ValTotale.Caption);
  f.Label_Lire.Visible = ParametriSys.ComandiConversioneOk;
  f.Label_Lire.Caption = NumeroNonZero(totale)
                             ? "(Lire " + FormattaNumero(ParametriSys.FormatoImportiEuro, false, ConvertiInLire(totale)) + ")"
                             : std::string();
  // The cash-journal amounts follow every recomputation; the operator may change them afterwards.
  double tot = totale;
  f.Edit12.Text = ArrotondaFormatta(imponibile, fmt, true);
  f.Edit13.Text = ArrotondaFormatta(imposta, fmt, true);
  f.Edit7.Text = ArrotondaFormatta(tot, fmt, true);
  AbilitaComandiCarico(f);
}

void AggiornaPannelloCarico(TFormCarPro& f) {
  TStringGrid& g = f.JvSg;
  // r may move up one row below, while the commands at the end still need the row the cursor is
  // really on.
  const int corrente = g.Row;
  int r = corrente;
  if (r < 1) return;
  // The first empty row, entered on its code, shows the line above.
  if (g.Col == ccCodice && r > 1 && TestoVuoto(qoCarProPrz::Cella(f, ccCodice, r)) &&
      TestoVuoto(qoCarProPrz::Cella(f, ccDescrizione, r)))
    --r;
  const std::string codice = TogliSpazi(qoCarProPrz::Cella(f, ccCodice, r));
  const ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  // Set to "3" for a code the archive does not have and cleared in every other case, so the mark
  // goes away once the code is found or deleted.
  g.Cells(ccMarca, r) = !codice.empty() && !e ? "3" : "";
  if (!codice.empty() && !e)
    AvvisaArticoloMancante(codice, TogliSpazi(qoCarProPrz::Cella(f, ccDescrizione, r)), ParametriDettaglio.SegnalaGiacenza);
  if (e && ArchArticoli) {
    // The notes marked for the loading, once until another item's notes are shown.
    const int campoNote = ArchArticoli->DAT.NcNote;
    const std::string nota = campoNote > 0 ? CampoArticolo(e, campoNote) : std::string();
    if (!nota.empty() && ControllaNotaDocumento('C', nota) && codice != f.UltimoCodiceNota) {
      // Recorded before the notes are shown, so a panel refresh that happens meanwhile finds the
      // same code and does not show them again.
      f.UltimoCodiceNota = codice;
      std::string risultato = nota;
      MostraNoteElemento(CampoArticolo(e, 3), nota, ArchArticoli, risultato, true, e->CodiceInt);
    }
  }
  const std::array<TLabel*, 5> prezzi{&f.Label_Prezzo1, &f.Label_Prezzo2, &f.Label_Prezzo3, &f.Label_Prezzo4,
                                      &f.Label_Prezzo5};
  // Label k shows field 6 + k. Without an item the captions are blanked, so nothing of the
  // previous row stays visible.
  for (int k = 0; k < 5; ++k) prezzi[static_cast<size_t>(k)]->Caption = e ? CampoArticolo(e, 6 + k) : std::string();
  f.Label_InfoArticolo.Caption = e ? CampoArticolo(e, 1) + "  " + CampoArticolo(e, 3) : std::string();
  f.Label_TitoloCosto.Caption = f.ListinoCarico == 7 ? "Costo Ultimo" : "Prezzo Listino";
  f.Label_Costo.Caption = e ? CostoArticolo(f, e, false) : std::string();
  const std::string sconto = qoCarProPrz::Cella(f, ccSconto, r);
  // Used twice: for the discounted cost shown just below and for the comparison with the last cost
  // at the end.
  const double fattore = CalcolaFattoreScontoTesto(qoCarProPrz::Cella(f, ccDescrizione, r), sconto);
  const bool scontato = e && !TestoVuoto(sconto);
  f.Label10.Visible = f.Label12.Visible = scontato;
  // Starts from the caption set above, so it follows the window's list and not the cost cell of
  // the row. A cost of 100 with factor 0.9 shows 90.
  if (scontato)
    f.Label12.Caption = FormattaNumero(ParametriSys.FormatoCosti, false,
                                       LeggiNumeroOZero(f.Label_Costo.Caption, ParametriSys.FormatoCosti) * fattore);
  const auto campo = [e](int n) { return e ? CampoArticolo(e, n) : std::string(); };
  // The cost followed by its date in brackets, or the cost alone when the date field is blank.
  const auto costoData = [&campo](int costo, int data) {
    return TestoVuoto(campo(data)) ? campo(costo) : campo(costo) + "  (" + TogliSpazi(campo(data)) + ")";
  };
  f.Label_ValCUltimo.Caption = costoData(28, 24);
  f.Label_ValCPenult.Caption = costoData(29, 25);
  f.Label_ValCTerzult.Caption = costoData(30, 26);
  f.Label_ValCMedio.Caption = e ? campo(31) + std::string(6, ' ') + campo(52) : std::string();
  f.Label_ValPMedio.Caption = campo(36);
  f.Label_ValRicarico.Caption = campo(15);
  f.Label_ValScCons.Caption = campo(61);
  f.Label_ValScEff.Caption = e ? sconto : std::string();
  const auto nomeCampo = [](int n) {
    // A position of 0 or less means the archive does not define the field, and its title is left
    // blank. The titles depend on the archive, not on the item.
    const int c = ArchArticoli ? TrovaCampoDef(ArchArticoli, n) : 0;
    return c > 0 ? ArchArticoli->DatiCampi[static_cast<size_t>(c)].NomeCampo : std::string();
  };
  f.Label_Info1.Caption = nomeCampo(42);
  f.Label_ValInfo1.Caption = campo(42);
  f.Label_Info2.Caption = nomeCampo(45);
  f.Label_ValInfo2.Caption = campo(45);
  f.Label_ValFornitori.Caption = AccorciaFornitoriEtichetta(campo(23), f.Label_ValFornitori);
  // The line the other way round for VAT: costs with VAT show it taken out, and the reverse.
  {
    const bool compresi = ParametriSys.CostiIvaCompresaOk;
    const double q = LeggiNumeroOZero(qoCarProPrz::Cella(f, ccQuantita, r), ParametriSys.FormatoQuantita);
    const double importo = LeggiNumeroOZero(qoCarProPrz::Cella(f, ccImporto, r), ParametriSys.FormatoImportiDoc);
    const double iva = CalcolaFattoreIva(LeggiNumeroOZero(qoCarProPrz::Cella(f, ccIva, r), OpzioniComuni.FormatoPercentuali));
    f.Label_CostiIva.Caption = compresi ? "Costi IVA compresa" : "Costi IVA esclusa";
    f.Label_CostoIva.Caption = compresi ? "Costo IVA esclusa" : "Costo IVA compresa";
    f.Label_ImportoIva.Caption = compresi ? "Importo IVA esclusa" : "Importo IVA compresa";
    // The VAT factor is 1.22 for a 22% rate. An amount of 122 with VAT included becomes 100; an
    // amount of 100 without VAT becomes 122.
    const double altro = compresi ? Dividi(importo, iva) : importo * iva;
    // The unit figure comes from the converted amount and not from the cost cell: an amount of 122
    // over a quantity of 4 gives 30.5.
    f.Label_ValCostoIva.Caption = e ? FormattaNumero(ParametriSys.FormatoCosti, false, Dividi(altro, q)) : std::string();
    f.Label_ValImportoIva.Caption = e ? FormattaNumero(ParametriSys.FormatoImportiDoc, false, altro) : std::string();
    f.Label_PrezziIva.Caption = ParametriSys.PrezziIvaCompresaOk ? "compresa" : "esclusa";
    // Shown just when prices include VAT and costs do not, where the plain last cost could not be
    // compared with the prices. The rate used is the one on the row, not the item's.
    const bool cuIva = ParametriSys.PrezziIvaCompresaOk && !compresi;
    f.Label_CuIva.Visible = f.Label_ValCuIva.Visible = cuIva;
    f.Label_ValCuIva.Caption =
        cuIva && e ? FormattaNumero(ParametriSys.FormatoCosti, false,
                                    LeggiNumeroOZero(CampoArticolo(e, 28), ParametriSys.FormatoCosti) * iva)
                   : std::string();
  }
  std::string quantita, disponibile;
  if (e) {
    // A blank stock field is shown as "0", so that an item without stock differs from a row
    // without an item.
    quantita = TestoVuoto(CampoArticolo(e, 22)) ? "0" : CampoArticolo(e, 22);
    if (ParametriSys.GestImpegnatoOk && ServiziInfoDettaglio.FormattaQtaDisponibile)
      disponibile = ServiziInfoDettaglio.FormattaQtaDisponibile(e);
  }
  f.Label_ValQuantita.Caption = quantita + disponibile;
  f.Label_Quantita.Hint = f.Label_ValQuantita.Hint =
      disponibile.empty() ? "Quantità in magazzino" : "Quantità in magazzino e quantità disponibile";
  f.Label_ValScorta.Caption = e ? (TestoVuoto(CampoArticolo(e, 12)) ? "0" : CampoArticolo(e, 12)) : std::string();
  // A cost rising above the last cost by more than the allowed percentage is shown in magenta.
  bool aumento = false;
  if (e) {
    // The row's cost after discount is set against the last cost. With a last cost of 20, a cost
    // of 25 and factor 0.9, the ratio is 22.5 / 20 = 1.125, which exceeds the 1.1 allowed by a 10%
    // limit.
    const double costo = LeggiNumeroOZero(qoCarProPrz::Cella(f, ccCosto, r), ParametriSys.FormatoCosti) * fattore;
    const double rapporto = Dividi(costo, LeggiNumeroOZero(CampoArticolo(e, 28), ParametriSys.FormatoCosti));
    aumento = rapporto > CalcolaFattorePercentuale(ParametriSys.PercAumentoCosti);
  }
  const TColor sfondo = aumento ? clFuchsia : clWindow;
  f.Label_TitoloCosto.Color = f.Label_Costo.Color = sfondo;
  // A transparent label does not paint its background, so transparency is turned off for the
  // warning colour to appear.
  f.Label_TitoloCosto.Transparent = f.Label_Costo.Transparent = !aumento;
  AggiornaComandiArticoloCarico(f, corrente, e);
}

void MostraListinoCarico(TFormCarPro& f) {
  // ListinoCarico is the number of a band in mode 3 and of a price list otherwise, so button and
  // name have to follow the mode.
  const bool bande = ParametriDettaglio.TipoSconto == qoCarProPrz::kModoFasce;
  f.Button_Listino.Caption = bande ? "Fascia sconto appl." : "Listino applicato";
  f.Label_Listino.Caption = LeggiNomeListino(f.ListinoCarico, bande);
}

void SceltaListinoCarico(TFormCarPro& f) {
  const bool bande = ParametriDettaglio.TipoSconto == qoCarProPrz::kModoFasce;
  const int n = ContaRigheCarico(f);
  // Updating the rows is offered when there are some and the mode is not bands; with bands the
  // existing costs stay as they are.
  const bool proponi = n > 0 && !bande;
  uint8_t aggiorna = proponi ? 1 : 0;
  int listino = f.ListinoCarico;
  // Works on local copies, so leaving the choice without confirming changes nothing on the form.
  if (!ScegliListino(aggiorna, listino, bande ? 1 : 0)) return;
  f.ListinoCarico = listino;
  MostraListinoCarico(f);
  f.ScriviTitoli();
  // List 6 has no cost, and applying it would blank the cost of every row found in the archive.
  // ListinoCarico is already set at this point, because CostoArticolo reads it from the form.
  if (aggiorna && proponi && listino != 6)
    for (int r = 1; r <= n; ++r)
      if (const ELEM* e = qoCarProPrz::ArticoloRiga(f, r))
        f.JvSg.Cells(ccCosto, r) = RiformattaNumero(CostoArticolo(f, e, true), ParametriSys.FormatoCosti, true);
  CalcolaTotaliCarico(f);
  AggiornaPannelloCarico(f);
}

void ColoriEtichetteCarico(TFormCarPro& f) {
  // The number in each entry must be the field AggiornaPannelloCarico puts in that label,
  // otherwise the label takes the colour of another field. The five prices have no title label of
  // their own here, hence the null.
  ColoraEtichetteCampi({{&f.Label_Quantita, &f.Label_ValQuantita, 22, clBlue},
                        {&f.Label_Scorta, &f.Label_ValScorta, 12, clBlue},
                        {nullptr, &f.Label_Prezzo1, 6, clBlue},
                        {nullptr, &f.Label_Prezzo2, 7, clBlue},
                        {nullptr, &f.Label_Prezzo3, 8, clBlue},
                        {nullptr, &f.Label_Prezzo4, 9, clBlue},
                        {nullptr, &f.Label_Prezzo5, 10, clBlue},
                        {&f.Label_CUltimo, &f.Label_ValCUltimo, 28, clNavy},
                        {&f.Label_CPenult, &f.Label_ValCPenult, 29, clNavy},
                        {&f.Label_CTerzult, &f.Label_ValCTerzult, 30, clNavy},
                        {&f.Label_CMedio, &f.Label_ValCMedio, 31, clNavy},
                        {&f.Label_PMedio, &f.Label_ValPMedio, 36, clBlue},
                        {&f.Label_ScCons, &f.Label_ValScCons, 61, clMaroon},
                        {&f.Label_Ricarico, &f.Label_ValRicarico, 15, clFuchsia},
                        {&f.Label_Info1, &f.Label_ValInfo1, 42, clBlue},
                        {&f.Label_Info2, &f.Label_ValInfo2, 45, clRed},
                        {&f.Label_Fornitori, &f.Label_ValFornitori, 23, clNavy}});
}
