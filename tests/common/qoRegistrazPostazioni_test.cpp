// Stations of one computer told apart by their program folders, in real processes: a second station
// made by copying the first one's program folder (its key and posting counter with it), killed at
// every call of a posting, never has its half posting taken by the first for one of its own; and
// an installation moved to another folder never has a journal undone into a folder it does not
// own.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/GiornaleProva.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/SupportiFuse.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace qoregistrazpostazioni_test {

std::string Numero(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%08d", n);
  return b;
}

int Leggi(const std::string& path) {
  const std::string s = qortest::ReadFileBytes(path);
  return s.empty() ? -1 : std::stoi(s);
}

int Righe(const std::string& path) {
  int n = 0;
  for (char c : qortest::ReadFileBytes(path)) n += c == '\n';
  return n;
}

// A folder's path as the system names it, without the last "/".
std::string Senza(const std::string& cartella) { return cartella.substr(0, cartella.size() - 1); }

// One station: its program folder, with its own cash folder "Cassa" inside (kept relative, so that
// the folder can be moved), or the folder cassa, on the data folder dati.
void Postazione(const std::string& programma, const std::string& dati, int numero, const std::string& cassa = "") {
  CartelleProgramma.CartellaProgramma = programma;
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = dati;
  Cartelle.CartellaPrimaNota = cassa.empty() ? programma + "Cassa/" : cassa;
  Rete.NumPostazione = numero;
}

// A delivery: a unit of stock moved (the stock file written whole, the moved count in place) in the
// data folder, and a line on the station's own cash card, outside it. The books are whole while
// stock + moved is 1000 and each station's card has one line per delivery of its own.
int Consegna(const std::string& chi) {
  TRegistrazione reg("consegna di " + chi);
  if (!reg.Attiva()) return 1;
  const std::string dati = Cartelle.CartellaServer, scheda = Cartelle.CartellaPrimaNota + "Scheda.txt";
  const int giacenza = Leggi(dati + "Giacenza.dat"), movimentato = Leggi(dati + "Movimentato.dat");
  TQorFile m;
  if (!WriteWholeFile(dati + "Giacenza.dat", Numero(giacenza - 1)) || !m.OpenReadWrite(dati + "Movimentato.dat") ||
      !m.WriteAt(0, Numero(movimentato + 1).data(), 8) ||
      !WriteWholeFile(scheda, qortest::ReadFileBytes(scheda) + chi + " " + Numero(movimentato + 1) + "\n"))
    return 2;
  m.Close();
  return reg.Conferma() ? 0 : 3;
}

// A start of the station (the answer to every question given), then a delivery when asked: the
// delivery's result (0 committed, -1 none tried); what was shown goes to detto.
int Avvio(const std::string& programma, const std::string& dati, int numero, bool risposta, bool consegna,
          const std::string& chi, const std::string& detto, const std::string& cassa = "") {
  return qortest::EsitoInFiglio([&] {
    alarm(60);
    ModalDriver::Reset();
    qortest::Rispondi(risposta, -1);
    Postazione(programma, dati, numero, cassa);
    RecuperaRegistrazioniInterrotte();
    const int r = consegna ? Consegna(chi) : 100;
    std::string s;
    for (const std::string& d : qortest::Domande()) s += d + "\n";
    qortest::WriteFileBytes(detto, s);
    return r;
  });
}

// Folders put back as they were: each (copy, folder) pair, the folder made again from its copy.
void Rimetti(const std::vector<std::pair<std::string, std::string>>& cartelle) {
  for (const auto& [da, a] : cartelle) {
    std::filesystem::remove_all(a);
    std::filesystem::copy(da, a, std::filesystem::copy_options::recursive);
  }
}

size_t Giornali(const std::string& dati) { return ListFolder(dati + "RegInCorso/", "Reg_*.jnl", lfFiles).size(); }

class PostazioniTest : public qortest::ArchiviTest {
 protected:
  std::string esito;
  void SetUp() override {
    ArchiviTest::SetUp();
    esito = qortest::NewTempDir("esito");
    ASSERT_TRUE(qortest::ApriRete(2, 3));
  }
  void TearDown() override {
    qortest::ChiudiRete();
    ArchiviTest::TearDown();
  }
  void Libri(const std::string& dati) {
    qortest::WriteFileBytes(dati + "Giacenza.dat", Numero(1000));
    qortest::WriteFileBytes(dati + "Movimentato.dat", Numero(0));
  }
};

// B's program folder is a copy of A's, made after A posted (its key and counter with it), at another
// path of the same computer. B is killed at every call of a delivery; then A starts and delivers,
// then B starts. A never takes B's journal for one of its own: it asks, naming B's program folder;
// on "No" it leaves it to B (and posts nothing meanwhile), which undoes it whole; on "Sì" it undoes
// it in the data folder and names B's card, left as it was. The books stay whole at every point,
// and A's own folders hold A's postings alone.
TEST_F(PostazioniTest, AProgramFolderCopiedOnTheSameComputerIsAStationOfItsOwn) {
  const std::string progA = dir, dati = dir + "Archivi/", progB = qortest::NewTempDir("copia") + "QorvaneB/";
  ASSERT_TRUE(ForceDirectories(progA + "Cassa"));
  Libri(dati);
  ASSERT_EQ(Avvio(progA, dati, 2, false, true, "A", esito + "a"), 0);
  ASSERT_EQ(Leggi(dati + "Movimentato.dat"), 1);
  const std::string chiaveA = qortest::ReadFileBytes(progA + "qoChiaveReg.dat");
  const std::string contaA = qortest::ReadFileBytes(progA + "qoContaReg.dat");
  ASSERT_FALSE(chiaveA.empty());
  ASSERT_FALSE(contaA.empty());
  const std::string schedaA = qortest::ReadFileBytes(progA + "Cassa/Scheda.txt");
  const auto daccapo = [&] {
    for (const TFileInfo& f : ListFolder(dati + "RegInCorso/", "*", lfFiles)) unlink((dati + "RegInCorso/" + f.Name).c_str());
    qortest::WriteFileBytes(dati + "Giacenza.dat", Numero(999));
    qortest::WriteFileBytes(dati + "Movimentato.dat", Numero(1));
    qortest::WriteFileBytes(progA + "qoChiaveReg.dat", chiaveA);
    qortest::WriteFileBytes(progA + "qoContaReg.dat", contaA);
    qortest::WriteFileBytes(progA + "Cassa/Scheda.txt", schedaA);
    std::filesystem::remove_all(progB);
    std::filesystem::copy(Senza(progA), Senza(progB), std::filesystem::copy_options::recursive);
  };
  const auto consegnaB = [&] {
    Postazione(progB, dati, 3);
    return Consegna("B");
  };
  int uccisi = 0, domande = 0, daB = 0, daA = 0;
  {
    for (int n = 1; n < 400; ++n) {
      const bool risposta = n % 2 == 0;  // each kill point with one answer, both answers across them
      SCOPED_TRACE(std::string(risposta ? "Sì" : "No") + ", B ucciso alla chiamata " + std::to_string(n));
      daccapo();
      const bool ucciso = qortest::UccidiAllaChiamata(consegnaB, n);
      const bool inSospeso = Giornali(dati) > 0;
      uccisi += ucciso;
      const int a = Avvio(progA, dati, 2, risposta, true, "A", esito + "a");
      const std::string dettoA = qortest::ReadFileBytes(esito + "a");
      // Whole, or B's posting still waiting, for B, in its journal.
      if (Giornali(dati) == 0) EXPECT_EQ(Leggi(dati + "Giacenza.dat") + Leggi(dati + "Movimentato.dat"), 1000) << dettoA;
      const bool chiesto = dettoA.find("Annullarla?") != std::string::npos;
      domande += chiesto;
      if (chiesto) {
        EXPECT_NE(dettoA.find("programma in " + Senza(progB)), std::string::npos) << "B named: " << dettoA;
        EXPECT_EQ(dettoA.find("già conclusa"), std::string::npos) << dettoA;
      }
      // Refused while B's journal waits for B; a journal cut inside its header names nobody and
      // holds nothing to undo.
      if (!inSospeso || risposta)
        EXPECT_EQ(a, 0) << dettoA;
      else
        EXPECT_EQ(a == 0, !chiesto) << dettoA;
      const int b = Avvio(progB, dati, 3, false, false, "B", esito + "b");
      const std::string dettoB = qortest::ReadFileBytes(esito + "b");
      EXPECT_EQ(b, 100) << dettoB;
      EXPECT_EQ(Giornali(dati), 0u) << dettoA << dettoB;
      if (inSospeso && !risposta) daB += dettoB.find("annullata per intero") != std::string::npos;
      if (inSospeso && risposta) daA += dettoA.find("annullata nella cartella dei dati") != std::string::npos;
      // The books: A's postings on A's card alone, its key as it was; B's card has its own.
      const int movimentato = Leggi(dati + "Movimentato.dat");
      EXPECT_EQ(Leggi(dati + "Giacenza.dat") + movimentato, 1000) << dettoA << dettoB;
      const int diA = 1 + (a == 0), diB = movimentato - diA;
      EXPECT_TRUE(diB == 0 || diB == 1) << movimentato;
      EXPECT_EQ(Righe(progA + "Cassa/Scheda.txt"), diA) << dettoA;
      EXPECT_EQ(qortest::ReadFileBytes(progA + "Cassa/Scheda.txt").find("B "), std::string::npos);
      EXPECT_EQ(qortest::ReadFileBytes(progA + "qoChiaveReg.dat"), chiaveA) << "A keeps its station";
      const int righeB = Righe(progB + "Cassa/Scheda.txt") - 1;  // the copy began with A's first line
      if (righeB != diB) {
        // Undone by A in the data folder only: B's card left as it was, and named.
        EXPECT_TRUE(risposta && inSospeso) << dettoA << dettoB;
        EXPECT_NE(dettoA.find("(Scheda.txt) non sono stati toccati"), std::string::npos) << dettoA;
      }
      if (!ucciso) break;
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("[ copia ] %d kills, %d questions to A, %d undone whole by B, %d in the data folder by A\n", uccisi,
              domande, daB, daA);
  EXPECT_GT(domande, 0);
  EXPECT_GT(daB, 0);
  EXPECT_GT(daA, 0);
  // B is a station of its own from its first posting on: its key is not A's.
  EXPECT_NE(qortest::ReadFileBytes(progB + "qoChiaveReg.dat").substr(0, 32), chiaveA.substr(0, 32));
}

// A whole installation (program folder with its data and cash folders inside, by relative paths)
// killed at every call of a delivery, then moved. Renamed, it keeps its station and undoes its own
// posting whole where it now is. A copy of it as the kill left it put back at the old path (as a
// restore in place or a FAT disk mounted again leaves it: the same path, another inode) is the
// installation at its own path, and undoes it whole too. Moved to another disk (a copy, the first
// folder gone), it is a station of its own that keeps the one it was, key, counter and list of
// pending postings: the journal of that station from its old folder is undone whole, card too,
// without a question. Moved without its key file (which only its owner may read), nothing proves
// the journal its own: it asks, naming the old folder as possibly this installation's, never
// putting a kept copy into a cash folder; "No" leaves postings refused with what to do, and "Sì"
// puts back its data folder alone, naming its card.
TEST_F(PostazioniTest, AnInstallationMovedElsewhereNeverUndoesAJournalIntoAnotherFolder) {
  namespace fs = std::filesystem;
  const std::string base = qortest::NewTempDir("installazione");
  const std::string p = base + "Qorvane/", p2 = base + "Qorvane2/", copia = base + "Copia/";
  const std::string senzaChiave = base + "SenzaChiave/";
  const auto consegnaP = [&] {
    Postazione(p, p + "Archivi/", 2);
    return Consegna("P");
  };
  // The installation at P, its first delivery committed (its station made), the next one killed at
  // call n; and a copy of it as the kill left it. True when the kill came.
  const auto uccisa = [&](int n) {
    fs::remove_all(base);
    EXPECT_TRUE(ForceDirectories(p + "Archivi/RegInCorso") && ForceDirectories(p + "Cassa"));
    Libri(p + "Archivi/");
    EXPECT_EQ(qortest::EsitoInFiglio(consegnaP), 0);
    const bool ucciso = qortest::UccidiAllaChiamata(consegnaP, n);
    fs::copy(p, copia, fs::copy_options::recursive);
    fs::copy(p, senzaChiave, fs::copy_options::recursive);
    fs::remove(senzaChiave + "qoChiaveReg.dat");
    return ucciso;
  };
  struct Conti {
    int proprie = 0, domande = 0;
  };
  // A start at cartella (answering "Sì"): the books whole; the journal undone whole without a
  // question when the folder is the station that wrote it, else asked for, and the card left as
  // the kill left it (named when it holds a delivery that was undone).
  const auto avvio = [&](const std::string& cartella, bool propria, bool inSospeso, Conti& conti) {
    const std::string dati = cartella + "Archivi/", scheda = cartella + "Cassa/Scheda.txt";
    const std::string primaScheda = qortest::ReadFileBytes(scheda);
    EXPECT_EQ(Avvio(cartella, dati, 2, true, false, "P", esito + "p"), 100);
    const std::string detto = qortest::ReadFileBytes(esito + "p");
    const int movimentato = Leggi(dati + "Movimentato.dat");
    EXPECT_EQ(Leggi(dati + "Giacenza.dat") + movimentato, 1000) << detto;
    EXPECT_EQ(Giornali(dati), 0u) << detto;
    const bool chiesto = detto.find("Annullarla?") != std::string::npos;
    if (propria) {
      EXPECT_FALSE(chiesto) << detto;
      EXPECT_EQ(Righe(scheda), movimentato) << "undone whole where it now is: " << detto;
      conti.proprie += inSospeso && detto.find("annullata per intero") != std::string::npos;
    } else {
      // (A journal cut inside its header names nobody and holds nothing to undo.)
      EXPECT_TRUE(inSospeso || !chiesto) << detto;
      conti.domande += chiesto;
      EXPECT_EQ(qortest::ReadFileBytes(scheda), primaScheda);
      if (Righe(scheda) != movimentato)
        EXPECT_NE(detto.find("(Scheda.txt) non sono stati toccati"), std::string::npos) << detto;
    }
  };
  Conti rinominata, altroDisco, copiataIndietro, senza;
  int uccisi = 0;
  for (int n = 1; n < 400; ++n) {
    SCOPED_TRACE("ucciso alla chiamata " + std::to_string(n));
    const bool ucciso = uccisa(n);
    uccisi += ucciso;
    const bool inSospeso = Giornali(p + "Archivi/") > 0;
    {
      SCOPED_TRACE("rinominata");
      fs::rename(Senza(p), Senza(p2));
      avvio(p2, true, inSospeso, rinominata);
      EXPECT_FALSE(DirectoryExists(p)) << "nothing made at the old path";
    }
    // The copy as the kill left it, the first folder gone from the old path: put in its place
    // (renamed, and copied back), or elsewhere (as a move to another disk leaves it).
    if (n % 2 == 0) {
      SCOPED_TRACE("rinominata e copiata al vecchio posto");
      fs::rename(Senza(copia), Senza(p));
      avvio(p, true, inSospeso, copiataIndietro);
    } else {
      SCOPED_TRACE("copiata su un altro disco");
      fs::rename(Senza(copia), base + "Qorvane3");
      avvio(base + "Qorvane3/", true, inSospeso, altroDisco);
      EXPECT_FALSE(DirectoryExists(base + "Qorvane3/qoPostazionePrecedente")) << "kept once nothing of it waits";
    }
    {
      SCOPED_TRACE("spostata senza la sua chiave");
      const std::string q = base + "Qorvane4/", dati = q + "Archivi/", scheda = q + "Cassa/Scheda.txt";
      fs::rename(Senza(senzaChiave), Senza(q));
      const std::string primaScheda = qortest::ReadFileBytes(scheda);
      // "No", then a delivery: refused while the journal waits, saying how to go on.
      const int rifiutata = Avvio(q, dati, 2, false, true, "P", esito + "no");
      const std::string detto = qortest::ReadFileBytes(esito + "no");
      if (detto.find("Annullarla?") != std::string::npos) {
        ++senza.domande;
        EXPECT_TRUE(inSospeso) << detto;
        // (Where a copy was put back at the old path, the question names that folder, which stands.)
        if (!DirectoryExists(p))
          EXPECT_NE(detto.find("programma in " + Senza(p) + ", cartella che non c'è più: se questa installazione è "
                               "stata spostata da lì, è una sua registrazione"),
                    std::string::npos)
              << detto;
        EXPECT_EQ(rifiutata, 1) << detto;
        EXPECT_NE(detto.find("annullarla rispondendo Sì alla domanda"), std::string::npos) << detto;
        senza.proprie += rifiutata == 1;
      } else {
        EXPECT_EQ(rifiutata, 0) << detto;
      }
      Conti dopo;
      avvio(q, false, inSospeso, dopo);
    }
    if (!ucciso) break;
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("[ spostata ] %d kills; renamed: %d undone whole; to another disk: %d undone whole, %d questions; "
              "renamed and copied back: %d undone whole; moved without its key: %d questions, %d refused after No\n",
              uccisi, rinominata.proprie, altroDisco.proprie, altroDisco.domande, copiataIndietro.proprie, senza.domande,
              senza.proprie);
  EXPECT_GT(rinominata.proprie, 0);
  EXPECT_GT(altroDisco.proprie, 0);
  EXPECT_EQ(altroDisco.domande, 0);
  EXPECT_GT(copiataIndietro.proprie, 0);
  EXPECT_GT(senza.domande, 0);
  EXPECT_EQ(senza.proprie, senza.domande);
}

// The program folder restored in place from its own backup, taken after the station's first
// delivery, once a later delivery was committed and the next one killed at every call: its list of
// pending postings and its counter went back and know nothing of the killed posting (its card lies
// on its own disk, outside the program folder, as the kill left it). Restored over the folder's files or as the folder made anew (another inode), the
// station keeps its identity, asks nothing, undoes the posting whole (never set aside as one that
// ended) and posts again. The books stay whole, and the card never keeps the line of an undone
// delivery.
TEST_F(PostazioniTest, AProgramFolderRestoredInPlaceFromItsBackupUndoesItsOwnPostingWhole) {
  namespace fs = std::filesystem;
  const std::string base = qortest::NewTempDir("ripristino");
  const std::string prog = base + "Programma/", dati = dir + "Archivi/", salvata = base + "Salvata";
  const std::string cassa = base + "Cassa/", progPrima = base + "ProgrammaPrima", datiPrima = base + "DatiPrima",
                    cassaPrima = base + "CassaPrima";
  ASSERT_TRUE(ForceDirectories(prog) && ForceDirectories(cassa) && ForceDirectories(dati));
  Libri(dati);
  ASSERT_EQ(Avvio(prog, dati, 2, false, true, "A", esito + "a", cassa), 0);
  fs::copy(Senza(prog), salvata, fs::copy_options::recursive);
  ASSERT_EQ(Avvio(prog, dati, 2, false, true, "A", esito + "a", cassa), 0);
  const std::string chiave = qortest::ReadFileBytes(prog + "qoChiaveReg.dat");
  fs::copy(Senza(prog), progPrima, fs::copy_options::recursive);
  fs::copy(Senza(dati), datiPrima, fs::copy_options::recursive);
  fs::copy(Senza(cassa), cassaPrima, fs::copy_options::recursive);
  const auto consegna = [&] {
    Postazione(prog, dati, 2, cassa);
    return Consegna("A");
  };
  int uccisi = 0, interi = 0;
  for (int n = 1; n < 400; ++n) {
    const bool sulPosto = n % 2 == 1;
    SCOPED_TRACE(std::string(sulPosto ? "ripristinata sui suoi file" : "ripristinata come cartella nuova") +
                 ", uccisa alla chiamata " + std::to_string(n));
    Rimetti({{progPrima, Senza(prog)}, {datiPrima, Senza(dati)}, {cassaPrima, Senza(cassa)}});
    const bool ucciso = qortest::UccidiAllaChiamata(consegna, n);
    uccisi += ucciso;
    const bool inSospeso = Giornali(dati) > 0;
    if (sulPosto) {
      fs::copy(salvata, Senza(prog), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } else {
      fs::remove_all(Senza(prog));
      fs::copy(salvata, Senza(prog), fs::copy_options::recursive);
    }
    const int a = Avvio(prog, dati, 2, false, false, "D", esito + "a", cassa);
    const std::string detto = qortest::ReadFileBytes(esito + "a");
    EXPECT_EQ(a, 100) << detto;
    EXPECT_EQ(detto.find("Annullarla?"), std::string::npos) << detto;
    EXPECT_EQ(detto.find("già conclusa"), std::string::npos) << detto;
    EXPECT_EQ(Giornali(dati), 0u) << detto;
    const int movimentato = Leggi(dati + "Movimentato.dat");
    EXPECT_EQ(Leggi(dati + "Giacenza.dat") + movimentato, 1000) << detto;
    EXPECT_EQ(Righe(cassa + "Scheda.txt"), movimentato) << "undone whole: " << detto;
    interi += inSospeso && detto.find("annullata per intero") != std::string::npos;
    EXPECT_EQ(qortest::ReadFileBytes(prog + "qoChiaveReg.dat").substr(0, 52), chiave.substr(0, 52))
        << "the station kept";
    // It posts again, under a number of its own (every few kill points: each start costs a process).
    if (n % 4 == 0 || !ucciso) {
      EXPECT_EQ(Avvio(prog, dati, 2, false, true, "D", esito + "d", cassa), 0) << qortest::ReadFileBytes(esito + "d");
      EXPECT_EQ(Leggi(dati + "Giacenza.dat") + Leggi(dati + "Movimentato.dat"), 1000);
      EXPECT_EQ(Giornali(dati), 0u);
    }
    if (!ucciso) break;
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("[ ripristinata ] %d kills, %d undone whole\n", uccisi, interi);
  EXPECT_GT(interi, 0);
}

// A computer cloned from this one: the same host name, machine id, program folder (at the same
// path) and station, another boot (the boot id stood for by a file). The original posted after the
// copy was taken; the clone is killed at every call of a delivery; then the original starts (in
// the boot it posted in, or in one after, once started) and delivers, then the clone starts. The
// original never takes the clone's journal for one of its own that ended, nor undoes it into its
// own card: it asks, naming a computer copied from this one; on "No" the clone undoes it whole;
// on "Sì" the original puts back the data folder. The books stay whole at every point.
TEST_F(PostazioniTest, AClonedComputerIsAStationOfItsOwnAndTheOriginalStartingFirstAsks) {
  namespace fs = std::filesystem;
  const std::string base = qortest::NewTempDir("clonato");
  const std::string prog = base + "Programma/", dati = dir + "Archivi/", clone = base + "Clone",
                    originale = base + "Originale";
  const std::string bootO = base + "bootO", bootO2 = base + "bootO2", bootC = base + "bootC";
  qortest::WriteFileBytes(bootO, "0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9\n");
  qortest::WriteFileBytes(bootO2, "1a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9\n");
  qortest::WriteFileBytes(bootC, "fedcba98-7654-4321-8fed-cba987654321\n");
  ASSERT_TRUE(ForceDirectories(prog + "Cassa") && ForceDirectories(dati));
  Libri(dati);
  // A start (and a delivery when asked) on the computer whose boot id boot holds.
  const auto avvio = [&](const std::string& boot, bool risposta, bool consegna, const std::string& chi,
                         const std::string& detto) {
    return qortest::EsitoInFiglio([&] {
      SetJournalBootIdFile(boot);
      return Avvio(prog, dati, 2, risposta, consegna, chi, detto);
    });
  };
  ASSERT_EQ(avvio(bootO, false, true, "O", esito + "o"), 0);
  fs::copy(Senza(prog), clone, fs::copy_options::recursive);
  ASSERT_EQ(avvio(bootO, false, true, "O", esito + "o"), 0);
  const std::string progPrima = base + "ProgrammaPrima", datiPrima = base + "DatiPrima", clonePrima = base + "ClonePrima",
                    progRiavviato = base + "ProgrammaRiavviato";
  fs::copy(Senza(prog), progPrima, fs::copy_options::recursive);
  // The original rebooted and started since, as a second starting point.
  ASSERT_EQ(avvio(bootO2, false, false, "O", esito + "o"), 100);
  fs::copy(Senza(prog), progRiavviato, fs::copy_options::recursive);
  fs::copy(Senza(dati), datiPrima, fs::copy_options::recursive);
  fs::copy(clone, clonePrima, fs::copy_options::recursive);
  // The clone's folder at the program's path while the clone runs.
  const auto sulClone = [&](const std::function<void()>& f) {
    fs::rename(Senza(prog), originale);
    fs::rename(clone, Senza(prog));
    f();
    fs::rename(Senza(prog), clone);
    fs::rename(originale, Senza(prog));
  };
  const auto consegnaC = [&] {
    SetJournalBootIdFile(bootC);
    Postazione(prog, dati, 2);
    return Consegna("C");
  };
  int uccisi = 0, domande = 0, daC = 0, daO = 0;
  for (int n = 1; n < 400; ++n) {
    const bool risposta = n % 2 == 0;
    const std::string& bootOra = n % 4 < 2 ? bootO : bootO2;  // the original still in its boot, or rebooted
    SCOPED_TRACE(std::string(risposta ? "Sì" : "No") + (&bootOra == &bootO ? "" : ", riavviato") +
                 ", il clone ucciso alla chiamata " + std::to_string(n));
    Rimetti({{&bootOra == &bootO ? progPrima : progRiavviato, Senza(prog)}, {datiPrima, Senza(dati)}, {clonePrima, clone}});
    bool ucciso = false;
    sulClone([&] { ucciso = qortest::UccidiAllaChiamata(consegnaC, n); });
    uccisi += ucciso;
    const bool inSospeso = Giornali(dati) > 0;
    const int o = avvio(bootOra, risposta, true, "O", esito + "o");
    const std::string dettoO = qortest::ReadFileBytes(esito + "o");
    EXPECT_EQ(dettoO.find("già conclusa"), std::string::npos) << dettoO;
    if (Giornali(dati) == 0) EXPECT_EQ(Leggi(dati + "Giacenza.dat") + Leggi(dati + "Movimentato.dat"), 1000) << dettoO;
    const bool chiesto = dettoO.find("Annullarla?") != std::string::npos;
    domande += chiesto;
    if (chiesto) EXPECT_NE(dettoO.find("un altro computer copiato da questo"), std::string::npos) << dettoO;
    if (!inSospeso || risposta)
      EXPECT_EQ(o, 0) << dettoO;
    else
      EXPECT_EQ(o == 0, !chiesto) << dettoO;
    EXPECT_EQ(qortest::ReadFileBytes(prog + "Cassa/Scheda.txt").find("C "), std::string::npos)
        << "the original's card holds its own deliveries alone: " << dettoO;
    int c = 0;
    std::string dettoC;
    sulClone([&] {
      c = avvio(bootC, false, false, "C", esito + "c");
      dettoC = qortest::ReadFileBytes(esito + "c");
    });
    EXPECT_EQ(c, 100) << dettoC;
    EXPECT_EQ(Giornali(dati), 0u) << dettoO << dettoC;
    EXPECT_EQ(Leggi(dati + "Giacenza.dat") + Leggi(dati + "Movimentato.dat"), 1000) << dettoO << dettoC;
    if (inSospeso && !risposta) daC += dettoC.find("annullata per intero") != std::string::npos;
    if (inSospeso && risposta) daO += dettoO.find("annullata nella cartella dei dati") != std::string::npos;
    if (!ucciso) break;
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("[ clonato ] %d kills, %d questions to the original, %d undone whole by the clone, %d in the data "
              "folder by the original\n", uccisi, domande, daC, daO);
  EXPECT_GT(domande, 0);
  EXPECT_GT(daC, 0);
  EXPECT_GT(daO, 0);
}

// Upgraded from the version before stations were named: a delivery killed at every call, its
// journal as that version wrote it (no station in its header, sealed with the station's key), and
// the program folder as it left it (the key alone in the key file, the counter of 16 bytes, no
// list of pending postings). This version's first start takes the posting for the station's own:
// it asks nothing, undoes it whole, its card too, and never says it was not written here.
TEST_F(PostazioniTest, AnEarlierVersionsPendingPostingIsUndoneWholeAfterTheUpgrade) {
  namespace fs = std::filesystem;
  const std::string base = qortest::NewTempDir("aggiornata");
  const std::string prog = base + "Programma/", dati = dir + "Archivi/", cassa = base + "Cassa/";
  ASSERT_TRUE(ForceDirectories(prog) && ForceDirectories(cassa) && ForceDirectories(dati));
  Libri(dati);
  ASSERT_EQ(Avvio(prog, dati, 2, false, true, "A", esito + "a", cassa), 0);
  const std::string progPrima = base + "ProgrammaPrima", datiPrima = base + "DatiPrima", cassaPrima = base + "CassaPrima";
  fs::copy(Senza(prog), progPrima, fs::copy_options::recursive);
  fs::copy(Senza(dati), datiPrima, fs::copy_options::recursive);
  fs::copy(Senza(cassa), cassaPrima, fs::copy_options::recursive);
  const std::string chiave = qortest::ReadFileBytes(prog + "qoChiaveReg.dat").substr(0, 32);
  const auto consegna = [&] {
    Postazione(prog, dati, 2, cassa);
    return Consegna("A");
  };
  int uccisi = 0, interi = 0;
  for (int n = 1; n < 400; ++n) {
    SCOPED_TRACE("uccisa alla chiamata " + std::to_string(n));
    Rimetti({{progPrima, Senza(prog)}, {datiPrima, Senza(dati)}, {cassaPrima, Senza(cassa)}});
    const bool ucciso = qortest::UccidiAllaChiamata(consegna, n);
    uccisi += ucciso;
    bool sigillato = false;
    for (const TFileInfo& f : ListFolder(dati + "RegInCorso/", "Reg_*.jnl", lfFiles))
      sigillato |= qortest::ComeVersionePrecedente(dati + "RegInCorso/" + f.Name, chiave);
    qortest::WriteFileBytes(prog + "qoChiaveReg.dat", chiave);
    qortest::WriteFileBytes(prog + "qoContaReg.dat", qortest::ReadFileBytes(prog + "qoContaReg.dat").substr(0, 16));
    unlink((prog + "qoRegAperte.dat").c_str());
    EXPECT_EQ(Avvio(prog, dati, 2, false, false, "A", esito + "a", cassa), 100);
    const std::string detto = qortest::ReadFileBytes(esito + "a");
    EXPECT_EQ(detto.find("Annullarla?"), std::string::npos) << detto;
    EXPECT_EQ(detto.find("non si può accertare"), std::string::npos) << detto;
    EXPECT_EQ(Giornali(dati), 0u) << detto;
    const int movimentato = Leggi(dati + "Movimentato.dat");
    EXPECT_EQ(Leggi(dati + "Giacenza.dat") + movimentato, 1000) << detto;
    EXPECT_EQ(Righe(cassa + "Scheda.txt"), movimentato) << "undone whole: " << detto;
    interi += sigillato && detto.find("annullata per intero") != std::string::npos;
    if (!ucciso) break;
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("[ aggiornata ] %d kills, %d journals of the earlier version undone whole\n", uccisi, interi);
  EXPECT_GT(interi, 0);
}

// A whole installation (program, data and cash folders, by relative paths) on a stick, a delivery
// killed at every call, the stick taken out and put in again: the drivers number its folders anew
// at each mount, and the installation is still the station that wrote the journal. It asks
// nothing, undoes the delivery whole, its card too, and posts again.
TEST_F(PostazioniTest, AnInstallationOnAStickMountedAgainUndoesItsOwnPostingWhole) {
  namespace fs = std::filesystem;
  const std::string base = qortest::NewTempDir("chiavetta");
  qortest::Chiavetta k;
  if (!k.Prepara(base)) GTEST_SKIP() << "no exFAT stick can be mounted here (FUSE, loop devices, exfat-fuse)";
  {
    const std::string p = k.cartella + "/Qorvane/", prima = base + "Prima";
    const auto consegna = [&] {
      Postazione(p, p + "Archivi/", 2);
      return Consegna("P");
    };
    // The installation made on the stick, its first delivery committed, kept aside to begin each
    // kill point from.
    ASSERT_TRUE(k.Monta());
    ASSERT_TRUE(ForceDirectories(p + "Archivi/RegInCorso") && ForceDirectories(p + "Cassa"));
    for (const char* altra : {"Foto", "Listini", "Varie"}) ASSERT_TRUE(ForceDirectories(k.cartella + "/" + altra + "/"));
    Libri(p + "Archivi/");
    ASSERT_EQ(qortest::EsitoInFiglio(consegna), 0);
    fs::copy(Senza(p), prima, fs::copy_options::recursive);
    k.Smonta();
    int uccisi = 0, interi = 0, rinumerate = 0;
    for (int n = 1; n < 400; ++n) {
      SCOPED_TRACE("uccisa alla chiamata " + std::to_string(n));
      ASSERT_TRUE(k.Monta());
      fs::remove_all(Senza(p));
      fs::copy(prima, Senza(p), fs::copy_options::recursive);
      const bool ucciso = qortest::UccidiAllaChiamata(consegna, n);
      uccisi += ucciso;
      const bool inSospeso = Giornali(p + "Archivi/") > 0;
      struct stat prim{}, dopo{};
      ASSERT_EQ(stat(Senza(p).c_str(), &prim), 0);
      k.Smonta();
      ASSERT_TRUE(k.Monta());
      // Other folders looked at first, a different number of them each time, as a file manager does.
      for (int i = 0; i < n % 4; ++i) {
        struct stat st{};
        stat((k.cartella + "/" + std::array<const char*, 3>{"Foto", "Listini", "Varie"}[i % 3]).c_str(), &st);
      }
      ASSERT_EQ(stat(Senza(p).c_str(), &dopo), 0);
      rinumerate += prim.st_ino != dopo.st_ino;
      EXPECT_EQ(Avvio(p, p + "Archivi/", 2, false, false, "P", esito + "p"), 100);
      const std::string detto = qortest::ReadFileBytes(esito + "p");
      EXPECT_EQ(detto.find("Annullarla?"), std::string::npos) << detto;
      EXPECT_EQ(detto.find("già conclusa"), std::string::npos) << detto;
      EXPECT_EQ(Giornali(p + "Archivi/"), 0u) << detto;
      const int movimentato = Leggi(p + "Archivi/Movimentato.dat");
      EXPECT_EQ(Leggi(p + "Archivi/Giacenza.dat") + movimentato, 1000) << detto;
      EXPECT_EQ(Righe(p + "Cassa/Scheda.txt"), movimentato) << "undone whole, the card too: " << detto;
      interi += inSospeso && detto.find("annullata per intero") != std::string::npos;
      if (n % 4 == 0 || !ucciso) {
        EXPECT_EQ(Avvio(p, p + "Archivi/", 2, false, true, "P", esito + "d"), 0) << qortest::ReadFileBytes(esito + "d");
        EXPECT_EQ(Leggi(p + "Archivi/Giacenza.dat") + Leggi(p + "Archivi/Movimentato.dat"), 1000);
      }
      k.Smonta();
      if (!ucciso) break;
      if (::testing::Test::HasFailure()) return;
    }
    std::printf("[ chiavetta ] %d kills, %d undone whole, %d mounts with the folder numbered anew\n", uccisi, interi,
                rinumerate);
    EXPECT_GT(interi, 0);
    EXPECT_GT(rinumerate, 0) << "the driver kept the folder's number: the case is not tried";
  }
}

}  // namespace qoregistrazpostazioni_test
