// The item categories of " Analisi Vendite " in the counter sale: titles and lists of the four
// item kinds, the lists following the current row, a choice written into the row, and the
// category editor from a title rebuilding titles and lists only when names changed.
#include "countersale/qoVenCat.h"

#include <memory>
#include <string>
#include <vector>

#include "countersale/BancoProva.h"

#include "common/qoServTab.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "masterdata/qoCateg.h"

namespace qoVenCat_test {
namespace {

class VenCatTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    Categorie.Titoli[6] = "Reparto";
    Categorie.Nomi[6][2] = "Ferramenta";
    Categorie.Nomi[3][1] = "Estate";
    Categorie.Nomi[4][12] = "Rosso";
    f = std::make_unique<TFormVenDet>();
    GrigliaDaRighe(*f);
  }
  void TearDown() override {
    f.reset();
    BancoTest::TearDown();
  }
  std::vector<std::string> Testi() const {
    return {f->ComboBox_CatArt1.Text, f->ComboBox_CatArt2.Text, f->ComboBox_CatArt3.Text, f->ComboBox_CatArt4.Text};
  }
  std::unique_ptr<TFormVenDet> f;
};

TEST_F(VenCatTest, TitlesAndListsOfTheFourItemKinds) {
  EXPECT_EQ(std::string(f->Label_CatArt1.Caption), "Reparto");
  EXPECT_EQ(std::string(f->Label_CatArt2.Caption), LeggiTitoloCategoria(3));
  EXPECT_EQ(std::string(f->Label_CatArt4.Caption), LeggiTitoloCategoria(5));
  ASSERT_EQ(f->ComboBox_CatArt1.Items.Count(), 1);
  EXPECT_EQ(f->ComboBox_CatArt1.Items[0], "02 Ferramenta");
  EXPECT_EQ(f->ComboBox_CatArt3.Items[0], "12 Rosso");
  EXPECT_EQ(f->JvSg.Cells(cvCatMerce, 0), "Reparto");
}

TEST_F(VenCatTest, TheListsFollowTheCurrentRow) {
  f->JvSg.Cells(cvCatMerce, 2) = FormattaCategoria(6, 2);
  f->JvSg.Cells(cvCatA, 2) = "1-Estate";
  f->JvSg.Cells(cvCatB, 3) = "9";  // a number without a name
  struct Caso {
    int riga;
    std::vector<std::string> attesi;
  };
  for (const Caso& c : {Caso{2, {"02 Ferramenta", "01 Estate", "", ""}}, Caso{3, {"", "", "09", ""}},
                        Caso{1, {"", "", "", ""}}}) {
    SCOPED_TRACE(c.riga);
    f->JvSg.SelectCell(cvCodice, c.riga);
    EXPECT_EQ(Testi(), c.attesi);
  }
}

TEST_F(VenCatTest, AChoiceIsWrittenIntoTheCurrentRow) {
  f->JvSg.SelectCell(cvCodice, 4);
  f->ComboBox_CatArt3.Select(0);
  EXPECT_EQ(f->JvSg.Cells(cvCatB, 4), FormattaCategoria(4, 12));
  EXPECT_EQ(f->JvSg.Cells(cvCatB, 3), "");
  f->ComboBox_CatArt1.Select(0);
  EXPECT_EQ(f->JvSg.Cells(cvCatMerce, 4), FormattaCategoria(6, 2));
}

TEST_F(VenCatTest, ATitleOpensItsKindsEditorAndNewNamesRebuildTheLists) {
  for (bool cambia : {false, true}) {
    SCOPED_TRACE(cambia);
    int aperto = -1;
    ApriCategorie = [&](int tipo) {
      aperto = tipo;
      if (!cambia) return;
      Categorie.Nomi[4][3] = "Blu";
      Categorie.Titoli[4] = "Colore";
      ++Categorie.VersioneCategorie;
    };
    f->JvSg.Cells(cvCatB, 1) = "3";
    f->JvSg.SelectCell(cvCodice, 1);
    f->Label_CatArt3.Click();
    EXPECT_EQ(aperto, 4);
    // "12 Rosso" and category 3: by its number while it has no name, by its name after.
    EXPECT_EQ(f->ComboBox_CatArt3.Items.Count(), 2);
    EXPECT_EQ(std::string(f->Label_CatArt3.Caption), cambia ? "Colore" : LeggiTitoloCategoria(4));
    EXPECT_EQ(f->ComboBox_CatArt3.Text, cambia ? "03 Blu" : "03");
    EXPECT_EQ(f->JvSg.Cells(cvCatB, 0), cambia ? "Colore" : LeggiTitoloCategoria(4));
  }
}

}  // namespace
}  // namespace qoVenCat_test
