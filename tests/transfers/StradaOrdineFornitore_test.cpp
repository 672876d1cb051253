// A shop's road of buying to order, one step after the other on the same data: two customer
// orders commit the items ("Ricalcola Quantità Impegnata"), "Merce da Ordinare" gives what to buy
// and writes one list per supplier, each list becomes a supplier order ("Ricalcola Quantità in
// Arrivo"), the goods to order are then none, a first delivery note brings part of one order
// ("Evasione Parziale"), the rest arrives by "Trasferisci nei DdT" which closes the orders, and
// the customer orders leave the same way. After each step the committed and incoming quantities
// are read from the items archive on disk and compared with the figures worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoParUltStampe.h"
#include "archive/qoglRighe.h"
#include "common/qolibTxt.h"
#include "common/qolibParole.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoMergDcForm.h"
#include "transfers/qoQtaOrd.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRpOrdn.h"
#include "transfers/qoRpOrdnForm.h"
#include "transfers/qoTrasf.h"
#include "common/qolibDate.h"

namespace {

// Committed (47) and incoming (49) quantities of A, B, C.
struct Quantita {
  double impegnataA, impegnataB, impegnataC;
  double arrivoA, arrivoB, arrivoC;
  bool operator==(const Quantita&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Quantita& q) {
  return o << "impegnata " << q.impegnataA << "/" << q.impegnataB << "/" << q.impegnataC << " in arrivo " << q.arrivoA
           << "/" << q.arrivoB << "/" << q.arrivoC;
}

class StradaOrdineFornitoreTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    SetClock(EncodeDate(2024, 3, 20));
    UltRpOrdn = RecUltimaRpOrdn{};
  }
  void TearDown() override {
    ResetClock();
    OrdTest::TearDown();
  }
  static Quantita Figure() {
    return {ValoreSuDisco("A", 47), ValoreSuDisco("B", 47), ValoreSuDisco("C", 47),
            ValoreSuDisco("A", 49), ValoreSuDisco("B", 49), ValoreSuDisco("C", 49)};
  }
  static void TuttoLAnno() {
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
  }
  static void Ricalcola(int tipo) {
    Scegli({"A", "B", "C"});
    TuttoLAnno();
    RicalcolaQuantitaOrdinata(tipo, false);
  }
  // "Merce da Ordinare" with every quantity, the incoming taken off and the minimum stock added
  // (multiplier 1); the "da Ordinare" cell of each item's total row; then "Copia " per supplier
  // without asking.
  static std::vector<std::string> MerceDaOrdinare(const std::vector<std::string>& codici) {
    std::vector<std::string> v;
    TuttoLAnno();
    qortest::Script<TFormRpOrdn>([&](TFormRpOrdn& f) {
      f.CheckBox_Tutte.Checked = true;
      f.CheckBox_MenoArrivo.Checked = true;
      f.CheckBox_Scorta.Checked = true;
      f.Edit_Moltiplicatore.Text = "1";
      f.CheckBox_SoloTotali.Checked = false;
      f.Button_Ricalcola.Click();
      for (const std::string& c : codici) {
        std::string cella = "assente";
        for (int r = 1; r < f.JvSg.RowCount; ++r)
          if (f.JvSg.Cells(2, r) == "Sommano" && f.JvSg.Cells(1, r - 1) == c) cella = f.JvSg.Cells(f.ColDaOrdinare, r);
        v.push_back(cella);
      }
      f.CheckBox_PerFornitore.Checked = true;
      f.CheckBox_SenzaConferma.Checked = true;
      f.Button_Copia.Click();
      f.Button_Chiudi.Click();
    });
    ApriRiepilogoArticoli(3);
    return v;
  }
  static std::string Lista(const std::string& fornitore) {
    for (auto& e : std::filesystem::directory_iterator(Cartelle.CartellaDocumenti))
      if (e.path().extension() == ".Laa" && e.path().filename().string().find(fornitore) != std::string::npos)
        return e.path().string();
    return "";
  }
  static int Liste() {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(Cartelle.CartellaDocumenti)) n += e.path().extension() == ".Laa";
    return n;
  }
  // Supplier order `numero` for supplier `fornitore` with the lines of a goods-to-order list, as
  // the order window loads them.
  static void OrdineDaLista(int32_t numero, int32_t fornitore, const std::string& lista) {
    DocAttivo.TipoDocAttivo = 7;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    qortest::DocumentoProva p(numero);
    p.Destinatario(fornitore, "Cliente " + std::to_string(fornitore)).NumeroStampato().Data(20, 3, 2024);
    SvuotaRighe();
    ASSERT_TRUE(CaricaListaRighe(lista));
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
      p.Riga({r->Riga.Codice, r->Riga.Quantita, r->Riga.Prezzo, r->Riga.Descrizione});
    SvuotaRighe();
    ASSERT_TRUE(p.Salva());
  }
};

TEST_F(StradaOrdineFornitoreTest, FromTheGoodsToOrderToTheOrdersClosedTheQuantitiesFollowEachStep) {
  // A: stock 4, minimum 2, from Rossi at 2,50; B: stock 1, from Verdi at 1,20; C: stock 10.
  Articoli({{{1, "A"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}, {12, "2"}, {22, "4"}, {23, "Rossi"}, {28, "2,5"}},
            {{1, "B"}, {3, "Dado"}, {4, "PZ"}, {5, "22"}, {22, "1"}, {23, "Verdi"}, {28, "1,2"}},
            {{1, "C"}, {3, "Rondella"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {23, "Rossi"}, {28, "0,8"}}});
  ModoRiferimenti(0, 3);
  ModoRiferimenti(0, 7);
  Ordine(3, 1, 1, {{"A", 5, 4}, {"B", 2, 2}});
  Ordine(3, 2, 2, {{"A", 3, 4}, {"C", 4, 1}});

  // Worked by hand, step by step.
  struct Passo {
    const char* nome;
    Quantita attese;
    std::string messaggio;  // the last one shown
  };
  const Passo passi[] = {
      // 5 + 3 of A, 2 of B, 4 of C on order by clients; nothing yet from suppliers.
      {"committed recomputed", {8, 2, 4, 0, 0, 0}, "2 ordini analizzati"},
      // A: 8 - 4 in stock - 0 incoming + 2 minimum = 6; B: 2 - 1 = 1; C: 4 - 10 < 0, none.
      {"goods to order", {8, 2, 4, 0, 0, 0}, "Sono state create 2 liste della \"Merce da Ordinare\""},
      // The two lists ordered: 6 of A from Rossi, 1 of B from Verdi.
      {"incoming recomputed", {8, 2, 4, 6, 1, 0}, "2 ordini analizzati"},
      // A: 8 - 4 - 6 + 2 = 0, B: 2 - 1 - 1 = 0: nothing left to order.
      {"goods to order again", {8, 2, 4, 6, 1, 0}, "Non vi sono articoli da ordinare"},
      // 4 of A delivered on the first note: 6 - 4 = 2 still coming.
      {"part delivered", {8, 2, 4, 2, 1, 0}, "Sono rimasti ancora articoli da consegnare (2 Pz)"},
      // The rest of both supplier orders into delivery notes 2 and 3: nothing more coming.
      {"supplier orders transferred", {8, 2, 4, 0, 0, 0}, "Il trasferimento ha generato i doc. dal 2 al 3"},
      // The closed orders no longer count.
      {"incoming recomputed again", {8, 2, 4, 0, 0, 0}, "0 ordini analizzati"},
      // The customer orders leave in delivery notes 1 and 2.
      {"customer orders transferred", {0, 0, 0, 0, 0, 0}, "Il trasferimento ha generato i doc. dal 1 al 2"},
      {"committed recomputed again", {0, 0, 0, 0, 0, 0}, "0 ordini analizzati"},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    ModalDriver::Reset();
    const std::string nome = p.nome;
    if (nome == "committed recomputed" || nome == "committed recomputed again") {
      Ricalcola(3);
    } else if (nome == "goods to order") {
      EXPECT_EQ(MerceDaOrdinare({"A", "B", "C"}), (std::vector<std::string>{"6", "1", ""}));
      ASSERT_EQ(Liste(), 2);
      const std::string rossi = Lista("Rossi"), verdi = Lista("Verdi");
      ASSERT_FALSE(rossi.empty());
      ASSERT_FALSE(verdi.empty());
      // What each list holds: code, quantity, price (the purchase cost), VAT.
      struct RigaLista {
        std::string codice;
        double quantita, prezzo, iva;
        bool operator==(const RigaLista&) const = default;
      };
      for (auto [file, attese] : {std::pair{rossi, std::vector<RigaLista>{{"A", 6, 2.5, 22}}},
                                  std::pair{verdi, std::vector<RigaLista>{{"B", 1, 1.2, 22}}}}) {
        SvuotaRighe();
        ASSERT_TRUE(CaricaListaRighe(file));
        std::vector<RigaLista> lette;
        for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
          lette.push_back({TogliSpazi(r->Riga.Codice), r->Riga.Quantita, r->Riga.Prezzo, r->Riga.CodiceIva});
        SvuotaRighe();
        EXPECT_TRUE(lette == attese) << file;
      }
      OrdineDaLista(1, 1, rossi);
      OrdineDaLista(2, 2, verdi);
      for (const auto& e : std::filesystem::directory_iterator(Cartelle.CartellaDocumenti))
        if (e.path().extension() == ".Laa") std::filesystem::remove(e.path());
    } else if (nome == "incoming recomputed" || nome == "incoming recomputed again") {
      Ricalcola(7);
    } else if (nome == "goods to order again") {
      EXPECT_EQ(MerceDaOrdinare({"A", "B", "C"}), (std::vector<std::string>{"", "", ""}));
      EXPECT_EQ(Liste(), 0);
    } else if (nome == "part delivered") {
      DocAttivo.TipoDocAttivo = 6;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      qortest::DocumentoProva ddt(1);
      ddt.Destinatario(1, "Cliente 1").NumeroStampato().Data(22, 3, 2024).Riga({"A", 4, 2.5});
      ASSERT_TRUE(ddt.Salva());
      EvadiConDdT(7, 1, 1);
      const Letto ordine = Leggi(7, 1);
      ASSERT_EQ(ordine.righe.size(), 1u);
      EXPECT_EQ(TogliSpazi(ordine.righe[0].Codice), "A");
      EXPECT_EQ(ordine.righe[0].Quantita, 2) << "6 ordered, 4 delivered";
    } else if (nome == "supplier orders transferred") {
      TrasferisciTutti(10, 2);
      // The orders closed as transferred into delivery notes; each note holds what was left.
      for (int32_t n : {1, 2}) EXPECT_EQ(Leggi(7, n).chiave.Aggiornamenti, 2) << "order " << n;
      double a = 0, b = 0;
      for (int32_t n : {2, 3})
        for (const RecRigaLista& r : Leggi(6, n).righe) {
          if (TogliSpazi(r.Codice) == "A") a += r.Quantita;
          if (TogliSpazi(r.Codice) == "B") b += r.Quantita;
        }
      EXPECT_EQ(a, 2);
      EXPECT_EQ(b, 1);
    } else if (nome == "customer orders transferred") {
      TrasferisciTutti(3, 1);
      for (int32_t n : {1, 2}) EXPECT_EQ(Leggi(3, n).chiave.Aggiornamenti, 2) << "order " << n;
    }
    EXPECT_EQ(Figure(), p.attese);
    const std::vector<std::string> d = qortest::Domande();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), p.messaggio);
  }
}

}  // namespace
