// The instalments page of the detail window.
#include "documents/qofattm3Scad.h"

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/gfx/Canvas.h"

namespace qofattm3Scad {
namespace {

constexpr int kColRata = 0, kColGiorno = 1, kColData = 2, kColImporto = 3, kColPagata = 4;
constexpr int kRigheRate = 25;

// Dereferences without a test: the callers must first make sure that the window is open.
TFormMfat3& FinSc() { return *FinestraDettaglio(); }
TStringGrid& G2() { return FinSc().StringGrid2; }
// Reads through a const reference to get the text itself; the non-const Cells is the one used for
// assignments.
const std::string& Cella2(int c, int r) { return static_cast<const TStringGrid&>(G2()).Cells(c, r); }

bool Manuale() { return FinSc().RadioGroup2.ItemIndex == 1; }

// The cast drops decimals. Code 0 means no code and is shown elsewhere as an empty box.
int32_t CodiceDigitato() { return static_cast<int32_t>(LeggiNumeroOZero(FinSc().EditCodiceScadenze.Text, 0)); }

// Paints only columns 2 to 4 below the heading; the fixed column, the day name and the focused
// cell are left to the grid. Amounts are right-aligned by their measured width: with a right edge
// of 200 and a text 50 wide, drawing starts at 147.
void DisegnaRata(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TStringGrid& g = G2();
  if (ACol < 2 || ARow < 1 || (State & gdFocused) || !g.Canvas) return;
  TCanvas& cv = *g.Canvas;
  cv.Brush.Color = SfondoRata(ACol, ARow, DocumentoVendita() ? ParametriSys.ColoreRigheGriglia : ParametriSys.ColoreRigheGriglia2);
  cv.Font.Color = ColoreTestoRata(ACol);
  cv.FillRect(Rect);
  const std::string& t = Cella2(ACol, ARow);
  if (t.empty()) return;
  if (ACol == kColImporto)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 2, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
}

}  // namespace
}  // namespace qofattm3Scad

TColor ColoreTestoRata(int col) {
  switch (col) {
    case qofattm3Scad::kColData: return clNavy;
    case qofattm3Scad::kColImporto: return clMaroon;
    case qofattm3Scad::kColPagata: return clRed;
    default: return clBlack;
  }
}

// Row 3 is white and row 4 takes the alternate colour; the paid column then shifts whichever of
// the two applies, so it stands out in both.
TColor SfondoRata(int col, int riga, TColor alternato) {
  TColor c = riga % 2 == 1 ? clWhite : alternato;
  if (col == qofattm3Scad::kColPagata) c = RegolaLuminosita(c, -6);
  return c;
}

void PreparaPaginaScadenze(TFormMfat3& f) {
  f.EditCodiceScadenze.OnExit = [](TObject*) { CalcolaRateDettaglio(); };
  f.SpeedButton3.OnClick = [](TObject*) { ScegliCodiceScadenzeDettaglio(); };
  // Passes the current visibility back in, so a click can update the manual button or hide the
  // page but cannot bring a hidden page back.
  f.RadioGroup2.OnClick = [](TObject*) { AggiornaPaginaScadenze(qofattm3Scad::FinSc().GroupBoxScadenze.Visible); };
  f.Button3.OnClick = [](TObject*) { CalcolaRateDettaglio(); };
  TStringGrid& g = f.StringGrid2;
  g.ColCount = 5;
  // The count includes the heading, which leaves 24 rows for instalments.
  g.RowCount = qofattm3Scad::kRigheRate;
  g.FixedCols = 1;
  g.FixedRows = 1;
  const int larghezze[5] = {34, 34, 80, 100, 20};
  for (int c = 0; c < 5; ++c) g.ColWidths(c) = larghezze[c];
  g.Options = g.Options | goEditing | goTabs;
  g.OnDrawCell = qofattm3Scad::DisegnaRata;
  g.OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) { TastoRateDettaglio(Key); };
  f.SpinEdit5.OnChange = [](TObject*) {
    TFormMfat3& d = qofattm3Scad::FinSc();
    // While the page is hidden the description is left alone; AggiornaPaginaScadenze writes it
    // when the page is shown.
    if (d.GroupBoxScadenze.Visible) d.Label82.Caption = LeggiDescrScadenzario(d.SpinEdit5.Value);
  };
}

// Rebuilds the whole grid from the document date, the code in the box and
// TotaliGriglia.TotaleRate, so dates and amounts typed by hand are overwritten. The mark
// ScadenzeVariate is cleared as part of this.
void CalcolaRateDettaglio() {
  if (!FinestraDettaglio()) return;
  TFormMfat3& f = qofattm3Scad::FinSc();
  TStringGrid& g = qofattm3Scad::G2();
  StatoTestata.ScadenzeVariate = false;
  const char* titoli[5] = {"Rata", "", "Data", "Importo", "P"};
  for (int c = 0; c < 5; ++c) g.Cells(c, 0) = titoli[c];
  int rate = 0;
  std::string importoRata, date;
  bool mostraUltima = false;
  const RecTestataDoc& t = TestataDoc;
  const double totale = TotaliGriglia.TotaleRate;
  CalcolaScadenze(t.GiornoDoc, t.MeseDoc, t.AnnoDoc, qofattm3Scad::CodiceDigitato(), totale, rate, importoRata,
                  mostraUltima, date);
  const std::string pagata = f.CheckBoxPagato.Checked ? "P" : "";
  const int fmt = ParametriSys.FormatoImporti;
  // Read back from the formatted text, so that the last instalment is worked out from the rounded
  // amount the other rows show.
  const double importo = LeggiNumeroOZero(importoRata, fmt);
  std::string resto = TogliSpazi(date);
  for (int r = 1; r < g.RowCount; ++r) {
    g.Cells(qofattm3Scad::kColRata, r) = std::to_string(r);
    // Takes one date off the blank-separated list for each row. After the last one find gives
    // npos: substr then returns the whole remainder and resto becomes empty, so the following rows
    // get no date.
    const size_t spazio = resto.find(' ');
    const std::string data = TogliSpazi(resto.substr(0, spazio));
    resto = spazio == std::string::npos ? std::string() : TogliSpazi(resto.substr(spazio + 1));
    g.Cells(qofattm3Scad::kColData, r) = data;
    // Goes on to the end of the grid instead of stopping, otherwise rows of an earlier, longer
    // plan would remain. The row number stays.
    if (data.empty()) {
      g.Cells(qofattm3Scad::kColGiorno, r) = "";
      g.Cells(qofattm3Scad::kColImporto, r) = "";
      g.Cells(qofattm3Scad::kColPagata, r) = "";
      continue;
    }
    g.Cells(qofattm3Scad::kColGiorno, r) = NomeGiornoBreveData(data);
    // The last instalment takes what the rounded ones leave.
    g.Cells(qofattm3Scad::kColImporto, r) =
        r < rate ? importoRata : FormattaNumero(fmt, false, totale - (r - 1) * importo);
    g.Cells(qofattm3Scad::kColPagata, r) = pagata;
  }
}

// The total is stored first because the recalculation reads it from TotaliGriglia, and it is
// stored even without a window. In manual mode a changed total leaves the rows as they are, unless
// ScadenzeVariate is set.
void ImpostaTotaleRate(double totale) {
  const bool variato = NumeroNonZero(totale - TotaliGriglia.TotaleRate);
  TotaliGriglia.TotaleRate = totale;
  if (variato && FinestraDettaglio() && (StatoTestata.ScadenzeVariate || !qofattm3Scad::Manuale()))
    CalcolaRateDettaglio();
}

void ScegliCodiceScadenzeDettaglio() {
  if (!FinestraDettaglio()) return;
  TFormMfat3& f = qofattm3Scad::FinSc();
  // Without a recipient archive the suppliers' archive is used.
  RecArchivio* archivio = DestinatarioDoc.Archivio ? DestinatarioDoc.Archivio : ArchFornitori;
  std::string valore = TogliSpazi(f.EditCodiceScadenze.Text);
  ScegliCodiceScadenze(valore, archivio, valore);
  const int32_t codice = static_cast<int32_t>(LeggiNumeroOZero(valore, 0));
  // Writes the code back as a plain number, so "007" becomes "7".
  f.EditCodiceScadenze.Text = codice == 0 ? std::string() : std::to_string(codice);
  CalcolaRateDettaglio();
}

void AggiornaPaginaScadenze(bool scadenze) {
  if (!FinestraDettaglio()) return;
  TFormMfat3& f = qofattm3Scad::FinSc();
  // All four conditions must hold; the group box, the tab and the button then follow the same
  // result, the button in manual mode only.
  const bool visibile = DocAttivo.TipoDocAttivo == 5 && (TestataDoc.SottoTipo >= 2) &&
                        StatoTestata.StatoAggiornamentiDoc == 0 && scadenze;
  f.GroupBoxScadenze.Visible = visibile;
  f.TabSheetScadenze.TabVisible = visibile;
  f.Button3.Visible = visibile && qofattm3Scad::Manuale();
  if (visibile) f.Label82.Caption = LeggiDescrScadenzario(f.SpinEdit5.Value);
}

void ImpostaScadenzeDettaglio(bool scadenze) {
  if (!FinestraDettaglio()) return;
  TFormMfat3& f = qofattm3Scad::FinSc();
  // The box must be filled before the calculation below, which takes the code from it and not from
  // TestataDoc.
  f.EditCodiceScadenze.Text = TestataDoc.CodiceScadenze == 0 ? std::string() : std::to_string(TestataDoc.CodiceScadenze);
  f.SpinEdit5.Value = ParametriDocumento.ScadenzarioFornitori;
  AggiornaPaginaScadenze(scadenze);
  if (StatoTestata.ScadenzeVariate || !qofattm3Scad::Manuale()) CalcolaRateDettaglio();
}

// With the page hidden the header keeps its own code, whatever the box holds.
void LeggiCodiceScadenzeDettaglio() {
  if (!FinestraDettaglio() || !qofattm3Scad::FinSc().GroupBoxScadenze.Visible) return;
  TestataDoc.CodiceScadenze = qofattm3Scad::CodiceDigitato();
}

void TastoRateDettaglio(uint16_t& Key) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = qofattm3Scad::G2();
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  if (c == qofattm3Scad::kColData) {
    const std::string testo = TogliSpazi(qofattm3Scad::Cella2(c, r));
    // An empty date becomes today's. The day name is then taken from the cell as rewritten, not
    // from the typed text.
    g.Cells(c, r) = testo.empty() ? FormattaDataOggi() : ControllaData(testo);
    g.Cells(qofattm3Scad::kColGiorno, r) = NomeGiornoBreveData(qofattm3Scad::Cella2(c, r));
  } else if (c == qofattm3Scad::kColImporto) {
    g.Cells(c, r) = RiformattaNumero(qofattm3Scad::Cella2(c, r), ParametriSys.FormatoImportiScad, false);
  }
  // Tab only tidies the cell here; moving on is left to the grid, which has goTabs set.
  if (Key != VK_RETURN) return;
  // Return goes from date to amount and from amount to the date of the next row, passing over the
  // paid column. On the last row it stays where it is.
  if (c > qofattm3Scad::kColData) {
    if (r + 1 < g.RowCount) {
      g.Row = r + 1;
      g.Col = qofattm3Scad::kColData;
    }
  } else if (c + 1 < g.ColCount) {
    g.Col = c + 1;
  }
}
