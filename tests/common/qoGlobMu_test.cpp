// The locks of one station against the files of the shared data folder (the other stations are
// played by writing the files directly). Two real processes: qoGlobalMuProc_test.cpp.
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Postazioni.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

// What the busy question adds when the holder cannot be told alive or dead.
constexpr const char* kNonSiSa =
    "\nNon si sa se chi lo tiene è ancora in funzione (versione precedente o postazione spenta): chiudere il programma "
    "sugli altri computer, poi usare \"Sblocca Archivi\" sulla postazione 1 o riavviarla.";

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

std::vector<int> g_attese;
void RegistraAttesa(int ms) { g_attese.push_back(ms); }


std::vector<std::string> Domande() {
  std::vector<std::string> r;
  for (const auto& s : ModalDriver::ShownOf("TFormDomand")) r.push_back(s.Text);
  return r;
}

class MultiUtenteTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    dati = dir + "Archivi/";
    ForceDirectories(dati);
    g_attese.clear();
    SetSleepHook(RegistraAttesa);
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  int32_t Slot(int n) { return qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", n); }
  void ImpostaSlot(int n, int32_t v) { qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", n, v); }
  std::string Lista() { return ReadFileBytes(dati + "MultiNf.Dat"); }
  std::string Debug() { return ReadFileBytes(dir + "ErrDebug.dat"); }
  std::string dati;
};

TEST_F(MultiUtenteTest, SingleUserTouchesNothing) {
  Rete.MultiUtenteOk = false;
  EXPECT_FALSE(BloccaArchivio(53, false));
  EXPECT_FALSE(BloccaArchivio(53, true));
  EXPECT_FALSE(SbloccaArchivio(53, true, true));
  EXPECT_FALSE(ControllaModificaArchivio(53));
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  EXPECT_TRUE(BloccaFileArchivio("RecArc1000012", "Anagrafica"));
  SbloccaFileArchivio("RecArc1000012");
  AzzeraFileBloccati();
  EXPECT_EQ(LeggiUtentiCollegati(), "");
  ScollegaUtente();
  AvvisaUtentiCollegati();
  EXPECT_FALSE(ControllaSoloServer());
  EXPECT_TRUE(ListFolder(dati).empty());
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_TRUE(g_attese.empty());
  // Only the creation of the lock file works whatever the use.
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_EQ(FileSize(dati + "InfoMu.dat"), 411 * 4);
}

TEST_F(MultiUtenteTest, LockFileCreationAndDayState) {
  SetClock(EncodeDate(2024, 2, 5) + 0.4);
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_EQ(Rete.StatoDataInfoMu, 2) << "no file before: a new day's file";
  EXPECT_EQ(FileSize(dati + "InfoMu.dat"), 411 * 4);
  for (int n = 1; n <= 410; ++n) ASSERT_EQ(Slot(n), 0) << n;
  ImpostaSlot(53, 10000);
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_EQ(Slot(53), 0) << "a new lock file frees every slot";

  struct Caso {
    TDateTime dataFile;
    int stato;
  } casi[] = {{EncodeDate(2024, 2, 4) + 0.9, 1}, {EncodeDate(2024, 2, 5) + 0.1, 2}, {EncodeDate(2024, 3, 1), 2}};
  for (auto c : casi) {
    ASSERT_TRUE(FileSetDate(dati + "InfoMu.dat", c.dataFile));
    Rete.StatoDataInfoMu = 0;
    PercorsoInfoMu();
    EXPECT_EQ(Rete.StatoDataInfoMu, c.stato);
    CreaRecMultiUt();
    EXPECT_EQ(Rete.StatoDataInfoMu, c.stato) << "computed only at the first request of the run";
  }
  Rete.StatoDataInfoMu = 1;
  Rete.PrimaPostazioneOk = true;
  EXPECT_TRUE(PrimoAvvioDelGiorno());
  Rete.PrimaPostazioneOk = false;
  EXPECT_FALSE(PrimoAvvioDelGiorno());

  Cartelle.CartellaServer = dir + "manca";
  EXPECT_FALSE(CreaRecMultiUt());
  EXPECT_EQ(Domande().back(), "Errore: Apertura file " + dir + "manca/InfoMu.dat");
}

TEST_F(MultiUtenteTest, ASlotIsTakenOnlyWhenFree) {
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_FALSE(BloccaArchivio(53, false));
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(53)));
  EXPECT_FALSE(SbloccaArchivio(53, false, false));
  EXPECT_EQ(Slot(53), 0);
  EXPECT_FALSE(BloccaArchivio(70, true));
  EXPECT_TRUE(qortest::TenutoInLettura(Slot(70)));
  EXPECT_FALSE(SbloccaArchivio(70, false, false));
  EXPECT_EQ(Slot(70), 0);
  EXPECT_TRUE(g_attese.empty());

  // A read lock of another station keeps out a second reader as well as a writer.
  ImpostaSlot(70, 1);
  for (bool lettura : {true, false}) {
    g_attese.clear();
    Rispondi({false});
    EXPECT_TRUE(BloccaArchivio(70, lettura));
    EXPECT_EQ(g_attese, (std::vector<int>{500, 1000, 1500, 2000}));
    // A plain 1 (an earlier version's station): the question says what to do about a holder that
    // cannot be told alive or dead.
    EXPECT_EQ(Domande().back(), "Archivio occupato, riprovare" + std::string(kNonSiSa));
    EXPECT_EQ(Slot(70), 1);
  }
  EXPECT_EQ(Domande().size(), 2u) << "only station 1 is offered the override";

  // Si goes on trying: the slot is taken as soon as the other station lets it go.
  g_attese.clear();
  qortest::Script<TFormDomand>([this](TFormDomand& f) {
    ImpostaSlot(70, 0);
    f.Button1_si.Click();
  });
  EXPECT_FALSE(BloccaArchivio(70, false));
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(70)));
  EXPECT_EQ(g_attese, (std::vector<int>{500, 1000, 1500, 2000}));
  EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(MultiUtenteTest, ReleaseAndChangeNotices) {
  ASSERT_TRUE(CreaRecMultiUt());
  // A read lock: one less reader, no notice even when asked.
  ImpostaSlot(53, 1);
  EXPECT_FALSE(SbloccaArchivio(53, true, false));
  EXPECT_EQ(Slot(53), 0);
  for (int n : {203, 213, 223}) EXPECT_EQ(Slot(n), 0);

  // A write lock released by station 2 of 3 with notices: stations 1 and 3 are told.
  ImpostaSlot(213, 3);
  ASSERT_FALSE(BloccaArchivio(53, false));
  EXPECT_FALSE(SbloccaArchivio(53, true, false));
  EXPECT_EQ(Slot(53), 0);
  EXPECT_EQ(Slot(203), 3);
  EXPECT_EQ(Slot(223), 3);
  EXPECT_EQ(Slot(213), 3) << "this station's own notice stays unless asked";
  ASSERT_FALSE(BloccaArchivio(53, false));
  EXPECT_FALSE(SbloccaArchivio(53, false, true));
  EXPECT_EQ(Slot(213), 0);

  // The notice is seen once.
  ImpostaSlot(213, 3);
  EXPECT_TRUE(ControllaModificaArchivio(53));
  EXPECT_EQ(Slot(213), 0);
  EXPECT_FALSE(ControllaModificaArchivio(53));
  EXPECT_FALSE(ControllaModificaArchivio(51));

  // Releasing a free slot leaves it free and says so in the debug log.
  EXPECT_FALSE(SbloccaArchivio(57, true, false));
  EXPECT_EQ(Slot(57), 0);
  EXPECT_NE(Debug().find(" - @06 Chiusura file = 57\r\n"), std::string::npos);
  EXPECT_TRUE(Domande().empty());
}

// A posting's changes reach the files only at its commit: a slot its saves wrote stays taken
// until then, or another station would save into files without them and the commit would write
// over what it saved.
TEST_F(MultiUtenteTest, ASlotWrittenInAPostingStaysTakenUntilItEnds) {
  ASSERT_TRUE(CreaRecMultiUt());
  for (const bool conferma : {true, false}) {
    SCOPED_TRACE(conferma ? "committed" : "undone");
    for (int n : {53, 203, 213, 223}) ImpostaSlot(n, 0);
    {
      TRegistrazione reg("prova");
      ASSERT_TRUE(reg.Attiva());
      ASSERT_FALSE(BloccaArchivio(53, false));
      TieniArchivioFinoAFineRegistrazione(53);
      EXPECT_FALSE(SbloccaArchivio(53, true, false));
      // A write lock for every station, with this run's own value (the posting's journal records it).
      const int32_t tenuto = Slot(53);
      EXPECT_GT(tenuto, 10000) << "another station still finds the set busy";
      EXPECT_EQ(Slot(203), 0) << "no change notice before the changes are on the disk";
      // The posting's next save and read take it again at once, and give it back to the posting.
      EXPECT_FALSE(BloccaArchivio(53, false));
      EXPECT_FALSE(BloccaArchivio(53, true));
      EXPECT_FALSE(SbloccaArchivio(53, false, false));
      EXPECT_FALSE(SbloccaArchivio(53, false, false));
      EXPECT_EQ(Slot(53), tenuto);
      // Other slots are not kept.
      ASSERT_FALSE(BloccaArchivio(54, false));
      EXPECT_FALSE(SbloccaArchivio(54, false, false));
      EXPECT_EQ(Slot(54), 0);
      if (conferma)
        EXPECT_TRUE(reg.Conferma());
      else
        reg.Annulla();
    }
    EXPECT_EQ(Slot(53), 0);
    EXPECT_EQ(Slot(203), 3) << "the notice asked for inside the posting is sent at its end";
    EXPECT_EQ(Slot(223), 3);
  }
  // Once the posting has ended the slot is taken and released as before.
  ASSERT_FALSE(BloccaArchivio(53, false));
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(53)));
  EXPECT_FALSE(SbloccaArchivio(53, false, false));
  EXPECT_EQ(Slot(53), 0);
  EXPECT_TRUE(g_attese.empty());
  EXPECT_TRUE(Domande().empty());
}

TEST_F(MultiUtenteTest, NoticesNeverLandOnAnotherFamilysLock) {
  ASSERT_TRUE(CreaRecMultiUt());
  // Customer orders of series A (160): notices would fall on the purchase-invoice slots 310 and 330.
  ASSERT_FALSE(BloccaArchivio(160, false));
  ASSERT_FALSE(BloccaArchivio(310, false));
  EXPECT_FALSE(SbloccaArchivio(160, true, true));
  EXPECT_EQ(Slot(160), 0);
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(310)));
  EXPECT_EQ(Slot(330), 0);
  EXPECT_EQ(Slot(320), 0);
  EXPECT_FALSE(ControllaModificaArchivio(160));
  EXPECT_EQ(Slot(320), 0);
}

TEST_F(MultiUtenteTest, SlotBeyondTheFile) {
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_TRUE(BloccaArchivio(411, false));
  EXPECT_TRUE(SbloccaArchivio(-1, false, false));
  EXPECT_TRUE(ControllaModificaArchivio(300));  // its notice record would be 460
  const std::string d = Debug();
  EXPECT_NE(d.find(" - @05 ContrMaxRecMultiUt = 411\r\n"), std::string::npos) << d;
  EXPECT_NE(d.find(" - @05 ContrMaxRecMultiUt = -1\r\n"), std::string::npos) << d;
  EXPECT_TRUE(Domande().empty());
  EXPECT_EQ(FileSize(dati + "InfoMu.dat"), 411 * 4);
}

TEST_F(MultiUtenteTest, StationNumbersOutOfRangeNeverReachAnotherStationsSlots) {
  // Whatever the settings hold, a station touches its own slots only, the notices go to stations
  // 1 to 10 at most, and the lock file keeps its 411 records.
  const int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
  const struct {
    int postazione, postazioni;
  } casi[] = {{12, 10}, {100000002, 10}, {maxInt, 10}, {0, 3}, {-7, 3}, {minInt, 10},
              {2, 100000002}, {2, maxInt}, {maxInt, maxInt}, {2, 0}, {2, minInt}};
  for (auto c : casi) {
    SCOPED_TRACE(std::to_string(c.postazione) + " of " + std::to_string(c.postazioni));
    Rete.NumPostazione = c.postazione;
    Rete.NumeroPostazioni = c.postazioni;
    const int inUso = std::clamp(c.postazioni, 1, 10);
    const bool propria = c.postazione >= 1 && c.postazione <= inUso;
    ASSERT_TRUE(CreaRecMultiUt());
    for (int n = 311; n <= 327; ++n) ImpostaSlot(n, 10000);  // purchase invoices held elsewhere
    ImpostaSlot(58 + 140 + 10 * 10, 3);  // station 10's notice of the fourth archive
    EXPECT_FALSE(BloccaArchivio(53, false));
    EXPECT_FALSE(SbloccaArchivio(53, true, true));
    EXPECT_EQ(Slot(53), 0);
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(Slot(53 + 140 + 10 * i), i <= inUso && i != c.postazione ? 3 : 0) << "notice of station " << i;
    EXPECT_FALSE(ControllaModificaArchivio(58)) << "only station 10 had a notice of slot 58";
    EXPECT_EQ(Slot(298), 3);
    EXPECT_FALSE(ControllaModificaArchivio(53));
    if (propria) {
      EXPECT_EQ(Slot(53 + 140 + 10 * c.postazione), 0);
    }
    // The session check and the list of stations use the session slots 1 to 10 only.
    Rete.OraControlloSessione = 0;
    Rete.NuovaSessioneOk = true;
    EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
    const int sessione = std::clamp(c.postazione, 1, inUso);
    EXPECT_EQ(Slot(sessione), Rete.TokenSessione);
    EXPECT_EQ(LeggiUtentiCollegati(), std::to_string(sessione));
    ScollegaUtente();
    EXPECT_EQ(Slot(sessione), 0);
    for (int n = 311; n <= 327; ++n) ASSERT_EQ(Slot(n), 10000) << n;
    EXPECT_EQ(FileSize(dati + "InfoMu.dat"), 411 * 4);
    EXPECT_TRUE(Domande().empty());
  }
  // A damaged slot with the lowest value is released as free.
  Rete.NumPostazione = 2;
  Rete.NumeroPostazioni = 3;
  ImpostaSlot(54, minInt);
  EXPECT_FALSE(SbloccaArchivio(54, false, false));
  EXPECT_EQ(Slot(54), 0);
  EXPECT_TRUE(ControllaModificaArchivio(maxInt)) << "beyond the file, without overflowing";
}

TEST_F(MultiUtenteTest, NamedListWithoutItsLastLineEndOrMissing) {
  ASSERT_TRUE(CreaRecMultiUt());
  // A last line without its line end is finished before the next name goes in.
  for (const char* fine : {"", "\r"}) {
    WriteFileBytes(dati + "MultiNf.Dat", std::string("INIZIO\r\nRECARC1000099") + fine);
    EXPECT_TRUE(BloccaFileArchivio("RecArc1000098", "Anagrafica"));
    EXPECT_EQ(Lista(), "INIZIO\r\nRECARC1000099\r\nRECARC1000098\r\n");
    Rispondi({false});
    EXPECT_FALSE(BloccaFileArchivio("RecArc1000099", "Anagrafica")) << "still held";
    Rispondi({false});
    EXPECT_FALSE(BloccaFileArchivio("RecArc1000098", "Anagrafica"));
  }
  // A missing list comes back from its previous copy, with every name it held.
  WriteFileBytes(dati + "MultiNf.Sav", "INIZIO\r\nRECARC14\r\n");
  DeleteFile(dati + "MultiNf.Dat");
  Rispondi({false});
  EXPECT_FALSE(BloccaFileArchivio("RecArc14", "Anagrafica"));
  EXPECT_EQ(Lista(), "INIZIO\r\nRECARC14\r\n");
  DeleteFile(dati + "MultiNf.Dat");
  EXPECT_TRUE(BloccaFileArchivio("RecArc15", "Anagrafica"));
  EXPECT_EQ(Lista(), "INIZIO\r\nRECARC14\r\nRECARC15\r\n");
  DeleteFile(dati + "MultiNf.Dat");
  AggiungiFileBloccato("RecArc16");
  EXPECT_EQ(Lista(), "INIZIO\r\nRECARC14\r\nRECARC16\r\n");
  EXPECT_NE(Debug().find(" - @09 Ripristino MultiNf.Dat = 2\r\n"), std::string::npos) << Debug();
  // A reset replaces the list whole and leaves nothing beside it.
  AzzeraFileBloccati();
  EXPECT_EQ(Lista(), "INIZIO\r\n");
  SbloccaFileArchivio("RecArc14");
  EXPECT_EQ(ReadFileBytes(dati + "MultiNf.Sav"), "INIZIO\r\n");
  // The list, its previous copy, who holds its names and the folder of the runs that took them:
  // nothing written aside is left.
  std::vector<std::string> nomi;
  for (const TFileInfo& f : ListFolder(dati, "MultiNf*")) nomi.push_back(f.Name);
  EXPECT_EQ(nomi, (std::vector<std::string>{"MultiNf.Chi", "MultiNf.Corse", "MultiNf.Dat", "MultiNf.Sav"}));
}

TEST_F(MultiUtenteTest, StationOneOverridesOnlyTheSlotItWasAskedAbout) {
  Rete.PrimaPostazioneOk = true;
  Rete.NumPostazione = 1;
  ASSERT_TRUE(CreaRecMultiUt());
  ImpostaSlot(53, 10000);  // left by a station that stopped without releasing
  ImpostaSlot(51, 10000);
  Rispondi({false, false});
  EXPECT_TRUE(BloccaArchivio(53, false));
  EXPECT_EQ(Domande(), (std::vector<std::string>{
                           "Archivio occupato, riprovare" + std::string(kNonSiSa),
                           "Sbloccare l'Archivio\nNon si sa se chi lo tiene è ancora in funzione: se lo è, con \"Sì\" "
                           "due postazioni scriveranno gli stessi file."}));
  EXPECT_EQ(Slot(53), 10000);

  Rispondi({false, true});
  EXPECT_FALSE(BloccaArchivio(53, true));
  EXPECT_EQ(Slot(53), 10000) << "the override writes nothing";
  EXPECT_EQ(Slot(51), 10000);
  EXPECT_NE(Debug().find(" - @07 Sbloccare l'Archivio 53 = " + FormattaInteroVuoto(10000) + "\r\n"),
            std::string::npos)
      << Debug();
  // Its release leaves the holder's value alone and says so.
  EXPECT_FALSE(SbloccaArchivio(53, true, false));
  EXPECT_EQ(Slot(53), 10000);
  EXPECT_EQ(Slot(203), 0) << "a read override has nothing to announce";
  EXPECT_NE(Debug().find(" - @07 Fine sblocco archivio 53 = " + FormattaInteroVuoto(10000) + "\r\n"),
            std::string::npos)
      << Debug();

  // A write override announces what this station wrote, and clears its own notice when asked.
  ImpostaSlot(203, 3);
  Rispondi({false, true});
  EXPECT_FALSE(BloccaArchivio(53, false));
  EXPECT_FALSE(SbloccaArchivio(53, true, true));
  EXPECT_EQ(Slot(53), 10000);
  EXPECT_EQ(Slot(213), 3);
  EXPECT_EQ(Slot(223), 3);
  EXPECT_EQ(Slot(203), 0);
  // The override is over: the next release is an ordinary one.
  EXPECT_FALSE(SbloccaArchivio(53, false, false));
  EXPECT_EQ(Slot(53), 0);
}

TEST_F(MultiUtenteTest, UnreachableNetwork) {
  // No lock file: the network is taken for down.
  Rispondi({true, false, true});
  EXPECT_TRUE(BloccaArchivio(53, false));
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Rete non disponibile, riprovare", "Rete non disponibile, riprovare",
                                                 "La rete potrebbe essere non attiva. Vuoi uscire dal programma"}));
  EXPECT_EQ(g_attese.size(), 8u);
  EXPECT_TRUE(Rete.UscitaRete);
  EXPECT_NE(Debug().find("@ read GestFileMultiUt  Errore IO  = 2"), std::string::npos) << Debug();
  // From now on nothing is touched: slots answer "not taken", names are granted.
  ModalDriver::Reset();
  EXPECT_TRUE(BloccaArchivio(53, true));
  EXPECT_TRUE(SbloccaArchivio(53, false, false));
  EXPECT_TRUE(BloccaFileArchivio("RecArc11", "Anagrafica"));
  SbloccaFileArchivio("RecArc11");
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_TRUE(ListFolder(dati).empty());
}

TEST_F(MultiUtenteTest, SessionCheck) {
  SetClock(EncodeDate(2024, 2, 5) + 0.5);
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  EXPECT_FALSE(Rete.NuovaSessioneOk);
  EXPECT_NE(Rete.TokenSessione, 0);
  EXPECT_EQ(Slot(2), Rete.TokenSessione);
  // The first call leaves the time alone, so the next one checks at once.
  AdvanceClock(1.0 / 86400);
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  EXPECT_NEAR(Rete.OraControlloSessione, 0.5 + 301.0 / 86400, 1e-9);
  // Another copy takes this station's number: seen at the next check, not before 300 seconds.
  ImpostaSlot(2, Rete.TokenSessione + 1);
  AdvanceClock(299.0 / 86400);
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  AdvanceClock(2.0 / 86400);
  EXPECT_TRUE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  // A slot cleared by a new lock file starts a new session instead of a clash.
  ASSERT_TRUE(CreaRecMultiUt());
  const int32_t vecchio = Rete.TokenSessione;
  Rete.OraControlloSessione = 0;
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  EXPECT_EQ(Slot(2), Rete.TokenSessione);
  EXPECT_NE(Rete.TokenSessione, vecchio);
  // Near midnight the next check is due from midnight on.
  SetClock(EncodeDate(2024, 2, 5) + 1 - 100.0 / 86400);
  Rete.OraControlloSessione = 0;
  EXPECT_FALSE(ControllaSessioneUtente(Rete.NuovaSessioneOk));
  EXPECT_EQ(Rete.OraControlloSessione, 0);
}

TEST_F(MultiUtenteTest, ConnectedStations) {
  Rete.NumeroPostazioni = 4;
  Rete.NumPostazione = 1;
  ASSERT_TRUE(CreaRecMultiUt());
  EXPECT_EQ(LeggiUtentiCollegati(), "");
  ImpostaSlot(1, 11);
  ImpostaSlot(2, 22);
  ImpostaSlot(4, 44);
  ImpostaSlot(5, 55);  // beyond the installation's stations
  EXPECT_EQ(LeggiUtentiCollegati(), "1  - 2  - 4");
  ScollegaUtente();
  EXPECT_EQ(Slot(1), 0);
  EXPECT_EQ(LeggiUtentiCollegati(), "2  - 4");

  ImpostaSlot(1, 11);
  ImpostaSlot(2, 0);
  ImpostaSlot(4, 0);
  ImpostaSlot(3, 33);
  AvvisaUtentiCollegati();
  ASSERT_EQ(Domande().size(), 1u);
  EXPECT_EQ(Domande()[0],
            "Attenzione! Per questioni di integrità dei dati fare uscire dal programma gli altri Utenti (utenti "
            "collegati - 3)");
  ImpostaSlot(3, 0);
  AvvisaUtentiCollegati();
  EXPECT_EQ(Domande().size(), 1u) << "alone: no warning";
  // Another station connected and this one's own session not (yet) written: still warned of.
  ImpostaSlot(1, 0);
  ImpostaSlot(4, 44);
  AvvisaUtentiCollegati();
  ASSERT_EQ(Domande().size(), 2u);
  EXPECT_EQ(Domande()[1],
            "Attenzione! Per questioni di integrità dei dati fare uscire dal programma gli altri Utenti (utenti "
            "collegati 4)");
  // Station 1 beside station 10: its number is blanked out, not the 1 of 10.
  Rete.NumeroPostazioni = 10;
  ImpostaSlot(5, 0);
  ImpostaSlot(1, 11);
  ImpostaSlot(4, 0);
  ImpostaSlot(10, 1010);
  AvvisaUtentiCollegati();
  ASSERT_EQ(Domande().size(), 3u);
  EXPECT_EQ(Domande()[2],
            "Attenzione! Per questioni di integrità dei dati fare uscire dal programma gli altri Utenti (utenti "
            "collegati - 10)");
  ImpostaSlot(10, 0);
  Rete.NumeroPostazioni = 4;

  // A missing lock file: four silent attempts and an empty list.
  g_attese.clear();
  Cartelle.CartellaServer = dir + "manca";
  EXPECT_EQ(LeggiUtentiCollegati(), "");
  EXPECT_EQ(g_attese, (std::vector<int>{500, 1000, 1500, 2000}));
  EXPECT_EQ(Domande().size(), 3u);
}

TEST_F(MultiUtenteTest, ServerOnlyOptionAndLeavingTheNetwork) {
  EXPECT_TRUE(ControllaSoloServer());
  EXPECT_EQ(Domande().back(), "Errore: Opzione utilizzabile solo dal Server");
  Rete.NumPostazione = 1;
  EXPECT_FALSE(ControllaSoloServer());
  Rispondi({false});
  ChiediUscitaRete();
  EXPECT_FALSE(Rete.UscitaRete);
  Rispondi({true});
  ChiediUscitaRete();
  EXPECT_TRUE(Rete.UscitaRete);
}

TEST_F(MultiUtenteTest, NamedLocks) {
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  EXPECT_EQ(Lista(), "INIZIO\r\n");
  AzzeraFileBloccati();
  EXPECT_EQ(Lista(), "INIZIO\r\n");

  EXPECT_TRUE(BloccaFileArchivio("RecArc1000012", "Anagrafica"));
  // A path locks its file-name part, in upper case: both names are one lock.
  EXPECT_TRUE(BloccaFileArchivio(dir + "Scad\\gsca0001.dat", "Scadenze"));
  EXPECT_EQ(Lista(), "INIZIO\r\nRECARC1000012\r\nGSCA0001.DAT\r\n");
  Rispondi({false});
  EXPECT_FALSE(BloccaFileArchivio("GSCA0001.DAT", "Scadenze"));
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Archivio \"Scadenze\" occupato, riprovare"}));
  EXPECT_TRUE(g_attese.empty()) << "a busy name is asked about at once";

  // A release removes every line of the name and keeps the previous list.
  WriteFileBytes(dati + "MultiNf.Dat", Lista() + "RECARC1000012\r\n");
  SbloccaFileArchivio("recarc1000012");
  EXPECT_EQ(Lista(), "INIZIO\r\nGSCA0001.DAT\r\n");
  EXPECT_EQ(ReadFileBytes(dati + "MultiNf.Sav"), "INIZIO\r\nRECARC1000012\r\nGSCA0001.DAT\r\nRECARC1000012\r\n");
  SbloccaFileArchivio("/x/GSCA0001.DAT");
  EXPECT_EQ(Lista(), "INIZIO\r\n");
  SbloccaFileArchivio("NESSUNO");
  EXPECT_EQ(Lista(), "INIZIO\r\n");

  // A release that finds the list missing (an interrupted release) starts again from the copy.
  WriteFileBytes(dati + "MultiNf.Sav", "INIZIO\r\nRECESC25\r\nRECARC14\r\n");
  DeleteFile(dati + "MultiNf.Dat");
  SbloccaFileArchivio("RecEsC25");
  EXPECT_EQ(Lista(), "INIZIO\r\nRECARC14\r\n");
}

TEST_F(MultiUtenteTest, NamedLockOverrideOnStationOne) {
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  AggiungiFileBloccato("RecEsC1000007");
  Rispondi({true, false});
  EXPECT_FALSE(BloccaFileArchivio("RecEsC1000007", "Estratti Conto"));
  EXPECT_EQ(Domande().size(), 2u);

  Rete.PrimaPostazioneOk = true;
  Rete.NumPostazione = 1;
  Rispondi({false, true});
  EXPECT_TRUE(BloccaFileArchivio("RecEsC1000007", "Estratti Conto"));
  EXPECT_EQ(Domande().back(),
            "Sbloccare l'Archivio \"Estratti Conto\"\nLo tiene una postazione in funzione: con \"Sì\" due finestre "
            "modificheranno lo stesso record.");
  EXPECT_EQ(Lista(), "INIZIO\r\nRECESC1000007\r\n") << "the name stays listed for this station";
  EXPECT_NE(Debug().find(" - @08 Sbloccare l'Archivio RECESC1000007 = 1\r\n"), std::string::npos) << Debug();
  SbloccaFileArchivio("RecEsC1000007");
  EXPECT_EQ(Lista(), "INIZIO\r\n");
}

TEST_F(MultiUtenteTest, NamedListUnreachable) {
  ASSERT_TRUE(CreaRecMultiUt());
  // The archives folder cannot be reached: three silent waits, then the question; No offers to
  // leave the network.
  const std::string archivi = Cartelle.CartellaArchivi;
  Cartelle.CartellaArchivi = dir + "manca/";
  Rispondi({true, false, false});
  bool aperto = true;
  EXPECT_FALSE(PrendiFileBloccato(aperto, "RecArc11"));
  EXPECT_FALSE(aperto);
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Rete non disponibile, riprovare", "Rete non disponibile, riprovare",
                                                 "La rete potrebbe essere non attiva. Vuoi uscire dal programma"}));
  EXPECT_EQ(g_attese, (std::vector<int>{500, 1000, 1500, 500, 1000, 1500}));
  EXPECT_FALSE(Rete.UscitaRete);
  EXPECT_FALSE(DirectoryExists(dir + "manca")) << "nothing is created where the folder was missing";
  // BloccaFileArchivio gives up at once when the list cannot be read.
  Rispondi({false, false});
  EXPECT_FALSE(BloccaFileArchivio("RecArc11", "Anagrafica"));
  // A list that is there but cannot be read is no missing list either.
  Cartelle.CartellaArchivi = archivi;
  ForceDirectories(dati + "MultiNf.Dat");
  ModalDriver::Reset();
  Rispondi({false, false});
  EXPECT_FALSE(PrendiFileBloccato(aperto, "RecArc11"));
  EXPECT_FALSE(aperto);
}

// The list missing from a folder that is there (never made by workstation 1, deleted by hand,
// no previous copy): no station holds a name, so the list counts as empty. Retrying could never
// find it, and two stations would wait on each other's "Rete non disponibile" for ever.
TEST_F(MultiUtenteTest, AMissingListInItsFolderCountsAsEmpty) {
  ASSERT_TRUE(CreaRecMultiUt());
  ASSERT_FALSE(FileExists(dati + "MultiNf.Dat"));
  // A release finds nothing to remove and asks nothing.
  SbloccaFileArchivio("RecArc11");
  EXPECT_TRUE(Domande().empty());
  EXPECT_TRUE(g_attese.empty());
  EXPECT_FALSE(FileExists(dati + "MultiNf.Dat"));
  // A take starts the list with its name; the name is then held against another take.
  bool aperto = false;
  EXPECT_TRUE(PrendiFileBloccato(aperto, "RecArc11"));
  EXPECT_TRUE(aperto);
  EXPECT_EQ(Lista(), "RECARC11\r\n");
  EXPECT_FALSE(PrendiFileBloccato(aperto, "RecArc11"));
  EXPECT_TRUE(aperto);
  EXPECT_TRUE(Domande().empty());
  SbloccaFileArchivio("RecArc11");
  EXPECT_EQ(Lista(), "");
}

// A posting's look at the record it writes, each case after a look that found the name free (so
// that what that look kept of the list is put to the test): the name taken meanwhile by an earlier
// version's window as that version writes its files (its holder recorded, no run's file), or listed
// by a program that records no holder, is waited for with the busy question ("No": not written);
// one still free is not asked about.
TEST_F(MultiUtenteTest, APostingWaitsForAnEarlierVersionsWindowHoweverItTookTheName) {
  const std::string consiglio =
      "\nÈ aperto su una postazione che non ha questa versione del programma (o non si può sapere): aggiornare il "
      "programma su tutte le postazioni, oppure chiuderlo su quella postazione.";
  struct Caso {
    const char* nome;
    const char* record;
    std::function<void(const std::string&)> prendi;
    bool chiede;
  } casi[] = {
      {"libero", "RECARC31", [](const std::string&) {}, false},
      {"versione precedente, articolo", "RECARC32", [](const std::string& n) { qortest::PrendiComeVersionePrecedente(n); },
       true},
      {"versione precedente, cliente", "RECARC17", [](const std::string& n) { qortest::PrendiComeVersionePrecedente(n); },
       true},
      {"nessun titolare", "RECARC33",
       [this](const std::string& n) { WriteFileBytes(dati + "MultiNf.Dat", Lista() + n + "\r\n"); }, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
    bool atteso = true;
    ASSERT_TRUE(AttendiNomeAltraVersione(c.record, "Articolo PEN", 0, {}, atteso));
    EXPECT_FALSE(atteso);
    c.prendi(c.record);
    if (c.chiede) Rispondi({false});
    EXPECT_EQ(AttendiNomeAltraVersione(c.record, "Articolo PEN", 0, {}, atteso), !c.chiede);
    EXPECT_EQ(atteso, c.chiede);
    ASSERT_EQ(Domande().size(), c.chiede ? 1u : 0u);
    if (c.chiede) {
      EXPECT_EQ(Domande().back(), "Archivio \"Articolo PEN\" occupato, riprovare" + consiglio);
    }
  }
}

}  // namespace
