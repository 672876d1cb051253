// The totals of the summary window read from its cells: done and not-done groups, advances, the
// exempt part, the "Totali: " line, the period analysis, and the printouts of list and analysis.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "transfers/RiepilProva.h"

namespace {

using qortest::RiepilTest;

// Fixture for tests that may leave the print preview window behind. Its two static helpers prepare
// what a summary is built on: Ritenuta writes the parameters of a document type to disk, and
// Importi makes the function that fills a header with amounts and a date.
class RiepilTotTest : public RiepilTest {
 protected:
  // The preview window is freed before the base fixture takes down its own part.
  void TearDown() override {
    LiberaFinestraAnteprimaSt();
    RiepilTest::TearDown();
  }
  // Turns withholding on for one document type. The type and register 0 are set first because
  // CaricaParametriTipo takes no argument and works on the active ones; loading before saving
  // means that only this one flag changes. A failed ASSERT leaves just this helper, and the
  // calling test goes on.
  static void Ritenuta(TipoDocumento tipo) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    ParametriDocumento.GestisciRitenuta = true;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
  }
  // Captures by value, since the returned function runs after the arguments are gone. Without a
  // month the document falls on 15 March.
  static std::function<void(RecTestataDoc&)> Importi(double imp, double iva, double tot, int mese = 3) {
    return [=](RecTestataDoc& t) {
      t.TotaleImponibile = imp, t.TotaleIva = iva, t.TotaleDocumento = tot;
      t.GiornoDoc = 15, t.MeseDoc = static_cast<uint16_t>(mese);
    };
  }
};

// Both invoices are worth 100 + 22 = 122. The first is flagged as collected and goes whole to the
// done group; the second carries an advance of 50 and no flag, so its total counts as 122 - 50 =
// 72 while taxable amount and VAT stay at 100 and 22.
TEST_F(RiepilTotTest, DoneAndNotDoneGroupsWithAdvances) {
  Documenti(1, {{1, [](RecTestataDoc& t) {
                   t.Incassato = 1, t.TestoPagamento = "Contanti", t.ImportoPagamento = 122;
                   t.GiornoPag = 12, t.MesePag = 3, t.AnnoPag = 2024;
                 }},
                {2, [](RecTestataDoc& t) {
                   t.TestoPagamento = "Acconto", t.ImportoPagamento = 50;
                   t.GiornoPag = 12, t.MesePag = 3, t.AnnoPag = 2024;
                 }}});
  // The checks live in a callback that runs only if the window opens; without this flag a summary
  // that never opened would pass.
  bool visto = false;
  Riepilogo(1, 1, [&](TFormRiepil& f) {
    visto = true;
    EXPECT_TRUE(f.TabSheet_Tot.TabVisible);
    EXPECT_FALSE(f.TabSheet_Reg.TabVisible);
    // The overall total stays 244 because the advance is taken only from the not-done group. The
    // exempt label is empty as 244 - 200 - 44 leaves nothing.
    struct Atteso {
      const TLabel* etichetta;
      const char* testo;
    } attesi[] = {{&f.Label_Fatti, "Incassati"},       {&f.Label_NonFatti, "NON Incassati"},
                  {&f.Label_FattiImp, "100,00"},       {&f.Label_FattiIva, "22,00"},
                  {&f.Label_FattiTot, "122,00"},       {&f.Label_NonFattiImp, "100,00"},
                  {&f.Label_NonFattiIva, "22,00"},     {&f.Label_NonFattiTot, "72,00"},
                  {&f.Label_AccontiVal, "50,00"},      {&f.Label_TotImp, "200,00"},
                  {&f.Label_TotIva, "44,00"},          {&f.Label_TotTot, "244,00"},
                  {&f.Label_Esente, ""}};
    for (const Atteso& a : attesi) EXPECT_EQ(std::string(a.etichetta->Caption), a.testo) << a.testo;
    EXPECT_TRUE(f.Label_Acconti.Visible);
    EXPECT_FALSE(f.Label_Rit.Visible) << "no withholding columns";
    // Compared whole, so the runs of spaces between the figures count too.
    EXPECT_EQ(std::string(f.Label_Totali.Caption),
              "Totali:         Imp  200,00         IVA  44,00         Tot  244,00");
    // A click on the line shows the page.
    f.Label_Totali.Click();
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet_Tot);
  });
  EXPECT_TRUE(visto);
}

// The exempt part is what the total holds beyond taxable amount, VAT and withholding.
TEST_F(RiepilTotTest, ExemptPartAndWithholding) {
  // Comes before the summary opens, since the withholding labels checked below are visible only
  // with this setting.
  Ritenuta(1);
  // First case: 172 + 0 - 100 - 22 = 50 exempt. Second case: 102 + 20 - 100 - 22 = 0, so the
  // missing 20 is withholding and must not be taken for a negative exempt part.
  struct Caso {
    const char* nome;
    double imp, iva, tot, ritenuta;
    const char* esente;
    const char* riga;
  } casi[] = {
      {"50 exempt", 100, 22, 172, 0, "Esente 50,00",
       "Totali:         Imp  100,00         IVA  22,00         Tot  172,00"},
      {"20 withheld", 100, 22, 102, 20, "",
       "Totali:         Imp  100,00         IVA  22,00         Tot  102,00        Rit.d'Acc.  20,00"},
  };
  Documenti(1, {{1}});
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = 1;
    // The header is read before it is changed, so that saving it keeps the fields this test does
    // not set.
    ASSERT_TRUE(LeggiTestataDocumento());
    TestataDoc.TotaleImponibile = c.imp, TestataDoc.TotaleIva = c.iva, TestataDoc.TotaleDocumento = c.tot;
    TestataDoc.ImportoRitenuta = c.ritenuta;
    ASSERT_TRUE(SalvaTestataDocumento());
    Riepilogo(1, 1, [&](TFormRiepil& f) {
      EXPECT_EQ(std::string(f.Label_Esente.Caption), c.esente);
      EXPECT_EQ(std::string(f.Label_Totali.Caption), c.riga);
      EXPECT_TRUE(f.Label_Rit.Visible);
      EXPECT_EQ(std::string(f.Label_Contr.Caption), "Contributi");
      // A withholding of zero shows as an empty label, not as "0,00".
      EXPECT_EQ(std::string(f.Label_RitTot.Caption), c.ritenuta ? "20,00" : "");
    });
  }
}

// The totals a fill takes from the figures it formatted are those the cells give when read again:
// credit notes, done and not-done rows, advances, withholding, months and amounts that round; a
// cell changed after the fill (a user's edit, a row written again) counts with its new text.
TEST_F(RiepilTotTest, TotalsOfTheFillAreThoseOfTheCells) {
  Ritenuta(1);
  std::vector<qortest::Doc> docs;
  // The different divisors make the properties overlap: 12 is collected and has an advance, 21 is
  // a collected credit note with withholding, 28 a credit note still open with an advance. Months
  // run through all twelve, and 100.005 * n gives figures that two decimals cannot hold.
  for (int n = 1; n <= 30; ++n)
    docs.push_back({n, [n](RecTestataDoc& t) {
                      t.TotaleImponibile = 100.005 * n, t.TotaleIva = 22.004 * n, t.TotaleDocumento = 122.01 * n;
                      t.GiornoDoc = 10, t.MeseDoc = static_cast<uint16_t>(n % 12 + 1);
                      t.NotaCredito = n % 7 == 0;
                      t.Incassato = n % 3 == 0;
                      t.ImportoPagamento = n % 4 == 0 ? 10.5 * n : 0;
                      t.TestoPagamento = n % 4 == 0 ? "Acconto" : "";
                      t.ImportoRitenuta = n % 2 ? 20 : 0, t.ImportoContributo = n % 5;
                    }});
  Documenti(1, docs);
  bool visto = false;
  Riepilogo(1, 1, [&](TFormRiepil& f) {
    visto = true;
    // An ASSERT, because if the fill's figures were not in use the comparison below would set the
    // cells against themselves and prove nothing.
    ASSERT_EQ(f.ValoriModifiche, f.JvSg.Modifiche()) << "the fill's figures are in use";
    // Takes a snapshot of the captions and of the whole analysis grid, so that both ways of
    // computing can be compared in one go.
    const auto etichette = [&] {
      std::vector<std::string> v;
      for (const TLabel* l : {&f.Label_FattiImp, &f.Label_FattiIva, &f.Label_FattiTot, &f.Label_NonFattiImp,
                              &f.Label_NonFattiIva, &f.Label_NonFattiTot, &f.Label_AccontiVal, &f.Label_TotTot,
                              &f.Label_RitFatti, &f.Label_RitNonFatti, &f.Label_ContrFatti, &f.Label_ContrNonFatti,
                              &f.Label_Esente, &f.Label_Totali})
        v.push_back(l->Caption);
      for (int c = 0; c < f.JvSg_Analisi.ColCount; ++c)
        for (int r = 0; r < f.JvSg_Analisi.RowCount; ++r) v.push_back(f.JvSg_Analisi.Cells(c, r));
      return v;
    };
    const std::vector<std::string> dallaRiempitura = etichette();
    // Kept as a double and compared for exact equality later, since equal captions could hide a
    // difference below the cent.
    const double imp = f.Tot.ImpNonFatti;
    // The same totals read from the cells.
    f.ValoriModifiche = UINT64_MAX;
    f.CalcolaTotaliRiepilogo();
    EXPECT_EQ(etichette(), dallaRiempitura);
    EXPECT_EQ(f.Tot.ImpNonFatti, imp);
    // A user's edit of a not-done row's taxable amount: the totals follow the cell.
    f.CalcolaTotaliRiepilogo();
    // Column 5 must be empty, meaning document 1 is not done; otherwise the edit below would move
    // the done group and not ImpNonFatti.
    ASSERT_EQ(std::string(f.JvSg.Cells(5, 1)), "");
    const double prima = f.Tot.ImpNonFatti;
    f.JvSg.Options |= goEditing;
    f.JvSg.EditCell(8, 1, "1.000,00");
    f.CalcolaTotaliRiepilogo();
    // Row 1 showed 100.005 as 100,01, so that is the figure to take away, not the unrounded one.
    // The tolerance covers the floating-point sums.
    EXPECT_NEAR(f.Tot.ImpNonFatti, prima - 100.01 + 1000, 1e-6);
  });
  EXPECT_TRUE(visto);
}

// The first quote has Aggiornamenti set but not Incassato, and that alone puts its 122 under
// "Trasferiti"; the second stays in the other group.
TEST_F(RiepilTotTest, QuoteTransferredButNotConfirmedCountsAsDone) {
  Documenti(4, {{1, [](RecTestataDoc& t) { t.Aggiornamenti = 1; }}, {2}});
  Riepilogo(4, 1, [](TFormRiepil& f) {
    EXPECT_EQ(std::string(f.Label_Fatti.Caption), "Trasferiti");
    EXPECT_EQ(std::string(f.Label_FattiTot.Caption), "122,00");
    EXPECT_EQ(std::string(f.Label_NonFattiTot.Caption), "122,00");
    EXPECT_FALSE(f.Label_Acconti.Visible) << "only invoices have advances";
  });
}

// The note is stored with positive amounts and subtracted by the totals: 100 - 50 = 50 taxable and
// 122 - 61 = 61 overall.
TEST_F(RiepilTotTest, CreditNotesReduceTheTotals) {
  Documenti(1, {{1}, {2, [](RecTestataDoc& t) { t.NotaCredito = 1, t.TotaleImponibile = 50, t.TotaleIva = 11, t.TotaleDocumento = 61; }}});
  Riepilogo(1, 1, [](TFormRiepil& f) {
    EXPECT_EQ(std::string(f.Label_TotImp.Caption), "50,00");
    EXPECT_EQ(std::string(f.Label_TotTot.Caption), "61,00");
  });
}

TEST_F(RiepilTotTest, PeriodAnalysis) {
  Documenti(2, {{1, Importi(100, 0, 100, 1)}, {2, Importi(200, 0, 200, 2)}, {3, Importi(300, 0, 300, 4)}});
  // The first index picks months, quarters or half-years, the second partial, average or running
  // values. The average divides by the periods elapsed, empty ones included: March gives 300 / 3 =
  // 100 and April 600 / 4 = 150. Running values carry on through empty quarters, while a partial
  // value of zero stays blank.
  struct Caso {
    int divisi, valori;
    std::vector<std::string> titoli, totali;
  } casi[] = {
      {0, 0, {"Gen", "Feb", "Mar", "Apr"}, {"100,00", "200,00", "", "300,00"}},
      {0, 1, {"Gen", "Feb", "Mar", "Apr"}, {"100,00", "150,00", "100,00", "150,00"}},
      {1, 2, {"I° Trim.", "II° Trim.", "III° Trim.", "IV° Trim."}, {"300,00", "600,00", "600,00", "600,00"}},
      {2, 0, {"I° Sem.", "II° Sem."}, {"600,00", ""}},
  };
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    for (const Caso& c : casi) {
      // The grid is read right after these two assignments, so choosing an item must rebuild the
      // analysis by itself.
      f.RadioGroup_Divisi.ItemIndex = c.divisi;
      f.RadioGroup_Valori.ItemIndex = c.valori;
      const TStringGrid& g = f.JvSg_Analisi;
      ASSERT_EQ(g.RowCount, 4);
      EXPECT_EQ(std::string(g.Cells(0, 3)), "Tot. Doc.");
      std::vector<std::string> titoli, totali;
      for (size_t k = 1; k <= c.titoli.size(); ++k) {
        titoli.push_back(g.Cells(static_cast<int>(k), 0));
        totali.push_back(g.Cells(static_cast<int>(k), 3));
      }
      EXPECT_EQ(titoli, c.titoli) << c.divisi << "/" << c.valori;
      EXPECT_EQ(totali, c.totali) << c.divisi << "/" << c.valori;
      EXPECT_EQ(std::string(g.Cells(1, 1)), std::string(g.Cells(1, 3))) << "no VAT: taxable = total";
    }
  });
}

// "Stampa Riepilogo" prints the list as printout 8 with the totals note; "Stampa Analisi" the
// analysis as printout 29; both remember their column choices.
TEST_F(RiepilTotTest, Printouts) {
  Documenti(1, {{1}, {2, [](RecTestataDoc& t) { t.NomeDestinatario = "ROSSI SPA"; }}});
  UltColonne.ColonneRiepil = "";
  std::vector<std::string> testi;
  std::vector<int> stampe;
  // One script for each preview, in the order of the two clicks below. They are set up beforehand
  // because each click opens a window that must be read and closed before the click returns.
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testi.push_back(a.Editor.Text());
    stampe.push_back(Anteprima.NumeroStampa);
    a.Button_esci.Click();
  });
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testi.push_back(a.Editor.Text());
    stampe.push_back(Anteprima.NumeroStampa);
    a.Button_esci.Click();
  });
  int colonne = 0;
  Riepilogo(1, 1, [&](TFormRiepil& f) {
    colonne = f.JvSg.ColCount;
    EXPECT_TRUE(f.CheckListBox_Colonne.Checked(7)) << "an empty choice ticks every column";
    EXPECT_TRUE(f.CheckBox_StampaTot.Checked);
    // Unticks one column, to be found again as the letter at the same position in the saved
    // choice.
    f.CheckListBox_Colonne.Checked(1) = false;
    f.BitBtn_StampaRiep.Click();
    f.BitBtn_StampaAnalisi.Click();
  });
  ASSERT_EQ(testi.size(), 2u);
  EXPECT_EQ(stampe, (std::vector<int>{8, 29}));
  EXPECT_NE(testi[0].find("ROSSI SPA"), std::string::npos) << testi[0];
  EXPECT_NE(testi[0].find("Totali: "), std::string::npos) << testi[0];
  EXPECT_NE(testi[0].find("244,00"), std::string::npos) << testi[0];
  EXPECT_NE(testi[1].find("Tot. Doc."), std::string::npos) << testi[1];
  EXPECT_NE(testi[1].find("Valori parziali divisi per mese"), std::string::npos) << testi[1];
  // One letter for each column of the list plus a last one for the totals box. The check is an
  // ASSERT because the letters are then read by position.
  ASSERT_EQ(static_cast<int>(UltColonne.ColonneRiepil.size()), colonne + 1);
  EXPECT_EQ(UltColonne.ColonneRiepil[1], 'N');
  EXPECT_EQ(UltColonne.ColonneRiepil.back(), 'S') << "\"Stampa Totali\"";
  // The choice comes back at the next opening.
  Riepilogo(1, 1, [&](TFormRiepil& f) {
    EXPECT_FALSE(f.CheckListBox_Colonne.Checked(1));
    EXPECT_TRUE(f.CheckListBox_Colonne.Checked(2));
  });
}

}  // namespace
