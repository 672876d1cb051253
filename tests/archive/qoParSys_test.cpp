/*
 * Exercises the program settings kept in two files: qoSys.dat, 124 lines in the program folder,
 * and Archivi/qoSysMul.dat, 57 lines shared by the stations of a network. CaricaParametriSys reads
 * the first into ParametriSys and several other globals, then in network use lays the shared
 * values over them; SalvaParametriSys writes the state back, together with the working folders in
 * 3Dir_Sys.dat. The tests edit lines by position, load, check the globals, save and compare bytes.
 * What a load does depends on the flags in Rete, so a test sets those before it calls the loader.
 */
#include "archive/qoParSys.h"

#include <functional>
#include <vector>

#include "archive/qoParLin.h"
#include "archive/qoTestDoc.h"
#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qoParSys_test {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/settings/";

class ParSysTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Azzera();
  }
  void TearDown() override {
    Azzera();
    QorTest::TearDown();
  }
  // The settings are spread over several modules, so one reset is not enough. The window-position
  // store is among them because loading the settings also changes what FinestreNellaPrincipaleOk
  // returns.
  static void Azzera() {
    AzzeraStatoGlobale();
    AzzeraOpzioniLibrer();
    AzzeraStatoTestata();
    AzzeraStatoParametriSys();
    AzzeraPosizioniFinestre();
    DatiNumericiErrati = false;
  }
  std::string Fixture(const std::string& nome) { return ReadFileBytes(kFixture + nome); }
  // "qoSys.dat" of the program folder as the defaults write it.
  std::vector<std::string> RighePredefinite() {
    // Overwrites both the settings in memory and qoSys.dat on disk, so a caller has to set its own
    // values after this call, not before.
    AzzeraParametriSys();
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns a vector. After a failure the caller therefore goes on with
    // whatever lines were read.
    EXPECT_TRUE(SalvaParametriSys());
    std::vector<std::string> righe = qortest::SplitLines(ReadFileBytes(dir + "qoSys.dat"));
    EXPECT_EQ(righe.size(), 124u);
    return righe;
  }
  // Creates the folder as well as giving the path, so a test that expects a save to make the
  // shared file calls this first, even when it writes nothing there itself.
  std::string DatiCondivisi() {
    ForceDirectories(dir + "Archivi");
    return dir + "Archivi/qoSysMul.dat";
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> testi;
    for (const auto& m : ModalDriver::Shown()) testi.push_back(m.Text);
    return testi;
  }
};

// The shipped file: every line of it, then saved back byte for byte.
TEST_F(ParSysTest, FixtureReadsEveryLineAndSavesItBack) {
  const std::string fixture = Fixture("qoSys.dat");
  WriteFileBytes(dir + "qoSys.dat", fixture);
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_TRUE(OpzioniComuni.CopieParametriOk);
  // A reference, so the checks read the live settings. Settings that other modules share are
  // checked in their own globals, such as OpzioniNumeri, Rete and Cartelle.
  const RecParametriSys& p = ParametriSys;

  EXPECT_FALSE(OpzioniNumeri.MigliaiaConSpazio);
  EXPECT_FALSE(OpzioniNumeri.ArrotondamentoAttivo);
  EXPECT_DOUBLE_EQ(p.IvaDefault, 22);
  EXPECT_TRUE(p.PrezziIvaCompresaOk);
  EXPECT_TRUE(p.CostiIvaCompresaOk);
  EXPECT_EQ(p.TaglieColoriFacilitato, 2);
  EXPECT_EQ(p.FormatoPrezzi, 13);
  // The formats from here to the percentages run 2, 3, 4, 5, 6, 7, 8, so a line read into its
  // neighbour's field fails the check.
  EXPECT_EQ(p.FormatoImporti, 2);
  EXPECT_EQ(FormatoImporti, 2) << "the copy the shared routines read";
  EXPECT_EQ(p.FormatoImportiPnota, 3);
  EXPECT_EQ(p.FormatoImportiEuro, 4);
  EXPECT_EQ(p.FormatoImportiEstC, 5);
  EXPECT_EQ(p.FormatoImportiScad, 6);
  EXPECT_EQ(p.FormatoQuantita, 7);
  EXPECT_EQ(OpzioniComuni.FormatoPercentuali, 8);
  EXPECT_DOUBLE_EQ(p.CambioEuroSys, 1936.5);
  EXPECT_FALSE(p.SaldoAvereMenoDareOk);
  EXPECT_EQ(p.AggiornaAnagDaEstC, 2);
  EXPECT_EQ(p.DimCarattereStampa, 11);
  EXPECT_EQ(DimensioneCarattereTesto, 11);
  EXPECT_FALSE(p.GestStampaScontrinoOk);
  EXPECT_TRUE(p.SommaScontiTestataOk);
  EXPECT_EQ(p.MaxCaratteriUltFornitore, 20);
  EXPECT_EQ(p.CodMovIncassi, "EIF02");
  EXPECT_EQ(p.CodMovPagamenti, "UPF02");
  EXPECT_EQ(p.RiservatoTesto25, "R25");
  EXPECT_EQ(p.RiservatoTesto26, "R26");
  EXPECT_TRUE(p.SegnalaInserAnagOk);
  EXPECT_EQ(Rete.NumPostazione, 2);
  EXPECT_EQ(OpzioniComuni.NomeUtentePostazione, "Cassa è 2");
  EXPECT_EQ(OpzioniComuni.ConvertiOperazioni, 0);
  EXPECT_FALSE(p.SalvataggioOk);
  EXPECT_TRUE(p.ConfermaSalvataggioOk);
  EXPECT_FALSE(p.OttimizzaSalvataggioOk);
  EXPECT_FALSE(p.SalvaCartella1Ok);
  EXPECT_TRUE(p.SalvaCartella2Ok);
  EXPECT_FALSE(p.SalvaCartella3Ok);
  EXPECT_FALSE(p.SalvaAvvioOk);
  EXPECT_TRUE(p.SalvaUscitaOk);
  EXPECT_TRUE(p.SalvaOraOk);
  EXPECT_EQ(p.SalvaOra, 19);
  EXPECT_EQ(p.SalvaMinuti, 45);
  EXPECT_EQ(p.SalvaOgniGiorni, 7);
  EXPECT_EQ(p.Cartella3MensileVal1, 10);
  EXPECT_EQ(p.Cartella3MensileVal2, 25);
  // The backup folders come back exactly as written in the file, whether absolute or in the form
  // with a leading dot.
  EXPECT_EQ(Cartelle.CartellaSalva1, "/backup/uno");
  EXPECT_EQ(Cartelle.CartellaSalva2, ".Salva2b");
  EXPECT_EQ(Cartelle.CartellaSalva3, "/media/usb/Salva3");
  EXPECT_TRUE(p.ComandiConversioneOk);
  EXPECT_EQ(p.FormatoImportiDoc, 16);
  EXPECT_EQ(p.MenuIconeIniziale, 5);
  EXPECT_FALSE(p.AggiornaContoPnotaOk);
  EXPECT_EQ(OpzioniComuni.TitoloPreventivi, "Offerte");
  EXPECT_FALSE(OpzioniComuni.DataStampeOk);
  EXPECT_EQ(p.IntegritaOgniGiorni, 30);
  EXPECT_TRUE(p.ControllaIntegritaOk);
  EXPECT_EQ(p.FormatoCosti, 17);
  EXPECT_DOUBLE_EQ(p.PercAumentoCosti, 4.5);
  EXPECT_EQ(p.ContoIncassiPagamenti, 9);
  EXPECT_FALSE(p.SegnalaPrezzoCostoOk);
  EXPECT_EQ(p.CalcoloProvvigioni, 3);
  EXPECT_TRUE(p.PrioritaCodArticoloOk);
  EXPECT_EQ(p.RaggruppaPrimiCaratteri, 6);
  EXPECT_EQ(p.ModelloStampanteFiscale, 3);
  EXPECT_EQ(p.RepartoPrincipale, 12);
  EXPECT_EQ(p.IvaReparti[0], 22);
  EXPECT_EQ(p.IvaReparti[1], 10);
  EXPECT_EQ(p.IvaReparti[2], 4);
  EXPECT_EQ(p.IvaReparti[3], 5);
  EXPECT_TRUE(p.RepartoVariabileIvaOk);
  EXPECT_TRUE(OpzioniDate.AnnoDueCifre);
  EXPECT_TRUE(p.NumUtenteCodCliente3Ok);
  EXPECT_TRUE(p.GestImpegnatoOk);
  EXPECT_EQ(p.ContoIva, 6);
  EXPECT_EQ(p.CodMovIvaAcquisti, "UPF09");
  EXPECT_EQ(p.CodMovIvaVendite, "EIF09");
  EXPECT_TRUE(p.IvaPerCassaOk);
  EXPECT_TRUE(p.ScontrinoCodArticoloOk);
  EXPECT_EQ(p.RiservatoIntero86, 77);
  EXPECT_FALSE(p.SegnalaScaricoDifferitaOk);
  EXPECT_EQ(p.InizializzaCom1, 2);
  EXPECT_TRUE(p.ProduzioneDisattivaOk);
  EXPECT_TRUE(p.IvaEsenteImponibileOk);
  EXPECT_EQ(p.MesiPnotaMag, 12);
  EXPECT_TRUE(OpzioniComuni.ArchiviPersonalizzabiliOk) << "inverted flag: 0 is true";
  EXPECT_TRUE(p.EsportazioneDocOk);
  EXPECT_EQ(p.FormatoPercentualiNeg, 23);
  EXPECT_EQ(p.NumDocRiepilogo, 50);
  EXPECT_EQ(OpzioniGriglie.AltezzaRigheGriglie, 20);
  EXPECT_EQ(p.FirmaLettere1, "Mario Rossi");
  EXPECT_EQ(p.FirmaLettere2, "Via Roma 1");
  EXPECT_EQ(p.FirmaLettere3, "Tel. 06 123");
  EXPECT_TRUE(p.ScadenzeInEstrattiOk);
  EXPECT_TRUE(p.IvaOmaggiOk);
  EXPECT_FALSE(p.Cartella3MensileOk);
  EXPECT_FALSE(p.DistintaBaseDocOk);
  EXPECT_TRUE(p.TaglieColoriCategoriaOk);
  // Colours are stored as decimal numbers: 0xC0C0C0 is 12632256 in the file.
  EXPECT_EQ(p.ColoreRigheGriglia, 0xC0C0C0u);
  EXPECT_EQ(OpzioniGriglie.PassoFontGriglie, 2);
  EXPECT_EQ(p.ColoreRigheGriglia2, 0xFFFFFFu);
  EXPECT_FALSE(p.SalvaFotoOk);
  EXPECT_TRUE(p.ImportiCentesimiOk);
  EXPECT_TRUE(p.RiBaNelleScadenze);
  EXPECT_TRUE(ArrotondaImpostaOk);
  EXPECT_TRUE(p.PromozioniOk);
  EXPECT_EQ(p.GestioneCodiciMovimenti, 2);
  EXPECT_TRUE(OpzioniGriglie.ApriFileCreatiOk);
  EXPECT_TRUE(p.EsportazioneConadOk);
  EXPECT_TRUE(p.RicercaArticoliMagOk);
  // One line of the file sets both this margin and the text offset below, which is 3 minus the
  // margin: here 3 - 2 = 1.
  EXPECT_EQ(p.MargineSxTabelle, 2);
  EXPECT_EQ(p.ScostamentoTestoCelle, 1);
  EXPECT_TRUE(p.TabellaPrezziQtaOk);
  EXPECT_FALSE(p.TabellaPrezziUnicaOk);
  EXPECT_FALSE(OpzioniNumeri.OrdinaSoloAlfanumerici);
  EXPECT_TRUE(p.FinestrePrincipaleOk);
  EXPECT_TRUE(FinestreNellaPrincipaleOk()) << "the window-position store sees the setting";
  EXPECT_FALSE(p.EvidenziaRigaAttivaOk);
  EXPECT_TRUE(p.CostiUltimiFornitoriOk);
  EXPECT_FALSE(p.DuplicaDistintaOk);
  EXPECT_FALSE(Rete.PrimaPostazioneOk) << "single-user use";
  EXPECT_DOUBLE_EQ(OpzioniNumeri.CambioLireEuro, 1936.27);

  // The save writes what was read, and keeps the file it replaces as the "Old" copy.
  WriteFileBytes(dir + "qoSys.dat", "vecchio\r\n");
  ASSERT_TRUE(SalvaParametriSys());
  EXPECT_EQ(ReadFileBytes(dir + "qoSys.dat"), fixture);
  EXPECT_EQ(ReadFileBytes(dir + "qoSys.Old"), "vecchio\r\n");
  // Saving the settings also writes the working folders, one per line in a fixed order. The fifth
  // line is CartellaRegCassa, blank here, and keeps its line end.
  EXPECT_EQ(ReadFileBytes(dir + "3Dir_Sys.dat"), ".Archivi\r\n.Archivi\r\n.Archivi\\DocPdf\r\n.Archivi\\Pdf\r\n\r\n");
  EXPECT_FALSE(FileExists(dir + "Archivi/qoSysMul.dat")) << "single-user use";
}

TEST_F(ParSysTest, MissingFileLeavesTheDefaults) {
  // Moves values away from their defaults, in the record and in the other globals alike, so the
  // checks after the failed load show that it resets both.
  OpzioniNumeri.MigliaiaConSpazio = false;
  OpzioniComuni.FormatoPercentuali = 3;
  Rete.NumPostazione = 4;
  Cartelle.CartellaSalva2.clear();
  OpzioniNumeri.CambioLireEuro = 1;
  ArrotondaImpostaOk = true;
  ParametriSys.FormatoPrezzi = 2;
  ImpostaCartelleLavoro("/srv/x", "/srv/x", "/srv/x", "/srv/x");

  // The return value tells whether the file was found. On false the settings are still usable, as
  // the defaults have been set.
  EXPECT_FALSE(CaricaParametriSys());
  EXPECT_TRUE(Messaggi().empty()) << "the first check of the installation has not run";
  EXPECT_TRUE(ParametriSys == RecParametriSys{});
  EXPECT_TRUE(OpzioniNumeri.MigliaiaConSpazio);
  EXPECT_TRUE(OpzioniNumeri.ArrotondamentoAttivo);
  EXPECT_TRUE(OpzioniNumeri.OrdinaSoloAlfanumerici);
  EXPECT_FALSE(OpzioniDate.AnnoDueCifre);
  EXPECT_FALSE(ArrotondaImpostaOk);
  EXPECT_EQ(OpzioniComuni.FormatoPercentuali, 14);
  EXPECT_EQ(Rete.NumPostazione, 1);
  EXPECT_EQ(OpzioniComuni.ConvertiOperazioni, 1);
  EXPECT_TRUE(OpzioniComuni.DataStampeOk);
  EXPECT_EQ(Cartelle.CartellaSalva1, ".Salva1");
  EXPECT_EQ(Cartelle.CartellaSalva2, ".Salva2");
  EXPECT_EQ(Cartelle.CartellaSalva3, ".Salva3");
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaScambio, ".Archivi\\Pdf");
  EXPECT_EQ(DimensioneCarattereTesto, 9);
  EXPECT_DOUBLE_EQ(OpzioniNumeri.CambioLireEuro, 1936.27);
  EXPECT_FALSE(OpzioniComuni.CopieParametriOk);

  // On an installation that has run before, the missing file is announced.
  Rete.StatoInstallazione = 1;
  EXPECT_FALSE(CaricaParametriSys());
  // Stops the test here if no dialog was shown, since the next line would otherwise index an empty
  // vector.
  ASSERT_FALSE(Messaggi().empty());
  EXPECT_EQ(Messaggi()[0], "Attenzione! File parametri \"qoSys\" non trovato");

  // The next save creates the file, without copies, and a read gives the defaults back.
  ModalDriver::Reset();
  ASSERT_TRUE(SalvaParametriSys());
  EXPECT_FALSE(FileExists(dir + "qoSys.Old"));
  // Changes one value inside the record and one outside it, so the checks after the load prove
  // that both come back from the saved file.
  ParametriSys.FormatoCosti = 1;
  OpzioniComuni.DataStampeOk = false;
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_TRUE(ParametriSys == RecParametriSys{});
  EXPECT_TRUE(OpzioniComuni.DataStampeOk);
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ParSysTest, LineRules) {
  struct Caso {
    int riga;
    const char* testo;
    // Takes no arguments and reads the globals when called, so it has to run after the load of its
    // own case.
    std::function<bool()> verifica;
    const char* scritta;  // the line the next save writes; nullptr: the text itself
  };
  // Must be a reference: the checks below capture it, and a copy would still show the values from
  // before the first load.
  const RecParametriSys& p = ParametriSys;
  const Caso casi[] = {
      {4, "2", [&] { return p.PrezziIvaCompresaOk; }, "1"},
      {17, "-1", [&] { return !p.SaldoAvereMenoDareOk; }, "0"},
      {15, "1", [&] { return !p.RiservatoFlag15; }, "0"},
      {19, "12", [&] { return DimensioneCarattereTesto == 12 && p.DimCarattereStampa == 12; }, nullptr},
      {28, "0", [&] { return Rete.NumPostazione == 1; }, "1"},
      {28, "-3", [&] { return Rete.NumPostazione == 1; }, "1"},
      {28, "5", [&] { return Rete.NumPostazione == 5; }, nullptr},
      {72, "150", [&] { return p.RepartoPrincipale == 99; }, "99"},
      {72, "0", [&] { return p.RepartoPrincipale == 1; }, "1"},
      {72, "50", [&] { return p.RepartoPrincipale == 50; }, nullptr},
      {91, "0", [&] { return p.MesiPnotaMag == 6; }, "6"},
      {91, "1", [&] { return p.MesiPnotaMag == 1; }, nullptr},
      {105, "5", [&] { return p.ColoreRigheGriglia == 0xE8FFFFu; }, "15269887"},
      {105, "-16777201", [&] { return p.ColoreRigheGriglia == 0xE8FFFFu; }, "15269887"},
      {105, "10", [&] { return p.ColoreRigheGriglia == 10u; }, nullptr},
      {107, "9", [&] { return p.ColoreRigheGriglia2 == 0xFBEFE6u; }, "16510950"},
      {117, "2", [&] { return p.ScostamentoTestoCelle == 1; }, nullptr},
      {117, "-1", [&] { return p.ScostamentoTestoCelle == 4; }, nullptr},
      {52, "", [&] { return Cartelle.CartellaSalva1 == ".Salva1"; }, ".Salva1"},
      {54, "   ", [&] { return Cartelle.CartellaSalva3 == ".Salva3"; }, ".Salva3"},
      {53, "  D:\\Copie  ", [&] { return Cartelle.CartellaSalva2 == "  D:\\Copie  "; }, "D:\\Copie"},
      {29, "vecchio", [&] { return true; }, ""},
      {35, "vecchio", [&] { return true; }, ""},
      {69, "12", [&] { return true; }, ""},
      {92, "0", [&] { return OpzioniComuni.ArchiviPersonalizzabiliOk; }, nullptr},
      {92, "-1", [&] { return !OpzioniComuni.ArchiviPersonalizzabiliOk; }, "1"},
      {108, "0", [&] { return p.SalvaFotoOk; }, nullptr},
      {108, "2", [&] { return !p.SalvaFotoOk; }, "1"},
      {122, "1", [&] { return !p.EvidenziaRigaAttivaOk; }, nullptr},
      {124, "1", [&] { return !p.DuplicaDistintaOk; }, nullptr},
      {16, " 1.93627000000000E+0003", [&] { return p.CambioEuroSys == 1936.27; }, "1 936,27"},
      {23, "  EIF07 ", [&] { return p.CodMovIncassi == "  EIF07 "; }, "EIF07"},
  };
  // The defaults are the base because they are what a save writes, so after the round trip just
  // the line under test may differ. Comparing the whole file also catches a line that disturbs
  // another one.
  const std::vector<std::string> predefinite = RighePredefinite();
  for (const Caso& c : casi) {
    std::vector<std::string> righe = predefinite;
    righe[c.riga - 1] = c.testo;
    WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
    ASSERT_TRUE(CaricaParametriSys());
    EXPECT_TRUE(c.verifica()) << "line " << c.riga << " = \"" << c.testo << "\"";
    ASSERT_TRUE(SalvaParametriSys());
    // The test is on the pointer, so an empty string counts as an expected blank line and only
    // nullptr falls back to the text that was put in.
    righe[c.riga - 1] = c.scritta ? c.scritta : c.testo;
    EXPECT_EQ(ReadFileBytes(dir + "qoSys.dat"), qortest::JoinLines(righe)) << "line " << c.riga << " = \"" << c.testo << "\"";
  }
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ParSysTest, ShortAndLongFiles) {
  // Cut after line 60: the rest keeps the defaults, with no message.
  std::vector<std::string> righe = qortest::SplitLines(Fixture("qoSys.dat"));
  // The cut falls between two values the fixture sets away from their defaults: DataStampeOk is
  // still read as false, while IntegritaOgniGiorni comes out as its default 15 and not the
  // fixture's 30.
  righe.resize(60);
  WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_EQ(ParametriSys.FormatoImportiDoc, 16);
  EXPECT_FALSE(OpzioniComuni.DataStampeOk);
  EXPECT_EQ(ParametriSys.IntegritaOgniGiorni, 15);
  EXPECT_FALSE(ParametriSys.ControllaIntegritaOk);
  EXPECT_EQ(ParametriSys.ColoreRigheGriglia, 0xE8FFFFu);
  EXPECT_TRUE(OpzioniNumeri.OrdinaSoloAlfanumerici);
  EXPECT_TRUE(ParametriSys.DuplicaDistintaOk);
  // 3 is the offset that belongs to a left margin of 0.
  EXPECT_EQ(ParametriSys.ScostamentoTestoCelle, 3);
  EXPECT_TRUE(Messaggi().empty());

  // Lines past the 124th are not read.
  righe = qortest::SplitLines(Fixture("qoSys.dat"));
  righe.insert(righe.end(), {"abc", "1", "xyz"});
  WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_FALSE(ParametriSys.DuplicaDistintaOk);
  EXPECT_TRUE(Messaggi().empty());
  // The save writes 124 lines again, so the three extra ones disappear from the file.
  ASSERT_TRUE(SalvaParametriSys());
  EXPECT_EQ(ReadFileBytes(dir + "qoSys.dat"), Fixture("qoSys.dat"));
}

TEST_F(ParSysTest, BadNumbersAreReportedOnceForTheDefaultFile) {
  std::vector<std::string> righe = qortest::SplitLines(Fixture("qoSys.dat"));
  righe[6] = "abc";     // line 7
  righe[63] = "4,5x";   // line 64
  WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriSys());
  // A bad line gives 0, neither the default nor the part that could be read: "4,5x" does not
  // become 4.5. The load still returns true, and two bad lines lead to one message.
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 0);
  EXPECT_DOUBLE_EQ(ParametriSys.PercAumentoCosti, 0);
  EXPECT_EQ(ParametriSys.FormatoImporti, 2) << "reading goes on after a bad line";
  EXPECT_FALSE(ParametriSys.DuplicaDistintaOk);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Dati numerici errati in: qoSys.dat"});
}

// Importing another installation's settings: the file given by name sets the settings only.
TEST_F(ParSysTest, FileGivenByNameSetsTheSettingsOnly) {
  // Neither the working-folders file nor the shared file is read.
  WriteFileBytes(dir + "3Dir_Sys.dat", "/srv/altro\r\n");
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;  // a network of three stations (qoRete.dat)
  ImpostaCartelleLavoro(".Archivi", "/srv/pn", "/srv/doc", "/srv/pdf");
  // The folders get values that differ from the defaults, so the checks after the load can tell
  // folders left alone from folders reset.
  Cartelle.CartellaRegCassa = "/opt/cassa";
  WriteFileBytes(DatiCondivisi(), Fixture("qoSysMul.dat"));

  std::vector<std::string> righe = qortest::SplitLines(Fixture("qoSys.dat"));
  righe[6] = "abc";
  // The named file lies in a folder of its own, so what later appears as qoSys.dat in dir can only
  // come from the save.
  const std::string altra = qortest::NewTempDir("altra") + "qoSys.dat";
  WriteFileBytes(altra, qortest::JoinLines(righe));

  ASSERT_TRUE(CaricaParametriSys(altra));
  EXPECT_TRUE(Messaggi().empty()) << "no report of bad numbers";
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 0);
  EXPECT_EQ(ParametriSys.FormatoImporti, 2) << "not the shared file's 15";
  EXPECT_EQ(Rete.NumPostazione, 2);
  EXPECT_FALSE(Rete.PrimaPostazioneOk);
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi") << "the working folders stay";
  EXPECT_EQ(Cartelle.CartellaDocumenti, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaPrimaNota, "/srv/pn");
  EXPECT_EQ(Cartelle.CartellaRegCassa, "/opt/cassa");

  // Written at once as this installation's own settings.
  Rete.MultiUtenteOk = false;
  // Network use was switched off just above, so this save is a single-user one and the shared file
  // stays out of it.
  ASSERT_TRUE(SalvaParametriSys());
  // The unreadable "abc" was taken as 0 and is saved as that number. The other lines must match
  // the imported file.
  righe[6] = "0";
  EXPECT_EQ(ReadFileBytes(dir + "qoSys.dat"), qortest::JoinLines(righe));
  EXPECT_EQ(ReadFileBytes(dir + "3Dir_Sys.dat"), ".Archivi\r\n/srv/pn\r\n/srv/doc\r\n/srv/pdf\r\n/opt/cassa\r\n");
}

TEST_F(ParSysTest, NetworkStationReadsTheSharedValuesOverItsOwn) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;  // a network of three stations (qoRete.dat)
  WriteFileBytes(dir + "qoSys.dat", Fixture("qoSys.dat"));
  WriteFileBytes(DatiCondivisi(), Fixture("qoSysMul.dat"));
  // Both files hold a price format, 13 in the station's own and 15 in the shared one. The shared
  // file is applied second, so its value is the one left in memory.
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_TRUE(Messaggi().empty());
  const RecParametriSys& p = ParametriSys;

  // The 57 shared lines.
  EXPECT_TRUE(OpzioniNumeri.MigliaiaConSpazio);
  EXPECT_TRUE(OpzioniNumeri.ArrotondamentoAttivo);
  EXPECT_DOUBLE_EQ(p.IvaDefault, 10);
  EXPECT_FALSE(p.PrezziIvaCompresaOk);
  EXPECT_FALSE(p.CostiIvaCompresaOk);
  EXPECT_EQ(p.TaglieColoriFacilitato, 1);
  // The formats are all 15 in the shared file and differ from it in the station's own, so a format
  // the overlay missed would stand out.
  for (int f : {p.FormatoPrezzi, p.FormatoImporti, p.FormatoImportiPnota, p.FormatoImportiEuro, p.FormatoImportiEstC,
                p.FormatoImportiScad, p.FormatoQuantita, OpzioniComuni.FormatoPercentuali})
    EXPECT_EQ(f, 15);
  EXPECT_DOUBLE_EQ(p.CambioEuroSys, 1936.27) << "written with an exponent by older versions";
  EXPECT_TRUE(p.SaldoAvereMenoDareOk);
  EXPECT_EQ(p.AggiornaAnagDaEstC, 0);
  EXPECT_TRUE(p.SommaScontiTestataOk);
  EXPECT_EQ(p.MaxCaratteriUltFornitore, 30);
  EXPECT_EQ(p.CodMovIncassi, "EIM01");
  EXPECT_EQ(p.CodMovPagamenti, "UPM01");
  EXPECT_EQ(OpzioniComuni.ConvertiOperazioni, 2);
  EXPECT_TRUE(p.AggiornaContoPnotaOk);
  EXPECT_EQ(OpzioniComuni.TitoloPreventivi, "Proposte");
  EXPECT_EQ(p.FormatoCosti, 18);
  EXPECT_DOUBLE_EQ(p.PercAumentoCosti, 2.25);
  EXPECT_EQ(p.ContoIncassiPagamenti, 11);
  EXPECT_EQ(p.FormatoImportiDoc, 18);
  EXPECT_TRUE(p.SegnalaPrezzoCostoOk);
  EXPECT_EQ(p.CalcoloProvvigioni, 2);
  EXPECT_EQ(p.RaggruppaPrimiCaratteri, 4);
  EXPECT_FALSE(OpzioniDate.AnnoDueCifre);
  EXPECT_FALSE(p.NumUtenteCodCliente3Ok);
  EXPECT_FALSE(p.GestImpegnatoOk);
  EXPECT_EQ(p.ContoIva, 7);
  EXPECT_EQ(p.CodMovIvaAcquisti, "UPM07");
  EXPECT_EQ(p.CodMovIvaVendite, "EIM07");
  EXPECT_FALSE(p.IvaPerCassaOk);
  EXPECT_EQ(p.RiservatoIntero86, 55);
  EXPECT_TRUE(p.SegnalaScaricoDifferitaOk);
  EXPECT_FALSE(p.ProduzioneDisattivaOk);
  EXPECT_FALSE(p.IvaEsenteImponibileOk);
  EXPECT_FALSE(p.ScadenzeInEstrattiOk);
  EXPECT_FALSE(p.IvaOmaggiOk);
  EXPECT_EQ(p.FormatoPercentualiNeg, 24);
  EXPECT_TRUE(p.DistintaBaseDocOk);
  EXPECT_FALSE(p.TaglieColoriCategoriaOk);
  EXPECT_FALSE(p.PrioritaCodArticoloOk);
  EXPECT_FALSE(p.RiBaNelleScadenze);
  EXPECT_FALSE(ArrotondaImpostaOk);
  EXPECT_FALSE(p.PromozioniOk);
  EXPECT_EQ(p.GestioneCodiciMovimenti, 1);
  EXPECT_FALSE(p.TabellaPrezziQtaOk);
  EXPECT_TRUE(p.TabellaPrezziUnicaOk);
  EXPECT_TRUE(OpzioniNumeri.OrdinaSoloAlfanumerici);
  EXPECT_FALSE(p.CostiUltimiFornitoriOk);
  EXPECT_TRUE(p.DuplicaDistintaOk) << "inverted flag: 0 is true";

  // The station's own settings stay.
  EXPECT_EQ(Rete.NumPostazione, 2);
  EXPECT_FALSE(Rete.PrimaPostazioneOk);
  EXPECT_EQ(OpzioniComuni.NomeUtentePostazione, "Cassa è 2");
  EXPECT_EQ(p.SalvaOra, 19);
  EXPECT_EQ(Cartelle.CartellaSalva1, "/backup/uno");
  EXPECT_EQ(p.ModelloStampanteFiscale, 3);
  EXPECT_EQ(p.ColoreRigheGriglia, 0xC0C0C0u);
  EXPECT_TRUE(p.FinestrePrincipaleOk);
  EXPECT_EQ(p.DimCarattereStampa, 11);
  EXPECT_FALSE(p.GestStampaScontrinoOk);

  // Workstation 1 is the first station.
  std::vector<std::string> righe = qortest::SplitLines(Fixture("qoSys.dat"));
  righe[27] = "1";
  WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_TRUE(Rete.PrimaPostazioneOk);
  // A bad number of the shared file is reported with its name.
  righe = qortest::SplitLines(Fixture("qoSysMul.dat"));
  righe[6] = "x";
  WriteFileBytes(DatiCondivisi(), qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 0);
  // The whole list is compared, so this also proves that the station's own file, read first,
  // raised no message of its own.
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Dati numerici errati in: qoSysMul.dat"});
}

TEST_F(ParSysTest, SharedFileMadeByOneStationReachesTheOthers) {
  const std::string condiviso = DatiCondivisi();
  // Called while Rete still describes a single user, so the lines are those of a plain
  // installation and no shared file is made yet. Switching to network use before this call would
  // change the starting point.
  std::vector<std::string> righe = RighePredefinite();
  righe.resize(61);  // from line 62 (the integrity check) on, the defaults of network use
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;  // a network of three stations (qoRete.dat)

  // Station A: no shared file yet, so it works with its own values, and its save makes the file.
  righe[6] = "13";  // FormatoPrezzi
  righe[27] = "1";
  WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
  // A missing shared file does not make the load fail: the station's own file decides the result,
  // and its 13 stays in force.
  ASSERT_TRUE(CaricaParametriSys());
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 13);
  EXPECT_TRUE(ParametriSys.ControllaIntegritaOk) << "default in network use";
  EXPECT_TRUE(Messaggi().empty()) << "a missing shared file is not announced";
  ASSERT_TRUE(SalvaParametriSys());
  ASSERT_TRUE(FileExists(condiviso));
  EXPECT_FALSE(FileExists(dir + "Archivi/qoSysMul.Old")) << "no copies of a file that was not found";
  // The shared file holds a subset of the settings, 57 lines against the 124 of the station's
  // file.
  EXPECT_EQ(qortest::SplitLines(ReadFileBytes(condiviso)).size(), 57u);

  // Station B, with 12 in its own file, works with 13.
  righe[6] = "12";
  righe[27] = "2";
  WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaParametriSys());
  // Station A's 13 wins over the 12 this station has in its own file, while the workstation number
  // stays its own.
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 13);
  EXPECT_EQ(Rete.NumPostazione, 2);
  // Its own save writes the shared file again, keeping the replaced one as its "Old" copy.
  ParametriSys.FormatoQuantita = 3;
  ASSERT_TRUE(SalvaParametriSys());
  EXPECT_TRUE(FileExists(dir + "Archivi/qoSysMul.Old"));
  // Reads the shared file alone, without going through qoSys.dat first, so the check shows that
  // the 3 reached the file the stations share.
  ASSERT_TRUE(CaricaParametriSysMul());
  EXPECT_EQ(ParametriSys.FormatoQuantita, 3);

  // With the network given up the shared file is neither read nor written.
  Rete.UscitaRete = true;
  // The shared file still holds 3, so the 4 tells the cases apart: a load that went through would
  // bring back 3.
  ParametriSys.FormatoQuantita = 4;
  EXPECT_FALSE(SalvaParametriSysMul());
  EXPECT_FALSE(CaricaParametriSysMul());
  EXPECT_EQ(ParametriSys.FormatoQuantita, 4);
}

TEST_F(ParSysTest, SingleUserNeverTouchesTheSharedFile) {
  const std::string condiviso = DatiCondivisi();
  WriteFileBytes(condiviso, Fixture("qoSysMul.dat"));
  WriteFileBytes(dir + "qoSys.dat", Fixture("qoSys.dat"));
  ASSERT_TRUE(CaricaParametriSys());
  // 13 and the missing thousands space come from the station's own file; the shared one present on
  // disk would have given 15 and true.
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 13);
  EXPECT_FALSE(OpzioniNumeri.MigliaiaConSpazio);
  ParametriSys.FormatoPrezzi = 2;
  ASSERT_TRUE(SalvaParametriSys());
  // The format changed to 2 goes to qoSys.dat, and the shared file must keep its bytes although it
  // lies where a network save would write.
  EXPECT_EQ(ReadFileBytes(condiviso), Fixture("qoSysMul.dat"));
}

// Reals are written with the thousands separator of the settings just read, and read back.
TEST_F(ParSysTest, RealsRoundTripWithEitherSeparator) {
  for (bool spazio : {true, false}) {
    AzzeraParametriSys();
    // Set after the reset, which would otherwise put the default separator back before the save.
    OpzioniNumeri.MigliaiaConSpazio = spazio;
    ParametriSys.CambioEuroSys = 1234567.125;
    ParametriSys.IvaDefault = 22.5;
    // One step of the sixth decimal, with a negative sign: the smallest amount that six decimals
    // can still express.
    ParametriSys.PercAumentoCosti = -0.000001;
    ASSERT_TRUE(SalvaParametriSys());
    // Wipes the values and the separator from memory. When spazio is false the load must take the
    // separator from the file before it can read the grouped digits of 1234567.125 correctly.
    AzzeraParametriSys();
    ASSERT_TRUE(CaricaParametriSys());
    EXPECT_EQ(OpzioniNumeri.MigliaiaConSpazio, spazio);
    EXPECT_DOUBLE_EQ(ParametriSys.CambioEuroSys, 1234567.125) << spazio;
    EXPECT_DOUBLE_EQ(ParametriSys.IvaDefault, 22.5);
    EXPECT_DOUBLE_EQ(ParametriSys.PercAumentoCosti, -0.000001);
  }
  EXPECT_TRUE(Messaggi().empty());
}

}  // namespace qoParSys_test

namespace qoParSys_test {

// Extreme numbers in the settings: each integer line kept within the range it is used in, reals
// of any size saved so that they read back the same.
TEST_F(ParSysTest, ExtremeNumbersAreKeptWithinRangeAndReadBack) {
  // No expected text here: the check runs after the first load and again after a save and a second
  // load, so a value that changes on its way through the file is caught.
  struct Caso {
    int riga;
    const char* testo;
    std::function<bool()> verifica;
  };
  const RecParametriSys& p = ParametriSys;
  // The first two cases use the ends of the 32-bit range on the line that sets two values. The
  // margin is limited to -99 and 99 first, and the offset follows from the limited value: 3 + 99 =
  // 102 and 3 - 99 = -96. Taking 3 minus the raw -2147483648 would overflow an int. The reals are
  // compared exactly, as nothing may be lost in the text form.
  const Caso casi[] = {
      {117, "-2147483648", [&] { return p.MargineSxTabelle == -99 && p.ScostamentoTestoCelle == 102; }},
      {117, "2147483647", [&] { return p.MargineSxTabelle == 99 && p.ScostamentoTestoCelle == -96; }},
      {28, "2147483647", [&] { return Rete.NumPostazione == 3; }},
      {28, "-2147483648", [&] { return Rete.NumPostazione == 1; }},
      {72, "2147483647", [&] { return p.RepartoPrincipale == 99; }},
      {3, "1e300", [&] { return p.IvaDefault == 1e300; }},
      {3, "-1e18", [&] { return p.IvaDefault == -1e18; }},
      {64, "1.7976931348623157e308", [&] { return p.PercAumentoCosti == 1.7976931348623157e308; }},
      {16, "-1e18", [&] { return p.CambioEuroSys == -1e18; }},
  };
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  const std::vector<std::string> predefinite = RighePredefinite();
  for (const Caso& c : casi) {
    std::vector<std::string> righe = predefinite;
    // Reals are written in the exponent form the reader knows once six decimals no longer fit.
    righe[c.riga - 1] = c.riga == 3 || c.riga == 64 || c.riga == 16 ? FormattaRigaReale(std::stod(c.testo)) : c.testo;
    WriteFileBytes(dir + "qoSys.dat", qortest::JoinLines(righe));
    ASSERT_TRUE(CaricaParametriSys());
    EXPECT_TRUE(c.verifica()) << "line " << c.riga << " = " << c.testo;
    ASSERT_TRUE(SalvaParametriSys());
    ASSERT_TRUE(CaricaParametriSys());
    EXPECT_TRUE(c.verifica()) << "after a save, line " << c.riga << " = " << c.testo;
    // A real too large for the normal format must not reach the file as an error text, which could
    // not be read back as a number.
    EXPECT_EQ(qortest::SplitLines(ReadFileBytes(dir + "qoSys.dat"))[c.riga - 1].find("Errore"), std::string::npos);
  }
  // The sign, the digit 1 and the point fill three places and the exponent begins at index 19,
  // which leaves 16 decimals. With the leading digit that makes 17 significant digits, enough to
  // bring a double back exactly. The exponent is written with four digits.
  EXPECT_EQ(FormattaRigaReale(-1e300).substr(0, 3), "-1.");
  EXPECT_EQ(FormattaRigaReale(-1e300).substr(19), "E+0300");
  EXPECT_EQ(FormattaRigaReale(2.5), FormattaNumero(26, false, 2.5)) << "code 26 wherever it is not an error";
}

}  // namespace qoParSys_test
