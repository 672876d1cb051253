#include <cstdlib>
#include <filesystem>

#include "common/qoDomandForm.h"

#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoGlobMu.h"
#include "common/qolibrer.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoinizia.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

TEST(ProgramFolder, MadeOnFirstStartWithTheShippedFilesLaidInOnlyWhenMissing) {
  std::string risorse = qortest::NewTempDir("res");
  ForceDirectories(risorse + "Manuale");
  qortest::WriteFileBytes(risorse + "Manuale/IndiceHelp.txt", "indice");
  qortest::WriteFileBytes(risorse + "layout.Pdp", "spedito");
  std::string prog = qortest::NewTempDir("home") + "nuova/qorvane/";
  std::string errore;
  ASSERT_TRUE(PreparaCartellaProgramma(prog, risorse, errore)) << errore;
  EXPECT_TRUE(DirectoryExists(prog + "Archivi"));
  EXPECT_EQ(qortest::ReadFileBytes(prog + "Manuale/IndiceHelp.txt"), "indice");
  // A file the user changed is never overwritten by the shipped one.
  qortest::WriteFileBytes(prog + "layout.Pdp", "modificato");
  ASSERT_TRUE(PreparaCartellaProgramma(prog, risorse, errore));
  EXPECT_EQ(qortest::ReadFileBytes(prog + "layout.Pdp"), "modificato");
  // A folder that cannot be made is reported.
  qortest::WriteFileBytes(prog + "file", "x");
  EXPECT_FALSE(PreparaCartellaProgramma(prog + "file/sotto", risorse, errore));
  EXPECT_NE(errore.find("Impossibile creare la cartella del programma"), std::string::npos);
}

// The shipped files are forced to the disk together: one data sync and one per folder filled,
// however many files there are; a second start forces nothing for them.
TEST(ProgramFolder, FirstStartForcesTheShippedFilesOncePerFolderNotPerFile) {
  for (const int perCartella : {2, 40}) {
    SCOPED_TRACE(perCartella);
    std::string risorse = qortest::NewTempDir("res");
    for (const char* c : {"", "Manuale/", "Manuale/Immagini/"}) {
      ForceDirectories(risorse + c);
      for (int i = 0; i < perCartella; ++i)
        qortest::WriteFileBytes(risorse + c + "f" + std::to_string(i) + ".txt", std::string(100 + i, 'x'));
    }
    const std::string prog = qortest::NewTempDir("home") + "qorvane/";
    std::string errore;
    const int64_t prima = ForcedWriteCount();
    ASSERT_TRUE(PreparaCartellaProgramma(prog, risorse, errore)) << errore;
    const int64_t primoAvvio = ForcedWriteCount() - prima;
    ASSERT_TRUE(PreparaCartellaProgramma(prog, risorse, errore)) << errore;
    const int64_t secondoAvvio = ForcedWriteCount() - prima - primoAvvio;
    // The data sync and the three folders: the rest (the new installation's marker) is the same.
    EXPECT_EQ(primoAvvio, secondoAvvio + 1 + 3);
    EXPECT_EQ(qortest::ReadFileBytes(prog + "Manuale/Immagini/f1.txt"), std::string(101, 'x'));
    EXPECT_EQ(qortest::ReadFileBytes(prog + "f" + std::to_string(perCartella - 1) + ".txt"),
              std::string(100 + perCartella - 1, 'x'));
    // Nothing is left aside under a temporary name.
    for (const auto& e : std::filesystem::recursive_directory_iterator(prog))
      EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
  }
}

TEST(ProgramFolder, DefaultUnderTheUsersDataFolder) {
  std::string prima = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string casa = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/srv/dati", 1);
  EXPECT_EQ(CartellaProgrammaPredefinita(), "/srv/dati/qorvane/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/anna", 1);
  EXPECT_EQ(CartellaProgrammaPredefinita(), "/home/anna/.local/share/qorvane/");
  if (!prima.empty()) setenv("XDG_DATA_HOME", prima.c_str(), 1);
  if (!casa.empty()) setenv("HOME", casa.c_str(), 1);
}

class AvvioTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // The shipped files (the default data folder with its three empty archives) are laid in.
    Avvio.CartellaRisorse = std::string(QOR_TEST_DATA_DIR) + "/../../resources/";
  }
  void TearDown() override {
    LiberaDescrittoriArchivi();
    RilasciaCopiaUnica();
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  // The start of the program's data as the main window's creation runs it.
  bool Avvia() {
    IniziaDatiProgr();
    return !Rete.UscitaRete;
  }
};

TEST_F(AvvioTest, FirstStartReadsDefaultsWritesTheSettingsAndMakesTheDataFolder) {
  SetClock(EncodeDate(2026, 5, 4));
  ASSERT_TRUE(Avvia());
  EXPECT_EQ(DataOggi.GiornoOggi, 4);
  EXPECT_EQ(DataOggi.MeseOggi, 5);
  EXPECT_EQ(DataOggi.AnnoOggi, 2026);
  EXPECT_EQ(Rete.StatoInstallazione, 2);
  EXPECT_FALSE(Rete.MultiUtenteOk);
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  EXPECT_TRUE(DirectoryExists(dir + "Archivi"));
  EXPECT_TRUE(ModalDriver::Shown().empty());  // a first run warns about no missing file
  EXPECT_FALSE(FileExists(dir + "Archivi/InfoMu.dat"));  // single-user use touches no lock file
  EXPECT_TRUE(DirectoryExists(dir + "Archivi/Dati/d9"));
  EXPECT_TRUE(DirectoryExists(dir + "Archivi/File_Archiviati/Fornitori"));
  // The digital-documents and exchange folders that "Apri Cartella" shows.
  EXPECT_TRUE(DirectoryExists(dir + "Archivi/DocPdf"));
  EXPECT_TRUE(DirectoryExists(dir + "Archivi/Pdf"));
  ASSERT_NE(ArchClienti, nullptr);
  EXPECT_EQ(ArchClienti->Arita, 52);
  EXPECT_EQ(LeggiNomeCampo(ArchClienti, 1), "Ragione Sociale");
  TerminaProgramma();
  EXPECT_TRUE(FileExists(dir + "D_Install.txt"));
  EXPECT_TRUE(FileExists(dir + "qoultima.dat"));
}

TEST_F(AvvioTest, NetworkInstallationAndWorkstationOneRecreatesTheLockFile) {
  struct Caso {
    const char* testo;
    bool rete;
    int postazioni;
  } casi[] = {{"1\r\n3\r\n", true, 3}, {"0\r\n5\r\n", false, 5}, {"1\r\n40\r\n", true, 10}, {"1\r\n", true, 1}};
  for (auto c : casi) {
    qortest::WriteFileBytes(dir + "qoRete.dat", c.testo);
    CaricaImpostazioniRete();
    EXPECT_EQ(Rete.MultiUtenteOk, c.rete) << c.testo;
    EXPECT_EQ(Rete.NumeroPostazioni, c.postazioni) << c.testo;
  }
  qortest::WriteFileBytes(dir + "qoRete.dat", "1\r\n2\r\n");
  ASSERT_TRUE(Avvia());
  EXPECT_TRUE(Rete.MultiUtenteOk);
  EXPECT_TRUE(Rete.PrimaPostazioneOk);
  EXPECT_FALSE(Rete.UscitaRete);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoInfoMu()).size(), 411u * 4);
}

// One reset reaches the state of every unit, so that no test inherits what the previous one left.
TEST_F(AvvioTest, OneResetPutsTheWholeProgramStateBack) {
  SetClock(EncodeDate(2026, 5, 4));
  ASSERT_TRUE(Avvia());
  LiberaDescrittoriArchivi();
  // A sample of each unit's state, moved away from its start value.
  OpzioniNumeri.MigliaiaConSpazio = false;
  OpzioniDate.AnnoDueCifre = true;
  Rete.NumPostazione = 3;
  ColoriFinestre.ColoreSfondo = 0x123456;
  Cartelle.CartellaScambio = "altrove";
  GeometriaPrincipale.Larghezza = 800;
  ParametriSys.IvaDefault = 22;
  ParametriMulti.LargDescrLungaVendite = 10;
  UltVenDet.VenDetNome = "Banco 2";
  UltColonne.ColonneVenDet = "SN";
  UltSalva.SalvaUltimo1 = 1;
  RiservatiUltima.Flag45 = true;
  Bollettari[0].BollettarioUnicoOk = true;
  TestataDoc.NuovoCliente = 1;
  Utenti.NomeUtente[1] = "ANNA";
  Accesso.UtenteAttivo = "ANNA";
  StatoArchivi.NomeArchPersonale = "AGENDA";
  DatiNumericiErrati = true;
  StatoPnotaMag.Tentativi = 6;
  Distinte.CodiceCompostoLetto = 5;
  Distinte.ListaComponenti.Aggiungi(RecDistinta{}, nullptr);

  AzzeraStatoProgramma();
  EXPECT_TRUE(OpzioniNumeri.MigliaiaConSpazio);
  EXPECT_FALSE(OpzioniDate.AnnoDueCifre);
  EXPECT_EQ(DataOggi.AnnoOggi, 0);
  EXPECT_EQ(Rete.NumPostazione, 1);
  EXPECT_EQ(Rete.StatoInstallazione, 0);
  EXPECT_EQ(ColoriFinestre.ColoreSfondo, 0xF1EBEBu);
  EXPECT_EQ(Cartelle.CartellaScambio, ".Archivi\\Pdf");
  EXPECT_EQ(CartelleProgramma.CartellaProgramma, "");
  EXPECT_EQ(GeometriaPrincipale.Larghezza, 0);
  EXPECT_EQ(ParametriSys.IvaDefault, 0);
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 60);
  EXPECT_EQ(UltVenDet.VenDetNome, "Vendita al dettaglio");
  EXPECT_EQ(UltColonne.ColonneVenDet, "");
  EXPECT_EQ(UltSalva.SalvaUltimo1, CompattaData(4, 5, 2026));  // the preferences' default: today
  EXPECT_TRUE(UltFattm3.Fattm3Val7);
  EXPECT_FALSE(RiservatiUltima.Flag45);
  EXPECT_FALSE(ParametriUltimaTrovatiOk);
  EXPECT_FALSE(Bollettari[0].BollettarioUnicoOk);
  EXPECT_EQ(TestataDoc.NuovoCliente, 0);
  EXPECT_EQ(Utenti.NomeUtente[1], "");
  EXPECT_EQ(Accesso.UtenteAttivo, "");
  EXPECT_EQ(StatoArchivi.NomeArchPersonale, "CONTATTI");
  EXPECT_FALSE(DatiNumericiErrati);
  EXPECT_EQ(StatoPnotaMag.Tentativi, 0);
  EXPECT_EQ(Distinte.CodiceCompostoLetto, NessunaDistinta);
  EXPECT_TRUE(Distinte.ListaComponenti.Vuota());
  ImpostaCartellaProgramma(dir);  // the fixture's folder again, for its tear-down
}

TEST_F(AvvioTest, ADamagedNetworkInstallationIsAskedAboutAndNoStopsTheProgram) {
  // A file that is there but says nothing usable: the station must not run without locks on a
  // shared folder unless the user says so.
  const std::string domanda =
      "Il file delle impostazioni di rete \"qoRete.dat\" è danneggiato o illeggibile: il programma lavorerà come "
      "postazione singola, senza i blocchi della rete. Continuare";
  auto rispondi = [](bool si) {
    qortest::Script<TFormDomand>([si](TFormDomand& d) {
      (si ? d.Button1_si : d.Button2_no).Click();
    });
  };
  const char* danneggiati[] = {"", "\r\n3\r\n", "rete\r\n3\r\n", "\x01\x02\x03\xff"};
  for (const char* testo : danneggiati) {
    SCOPED_TRACE(testo);
    qortest::WriteFileBytes(dir + "qoRete.dat", testo);
    ModalDriver::Reset();
    rispondi(true);
    EXPECT_TRUE(CaricaImpostazioniRete());
    EXPECT_FALSE(Rete.MultiUtenteOk);
    EXPECT_EQ(Rete.NumeroPostazioni, 1);
    ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, domanda);
  }
  // A folder in its place cannot be read: the same question.
  DeleteFile(dir + "qoRete.dat");
  ASSERT_TRUE(CreateDir(dir + "qoRete.dat"));
  ModalDriver::Reset();
  rispondi(true);
  EXPECT_TRUE(CaricaImpostazioniRete());
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);

  // No stops the start before anything else is read or written.
  ModalDriver::Reset();
  rispondi(false);
  EXPECT_FALSE(Avvia());
  EXPECT_FALSE(Rete.MultiUtenteOk);
  for (const char* f : {"qoultima.dat", "qoSys.dat", "Archivi/qouMulti.dat"}) EXPECT_FALSE(FileExists(dir + f)) << f;

  // A missing file is a single station, without a word.
  std::filesystem::remove(dir + "qoRete.dat");
  ModalDriver::Reset();
  EXPECT_TRUE(CaricaImpostazioniRete());
  EXPECT_FALSE(Rete.MultiUtenteOk);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// The start of the program's data makes the last chosen due-date register the current one and
// leaves the register files as they are (the first run's showing converts them); the one reset
// forgets the choice.
TEST_F(AvvioTest, StartUpTakesTheLastDueDateRegisterAndLeavesTheFilesAlone) {
  SetClock(EncodeDate(2026, 5, 4));
  ForceDirectories(dir + "Archivi");
  qortest::WriteFileBytes(dir + "Archivi/GSCACODS.DAT", "1\r\nClienti\r\n");
  const std::string vecchio = "333\r\n5\r\n3\r\n2025\r\n10\r\nAffitto\r\nANNUALE\r\nP\r\n";
  qortest::WriteFileBytes(dir + "Archivi/GSCA0001.DAT", vecchio);
  UltScadenze.ScScadCodice = "0002";
  ASSERT_TRUE(SalvaParametriUltima());
  ASSERT_TRUE(Avvia());
  LiberaDescrittoriArchivi();
  EXPECT_EQ(qortest::ReadFileBytes(dir + "Archivi/GSCA0001.DAT"), vecchio);
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0002");
  ScadenzarioAttivo.DescrScadenzario = "Fornitori";
  AzzeraStatoProgramma();
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0001");
  EXPECT_EQ(ScadenzarioAttivo.DescrScadenzario, "");
  ImpostaCartellaProgramma(dir);
}

// The older warehouse journals and bills of materials are converted once, by the main window's
// first showing and activation, behind their markers; later starts leave them.
TEST_F(AvvioTest, TheStartConvertsOldJournalsAndBillsOnceBehindTheirMarkers) {
  SetClock(EncodeDate(2026, 5, 4));
  const std::string dati = dir + "Archivi/";
  ForceDirectories(dati);
  const std::string fonte = std::string(QOR_TEST_DATA_DIR) + "/archive/";
  ASSERT_TRUE(CopyFile(fonte + "pnotamag/PnotaMag.03", dati + "PnotaMag.03"));
  ASSERT_TRUE(CopyFile(fonte + "distinta/Dbase0.DTT", dati + "Dbase0.DTT"));
  ASSERT_TRUE(CopyFile(fonte + "distinta/Dbase0.KEY", dati + "Dbase0.KEY"));
  {
    TForm1 f;
    f.FormCreate(&f);
    ASSERT_FALSE(Rete.UscitaRete);
    LiberaDescrittoriArchivi();
    IniziaDatiGlobali();  // the data alone converts nothing
    LiberaDescrittoriArchivi();
    EXPECT_FALSE(FileExists(dati + "PnotaMag.a03"));
    f.Show();
    f.Close();
  }
  EXPECT_EQ(FileSize(dati + "PnotaMag.a03"), 3 * DIM_MOV_MAG);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "DbaseN0.DTT"), qortest::ReadFileBytes(fonte + "distinta/DbaseN0.DTT.atteso"));
  EXPECT_TRUE(UltPgm.PnotaMagConvertita);
  EXPECT_FALSE(UltPgm.DistinteDaConvertire);
  // The markers were saved: the next start converts nothing again.
  DeleteFile(dati + "PnotaMag.a03");
  DeleteFile(dati + "DbaseN0.DTT");
  RilasciaCopiaUnica();
  AzzeraStatoProgramma();
  ImpostaCartellaProgramma(dir);
  Avvio.CartellaRisorse = std::string(QOR_TEST_DATA_DIR) + "/../../resources/";
  {
    TForm1 f;
    f.FormCreate(&f);
    f.Show();
    f.Close();
  }
  EXPECT_FALSE(FileExists(dati + "PnotaMag.a03"));
  EXPECT_FALSE(FileExists(dati + "DbaseN0.DTT"));
}

// A main archive whose options ask for it is sorted when the start may compact, and the sort does
// not count as a change.
TEST_F(AvvioTest, TheStartSortsTheMainArchivesThatAskForIt) {
  const std::string dati = dir + "Archivi/";
  ForceDirectories(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = dati;
  qortest::ArchivioProva clienti("CLIENTI", AClienti7, {{"Codice", 5, 0, false, 0}, {"Nome", 10, 0, false, 0}});
  clienti.CodiceRecord(2).Elemento({"1", "Rossi"}).Elemento({"2", "bianchi"}).Elemento({"3", "Verdi"});
  ASSERT_TRUE(clienti.Scrivi());
  {
    // Its options: sorted by the name at the start.
    RecArchivio a;
    a.TipoArc7 = AClienti7;
    a.NOME_ARCH7 = "CLIENTI";
    a.TP_ARC = 2;
    a.Arita = 2;
    a.DAT.TP_ORDINA_AUTO = 1;
    a.DAT.N1CAMPO_ORDINA = a.DAT.N2CAMPO_ORDINA = 2;
    a.DAT.ORDINA_CRESCENTE_OK = true;
    SaveDatiArchMulti(&a);
  }
  IniziaDatiGlobali();  // the other archives are missing: their loads fail and are reported
  std::vector<std::string> nomi;
  std::string t;
  for (const ELEM* e = ArchClienti->PE; e; e = e->Psucc) nomi.push_back((LeggiTestoElemento(ArchClienti, e, t), t.substr(5, 10)));
  EXPECT_EQ(nomi, (std::vector<std::string>{"bianchi   ", "Rossi     ", "Verdi     "}));
  EXPECT_FALSE(ArchClienti->DAT.ArchModifOk);
  TerminaProgramma();
}

// A clients archive of several megabytes (the start makes memory ready for it first) comes in
// whole and in order. A damaged one keeps its handling: a few bytes beyond its records are noted
// in the archives' log, its whole records read, and no box stops the start (a write says it).
TEST_F(AvvioTest, ALargeClientsArchiveIsLoadedWholeAndADamagedOneKeepsItsHandling) {
  SetClock(EncodeDate(2026, 5, 4));
  constexpr int kClienti = 10000;
  ASSERT_TRUE(Avvia());
  const std::string file = PercorsoFileArchivio("CLIENTI", ".A1R");
  {
    RecArchivio* a = ArchClienti;
    ASSERT_TRUE(ApriArchivio(a, true, false));
    std::string vuoto;
    CreaRigaVuota(vuoto, true);
    for (int32_t i = 1; i <= kClienti; ++i) {
      std::string t = vuoto;
      ScriviCampo(a, t, "Cliente " + std::to_string(i), 1);
      int32_t codice = 0;
      ASSERT_GE(AccodaAnagrafica(a, t, codice, true), 0);
    }
    CHIUDI_ARC_REC(a);
  }
  TerminaProgramma();
  RilasciaCopiaUnica();
  const std::string intero = qortest::ReadFileBytes(file);
  ASSERT_GT(intero.size(), 8u << 20);
  const std::string log = dir + "ErrDebug3.dat";
  struct Caso {
    const char* nome;
    std::string coda;  // bytes added after the last record
    bool annotato;     // the damage noted in the archives' log
  } casi[] = {{"intero", "", false}, {"coda", "ROTTO", true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::filesystem::remove(log);
    qortest::WriteFileBytes(file, intero + c.coda);
    ModalDriver::Reset();
    AzzeraStatoProgramma();
    ImpostaCartellaProgramma(dir);
    Avvio.CartellaRisorse = std::string(QOR_TEST_DATA_DIR) + "/../../resources/";
    ASSERT_TRUE(Avvia());
    int n = 0;
    for (const ELEM* e = ArchClienti->PE; e; e = e->Psucc) {
      ++n;
      std::string nome;
      LeggiCampoElementoTrim(ArchClienti, e, 1, nome);
      if (nome != "Cliente " + std::to_string(n)) {
        ADD_FAILURE() << "elemento " << n << ": " << nome;
        break;
      }
    }
    EXPECT_EQ(n, kClienti);
    EXPECT_EQ(ArchClienti->NUM_EL_ARCH, kClienti);
    for (const auto& r : ModalDriver::Shown()) EXPECT_EQ(r.Text.find("CLIENTI"), std::string::npos) << r.Text;
    EXPECT_EQ(FileExists(log) && qortest::ReadFileBytes(log).find("Archivio CLIENTI.A1R danneggiato") !=
                                     std::string::npos,
              c.annotato);
    TerminaProgramma();
    RilasciaCopiaUnica();
  }
}
