// The document analysis over the current line list: per-line figures, grouping, amount-0 lines,
// totals, prices with VAT, the price lists put into the lines, and the detail window's grid
// following them.
#include "documents/qoAnlDtt.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "documents/qoAnlDttForm.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtDesc.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Altri.h"
#include "documents/qofattm3Form.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoAnlDtt_test {

// One line of a test document in the order code, quantity, price, cost, VAT code, discount. A row
// with five values leaves the discount at 0.
struct Riga {
  const char* codice;
  double quantita, prezzo, costo, iva, sconto1 = 0;
};

class AnlDttTest : public qortest::ArchiviTest {
 protected:
  // The base set-up runs first, then the document kind and the discount type are put on their
  // globals. Tests that need another kind or discount type overwrite these after this point.
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    ParametriDocumento.TipoScontoDettaglio = 1;
  }
  // Replaces the global line list, so a test starts from exactly the rows it gives. The list keeps
  // the order of the rows, which the index checks on grid and prices rely on.
  static void Righe(std::initializer_list<Riga> righe) {
    SvuotaRighe();
    for (const Riga& r : righe) {
      RecRigaDoc* n = NuovaRiga();
      n->Riga.Codice = r.codice;
      n->Riga.Descrizione = std::string("descr ") + r.codice;
      n->Riga.Quantita = r.quantita;
      n->Riga.Prezzo = r.prezzo;
      n->Riga.Costo = r.costo;
      n->Riga.CodiceIva = r.iva;
      n->Riga.Sconto1 = r.sconto1;
      AccodaRiga(n);
    }
  }
  using Tabella = std::vector<std::vector<std::string>>;
  // Opens the analysis, works it with fn, and gives the grid's rows 1 to the last non-empty one.
  static Tabella Analisi(bool vendita, std::function<void(TFormAnlDtt&)> fn = {}) {
    Tabella t;
    // The script has to be queued before the window is opened below: it runs while
    // ApriAnalisiDocumento is still inside the call, and t is filled by the time that returns.
    qortest::Script<TFormAnlDtt>([&](TFormAnlDtt& a) {
      if (fn) fn(a);
      int ultima = 0;
      // The scan goes on past empty rows and remembers the last row with text. An empty separator
      // row before the totals therefore stays in the result and counts in its size.
      for (int r = 1; r < a.StringGrid1.RowCount; ++r)
        for (int c = 0; c < kColonneAnalisi; ++c)
          if (!static_cast<const TStringGrid&>(a.StringGrid1).Cells(c, r).empty()) ultima = r;
      for (int r = 1; r <= ultima; ++r) t.push_back(a.StringGrid1.Rows(r));
      a.Button_ChiudiClick(nullptr);
    });
    ApriAnalisiDocumento("Analisi prova", vendita);
    return t;
  }
  // Picks cells in the order asked, not in grid order, so one comparison can cover scattered
  // columns. at() throws on a row that is too short instead of reading past it.
  static std::vector<std::string> Colonne(const std::vector<std::string>& riga, std::initializer_list<int> c) {
    std::vector<std::string> v;
    for (int i : c) v.push_back(riga.at(static_cast<size_t>(i)));
    return v;
  }
};

TEST_F(AnlDttTest, EachLineShowsPriceAmountCostProfitAndMarkUp) {
  Righe({{"A", 2, 10, 6, 22, 10}, {"B", 3, 5, 0, 22}});
  // With CheckBox2 off the separator, totals and averages rows are left out, so two lines give two
  // rows. Left as the window opens, the same two lines would give five.
  const Tabella t = Analisi(true, [](TFormAnlDtt& a) { a.CheckBox2.Checked = false; });
  ASSERT_EQ(t.size(), 2u);
  // 2 x 10 less 10 % = 18; cost 12; profit 6; mark-up 0.9 x 10 / 6 = 1.5, so 50 %.
  EXPECT_EQ(Colonne(t[0], {anCodice, anQuantita, anSconto, anPrezzo, anImporto, anCosto, anCostoTotale, anUtile,
                           anRicarico}),
            (std::vector<std::string>{"A", "2", "10", "10,00", "18,00", "6", "12,00", "6,00", "50,0"}));
  // Cost 0: blank mark-up and cost, profit equal to the amount.
  EXPECT_EQ(Colonne(t[1], {anImporto, anCosto, anCostoTotale, anUtile, anRicarico}),
            (std::vector<std::string>{"15,00", "", "", "15,00", ""}));
}

TEST_F(AnlDttTest, GroupedItemShowsTheAverageNetPriceWithoutDiscountOrMarkUp) {
  Righe({{"A", 2, 10, 6, 22, 10}, {"B", 1, 4, 1, 22}, {"A", 1, 13, 6, 22}});
  // CheckBox1 joins lines with the same code: three lines become two rows, and A keeps its first
  // place although its second line follows B. The two A lines have different discounts, so the
  // joined row shows none.
  const Tabella t = Analisi(true, [](TFormAnlDtt& a) {
    a.CheckBox2.Checked = false;
    a.CheckBox1.Checked = true;
  });
  ASSERT_EQ(t.size(), 2u);
  // 18 + 13 over 3 pieces.
  EXPECT_EQ(Colonne(t[0], {anCodice, anQuantita, anSconto, anPrezzo, anImporto, anCosto, anCostoTotale, anUtile,
                           anRicarico}),
            (std::vector<std::string>{"A", "3", "", "10,33", "31,00", "6", "18,00", "13,00", ""}));
  EXPECT_EQ(t[1][anCodice], "B");
}

TEST_F(AnlDttTest, AmountZeroLinesOnlyWhenAskedAndTotalsStillShown) {
  // Both ways to an amount of 0: A has a price but no quantity, B a quantity but no price.
  Righe({{"A", 0, 10, 6, 22}, {"B", 2, 0, 1, 22}});
  Tabella t = Analisi(true);
  ASSERT_EQ(t.size(), 3u) << "empty row, totals, averages";
  EXPECT_EQ(t[0], std::vector<std::string>(kColonneAnalisi));
  EXPECT_EQ(t[1][anDescrizione], "Totali");
  EXPECT_EQ(t[2][anDescrizione], "Valori Medi");
  t = Analisi(true, [](TFormAnlDtt& a) { a.Label3.Click(); });  // the caption ticks the box
  // Two lines, the empty row, totals and averages, which puts the totals at index 3. Only B costs
  // anything, 2 x 1 = 2, so the profit is 0 - 2 = -2, while the zero amount is shown blank.
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0][anCodice], "A");
  EXPECT_EQ(t[1][anCodice], "B");
  EXPECT_EQ(Colonne(t[3], {anDescrizione, anQuantita, anImporto, anCostoTotale, anUtile}),
            (std::vector<std::string>{"Totali", "2", "", "2,00", "-2,00"}));
}

// Moved and closed, the window keeps its place in a file of its own name, not in one every
// unnamed window would share.
TEST_F(AnlDttTest, TheMovedWindowKeepsItsPlaceInItsOwnFile) {
  Righe({{"A", 1, 10, 5, 22}});
  Analisi(true, [](TFormAnlDtt& a) { a.SetBounds(a.Left + 10, a.Top + 10, a.Width - 20, a.Height - 20); });
  EXPECT_TRUE(FileExists(dir + "FormAnlDtt.pos"));
  // The name is the form's name followed by ".pos", so a form without a name would leave a file
  // called just ".pos".
  EXPECT_FALSE(FileExists(dir + ".pos"));
}

TEST_F(AnlDttTest, TotalsAndAverages) {
  // A gives 2 x 10 less 10 % = 18 at a cost of 10, B gives 10 at a cost of 4.
  Righe({{"A", 2, 10, 5, 22, 10}, {"B", 2, 5, 2, 22}});
  const Tabella t = Analisi(true);
  ASSERT_EQ(t.size(), 5u);
  // Gross 30, amounts 28, costs 14, profit 14 over 4 pieces.
  EXPECT_EQ(Colonne(t[3], {anQuantita, anImporto, anCostoTotale, anUtile}),
            (std::vector<std::string>{"4", "28,00", "14,00", "14,00"}));
  // Averages come from the totals, not from the lines: discount (30 - 28) / 30 = 6.7 %, gross
  // price 30 / 4 = 7.50, amount 28 / 4 = 7.00, cost 14 / 4 = 3.5, mark-up 14 / 14 = 100 %.
  EXPECT_EQ(Colonne(t[4], {anSconto, anPrezzo, anImporto, anCosto, anRicarico}),
            (std::vector<std::string>{"6,7", "7,50", "7,00", "3,5", "100,0"}));
}

TEST_F(AnlDttTest, PricesWithVatAreShownWithout) {
  // 122 / 1.22 = 100, so the grid shows the price and the amount net of the 22 % VAT.
  ParametriSys.PrezziIvaCompresaOk = true;
  Righe({{"A", 1, 122, 0, 22}});
  Tabella t = Analisi(true);
  EXPECT_EQ(Colonne(t.at(0), {anPrezzo, anImporto}), (std::vector<std::string>{"100,00", "100,00"}));
  // For a purchase the costs' setting decides.
  DocAttivo.TipoDocAttivo = 5;
  // The setting turned on above is the one for sale prices, so the same line now keeps its 122 as
  // entered.
  t = Analisi(false);
  EXPECT_EQ(Colonne(t.at(0), {anPrezzo, anImporto}), (std::vector<std::string>{"122,00", "122,00"}));
}

TEST_F(AnlDttTest, HeadingsColoursAndPriceListsBySide) {
  Righe({{"A", 1, 10, 12, 22}});
  // Each later case changes one condition of the first: the discount type, whether the prices may
  // be applied, or the side. Any one of these is enough to hide the price lists.
  struct Caso {
    const char* nome;
    bool vendita;
    int scontoTipo;
    bool applicabile;
    bool listini;
    const char* prezzo;
    const char* utile;
  } casi[] = {
      {"sale", true, 1, true, true, "Prezzo", "Utile"},
      {"sale with bands", true, 3, true, false, "Prezzo", "Utile"},
      {"sale, locked document", true, 1, false, false, "Prezzo", "Utile"},
      {"purchase", false, 1, true, false, "Costo", "Aumento"},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ParametriDocumento.TipoScontoDettaglio = c.scontoTipo;
    // Starts as the opposite of what is expected, so the check after the call fails if the script
    // never ran.
    bool listini = !c.listini;
    std::string prezzo, utile, ricarico;
    qortest::Script<TFormAnlDtt>([&](TFormAnlDtt& a) {
      listini = a.Label_Applica.Visible;
      // The five list labels appear and disappear together with the "apply" label.
      for (int n = 1; n <= 5; ++n) EXPECT_EQ(a.EtichettaListino(n)->Visible, listini);
      prezzo = a.StringGrid1.Cells(anPrezzo, 0);
      utile = a.StringGrid1.Cells(anUtile, 0);
      ricarico = a.StringGrid1.Cells(anRicarico, 0);
      EXPECT_EQ(a.Caption, "Titolo");
    });
    ApriAnalisiDocumento("Titolo", c.vendita, c.applicabile);
    EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty()) << "no error on the way";
    EXPECT_EQ(listini, c.listini);
    EXPECT_EQ(prezzo, c.prezzo);
    EXPECT_EQ(utile, c.utile);
    EXPECT_EQ(ricarico, c.vendita ? "Ricarico %" : " in %");
  }
  // A loss is red on a sale, green on a purchase; a gain the opposite.
  EXPECT_EQ(ColoreTestoAnalisi(anUtile, "-2,00", true), clRed);
  // The sign is read from the cell's formatted text, and the last argument says whether the
  // document is a sale, which swaps the two colours.
  EXPECT_EQ(ColoreTestoAnalisi(anUtile, "2,00", true), clGreen);
  EXPECT_EQ(ColoreTestoAnalisi(anRicarico, "-2,00", false), clGreen);
  EXPECT_EQ(ColoreTestoAnalisi(anRicarico, "2,00", false), clRed);
  EXPECT_EQ(ColoreTestoAnalisi(anPrezzo, "1", true), clNavy);
  EXPECT_EQ(ColoreTestoAnalisi(anCostoTotale, "1", true), clMaroon);
}

// Items with five prices, for the lists put into the lines and the detail window that follows.
class AnlDttListinoTest : public AnlDttTest {
 protected:
  // Sets up the cases a list can meet: A has five valid prices, B has a blank fourth and a fifth
  // that is no number, Z is not in the archive, and the last line has no code. Each line starts at
  // 9, a price no list contains, so a changed line can be told from an untouched one.
  void SetUp() override {
    AnlDttTest::SetUp();
    qortest::ArchivioProva articoli("ARTICOLI", AArticoli78,
                                    {{"Codice Articolo", 10, 1}, {"Descrizione", 10, 3}, {"Prezzo 1", 10, 6},
                                     {"Prezzo 2", 10, 7}, {"Prezzo 3", 10, 8}, {"Prezzo 4", 10, 9}, {"Prezzo 5", 10, 10}});
    articoli.Elemento({"A", "Uno", "1,00", "2,00", "3,00", "4,00", "5,50"});
    articoli.Elemento({"B", "Due", "10,00", "20,00", "30,00", "", "x"});
    ASSERT_TRUE(articoli.Scrivi());
    ArchArticoli = articoli.Carica();
    Righe({{"A", 1, 9, 0, 22}, {"B", 1, 9, 0, 22}, {"Z", 1, 9, 0, 22}, {"", 1, 9, 0, 22}});
  }
  // Follows the list from its head, so position i is the line given as row i to Righe.
  static std::vector<double> Prezzi() {
    std::vector<double> v;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(r->Riga.Prezzo);
    return v;
  }
};

TEST_F(AnlDttListinoTest, PriceListGoesIntoTheLinesWithAnItem) {
  std::string prezzo;
  qortest::Script<TFormAnlDtt>([&](TFormAnlDtt& a) {
    a.Label_L5.Click();
    // Read while the window is still open, which shows that the grid was rebuilt by the click and
    // not at the next opening.
    prezzo = a.StringGrid1.Cells(anPrezzo, 1);
  });
  EXPECT_TRUE(ApriAnalisiDocumento("t", true));
  EXPECT_EQ(prezzo, "5,50") << "the analysis runs again";
  // No number in the field gives 0; lines without an item or code keep theirs.
  EXPECT_EQ(Prezzi(), (std::vector<double>{5.5, 0, 9, 9}));
  // The second list replaces the first: prices are taken afresh from the archive, so B, set to 0
  // by the fifth list, gets 20.
  qortest::Script<TFormAnlDtt>([](TFormAnlDtt& f) { f.Label_L2.Click(); });
  EXPECT_TRUE(ApriAnalisiDocumento("t", true));
  EXPECT_EQ(Prezzi(), (std::vector<double>{2, 20, 9, 9}));
  // Closed without a list: nothing changed.
  EXPECT_FALSE(ApriAnalisiDocumento("t", true));
}

TEST_F(AnlDttListinoTest, DetailGridFollowsTheAppliedListAndIsMarkedChanged) {
  // The detail window has to exist and its state be cleared before its grid is loaded from the
  // line list.
  CreaFinestraDettaglio();
  AzzeraStatoDettaglio();
  TFormMfat3& d = *FinestraDettaglio();
  CaricaGrigliaDettaglio();
  for (bool modificabile : {true, false}) {
    SCOPED_TRACE(modificabile);
    StatoTestata.DocumentoModificabile = modificabile;
    // The first pass sets this flag, so it is cleared each time round; otherwise the read-only
    // pass would find it already set.
    StatoTestata.DocumentoVariato = false;
    bool offerto = false;
    qortest::Script<TFormAnlDtt>([&](TFormAnlDtt& a) {
      offerto = a.Label_Applica.Visible;
      EXPECT_EQ(a.Caption, "Analisi " + std::string(d.Caption));
      if (offerto) a.Label_L3.Click();
    });
    // The click returns only after the analysis has closed, so the checks below see the finished
    // result.
    d.Articoli1->Find("Analisi dei Costi")->Click();
    EXPECT_EQ(offerto, modificabile);
    EXPECT_EQ(StatoTestata.DocumentoVariato, modificabile);
    if (modificabile) {
      EXPECT_EQ(static_cast<const TStringGrid&>(d.JvSg).Cells(colPrezzo, 1), "3,00");
      EXPECT_EQ(static_cast<const TStringGrid&>(d.JvSg).Cells(colPrezzo, 2), "30,00");
    }
  }
  // These windows are global and would otherwise outlive the test.
  LiberaFinestraDettaglio();
  LiberaFinestraTestata();
  LiberaFinestraDescrizioneLunga();
}

}  // namespace qoAnlDtt_test
