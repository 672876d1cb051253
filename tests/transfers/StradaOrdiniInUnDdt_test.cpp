// Two orders of one client leave in one delivery note, made by "Trasferimento parziale" and then
// typed down; "Evasione Parziale" of each order against that note shares the note's pieces between
// them (none taken twice, none beyond what an order holds), in either mode; the recount and the
// later whole transfer agree. After each step the orders' lines and the committed (customer
// orders) or incoming (supplier orders) quantities are read from disk and compared with the
// figures worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qolibTxt.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"

namespace {

using RigheOrdine = qortest::RigheCodice;

using StradaOrdiniInUnDdtTest = qortest::OrdTest;

// Order 1: A 5, B 2; order 2: A 3 (committed A 8, B 2). One note of both orders, its last A typed
// down from 3 to 2: it delivers A 7 and B 2.
//   order 1 netted: it takes A 5 and B 2 of the note and owes nothing; committed A 8 - 5 = 3, B 0;
//   order 2 netted: the note has A 7 - 5 = 2 left for it; it owes A 3 - 2 = 1; committed A 1;
//   the same netting again finds nothing left in the note: order 2 still owes A 1;
//   the recount: order 2's A 1 (order 1 nets to nothing in either mode): A 1, B 0;
//   the whole transfer of the open orders: one note of A 1; committed A 0, B 0.
TEST_F(StradaOrdiniInUnDdtTest, TwoOrdersInOneNoteShareItsPiecesInEitherModeAndTheQuantitiesFollow) {
  struct Caso {
    const char* nome;
    TipoDocumento ordine, consegna;
    int tipoTrasf, campo;
    bool sottrai;
    RigheOrdine ordine1, ordine2;  // after their netting
  } casi[] = {
      {"customer orders, Elimina", 3, 2, 3, 47, false, {}, {{"A", 1}}},
      {"customer orders, Sottrai", 3, 2, 3, 47, true, {{"A", -5}, {"B", -2}, {"A", 5}, {"B", 2}}, {{"A", -2}, {"A", 3}}},
      {"supplier orders, Elimina", 7, 6, 10, 49, false, {}, {{"A", 1}}},
      {"supplier orders, Sottrai", 7, 6, 10, 49, true, {{"A", -5}, {"B", -2}, {"A", 5}, {"B", 2}}, {{"A", -2}, {"A", 3}}},
  };
  int caso = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case on documents of its own.
    const std::string cartella = std::string(dati) + "caso" + std::to_string(++caso) + "/";
    std::filesystem::create_directories(cartella);
    Cartelle.CartellaDocumenti = cartella;
    Articoli({{{1, "A"}, {3, "Vite"}, {c.campo, "8"}}, {{1, "B"}, {3, "Dado"}, {c.campo, "2"}}});
    ModoRiferimenti(0, c.ordine);
    Ordine(c.ordine, 1, 1, {{"A", 5, 5}, {"B", 2, 4}});
    Ordine(c.ordine, 2, 1, {{"A", 3, 5}});
    auto quantita = [&](double a, double b) {
      EXPECT_EQ(ValoreSuDisco("A", c.campo), a);
      EXPECT_EQ(ValoreSuDisco("B", c.campo), b);
    };

    ModalDriver::Reset();
    TrasferisciTutti(c.tipoTrasf, 1, /*parziale*/ true);
    ASSERT_EQ(RigheDoc(c.consegna, 1), (RigheOrdine{{"A", 5}, {"B", 2}, {"A", 3}}));
    quantita(8, 2);
    // The client takes 2 of order 2's 3.
    Leggi(c.consegna, 1);
    RecRigaDoc* ultimaA = nullptr;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
      if (TogliSpazi(r->Riga.Codice) == "A") ultimaA = r;
    ASSERT_NE(ultimaA, nullptr);
    ultimaA->Riga.Quantita = 2;
    ASSERT_TRUE(SalvaDocumento(false));
    ASSERT_EQ(RigheDoc(c.consegna, 1), (RigheOrdine{{"A", 5}, {"B", 2}, {"A", 2}}));

    ModalDriver::Reset();
    EvadiConDdT(c.ordine, 1, 1, c.sottrai);
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Consegna ultimata"});
    EXPECT_EQ(RigheDoc(c.ordine, 1), c.ordine1);
    quantita(3, 0);

    for (int volta = 0; volta < 2; ++volta) {
      SCOPED_TRACE(volta == 0 ? "order 2 netted" : "order 2 netted again");
      ModalDriver::Reset();
      EvadiConDdT(c.ordine, 2, 1, c.sottrai);
      EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Sono rimasti ancora articoli da consegnare (1 Pz)"});
      EXPECT_EQ(RigheDoc(c.ordine, 2), c.ordine2);
      EXPECT_EQ(RigheDoc(c.ordine, 1), c.ordine1) << "order 1 untouched";
      quantita(1, 0);
    }

    ModalDriver::Reset();
    Ricalcola(c.ordine, {"A", "B"});
    quantita(1, 0);

    ModalDriver::Reset();
    TrasferisciTutti(c.tipoTrasf, 2);
    EXPECT_EQ(RigheDoc(c.consegna, 2), (RigheOrdine{{"A", 1}}));
    EXPECT_FALSE(Leggi(c.consegna, 3).esiste) << "one note for the client";
    quantita(0, 0);
  }
}

}  // namespace
