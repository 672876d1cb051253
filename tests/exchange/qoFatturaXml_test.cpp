#include "exchange/qoFatturaXml.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "exchange/qoDocXmlForm.h"
#include "exchange/FatturaXmlProva.h"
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

// ---------------------------------------------------------------------------------------------
// Whole invoices

namespace {

using qortest::FatturaXmlTest;

TEST_F(FatturaXmlTest, ACleanInvoiceIsValidAndEndsWithoutErrors) {
  Riga("Consulenza", 2, 50, 22);
  Riga("Servizio esente", 1, 30, 0);
  Totali();
  f.CheckBox_218.Checked = true;
  f.StringGrid_218.Cells(0, 1) = "45";
  f.StringGrid_218.Cells(1, 1) = "02/03/2015";
  f.StringGrid_218.Cells(2, 1) = "1";
  f.CheckBox_216.Checked = true;
  f.StringGrid_216.Cells(1, 1) = "7";
  f.StringGrid_216.Cells(2, 1) = "10/02/2015";
  f.CheckBox_219.Checked = true;
  f.Ed_2192.Text = "Furgone";
  f.Ed_21910.Text = "05/03/2015";
  f.CheckBox_24.Checked = true;
  for (int r : {1, 2}) {
    f.StringGrid_242.Cells(2, r) = "MP05";
    f.StringGrid_242.Cells(5, r) = r == 1 ? "31/03/2015" : "30/04/2015";
    f.StringGrid_242.Cells(6, r) = r == 1 ? "80,00" : "72,00";
  }
  Crea();

  EXPECT_EQ(percorso, dir + "Pdf/IT12345670017_CGWC5.xml");
  EXPECT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();
  EXPECT_EQ(f.Memo_Err.Lines.ToVector().back(),
            "Nessun errore riscontrato nella creazione del formato elettronico del documento");
  EXPECT_EQ(f.Memo_Err.Lines.ToVector().front(), f.Caption);
  EXPECT_EQ(xml.substr(0, 3), "<?x");  // no byte-order mark
  EXPECT_NE(xml.find("</p:FatturaElettronica>\r\n"), std::string::npos);
  EXPECT_EQ(xml.find('\n'), xml.find("\r\n") + 1);
  EXPECT_EQ(xml.find("<p:FatturaElettronica versione=\"FPR12\""), xml.find("\r\n") + 2);
  EXPECT_TRUE(FileExists(dati + "FT15A2-12.ddx") || !ListFolder(dati, "*.ddx").empty());
  for (const char* riga : {"<FormatoTrasmissione>FPR12</FormatoTrasmissione>",
                           "<CodiceDestinatario>ABC1234</CodiceDestinatario>", "<NumeroDDT>45</NumeroDDT>",
                           "<IdDocumento>7</IdDocumento>", "<MezzoTrasporto>Furgone</MezzoTrasporto>",
                           "<Natura>N4</Natura>", "<RiferimentoNormativo>esente art. 10 DPR 633/72</RiferimentoNormativo>",
                           "<ImportoPagamento>72.00</ImportoPagamento>"})
    EXPECT_TRUE(Contiene(riga)) << riga;
  EXPECT_EQ(Conta("<DettaglioPagamento>"), 2);
  EXPECT_EQ(Conta("<DatiRiepilogo>"), 2);
}

}  // namespace
