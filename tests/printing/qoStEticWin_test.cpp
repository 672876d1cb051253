/*
 * Drives the label window as a user would, setting controls and clicking buttons, with a headless
 * printer and scripted answers for the dialogs. The layout being edited lives in the global
 * ParametriEtichette: a test typically resets it, saves it as an .etc file, lets Prepara bring it
 * into the window, works the controls, then inspects the global, the grids or the saved lines.
 * PrendiParametriEtichette carries the controls back into that global. A dialog's script must be
 * registered before the click that opens it. Saved lines are checked by zero-based index, so index
 * 5 is the sixth line.
 */
#include "printing/qoStEticWin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "documents/qoSysFatStampa.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "printing/qoStEtic.h"
#include "printing/qoStEticForm.h"
#include "printing/qoStEticStampa.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qoScAllineam.h"
#include "printing/qoScAllineamForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoStEticWin_test {

using qortest::ReadFileBytes;
using qortest::SplitLines;

class FinestraEtichetteTest : public qortest::ArchiviDistribuitiTest {
 protected:
  // The base fixture goes first, and the printer is reset before the headless flag, folder and
  // printer list are set, so the reset cannot undo them. Keep that order when adding settings.
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Screen->Width = 1024;
    Screen->Height = 768;
    stampe = qortest::NewTempDir("etichette");
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(stampe);
    SetPrintersForTest({"Ufficio"}, 0);
    RegistraCodiciBarre();
    RegistraServiziEtichette();
  }
  void TearDown() override {
    // Printer settings are global state, so they are reset here lest the next test inherit this
    // one's folder and printer list.
    ResetPrinter();
    ArchiviDistribuitiTest::TearDown();
  }
  // An archive of 150 text fields with three elements.
  RecArchivio* Archivio150() {
    // Fields run from Campo1 to Campo150, and the first alone gets 1 as its last value. A count
    // this high lets a test choose a field number such as 150.
    std::vector<qortest::CampoProva> campi;
    for (int i = 1; i <= 150; ++i) campi.push_back({"Campo" + std::to_string(i), 4, i == 1 ? 1 : 0});
    qortest::ArchivioProva a("Magazzino", AClienti7, campi);
    a.CodiceRecordMinimo();
    for (int i = 1; i <= 3; ++i) a.Elemento({"E" + std::to_string(i)});
    EXPECT_TRUE(a.Scrivi());
    prova.reset(a.Carica());
    ImpostaValidoSel(prova->PE, true);
    // The caller borrows this pointer: prova keeps ownership, and a second call in the same test
    // destroys the earlier archive.
    return prova.get();
  }
  std::string Layout(const std::string& nome) { return dati + nome + ".etc"; }
  std::string stampe;
  struct Libera {
    void operator()(RecArchivio* a) const { delete a; }
  };
  // Released when the fixture object is destroyed, which googletest does after TearDown has run.
  std::unique_ptr<RecArchivio, Libera> prova;
};

// The archive starts with no layout name, so the window has to come up with "Clienti" by itself,
// and saving must store that name in the archive too.
TEST_F(FinestraEtichetteTest, FromTheArchiveParametersOnlyTheLayoutIsEditedAndSaved) {
  ASSERT_TRUE(CaricaArchiviTipo(AClienti7));
  ArchClienti->DAT.NomeFEtichette = "";
  // Set inside the script, this flag proves the window really opened; without it the expectations
  // in the script could be skipped unnoticed.
  bool visto = false;
  qortest::Script<TFormStEtic>([&](TFormStEtic& f) {
    visto = true;
    EXPECT_FALSE(f.Button_Stampa.Visible);
    EXPECT_EQ(f.NomeLayout, "Clienti");
    EXPECT_FALSE(f.TabSheet_Testata.TabVisible);
    f.Edit_Colonne.Text = "2";
    f.Button_Salva.Click();
  });
  ServiziStampaDoc.ApriStampaEtichette(ArchClienti, 0, 0, 0, 0);
  EXPECT_TRUE(visto);
  EXPECT_EQ(ArchClienti->DAT.NomeFEtichette, "Clienti");
  ASSERT_TRUE(FileExists(Layout("Clienti")));
  // Index 5 holds the number of columns, so the "2" typed in the window has reached the file.
  EXPECT_EQ(SplitLines(ReadFileBytes(Layout("Clienti")))[5], "2");
  EXPECT_EQ(ModalDriver::ShownOf("TFormStEtic").back().Result, mrOk);
}

TEST_F(FinestraEtichetteTest, PrintingSavesTheLayoutOnlyAfterTheGridsOrAnyChangeWereShown) {
  RecArchivio* a = Archivio150();
  a->DAT.NomeFEtichette = "Scaffale";
  AzzeraParametriEtichette();
  ParametriEtichette.CampiArchivioEtic[0] = RecParEtc2{"Arial", 30, 0, 10, 0, 2, 10, 0};
  ASSERT_TRUE(SalvaParametriEtichette("Scaffale"));
  // The bytes as they stand before any window opens; later comparisons with them show whether a
  // print rewrote the file.
  const std::string prima = ReadFileBytes(Layout("Scaffale"));
  ModalDriver::ScriptDialog("TPrintDialog", [this](TCommonDialog&) {
    Printer().OutputFile = stampe + "a.pdf";
    return true;
  }, -1);

  TFormStEtic f;
  // The second argument selects print mode, which is why the print button is visible here; with
  // false the window edits the layout only.
  f.Prepara(a, true, false, false);
  EXPECT_TRUE(f.Button_Stampa.Visible);
  f.CheckBox_Chiudi.Checked = false;
  f.Button_Stampa.Click();
  EXPECT_EQ(ReadFileBytes(Layout("Scaffale")), prima);
  // One label for each of the archive's three elements, all of which Archivio150 marked as
  // selected.
  EXPECT_EQ(StatoEtichette.Etichette, 3);

  // "Dimensioni" is not tracked: the next print uses the width but does not write it...
  f.Edit_Larghezza.Text = "150";
  f.Button_Stampa.Click();
  EXPECT_EQ(ReadFileBytes(Layout("Scaffale")), prima);
  // The print did take the new width into the global parameters, although the file still holds the
  // old one.
  EXPECT_DOUBLE_EQ(ParametriEtichette.LarghezzaUtile, 150);
  // ...while "Salva" always writes.
  f.Button_Salva.Click();
  EXPECT_EQ(SplitLines(ReadFileBytes(Layout("Scaffale")))[2], "150");
  // In layout-only mode the same button closes the window with mrOk, as the first test shows; here
  // it must leave the result unset.
  EXPECT_EQ(f.ModalResult, mrNone);  // print mode stays open

  // A fresh window is needed so that nothing done in the first one counts as a change or as a grid
  // already shown.
  TFormStEtic g;
  g.Prepara(a, true, false, false);
  g.CheckBox_Chiudi.Checked = false;
  g.PageControl1.ActivePage = &g.TabSheet_Campi;
  g.StringGrid_Campi.Cells(2, 1) = "44";
  g.Button_Stampa.Click();
  // Column 2 of grid row 1 is Lung1 of archive item 1, stored at index 25. No explicit save was
  // clicked, so the print itself wrote it.
  EXPECT_EQ(SplitLines(ReadFileBytes(Layout("Scaffale")))[25], "44");
}

TEST_F(FinestraEtichetteTest, ControlsGoBackIntoTheLayout) {
  RecArchivio* a = Archivio150();
  AzzeraParametriEtichette();
  ASSERT_TRUE(SalvaParametriEtichette("Clienti"));
  TFormStEtic f;
  f.Prepara(a, true, false, false);
  ASSERT_EQ(f.ComboBox_Campo.Items.Count(), 150);
  f.RadioButton_Campo.Checked = true;
  // The list counts from 0 and CampoCopie from 1, so index 149 must come back as field 150.
  f.ComboBox_Campo.ItemIndex = 149;
  EXPECT_TRUE(f.Cambiato);
  f.PrendiParametriEtichette();
  EXPECT_EQ(ParametriEtichette.CampoCopie, 150);
  EXPECT_EQ(ParametriEtichette.ModoCopie, 1);

  struct Caso {
    const char *larghezza, *spazio, *colonne, *atteso;
  };
  // With width 200, left space 4 and 4 columns the step is 48, which matches (200 - 2 * 4) / 4.
  // Zero columns must give an empty box instead of a division by zero, and because the window is
  // reused this also shows that the earlier 48 is cleared.
  for (const Caso& c : {Caso{"200", "4", "4", "48"}, Caso{"200", "0", "0", ""}}) {
    f.Edit_Larghezza.Text = c.larghezza;
    f.Edit_SpazioSx.Text = c.spazio;
    f.Edit_Colonne.Text = c.colonne;
    f.Button_CalcolaX.Click();
    EXPECT_EQ(std::string(f.Edit_PassoX.Text), c.atteso) << c.colonne;
  }
  // Text that is not a number must be reported with the offending text quoted, not taken as zero.
  f.Edit_Altezza.Text = "x";
  f.Button_CalcolaY.Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Valore numerico errato (x)");
}

TEST_F(FinestraEtichetteTest, GridRowsCopyPasteAndRepeatTheCellAbove) {
  RecArchivio* a = Archivio150();
  AzzeraParametriEtichette();
  ASSERT_TRUE(SalvaParametriEtichette("Clienti"));
  TFormStEtic f;
  f.Prepara(a, true, true, true);
  f.PageControl1.ActivePage = &f.TabSheet_Campi;
  TStringGrid& g = f.StringGrid_Campi;
  // Cells takes the column first and then the row, so this is column 3 of row 4.
  g.Cells(3, 4) = "12,50";
  g.SelectCell(3, 5);
  // A lone "+" followed by Enter stands for the cell above: row 5 takes "12,50" from row 4. The
  // handler is called directly, after SelectCell has made row 5 current.
  g.Cells(3, 5) = "+";
  uint16_t invio = VK_RETURN;
  g.OnKeyDown(&g, invio, 0);
  EXPECT_EQ(g.Cells(3, 5), "12,50");
  g.Cells(2, 5) = "30";
  // The bar is put in on purpose: after the copy and paste it must arrive as a blank, giving "Cod.
  // x".
  g.Cells(16, 5) = "Cod.|x";
  f.Button_Copia.Click();
  EXPECT_TRUE(f.Button_Incolla.Enabled);

  // The copied row goes from the fields grid to the header grid, so the copy must outlive the
  // change of page.
  f.PageControl1.ActivePage = &f.TabSheet_Testata;
  TStringGrid& t = f.StringGrid_Testata;
  t.SelectCell(2, 4);
  f.Button_Incolla.Click();
  // Column 1 names the target row's own item, so neither pasting nor clearing may touch it; both
  // work from column 2 onwards.
  EXPECT_EQ(t.Cells(1, 4), "Nome destinatario");
  EXPECT_EQ(t.Cells(2, 4), "30");
  EXPECT_EQ(t.Cells(3, 4), "12,50");
  EXPECT_EQ(t.Cells(16, 4), "Cod. x");
  f.Button_Cancella.Click();
  EXPECT_EQ(t.Cells(1, 4), "Nome destinatario");
  EXPECT_EQ(t.Cells(2, 4), "");
}

TEST_F(FinestraEtichetteTest, AConfigurationKeepsItsSeventeenValues) {
  RecArchivio* a = Archivio150();
  AzzeraParametriEtichette();
  ASSERT_TRUE(SalvaParametriEtichette("Scaffale"));
  TFormStEtic f;
  f.Prepara(a, true, false, false);
  // The archive names no layout, so Prepara has chosen "Clienti"; a different name is set by hand
  // to make the reload below meaningful.
  f.NomeLayout = "Scaffale";
  f.CheckBox_Tronca.Checked = true;
  f.CheckBox_Taglio.Checked = true;
  f.Edit_Fogli.Text = "10";
  const std::string conf = dir + "Prova.~18";
  f.SalvaConfigurazioneEtichette(conf);
  const std::vector<std::string> r = SplitLines(ReadFileBytes(conf));
  // The 28 lines are 17 values at 0 to 16, ten blank lines at 17 to 26 and a closing mark at 27.
  // The size is asserted first because the indexes below rely on it.
  ASSERT_EQ(r.size(), 28u);
  EXPECT_EQ(r[0], "Scaffale");
  EXPECT_EQ(r[3], "1");  // "Il taglio delle etichette"
  EXPECT_EQ(r[15], "10");
  EXPECT_EQ(r[16], "1");  // "Tronca dati"
  for (int i = 17; i < 27; ++i) EXPECT_EQ(r[static_cast<size_t>(i)], "");
  EXPECT_EQ(r[27], "ScNfilVx9Ukj");

  TFormStEtic g;
  g.Prepara(a, true, false, false);
  // The second window starts from "Clienti", so "Scaffale" can only have come from the
  // configuration file.
  EXPECT_EQ(g.NomeLayout, "Clienti");
  g.CaricaConfigurazioneEtichette(conf);
  EXPECT_EQ(g.NomeLayout, "Scaffale");
  EXPECT_TRUE(g.CheckBox_Tronca.Checked);
  EXPECT_TRUE(g.CheckBox_Taglio.Checked);
  EXPECT_EQ(std::string(g.Edit_Fogli.Text), "10");
}

// The pictures' groups: a layout shown and taken back writes the same file; each group shows its
// name, coordinates and button only while "Inserire" is ticked (the photo has no name); "Sfoglia..."
// fills the name of its own picture, with or without the folder.
TEST_F(FinestraEtichetteTest, PicturesTabGroupsKeepTheLayoutAndBrowseForTheirOwnFile) {
  RecArchivio* a = Archivio150();
  AzzeraParametriEtichette();
  RecParametriEtichette& p = ParametriEtichette;
  // Each picture gets coordinates of its own, derived from k. Picture 2 has k = 1, hence x2 = 21
  // and y2 = 31, and an odd k leaves it not inserted.
  for (int k = 0; k < NUM_IMMAGINI_ETIC; ++k)
    p.ImmaginiEtic[static_cast<size_t>(k)] = {k % 2 == 0, "Logo" + std::to_string(k + 1) + ".bmp", k + 1, k + 20,
                                              k + 2, k + 30};
  p.FotoEtic = {true, 3, 40, 5, 0};
  p.StiraImmaginiOk = true;
  ASSERT_TRUE(SalvaParametriEtichette("Clienti"));
  const std::string prima = ReadFileBytes(Layout("Clienti"));

  TFormStEtic f;
  f.Prepara(a, false, false, false);  // layout only: every save writes
  struct Caso {
    int k;
    bool inserire, nome;
    const char *x2, *y2;
  };
  // Groups are numbered from 1 and the photo answers to 5. Unticked groups still hold their
  // coordinates while hidden, and the photo's y2 of 0 is shown as an empty box.
  for (const Caso& c : {Caso{1, true, true, "20", "30"}, Caso{2, false, false, "21", "31"},
                        Caso{4, false, false, "23", "33"}, Caso{5, true, false, "40", ""}}) {
    SCOPED_TRACE(c.k);
    TGruppoImmagineEtic& g = f.Immagine(c.k);
    EXPECT_EQ(g.Inserire.Checked, c.inserire);
    EXPECT_EQ(g.X1.Visible, c.inserire);
    EXPECT_EQ(g.Y2.Visible, c.inserire);
    EXPECT_EQ(g.Nome.Visible, c.nome);
    EXPECT_EQ(g.Sfoglia.Visible, c.nome);
    EXPECT_EQ(std::string(g.X2.Text), c.x2);
    EXPECT_EQ(std::string(g.Y2.Text), c.y2);
  }
  EXPECT_EQ(std::string(f.Immagine1.Caption), " Immagine 1 ");
  EXPECT_EQ(std::string(f.GruppoFoto.Caption), " Foto ");
  EXPECT_TRUE(f.CheckBox_Stira.Checked);
  f.Immagine2.Inserire.Checked = true;
  EXPECT_TRUE(f.Immagine2.Nome.Visible);
  EXPECT_TRUE(f.Immagine2.X1.Visible);
  // Unticked again so that the save below starts from the original state; otherwise the byte
  // comparison would fail on picture 2.
  f.Immagine2.Inserire.Checked = false;

  f.Button_Salva.Click();
  // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of lines.
  EXPECT_TRUE(ReadFileBytes(Layout("Clienti")) == prima);

  struct Scelta {
    bool percorso;
    std::string atteso;
  };
  // The dialog answers with no extension, so ".bmp" has to be added by the window. Without the
  // path option only "Marchio.bmp" is kept.
  for (const Scelta& c : {Scelta{false, "Marchio.bmp"}, Scelta{true, dati + "loghi/Marchio.bmp"}}) {
    ModalDriver::ScriptDialog("TOpenDialog", [this](TCommonDialog& d) {
      EXPECT_EQ(d.Title, "File Immagine da inserire");
      static_cast<TOpenDialog&>(d).FileName = dati + "loghi/Marchio";
      return true;
    });
    f.CheckBox_Percorso.Checked = c.percorso;
    f.Immagine3.Sfoglia.Click();
    EXPECT_EQ(std::string(f.Immagine3.Nome.Text), c.atteso);
    EXPECT_EQ(std::string(f.Immagine1.Nome.Text), "Logo1.bmp");
  }
  ModalDriver::ScriptDialog("TOpenDialog", [](TCommonDialog&) { return false; });
  f.Immagine3.Sfoglia.Click();  // cancelled: the name stays
  EXPECT_EQ(std::string(f.Immagine3.Nome.Text), dati + "loghi/Marchio.bmp");
  f.Immagine3.X1.Text = "7";
  f.PrendiParametriEtichette();
  // Picture 3 sits at index 2 of the array.
  EXPECT_EQ(ParametriEtichette.ImmaginiEtic[2].Nome, dati + "loghi/Marchio.bmp");
  EXPECT_EQ(ParametriEtichette.ImmaginiEtic[2].x1, 7);
  EXPECT_EQ(ParametriEtichette.FotoEtic.x2, 40);
}

// "Carattere" and "Allinea" edit the current row of the grid through their dialogs; "Importa da"
// fills the window from another layout and keeps the name; "Cambia ..." moves to the other layout.
TEST_F(FinestraEtichetteTest, FontAlignmentImportAndChangeOfLayout) {
  RecArchivio* a = Archivio150();
  AzzeraParametriEtichette();
  ASSERT_TRUE(SalvaParametriEtichette("Clienti"));
  ParametriEtichette.LarghezzaUtile = 150;
  ASSERT_TRUE(SalvaParametriEtichette("Cantina"));
  // Clears the 150 still held in the global, so that width can later reach the window only from
  // the "Cantina" file.
  AzzeraParametriEtichette();
  TFormStEtic f;
  f.Prepara(a, true, false, false);
  ASSERT_EQ(f.NomeLayout, "Clienti");
  f.PageControl1.ActivePage = &f.TabSheet_Campi;
  TStringGrid& g = f.StringGrid_Campi;
  constexpr int cCar = 5, cStile = 6, cDim = 7, cColore = 8, cAllinea = 9;
  // The header cells confirm the fixed column numbers before they are used, so a moved column
  // stops the test here.
  ASSERT_EQ(g.Cells(cCar, 0), "Carattere");
  ASSERT_EQ(g.Cells(cAllinea, 0), "Allinea");
  g.SelectCell(2, 4);
  g.Cells(cCar, 4) = "Arial";
  g.Cells(cStile, 4) = "1";
  g.Cells(cDim, 4) = "10";
  g.Cells(cColore, 4) = "255";
  struct Caso {
    const char* nome;
    bool conferma;
    TFontStyles stile;
    const char *carattere, *codiceStile, *dim, *colore;
  } casi[] = {
      {"bold italic", true, fsBold | fsItalic, "Courier New", "3", "12", "65280"},
      {"underlined", true, fsUnderline | fsBold, "Courier New", "4", "12", "65280"},
      {"cancelled", false, fsItalic, "Courier New", "4", "12", "65280"},
  };
  // The cases depend on their order, each starting from the row the previous one left. Bold with
  // italic gives code 3; underline with bold gives 4, the underline deciding.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::string visto;
    ModalDriver::ScriptDialog("TFontDialog", [&](TCommonDialog& d) {
      auto& fd = dynamic_cast<TFontDialog&>(d);
      visto = fd.Font.Name + "/" + std::to_string(fd.Font.Size);
      // The dialog's font is altered even when it is then cancelled, so the third case shows that
      // only a confirmed choice reaches the grid.
      fd.Font.Name = "Courier New";
      fd.Font.Style = c.stile;
      fd.Font.Size = 12;
      fd.Font.Color = static_cast<TColor>(65280);
      return c.conferma;
    });
    f.Button_Carattere.Click();
    EXPECT_EQ(visto, std::string(c.nome) == std::string("bold italic") ? "Arial/10" : "Courier New/12")
        << "the dialog opens on the row's font";
    EXPECT_EQ(g.Cells(cCar, 4), c.carattere);
    EXPECT_EQ(g.Cells(cStile, 4), c.codiceStile);
    EXPECT_EQ(g.Cells(cDim, 4), c.dim);
    EXPECT_EQ(g.Cells(cColore, 4), c.colore);
  }
  // "Allinea": the alignment dialog's choice, as the dialog gives it; "Annulla" keeps the cell.
  const auto destra = [](TFormScAllineam& d) {
    // The choice is found by its caption, so the test does not depend on the position of the
    // button in the group.
    for (int i = 0; i < d.RadioGroup2.Items.Count(); ++i)
      if (d.RadioGroup2.Items[i] == "a destra") d.RadioGroup2.ItemIndex = i;
    d.BitBtn1.Click();
  };
  qortest::Script<TFormScAllineam>(destra);
  int atteso = 0;
  // A direct call obtains the code the dialog gives for "a destra", and the button must then write
  // that same code into the cell.
  ASSERT_TRUE(ScegliAllineamento(atteso, false, true));
  g.Cells(cAllinea, 4) = "0";
  qortest::Script<TFormScAllineam>(destra);
  f.Button_Allinea.Click();
  EXPECT_EQ(g.Cells(cAllinea, 4), std::to_string(atteso));
  // The cell was preset to "0", so a code of 0 would let the check above pass with nothing
  // written.
  EXPECT_NE(atteso, 0);
  qortest::Script<TFormScAllineam>([](TFormScAllineam& d) { d.ModalResult = mrCancel; });
  g.Cells(cAllinea, 4) = "0";
  f.Button_Allinea.Click();
  EXPECT_EQ(g.Cells(cAllinea, 4), "0");

  // "Importa da": the other layout's values, the name kept.
  const std::string larghezza = f.Edit_Larghezza.Text;
  // The file chooser answers with the other layout (the list holds the archive's letter's).
  const auto altro = [] { qortest::ScegliFileInElenco("Cantina.etc"); };
  altro();
  f.Button_Importa.Click();
  // Importing takes the width of "Cantina" while the window goes on naming "Clienti", so a later
  // save would still go to "Clienti".
  EXPECT_NE(std::string(f.Edit_Larghezza.Text), larghezza);
  EXPECT_NE(std::string(f.Edit_Larghezza.Text).find("150"), std::string::npos) << f.Edit_Larghezza.Text;
  EXPECT_EQ(f.NomeLayout, "Clienti");
  EXPECT_EQ(std::string(f.Label_NomeFile.Caption), "Clienti");
  // "Cambia ...": the other layout becomes the window's.
  f.Cambiato = false;
  altro();
  f.Button_Cambia.Click();
  EXPECT_EQ(f.NomeLayout, "Cantina");
  EXPECT_TRUE(f.Cambiato);
  EXPECT_NE(std::string(f.Edit_Larghezza.Text).find("150"), std::string::npos);
}

}  // namespace qoStEticWin_test
