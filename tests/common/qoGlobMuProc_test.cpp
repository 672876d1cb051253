// Two real processes, two stations, one data folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/SlotInfoMu.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// The retry waits of the protocol, a thousand times shorter.
void AttesaBreve(int ms) { usleep(static_cast<useconds_t>(ms)); }


// Makes this process station n of the installation. Questions are answered Si (try again), up to
// a bound: a lock that never comes free then fails the station instead of hanging the test.
void Postazione(int n) {
  Rete.NumPostazione = n;
  Rete.PrimaPostazioneOk = false;  // no override: the stations must get along by themselves
  SetSleepHook(AttesaBreve);
  ModalDriver::Reset();
  qortest::Script<TFormDomand>([](TFormDomand& f) {
        static int domande = 0;
        auto& d = f;
        (++domande <= 50000 ? d.Button1_si : d.Button2_no).Click();
      },
      -1);
}

// A section only one station may be in: entering while the other is inside is a fault.
bool Entra(const std::string& segno) {
  const int fd = open(segno.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

class DueProcessiTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    dati = dir + "Archivi/";
    ForceDirectories(dati);
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 3;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  int32_t Slot(int n) { return qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", n); }
  std::vector<std::string> Righe() { return qortest::ReadLines(dati + "MultiNf.Dat"); }
  std::string dati;
};

TEST_F(DueProcessiTest, TwoStationsNeverHoldOneSlotTogether) {
  const int giri = 150;
  const std::string segno = dir + "dentro", contatore = dir + "contatore";
  WriteFileBytes(contatore, "0");
  auto stazione = [&](int n, bool lettura) {
    Postazione(n);
    for (int i = 0; i < giri; ++i) {
      if (BloccaArchivio(53, lettura)) return 1;
      if (!Entra(segno)) return 2;
      // A read-modify-write that only the lock keeps whole.
      const int c = std::stoi(ReadFileBytes(contatore));
      usleep(30);
      WriteFileBytes(contatore, std::to_string(c + 1));
      unlink(segno.c_str());
      if (SbloccaArchivio(53, true, false)) return 3;
    }
    return 0;
  };
  const pid_t a = qortest::AvviaFiglio([&] { return stazione(1, false); });
  const pid_t b = qortest::AvviaFiglio([&] { return stazione(2, true); });  // a reader is kept out the same way
  EXPECT_EQ(qortest::EsitoFiglio(a), 0);
  EXPECT_EQ(qortest::EsitoFiglio(b), 0);
  EXPECT_EQ(ReadFileBytes(contatore), std::to_string(2 * giri));
  EXPECT_EQ(Slot(53), 0);
  EXPECT_EQ(Slot(213), 3) << "station 1's write releases told station 2";
  EXPECT_EQ(Slot(223), 3) << "and station 3";
  EXPECT_EQ(Slot(203), 0) << "read releases tell nobody";
}

TEST_F(DueProcessiTest, TwoStationsNeverLoseEachOthersNamedLocks) {
  const int giri = 60;
  const std::string segno = dir + "dentro";
  auto stazione = [&](int n) {
    Postazione(n);
    for (int i = 0; i < giri; ++i) {
      const std::string proprio = "RecArc" + std::to_string(n) + std::to_string(1000 + i);
      if (!BloccaFileArchivio(proprio, "Anagrafica")) return 1;
      // Both stations want this register now and then.
      if (!BloccaFileArchivio(dati + "gsca0001.dat", "Scadenze")) return 2;
      if (!Entra(segno)) return 3;
      usleep(20);
      unlink(segno.c_str());
      SbloccaFileArchivio("GSCA0001.DAT");
      // Station 2 lets its own names go at once: each release rewrites the list.
      if (n == 2) SbloccaFileArchivio(proprio);
    }
    return 0;
  };
  const pid_t a = qortest::AvviaFiglio([&] { return stazione(1); });
  const pid_t b = qortest::AvviaFiglio([&] { return stazione(2); });
  EXPECT_EQ(qortest::EsitoFiglio(a), 0);
  EXPECT_EQ(qortest::EsitoFiglio(b), 0);
  std::vector<std::string> attese = {"INIZIO"};
  for (int i = 0; i < giri; ++i) attese.push_back("RECARC1" + std::to_string(1000 + i));
  std::vector<std::string> righe = Righe();
  std::sort(righe.begin(), righe.end());
  std::sort(attese.begin(), attese.end());
  EXPECT_EQ(righe, attese);
}

TEST_F(DueProcessiTest, AStationKilledDuringTakesAndReleasesNeverBreaksTheList) {
  // Station 2 takes and releases names without end and is killed at a random moment; the list is
  // then whole (one name a line, never missing), and a name it shows (its run is dead) or does not
  // show is given to station 3 at once, without a question, and listed once.
  std::mt19937 caso(20240205);
  const std::string condiviso = "RECARC1000099";
  auto valida = [&](const std::string& r) {
    return r == "INIZIO" || r == condiviso ||
           (r.size() > 7 && r.compare(0, 7, "RECARC2") == 0 &&
            r.find_first_not_of("0123456789", 7) == std::string::npos);
  };
  for (int giro = 0; giro < 60; ++giro) {
    SCOPED_TRACE("round " + std::to_string(giro));
    const pid_t stazione = qortest::AvviaFiglio([&] {
      Postazione(2);
      for (int i = 0; i < 100000; ++i) {
        const std::string proprio = "RecArc2" + std::to_string(i);
        if (!BloccaFileArchivio(proprio, "Anagrafica")) return 1;
        if (!BloccaFileArchivio(condiviso, "Anagrafica")) return 2;
        SbloccaFileArchivio(condiviso);
        if (i % 2 == 0) SbloccaFileArchivio(proprio);
      }
      return 0;
    });
    usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(caso));
    kill(stazione, SIGKILL);
    qortest::EsitoFiglio(stazione);

    ASSERT_TRUE(FileExists(dati + "MultiNf.Dat")) << "the list is never missing";
    const std::vector<std::string> righe = Righe();
    std::set<std::string> visti;
    for (const std::string& r : righe) {
      EXPECT_TRUE(valida(r)) << "a line glued or cut: " << r;
      EXPECT_TRUE(visti.insert(r).second) << "listed twice: " << r;
    }
    SetSleepHook(AttesaBreve);
    ModalDriver::Reset();
    EXPECT_TRUE(BloccaFileArchivio(condiviso, "Anagrafica")) << (visti.count(condiviso) ? "listed by the dead run" : "");
    const std::vector<std::string> dopo = Righe();
    EXPECT_EQ(std::count(dopo.begin(), dopo.end(), condiviso), 1);
    // Station 1 starts again for the next round.
    AzzeraFileBloccati();
    ASSERT_EQ(Righe(), std::vector<std::string>{"INIZIO"});
  }
}

TEST_F(DueProcessiTest, AStationThatDiesHoldingLocksHoldsNeitherItsSlotNorItsName) {
  const pid_t morto = qortest::AvviaFiglio([&] {
    Postazione(2);
    if (BloccaArchivio(53, false)) return 1;
    if (BloccaArchivio(52, true)) return 2;
    if (!BloccaFileArchivio("RecArc1000012", "Anagrafica")) return 3;
    return 0;  // ends without releasing anything
  });
  ASSERT_EQ(qortest::EsitoFiglio(morto), 0);
  EXPECT_GT(Slot(53), 10000) << "a write value of that run's own";
  EXPECT_GT(Slot(52), 1);
  EXPECT_LT(Slot(52), 10000) << "a read value of that run's own";

  // Station 3 takes the slots and the name at once, without a question: their run has ended.
  SetSleepHook(AttesaBreve);
  ModalDriver::Reset();
  EXPECT_FALSE(BloccaArchivio(53, false));
  EXPECT_FALSE(BloccaArchivio(52, true));
  EXPECT_TRUE(BloccaFileArchivio("RecArc1000012", "Anagrafica"));
  EXPECT_TRUE(ModalDriver::Shown().empty()) << "taken without a question";
  // What the dead run may have written to the items is announced to every station, this one too.
  EXPECT_EQ(Slot(203), 3);
  EXPECT_EQ(Slot(213), 3);
  EXPECT_EQ(Slot(223), 3);
  for (int avviso : {202, 212, 222}) EXPECT_EQ(Slot(avviso), 0) << "suppliers read, not written: no notice";
  const std::vector<std::string> righe = Righe();
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "RECARC1000012"), 1);
  EXPECT_FALSE(SbloccaArchivio(53, false, false));
  EXPECT_FALSE(SbloccaArchivio(52, false, false));
  EXPECT_EQ(Slot(53), 0);
  EXPECT_EQ(Slot(52), 0);
  SbloccaFileArchivio("RecArc1000012");
}

// A slot held with the plain value of any station (an earlier version's) or by a run alive stays
// refused; the first one only station 1's start frees.
TEST_F(DueProcessiTest, ASlotOfALiveRunOrOfAnEarlierVersionStaysHeld) {
  SetSleepHook(AttesaBreve);
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 54, 10000);
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 103, 1);
  qortest::TSlotTenuto viva(53, 2);
  ASSERT_TRUE(viva.Preso());
  const int32_t suo = Slot(53);
  // A file of a run that ended naming the live run's write value (written by anybody: the folder is
  // shared): the live run's own file names it too, so it is left alone.
  ForceDirectories(dati + "MultiNf.Corse");
  WriteFileBytes(dati + "MultiNf.Corse/00000000deadbeef", "QORCORSA1 " + std::to_string(suo) + " 77\n");
  // A run that ended beside them, holding a slot of its own.
  const pid_t finita = qortest::AvviaFiglio([&] {
    Postazione(1);
    return BloccaArchivio(57, false) ? 1 : 0;
  });
  ASSERT_EQ(qortest::EsitoFiglio(finita), 0);
  for (int slot : {53, 54, 103}) {
    SCOPED_TRACE(slot);
    ModalDriver::Reset();
    qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
    EXPECT_TRUE(BloccaArchivio(slot, slot == 103));
    EXPECT_EQ(ModalDriver::Shown().size(), 1u) << "Archivio occupato, riprovare";
  }
  EXPECT_EQ(Slot(53), suo);
  EXPECT_EQ(Slot(54), 10000);
  EXPECT_EQ(Slot(103), 1);
  EXPECT_EQ(Slot(57), 0) << "the ended run's own slot was freed on the way";
  EXPECT_EQ(viva.Lascia(), 0);
  EXPECT_EQ(Slot(53), 0);

  // Station 1 starts again: a new lock file.
  const pid_t riavvio = qortest::AvviaFiglio([&] {
    Postazione(1);
    return CreaRecMultiUt() ? 0 : 1;
  });
  ASSERT_EQ(qortest::EsitoFiglio(riavvio), 0);
  ModalDriver::Reset();
  EXPECT_FALSE(BloccaArchivio(54, false));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_FALSE(SbloccaArchivio(54, false, false));
}

TEST_F(DueProcessiTest, AProcessDyingInsideALockStepReleasesIt) {
  int canale[2];
  ASSERT_EQ(pipe(canale), 0);
  const std::string infoMu = dati + "InfoMu.dat";
  const pid_t figlio = qortest::AvviaFiglio([&] {
    TQorFile f;
    if (!f.OpenReadWrite(infoMu, 4)) return 1;
    TFileLock tutto(f.Handle());
    if (!tutto.Locked()) return 2;
    const char c = 'x';
    if (write(canale[1], &c, 1) != 1) return 3;
    usleep(200000);
    _exit(0);  // dies holding the lock
  });
  char c = 0;
  ASSERT_EQ(read(canale[0], &c, 1), 1);
  close(canale[0]);
  close(canale[1]);
  EXPECT_FALSE(BloccaArchivio(54, false)) << "waits for the kernel to drop the dead process's lock";
  EXPECT_GT(Slot(54), 10000);
  EXPECT_EQ(qortest::EsitoFiglio(figlio), 0);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// Station 1, which may override a busy slot, answering the given questions in turn (true Si).
void PrimaPostazione(std::initializer_list<bool> risposte) {
  Rete.NumPostazione = 1;
  Rete.PrimaPostazioneOk = true;
  SetSleepHook(AttesaBreve);
  ModalDriver::Reset();
  for (bool si : risposte)
    qortest::Script<TFormDomand>([si](TFormDomand& d) {
      (si ? d.Button1_si : d.Button2_no).Click();
    });
}

// A station that does one lock step in a process of its own and ends: 0 when it went well.
int InAltroProcesso(int postazione, const std::function<bool()>& passo) {
  return qortest::EsitoFiglio(qortest::AvviaFiglio([&] {
    Postazione(postazione);
    AzzeraSlotForzati();  // what station 1 remembers is not the other station's
    return passo() ? 0 : 1;
  }));
}

TEST_F(DueProcessiTest, AReadOverrideLeavesTheHoldersChangeNoticesAlone) {
  qortest::TSlotTenuto tenuto(53, 2);
  ASSERT_TRUE(tenuto.Preso());
  const int32_t suo = Slot(53);
  PrimaPostazione({false, true});  // "Archivio occupato, riprovare" No, "Sbloccare l'Archivio" Si
  EXPECT_FALSE(BloccaArchivio(53, true));
  EXPECT_EQ(Slot(53), suo);

  // The holder ends its write as usual and tells everyone, station 1 too.
  EXPECT_EQ(tenuto.Lascia(), 0);
  EXPECT_EQ(Slot(53), 0);
  EXPECT_EQ(Slot(223), 3);
  EXPECT_TRUE(ControllaModificaArchivio(53)) << "station 1 learns that it must read the archive again";

  EXPECT_FALSE(SbloccaArchivio(53, true, false));
  EXPECT_EQ(Slot(53), 0);
  EXPECT_EQ(ReadFileBytes(dir + "ErrDebug.dat").find("@06 Chiusura file"), std::string::npos)
      << "station 1's release is not taken for a release of a free slot";
}

TEST_F(DueProcessiTest, StationOnesReleaseLeavesALockAnotherStationTookLater) {
  auto seconda = std::make_unique<qortest::TSlotTenuto>(53, 2);
  ASSERT_TRUE(seconda->Preso());
  PrimaPostazione({false, true});
  EXPECT_FALSE(BloccaArchivio(53, false));
  EXPECT_EQ(seconda->Lascia(), 0);
  // Station 3 comes and takes the free slot while station 1 still works under its override.
  qortest::TSlotTenuto terza(53, 3);
  ASSERT_TRUE(terza.Preso());
  const int32_t suo = Slot(53);
  EXPECT_GT(suo, 10000);

  EXPECT_FALSE(SbloccaArchivio(53, true, false));
  EXPECT_EQ(Slot(53), suo) << "station 3 still holds it";
  EXPECT_EQ(Slot(213), 3) << "what station 1 wrote is announced";
  EXPECT_EQ(Slot(223), 3);
  // Station 2 is kept out until station 3 lets go.
  EXPECT_EQ(InAltroProcesso(2,
                            [] {
                              ModalDriver::Reset();
                              qortest::Script<TFormDomand>([](TFormDomand& f) {
                                f.Button2_no.Click();
                              });
                              return BloccaArchivio(53, false);
                            }),
            0);
  EXPECT_EQ(terza.Lascia(), 0);
  EXPECT_EQ(Slot(53), 0);
}

TEST_F(DueProcessiTest, AFailedOsLockLeavesADebugLine) {
  // The other process holds the slots and waits for the byte of the named list, which this one
  // holds: this station's wait for the slots would close the circle, and the kernel refuses it.
  SetSleepHook(AttesaBreve);
  const std::string infoMu = dati + "InfoMu.dat";
  TQorFile proprio;
  ASSERT_TRUE(proprio.OpenReadWrite(infoMu, 4));
  TFileLock lista(proprio.Handle(), 1 << 20, 1);
  ASSERT_TRUE(lista.Locked());
  int canale[2];
  ASSERT_EQ(pipe(canale), 0);
  const pid_t figlio = qortest::AvviaFiglio([&] {
    TQorFile f;
    if (!f.OpenReadWrite(infoMu, 4)) return 1;
    TFileLock slot(f.Handle(), 0, 4 * 411);
    if (!slot.Locked()) return 2;
    const char c = 'x';
    if (write(canale[1], &c, 1) != 1) return 3;
    TFileLock attesa(f.Handle(), 1 << 20, 1);  // waits until this station lets go
    return attesa.Locked() ? 0 : 4;
  });
  char c = 0;
  ASSERT_EQ(read(canale[0], &c, 1), 1);
  close(canale[0]);
  close(canale[1]);
  usleep(200000);  // the other process is now waiting
  // The refused attempt closes its descriptor, which drops this process's locks: the other process
  // goes on and ends, and the next attempt takes the slot.
  EXPECT_FALSE(BloccaArchivio(53, false));
  EXPECT_EQ(qortest::EsitoFiglio(figlio), 0);
  EXPECT_GT(Slot(53), 10000);
  EXPECT_NE(ReadFileBytes(dir + "ErrDebug.dat").find(" - @ lock GestFileMultiUt  Errore IO  = "), std::string::npos)
      << ReadFileBytes(dir + "ErrDebug.dat");
}

TEST_F(DueProcessiTest, ASecondCopyWithTheSameStationNumberIsSeen) {
  SetClock(EncodeDate(2024, 2, 5) + 0.5);
  Rete.NumPostazione = 2;
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  const int32_t mio = Rete.TokenSessione;
  AdvanceClock(301.0 / 86400);
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  // Another copy starts with the same number and writes its own token.
  const pid_t altra = qortest::AvviaFiglio([&] {
    Postazione(2);
    Rete.NuovaSessioneOk = true;
    Rete.OraControlloSessione = 0;
    if (ControllaSessioneUtente(Rete.NuovaSessioneOk)) return 1;
    return Rete.TokenSessione != mio ? 0 : 2;
  });
  ASSERT_EQ(qortest::EsitoFiglio(altra), 0);
  AdvanceClock(301.0 / 86400);
  EXPECT_TRUE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
}

}  // namespace
