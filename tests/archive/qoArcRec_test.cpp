#include "archive/qoArcRec.h"

#include <gtest/gtest.h>

#include "archive/qoRecBuf.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class ArcRecTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetSleepHook([](int) {});
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // An archive with an empty record file of the code.
  void Nuovo(RecArchivio& a, int codice, const std::string& nome = "CLIENTI", Tarchivio tipo = AClienti7) {
    a.TipoArc7 = tipo;
    a.NOME_ARCH7 = nome;
    a.TP_ARC = codice;
    ASSERT_TRUE(CreaFileArchivio(&a, nome, codice, true));
  }
  // Network use on station 2 of 3, with a fresh lock file.
  void Rete() {
    ::Rete.MultiUtenteOk = true;
    ::Rete.NumeroPostazioni = 3;
    ::Rete.NumPostazione = 2;
    ::Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
  }
  int32_t Slot(int n) { return qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", n); }
  void ImpostaSlot(int n, int32_t v) { qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", n, v); }
  static void RispondiNo(int volte = 1) {
    qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, volte);
  }
};

TEST_F(ArcRecTest, SeventeenCodesAndTheirPieceLayouts) {
  const struct {
    int codice, dimensione;
    std::vector<size_t> pezzi;  // offsets of the length bytes; capacities follow from them
    std::vector<size_t> capacita;
  } casi[] = {
      {0, 33, {5}, {27}},
      {8, 38, {5}, {32}},
      {1, 56, {5}, {50}},
      {2, 106, {5}, {100}},
      {3, 136, {5}, {130}},
      {4, 166, {5}, {160}},
      {5, 196, {5}, {190}},
      {6, 226, {5}, {220}},
      {7, 260, {5}, {254}},
      {101, 391, {5, 260}, {254, 130}},
      {102, 515, {5, 260}, {254, 254}},
      {103, 646, {5, 260, 515}, {254, 254, 130}},
      {104, 770, {5, 260, 515}, {254, 254, 254}},
      {105, 901, {5, 260, 515, 770}, {254, 254, 254, 130}},
      {106, 1025, {5, 260, 515, 770}, {254, 254, 254, 254}},
      {107, 1535, {5, 260, 515, 770, 1025, 1280}, {254, 254, 254, 254, 254, 254}},
      {108, 2045, {5, 260, 515, 770, 1025, 1280, 1535, 1790}, {254, 254, 254, 254, 254, 254, 254, 254}},
  };
  // A full-length text whose every character tells its position.
  std::string lungo;
  for (int i = 0; i < 2040; ++i) lungo += static_cast<char>('A' + i % 23);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    ASSERT_TRUE(CodiceRecordValido(c.codice));
    EXPECT_EQ(DimensioneRecordArchivio(c.codice), c.dimensione);
    size_t totale = 0;
    for (size_t k : c.capacita) totale += k;
    EXPECT_EQ(CapacitaTestoArchivio(c.codice), static_cast<int>(totale));

    RecArchivio a;
    Nuovo(a, c.codice, "R" + std::to_string(c.codice));
    ASSERT_TRUE(ApriArchivio(&a, false, false));
    int32_t codice = 77;
    EXPECT_EQ(AccodaAnagrafica(&a, lungo, codice, false), 0);
    std::string letto;
    LeggiAnagrafica(&a, 0, letto);
    EXPECT_EQ(letto, lungo.substr(0, totale));
    ASSERT_TRUE(CHIUDI_ARC_REC(&a));

    const TRecBuf r(qortest::ReadFileBytes(dati + a.NOME_ARCH7 + ".A1R"));
    ASSERT_EQ(r.Size(), static_cast<size_t>(c.dimensione));
    EXPECT_EQ(r.I32(0), 77);
    EXPECT_EQ(r.Chr(4), 'R');
    for (size_t k = 0; k < c.pezzi.size(); ++k) {
      EXPECT_EQ(r.U8(c.pezzi[k]), c.capacita[k]);
      EXPECT_EQ(r.Str(c.pezzi[k], c.capacita[k]), lungo.substr(254 * k, c.capacita[k]));
    }
  }
  EXPECT_FALSE(CodiceRecordValido(9));
  EXPECT_EQ(DimensioneRecordArchivio(100), 0);
}

TEST_F(ArcRecTest, LongTextsSplitIntoPiecesAndReadBackUnchanged) {
  std::string t300;
  for (int i = 0; i < 296; ++i) t300 += static_cast<char>('a' + i % 26);
  t300 += "    ";  // trailing blanks are kept
  ASSERT_EQ(t300.size(), 300u);

  RecArchivio a;
  Nuovo(a, 101);
  ASSERT_TRUE(ApriArchivio(&a, true, false));
  int32_t codice = 1;
  AccodaAnagrafica(&a, t300, codice, false);
  AccodaAnagrafica(&a, "corto  ", codice, false);
  std::string letto;
  LeggiAnagrafica(&a, 0, letto);
  EXPECT_EQ(letto, t300);
  LeggiAnagrafica(&a, 1, letto);
  EXPECT_EQ(letto, "corto  ");
  LeggiAnagrafica(&a, -1, letto);
  EXPECT_EQ(letto, "");
  CHIUDI_ARC_REC(&a);
  const TRecBuf r(qortest::ReadFileBytes(dati + "CLIENTI.A1R"));
  EXPECT_EQ(r.U8(5), 254);
  EXPECT_EQ(r.U8(260), 46);
  EXPECT_EQ(r.U8(391 + 5), 7);
  EXPECT_EQ(r.U8(391 + 260), 0);

  RecArchivio b;
  Nuovo(b, 7, "FORNITOR", AFornitori7);
  ASSERT_TRUE(ApriArchivio(&b, true, false));
  AccodaAnagrafica(&b, t300, codice, false);
  LeggiAnagrafica(&b, 0, letto);
  EXPECT_EQ(letto, t300.substr(0, 254));
  CHIUDI_ARC_REC(&b);
}

TEST_F(ArcRecTest, FixtureRecordFilesReadAndWriteTheSameBytes) {
  const std::string fonte = std::string(QOR_TEST_DATA_DIR) + "/archive/arch/";
  for (const char* nome : {"CLIENTI.A1R", "ARTICOLI.A1R"}) ASSERT_TRUE(CopyFile(fonte + nome, dati + nome));

  RecArchivio c;
  c.TipoArc7 = AClienti7;
  c.NOME_ARCH7 = "CLIENTI";
  c.TP_ARC = 1;
  ASSERT_TRUE(ApriArchivio(&c, true, true));
  EXPECT_EQ(ContaRecordArchivio(&c), 3);
  const struct {
    int32_t codice;
    char stato;
    std::string testo;
  } attesi[] = {{1, 'R', std::string("Rossi Mario") + std::string(34, ' ') + "Città"},
                {2, 'A', "Bianchi Luigi"},
                {7, 'R', "Verdi Srl   "}};
  for (int32_t n = 0; n < 3; ++n) {
    int32_t codice = 0;
    char stato = 0;
    std::string testo;
    ASSERT_TRUE(LeggiRecordAnagrafica(&c, n, codice, stato, testo));
    EXPECT_EQ(codice, attesi[n].codice);
    EXPECT_EQ(stato, attesi[n].stato);
    EXPECT_EQ(testo, attesi[n].testo);
  }
  int32_t codice = 0;
  char stato = 0;
  std::string testo;
  EXPECT_FALSE(LeggiRecordAnagrafica(&c, 3, codice, stato, testo));
  CHIUDI_ARC_REC(&c);

  // Written again here, record by record, the file comes out byte for byte the same.
  RecArchivio w;
  w.TipoArc7 = AClienti7;
  ASSERT_TRUE(CreaFileArchivio(&w, "COPIA", 1, false));
  for (const auto& r : attesi) {
    int32_t k = r.codice;
    const int32_t n = AccodaAnagrafica(&w, r.testo, k, false);
    if (r.stato == 'A') CancellaAnagrafica(&w, n);
  }
  CHIUDI_ARC_REC(&w);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "COPIA.A1R"), qortest::ReadFileBytes(dati + "CLIENTI.A1R"));

  RecArchivio a;
  a.TipoArc7 = AArticoli78;
  a.NOME_ARCH7 = "ARTICOLI";
  a.TP_ARC = 101;
  ASSERT_TRUE(ApriArchivio(&a, true, true));
  std::string t;
  LeggiAnagrafica(&a, 0, t);
  ASSERT_EQ(t.size(), 300u);
  EXPECT_EQ(t.substr(250, 8), "qrstuvwx");
  LeggiAnagrafica(&a, 1, t);
  EXPECT_EQ(t, "corto  ");
  CHIUDI_ARC_REC(&a);
}

TEST_F(ArcRecTest, DeletionMarksTheRecordAndRewritingRevivesIt) {
  RecArchivio a;
  Nuovo(a, 2);
  ASSERT_TRUE(ApriArchivio(&a, true, false));
  int32_t codice = 5;
  AccodaAnagrafica(&a, "uno", codice, false);
  codice = 6;
  AccodaAnagrafica(&a, "due", codice, false);
  CHIUDI_ARC_REC(&a);
  ELEM* e = AccodaElemento(&a, nullptr, 6, 1, "due");
  a.DAT.ArchModifOk = false;
  ASSERT_TRUE(CancellaElemento(&a, e));
  EXPECT_EQ(a.NUM_APRI, 0);
  EXPECT_EQ(FileSize(dati + "CLIENTI.A1R"), 2 * 106);
  EXPECT_EQ(a.PE, e);  // the caller removes it from the list

  ASSERT_TRUE(ApriArchivio(&a, true, false));
  int32_t k = 0;
  char stato = 0;
  std::string t;
  LeggiRecordAnagrafica(&a, 1, k, stato, t);
  EXPECT_EQ(stato, 'A');
  EXPECT_EQ(k, 6);
  LeggiAnagrafica(&a, 1, t);
  EXPECT_EQ(t, "due");

  // Rewritten with the stored code kept: valid again, code 6 whatever is passed.
  AggiornaAnagrafica(&a, 1, "due bis", 99, true);
  LeggiRecordAnagrafica(&a, 1, k, stato, t);
  EXPECT_EQ(stato, 'R');
  EXPECT_EQ(k, 6);
  EXPECT_EQ(t, "due bis");
  EXPECT_TRUE(a.DAT.ArchModifOk);
  AggiornaAnagrafica(&a, 0, "uno bis", 12, false);
  LeggiRecordAnagrafica(&a, 0, k, stato, t);
  EXPECT_EQ(k, 12);
  // Past the end the stored code cannot be kept: the one passed is written.
  AggiornaAnagrafica(&a, 2, "tre", 13, true);
  LeggiRecordAnagrafica(&a, 2, k, stato, t);
  EXPECT_EQ(k, 13);
  AggiornaAnagrafica(&a, -1, "niente", 14, false);
  EXPECT_EQ(ContaRecordArchivio(&a), 3);
  // Reading past the end is a run-time I/O error.
  EXPECT_THROW(LeggiAnagrafica(&a, 9, t), EInOutError);
  CHIUDI_ARC_REC(&a);
  EXPECT_THROW(LeggiAnagrafica(&a, 0, t), EInOutError);  // not open
}

TEST_F(ArcRecTest, AppendRaisesTheCodeAboveTheLastStoredOne) {
  RecArchivio a;
  Nuovo(a, 0);
  ASSERT_TRUE(ApriArchivio(&a, true, false));
  int32_t codice = 500;
  EXPECT_EQ(AccodaAnagrafica(&a, "a", codice, true), 0);  // an empty file: nothing to compare
  EXPECT_EQ(codice, 500);
  const struct {
    int32_t proposto, atteso;
    bool alza;
  } casi[] = {{420, 501, true}, {600, 600, true}, {420, 420, false}, {420, 421, true}};
  int32_t n = 1;
  for (const auto& c : casi) {
    codice = c.proposto;
    EXPECT_EQ(AccodaAnagrafica(&a, "x", codice, c.alza), n);
    EXPECT_EQ(codice, c.atteso);
    int32_t k = 0;
    char s = 0;
    std::string t;
    LeggiRecordAnagrafica(&a, n, k, s, t);
    EXPECT_EQ(k, c.atteso);
    ++n;
  }
  CHIUDI_ARC_REC(&a);

  // AggiungiAnagrafica opens and closes by itself; in single-user use the code is not raised.
  codice = 3;
  EXPECT_EQ(AggiungiAnagrafica(&a, "y", codice), 5);
  EXPECT_EQ(codice, 3);
  EXPECT_EQ(a.NUM_APRI, 0);
}

TEST_F(ArcRecTest, ADamagedLastCodeIsNeverRaisedBeyondTheHighestCode) {
  RecArchivio a;
  Nuovo(a, 0);
  ASSERT_TRUE(ApriArchivio(&a, true, false));
  int32_t codice = 99999998;
  ASSERT_EQ(AccodaAnagrafica(&a, "a", codice, false), 0);
  codice = 7;
  EXPECT_EQ(AccodaAnagrafica(&a, "b", codice, true), 1);
  EXPECT_EQ(codice, 99999999) << "the highest code is still handed out";
  for (int32_t ultimo : {99999999, 2147483647}) {
    if (ultimo != 99999999) {
      int32_t k = ultimo;
      AccodaAnagrafica(&a, "rotto", k, false);
    }
    const int32_t prima = ContaRecordArchivio(&a);
    codice = 7;
    EXPECT_EQ(AccodaAnagrafica(&a, "c", codice, true), -1) << ultimo;
    EXPECT_EQ(codice, 7);
    EXPECT_EQ(ContaRecordArchivio(&a), prima) << "nothing appended";
  }
  CHIUDI_ARC_REC(&a);
  EXPECT_NE(qortest::ReadFileBytes(dir + "ErrDebug.dat").find("@09 Codice interno CLIENTI = "), std::string::npos);

  // In network use the add raises the code, finds no room and says so; the file is closed again.
  Rete();
  codice = 7;
  EXPECT_EQ(AggiungiAnagrafica(&a, "d", codice), -1);
  EXPECT_EQ(a.NUM_APRI, 0);
  EXPECT_EQ(Slot(51), 0);
}

TEST_F(ArcRecTest, AFailedCreateLeavesNothingToRelease) {
  Rete();
  ImpostaSlot(51, 10000);  // another station's lock
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  EXPECT_FALSE(CreaFileArchivio(&a, "Manca/CLIENTI", 1, false));
  EXPECT_EQ(a.NUM_APRI, 0);
  EXPECT_FALSE(CreaFileArchivio(&a, "CLIENTI", 9, false));  // not a record-size code
  EXPECT_EQ(a.NUM_APRI, 0);
  EXPECT_TRUE(CHIUDI_ARC_REC(&a));
  EXPECT_EQ(Slot(51), 10000) << "the close released nothing";

  // A create that succeeds stays open until its close.
  EXPECT_TRUE(CreaFileArchivio(&a, "CLIENTI", 1, false));
  EXPECT_EQ(a.NUM_APRI, 1);
  EXPECT_TRUE(FileExists(dati + "CLIENTI.A1R"));
}

TEST_F(ArcRecTest, NestedOpensTakeTheLockOnceAndNeedAsManyCloses) {
  Rete();
  RecArchivio a;
  Nuovo(a, 1);
  EXPECT_EQ(Slot(51), 0);
  ASSERT_TRUE(ApriArchivio(&a, true, true));
  EXPECT_TRUE(qortest::TenutoInLettura(Slot(51)));
  ASSERT_TRUE(ApriArchivio(&a, true, true));
  EXPECT_EQ(a.NUM_APRI, 2);
  EXPECT_TRUE(qortest::TenutoInLettura(Slot(51)));
  EXPECT_TRUE(CHIUDI_ARC_REC(&a));
  EXPECT_EQ(a.NUM_APRI, 1);
  EXPECT_TRUE(qortest::TenutoInLettura(Slot(51)));  // still held, and the file still open
  int32_t codice = 1;
  EXPECT_EQ(AccodaAnagrafica(&a, "ancora aperto", codice, true), 0);
  EXPECT_TRUE(CHIUDI_ARC_REC(&a));
  EXPECT_EQ(a.NUM_APRI, 0);
  EXPECT_EQ(Slot(51), 0);
  // An unbalanced close is harmless.
  EXPECT_TRUE(CHIUDI_ARC_REC(&a));
  EXPECT_EQ(a.NUM_APRI, 0);

  // A write lock released with notify posts change notices to the other stations.
  ASSERT_TRUE(ApriArchivio(&a, true, false));
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(51)));
  CHIUDI_ARC_REC(&a);
  EXPECT_EQ(Slot(51), 0);
  EXPECT_EQ(Slot(51 + 140 + 10), 3);
  EXPECT_EQ(Slot(51 + 140 + 30), 3);
  EXPECT_EQ(Slot(51 + 140 + 20), 0);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ArcRecTest, AFailedLockOrOpenLeavesTheCountAtZero) {
  Rete();
  RecArchivio a;
  Nuovo(a, 1);

  // The slot is held by another station: after the retries the question is answered No.
  ImpostaSlot(51, 10000);
  RispondiNo();
  EXPECT_FALSE(ApriArchivio(&a, true, true));
  EXPECT_EQ(a.NUM_APRI, 0);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  // The plain value of an earlier version's station: what to do is added.
  EXPECT_EQ(ModalDriver::Shown()[0].Text.rfind("Archivio occupato, riprovare\nNon si sa se chi lo tiene", 0), 0u);
  RispondiNo();
  int32_t codice = 1;
  EXPECT_EQ(AggiungiAnagrafica(&a, "x", codice), -1);
  EXPECT_EQ(FileSize(dati + "CLIENTI.A1R"), 0);
  ImpostaSlot(51, 0);
  // The next open tries again and gets it.
  EXPECT_TRUE(ApriArchivio(&a, true, true));
  CHIUDI_ARC_REC(&a);

  // A missing record file: the error is shown, the lock released, the count back at 0.
  ModalDriver::Reset();
  RecArchivio m;
  m.TipoArc7 = AClienti7;
  m.NOME_ARCH7 = "MANCANTE";
  m.TP_ARC = 1;
  EXPECT_FALSE(ApriArchivio(&m, true, false));
  EXPECT_EQ(m.NUM_APRI, 0);
  EXPECT_EQ(Slot(51), 0);
  EXPECT_EQ(Slot(51 + 140 + 10), 0);  // nothing was written: no change notice
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Nell'apertura dell'archivio MANCANTE");
  // Without showError only the debug log hears of it.
  EXPECT_FALSE(ApriArchivio(&m, false, true));
  EXPECT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_NE(qortest::ReadFileBytes(dir + "ErrDebug.dat").find("@08 Apertura ArchMANCANTE"), std::string::npos);
  EXPECT_EQ(CancellaElemento(&m, AccodaElemento(&m, nullptr, 1, 0, "")), false);
  EXPECT_EQ(m.NUM_APRI, 0);

  // A code that is not one of the 17 cannot be opened.
  RecArchivio z;
  z.TipoArc7 = AClienti7;
  z.NOME_ARCH7 = "CLIENTI";
  z.TP_ARC = 9;
  EXPECT_FALSE(ApriArchivio(&z, false, true));
  EXPECT_EQ(z.NUM_APRI, 0);
  EXPECT_EQ(Slot(51), 0);
}

TEST_F(ArcRecTest, RereadingAnElementFollowsTheUse) {
  RecArchivio a;
  Nuovo(a, 2);
  int32_t codice = 1;
  ASSERT_EQ(AggiungiAnagrafica(&a, "sul disco", codice), 0);
  ELEM* e = AccodaElemento(&a, nullptr, 1, 0, "in memoria");
  std::string t;
  RileggiTestoElemento(&a, e, t);
  EXPECT_EQ(t, "in memoria" + std::string(90, ' '));  // as long as the records hold
  RileggiTestoElemento(&a, nullptr, t);
  EXPECT_EQ(t, std::string(2040, ' '));

  Rete();
  RileggiTestoElemento(&a, e, t);
  EXPECT_EQ(t, "sul disco");
  EXPECT_EQ(Slot(51), 0);
  EXPECT_EQ(a.NUM_APRI, 0);
  ImpostaSlot(51, 1);
  RispondiNo();
  RileggiTestoElemento(&a, e, t);
  EXPECT_EQ(t, std::string(2040, ' '));
}

TEST_F(ArcRecTest, InternalCodeOfANewElement) {
  // Elements 1..n, then one with the highest code; MAX_NUMCOD_EL unknown makes it scan.
  auto prepara = [](RecArchivio& a, int n, int32_t massimo) {
    LiberaElementi(&a);
    ELEM* u = nullptr;
    for (int i = 2; i <= n; ++i) u = AccodaElemento(&a, u, i, i, "");  // code 1 is free
    AccodaElemento(&a, u, massimo, 0, "");
    a.MAX_NUMCOD_EL = 0;
    a.NUM_EL_ARCH = 0;
  };
  RecArchivio a;
  prepara(a, 3, 850000);
  EXPECT_EQ(CalcolaCodiceInterno(&a), 850001);
  EXPECT_EQ(a.MAX_NUMCOD_EL, 850001);
  EXPECT_EQ(a.NUM_EL_ARCH, 4);  // three scanned, one added
  EXPECT_EQ(CalcolaCodiceInterno(&a), 850002);

  // 950,000 with 200,000 elements: 950,000 is below 5 x 200,000, the code grows.
  prepara(a, 3, 950000);
  a.MAX_NUMCOD_EL = 950000;
  a.NUM_EL_ARCH = 200000;
  EXPECT_EQ(CalcolaCodiceInterno(&a), 950001);
  // With 100,000 elements the lowest free code is reused and nothing moves.
  a.MAX_NUMCOD_EL = 950000;
  a.NUM_EL_ARCH = 100000;
  EXPECT_EQ(CalcolaCodiceInterno(&a), 1);
  EXPECT_EQ(a.MAX_NUMCOD_EL, 950000);
  EXPECT_EQ(a.NUM_EL_ARCH, 100000);
  // Code 1 taken: the next gap.
  AccodaElemento(&a, nullptr, 1, 0, "");
  EXPECT_EQ(CalcolaCodiceInterno(&a), 4);

  // In multi-user use codes only grow until 99,999,999.
  ::Rete.MultiUtenteOk = true;
  a.MAX_NUMCOD_EL = 950000;
  EXPECT_EQ(CalcolaCodiceInterno(&a), 950001);
  a.MAX_NUMCOD_EL = 99999998;
  EXPECT_EQ(CalcolaCodiceInterno(&a), 99999999);
  EXPECT_EQ(CalcolaCodiceInterno(&a), 4);

  LiberaElementi(&a);
  a.MAX_NUMCOD_EL = 0;
  EXPECT_EQ(CalcolaCodiceInterno(&a), 1);  // an empty archive starts at 1
}

}  // namespace

namespace {

// A record file that is not a whole number of records (a wrong record-size code): said once at an
// open for writing, read as ever, never written.
TEST_F(ArcRecTest, AFileNotAWholeNumberOfRecordsIsOnlyRead) {
  RecArchivio a;
  Nuovo(a, 1);  // 56-byte records
  int32_t codice = 1;
  ASSERT_EQ(AggiungiAnagrafica(&a, "Primo", codice), 0);
  const std::string percorso = dati + "CLIENTI.A1R";
  qortest::WriteFileBytes(percorso, qortest::ReadFileBytes(percorso) + std::string(20, 'x'));
  const std::string prima = qortest::ReadFileBytes(percorso);

  codice = 2;
  EXPECT_EQ(AggiungiAnagrafica(&a, "Secondo", codice), -1);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text,
            "Errore: Archivio CLIENTI.A1R danneggiato: la lunghezza del file (76) non è un multiplo della lunghezza "
            "del record (56)");
  ASSERT_TRUE(ApriArchivio(&a, true, false));
  std::string testo;
  LeggiAnagrafica(&a, 0, testo);
  EXPECT_EQ(testo, "Primo");
  EXPECT_THROW(AggiornaAnagrafica(&a, 0, "Cambiato", 1, false), EInOutError);
  EXPECT_THROW(CancellaAnagrafica(&a, 0), EInOutError);
  CHIUDI_ARC_REC(&a);
  EXPECT_EQ(qortest::ReadFileBytes(percorso), prima);

  // Reading alone says nothing on screen.
  ModalDriver::Reset();
  RileggiTestoElemento(&a, nullptr, testo);
  ASSERT_TRUE(ApriArchivio(&a, true, true));
  EXPECT_EQ(ContaRecordArchivio(&a), 1);
  CHIUDI_ARC_REC(&a);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

}  // namespace
