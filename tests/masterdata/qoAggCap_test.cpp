// The municipalities list: its 56-byte records, the exact lookup, the list window and the shipped
// lists.
#include <set>

#include "archive/qoArcVal.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoAggCapForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

std::string Record(const std::string& citta, const std::string& prov, const std::string& codice,
                   const std::string& testa = std::string(5, '\0')) {
  RecComuneCap r;
  for (size_t i = 0; i < 5; ++i) r.Testa[i] = static_cast<uint8_t>(testa[i]);
  r.Testo = TestoRecordComune(citta, prov, codice, ' ');
  return ScriviRecordComune(r);
}

class ComuniTest : public qortest::QorTest {
 protected:
  void Elenco(const std::string& nome, const std::vector<std::string>& record) {
    std::string b;
    for (const auto& r : record) b += r;
    WriteFileBytes(dir + nome, b);
  }
  void Spedite() {
    for (const char* n : {"Capcf02.cap", "Cap2009.cap"})
      WriteFileBytes(dir + n, ReadFileBytes(std::string(QOR_RESOURCES_DIR) + "/" + n));
  }
};

TEST(ComuniRecord, BytesAtEveryOffset) {
  const std::string b = Record("Reggio+Emilia", "RE", "42100", std::string("\x01\x02\x03\x04\x05", 5));
  ASSERT_EQ(b.size(), 56u);
  EXPECT_EQ(b.substr(0, 5), std::string("\x01\x02\x03\x04\x05", 5));
  EXPECT_EQ(static_cast<uint8_t>(b[5]), 50);
  EXPECT_EQ(b.substr(6, 40), "Reggio+Emilia" + std::string(27, ' '));
  EXPECT_EQ(b.substr(46, 2), "RE");
  EXPECT_EQ(b.substr(48, 5), "42100");
  EXPECT_EQ(b.substr(53), "   ");
  const RecComuneCap r = LeggiRecordComune(b);
  EXPECT_EQ(r.Testa[4], 5);
  EXPECT_EQ(ScriviRecordComune(r), b);
  // Too long parts are cut to their widths.
  EXPECT_EQ(TestoRecordComune(std::string(45, 'A'), "ABC", "1234567", 'N'),
            std::string(40, 'A') + "AB" + "12345" + "N" + "  ");
  EXPECT_EQ(ChiaveComune("castro"), "CASTRO" + std::string(34, ' '));
}

TEST_F(ComuniTest, ExactLookupsFromTheShippedLists) {
  Spedite();
  struct Caso {
    const char* nome;
    int modo;
    const char* citta;
    const char* prov;
    const char* codice;
    const char* regione;
  } casi[] = {
      {"roma", kModoCodiceFiscale, "ROMA", "RM", "H501", "LAZIO"},
      {"Milano", kModoCap, "MILANO", "MI", "20100", "LOMBARDIA"},
      {"VENEZIA", kModoCap, "VENEZIA", "VE", "30100", "VENETO"},
      {"Carbonia", kModoCodiceFiscale, "CARBONIA", "SU", "B745", "SARDEGNA"},
      {"Francia", kModoCodiceFiscale, "FRANCIA", "EE", "Z110", "STATO ESTERO"},
      {"aci sant'antonio", kModoCap, "ACI SANT'ANTONIO", "CT", "95025", "SICILIA"},
  };
  for (const auto& c : casi) {
    EXPECT_TRUE(ScegliComune(c.nome, c.modo)) << c.nome;
    EXPECT_EQ(SceltaComune.Citta, c.citta);
    EXPECT_EQ(SceltaComune.Provincia, c.prov);
    EXPECT_EQ(SceltaComune.Codice, c.codice);
    EXPECT_EQ(SceltaComune.Regione, c.regione);
  }
  // A unique exact match never shows the window.
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAggCap").empty());
  // Foreign states are only in the tax-code list.
  ModalDriver::Script("TFormAggCap", [](TForm& f) { f.ModalResult = mrCancel; });
  EXPECT_FALSE(ScegliComune("Francia", kModoCap));
}

// The lists write a final accent as an apostrophe (FORLI'): a town typed with its accent finds
// its own record at once, in both lists; typed with the apostrophe as before; a misspelt name
// opens the list, as a name with no match does.
TEST_F(ComuniTest, ATownTypedWithItsFinalAccentFindsItsOwn) {
  Spedite();
  const struct {
    const char* nome;  // as typed, in the program's code page
    int modo;
    const char* citta;
    const char* prov;
    const char* codice;
  } casi[] = {
      {"Forl\xEC", kModoCap, "FORLI'", "FC", "47100"},       {"Forl\xEC", kModoCodiceFiscale, "FORLI'", "FC", "D704"},
      {"Cant\xF9", kModoCap, "CANTU'", "CO", "22063"},       {"Mondov\xEC", kModoCap, "MONDOVI'", "CN", "12084"},
      {"MONDOV\xCC ", kModoCodiceFiscale, "MONDOVI'", "CN", "F351"}, {"FORLI'", kModoCap, "FORLI'", "FC", "47100"},
      {"forli'", kModoCap, "FORLI'", "FC", "47100"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(ScegliComune(c.nome, c.modo));
    EXPECT_EQ(SceltaComune.Citta, c.citta);
    EXPECT_EQ(SceltaComune.Provincia, c.prov);
    EXPECT_EQ(SceltaComune.Codice, c.codice);
  }
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAggCap").empty());
  // Misspelt: the list opens (here left with "Annulla"), nothing is taken.
  ModalDriver::Script("TFormAggCap", [](TForm& f) { static_cast<TFormAggCap&>(f).BitBtn_Annulla.Click(); });
  EXPECT_FALSE(ScegliComune("Forl\xEC\xEC", kModoCap));
  EXPECT_EQ(ModalDriver::ShownOf("TFormAggCap").size(), 1u);
  EXPECT_EQ(ChiaveComune("Forl\xEC"), "FORLI'" + std::string(34, ' '));
  EXPECT_EQ(ChiaveComune("Citt\xE0 di Castello"), "CITT\xC0 DI CASTELLO" + std::string(23, ' '))
      << "only a final accent";
}

TEST_F(ComuniTest, EveryProvinceOfTheShippedListsHasARegion) {
  Spedite();
  std::set<std::string> senza;
  size_t n = 0;
  for (const char* nome : {"Capcf02.cap", "Cap2009.cap"}) {
    const std::string b = ReadFileBytes(dir + nome);
    ASSERT_EQ(b.size() % 56, 0u);
    std::string prima;
    for (size_t i = 0; i < b.size(); i += 56, ++n) {
      const std::string chiave = b.substr(i + 6, 40);
      // Sorted as the binary search compares.
      EXPECT_LE(prima, chiave) << nome << " " << chiave;
      prima = chiave;
      const std::string prov = b.substr(i + 46, 2);
      if (TrovaRegioneProvincia(prov).empty()) senza.insert(prov);
    }
  }
  EXPECT_GT(n, 15000u);
  EXPECT_TRUE(senza.empty()) << *senza.begin();
}

TEST(ComuniRegioni, CurrentProvinceCodes) {
  const std::pair<const char*, const char*> casi[] = {
      {"SU", "SARDEGNA"}, {"VE", "VENETO"}, {"vr", "VENETO"}, {"BL", "VENETO"}, {"EE", "STATO ESTERO"}};
  for (auto [p, r] : casi) EXPECT_EQ(TrovaRegioneProvincia(p), r) << p;
}

TEST_F(ComuniTest, ListFilesAndTheirFallbacks) {
  // No list file: false and no window.
  EXPECT_FALSE(ScegliComune("Roma", kModoCap));
  EXPECT_FALSE(ScegliComune("Roma", kModoCodiceFiscale));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAggCap").empty());
  // Without "Cap2009.cap" the postcode lookup reads "Cap2001.cap", then "Cap2001.arc".
  Elenco("Cap2001.arc", {Record("ROMA", "RM", "00199")});
  EXPECT_TRUE(ScegliComune("Roma", kModoCap));
  EXPECT_EQ(SceltaComune.Codice, "00199");
  Elenco("Cap2001.cap", {Record("ROMA", "RM", "00100")});
  EXPECT_TRUE(ScegliComune("Roma", kModoCap));
  EXPECT_EQ(SceltaComune.Codice, "00100");
  Elenco("Cap2009.cap", {Record("ROMA", "RM", "00118")});
  EXPECT_TRUE(ScegliComune("Roma", kModoCap));
  EXPECT_EQ(SceltaComune.Codice, "00118");
  Elenco("Capcf02.arc", {Record("ROMA", "RM", "H501")});
  EXPECT_TRUE(ScegliComune("Roma", kModoCodiceFiscale));
  EXPECT_EQ(SceltaComune.Codice, "H501");
}

TEST_F(ComuniTest, NoExactMatchOpensTheListNearTheName) {
  Elenco("Cap2009.cap", {Record("ANCONA", "AN", "60100"), Record("BARI", "BA", "70100"),
                         Record("CASTRO", "BG", "24063"), Record("CASTRO", "LE", "73030"),
                         Record("COMO", "CO", "22100"), Record("ZUGLIO", "UD", "33020")});
  struct Caso {
    const char* nome;
    int riga;  // the row the list opens on
  } casi[] = {
      {"  Bari", 2},    // leading blanks: no exact match; the record after the last probed (ANCONA)
      {"BARLETTA", 4},  // after the last probed (BARI), then down over rows holding the same name
      {"castro", 3},    // a name held by two towns: the first of them
      {"ZZZ", 6},       // past the end: the last row, which is listed too
  };
  for (const auto& c : casi) {
    int riga = -1, righe = 0;
    std::string ultima;
    ModalDriver::Script("TFormAggCap", [&](TForm& f) {
      auto& l = static_cast<TFormAggCap&>(f);
      riga = l.StringGrid1.Row;
      righe = l.StringGrid1.RowCount;
      ultima = l.StringGrid1.Cells(1, righe - 1);
      l.BitBtn_OkClick(nullptr);
    });
    EXPECT_TRUE(ScegliComune(c.nome, kModoCap)) << c.nome;
    EXPECT_EQ(riga, c.riga) << c.nome;
    EXPECT_EQ(righe, 7);
    EXPECT_EQ(ultima, "ZUGLIO");
  }
  // The chosen row gives the results.
  ModalDriver::Script("TFormAggCap", [](TForm& f) {
    auto& l = static_cast<TFormAggCap&>(f);
    l.StringGrid1.Row = 4;
    l.StringGrid1DblClick(nullptr);
  });
  EXPECT_TRUE(ScegliComune("castro", kModoCap));
  EXPECT_EQ(SceltaComune.Provincia, "LE");
  EXPECT_EQ(SceltaComune.Codice, "73030");
  EXPECT_EQ(SceltaComune.Regione, "PUGLIA");
  EXPECT_TRUE(SceltaComune.ConfermatoOk);
  // "Annulla": no choice.
  ModalDriver::Script("TFormAggCap", [](TForm& f) { static_cast<TFormAggCap&>(f).BitBtn_Annulla.Click(); });
  EXPECT_FALSE(ScegliComune("castro", kModoCap));
}

TEST_F(ComuniTest, SaveRowKeepsTheFirstFiveBytesAndMarksTheRecord) {
  Elenco("Capcf02.cap", {Record("ALFA", "AA", "A001", "12345"), Record("BETA", "BB", "B002", "abcde")});
  ModalDriver::Script("TFormAggCap", [](TForm& f) {
    auto& l = static_cast<TFormAggCap&>(f);
    l.Label1Click(nullptr);
    EXPECT_TRUE(l.CheckBox1.Checked);
    EXPECT_TRUE(l.Button_Salva.Visible);
    l.StringGrid1.Row = 2;
    l.StringGrid1.Cells(1, 2) = "  Beta Nuova ";
    l.StringGrid1.Cells(2, 2) = "RM";
    l.StringGrid1.Cells(3, 2) = "H501XYZ";
    l.Button_SalvaClick(nullptr);
    l.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(ScegliComune("GAMMA", kModoCodiceFiscale));
  const std::string b = ReadFileBytes(dir + "Capcf02.cap");
  ASSERT_EQ(b.size(), 112u);
  EXPECT_EQ(b.substr(0, 56), Record("ALFA", "AA", "A001", "12345"));
  EXPECT_EQ(b.substr(56, 5), "abcde");
  EXPECT_EQ(static_cast<uint8_t>(b[61]), 50);
  EXPECT_EQ(b.substr(62), "Beta Nuova" + std::string(30, ' ') + "RM" + "H501X" + "N" + "  ");
}

}  // namespace
