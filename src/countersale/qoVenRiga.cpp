/*
 * Fills the item panel of the counter sale from one row's cell texts and marks that row by its
 * stock. AggiornaRigaVendita does the main work: it looks the row's code up in the archive, works
 * out stock, price and what remains, hands row and item to MostraPrezziRiga and
 * MostraInfoArticolo, then writes the mark. AggiornaRigaCorrente picks the row and keeps it in
 * RigaPannello, from which the item, photo and bill commands find their item again through
 * ArticoloPannello. Row amounts and TotaliVendita have to be computed before a refresh, because
 * the panel reads them as they stand.
 */
#include "countersale/qoVenRiga.h"

#include <string>

#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "common/qoDomand.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenAgg.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3Info.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoArNote.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoinseriOp.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglProd.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Canvas.h"
#include "warehouse/qoProduz.h"
#include "archive/qoglRighe.h"
#include "common/qoNonDisp.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenInfo.h"
#include "documents/qoAnlDtt.h"
#include "platform/ui/Menus.h"

namespace qoVenRiga {

constexpr const char* kFreccia = " <=== ";
constexpr int32_t kNessunaDistintaVendita = 99999999;  // a line without its own bill

// Reads a quantity text with the quantity format; a blank or unreadable text gives 0 and nothing
// is told.
double Numero(const std::string& testo) {
  bool errore = false;
  const std::string t = TogliSpazi(testo);
  const double v = t.empty() ? 0 : LeggiNumero(t, ParametriSys.FormatoQuantita, errore);
  return errore ? 0 : v;
}

// A composite item that production makes on demand: its stock is never short.
bool Producibile(const ELEM* e) {
  // A prefix test: after trimming and upper-casing, field 59 only has to begin with S. With
  // production switched off no item counts as producible.
  return !ParametriSys.ProduzioneDisattivaOk && Maiuscolo(TogliSpazi(CampoArticolo(e, 59))).rfind("S", 0) == 0;
}

// A transparent label does not paint its background, so Transparent goes off together with setting
// the colour, and back on when the highlight ends.
void Colora(TLabel& l, bool evidenzia, TColor colore) {
  l.Transparent = !evidenzia;
  if (evidenzia)
    l.Color = colore;
  else
    l.ParentColor = true;  // the window's colour
}

// "Quantità NON disponibile (code)" once per item, when the warnings are on and production is off.
void AvvisaQuantita(TFormVenDet& f, const std::string& codice) {
  // Only the last code warned about is remembered: refreshing the same item stays quiet, but going
  // from item A to B and back to A warns for A again.
  if (!ParametriDettaglio.SegnalaGiacenza || !ParametriSys.ProduzioneDisattivaOk) return;
  if (codice == f.UltimoAvvisoQuantita) return;
  f.UltimoAvvisoQuantita = codice;
  MostraAttenzione((ParametriSys.GestImpegnatoOk ? "Quantità NON disponibile (" : "Quantità NON in magazzino (") +
                   codice + ")");
}

// The price label's title by the applied list (bands and other numbers: the first list's).
std::string TitoloListino(int listino) {
  if (listino >= 2 && listino <= 5) return "Prezzo di Vend." + std::to_string(listino);
  if (listino == 7) return "Costo Ultimo";
  if (listino == 6) return "";
  return "Prezzo di Vendita";
}

// The counterpart of Numero for a grid cell, with the format code given by the caller, since each
// column is read with its own.
double Cella(const TFormVenDet& f, int c, int r, int codice) {
  bool errore = false;
  const std::string t = TogliSpazi(f.JvSg.Cells(c, r));
  const double v = t.empty() ? 0 : LeggiNumero(t, codice, errore);
  return errore ? 0 : v;
}

// The discounted price, the price and amount the other way round as to VAT, the suppliers and the
// sale's total as a sum.
void MostraPrezziRiga(TFormVenDet& f, int r, const ELEM* e) {
  const TStringGrid& g = f.JvSg;
  const double q = Cella(f, cvQuantita, r, ParametriSys.FormatoQuantita);
  const double prezzo = Cella(f, cvPrezzo, r, ParametriSys.FormatoPrezzi);
  const double importo = Cella(f, cvImporto, r, ParametriSys.FormatoImportiDoc);
  // The VAT cell becomes a factor: multiplying by it adds the VAT, dividing takes it out.
  const double iva = CalcolaFattoreIva(Cella(f, cvIva, r, OpzioniComuni.FormatoPercentuali));
  const std::string sconto = TogliSpazi(g.Cells(cvSconto, r));
  // A blank discount is factor 1 without parsing; a discount text that works out to 1 also leaves
  // the discounted price hidden.
  const double fattore = sconto.empty() ? 1 : CalcolaFattoreScontoTesto("", sconto);
  const bool scontato = e && !sconto.empty() && fattore != 1;
  f.Label_PrezzoScontato.Visible = f.Label_ValPrezzoScontato.Visible = scontato;
  f.Label_ValPrezzoScontato.Caption = scontato ? FormattaNumero(LeggiDecimaliPrezzo(), false, prezzo * fattore) : "";

  const bool costi = e && f.CostiVisibili;
  for (TLabel* l : {&f.Label_PrezzoIva, &f.Label_ValPrezzoIva, &f.Label_ImportoIva, &f.Label_ValImportoIva})
    l->Visible = costi;
  const bool compresa = ParametriSys.PrezziIvaCompresaOk;
  f.Label_PrezzoIva.Caption = compresa ? "Prezzo IVA esclusa" : "Prezzo IVA compresa";
  f.Label_ImportoIva.Caption = compresa ? "Importo IVA esclusa" : "Importo IVA compresa";
  // The amount on the other side of VAT. With prices including VAT, an amount of 122 and a factor
  // of 1.22 give 100; with prices excluding it, 100 gives 122.
  const double altroImporto = compresa ? Dividi(importo, iva) : importo * iva;
  // The unit price comes from the converted amount over the quantity, not from the price cell, so
  // the line's discount is already in it: 100 over a quantity of 4 shows 25.
  f.Label_ValPrezzoIva.Caption = costi ? FormattaNumero(LeggiDecimaliPrezzo(), false, Dividi(altroImporto, q)) : "";
  f.Label_ValImportoIva.Caption = costi ? FormattaNumero(LeggiDecimaliImporti(), false, altroImporto) : "";

  f.Label_ValFornitori.Caption = e ? AccorciaFornitoriEtichetta(CampoArticolo(e, 23), f.Label_ValFornitori) : std::string();

  // The sale: taxable + VAT = total, each rounded as "Totali" shows it.
  const int fmt = ParametriSys.FormatoImporti;
  // Copies, because ArrotondaFormatta rounds its argument in place and the sale's totals must keep
  // their full precision. Adding the rounded parts keeps the total in step with them: with two
  // decimals 10.004 and 2.204 make 10.00 + 2.20 = 12.20, where the raw sum would show 12.21.
  double imponibile = TotaliVendita.TotImponibile, imposta = TotaliVendita.TotImposta, esente = TotaliVendita.TotEsente;
  const std::string a = ArrotondaFormatta(imponibile, fmt, false), b = ArrotondaFormatta(imposta, fmt, false);
  ArrotondaFormatta(esente, fmt, false);
  f.Label_ValTotaleInfo.Caption = ComponiSomma(a, b, FormattaNumero(fmt, false, imponibile + imposta + esente));
}

// A field's name and value, blank when the item leaves the value blank.
std::string CampoConNome(const ELEM* e, int def) {
  return e && TestoNonVuoto(CampoArticolo(e, def)) ? CampoConNomeArticolo(e, def) : std::string();
}

// The rest of "Info": earlier costs with their dates, average cost and price, markups, discounts,
// the item's "Info" and pieces per pack, the warehouses' quantities.
void MostraInfoArticolo(TFormVenDet& f, int r, const ELEM* e) {
  const TStringGrid& g = f.JvSg;
  const bool costi = e && f.CostiVisibili;
  // Cost labels are hidden as a group when there is no item or the costs are not to be seen; their
  // texts are blanked further down as well.
  for (TLabel* l : {&f.Label_CostoPenultimo, &f.Label_ValCostoPenultimo, &f.Label_CostoTerzultimo,
                    &f.Label_ValCostoTerzultimo, &f.Label_CostoMedio, &f.Label_ValCostoMedio,
                    &f.Label_RicaricoArticolo, &f.Label_ValRicaricoArticolo, &f.Label_RicaricoEffettivo,
                    &f.Label_ValRicaricoEffettivo})
    l->Visible = costi;
  // Prices with VAT and costs without: the last cost with the line's VAT beside them.
  const bool costoIva = costi && ParametriSys.PrezziIvaCompresaOk && !ParametriSys.CostiIvaCompresaOk;
  for (TLabel* l : {&f.Label_CostoIva, &f.Label_ValCostoIva, &f.Label_CostiIva}) l->Visible = costoIva;

  const std::string sconto = TogliSpazi(g.Cells(cvSconto, r));
  f.Label_ValScontoConsigliato.Caption = e ? CampoArticolo(e, 11) : "";
  f.Label_ValScontoEffettivo.Caption = e ? sconto : "";
  f.Label_ValPrezzoMedio.Caption = e ? CampoArticolo(e, 36) : "";
  f.Label_InfoArticolo.Caption = CampoConNome(e, 45);
  MostraPrezziInfo(f, r);
  f.Label_Pezzi.Caption = CampoConNome(e, 42);
  f.Label_Magazzini.Caption = e ? TestoMagazziniArticolo(e) : "";
  f.Label_Magazzini2.Caption = f.Label_Magazzini.Caption;
  // The photo beside the totals, with an item and "Foto" ticked.
  ELEM* foto = f.CheckBox_Foto.Visible && f.CheckBox_Foto.Checked ? const_cast<ELEM*>(e) : nullptr;
  // Without an item, or with "Foto" unticked, the panel is hidden and no photo is read.
  f.Panel_Foto.Visible = foto != nullptr;
  if (foto) {
    f.FrameVsFt.CheckBox_VisFoto.Checked = true;
    f.FrameVsFt.LeggiFoto(ArchArticoli, foto, true);
  }

  // These stay empty unless the costs are visible, and are assigned to the labels in either case,
  // so no cost of the previous item remains in a caption.
  std::string costiDate[3], costoMedio, ricaricoArticolo, ricarico, costoConIva;
  if (costi) {
    // Costs and their dates run in parallel from the last to the third last: fields 28, 29, 30
    // with dates 24, 25, 26. For k = 1 that is cost 29 with date 25; a blank date adds nothing.
    for (int k = 0; k < 3; ++k) {
      costiDate[k] = CampoArticolo(e, 28 + k);
      const std::string data = CampoArticolo(e, 24 + k);
      if (TestoNonVuoto(data)) costiDate[k] += "  " + data;
    }
    costoMedio = CampoArticolo(e, 31) + std::string(6, ' ') + CampoArticolo(e, 52);
    ricaricoArticolo = CampoArticolo(e, 15);
    // The markup of the discounted price on the last cost; warns once when the price is not above it.
    const double prezzo = Cella(f, cvPrezzo, r, ParametriSys.FormatoPrezzi);
    // The check has to see what the customer really pays, so the row's discount is applied to the
    // price first.
    const double fattore = sconto.empty() ? 1 : CalcolaFattoreScontoTesto("", sconto);
    const std::string iva = TogliSpazi(g.Cells(cvIva, r));
    // Fills ricarico, shown below as the effective markup. It runs only with the costs visible, so
    // with hidden costs no price warning comes from here.
    ControllaPrezzoCosto(TogliSpazi(g.Cells(cvDescrizione, r)), FormattaNumero(LeggiDecimaliPrezzo(), false, prezzo * fattore),
                         CampoArticolo(e, 28), iva, true, ricarico);
    if (costoIva) {
      // The archive's cost is text in the cost format; it is turned into a number, multiplied by
      // the row's VAT factor and written in the price format, to be compared with prices that
      // include VAT.
      const double ultimo = LeggiNumeroOZero(CampoArticolo(e, 28), ParametriSys.FormatoCosti);
      costoConIva = FormattaNumero(ParametriSys.FormatoPrezzi, false, ultimo * CalcolaFattoreIvaTesto(iva));
    }
  }
  f.Label_ValCostoUltimo.Caption = costiDate[0];
  f.Label_ValCostoPenultimo.Caption = costiDate[1];
  f.Label_ValCostoTerzultimo.Caption = costiDate[2];
  f.Label_ValCostoMedio.Caption = costoMedio;
  f.Label_ValRicaricoArticolo.Caption = ricaricoArticolo;
  f.Label_ValRicaricoEffettivo.Caption = ricarico;
  f.Label_ValCostoIva.Caption = costoConIva;
}

// The item of the row the panel shows, and that row.
ELEM* ArticoloPannello(TFormVenDet& f, int& r) {
  // r is set even when the result is null. RigaPannello is used when a row has been recorded, else
  // the grid's current row.
  r = f.RigaPannello > 0 ? f.RigaPannello : f.JvSg.Row;
  const TStringGrid& g = f.JvSg;
  // RigaPannello holds the row before any step up, so the rule of AggiornaRigaCorrente is applied
  // again here; otherwise the commands would find no item while the panel shows the line above.
  if (g.Col == cvCodice && r > 1 && TestoVuoto(g.Cells(cvCodice, r)) && TestoVuoto(g.Cells(cvDescrizione, r))) --r;
  const std::string codice = r >= 1 ? TogliSpazi(g.Cells(cvCodice, r)) : std::string();
  return codice.empty() ? nullptr : CercaArticolo(codice, 1);
}

}  // namespace qoVenRiga

TColor ColoreMarcaVendita(const std::string& marca, int riga) {
  return ColoreMarcaRiga(marca, riga, ParametriSys.ColoreRigheGriglia);
}

void AggiornaRigaCorrente(TFormVenDet& f) {
  TStringGrid& g = f.JvSg;
  int r = g.Row;
  if (r < 1) return;
  // Recorded before the step up below; ArticoloPannello relies on that and repeats the step
  // itself.
  f.RigaPannello = r;
  const auto vuota = [&g](int riga) {
    return TestoVuoto(g.Cells(cvCodice, riga)) && TestoVuoto(g.Cells(cvDescrizione, riga));
  };
  if (g.Col == cvCodice && r > 1 && vuota(r)) --r;  // the first empty row shows the line above
  AggiornaRigaVendita(f, r);
}

void AggiornaRigaVendita(TFormVenDet& f, int r) {
  TStringGrid& g = f.JvSg;
  if (r < 1 || r >= g.RowCount) return;
  const std::string codice = TogliSpazi(g.Cells(cvCodice, r));
  const ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  // The whole "e or blank code" test decides: a found item or a blank code starts without a mark,
  // only an unknown code starts with "3". Marks "1" and "2" are set further down, inside the
  // branch that has an item.
  std::string marca = e || codice.empty() ? "" : "3";
  // A code the archive does not know is told by the counter sale's own switch.
  if (!marca.empty())
    AvvisaArticoloMancante(codice, TogliSpazi(g.Cells(cvDescrizione, r)), ParametriDettaglio.SegnalaGiacenza);

  // Cleared first because only the branch with an item fills them again; a blank or unknown code
  // would otherwise keep the previous item's figures.
  f.Label_ValQuantita.Caption = f.Label_ValScorta.Caption = f.Label_ValPrezzoVendita.Caption = "";
  f.Label_PrezzoVendita.Caption = qoVenRiga::TitoloListino(ListinoCorrente);
  // The price takes the colour of the list's item field.
  const int campoListino = ListinoCorrente >= 1 && ListinoCorrente <= 5 ? 5 + ListinoCorrente : ListinoCorrente == 7 ? 28 : 6;
  // Lists 1 to 5 map to fields 6 to 10 (list 3 to field 8) and list 7 to field 28; other values
  // fall back to field 6.
  f.Label_ValPrezzoVendita.Font.Color = TrovaColoreCampoArticoli(campoListino, clBlue, false);
  f.Label_ValPrezzoVendita.ParentFont = false;
  f.Label_CostoUltimo.Visible = f.Label_ValCostoUltimo.Visible = e && f.CostiVisibili;
  f.Label_Restano.Visible = f.Label_ValRestano.Visible = false;
  // Takes away the highlights the previous row may have left, before this row's own are decided.
  for (TLabel* l : {&f.Label_Restano, &f.Label_ValRestano, &f.Label_Scorta, &f.Label_ValScorta})
    qoVenRiga::Colora(*l, false, 0);
  if (e) {
    const std::string attuale = CampoArticolo(e, 22);
    std::string testoQta = TogliSpazi(attuale).empty() ? "0" : attuale;
    std::string disponibile;
    if (ParametriSys.GestImpegnatoOk && ServiziInfoDettaglio.FormattaQtaDisponibile)
      disponibile = ServiziInfoDettaglio.FormattaQtaDisponibile(e);
    f.Label_ValQuantita.Caption = testoQta + disponibile;
    f.Label_Quantita.Hint = f.Label_ValQuantita.Hint =
        disponibile.empty() ? "Quantità in magazzino" : "Quantità in magazzino e quantità disponibile";
    // Asked without promotions, so the panel shows the plain list price for the row's quantity; it
    // can differ from the price in the cell.
    bool daTabella = false;
    const std::string prezzo = PrezzoArticolo(e, g.Cells(cvQuantita, r), false, daTabella);
    f.Label_ValPrezzoVendita.Caption = ListinoCorrente == 6 ? std::string() : prezzo + (daTabella ? " (Tab)" : "");
    const std::string minimaTesto = CampoArticolo(e, 12);
    f.Label_ValScorta.Caption = TogliSpazi(minimaTesto).empty() ? "0" : minimaTesto;

    // The notes marked for the counter sale, once until another item's notes are shown.
    const int campoNote = ArchArticoli ? ArchArticoli->DAT.NcNote : 0;
    const std::string nota = campoNote > 0 ? CampoArticolo(e, campoNote) : std::string();
    // Only the code last shown is remembered, so the notes do not open at each refresh of the row;
    // CancellaRigaVendita forgets it.
    if (!nota.empty() && ControllaNotaDocumento('V', nota) && codice != f.UltimoCodiceNota) {
      // Set before the notes window opens, so that a refresh while it is open does not show the
      // same notes again.
      f.UltimoCodiceNota = codice;
      std::string risultato = nota;
      MostraNoteElemento(CampoArticolo(e, 3), nota, ArchArticoli, risultato, true, e->CodiceInt);
    }

    // Numero is not used here because it would turn an unreadable quantity into 0 unnoticed; the
    // error flag is kept, and such a quantity leaves out the whole "what remains" part, as a zero
    // one does.
    bool errore = false;
    const std::string qTesto = TogliSpazi(g.Cells(cvQuantita, r));
    const double q = qTesto.empty() ? 0 : LeggiNumero(qTesto, ParametriSys.FormatoQuantita, errore);
    if (!errore && NumeroNonZero(q)) {
      // With committed quantities managed the available quantity is the base, else the stock. A
      // base of 5 and a line of 8 leave -3; a negative quantity, as on returned goods, raises what
      // remains.
      const double base = qoVenRiga::Numero(CampoArticolo(e, ParametriSys.GestImpegnatoOk ? 68 : 22));
      const double resta = base - q;
      f.Label_Restano.Visible = f.Label_ValRestano.Visible = true;
      std::string testo = FormattaNumero(ParametriSys.FormatoQuantita, false, resta);
      const bool producibile = qoVenRiga::Producibile(e);
      // The second test keeps a result a hair below zero, left by floating-point subtraction, from
      // counting as a shortage.
      if (resta < 0 && NumeroNonZero(resta)) {
        // Never speaks for an item Producibile accepts: the warning needs production off,
        // Producibile needs it on.
        qoVenRiga::AvvisaQuantita(f, codice);
        qoVenRiga::Colora(f.Label_Restano, true, kColoreRestanoNegativo);
        qoVenRiga::Colora(f.Label_ValRestano, true, kColoreRestanoNegativo);
        testo += qoVenRiga::kFreccia;
        // A producible item still gets the coloured labels and the arrow, but its row keeps no
        // shortage mark.
        if (!producibile) marca = "2";
      }
      f.Label_ValRestano.Caption = testo;
      const double minima = qoVenRiga::Numero(minimaTesto);
      // A blank or zero minimum means no limit, and remaining exactly at the minimum is not below
      // it. With a minimum of 10, a stock of 12 and a line of 3, 9 remain and the row is marked
      // "1".
      if (NumeroNonZero(minima) && resta < minima) {
        qoVenRiga::Colora(f.Label_Scorta, true, kColoreSottoScortaMinima);
        qoVenRiga::Colora(f.Label_ValScorta, true, kColoreSottoScortaMinima);
        f.Label_ValScorta.Caption = std::string(f.Label_ValScorta.Caption) + qoVenRiga::kFreccia;
        // A shortage outranks the minimum stock: with "2" already set, only the labels are
        // coloured.
        if (marca.empty() && !producibile) marca = "1";
      }
    }
  }
  qoVenRiga::MostraPrezziRiga(f, r, e);
  qoVenRiga::MostraInfoArticolo(f, r, e);
  if (codice.empty()) marca.clear();
  for (TMenuItem* m : {f.VisualizzaArticolo1, f.VisualizzaAnagrafica1, f.VisualizzaFoto1, f.GraficoDistinta1})
    if (m) m->Enabled = e != nullptr;
  if (f.DistintaBase1) f.DistintaBase1->Enabled = e != nullptr && !codice.empty();
  if (f.CreaDatiRiga1) AggiornaComandiRiga(f, r);
  // Written and repainted only on a change, since this runs at each refresh of the row and the
  // mark colours the row in the grid.
  if (std::string(g.Cells(cvMarca, r)) != marca) {
    g.Cells(cvMarca, r) = marca;
    g.Invalidate();
  }
}

void CancellaRigaVendita(TFormVenDet& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1 || r >= g.RowCount) return;
  // Empties the cells up to the bill reference, the row's mark included; the row itself stays in
  // the grid and the rows below do not move up.
  for (int c = 1; c <= cvDistinta; ++c) g.Cells(c, r) = "";
  f.UltimoCodiceNota.clear();
  // Totals before the panel, because the panel shows the sale's total from TotaliVendita.
  CalcolaTotaliVendita(f);
  AggiornaRigaCorrente(f);
  g.Invalidate();
}

void VisualizzaArticoloVendita(TFormVenDet& f) {
  int r = 0;
  ELEM* e = qoVenRiga::ArticoloPannello(f, r);
  if (!e || !ArchArticoli) return;
  // The code is kept as text because the item is looked up again after saving instead of reusing
  // e. If the code is no longer found then, the row keeps its cells.
  const std::string codice = TogliSpazi(f.JvSg.Cells(cvCodice, r));
  if (ApriElemento(ArchArticoli, e, ModoElemModifica, false)) {
    // The saved item may have new prices or a new description: the row takes it again.
    if (ELEM* dopo = CercaArticolo(codice, 1)) {
      // The insertion works through the grid's current row, so the cursor is moved to r for it and
      // put back afterwards.
      const int riga = f.JvSg.Row, colonna = f.JvSg.Col;
      // InserisciArticoliScelti takes the items ticked in the archive: older ticks are cleared so
      // that only this item enters, and its own tick is removed after.
      ImpostaValidoSel(ArchArticoli->PE, false);
      dopo->ValidoSel = true;
      ArchArticoli->PElemtr = dopo;
      f.JvSg.Row = r;
      InserisciArticoliScelti(f);
      ImpostaValidoSel(ArchArticoli->PE, false);
      f.JvSg.Row = riga;
      f.JvSg.Col = colonna;
    }
  }
  // Runs after a cancelled window too, so the panel follows the archive in either case.
  AggiornaRigaVendita(f, r);
}

void VisualizzaFotoVendita(TFormVenDet& f) {
  int r = 0;
  if (!qoVenRiga::ArticoloPannello(f, r)) return;
  MostraFotoArticolo(TogliSpazi(f.JvSg.Cells(cvCodice, r)));
}

void CatalogoFotoVendita(TFormVenDet& f) { CatalogoFotoRighe(f.JvSg, ContaRigheVendita(f), cvCodice); }

void CatalogoFotoRighe(const TStringGrid& g, int righe, int colonna) {
  if (!ArchArticoli) return;
  // The catalogue's items are chosen by ticking them in the archive, so ticks left from an earlier
  // choice have to go first.
  ImpostaValidoSel(ArchArticoli->PE, false);
  bool alcuno = false;
  for (int r = 1; r <= righe; ++r) {
    const std::string codice = TogliSpazi(g.Cells(colonna, r));
    // Blank and unknown codes are passed over; a code on several lines only ticks the same item
    // again, so it counts once.
    if (ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1)) {
      e->ValidoSel = true;
      alcuno = true;
    }
  }
  // The archive's current element goes back to the start of the list, even when no item was found
  // and the catalogue does not open.
  ArchArticoli->PElemtr = ArchArticoli->PE;
  if (!alcuno) return;
  if (MostraCatalogoFoto)
    MostraCatalogoFoto(ArchArticoli, false);  // the hook the search window uses too
  else
    FunzioneNonDisponibile();
}

void AnalisiCostiVendita(TFormVenDet& f) {
  if (!f.CostiVisibili) return;
  // The analysis works on the shared list ListaRigheDoc, filled here from the grid and emptied at
  // the end, also when it held no line and nothing was opened.
  RigheDaGriglia(f, false);
  if (ListaRigheDoc.PrimaRigaDoc) ApriAnalisiDocumento("Analisi " + std::string(f.Caption), true, false);
  SvuotaRighe();
}

void TFormVenDet::Label_MagazziniClick(TObject*) { MagazziniRigheVendita(*this, false); }

void TFormVenDet::CheckBox_FotoClick(TObject*) {
  // Assigned only when the two boxes differ, so that they do not keep setting each other off; the
  // refresh then shows or hides the photo.
  if (FrameVsFt.CheckBox_VisFoto.Checked != CheckBox_Foto.Checked) FrameVsFt.CheckBox_VisFoto.Checked = CheckBox_Foto.Checked;
  AggiornaRigaCorrente(*this);
}

void GraficoDistintaVendita(TFormVenDet& f) {
  int r = 0;
  if (ELEM* e = qoVenRiga::ArticoloPannello(f, r)) MostraAlberoDistinta(ArchArticoli, e);
}

void DistintaBaseVendita(TFormVenDet& f) {
  int r = 0;
  ELEM* e = qoVenRiga::ArticoloPannello(f, r);
  if (!e || !ArchArticoli) return;
  TStringGrid& g = f.JvSg;
  const std::string testo = TogliSpazi(g.Cells(cvDistinta, r));
  bool errore = false;
  // The cell holds a number with a check letter. A blank cell gives 0 and is accepted; otherwise
  // both number and letter have to be right, or the command stops before the bill is opened.
  int32_t riferimento = testo.empty() ? 0 : LeggiNumeroControllo(testo, errore);
  if (errore || (!testo.empty() && !ControllaLetteraControllo(testo))) {
    MostraErrore("Valore numerico errato (" + testo + ")");
    return;
  }
  // Tells the bill window that the line has no bill of its own yet; riferimento comes back with
  // the reference to store.
  if (riferimento == 0) riferimento = qoVenRiga::kNessunaDistintaVendita;
  if (!ModificaDistintaRiga(ArchArticoli, e, riferimento)) return;
  // Without a valid reference the line has no bill of its own: the cell is emptied, and cost and
  // price stay as they were.
  if (!CodiceValido(riferimento)) {
    g.Cells(cvDistinta, r) = "";
    return;
  }
  g.Cells(cvDistinta, r) = FormattaCodiceControllo(riferimento);
  // The production side leaves the bill's cost here as text; when it is empty there is nothing to
  // carry over to the line.
  const std::string& testoCosto = StatoProduz.CostoProdottoDistinta;
  if (testoCosto.empty()) return;
  const double costo = LeggiNumeroOZero(testoCosto, ParametriSys.FormatoCosti);
  if (DistintaRigaAggiornaCosto()) g.Cells(cvCosto, r) = FormattaNumero(ParametriSys.FormatoCosti, false, costo);
  // The new price is the bill's cost raised by the item's markup: cost 10 and markup 30 give 10 x
  // 1.30 = 13. With either of them zero the line keeps its price.
  const double ricarico = LeggiNumeroOZero(CampoArticolo(e, 15), OpzioniComuni.FormatoPercentuali);
  if (DistintaRigaAggiornaPrezzo() && NumeroNonZero(costo) && NumeroNonZero(ricarico)) {
    g.Cells(cvPrezzo, r) = FormattaNumero(LeggiDecimaliPrezzo(), false, costo * (1 + ricarico / 100));
    bool errato = false;
    // Amount and totals depend on the price and not on the cost, so they are computed again only
    // when the price was replaced.
    CalcolaImportoRigaGriglia(f, r, errato);
    CalcolaTotaliVendita(f);
  }
}

void ColoraEtichetteCampi(std::initializer_list<EtichettaCampo> etichette) {
  for (const EtichettaCampo& c : etichette) {
    // Titolo may be null, for values without a caption of their own; Valore is used unchecked and
    // has to be given.
    if (c.Titolo) {
      c.Titolo->Font.Color = TrovaColoreCampoArticoli(c.Campo, clBlack, true);
      c.Titolo->ParentFont = false;
    }
    c.Valore->Font.Color = TrovaColoreCampoArticoli(c.Campo, c.Predefinito, false);
    // With ParentFont left on, the label would follow the window's font and lose the colour.
    c.Valore->ParentFont = false;
  }
}

void ColoriEtichetteVendita(TFormVenDet& f) {
  // The label of the applied price is not in this table: its field changes with the list, so
  // AggiornaRigaVendita colours it at each refresh. Both markup labels take the colour of field
  // 15, though the effective one is computed.
  ColoraEtichetteCampi({{&f.Label_Quantita, &f.Label_ValQuantita, 22, clBlue},
                        {&f.Label_Scorta, &f.Label_ValScorta, 12, clBlue},
                        {nullptr, &f.Label_Prezzo1, 6, clBlue},
                        {nullptr, &f.Label_Prezzo2, 7, clBlue},
                        {nullptr, &f.Label_Prezzo3, 8, clBlue},
                        {nullptr, &f.Label_Prezzo4, 9, clBlue},
                        {nullptr, &f.Label_Prezzo5, 10, clBlue},
                        {&f.Label_CostoUltimo, &f.Label_ValCostoUltimo, 28, clNavy},
                        {&f.Label_CostoPenultimo, &f.Label_ValCostoPenultimo, 29, clNavy},
                        {&f.Label_CostoTerzultimo, &f.Label_ValCostoTerzultimo, 30, clNavy},
                        {&f.Label_CostoMedio, &f.Label_ValCostoMedio, 31, clNavy},
                        {&f.Label_PrezzoMedio, &f.Label_ValPrezzoMedio, 36, clBlue},
                        {&f.Label_ScontoConsigliato, &f.Label_ValScontoConsigliato, 11, clMaroon},
                        {&f.Label_RicaricoArticolo, &f.Label_ValRicaricoArticolo, 15, clFuchsia},
                        {&f.Label_RicaricoEffettivo, &f.Label_ValRicaricoEffettivo, 15, clFuchsia},
                        {nullptr, &f.Label_InfoArticolo, 45, clRed},
                        {&f.Label_Fornitori, &f.Label_ValFornitori, 23, clNavy}});
}
