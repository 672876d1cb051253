#include "archive/qoParUlt.h"

#include <vector>

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qoParUlt_test {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

const std::string kDati = std::string(QOR_TEST_DATA_DIR) + "/archive/pref/";

// The file of the checked-in fixture holds on every line a value of its own: integers the line
// number, flags and inverted flags the line number's parity, reals the line number + 0.25, texts
// "Testo riga " + the line number (line 18 "Città riga 18"); kinds 0 and 3 use a single series.
class ParUltTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    SetClock(EncodeDate(2024, 3, 15));  // the backup dates of the defaults: packed 1012120
    AzzeraStatoParametriUltima();
  }
  void TearDown() override {
    AzzeraStatoParametriUltima();
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  std::string File() const { return dir + "qoultima.dat"; }

  // The defaults file with some lines (numbered from 1) replaced.
  void ScriviPredefiniti(std::initializer_list<std::pair<int, std::string>> cambi) {
    std::vector<std::string> r = qortest::SplitLines(ReadFileBytes(kDati + "predefiniti.dat"));
    for (auto& [n, v] : cambi) r[n - 1] = v;
    WriteFileBytes(File(), qortest::JoinLines(r));
  }
};

TEST_F(ParUltTest, DefaultsAreWrittenLineByLine) {
  ASSERT_FALSE(CaricaParametriUltima());  // nothing to read: the defaults stay
  EXPECT_TRUE(UltCalc.CalcScientificaOk);
  EXPECT_EQ(UltVenDet.VenDetNome, "Vendita al dettaglio");
  EXPECT_EQ(UltConti.pSalTotConti, std::string(102, 'A'));
  EXPECT_EQ(UltPnot.PnotTipoConto, 'C');
  EXPECT_DOUBLE_EQ(UltArchivi.DataUltimaEsportazione, 2000);
  EXPECT_EQ(UltSalva.SalvaUltimo1, CompattaData(15, 3, 2024));
  EXPECT_TRUE(UltFattm3.Fattm3Val7);  // the production module is in use by default
  EXPECT_EQ(StatoArchivi.NomeArchPersonale, "CONTATTI");
  EXPECT_EQ(UltScadenze.RiBaNomeFile, "RiBaCost");
  EXPECT_EQ(UltpScheda.pSchedaPrefisso, "-> ");

  ASSERT_TRUE(SalvaParametriUltima());
  EXPECT_EQ(ReadFileBytes(File()), ReadFileBytes(kDati + "predefiniti.dat"));

  // With the production module switched off, line 363 defaults to off.
  ParametriSys.ProduzioneDisattivaOk = true;
  AzzeraParametriUltima();
  EXPECT_FALSE(UltFattm3.Fattm3Val7);
  AzzeraStatoParametriSys();
}

TEST_F(ParUltTest, FixtureReadsIntoItsFieldsAndIsWrittenBackUnchanged) {
  WriteFileBytes(File(), ReadFileBytes(kDati + "qoultima.dat"));
  // Values the windows changed before must not survive a reading.
  UltVenDet.VenDetNome = "altro";
  Bollettari[1].BollettarioUnicoOk = true;
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_TRUE(ParametriUltimaTrovatiOk);
  EXPECT_TRUE(ModalDriver::Shown().empty());

  EXPECT_FALSE(UltCalc.CalcScientificaOk);  // 2
  EXPECT_TRUE(UltVenDet.VenDetNuovoClienteOk);
  EXPECT_EQ(UltDocumenti.ListScNomi[0], "Testo riga 4");
  EXPECT_EQ(UltDocumenti.ListScNomi[9], "Testo riga 13");
  EXPECT_EQ(UltVenDet.VenDetNumero, 14);
  EXPECT_EQ(UltVenDet.VenDetNome, "Città riga 18");
  EXPECT_EQ(UltCalc.CalcDecimali, 23);
  EXPECT_DOUBLE_EQ(UltStEstC.StEstCVal1, 35.25);
  EXPECT_EQ(UltScadenze.ScScadCodice, "Testo riga 41");
  EXPECT_EQ(UltPnot.PnotNumeroConto, "12345");  // 43
  EXPECT_EQ(UltPnot.PnotDescrConto, "Testo riga 44");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'B');  // 46
  EXPECT_EQ(StampaTesto.LarghezzaFoglioOriz, 47);
  EXPECT_FALSE(StampaTesto.SeparatoreOrizzontaleOk);  // 48
  EXPECT_DOUBLE_EQ(UltpStat.pStatVal1, 52.25);
  EXPECT_FALSE(UltVenDet.VenDetInsNuovoOk);  // 78
  EXPECT_EQ(UltStampe.TestiStModu[0], "Testo riga 79");
  EXPECT_EQ(UltStampe.TestiStModu[29], "Testo riga 108");
  EXPECT_EQ(UltFattSt.FattStUltimo, "Testo riga 109");
  EXPECT_EQ(UltSalva.SalvaUltimo1, 125);
  EXPECT_EQ(UltSalva.SalvaUltimo3, 127);
  EXPECT_EQ(Accesso.UtenteAttivo, "Testo riga 139");
  EXPECT_EQ(StampaTesto.LarghezzaFoglioVert, 155);
  EXPECT_FALSE(UltRiepil.RiepDtQualsiasiDatoOk);  // 187, inverted flag "1"
  EXPECT_EQ(UltStampe.TestiStModu[30], "Testo riga 195");
  EXPECT_EQ(UltStampe.TestiStModu[59], "Testo riga 224");
  EXPECT_FALSE(UltVenDet.VenDetSuModuloOk);  // 232
  EXPECT_EQ(UltVenDet.VenDetInd, "Testo riga 233");
  EXPECT_EQ(UltScadenze.RiBaNomeFile, "Testo riga 252");
  EXPECT_TRUE(UltRicer.RicerVaiInizioOk);  // 258, inverted flag "0"
  EXPECT_DOUBLE_EQ(UltArchivi.DataUltimaEsportazione, 273.25);
  EXPECT_EQ(UltEstCon.EstConColonne, "Testo riga 286");
  EXPECT_TRUE(Bollettari[0].BollettarioUnicoOk);
  EXPECT_EQ(Bollettari[0].BollettarioPredefinito, 0);
  EXPECT_FALSE(Bollettari[1].BollettarioUnicoOk);
  EXPECT_EQ(Bollettari[1].BollettarioPredefinito, 2);
  EXPECT_TRUE(Bollettari[3].BollettarioUnicoOk);
  EXPECT_EQ(Bollettari[6].BollettarioPredefinito, 2);
  EXPECT_EQ(StatoArchivi.NomeArchPersonale, "Testo riga 327");
  EXPECT_EQ(UltStampe.TestiStModu[60], "Testo riga 329");
  EXPECT_EQ(UltStampe.TestiStModu[79], "Testo riga 348");
  EXPECT_EQ(OpzioniLotto.CodificaLotto, 349);
  EXPECT_EQ(UltExpTot.ExpTotDelimitatore, 356);
  EXPECT_FALSE(UltFattm3.Fattm3Val7);  // 363, inverted "1"
  EXPECT_TRUE(UltProduz.ProduzVal7);   // 364, inverted "0"
  EXPECT_EQ(UltVenDet.VenDetValorePrezzo, "Testo riga 416");
  EXPECT_DOUBLE_EQ(UltCalc.CalcInTasso, 452.25);
  EXPECT_FALSE(UltDocumenti.DocXmlEspandiOk);  // 464
  EXPECT_TRUE(UltDocumenti.DocXmlChiudiOk);    // 465
  EXPECT_EQ(UltConti.RegPnotaDefault, "S|04|UPF01|S|05|UPF02|N|01||N|01||");  // 466
  EXPECT_EQ(UltVenDet.VenDetModoImporto, 467);
  EXPECT_EQ(UltScadenze.ScScadUltimoCodice, "0005");                            // 469
  EXPECT_EQ(UltScadenze.ScScadUltimoArchivio, "Fornitori");                     // 470
  EXPECT_EQ(UltCarPro.CarProModoImporto, 479);
  EXPECT_EQ(UltCarPro.CarProMagazzino, 480);
  EXPECT_EQ(UltVenDet.VenDetColonneStampa, "SSNSSSSSN");                        // 471

  // Reserved lines included, a save gives the same file back.
  ASSERT_TRUE(SalvaParametriUltima());
  EXPECT_EQ(ReadFileBytes(File()), ReadFileBytes(kDati + "qoultima.dat"));
}

TEST_F(ParUltTest, ShortFileKeepsDefaultsAndExtraLinesAreIgnored) {
  const std::vector<std::string> tutte = qortest::SplitLines(ReadFileBytes(kDati + "qoultima.dat"));
  ASSERT_EQ(tutte.size(), size_t(NUM_RIGHE_ULTIMA));

  WriteFileBytes(File(), qortest::JoinLines({tutte.begin(), tutte.begin() + 200}));
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_EQ(UltDisLav.DisLavVal1, "Testo riga 121");
  EXPECT_FALSE(UltDisLav.DisLavQtaEsistenteOk);  // 194
  EXPECT_EQ(UltStampe.TestiStModu[35], "Testo riga 200");
  EXPECT_EQ(UltStampe.TestiStModu[36], "");      // 201 onwards: defaults
  EXPECT_TRUE(UltPgm.MostraVersioneAvvio);                // 230
  EXPECT_EQ(UltVenDet.VenDetBuono1, "Buono1");   // 234
  EXPECT_EQ(UltScadenze.RiBaNomeFile, "RiBaCost");
  EXPECT_TRUE(UltDocumenti.DocXmlChiudiOk);
  EXPECT_TRUE(ModalDriver::Shown().empty());

  std::vector<std::string> lunga = tutte;
  lunga.push_back("1");
  lunga.push_back("testo in più");
  WriteFileBytes(File(), qortest::JoinLines(lunga));
  ASSERT_TRUE(CaricaParametriUltima());
  ASSERT_TRUE(SalvaParametriUltima());
  EXPECT_EQ(ReadFileBytes(File()), qortest::JoinLines(tutte));
}

// Line 252 names the RiBa bank-data file: empty or blank, it is "RiBaCost".
TEST_F(ParUltTest, ABlankRiBaFileNameReadsAsTheDefault) {
  for (const char* riga : {"", "   ", "\t"}) {
    ScriviPredefiniti({{252, riga}});
    ASSERT_TRUE(CaricaParametriUltima());
    EXPECT_EQ(UltScadenze.RiBaNomeFile, "RiBaCost") << "[" << riga << "]";
  }
  ScriviPredefiniti({{252, " Banca "}});
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_EQ(UltScadenze.RiBaNomeFile, " Banca ");
}

TEST_F(ParUltTest, RulesAppliedWhileReading) {
  ScriviPredefiniti({{1, "7"}, {40, "0"}, {43, "1234567"}, {45, "0"}, {46, "Bank"}, {252, ""}});
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_TRUE(UltRicer.RicerUnFornitoreOk);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "12345");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'B');
  EXPECT_EQ(UltScadenze.RiBaNomeFile, "RiBaCost");
  ASSERT_TRUE(SalvaParametriUltima());
  const std::vector<std::string> r = qortest::SplitLines(ReadFileBytes(File()));
  ASSERT_EQ(r.size(), size_t(NUM_RIGHE_ULTIMA));
  EXPECT_EQ(r[0], "33");  // whatever version was read
  EXPECT_EQ(r[39], "1");
  EXPECT_EQ(r[42], "12345");
  EXPECT_EQ(r[44], "1");  // the reserved line 45 is turned on
  EXPECT_EQ(r[45], "B");
  EXPECT_EQ(r[251], "RiBaCost");
}

TEST_F(ParUltTest, VersionAndSingleSeriesRules) {
  struct Caso {
    const char* versione;
    const char* flag;
    const char* serie;
    bool unico;
    int predefinito;
  } casi[] = {
      {"0", "1", "3", false, 3},   // the first version: every kind back to several series
      {"1", "0", "4", true, 0},    // the second: every kind on a single series, series 0
      {"33", "1", "4", true, 0},   // a single-series kind proposes series 0
      {"33", "0", "4", false, 4},
      {"33", "2", "5", true, 0},   // a flag above 1 is on
  };
  for (const Caso& c : casi) {
    ScriviPredefiniti({{1, c.versione}, {313, c.flag}, {314, c.serie}, {315, c.flag}, {316, c.serie},
                       {317, c.flag}, {318, c.serie}, {319, c.flag}, {320, c.serie}, {321, c.flag},
                       {322, c.serie}, {323, c.flag}, {324, c.serie}, {325, c.flag}, {326, c.serie}});
    ASSERT_TRUE(CaricaParametriUltima());
    for (int k = 0; k < NUM_TABELLE_TIPI_DOC; ++k) {
      EXPECT_EQ(Bollettari[k].BollettarioUnicoOk, c.unico) << c.versione << " " << c.flag << " kind " << k;
      EXPECT_EQ(Bollettari[k].BollettarioPredefinito, c.predefinito) << c.versione << " " << c.flag << " kind " << k;
    }
  }
}

TEST_F(ParUltTest, BadNumbersAreReportedOnceForTheDefaultFileOnly) {
  ScriviPredefiniti({{14, "abc"}, {15, "7"}, {35, "x,1"}, {313, "?"}});
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_EQ(UltVenDet.VenDetNumero, 0);
  EXPECT_EQ(UltVenDet.VenDetVal1, 7);  // reading goes on after a bad line
  EXPECT_DOUBLE_EQ(UltStEstC.StEstCVal1, 0);
  EXPECT_FALSE(Bollettari[0].BollettarioUnicoOk);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Dati numerici errati in: qoultima.dat");

  // A file imported from elsewhere is read the same way but not reported, and does not decide the
  // spare copies of "qoultima.dat".
  ModalDriver::Reset();
  const std::string altro = dir + "Importa.dat";
  WriteFileBytes(altro, ReadFileBytes(File()));
  ParametriUltimaTrovatiOk = false;
  ASSERT_TRUE(CaricaParametriUltima(altro));
  EXPECT_EQ(UltVenDet.VenDetVal1, 7);
  EXPECT_FALSE(ParametriUltimaTrovatiOk);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ParUltTest, MissingFiles) {
  Rete.StatoInstallazione = 1;  // not a first run: a missing default file is warned about
  UltVenDet.VenDetNumero = 99;
  EXPECT_FALSE(CaricaParametriUltima());
  EXPECT_EQ(UltVenDet.VenDetNumero, 1);
  EXPECT_FALSE(ParametriUltimaTrovatiOk);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Attenzione! File parametri \"qoultima\" non trovato");

  ModalDriver::Reset();
  EXPECT_FALSE(CaricaParametriUltima(dir + "nessuno.dat"));
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ParUltTest, SpareCopiesOnlyWhenTheFileItselfWasRead) {
  // Read from its "Old" copy: the save does not rotate copies.
  WriteFileBytes(dir + "qoultima.Old", ReadFileBytes(kDati + "qoultima.dat"));
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_FALSE(ParametriUltimaTrovatiOk);
  EXPECT_EQ(UltVenDet.VenDetNumero, 14);
  ASSERT_TRUE(SalvaParametriUltima());
  EXPECT_EQ(ReadFileBytes(File()), ReadFileBytes(kDati + "qoultima.dat"));
  EXPECT_FALSE(FileExists(dir + "qoultima.Sv0") || FileExists(dir + "qoultima.Sv4"));

  // Read from the file itself: the save keeps the previous file as "Old".
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_TRUE(ParametriUltimaTrovatiOk);
  UltVenDet.VenDetNumero = 5;
  DeleteFile(dir + "qoultima.Old");
  ASSERT_TRUE(SalvaParametriUltima());
  EXPECT_EQ(ReadFileBytes(dir + "qoultima.Old"), ReadFileBytes(kDati + "qoultima.dat"));
  EXPECT_EQ(qortest::SplitLines(ReadFileBytes(File()))[13], "5");
}

}  // namespace qoParUlt_test
