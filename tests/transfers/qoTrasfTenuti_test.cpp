// A transfer batch keeps the document files it saves and marks open from one group to the next.
// What it leaves is what a posting per group leaves; a group cut by a full disk leaves no file open
// under the groups after it; a pass that outlives a posting opens its files again when another
// station replaced or changed them meanwhile. (A kill anywhere in such a batch: qoTrasf_test.cpp.)
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/qoDocFile.h"
#include "archive/qoglDoc.h"
#include "support/SlotInfoMu.h"
#include "common/qoGlobal.h"
#include "common/qoGlobMu.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoRegistraz.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "platform/os/Crc32.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoTrasf.h"

namespace {

using qortest::TrasfLottiTest;

class TrasfTenutiTest : public TrasfLottiTest {
 protected:
  // Every file of the DdT's and the invoices' sets, by name.
  std::map<std::string, std::string> FileDocumenti() const {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(dati)) {
      const std::string nome = e.path().filename().string();
      if (e.is_regular_file() && (nome.rfind("FT", 0) == 0 || nome.rfind("DT", 0) == 0))
        m[nome] = qortest::ReadFileBytes(e.path().string());
    }
    for (auto& [nome, byte] : m)
      if (nome.size() > 4 && (nome.substr(nome.size() - 4) == ".TST" || nome.substr(nome.size() - 4) == ".TS_"))
        SenzaIdentita(byte);
    return m;
  }
  // Each document gets a random identity when it is first saved, so two runs never agree on it:
  // the headers compared with it as 0, and with the identity of the invoice a DdT names as made
  // from it (and their completeness mark's CRC made again to match).
  static void SenzaIdentita(std::string& tst) {
    constexpr size_t kMarca = 2906, kCrc = 2922, kIdentita = 2926, kIdentitaSuccessore = 2971;
    for (size_t base = 0; base + DIM_TESTATA_DOC <= tst.size(); base += DIM_TESTATA_DOC) {
      tst.replace(base + kIdentita, 4, 4, '\0');
      tst.replace(base + kIdentitaSuccessore, 4, 4, '\0');
      if (tst.compare(base + kMarca, 4, "QDC1") != 0) continue;
      std::string r = tst.substr(base, DIM_TESTATA_DOC);
      r.replace(kCrc, 4, 4, '\0');
      const uint32_t crc = crc32x::Crc32(0, r.data(), r.size());
      for (int i = 0; i < 4; ++i) tst[base + kCrc + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
  }
  // Each DdT marked exactly when its client has its one invoice, holding the lines of all its
  // DdT, whatever else of the batch was dropped; the last number never below an invoice's.
  void OgniNota(const Stato& s) {
    for (int32_t n = 1; n <= kNote; ++n) EXPECT_EQ(s.fatture[Cliente(n) - 1], s.marcate[n - 1]) << "DdT " << n;
    for (int32_t c = 1; c <= kClienti; ++c)
      if (s.fatture[c - 1]) EXPECT_EQ(s.righeVere[c - 1], c == 1 ? 4 : 2) << "client " << c;
    EXPECT_GE(s.ultimoNumero, s.numeroMassimo) << "a number in use would be proposed again";
  }
  static void Fatture() {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
  }
};

// The same run with all its groups in one batch and with a posting per group: the same bytes in
// every file of both sets (keys, headers, lines, counts, statistics, last numbers, marks), but the
// documents' identities, which each save as new draws afresh.
TEST_F(TrasfTenutiTest, ABatchLeavesTheFilesAPostingPerGroupLeaves) {
  std::map<std::string, std::string> file[2];
  for (int gruppi : {250, 1}) {
    TearDown();
    SetUp();
    Note();
    LimitiLottoTrasf.Gruppi = gruppi;
    ModalDriver::Reset();
    ASSERT_TRUE(EseguiTrasferimento(false));
    EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1, 2, 3, 4}));
    file[gruppi == 1] = FileDocumenti();
  }
  EXPECT_GE(file[0].size(), 12u);
  for (const auto& [nome, byte] : file[1]) {
    ASSERT_TRUE(file[0].count(nome)) << nome;
    EXPECT_TRUE(file[0][nome] == byte) << nome << " differs";
  }
  EXPECT_EQ(file[0].size(), file[1].size());
}

// The disk fills at each size in turn inside one batch, and the user frees space when told: a
// group cut short is dropped with the files it made, and the groups after it save into files
// opened anew, not into what the dropped group left open (no second save fails). Every DdT ends
// invoiced once and marked, or neither; the run again invoices the rest.
TEST_F(TrasfTenutiTest, AGroupCutByAFullDiskLeavesNoFileOpenUnderTheGroupsAfterIt) {
  int dopo = 0;  // runs where a group was dropped and a later one of its batch saved
  for (int64_t limite = 1024; limite <= 24 * 1024; limite += 1024) {
    SCOPED_TRACE(limite);
    TearDown();
    SetUp();
    Note();
    LimitiLottoTrasf.Gruppi = 250;
    const int falliti = qortest::EsitoInFiglio([limite] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit pieno{static_cast<rlim_t>(limite), RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &pieno);
                ModalDriver::Reset();
                ModalDriver::Script(
                    "TFormDomand",
                    [](TForm& f) {
                      const rlimit libero{RLIM_INFINITY, RLIM_INFINITY};
                      setrlimit(RLIMIT_FSIZE, &libero);
                      f.Close();
                    },
                    -1);
                EseguiTrasferimento(false);
                int n = 0;
                for (const std::string& m : Messaggi()) n += m.find("Impossibile salvare il documento") != std::string::npos;
                return n;
              });
    EXPECT_LE(falliti, 1) << "space was freed at the first message";
    RecuperaRegistrazioniInterrotte();
    const Stato s = Leggi();
    OgniNota(s);
    const auto vuota = std::find(s.fatture.begin(), s.fatture.end(), 0);
    dopo += vuota != s.fatture.end() && std::find(vuota, s.fatture.end(), 1) != s.fatture.end();
    DiNuovo();
    if (HasFailure()) break;
  }
  EXPECT_GT(dopo, 0) << "some limit drops a group before a later one is saved";
}

// A pass over two postings, and between them another station writes the invoices' files anew
// under their names and saves an invoice of its own at the next number: the second posting's save
// reads and writes the files the names give now, so it moves past that invoice, and all three are
// whole in both sets.
TEST_F(TrasfTenutiTest, APassOverTwoPostingsOpensAgainFilesAnotherStationReplaced) {
  {
    TPassataDocumenti passata;
    {
      TRegistrazione r("Prima fattura");
      ASSERT_TRUE(r.Attiva());
      Documento({1, 1, 1}, 1);
      ASSERT_TRUE(r.Conferma());
    }
    ASSERT_EQ(qortest::EsitoInFiglio([] {
                Fatture();
                for (const char* est : {"KEY", "TST", "DTT"})
                  for (const bool gemello : {false, true}) {
                    const std::string p = CreaNomeFileDoc(est, gemello);
                    if (!WriteWholeFile(p, qortest::ReadFileBytes(p))) return 1;
                  }
                Documento({2, 2, 1}, 1);
                return ::testing::Test::HasFailure() ? 2 : 0;
              }),
              0);
    {
      TRegistrazione r("Seconda fattura");
      ASSERT_TRUE(r.Attiva());
      Documento({2, 3, 1}, 1);
      ASSERT_TRUE(r.Conferma());
    }
  }
  for (int32_t n = 1; n <= 3; ++n) {
    const Letto l = TrasfTest::Leggi(1, n);
    EXPECT_TRUE(l.esiste) << n;
    EXPECT_EQ(l.testata.CodiceDestinatario, n) << "invoice " << n;
    EXPECT_EQ(l.righe.size(), 2u) << n;
  }
  for (const bool gemello : {false, true}) {
    Fatture();
    const std::string chiavi = qortest::ReadFileBytes(CreaNomeFileDoc("KEY", gemello));
    ASSERT_GE(chiavi.size(), 4u * DIM_CHIAVE_DOC) << gemello;
    for (int32_t n = 1; n <= 3; ++n) {
      RecChiaveDoc k;
      LeggiChiaveRecord(TRecBuf(chiavi.substr(static_cast<size_t>(n) * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC)), k);
      EXPECT_EQ(k.CodiceDestinatario, n) << "key " << n << (gemello ? " of the twin" : "");
    }
  }
}

// With stations sharing the folder, the invoices' set stays taken from the batch's first save to
// its commit: its saves reach the files only at the commit, and another station saving an invoice
// in between would take a number the batch used and be written over by the commit.
TEST_F(TrasfTenutiTest, TheInvoicesStayBusyForOtherStationsUntilTheBatchCommits) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 2;
  Rete.NumPostazione = 1;
  ASSERT_TRUE(CreaRecMultiUt());
  const std::string infoMu = PercorsoInfoMu();
  Fatture();
  const int slot = CalcolaSlotDocumenti();
  {
    TRegistrazione r("Due fatture");
    ASSERT_TRUE(r.Attiva());
    Documento({1, 1, 1}, 1);
    // Held for writing (10000 or more), with this run's own value, which the posting's journal records.
    const int32_t tenuto = qortest::LeggiSlotInfoMu(infoMu, slot);
    EXPECT_GT(tenuto, 10000) << "free for another station after the first save";
    Documento({2, 2, 1}, 1);  // the batch's next save takes it again without waiting
    EXPECT_EQ(qortest::LeggiSlotInfoMu(infoMu, slot), tenuto);
    ASSERT_TRUE(r.Conferma());
  }
  EXPECT_EQ(qortest::LeggiSlotInfoMu(infoMu, slot), 0);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty()) << "the batch asked about its own lock";
  for (int32_t n = 1; n <= 2; ++n) EXPECT_TRUE(TrasfTest::Leggi(1, n).esiste) << n;
  Rete.MultiUtenteOk = false;
}

// Station 2 is killed at one file call after another of a run of two batches, each keeping the
// invoices' set from its first save to its commit. Station 3's next start undoes what the dead run
// left and frees the set it kept, naming it; then station 1 saves into the set at once. Only a kill
// between the removal of a batch's journal (its changes on the disk) and the set's release leaves
// the set held, as by a station that died outside a posting.
TEST_F(TrasfTenutiTest, TheNextStartFreesTheInvoicesADeadStationKeptForItsBatch) {
  int liberati = 0, uccisi = 0;
  for (int n = 1; n < 3000; n += 9) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(3));
    Note();
    LimitiLottoTrasf.Gruppi = 2;
    Fatture();
    const int slot = CalcolaSlotDocumenti();
    const bool ucciso = qortest::UccidiAllaChiamata(
        [] {
          Rete.NumPostazione = 2;
          ModalDriver::Reset();
          qortest::Rispondi(true, -1);
          EseguiTrasferimento(false);
          return 0;
        },
        n);
    const int32_t prima = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), slot);
    const bool giornale = !FindLeftJournals(CartellaRegistrazioniInCorso()).empty();
    ModalDriver::Reset();
    RecuperaRegistrazioniInterrotte();
    const int32_t dopo = qortest::LeggiSlotInfoMu(PercorsoInfoMu(), slot);
    if (giornale) EXPECT_EQ(dopo, 0) << "the set the dead run kept, held " << prima;
    // The named locks of its source documents too, wherever it died while its journal was there.
    if (giornale)
      EXPECT_EQ(qortest::ReadLines(PercorsoFileBloccati()), std::vector<std::string>{"INIZIO"})
          << ::testing::PrintToString(Messaggi());
    if (giornale && prima != 0) {
      ++liberati;
      bool detto = false;
      for (const std::string& m : Messaggi())
        detto = detto || (m.find("Sbloccati gli archivi che la postazione") != std::string::npos &&
                          m.find("Fatture (bollettario A)") != std::string::npos);
      EXPECT_TRUE(detto) << ::testing::PrintToString(Messaggi());
    }
    if (dopo == 0) {
      const int salvata = qortest::EsitoInFiglio([] {
        Rete.NumPostazione = 1;
        ModalDriver::Reset();
        qortest::Rispondi(false, -1);
        Fatture();
        return BloccaDocumentiScrittura() ? 1 : 0;
      });
      EXPECT_EQ(salvata, 0) << "station 1 finds the invoices busy";
    }
    qortest::ChiudiRete();
    if (!ucciso || HasFailure()) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 15);
  EXPECT_GT(liberati, 4) << "kills while a batch kept the set";
  RecordProperty("uccisi", uccisi);
  RecordProperty("liberati", liberati);
}

}  // namespace
