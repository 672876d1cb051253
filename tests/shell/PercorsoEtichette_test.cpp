// A new user's road to labels: "Anagrafica" > "Articoli" > "Etichette" on a fresh program folder,
// three items chosen in the search window, the shipped layout "Articoli" proposed, "Anteprima",
// then "Stampa" to a file: the PDF holds the three labels.
#include <string>

#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "masterdata/qoRicerForm.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoStEtic.h"
#include "printing/qoStEticForm.h"
#include "printing/qoStEticStampa.h"
#include "printing/qomodpdpDis.h"
#include "shell/Qor_PgmForm.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoPercorsoEtichette {

class PercorsoEtichetteTest : public qortest::PercorsoTest {
 protected:
  void Strada(bool stampante);
};

// The road, with or without a printer known: the labels of the three items chosen, each once.
// Without a printer the print dialog asks for the PDF's name; with one the job is printed to a
// file as before.
void PercorsoEtichetteTest::Strada(bool stampante) {
  {
    const std::string stampe = qortest::NewTempDir("stampe");
    ResetPrinter();
    // The printers' check is live: no job is recorded in place of a printer.
    SetPrintHeadless(false);
    if (stampante)
      SetPrintersForTest({"Ufficio"}, 0);
    else
      SetPrintersForTest({}, -1);
    SetPrintFolder(stampe);
    TForm1 principale;
    ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
    AccodaElementi(ArchArticoli, {{{1, "ETICH1"}, {2, "8012345000012"}, {3, "ETICHETTA prova uno"}, {6, "1,50"}},
                                  {{1, "ETICH2"}, {2, "8012345000029"}, {3, "ETICHETTA prova due"}, {6, "2,50"}},
                                  {{1, "ETICH3"}, {2, "8012345000036"}, {3, "ETICHETTA prova tre"}, {6, "3,50"}}});

    qortest::Script<TFormRicer>([](TFormRicer& r) {
      r.ComboBox_Testo1.Text = "ETICH";
      r.Button_CercaArchivio.Click();
      r.Button_TuttiTab.Click();
    });
    const std::string pdf = stampe + "etichette.pdf";
    int anteprima = 0;
    qortest::Script<TFormStEtic>([&](TFormStEtic& f) {
      EXPECT_EQ(f.NomeLayout, "Articoli");
      f.Button_Anteprima.Click();
      anteprima = StatoEtichette.Etichette;
      ModalDriver::ScriptDialog("TPrintDialog", [pdf, stampante](TCommonDialog& d) {
        auto& p = dynamic_cast<TPrintDialog&>(d);
        EXPECT_EQ(p.SoloFile, !stampante);
        if (stampante)
          Printer().OutputFile = pdf;
        else
          p.PrintFileName = pdf;
        return true;
      });
      f.Button_Stampa.Click();
    });
    principale.Voce("Anagrafica/Articoli/Etichette")->Click();
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    EXPECT_EQ(anteprima, 3);
    EXPECT_EQ(StatoEtichette.Etichette, 3);
    ASSERT_TRUE(FileExists(pdf));
    const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
    for (const char* codice : {"ETICH1", "ETICH2", "ETICH3"}) {
      const size_t primo = testo.find(codice);
      EXPECT_NE(primo, std::string::npos) << testo;
      EXPECT_EQ(testo.find(codice, primo + 1), std::string::npos) << codice << " due volte\n" << testo;
    }
    EXPECT_NE(testo.find("ETICHETTA prova tre"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("ETICH4"), std::string::npos);
  }
  ResetPrinter();
  SetPrintHeadless(true);
}

TEST_F(PercorsoEtichetteTest, ThreeItemsFromTheMenuPrintThreeLabels) { Strada(true); }
TEST_F(PercorsoEtichetteTest, WithNoPrinterTheThreeLabelsGoToThePdfNamedInTheDialog) { Strada(false); }

}  // namespace qoPercorsoEtichette
