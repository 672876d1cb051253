// Documents with header discounts gathered into one by a grouped transfer bill what they billed
// apart: flat discounts are summed, and a source whose percentage differs from its group's waits
// for a document of its own. The same for delivery notes to an invoice, customer orders to a
// delivery note and purchase notes to a purchase invoice; the grouped invoice's e-invoice passes
// the schema and the exchange system's controls and carries the invoice's total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglTot.h"
#include "exchange/ControlliSdI.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/SchemaFatturaPA.h"
#include "exchange/qoDocXml.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/QorFile.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"

namespace {

// The header discounts of one source: flat amount, first percentage.
struct Sconti {
  double forfettario = 0, percentuale = 0;
};

class StradaScontiTestataTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    Archivi();
    ParametriSys.SommaScontiTestataOk = true;
  }
  // Document n of kind tipo for client 1: one line of 50,00 at 22 % (61,00), its header discounts
  // and its totals as the document window leaves them.
  static void Fonte(TipoDocumento tipo, int32_t n, const Sconti& s) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    CaricaParametriTipo();
    qortest::DocumentoProva p(n);
    p.Destinatario(1, "Cliente 1").NumeroStampato().Data(10, 3, 2024).Riga({"A", 1, 50, "Vite", 22});
    p.Testata([s](RecTestataDoc& t) {
      t.PartitaIva = "07654321004";
      t.ScontoForfettario = s.forfettario;
      t.Sconto1 = s.percentuale;
    });
    ASSERT_TRUE(p.Salva());
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  }
  // The totals of the documents of kind tipo numbered from 1 on.
  static std::vector<double> Totali(TipoDocumento tipo) {
    std::vector<double> v;
    for (int32_t n = 1; n <= 5; ++n) {
      const Letto l = Leggi(tipo, n);
      if (l.esiste) v.push_back(l.testata.TotaleDocumento);
    }
    return v;
  }
};

// Two sources of 61,00 each.
//   flat 5,00 on the first: 56,00 + 61,00 = 117,00, one document with flat 5,00;
//   flat 5,00 on both: 56,00 + 56,00 = 112,00, flat 10,00;
//   10 % on the first: 45,00 + 22 % = 54,90 alone, then 61,00;
//   10 % on the second: 61,00, then 54,90;
//   10 % on both: 90,00 + 22 % = 109,80 in one;
//   none: 122,00.
TEST_F(StradaScontiTestataTest, GroupedSourcesBillWhatTheyBilledApart) {
  struct Strada {
    const char* nome;
    TipoDocumento origine, destinazione;
    int tipoTrasf;
  } strade[] = {{"DdT to invoice", 2, 1, 5}, {"orders to DdT", 3, 2, 3}, {"purchase DdT to purchase invoice", 6, 5, 12}};
  struct Caso {
    const char* nome;
    Sconti primo, secondo;
    std::vector<double> totali;
    const char* messaggio;
  } casi[] = {
      {"flat on the first", {5, 0}, {}, {117.00}, "Il trasferimento ha generato il doc. 1"},
      {"flat on both", {5, 0}, {5, 0}, {112.00}, "Il trasferimento ha generato il doc. 1"},
      {"10 % on the first", {0, 10}, {}, {54.90, 61.00}, "Il trasferimento ha generato i doc. dal 1 al 2"},
      {"10 % on the second", {}, {0, 10}, {61.00, 54.90}, "Il trasferimento ha generato i doc. dal 1 al 2"},
      {"10 % on both", {0, 10}, {0, 10}, {109.80}, "Il trasferimento ha generato il doc. 1"},
      {"none", {}, {}, {122.00}, "Il trasferimento ha generato il doc. 1"},
  };
  int cartella = 0;
  for (const Strada& s : strade) {
    SCOPED_TRACE(s.nome);
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.nome);
      Cartelle.CartellaDocumenti = dati + "c" + std::to_string(++cartella) + "/";
      ASSERT_TRUE(ForceDirectories(Cartelle.CartellaDocumenti));
      ModoRiferimenti(0, s.origine);
      Fonte(s.origine, 1, c.primo);
      Fonte(s.origine, 2, c.secondo);
      EXPECT_EQ(Totali(s.origine).size(), 2u);
      ModalDriver::Reset();
      ImpostazioniTrasf = RecImpostazioniTrasf{};
      ImpostazioniTrasf.Tipo = s.tipoTrasf;
      ImpostazioniTrasf.AnnoOrigine = 2024;
      ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
      ImpostazioniTrasf.PrimoNumero = 1;
      ASSERT_TRUE(EseguiTrasferimento(false));
      EXPECT_EQ(qortest::Domande().back(), c.messaggio);
      const std::vector<double> totali = Totali(s.destinazione);
      ASSERT_EQ(totali.size(), c.totali.size());
      for (size_t i = 0; i < totali.size(); ++i) EXPECT_NEAR(totali[i], c.totali[i], 0.001) << "document " << i + 1;
    }
  }
}

// Delivery notes 1 and 2 with a flat discount of 5,00 each, grouped into invoice 1: lines of 50,00
// and 50,00 at 22 % (122,00) less 10,00. The discount as a percentage of the total, 10 / 122
// = 8,1967 %, takes each line to 45,90: taxable 91,80, VAT 22 % 20,196 = 20,20, total 112,00.
TEST_F(StradaScontiTestataTest, TheGroupedInvoicesEInvoicePassesAndCarriesItsTotal) {
  ModoRiferimenti(0, 2);
  Fonte(2, 1, {5, 0});
  Fonte(2, 2, {5, 0});
  ModalDriver::Reset();
  ImpostazioniTrasf.Tipo = 5;
  ASSERT_TRUE(EseguiTrasferimento(false));
  const Letto fattura = Leggi(1, 1);  // the invoice is the current document
  ASSERT_TRUE(fattura.esiste);
  EXPECT_NEAR(fattura.testata.TotaleDocumento, 112.00, 0.001);
  EXPECT_NEAR(fattura.testata.ScontoForfettario, 10.00, 0.001);
  TestataDoc.Citta = "Roma", TestataDoc.Indirizzo = "Via Po 1", TestataDoc.Cap = "00100", TestataDoc.Provincia = "RM";

  qortest::ScriviTabellaIva(dati, {{22, "Aliquota ordinaria"}});
  Cartelle.CartellaScambio = dir + "Pdf";
  ASSERT_TRUE(ForceDirectories(dir + "Pdf"));
  TFormDocXml f;
  qortest::CompilaFinestraXml(f);
  FinestraFatturaXml.FormDocXml = &f;
  CreaDocumentoXml();
  FinestraFatturaXml.FormDocXml = nullptr;
  EXPECT_EQ(NumErroriXml(), 0) << f.Memo_Err.Lines.Text();
  const std::string xml = FileExists(NomeFileXml(f)) ? qortest::ReadFileBytes(NomeFileXml(f)) : "";
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(qortest::ValidaFatturaPA(xml), std::vector<std::string>{});
  EXPECT_EQ(qortest::ControlliSdI(xml), std::vector<std::string>{});
  for (const char* atteso : {"<ImportoTotaleDocumento>112.00</ImportoTotaleDocumento>",
                             "<ImponibileImporto>91.80</ImponibileImporto>", "<Imposta>20.20</Imposta>"})
    EXPECT_NE(xml.find(atteso), std::string::npos) << atteso << "\n" << xml;
}

// A summed flat discount that no percentage spread on the grouped invoice's rounded lines reaches:
// the invoice takes the total nearest to what its notes billed, never one the correction swung
// past. By hand, all lines at 22 %:
//   note 1: 2 x 5,00 and 2 x 5,00 = 20,00 + 4,40 VAT = 24,40, less flat 5,00 = 19,40;
//   note 2: 4 x 100,00, 4 x 2,50 and 2 x 100,00 = 610,00 + 134,20 = 744,20; together 763,60;
//   the invoice: 630,00 + 138,60 = 768,60 less flat 5,00 aims at 763,60. As a percentage, 5,00 /
//   768,60 = 0,650533 %: lines 9,93 + 9,93 + 397,40 + 9,93 + 198,70 = 625,89, VAT 137,6958 =
//   137,70, total 763,59. The correction of 1 cent gives 625,92 (763,62), the next 625,88 (763,57),
//   then 625,93 (763,63): every percentage gives a total that misses 763,60, the nearest by 1
//   cent, and the first so near is 763,59.
TEST_F(StradaScontiTestataTest, AFlatDiscountNoPercentageReachesTakesTheNearestTotal) {
  ModoRiferimenti(0, 2);
  struct Riga {
    double quantita, prezzo;
  };
  auto nota = [](int32_t n, std::vector<Riga> righe, double forfettario) {
    DocAttivo.TipoDocAttivo = 2;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    CaricaParametriTipo();
    qortest::DocumentoProva p(n);
    p.Destinatario(1, "Cliente 1").NumeroStampato().Data(10, 3, 2024);
    for (const Riga& r : righe) p.Riga({"A", r.quantita, r.prezzo, "Vite", 22});
    p.Testata([forfettario](RecTestataDoc& t) { t.ScontoForfettario = forfettario; });
    ASSERT_TRUE(p.Salva());
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  };
  nota(1, {{2, 5}, {2, 5}}, 5);
  nota(2, {{4, 100}, {4, 2.5}, {2, 100}}, 0);
  EXPECT_EQ(Totali(2), (std::vector<double>{19.40, 744.20}));
  ModalDriver::Reset();
  ImpostazioniTrasf = RecImpostazioniTrasf{};
  ImpostazioniTrasf.Tipo = 5;
  ImpostazioniTrasf.AnnoOrigine = 2024;
  ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
  ImpostazioniTrasf.PrimoNumero = 1;
  ASSERT_TRUE(EseguiTrasferimento(false));
  const Letto f = Leggi(1, 1);
  ASSERT_TRUE(f.esiste);
  EXPECT_NEAR(f.testata.ScontoForfettario, 5.00, 0.001);
  EXPECT_NEAR(f.testata.TotaleImponibile, 625.89, 0.001);
  EXPECT_NEAR(f.testata.TotaleIva, 137.70, 0.001);
  EXPECT_NEAR(f.testata.TotaleDocumento, 763.59, 0.001);
}

}  // namespace
