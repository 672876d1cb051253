// The counter sale's lines outside the window: suspended sales one file per mode (the goods
// loading's file of nearly the same name untouched), marked rows, empty and unreadable files, a
// suspension the disk cannot take; item lists copied, appended and pasted; the production
// hand-over file.
#include "countersale/qoVenSosp.h"

#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoImpost.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "documents/qofattm3.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "../platform/gfx/FileSizeLimit.h"

namespace qoVenSosp_test {
namespace {

using qortest::Script;

// Each test drives the real sale window from inside: Apri queues a script, opens the window, and
// the script fills rows, calls commands and checks the grid. What one opening leaves for the next
// is checked through files in the program folder, which SetUp points at dati, so most file checks
// stand after Apri has returned.
class VenSospTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    ImpostaCartellaProgramma(dati);
    // X9, used by several tests, is not among these items, so it is the code whose number cell
    // must read "New".
    for (const char* c : {"A1", "A2", "A3"})
      qortest::AggiungiElementoProva(ArchArticoli, {{1, c}, {3, std::string("Articolo ") + c}});
  }
  // The window opened in a mode and worked by fn; closed without lines when fn left it open.
  static void Apri(bool vendita, const std::function<void(TFormVenDet&)>& fn) {
    // The script is set up before the window opens and holds its own copy of fn.
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      // A command such as a successful suspension has already set ModalResult; the rows are then
      // left as they are.
      if (f.ModalResult != mrNone) return;
      // Code and description are both blanked, because a code alone still makes a line, as the
      // lone X9 shows further down.
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(cvCodice, r) = f.JvSg.Cells(cvDescrizione, r) = "";
      f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(vendita);
  }
  // Fills the grid from row 1, overwriting what stands there and leaving lower rows alone. The
  // quantity is the row number, so a line that comes back can be recognised: {"A1", "A2", "X9"}
  // puts X9 in row 3 with "Riga X9" and quantity 3.
  static void Righe(TFormVenDet& f, const std::vector<std::string>& codici) {
    for (size_t i = 0; i < codici.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      f.JvSg.Cells(cvCodice, r) = codici[i];
      f.JvSg.Cells(cvDescrizione, r) = "Riga " + codici[i];
      f.JvSg.Cells(cvQuantita, r) = std::to_string(r);
      f.JvSg.Cells(cvPrezzo, r) = "2,00";
      f.JvSg.Cells(cvIva, r) = "22";
    }
  }
  // Reads as many rows as the window counts lines, from row 1 down, so it relies on the lines
  // standing without a gap.
  static std::vector<std::string> Codici(const TFormVenDet& f) {
    std::vector<std::string> v;
    for (int r = 1; r <= ContaRigheVendita(f); ++r) v.push_back(f.JvSg.Cells(cvCodice, r));
    return v;
  }
};

TEST_F(VenSospTest, ASuspendedSaleComesBackInItsOwnModeOnly) {
  const std::string vendita = PercorsoProgramma("AppUscVd.tmp");
  const std::string scarico = PercorsoProgramma("AppUscSm.tmp");
  // The goods loading's suspended move: a name that differs from the unloading's by case only.
  const std::string spostamento = PercorsoProgramma("AppUscSM.tmp");
  // The test needs a file system that tells upper from lower case; the bytes are compared again
  // later, so a write or delete under the wrong name would show.
  ASSERT_TRUE(WriteWholeFile(spostamento, "spostamento"));

  Apri(true, [](TFormVenDet& f) {
    Righe(f, {"A1", "A2", "X9"});
    f.ComandoSospendi();
    EXPECT_NE(f.ModalResult, mrNone) << "the window closes without a question";
  });
  // The file is line records and nothing else: three lines give exactly three times the record
  // size.
  EXPECT_EQ(FileSize(vendita), 3 * DIM_RIGA_LISTA);
  EXPECT_FALSE(Mostrato("Confermi uscita senza aggiornare"));

  // Opening the other mode must neither show the sale's lines nor use up its file, which is
  // checked next.
  Apri(false, [](TFormVenDet& f) { EXPECT_EQ(ContaRigheVendita(f), 0) << "the unloading opens empty"; });
  EXPECT_TRUE(FileExists(vendita));

  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(Codici(f), (std::vector<std::string>{"A1", "A2", "X9"}));
    // 3 is the quantity Righe gave to the third row, so each quantity has stayed with its own
    // code.
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 3), "3");
    EXPECT_EQ(f.JvSg.Cells(cvNumero, 3), "New") << "a code not in the archive";
    EXPECT_EQ(f.JvSg.Cells(cvNumero, 1), "1");
    EXPECT_NE(std::string(f.Label_ValTotale.Caption), "") << "the totals are computed again";
  });
  // Resuming uses the file up: this opening was cancelled, and still the same lines cannot come
  // back a second time.
  EXPECT_FALSE(FileExists(vendita));

  // The unloading suspends into its own file and takes it back; the move stays the loading's.
  Apri(false, [](TFormVenDet& f) {
    Righe(f, {"A3"});
    f.ComandoSospendi();
  });
  EXPECT_EQ(FileSize(scarico), DIM_RIGA_LISTA);
  EXPECT_EQ(qortest::ReadFileBytes(spostamento), "spostamento");
  // The sale opens empty while the unloading's file is waiting, the reverse of the check above.
  Apri(true, [](TFormVenDet& f) { EXPECT_EQ(ContaRigheVendita(f), 0); });
  Apri(false, [](TFormVenDet& f) { EXPECT_EQ(Codici(f), (std::vector<std::string>{"A3"})); });
  EXPECT_FALSE(FileExists(scarico));
  EXPECT_EQ(qortest::ReadFileBytes(spostamento), "spostamento");
}

TEST_F(VenSospTest, SuspensionKeepsTheMarkedRowsAndAnEmptySaleLeavesNoFile) {
  const std::string percorso = PercorsoProgramma("AppUscVd.tmp");
  Apri(true, [](TFormVenDet& f) {
    Righe(f, {"A1", "A2", "A3"});
    // One mark changes what is suspended: only row 2 is written, and A1 and A3 are dropped. The
    // file then holds one record instead of three, and A2 comes back alone.
    f.JvSg.Cells(cvCopia, 2) = "x";
    f.ComandoSospendi();
  });
  EXPECT_EQ(FileSize(percorso), DIM_RIGA_LISTA);
  Apri(true, [](TFormVenDet& f) { EXPECT_EQ(Codici(f), (std::vector<std::string>{"A2"})); });

  // A file that turned up while the window was open goes when an empty sale is suspended.
  Apri(true, [&percorso](TFormVenDet& f) {
    // Written from inside the script because a file already there at opening would be taken as a
    // suspended sale. It is one whole record long, so its length alone does not rule it out.
    ASSERT_TRUE(WriteWholeFile(percorso, std::string(DIM_RIGA_LISTA, '\0')));
    f.ComandoSospendi();
    EXPECT_NE(f.ModalResult, mrNone);
  });
  EXPECT_FALSE(FileExists(percorso));
}

TEST_F(VenSospTest, AFileThatCannotBeReadOpensAnEmptySaleAndStays) {
  const std::string percorso = PercorsoProgramma("AppUscVd.tmp");
  // Not whole line records: not something a suspension wrote.
  const std::string guasto(100, 'x');
  ASSERT_TRUE(WriteWholeFile(percorso, guasto));
  Apri(true, [](TFormVenDet& f) { EXPECT_EQ(ContaRigheVendita(f), 0); });
  // Compared after the window has closed, so the file has survived both the failed reading and the
  // cancel.
  EXPECT_EQ(qortest::ReadFileBytes(percorso), guasto);
}

TEST_F(VenSospTest, ASuspensionTheFileCannotTakeKeepsTheLines) {
  const std::string percorso = PercorsoProgramma("AppUscVd.tmp");
  Apri(true, [](TFormVenDet& f) {
    Righe(f, {"A1", "A2"});
    {
      // The inner braces end the limit right after the command, before the checks and the closing
      // of the window.
      FileSizeLimit pieno(100);  // two records do not fit
      f.ComandoSospendi();
    }
    EXPECT_EQ(f.ModalResult, mrNone) << "the window stays open";
    // A failed suspension takes its request back as well: with the flag down, the window open and
    // both lines in the grid, the user can go on with the sale.
    EXPECT_FALSE(f.SospensioneRichiesta);
    EXPECT_EQ(ContaRigheVendita(f), 2);
  });
  EXPECT_TRUE(Mostrato("Vendita non sospesa"));
  // No partly written file may remain, since the next opening would find it.
  EXPECT_FALSE(FileExists(percorso));
}

// A code typed for an item not in the archive has no description: the one line of such a sale is
// still a line, suspended and copied like any other.
TEST_F(VenSospTest, ALoneLineWithAnUnknownCodeIsSuspendedAndCopied) {
  const std::string percorso = PercorsoProgramma("AppUscVd.tmp");
  const std::string lista = dati + "Sola.Laa";
  // With this option on, the commands ask through the file dialogs that the scripts below answer
  // by class name.
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  Apri(true, [&lista](TFormVenDet& f) {
    f.JvSg.Cells(cvCodice, 1) = "X9";
    f.JvSg.Cells(cvQuantita, 1) = "2";
    f.JvSg.Cells(cvPrezzo, 1) = "3,00";
    // The answer is queued before the command that opens the dialog. The cast to TOpenDialog also
    // serves the save dialog, which derives from it, and returning true stands for OK.
    ModalDriver::ScriptDialog("TSaveDialog", [&lista](TCommonDialog& d) {
      dynamic_cast<TOpenDialog&>(d).FileName = lista;
      return true;
    });
    // false rewrites the chosen file, true appends to it. Copying leaves the line in the grid, so
    // the suspension that follows still finds it.
    f.ComandoCopiaRighe(false);
    f.ComandoSospendi();
    EXPECT_NE(f.ModalResult, mrNone) << "suspended: the window closes";
  });
  EXPECT_EQ(FileSize(lista), DIM_RIGA_LISTA);
  EXPECT_EQ(FileSize(percorso), DIM_RIGA_LISTA);
  EXPECT_FALSE(Mostrato("Vendita non sospesa"));
  EXPECT_FALSE(Mostrato("Righe non salvate"));
  Apri(true, [](TFormVenDet& f) {
    EXPECT_EQ(Codici(f), (std::vector<std::string>{"X9"}));
    EXPECT_EQ(f.JvSg.Cells(cvNumero, 1), "New");
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "2");
  });
  EXPECT_FALSE(FileExists(percorso));
}

TEST_F(VenSospTest, ItemListsAreRewrittenAppendedAndPastedAfterTheLines) {
  const std::string lista = dati + "Banco.Laa";
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  std::vector<std::string> titoli;
  // One answer serves both saving and opening; it also notes each title, so the order of the
  // dialogs can be checked at the end.
  const auto scegli = [&](TCommonDialog& d) {
    titoli.push_back(d.Title);
    dynamic_cast<TOpenDialog&>(d).FileName = lista;
    return true;
  };
  Apri(true, [&](TFormVenDet& f) {
    Righe(f, {"A1", "A2", "A3"});
    // The second round tells rewriting from appending: the file stays at three records, where
    // appending would give six.
    for (int volte = 0; volte < 2; ++volte) {
      ModalDriver::ScriptDialog("TSaveDialog", scegli);
      f.ComandoCopiaRighe(false);
      EXPECT_EQ(FileSize(lista), 3 * DIM_RIGA_LISTA) << "copying rewrites";
    }
  });
  Apri(true, [&](TFormVenDet& f) {
    Righe(f, {"A2", "X9"});
    ModalDriver::ScriptDialog("TOpenDialog", scegli);
    f.ComandoIncollaRighe();
    // Pasted lines go below the two already there, and equal codes are not merged: A2 appears
    // twice.
    EXPECT_EQ(Codici(f), (std::vector<std::string>{"A2", "X9", "A1", "A2", "A3"}));
    EXPECT_EQ(f.JvSg.Cells(cvNumero, 2), "New");
    // The number is the row's place in the sale, not the item's in the archive: A1, the first item
    // added, shows 3 here.
    EXPECT_EQ(f.JvSg.Cells(cvNumero, 3), "3");
    ModalDriver::ScriptDialog("TSaveDialog", scegli);
    f.ComandoCopiaRighe(true);
    // The three records already in the file plus the five lines now in the grid make eight.
    EXPECT_EQ(FileSize(lista), 8 * DIM_RIGA_LISTA) << "appending adds the five lines";
  });
  EXPECT_EQ(titoli, (std::vector<std::string>{"Salvare su...", "Salvare su...", "Incollare da...", "Salvare su..."}));
}

TEST_F(VenSospTest, ImportedLinesFollowTheSalesOwn) {
  const std::string file = dati + "import.txt";
  qortest::WriteFileBytes(file, "A3;7\r\nA1;2\r\n");
  UltDocumenti.ImpDatVal1 = file;
  UltDocumenti.ImpDatVal2 = false;  // the kept file, no dialog
  UltDocumenti.ImpDatVal3 = 3;      // code; quantity
  Apri(true, [](TFormVenDet& f) {
    Righe(f, {"A2"});
    f.ComandoImportaDati();
    // The file's own order is kept: A3;7 becomes row 2 and A1;2 row 3, below the line typed by
    // hand.
    EXPECT_EQ(Codici(f), (std::vector<std::string>{"A2", "A3", "A1"}));
    EXPECT_EQ(f.JvSg.Cells(cvDescrizione, 2), "Articolo A3") << "completed from the archive";
    EXPECT_EQ(f.JvSg.Cells(cvQuantita, 2), "7");
  });
}

TEST_F(VenSospTest, ProductionGetsNineCleanTextLinesALine) {
  struct Caso {
    bool automatica, manualeAtteso;
  } casi[] = {{false, true}, {true, false}};
  for (const Caso& c : casi) {
    int chiamate = 0;
    // Starts as the opposite of the expected value, so the check cannot pass unless the hook has
    // set it.
    bool manuale = !c.manualeAtteso;
    // The hook refers to locals of this pass, so it must be set anew before production is opened
    // again, as the next pass and the empty sale do.
    ServiziEntrata.ApriProduzione = [&](bool m) {
      manuale = m;
      ++chiamate;
      return true;
    };
    Apri(true, [&](TFormVenDet& f) {
      Righe(f, {"A1", "A2"});
      // The outer blanks go and the tab is removed, not turned into a blank: the text arrives as
      // "RigaA2".
      f.JvSg.Cells(cvDescrizione, 2) = "  Riga\tA2 ";
      f.JvSg.Cells(cvQuantita, 2) = "-2";
      f.JvSg.Cells(cvCatMerce, 1) = "3-Frutta";
      f.ComandoProduzione(c.automatica);
    });
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(manuale, c.manualeAtteso);
    const std::vector<std::string> righe = RigheTesto(qortest::ReadFileBytes(PercorsoDisLavTmp()));
    // Each sale line takes nine text lines, empty ones included: code, description, quantity with
    // its sign, goods category, then five empty here. Two lines therefore give eighteen, and
    // leaving out an empty one would shift all that follow.
    EXPECT_EQ(righe, (std::vector<std::string>{"A1", "Riga A1", "1", "3-Frutta", "", "", "", "", "",  //
                                                "A2", "RigaA2", "-2", "", "", "", "", "", ""}));
  }
  // An empty sale hands over no line: the file is rewritten empty and production still opens.
  int aperture = 0;
  ServiziEntrata.ApriProduzione = [&aperture](bool) { return ++aperture > 0; };
  Apri(true, [](TFormVenDet& f) { f.ComandoProduzione(false); });
  EXPECT_EQ(aperture, 1);
  // -1 tells a missing file from an empty one; only the empty one is right here.
  EXPECT_EQ(FileExists(PercorsoDisLavTmp()) ? FileSize(PercorsoDisLavTmp()) : -1, 0);
  // With production switched off the commands do nothing.
  DeleteFile(PercorsoDisLavTmp());
  // The file was deleted just before, so finding one at the end would mean the command had written
  // it.
  ParametriSys.ProduzioneDisattivaOk = true;
  Apri(true, [](TFormVenDet& f) {
    Righe(f, {"A1"});
    f.ComandoProduzione(false);
  });
  EXPECT_FALSE(FileExists(PercorsoDisLavTmp()));
}

}  // namespace
}  // namespace qoVenSosp_test
