// The monthly summary sheet: its file, the save sorted by day, typing checks, the import from the
// cards and the faults mended (another month opened over a changed sheet, the import of accounts
// of other kinds, saving with read rights, a row doubled out of the grid).
#include "cashjournal/qpprnota.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPasswo.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qppnpers.h"
#include "cashjournal/qpprnotaForm.h"
#include "cashjournal/qpscscheForm.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Classes.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qpprnota_test {

using qortest::MovProva;

// Drives the summary window on a test archive whose active account is cash account 01 in March
// 2024, then checks the grid, the messages and the file on disk. Tests prepare sheet files,
// customisation or movements first, because the window loads its sheet on opening; Apri then runs
// a script inside it. Grid rows 0 and 1 hold headings and data starts at row 2. Column 0 is the
// row number, 1 the day, 2 the description, and customisation entry k sits in column 3 + k, so the
// twelve entries end at column 14. A file row stores columns 1 to 14.
class RiepilogoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaServer = dati;
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"N0003", "Carta"}});
    // The month and year set here must agree with File(): 3 and 2024 give "PrNota03.24".
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
  }
  // The script is registered before the window opens and runs while it is modal. A script that
  // leaves ModalResult at mrNone gets a click on Annulla, so a test need not close the window
  // itself, even after an OK that was refused.
  static void Apri(const std::function<void(TFormPrNota&)>& fn) {
    qortest::Script<TFormPrNota>([fn](TFormPrNota& f) {
      fn(f);
      if (f.ModalResult == mrNone) f.ToolButton_Annulla.Click();
    });
    ApriRiepilogoPrimaNota();
  }
  // A sheet file: the customisation, the reserved lines, the count and the rows.
  static std::string Foglio(const std::string& prima, const std::string& conteggio,
                            const std::vector<std::vector<std::string>>& righe) {
    // Entries 0 and 1 are written in full, three lines each; the loop below adds ten blank ones,
    // for 36 customisation lines in all.
    std::string t = prima + "\r\nCassa\r\nEntrate\r\n01\r\n\r\nUscite\r\n\r\n";
    for (int i = 2; i < 12; ++i) t += "\r\n\r\n\r\n";
    for (int i = 0; i < 50; ++i) t += " \r\n";
    t += conteggio + "\r\n";
    // Short rows are padded to 14 lines, since the file has no row separator and a missing line
    // would shift all that follows.
    for (const auto& r : righe)
      for (size_t c = 0; c < 14; ++c) t += (c < r.size() ? r[c] : std::string()) + "\r\n";
    return t;
  }
  // Types as a user does: the text goes into the cell and Enter confirms it. The cell is selected
  // first because Enter acts on the current one, and the selection has moved on when this returns.
  static void Scrivi(TFormPrNota& f, int c, int r, const std::string& testo) {
    f.StringGrid1.SelectCell(c, r);
    f.StringGrid1.EditCell(c, r, testo);
    f.StringGrid1.KeyDown(VK_RETURN);
  }
  std::string File() const { return dati + "PrNota03.24"; }
  // Formats an expected amount with the configured sheet format, so the tests hold whatever that
  // format is.
  static std::string I(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(RiepilogoTest, TheSheetFileReadAsWrittenOrRefused) {
  struct Caso {
    std::string nome, file, messaggio;
    size_t righe;
  } casi[] = {
      {"giusto", Foglio(kIntestazionePrNota, "14", {{"03", "Spesa", "", "10"}, {"05", "Vendita", "20"}}), "", 2},
      {"conteggio 15", Foglio(kIntestazionePrNota, "15", {{"03", "Spesa"}}), "Versione errata", 0},
      {"prima riga", Foglio("File di prima nota", "14", {{"03", "Spesa"}}), "File di Prima Nota non corretto", 0},
      {"manca", "", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Removes the sheet of the previous case, otherwise "manca" would find one.
    DeleteFile(File());
    if (!c.file.empty()) qortest::WriteFileBytes(File(), c.file);
    ModalDriver::Reset();
    Apri([&](TFormPrNota& f) {
      EXPECT_EQ(std::string(f.Caption), "Riepilogo Prima Nota di Marzo 2024");
      // Data starts at row 2, so the last filled row less one is the number of rows: two rows end
      // at 3, and an empty sheet gives 1 - 1 = 0.
      EXPECT_EQ(f.UltimaRigaPiena() - 1, static_cast<int>(c.righe));
      if (c.righe) {
        EXPECT_EQ(f.StringGrid1.Cells(2, 2), "Spesa");
        EXPECT_EQ(f.StringGrid1.Cells(4, 2), "10");
        EXPECT_EQ(f.StringGrid1.Cells(3, 0), "Cassa");
        EXPECT_EQ(f.StringGrid1.Cells(4, 1), "Uscite");
      }
      // Without a sheet file the headings come from the customisation in force: entry 2, "Banca
      // 1", lands in column 3 + 2 = 5.
      if (c.nome == "manca") {
        // The default customisation.
        EXPECT_EQ(f.StringGrid1.Cells(5, 0), "Banca 1");
      }
      // A wrong first line stops the reading before the headings, so even "Cassa" from the file
      // must not appear.
      if (c.nome == "prima riga") {
        EXPECT_EQ(f.StringGrid1.Cells(3, 0), "");
      }
    });
    const auto d = qortest::Domande();
    if (c.messaggio.empty())
      EXPECT_TRUE(d.empty());
    else
      EXPECT_TRUE(!d.empty() && d.front().find(c.messaggio) != std::string::npos);
  }
}

TEST_F(RiepilogoTest, SavingSortsByDayAndWritesTheFormat) {
  Apri([&](TFormPrNota& f) {
    const char* giorni[] = {"15", "3", "20"};
    for (int i = 0; i < 3; ++i) {
      Scrivi(f, 1, 2 + i, giorni[i]);
      Scrivi(f, 2, 2 + i, std::string("riga ") + giorni[i]);
    }
    // The amount belongs to day 15, typed in row 2; after the sort it must be in row 3 with its
    // day. The days are padded to two digits, "3" becoming "03", and column 0 is numbered afresh.
    Scrivi(f, 3, 2, "12,5");
    f.ToolButton_Salva.Click();
    EXPECT_EQ(f.StringGrid1.Cells(1, 2), "03");
    EXPECT_EQ(f.StringGrid1.Cells(1, 3), "15");
    EXPECT_EQ(f.StringGrid1.Cells(3, 3), I(12.5));
    EXPECT_EQ(f.StringGrid1.Cells(1, 4), "20");
    EXPECT_EQ(f.StringGrid1.Cells(0, 2), "1");
    EXPECT_EQ(f.StringGrid1.Cells(0, 4), "3");
  });
  const auto righe = qortest::ReadLines(File());
  // One heading line, 36 of customisation, 50 reserved, the count, then 14 for each of three rows.
  // Hence the indexes below: reserved lines from 37, the count at 87, the first row from 88.
  ASSERT_EQ(righe.size(), 1u + 36 + 50 + 1 + 3 * 14);
  EXPECT_EQ(righe[0], kIntestazionePrNota);
  EXPECT_EQ(righe[1], "Cassa");
  EXPECT_EQ(righe[37], " ");
  EXPECT_EQ(righe[87], "14");
  EXPECT_EQ(righe[88], "03");
  EXPECT_EQ(righe[89], "riga 3");
}

TEST_F(RiepilogoTest, TypingCopiesChecksDaysAndAmounts) {
  SetClock(EncodeDate(2024, 3, 9) + 0.5);
  // Today's date must be refreshed after the clock is set; the day typed as "0" below depends on
  // it.
  AggiornaDataOggi();
  Apri([&](TFormPrNota& f) {
    Scrivi(f, 3, 2, "7");
    EXPECT_EQ(f.StringGrid1.Cells(3, 2), I(7));
    EXPECT_EQ(f.StringGrid1.Col, 4);  // Enter moves on
    // "+" takes the cell above, here the 7 just typed in row 2.
    Scrivi(f, 3, 3, "+");
    EXPECT_EQ(f.StringGrid1.Cells(3, 3), I(7));
    Scrivi(f, 4, 2, "+");  // the first data row copies the sub-description
    EXPECT_EQ(f.StringGrid1.Cells(4, 2), "Uscite");
    // "0" stands for today's day, the 9th, written "09".
    Scrivi(f, 1, 2, "0");
    EXPECT_EQ(f.StringGrid1.Cells(1, 2), "09");
    // A wrong day or amount is reported but stays in the cell as typed, so that it can be
    // corrected.
    Scrivi(f, 1, 3, "32");
    EXPECT_EQ(f.StringGrid1.Cells(1, 3), "32");
    Scrivi(f, 5, 2, "abc");
    EXPECT_EQ(f.StringGrid1.Cells(5, 2), "abc");
    // Enter in the last column wraps to the day of the next row.
    Scrivi(f, 14, 2, "1");
    EXPECT_EQ(f.StringGrid1.Row, 3);
    EXPECT_EQ(f.StringGrid1.Col, 1);
  });
  const auto d = qortest::Domande();
  EXPECT_TRUE(std::any_of(d.begin(), d.end(), [](const std::string& t) { return t.find("Giorno errato") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(d.begin(), d.end(),
                          [](const std::string& t) { return t.find("Valore numerico errato (abc)") != std::string::npos; }));
}

// The import used to set only the account number: a bank account's card was read from the cash
// kind's file and a single card not at all. Each account is now read with its own kind.
TEST_F(RiepilogoTest, ImportPutsEachAccountsMovementsInItsColumns) {
  pn->Movimenti("01", {{2, 3, 2024, "E0001", 10, "vendita"}, {4, 3, 2024, "U0001", 3, "spesa"}});
  pn->Movimenti("02", {{5, 3, 2024, "U0009", 7, "commissioni"}});
  // The April movement must stay out of the March sheet.
  pn->Movimenti("03", {{6, 3, 2024, "E0001", 4, "ricarica"}, {6, 4, 2024, "E0001", 99, "aprile"}}, true);
  CaricaNomiPn();
  // Account 01 is now in entry 0 and in entry 11, the last. Its expenses would go one column to
  // the right of its income, and after column 14 there is none.
  PersonalizzazionePrNota[11] = {"Ultima", "Entrate", "01"};
  PersonalizzazionePrNota[4].Conti = "03";
  // Saved as the default before the window opens, because a month without a sheet file takes its
  // headings and accounts from there.
  SalvaNomiPn();
  Apri([&](TFormPrNota& f) {
    qortest::Rispondi(true);
    f.ToolButton_Importa.Click();
    std::vector<std::string> righe;
    const TStringGrid& g = f.StringGrid1;
    for (int r = 2; r <= f.UltimaRigaPiena(); ++r) {
      std::string t = g.Cells(1, r) + " " + g.Cells(2, r);
      for (int c = 3; c < 15; ++c)
        if (!g.Cells(c, r).empty()) t += " c" + std::to_string(c) + "=" + g.Cells(c, r);
      righe.push_back(t);
    }
    // Rows follow the order of the entries, not the days: account 01 comes first and again at the
    // end. Income goes in the entry's column and expenses in the next, so account 02 of entry 2
    // has its expense in column 6. The final "04 spesa" keeps its row but has no amount.
    EXPECT_EQ(righe, (std::vector<std::string>{"02 vendita c3=" + I(10), "04 spesa c4=" + I(3),
                                               "05 commissioni c6=" + I(7), "06 ricarica c7=" + I(4),
                                               "02 vendita c14=" + I(10), "04 spesa"}));
  });
  // The import goes through other accounts, yet the active one must be the same afterwards as
  // SetUp left it.
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'C');
}

TEST_F(RiepilogoTest, ImportBeyondTheGridStopsAndSaysSo) {
  std::vector<MovProva> v;
  // 1 + i % 28 keeps the days between 1 and 28, all valid in March; 310 movements are more than
  // the grid has rows.
  for (int i = 0; i < 310; ++i) v.push_back({1 + i % 28, 3, 2024, "E0001", 1});
  pn->Movimenti("01", v);
  Apri([&](TFormPrNota& f) {
    qortest::Rispondi(true);
    f.ToolButton_Importa.Click();
    EXPECT_EQ(f.UltimaRigaPiena(), kRighePrNota - 1);
    // Doubling a row with the last one filled would lose it.
    f.StringGrid1.SelectCell(2, 5);
    const std::string ultima = f.StringGrid1.Cells(1, kRighePrNota - 1);
    f.ToolButton_Duplica.Click();
    EXPECT_EQ(f.StringGrid1.Cells(1, kRighePrNota - 1), ultima);
  });
  const auto d = qortest::Domande();
  // One message from the import and one from the refused doubling.
  EXPECT_EQ(std::count_if(d.begin(), d.end(),
                          [](const std::string& t) { return t.find("Superata capacità tabella") != std::string::npos; }),
            2);
}

TEST_F(RiepilogoTest, DuplicateRowMovesTheRowsBelowDown) {
  qortest::WriteFileBytes(File(), Foglio(kIntestazionePrNota, "14", {{"01", "a"}, {"02", "b"}}));
  Apri([&](TFormPrNota& f) {
    f.StringGrid1.SelectCell(2, 2);
    f.ToolButton_Duplica.Click();
    EXPECT_EQ(f.StringGrid1.Cells(2, 2), "a");
    EXPECT_EQ(f.StringGrid1.Cells(2, 3), "a");
    EXPECT_EQ(f.StringGrid1.Cells(2, 4), "b");
  });
}

// "  Apri  " used to load another month over a typed sheet without a word.
TEST_F(RiepilogoTest, OpeningAnotherMonthAsksToSaveTheChangedSheet) {
  // Registered first, to answer the month choice that ToolButton_Apri brings up. ItemIndex counts
  // from 0, so 3 is April.
  qortest::Script<TFormScScheda>([](TFormScScheda& f) {
    f.RadioGroup1.ItemIndex = 3;
    f.BitBtn1.Click();
  });
  Apri([&](TFormPrNota& f) {
    Scrivi(f, 1, 2, "4");
    Scrivi(f, 2, 2, "da non perdere");
    qortest::Rispondi(true);
    f.ToolButton_Apri.Click();
    EXPECT_EQ(std::string(f.Caption), "Riepilogo Prima Nota di Aprile 2024");
    // April has no file, so no data row may be left over from March.
    EXPECT_EQ(f.UltimaRigaPiena(), kPrimaRigaPrNota - 1);
  });
  const auto d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_NE(d.front().find("Salvare le modifiche"), std::string::npos);
  EXPECT_EQ(qortest::ReadLines(File())[89], "da non perdere");
}

// The sheet opened with read rights used to save anyway.
TEST_F(RiepilogoTest, ReadRightsSaveNothing) {
  Utenti.NomeUtente[1] = "MARIO";
  Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'N');  // read, no changes
  Utenti.UtenteAbilitato[1] = true;
  // The user's letters count only with access control on and the user made active, as the next
  // lines do.
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 1;
  Apri([&](TFormPrNota& f) {
    Scrivi(f, 1, 2, "4");
    Scrivi(f, 2, 2, "prova");
    f.ToolButton_Ok.Click();
    // A refused save leaves the window open; Apri then closes it with Annulla.
    EXPECT_EQ(f.ModalResult, mrNone);
  });
  EXPECT_FALSE(FileExists(File()));
  const auto d = qortest::Domande();
  EXPECT_TRUE(std::any_of(d.begin(), d.end(), [](const std::string& t) {
    return t.find("Accesso \"Prima Nota\" non autorizzato") != std::string::npos;
  }));
}

// Written aside and renamed: a save killed at any write, or cut by a full disk, leaves the old
// sheet whole.
TEST_F(RiepilogoTest, AKilledOrFullDiskSaveKeepsTheOldSheet) {
  const std::string vecchio = Foglio(kIntestazionePrNota, "14", {{"01", "vecchia"}});
  qortest::WriteFileBytes(File(), vecchio);
  // Returns 0 when saved and 1 when not, as the exit code of the child process. The 98 long rows
  // make the new sheet far bigger than the old one.
  auto salva = [] {
    ModalDriver::Reset();
    TFormPrNota f;
    CaricaPrNota(f);
    for (int r = 2; r < 100; ++r) f.StringGrid1.SetRowCells(r, {"", "05", std::string(100, 'n'), "1"});
    return SalvaPrNota(f) ? 0 : 1;
  };
  bool ucciso = true;
  // Kills the save at its first call, then its second and so on, until one run gets to the end
  // alive. After each kill the file must be either the old sheet or the complete new one, never a
  // part.
  for (int n = 1; ucciso && n < 30; ++n) {
    SCOPED_TRACE(n);
    // Flushed before the child process starts, so that pending output is not written twice.
    std::fflush(nullptr);
    ucciso = qortest::UccidiAllaChiamata(salva, n);
    if (qortest::ReadFileBytes(File()) != vecchio) {
      EXPECT_EQ(qortest::ReadLines(File()).size(), 88u + 98 * 14);
    }
    // Each round starts again from the old sheet, even if the last one had already replaced it.
    qortest::WriteFileBytes(File(), vecchio);
  }
  // Were this still true, the loop would have stopped at its limit of 30 with later calls untried.
  EXPECT_FALSE(ucciso);
  std::fflush(nullptr);
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              // The limit leaves room for the old sheet but not for the new one. It is set inside
              // the child so that it does not bind the test process.
              qortest::LimitaDimensioneFile(static_cast<int64_t>(vecchio.size()) + 10);
              return salva() == 1 && qortest::ReadFileBytes(File()) == vecchio ? 0 : 2;
            }),
            0);
  EXPECT_EQ(qortest::ReadFileBytes(File()), vecchio);
}

}  // namespace qpprnota_test
