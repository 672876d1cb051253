// The roads of the kinds of collection naming a cash account (sim/NegozioPagamenti.cpp), given
// step by step: the account renamed, closed and its place given to a new account, the collections
// in between, each as the client's kind, the table or the account box gives its account.
#include <gtest/gtest.h>

#include "sim/Negozio.h"

namespace Simulatore_test {
namespace {

// Receipts of account conto (two digits) in month mese of year anno, as its cards total them.
double Entrate(const char* conto, int mese, int anno) {
  CaricaSaldi(conto, anno);
  return PrimaNota.EntrateMese[static_cast<size_t>(mese)];
}

TEST_F(SimulatoreTest, KindsOfCollectionFollowTheirAccountByNumber) {
  // Seed 1 runs from 25 December with one warehouse: every step on that day. F1: 2 x 5 + 22 % = 12,20; F2: 4 x 2,5 + 22 % = 12,20.
  const std::vector<Passo> passi = {
      {"fattura a rate", {"F1", "C1", "I1:2@5", "0"}},
      {"fattura a rate", {"F2", "C1", "I2:4@2.5", "0"}},
      // Account 3 added as "Banca Nuova 1" by "Lista conti", the kind set on it and in C1's record.
      {"tipo di incasso", {"Bonifico 1", "nuovo", "C1", "Banca Nuova 1"}},
      {"conto del tipo", {"Bonifico 1", "rinomina", "Banca Nuova 2"}},
      // Renamed: on card 3, now "Banca Nuova 2": 6,10 + 50.
      {"incasso su conto", {"F1", "quarti:2", "cliente"}},
      {"movimento su conto", {"C1", "50", "tabella", "Bonifico 1"}},
      {"conto del tipo", {"Bonifico 1", "chiudi"}},
      // Closed: the window says so and proposes no account, the table names none: given up.
      {"incasso su conto", {"F2", "saldo", "cliente"}},
      {"movimento su conto", {"C1", "30", "tabella", "Bonifico 1"}},
      // Its place given to a new account: the kind still names none.
      {"lista conti", {"nuovo", "Banca Nuova 9"}},
      {"movimento su conto", {"C1", "20", "cliente"}},
      // Chosen in the account box by its name: on card 3, which the new account finds: 6,10 more.
      {"incasso su conto", {"F1", "saldo", "conto", "3"}},
      // "Banca": 12,20.
      {"incasso su conto", {"F2", "saldo", "conto", "2"}},
  };
  const qorsim::Esito e = Esegui(1, 0, &passi, true);
  std::string rotture;
  for (const Rottura& r : e.tutte) rotture += r.invariante + ": " + r.testo + "\n";
  EXPECT_EQ(rotture, "");
  ASSERT_EQ(e.passi.size(), passi.size());
  EXPECT_NEAR(Entrate("03", 12, kAnno), 62.20, 1e-9);
  EXPECT_NEAR(Entrate("02", 12, kAnno), 12.20, 1e-9);
  EXPECT_EQ(TogliSpazi(DescrizioniConti().at(2)), "Banca Nuova 9");
}

// Archives imported as another copy of the program exports them, then named by a later invoice:
// a new item and a new client; a line naming a client the shop has leaves it as it was.
TEST_F(SimulatoreTest, ImportedElementsAreUsedByLaterDocuments) {
  const std::vector<Passo> passi = {
      {"importa dati", {"articoli", "NI1"}},
      {"importa dati", {"clienti", "QI2", "C1"}},
      // 2 x 7,50 + 22 % = 18,30, posted to the new client's statement and out of the new item's stock.
      {"fattura serie", {"FB1", "B", "QI2", "NI1:2@7.5", "estratto"}},
  };
  const qorsim::Esito e = Esegui(1, 0, &passi, true);
  std::string rotture;
  for (const Rottura& r : e.tutte) rotture += r.invariante + ": " + r.testo + "\n";
  EXPECT_EQ(rotture, "");
  ASSERT_EQ(e.passi.size(), passi.size());
  EXPECT_NEAR(CampoArticolo("NI1", 22), -2, 1e-9);
  EXPECT_NEAR(CampoArticolo("NI1", 6), 7.5, 1e-9);
  int rossi = 0;
  for (ELEM* x = ArchClienti->PE; x; x = x->Psucc) {
    std::string nome;
    LeggiCampoElemento(ArchClienti, x, TrovaCampoDef(ArchClienti, 1), nome);
    if (TogliSpazi(nome) == "Rossi Srl") ++rossi;
  }
  EXPECT_EQ(rossi, 1);
  ASSERT_TRUE(m.anag.elementi.count("QI2"));
  EXPECT_NEAR(m.anag.elementi["QI2"].saldo, 18.30, 1e-9);
}

}  // namespace
}  // namespace Simulatore_test
