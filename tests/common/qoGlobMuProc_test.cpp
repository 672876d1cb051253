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
#include "common/qoRegistraz.h"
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

// The run (its token) that "MultiNf.Chi" names as the holder of a name; "" when none.
std::string TitolareDi(const std::string& dati, const std::string& nome) {
  for (const std::string& r : qortest::ReadLines(dati + "MultiNf.Chi"))
    if (r.compare(0, nome.size() + 1, nome + "\t") == 0) return r.substr(nome.size() + 1);
  return {};
}

// Station 1 starts again while the other stations work: a window of station 2 holds a client's
// record, station 3 is inside a posting holding the invoices' slot, station 2 holds the items
// archive. Those stay theirs; what a run that died, an earlier version's station (a plain value),
// or nothing this version knows of held is freed. A list changed by anything but this program
// trusts no holder: every name goes, the slots stay as their values say.
TEST_F(DueProcessiTest, StationOnesStartKeepsTheLocksOfLiveStationsAndFreesTheRest) {
  constexpr int kFatture = 70, kArticoli = 53, kDistinta = 57, kFornitori = 52, kEstratti = 54, kEstrattiF = 55,
                kDdt = 103;
  const std::string finestra = "RECARC1000007", senzaFile = "RECARC1000044", morto = "RECARC1000012";
  struct Caso {
    const char* nome;
    bool listaCambiata;  // the list rewritten as it was, by something that does not record holders
    std::vector<std::string> lista;  // after station 1's start
  } casi[] = {
      {"lista come il programma l'ha lasciata", false, {"INIZIO", finestra}},
      {"lista riscritta da una versione precedente", true, {"INIZIO"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    SetSleepHook(AttesaBreve);
    qortest::TNomeTenuto viva(finestra, 2, "Anagrafica");
    ASSERT_TRUE(viva.Preso());
    // A window of this version whose run could not keep its file (removed here under it).
    qortest::TNomeTenuto orfana(senzaFile, 2, "Anagrafica");
    ASSERT_TRUE(orfana.Preso());
    const std::string tok = TitolareDi(dati, senzaFile);
    ASSERT_EQ(tok.size(), 16u);
    ASSERT_EQ(unlink((dati + "MultiNf.Corse/" + tok).c_str()), 0);
    TRegistrazione* aperta = nullptr;
    qortest::TTenuto registrazione(
        3,
        [&] {
          aperta = new TRegistrazione("fattura");
          return aperta->Attiva() && !BloccaArchivioFinoAFineRegistrazione(kFatture);
        },
        [&] {
          aperta->Conferma();
          delete aperta;
        });
    ASSERT_TRUE(registrazione.Preso());
    qortest::TSlotTenuto articoli(kArticoli, 2);
    ASSERT_TRUE(articoli.Preso());
    const pid_t finita = qortest::AvviaFiglio([&] {
      Postazione(2);
      if (BloccaArchivio(kDistinta, false) || BloccaArchivio(kFornitori, true)) return 1;
      return BloccaFileArchivio(morto, "Anagrafica") ? 0 : 2;  // ends holding them
    });
    ASSERT_EQ(qortest::EsitoFiglio(finita), 0);
    qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", kEstratti, 10000);  // an earlier version's write
    qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", kDdt, 1);           // and read
    qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", kEstrattiF, 12345);  // a value no run's file names
    qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 2, 777);             // station 2's session
    qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 203, 3);            // a notice station 1 has not read yet
    if (c.listaCambiata) {
      const std::string l = ReadFileBytes(dati + "MultiNf.Dat");
      ASSERT_EQ(unlink((dati + "MultiNf.Dat").c_str()), 0);
      WriteFileBytes(dati + "MultiNf.Dat", l);
    }
    const int32_t fatture = Slot(kFatture), articoliV = Slot(kArticoli);
    ASSERT_GT(fatture, 10000);
    ASSERT_GT(articoliV, 10000);

    ASSERT_EQ(qortest::EsitoFiglio(qortest::AvviaFiglio([&] {
                Postazione(1);
                Rete.PrimaPostazioneOk = true;
                if (!RinnovaBlocchiPrimaPostazione()) return 1;
                RilasciaBlocchiDiCorseMorte();
                return ModalDriver::Shown().empty() ? 0 : 2;
              })),
              0);
    const struct {
      int slot;
      int32_t valore;
    } attesi[] = {
        {kFatture, fatture}, {kArticoli, articoliV}, {kDistinta, 0}, {kFornitori, 0}, {kEstratti, 0}, {kDdt, 0},
        {kEstrattiF, 0},     {2, 0},                 {203, 3},       {0, 410},
        {207, 3},            {217, 3},               {227, 3},  // bills of materials: written by the dead run
        {204, 3},            {214, 3},               {224, 3},  // clients' statements: by the earlier version
        {205, 3},            {215, 3},               {225, 3},  // suppliers' statements: by nobody known
        {202, 0},            {212, 0},               {222, 0},  // suppliers: only read
        {213, 0},            {223, 0},                          // items: still held, nothing to tell yet
    };
    for (const auto& a : attesi) EXPECT_EQ(Slot(a.slot), a.valore) << "slot " << a.slot;
    EXPECT_EQ(Righe(), c.lista);
    EXPECT_EQ(ReadFileBytes(dati + "InfoMu.dat").size(), 411u * 4);

    // The window's record stays out of this station's reach while its list entry stands.
    ModalDriver::Reset();
    qortest::Rispondi(false);
    EXPECT_EQ(BloccaFileArchivio(finestra, "Anagrafica"), c.listaCambiata);
    if (c.listaCambiata) SbloccaFileArchivio(finestra);
    // The posting's slot too; its commit and the window's save end as usual and free them.
    ModalDriver::Reset();
    qortest::Rispondi(false);
    EXPECT_TRUE(BloccaArchivio(kFatture, false));
    // (Each holder ends after those started after it: they keep its pipe open.)
    EXPECT_EQ(articoli.Lascia(), 0);
    EXPECT_EQ(registrazione.Lascia(), 0);
    EXPECT_EQ(orfana.Lascia(), 0);
    EXPECT_EQ(viva.Lascia(), 0);
    EXPECT_EQ(Slot(kFatture), 0);
    EXPECT_EQ(Slot(kArticoli), 0);
    EXPECT_EQ(Righe(), std::vector<std::string>{"INIZIO"});
    // Everything is taken at once now, the freed ones too.
    ModalDriver::Reset();
    for (int slot : {kFatture, kArticoli, kDistinta, kEstratti, kDdt, kEstrattiF}) {
      EXPECT_FALSE(BloccaArchivio(slot, false)) << slot;
      EXPECT_FALSE(SbloccaArchivio(slot, false, false));
    }
    for (const std::string& n : {finestra, senzaFile, morto}) {
      EXPECT_TRUE(BloccaFileArchivio(n, "Anagrafica")) << n;
      SbloccaFileArchivio(n);
    }
    EXPECT_TRUE(ModalDriver::Shown().empty());
  }
}

// A lock file missing, short or planted as another file kind is made anew, as it always was.
TEST_F(DueProcessiTest, StationOnesStartMakesADamagedLockFileAnew) {
  const std::string infoMu = dati + "InfoMu.dat";
  struct Caso {
    const char* nome;
    std::function<void()> danno;
  } casi[] = {
      {"mancante", [&] { ASSERT_EQ(unlink(infoMu.c_str()), 0); }},
      {"corto", [&] { ASSERT_EQ(truncate(infoMu.c_str(), 4 * 300), 0); }},
      {"vuoto", [&] { ASSERT_EQ(truncate(infoMu.c_str(), 0), 0); }},
      {"più lungo", [&] { qortest::ScriviSlotInfoMu(infoMu, 500, 9); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    qortest::ScriviSlotInfoMu(infoMu, 53, 10000);
    c.danno();
    Rete.NumPostazione = 1;
    Rete.PrimaPostazioneOk = true;
    ASSERT_TRUE(RinnovaBlocchiPrimaPostazione());
    EXPECT_EQ(ReadFileBytes(infoMu).size(), 411u * 4);
    EXPECT_EQ(Slot(53), 0);
    EXPECT_EQ(Slot(0), 410);
  }
}

// Whose a busy lock is decides what the question adds: nothing for a live station of this version
// (station 1's override then says that two windows would edit one record); what to do when the
// holder cannot be told alive or dead (an earlier version's station, a run without its file, a list
// an earlier version changed).
TEST_F(DueProcessiTest, TheBusyQuestionSaysWhatToDoWhenTheHolderCannotBeTold) {
  const std::string nome = "RECARC1000007";
  const std::string consiglio = "\nNon si sa se chi lo tiene è ancora in funzione (versione precedente o postazione spenta)";
  const std::string rimedio = "chiudere il programma sugli altri computer, poi usare \"Sblocca Archivi\" sulla postazione 1 o riavviarla.";
  const std::string viva = "\nLo tiene una postazione in funzione: con \"Sì\" ";
  const std::string ignota = "\nNon si sa se chi lo tiene è ancora in funzione: se lo è, con \"Sì\" ";
  enum Tenuta { Viva, SenzaFile, ListaCambiata, ValoreSemplice };
  struct Caso {
    const char* nome;
    bool slot;  // the lock file's slot 53, else the named lock
    Tenuta tenuta;
  } casi[] = {
      {"nome di una postazione viva", false, Viva},
      {"nome di una corsa senza il suo file", false, SenzaFile},
      {"nome in una lista cambiata da una versione precedente", false, ListaCambiata},
      {"slot di una postazione viva", true, Viva},
      {"slot col valore di una versione precedente", true, ValoreSemplice},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    SetSleepHook(AttesaBreve);
    std::unique_ptr<qortest::TTenuto> tenuto;
    if (c.slot && c.tenuta == Viva) tenuto = std::make_unique<qortest::TSlotTenuto>(53, 2);
    if (!c.slot) tenuto = std::make_unique<qortest::TNomeTenuto>(nome, 2, "Anagrafica");
    if (tenuto) {
      ASSERT_TRUE(tenuto->Preso());
    }
    if (c.tenuta == ValoreSemplice) qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", 53, 10000);
    if (c.tenuta == SenzaFile) {
      ASSERT_EQ(unlink((dati + "MultiNf.Corse/" + TitolareDi(dati, nome)).c_str()), 0);
    }
    if (c.tenuta == ListaCambiata) {
      const std::string l = ReadFileBytes(dati + "MultiNf.Dat");
      ASSERT_EQ(unlink((dati + "MultiNf.Dat").c_str()), 0);
      WriteFileBytes(dati + "MultiNf.Dat", l);
    }
    const std::string etichetta = c.slot ? "Archivio occupato, riprovare" : "Archivio \"Anagrafica\" occupato, riprovare";
    const std::string sblocco = c.slot ? "Sbloccare l'Archivio" : "Sbloccare l'Archivio \"Anagrafica\"";
    // Station 3, then station 1, each answering "No".
    for (int postazione : {3, 1}) {
      ModalDriver::Reset();
      Rete.NumPostazione = postazione;
      Rete.PrimaPostazioneOk = postazione == 1;
      qortest::Rispondi(false, -1);
      EXPECT_FALSE(c.slot ? !BloccaArchivio(53, false) : BloccaFileArchivio(nome, "Anagrafica"));
      const std::vector<std::string> d = qortest::Domande();
      ASSERT_EQ(d.size(), postazione == 1 ? 2u : 1u);
      EXPECT_EQ(d[0].compare(0, etichetta.size(), etichetta), 0) << d[0];
      EXPECT_EQ(d[0].find(consiglio) != std::string::npos, c.tenuta != Viva) << d[0];
      EXPECT_EQ(d[0].find(rimedio) != std::string::npos, c.tenuta != Viva) << d[0];
      if (postazione == 1) {
        EXPECT_EQ(d[1].compare(0, sblocco.size(), sblocco), 0) << d[1];
        EXPECT_EQ(d[1].find(viva) != std::string::npos, c.tenuta == Viva) << d[1];
        EXPECT_EQ(d[1].find(ignota) != std::string::npos, c.tenuta != Viva) << d[1];
        EXPECT_NE(d[1].find(c.slot ? "due postazioni scriveranno gli stessi file"
                                   : "due finestre modificheranno lo stesso record"),
                  std::string::npos)
            << d[1];
      }
    }
    if (tenuto) {
      EXPECT_EQ(tenuto->Lascia(), 0);
    }
  }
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
