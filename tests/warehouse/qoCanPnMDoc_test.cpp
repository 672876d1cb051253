// Removing one document's movements from a year's journal or current-quantity file: the match,
// the order and numbering of what is kept, the backups and a failure that leaves the year whole.
#include <gtest/gtest.h>

#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"

namespace {

struct Mov {
  uint16_t tipo;
  int giorno, mese;
  const char* codice;
  const char* doc;
  const char* nome;
};

class CanPnMDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static void Scrivi(const std::vector<Mov>& movimenti, bool quantita) {
    for (const Mov& x : movimenti) {
      RecMovMag m;
      m.TipoMov = x.tipo;
      m.Giorno = static_cast<uint16_t>(x.giorno);
      m.Mese = static_cast<uint16_t>(x.mese);
      m.Anno = 2025;
      m.CodArt = x.codice;
      m.NumDoc = x.doc;
      m.Nominativo = x.nome;
      m.Qta = 1;
      ASSERT_TRUE(ScriviMovimentoMag(m, quantita));
    }
  }
  // Document number of each movement of the file, in file order, and the record numbers.
  static std::vector<std::string> Documenti(bool quantita, std::vector<int32_t>* numeri = nullptr) {
    std::vector<std::string> v;
    EXPECT_FALSE(ApriPnotaMag(2025, true, quantita) == false);
    const int32_t n = ContaRecordPnotaMag();
    for (int32_t i = 1; i < n; ++i) {
      RecMovMag m;
      LeggiMovimentoMag(i, m);
      v.push_back(m.NumDoc + ":" + m.CodArt);
      if (numeri) numeri->push_back(m.NumRec);
    }
    ChiudiPnot(2025);
    return v;
  }
  static std::vector<std::string> Errori() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(CanPnMDocTest, RemovesTheDocumentsMovementsAndRewritesTheRestInDateOrder) {
  Scrivi({{3, 5, 3, "A", "12", "Rossi Srl"},
          {3, 5, 3, "B", "7", "ROSSI SRL "},   // the document: name without case and blanks
          {3, 5, 3, "C", "3", "Bianchi"},
          {3, 4, 3, "D", "7", "Rossi Srl"},    // the document on another day
          {4, 4, 3, "E", "7", "Rossi Srl"},    // another kind
          {3, 4, 3, "", "9", "Rossi Srl"},     // a blank registration
          {3, 2, 3, "F", "X1", "Verdi"},       // not a number: first of its date
          {3, 2, 3, "G", "7", "Verdi"}},       // another recipient
         false);
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  EXPECT_TRUE(CancellaRegistrazioniMag(2025, 3, " 7", "rossi srl", false));
  std::vector<int32_t> numeri;
  EXPECT_EQ(Documenti(false, &numeri),
            (std::vector<std::string>{"X1:F", "7:G", "7:E", "3:C", "12:A"}));
  EXPECT_EQ(numeri, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false) + ".SAV"), prima);
  EXPECT_TRUE(Errori().empty());
}

TEST_F(CanPnMDocTest, BothFilesKeepTheirOwnBackupAndAMissIsReported) {
  Scrivi({{3, 1, 2, "A", "5", "Rossi"}, {3, 1, 2, "B", "6", "Rossi"}}, false);
  Scrivi({{3, 1, 2, "A", "5", "Rossi"}}, true);
  const std::string giornale = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  const std::string quantita = qortest::ReadFileBytes(PercorsoPnotaMag(2025, true));
  EXPECT_TRUE(CancellaMovimentiDocumentoMag(2025, 3, "5", "Rossi", true));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.a25.SAV"), giornale);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.q25.SAV"), quantita);
  EXPECT_EQ(Documenti(false), std::vector<std::string>{"6:B"});
  EXPECT_TRUE(Documenti(true).empty());

  // Nothing of the document left: each file says so and stays as it is.
  const std::string ora = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  ModalDriver::Reset();
  EXPECT_FALSE(CancellaMovimentiDocumentoMag(2025, 3, "5", "Rossi", true));
  EXPECT_EQ(Errori(), (std::vector<std::string>{"Errore: Movimenti non trovati",
                                                "Errore: Registrazioni di prima nota magazzino non trovate"}));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), ora);
}

TEST_F(CanPnMDocTest, AYearWithoutAFileChangesNothing) {
  EXPECT_FALSE(CancellaRegistrazioniMag(2024, 3, "5", "Rossi", false));
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2024, false)));
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: Registrazioni di prima nota magazzino non trovate"});
}

}  // namespace
