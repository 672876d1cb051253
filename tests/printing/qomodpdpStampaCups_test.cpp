// The print driver through a real CUPS: a scheduler of the test's own with a pass-through queue on
// a file device (support/CodaCups). The test fails, never skips, when the scheduler cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Printers.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpStampa.h"
#include "support/CodaCups.h"
#include "support/TestEnv.h"

namespace cups_test {

class StampaCups : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Cartelle.CartellaDocumenti = dir;
    std::string errore;
    ASSERT_TRUE(coda.Avvia(errore)) << errore;
  }
  qortest::CodaCups coda;
};

TEST_F(StampaCups, EachCopyIsOneJobThatCupsPrints) {
  EXPECT_EQ(Printer().Printers(), std::vector<std::string>{"Prova"});
  RecParametriModello& m = ParametriModello;
  m = RecParametriModello{};
  m.LarghezzaFoglio = 210;
  m.AltezzaFoglio = 297;
  m.YInizioDettaglio = 50;
  m.YFineDettaglio = 250;
  m.PassoDettaglio = 10;
  m.VociDettaglio[1].Cart1 = "Arial";
  m.VociDettaglio[1].Size1 = 10;
  m.VociDettaglio[1].x1 = 20;
  m.VociDettaglio[1].Lung1 = 120;
  ASSERT_TRUE(SalvaModello(dir + "Fattura.Pdp"));
  RecRigaDoc* r = NuovaRiga();
  r->Riga.Descrizione = "Articolo stampato davvero";
  AccodaRiga(r);

  StampaModelloStato.NumeroCopie = 2;
  ASSERT_TRUE(StampaModello("Fattura.Pdp", false, false, true, 0));
  ASSERT_EQ(PrintJobs().size(), 2u);
  for (const TPrintJob& j : PrintJobs()) {
    EXPECT_TRUE(j.Sent);
    EXPECT_EQ(j.Printer, "Prova");
    EXPECT_FALSE(std::filesystem::exists(j.FileName));  // CUPS has its own copy
  }
  EXPECT_TRUE(coda.Attendi(2)) << coda.Diagnosi();
  EXPECT_EQ(coda.LavoriCompletati(), 2);
  const std::string stampa = coda.FileStampa();
  EXPECT_EQ(qortest::ReadFileBytes(stampa).substr(0, 5), "%PDF-");
  EXPECT_NE(qortest::CodaCups::Uscita("pdftotext '" + stampa + "' -").find("Articolo stampato davvero"),
            std::string::npos);
}

}  // namespace cups_test
