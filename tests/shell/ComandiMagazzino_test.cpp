// The main window's warehouse commands reach the real windows: "Magazzino" > "Ricerca" the
// journal search through its hook, "Quantità Attuale ..." > "Visualizza / Ricerca" the viewer
// through the command routines, both on an empty period and with empty presets.
#include <gtest/gtest.h>

#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmComandi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMqtaForm.h"
#include "warehouse/qoPnMricForm.h"

namespace {

class ComandiMagazzinoTest : public qortest::ArchiviDistribuitiTest {};

TEST_F(ComandiMagazzinoTest, BothWindowsOpenFromTheirCommands) {
  RegistraServiziAvvio();
  std::string ricerca, quantita;
  bool filtroCodice = true;
  qortest::Script<TFormPnMric>([&](TFormPnMric& f) {
    ricerca = f.Caption;
    filtroCodice = f.CheckBox10.Checked;
    f.BitBtn1.Click();
  });
  ApriRicercaPnotaMag("", "", false);
  qortest::Script<TFormPnMqta>([&](TFormPnMqta& f) {
    quantita = f.Caption;
    f.BitBtn1.Click();
  });
  RoutineComandi.ApriMovimentiQta(0, 0, 0);
  EXPECT_EQ(ricerca, "Prima Nota Magazzino - Ricerca");
  EXPECT_FALSE(filtroCodice);
  EXPECT_EQ(quantita, "Visualizza i movimenti relativi alla Quantità Attuale");
}

}  // namespace
