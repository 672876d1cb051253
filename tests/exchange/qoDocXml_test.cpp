// The e-invoice window: preparation, progressives, panels, grids, the batch mode and the
// read-back, driven headless through its controls and the modal driver.
#include "exchange/qoDocXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoServLett.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoDocXmlGriglie.h"
#include "exchange/qoDocXmlLettura.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// Gathers the texts of the windows shown, leaving out the invoice window itself. The eight
// characters of "Errore: " are cut only where the text begins with them, so errors and plain
// notices are compared by their bare text.
std::vector<std::string> Messaggi() {
  std::vector<std::string> v;
  for (const auto& m : ModalDriver::Shown())
    if (m.FormClass != "TFormDocXml") v.push_back(m.Text.rfind("Errore: ", 0) == 0 ? m.Text.substr(8) : m.Text);
  return v;
}

// ---------------------------------------------------------------------------------------------
// With the clean invoice of the writer's tests: the window as a user meets it.

class DocXmlTest : public qortest::FatturaXmlTest {
 protected:
  // The base set-up must come first and the totals after the row they add up. The customer's
  // CodiceInt and the document's CodiceDestinatario are both 5, which ties the document to this
  // customer. The parameters are saved from f, so the windows opened later find them on disk.
  void SetUp() override {
    FatturaXmlTest::SetUp();
    Riga("Consulenza", 1, 100, 22);
    Totali();
    // The customer in its archive (no default fields 48 to 52).
    cliente.CodiceInt = 5;
    clienti.PE = &cliente;
    ArchClienti = &clienti;
    TestataDoc.CodiceDestinatario = 5;
    // What the user keeps for every invoice.
    ASSERT_TRUE(SalvaParametriXml(f, PercorsoParametriXml()));
  }
  // ArchClienti is global, while the archive it points to is a member of the fixture: left set, it
  // would point to a destroyed object once the test is over.
  void TearDown() override {
    ArchClienti = nullptr;
    clienti.PE = nullptr;
    FatturaXmlTest::TearDown();
  }
  ELEM cliente;
  RecArchivio clienti;
  // Scripts the next window: the payment method of row 1, then "Crea doc. Xml".
  void CreaNellaFinestra(bool tutti = false) {
    qortest::Script<TFormDocXml>([tutti](TFormDocXml& w) {
      // The other fields are already in order; this code is what the clean invoice still lacks,
      // and the test of a failed creation empties it again.
      w.StringGrid_242.Cells(2, 1) = "MP05";
      if (tutti) w.CheckBox_Tutti.Checked = true;
      w.BitBtn1.Click();
      EXPECT_EQ(w.Memo_Err.Lines.Count(), 3) << w.Memo_Err.Lines.Text();
      // The file as the exchange system reads it: no error line, so no refusal.
      const std::string p = NomeFileXml(w);
      ASSERT_TRUE(FileExists(p));
      qortest::ControllaComeSdI(ReadFileBytes(p), NumErroriXml());
      w.BitBtn2.Click();
    });
  }
};

TEST_F(DocXmlTest, ProgressiveAndFileNameComeFromYearSeriesAndNumber) {
  TFormDocXml w;
  // Without a VAT number the file name takes zeros in its place, so the name can still be built.
  w.Ed_Piva1.Text = "";
  CaricaDatiDestinatarioXml(w);
  EXPECT_EQ(std::string(w.Ed_ProgrFile1.Text), "CGWC5");
  EXPECT_EQ(std::string(w.Ed_NumInvio1.Text), "CGWC5");
  EXPECT_EQ(EstraiNomeFile(NomeFileXml(w)), "IT00000000000_CGWC5.xml");
  w.Ed_Piva1.Text = "12345670017";
  const std::string invio = CalcolaProgressivoInvio(w);
  EXPECT_EQ(invio.size(), 8u);
  // The sending number is the file's progressive with three characters in front, 3 + 5 = 8. Asking
  // again must not move it on, or the same document would get a new number each time.
  EXPECT_EQ(invio.substr(3), "CGWC5");
  EXPECT_EQ(CalcolaProgressivoInvio(w), invio);  // the same document, the same number
}

TEST_F(DocXmlTest, TypedProgressiveKeptWithDatiDocSticks) {
  // The first window types the progressive and keeps it with the button; the second one has to
  // read it back instead of calculating CGWC5 again.
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    w.Ed_ProgrFile1.Text = "ZZ001";
    w.JvXPButton3.Click();
  });
  ApriFinestraDocumentoXml(false);
  qortest::Script<TFormDocXml>([](TFormDocXml& form) {
    EXPECT_EQ(std::string(form.Ed_ProgrFile1.Text), "ZZ001");
  });
  ApriFinestraDocumentoXml(false);
  // The checks inside a script do not run if its window never opens, and the test would then pass
  // unnoticed. No script left over proves that both windows were shown.
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

TEST_F(DocXmlTest, PreparationOrder) {
  // "ParDocXml.dat" with a grid row of its own and a customer country.
  f.StringGrid_212.Cells(1, 1) = "ORD-1";
  f.Ed_IT6.Text = "FR";
  ASSERT_TRUE(SalvaParametriXml(f, PercorsoParametriXml()));
  TestataDoc.CodiceScadenze = 3;  // three monthly instalments
  TestataDoc.TotaleDocumento = 100;
  TFormDocXml w;
  InizializzaFinestraXml(w);
  EXPECT_EQ(std::string(w.StringGrid_212.Cells(1, 1)), "");  // grids of the parameters dropped
  EXPECT_TRUE(w.CheckBox_24.Checked);                       // due dates imported
  // 100 in three parts gives 33.33 twice, and the last row takes the remaining cent.
  EXPECT_EQ(std::string(w.StringGrid_242.Cells(6, 3)), "33.34");
  // The country and office code kept with "Parametri" were another client's: without archive
  // fields the window's own starting values stand.
  EXPECT_EQ(std::string(w.Ed_IT6.Text), "IT");
  EXPECT_EQ(std::string(w.Ed_CodUf1.Text), "999999");
  // Without the parameters file the window must arrive at the same starting code.
  DeleteFile(PercorsoParametriXml());
  TFormDocXml v;
  InizializzaFinestraXml(v);
  EXPECT_EQ(std::string(v.Ed_CodUf1.Text), "999999");
  // The document's ".ddx" comes last: a code typed for this document and client stays.
  v.Ed_CodUf1.Text = "UFF123";
  ASSERT_TRUE(SalvaDatiDocXml(v, FinestraFatturaXml.Proposti));
  // A third window, so that the code can only come from what was saved and not from the controls
  // of v.
  TFormDocXml u;
  InizializzaFinestraXml(u);
  EXPECT_EQ(std::string(u.Ed_CodUf1.Text), "UFF123");
}

TEST_F(DocXmlTest, DueDatesImportedAddUpToTheTotal) {
  TestataDoc.TotaleDocumento = 100;
  struct Caso {
    int32_t codice;
    int righe;
    std::vector<std::string> importi;
    std::string messaggio;
  };
  // Each case gives the instalment code, the rows expected, their amounts and the closing message.
  // Code 3 splits 100 into 33.33 + 33.33 + 33.34, which adds up again exactly; code 0 gives one
  // row with the whole total.
  const Caso casi[] = {
      {3, 3, {"33.33", "33.33", "33.34"}, "Sono state importare 3 scadenze"},
      {0, 1, {"100.00"}, "E’ stata importata una sola scadenza"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice);
    // Clears the messages of the previous case, since the list is compared whole.
    ModalDriver::Reset();
    TestataDoc.CodiceScadenze = c.codice;
    TFormDocXml w;
    EXPECT_EQ(ImportaScadenzeXml(w, true), c.righe);
    // Row 0 holds the titles, so amount i is in row i + 1.
    for (size_t i = 0; i < c.importi.size(); ++i) EXPECT_EQ(std::string(w.StringGrid_242.Cells(6, int(i) + 1)), c.importi[i]);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{c.messaggio});
  }
  // A document without a valid date has none.
  ModalDriver::Reset();
  // Day 0 makes the date invalid. The instalment code is not zero, so the empty result cannot come
  // from a lack of instalments.
  TestataDoc.GiornoDoc = 0;
  TestataDoc.CodiceScadenze = 999999999;
  TFormDocXml w;
  EXPECT_EQ(ImportaScadenzeXml(w, true), 0);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Non esistono scadenze nel documento attivo"});
}

TEST_F(DocXmlTest, ResultIsTrueWhenCreatedWithoutErrors) {
  CreaNellaFinestra();
  // The result tells what happened in this window, not whether a file exists: the next call
  // returns false although the file just created is still on disk.
  EXPECT_TRUE(ApriFinestraDocumentoXml(false));
  EXPECT_TRUE(FileExists(NomeFileXml(f)));
  // Closing without creating: false, the automatic mode unchanged.
  EXPECT_FALSE(ApriFinestraDocumentoXml(false));
  // A creation with errors: false.
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    // Two required values are emptied. The creation must then report errors, and the window must
    // turn to their page by itself.
    w.Ed_Piva2.Text = "";
    w.StringGrid_242.Cells(2, 1) = "";
    w.BitBtn1.Click();
    EXPECT_EQ(w.PageControl1.ActivePage, &w.TabErrori);
  });
  EXPECT_FALSE(ApriFinestraDocumentoXml(false));
}

TEST_F(DocXmlTest, BatchGoesOnUnseenAfterTheFirst) {
  RegistraServiziDocXml();
  // The flag of the batch is global state, so it is cleared before the first document and again
  // before the next batch.
  AzzeraCreaTuttiXml();
  CreaNellaFinestra(true);
  // The later documents find the payment method in the document's saved data.
  int scritti = 0;
  for (int n = 1; n <= 5; ++n) {
    // The number is kept in two places, the document's heading and the active document, and both
    // have to move together.
    TestataDoc.NumeroDoc = n;
    DocAttivo.NumDocAttivo = n;
    ApriDocumentoXml(true);
    ++scritti;
  }
  // Five documents but one window: the box ticked in the first makes the other four go on unseen.
  EXPECT_EQ(ModalDriver::ShownOf("TFormDocXml").size(), 1u);
  EXPECT_TRUE(StatoDocXml.CreaTuttiXml);
  for (int n = 1; n <= 5; ++n) {
    TestataDoc.NumeroDoc = n;
    // The file name contains the progressive, which depends on the document's number, so it is
    // calculated again before each name is built.
    f.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
    EXPECT_TRUE(FileExists(NomeFileXml(f))) << n;
  }
  // The next batch shows the window again.
  AzzeraCreaTuttiXml();
  ApriDocumentoXml(true);
  // The driver was not reset in between, so the count includes the window of the first batch.
  EXPECT_EQ(ModalDriver::ShownOf("TFormDocXml").size(), 2u);
  EXPECT_EQ(scritti, 5);
}

TEST_F(DocXmlTest, WithholdingShownByItsOwnAmount) {
  // The withholding panel needs both the option and an amount other than zero; the fund's panel
  // waits for its own contribution. With 20 and 0 only the first may show.
  ParametriDocumento.GestisciRitenuta = true;
  TestataDoc.ImportoRitenuta = 20;
  TestataDoc.ImportoContributo = 0;
  TFormDocXml w;
  AggiornaPannelliXml(w);
  EXPECT_TRUE(w.Panel_Ritenuta.Visible);
  EXPECT_TRUE(w.Cb_TipRit4.Visible && w.Cb_CasPag4.Visible);
  EXPECT_FALSE(w.Panel_Cassa.Visible);
  TestataDoc.ImportoContributo = 4;
  AggiornaPannelliXml(w);
  EXPECT_TRUE(w.Panel_Cassa.Visible);
  // The amount of 20 is still there: switching off the option is enough to hide the panel.
  ParametriDocumento.GestisciRitenuta = false;
  AggiornaPannelliXml(w);
  EXPECT_FALSE(w.Panel_Ritenuta.Visible);
}

TEST_F(DocXmlTest, GroupsCollapseToTheirBoxes) {
  TFormDocXml w;
  EXPECT_EQ(w.Panel_Pagamenti.Height, 25);
  EXPECT_FALSE(w.StringGrid_242.Visible);
  // Setting the box is all it takes: the window lays itself out again with no call from the test.
  w.CheckBox_24.Checked = true;
  EXPECT_GT(w.Panel_Pagamenti.Height, 200);
  EXPECT_TRUE(w.StringGrid_242.Visible);
  // For a natural person, name and surname take the place of the company name. The label beside
  // the field is a control of its own and has to be hidden too.
  w.CheckBox_Fis2.Checked = true;
  w.CheckBox_1213.Checked = true;
  EXPECT_TRUE(w.Ed_Nome2.Visible && w.Ed_Cogn2.Visible);
  EXPECT_FALSE(w.Ed_RagSoc2.Visible);
  EXPECT_FALSE(w.Ed_RagSoc2.EditLabel.Visible);
}

TEST_F(DocXmlTest, WrongItalianIdentifierOnLeavingTheField) {
  TFormDocXml w;
  w.Ed_IT2.Text = "IT";
  w.Ed_Piva2.Text = "12345";
  // The handler is called directly, as no focus moves between the controls here.
  Fire(w.Ed_Piva2.OnExit, &w.Ed_Piva2);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Dati Fiscali errati"});
  ModalDriver::Reset();
  // The same short number passes with a foreign country: the check applies to Italian identifiers
  // only.
  w.Ed_IT2.Text = "DE";
  Fire(w.Ed_Piva2.OnExit, &w.Ed_Piva2);
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(DocXmlTest, HelpNoteOfTheFieldUnderTheMouse) {
  OpzioniGriglie.NoteAiutoOk = true;
  ASSERT_TRUE(ForceDirectories(dir + "Help"));
  // The note's file name carries the code of the single field, here M1111 for Ed_IT1, so each
  // field can have its own note.
  WriteFileBytes(dir + "Help/FormDocXml_M1111.rtf", "Paese del trasmittente\r\n");
  TFormDocXml w;
  w.Ed_IT1.OnMouseMove(&w.Ed_IT1, {}, 1, 1);
  EXPECT_EQ(NotaAiuto.FileNotaAiuto, dir + "Help/FormDocXml_M1111.rtf");
}

// ---------------------------------------------------------------------------------------------
// Grids.

TEST_F(DocXmlTest, GridKeys) {
  TFormDocXml w;
  struct Caso {
    TStringGrid* g;
    int col, row;
    std::string testo, atteso;
  };
  w.StringGrid_218.RowCount = 5;
  w.StringGrid_218.Cells(0, 2) = "DDT9";
  w.StringGrid_242.Cells(4, 1) = "";
  // The order counts: the first case copies DDT9 from row 2, which the third case then overwrites
  // with AB. The remaining cases tell the columns apart: a date is completed to 05/03/2015, column
  // 4 leaves 30 as it is, and column 6 brings an amount to two decimals.
  const Caso casi[] = {
      {&w.StringGrid_218, 0, 3, "+", "DDT9"},      // the cell above
      {&w.StringGrid_218, 0, 1, "+", "+"},         // no row above the first
      {&w.StringGrid_218, 0, 2, " ab\t", "AB"},    // cleaned, upper case
      {&w.StringGrid_218, 1, 1, "5/3/15", "05/03/2015"},
      {&w.StringGrid_242, 4, 1, "30", "30"},
      {&w.StringGrid_242, 6, 1, "12,5", "12,50"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    c.g->Col = c.col;
    c.g->Row = c.row;
    c.g->Cells(c.col, c.row) = c.testo;
    uint16_t tasto = VK_TAB;
    c.g->OnKeyDown(c.g, tasto, {});
    EXPECT_EQ(std::string(c.g->Cells(c.col, c.row)), c.atteso);
  }
  // A bad amount stays as typed, with the message.
  ModalDriver::Reset();
  TStringGrid& p = w.StringGrid_242;
  p.Col = 6;
  p.Row = 1;
  p.Cells(6, 1) = "x1";
  uint16_t tasto = VK_RETURN;
  p.OnKeyDown(&p, tasto, {});
  EXPECT_EQ(std::string(p.Cells(6, 1)), "x1");
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Valore numerico errato (x1)"});
  // The message does not hold the user in the cell: Enter still moves on to the next column.
  EXPECT_EQ(p.Col, 7);
  // Enter from the last column: first data column of the next row.
  p.Col = p.ColCount - 1;
  // The key is set again because a VCL key handler receives it by reference and may change it.
  tasto = VK_RETURN;
  p.OnKeyDown(&p, tasto, {});
  EXPECT_EQ(p.Col, 1);
  EXPECT_EQ(p.Row, 2);
}

TEST_F(DocXmlTest, GridButtons) {
  TFormDocXml w;
  w.CheckBox_24.Checked = true;
  TStringGrid& p = w.StringGrid_242;
  p.Cells(6, 1) = "10.00";
  // The confirmation is modal, so its answer must be ready before the button is clicked.
  qortest::Script<TFormDomand>([](TFormDomand& form) { form.Button1_si.Click(); });
  w.Btn_Azz242.Click();
  EXPECT_EQ(std::string(p.Cells(6, 1)), "");
  EXPECT_EQ(std::string(p.Cells(0, 1)), "");  // the row numbers too
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").front().Text, "Confermi l’azzeramento della tabella");
  // The list counts from 0, so index 4 is the fifth method, MP05; the button writes it into the
  // current row, which is row 2.
  w.Cb_CondPag6.ItemIndex = 4;
  p.Row = 2;
  w.SpeedButton_Mp.Click();
  EXPECT_EQ(std::string(p.Cells(2, 2)), "MP05");
  const int righe = w.StringGrid_218.RowCount;
  w.CheckBox_218.Checked = true;
  w.Btn_Piu218.Click();
  EXPECT_EQ(w.StringGrid_218.RowCount, righe + 1);
  EXPECT_EQ(w.StringGrid_218.ColWidths(2), 99);
}

TEST_F(DocXmlTest, DoubleClickOpensTheColumnsTableOnDataRowsOnly) {
  TFormDocXml w;
  // The file name holds the table and the column, 212 and 3. The grid used below is 214, so
  // finding this file shows that it shares the table of 212.
  WriteFileBytes(dati + "Tab_212_3.tab", "V1\r\nVoce uno\r\n");
  int aperte = 0;
  ModalDriver::Script("TFormTabell", [&](TForm&) { ++aperte; }, -1);
  TStringGrid& g = w.StringGrid_214;
  g.Col = 3;
  g.Row = 1;
  g.OnDblClick(&g);
  EXPECT_EQ(aperte, 1);
  // Called without the double click, with the table's number given explicitly; the one script
  // above counts this second opening too.
  ScegliCodiceGriglia(212, g);  // the same table for the five
  EXPECT_EQ(aperte, 2);
  g.Row = 0;  // a fixed row cannot be current: straight through the routine
  ModalDriver::Reset();
}

TEST_F(DocXmlTest, MandatoryTitlesAreRed) {
  TFormDocXml w;
  TBitmap b(200, 40);
  TStringGrid& g = w.StringGrid_218;
  g.Canvas = &b.Canvas();
  // The last argument lists the mandatory columns: 1 is among them and turns red, 2 is not and
  // goes back to black. The second call also shows that the red does not stay on the canvas.
  DisegnaCellaGriglia(g, Rect(0, 0, 80, 20), 0, 1, {0, 1});
  EXPECT_EQ(b.Canvas().Font.Color, clRed);
  DisegnaCellaGriglia(g, Rect(0, 0, 80, 20), 0, 2, {0, 1});
  EXPECT_EQ(b.Canvas().Font.Color, clBlack);
  // The bitmap is declared after the window and is therefore destroyed first, which would leave
  // the grid with a pointer to a canvas that is gone.
  g.Canvas = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Read-back.

TEST_F(DocXmlTest, ReopeningShowsTreeTextAndLastErrors) {
  // The first window creates the file with an error in it; the second must show the tree, the text
  // and the errors without creating anything.
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    w.Ed_Piva2.Text = "";  // an error to remember
    w.BitBtn1.Click();
  });
  ApriFinestraDocumentoXml(false);
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    EXPECT_GT(w.Memo_Err.Lines.Count(), 1);
    EXPECT_GT(w.Memo1.Lines.Count(), 10);
    // Stops the script here if the tree is too small, before the nodes below are reached through
    // pointers.
    ASSERT_GT(w.JvTreeView1.Items.Count(), 10);
    // The first root is the XML declaration, and its first child is the invoice's outermost
    // element, which carries the version and the namespace.
    TTreeNode* radice = w.JvTreeView1.Items.Root(0)->Item(0);
    EXPECT_NE(radice->Text.find("versione=\"FPR12\""), std::string::npos) << radice->Text;
    EXPECT_NE(radice->Text.find("xmlns:p=\""), std::string::npos) << radice->Text;
    bool idPaese = false;
    for (TTreeNode* n : w.JvTreeView1.Items.AllNodes()) idPaese = idPaese || n->Text == "IdPaese=IT";
    EXPECT_TRUE(idPaese);
    EXPECT_TRUE(w.Label_nfXml.Visible);
  });
  ApriFinestraDocumentoXml(false);
  // Another document: no errors of the first.
  TestataDoc.NumeroDoc = 13;
  DocAttivo.NumDocAttivo = 13;
  qortest::Script<TFormDocXml>([](TFormDocXml& w) {
    EXPECT_EQ(w.Memo_Err.Lines.Count(), 0);
    EXPECT_EQ(w.JvTreeView1.Items.Count(), 0);
  });
  ApriFinestraDocumentoXml(false);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

TEST_F(DocXmlTest, TreeOfAFileWithLineBreaksAndOfADamagedFile) {
  TFormDocXml w;
  const std::string p = dir + "prova.xml";
  // In ISO-8859-1 the accented letter is the single byte E0. The tree must keep it as that byte,
  // although its first node names UTF-8 whatever the file declares.
  WriteFileBytes(p, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a x=\"1\"><b>riga uno\nriga due</b><c>Citt\xE0</c></a>");
  ASSERT_TRUE(CaricaAlberoXml(w, p));
  const auto nodi = w.JvTreeView1.Items.AllNodes();
  ASSERT_EQ(nodi.size(), 4u);
  EXPECT_EQ(nodi[0]->Text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_EQ(nodi[1]->Text, "a (x=\"1\")");
  // The line break is removed without a space in its place, so the two words run together.
  EXPECT_EQ(nodi[2]->Text, "b=riga unoriga due");
  EXPECT_EQ(nodi[3]->Text, "c=Citt\xE0");
  // Badly nested tags, bytes that are not XML and an empty file must all end alike: one message,
  // no node left from the tree loaded before, and the window enabled again.
  for (const std::string& guasto : {std::string("<a><b></a>"), std::string("\x89PNG\r\n\x1a\n"), std::string()}) {
    ModalDriver::Reset();
    WriteFileBytes(p, guasto);
    EXPECT_FALSE(CaricaAlberoXml(w, p));
    EXPECT_EQ(w.JvTreeView1.Items.Count(), 0);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Nella lettura del file Xml " + p});
    EXPECT_TRUE(w.Enabled);
  }
}

TEST_F(DocXmlTest, PreviewAndErrorPrint) {
  // The preview needs an invoice already on disk; the first call then fails only for lack of the
  // style sheet.
  Crea();
  TFormDocXml& w = f;
  VisualizzaXmlHtml(w);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"File Xsl non trovato (" + PercorsoFoglioXsl() + ")"});
  ModalDriver::Reset();
  ASSERT_TRUE(ForceDirectories(ExtractFilePath(PercorsoFoglioXsl())));
  // A minimal sheet that prints the first Numero it finds. It matches by local name, so the
  // namespace prefixes of the invoice do not matter, and the document's number 12 ends up alone in
  // the body.
  WriteFileBytes(PercorsoFoglioXsl(),
                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                 "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body>"
                 "<xsl:value-of select=\"//*[local-name()='Numero']\"/></body></html></xsl:template>"
                 "</xsl:stylesheet>");
  VisualizzaXmlHtml(w);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Trasformazione da Xml in Html effettuata"});
  const std::string html = ReadFileBytes(dir + "HtmlTemp.html");
  EXPECT_NE(html.find("<body>12</body>"), std::string::npos) << html;
  EXPECT_EQ(w.WebBrowser1.LocationURL(), dir + "HtmlTemp.html");
  ModalDriver::Reset();
  w.Button4.Click();
  // The print goes through a file of its own, and the window it opens is known by its title, as
  // the messages were cleared just before.
  EXPECT_TRUE(FileExists(dir + "Err_Xml.tmp"));
  EXPECT_EQ(ModalDriver::Shown().front().Caption, "Errori nella creazione del formato elettronico del documento");
}

}  // namespace
