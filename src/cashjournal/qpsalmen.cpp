// The monthly balances of the cash journal (see qpsalmen.h).
#include "cashjournal/qpsalmen.h"

#include <algorithm>
#include <string>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpsalmenForm.h"
#include "cashjournal/qpscheda.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

namespace qpsalmen {
namespace {

using F = TFormpSalMen;
constexpr DatiFinestra kFinestra{.Nome = "FormpSalMen", .Caption = "Saldi Mensili", .Larghezza = 640, .Altezza = 480,
                                 .Posizione = poMainFormCenter};

// Controls placed with Su take their coordinates inside that panel; the grid has none of its own,
// because alClient gives it the space the two aligned panels leave.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 40),
    Ctrl<&F::Label1>("Conto", 8, 12, 40, 16).Su<&F::Panel1>(),
    Ctrl<&F::ComboBox1>(nullptr, 50, 9, 260, 21).Su<&F::Panel1>().Con([](TComboBox& c) {
      c.Style = csDropDownList;
      // Sorting means an item's index says nothing about the account number, so Ricalcola finds
      // the account from the text.
      c.Sorted = true;
    }).Al<&TComboBox::OnChange, &F::ComboBox1Change>(),
    Ctrl<&F::Label2>("Anno", 324, 12, 34, 16).Su<&F::Panel1>(),
    Ctrl<&F::SpinEdit1>(nullptr, 360, 8, 70, 22).Su<&F::Panel1>().Con([](TSpinEdit& s) {
      s.MinValue = 1900;
      s.MaxValue = 2400;
    }),
    Ctrl<&F::ComboBox2>(nullptr, 444, 9, 120, 21).Su<&F::Panel1>().Con([](TComboBox& c) {
      c.Style = csDropDownList;
      // The order of these two items matters: Trimestrale tests for index 1.
      c.Items.Add("Mensile");
      c.Items.Add("Trimestrale");
    }).Al<&TComboBox::OnChange, &F::ComboBox2Change>(),
    Ctrl<&F::Panel2>().Allinea(alBottom, 40),
    Ctrl<&F::BitBtn1>("Calcola", 8, 7, 76, 27).Su<&F::Panel2>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Chiudi", 88, 7, 70, 27).Su<&F::Panel2>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("Stampa", 162, 7, 70, 27).Su<&F::Panel2>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn4>("Help", 236, 7, 60, 27).Su<&F::Panel2>().Clic<&F::BitBtn4Click>(),
    Ctrl<&F::JvXPButton1>("Scheda", 304, 7, 170, 27).Su<&F::Panel2>().Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::Button_calc>("Calcolatrice", 482, 7, 90, 27).Su<&F::Panel2>().Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = 5;
      // Heading, twelve months and the total row; Ricalcola brings it down to 6 for the quarters.
      g.RowCount = 14;
      g.FixedCols = 1;
      g.FixedRows = 1;
      g.DefaultDrawing = false;
      g.Options = g.Options | goEditing;
    }).Al<&TControl::OnClick, &F::JvSgClick>().Al<&TControl::OnDblClick, &F::JvSgDblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

std::string Cella(double x) { return AllineaDestra(FormattaNumero(ParametriSys.FormatoImportiPnota, true, x), 14); }
// Takes x by reference because ArrotondaFormatta rounds the variable itself: after the call the
// caller computes with the amount the cell shows.
std::string CellaArrotondata(double& x) {
  return AllineaDestra(ArrotondaFormatta(x, ParametriSys.FormatoImportiPnota, true), 14);
}

// With nothing selected the index is -1, which counts as monthly.
bool Trimestrale(const F& f) { return f.ComboBox2.ItemIndex == 1; }

}  // namespace
}  // namespace qpsalmen

TFormpSalMen::TFormpSalMen() : TForm("TFormpSalMen") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormpSalMen::FormShow);
  DisponiFinestra(*this, qpsalmen::kFinestra, qpsalmen::kControlli);
  OnResize = Evento(this, &TFormpSalMen::FormResize);
}

void TFormpSalMen::FormShow(TObject*) { FormResize(this); }

// Integer division, less one pixel a column: a client width of 636 gives 636 / 5 - 1 = 126 for
// each.
void TFormpSalMen::FormResize(TObject*) {
  for (int c = 0; c < 5; ++c) JvSg.ColWidths(c) = JvSg.ClientWidth() / 5 - 1;
}

// Rebuilds the month sums of the chosen account and year, loads them into PrimaNota and lays them
// out as 12 month rows or 4 quarter rows plus a total. It changes the active account, which
// MostraSaldiMensili puts back when the window closes.
void TFormpSalMen::Ricalcola() {
  const std::string conto = ComboBox1.Text;
  // Must come first: the recalculation below works on UltPnot.PnotNumeroConto, the active account.
  ImpostaContoAttivo(conto);
  const int anno = SpinEdit1.Value;
  RicalcolaSaldiConto(UltPnot.PnotNumeroConto, anno);
  // Fills PrimaNota.EntrateMese and UsciteMese, read from index 1 for January; loading before the
  // recalculation would show the old sums.
  CaricaSaldi(EstraiNumeroConto(CercaCodiceConto(conto)), anno);
  const bool trimestri = qpsalmen::Trimestrale(*this);
  const int righe = trimestri ? 4 : 12;
  JvSg.RowCount = righe + 2;
  JvSg.Cells(0, 0) = trimestri ? "Trimestre" : "Mese";
  const char* titoli[] = {"Entrate", "Uscite", "Saldo", "Progressivo"};
  for (int c = 1; c <= 4; ++c) JvSg.Cells(c, 0) = AllineaDestra(titoli[c - 1], 14);
  double progressivo = 0, totEntrate = 0, totUscite = 0;
  for (int r = 1; r <= righe; ++r) {
    double entrate = 0, uscite = 0;
    std::string testoEntrate, testoUscite;
    if (trimestri) {
      // Quarter r covers months 3r - 2 to 3r: r = 2 gives 4, 5 and 6.
      for (int m = 3 * r - 2; m <= 3 * r; ++m) {
        entrate += PrimaNota.EntrateMese[static_cast<size_t>(m)];
        uscite += PrimaNota.UsciteMese[static_cast<size_t>(m)];
      }
      // Added before the two calls below, which round entrate and uscite in place.
      totEntrate += entrate;
      totUscite += uscite;
      testoEntrate = qpsalmen::CellaArrotondata(entrate);
      testoUscite = qpsalmen::CellaArrotondata(uscite);
      JvSg.Cells(0, r) = FormattaIntero(r) + "°";
    } else {
      // The months themselves are rounded, so the totals add what is shown.
      testoEntrate = qpsalmen::CellaArrotondata(PrimaNota.EntrateMese[static_cast<size_t>(r)]);
      testoUscite = qpsalmen::CellaArrotondata(PrimaNota.UsciteMese[static_cast<size_t>(r)]);
      // Read only now, after the calls above have rounded the array entries, so the balance and
      // the running total are made of the amounts on show.
      entrate = PrimaNota.EntrateMese[static_cast<size_t>(r)];
      uscite = PrimaNota.UsciteMese[static_cast<size_t>(r)];
      totEntrate += entrate;
      totUscite += uscite;
      JvSg.Cells(0, r) = NomeMese(r);
    }
    progressivo += entrate - uscite;
    // SetRowCells is given the row from its first column, so the label just written there is
    // passed in again.
    JvSg.SetRowCells(r, {JvSg.Cells(0, r), testoEntrate, testoUscite, qpsalmen::Cella(entrate - uscite),
                         qpsalmen::Cella(progressivo)});
  }
  // The last cell stays blank because a sum of running totals would mean nothing.
  JvSg.SetRowCells(righe + 1, {"Totale", qpsalmen::Cella(totEntrate), qpsalmen::Cella(totUscite),
                               qpsalmen::Cella(totEntrate - totUscite), ""});
}

// Besides setting the button, this chooses the card it will open: the month and year stored in
// PrimaNota are the ones ApriSchedaMensile reads. Quarter rows, the heading and the total row have
// no single month, so they hide the button and leave the stored month alone.
void TFormpSalMen::AggiornaBottoneScheda() {
  const int r = JvSg.Row;
  const bool mese = !qpsalmen::Trimestrale(*this) && r >= 1 && r <= 12;
  JvXPButton1.Visible = mese;
  if (mese) {
    PrimaNota.MeseAttivo = r;
    // The year box has no change handler, so a new year is taken over here, at the next click on
    // the grid or on "Calcola".
    PrimaNota.AnnoAttivo = SpinEdit1.Value;
    JvXPButton1.Caption = "Vis. P.N. di " + NomeMese(r);
    JvXPButton1.Hint = "Visualizza la scheda di Prima Nota del mese di " + NomeMese(r);
  }
  Changed();
}

void TFormpSalMen::BitBtn1Click(TObject*) {
  AggiornaBottoneScheda();
  Ricalcola();
}
void TFormpSalMen::ComboBox2Change(TObject*) { BitBtn1Click(this); }
void TFormpSalMen::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormpSalMen::BitBtn3Click(TObject*) {
  // The total row: 13 for months, 5 for quarters; ultima - 1 is then the last period.
  const int ultima = JvSg.RowCount - 1;
  CopiaGrigliaAnteprima(JvSg);
  StampaDatiGriglia(JvSg, 13, 0, 4, 0, ultima, ultima - 1, {0}, UltColonne.ColonnepSalMen,
                    FormattaDataStampa() + "Saldi relativi al " + FormattaDueCifre(SpinEdit1.Value) +
                        "  del conto: " + std::string(ComboBox1.Text),
                    "");
}

void TFormpSalMen::BitBtn4Click(TObject*) { ApriGuida("prima_nota\\saldi_mt.html"); }

void TFormpSalMen::ComboBox1Change(TObject*) {
  if (ComboBox1.ItemIndex >= 0) ComboBox1.ItemIndex = ComboBox1.ItemIndex;
}

void TFormpSalMen::JvXPButton1Click(TObject*) {
  // True means the last card opened was left with its changes saved, so the sums on show may be
  // out of date.
  if (ApriSchedaMensile()) Ricalcola();
}

void TFormpSalMen::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }

void TFormpSalMen::JvSgClick(TObject*) {
  AggiornaBottoneScheda();
  // The row highlight depends on JvSg.Row, so the row just left has to be painted again as well as
  // the new one.
  JvSg.Repaint();
}

void TFormpSalMen::JvSgDblClick(TObject*) {
  if (JvSg.Row >= 1 && JvSg.Row <= 12 && JvSg.Row < JvSg.RowCount - 1) JvXPButton1Click(this);
}

// Paints each cell itself, as DefaultDrawing is off. Fixed and focused cells are finished first
// and return; the rest get a text colour by column and a background by row.
void TFormpSalMen::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if (ACol == 0 || ARow == 0 || (State & gdFocused)) {
    // The test on ACol and ARow keeps the heading row and the first column in the fixed colours
    // even when they have the focus.
    cv->Brush.Color = (State & gdFocused) && ACol && ARow ? clHighlight : ColoriFinestre.ColoreFisso;
    cv->Font.Color = (State & gdFocused) && ACol && ARow ? clHighlightText : clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == 1 ? 0x008000 : ACol == 2 ? 0x0000FF : ScegliColoreImporto(testo);
  TColor sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  // The settings have no highlight colour of their own yet: the second row colour.
  if (ParametriSys.EvidenziaRigaAttivaOk && ARow == JvSg.Row) sfondo = ParametriSys.ColoreRigheGriglia2;
  // Applied last, so the running total column stands out on whichever row colour was chosen, the
  // highlighted one included.
  if (ACol == 4) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // The cells are padded to 14 characters by Cella, so the blanks are trimmed before the width is
  // measured; otherwise the text would not end 3 pixels from the right edge in a proportional
  // font.
  cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(TogliSpazi(testo)), Rect.Top + 3, TogliSpazi(testo));
}

void MostraSaldiMensili() {
  if (!ControllaAccesso(13, false, true)) return;
  TFormpSalMen f;
  TSaveContoAttivo copia;
  // Ricalcola makes the account of the box the active one, so the caller's account is kept here
  // and restored after the window closes.
  SalvaContoAttivo(copia);
  CaricaComboConti(f.ComboBox1, false);
  f.FormResize(&f);
  SelezionaContoAttivoCombo(f.ComboBox1);
  f.ComboBox2.ItemIndex = 0;
  // Comes before the year is read, since the year box starts from PrimaNota.AnnoAttivo.
  ProponiMeseAttivo();
  f.SpinEdit1.Value = PrimaNota.AnnoAttivo;
  f.Ricalcola();
  // After Ricalcola, which sets the number of rows and so can affect the current one.
  f.AggiornaBottoneScheda();
  f.ShowModal();
  RipristinaContoAttivo(copia);
}
