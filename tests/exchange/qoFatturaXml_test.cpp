#include "exchange/qoFatturaXml.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "exchange/qoDocXmlForm.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglTot.h"
#include "exchange/ControlliSdI.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlConErrori.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/Crc32.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "common/qoDomandForm.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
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
  ConcludiScritturaXml();
  ASSERT_TRUE(SalvaFileXml(f, p));
  // UTF-8, as the declaration says: the letters of a Latin text element stay themselves.
  EXPECT_EQ(ReadFileBytes(p),
            Cp1252ToUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<FatturaElettronicaHeader>\r\n"
                         "  <Denominazione>Città di Forlì &amp; C.</Denominazione>\r\n</FatturaElettronicaHeader>\r\n"));
  EXPECT_EQ(NumErroriXml(), 0);
  // Written again, the file is replaced.
  f.Memo1.Lines.Add("<fine/>");
  ASSERT_TRUE(SalvaFileXml(f, p));
  EXPECT_NE(ReadFileBytes(p).find("<fine/>"), std::string::npos);
}

TEST_F(FileXmlTest, AFileThatCannotBeWrittenIsAnErrorOfTheRunAndLeavesNoHalfFile) {
  const std::string manca = dir + "Manca/IT0_A.xml";
  EXPECT_FALSE(SalvaFileXml(f, manca));
  EXPECT_EQ(f.Memo_Err.Lines.ToVector(),
            std::vector<std::string>{"1 ->  - Impossibile scrivere il file " + manca});
  EXPECT_EQ(NumErroriXml(), 1);

  // A write that fails half way (the file-size limit) keeps the file of the earlier run whole.
  ASSERT_TRUE(ForceDirectories(dir + "Pdf"));
  const std::string p = dir + "Pdf/IT0_A.xml";
  WriteFileBytes(p, "vecchio\r\n");
  for (int i = 0; i < 200; ++i) f.Memo1.Lines.Add(std::string(60, 'x'));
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
  EXPECT_EQ(PercorsoDatiDocXml(), dati + "FT15A0-12.ddx");
  EXPECT_TRUE(FileExists(PercorsoDatiDocXml()));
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

namespace {

using qortest::FatturaXmlTest;

// The lines of one "DettaglioLinee" block (from its number to its end), trimmed.
std::vector<std::string> Linea(const std::vector<std::string>& righe, int numero) {
  std::vector<std::string> r;
  const std::string inizio = "<NumeroLinea>" + std::to_string(numero) + "</NumeroLinea>";
  bool dentro = false;
  for (const std::string& l : righe) {
    if (l == inizio) dentro = true;
    if (!dentro) continue;
    if (l == "</DettaglioLinee>") break;
    r.push_back(l);
  }
  return r;
}

bool Ha(const std::vector<std::string>& righe, const std::string& riga) {
  for (const std::string& l : righe)
    if (l == riga) return true;
  return false;
}

TEST_F(FatturaXmlTest, Lines) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    int linea;                              // the line looked at (its number in the file)
    std::vector<std::string> presenti;      // lines of its block
    std::vector<std::string> assenti;
    std::vector<std::string> errori;        // error lines of the run
  };
  const std::string k00400 =
      "Codice 00400 - Sulla riga di dettaglio con aliquota IVA pari a zero deve essere presente il campo Natura (non "
      "sono ammesse righe solo descrittive). La riga non ha un codice IVA: indicarvi il codice della sua esenzione, "
      "quello la cui descrizione nella tabella IVA inizia con la Natura (N1 ... N7).";
  const std::vector<Caso> casi = {
      {"blank descriptions are neither written nor counted",
       [&] {
         Riga("  ", 1, 0, 22);
         Riga("Prima", 1, 10, 22);
         Riga("", 1, 0, 22);
         Riga("Seconda", 1, 10, 22);
       },
       2, {"<Descrizione>Seconda</Descrizione>"}, {}, {}},
      {"a descriptive line takes the first taxed line's rate and no nature",
       [&] {
         Riga("Nota descrittiva", 0, 0, 0);
         Riga("Consulenza", 1, 100, 10);
       },
       1, {"<PrezzoUnitario>0.00</PrezzoUnitario>", "<PrezzoTotale>0.00</PrezzoTotale>", "<AliquotaIVA>10.00</AliquotaIVA>"},
       {"<Natura>N4</Natura>"}, {}},
      {"a descriptive line takes the taxed rate, whatever code 0 says",
       [&] {
         TabellaIva({{22, "Aliquota ordinaria"}, {0, "Esente"}});
         Riga("Nota descrittiva", 0, 0, 0);
         Riga("Consulenza", 1, 100, 22);
       },
       1, {"<AliquotaIVA>22.00</AliquotaIVA>"}, {"<Natura>"}, {}},
      {"a descriptive line beside exempt lines only takes their nature, which has a summary",
       [&] {
         TabellaIva({{22, "Aliquota ordinaria"}, {300, "N3.1 non imponibile art. 8"}, {0, "N4 esente art. 10"}});
         Riga("Nota descrittiva", 0, 0, 0);
         Riga("Esportazione", 1, 100, 300);
       },
       1, {"<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N3.1</Natura>"}, {"<Natura>N4</Natura>"}, {}},
      {"a code 0 without nature on a priced line is code 00400",
       [&] {
         TabellaIva({{22, "Aliquota ordinaria"}, {0, "Esente"}});
         Riga("Servizio", 1, 10, 0);
       },
       1, {"<AliquotaIVA>0.00</AliquotaIVA>"}, {}, {"1 -> 2.2.1 <DettaglioLinee> - " + k00400, "2 -> 2.2.2 <DatiRiepilogo> - " + k00400}},
      {"VAT-inclusive prices are written without VAT",
       [&] {
         ParametriSys.PrezziIvaCompresaOk = true;
         Riga("Articolo", 1, 122, 22);
       },
       1, {"<PrezzoUnitario>100.00</PrezzoUnitario>", "<PrezzoTotale>100.00</PrezzoTotale>"}, {}, {}},
      {"a gift line of amount 0 is a free transfer",
       [&] {
         ParametriSys.IvaOmaggiOk = true;
         Riga("Articolo", 1, 100, 22);
         Riga("Campione OMAGGIO", 1, 0, 22);
       },
       2, {"<TipoCessionePrestazione>SC</TipoCessionePrestazione>", "<PrezzoTotale>0.00</PrezzoTotale>"}, {}, {}},
      // 2 x 10,00 at 22 % given: its VAT charged, its value taken off at N1 (excluded, art. 15),
      // a nature the program's own line has by law though this VAT table has no code of it.
      {"a gift line with a price: its value not billed taken off at N1",
       [&] {
         ParametriSys.IvaOmaggiOk = true;
         Riga("Articolo", 1, 100, 22);
         Riga("Gadget OMAGGIO", 2, 10, 22);
       },
       3, {"<TipoCessionePrestazione>SC</TipoCessionePrestazione>",
           "<Descrizione>Valore degli omaggi non addebitato</Descrizione>", "<PrezzoTotale>-20.00</PrezzoTotale>",
           "<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N1</Natura>"}, {}, {}},
      {"line discounts cascade and a negative one is a surcharge",
       [&] { Riga("Articolo", 2, 100, 22, 10, -5); },
       1, {"<Tipo>SC</Tipo>", "<Percentuale>10.00</Percentuale>", "<Tipo>MG</Tipo>", "<Percentuale>5.00</Percentuale>",
           "<PrezzoTotale>189.00</PrezzoTotale>"}, {}, {}},
      {"withholding handled but zero: no line carries it",
       [&] {
         ParametriDocumento.GestisciRitenuta = true;
         Riga("Consulenza", 1, 100, 22);
       },
       1, {}, {"<Ritenuta>SI</Ritenuta>"}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SvuotaRighe();
    ParametriSys = RecParametriSys{};
    ParametriDocumento = RecParametriDocumento{};
    TabellaIva({{22, "Aliquota ordinaria"}, {10, "Aliquota ridotta"}, {0, "N4 esente art. 10 DPR 633/72"}});
    c.prepara();
    Totali();
    Crea();
    const auto blocco = Linea(Righe(), c.linea);
    ASSERT_FALSE(blocco.empty());
    for (const auto& r : c.presenti) EXPECT_TRUE(Ha(blocco, r)) << r;
    for (const auto& r : c.assenti) EXPECT_FALSE(Ha(blocco, r)) << r;
    EXPECT_EQ(Errori(), c.errori);
    EXPECT_TRUE(Linea(Righe(), c.linea + 1).empty() || c.linea == 1);
  }
  EXPECT_FALSE(Contiene("<DatiRitenuta>"));
}

TEST_F(FatturaXmlTest, DocumentDiscountWithholdingAndWelfareFund) {
  ParametriSys.SommaScontiTestataOk = true;
  ParametriSys.IvaDefault = 22;
  ParametriDocumento.GestisciRitenuta = true;
  TestataDoc.PercRitenuta = 20;
  TestataDoc.PercContributo = 4;
  Riga("Consulenza", 1, 1000, 22);
  TestataDoc.Sconto1 = -5;  // a surcharge typed in the header
  Totali();
  f.CheckBox_BolVirt.Checked = true;
  f.Ed_21162.Text = "2,00";
  f.Ed_21161.Text = "12345678901234";
  Crea();
  for (const char* riga :
       {"<DatiRitenuta>", "<TipoRitenuta>RT02</TipoRitenuta>", "<ImportoRitenuta>210.00</ImportoRitenuta>",
        "<AliquotaRitenuta>20.00</AliquotaRitenuta>", "<CausalePagamento>B</CausalePagamento>",
        "<BolloVirtuale>SI</BolloVirtuale>", "<ImportoBollo>2.00</ImportoBollo>", "<TipoCassa>TC02</TipoCassa>",
        "<AlCassa>4.00</AlCassa>", "<ImportoContributoCassa>42.00</ImportoContributoCassa>",
        "<ImponibileCassa>1050.00</ImponibileCassa>", "<Tipo>MG</Tipo>", "<Percentuale>5.00</Percentuale>",
        "<Ritenuta>SI</Ritenuta>", "<ImponibileImporto>1092.00</ImponibileImporto>",
        // The surcharge is in the slot: it is a line of its own, so the summary is its lines.
        "<Descrizione>Maggiorazione su documento 5%</Descrizione>", "<PrezzoTotale>50.00</PrezzoTotale>"})
    EXPECT_TRUE(Contiene(riga)) << riga;
  EXPECT_FALSE(Contiene("<NumeroBollo>12345678901234</NumeroBollo>"));
  EXPECT_FALSE(Contiene("<NormaDiRiferimento>"));
  EXPECT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();
}

TEST_F(FatturaXmlTest, WelfareFundNatureMessages) {
  ParametriSys.IvaDefault = 22;
  ParametriDocumento.GestisciRitenuta = true;
  TestataDoc.PercContributo = 4;
  Riga("Consulenza", 1, 1000, 22);
  Totali();
  f.Cb_EsCas4.ItemIndex = 4;  // N4 at 22 %
  Crea();
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 -> 2.1.1.7 <DatiCassaPrevidenziale> - Codice 00414 - Nel blocco DatiCassaPrevidenziale con "
                          "AliquotaIVA diversa da zero, il campo Natura non deve essere presente."});
  TestataDoc.IvaContributo = 0;
  f.Cb_EsCas4.ItemIndex = 0;
  Crea();
  ASSERT_FALSE(Errori().empty());
  EXPECT_EQ(Errori().front(), "1 -> 2.1.1.7 <DatiCassaPrevidenziale> - Codice 00413 - Nel blocco DatiCassaPrevidenziale "
                              "con AliquotaIVA pari a zero, deve essere presente il campo Natura.");
  f.Cb_EsCas4.ItemIndex = 2;  // bare N2
  Crea();
  ASSERT_FALSE(Errori().empty());
  EXPECT_NE(Errori().front().find("La Natura N2 non è più ammessa"), std::string::npos);
  f.Cb_EsCas4.ItemIndex = 6;  // N2.1
  Crea();
  EXPECT_TRUE(Contiene("<Natura>N2.1</Natura>"));
}

TEST_F(FatturaXmlTest, NaturesOfTheVatTable) {
  const std::string kRiferimento =
      "Nella tabella IVA va specificato oltre al codice (N1..N5) anche norma di riferimento della Natura "
      "dell'esenzione (escluse ex art. 15 ... regime del margine)";
  // "N2.1" alone: the nature, the missing reference, and the summary's mandatory reference.
  TabellaIva({{22, "Aliquota ordinaria"}, {0, "N2.1"}});
  Riga("Servizio estero", 1, 100, 0);
  Totali();
  Crea();
  EXPECT_EQ(Conta("<Natura>N2.1</Natura>"), 2);
  EXPECT_TRUE(Contiene("<RiferimentoNormativo></RiferimentoNormativo>"));
  EXPECT_EQ(Errori(), (std::vector<std::string>{"1 -> 2.2.1 <DettaglioLinee> - " + kRiferimento,
                                                "2 -> 2.2.2 <DatiRiepilogo> - " + kRiferimento,
                                                "3 -> 2.2.2 <DatiRiepilogo> - Dato obbligatorio -> RiferimentoNormativo"}));

  // A bare N3 is refused by the exchange system; N6.9 and N7 are natures like the others.
  TabellaIva({{22, "Aliquota ordinaria"}, {0, "N3 art. 8"}});
  Crea();
  ASSERT_EQ(Errori().size(), 2u);
  EXPECT_EQ(Errori()[0], "1 -> 2.2.1 <DettaglioLinee> - La Natura N3 non è più ammessa dal Sistema di Interscambio: "
                         "nella tabella IVA va indicato il sottocodice (N3.1, N3.2 ...)");
  for (const char* natura : {"N6.9", "N7", "N3.5"}) {
    TabellaIva({{22, "Aliquota ordinaria"}, {0, std::string(natura) + " art. 17 DPR 633/72"}});
    Crea();
    EXPECT_EQ(Conta("<Natura>" + std::string(natura) + "</Natura>"), 2) << natura;
    EXPECT_TRUE(Errori().empty()) << natura;
  }

  // A taxed code with a nature: 00401 (with its en dash), and no nature at 22 %.
  TabellaIva({{22, "N4 esente"}, {0, "N4 esente"}});
  SvuotaRighe();
  Riga("Consulenza", 1, 100, 22);
  Totali();
  Crea();
  EXPECT_FALSE(Contiene("<Natura>N4</Natura>"));
  ASSERT_FALSE(Errori().empty());
  EXPECT_EQ(Errori().front(), "1 -> 2.2.1 <DettaglioLinee> - Codice 00401 – Sulla riga di dettaglio con aliquota IVA "
                              "diversa da zero non deve essere presente il campo Natura.");
}

TEST_F(FatturaXmlTest, TheLinesOnCodeZeroGetTheirOwnSummary) {
  Riga("Consulenza", 1, 100, 22);
  Riga("Bollo esente", 2, 15, 0);
  Riga("Marca esente", 1, 2.5, 0);
  Totali();
  Crea();
  const auto r = Righe();
  const std::vector<std::string> atteso = {"<DatiRiepilogo>", "<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N4</Natura>",
                                           "<ImponibileImporto>32.50</ImponibileImporto>", "<Imposta>0.00</Imposta>",
                                           "<RiferimentoNormativo>esente art. 10 DPR 633/72</RiferimentoNormativo>",
                                           "</DatiRiepilogo>", "</DatiBeniServizi>"};
  ASSERT_GE(r.size(), atteso.size());
  auto fine = std::find(r.begin(), r.end(), "</DatiBeniServizi>");
  ASSERT_NE(fine, r.end());
  EXPECT_EQ(std::vector<std::string>(fine - 7, fine + 1), atteso);
  EXPECT_TRUE(Errori().empty());
}

TEST_F(FatturaXmlTest, ASummaryThatDiffersFromItsLinesIsReportedAndTheFileStillWritten) {
  // A transport charge is in the 22 % slot: it is written as a line of its own at that rate.
  Riga("Articolo", 1, 100, 22);
  TestataDoc.SpeseTrasporto = 10;
  TestataDoc.IvaTrasporto = 22;
  Totali();
  Crea();
  EXPECT_TRUE(Contiene("<ImponibileImporto>110.00</ImponibileImporto>"));
  EXPECT_TRUE(Contiene("<Descrizione>Spese di trasporto</Descrizione>"));
  EXPECT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();

  // Totals typed by hand: what the lines cannot show is reported.
  TestataDoc.SpeseTrasporto = 0;
  Totali();
  TestataDoc.ModoTotali = 1;
  TestataDoc.ImponibileIva[0] = 110;
  TestataDoc.TotaleDocumento = 134.2;
  Crea();
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 -> 2.2.2 <DatiRiepilogo> - Codice 00422 - Il riepilogo con aliquota IVA 22.00 ha "
                          "ImponibileImporto 110.00 diverso dalla somma dei PrezzoTotale delle righe e del contributo "
                          "cassa con la stessa aliquota (100.00)"});
  EXPECT_FALSE(xml.empty());
  EXPECT_EQ(f.Memo_Err.Lines.ToVector().back(), Errori().back());

  // Within a euro (drifting VAT-inclusive net amounts) it passes.
  SvuotaRighe();
  ParametriSys.PrezziIvaCompresaOk = true;
  TestataDoc.ModoTotali = 0;
  for (int i = 0; i < 7; ++i) Riga("Articolo " + std::to_string(i), 1, 1.01, 22);
  Totali();
  Crea();
  EXPECT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();
}

// A document whose total is not what its summaries give (five VAT codes: the totals hold four)
// is reported, however the summaries themselves stand.
TEST_F(FatturaXmlTest, ATotalTheSummariesDoNotGiveIsReported) {
  TabellaIva({{22, "Aliquota ordinaria"}, {10, "Aliquota ridotta"}, {4, "Aliquota minima"}, {5, "Aliquota 5"},
              {21, "Aliquota 21"}});
  for (double codice : {22, 10, 4, 5, 21}) Riga("Articolo", 1, 100, codice);
  EXPECT_FALSE(CalcolaTotaliDocumento());
  Crea();
  EXPECT_TRUE(Contiene("<ImportoTotaleDocumento>441.00</ImportoTotaleDocumento>"));
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 -> 2.1.1 <DatiGeneraliDocumento> - ImportoTotaleDocumento 441.00 diverso da quanto danno "
                          "i riepiloghi IVA (imponibili più imposte, meno ritenuta: 562.00): "
                          "ricalcolare i totali del documento"});
}

// A rounding typed in the window is written beside the document's total, which stays what the
// summaries give: no error line, and the file passes (Crea checks it).
TEST_F(FatturaXmlTest, ARoundingTypedInTheWindowGoesBesideTheTotal) {
  Riga("Consulenza", 1, 380, 22);
  Totali();
  for (const char* arrotondamento : {"-0,60", "0,40", "-3"}) {
    SCOPED_TRACE(arrotondamento);
    f.Ed_Arrot.Text = arrotondamento;
    Crea();
    EXPECT_TRUE(Contiene("<ImportoTotaleDocumento>463.60</ImportoTotaleDocumento>"));
    EXPECT_TRUE(Contiene("<Arrotondamento>" + FormattaNumeroXml(12, false, LeggiNumeroXml(arrotondamento)) +
                         "</Arrotondamento>"));
    EXPECT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();
    EXPECT_EQ(f.Memo_Err.Lines.ToVector().back(),
              "Nessun errore riscontrato nella creazione del formato elettronico del documento");
  }
  // A total the summaries do not give is still reported, rounding or not.
  TestataDoc.TotaleDocumento = 463;
  f.Ed_Arrot.Text = "-0,60";
  Crea();
  ASSERT_EQ(Errori().size(), 1u);
  EXPECT_NE(Errori().front().find("ImportoTotaleDocumento 463.00 diverso"), std::string::npos);
}

TEST_F(FatturaXmlTest, ReferenceGridsAndPayments) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  f.CheckBox_212.Checked = true;  // ticked with an empty first row
  f.StringGrid_212.Cells(1, 2) = "99";
  f.CheckBox_213.Checked = true;
  f.StringGrid_213.Cells(0, 1) = "1 3 12a";
  f.StringGrid_213.Cells(1, 1) = "C-7";
  f.StringGrid_213.Cells(6, 1) = "ZX12345678";
  f.CheckBox_24.Checked = true;
  f.StringGrid_242.Cells(2, 1) = "MP01";
  f.StringGrid_242.Cells(6, 1) = "100";
  f.StringGrid_242.Cells(2, 3) = "MP02";  // after the blank amount of row 2
  f.StringGrid_242.Cells(6, 3) = "22";
  Crea();
  EXPECT_FALSE(Contiene("<DatiOrdineAcquisto>"));
  EXPECT_EQ(Conta("<DatiContratto>"), 1);
  for (const char* n : {"1", "3", "12a"})
    EXPECT_TRUE(Contiene(std::string("<RiferimentoNumeroLinea>") + n + "</RiferimentoNumeroLinea>")) << n;
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 -> 2.1.3 <DatiContratto> - Il dato “Riferimento Numero Linea” nella tabella non è numerico "
                          "(12a)"});
  EXPECT_EQ(Conta("<DettaglioPagamento>"), 1);
  EXPECT_FALSE(Contiene("<ModalitaPagamento>MP02</ModalitaPagamento>"));

  // A payment block without rows is refused by the exchange system.
  f.CheckBox_213.Checked = false;
  f.StringGrid_242.Cells(6, 1) = "";
  Crea();
  EXPECT_TRUE(Contiene("<CondizioniPagamento>TP02</CondizioniPagamento>"));
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 -> 2.4 <DatiPagamento> - Nessuna riga con importo nella tabella \"Dati Pagamenti\""});
}

TEST_F(FatturaXmlTest, ErrorsNeverStopTheRun) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  FinestraFatturaXml.DestinatarioXmlMancante = true;
  f.Ed_ProgrFile1.Text = "";
  Crea();
  EXPECT_EQ(Errori(), (std::vector<std::string>{
                          "1 ->  - Destinatario documento \"Rossi & C. S.r.l.\" non trovato",
                          "2 ->  - Manca il \"Progressivo File\" nella scheda Mittente"}));
  EXPECT_TRUE(Contiene("<CessionarioCommittente>"));
  EXPECT_EQ(percorso, dir + "Pdf/IT12345670017_CGWC5.xml");  // the computed progressive names the file
  EXPECT_FALSE(xml.empty());
  const auto avvisi = ModalDriver::ShownOf("TFormDomand");
  ASSERT_FALSE(avvisi.empty());
  EXPECT_NE(avvisi.back().Text.find("Vi sono degli errori nella creazione del documento in formato Xml"),
            std::string::npos);

  FinestraFatturaXml.DestinatarioXmlMancante = false;
  f.Ed_ProgrFile1.Text = " AB 1_2 ";
  Crea();
  EXPECT_EQ(std::string(f.Ed_ProgrFile1.Text), "AB1_2");
  EXPECT_EQ(Errori(), std::vector<std::string>{
                          "1 ->  - Il \"Progressivo File\" può contenere solo lettere e numeri (AB1_2)"});
  EXPECT_EQ(percorso, dir + "Pdf/IT12345670017_AB1_2.xml");
  EXPECT_FALSE(xml.empty());
}

TEST_F(FatturaXmlTest, TheWindowFieldsAreSavedForTheDocument) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  f.Ed_Causale.Text = "Saldo lavori";
  Crea();
  TFormDocXml letto;
  ASSERT_TRUE(CaricaParametriXml(letto, PercorsoDatiDocXml()));
  EXPECT_EQ(std::string(letto.Ed_Causale.Text), "Saldo lavori");
  EXPECT_EQ(std::string(letto.Ed_ProgrFile1.Text), "CGWC5");
  // Written twice, the same file name, replaced.
  const std::string prima = percorso;
  f.Ed_Causale.Text = "Acconto";
  Crea();
  EXPECT_EQ(percorso, prima);
  EXPECT_NE(xml.find("<Causale>Acconto</Causale>"), std::string::npos);
}

// A file written with errors is noted for its document; the document's next good file removes
// it. The same name written since by another document is that document's file: not removed.
TEST_F(FatturaXmlTest, AGoodFileRemovesTheFailedFilesOfItsOwnDocumentOnly) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  const auto file = [&] {
    std::vector<std::string> r;
    for (const TFileInfo& i : ListFolder(dir + "Pdf", "*", lfFiles)) r.push_back(i.Name);
    return r;
  };
  const auto documento = [&](int numero, const std::string& progressivo, bool errori) {
    DocAttivo.NumDocAttivo = numero;
    TestataDoc.NumeroDoc = numero;
    f.Ed_ProgrFile1.Text = progressivo;
    f.Ed_RagSoc2.Text = errori ? "" : "Città di Forlì & C.";
    Crea();
    EXPECT_EQ(Errori().empty(), !errori) << f.Memo_Err.Lines.Text();
  };
  // Document 12 fails twice under two names, document 13 fails once.
  documento(12, "AAAAA", true);
  EXPECT_EQ(f.Memo_Err.Lines[1], "Il file IT12345670017_AAAAA.xml contiene errori e non va inviato: il Sistema di "
                                 "Interscambio lo scarterebbe. Corretti i dati, \"Crea doc. Xml\" scrive il file "
                                 "giusto ed elimina questo.");
  documento(12, "BBBBB", true);
  documento(13, "CCCCC", true);
  // Document 14 writes a good file under document 12's first name: it is 14's now.
  documento(14, "AAAAA", false);
  // Document 12's good file: its own failed file goes, 13's and 14's stay.
  documento(12, "DDDDD", false);
  EXPECT_EQ(file(), (std::vector<std::string>{"IT12345670017_AAAAA.xml", "IT12345670017_CCCCC.xml",
                                               "IT12345670017_DDDDD.xml"}));
  const auto pagina = f.Memo_Err.Lines.ToVector();
  EXPECT_EQ(std::count(pagina.begin(), pagina.end(),
                       "Eliminato il file con errori IT12345670017_BBBBB.xml creato prima per questo documento"),
            1);
  EXPECT_EQ(pagina.back(), "Nessun errore riscontrato nella creazione del formato elettronico del documento");
  // Document 13 fails again under its name: still noted; its good file under that same name
  // replaces it, and nothing is left noted.
  documento(13, "CCCCC", true);
  documento(13, "CCCCC", false);
  EXPECT_EQ(file().size(), 3u);
  EXPECT_FALSE(FileExists(PercorsoXmlConErrori()));
}

// Killed at any file change of the failed try or of the good one after it, the next good run
// still leaves the good file alone in the exchange folder and nothing noted.
TEST_F(FatturaXmlTest, KilledAtAnyWriteTheNextGoodRunLeavesOnlyTheGoodFile) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  const auto fallita = [&] {
    f.Ed_Piva1.Text = "";
    f.Ed_RagSoc2.Text = "";
  };
  const auto buona = [&] {
    f.Ed_Piva1.Text = "12345670017";
    f.Ed_RagSoc2.Text = "Città di Forlì & C.";
  };
  // A write killed half way leaves its aside copy ("<name>.xml.~<suffix>"), which is no e-invoice
  // name: the e-invoices are the ".xml" files.
  const auto soloBuono = [&](const std::string& quando) {
    std::vector<std::string> nomi;
    for (const TFileInfo& i : ListFolder(dir + "Pdf", "*.xml", lfFiles)) nomi.push_back(i.Name);
    EXPECT_EQ(nomi, std::vector<std::string>{"IT12345670017_CGWC5.xml"}) << quando;
    EXPECT_FALSE(FileExists(PercorsoXmlConErrori())) << quando;
  };
  for (const bool uccisaLaBuona : {false, true}) {
    int uccisi = 0;
    for (int n = 1; n <= 200; ++n) {
      const std::string quando = std::string(uccisaLaBuona ? "buona" : "fallita") + " uccisa alla scrittura " +
                                 std::to_string(n);
      for (const TFileInfo& i : ListFolder(dir + "Pdf", "*", lfFiles)) DeleteFile(dir + "Pdf/" + i.Name);
      DeleteFile(PercorsoXmlConErrori());
      if (uccisaLaBuona) {
        fallita();
        CreaDocumentoXml();
        buona();
      } else {
        fallita();
      }
      const bool ucciso = qortest::UccidiAllaChiamata([] { CreaDocumentoXml(); return 0; }, n);
      buona();
      Crea();
      ASSERT_TRUE(Errori().empty()) << quando;
      soloBuono(quando);
      if (!ucciso) break;
      ++uccisi;
    }
    EXPECT_GE(uccisi, 3) << uccisaLaBuona;
  }
}

// The notes may have been written by anyone: only an e-invoice file of the exchange folder, still
// holding what was noted for this document, is ever removed.
TEST_F(FatturaXmlTest, TheNotesOfFailedFilesAreReadAsHostileInput) {
  Riga("Consulenza", 1, 100, 22);
  Totali();
  const auto crc = [](const std::string& t) { return std::to_string(crc32x::Crc32(0, t.data(), t.size())); };
  const auto nota = [&](const std::string& documento, const std::string& nome, const std::string& testo) {
    return documento + "\t" + nome + "\t" + std::to_string(testo.size()) + "\t" + crc(testo);
  };
  struct Caso {
    const char* nome;      // as noted
    const char* percorso;  // the file made, relative to dir; "" for none
    const char* documento;
    const char* annotato;  // what the note says the file holds
    bool tolto;
  };
  const Caso casi[] = {
      {"IT0_A.xml", "Pdf/IT0_A.xml", "FT15A0-12", "fallito", true},
      {"IT0_B.xml", "Pdf/IT0_B.xml", "FT15A0-12", "altro contenuto", false},   // written again since
      {"IT0_C.xml", "Pdf/IT0_C.xml", "FT15A0-13", "fallito", false},           // another document's
      {"../fuori.xml", "fuori.xml", "FT15A0-12", "fallito", false},            // outside the folder
      {"Pdf/../fuori2.xml", "fuori2.xml", "FT15A0-12", "fallito", false},
      {"IT0_D.txt", "Pdf/IT0_D.txt", "FT15A0-12", "fallito", false},           // not an e-invoice
      {"IT12345670017_CGWC5.xml", "", "FT15A0-12", "fallito", false},          // the good file itself
      {"IT0_E.xml", "", "FT15A0-12", "fallito", false},                        // already gone
  };
  std::vector<std::string> righe = {"riga rotta", "FT15A0-12\tIT0_F.xml\tdieci\t1", "\tIT0_G.xml\t7\t1",
                                    nota("FT15A0-12", "/tmp/assoluto.xml", "fallito")};
  for (const Caso& c : casi) {
    if (*c.percorso) WriteFileBytes(dir + c.percorso, "fallito");
    righe.push_back(nota(c.documento, c.nome, c.annotato));
  }
  // A FIFO under a noted name would block a read for ever.
  ASSERT_EQ(mkfifo((dir + "Pdf/IT0_H.xml").c_str(), 0600), 0);
  righe.push_back(nota("FT15A0-12", "IT0_H.xml", ""));
  // Hundreds of notes naming one file, of another size or another content, before the one that
  // holds: each file is judged once, and the right note still removes it.
  for (const char* nome : {"IT0_I.xml", "IT0_J.xml"}) {
    WriteFileBytes(dir + "Pdf/" + nome, "fallito");
    for (int i = 0; i < 400; ++i)
      righe.push_back(nota("FT15A0-12", nome, std::string(nome) == "IT0_I.xml" ? "più lungo di prima" : "fallitX"));
    righe.push_back(nota("FT15A0-12", nome, "fallito"));
  }
  WriteFileBytes(PercorsoXmlConErrori(), qortest::JoinLines(righe));
  Crea();
  for (const char* nome : {"IT0_I.xml", "IT0_J.xml"}) EXPECT_FALSE(FileExists(dir + "Pdf/" + nome)) << nome;
  ASSERT_TRUE(Errori().empty()) << f.Memo_Err.Lines.Text();
  for (const Caso& c : casi)
    if (*c.percorso) EXPECT_EQ(FileExists(dir + c.percorso), !c.tolto) << c.nome;
  EXPECT_TRUE(FileExists(percorso));
  EXPECT_TRUE(FileExists(dir + "Pdf/IT0_H.xml"));
  // What is left noted: the other document's file only.
  EXPECT_EQ(ReadFileBytes(PercorsoXmlConErrori()), nota("FT15A0-13", "IT0_C.xml", "fallito") + "\r\n");
}

// Two stations noting failed files at the same moment, each a process of its own on one data
// folder: every note of both is there afterwards (the notes are changed under their named lock).
TEST_F(FatturaXmlTest, TwoStationsNotingFailedFilesAtOnceLoseNoNote) {
  constexpr int kNote = 40;
  ASSERT_TRUE(qortest::ApriRete(1, 3));
  const std::string via = dati + "via";
  std::vector<pid_t> figli;
  for (int postazione : {2, 3})
    figli.push_back(qortest::AvviaPostazione(postazione, [&, postazione] {
      // A busy lock is waited for ("riprovare": Sì).
      qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button1_si.Click(); }, -1);
      if (!qortest::AttendiSegnale(via)) return 2;
      for (int i = 0; i < kNote; ++i)
        AnnotaXmlConErrori(dir + "Pdf/IT0_" + std::to_string(postazione) + "_" + std::to_string(i) + ".xml",
                           "fallito");
      return 0;
    }));
  qortest::Segnala(via);
  EXPECT_EQ(qortest::EsitiEntro(figli, 60000), (std::vector<int>{0, 0}));
  qortest::ChiudiRete();
  const std::vector<std::string> note = qortest::SplitLines(ReadFileBytes(PercorsoXmlConErrori()));
  EXPECT_EQ(note.size(), 2u * kNote);
  for (int postazione : {2, 3})
    for (int i = 0; i < kNote; ++i) {
      const std::string nome = "\tIT0_" + std::to_string(postazione) + "_" + std::to_string(i) + ".xml\t";
      EXPECT_EQ(std::count_if(note.begin(), note.end(),
                              [&](const std::string& n) { return n.find(nome) != std::string::npos; }),
                1)
          << nome;
    }
}

// Kept last: every file the tests above wrote without error lines passes the controls of the
// exchange system (Crea ran them on each; here they are run over all of them once more).
TEST(ControlliSdI, EveryCleanFileTheSuiteWrotePasses) {
  const auto& fatture = qortest::FattureSenzaErrori();
  if (::testing::GTEST_FLAG(filter) == "*") {
    EXPECT_GE(fatture.size(), 20u);
  }
  for (const std::string& x : fatture) {
    const auto e = qortest::ControlliSdI(x);
    EXPECT_TRUE(e.empty()) << e.front();
  }
  // The controls themselves catch what they are for.
  ASSERT_FALSE(fatture.empty());
  std::string guasto = fatture.front();
  const size_t p = guasto.find("<PrezzoTotale>");
  ASSERT_NE(p, std::string::npos);
  guasto.insert(p + 14, "9");
  EXPECT_FALSE(qortest::ControlliSdI(guasto).empty());
  // "XXXXXXX" for a customer identified by an Italian VAT number: 00313.
  bool provato = false;
  for (const std::string& x : fatture) {
    const size_t c = x.find("<CessionarioCommittente>"), fine = x.find("</CessionarioCommittente>");
    const size_t it = x.find("<IdPaese>IT</IdPaese>", c);
    if (c == std::string::npos || it > fine) continue;
    std::string estero = x;
    const size_t a = estero.find("<CodiceDestinatario>") + 20;
    estero.replace(a, estero.find("</CodiceDestinatario>") - a, "XXXXXXX");
    const auto e = qortest::ControlliSdI(estero);
    EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& t) { return t.rfind("00313", 0) == 0; }));
    provato = true;
    break;
  }
  EXPECT_TRUE(provato);
  // The buyer given the seller's VAT id on an invoice: 00471.
  provato = false;
  for (const std::string& x : fatture) {
    const size_t ced = x.find("<CedentePrestatore>"), ces = x.find("<CessionarioCommittente>");
    const size_t a = x.find("<IdFiscaleIVA>", ced), b = x.find("</IdFiscaleIVA>", ced);
    const size_t c = x.find("<IdFiscaleIVA>", ces), d = x.find("</IdFiscaleIVA>", ces);
    if (ced == std::string::npos || ces == std::string::npos || a > ces || c == std::string::npos ||
        x.find("</CessionarioCommittente>") < c)
      continue;
    EXPECT_TRUE(qortest::ControlliSdI(x).empty());
    std::string uguale = x;
    uguale.replace(c, d - c, x.substr(a, b - a));
    const auto e = qortest::ControlliSdI(uguale);
    EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& t) { return t.rfind("00471", 0) == 0; }));
    provato = true;
    break;
  }
  EXPECT_TRUE(provato);
}

}  // namespace
