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

class PercorsoEtichetteTest : public qortest::PercorsoTest {};

TEST_F(PercorsoEtichetteTest, ThreeItemsFromTheMenuPrintThreeLabels) {
  const std::string stampe = qortest::NewTempDir("stampe");
  ResetPrinter();
  SetPrintHeadless(true);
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
    ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
      Printer().OutputFile = pdf;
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
  for (const char* codice : {"ETICH1", "ETICH2", "ETICH3"}) EXPECT_NE(testo.find(codice), std::string::npos) << testo;
  EXPECT_NE(testo.find("ETICHETTA prova tre"), std::string::npos) << testo;
  EXPECT_EQ(testo.find("ETICH4"), std::string::npos);
}

}  // namespace qoPercorsoEtichette
