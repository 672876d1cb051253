// The cash-journal search: criteria, the order of the listed movements, totals, the average
// balance, the quick periods, the way into a row's card and the kept parameters.
#include "cashjournal/qpricerc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpricerc_test {

using qortest::MovProva;

// Fixture for the search itself. It sets up two accounts: "01" keeps its movements by month, while
// the test that needs a single card writes them to "02", named "Unico". Account "01" on January
// 2024 is the active one, and some tests check that the search puts it back.
class RicercaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"N0002", "Unico"}});
    pn->Codici("CodCassa.cmv", {{"E0001", "Vendite al banco"}, {"E0002", "Incassi fatture"},
                                {"U0001", "Acquisti merce"}, {"U0002", "Spese varie"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 1, 2024);
  }
  // Opens the form and leaves the rest to fn, which must set its criteria and click BitBtn1 when
  // it wants a search. Tests that do not touch the year rely on the one the form opens with. The
  // script is registered before the form is opened, and BitBtn3 ends it even after a failed ASSERT
  // in fn.
  static void Apri(const std::function<void(TFormpRicerc&)>& fn) {
    qortest::Script<TFormpRicerc>([fn](TFormpRicerc& f) {
      fn(f);
      f.BitBtn3.Click();
    });
    ApriRicercaPrimaNota();
  }
  // The found rows: date, code, receipts, payments, balance, number joined by "|".
  static std::vector<std::string> Trovate(const TFormpRicerc& f) {
    // An empty cell leaves nothing between two bars: a payment of 4 reads
    // "02/02/2024|U0001||4|2|1", with the amounts in the journal's format. Only the found rows are
    // read, not the totals below them.
    std::vector<std::string> v;
    for (int r = 1; r <= StatoRicercaPn.Trovate; ++r)
      v.push_back(f.JvSg.Cells(crData, r) + "|" + f.JvSg.Cells(crCodice, r) + "|" + f.JvSg.Cells(crEntrate, r) +
                  "|" + f.JvSg.Cells(crUscite, r) + "|" + f.JvSg.Cells(crSaldo, r) + "|" +
                  f.JvSg.Cells(crProgressivo, r));
    return v;
  }
  static std::vector<std::string> Codici(const TFormpRicerc& f) {
    std::vector<std::string> v;
    for (int r = 1; r <= StatoRicercaPn.Trovate; ++r) v.push_back(f.JvSg.Cells(crCodice, r));
    return v;
  }
  static std::string I(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

// Each case opens the form anew and relies on cleared criteria: the first ticks CheckBox5 and the
// second expects it off again. A code matches by its beginning, so "E" and "E*" are alike; outer
// spaces and upper or lower case do not count in the text criteria.
TEST_F(RicercaTest, CriteriaAndTheirOpposite) {
  pn->Movimenti("01", {{1, 1, 2024, "E0001", 10, "banco mattina", 101}, {2, 1, 2024, "U0001", 4, "merce", 102},
                       {3, 1, 2024, "E0002", 7, "fattura 12", 103}, {4, 1, 2024, "U0002", 1, "francobolli", 104},
                       {5, 1, 2024, "X0001", 2, "giro", 105}});
  // The criteria are functions because the order of the assignments matters. In "casella tolta"
  // typing ticks the box, so it can be cleared only after the text is set; the text then stays but
  // no longer filters, and all five movements come out.
  struct Caso {
    std::string nome;
    std::function<void(TFormpRicerc&)> criteri;
    std::vector<std::string> codici;
  } casi[] = {
      {"E* diversi", [](TFormpRicerc& f) { f.Edit1.Text = "E*"; f.CheckBox5.Checked = true; },
       {"U0001", "U0002", "X0001"}},
      {"E*", [](TFormpRicerc& f) { f.Edit1.Text = "E"; }, {"E0001", "E0002"}},
      {"N.Prog. alone", [](TFormpRicerc& f) { f.Edit_np.Text = "103"; }, {"E0002"}},
      {"N.Prog. diversi", [](TFormpRicerc& f) { f.Edit_np.Text = "103"; f.CheckBox5.Checked = true; },
       {"E0001", "U0001", "U0002", "X0001"}},
      {"descrizione", [](TFormpRicerc& f) { f.Edit2.Text = "  merce "; }, {"U0001"}},
      {"annotazione", [](TFormpRicerc& f) { f.Edit3.Text = "FRAnco"; }, {"U0002"}},
      {"codice e annotazione", [](TFormpRicerc& f) { f.Edit1.Text = "E"; f.Edit3.Text = "banco"; }, {"E0001"}},
      {"codice o annotazione, diversi",
       [](TFormpRicerc& f) { f.Edit1.Text = "E"; f.Edit3.Text = "merce"; f.CheckBox5.Checked = true; },
       {"U0002", "X0001"}},
      {"casella tolta", [](TFormpRicerc& f) { f.Edit1.Text = "E"; f.CheckBox1.Checked = false; },
       {"E0001", "U0001", "E0002", "U0002", "X0001"}},
      // A code the table lacks has no description: the description criterion never holds for it.
      {"descrizione, codice senza tabella", [](TFormpRicerc& f) { f.Edit2.Text = "e"; },
       {"E0001", "U0001", "E0002", "U0002"}},
  };
  // With two criteria a row must meet both, but the opposite keeps only rows that meet neither.
  // For "E" and "merce", E0001 and E0002 go for their code and U0001 for its note, which leaves
  // U0002 and X0001. Turning round the joint condition instead would keep all five, since no row
  // meets both.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Apri([&](TFormpRicerc& f) {
      c.criteri(f);
      f.BitBtn1.Click();
      EXPECT_EQ(Codici(f), c.codici);
    });
  }
}

// The tick follows the text in both directions, and a text of spaces alone counts as empty. "1" is
// used because it suits the number field as well as the text ones.
TEST_F(RicercaTest, TypingInACriterionTicksItsBox) {
  Apri([](TFormpRicerc& f) {
    const std::pair<TEdit*, TCheckBox*> coppie[] = {
        {&f.Edit1, &f.CheckBox1}, {&f.Edit2, &f.CheckBox2}, {&f.Edit3, &f.CheckBox3}, {&f.Edit_np, &f.CheckBox_np}};
    for (const auto& [edit, casella] : coppie) {
      edit->Text = "1";
      EXPECT_TRUE(casella->Checked);
      edit->Text = "  ";
      EXPECT_FALSE(casella->Checked);
    }
    EXPECT_EQ(f.Edit1.TextHint, "codice");
    EXPECT_EQ(f.Edit_np.TextHint, "Numero");
  });
}

// Numbers 9 and 4 of 3 January are written in that order, after the 20th. Account "01" puts them
// right by day and then by number, while "02" keeps the 20th first. The balance follows the listed
// order: 3, 5, 6, then 2 after the payment of 4. The movement of 2023 in the single card falls
// outside the year.
TEST_F(RicercaTest, MonthCardsListByDayAndNumberASingleCardInFileOrder) {
  pn->Movimenti("01", {{20, 1, 2024, "E0001", 1, "", 5}, {3, 1, 2024, "E0001", 2, "", 9},
                       {3, 1, 2024, "E0001", 3, "", 4}, {2, 2, 2024, "U0001", 4, "", 1}});
  pn->Movimenti("02", {{20, 1, 2024, "E0001", 1, "", 5}, {3, 1, 2024, "E0001", 2, "", 9},
                       {2, 2, 2023, "U0001", 4, "", 1}}, true);
  // The rows are copied out while the form is open, as the grid cannot be read after it closes.
  std::vector<std::string> mensili, unica;
  Apri([&](TFormpRicerc& f) {
    f.BitBtn1.Click();
    mensili = Trovate(f);
    f.ComboBox1.Text = "Unico";
    f.BitBtn1.Click();
    unica = Trovate(f);
  });
  EXPECT_EQ(mensili, (std::vector<std::string>{"03/01/2024|E0001|" + I(3) + "||" + I(3) + "|4",
                                               "03/01/2024|E0001|" + I(2) + "||" + I(5) + "|9",
                                               "20/01/2024|E0001|" + I(1) + "||" + I(6) + "|5",
                                               "02/02/2024|U0001||" + I(4) + "|" + I(2) + "|1"}));
  EXPECT_EQ(unica, (std::vector<std::string>{"20/01/2024|E0001|" + I(1) + "||" + I(1) + "|5",
                                             "03/01/2024|E0001|" + I(2) + "||" + I(3) + "|9"}));
  // The account of before.
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  // The last search was on the single card; the flag must be off again because the active account
  // works by month.
  EXPECT_FALSE(PrimaNota.SchedaUnicaOk);
}

// March has one receipt a day and April one payment a day, so the row count equals the days
// covered, both ends included: 31 + 15 = 46 and 20 - 5 + 1 = 16. The third case crosses the
// month's end with one day on each side, and the last covers months with no movements.
TEST_F(RicercaTest, PeriodsWithinAndAcrossMonths) {
  std::vector<MovProva> v;
  for (int g = 1; g <= 31; ++g) v.push_back({g, 3, 2024, "E0001", 1});
  for (int g = 1; g <= 30; ++g) v.push_back({g, 4, 2024, "U0001", 1});
  pn->Movimenti("01", v);
  struct Caso {
    int g1, m1, g2, m2;
    size_t righe;
  } casi[] = {{1, 3, 15, 4, 46}, {5, 3, 20, 3, 16}, {31, 3, 1, 4, 2}, {1, 1, 28, 2, 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.g1) + "/" + std::to_string(c.m1));
    Apri([&](TFormpRicerc& f) {
      // The choice comes before the dates, because choosing "dal" fills in both dates by itself
      // and would overwrite them.
      f.RadioButton_dal.Checked = true;
      f.DateTimePicker_dal.Date = EncodeDate(2024, c.m1, c.g1);
      f.DateTimePicker_al.Date = EncodeDate(2024, c.m2, c.g2);
      f.BitBtn1.Click();
      EXPECT_EQ(Trovate(f).size(), c.righe);
      // The caption gives the period with two-digit days and months, even when nothing is found.
      EXPECT_EQ(std::string(f.Caption), "Ricerca dal " + FormattaDueCifre(c.g1) + "/" + FormattaDueCifre(c.m1) +
                                            "/2024 al " + FormattaDueCifre(c.g2) + "/" + FormattaDueCifre(c.m2) +
                                            "/2024 sul conto Cassa");
    });
  }
}

TEST_F(RicercaTest, CountTotalsAndBalanceRowsAndTheResultTools) {
  std::vector<MovProva> v;
  // Every third day is a payment, the others receipts, each worth ten times its day.
  for (int i = 1; i <= 12; ++i) v.push_back({i, 1, 2024, i % 3 ? "E0001" : "U0001", 10.0 * i});
  pn->Movimenti("01", v);
  Apri([&](TFormpRicerc& f) {
    EXPECT_FALSE(f.GroupBox2.Visible);
    f.BitBtn1.Click();
    EXPECT_EQ(std::string(f.Label4.Caption), "Trovate 12 reg.");
    // Receipts 10+20+40+50+70+80+100+110 = 480, payments 30+60+90+120 = 300.
    EXPECT_EQ(f.JvSg.Cells(crAnnotazione, 13), "Totale");
    EXPECT_EQ(f.JvSg.Cells(crEntrate, 13), I(480));
    EXPECT_EQ(f.JvSg.Cells(crUscite, 13), I(300));
    EXPECT_EQ(f.JvSg.Cells(crAnnotazione, 14), "Saldo");
    // The balance, 480 - 300 = 180, is positive and goes in the receipts column, with the payments
    // cell left empty.
    EXPECT_EQ(f.JvSg.Cells(crEntrate, 14), I(180));
    EXPECT_EQ(f.JvSg.Cells(crUscite, 14), "");
    EXPECT_EQ(f.JvSg.Cells(crOrdinale, 12), "12");
    EXPECT_TRUE(f.GroupBox2.Visible && f.GroupBox3.Visible && f.GroupBox4.Visible);
    // One row only: no groups, no average.
    f.Edit_np.Text = "0";
    // These movements have no note, so "nessuna" matches none of them. The count is then left
    // blank rather than shown as 0, the group of tools is hidden again, and row 1 keeps nothing of
    // the earlier result.
    f.Edit1.Text = "U";
    f.Edit3.Text = "nessuna";
    f.CheckBox5.Checked = false;
    f.BitBtn1.Click();
    EXPECT_EQ(std::string(f.Label4.Caption), "Trovate  reg.");
    EXPECT_FALSE(f.GroupBox2.Visible);
    EXPECT_EQ(f.JvSg.Cells(crAnnotazione, 1), "");
  });
}

// Each balance counts for the days until the next row, so the last one has no weight in the first
// figure. For the current year a second figure carries it on to today: 10 days at 100 and 10 at 40
// give 1400 / 20 = 70. Movements all on one day span 0 days and give 0,00 instead of a division by
// zero; a single row gives no label at all.
TEST_F(RicercaTest, AverageBalanceWeighsEachBalanceForItsDays) {
  struct Caso {
    std::string nome;
    int anno;
    std::vector<MovProva> movimenti;
    std::string etichetta, suggerimento;
  } casi[] = {
      {"anno passato", 2024, {{10, 1, 2024, "E0001", 100}, {20, 1, 2024, "U0001", 60}},
       "Saldo medio " + I(100), "Saldo medio calcolato su 10 giorni"},
      {"anno in corso", 2025, {{10, 1, 2025, "E0001", 100}, {20, 1, 2025, "U0001", 60}},
       "Saldo medio " + I(100) + " (" + I(70) + ")", "Saldo medio calcolato su 10 giorni (20 giorni al 30/01/2025)"},
      {"migliaia", 2024, {{10, 1, 2024, "E0001", 1234.56}, {20, 1, 2024, "U0001", 2000000}, {30, 1, 2024, "E0001", 1}},
       "Saldo medio " + I((1234.56 * 10 + (1234.56 - 2000000) * 10) / 20), "Saldo medio calcolato su 20 giorni"},
      {"una riga", 2024, {{10, 1, 2024, "E0001", 100}}, "", ""},
      {"un giorno", 2024, {{10, 1, 2024, "E0001", 100}, {10, 1, 2024, "U0001", 60}},
       "Saldo medio 0,00", "Saldo medio calcolato su 0 giorni"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Noon on 30 January 2025: this makes 2025 the current year and 2024 a past one, and sets the
    // 20 days named in the second hint.
    SetClock(EncodeDate(2025, 1, 30) + 0.5);
    // Clears the month cards left by an earlier case, so that its movements do not mix with the
    // new ones. Several cases share 2024, while 2025 is used only once.
    for (int m = 1; m <= 12; ++m) std::remove((dati + "M" + FormattaDueCifre(m) + "00001.24").c_str());
    pn->Movimenti("01", c.movimenti);
    Apri([&](TFormpRicerc& f) {
      // The active year is 2024, so the case for 2025 would find nothing without this.
      f.SpinEdit_anno.Value = c.anno;
      f.BitBtn1.Click();
      EXPECT_EQ(std::string(f.Label2.Caption), c.etichetta);
      EXPECT_EQ(std::string(f.Label2.Hint), c.suggerimento);
    });
  }
}

// The clock stands at six in the morning, yet the pickers must equal plain dates, so the time of
// day has to be dropped.
TEST_F(RicercaTest, QuickPeriodsAndTheDalChoice) {
  SetClock(EncodeDate(2025, 5, 17) + 0.25);
  Apri([](TFormpRicerc& f) {
    EXPECT_FALSE(f.Label_t1.Visible);
    // The year is set before the "dal" choice because the proposed period is worked out from it: 1
    // January to today for the current year.
    f.SpinEdit_anno.Value = 2025;
    f.RadioButton_dal.Checked = true;
    EXPECT_TRUE(f.Label_t1.Visible && f.Label7_aa.Visible && f.DateTimePicker_al.Visible);
    EXPECT_FALSE(f.SpinEdit_anno.Visible);
    EXPECT_EQ(f.DateTimePicker_dal.Date, EncodeDate(2025, 1, 1));
    EXPECT_EQ(f.DateTimePicker_al.Date, EncodeDate(2025, 5, 17));
    EXPECT_EQ(std::string(f.Label7_gg.Caption), " 17 ");
    EXPECT_EQ(std::string(f.Label7_mm.Caption), "Maggio");
    EXPECT_EQ(std::string(f.Label7_aa.Caption), "2025");
    // The four t labels are the quarters, and the other three today's day, month and year. Unlike
    // the first proposal, these periods run to their full end, even past today: the year goes to
    // 31 December.
    struct Caso {
      TLabel* etichetta;
      TDateTime dal, al;
    } casi[] = {{&f.Label_t1, EncodeDate(2025, 1, 1), EncodeDate(2025, 3, 31)},
                {&f.Label_t2, EncodeDate(2025, 4, 1), EncodeDate(2025, 6, 30)},
                {&f.Label_t3, EncodeDate(2025, 7, 1), EncodeDate(2025, 9, 30)},
                {&f.Label_t4, EncodeDate(2025, 10, 1), EncodeDate(2025, 12, 31)},
                {&f.Label7_gg, EncodeDate(2025, 5, 17), EncodeDate(2025, 5, 17)},
                {&f.Label7_mm, EncodeDate(2025, 5, 1), EncodeDate(2025, 5, 31)},
                {&f.Label7_aa, EncodeDate(2025, 1, 1), EncodeDate(2025, 12, 31)}};
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.etichetta->Hint);
      c.etichetta->Click();
      EXPECT_EQ(f.DateTimePicker_dal.Date, c.dal);
      EXPECT_EQ(f.DateTimePicker_al.Date, c.al);
    }
    // A past year: to its 31 December.
    f.RadioButton_anno.Checked = true;
    // The year changes while the whole-year choice is on; going back to "dal" then works out the
    // dates again.
    f.SpinEdit_anno.Value = 2023;
    f.RadioButton_dal.Checked = true;
    EXPECT_EQ(f.DateTimePicker_al.Date, EncodeDate(2023, 12, 31));
    // Reversed: nothing searched.
    f.DateTimePicker_dal.Date = EncodeDate(2023, 5, 2);
    f.DateTimePicker_al.Date = EncodeDate(2023, 5, 1);
    f.BitBtn1.Click();
  });
  // Read once the form has closed; the refusal of the reversed period is the last message.
  const auto d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_NE(d.back().find("Intervallo errato"), std::string::npos);
  // The period is kept for the next opening.
  Apri([](TFormpRicerc& f) {
    EXPECT_TRUE(f.RadioButton_dal.Checked);
    // The dates are kept although the search refused them: 2 May is the start of the reversed
    // period.
    EXPECT_EQ(f.DateTimePicker_dal.Date, EncodeDate(2023, 5, 2));
  });
}

TEST_F(RicercaTest, ADatedRowOpensItsCardAndTheRightButtonCopiesACell) {
  pn->Movimenti("01", {{5, 1, 2024, "E0001", 10, "primo"}, {7, 2, 2024, "U0002", 3, "secondo"}});
  std::vector<std::string> schede;
  // Registered before the search opens, because the card appears while the search's own script is
  // still running. Closing it at once lets that script go on, and the captions kept show which
  // cards were opened, and how many.
  qortest::Script<TFormScheda>([&](TFormScheda& f) {
    schede.push_back(f.Caption);
    f.Close();
  });
  Apri([&](TFormpRicerc& f) {
    f.BitBtn1.Click();
    EXPECT_FALSE(f.Button_Sch.Visible);
    // Selecting a cell does three things at once: it offers the card for the row's month, puts the
    // row's code in the removal field and names the column on the sort button.
    f.JvSg.SelectCell(crAnnotazione, 2);
    EXPECT_TRUE(f.Button_Sch.Visible);
    EXPECT_EQ(f.Button_Sch.Hint, "Visualizza la scheda di Prima Nota del mese di Febbraio");
    EXPECT_EQ(std::string(f.Edit_ElCod.Text), "U0002");
    EXPECT_EQ(std::string(f.SpeedButton1.Caption), "Ordina x Annot");
    // Both right clicks use the same point, while the copied text changes with the selected cell.
    // The column decides which criterion receives it: the note goes to Edit3 and the code to
    // Edit1, and filling the field ticks its box.
    f.JvSg.MouseDown(mbRight, 0, 5, 5);
    EXPECT_EQ(std::string(f.Edit3.Text), "secondo");
    EXPECT_TRUE(f.CheckBox3.Checked);
    f.Edit3.Text = "";
    f.JvSg.SelectCell(crCodice, 1);
    f.JvSg.MouseDown(mbRight, 0, 5, 5);
    EXPECT_EQ(std::string(f.Edit1.Text), "E0001");
    // Emptied because the search runs again after the card: with "E0001" still there it would find
    // one row instead of two.
    f.Edit1.Text = "";
    // The card of the row's month, then the search again on the same row.
    f.JvSg.SelectCell(crCodice, 2);
    f.Button_Sch.Click();
    EXPECT_EQ(f.JvSg.Row, 2);
    EXPECT_EQ(StatoRicercaPn.Trovate, 2);
    // The totals row has no date.
    f.JvSg.SelectCell(crCodice, 3);
    EXPECT_FALSE(f.Button_Sch.Visible);
  });
  EXPECT_EQ(schede, (std::vector<std::string>{"Scheda di Febbraio 2024 - Cassa"}));
  // The card opened on February, but the active month is January again once the search is closed.
  EXPECT_EQ(PrimaNota.MeseAttivo, 1);
}

}  // namespace qpricerc_test
