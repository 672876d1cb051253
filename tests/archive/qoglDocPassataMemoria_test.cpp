// The blocks' memory kept from one pass to the next (TMemoriaPassate, a transfer's batches) is
// not cleared: a later pass must read what the files hold now, never a record left in that memory
// by an earlier pass, whether over another set with fewer records or over the same set changed
// meanwhile by another station.
#include <gtest/gtest.h>

#include <string>

#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoglDocPassataMemoria_test {

class PassataMemoriaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
  }
  static void Salva(int anno, int da, int a) {
    DocAttivo.AnnoLavoro = anno;
    for (int n = da; n <= a; ++n) {
      DocAttivo.NumDocAttivo = n;
      AzzeraChiave();
      AzzeraTestata();
      TestataDoc.NomeDestinatario = "NOME" + std::to_string(anno) + "-" + std::to_string(n);
      TestataDoc.NumeroDoc = n;
      SvuotaRighe();
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = "R" + std::to_string(anno) + "-" + std::to_string(n);
      r->Riga.Quantita = 1;
      r->Riga.CodiceIva = 22;
      AccodaRiga(r);
      ASSERT_TRUE(SalvaDocumento(true)) << n;
    }
  }
  static std::string Letto(int anno, int n) {
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.NumDocAttivo = n;
    if (!LeggiTestataDocumento()) return "illeggibile";
    std::string errore;
    LeggiRigheDocumento(true, false, false, errore, false);
    std::string s = TestataDoc.NomeDestinatario + "|";
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) s += r->Riga.Codice + ",";
    return s + errore;
  }
  static std::string Atteso(int anno, int n) {
    const std::string d = std::to_string(anno) + "-" + std::to_string(n);
    return "NOME" + d + "|R" + d + ",";
  }
};

TEST_F(PassataMemoriaTest, ALaterPassReadsTheFilesNotWhatAnEarlierOneLeftInTheMemory) {
  Salva(2024, 1, 120);
  Salva(2025, 1, 3);
  // A number past the end of the short set, read with no pass: as it must read in one.
  const std::string assente4 = Letto(2025, 4), assente60 = Letto(2025, 60);
  ASSERT_EQ(assente60.find("2024"), std::string::npos);
  TMemoriaPassate memoria;
  {
    TPassataDocumenti passata;
    for (int n = 1; n <= 120; ++n) ASSERT_EQ(Letto(2024, n), Atteso(2024, n)) << n;
  }
  {
    // Another set, far shorter, in the same memory: what lies past its end is not there.
    TPassataDocumenti passata;
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Letto(2025, n), Atteso(2025, n)) << n;
    EXPECT_EQ(Letto(2025, 4), assente4);
    EXPECT_EQ(Letto(2025, 60), assente60);
  }
  // Another station saves a document of the first set anew between the passes.
  ASSERT_EQ(qortest::EsitoInFiglio([] {
              DocAttivo.AnnoLavoro = 2024;
              DocAttivo.NumDocAttivo = 60;
              if (!LeggiDocumento()) return 1;
              TestataDoc.NomeDestinatario = "ALTRA";
              return SalvaDocumento(false) ? 0 : 2;
            }),
            0);
  {
    TPassataDocumenti passata;
    EXPECT_EQ(Letto(2024, 60), "ALTRA|R2024-60,");
    for (int n = 1; n <= 120; ++n)
      if (n != 60) EXPECT_EQ(Letto(2024, n), Atteso(2024, n)) << n;
  }
}

}  // namespace qoglDocPassataMemoria_test
