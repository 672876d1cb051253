// The account list: what a save writes for emptied, trailing and changed accounts, the lists longer
// than the window shows, the closing question and a list that cannot be written.
#include "cashjournal/qpconti.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "archive/qoglPnot.h"
#include "cashjournal/qpcontiForm.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

// Fixture that writes a fresh list of five accounts before each test. The tests drive the window
// through a script, then compare the saved list byte for byte, line ends included.
class ListaContiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    Scrivi(5);
  }
  // n accounts "Conto 1" ... of kinds C, B, P in turn.
  void Scrivi(int n) {
    std::string testo;
    for (int i = 1; i <= n; ++i)
      testo += std::string(1, "CBP"[(i - 1) % 3]) + FormattaQuattro(i) + "\r\nConto " + std::to_string(i) + "\r\n";
    qortest::WriteFileBytes(dati + "Conti.Dat", testo);
  }
  // Pads to four digits, so 7 gives "0007". The number must not exceed 9999: with five digits the
  // unsigned subtraction would wrap round to a huge length.
  static std::string FormattaQuattro(int n) {
    std::string s = std::to_string(n);
    return std::string(4 - s.size(), '0') + s;
  }
  std::string Letto() { return qortest::ReadFileBytes(dati + "Conti.Dat"); }
};

// An account's number is its place in the list, so cards and balances filed under that number
// depend on a save not shifting the rows. Each case edits the window, presses OK and compares the
// whole file.
TEST_F(ListaContiTest, SaveKeepsEveryAccountAtItsNumber) {
  const struct {
    const char* nome;
    std::function<void(TFormpConti&)> azione;
    std::string atteso;
  } casi[] = {
      {"third of five emptied",
       [](TFormpConti& f) {
         // An emptied row in the middle is still written, with a blank description and its kind
         // turned from P to C. Without that record accounts 4 and 5 would move up to 3 and 4.
         f.StringGrid1.Row = 3;
         f.BitBtn_Cancella.Click();
       },
       "C0001\r\nConto 1\r\nB0002\r\nConto 2\r\nC0003\r\n\r\nC0004\r\nConto 4\r\nB0005\r\nConto 5\r\n"},
      {"last two emptied",
       [](TFormpConti& f) {
         // Empty rows at the end are dropped instead, because no account follows whose number they
         // would have to hold.
         for (int r : {4, 5}) {
           f.StringGrid1.Row = r;
           f.BitBtn_Cancella.Click();
         }
       },
       "C0001\r\nConto 1\r\nB0002\r\nConto 2\r\nP0003\r\nConto 3\r\n"},
      {"all emptied",
       [](TFormpConti& f) {
         // Even an entirely emptied list keeps one blank cash record rather than becoming an empty
         // file.
         for (int r = 1; r <= 5; ++r) {
           f.StringGrid1.Row = r;
           f.BitBtn_Cancella.Click();
         }
       },
       "C0001\r\n\r\n"},
      {"bank with single card, personal without",
       [](TFormpConti& f) {
         f.StringGrid1.Row = 1;
         // Bank and single card together are stored as one letter, so this row goes from C to N.
         f.RadioButton_Banca.Checked = true;
         f.CheckBox_Unica.Checked = true;
         f.StringGrid1.Row = 2;
         // The controls were last set for row 1, so row 2's own kind is shown in them before it is
         // changed from B to P.
         f.MostraTipoRiga();
         f.RadioButton_Personali.Checked = true;
         f.CheckBox_Unica.Checked = false;
       },
       "N0001\r\nConto 1\r\nP0002\r\nConto 2\r\nP0003\r\nConto 3\r\nC0004\r\nConto 4\r\nB0005\r\nConto 5\r\n"},
      {"description trimmed",
       [](TFormpConti& f) { f.StringGrid1.Cells(1, 2) = "  Banca Intesa  "; },
       "C0001\r\nConto 1\r\nB0002\r\nBanca Intesa\r\nP0003\r\nConto 3\r\nC0004\r\nConto 4\r\nB0005\r\nConto 5\r\n"},
  };
  for (const auto& c : casi) {
    // The list is written again for each case, since the case before has saved its own version
    // over it.
    Scrivi(5);
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      c.azione(f);
      f.BitBtn_Ok.Click();
    });
    EXPECT_TRUE(ModificaListaConti()) << c.nome;
    EXPECT_EQ(Letto(), c.atteso) << c.nome;
  }
}

// One kind letter carries two facts, and this table pins the reading: C, B and P are cash, bank
// and personal with monthly cards, while S, N and R are the same three with a single card. Row 5
// has no account and shows as plain cash.
TEST_F(ListaContiTest, ShowsTheKindOfTheCurrentRow) {
  qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nA\r\nN0002\r\nB\r\nR0003\r\nC\r\nS0004\r\nD\r\n");
  qortest::Script<TFormpConti>([](TFormpConti& f) {
    const struct {
      int riga;
      bool cassa, banca, personali, unica;
    } attesi[] = {{1, true, false, false, false}, {2, false, true, false, true}, {3, false, false, true, true},
                  {4, true, false, false, true}, {5, true, false, false, false}};
    for (const auto& a : attesi) {
      f.StringGrid1.Row = a.riga;
      f.MostraTipoRiga();
      EXPECT_EQ(f.RadioButton_Cassa.Checked, a.cassa) << a.riga;
      EXPECT_EQ(f.RadioButton_Banca.Checked, a.banca) << a.riga;
      EXPECT_EQ(f.RadioButton_Personali.Checked, a.personali) << a.riga;
      EXPECT_EQ(f.CheckBox_Unica.Checked, a.unica) << a.riga;
    }
    // Showing a row sets the same radio buttons and tick box that the user clicks, so moving
    // through the list must not count as an edit.
    EXPECT_FALSE(f.Modificato) << "showing a kind changes nothing";
    f.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(ModificaListaConti());
}

TEST_F(ListaContiTest, KindChangedThenCancelClosesWithoutQuestionOrSave) {
  const std::string prima = Letto();
  qortest::Script<TFormpConti>([](TFormpConti& f) {
    f.StringGrid1.Row = 1;
    f.RadioButton_Banca.Checked = true;
    // The kind letter sits in grid column 2 and follows the radio button at once, before any save.
    EXPECT_EQ(f.StringGrid1.Cells(2, 1), "B");
    // Cancel discards the change without a word. Closing the window in another way after edits
    // does ask, as the next test shows.
    f.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(ModificaListaConti());
  EXPECT_EQ(Letto(), prima);
  EXPECT_TRUE(qortest::Domande().empty());
}

TEST_F(ListaContiTest, ClosingAfterEditsAsksToSave) {
  for (bool si : {false, true}) {
    Scrivi(5);
    // The answer is queued before the window opens, because the question comes up while the script
    // is still running.
    qortest::Rispondi(si);
    qortest::Script<TFormpConti>([](TFormpConti& f) {
      f.StringGrid1.Row = 2;
      f.StringGrid1.Col = 1;
      f.StringGrid1.Cells(1, 2) = "Banca Intesa";
      uint16_t invio = VK_RETURN;
      // Sending Enter through the key handler completes the entry as a user would: the list is
      // marked as modified and the cursor goes from row 2 to row 3.
      f.GrigliaKeyDown(nullptr, invio, {});
      EXPECT_TRUE(f.Modificato);
      EXPECT_EQ(f.StringGrid1.Row, 3);
      // Close is used rather than OK or Cancel because this is the way out that asks whether to
      // save.
      f.Close();
    });
    // The answer decides everything: "Yes" returns true and writes the new name, "No" returns
    // false and leaves the name out of the file.
    EXPECT_EQ(ModificaListaConti(), si);
    EXPECT_EQ(Letto().find("Banca Intesa") != std::string::npos, si);
  }
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande().back(), "Salvare le modifiche");
}

// A list of more than 99 accounts, written by hand or by another program: the window shows 99; a
// save must not drop the others, nor move them to other numbers.
TEST_F(ListaContiTest, AccountsPastTheNinetyNinthAreKept) {
  Scrivi(103);
  const std::string prima = Letto();
  qortest::Script<TFormpConti>([](TFormpConti& f) {
    // One heading row plus 99 accounts. Accounts 100 to 103 stay out of the grid, so the save has
    // to carry them over from elsewhere.
    EXPECT_EQ(f.StringGrid1.RowCount, 100);
    EXPECT_EQ(f.StringGrid1.Cells(1, 99), "Conto 99");
    f.StringGrid1.Row = 99;
    // The last visible row is the critical one: it looks like an empty row at the end, which a
    // save would drop, but four more accounts follow, so it must be written as a blank record.
    f.BitBtn_Cancella.Click();
    f.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ModificaListaConti());
  std::string atteso = prima;
  const std::string vecchio = "P0099\r\nConto 99\r\n", nuovo = "C0099\r\n\r\n";  // emptied: a cash account
  // The expected file is the old one with a single record swapped, so any other difference fails.
  // Account 99 is of kind P because 98 % 3 is 2.
  atteso.replace(atteso.find(vecchio), vecchio.size(), nuovo);
  EXPECT_EQ(Letto(), atteso);
  // The emptied account still counts as an entry, hence 103 descriptions and not 102.
  EXPECT_EQ(DescrizioniConti().size(), 103u);
}

TEST_F(ListaContiTest, ListThatCannotBeWrittenStaysModified) {
  // The folder is never created, so the list has nowhere to be written.
  Cartelle.CartellaPrimaNota = dati + "manca/";
  qortest::Script<TFormpConti>([this](TFormpConti& f) {
    f.StringGrid1.Cells(1, 1) = "Cassa";
    f.BitBtn_Cancella.Click();
    f.BitBtn_Ok.Click();
    // A result of mrNone keeps the window open and the modified flag stays set, so what the user
    // typed is not lost with the failed save.
    EXPECT_EQ(f.ModalResult, mrNone);
    EXPECT_TRUE(f.Modificato);
    ASSERT_FALSE(qortest::Domande().empty());
    // Messages are recorded in the same list as questions, so the error text is looked for there.
    EXPECT_NE(qortest::Domande().back().find("Nel salvataggio dei conti"), std::string::npos);
    // Closing asks again; "No" leaves.
    qortest::Rispondi(false);
    f.Close();
    (void)this;
  });
  EXPECT_FALSE(ModificaListaConti());
  EXPECT_FALSE(FileExists(dati + "manca/Conti.Dat"));
}

// An account whose cards or balances hold movements: "Cancella" asks first, naming the months,
// and an account typed later into its emptied row is told it will show them. Nothing is moved.
class ContoConMovimenti : public ListaContiTest {
 protected:
  // Gives account 2 three sources of movements: a month card, a yearly balances file and a single
  // card. Account 3 has none, for comparison.
  void SetUp() override {
    ListaContiTest::SetUp();
    ScriviConti();
    // Account 2 in March 2024: 100,00 in, 40,00 out, on its month card and in its balances; and
    // a single card of January 2025 (kept from a time it had one).
    const std::string data = std::to_string(CompattaData(5, 3, 2024));
    // The file name holds the month, the account and the year: M, 03, 00002, .24. A movement takes
    // four lines: packed date, amount, description, and code with a number. The amounts here are
    // 100 and 40.
    qortest::WriteFileBytes(dati + "M0300002.24", data + "\r\n 1.00000000000000E+0002\r\nVersamento\r\nE0001|1\r\n" + data +
                                                     "\r\n 4.00000000000000E+0001\r\nBollette\r\nU0001|2\r\n");
    std::string saldi;
    // Twelve lines of monthly receipts come first, then twelve of payments. March is index 2 in
    // the first half and 12 + 2 = 14 in the second.
    for (int i = 0; i < 24; ++i) saldi += std::string(i == 2 ? "100" : i == 14 ? "40" : "0") + "\r\n";
    qortest::WriteFileBytes(dati + "SLD00002.24", saldi);
    qortest::WriteFileBytes(dati + "Msc00002.Unc",
                            std::to_string(CompattaData(15, 1, 2025)) + "\r\n 5.00000000000000E+0000\r\nSpese\r\nU0001|3\r\n");
  }
  // Kept apart from SetUp so that a loop can restore the list between cases without touching the
  // cards and balances.
  void ScriviConti() {
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\nBanca Due\r\nB0003\r\nBanca Tre\r\n");
  }
  static std::string Avviso(const std::string& nome) {
    // The number is fixed at 02 while the name varies, since the warning concerns the files of
    // that number, whichever account now sits in the row.
    return "Il conto N. 02 \"" + nome + "\" ha movimenti nei mesi 03/2024, 01/2025. Le schede e i saldi restano sotto il "
           "numero 02: un conto scritto in seguito in questa riga li mostrerà come suoi.";
  }
};

TEST_F(ContoConMovimenti, CancellaAsksAndANewAccountInTheRowIsTold) {
  // March 2024 appears both on the month card and in the balances but is listed once. January 2025
  // comes from the single card, and the months are in date order.
  EXPECT_EQ(MesiConMovimentiConto(2), (std::vector<std::string>{"03/2024", "01/2025"}));
  EXPECT_TRUE(MesiConMovimentiConto(3).empty());
  struct Caso {
    const char* nome;
    int riga;
    std::vector<bool> risposte;     // to the questions, in order
    std::string nuovo;              // typed into the row after "Cancella" ("" none)
    std::vector<std::string> domande;
    std::string salvato;            // Conti.Dat after "OK" ("" not saved: the window stays)
  };
  const std::string elenco = "C0001\r\nCassa\r\n";
  // "No" at the first question leaves the row filled, and OK then saves the list unchanged. "No"
  // at the second refuses the whole save. The new account is written as C0002 because "Cancella"
  // had already turned the row's kind to cash. Row 3 has no movements, so it goes without a
  // question and, being last, drops out of the file.
  const Caso casi[] = {
      {"kept", 2, {false}, "", {Avviso("Banca Due") + " Cancellare il conto"},
       elenco + "B0002\r\nBanca Due\r\nB0003\r\nBanca Tre\r\n"},
      {"emptied", 2, {true}, "", {Avviso("Banca Due") + " Cancellare il conto"},
       elenco + "C0002\r\n\r\nB0003\r\nBanca Tre\r\n"},
      {"emptied and a new account typed in", 2, {true, true}, "Carta prepagata",
       {Avviso("Banca Due") + " Cancellare il conto", Avviso("Carta prepagata") + " Salvare l'elenco dei conti"},
       elenco + "C0002\r\nCarta prepagata\r\nB0003\r\nBanca Tre\r\n"},
      {"new account not saved", 2, {true, false}, "Carta prepagata",
       {Avviso("Banca Due") + " Cancellare il conto", Avviso("Carta prepagata") + " Salvare l'elenco dei conti"}, ""},
      {"no movements, no question", 3, {}, "", {}, elenco + "B0002\r\nBanca Due\r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ScriviConti();
    const std::string prima = Letto();
    // Questions are compared as a complete list, so those of the previous case must be cleared,
    // and the answers queued after that.
    ModalDriver::Reset();
    for (bool r : c.risposte) qortest::Rispondi(r);
    // Noted inside the script, because the window cannot be examined once the call has returned.
    bool chiusa = false;
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      f.StringGrid1.Row = c.riga;
      f.BitBtn_Cancella.Click();
      if (!c.nuovo.empty()) f.StringGrid1.Cells(1, c.riga) = c.nuovo;
      f.BitBtn_Ok.Click();
      chiusa = f.ModalResult == mrOk;
      if (!chiusa) {
        // A refused save leaves the window open. The flag is cleared before leaving so that
        // closing cannot add a question to the list compared below.
        f.Modificato = false;
        f.BitBtn_Annulla.Click();
      }
    });
    ModificaListaConti();
    // Comparing the full list also proves that no further question was asked, in particular none
    // for account 3.
    EXPECT_EQ(qortest::Domande(), c.domande);
    EXPECT_EQ(chiusa, !c.salvato.empty());
    EXPECT_EQ(Letto(), c.salvato.empty() ? prima : c.salvato);
    // The files stay under number 2, whatever was answered.
    for (const char* f : {"M0300002.24", "SLD00002.24", "Msc00002.Unc"}) EXPECT_TRUE(FileExists(dati + f)) << f;
  }
  // An account typed into a row that was empty when the list was read is told the same.
  qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nC0002\r\n\r\n");
  ModalDriver::Reset();
  qortest::Rispondi(true);
  qortest::Script<TFormpConti>([](TFormpConti& f) {
    // Nothing is deleted in this session, so the warning has to come from the files found under
    // number 2 and not from a deletion remembered by the window.
    f.StringGrid1.Cells(1, 2) = "Carta prepagata";
    f.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ModificaListaConti());
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{Avviso("Carta prepagata") + " Salvare l'elenco dei conti"});
}

// A description wiped is a deletion: the same questions as "Cancella", and "No" saves nothing.
// "Scheda unica" ticked for an account with monthly cards (or unticked for one with a single
// card) asks before those cards drop out of its card and of "Saldi Totali"; "No" keeps the kind.
TEST_F(ContoConMovimenti, AWipedDescriptionAndAChangedKindOfCardAskFirst) {
  const std::string elenco = "C0001\r\nCassa\r\n";
  // The two warnings name different months because each lists the cards that would stop being
  // read: ticking the box gives up the month cards (03/2024), unticking it gives up the single
  // card (01/2025).
  const std::string unica =
      "Il conto N. 02 \"Banca Due\" ha movimenti nelle schede mensili dei mesi 03/2024: con \"Scheda unica\" non "
      "saranno più lette (né dalla scheda né da \"Saldi Totali\"), restano sotto il numero 02 e non sono convertite. "
      "Cambiare il tipo di scheda";
  const std::string mensili =
      "Il conto N. 02 \"Banca Due\" ha movimenti nella scheda unica nei mesi 01/2025: senza \"Scheda unica\" non "
      "sarà più letta (né dalla scheda né da \"Saldi Totali\"), restano sotto il numero 02 e non sono convertite. "
      "Cambiare il tipo di scheda";
  struct Caso {
    const char* nome;
    const char* conti;  // Conti.Dat before
    std::function<void(TFormpConti&)> azione;
    bool risposta;
    std::vector<std::string> domande;
    std::string salvato;  // "" not saved
  };
  // "No" has two meanings here. For a wiped description it refuses the save and the window stays.
  // For a changed kind of card the save goes ahead with the old kind. A wiped row also keeps its
  // letter, B0002, whereas "Cancella" turns it into C0002.
  const Caso casi[] = {
      {"wiped, kept", "", [](TFormpConti& f) { f.StringGrid1.Cells(1, 2) = ""; }, false,
       {Avviso("Banca Due") + " Cancellare il conto"}, ""},
      {"wiped, deleted", "", [](TFormpConti& f) { f.StringGrid1.Cells(1, 2) = ""; }, true,
       {Avviso("Banca Due") + " Cancellare il conto"}, elenco + "B0002\r\n\r\nB0003\r\nBanca Tre\r\n"},
      {"single card ticked, No", "", [](TFormpConti& f) { f.CheckBox_Unica.Checked = true; }, false, {unica},
       elenco + "B0002\r\nBanca Due\r\nB0003\r\nBanca Tre\r\n"},
      {"single card ticked, Si", "", [](TFormpConti& f) { f.CheckBox_Unica.Checked = true; }, true, {unica},
       elenco + "N0002\r\nBanca Due\r\nB0003\r\nBanca Tre\r\n"},
      {"single card unticked, No", "C0001\r\nCassa\r\nN0002\r\nBanca Due\r\nB0003\r\nBanca Tre\r\n",
       [](TFormpConti& f) { f.CheckBox_Unica.Checked = false; }, false, {mensili},
       elenco + "N0002\r\nBanca Due\r\nB0003\r\nBanca Tre\r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // An empty text in the case stands for the usual three accounts. Only the last case needs a
    // list in which account 2 already has a single card.
    if (*c.conti)
      qortest::WriteFileBytes(dati + "Conti.Dat", c.conti);
    else
      ScriviConti();
    const std::string prima = Letto();
    ModalDriver::Reset();
    qortest::Rispondi(c.risposta);
    bool chiusa = false;
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      f.StringGrid1.Row = 2;
      // Shows row 2's stored kind first, so that the last case unticks a box that is really
      // ticked.
      f.MostraTipoRiga();
      c.azione(f);
      // Set by hand because the cell is written directly, without the key handler that marks the
      // list as modified.
      f.Modificato = true;
      f.BitBtn_Ok.Click();
      chiusa = f.ModalResult == mrOk;
      if (!chiusa) {
        f.Modificato = false;
        f.BitBtn_Annulla.Click();
      }
    });
    ModificaListaConti();
    EXPECT_EQ(qortest::Domande(), c.domande);
    EXPECT_EQ(Letto(), c.salvato.empty() ? prima : c.salvato);
    EXPECT_EQ(chiusa, !c.salvato.empty());
  }
}

}  // namespace

namespace {

// The list and the ledger of its renames and deletions are one posting: killed at any write, or
// cut by a full disk, the next start leaves both as they were or both as saved.
TEST_F(ListaContiTest, AKilledOrFullDiskSaveKeepsTheListAndItsLedgerTogether) {
  const std::string vecchia = Letto();
  // The ledger starts with one line, so the test can tell an append from an overwrite.
  const std::string storicoVecchio = "R|01|Cassa vecchia|Conto 1\r\n";
  qortest::WriteFileBytes(dati + "ContiStorico.Dat", storicoVecchio);
  const std::string nuova =
      "C0001\r\nConto 1\r\nB0002\r\nBanca Sella\r\nC0003\r\n\r\nC0004\r\nConto 4\r\nB0005\r\nConto 5\r\n";
  // A rename adds an R line with number, old name and new name. A deletion adds a C line with
  // number and old name.
  const std::string storicoNuovo = storicoVecchio + "R|02|Conto 2|Banca Sella\r\nC|03|Conto 3\r\n";
  // One complete save, with 0 for saved and 1 for not saved. It runs in a child process, so the
  // result travels as an exit code and a kill does not stop the test itself.
  auto salva = [] {
    ModalDriver::Reset();
    qortest::Rispondi(true, -1);
    bool salvato = false;
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      f.StringGrid1.Cells(1, 2) = "Banca Sella";
      f.StringGrid1.Row = 3;
      f.BitBtn_Cancella.Click();
      salvato = SalvaListaConti(f);
      // The save was called directly, so the window is closed as cancelled rather than through OK,
      // which would save a second time.
      f.ModalResult = mrCancel;
    });
    ModificaListaConti();
    return salvato ? 0 : 1;
  };
  // Without a fault: both written.
  ASSERT_EQ(qortest::EsitoInFiglio(salva), 0);
  ASSERT_EQ(Letto(), nuova);
  ASSERT_EQ(qortest::ReadFileBytes(dati + "ContiStorico.Dat"), storicoNuovo);
  auto rimetti = [&] {
    qortest::WriteFileBytes(dati + "Conti.Dat", vecchia);
    qortest::WriteFileBytes(dati + "ContiStorico.Dat", storicoVecchio);
  };
  rimetti();
  bool ucciso = true;
  int uccisioni = 0;
  // Each round kills the child one call later than the round before. The sweep ends when a child
  // finishes before reaching call n, and 200 is only a stop against an endless loop.
  for (int n = 1; ucciso && n < 200; ++n) {
    SCOPED_TRACE(n);
    // Buffered output is flushed before the child starts, or the child would inherit it and could
    // print it a second time.
    std::fflush(nullptr);
    ucciso = qortest::UccidiAllaChiamata(salva, n);
    uccisioni += ucciso;
    // Plays the part of the next program start, which has to finish or undo the interrupted
    // posting before the files are judged.
    RecuperaRegistrazioniInterrotte();
    ModalDriver::Reset();
    const std::string lista = Letto(), storico = qortest::ReadFileBytes(dati + "ContiStorico.Dat");
    // Both files are tested as a pair. A new list beside an old ledger fails, although each file
    // would be valid by itself.
    const bool prima = lista == vecchia && storico == storicoVecchio;
    const bool dopo = lista == nuova && storico == storicoNuovo;
    EXPECT_TRUE(prima || dopo) << "Conti.Dat:\n" << lista << "\nContiStorico.Dat:\n" << storico;
    rimetti();
  }
  // Shows that the sweep reached the end of the save and did not merely run out of rounds.
  EXPECT_FALSE(ucciso);
  // At least three kills must have hit, otherwise the sweep would hardly have touched the steps
  // between the two files.
  EXPECT_GT(uccisioni, 2);
  // A full disk: nothing of the save stays, and it says so.
  std::fflush(nullptr);
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              // The old ledger has 28 bytes, so files may reach 48. The new ledger needs 68 and
              // the new list 77, so neither can be written whole.
              qortest::LimitaDimensioneFile(static_cast<int64_t>(storicoVecchio.size()) + 20);
              return salva();
            }),
            1);
  RecuperaRegistrazioniInterrotte();
  EXPECT_EQ(Letto(), vecchia);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "ContiStorico.Dat"), storicoVecchio);
}

}  // namespace
