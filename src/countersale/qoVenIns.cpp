/*
 * Fills and confirms the lines of the sale grid from the item archive. Searches mark the chosen
 * items with ValidoSel; InserisciArticoliScelti then walks the list and has RiempiRigaArticolo
 * write each one from the current row down. ConfermaCella is the centre of keyboard entry: it
 * normalises the cell, starts a search or a recalculation according to the column, then moves the
 * cursor. The rest creates archive items from lines, refreshes lines from the archive and handles
 * the double click. The grid cells are the shared state, so the order in which they are written
 * matters wherever a later value is computed from an earlier one.
 */
#include "countersale/qoVenIns.h"

#include <algorithm>
#include <vector>

#include "archive/qoArcRec.h"
#include "archive/qoDatPwo.h"
#include "archive/qoMagazz.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltRighe.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenRiga.h"
#include "archive/qoServAnag.h"
#include "archive/qoTabArc.h"
#include "documents/qoCelleRiga.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qopAggDet.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"

namespace qoVenIns {
namespace {

const std::string& Cella(const TFormVenDet& f, int c, int r) { return f.JvSg.Cells(c, r); }

// The item's default quantity: its own when not blank, else the parameters'.
std::string QuantitaArticolo(const ELEM* e) {
  const std::string q = CampoArticolo(e, 62);
  if (!TestoVuoto(q)) return RiformattaNumero(q, ParametriSys.FormatoQuantita, true);
  return FormattaNumero(ParametriSys.FormatoQuantita, true, ParametriDettaglio.QtaIniziale);
}

// Category number 0, which a blank or unreadable field also gives, becomes an empty cell instead
// of a formatted zero.
std::string CategoriaArticolo(const ELEM* e, int campo, int tipo) {
  const int n = static_cast<int>(LeggiNumeroOZero(CampoArticolo(e, campo), 0));
  return n == 0 ? std::string() : FormattaCategoria(tipo, n);
}

// A number cell reformatted by its code; the text stays as typed when it is no number (a lone
// "+" in row 1, which has no row above to copy, among them).
void Riformatta(TFormVenDet& f, int c, int r, int codice) {
  const std::string valore = Cella(f, c, r);
  if (TestoVuoto(valore)) return;
  f.JvSg.Cells(c, r) = ControllaNumero(valore, codice);
}

// The search by a piece of code or description, with the quantity switch of the line entry.
bool CercaParte(const std::string& testo, bool perCodice) {
  return CercaArticoloRiga(ArchArticoli, TogliSpazi(testo), perCodice, UltInsRighe.RicercaQtaPositivaOk);
}

}  // namespace
}  // namespace qoVenIns

// Returns the row where the next item can go: r itself when the item is refused for its VAT,
// otherwise the first row after the item and its extra description rows. InserisciArticoliScelti
// relies on this to place several items one below the other.
int RiempiRigaArticolo(TFormVenDet& f, int r, const ELEM* e) {
  TStringGrid& g = f.JvSg;
  if (!IvaArticoloAmmessa(e)) {
    // The code typed for it goes too: the row charges nothing.
    if (TestoVuoto(qoVenIns::Cella(f, cvDescrizione, r))) g.Cells(cvCodice, r) = "";
    return r;
  }
  AllungaGrigliaVendita(f, r);
  // Read before the cells are overwritten. A row that already had code and description keeps its
  // quantity and discount unless AggiornaQtaScontoOk is set; any other row takes the item's
  // defaults.
  const bool esistente =
      !TestoVuoto(qoVenIns::Cella(f, cvCodice, r)) && !TestoVuoto(qoVenIns::Cella(f, cvDescrizione, r));
  const bool sostituisci = !esistente || UltInsRighe.AggiornaQtaScontoOk;
  // The quantity goes in before the price, because PrezzoArticolo below is given this cell.
  if (sostituisci) g.Cells(cvQuantita, r) = qoVenIns::QuantitaArticolo(e);
  g.Cells(cvCodice, r) = CampoArticolo(e, 1);
  g.Cells(cvDescrizione, r) = CampoArticolo(e, 3);
  bool tabella = false;
  const std::string prezzo = PrezzoArticolo(e, qoVenIns::Cella(f, cvQuantita, r), true, tabella);
  if (sostituisci) g.Cells(cvSconto, r) = StatoPrezzi.PromozioneApplicata ? std::string() : ScontoIniziale(e);
  g.Cells(cvPrezzo, r) = RiformattaNumero(prezzo, LeggiDecimaliPrezzo(), true);
  g.Cells(cvIva, r) = RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true);
  g.Cells(cvUnita, r) = CampoArticolo(e, 4);
  g.Cells(cvCatMerce, r) = qoVenIns::CategoriaArticolo(e, 16, 6);
  g.Cells(cvCatA, r) = qoVenIns::CategoriaArticolo(e, 17, 3);
  g.Cells(cvCatB, r) = qoVenIns::CategoriaArticolo(e, 18, 4);
  g.Cells(cvCatC, r) = qoVenIns::CategoriaArticolo(e, 19, 5);
  // Several warehouses: the line goes to the active one.
  if (NumeroMagazzini() > 1 && StatoMagazzini.Attivo)
    g.Cells(cvCatC, r) = FormattaCategoria(5, StatoMagazzini.IndiceAttivo + 1);
  std::string costo = RiformattaNumero(CampoArticolo(e, 28), ParametriSys.FormatoCosti, true);
  // The unloading: the cost and the price its group asks for.
  if (!ModoVendita) {
    // The replaced cost comes first, so that CheckBox_PrezzoCosto copies the cost from Edit_Costo
    // when both boxes are checked. That box also wins over CheckBox_PrezzoPari, and a price set by
    // either one leaves the line without discount.
    if (f.CheckBox_CostoPari.Checked) costo = RiformattaNumero(f.Edit_Costo.Text, ParametriSys.FormatoCosti, true);
    if (f.CheckBox_PrezzoCosto.Checked)
      g.Cells(cvPrezzo, r) = RiformattaNumero(costo, LeggiDecimaliPrezzo(), true);
    else if (f.CheckBox_PrezzoPari.Checked)
      g.Cells(cvPrezzo, r) = RiformattaNumero(f.Edit_Prezzo.Text, LeggiDecimaliPrezzo(), true);
    if (f.CheckBox_PrezzoCosto.Checked || f.CheckBox_PrezzoPari.Checked) g.Cells(cvSconto, r) = "";
  }
  g.Cells(cvCosto, r) = f.CostiVisibili ? costo : CifraTesto(costo);
  bool errore = false;
  CalcolaImportoRigaGriglia(f, r, errore);
  return RigheDescrizioneSotto(g, r, cvDescrizione, e);
}

// Writes the item's further description lines under row r and returns the first row not used. With
// NumDescrDoc 3 and r 5 it fills rows 6 and 7 and returns 8; if row 7 already has text it stops
// there and returns 7, so existing text is not overwritten.
int RigheDescrizioneSotto(TStringGrid& g, int r, int colonna, const ELEM* e) {
  int prossima = r + 1;
  const int righeDescrizione = ArchArticoli ? ArchArticoli->DAT.NumDescrDoc : 1;
  for (int k = 1; k < righeDescrizione && prossima < g.RowCount; ++k, ++prossima) {
    const std::string riga = RigaDescrizioneArticolo(e, k);
    if (riga.empty() || !TestoVuoto(g.Cells(colonna, prossima))) break;
    g.Cells(colonna, prossima) = riga;
  }
  return prossima;
}

void InserisciArticoliScelti(TFormVenDet& f) {
  if (!ArchArticoli) return;
  TStringGrid& g = f.JvSg;
  // Row 0 is never filled, even when the cursor stands on it.
  int r = std::max(static_cast<int>(g.Row), 1);
  int ultima = r;
  for (ELEM* e = ArchArticoli->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    if (r >= g.RowCount) break;
    ultima = r;
    // A refused item gives back the same r, so the next chosen item takes that row and no gap is
    // left.
    r = RiempiRigaArticolo(f, r, e);
  }
  // The cursor ends on the row of the last item handled, not on the description rows below it.
  g.Row = std::min(ultima, g.RowCount - 1);
  CalcolaTotaliVendita(f);
  // Value 2 tells ConfermaCella to step over the description column; it sets 1 again at each
  // confirmed code.
  if (!ParametriDettaglio.DigitaDescrizione) f.PassoSaltaDescrizione = 2;
}

void CreaArticoloDigitato(TFormVenDet& f, const std::string& testo) {
  const std::string codice = UltInsRighe.RiportaCodiceOk ? TogliSpazi(testo) : std::string();
  if (CreaArticoloCodice(codice)) InserisciArticoliScelti(f);
  // The item window took the focus; the next code goes into the grid, not into whatever
  // control the window system picks when it closes.
  f.JvSg.SetFocus();
}

// True only for an exact match on the code. Items inserted through the partial search or by
// creation still give false, so ConfermaCella does not jump to the next line as it does after a
// whole code.
bool CercaCodiceDigitato(TFormVenDet& f, const std::string& testo) {
  const std::string codice = TogliSpazi(testo);
  if (codice.empty() || !ArchArticoli) return false;
  if (CercaArticoloCodici(codice)) {
    // The found item alone is the chosen one.
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == ArchArticoli->PElemtr;
    InserisciArticoliScelti(f);
    return true;
  }
  bool offerti = false;
  if (UltInsRighe.RicercaParteCodiceOk) {
    // Cleared first, so that a count left by an earlier search is not taken for this one. If the
    // partial search found items and the operator chose none, no new item is created.
    StatoRicerca.NumTrovati = 0;
    const bool scelto = qoVenIns::CercaParte(codice, true);
    offerti = StatoRicerca.NumTrovati > 0;
    if (scelto) {
      InserisciArticoliScelti(f);
      return false;
    }
  }
  if (UltVenDet.VenDetInsNuovoOk && !offerti) CreaArticoloDigitato(f, codice);
  return false;
}

void ConfermaCella(TFormVenDet& f, bool avanza, bool rigaSuccessiva) {
  TStringGrid& g = f.JvSg;
  const int c = g.Col, r = g.Row;
  if (r < 1 || c < 1) return;
  const std::string testo = qoVenIns::Cella(f, c, r);
  // A lone "+" repeats the cell above. Row 1 is left out because above it there is only row 0,
  // which holds no sale line.
  if (r > 1 && testo == "+")
    g.Cells(c, r) = qoVenIns::Cella(f, c, r - 1);
  else
    g.Cells(c, r) = TogliControlloESpazi(testo);
  const std::string valore = qoVenIns::Cella(f, c, r);
  bool letto = false;  // an item found by its very code or barcode: the line is whole
  switch (c) {
    case cvCodice:
      f.PassoSaltaDescrizione = 1;
      // The archive is searched only while the description is blank; changing the code of a
      // described line leaves its other cells as they are.
      if (TestoVuoto(qoVenIns::Cella(f, cvDescrizione, r))) letto = CercaCodiceDigitato(f, valore);
      break;
    case cvDescrizione:
      if (UltInsRighe.RicercaParteDescrOk && TestoVuoto(qoVenIns::Cella(f, cvCodice, r)) && !TestoVuoto(valore) &&
          qoVenIns::CercaParte(valore, false)) {
        // The typed text was only a search key. Cleared beforehand, it does not stay on the line
        // when RiempiRigaArticolo refuses the chosen item.
        g.Cells(cvDescrizione, r) = "";
        InserisciArticoliScelti(f);
      }
      break;
    case cvQuantita: {
      qoVenIns::Riformatta(f, c, r, ParametriSys.FormatoQuantita);
      ELEM* e = TestoVuoto(qoVenIns::Cella(f, cvCodice, r)) ? nullptr : CercaArticolo(qoVenIns::Cella(f, cvCodice, r), 1);
      if (e && ParametriDettaglio.TipoSconto == 4) {
        std::string sconto;
        if (ScontoQuantitaVendita(e, LeggiNumeroOZero(qoVenIns::Cella(f, c, r), ParametriSys.FormatoQuantita), sconto))
          g.Cells(cvSconto, r) = sconto;
      }
      const auto digitato = f.PrezziDigitati.find(r);
      // A typed price counts only while both code and price still match what was stored for the
      // row. If row 3 later holds another item or another price, the old entry no longer matches
      // and the table by quantity may set the price again.
      const bool prezzoDigitato = digitato != f.PrezziDigitati.end() &&
                                  digitato->second.first == TogliSpazi(qoVenIns::Cella(f, cvCodice, r)) &&
                                  digitato->second.second == TogliSpazi(qoVenIns::Cella(f, cvPrezzo, r));
      if (e && ParametriSys.TabellaPrezziQtaOk && !prezzoDigitato) {
        bool tabella = false;
        const std::string prezzo = PrezzoArticolo(e, qoVenIns::Cella(f, c, r), false, tabella);
        if (tabella) g.Cells(cvPrezzo, r) = prezzo;
      }
      break;
    }
    case cvPrezzo:
      qoVenIns::Riformatta(f, c, r, LeggiDecimaliPrezzo());
      // Stored after the reformatting, since the quantity case compares it with the text of the
      // cell.
      f.PrezziDigitati[r] = {TogliSpazi(qoVenIns::Cella(f, cvCodice, r)), TogliSpazi(qoVenIns::Cella(f, cvPrezzo, r))};
      break;
    case cvImporto: RicalcolaDaImporto(f, r); break;
    case cvIva: {
      qoVenIns::Riformatta(f, c, r, OpzioniComuni.FormatoPercentuali);
      const std::string codice = TogliSpazi(qoVenIns::Cella(f, cvCodice, r));
      // The earlier VAT value is passed on only if it was recorded for this same row; otherwise an
      // empty text goes in its place.
      ControllaCellaIvaRiga(g, c, r, f.RigaIvaEntrata == r ? f.IvaEntrata : std::string(),
                            codice.empty() ? nullptr : CercaArticolo(codice, 1));
      break;
    }
    case cvCatMerce:
    case cvCatA:
    case cvCatB:
    case cvCatC: {
      // Indexed by distance from cvCatMerce, so the four category columns must stay adjacent and
      // in this order.
      constexpr int kTipi[4] = {6, 3, 4, 5};
      g.Cells(c, r) = FormattaCategoriaTesto(kTipi[c - cvCatMerce], valore);
      break;
    }
    case cvCosto:
      // With costs hidden the cell holds the output of CifraTesto, not a plain number, and must
      // not be reformatted.
      if (f.CostiVisibili) qoVenIns::Riformatta(f, c, r, ParametriSys.FormatoCosti);
      break;
    default: break;
  }
  if (c == cvQuantita || c == cvSconto || c == cvPrezzo) {
    bool errore = false;
    CalcolaImportoRigaGriglia(f, r, errore);
    SegnalaDatiErrati(errore, "");
  }
  // The range test depends on the order of the column constants: a column that affects the totals
  // has to lie between cvQuantita and cvIva.
  if (c >= cvQuantita && c <= cvIva) CalcolaTotaliVendita(f);
  AggiornaRigaVendita(f, r);  // the panel and the mark follow the confirmed line
  if (!avanza) return;
  // A code read whole from the keyboard (a barcode scanner's, or typed) with Enter makes a line with
  // its default quantity and price: the cursor waits for the next code on the next line, unless the
  // operator asked to type the description ("digitare").
  if (letto && rigaSuccessiva && !ParametriDettaglio.DigitaDescrizione && g.Row + 1 < g.RowCount) {
    g.Row = g.Row + 1;
    g.Col = cvCodice;
    return;
  }
  // Moving to the description first makes the step below land on the column after it. At
  // ColonnaFine or the last column the cursor wraps to the code of the next row, and on the last
  // row it stays put.
  if (f.ColonnaFine > 2 && g.Col == cvCodice && f.PassoSaltaDescrizione == 2) g.Col = cvDescrizione;
  if (g.Col == f.ColonnaFine || g.Col == NUM_COLONNE_VENDITA - 1) {
    if (g.Row + 1 < g.RowCount) {
      g.Row = g.Row + 1;
      g.Col = cvCodice;
    }
  } else {
    g.Col = g.Col + 1;
  }
}

// Gives the item field that receives the price of a newly created item: list 3 gives field 8, list
// 7 gives field 28, and any other list outside 1 to 5, or the use of bands, gives field 6.
int CampoPrezzoCreazione(int listino, bool bande) {
  return bande ? 6 : listino >= 1 && listino <= 5 ? 5 + listino : listino == 7 ? 28 : 6;
}

void CreaArticoloDaRiga(TFormVenDet& f, int r, bool silenzioso) {
  const int campoPrezzo = CampoPrezzoCreazione(ListinoCorrente, ParametriDettaglio.TipoSconto == 3);
  CreaArticoloDaCelle(f.JvSg, r, ColonneVendita(), campoPrezzo, 11, f.CostiVisibili, silenzioso);
}

// SegnaArticoliNuovi runs in either case; with crea false its result is not used and no item is
// created.
void CreaArticoliNuovi(TFormVenDet& f, bool silenzioso, bool crea) {
  if (!ArchArticoli) return;
  const std::vector<int> nuove = SegnaArticoliNuovi(f.JvSg, ContaRigheVendita(f), ColonneVendita());
  if (crea) CreaArticoliNuoviRighe(f.JvSg, nuove, [&f, silenzioso](int r) { CreaArticoloDaRiga(f, r, silenzioso); });
}

void CercaArticoloVendita(TFormVenDet& f, bool rapida) {
  TStringGrid& g = f.JvSg;
  if (!ArchArticoli || !ApriRicerca || g.Row < 1) return;
  if (!ApriRicerca(ArchArticoli, "Articolo da inserire", false, true, false, false, false, rapida)) return;
  InserisciArticoliScelti(f);
  if (rapida && g.Row + 1 < g.RowCount) g.Row = g.Row + 1;
}

void AggiornaDatiRighe(TFormVenDet& f) {
  const int n = ContaRigheVendita(f);
  if (n == 0 || !ArchArticoli) return;
  // The choice is a kept preference the detail and loading windows share.
  std::string& scelta = UltFattm3.Fattm3Val11;
  if (!ScegliDatiDaAggiornare(VociDatiDaAggiornare(), scelta)) return;
  // A position missing from the saved choice counts as yes: with "SN" the description is updated,
  // the quantity is not, and everything from the price on is.
  auto si = [&scelta](size_t i) { return i >= scelta.size() || scelta[i] == 'S'; };
  TStringGrid& g = f.JvSg;
  constexpr int kCampiCategorie[4] = {16, 17, 18, 19};
  constexpr int kTipiCategorie[4] = {6, 3, 4, 5};
  for (int r = 1; r <= n; ++r) {
    const std::string codice = TogliSpazi(qoVenIns::Cella(f, cvCodice, r));
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    // Lines without a code, or whose code is not found, keep their cells unchanged.
    if (!e) continue;
    if (si(0)) g.Cells(cvDescrizione, r) = CampoArticolo(e, 3);
    // Refreshed before the price, which is worked out from the quantity now in the cell.
    if (si(1)) g.Cells(cvQuantita, r) = qoVenIns::QuantitaArticolo(e);
    if (si(2)) {
      bool tabella = false;
      g.Cells(cvPrezzo, r) =
          RiformattaNumero(PrezzoArticolo(e, qoVenIns::Cella(f, cvQuantita, r), true, tabella), LeggiDecimaliPrezzo(), true);
    }
    if (si(3)) g.Cells(cvSconto, r) = ScontoIniziale(e);
    if (si(4) && IvaArticoloAmmessa(e))
      g.Cells(cvIva, r) = RiformattaNumero(CampoArticolo(e, 5), OpzioniComuni.FormatoPercentuali, true);
    if (si(5)) g.Cells(cvUnita, r) = CampoArticolo(e, 4);
    // Switches 6 to 9 follow the category columns: k = 2 tests switch 8 and writes field 18,
    // formatted as type 4, two columns after cvCatMerce.
    for (int k = 0; k < 4; ++k)
      if (si(6 + static_cast<size_t>(k)))
        g.Cells(cvCatMerce + k, r) = qoVenIns::CategoriaArticolo(e, kCampiCategorie[k], kTipiCategorie[k]);
    if (si(10)) {
      const std::string costo = RiformattaNumero(CampoArticolo(e, 28), ParametriSys.FormatoCosti, true);
      g.Cells(cvCosto, r) = f.CostiVisibili ? costo : CifraTesto(costo);
    }
  }
  CalcolaTotaliVendita(f);
}

void DoppioClicGriglia(TFormVenDet& f) {
  TStringGrid& g = f.JvSg;
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  if (c == cvIva) {
    g.Cells(cvIva, r) = ScegliCodiceIva(qoVenIns::Cella(f, cvIva, r));
    CalcolaTotaliVendita(f);
    return;
  }
  // The item search opens only on a line without a code, so a double click does not replace an
  // item already entered.
  if (TestoVuoto(qoVenIns::Cella(f, cvCodice, r)))
    CercaArticoloVendita(f, ArchArticoli && ArchArticoli->DAT.GestRicercaRapidaOk);
}
