// The detail window's commands into the line import, the line history and the analysis: what
// reaches the grid and the document's changed mark.
#include "documents/qofattm3Altri.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglLiPe.h"
#include "common/qoGlobal.h"
#include "masterdata/qoLiPersForm.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtDesc.h"
#include "documents/qoImpDatForm.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Clicks the detail window's menu items by their names and checks the result in the JvSg grid, in
// StatoTestata and in the list of windows that ModalDriver has shown. A test fills the rows and
// shared settings first, queues a script for a window that needs answers, and only then clicks.
// Since the settings, the archives and the window itself are global, the fixture builds the window
// anew for each test and frees it afterwards.
class DettaglioAltriTest : public qortest::ArchiviTest {
 protected:
  // The document kind and year are in place before the window is created. DocumentoVariato is
  // cleared last, so a true value in a test comes from the command tried there.
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
    StatoTestata.DocumentoModificabile = true;
    StatoTestata.DocumentoVariato = false;
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraDescrizioneLunga();
    ArchiviTest::TearDown();
  }
  // Valid only between CreaFinestraDettaglio and LiberaFinestraDettaglio, because the pointer is
  // followed without a check.
  static TFormMfat3& F() { return *FinestraDettaglio(); }
  // The cast picks the const overload of Cells, which gives the stored string instead of something
  // writable.
  static const std::string& C(int c, int r) { return static_cast<const TStringGrid&>(F().JvSg).Cells(c, r); }
  // Writes testo to a file under the test's data folder and returns its path. The checks are
  // EXPECT because ASSERT returns without a value and does not compile in a function that returns
  // one.
  std::string File(const std::string& nome, const std::string& testo) {
    const std::string p = dati + nome;
    TQorTextFile f;
    EXPECT_TRUE(f.CreateAside(p));
    f.Write(testo);
    EXPECT_TRUE(f.Commit());
    return p;
  }
};

TEST_F(DettaglioAltriTest, ImportAppendsTheFileLinesToTheGridAndMarksTheDocument) {
  // A line typed by hand fills row 1, so the imported ones must start at row 2 and leave it alone.
  F().JvSg.Cells(colCodice, 1) = "TIPO";
  F().JvSg.Cells(colDescrizione, 1) = "scritta a mano";
  UltDocumenti.ImpDatVal1 = File("righe.csv", "A1;2;3\r\nB2;4;5\r\n");
  // With false the path in ImpDatVal1 is used; with true, as further down, the file is asked for
  // in a dialog.
  UltDocumenti.ImpDatVal2 = false;
  UltDocumenti.ImpDatVal3 = 2;
  F().Articoli1->Find("Importa Dati")->Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TOpenDialog").empty()) << "the stored file, no dialog";
  EXPECT_EQ(C(colCodice, 1), "TIPO");
  EXPECT_EQ(C(colCodice, 2), "A1");
  EXPECT_EQ(C(colCodice, 3), "B2");
  EXPECT_EQ(C(colCodice, 4), "");
  EXPECT_TRUE(StatoTestata.DocumentoVariato);

  // Cancelling the dialog imports nothing and leaves the document as it was.
  StatoTestata.DocumentoVariato = false;
  UltDocumenti.ImpDatVal2 = true;
  ModalDriver::ScriptDialog("TOpenDialog", [](TCommonDialog&) { return false; });
  EXPECT_FALSE(ImportaDatiDettaglio());
  EXPECT_EQ(C(colCodice, 4), "");
  EXPECT_FALSE(StatoTestata.DocumentoVariato);

  // A document that may not be changed is not touched.
  StatoTestata.DocumentoModificabile = false;
  // Back to the stored file, which can be read without a dialog, so the refusal can only come from
  // the protected document.
  UltDocumenti.ImpDatVal2 = false;
  EXPECT_FALSE(ImportaDatiDettaglio());
  EXPECT_EQ(C(colCodice, 4), "");
}

TEST_F(DettaglioAltriTest, ImportParametersItemOpensTheSettingsWindow) {
  TMenuItem* m = F().Articoli1->Find("Parametri Importa Dati");
  ASSERT_NE(m, nullptr);
  m->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormpImpDat").size(), 1u);
}

TEST_F(DettaglioAltriTest, RecipientsPersonalListOpensAndIsLoadedAgain) {
  Cartelle.CartellaDocumenti = dati;
  qortest::ArchivioProva clienti("CLIENTI", AClienti7, {{"Nome", 10, 1, false, 0}});
  ASSERT_TRUE(clienti.CodiceRecord(2).NumeroArchivio(5).Testo("Rossi", 7).Scrivi());
  ArchClienti = clienti.Carica();
  // The same 7 was written with "Rossi" above; the name in the caption below shows that the
  // recipient was found by it.
  TestataDoc.CodiceDestinatario = 7;
  TMenuItem* m = F().Articoli1->Find("Listino Personale del Cliente");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ShortCut, ShortCut('L', scCtrl | scAlt));

  // Not for kinds without personal lists, nor for purchases.
  ParametriDocumento.GestisciListiniPers = 0;
  m->Click();
  DocAttivo.TipoDocAttivo = 5;
  ParametriDocumento.GestisciListiniPers = 2;
  m->Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormLiPers").empty());

  DocAttivo.TipoDocAttivo = 1;
  qortest::Script<TFormLiPers>([](TFormLiPers& f) {
    f.StringGrid1.Cells(lpCodice, 1) = "A1";
    f.StringGrid1.Cells(lpPrezzo, 1) = "4,00";
    f.BitBtn_OK.Click();
  });
  m->Click();
  ASSERT_EQ(ModalDriver::ShownOf("TFormLiPers").size(), 1u);
  // rfind from position 0 that returns 0 is a test on the start of the caption; what follows the
  // name is left free.
  EXPECT_EQ(ModalDriver::ShownOf("TFormLiPers")[0].Caption.rfind("Listino Personalizzato di: Rossi", 0), 0u);
  ASSERT_NE(TrovaRigaListinoPers("A1"), nullptr) << "the saved list is the lines' again";
  EXPECT_EQ(TrovaRigaListinoPers("A1")->Dati.Prezzo, 4);
  // The test frees the list and the archive it loaded, and clears the pointer so that nothing
  // reaches the deleted archive.
  LiberaListinoPers();
  delete ArchClienti;
  ArchClienti = nullptr;
}

}  // namespace

namespace {

TEST_F(DettaglioAltriTest, JournalAnalysisOpensOnTheRowsCodeAndTheRecipient) {
  // Without the search registered, the user is told.
  F().Articoli1->Find("Analisi P. Nota")->Click();
  EXPECT_NE(ModalDriver::ShownOf("TFormDomand").back().Text.find("Funzione non ancora disponibile"),
            std::string::npos);
  std::string codice, nome;
  bool recenti = false;
  // Set only after the first click, which needs the hook empty to get the message. It just records
  // its arguments for the checks.
  ApriRicercaPnotaMag = [&](const std::string& c, const std::string& n, bool r) { codice = c, nome = n, recenti = r; };
  TestataDoc.NomeDestinatario = "Rossi Mario   ";
  // The blanks here and after the name must be gone in what the hook receives.
  F().JvSg.Cells(colCodice, 2) = " VITE8 ";
  F().JvSg.Row = 2;
  F().Articoli1->Find("Analisi P. Nota")->Click();
  EXPECT_EQ(codice, "VITE8");
  EXPECT_EQ(nome, "Rossi Mario");
  EXPECT_TRUE(recenti);
}

}  // namespace
