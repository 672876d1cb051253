// The field definitions window: rounding codes, formula conversion and check, renaming, defaults
// and saving.
#include <algorithm>

#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qolibNum.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchDtForm.h"
#include "support/TestEnv.h"

namespace {

// ------------------------------------------------------------------ rounding codes

TEST(ArchDtCodici, EveryGroupChoiceGivesItsCodeAndTheCodeChoosesTheGroupsBack) {
  // The three group indexes go in and the code comes out; -1 stands for a group with nothing
  // chosen. The Inv members are separate because the way back is not one to one: decimals -1 and 0
  // in group 5 both give 21, which reads back as 0.
  struct Caso {
    int arr, dec, zeri, codice;
    int arrInv, decInv, zeriInv;  // what selecting the row shows again
  };
  const Caso casi[] = {
      {0, -1, 0, 4, 0, -1, 0},   {0, -1, 1, 8, 0, -1, 1},   {3, -1, 0, 1, 3, -1, 0},   {3, -1, 1, 5, 3, -1, 1},
      {4, -1, 0, 0, 4, -1, 0},   {5, 0, 0, 21, 5, 0, 0},    {5, 2, 0, 22, 5, 1, 0},    {5, -1, 0, 21, 5, 0, 0},
      {6, 0, 0, 10, 6, 0, 0},    {6, 1, 0, 11, 6, 1, 0},    {6, 2, 0, 12, 6, 2, 0},
      {6, 3, 0, 12, 6, 2, 0},  // "minimo due" with two decimals is "sempre"
      {7, 3, 0, 23, 7, 3, 0},    {8, 1, 0, 17, 8, 1, 0},    {8, 3, 0, 24, 8, 3, 0},    {9, 0, 0, 25, 9, 0, 0},
      {9, 3, 0, 28, 9, 3, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice);
    EXPECT_EQ(CodiceArrotondamento(c.arr, c.dec, c.zeri), c.codice);
    int a = -9, d = -9, z = -9;
    ScomponiCodiceArrotondamento(c.codice, a, d, z);
    EXPECT_EQ(a, c.arrInv);
    EXPECT_EQ(d, c.decInv);
    EXPECT_EQ(z, c.zeriInv);
  }
  // None of these codes is in the table above. They fall back to group 4 with no decimals choice,
  // the same as code 0.
  for (int codice : {9, 19, 20, 29, -1}) {
    int a = 0, d = 0, z = 0;
    ScomponiCodiceArrotondamento(codice, a, d, z);
    EXPECT_EQ(a, 4) << codice;
    EXPECT_EQ(d, -1) << codice;
  }
}

// ------------------------------------------------------------------ formulas

std::vector<std::string> Nomi(int n) {
  // Slot 0 stays empty so that a field number is also its index. Slot 3 is overwritten, so n must
  // be at least 3.
  std::vector<std::string> v(1);
  for (int i = 1; i <= n; ++i) v.push_back("Campo " + std::to_string(i));
  v[3] = "Prezzo";
  return v;
}

TEST(ArchDtFormule, DollarNumbersBecomeBracketedNamesLongestFieldFirst) {
  // The same $12 is tried with twelve fields and with five. With five there is no field 12, so the
  // match falls back to $1 and the 2 stays as text: "[Campo 1]2".
  const auto dodici = Nomi(12), cinque = Nomi(5);
  EXPECT_EQ(ConvertiFormula("$3 * 1,22", dodici), "[Prezzo] * 1,22");
  EXPECT_EQ(ConvertiFormula("$12+$1", dodici), "[Campo 12]+[Campo 1]");
  EXPECT_EQ(ConvertiFormula("$12", cinque), "[Campo 1]2");
  // A number that leads to no field is left as typed: there is no field 0, a lone $ has no number,
  // and with five fields neither 99 nor 9 exists.
  EXPECT_EQ(ConvertiFormula("$0 $ $99", cinque), "$0 $ $99");
  // Bytes E8 and E0 are the accented e and a in Latin-1, on the keys that also give [ and # on an
  // Italian keyboard. E8 before the name becomes the opening bracket and outer blanks are dropped.
  // E0 is kept at the end but becomes # at the start, as the next case shows.
  EXPECT_EQ(ConvertiFormula("  \xE8Prezzo] \xE0 ", cinque), "[Prezzo] \xE0");
  EXPECT_EQ(ConvertiFormula("\xE0[Prezzo]", cinque), "#[Prezzo]");
}

TEST(ArchDtFormule, ANameHoldingADollarAndADigitIsPutInOnce) {
  // Field 1 has $2 inside its own name. Replacing in a second pass over the result would give
  // [Costo [Netto]]-[Netto], so inserted names must not be searched again.
  std::vector<std::string> nomi = {"", "Costo $2", "Netto"};
  EXPECT_EQ(ConvertiFormula("$1-$2", nomi), "[Costo $2]-[Netto]");
}

TEST(ArchDtFormule, TheCheckAcceptsKnownNamesAndTodayAndRefusesEmptyOrReversedBrackets) {
  const auto nomi = Nomi(5);
  struct Caso {
    const char* formula;
    bool giusta;
  };
  // Names are matched with case and outer blanks ignored, and the two OGGI names pass although no
  // field has them. One unknown name is enough to refuse: [Prezzo] is known but [Costo] is not. In
  // "a]b[Prezzo]" the closing bracket comes before the opening one.
  const Caso casi[] = {{"[DATA OGGI]", true},       {"[ora oggi]", true},      {"[prezzo]*2", true},
                       {"[ Prezzo ]", true},        {"#[Campo 5]", true},      {"", true},
                       {"[Prezzo", true},           {"[]", false},             {"a]b[Prezzo]", false},
                       {"[Listino]", false},        {"[Prezzo]+[Costo]", false}};
  for (const Caso& c : casi) EXPECT_EQ(FormulaCorretta(c.formula, nomi), c.giusta) << c.formula;
}

// The check ignores case but renaming does not, so [PREZZO] stays behind and then names no field;
// the saving test below gets its first message this way.
TEST(ArchDtFormule, RenamingFollowsExactCaseReferencesOnly) {
  EXPECT_EQ(RinominaRiferimento("[Prezzo]*2+[Prezzo]-[PREZZO]", "Prezzo", "Listino"),
            "[Listino]*2+[Listino]-[PREZZO]");
}

// ------------------------------------------------------------------ the window

class ArchDtTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The fixture owns the archive; ArchClienti is a second pointer to it and must not outlive it.
    a = new RecArchivio;
    ArchClienti = a;
    a->TipoArc7 = AClienti7;
    a->NUMARCH = 1;
    a->NOME_ARCH7 = "CLIENTI";
    const char* nomi[] = {"Ragione Sociale", "Prezzo", "Totale", "Telefono casa", "Conto IBAN", "Note"};
    a->Arita = 6;
    int inizio = 1;
    for (int i = 1; i <= 6; ++i) {
      INF_CAMPI& c = a->DatiCampi[i];
      c.NomeCampo = nomi[i - 1];
      c.LunghCampo = 10;
      c.InizioCampo = inizio;
      inizio += 10;
    }
    a->DatiCampi[2].NUMOK = 1;
    a->DatiCampi[2].ARRNM = 12;
    a->DatiCampi[3].NUMOK = 1;
    a->DatiCampi[3].LFORM = "[Prezzo]*2+[Prezzo]+[prezzo]";
    a->DatiCampi[1].ARRNM = 5;
    a->DatiCampi[6].TpInfo = 3;
  }
  void TearDown() override {
    ArchClienti = nullptr;
    delete a;
    ArchiviTest::TearDown();
  }
  void Apri(TFormArchDt& f, bool dati) {
    // The archive and the mode must be in place before the grid is filled, because they decide its
    // rows and columns. dati is true for the full definitions and false for names alone.
    f.Archivio = a;
    f.ModoDati = dati;
    f.RiempiGrigliaCampi();
    f.AggiornaVisibilita();
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  RecArchivio* a = nullptr;
};

TEST_F(ArchDtTest, TheGridShowsEachFieldWithItsEncodings) {
  TFormArchDt f;
  Apri(f, true);
  ASSERT_EQ(f.StringGrid1.ColCount(), kColonneArchDt);
  EXPECT_EQ(f.StringGrid1.RowCount(), 7);
  EXPECT_EQ(f.StringGrid1.Cells(kColNumero, 2), "2 (10)");
  // ARRNM has two columns: a numeric field shows it in kColArr, a text field in kColTras, and the
  // other cell stays blank.
  EXPECT_EQ(f.StringGrid1.Cells(kColArr, 2), "12");
  EXPECT_EQ(f.StringGrid1.Cells(kColTras, 2), "");
  EXPECT_EQ(f.StringGrid1.Cells(kColTras, 1), "5");
  EXPECT_EQ(f.StringGrid1.Cells(kColArr, 1), "");
  EXPECT_EQ(f.StringGrid1.Cells(kColTpInfo, 1), "0");
  EXPECT_EQ(f.StringGrid1.Cells(kColMod, 1), "");
  EXPECT_EQ(f.StringGrid1.Cells(kColInfo, 0), "Infomazioni");
  EXPECT_FALSE(f.GroupBox_Campi.Visible);
}

TEST_F(ArchDtTest, SelectingARowSetsTheGroupsAndTheGroupsWriteTheRow) {
  TFormArchDt f;
  Apri(f, true);
  f.StringGrid1.Row = 2;
  f.AggiornaControlliCampo();
  EXPECT_EQ(f.RadioGroup1.ItemIndex(), 1);
  EXPECT_TRUE(f.RadioGroup2_Arr.Visible);
  EXPECT_FALSE(f.RadioGroup3.Visible);
  // Field 2 holds code 12, which splits into group 6 with decimals 2, so the decimals group shows
  // and the zeros group does not.
  EXPECT_EQ(f.RadioGroup2_Arr.ItemIndex(), 6);
  EXPECT_EQ(f.RadioGroup5_Dec.ItemIndex(), 2);
  EXPECT_TRUE(f.RadioGroup5_Dec.Visible);
  EXPECT_FALSE(f.RadioGroup5_00.Visible);
  // "minimo due" stores 12 and shows again as "sempre".
  f.RadioGroup5_Dec.ItemIndex = 3;
  EXPECT_EQ(f.StringGrid1.Cells(kColArr, 2), "12");
  f.AggiornaControlliCampo();
  EXPECT_EQ(f.RadioGroup5_Dec.ItemIndex(), 2);
  f.RadioGroup2_Arr.ItemIndex = 1;  // "centinaia"
  EXPECT_EQ(f.StringGrid1.Cells(kColArr, 2), "3");
  EXPECT_TRUE(f.RadioGroup5_00.Visible);
  f.RadioGroup2_Arr.ItemIndex = 4;  // "nessuno"
  EXPECT_EQ(f.StringGrid1.Cells(kColArr, 2), "");
  // Switching to text and back keeps both cells.
  f.RadioGroup1.ItemIndex = 0;
  EXPECT_EQ(f.StringGrid1.Cells(kColNum, 2), "");
  EXPECT_TRUE(f.RadioGroup3.Visible);
  f.RadioGroup3.ItemIndex = 5;
  f.RadioGroup1.ItemIndex = 1;
  EXPECT_EQ(f.StringGrid1.Cells(kColTras, 2), "5");
  f.RadioGroup4.ItemIndex = 4;
  EXPECT_EQ(f.StringGrid1.Cells(kColMod, 2), "4");
}

TEST_F(ArchDtTest, InfoFlagsShowAndWriteTheirValue) {
  TFormArchDt f;
  Apri(f, true);
  f.StringGrid1.Row = 6;
  f.AggiornaControlliCampo();
  // TpInfo 3 is 1 + 2, the values of the first two boxes. The third adds 4, giving 7.
  EXPECT_TRUE(f.CheckBox1.Checked);
  EXPECT_TRUE(f.CheckBox2.Checked);
  EXPECT_FALSE(f.CheckBox3.Checked);
  EXPECT_TRUE(f.CheckBox2.Visible);
  f.CheckBox3.Checked = true;
  EXPECT_EQ(f.StringGrid1.Cells(kColTpInfo, 6), "7");
  // Clearing the first box drops the whole value to 0, not to 6, and hides the other two.
  f.CheckBox1.Checked = false;
  EXPECT_EQ(f.StringGrid1.Cells(kColTpInfo, 6), "0");
  EXPECT_FALSE(f.CheckBox2.Visible);
  EXPECT_FALSE(f.CheckBox3.Visible);
}

TEST_F(ArchDtTest, EnterCleansTheCellOrCopiesTheRowAboveForAPlus) {
  TFormArchDt f;
  Apri(f, true);
  struct Caso {
    int riga;
    const char* scritto;
    const char* atteso;
  };
  f.StringGrid1.Cells(kColHelp, 4) = "sopra";
  // Row 1 has just the header above it, so its plus stays as text. Row 5 takes the text put in row
  // 4. In row 3 the control character goes along with the blanks and the tab.
  const Caso casi[] = {{1, "+", "+"}, {5, "+", "sopra"}, {3, " \x01 testo\t ", "testo"}};
  for (const Caso& c : casi) {
    f.StringGrid1.Row = c.riga;
    f.StringGrid1.Col = kColHelp;
    f.StringGrid1.Cells(kColHelp, c.riga) = c.scritto;
    uint16_t k = VK_RETURN;
    f.StringGrid1KeyDown(&f.StringGrid1, k, {});
    EXPECT_EQ(f.StringGrid1.Cells(kColHelp, c.riga), c.atteso) << c.riga;
  }
  // The row's missing file names are completed.
  EXPECT_EQ(f.StringGrid1.Cells(kColTabella, 5), CreaNomeFileCampo(AClienti7, "Conto IBAN", ""));
  EXPECT_NE(f.StringGrid1.Cells(kColInfo, 5), "");
}

TEST_F(ArchDtTest, AFormulaTypedWithDollarsIsConvertedAndAWrongOneReported) {
  TFormArchDt f;
  Apri(f, true);
  f.StringGrid1.Row = 5;
  f.StringGrid1.Col = kColFormula;
  // E8 becomes [ and $2 becomes [Prezzo], which doubles the brackets. The check refuses the
  // result, yet the converted text stays in the cell.
  f.StringGrid1.Cells(kColFormula, 5) = "\xE8$2] + $6";
  uint16_t k = VK_TAB;
  f.StringGrid1KeyDown(&f.StringGrid1, k, {});
  EXPECT_EQ(f.StringGrid1.Cells(kColFormula, 5), "[[Prezzo]] + [Note]");
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Formula errata: [[Prezzo]] + [Note]"});
}

TEST_F(ArchDtTest, SavingRenamesFormulaReferencesStoresTheAttributesAndStillStoresAWrongFormula) {
  TFormArchDt f;
  Apri(f, true);
  f.StringGrid1.Cells(kColNome, 2) = " Listino ";
  f.StringGrid1.Cells(kColFormula, 4) = "[]";
  f.StringGrid1.Cells(kColColore, 4) = "x";
  f.StringGrid1.Cells(kColNum, 5) = "2";
  f.BitBtn_Ok.Click();
  EXPECT_EQ(a->DatiCampi[2].NomeCampo, "Listino");
  EXPECT_EQ(a->DatiCampi[3].LFORM, "[Listino]*2+[Listino]+[prezzo]");
  EXPECT_EQ(a->DatiCampi[4].LFORM, "[]");
  EXPECT_EQ(a->DatiCampi[5].NUMOK, 2);
  EXPECT_EQ(a->DatiCampi[2].ARRNM, 12);
  EXPECT_EQ(a->DatiCampi[1].ARRNM, 5);
  EXPECT_EQ(a->DatiCampi[6].TpInfo, 3);
  EXPECT_FALSE(a->DatiCampi[1].NFTAB.empty());
  // [prezzo] no longer names a field once Prezzo is Listino.
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Errore: Formula errata: [Listino]*2+[Listino]+[prezzo]",
                                                  "Errore: Formula errata: []", "Errore: Dati numerici errati"}));
  EXPECT_EQ(f.ModalResult, mrOk);
}

TEST_F(ArchDtTest, NamesModeRenamesWithoutTouchingFormulas) {
  TFormArchDt f;
  Apri(f, false);
  // With two columns there is no formula cell to rewrite, so the references keep the old name.
  EXPECT_EQ(f.StringGrid1.ColCount(), 2);
  EXPECT_TRUE(f.GroupBox_Campi.Visible);
  EXPECT_FALSE(f.RadioGroup1.Visible);
  EXPECT_GT(f.ComboBox3.Items.Count(), 0);
  f.StringGrid1.Cells(kColNome, 2) = "Listino";
  f.BitBtn_Ok.Click();
  EXPECT_EQ(a->DatiCampi[2].NomeCampo, "Listino");
  EXPECT_EQ(a->DatiCampi[3].LFORM, "[Prezzo]*2+[Prezzo]+[prezzo]");
}

TEST_F(ArchDtTest, DefaultColoursAndPagesByNameOutsideItemArchives) {
  TFormArchDt f;
  Apri(f, true);
  // A colour set by hand on Note, a name with no default colour, shows that the defaults replace
  // what was there and do not merely add.
  f.StringGrid1.Cells(kColColore, 6) = "255";
  f.Button4.Click();
  EXPECT_EQ(f.StringGrid1.Cells(kColColore, 4), FormattaInteroVuoto(4227327));
  EXPECT_EQ(f.StringGrid1.Cells(kColColore, 5), FormattaInteroVuoto(8388736));
  EXPECT_EQ(f.StringGrid1.Cells(kColColore, 6), "");
  f.ImpostaPagineDefault();
  EXPECT_EQ(f.StringGrid1.Cells(kColPag, 4), "2");
  EXPECT_EQ(f.StringGrid1.Cells(kColPag, 5), "4");
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"I colori di default per i campi sono stati impostati",
                                                  "I raggruppamenti di default per i campi sono stati impostati"}));
  // In an item archive only predefined fields get colours.
  a->DAT.TipoArchArticoliOk = true;
  // With the archive now marked as an item archive, the name Telefono casa no longer counts and
  // its cell is emptied.
  f.ImpostaColoriDefault();
  EXPECT_EQ(f.StringGrid1.Cells(kColColore, 4), "");
}

TEST_F(ArchDtTest, DefaultNamesWithNoPredefinedFieldAssignNothing) {
  TFormArchDt f;
  Apri(f, false);
  f.Button5.Click();
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Nessun nome di campo assegnato"});
}

}  // namespace
