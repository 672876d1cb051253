// Journals planted in the shared data folder, met by another station's start in a real process:
// nothing outside the data folder changes, nothing hangs, the user is told what happened in one
// bounded line per journal, and postings wait while a journal is left that could not be undone.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/FileCase.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/GiornaleProva.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace qoregistraz_test {

using qortest::GiornaleProva;

std::map<std::string, std::string> Fotografia(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const TFileInfo& f : ListFolder(dir, "*", lfFiles | lfFolders)) {
    struct stat st{};
    if (lstat((dir + f.Name).c_str(), &st) != 0) continue;
    out[f.Name] = std::to_string(st.st_mode) + ":" + std::to_string(st.st_size) + ":" +
                  (S_ISREG(st.st_mode) && st.st_size < 4096 ? qortest::ReadFileBytes(dir + f.Name) : "");
  }
  return out;
}

std::string Testo(const std::string& t) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((t.size() >> (8 * i)) & 0xFF);
  return s + t;
}

class PiantatiTest : public qortest::ArchiviTest {
 protected:
  std::string rc, casa, esito;
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    rc = dati + "RegInCorso/";
    casa = qortest::NewTempDir("casa");
    esito = qortest::NewTempDir("esito");
    ASSERT_TRUE(ForceDirectories(rc));
    qortest::WriteFileBytes(dati + "Conti.Dat", "XXXXXXXXXX");
    qortest::WriteFileBytes(casa + "bashrc", "originale");
    qortest::WriteFileBytes(casa + "segreto", "segreto");
    ASSERT_EQ(symlink(casa.c_str(), (dati + "collegamento").c_str()), 0);
  }
  std::string J() const { return rc + "Reg_7_00000000000a.jnl"; }

  // Another station starting: the recovery, then a posting; what it showed and whether the
  // posting could start. The exit code: 0, or 128 + 14 when it did not end in time.
  int Avvio(bool risposta, std::string& detto, bool& attiva) {
    const int rc = qortest::EsitoInFiglio([&] {
      alarm(30);
      ModalDriver::Reset();
      qortest::Rispondi(risposta, -1);
      RecuperaRegistrazioniInterrotte();
      bool ok;
      {
        TRegistrazione reg("prova");
        ok = reg.Attiva();
      }
      std::string s;
      for (const std::string& d : qortest::Domande()) s += d + "\n";
      qortest::WriteFileBytes(esito + "detto", s);
      qortest::WriteFileBytes(esito + "attiva", ok ? "1" : "0");
      return 0;
    });
    detto = qortest::ReadFileBytes(esito + "detto");
    attiva = qortest::ReadFileBytes(esito + "attiva") == "1";
    return rc;
  }
};

// The cash-journal folder outside the data folder (the station's own): a journal naming this
// station, planted in the shared folder, is undone in the data folder; its records of the cash
// folder are left, and the user is told which files.
TEST_F(PiantatiTest, APlantedJournalLeavesTheCashFolderOutsideAndSaysSo) {
  Cartelle.CartellaPrimaNota = casa;
  GiornaleProva("incasso")
      .S(1, "bashrc", 9)
      .B(1, "bashrc", 0, "rm -rf ~!")
      .N(1, "segreto")
      .S(0, "Conti.Dat", 10)
      .B(0, "Conti.Dat", 0, "0123456789")
      .Scrivi(J());
  const auto fuori = Fotografia(casa);
  std::string detto;
  bool attiva = false;
  ASSERT_EQ(Avvio(false, detto, attiva), 0);
  EXPECT_EQ(Fotografia(casa), fuori);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "0123456789");
  EXPECT_TRUE(attiva) << detto;
  EXPECT_NE(detto.find("annullata nella cartella dei dati: \"incasso\". File riportati com'erano prima: Conti.Dat."),
            std::string::npos)
      << detto;
  EXPECT_NE(detto.find("(bashrc, segreto) non sono stati toccati"), std::string::npos) << detto;
}

TEST_F(PiantatiTest, PlantedJournalsActOnlyBeneathTheDataFolderAndTheUserIsTold) {
  const std::string conti = "Conti.Dat";
  struct Caso {
    const char* nome;
    std::function<void()> pianta;
    std::string detto;   // a part of what the user is told
    bool attiva;         // a posting can start afterwards
    const char* dopo;    // Conti.Dat afterwards
    bool risposta = false;
  };
  const GiornaleProva valido = GiornaleProva("incasso").S(0, conti, 10).B(0, conti, 0, "0123456789");
  Caso casi[] = {
      {"percorso assoluto (versione vecchia)",
       [&] {
         std::string b = "QFJ1" + Testo("vecchio");
         const std::string c = "N" + Testo(casa + "bashrc");
         GiornaleProva r("");
         r.byte = b;
         r.Record(c).Scrivi(J());
       },
       "non è il giornale di una registrazione", true, "XXXXXXXXXX"},
      {"percorso assoluto", [&] { GiornaleProva("x").Record(std::string("N\0", 2) + Testo(casa + "bashrc")).Scrivi(J()); },
       "nomina un file fuori", true, "XXXXXXXXXX"},
      {"risale con ..", [&] { GiornaleProva("x").N(0, "../../casa/bashrc").Scrivi(J()); }, "nomina un file fuori", true,
       "XXXXXXXXXX"},
      {"cartella sconosciuta", [&] { GiornaleProva("x").N(7, "bashrc").Scrivi(J()); }, "cartella sconosciuta", true,
       "XXXXXXXXXX"},
      {"cancella attraverso un collegamento", [&] { GiornaleProva("x").N(0, "collegamento/bashrc").Scrivi(J()); },
       "collegamento", false, "XXXXXXXXXX"},
      {"taglia attraverso un collegamento", [&] { GiornaleProva("x").S(0, "collegamento/bashrc", 0).Scrivi(J()); },
       "collegamento", false, "XXXXXXXXXX"},
      {"scrive attraverso un collegamento",
       [&] { GiornaleProva("x").S(0, "collegamento/bashrc", 100).B(0, "collegamento/bashrc", 0, "rm -rf ~").Scrivi(J()); },
       "collegamento", false, "XXXXXXXXXX"},
      {"byte senza la dimensione", [&] { GiornaleProva("x").B(0, conti, 0, "0123").Scrivi(J()); }, "oltre la dimensione",
       true, "XXXXXXXXXX"},
      {"byte oltre la dimensione", [&] { GiornaleProva("x").S(0, conti, 4).B(0, conti, 2, "0123").Scrivi(J()); },
       "oltre la dimensione", true, "XXXXXXXXXX"},
      {"copia che risale", [&] { GiornaleProva("x").K(0, "preso.dat", "../../casa/bashrc").Scrivi(J()); },
       "copia che non è sua", true, "XXXXXXXXXX"},
      {"copia di un altro giornale",
       [&] {
         qortest::WriteFileBytes(rc + "Reg_9_000000000009.jnl.1", "altro");
         GiornaleProva("x").K(0, conti, "Reg_9_000000000009.jnl.1").Scrivi(J());
       },
       "copia che non è sua", true, "XXXXXXXXXX"},
      {"copia con un secondo nome fuori",
       [&] {
         ASSERT_EQ(link((casa + "segreto").c_str(), (J() + ".1").c_str()), 0);
         GiornaleProva("x").K(0, "preso.dat", "Reg_7_00000000000a.jnl.1").Scrivi(J());
       },
       // Never put in place: the next posting would write the file outside.
       "la sua copia ha più di un nome", false, "XXXXXXXXXX"},
      {"giornale collegamento", [&] { ASSERT_EQ(symlink((casa + "bashrc").c_str(), J().c_str()), 0); },
       "non è un file normale", true, "XXXXXXXXXX"},
      {"giornale FIFO", [&] { ASSERT_EQ(mkfifo(J().c_str(), 0644), 0); }, "non è un file normale", true, "XXXXXXXXXX"},
      {"giornale cartella", [&] { ASSERT_TRUE(ForceDirectories(J())); }, "non è un file normale", true, "XXXXXXXXXX"},
      {"giornale con un secondo nome fuori",
       [&] {
         valido.Scrivi(casa + "segreto");
         ASSERT_EQ(link((casa + "segreto").c_str(), J().c_str()), 0);
       },
       "più di un nome", true, "XXXXXXXXXX"},
      {"giornale enorme e sparso",
       [&] {
         valido.Scrivi(J());
         ASSERT_EQ(truncate(J().c_str(), int64_t(3) << 30), 0);
       },
       "troppo grande", true, "XXXXXXXXXX"},
      {"RegInCorso collegamento",
       [&] {
         ASSERT_EQ(rmdir(rc.substr(0, rc.size() - 1).c_str()), 0);
         ASSERT_EQ(symlink(casa.c_str(), rc.substr(0, rc.size() - 1).c_str()), 0);
         GiornaleProva("x").N(0, "bashrc").Scrivi(casa + "Reg_7_00000000000a.jnl");
       },
       "collegamento, non una cartella", false, "XXXXXXXXXX"},
      {"blocco delle registrazioni collegamento",
       [&] { ASSERT_EQ(symlink((casa + "creato").c_str(), (dati + "Registrazioni.lck").c_str()), 0); },
       "non può essere aperto", false, "XXXXXXXXXX"},
      {"blocco delle registrazioni FIFO", [&] { ASSERT_EQ(mkfifo((dati + "Registrazioni.lck").c_str(), 0644), 0); },
       "non può essere aperto", false, "XXXXXXXXXX"},
      {"dimensione di un tera", [&] { GiornaleProva("x").S(0, conti, int64_t(1) << 40).Scrivi(J()); }, "più corto", false,
       "XXXXXXXXXX"},
      {"descrizione lunga su più righe",
       [&] {
         qortest::WriteFileBytes(dati + "nuovo.tmp", "fatto");
         GiornaleProva(std::string(2000, 'A') + "\nPremere Sì per continuare").N(0, "nuovo.tmp").Scrivi(J());
       },
       "annullata per intero: \"" + std::string(120, 'A') + "...\"",
       true, "XXXXXXXXXX"},
      {"altra postazione, no", [&] { GiornaleProva("incasso", "cassa-2").S(0, conti, 10).B(0, conti, 0, "0123456789").Scrivi(J()); },
       "postazione \"cassa-2\"", false, "XXXXXXXXXX"},
      {"altra postazione, sì",
       [&] { GiornaleProva("incasso", "cassa-2").S(0, conti, 10).B(0, conti, 0, "0123456789").Scrivi(J()); },
       "annullata per intero: \"incasso\"", true, "0123456789", true},
      {"CRC sbagliato", [&] { GiornaleProva("incasso").S(0, conti, 10).Record("B\0", false).Scrivi(J()); }, "", true,
       "XXXXXXXXXX"},
      {"lunghezza enorme",
       [&] {
         GiornaleProva r = GiornaleProva("incasso").S(0, conti, 10);
         r.byte += std::string("\xF0\xFF\xFF\xFF\0\0\0\0", 8) + "N";
         r.Scrivi(J());
       },
       "", true, "XXXXXXXXXX"},
      {"file scritto a parte",
       [&] {
         qortest::WriteFileBytes(dati + "Scadenze.dat.~x1y2", "a metà");
         GiornaleProva("scadenze").N(0, "Scadenze.dat.~x1y2").Scrivi(J());
       },
       "File riportati com'erano prima: Scadenze.dat. ", true, "XXXXXXXXXX"},
      {"valido", [&] { valido.Scrivi(J()); }, "annullata per intero: \"incasso\"", true, "0123456789"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    c.pianta();
    const auto fuori = Fotografia(casa);
    std::string detto;
    bool attiva = false;
    ASSERT_EQ(Avvio(c.risposta, detto, attiva), 0) << "the start ended in time";
    EXPECT_EQ(Fotografia(casa), fuori);
    EXPECT_EQ(qortest::ReadFileBytes(dati + conti), c.dopo);
    EXPECT_NE(detto.find(c.detto), std::string::npos) << detto;
    EXPECT_EQ(attiva, c.attiva) << detto;
    for (size_t p = 0, q; (q = detto.find('\n', p)) != std::string::npos; p = q + 1)
      EXPECT_LT(q - p, 1500u) << "a message bounded";
  }
}

// A station killed in its posting's commit once the files were changed; another process then saves
// one of those files outside any posting; a third station starts. The later save is not taken
// back, nothing else is put back either, the user is told which file and what to do, and postings
// wait until the journal is seen to.
TEST_F(PiantatiTest, AChangeMadeAfterAStationDiedIsNotTakenBackAndTheUserIsTold) {
  qortest::WriteFileBytes(dati + "Saldi.Dat", std::string(1024, 's'));
  const auto registra = [&] {
    TRegistrazione reg("incasso del documento 5");
    if (!reg.Attiva()) return 1;
    TQorFile f;
    if (!WriteWholeFile(dati + "Conti.Dat", "0123456789") || !f.OpenReadWrite(dati + "Saldi.Dat") ||
        !f.Seek(512) || !f.WriteBytes("nuovo saldo", 11))
      return 2;
    f.Close();
    return reg.Conferma() ? 0 : 3;
  };
  const auto giornali = [&] { return ListFolder(rc, "Reg_*.jnl", lfFiles).size(); };
  // The last write before the journal goes.
  int punto = 0;
  for (int n = 1; n < 300; ++n) {
    TearDown();
    SetUp();
    qortest::WriteFileBytes(dati + "Saldi.Dat", std::string(1024, 's'));
    const bool ucciso = qortest::UccidiAllaChiamata(registra, n);
    if (ucciso && giornali() == 1 && qortest::ReadFileBytes(dati + "Conti.Dat") == "0123456789" &&
        qortest::ReadFileBytes(dati + "Saldi.Dat").substr(512, 11) == "nuovo saldo")
      punto = n;
    if (!ucciso) break;
  }
  ASSERT_GT(punto, 0);
  TearDown();
  SetUp();
  qortest::WriteFileBytes(dati + "Saldi.Dat", std::string(1024, 's'));
  ASSERT_TRUE(qortest::UccidiAllaChiamata(registra, punto));
  ASSERT_EQ(qortest::EsitoInFiglio([&] { return WriteWholeFile(dati + "Conti.Dat", "salvato dopo") ? 0 : 1; }), 0);
  const std::string saldi = qortest::ReadFileBytes(dati + "Saldi.Dat");
  for (int volta = 0; volta < 2; ++volta) {
    std::string detto;
    bool attiva = true;
    ASSERT_EQ(Avvio(false, detto, attiva), 0);
    EXPECT_NE(detto.find("\"incasso del documento 5\" della postazione"), std::string::npos) << detto;
    EXPECT_NE(detto.find("non è stata annullata, per non togliere le modifiche fatte dopo l'interruzione (Conti.Dat: "),
              std::string::npos)
        << detto;
    EXPECT_EQ(detto.find("Saldi.Dat: "), std::string::npos) << "only the file changed since is named as such";
    EXPECT_NE(detto.find("poi eliminare il file"), std::string::npos) << detto;
    EXPECT_EQ(detto.find("annullata per intero"), std::string::npos) << detto;
    EXPECT_FALSE(attiva) << "postings wait";
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "salvato dopo");
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Saldi.Dat"), saldi) << "nothing put back";
  }
}

// Stations sharing the data folder: one takes a named lock, opens a posting and dies. The next
// station's start undoes the posting and hands the lock back, unless it cannot be sure the lock is
// still the dead station's: taken again by another station after station 1 cleared the list (then
// it stays, unnamed), or the list rewritten by something that does not say who holds what (then it
// stays, named).
TEST_F(PiantatiTest, ADeadStationsNamedLocksAreHandedBackOnlyWhenSurelyItsOwn) {
  struct Caso {
    const char* nome;
    std::function<void()> dopo;  // what happens between the death and the next start
    bool sbloccato;              // the name is off the list afterwards
    const char* detto;           // a part of what the user is told, or ""
  } casi[] = {
      {"nessuno lo ha toccato", [] {}, true, "Sbloccati gli archivi che la postazione"},
      {"lista azzerata e nome ripreso da un'altra postazione",
       [&] {
         AzzeraFileBloccati();
         ASSERT_EQ(qortest::EsitoInFiglio([] { return BloccaFileArchivio("RecArc1_5", "Clienti") ? 0 : 1; }), 0);
       },
       false, ""},
      {"lista azzerata dalla postazione 1", [] { AzzeraFileBloccati(); }, true, ""},
      {"preso d'autorità dalla postazione 1",
       [&] {
         ASSERT_EQ(qortest::EsitoInFiglio([] {
                     Rete.NumPostazione = 1;
                     Rete.PrimaPostazioneOk = true;
                     qortest::Rispondi({false, true});  // "occupato, riprovare" No, "Sbloccare l'Archivio" Sì
                     return BloccaFileArchivio("RecArc1_5", "Clienti") ? 0 : 1;
                   }),
                   0);
       },
       false, ""},
      {"lista riscritta da una versione che non nomina chi tiene",
       [&] {
         const std::string l = qortest::ReadFileBytes(dati + "MultiNf.Dat");
         ASSERT_EQ(unlink((dati + "MultiNf.Dat").c_str()), 0);
         qortest::WriteFileBytes(dati + "MultiNf.Dat", l);
       },
       false, "Restano bloccati"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
    const int morto = qortest::EsitoInFiglio([&] {
      if (!BloccaFileArchivio("RecArc1_5", "Clienti") || !BloccaFileArchivio("RecEsC2_9", "Estratti")) return 1;
      TRegistrazione reg("scheda del mese");
      if (!reg.Attiva() || !WriteWholeFile(dati + "Conti.Dat", "0123456789")) return 2;
      kill(getpid(), SIGKILL);
      return 3;
    });
    ASSERT_EQ(morto, 128 + SIGKILL);
    const auto elencato = [&](const std::string& n) {
      const std::vector<std::string> r = qortest::ReadLines(dati + "MultiNf.Dat");
      return std::find(r.begin(), r.end(), n) != r.end();
    };
    ASSERT_TRUE(elencato("RECARC1_5"));
    ASSERT_TRUE(elencato("RECESC2_9"));
    c.dopo();
    std::string detto;
    bool attiva = false;
    ASSERT_EQ(Avvio(false, detto, attiva), 0);
    EXPECT_TRUE(attiva) << detto;
    EXPECT_EQ(elencato("RECARC1_5"), !c.sbloccato) << detto;
    if (*c.detto) {
      EXPECT_NE(detto.find(c.detto), std::string::npos) << detto;
      EXPECT_NE(detto.find("RECARC1_5"), std::string::npos) << detto;
    } else {
      EXPECT_EQ(detto.find("RECARC1_5"), std::string::npos) << detto;
    }
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "XXXXXXXXXX");
  }
}

// The lock names a dead station's journal gives are whatever its list held: the message that
// tells they were handed back shows each cleaned of control characters and cut short, and only the
// first few, whatever the names.
TEST_F(PiantatiTest, LockNamesFromAJournalAreShownCleanedAndCut) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  std::vector<std::string> nomi;
  for (int i = 0; i < 12; ++i)
    nomi.push_back("RECARC1_" + std::to_string(i) + "\r\x1b[2J\x07" + std::string(190, static_cast<char>('A' + i)));
  const int morto = qortest::EsitoInFiglio([&] {
    for (const std::string& n : nomi)
      if (!BloccaFileArchivio(n, "Clienti")) return 1;
    TRegistrazione reg("scheda del mese");
    if (!reg.Attiva() || !WriteWholeFile(dati + "Conti.Dat", "0123456789")) return 2;
    kill(getpid(), SIGKILL);
    return 3;
  });
  ASSERT_EQ(morto, 128 + SIGKILL);
  std::string detto;
  bool attiva = false;
  ASSERT_EQ(Avvio(false, detto, attiva), 0);
  EXPECT_TRUE(attiva) << detto;
  EXPECT_NE(detto.find("Sbloccati gli archivi che la postazione"), std::string::npos) << detto;
  EXPECT_NE(detto.find("RECARC1_0[2J"), std::string::npos) << detto;
  EXPECT_NE(detto.find(" e altri 2."), std::string::npos) << detto;
  EXPECT_EQ(detto.find(std::string(41, 'A')), std::string::npos) << "each name cut";
  size_t mostrati = 0;
  for (size_t p = detto.find("RECARC1_"); p != std::string::npos; p = detto.find("RECARC1_", p + 1)) ++mostrati;
  EXPECT_EQ(mostrati, 10u) << "only the first names";
  for (const char c : {'\r', '\x1b', '\x07'}) EXPECT_EQ(detto.find(c), std::string::npos) << static_cast<int>(c);
  EXPECT_LT(detto.size(), 1500u) << detto;
  // All of them handed back all the same.
  for (const std::string& r : qortest::ReadLines(dati + "MultiNf.Dat")) EXPECT_EQ(r.find("RECARC1_"), std::string::npos) << r;
}

// A posting that meets, in a file's place, a link or a FIFO planted in the data folder writes
// nothing there and tells the user what the file is, not a full disk: a file the posting opens, and
// the station's note for its next start ("RegAvviso<N>.txt"), written whole at the commit.
TEST_F(PiantatiTest, APostingThatMeetsAPlantedLinkOrFifoSaysWhatTheFileIs) {
  struct Pianta {
    const char* nome;
    std::function<void(const std::string&)> pianta;
    const char* detto;
  } piante[] = {
      {"collegamento", [&](const std::string& p) { ASSERT_EQ(symlink((casa + "bashrc").c_str(), p.c_str()), 0); },
       "è un collegamento simbolico"},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, "non è un file normale"},
  };
  struct Dove {
    std::string file;
    std::function<bool(const std::string&)> usa;  // inside the posting; true when it is then confirmed
  } dove[] = {
      {dati + "M0100001.26",
       [](const std::string& p) {
         TQorFile f;
         EXPECT_FALSE(f.OpenReadWrite(p));
         return false;  // the posting's caller gives up: the posting is undone
       }},
      {PercorsoAvvisoRegistrazione(),
       [](const std::string&) {
         AvvisoSeInterrotta("Importato come fattura N. 7");
         return true;
       }},
  };
  for (const Dove& d : dove)
    for (const Pianta& c : piante) {
      SCOPED_TRACE(d.file + " " + c.nome);
      const std::string& p = d.file;
      unlink(p.c_str());
      c.pianta(p);
      ModalDriver::Reset();
      {
        TRegistrazione reg("scheda di gennaio");
        ASSERT_TRUE(reg.Attiva());
        ASSERT_TRUE(WriteWholeFile(dati + "Conti.Dat", "0123456789"));
        if (d.usa(p)) EXPECT_FALSE(reg.Conferma());
      }
      const std::vector<std::string> m = qortest::Domande();
      ASSERT_FALSE(m.empty());
      EXPECT_NE(m.back().find("(il file \"" + p + "\" " + c.detto), std::string::npos) << m.back();
      EXPECT_EQ(m.back().find("disco pieno"), std::string::npos) << m.back();
      EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "XXXXXXXXXX");
      EXPECT_EQ(qortest::ReadFileBytes(casa + "bashrc"), "originale");
      unlink(p.c_str());
    }
}

}  // namespace qoregistraz_test

namespace qoregistraz_test {

// A station keeps the invoices' set (slot 70) for its posting and dies. The next station's start
// undoes the posting and frees the slot while it still holds the value the dead run wrote there,
// naming it; a slot cleared since (station 1's start) is left as it is, free or taken again by
// another station, and not named.
TEST_F(PiantatiTest, ADeadStationsKeptSlotIsFreedOnlyWhileItHoldsItsValue) {
  constexpr int kSlot = 70;
  struct Caso {
    const char* nome;
    std::function<void()> dopo;  // what happens between the death and the next start
    bool ripresa;                // another station took the slot after station 1's start
    bool detto;                  // the user is told it was freed
  } casi[] = {
      {"nessuno lo ha toccato", [] {}, false, true},
      {"file dei blocchi rifatto dalla postazione 1", [] { ASSERT_TRUE(CreaRecMultiUt()); }, false, false},
      {"rifatto e ripreso da un'altra postazione",
       [] {
         ASSERT_TRUE(CreaRecMultiUt());
         ASSERT_EQ(qortest::EsitoInFiglio([] { return BloccaArchivio(kSlot, false) ? 1 : 0; }), 0);
       },
       true, false},
      {"rifatto e tenuto per una registrazione di un'altra postazione",
       [] {
         ASSERT_TRUE(CreaRecMultiUt());
         ASSERT_EQ(qortest::EsitoInFiglio([] {
                     TRegistrazione reg("altra");
                     return reg.Attiva() && !BloccaArchivioFinoAFineRegistrazione(kSlot) ? 0 : 1;
                   }),
                   0);
       },
       true, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(2));
    const int morto = qortest::EsitoInFiglio([&] {
      TRegistrazione reg("fatture");
      if (!reg.Attiva() || BloccaArchivioFinoAFineRegistrazione(kSlot)) return 1;
      if (!WriteWholeFile(dati + "Conti.Dat", "0123456789")) return 2;
      kill(getpid(), SIGKILL);
      return 3;
    });
    ASSERT_EQ(morto, 128 + SIGKILL);
    const int32_t segno = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), kSlot);
    ASSERT_GT(segno, 10000) << "held for writing, with the dead run's own value";
    c.dopo();
    const int32_t prima = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), kSlot);
    std::string detto;
    bool attiva = false;
    ASSERT_EQ(Avvio(false, detto, attiva), 0);
    EXPECT_TRUE(attiva) << detto;
    const int32_t dopo = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), kSlot);
    if (c.ripresa)
      EXPECT_EQ(dopo, prima) << "another station's lock is left alone";
    else
      EXPECT_EQ(dopo, 0);
    EXPECT_EQ(detto.find("Sbloccati gli archivi che la postazione") != std::string::npos, c.detto) << detto;
    EXPECT_EQ(detto.find("Fatture (bollettario A)") != std::string::npos, c.detto) << detto;
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "XXXXXXXXXX");
  }
}

// Every slot and named lock a posting takes is recorded in its journal before it is taken, each slot
// with a value of the run's own that keeps its meaning (2 to 9999 read, above 10000 write): the
// next start after the station died frees exactly those it still held and names them, and then
// another station takes them at once. A slot or name taken before the posting began is the run's
// as well, and recorded in the header: handed back the same way. One given back inside the
// posting is neither freed nor named.
TEST_F(PiantatiTest, EverySlotAndNameADeadPostingTookIsFreedAndNamedAlone) {
  constexpr int kArticoli = 53, kMagazzino = 64, kDdt = 102;
  constexpr const char* kNome = "RECARC15";
  struct Caso {
    const char* nome;
    int slot;       // 0: the named lock
    bool lettura;
    bool prima;     // taken before the posting began
    bool reso;      // given back inside the posting
    int32_t da, a;  // the value the dead run leaves
    const char* detto;
  } casi[] = {
      {"articoli in scrittura", kArticoli, false, false, false, 10001, INT32_MAX, "Articoli"},
      {"magazzino in scrittura", kMagazzino, false, false, false, 10001, INT32_MAX, "Magazzino"},
      {"DdT in lettura", kDdt, true, false, false, 2, 9999, "DdT (bollettario A)"},
      {"nome di un elemento", 0, false, false, false, 0, 0, kNome},
      {"articoli presi prima della registrazione", kArticoli, false, true, false, 10001, INT32_MAX, "Articoli"},
      {"DdT letti prima della registrazione", kDdt, true, true, false, 2, 9999, "DdT (bollettario A)"},
      // The header names every name the run holds, as older journals do.
      {"nome preso prima della registrazione", 0, false, true, false, 0, 0, kNome},
      {"magazzino reso nella registrazione", kMagazzino, false, false, true, 0, 0, nullptr},
      {"nome reso nella registrazione", 0, false, false, true, 0, 0, nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(2));
    AzzeraFileBloccati();
    auto prendi = [&] { return c.slot == 0 ? BloccaFileArchivio(kNome, "Clienti") : !BloccaArchivio(c.slot, c.lettura); };
    const int morto = qortest::EsitoInFiglio([&] {
      if (c.prima && !prendi()) return 1;
      TRegistrazione reg("fatture");
      if (!reg.Attiva() || (!c.prima && !prendi())) return 1;
      if (c.reso && c.slot == 0) SbloccaFileArchivio(kNome);
      if (c.reso && c.slot != 0 && SbloccaArchivio(c.slot, true, false)) return 2;
      if (!WriteWholeFile(dati + "Conti.Dat", "0123456789")) return 2;
      kill(getpid(), SIGKILL);
      return 3;
    });
    ASSERT_EQ(morto, 128 + SIGKILL);
    auto listato = [&] {
      const std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
      return std::find(righe.begin(), righe.end(), kNome) != righe.end();
    };
    if (c.slot != 0) {
      const int32_t v = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), c.slot);
      EXPECT_TRUE(v >= c.da && v <= c.a) << v;
    } else {
      EXPECT_EQ(listato(), !c.reso);
    }
    std::string detto;
    bool attiva = false;
    ASSERT_EQ(Avvio(false, detto, attiva), 0);
    EXPECT_TRUE(attiva) << detto;
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "XXXXXXXXXX");
    const bool liberato = c.detto != nullptr;
    if (c.slot != 0)
      EXPECT_EQ(qortest::LeggiSlotInfoMu(PercorsoInfoMu(), c.slot), liberato ? 0 : c.da);
    else
      EXPECT_FALSE(listato());
    // Named alone: what it freed, nothing it did not.
    const size_t p = detto.find("Sbloccati gli archivi che la postazione");
    EXPECT_EQ(p != std::string::npos, liberato) << detto;
    if (liberato && p != std::string::npos) {
      const std::string elenco = detto.substr(p, detto.find('.', detto.find(':', p)) - p);
      EXPECT_NE(elenco.find(std::string(": ") + c.detto), std::string::npos) << elenco;
      EXPECT_EQ(elenco.find(','), std::string::npos) << elenco;
    }
    EXPECT_EQ(detto.find("Restano bloccati"), std::string::npos) << detto;
    if (!liberato) continue;
    // Another station takes it at once, without a question.
    const int altra = qortest::EsitoInFiglio([&] {
      ModalDriver::Reset();
      Rete.NumPostazione = 1;
      qortest::Rispondi(false, -1);
      TRegistrazione reg("altra");
      if (!reg.Attiva() || !prendi()) return 1;
      return qortest::Domande().empty() ? 0 : 2;
    });
    EXPECT_EQ(altra, 0);
  }
}

// A run that died inside its posting keeps its slots and names while the posting's journal is
// pending, whoever looks for dead runs (a start does before its undo): the files it was writing
// must be put back before anyone reads them. The undo then hands them back.
TEST_F(PiantatiTest, TheLocksOfARunThatDiedInsideItsPostingWaitForItsUndo) {
  constexpr int kArticoli = 53;
  constexpr const char* kNome = "RECARC15";
  ASSERT_TRUE(qortest::ApriRete(2));
  const int morto = qortest::EsitoInFiglio([&] {
    TRegistrazione reg("fatture");
    if (!reg.Attiva() || BloccaArchivio(kArticoli, false) || !BloccaFileArchivio(kNome, "Clienti")) return 1;
    kill(getpid(), SIGKILL);
    return 3;
  });
  ASSERT_EQ(morto, 128 + SIGKILL);
  const auto listato = [&] {
    const std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
    return std::find(righe.begin(), righe.end(), kNome) != righe.end();
  };
  const int32_t suo = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), kArticoli);
  EXPECT_TRUE(qortest::TenutoInScrittura(suo)) << suo;
  EXPECT_TRUE(listato());
  Rete.NumPostazione = 3;
  RilasciaBlocchiDiCorseMorte();
  EXPECT_EQ(qortest::LeggiSlotInfoMu(PercorsoInfoMu(), kArticoli), suo) << "freed before the undo";
  EXPECT_TRUE(listato()) << "taken off before the undo";
  std::string detto;
  bool attiva = false;
  ASSERT_EQ(Avvio(false, detto, attiva), 0);
  EXPECT_TRUE(attiva) << detto;
  EXPECT_EQ(qortest::LeggiSlotInfoMu(PercorsoInfoMu(), kArticoli), 0) << detto;
  EXPECT_FALSE(listato()) << detto;
}

// A station killed at each file call of a posting that takes a named lock, and of its end and the
// name's release: while
// the posting's journal is there, the next start hands the name back whenever the dead run listed
// it (also between its append to the list and the record of who holds it), and another station
// takes it at once.
TEST_F(PiantatiTest, ANameTakenInsideAPostingIsHandedBackWhereverTheStationDied) {
  constexpr const char* kNome = "RECARC15";
  int uccisi = 0, resi = 0;
  for (int n = 1; n < 200; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(2));
    AzzeraFileBloccati();
    std::fflush(nullptr);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [&] {
          bool ok;
          {
            TRegistrazione reg("fatture");
            ok = reg.Attiva() && BloccaFileArchivio(kNome, "Clienti");
          }  // left unconfirmed: undone
          SbloccaFileArchivio(kNome);
          return ok ? 0 : 1;
        },
        n);
    const bool giornale = !FindLeftJournals(CartellaRegistrazioniInCorso()).empty();
    auto listato = [&] {
      const std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
      return std::find(righe.begin(), righe.end(), kNome) != righe.end();
    };
    const bool prima = listato();
    std::string detto;
    bool attiva = false;
    ASSERT_EQ(Avvio(false, detto, attiva), 0);
    EXPECT_TRUE(attiva) << detto;
    if (giornale) {
      EXPECT_FALSE(listato()) << detto;
      EXPECT_EQ(detto.find("Restano bloccati"), std::string::npos) << detto;
      EXPECT_EQ(detto.find(kNome) != std::string::npos, prima) << detto;
      resi += prima;
      const int altra = qortest::EsitoInFiglio([&] {
        ModalDriver::Reset();
        Rete.NumPostazione = 1;
        qortest::Rispondi(false, -1);
        return BloccaFileArchivio(kNome, "Clienti") && qortest::Domande().empty() ? 0 : 1;
      });
      EXPECT_EQ(altra, 0);
    }
    if (!ucciso || HasFailure()) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 5);
  EXPECT_GT(resi, 2) << "kills with the name listed inside the posting";
  RecordProperty("uccisi", uccisi);
  RecordProperty("resi", resi);
}

// A station that takes its locks as a document window and a posting do (the document's name, the
// clients' slot the window keeps, a card's name, then the posting's journal, the invoices' slot it
// keeps to its end, its commit, the releases) is killed at each file call of it. The next start of
// that station, or of another one where it is gone, leaves neither name listed nor slot held, and a
// third station takes the document and both slots at once, without a question: a lock is never
// refused for a run that died, whether or not its posting's journal was there to name it.
TEST_F(PiantatiTest, NoLockOfAStationKilledAnywhereFromItsFirstNameToItsEndOutlivesTheNextStart) {
  constexpr const char* kDocumento = "FATT0001.TST12";
  constexpr const char* kScheda = "PNOT0112.DAT";
  constexpr int kClienti = 51, kFatture = 70;
  int uccisi = 0, senzaGiornale = 0, slotSenzaGiornale = 0, rotti = 0;
  for (int n = 1; n < 300; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(2));
    qortest::WriteFileBytes(dati + "Conti.Dat", "prima");
    std::fflush(nullptr);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [&] {
          if (!BloccaFileArchivio(kDocumento, "Documenti")) return 1;  // the window opens
          if (BloccaArchivio(kClienti, false)) return 4;
          if (!BloccaFileArchivio(kScheda, "Prima Nota")) return 2;
          bool ok;
          {
            TRegistrazione reg("Scarico del documento N. 12 alla stampa");
            ok = reg.Attiva() && !BloccaArchivioFinoAFineRegistrazione(kFatture) &&
                 WriteWholeFile(dati + "Conti.Dat", "dopo") && reg.Conferma();
          }
          SbloccaFileArchivio(kScheda);
          SbloccaArchivio(kClienti, true, false);
          SbloccaFileArchivio(kDocumento);
          return ok ? 0 : 3;
        },
        n);
    const auto listati = [&] {
      int k = 0;
      for (const std::string& r : qortest::ReadLines(dati + "MultiNf.Dat")) k += r == kDocumento || r == kScheda;
      return k;
    };
    const auto slot = [&](int n) { return qortest::LeggiSlotInfoMu(PercorsoInfoMu(), n); };
    const bool giornale = !FindLeftJournals(CartellaRegistrazioniInCorso()).empty();
    if (listati() > 0 && !giornale) ++senzaGiornale;
    if ((slot(kClienti) != 0 || slot(kFatture) != 0) && !giornale) ++slotSenzaGiornale;
    // The start of the station that died, or (every other kill) of another one.
    const int avvio = qortest::EsitoInFiglio([&] {
      alarm(30);
      ModalDriver::Reset();
      Rete.NumPostazione = n % 2 == 0 ? 2 : 3;
      qortest::Rispondi(false, -1);
      RecuperaRegistrazioniInterrotte();
      RilasciaBlocchiDiCorseMorte();
      std::string s;
      for (const std::string& d : qortest::Domande()) s += d + "\n";
      qortest::WriteFileBytes(esito + "detto", s);
      return 0;
    });
    EXPECT_EQ(avvio, 0);
    const std::string detto = qortest::ReadFileBytes(esito + "detto");
    EXPECT_EQ(detto.find("Restano bloccati"), std::string::npos) << detto;
    EXPECT_EQ(listati(), 0) << "a name of a dead run left listed after a start: " << detto;
    EXPECT_EQ(slot(kClienti), 0) << "a slot of a dead run left held after a start: " << detto;
    EXPECT_EQ(slot(kFatture), 0) << detto;
    const std::string conti = qortest::ReadFileBytes(dati + "Conti.Dat");
    EXPECT_TRUE(conti == "prima" || conti == "dopo") << conti;
    // Station 1 (this process) opens the document.
    ModalDriver::Reset();
    Rete.NumPostazione = 1;
    qortest::Rispondi(false, -1);
    EXPECT_TRUE(BloccaFileArchivio(kDocumento, "Documenti") && !BloccaArchivio(kClienti, false) &&
                !BloccaArchivio(kFatture, false) && qortest::Domande().empty())
        << "the document refused for a station that died";
    SbloccaArchivio(kFatture, false, false);
    SbloccaArchivio(kClienti, false, false);
    SbloccaFileArchivio(kDocumento);
    Rete.NumPostazione = 2;
    rotti += HasFailure();
    if (!ucciso || HasFailure()) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 20);
  EXPECT_GT(senzaGiornale, 5) << "kills with a name listed and no journal to name it";
  EXPECT_GT(slotSenzaGiornale, 5) << "kills with a slot held and no journal to name it";
  EXPECT_EQ(rotti, 0);
  RecordProperty("uccisi", uccisi);
  RecordProperty("senzaGiornale", senzaGiornale);
  RecordProperty("slotSenzaGiornale", slotSenzaGiornale);
}

// Whose names stay: a live station's (holding its document in a window, or inside its posting), a
// run's that cannot be told dead (no file of its own, as a run of the previous version), and every
// name once the list was changed by anything but this program (an older station). A start and a
// station meeting the name refuse it then.
TEST_F(PiantatiTest, ANameStaysHeldWhileItsRunLivesOrCannotBeToldDead) {
  constexpr const char* kDocumento = "FATT0001.TST12";
  struct Caso {
    const char* nome;
    std::function<void()> dopo;  // what happens to the folder after the holder took the name
    bool vivo;                   // the holder stays alive meanwhile
  };
  const std::vector<Caso> casi = {
      {"la postazione è aperta", [] {}, true},
      {"la corsa non ha un suo file",
       [&] {
         for (const TFileInfo& f : ListFolder(dati + "MultiNf.Corse/", "*", lfFiles))
           unlink((dati + "MultiNf.Corse/" + f.Name).c_str());
       },
       false},
      {"la lista cambiata da una versione precedente",
       [&] { qortest::WriteFileBytes(dati + "MultiNf.Dat", qortest::ReadFileBytes(dati + "MultiNf.Dat") + "RECARC7\r\n"); },
       false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(2));
    const std::string aperta = dati + "aperta", chiudi = dati + "chiudi";
    pid_t titolare = -1;
    if (c.vivo) {
      titolare = qortest::TieniFile(kDocumento, aperta, chiudi, 2);
      ASSERT_GT(titolare, 0);
    } else {
      ASSERT_EQ(qortest::EsitoInFiglio([&] {
                  Rete.NumPostazione = 2;
                  return BloccaFileArchivio(kDocumento, "Documenti") ? 0 : 1;
                }),
                0);
    }
    c.dopo();
    const int avvio = qortest::EsitoInFiglio([&] {
      Rete.NumPostazione = 3;
      RilasciaBlocchiDiCorseMorte();
      return 0;
    });
    EXPECT_EQ(avvio, 0);
    const std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
    EXPECT_EQ(std::count(righe.begin(), righe.end(), kDocumento), 1) << "dropped by a start";
    const int altra = qortest::EsitoInFiglio([&] {
      alarm(30);
      ModalDriver::Reset();
      Rete.NumPostazione = 1;
      qortest::Rispondi(false, -1);
      return BloccaFileArchivio(kDocumento, "Documenti") ? 1 : 0;
    });
    EXPECT_EQ(altra, 0) << "given while its holder may live";
    if (titolare > 0) {
      qortest::Segnala(chiudi);
      EXPECT_EQ(qortest::EsitoFiglio(titolare), 0);
    }
  }
}

// A station killed inside its commit (its journal there, one file changed and the other not yet),
// behind a shared folder filled with junk: its own journal lies past the first 100,000 entries the
// folder lists, with more than 1,000 journals of another station listed before it. Its next start
// still undoes its posting whole and tells, asks once about the other station's journals, and says
// that the folder holds more than a look reads.
TEST_F(PiantatiTest, AStationsOwnDeadPostingIsUndoneWhateverJunkTheFolderHolds) {
  const std::string cassa = qortest::NewTempDir("cassa");
  Cartelle.CartellaPrimaNota = cassa;
  qortest::WriteFileBytes(cassa + "Cassa01.dat", "cassa di prima");
  const auto registra = [&] {
    TRegistrazione reg("incasso");
    if (!reg.Attiva()) return 1;
    if (!WriteWholeFile(dati + "Conti.Dat", "0123456789") || !WriteWholeFile(cassa + "Cassa01.dat", "cassa nuova"))
      return 2;
    return reg.Conferma() ? 0 : 3;
  };
  const auto giornali = [&] { return ListFolder(rc, "Reg_*.jnl", lfFiles); };
  const auto dimezzata = [&] {
    const bool conti = qortest::ReadFileBytes(dati + "Conti.Dat") == "0123456789";
    const bool carta = qortest::ReadFileBytes(cassa + "Cassa01.dat") == "cassa nuova";
    return conti != carta;
  };
  const auto ripristina = [&] {
    for (const TFileInfo& f : ListFolder(rc, "Reg_*", lfFiles)) unlink((rc + f.Name).c_str());
    qortest::WriteFileBytes(dati + "Conti.Dat", "XXXXXXXXXX");
    qortest::WriteFileBytes(cassa + "Cassa01.dat", "cassa di prima");
  };
  // Where the commit has changed one file and not the other.
  int punto = 0;
  for (int n = 1; n < 400 && punto == 0; ++n) {
    ripristina();
    const bool ucciso = qortest::UccidiAllaChiamata(registra, n);
    if (ucciso && giornali().size() == 1 && dimezzata()) punto = n;
    if (!ucciso) break;
  }
  ASSERT_GT(punto, 0);
  // The position of each entry in the order the folder lists them.
  const auto posizioni = [&] {
    std::map<std::string, size_t> pos;
    DIR* d = opendir(rc.c_str());
    size_t i = 0;
    while (dirent* e = d ? readdir(d) : nullptr) pos[e->d_name] = i++;
    if (d) closedir(d);
    return pos;
  };
  // Junk first: the journal's place among the entries depends on its name, so the posting is killed
  // again (under a new name) until the journal lies past the first 100,000.
  constexpr int kSpazzatura = 250000;
  for (int i = 0; i < kSpazzatura; ++i) {
    const int fd = open((rc + "spazzatura" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  std::string nome;
  for (int volta = 0; volta < 40 && nome.empty(); ++volta) {
    ripristina();
    ASSERT_TRUE(qortest::UccidiAllaChiamata(registra, punto));
    const std::vector<TFileInfo> g = giornali();
    ASSERT_EQ(g.size(), 1u);
    ASSERT_TRUE(dimezzata());
    if (posizioni()[g[0].Name] > 110000) nome = g[0].Name;
  }
  ASSERT_FALSE(nome.empty()) << "the journal never lay past the first 100,000 entries";
  // Another station's journals, until more than 1,000 of them are listed before it.
  int altre = 0;
  for (int quante = 0; quante <= 1000;) {
    for (int i = 0; i < 200; ++i, ++altre) {
      char n[64];
      std::snprintf(n, sizeof n, "Reg_%d_%012d.jnl", 1 + altre, altre);
      GiornaleProva("vendita al banco", "cassa-2").N(0, "Nuovo" + std::to_string(altre) + ".tmp").Scrivi(rc + n);
    }
    const auto pos = posizioni();
    quante = 0;
    for (const auto& [n, p] : pos) quante += n.compare(0, 4, "Reg_") == 0 && n != nome && p < pos.at(nome);
  }
  std::string detto;
  bool attiva = true;
  ASSERT_EQ(Avvio(false, detto, attiva), 0);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "XXXXXXXXXX") << detto;
  EXPECT_EQ(qortest::ReadFileBytes(cassa + "Cassa01.dat"), "cassa di prima") << detto;
  EXPECT_FALSE(FileExists(rc + nome));
  EXPECT_NE(detto.find("annullata per intero: \"incasso\""), std::string::npos) << detto;
  // One question for all the other station's journals, naming how many and whose: at the start,
  // and again at the posting after it (the user said No).
  size_t domande = 0;
  for (size_t p = 0; (p = detto.find("Annullarl", p)) != std::string::npos; ++p) ++domande;
  EXPECT_EQ(domande, 2u) << detto;
  EXPECT_NE(detto.find(" registrazioni in sospeso di altre postazioni: \"cassa-2\" ("), std::string::npos)
      << detto.substr(0, 3000);
  // The junk is named; the other station's journals wait (the user said No).
  EXPECT_NE(detto.find("contiene più di 100000 file"), std::string::npos) << detto.substr(0, 3000);
  EXPECT_FALSE(attiva);
  EXPECT_EQ(static_cast<int>(giornali().size()), altre);
  for (size_t p = 0, q; (q = detto.find('\n', p)) != std::string::npos; p = q + 1)
    EXPECT_LT(q - p, 1500u) << "a message bounded";
}

}  // namespace qoregistraz_test
