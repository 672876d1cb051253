#include "archive/qoglLiPe.h"

#include <gtest/gtest.h>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"

namespace {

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

TEST_F(LiPeTest, ABusySlotWritesNothing) {
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = 3;
  ::Rete.NumPostazione = 2;
  ::Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotListinoPers, 10000);
  ModalDriver::Script("TFormDomand", [](TForm& f) { dynamic_cast<TFormDomand&>(f).Button2_no.Click(); }, 1);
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

}  // namespace
