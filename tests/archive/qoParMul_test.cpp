/*
 * Exercises loading and saving of Archivi/qouMulti.dat, a settings file of 74 lines in which the
 * position of a line decides its meaning. CaricaParametriMulti spreads the lines over several
 * globals (ParametriMulti, the series names in Bollettari, an access flag in Utenti) and
 * SalvaParametriMulti writes them back from memory. The tests place a whole, altered or shortened
 * copy of the fixture at percorso, load it, and compare the globals or the bytes saved. As that
 * state is global, the test class resets it before and after a test.
 */
#include "archive/qoParMul.h"

#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qoParMul_test {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/settings/qouMulti.dat";

// Series names by the kind's table index: 0 quotes, 1 sales delivery notes, 2 sales invoices,
// 3 purchase invoices, 4 purchase delivery notes, 5 supplier orders, 6 customer orders.
const std::string& Serie(int indice, int serie) { return Bollettari[indice].NomiBollettari[serie]; }

class ParMulTest : public qortest::QorTest {
 protected:
  // The base SetUp runs first, before dir is used. The folder must exist before a test writes to
  // percorso; the file itself is not created here, which is the state MissingFileLeavesTheDefaults
  // starts from.
  void SetUp() override {
    QorTest::SetUp();
    Azzera();
    ForceDirectories(dir + "Archivi");
    percorso = dir + "Archivi/qouMulti.dat";
  }
  void TearDown() override {
    Azzera();
    QorTest::TearDown();
  }
  // Runs on both sides of a test, so that values left in the globals by an earlier one, the
  // DatiNumericiErrati flag included, cannot decide the outcome of the next.
  static void Azzera() {
    AzzeraStatoGlobale();
    AzzeraOpzioniLibrer();
    AzzeraStatoDocumenti();
    AzzeraUtenti();
    AzzeraStatoParametriMulti();
    DatiNumericiErrati = false;
  }
  // The file with line n (from 1) replaced.
  void ScriviConRiga(int n, const std::string& testo) {
    // Starts again from the fixture on each call, so replacements do not add up. n is not checked
    // before it becomes an index and must lie between 1 and 74.
    std::vector<std::string> righe = qortest::SplitLines(ReadFileBytes(kFixture));
    righe[n - 1] = testo;
    WriteFileBytes(percorso, qortest::JoinLines(righe));
  }
  // The dialogs accumulate over the loads of a test, so a single check for an empty list after a
  // loop covers its whole run.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> testi;
    for (const auto& m : ModalDriver::Shown()) testi.push_back(m.Text);
    return testi;
  }
  std::string percorso;
};

TEST_F(ParMulTest, FixtureReadsEveryLineAndSavesItBack) {
  const std::string fixture = ReadFileBytes(kFixture);
  WriteFileBytes(percorso, fixture);
  EXPECT_EQ(PercorsoParametriMulti(), percorso);
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_TRUE(Messaggi().empty());
  const RecParametriMulti& m = ParametriMulti;

  const char* lettere = "ABCDEF";
  const struct {
    int indice;
    std::string nome;
  } tipi[] = {{0, "Preventivi"}, {1, "DdT"},           {3, "Acquisti"},      {4, "DdT Fornitori"},
              {5, "Ordini Fornitori"}, {6, "Ordini Clienti"}};
  // These kinds follow one pattern, the name plus a letter A to F: index 5, series 2 must be
  // "Ordini Fornitori C". Kind 2 is checked apart because its first three names break the pattern.
  for (const auto& t : tipi)
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Serie(t.indice, s), t.nome + " " + lettere[s]);
  EXPECT_EQ(Serie(2, 0), "Fatture");
  EXPECT_EQ(Serie(2, 1), "Note di Credito");
  EXPECT_EQ(Serie(2, 2), "con Rit. d’Acconto");
  EXPECT_EQ(Serie(2, 5), "Fatture F");

  EXPECT_TRUE(Utenti.ControlloAccessiMultiOk);
  EXPECT_TRUE(m.RiservatoRiga26);
  EXPECT_EQ(m.LargDescrLungaVendite, 48);
  EXPECT_TRUE(m.SpostaDicembre);
  EXPECT_TRUE(m.SpostaAgosto);
  EXPECT_EQ(m.GiornoDaDicembre, 20);
  EXPECT_EQ(m.GiornoGennaio, 7);
  EXPECT_EQ(m.GiornoDaAgosto, 5);
  EXPECT_EQ(m.GiornoAAgosto, 25);
  EXPECT_EQ(m.GiornoSpostaAgosto, 15);
  EXPECT_EQ(m.MeseSpostaAgosto, 0);
  EXPECT_EQ(m.AnniSaldiRiportati, "2022|2023|");
  EXPECT_TRUE(m.RiservatoRiga37);
  EXPECT_EQ(m.RiepDataAcquisti, 2);
  EXPECT_EQ(m.RiepTestoAcquisti, "Rossi");
  EXPECT_EQ(m.RiepTesto2Acquisti, "Bianchi");
  EXPECT_EQ(m.RiepDataVendite, 1);
  EXPECT_EQ(m.RiepTestoVendite, "Verdi");
  EXPECT_EQ(m.RiepTesto2Vendite, "Neri");
  EXPECT_FALSE(m.IncassoUnicaRegOk);
  EXPECT_TRUE(m.GiorniEffettivi);
  EXPECT_EQ(m.CodiceDittaContab, "00042");
  EXPECT_EQ(m.CodFiscDittaContab, "RSSMRA80A01H501U");
  EXPECT_EQ(m.PIvaDittaContab, "01234567890");
  EXPECT_EQ(m.CodAttivitaContab, "471120");
  EXPECT_FALSE(m.ContiCategoriaDOk) << "inverted flag";
  EXPECT_EQ(m.LungMastroContab, 4);
  EXPECT_FALSE(m.EcPerDocumentoOk) << "inverted flag";
  // The expense names stay one string of five slots, each closed by a bar. On the next line the
  // last three slots are empty, and their bars must survive.
  EXPECT_EQ(m.NomiSpeseVendite, "Trasporto|Imballo|Bolli|Ritenuta Acc.|Contributi %|");
  EXPECT_EQ(m.NomiSpeseAcquisti, "Porto|Varie||||");
  EXPECT_EQ(m.LargDescrLungaAcquisti, 40);
  EXPECT_FALSE(m.SegnaMovimentiEcOk);

  // The save writes what was read, keeping the file it replaces as the "Old" copy.
  WriteFileBytes(percorso, "vecchio\r\n");
  // The disk now holds just "vecchio", so the bytes compared next must come from memory, and a
  // line lost or altered by the load would show.
  ASSERT_TRUE(SalvaParametriMulti());
  EXPECT_EQ(ReadFileBytes(percorso), fixture);
  EXPECT_EQ(ReadFileBytes(dir + "Archivi/qouMulti.Old"), "vecchio\r\n");
}

TEST_F(ParMulTest, MissingFileLeavesTheDefaults) {
  Rete.StatoInstallazione = 1;  // not a first run: still no warning for this file
  // Dirties the state first, so the checks below prove that a failed load still resets it instead
  // of leaving the old values.
  ParametriMulti.LargDescrLungaVendite = 20;
  Utenti.ControlloAccessiMultiOk = true;
  Bollettari[2].NomiBollettari[0] = "x";
  Bollettari[6].NomiBollettari[5] = "y";
  EXPECT_FALSE(CaricaParametriMulti());
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_TRUE(ParametriMulti == RecParametriMulti{});
  EXPECT_FALSE(Utenti.ControlloAccessiMultiOk);
  EXPECT_EQ(Serie(2, 0), "Fatture");
  EXPECT_EQ(Serie(2, 1), "Note di Credito");
  EXPECT_EQ(Serie(2, 2), "con Rit. d’Acconto");
  EXPECT_EQ(Serie(6, 5), "");

  // The first save makes the file, without copies; reading it gives the defaults back.
  ASSERT_TRUE(SalvaParametriMulti());
  EXPECT_FALSE(FileExists(dir + "Archivi/qouMulti.Old"));
  EXPECT_EQ(qortest::SplitLines(ReadFileBytes(percorso)).size(), 74u);
  ParametriMulti.GiornoGennaio = 1;
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_TRUE(ParametriMulti == RecParametriMulti{});
  EXPECT_EQ(Serie(2, 2), "con Rit. d’Acconto");
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ParMulTest, NetworkGivenUpLeavesTheFileAlone) {
  WriteFileBytes(percorso, ReadFileBytes(kFixture));
  Rete.UscitaRete = true;
  ParametriMulti.GiornoGennaio = 1;
  // The file exists, yet both calls return false once UscitaRete is set: the load stops at the
  // defaults and the save leaves the bytes on disk as they are.
  EXPECT_FALSE(CaricaParametriMulti());
  EXPECT_TRUE(ParametriMulti == RecParametriMulti{}) << "the defaults are set all the same";
  EXPECT_FALSE(SalvaParametriMulti());
  EXPECT_EQ(ReadFileBytes(percorso), ReadFileBytes(kFixture));
}

TEST_F(ParMulTest, DescriptionWidthsOutsideTheBoundsBecome60) {
  const struct {
    const char* testo;
    int atteso;
  } casi[] = {{"15", 60}, {"60", 60}, {"16", 16}, {"59", 59}, {"0", 60}, {"61", 60}, {"-5", 60}};
  for (int riga : {27, 73}) {
    for (const auto& c : casi) {
      ScriviConRiga(riga, c.testo);
      ASSERT_TRUE(CaricaParametriMulti());
      const int letto = riga == 27 ? ParametriMulti.LargDescrLungaVendite : ParametriMulti.LargDescrLungaAcquisti;
      EXPECT_EQ(letto, c.atteso) << "line " << riga << " = " << c.testo;
    }
  }
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ParMulTest, InvertedFlagsAreTrueForZeroOrLess) {
  const struct {
    const char* testo;
    bool atteso;
  } casi[] = {{"-1", true}, {"0", true}, {"1", false}, {"5", false}};
  for (const auto& c : casi) {
    ScriviConRiga(68, c.testo);
    ASSERT_TRUE(CaricaParametriMulti());
    EXPECT_EQ(ParametriMulti.ContiCategoriaDOk, c.atteso) << c.testo;
    ASSERT_TRUE(SalvaParametriMulti());
    EXPECT_EQ(qortest::SplitLines(ReadFileBytes(percorso))[67], c.atteso ? "0" : "1");
  }
}

TEST_F(ParMulTest, ShortFileKeepsTheDefaultsOfTheMissingLines) {
  std::vector<std::string> righe = qortest::SplitLines(ReadFileBytes(kFixture));
  // The cut falls just after the line of RiservatoRiga37. The series of kinds 4 to 6 are stored
  // further down, so they must come out blank.
  righe.resize(37);
  WriteFileBytes(percorso, qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(ParametriMulti.AnniSaldiRiportati, "2022|2023|");
  EXPECT_TRUE(ParametriMulti.RiservatoRiga37);
  EXPECT_EQ(Serie(3, 5), "Acquisti F");
  for (int indice : {4, 5, 6})
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Serie(indice, s), "");
  EXPECT_EQ(ParametriMulti.RiepDataAcquisti, 0);
  EXPECT_TRUE(ParametriMulti.SegnaMovimentiEcOk);
  EXPECT_TRUE(ParametriMulti.ContiCategoriaDOk);
  EXPECT_EQ(ParametriMulti.LungMastroContab, 3);
  EXPECT_EQ(ParametriMulti.LargDescrLungaAcquisti, 60);

  // Cut after line 12: the sales-invoice series keep their shipped names.
  righe.resize(12);
  WriteFileBytes(percorso, qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriMulti());
  // Twelve lines are enough for kind 1 up to its letter F, while kind 2 falls back to three
  // built-in names and blanks.
  EXPECT_EQ(Serie(1, 5), "DdT F");
  EXPECT_EQ(Serie(2, 0), "Fatture");
  EXPECT_EQ(Serie(2, 1), "Note di Credito");
  EXPECT_EQ(Serie(2, 2), "con Rit. d’Acconto");
  EXPECT_EQ(Serie(2, 3), "");
  EXPECT_FALSE(Utenti.ControlloAccessiMultiOk);
  EXPECT_TRUE(Messaggi().empty());

  // Lines past the 74th are not read.
  righe = qortest::SplitLines(ReadFileBytes(kFixture));
  righe.insert(righe.end(), {"x", "1"});
  WriteFileBytes(percorso, qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_TRUE(Messaggi().empty());
  ASSERT_TRUE(SalvaParametriMulti());
  EXPECT_EQ(ReadFileBytes(percorso), ReadFileBytes(kFixture));
}

TEST_F(ParMulTest, BadNumbersAreReportedOnce) {
  std::vector<std::string> righe = qortest::SplitLines(ReadFileBytes(kFixture));
  righe[29] = "23x";  // line 30
  righe[68] = "";     // line 69
  WriteFileBytes(percorso, qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(ParametriMulti.GiornoDaDicembre, 0);
  EXPECT_EQ(ParametriMulti.LungMastroContab, 0);
  EXPECT_EQ(ParametriMulti.GiornoGennaio, 7) << "reading goes on";
  EXPECT_EQ(ParametriMulti.LargDescrLungaAcquisti, 40);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Dati numerici errati in: qouMulti.dat"});
}

// A window reads the file again before it changes its value, so another station's change is kept.
TEST_F(ParMulTest, ReadModifyWriteKeepsAnotherStationsChange) {
  WriteFileBytes(percorso, ReadFileBytes(kFixture));
  ASSERT_TRUE(CaricaParametriMulti());
  ScriviConRiga(36, "2022|2023|2024|");  // another station carried the balances forward

  ASSERT_TRUE(CaricaParametriMulti());
  ParametriMulti.LargDescrLungaVendite = 30;
  ASSERT_TRUE(SalvaParametriMulti());

  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_EQ(ParametriMulti.AnniSaldiRiportati, "2022|2023|2024|");
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 30);
}

}  // namespace qoParMul_test
