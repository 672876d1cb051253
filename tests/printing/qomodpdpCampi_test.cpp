#include "printing/qomodpdpCampi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "masterdata/qoCateg.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "support/TestEnv.h"

namespace test_campi {

class CampiModello : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    ParametriModello = RecParametriModello{};
    DocAttivo.TipoDocAttivo = 1;  // a sales kind
  }
  static RecRigaDoc Riga(const char* codice, const char* descrizione, double qta, double prezzo, double iva,
                         double s1 = 0, int s2 = 0, int s3 = 0) {
    RecRigaDoc r;
    r.Riga.Codice = codice;
    r.Riga.Descrizione = descrizione;
    r.Riga.Quantita = qta;
    r.Riga.Prezzo = prezzo;
    r.Riga.CodiceIva = iva;
    r.Riga.Sconto1 = s1;
    r.Riga.Sconto2 = s2;
    r.Riga.Sconto3 = s3;
    return r;
  }
};

TEST_F(CampiModello, PricesAsPrintedWithAndWithoutVat) {
  struct Caso {
    const char* nome;
    bool prezziIvati;        // the kind's prices include VAT
    bool importiIvaCompresa;  // the layout prints VAT-inclusive amounts
    double prezzo;
    double atteso;
  } casi[] = {
      {"net prices, net print", false, false, 100, 100},
      {"VAT-inclusive prices, net print", true, false, 122, 100},
      {"net prices, VAT-inclusive print", false, true, 100, 122},
      {"VAT-inclusive prices and print", true, true, 122, 122},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    ParametriSys.PrezziIvaCompresaOk = k.prezziIvati;
    ParametriModello.ImportiIvaCompresa = k.importiIvaCompresa;
    RecRigaDoc r = Riga("A1", "Vite", 2, k.prezzo, 22, 10, 5);
    EXPECT_DOUBLE_EQ(PrezzoRigaStampa(r), k.atteso);
    // Discounted amount: 2 x price x 0.9 x 0.95; field 20 adds VAT unless it is already in.
    EXPECT_NEAR(ImportoRigaStampa(false, r), 2 * k.atteso * 0.855, 1e-9);
    EXPECT_NEAR(ImportoRigaStampa(true, r), 2 * k.atteso * 0.855 * (k.importiIvaCompresa ? 1 : 1.22), 1e-9);
  }
}

TEST_F(CampiModello, LineFields) {
  ParametriSys.PrezziIvaCompresaOk = false;
  RecRigaDoc r = Riga("A1", "Vite", 2, 100, 22, 10, 5);
  r.Riga.UnitaMisura = "PZ";
  struct Caso {
    int n;
    const char* atteso;
  } casi[] = {
      {1, "A1"}, {2, "Vite"}, {3, "2"}, {5, "100,00"}, {7, "200,00"}, {8, "85,50"}, {9, "171,00"},
      {11, "10"}, {12, "5"}, {13, ""}, {14, "14,5"}, {19, "10+5"}, {20, "208,62"}, {21, ""}, {31, "Vite"},
      {32, ""},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.n);
    EXPECT_EQ(ValoreCampoRiga(k.n, r, true), k.atteso);
  }
  // A gift line keeps price and quantity but prints no amounts.
  for (int n : {7, 9}) EXPECT_EQ(ValoreCampoRiga(n, r, false), "") << n;
  EXPECT_EQ(ValoreCampoRiga(5, r, false), "100,00");
}

TEST_F(CampiModello, WarrantyTextReplacesThePrices) {
  ParametriDocumento.GestisciGaranzia = true;
  ParametriDocumento.CodiceGaranzia = "**";
  ParametriDocumento.TestoGaranzia = "In garanzia";
  RecRigaDoc r = Riga("A1", "Ricambio", 1, 50, 22);
  r.Riga.UnitaMisura = "**";
  EXPECT_EQ(ValoreCampoRiga(5, r, true), "In garanzia");
  EXPECT_EQ(ValoreCampoRiga(8, r, true), "In garanzia");
  r.Riga.UnitaMisura = "PZ";
  EXPECT_EQ(ValoreCampoRiga(5, r, true), "50,00");
  ParametriDocumento.GestisciGaranzia = false;
  r.Riga.UnitaMisura = "**";
  EXPECT_EQ(ValoreCampoRiga(5, r, true), "50,00");
}

TEST_F(CampiModello, DittoMarksOnlyAfterAnEqualLineOfTheSamePage) {
  ParametriDocumento.OmettiDescrizioniUguali = true;
  RecRigaDoc a = Riga("A1", "Vite", 1, 1, 22), b = Riga("A1", "Vite", 2, 1, 22), c = Riga("A2", "Vite", 1, 1, 22);
  EXPECT_EQ(ValoreCampoRiga(2, a, true), "Vite");
  RicordaRigaPrecedente(a);
  EXPECT_EQ(ValoreCampoRiga(2, b, true), "\"   \"   \"");
  EXPECT_EQ(ValoreCampoRiga(2, c, true), "Vite");  // another code
  NuovaPaginaModello();
  EXPECT_EQ(ValoreCampoRiga(2, b, true), "Vite");  // first line of a new page
  ParametriDocumento.OmettiDescrizioniUguali = false;
  RicordaRigaPrecedente(a);
  EXPECT_EQ(ValoreCampoRiga(2, b, true), "Vite");
}

TEST_F(CampiModello, PartialTotalsRestartAfterTheKeywordLine) {
  ParametriDocumento.StampaParziali = true;
  ParametriDocumento.CodiceParziali = "subtotale";
  struct Passo {
    const char* descrizione;
    double prezzo;
    const char* atteso;
  } passi[] = {{"Vite", 10, "10,00"}, {"Dado", 20, "20,00"}, {"-- Subtotale --", 0, "30,00"},
               {"Rondella", 5, "5,00"}, {"Subtotale con prezzo", 1, "1,00"}, {"SUBTOTALE", 0, "6,00"}};
  StatoStampa.SommaScontati = 0;
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.descrizione);
    RecRigaDoc r = Riga("", p.descrizione, 1, p.prezzo, 22);
    EXPECT_EQ(ValoreCampoRiga(9, r, true), p.atteso);
  }
  // Off: the keyword line prints its own zero amount.
  ParametriDocumento.StampaParziali = false;
  double somma = 7;
  EXPECT_EQ(AccumulaImportoRiga(somma, 0, Riga("", "Subtotale", 1, 0, 22)), "");
  EXPECT_EQ(somma, 7);
}

TEST_F(CampiModello, CategoryTexts) {
  Categorie.Nomi[6][12] = "Ferramenta";
  struct Caso {
    int modo;
    int numero;
    const char* atteso;
  } casi[] = {{2, 12, "12-Ferramenta"}, {1, 12, "Ferramenta"}, {0, 12, "12"}, {2, 13, "13"},
              {1, 13, "13"}, {2, 0, ""}, {2, 251, "251"}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(testing::Message() << k.modo << " " << k.numero);
    ParametriModello.StampaCategorie = k.modo;
    EXPECT_EQ(NomeCategoriaRiga(6, k.numero), k.atteso);
  }
  ParametriModello.StampaCategorie = 2;
  RecRigaDoc r = Riga("A1", "Vite", 1, 1, 22);
  r.Riga.CategoriaMerc = 12;  // kind 6: line field 27
  EXPECT_EQ(ValoreCampoRiga(27, r, true), "12-Ferramenta");
}

TEST_F(CampiModello, BillMarkers) {
  EXPECT_EQ(NumeroRigaDistinta("Vedi [DB2]"), 2);
  EXPECT_EQ(NumeroRigaDistinta("Vedi [db12] qui"), 12);
  EXPECT_EQ(NumeroRigaDistinta("Nessun [DB] segno"), 0);
  EXPECT_EQ(NumeroRigaDistinta("[DBx]"), 0);
  RecRigaDoc r = Riga("", "Vite", 1, 1, 22);
  EXPECT_EQ(SostituisciComponenteDistinta(r, "Testo fisso"), "Testo fisso");
  // A line without an item or a bill: the marker's text prints nothing.
  EXPECT_EQ(SostituisciComponenteDistinta(r, "Componente: [DB2]"), "");
}

TEST_F(CampiModello, HeaderNumberAndAddress) {
  TestataDoc.NumeroDoc = 7;
  TestataDoc.NumeroDocTesto = "7";
  TestataDoc.AnnoDoc = 2013;
  ImpostaBollettario(0);
  ParametriModello.CifreNumeroDoc = 3;
  ParametriModello.StampaAnno = ParametriModello.StampaBollettario = ParametriModello.StampaPrefissoN = true;
  EXPECT_EQ(ValoreCampoTestata(9), "N. 007/2013/A");
  ParametriModello.StampaAnno = ParametriModello.StampaBollettario = ParametriModello.StampaPrefissoN = false;
  EXPECT_EQ(ValoreCampoTestata(9), "007");

  struct Caso {
    const char* cap;
    const char* citta;
    const char* prov;
    const char* atteso;
  } casi[] = {
      {"20100", "Milano", "MI", "20100 Milano MI"},
      {"2010099", "Milano", "MI", "201009Milano MI"},  // postcode and blank within 6
      {"20100", "Sant'Angelo di una citt\xE0 molto lunga davvero", "MI",
       "20100 Sant'Angelo di una citt\xE0 molto lung MI"},  // city cut at 41
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.atteso);
    TestataDoc.Cap = k.cap;
    TestataDoc.Citta = k.citta;
    TestataDoc.Provincia = k.prov;
    std::string v = ValoreCampoTestata(4);
    EXPECT_EQ(v, k.atteso);
    EXPECT_LE(v.size(), 44u);
  }
}

TEST_F(CampiModello, DefaultAlignments) {
  std::string testata, riga, totali;
  for (int n = 1; n <= 34; ++n) testata += AllineamentoCampoTestata(n) == 1 ? 'L' : 'R';
  for (int n = 1; n <= 33; ++n) riga += AllineamentoCampoRiga(n) == 1 ? 'L' : 'R';
  for (int n = 1; n <= 35; ++n) totali += AllineamentoCampoTotali(n) == 1 ? 'L' : 'R';
  EXPECT_EQ(testata, "LLLLLLLLLLLLLLLRRRRRRRRRRRLLLLRLLL");
  EXPECT_EQ(riga, "LLRLRRRRRRRRRRLRRLLRRRRRRRRRRRLRR");
  EXPECT_EQ(totali, "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRLLLLRR");
}

}  // namespace test_campi
