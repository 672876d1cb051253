// The movement-code chooser: caption, the two grids, a big table, blank rows, the active account
// kept, the groups file and what a chosen group gives.
#include "cashjournal/qpScCMov.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRicCatForm.h"
#include "cashjournal/qpScCMovForm.h"
#include "common/qoGlobal.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Fixture with a two-account list, Cassa (01) and Banca Intesa (02), and a codes file for Cassa.
// The tests register a window script first and then call the chooser, because the script runs
// while that call has the window open.
class CodiciMovTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\nBanca Intesa\r\n");
    // A code line is followed by its description line. The codes are interleaved on purpose: E0002
    // is third in the file but must land on row 2 of the receipts grid, and UX001 shows that the
    // first letter alone picks the grid.
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "E0001\r\nIncassi\r\nU0001\r\nAcquisti\r\nE0002\r\nVersamenti\r\n"
                                                   "UX001\r\nNota\r\n");
    // The active account is a global, so it is reset here to keep one test's account out of the
    // next.
    UltPnot = RecUltimaPnot{};
  }
};

TEST_F(CodiciMovTest, CaptionGridsAndChosenCode) {
  struct Caso {
    bool entrate;
    int riga;
    std::string codice, descrizione;
  } casi[] = {{true, 2, "E0002", "Versamenti"}, {false, 1, "U0001", "Acquisti"}, {false, 5, "", ""}};
  for (const Caso& c : casi) {
    qortest::Script<TFormpScCmov>([&](TFormpScCmov& f) {
      EXPECT_EQ(std::string(f.Caption), "Codici Movimento  (C) Cassa");
      EXPECT_EQ(std::string(f.StringGrid1e.Cells(0, 1)), "E0001");
      EXPECT_EQ(std::string(f.StringGrid1e.Cells(0, 2)), "E0002");
      EXPECT_EQ(std::string(f.StringGrid2u.Cells(0, 1)), "U0001");
      EXPECT_EQ(std::string(f.StringGrid2u.Cells(0, 2)), "UX001");
      EXPECT_EQ(std::string(f.StringGrid1e.Cells(1, 0)), "Descrizione Entrate");
      EXPECT_EQ(std::string(f.StringGrid2u.Cells(1, 0)), "Descrizione Uscite");
      EXPECT_TRUE(f.BitBtn4.Visible);
      EXPECT_FALSE(f.Button_Grp.Visible);
      TStringGrid& g = c.entrate ? f.StringGrid1e : f.StringGrid2u;
      g.SelectCell(0, c.riga);
      g.DblClick();
    });
    EXPECT_EQ(ScegliCodiceMovimento(true, true, false), c.codice);
    // The description is a second result, left in a global beside the returned code.
    EXPECT_EQ(DescrizioneCodiceScelto, c.descrizione);
  }
}

TEST_F(CodiciMovTest, CancelReturnsNothing) {
  qortest::Script<TFormpScCmov>([](TFormpScCmov& f) {
    // This button follows the first argument: it is visible in the test above, which passes true,
    // and hidden here with false.
    EXPECT_FALSE(f.BitBtn4.Visible);
    f.BitBtn2.Click();
  });
  EXPECT_EQ(ScegliCodiceMovimento(false, true, false), "");
  EXPECT_EQ(DescrizioneCodiceScelto, "");
}

TEST_F(CodiciMovTest, SeventyCodesGiveEachGrid170RowsAndColumnsKeepTheirLimits) {
  std::string testo;
  // Odd numbers become receipts and even ones payments (E1001, U1002, ...), so each grid holds 35
  // codes. The 170 rows expected below are 100 more than the codes of the whole file.
  for (int i = 1; i <= 70; ++i) testo += (i % 2 ? "E" : "U") + std::to_string(1000 + i) + "\r\nCodice\r\n";
  qortest::WriteFileBytes(dati + "CodCassa.cmv", testo);
  qortest::Script<TFormpScCmov>([](TFormpScCmov& f) {
    EXPECT_EQ(f.StringGrid1e.RowCount, 170);
    EXPECT_EQ(f.StringGrid2u.RowCount, 170);
    for (int larghezza : {300, 475, 1400, 5000}) {
      f.Width = larghezza;
      f.FormResize(&f);
      // The code column takes a tenth of the grid between two limits: a client width of 2000 gives
      // 200, 500 gives 63 and 5000 gives 300.
      const int atteso = std::clamp(f.StringGrid1e.ClientWidth() / 10, 63, 300);
      EXPECT_NEAR(f.StringGrid1e.ColWidths(0), atteso, 1) << larghezza;
      EXPECT_EQ(f.StringGrid2u.ColWidths(0), f.StringGrid1e.ColWidths(0));
      // The description column takes the rest less 2 pixels, so a client width of 800 splits into
      // 80 and 718.
      EXPECT_EQ(f.StringGrid1e.ColWidths(1), f.StringGrid1e.ClientWidth() - f.StringGrid1e.ColWidths(0) - 2);
    }
  });
  ScegliCodiceMovimento(false, false, false);
}

TEST_F(CodiciMovTest, OnlyReceiptsTakeTheHeightAboveTheButtons) {
  qortest::WriteFileBytes(dati + "CodCassa.cmv", "E0001\r\nIncassi\r\nE0002\r\nVersamenti\r\n");
  qortest::Script<TFormpScCmov>([](TFormpScCmov& f) {
    f.FormResize(&f);
    const int alto = f.Panel1n.Top - f.StringGrid1e.Top;
    // With no payment codes the receipts grid gets three quarters of the space down to the button
    // panel: 400 free pixels give 300.
    EXPECT_NEAR(f.StringGrid1e.Height, alto * 3 / 4, 1);
  });
  ScegliCodiceMovimento(false, false, false);
}

TEST_F(CodiciMovTest, ActiveAccountIsTheSameAfterTheCall) {
  qortest::Script<TFormpScCmov>([](TFormpScCmov& f) {
    ImpostaContoAttivo("Banca Intesa");  // as the code editor may do
    f.BitBtn1.Click();
  });
  ScegliCodiceMovimento(true, true, false);
  // Description, number and kind are checked together, since a partial restore would leave Cassa's
  // name with number 02 or kind B.
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'C');
}

TEST_F(CodiciMovTest, GroupsFileAndTheModes) {
  struct Caso {
    int modo;
    // Mode 0 ignores the groups file, mode 1 searches by group even without it, and mode 2 does so
    // only when the file exists.
    bool file, attesa;
  } casi[] = {{0, true, false}, {1, false, true}, {2, false, false}, {2, true, true}};
  for (const Caso& c : casi) {
    ParametriSys.GestioneCodiciMovimenti = c.modo;
    if (c.file)
      qortest::WriteFileBytes(dati + "GruppiCodMovCodCassa.gmv", "x\r\n");
    else
      std::remove((dati + "GruppiCodMovCodCassa.gmv").c_str());
    EXPECT_EQ(ControllaRicercaGruppi(), c.attesa) << c.modo << c.file;
  }
  EXPECT_EQ(PercorsoGruppiCodici(), dati + "GruppiCodMovCodCassa.gmv");
}

// Tree only: the table is not shown; the tree chooses, closed it gives nothing.
TEST_F(CodiciMovTest, TreeOnlyModeShowsNoTable) {
  ParametriSys.GestioneCodiciMovimenti = 1;
  // A stale description is planted to prove that a choice given up also clears it.
  DescrizioneCodiceScelto = "vecchia";
  EXPECT_EQ(ScegliCodiceMovimento(true, true, false), "");
  EXPECT_EQ(DescrizioneCodiceScelto, "");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormpScCmov").empty());
  EXPECT_EQ(ModalDriver::ShownOf("TFormRicCat").size(), 1u);
  qortest::WriteFileBytes(dati + "GruppiCodMovCodCassa.gmv", "15|ENTRATE\r\n\t1|Vendite\r\n");
  qortest::Script<TFormRicCat>([](TFormRicCat& f) {
    f.TreeView1.Select(f.TreeView1.Items.Root(0)->Item(0));
  });
  // No listed code starts with E1, so the group yields the first number it could hold, E1001.
  EXPECT_EQ(ScegliCodiceMovimento(true, true, false), "E1001");
  qortest::Script<TFormRicCat>([](TFormRicCat& f) {
    f.TreeView1.Select(f.TreeView1.Items.Root(0)->Item(0));
  });
  EXPECT_EQ(ScegliCodiceMovimento(true, true, true), "E1***") << "a group as a pattern";
  // Without groups the group entry falls back to the table, or gives nothing.
  ParametriSys.GestioneCodiciMovimenti = 0;
  // The second argument allows the fallback to the table: false returns nothing, true opens the
  // table as below.
  EXPECT_EQ(ScegliGruppoCodici(false, false, true), "");
  qortest::Script<TFormpScCmov>([](TFormpScCmov& f) { f.BitBtn1.Click(); });
  EXPECT_EQ(ScegliGruppoCodici(false, true, true), "E0001");
}

TEST_F(CodiciMovTest, AChosenGroupGivesAPatternOrItsFirstCode) {
  qortest::WriteFileBytes(dati + "CodCassa.cmv", "E1301\r\nAffitti attivi\r\n");
  std::string descrizione = "x";
  // The group path is read from its end, so "31E" becomes E13, and stars fill it up to five
  // characters. Without a pattern the first listed code that fits is returned with its
  // description.
  EXPECT_EQ(CodiceGruppoScelto("31E", true, descrizione), "E13**");
  EXPECT_EQ(descrizione, "");
  EXPECT_EQ(CodiceGruppoScelto("31E", false, descrizione), "E1301");
  EXPECT_EQ(descrizione, "Affitti attivi");
}

TEST_F(CodiciMovTest, RegisteredForTheWindowsBelow) {
  RegistraServiziCodiciMovimento();
  qortest::Script<TFormpScCmov>([](TFormpScCmov& f) { f.BitBtn1.Click(); });
  std::string codice, descrizione;
  // Windows below this unit reach the chooser through the service table, with integer flags and
  // both results written to the caller's variables.
  EXPECT_TRUE(ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione));
  EXPECT_EQ(codice, "E0001");
  EXPECT_EQ(descrizione, "Incassi");
}

}  // namespace
