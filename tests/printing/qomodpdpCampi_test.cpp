/*
 * Checks the text a document layout prints for its fields and the order, position and choice of
 * fields sent to the page. The first tests set the global document, settings and layout records
 * and compare the strings that the value functions return for a field number. Fixtures build on
 * one another: a base one resets the layout, one adds a document with VAT and lines, and one swaps
 * the barcode routine for a recorder. The printing tests then run the header, detail and totals
 * routines and read back what was recorded. Since the functions under test read globals and some
 * add to running sums, the order of calls inside a test matters.
 */
#include "printing/qomodpdpCampi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoglTot.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "masterdata/qoCateg.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/os/Clock.h"
#include "support/TestEnv.h"

namespace test_campi {

// Base fixture for the value tests. It starts from a default layout, so an option set by one test
// does not leak into the next, and a test sets just the options it is about.
class CampiModello : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    ParametriModello = RecParametriModello{};
    DocAttivo.TipoDocAttivo = 1;  // a sales kind
  }
  // Builds a row with the values most tests vary. The unit of measure, category and linked item
  // keep their defaults, and tests that need them fill them in afterwards. Discounts left out are
  // zero, which prints as blank.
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
  // The four cases cross the VAT basis of the stored price with that of the print. At 22% a stored
  // 122 prints as 122 / 1.22 = 100 on a net layout, and a stored 100 prints as 122 on an inclusive
  // one; when both agree the price is left alone.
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
    // The two discounts apply one after the other, not as a flat 15%: 0.9 x 0.95 = 0.855.
    RecRigaDoc r = Riga("A1", "Vite", 2, k.prezzo, 22, 10, 5);
    EXPECT_DOUBLE_EQ(PrezzoRigaStampa(r), k.atteso);
    // Discounted amount: 2 x price x 0.9 x 0.95; field 20 adds VAT unless it is already in.
    EXPECT_NEAR(ImportoRigaStampa(false, r), 2 * k.atteso * 0.855, 1e-9);
    // With the flag set the result includes VAT on either layout. For a net price of 100 that is
    // 171 x 1.22 = 208.62 on the net layout and 2 x 122 x 0.855 = 208.62 on the inclusive one, so
    // VAT must not be added twice.
    EXPECT_NEAR(ImportoRigaStampa(true, r), 2 * k.atteso * 0.855 * (k.importiIvaCompresa ? 1 : 1.22), 1e-9);
  }
}

TEST_F(CampiModello, LineFields) {
  ParametriSys.PrezziIvaCompresaOk = false;
  RecRigaDoc r = Riga("A1", "Vite", 2, 100, 22, 10, 5);
  r.Riga.UnitaMisura = "PZ";
  // Expected text by field number for 2 pieces at 100 less 10% and 5%. Gross is 200, the
  // discounted unit price 85.50 and the discounted amount 171. Field 14 folds the chain into one
  // rate, 1 - 0.855 = 14.5%, while field 19 shows it as typed. The unused third discount in field
  // 13 is blank, not 0.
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
  // Price is checked apart from the amounts because the last argument suppresses just the latter.
  EXPECT_EQ(ValoreCampoRiga(5, r, false), "100,00");
}

// A line under warranty is recognised by its unit of measure: when that equals the configured
// code, the price fields give the configured text instead of a number. The 50.00 stays in the row,
// so changing the unit or switching the option off brings it back.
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
  // The unit matches the code again, so the option alone decides this last result.
  r.Riga.UnitaMisura = "**";
  EXPECT_EQ(ValoreCampoRiga(5, r, true), "50,00");
}

// Ditto marks depend on state kept between calls: one call remembers the line just printed, and a
// page change forgets it. Printing code therefore has to remember a line after its values are
// taken, otherwise the line would be compared with itself.
TEST_F(CampiModello, DittoMarksOnlyAfterAnEqualLineOfTheSamePage) {
  ParametriDocumento.OmettiDescrizioniUguali = true;
  // b differs from a in quantity alone and still counts as equal; c has the same description but
  // another code and does not.
  RecRigaDoc a = Riga("A1", "Vite", 1, 1, 22), b = Riga("A1", "Vite", 2, 1, 22), c = Riga("A2", "Vite", 1, 1, 22);
  EXPECT_EQ(ValoreCampoRiga(2, a, true), "Vite");
  RicordaRigaPrecedente(a);
  EXPECT_EQ(ValoreCampoRiga(2, b, true), "\"   \"   \"");
  EXPECT_EQ(ValoreCampoRiga(2, c, true), "Vite");  // another code
  NuovaPaginaModello();
  EXPECT_EQ(ValoreCampoRiga(2, b, true), "Vite");  // first line of a new page
  ParametriDocumento.OmettiDescrizioniUguali = false;
  // The line is remembered again after the page change, so the full text below comes from the
  // option being off and not from an empty memory.
  RicordaRigaPrecedente(a);
  EXPECT_EQ(ValoreCampoRiga(2, b, true), "Vite");
}

// Asking for field 9 has a side effect: it adds the line's amount to a running sum, so the value
// is taken once per line here. A line whose description contains the keyword, in either letter
// case, and that has no price prints the sum and restarts it.
TEST_F(CampiModello, PartialTotalsRestartAfterTheKeywordLine) {
  ParametriDocumento.StampaParziali = true;
  ParametriDocumento.CodiceParziali = "subtotale";
  // The sum runs 10 + 20 = 30 and is printed and cleared at the third line, then 5 + 1 = 6 at the
  // last. "Subtotale con prezzo" contains the keyword but has a price, so it prints its own 1.00
  // and is added like an ordinary line.
  struct Passo {
    const char* descrizione;
    double prezzo;
    const char* atteso;
  } passi[] = {{"Vite", 10, "10,00"}, {"Dado", 20, "20,00"}, {"-- Subtotale --", 0, "30,00"},
               {"Rondella", 5, "5,00"}, {"Subtotale con prezzo", 1, "1,00"}, {"SUBTOTALE", 0, "6,00"}};
  // The sum is global print state, so it has to start from zero for the expected totals to hold.
  StatoStampa.SommaScontati = 0;
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.descrizione);
    RecRigaDoc r = Riga("", p.descrizione, 1, p.prezzo, 22);
    EXPECT_EQ(ValoreCampoRiga(9, r, true), p.atteso);
  }
  // Off: the keyword line prints its own zero amount.
  ParametriDocumento.StampaParziali = false;
  // A start value other than zero shows that the call neither clears the sum nor adds to it; the
  // zero amount comes back as blank text.
  double somma = 7;
  EXPECT_EQ(AccumulaImportoRiga(somma, 0, Riga("", "Subtotale", 1, 0, 22)), "");
  EXPECT_EQ(somma, 7);
}

TEST_F(CampiModello, CategoryTexts) {
  Categorie.Nomi[6][12] = "Ferramenta";
  // Mode 2 gives number and name, 1 the name, 0 the number. A category without a name, such as 13,
  // falls back to its number even in mode 1, so the reader still sees something. Number 0 means no
  // category and is blank, and 251 prints as a bare number.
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

// A marker is [DB followed by digits and a closing bracket, in either letter case and anywhere in
// the text. The number is the position of a component in the line's bill. A result of 0 means no
// marker, which is why brackets without digits or with a letter give 0.
TEST_F(CampiModello, BillMarkers) {
  EXPECT_EQ(NumeroRigaDistinta("Vedi [DB2]"), 2);
  EXPECT_EQ(NumeroRigaDistinta("Vedi [db12] qui"), 12);
  EXPECT_EQ(NumeroRigaDistinta("Nessun [DB] segno"), 0);
  EXPECT_EQ(NumeroRigaDistinta("[DBx]"), 0);
  RecRigaDoc r = Riga("", "Vite", 1, 1, 22);
  // Text without a marker passes through unchanged, whatever the row holds.
  EXPECT_EQ(SostituisciComponenteDistinta(r, "Testo fisso"), "Testo fisso");
  // A line without an item or a bill: the marker's text prints nothing.
  EXPECT_EQ(SostituisciComponenteDistinta(r, "Componente: [DB2]"), "");
}

// The document number is put together from parts that the layout switches on one by one: prefix,
// zero-padded number, year and series letter. The address field joins postcode, city and province
// within fixed widths.
TEST_F(CampiModello, HeaderNumberAndAddress) {
  TestataDoc.NumeroDoc = 7;
  TestataDoc.NumeroDocTesto = "7";
  TestataDoc.AnnoDoc = 2013;
  ImpostaBollettario(0);
  ParametriModello.CifreNumeroDoc = 3;
  ParametriModello.StampaAnno = ParametriModello.StampaBollettario = ParametriModello.StampaPrefissoN = true;
  // Three digits pad 7 to 007; the year and then the letter of series 0 follow.
  EXPECT_EQ(ValoreCampoTestata(9), "N. 007/2013/A");
  ParametriModello.StampaAnno = ParametriModello.StampaBollettario = ParametriModello.StampaPrefissoN = false;
  EXPECT_EQ(ValoreCampoTestata(9), "007");

  // The number as issued: another series' carries its letter once, whatever the layout adds.
  const struct {
    int serie, numero, cifre;
    bool anno, bollettario;
    const char* atteso;
  } numeri[] = {
      {0, 1, 0, false, false, "01"},
      {1, 1, 0, false, false, "1/B"},
      {2, 12, 0, false, false, "12/C"},
      {1, 7, 3, false, false, "007/B"},
      {1, 7, 3, true, false, "007/B/2013"},
      {1, 7, 3, true, true, "007/2013/B"},
      {0, 7, 3, true, true, "007/2013/A"},
  };
  // Series 0 shows its letter just when the layout asks for it. Other series carry theirs anyway:
  // right after the number (007/B/2013), or at the end when the layout prints the series itself
  // (007/2013/B), but not in both places. With no digit count set, series 0 pads to two digits
  // (01) and the others do not pad (1/B).
  for (const auto& c : numeri) {
    SCOPED_TRACE(c.atteso);
    ImpostaBollettario(c.serie);
    TestataDoc.NumeroDoc = c.numero;
    ParametriModello.CifreNumeroDoc = c.cifre;
    ParametriModello.StampaAnno = c.anno;
    ParametriModello.StampaBollettario = c.bollettario;
    EXPECT_EQ(ValoreCampoTestata(9), c.atteso);
  }
  ImpostaBollettario(0);
  ParametriModello.CifreNumeroDoc = 3;
  ParametriModello.StampaAnno = ParametriModello.StampaBollettario = false;
  TestataDoc.NumeroDoc = 7;

  // Postcode plus blank is cut at 6 characters, so 2010099 becomes 201009 and loses its separating
  // blank. Postcode and city together are cut at 41: 6 for "20100 " and 35 of the long city. A
  // blank and the two-letter province then bring the total to 44.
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
    // The bound is in bytes; the accented letter is written as a single byte, so bytes and
    // characters agree here.
    EXPECT_LE(v.size(), 44u);
  }
}

// Letter k of each string is the default of field k, which lets one comparison cover a whole list
// and show which field changed. In the detail string, for instance, LLR stands for code and
// description on the left and quantity on the right. Code 1 is left; any other code is shown as R.
TEST_F(CampiModello, DefaultAlignments) {
  std::string testata, riga, totali;
  for (int n = 1; n <= 34; ++n) testata += AllineamentoCampoTestata(n) == 1 ? 'L' : 'R';
  for (int n = 1; n <= 33; ++n) riga += AllineamentoCampoRiga(n) == 1 ? 'L' : 'R';
  for (int n = 1; n <= 35; ++n) totali += AllineamentoCampoTotali(n) == 1 ? 'L' : 'R';
  EXPECT_EQ(testata, "LLLLLLLLLLLLLLLRRRRRRRRRRRLLLLRLLL");
  EXPECT_EQ(riga, "LLRLRRRRRRRRRRLRRLLRRRRRRRRRRRLRR");
  EXPECT_EQ(totali, "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRLLLLRR");
}

// ---------------------------------------------------------------------------------------------
// Header and totals values

TEST_F(CampiModello, RemainingHeaderValues) {
  RecTestataDoc& t = TestataDoc;
  t.GiornoDoc = 10, t.MeseDoc = 1, t.AnnoDoc = 2024;
  // 100 does not divide by three in cents: 33.33 x 3 = 99.99. One instalment therefore takes the
  // odd cent, and its 33.34 is printed in brackets beside the dates.
  t.CodiceScadenze = 3;  // three monthly instalments
  t.TotaleDocumento = 100;
  t.NumeroUtente = NumeroUtenteAmministratore;
  EXPECT_EQ(ValoreCampoTestata(10), "10/01/2024");
  EXPECT_EQ(ValoreCampoTestata(15), "Euro 33,33 - 10/02/2024 10/03/2024 (33,34) 10/04/2024");
  EXPECT_EQ(ValoreCampoTestata(30), "Amministratore");
  // User number 0 stands for no user and gives blank text, not a name.
  t.NumeroUtente = 0;
  EXPECT_EQ(ValoreCampoTestata(30), "");

  // The deferred-VAT note needs both the setting and the document's mark.
  const std::string differita = "Operazione con imposta ad esigibilit\xE0 differita, ex art. 7, DL n. 185/2008";
  struct Caso {
    bool impostazione;
    uint8_t documento;
    bool stampa;
  } casi[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
  for (const Caso& k : casi) {
    ParametriSys.IvaPerCassaOk = k.impostazione;
    t.IvaPerCassa = k.documento;
    EXPECT_EQ(ValoreCampoTestata(29), k.stampa ? differita : "") << k.impostazione << " " << int(k.documento);
  }

  // The legend gives each digit the very letter that line field 10 prints for it.
  const std::string legenda = ValoreCampoTestata(12);
  for (int d = 0; d <= 9; ++d)
    EXPECT_NE(legenda.find(" " + std::to_string(d) + "=" + CodificaCostoLettere(d)), std::string::npos) << d;
  // The quantity contains all ten digits, so the coded text can draw on the whole legend.
  // Characters of field 10 outside A to Z are passed over.
  RecRigaDoc r = Riga("A1", "Vite", 1234567890, 1, 22);
  for (char c : ValoreCampoRiga(10, r, true))
    if (c >= 'A' && c <= 'Z') {
      EXPECT_NE(legenda.find(std::string("=") + c), std::string::npos) << c;
    }
}

// With double length on, an answer can run on in a later slot: slot 33 continues answer 1. The
// joined text has 45 + 8 = 53 characters and is not cut.
TEST_F(CampiModello, AdditionalHeaderFieldsRunOnWithDoubleLength) {
  const std::string prima(45, 'a'), seconda = "continua";
  TestataDoc.Risposte[0] = prima;
  TestataDoc.Risposte[32] = seconda;  // the second part of answer 1
  TestataDoc.Risposte[3] = "Quarta";
  TestataDoc.Risposte[29] = "Trentesima";  // 30 is a field of its own, never a second part
  ParametriDocumento.DoppiaLunghezza = true;
  EXPECT_EQ(ValoreCampoTestata2(1), prima + seconda);
  EXPECT_EQ(ValoreCampoTestata2(1).size(), 53u);
  EXPECT_EQ(ValoreCampoTestata2(4), "Quarta");
  EXPECT_EQ(ValoreCampoTestata2(30), "Trentesima");
  // The slot that holds a second part can still be asked for by its own number.
  EXPECT_EQ(ValoreCampoTestata2(33), seconda);
  ParametriDocumento.DoppiaLunghezza = false;
  EXPECT_EQ(ValoreCampoTestata2(1), prima);
  // Valid numbers are 1 to 33; 0 and 34 lie just outside and give blank text instead of reading
  // past the answers.
  EXPECT_EQ(ValoreCampoTestata2(0), "");
  EXPECT_EQ(ValoreCampoTestata2(34), "");
}

// Adds a document whose figures agree with each other: 22% of 100 and 10% of 50 make 22 + 5 = 27
// of VAT, and 150 + 27 = 177. Changing one figure alone breaks this, and a VAT total above the sum
// of the slots is read as VAT on gifts.
class TotaliModello : public CampiModello {
 protected:
  void SetUp() override {
    CampiModello::SetUp();
    RecTestataDoc& t = TestataDoc;
    t.CodiceIva[0] = 22, t.ImponibileIva[0] = 100;
    t.CodiceIva[1] = 10, t.ImponibileIva[1] = 50;
    t.TotaleImponibile = 150, t.TotaleIva = 27, t.TotaleDocumento = 177;
    t.TotaleSconti = 50, t.TotaleEsente = 10, t.SpeseBolli = 2, t.TotaleNegativi = 5, t.TotaleMerce = 160;
    t.ImportoContributo = 3, t.ImportoRitenuta = 4, t.PesoTotale = 12.5;
    // The two lines join the document's own list, from which totals can be summed: quantity 4 + 6
    // = 10 and Colli 2 + 3 = 5.
    for (auto [qta, colli] : {std::pair{4.0, 2.0}, std::pair{6.0, 3.0}}) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Quantita = qta;
      r->Riga.Colli = colli;
      AccodaRiga(r);
    }
  }
};

TEST_F(TotaliModello, Values) {
  // Fields 1 to 12 are four VAT slots of three: rate, taxable amount and tax. Slots 3 and 4 are
  // unused, so 7 to 12 stay blank. Rates and weight print without trailing zeros, amounts with two
  // decimals. Numbers such as 36 and 60, which have no value, give blank text.
  struct Caso {
    int n;
    const char* atteso;
  } casi[] = {
      {1, "22"}, {2, "100,00"}, {3, "22,00"}, {4, "10"}, {5, "50,00"}, {6, "5,00"}, {7, ""}, {8, ""}, {9, ""},
      {10, ""}, {11, ""}, {12, ""}, {13, "150,00"}, {14, "27,00"}, {15, "177,00"}, {16, "50,00"},
      {17, "25"},  // 50 of (150 + 50)
      {18, "10,00"}, {19, "5"}, {21, "213,00"}, {22, "163,00"}, {23, "160,00"}, {26, "3,00"}, {27, "4,00"},
      {28, "181,00"}, {29, "12,5"}, {34, "10"}, {35, "5,00"}, {36, ""}, {60, ""},
  };
  for (const Caso& k : casi) EXPECT_EQ(ValoreCampoTotali(k.n), k.atteso) << k.n;
  // The old currency: taxable (290,440.5) and VAT (52,279.29) each rounded to the lira, then the
  // exempt total less withholding (11,617.62) added, the sum rounded as it prints.
  EXPECT_EQ(ValoreCampoTotali(24), "290 441");
  EXPECT_EQ(ValoreCampoTotali(25), "52 279");
  // The order of rounding shows: 290,441 + 52,279 + 11,617.62 = 354,337.62, printed as 354 338.
  // Converting 183 euro in one step would give 354,337.41 and so one lira less.
  EXPECT_EQ(ValoreCampoTotali(20), "354 338");
}

// Covers gift VAT, zero totals and the weight switch in turn, changing the same document as it
// goes, so the order of the blocks matters.
TEST_F(TotaliModello, GiftModeZeroTotalsAndWeight) {
  // VAT beyond the four slots is the VAT of gift lines.
  TestataDoc.TotaleIva = 31.4;
  // The two slots account for 27, so 31.40 - 27 = 4.40 is left over. It is shown in the fields of
  // the free fourth slot, with "Omaggio" in place of the taxable amount and no rate.
  EXPECT_NEAR(IvaOmaggioDocumento(), 4.4, 1e-9);
  EXPECT_EQ(ValoreCampoTotali(10), "");
  EXPECT_EQ(ValoreCampoTotali(11), "Omaggio");
  EXPECT_EQ(ValoreCampoTotali(12), "4,40");
  EXPECT_EQ(ValoreCampoTotali(14), "31,40");

  // The document total prints even when it is zero; the other zeros print nothing.
  TestataDoc = RecTestataDoc{};
  EXPECT_EQ(ValoreCampoTotali(15), "0,00");
  EXPECT_EQ(ValoreCampoTotali(13), "");
  EXPECT_EQ(ValoreCampoTotali(17), "") << "no base, no cumulative discount";
  TestataDoc.TotaleSconti = 10;
  // The cumulative discount divides by taxable plus discounts, here -10 + 10 = 0. There is a
  // discount but no base, so the field stays blank rather than dividing by zero.
  TestataDoc.TotaleImponibile = -10;
  EXPECT_EQ(ValoreCampoTotali(17), "");

  TestataDoc.PesoTotale = 3;
  EXPECT_EQ(ValoreCampoTotali(29), "3");
  // The setting hides a weight that is present; it printed as 3 just above.
  UltFattSt.FattStNoPesoOk = true;  // "Non stampare peso"
  EXPECT_EQ(ValoreCampoTotali(29), "");
}

// The fixture fills slots 1 and 2 with 22% and 10%, so the option is what silences those two,
// while 3 and 4 have nothing to describe.
TEST_F(TotaliModello, VatDescriptionsOnlyForUsedSlots) {
  // Slot 3 is free: no description whatever the option; slots with VAT are left out under
  // DecodificaSoloEsente.
  ParametriModello.DecodificaSoloEsente = true;
  for (int slot : {1, 2, 3, 4}) EXPECT_EQ(DescrizioneIvaTotali(slot), "") << slot;
  EXPECT_EQ(ValoreCampoTotali(30), "");
}

// ---------------------------------------------------------------------------------------------
// Printing routines. Every item gets a barcode part whose x names it (list x 1000 + item); a fake
// barcode hook records what each item was handed, so the tests see values and positions of all
// items, printed or not, without reading pixels.

enum { L_TESTATA = 1, L_TESTATA2, L_DETTAGLIO, L_TOTALI, L_NOMI, L_ARTICOLI };

// One call of the barcode hook: list and item number decoded from the item's x, both counted from
// 1, the text it was handed, and the two vertical positions after the print routine has moved them
// to the line.
struct Stampato {
  int lista, n;
  std::string valore;
  double y1, yCodBar;
};

// Fixture for the print routines. It marks the items of six layout lists and records every call of
// the barcode hook, in call order, in stampati. Tests that print more than once clear the record
// between runs.
class StampaCampi : public CampiModello {
 protected:
  void SetUp() override {
    CampiModello::SetUp();
    // The real hook is kept so that TearDown can put it back. The replacement captures this
    // fixture and must not outlive it.
    prima = DisegnaCodiceBarreCampo;
    DisegnaCodiceBarreCampo = [this](const RecParDoc2& v, const std::string& valore, double, double) {
      // Undoes the marking: an x of 3002 is item 2 of list 3, the detail list. This holds as long
      // as a list has fewer than 1000 items.
      const int id = static_cast<int>(v.xCodBar);
      stampati.push_back({id / 1000, id % 1000, valore, v.y1, v.yCodBar});
    };
    RecParametriModello& m = ParametriModello;
    // Marking has to follow the base SetUp, which replaces the whole layout and would wipe the
    // marks.
    Marca(m.VociTestata, L_TESTATA);
    Marca(m.VociTestata2, L_TESTATA2);
    Marca(m.VociDettaglio, L_DETTAGLIO);
    Marca(m.VociTotali, L_TOTALI);
    Marca(m.VociNomiDettaglio, L_NOMI);
    Marca(m.VociArticoli, L_ARTICOLI);
  }
  void TearDown() override {
    DisegnaCodiceBarreCampo = prima;
    // Tests point this global at the fixture's own archive, which is destroyed with the fixture;
    // clearing it avoids a dangling pointer in later tests.
    ArchArticoli = nullptr;
    CampiModello::TearDown();
  }
  template <typename A>
  static void Marca(A& voci, int lista) {
    for (size_t i = 0; i < voci.size(); ++i) {
      voci[i].xCodBar = lista * 1000 + static_cast<int>(i) + 1;
      voci[i].hCodBar = 5;
    }
  }
  // Item numbers of one list in the order they were printed, so comparing with a vector checks
  // order as well as presence.
  std::vector<int> Numeri(int lista) const {
    std::vector<int> r;
    for (const Stampato& s : stampati)
      if (s.lista == lista) r.push_back(s.n);
    return r;
  }
  // Gives the first match, or null when the item was not printed. The pointer refers into
  // stampati, so it is no longer valid after a clear or another print.
  const Stampato* Trova(int lista, int n) const {
    for (const Stampato& s : stampati)
      if (s.lista == lista && s.n == n) return &s;
    return nullptr;
  }
  std::function<void(const RecParDoc2&, const std::string&, double, double)> prima;
  std::vector<Stampato> stampati;
  RecArchivio articoli;
};

// Header items 16 to 26 and 31 are held back from the header routine and printed by the totals
// routine instead. The two expected lists together cover all 60 items, so an item printed twice or
// not at all would show.
TEST_F(StampaCampi, LastPageHeaderFieldsWaitForTheTotals) {
  TestataDoc.SpeseBolli = 2;  // header field 24
  TestataDoc.NomeDestinatario = "  Rossi  ";
  for (int n = 1; n <= 33; ++n) TestataDoc.Risposte[n - 1] = "R" + std::to_string(n);
  StampaCampiTestata();
  std::vector<int> pagina, ultima;
  // The conditional picks the vector that receives n. Blank header items count too, since they
  // reach the hook as well, unlike blank detail items.
  for (int n = 1; n <= 60; ++n) ((n >= 16 && n <= 26) || n == 31 ? ultima : pagina).push_back(n);
  EXPECT_EQ(Numeri(L_TESTATA), pagina) << "14's barcode goes with the others";
  EXPECT_EQ(Trova(L_TESTATA, 1)->valore, "Rossi") << "values are trimmed";
  EXPECT_EQ(Numeri(L_TESTATA2).size(), 33u);
  EXPECT_EQ(Trova(L_TESTATA2, 7)->valore, "R7");
  EXPECT_TRUE(Numeri(L_TOTALI).empty());

  stampati.clear();
  StampaCampiTotali();
  EXPECT_EQ(Numeri(L_TESTATA), ultima);
  EXPECT_EQ(Trova(L_TESTATA, 24)->valore, "2,00");
  std::vector<int> discesa;
  // The totals list is printed from the last item to the first, so the expected list is built
  // downwards.
  for (int n = 60; n >= 1; --n) discesa.push_back(n);
  EXPECT_EQ(Numeri(L_TOTALI), discesa);
  ASSERT_FALSE(stampati.empty());
  EXPECT_EQ(stampati.front().lista, L_TESTATA) << "the header's last-page fields come first";

  // With the frames the additional fields show the layout's names of the fields.
  stampati.clear();
  // Index 6 is field 7. With the frames on, the name replaces the answer "R7" that was printed
  // before.
  ParametriModello.NomiTestata2[6] = "Nome sette";
  CorniciDati.Attive = true;
  StampaCampiTestata();
  EXPECT_EQ(Trova(L_TESTATA2, 7)->valore, "Nome sette");
}

// Reads the text back from a real PDF, because the recorder sees item 14's barcode but not whether
// its text was drawn.
TEST_F(StampaCampi, ContinuationTextIsNotPrintedWithTheHeader) {
  // On a real page: item 13 (the page number) and 14 (the continuation text) both active.
  const std::string file = dir + "testata.pdf";
  ParametriModello.LarghezzaFoglio = 210;
  for (int n : {13, 14}) {
    RecParDoc2& v = ParametriModello.VociTestata[static_cast<size_t>(n - 1)];
    // Both items get a text width, font and their own height on the page, so a missing text cannot
    // be put down to an inactive item.
    v.Lung1 = 80, v.x1 = 20, v.y1 = 20 + n * 10, v.Size1 = 10, v.Cart1 = "Arial", v.Alln1 = 1;
  }
  // Destination and page number are set before the PDF is prepared and opened, scale and start of
  // print come before any field, and the document is closed before the tool reads the file.
  StatoStampa.Destinazione = DEST_PDF;
  StatoStampa.NumeroPagina = 4;
  PreparaPdfModello(file);
  PdfModello().BeginDoc();
  ImpostaScalaStampa();
  IniziaStampaModello(10);
  StampaCampiTestata();
  PdfModello().EndDoc();
  std::string testo;
  if (FILE* p = popen(("pdftotext '" + file + "' -").c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) testo.append(buf, n);
    pclose(p);
  }
  // Page number 4 must be found first. Without readable text this check fails, so the absence of
  // the continuation text cannot pass merely because nothing was extracted.
  EXPECT_NE(testo.find('4'), std::string::npos) << testo;
  EXPECT_EQ(testo.find("SEGUE"), std::string::npos) << testo;
}

// Detail items hold positions relative to their line: the routine adds the line's y, so an offset
// of 1.5 at y 50 prints at 51.5, and a barcode offset of 0 prints at 50.
TEST_F(StampaCampi, DetailLineFieldsFollowTheLine) {
  ParametriSys.IvaOmaggiOk = true;
  ParametriModello.VociDettaglio[2].y1 = 1.5;  // quantity, 1.5 below the line
  ParametriModello.TestiNomiDettaglio[0] = "  Etichetta  ";
  ParametriModello.TestiNomiDettaglio[1] = "Comp.: [DB2]";  // no bill: nothing
  RecRigaDoc r = Riga("A1", "Vite", 2, 100, 22);
  EXPECT_FALSE(StampaRigaDettaglio(r, 50, false));
  // Items 11 to 14 and 19 are missing because the row has no discounts.
  EXPECT_EQ(Numeri(L_DETTAGLIO), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 15, 17, 20}))
      << "blank values print nothing, item 31 only for annotations";
  const Stampato* q = Trova(L_DETTAGLIO, 3);
  EXPECT_EQ(q->valore, "2");
  EXPECT_DOUBLE_EQ(q->y1, 51.5);
  EXPECT_DOUBLE_EQ(q->yCodBar, 50) << "the barcode moves with its line";
  EXPECT_EQ(Numeri(L_NOMI), std::vector<int>{1});
  EXPECT_EQ(Trova(L_NOMI, 1)->valore, "Etichetta");
  // The gross sum grows as lines are printed: 2 x 100 = 200. The gift line below would add 10 but
  // leaves it unchanged.
  EXPECT_DOUBLE_EQ(StatoStampa.SommaLordi, 200);

  // A gift line prints its price and quantity but no amounts.
  stampati.clear();
  // The gift is named in the description; code, quantity, price and VAT are those of an ordinary
  // row. Items 7 and 9, the amounts, drop out.
  RecRigaDoc omaggio = Riga("A2", "Vite in omaggio", 1, 10, 22);
  StampaRigaDettaglio(omaggio, 60, false);
  EXPECT_EQ(Numeri(L_DETTAGLIO), (std::vector<int>{1, 2, 3, 5, 6, 8, 10, 15, 17, 20}));
  EXPECT_DOUBLE_EQ(StatoStampa.SommaLordi, 200);
}

// An annotation is a row with a description but no code, quantity or price. With the option on,
// the routine returns true and prints the description alone: in item 31 if that has a width,
// otherwise in item 2 but at the line's own y.
TEST_F(StampaCampi, AnnotationLines) {
  auto attiva = [](int n, double lung) { ParametriModello.VociDettaglio[static_cast<size_t>(n - 1)].Lung1 = lung; };
  for (int n : {1, 2, 3, 5, 7}) attiva(n, 20);
  // The offset tells the two paths apart: an annotation lands on 80, an ordinary description on 80
  // + 4 = 84.
  ParametriModello.VociDettaglio[1].y1 = 4;  // the description item sits 4 below its line
  // The last three cases each break one condition, the option, the empty code or the zero price,
  // and so fall back to the ordinary line.
  struct Caso {
    const char* nome;
    bool differenzia;
    double lung31;
    const char* codice;
    double prezzo;
    bool annotazione;
    int voce;  // the item that prints the description
    double y1;
  } casi[] = {
      {"annotation item", true, 30, "", 0, true, 31, 80},
      {"description item on the line's own y", true, 0, "", 0, true, 2, 80},
      {"option off", false, 30, "", 0, false, 2, 84},
      {"a code", true, 30, "A1", 0, false, 2, 84},
      {"a price", true, 30, "", 5, false, 2, 84},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    stampati.clear();
    ParametriModello.DifferenziaAnnotazioni = k.differenzia;
    attiva(31, k.lung31);
    RecRigaDoc r = Riga(k.codice, "Nota di consegna", 0, k.prezzo, 22);
    EXPECT_EQ(StampaRigaDettaglio(r, 80, false), k.annotazione);
    const Stampato* d = Trova(L_DETTAGLIO, k.voce);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->valore, "Nota di consegna");
    EXPECT_DOUBLE_EQ(d->y1, k.y1);
    if (k.annotazione) {
      EXPECT_EQ(stampati.size(), 1u) << "nothing else of the line";
    }
  }

  // Looking for an annotation takes the amounts without adding them: the sum holds each line once.
  ParametriModello.DifferenziaAnnotazioni = true;
  // Leaves description and gross amount active. This row has no code but a price of 30, so its
  // amount is looked at once to rule out an annotation and again to print; adding both times would
  // give 60.
  for (int n : {1, 3, 5}) attiva(n, 0);
  StatoStampa.SommaLordi = 0;
  RecRigaDoc r = Riga("", "Montaggio", 1, 30, 22);
  EXPECT_FALSE(StampaRigaDettaglio(r, 90, false));
  EXPECT_DOUBLE_EQ(StatoStampa.SommaLordi, 30);
}

// Item fields are cut from fixed-width text in the item archive. The one tied to predefined field
// 16 is treated as a category and gets its name from the same table as the line fields.
TEST_F(StampaCampi, ItemFieldsWithCategoriesAndNames) {
  // Items: code (5), description (20), goods category (3), kind 6 by its predefined field 16.
  RecArchivio& a = articoli;
  a.TipoArc7 = AArticoli78;
  a.DAT.TipoArchArticoliOk = true;
  a.Arita = 3;
  const char* nomi[] = {"Codice", "Descrizione", "Categoria"};
  int inizio = 1;
  // Field positions count from 1 and follow on: code at 1 for 5, description at 6 for 20, category
  // at 26 for 3.
  for (int i = 1; i <= 3; ++i) {
    a.DatiCampi[i].InizioCampo = inizio;
    a.DatiCampi[i].LunghCampo = i == 1 ? 5 : i == 2 ? 20 : 3;
    a.DatiCampi[i].NomeCampo = nomi[i - 1];
    inizio += a.DatiCampi[i].LunghCampo;
  }
  // The index is the predefined field and the value is the archive's own field number, so the
  // category is found through entry 16 and not by its name.
  a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[3] = 2, a.DAT.CorrCampiDef[16] = 3;
  ArchArticoli = &a;
  Categorie.Nomi[6][12] = "Ferramenta";
  auto articolo = [&](const char* categoria) {
    // The category is padded to its 3 characters, because fields are read by position and the
    // element's text must fill its full width.
    std::string cat = categoria;
    cat.resize(3, ' ');
    return AccodaElemento(&a, nullptr, 1, 1, std::string("A1   Vite                ") + cat);
  };
  // A category without a name prints as "Cat. 13" when field names are off, since a bare 13 would
  // say little among the item's data; with names on, the label already says what it is. Number 0
  // prints nothing at all.
  struct Caso {
    int stampaCategorie;
    bool nomiCampi;
    const char* categoria;
    const char* atteso;
  } casi[] = {
      {2, false, "12", "12-Ferramenta"},
      {1, false, "12", "Ferramenta"},
      {0, false, "12", "12"},
      {2, false, "13", "Cat. 13"},  // no name
      {2, true, "13", "Categoria: 13"},
      {2, true, "12", "Categoria: 12-Ferramenta"},
      {2, false, "251", "251"},
      {2, false, "0", ""},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(testing::Message() << k.stampaCategorie << " " << k.nomiCampi << " " << k.categoria);
    stampati.clear();
    ParametriModello.StampaCategorie = k.stampaCategorie;
    ParametriModello.NomeCampiArticoli = k.nomiCampi;
    RecRigaDoc r = Riga("A1", "Vite", 1, 1, 22);
    r.Articolo = articolo(k.categoria);
    StampaRigaDettaglio(r, 40, true);
    const Stampato* c = Trova(L_ARTICOLI, 3);
    // A null result means the item was not printed, which counts as the expected blank text.
    EXPECT_EQ(c ? c->valore : "", k.atteso);
    const Stampato* d = Trova(L_ARTICOLI, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->valore, k.nomiCampi ? "Descrizione: Vite" : "Vite") << "trimmed";
    EXPECT_EQ(Trova(L_ARTICOLI, 4), nullptr) << "no such field";
  }
  // Without the item fields flag, or without an item, none is printed.
  stampati.clear();
  RecRigaDoc r = Riga("A1", "Vite", 1, 1, 22);
  r.Articolo = articolo("12");
  StampaRigaDettaglio(r, 40, false);
  EXPECT_TRUE(Numeri(L_ARTICOLI).empty());
}

// Runs the whole path of a marker: a bill is saved for an item, the line's item is looked up by
// code, and the component at the marker's position supplies its description.
TEST_F(StampaCampi, DetailTextsTakeTheComponentOfTheLinesBill) {
  // The data folder too: a bill is saved as a posting, whose lock and journal live there.
  Cartelle.CartellaDocumenti = Cartelle.CartellaServer = dir;
  // Replaces the pause with a no-op, so a save that waits costs the test no time. The hook is
  // process-wide and is cleared at the end.
  SetSleepHook([](int) {});
  // Items: code (15), description (60), unit (9); the kit's bill holds a screw and a nut.
  RecArchivio& a = articoli;
  a.TipoArc7 = AArticoli78;
  a.Arita = 3;
  a.DatiCampi[1].InizioCampo = 1, a.DatiCampi[1].LunghCampo = 15;
  a.DatiCampi[2].InizioCampo = 16, a.DatiCampi[2].LunghCampo = 60;
  a.DatiCampi[3].InizioCampo = 76, a.DatiCampi[3].LunghCampo = 9;
  a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[3] = 2, a.DAT.CorrCampiDef[4] = 3;
  ArchArticoli = &a;
  auto articolo = [&](int32_t codice, std::string cod, std::string descr) {
    // Code takes 15 characters; the 69 after it are 60 of description and 9 of unit, which stays
    // blank.
    cod.resize(15, ' '), descr.resize(69, ' ');
    return AccodaElemento(&a, nullptr, codice, codice, cod + descr);
  };
  ELEM* kit = articolo(1, "KIT", "Kit di montaggio");
  articolo(2, "VITE", "Vite M6");
  articolo(3, "DADO", "");  // a component without a description
  articolo(4, "SFUSO", "Sfuso");
  // The bill being edited is global, so it is emptied before the components are added.
  LiberaDistinta();
  for (const char* c : {"VITE", "DADO"}) {
    RecDistinta d;
    d.Codice = c;
    d.Quantita = 1;
    d.Pezzi = 1;
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(c, 1));
  }
  // The bill is stored under 1, the number given to the kit above. The checks below mean nothing
  // without it, hence the assertion.
  ASSERT_TRUE(SalvaDistinta(1));
  // Emptied again, so the components printed later have to come from the saved bill and not from
  // memory.
  LiberaDistinta();

  // Against a bill of two: the first marker finds the screw, the second a component with no
  // description, the third lies past the end. The last two print nothing, fixed words included,
  // while the text without a marker prints for any line.
  const char* testi[] = {"Comp.: [DB1]", "[DB2] senza descrizione", "[db3] oltre la distinta", "Fisso"};
  for (size_t i = 0; i < 4; ++i) ParametriModello.TestiNomiDettaglio[i] = testi[i];
  struct Caso {
    const char* codice;
    std::vector<std::string> attesi;
  } casi[] = {
      {"KIT", {"Comp.: Vite M6", "Fisso"}},
      {"SFUSO", {"Fisso"}},  // no bill: every marker text prints nothing
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.codice);
    stampati.clear();
    RecRigaDoc r = Riga(k.codice, "Riga", 1, 1, 22);
    if (std::string(k.codice) == "KIT") {
      EXPECT_EQ(LeggiArticoloRiga(&r), kit);
    }
    // The item fields flag is off, yet the detail texts still print: they do not depend on it.
    StampaRigaDettaglio(r, 10, false);
    std::vector<std::string> valori;
    for (const Stampato& s : stampati)
      if (s.lista == L_NOMI) valori.push_back(s.valore);
    EXPECT_EQ(valori, k.attesi);
  }
  SetSleepHook(nullptr);
}

}  // namespace test_campi
