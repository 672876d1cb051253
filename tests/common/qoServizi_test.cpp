// Hooks list themselves and are emptied in one call; units register their state resets.
#include "common/qoServizi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct RecServiziProva {
  Servizio<int(int)> Doppio{"ProvaDoppio"};
  Servizio<void()> Avvisa{"ProvaAvvisa"};
};
// Made when a test here first uses them: a run of another folder's tests, in the same test
// program, lists no hook of these tests.
RecServiziProva& ServiziProva() {
  static RecServiziProva servizi;
  return servizi;
}
Servizio<int()>& ProvaPredefinito() {
  static Servizio<int()> servizio{"ProvaPredefinito", [] { return 7; }};
  return servizio;
}

bool Elencato(const std::string& nome) {
  const auto v = ServiziVuoti();
  return std::find(v.begin(), v.end(), nome) != v.end();
}

TEST(Servizi, EmptyingPutsBackTheDefaultAndNamesTheEmptyOnes) {
  ServiziProva().Doppio = [](int x) { return 2 * x; };
  ProvaPredefinito() = [] { return 1; };
  EXPECT_EQ(ServiziProva().Doppio(4), 8);
  EXPECT_FALSE(Elencato("ProvaDoppio"));
  EXPECT_TRUE(Elencato("ProvaAvvisa"));
  AzzeraServizi();
  EXPECT_FALSE(ServiziProva().Doppio);
  EXPECT_TRUE(Elencato("ProvaDoppio"));
  EXPECT_EQ(ProvaPredefinito()(), 7);
  EXPECT_FALSE(Elencato("ProvaPredefinito"));
}

TEST(Servizi, CopiesAndWrappedHooksAreNotListedAndDoNotOutliveTheList) {
  ServiziProva().Doppio = [](int x) { return 2 * x; };
  {
    RecServiziProva copia = ServiziProva();  // kept aside, as tests and windows do
    std::function<int(int)> avvolto = ServiziProva().Doppio;
    ServiziProva().Doppio = avvolto;  // the hook now calls through a copy of itself
    AzzeraServizi();                // frees that copy while going through the list
    EXPECT_EQ(copia.Doppio(3), 6);
    ServiziProva() = copia;  // put back by assignment: the names stay
  }
  EXPECT_EQ(ServiziProva().Doppio(5), 10);
  ServiziProva() = {};
  EXPECT_TRUE(Elencato("ProvaDoppio"));
}

// The test support empties the hooks after every test: one set here is empty in the next test.
TEST(Servizi, AHookSetByOneTest) { ServiziProva().Avvisa = [] {}; }
TEST(Servizi, IsEmptyInTheNext) { EXPECT_FALSE(ServiziProva().Avvisa); }

int contatoreProva = 0;
void AzzeraContatoreProva() { contatoreProva = 0; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraContatoreProva);

TEST(Servizi, RegisteredResetsRunByPhaseAndEmptyTheHooksToo) {
  contatoreProva = 5;
  ServiziProva().Avvisa = [] {};
  AzzeraStatiRegistrati();
  EXPECT_EQ(contatoreProva, 0);
  EXPECT_FALSE(ServiziProva().Avvisa);
  const auto nomi = AzzeramentiRegistrati();
  const auto pos = [&](const char* n) { return std::find(nomi.begin(), nomi.end(), n) - nomi.begin(); };
  ASSERT_LT(pos("AzzeraContatoreProva"), static_cast<long>(nomi.size()));
  // The units of this program: the system settings come before the preferences that read them.
  EXPECT_LT(pos("AzzeraStatoParametriSys"), pos("AzzeraStatoParametriUltima"));
  EXPECT_LT(pos("AzzeraStatoParametriSys"), pos("AzzeraContatoreProva"));
}

}  // namespace
