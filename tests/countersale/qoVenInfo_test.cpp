// The five prices of the current line's item on "Info": they follow the current row, and a
// double click puts one into the line's price (only on a line with a description).
#include "countersale/qoVenInfo.h"

#include <memory>
#include <string>
#include <vector>

#include "countersale/BancoProva.h"

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglTot.h"
#include "common/qolibNum.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "support/ArchivioProva.h"

namespace qoVenInfo_test {
namespace {

class VenInfoTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "P5"}, {3, "Pinze"}, {6, "11"}, {7, "12"}, {8, "13"},
                                                  {9, "14"}, {10, "15"}, {5, "22"}});
    f = std::make_unique<TFormVenDet>();
    GrigliaDaRighe(*f);
    f->JvSg.Cells(cvCodice, 1) = "P5";
    f->JvSg.Cells(cvDescrizione, 1) = "Pinze";
    f->JvSg.Cells(cvQuantita, 1) = "2";
    f->JvSg.Cells(cvPrezzo, 1) = "11";
    f->JvSg.Cells(cvCodice, 2) = "ZZ";  // not in the archive
    f->JvSg.Cells(cvDescrizione, 2) = "Altro";
  }
  void TearDown() override {
    f.reset();
    BancoTest::TearDown();
  }
  std::vector<std::string> Prezzi() const {
    return {f->Label_Prezzo1.Caption, f->Label_Prezzo2.Caption, f->Label_Prezzo3.Caption, f->Label_Prezzo4.Caption,
            f->Label_Prezzo5.Caption};
  }
  std::unique_ptr<TFormVenDet> f;
};

TEST_F(VenInfoTest, ThePricesFollowTheCurrentRow) {
  struct Caso {
    int riga;
    std::vector<std::string> attesi;
  };
  for (const Caso& c : {Caso{1, {"11", "12", "13", "14", "15"}}, Caso{2, {"", "", "", "", ""}},
                        Caso{3, {"", "", "", "", ""}}}) {
    SCOPED_TRACE(c.riga);
    f->JvSg.SelectCell(cvQuantita, c.riga);
    EXPECT_EQ(Prezzi(), c.attesi);
  }
  EXPECT_EQ(std::string(f->Label_Prezzo4.Hint), "Doppio clic se si vuole utilizzare questo prezzo");
}

TEST_F(VenInfoTest, ADoubleClickPutsThePriceIntoALineWithADescription) {
  f->JvSg.SelectCell(cvQuantita, 1);
  f->Label_Prezzo3.OnDblClick(&f->Label_Prezzo3);
  EXPECT_EQ(f->JvSg.Cells(cvPrezzo, 1), "13");
  EXPECT_EQ(f->JvSg.Cells(cvImporto, 1), FormattaNumero(LeggiDecimaliImporti(), true, 26));
  // A line without a description is left alone, whatever the labels show.
  f->JvSg.Cells(cvDescrizione, 1) = "";
  f->Label_Prezzo5.OnDblClick(&f->Label_Prezzo5);
  EXPECT_EQ(f->JvSg.Cells(cvPrezzo, 1), "13");
}

}  // namespace
}  // namespace qoVenInfo_test
