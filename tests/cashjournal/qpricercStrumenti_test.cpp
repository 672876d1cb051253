// Tools on the search's result: folding by day, month and year, hiding and removing rows, the
// column sort, copying to the card clipboard file and the printout.
#include "cashjournal/qpricercStrumenti.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qolibNum.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpricercStrumenti_test {

// Fixture for tools that work on rows already found. Each test starts with one cash account, "01",
// active on January 2024, and adds its own movements before it opens the search.
class StrumentiRicercaTest : public qortest::ArchiviTest {
 protected:
  // The base set-up comes first, because dati is handed to PrimaNotaProva and also used to build
  // the exchange folder. If that folder cannot be made, the ASSERT fails the set-up and googletest
  // does not run the test body.
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}});
    pn->Codici("CodCassa.cmv", {{"E0001", "Vendite"}, {"E0002", "Incassi"}, {"U0001", "Acquisti"},
                                {"U0003", "Spese"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 1, 2024);
    Cartelle.CartellaScambio = dati + "Pdf";
    ASSERT_TRUE(ForceDirectories(Cartelle.CartellaScambio));
  }
  // Opens the search, finds every movement of 2024 and runs fn on the result.
  static void Cerca(const std::function<void(TFormpRicerc&)>& fn) {
    // The script has to be registered before the form is opened, since it drives the form while
    // ApriRicercaPrimaNota runs. An ASSERT that fails inside fn returns from fn only, so BitBtn3
    // is still clicked at the end.
    qortest::Script<TFormpRicerc>([fn](TFormpRicerc& f) {
      f.SpinEdit_anno.Value = 2024;
      f.BitBtn1.Click();
      fn(f);
      f.BitBtn3.Click();
    });
    ApriRicercaPrimaNota();
  }
  // Reads one column from row 1 to StatoRicercaPn.Trovate. The totals row sits just below that
  // range and stays out, so tests read it by its own index, for example row 3 when two rows are
  // left.
  static std::vector<std::string> Colonna(const TFormpRicerc& f, int c) {
    std::vector<std::string> v;
    for (int r = 1; r <= StatoRicercaPn.Trovate; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
  // Formats with the same parameter as the journal's amounts, so the expected texts hold whatever
  // format the set-up gives.
  static std::string I(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }
  // The movements of the clipboard file: code and amount.
  static std::vector<std::string> Appunti() {
    // A missing file and an empty one both give an empty list; a test that must tell them apart
    // asks FileExists itself. CaricaScheda fills the shared PrimaNota.ListaMovPnota, so the texts
    // are built before LiberaScheda empties it.
    std::vector<std::string> v;
    if (!FileExists(PercorsoSchedaTmp())) return v;
    CaricaScheda(PercorsoSchedaTmp(), true);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
      v.push_back(TogliSpazi(m.Codice) + " " + std::to_string(m.Progressivo) + " " + I(m.Importo));
    LiberaScheda();
    return v;
  }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

// 1 January 2024 was a Monday. The first day takes in two movements, 10 - 4 = 6, and the second
// carries on from there, 6 + 7 = 13. Code and number become "*" because a folded row may stand for
// several movements, and the order numbers start again from 1.
TEST_F(StrumentiRicercaTest, FoldingByDayNamesTheDaysRunsTheBalanceAndIsOfferedOnce) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "a", 1}, {1, 1, 2024, "U0001", 4, "b", 2},
                       {2, 1, 2024, "E0002", 7, "c", 3}});
  Cerca([](TFormpRicerc& f) {
    ASSERT_TRUE(f.GroupBox2.Visible);
    f.SpeedButton5.Click();
    EXPECT_EQ(StatoRicercaPn.Trovate, 2);
    EXPECT_EQ(Colonna(f, crData), (std::vector<std::string>{"01/01/2024", "02/01/2024"}));
    EXPECT_EQ(Colonna(f, crAnnotazione), (std::vector<std::string>{"Lunedi", "Martedi"}));
    EXPECT_EQ(Colonna(f, crCodice), (std::vector<std::string>{"*", "*"}));
    EXPECT_EQ(Colonna(f, crProgressivo), (std::vector<std::string>{"*", "*"}));
    EXPECT_EQ(Colonna(f, crOrdinale), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Colonna(f, crEntrate), (std::vector<std::string>{I(10), I(7)}));
    // The second day has no payments and shows an empty cell, not a formatted zero.
    EXPECT_EQ(Colonna(f, crUscite), (std::vector<std::string>{I(4), ""}));
    EXPECT_EQ(Colonna(f, crSaldo), (std::vector<std::string>{I(6), I(13)}));
    EXPECT_EQ(f.JvSg.Cells(crAnnotazione, 3), "Totale");
    EXPECT_EQ(f.JvSg.Cells(crEntrate, 3), I(17));
    // Folding hides its own group of buttons, so a folded result cannot be folded a second time
    // from the form.
    EXPECT_FALSE(f.GroupBox2.Visible);
  });
}

TEST_F(StrumentiRicercaTest, FoldingByMonthAndYearCutsTheDates) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "a", 1}, {5, 2, 2024, "U0001", 4, "b", 2},
                       {6, 2, 2024, "E0002", 7, "c", 3}});
  // The button is held as a pointer to member, because the form does not exist yet when the table
  // is built. February nets -4 + 7, which takes the balance from 10 to 13; the whole year gives
  // the same 13 in a single row.
  struct Caso {
    TSpeedButton TFormpRicerc::*bottone;
    std::vector<std::string> date, saldi;
  } casi[] = {{&TFormpRicerc::SpeedButton6, {"01/2024", "02/2024"}, {I(10), I(13)}},
              {&TFormpRicerc::SpeedButton7, {"2024"}, {I(13)}}};
  for (const Caso& c : casi) {
    Cerca([&](TFormpRicerc& f) {
      // Each case opens a new search, since folding replaces the three single rows that the next
      // case needs.
      ASSERT_EQ(StatoRicercaPn.Trovate, 3);
      (f.*c.bottone).Click();
      EXPECT_EQ(Colonna(f, crData), c.date);
      EXPECT_EQ(Colonna(f, crSaldo), c.saldi);
      EXPECT_EQ(Colonna(f, crAnnotazione), std::vector<std::string>(c.date.size(), "*"));
    });
  }
}

// The removed code stands on the first, third and last rows, so removal has to cope with both ends
// and with rows that are not adjacent. Rows 2 and 4 move up to 1 and 2, and the totals to row 3.
TEST_F(StrumentiRicercaTest, HidingARowAndRemovingACode) {
  pn->Movimenti("01", {{1, 1, 2024, "U0003", 1, "a", 1}, {2, 1, 2024, "E0001", 10, "b", 2},
                       {3, 1, 2024, "U0003", 2, "c", 3}, {4, 1, 2024, "U0001", 4, "d", 4},
                       {5, 1, 2024, "U0003", 3, "e", 5}});
  Cerca([](TFormpRicerc& f) {
    f.Edit_ElCod.Text = "U0003";
    f.SpeedButton4.Click();
    EXPECT_EQ(Colonna(f, crCodice), (std::vector<std::string>{"E0001", "U0001"}));
    EXPECT_EQ(f.JvSg.Cells(crUscite, 3), I(4));  // the totals row follows
    // SpeedButton2 acts on the grid's current row, so the row is chosen first. Here it takes away
    // E0001 and the count in the caption drops to 1.
    f.JvSg.Row = 1;
    f.SpeedButton2.Click();
    EXPECT_EQ(Colonna(f, crCodice), (std::vector<std::string>{"U0001"}));
    EXPECT_EQ(f.Label4.Caption, "Trovate 1 reg.");
  });
}

// "Elimina cod." and "Nascondi riga" leave the running balance of the rows left, from which the
// total and the average balance follow. Today is 10/02/2024, ten days after the last row.
TEST_F(StrumentiRicercaTest, RemovingOrHidingRowsRunsTheBalanceAgain) {
  // The figure in brackets runs up to today, so the day must be fixed before the search.
  // AggiornaDataOggi brings the program's own date into line with the new clock.
  SetClock(EncodeDate(2024, 2, 10) + EncodeTime(9, 0, 0, 0));
  AggiornaDataOggi();
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 100, "a", 1}, {11, 1, 2024, "U0003", 40, "b", 2},
                       {21, 1, 2024, "E0001", 200, "c", 3}, {31, 1, 2024, "U0001", 20, "d", 4}});
  struct Caso {
    const char* nome;
    bool elimina;  // "Elimina cod." U0003, else "Nascondi riga" on row 3
    std::vector<std::string> saldi;
    std::string entrate, uscite, medio;
  } casi[] = {
      // 20 days at 100, 10 at 300: 5 000 / 30; with 10 more days at 280: 7 800 / 40.
      {"elimina cod.", true, {I(100), I(300), I(280)}, I(300), I(20), "Saldo medio 166,67 (195,00)"},
      // 10 days at 100, 20 at 60: 2 200 / 30; with 10 more days at 40: 2 600 / 40.
      {"nascondi riga", false, {I(100), I(60), I(40)}, I(100), I(60), "Saldo medio 73,33 (65,00)"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Cerca([&](TFormpRicerc& f) {
      ASSERT_EQ(StatoRicercaPn.Trovate, 4);
      // Removal goes by code and hiding by position. Either way one of the four rows goes, so the
      // totals are read from row 4 in both cases.
      if (c.elimina) {
        f.Edit_ElCod.Text = "U0003";
        f.SpeedButton4.Click();
      } else {
        f.JvSg.Row = 3;
        f.SpeedButton2.Click();
      }
      EXPECT_EQ(Colonna(f, crSaldo), c.saldi);
      EXPECT_EQ(f.JvSg.Cells(crEntrate, 4), c.entrate);
      EXPECT_EQ(f.JvSg.Cells(crUscite, 4), c.uscite);
      EXPECT_EQ(f.Label2.Caption, c.medio);
    });
  }
  // Reached even when an ASSERT in the loop fails, as that only leaves the lambda. The tests that
  // follow get the real clock back.
  ResetClock();
}

// The numbers 30, 10, 20 run against the dates, so sorting on the date column shows that the
// number is the key. The steps share one form and their order counts: the second repeats the
// first's column to reverse it, and the others move to a new column and expect descending order.
TEST_F(StrumentiRicercaTest, SortingDataGoesByNumberAndTheDirectionFollowsTheColumn) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "a", 30}, {2, 1, 2024, "E0002", 5, "b", 10},
                       {3, 1, 2024, "E0001", 20, "c", 20}});
  Cerca([](TFormpRicerc& f) {
    struct Passo {
      int colonna;
      // The column read back, which differs from the one clicked when the sort key lies elsewhere.
      int chiave;
      std::vector<std::string> attesi;
    } passi[] = {{crData, crProgressivo, {"10", "20", "30"}},
                 {crData, crProgressivo, {"30", "20", "10"}},
                 {crEntrate, crEntrate, {I(20), I(10), I(5)}},
                 {crAnnotazione, crAnnotazione, {"c", "b", "a"}}};
    for (const Passo& p : passi) {
      f.JvSg.Col = p.colonna;
      f.SpeedButton1.Click();
      EXPECT_EQ(Colonna(f, p.chiave), p.attesi) << p.colonna;
    }
    // The average weighs each balance by the days to the next row, which means something only
    // while the rows are in date order.
    EXPECT_FALSE(f.Label2.Visible);
  });
}

// The Agg buttons add to the file and the copy buttons replace it. Each step builds on the file
// left by the one before, so the steps cannot be reordered; the last leaves two movements, which
// the second search counts.
TEST_F(StrumentiRicercaTest, CopyingToTheClipboardFile) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "a", 1}, {2, 1, 2024, "U0001", 4, "b", 2}});
  const std::string appunti = PercorsoSchedaTmp();
  Cerca([&](TFormpRicerc& f) {
    // Appending to a missing file creates it.
    f.JvSg.Row = 2;
    f.Button_AggRiga.Click();
    EXPECT_EQ(Appunti(), (std::vector<std::string>{"U0001 2 " + I(4)}));
    f.Button_AggAll.Click();
    EXPECT_EQ(Appunti(), (std::vector<std::string>{"U0001 2 " + I(4), "E0001 1 " + I(10), "U0001 2 " + I(4)}));
    f.JvSg.Row = 1;
    f.Button_copyRiga.Click();
    EXPECT_EQ(Appunti(), (std::vector<std::string>{"E0001 1 " + I(10)}));
    f.Button_copyAll.Click();
    EXPECT_EQ(Appunti(), (std::vector<std::string>{"E0001 1 " + I(10), "U0001 2 " + I(4)}));
    // The date key of each movement.
    CaricaScheda(appunti, true);
    EXPECT_EQ(PrimaNota.ListaMovPnota.front().Giorno, 1);
    EXPECT_EQ(PrimaNota.ListaMovPnota.front().Anno, 2024);
    LiberaScheda();
  });
  // Nothing found: appending keeps the file, copying leaves no file.
  Cerca([&](TFormpRicerc& f) {
    // A second search inside the same form replaces the rows found by Cerca with none.
    f.Edit1.Text = "X9";
    f.BitBtn1.Click();
    ASSERT_EQ(StatoRicercaPn.Trovate, 0);
    f.Button_AggAll.Click();
    EXPECT_EQ(Appunti().size(), 2u);
    f.Button_copyAll.Click();
    EXPECT_FALSE(FileExists(appunti));
  });
}

TEST_F(StrumentiRicercaTest, AClipboardThatCannotBeWrittenIsReported) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "a", 1}});
  // A folder with the file's name makes the write fail without touching permissions.
  ASSERT_TRUE(CreateDir(PercorsoSchedaTmp()));  // a folder in the place of the file
  Cerca([](TFormpRicerc& f) {
    // The count taken before the click shows that exactly one new message came from it, and makes
    // the call to back() valid.
    const size_t prima = qortest::Domande().size();
    f.Button_AggAll.Click();
    ASSERT_EQ(qortest::Domande().size(), prima + 1);
    EXPECT_NE(qortest::Domande().back().find("Nel salvataggio scheda"), std::string::npos);
  });
}

TEST_F(StrumentiRicercaTest, PrintoutThreeEndsWithTheTotalsOnlyWhenAsked) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "a", 1}, {2, 1, 2024, "U0001", 4, "b", 2}});
  // Two movements plus the "Totale" and "Saldo" rows make 4 as the last printed row, while the
  // frame stops at 2, the last movement. Without totals printing ends at row 2 and the frame value
  // is 0.
  struct Caso {
    bool totali;
    int ultima, cornice;
  } casi[] = {{true, 4, 2}, {false, 2, 0}};
  for (const Caso& c : casi) {
    ParametriStampaGriglia visti;
    // Takes the place of the real printing and only keeps the parameters. It holds visti by
    // reference, so it is set anew in each pass together with it.
    StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) { visti = p; };
    std::string didascalia;
    Cerca([&](TFormpRicerc& f) {
      f.CheckBox4.Checked = c.totali;
      // The caption is copied while the form is open, because the title is compared after it has
      // closed.
      didascalia = f.Caption;
      f.BitBtn2.Click();
    });
    EXPECT_EQ(visti.UltimaRiga, c.ultima);
    EXPECT_EQ(visti.UltimaRigaCornice, c.cornice);
    EXPECT_EQ(visti.ColonneTesto, (std::set<int>{crData, crCodice, crAnnotazione}));
    EXPECT_EQ(visti.Titolo, FormattaDataStampa() + didascalia);
  }
}

}  // namespace qpricercStrumenti_test
