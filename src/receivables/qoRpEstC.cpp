// The statements summary (see qoRpEstC.h).
#include "receivables/qoRpEstC.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "receivables/qoRpEstCForm.h"

// Filled by AggiungiRiepilogoEC while the batch runs and read once, when CaricaGrigliaRiepilogoEC
// copies it into the grid. Sorting and searching then work on the grid alone, so the list keeps
// the order in which rows were added.
RecStatoRiepilogoEC StatoRiepilogoEC;

namespace qoRpEstC {

// Columns printed (the print window keeps the user's choice for the run).
std::string FlagColonne = "SSSSS";

void AzzeraStato() {
  StatoRiepilogoEC = RecStatoRiepilogoEC{};
  FlagColonne = "SSSSS";
}

// A row has no field for its kind: the grid loader and the cell painter recognise heading and
// totals rows by finding these two texts in the name column. The rows must therefore be built from
// these same constants.
const std::string kIntestazione = "> > >  ";
const std::string kTotali = "Totali ---> Dare ";

std::string F(double x) { return FormattaNumero(ParametriSys.FormatoImportiEstC, true, x); }

// Turns a grid cell back into a number, for the running balance and for sorting by amount. Blank
// or unreadable text counts as 0. It must read with the same format that F writes with.
double Cella(const std::string& t) {
  if (TestoVuoto(t)) return 0;
  bool errore = false;
  const double x = LeggiNumero(TogliSpazi(t), ParametriSys.FormatoImportiEstC, errore);
  return errore ? 0 : x;
}

bool Contiene(const std::string& testo, const std::string& parte) { return testo.find(parte) != std::string::npos; }

using F_ = TFormRpEstC;
constexpr DatiFinestra kFinestra{.Nome = "FormRpEstC", .Caption = "Riepilogo Estratti Conto", .Larghezza = 760,
                                 .Altezza = 520, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F_> kControlli[] = {
    Ctrl<&F_::Panel1>().Allinea(alBottom, 38),
    Ctrl<&F_::SpeedButton1>("Ordina", 8, 6, 100, 25).Su<&F_::Panel1>().Clic<&F_::SpeedButton1Click>(),
    Ctrl<&F_::Button_trov>("Trova", 114, 6, 60, 25)
        .Su<&F_::Panel1>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella")
        .Clic<&F_::Button_trovClick>(),
    Ctrl<&F_::Button_succ>("Succ.", 178, 6, 60, 25)
        .Su<&F_::Panel1>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella")
        .Clic<&F_::Button_succClick>(),
    Ctrl<&F_::BitBtn2>("Stampa", 440, 6, 96, 25).Su<&F_::Panel1>().Clic<&F_::BitBtn2Click>(),
    Ctrl<&F_::BitBtn3>("Help", 542, 6, 96, 25).Su<&F_::Panel1>().Clic<&F_::BitBtn3Click>(),
    Ctrl<&F_::BitBtn1>("Chiudi", 644, 6, 96, 25).Su<&F_::Panel1>().Clic<&F_::BitBtn1Click>(),
    Ctrl<&F_::Panel2>().Allinea(alBottom, 26),
    Ctrl<&F_::Label1>("Totali: ", 8, 5, 50, 16).Su<&F_::Panel2>(),
    Ctrl<&F_::Label2>("", 62, 5, 680, 16).Su<&F_::Panel2>(),
    Ctrl<&F_::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonneRpEC;
      // The heading row plus 99 numbered rows, the same minimum that CaricaGrigliaRiepilogoEC
      // keeps for short lists.
      g.RowCount = 100;
      g.FixedCols = 1;
      g.FixedRows = 1;
      // JvSgDrawCell paints the cells, the fixed ones included, so the grid must not draw them as
      // well.
      g.DefaultDrawing = false;
    }),
};

}  // namespace qoRpEstC

void AzzeraStatoRiepilogoEC() { qoRpEstC::AzzeraStato(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRiepilogoEC);

// ---------------------------------------------------------------------------------------------
// The list

void AggiungiRigaRiepilogoEC(const std::string& nome, double dare, double avere) {
  StatoRiepilogoEC.Lista.push_back(RecListaEstC{nome, dare, avere});
}

void LiberaRiepilogoEC() { StatoRiepilogoEC.Lista.clear(); }

void AggiungiRiepilogoEC(const RecArchivio* archivio, const ELEM* elem, bool singole, double totaleDare,
                         double totaleAvere) {
  using qoRpEstC::F;
  // Without an archive or an element the rows are still added, with an empty name.
  const std::string nome = archivio && elem ? LeggiNomeCitta(archivio, elem) : std::string();
  if (!singole) {
    AggiungiRigaRiepilogoEC(nome, totaleDare, totaleAvere);
    return;
  }
  // The number goes up before it is used, so the first element after a reset gets 1. The prefix is
  // repeated on the heading, movement and totals rows, which shows what statement a row belongs to
  // even after sorting.
  const std::string p = FormattaInteroZeri(++StatoRiepilogoEC.Numerazione, 3) + " - ";
  AggiungiRigaRiepilogoEC(qoRpEstC::kIntestazione + p + nome, 0, 0);
  for (const RecMovEstC& m : StatoEstC.ListaEC)
    AggiungiRigaRiepilogoEC(p + "(" + m.Operazione + "-" + FormattaData(m.Giorno, m.Mese, m.Anno) + ") " + m.Descrizione,
                            m.Dare, m.Avere);
  // The totals are written into the name text and the row's own amounts stay 0. The loader sums
  // the amounts of the whole list for the grand totals, so real amounts here would be counted
  // twice, once with the movements and once with their totals.
  if (totaleDare != 0 || totaleAvere != 0)
    AggiungiRigaRiepilogoEC(p + qoRpEstC::kTotali + F(totaleDare) + "   ---> Avere " + F(totaleAvere), 0, 0);
  AggiungiRigaRiepilogoEC("", 0, 0);
}

// ---------------------------------------------------------------------------------------------
// The window

TFormRpEstC::TFormRpEstC() : TForm("TFormRpEstC") {
  Cornice.Collega(*this, Panel1, JvGradient1, {}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoRpEstC::kFinestra, qoRpEstC::kControlli);
  JvSg.OnClick = Evento(this, &TFormRpEstC::JvSgClick);
  JvSg.OnDrawCell = Evento(this, &TFormRpEstC::JvSgDrawCell);
  OnShow = Evento(this, &TFormRpEstC::FormShow);
  OnResize = Evento(this, &TFormRpEstC::FormResize);
  for (int c = 0; c < kColonneRpEC; ++c) {
    // The titles follow the order of the column enum. JvSgClick reads them back from row 0 to
    // label the sort button.
    static const char* const kTitoli[] = {"", "Nome", "Dare", "Avere", "Saldo"};
    JvSg.Cells(c, 0) = kTitoli[c];
  }
}

void TFormRpEstC::FormResize(TObject*) {
  // Room for the vertical scroll bar, so "Saldo" is never cut at the right edge.
  const int w = JvSg.ClientWidth() - 22;
  // The name column takes what the others leave, and at least 20 pixels. With w = 1000 the number
  // column gets 60, the three amount columns 130 each, and the name 1000 - 60 - 390 - 6 = 544.
  JvSg.ColWidths(rpNumero) = static_cast<int>(std::nearbyint(w * 0.06));
  for (int c : {rpDare, rpAvere, rpSaldo}) JvSg.ColWidths(c) = static_cast<int>(std::nearbyint(w * 0.13));
  JvSg.ColWidths(rpNome) = std::max(20, w - JvSg.ColWidths(rpNumero) - 3 * JvSg.ColWidths(rpDare) - 6);
}

void TFormRpEstC::FormShow(TObject*) { FormResize(nullptr); }

// The number column is left out of the test because the loader fills it on empty rows too.
// Sorting, searching and printing use the result as their lower limit.
int UltimaRigaRiepilogoEC(const TFormRpEstC& f) {
  for (int r = f.JvSg.RowCount - 1; r >= 1; --r)
    for (int c = rpNome; c <= rpAvere; ++c)
      if (TestoNonVuoto(f.JvSg.Cells(c, r))) return r;
  return 0;
}

void CaricaGrigliaRiepilogoEC(TFormRpEstC& f) {
  using qoRpEstC::F;
  TStringGrid& g = f.JvSg;
  const auto& lista = StatoRiepilogoEC.Lista;
  f.Righe = static_cast<int>(lista.size());
  // One row more than the list, for the titles, but never fewer than 100: 30 list rows give 100
  // grid rows, 120 give 121.
  g.RowCount = f.Righe >= 99 ? f.Righe + 1 : 100;
  for (int r = 1; r < g.RowCount; ++r) {
    g.Cells(rpNumero, r) = std::to_string(r);
    for (int c = rpNome; c < kColonneRpEC; ++c) g.Cells(c, r) = "";
  }
  // The same factor is applied to row balances, running balances and the grand total, so their
  // signs agree.
  const int segno = LeggiSegnoEC();
  double totDare = 0, totAvere = 0;
  for (int i = 0; i < f.Righe; ++i) {
    const RecListaEstC& x = lista[static_cast<size_t>(i)];
    const int r = i + 1;
    g.Cells(rpNome, r) = x.Nome;
    g.Cells(rpDare, r) = F(x.Dare);
    g.Cells(rpAvere, r) = F(x.Aver);
    // With the single operations the balance depends on the rows above, so it is left to the
    // second pass.
    if (!f.Singole) g.Cells(rpSaldo, r) = F(segno * (x.Aver - x.Dare));
    totDare += x.Dare;
    totAvere += x.Aver;
  }
  if (f.Singole) {
    // The running balance of each statement, restarted after its totals row.
    double v = 0;
    for (int r = 1; r <= f.Righe; ++r) {
      // This test must come before the one for blank amounts, because a totals row carries no
      // amounts of its own. The row shows the closing balance, then the count starts again from 0
      // for the next statement.
      if (qoRpEstC::Contiene(g.Cells(rpNome, r), qoRpEstC::kTotali)) {
        g.Cells(rpSaldo, r) = F(ArrotondaNumero(ParametriSys.FormatoImportiEstC, v));
        v = 0;
        continue;
      }
      // Rows with both amounts blank, such as the separator or a heading, get no balance and leave
      // the running one unchanged.
      if (TestoVuoto(g.Cells(rpDare, r)) && TestoVuoto(g.Cells(rpAvere, r))) continue;
      // The balance is built from the amounts as shown and rounded at each step, so it agrees with
      // the visible figures. With a factor of 1, Avere 100 and then Dare 30 show 100 and 70, and
      // the totals row shows 70.
      v += segno * (qoRpEstC::Cella(g.Cells(rpAvere, r)) - qoRpEstC::Cella(g.Cells(rpDare, r)));
      v = ArrotondaNumero(ParametriSys.FormatoImportiEstC, v);
      g.Cells(rpSaldo, r) = F(v);
    }
  }
  f.Label2.Caption = F(totDare) + "   " + F(totAvere) + "      " + F(segno * (totAvere - totDare));
  g.Row = 1;
  // The selected column is also the one "Ordina" sorts by, so at opening that is the name.
  g.Col = rpNome;
}

void ApriRiepilogoEstrattiConto(const std::string& paginaGuida, bool singole) {
  {
    TFormRpEstC f;
    f.PaginaGuida = paginaGuida;
    f.Singole = singole;
    f.FormResize(nullptr);
    // 0 is the number column, which cannot be sorted, so the first sort on any column comes out
    // ascending.
    f.ColonnaOrdine = 0;
    f.Crescente = true;
    CaricaGrigliaRiepilogoEC(f);
    f.ActiveControl = &f.JvSg;
    f.ShowModal();
  }
  // The list is emptied once the window is gone, so the next batch does not add its rows to these.
  LiberaRiepilogoEC();
}

// Sorts the grid's texts by moving whole rows, balance included. Balances are not worked out
// again, so after sorting they still show the value they had in the original order. The number
// column stays put and keeps giving the position.
void OrdinaGrigliaRiepilogoEC(TFormRpEstC& f, int colonna) {
  TStringGrid& g = f.JvSg;
  const int ultima = UltimaRigaRiepilogoEC(f);
  if (colonna < rpNome || colonna >= kColonneRpEC || ultima < 1) return;
  // Giving up here leaves the remembered column and direction as they were.
  if (OrdinamentoRinunciato(ultima)) return;
  MostraAttesa("Ordino Tabella");
  // Sorting the same column again reverses the direction, while another column starts ascending:
  // Dare, Dare, Nome gives ascending, descending, ascending.
  f.Crescente = colonna == f.ColonnaOrdine ? !f.Crescente : true;
  f.ColonnaOrdine = colonna;
  const bool numeri = colonna != rpNome;
  struct Riga {
    std::vector<std::string> celle;
    double x = 0;
    std::string t;
  };
  std::vector<Riga> righe(static_cast<size_t>(ultima));
  for (int r = 1; r <= ultima; ++r) {
    Riga& x = righe[static_cast<size_t>(r - 1)];
    for (int c = rpNome; c < kColonneRpEC; ++c) x.celle.push_back(g.Cells(c, r));
    if (numeri)
      x.x = qoRpEstC::Cella(g.Cells(colonna, r));
    else
      x.t = ChiaveOrdinamento(g.Cells(colonna, r));
  }
  // A stable sort gives what the bubble passes of the old window gave: equal rows keep their order.
  const bool su = f.Crescente;
  // Both directions use a strict comparison, which std::stable_sort requires. Reversing an
  // ascending result instead would also reverse equal rows.
  std::stable_sort(righe.begin(), righe.end(), [numeri, su](const Riga& a, const Riga& b) {
    if (numeri) return su ? a.x < b.x : a.x > b.x;
    return su ? a.t < b.t : a.t > b.t;
  });
  for (int r = 1; r <= ultima; ++r)
    for (int c = rpNome; c < kColonneRpEC; ++c)
      g.Cells(c, r) = righe[static_cast<size_t>(r - 1)].celle[static_cast<size_t>(c - rpNome)];
  ChiudiAttesa();
  g.Invalidate();
}

void StampaRiepilogoEC(TFormRpEstC& f) {
  const int ultima = UltimaRigaRiepilogoEC(f);
  // Prints from the title row to the last filled row, as the grid stands, so a sorted grid is
  // printed in its sorted order.
  StampaDatiGriglia(f.JvSg, 34, 0, kColonneRpEC - 1, 0, ultima, -1, {rpNome}, qoRpEstC::FlagColonne,
                    FormattaDataStampa() + f.Caption, "Totali: " + f.Label2.Caption);
}

void TFormRpEstC::SpeedButton1Click(TObject*) { OrdinaGrigliaRiepilogoEC(*this, JvSg.Col); }

void TFormRpEstC::JvSgClick(TObject*) {
  const std::string titolo = JvSg.Cells(JvSg.Col, 0);
  SpeedButton1.Caption = FormattaVoceOrdina(titolo, 9);
  SpeedButton1.Hint = FormattaVoceOrdinaColonna(titolo);
  // The background depends on the selected row, so the rows left and entered must be painted again
  // across their full width.
  JvSg.Invalidate();
}

void TFormRpEstC::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Titles, row numbers and the focused cell are finished here. The focus colours apply only
  // outside the fixed row and column.
  if (ARow == 0 || ACol == 0 || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFocused) && ARow > 0 && ACol > 0 ? clHighlight : ColoriFinestre.ColoreFisso;
    cv->Font.Color = (State & gdFocused) && ARow > 0 && ACol > 0 ? clHighlightText : clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // The row's kind is read from its name whatever column is being painted, so the background
  // covers the full row.
  const std::string& nome = JvSg.Cells(rpNome, ARow);
  switch (ACol) {
    // A TColor holds red in its lowest byte: 255 is red, 0x8000 a medium green.
    case rpDare: cv->Font.Color = 255; break;
    case rpAvere: cv->Font.Color = 0x8000; break;
    case rpSaldo: cv->Font.Color = ScegliColoreImporto(testo); break;
    default:
      // With the option on, the name takes the colour chosen for the row's balance.
      cv->Font.Color = UltEstCon.EstConEvidenziaRigheOk ? ScegliColoreImporto(JvSg.Cells(rpSaldo, ARow)) : clWindowText;
  }
  TColor sfondo;
  // A heading keeps its own colour even when selected. The totals row is adjusted last, on top of
  // whatever background was chosen.
  if (qoRpEstC::Contiene(nome, qoRpEstC::kIntestazione))
    sfondo = ColoriFinestre.ColoreEvidenzia2;
  else if (ARow == JvSg.Row)
    sfondo = ColoriFinestre.ColoreEvidenzia1;
  else
    sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (qoRpEstC::Contiene(nome, qoRpEstC::kTotali)) sfondo = RegolaLuminosita(sfondo, -12);
  cv->Brush.Color = sfondo;
  if (ACol >= rpDare)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormRpEstC::Button_trovClick(TObject*) {
  // The lower limit is at least 1, so an empty grid still gives a valid range of rows.
  CercaFraseJvGriglia(true, JvSg, 1, std::max(1, UltimaRigaRiepilogoEC(*this)));
}

void TFormRpEstC::Button_succClick(TObject*) {
  CercaFraseJvGriglia(false, JvSg, 1, std::max(1, UltimaRigaRiepilogoEC(*this)));
}

void TFormRpEstC::BitBtn2Click(TObject*) { StampaRiepilogoEC(*this); }
void TFormRpEstC::BitBtn3Click(TObject*) { ApriGuida(PaginaGuida); }
void TFormRpEstC::BitBtn1Click(TObject*) { ModalResult = mrCancel; }
