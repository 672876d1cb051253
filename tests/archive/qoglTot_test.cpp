// Totals, discount texts, and the master-data services the document routines use.
#include <cmath>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class CalcoliDocumentoTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    AzzeraTestata();
    TestataDoc.ModoTotali = 0;
  }
  static void Riga(double qta, double prezzo, double iva, const char* desc = "Merce") {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Descrizione = desc;
    r->Riga.Quantita = qta;
    r->Riga.Prezzo = prezzo;
    r->Riga.CodiceIva = iva;
    AccodaRiga(r);
  }
  static std::vector<std::string> Testi() {
    std::vector<std::string> v;
    for (auto& s : ModalDriver::Shown()) v.push_back(s.Text);
    return v;
  }
};

TEST_F(CalcoliDocumentoTest, DiscountTexts) {
  struct Caso {
    const char* testo;
    double d1, d2, d3;
  } casi[] = {{"10+5", 10, 5, 0},         {"10+5+2+3", 18.7237, 0, 0}, {"10++5", 10, 0, 5},
              {"10%+5%", 10, 5, 0},       {"", 0, 0, 0},               {"10+5+2+3+50", 59.36185, 0, 0},
              // Discounts 2 and 3 are whole in the record: a decimal one goes into discount 1.
              // 1 - 0.5 x 0.975 = 51.25 %, then 5 %: 100 x 0.4875 x 0.95 = 46.31
              {"50+5+2,5", 51.25, 5, 0},  {"10+2,5", 12.25, 0, 0},     {"10+2,5+3", 12.25, 3, 0},
              {"10+2,5+3,5", 15.32125, 0, 0}, {"20+5,0+2", 20, 5, 2}};
  for (auto c : casi) {
    double d1, d2, d3;
    LeggiScontiTesto(d1, d2, d3, c.testo, "Cliente X");
    EXPECT_NEAR(d1, c.d1, 0.0001) << c.testo;
    EXPECT_EQ(d2, c.d2) << c.testo;
    EXPECT_EQ(d3, c.d3) << c.testo;
  }
  EXPECT_TRUE(ModalDriver::Shown().empty());
  double d1, d2, d3;
  LeggiScontiTesto(d1, d2, d3, "abc", "Cliente X");
  EXPECT_EQ(d1 + d2 + d3, 0);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_NE(ModalDriver::Shown()[0].Text.find("Cliente X ha lo sconto errato"), std::string::npos);
  EXPECT_DOUBLE_EQ(CalcolaFattoreScontoTesto("x", "10+10"), 0.81);
  // The amounts of the typed discounts on 100.00, by hand.
  for (auto [testo, importo] : {std::pair{"50+5+2,5", 46.3125}, {"10+2,5", 87.75}, {"10+2,5+3", 85.1175},
                                {"50+5+2", 46.55}}) {
    EXPECT_NEAR(100 * CalcolaFattoreScontoTesto("x", testo), importo, 0.00005) << testo;
  }
  EXPECT_EQ(CalcolaFattoreScontoTesto("x", " "), 1);
}

TEST_F(CalcoliDocumentoTest, FifthVatRateIsReportedNotTaxedAtTheFourth) {
  for (double iva : {4.0, 10.0, 22.0, 5.0}) Riga(1, 100, iva);
  EXPECT_TRUE(CalcolaTotaliDocumento());
  Riga(1, 50, 21);
  EXPECT_FALSE(CalcolaTotaliDocumento());
  EXPECT_EQ(TestataDoc.CodiceIva[3], 5) << "slot 4 keeps its code";
  EXPECT_EQ(TestataDoc.ImponibileIva[3], 100) << "and its amount";
  EXPECT_TRUE(ModalDriver::Shown().empty()) << "no box: the detail window says it once";
}

TEST_F(CalcoliDocumentoTest, TheFifthRateLeftOutIsNamedByLineOrCharge) {
  // A line of a fifth code, a blank line between: the position in the list is the grid row.
  for (double iva : {4.0, 10.0, 22.0}) Riga(1, 100, iva);
  Riga(0, 0, 0, "");
  Riga(1, 100, 5);
  Riga(2, 30, 21);
  Riga(1, 30, 0.5);
  EXPECT_FALSE(CalcolaTotaliDocumento());
  RecAliquotaEsclusa e = AliquotaEsclusa();
  EXPECT_TRUE(e.Presente);
  EXPECT_EQ(e.Riga, 6) << "the first line left out";
  EXPECT_EQ(e.CodiceIva, 21);
  const std::string testo = TestoAliquotaEsclusa();
  EXPECT_EQ(testo.rfind(kTroppeAliquoteIva, 0), 0u) << testo;
  EXPECT_NE(testo.find("(riga 6, IVA 21)"), std::string::npos) << testo;
  EXPECT_NE(testo.find("non viene salvato"), std::string::npos) << testo;

  // Four rates in the lines, the transport at a fifth.
  SvuotaRighe();
  for (double iva : {4.0, 10.0, 22.0, 5.0}) Riga(1, 100, iva);
  TestataDoc.SpeseTrasporto = 10;
  TestataDoc.IvaTrasporto = 21;
  EXPECT_FALSE(CalcolaTotaliDocumento());
  e = AliquotaEsclusa();
  EXPECT_EQ(e.Riga, 0);
  EXPECT_NE(TestoAliquotaEsclusa().find("(spese di trasporto, IVA 21)"), std::string::npos) << TestoAliquotaEsclusa();

  // A computation that fits forgets it.
  TestataDoc.IvaTrasporto = 22;
  EXPECT_TRUE(CalcolaTotaliDocumento());
  EXPECT_FALSE(AliquotaEsclusa().Presente);
  EXPECT_EQ(TestoAliquotaEsclusa(), kTroppeAliquoteIva);
}

TEST_F(CalcoliDocumentoTest, TransportStampsAndCentAdjustment) {
  Riga(10, 100, 22);
  TestataDoc.SpeseTrasporto = 0.10;
  TestataDoc.IvaTrasporto = 22;
  TestataDoc.SpeseBolli = 2;
  CalcolaTotaliDocumento();
  EXPECT_NEAR(TestataDoc.TrasportoCalcolato, 100, 1e-4);
  EXPECT_NEAR(TestataDoc.TotaleImponibile, 1100, 1e-9);
  EXPECT_NEAR(TestataDoc.TotaleIva, 242, 1e-9);
  EXPECT_NEAR(TestataDoc.TotaleEsente, 2, 1e-9) << "stamp duty never carries VAT";
  EXPECT_NEAR(TestataDoc.TotaleDocumento, 1344, 1e-9);
  // Mode 3: a total ending in ,99 gains a cent.
  SvuotaRighe();
  TestataDoc = RecTestataDoc{};
  TestataDoc.ModoTotali = 3;
  Riga(1, 81.14, 22);  // 81.14 + 17.85 = 98.99
  CalcolaTotaliDocumento();
  EXPECT_NEAR(TestataDoc.TotaleDocumento, 99.00, 1e-9);
  EXPECT_NEAR(TestataDoc.TotaleIva, 17.86, 1e-9);
  EXPECT_EQ(CalcolaArrotondamentoCentesimo(2, 10.5, 0), 0.01);
  EXPECT_EQ(CodificaModoTotali(false, true, false), 3);
}

TEST_F(CalcoliDocumentoTest, FlatDiscountAndGiftLines) {
  Riga(1, 1000, 22);
  Riga(3, 7.77, 10);
  TestataDoc.ScontoForfettario = 100;
  CalcolaTotaliDocumento();
  const double atteso = (1000 * 1.22 + 3 * 7.77 * 1.10) - 100;
  EXPECT_NEAR(TestataDoc.TotaleDocumento, atteso, 0.01);
  // A gift line: its VAT is charged, its amount is not taxable.
  SvuotaRighe();
  TestataDoc = RecTestataDoc{};
  ParametriSys.IvaOmaggiOk = true;
  Riga(1, 100, 22);
  Riga(1, 50, 22, "Omaggio cliente");
  CalcolaTotaliDocumento();
  EXPECT_NEAR(TestataDoc.TotaleImponibile, 100, 1e-9);
  EXPECT_NEAR(TestataDoc.TotaleIva, 33, 1e-9);
  EXPECT_NEAR(TestataDoc.TotaleDocumento, 133, 1e-9);
}

// "L'IVA per i prodotti omaggio": a gift line is never billed, whatever its VAT code; at code 0 it
// stays in the exempt total the VAT summary shows. Without the setting a gift is billed as any line.
TEST_F(CalcoliDocumentoTest, AGiftIsNeverBilledWhateverItsVatCode) {
  const struct {
    bool impostazione;
    double codice;  // of the gift line "Tasselli omaggio", 1 x 50,00
    double esente, imponibile, iva, totale;  // by hand, with "Merce" 1 x 100,00 at 22 %
  } casi[] = {
      {true, 0, 50, 100, 22, 122},   // outside VAT: in the summary, not billed
      {false, 0, 50, 100, 22, 172},  // billed as exempt goods
      {true, 22, 0, 100, 33, 133},   // its VAT charged, its amount not
      {false, 22, 0, 150, 33, 183},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.impostazione) + " " + std::to_string(c.codice));
    SvuotaRighe();
    TestataDoc = RecTestataDoc{};
    ParametriSys.IvaOmaggiOk = c.impostazione;
    Riga(1, 100, 22);
    Riga(1, 50, c.codice, "Tasselli omaggio");
    CalcolaTotaliDocumento();
    EXPECT_NEAR(TestataDoc.TotaleEsente, c.esente, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleImponibile, c.imponibile, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleIva, c.iva, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleDocumento, c.totale, 1e-9);
  }
}

TEST_F(CalcoliDocumentoTest, PromotionalPricesApplyOnlyWithinTheirDatesAndWhenLower) {
  DataOggi = {15, 3, 2024};
  struct Caso {
    const char* promozione;
    const char* normale;
    const char* promo;
    bool applicata;
  } casi[] = {
      {"01/03/2024 31/03/2024", "10,00", "8,50", true},
      {"15/03/2024 15/03/2024", "10,00", "8,50", true},    // first and last day count
      {"16/03/2024 31/03/2024", "10,00", "8,50", false},   // not yet
      {"01/03/2024 14/03/2024", "10,00", "8,50", false},   // over
      {"01/03/2024 31/03/2024", "10,00", "10,00", false},  // not lower
      {"01/03/2024 31/03/2024", "10,00", "12", false},
      {"01/03/2024 31/03/2024", "10,00", "0", false},      // no promotional price
      {"01/03/2024 31/03/2024", "10,00", "", false},
      {"01/03/2024", "10,00", "8,50", false},              // one date only
      {"1/3/24 31/3/24", "10,00", "8,50", true},
      {"", "10,00", "8,50", false},
  };
  for (auto c : casi) {
    StatoPrezzi.PromozioneApplicata = !c.applicata;
    EXPECT_EQ(LeggiPrezzoPromozione(c.promozione, c.normale, c.promo), c.applicata ? c.promo : c.normale) << c.promozione << " " << c.promo;
    EXPECT_EQ(StatoPrezzi.PromozioneApplicata, c.applicata) << c.promozione << " " << c.promo;
  }
  // Without today's date nothing is promotional.
  DataOggi = {};
  EXPECT_EQ(LeggiPrezzoPromozione("01/01/0000 31/12/2099", "10", "8"), "10");
  EXPECT_FALSE(StatoPrezzi.PromozioneApplicata);
}

TEST_F(CalcoliDocumentoTest, CodedCostsReplaceEveryDigitAndKeepTheComma) {
  // Ten distinct letters, one per digit.
  const std::string lettere = kLettereCosto;
  ASSERT_EQ(lettere.size(), 10u);
  for (size_t i = 0; i < lettere.size(); ++i) EXPECT_EQ(lettere.find(lettere[i]), i);
  ParametriSys.FormatoQuantita = 14;
  OpzioniNumeri.MigliaiaConSpazio = false;  // thousands with "."
  for (double costo : {1234567.25, 0.0, 12.5, 9876.0, -3.75}) {
    const std::string chiaro = FormattaNumero(14, false, costo);
    const std::string codificato = CodificaCostoLettere(costo);
    std::string atteso;
    for (char c : chiaro)
      if (c != '.') atteso += c >= '0' && c <= '9' ? lettere[c - '0'] : c;
    EXPECT_EQ(codificato, atteso) << costo;
    EXPECT_EQ(codificato.find_first_of("0123456789."), std::string::npos) << codificato;
    EXPECT_FALSE(codificato.empty()) << "no blank for zero";
  }
  const std::string l1234 = std::string() + lettere[1] + lettere[2] + lettere[3] + lettere[4];
  EXPECT_EQ(CodificaCostoLettere(1234.5), l1234 + "," + lettere[5]);
  // Thousands by a blank: only the dot is a separator to drop, the blank stays.
  OpzioniNumeri.MigliaiaConSpazio = true;
  EXPECT_EQ(CodificaCostoLettere(1234.5), std::string() + lettere[1] + " " + lettere[2] + lettere[3] + lettere[4] + "," + lettere[5]);
}

TEST_F(CalcoliDocumentoTest, PresetQueueAndCategoryFallback) {
  AzzeraCampiPreimpostati();
  PreimpostaCampo("Rossi | Figli", 1);
  PreimpostaCampo("ignorato", 0);
  PreimpostaCampoIndice("x", 14, 2);
  EXPECT_EQ(CampiPreimpostati.Campi, "1|14|");
  EXPECT_EQ(CampiPreimpostati.Valori, "Rossi   Figli|x|");
  EXPECT_EQ(CampiPreimpostati.Offset, "|2|");
  EXPECT_EQ(FormattaCategoria(5, 3, 0), "03");
  EXPECT_EQ(FormattaCategoria(5, 300, 0), "");
}

TEST_F(CalcoliDocumentoTest, WarningsAreGivenOncePerItemAndOnlyWhereTheyApply) {
  ParametriDocumento.SegnalaGiacenza = true;
  ParametriSys.GestImpegnatoOk = false;
  AvvisaQuantitaMancante("A1");
  AvvisaQuantitaMancante("A1");
  AvvisaQuantitaMancante("B2");
  ASSERT_EQ(Testi().size(), 2u);
  EXPECT_NE(Testi()[0].find("Quantità NON in magazzino (A1)"), std::string::npos);
  ModalDriver::Reset();
  struct Caso {
    uint32_t tipo;
    int anno;
    bool avvisa;
  } casi[] = {{1, 2008, false}, {1, 2009, true}, {2, 2024, false}, {5, 2024, false}};
  for (auto c : casi) {
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = c.tipo;
    DocAttivo.AnnoLavoro = c.anno;
    TestataDoc.NomeDestinatario = "ROSSI";
    AvvisaClienteSenzaPartitaIva();
    EXPECT_EQ(!ModalDriver::Shown().empty(), c.avvisa) << c.tipo << " " << c.anno;
  }
  DocAttivo.TipoDocAttivo = 2;
  EXPECT_EQ(FormattaFasiDoc(5, ""), "");
  DocAttivo.TipoDocAttivo = 1;
  EXPECT_EQ(FormattaFasiDoc(5, ""), "mp");
  EXPECT_EQ(FormattaStatoInvio(7), "st pdf @");
  std::string n, r;
  int anno = 0;
  DividiRiferimentoDoc("-12/2023- resto", n, anno, r);
  EXPECT_EQ(n, "12");
  EXPECT_EQ(anno, 2023);
  EXPECT_EQ(r, "resto");
}

}  // namespace

namespace {

// With "Troncare la parte non visualizzata dei decimali" off the line amounts keep every decimal,
// but a document's totals are rounded to the totals' format all the same: what is stored and
// posted is what every window and print shows. Worked by hand:
//   1 x 163,989 at 22 %: taxable 163,99, VAT 163,99 x 0,22 = 36,0778 -> 36,08, total 200,07
//     (unrounded: 163,989 + 36,07758 = 200,06658)
//   3 x 0,3333 at 10 % and 1 x 5,555 exempt: taxable 0,9999 -> 1,00, VAT 0,10, exempt 5,56 (5,555
//     -> 5,56), total 6,66
//   the same with three decimals for the totals: taxable 1,000, VAT 0,100, exempt 5,555, total 6,655
TEST_F(CalcoliDocumentoTest, TotalsAreRoundedToTheTotalsFormatEvenWithTroncareOff) {
  struct RigaCaso {
    double qta, prezzo, iva;
  };
  struct Caso {
    const char* nome;
    std::vector<RigaCaso> righe;
    int formatoTotali;
    double imponibile, iva, esente, totale;
    double slot1;  // the first VAT slot's taxable amount, as the e-invoice's summary writes it
  };
  const Caso casi[] = {
      {"one line of 163,989", {{1, 163.989, 22}}, 12, 163.99, 36.08, 0, 200.07, 163.99},
      {"a rate and an exempt line", {{3, 0.3333, 10}, {1, 5.555, 0}}, 12, 1.00, 0.10, 5.56, 6.66, 1.00},
      {"totals with three decimals", {{3, 0.3333, 10}, {1, 5.555, 0}}, 15, 1.000, 0.100, 5.555, 6.655, 1.000},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SvuotaRighe();
    AzzeraTestata();
    OpzioniNumeri.ArrotondamentoAttivo = false;
    ParametriSys.FormatoImporti = c.formatoTotali;
    for (const RigaCaso& r : c.righe) Riga(r.qta, r.prezzo, r.iva);
    CalcolaTotaliDocumento();
    EXPECT_DOUBLE_EQ(TestataDoc.TotaleImponibile, c.imponibile);
    EXPECT_DOUBLE_EQ(TestataDoc.TotaleIva, c.iva);
    EXPECT_DOUBLE_EQ(TestataDoc.TotaleEsente, c.esente);
    EXPECT_DOUBLE_EQ(TestataDoc.TotaleDocumento, c.totale);
    EXPECT_DOUBLE_EQ(TestataDoc.ImponibileIva[0], c.slot1);
    EXPECT_DOUBLE_EQ(CalcolaIvaSlot(1), c.iva);
    // The line amounts keep the setting's meaning: not rounded.
    EXPECT_DOUBLE_EQ(CalcolaImportoRiga(ListaRigheDoc.PrimaRigaDoc), c.righe[0].qta * c.righe[0].prezzo);
  }
}

// A stored line's quantity and price enter the totals as stored and are never rounded in place,
// whatever the formats in force now (the decimals narrowed after the document was issued).
TEST_F(CalcoliDocumentoTest, TotalsTakeStoredQuantitiesAndPricesAsTheyAre) {
  ParametriSys.FormatoQuantita = 12;
  ParametriSys.FormatoPrezzi = 12;
  Riga(0.735, 10, 22);  //  7,35
  Riga(2.5, 7.125, 22);  // 17,8125 -> 17,81
  Riga(3, 1.5, 22);      //  4,50
  CalcolaTotaliDocumento();
  EXPECT_DOUBLE_EQ(TestataDoc.TotaleImponibile, 29.66);
  EXPECT_DOUBLE_EQ(TestataDoc.TotaleIva, 6.53);
  EXPECT_DOUBLE_EQ(TestataDoc.TotaleDocumento, 36.19);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 0.735);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Psucc->Riga.Prezzo, 7.125);
}

// The instalments of a total in cents: each but the last the total divided by their number rounded
// to the cent, the last the rest.
TEST(RateInCentesimi, AddUpToTheTotal) {
  struct Caso {
    double totale;
    int rate;
    std::vector<int64_t> attese;
  };
  const Caso casi[] = {
      {12.20, 3, {407, 407, 406}},     {61, 3, {2033, 2033, 2034}},
      {100, 3, {3333, 3333, 3334}},    {10, 6, {167, 167, 167, 167, 167, 165}},
      {1234.57, 4, {30864, 30864, 30864, 30865}}, {200.07, 2, {10004, 10003}},
      {200.06658, 1, {20007}},         {-12.20, 3, {-407, -407, -406}},
      {50, 0, {5000}},
  };
  for (const Caso& c : casi) EXPECT_EQ(RateInCentesimi(c.totale, c.rate), c.attese) << c.totale << " / " << c.rate;
}

}  // namespace
