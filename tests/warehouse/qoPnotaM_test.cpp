// The warehouse journal window driven headless: paging by the scroll bar, the filters, saving and
// blanking a row, and a row that does not read.
#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibPath.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

namespace qoPnotaMTest {

// Fixture for the journal window. Each test writes its own movements to a real 2025 journal, opens
// the form on it with Apri and drives the controls. Results are checked in the grid through
// Numeri, or in the stored record through Movimento.
class PnotaMTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    // This is global state, apart from the form's year box, so it is set again for each test and
    // no year carries over from an earlier one.
    StatoPnotaM.AnnoMostrato = 2025;
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // Movements 1..n: kind i % 8, code "C" + i, description "VITE" on the even ones.
  static void Scrivi(int n) {
    // The modulo keeps the days within 1 to 28, valid in any month. Movement 1 gets kind 1 and 2
    // March; movement 8 gets kind 0 and 9 March.
    for (int i = 1; i <= n; ++i) {
      RecMovMag m;
      m.TipoMov = static_cast<uint16_t>(i % 8);
      m.Giorno = static_cast<uint16_t>(i % 28 + 1), m.Mese = 3, m.Anno = 2025;
      // "ABC" and "ABC1" share a beginning, so the code filter test can tell a whole match from a
      // prefix match.
      m.CodArt = i == 3 ? "ABC" : i == 4 ? "ABC1" : "C" + std::to_string(i);
      m.DescrArt = i % 2 == 0 ? "Vite lunghe" : "Bulloni";
      m.Qta = 1;
      // A failed ASSERT leaves this helper but not the calling test, which would go on with fewer
      // movements.
      ASSERT_TRUE(ScriviMovimentoMag(m, false));
    }
  }
  // Gives the movement numbers shown, top to bottom. Row 0 holds the headings, and rows with an
  // empty number cell are left out, so a page that is not full gives a shorter list.
  static std::vector<std::string> Numeri(const TFormPnotaM& f) {
    std::vector<std::string> v;
    for (int r = 1; r < f.JvSg.RowCount; ++r)
      if (!f.JvSg.Cells(ColPmNumero, r).empty()) v.push_back(f.JvSg.Cells(ColPmNumero, r));
    return v;
  }
  // The year goes into its box before the form is initialised and its first page loaded, so both
  // steps work on 2025.
  static void Apri(TFormPnotaM& f) {
    f.SpinEdit_Anno.Value = 2025;
    InizializzaPnotaMag(f);
    CaricaPaginaPnotaMag(f);
  }
  // Reads movement n back from the journal file rather than from the grid, so a change that stayed
  // on screen is not taken for a saved one.
  static RecMovMag Movimento(int32_t n) {
    RecMovMag m;
    EXPECT_TRUE(ApriPnotaMag(2025, true, false));
    LeggiMovimentoMag(n, m);
    ChiudiPnot(2025);
    return m;
  }
};

TEST_F(PnotaMTest, TheScrollBarPagesThroughTheRecordNumbers) {
  Scrivi(25);
  TFormPnotaM f;
  Apri(f);
  // The window opens on the end of the journal: with ten rows to a page, 25 movements start at 25
  // - 10 + 1 = 16.
  EXPECT_EQ(Numeri(f), (std::vector<std::string>{"16", "17", "18", "19", "20", "21", "22", "23", "24", "25"}));
  EXPECT_EQ(f.Label_Pos.Caption, "Posizione 16/25");
  // "numero da" 5 to 12: the bar's range and the page.
  f.CheckBox8.Checked = true;
  f.Edit_NumDa.Text = "5";
  f.Edit_NumA.Text = "12";
  f.BitBtn3.Click();
  EXPECT_EQ(f.ScrollBar1.Min, 5);
  EXPECT_EQ(f.ScrollBar1.Max, 12);
  EXPECT_EQ(Numeri(f), (std::vector<std::string>{"5", "6", "7", "8", "9", "10", "11", "12"}));
  // A user's scroll reloads the page.
  f.ScrollBar1.Scroll(scTrack, 10);
  // The upper bound still holds after the scroll, so the page from 10 stops at 12 with three rows.
  EXPECT_EQ(Numeri(f), (std::vector<std::string>{"10", "11", "12"}));
  // A kind unticked: from the low bound, that kind skipped, the bar onto the first shown.
  f.Button1.Click();
  f.CheckBoxT1.Checked = false;
  f.BitBtn3.Click();
  // Movements 1 and 9 are of kind 1 (9 % 8 = 1). The page still fills its ten rows by reading on
  // to 12.
  EXPECT_EQ(Numeri(f), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "10", "11", "12"}));
  EXPECT_EQ(f.ScrollBar1.Position, 2);
}

TEST_F(PnotaMTest, NoJournalGivesAnEmptyGridAndMakesNoFile) {
  TFormPnotaM f;
  Apri(f);
  EXPECT_TRUE(Numeri(f).empty());
  EXPECT_EQ(f.Label_Pos.Caption, "Posizione 1/1");
  // Opening the window on a year without a journal must not create one.
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, false)));
}

TEST_F(PnotaMTest, Filters) {
  Scrivi(8);
  TFormPnotaM f;
  Apri(f);
  f.CheckBox10.Checked = true;
  f.Edit_Codice.Text = "abc";  // upper-cased as typed
  EXPECT_EQ(f.Edit_Codice.Text, "ABC");
  f.BitBtn3.Click();
  // The code must match whole: movement 4, "ABC1", is left out.
  EXPECT_EQ(Numeri(f), std::vector<std::string>{"3"});
  f.Button1.Click();
  f.CheckBox11.Checked = true;
  f.Edit_Descr.Text = "VITE";
  f.BitBtn3.Click();
  // The description matches on a part and without regard to case: "VITE" finds "Vite lunghe".
  EXPECT_EQ(Numeri(f), (std::vector<std::string>{"2", "4", "6", "8"}));
  // The second date first: "Intervallo errato", no row.
  f.Button1.Click();
  f.CheckBox9.Checked = true;
  f.DateTimePicker1.Date = EncodeDate(2025, 3, 10);
  f.DateTimePicker2.Date = EncodeDate(2025, 3, 1);
  f.BitBtn3.Click();
  EXPECT_TRUE(Numeri(f).empty());
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Intervallo errato");
}

TEST_F(PnotaMTest, SavingARowWritesItBackOrNothingWhenADateOrNumberDoesNotRead) {
  Scrivi(3);
  TFormPnotaM f;
  Apri(f);
  f.CheckBox1.Checked = true;
  ASSERT_TRUE(f.JvSg.SelectCell(ColPmQta, 1));  // movement 1, kind 1 (a load)
  f.JvSg.Cells(ColPmQta, 1) = "1,5";
  f.JvSg.Cells(ColPmPrezzo, 1) = "9,00";
  f.JvSg.Cells(ColPmNuovo, 1) = "s";
  StatoPnotaM.AnnoMostrato = 2025;
  f.SpinEdit_Anno.Value = 2024;  // not applied without "Aggiorna"
  uint16_t invio = VK_RETURN;
  f.JvSg.Col = ColPmNuovo;
  // Enter in this column turns "s" into "S" and saves the row, with no separate call to save.
  f.JvSgKeyDown(&f.JvSg, invio, {});
  EXPECT_EQ(f.JvSg.Cells(ColPmNuovo, 1), "S");
  RecMovMag m = Movimento(1);
  EXPECT_DOUBLE_EQ(m.Qta, 1.5);
  // The 9,00 typed as price is not stored, because movement 1 is a load.
  EXPECT_DOUBLE_EQ(m.Importo, 0);
  EXPECT_EQ(m.NuovoCli, 1);
  EXPECT_EQ(m.Anno, 2025);
  const std::string log = UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(4));
  EXPECT_NE(qortest::ReadFileBytes(log).find("Mod. Prima Nota Magazzino -> 2025 Art. C1 - Bulloni"), std::string::npos);

  // A quantity that does not read: nothing written, nothing logged, the text stays.
  const std::string logPrima = qortest::ReadFileBytes(log);
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  f.JvSg.Cells(ColPmQta, 1) = "uno";
  EXPECT_FALSE(SalvaRigaPnotaMag(f));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), prima);
  EXPECT_EQ(qortest::ReadFileBytes(log), logPrima);
  EXPECT_EQ(f.JvSg.Cells(ColPmQta, 1), "uno");
  EXPECT_NE(ModalDriver::ShownOf("TFormDomand").back().Text.find("Dati numerici errati"), std::string::npos);

  // "Cancella riga": number and date stay, the rest empty, kind 0.
  f.JvSg.Cells(ColPmQta, 1) = "1";
  f.BitBtn2.Click();
  m = Movimento(1);
  EXPECT_EQ(m.NumRec, 1);
  // Day 2 is what Scrivi gave movement 1: 1 % 28 + 1.
  EXPECT_EQ(m.Giorno, 2);
  EXPECT_EQ(m.CodArt, "");
  EXPECT_EQ(m.TipoMov, 0);
  EXPECT_DOUBLE_EQ(m.Qta, 0);
  // Column 23: "x" is emptied.
  f.JvSg.Cells(ColPmNuovo, 2) = "x";
  f.JvSg.SelectCell(ColPmNuovo, 2);
  f.JvSgKeyDown(&f.JvSg, invio, {});
  EXPECT_EQ(f.JvSg.Cells(ColPmNuovo, 2), "");
}

TEST_F(PnotaMTest, ACellThatDoesNotReadStopsTheSaveBeforeAnythingIsWritten) {
  Scrivi(3);
  TFormPnotaM f;
  Apri(f);
  const std::string log = UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(4));
  // Each case spoils one cell of row 1. "31/02/2025" has the form of a date but names no real day,
  // and "1,5,5" has two decimal commas.
  const struct {
    int colonna;
    const char* testo;
  } casi[] = {{ColPmData, "31/02/2025"}, {ColPmData, "domani"}, {ColPmTipo, "x"}, {ColPmQta, "1,5,5"},
              {ColPmCosto, "dieci"},   {ColPmSconto, "5%%"},     {ColPmNumero, "uno"}};
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    // Clears the messages of the case before, so that exactly one error can be expected from each
    // save.
    ModalDriver::Reset();
    ASSERT_TRUE(f.JvSg.SelectCell(ColPmQta, 1));
    const std::string vecchio = f.JvSg.Cells(c.colonna, 1);
    f.JvSg.Cells(c.colonna, 1) = c.testo;
    EXPECT_FALSE(SalvaRigaPnotaMag(f));
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), prima);
    EXPECT_FALSE(FileExists(log)) << "nothing logged";
    EXPECT_EQ(f.JvSg.Cells(c.colonna, 1), c.testo) << "the grid keeps the text";
    const auto m = ModalDriver::ShownOf("TFormDomand");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Text, "Errore: Dati numerici errati in: nei dati P.N.");
    // Put back so that the next case has a single bad cell, and so that the row can be saved after
    // the loop.
    f.JvSg.Cells(c.colonna, 1) = vecchio;
  }
  // Mended, the row saves.
  EXPECT_TRUE(SalvaRigaPnotaMag(f));
  // The log appears with the first save that succeeds, which shows that the checks for its absence
  // looked at the right file.
  EXPECT_TRUE(FileExists(log));
}

}  // namespace qoPnotaMTest
