// The layout editor and the layout file it writes back: "OK" without a change gives the file as it
// was but for reals of more than two decimals, and a picture chosen with "Sfoglia..." is stored on its own line as the name alone or, with
// "Riporta percorso file", as the whole path, every other line as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qolibNumLeggi.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoModPdP.h"
#include "printing/qoModPdPForm.h"
#include "printing/qomodpdp.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoModPdPFileTest {

const std::string kModello = std::string(QOR_TEST_DATA_DIR) + "/printing/Modello.Pdp";

// Lines of the file (1-based) where two versions differ.
std::vector<int> RigheDiverse(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<int> v;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) v.push_back(static_cast<int>(i + 1));
  return v;
}

class ModPdPFileTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    percorso = dati + "Prova.Pdp";
    ASSERT_TRUE(CopyFile(kModello, percorso));
  }
  void TearDown() override {
    LiberaFinestraModPdP();
    ArchiviDistribuitiTest::TearDown();
  }
  std::string percorso;
};

TEST_F(ModPdPFileTest, OkWithoutAChangeWritesTheFileAsItWasButForTheEditorsTwoDecimals) {
  const std::vector<std::string> prima = qortest::ReadLines(percorso);
  qortest::Script<TFormModPdP>([](TFormModPdP& f) { f.BitBtn1.Click(); });
  EXPECT_TRUE(ApriModificaModelloFinestra("Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
  const std::vector<std::string> dopo = qortest::ReadLines(percorso);
  ASSERT_EQ(dopo.size(), prima.size());
  // The grids show reals with two decimals: only a value with more changes, by its rounding.
  const std::vector<int> diverse = RigheDiverse(prima, dopo);
  EXPECT_FALSE(diverse.empty()) << "the fixture's figures hold values such as 21,125";
  for (int r : diverse) {
    const std::string& a = prima[static_cast<size_t>(r - 1)];
    const size_t virgola = a.find(',');
    ASSERT_NE(virgola, std::string::npos) << r << ": " << a << " -> " << dopo[static_cast<size_t>(r - 1)];
    EXPECT_GT(a.size() - virgola - 1, 2u) << r << ": " << a;
    EXPECT_NEAR(LeggiNumeroOZero(dopo[static_cast<size_t>(r - 1)], 26), LeggiNumeroOZero(a, 26), 0.0051) << r;
  }
}

TEST_F(ModPdPFileTest, TheAdditionalLineFieldChangesOnlyWhenChosen) {
  // The fixture names "Peso netto", which the shipped items archive does not have.
  std::string scelto;
  qortest::Script<TFormModPdP>([&](TFormModPdP& f) {
    EXPECT_EQ(f.ComboCampoAgg.ItemIndex, -1);
    ASSERT_GT(f.ComboCampoAgg.Items.Count(), 2);
    f.ComboCampoAgg.Select(2);
    scelto = f.ComboCampoAgg.Text;
    EXPECT_EQ(f.StringGrid3.Cells(COL_CAMPO, 18), scelto);
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriModificaModelloFinestra("Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
  EXPECT_EQ(qortest::ReadLines(percorso)[5735], scelto);
  // Reopened, the chosen name is selected; "Annulla" writes nothing.
  qortest::Script<TFormModPdP>([](TFormModPdP& f) {
    EXPECT_EQ(f.ComboCampoAgg.ItemIndex, 2);
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ApriModificaModelloFinestra("Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
}

TEST_F(ModPdPFileTest, APictureChosenIsStoredAsItsNameOrWithRiportaPercorsoFileAsItsPath) {
  const std::string cartella = qortest::NewTempDir("loghi");
  struct Caso {
    const char* nome;
    int immagine, riga;   // the picture and the file's line of its name
    bool percorsoIntero;  // "Riporta percorso file"
    std::string scelto;   // the file chosen; empty: the dialog cancelled
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {"name alone", 1, 5729, false, cartella + "Logo2", "Logo2.bmp"},
      {"whole path", 1, 5729, true, cartella + "Logo2", cartella + "Logo2.bmp"},
      {"its own extension kept", 1, 5729, true, cartella + "Marchio.BMP", cartella + "Marchio.BMP"},
      {"third picture, whole path", 3, 5958, true, cartella + "Filigrana.bmp", cartella + "Filigrana.bmp"},
      {"third picture, name alone", 3, 5958, false, cartella + "Filigrana.bmp", "Filigrana.bmp"},
  };
  // What "OK" alone writes from the fixture: the picture's line is all a choice changes.
  qortest::Script<TFormModPdP>([](TFormModPdP& f) { f.BitBtn1.Click(); });
  ASSERT_TRUE(ApriModificaModelloFinestra("Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
  const std::vector<std::string> prima = qortest::ReadLines(percorso);
  ASSERT_GE(prima.size(), 5958u);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(CopyFile(kModello, percorso));
    qortest::Script<TFormModPdP>([&](TFormModPdP& f) {
      f.PageControl1.ActivePage = &f.TabImmagini;
      f.CheckPercorso.Checked = c.percorsoIntero;
      ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
        auto& o = static_cast<TOpenDialog&>(d);
        EXPECT_EQ(o.Title, "File Immagine da inserire");
        EXPECT_EQ(o.Filter, "File BitMap|*.bmp");
        o.FileName = c.scelto;
        return true;
      });
      f.Immagine(c.immagine).Sfoglia.Click();
      f.BitBtn1.Click();
    });
    EXPECT_TRUE(ApriModificaModelloFinestra("Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
    const std::vector<std::string> dopo = qortest::ReadLines(percorso);
    ASSERT_EQ(dopo.size(), prima.size());
    EXPECT_EQ(dopo[static_cast<size_t>(c.riga - 1)], c.atteso);
    EXPECT_EQ(RigheDiverse(prima, dopo), std::vector<int>{c.riga}) << "every other line as it was";
  }

  // Cancelling the dialog keeps the name there was.
  ASSERT_TRUE(CopyFile(kModello, percorso));
  qortest::Script<TFormModPdP>([&](TFormModPdP& f) {
    ModalDriver::ScriptDialog("TOpenDialog", [](TCommonDialog&) { return false; });
    f.Immagine1.Sfoglia.Click();
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriModificaModelloFinestra("Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
  EXPECT_EQ(qortest::ReadLines(percorso), prima);
}

}  // namespace qoModPdPFileTest
