#include "archive/qoglLiPe.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoglLiPe_test {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/listinopers/";
constexpr int32_t N = NessunaRigaListino;

class LiPeTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    SetSleepHook([](int) {});
    ArchClienti = new RecArchivio;
    ArchClienti->TipoArc7 = AClienti7;
    ArchClienti->NUMARCH = 7;
    DataOggi = {20, 5, 2024};
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // The loaded list made of these codes, prices 1, 2, 3...
  static void Lista(std::initializer_list<const char*> codici) {
    LiberaListinoPers();
    double p = 1;
    for (const char* c : codici) {
      RigaListinoPers* r = AggiungiRigaListinoPers();
      r->Dati.Codice = c;
      r->Dati.Prezzo = p++;
    }
  }
  static std::vector<std::string> Codici() {
    std::vector<std::string> r;
    for (RigaListinoPers* n = ListiniPers.PrimaRigaListinoPers; n; n = n->Psucc) r.push_back(n->Dati.Codice);
    return r;
  }
  std::vector<RecListinoPers> Dtt() {
    const std::string b = qortest::ReadFileBytes(PercorsoListinoPers("DTT"));
    std::vector<RecListinoPers> r;
    for (size_t i = 0; i + DIM_LISTINO_PERS <= b.size(); i += DIM_LISTINO_PERS) {
      RecListinoPers d;
      LeggiListinoPersRecord(TRecBuf(b.substr(i, DIM_LISTINO_PERS)), d);
      r.push_back(d);
    }
    return r;
  }
  std::vector<int32_t> Chiavi() {
    const std::string b = qortest::ReadFileBytes(PercorsoListinoPers("KEY"));
    std::vector<int32_t> r;
    for (size_t i = 0; i + 4 <= b.size(); i += 4) r.push_back(TRecBuf(b.substr(i, 4)).I32(0));
    return r;
  }
  std::vector<int32_t> Liberi() {
    auto d = Dtt();
    std::vector<int32_t> r;
    for (int32_t i = d[0].Succ; i != N && r.size() <= d.size(); i = d[static_cast<size_t>(i)].Succ) r.push_back(i);
    return r;
  }
  // A document line of the current document.
  static void RigaDoc(const std::string& codice, double prezzo, double quantita = 1, double sc1 = 0, int sc2 = 0,
                      int sc3 = 0) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = "Articolo " + codice;
    r->Riga.Prezzo = prezzo;
    r->Riga.Quantita = quantita;
    r->Riga.Sconto1 = sc1;
    r->Riga.Sconto2 = sc2;
    r->Riga.Sconto3 = sc3;
    AccodaRiga(r);
  }
};

TEST_F(LiPeTest, StoredLineAtEveryOffset) {
  const std::string b = qortest::ReadFileBytes(kFixture + "riga.bin");
  ASSERT_EQ(b.size(), static_cast<size_t>(DIM_LISTINO_PERS));
  RecListinoPers l;
  LeggiListinoPersRecord(TRecBuf(b), l);
  EXPECT_EQ(l.Codice, "ART-\xE0" "001");
  EXPECT_EQ(l.Prezzo, 12.345);
  EXPECT_EQ(l.Giorno, 14);
  EXPECT_EQ(l.Mese, 3);
  EXPECT_EQ(l.Anno, 2031);
  EXPECT_EQ(l.Sconto1, 10.5f);
  EXPECT_EQ(l.Sconto2, 5);
  EXPECT_EQ(l.Sconto3, 200);
  EXPECT_EQ(l.Succ, 17);
  EXPECT_EQ(l.Riservato56, N);
  EXPECT_EQ(l.Cliente, 42);
  EXPECT_EQ(l.Stato, 'N');
  TRecBuf r;
  ScriviListinoPersRecord(l, r);
  EXPECT_EQ(r.Bytes(), b);
  EXPECT_EQ(NomeFileListinoPers("KEY"), "ARTCL7.KEY");
  EXPECT_EQ(PercorsoListinoPers("DTT"), dati + "ARTCL7.DTT");
}

TEST_F(LiPeTest, FirstSaveCreatesBothFilesRecordZeroAndTheKey) {
  EXPECT_FALSE(ControllaListinoPers(3));
  Lista({"VITE", "", "DADO"});  // the node without a code is dropped
  ASSERT_TRUE(SalvaListinoPers(3));
  EXPECT_EQ(Chiavi(), (std::vector<int32_t>{N, N, N, 1}));
  auto d = Dtt();
  ASSERT_EQ(d.size(), 3u);
  // Record 0: an empty free line dated today, the free list empty.
  EXPECT_EQ(d[0].Stato, 'V');
  EXPECT_EQ(d[0].Codice, "");
  EXPECT_EQ(d[0].Succ, N);
  EXPECT_EQ(d[0].Riservato56, N);
  EXPECT_EQ(d[0].Cliente, N);
  EXPECT_EQ(d[0].Giorno, 20);
  EXPECT_EQ(d[0].Mese, 5);
  EXPECT_EQ(d[0].Anno, 2024);
  EXPECT_EQ(d[1].Codice, "VITE");
  EXPECT_EQ(d[1].Succ, 2);
  EXPECT_EQ(d[1].Cliente, 3);
  EXPECT_EQ(d[1].Stato, 'N');
  EXPECT_EQ(d[1].Riservato56, N);
  EXPECT_EQ(d[2].Codice, "DADO");
  EXPECT_EQ(d[2].Prezzo, 3);
  EXPECT_EQ(d[2].Succ, N);
  EXPECT_TRUE(ControllaListinoPers(3));
  CaricaListinoPers(3, true);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"VITE", "DADO"}));
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers->Dati.Anno, 2024);
  // A client without a list loads nothing.
  CaricaListinoPers(2, true);
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers, nullptr);
}

TEST_F(LiPeTest, ShrinkingFreesRecordsThatTheNextClientReusesFirst) {
  Lista({"A1", "A2", "A3", "A4", "A5"});
  ASSERT_TRUE(SalvaListinoPers(1));
  DataOggi = {21, 5, 2024};
  Lista({"B1", "B2"});
  ASSERT_TRUE(SalvaListinoPers(1));
  EXPECT_EQ(Chiavi()[1], 1) << "the first record and the key stay";
  auto d = Dtt();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[1].Codice, "B1");
  EXPECT_EQ(d[2].Codice, "B2");
  EXPECT_EQ(d[2].Succ, N);
  EXPECT_EQ(Liberi(), (std::vector<int32_t>{3, 4, 5}));
  for (size_t i : {3u, 4u, 5u}) {
    EXPECT_EQ(d[i].Stato, 'V') << i;
    EXPECT_EQ(d[i].Codice, "") << i;
    EXPECT_EQ(d[i].Prezzo, 0) << i;
    EXPECT_EQ(d[i].Cliente, N) << i;
    EXPECT_EQ(d[i].Riservato56, N) << i;
    EXPECT_EQ(d[i].Giorno, 21) << "freed records are dated the day they were freed";
  }
  // Another client: the three free records before the file grows, then one appended.
  Lista({"C1", "C2", "C3", "C4"});
  ASSERT_TRUE(SalvaListinoPers(2));
  EXPECT_EQ(Chiavi()[2], 3);
  d = Dtt();
  ASSERT_EQ(d.size(), 7u);
  EXPECT_TRUE(Liberi().empty());
  EXPECT_EQ(d[3].Succ, 4);
  EXPECT_EQ(d[4].Succ, 5);
  EXPECT_EQ(d[5].Succ, 6);
  EXPECT_EQ(d[6].Codice, "C4");
  EXPECT_EQ(d[6].Cliente, 2);
  CaricaListinoPers(2, false);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
  CaricaListinoPers(1, false);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"B1", "B2"}));
}

TEST_F(LiPeTest, AnEmptyListFreesItsChainAndClearsTheKey) {
  Lista({"A1", "A2"});
  ASSERT_TRUE(SalvaListinoPers(4));
  Lista({"X"});
  ASSERT_TRUE(SalvaListinoPers(5));
  LiberaListinoPers();
  ASSERT_TRUE(SalvaListinoPers(4));
  EXPECT_EQ(Chiavi()[4], N);
  EXPECT_FALSE(ControllaListinoPers(4));
  EXPECT_EQ(Liberi(), (std::vector<int32_t>{1, 2}));
  CaricaListinoPers(5, false);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"X"}));
  // An empty list for a client that never had one writes nothing.
  LiberaListinoPers();
  const std::string dtt = qortest::ReadFileBytes(PercorsoListinoPers("DTT"));
  ASSERT_TRUE(SalvaListinoPers(9));
  EXPECT_EQ(Chiavi().size(), 6u);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoListinoPers("DTT")), dtt);
}

// The key is checked before any line is written: lines no key reaches would be lost for good.
TEST_F(LiPeTest, AKeyOutOfRangeWritesNoLine) {
  Lista({"A1"});
  ASSERT_TRUE(SalvaListinoPers(3));
  const std::string dtt = qortest::ReadFileBytes(PercorsoListinoPers("DTT"));
  const std::string key = qortest::ReadFileBytes(PercorsoListinoPers("KEY"));
  for (int32_t codice : {200004, 120004}) {  // 200,000 and exactly 120,000 past the end (4 keys)
    Lista({"A1", "A2"});
    EXPECT_FALSE(SalvaListinoPers(codice)) << codice;
    EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Codice interno fuori intervallo");
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoListinoPers("DTT")), dtt);
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoListinoPers("KEY")), key);
  }
  // One record short of the limit: the gap is filled with 99999999.
  Lista({"A1"});
  ASSERT_TRUE(SalvaListinoPers(120003));
  auto k = Chiavi();
  ASSERT_EQ(k.size(), 120004u);
  EXPECT_EQ(k[4], N);
  EXPECT_EQ(k[120002], N);
  EXPECT_EQ(k[120003], 2);
  EXPECT_FALSE(ScriviKeyListinoPers(NomeFileListinoPers("KEY"), dati, 400000, 1));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Codice interno fuori intervallo");
  EXPECT_EQ(Chiavi().size(), 120004u);
}

// Damaged files: the save says so with the file's path, writes around the damage and reads back;
// another client's lines are never reused nor changed.
TEST_F(LiPeTest, DamageIsReportedAndNoSaveTouchesAnotherClientsList) {
  using Codes = std::vector<std::string>;
  const std::string dtt = PercorsoListinoPers("DTT");
  const std::string key = PercorsoListinoPers("KEY");
  auto ScriviChiave = [&](int32_t c, int32_t v) {
    std::string b = qortest::ReadFileBytes(key);
    TRecBuf r(4);
    r.SetI32(0, v);
    b.replace(static_cast<size_t>(c) * 4, 4, r.Bytes());
    qortest::WriteFileBytes(key, b);
  };
  auto ScriviTestaLiberi = [&](int32_t v) {
    std::string b = qortest::ReadFileBytes(dtt);
    TRecBuf r(4);
    r.SetI32(0, v);
    b.replace(52, 4, r.Bytes());
    qortest::WriteFileBytes(dtt, b);
  };
  const struct Caso {
    const char* nome;
    std::function<void()> danneggia;
    int32_t cliente;          // saved with the list {"N1", "N2"}
    bool altroIntegro;        // the other client's lines are still in the file
    const char* trovato;      // what the message says was found
  } casi[] = {
      {"dettagli vuoti", [&] { qortest::WriteFileBytes(dtt, ""); }, 1, false, "il file non ha il record iniziale"},
      {"dettagli più corti di un record", [&] { qortest::WriteFileBytes(dtt, std::string(30, 'x')); }, 1, false,
       "il file non ha il record iniziale"},
      {"dettagli tagliati",
       [&] { qortest::WriteFileBytes(dtt, qortest::ReadFileBytes(dtt).substr(0, 4 * DIM_LISTINO_PERS + 10)); }, 2,
       true, "la catena del codice 2 porta al record 4, fuori dal file"},
      {"due chiavi su una catena", [&] { ScriviChiave(2, 1); }, 2, true,
       "la catena del codice 2 porta al record 1, che non è suo"},
      {"catena che entra in un'altra",
       [&] {
         std::string b = qortest::ReadFileBytes(dtt);
         TRecBuf r(4);
         r.SetI32(0, 1);
         b.replace(5 * DIM_LISTINO_PERS + 52, 4, r.Bytes());  // B2 -> A1
         qortest::WriteFileBytes(dtt, b);
       },
       2, true, "la catena del codice 2 porta al record 1, che non è suo"},
      {"catena ad anello",
       [&] {
         std::string b = qortest::ReadFileBytes(dtt);
         TRecBuf r(4);
         r.SetI32(0, 4);
         b.replace(5 * DIM_LISTINO_PERS + 52, 4, r.Bytes());  // B2 -> B1
         qortest::WriteFileBytes(dtt, b);
       },
       2, true, "la catena del codice 2 torna al record 4"},
      {"liberi su una riga in uso", [&] { ScriviTestaLiberi(2); }, 3, true,
       "la lista dei record liberi porta al record 2, che è in uso"},
      {"liberi fuori dal file", [&] { ScriviTestaLiberi(77); }, 3, true,
       "la lista dei record liberi porta al record 77, fuori dal file"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    CancellaListiniPers();
    Lista({"A1", "A2", "A3"});
    ASSERT_TRUE(SalvaListinoPers(1));  // records 1 to 3
    Lista({"B1", "B2"});
    ASSERT_TRUE(SalvaListinoPers(2));  // records 4 and 5
    c.danneggia();
    ModalDriver::Reset();

    Lista({"N1", "N2"});
    EXPECT_TRUE(SalvaListinoPers(c.cliente));
    ASSERT_EQ(ModalDriver::Shown().size(), 1u);
    const std::string& testo = ModalDriver::Shown()[0].Text;
    EXPECT_EQ(testo.rfind("Errore: Il file [" + dtt + "] è danneggiato: ", 0), 0u) << testo;
    EXPECT_NE(testo.find(c.trovato), std::string::npos) << testo;
    CaricaListinoPers(c.cliente, false);
    EXPECT_EQ(Codici(), (Codes{"N1", "N2"}));
    if (c.altroIntegro) {
      for (int32_t altro : {1, 2}) {
        if (altro == c.cliente) continue;
        CaricaListinoPers(altro, false);
        EXPECT_EQ(Codici(), altro == 1 ? (Codes{"A1", "A2", "A3"}) : (Codes{"B1", "B2"})) << altro;
      }
    }
    // Mended: the next save of the client finds nothing to say.
    ModalDriver::Reset();
    Lista({"N1", "N2", "N3"});
    EXPECT_TRUE(SalvaListinoPers(c.cliente));
    EXPECT_TRUE(ModalDriver::Shown().empty());
    CaricaListinoPers(c.cliente, false);
    EXPECT_EQ(Codici(), (Codes{"N1", "N2", "N3"}));
  }

  // Emptying the list of a client whose key points into another's chain clears only the key.
  CancellaListiniPers();
  Lista({"A1", "A2"});
  ASSERT_TRUE(SalvaListinoPers(1));
  Lista({"B1"});
  ASSERT_TRUE(SalvaListinoPers(2));
  ScriviChiave(2, 1);
  ModalDriver::Reset();
  LiberaListinoPers();
  EXPECT_TRUE(SalvaListinoPers(2));
  EXPECT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(Chiavi()[2], N);
  CaricaListinoPers(1, false);
  EXPECT_EQ(Codici(), (Codes{"A1", "A2"}));
}

// A save that cannot write (the disk fills up) says so and returns false; the lists stay readable.
TEST_F(LiPeTest, AFullDiskIsReportedNotTakenForASave) {
  Lista({"A1"});
  ASSERT_TRUE(SalvaListinoPers(1));
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(3 * DIM_LISTINO_PERS);
    Lista({"A1", "A2", "A3", "A4"});
    try {
      if (SalvaListinoPers(1)) return 1;
    } catch (...) {
      return 2;
    }
    const auto& m = ModalDriver::Shown();
    return !m.empty() && m.back().Text.find("Impossibile salvare il listino personalizzato nel file [" +
                                            PercorsoListinoPers("DTT") + "]") != std::string::npos
               ? 0
               : 3;
  });
  EXPECT_EQ(esito, 0) << "1: reported as saved, 2: an error escaped, 3: nothing shown";
  CaricaListinoPers(1, false);
  const auto codici = Codici();
  ASSERT_FALSE(codici.empty());
  EXPECT_EQ(codici[0], "A1");
}

// Saves killed at any moment: the other client's list never changes, the killed client's list
// reads as lines of the old or the new list, no record is both free and in a chain, and the next
// save works.
TEST_F(LiPeTest, AKilledSaveNeverTouchesAnotherClientAndTheNextSaveWorks) {
  using Codes = std::vector<std::string>;
  Lista({"B1", "B2", "B3"});
  ASSERT_TRUE(SalvaListinoPers(2));
  Lista({"P1", "P2"});
  ASSERT_TRUE(SalvaListinoPers(1));
  Lista({"B4"});
  ASSERT_TRUE(SalvaListinoPers(3));
  const Codes corta{"P1", "P2"}, lunga{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7"};
  std::srand(4242);
  for (int giro = 0; giro < 60; ++giro) {
    SCOPED_TRACE("giro " + std::to_string(giro));
    std::fflush(nullptr);
    const pid_t figlio = qortest::AvviaFiglio([&] {
      for (int g = 0;; ++g) {
        LiberaListinoPers();
        for (const std::string& c : g % 2 ? corta : lunga) AggiungiRigaListinoPers()->Dati.Codice = c;
        SalvaListinoPers(1);
        // The third client comes and goes, so free records are taken and given back.
        if (g % 3 == 0) {
          LiberaListinoPers();
          if (g % 2) AggiungiRigaListinoPers()->Dati.Codice = "B4";
          SalvaListinoPers(3);
        }
      }
      return 0;
    });
    usleep(static_cast<useconds_t>(std::rand() % 4000));
    kill(figlio, SIGKILL);
    qortest::EsitoFiglio(figlio);

    CaricaListinoPers(2, false);
    ASSERT_EQ(Codici(), (Codes{"B1", "B2", "B3"}));
    CaricaListinoPers(1, false);
    for (const std::string& c : Codici())
      EXPECT_TRUE(std::count(corta.begin(), corta.end(), c) + std::count(lunga.begin(), lunga.end(), c) == 1) << c;
    EXPECT_LE(Codici().size(), lunga.size());

    // The chains themselves are checked as every posting and every start meets them: after the
    // killed save's journal is undone. Before that, the journal may still be waiting to put back
    // records the save had begun to move, which no reader of the program ever sees.
    RecuperaRegistrazioniInterrotte();
    ModalDriver::Reset();
    CaricaListinoPers(2, false);
    ASSERT_EQ(Codici(), (Codes{"B1", "B2", "B3"}));
    // A client's lines (its own records met from its key, as the reader takes them) are never in
    // the free list, and no record is in two lists. (A key left on records being freed when the kill
    // came reads as an empty list: they are no longer the client's.)
    const auto d = Dtt();
    const auto k = Chiavi();
    std::vector<int> uso(d.size(), 0);
    for (int32_t cliente : {1, 2, 3}) {
      if (static_cast<size_t>(cliente) >= k.size()) continue;
      for (int32_t r = k[static_cast<size_t>(cliente)], passi = 0; r != N && passi <= static_cast<int32_t>(d.size());
           r = d[static_cast<size_t>(r)].Succ, ++passi) {
        ASSERT_TRUE(r >= 1 && static_cast<size_t>(r) < d.size()) << r;
        const RecListinoPers& l = d[static_cast<size_t>(r)];
        if (l.Stato != 'N' || l.Cliente != cliente) break;
        ++uso[static_cast<size_t>(r)];
      }
    }
    for (int32_t r : Liberi()) ++uso[static_cast<size_t>(r)];
    for (size_t r = 1; r < uso.size(); ++r) EXPECT_LE(uso[r], 1) << "record " << r;

    ModalDriver::Reset();
    Lista({"P1", "P2"});
    ASSERT_TRUE(SalvaListinoPers(1));
    CaricaListinoPers(1, false);
    EXPECT_EQ(Codici(), corta);
  }
}

// A power cut at any moment of an update from a document: the client's list reads whole old or
// whole new (its key and its lines agree), the other clients' lists never change, an update that
// returned is there, and the next update works.
TEST_F(LiPeTest, APowerCutLeavesTheUpdatedListWholeOldOrNew) {
  using Codes = std::vector<std::string>;
  struct Caso {
    const char* nome;
    int32_t cliente;  // 1 has a list of P1 and P2; 4 has none
    Codes dopo;
  };
  const Caso casi[] = {
      {"a list that grows and changes its prices", 1, {"P1", "P2", "Q1", "Q2", "Q3", "Q4"}},
      {"a client's first list: lines and key", 4, {"Q1", "Q2", "Q3", "Q4"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ParametriDocumento.AggiornaListiniPers = 2;
    Lista({"B1", "B2", "B3"});
    ASSERT_TRUE(SalvaListinoPers(2));
    Lista({"P1", "P2"});
    ASSERT_TRUE(SalvaListinoPers(1));
    Lista({"R1"});
    ASSERT_TRUE(SalvaListinoPers(3));
    Lista({});
    ASSERT_TRUE(SalvaListinoPers(3));  // its record goes to the free list
    // The document's lines make the new list: old codes at a new price, and new codes.
    SvuotaRighe();
    for (const std::string& q : c.dopo) RigaDoc(q, 7.5);
    // The terms of a list as read: codes and prices.
    using Termini = std::vector<std::pair<std::string, double>>;
    const auto Letta = [](int32_t cliente) {
      CaricaListinoPers(cliente, false);
      Termini v;
      for (RigaListinoPers* n = ListiniPers.PrimaRigaListinoPers; n; n = n->Psucc) v.push_back({n->Dati.Codice, n->Dati.Prezzo});
      return v;
    };
    Termini nuova;
    for (const std::string& q : c.dopo) nuova.push_back({q, 7.5});
    // The journal and its folder, the journal's removal; the lines and the key, changed in place.
    qortest::ProvaVecchioONuovo<Termini>(
        dati, std::string("price-list update, ") + c.nome, 3 + 2,
        [&] { AggiornaListinoPersDoc(c.cliente, 2, 6, 2024); }, [&] { return Letta(c.cliente); }, Letta(c.cliente),
        nuova,
        [&](bool, bool) {
          CaricaListinoPers(2, false);
          EXPECT_EQ(Codici(), (Codes{"B1", "B2", "B3"}));
          CaricaListinoPers(3, false);
          EXPECT_TRUE(Codici().empty());
          // The next update from the same document makes the new list.
          AggiornaListinoPersDoc(c.cliente, 2, 6, 2024);
          EXPECT_EQ(Letta(c.cliente), nuova);
        });
  }
}

TEST_F(LiPeTest, ABusySlotWritesNothing) {
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = 3;
  ::Rete.NumPostazione = 2;
  ::Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotListinoPers, 10000);
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, 1);
  Lista({"A1"});
  EXPECT_FALSE(SalvaListinoPers(1));
  EXPECT_FALSE(FileExists(PercorsoListinoPers("DTT")));
  EXPECT_FALSE(FileExists(PercorsoListinoPers("KEY")));
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotListinoPers, 0);
  EXPECT_TRUE(SalvaListinoPers(1));
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", SlotListinoPers), 0);
  EXPECT_EQ(Chiavi()[1], 1);
}

// The update from a document by the kind's option: 0 never, 1 only a client with a list, 2 always.
TEST_F(LiPeTest, UpdateFromADocumentByOption) {
  struct Caso {
    int Opzione;
    bool ListaEsistente;
    std::vector<std::string> Attesi;
  };
  const Caso casi[] = {
      {0, false, {}},
      {0, true, {"OLD"}},
      {1, false, {}},
      {1, true, {"OLD", "VITE", "DADO"}},
      {2, false, {"VITE", "DADO"}},
      {2, true, {"OLD", "VITE", "DADO"}},
  };
  int32_t cliente = 10;
  for (const Caso& c : casi) {
    ++cliente;
    SCOPED_TRACE(c.Opzione * 10 + c.ListaEsistente);
    if (c.ListaEsistente) {
      Lista({"OLD"});
      ASSERT_TRUE(SalvaListinoPers(cliente));
    }
    ParametriDocumento.AggiornaListiniPers = c.Opzione;
    SvuotaRighe();
    RigaDoc("VITE", 1.5);
    RigaDoc("", 9);           // no code
    RigaDoc("CHIODO", 0);     // no price
    RigaDoc("BULLONE", 3, 0);  // no amount
    RigaDoc("DADO", 0.2, 10);
    LiberaListinoPers();
    AggiornaListinoPersDoc(cliente, 2, 5, 2024);
    EXPECT_EQ(ListiniPers.PrimaRigaListinoPers, nullptr) << "the list is freed afterwards";
    CaricaListinoPers(cliente, false);
    EXPECT_EQ(Codici(), c.Attesi);
  }
  CaricaListinoPers(cliente, false);
  const RecListinoPers& vite = ListiniPers.PrimaRigaListinoPers->Psucc->Dati;
  EXPECT_EQ(vite.Prezzo, 1.5);
  EXPECT_EQ(vite.Giorno, 2);
  EXPECT_EQ(vite.Mese, 5);
  EXPECT_EQ(vite.Anno, 2024);
}

TEST_F(LiPeTest, MergeUpdatesTermsOnlyFromNewerDocumentsAndMatchesCodesAsStored) {
  ParametriDocumento.AggiornaListiniPers = 2;
  SvuotaRighe();
  RigaDoc("vite-inox-lunga-20mm", 2.0, 1, 10, 5, 300);
  AggiornaListinoPersDoc(1, 10, 6, 2024);
  CaricaListinoPers(1, false);
  ASSERT_EQ(Codici(), (std::vector<std::string>{"VITE-INOX-LUNGA"}));
  const RecListinoPers d0 = ListiniPers.PrimaRigaListinoPers->Dati;
  EXPECT_EQ(d0.Sconto1, 10.0f);
  EXPECT_EQ(d0.Sconto2, 5);
  EXPECT_EQ(d0.Sconto3, 255) << "kept within 0 to 255";

  // An older document leaves the newer terms alone.
  SvuotaRighe();
  RigaDoc("VITE-INOX-LUNGA", 1.0, 1, 0, 0, 0);
  AggiornaListinoPersDoc(1, 9, 6, 2024);
  CaricaListinoPers(1, false);
  ASSERT_EQ(ContaRigheListinoPers(), 1);
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers->Dati.Prezzo, 2.0);
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers->Dati.Giorno, 10);

  // A newer one, the code typed in lower case and longer than 15: the same node, new terms.
  SvuotaRighe();
  RigaDoc("vite-inox-lunga-30mm", 2.5, 1, 0.1, 0, 0);
  AggiornaListinoPersDoc(1, 11, 6, 2024);
  CaricaListinoPers(1, false);
  ASSERT_EQ(ContaRigheListinoPers(), 1) << "one node per item, whatever the case of the code";
  const RecListinoPers& d = ListiniPers.PrimaRigaListinoPers->Dati;
  EXPECT_EQ(d.Prezzo, 2.5);
  EXPECT_EQ(d.Sconto1, 0.1f);
  EXPECT_EQ(d.Sconto2, 0);
  EXPECT_EQ(d.Sconto3, 0);
  EXPECT_EQ(d.Giorno, 11);

  // The same terms again on the same date change nothing: the file is not rewritten.
  const std::string dtt = qortest::ReadFileBytes(PercorsoListinoPers("DTT"));
  DataOggi = {1, 1, 2030};
  SvuotaRighe();
  RigaDoc("VITE-INOX-LUNGA", 2.5, 3, 0.1, 0, 0);
  AggiornaListinoPersDoc(1, 11, 6, 2024);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoListinoPers("DTT")), dtt);
}

TEST_F(LiPeTest, LookUpsByCodeCutAndUpperCased) {
  ParametriSys.FormatoPrezzi = 12;
  Lista({"VITE-INOX-LUNGA", "DADO"});
  RecListinoPers& v = ListiniPers.PrimaRigaListinoPers->Dati;
  v.Prezzo = 234.567;
  v.Giorno = 3, v.Mese = 4, v.Anno = 2031;
  v.Sconto1 = 10;
  v.Sconto2 = 5;
  RecListinoPers& dado = ListiniPers.UltimaRigaListinoPers->Dati;
  dado.Giorno = 1, dado.Mese = 2, dado.Anno = 2024;
  dado.Prezzo = 0;
  const std::string prezzo = LeggiPrezzoListinoPers("vite-inox-lunga-99", "-");
  EXPECT_EQ(v.Prezzo, 234.57) << "rounded in place by the price format";
  EXPECT_EQ(prezzo, "234,57");
  EXPECT_EQ(FormattaPrezzoListinoPers("Vite-Inox-Lunga"), "234,57 03/04/2031 (10+5)");
  EXPECT_EQ(LeggiScontiListinoPers("VITE-INOX-LUNGA", ""), "10+5");
  EXPECT_EQ(FormattaPrezzoListinoPers("dado"), "0,00 01/02/2024") << "a zero price is not blanked";
  EXPECT_EQ(FormattaPrezzoListinoPers("BULLONE"), "");
  EXPECT_EQ(LeggiPrezzoListinoPers("BULLONE", "nessuno"), "nessuno");
  EXPECT_EQ(LeggiScontiListinoPers("BULLONE", "-"), "-");
}

TEST_F(LiPeTest, CancellingDeletesBothFilesAndTheResetFreesTheList) {
  Lista({"A"});
  ASSERT_TRUE(SalvaListinoPers(1));
  CancellaListiniPers();
  EXPECT_FALSE(FileExists(PercorsoListinoPers("KEY")));
  EXPECT_FALSE(FileExists(PercorsoListinoPers("DTT")));
  Lista({"A", "B"});
  AzzeraStatoListiniPers();
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers, nullptr);
  EXPECT_EQ(ListiniPers.UltimaRigaListinoPers, nullptr);
}

}  // namespace qoglLiPe_test
