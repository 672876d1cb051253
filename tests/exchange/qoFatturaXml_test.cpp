#include "exchange/qoFatturaXml.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "exchange/qoDocXmlForm.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

class FileXmlTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    IniziaScritturaXml(f);
    ScriviRigaXml(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    ApriBloccoXml(2, "<FatturaElettronicaHeader>", "1");
    ScriviDatoObbligatorio(4, "Denominazione", "Città di Forlì & C.", 1, 80);
    ScriviRigaXml(2, "</FatturaElettronicaHeader>");
  }
  TFormDocXml f;
};

TEST_F(FileXmlTest, CrLfLinesWithoutByteOrderMark) {
  const std::string p = dir + "IT01234567897_CGWC5.xml";
  ASSERT_TRUE(SalvaFileXml(f, p));
  EXPECT_EQ(ReadFileBytes(p),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <FatturaElettronicaHeader>\r\n"
            "    <Denominazione>Citta' di Forli &amp; C.</Denominazione>\r\n  </FatturaElettronicaHeader>\r\n");
  EXPECT_EQ(NumErroriXml(), 0);
  // Written again, the file is replaced.
  ScriviRigaXml(0, "<fine/>");
  ASSERT_TRUE(SalvaFileXml(f, p));
  EXPECT_NE(ReadFileBytes(p).find("<fine/>"), std::string::npos);
}

TEST_F(FileXmlTest, AFileThatCannotBeWrittenIsAnErrorOfTheRunAndLeavesNoHalfFile) {
  const std::string manca = dir + "Manca/IT0_A.xml";
  EXPECT_FALSE(SalvaFileXml(f, manca));
  EXPECT_EQ(f.Memo_Err.Lines.ToVector(),
            std::vector<std::string>{"1 -> 1 <FatturaElettronicaHeader> - Impossibile scrivere il file " + manca});
  EXPECT_EQ(NumErroriXml(), 1);

  // A write that fails half way (the file-size limit) keeps the file of the earlier run whole.
  ASSERT_TRUE(ForceDirectories(dir + "Pdf"));
  const std::string p = dir + "Pdf/IT0_A.xml";
  WriteFileBytes(p, "vecchio\r\n");
  for (int i = 0; i < 200; ++i) ScriviDatoObbligatorio(4, "Descrizione", std::string(60, 'x'), 1, 1000);
  struct rlimit prima {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
  sighandler_t segnale = signal(SIGXFSZ, SIG_IGN);
  struct rlimit stretto = prima;
  stretto.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stretto), 0);
  const bool salvato = SalvaFileXml(f, p);
  setrlimit(RLIMIT_FSIZE, &prima);
  signal(SIGXFSZ, segnale);
  EXPECT_FALSE(salvato);
  EXPECT_EQ(ReadFileBytes(p), "vecchio\r\n");
  EXPECT_EQ(ListFolder(dir + "Pdf", "*").size(), 1u);  // nothing left aside
  EXPECT_EQ(NumErroriXml(), 2);
}

}  // namespace
