// Receipts: the yearly number, the lines built from the memo, the window's buttons, what a bad
// amount or a missing layout does, and the document context put back.
#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "archive/qoParUltProgramma.h"
#include "receivables/qoRicevuta.h"
#include "receivables/qoRicevutaForm.h"
#include "printing/qomodpdpStampa.h"
#include "support/ArchiviDistribuiti.h"
#include "support/ArchivioProva.h"
#include "support/Processi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoRicevuta_test {

// Puts one customer, record 5, in an archive held in memory and points the document folder at
// `dati`, where the counter file and layouts are then found. Most tests go through `Apri`, whose
// lambda runs while the receipt window is open, so checks inside it see live controls and checks
// after it see what closing left behind.
class RicevutaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    // The values passed to `ElementoCampi` below follow the order of these fields, so a field
    // added in the middle shifts the ones after it.
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Nome", 30, 1}, {"Nome2", 30, 2}, {"Via", 30, 3}, {"Citta", 20, 4}, {"Prov", 2, 5},
                              {"Cap", 5, 6}});
    c.CodiceRecord(5);
    c.ElementoCampi({"Rossi Mario", "srl", "Via Roma 1", "Torino", "TO", "10100"});
    ArchClienti = c.InMemoria();
    ArchClienti->PElemtr = ArchClienti->PE;
  }
  void TearDown() override {
    delete ArchClienti;
    // The pointer is declared outside this fixture and outlives it, so it must not keep the
    // address of the deleted archive.
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  // Opens a receipt of 2024 and runs fn on its window, which then closes.
  void Apri(std::function<void(TFormRicevuta&)> fn, const std::string& per = "Saldo fattura", double importo = 150) {
    // The script has to be registered first, because `ApriRicevuta` returns only after the window
    // has closed.
    qortest::Script<TFormRicevuta>([fn](TFormRicevuta& f) {
      fn(f);
      // Set after `fn`, so the window closes as cancelled whatever result `fn` left.
      f.ModalResult = mrCancel;
    });
    ApriRicevuta(ArchClienti, 5, 6, 2024, per, importo);
  }
  int32_t Mostrato() {
    // Stays -1 if no window opens, which cannot be mistaken for a receipt number. Each call that
    // opens a window also uses up a number.
    int32_t n = -1;
    Apri([&](TFormRicevuta& f) { n = f.SpinEdit1.Value; });
    return n;
  }
  std::vector<std::string> Descrizioni() {
    std::vector<std::string> v;
    // Walks the shared list of document lines, so it returns what the latest `RigheRicevuta` call
    // left there.
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(r->Riga.Descrizione);
    return v;
  }
};

TEST_F(RicevutaTest, NumbersAreYearlyAndACorrectionGivesTheNextOneAfterIt) {
  // The key ends with the last two digits of the year, zero-padded: 2005 gives "05".
  EXPECT_EQ(ChiaveNumeroRicevuta(2024), "NP_Ric24");
  EXPECT_EQ(ChiaveNumeroRicevuta(2005), "NP_Ric05");
  EXPECT_EQ(Mostrato(), 1);
  // The file holds the next number to give out: the window showed 1, so it now contains 2.
  EXPECT_EQ(qortest::ReadLines(dati + "NP_Ric24.dat").at(0), "2");
  EXPECT_EQ(Mostrato(), 2);  // taken when the window opened, though nothing was printed

  // The number corrected to 10 and confirmed: this receipt is 10, the next 11.
  Apri([](TFormRicevuta& f) {
    // Changing the number is what reveals the button, which is hidden when the window opens. The
    // answer must be queued before the click, since the click itself asks the question.
    f.SpinEdit1.Value = 10;
    ASSERT_TRUE(f.SpeedButton1.Visible);
    qortest::Rispondi(true);
    f.SpeedButton1.Click();
  });
  EXPECT_EQ(qortest::Domande().back(), "Confermi aggiornamento numero progressivo relativo all'anno 2024");
  EXPECT_EQ(Mostrato(), 11);
}

TEST_F(RicevutaTest, NoReceiptOpensWhenTheCounterCannotBeAdvanced) {
  // A folder with the counter's name makes the file impossible to write without relying on
  // permissions.
  ASSERT_TRUE(ForceDirectories(dati + "NP_Ric24.dat"));  // a folder where the counter should be
  ModalDriver::Reset();
  ApriRicevuta(ArchClienti, 5, 6, 2024, "", 0);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRicevuta").empty());
}

TEST_F(RicevutaTest, MemoLinesBecomeDescriptionsOfAtMost60WithTheAmountOnTheFirst) {
  std::string lunga;
  for (int i = 0; i < 26; ++i) lunga += "abcd ";  // 130 characters
  // Two lines of 60 hold only 120 characters, so 130 need a third.
  RigheRicevuta({lunga}, 150);
  const std::vector<std::string> d = Descrizioni();
  ASSERT_EQ(d.size(), 3u);
  for (const auto& s : d) EXPECT_LE(s.size(), 60u) << s;
  std::string unite;
  for (const auto& s : d) unite += s;
  // Only the start of the joined text is compared, so spaces dropped at a line break do not
  // matter.
  EXPECT_EQ(unite.find("abcd abcd"), 0u);
  ASSERT_NE(ListaRigheDoc.PrimaRigaDoc, nullptr);
  EXPECT_DOUBLE_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 1);
  EXPECT_DOUBLE_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo, 150);
  EXPECT_DOUBLE_EQ(ListaRigheDoc.PrimaRigaDoc->Importo, 150);
  // The amount sits on one line only; repeated on all three it would total 450 instead of 150.
  EXPECT_DOUBLE_EQ(ListaRigheDoc.PrimaRigaDoc->Psucc->Importo, 0);

  // Each call replaces the lines of the one before, so the three above must be gone.
  RigheRicevuta({}, 150);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);  // no line carries the amount
  // An empty memo line is dropped and does not become an empty document line.
  RigheRicevuta({"uno", "", "due"}, 5);
  EXPECT_EQ(Descrizioni(), (std::vector<std::string>{"uno", "due"}));
}

TEST_F(RicevutaTest, WindowFillsFromTheCounterpartAndKeepsPrintButtonsOffWithoutALayout) {
  Apri([](TFormRicevuta& f) {
    EXPECT_EQ(f.Caption, "Ricevuta");
    EXPECT_EQ(f.Edit2.Text(), "Rossi Mario");
    EXPECT_EQ(f.Edit3.Text(), "srl");
    EXPECT_EQ(f.Edit4.Text(), "Via Roma 1");
    // Joined from three fields in postal order: Cap, Citta, Prov.
    EXPECT_EQ(f.Edit5.Text(), "10100 Torino TO");
    // "Saldo fattura" is 13 characters long; whatever the memo holds after it is ignored.
    EXPECT_EQ(f.Memo1.Text().substr(0, 13), "Saldo fattura");
    EXPECT_FALSE(f.SpeedButton1.Visible);
    EXPECT_FALSE(f.Edit6.Text().empty());
    // The casts give the list a single element type, so the buttons can be checked in one loop.
    for (TControl* c : {static_cast<TControl*>(&f.BitBtn8), static_cast<TControl*>(&f.BitBtn3),
                        static_cast<TControl*>(&f.BitBtn_Pdf), static_cast<TControl*>(&f.BitBtn2)})
      EXPECT_FALSE(c->Enabled);
    // A name alone enables the buttons at once: no layout called "Ricevuta" exists in the folder
    // during this test. A blank name, further down, disables them again.
    f.Edit7.Text = "Ricevuta";
    EXPECT_TRUE(f.BitBtn3.Enabled);
    EXPECT_TRUE(f.BitBtn8.Enabled);
    f.Edit7.Text = " ";
    EXPECT_FALSE(f.BitBtn_Pdf.Enabled);
    f.Edit7.Text = "Mio";
  });
  // The layout name is remembered for the next receipt, in the preferences that outlive the run.
  EXPECT_EQ(UltArchivi.RicevtVal1, "Mio");
  // The first window was cancelled, so the name is kept without any confirmation or printing.
  Apri([](TFormRicevuta& f) { EXPECT_EQ(f.Edit7.Text(), "Mio"); });
}

TEST_F(RicevutaTest, BadAmountPrintsNothingAndMissingLayoutIsReported) {
  Apri([](TFormRicevuta& f) {
    f.Edit7.Text = "Nessuno";
    f.Edit1.Text = "12x";
    ModalDriver::Reset();
    f.BitBtn3.Click();
    const std::vector<std::string> d = qortest::Domande();
    // One message only, although the layout is missing too: the amount is checked first and a bad
    // one stops the print there.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].find("12x"), std::string::npos) << d[0];
    EXPECT_TRUE(ModalDriver::ShownOf("TPrintDialog").empty());
    EXPECT_FALSE(StampaRicevuta(true, false));

    f.Edit1.Text = "12";
    // Clears the messages about the amount, so the one found below can only concern the layout.
    ModalDriver::Reset();
    EXPECT_FALSE(StampaRicevuta(true, false));
    EXPECT_FALSE(qortest::Domande().empty());  // the layout that cannot be read is told
  });
}

TEST_F(RicevutaTest, DocumentContextIsPutBack) {
  // Type 5 and year 2023 differ from the receipt's own 0 and 2024, so a value that is not restored
  // shows up.
  DocAttivo.TipoDocAttivo = 5;
  DocAttivo.AnnoLavoro = 2023;
  AzzeraTestata();
  TestataDoc.NomeDestinatario = "Documento aperto";
  TestataDoc.TotaleDocumento = 77;
  Apri([](TFormRicevuta& f) {
    EXPECT_EQ(DocAttivo.TipoDocAttivo, 0u);
    f.Edit7.Text = "Nessuno";
    // The print fails for want of a layout, but the header is filled before that, which is enough
    // to overwrite the open document's data.
    StampaRicevuta(true, false);  // fills the header
    EXPECT_EQ(TestataDoc.NomeDestinatario, "Rossi Mario");
    // Number 1 is written with two digits.
    EXPECT_EQ(TestataDoc.NumeroDocTesto, "01");
  });
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 5u);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2023);
  EXPECT_EQ(TestataDoc.NomeDestinatario, "Documento aperto");
  EXPECT_DOUBLE_EQ(TestataDoc.TotaleDocumento, 77);
}

TEST_F(RicevutaTest, PdfCarriesTheReceiptProposedAsRicNumberAndName) {
  // The distributed invoice layout is copied under the name typed into `Edit7` below.
  ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dati + "Ricevuta.Pdp"));
  std::string proposto;
  const std::string pdf = dati + "ricevuta.pdf";
  // Stands in for the user: it notes the proposed name, puts a path in the test folder in its
  // place and accepts.
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
    auto& d = dynamic_cast<TSaveDialog&>(cd);
    proposto = d.FileName;
    d.FileName = pdf;
    return true;
  });
  std::string lunga;
  for (int i = 0; i < 26; ++i) lunga += "abcd ";
  Apri([&](TFormRicevuta& f) {
    f.Edit7.Text = "Ricevuta";
    f.Memo1.Text = "Saldo fattura 7 " + lunga;
    f.BitBtn_Pdf.Click();
  });
  EXPECT_EQ(proposto, "Ric N 01 Rossi Mario");
  EXPECT_TRUE(qortest::Domande().back().find("ricevuta.pdf") != std::string::npos) << qortest::Domande().back();
  ASSERT_TRUE(FileExists(pdf));
  // Needs the `pdftotext` command on the machine. Only short phrases are looked for, because the
  // long memo text is split over several lines.
  const std::string testo = qortest::UscitaComando("pdftotext '" + pdf + "' -");
  EXPECT_NE(testo.find("Rossi Mario"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Saldo fattura 7"), std::string::npos) << testo;
}

TEST_F(RicevutaTest, PreviewIsTitledBuonoNumberAndYear) {
  ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dati + "Ricevuta.Pdp"));
  Apri([](TFormRicevuta& f) {
    f.Edit7.Text = "Ricevuta";
    ModalDriver::Reset();
    f.BitBtn8.Click();
    const auto anteprime = ModalDriver::ShownOf("TFormAntpSt");
    ASSERT_EQ(anteprime.size(), 1u);
    // The receipt number in two digits, then the last two of the year: 1 of 2024 gives "01-24".
    EXPECT_EQ(anteprime[0].Caption, "Buono 01-24");
  });
}

}  // namespace qoRicevuta_test
