// The detail window's amounts: line amounts, the quick totals by VAT, the figures shown, the total
// imposed on the lines, inverted quantities, lire/euro prices and packages.
#include <cmath>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qofattm3Tot_test {

// One grid row as the user would type it, with a comma for decimals and chained discounts such as
// "10+5". The fields stay text so that the cells receive exactly what the window's own parsing has
// to read; an empty string stands for a cell left blank.
struct Riga {
  const char* descrizione;
  const char* quantita;
  const char* sconto;
  const char* prezzo;
  const char* iva;
};

// Gives each test a detail window for a document of kind 1 in 2024. The helpers are static and
// reach the window through FinestraDettaglio(), so they can only be used between SetUp and
// TearDown.
class TotaliTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
  }
  // The window is released before the base fixture ends, the reverse of SetUp, so that it never
  // outlives the archives set up beneath it.
  void TearDown() override {
    LiberaFinestraDettaglio();
    ArchiviTest::TearDown();
  }
  static TFormMfat3& F() { return *FinestraDettaglio(); }
  static TStringGrid& G() { return F().JvSg; }
  // Clears the grid first, so rows of a longer earlier call do not remain below the new ones. Row
  // 0 holds the headings, hence the start at 1. Codes become A1, A2 and so on, so no two rows
  // share an item.
  static void Righe(std::initializer_list<Riga> righe) {
    G().ClearCells();
    int r = 1;
    for (const Riga& x : righe) {
      G().Cells(colCodice, r) = "A" + std::to_string(r);
      G().Cells(colDescrizione, r) = x.descrizione;
      G().Cells(colQuantita, r) = x.quantita;
      G().Cells(colSconto, r) = x.sconto;
      G().Cells(colPrezzo, r) = x.prezzo;
      G().Cells(colIva, r) = x.iva;
      ++r;
    }
  }
  static double Numero(const std::string& s) { return LeggiNumeroOZero(s, 26); }
  // The cast selects the const overload of Cells, so reading a figure takes no writable reference
  // to the cell. Tests that must tell a blank cell from a zero compare the text instead of using
  // this helper.
  static double Cella(int c, int r) { return Numero(static_cast<const TStringGrid&>(G()).Cells(c, r)); }
  // The texts of the boxes shown, without the "Errore: " of error boxes.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    // rfind with position 0 looks only at the start of the text, so "Errore: " further inside a
    // message is kept. The 8 is the length of that prefix, blank included.
    for (auto& r : ModalDriver::ShownOf("TFormDomand"))
      v.push_back(r.Text.rfind("Errore: ", 0) == 0 ? r.Text.substr(8) : r.Text);
    return v;
  }
};

// Runs the quick totals over a table of cases. Each case changes the global header or parameters
// through its prepara function, so the loop has to put them back to their defaults before every
// case.
TEST_F(TotaliTest, QuickTotalsByVatCase) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::vector<Riga> righe;
    // Expected figures, worked by hand. Transport 0.49 adds 49 % of 1000, giving 1490, and 22 % of
    // that is 327.80, while 0.5 adds half a euro, 1000.50. The gift line adds 2 x 10 x 22 % = 4.40
    // to the 22 of the goods, 26.40. Discounts 10+5 work in sequence: 100 x 0.9 x 0.95 = 85.5.
    // Withholding takes 20 % of 1000 + 200, which is 240.
    double imponibile, imposta, esente, ritenuta;
  } casi[] = {
      {"transport 0.49 is a fraction", [] { TestataDoc.SpeseTrasporto = 0.49; TestataDoc.IvaTrasporto = 22; },
       {{"Merce", "1", "", "1000", "22"}}, 1490, 327.8, 0, 0},
      {"transport 0.5 is an amount", [] { TestataDoc.SpeseTrasporto = 0.5; TestataDoc.IvaTrasporto = 22; },
       {{"Merce", "1", "", "1000", "22"}}, 1000.5, 220.11, 0, 0},
      {"gift line adds only its VAT", [] { ParametriSys.IvaOmaggiOk = true; },
       {{"Merce", "1", "", "100", "22"}, {"penna OMAGGIO", "2", "", "10", "22"}}, 100, 26.4, 0, 0},
      {"VAT-included price", [] { ParametriSys.PrezziIvaCompresaOk = true; }, {{"Merce", "1", "", "122", "22"}}, 100, 22, 0, 0},
      {"code 122 is taxed 22 %", [] {}, {{"Merce", "1", "", "100", "122"}}, 100, 22, 0, 0},
      {"code 0 is exempt, stamp too", [] { TestataDoc.SpeseBolli = 2; }, {{"Merce", "1", "", "100", "0"}}, 0, 0, 102, 0},
      {"discounts 10+5", [] {}, {{"Merce", "10", "10+5", "10", "22"}}, 85.5, 18.81, 0, 0},
      // Decimal second and third discounts give what was typed: 200 x 0.9 x 0.975 and
      // 800 x 0.5 x 0.95 x 0.975.
      {"discounts 10+2,5", [] {}, {{"Merce", "1", "10+2,5", "200", "22"}}, 175.5, 38.61, 0, 0},
      {"discounts 50+5+2,5", [] {}, {{"Merce", "1", "50+5+2,5", "800", "22"}}, 370.5, 81.51, 0, 0},
      {"withholding -50 is the amount",
       [] { ParametriDocumento.GestisciRitenuta = true; TestataDoc.PercRitenuta = -50; },
       {{"Merce", "1", "", "1000", "22"}}, 1000, 220, 0, 50},
      {"withholding 20 % of taxable plus exempt",
       [] { ParametriDocumento.GestisciRitenuta = true; TestataDoc.PercRitenuta = 20; },
       {{"Merce", "1", "", "1000", "22"}, {"Bollo", "1", "", "200", "0"}}, 1000, 220, 200, 240},
      {"negative contribution stays out of the taxable",
       [] { ParametriDocumento.GestisciRitenuta = true; TestataDoc.PercContributo = -4; },
       {{"Merce", "1", "", "1000", "22"}}, 1000, 220, 0, 0},
      {"positive contribution is taxed at the kind's rate",
       [] { ParametriDocumento.GestisciRitenuta = true; TestataDoc.PercContributo = 4; ParametriDocumento.IvaContributi = 22; },
       {{"Merce", "1", "", "1000", "22"}}, 1040, 228.8, 0, 0},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The three resets must come before prepara. Otherwise a setting such as IvaOmaggiOk or
    // PrezziIvaCompresaOk would still be on in the cases that follow and change their figures.
    AzzeraTestata();
    ParametriSys = RecParametriSys{};
    ParametriDocumento = RecParametriDocumento{};
    c.prepara();
    G().ClearCells();
    for (size_t i = 0; i < c.righe.size(); ++i) {
      const Riga& x = c.righe[i];
      const int r = static_cast<int>(i) + 1;
      G().Cells(colCodice, r) = "A";
      G().Cells(colDescrizione, r) = x.descrizione;
      G().Cells(colQuantita, r) = x.quantita;
      G().Cells(colSconto, r) = x.sconto;
      G().Cells(colPrezzo, r) = x.prezzo;
      G().Cells(colIva, r) = x.iva;
    }
    // The results are read from the global TotaliGriglia, not from the window's labels, so they
    // are unformatted doubles; the tolerance absorbs binary rounding of the products.
    CalcolaTotaliGriglia();
    EXPECT_NEAR(TotaliGriglia.TotaleImponibile, c.imponibile, 1e-6);
    EXPECT_NEAR(TotaliGriglia.TotaleImposta, c.imposta, 1e-6);
    EXPECT_NEAR(TotaliGriglia.TotaleEsente, c.esente, 1e-6);
    EXPECT_NEAR(TotaliGriglia.TotaleRitenuta, c.ritenuta, 1e-6);
  }
}

// With prices (or purchase costs) including VAT, both ways of totalling split each rate's amounts
// with VAT once: the document bills to the cent what its prices add up to. Hand figures: 100,00 at
// 22 % is 81,97 + 18,03, 9,99 at 10 % is 9,08 + 0,91; 10,01 at 22 % is 8,20 + 1,81 (8,20 x 22 %
// would be 1,80); 2 x 12,20 less 10 % is 21,96 (18,00 + 3,96), and less 5 % on the document
// 20,86 (17,10 + 3,76), which only the complete total applies.
TEST_F(TotaliTest, PricesWithVatBillWhatThePricesAddUpTo) {
  struct Caso {
    const char* nome;
    int tipo;
    bool completo;
    std::vector<Riga> righe;
    const char *imponibile, *imposta, *totale;
    // Discount on the whole document, zero unless a case gives it. With 5, the quick total stays
    // at 21,96; the complete one takes 21,96 x 0,95 = 20,862, rounds it to 20,86, divides by 1,22
    // for a taxable of 17,10 and leaves 3,76 as VAT.
    double sconto1 = 0;
  } casi[] = {
      {"invoice, quick", 1, false, {{"A1", "10", "", "10", "22"}, {"B2", "3", "", "3,33", "10"}}, "91,05", "18,94", "109,99"},
      {"invoice, complete", 1, true, {{"A1", "10", "", "10", "22"}, {"B2", "3", "", "3,33", "10"}}, "91,05", "18,94", "109,99"},
      {"one line, quick", 1, false, {{"A1", "1", "", "10,01", "22"}}, "8,20", "1,81", "10,01"},
      {"one line, complete", 1, true, {{"A1", "1", "", "10,01", "22"}}, "8,20", "1,81", "10,01"},
      {"purchase invoice, complete", 5, true, {{"A1", "1", "", "10,01", "22"}}, "8,20", "1,81", "10,01"},
      {"purchase delivery note, quick", 6, false, {{"A1", "10", "", "10", "22"}, {"B2", "3", "", "3,33", "10"}}, "91,05", "18,94", "109,99"},
      {"discounts, quick", 1, false, {{"A1", "2", "10", "12,20", "22"}}, "18,00", "3,96", "21,96", 5},
      {"discounts, complete", 1, true, {{"A1", "2", "10", "12,20", "22"}}, "17,10", "3,76", "20,86", 5},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    AzzeraTestata();
    ParametriSys = RecParametriSys{};
    ParametriDocumento = RecParametriDocumento{};
    // Both options are on so that one table serves sales and purchases: the sales cases depend on
    // the price option, the kinds 5 and 6 on the cost option.
    ParametriSys.PrezziIvaCompresaOk = ParametriSys.CostiIvaCompresaOk = true;
    ParametriSys.SommaScontiTestataOk = true;
    DocAttivo.TipoDocAttivo = c.tipo;
    TestataDoc.Sconto1 = c.sconto1;
    // This box decides which way of totalling AggiornaTotali uses, so it has to be set before that
    // call.
    F().CheckBoxTotaleCompleto.Checked = c.completo;
    G().ClearCells();
    for (size_t i = 0; i < c.righe.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      G().Cells(colCodice, r) = c.righe[i].descrizione;
      G().Cells(colDescrizione, r) = c.righe[i].descrizione;
      G().Cells(colQuantita, r) = c.righe[i].quantita;
      G().Cells(colSconto, r) = c.righe[i].sconto;
      G().Cells(colPrezzo, r) = c.righe[i].prezzo;
      G().Cells(colIva, r) = c.righe[i].iva;
    }
    AggiornaTotali();
    // The captions are compared as text, which also checks the comma and the two decimals the user
    // sees.
    EXPECT_EQ(std::string(F().LabelValImponibile.Caption), c.imponibile);
    EXPECT_EQ(std::string(F().LabelValImposta.Caption), c.imposta);
    EXPECT_EQ(std::string(F().LabelValTotale.Caption), c.totale);
    if (!c.completo) continue;
    // What is saved and posted: the header, and the VAT of its slot as printed and sent.
    EXPECT_NEAR(TestataDoc.TotaleImponibile, Numero(c.imponibile), 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleIva, Numero(c.imposta), 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleDocumento, Numero(c.totale), 1e-9);
    // The slots are numbered from 1. Their VAT, summed, must equal the header's VAT: in the
    // two-rate invoice 18,03 + 0,91 = 18,94. A rate rounded differently in the two places would
    // show here as a cent of difference.
    double iva = 0;
    for (int i = 1; i <= NUM_SLOT_IVA; ++i) iva += CalcolaIvaAliquota(i);
    EXPECT_NEAR(iva, Numero(c.imposta), 1e-9);
  }
  DocAttivo.TipoDocAttivo = 1;
}

// The window shows, quick or complete, what "Salva" stores: each line's amount rounded as its row
// shows it, each rate's taxable rounded once and its VAT the rate on that. Hand figures: 2,5 x 1,25
// = 3,125 shows 3,13; 1,5 x 2,25 = 3,375 shows 3,38; the rate's lines 6,51, VAT 22 % of 6,51 =
// 1,4322, 1,43. With prices including VAT, 6,51 is split as 6,51 / 1,22 = 5,336, 5,34 + 1,17. A
// gift line (3,13) keeps its VAT in the rate and its value out of the taxable: 3,38 + 1,43.
TEST_F(TotaliTest, TheWindowShowsWhatIsSavedWhenLineAmountsRound) {
  struct Caso {
    const char* nome;
    bool conIva, omaggio, notaCredito;
    const char *imponibile, *imposta, *totale;
  } casi[] = {
      {"invoice", false, false, false, "6,51", "1,43", "7,94"},
      {"credit note", false, false, true, "6,51", "1,43", "7,94"},
      {"prices with VAT", true, false, false, "5,34", "1,17", "6,51"},
      {"credit note at prices with VAT", true, false, true, "5,34", "1,17", "6,51"},
      {"a gift line", false, true, false, "3,38", "1,43", "4,81"},
  };
  for (const Caso& c : casi) {
    // Both ways of totalling share one set of expected figures, so a difference between them fails
    // whichever of the two is wrong.
    for (bool completo : {false, true}) {
      SCOPED_TRACE(std::string(c.nome) + (completo ? ", complete" : ", quick"));
      AzzeraTestata();
      ParametriSys = RecParametriSys{};
      ParametriDocumento = RecParametriDocumento{};
      ParametriSys.PrezziIvaCompresaOk = c.conIva;
      ParametriSys.IvaOmaggiOk = c.omaggio;
      TestataDoc.NotaCredito = c.notaCredito;
      F().CheckBoxTotaleCompleto.Checked = completo;
      Righe({{c.omaggio ? "Penna OMAGGIO" : "Penna", "2,5", "", "1,25", "22"}, {"Matita", "1,5", "", "2,25", "22"}});
      AggiornaTotali();
      EXPECT_EQ(std::string(F().LabelValImponibile.Caption), c.imponibile);
      EXPECT_EQ(std::string(F().LabelValImposta.Caption), c.imposta);
      EXPECT_EQ(std::string(F().LabelValTotale.Caption), c.totale);
      // What "Salva" stores: the lines copied into the document and its own totals.
      CopiaGrigliaInRighe(false);
      CalcolaTotaliDocumento();
      EXPECT_NEAR(TestataDoc.TotaleImponibile, Numero(c.imponibile), 1e-9);
      EXPECT_NEAR(TestataDoc.TotaleIva, Numero(c.imposta), 1e-9);
      EXPECT_NEAR(TestataDoc.TotaleDocumento, Numero(c.totale), 1e-9);
    }
  }
}

// Combines two special amounts in one document: a gift that counts for its VAT alone and a
// contribution of -4 %, which lowers the amount due but leaves the taxable at 1000.
TEST_F(TotaliTest, GiftLineShowsNoAmountAndNegativeContributionIsSubtractedFromTheShownTotal) {
  ParametriSys.IvaOmaggiOk = true;
  ParametriDocumento.GestisciRitenuta = true;
  TestataDoc.PercContributo = -4;
  Righe({{"Merce", "1", "", "1000", "22"}, {"OMAGGIO", "1", "", "10", "22"}});
  AggiornaTotali();
  // The text itself is compared, because a cell showing 0,00 would read as the same number as a
  // blank one.
  EXPECT_EQ(static_cast<const TStringGrid&>(G()).Cells(colImporto, 2), "");
  EXPECT_DOUBLE_EQ(Cella(colImporto, 1), 1000);
  // 1000 + 220 + 2.20 of the gift's VAT - 40 of contribution.
  EXPECT_DOUBLE_EQ(Numero(F().EditTotale.Text), 1182.2);
  EXPECT_DOUBLE_EQ(Numero(F().EditImponibile.Text), 1000);
  EXPECT_DOUBLE_EQ(TotaliGriglia.TotaleRate, 1182.2);
  EXPECT_TRUE(F().LabelRitenuta.Visible);
}

// Covers two behaviours in turn: with the option on, the exempt 50 is shown in the base, 100 + 50
// = 150, and once the lock box is ticked the edits no longer follow the lines.
TEST_F(TotaliTest, LockedTotalsKeepTheEditsAndTheExemptJoinsTheBaseByOption) {
  Righe({{"Merce", "1", "", "100", "22"}, {"Esente", "1", "", "50", "0"}});
  ParametriSys.IvaEsenteImponibileOk = true;
  AggiornaTotali();
  EXPECT_DOUBLE_EQ(Numero(F().EditImponibile.Text), 150);
  EXPECT_TRUE(F().LabelValEsente.Visible);
  F().CheckBoxBlocca.Checked = true;
  F().EditTotale.Text = "999";
  // Doubling the price would move the total well away from its first value, so a total still
  // reading "999" proves that the refresh left the locked edit alone.
  G().Cells(colPrezzo, 1) = "200";
  AggiornaTotali();
  EXPECT_EQ(F().EditTotale.Text, "999");
  EXPECT_EQ(F().GroupBoxTotali.Caption, " Totali BLOCCATI ");
  EXPECT_FALSE(F().CheckBoxCentesimo.Visible);
  // Copying the grid carries the locked figure from the edit into the header, where mode 1 records
  // that the totals were fixed by hand.
  CopiaGrigliaInRighe(false);
  EXPECT_EQ(TestataDoc.ModoTotali, 1);
  EXPECT_DOUBLE_EQ(TestataDoc.TotaleDocumento, 999);
}

// The lock wins over the cent: with all three set the mode is 1. Without the lock, a ticked cent
// gives 2 if it has been applied and 3 if it has not; nothing ticked gives 0.
TEST_F(TotaliTest, TotalsModeFollowsTheBoxes) {
  struct Caso {
    bool blocca, centesimo, applicato;
    int modo;
  } casi[] = {{false, false, false, 0}, {true, true, true, 1}, {false, true, true, 2}, {false, true, false, 3}};
  Righe({{"Merce", "1", "", "100", "22"}});
  for (auto c : casi) {
    F().CheckBoxBlocca.Checked = c.blocca;
    F().CheckBoxCentesimo.Checked = c.centesimo;
    F().CentesimoApplicato = c.applicato;
    // The mode is derived from the boxes when the grid is copied into the document, so the copy
    // must follow the box changes.
    CopiaGrigliaInRighe(false);
    EXPECT_EQ(TestataDoc.ModoTotali, c.modo) << c.blocca << c.centesimo << c.applicato;
  }
}

// A saved document's totals mode comes back as saved: showing it in the boxes writes nothing into
// it (the cent once applied stayed applied only when the lock box did not move first).
TEST_F(TotaliTest, ShowingADocumentKeepsItsTotalsMode) {
  struct Caso {
    int modo;
    bool blocca, centesimo, applicato;
  } casi[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, true}, {3, false, true, false}};
  Righe({{"Merce", "1", "", "100", "22"}});
  // Tries all sixteen passages from one mode to another, equal ones included, because setting the
  // boxes for a new document starts from whatever the earlier document left ticked.
  for (int prima : {0, 1, 2, 3})
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::to_string(prima) + " -> " + std::to_string(c.modo));
      // The boxes as the document shown before left them.
      TestataDoc.ModoTotali = static_cast<uint8_t>(prima);
      ImpostaDettaglioDocumento();
      TestataDoc.ModoTotali = static_cast<uint8_t>(c.modo);
      ImpostaDettaglioDocumento();
      EXPECT_EQ(TestataDoc.ModoTotali, c.modo);
      EXPECT_EQ(F().CheckBoxBlocca.Checked, c.blocca);
      EXPECT_EQ(F().CheckBoxCentesimo.Checked, c.centesimo);
      EXPECT_EQ(F().CentesimoApplicato, c.applicato);
      // Copying derives the mode from the boxes again, which closes the round trip: the boxes must
      // hold enough to give back the mode they were set from.
      CopiaGrigliaInRighe(false);
      EXPECT_EQ(TestataDoc.ModoTotali, c.modo);
    }
  // The boxes still answer the user.
  TestataDoc.ModoTotali = 0;
  ImpostaDettaglioDocumento();
  // Click goes through the box's handler as a user's click does. The header takes mode 1 at once,
  // without waiting for the grid to be copied.
  F().CheckBoxBlocca.Click();
  EXPECT_EQ(TestataDoc.ModoTotali, 1);
}

// After an amount is typed over, the chosen option decides what gives way. With 2 x 50 = 100,
// typing 80 gives a discount of 20; with 10+5 kept, a factor of 0.9 x 0.95 = 0.855 is left, so 171
// / (2 x 0.855) gives a price of 100.
TEST_F(TotaliTest, TypedAmountRecomputesDiscountOrPrice) {
  struct Caso {
    int opzione;
    const char* quantita;
    double importo, sconto, prezzo, risultato;
  } casi[] = {
      {ricalcolaSconto, "2", 80, 20, 50, 80},          // 10+5 becomes one 20 %
      {ricalcolaPrezzo, "2", 85.5, 0, 50, 85.5},       // price kept when it already gives the amount
      {ricalcolaPrezzo, "2", 171, 0, 100, 171},        // price from amount / (quantity x 0.855)
      {ricalcolaNulla, "2", 10, 0, 50, 85.5},          // only the amount again
      {ricalcolaPrezzo, "", 80, 0, 0, 0},              // no quantity: nothing to divide by
  };
  for (auto c : casi) {
    SCOPED_TRACE(c.opzione);
    Righe({{"Merce", c.quantita, "10+5", "50", "22"}});
    F().ImpostaOpzioneRicalcolo(c.opzione);
    // The amount goes into the cell as formatted text before the call, because RicalcolaDaImporto
    // receives only the row number and finds the typed figure there.
    G().Cells(colImporto, 1) = FormattaNumero(12, true, c.importo);
    RicalcolaDaImporto(1);
    // Only the discount option may replace the chained text. The other options must leave "10+5"
    // as typed, so for them the text is compared and not its value.
    if (c.opzione == ricalcolaSconto) EXPECT_DOUBLE_EQ(Cella(colSconto, 1), c.sconto);
    else EXPECT_EQ(static_cast<const TStringGrid&>(G()).Cells(colSconto, 1), "10+5");
    EXPECT_NEAR(Cella(colPrezzo, 1), c.prezzo, 0.01);
    EXPECT_NEAR(Cella(colImporto, 1), c.risultato, 0.01);
  }
}

// Guards against totals worked out from stale rows: a changed setting must count as well as a
// changed cell. The same gift row gives 20 with the option off and 0 with it on, then 3 x 10 = 30
// once the word OMAGGIO is gone.
TEST_F(TotaliTest, RowsAreReadAgainWhenACellOrASettingChanges) {
  Righe({{"Penna OMAGGIO", "2", "", "10", "22"}});
  CalcolaTotaliGriglia();
  EXPECT_DOUBLE_EQ(TotaliGriglia.TotaleImponibile, 20);
  ParametriSys.IvaOmaggiOk = true;
  CalcolaTotaliGriglia();
  EXPECT_DOUBLE_EQ(TotaliGriglia.TotaleImponibile, 0);
  EXPECT_EQ(static_cast<const TStringGrid&>(G()).Cells(colImporto, 1), "");
  G().Cells(colDescrizione, 1) = "Penna";
  G().Cells(colQuantita, 1) = "3";
  CalcolaTotaliGriglia();
  EXPECT_DOUBLE_EQ(TotaliGriglia.TotaleImponibile, 30);
  EXPECT_DOUBLE_EQ(Cella(colImporto, 1), 30);
  // An amount typed over is put back by the next refresh.
  G().Cells(colImporto, 1) = "1";
  CalcolaTotaliGriglia();
  EXPECT_DOUBLE_EQ(Cella(colImporto, 1), 30);
}

TEST_F(TotaliTest, ProtectedDocumentKeepsItsCells) {
  Righe({{"Merce", "2", "", "50", "22"}});
  // A deliberately wrong amount, since 2 x 50 would be 100: any recalculation of the protected row
  // would replace the 7.
  G().Cells(colImporto, 1) = "7";
  StatoTestata.DocumentoModificabile = false;
  AggiornaImportoRiga(1);
  EXPECT_EQ(static_cast<const TStringGrid&>(G()).Cells(colImporto, 1), "7");
  InvertiQuantita();
  EXPECT_DOUBLE_EQ(Cella(colQuantita, 1), 2);
}

// For a purchase kind the refresh also writes the cost after discount: 50 less 10 % is 45, and two
// pieces give an amount of 90.
TEST_F(TotaliTest, PurchaseLinesGetTheirNetCost) {
  DocAttivo.TipoDocAttivo = 5;
  Righe({{"Merce", "2", "10", "50", "22"}});
  AggiornaImportoRiga(1);
  EXPECT_DOUBLE_EQ(Cella(colCosto, 1), 45);
  EXPECT_DOUBLE_EQ(Cella(colImporto, 1), 90);
}

// A row can help reach an imposed total only if a change of price or discount moves its amount. No
// quantity, a 100 % discount and a gift line rule it out; "50+50" does not, as 0.5 x 0.5 still
// leaves a quarter of the price.
TEST_F(TotaliTest, CorrectableRows) {
  ParametriSys.IvaOmaggiOk = true;
  Righe({{"Merce", "1", "", "10", "22"},
         {"Merce", "", "", "10", "22"},
         {"Merce", "1", "100", "10", "22"},
         {"Merce", "1", "50+50", "10", "22"},
         {"OMAGGIO", "1", "", "10", "22"},
         {"Merce", "1", "99", "10", "22"}});
  const bool atteso[] = {true, false, false, true, false, true};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(RigaCorreggibile(r), atteso[r - 1]) << r;
}

// Adds what imposing a total needs: the complete total switched on, and a fixed seed so that the
// corrections come out alike in each run.
class AssegnaTotaleTest : public TotaliTest {
 protected:
  void SetUp() override {
    TotaliTest::SetUp();
    F().CheckBoxTotaleCompleto.Checked = true;
    ImpostaSemeCorrezioni(7);
  }
  // The dialog answers with the given total and choices.
  void Rispondi(double totale, bool soloRiga, bool perPrezzo) {
    // The function is called after Rispondi has returned, so the arguments are captured by value;
    // this is captured to reach proposto. The total is passed by reference and works both ways: it
    // arrives as the current total and leaves as the wanted one. Returning true confirms the
    // dialog.
    ServiziEntrata.ChiediTotaleDocumento = [=, this](const std::string& titolo, const std::string& etichetta, double& t,
                                                     bool& solo, bool& prezzo, bool, bool, bool,
                                                     const std::string& voce) {
      EXPECT_EQ(titolo, "Assegna Totale Documento");
      EXPECT_EQ(voce, "il prezzo");
      EXPECT_EQ(etichetta, "Totale Documento");
      // Must be read before the next line overwrites the reference with the answer.
      proposto = t;
      t = totale;
      solo = soloRiga;
      prezzo = perPrezzo;
      return true;
    };
  }
  double proposto = 0;
};

TEST_F(AssegnaTotaleTest, SameTotalChangesNothing) {
  Righe({{"Merce", "2", "", "50", "22"}, {"Altro", "1", "", "30", "22"}});
  AggiornaTotali();
  Rispondi(158.6, false, true);
  // Fills the amount cells before the snapshot, so that the comparison of whole rows sees only
  // what imposing the total changes. The total is (2 x 50 + 30) x 1.22 = 158.60, the same figure
  // the dialog answers.
  CalcolaTotaliGriglia();
  const auto prima = G().Rows(1);
  AssegnaTotaleDocumento();
  EXPECT_DOUBLE_EQ(proposto, 158.6);
  EXPECT_EQ(G().Rows(1), prima);
  EXPECT_FALSE(StatoTestata.DocumentoVariato);
}

// Starts from 100 + 90 + 5 = 195 before VAT, 237.90 with it. The targets are exact multiples: 244
// is 200 x 1.22 and 183 is 150 x 1.22. For 215.94, or 177 x 1.22, row 2 alone must fall from 90 to
// 72, a 20 % discount.
TEST_F(AssegnaTotaleTest, ReachableTargetsAreMet) {
  struct Caso {
    bool soloRiga, perPrezzo;
    double obiettivo;
  } casi[] = {{false, true, 244}, {false, false, 183}, {true, true, 183}, {true, false, 215.94}};
  for (auto c : casi) {
    SCOPED_TRACE(c.obiettivo);
    AzzeraTestata();
    Righe({{"Merce", "2", "", "50", "22"}, {"Altro", "3", "", "30", "22"}, {"Terzo", "1", "", "5", "22"}});
    // Makes "Altro" the current row, the one that may change when the answer is limited to a
    // single row.
    G().Row = 2;
    Rispondi(c.obiettivo, c.soloRiga, c.perPrezzo);
    AssegnaTotaleDocumento();
    EXPECT_NEAR(TestataDoc.TotaleDocumento, c.obiettivo, 0.001);
    EXPECT_TRUE(StatoTestata.DocumentoVariato);
    EXPECT_EQ(F().OpzioneRicalcolo(), ricalcolaNulla) << "the window's option comes back";
    EXPECT_TRUE(F().CheckBoxTotaleCompleto.Checked);
    if (c.soloRiga) {
      EXPECT_DOUBLE_EQ(Cella(colPrezzo, 1), 50) << "only the current row changes";
      EXPECT_DOUBLE_EQ(Cella(colPrezzo, 3), 5);
    }
  }
}

// A price of 200 reaches 244 exactly, so no cent is needed. The box stays ticked but the applied
// flag is off, which gives mode 3 and not 2.
TEST_F(AssegnaTotaleTest, CentFlagStaysOnlyWhenApplied) {
  Righe({{"Merce", "1", "", "100", "22"}});
  F().CheckBoxCentesimo.Checked = true;
  Rispondi(244, false, true);
  AssegnaTotaleDocumento();
  EXPECT_NEAR(TestataDoc.TotaleDocumento, 244, 0.001);
  EXPECT_FALSE(F().CentesimoApplicato);
  EXPECT_EQ(TestataDoc.ModoTotali, 3);
}

TEST_F(AssegnaTotaleTest, NotOfferedWithoutTheCompleteTotalOrWhenLocked) {
  Righe({{"Merce", "1", "", "100", "22"}});
  int chiamate = 0;
  // Counts the calls and answers false, as a cancelled dialog would. The count shows whether the
  // command got as far as asking: it stays at 0 without the complete total and under the lock, and
  // becomes 1 when neither stands in the way.
  ServiziEntrata.ChiediTotaleDocumento = [&](const std::string&, const std::string&, double&, bool&, bool&, bool, bool,
                                             bool, const std::string&) { return ++chiamate, false; };
  F().CheckBoxTotaleCompleto.Checked = false;
  AssegnaTotaleDocumento();
  F().CheckBoxTotaleCompleto.Checked = true;
  F().CheckBoxBlocca.Checked = true;
  AssegnaTotaleDocumento();
  EXPECT_EQ(chiamate, 0);
  F().CheckBoxBlocca.Checked = false;
  AssegnaTotaleDocumento();
  EXPECT_EQ(chiamate, 1);
}

// The message has three forms: none, one in the singular, and a number for more. The zero is not
// counted, so "2", "-1", "0", "3" gives 3.
TEST_F(TotaliTest, InvertedQuantitiesAreCounted) {
  struct Caso {
    std::vector<const char*> quantita;
    const char* messaggio;
  } casi[] = {{{"", ""}, "Non vi sono quantità da invertire"},
              {{"2", ""}, "Una quantità invertita"},
              {{"2", "-1", "0", "3"}, "3 quantità invertite"}};
  for (auto& c : casi) {
    // Forgets the boxes of the earlier case, so that Messaggi returns this case's message alone.
    ModalDriver::Reset();
    G().ClearCells();
    for (size_t i = 0; i < c.quantita.size(); ++i) {
      G().Cells(colDescrizione, static_cast<int>(i) + 1) = "Riga";
      G().Cells(colQuantita, static_cast<int>(i) + 1) = c.quantita[i];
      G().Cells(colPrezzo, static_cast<int>(i) + 1) = "10";
    }
    InvertiQuantita();
    EXPECT_EQ(Messaggi(), std::vector<std::string>{c.messaggio});
  }
  // The grid still holds the last case: 2 became -2, -1 became 1, and the fourth row's amount
  // followed its quantity to -3 x 10 = -30.
  EXPECT_DOUBLE_EQ(Cella(colQuantita, 1), -2);
  EXPECT_DOUBLE_EQ(Cella(colQuantita, 2), 1);
  EXPECT_DOUBLE_EQ(Cella(colImporto, 4), -30);
}

// Uses the fixed rate of 1936.27 lire to the euro: a price of 1 becomes 1936.27 and comes back as
// 1. The package cells use a decimal comma and are added as numbers, 2 + 3,5 = 5,5.
TEST_F(TotaliTest, PricesConvertBothWaysAndPackagesAddUp) {
  Righe({{"Merce", "1", "", "1", "22"}, {"Altro", "2", "", "", "22"}});
  G().Cells(colColli, 1) = "2";
  G().Cells(colColli, 2) = "3,5";
  ConvertiPrezzi(true);
  EXPECT_DOUBLE_EQ(Cella(colPrezzo, 1), 1936.27);
  EXPECT_EQ(static_cast<const TStringGrid&>(G()).Cells(colPrezzo, 2), "") << "a blank price stays blank";
  ConvertiPrezzi(false);
  EXPECT_DOUBLE_EQ(Cella(colPrezzo, 1), 1);
  EXPECT_DOUBLE_EQ(Numero(SommaColli()), 5.5);
}

}  // namespace qofattm3Tot_test
