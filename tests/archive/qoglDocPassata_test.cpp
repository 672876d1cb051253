// A pass over many documents keeps blocks of their files: the program's own writes (a posting's
// marks and saves, which reach the disk only at the commit) must show in them at once, and
// another station's save must drop them.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoglDocPassata_test {

class PassataTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.TipoDocAttivo = 1;
  }
  // Documents 1..n, each with its name and two lines named after it.
  static void Salva(int da, int a) {
    for (int n = da; n <= a; ++n) {
      DocAttivo.NumDocAttivo = n;
      AzzeraChiave();
      AzzeraTestata();
      TestataDoc.NomeDestinatario = "NOME" + std::to_string(n);
      TestataDoc.NumeroDoc = n;
      ChiaveDoc.CodiceDestinatario = 7;
      SvuotaRighe();
      for (const char* c : {"A", "B"}) {
        RecRigaDoc* r = NuovaRiga();
        r->Riga.Codice = c + std::to_string(n);
        r->Riga.Quantita = n;
        r->Riga.CodiceIva = 22;
        AccodaRiga(r);
      }
      ASSERT_TRUE(SalvaDocumento(true)) << n;
    }
  }
  // Key, header and lines of n as this process reads them now: "name|phase bits in key and
  // header|lines".
  static std::string Letto(int n) {
    DocAttivo.NumDocAttivo = n;
    if (!LeggiTestataDocumento()) return "illeggibile";
    std::string errore;
    LeggiRigheDocumento(true, false, false, errore, false);
    std::string s = TestataDoc.NomeDestinatario + "|" + std::to_string(ChiaveDoc.Aggiornamenti) +
                    std::to_string(TestataDoc.Aggiornamenti) + "|";
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) s += r->Riga.Codice + ",";
    return s + errore;
  }
};

TEST_F(PassataTest, APostingsOwnMarksAndSavesShowInThePassAtOnce) {
  constexpr int kDoc = 400, kPasso = 100;  // each group's documents lie in blocks far apart
  Salva(1, kDoc);
  std::vector<std::string> visti(kDoc + 2);
  {
    TRegistrazione reg("Prova dei blocchi");
    ASSERT_TRUE(reg.Attiva());
    TPassataDocumenti passata;
    for (int g = 1; g <= kPasso; ++g) {
      std::vector<int32_t> gruppo;
      for (int n = g; n <= kDoc; n += kPasso) {
        EXPECT_EQ(Letto(n), "NOME" + std::to_string(n) + "|00|A" + std::to_string(n) + ",B" + std::to_string(n) + ",") << n;
        gruppo.push_back(n);
      }
      DocAttivo.NumDocAttivo = g;
      ASSERT_TRUE(SalvaTestateDocumenti(gruppo, [](RecChiaveDoc& k, RecTestataDoc& h) { h.Aggiornamenti = k.Aggiornamenti = 2; }));
      for (int n : gruppo) {
        EXPECT_EQ(Letto(n), "NOME" + std::to_string(n) + "|22|A" + std::to_string(n) + ",B" + std::to_string(n) + ",") << n;
        visti[static_cast<size_t>(n)] = Letto(n);
      }
      // The next group's documents share those blocks and are not marked.
      if (g < kPasso) EXPECT_EQ(Letto(g + 1).rfind("NOME" + std::to_string(g + 1) + "|00|", 0), 0u) << g;
    }
    // A document saved in the pass (appended past the blocks read) and one saved over.
    Salva(kDoc + 1, kDoc + 1);
    EXPECT_EQ(Letto(kDoc + 1), "NOME401|00|A401,B401,");
    DocAttivo.NumDocAttivo = 7;
    ASSERT_TRUE(LeggiDocumento());
    TestataDoc.NomeDestinatario = "CAMBIATO";
    ASSERT_TRUE(SalvaDocumento(false));
    EXPECT_EQ(Letto(7), "CAMBIATO|22|A7,B7,");
    visti[7] = Letto(7);
    visti[kDoc + 1] = Letto(kDoc + 1);
    ASSERT_TRUE(reg.Conferma());
  }
  // What the pass read is what the files hold after the commit.
  for (int n = 1; n <= kDoc + 1; ++n) {
    EXPECT_EQ(Letto(n), visti[static_cast<size_t>(n)]) << n;
  }
}

// Run in a process of its own, as another station: document n saved anew under the name "ALTRA".
int RinominaAltraStazione(int32_t n) {
  DocAttivo.NumDocAttivo = n;
  if (!LeggiDocumento()) return 1;
  TestataDoc.NomeDestinatario = "ALTRA";
  return SalvaDocumento(false) ? 0 : 2;
}

TEST_F(PassataTest, AnotherStationsSaveDropsTheBlocksOfThePass) {
  Salva(1, 200);
  TPassataDocumenti passata;
  EXPECT_EQ(Letto(150), "NOME150|00|A150,B150,");
  EXPECT_EQ(Letto(151), "NOME151|00|A151,B151,");
  // Another station (a process of its own) saves 150 anew and marks 151 in place.
  ASSERT_EQ(qortest::EsitoInFiglio([] {
              if (const int e = RinominaAltraStazione(150)) return e;
              DocAttivo.NumDocAttivo = 151;
              return SalvaTestateDocumenti({151}, [](RecChiaveDoc& k, RecTestataDoc& h) { h.Aggiornamenti = k.Aggiornamenti = 1; }) ? 0 : 3;
            }),
            0);
  EXPECT_EQ(Letto(150), "ALTRA|00|A150,B150,");
  EXPECT_EQ(Letto(151), "NOME151|11|A151,B151,");
  EXPECT_EQ(Letto(149), "NOME149|00|A149,B149,");
}

// Inside a posting, a set whose files the posting has changed is held by it; another set is not:
// a change another station makes in place in the lines of a year the posting has not touched
// shows in the pass, after the posting marked documents of another year.
TEST_F(PassataTest, APostingsHeldSetDoesNotHideAnotherSetsChange) {
  DocAttivo.AnnoLavoro = 2023;
  Salva(1, 200);
  const std::string righe2023 = CreaNomeFileDoc("DTT", false);
  DocAttivo.AnnoLavoro = 2024;
  Salva(1, 200);
  TRegistrazione reg("Prova dei set");
  ASSERT_TRUE(reg.Attiva());
  TPassataDocumenti passata;
  DocAttivo.AnnoLavoro = 2023;
  EXPECT_EQ(Letto(150), "NOME150|00|A150,B150,");
  DocAttivo.AnnoLavoro = 2024;
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(SalvaTestateDocumenti({1, 150}, [](RecChiaveDoc& k, RecTestataDoc& h) { h.Aggiornamenti = k.Aggiornamenti = 2; }));
  EXPECT_EQ(Letto(150), "NOME150|22|A150,B150,");
  DocAttivo.AnnoLavoro = 2023;
  EXPECT_EQ(Letto(150), "NOME150|00|A150,B150,");
  // Another station rewrites a line of 2023's document 150 where it lies.
  ASSERT_EQ(qortest::EsitoInFiglio([&righe2023] {
              std::fstream f(righe2023, std::ios::in | std::ios::out | std::ios::binary);
              std::string tutto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
              const size_t a = tutto.find("A150");
              if (a == std::string::npos) return 1;
              f.seekp(static_cast<std::streamoff>(a));
              f.write("Z150", 4);
              return f.good() ? 0 : 2;
            }),
            0);
  DocAttivo.AnnoLavoro = 2023;
  EXPECT_NE(Letto(150).find("Z150"), std::string::npos) << Letto(150);
  DocAttivo.AnnoLavoro = 2024;
  EXPECT_EQ(Letto(150), "NOME150|22|A150,B150,");
  ASSERT_TRUE(reg.Conferma());
}

// An analysis's pass looks at its files at intervals: another station's save shows once the
// interval since its last look has passed, in the file it changed and in the other files alike.
TEST_F(PassataTest, AnAnalysisPassSeesAnotherStationsSaveAfterItsInterval) {
  Salva(1, 200);
  TPassataDocumenti passata(TPassataDocumenti::Controllo::AIntervalli);
  EXPECT_EQ(Letto(150), "NOME150|00|A150,B150,");
  EXPECT_EQ(Letto(151), "NOME151|00|A151,B151,");
  ASSERT_EQ(qortest::EsitoInFiglio([] { return RinominaAltraStazione(150); }), 0);
  std::this_thread::sleep_for(std::chrono::microseconds(2 * TPassataDocumenti::kIntervalloControlloUs));
  EXPECT_EQ(Letto(150), "ALTRA|00|A150,B150,");
  EXPECT_EQ(Letto(149), "NOME149|00|A149,B149,");
}

}  // namespace qoglDocPassata_test
