#include "exchange/qoParDocXml.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "exchange/qoDocXmlForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::SplitLines;
using qortest::WriteFileBytes;

const std::string kDati = std::string(QOR_TEST_DATA_DIR) + "/exchange/";

class ParDocXmlTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Cartelle.CartellaDocumenti = dir + "Dati";
    ASSERT_TRUE(ForceDirectories(dir + "Dati"));
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> testi;
    for (const auto& m : ModalDriver::Shown()) testi.push_back(m.Text);
    return testi;
  }
  // The fixture with its lines from n on (from 1) left out, or one line replaced.
  std::string Tagliato(const std::string& fixture, size_t righe) {
    std::vector<std::string> l = SplitLines(ReadFileBytes(kDati + fixture));
    l.resize(righe);
    const std::string p = dir + "Dati/Tagliato.ddx";
    WriteFileBytes(p, qortest::JoinLines(l));
    return p;
  }
  std::string ConRiga(const std::string& fixture, size_t n, const std::string& testo) {
    std::vector<std::string> l = SplitLines(ReadFileBytes(kDati + fixture));
    l[n - 1] = testo;
    const std::string p = dir + "Dati/Riga.ddx";
    WriteFileBytes(p, qortest::JoinLines(l));
    return p;
  }
};

TEST_F(ParDocXmlTest, PathsOfTheTwoFiles) {
  EXPECT_EQ(PercorsoParametriXml(), dir + "Dati/ParDocXml.dat");
  RecArchivio clienti;
  clienti.NUMARCH = 2;
  RecArchivio* prima = ArchClienti;
  ArchClienti = &clienti;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2015;
  DocAttivo.NumDocAttivo = 37;
  ImpostaBollettario(0);
  EXPECT_EQ(PercorsoDatiDocXml(), dir + "Dati/FT15A2-37.ddx");
  ImpostaBollettario(2);
  EXPECT_EQ(PercorsoDatiDocXml(), dir + "Dati/FT15C2-37.ddx");
  ArchClienti = prima;
}

TEST_F(ParDocXmlTest, FixturesOfBothKindsReadAndWriteBackEqual) {
  for (const char* nome : {"ParDocXml.dat", "FT15A2-37.ddx"}) {
    TFormDocXml f;
    ASSERT_TRUE(CaricaParametriXml(f, kDati + nome));
    EXPECT_TRUE(Messaggi().empty()) << nome;
    const std::string p = dir + "Dati/" + nome;
    ASSERT_TRUE(SalvaParametriXml(f, p));
    EXPECT_EQ(ReadFileBytes(p), ReadFileBytes(kDati + nome)) << nome;
  }
  // Spot checks that the lines reached their controls.
  TFormDocXml f;
  CaricaParametriXml(f, kDati + "FT15A2-37.ddx");
  EXPECT_EQ(f.Cb_CondPag6.Text, "MP05   bonifico");
  EXPECT_EQ(f.Cbt_Divisa4.Text, "USD");
  EXPECT_EQ(f.Ed_RagSoc2.Text, "Città di Forlì & C. S.r.l.");
  EXPECT_EQ(f.Ed_ProgrFile1.Text, "CGWC5");
  EXPECT_TRUE(f.CheckBox_1214.Checked);
  EXPECT_TRUE(f.CheckBox_24.Checked);
  EXPECT_FALSE(f.CheckBox_Art73.Checked);
  EXPECT_EQ(f.StringGrid_212.Cells(6, 1), "CIG123");
  EXPECT_EQ(f.StringGrid_218.Cells(2, 1), "1 3");
  EXPECT_EQ(f.StringGrid_242.Cells(13, 1), "IT60X0542811101000000123456");
  EXPECT_EQ(f.StringGrid_242.RowCount, 3);
}

TEST_F(ParDocXmlTest, LayoutOfTheWrittenFile) {
  TFormDocXml f;
  f.Ed_Ind2.Text = " \tVia Roma 1 ";
  f.CheckBox_Fis2.Checked = true;
  f.Cb_TipDoc4.ItemIndex = -1;
  const std::string p = dir + "Dati/Nuovo.ddx";
  ASSERT_TRUE(SalvaParametriXml(f, p));
  const std::string testo = ReadFileBytes(p);
  const std::vector<std::string> l = SplitLines(testo);
  ASSERT_GE(l.size(), 217u);
  EXPECT_EQ(l[216], "ScNfilVx9Ukj");
  for (size_t i = 126; i < 216; ++i) EXPECT_EQ(l[i], "") << i + 1;
  EXPECT_EQ(l[0], "1");   // reason B
  EXPECT_EQ(l[1], "14");  // MP15
  EXPECT_EQ(l[8], "-1");  // no document type chosen
  EXPECT_EQ(l[12], "EUR");
  EXPECT_EQ(l[13], "SSC");
  EXPECT_EQ(l[18], "1");  // CheckBox_Fis2
  EXPECT_EQ(l[37], "Via Roma 1");  // Ed_Ind2, line 38: trimmed, without the tab
  EXPECT_EQ(l[39], "IT");          // Ed_IT1
  EXPECT_EQ(l[217], "1");          // the first grid: its title row only
  EXPECT_EQ(testo.find("\r\n\r\n") != std::string::npos, true);
  EXPECT_EQ(testo.find('\n') - 1, testo.find('\r'));  // CR LF
  TFormDocXml g;
  ASSERT_TRUE(CaricaParametriXml(g, p));
  EXPECT_EQ(g.Ed_Ind2.Text, "Via Roma 1");
  EXPECT_TRUE(g.CheckBox_Fis2.Checked);
  EXPECT_EQ(g.Cb_TipDoc4.ItemIndex, -1);
}

TEST_F(ParDocXmlTest, RowsWithABlankKeyAreLeftOutAndTheRestComeBackCompacted) {
  TFormDocXml f;
  f.StringGrid_242.RowCount = 5;
  for (int r : {1, 2, 3, 4}) {
    f.StringGrid_242.Cells(0, r) = std::to_string(r);
    f.StringGrid_242.Cells(5, r) = "3" + std::to_string(r) + "/03/2015";
  }
  f.StringGrid_242.Cells(6, 1) = "10.00";
  f.StringGrid_242.Cells(6, 2) = "20.00";
  f.StringGrid_242.Cells(6, 4) = "40.00";
  const std::string p = dir + "Dati/Pag.ddx";
  ASSERT_TRUE(SalvaParametriXml(f, p));

  TFormDocXml g;
  g.StringGrid_242.Cells(6, 3) = "vecchio";
  ASSERT_TRUE(CaricaParametriXml(g, p));
  EXPECT_EQ(g.StringGrid_242.RowCount, 4);  // the title row and three rows: within 3..999
  EXPECT_EQ(g.StringGrid_242.Cells(6, 1), "10.00");
  EXPECT_EQ(g.StringGrid_242.Cells(6, 2), "20.00");
  EXPECT_EQ(g.StringGrid_242.Cells(6, 3), "40.00");
  EXPECT_EQ(g.StringGrid_242.Cells(5, 3), "34/03/2015");
  EXPECT_EQ(g.StringGrid_242.Cells(6, 0), "Importo");
}

TEST_F(ParDocXmlTest, RowCountsAreKeptWithin3And999) {
  // The first grid block starts at line 218: its count.
  struct Caso {
    const char* conteggio;
    int righe;
  } casi[] = {{"1", 3}, {"0", 3}, {"-4", 3}, {"2000", 999}};
  for (const Caso& c : casi) {
    std::vector<std::string> l = SplitLines(ReadFileBytes(kDati + "ParDocXml.dat"));
    l[217] = c.conteggio;
    // No row at all: the fixture's title row (lines 219..236) goes.
    if (std::stoi(c.conteggio) <= 0) l.erase(l.begin() + 218, l.begin() + 218 + 18);
    if (std::string(c.conteggio) == "2000") {
      // 2000 rows of the grid's seven columns follow, each closed by its marker.
      std::vector<std::string> righe;
      for (int r = 0; r < 2000; ++r) {
        for (int k = 0; k < 7; ++k) righe.push_back(r == 1500 ? "r1500" : "");
        for (int k = 0; k < 10; ++k) righe.push_back("");
        righe.push_back("ScNfilVx9Ukj");
      }
      // The title row of the fixture (lines 219..236) is replaced by these.
      l.erase(l.begin() + 218, l.begin() + 218 + 18);
      l.insert(l.begin() + 218, righe.begin(), righe.end());
    }
    const std::string p = dir + "Dati/Conta.ddx";
    WriteFileBytes(p, qortest::JoinLines(l));
    TFormDocXml f;
    ModalDriver::Reset();
    ASSERT_TRUE(CaricaParametriXml(f, p));
    EXPECT_EQ(f.StringGrid_212.RowCount, c.righe) << c.conteggio;
    EXPECT_TRUE(Messaggi().empty()) << c.conteggio;
    // The blocks after it are still read in step.
    EXPECT_EQ(f.StringGrid_242.Cells(21, 0), "Codice Pag.") << c.conteggio;
  }
}

TEST_F(ParDocXmlTest, AListLineThatIsNoNumberSelectsTheFirstItemAndIsReported) {
  const std::string p = ConRiga("ParDocXml.dat", 2, "x");
  TFormDocXml f;
  ASSERT_TRUE(CaricaParametriXml(f, p));
  EXPECT_EQ(f.Cb_CondPag6.ItemIndex, 0);
  EXPECT_EQ(f.Ed_RagSoc2.Text, "Città di Forlì & C. S.r.l.");  // the rest still read
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Dati numerici errati in: " + p});
}

TEST_F(ParDocXmlTest, AShortFileLeavesTheControlsOfItsMissingLines) {
  // Cut after line 70: the boxes of lines 71..82 (CheckBox_212 on) stay unticked, the texts
  // after it keep what they held.
  const std::string p = Tagliato("FT15A2-37.ddx", 70);
  TFormDocXml f;
  f.Ed_ProgrFile1.Text = "tenuto";
  ASSERT_TRUE(CaricaParametriXml(f, p));
  EXPECT_TRUE(f.CheckBox_Fis6.Checked);  // line 66 was read
  for (TCheckBox* c : {&f.CheckBox_212, &f.CheckBox_213, &f.CheckBox_214, &f.CheckBox_215, &f.CheckBox_216,
                       &f.CheckBox_217, &f.CheckBox_218, &f.CheckBox_219, &f.CheckBox_2191, &f.CheckBox_21912,
                       &f.CheckBox_24, &f.CheckBox_FisV, &f.CheckBox_1213, &f.CheckBox_1214})
    EXPECT_FALSE(c->Checked);
  EXPECT_EQ(f.Ed_ProgrFile1.Text, "tenuto");
  EXPECT_EQ(f.Ed_IT6.Text, "IT");
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: File dei parametri incompleto o danneggiato: " + p});
  // Nothing was written over it.
  EXPECT_EQ(SplitLines(ReadFileBytes(p)).size(), 70u);
}

TEST_F(ParDocXmlTest, DamagedFilesGiveAMessageAndAUsableWindow) {
  struct Caso {
    const char* nome;
    std::string contenuto;
  };
  std::string binario;
  for (int i = 0; i < 5000; ++i) binario += static_cast<char>((i * 7919 + 13) % 256);
  const Caso casi[] = {
      {"Vuoto.ddx", ""},
      {"Binario.ddx", binario},
      {"Grigliatagliata.ddx", ReadFileBytes(kDati + "FT15A2-37.ddx").substr(0, 2000)},
  };
  for (const Caso& c : casi) {
    const std::string p = dir + "Dati/" + c.nome;
    WriteFileBytes(p, c.contenuto);
    ModalDriver::Reset();
    TFormDocXml f;
    ASSERT_TRUE(CaricaParametriXml(f, p));
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: File dei parametri incompleto o danneggiato: " + p})
        << c.nome;
    EXPECT_EQ(ReadFileBytes(p), c.contenuto) << c.nome;
    // The window goes on: no control byte in a field, grids with their rows, and it saves.
    for (TEdit* e : {&f.Ed_RagSoc2, &f.Ed_Ind2, &f.Ed_ProgrFile1, &f.Ed_TitV})
      for (unsigned char ch : std::string(e->Text)) EXPECT_GE(ch, 32) << c.nome;
    EXPECT_GE(f.StringGrid_242.RowCount, 3);
    EXPECT_LE(f.StringGrid_242.RowCount, 999);
    EXPECT_TRUE(SalvaParametriXml(f, dir + "Dati/Dopo.ddx"));
  }
}

TEST_F(ParDocXmlTest, AMissingFileOrABlankPathLoadsNothingAndSaysNothing) {
  TFormDocXml f;
  f.Ed_Piva1.Text = "123";
  EXPECT_FALSE(CaricaParametriXml(f, dir + "Dati/Manca.ddx"));
  EXPECT_FALSE(CaricaParametriXml(f, ""));
  EXPECT_FALSE(SalvaParametriXml(f, " "));
  EXPECT_EQ(f.Ed_Piva1.Text, "123");
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ParDocXmlTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  TFormDocXml f;
  const std::string manca = dir + "Manca/ParDocXml.dat";
  EXPECT_FALSE(SalvaParametriXml(f, manca));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Impossibile salvare il file " + manca});
  EXPECT_FALSE(FileExists(manca));

  // A write that fails half way (the file-size limit) leaves the old file whole.
  ModalDriver::Reset();
  const std::string p = dir + "Dati/ParDocXml.dat";
  const std::string vecchio = ReadFileBytes(kDati + "ParDocXml.dat");
  WriteFileBytes(p, vecchio);
  CaricaParametriXml(f, kDati + "FT15A2-37.ddx");
  struct rlimit prima {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
  sighandler_t segnale = signal(SIGXFSZ, SIG_IGN);
  struct rlimit stretto = prima;
  stretto.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stretto), 0);
  const bool salvato = SalvaParametriXml(f, p);
  setrlimit(RLIMIT_FSIZE, &prima);
  signal(SIGXFSZ, segnale);
  EXPECT_FALSE(salvato);
  EXPECT_EQ(ReadFileBytes(p), vecchio);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Impossibile salvare il file " + p});
  EXPECT_EQ(ListFolder(dir + "Dati", "*").size(), 1u);  // nothing left aside
}

// A ".ddx" names the document and client it was kept for in lines 127 to 135, which earlier
// readers skip as empty lines: the window reads back the same, the marker stays at line 217, and
// what it was kept for comes back whole. A file of an earlier version, or with those lines
// damaged, names nothing; its recipient's fields are read all the same.
TEST_F(ParDocXmlTest, ADocumentsFileSaysWhatItWasKeptFor) {
  TFormDocXml f;
  f.Ed_CodUf1.Text = "UFABCD";
  f.Cb_FormTr1.ItemIndex = 0;
  f.Ed_IT6.Text = "FR";
  f.CheckBox_Fis6.Checked = true;
  f.Ed_TitOnor6.Text = "Dott.";
  f.Ed_NumEori6.Text = "IT123456789012";
  f.Ed_Causale.Text = "Ordine 5";
  RecDatiDocXml d;
  d.Documento = true;
  d.Cliente = 37;
  d.Impronta = "0123456789abcdef";
  d.Proposti = {"M5UXCR1", 1, "IT", false, "", ""};
  d.OrigineBollo = 'U';
  f.CheckBox_BolVirt.Checked = true;
  const std::string p = dir + "Dati/Doc.ddx";
  ASSERT_TRUE(SalvaParametriXml(f, p, true, &d));
  const std::vector<std::string> righe = SplitLines(ReadFileBytes(p));
  ASSERT_GT(righe.size(), 217u);
  EXPECT_EQ(righe[126], "DatiDocumentoXml");
  EXPECT_EQ(righe[67], "1");  // the tick, where the previous version reads it
  EXPECT_EQ(righe[135], "");  // the identity, not known
  EXPECT_EQ(righe[136], "U");
  EXPECT_EQ(righe[216], "ScNfilVx9Ukj");
  for (size_t i = 137; i < 216; ++i) EXPECT_EQ(righe[i], "") << i + 1;
  // The previous version reads the ten lines it knows after line 126 and finds them whole.
  {
    std::vector<std::string> blocco;
    for (size_t i = 126; i < righe.size() && righe[i] != "ScNfilVx9Ukj"; ++i)
      if (blocco.size() < 10) blocco.push_back(righe[i]);
    ASSERT_EQ(blocco.size(), 10u);
    EXPECT_EQ(blocco[0], "DatiDocumentoXml");
    EXPECT_EQ(blocco[1], "37");
    EXPECT_EQ(blocco[2], d.Impronta);
    EXPECT_EQ(blocco[3], "M5UXCR1");
  }
  RecDatiDocXml letto;
  ASSERT_TRUE(LeggiDatiDocXml(p, letto));
  EXPECT_EQ(letto.OrigineBollo, 'U');
  // Who set the stamp's tick: written and read back; a line of the previous version (empty) or a
  // damaged one is not known.
  for (const auto& [riga, origine] : std::initializer_list<std::pair<const char*, char>>{
           {"U", 'U'}, {"P", 'P'}, {"", 0}, {"x", 0}, {"UP", 0}}) {
    SCOPED_TRACE(riga);
    std::vector<std::string> altre = righe;
    altre[136] = riga;
    WriteFileBytes(dir + "Dati/Bollo.ddx", qortest::JoinLines(altre));
    RecDatiDocXml b;
    ASSERT_TRUE(LeggiDatiDocXml(dir + "Dati/Bollo.ddx", b));
    EXPECT_TRUE(b.Documento);
    EXPECT_EQ(b.OrigineBollo, origine);
  }
  EXPECT_TRUE(letto.Documento);
  EXPECT_EQ(letto.Cliente, 37);
  EXPECT_EQ(letto.Impronta, d.Impronta);
  EXPECT_EQ(letto.Proposti, d.Proposti);
  EXPECT_EQ(letto.Salvati, ValoriDestinatario(f));
  TFormDocXml g;
  ASSERT_TRUE(CaricaParametriXml(g, p));
  EXPECT_EQ(ValoriDestinatario(g), ValoriDestinatario(f));
  EXPECT_EQ(std::string(g.Ed_Causale.Text), "Ordine 5");
  EXPECT_TRUE(Messaggi().empty());

  std::vector<std::string> guasto = righe;
  guasto[127] = "x";
  WriteFileBytes(dir + "Dati/Guasto.ddx", qortest::JoinLines(guasto));
  const struct {
    const char* nome;
    std::string percorso;
  } senza[] = {
      {"di una versione precedente", kDati + "FT15A2-37.ddx"},
      {"con il cliente guasto", dir + "Dati/Guasto.ddx"},
  };
  for (const auto& c : senza) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(LeggiDatiDocXml(c.percorso, letto));
    EXPECT_FALSE(letto.Documento);
    TFormDocXml h;
    CaricaParametriXml(h, c.percorso);
    EXPECT_EQ(letto.Salvati, ValoriDestinatario(h));
  }
  EXPECT_FALSE(LeggiDatiDocXml(dir + "Dati/Manca.ddx", letto));
}


}  // namespace
