// Removing one document's movements from a year's journal or current-quantity file: the match,
// the order and numbering of what is kept, the backups and a failure that leaves the year whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/qoglChiaviMag.h"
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

// Documents that share the number's text "01" and the name "Rossi" on one day: sales invoice 1
// (kind 1) whose kit made a production load of A1 and unloaded D4, purchase invoice 1 (kind 5) of
// a supplier Rossi loading B2, and DdT 1 posted before the keys (a sale of A1 and its production,
// no key). Each removal takes its own document's movements and no other's; the keys that stay
// follow their movements to their new numbers.
TEST_F(CanPnMDocTest, EachDocumentIsRemovedByItsKeyAndNoOther) {
  const ChiaveDocMag vendita{1, 2025, 0, 1}, acquisto{5, 2025, 0, 1}, ddt{2, 2025, 0, 1};
  struct Voce {
    uint16_t tipo;
    const char* codice;
    const ChiaveDocMag* chiave;
  };
  const std::vector<Voce> voci = {{6, "A1", &vendita}, {7, "D4", &vendita}, {1, "B2", &acquisto},
                                  {6, "A1", nullptr},  {3, "A1", nullptr}};
  struct Caso {
    const char* nome;
    int tipo;
    ChiaveDocMag chiave;
    std::vector<std::string> restano;
    std::vector<std::string> chiaviRestano;  // "record:kind" of the keys left
  };
  const Caso casi[] = {
      {"purchase invoice", 1, acquisto, {"01:A1", "01:D4", "01:A1", "01:A1"}, {"1:1", "2:1"}},
      {"sales invoice", 4, vendita, {"01:B2", "01:A1", "01:A1"}, {"1:5"}},
      {"delivery note posted before the keys", 3, ddt, {"01:A1", "01:D4", "01:B2"}, {"1:1", "2:1", "3:5"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    CancellaPnotaMag(2025, false);
    std::filesystem::remove(PercorsoChiaviMag(2025));
    {
      TMovimentiDocumento scritti;
      for (const Voce& v : voci) {
        RecMovMag m;
        m.TipoMov = v.tipo;
        m.Giorno = 10, m.Mese = 3, m.Anno = 2025;
        m.CodArt = v.codice;
        m.NumDoc = "01";
        m.Nominativo = "Rossi";
        m.Qta = 2;
        VoceChiaveMag k;
        if (v.chiave) k.Doc = *v.chiave;
        scritti.Aggiungi(m, false, v.chiave ? &k : nullptr);
      }
      ASSERT_EQ(scritti.Scrivi(), 5);
    }
    EXPECT_TRUE(CancellaRegistrazioniMag(2025, c.tipo, "01", "Rossi", false, true, c.chiave));
    EXPECT_EQ(Documenti(false), c.restano);
    std::vector<VoceChiaveMag> chiavi;
    ASSERT_TRUE(LeggiChiaviMag(2025, chiavi));
    std::vector<std::string> v;
    TChiaviFileMag file;
    ASSERT_TRUE(file.Carica(2025, false, DIM_MOV_MAG));
    const std::string byte = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
    for (const VoceChiaveMag& k : chiavi) {
      v.push_back(std::to_string(k.NumRec) + ":" + std::to_string(k.Doc.Tipo));
      // Each key still matches the movement at its new number.
      EXPECT_NE(file.Di(k.NumRec, byte.data() + static_cast<size_t>(k.NumRec) * DIM_MOV_MAG), nullptr);
    }
    EXPECT_EQ(v, c.chiaviRestano);
    EXPECT_TRUE(Errori().empty());
  }
}

TEST_F(CanPnMDocTest, AYearWithoutAFileChangesNothing) {
  EXPECT_FALSE(CancellaRegistrazioniMag(2024, 3, "5", "Rossi", false));
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2024, false)));
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: Registrazioni di prima nota magazzino non trovate"});
}

}  // namespace
