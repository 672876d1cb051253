#include "shell/qoResidenti.h"

#include <gtest/gtest.h>

#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "masterdata/qoRicer.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class ResidentiTest : public qortest::QorTest {};

// The resident windows bring the hooks by which neighbouring windows reach each other, and take
// them away when they go.
TEST_F(ResidentiTest, TheResidentWindowsRegisterTheirHooksAndTakeThemAway) {
  CreaFinestreResidenti();
  EXPECT_TRUE(InserisciElementoRicerca);
  EXPECT_TRUE(ServiziTestata.CambiaDestinatario);
  EXPECT_TRUE(ServiziTestata.ModificaStatoDocumento);
  ASSERT_TRUE(ServiziTestata.ApriAnagraficaDestinatario);
  // A recipient that is not in the archive (here: no archive at all) opens nothing.
  ServiziTestata.ApriAnagraficaDestinatario(12345);
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // The entry asks the document total through the total dialog.
  ASSERT_TRUE(ServiziEntrata.ChiediTotaleDocumento);
  double totale = 10;
  bool soloRiga = false, perPrezzo = true;
  EXPECT_FALSE(ServiziEntrata.ChiediTotaleDocumento("Assegna Totale Documento", "Totale Documento", totale, soloRiga,
                                                    perPrezzo, true, true, false, "il prezzo"));
  EXPECT_EQ(ModalDriver::ShownOf("TFormLegTot").size(), 1u);
  LiberaFinestreResidenti();
  EXPECT_FALSE(ServiziEntrata.ChiediTotaleDocumento);
  EXPECT_FALSE(InserisciElementoRicerca);
  EXPECT_FALSE(ServiziTestata.ApriAnagraficaDestinatario);
}

}  // namespace
