// The code table editor: typed codes normalised and checked, the table written per kind of
// account, a failed save that keeps the window open, import, sorting, account change, the
// quick change of a code and the callers that open it.
#include "cashjournal/qpCodMov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpScCMovForm.h"
#include "cashjournal/qpmoddaaForm.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/Qor_PgmComandi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpCodMov_test {

// The letter comes from the text when it has one, then from a sign, then from the entrate flag:
// "-23" gives U0023 even with entrate true, and "5" gives E0005. Digits are padded to four, as in
// "e7" to E0007. "E123" and "A12" come back at four characters and fail the length check, while
// blank text passes as an empty code.
TEST(NormalizzaCodice, TypedCodes) {
  struct Caso {
    const char* testo;
    bool entrate;
    const char* atteso;
    bool lunghezzaOk;
  } casi[] = {
      {"5", true, "E0005", true},      {"E", true, "E", false},         {"E123", true, "E123", false},
      {"-23", true, "U0023", true},    {"+7", false, "E0007", true},    {"x0001", false, "X0001", true},
      {"12", false, "U0012", true},    {"e7", true, "E0007", true},     {"", true, "", true},
      {"  ", false, "", true},         {"E0001", false, "E0001", true}, {"A12", true, "EA12", false},
  };
  for (const Caso& c : casi) {
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten fails
    // the check.
    bool ok = !c.lunghezzaOk;
    EXPECT_EQ(NormalizzaTestoCodice(c.testo, c.entrate, ok), c.atteso) << c.testo;
    EXPECT_EQ(ok, c.lunghezzaOk) << c.testo;
  }
}

// Each test starts with Cassa as the active account in March 2024 and a four-code table on disk.
// Tests drive the editor through Apri and then look at the grids, the recorded messages or the
// file.
class CodiciMovimentoTest : public qortest::ArchiviTest {
 protected:
  // The base set-up runs first because pn is built on dati, the folder all the test files go into.
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"P0003", "Rossi"}});
    // The codes are deliberately out of order and of mixed letters, so opening has to split them:
    // E codes to the left grid, U and X codes to the right one.
    pn->Codici("CodCassa.cmv", {{"E0001", "Vendite"}, {"U0001", "Spese"}, {"E0002", "Incassi"}, {"X0001", "Nota"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
  }
  // Runs fn on the editor; a window left open is closed by its close box, every question answered
  // as the test scripted.
  static bool Apri(const std::function<void(TFormpCodMov&)>& fn, bool conto = true) {
    // The script must be registered before the editor opens, since the call below returns when the
    // window has closed. Its result is true after a successful OK and false after a cancel.
    qortest::Script<TFormpCodMov>(fn);
    return ApriCodiciMovimento(conto);
  }
  // Acts like a user typing: the key press at the end is what sets off normalising, checking and
  // moving on. Tests that assign Cells directly bypass all of that.
  static void Digita(TStringGrid& g, int c, int r, const std::string& testo, uint16_t tasto = VK_RETURN) {
    g.SelectCell(c, r);
    g.EditCell(c, r, testo);
    g.KeyDown(tasto);
  }
  // Both ends are included, and row 0 is the heading, so data starts at row 1.
  static std::vector<std::string> Colonna(const TStringGrid& g, int c, int da, int a) {
    std::vector<std::string> v;
    for (int r = da; r <= a; ++r) v.push_back(g.Cells(c, r));
    return v;
  }
  // In a code table file the lines alternate, code then description, so the n-th code is at index
  // 2 * (n - 1).
  std::vector<std::string> File(const std::string& nome) { return qortest::ReadLines(dati + nome); }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(CodiciMovimentoTest, OpensOnTheActiveAccountsTable) {
  Apri([](TFormpCodMov& f) {
    EXPECT_EQ(std::string(f.Caption), "Codici Movimento  (C) Cassa");
    // Reading one row past the last code also shows that a blank row follows it.
    EXPECT_EQ(Colonna(f.StringGrid1e, 0, 0, 3), (std::vector<std::string>{"Codice", "E0001", "E0002", ""}));
    EXPECT_EQ(f.StringGrid1e.Cells(1, 0), "Descrizione Entrate");
    EXPECT_EQ(f.StringGrid2u.Cells(1, 0), "Descrizione Uscite");
    EXPECT_EQ(Colonna(f.StringGrid2u, 0, 1, 3), (std::vector<std::string>{"U0001", "X0001", ""}));
    EXPECT_EQ(std::string(f.ComboBox1.Text), "Cassa");
    EXPECT_TRUE(f.ComboBox1.Enabled);
    EXPECT_FALSE(f.ToolButton11.Visible);
    EXPECT_EQ(f.BitBtn1.Hint, "Salva i dati ed esce");
  });
  // With conto false the editor still opens, but the account can't be switched from inside it.
  Apri([](TFormpCodMov& f) { EXPECT_FALSE(f.ComboBox1.Enabled); }, false);
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");
}

// Wrong codes are reported yet stay in their cells, and they do not stop the save. The test types
// one of each kind, saves, then compares messages, file and reopened grids.
TEST_F(CodiciMovimentoTest, EnterNormalisesChecksAndMoves) {
  std::vector<std::string> domande;
  const bool salvato = Apri([&](TFormpCodMov& f) {
    Digita(f.StringGrid1e, 0, 3, "5");
    EXPECT_EQ(f.StringGrid1e.Cells(0, 3), "E0005");
    EXPECT_EQ(f.StringGrid1e.Col, 1) << "from the code to the description";
    EXPECT_TRUE(f.CodiciModificati);
    Digita(f.StringGrid1e, 1, 3, "Nuovo");
    EXPECT_EQ(f.StringGrid1e.Row, 4);
    EXPECT_EQ(f.StringGrid1e.Col, 0);
    Digita(f.StringGrid1e, 0, 4, "E123");
    EXPECT_EQ(qortest::Domande().back(), "Errore: Lunghezza codice errata");
    EXPECT_EQ(f.StringGrid1e.Cells(0, 4), "E123");
    // A U code typed in the income grid is accepted and stays there for now; the grid is chosen by
    // letter at the next opening.
    Digita(f.StringGrid1e, 0, 5, "-23");
    EXPECT_EQ(f.StringGrid1e.Cells(0, 5), "U0023");
    Digita(f.StringGrid2u, 0, 3, "x0001");
    EXPECT_EQ(f.StringGrid2u.Cells(0, 3), "X0001");
    EXPECT_EQ(qortest::Domande().back(), "Errore: Codice \"X0001\" duplicato");
    // Tab runs the same check as Enter. "e1" becomes E0001, which row 1 already holds.
    Digita(f.StringGrid1e, 0, 6, "e1", VK_TAB);
    EXPECT_EQ(qortest::Domande().back(), "Errore: Codice \"E0001\" duplicato");
    // Marks where the typing messages end, so that domande collects just those raised by the save.
    const size_t prima = qortest::Domande().size();
    f.BitBtn1.Click();
    for (size_t i = prima; i < qortest::Domande().size(); ++i) domande.push_back(qortest::Domande()[i]);
  });
  EXPECT_TRUE(salvato);
  // The messages follow the grids from top to bottom, left grid first: E0001 from row 1, E123 from
  // row 4, then X0001 from the right grid.
  EXPECT_EQ(domande, (std::vector<std::string>{"Errore: Codice \"E0001\" duplicato", "Errore: Lunghezza codice errata",
                                               "Errore: Codice \"X0001\" duplicato"}))
      << "each duplicate once per save";
  // The left grid is written before the right one, in row order and unsorted. That is why U0023
  // and the second E0001 come ahead of U0001, and a missing description still takes its line.
  EXPECT_EQ(File("CodCassa.cmv"),
            (std::vector<std::string>{"E0001", "Vendite", "E0002", "Incassi", "E0005", "Nuovo", "E123", "", "U0023", "",
                                      "E0001", "", "U0001", "Spese", "X0001", "Nota", "X0001", ""}));
  // Opened again: the codes go where their letter says.
  Apri([](TFormpCodMov& f) {
    // Opening also sorts by code: the second E0001, written after U0023, now sits next to the
    // first.
    EXPECT_EQ(Colonna(f.StringGrid1e, 0, 1, 6),
              (std::vector<std::string>{"E0001", "E0001", "E0002", "E0005", "E123", ""}));
    EXPECT_EQ(Colonna(f.StringGrid2u, 0, 1, 5), (std::vector<std::string>{"U0001", "U0023", "X0001", "X0001", ""}));
  });
}

// Cash and bank accounts use a table named after their kind, while the P account gets one named
// after its own number, 03.
TEST_F(CodiciMovimentoTest, TheFileOfEachKindOfAccount) {
  struct Caso {
    const char* numero;
    const char* descrizione;
    char tipo;
    const char* file;
  } casi[] = {{"02", "Banca", 'B', "CodBanca.cmv"}, {"03", "Rossi", 'P', "Conto_03.cmv"}, {"01", "Cassa", 'C', "CodCassa.cmv"}};
  for (const Caso& c : casi) {
    qortest::PrimaNotaProva::Attiva(c.numero, c.descrizione, c.tipo, 3, 2024);
    Apri([](TFormpCodMov& f) {
      // Row 9 lies well below the filled rows, so the save also has to cope with blank rows in
      // between.
      Digita(f.StringGrid1e, 0, 9, "99");
      f.StringGrid1e.Cells(1, 9) = "Prova";
      f.BitBtn1.Click();
    });
    // Searching for the pair of lines, not comparing the whole file, lets one check serve both the
    // filled cash table and those that did not exist yet.
    const std::string v = qortest::ReadFileBytes(dati + c.file);
    EXPECT_NE(v.find("E0099\r\nProva\r\n"), std::string::npos) << c.file;
  }
}

// A table that cannot be written keeps the window open with its edits, and closing asks again.
TEST_F(CodiciMovimentoTest, AFailedSaveKeepsTheWindowAndTheEdits) {
  const std::string prima = qortest::ReadFileBytes(dati + "CodCassa.cmv");
  ASSERT_TRUE(DeleteFile(dati + "CodCassa.cmv"));
  // A folder with the table's own name makes the write fail; the file has to be deleted first to
  // free that name.
  ASSERT_TRUE(ForceDirectories(dati + "CodCassa.cmv"));
  bool aperta = false;
  // Queued before the window opens, because the closing question comes up while the script is
  // still running.
  qortest::Rispondi(false);  // closing: "Salvare le modifiche", No
  const bool salvato = Apri([&](TFormpCodMov& f) {
    Digita(f.StringGrid1e, 0, 1, "E0007");
    f.BitBtn1.Click();
    // A result still at mrNone means OK has not closed the window. It is stored here and checked
    // after the window has gone.
    aperta = f.ModalResult == mrNone;
    EXPECT_EQ(qortest::Domande().back(), "Errore: Nel salvataggio codici movimento");
    EXPECT_TRUE(f.CodiciModificati);
    EXPECT_EQ(f.StringGrid1e.Cells(0, 1), "E0007");
    f.BitBtn2.Click();
  });
  EXPECT_EQ(qortest::Domande().back(), "Salvare le modifiche") << "closing asks again";
  EXPECT_TRUE(aperta) << "OK stays when the save failed";
  EXPECT_FALSE(salvato);
  static_cast<void>(prima);
}

// Import replaces what both grids show but writes nothing to disk. It does not count as an edit
// either, so cancelling asks no question.
TEST_F(CodiciMovimentoTest, ImportThenCancelLeavesTheFile) {
  pn->Codici("Altro.cmv", {{"E0050", "Importato"}});
  const std::string prima = qortest::ReadFileBytes(dati + "CodCassa.cmv");
  const size_t domande = qortest::Domande().size();
  std::string cartella, titolo, filtro;
  // Answers the file dialog in the user's place and copies its title and filter for checking once
  // the editor has closed.
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& cd) {
    auto& d = static_cast<TOpenDialog&>(cd);
    cartella = d.InitialDir;
    titolo = d.Title;
    filtro = d.Filter;
    d.FileName = dati + "Altro.cmv";
    return true;
  });
  EXPECT_FALSE(Apri([](TFormpCodMov& f) {
    f.ToolButton3.Click();
    EXPECT_EQ(f.StringGrid1e.Cells(0, 1), "E0050");
    // The imported table holds no U or X code, so the old rows of the right grid must be gone.
    EXPECT_EQ(f.StringGrid2u.Cells(0, 1), "");
    f.BitBtn2.Click();
  }));
  EXPECT_EQ(titolo, "Copia da ...");
  EXPECT_EQ(filtro, "Codici Movimenti |*.cmv");
  EXPECT_EQ(qortest::Domande().size(), domande) << "nothing asked";
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CodCassa.cmv"), prima);
}

TEST_F(CodiciMovimentoTest, SortingAscendsThenDescends) {
  pn->Codici("CodCassa.cmv", {{"E0003", "c"}, {"E0001", "b"}, {"E0002", "a"}, {"U0002", "z"}, {"U0001", "y"}});
  Apri([](TFormpCodMov& f) {
    EXPECT_EQ(f.ToolButton9.Hint, "Ordinamento per codice");
    // Opening fills rows 1 to 3, so writing to row 5 leaves row 4 blank inside the range to be
    // sorted.
    f.StringGrid1e.Cells(0, 5) = "E0000";  // an empty row in between takes part
    f.ToolButton9.Click();
    EXPECT_EQ(Colonna(f.StringGrid1e, 0, 1, 5), (std::vector<std::string>{"", "E0000", "E0001", "E0002", "E0003"}));
    EXPECT_EQ(Colonna(f.StringGrid2u, 0, 1, 2), (std::vector<std::string>{"U0001", "U0002"}));
    EXPECT_EQ(f.ToolButton9.Hint, "Ordinamento per codice decrescente");
    // One click on the code button turns the hint of the description button too: the two share one
    // direction.
    EXPECT_EQ(f.ToolButton10.Hint, "Ordinamento per descrizione decrescente");
    f.ToolButton9.Click();
    EXPECT_EQ(Colonna(f.StringGrid1e, 0, 1, 5), (std::vector<std::string>{"E0003", "E0002", "E0001", "E0000", ""}));
    f.ToolButton10.Click();
    // The single blank on top is E0000, which has no description. The wholly empty row went last
    // in the descending sort and no longer takes part, or there would be two blanks.
    EXPECT_EQ(Colonna(f.StringGrid1e, 1, 1, 3), (std::vector<std::string>{"", "a", "b"}));
    f.ToolButton7.Click();
    EXPECT_EQ(f.StringGrid1e.Cells(0, 2), "E0002") << "rows below do not move up";
    // Clears the edit mark so that closing the window does not raise the save question.
    f.CodiciModificati = false;
  });
}

TEST_F(CodiciMovimentoTest, ChangingAccountAsksToSaveFirst) {
  pn->Codici("CodBanca.cmv", {{"E0100", "Bonifico"}});
  Apri([](TFormpCodMov& f) {
    Digita(f.StringGrid1e, 0, 3, "E0003");
    qortest::RispondiBottone(4);  // Annulla
    // Assigning the text sets off the account change. With Annulla the typed code, the caption and
    // the active account must all stay as they were.
    f.ComboBox1.Text = "Banca";
    EXPECT_EQ(qortest::Domande().back(), "Salvare le modifiche");
    EXPECT_EQ(f.StringGrid1e.Cells(0, 3), "E0003");
    EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");
    EXPECT_EQ(std::string(f.Caption), "Codici Movimento  (C) Cassa");
    // Yes saves the edits to Cassa's table before Banca's is loaded, which the last check of the
    // test confirms on disk.
    qortest::Rispondi(true);
    f.ComboBox1.Text = "Banca";
    EXPECT_EQ(f.StringGrid1e.Cells(0, 1), "E0100");
    EXPECT_EQ(std::string(f.Caption), "Codici Movimento  (B) Banca");
    EXPECT_FALSE(f.CodiciModificati);
    f.BitBtn2.Click();
  });
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa") << "the caller's account comes back";
  EXPECT_EQ(File("CodCassa.cmv")[4], "E0003");
}

TEST_F(CodiciMovimentoTest, AChangeOnTheCardsComesBackIntoTheRow) {
  pn->Movimenti("01", {{10, 3, 2024, "E0002", 5}});
  // Scripted ahead because ToolButton4 opens this second window from within the editor. Its period
  // must include 10 March 2024, the date of the movement.
  qortest::Script<TFormpModDaa>([](TFormpModDaa& f) {
    EXPECT_EQ(std::string(f.Edit1.Text), "E0002");
    f.DateTimePicker1.Pick(EncodeDate(2024, 1, 1));
    f.DateTimePicker2.Pick(EncodeDate(2024, 12, 31));
    f.Edit2.Text = "E0009";
    f.BitBtn1.Click();
    f.BitBtn3.Click();
  });
  Apri([](TFormpCodMov& f) {
    f.StringGrid1e.SelectCell(0, 2);
    f.ToolButton4.Click();
    EXPECT_EQ(f.StringGrid1e.Cells(0, 2), "E0009");
    EXPECT_TRUE(f.CodiciModificati);
    f.BitBtn1.Click();
  });
  // The card is read back from disk, so the test proves that the movement itself was changed and
  // not just the row in the table.
  CaricaScheda(dati + "M0300001.24", true);
  EXPECT_EQ(PrimaNota.ListaMovPnota.front().Codice, "E0009");
}

// "Da .. a" changes the chosen account's cards over the chosen period; the cards that share the
// table (another cash account's, the same account's outside the period) and the standard
// registrations that keep the old code are named, since the table will no longer have it.
TEST_F(CodiciMovimentoTest, AChangeOnTheCardsNamesWhatKeepsTheOldCode) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string avviso;  // "" none
  };
  const Caso casi[] = {
      {"only the account changed holds it", [] {}, ""},
      {"another cash account, the account outside the period, the standard registrations",
       [this] {
         pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"S0003", "Cassa bar"}});
         pn->Movimenti("03", {{4, 2, 2024, "E0002", 7}}, true);
         // This movement falls in 2023, outside the period chosen below, so account 01 keeps the
         // old code and is named although it is the one being changed.
         pn->Movimenti("01", {{2, 1, 2023, "E0002", 9}});
         qortest::WriteFileBytes(dati + "Tab_CodCassa.tab", "E0002 Incasso standard\r\n\r\n");
       },
       "Attenzione: Il codice \"E0002\" resta nelle schede dei conti N. 01 \"Cassa\", N. 03 \"Cassa bar\" e nelle "
       "registrazioni standard: non sarà più nella tabella dei codici."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The framework prepares the fixture once per test, so each case renews it by hand; otherwise
    // files from one case would reach the next.
    TearDown();
    SetUp();
    c.prepara();
    pn->Movimenti("01", {{10, 3, 2024, "E0002", 5}});
    qortest::Script<TFormpModDaa>([](TFormpModDaa& f) {
      f.DateTimePicker1.Pick(EncodeDate(2024, 1, 1));
      f.DateTimePicker2.Pick(EncodeDate(2024, 12, 31));
      f.Edit2.Text = "E0009";
      f.BitBtn1.Click();
      f.BitBtn3.Click();
    });
    Apri([](TFormpCodMov& f) {
      f.StringGrid1e.SelectCell(0, 2);
      f.ToolButton4.Click();
      EXPECT_EQ(f.StringGrid1e.Cells(0, 2), "E0009");
      f.BitBtn1.Click();
    });
    const auto d = qortest::Domande();
    // Without an expected warning, no message may contain even its key words; otherwise the full
    // text has to match, accounts and order included.
    if (c.avviso.empty())
      for (const std::string& x : d) EXPECT_EQ(x.find("resta nelle"), std::string::npos) << x;
    else
      EXPECT_NE(std::find(d.begin(), d.end(), c.avviso), d.end());
  }
}

TEST_F(CodiciMovimentoTest, TheCallersOpenIt) {
  // Counts the windows that really opened: checks inside a script that never ran would go
  // unnoticed without the total at the end.
  int aperte = 0;
  qortest::Script<TFormpCodMov>([&](TFormpCodMov& f) {
    ++aperte;
    EXPECT_TRUE(f.ComboBox1.Enabled);
  });
  RoutineComandi.ApriCodiciMovimento(1);
  // The chooser's "Ins. Codici": the edited table is listed on return.
  qortest::Script<TFormpScCmov>([&](TFormpScCmov& f) {
    // Registered from inside the chooser's script, so it replaces the earlier editor script before
    // BitBtn4 opens the editor.
    qortest::Script<TFormpCodMov>([&](TFormpCodMov& e) {
      ++aperte;
      EXPECT_FALSE(e.ComboBox1.Enabled);
      Digita(e.StringGrid1e, 0, 3, "E0003");
      e.BitBtn1.Click();
    });
    f.BitBtn4.Click();
    EXPECT_EQ(f.StringGrid1e.Cells(0, 3), "E0003");
    f.BitBtn2.Click();
  });
  ScegliCodiceMovimento(true, false, false);
  EXPECT_EQ(aperte, 2);
}

}  // namespace qpCodMov_test
