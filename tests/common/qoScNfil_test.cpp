// The named-file dialog, the saved-configuration chooser and the small file and folder choosers.
#include "common/qoScNfil.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoScNfilForm.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

// The cast to a reference throws std::bad_cast when the form shown is of another class, so a
// script cannot go on with the wrong window.
TFormScNfil& Nf(TForm& f) { return dynamic_cast<TFormScNfil&>(f); }

std::vector<std::string> Voci(const TFormScNfil& d) { return d.ListBox1.Items.ToVector(); }

// Files are made in dir, which must end with a separator because names are appended to it
// directly; an empty folder argument makes the dialog look there too. The dialog is modal: its
// script is queued before the call that opens it, runs inside that call, and the outcome is read
// after the call returns, from its result and from SceltaFile.
class ScNfilTest : public qortest::QorTest {
 protected:
  void Crea(const std::string& nome, const std::string& testo = "x\r\n") { qortest::WriteFileBytes(dir + nome, testo); }
};

using V = std::vector<std::string>;

// Altro.~06 is there to be left out, as the list is narrowed to the extension asked for. That
// leaves one entry, which is selected in advance, so the confirm and delete buttons show before
// the script has touched the list.
TEST_F(ScNfilTest, OneFileInChooseModeIsSelectedWithSelezionaFocused) {
  Crea("Vendite.~05");
  Crea("Altro.~06");
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    EXPECT_EQ(d.Caption, "Gestione configurazioni");
    EXPECT_EQ(Voci(d), V{"Vendite"});
    EXPECT_EQ(d.ListBox1.ItemIndex, 0);
    EXPECT_EQ(d.Label_Nome.Caption, "Vendite");
    EXPECT_TRUE(d.Label_Nome.Visible);
    EXPECT_FALSE(d.GroupBox2.Visible);
    EXPECT_EQ(d.BitBtn_Ok.Caption, "Seleziona");
    EXPECT_TRUE(d.BitBtn_Ok.Visible);
    EXPECT_TRUE(d.BitBtn_Cancella.Visible);
    EXPECT_EQ(d.ActiveControl, &d.BitBtn_Ok);
    EXPECT_EQ(d.ListBox1.Color, clWindow);
    EXPECT_FALSE(d.Button_Standard.Visible);  // not offered by this caller
    d.BitBtn_Ok.Click();
  });
  std::string scelto;
  // Empty captions make the window use its own texts. The path comes back twice, in the last
  // argument and in SceltaFile, and the two must agree.
  ScegliConfigurazione("", "", "", "~05", "", "", false, false, scelto);
  EXPECT_EQ(scelto, dir + "Vendite.~05");
  EXPECT_EQ(SceltaFile.NomeFileScelto, scelto);
}

TEST_F(ScNfilTest, ChooseModeWithSeveralFilesFocusesTheListAndWaitsForAChoice) {
  Crea("Uno.~05");
  Crea("Due.~05");
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    // Created as Uno, Due and listed sorted, so index 1 is Uno. With two entries none is selected
    // in advance, and the buttons that act on an entry stay hidden.
    EXPECT_EQ(Voci(d), (V{"Due", "Uno"}));
    EXPECT_EQ(d.ListBox1.ItemIndex, -1);
    EXPECT_EQ(d.ActiveControl, &d.ListBox1);
    EXPECT_FALSE(d.BitBtn_Ok.Visible);
    EXPECT_FALSE(d.BitBtn_Cancella.Visible);
    EXPECT_FALSE(d.CheckBox_Conferma.Visible);
    EXPECT_TRUE(d.Button_Standard.Visible);
    d.ListBox1.Select(1);
    EXPECT_EQ(d.Label_Nome.Caption, "Uno");
    EXPECT_TRUE(d.BitBtn_Ok.Visible);
    d.ListBox1.DblClick();  // double click confirms the entry
  });
  EXPECT_TRUE(ChiediNomeFile("Apri", "Apri", "", "", "~05", "", "", false));
  EXPECT_EQ(SceltaFile.NomeFileScelto, dir + "Uno.~05");
}

TEST_F(ScNfilTest, TypedNameInStoreModeBecomesATitleCasedFileOfTheExtension) {
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    EXPECT_EQ(d.BitBtn_Ok.Caption, "Memorizza");
    EXPECT_TRUE(d.GroupBox2.Visible);
    EXPECT_FALSE(d.Label_Nome.Visible);
    EXPECT_EQ(d.ActiveControl, &d.Edit1);
    EXPECT_EQ(d.ListBox1.Color, clInfoBk);
    EXPECT_EQ(d.Edit1.Color, clInfoBk);
    EXPECT_FALSE(d.Button_Standard.Visible);  // never in store mode
    EXPECT_FALSE(d.BitBtn_Ok.Visible);        // no name yet
    d.Edit1.Text = "vendite di marzo";
    EXPECT_TRUE(d.BitBtn_Ok.Visible);
    d.BitBtn_Ok.Click();
  });
  std::string scelto;
  ScegliConfigurazione("", "", "", "~01", "", "", true, true, scelto);
  // The typed name gets its capitals by word, but "di" stays small; the folder in use and the
  // extension asked for are then added.
  EXPECT_EQ(scelto, dir + "Vendite di Marzo.~01");
}

TEST_F(ScNfilTest, CallerCaptionsDefaultNameFolderAndPrefix) {
  const std::string cartella = qortest::NewTempDir("pdf");
  qortest::WriteFileBytes(cartella + "F_2023_1.pdf", "");
  qortest::WriteFileBytes(cartella + "P_2023_1.pdf", "");
  qortest::WriteFileBytes(cartella + "F_2023_2.PDF", "");
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    EXPECT_EQ(d.Caption, "Copie Documenti in PDF");
    EXPECT_EQ(d.BitBtn_Ok.Caption, "Apri");
    // The prefix narrows the list, the extension is matched without case.
    EXPECT_EQ(Voci(d), (V{"F_2023_1", "F_2023_2"}));
    // The proposed name /x/lista.txt loses its folder and extension and is title-cased, giving
    // Lista.
    EXPECT_EQ(d.Edit1.Text, "Lista");
    d.ListBox1.Select(1);
    d.BitBtn_Ok.Click();
  });
  // The prefix is passed with blanks around it and still picks the two F_ files, so they do not
  // take part in the comparison; P_2023_1 stays out.
  EXPECT_TRUE(ScegliFileElenco("Copie Documenti in PDF", "Apri", "/x/lista.txt", cartella, "pdf", "", " F ", false, true));
  EXPECT_EQ(SceltaFile.NomeFileScelto, cartella + "F_2023_2.PDF");
}

// The list shows titles; what is chosen or deleted is the listed file itself, even when its title
// would name another file or none.
TEST_F(ScNfilTest, ChoosingOrDeletingActsOnTheListedFileNotOnItsTitle) {
  // A title drops the extension, the brackets and the exclamation mark and changes capitals:
  // "vendite (marzo).~01" becomes "Vendite Marzo", the title of the second file as well. The
  // different contents are what tells the two files apart below.
  Crea("vendite (marzo).~01", "reale");
  Crea("Vendite Marzo.~01", "omonimo");
  Crea("lista clienti!.~01", "minuscolo");
  // Sorted titles: "Lista Clienti", "Vendite Marzo" (twice).
  std::vector<std::string> voci;
  qortest::Script<TFormScNfil>([&](TFormScNfil& d) {
    voci = Voci(d);
    d.ListBox1.Select(0);
    d.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ChiediNomeFile("", "", "", "", "~01", "", "", false));
  EXPECT_EQ(voci, (V{"Lista Clienti", "Vendite Marzo", "Vendite Marzo"}));
  EXPECT_EQ(SceltaFile.NomeFileScelto, dir + "lista clienti!.~01");
  EXPECT_TRUE(FileExists(SceltaFile.NomeFileScelto));

  // Each of the two same titles chooses its own file.
  std::vector<std::string> scelti;
  // Entry 0 is "Lista Clienti", so 1 and 2 are the equal titles. Which of them comes first is not
  // assumed, hence the contents are collected and sorted before the comparison.
  for (int i : {1, 2}) {
    ModalDriver::Script("TFormScNfil", [i](TForm& f) {
      Nf(f).ListBox1.Select(i);
      Nf(f).BitBtn_Ok.Click();
    });
    ASSERT_TRUE(ChiediNomeFile("", "", "", "", "~01", "", "", false));
    scelti.push_back(qortest::ReadFileBytes(SceltaFile.NomeFileScelto));
  }
  std::sort(scelti.begin(), scelti.end());
  EXPECT_EQ(scelti, (V{"omonimo", "reale"}));

  // Deleting it removes that file, not the file its title names.
  Crea("Lista Clienti.~01", "altro");
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    d.CheckBox_Conferma.Checked = false;
    // Two entries now read "Lista Clienti", so the title cannot find the right one. The number
    // stored with an item is an index into NomiReali, which holds the real file names, and it
    // stays right whatever the sort order.
    for (int i = 0; i < d.ListBox1.Items.Count(); ++i)
      if (d.NomiReali[static_cast<size_t>(d.ListBox1.Items.Objects(i))] == "lista clienti!.~01") d.ListBox1.Select(i);
    d.BitBtn_Cancella.Click();
    d.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(ChiediNomeFile("", "", "", "", "~01", "", "", false));
  EXPECT_FALSE(FileExists(dir + "lista clienti!.~01"));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "Lista Clienti.~01"), "altro");
  EXPECT_EQ(SceltaFile.NomeFileScelto, "");
}

TEST_F(ScNfilTest, StoringOverAListedEntryWritesThatEntrysFileAndATypedNameANewOne) {
  Crea("spese (2024).~07");
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    // Selecting an entry copies its title to the edit box. If that text is unchanged on
    // confirming, the entry's real file is meant; the title alone would give "Spese 2024.~07", a
    // second file beside the first.
    d.ListBox1.Select(0);
    EXPECT_EQ(d.Edit1.Text, "Spese 2024");
    d.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ChiediNomeFile("", "", "", "", "~07", "", "", true));
  EXPECT_EQ(SceltaFile.NomeFileScelto, dir + "spese (2024).~07");
  // Once the name is changed it is a new name.
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    d.ListBox1.Select(0);
    d.Edit1.Text = "Spese 2024 bis";
    d.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ChiediNomeFile("", "", "", "", "~07", "", "", true));
  EXPECT_EQ(SceltaFile.NomeFileScelto, dir + "Spese 2024 Bis.~07");
}

TEST_F(ScNfilTest, BlankNameCancelAndCloseBoxChooseNothing) {
  Crea("Uno.~03");
  // An old value is planted so that the test sees the call empty it, instead of finding it empty
  // already.
  SceltaFile.NomeFileScelto = "vecchio";
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    d.Edit1.Text = "  ";
    d.BitBtn_OkClick(&d.BitBtn_Ok);  // the button is hidden; its handler still finds the name blank
  });
  EXPECT_FALSE(ChiediNomeFile("", "", "", "", "~03", "", "", true));
  EXPECT_EQ(SceltaFile.NomeFileScelto, "");
  ModalDriver::Script("TFormScNfil", [](TForm& f) { Nf(f).BitBtn_Annulla.Click(); });
  EXPECT_FALSE(ChiediNomeFile("", "", "", "", "~03", "", "", false));
  EXPECT_FALSE(ChiediNomeFile("", "", "", "", "~03", "", "", false));  // unscripted: the close box
  EXPECT_EQ(SceltaFile.NomeFileScelto, "");
}

TEST_F(ScNfilTest, SearchBoxShowsFromSixEntriesAndNarrowsTheList) {
  struct Caso {
    int file;
    bool cerca;
  };
  for (const Caso& c : {Caso{5, false}, Caso{6, true}}) {
    const std::string cartella = qortest::NewTempDir("cerca");
    // Files 1 and 2 are Marzo and the rest Aprile: with six files "mar" leaves two entries and
    // "apr" four.
    for (int i = 1; i <= c.file; ++i)
      qortest::WriteFileBytes(cartella + (i <= 2 ? "Marzo " : "Aprile ") + std::to_string(i) + ".~04", "");
    qortest::Script<TFormScNfil>([c](TFormScNfil& d) {
      EXPECT_EQ(d.Panel4.Visible, c.cerca) << c.file;
      EXPECT_EQ(d.Label_Cerca.Caption, "Cerca ...");
      if (!c.cerca) return;
      d.Edit_Cerca.Text = "mar";
      EXPECT_EQ(Voci(d), (V{"Marzo 1", "Marzo 2"}));
      // Two entries are fewer than six, yet hiding the box now would leave no way to clear the
      // filter.
      EXPECT_TRUE(d.Panel4.Visible);  // the box stays while it holds a text
      d.Edit_Cerca.Text = "";
      EXPECT_EQ(static_cast<int>(Voci(d).size()), 6);
      EXPECT_TRUE(d.Panel4.Visible);
      // A selection does not survive the refill.
      d.ListBox1.Select(0);
      d.Edit_Cerca.Text = "apr";
      EXPECT_EQ(d.ListBox1.ItemIndex, -1);
      EXPECT_FALSE(d.BitBtn_Ok.Visible);
    });
    ChiediNomeFile("", "", "", cartella, "~04", "", "", false);
  }
}

TEST_F(ScNfilTest, DeleteAsksForEachFileAndKeepsThePositionInTheList) {
  for (const char* n : {"Alfa.~02", "Beta.~02", "Gamma.~02"}) Crea(n);
  // Answers are used in the order queued, one for each click on delete: no for Beta, yes for Beta,
  // yes for Gamma.
  Rispondi(false);
  Rispondi(true);
  Rispondi(true);
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    EXPECT_TRUE(d.CheckBox_Conferma.Checked);
    d.ListBox1.Select(1);
    d.BitBtn_Cancella.Click();  // "No": nothing deleted
    EXPECT_EQ(Voci(d), (V{"Alfa", "Beta", "Gamma"}));
    d.BitBtn_Cancella.Click();
    EXPECT_EQ(Voci(d), (V{"Alfa", "Gamma"}));
    // Beta was at index 1; after its removal the same index holds Gamma, so repeated deletions go
    // on down the list without a new selection.
    EXPECT_EQ(d.ListBox1.ItemIndex, 1);
    EXPECT_EQ(d.Label_Nome.Caption, "Gamma");
    EXPECT_EQ(d.ActiveControl, &d.ListBox1);
    d.BitBtn_Cancella.Click();  // the last entry: the one before it is selected
    EXPECT_EQ(Voci(d), (V{"Alfa"}));
    EXPECT_EQ(d.ListBox1.ItemIndex, 0);
    d.BitBtn_Annulla.Click();
  });
  ChiediNomeFile("", "", "", "", "~02", "", "", false);
  auto domande = ModalDriver::ShownOf("TFormDomand");
  // Three questions for two deletions, because the refused one was asked as well; domande[1] is
  // Beta again. The question quotes the title, without the extension.
  ASSERT_EQ(domande.size(), 3u);
  EXPECT_EQ(domande[0].Text, "Confermi cancellazione \"Beta\"");
  EXPECT_EQ(domande[2].Text, "Confermi cancellazione \"Gamma\"");
  EXPECT_TRUE(FileExists(dir + "Alfa.~02"));
  EXPECT_FALSE(FileExists(dir + "Beta.~02"));
  EXPECT_FALSE(FileExists(dir + "Gamma.~02"));
}

TEST_F(ScNfilTest, FontSizeStepsBetweenSixAndThirtyTwoAndOutlivesTheWindow) {
  struct Caso {
    int inizio;
    bool piu;
    int passi;
    int atteso;
  };
  // Each row gives starting size, direction, clicks and expected size. 10 plus 3 gives 13; 40
  // clicks stop at 32 going up and at 6 going down. A stored size outside 6 to 32 is replaced by
  // 10 on opening: 40 shows as 10, and 3 becomes 10 and after one click 11.
  const Caso casi[] = {{10, true, 3, 13}, {10, true, 40, 32}, {10, false, 40, 6}, {40, false, 0, 10}, {3, true, 1, 11}};
  for (const Caso& c : casi) {
    // The size is kept in SceltaFile, read on opening and still there after the window has gone.
    SceltaFile.DimensioneScritteElenco = c.inizio;
    qortest::Script<TFormScNfil>([c](TFormScNfil& d) {
      for (int i = 0; i < c.passi; ++i) (c.piu ? d.Button_Piu : d.Button_Meno).Click();
      EXPECT_EQ(d.ListBox1.Font.Size, c.atteso) << c.inizio;
      EXPECT_EQ(d.Edit1.Font.Size, c.atteso) << c.inizio;
    });
    ChiediNomeFile("", "", "", "", "~09", "", "", true);
    EXPECT_EQ(SceltaFile.DimensioneScritteElenco, c.atteso) << c.inizio;
  }
  EXPECT_EQ(TFormScNfil().Button_Piu.Hint, "Ingrandisce le scritte");
  EXPECT_EQ(TFormScNfil().Button_Meno.Hint, "Riduce le scritte");
}

TEST_F(ScNfilTest, WindowGrowsWithTheEntriesBetweenItsLimits) {
  Screen->Width = 1024;
  Screen->Height = 768;
  // Opens the dialog on a fresh folder with that many files and gives back its height. The
  // position is checked on the way: for a height of 270 the top is (768 - 270 - 30) / 2 = 234.
  auto altezza = [&](int file) {
    const std::string cartella = qortest::NewTempDir("alt");
    for (int i = 0; i < file; ++i) qortest::WriteFileBytes(cartella + "F" + std::to_string(1000 + i) + ".~10", "");
    int h = 0, t = 0;
    ModalDriver::Script("TFormScNfil", [&](TForm& f) {
      h = f.Height;
      t = f.Top;
    });
    ChiediNomeFile("", "", "", cartella, "~10", "", "", false);
    EXPECT_EQ(t, std::clamp((768 - h - 30) / 2, 1, 3000)) << file;
    return h;
  };
  EXPECT_EQ(altezza(0), 270);
  const int venti = altezza(20), ventuno = altezza(21);
  EXPECT_GT(venti, 270);
  EXPECT_EQ(ventuno - venti, 17);  // one entry of 16 px at 10 points and its gap
  // The upper limit: 768 * 0.9 is 691.2, cut to 691.
  EXPECT_EQ(altezza(200), static_cast<int>(768 * 0.9));
}

TEST_F(ScNfilTest, PassingToTheStandardDialogTakesItsChoice) {
  Crea("Uno.~14");
  Crea("Due.~14");
  std::string filtro, inizio;
  // This function plays the user in the system dialog: what it puts in FileName is the choice, and
  // returning true stands for OK, false for Cancel. The properties set by the caller are copied
  // out here to be checked after the call.
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& c) {
    auto& d = static_cast<TOpenDialog&>(c);
    filtro = d.Filter;
    inizio = d.InitialDir;
    d.FileName = "/altrove/lista.txt";
    return true;
  });
  ModalDriver::Script("TFormScNfil", [](TForm& f) { Nf(f).Button_Standard.Click(); });
  EXPECT_TRUE(ChiediNomeFile("Carica", "", "", "", "~14", "", "", false));
  // In choose mode the standard dialog's name is kept as it is.
  EXPECT_EQ(SceltaFile.NomeFileScelto, "/altrove/lista.txt");
  EXPECT_EQ(filtro, "File  |*.~14");
  EXPECT_EQ(inizio, RisolviCartellaImpostata(""));
  // Cancelled there: nothing.
  ModalDriver::ScriptDialog("TOpenDialog", [](TCommonDialog&) { return false; });
  ModalDriver::Script("TFormScNfil", [](TForm& f) { Nf(f).Button_Standard.Click(); });
  EXPECT_FALSE(ChiediNomeFile("Carica", "", "", "", "~14", "", "", false));
  EXPECT_EQ(SceltaFile.NomeFileScelto, "");
}

TEST_F(ScNfilTest, WithTheStandardDialogsOnTheNameGetsTheGivenExtension) {
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  struct Caso {
    bool salva;
    std::string classe, digitato, filtro, atteso;
  };
  const std::string cartella = qortest::NewTempDir("std");
  // An extension typed by the user gives way to the one asked for, a missing one is added, and LAC
  // becomes Lac in open mode too, unlike a choice made by way of Button_Standard.
  const Caso casi[] = {
      {true, "TSaveDialog", cartella + "lista.txt", "", cartella + "lista.Lac"},
      {true, "TSaveDialog", cartella + "lista", "Lista Articoli|*.Lac", cartella + "lista.Lac"},
      {false, "TOpenDialog", cartella + "vecchia.LAC", "", cartella + "vecchia.Lac"},
  };
  for (const Caso& c : casi) {
    std::string titolo, nome, filtro, inizio;
    ModalDriver::ScriptDialog(c.classe, [&](TCommonDialog& cd) {
      auto& d = static_cast<TOpenDialog&>(cd);
      titolo = d.Title;
      nome = d.FileName;
      filtro = d.Filter;
      inizio = d.InitialDir;
      d.FileName = c.digitato;
      return true;
    });
    EXPECT_TRUE(ChiediNomeFile("Salvare su...", "", "Lista", cartella, "Lac", c.filtro, "", c.salva));
    EXPECT_EQ(SceltaFile.NomeFileScelto, c.atteso);
    EXPECT_EQ(titolo, "Salvare su...");
    EXPECT_EQ(nome, "Lista");
    EXPECT_EQ(filtro, c.filtro.empty() ? "File  |*.Lac" : c.filtro);
    EXPECT_EQ(inizio, cartella);
  }
  EXPECT_TRUE(ModalDriver::ShownOf("TFormScNfil").empty());
  ModalDriver::ScriptDialog("TSaveDialog", [](TCommonDialog&) { return false; });
  EXPECT_FALSE(ChiediNomeFile("x", "", "", "", "Lac", "", "", true));
  EXPECT_EQ(SceltaFile.NomeFileScelto, "");
}

TEST_F(ScNfilTest, PdfNameAndFolderChoosers) {
  std::string titolo, filtro, inizio, nome;
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
    auto& d = static_cast<TOpenDialog&>(cd);
    titolo = d.Title;
    filtro = d.Filter;
    inizio = d.InitialDir;
    nome = d.FileName;
    d.FileName = "/pdf/Fattura 12.txt";
    return true;
  });
  std::string pdf;
  // The title becomes the proposed file name without the characters ° and /, giving "Fattura n
  // 122024". The .txt the script returns is then replaced by .pdf.
  ChiediNomePdf("Fattura n° 12/2024", pdf);
  EXPECT_EQ(pdf, "/pdf/Fattura 12.pdf");
  EXPECT_EQ(titolo, "Nome da dare al documento in Pdf");
  EXPECT_EQ(filtro, "File pdf |*.pdf");
  EXPECT_EQ(inizio, LeggiCartellaPdf());
  EXPECT_EQ(nome, "Fattura n 122024");
  ModalDriver::ScriptDialog("TSaveDialog", [](TCommonDialog&) { return false; });
  // The variable still holds the path of the first call, so an empty string afterwards shows that
  // cancelling clears it.
  ChiediNomePdf("x", pdf);
  EXPECT_EQ(pdf, "");

  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& cd) {
    auto& d = static_cast<TOpenDialog&>(cd);
    titolo = d.Title;
    filtro = d.Filter;
    inizio = d.InitialDir;
    nome = d.FileName;
    // The folder is chosen through a file dialog with the filler name Nome: the last part of the
    // path is dropped and /dati/salva/ is left, with its final separator.
    d.FileName = "/dati/salva/Nome";
    return true;
  });
  std::string cartella;
  ScegliCartella("/predefinita/", "Prima directory di salvataggio", cartella);
  EXPECT_EQ(cartella, "/dati/salva/");
  EXPECT_EQ(titolo, "Prima directory di salvataggio");
  EXPECT_EQ(filtro, "Tutti i file *.*|*.*|Solo le Cartelle |*.");
  EXPECT_EQ(nome, "Nome");
  EXPECT_EQ(inizio, dir);
  // Cancelled: the default.
  ScegliCartella("/predefinita/", "x", cartella);
  // No script was queued for this call, and an unscripted dialog counts as cancelled. The folder
  // of the call before must not remain in the variable.
  EXPECT_EQ(cartella, "/predefinita/");
}

}  // namespace
