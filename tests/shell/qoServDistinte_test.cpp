// The detail window's "Distinta Base" through the registered editor: the bill's cost goes into the
// line's cost and the price is made from it, each by its own line-mode option of the editor, as
// ticked in the editor before " OK " (without "Il Peso del Prodotto Finito e Costo attuale" the bill
// hands back no cost, so no price either).
#include "shell/qoServDistinte.h"

#include <gtest/gtest.h>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoProduz.h"
#include "warehouse/qoProduzForm.h"

namespace qoServDistinte_test {

// Checks how a bill of materials, edited from a document line, feeds that line's cost and price.
// SetUp writes a small items archive, loads it, creates the detail window and registers the bill
// editor, in that order. The test then fills grid row 1, queues a script for TFormProduz and calls
// DistintaRiga, which opens the editor and brings its result back into the grid. The window has to
// exist before its grid is touched, and TearDown frees it before the base class cleans up.
class ServDistinteTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice Articolo", 10, 1},
                              {"Descrizione", 20, 3},
                              {"Unita", 2, 4},
                              {"Prezzo 1", 10, 6},
                              {"Ricarico %", 6, 15},
                              {"Costo Ultimo", 8, 28, true},
                              {"Peso", 8, 48, true, 13},
                              {"Composto", 1, 59}});
    // P1 is the product, with price 10,00 and a markup of 50; V1 is the component, with a last
    // cost of 2,00. These figures give the amounts expected in the test.
    a.Elemento({"P1", "Prodotto", "PZ", "10,00", "50", "", "", "N"});
    a.Elemento({"V1", "Vite", "PZ", "", "", "2,00", "", "N"});
    // Written first, then loaded: Carica needs the archive that Scrivi has put on disk.
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    ParametriSys.FormatoCosti = ParametriSys.FormatoQuantita = 12;
    DocAttivo.TipoDocAttivo = 1;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
    // The document is marked as editable, since the test changes the line.
    StatoTestata.DocumentoModificabile = true;
    FinestraDettaglio()->JvSg.RowCount = 10;
    // DistintaRiga reaches the editor through the registered services, so this has to come before
    // the test body.
    RegistraServiziDistinte();
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    ArchiviTest::TearDown();
  }
};

TEST_F(ServDistinteTest, CostAndPriceFollowTheEditorsLineOptions) {
  struct Caso {
    bool costo, prezzo;
    const char* colonnaCosto;
    const char* colonnaPrezzo;
  };
  // Two V1 at 2,00 make a cost of 4,00, and 4,00 plus 50% makes a price of 6,00. With the cost
  // option off the line keeps its 1,00 and 10,00 even if the price option is on, because there is
  // no new cost to start from.
  for (const Caso& c : {Caso{true, true, "4,00", "6,00"}, Caso{true, false, "4,00", "10,00"},
                        Caso{false, true, "1,00", "10,00"}, Caso{false, false, "1,00", "10,00"}}) {
    TStringGrid& g = FinestraDettaglio()->JvSg;
    // The same row serves all four cases, so each cell is set again; the bill cell is emptied so
    // that the check after the call cannot pass on the bill of the previous case.
    g.Cells(colCodice, 1) = "P1";
    g.Cells(colQuantita, 1) = "1";
    g.Cells(colPrezzo, 1) = "10,00";
    g.Cells(colCosto, 1) = "1,00";
    g.Cells(colDistinta, 1) = "";
    g.Row = 1;
    qortest::Script<TFormProduz>([&c](TFormProduz& f) {
      f.CheckBox1.Checked = c.costo;
      f.CheckBox4.Checked = c.prezzo;
      f.JvSg.Cells(cdCodice, 1) = "V1";
      f.JvSg.Cells(cdQuantita, 1) = "2";
      f.JvSg.Cells(cdCosto, 1) = "2,00";
      f.OkClick(nullptr);
    });
    DistintaRiga();
    // Names the case in a failure: "10" is cost on, price off.
    const std::string quale = std::to_string(c.costo) + std::to_string(c.prezzo);
    EXPECT_FALSE(TestoVuoto(g.Cells(colDistinta, 1))) << quale;
    const std::string costo = g.Cells(colCosto, 1);
    // The cost cell may hold either the plain text or the form CifraTesto gives it; both stand for
    // the same amount.
    EXPECT_TRUE(costo == c.colonnaCosto || costo == CifraTesto(c.colonnaCosto)) << quale << " " << costo;
    EXPECT_EQ(g.Cells(colPrezzo, 1), c.colonnaPrezzo) << quale;
  }
}

}  // namespace qoServDistinte_test
