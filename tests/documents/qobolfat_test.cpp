// The numbering-series chooser: single series without a window, the series names kept in the
// shared settings, the single-series switch and its enabling, and a cancel that changes nothing.
#include "documents/qobolfat.h"

#include <gtest/gtest.h>

#include "archive/qoParMul.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "documents/qobolfatForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Scripts the chooser's modal window and checks what it leaves behind. A test first queues a
// closure with Finestra, then calls ScegliBollettario; when the window opens, the closure works
// its controls and presses a button, and the call returns whether a choice was confirmed. Tabella
// gives the settings record of a named kind, for preparing a case or checking it afterwards. The
// other reads take no kind and depend on DocAttivo.TipoDocAttivo, which the chooser itself
// changes.
class BolFatTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 3;
  }
  // LeggiIndiceTipoDoc takes no argument, so the wanted kind is made active just for the lookup
  // and the former one put back. The result is a reference into Bollettari: writing through it
  // changes the live settings.
  static RecBollettari& Tabella(uint32_t tipo) {
    const TipoDocumento prima = DocAttivo.TipoDocAttivo;
    DocAttivo.TipoDocAttivo = tipo;
    RecBollettari& t = Bollettari[LeggiIndiceTipoDoc()];
    DocAttivo.TipoDocAttivo = prima;
    return t;
  }
  // fn is copied into the queued closure, so a temporary lambda may be passed. Whatever that
  // lambda captures by reference must still exist when the window opens.
  static void Finestra(std::function<void(TFormBolFat&)> fn) {
    qortest::Script<TFormBolFat>([fn](TFormBolFat& f) { fn(f); });
  }
};

TEST_F(BolFatTest, ASingleSeriesKindShowsNothingUnlessForced) {
  Tabella(2).BollettarioUnicoOk = true;
  // Series 4 is active beforehand, so the 0 read below must come from the single-series rule and
  // not from an untouched table.
  Tabella(2).BollettarioAttivo = 4;
  EXPECT_TRUE(ScegliBollettario(2, false));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 2u);
  EXPECT_EQ(LeggiBollettario(), 0);

  Finestra([](TFormBolFat& f) {
    EXPECT_EQ(f.RadioGroup1.Caption, " Nomi Bollettari DdT ");
    EXPECT_TRUE(f.CheckBox1.Checked);
    EXPECT_FALSE(f.CheckBox2.Visible);
    EXPECT_FALSE(f.RadioGroup1.Enabled);
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ScegliBollettario(2, true));
}

TEST_F(BolFatTest, ChosenSeriesBecomesCurrentAndSingleSeriesResetsTheDefault) {
  Tabella(1).BollettarioPredefinito = 3;
  Finestra([](TFormBolFat& f) {
    EXPECT_EQ(f.Caption, "Scelta del bollettario");
    EXPECT_EQ(f.RadioGroup1.Caption, " Nomi Bollettari Fatture ");
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 3);
    EXPECT_EQ(f.Edit1.Text(), "Fatture");
    EXPECT_EQ(f.Edit4.Text(), "D");
    // 5 differs from the default 3, so the checks below can tell the current series from the
    // default one.
    f.RadioGroup1.ItemIndex = 5;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ScegliBollettario(1, false));
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 1u);
  EXPECT_EQ(LeggiBollettario(), 5);
  EXPECT_EQ(Tabella(1).BollettarioPredefinito, 3);

  Finestra([](TFormBolFat& f) {
    f.RadioGroup1.ItemIndex = 2;
    // Series 2 is picked together with the single-series box; the box wins, and both current and
    // default series end at 0.
    f.CheckBox1.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ScegliBollettario(1, false));
  EXPECT_TRUE(Tabella(1).BollettarioUnicoOk);
  EXPECT_EQ(Tabella(1).BollettarioPredefinito, 0);
  EXPECT_EQ(LeggiBollettario(), 0);
  EXPECT_EQ(LeggiBollettarioPredefinito(), 0);
}

TEST_F(BolFatTest, EnablingFollowsTheTwoBoxes) {
  struct Caso {
    bool unico, modifica;
    bool modificaVisibile, gruppo, nomi;
  } casi[] = {
      {false, false, true, true, false},
      {false, true, true, true, true},
      {true, false, false, false, false},
      {true, true, false, false, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.unico) + std::to_string(c.modifica));
    Finestra([&](TFormBolFat& f) {
      // CheckBox2 is set first, so in the last case the single-series box must hide and override a
      // tick already made.
      f.CheckBox2.Checked = c.modifica;
      f.CheckBox1.Checked = c.unico;
      EXPECT_EQ(f.CheckBox2.Visible, c.modificaVisibile);
      EXPECT_EQ(f.RadioGroup1.Enabled, c.gruppo);
      for (int i = 0; i < NUM_BOLLETTARI; ++i) EXPECT_EQ(f.EditNome(i).Enabled, c.nomi) << i;
      f.BitBtn2.Click();
    });
    ScegliBollettario(4, true);
  }
}

TEST_F(BolFatTest, NamesAreStoredInTheSharedSettingsOnlyWithConsentiModifica) {
  // Typed without "Consenti modifica" (as a script can, though the edits are disabled): not kept.
  Finestra([](TFormBolFat& f) {
    f.Edit2.Text = "Non salvato";
    f.BitBtn1.Click();
  });
  ScegliBollettario(3, true);
  EXPECT_EQ(LeggiNomeBollettario(1), "B");

  Finestra([](TFormBolFat& f) {
    f.CheckBox2.Checked = true;
    f.Edit3.Text = "Estero";
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 2) << "changing a name selects its series";
    // Clearing this name also selects its series, which is why the current series is 1 below and
    // not the 2 of "Estero".
    f.Edit2.Text = "";
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ScegliBollettario(3, true));
  EXPECT_EQ(LeggiBollettario(), 1);
  const std::string file = qortest::ReadFileBytes(PercorsoParametriMulti());
  EXPECT_NE(file.find("Estero"), std::string::npos);
  // Read back from the file, as another station would: a cleared name shows its letter.
  AzzeraParametriMulti();
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(LeggiNomeBollettario(2), "Estero");
  EXPECT_EQ(LeggiNomeBollettario(1), "B");
}

TEST_F(BolFatTest, AnnullaChangesNothing) {
  // Series 1 differs both from 0 and from the 4 picked in the window, so a reset and a kept choice
  // would each be noticed.
  Tabella(5).BollettarioAttivo = 1;
  Finestra([](TFormBolFat& f) {
    f.CheckBox2.Checked = true;
    f.Edit1.Text = "Altro";
    f.RadioGroup1.ItemIndex = 4;
    f.CheckBox1.Checked = true;
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ScegliBollettario(5, false));
  EXPECT_EQ(LeggiBollettario(), 1);
  EXPECT_FALSE(Tabella(5).BollettarioUnicoOk);
  EXPECT_EQ(LeggiNomeBollettario(0), "A");
  EXPECT_FALSE(qortest::ReadFileBytes(PercorsoParametriMulti()).find("Altro") != std::string::npos);
}

}  // namespace
