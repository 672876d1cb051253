// The tax-code calculator: the letters of names, the whole code and the window.
#include "archive/qoArcVal.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoCodFis.h"
#include "masterdata/qoCodFisForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

// Tests the tax-code calculator at three levels: the letters taken from a name, the whole code
// built from a person's data, and the TFormCodFis window. The window tests share a fixture whose
// town archive holds one town, ROMA with code H501, so another town name leads to the TFormAggCap
// list. Each script is registered before the call that opens its window and works the controls
// while it is open; captured locals then carry what it saw to the checks that follow the call.
TEST(CodiceFiscale, LettersOfNames) {
  struct Caso {
    const char* testo;
    // True for a first name: with four or more consonants the first, third and fourth count, so
    // GIANFRANCO (G N F R N C) gives GFR. A surname takes its first three: ROSSI gives RSS.
    bool nome;
    // Consonants come first, then vowels, then X as filler: AN gives N, A, X. Blanks and
    // apostrophes drop out, so D'AMICO gives DMC.
    const char* lettere;
  } casi[] = {
      {"RE", false, "REX"},         {"ROSSI", false, "RSS"},     {"Bianchi", false, "BNC"},
      {"FO", false, "FOX"},         {"AN", false, "NAX"},        {"A", false, "AXX"},
      {"", false, "XXX"},           {"DE LUCA", false, "DLC"},   {"D'AMICO", false, "DMC"},
      {"MARIO", true, "MRA"},       {"GIANFRANCO", true, "GFR"}, {"LUCA", true, "LCU"},
      {"ANNA", true, "NNA"},        {"AN", true, "NAX"},         {"EVA", true, "VEA"},
      {"MARTINA", true, "MTN"},     {"ALBERTO", true, "LRT"},    {"RE", true, "REX"},
  };
  for (const auto& c : casi) EXPECT_EQ(LettereCodiceFiscale(c.testo, c.nome), c.lettere) << c.testo;
}

TEST(CodiceFiscale, WholeCodes) {
  struct Caso {
    const char* cognome;
    const char* nome;
    bool femmina;
    int giorno, mese, anno;
    // The town code may come in lower case: f205 ends up as F205 in the result.
    const char* catastale;
    // A code ending in "*" is compared as it stands. Length alone can't tell the cases apart:
    // RSSMRA****H501* also has 15 characters (6 + 4 + 4 + 1) but takes no further letter.
    const char* codice;
  } casi[] = {
      // A full code passes the check of the archive layer.
      {"Rossi", "Mario", false, 1, 1, 1960, "H501", "RSSMRA60A01H501"},
      // A woman born on the 5th: 45.
      {"Bianchi", "Anna", true, 5, 3, 1985, "f205", "BNCNNA85C45F205"},
      // Day 0 or month 13: "****" for the date and "*" for the check letter.
      {"Rossi", "Mario", false, 0, 1, 1960, "H501", "RSSMRA****H501*"},
      {"Rossi", "Mario", false, 1, 13, 1960, "H501", "RSSMRA****H501*"},
      // An unknown town: no town part and the check letter "*".
      {"Rossi", "Mario", false, 1, 1, 1960, "", "RSSMRA60A01*"},
  };
  for (const auto& c : casi) {
    const std::string k = CalcolaCodice(c.cognome, c.nome, c.femmina, c.giorno, c.mese, c.anno, c.catastale);
    // Fifteen characters: the check letter of the archive layer follows.
    if (std::string(c.codice).size() == 15 && std::string(c.codice).back() != '*')
      EXPECT_EQ(k, std::string(c.codice) + CalcolaControlloCf(c.codice)) << c.cognome;
    else
      EXPECT_EQ(k, c.codice) << c.cognome;
  }
  EXPECT_TRUE(ControllaCodiceFiscale(CalcolaCodice("Rossi", "Mario", false, 1, 1, 1960, "H501")));
  EXPECT_TRUE(ControllaCodiceFiscale(CalcolaCodice("Bianchi", "Anna", true, 5, 3, 1985, "F205")));
}

class CodFisTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    RecComuneCap r;
    // The name is stored in capitals, while the tests type "roma" and "Roma": the search must
    // ignore case.
    r.Testo = TestoRecordComune("ROMA", "RM", "H501", ' ');
    qortest::WriteFileBytes(dir + "Capcf02.cap", ScriviRecordComune(r));
  }
};

TEST_F(CodFisTest, WindowSplitsTheNameComputesAndReturns) {
  std::string risultato;
  std::string cognome, nome, citta;
  // Both start at the opposite of what is expected, so a script that never ran would fail the
  // test.
  bool riportaPrima = true, riportaDopo = false;
  ModalDriver::Script("TFormCodFis", [&](TForm& f) {
    auto& w = static_cast<TFormCodFis&>(f);
    cognome = w.Edit1.Text;
    nome = w.Edit2.Text;
    citta = w.Edit3.Text;
    riportaPrima = w.BitBtn_Riporta.Visible;
    w.SpinEdit1.Value = 1;
    w.SpinEdit2.Value = 1;
    w.SpinEdit3.Value = 1960;
    // Index 1 is the woman: day 1 becomes 41 in the code.
    w.RadioGroup1.ItemIndex = 1;
    w.Button_CalcolaClick(nullptr);
    riportaDopo = w.BitBtn_Riporta.Visible;
    w.BitBtn_RiportaClick(nullptr);
  });
  // The last word becomes the first name and the words before it stay together as the surname.
  CalcolaCodiceFiscale("DE LUCA ANNA", "roma", "VECCHIO", risultato, true);
  EXPECT_EQ(cognome, "DE LUCA");
  EXPECT_EQ(nome, "ANNA");
  EXPECT_EQ(citta, "roma");
  EXPECT_FALSE(riportaPrima);
  EXPECT_TRUE(riportaDopo);
  // Only the first 15 characters are spelled out; the check letter is left to the archive layer's
  // control below.
  EXPECT_EQ(risultato.substr(0, 15), "DLCNNA60A41H501");
  EXPECT_TRUE(ControllaCodiceFiscale(risultato));
}

TEST_F(CodFisTest, UnknownTownHidesRiportaAndChiudiKeepsTheOldCode) {
  std::string mostrato;
  bool riporta = true;
  ModalDriver::Script("TFormCodFis", [&](TForm& f) {
    auto& w = static_cast<TFormCodFis&>(f);
    w.Button_CalcolaClick(nullptr);  // the list opens and is cancelled
    mostrato = w.StaticText1.Caption;
    riporta = w.BitBtn_Riporta.Visible;
    w.BitBtn_Chiudi.Click();
  });
  // Needed before the window opens: the calculation inside the first script brings up this list as
  // a nested window.
  ModalDriver::Script("TFormAggCap", [](TForm& f) { f.ModalResult = mrCancel; });
  std::string risultato;
  CalcolaCodiceFiscale("ROSSI", "Atlantide", "RSSMRA60A01H501U", risultato, true);
  // A single word is all surname, so the blank first name gives XXX. The date is the window's own
  // 1/1/1960, as the script sets none.
  EXPECT_EQ(mostrato, "RSSXXX60A01*");
  EXPECT_FALSE(riporta);
  EXPECT_EQ(risultato, "RSSMRA60A01H501U");
  // Not editable: "Riporta" never shows, even for a town found.
  ModalDriver::Script("TFormCodFis", [&](TForm& f) {
    auto& w = static_cast<TFormCodFis&>(f);
    w.Button_CalcolaClick(nullptr);
    riporta = w.BitBtn_Riporta.Visible;
  });
  CalcolaCodiceFiscale("ROSSI MARIO", "Roma", "X", risultato, false);
  EXPECT_FALSE(riporta);
  EXPECT_EQ(risultato, "X");
}

TEST_F(CodFisTest, SfogliaReplacesTheTown) {
  ModalDriver::Script("TFormAggCap", [](TForm& f) { f.ModalResult = mrCancel; });
  std::string citta;
  ModalDriver::Script("TFormCodFis", [&](TForm& f) {
    auto& w = static_cast<TFormCodFis&>(f);
    w.Button_SfogliaClick(nullptr);  // blank: the list opens near "MA"
    w.Edit3.Text = "roma";
    w.Button_SfogliaClick(nullptr);
    citta = w.Edit3.Text;
  });
  std::string r;
  CalcolaCodiceFiscale("X", "", "", r, true);
  EXPECT_EQ(citta, "ROMA");
  // One showing, from the blank town: "roma" was found directly and replaced by the archive's
  // spelling without opening the list.
  EXPECT_EQ(ModalDriver::ShownOf("TFormAggCap").size(), 1u);
}

}  // namespace
