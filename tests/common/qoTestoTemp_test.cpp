#include "common/qoTestoTemp.h"

#include <gtest/gtest.h>

#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace {

using TestoTempTest = qortest::QorTest;

TEST_F(TestoTempTest, SavedAndLoadedByDigitOrCharacterCode) {
  AggiungiRigaTemp("Prima riga è");
  AggiungiRigaTemp("");
  AggiungiRigaTemp("Terza");
  ASSERT_TRUE(SalvaTestoTemp('2'));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "Note2StGraf.tmp"), "Prima riga \xE8\r\n\r\nTerza\r\n");
  SvuotaTestoTemp();
  EXPECT_TRUE(TestoTemp.Righe.empty());
  // 50 is the character code of "2": the same file.
  CaricaTestoTemp(50);
  EXPECT_EQ(TestoTemp.Righe, (std::vector<std::string>{"Prima riga \xE8", "", "Terza"}));
  ASSERT_TRUE(SalvaTestoTemp(49));
  EXPECT_TRUE(FileExists(dir + "Note1StGraf.tmp"));
  // A missing file empties the buffer; a code that is no digit writes nothing.
  CaricaTestoTemp('7');
  EXPECT_TRUE(TestoTemp.Righe.empty());
  EXPECT_FALSE(SalvaTestoTemp(2));
}

TEST_F(TestoTempTest, HeadingNotesFromTheHolderLines) {
  OpzioniComuni.DatiIntestatario[0] = "Ditta Rossi";
  OpzioniComuni.DatiIntestatario[2] = "Via Roma 1";
  ASSERT_TRUE(SalvaIntestazioneTemp(2));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "Note1StGraf.tmp"), "\r\n\r\nDitta Rossi\r\nVia Roma 1\r\n");
  // Without any heading line, one line all the same.
  OpzioniComuni.DatiIntestatario = {};
  ASSERT_TRUE(SalvaIntestazioneTemp(0));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "Note1StGraf.tmp"), "\r\n");
}

}  // namespace
