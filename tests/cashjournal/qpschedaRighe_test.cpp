// Typing into the month card and its row tools: day, code and amount rules, registration numbers
// (also from two processes at once), the code combos, and delete, duplicate, move, sort and
// currency conversion.
#include "cashjournal/qpschedaRighe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpScCMovForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoCalcolForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qsLegStrForm.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qpschedaRighe_test {

// Drives the month card window as a user would, cell by cell and button by button, and checks the
// grid, the messages shown and the files written. A test passes its steps to Apri, which runs them
// inside the modal card; Digita types into a cell and confirms it, and Mostrati returns the other
// windows that came up. Account, month, today's date and the next registration number are shared
// program state that the fixture sets before each test, so the expected values depend on them.
// Scripts and answers for nested windows have to be queued before the click that opens them.
std::string Mov(int chiave, const std::string& importo, const std::string& annotazione, const std::string& codice) {
  return std::to_string(chiave) + "\r\n" + importo + "\r\n" + annotazione + "\r\n" + codice + "\r\n";
}
// Builds the date key found in the card file. The weights keep the keys in date order: 35 is more
// than the days of a month, and 12 * 35 + 31 = 451 stays below 500, so neither months nor years
// overlap. 5 March 2024 gives 5 + 105 + 1012000 = 1012110.
int Data(int g, int m, int a) { return g + 35 * m + 500 * a; }

// Account 01 is a monthly card account (type C) and 02 a single card account (type N). Tests start
// on 01 in March 2024, and those about single cards switch the type themselves.
class RigheSchedaTest : public qortest::ArchiviTest {
 protected:
  // The folders are set before any data file is written or any path asked for.
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nN0002\r\nConto unico\r\n");
    // Pairs of lines, code then description. The first letter gives the kind: E for a receipt, U
    // for a payment, X for a comment without amounts. The amount in brackets after "Incasso
    // vendite" is the one the description tests expect in the row.
    qortest::WriteFileBytes(dati + "CodCassa.cmv",
                            "E0001\r\nIncasso vendite [10,00]\r\nE0002\r\nVersamento\r\nU0003\r\nSpese bancarie\r\n"
                            "U0004\r\nAffitto locale\r\nX0001\r\nNota\r\n");
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 3;
    PrimaNota.AnnoAttivo = 2024;
    // The next registration number, where the program keeps it.
    qortest::WriteFileBytes(PercorsoNumProgrPNota(), "500\r\n");
    // Loaded after the file is written, so that the first number handed out is 500.
    LoadNumProgrPNota(true);
    // A fixed today: an empty day becomes 12 and an empty date 12/03/2024, whenever the tests run.
    DataOggi = {12, 3, 2024};
  }
  // When fn has already closed the card with a result, nothing more is done. Otherwise, also after
  // a refused save, the changed flag is cleared first so that closing does not treat the typed
  // rows as unsaved work.
  static void Apri(const std::function<void(TFormScheda&)>& fn) {
    qortest::Script<TFormScheda>([fn](TFormScheda& f) {
      fn(f);
      if (f.ModalResult == mrNone) {
        f.Cambiato = false;
        f.Close();
      }
    });
    ApriSchedaMensile();
  }
  // Types text into cell (c, r) and presses the key.
  static void Digita(TFormScheda& f, int c, int r, const std::string& testo, uint16_t tasto = VK_RETURN) {
    // The cell is selected first, so that both the edit and the key act on it. The selection has
    // effects of its own, such as numbering a used row or adding to the sum box.
    f.JvSg.SelectCell(c, r);
    f.JvSg.EditCell(c, r, testo);
    f.JvSg.KeyDown(tasto);
  }
  static std::string Cella(const TFormScheda& f, int c, int r) { return f.JvSg.Cells(c, r); }
  // Both ends are included; row 0 is the heading, so data starts from row 1.
  static std::vector<std::string> Colonna(const TFormScheda& f, int c, int da, int a) {
    std::vector<std::string> v;
    for (int r = da; r <= a; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
  // The card itself is recorded as a shown window too and is left out, so an empty result means
  // that no message came up. The record builds up until ModalDriver::Reset, which tests call to
  // see just their own messages.
  static std::vector<std::string> Mostrati() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::Shown())
      if (r.FormClass != "TFormScheda") v.push_back(r.Text);
    return v;
  }
  // The file name carries the month and the account, the extension the year: this is March 2024 of
  // account 01, and of no other selection.
  std::string Scheda() const { return dati + "M0300001.24"; }
};

TEST_F(RigheSchedaTest, TheDayOfAMonthCardAndTheDateOfASingleCard) {
  struct Caso {
    bool unica;
    std::string testo, atteso;
    // Whether "Giorno errato" is the last message. An empty, zero or negative day is no error and
    // becomes today's; 40 and "ab" are errors and come back as typed.
    bool errore;
  } casi[] = {
      {false, "5", "05", false},      {false, "0", "12", false},         {false, "", "12", false},
      {false, " 31 ", "31", false},   {false, "40", "40", true},         {false, "ab", "ab", true},
      {false, "-2", "12", false},     {true, "", "12/03/2024", false},   {true, "5/3/24", "05/03/2024", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    // Without this, an error from an earlier case would still be in the record and count for this
    // one.
    ModalDriver::Reset();
    ImpostaTipoContoAttivo(c.unica ? 'N' : 'C');
    EXPECT_EQ(NormalizzaGiorno(c.testo), c.atteso);
    const auto m = Mostrati();
    EXPECT_EQ(!m.empty() && m.back() == "Errore: Giorno errato", c.errore);
  }
}

TEST_F(RigheSchedaTest, TypingADayKeepsABadOneForCorrection) {
  ModalDriver::Reset();
  Apri([](TFormScheda& f) {
    Digita(f, csGiorno, 1, "5");
    EXPECT_EQ(Cella(f, csGiorno, 1), "05");
    EXPECT_EQ(f.JvSg.Col, csCodice);  // Enter moves on
    // Day 40 is reported but stays in the cell, so the user can correct it instead of losing what
    // was typed.
    Digita(f, csGiorno, 2, "40");
    EXPECT_EQ(Cella(f, csGiorno, 2), "40");
    EXPECT_TRUE(f.Cambiato);
  });
  const auto m = Mostrati();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0], "Errore: Giorno errato");
}

TEST_F(RigheSchedaTest, CodesTypedAsSignsDescriptionsOrNothing) {
  struct Caso {
    std::string nome;
    int riga;
    // The amounts go into the cells before the code is confirmed, so the code's confirm already
    // finds them there.
    std::string codice, entrate, uscite;     // typed
    // A sign picks the kind and the number the code: -3 gives U0003, +2 gives E0002. "banc" is
    // found inside "Spese bancarie", "E2" is filled out to E0002, and text that matches nothing
    // leaves the code empty.
    std::string cAtteso, eAtteso, uAtteso;  // after the confirm of the code, then of the amount
  } casi[] = {
      {"sign", 2, "-3", "", "7", "U0003", "", "7,00"},
      {"plus", 2, "+2", "5", "", "E0002", "5,00", ""},
      {"description", 2, "banc", "", "3", "U0003", "", "3,00"},
      {"short code", 2, "E2", "4", "", "E0002", "4,00", ""},
      {"blank takes the row above", 3, "", "", "2", "E0002", "", ""},
      {"comment empties both amounts", 2, "X", "", "9", "X0001", "", ""},
      {"nothing matches", 2, "zzzzzz", "", "", "", "", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Apri([&c](TFormScheda& f) {
      // For the cases on row 2 this is overwritten by the typed code; it matters for row 3, whose
      // blank code is taken from here.
      f.JvSg.Cells(csCodice, 2) = "E0002";  // row 2 for the blank code of row 3
      f.JvSg.Cells(csEntrate, c.riga) = c.entrate;
      f.JvSg.Cells(csUscite, c.riga) = c.uscite;
      Digita(f, csCodice, c.riga, c.codice);
      EXPECT_EQ(Cella(f, csCodice, c.riga), c.cAtteso);
      // The amount confirmed in the column it was typed in goes where the code wants it.
      const int col = c.entrate.empty() ? csUscite : csEntrate;
      Digita(f, col, c.riga, c.entrate.empty() ? c.uscite : c.entrate, VK_TAB);
      // The code taken from above is a receipt, so the 2 typed as a payment changes column and the
      // table's amounts do not apply. The return leaves just this lambda; Apri still closes the
      // card.
      if (c.nome == "blank takes the row above") return;  // a receipt: its payment moves
      EXPECT_EQ(Cella(f, csEntrate, c.riga), c.eAtteso);
      EXPECT_EQ(Cella(f, csUscite, c.riga), c.uAtteso);
    });
  }
}

// The code decides the column, not the place where the amount was typed: 12,5 under receipts with
// a U code ends up under payments as 12,50.
TEST_F(RigheSchedaTest, APaymentTypedAsAReceiptMovesToPayments) {
  Apri([](TFormScheda& f) {
    f.JvSg.Cells(csCodice, 1) = "U0004";
    Digita(f, csEntrate, 1, "12,5");
    EXPECT_EQ(Cella(f, csEntrate, 1), "");
    EXPECT_EQ(Cella(f, csUscite, 1), "12,50");
  });
}

// However the amount got into the other column (the code changed after it, or the row filled
// as a paste fills it, without a confirm), it is saved in its code's column and counted; a row
// that cannot be told apart is refused, named, and the window stays open with nothing written.
TEST_F(RigheSchedaTest, AnAmountIsSavedInItsCodesColumnHoweverTheRowWasFilled) {
  struct Caso {
    const char* nome;
    // Fills the row in its own way: some cases type and confirm, others write the cells directly,
    // which skips the confirm. In the second kind the amount can be put in its column at saving at
    // the earliest.
    std::function<void(TFormScheda&)> riempi;
    const char* errore;  // nullptr: saved
    double entrate, uscite;
  };
  const Caso casi[] = {
      {"code changed after the amount",
       [](TFormScheda& f) {
         // The amount is confirmed while the code is still a receipt, and it is the later confirm
         // of U0003 that has to move it.
         Digita(f, csGiorno, 1, "5");
         Digita(f, csCodice, 1, "E0002");
         Digita(f, csEntrate, 1, "12,5");
         Digita(f, csCodice, 1, "U0003");
         EXPECT_EQ(Cella(f, csEntrate, 1), "");
         EXPECT_EQ(Cella(f, csUscite, 1), "12,50");
       },
       nullptr, 0, 12.5},
      {"payment pasted in the receipts",
       [](TFormScheda& f) { f.JvSg.SetRowCells(1, {"05", "U0004", "affitto", "12,50", "", "7"}); }, nullptr, 0, 12.5},
      {"receipt pasted in the payments",
       [](TFormScheda& f) { f.JvSg.SetRowCells(1, {"05", "E0002", "versamento", "", "3,00", "7"}); }, nullptr, 3, 0},
      {"unknown code with an amount",
       [](TFormScheda& f) {
         // A good row comes before the bad one, which shows that the message names the right row
         // and that a refusal writes nothing, not even the good row.
         f.JvSg.SetRowCells(1, {"05", "U0004", "affitto", "", "1,00", "7"});
         f.JvSg.SetRowCells(2, {"06", "Q12", "?", "", "4,00", "8"});
       },
       "codice movimento sconosciuto (Q12) con un importo alla riga 2", 0, 0},
      {"a receipt with something in the payments too",
       [](TFormScheda& f) { f.JvSg.SetRowCells(1, {"05", "E0002", "x", "2,00", "3,00", "7"}); }, nullptr, 2, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Card and balances of the previous case are removed; otherwise a leftover card would make a
    // refused save look like a written one.
    DeleteFile(Scheda());
    DeleteFile(PercorsoSaldi("01", 2024));
    ModalDriver::Reset();
    Apri([&c](TFormScheda& f) {
      c.riempi(f);
      f.ToolButton_Ok.Click();
      // A refused save leaves the result at mrNone and the card open; Apri then closes it.
      EXPECT_EQ(f.ModalResult, c.errore ? mrNone : mrOk);
    });
    const auto m = Mostrati();
    if (c.errore) {
      ASSERT_EQ(m.size(), 1u);
      EXPECT_NE(m[0].find(c.errore), std::string::npos) << m[0];
      EXPECT_FALSE(FileExists(Scheda()));
      continue;
    }
    EXPECT_TRUE(m.empty()) << m.front();
    ASSERT_EQ(CaricaScheda(Scheda(), true), 1);
    // One of the two expected amounts is zero, so their sum is the saved amount. With 2,00 in
    // receipts and 3,00 in payments under an E code, 2 is saved and the 3 is dropped.
    EXPECT_EQ(PrimaNota.ListaMovPnota.front().Importo, c.entrate + c.uscite);
    LiberaScheda();
    CaricaSaldi("01", 2024);
    // The arrays are indexed by month number, so 3 is March.
    EXPECT_EQ(PrimaNota.EntrateMese[3], c.entrate);
    EXPECT_EQ(PrimaNota.UsciteMese[3], c.uscite);
  }
}

TEST_F(RigheSchedaTest, EnterLandsWhereTheCodeKindIsTyped) {
  struct Caso {
    // The state of CheckBox8. When it is on, Enter on the code skips the annotation and goes
    // straight to the amount column of the code's kind; a confirmed annotation leads there either
    // way.
    bool salta;
    std::string codice;
    int dopoCodice, dopoAnnotazione;
  } casi[] = {{false, "-3", csAnnotazione, csUscite}, {true, "-3", csUscite, csUscite},
              {false, "+1", csAnnotazione, csEntrate}, {true, "+1", csEntrate, csEntrate}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice + (c.salta ? " salta" : ""));
    Apri([&c](TFormScheda& f) {
      f.CheckBox8.Checked = c.salta;
      Digita(f, csCodice, 1, c.codice);
      EXPECT_EQ(f.JvSg.Col, c.dopoCodice);
      Digita(f, csAnnotazione, 1, "x");
      EXPECT_EQ(f.JvSg.Col, c.dopoAnnotazione);
      // After the amount: the day of the next row.
      Digita(f, f.JvSg.Col, 1, "1");
      EXPECT_EQ(f.JvSg.Col, csGiorno);
      EXPECT_EQ(f.JvSg.Row, 2);
    });
  }
}

// A new user's first movements: an empty card opens in the day of row 1, and what is typed where
// the cursor lands, in the columns' order, is saved without an error box.
TEST_F(RigheSchedaTest, AnEmptyCardTakesMovementsTypedWhereTheCursorLands) {
  DeleteFile(Scheda());
  // The cell the cursor stands on before each movement, and once more after the last one.
  std::vector<std::pair<int, int>> inizi;
  qortest::Script<TFormScheda>([&](TFormScheda& f) {
    // Takes the cell from the cursor and never names one, so a wrong landing puts the text in the
    // wrong column and shows up in the saved file.
    auto qui = [&f](const std::string& testo) { Digita(f, f.JvSg.Col, f.JvSg.Row, testo); };
    // Day, code, annotation, amount. The empty annotation is confirmed as well, because the cursor
    // stops there before it reaches the amount.
    for (const auto& mov : std::vector<std::vector<std::string>>{{"5", "+1", "", "20"}, {"6", "-3", "affitto", "7,5"}}) {
      inizi.emplace_back(f.JvSg.Col, f.JvSg.Row);
      for (const std::string& testo : mov) qui(testo);
    }
    inizi.emplace_back(f.JvSg.Col, f.JvSg.Row);
    f.ToolButton_Ok.Click();
  });
  ApriSchedaMensile();
  EXPECT_EQ(inizi, (std::vector<std::pair<int, int>>{{csGiorno, 1}, {csGiorno, 2}, {csGiorno, 3}}));
  EXPECT_EQ(Mostrati(), std::vector<std::string>{});
  const std::vector<std::string> righe = qortest::ReadLines(Scheda());
  // Each movement takes four lines: date key, amount, annotation, then code and registration
  // number joined by a bar. Two movements make eight.
  ASSERT_EQ(righe.size(), 8u);
  EXPECT_EQ(righe[0], std::to_string(Data(5, 3, 2024)));
  EXPECT_EQ(righe[3].substr(0, 6), "E0001|");
  EXPECT_EQ(righe[4], std::to_string(Data(6, 3, 2024)));
  EXPECT_EQ(righe[6], "affitto");
  EXPECT_EQ(righe[7].substr(0, 6), "U0003|");
}

TEST_F(RigheSchedaTest, APlusCopiesTheCellAboveExceptOnRowOne) {
  Apri([](TFormScheda& f) {
    f.JvSg.Cells(csAnnotazione, 4) = "affitto marzo";
    Digita(f, csAnnotazione, 5, "+");
    EXPECT_EQ(Cella(f, csAnnotazione, 5), "affitto marzo");
    // Above row 1 there is just the heading, so here the plus stays as plain text.
    Digita(f, csAnnotazione, 1, "+");
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "+");
  });
}

TEST_F(RigheSchedaTest, ADescriptionWithAnAmountFillsTheRow) {
  Apri([](TFormScheda& f) {
    f.CheckBox1.Checked = true;
    f.JvSg.SelectCell(csCodice, 1);
    // The list shows the description with its bracketed amount, so the lookup needs the full text.
    const int i = f.ComboBox2.Items.IndexOf("Incasso vendite [10,00]");
    // IndexOf gives -1 when nothing is found, and selecting that would make the checks below
    // misleading.
    ASSERT_GE(i, 0);
    f.ComboBox2.Select(i);
    EXPECT_EQ(Cella(f, csCodice, 1), "E0001");
    EXPECT_EQ(Cella(f, csEntrate, 1), "10,00");
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "Incasso vendite");
    // The row now has a receipt code, so the list of payment codes shows no selection.
    EXPECT_EQ(f.ComboBox1.ItemIndex, -1);
    // A typed amount is never replaced.
    f.JvSg.Cells(csEntrate, 2) = "3,00";
    // +1 is E0001, whose description carries 10,00, yet the 3,00 already in the row wins.
    Digita(f, csCodice, 2, "+1");
    EXPECT_EQ(Cella(f, csEntrate, 2), "3,00");
    // The combos hold descriptions, receipts apart, sorted.
    EXPECT_EQ(f.ComboBox2.Items.Count(), 2);
    // Sorted by description, not by code: "Affitto locale" (U0004) comes before "Spese bancarie"
    // (U0003).
    EXPECT_EQ(std::string(f.ComboBox1.Items[0]), "Affitto locale");
    // "Riporta": the selected description, without its amount, after the annotation.
    f.JvSg.Cells(csAnnotazione, 1) = "cliente";
    f.JvSg.SelectCell(csAnnotazione, 1);
    f.ToolButton_Riporta.Click();
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "cliente   Incasso vendite");
  });
}

TEST_F(RigheSchedaTest, ARowGetsItsNumberOnceAndKeepsIt) {
  Apri([](TFormScheda& f) {
    Digita(f, csGiorno, 1, "3");
    EXPECT_EQ(Cella(f, csProgressivo, 1), "");  // a day alone is no movement
    Digita(f, csAnnotazione, 1, "nota");
    EXPECT_EQ(Cella(f, csProgressivo, 1), "500");
    // Confirming another cell of a numbered row must not draw a new number.
    Digita(f, csCodice, 1, "-3");
    EXPECT_EQ(Cella(f, csProgressivo, 1), "500");
    // A number already in the row is kept and uses up none of the counter, which is why row 3 gets
    // 501 and not 502.
    f.JvSg.Cells(csProgressivo, 2) = "77";
    Digita(f, csCodice, 2, "-4");
    EXPECT_EQ(Cella(f, csProgressivo, 2), "77");
    // A click on a used row without a number gives it one.
    f.JvSg.Cells(csCodice, 3) = "U0004";
    f.JvSg.SelectCell(csAnnotazione, 3);
    EXPECT_EQ(Cella(f, csProgressivo, 3), "501");
  });
}

TEST_F(RigheSchedaTest, TwoStationsTypingRowsNeverShareANumber) {
  // Multi-user mode is on before the processes start, so both work as stations sharing one counter
  // file in the data folder.
  Rete.MultiUtenteOk = true;
  qortest::WriteFileBytes(dati + "NumPrgPN.dat", "1000\r\n");
  constexpr int kRighe = 40;
  auto stazione = [this](int n) {
    return qortest::AvviaFiglio([this, n] {
      // Each process builds its own card window and calls the confirm directly, without a modal
      // loop.
      TFormScheda f;
      for (int r = 1; r <= kRighe; ++r) {
        f.JvSg.SelectCell(csAnnotazione, r);
        f.JvSg.EditCell(csAnnotazione, r, "riga");
        ConfermaCellaScheda(f, false);
      }
      std::string testo;
      for (int r = 1; r <= kRighe; ++r) testo += std::string(f.JvSg.Cells(csProgressivo, r)) + "\n";
      // The processes do not share memory with the test, so the numbers come back through a file
      // and the outcome of the write through the exit code.
      return WriteWholeFile(dati + "numeri" + std::to_string(n), testo) ? 0 : 1;
    });
  };
  // Both are started before either is waited for, so that they draw numbers at the same time.
  const pid_t a = stazione(1), b = stazione(2);
  ASSERT_EQ(qortest::EsitoFiglio(a), 0);
  ASSERT_EQ(qortest::EsitoFiglio(b), 0);
  std::set<std::string> numeri;
  for (int n : {1, 2})
    for (const std::string& s : qortest::ReadLines(dati + "numeri" + std::to_string(n))) {
      EXPECT_FALSE(s.empty());
      numeri.insert(s);
    }
  // A set drops duplicates: 2 * 40 = 80 distinct numbers means that no number was given twice.
  EXPECT_EQ(numeri.size(), 2u * kRighe);
}

// ---------------------------------------------------------------------------------------------
// Row tools

TEST_F(RigheSchedaTest, DuplicatingARowShiftsTheRestAndNumbersTheCopy) {
  Apri([](TFormScheda& f) {
    for (int r = 1; r <= 4; ++r) {
      f.JvSg.Cells(csAnnotazione, r) = "r" + std::to_string(r);
      f.JvSg.Cells(csProgressivo, r) = std::to_string(10 + r);
    }
    f.JvSg.SelectCell(csAnnotazione, 2);
    f.ToolButton_Duplica.Click();
    // The copy goes right below its original and the rows after it move down by one.
    EXPECT_EQ(Colonna(f, csAnnotazione, 1, 6), (std::vector<std::string>{"r1", "r2", "r2", "r3", "r4", ""}));
    // The copy takes the next number, 500, while the shifted rows keep theirs: two movements must
    // not share a registration number.
    EXPECT_EQ(Colonna(f, csProgressivo, 1, 5), (std::vector<std::string>{"11", "12", "500", "13", "14"}));
    EXPECT_TRUE(f.Cambiato);
  });
}

TEST_F(RigheSchedaTest, DuplicatingWithTheLastGridRowUsedGrowsTheGrid) {
  Apri([](TFormScheda& f) {
    // The last row the grid has. With it in use, shifting down needs one row more, or its contents
    // would be lost.
    const int ultima = f.JvSg.RowCount - 1;
    f.JvSg.Cells(csAnnotazione, ultima) = "ultima";
    f.JvSg.Cells(csAnnotazione, 1) = "prima";
    f.JvSg.SelectCell(csAnnotazione, 1);
    f.ToolButton_Duplica.Click();
    // Stops here if the grid has not grown, since the next check reads the row after the old last
    // one.
    ASSERT_GT(f.JvSg.RowCount, ultima + 1);
    EXPECT_EQ(Cella(f, csAnnotazione, ultima + 1), "ultima");
    EXPECT_EQ(Cella(f, csAnnotazione, 2), "prima");
  });
}

TEST_F(RigheSchedaTest, MovingRowsKeepsEveryRegistrationNumber) {
  struct Caso {
    bool giu;
    // The block ends at the cursor and reaches upwards: cursor 5 with 3 rows takes rows 3 to 5.
    // Moving it down one place brings r6 above it and the cursor to 6. Moving up from row 1
    // changes nothing.
    int cursore, quante;
    std::vector<std::string> atteso;
    int cursoreDopo;
  } casi[] = {
      {true, 5, 3, {"r1", "r2", "r6", "r3", "r4", "r5", "r7"}, 6},
      {false, 5, 1, {"r1", "r2", "r3", "r5", "r4", "r6", "r7"}, 4},
      {false, 1, 1, {"r1", "r2", "r3", "r4", "r5", "r6", "r7"}, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cursore);
    Apri([&c](TFormScheda& f) {
      for (int r = 1; r <= 7; ++r) {
        f.JvSg.Cells(csAnnotazione, r) = "r" + std::to_string(r);
        f.JvSg.Cells(csProgressivo, r) = std::to_string(900 + r);
      }
      f.SpinEdit_NumR.Value = c.quante;
      f.JvSg.SelectCell(csAnnotazione, c.cursore);
      (c.giu ? f.SpeedButton_Giu : f.SpeedButton_Su).Click();
      EXPECT_EQ(Colonna(f, csAnnotazione, 1, 7), c.atteso);
      // Row rN was given number 900 + N, so "r6" must still stand beside "906" wherever it went.
      for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(Cella(f, csProgressivo, r), "90" + Cella(f, csAnnotazione, r).substr(1)) << r;
      EXPECT_EQ(f.JvSg.Row, c.cursoreDopo);
    });
  }
}

TEST_F(RigheSchedaTest, MovedRowsAreSavedInTheirNewOrder) {
  Apri([](TFormScheda& f) {
    for (int r = 1; r <= 3; ++r) {
      f.JvSg.Cells(csGiorno, r) = "01";
      f.JvSg.Cells(csCodice, r) = "U0003";
      f.JvSg.Cells(csAnnotazione, r) = "r" + std::to_string(r);
      f.JvSg.Cells(csProgressivo, r) = std::to_string(700 + r);
    }
    f.JvSg.SelectCell(csAnnotazione, 3);
    f.SpeedButton_Su.Click();
    f.ToolButton_Ok.Click();
  });
  const auto righe = qortest::ReadLines(Scheda());
  // Three movements of four lines each; a movement's annotation is its third line and its code its
  // fourth, so the second movement has them at 6 and 7.
  ASSERT_EQ(righe.size(), 12u);
  EXPECT_EQ(righe[2], "r1");
  EXPECT_EQ(righe[6], "r3");
  // Row r3, now second, is saved with the number it had before the move.
  EXPECT_EQ(righe[7], "U0003|703");
  EXPECT_EQ(righe[10], "r2");
}

TEST_F(RigheSchedaTest, SortingReversesOnTheSameColumnAndKeepsDirectionOnAnother) {
  Apri([](TFormScheda& f) {
    // Chosen to tell the orders apart: as text "100,00" would come before "20,00", the two 20,00
    // show what happens to equal amounts, and the day "1" lacks its zero.
    const std::vector<std::vector<std::string>> righe = {
        {"03", "U0003", "b", "", "20,00", "1"}, {"1", "U0004", "a", "", "100,00", "2"},
        {"12", "U0003", "c", "", "3,00", "3"},  {"02", "U0004", "d", "", "20,00", "4"}};
    for (size_t r = 0; r < righe.size(); ++r) f.JvSg.SetRowCells(static_cast<int>(r) + 1, righe[r]);
    f.JvSg.SelectCell(csUscite, 1);
    f.ToolButton_Ordina.Click();
    // Numerically, equal amounts in their order.
    EXPECT_EQ(Colonna(f, csAnnotazione, 1, 4), (std::vector<std::string>{"c", "b", "d", "a"}));
    f.ToolButton_Ordina.Click();
    // Not a plain reversal: the equal amounts b and d stay in the same order in both directions.
    EXPECT_EQ(Colonna(f, csAnnotazione, 1, 4), (std::vector<std::string>{"a", "b", "d", "c"}));
    // Another column: the direction stays (descending); the day column by day.
    f.JvSg.SelectCell(csGiorno, 1);
    f.ToolButton_Ordina.Click();
    EXPECT_EQ(Colonna(f, csGiorno, 1, 4), (std::vector<std::string>{"12", "03", "02", "1"}));
    f.ToolButton_Ordina.Click();
    EXPECT_EQ(Colonna(f, csGiorno, 1, 4), (std::vector<std::string>{"1", "02", "03", "12"}));
    // Whole rows move, so each registration number follows its day: 1 has number 2, 02 has 4, 03
    // has 1 and 12 has 3.
    EXPECT_EQ(Colonna(f, csProgressivo, 1, 4), (std::vector<std::string>{"2", "4", "1", "3"}));
  });
}

TEST_F(RigheSchedaTest, ALongCardAsksBeforeSorting) {
  for (bool si : {false, true}) {
    SCOPED_TRACE(si);
    ModalDriver::Reset();
    Apri([si](TFormScheda& f) {
      // The grid is enlarged before the 1500 rows are filled in.
      f.JvSg.RowCount = 1600;
      // The amounts fall from 1999 on row 1 to 500 on row 1500, so the first row tells whether the
      // sort ran: 500 after a yes, 1999 after a no.
      for (int r = 1; r <= 1500; ++r) f.JvSg.SetRowCells(r, {"01", "U0003", "r", "", std::to_string(2000 - r), "1"});
      f.JvSg.SelectCell(csUscite, 1);
      // The answer is queued before the click, because the question comes up while the click is
      // being handled.
      qortest::Rispondi(si);
      f.ToolButton_Ordina.Click();
      EXPECT_EQ(Cella(f, csUscite, 1), si ? "500" : "1999");
    });
    const auto d = qortest::Domande();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0], "L'ordinamento può richiedere alcuni minuti. Continuo ?");
  }
}

TEST_F(RigheSchedaTest, ASingleCardSortsByDate) {
  ImpostaTipoContoAttivo('N');
  UltPnot.PnotNumeroConto = "02";
  Apri([](TFormScheda& f) {
    // Sorted as text, "05/01/2025" would come before "20/12/2024"; the expected order c, b, a
    // needs real dates.
    f.JvSg.SetRowCells(1, {"05/01/2025", "U0003", "a", "", "1", "1"});
    f.JvSg.SetRowCells(2, {"20/12/2024", "U0003", "b", "", "1", "2"});
    f.JvSg.SetRowCells(3, {"01/02/2024", "U0003", "c", "", "1", "3"});
    f.JvSg.SelectCell(csGiorno, 1);
    f.ToolButton_Ordina.Click();
    EXPECT_EQ(Colonna(f, csAnnotazione, 1, 3), (std::vector<std::string>{"c", "b", "a"}));
  });
}

TEST_F(RigheSchedaTest, DeletingOneRowOrAllOfThem) {
  ModalDriver::Reset();
  Apri([](TFormScheda& f) {
    for (int r = 1; r <= 3; ++r) f.JvSg.SetRowCells(r, {"01", "U0003", "r" + std::to_string(r), "", "1", "9"});
    f.JvSg.SelectCell(csAnnotazione, 2);
    f.ToolButton_Cancella.Click();
    // Deleting a row empties it in place, number included; the rows below do not move up.
    EXPECT_EQ(Colonna(f, csAnnotazione, 1, 3), (std::vector<std::string>{"r1", "", "r3"}));
    EXPECT_EQ(Cella(f, csProgressivo, 2), "");
    qortest::Rispondi(false);
    f.PopupMenu1.Items.Find("Cancella Tutte le righe")->Click();
    EXPECT_EQ(Cella(f, csAnnotazione, 3), "r3");
    qortest::Rispondi(true);
    f.PopupMenu1.Items.Find("Cancella Tutte le righe")->Click();
    // Zero means that no row is in use any more.
    EXPECT_EQ(UltimaRigaUsata(f.JvSg), 0);
    // Under the edit lock nothing is deleted.
    f.JvSg.Cells(csAnnotazione, 1) = "x";
    f.CheckBox4.Checked = true;
    f.PopupMenu1.Items.Find("Cancella la Riga attiva")->Click();
    f.JvSg.SelectCell(csAnnotazione, 1);
    f.PopupMenu1.Items.Find("Cancella la Riga attiva")->Click();
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "x");
    f.CheckBox4.Checked = false;
  });
  const auto d = qortest::Domande();
  // Asked both times, for the no and for the yes; deleting the single row does not ask this.
  EXPECT_EQ(std::count(d.begin(), d.end(), "Confermi la cancellazione di tutte le righe"), 2);
}

TEST_F(RigheSchedaTest, EuroThenLireLeavesTheCountAtZeroAndOkSavesWithoutAsking) {
  ParametriSys.ComandiConversioneOk = true;
  ModalDriver::Reset();
  Apri([](TFormScheda& f) {
    // At the fixed rate of 1936,27 lire to the euro, 19.362,70 becomes exactly 10,00, so the way
    // back restores the amount without rounding.
    f.JvSg.SetRowCells(1, {"01", "E0002", "a", "19.362,70", "", "5"});
    f.JvSg.SetRowCells(2, {"01", "U0003", "b", "", "1x", "6"});
    f.Button_Euro.Click();
    EXPECT_EQ(Cella(f, csEntrate, 1), "10,00");
    EXPECT_EQ(Cella(f, csUscite, 2), "1x");  // no number: kept as typed
    EXPECT_EQ(f.Conversioni, 1);
    f.Button_Lire.Click();
    EXPECT_EQ(Cella(f, csEntrate, 1), "19 362,70");
    // A conversion to euro adds one and one to lire takes it away, so a round trip ends at zero
    // and OK has no conversion to ask about.
    EXPECT_EQ(f.Conversioni, 0);
    // "1x" is replaced by a real number before saving.
    f.JvSg.Cells(csUscite, 2) = "1";
    f.BitBtn_OK.Click();
    EXPECT_EQ(f.ModalResult, mrOk);
  });
  for (const std::string& d : qortest::Domande()) EXPECT_EQ(d.find("conversione"), std::string::npos) << d;
  EXPECT_TRUE(FileExists(Scheda()));
}

TEST_F(RigheSchedaTest, PrefixesAndTheSumBox) {
  Apri([](TFormScheda& f) {
    f.JvSg.SetRowCells(1, {"01", "E0002", "incasso", "10,00", "", "5"});
    f.JvSg.SetRowCells(2, {"01", "U0003", "spesa", "", "2,50", "6"});
    f.ComboBox_Pref.Text = "";
    EXPECT_FALSE(f.Button_Pref.Enabled);
    f.ComboBox_Pref.Text = "->";
    EXPECT_TRUE(f.Button_Pref.Enabled);
    f.JvSg.SelectCell(csAnnotazione, 1);
    // Cleared so that the check below proves it is the prefix button that marks the card as
    // changed.
    f.Cambiato = false;
    f.Button_Pref.Click();
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "-> incasso");
    EXPECT_TRUE(f.Cambiato);
    f.Button_TogliPref.Click();
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "incasso");
    f.CheckBox_Somma.Checked = true;
    f.JvSg.SelectCell(csAnnotazione, 2);
    f.JvSg.SelectCell(csAnnotazione, 1);
    f.JvSg.SelectCell(csAnnotazione, 1);
    // Each selection adds its row, receipts as plus and payments as minus, and selecting the same
    // row again counts it again: -2,50 + 10,00 + 10,00 = 17,50.
    EXPECT_EQ(std::string(f.Edit_Somma.Text), "17,50");
    f.Button_PulisciSomma.Click();
    EXPECT_EQ(std::string(f.Edit_Somma.Text), "");
  });
}

TEST_F(RigheSchedaTest, TheCalculatorReplacesAnAmountAndAddsToAText) {
  Apri([](TFormScheda& f) {
    f.JvSg.SetRowCells(1, {"01", "U0003", "nota", "", "12,5*2", ""});
    f.JvSg.SelectCell(csUscite, 1);
    f.Cambiato = false;
    // The script just confirms: the calculator starts from the cell's own text, 12,5*2, and gives
    // back 25.
    qortest::Script<TFormCalc>([](TFormCalc& c) { c.BitBtn2.Click(); });
    f.ToolButton_Calcol.Click();
    EXPECT_EQ(Cella(f, csUscite, 1), "25");
    EXPECT_TRUE(f.Cambiato);
    f.JvSg.SelectCell(csAnnotazione, 1);
    qortest::Script<TFormCalc>([](TFormCalc& c) {
      EXPECT_EQ(std::string(c.ComboBox1.Text), "");  // starts empty in a text column
      c.ComboBox1.Text = "3+4";
      // Here the expression is set by the script, so it is calculated before the window is
      // confirmed.
      c.Calcola(false);
      c.BitBtn2.Click();
    });
    f.ToolButton_Calcol.Click();
    // In a text column the result goes after the existing text, with a space between.
    EXPECT_EQ(Cella(f, csAnnotazione, 1), "nota 7");
  });
}

TEST_F(RigheSchedaTest, TheChooserPutsItsCodeInTheRowAndTheCursorInTheAnnotation) {
  Apri([](TFormScheda& f) {
    f.JvSg.SelectCell(csGiorno, 2);
    qortest::Script<TFormpScCmov>([](TFormpScCmov& c) {
      EXPECT_FALSE(c.BitBtn4.Visible);  // no insertion from the card
      // Row 1 of the payments grid is the first payment code, U0003; a double click chooses it and
      // closes the window.
      c.StringGrid2u.SelectCell(0, 1);
      c.StringGrid2u.DblClick();
    });
    f.ToolButton_Scelta.Click();
    EXPECT_EQ(Cella(f, csCodice, 2), "U0003");
    EXPECT_EQ(f.JvSg.Col, csAnnotazione);
    // The chosen code makes the row a movement, so it gets its number just as if the code had been
    // typed.
    EXPECT_EQ(Cella(f, csProgressivo, 2), "500");
    EXPECT_EQ(std::string(f.ComboBox1.Text), "Spese bancarie");
    // Nothing chosen: the row as it was.
    qortest::Script<TFormpScCmov>([](TFormpScCmov& c) { c.BitBtn2.Click(); });
    f.Label_CodEnt.OnClick(&f.Label_CodEnt);
    EXPECT_EQ(Cella(f, csCodice, 2), "U0003");
  });
}

TEST_F(RigheSchedaTest, AConversionOverACellThatIsNoNumberSaysSoOnce) {
  ParametriSys.ComandiConversioneOk = true;
  ModalDriver::Reset();
  Apri([](TFormScheda& f) {
    f.JvSg.SetRowCells(1, {"01", "U0003", "b", "", "1x", "6"});
    f.JvSg.SetRowCells(2, {"01", "U0004", "c", "", "2y", "7"});
    f.Button_Euro.Click();
  });
  // Both rows hold an amount that is no number, but the message comes once for the whole
  // conversion, not once per cell.
  EXPECT_EQ(Mostrati(), std::vector<std::string>{"Errore: Dati numerici errati"});
}

TEST_F(RigheSchedaTest, TheGroupsButtonsShowOnlyWhereTheTreeCanBeUsed) {
  struct Caso {
    // Mode 0 hides the buttons even when the groups file exists, mode 1 shows them without it, and
    // mode 2 shows them just when the file is there.
    int modo;
    bool fileGruppi;
    bool visibili;
  } casi[] = {{0, true, false}, {1, false, true}, {2, false, false}, {2, true, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.modo << " " << c.fileGruppi);
    ParametriSys.GestioneCodiciMovimenti = c.modo;
    // The file stays on disk from one case to the next, so it is also removed where a case needs
    // it missing.
    if (c.fileGruppi)
      qortest::WriteFileBytes(PercorsoGruppiCodici(), "");
    else
      std::remove(Cp1252ToUtf8(PercorsoGruppiCodici()).c_str());
    Apri([&](TFormScheda& f) {
      EXPECT_EQ(f.ToolButton_Gruppi.Visible, c.visibili);
      EXPECT_EQ(f.SpeedButton_Gruppi.Visible, c.visibili) << "the one beside \"Codici entrate\"";
      // The code lists take the colours of receipt and payment codes.
      EXPECT_EQ(f.ComboBox2.Color, static_cast<TColor>(ColoreCodiciEntrate));
      EXPECT_EQ(f.ComboBox1.Color, static_cast<TColor>(ColoreCodiciUscite));
    });
  }
  // The parameters are global and would otherwise keep the last case's mode after this test.
  ParametriSys.GestioneCodiciMovimenti = 0;
}

TEST_F(RigheSchedaTest, AStarInTheCodeOpensTheGroupsChooser) {
  Apri([](TFormScheda& f) {
    // Without a groups tree the chooser falls back to the table.
    qortest::Script<TFormpScCmov>([](TFormpScCmov& c) {
      // Row 2 of the receipts grid is the second receipt code, E0002.
      c.StringGrid1e.SelectCell(0, 2);
      c.StringGrid1e.DblClick();
    });
    Digita(f, csCodice, 1, "*");
    EXPECT_EQ(Cella(f, csCodice, 1), "E0002");
    EXPECT_EQ(f.JvSg.Col, csAnnotazione);
  });
}

TEST_F(RigheSchedaTest, ThePhraseSearchRunsOverTheUsedRows) {
  Apri([](TFormScheda& f) {
    // Odd rows get "affitto" and even rows "luce", so the phrase is found on rows 2 and 4.
    for (int r = 1; r <= 4; ++r) f.JvSg.SetRowCells(r, {"01", "U0003", r % 2 ? "affitto" : "luce", "", "1", ""});
    qortest::Script<TFormLeggiStr>([](TFormLeggiStr& l) {
      l.LabeledEdit1.Text = "luce";
      l.BitBtn1.Click();
    });
    f.SpeedButton_Cerca.Click();
    EXPECT_EQ(f.JvSg.Row, 2);
    EXPECT_EQ(f.JvSg.Col, csAnnotazione);
    // Goes on from the row found, with the same phrase and without asking for it again.
    f.SpeedButton_CercaSucc.Click();
    EXPECT_EQ(f.JvSg.Row, 4);
  });
}

}  // namespace qpschedaRighe_test
