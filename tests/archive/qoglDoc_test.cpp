// Document files: formats, reading, saving, twin repair and numbering; line list and lists.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoglDoc_test {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/documenti/";

class DocFileTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.TipoDocAttivo = 1;
  }
  std::string Nome(const std::string& est, bool gemello = false) { return CreaNomeFileDoc(est, gemello); }
  void CopiaFixture() {
    for (const char* e : {"KEY", "TST", "DTT", "NID", "DAT"}) {
      WriteFileBytes(Nome(e), ReadFileBytes(kFixture + "set." + e));
      std::string t = e;
      t[2] = '_';
      WriteFileBytes(Nome(e, true), ReadFileBytes(kFixture + "set." + t));
    }
  }
  static void Righe(std::initializer_list<std::pair<const char*, double>> righe) {
    SvuotaRighe();
    for (auto& r : righe) {
      RecRigaDoc* n = NuovaRiga();
      n->Riga.Codice = r.first;
      n->Riga.Descrizione = std::string("Desc ") + r.first;
      n->Riga.Quantita = r.second;
      n->Riga.Prezzo = 2;
      n->Riga.CodiceIva = 22;
      AccodaRiga(n);
    }
  }
  static std::vector<std::string> Codici() {
    std::vector<std::string> v;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(r->Riga.Codice);
    return v;
  }
  // A new document at NumDocAttivo with a recipient and the given lines.
  void SalvaNuovo(const char* nome, std::initializer_list<std::pair<const char*, double>> righe) {
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = nome;
    TestataDoc.NumeroDoc = DocAttivo.NumDocAttivo;
    ChiaveDoc.CodiceDestinatario = 7;
    Righe(righe);
    ASSERT_TRUE(SalvaDocumento(true));
  }
  RecChiaveDoc Chiave(int n, bool gemello = false) {
    const std::string b = ReadFileBytes(Nome("KEY", gemello));
    RecChiaveDoc k;
    LeggiChiaveRecord(TRecBuf(b.substr(n * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC)), k);
    return k;
  }
  static std::vector<std::string> Testi() {
    std::vector<std::string> v;
    for (auto& s : ModalDriver::Shown()) {
      std::string t = s.Text;
      for (const char* p : {"Attenzione: ", "Errore: "})
        if (t.rfind(p, 0) == 0) t.erase(0, std::string(p).size());
      v.push_back(t);
    }
    return v;
  }
};

// ---------------------------------------------------------------------------------------------
// Formats

TEST_F(DocFileTest, RecordsAreStoredAtTheirOffsets) {
  RecChiaveDoc k;
  k.RecordTestata = 0x01020304;
  k.RecordRiga = 5;
  k.CodiceDestinatario = -1;
  k.Progressivo = 9;
  k.NumeroDoc = 10;
  k.DataChiave = ChiaveData(31, 12, 2023);
  k.SegniUscita = 3;
  k.Incassato = 1;
  k.Aggiornamenti = 6;
  k.Stato = 'N';
  TRecBuf b;
  ScriviChiaveRecord(k, b);
  ASSERT_EQ(b.Size(), 33u);
  EXPECT_EQ(b.I32(0), 0x01020304);
  EXPECT_EQ(b.I32(4), 5);
  EXPECT_EQ(b.I32(8), -1);
  EXPECT_EQ(b.I32(12), 9);
  EXPECT_EQ(b.I32(16), 10);
  EXPECT_EQ(b.I32(20), 752959);
  EXPECT_EQ(b.U8(24), 3);
  EXPECT_EQ(b.U8(25), 1);
  EXPECT_EQ(b.U8(26), 6);
  EXPECT_EQ(b.Str(27, 4), "    ");
  EXPECT_EQ(b.Chr(32), 'N');
  RecChiaveDoc k2;
  LeggiChiaveRecord(b, k2);
  EXPECT_EQ(k2, k);

  RecDettaglioDoc d;
  d.Riga.Codice = "COD";
  d.Riga.Descrizione = "Descrizione";
  d.Riga.UnitaMisura = "KG";
  d.Riga.Quantita = 1.5;
  d.Riga.Colli = 2;
  d.Riga.Prezzo = 3.25;
  d.Riga.Costo = 1.75;
  d.Riga.CodiceIva = 122;
  d.Riga.Sconto1 = 18.5;
  d.Riga.Sconto2 = 5;
  d.Riga.Sconto3 = 2;
  d.Riga.CategoriaA = 11;
  d.Riga.CategoriaB = 12;
  d.Riga.CategoriaC = 13;
  d.Riga.CategoriaMerc = 14;
  d.Riga.DistintaBase = -15;
  d.Riga.TestoAggiuntivo = "extra";
  d.Succ = 99999999;
  d.Progressivo = 4;
  d.CodiceArticolo = 77;
  d.Stato = 'A';
  ScriviDettaglioRecord(d, b);
  ASSERT_EQ(b.Size(), 217u);
  EXPECT_EQ(b.Str(0, 15), "COD");
  EXPECT_EQ(b.Str(16, 60), "Descrizione");
  EXPECT_EQ(b.Str(77, 2), "KG");
  EXPECT_EQ(b.F64(80), 1.5);
  EXPECT_EQ(b.F64(88), 2);
  EXPECT_EQ(b.F64(96), 3.25);
  EXPECT_EQ(b.F64(104), 1.75);
  EXPECT_EQ(b.F64(112), 122);
  EXPECT_EQ(b.F64(120), 18.5);
  EXPECT_EQ(b.I32(128), 5);
  EXPECT_EQ(b.I32(132), 2);
  EXPECT_EQ(b.I32(136), 11);
  EXPECT_EQ(b.I32(148), 14);
  EXPECT_EQ(b.I32(152), -15);
  EXPECT_EQ(b.Str(156, 26), "extra");
  EXPECT_EQ(b.I32(183), 99999999);
  EXPECT_EQ(b.I32(187), 4);
  EXPECT_EQ(b.I32(191), 77);
  EXPECT_EQ(b.Bytes().substr(195, 21), std::string(21, '\0'));
  EXPECT_EQ(b.Chr(216), 'A');
  RecDettaglioDoc d2;
  LeggiDettaglioRecord(b, d2);
  EXPECT_EQ(d2.Riga, d.Riga);
  EXPECT_EQ(d2.CodiceArticolo, 77);
}

TEST_F(DocFileTest, FixtureMainAndTwinSetsReadBackEqual) {
  CopiaFixture();
  struct Atteso {
    int n;
    const char* nome;
    std::vector<std::string> codici;
  } casi[] = {{1, "ROSSI SPA", {"A1", "B2"}}, {2, "BIANCHI SRL", {"C3"}}};
  for (const auto& c : casi) {
    DocAttivo.NumDocAttivo = c.n;
    ASSERT_TRUE(LeggiDocumento());
    EXPECT_EQ(TestataDoc.NomeDestinatario, c.nome);
    EXPECT_EQ(Codici(), c.codici);
    std::string errore;
    LeggiRecordChiave(false, true);
    LeggiRecordTestata(false, true);
    LeggiRigheDocumento(true, false, false, errore, true);
    EXPECT_TRUE(errore.empty()) << errore;
    EXPECT_EQ(TestataDoc.NomeDestinatario, c.nome);
    EXPECT_EQ(Codici(), c.codici);
  }
  // Nothing was rewritten by the reads.
  EXPECT_EQ(ReadFileBytes(Nome("DTT")), ReadFileBytes(kFixture + "set.DTT"));
  EXPECT_EQ(ReadFileBytes(Nome("TST")), ReadFileBytes(kFixture + "set.TST"));
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F(DocFileTest, KeyGapIsFilledWithFreeKeysCarryingTheirNumbers) {
  std::string k;
  TRecBuf b;
  for (int i = 0; i <= 4; ++i) {
    RecChiaveDoc c = ChiaveAzzerata();
    c.Progressivo = i;
    ScriviChiaveRecord(c, b);
    k += b.Bytes();
  }
  WriteFileBytes(Nome("KEY"), k);
  DocAttivo.NumDocAttivo = 8;
  SalvaNuovo("VERDI", {{"X", 1}});
  ASSERT_EQ(ReadFileBytes(Nome("KEY")).size(), 9u * 33);
  for (int i = 5; i <= 7; ++i) {
    EXPECT_EQ(Chiave(i).Stato, 'A');
    EXPECT_EQ(Chiave(i).Progressivo, i);
  }
  EXPECT_EQ(Chiave(8).Stato, 'N');
  EXPECT_EQ(Chiave(8).Progressivo, 8);
}

TEST_F(DocFileTest, TwinSetIsMadeOnceWhenItsKeyFileIsMissing) {
  CopiaFixture();
  for (const char* e : {"KE_", "TS_", "DT_", "NI_", "DA_"}) {
    std::string m = e;
    m[2] = m == "KE_" ? 'Y' : (m == "TS_" ? 'T' : (m == "DT_" ? 'T' : (m == "NI_" ? 'D' : 'T')));
    DeleteFile(Nome(m, true));
  }
  CreaCopieDocMancanti();
  for (const char* e : {"KEY", "TST", "DTT", "NID", "DAT"}) EXPECT_EQ(ReadFileBytes(Nome(e, true)), ReadFileBytes(Nome(e))) << e;
  // Present: never copied again.
  WriteFileBytes(Nome("NID"), "40\r\n");
  CreaCopieDocMancanti();
  EXPECT_EQ(ReadFileBytes(Nome("NID", true)), "2\r\n");
}

TEST_F(DocFileTest, StatisticsOfAnEmptyFileStartAtRecordZeroWithBatchOne) {
  WriteFileBytes(Nome("DSV"), "");
  DocAttivo.NumDocAttivo = 1;
  SalvaNuovo("VERDI", {{"X", 1}, {"Y", 2}});
  const std::string s = ReadFileBytes(Nome("DSV"));
  ASSERT_EQ(s.size(), 2u * 217);
  TRecBuf r0(s.substr(0, 217)), r1(s.substr(217));
  EXPECT_EQ(r0.Str(0, 15), "X");
  EXPECT_EQ(r0.I32(191), 1);
  EXPECT_EQ(r1.I32(191), 1);
  EXPECT_EQ(r0.I32(187), 1);
  EXPECT_EQ(r0.Chr(216), 'N');
  // A second batch starts at the size before it.
  LeggiDocumento();
  ListaRigheDoc.PrimaRigaDoc->Riga.Quantita = 5;
  SalvaDocumento(false);
  const std::string s2 = ReadFileBytes(Nome("DSV"));
  ASSERT_EQ(s2.size(), 4u * 217);
  EXPECT_EQ(TRecBuf(s2.substr(2 * 217, 217)).I32(191), 2);
}

TEST_F(DocFileTest, SavedDocumentReadsBackFromBothSetsAndShorterSavesLeaveRecordsUnreferenced) {
  DocAttivo.NumDocAttivo = 1;
  SalvaNuovo("VERDI", {{"A", 1}, {"B", 2}, {"C", 3}});
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B", "C"}));
  EliminaRiga(ListaRigheDoc.UltimaRigaDoc);
  ASSERT_TRUE(SalvaDocumento(false));
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B"}));
  // The new chain went after the old one, which stays in the file unreferenced.
  EXPECT_EQ(ReadFileBytes(Nome("DTT")).size(), 5u * 217);
  // A header-only change keeps the lines where they are.
  TestataDoc.NomeDestinatario2 = "ALTRO";
  ASSERT_TRUE(SalvaDocumento(false));
  EXPECT_EQ(ReadFileBytes(Nome("DTT")).size(), 5u * 217);
  EXPECT_EQ(ReadFileBytes(Nome("DT_")).size(), 5u * 217);
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario2, "ALTRO");
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B"}));
  // A document without lines writes nothing to the lines file.
  DocAttivo.NumDocAttivo = 2;
  SalvaNuovo("NERI", {});
  EXPECT_EQ(Chiave(2).RecordRiga, 99999999);
  EXPECT_EQ(ReadFileBytes(Nome("DTT")).size(), 5u * 217);
}

TEST_F(DocFileTest, TwoSavesWithoutAReadKeepEachSetWhole) {
  DocAttivo.NumDocAttivo = 1;
  SalvaNuovo("PRIMO", {{"P", 1}});
  DocAttivo.NumDocAttivo = 2;
  SalvaNuovo("SECONDO", {{"S1", 1}, {"S2", 1}});
  EXPECT_EQ(Chiave(2).RecordTestata, ChiaveDoc.RecordTestata) << "the key in memory is the main set's";
  EXPECT_EQ(Chiave(2).RecordRiga, ChiaveDoc.RecordRiga);
  // Second save, no read in between, more lines.
  Righe({{"S1", 1}, {"S2", 1}, {"S3", 4}});
  ASSERT_TRUE(SalvaDocumento(false));
  EXPECT_EQ(Chiave(2).RecordTestata, ChiaveDoc.RecordTestata);
  EXPECT_EQ(Chiave(2).RecordRiga, ChiaveDoc.RecordRiga);
  for (bool gemello : {false, true}) {
    std::string errore;
    DocAttivo.NumDocAttivo = 1;
    LeggiRecordChiave(false, gemello);
    LeggiRecordTestata(false, gemello);
    LeggiRigheDocumento(true, false, false, errore, gemello);
    EXPECT_EQ(TestataDoc.NomeDestinatario, "PRIMO") << gemello;
    EXPECT_EQ(Codici(), (std::vector<std::string>{"P"})) << gemello;
    DocAttivo.NumDocAttivo = 2;
    LeggiRecordChiave(false, gemello);
    LeggiRecordTestata(false, gemello);
    LeggiRigheDocumento(true, false, false, errore, gemello);
    EXPECT_TRUE(errore.empty()) << errore;
    EXPECT_EQ(TestataDoc.NomeDestinatario, "SECONDO") << gemello;
    EXPECT_EQ(Codici(), (std::vector<std::string>{"S1", "S2", "S3"})) << gemello;
  }
}

// ---------------------------------------------------------------------------------------------
// Twin repair and broken chains

TEST_F(DocFileTest, MainHeaderDisagreeingWithItsKeyIsRepairedFromTheTwin) {
  CopiaFixture();
  // Header of document 1 in the main set claims progressive 5.
  std::string t = ReadFileBytes(Nome("TST"));
  t[2977] = 5;
  WriteFileBytes(Nome("TST"), t);
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "ROSSI SPA");
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A1", "B2"}));
  // Appended to the main set, and the key in memory points there.
  EXPECT_EQ(Chiave(1).RecordTestata, 2);
  EXPECT_EQ(ChiaveDoc.RecordTestata, 2);
  EXPECT_EQ(Chiave(1).RecordRiga, 3);
  EXPECT_EQ(ReadFileBytes(Nome("DTT")).size(), 5u * 217);
  // The twin is untouched, document 2 unharmed, and the main set now reads by itself.
  EXPECT_EQ(ReadFileBytes(Nome("TST", true)), ReadFileBytes(kFixture + "set.TS_"));
  EXPECT_EQ(ReadFileBytes(Nome("DTT", true)), ReadFileBytes(kFixture + "set.DT_"));
  std::string errore;
  LeggiRecordChiave(false, false);
  LeggiRecordTestata(false, false);
  LeggiRigheDocumento(true, false, false, errore, false);
  EXPECT_EQ(TestataDoc.Progressivo2, 1);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A1", "B2"}));
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C3"}));
}

TEST_F(DocFileTest, ADamagedHeaderWithoutASoundTwinIsSaidAndNotRead) {
  CopiaFixture();
  std::string t = ReadFileBytes(Nome("TST"));
  t[2977] = 5;
  WriteFileBytes(Nome("TST"), t);
  // The twin's key 1 is free: the twin has nothing to repair with.
  std::string k = ReadFileBytes(Nome("KEY", true));
  TRecBuf b(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(ChiaveAzzerata(), b);
  k.replace(DIM_CHIAVE_DOC, DIM_CHIAVE_DOC, b.Bytes());
  WriteFileBytes(Nome("KEY", true), k);
  const std::string tst = ReadFileBytes(Nome("TST")), dtt = ReadFileBytes(Nome("DTT")), key = ReadFileBytes(Nome("KEY"));
  DocAttivo.NumDocAttivo = 1;
  ModalDriver::Reset();
  // The read fails and says so: a caller never saves an empty document over it.
  EXPECT_FALSE(LeggiDocumento());
  EXPECT_EQ(Testi(), (std::vector<std::string>{"Nella lettura del documento N.1"}));
  // The main set's reading stays in memory, and nothing was written.
  EXPECT_EQ(ChiaveDoc.Progressivo, 1);
  EXPECT_EQ(ChiaveDoc.RecordTestata, Chiave(1).RecordTestata);
  EXPECT_EQ(ChiaveDoc.RecordRiga, Chiave(1).RecordRiga);
  EXPECT_EQ(ReadFileBytes(Nome("TST")), tst);
  EXPECT_EQ(ReadFileBytes(Nome("DTT")), dtt);
  EXPECT_EQ(ReadFileBytes(Nome("KEY")), key);
}

TEST_F(DocFileTest, ChainRunningIntoAnotherDocumentIsCut) {
  CopiaFixture();
  // Line 0 of document 1 points at record 1, a line of document 2, in both sets' copies.
  for (bool gemello : {false, true}) {
    std::string d = ReadFileBytes(Nome("DTT", gemello));
    const int primo = gemello ? 1 : 0;
    TRecBuf r(d.substr(primo * 217, 217));
    r.SetI32(183, gemello ? 0 : 1);
    d.replace(primo * 217, 217, r.Bytes());
    WriteFileBytes(Nome("DTT", gemello), d);
  }
  DocAttivo.NumDocAttivo = 1;
  ModalDriver::Reset();
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A1"}));
  EXPECT_EQ(Testi(), (std::vector<std::string>{"Nella lettura del dettaglio del documento N. 1"}));
  // Cut in the files: the first line now ends its chain.
  EXPECT_EQ(TRecBuf(ReadFileBytes(Nome("DTT")).substr(0, 217)).I32(183), 99999999);
  std::string errore;
  LeggiRecordChiave(false, false);
  LeggiRigheDocumento(true, false, false, errore, false);
  EXPECT_TRUE(errore.empty());
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C3"}));
}

// A pass over many documents reads what single reads read, in either direction, sees a save made
// during it, and cuts a broken chain in the file as a single read does.
TEST_F(DocFileTest, APassOverManyDocumentsReadsWhatSingleReadsRead) {
  constexpr int kDoc = 300;  // headers past one block
  std::vector<std::string> attesi;
  for (int n = 1; n <= kDoc; ++n) {
    DocAttivo.NumDocAttivo = n;
    const std::string a = "A" + std::to_string(n), b = "B" + std::to_string(n);
    if (n % 7 == 0) SalvaNuovo(("NOME" + std::to_string(n)).c_str(), {});
    else SalvaNuovo(("NOME" + std::to_string(n)).c_str(), {{a.c_str(), 1.0 * n}, {b.c_str(), 2}});
    attesi.push_back(n % 7 == 0 ? "" : a + "," + b);
  }
  const auto letto = [] {
    std::string righe;
    for (const std::string& c : Codici()) righe += (righe.empty() ? "" : ",") + c;
    return TestataDoc.NomeDestinatario + "|" + righe;
  };
  const auto atteso = [&](int n) { return "NOME" + std::to_string(n) + "|" + attesi[static_cast<size_t>(n - 1)]; };
  {
    TPassataDocumenti passata;
    for (int n = kDoc; n >= 1; --n) {
      DocAttivo.NumDocAttivo = n;
      LeggiRecordChiave(false, false);
      // The analyses' narrow read finds the same header in the same blocks.
      EXPECT_EQ(LeggiRecordTestataAnalisi(false).NomeDestinatario, "NOME" + std::to_string(n)) << n;
      LeggiRecordTestata(false, false);
      std::string errore;
      LeggiRigheDocumento(true, false, false, errore, false);
      EXPECT_TRUE(errore.empty()) << n;
      EXPECT_EQ(letto(), atteso(n)) << n;
    }
    for (int n = 1; n <= kDoc; n += 3) {
      DocAttivo.NumDocAttivo = n;
      ASSERT_TRUE(LeggiDocumento());
      EXPECT_EQ(letto(), atteso(n)) << n;
    }
    // A save in the middle of the pass is read back by it.
    DocAttivo.NumDocAttivo = 5;
    ASSERT_TRUE(LeggiDocumento());
    TestataDoc.NomeDestinatario = "CAMBIATO";
    Righe({{"Z", 1}});
    ASSERT_TRUE(SalvaDocumento(false));
    DocAttivo.NumDocAttivo = 5;
    LeggiRecordChiave(false, false);
    LeggiRecordTestata(false, false);
    std::string errore;
    LeggiRigheDocumento(true, false, false, errore, false);
    EXPECT_EQ(letto(), "CAMBIATO|Z");
    EXPECT_EQ(LeggiRecordTestataAnalisi(false).NomeDestinatario, "CAMBIATO");
  }
  // Outside a pass, from the file; a key whose header record is missing gives a cleared header.
  DocAttivo.NumDocAttivo = 9;
  LeggiRecordChiave(false, false);
  EXPECT_EQ(LeggiRecordTestataAnalisi(false).NomeDestinatario, "NOME9");
  ChiaveDoc.RecordTestata = kDoc + 50;
  EXPECT_EQ(LeggiRecordTestataAnalisi(false).NomeDestinatario, "");
  EXPECT_EQ(LeggiRecordTestataAnalisi(false).CodiceDestinatario, -1);
  // A chain running into another document's line is cut during a pass too.
  DocAttivo.NumDocAttivo = 1;
  LeggiRecordChiave(false, false);
  std::string d = ReadFileBytes(Nome("DTT"));
  TRecBuf r(d.substr(static_cast<size_t>(ChiaveDoc.RecordRiga) * 217, 217));
  r.SetI32(183, Chiave(2).RecordRiga);
  d.replace(static_cast<size_t>(ChiaveDoc.RecordRiga) * 217, 217, r.Bytes());
  WriteFileBytes(Nome("DTT"), d);
  {
    TPassataDocumenti passata;
    std::string errore;
    LeggiRigheDocumento(true, false, false, errore, false);
    EXPECT_FALSE(errore.empty());
    EXPECT_EQ(Codici(), (std::vector<std::string>{"A1"}));
    LeggiRecordChiave(false, false);
    LeggiRigheDocumento(true, false, false, errore, false);
    EXPECT_TRUE(errore.empty());
    EXPECT_EQ(Codici(), (std::vector<std::string>{"A1"}));
  }
  EXPECT_EQ(TRecBuf(ReadFileBytes(Nome("DTT")).substr(static_cast<size_t>(Chiave(1).RecordRiga) * 217, 217)).I32(183),
            99999999);
}

TEST_F(DocFileTest, SaveMeetingAForeignLineLogsAndAppends) {
  CopiaFixture();
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiDocumento());
  // The chain in memory says document 1 starts at record 1, which is document 2's line.
  ChiaveDoc.RecordRiga = 1;
  ASSERT_TRUE(ScriviRigheDocumento(false, false, false));
  EXPECT_EQ(ChiaveDoc.RecordRiga, 3);
  const auto log = qortest::ReadLines(dati + CreaNomeFileLog(2));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("ERRORE >>> NUM. DOC. DIVERSO <<< LETNUMDOC=1 .NumDoc=2"), std::string::npos) << log.back();
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C3"})) << "document 2's line was not overwritten";
}

// ---------------------------------------------------------------------------------------------
// Numbers

TEST_F(DocFileTest, NewDocumentAtAUsedNumberMovesOnInSingleUserUse) {
  CopiaFixture();
  DocAttivo.NumDocAttivo = 2;
  ModalDriver::Reset();
  SalvaNuovo("NUOVO", {{"N", 1}});
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
  EXPECT_EQ(Testi().at(0), "Documento esistente. E' stato modificato il numero del nuovo documento da 2 a 3");
  EXPECT_EQ(TestataDoc.NumeroDoc, 3);
  EXPECT_EQ(TestataDoc.NumeroDocTesto, "03");
  DocAttivo.NumDocAttivo = 2;
  LeggiDocumento();
  EXPECT_EQ(TestataDoc.NomeDestinatario, "BIANCHI SRL") << "the used key was not overwritten";
}

TEST_F(DocFileTest, NextNumberWithoutALastNumberFileFollowsTheKeys) {
  CopiaFixture();
  EXPECT_TRUE(LeggiProssimoNumero());
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
  DeleteFile(Nome("NID"));
  EXPECT_FALSE(LeggiProssimoNumero());
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
  WriteFileBytes(Nome("NID"), "rotto\r\n");
  EXPECT_FALSE(LeggiProssimoNumero());
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
  // An empty set starts at 1.
  DocAttivo.AnnoLavoro = 2023;
  EXPECT_FALSE(LeggiProssimoNumero());
  EXPECT_EQ(DocAttivo.NumDocAttivo, 1);
}

TEST_F(DocFileTest, LastNumberIsNeverLowered) {
  WriteFileBytes(Nome("NID"), "10\r\n");
  struct Caso {
    int n;
    const char* atteso;
  } casi[] = {{5, "10\r\n"}, {10, "10\r\n"}, {11, "11\r\n"}, {14, "14\r\n"}, {12, "14\r\n"}};
  for (auto c : casi) {
    DocAttivo.NumDocAttivo = c.n;
    AggiornaUltimoNumero();
    EXPECT_EQ(DocAttivo.NumDocAttivo, c.n);
    EXPECT_EQ(ReadFileBytes(Nome("NID")), c.atteso) << c.n;
  }
  EXPECT_EQ(CalcolaNumeroProposto(5, true), 4);
  EXPECT_EQ(CalcolaNumeroProposto(1, true), 1);
  EXPECT_EQ(CalcolaNumeroProposto(5, false), 5);
}

TEST_F(DocFileTest, SalesInvoicesWarnAboutAnEarlierHigherNumberOrLaterDate) {
  CopiaFixture();
  struct Caso {
    uint32_t tipo;
    int numero, giorno;
    std::vector<std::string> attesi;
  } casi[] = {
      {1, 2, 7, {"Il numero del documento precedente è maggiore rispetto quello del documento attivo."}},
      {1, 3, 1,
       {"La data del documento precedente è successiva a quella del documento attivo. \r\nDoc. N.2 del 06/03/2024 - "
        "Doc. N.3 del >>> 01/03/2024 <<<"}},
      {1, 3, 7, {}},
      {3, 1, 1, {}},
  };
  for (const auto& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    CopiaFixture();
    WriteFileBytes(Nome("KEY"), ReadFileBytes(kFixture + "set.KEY") + std::string(33, '\0'));
    DocAttivo.NumDocAttivo = 3;
    LeggiDocumento();
    ModalDriver::Reset();
    TestataDoc.NumeroDoc = c.numero;
    TestataDoc.GiornoDoc = c.giorno;
    TestataDoc.MeseDoc = 3;
    TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.CodiceDestinatario = 1;
    SalvaDocumento(false);
    EXPECT_EQ(Testi(), c.attesi) << c.tipo << " " << c.numero;
  }
}
void AttesaBreve(int ms) { usleep(static_cast<useconds_t>(ms) * 100); }

TEST_F(DocFileTest, TwoStationsSavingNewDocumentsAtOneNumberNeverOverwriteEachOther) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  const int giri = 15;
  auto stazione = [&](int n) {
    Rete.NumPostazione = n;
    SetSleepHook(AttesaBreve);
    ModalDriver::Reset();
    qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button1_si.Click(); }, -1);
    for (int i = 0; i < giri; ++i) {
      // Both stations propose the number before either saves.
      LeggiProssimoNumero();
      if (i == 0) {
        // Both stations hold the same proposed number before either saves.
        WriteFileBytes(dir + "pronta" + std::to_string(n), "x");
        for (int w = 0; w < 5000 && !FileExists(dir + "pronta" + std::to_string(3 - n)); ++w) usleep(1000);
      }
      usleep(2000);
      AzzeraChiave();
      AzzeraTestata();
      TestataDoc.NomeDestinatario = "STAZIONE " + std::to_string(n);
      TestataDoc.NomeDestinatario2 = std::to_string(i);
      ChiaveDoc.CodiceDestinatario = n;
      SvuotaRighe();
      for (int k = 0; k < 3; ++k) {
        RecRigaDoc* r = NuovaRiga();
        r->Riga.Codice = std::to_string(n) + "-" + std::to_string(i) + "-" + std::to_string(k);
        AccodaRiga(r);
      }
      if (!SalvaDocumento(true)) return 2;
      AggiornaUltimoNumero();
    }
    // 10 when the station met the other's number and was told so.
    for (auto& s : ModalDriver::Shown())
      if (s.Text.find("Documento esistente. E' stato modificato il numero del nuovo documento da ") != std::string::npos)
        return 10;
    return 0;
  };
  const pid_t a = qortest::AvviaFiglio([&] { return stazione(1); });
  const pid_t b = qortest::AvviaFiglio([&] { return stazione(2); });
  const int ea = qortest::EsitoFiglio(a), eb = qortest::EsitoFiglio(b);
  EXPECT_TRUE(ea == 0 || ea == 10) << ea;
  EXPECT_TRUE(eb == 0 || eb == 10) << eb;
  EXPECT_TRUE(ea == 10 || eb == 10) << "the stations never met at one number";
  Rete.NumPostazione = 3;
  // Every number 1..2*giri holds one whole document of one station, in both sets.
  int per[3] = {0, 0, 0};
  for (int n = 1; n <= 2 * giri; ++n) {
    for (bool gemello : {false, true}) {
      DocAttivo.NumDocAttivo = n;
      std::string errore;
      LeggiRecordChiave(true, gemello);
      ASSERT_EQ(ChiaveDoc.Stato, 'N') << n;
      LeggiRecordTestata(true, gemello);
      LeggiRigheDocumento(true, true, false, errore, gemello);
      EXPECT_TRUE(errore.empty()) << errore;
      EXPECT_EQ(TestataDoc.Progressivo2, n);
      const int st = ChiaveDoc.CodiceDestinatario;
      ASSERT_TRUE(st == 1 || st == 2);
      EXPECT_EQ(TestataDoc.NomeDestinatario, "STAZIONE " + std::to_string(st));
      ASSERT_EQ(ContaRighe(), 3);
      const std::string pref = std::to_string(st) + "-" + TestataDoc.NomeDestinatario2 + "-";
      EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Codice, pref + "0");
      EXPECT_EQ(ListaRigheDoc.UltimaRigaDoc->Riga.Codice, pref + "2");
      if (!gemello) ++per[st];
    }
  }
  EXPECT_EQ(per[1], giri);
  EXPECT_EQ(per[2], giri);
  EXPECT_EQ(ReadFileBytes(Nome("NID")), std::to_string(2 * giri) + "\r\n");
  SetSleepHook(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Line list and document lists

TEST_F(DocFileTest, LineListLinksAndFiles) {
  Righe({{"A", 1}});
  EliminaRiga(ListaRigheDoc.PrimaRigaDoc);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
  EXPECT_EQ(ListaRigheDoc.UltimaRigaDoc, nullptr);
  Righe({{"A", 1}, {"B", 2}, {"C", 4}});
  EliminaRiga(ListaRigheDoc.PrimaRigaDoc->Psucc);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(ListaRigheDoc.UltimaRigaDoc->Pprec, ListaRigheDoc.PrimaRigaDoc);
  EXPECT_EQ(SommaQuantitaRighe(), 5);
  ListaRigheDoc.PrimaRigaDoc->Riga.DistintaBase = 4;
  MarcaRiferimentiRighe(true);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.DistintaBase, -4);

  const std::string f = dir + "lista.dat";
  SalvaListaRighe(f, false);
  EXPECT_EQ(ReadFileBytes(f).size(), 2u * 183);
  SalvaListaRighe(f, true);
  EXPECT_EQ(ReadFileBytes(f).size(), 4u * 183);
  SvuotaRighe();
  ParametriSys.DuplicaDistintaOk = false;
  EXPECT_TRUE(CaricaListaRighe(f));
  EXPECT_EQ(ContaRighe(), 4);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.DistintaBase, 0);
  EXPECT_FALSE(CaricaListaRighe(dir + "manca.dat"));
  // A lone line without a description: an item typed but not yet in the archive is a line and is
  // kept; with no code either it is an empty row and nothing is written.
  struct Caso {
    const char* codice;
    int64_t dimensione;
  } casi[] = {{"X", 183}, {"", -1}, {"   ", -1}};
  for (const Caso& c : casi) {
    const std::string g = dir + "sola.dat";
    DeleteFile(g);
    Righe({{c.codice, 1}});
    ListaRigheDoc.PrimaRigaDoc->Riga.Descrizione.clear();
    SalvaListaRighe(g, false);
    EXPECT_EQ(FileExists(g) ? FileSize(g) : -1, c.dimensione) << "code '" << c.codice << "'";
  }
}

TEST_F(DocFileTest, DocumentListsRunFromTheLastYearAndSkipFreeKeys) {
  // 2023: documents 1 and 2; 2024: 1, 2 (status 'V'), 3 (a credit note), 4 (no recipient).
  DocAttivo.AnnoLavoro = 2023;
  for (int n = 1; n <= 2; ++n) {
    DocAttivo.NumDocAttivo = n;
    SalvaNuovo("A", {{"L23", static_cast<double>(n)}});
  }
  DocAttivo.AnnoLavoro = 2024;
  for (int n = 1; n <= 4; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NotaCredito = n == 3;
    ChiaveDoc.CodiceDestinatario = n == 4 ? -1 : 5;
    Righe({{"L24", static_cast<double>(n)}});
    SalvaDocumento(true);
  }
  std::string k = ReadFileBytes(Nome("KEY"));
  k[2 * 33 + 32] = 'V';
  WriteFileBytes(Nome("KEY"), k);
  RecListaDoc* lista = nullptr;
  CreaListaDocumenti(lista, 0, 999, 0, 99999999, 0, 0, 0, 2023, 2024, true);
  std::vector<std::pair<int, int>> visti;
  for (RecListaDoc* d = lista; d; d = d->Psucc) visti.push_back({d->Anno, d->Progressivo});
  EXPECT_EQ(visti, (std::vector<std::pair<int, int>>{{2024, 1}, {2024, 3}, {2023, 1}, {2023, 2}}));
  CaricaRigheListaDocumenti(lista, 2023, 2024);
  std::vector<double> q;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) q.push_back(r->Riga.Quantita);
  EXPECT_EQ(q, (std::vector<double>{1, 2, 1, -3}));
  EXPECT_EQ(ListaRigheDoc.UltimaRigaDoc->Progressivo, 3);
  EXPECT_EQ(ListaRigheDoc.UltimaRigaDoc->Importo, 3);
  EXPECT_EQ(ListaRigheDoc.UltimaRigaDoc->Anno, 2024);
  SvuotaListaDocumenti(lista);
  EXPECT_EQ(lista, nullptr);
}

TEST_F(DocFileTest, CheckOfAKindListsMismatchesAndBrokenChains) {
  CopiaFixture();
  std::string t = ReadFileBytes(Nome("TST"));
  t[2977] = 5;
  WriteFileBytes(Nome("TST"), t);
  Bollettari[0].BollettarioUnicoOk = true;
  bool errori = false;
  ControllaDocumentiTipo(1, DataOggi.AnnoOggi, DataOggi.AnnoOggi, errori);
  EXPECT_FALSE(errori) << "only the current year's set is checked";
  ControllaDocumentiTipo(1, 2024, 2024, errori);
  EXPECT_TRUE(errori);
  EXPECT_EQ(ControlliDoc.ErroriTestata, 1);
  EXPECT_NE(ControlliDoc.Riepilogo.find("2024/A(2)"), std::string::npos) << ControlliDoc.Riepilogo;
  LiberaFinestraAttesa();  // the progress window goes with the test, not with the program's exit
}

}  // namespace qoglDoc_test

namespace qoglDoc_test {

TEST_F(DocFileTest, SaveThatCannotWriteTheMainSetSaysSoAndLeavesTheTwinAlone) {
  Righe({{"A", 1}});
  AzzeraChiave();
  AzzeraTestata();
  DocAttivo.NumDocAttivo = 1;
  ChiaveDoc.CodiceDestinatario = 1;
  // The header file cannot be made: a folder stands in its place.
  ASSERT_EQ(mkdir(Nome("TST").c_str(), 0755), 0);
  EXPECT_FALSE(SalvaDocumento(true));
  EXPECT_FALSE(FileExists(Nome("TST", true)));
  EXPECT_FALSE(FileExists(Nome("KEY", true)));
  rmdir(Nome("TST").c_str());
  EXPECT_TRUE(SalvaDocumento(true));
  EXPECT_TRUE(FileExists(Nome("TST", true)));
}

}  // namespace qoglDoc_test

// ---------------------------------------------------------------------------------------------
// Kills, a full disk, huge last numbers, several damaged files at once

#include <sys/mount.h>

namespace qoglDoc_test {

// What one set holds for a number, read by the per-set readers.
struct VistoSet {
  bool libero = true;
  std::string nome;
  std::vector<std::string> codici;
  std::string errore;
};

class DocKillTest : public DocFileTest {
 protected:
  VistoSet Leggi(int n, bool gemello) {
    VistoSet v;
    DocAttivo.NumDocAttivo = n;
    LeggiRecordChiave(false, gemello);
    v.libero = ChiaveLibera(ChiaveDoc);
    LeggiRecordTestata(false, gemello);
    LeggiRigheDocumento(true, false, false, v.errore, gemello);
    v.nome = TestataDoc.NomeDestinatario;
    v.codici = Codici();
    return v;
  }
  static std::vector<std::string> Serie(const char* p, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(p + std::to_string(i));
    return v;
  }
  // The document at n with the name and its lines p0..p(k-1).
  void Imposta(const char* nome, const char* p, int k) {
    TestataDoc.NomeDestinatario = nome;
    SvuotaRighe();
    for (const auto& c : Serie(p, k)) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = c;
      r->Riga.Descrizione = "Descrizione " + c;
      r->Riga.Quantita = 1;
      AccodaRiga(r);
    }
    ChiaveDoc.CodiceDestinatario = 7;
  }
  // Whole old, whole new, or (allowed) free: never a mixture.
  static bool Intero(const VistoSet& v, bool liberoAmmesso) {
    if (v.libero) return liberoAmmesso && v.codici.empty();
    return v.errore.empty() && ((v.nome == "VECCHIO" && v.codici == Serie("V", 3)) ||
                                (v.nome == "NUOVO" && v.codici == Serie("N", 9)));
  }
  void ControllaTutto(bool& errori) {
    Bollettari[0].BollettarioUnicoOk = true;
    errori = false;
    DeleteFile(CreaNomeErroriArchivio());
    ControlliDoc = RecControlliDoc{};
    ControllaDocumentiTipo(1, 2024, 2024, errori);
    LiberaFinestraAttesa();
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
  }
};

// A power cut at any moment of a save changing 3 lines to 9: the main set holds the whole old or
// the whole new document, the read gives it, and a save that returned is the new one.
TEST_F(DocKillTest, APowerCutKeepsAReturnedSaveAndNeverAMixture) {
  DocAttivo.NumDocAttivo = 1;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("VECCHIO", "V", 3);
  ASSERT_TRUE(SalvaDocumento(true));
  qortest::ProvaInterruzioni(
      dati,
      [&] {
        DocAttivo.NumDocAttivo = 1;
        ASSERT_TRUE(LeggiDocumento());
        Imposta("NUOVO", "N", 9);
        ASSERT_TRUE(SalvaDocumento(false));
      },
      [&](bool ritornata, size_t) {
        const VistoSet p = Leggi(1, false);
        EXPECT_TRUE(Intero(p, false)) << p.nome << " " << p.codici.size() << " " << p.errore;
        if (ritornata) EXPECT_EQ(p.nome, "NUOVO");
        ModalDriver::Reset();
        DocAttivo.NumDocAttivo = 1;
        ASSERT_TRUE(LeggiDocumento());
        const VistoSet letto{false, TestataDoc.NomeDestinatario, Codici(), ""};
        EXPECT_TRUE(Intero(letto, false)) << letto.nome << " " << letto.codici.size();
      },
      100);
}

// A save killed at every one of its writes, changing 3 lines to 9 and back and saving a new
// document: each set holds the whole old or the whole new document, the read gives one of them,
// the check mends the set that lags, and the number of a new document is either free or whole.
TEST_F(DocKillTest, ASaveKilledAtAnyWriteLeavesTheWholeOldOrTheWholeNewDocument) {
  DocAttivo.NumDocAttivo = 1;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("VECCHIO", "V", 3);
  ASSERT_TRUE(SalvaDocumento(true));
  DocAttivo.NumDocAttivo = 2;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("ALTRO", "A", 2);
  ASSERT_TRUE(SalvaDocumento(true));

  int uccisi = 0;
  for (bool versoNuovo : {true, false}) {
    for (int n = 1; n <= 200; ++n) {
      // The starting state, whole in both sets.
      DocAttivo.NumDocAttivo = 1;
      ASSERT_TRUE(LeggiDocumento());
      if ((TestataDoc.NomeDestinatario == "NUOVO") == versoNuovo) {
        versoNuovo ? Imposta("VECCHIO", "V", 3) : Imposta("NUOVO", "N", 9);
        ASSERT_TRUE(SalvaDocumento(false));
      }
      const bool ucciso = qortest::UccidiAllaChiamata(
          [&] {
            DocAttivo.NumDocAttivo = 1;
            if (!LeggiDocumento()) return 3;
            versoNuovo ? Imposta("NUOVO", "N", 9) : Imposta("VECCHIO", "V", 3);
            return SalvaDocumento(false) ? 0 : 2;
          },
          n);
      if (!ucciso) break;
      ++uccisi;
      const std::string giro = (versoNuovo ? "3->9 " : "9->3 ") + std::to_string(n);
      const VistoSet p = Leggi(1, false), g = Leggi(1, true);
      EXPECT_TRUE(Intero(p, false)) << giro << " main: " << p.nome << " " << p.codici.size() << " " << p.errore;
      EXPECT_TRUE(Intero(g, false)) << giro << " twin: " << g.nome << " " << g.codici.size() << " " << g.errore;
      ModalDriver::Reset();
      DocAttivo.NumDocAttivo = 1;
      ASSERT_TRUE(LeggiDocumento()) << giro;
      const VistoSet letto{false, TestataDoc.NomeDestinatario, Codici(), ""};
      EXPECT_TRUE(Intero(letto, false)) << giro << ": " << letto.nome << " " << letto.codici.size();
      EXPECT_EQ(letto.nome, p.nome) << giro << ": the main set is read when it is whole";
      // The check brings the twin in step; a second run finds nothing.
      bool errori = false;
      ControllaTutto(errori);
      EXPECT_EQ(errori, p.nome != g.nome) << giro;
      ControllaTutto(errori);
      EXPECT_FALSE(errori) << giro;
      EXPECT_EQ(Leggi(1, true).nome, p.nome) << giro;
      EXPECT_EQ(Leggi(2, false).codici, Serie("A", 2)) << giro;
      EXPECT_EQ(Leggi(2, true).codici, Serie("A", 2)) << giro;
    }
  }
  EXPECT_GT(uccisi, 10) << "the saves were killed at their writes";

  // A new document killed at any write: its number is free (and takes the next save) or whole.
  for (int n = 1; n <= 200; ++n) {
    const bool ucciso = qortest::UccidiAllaChiamata(
        [&] {
          DocAttivo.NumDocAttivo = 3;
          AzzeraChiave();
          AzzeraTestata();
          Imposta("NUOVO", "N", 9);
          return SalvaDocumento(true) ? 0 : 2;
        },
        n);
    const VistoSet p = Leggi(3, false);
    EXPECT_TRUE(Intero(p, true)) << "new " << n << ": " << p.nome << " " << p.codici.size();
    DocAttivo.NumDocAttivo = 3;
    ASSERT_TRUE(LeggiDocumento()) << n;
    EXPECT_TRUE(ChiaveLibera(ChiaveDoc) ? ContaRighe() == 0 : Codici() == Serie("N", 9)) << n;
    // Back to a free number 3 for the next round, as a cancellation would leave it.
    if (!ucciso) break;
    for (bool gemello : {false, true}) {
      std::string k = ReadFileBytes(Nome("KEY", gemello));
      if (k.size() > 3 * 33) WriteFileBytes(Nome("KEY", gemello), k.substr(0, 3 * 33));
    }
  }
}

// A full disk (a small tmpfs) at any point of a new document's save: the save says so with the
// reason and writes no key, so the number stays free; once space is freed the same save works.
TEST_F(DocKillTest, AFullDiskLeavesTheNumberFreeAndSaysWhy) {
  const std::string disco = dir + "disco/";
  ASSERT_TRUE(ForceDirectories(disco));
  if (mount("tmpfs", disco.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "no tmpfs (needs root)";
  struct Smonta {
    std::string d;
    ~Smonta() { umount2(d.c_str(), MNT_DETACH); }
  } smonta{disco};
  Cartelle.CartellaDocumenti = disco;
  // A document already there, which nothing may harm.
  DocAttivo.NumDocAttivo = 1;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("VECCHIO", "V", 3);
  ASSERT_TRUE(SalvaDocumento(true));
  const std::string riempi = disco + "riempi";
  bool riuscito = false;
  int falliti = 0;
  for (int pagine = 0; pagine < 64 && !riuscito; ++pagine) {
    // Fill the disk, then give back `pagine` pages.
    WriteFileBytes(riempi, "");
    {
      FILE* f = std::fopen(riempi.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      const std::string blocco(4096, 'x');
      while (std::fwrite(blocco.data(), 1, blocco.size(), f) == blocco.size() && std::fflush(f) == 0) {
      }
      std::fclose(f);
      truncate(riempi.c_str(), std::max<off_t>(0, static_cast<off_t>(FileSize(riempi)) - pagine * 4096));
    }
    ModalDriver::Reset();
    DocAttivo.NumDocAttivo = 2;
    AzzeraChiave();
    AzzeraTestata();
    Imposta("NUOVO", "N", 9);
    for (int i = 0; i < 30; ++i) {  // lines enough to need several pages
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = "X" + std::to_string(i);
      r->Riga.Descrizione = std::string(60, 'd');
      AccodaRiga(r);
    }
    const bool salvato = SalvaDocumento(true);
    const auto testi = Testi();
    if (!salvato) {
      ++falliti;
      ASSERT_FALSE(testi.empty()) << pagine;
      EXPECT_EQ(testi.front(), "Impossibile salvare il documento N.2: disco pieno") << pagine;
      // No ghost: the number reads free in both sets, and document 1 is whole.
      for (bool gemello : {false, true}) {
        const VistoSet v = Leggi(2, gemello);
        EXPECT_TRUE(v.libero) << pagine << " " << gemello;
        EXPECT_TRUE(v.codici.empty()) << pagine;
        EXPECT_EQ(Leggi(1, gemello).codici, Serie("V", 3)) << pagine;
      }
    } else {
      riuscito = true;
      // Saved in the main set; a twin that did not fit is said, and the check mends it later.
      const VistoSet v = Leggi(2, false);
      EXPECT_EQ(v.nome, "NUOVO");
      EXPECT_EQ(v.codici.size(), 39u);
      for (const auto& t : testi) EXPECT_NE(t.find("copia di sicurezza del documento N.2: disco pieno"), std::string::npos) << t;
    }
  }
  EXPECT_GT(falliti, 2) << "the disk was full at several points of the save";
  // Space freed: the save works and reads back whole from both sets.
  DeleteFile(riempi);
  DocAttivo.NumDocAttivo = 2;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("NUOVO", "N", 9);
  ModalDriver::Reset();
  if (!riuscito) ASSERT_TRUE(SalvaDocumento(true));
  bool errori = false;
  ControllaTutto(errori);
  Cartelle.CartellaDocumenti = disco;
  for (bool gemello : {false, true}) {
    EXPECT_EQ(Leggi(2, gemello).nome, "NUOVO") << gemello;
    EXPECT_EQ(Leggi(1, gemello).codici, Serie("V", 3)) << gemello;
  }
}

// A batch of header rewrites (a transfer's marks on its sources) killed at each of its writes, or
// stopped by a full disk: every document of both sets keeps its whole old or its whole new header
// (the name and the key's mark agreeing), its lines untouched; the twin is never ahead of the main
// set; a batch left to run changes them all.
class LottoTestateTest : public DocKillTest {
 protected:
  static constexpr int kDocumenti = 4;
  std::vector<std::pair<std::string, std::string>> copia;  // files of the starting state
  void SetUp() override {
    DocKillTest::SetUp();
    for (int n = 1; n <= kDocumenti; ++n) {
      DocAttivo.NumDocAttivo = n;
      AzzeraChiave();
      AzzeraTestata();
      Imposta(("VECCHIO" + std::to_string(n)).c_str(), ("R" + std::to_string(n) + "-").c_str(), n + 1);
      ASSERT_TRUE(SalvaDocumento(true));
    }
    for (const char* e : {"KEY", "TST", "DTT"})
      for (bool g : {false, true}) copia.emplace_back(Nome(e, g), ReadFileBytes(Nome(e, g)));
  }
  void Ripristina() {
    for (const auto& [nome, byte] : copia) WriteFileBytes(nome, byte);
  }
  static bool Marca() {
    return SalvaTestateDocumenti({1, 2, 3, 4}, [](RecChiaveDoc& k, RecTestataDoc& t) {
      t.NomeDestinatario = "NUOVO" + std::to_string(t.Progressivo2);
      t.Incassato = k.Incassato = 1;
    });
  }
  // The state of n in one set: 0 old, 1 new, -1 neither (said in errore).
  int Stato(int n, bool gemello, std::string& errore) {
    const VistoSet v = Leggi(n, gemello);
    const int32_t incassato = ChiaveDoc.Incassato;
    const int32_t incassatoTestata = TestataDoc.Incassato;
    errore = v.errore;
    if (v.libero) errore += " free";
    if (v.codici != Serie(("R" + std::to_string(n) + "-").c_str(), n + 1)) errore += " lines changed";
    const bool vecchio = v.nome == "VECCHIO" + std::to_string(n) && incassato == 0 && incassatoTestata == 0;
    const bool nuovo = v.nome == "NUOVO" + std::to_string(n) && incassato == 1 && incassatoTestata == 1;
    if (!vecchio && !nuovo) errore += " torn: " + v.nome + " key " + std::to_string(incassato);
    return errore.empty() ? (nuovo ? 1 : 0) : -1;
  }
};

TEST_F(LottoTestateTest, KilledAtEachWriteEveryHeaderIsWholeOldOrNew) {
  int uccisi = 0;
  for (int chiamata = 1; chiamata <= 60; ++chiamata) {
    Ripristina();
    const bool ucciso = qortest::UccidiAllaChiamata([] { return Marca() ? 0 : 2; }, chiamata);
    uccisi += ucciso;
    for (int n = 1; n <= kDocumenti; ++n) {
      std::string ep, eg;
      const int p = Stato(n, false, ep), g = Stato(n, true, eg);
      EXPECT_GE(p, 0) << "main " << n << ", kill at " << chiamata << ":" << ep;
      EXPECT_GE(g, 0) << "twin " << n << ", kill at " << chiamata << ":" << eg;
      EXPECT_LE(g, p) << "twin ahead of the main set: " << n << ", kill at " << chiamata;
      if (!ucciso) EXPECT_EQ(p + g, 2) << "a whole batch changes both sets: " << n;
      ModalDriver::Reset();
      DocAttivo.NumDocAttivo = n;
      ASSERT_TRUE(LeggiDocumento()) << n << ", kill at " << chiamata;
      EXPECT_TRUE(ModalDriver::Shown().empty()) << n << ", kill at " << chiamata;
      EXPECT_EQ(TestataDoc.NomeDestinatario, (p ? "NUOVO" : "VECCHIO") + std::to_string(n)) << chiamata;
    }
    if (!ucciso) break;
  }
  EXPECT_GT(uccisi, 4) << "the batch was killed at its writes";
}

TEST_F(LottoTestateTest, AFullDiskSaysSoAndLeavesEveryHeaderOld) {
  const int64_t testate = static_cast<int64_t>(ReadFileBytes(Nome("TST")).size());
  const int esito = qortest::EsitoInFiglio([testate] {
    // Room for one more header, not for the four of the batch.
    qortest::LimitaDimensioneFile(testate + DIM_TESTATA_DOC);
    ModalDriver::Reset();
    if (Marca()) return 1;
    const auto testi = Testi();
    return !testi.empty() && testi.front() == "Impossibile salvare il documento N.1: disco pieno" ? 0 : 2;
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(ReadFileBytes(Nome("TST")).size(), static_cast<size_t>(testate)) << "nothing appended stays";
  for (int n = 1; n <= kDocumenti; ++n)
    for (bool g : {false, true}) {
      std::string e;
      EXPECT_EQ(Stato(n, g, e), 0) << n << " " << g << e;
    }
  EXPECT_TRUE(Marca()) << "space back: the batch goes through";
  for (int n = 1; n <= kDocumenti; ++n) {
    std::string e;
    EXPECT_EQ(Stato(n, false, e), 1) << n << e;
  }
}

// Numbers a batch must not write: a free key (a document cancelled meanwhile), a number past the
// end of the key file, a header whose own check fails. They stay as they are; the rest is written.
TEST_F(LottoTestateTest, FreeNumbersAndDamagedHeadersAreLeftAlone) {
  // 2 cancelled, 3's main header damaged in one byte.
  std::string k = ReadFileBytes(Nome("KEY"));
  RecChiaveDoc libera = ChiaveAzzerata();
  TRecBuf b(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(libera, b);
  k.replace(2 * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC, b.Bytes());
  WriteFileBytes(Nome("KEY"), k);
  std::string t = ReadFileBytes(Nome("TST"));
  const int32_t record3 = Chiave(3).RecordTestata;
  t[record3 * DIM_TESTATA_DOC + 100] ^= 0x5A;
  WriteFileBytes(Nome("TST"), t);
  ASSERT_TRUE(SalvaTestateDocumenti({1, 2, 3, 4, 9}, [](RecChiaveDoc& c, RecTestataDoc& h) {
    h.NomeDestinatario = "NUOVO" + std::to_string(h.Progressivo2);
    h.Incassato = c.Incassato = 1;
  }));
  EXPECT_EQ(ReadFileBytes(Nome("KEY")).substr(2 * DIM_CHIAVE_DOC, 2 * DIM_CHIAVE_DOC),
            k.substr(2 * DIM_CHIAVE_DOC, 2 * DIM_CHIAVE_DOC))
      << "keys 2 and 3 untouched";
  EXPECT_EQ(ReadFileBytes(Nome("KEY")).size(), k.size()) << "no key for 9";
  EXPECT_EQ(ReadFileBytes(Nome("TST")).size(), t.size() + 2 * DIM_TESTATA_DOC) << "headers of 1 and 4 only";
  for (int n : {1, 4}) {
    std::string e;
    EXPECT_EQ(Stato(n, false, e), 1) << n << e;
    EXPECT_EQ(Stato(n, true, e), 1) << n << e;
  }
}

// A last number that no key can carry is damaged: said with the file's name and not used; the
// keys give the next number. A number so far past the key file that the free keys in between
// would fill the disk is refused before anything is written.
TEST_F(DocKillTest, AHugeLastNumberIsDamagedAndAHugeGapIsRefused) {
  CopiaFixture();
  const std::string key = ReadFileBytes(Nome("KEY"));
  struct Caso {
    const char* nid;
    bool letto;
    int32_t prossimo;
  } casi[] = {{"100000000", false, 3}, {"2147483647", false, 3}, {"99999999", false, 3},
              {"2", true, 3}, {"99999998", true, 99999999}};
  for (const auto& c : casi) {
    WriteFileBytes(Nome("NID"), std::string(c.nid) + "\r\n");
    ModalDriver::Reset();
    EXPECT_EQ(LeggiProssimoNumero(), c.letto) << c.nid;
    EXPECT_EQ(DocAttivo.NumDocAttivo, c.prossimo) << c.nid;
    const auto testi = Testi();
    if (c.letto) {
      EXPECT_TRUE(testi.empty()) << c.nid;
    } else {
      ASSERT_EQ(testi.size(), 1u) << c.nid;
      EXPECT_EQ(testi[0], "Il file " + ExtractFileName(Nome("NID")) + " è danneggiato: l'ultimo numero " + c.nid +
                              " supera il massimo (99999998), non viene usato");
    }
  }
  struct Salvataggio {
    int32_t numero;
    std::string motivo;
  } salvataggi[] = {{99999999, "il numero supera il massimo (99999998)"},
                    {3 + BucoChiaviMassimo + 1,
                     "il numero supera di oltre 100000 l'ultimo del file " + ExtractFileName(Nome("KEY"))}};
  const std::string tst = ReadFileBytes(Nome("TST")), dtt = ReadFileBytes(Nome("DTT"));
  for (const auto& s : salvataggi) {
    DocAttivo.NumDocAttivo = s.numero;
    AzzeraChiave();
    AzzeraTestata();
    Imposta("NUOVO", "N", 2);
    ModalDriver::Reset();
    EXPECT_FALSE(SalvaDocumento(true)) << s.numero;
    EXPECT_EQ(Testi(), (std::vector<std::string>{"Impossibile salvare il documento N." + std::to_string(s.numero) + ": " +
                                                 s.motivo}));
    EXPECT_EQ(ReadFileBytes(Nome("KEY")), key) << "no key written";
    EXPECT_EQ(ReadFileBytes(Nome("TST")), tst) << "nothing appended";
    EXPECT_EQ(ReadFileBytes(Nome("DTT")), dtt);
  }
  // A gap within bounds is filled with exactly the free keys in between.
  DocAttivo.NumDocAttivo = 3 + 5;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("NUOVO", "N", 2);
  ASSERT_TRUE(SalvaDocumento(true));
  EXPECT_EQ(ReadFileBytes(Nome("KEY")).size(), 9u * 33);
}

// Several damaged files of one set at once: a header cut short with no twin header file is said
// and never taken by a new document; a key file cut short with no last number and a damaged twin
// header file keeps document 2, and the new document goes past it.
TEST_F(DocKillTest, SeveralDamagedFilesNeverLoseADocumentSilently) {
  CopiaFixture();
  WriteFileBytes(Nome("TST"), ReadFileBytes(Nome("TST")).substr(0, DIM_TESTATA_DOC + 1000));
  DeleteFile(Nome("TST", true));
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 2;
  EXPECT_FALSE(LeggiDocumento());
  EXPECT_EQ(Testi(), (std::vector<std::string>{"Nella lettura del documento N.2"}));
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "ROSSI SPA");
  // A new document's header goes after the cut one, which stays where document 2 expects it.
  DocAttivo.NumDocAttivo = 3;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("NUOVO", "N", 2);
  ASSERT_TRUE(SalvaDocumento(true));
  EXPECT_EQ(Chiave(3).RecordTestata, 2);
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 2;
  EXPECT_FALSE(LeggiDocumento()) << "document 2 never shows the new header";
  EXPECT_NE(TestataDoc.NomeDestinatario, "NUOVO");
  DocAttivo.NumDocAttivo = 3;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "NUOVO");
  // The check lists document 2 as not mendable.
  bool errori = false;
  ControllaTutto(errori);
  EXPECT_TRUE(errori);
  const auto lista = qortest::ReadLines(CreaNomeErroriArchivio());
  ASSERT_FALSE(lista.empty());
  const std::string tutta = qortest::JoinLines(lista);
  EXPECT_NE(tutta.find("k=2 nella Testata (Key=2) - (Test=0)"), std::string::npos) << tutta;
  EXPECT_NE(tutta.find("k=2 non riparabile: anche la copia di sicurezza è danneggiata o mancante"), std::string::npos)
      << tutta;

  // Key file four bytes short, no last number, twin header file damaged.
  CopiaFixture();
  const std::string key = ReadFileBytes(Nome("KEY"));
  WriteFileBytes(Nome("KEY"), key.substr(0, key.size() - 4));
  DeleteFile(Nome("NID"));
  WriteFileBytes(Nome("TST", true), ReadFileBytes(Nome("TST", true)).substr(0, 100));
  EXPECT_FALSE(LeggiProssimoNumero());
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3) << "the key cut short still holds number 2";
  // A new document proposed at 2 (as a station that read the number earlier) goes to 3.
  DocAttivo.NumDocAttivo = 2;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("NUOVO", "N", 2);
  ModalDriver::Reset();
  ASSERT_TRUE(SalvaDocumento(true));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "BIANCHI SRL");
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C3"}));
}

// The main key file missing: the next new document used to write keys 1..N-1 as free ones, the
// documents then read empty and the check freed them in the twin too. The keys are rebuilt from
// the headers, whatever the answer to the question whether to create the file.
TEST_F(DocKillTest, AMissingKeyFileIsRebuiltFromTheHeadersNeverFreed) {
  struct Caso {
    const char* nome;
    bool modificaPrima;  // an existing document saved first, the create question answered
    bool risposta;
    bool gemelloSenzaChiavi;
  } casi[] = {{"nuovo documento", false, false, false},
              {"modifica con No, poi nuovo", true, false, false},
              {"modifica con Si, poi nuovo", true, true, false},
              {"nuovo documento, copia senza chiavi", false, false, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    CopiaFixture();
    DeleteFile(Nome("KEY"));
    if (c.gemelloSenzaChiavi) DeleteFile(Nome("KEY", true));
    ModalDriver::Reset();
    if (c.modificaPrima) {
      qortest::Rispondi(c.risposta);
      DocAttivo.NumDocAttivo = 2;
      ASSERT_TRUE(LeggiDocumento());
      EXPECT_EQ(TestataDoc.NomeDestinatario, "BIANCHI SRL");
      TestataDoc.NomeDestinatario = "BIANCHI MODIFICATO";
      EXPECT_EQ(SalvaDocumento(false), c.risposta);
    }
    DocAttivo.NumDocAttivo = 3;
    AzzeraChiave();
    AzzeraTestata();
    Imposta("NUOVO", "N", 2);
    ASSERT_TRUE(SalvaDocumento(true));
    EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
    EXPECT_EQ(Chiave(1).Stato, 'N');
    EXPECT_EQ(Chiave(2).Stato, 'N');
    struct Atteso {
      int n;
      std::string nome;
      std::vector<std::string> codici;
    } attesi[] = {{1, "ROSSI SPA", {"A1", "B2"}},
                  {2, c.modificaPrima && c.risposta ? "BIANCHI MODIFICATO" : "BIANCHI SRL", {"C3"}},
                  {3, "NUOVO", Serie("N", 2)}};
    for (int giro = 0; giro < 2; ++giro) {
      for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.n);
        DocAttivo.NumDocAttivo = a.n;
        ASSERT_TRUE(LeggiDocumento());
        EXPECT_EQ(TestataDoc.NomeDestinatario, a.nome);
        EXPECT_EQ(Codici(), a.codici);
      }
      // The check finds every document in the main set and frees none in the twin.
      bool errori = false;
      ControllaTutto(errori);
    }
    for (int n : {1, 2, 3}) EXPECT_EQ(Chiave(n, true).Stato, 'N') << n;
  }
}

// This process keeps the numbers of the headers it has seen, so that a save does not read them all
// again. Another station's save changes the header file under it: a document that station saved,
// whose keys were then lost, must still keep its number.
TEST_F(DocKillTest, AHeaderAnotherStationAppendedIsSeenWhenItsKeyIsLost) {
  for (int n : {1, 2}) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    Imposta(n == 1 ? "PRIMO" : "SECONDO", "P", 2);
    ASSERT_TRUE(SalvaDocumento(true));
  }
  const std::string key = ReadFileBytes(Nome("KEY")), keyGemello = ReadFileBytes(Nome("KEY", true));
  const pid_t altra = qortest::AvviaFiglio([&] {
    DocAttivo.NumDocAttivo = 3;
    AzzeraChiave();
    AzzeraTestata();
    Imposta("ALTRA STAZIONE", "S", 3);
    if (!SalvaDocumento(true)) return 2;
    AggiornaUltimoNumero();
    return 0;
  });
  ASSERT_EQ(qortest::EsitoFiglio(altra), 0);
  // Both key files lose document 3's key (a copy of the keys from before it).
  WriteFileBytes(Nome("KEY"), key);
  WriteFileBytes(Nome("KEY", true), keyGemello);
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 3;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("NUOVO", "N", 2);
  ASSERT_TRUE(SalvaDocumento(true));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 4) << "number 3 has its header";
  DocAttivo.NumDocAttivo = 3;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "ALTRA STAZIONE");
  EXPECT_EQ(Codici(), Serie("S", 3));
  DocAttivo.NumDocAttivo = 4;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "NUOVO");
}

// Four files damaged at once (both key files cut before document 2, the twin's headers and lines
// cut): a new document proposed at 2 (as by a station that read the number earlier) used to be
// written over it. Document 2's header is readable and the last number reaches it, so the number
// is taken and its key comes back from the header.
TEST_F(DocKillTest, ANewDocumentNeverTakesTheNumberOfAReadableHeader) {
  CopiaFixture();
  const std::string key = ReadFileBytes(Nome("KEY"));
  WriteFileBytes(Nome("KEY"), key.substr(0, 2 * DIM_CHIAVE_DOC));
  WriteFileBytes(Nome("KEY", true), key.substr(0, 2 * DIM_CHIAVE_DOC));
  WriteFileBytes(Nome("TST", true), ReadFileBytes(Nome("TST", true)).substr(0, 100));
  WriteFileBytes(Nome("DTT", true), ReadFileBytes(Nome("DTT", true)).substr(0, 100));
  DocAttivo.NumDocAttivo = 2;
  AzzeraChiave();
  AzzeraTestata();
  Imposta("NUOVO", "N", 2);
  ModalDriver::Reset();
  ASSERT_TRUE(SalvaDocumento(true));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 3);
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "BIANCHI SRL");
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C3"}));
  DocAttivo.NumDocAttivo = 3;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.NomeDestinatario, "NUOVO");
}

// The check rewrites a twin that lags behind a whole main set, and a main set from a whole twin.
TEST_F(DocKillTest, TheCheckMendsEitherSetFromTheOther) {
  CopiaFixture();
  std::string gemelli[5];
  const char* est[] = {"KEY", "TST", "DTT", "NID", "DAT"};
  for (int i = 0; i < 5; ++i) gemelli[i] = ReadFileBytes(Nome(est[i], true));
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiDocumento());
  Imposta("CAMBIATO", "Z", 4);
  ASSERT_TRUE(SalvaDocumento(false));
  for (int i = 0; i < 5; ++i) WriteFileBytes(Nome(est[i], true), gemelli[i]);  // the twin lags
  bool errori = false;
  ControllaTutto(errori);
  EXPECT_TRUE(errori);
  auto lista = qortest::ReadLines(CreaNomeErroriArchivio());
  ASSERT_FALSE(lista.empty());
  EXPECT_NE(lista[0].find("k=1 copia di sicurezza diversa: riscritta dall'archivio principale"), std::string::npos)
      << lista[0];
  EXPECT_EQ(Leggi(1, true).nome, "CAMBIATO");
  EXPECT_EQ(Leggi(1, true).codici, Serie("Z", 4));
  // Now the main header of document 2 is damaged: mended from the twin.
  std::string t = ReadFileBytes(Nome("TST"));
  t[DIM_TESTATA_DOC + 2977] = 9;
  WriteFileBytes(Nome("TST"), t);
  ControllaTutto(errori);
  EXPECT_TRUE(errori);
  EXPECT_EQ(ControlliDoc.ErroriTestata, 1);
  lista = qortest::ReadLines(CreaNomeErroriArchivio());
  ASSERT_GE(lista.size(), 2u);
  EXPECT_NE(lista[0].find("k=2 nella Testata (Key=2) - (Test=9)"), std::string::npos) << lista[0];
  EXPECT_NE(lista[1].find("k=2 ripristinato dalla copia di sicurezza"), std::string::npos) << lista[1];
  ControllaTutto(errori);
  EXPECT_FALSE(errori);
  EXPECT_EQ(Leggi(2, false).nome, "BIANCHI SRL");
}

// A posting adds invoice 2 to the main set while the twin set is missing, and a read of invoice 1
// (on another station, or inside the posting itself) would copy the main set to the twins; the
// posting is then undone (killed and undone by the next start, or given up). The twins never
// hold what the undo took back, so invoice 2 stays free instead of coming back from them.
TEST_F(DocFileTest, AnUndoneInvoiceNeverComesBackFromTwinsMadeDuringItsPosting) {
  for (const bool altraStazione : {true, false}) {
    SCOPED_TRACE(altraStazione ? "read by another station" : "read inside the posting");
    TearDown();
    SetUp();
    DocAttivo.NumDocAttivo = 1;
    SalvaNuovo("PRIMO", {{"P", 1}});
    for (const char* e : {"KEY", "TST", "DTT", "NID", "DAT"})
      if (FileExists(Nome(e, true))) ASSERT_TRUE(DeleteFile(Nome(e, true)));
    ASSERT_FALSE(FileExists(Nome("KEY", true)));
    const std::string scritta = dati + "scritta", letta = dati + "letta";
    auto aspetta = [](const std::string& f) {
      for (int i = 0; i < 10000 && !FileExists(f); ++i) usleep(1000);
      return FileExists(f);
    };
    auto leggiUno = [] {
      DocAttivo.NumDocAttivo = 1;
      return LeggiDocumento() && TestataDoc.NomeDestinatario == "PRIMO";
    };
    // Invoice 2 into the main set alone, as a posting's header and mark writes change it.
    auto scriviDue = [] {
      DocAttivo.NumDocAttivo = 2;
      AzzeraChiave();
      AzzeraTestata();
      TestataDoc.NomeDestinatario = "ANNULLATA";
      TestataDoc.NumeroDoc = 2;
      TestataDoc.Progressivo2 = 2;
      ChiaveDoc.Progressivo = 2;
      ChiaveDoc.CodiceDestinatario = 7;
      Righe({{"A", 1}});
      ScriviRigheDocumento(true, false, false);
      ScriviTestataDocumento(true, false, false);
      ScriviChiaveDocumento(true, false, false);
    };
    if (altraStazione) {
      const pid_t registra = qortest::AvviaFiglio([&] {
        TRegistrazione reg("Fattura N. 2");
        if (!reg.Attiva()) return 1;
        scriviDue();
        qortest::WriteFileBytes(scritta, "x");
        aspetta(letta);
        for (;;) pause();  // killed before it confirms
      });
      ASSERT_TRUE(aspetta(scritta));
      EXPECT_TRUE(leggiUno());
      qortest::WriteFileBytes(letta, "x");
      kill(registra, SIGKILL);
      EXPECT_EQ(qortest::EsitoFiglio(registra), 128 + SIGKILL);
      ModalDriver::Reset();
      // A posting keeps its changes in memory until its commit: killed before it, it left the
      // disk as it was and no journal to undo.
      EXPECT_EQ(RecuperaRegistrazioniInterrotte(), 0);
    } else {
      TRegistrazione reg("Fattura N. 2");
      ASSERT_TRUE(reg.Attiva());
      scriviDue();
      EXPECT_TRUE(leggiUno());
      reg.Annulla();
    }
    EXPECT_TRUE(leggiUno());
    DocAttivo.NumDocAttivo = 2;
    LeggiDocumento();
    EXPECT_NE(TestataDoc.NomeDestinatario, "ANNULLATA");
    EXPECT_TRUE(ChiaveLibera(ChiaveDoc) || ChiaveDoc.CodiceDestinatario == 0);
  }
}

}  // namespace qoglDoc_test
