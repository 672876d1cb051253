// Printing the month card: the table print's parameters and totals notes, the text preview's rows
// and totals, the notes files gone afterwards.
#include "cashjournal/qpschedaStampa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "support/CodaCups.h"
#include "support/Processi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpschedaStampa_test {

// Writes small card files, loads them into a card window's grid and checks what each print route
// produces: the table print callback, the text preview, the list of receipt lines, the PDF and a
// CUPS queue. Mov builds one movement as four CRLF-ended lines (compacted date, amount,
// annotation, code and number joined by a bar), and joined records make a whole card file. SetUp
// writes the files and sets the shared globals for account, month and year, Carica then fills the
// grid, and a test sets the controls and prints. That order matters, because the load is given no
// path and depends on those globals.
std::string Mov(int g, double importo, const std::string& annotazione, const std::string& codice, int numero) {
  return std::to_string(CompattaData(g, 3, 2024)) + "\r\n" + std::to_string(importo) + "\r\n" + annotazione +
         "\r\n" + codice + "|" + std::to_string(numero) + "\r\n";
}

class StampaSchedaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nN0002\r\nUnico\r\n");
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "E0001\r\nVendite\r\nU0003\r\nSpese\r\n");
    // The name has to agree with the globals set below: month 03, account 01, year 24. The numbers
    // 9871 and 9872 are unlike every other value in the card, so a test can search a printout for
    // them.
    qortest::WriteFileBytes(dati + "M0300001.24",
                            Mov(2, 100, "incasso banco", "E0001", 9871) + Mov(5, 30, "bollette", "U0003", 9872));
    UltPnot.PnotNumeroConto = "01";
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 3;
    PrimaNota.AnnoAttivo = 2024;
    OpzioniComuni.DatiIntestatario[0] = "Ditta Rossi";
  }
  static void Carica(TFormScheda& f) {
    // The caption is set by hand, since no test here opens the card through its usual entry; the
    // printouts take their title from it.
    f.Caption = "Scheda Marzo 2024";
    CaricaGrigliaScheda(f, false);
  }
  // Drops every CR and cuts at each LF, so text after the last LF would not be returned: "a\r\nb"
  // gives only "a".
  static std::vector<std::string> Righe(const std::string& percorso) {
    std::vector<std::string> v;
    std::string t = qortest::ReadFileBytes(percorso), r;
    for (char c : t) {
      if (c == '\r') continue;
      if (c == '\n') {
        v.push_back(r);
        r.clear();
      } else {
        r += c;
      }
    }
    return v;
  }
};

TEST_F(StampaSchedaTest, TablePrintOffersTheTotalsAsFooterNotesTickedOnlyWhenAsked) {
  // Both states of CheckBox2 must write the same five note lines; only ModoPiede tells them apart,
  // 2 when ticked and 1 when not.
  for (bool totali : {false, true}) {
    SCOPED_TRACE(totali);
    TFormScheda f;
    Carica(f);
    f.CheckBox6.Checked = true;
    f.CheckBox2.Checked = totali;
    ParametriStampaGriglia visti;
    std::vector<std::string> note;
    // Stands in for the table print. The notes file has to be read inside the callback, because it
    // is gone once Click returns, as the last two checks of the loop require.
    StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) {
      visti = p;
      note = Righe(CreaNomeFileNote(NotePiePagina));
    };
    f.ToolButton_Stampa.Click();
    EXPECT_EQ(visti.NomeParametri, "DsScheda");
    EXPECT_EQ(visti.ModoPiede, totali ? 2 : 1);
    EXPECT_EQ(visti.ModoIntestazione, 0);
    // The card has two movements, in grid rows 1 and 2 under the heading row 0.
    EXPECT_EQ(visti.UltimaRiga, 2);
    EXPECT_EQ(visti.ColonneTesto, (std::set<int>{csGiorno, csCodice, csAnnotazione}));
    EXPECT_EQ(visti.Titolo, "Scheda Marzo 2024 - Ditta Rossi");
    ASSERT_EQ(note.size(), 5u);
    EXPECT_EQ(note[0], "Totali: Entrate - Uscite = Saldo");
    EXPECT_EQ(note[1], " ");
    // rfind with position 0 can match only at the start of the string, so this is a "begins with"
    // test.
    EXPECT_EQ(note[2].rfind("del mese: ", 0), 0u) << note[2];
    EXPECT_NE(note[2].find("100"), std::string::npos) << note[2];
    EXPECT_EQ(note[3].rfind("mesi precedenti: ", 0), 0u) << note[3];
    EXPECT_EQ(note[4].rfind("totale: ", 0), 0u) << note[4];
    EXPECT_FALSE(FileExists(CreaNomeFileNote(NotePiePagina)));
    EXPECT_FALSE(FileExists(CreaNomeFileNote(NoteIntestazione)));
  }
}

TEST_F(StampaSchedaTest, TextPrintShowsTheRowsWithoutTheNumberAndTheTotals) {
  TFormScheda f;
  Carica(f);
  // With CheckBox6 off the same button opens the text preview instead of calling StampaGriglia.
  f.CheckBox6.Checked = false;
  f.CheckBox2.Checked = true;
  std::string testo;
  // The script is set before the click that opens the preview. It copies the text out while the
  // window exists, then closes it.
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.ToolButton_Stampa.Click();
  LiberaFinestraAnteprimaSt();
  EXPECT_NE(testo.find("Scheda Marzo 2024 - Ditta Rossi"), std::string::npos) << testo;
  EXPECT_NE(testo.find("incasso banco"), std::string::npos) << testo;
  EXPECT_NE(testo.find("bollette"), std::string::npos) << testo;
  EXPECT_EQ(testo.find("9871"), std::string::npos) << testo;
  for (const char* t : {"Totali: ", "del mese", "mesi precedenti", "totale", "_______________"})
    EXPECT_NE(testo.find(t), std::string::npos) << t;
  EXPECT_FALSE(f.CheckBox6.Checked);
}

// The column choice of the card's printouts is the preference "ColonnepScheda": the print starts
// from it and keeps what the print window changed.
TEST_F(StampaSchedaTest, ColumnChoiceIsKeptInThePreferences) {
  UltColonne.ColonnepScheda = "SSNSSS";
  TFormScheda f;
  Carica(f);
  f.CheckBox6.Checked = true;
  std::string visti;
  // The flags arrive by reference: the callback sees the stored preference and overwrites it, and
  // the new value must come back into ColonnepScheda.
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia&, std::string& flag) {
    visti = flag;
    flag = "SNNSSN";
  };
  f.ToolButton_Stampa.Click();
  EXPECT_EQ(visti, "SSNSSS");
  EXPECT_EQ(UltColonne.ColonnepScheda, "SNNSSN");
}

// ---- receipts

class RicevutaSchedaTest : public StampaSchedaTest {
 protected:
  void SetUp() override {
    StampaSchedaTest::SetUp();
    // Replaces the two-movement card of the base SetUp, so it must run after it. Movement n lands
    // in grid row n, which lets tests pick rows by number.
    qortest::WriteFileBytes(dati + "M0300001.24", Mov(2, 100, "incasso banco", "E0001", 1) + Mov(5, 30, "bollette", "U0003", 2) +
                                                      Mov(6, 40, "affitto", "U0003", 3) + Mov(8, 7, "caffe", "U0003", 4) +
                                                      Mov(9, 12, "francobolli", "U0003", 5));
    OpzioniComuni.DatiIntestatario[1] = "Via Roma 1";
  }
  // The receipt's lines that hold a card row's annotation.
  static std::vector<std::string> Annotazioni(const std::vector<std::string>& righe) {
    std::vector<std::string> v;
    // The annotation is the outer loop, so results are grouped by annotation and not in receipt
    // order: two copies of rows A and B would give A, A, B, B.
    for (const char* a : {"incasso banco", "bollette", "affitto", "caffe", "francobolli"})
      for (const std::string& r : righe)
        if (r.find(a) != std::string::npos) v.push_back(a);
    return v;
  }
  // Hides the base Carica and adds the heading row, which the receipt prints above its rule.
  static void Carica(TFormScheda& f) {
    StampaSchedaTest::Carica(f);
    f.JvSg.SetRowCells(0, {"gg", "Codice", "Annotazione", "Entrate", "Uscite", "N.Progressivo"});
  }
};

TEST_F(RicevutaSchedaTest, RowsCopiesAndMinimumLength) {
  // A fixed rule keeps the column widths independent of any printer font.
  const std::string regola(61, '_');
  // k is the number of rows after the first. A copy has 11 fixed lines plus k + 1 rows, and two
  // more with the sender: k = 2 gives 14, k = 9 gives 21. The minimum pads a copy only when
  // another follows, so two copies with minimum 30 give 30 and 12, while a minimum of 5 changes
  // nothing.
  struct Caso {
    int k, copie, minimo;
    bool mittente;
    std::vector<std::string> annotazioni;
    std::vector<int> lunghezze;  // lines of each copy
  } casi[] = {
      // Blank lines 2, " ", date and caption, " ", heading, rule, rows, rule, " ", two note lines.
      {0, 1, 30, false, {"bollette"}, {12}},
      {2, 1, 0, false, {"bollette", "affitto", "caffe"}, {14}},
      {0, 2, 30, false, {"bollette", "bollette"}, {30, 12}},
      {0, 2, 5, true, {"bollette", "bollette"}, {14, 14}},
      // Rows past the card's last are printed blank, as far as the grid goes.
      {9, 1, 0, false, {"bollette", "affitto", "caffe", "francobolli"}, {21}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.k * 100 + c.copie * 10 + c.minimo);
    TFormScheda f;
    Carica(f);
    f.SpinEdit1.Value = 2;
    f.SpinEdit4.Value = c.k;
    f.SpinEdit2.Value = c.copie;
    f.SpinEdit3.Value = c.minimo;
    f.CheckBox5.Checked = c.mittente;
    f.Memo1.Lines.Add("Grazie");
    f.Memo1.Lines.Add("Firma");
    const std::vector<std::string> righe = RigheRicevutaScheda(f, 2, regola);
    EXPECT_EQ(Annotazioni(righe), c.annotazioni);
    int totale = 0;
    for (int n : c.lunghezze) totale += n;
    ASSERT_EQ(static_cast<int>(righe.size()), totale);
    // Each copy: its heading lines, then the heading row between the caption and the rule.
    int inizio = 0;
    for (int n : c.lunghezze) {
      // Skips the two blank lines set in SpinEdit1. For the second copy of the third case inizio
      // is 30, so the caption is at 33, the heading at 35 and the rule at 36.
      int r = inizio + 2;
      if (c.mittente) {
        EXPECT_EQ(righe[r], "Ditta Rossi");
        EXPECT_EQ(righe[r + 1], "Via Roma 1");
        r += 2;
      }
      EXPECT_TRUE(righe[r + 1].ends_with(" - Scheda Marzo 2024")) << righe[r + 1];
      EXPECT_EQ(righe[r + 3].find("gg"), 0u) << righe[r + 3];
      EXPECT_EQ(righe[r + 4], regola);
      inizio += n;
    }
  }
  // The columns share out the rule's length less one, each row ends with a blank; amounts stand
  // on the right.
  TFormScheda f;
  Carica(f);
  f.SpinEdit1.Value = 0;
  f.CheckBox5.Checked = false;
  const std::vector<std::string> righe = RigheRicevutaScheda(f, 1, regola);
  ASSERT_GT(righe.size(), 5u);
  // With no blank lines and no sender, five lines come before the first row: blank, caption,
  // blank, heading, rule.
  const std::string& riga = righe[5];
  EXPECT_NEAR(static_cast<double>(riga.size()), 61, 3) << riga;
  EXPECT_EQ(riga.back(), ' ');
  EXPECT_NE(riga.find("incasso banco"), std::string::npos) << riga;
  EXPECT_NE(riga.find("100"), std::string::npos);
}

// The rule grows to just below 95 % of the page, never past 240 characters.
TEST_F(RicevutaSchedaTest, TheRuleFillsThePageUpTo240Characters) {
  for (int dimensione : {9, 14, 2}) {
    SCOPED_TRACE(dimensione);
    TPrinterText t;
    t.Font.Name = "Courier New";
    t.Font.Size = dimensione;
    const std::string r = RegolaRicevuta(t);
    const double limite = t.PageWidth() * 0.95;
    // A rule stopped by the cap may fall short of the page limit, so the width checks do not apply
    // to it.
    if (r.size() == 240u) continue;
    EXPECT_GE(r.size(), 3u);
    // The rule is the shortest that reaches the limit: at full length it measures at least 95 % of
    // the page, and one character less falls below it.
    EXPECT_GE(t.TextWidth(r), limite) << r.size();
    EXPECT_LT(t.TextWidth(r.substr(1)), limite) << r.size();
  }
  // Size 1 makes sure the cap is really reached, whatever the loop above skipped.
  TPrinterText piccolo;
  piccolo.Font.Name = "Courier New";
  piccolo.Font.Size = 1;
  EXPECT_EQ(RegolaRicevuta(piccolo).size(), 240u);
}

// The receipt button: the print dialog first (cancelled, nothing printed), then one job whose PDF
// holds the rows in a fixed-pitch font.
TEST_F(RicevutaSchedaTest, TheButtonPrintsAfterThePrintDialog) {
  TFormScheda f;
  Carica(f);
  f.JvSg.Row = 3;
  // One row after row 3, so the PDF must hold "affitto" and "caffe" but not "bollette" from row 2.
  f.SpinEdit4.Value = 1;
  // 44 serves as a marker: it must not reach the preferences when the dialog is cancelled, and
  // must be there after a confirmed print.
  f.SpinEdit3.Value = 44;
  const size_t prima = PrintJobs().size();
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return false; });
  f.BitBtn_Ricevuta.Click();
  EXPECT_EQ(PrintJobs().size(), prima) << "cancelled";
  EXPECT_NE(UltpScheda.pSchedaVal7, 44);
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  f.BitBtn_Ricevuta.Click();
  ASSERT_EQ(PrintJobs().size(), prima + 1);
  EXPECT_EQ(UltpScheda.pSchedaVal7, 44) << "the preferences are taken from the controls";
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + PrintJobs().back().FileName + "' -");
  EXPECT_NE(testo.find("affitto"), std::string::npos) << testo;
  EXPECT_NE(testo.find("caffe"), std::string::npos) << testo;
  EXPECT_EQ(testo.find("bollette"), std::string::npos) << testo;
  ModalDriver::Reset();
}

// A file that cannot take the receipt: the printer's error is shown, nothing is reported done.
TEST_F(RicevutaSchedaTest, APrinterFileThatFailsIsReported) {
  TFormScheda f;
  Carica(f);
  f.JvSg.Row = 1;
  ModalDriver::ScriptDialog("TPrintDialog", [&](TCommonDialog& d) {
    // The folder "manca" is never created, so the output file cannot be opened.
    static_cast<TPrintDialog&>(d).PrintFileName = dati + "manca/ricevuta.pdf";
    return true;
  });
  EXPECT_FALSE(StampaRicevuta(f));
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find("Stampa della ricevuta non riuscita"), std::string::npos)
      << qortest::Domande().back();
  EXPECT_FALSE(FileExists(dati + "manca/ricevuta.pdf"));
  ModalDriver::Reset();
}

}  // namespace qpschedaStampa_test

// The receipt through a real CUPS scheduler with a file queue.
namespace qpschedaStampa_cups_test {

// Repeats the receipt with the job handed on to a print queue, on the same five-movement card.
class RicevutaCups : public qpschedaStampa_test::RicevutaSchedaTest {
 protected:
  void SetUp() override {
    RicevutaSchedaTest::SetUp();
    std::string errore;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the queue.
    ASSERT_TRUE(coda.Avvia(errore)) << errore;
  }
  qortest::CodaCups coda;
};

TEST_F(RicevutaCups, TheRowsReachTheQueue) {
  TFormScheda f;
  Carica(f);
  f.JvSg.Row = 1;
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  ASSERT_TRUE(StampaRicevuta(f));
  ASSERT_FALSE(PrintJobs().empty());
  EXPECT_TRUE(PrintJobs().back().Sent);
  // The scheduler works apart from the test, so the queue's output file is read only after this
  // wait succeeds.
  ASSERT_TRUE(coda.Attendi(1)) << coda.Diagnosi();
  const std::string testo = qortest::CodaCups::Uscita("pdftotext -layout '" + coda.FileStampa() + "' -");
  EXPECT_NE(testo.find("incasso banco"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Scheda Marzo 2024"), std::string::npos) << testo;
  ModalDriver::Reset();
}

}  // namespace qpschedaStampa_cups_test
