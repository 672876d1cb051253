// The instalments page of a purchase invoice: amounts and day names, manual mode, typed dates,
// the payment-terms table and when the page shows.
#include "documents/qofattm3Scad.h"

#include <gtest/gtest.h>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qoTabellForm.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

// Drives the instalments page through the shared global records and the form's own controls, then
// reads the results back from its string grid. A test typically sets the payment code, total or
// flags first, calls a page function, and compares cell text, so the inputs must be in place
// before the call. The fixture fixes the clock at 4 May 2026, recreates the window and resets its
// state for each test, because those globals would otherwise carry values from one test to the
// next.
class RateDettaglioTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The clock must be set before the current date is refreshed; the empty-date case later
    // expects exactly 04/05/2026.
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    DocAttivo.TipoDocAttivo = 5;
    DocAttivo.AnnoLavoro = 2026;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2026;
    TestataDoc.SottoTipo = 3;
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraTabella();
    ArchiviTest::TearDown();
  }
  static TFormMfat3& F() { return *FinestraDettaglio(); }
  // The cast to const selects the read-only Cells overload, since the non-const one is the form
  // used for assigning to a cell. Column comes first, then row.
  static std::string C(int c, int r) { return static_cast<const TStringGrid&>(F().StringGrid2).Cells(c, r); }
};

TEST_F(RateDettaglioTest, ThreeInstalmentsWithTheRemainderOnTheLast) {
  F().EditCodiceScadenze.Text = "3";
  F().CheckBoxPagato.Checked = true;
  TotaliGriglia.TotaleRate = 100;
  StatoTestata.ScadenzeVariate = true;
  // With code 3, 100 gives two instalments of 33,33, and the last takes 100 - 66,66 = 33,34 so the
  // rows still add up to the total. The calculation also clears the changed-terms flag set just
  // above.
  CalcolaRateDettaglio();
  EXPECT_FALSE(StatoTestata.ScadenzeVariate);
  const char* titoli[] = {"Rata", "", "Data", "Importo", "P"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(C(c, 0), titoli[c]);
  const char* importi[] = {"33,33", "33,33", "33,34"};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(C(0, r), std::to_string(r));
    EXPECT_EQ(C(3, r), importi[r - 1]);
    EXPECT_EQ(C(4, r), "P");
    EXPECT_EQ(C(1, r), NomeGiornoBreveData(C(2, r)));
    EXPECT_FALSE(C(2, r).empty());
  }
  // The document is dated 10/01/2026, so the first due date falls one month later, on a Tuesday.
  EXPECT_EQ(C(2, 1), "10/02/2026");
  EXPECT_EQ(C(1, 1), "Mar");
  // Rows past the last instalment stay blank except for their number in column 0, which runs to
  // 24; the header row brings the row count to 25.
  for (int c = 1; c < 5; ++c) EXPECT_EQ(C(c, 4), "") << c;
  EXPECT_EQ(C(0, 24), "24");
  EXPECT_EQ(F().StringGrid2.RowCount, 25);
}

TEST_F(RateDettaglioTest, ManualModeKeepsTypedRowsUntilTheCodeChanges) {
  F().EditCodiceScadenze.Text = "2";
  TotaliGriglia.TotaleRate = 100;
  CalcolaRateDettaglio();
  EXPECT_EQ(C(3, 1), "50,00");
  // Automatic: a new total recomputes.
  ImpostaTotaleRate(200);
  EXPECT_EQ(C(3, 1), "100,00");
  // Manual: typed instalments stay, the total is still taken.
  F().RadioGroup2.ItemIndex = 1;
  F().StringGrid2.Cells(3, 1) = "150,00";
  ImpostaTotaleRate(300);
  EXPECT_EQ(C(3, 1), "150,00");
  EXPECT_DOUBLE_EQ(TotaliGriglia.TotaleRate, 300);
  // ... until the payment terms were changed in the header.
  StatoTestata.ScadenzeVariate = true;
  // The flag overrides manual mode: 400 over two instalments replaces the typed 150,00 with
  // 200,00.
  ImpostaTotaleRate(400);
  EXPECT_EQ(C(3, 1), "200,00");
  // The same total recomputes nothing.
  F().StringGrid2.Cells(3, 1) = "1,00";
  StatoTestata.ScadenzeVariate = true;
  // The total is already 400, so the typed 1,00 survives even with the flag raised.
  ImpostaTotaleRate(400);
  EXPECT_EQ(C(3, 1), "1,00");
  // "Calcola" shows in manual mode.
  AggiornaPaginaScadenze(true);
  EXPECT_TRUE(F().Button3.Visible);
}

TEST_F(RateDettaglioTest, TypedDatesAndAmountsAreNormalised) {
  TStringGrid& g = F().StringGrid2;
  const struct {
    int col;
    const char* testo;
    const char* atteso;
    const char* giorno;
  } casi[] = {{2, "", "04/05/2026", "Lun"}, {2, "10/5/26", "10/05/2026", "Dom"}, {3, "12,5", "12,50", nullptr}};
  for (const auto& c : casi) {
    // Enter moves the selected cell, so each case has to go back to row 1. The last case leaves
    // from column 3, which is what the position checks after the loop rely on.
    g.Row = 1;
    g.Col = c.col;
    g.Cells(c.col, 1) = c.testo;
    uint16_t k = VK_RETURN;
    TastoRateDettaglio(k);
    EXPECT_EQ(C(c.col, 1), c.atteso) << c.testo;
    if (c.giorno) EXPECT_EQ(C(1, 1), c.giorno);
  }
  // Enter from beyond "Data" goes to "Data" of the next row, else one column right.
  EXPECT_EQ(g.Row, 2);
  EXPECT_EQ(g.Col, 2);
  g.Col = 1;
  uint16_t k = VK_RETURN;
  TastoRateDettaglio(k);
  EXPECT_EQ(g.Col, 2);
  EXPECT_EQ(g.Row, 2);
}

TEST_F(RateDettaglioTest, PageOnlyForUnpostedPurchaseInvoicesWithDueDates) {
  const struct {
    int tipo, sottoTipo, aggiornamenti;
    bool scadenze, visibile;
  } casi[] = {{5, 3, 0, true, true},  {5, 2, 0, true, true},  {5, 1, 0, true, false}, {5, 3, 8, true, false},
              {5, 3, 0, false, false}, {1, 11, 0, true, false}, {6, 3, 0, true, false}};
  // The page shows only when all conditions hold together: type 5, subtype 2 or 3, update state 0
  // and due dates present. Each hidden case breaks just one of them, except type 1, which also
  // changes the subtype.
  for (const auto& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    TestataDoc.SottoTipo = static_cast<uint8_t>(c.sottoTipo);
    StatoTestata.StatoAggiornamentiDoc = static_cast<uint8_t>(c.aggiornamenti);
    AggiornaPaginaScadenze(c.scadenze);
    EXPECT_EQ(F().TabSheetScadenze.TabVisible, c.visibile) << c.tipo << "/" << c.sottoTipo;
    EXPECT_EQ(F().GroupBoxScadenze.Visible, c.visibile);
    EXPECT_FALSE(F().Button3.Visible) << "automatic mode";
  }
}

TEST_F(RateDettaglioTest, PaymentTermsTableOfTheSuppliersArchiveOrTheDefault) {
  CreaFinestraTabella();
  std::string tabella;
  // The script is registered before the call because the table opens as a modal form; the caption
  // is copied while that form is still showing.
  ModalDriver::Script("TFormTabell", [&](TForm& f) { tabella = f.Caption; });
  ScegliCodiceScadenzeDettaglio();
  ASSERT_EQ(ModalDriver::ShownOf("TFormTabell").size(), 1u);
  EXPECT_NE(tabella.find("Codice Scadenze"), std::string::npos) << tabella;
  EXPECT_NE(StatoTabella.NomeFileTabella.find("ScadFat1.tab"), std::string::npos) << StatoTabella.NomeFileTabella;
  // The colours of the grid.
  EXPECT_EQ(ColoreTestoRata(2), clNavy);
  EXPECT_EQ(ColoreTestoRata(3), clMaroon);
  EXPECT_EQ(ColoreTestoRata(4), clRed);
  // Row 1 is white and row 2 takes the colour passed in, except in column 4, which gets a
  // different background on that same row.
  EXPECT_EQ(SfondoRata(3, 1, 0x00E0E0), clWhite);
  EXPECT_EQ(SfondoRata(3, 2, 0x00E0E0), static_cast<TColor>(0x00E0E0));
  EXPECT_NE(SfondoRata(4, 2, 0x00E0E0), static_cast<TColor>(0x00E0E0));
}

}  // namespace
