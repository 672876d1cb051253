// Positions, bit flags, colours carried in cell texts, shades of a colour and grid sort keys
// (ConfrontaTesti, which reads the cells as numbers, with the readers in qolibNumLeggi_test.cpp).
#include <gtest/gtest.h>

#include <random>

#include "common/qolibNum.h"
#include "common/qolibrer.h"

namespace {

class VariTest : public ::testing::Test {
 protected:
  void SetUp() override { AzzeraOpzioniLibrer(); }
  void TearDown() override { AzzeraOpzioniLibrer(); }
};

TEST_F(VariTest, PosizioniEConteggi) {
  EXPECT_EQ(CentraPosizione(100, 500, 200), 250);
  EXPECT_EQ(CentraPosizione(10, 101, 0), 60);
  EXPECT_EQ(CentraPosizione(0, 100, 300), 1);  // never before 1
  EXPECT_EQ(CentraPosizione(0, 100, 99), 1);
  EXPECT_EQ(SommaFinoA(4), 10);
  EXPECT_EQ(SommaFinoA(1), 1);
  EXPECT_EQ(SommaFinoA(0), 0);
  EXPECT_EQ(SommaFinoA(-3), 0);
  EXPECT_EQ(ScegliPlurale(0, "riga", "righe"), "riga");
  EXPECT_EQ(ScegliPlurale(1, "riga", "righe"), "riga");
  EXPECT_EQ(ScegliPlurale(2, "riga", "righe"), "righe");
}

TEST_F(VariTest, BitFlag) {
  EXPECT_EQ(DueAllaN(0), 1);
  EXPECT_EQ(DueAllaN(10), 1024);
  EXPECT_EQ(DueAllaN(30), 1 << 30);
  EXPECT_TRUE(ControllaBit(5, 1));
  EXPECT_FALSE(ControllaBit(5, 2));
  EXPECT_TRUE(ControllaBit(5, 3));
  EXPECT_FALSE(ControllaBit(5, 4));
  EXPECT_TRUE(ControllaBit(1 << 30, 31));
  EXPECT_EQ(ValoreBit(true, 3), 4);
  EXPECT_EQ(ValoreBit(false, 3), 0);
  EXPECT_EQ(ValoreBit(true, 1), 1);
  EXPECT_EQ(ValoreBitMantenuto(false, 4, 3), 4);
  EXPECT_EQ(ValoreBitMantenuto(false, 0, 3), 0);
  EXPECT_EQ(ValoreBitMantenuto(true, 0, 3), 4);

  // A settings record packs its boxes and reads them back.
  const bool caselle[] = {true, false, true, true, false, false, true};
  int maschera = 0;
  for (int n = 1; n <= 7; ++n) maschera += ValoreBit(caselle[n - 1], n);
  EXPECT_EQ(maschera, 1 + 4 + 8 + 64);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(ControllaBit(maschera, n), caselle[n - 1]) << n;
}

TEST_F(VariTest, ColoreNelTesto) {
  EXPECT_EQ(ImpostaColoreTesto("Rossi", 255), "Rossi  #255");
  EXPECT_EQ(TogliColoreTesto("Rossi  #255"), "Rossi");
  EXPECT_EQ(LeggiColoreTesto("Rossi  #255"), "255");
  EXPECT_EQ(ImpostaColoreTesto("", 255), "255");
  EXPECT_EQ(ImpostaColoreTesto("   ", 255), "255");
  EXPECT_EQ(ImpostaColoreTesto("Rossi  #255", 65280), "Rossi  #65280");
  EXPECT_EQ(ImpostaColoreTesto("Rossi", 0), "Rossi  #");
  EXPECT_EQ(ImpostaColoreTesto("Rossi", clBtnFace), "Rossi  #-16777201");
  EXPECT_EQ(ImpostaColoreTesto("a#b  #12", 7), "a#b  #7");  // the last "#" counts

  EXPECT_EQ(TogliColoreTesto("1234"), "");
  EXPECT_EQ(TogliColoreTesto("255"), "");
  EXPECT_EQ(TogliColoreTesto(""), "");
  EXPECT_EQ(TogliColoreTesto("#255"), "");
  EXPECT_EQ(TogliColoreTesto(" Verdi "), "Verdi");
  EXPECT_EQ(TogliColoreTesto("12 #5"), "12");  // "12 " is not only digits

  EXPECT_EQ(LeggiColoreTesto("255"), "255");
  EXPECT_EQ(LeggiColoreTesto("Rossi"), "");
  EXPECT_EQ(LeggiColoreTesto("#12a3"), "123");
  EXPECT_EQ(LeggiColoreTesto("#" + std::string(25, '1')), std::string(20, '1'));
}

TEST_F(VariTest, Luminosita) {
  EXPECT_EQ(RegolaLuminosita(0x000000, 64), 0x000000u);
  EXPECT_EQ(RegolaLuminosita(0x000000, -64), 0x000000u);
  EXPECT_EQ(RegolaLuminosita(0x808080, 64), 0xC0C0C0u);
  EXPECT_EQ(RegolaLuminosita(0x808080, -64), 0x404040u);
  EXPECT_EQ(RegolaLuminosita(0x808080, 0), 0x808080u);
  EXPECT_EQ(RegolaLuminosita(0x808080, 500), 0xFFFFFFu);
  EXPECT_EQ(RegolaLuminosita(0x808080, -500), 0x000000u);
  // Proportions kept: red 100, green 50, blue 0 doubled.
  EXPECT_EQ(RegolaLuminosita(RGB(100, 50, 0), 50), RGB(200, 100, 0));
  // A channel that would pass 255 stops there.
  EXPECT_EQ(RegolaLuminosita(RGB(255, 0, 0), 85), RGB(255, 0, 0));
  // System colours are resolved first (button face is 0xF0F0F0).
  EXPECT_EQ(RegolaLuminosita(clBtnFace, -48), 0xC0C0C0u);
}

TEST_F(VariTest, ChiaviDiOrdinamento) {
  EXPECT_EQ(ChiaveOrdinamento("De Luca"), "DELUCA");
  EXPECT_EQ(ChiaveOrdinamento("De Luca"), ChiaveOrdinamento("DELUCA"));
  EXPECT_EQ(ChiaveOrdinamento("d'Àngelo-2"), "DNGELO2");
  OpzioniNumeri.OrdinaSoloAlfanumerici = false;
  EXPECT_EQ(ChiaveOrdinamento("De Luca"), "DE LUCA");
  EXPECT_EQ(ChiaveOrdinamento("d'àngelo"), "D'ÀNGELO");
}

// Two texts compared in place order as their keys do, with either option: letters of both cases
// and accented ones (Windows-1252), bytes above 0x7F, punctuation and spaces, one text a prefix of
// the other.
TEST_F(VariTest, ChiaviConfrontateSenzaFarleComeLeChiavi) {
  const std::string lettere = std::string("aAbBzZ09 '-.") + "\xE0\xC0\xE8\xFF\x9A\x8A\x80\xB5";
  std::mt19937 caso(128);
  const auto testo = [&] {
    std::string t(caso() % 9, ' ');
    for (char& c : t) c = lettere[caso() % lettere.size()];
    return t;
  };
  const auto segno = [](int x) { return (x > 0) - (x < 0); };
  for (const bool soloAlfanumerici : {true, false}) {
    OpzioniNumeri.OrdinaSoloAlfanumerici = soloAlfanumerici;
    for (int i = 0; i < 20000; ++i) {
      const std::string a = testo(), b = caso() % 4 == 0 ? a + testo() : testo();
      const int atteso = segno(ChiaveOrdinamento(a).compare(ChiaveOrdinamento(b)));
      ASSERT_EQ(segno(ConfrontaChiaviOrdinamento(a, b)), atteso) << soloAlfanumerici << " [" << a << "] [" << b << "]";
      ASSERT_EQ(segno(ConfrontaChiaviOrdinamento(b, a)), -atteso);
    }
  }
}

}  // namespace
