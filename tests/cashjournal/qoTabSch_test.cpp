// The standard registrations table: its file, the keys, filter, sort and search of its window,
// the choice handed back to the month card, and a save cut by a full disk or a kill.
#include "cashjournal/qoTabSch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabSchForm.h"
#include "cashjournal/qpScCMovForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoTabSch_test {

// Every test starts with a cash account active in March 2024, three codes, the next registration
// number at 500 and a fixed today. The helpers write a table, open its window under a script and
// type into its cells.
class TabSchTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nN0002\r\nConto unico\r\n");
    // Codes and descriptions alternate line by line. E codes are receipts and U codes payments,
    // which later decides the amount column the cursor goes to.
    qortest::WriteFileBytes(dati + "CodCassa.cmv",
                            "E0001\r\nIncasso vendite [10,00]\r\nU0004\r\nAffitto locale\r\nU0007\r\nRate leasing\r\n");
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    // The account type selects the code table, and through it the name of the registrations table.
    // It is set before the codes are loaded at the end of the set-up.
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 3;
    PrimaNota.AnnoAttivo = 2024;
    // The next registration number, where the program keeps it.
    qortest::WriteFileBytes(PercorsoNumProgrPNota(), "500\r\n");
    // The number is read back only after its file has been written. The card tests count on it:
    // the first row filled takes 500, the next 501.
    LoadNumProgrPNota(true);
    // Today is fixed because a chosen row with no day takes today's: the card test expects "12".
    DataOggi = {12, 3, 2024};
    CaricaListaCodici(PercorsoCodici(), true);
  }
  std::string Tabella() const { return dati + "Tab_CodCassa.tab"; }
  // A stored table of the given rows (annotation, day, code, receipts, payments, comment).
  void Scrivi(const std::vector<std::vector<std::string>>& righe) const {
    // Each row needs all six values. The first five go on one line, each closed by a bar, and the
    // comment has a line of its own even when empty: {"a", "", "U0004", "", "5", ""} becomes
    // "a||U0004||5|" and an empty line. The grid has another order, with day and code before the
    // annotation.
    std::string t;
    for (const auto& r : righe) t += r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + r[4] + "|\r\n" + r[5] + "\r\n";
    qortest::WriteFileBytes(Tabella(), t);
  }
  static std::string Apri(const std::function<void(TFormTabSch&)>& fn, const std::string& nome = "Tab_CodCassa.tab",
                          const std::string& corrente = "riga|05|U0004||1,00|") {
    // The script must be waiting before the window opens. The text returned is the chosen row, or
    // corrente when the window is left without a choice.
    qortest::Script<TFormTabSch>(fn);
    std::string esito;
    ApriTabellaRegistrazioni("Tabella relativa al conto: Cassa", nome, corrente, esito);
    return esito;
  }
  // Typing ends with Enter because that is what makes the window work on the entry, such as "-7"
  // for a code or "+" for a copy. A test that wants the plain text in the cell writes to Cells
  // directly.
  static void Digita(TFormTabSch& f, int c, int r, const std::string& testo) {
    f.StringGrid1.SelectCell(c, r);
    f.StringGrid1.EditCell(c, r, testo);
    f.StringGrid1.KeyDown(VK_RETURN);
  }
  // Both ends are included, so rows 1 to 3 give three values, empty ones too.
  static std::vector<std::string> Colonna(const TFormTabSch& f, int c, int da, int a) {
    std::vector<std::string> v;
    for (int r = da; r <= a; ++r) v.push_back(f.StringGrid1.Cells(c, r));
    return v;
  }
};

TEST_F(TabSchTest, TheTableNameFollowsTheCodeTable) {
  EXPECT_EQ(NomeTabellaRegistrazioni(), "Tab_CodCassa.tab");
  ImpostaTipoContoAttivo('B');
  EXPECT_EQ(NomeTabellaRegistrazioni(), "Tab_CodBanca.tab");
}

TEST_F(TabSchTest, ABlankOrDottedNameOpensNothing) {
  // All four names have nothing but blanks before the dot, or no text at all. None may lead to a
  // table file.
  for (const std::string nome : {"", "   ", ".tab", " .x"}) {
    SCOPED_TRACE(nome);
    ModalDriver::Reset();
    // esito starts with another value, so the check below proves that the current row was really
    // handed back.
    std::string esito = "x";
    ApriTabellaRegistrazioni("c", nome, "corrente|", esito);
    EXPECT_EQ(esito, "corrente|");
    EXPECT_TRUE(ModalDriver::Shown().empty());
  }
}

TEST_F(TabSchTest, EditedRowsAreStoredTwoLinesEachAndTheChosenOneReturned) {
  const std::string esito = Apri([](TFormTabSch& f) {
    EXPECT_EQ(std::string(f.Caption), "Tabella relativa al conto: Cassa");
    EXPECT_EQ(Colonna(f, 0, 0, 0)[0], "gg");
    // The window opens for choosing only. Button1 switches to editing: the cells open, the row
    // commands appear, and the filter box gives way to the quick search.
    EXPECT_FALSE(f.StringGrid1.Options & goEditing);
    EXPECT_TRUE(f.Edit_Cerca.Visible);
    EXPECT_FALSE(f.ComboBox_Ric.Visible);
    f.Button1.Click();
    EXPECT_TRUE(f.StringGrid1.Options & goEditing);
    EXPECT_FALSE(f.Button1.Visible);
    EXPECT_TRUE(f.BitBtn6.Visible && f.Button_Canc.Visible && f.BitBtn4.Visible && f.ComboBox_Ric.Visible);
    EXPECT_FALSE(f.Edit_Cerca.Visible);
    // The bar typed in the annotation would split the stored line, so it is saved as a blank. With
    // the blanks around it, "affitto | marzo" becomes "affitto   marzo" with three.
    f.StringGrid1.SetRowCells(1, {"01", "U0004", "affitto | marzo", "", "800", "ogni mese"});
    Digita(f, tsCodice, 2, "-7");  // the annotation takes the code's description
    Digita(f, tsUscite, 2, "120");
    // Without a sign the kind of code is unknown: "7" stays as typed, while "-7" in the row above
    // became U0007 with its description.
    Digita(f, tsCodice, 3, "7");
    Digita(f, tsAnnotazione, 3, "senza lettera");
    f.StringGrid1.Cells(tsUscite, 4) = "";
    f.StringGrid1.Cells(tsAnnotazione, 4) = "copia";
    // The cell above, in row 3, is empty. The "+" must therefore leave an empty cell and not stay
    // there as text, as the last stored row shows.
    Digita(f, tsUscite, 4, "+");
    f.StringGrid1.SelectCell(tsAnnotazione, 2);
    f.BitBtn1.Click();
  });
  // The row handed back has the form of the first stored line of a row: annotation, day, code,
  // receipts, payments. Its comment is left out.
  EXPECT_EQ(esito, "Rate leasing||U0007||120|");
  EXPECT_EQ(qortest::ReadFileBytes(Tabella()),
            "affitto   marzo|01|U0004||800|\r\nogni mese\r\n"
            "Rate leasing||U0007||120|\r\n\r\n"
            "senza lettera||7|||\r\n\r\n"
            "copia|||||\r\n\r\n");
}

TEST_F(TabSchTest, APlusCopiesTheCellAboveAndNothingIsWrittenWithoutAChoice) {
  Scrivi({{"a", "", "U0004", "", "5", ""}, {"b", "", "U0004", "", "6", ""}, {"c", "", "U0004", "", "7", ""},
          {"d", "", "U0004", "", "", ""}});
  const std::string prima = qortest::ReadFileBytes(Tabella());
  Apri([](TFormTabSch& f) {
    f.Button1.Click();
    // Row 4 takes the 7 of row 3. In row 1 only the headings are above, so there the "+" is left
    // as typed.
    Digita(f, tsUscite, 4, "+");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(tsUscite, 4)), "7");
    Digita(f, tsAnnotazione, 1, "+");  // row 1: stays
    EXPECT_EQ(std::string(f.StringGrid1.Cells(tsAnnotazione, 1)), "+");
    // Leaving by BitBtn2 drops the edits: the copied 7 is in the grid but must not reach the file.
    f.BitBtn2.Click();
  });
  EXPECT_EQ(qortest::ReadFileBytes(Tabella()), prima);
}

TEST_F(TabSchTest, ALongTableGrowsTheGridWhileReading) {
  std::vector<std::vector<std::string>> righe;
  // Numbered rows make a lost or repeated one visible: row 290 of the grid must be "riga 290".
  for (int i = 1; i <= 290; ++i) righe.push_back({"riga " + std::to_string(i), "", "U0004", "", "1", ""});
  Scrivi(righe);
  Apri([](TFormTabSch& f) {
    EXPECT_EQ(f.StringGrid1.RowCount, 321);
    EXPECT_EQ(f.UltimaRigaUsata(), 290);
    EXPECT_EQ(std::string(f.StringGrid1.Cells(tsAnnotazione, 290)), "riga 290");
    // Height: as tall as the screen allows.
    EXPECT_EQ(f.Height, static_cast<int>(Screen->Height * 0.9 + 0.5));
  });
}

TEST_F(TabSchTest, TheWindowHeightFollowsTheRows) {
  Scrivi({{"a", "", "U0004", "", "5", ""}, {"b", "", "U0004", "", "6", ""}});
  Apri([](TFormTabSch& f) {
    // A two-row table asks for four row heights plus the panel and 42, but the window never gets
    // lower than 223.
    const int atteso = std::max(223, 4 * (f.StringGrid1.DefaultRowHeight + 1) + f.Panel1n.Height + 42);
    EXPECT_EQ(f.Height, atteso);
    // The window is centred in the screen height less 30, in whole pixels. A screen of 768 and a
    // window of 223 give (768 - 223 - 30) / 2 = 257.
    EXPECT_EQ(f.Top, (Screen->Height - atteso - 30) / 2);
  });
}

TEST_F(TabSchTest, TheFilterFindsTextInAnyColumnInAnyCase) {
  Scrivi({{"Affitto", "01", "U0004", "", "800", "mensile"},
          {"Varie", "", "U0004", "", "1", "trasparenza"},
          {"Vendita", "", "E0001", "", "", ""},
          {"Spese", "", "U0004", "", "3", "RENDICONTO"},
          {"Noleggio", "", "U0004", "", "2", ""}});
  Apri([](TFormTabSch& f) {
    f.Edit_Cerca.Text = "ren";
    // Both matches are in the comment column: "trasparenza" contains "ren", and "RENDICONTO" does
    // in capitals. The third row must be empty, since rows of the full list may not remain below
    // the matches.
    EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 3), (std::vector<std::string>{"Varie", "Spese", ""}));
    // Emptying the box brings back all rows in the order of the file, so the filter only hides
    // them.
    f.Edit_Cerca.Text = "";
    EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 5),
              (std::vector<std::string>{"Affitto", "Varie", "Vendita", "Spese", "Noleggio"}));
  });
}

TEST_F(TabSchTest, SortingWithoutEditingReturnsTheRowAndKeepsTheFile) {
  Scrivi({{"c", "", "U0004", "", "3", ""}, {"a", "", "U0004", "", "1", ""}, {"b", "", "U0004", "", "2", ""}});
  const std::string prima = qortest::ReadFileBytes(Tabella());
  const std::string esito = Apri([](TFormTabSch& f) {
    // The selected cell tells the sort which column to use, so it has to be chosen before the
    // click.
    f.StringGrid1.SelectCell(tsAnnotazione, 1);
    f.BitBtn7.Click();
    EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 3), (std::vector<std::string>{"a", "b", "c"}));
    // After the sort row 3 is "c", the first row of the file. Its payment of 3 must come with it,
    // which shows that whole rows move and not just the key column.
    f.StringGrid1.SelectCell(tsAnnotazione, 3);
    f.StringGrid1.OnDblClick(&f.StringGrid1);
  });
  EXPECT_EQ(esito, "c||U0004||3|");
  EXPECT_EQ(qortest::ReadFileBytes(Tabella()), prima);
}

TEST_F(TabSchTest, QuickSearchAndEnterInItsBoxChoose) {
  Scrivi({{"Affitto", "", "U0004", "", "800", ""}, {"Leasing", "", "U0007", "", "90", ""}});
  const std::string esito = Apri([](TFormTabSch& f) {
    f.Button1.Click();
    // Setting the text already moves the grid to the row found, here row 2, whatever the case.
    // Enter in the box then confirms that row as a choice.
    f.ComboBox_Ric.Text = "LEAS";
    EXPECT_EQ(f.StringGrid1.Row, 2);
    EXPECT_TRUE(f.JvXPButton_Ric.Enabled);
    f.ComboBox_Ric.KeyDown(VK_RETURN);
  });
  EXPECT_EQ(esito, "Leasing||U0007||90|");
  // Chosen after "Modifica": the table is written again, as it stands.
  EXPECT_EQ(qortest::ReadLines(Tabella()).size(), 4u);
}

TEST_F(TabSchTest, ARowTextTurnsBarsIntoBlanks) {
  TStringGrid g;
  g.ColCount = kColonneTabSch;
  g.RowCount = 2;
  g.SetRowCells(1, {"5", "E0001", " a|b ", "1|0", "", "comm"});
  // Day and code move behind the annotation, bars become blanks and the comment is dropped. The
  // leading blank goes as well, while the one after "b" stays before its bar.
  EXPECT_EQ(RigaTabellaRegistrazioni(g, 1), "a b |5|E0001|1 0||");
}

TEST_F(TabSchTest, AFullDiskKeepsTheWindowOpenAndTheOldTable) {
  Scrivi({{"vecchia", "", "U0004", "", "5", ""}});
  const std::string prima = qortest::ReadFileBytes(Tabella());
  const int esito = qortest::EsitoInFiglio([this] {
    // The old table takes 22 bytes, so it fits in 64, while the twenty rows set below do not.
    qortest::LimitaDimensioneFile(64);
    bool aperta = false, messaggio = false;
    qortest::Script<TFormTabSch>([&](TFormTabSch& f) {
      f.Button1.Click();
      for (int r = 2; r <= 20; ++r) f.StringGrid1.SetRowCells(r, {"", "U0004", "una riga lunga di prova", "", "1", ""});
      f.BitBtn1.Click();
      // A failed save must leave the window without a result, so the user keeps the rows typed and
      // can try again. BitBtn2 then leaves it, and the caller gets the current row back.
      aperta = f.ModalResult == mrNone;
      f.BitBtn2.Click();
    });
    std::string e;
    ApriTabellaRegistrazioni("c", "Tab_CodCassa.tab", "corrente|", e);
    for (const std::string& d : qortest::Domande())
      messaggio = messaggio || d == "Errore: Nel salvataggio tabella " + Tabella();
    // The outcome comes back as a single number, so the three conditions are joined: window still
    // open, error shown with the path, current row returned.
    return aperta && messaggio && e == "corrente|" ? 0 : 1;
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(qortest::ReadFileBytes(Tabella()), prima);
}

TEST_F(TabSchTest, AKilledSaveLeavesTheOldTableWhole) {
  Scrivi({{"vecchia", "", "U0004", "", "5", ""}});
  const std::string prima = qortest::ReadFileBytes(Tabella());
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [] {
          qortest::Script<TFormTabSch>([](TFormTabSch& f) {
            f.Button1.Click();
            // Rows 2 to 40 are added to the one stored, so a complete new table has 40 x 2 = 80
            // lines.
            for (int r = 2; r <= 40; ++r) f.StringGrid1.SetRowCells(r, {"", "U0004", "nuova", "", "1", ""});
            f.BitBtn1.Click();
          });
          std::string e;
          ApriTabellaRegistrazioni("c", "Tab_CodCassa.tab", "corrente|", e);
          return 0;
        },
        n);
    const std::string dopo = qortest::ReadFileBytes(Tabella());
    if (ucciso) {
      // Only two states are allowed after a kill: the old table byte for byte or all of the new
      // one. The table is not reset, so once the new one is in place the later rounds start from
      // it.
      EXPECT_TRUE(dopo == prima || qortest::ReadLines(Tabella()).size() == 80u);
    } else {
      EXPECT_EQ(qortest::ReadLines(Tabella()).size(), 80u);
      break;
    }
  }
}

TEST_F(TabSchTest, RowCommandsWhileEditing) {
  Scrivi({{"a", "", "U0004", "", "1", ""}, {"b", "", "U0004", "", "2", ""}, {"c", "", "U0004", "", "3", ""}});
  Apri([](TFormTabSch& f) {
    f.Button1.Click();
    f.StringGrid1.SelectCell(tsAnnotazione, 1);
    EXPECT_FALSE(f.JvXPButton_su.Enabled);
    // The selection follows the row that moved, which lets the next click of the opposite button
    // put it back. In row 1 the upward button is off, as nothing can be passed.
    f.JvXPButton_giu.Click();
    EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 3), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(f.StringGrid1.Row, 2);
    f.JvXPButton_su.Click();
    EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 3), (std::vector<std::string>{"a", "b", "c"}));
    f.StringGrid1.SelectCell(tsAnnotazione, 2);
    // Clearing a row empties it in place: "c" stays in row 3 and does not move up.
    f.Button_Canc.Click();
    EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 3), (std::vector<std::string>{"a", "", "c"}));
    // "Codici": the chosen code, and its description in a blank annotation.
    qortest::Script<TFormpScCmov>([](TFormpScCmov& c) {
      EXPECT_TRUE(c.BitBtn4.Visible);  // insertion allowed here
      c.StringGrid2u.SelectCell(0, 1);
      c.StringGrid2u.DblClick();
    });
    f.BitBtn4.Click();
    EXPECT_EQ(std::string(f.StringGrid1.Cells(tsCodice, 2)), "U0004");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(tsAnnotazione, 2)), "Affitto locale");
    f.Button_Azzera.Click();
    EXPECT_EQ(f.UltimaRigaUsata(), 0);
    f.BitBtn2.Click();
  });
}

// "Importa" loads another table in place of the rows; the table's own file changes only when a
// row is then confirmed.
TEST_F(TabSchTest, ImportingAnotherTable) {
  Scrivi({{"propria", "", "U0004", "", "1", ""}});
  const std::string propria = qortest::ReadFileBytes(Tabella());
  qortest::WriteFileBytes(dati + "Tab_Altra.tab", "affitto|01|U0004||800|\r\nogni mese\r\nleasing||U0007||120|\r\n\r\n");
  // The round that cancels comes first and must leave the table untouched, so the confirming round
  // starts from the same rows.
  for (const bool conferma : {false, true}) {
    SCOPED_TRACE(conferma);
    const std::string esito = Apri([&](TFormTabSch& f) {
      f.Button1.Click();
      // The text is split after \x92 because a hex escape takes every hex digit that follows, and
      // the "a" of "altra" is one. \x92 is the apostrophe of Windows-1252.
      EXPECT_EQ(std::string(f.BitBtn6.Hint), "Consente di importare i dati da un\x92" "altra tabella");
      std::string titolo;
      // The answer to the file choice is prepared before the click that asks for it.
      qortest::ScegliFileInElenco("Tab_Altra.tab", &titolo);
      f.BitBtn6.Click();
      EXPECT_EQ(titolo, "Tabella da copiare");
      // The empty third row shows that the imported rows replace "propria" and are not added to
      // it.
      EXPECT_EQ(Colonna(f, tsAnnotazione, 1, 3), (std::vector<std::string>{"affitto", "leasing", ""}));
      EXPECT_EQ(std::string(f.StringGrid1.Cells(tsCommento, 1)), "ogni mese");
      EXPECT_EQ(qortest::ReadFileBytes(Tabella()), propria) << "nothing written yet";
      if (!conferma) {
        f.BitBtn2.Click();
        return;
      }
      f.StringGrid1.SelectCell(tsAnnotazione, 2);
      f.BitBtn1.Click();
    });
    if (!conferma) {
      EXPECT_EQ(qortest::ReadFileBytes(Tabella()), propria);
      continue;
    }
    EXPECT_EQ(esito, "leasing||U0007||120|");
    // Reading the other table and saving it here must give the same bytes, comments and empty
    // comment lines included.
    EXPECT_EQ(qortest::ReadFileBytes(Tabella()), qortest::ReadFileBytes(dati + "Tab_Altra.tab"));
  }
}

// ---------------------------------------------------------------------------------------------
// From the month card

class TabSchSchedaTest : public TabSchTest {
 protected:
  static void ApriScheda(const std::function<void(TFormScheda&)>& fn) {
    qortest::Script<TFormScheda>([fn](TFormScheda& f) {
      fn(f);
      // A test that hasn't ended the card itself has it closed here. Cambiato is cleared first, so
      // the card closes as unchanged and its rows are dropped.
      if (f.ModalResult == mrNone) {
        f.Cambiato = false;
        f.Close();
      }
    });
    ApriSchedaMensile();
  }
};

TEST_F(TabSchSchedaTest, AChosenRowFillsTheCardRowWithANewNumber) {
  Scrivi({{"Affitto", "", "U0004", "", "800", ""}, {"Canone", "05", "-7", "", "", ""}});
  ApriScheda([](TFormScheda& f) {
    // The row already carries number 33, so the 500 expected below shows that a chosen row gets a
    // new number and doesn't keep the old one.
    f.JvSg.SetRowCells(1, {"", "", "", "", "", "33"});
    f.JvSg.SelectCell(csAnnotazione, 1);
    qortest::Script<TFormTabSch>([](TFormTabSch& t) {
      t.StringGrid1.SelectCell(tsAnnotazione, 1);
      t.BitBtn1.Click();
    });
    f.ToolButton_Tab.Click();
    // The table row has no day and a plain 800: the card adds today's day and the two decimals.
    EXPECT_EQ(f.JvSg.Rows(1), (std::vector<std::string>{"12", "U0004", "Affitto", "", "800,00", "500"}));
    EXPECT_EQ(f.JvSg.Row, 2);  // an amount: on to the next row
    EXPECT_TRUE(f.Cambiato);
    // Without an amount: the cursor to the amount column of the code's kind.
    qortest::Script<TFormTabSch>([](TFormTabSch& t) {
      t.StringGrid1.SelectCell(tsAnnotazione, 2);
      t.BitBtn1.Click();
    });
    f.ToolButton_Tab.Click();
    EXPECT_EQ(f.JvSg.Rows(2), (std::vector<std::string>{"05", "-7", "Canone", "", "", "501"}));
    EXPECT_EQ(f.JvSg.Row, 2);
    // "-7" stands for a payment, so the cursor waits in the payments column of the same row for
    // the missing amount.
    EXPECT_EQ(f.JvSg.Col, csUscite);
    // Cancelled: the row as it was.
    qortest::Script<TFormTabSch>([](TFormTabSch& t) { t.BitBtn2.Click(); });
    f.ToolButton_Tab.Click();
    EXPECT_EQ(f.JvSg.Rows(2), (std::vector<std::string>{"05", "-7", "Canone", "", "", "501"}));
    // Under the edit lock "Tab." is off.
    f.CheckBox4.Checked = true;
    EXPECT_FALSE(f.ToolButton_Tab.Enabled);
    f.CheckBox4.Checked = false;
  });
}

TEST_F(TabSchSchedaTest, AWeekOfReceiptsAndAStandardRowSavedAndReadBack) {
  Scrivi({{"Affitto", "01", "U0004", "", "800", "ogni mese"}});
  ApriScheda([](TFormScheda& f) {
    auto digita = [&f](int c, int r, const std::string& t) {
      f.JvSg.SelectCell(c, r);
      f.JvSg.EditCell(c, r, t);
      f.JvSg.KeyDown(VK_RETURN);
    };
    for (int g = 1; g <= 6; ++g) {
      digita(csGiorno, g, std::to_string(g + 3));
      // "vend" is found in the description of E0001. The rows after it leave the code empty and
      // take the one above, so the row of day 9 reads E0001 too.
      digita(csCodice, g, g == 1 ? "vend" : "");
      digita(csAnnotazione, g, "incasso del giorno");
      // The amounts run from 101,5 to 106,5, so each row can be recognised after reading back,
      // with its second decimal added.
      digita(csEntrate, g, std::to_string(100 + g) + ",5");
    }
    EXPECT_EQ(f.JvSg.Row, 7);
    // The cursor is on row 7, the first free one. The rent goes there and takes number 506, after
    // 500 to 505 of the six receipts.
    qortest::Script<TFormTabSch>([](TFormTabSch& t) { t.BitBtn1.Click(); });
    f.ToolButton_Tab.Click();
    f.ToolButton_Ok.Click();
    EXPECT_EQ(f.ModalResult, mrOk);
  });
  std::vector<std::vector<std::string>> letto;
  ApriScheda([&letto](TFormScheda& f) {
    for (int r = 1; r <= 7; ++r) letto.push_back(f.JvSg.Rows(r));
  });
  ASSERT_EQ(letto.size(), 7u);
  // Read back by date: the rent of the 1st first.
  EXPECT_EQ(letto[0], (std::vector<std::string>{"01", "U0004", "Affitto", "", "800,00", "506"}));
  EXPECT_EQ(letto[1], (std::vector<std::string>{"04", "E0001", "incasso del giorno", "101,50", "", "500"}));
  EXPECT_EQ(letto[6], (std::vector<std::string>{"09", "E0001", "incasso del giorno", "106,50", "", "505"}));
}

}  // namespace qoTabSch_test
