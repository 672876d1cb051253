// The monthly balances: months and quarters rebuilt from the cards, the totals row, the card
// button and the printout.
#include "cashjournal/qpsalmen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpsalmenForm.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpsalmen_test {

// Writes movement cards for two accounts into the test data folder, opens the monthly balances
// window on them and compares its grid, card button, print parameters and balances file with sums
// worked out by hand. Each test hands its checks to Apri, which runs them inside the modal window
// and then closes it. The active account and month are global state set at the start, and the
// tests that look at the active account expect it unchanged once the window has closed.
class SaldiMensiliTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 5, 2024);
  }
  // The script is queued before the window is shown, because the checks have to run while it is
  // open. BitBtn2 closes it after fn, so fn must leave it open.
  static void Apri(const std::function<void(TFormpSalMen&)>& fn) {
    qortest::Script<TFormpSalMen>([fn](TFormpSalMen& f) {
      fn(f);
      f.BitBtn2.Click();
    });
    MostraSaldiMensili();
  }
  // Columns are the label, receipts, payments, their difference and the running balance. Trimming
  // drops the padding used for alignment.
  static std::vector<std::string> Riga(const TFormpSalMen& f, int r) {
    std::vector<std::string> v;
    for (int c = 0; c < 5; ++c) v.push_back(TogliSpazi(f.JvSg.Cells(c, r)));
    return v;
  }
  static std::string I(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(SaldiMensiliTest, MonthsQuartersAndTotalsFromTheCards) {
  pn->Movimenti("01", {{3, 1, 2024, "E0001", 100}, {9, 2, 2024, "U0001", 30}, {1, 4, 2024, "E0001", 5.5},
                       {1, 12, 2024, "U0001", 0.25}});
  // A stale balances file: rebuilt from the cards at opening.
  qortest::WriteFileBytes(dati + "SLD00001.24", std::string(24 * 3, '9'));
  Apri([&](TFormpSalMen& f) {
    EXPECT_EQ(f.JvSg.RowCount, 14);
    EXPECT_EQ(f.JvSg.Cells(0, 0), "Mese");
    EXPECT_EQ(f.JvSg.Cells(1, 0), AllineaDestra("Entrate", 14));
    EXPECT_EQ(Riga(f, 1), (std::vector<std::string>{"Gennaio", I(100), "", I(100), I(100)}));
    EXPECT_EQ(Riga(f, 2), (std::vector<std::string>{"Febbraio", "", I(30), I(-30), I(70)}));
    // March has no movements, so its amounts stay blank while the running balance carries 70
    // forward.
    EXPECT_EQ(Riga(f, 3), (std::vector<std::string>{"Marzo", "", "", "", I(70)}));
    EXPECT_EQ(Riga(f, 13), (std::vector<std::string>{"Totale", I(105.5), I(30.25), I(75.25), ""}));
    f.ComboBox2.ItemIndex = 1;
    f.ComboBox2.OnChange(&f.ComboBox2);
    EXPECT_EQ(f.JvSg.RowCount, 6);
    EXPECT_EQ(f.JvSg.Cells(0, 0), "Trimestre");
    EXPECT_EQ(Riga(f, 1), (std::vector<std::string>{"1°", I(100), I(30), I(70), I(70)}));
    EXPECT_EQ(Riga(f, 2), (std::vector<std::string>{"2°", I(5.5), "", I(5.5), I(75.5)}));
    // Fourth quarter: 70 + 5.5 - 0.25 = 75.25, the same as the year's receipts less its payments,
    // 105.5 - 30.25.
    EXPECT_EQ(Riga(f, 4)[4], Riga(f, 5)[3]);
    EXPECT_FALSE(f.JvXPButton1.Visible);
  });
  // The balances file now agrees with the cards.
  const auto righe = qortest::ReadLines(dati + "SLD00001.24");
  ASSERT_EQ(righe.size(), 24u);
  EXPECT_DOUBLE_EQ(LeggiImportoScheda(righe[0]), 100);
  // The twelve receipt lines come first, then the twelve payment lines, so February's payments are
  // at 12 + 1 = 13.
  EXPECT_DOUBLE_EQ(LeggiImportoScheda(righe[13]), 30);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(PrimaNota.MeseAttivo, 5);
}

TEST_F(SaldiMensiliTest, TheCardButtonOpensTheMonthAndASavedCardRecalculates) {
  pn->Movimenti("02", {{3, 2, 2024, "E0001", 10}});
  int aperte = 0;
  // Queued before the balances window opens, since the card is opened from inside it by the
  // button.
  qortest::Script<TFormScheda>(
      [&](TFormScheda& f) {
        ++aperte;
        EXPECT_EQ(std::string(f.Caption), "Scheda di Febbraio 2024 - Banca");
        // A movement typed and saved on leaving.
        f.JvSg.EditCell(csGiorno, 2, "4");
        f.JvSg.EditCell(csCodice, 2, "E0001");
        f.JvSg.EditCell(csAnnotazione, 2, "nuovo");
        f.JvSg.EditCell(csEntrate, 2, "5");
        f.ToolButton_Ok.Click();
      },
      1);
  Apri([&](TFormpSalMen& f) {
    f.ComboBox1.Text = "Banca";
    f.BitBtn1.Click();
    EXPECT_EQ(TogliSpazi(f.JvSg.Cells(1, 2)), I(10));
    f.JvSg.SelectCell(1, 2);
    EXPECT_TRUE(f.JvXPButton1.Visible);
    EXPECT_EQ(std::string(f.JvXPButton1.Caption), "Vis. P.N. di Febbraio");
    EXPECT_EQ(f.JvXPButton1.Hint, "Visualizza la scheda di Prima Nota del mese di Febbraio");
    f.JvXPButton1.Click();
    // The 5 typed on the card joins the 10 already there, and the grid shows the new sum once the
    // card has closed.
    EXPECT_EQ(TogliSpazi(f.JvSg.Cells(1, 2)), I(15));
    // Row 13 holds the totals and stands for no single month, so there is no card to offer.
    f.JvSg.SelectCell(1, 13);
    EXPECT_FALSE(f.JvXPButton1.Visible);
  });
  EXPECT_EQ(aperte, 1);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
}

TEST_F(SaldiMensiliTest, PrintoutThirteen) {
  pn->Movimenti("01", {{3, 1, 2024, "E0001", 100}});
  ParametriStampaGriglia visti;
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) { visti = p; };
  Apri([](TFormpSalMen& f) { f.BitBtn3.Click(); });
  // The printed range takes in the totals on row 13, while the frame stops at December, row 12.
  EXPECT_EQ(visti.UltimaRiga, 13);
  EXPECT_EQ(visti.UltimaRigaCornice, 12);
  EXPECT_EQ(visti.Titolo, FormattaDataStampa() + "Saldi relativi al 2024  del conto: Cassa");
}

}  // namespace qpsalmen_test
