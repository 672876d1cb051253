// Typed numbers: ConvertiTestoNumero under the format codes and the readers built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qolibrer.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qolibNumLeggi_test {

class LetturaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraOpzioniLibrer();
    ModalDriver::Reset();
    ImpostaCartellaProgramma(qortest::NewTempDir("num"));  // the error log goes there
  }
  void TearDown() override {
    AzzeraOpzioniLibrer();
    ModalDriver::Reset();
    AzzeraCartelleProgramma();
  }
  // The texts of the message boxes shown so far.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

struct Caso {
  const char* testo;
  int codice;
  bool valido;
  double valore;
};

void Verifica(const Caso& c) {
  double v = -999;
  bool ok = ConvertiTestoNumero(c.testo, v, c.codice);
  EXPECT_EQ(ok, c.valido) << "\"" << c.testo << "\" codice " << c.codice;
  if (ok && c.valido) {
    EXPECT_DOUBLE_EQ(v, c.valore) << "\"" << c.testo << "\" codice " << c.codice;
  }
}

TEST_F(LetturaTest, PuntoComeSeparatoreDelleMigliaia) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  const Caso casi[] = {
      {"1.234,56", 12, true, 1234.56},
      {"1.234", 17, true, 1234},
      {"1.5", 17, true, 1.5},
      {"12.50", 17, true, 12.5},
      {"1.25", 17, true, 1.25},
      {"0.5", 17, true, 0.5},
      {".5", 17, true, 0.5},
      {"-0.5", 17, true, -0.5},
      {"1.234.567", 17, true, 1234567},
      {"1.234.567,89", 12, true, 1234567.89},
      {"1 234", 17, true, 1234},
      {"1 234 567,5", 17, true, 1234567.5},
      {"12 34", 17, true, 1234},  // not a plain number: the evaluator drops the space
  };
  for (const auto& c : casi) Verifica(c);
}

TEST_F(LetturaTest, SpazioComeSeparatoreDelleMigliaia) {
  const Caso casi[] = {
      {"1.234", 17, true, 1.234},  // "." is a decimal mark here
      {"1 234,5", 17, true, 1234.5},
      {"1 234", 0, true, 1234},
      {"12,5", 17, true, 12.5},
      {"1,123456", 25, true, 1.123456},
  };
  for (const auto& c : casi) Verifica(c);
}

TEST_F(LetturaTest, FormeAmmesse) {
  const Caso casi[] = {
      {"-12,5", 12, true, -12.5},
      {"5+", 0, true, 5000},
      {"5++", 0, true, 5000000},
      {"-5+", 0, true, -5000},
      {"1,5+", 17, true, 1.5},  // "1,5000"
      {"+", 0, false, 0},  // a sign alone is no number
      {"", 12, true, 0},
      {"   ", 12, true, 0},
      {"\t 42 \r\n", 0, true, 42},
      {",5", 17, true, 0.5},
      {"10 \x80", 12, true, 10},   // the euro sign is dropped
      {"1\xA0" "000", 0, true, 1000},  // and so is a no-break space
      {"abc", 12, false, 0},
      {"12,5a", 12, false, 0},
      {"1.2.3", 12, false, 0},
      {"1,005", 12, true, 1.01},
      {"7,6", 0, true, 8},
      {"2,5", 0, true, 3},
      {"1234", -50, true, 1250},
      {"1.234", -50, true, 0},  // negative codes keep "." as a decimal mark
      // Seven decimals are not a plain number; the evaluator's value is not rounded.
      {"1,1234567", 17, true, 1.1234567},
      {"12*3,5", 12, true, 42},
      {"100+22%", 12, true, 122},
  };
  for (const auto& c : casi) Verifica(c);
}

TEST_F(LetturaTest, ArrotondamentoSpento) {
  OpzioniNumeri.ArrotondamentoAttivo = false;
  Verifica({"1,005", 12, true, 1.005});
  Verifica({"7,6", 0, true, 7.6});
}

TEST_F(LetturaTest, OreEMinuti) {
  const Caso casi[] = {
      {"1:30", 20, true, 1.5},
      {"0:45", 20, true, 0.75},
      {"1:05", 20, true, 1.08},
      {"1:5", 20, true, 1.08},  // minutes, whatever their digits
      {"12", 20, true, 12},
      {"-1:30", 20, true, -1.5},
      {"1.234:30", 20, true, 1234.5},  // as code 20 writes it with "." between thousands
      {"8:30-12:15", 12, true, 3.75},
      {"22:00-2:00", 12, true, 4},
      {"8:00-12:05", 12, true, 4.08},
      {"8:30-12:15", 20, true, 3.75},
  };
  OpzioniNumeri.MigliaiaConSpazio = false;
  for (const auto& c : casi) Verifica(c);
}

TEST_F(LetturaTest, IntervalloOre) {
  EXPECT_EQ(ConvertiIntervalloOre("8:30-12:15"), "12,25-8,50");
  EXPECT_EQ(ConvertiIntervalloOre("22:00-2:00"), "26,00-22,00");
  EXPECT_EQ(ConvertiIntervalloOre("8:00-12:05"), "12,08-8,00");
  EXPECT_EQ(ConvertiIntervalloOre("1:30"), "1:30");
  EXPECT_EQ(ConvertiIntervalloOre("-1:30"), "-1:30");
  EXPECT_EQ(ConvertiIntervalloOre("8:a-12:00"), "8:a-12:00");
  EXPECT_EQ(ConvertiIntervalloOre("5-3"), "5-3");
}

TEST_F(LetturaTest, NormalizzaSeparatori) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  const std::pair<const char*, const char*> casi[] = {
      {"1.234,5", "1234,5"}, {".5", "0,5"},      {"0.5", "0,5"},       {"-0.5", "-0,5"},
      {"12.5", "12,5"},      {"1.25", "1,25"},    {"12.50", "12,50"},   {"1.234", "1234"},
      {"1.234.567", "1234567"}, {"1.5", "1,5"},   {"12", "12"},         {"1,5", "1,5"},
      {".5.3", "0,53"},
  };
  for (auto [testo, atteso] : casi) EXPECT_EQ(NormalizzaSeparatori(testo), atteso) << testo;
  OpzioniNumeri.MigliaiaConSpazio = true;
  EXPECT_EQ(NormalizzaSeparatori("1.234"), "1.234");
}

TEST_F(LetturaTest, SenzaEspressioni) {
  OpzioniNumeri.EspressioniAbilitate = false;
  double v = 7;
  EXPECT_FALSE(ConvertiTestoNumero("2*3", v, 12));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(ConvertiTestoNumero("12 34", v, 0));
  EXPECT_TRUE(ConvertiTestoNumero("12,5", v, 12));
  EXPECT_EQ(v, 12.5);
}

// The plain reader below the evaluator reads what ConvertiTestoNumero reads with expressions off
// (on a text already trimmed), and never an expression or a span of hours, whatever the switch.
TEST_F(LetturaTest, LetturaSemplice) {
  struct Caso {
    const char* testo;
    int codice;
  } casi[] = {{"12,5", 12}, {"1.234,56", 12}, {"1 234,5", 12}, {"-3,005", 12}, {"5+", 0},
              {"5++", 10}, {"8:30", 20}, {"", 12}, {"-0", 0}, {"1.234.5", 16}, {",5", 21},
              {"2*3", 12}, {"12 34", 0}, {"abc", 0}, {"8:30-12:15", 12}, {"1,2,3", 12}};
  for (bool migliaiaConSpazio : {true, false}) {
    OpzioniNumeri.MigliaiaConSpazio = migliaiaConSpazio;
    for (const auto& c : casi) {
      double semplice = 7, tipizzato = 7;
      OpzioniNumeri.EspressioniAbilitate = true;
      const bool ok = ConvertiNumeroSemplice(c.testo, semplice, c.codice);
      EXPECT_TRUE(OpzioniNumeri.EspressioniAbilitate);
      OpzioniNumeri.EspressioniAbilitate = false;
      const bool atteso = ConvertiTestoNumero(c.testo, tipizzato, c.codice);
      const std::string t = c.testo;
      if (t.find_first_of("*:") != std::string::npos && t != "8:30") {
        // An expression or a span of hours: the plain reader refuses it.
        EXPECT_FALSE(ok) << c.testo;
        EXPECT_EQ(semplice, 0) << c.testo;
      } else {
        EXPECT_EQ(ok, atteso) << c.testo << " " << migliaiaConSpazio;
        EXPECT_EQ(semplice, tipizzato) << c.testo << " " << migliaiaConSpazio;
      }
    }
  }
  // With expressions on, only the typed reader computes them.
  OpzioniNumeri.EspressioniAbilitate = true;
  double v = 0;
  EXPECT_TRUE(ConvertiTestoNumero("2*3", v, 12));
  EXPECT_EQ(v, 6);
  EXPECT_TRUE(ConvertiTestoNumero(" 8:30-12:15 ", v, 12));
  EXPECT_DOUBLE_EQ(v, 3.75);
  EXPECT_FALSE(ConvertiNumeroSemplice("8:30-12:15", v, 12));
}

TEST_F(LetturaTest, LeggiNumeroRaccoglieGliErrori) {
  bool errore = false;
  EXPECT_EQ(LeggiNumero("12,5", 12, errore), 12.5);
  EXPECT_FALSE(errore);
  EXPECT_EQ(LeggiNumero("x", 12, errore), 0);
  EXPECT_TRUE(errore);
  EXPECT_EQ(LeggiNumero("3", 12, errore), 3);
  EXPECT_TRUE(errore);  // never cleared
  EXPECT_EQ(LeggiNumeroOZero("x", 12), 0);
  EXPECT_EQ(LeggiNumeroOZero("2,5", 12), 2.5);
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(LetturaTest, LettoriInteri) {
  bool errore = false;
  EXPECT_EQ(LeggiIntero("12", errore), 12);
  EXPECT_EQ(LeggiIntero("1 234", errore), 1234);
  EXPECT_EQ(LeggiIntero("-7", errore), -7);
  EXPECT_EQ(LeggiIntero("2,5", errore), 3);  // rounded by code 0 first
  EXPECT_EQ(LeggiIntero("5/2", errore), 2);  // the evaluator's 2.5: half to even
  EXPECT_EQ(LeggiIntero("2147483647", errore), 2147483647);
  EXPECT_FALSE(errore);
  EXPECT_EQ(LeggiIntero("3000000000", errore), 0);  // no 32-bit integer holds it
  EXPECT_TRUE(errore);
  EXPECT_EQ(LeggiInteroOZero("x"), 0);
  EXPECT_EQ(LeggiInteroOZero("8"), 8);
  EXPECT_TRUE(Messaggi().empty());
}

// A sign or a decimal mark alone used to read as 0 with no error, and a value too large for any
// field to show was taken and then shown as "Errore...": both are refused like a bad text.
TEST_F(LetturaTest, SegniSoliEValoriCheNessunCampoMostra) {
  const Caso casi[] = {
      {"-", 12, false, 0},
      {",", 12, false, 0},
      {".", 12, false, 0},
      {"-,", 12, false, 0},
      {" - ", 0, false, 0},
      {"-.", 17, false, 0},
      {"(,)", 12, false, 0},
      {"1000000000000000000000000000000", 12, false, 0},
      {"1E30", 12, false, 0},
      {"1e400", 12, false, 0},
      {"nan", 12, false, 0},
      // A double carries 15 to 16 digits: with the code's decimals, a value past them would show
      // digits nobody typed (10^21 read as "999999999999999916113,92").
      {"100000000000000000000", 12, false, 0},
      {"1000000000000000000000", 12, false, 0},
      {"100000000000000", 12, false, 0},
      {"90000000000000", 12, true, 9e13},
      {"9000000000000000", 0, true, 9e15},
      {"10000000000000000", 0, false, 0},
      {"1000000000", 25, true, 1e9},
      {"10000000000", 25, false, 0},
      {"-5", 12, true, -5},
      {",5", 12, true, 0.5},
      {".5*2", 12, true, 1},
  };
  for (const auto& c : casi) Verifica(c);
  EXPECT_EQ(ControllaNumero("-", 12), "-");
  EXPECT_EQ(ControllaNumero("1000000000000000000000000000000", 12), "1000000000000000000000000000000");
  const std::vector<std::string> attesi = {"Errore: Valore numerico errato (-)",
                                           "Errore: Valore numerico errato (1000000000000000000000000000000)"};
  EXPECT_EQ(Messaggi(), attesi);
}

TEST_F(LetturaTest, LettoriCheAvvisano) {
  EXPECT_EQ(LeggiNumeroAvvisa("12,5", 12), 12.5);
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_EQ(LeggiNumeroAvvisa("x1", 12), 0);
  EXPECT_EQ(LeggiInteroAvvisa("zz"), 0);
  EXPECT_EQ(LeggiInteroAvvisa("4"), 4);
  const std::vector<std::string> attesi = {"Errore: Valore numerico errato (x1)",
                                           "Errore: Valore numerico errato (zz)"};
  EXPECT_EQ(Messaggi(), attesi);
}

TEST_F(LetturaTest, SegnalaDatiErrati) {
  SegnalaDatiErrati(false, "Clienti");
  SegnalaDatiErrati(true, "Clienti");
  SegnalaDatiErrati(true, "");
  const std::vector<std::string> attesi = {"Errore: Dati numerici errati in: Clienti",
                                           "Errore: Dati numerici errati"};
  EXPECT_EQ(Messaggi(), attesi);
}

TEST_F(LetturaTest, ControllaNumero) {
  EXPECT_EQ(ControllaNumero("1234,5", 12), "1 234,50");
  EXPECT_EQ(ControllaNumero("0", 12), "");
  EXPECT_EQ(ControllaNumero("", 12), "");
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_EQ(ControllaNumero("zz", 12), "zz");
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Valore numerico errato (zz)"});
}

TEST_F(LetturaTest, ControllaNumeroCodice) {
  EXPECT_EQ(ControllaNumeroCodice("  ", 12), "");
  EXPECT_EQ(ControllaNumeroCodice("0", 10), "0");
  EXPECT_EQ(ControllaNumeroCodice("0", 0), "0");
  EXPECT_EQ(ControllaNumeroCodice("0", 25), "0");
  EXPECT_EQ(ControllaNumeroCodice("0", 12), "");
  EXPECT_EQ(ControllaNumeroCodice("0", 11), "");
  EXPECT_EQ(ControllaNumeroCodice(" 5 ", 12), "5,00");
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_EQ(ControllaNumeroCodice(" x ", 12), "x");
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Numero \"x\" errato"});
}

TEST_F(LetturaTest, Riformattazioni) {
  EXPECT_EQ(RiformattaNumero("3", 12, false), "3,00");
  EXPECT_EQ(RiformattaNumero("0", 12, true), "");
  EXPECT_EQ(RiformattaCifreLimiti("50", 1, 10), "10");
  EXPECT_EQ(RiformattaCifreLimiti("0", 1, 10), "1");
  EXPECT_EQ(RiformattaCifreLimiti("5", 1, 10000), "5");
  EXPECT_EQ(RiformattaCifreLimiti("5000", 1, 10000), "5000");
  EXPECT_EQ(RiformattaInteroLimiti("5000", 1, 10000), "5 000");
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_EQ(RiformattaNumero("q", 12, false), "q");
  EXPECT_EQ(RiformattaCifreLimiti("q", 1, 10), "q");
  EXPECT_EQ(RiformattaInteroLimiti("q", 1, 10), "q");
  EXPECT_EQ(Messaggi(), std::vector<std::string>(3, "Errore: dati numerici errati"));
}

TEST_F(LetturaTest, SommeDiTesti) {
  EXPECT_EQ(SommaTestiNumero("1,5", "2", 12), "3,50");
  EXPECT_EQ(SommaTestiNumero("", "", 12), "");
  EXPECT_EQ(SommaTestiNumero("x", "2", 12), "2,00");
  EXPECT_EQ(SommaValoreTesto("1", 12, 0.5), "1,50");
  EXPECT_EQ(DividiTestiNumero("10", "4", 12), "2,50");
  EXPECT_EQ(DividiTestiNumero("1", "0", 12), "");
  bool errore = false;
  EXPECT_EQ(SommaTestiConErrore("1", "2", 12, errore), "3,00");
  EXPECT_FALSE(errore);
  EXPECT_EQ(SommaTestiConErrore("1", "x", 12, errore), "1,00");
  EXPECT_TRUE(errore);
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(LetturaTest, CampiInteriDiUnaLista) {
  std::string riga = "12|S|0|x|";
  EXPECT_EQ(EstraiCampoIntero(riga), 12);
  EXPECT_EQ(riga, "S|0|x|");
  EstraiCampo(riga);
  EXPECT_EQ(EstraiCampoInteroOppure(riga, 5), 5);  // 0 takes the default
  EXPECT_EQ(EstraiCampoInteroOppure(riga, 5), 5);  // so does a bad field
  EXPECT_EQ(riga, "");
  EXPECT_EQ(EstraiCampoIntero(riga), 0);
  std::string altra = "7|";
  EXPECT_EQ(EstraiCampoInteroOppure(altra, 5), 7);
}

TEST_F(LetturaTest, ConfrontaTesti) {
  struct Caso {
    bool numerico, crescente;
    const char *a, *b;
    bool atteso;
  } casi[] = {
      {true, true, "9", "10", true},     // 9 < 10
      {false, true, "9", "10", false},   // "9" sorts after "10" as text
      {true, false, "10", "9", true},
      {true, false, "9", "10", false},
      {false, false, "9", "10", true},
      {true, true, "1 234,5", "999", false},
      {true, true, "-5", "2", true},
      {true, true, "abc", "10", false},  // not both numbers: compared as text
      {true, true, "", "5", true},       // an empty cell reads as 0
      {false, true, "rossi", "Bianchi", false},
      {false, true, "De Luca", "DELUCA", false},
      {false, false, "De Luca", "DELUCA", false},
      {false, true, "a", "b", true},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(ConfrontaTesti(c.numerico, c.crescente, c.a, c.b), c.atteso)
        << c.numerico << c.crescente << " " << c.a << " " << c.b;
  }
}

// A clean text is read without the cleaning steps: it must read as the same text with blanks
// around it or with a character those steps drop, under every code and with expressions on.
TEST_F(LetturaTest, UnTestoGiaPulitoSiLeggeComeQuelloDaPulire) {
  OpzioniNumeri.EspressioniAbilitate = true;
  for (const char* testo : {"12", "-3,5", "1.234,56", "1.5", "0,001", "2*3", "12a", ",", "-", "1e3", "1.234.567,8"}) {
    for (int codice : {0, 12, 17}) {
      double pulito = -1, sporco = -1;
      const bool a = ConvertiTestoNumero(testo, pulito, codice);
      const bool b = ConvertiTestoNumero(std::string(" \t") + testo + "\x01 ", sporco, codice);
      EXPECT_EQ(a, b) << testo << " codice " << codice;
      if (a && b) EXPECT_DOUBLE_EQ(pulito, sporco) << testo << " codice " << codice;
    }
  }
}

// Amounts and numbers as grids show them take a quick reading: it gives what the general reading
// (ConvertiNumeroSemplice on the same clean text) gives, value and validity, under every code,
// both thousands marks and rounding on or off; the near misses around its shape too.
TEST_F(LetturaTest, LetturaRapidaComeQuellaGenerale) {
  const std::vector<std::string> testi = {
      "0", "7", "007", "12", "123456789", "2147483648", "999999999999999", "1000000000000000",
      "12,5", "12,34", "-12,34", "-0,00", "0,001", "1234,5678", "1234,56789", "12,", ",5", "-", "-,5",
      "1.234,56", "-1.234.567,8", "12.345.678,9012", "0.123,5", "1.234", "0.123", "12.34", "1.2.3,4",
      "1234.567,8", "1.23,4", ".123,4", "1..234,5", "1.234.", "12,3,4", "12a", "1-2", "+12", "12+",
      "99999999999999,9", "9999999999999,99", "1.000.000.000.000,5", "12 345", "1 234 567,89", "-1 234",
      "1 2345", "12345 678", "1 234.567,8", "1 234.567", "12 34", "1  234"};
  for (const bool spazio : {true, false})
    for (const bool arrotonda : {true, false})
      for (int codice = -4; codice <= 21; ++codice) {
        if (codice == 20) continue;  // hours and minutes have readings of their own (OreEMinuti)
        OpzioniNumeri.MigliaiaConSpazio = spazio;
        OpzioniNumeri.ArrotondamentoAttivo = arrotonda;
        OpzioniNumeri.EspressioniAbilitate = false;  // a text that is no number is no expression either
        for (const std::string& t : testi) {
          double atteso = -999, letto = -999;
          const bool valido = ConvertiNumeroSemplice(t, atteso, codice);
          const bool ok = ConvertiTestoNumero(t, letto, codice);
          // A value that no field can show is refused by the reading as a whole: not compared.
          if (valido && (std::fabs(atteso) >= 1e15 || OltreLaPrecisione(codice, atteso)))
            continue;
          EXPECT_EQ(ok, valido) << "\"" << t << "\" codice " << codice << " spazio " << spazio;
          if (ok && valido) EXPECT_EQ(letto, atteso) << "\"" << t << "\" codice " << codice << " spazio " << spazio;
        }
      }
}

}  // namespace qolibNumLeggi_test
