// The shared read-only lines grid: headings and columns with and without the document columns,
// the year with its series, the amounts computed into the lines, the one-time fitting, and the
// colours and alignment that follow the columns of the last fill.
#include "documents/qoGrigliaRighe.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qolibNum.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "support/TestEnv.h"

namespace {

// Fills a string grid from the global list of document lines and checks texts, layout, colours and
// column fitting. Each test appends its lines first and then calls CaricaGrigliaRighe, which also
// writes the computed amount back into each line. The fill records its column layout in
// ColonneGrigliaRighe, and the colour and alignment functions depend on it because they receive
// only cell positions. That state and the list outlive a single grid, so SetUp resets both.
class GrigliaRigheTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    SvuotaRighe();
    // Clears the mark that columns were already fitted; left over from an earlier test, it would
    // stop the first fill from fitting them.
    AzzeraStatoGrigliaRighe();
    OpzioniNumeri.MigliaiaConSpazio = false;
    DocAttivo.TipoDocAttivo = 1;
    griglia.SetBounds(0, 0, 900, 300);
  }
  void TearDown() override {
    SvuotaRighe();
    QorTest::TearDown();
  }
  // Builds a line and appends it to the list that the fill reads. The returned pointer lets a test
  // set further fields before the fill and read the computed amount after it.
  static RecRigaDoc* Riga(const std::string& codice, const std::string& descrizione, double quantita, double prezzo,
                          double iva = 22) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = descrizione;
    r->Riga.Quantita = quantita;
    r->Riga.Prezzo = prezzo;
    r->Riga.CodiceIva = iva;
    AccodaRiga(r);
    return r;
  }
  // Sets the single-series flag on the entry for the active document type; it must be set before
  // the fill that should see it.
  static void SerieUnica(bool unica) {
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = unica;
  }
  TForm form{"TFormProvaGriglia"};
  TStringGrid griglia{&form};
};

TEST_F(GrigliaRigheTest, AnEmptyListLeavesTwoRowsOfHeadingsAndNoFitting) {
  // Leftovers of a larger fill: extra rows, an old text and a width set by hand.
  griglia.RowCount = 30;
  griglia.Cells(3, 12) = "vecchio";
  griglia.ColWidths(2) = 77;
  CaricaGrigliaRighe(griglia, false, true, false);
  // The headings and one blank row, even with no lines to show.
  EXPECT_EQ(griglia.RowCount, 2);
  EXPECT_EQ(griglia.ColCount, 13);
  EXPECT_EQ(griglia.Cells(1, 0), "Codice");
  EXPECT_EQ(griglia.Cells(3, 0), "Quantità");
  EXPECT_EQ(griglia.Cells(5, 0), "Prezzo vend");
  EXPECT_EQ(griglia.Cells(8, 0), "UM");
  EXPECT_EQ(griglia.Cells(1, 1), "");
  // With no lines there is nothing to fit: the width stays and the mark stays off, so the first
  // fill with lines can still do the fitting.
  EXPECT_EQ(griglia.ColWidths(2), 77);
  EXPECT_FALSE(ColonneGrigliaRighe.ColonneAdattate);

  // The second flag picks the heading of the price column: sale price when true, purchase cost
  // when false.
  CaricaGrigliaRighe(griglia, false, false, false);
  EXPECT_EQ(griglia.Cells(5, 0), "Costo acqu");
}

TEST_F(GrigliaRigheTest, SvuotaKeepsTheRowCountWithinItsLimitsAndKeepsHeadings) {
  griglia.ColCount = 3;
  griglia.RowCount = 5;
  griglia.Cells(1, 0) = "Testa";
  griglia.Cells(2, 4) = "x";
  // Requested and resulting row counts, held between 2 and 9999: 0 becomes 2, 7 stays 7, 20000
  // becomes 9999.
  const int casi[][2] = {{0, 2}, {1, 2}, {2, 2}, {7, 7}, {9999, 9999}, {20000, 9999}};
  for (const auto& c : casi) {
    SvuotaGrigliaRighe(griglia, c[0]);
    EXPECT_EQ(griglia.RowCount, c[1]) << c[0];
  }
  SvuotaGrigliaRighe(griglia, 5);
  EXPECT_EQ(griglia.Cells(1, 0), "Testa");
  EXPECT_EQ(griglia.Cells(2, 4), "");
}

TEST_F(GrigliaRigheTest, LinesFillTheRowsAndTheAmountIsComputedIntoTheLine) {
  ParametriSys.IvaOmaggiOk = true;
  RecRigaDoc* a = Riga("A1", "Vite", 2, 1.255);
  a->Riga.Sconto1 = 10;
  a->Riga.UnitaMisura = "PZ";
  // Only the description tells this line from an ordinary one; 3 x 4 would otherwise give an
  // amount of 12.
  RecRigaDoc* omaggio = Riga("B2", "Dado OMAGGIO", 3, 4);
  RecRigaDoc* nota = Riga("", "Solo testo", 0, 0, 0);
  CaricaGrigliaRighe(griglia, false, true, false);

  ASSERT_EQ(griglia.RowCount, 4);
  EXPECT_EQ(griglia.Cells(0, 1), "1");
  EXPECT_EQ(griglia.Cells(0, 3), "3");
  EXPECT_EQ(griglia.Cells(1, 1), "A1");
  EXPECT_EQ(griglia.Cells(2, 1), "Vite");
  EXPECT_EQ(griglia.Cells(3, 1), FormattaNumero(ParametriSys.FormatoQuantita, true, 2));
  EXPECT_EQ(griglia.Cells(4, 1), "10");
  // As a double, 1.255 lies slightly below the half, so plain binary rounding to two decimals
  // would give 1.25; the cell must match 1.26.
  EXPECT_EQ(griglia.Cells(5, 1), FormattaNumero(ParametriSys.FormatoPrezzi, false, 1.26));
  // Shown by the price format, while the line keeps what was stored (a narrower format chosen
  // later must not rewrite it): 2 x 1,255 x 0,9 = 2,259.
  EXPECT_DOUBLE_EQ(a->Riga.Prezzo, 1.255) << "the price is not rounded in the line";
  EXPECT_NEAR(a->Importo, 2.259, 1e-9);
  EXPECT_EQ(griglia.Cells(6, 1), FormattaNumero(ParametriSys.FormatoImportiDoc, true, a->Importo));
  EXPECT_EQ(griglia.Cells(8, 1), "PZ");
  // A gift line has no amount; a text line no quantity and no amount.
  EXPECT_EQ(omaggio->Importo, 0);
  EXPECT_EQ(griglia.Cells(6, 2), "");
  // The gift line loses only its amount; its price is still shown.
  EXPECT_NE(griglia.Cells(5, 2), "");
  EXPECT_EQ(griglia.Cells(3, 3), "");
  EXPECT_EQ(griglia.Cells(6, 3), "");
  EXPECT_EQ(nota->Importo, 0);
  EXPECT_TRUE(ColonneGrigliaRighe.ColonneAdattate);
}

TEST_F(GrigliaRigheTest, DocumentColumnsShowNumberAndYearWithTheSeries) {
  struct Caso {
    bool unica, conSerie;
    const char* anno;
  };
  // The series letter is left out in just one case: a single series for the type and no request to
  // show it.
  const Caso casi[] = {
      {false, false, "2024/C"},
      {true, false, "2024"},
      {true, true, "2024/C"},
  };
  for (const Caso& c : casi) {
    SvuotaRighe();
    RecRigaDoc* r = Riga("X", "Riga di serie C", 1, 5);
    r->Progressivo = 12345;
    // Anno packs year and series in one number, series x 9999999 + year. Here 19999998 + 2024 =
    // 20002022 reads back as year 2024 and series 2, shown as C.
    r->Anno = 2024 + 9999999 * 2;
    RecRigaDoc* v = Riga("Y", "Riga di serie A", 1, 5);
    v->Progressivo = 7;
    // Below 9999999 the series part is 0, shown as A, and the year is 5, padded to "05".
    v->Anno = 5;
    SerieUnica(c.unica);
    CaricaGrigliaRighe(griglia, true, true, c.conSerie);
    // Number and year take the place of the line counter, so 13 columns become 14 and the code
    // moves from column 1 to 2.
    ASSERT_EQ(griglia.ColCount, 14);
    EXPECT_EQ(griglia.Cells(0, 0), "N.Doc");
    EXPECT_EQ(griglia.Cells(1, 0), "Anno");
    EXPECT_EQ(griglia.Cells(2, 0), "Codice");
    EXPECT_EQ(griglia.Cells(0, 1), "12.345");
    EXPECT_EQ(griglia.Cells(1, 1), c.anno) << c.unica << c.conSerie;
    EXPECT_EQ(griglia.Cells(1, 2), c.unica && !c.conSerie ? "05" : "05/A") << "two digits at least";
    EXPECT_EQ(griglia.Cells(2, 1), "X");
  }
  // The last case leaves the flag on in the global Bollettari, so it is put back.
  SerieUnica(false);
}

TEST_F(GrigliaRigheTest, ColoursAndAlignmentFollowTheColumnsOfTheLastFill) {
  Riga("A", "B", 1, 1);
  CaricaGrigliaRighe(griglia, false, true, false);
  EXPECT_EQ(ColoreTestoColonna(1), clNavy);
  EXPECT_EQ(ColoreTestoColonna(2), clNavy);
  EXPECT_EQ(ColoreTestoColonna(4), clRed);
  EXPECT_EQ(ColoreTestoColonna(5), clMaroon);
  EXPECT_EQ(ColoreTestoColonna(6), clBlack);
  // Quantity to column 7 are right aligned; with the document columns the same block moves one
  // place, to 4 to 8.
  for (int c = 0; c < 13; ++c) EXPECT_EQ(ColonnaADestra(c), c >= 3 && c <= 7) << c;
  // Arguments are column, then row: odd rows are white, even rows take the configured colour, and
  // the amount column is the same colour adjusted by -6.
  EXPECT_EQ(ColoreSfondoCella(2, 1), clWhite);
  EXPECT_EQ(ColoreSfondoCella(2, 2), ParametriSys.ColoreRigheGriglia);
  EXPECT_EQ(ColoreSfondoCella(6, 1), RegolaLuminosita(clWhite, -6));
  EXPECT_EQ(ColoreSfondoCella(6, 2), RegolaLuminosita(ParametriSys.ColoreRigheGriglia, -6));

  CaricaGrigliaRighe(griglia, true, true, false);
  // The same index gave navy above; the answer changed because the last fill used another layout.
  EXPECT_EQ(ColoreTestoColonna(1), clBlack) << "the year column";
  EXPECT_EQ(ColoreTestoColonna(2), clNavy);
  EXPECT_EQ(ColoreTestoColonna(6), clMaroon);
  for (int c = 0; c < 14; ++c) EXPECT_EQ(ColonnaADestra(c), c >= 4 && c <= 8) << c;
  EXPECT_EQ(ColoreSfondoCella(7, 1), RegolaLuminosita(clWhite, -6));
}

TEST_F(GrigliaRigheTest, ColumnsAreFittedOnlyOnceInTheRun) {
  Riga("A", "Una descrizione piuttosto lunga per la colonna", 1, 1);
  CaricaGrigliaRighe(griglia, false, true, false);
  ASSERT_TRUE(ColonneGrigliaRighe.ColonneAdattate);
  // Stands for a width dragged by the user; a second fitting would overwrite it.
  griglia.ColWidths(2) = 33;
  CaricaGrigliaRighe(griglia, false, true, false);
  EXPECT_EQ(griglia.ColWidths(2), 33) << "later fills keep the user's widths";
}

}  // namespace
