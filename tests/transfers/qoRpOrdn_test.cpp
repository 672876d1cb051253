// The item summary over orders and other documents on disk: sums, stock and the quantity to order,
// the optional columns of each kind, the totals-only view, the goods-to-order lists written per
// supplier, the preferences, and bad numbers in the item data.
#include "transfers/qoRpOrdn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archive/qoParUltStampe.h"
#include "common/qoScNfil.h"
#include "common/qoScNfilForm.h"
#include "common/qolibDate.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRpOrdnForm.h"

namespace {

// Tests drive the item summary headless: each writes items, and in most cases orders, then queues
// scripts that answer the windows, opens the summary and reads back its grid, the recorded
// messages and the list files. Riepilogo carries that sequence, and RigaTotale and ListeScritte
// find the results to compare. The scripts have to be queued before the summary opens, because
// they act while its windows are up. The preferences in UltRpOrdn, the clock, the folders and the
// document lines are global, so a test that changes them affects what runs after it unless they
// are set back.
class RpOrdnTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    SetClock(EncodeDate(2024, 3, 20));
    // The window reads these preferences on opening and writes them back when it closes, so a test
    // would otherwise start from the boxes the previous one left.
    UltRpOrdn = RecUltimaRpOrdn{};
  }
  void TearDown() override {
    ResetClock();
    OrdTest::TearDown();
  }
  // The summary of kind tipo over the whole year; prepara sets the window's boxes before a
  // "Ricalcola" (none: as opened), then ispeziona looks at it.
  static void Riepilogo(int tipo, std::function<void(TFormRpOrdn&)> ispeziona,
                        std::function<void(TFormRpOrdn&)> prepara = {}) {
    // The date window comes up before the summary. Choosing "Tutti" lets in the documents whatever
    // their day.
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    // Captures by copy, so the stored script owns its two callbacks instead of pointing at this
    // function's parameters.
    qortest::Script<TFormRpOrdn>([=](TFormRpOrdn& f) {
      if (prepara) {
        prepara(f);
        f.Button_Ricalcola.Click();
      }
      ispeziona(f);
      // An ASSERT that fails inside ispeziona returns from that callback alone, so the window is
      // still closed here and the modal call can end.
      f.Button_Chiudi.Click();
    });
    ApriRiepilogoArticoli(tipo);
  }
  // The row whose column 2 reads "Sommano" after the rows of the code (0: none).
  static int RigaTotale(const TFormRpOrdn& f, const std::string& codice) {
    // A total row has no code of its own in this view, so it is recognised by the code on the row
    // above. It does not work with totals only, where column 2 holds the description instead of
    // "Sommano". Row 0 is the headings, which is why 0 can stand for "none"; a caller that skips
    // that check would read a heading.
    for (int r = 1; r < f.JvSg.RowCount; ++r)
      if (f.JvSg.Cells(2, r) == "Sommano" && f.JvSg.Cells(1, r - 1) == codice) return r;
    return 0;
  }
  static std::vector<std::string> ListeScritte() {
    std::vector<std::string> v;
    for (auto& e : std::filesystem::directory_iterator(Cartelle.CartellaDocumenti))
      if (e.path().extension() == ".Laa") v.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting lets a test compare the whole vector.
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(RpOrdnTest, QuantityToOrderFromStockIncomingAndMinimumStock) {
  // Each pair is a field number and its text. For A the grid shows field 12 as minimum stock 2, 22
  // as stock 4, 47 as committed 10, 49 as incoming 1 and 68 as available 3.
  Articoli({{{1, "A"}, {3, "Vite"}, {4, "PZ"}, {12, "2"}, {22, "4"}, {23, "Rossi"}, {47, "10"}, {49, "1"}, {68, "3"}},
            {{1, "B"}, {3, "Dado"}, {22, "5"}}});
  // A is ordered 5 + 3 + 2 = 10 over three documents, once in lower case, so the total of 10 also
  // shows that "a" and "A" are grouped together.
  Ordine(3, 1, 1, {{"a", 5, 1}, {"B", 2, 1}});
  Ordine(3, 2, 2, {{"A", 3, 1}});
  Ordine(3, 3, 1, {{"A", 2, 1}});
  // Starting from 10 ordered less 4 in stock, arrivo takes off the 1 incoming and scorta adds the
  // minimum stock of 2 times the multiplier. The last three cases give 10 - 4 + 2 = 8, 10 - 4 - 1
  // = 5 and 10 - 4 = 6.
  struct Caso {
    bool arrivo, scorta;
    std::string moltiplicatore, daOrdinare;
  } casi[] = {
      {true, true, "1,5", "8"},  // 10 - 4 - 1 + 2 x 1,5
      {true, true, "0", "7"},    // a multiplier of 0 counts as 1
      {false, true, "1", "8"},
      {true, false, "1", "5"},
      {false, false, "1", "6"},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    Riepilogo(
        3,
        [&](TFormRpOrdn& f) {
          ASSERT_EQ(f.JvSg.Cells(11, 0), "da Ordinare");
          const int t = RigaTotale(f, "A");
          ASSERT_EQ(t, 4) << "three rows of A, then their total";
          EXPECT_EQ(f.JvSg.Cells(8, t), "10");
          EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, t), c.daOrdinare) << c.moltiplicatore;
          EXPECT_EQ(f.JvSg.Cells(7, t), "PZ");
          EXPECT_EQ(f.JvSg.Cells(9, t), "2");
          EXPECT_EQ(f.JvSg.Cells(10, t), "4");
          EXPECT_EQ(f.JvSg.Cells(12, t), "10");
          EXPECT_EQ(f.JvSg.Cells(13, t), "1");
          EXPECT_EQ(f.JvSg.Cells(14, t), "3");
          EXPECT_EQ(f.JvSg.Cells(15, t), "Rossi");
          EXPECT_EQ(f.JvSg.Cells(1, 1), "A") << "codes trimmed and upper case";
          EXPECT_EQ((std::vector<std::string>{f.JvSg.Cells(0, 1), f.JvSg.Cells(0, 2), f.JvSg.Cells(0, 3)}),
                    (std::vector<std::string>{"1", "2", "3"}));
          EXPECT_EQ(f.JvSg.Cells(1, 5), "") << "an empty row after the total";
          const int b = RigaTotale(f, "B");
          ASSERT_GT(b, 0);
          // B has 2 ordered against 5 in stock; the negative result is shown as an empty cell, not
          // as -3 or 0.
          EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, b), "") << "stock above the ordered quantity";
        },
        [&](TFormRpOrdn& f) {
          // Brings in columns 12 to 14 (committed, incoming, available). Without it the supplier
          // would move from column 15 to 12 and the fixed indexes above would not hold.
          f.CheckBox_Tutte.Checked = true;
          f.CheckBox_MenoArrivo.Checked = c.arrivo;
          f.CheckBox_Scorta.Checked = c.scorta;
          f.Edit_Moltiplicatore.Text = c.moltiplicatore;
        });
  }
}

TEST_F(RpOrdnTest, OptionalColumnsByKindAndAllQuantities) {
  Articoli({{{1, "A"}, {3, "Vite"}}});
  // Columns 0 to 10 are common to the kinds tried here. Kinds 3 and 4 add the quantity to order, 7
  // adds the stock columns without it, 1 and 2 add just the supplier, 5 and 6 nothing. The three
  // stock columns also need tutte.
  struct Caso {
    int tipo;
    bool tutte;
    std::vector<std::string> opzionali;  // headings of columns 11 on
  } casi[] = {
      {3, true, {"da Ordinare", "Impegnata", "in Arrivo", "Disponibile", "Fornitore"}},
      {3, false, {"da Ordinare", "Fornitore"}},
      {4, true, {"da Ordinare", "Impegnata", "in Arrivo", "Disponibile", "Fornitore"}},
      {7, true, {"Impegnata", "in Arrivo", "Disponibile", "Fornitore"}},
      {7, false, {"Fornitore"}},
      {1, true, {"Fornitore"}},
      {2, false, {"Fornitore"}},
      {5, true, {}},
      {6, false, {}},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    // Set as a preference before opening, with no prepara, so the headings checked are those of
    // the window as it opens, without a "Ricalcola".
    UltRpOrdn.RpOrdnVal1 = c.tutte;
    Riepilogo(c.tipo, [&](TFormRpOrdn& f) {
      std::vector<std::string> v;
      for (int col = 11; col < f.JvSg.ColCount; ++col) v.push_back(f.JvSg.Cells(col, 0));
      EXPECT_EQ(v, c.opzionali) << c.tipo << " " << c.tutte;
      EXPECT_EQ(f.JvSg.ColCount, 11 + static_cast<int>(c.opzionali.size()));
      EXPECT_EQ(f.JvSg.Cells(6, 0), (c.tipo <= 4 ? "Cliente" : "Fornitore"));
      EXPECT_EQ(f.Button_Ricalcola.Caption, (c.tipo == 3 || c.tipo == 4 ? "Ricalcola" : "Visualizza"));
      EXPECT_EQ(f.GroupBox_Copia.Visible, c.tipo == 3 || c.tipo == 4);
      // rfind with position 0 tests for a prefix; what follows the bracket is left unchecked. Kind
      // 4 has the quantity to order but keeps the general title.
      EXPECT_EQ(f.Caption.rfind(c.tipo == 3 ? "Merce da Ordinare (" : "Riepilogo Articoli (", 0), 0u) << f.Caption;
    });
  }
}

TEST_F(RpOrdnTest, TotalsOnlyKeepsNumberedTotalsWithTheirCodeAndDescription) {
  Articoli({{{1, "A"}, {3, "Vite"}, {22, "1"}}, {{1, "B"}, {3, "Dado"}, {22, "9"}}, {{1, "C"}, {3, "Perno"}}});
  // Entered as C, B, A to show that the grid sorts by code. A needs 3 + 1 - 1 = 3, B has 9 in
  // stock for 2 ordered and needs none, C has no stock and needs 1; so B is the one dropped by
  // soloDaOrdinare.
  Ordine(3, 1, 1, {{"C", 1, 1}, {"B", 2, 1}, {"A", 3, 1}});
  Ordine(3, 2, 1, {{"A", 1, 1}});
  struct Caso {
    bool soloDaOrdinare;
    std::vector<std::string> codici, descrizioni;
  } casi[] = {
      {false, {"A", "B", "C"}, {"Articolo A", "Articolo B", "Articolo C"}},
      {true, {"A", "C"}, {"Articolo A", "Articolo C"}},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    Riepilogo(
        3,
        [&](TFormRpOrdn& f) {
          std::vector<std::string> codici, descrizioni;
          for (int r = 1; r <= f.UltimaRigaPiena(); ++r) {
            EXPECT_EQ(f.JvSg.Cells(0, r), std::to_string(r));
            codici.push_back(f.JvSg.Cells(1, r));
            descrizioni.push_back(f.JvSg.Cells(2, r));
          }
          EXPECT_EQ(codici, c.codici);
          EXPECT_EQ(descrizioni, c.descrizioni);
          EXPECT_EQ(f.JvSg.Cells(8, 1), "4");
          EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, 1), "3");
          EXPECT_TRUE(f.GroupBox_Ordina.Visible);
          EXPECT_EQ(f.JvSg.Cells(3, 0), "") << "no document headings";
          // Sorted by quantity, descending then ascending: the rows move, their numbers stay.
          f.JvSg.Col = 8;
          // The click handler takes the sort column from the grid's current column, so Col has to
          // be set first; the two sort buttons then act on it.
          f.JvSgClick(nullptr);
          EXPECT_EQ(f.GroupBox_Ordina.Caption.rfind("Ordina x ", 0), 0u);
          f.Button_Decr.Click();
          std::vector<std::string> quantita, numeri;
          for (int r = 1; r <= f.UltimaRigaPiena(); ++r) {
            quantita.push_back(f.JvSg.Cells(8, r));
            numeri.push_back(f.JvSg.Cells(0, r));
          }
          EXPECT_EQ(quantita, c.soloDaOrdinare ? (std::vector<std::string>{"4", "1"})
                                               : (std::vector<std::string>{"4", "2", "1"}));
          EXPECT_EQ(numeri.front(), "1");
          f.Button_Cresc.Click();
          EXPECT_EQ(f.JvSg.Cells(8, 1), "1");
        },
        [&](TFormRpOrdn& f) {
          f.CheckBox_SoloTotali.Checked = true;
          f.CheckBox_SoloDaOrdinare.Checked = c.soloDaOrdinare;
        });
  }
}

TEST_F(RpOrdnTest, ListsPerSupplierWithoutConfirmation) {
  // A and C name the same supplier in different case, which must not give two lists. C has 50 in
  // stock, so it must not reach that list at all.
  Articoli({{{1, "A"}, {3, "Vite"}, {5, "22"}, {16, "4"}, {17, "1"}, {18, "2"}, {19, "3"}, {23, "rossi srl"}, {28, "2,5"}},
            {{1, "B"}, {3, "Dado"}, {5, "10"}, {23, "Bianchi"}, {28, "1"}},
            {{1, "C"}, {3, "Perno"}, {23, "Rossi srl"}, {28, "3"}, {22, "50"}}});
  ParametriSys.IvaDefault = 22;
  // The order price of 9 differs from each purchase cost, so a 2.5 found in the list can only come
  // from the item. ZZ is missing from the items on purpose.
  Ordine(3, 1, 1, {{"A", 3, 9}, {"B", 2, 9}, {"ZZ", 4, 9}, {"C", 1, 9}});
  ASSERT_TRUE(ListeScritte().empty());
  // Both are needed for an unattended run: one list per supplier, and no window asking for the
  // file names.
  UltRpOrdn.RpOrdnPerFornitoreOk = UltRpOrdn.RpOrdnSenzaConfermaOk = true;
  Riepilogo(3, [](TFormRpOrdn& f) {
    const int zz = RigaTotale(f, "ZZ");
    ASSERT_GT(zz, 0);
    EXPECT_EQ(f.JvSg.Cells(7, zz), "") << "an unknown item has no unit";
    EXPECT_EQ(f.JvSg.Cells(10, zz), "");
    EXPECT_EQ(f.JvSg.Cells(f.ColFornitore, zz), "");
    EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, zz), "4");
    ASSERT_TRUE(f.CheckBox_SenzaConferma.Visible);
    f.Button_Copia.Click();
  });
  const std::vector<std::string> liste = ListeScritte();
  ASSERT_EQ(liste.size(), 3u) << "Rossi, Bianchi and the items without a supplier";
  EXPECT_EQ(qortest::Domande().back(), "Sono state create 3 liste della \"Merce da Ordinare\"");
  const std::string stampo = "Merce da Ordinare " + TimbroDataOggi();
  // In the sorted names a space comes before a dot, so the list without a supplier is last. The
  // supplier's name is capitalised word by word in the file name.
  EXPECT_EQ(liste, (std::vector<std::string>{stampo + " a Bianchi.Laa", stampo + " a Rossi Srl.Laa", stampo + ".Laa"}));
  // Rossi's list: A only (C is in stock), cost and price from the purchase cost, its categories.
  SvuotaRighe();
  ASSERT_TRUE(CaricaListaRighe(Cartelle.CartellaDocumenti + stampo + " a Rossi Srl.Laa"));
  ASSERT_EQ(ContaRighe(), 1);
  // Refers to a line held by the list, so it must not be used after the next SvuotaRighe.
  const RecRigaLista& a = ListaRigheDoc.PrimaRigaDoc->Riga;
  EXPECT_EQ(a.Codice, "A");
  EXPECT_EQ(a.Descrizione, "Articolo A");
  EXPECT_EQ(a.Quantita, 3);
  EXPECT_EQ(a.Prezzo, 2.5);
  EXPECT_EQ(a.Costo, 2.5);
  EXPECT_EQ(a.CodiceIva, 22);
  EXPECT_EQ((std::vector<int>{a.CategoriaA, a.CategoriaB, a.CategoriaC, a.CategoriaMerc}),
            (std::vector<int>{1, 2, 3, 4}));
  // The unknown item: the default VAT and no price.
  SvuotaRighe();
  ASSERT_TRUE(CaricaListaRighe(Cartelle.CartellaDocumenti + stampo + ".Laa"));
  ASSERT_EQ(ContaRighe(), 1);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Codice, "ZZ");
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.CodiceIva, 22);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo, 0);
  SvuotaRighe();
}

TEST_F(RpOrdnTest, OneListOrNoneAndTheMessages) {
  Articoli({{{1, "A"}, {3, "Vite"}, {23, "Rossi"}}, {{1, "B"}, {3, "Dado"}, {22, "9"}}});
  Ordine(3, 1, 1, {{"A", 3, 1}, {"B", 1, 1}});
  UltRpOrdn.RpOrdnPerFornitoreOk = false;
  // Without "suddivisi per Fornitore" there is no "senza conferma": the name is asked.
  qortest::Script<TFormScNfil>([](TFormScNfil& f) { f.BitBtn_Annulla.Click(); });
  Riepilogo(3, [](TFormRpOrdn& f) {
    EXPECT_FALSE(f.CheckBox_SenzaConferma.Visible);
    f.Button_Copia.Click();
  });
  EXPECT_TRUE(ListeScritte().empty());
  EXPECT_EQ(qortest::Domande().back(), "Non vi sono articoli da ordinare");
  ModalDriver::Reset();
  // B is covered by its stock of 9, so Rossi's is the one list; with a single list the message has
  // no count.
  UltRpOrdn.RpOrdnPerFornitoreOk = UltRpOrdn.RpOrdnSenzaConfermaOk = true;
  Riepilogo(3, [](TFormRpOrdn& f) { f.Button_Copia.Click(); });
  EXPECT_EQ(ListeScritte().size(), 1u);
  EXPECT_EQ(qortest::Domande().back(), "La lista \"Merce da Ordinare\" è stata creata");
  ModalDriver::Reset();
  Riepilogo(3, [](TFormRpOrdn& f) { f.Button_Copia.Click(); }, [](TFormRpOrdn& f) {
    f.CheckBox_SoloTotali.Checked = true;  // the totals rows give the same list
  });
  EXPECT_EQ(qortest::Domande().back(), "La lista \"Merce da Ordinare\" è stata creata");
}

TEST_F(RpOrdnTest, BadNumbersInTheItemDataAreSaidOnceAndCountZero) {
  // Three fields are bad across two items, yet one message is expected for the whole run. The
  // unreadable stock counts as 0, so the full ordered quantities, 3 and 2, remain to be ordered.
  Articoli({{{1, "A"}, {3, "Vite"}, {22, "x4"}, {12, "??"}}, {{1, "B"}, {3, "Dado"}, {22, "abc"}}});
  Ordine(3, 1, 1, {{"A", 3, 1}, {"B", 2, 1}});
  Riepilogo(3, [](TFormRpOrdn& f) {
    EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, RigaTotale(f, "A")), "3");
    EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, RigaTotale(f, "B")), "2");
  });
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Dati numerici errati in: In anagrafica Articoli"});
}

TEST_F(RpOrdnTest, PreferencesComeBackAndHiddenBoxesKeepTheirs) {
  Articoli({{{1, "A"}, {3, "Vite"}, {12, "1"}}});
  Ordine(3, 1, 1, {{"A", 3, 1}});
  // RpOrdnVal3 holds the minimum stock box and RpOrdnVal4 its multiplier. The 5 below appears
  // without "Ricalcola", so the opening calculation already uses them.
  UltRpOrdn.RpOrdnVal3 = true;
  UltRpOrdn.RpOrdnVal4 = 2;
  UltRpOrdn.RpOrdnPerFornitoreOk = true;
  Riepilogo(3, [](TFormRpOrdn& f) {
    EXPECT_TRUE(f.CheckBox_Scorta.Checked);
    EXPECT_TRUE(f.Edit_Moltiplicatore.Visible);
    EXPECT_EQ(f.JvSg.Cells(f.ColDaOrdinare, RigaTotale(f, "A")), "5") << "3 + 1 x 2";
    f.CheckBox_Scorta.Checked = false;
    EXPECT_FALSE(f.Edit_Moltiplicatore.Visible);
  });
  // Written back on closing: the script unticked the box and never pressed "Ricalcola".
  EXPECT_FALSE(UltRpOrdn.RpOrdnVal3);
  EXPECT_TRUE(UltRpOrdn.RpOrdnPerFornitoreOk);
  // A DdT summary has no "da Ordinare": its hidden boxes leave the preferences alone.
  ModalDriver::Reset();
  Ordine(2, 1, 1, {{"A", 3, 1}});
  // A hidden box could easily be saved as unticked; the preference set to true earlier must
  // survive this window.
  Riepilogo(2, [](TFormRpOrdn& f) { EXPECT_FALSE(f.CheckBox_PerFornitore.Visible); });
  EXPECT_TRUE(UltRpOrdn.RpOrdnPerFornitoreOk);
}

TEST_F(RpOrdnTest, AListThatCannotBeWrittenIsNamed) {
  Articoli({{{1, "A"}, {3, "Vite"}, {23, "Rossi"}}});
  Ordine(3, 1, 1, {{"A", 3, 1}});
  UltRpOrdn.RpOrdnPerFornitoreOk = UltRpOrdn.RpOrdnSenzaConfermaOk = true;
  const std::string cartella = Cartelle.CartellaDocumenti;
  Riepilogo(3, [&](TFormRpOrdn& f) {
    // Changed just around the click, so that the documents are still read from the real folder,
    // and restored before the window closes.
    Cartelle.CartellaDocumenti = cartella + "manca/";  // a folder that is not there
    f.Button_Copia.Click();
    Cartelle.CartellaDocumenti = cartella;
  });
  const std::string stampo = "Merce da Ordinare " + TimbroDataOggi();
  // Comparing all the messages also shows that no "è stata creata" follows the error.
  EXPECT_EQ(qortest::Domande(),
            std::vector<std::string>{"Errore: Nella creazione del file " + cartella + "manca/" + stampo + " a Rossi.Laa"});
}

}  // namespace
