// Export and restore of the data files: the choices string, what each choice copies, the date
// option, the restore's question, station check and system data, and a restore that fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoCpxPer.h"
#include "shell/qoCpxPerForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

class CpxPerTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(2024, 5, 10) + EncodeTime(9, 0, 0, 0));
    clienti.NUMARCH = 1;
    fornitori.NUMARCH = 2;
    ArchClienti = &clienti;
    ArchFornitori = &fornitori;
    DocAttivo.AnnoLavoro = 2024;
    altra = dir + "Palmare/";
  }
  void TearDown() override {
    ArchClienti = ArchFornitori = nullptr;
    ArchiviTest::TearDown();
  }
  // Scripts the window: the folder, then `scegli` ticks, then the copy button.
  void Copia(const std::string& cartella, std::function<void(TFormCpxPer&)> scegli) {
    qortest::Script<TFormCpxPer>([cartella, scegli](TFormCpxPer& f) {
      f.Edit_DirPrec.Text = cartella;
      scegli(f);
      ASSERT_TRUE(f.BitBtn_Copia.Enabled);
      f.BitBtn_Copia.Click();
    });
  }
  static std::vector<std::string> Nomi(const std::string& cartella) {
    std::vector<std::string> v;
    // The date file and the record of the copies are the folder's own, not data copied.
    for (const TFileInfo& f : ListFolder(cartella, "*", lfFiles))
      if (f.Name != "0-Data.txt" && f.Name != "0-Copie.registro") v.push_back(f.Name);
    return v;
  }
  static std::map<std::string, std::string> Contenuto(const std::string& cartella) {
    std::map<std::string, std::string> m;
    for (const TFileInfo& f : ListFolder(cartella, "*", lfFiles)) m[f.Name] = ReadFileBytes(cartella + f.Name);
    return m;
  }
  std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  // The folders a restore left beside the data folder for the files it replaced, by name.
  std::vector<std::string> Sicurezza() const {
    std::vector<std::string> v;
    for (const TFileInfo& f : ListFolder(dir, "Archivi-PrimaDelRipristino-*", lfFolders)) v.push_back(f.Name);
    return v;
  }
  RecArchivio clienti, fornitori;
  std::string altra;
};

TEST_F(CpxPerTest, ChoicesStringFoldersAndBackupLabels) {
  EXPECT_TRUE(SceltaCopiaAttiva("NNS", 2));
  EXPECT_FALSE(SceltaCopiaAttiva("NNS", 1));
  // A short string reads as unticked beyond its end.
  EXPECT_FALSE(SceltaCopiaAttiva("NNS", 3));
  EXPECT_FALSE(SceltaCopiaAttiva("", 0));
  const std::pair<const char*, const char*> casi[] = {{"C:\\Vecchio\\Archivi", "C:\\Vecchio"},
                                                      {"C:\\Vecchio\\Archivi\\", "C:\\Vecchio"},
                                                      {"/home/u/Qor/archivi/", "/home/u/Qor"},
                                                      {"/home/u/Qor/DatiArchivi", "/home/u/Qor/DatiArchivi"},
                                                      {"", ""}};
  for (auto [da, a] : casi) EXPECT_EQ(TogliCartellaArchivi(da), a) << da;
  Cartelle.CartellaSalva2 = ".Salva2";
  EXPECT_EQ(CartellaSalvataggioCopia(2), dir + "Salva2");
  Cartelle.CartellaSalva3 = "/backup/Terza";
  ParametriSys.Cartella3MensileOk = true;
  EXPECT_EQ(CartellaSalvataggioCopia(3), "/backup/Terza-Mag");
}

TEST_F(CpxPerTest, TheWindowReadsTheChoicesAndKeepsThemWithDefault) {
  UltArchivi.SceltaEsportazione = "SNS";  // short: the rest unticked
  UltArchivi.CartellaEsportazione = altra;
  qortest::Script<TFormCpxPer>([this](TFormCpxPer& f) {
    EXPECT_EQ(f.Caption, "Esporta Archivi per il programma QOR");
    EXPECT_EQ(f.BitBtn_Copia.Caption, "Esporta");
    EXPECT_EQ(f.Edit_DirPrec.Text, altra);
    EXPECT_TRUE(f.CheckBox_Clienti.Checked);
    EXPECT_FALSE(f.CheckBox_Fornitori.Checked);
    EXPECT_TRUE(f.CheckBox_Articoli.Checked);
    EXPECT_FALSE(f.CheckBox_Personale.Checked);
    EXPECT_FALSE(f.CheckBox_Tutti.Visible);
    EXPECT_FALSE(f.SpinEdit2.Visible);
    EXPECT_TRUE(f.BitBtn_Copia.Enabled);
    f.Label_VenditaClick(nullptr);
    EXPECT_TRUE(f.CheckBox_OrdiniVendita.Checked);
    EXPECT_TRUE(f.SpinEdit2.Visible);
    EXPECT_TRUE(f.ComboBox1.Visible);
    f.SpinEdit2.Value = 0;
    EXPECT_FALSE(f.BitBtn_Copia.Enabled);
    f.SpinEdit2.Value = 2023;
    f.ComboBox1.ItemIndex = 2;
    f.CheckBox_EsportaTutti.Checked = true;
    EXPECT_FALSE(f.GroupBox1.Visible);
    f.BitBtn_DefaultClick(nullptr);
    f.BitBtn_Chiudi.Click();
  });
  ApriCopiaDatiPalmare();
  EXPECT_EQ(UltArchivi.SceltaEsportazione, "SNSNNSSSNSNNNN2S");
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
}

TEST_F(CpxPerTest, ExportCopiesTheArchiveFilesAndEverySeriesOfTheYear) {
  for (const char* n : {"CLIENTI.A1K", "CLIENTI.A1R", "CLIENTI.NCD", "CLIENTI.DAT", "CLIENTI_m.Dat", "FT24A1.TST",
                        "FT24B1.TST", "FT24A2.TST", "FT23A1.TST", "PR24A1.TST", "EstCon2.DAT", "EstCon1.DAT"})
    WriteFileBytes(dati + n, n);
  Copia(altra, [](TFormCpxPer& f) {
    f.CheckBox_Clienti.Checked = true;
    f.CheckBox_FattureVendita.Checked = true;
    f.CheckBox_ECFornitori.Checked = true;
    f.ComboBox1.ItemIndex = 0;  // "Tutti"
  });
  ApriCopiaDatiPalmare();
  EXPECT_EQ(Nomi(altra), (std::vector<std::string>{"CLIENTI.A1K", "CLIENTI.A1R", "EstCon2.DAT", "FT24A1.TST",
                                                   "FT24B1.TST"}));
  EXPECT_TRUE(FileExists(altra + "0-Data.txt"));
  EXPECT_EQ(Messaggi().back(), "Copia Dati terminata");
  EXPECT_GT(UltArchivi.DataUltimaEsportazione, 2000);

  // One series only; nothing of that kind found says so.
  ModalDriver::Reset();
  EXPECT_EQ(UltArchivi.SceltaEsportazione, "SNNNSNNSNNNNNN0N");  // kept for the next time
  UltArchivi.SceltaEsportazione.clear();
  Copia(dir + "Vuota/", [](TFormCpxPer& f) {
    f.CheckBox_Preventivi.Checked = true;
    f.ComboBox1.ItemIndex = 3;  // series C
  });
  ApriCopiaDatiPalmare();
  EXPECT_TRUE(Nomi(dir + "Vuota/").empty());
  EXPECT_EQ(Messaggi().back(), "Attenzione: Dati non trovati");
}

TEST_F(CpxPerTest, WithTheDateOptionASecondExportCopiesOnlyChangedFiles) {
  WriteFileBytes(dati + "CLIENTI.A1K", "struttura");
  WriteFileBytes(dati + "CLIENTI.A1R", "record");
  auto tutto = [](TFormCpxPer& f) {
    f.CheckBox_EsportaTutti.Checked = true;
    f.CheckBox_Ottimizza.Checked = true;
  };
  Copia(altra, tutto);
  ApriCopiaDatiPalmare();
  EXPECT_EQ(ReadFileBytes(altra + "CLIENTI.A1R"), "record");
  // The copy changed by hand (dated later than its source) and the source changed and dated later
  // still: both go again, as a copy that is not the source's is no copy of the data; a third export
  // with nothing changed copies nothing again.
  const TDateTime t = EncodeDate(2024, 1, 1);
  WriteFileBytes(altra + "CLIENTI.A1K", "copia");
  WriteFileBytes(dati + "CLIENTI.A1R", "record nuovi");
  for (auto [nome, data] : {std::pair<std::string, TDateTime>{dati + "CLIENTI.A1K", t},
                            {altra + "CLIENTI.A1K", t + 1}, {altra + "CLIENTI.A1R", t + 1}, {dati + "CLIENTI.A1R", t + 2}})
    ASSERT_TRUE(FileSetDate(nome, data));
  Copia(altra, tutto);
  ApriCopiaDatiPalmare();
  EXPECT_EQ(ReadFileBytes(altra + "CLIENTI.A1K"), "struttura");
  EXPECT_EQ(ReadFileBytes(altra + "CLIENTI.A1R"), "record nuovi");
  struct stat a{}, r{}, a2{}, r2{};
  ASSERT_EQ(stat((altra + "CLIENTI.A1K").c_str(), &a), 0);
  ASSERT_EQ(stat((altra + "CLIENTI.A1R").c_str(), &r), 0);
  Copia(altra, tutto);
  ApriCopiaDatiPalmare();
  ASSERT_EQ(stat((altra + "CLIENTI.A1K").c_str(), &a2), 0);
  ASSERT_EQ(stat((altra + "CLIENTI.A1R").c_str(), &r2), 0);
  EXPECT_EQ(a.st_ino, a2.st_ino);
  EXPECT_EQ(r.st_ino, r2.st_ino);
}

TEST_F(CpxPerTest, NoToTheQuestionOrAClientStationOpensNothing) {
  Rispondi(false);
  EXPECT_FALSE(RipristinaArchiviSalvati());
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCpxPer").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_EQ(Messaggi()[0],
            "Attenzione! Il ripristino degli archivi comporta la cancellazione degli attuali dati del programma. "
            "Continuo.");
  ModalDriver::Reset();
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 2;
  EXPECT_FALSE(RipristinaArchiviSalvati());
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCpxPer").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Opzione utilizzabile solo dal Server"), std::string::npos);
  Rete = {};
}

TEST_F(CpxPerTest, RestoreReplacesTheChosenFilesAndAsksForARestart) {
  WriteFileBytes(dati + "CLIENTI.A1R", "vecchi");
  WriteFileBytes(dati + "ARTICOLI.A1R", "articoli");
  ForceDirectories(altra);
  for (const char* n : {"CLIENTI.A1K", "CLIENTI.A1R", "CLIENTI.NCD", "CLIENTI.DAT", "CLIENTI_m.Dat", "ARTICOLI.A1R"})
    WriteFileBytes(altra + n, std::string("nuovo ") + n);
  Rispondi(true);
  qortest::Script<TFormCpxPer>([this](TFormCpxPer& f) {
    EXPECT_EQ(f.Caption, "Importa e Ripristina Archivi");
    EXPECT_EQ(f.Label8.Caption, "Destinazione: " + dati);
    EXPECT_FALSE(f.CheckBox_Ottimizza.Visible);
    EXPECT_FALSE(f.CheckBox13.Visible);
    f.Edit_DirPrec.Text = altra;
    f.CheckBox_Clienti.Checked = true;
    f.BitBtn_Copia.Click();
  });
  EXPECT_TRUE(RipristinaArchiviSalvati());
  for (const char* n : {"CLIENTI.A1K", "CLIENTI.A1R", "CLIENTI.NCD", "CLIENTI.DAT", "CLIENTI_m.Dat"})
    EXPECT_EQ(ReadFileBytes(dati + n), std::string("nuovo ") + n);
  EXPECT_EQ(ReadFileBytes(dati + "ARTICOLI.A1R"), "articoli");
  // The request to restart, then one sentence naming the way back.
  EXPECT_EQ(Messaggi().back(), "Uscire e rientrare nel programma per consentire il caricamento dei dati. I dati "
                               "com'erano prima del ripristino sono nella cartella \"" +
                                   dir + "Archivi-PrimaDelRipristino-20240510-090000\".");
  EXPECT_FALSE(DirectoryExists(dir + "Archivi~Ripristino.tmp"));
  EXPECT_EQ(UltArchivi.CartellaRipristino, altra);
  // The file it replaced, as it was, in the folder beside the data folder (and nothing else).
  const std::vector<std::string> sicurezza = Sicurezza();
  ASSERT_EQ(sicurezza.size(), 1u);
  EXPECT_EQ(sicurezza[0], "Archivi-PrimaDelRipristino-20240510-090000");
  EXPECT_EQ(Contenuto(dir + sicurezza[0] + "/"), (std::map<std::string, std::string>{{"CLIENTI.A1R", "vecchi"}}));
  // A second restore within the same second keeps its own.
  Rispondi(true);
  Copia(altra, [](TFormCpxPer& f) { f.CheckBox_Clienti.Checked = true; });
  EXPECT_TRUE(RipristinaArchiviSalvati());
  ASSERT_EQ(Sicurezza().size(), 2u);
  EXPECT_EQ(Sicurezza()[1], "Archivi-PrimaDelRipristino-20240510-090000-2");
  EXPECT_EQ(ReadFileBytes(dir + Sicurezza()[1] + "/CLIENTI.A1K"), "nuovo CLIENTI.A1K");
  EXPECT_EQ(ReadFileBytes(dir + sicurezza[0] + "/CLIENTI.A1R"), "vecchi");
}

// The folder the window kept is replaced by the one a user types, whether the window opens in it
// or Enter leads there from the year and the series: entering it selects the kept folder.
TEST_F(CpxPerTest, AFolderTypedInTheRestoreWindowReplacesTheKeptOne) {
  ForceDirectories(altra);
  WriteFileBytes(altra + "CLIENTI.A1R", "nuovo");
  WriteFileBytes(altra + "FT24A1.KEY", "fatture");
  struct Caso {
    const char* scelte;
    int invii;  // Enters from the first field to the folder
  };
  for (const Caso& c : {Caso{"SNNNNNNNNNNNNN0N", 0}, Caso{"NNNNNNNSNNNNNN0N", 2}}) {
    SCOPED_TRACE(c.scelte);
    UltArchivi.SceltaRipristino = c.scelte;
    UltArchivi.CartellaRipristino = "/media/chiavetta/VecchiaCopia/Archivi";
    Rispondi(true);
    qortest::Script<TFormCpxPer>([&](TFormCpxPer& f) {
      for (int i = 0; i < c.invii; ++i) {
        ASSERT_NE(f.ActiveControl, nullptr);
        f.ActiveControl->KeyDown(VK_RETURN);
      }
      ASSERT_EQ(f.ActiveControl, &f.Edit_DirPrec);
      for (char k : altra) f.ActiveControl->KeyPress(k);
      EXPECT_EQ(f.Edit_DirPrec.Text, altra);
      f.BitBtn_Copia.Click();
    });
    EXPECT_TRUE(RipristinaArchiviSalvati());
    EXPECT_EQ(UltArchivi.CartellaRipristino, altra);
    EXPECT_EQ(Messaggi().back().rfind("Uscire e rientrare nel programma", 0), 0u) << Messaggi().back();
  }
  EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1R"), "nuovo");
  EXPECT_EQ(ReadFileBytes(dati + "FT24A1.KEY"), "fatture");
}

// A data folder that is not there is made, with its parents, and restored into; one that cannot
// be made (a file in the way) is named and nothing is restored.
TEST_F(CpxPerTest, ARestoreIntoAMissingDataFolderMakesItOrSaysWhyItCannot) {
  ForceDirectories(altra);
  WriteFileBytes(altra + "CLIENTI.A1R", "nuovi clienti");
  WriteFileBytes(dir + "UnFile", "non una cartella");
  struct Caso {
    const char* cartella;
    bool riesce;
  };
  for (const Caso& c : {Caso{"Nuova/Sotto/Archivi/", true}, Caso{"UnFile/Archivi/", false}}) {
    SCOPED_TRACE(c.cartella);
    ModalDriver::Reset();
    const std::string d = dir + c.cartella;
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = d;
    Rispondi(true);
    Copia(altra, [](TFormCpxPer& f) { f.CheckBox_Tutti.Checked = true; });
    EXPECT_EQ(RipristinaArchiviSalvati(), c.riesce);
    const auto m = Messaggi();
    if (c.riesce) {
      EXPECT_EQ(ReadFileBytes(d + "CLIENTI.A1R"), "nuovi clienti");
      EXPECT_EQ(m.back(), "Uscire e rientrare nel programma per consentire il caricamento dei dati");
    } else {
      EXPECT_FALSE(FileExists(d + "CLIENTI.A1R"));
      const std::string atteso = "Impossibile creare la cartella \"" + d + "\"";
      EXPECT_NE(std::find_if(m.begin(), m.end(), [&](const std::string& t) { return t.find(atteso) != std::string::npos; }),
                m.end())
          << (m.empty() ? "" : m.back());
    }
  }
}

TEST_F(CpxPerTest, ARestoreThatFindsNothingReturnsFalse) {
  WriteFileBytes(dati + "CLIENTI.A1R", "clienti");
  ForceDirectories(altra);
  Rispondi(true);
  Copia(altra, [](TFormCpxPer& f) { f.CheckBox_Articoli.Checked = true; });
  EXPECT_FALSE(RipristinaArchiviSalvati());
  EXPECT_EQ(Messaggi().back(), "Attenzione: Dati non trovati");
  EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1R"), "clienti");
}

TEST_F(CpxPerTest, ARestoreThatCannotReadAFileLeavesTheDataFolderAsItWas) {
  WriteFileBytes(dati + "CLIENTI.A1R", "vecchi clienti");
  WriteFileBytes(dati + "CLIENTI.A1K", "vecchia struttura");
  WriteFileBytes(dati + "FT24A1.TST", "fatture");
  const auto prima = Contenuto(dati);
  ForceDirectories(altra);
  WriteFileBytes(altra + "CLIENTI.A1K", "nuova struttura");
  WriteFileBytes(altra + "CLIENTI.A1R", "nuovi clienti");
  // A file of the folder that cannot be read (a FIFO in its place): the files copied before it
  // are taken back.
  ASSERT_EQ(mkfifo((altra + "CLIENTI.NCD").c_str(), 0644), 0);
  Rispondi(true);
  Copia(altra, [](TFormCpxPer& f) { f.CheckBox_Clienti.Checked = true; });
  EXPECT_FALSE(RipristinaArchiviSalvati());
  // The data files as they were (beside them, the locks and the activity log).
  auto dopo = Contenuto(dati);
  for (auto it = dopo.begin(); it != dopo.end();)
    it = FileBloccoDati(it->first) || it->first.find("_Anag.dat") != std::string::npos ? dopo.erase(it) : std::next(it);
  EXPECT_EQ(dopo, prima);
  const auto m = Messaggi();
  EXPECT_NE(std::find_if(m.begin(), m.end(),
                         [](const std::string& t) { return t.find("CLIENTI.NCD") != std::string::npos; }),
            m.end());
  EXPECT_NE(std::find_if(m.begin(), m.end(),
                         [](const std::string& t) { return t.find("rimasti invariati") != std::string::npos; }),
            m.end());
  EXPECT_EQ(std::count(m.begin(), m.end(), "Uscire e rientrare nel programma per consentire il caricamento dei dati"),
            0);
  // Nor is a folder of the files it would have replaced left beside the data folder.
  EXPECT_TRUE(Sicurezza().empty());
}

TEST_F(CpxPerTest, RestoringEverythingTakesTheSystemDataButKeepsThisInstallation) {
  const std::string vecchia = dir + "Vecchia/";
  ForceDirectories(vecchia + "Archivi");
  WriteFileBytes(vecchia + "Archivi/CLIENTI.A1R", "clienti della vecchia");
  // The old installation's settings, with its own folders, user and station.
  const RecCartelle nostre = Cartelle;
  OpzioniComuni.NomeUtentePostazione = "Cassa";
  ParametriSys.SalvaOgniGiorni = 9;
  Cartelle.CartellaServer = "/altrove/Archivi";
  OpzioniComuni.NomeUtentePostazione = "Vecchio";
  ASSERT_TRUE(SalvaParametriSys());
  ASSERT_TRUE(CopyFile(dir + "qoSys.dat", vecchia + "qoSys.dat", true));
  WriteFileBytes(vecchia + "FormX.pos", "posizione");
  ParametriSys.SalvaOgniGiorni = 1;
  ImpostaCartelleLavoro(nostre.CartellaServer, nostre.CartellaPrimaNota, nostre.CartellaDocDigitali,
                        nostre.CartellaScambio);
  OpzioniComuni.NomeUtentePostazione = "Cassa";
  Rispondi(true);
  qortest::Script<TFormCpxPer>([&](TFormCpxPer& f) {
    f.Edit_DirPrec.Text = vecchia + "Archivi";
    f.CheckBox_Tutti.Checked = true;
    EXPECT_TRUE(f.CheckBox13.Visible);
    EXPECT_FALSE(f.Edit_DirSys.Visible);
    f.CheckBox13.Checked = true;
    EXPECT_TRUE(f.Edit_DirSys.Visible);
    f.Button_RiportaClick(nullptr);
    EXPECT_EQ(f.Edit_DirSys.Text, dir + "Vecchia");
    f.BitBtn_Copia.Click();
  });
  EXPECT_TRUE(RipristinaArchiviSalvati());
  EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1R"), "clienti della vecchia");
  EXPECT_EQ(ParametriSys.SalvaOgniGiorni, 9);
  EXPECT_EQ(Cartelle.CartellaServer, nostre.CartellaServer);
  EXPECT_EQ(OpzioniComuni.NomeUtentePostazione, "Cassa");
  EXPECT_EQ(ReadFileBytes(dir + "FormX.pos"), "posizione");
}

TEST_F(CpxPerTest, TheUtilityMenuOpensBothModes) {
  TForm1 f;
  qortest::Script<TFormCpxPer>([](TFormCpxPer& form) { EXPECT_EQ(form.Ripristino, false); });
  f.Voce("Utilità/Esporta Archivi")->Click();
  Rispondi(false);
  f.Voce("Utilità/Importa e Ripristina Archivi")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormCpxPer").size(), 1u);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

}  // namespace
