// The variation of turnover read from real document files: headers or lines, credit notes, gifts,
// competence dates, Lire conversion, series, footer.
#include "statistics/qoVarFatt.h"

#include <functional>

#include <gtest/gtest.h>

#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "statistics/qoVariaz.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Reads turnover from documents saved for real and checks the table by year and month, without any
// window. Documento fills the global key, header and lines and saves them;
// EseguiLetturaVariazioneFatturato then reads the folder with the parameters in p and leaves its
// sums in TabelleVariazione, from which Cella and Piede take their answers. A test may read
// several times over the same documents, changing p in between.
class VariazioneFatturato : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
    p.AnnoDa = 2023, p.AnnoA = 2024;
  }
  // The callback runs after the common fields are filled, so it can add to them or replace them
  // before saving. Lines are emptied before and after, since the list is global and would
  // otherwise carry over to the next document.
  static void Documento(int32_t numero, int g, int m, int a, const std::function<void(RecTestataDoc&)>& fn,
                        const std::vector<RecRigaLista>& righe = {}) {
    DocAttivo.AnnoLavoro = a;
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = numero;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
    TestataDoc.MeseDoc = static_cast<uint16_t>(m);
    TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
    TestataDoc.NomeDestinatario = "ROSSI";
    fn(TestataDoc);
    SvuotaRighe();
    for (const RecRigaLista& r : righe) {
      RecRigaDoc* d = NuovaRiga();
      // The line is copied into a new record, which AccodaRiga then adds to the global list that
      // SalvaDocumento saves.
      d->Riga = r;
      AccodaRiga(d);
    }
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
    SvuotaRighe();
  }
  static void Fattura(int32_t numero, int g, int m, int a, double v, bool nota = false) {
    Documento(numero, g, m, a, [&](RecTestataDoc& t) {
      t.TotaleImponibile = v;
      // The total is the taxable amount plus 22 %, so a test can tell which of the two was summed.
      t.TotaleDocumento = v * 1.22;
      t.NotaCredito = nota;
    });
  }
  // The item code is the description with a C in front, so DADO is found as CDADO by the code
  // filter.
  static RecRigaLista Riga(const std::string& descr, double q, double prezzo, double costo = 0, int catA = 0) {
    RecRigaLista r;
    r.Codice = "C" + descr;
    r.Descrizione = descr;
    r.Quantita = q;
    r.Prezzo = prezzo;
    r.Costo = costo;
    r.CodiceIva = 22;
    r.CategoriaA = catA;
    return r;
  }
  // Row 0 is the first year analysed, taken here to be 2023. Tests that start from 2024 must read
  // Valori[0] directly, because this would look in row 1.
  static double Cella(int anno, int mese) { return TabelleVariazione.Valori[anno - 2023][mese - 1]; }
  std::string Piede() const {
    std::string e, c;
    PiedeVariazioneFatt(e, c);
    return e + " " + c;
  }
  ParametriVariazioneFatt p;
};

TEST_F(VariazioneFatturato, HeadersCreditNotesAndFooter) {
  Fattura(1, 10, 3, 2024, 500);
  Fattura(2, 20, 3, 2024, 100, true);  // a credit note lowers March
  Fattura(3, 5, 4, 2023, 70);
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  EXPECT_DOUBLE_EQ(Cella(2024, 3), 400);
  EXPECT_DOUBLE_EQ(Cella(2023, 4), 70);
  // The credit note lowers the sum, 500 - 100 = 400, but counts as a used document like the
  // others.
  EXPECT_EQ(Piede(), "Documenti utilizzati: 3/3");
  p.Misura = mfTotale;
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  EXPECT_DOUBLE_EQ(Cella(2024, 3), 400 * 1.22);
}

TEST_F(VariazioneFatturato, LinesForQuantityMarginAndItemFilters) {
  ParametriSys.IvaOmaggiOk = true;
  // Two lines should count: VITE, 10 x 2 = 20 on cost 15, and DADO, 1 x 6 = 6 on cost 1. That
  // gives quantity 11 and margin 5 + 5 = 10.
  Documento(1, 10, 2, 2024, [](RecTestataDoc&) {},
            {Riga("VITE", 10, 2, 1.5, 5), Riga("OMAGGIO", 3, 4), Riga("BULLONE", 4, 0), Riga("DADO", 1, 6, 1, 6)});
  struct Caso {
    const char* nome;
    int misura;
    std::function<void(ParametriFatturato&)> filtro;
    double febbraio;
    // The footer shows lines used over lines examined. The gift and the line without a price are
    // missing from both numbers, so a filter that keeps one item gives 1/2 and not 1/4.
    std::string piede;
  };
  const Caso casi[] = {
      // The gift line and the line without a price are left out, their quantity too.
      {"quantità", mfQuantita, [](ParametriFatturato&) {}, 11, "Righe dettaglio utilizzate: 2/2"},
      {"margine", mfMargine, [](ParametriFatturato&) {}, 20 - 15 + 6 - 1, "Righe dettaglio utilizzate: 2/2"},
      {"imponibile per codice", mfImponibile, [](ParametriFatturato& s) { s.Filtri[ffCodice] = {true, "CDADO"}; }, 6,
       "Righe dettaglio utilizzate: 1/2"},
      {"categoria di prodotto", mfImponibile,
       [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {1, 5, "", false}; }, 20, "Righe dettaglio utilizzate: 1/2"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    p.Misura = c.misura;
    // Filters and categories are cleared here, or the code filter of the third case would also act
    // on the fourth.
    p.Selezione = {};
    c.filtro(p.Selezione);
    ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
    EXPECT_DOUBLE_EQ(Cella(2024, 2), c.febbraio);
    EXPECT_EQ(Piede(), c.piede);
  }
}

TEST_F(VariazioneFatturato, CompetenceDateInJanuaryOfTheNextYear) {
  Documento(1, 20, 12, 2023, [](RecTestataDoc& t) {
    t.TotaleImponibile = 300;
    t.GiornoCompetenza = 5, t.MeseCompetenza = 1, t.AnnoCompetenza = 2024;
  });
  p.Competenza = true;
  p.AnnoDa = p.AnnoA = 2023;
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  EXPECT_DOUBLE_EQ(Cella(2023, 12), 0);
  // By competence the invoice belongs to January 2024. It must leave December 2023 without landing
  // in January 2023, which would happen if the month alone were looked at.
  EXPECT_DOUBLE_EQ(Cella(2023, 1), 0);
  // Analysing 2024 alone, the December invoice of 2023 counts in January.
  p.AnnoDa = p.AnnoA = 2024;
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  // The invoice is stored under 2023, so an analysis by competence has to look at the previous
  // year's documents too. Row 0 is now 2024.
  EXPECT_DOUBLE_EQ(TabelleVariazione.Valori[0][0], 300);
  p.Competenza = false;
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  // By document date the invoice stays in December 2023, and January 2024 goes back to zero.
  EXPECT_DOUBLE_EQ(TabelleVariazione.Valori[0][0], 0);
}

TEST_F(VariazioneFatturato, LireConversionOfHeaderAmounts) {
  Fattura(1, 10, 6, 2024, 19362.7);
  Fattura(2, 11, 6, 2024, 500);
  p.Selezione.Lire = true;
  p.Selezione.Divisore = 1000;
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  // At 1936.27 Lire to the euro, 19362.7 becomes 10, while 500 is left as it is: 10 + 500 = 510.
  // The comparison allows a tiny difference because the division is not exact in floating point.
  EXPECT_NEAR(Cella(2024, 6), 510, 1e-9);
}

TEST_F(VariazioneFatturato, TickedSeriesAddIntoOneGridAndTheContextIsKept) {
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = false;
  for (int s = 0; s < 3; ++s) {
    ImpostaBollettario(s);
    Fattura(1, 10, 1, 2024, (s + 1) * 10);
  }
  ImpostaBollettario(1);
  // Series 0, 1 and 2 hold 10, 20 and 30; with the middle one unticked the sum is 10 + 30 = 40.
  p.Selezione.Serie = {true, false, true, false, false, false};
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  EXPECT_DOUBLE_EQ(Cella(2024, 1), 40);
  // The reading moves through the ticked series, and series 1, active before the call, must be
  // active again after it.
  EXPECT_EQ(LeggiBollettario(), 1);
}

TEST_F(VariazioneFatturato, MissingYearIsSilentAndBadListsAreTold) {
  Fattura(1, 10, 1, 2024, 10);
  ASSERT_TRUE(EseguiLetturaVariazioneFatturato(p));
  // Nothing was saved for 2023, yet the reading succeeds without a message.
  EXPECT_TRUE(qortest::Domande().empty());
  // The two codes are run together without a space, which is refused as a list.
  p.Selezione.Categorie[gcClienteA] = {2, 0, "0512", false};
  EXPECT_FALSE(EseguiLetturaVariazioneFatturato(p));
  ASSERT_EQ(qortest::Domande().size(), 1u);
  // The refusal comes before the tables are cleared, so the 10 of the previous reading is still
  // there.
  EXPECT_DOUBLE_EQ(Cella(2024, 1), 10);
}

}  // namespace
