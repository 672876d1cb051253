// An order delivered at another price than it was taken at: "Evasione Parziale" nets it by item
// whatever the delivered price, the order keeps its own price for what it still owes, the next
// note made from it holds only that, and the notes invoiced bill what was delivered. Customer
// orders (committed quantity) and supplier orders (incoming), in either mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qolibTxt.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"

namespace {

using RigheOrdine = qortest::RigheCodice;

class StradaOrdinePrezzoCambiatoTest : public qortest::OrdTest {
 protected:
  // Note n as the user changes it: its A lines delivered `quantita` pieces at 6,00.
  static void Consegnati(TipoDocumento tipo, int32_t n, double quantita) {
    Leggi(tipo, n);
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
      if (TogliSpazi(r->Riga.Codice) == "A") r->Riga.Quantita = quantita, r->Riga.Prezzo = 6;
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  }
};

// Order 1: A 10 at 5,00 (10 held).
//   note 1 delivers 4 at 6,00; netted: the order owes 10 - 4 = 6 at 5,00; held 6; "(6 Pz)";
//   note 2, made from the order, holds A 6; delivered at 6,00 and netted: nothing owed; held 0;
//   the two notes invoiced: 4 x 6,00 + 6 x 6,00 = 60,00.
TEST_F(StradaOrdinePrezzoCambiatoTest, ADeliveryAtAnotherPriceIsNettedByItem) {
  struct Caso {
    const char* nome;
    TipoDocumento ordine, consegna, fattura;
    int daOrdine, daConsegna, campo;
    bool sottrai;
    RigheOrdine dopoPrima;
    std::vector<double> prezziDopoPrima;
    RigheOrdine dopoSeconda;
  } casi[] = {
      {"customer order, Elimina", 3, 2, 1, 3, 5, 47, false, {{"A", 6}}, {5}, {}},
      {"customer order, Sottrai", 3, 2, 1, 3, 5, 47, true, {{"A", -4}, {"A", 10}}, {6, 5}, {{"A", -6}, {"A", -4}, {"A", 10}}},
      {"supplier order, Elimina", 7, 6, 5, 10, 12, 49, false, {{"A", 6}}, {5}, {}},
      {"supplier order, Sottrai", 7, 6, 5, 10, 12, 49, true, {{"A", -4}, {"A", 10}}, {6, 5}, {{"A", -6}, {"A", -4}, {"A", 10}}},
  };
  int caso = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Cartelle.CartellaDocumenti = dati + "caso" + std::to_string(++caso) + "/";
    std::filesystem::create_directories(Cartelle.CartellaDocumenti);
    Articoli({{{1, "A"}, {3, "Vite"}, {c.campo, "10"}}});
    ModoRiferimenti(0, c.ordine);
    ModoRiferimenti(0, c.consegna);
    Ordine(c.ordine, 1, 1, {{"A", 10, 5}});

    ModalDriver::Reset();
    TrasferisciTutti(c.daOrdine, 1, /*parziale*/ true);
    Consegnati(c.consegna, 1, 4);
    ModalDriver::Reset();
    EvadiConDdT(c.ordine, 1, 1, c.sottrai);
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Sono rimasti ancora articoli da consegnare (6 Pz)"});
    EXPECT_EQ(RigheDoc(c.ordine, 1), c.dopoPrima);
    EXPECT_EQ(PrezziDoc(c.ordine, 1), c.prezziDopoPrima);
    EXPECT_EQ(ValoreSuDisco("A", c.campo), 6);

    ModalDriver::Reset();
    TrasferisciTutti(c.daOrdine, 2, /*parziale*/ true);
    EXPECT_EQ(RigheDoc(c.consegna, 2), (RigheOrdine{{"A", 6}}));
    EXPECT_EQ(PrezziDoc(c.consegna, 2), std::vector<double>{5}) << "the order's own price";
    Consegnati(c.consegna, 2, 6);
    ModalDriver::Reset();
    EvadiConDdT(c.ordine, 1, 2, c.sottrai);
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Consegna ultimata"});
    EXPECT_EQ(RigheDoc(c.ordine, 1), c.dopoSeconda);
    EXPECT_EQ(ValoreSuDisco("A", c.campo), 0);

    ModalDriver::Reset();
    TrasferisciTutti(c.daConsegna, 1);
    EXPECT_EQ(RigheDoc(c.fattura, 1), (RigheOrdine{{"A", 4}, {"A", 6}}));
    EXPECT_EQ(PrezziDoc(c.fattura, 1), (std::vector<double>{6, 6}));
    EXPECT_NEAR(Leggi(c.fattura, 1).testata.TotaleDocumento, 60.00, 0.001) << "no VAT on the lines";
  }
}

}  // namespace
