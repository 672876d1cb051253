/*
 * Shows a document's lines in a grid with amount, cost and margin net of VAT, optionally grouped
 * by article and closed by totals and averages. The grid is only a view: AnalizzaDocumento
 * rebuilds it from the shared ListaRigheDoc at opening, at a click on an option and after a price
 * list is applied. Applying a list writes the new prices into the document's own lines, and
 * ApriAnalisiDocumento tells its caller so. The sale or purchase side, held in Vendita, steers
 * headings, colours and available lists, so it must be set before the other steps.
 */
#include "documents/qoAnlDtt.h"

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoAnlDttForm.h"
#include "documents/qoPrezziRiga.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

namespace qoAnlDtt {
namespace {

constexpr int kStampaAnalisi = 25;
constexpr int kScontoAFasce = 3;  // "Nel dett. usa sconto": "a fasce"

std::string Numero(int codice, double v) { return FormattaNumero(codice, true, v); }

// The price or cost without VAT when the side's prices include it.
double SenzaIva(bool applica, double v, double codiceIva) {
  // ScorporaIva changes the value passed to it; v is this function's own copy, so the line's price
  // or cost stays as it was.
  ScorporaIva(applica, v, codiceIva);
  return v;
}

using F = TFormAnlDtt;
constexpr DatiFinestra kFinestra{.Nome = "FormAnlDtt", .Caption = "Analisi Documento", .Larghezza = 900,
                                 .Altezza = 500, .Posizione = poScreenCenter};
// A list's number, in blue bold, applies that list's prices.
template <auto L>
constexpr RigaFinestra<F> Listino(const char* numero, const char* hint, int n) {
  // The numbers stand 22 pixels apart: list 1 at 576, list 5 at 576 + 4 * 22 = 664. Their clicks
  // are bound in the constructor.
  return Ctrl<L>(numero, 576 + (n - 1) * 22, 10, 16, 13).Suggerisce(hint).Con([](TLabel& l) {
    l.Font.Color = clBlue;
    l.Font.Style = fsBold;
  });
}
// The boxes carry no caption; their text is in the labels beside them, which the constructor makes
// clickable.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 58).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::CheckBox1>(nullptr, 8, 8, 17, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Label1>("Raggruppa articoli", 28, 10, 190, 13),
    // Ticked before the handlers are bound: the grid is not there yet.
    Ctrl<&F::CheckBox2>(nullptr, 150, 8, 17, 17).Con([](TCheckBox& c) { c.Checked = true; }).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Label2>("CalcolaTotali", 170, 10, 190, 13),
    Ctrl<&F::CheckBox3>(nullptr, 260, 8, 17, 17).Clic<&F::OpzioneClick>(),
    Ctrl<&F::Label3>("Analizza anche gli importi = 0", 280, 10, 190, 13),
    Ctrl<&F::Label_NB>("N.B. Prezzi e costo IVA esclusa", 8, 36, 220, 13).Con([](TLabel& l) {
      l.Font.Color = clMaroon;
    }),
    Ctrl<&F::Label_Applica>("Applica il Listino:", 470, 10, 100, 13),
    Listino<&F::Label_L1>("1", "Applica a tutti gli articoli i prezzi del listino 1", 1),
    Listino<&F::Label_L2>("2", "Applica a tutti gli articoli i prezzi del listino 2", 2),
    Listino<&F::Label_L3>("3", "Applica a tutti gli articoli i prezzi del listino 3", 3),
    Listino<&F::Label_L4>("4", "Applica a tutti gli articoli i prezzi del listino 4", 4),
    Listino<&F::Label_L5>("5", "Applica a tutti gli articoli i prezzi del listino 5", 5),
    Ctrl<&F::Button_Stampa>("Stampa", 716, 16, 80, 25).Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 804, 16, 80, 25)
        .Con([](TButton& b) { b.Cancel = true; })
        .Clic<&F::Button_ChiudiClick>(),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = kColonneAnalisi;
          // One heading row and 100 lines to start with; AnalizzaDocumento adds rows by the
          // hundred as they are needed.
          g.RowCount = 101;
          g.FixedCols = 0;
          g.FixedRows = 1;
          g.LeftCol = 0;
          g.Col = 0;
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goRowSelect;
        })
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid1DrawCell>(),
};

}  // namespace
}  // namespace qoAnlDtt

TColor ColoreTestoAnalisi(int col, const std::string& testo, bool vendita) {
  switch (col) {
    case anPrezzo: return clNavy;
    case anCosto:
    case anCostoTotale: return clMaroon;
    case anUtile:
    case anRicarico: {
      const bool negativo = testo.find('-') != std::string::npos;
      // Judged on the text, by its minus sign. In a sale a negative profit is red and a positive
      // one green; in a purchase the figure is an increase in cost, so the colours swap: "5,00" is
      // red and "-5,00" green.
      return negativo == vendita ? clRed : clGreen;
    }
    default: return clBlack;
  }
}

TFormAnlDtt::TFormAnlDtt() : TForm("TFormAnlDtt") {
  DisponiFinestra(*this, qoAnlDtt::kFinestra, qoAnlDtt::kControlli);
  // A caption toggles its box too; a list's number applies that list.
  for (auto [casella, etichetta] : {std::pair{&CheckBox1, &Label1}, {&CheckBox2, &Label2}, {&CheckBox3, &Label3}})
    etichetta->OnClick = [c = casella](TObject*) { c->Checked = !c->Checked; };
  for (int n = 1; n <= 5; ++n) EtichettaListino(n)->OnClick = [this, n](TObject*) { ApplicaListino(n); };
  Cornice.Collega(*this, PostoCornice::Conservato);
}

// Gives null outside 1 to 5; the callers here loop over exactly that range and use the result
// unchecked.
TLabel* TFormAnlDtt::EtichettaListino(int n) {
  TLabel* l[5] = {&Label_L1, &Label_L2, &Label_L3, &Label_L4, &Label_L5};
  return n >= 1 && n <= 5 ? l[n - 1] : nullptr;
}

void TFormAnlDtt::ImpostaListini(bool applicabile) {
  // Lists are offered only for a sale, when the caller allows it and when the discount in the
  // detail is not by bands. The labels are the only place where the last two conditions are
  // applied: ApplicaListino itself checks just the side and the number.
  const bool mostra = Vendita && applicabile && ParametriDocumento.TipoScontoDettaglio != qoAnlDtt::kScontoAFasce;
  Label_Applica.Visible = mostra;
  for (int n = 1; n <= 5; ++n) EtichettaListino(n)->Visible = mostra;
}

void TFormAnlDtt::ScriviIntestazioni() {
  const char* comuni[] = {"Cod. Art.", "Descrizione", "UM", "Q.tà", "Sc.%"};
  for (int c = 0; c < 5; ++c) StringGrid1.Cells(c, 0) = comuni[c];
  StringGrid1.Cells(anPrezzo, 0) = Vendita ? "Prezzo" : "Costo";
  StringGrid1.Cells(anImporto, 0) = "Importo";
  StringGrid1.Cells(anCosto, 0) = "Costo Ult.";
  StringGrid1.Cells(anCostoTotale, 0) = "Costo Tot.";
  StringGrid1.Cells(anUtile, 0) = Vendita ? "Utile" : "Aumento";
  StringGrid1.Cells(anRicarico, 0) = Vendita ? "Ricarico %" : " in %";
}

// One pass over the document's lines fills the grid and adds up the totals. Totals are kept as
// numbers beside the grid, so rounding of the displayed texts does not enter them.
void TFormAnlDtt::AnalizzaDocumento() {
  TStringGrid& g = StringGrid1;
  // Rows are emptied, never removed, so a shorter result leaves nothing of the previous one
  // behind.
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < kColonneAnalisi; ++c) g.Cells(c, r) = "";
  using qoAnlDtt::Numero, qoAnlDtt::SenzaIva;
  const RecParametriSys& s = ParametriSys;
  const bool ivaPrezzi = PrezziConIva(Vendita);
  const bool ivaCosti = s.CostiIvaCompresaOk;
  const bool raggruppa = CheckBox1.Checked;
  const bool zeri = CheckBox3.Checked;
  double lordo = 0, importi = 0, costi = 0, utili = 0, quantita = 0;
  int ultima = 0;  // the last row written
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    const RecRigaLista& l = riga->Riga;
    // 0 means no row yet for this article, as row 0 holds the headings. Only rows already written
    // are searched, so an article's first counted line opens its row.
    int gruppo = 0;
    if (raggruppa)
      for (int r = 1; r <= ultima && !gruppo; ++r)
        if (g.Cells(anCodice, r) == l.Codice) gruppo = r;
    const double q = l.Quantita;
    const double p = SenzaIva(ivaPrezzi, l.Prezzo, l.CodiceIva);
    const double c = SenzaIva(ivaCosti, l.Costo, l.CodiceIva);
    // The amount is also stored in the document's line, and this happens before the filter on zero
    // amounts, so skipped lines are updated as well.
    riga->Importo = CalcolaImportoRiga(riga);
    const double a = SenzaIva(ivaPrezzi, riga->Importo, l.CodiceIva);
    // A skipped line counts nowhere: its quantity and cost stay out of the totals too.
    if (!zeri && a == 0) continue;
    const double t = c * q;
    const double u = a - t;
    const double f = CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
    // Markup of the discounted price over the cost: price 100, factor 0.9 and cost 60 give 90 / 60
    // = 1.5, shown as 50. A ratio of 0 is shown as 0 and not as -100.
    const double rapporto = Dividi(f * p, c);
    const double ricarico = rapporto == 0 ? 0 : rapporto * 100 - 100;
    lordo += p * q, importi += a, costi += t, utili += u, quantita += q;
    if (gruppo) {
      // The group's row is its own accumulator: sums are read back from the cell texts. Price and
      // cost become averages over the quantity: 2 pieces for 20 and then 3 for 25 give quantity 5,
      // amount 45, price 9. That price already includes the discounts, unlike a single line's, so
      // the discount cell is emptied, and the markup with it.
      g.Cells(anQuantita, gruppo) = SommaValoreTesto(g.Cells(anQuantita, gruppo), s.FormatoQuantita, q);
      g.Cells(anImporto, gruppo) = SommaValoreTesto(g.Cells(anImporto, gruppo), s.FormatoImporti, a);
      g.Cells(anCostoTotale, gruppo) = SommaValoreTesto(g.Cells(anCostoTotale, gruppo), s.FormatoImporti, t);
      g.Cells(anUtile, gruppo) = SommaValoreTesto(g.Cells(anUtile, gruppo), s.FormatoImporti, u);
      const double qg = LeggiNumeroOZero(g.Cells(anQuantita, gruppo), s.FormatoQuantita);
      g.Cells(anPrezzo, gruppo) =
          Numero(s.FormatoPrezzi, Dividi(LeggiNumeroOZero(g.Cells(anImporto, gruppo), s.FormatoImporti), qg));
      g.Cells(anCosto, gruppo) =
          Numero(s.FormatoCosti, Dividi(LeggiNumeroOZero(g.Cells(anCostoTotale, gruppo), s.FormatoImporti), qg));
      g.Cells(anSconto, gruppo) = "";
      g.Cells(anRicarico, gruppo) = "";
      continue;
    }
    // Keeps at least ten rows free before writing. With 101 rows the grid grows when 91 are used,
    // as 101 - 1 - 91 = 9.
    if (g.RowCount - 1 - ultima < 10) g.RowCount = g.RowCount + 100;
    ++ultima;
    g.SetRowCells(ultima, {l.Codice, l.Descrizione, l.UnitaMisura, Numero(s.FormatoQuantita, q),
                           FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1), Numero(s.FormatoPrezzi, p),
                           Numero(s.FormatoImporti, a), Numero(s.FormatoCosti, c), Numero(s.FormatoImporti, t),
                           Numero(s.FormatoImporti, u), Numero(s.FormatoPercentualiNeg, ricarico)});
  }
  if (!CheckBox2.Checked) return;
  if (g.RowCount - 1 - ultima < 5) g.RowCount = g.RowCount + 100;
  // One row stays empty between the lines and the totals: after 7 lines the totals are in row 9
  // and the averages in row 10.
  const int totali = ultima + 2;
  g.Cells(anDescrizione, totali) = "Totali";
  g.Cells(anQuantita, totali) = Numero(s.FormatoQuantita, quantita);
  g.Cells(anImporto, totali) = Numero(s.FormatoImporti, importi);
  g.Cells(anCostoTotale, totali) = Numero(s.FormatoImporti, costi);
  g.Cells(anUtile, totali) = Numero(s.FormatoImporti, utili);
  const int medi = totali + 1;
  g.Cells(anDescrizione, medi) = "Valori Medi";
  // Average discount, from the value before and after discounts: 200 against 180 gives 20 * 100 /
  // 200 = 10. The average price below is taken before discounts, the average amount after them.
  g.Cells(anSconto, medi) = Numero(s.FormatoPercentualiNeg, Dividi((lordo - importi) * 100, lordo));
  g.Cells(anPrezzo, medi) = Numero(s.FormatoPrezzi, Dividi(lordo, quantita));
  g.Cells(anImporto, medi) = Numero(s.FormatoImporti, Dividi(importi, quantita));
  g.Cells(anCosto, medi) = Numero(s.FormatoCosti, Dividi(costi, quantita));
  // The average markup comes from the totals and is not a mean of the lines' percentages, so large
  // lines weigh more: 180 over 120 gives 1.5, shown as 50.
  const double rapporto = Dividi(importi, costi);
  g.Cells(anRicarico, medi) = Numero(s.FormatoPercentualiNeg, rapporto == 0 ? 0 : rapporto * 100 - 100);
}

void TFormAnlDtt::ApplicaListino(int n) {
  if (!Vendita || n < 1 || n > 5) return;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    // Lines without a code, or whose article is not found, keep the price they have.
    if (TestoVuoto(riga->Riga.Codice)) continue;
    const ELEM* articolo = LeggiArticoloRiga(riga);
    if (!articolo) continue;
    // The article's fields 6 to 10 hold lists 1 to 5. Only the price is replaced; the line's
    // discounts remain and apply to the new price in the analysis that follows.
    riga->Riga.Prezzo = LeggiNumeroOZero(CampoArticolo(articolo, 5 + n), ParametriSys.FormatoPrezzi);
  }
  ListinoApplicato = true;
  AnalizzaDocumento();
}

void TFormAnlDtt::OpzioneClick(TObject*) { AnalizzaDocumento(); }

void TFormAnlDtt::Button_StampaClick(TObject*) {
  int ultima = 0;
  // The scan goes to the end of the grid, so it passes the empty row before the totals. "Totali"
  // and "Valori Medi" stand in the description column and are therefore printed too.
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    if (TestoNonVuoto(StringGrid1.Cells(anDescrizione, r))) ultima = r;
  StampaDatiGriglia(StringGrid1, qoAnlDtt::kStampaAnalisi, 0, kColonneAnalisi - 1, 0, ultima, 0, {}, ColonneStampa,
                    FormattaDataStampa() + std::string(Caption), "");
}

// Closing does not undo an applied list: the prices are already in the document, and
// ListinoApplicato reports it whatever the modal result.
void TFormAnlDtt::Button_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void TFormAnlDtt::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TStringGrid& g = StringGrid1;
  // The current row keeps the grid's normal drawing.
  if (ARow < 1 || (State & gdSelected) || !g.Canvas) return;
  TCanvas& cv = *g.Canvas;
  // Odd rows are white and even rows take the side's own colour. The background is filled before
  // the test for empty text, so empty cells are striped as well.
  TColor fondo = ARow % 2 == 1 ? clWhite : (Vendita ? ParametriSys.ColoreRigheGriglia : ParametriSys.ColoreRigheGriglia2);
  if (ACol == anImporto || ACol == anCostoTotale) fondo = RegolaLuminosita(fondo, -6);
  const std::string& t = static_cast<const TStringGrid&>(g).Cells(ACol, ARow);
  cv.Brush.Color = fondo;
  cv.Font.Color = ColoreTestoAnalisi(ACol, t, Vendita);
  cv.FillRect(Rect);
  if (t.empty()) return;
  // Columns from the quantity onwards are aligned right by the text's measured width, the ones
  // before it left.
  if (ACol >= anQuantita)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 2, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
}

bool ApriAnalisiDocumento(const std::string& titolo, bool vendita, bool applicabile) {
  TFormAnlDtt f;
  // Order matters: the side decides which lists and headings appear and how the analysis reads
  // prices, and the columns are fitted last because their widths depend on the texts. The result
  // tells the caller whether prices in the document were replaced.
  f.Vendita = vendita;
  f.ImpostaListini(applicabile);
  f.Caption = titolo;
  f.ScriviIntestazioni();
  f.AnalizzaDocumento();
  AdattaColonneGriglia(f.StringGrid1, 0, kColonneAnalisi - 1, 0, f.StringGrid1.RowCount - 1, anDescrizione, true);
  f.ShowModal();
  return f.ListinoApplicato;
}
