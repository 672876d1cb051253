// Prices, discounts and totals of the counter sale: lists and bands, promotions, price tables,
// the discount of a new line and by quantity, typed amounts, totals with VAT and returns,
// inverted quantities and the Lire conversion.
#include "countersale/qoVenPrz.h"

#include <array>

#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenIns.h"
#include "archive/qoArcCar.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3.h"
#include "masterdata/qoListScForm.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoTabPrzForm.h"
#include "platform/os/Clock.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoVenPrz_test {
namespace {

// The tests share the items and rows that the static helpers build, and the fixture holds no form:
// a test that needs one makes its own TFormVenDet. The pricing functions also work from globals
// such as ParametriSys, ListinoCorrente and ServiziPrezziRiga. This class has no SetUp or TearDown
// of its own, so a new test should set the ones it depends on before it calls anything.
class VenPrzTest : public qortest::BancoTest {
 protected:
  // An item with prices 1 to 5 of 11 to 15, last cost 7 and the given discounts and thresholds.
  static ELEM* Articolo(const std::string& sconti = "", const std::string& soglie = "", const std::string& promo = "") {
    // The prices differ from one another and from the last cost, so the price that comes back
    // tells which field was read. Fields 11, 42 and 70 take the discounts, their quantity
    // thresholds and the promotion dates. A further call adds another item with the same code A1,
    // so a test with different data per case must use the returned pointer, not the code.
    return qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"},  {3, "Articolo"}, {6, "11"},      {7, "12"},
                                                         {8, "13"},  {9, "14"},       {10, "15"},     {28, "7"},
                                                         {11, sconti}, {42, soglie},  {70, promo}});
  }
  // For prices the program has written itself. A cell that was only filled by the test keeps its
  // plain text, so it is compared with "10" and not with P(10).
  static std::string P(double x) { return FormattaNumero(LeggiDecimaliPrezzo(), true, x); }
  // The code becomes "R1", "R2" and so on, which the tests do not put in the archive. A test that
  // wants a line of a known item overwrites the code cell after this call.
  static void Riga(TFormVenDet& f, int r, const std::string& q, const std::string& p, const std::string& sc,
                   const std::string& iva) {
    f.JvSg.Cells(cvCodice, r) = "R" + std::to_string(r);
    f.JvSg.Cells(cvQuantita, r) = q;
    f.JvSg.Cells(cvPrezzo, r) = p;
    f.JvSg.Cells(cvSconto, r) = sc;
    f.JvSg.Cells(cvIva, r) = iva;
    AbilitaComandiVendita(f);  // counted as typing counts them
  }
};

// With discount type 1 the list number alone picks the price: 1 to 5 are the lists, 6 gives none,
// 7 is the last cost, and 9 falls back to list 1. With type 3 the list number picks a part of the
// discount text, and a negative part sends the price to another list: for "10 -2" on list 4 the
// second part, -2, is taken, so the price is list 2's 12 and there is no discount.
TEST_F(VenPrzTest, PricesByListBandAndPromotion) {
  struct Caso {
    int tipoSconto, listino;
    std::string sconti, promo;
    bool promozione;
    std::string prezzo, sconto;
  } casi[] = {
      {1, 1, "", "", false, "11", ""},
      {1, 3, "", "", false, "13", ""},
      {1, 5, "", "", false, "15", ""},
      {1, 6, "", "", false, "", ""},
      {1, 7, "", "", false, "7", ""},
      {1, 9, "", "", false, "11", ""},
      // bands: "-3" names list 3 and gives no discount; "10" is a discount on list 1
      {3, 1, "-3 10", "", false, "13", ""},
      {3, 2, "-3 10", "", false, "11", "10"},
      // list 4 on a band of two parts takes the second part
      {3, 4, "-3 10", "", false, "11", "10"},
      {3, 4, "10 -2", "", false, "12", ""},
      // a promotion inside its dates gives price 5's 15? only when below the normal price
      {1, 7, "", "01/05/2025 31/05/2025", true, "7", ""},
      {2, 5, "5+2", "", false, "15", "5+2"},
  };
  for (const Caso& c : casi) {
    ParametriDettaglio.TipoSconto = c.tipoSconto;
    ListinoCorrente = c.listino;
    ELEM* e = Articolo(c.sconti, "", c.promo);
    // Starts as true on purpose: the check after the call then proves that PrezzoArticolo clears
    // the flag when no table gave the price.
    bool tabella = true;
    EXPECT_EQ(TogliSpazi(PrezzoArticolo(e, "1", c.promozione, tabella)), c.prezzo) << c.tipoSconto << "/" << c.listino << " " << c.sconti;
    EXPECT_FALSE(tabella);
    EXPECT_EQ(ScontoIniziale(e), c.sconto) << c.tipoSconto << "/" << c.listino << " " << c.sconti;
  }
}

// The item has 11 on list 1 and 9 in field 10, so the result shows which of the two was used.
TEST_F(VenPrzTest, PromotionsOnlyInsideTheirDatesAndWhenAsked) {
  ParametriSys.PromozioniOk = true;
  ListinoCorrente = 1;
  struct Caso {
    std::string promo;
    bool promozione;
    std::string prezzo;
    bool applicata;
  } casi[] = {
      {"", true, "11", false},
      {"01/06/2025 30/06/2025", true, "11", false},
      {"01/05/2025 31/05/2025", false, "11", false},  // "Scelta Listino" does not apply them
  };
  for (const Caso& c : casi) {
    ELEM* e = qortest::AggiungiElementoProva(ArchArticoli, {{1, "P"}, {6, "11"}, {10, "9"}, {70, c.promo}});
    bool tabella = false;
    EXPECT_EQ(TogliSpazi(PrezzoArticolo(e, "1", c.promozione, tabella)), c.prezzo) << c.promo;
    // The outcome is left in the global StatoPrezzi and not returned, so it has to be read before
    // the next call to PrezzoArticolo.
    EXPECT_EQ(StatoPrezzi.PromozioneApplicata, c.applicata) << c.promo;
  }
}

// Twelve pieces on table 4 get the table's 8.5, while three pieces are refused by the table and
// fall back to list 2's 12. Table "0" falls back without a word, but "x", which is no number,
// falls back and shows one message.
TEST_F(VenPrzTest, APriceTableReplacesTheListOnlyWhenItYieldsOne) {
  ParametriSys.TabellaPrezziQtaOk = true;
  ParametriSys.TabellaPrezziUnicaOk = false;
  // Takes the place of the price table lookup: it knows table 4 only, from 10 pieces up. Returning
  // false means no price was found, and the output argument is then left untouched.
  ServiziPrezziRiga.ApriTabellaPrezzi = [](int32_t tabella, double q, double& prezzo) {
    if (tabella != 4 || q < 10) return false;
    prezzo = 8.5;
    return true;
  };
  ListinoCorrente = 2;
  struct Caso {
    std::string tabella, quantita, prezzo;
    bool daTabella;
    size_t messaggi;
  } casi[] = {
      {"4", "12", P(8.5), true, 0}, {"4", "3", "12", false, 0}, {"0", "12", "12", false, 0}, {"x", "12", "12", false, 1},
  };
  for (const Caso& c : casi) {
    // Clears the boxes of the case before, so that the message count below belongs to this case
    // alone.
    ModalDriver::Reset();
    ELEM* e = qortest::AggiungiElementoProva(ArchArticoli, {{1, "T"}, {7, "12"}, {72, c.tabella}});
    // Starts as false here, the opposite of the list test, so a true result must have been set by
    // the call.
    bool tabella = false;
    EXPECT_EQ(TogliSpazi(PrezzoArticolo(e, c.quantita, false, tabella)), TogliSpazi(c.prezzo)) << c.tabella;
    EXPECT_EQ(tabella, c.daTabella) << c.tabella;
    EXPECT_EQ(Messaggi().size(), c.messaggi) << c.tabella;
  }
}

// A threshold still belongs to the lower step: with discounts "5 10" and thresholds "10 50", 10
// pieces get 5 and 11 get 10. Above the last threshold the last discount goes on, so 500 pieces
// get 10 as well.
TEST_F(VenPrzTest, DiscountByQuantity) {
  ELEM* e = Articolo("5 10", "10 50");
  struct Caso {
    double quantita;
    std::string sconto;
  } casi[] = {{1, "5"}, {10, "5"}, {11, "10"}, {50, "10"}, {500, "10"}};
  for (const Caso& c : casi) {
    std::string s;
    ASSERT_TRUE(ScontoQuantitaVendita(e, c.quantita, s));
    EXPECT_EQ(TogliSpazi(s), FormattaNumero(OpzioniComuni.FormatoPercentuali, true, std::stod(c.sconto))) << c.quantita;
  }
  std::string s;
  // Without thresholds there is no discount by quantity to give, and the function says so by
  // returning false, even though the item has discounts.
  EXPECT_FALSE(ScontoQuantitaVendita(Articolo("5 10", ""), 3, s));
}

// Mode 1 keeps the price and works out the discount: 2 x 10 is 20, and 15 typed is 5 less, so 25
// %. Mode 2 keeps the discount and works out the price: 30 / 2 = 15. Mode 0 drops the typed 99 and
// puts back 2 x 10 = 20.
TEST_F(VenPrzTest, ATypedAmountChangesTheDiscountOrThePrice) {
  struct Caso {
    int modo;
    std::string q, p, importo;
    std::string sconto, prezzo, nuovoImporto;
  } casi[] = {
      {1, "2", "10", "15", "25", "10", "15"},
      {1, "0", "10", "15", "100", "10", ""},  // a zero divisor: discount 100
      {2, "2", "10", "30", "", "15", "30"},
      {0, "2", "10", "99", "", "10", "20"},  // off: the amount is computed again
  };
  for (const Caso& c : casi) {
    TFormVenDet f;
    GrigliaDaRighe(f);
    f.ModoCambioImporto = c.modo;
    Riga(f, 1, c.q, c.p, "", "22");
    // Written last, after Riga has filled and counted the row, so that this is the amount
    // RicalcolaDaImporto finds.
    f.JvSg.Cells(cvImporto, 1) = c.importo;
    RicalcolaDaImporto(f, 1);
    EXPECT_EQ(TogliSpazi(f.JvSg.Cells(cvSconto, 1)),
              c.sconto.empty() ? "" : FormattaNumero(OpzioniComuni.FormatoPercentuali, true, std::stod(c.sconto)))
        << c.modo;
    // Only mode 2 writes the price cell, so only there is the text in the program's price format;
    // in the other modes it is still the typed "10".
    EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 1), c.modo == 2 ? P(std::stod(c.prezzo)) : c.prezzo) << c.modo;
    EXPECT_EQ(f.JvSg.Cells(cvImporto, 1),
              c.nuovoImporto.empty() ? "" : FormattaNumero(LeggiDecimaliImporti(), true, std::stod(c.nuovoImporto)))
        << c.modo;
  }
}

// With VAT included the net is rounded per rate and the tax is the rest: 100 / 1,22 gives 81,97 +
// 18,03, and 9,99 / 1,10 gives 9,08 + 0,91. With VAT excluded nothing is rounded: 3 x 0,35 = 1,05,
// less 33 % is 0,7035. A blank or zero VAT cell counts as exempt. A return turns the sign of net,
// tax and exempt, but the discount stays positive.
TEST_F(VenPrzTest, TotalsWithVatExemptReturnsAndDiscounts) {
  struct Caso {
    bool ivaCompresa, reso;
    std::vector<std::array<std::string, 4>> righe;  // quantity, price, discount, VAT
    double imponibile, imposta, esente, sconto;
  } casi[] = {
      {true, false, {{"1", "12,2", "", "22"}}, 10, 2.2, 0, 0},
      // Prices with VAT split once per rate: the sale charges what they add up to (10,01 is
      // 8,20 + 1,81; 100,00 at 22 % and 9,99 at 10 % are 91,05 + 18,94 = 109,99).
      {true, false, {{"1", "10,01", "", "22"}}, 8.2, 1.81, 0, 0},
      {true, false, {{"10", "10", "", "22"}, {"3", "3,33", "", "10"}}, 91.05, 18.94, 0, 0},
      {true, true, {{"1", "10,01", "", "22"}}, -8.2, -1.81, 0, 0},
      {false, false, {{"1", "10", "", "122"}}, 10, 2.2, 0, 0},  // code 122 counts 22 %
      {false, false, {{"2", "10", "", "0"}}, 0, 0, 20, 0},
      {false, false, {{"2", "10", "10", "22"}, {"1", "5", "", ""}}, 18, 3.96, 5, 2},
      {false, true, {{"2", "10", "10", "22"}, {"1", "5", "", ""}}, -18, -3.96, -5, 2},
      // the totals come from the cells, not from the rounded amounts
      {false, false, {{"3", "0,35", "33", "22"}}, 0.7035, 0.15477, 0, 0.3465},
  };
  for (const Caso& c : casi) {
    ParametriSys.PrezziIvaCompresaOk = c.ivaCompresa;
    TFormVenDet f;
    GrigliaDaRighe(f);
    for (size_t i = 0; i < c.righe.size(); ++i)
      Riga(f, static_cast<int>(i) + 1, c.righe[i][0], c.righe[i][1], c.righe[i][2], c.righe[i][3]);
    // The box is set after Riga has already counted the rows, so the totals are computed again
    // below with the return taken into account.
    f.CheckBox_Reso.Checked = c.reso;
    CalcolaTotaliVendita(f);
    const RecTotaliVendita& t = TotaliVendita;
    EXPECT_NEAR(t.TotImponibile, c.imponibile, 1e-9) << c.righe[0][1];
    EXPECT_NEAR(t.TotImposta, c.imposta, 1e-9) << c.righe[0][1];
    EXPECT_NEAR(t.TotEsente, c.esente, 1e-9) << c.righe[0][1];
    EXPECT_NEAR(t.TotSconto, c.sconto, 1e-9) << c.righe[0][1];
    // Shown rounded: the total is the sum of the rounded parts.
    double i = t.TotImponibile, v = t.TotImposta, e = t.TotEsente;
    const int fmt = ParametriSys.FormatoImporti;
    // ArrotondaFormatta also rounds its first argument in place, which is why copies are passed
    // and why these calls must come before the sum below. With two decimals the last case shows
    // 0,70 + 0,15 = 0,85, while the unrounded sum of 0,85827 would show 0,86.
    EXPECT_EQ(std::string(f.Label_ValImponibile.Caption), ArrotondaFormatta(i, fmt, false));
    ArrotondaFormatta(v, fmt, false);
    ArrotondaFormatta(e, fmt, false);
    EXPECT_EQ(std::string(f.Label_ValTotale.Caption), FormattaNumero(fmt, false, i + v + e));
  }
  EXPECT_TRUE(Messaggi().empty());
}

// The two rows with a bad cell add nothing, so only the third row's 5 is left. Two bad cells still
// give a single box, even with the counting done by the Riga calls before.
TEST_F(VenPrzTest, BadCellsCountAsZeroAndAreToldOnce) {
  TFormVenDet f;
  GrigliaDaRighe(f);
  Riga(f, 1, "x", "10", "", "22");
  Riga(f, 2, "2", "y", "", "22");
  Riga(f, 3, "1", "5", "", "22");
  CalcolaTotaliVendita(f);
  EXPECT_NEAR(TotaliVendita.TotImponibile, 5, 1e-9);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Dati numerici errati"), std::string::npos);
  EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), "x") << "the cell keeps what was typed";
}

// Zero and blank quantities are not counted as inverted, so "2" with "0" makes one. A negative
// quantity does count, since it turns positive. The wording differs for none, one and several.
TEST_F(VenPrzTest, InvertedQuantitiesAreCounted) {
  struct Caso {
    std::vector<std::string> quantita;
    std::string messaggio;
  } casi[] = {
      {{"0", ""}, "Non vi sono quantità da invertire"},
      {{"2", "0"}, "Una quantità invertita"},
      {{"2", "-1", "3"}, "3 quantità invertite"},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    TFormVenDet f;
    GrigliaDaRighe(f);
    for (size_t i = 0; i < c.quantita.size(); ++i) Riga(f, static_cast<int>(i) + 1, c.quantita[i], "10", "", "22");
    InvertiQuantitaVendita(f);
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi()[0].find(c.messaggio), std::string::npos) << Messaggi()[0];
  }
  TFormVenDet f;
  GrigliaDaRighe(f);
  Riga(f, 1, "2", "10", "", "22");
  InvertiQuantitaVendita(f);
  EXPECT_EQ(f.JvSg.Cells(cvQuantita, 1), FormattaNumero(ParametriSys.FormatoQuantita, true, -2));
  // InvertiQuantitaVendita brings the totals up to date itself: the test does not call
  // CalcolaTotaliVendita before reading -20.
  EXPECT_NEAR(TotaliVendita.TotImponibile, -20, 1e-9);
}

// The fixed rate is 1936,27 Lire to the euro, so 10 becomes 19362,70. The counter goes down by one
// on the way to Lire and up by one on the way back, so zero means that the prices are in the
// currency they started in.
TEST_F(VenPrzTest, LireAndBackLeaveTheCountAtZero) {
  TFormVenDet f;
  GrigliaDaRighe(f);
  Riga(f, 1, "1", "10", "", "22");
  Riga(f, 2, "1", "", "", "22");
  // The counter is a global and not part of the form, so a new form does not reset it.
  TotaliVendita.ConversioniLire = 0;
  ConvertiPrezziVendita(f, true);
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 1), P(19362.7));
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), "") << "a blank price stays blank";
  EXPECT_EQ(TotaliVendita.ConversioniLire, -1);
  ConvertiPrezziVendita(f, false);
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 1), P(10));
  EXPECT_EQ(TotaliVendita.ConversioniLire, 0);
}

// The line starts at 99, a price on none of the item's lists, so an unchanged line is easy to tell
// from a repriced one. Choosing no list keeps the 99 even with the update ticked, and without the
// tick the list changes but the line does not.
TEST_F(VenPrzTest, ChoosingAListRepricesTheLinesOfKnownItems) {
  struct Caso {
    int bottone;  // 0-based: list 1 to 5, 6 none, 7 last cost
    bool aggiorna;
    std::string prezzo, nome;
  } casi[] = {
      {2, true, "13", "3"}, {6, true, "7", "Costo Ultimo"}, {5, true, "99", "Nessuno"}, {2, false, "99", "3"},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    // Adds A1 again in each case. The copies hold the same data, so it makes no difference which
    // of them the code finds.
    Articolo();
    ListinoCorrente = 1;
    TFormVenDet f;
    GrigliaDaRighe(f);
    Riga(f, 1, "1", "99", "", "22");
    f.JvSg.Cells(cvCodice, 1) = "A1";
    Riga(f, 2, "1", "5", "", "22");  // R2: not in the archive
    // Has to be registered before SceltaListinoVendita, because the window is answered from inside
    // that call.
    qortest::Script<TFormListSc>([&](TFormListSc& d) {
      EXPECT_TRUE(d.CheckBox1.Visible) << "the update is offered with lines";
      d.Bottoni()[static_cast<size_t>(c.bottone)]->Checked = true;
      d.CheckBox1.Checked = c.aggiorna;
      d.Button_Ok.Click();
    });
    SceltaListinoVendita(f);
    // The buttons count from 0 and the lists from 1: button 6 is list 7, the last cost.
    EXPECT_EQ(ListinoCorrente, c.bottone + 1);
    EXPECT_EQ(TogliSpazi(f.JvSg.Cells(cvPrezzo, 1)), c.prezzo == "99" ? "99" : TogliSpazi(P(std::stod(c.prezzo))))
        << c.bottone;
    EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), "5");
    EXPECT_EQ(std::string(f.Label_Listino.Caption), c.nome);
    EXPECT_EQ(std::string(f.Button_Listino.Caption), "Listino applicato");
  }
}

TEST_F(VenPrzTest, PricesByQuantityRepriceKnownLinesFromTheirTables) {
  ParametriSys.TabellaPrezziQtaOk = true;
  ParametriSys.TabellaPrezziUnicaOk = false;
  ServiziPrezziRiga.ApriTabellaPrezzi = [](int32_t, double q, double& prezzo) {
    prezzo = q >= 10 ? 8 : 9;
    return true;
  };
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "T1"}, {6, "12"}, {72, "4"}});
  TFormVenDet f;
  GrigliaDaRighe(f);
  Riga(f, 1, "12", "12", "", "22");
  f.JvSg.Cells(cvCodice, 1) = "T1";
  Riga(f, 2, "12", "5", "", "22");
  ASSERT_NE(f.PrezziQuantita1, nullptr);
  f.PrezziQuantita1->Click();
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 1), P(8));
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), "5") << "an unknown code keeps its price";
  EXPECT_EQ(f.JvSg.Cells(cvImporto, 1), FormattaNumero(LeggiDecimaliImporti(), true, 96));
}

// Typing a line's quantity with price tables (9 below 10 pieces, 8 from 10): a price the program
// put is repriced, a price the user typed into the line stays until "Aggiorna Prezzi x Quantità".
TEST_F(VenPrzTest, TypingTheQuantityKeepsATypedPrice) {
  ParametriSys.TabellaPrezziQtaOk = true;
  ParametriSys.TabellaPrezziUnicaOk = false;
  ServiziPrezziRiga.ApriTabellaPrezzi = [](int32_t, double q, double& prezzo) {
    prezzo = q >= 10 ? 8 : 9;
    return true;
  };
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "T1"}, {6, "12"}, {72, "4"}});
  TFormVenDet f;
  GrigliaDaRighe(f);
  // ConfermaCella is not told which cell to confirm, so the grid's current row and column must be
  // set before the call.
  const auto Conferma = [&f](int c, int r, const std::string& v) {
    f.JvSg.Row = r;
    f.JvSg.Col = c;
    f.JvSg.Cells(c, r) = v;
    ConfermaCella(f, false);
  };
  // These cells are filled directly, without ConfermaCella, so the price of 9 does not count as
  // typed by the user. Only the confirmation of row 2's price below makes that difference between
  // two otherwise equal lines.
  for (int r : {1, 2}) {
    f.JvSg.Cells(cvCodice, r) = "T1";
    f.JvSg.Cells(cvPrezzo, r) = P(9);
    f.JvSg.Cells(cvIva, r) = "22";
  }
  Conferma(cvPrezzo, 2, "7,5");
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), P(7.5));
  Conferma(cvQuantita, 1, "20");
  Conferma(cvQuantita, 2, "24");
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 1), P(8)) << "the table's price follows the quantity";
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), P(7.5)) << "the typed price stays";
  // The menu command overrides the typed price too: 24 pieces at 8 make 192.
  f.PrezziQuantita1->Click();
  EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), P(8));
  EXPECT_EQ(f.JvSg.Cells(cvImporto, 2), FormattaNumero(LeggiDecimaliImporti(), true, 192));
}

// With the single-table option on, the window opens on the number of the current row's item, its
// CodiceInt, and on the last table used when the row is blank. With the option off it opens on the
// last table, even though T1 names table 4.
TEST_F(VenPrzTest, ThePriceTableWindowOpensOnTheItemsOrTheLastTable) {
  ParametriSys.TabellaPrezziQtaOk = true;
  ELEM* t1 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "T1"}, {6, "12"}, {72, "4"}});
  ASSERT_GT(t1->CodiceInt, 0);
  struct Caso {
    bool unica;
    int riga;  // the current row: 1 holds T1, 2 is blank
    int attesa;
  };
  for (const Caso& c : {Caso{true, 1, t1->CodiceInt}, Caso{true, 2, 3}, Caso{false, 1, 3}}) {
    SCOPED_TRACE(std::to_string(c.unica) + " " + std::to_string(c.riga));
    ParametriSys.TabellaPrezziUnicaOk = c.unica;
    // Set again for each case, so that none depends on what the window before it left behind.
    TabPrz.UltimaTabellaPrezzi = 3;
    TFormVenDet f;
    GrigliaDaRighe(f);
    f.JvSg.Cells(cvCodice, 1) = "T1";
    f.JvSg.Row = c.riga;
    // No case expects -1, so this value would show that the window never opened.
    int numero = -1;
    std::string titolo;
    qortest::Script<TFormTabPrz>([&](TFormTabPrz& w) {
      numero = w.SpinEdit1.Value;
      titolo = w.Caption;
    });
    ASSERT_NE(f.TabellaPrezzi1, nullptr);
    f.TabellaPrezzi1->Click();
    EXPECT_EQ(numero, c.attesa);
    EXPECT_EQ(titolo, "Tabella Prezzi x Quantità");
  }
}

// The total dialog answers with a wanted total and the choices given.
void Risponde(double voluto, bool soloRiga, bool perPrezzo, int* chiamate = nullptr) {
  // The lambda outlives this function, so it captures by value. The counter is captured as a
  // pointer, so the variable behind it must live for as long as the dialog may still be asked for.
  // Returning true stands for a confirmed dialog.
  ServiziEntrata.ChiediTotaleDocumento = [=](const std::string& titolo, const std::string& etichetta, double& totale,
                                             bool& solo, bool& prezzo, bool, bool, bool, const std::string& voce) {
    EXPECT_EQ(titolo, "Assegna Totale");
    EXPECT_EQ(voce, "il prezzo");
    EXPECT_EQ(etichetta, "Importo Totale");
    if (chiamate) ++*chiamate;
    totale = voluto;
    solo = soloRiga;
    prezzo = perPrezzo;
    return true;
  };
}

// The lines have no VAT, so the whole total is found in TotEsente. By price, 4 pieces reach 10 at
// 2,50, but 3 pieces cannot: 3,33 gives 9,99 and 3,34 gives 10,02, so the total stays at the
// nearest one below and the user is told.
TEST_F(VenPrzTest, AssigningATotalReachesItByPricesOrDiscounts) {
  struct Caso {
    std::vector<std::array<std::string, 3>> righe;  // quantity, price, discount (VAT 0: exempt)
    double voluto;
    bool perPrezzo;
    double atteso;
  } casi[] = {
      {{{"1", "10", ""}, {"2", "10", ""}}, 60, true, 60},
      {{{"1", "10", ""}, {"2", "10", ""}}, 15, false, 15},
      {{{"4", "7", ""}}, 10, true, 10},
      {{{"3", "7", ""}}, 10, true, 9.99},  // no price of two decimals gives 10: the nearest below, said
      {{{"1", "9,99", ""}, {"1", "3,33", ""}, {"7", "1,11", ""}}, 50, true, 50},
  };
  for (const Caso& c : casi) {
    // The same seed before each case, so that its result does not hang on the cases before it.
    ImpostaSemeVendita(7);
    TFormVenDet f;
    GrigliaDaRighe(f);
    for (size_t i = 0; i < c.righe.size(); ++i)
      Riga(f, static_cast<int>(i) + 1, c.righe[i][0], c.righe[i][1], c.righe[i][2], "");
    f.JvSg.Row = 1;
    Risponde(c.voluto, false, c.perPrezzo);
    AssegnaTotaleVendita(f);
    EXPECT_NEAR(TotaliVendita.TotEsente, c.atteso, 0.005) << c.voluto;
    EXPECT_EQ(f.ModoCambioImporto, 0) << "the operator's own mode is back";
  }
  // Only the total not reached is told.
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Il totale 10,00 non si può ottenere con queste righe: il totale della vendita è 9,99"),
            std::string::npos)
      << Messaggi()[0];
}

TEST_F(VenPrzTest, AssigningATotalLeavesWholeDiscountsAndOtherLinesAlone) {
  // Every line at a 100 discount: nothing can change.
  {
    TFormVenDet f;
    GrigliaDaRighe(f);
    Riga(f, 1, "1", "10", "100", "");
    Riga(f, 2, "2", "5", "100", "");
    Risponde(50, false, true);
    AssegnaTotaleVendita(f);
    EXPECT_EQ(std::string(f.JvSg.Cells(cvPrezzo, 1)) + "|" + std::string(f.JvSg.Cells(cvPrezzo, 2)), "10|5");
    EXPECT_EQ(f.JvSg.Cells(cvSconto, 1), "100");
  }
  // Only the current line.
  {
    TFormVenDet f;
    GrigliaDaRighe(f);
    Riga(f, 1, "1", "10", "", "");
    Riga(f, 2, "1", "10", "", "");
    // The wanted total is that of the whole sale, not of the line: with 30 asked and 10 on the
    // first line, the current line has to make up 20.
    f.JvSg.Row = 2;
    Risponde(30, true, true);
    AssegnaTotaleVendita(f);
    EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 1), "10");
    EXPECT_EQ(f.JvSg.Cells(cvPrezzo, 2), P(20));
  }
  // No lines: the dialog does not open.
  {
    TFormVenDet f;
    GrigliaDaRighe(f);
    int chiamate = 0;
    Risponde(30, false, true, &chiamate);
    AssegnaTotaleVendita(f);
    EXPECT_EQ(chiamate, 0);
  }
}

}  // namespace
}  // namespace qoVenPrz_test
