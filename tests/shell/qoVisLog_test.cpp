// The log viewer and the document records viewer, driven through their controls, and the menu
// items that open them.
#include <gtest/gtest.h>

#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoPasswoForm.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoLogDoc.h"
#include "shell/qoLogDocForm.h"
#include "shell/qoVisLog.h"
#include "shell/qoVisLogForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Points the documents folder at the test data and reads grid columns back, so that the tests can
// compare whole lists.
class VisLogTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
  }
  // The rows of column `c` from row 1 to the first empty one.
  static std::vector<std::string> Colonna(const TStringGrid& g, int c) {
    std::vector<std::string> v;
    // The end of the list is a row with both of its first two cells empty, as the grid has spare
    // rows below the data. An empty cell in column c alone does not stop the reading.
    for (int r = 1; r < g.RowCount && !(g.Cells(0, r).empty() && g.Cells(1, r).empty()); ++r)
      v.push_back(g.Cells(c, r));
    return v;
  }
};

TEST_F(VisLogTest, TheLogListsItsNonBlankLinesNumberedWithTheEndInView) {
  // Blank lines, lines of spaces and a bare \n among the \r\n endings are mixed in on purpose.
  // Three lines with text plus "riga 4" to "riga 40" make 40.
  std::string testo = "prima\r\n\r\n   \r\nseconda\r\nterza\n";
  for (int i = 4; i <= 40; ++i) testo += "riga " + std::to_string(i) + "\r\n";
  qortest::WriteFileBytes(dati + "log.dat", testo);
  // The checks live in the script, which would pass unnoticed if the window did not open. The flag
  // proves that it ran.
  bool visto = false;
  qortest::Script<TFormVisLog>([&visto](TFormVisLog& f) {
    visto = true;
    EXPECT_EQ(f.Caption, "Log Vendite/Acquisti");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 0), "N.");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 0), "Riferimento");
    const auto numeri = Colonna(f.StringGrid1_Vis, 0);
    ASSERT_EQ(numeri.size(), 40u);
    EXPECT_EQ(numeri[0], "1");
    // Numbers count the lines kept, not those of the file: "seconda" is the fourth line of the
    // file and gets number 2.
    EXPECT_EQ(numeri[1], "2");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 1), "prima");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 2), "seconda");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 40), "riga 40");
    // Always 30 spare rows below the last line, and the row three above the last selected.
    EXPECT_GE(f.StringGrid1_Vis.RowCount, 40 + 31);
    // 40 lines less three. The selection near the end is what brings the latest lines into view.
    EXPECT_EQ(f.StringGrid1_Vis.Row, 37);
    // This button follows the last argument of MostraFileLog, true here and false in the test of
    // the missing log.
    EXPECT_TRUE(f.JvXPButton2.Visible);
    EXPECT_FALSE(f.StringGrid2_Letto.Visible);
    // The text column fills the rest of the grid.
    EXPECT_EQ(f.StringGrid1_Vis.ColWidths(1),
              f.StringGrid1_Vis.ClientWidth() - f.StringGrid1_Vis.ColWidths(0) - 16);
  });
  MostraFileLog("Log Vendite/Acquisti", dati + "log.dat", true);
  EXPECT_TRUE(visto);
}

TEST_F(VisLogTest, LongLogsAreNumberedAsTheNumberFormatWritesThem) {
  std::string testo;
  // Enough lines to go past 999 and 9,999, where the thousands format starts to matter.
  for (int i = 1; i <= 12050; ++i) testo += "r\r\n";
  qortest::WriteFileBytes(dati + "log.dat", testo);
  for (bool spazio : {true, false}) {
    OpzioniNumeri.MigliaiaConSpazio = spazio;
    qortest::Script<TFormVisLog>([](TFormVisLog& f) {
      const auto numeri = Colonna(f.StringGrid1_Vis, 0);
      // Comes before the loop, which would otherwise read past the end of a shorter list.
      ASSERT_EQ(numeri.size(), 12050u);
      // ASSERT rather than EXPECT, so that a wrong format is reported once and not for thousands
      // of lines.
      for (int i = 1; i <= 12050; ++i) ASSERT_EQ(numeri[i - 1], FormattaInteroVuoto(i)) << i;
    });
    MostraFileLog("Log", dati + "log.dat", false);
  }
  // The number options are global, so they are reset for the tests that follow.
  AzzeraOpzioniNumeri();
}

TEST_F(VisLogTest, AMissingLogShowsAnEmptyList) {
  qortest::Script<TFormVisLog>([](TFormVisLog& f) {
    EXPECT_TRUE(Colonna(f.StringGrid1_Vis, 0).empty());
    // There is no last line to count three back from, so the selection rests on the first row
    // below the headings.
    EXPECT_EQ(f.StringGrid1_Vis.Row, 1);
    EXPECT_FALSE(f.JvXPButton2.Visible);
  });
  MostraFileLog("Lista Errori", dati + "manca.dat", false);
  // A missing file still opens the window; the count also shows that the script above has run.
  EXPECT_EQ(ModalDriver::ShownOf("TFormVisLog").size(), 1u);
}

TEST_F(VisLogTest, TheFilterMatchesWithAndOrOrAndKeepsTheLineNumbers) {
  qortest::WriteFileBytes(dati + "log.dat", "solo a qui\r\nA e b insieme\r\nniente\r\nsolo B\r\n");
  // Matching ignores case, and empty boxes are left out of the test. That matters most with Or:
  // "zz" beside two empty boxes finds nothing, where an empty box taken as a match would let every
  // line through. With three empty boxes the full list stays.
  const struct {
    const char* testi[3];
    bool oppure;
    std::vector<std::string> numeri;
  } casi[] = {
      {{"a", "", ""}, false, {"1", "2"}},
      {{"A", "B", ""}, false, {"2"}},
      {{"A", "B", ""}, true, {"1", "2", "4"}},
      {{"", "b", "insieme"}, false, {"2"}},
      {{"zz", "", ""}, true, {}},
      {{"", "", ""}, false, {"1", "2", "3", "4"}},
  };
  qortest::Script<TFormVisLog>([&casi](TFormVisLog& f) {
    // Each search starts from the whole log and not from the rows on show: the fifth case leaves
    // no rows, and the sixth still finds all four.
    for (const auto& c : casi) {
      f.Edit_Cerca1.Text = c.testi[0];
      f.Edit_Cerca2.Text = c.testi[1];
      f.Edit_Cerca3.Text = c.testi[2];
      (c.oppure ? f.RadioButton_Or : f.RadioButton_And).Checked = true;
      f.Button_Cerca.Click();
      EXPECT_EQ(Colonna(f.StringGrid1_Vis, 0), c.numeri) << c.testi[0] << "/" << c.testi[1] << " or=" << c.oppure;
    }
    // The show-all button brings every line back, the hidden list untouched.
    f.Button_Tutti.Click();
    EXPECT_EQ(Colonna(f.StringGrid1_Vis, 0).size(), 4u);
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 4), "solo B");
    // Filtered again and shown again: the lines go back and forth whole.
    f.Edit_Cerca1.Text = "solo";
    f.Edit_Cerca2.Text = "";
    f.Edit_Cerca3.Text = "";
    f.Button_Cerca.Click();
    EXPECT_EQ(Colonna(f.StringGrid1_Vis, 0), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 2), "solo B");
    f.Button_Tutti.Click();
    EXPECT_EQ(Colonna(f.StringGrid1_Vis, 1),
              (std::vector<std::string>{"solo a qui", "A e b insieme", "niente", "solo B"}));
  });
  MostraFileLog("Log", dati + "log.dat", false);
}

// A file of document records of the current kind and series (the records as bytes).
void ScriviRecord(const std::string& estensione, int dimensione, int quanti, int resto,
                  void (*riempi)(TRecBuf&, int) = nullptr) {
  // Builds the whole file in memory as equal records of the given size, one after the other
  // without separators. A null riempi leaves each record as TRecBuf creates it.
  std::string byte;
  for (int i = 0; i < quanti; ++i) {
    TRecBuf b(static_cast<size_t>(dimensione));
    if (riempi) riempi(b, i);
    byte += b.Bytes();
  }
  // Stray bytes after the last record, for a file whose length is not a multiple of the record
  // size.
  byte += std::string(static_cast<size_t>(resto), 'x');
  // The name comes from the active document, so kind, year and series must be set before this
  // function is called.
  qortest::WriteFileBytes(CreaNomeFileDoc(estensione, false), byte);
}

// Writes headers and keys for one kind and series, moves the active document elsewhere, then
// checks what the viewer lists, how it judges the file size, how it searches, and that it hands
// back the caller's context.
TEST_F(VisLogTest, TheDocumentRecordsAreListedRawWithTheFileCheck) {
  DocAttivo.AnnoContabile = 2024;
  DocAttivo.AnnoLavoro = 2024;
  // Sales invoices of 2024, series A: two headers and five stray bytes; 5,000 keys.
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  ScriviRecord("TST", DIM_TESTATA_DOC, 2, 5, [](TRecBuf& b, int i) {
    RecTestataDoc t;
    t.NomeDestinatario = "ROSSI " + std::to_string(i);
    t.PartitaIva = "01234567890";
    // This is the field behind the "N.Doc" column: the second header shows 1201.
    t.Progressivo2 = 1200 + i;
    t.GiornoDoc = 5;
    t.MeseDoc = 3;
    t.AnnoDoc = 2024;
    t.Stato = 'N';
    ScriviTestataRecord(t, b);
  });
  ScriviRecord("KEY", DIM_CHIAVE_DOC, 5000, 0, [](TRecBuf& b, int i) {
    RecChiaveDoc k;
    k.Progressivo = i;
    // Number and record index are the same here, so the searches below can name the exact rows
    // they expect.
    k.NumeroDoc = i;
    k.RecordTestata = i;
    k.Stato = 'N';
    ScriviChiaveRecord(k, b);
  });
  // The viewer leaves the kind and series the caller had (purchase invoices, series B).
  DocAttivo.TipoDocAttivo = 5;
  ImpostaBollettario(1);
  // Taken after the switch to the other kind and series, since this is the state the viewer has to
  // restore.
  RecContestoDoc prima;
  SalvaContestoDoc(prima);
  qortest::Script<TFormLogDoc>([](TFormLogDoc& f) {
    EXPECT_EQ(f.Caption, "Visualizzazione Record Documenti");
    EXPECT_EQ(f.SpinEdit_Anno.Value, 2024);
    // The viewer opens on the first series although the caller was on the second.
    EXPECT_EQ(f.RadioGroup_Boll.ItemIndex, 0);
    EXPECT_TRUE(f.CheckBox_Max.Checked);
    // Headers: the size is not a whole number of records; both are listed all the same.
    f.RadioGroup_Tipo.ItemIndex = 0;
    f.RadioGroup_Rec.ItemIndex = 1;
    f.Button_Visualizza.Click();
    // Two headers of 2982 bytes plus 5 stray ones make 5969. Divided by the 2 whole records that
    // gives 2984, rounded down, which differs from the record size and brings up the error mark.
    EXPECT_EQ(f.Label_Info.Caption,
              "Size file = 5969   N.rec = 2 >>>  Size File = 2984  Size Rec = 2982 >>>>>>  E R R O R E <<<<<<");
    EXPECT_EQ(f.StringGrid1_Vis.Rows(0),
              (std::vector<std::string>{"N.", "N.Doc", "P.IVA", "St", "Nome", "Data"}));
    // Records are numbered from 0 and grid row 0 holds the headings, so row 2 shows record 1.
    EXPECT_EQ(f.StringGrid1_Vis.Rows(2),
              (std::vector<std::string>{"1", FormattaIntero(1201), "01234567890", "N", "ROSSI 1", "05/03/2024"}));
    EXPECT_EQ(f.StringGrid1_Vis.RowCount, 12);
    // Keys: at most the chosen count, from record 0.
    f.RadioGroup_Rec.ItemIndex = 0;
    f.SpinEdit_Max.Value = 100;
    f.Button_Visualizza.Click();
    // 5000 keys of 33 bytes are exactly 165000. The information covers the whole file even when
    // fewer records are listed.
    EXPECT_EQ(f.Label_Info.Caption, "Size file = 165000   N.rec = 5000 >>>  Size File = 33  Size Rec = 33");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "0");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 100), "99");
    // With a limit of 100, records 0 to 99 fill rows 1 to 100 and row 101 stays empty.
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 101), "");
    EXPECT_EQ(f.StringGrid1_Vis.Rows(0)[5], "NumFatt");
    // The number box matches the shown number exactly; the free boxes one same cell.
    f.Edit_NDoc.Text = " 42 ";
    f.Button_Cerca.Click();
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "42");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 2), "");
    // Emptied first, or the number 42 would go on narrowing the next search.
    f.Edit_NDoc.Text = "";
    f.Edit_Cerca1.Text = "9";
    f.Edit_Cerca2.Text = "8";
    f.Button_Cerca.Click();
    // Both texts must be in the same cell: between 0 and 99 just 89 and 98 hold a 9 and an 8. Row
    // 3 being empty also shows that the search covers the listed records, as 189 is in the file
    // too.
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "89");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 2), "98");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 3), "");
    f.Button_Tutti.Click();
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 100), "99");
    // A file that is not there: an empty list and no information.
    f.CheckBox_Copia.Checked = true;
    f.Button_Visualizza.Click();
    EXPECT_EQ(f.Label_Info.Caption, "");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "");
  });
  MostraRecordDocumenti();
  EXPECT_EQ(ModalDriver::ShownOf("TFormLogDoc").size(), 1u);
  // Read again after the viewer closes and compared field by field with the context saved before
  // it opened.
  RecContestoDoc dopo;
  SalvaContestoDoc(dopo);
  EXPECT_EQ(dopo.Tipo, prima.Tipo);
  EXPECT_EQ(dopo.Bollettario, prima.Bollettario);
  EXPECT_EQ(dopo.Anno, prima.Anno);
}

// Goes from the menu items to the windows they open: the error list needs nothing, while the
// program logs need the reserved commands switched on and then the administrator's password.
TEST_F(VisLogTest, TheMenuOpensTheErrorListAndTheReservedLogsAfterThePassword) {
  Utenti.PasswordAmministratore = "SEGRETA";
  qortest::WriteFileBytes(PercorsoLogErrori(), "errore uno\r\n");
  qortest::WriteFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(2)), "vendita\r\n");
  TForm1 f;
  // Each log window adds two entries: its caption, then its first line, with " +doc" when the
  // extra button is visible.
  std::vector<std::string> captions;
  auto vista = [&captions](TForm& form) {
    captions.push_back(form.Caption);
    // The cast to a reference throws if a window of another type is passed, so a wrong window
    // cannot go unnoticed.
    auto& v = dynamic_cast<TFormVisLog&>(form);
    captions.push_back(std::string(v.StringGrid1_Vis.Cells(1, 1)) + (v.JvXPButton2.Visible ? " +doc" : ""));
  };
  // Registered for three openings: the error list, the sales log and the Anagrafica log.
  ModalDriver::Script("TFormVisLog", vista, 3);
  f.Voce("Utilità/Lista Errori")->Click();
  // Reserved commands off: nothing opens, nothing is asked.
  f.Voce("Utilità/Log Programma/Vendite/Acquisti")->Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormPassWord").empty());
  OpzioniComuni.ComandiRiservati = true;
  auto password = [](const char* p) {
    // Copies just the pointer, which is enough because the passwords passed in are string literals
    // that last for the whole run.
    return [p](TForm& form) {
      auto& d = dynamic_cast<TFormPassWord&>(form);
      d.Edit_Password.Text = p;
      d.BitBtn_Ok.Click();
    };
  };
  // A wrong password opens nothing, and the next command asks again; a right one is asked once.
  ModalDriver::Script("TFormPassWord", password("NO"));
  f.Voce("Utilità/Log Programma/Vendite/Acquisti")->Click();
  ModalDriver::Script("TFormPassWord", password("SEGRETA"));
  f.Voce("Utilità/Log Programma/Vendite/Acquisti")->Click();
  f.Voce("Utilità/Log Programma/Anagrafica")->Click();
  f.Voce("Utilità/Log Programma/Documenti")->Click();
  // One window for the wrong password and one for the right one. The Anagrafica and Documenti
  // commands after it open without asking again.
  EXPECT_EQ(ModalDriver::ShownOf("TFormPassWord").size(), 2u);
  // The refused attempts leave no entry. The Anagrafica log was not written by the test, so its
  // window opens with an empty first line and without the button.
  EXPECT_EQ(captions, (std::vector<std::string>{"Lista Errori", "errore uno", "Log Vendite/Acquisti", "vendita +doc",
                                                "Log Anagrafica", ""}));
  // The Documenti item opens the record viewer, a window of its own class, which is why it is
  // missing from the captions.
  EXPECT_EQ(ModalDriver::ShownOf("TFormLogDoc").size(), 1u);
}

}  // namespace
