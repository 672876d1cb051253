/*
 * Drives the letter editor window end to end: opening and merging models, saving, printing, the
 * ruler, the key menu, undo, dropped files and pictures. The editor runs modally, so a test first
 * queues dialog answers and a script for the window, then calls ApriEditorDocumento or
 * ApriEditorLettereLibero, and the script works the form while that call is running. What the
 * script sees is copied into locals and checked after the call returns. Most scripts clear
 * Modified before clicking the exit item, because a modified text would bring up the save
 * question.
 */
#include "exchange/qoEditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qsLegStrForm.h"
#include "exchange/qoEditorForm.h"
#include "exchange/qoWriChiavi.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

using qortest::Script;

// Fixture shared by the editor tests: it fills the merge data and offers helpers to write a
// document to disk and to script a file dialog.
class EditorTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The three lists are parallel and a field is found by its position: key 201 is the first
    // entry and 202 the second, so {{201*Ragione_Sociale}} merges to "Rossi Srl". The first list
    // gives the menu captions, the second the names written inside keys. A change to one list
    // needs the same change at the same place in the others.
    DatiUnione.NomiCampi = "|Ragione Sociale|Indirizzo||";
    DatiUnione.NomiCampiSottolineati = "|Ragione_Sociale|Indirizzo||";
    DatiUnione.ValoriCampi = "|Rossi Srl|Via Po 1||";
    ResetPrinter();  // a fresh printer follows the display: headless after it
    SetPrintHeadless(true);
  }
  // A model in the archives folder.
  std::string Modello(const std::string& nome, const TRichDocument& d) {
    // The form is declared before the rich edit that refers to it, so it is destroyed after it.
    TForm f("TFormProva");
    TRichEdit r{&f};
    r.SetDocument(d);
    // The name is joined to dati with nothing in between, so dati has to end with a separator. A
    // name may carry a subfolder, but none is created here.
    const std::string p = dati + nome;
    r.SaveToFile(p);
    return p;
  }
  static TRichDocument Testo(const std::vector<std::string>& righe) {
    TRichDocument d;
    for (const auto& r : righe) d.Paragraphs.push_back({TRichRun{r, TFont()}});
    // One default format for each paragraph, so that Formats and Paragraphs have the same length.
    d.Formats.resize(d.Paragraphs.size());
    return d;
  }
  static void Scegli(const char* dialogo, const std::string& file) {
    // The path is captured by value because the lambda runs later, when the dialog is opened.
    // Returning true stands for OK. The cast is also used for "TSaveDialog", so it relies on that
    // class deriving from TOpenDialog.
    ModalDriver::ScriptDialog(dialogo, [file](TCommonDialog& cd) {
      static_cast<TOpenDialog&>(cd).FileName = file;
      return true;
    });
  }
};

TEST_F(EditorTest, FreeModeHasNoKeysNorModelItemsAndOffersTheOpenDialog) {
  std::vector<bool> visibili;
  std::string filtro;
  // Returning false cancels the dialog: the test reads its filter and the editor keeps the name
  // "SenzaNome".
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& cd) {
    filtro = static_cast<TOpenDialog&>(cd).Filter;
    return false;
  });
  // A do-nothing handler for the e-mail text; with it set, the e-mail menu is expected to be the
  // one visible item of the six checked.
  ApriEmailTesto = [](const std::string&, const std::string&) {};
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    visibili = {f.KeysMenu->Visible, f.FileOpenModelItem->Visible, f.FileSaveModelItem->Visible,
                f.UtilReplaceKeysItem->Visible, f.EmailMenu->Visible, f.FileStopItem->Visible};
    f.FileExitItem->Click();
  });
  ApriEditorLettereLibero("a@x.it");
  EXPECT_EQ(visibili, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_EQ(filtro, "Documenti (*.rtf)|*.rtf|Files di Testo (*.TXT)|*.TXT");
  EXPECT_EQ(EditorLettere().FileName, "SenzaNome");
}

TEST_F(EditorTest, ModelOpenedAsModelThenKeysReplacedBecomesAnUnnamedLetter) {
  const std::string m = Modello("Sollecito.mlc", Testo({"Spett. {{201*Ragione_Sociale}}", "{{202*Indirizzo}}"}));
  Scegli("TOpenDialog", m);
  std::string nome, est, riga, filtro;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.FileOpenModelItem->Click();
    filtro = f.OpenDialog.Filter;
    // Opened as a model, the document keeps the model's own path. Replacing the keys must then
    // drop that path and turn the extension to rtf, or a plain save would put one customer's
    // letter over the model.
    EXPECT_EQ(f.FileName, m);
    EXPECT_EQ(f.KeysMenu->Caption, "&Chiavi");
    f.UtilReplaceKeysItem->Click();
    nome = f.FileName;
    est = f.DefaultExt;
    riga = f.Editor.Lines[0];
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  ApriEditorDocumento(modi);
  EXPECT_EQ(filtro, "Modelli Lettere (*.mlc)|*.mlc|Lettere (*.rtf)|*.rtf|Files di Testo (*.TXT)|*.TXT");
  EXPECT_EQ(nome, "SenzaNome");
  EXPECT_EQ(est, "rtf");
  EXPECT_EQ(riga, "Spett. Rossi Srl");
}

TEST_F(EditorTest, MergedLetterOfABinderModelIsNeverSavedOverTheModel) {
  // Models of binders B to D have their own extension: the merged letter gets no model's name either.
  const std::string m = Modello("Avviso.m2c", Testo({"{{201*Ragione_Sociale}}"}));
  std::string nome;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    nome = f.FileName;
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  // A file given with neither NuovoDocumento nor ModificaModello set is opened already merged, so
  // the script finds the name changed without clicking anything.
  modi.File = m;
  modi.EstensioneModelli = "m2c";
  ApriEditorDocumento(modi);
  EXPECT_EQ(nome, "SenzaNome");
}

// Runs the save through five cases: an existing model asks for confirmation, and a refusal leaves
// no file; a plain letter, a new model and an explicit save as model go through without the
// question.
TEST_F(EditorTest, WritingAModelAsksFirstUnlessNewOrSavedAsModel) {
  struct Caso {
    const char* nome;
    bool nuovoModello;
    bool comeModello;  // through "Salva come Modello"
    std::vector<bool> risposte;
    bool chiesto;
    bool scritto;
  } casi[] = {
      {"a.mlc", false, false, {true}, true, true},
      {"b.mla", false, false, {false}, true, false},  // refused: nothing written
      {"c.rtf", false, false, {}, false, true},
      {"d.mlc", true, false, {}, false, true},
      {"e.mlc", false, true, {}, false, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case starts with no answers queued and no questions recorded; otherwise the question
    // asked in the first case would still be found in the later ones.
    ModalDriver::Reset();
    const std::string p = dati + c.nome;
    Scegli("TSaveDialog", p);
    // An answer is queued just for the cases that expect the question.
    for (bool r : c.risposte) qortest::Rispondi(r);
    Script<TEditorMainForm>([&](TEditorMainForm& f) {
      f.Editor.Lines.Add("testo");
      if (c.comeModello)
        f.FileSaveModelItem->Click();
      else
        f.FileSaveItem->Click();
      f.Editor.Modified = false;
      f.FileExitItem->Click();
    });
    ModiEditor modi;
    modi.NuovoDocumento = true;
    modi.ModificaModello = c.nuovoModello;
    // Pointer arithmetic skips the first two characters, so "b.mla" gives "mla". Case names
    // therefore need exactly one letter before the dot. For "c.rtf" the model extension passed is
    // "rtf", and still no question is expected.
    modi.EstensioneModelli = c.nome + 2;
    ApriEditorDocumento(modi);
    bool chiesto = false;
    // Looks for the model confirmation among all the recorded questions, so a different message
    // does not count as having asked.
    for (const auto& d : qortest::Domande()) chiesto = chiesto || d.find("Confermi scrittura Modello") != std::string::npos;
    EXPECT_EQ(chiesto, c.chiesto);
    EXPECT_EQ(FileExists(p), c.scritto);
  }
}

// Tries the three buttons of the save question: No closes the window, Annulla keeps it open, and
// Si writes the file and closes. An unnamed text is asked about without a file name.
TEST_F(EditorTest, SaveQuestionOnClosingAndCancelKeepsTheWindow) {
  struct Caso {
    std::string file;
    int bottone;  // 1 Si, 2 No, 4 Annulla
    std::string domanda;
    bool chiusa;
  } casi[] = {
      {"", 2, "Salvare le modifiche", true},
      {dati + "lettera.rtf", 4, "Salvare le modifiche di " + dati + "lettera.rtf?", false},
      {dati + "lettera.rtf", 1, "Salvare le modifiche di " + dati + "lettera.rtf?", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.domanda);
    ModalDriver::Reset();
    bool chiusa = true;
    std::vector<std::string> domande;
    qortest::RispondiBottone(c.bottone);
    Script<TEditorMainForm>([&](TEditorMainForm& f) {
      // With a full path set, answering Si saves straight to that path, and no save dialog is
      // scripted here.
      f.SetFileName(c.file.empty() ? "SenzaNome" : c.file);
      f.Editor.Lines.Add("nuovo testo");
      f.FileExitItem->Click();
      // ModalResult still at mrNone means the exit was refused and the window stays open.
      chiusa = f.ModalResult != mrNone;
      domande = qortest::Domande();
      f.Editor.Modified = false;
      // After Annulla the window is still open, so the script ends the modal call itself; without
      // this ApriEditorDocumento would have no reason to return. Modified is cleared first so that
      // no second question comes up.
      f.ModalResult = mrCancel;
    });
    ModiEditor modi;
    modi.NuovoDocumento = true;
    modi.DocumentoLibero = true;
    ApriEditorDocumento(modi);
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_NE(domande[0].find(c.domanda), std::string::npos) << domande[0];
    EXPECT_EQ(chiusa, c.chiusa);
    if (c.bottone == 1) EXPECT_TRUE(FileExists(c.file));
  }
}

TEST_F(EditorTest, StatusBarFindAndRuler) {
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.Editor.Text = "prima riga\r\nseconda riga";
    // The first line has 10 characters and its line break 2, so the second line starts at offset
    // 12. Offset 15 is its fourth character, and the status bar counts lines and columns from 1.
    f.Editor.SelStart = 12 + 3;
    f.UpdateStatus();
    EXPECT_EQ(f.StatusBar.Panels[0].Text, "Line:   2  Col:   4");
    EXPECT_EQ(f.StatusBar.Panels[1].Text, "Modificato");
    f.Editor.Modified = false;
    f.UpdateStatus();
    EXPECT_EQ(f.StatusBar.Panels[1].Text, "");

    // Queued inside the running script, just before the click that opens this second window.
    Script<TFormLeggiStr>([](TFormLeggiStr& d) {
      d.LabeledEdit1.Text = "xyz";
      d.BitBtn1.Click();
    });
    f.EditFindItem->Click();
    ASSERT_FALSE(qortest::Domande().empty());
    EXPECT_NE(qortest::Domande().back().find("Text \"xyz\" not found."), std::string::npos);
    // Find: from the selection; a failed search says so.
    f.Editor.SelStart = 0;
    f.Editor.SelLength = 0;
    f.FindTextValue = "riga";
    f.EditFindNextItem->Click();
    // The first "riga" is at offset 6. The next search goes on from the match just selected and
    // finds the one in the second line, at 12 + 8 = 20.
    EXPECT_EQ(f.Editor.SelStart, 6);
    f.EditFindNextItem->Click();
    EXPECT_EQ(f.Editor.SelStart, 20);
    f.FindTextValue = "assente";
    f.Editor.SelStart = 0;
    f.Editor.SelLength = 0;
    f.EditFindNextItem->Click();
    EXPECT_EQ(f.Editor.SelStart, 0);

    // Ruler: points shown at 4/3 pixels; a marker let go sets the indent, never below 0.
    f.Ruler.Width = 600;
    TParaAttributes p;
    p.FirstIndent = 30;
    p.LeftIndent = 15;
    p.RightIndent = 12;
    f.Editor.SetParagraph(p);
    // The scale starts 6 pixels in from each edge. The first indent of 30 points is 40 pixels, so
    // the marker is at 46. The left indent counts from the first one: 30 + 15 = 45 points, or 60
    // pixels. The right marker is measured from the other edge: 12 points are 16 pixels, giving
    // 578.
    EXPECT_EQ(f.MarkerX(0), 6 + 40);
    EXPECT_EQ(f.MarkerX(1), 6 + 60);
    EXPECT_EQ(f.MarkerX(2), 600 - 6 - 16);
    f.DragMarker(0, 2);
    EXPECT_EQ(f.GuideX, 2);
    // Pixel 2 lies before the start of the scale at 6, so the indent is held at 0. Letting go also
    // hides the guide, for which -1 is the value.
    f.DropMarker(0, 2);
    EXPECT_EQ(f.GuideX, -1);
    EXPECT_EQ(f.Editor.Paragraph().FirstIndent, 0);
    // 20 pixels past the margin times 3/4 gives 15 points.
    f.DropMarker(0, 6 + 20);
    EXPECT_EQ(f.Editor.Paragraph().FirstIndent, 15);
    f.DropMarker(1, 0);  // the left edge stays at the margin
    // The sum is checked, not LeftIndent alone: with a first indent of 15, reaching the margin
    // takes a left indent of -15, so a negative value is legitimate here.
    EXPECT_EQ(f.Editor.Paragraph().FirstIndent + f.Editor.Paragraph().LeftIndent, 0);
    // Beyond the ruler's right end, so the right indent is held at 0; the next drop, 40 pixels
    // inside the edge, gives 30 points.
    f.DropMarker(2, 700);
    EXPECT_EQ(f.Editor.Paragraph().RightIndent, 0);
    f.DropMarker(2, 600 - 6 - 40);
    EXPECT_EQ(f.Editor.Paragraph().RightIndent, 30);
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.DocumentoLibero = true;
  ApriEditorDocumento(modi);
}

// The counter moves only when both conditions hold: the letter is printed and its model contains
// the 402 key. The cases leave out one condition at a time.
TEST_F(EditorTest, ProgressiveAdvancesOnlyWhenALetterWithItsKeyIsPrinted) {
  struct Caso {
    const char* riga;
    bool stampa;
    int atteso;
  } casi[] = {
      {"n. {{402*Numero_Progressivo}}", true, 8},
      {"n. {{402*Numero_Progressivo}}", false, 7},
      {"senza progressivo {{201*Ragione_Sociale}}", true, 7},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riga);
    const std::string m = Modello("p.mlc", Testo({c.riga}));
    // Set again for each case, because the first one moves it on to 8.
    DatiUnione.Progressivo = 7;
    // The print dialog is scripted just for the cases that print.
    if (c.stampa) ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
    Script<TEditorMainForm>([&](TEditorMainForm& f) {
      if (c.stampa) f.FilePrintItem->Click();
      f.Editor.Modified = false;
      f.FileExitItem->Click();
    });
    ModiEditor modi;
    modi.File = m;
    EXPECT_TRUE(ApriEditorDocumento(modi));
    EXPECT_EQ(DatiUnione.Progressivo, c.atteso);
  }
  // Two of the three cases print. The job carries the merged letter's name, not that of the model
  // "p.mlc".
  ASSERT_EQ(PrintJobs().size(), 2u);
  EXPECT_EQ(PrintJobs()[0].Title, "SenzaNome");
}

TEST_F(EditorTest, FailedWriteNamesTheFileAndKeepsTheTextModified) {
  // The folder "manca" is not created, so the write has to fail.
  const std::string p = dati + "manca/lettera.rtf";
  Scegli("TSaveDialog", p);
  bool modificato = false;
  std::string stato;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.Editor.Lines.Add("da non perdere");
    f.FileSaveItem->Click();
    // Read before the script clears the flag: a failed save must leave the text marked as
    // modified, so that closing would still ask about it.
    modificato = f.Editor.Modified;
    stato = f.StatusBar.Panels[1].Text;
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  ApriEditorDocumento(modi);
  EXPECT_TRUE(modificato);
  EXPECT_EQ(stato, "Modificato");
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find(p), std::string::npos);
  EXPECT_FALSE(FileExists(p));
}

TEST_F(EditorTest, ModelWithKeysBoldCentredIndentAndPictureRoundTrips) {
  TFont normale, grassetto;
  grassetto.Style = fsBold;
  TRichDocument d;
  // A picture is a run whose text is the single character kRichPicture, with the image bytes and
  // the size held beside it.
  TRichRun foto{std::string(1, kRichPicture), normale};
  TBitmap b(6, 5);
  b.SetPixel(1, 1, 0x00FF0000);
  foto.Picture = b.PngBytes();
  foto.PictureWidth = 6;
  foto.PictureHeight = 5;
  // Keys are plain text in a run, and the bold one sits between two normal runs to check that run
  // limits and fonts survive.
  d.Paragraphs = {{{"Spett. ", normale}, {"{{201*Ragione_Sociale}}", grassetto}, {" saluti", normale}},
                  {{"Oggetto centrato", normale}},
                  {foto}};
  TParaAttributes centrato;
  centrato.Alignment = raCenter;
  centrato.FirstIndent = 12;
  centrato.LeftIndent = 24;
  d.Formats = {TParaAttributes(), centrato, TParaAttributes()};
  const std::string m = Modello("Giro.mlc", d);
  qortest::Rispondi(true);  // "Confermi scrittura Modello"
  TRichDocument letto;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    // Taken before saving, so this copy checks the loading alone; the file read again at the end
    // checks the writing.
    letto = f.Editor.Document();
    f.Editor.Modified = true;
    f.FileSaveItem->Click();
    // Modified is not cleared by hand here: the successful save is relied on to have done it, or
    // the exit would ask.
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.File = m;
  // Opened for editing as a model, so the keys stay as keys and are not replaced with data.
  modi.ModificaModello = true;
  ApriEditorDocumento(modi);
  EXPECT_EQ(letto, d);
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.LoadFromFile(m);
  EXPECT_EQ(r.Document(), d);
}

TEST_F(EditorTest, KeyMenuShowsTheFieldsAndInsertsKeysOrData) {
  std::vector<std::string> inseriti;
  // Starts as true, the opposite of what is expected, so the check fails if the script does not
  // run.
  bool campo3 = true;
  std::string campo1;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    campo1 = f.KeyItems[201]->Caption;
    campo3 = f.KeyItems[203]->Visible;  // past the last named field
    f.KeyItems[402]->Click();
    inseriti.push_back(f.Editor.Lines[0]);
    f.Editor.Text = "";
    // This item is a switch: the menu caption shows the current mode, while the item's own caption
    // offers the other one. The second click below goes back to keys.
    f.UtilInsertDataItem->Click();  // now data
    EXPECT_EQ(f.KeysMenu->Caption, "&Dati");
    EXPECT_EQ(f.UtilInsertDataItem->Caption, "I&nserisci Chiavi");
    f.KeyItems[201]->Click();
    inseriti.push_back(f.Editor.Lines[0]);
    f.UtilInsertDataItem->Click();
    f.Editor.Text = "";
    Script<TFormLeggiStr>([](TFormLeggiStr& d) {
      d.LabeledEdit1.Text = "Colore preferito";
      d.BitBtn1.Click();
    });
    // Key 301 asks for a name first. Its spaces become underscores, both in the inserted key and
    // in the menu caption.
    f.KeyItems[301]->Click();
    inseriti.push_back(f.Editor.Lines[0]);
    EXPECT_EQ(f.KeyItems[301]->Caption, "Colore_preferito");
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.ModificaModello = true;
  ApriEditorDocumento(modi);
  EXPECT_EQ(campo1, "Ragione Sociale");
  EXPECT_FALSE(campo3);
  EXPECT_EQ(inseriti, (std::vector<std::string>{"{{402*Numero_Progressivo}}", "Rossi Srl", "{{301*Colore_preferito}}"}));
}

TEST_F(EditorTest, UndoRedoCarryTheActionsName) {
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.Editor.Text = "abc";
    f.Editor.SelStart = 0;
    f.Editor.SelLength = 1;
    f.EditMenu->Click();  // the menu opened: its items brought up to date
    // Cuts the selected "a" and leaves "bc"; the paste puts it back, and undoing the paste gives
    // "bc" again. Undo and redo both name the action concerned, here "incolla".
    f.EditCutItem->Click();
    EXPECT_EQ(f.EditUndoItem->Caption, "&Annulla taglia");
    f.EditMenu->Click();
    f.EditPasteItem->Click();
    EXPECT_EQ(f.EditUndoItem->Caption, "&Annulla incolla");
    f.EditMenu->Click();
    f.EditUndoItem->Click();
    EXPECT_EQ(f.Editor.Lines[0], "bc");
    EXPECT_EQ(f.EditRedoItem->Caption, "&Ripristina incolla");
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.DocumentoLibero = true;
  ApriEditorDocumento(modi);
  // The clipboard outlives the window, so the cut text is removed before other tests run.
  Clipboard().Clear();
}

// Bad input as a new user gives it: a damaged RTF and a false picture are named in an Italian
// message, and the open text stays as it was.
TEST_F(EditorTest, DamagedRtfAndFalsePictureKeepTheOpenText) {
  const std::string rotto = dati + "rotto.rtf", foto = dati + "foto.jpg";
  // The outer RTF group is never closed. The stream is a temporary, so the file is flushed and
  // closed at the end of this statement, before the editor opens it.
  std::ofstream(rotto, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard testo tron";
  std::ofstream(foto, std::ios::binary) << "non sono una foto";
  // Two answers are queued for the same dialog class and used in order: this one by the open
  // command, the next by the picture command.
  ModalDriver::ScriptDialog("TOpenDialog", [rotto](TCommonDialog& cd) {
    static_cast<TOpenDialog&>(cd).FileName = rotto;
    return true;
  });
  ModalDriver::ScriptDialog("TOpenDialog", [foto](TCommonDialog& cd) {
    static_cast<TOpenDialog&>(cd).FileName = foto;
    return true;
  });
  std::vector<std::string> testi;
  std::string nome;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.Editor.Text = "il mio testo";
    f.Editor.Modified = false;
    f.FileOpenItem->Click();
    testi.push_back(f.Editor.Lines.Text());
    nome = f.FileName;
    f.InsertPictureItem->Click();
    testi.push_back(f.Editor.Lines.Text());
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.DocumentoLibero = true;
  ApriEditorDocumento(modi);
  // The text read back ends with a line break even though it was set without one.
  EXPECT_EQ(testi, (std::vector<std::string>{"il mio testo\r\n", "il mio testo\r\n"}));
  EXPECT_EQ(nome, "SenzaNome");
  const auto d = qortest::Domande();
  // Exactly one message for each failure, in the order of the clicks.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find(rotto), std::string::npos) << d[0];
  EXPECT_NE(d[1].find(foto), std::string::npos) << d[1];
}

// A model being written is never left half-written: a save killed at each of its writes, or cut
// short by a full disk, leaves the old model whole, and the failed save tells which file.
TEST_F(EditorTest, ModelSaveKilledOrOnAFullDiskLeavesTheOldModelWhole) {
  const std::string m = Modello("Contratto.mlc", Testo({"vecchio {{201*Ragione_Sociale}}"}));
  TForm f("TFormProva");
  TRichEdit vecchio{&f};
  vecchio.LoadFromFile(m);
  // The reference is read back from the file instead of built in memory, so later comparisons are
  // between documents that went through the same loading.
  const TRichDocument atteso = vecchio.Document();
  std::vector<std::string> lungo;
  // At least 33 characters a line makes over 66,000 in all, so the save is long enough to run into
  // the size limit set further down.
  for (int i = 0; i < 2000; ++i) lungo.push_back("nuovo testo del contratto, riga " + std::to_string(i));
  const TRichDocument nuovo = Testo(lungo);
  auto salva = [&] {
    TForm g("TFormProva");
    TRichEdit r{&g};
    r.SetDocument(nuovo);
    r.SaveToFile(m);
    return 0;
  };
  int uccisi = 0;
  for (int n = 1; n < 40; ++n) {
    // A false result means the save ended before reaching its n-th write, so every write has been
    // tried and the loop can stop.
    if (!qortest::UccidiAllaChiamata(salva, n)) break;
    ++uccisi;
    // Old or new, always whole.
    TRichEdit letto{&f};
    ASSERT_NO_THROW(letto.LoadFromFile(m)) << "ucciso alla scrittura " << n;
    // The new text is accepted as well, since the kill may come after the new file has taken the
    // old one's place.
    EXPECT_TRUE(letto.Document() == atteso || letto.Document() == nuovo) << "ucciso alla scrittura " << n;
  }
  // Without at least one kill the loop would have proved nothing.
  EXPECT_GT(uccisi, 0);
  // A full disk: the save fails, says so, and the old model stays.
  vecchio.SetDocument(atteso);
  vecchio.SaveToFile(m);
  // Run in a child process, so that the file size limit does not reach the rest of the tests. Its
  // result tells the outcomes apart: 7 is an error naming the file, 8 an error without the name, 0
  // a save that did not fail.
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(1000);
    try {
      salva();
    } catch (const std::runtime_error& e) {
      return std::string(e.what()).find(m) != std::string::npos ? 7 : 8;
    }
    return 0;
  });
  EXPECT_EQ(esito, 7);
  TRichEdit letto{&f};
  letto.LoadFromFile(m);
  EXPECT_EQ(letto.Document(), atteso);
}

// The ruler's markers follow the mouse: pressed on a marker, moved (the dotted guide follows) and
// let go, the indent is where it was let go; a press beside every marker moves nothing.
TEST_F(EditorTest, RulerMarkersDragWithTheMouse) {
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.Editor.Text = "riga";
    f.Ruler.Width = 600;
    TParaAttributes p;
    p.FirstIndent = 30;
    p.RightIndent = 12;
    f.Editor.SetParagraph(p);
    // The first indent's marker is grabbed near the top of the ruler, the right one near the
    // bottom, so the height of the press matters as well as its x.
    const int basso = f.Ruler.Height - 4, alto = 3;
    // The first indent from 46 to 86 pixels: 30 points more.
    f.Ruler.MouseDown(mbLeft, {}, 47, alto);
    f.Ruler.OnMouseMove(&f.Ruler, {}, 70, alto);
    EXPECT_EQ(f.GuideX, 70);
    f.Ruler.MouseUp(mbLeft, {}, 86, alto);
    EXPECT_EQ(f.GuideX, -1);
    EXPECT_EQ(f.Editor.Paragraph().FirstIndent, 60);
    // The right indent, grabbed on the bottom edge.
    f.Ruler.MouseDown(mbLeft, {}, 600 - 6 - 16, basso);
    f.Ruler.MouseUp(mbLeft, {}, 600 - 6 - 40, basso);
    EXPECT_EQ(f.Editor.Paragraph().RightIndent, 30);
    // Nothing under the mouse: nothing moves.
    const TParaAttributes prima = f.Editor.Paragraph();
    // By now the markers are at 86 and 554, so 300 is far from them. The press grabs nothing, and
    // the move that follows must not show the guide either.
    f.Ruler.MouseDown(mbLeft, {}, 300, basso);
    f.Ruler.OnMouseMove(&f.Ruler, {}, 320, basso);
    f.Ruler.MouseUp(mbLeft, {}, 320, basso);
    EXPECT_EQ(f.Editor.Paragraph(), prima);
    EXPECT_EQ(f.GuideX, -1);
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.DocumentoLibero = true;
  ApriEditorDocumento(modi);
}

// A file dropped on the window is opened after the save question; "Annulla" keeps the text.
TEST_F(EditorTest, ADroppedFileOpensAfterTheSaveQuestion) {
  const std::string lettera = Modello("lettera.rtf", Testo({"Gentile cliente"}));
  std::vector<std::string> testi;
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    f.Editor.Text = "bozza";
    f.Editor.Modified = true;
    qortest::RispondiBottone(4);  // "Annulla" to the save question
    // Annulla is answered, so the drop is given up and the draft stays.
    f.DropFiles({lettera});
    testi.push_back(f.Editor.Lines.Text());
    f.Editor.Modified = false;
    // With Modified cleared there is no question. Of several dropped files the first is opened;
    // "altro.rtf" does not even exist.
    f.DropFiles({lettera, dati + "altro.rtf"});
    testi.push_back(f.Editor.Lines.Text());
    testi.push_back(f.FileName);
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.DocumentoLibero = true;
  ApriEditorDocumento(modi);
  EXPECT_EQ(testi, (std::vector<std::string>{"bozza\r\n", "Gentile cliente\r\n", lettera}));
}

// "Immagine..." takes a GIF as it takes the other pictures the dialog offers.
TEST_F(EditorTest, PictureDialogTakesAGif) {
  // A 2 x 1 GIF: a red and a blue pixel.
  const std::string gif = std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13) +
                          std::string("\xFF\x00\x00\x00\x00\xFF", 6) +
                          std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10) +
                          std::string("\x02\x02\x44\x0A\x00\x3B", 6);
  const std::string foto = dati + "foto.gif";
  std::ofstream(foto, std::ios::binary) << gif;
  Scegli("TOpenDialog", foto);
  Script<TEditorMainForm>([&](TEditorMainForm& f) {
    EXPECT_NE(f.PictureDialog.Filter.find("*.gif"), std::string::npos);
    f.InsertPictureItem->Click();
    const auto ps = f.Editor.Paragraphs();
    // Stops here if nothing was inserted, since the checks below index the first run.
    ASSERT_FALSE(ps.empty() || ps[0].empty());
    EXPECT_EQ(ps[0][0].PictureWidth, 2);
    EXPECT_EQ(ps[0][0].PictureHeight, 1);
    EXPECT_EQ(DetectGraphicKind(ps[0][0].Picture), TGraphicKind::Png);  // kept as PNG in the letter
    f.Editor.Modified = false;
    f.FileExitItem->Click();
  });
  ModiEditor modi;
  modi.NuovoDocumento = true;
  modi.DocumentoLibero = true;
  ApriEditorDocumento(modi);
  // No message at all: neither a complaint about the picture nor a save question.
  EXPECT_TRUE(qortest::Domande().empty());
}

}  // namespace
