// The line import's settings window and the choice of the file: when the dialog is asked, what it
// proposes, cancelling, and layouts outside the five kept within them.
#include "documents/qoImpDat.h"

#include <gtest/gtest.h>

#include "archive/qoParUltVendite.h"
#include "common/qoCartProg.h"
#include "documents/qoImpDatForm.h"
#include "platform/os/Beep.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Checks how the line import picks its file and keeps its settings in the three ImpDat values of
// UltDocumenti: path, ask-every-time flag and layout index. Tests set those values, queue scripts
// for the dialogs they expect, then call the import functions and read the values back. A script
// must be queued before the call that opens its window, and one script serves one opening.
class ImpDatTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // Both file dialogs are expected to start in this folder, whatever the stored path.
    CartelleProgramma.CartellaProgramma = "/prog/";
    ResetBeepCount();
  }
  static void Parametri(std::function<void(TFormpImpDat&)> fn) {
    qortest::Script<TFormpImpDat>([fn](TFormpImpDat& f) { fn(f); });
  }
};

TEST_F(ImpDatTest, FileChoiceAsksOnlyWhenItMust) {
  // A null choice means cancel when the dialog is shown and is unused otherwise. An empty expected
  // name means that no file was chosen.
  struct Caso {
    const char* nome;
    std::string memorizzato;
    bool ogniVolta;
    bool dialogo;        // the dialog is shown
    const char* scelto;  // what the user picks there; null cancels
    const char* atteso;
  } casi[] = {
      {"stored, not asked", "/dati/righe.csv", false, false, nullptr, "/dati/righe.csv"},
      {"none stored: asked anyway", "", false, true, "/dati/altro.txt", "/dati/altro.txt"},
      {"asked every time", "/dati/righe.csv", true, true, "/dati/nuovo.csv", "/dati/nuovo.csv"},
      {"cancelled", "/dati/righe.csv", true, true, nullptr, ""},
      {"none stored, cancelled", "", false, true, nullptr, ""},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // Forgets the dialogs of the previous case, so that the count of shown dialogs below concerns
    // this case alone.
    ModalDriver::Reset();
    ResetBeepCount();
    UltDocumenti.ImpDatVal1 = c.memorizzato;
    UltDocumenti.ImpDatVal2 = c.ogniVolta;
    // Holds a copy of what the dialog proposed, so it can be checked after the call has returned.
    TOpenDialog visto;
    if (c.dialogo)
      ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
        auto& o = static_cast<TOpenDialog&>(d);
        visto.Title = o.Title;
        visto.FileName = o.FileName;
        visto.InitialDir = o.InitialDir;
        visto.Filter = o.Filter;
        if (!c.scelto) return false;
        o.FileName = c.scelto;
        return true;
      });
    TOpenDialog dialogo;
    // A starting value that no case expects: cancelling must empty the name, not leave it as it
    // was.
    std::string nome = "prima";
    // The first character of the expected name decides the result: 1 for a name, 0 for an empty
    // one.
    EXPECT_EQ(ScegliFileImportazione(nome, dialogo), *c.atteso ? 1 : 0);
    EXPECT_EQ(nome, c.atteso);
    EXPECT_EQ(ModalDriver::ShownOf("TOpenDialog").size(), c.dialogo ? 1u : 0u);
    EXPECT_EQ(BeepCount(), *c.atteso ? 1 : 0) << "a beep confirms a name";
    if (c.dialogo) {
      EXPECT_EQ(visto.Title, "Importare i dati da:");
      EXPECT_EQ(visto.InitialDir, "/prog/");
      EXPECT_EQ(visto.FileName, c.memorizzato.empty() ? "" : "righe.csv") << "the stored name without its folder";
      EXPECT_EQ(visto.Filter, "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*");
    }
  }
}

TEST_F(ImpDatTest, SettingsWindowShowsAndStoresTheThreeSettings) {
  UltDocumenti.ImpDatVal1 = "/dati/a.txt";
  UltDocumenti.ImpDatVal2 = false;
  // One past the list on purpose: the five layouts have indexes 0 to 4.
  UltDocumenti.ImpDatVal3 = 7;
  std::vector<std::string> layout;
  Parametri([&](TFormpImpDat& f) {
    EXPECT_EQ(f.Edit1.Text, "/dati/a.txt");
    EXPECT_FALSE(f.CheckBox1.Checked);
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 4) << "a layout past the list shows as the last";
    EXPECT_FALSE(f.BitBtn3.Visible) << "no help";
    for (int i = 0; i < f.RadioGroup1.Items.Count(); ++i) layout.push_back(f.RadioGroup1.Items[i]);
    f.BitBtn1.Click();
  });
  ApriParametriImportazione();
  // OK stores what the group shows, so the 7 is replaced by 4 although the choice was never
  // touched.
  EXPECT_EQ(UltDocumenti.ImpDatVal3, 4);
  // The order matters as much as the texts, since the stored setting is the position in this list.
  EXPECT_EQ(layout, (std::vector<std::string>{"AF (codice CR descrizione CR quantità CR prezzo) CR",
                                              "CSV (codice; descrizione; quantità; prezzo) CR",
                                              "CSV (codice; quantità; prezzo) CR", "CSV (codice; quantità) CR",
                                              "CSV (codice) CR"}));

  // "Scegli ..." puts the chosen path in the field; OK stores the three controls.
  ModalDriver::ScriptDialog("TOpenDialog", [](TCommonDialog& d) {
    auto& o = static_cast<TOpenDialog&>(d);
    EXPECT_EQ(o.Title, "Nome file di testo da importare");
    EXPECT_EQ(o.InitialDir, "/prog/");
    o.FileName = "/dati/b.csv";
    return true;
  });
  Parametri([](TFormpImpDat& f) {
    // This opens the file dialog from inside the settings window, so the dialog's script had to be
    // queued before the window was opened.
    f.Button1.Click();
    f.CheckBox1.Checked = true;
    f.RadioGroup1.ItemIndex = 2;
    f.BitBtn1.Click();
  });
  ApriParametriImportazione();
  EXPECT_EQ(UltDocumenti.ImpDatVal1, "/dati/b.csv");
  EXPECT_TRUE(UltDocumenti.ImpDatVal2);
  EXPECT_EQ(UltDocumenti.ImpDatVal3, 2);

  // "Annulla", or closing, leaves them.
  Parametri([](TFormpImpDat& f) {
    // All three controls are changed, so each stored value would show a difference if cancelling
    // saved it.
    f.Edit1.Text = "x";
    f.CheckBox1.Checked = false;
    f.RadioGroup1.ItemIndex = 0;
    f.BitBtn2.Click();
  });
  ApriParametriImportazione();
  // The script was used by the opening above; this one has none and ends without OK, which covers
  // plain closing.
  ApriParametriImportazione();
  EXPECT_EQ(UltDocumenti.ImpDatVal1, "/dati/b.csv");
  EXPECT_TRUE(UltDocumenti.ImpDatVal2);
  EXPECT_EQ(UltDocumenti.ImpDatVal3, 2);
}

TEST_F(ImpDatTest, LayoutReadIsKeptWithinTheFive) {
  // Both ends are covered: -3 reads as 0, while 5 and 99 read as 4. Only the first pair names its
  // type, and the others take it by deduction.
  for (auto [kept, read] : {std::pair{-3, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 4}, {99, 4}}) {
    UltDocumenti.ImpDatVal3 = kept;
    EXPECT_EQ(LeggiLayoutImportazione(), read) << kept;
  }
}

}  // namespace
