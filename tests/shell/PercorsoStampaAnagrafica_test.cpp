// A new user's road to a list of clients: "Anagrafica" > "Clienti" > "Stampa" on a fresh program
// folder, two clients chosen in the search window, the list printed as a table, "PDF ->": the PDF
// lists both and no other.
#include <string>

#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "masterdata/qoRicerForm.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoAStGrfForm.h"
#include "printing/qoStAnagForm.h"
#include "shell/Qor_PgmForm.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoPercorsoStampaAnagrafica {

class PercorsoStampaAnagraficaTest : public qortest::PercorsoTest {};

TEST_F(PercorsoStampaAnagraficaTest, TwoClientsFromTheMenuPrintedAsATableToPdf) {
  const std::string stampe = qortest::NewTempDir("stampe");
  // Printer state is global to the process, so it is reset before the headless mode and the output
  // folder are set for this test.
  ResetPrinter();
  SetPrintHeadless(true);
  SetPrintFolder(stampe);
  TForm1 principale;
  ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
  // The third client is the counterexample: the search for "ROSSI" must leave it out, so 3 records
  // in the archive become 2 in the list.
  AccodaElementi(ArchClienti, {{{1, "ROSSI Mario"}}, {{1, "ROSSI Anna"}}, {{1, "BIANCHI Srl"}}});

  // The scripts are queued before the menu click, since the windows they drive open while that
  // click is still running.
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Testo1.Text = "ROSSI";
    r.Button_CercaArchivio.Click();
    r.Button_TuttiTab.Click();
  });
  const std::string pdf = stampe + "clienti.pdf";
  ModalDriver::ScriptDialog("TSaveDialog", [pdf](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = pdf;
    return true;
  });
  // Filled by reference inside the script and checked after the click, so it stays empty if the
  // print window never opens.
  std::string didascalia;
  qortest::Script<TFormStAnag>([&](TFormStAnag& f) {
    didascalia = f.Caption;
    f.CheckBox_Tabellare.Checked = true;
    f.Button_Stampa.Click();
    f.Button_Fine.Click();
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  principale.Voce("Anagrafica/Clienti/Stampa")->Click();
  // A script left over means that a window on the road did not open.
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(didascalia, "N. elementi 2");
  // Fatal, because pdftotext below needs the file; the questions shown on the way are printed to
  // explain a failure.
  ASSERT_TRUE(FileExists(pdf)) << qortest::JoinLines(qortest::Domande());
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(testo.find("ROSSI Mario"), std::string::npos) << testo;
  EXPECT_NE(testo.find("ROSSI Anna"), std::string::npos) << testo;
  // An empty text would pass this check too; the two names found above rule that out.
  EXPECT_EQ(testo.find("BIANCHI"), std::string::npos) << testo;
}

}  // namespace qoPercorsoStampaAnagrafica
