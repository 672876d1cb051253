// The window "Esporta dati contabili": what it proposes for an invoice, the export and the mark on
// the header, the checks at opening, and what closing stores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "exchange/qoContab.h"
#include "exchange/qoContabForm.h"
#include "common/qoTabellForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoContabFin_test {

using Righe = std::vector<std::string>;

class ContabFinTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    ParametriMulti.CodiceDittaContab = "12";
    ParametriMulti.CodFiscDittaContab = "RSSMRA80A01F205X";
    ParametriMulti.PIvaDittaContab = "12345670017";
    ParametriMulti.CodAttivitaContab = "47190";
    ParametriMulti.LungMastroContab = 3;
    UltConti.ContabCartella = dati;
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Ragione Sociale", 30, 1}, {"CODICE", 6, 8}, {"Partita IVA", 11, 9}, {"Codice Fiscale", 16, 10}});
    c.CodiceRecordMinimo().NumeroArchivio(1);
    c.ElementoCampi({"Rossi Mario", "C050", "12345670017", ""});
    ArchClienti = c.InMemoria();
  }
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  // Invoice 12 of client 1 with one line per category given (amount 10 each).
  static void Fattura(const std::vector<int>& categorie, int32_t cliente = 1) {
    qortest::DocumentoProva d(12);
    d.Destinatario(cliente, "Rossi Mario").NumeroStampato().Data(10, 2, 2024).Testata([&](RecTestataDoc& t) {
      t.TotaleDocumento = 12.2 * static_cast<double>(categorie.size());
      t.ImponibileIva[0] = 10.0 * static_cast<double>(categorie.size());
      t.CodiceIva[0] = 22;
    });
    for (size_t i = 0; i < categorie.size(); ++i) d.Riga({"A" + std::to_string(i), 1, 10});
    ASSERT_TRUE(d.Salva());
    int i = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) r->Riga.CategoriaC = categorie[static_cast<size_t>(i++)];
    ASSERT_TRUE(SalvaDocumento(false));
  }
  static bool Esporta(std::function<void(TFormContab&)> fn) {
    qortest::Script<TFormContab>(fn);
    return EsportaContabilita("12");
  }
};

TEST_F(ContabFinTest, ASaleIsProposedExportedAndMarked) {
  Fattura({3});
  const bool esportato = Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Caption, "Esporta i dati contabili della fattura di vendita n.12/2024");
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
    EXPECT_EQ(f.Edit1.Text, "3");
    EXPECT_EQ(f.Edit2.Text, "Fattura di vendita Rossi Mario");
    EXPECT_EQ(f.Edit3.Text, "12");
    EXPECT_EQ(f.Edit5.Text, "C050");
    EXPECT_EQ(f.Edit7.Text, "12345670017");
    EXPECT_EQ(f.ContoDare[0].Text, "03/C050");
    EXPECT_EQ(f.ContoAvere[0].Text, "");
    EXPECT_EQ(f.ContoAvere[1].Text, "02/10/001");
    EXPECT_EQ(f.DescrizioneConto[1].Text, "Iva Vendite");
    EXPECT_EQ(f.Importo[2].Text, "10,00");
    EXPECT_EQ(f.CodiceIva[0].Text, "22");
    EXPECT_EQ(f.Aliquota[0].Text, "22");
    EXPECT_EQ(f.Imposta[0].Text, "2,20");
    EXPECT_FALSE(f.Label_Sbil.Visible) << "12,20 = 10,00 + 2,20";
    f.ContoAvere[2].Text = "04/01";
    qortest::Rispondi(true);
    f.BitBtn_Esporta.Click();
  });
  EXPECT_TRUE(esportato);
  const Righe d = qortest::Domande();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1], "Documento registrato. Aggiornati: " + dati + "IMPCFMGX.txt e " + dati + "IMPMGX.txt");
  EXPECT_EQ(qortest::ReadLines(dati + "IMPMGX.txt").size(), 5u) << "T, three M, one I";
  DocAttivo.NumDocAttivo = 12;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_EQ(TestataDoc.EsportatoContabilita, 1);
  // Closing stored the accounts: category 3 and the fixed part of the counterpart's.
  const RecTabellaConti t = CaricaTabellaConti(true);
  EXPECT_EQ(t.Conto[3], "04/01");
  EXPECT_EQ(t.ParteFissa, "03/");
}

TEST_F(ContabFinTest, ACounterpartNotInTheArchiveOpensNothing) {
  Fattura({1}, 7);
  EXPECT_FALSE(EsportaContabilita("12"));
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Cliente non trovato"});
}

TEST_F(ContabFinTest, MissingCompanyParametersOpenTheirPage) {
  Fattura({1});
  ParametriMulti.CodAttivitaContab = "";
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 1) << "the company parameters first";
    f.BitBtn_Chiudi.Click();
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Inserire i parametri Ditta"});
}

// More than four categories: row 7 gathers them, says so, and stores no account for them.
TEST_F(ContabFinTest, MoreThanFourCategories) {
  Fattura({1, 2, 3, 4, 5, 6});
  RecTabellaConti t;
  t.Conto[6] = "06/06";
  ASSERT_TRUE(SalvaTabellaConti(true, t));
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Importo[6].Text, "20,00");
    EXPECT_EQ(f.ContoAvere[6].Text, "") << "no single account for two categories";
    f.ContoAvere[6].Text = "07/99";
    f.BitBtn_Chiudi.Click();
  });
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Le categorie 5, 6 sono raccolte nella riga 7: indicarne il conto"});
  EXPECT_EQ(CaricaTabellaConti(true).Conto[6], "06/06");
  EXPECT_FALSE(FileExists(dati + "IMPMGX.txt")) << "closing writes no registration";
}

TEST_F(ContabFinTest, CategoryOptionOffGathersAllUnderCategoryOne) {
  ParametriMulti.ContiCategoriaDOk = false;
  Fattura({3, 9});
  Esporta([](TFormContab& f) {
    EXPECT_EQ(f.Importo[2].Text, "20,00");
    EXPECT_EQ(f.Importo[3].Text, "");
    f.ContoAvere[2].Text = "04/01";
    f.SpinEdit1.Value = 0;
    f.BitBtn_Chiudi.Click();
  });
  const RecTabellaConti t = CaricaTabellaConti(true);
  EXPECT_EQ(t.Conto[1], "04/01");
  EXPECT_EQ(t.ParteFissa, "") << "length 0: the default returns next time";
  EXPECT_EQ(ParametriMulti.LungMastroContab, 0);
}

// Double clicks open the code tables; a VAT code chosen brings its description.
TEST_F(ContabFinTest, CodeTables) {
  Fattura({1});
  qortest::WriteFileBytes(dati + "CntCodIVA.tab", qortest::JoinLines({"22", "Iva 22%", "10", "Iva 10%"}));
  qortest::WriteFileBytes(dati + "Cnt_01.tab", qortest::JoinLines({"03/00050", "Clienti"}));
  std::vector<std::string> titoli;
  qortest::Script<TFormTabell>(
      [&](TFormTabell& t) {
        titoli.push_back(t.Caption);
        t.StringGrid1_Vis.Row = titoli.size() == 1 ? 2 : 1;
        t.BitBtn_Ok.Click();
      },
      2);
  Esporta([](TFormContab& f) {
    f.CodiceIva[1].DblClick();
    EXPECT_EQ(f.CodiceIva[1].Text, "10");
    EXPECT_EQ(f.DescrizioneIva[1].Text, "Iva 10%");
    f.ContoDare[3].DblClick();
    EXPECT_EQ(f.ContoDare[3].Text, "03/00050");
    f.BitBtn_Chiudi.Click();
  });
  EXPECT_EQ(titoli, (std::vector<std::string>{"Tabella Codici IVA", "Tabella Conto Dare"}));
}

}  // namespace qoContabFin_test
