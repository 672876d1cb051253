// The committed and incoming quantities zeroed or recomputed from the open orders on disk: which
// orders count, which items change, the server-only rule, and a cancelled search.
#include "transfers/qoQtaOrd.h"

#include <gtest/gtest.h>

#include "archive/qoServAnag.h"
#include "common/qoGlobMu.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"
#include "transfers/qoRiepDtForm.h"

namespace {

class QtaOrdTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    Articoli({{{1, "A"}, {3, "Vite"}, {47, "9"}, {49, "1"}},
              {{1, "B"}, {3, "Dado"}, {47, "7"}, {49, "2"}},
              {{1, "C"}, {3, "Rondella"}, {47, "5"}}});
  }
  static void TuttoLAnno() {
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
  }
};

TEST_F(QtaOrdTest, RecomputeAddsOpenOrdersOnlyToTheChosenItems) {
  Ordine(3, 1, 1, {{"A", 3, 1}, {"B", 4, 1}});
  Ordine(3, 2, 2, {{"A", 5, 1}, {"C", 1, 1}});
  Ordine(3, 3, 2, {{"A", 100, 1}}, /*evaso*/ 1);
  Ordine(3, 4, 2, {{"A", 100, 1}}, 0, /*trasferito*/ 2);
  Ordine(3, 5, 2, {});
  Scegli({"A", "C"});
  TuttoLAnno();
  RicalcolaQuantitaOrdinata(3, false);
  EXPECT_EQ(Valore("A", 47), 8) << "3 + 5; fulfilled and transferred orders do not count";
  EXPECT_EQ(ValoreSuDisco("A", 47), 8);
  EXPECT_EQ(Valore("C", 47), 1);
  EXPECT_EQ(Valore("B", 47), 7) << "an item not chosen keeps its quantity";
  EXPECT_EQ(Valore("A", 49), 1) << "the other quantity is untouched";
  EXPECT_EQ(qortest::Domande().back(), "2 ordini analizzati");
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
}

// A line whose text names no item counts where its commitment stands: on the item it was saved
// with (an earlier version took "Vi" for "Vite"), on none when it was saved here.
TEST_F(QtaOrdTest, RecomputeCountsALineWithoutItemWhereItWasCommitted) {
  Ordine(3, 1, 1, {{"", 4, 1, "Vi"}});
  ASSERT_TRUE(LeggiDocumento());
  ListaRigheDoc.PrimaRigaDoc->Articolo = CercaArticolo("A", 1);
  ASSERT_TRUE(SalvaDocumento(false));
  Ordine(3, 2, 1, {{"", 6, 1, "Vi"}});
  Scegli({"A"});
  TuttoLAnno();
  RicalcolaQuantitaOrdinata(3, false);
  EXPECT_EQ(Valore("A", 47), 4) << "order 1's 4, not order 2's 6";
}

TEST_F(QtaOrdTest, RecomputeCountsAndMessages) {
  struct Caso {
    std::vector<int> ordini;  // numbers of open orders of 2 pieces of A
    std::string messaggio;
    double quantita;
  } casi[] = {
      {{}, "0 ordini analizzati", 0},
      {{1}, "Un solo ordine analizzato", 2},
      {{1, 2, 3}, "3 ordini analizzati", 6},
  };
  int giro = 0;
  for (const Caso& c : casi) {
    DocAttivo.AnnoLavoro = 2024 + ++giro;  // a year of its own for each case
    for (int n : c.ordini) {
      DocAttivo.TipoDocAttivo = 3;
      ImpostaBollettario(0);
      qortest::DocumentoProva p(n);
      p.Destinatario(1, "Cliente 1").Data(1, 1, DocAttivo.AnnoLavoro).Riga({"A", 2, 1});
      ASSERT_TRUE(p.Salva());
    }
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro;
    ModalDriver::Reset();
    Scegli({"A"});
    TuttoLAnno();
    RicalcolaQuantitaOrdinata(3, false);
    EXPECT_EQ(Valore("A", 47), c.quantita) << c.messaggio;
    ASSERT_FALSE(qortest::Domande().empty());
    EXPECT_EQ(qortest::Domande().back(), c.messaggio);
  }
}

// Orders numbered in several series all commit their items, so the recompute gives back what the
// open ones of every series hold, whichever series its window shows: 3 pieces in A, 5 in B and 2 in
// C make 10; an order of B fulfilled with "Ev" adds nothing. Before, only the series shown counted.
TEST_F(QtaOrdTest, RecomputeCountsTheOpenOrdersOfEverySeries) {
  struct Caso {
    TipoDocumento tipo;
    int quantita;  // the item's field recomputed
    int mostrata;  // the series the window shows
    double attesa;
  };
  const Caso casi[] = {{3, 47, 0, 10}, {3, 47, 1, 10}, {7, 49, 2, 10}};
  int giro = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE("tipo " + std::to_string(c.tipo) + ", serie mostrata " + std::to_string(c.mostrata));
    const int anno = 2024 + ++giro;  // a year of its own for each case
    DocAttivo.TipoDocAttivo = c.tipo;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = false;
    struct Ordine {
      int serie;
      int32_t numero;
      double pezzi;
      uint8_t evaso;
    };
    for (const Ordine& o : {Ordine{0, 1, 3, 0}, Ordine{1, 1, 5, 0}, Ordine{1, 2, 100, 1}, Ordine{2, 1, 2, 0}}) {
      DocAttivo.TipoDocAttivo = c.tipo;
      ImpostaBollettario(o.serie);
      DocAttivo.AnnoLavoro = anno;
      qortest::DocumentoProva p(o.numero);
      p.Destinatario(1, "Cliente 1").Data(1, 2, anno).Riga({"C", o.pezzi, 1});
      p.Testata([&o](RecTestataDoc& t) { t.Incassato = o.evaso; });
      ASSERT_TRUE(p.Salva());
    }
    DocAttivo.TipoDocAttivo = c.tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = anno;
    ModalDriver::Reset();
    Scegli({"C"});
    qortest::Script<TFormRiepDt>([&c](TFormRiepDt& f) {
      f.RadioGroup_Boll.ItemIndex = c.mostrata;
      f.RadioGroup_BollClick(nullptr);
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    RicalcolaQuantitaOrdinata(c.tipo, false);
    EXPECT_EQ(ValoreSuDisco("C", c.quantita), c.attesa);
    ASSERT_FALSE(qortest::Domande().empty());
    EXPECT_EQ(qortest::Domande().back(), "3 ordini analizzati");
    EXPECT_EQ(LeggiBollettario(), c.mostrata) << "the series shown stays the current one";
    EXPECT_EQ(DocAttivo.AnnoLavoro, anno);
  }
}

TEST_F(QtaOrdTest, SupplierOrdersRecomputeTheIncomingQuantity) {
  Ordine(7, 1, 1, {{"B", 6, 1}});
  Scegli({"B"});
  TuttoLAnno();
  RicalcolaQuantitaOrdinata(7, false);
  EXPECT_EQ(Valore("B", 49), 6);
  EXPECT_EQ(Valore("B", 47), 7);
}

TEST_F(QtaOrdTest, ZeroingAsksThenEmptiesTheChosenItems) {
  Scegli({"A", "B"});
  qortest::Rispondi(false);
  AzzeraQuantitaOrdinata(3);
  EXPECT_EQ(Valore("A", 47), 9) << "answered No";
  EXPECT_EQ(qortest::Domande().back(), "Confermi solo l'Azzeramento della quantità ordinata dai Clienti");
  ModalDriver::Reset();
  Scegli({"A", "B"});
  qortest::Rispondi(true);
  AzzeraQuantitaOrdinata(3);
  EXPECT_EQ(ValoreSuDisco("A", 47), 0);
  EXPECT_EQ(Valore("B", 47), 0);
  EXPECT_EQ(Valore("C", 47), 5);
  EXPECT_EQ(qortest::Domande().back(), "Quantità ordinata dai Clienti azzerata");
  ModalDriver::Reset();
  Scegli({"A"});
  qortest::Rispondi(true);
  AzzeraQuantitaOrdinata(7);
  EXPECT_EQ(Valore("A", 49), 0);
  EXPECT_EQ(qortest::Domande().back(), "Quantità ordinata ai Fornitori azzerata");
}

TEST_F(QtaOrdTest, RefusalsAndCancelledSearchChangeNothing) {
  Ordine(3, 1, 1, {{"A", 3, 1}});
  // A client station.
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 2;
  Scegli({"A"});
  RicalcolaQuantitaOrdinata(3, false);
  AzzeraQuantitaOrdinata(3);
  EXPECT_EQ(qortest::Domande(),
            (std::vector<std::string>(2, "Errore: Opzione utilizzabile solo dal Server")));
  Rete.MultiUtenteOk = false;
  Rete.NumPostazione = 1;
  // The search cancelled, then the parameters cancelled.
  ModalDriver::Reset();
  Scegli({});
  RicalcolaQuantitaOrdinata(3, false);
  AzzeraQuantitaOrdinata(3);
  Scegli({"A"});
  qortest::Script<TFormRiepDt>([](TFormRiepDt& f) { f.BitBtn_Annulla.Click(); });
  RicalcolaQuantitaOrdinata(3, false);
  EXPECT_EQ(Valore("A", 47), 9);
  EXPECT_TRUE(qortest::Domande().empty());
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
}

}  // namespace
