#include "warehouse/qoCanPnM.h"

#include <gtest/gtest.h>

#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/pnotamag/";

class CanPnMTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    DataOggi.AnnoOggi = 2025;
    // Items: code (15), description (60), unit (9); ART-001 is "Vite M6", "pz".
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.Arita = 3;
    a.DatiCampi[1].InizioCampo = 1, a.DatiCampi[1].LunghCampo = 15;
    a.DatiCampi[2].InizioCampo = 16, a.DatiCampi[2].LunghCampo = 60;
    a.DatiCampi[3].InizioCampo = 76, a.DatiCampi[3].LunghCampo = 9;
    a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[3] = 2, a.DAT.CorrCampiDef[4] = 3;
    Articolo(1, "ALTRO", "Altro", "kg");
    Articolo(2, "ART-001", "Vite M6", "pz");
  }
  void TearDown() override {
    // The progress window lives past one test; it must go before the window layer does.
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  void Articolo(int32_t codice, std::string cod, std::string descr, std::string um) {
    cod.resize(15, ' '), descr.resize(60, ' '), um.resize(9, ' ');
    AccodaElemento(ArchArticoli, nullptr, codice, codice, cod + descr + um);
  }
};

TEST_F(CanPnMTest, AnOldJournalBecomesTheYearsJournalOnce) {
  EXPECT_EQ(NomeFilePnotaMagVecchio(2003, false), dati + "PnotaMag.03");
  EXPECT_EQ(NomeFilePnotaMagVecchio(1994, true), dati + "PnotaMag.s94");
  ASSERT_TRUE(CopyFile(kFixture + "PnotaMag.03", dati + "PnotaMag.03"));
  const std::string vecchio = qortest::ReadFileBytes(dati + "PnotaMag.03");
  ConvertiPnotaMagAnni();
  // Every field copied, description and unit from the item ("???" and none for a code no longer
  // in the archive), discount 0, reserved bytes zero, each status as it was.
  const std::string atteso = qortest::ReadFileBytes(kFixture + "PnotaMag.a03.atteso");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.a03"), atteso);
  EXPECT_FALSE(FileExists(dati + "PnotaMag.s03"));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.03"), vecchio) << "the old file stays";
  EXPECT_EQ(ContaMovimentiMag(2003, false), 2);
  EXPECT_FALSE(FinestraAttesaMostrata()) << "the progress window is closed at the end";

  // A second start changes nothing, even after the journal was written to.
  RecMovMag m;
  m.Anno = 2003;
  m.CodArt = "NUOVO";
  m.Qta = 1;
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  const std::string scritto = qortest::ReadFileBytes(dati + "PnotaMag.a03");
  ConvertiPnotaMagAnni();
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.a03"), scritto);
}

TEST_F(CanPnMTest, AnExistingJournalIsNeverTouched) {
  ASSERT_TRUE(CopyFile(kFixture + "PnotaMag.03", dati + "PnotaMag.03"));
  ASSERT_TRUE(CopyFile(kFixture + "PnotaMag.a25", dati + "PnotaMag.a03"));
  const std::string prima = qortest::ReadFileBytes(dati + "PnotaMag.a03");
  EXPECT_FALSE(ConvertiPnotaMagAnno(2003));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.a03"), prima);
  EXPECT_FALSE(FileExists(dati + "PnotaMag.s03"));
  EXPECT_FALSE(ConvertiPnotaMagAnno(2004)) << "no old file";
}

TEST_F(CanPnMTest, YearsOfTheNinetiesAndALeftoverTemporaryFile) {
  // 1994 to 1999 are "94" to "99"; a temporary file left by a failed rename is overwritten.
  ASSERT_TRUE(CopyFile(kFixture + "PnotaMag.03", dati + "PnotaMag.94"));
  qortest::WriteFileBytes(dati + "PnotaMag.s94", std::string(1000, 'x'));
  ASSERT_TRUE(CopyFile(kFixture + "PnotaMag.03", dati + "PnotaMag.93"));
  ConvertiPnotaMagAnni();
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.a94"), qortest::ReadFileBytes(kFixture + "PnotaMag.a03.atteso"));
  EXPECT_FALSE(FileExists(dati + "PnotaMag.s94"));
  EXPECT_FALSE(FileExists(dati + "PnotaMag.a93")) << "before 1994 nothing is looked at";
  // A trailing piece shorter than a record is not a movement.
  qortest::WriteFileBytes(dati + "PnotaMag.97", qortest::ReadFileBytes(kFixture + "PnotaMag.03") + "abc");
  EXPECT_TRUE(ConvertiPnotaMagAnno(1997));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "PnotaMag.a97"), qortest::ReadFileBytes(kFixture + "PnotaMag.a03.atteso"));
}

}  // namespace
