// The number formatter's quick path for the usual short texts gives what the general one gave,
// byte for byte, and reads back the same value: the general formatter as it stood is kept here as
// the reference and both run over every code, both thousands marks and a wide spread of values.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/qolibNum.h"
#include "common/qolibNumLetto.h"
#include "common/qolibTxt.h"
#include "support/TestEnv.h"

namespace qolibNumRapido_test {
namespace riferimento {


// The unit the whole part is rounded to: 10, 100, 1000 for those families, else 0.
double UnitaArrotondamento(int codice) {
  switch (codice) {
    case 2: case 6: return 10;
    case 3: case 7: return 100;
    case 4: case 8: return 1000;
    default: return 0;
  }
}

double PotenzaDieci(int k) {
  static const double p[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  return p[k];
}

// The text shown for a value whose decimals round away.
const char* ZeroDecimali(int codice) {
  switch (codice) {
    case 22: return ",0";
    case 12: case 23: case 24: case 28: return ",00";
    case 20: return ":00";
    case 15: return ",000";
    case 18: return ",0000";
    case 27: return ",000000";
    default: return "";
  }
}

// A truncated real as a small non-negative integer; anything outside 0..limite (a NaN
// included) is clamped, so no conversion ever overflows.
int TroncaLimitato(double v, int limite) {
  if (!(v > 0)) return 0;
  if (v >= limite) return limite;
  return static_cast<int>(v);
}

double NegativoDiCodice(int codice) { return -static_cast<double>(codice); }

// Stored amounts round a half away from zero whatever the sign, as Italian invoicing does: a
// credit note of -1890.5 must give -1891, the mirror of its invoice's 1891.
double ArrotondaMetaDaZero(double x) { return x < 0 ? -ArrotondaIntero(-x) : ArrotondaIntero(x); }


// The value as ArrotondaNumero rounds it for the code, whatever ArrotondamentoAttivo says (the
// codes it leaves alone count as whole numbers), scaled by 10^k for a code with k decimals: a
// whole number whose digits are exactly the ones shown. Rounding first and writing digits after
// is what keeps a shown total equal to the stored one.
double ValoreMostrato(int codice, double x, int k) {
  if (codice < 0) {
    double n = NegativoDiCodice(codice);
    return ArrotondaMetaDaZero(Dividi(x, n)) * n;
  }
  if (double u = UnitaArrotondamento(codice); u != 0) return ArrotondaMetaDaZero(x / u) * u;
  if (k != 0) return ArrotondaMetaDaZero(x * PotenzaDieci(k));
  return ArrotondaMetaDaZero(x);
}

// The whole part of an hours value: digits written from the units upward adding half a unit at
// every step, which rounds it (the minutes have been taken off already).
std::string CifreOre(double x) {
  std::string r;
  for (int i = 0; i < 400; ++i) {
    double t = x / 10 + 0.05;
    x = std::trunc(t);
    r.insert(r.begin(), static_cast<char>('0' + TroncaLimitato((t - x) * 10, 9)));
    if (x == 0) break;
  }
  return r;
}

// The whole-part digits w put in front of d, from the units upward, grouped by three. A text
// (digits so far followed by d) that reaches 24 characters loses its separators; one still 24
// characters long is "Errore...".
std::string ScriviParteIntera(std::string_view w, std::string_view d, bool gruppi) {
  const char sep = OpzioniNumeri.MigliaiaConSpazio ? ' ' : '.';
  // A text that never reaches 24 characters is written straight (every amount of a list).
  const size_t separatori = gruppi && !w.empty() ? (w.size() - 1) / 3 : 0;
  if (w.size() + d.size() + separatori <= 24) {
    std::string t;
    t.reserve(w.size() + separatori + d.size());
    for (size_t i = 0; i < w.size(); ++i) {
      if (separatori && i > 0 && (w.size() - i) % 3 == 0) t += sep;
      t += w[i];
    }
    return t += d;
  }
  std::string r(d.rbegin(), d.rend());  // reversed while it grows
  int contatore = 0;
  for (size_t i = w.size(); i-- > 0;) {
    if (r.size() == 24) {
      if (gruppi) {
        std::erase(r, sep);  // d holds no separator, so every one of them goes
        gruppi = false;
      }
      if (r.size() == 24) return "Errore...";
    }
    r += w[i];
    if (gruppi && ++contatore == 3 && i > 0) {
      r += sep;
      contatore = 0;
    }
  }
  return std::string(r.rbegin(), r.rend());
}

// Hours and two-digit minutes: the minutes are those of the fraction (never ":60"), hours below
// ten show two digits.
std::string FormattaOre(double x, bool& negativo) {
  negativo = x < 0;
  x = std::fabs(x);
  std::string d = ":00";
  double c = ParteDecimale(x + 0.005);
  if (c >= 0.01) {
    int minuti = TroncaLimitato(c * 60 + 0.0017, 59);
    d = ":";
    d += static_cast<char>('0' + minuti / 10);
    d += static_cast<char>('0' + minuti % 10);
    x = x - c;
  }
  double ore = std::floor(x + 0.5);
  if (x < 10 && ore < 10) return "0" + std::string(1, static_cast<char>('0' + TroncaLimitato(ore, 9))) + d;
  return ScriviParteIntera(CifreOre(x), d, true);
}


// FormattaNumero; with letto, also the value its text reads back as.
std::string Formatta(int codice, bool vuotoSeZero, double x, double* letto) {
  if (letto) *letto = std::numeric_limits<double>::quiet_NaN();
  if (vuotoSeZero && NumeroZero(x)) {
    if (letto) *letto = 0;
    return "";
  }
  if (!std::isfinite(x)) return "Errore...";

  bool negativo = false;
  std::string risultato;
  if (codice == 20) {
    risultato = FormattaOre(x, negativo);
  } else {
    const int k = DecimaliCodice(codice);
    const double n = ValoreMostrato(codice, x, k);
    if (!std::isfinite(n)) return "Errore...";
    // The digits of the whole number, exact, at least k + 1 of them, in place.
    char cifre[400];
    const size_t spazio = 8;  // room for the leading zeros of a value below 1
    // A whole number below 10^18 is exact as an integer, whose digits come cheaper.
    const double a = std::fabs(n);
    auto [fine, ec] = a < 1e18 ? std::to_chars(cifre + spazio, cifre + sizeof(cifre), static_cast<uint64_t>(a))
                               : std::to_chars(cifre + spazio, cifre + sizeof(cifre), a, std::chars_format::fixed, 0);
    if (ec != std::errc()) return "Errore...";
    negativo = n < 0;
    char* inizio = cifre + spazio;
    while (fine - inizio <= k) *--inizio = '0';
    std::string_view w(inizio, static_cast<size_t>(fine - inizio));

    char decimali[16];
    std::string_view d;
    if (k != 0) {
      const std::string_view dec = w.substr(w.size() - k);
      w.remove_suffix(static_cast<size_t>(k));
      if (dec.find_first_not_of('0') == std::string_view::npos) {
        d = ZeroDecimali(codice);
      } else {
        decimali[0] = ',';
        dec.copy(decimali + 1, dec.size());
        size_t lung = dec.size() + 1;
        size_t minimo = 0;
        switch (codice) {
          case 11: case 14: case 17: case 26: minimo = 1; break;
          case 23: case 24: case 28: minimo = 3; break;
          default: break;
        }
        if (minimo != 0) {
          while (lung > minimo && decimali[lung - 1] == '0') --lung;
        }
        d = std::string_view(decimali, lung);
      }
    }
    risultato = ScriviParteIntera(w, d, codice != 0);
    // The reader takes the shown digits (correctly rounded, as n / 10^k is), rounds them for the
    // code and puts the sign back unless the value is zero.
    // Codes below zero read their thousands mark as a decimal one: left to the reader.
    if (letto && codice >= 0 && risultato != "Errore...") {
      const double v = ArrotondaNumero(codice, std::fabs(n) / PotenzaDieci(k));
      // Past a double's digits at the code's decimals the text is not read back.
      if (std::fabs(v) * PotenzaDieci(DecimaliCodice(codice)) < 0x1p53) *letto = negativo && v != 0 ? -v : v;
    }
  }
  if (risultato == "Errore...") return risultato;

  // A negative value that shows as zero ("0", "0,00", "00:00") gets no sign.
  if (negativo && risultato.find_first_of("123456789") != std::string::npos) risultato.insert(0, 1, '-');
  if (vuotoSeZero && risultato == "0") risultato.clear();
  if (codice >= 5 && codice <= 8 && !risultato.empty()) risultato += ",00";
  return risultato;
}


}  // namespace riferimento

class FormatoRapidoTest : public qortest::QorTest {};

TEST_F(FormatoRapidoTest, TheSameTextAndValueAsTheGeneralFormatter) {
  std::vector<int> codici = {-1000, -5, -1, 9, 19, 99};
  for (int c = 0; c <= 28; ++c) codici.push_back(c);
  std::vector<double> valori = {0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.5, -0.5, 1, -1, 9.995, 999.995, 1000,
                                -1000, 999999.5, 1e15, -1e15, 123456789012345.67, 1e17, 1e18, 9.99e18, 1e22, 1e24,
                                1e30, -1e30, 0.0000009, -0.0000009, 0.000001, 2147483647.5, -2147483647.5,
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};
  std::mt19937_64 g(20261213);
  std::uniform_real_distribution<double> esponente(-9, 26);
  std::uniform_int_distribution<int> centesimi(-10000000, 10000000);
  for (int i = 0; i < 6000; ++i) {
    const double x = std::pow(10.0, esponente(g));
    valori.push_back(i % 2 ? -x : x);
    valori.push_back(centesimi(g) / 100.0);      // amounts as typed
    valori.push_back(centesimi(g) / 1000.0 + 0.0005);  // halves at the third decimal
  }
  int confronti = 0;
  for (const bool spazio : {false, true}) {
    OpzioniNumeri.MigliaiaConSpazio = spazio;
    for (const int c : codici)
      for (const bool vuoto : {false, true})
        for (const double x : valori) {
          double letto = 0, lettoAtteso = 0;
          const std::string testo = FormattaNumeroLetto(c, vuoto, x, letto);
          const std::string atteso = riferimento::Formatta(c, vuoto, x, &lettoAtteso);
          ASSERT_EQ(testo, atteso) << "codice " << c << " vuoto " << vuoto << " x " << x;
          ASSERT_EQ(FormattaNumero(c, vuoto, x), atteso);
          // The value alone, without the text, reads the same.
          const double soloLetto = LettoDiNumero(c, vuoto, x);
          if (std::isnan(lettoAtteso)) {
            ASSERT_TRUE(std::isnan(letto)) << c << " " << x;
            ASSERT_TRUE(std::isnan(soloLetto)) << c << " " << x;
          } else {
            ASSERT_EQ(letto, lettoAtteso) << c << " " << x;
            ASSERT_EQ(soloLetto, lettoAtteso) << c << " " << x;
          }
          ++confronti;
        }
  }
  EXPECT_GT(confronti, 1000000);
}

}  // namespace qolibNumRapido_test
