/*
 * Runs the supplier's under-stock search from start to finish, with scripted handlers pressing the
 * buttons of the windows it opens. The fixture loads three items into the global ArchArticoli, and
 * the outcome is read back from the ValidoSel flags left on its elements.
 */
#include "warehouse/qoSscForn.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoQtaSscForm.h"

namespace qoSscForn_test {

// The supplier order's "Ricerca Articoli Sottoscorta": the supplier's items found by the search,
// those below their minimum stock kept, the quantities window confirmed.
class SottoscortaFornitoreTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 10, 1, false, 14, true},
                              {"Descrizione", 20, 3, false, 14, true},
                              {"Scorta Minima", 9, 12, true, 14, true},
                              {"Quantità Attuale", 9, 22, true, 14, true},
                              {"Fornitori", 30, 23, false, 14, true}});
    // Only A1 meets both conditions: ROSSI supplies it and 3 is below 10. A2 holds 30 against 10,
    // and A3 is short but belongs to BIANCHI.
    a.Elemento({"A1", "Vite", "10", "3", "ROSSI"});
    a.Elemento({"A2", "Dado", "10", "30", "ROSSI"});
    a.Elemento({"A3", "Chiodo", "10", "1", "BIANCHI"});
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
  }
  void TearDown() override {
    // The search window is released while the archive it worked on still exists.
    LiberaFinestraRicerca();
    delete ArchArticoli;
    ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }
  // Lists the selected items in archive order, two code characters and a comma each, hence "A1,"
  // for one item.
  static std::string Scelti() {
    std::string s;
    for (const ELEM* e = ArchArticoli->PE; e; e = e->Psucc)
      if (e->ValidoSel) s += e->STR_ELEM.s.substr(0, 2) + ",";
    return s;
  }
};

TEST_F(SottoscortaFornitoreTest, TheSuppliersItemsUnderStockAreChosen) {
  std::string titolo;
  qortest::Script<TFormRicer>([&](TFormRicer& r) {
    titolo = r.Caption;
    r.Button_TuttiTab.Click();
  });
  bool quantita = false;
  qortest::Script<TFormQtaSsc>([&](TFormQtaSsc& f) {
    quantita = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(RicercaSottoscortaFornitore("ROSSI"));
  EXPECT_NE(titolo.find("Articoli del fornitore ROSSI"), std::string::npos) << titolo;
  EXPECT_TRUE(quantita);
  EXPECT_EQ(Scelti(), "A1,");
}

TEST_F(SottoscortaFornitoreTest, NothingUnderStockOpensNoQuantities) {
  qortest::Script<TFormRicer>([](TFormRicer& r) { r.Button_TuttiTab.Click(); });
  // The quantity starts at 10 + 20 + 9 = 39; the new text must fill all nine characters or
  // Fornitori would shift.
  ArchArticoli->PE->STR_ELEM.s.replace(39, 9, "      50 ");  // A1 now holds 50
  EXPECT_FALSE(RicercaSottoscortaFornitore("ROSSI"));
  EXPECT_EQ(qortest::Domande().back(), "Gli articoli selezionati non sono in \"sottoscorta\".");
}

}  // namespace qoSscForn_test
