// A shop's figures across the year's turn, looked at through the analysis windows: two invoices
// of December, an invoice, a credit note and another invoice of January, each saved with its
// totals and posted to stock from the print pass. The turnover analysis by month, client, item and
// number of documents with its bar chart, the variation of turnover and the variation of sales on
// the warehouse journal are read from their grids and compared with the figures worked out by
// hand; so are the stock quantities the postings left.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/ui/Chart.h"
#include "printing/qofattst.h"
#include "statistics/qoGraficiForm.h"
#include "statistics/qoStatFatt.h"
#include "statistics/qoStatFattForm.h"
#include "statistics/qoStatMagForm.h"
#include "statistics/qoVarFatt.h"
#include "statistics/qoVarFattForm.h"
#include "statistics/qoVarVendForm.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"

namespace StradaStatistiche_test {

using Righe = std::vector<std::vector<std::string>>;

class StradaStatisticheTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    OpzioniNumeri.ArrotondamentoAttivo = false;
    AzzeraStatoFattSt();
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
  }
  // Invoice (or credit note) `numero` of its year: lines of code, quantity, price at 22 %, each
  // with its item's cost; totals computed and saved, then posted to stock alone by the print pass.
  static void Fattura(int32_t numero, int g, int m, int a, int32_t cliente, const std::vector<qortest::RigaDocProva>& righe,
                      bool notaCredito = false) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    qortest::DocumentoProva p(numero);
    p.Destinatario(cliente, "Cliente " + std::to_string(cliente)).NumeroStampato().Data(g, m, a);
    p.Testata([notaCredito](RecTestataDoc& t) { t.NotaCredito = notaCredito; });
    for (qortest::RigaDocProva r : righe) {
      r.descrizione = r.codice == "A" ? "Vite" : "Dado";
      r.iva = 22;
      p.Riga(r);
    }
    ASSERT_TRUE(p.Salva());
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
      r->Riga.Costo = TogliSpazi(r->Riga.Codice) == "A" ? 6 : 2;
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s.Magazzino = true;
    s.EstrattoConto = s.PrimaNota = s.Scadenzario = false;
    s.Singolo = true;
    s.Numero = numero;
    // "Solo magazzino" of the print window: the stock alone, nothing printed.
    StatoFattSt.VerboAggiorno = StatoFattSt.SoloAggiornamento = true;
    ModalDriver::Reset();
    ASSERT_TRUE(StampaRegistraDocumenti("Fattura.Pdp", true, true));
    EXPECT_EQ(qortest::Domande(), (std::vector<std::string>{"Aggiornamento eseguito: 1 documento aggiornato"}));
    DocAttivo.AnnoLavoro = a;
  }
  // The clients archive with its name and town named as the predefined fields, so that the
  // analyses find the names.
  static void Clienti() {
    RecArchivio nomi;
    nomi.TipoArc7 = AClienti7;
    CaricaNomiCampiDef(&nomi);
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{nomi.NomeCampiDef[1], 30, 1}, {nomi.NomeCampiDef[4], 20, 4}});
    c.CodiceRecordMinimo();
    c.ElementoCampi({"Cliente 1", "Roma"}, 1);
    c.ElementoCampi({"Cliente 2", "Milano"}, 2);
    ASSERT_TRUE(c.Scrivi());
    CaricaArchiviTipoInterno(AArtCliFor7, true);
    ASSERT_TRUE(CaricaArchiviTipo(AArtCliFor7));
  }
  template <class F>
  static Righe Griglia(const F& f, int colonne, int righe) {
    Righe v;
    for (int r = 0; r < righe && r < f.JvSg.RowCount; ++r) {
      std::vector<std::string> riga;
      for (int c = 0; c < colonne; ++c) riga.push_back(f.JvSg.Cells(c, r));
      v.push_back(riga);
    }
    return v;
  }
  // The rows of a turnover analysis grid by label, up to the total row: value and percentage.
  static std::map<std::string, std::pair<std::string, std::string>> PerEtichetta(const TFormvStatisFatt& f) {
    std::map<std::string, std::pair<std::string, std::string>> m;
    for (int r = 1; r < f.JvSg.RowCount && !std::string(f.JvSg.Cells(0, r)).empty(); ++r)
      m[f.JvSg.Cells(0, r)] = {f.JvSg.Cells(1, r), f.JvSg.Cells(2, r)};
    return m;
  }
  // A variation grid's month rows January and December and its total row: columns 1 to 4.
  template <class F>
  static Righe Variazione(const F& f) {
    Righe v;
    for (int r : {1, 12, 14}) {
      std::vector<std::string> riga;
      for (int c = 0; c <= 4; ++c) riga.push_back(f.JvSg.Cells(c, r));
      v.push_back(riga);
    }
    return v;
  }
};

TEST_F(StradaStatisticheTest, DecemberAndJanuaryWithACreditNoteInEveryAnalysis) {
  // A "Vite" at 10, cost 6; B "Dado" at 4, cost 2; 20 of each in stock.
  Articoli({{{1, "A"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}, {22, "20"}, {28, "6"}},
            {{1, "B"}, {3, "Dado"}, {4, "PZ"}, {5, "22"}, {22, "20"}, {28, "2"}}});
  Clienti();
  Fattura(1, 5, 12, 2024, 1, {{"A", 2, 10}, {"B", 5, 4}});     // 20 + 20 = 40
  Fattura(2, 20, 12, 2024, 2, {{"A", 1, 10}});                 // 10
  Fattura(1, 10, 1, 2025, 1, {{"A", 3, 10}});                  // 30
  Fattura(2, 15, 1, 2025, 1, {{"A", 1, 10}}, true);            // credit note: -10
  Fattura(3, 20, 1, 2025, 2, {{"B", 10, 4}});                  // 40

  // Stock: A 20 - 2 - 1 - 3 + 1 = 15, B 20 - 5 - 10 = 5.
  EXPECT_EQ(ValoreSuDisco("A", 22), 15);
  EXPECT_EQ(ValoreSuDisco("B", 22), 5);

  // Turnover from 1 December 2024 to 31 January 2025, by hand:
  //   December 40 + 10 = 50, January 30 - 10 + 40 = 60, total 110 (45,45 % and 54,55 %);
  //   Cliente 1: 40 + 30 - 10 = 60, Cliente 2: 10 + 40 = 50;
  //   Vite: 20 + 10 + 30 - 10 = 50, Dado: 20 + 40 = 60; quantities Vite 2 + 1 + 3 - 1 = 5, Dado 15;
  //   documents: December 2, January 3 (the credit note counts one).
  struct Analisi {
    const char* nome;
    int raggruppamento;  // item of "Raggruppati per:" (0-based)
    int utilizzo, calcolo;
    std::map<std::string, std::pair<std::string, std::string>> attese;
  };
  const Analisi analisi[] = {
      {"month",
       6,
       ufDocumento,
       cfImponibile,
       {{"Dic.2024", {"50,00", "45,5"}}, {"Gen.2025", {"60,00", "54,5"}}, {"-   Totale", {"110,00", "100,0"}}}},
      {"client",
       18,
       ufDocumento,
       cfImponibile,
       {{"Cliente 1", {"60,00", "54,5"}}, {"Cliente 2", {"50,00", "45,5"}}, {"-   Totale", {"110,00", "100,0"}}}},
      {"item",
       19,
       ufDettaglio,
       cfImponibile,
       {{"Vite", {"50,00", "45,5"}}, {"Dado", {"60,00", "54,5"}}, {"-   Totale", {"110,00", "100,0"}}}},
      {"item quantity",
       19,
       ufDettaglio,
       cfQuantita,
       {{"Vite", {"5", "25,0"}}, {"Dado", {"15", "75,0"}}, {"-   Totale", {"20", "100,0"}}}},
      {"documents by month",
       6,
       ufNumeroDoc,
       cfImponibile,
       {{"Dic.2024", {"2", "40,0"}}, {"Gen.2025", {"3", "60,0"}}, {"-   Totale", {"5", "100,0"}}}},
  };
  bool visto = false;
  qortest::Script<TFormvStatisFatt>([&](TFormvStatisFatt& f) {
    visto = true;
    f.DateTimePicker1.Date = CodificaData(1, 12, 2024);
    f.DateTimePicker2.Date = CodificaData(31, 1, 2025);
    for (const Analisi& a : analisi) {
      SCOPED_TRACE(a.nome);
      f.ComboBox8.ItemIndex = a.raggruppamento;
      f.RadioGroup1.ItemIndex = a.utilizzo;
      f.RadioGroup1.Click();
      f.RadioGroup2.ItemIndex = a.calcolo;
      f.BitBtn3.Click();
      EXPECT_EQ(PerEtichetta(f), a.attese);
      if (std::string(a.nome) == "month") {
        // The bar chart gets the two months with their values, the total left out.
        std::vector<std::pair<std::string, double>> punti;
        qortest::Script<TFormGbar>([&](TFormGbar& g) {
          for (const TChartValue& p : g.Series1.Points()) punti.push_back({p.Label, p.Value});
        });
        f.Grafico(0);
        EXPECT_EQ(punti, (std::vector<std::pair<std::string, double>>{{"Dic.2024", 50}, {"Gen.2025", 60}}));
      }
    }
  });
  ApriAnalisiFatturato(1);
  EXPECT_TRUE(visto);

  // Variation of turnover, 2024 against 2025: January 60 against nothing (difference 60, no
  // percentage), December 50 against nothing this year (blank), the years 50 and 60: +10, +20 %.
  // Gross margin: December 50 - (3 x 6 + 5 x 2) = 22, January (30 - 18) - (10 - 6) + (40 - 20) = 28,
  // +6 = +27,27 %.
  struct Variaz {
    const char* nome;
    int misura;
    Righe attese;
  };
  const Variaz variazioni[] = {
      {"taxable",
       mfImponibile,
       {{"Gennaio", "", "60,00", "60,00", ""},
        {"Dicembre", "50,00", "", "", ""},
        {"Totale Imponibile", "50,00", "60,00", "10,00", "20,0 %"}}},
      {"gross margin",
       mfMargine,
       {{"Gennaio", "", "28,00", "28,00", ""},
        {"Dicembre", "22,00", "", "", ""},
        {"Margine Lordo Totale", "22,00", "28,00", "6,00", "27,3 %"}}},
  };
  {
    TFormvRpFatt f;
    f.SpinEdit_aa1.Value = 2024;
    f.SpinEdit_aa2.Value = 2025;
    for (const Variaz& v : variazioni) {
      SCOPED_TRACE(v.nome);
      f.RadioGroup2.ItemIndex = v.misura;
      f.BitBtn3.Click();
      EXPECT_EQ(f.JvSg.Cells(3, 0), "2025-2024");
      EXPECT_EQ(Variazione(f), v.attese);
    }
  }

  // The warehouse journal's own analysis by month over the same two months: amount 50 and 60;
  // profit 22 and 28 (44 % and 56 % of 50 in all).
  {
    TFormvStatis f;
    f.DateTimePicker1.Date = CodificaData(1, 12, 2024);
    f.DateTimePicker2.Date = CodificaData(31, 1, 2025);
    const std::pair<int, Righe> casi[] = {
        {1, {{"Dic.2024", "50,00", "45,5"}, {"Gen.2025", "60,00", "54,5"}, {"-   Totale", "110,00", "100,0"}}},
        {3, {{"Dic.2024", "22,00", "44,0"}, {"Gen.2025", "28,00", "56,0"}, {"-   Totale", "50,00", "100,0"}}},
    };
    for (const auto& [misura, attese] : casi) {
      SCOPED_TRACE(misura);
      f.RadioGroup1.ItemIndex = misura;
      f.Elabora();
      Righe lette;
      for (int r = 1; r < f.JvSg.RowCount && !std::string(f.JvSg.Cells(0, r)).empty(); ++r)
        lette.push_back({f.JvSg.Cells(0, r), f.JvSg.Cells(1, r), f.JvSg.Cells(2, r)});
      EXPECT_EQ(lette, attese);
    }
  }

  // Variation of sales on the warehouse journal, the same months: amount 50 and 60; quantity
  // December 2 + 5 + 1 = 8, January 3 - 1 + 10 = 12; cost 28 and 2 x 6 + 10 x 2 = 32; profit 22
  // and 28; markup (50 - 28) / 28 = 78,57 % and (60 - 32) / 32 = 87,50 %.
  const Variaz vendite[] = {
      {"amount",
       1,
       {{"Gennaio", "", "60,00", "60,00", ""},
        {"Dicembre", "50,00", "", "", ""},
        {"Totale Imponibile", "50,00", "60,00", "10,00", "20,0 %"}}},
      {"quantity",
       0,
       {{"Gennaio", "", "12", "12", ""}, {"Dicembre", "8", "", "", ""}, {"Quantità Totale", "8", "12", "4", "50,0 %"}}},
      {"cost",
       2,
       {{"Gennaio", "", "32,00", "32,00", ""},
        {"Dicembre", "28,00", "", "", ""},
        {"Costo Totale", "28,00", "32,00", "4,00", "14,3 %"}}},
      {"profit",
       3,
       {{"Gennaio", "", "28,00", "28,00", ""},
        {"Dicembre", "22,00", "", "", ""},
        {"Totale Utile", "22,00", "28,00", "6,00", "27,3 %"}}},
      {"markup",
       4,
       {{"Gennaio", "", "87,5 %", "87,5 %", ""},
        {"Dicembre", "78,6 %", "", "", ""},
        {"Ricarico Medio %", "78,6 %", "87,5 %", "8,9 %", "11,4 %"}}},
  };
  {
    TFormvRpVend f;
    f.SpinEdit_aa1.Value = 2024;
    f.SpinEdit_aa2.Value = 2025;
    for (const Variaz& v : vendite) {
      SCOPED_TRACE(v.nome);
      f.RadioGroup1.ItemIndex = v.misura;
      f.BitBtn3.Click();
      EXPECT_EQ(f.JvSg.Cells(3, 0), "2025-2024");
      EXPECT_EQ(Variazione(f), v.attese);
    }
  }
}

}  // namespace StradaStatistiche_test
