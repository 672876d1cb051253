/*
 * Checks where a warehouse's name comes from: the category text first, and the archive field that
 * many places after field 22 when that text is empty. The combo box is then filled from the same
 * names.
 */
#include "archive/qoMagazz.h"

#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

using qortest::QorTest;

class MagazzTest : public QorTest {};

TEST_F(MagazzTest, NamesFromCategoriesElseFromTheFieldsAfterField22) {
  RecArchivio articoli;
  articoli.Arita = 25;
  // Warehouse n is field 20 + n here: 3 is field 23, while 12 is field 32, past the 25 fields in
  // use.
  articoli.DAT.CorrCampiDef[22] = 20;
  articoli.DatiCampi[23].NomeCampo = "Giacenza Mag. 3";
  articoli.DAT.NumMagazzini = 3;
  RecArchivio* prima = ArchArticoli;
  ArchArticoli = &articoli;
  auto hook = FormattaCategoriaCodice;
  FormattaCategoriaCodice = [](int tipo, int n, int modo, std::string& t) {
    EXPECT_EQ(tipo, 5);
    t = n >= 1 && n <= 250 ? (modo == 1 && n < 10 ? " " : "") + std::to_string(n) + (n == 2 ? " Centrale " : " ") : "";
  };
  std::string nome;
  LeggiNomeMagazzino(2, 1, nome);
  EXPECT_EQ(nome, "2 Centrale");
  articoli.DatiCampi[20 + 12].NomeCampo = "oltre";  // beyond Arita: not a field
  LeggiNomeMagazzino(12, 7, nome);
  EXPECT_EQ(nome, "12");
  FormattaCategoriaCodice = [](int, int, int, std::string& t) { t.clear(); };
  LeggiNomeMagazzino(12, 1, nome);
  EXPECT_EQ(nome, "");
  LeggiNomeMagazzino(300, 1, nome);  // field 320 does not exist
  EXPECT_EQ(nome, "");
  FormattaCategoriaCodice = [](int, int, int, std::string& t) { t.clear(); };
  LeggiNomeMagazzino(3, 1, nome);
  EXPECT_EQ(nome, "Giacenza Mag. 3");

  FormattaCategoriaCodice = hook;
  TComboBox combo;
  combo.Items.Add("vecchio");
  // The old entry must be gone, leaving one item per warehouse.
  CaricaComboMagazzini(combo);
  ASSERT_EQ(combo.Items.Count(), 3);
  EXPECT_EQ(combo.Items[0], "1");
  // The global pointer must not keep the address of a local archive that ends with the test.
  ArchArticoli = prima;
}
