#include "common/qolibNum.h"
#include "common/qolibNumLetto.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdint>
#include <string_view>

#include "common/qoServizi.h"
#include "common/qolibTxt.h"

RecOpzioniNumeri OpzioniNumeri;

void AzzeraOpzioniNumeri() { OpzioniNumeri = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraOpzioniNumeri);

int DecimaliCodice(int codice) {
  switch (codice) {
    case 21: case 22: return 1;
    case 10: case 11: case 12: case 20: return 2;
    case 13: case 14: case 15: case 23: return 3;
    case 16: case 17: case 18: case 24: return 4;
    case 25: case 26: case 27: case 28: return 6;
    default: return 0;
  }
}

bool OltreLaPrecisione(int codice, double x) {
  static const double kPotenze[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  return std::fabs(x) * kPotenze[DecimaliCodice(codice)] >= 0x1p53;
}

namespace {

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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rounding

int64_t Round(double x) {
  double r = std::nearbyint(x);
  if (std::isnan(r)) return 0;
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

double ArrotondaIntero(double x) {
  if (x >= 2147483648.0 || x <= -2147483647.0) {
    return x > 0 ? std::trunc(x + 0.49999) : std::trunc(x - 0.49999);
  }
  return std::nearbyint(x + 0.00001);
}

double ArrotondaNumero(int codice, double x) {
  if (!OpzioniNumeri.ArrotondamentoAttivo) return x;
  return ArrotondaCodice(codice, x);
}

double ArrotondaCodice(int codice, double x) {
  if (codice < 0) {
    double n = NegativoDiCodice(codice);
    return ArrotondaMetaDaZero(Dividi(x, n)) * n;
  }
  switch (codice) {
    case 0: case 1: case 5: return ArrotondaMetaDaZero(x);
    default: break;
  }
  if (double u = UnitaArrotondamento(codice); u != 0) return ArrotondaMetaDaZero(x / u) * u;
  if (int k = DecimaliCodice(codice); k != 0) {
    double p = PotenzaDieci(k);
    return ArrotondaMetaDaZero(x * p) / p;
  }
  return x;  // 9, 19 and the unknown codes
}

namespace {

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

}  // namespace

namespace {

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
    // The usual text, short enough to keep its separators, is put together in place: an amount a
    // row of every list and search. Its sign shows unless the value is zero (the shown digits are
    // exactly those of n), and a zero is "0" only for codes without decimals.
    const bool gruppi = codice != 0;
    const size_t separatori = gruppi && !w.empty() ? (w.size() - 1) / 3 : 0;
    if (w.size() + d.size() + separatori <= 24) {
      if (letto && codice >= 0) {
        const double v = ArrotondaNumero(codice, a / PotenzaDieci(k));
        if (!OltreLaPrecisione(codice, v)) *letto = negativo && v != 0 ? -v : v;
      }
      char testo[40];
      size_t lung = 0;
      if (negativo && a != 0) testo[lung++] = '-';
      const char sep = OpzioniNumeri.MigliaiaConSpazio ? ' ' : '.';
      for (size_t i = 0; i < w.size(); ++i) {
        if (separatori && i > 0 && (w.size() - i) % 3 == 0) testo[lung++] = sep;
        testo[lung++] = w[i];
      }
      d.copy(testo + lung, d.size());
      lung += d.size();
      if (vuotoSeZero && lung == 1 && testo[0] == '0') return std::string();
      if (codice >= 5 && codice <= 8) {
        testo[lung++] = ',';
        testo[lung++] = '0';
        testo[lung++] = '0';
      }
      return std::string(testo, lung);
    }
    risultato = ScriviParteIntera(w, d, gruppi);
    // The reader takes the shown digits (correctly rounded, as n / 10^k is), rounds them for the
    // code and puts the sign back unless the value is zero.
    // Codes below zero read their thousands mark as a decimal one: left to the reader.
    if (letto && codice >= 0 && risultato != "Errore...") {
      const double v = ArrotondaNumero(codice, std::fabs(n) / PotenzaDieci(k));
      if (!OltreLaPrecisione(codice, v)) *letto = negativo && v != 0 ? -v : v;
    }
  }
  if (risultato == "Errore...") return risultato;

  // A negative value that shows as zero ("0", "0,00", "00:00") gets no sign.
  if (negativo && risultato.find_first_of("123456789") != std::string::npos) risultato.insert(0, 1, '-');
  if (vuotoSeZero && risultato == "0") risultato.clear();
  if (codice >= 5 && codice <= 8 && !risultato.empty()) risultato += ",00";
  return risultato;
}

}  // namespace

std::string FormattaNumero(int codice, bool vuotoSeZero, double x) { return Formatta(codice, vuotoSeZero, x, nullptr); }

double LettoDiNumero(int codice, bool vuotoSeZero, double x) {
  if (vuotoSeZero && NumeroZero(x)) return 0;
  if (!std::isfinite(x) || codice < 0 || codice == 20) return std::numeric_limits<double>::quiet_NaN();
  const int k = DecimaliCodice(codice);
  const double n = ValoreMostrato(codice, x, k);
  // A text long enough to be written another way is left to the formatter itself.
  if (!std::isfinite(n) || std::fabs(n) >= 1e12) {
    double letto = 0;
    Formatta(codice, vuotoSeZero, x, &letto);
    return letto;
  }
  const double v = ArrotondaNumero(codice, std::fabs(n) / PotenzaDieci(k));
  if (OltreLaPrecisione(codice, v)) return std::numeric_limits<double>::quiet_NaN();
  return n < 0 && v != 0 ? -v : v;
}

std::string FormattaNumeroLetto(int codice, bool vuotoSeZero, double x, double& letto) {
  return Formatta(codice, vuotoSeZero, x, &letto);
}

std::string ArrotondaFormatta(double& x, int codice, bool vuotoSeZero) {
  x = ArrotondaNumero(codice, x);
  return FormattaNumero(codice, vuotoSeZero, x);
}

double CalcolaTolleranza(int codice) {
  switch (codice) {
    case 0: case 1: case 5: return 0.4;
    case 2: case 6: return 4;
    case 3: case 7: return 40;
    case 4: case 8: return 400;
    case 21: case 22: return 0.04;
    case 10: case 11: case 12: case 20: return 0.004;
    case 13: case 14: case 15: case 23: return 0.0004;
    case 16: case 17: case 18: case 24: return 0.00004;
    case 25: case 26: case 27: case 28: return 0.0000004;
    default: return 0;
  }
}

bool DifferiscePiuDi(double x, double y, double tolleranza) { return std::fabs(x - y) > tolleranza; }

bool NumeroZero(double x) { return x >= -0.0000009 && x <= 0.0000009; }
bool NumeroNonZero(double x) { return x < -0.0000009 || x > 0.0000009; }

double Dividi(double a, double b) { return b == 0 ? 0 : a / b; }

std::vector<int64_t> RateInCentesimi(double totale, int rate) {
  const int n = std::max(rate, 1);
  // A total no document reaches (a damaged file) is held where the cents still fit.
  const int64_t centesimi = std::llround(std::clamp(std::isnan(totale) ? 0.0 : totale, -1e15, 1e15) * 100);
  const int64_t quota = std::llround(static_cast<double>(centesimi) / n);
  std::vector<int64_t> v(static_cast<size_t>(n), quota);
  v.back() = centesimi - quota * (n - 1);
  return v;
}

int DividiIntero(int a, int b) {
  if (b == 0) return 0;
  if (a == INT_MIN && b == -1) return INT_MAX;  // the one quotient an int cannot hold
  return a / b;
}

double ParteDecimale(double x) {
  double c = x - std::trunc(x);
  return c > 0.9999999 ? 0 : c;
}

// ---------------------------------------------------------------------------------------------
// Integer and padding formatters

std::string FormattaIntero(int n) { return FormattaNumero(1, false, n); }
std::string FormattaInteroVuoto(int n) {
  if (n <= 0) return FormattaNumero(1, true, n);
  // Positive whole numbers (the line numbers of long lists) straight to digits grouped by three,
  // as the general format writes them.
  char cifre[16];
  const auto fine = std::to_chars(cifre, cifre + sizeof cifre, n).ptr;
  const int quante = static_cast<int>(fine - cifre);
  const char sep = OpzioniNumeri.MigliaiaConSpazio ? ' ' : '.';
  char testo[24];
  int k = 0;
  for (int i = 0, gruppo = quante % 3 == 0 ? 3 : quante % 3; i < quante; ++i, --gruppo) {
    if (gruppo == 0) {
      testo[k++] = sep;
      gruppo = 3;
    }
    testo[k++] = cifre[i];
  }
  return std::string(testo, k);
}
std::string FormattaCifreVuoto(int n) { return FormattaNumero(0, true, n); }

std::string FormattaInteroZero(int n) {
  std::string s = FormattaIntero(n);
  return n >= 0 && n <= 9 ? "0" + s : s;
}

std::string FormattaInteroSpazio(int n) {
  std::string s = FormattaInteroVuoto(n);
  return n >= 0 && n <= 9 ? " " + s : s;
}

std::string ConvertiInteroZero(int n) {
  std::string s = std::to_string(n);
  return n >= 0 && n <= 9 ? "0" + s : s;
}

std::string CompletaDueCifre(const std::string& testo) {
  if (testo.size() == 1 && testo[0] >= '1' && testo[0] <= '9') return "0" + testo;
  return testo;
}

std::string FormattaDueCifre(int n) {
  if (n <= 0) return "00";
  // Days, months and instalments: two digits written directly.
  if (n < 100) return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  return std::to_string(n);
}

std::string FormattaAnnoBreve(int n) { return FormattaDueCifre(n % 100); }

std::string RiempiZeri(const std::string& testo, int larghezza) {
  int mancano = larghezza - static_cast<int>(testo.size());
  if (mancano <= 0) return testo;
  if (mancano > 30) mancano = 30;
  return std::string(mancano, '0') + testo;
}

std::string FissaLunghezzaZeri(const std::string& testo, int larghezza) {
  if (larghezza <= 0) return "";
  std::string s = RiempiZeri(testo, larghezza);
  if (static_cast<int>(s.size()) > larghezza) s.resize(larghezza);
  return s;
}

std::string FormattaInteroZeri(int n, int larghezza) {
  return FissaLunghezzaZeri(FormattaNumero(0, false, n), larghezza);
}

std::string FormattaQuattroCifre(int n) { return FormattaInteroZeri(n, 4); }

std::string IncolonnaDestra(const std::string& testo, int larghezza) {
  if (larghezza <= 0) return "";
  int mancano = larghezza - static_cast<int>(testo.size());
  std::string s = testo;
  if (mancano > 0) s.insert(0, std::min(mancano, 252), ' ');
  if (static_cast<int>(s.size()) > larghezza) s.resize(larghezza);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Limits of integers

int LimitaValore(int x, int minimo, int massimo) {
  if (x <= minimo || massimo <= minimo) return minimo;
  return x < massimo ? x : massimo;
}

int ValoreMassimo(int a, int b) { return a > b ? a : b; }

int ValoreEntroLimiti(int x, int basso, int alto) { return basso < x && x < alto ? x : alto; }

int LimitaIndice(int indice, int conteggio) {
  if (indice == 0) return 0;
  if (indice < conteggio) return indice;
  return conteggio - 1;
}

// ---------------------------------------------------------------------------------------------
// Plain typed numbers (the readers that take expressions too are in qolibNumLeggi.cpp)

std::string NormalizzaSeparatori(const std::string& testo) {
  if (OpzioniNumeri.MigliaiaConSpazio || testo.find('.') == std::string::npos) return testo;
  std::string s = testo;
  if (s.find(',') == std::string::npos) {
    // A lone "." may be the decimal mark; at most one is taken as such.
    const size_t n = s.size();
    if (s[0] == '.') {
      s = "0," + s.substr(1);
    } else if (s.compare(0, 2, "0.") == 0) {
      s[1] = ',';
    } else if (s.compare(0, 3, "-0.") == 0) {
      s[2] = ',';
    } else if (n >= 3 && s[n - 2] == '.') {
      s[n - 2] = ',';
    } else if (n >= 4 && s[n - 3] == '.') {
      s[n - 3] = ',';
    }
  }
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    if (c != '.') r += c;
  }
  return r;
}

namespace {

bool SoloCifre(const std::string& s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Reads the whole part and the decimals of a text already stripped of its sign and rewritten;
// false when it is not a plain number.
bool LeggiNumeroSemplice(const std::string& s, int codice, double& valore) {
  const int n = static_cast<int>(s.size());
  int p = 0;  // 1-based position of the decimal mark, 0 when none
  for (int i = n - 1; i >= 1 && i >= n - 6; --i) {
    if (s[i - 1] == ',' || s[i - 1] == '.') {
      p = i;
      break;
    }
  }
  std::string decimali;
  std::string intera = s;
  if (p != 0) {
    decimali = s.substr(p);
    intera = s.substr(0, p - 1);
    if (!SoloCifre(decimali)) return false;
  }
  // Whole part from the right: after every group of three digits one " " or "." may follow.
  std::string cifre;
  int gruppo = 0;
  for (int i = static_cast<int>(intera.size()) - 1; i >= 0; --i) {
    char c = intera[i];
    if (gruppo == 3) {
      gruppo = 0;
      if (c == ' ' || c == '.') continue;
    }
    if (c < '0' || c > '9') return false;
    cifre += c;
    ++gruppo;
  }
  // A decimal mark alone is no number.
  if (cifre.empty() && decimali.empty()) return false;
  std::string testoNumero(cifre.rbegin(), cifre.rend());
  if (testoNumero.empty()) testoNumero = "0";
  if (codice == 20 && !decimali.empty()) {
    // Minutes after the hours: turned into hundredths of an hour.
    double intero = 0;
    auto [fine, ec] = std::from_chars(testoNumero.data(), testoNumero.data() + testoNumero.size(), intero);
    if (ec != std::errc()) return false;
    double g = 0;
    for (char c : decimali) g = g * 10 + (c - '0');
    valore = intero + std::nearbyint(g * 100 / 60) / 100;
    return true;
  }
  if (!decimali.empty()) testoNumero += "." + decimali;
  auto [fine, ec] = std::from_chars(testoNumero.data(), testoNumero.data() + testoNumero.size(), valore);
  return ec == std::errc() && fine == testoNumero.data() + testoNumero.size();
}

}  // namespace

bool ConvertiNumeroSemplice(const std::string& testo, double& valore, int codice) {
  std::string s = testo;
  if (s.empty()) {
    valore = 0;
    return true;
  }
  bool negativo = false;
  if (s[0] == '-') {
    negativo = true;
    s.erase(0, 1);
  }
  // "5+" is 5000, "5++" 5000000.
  size_t piu = 0;
  while (!s.empty() && s.back() == '+') {
    s.pop_back();
    ++piu;
  }
  // A sign or a "+" alone is no number.
  if (s.empty()) {
    valore = 0;
    return false;
  }
  for (size_t i = 0; i < piu; ++i) s += "000";
  if (codice == 20) {
    for (char& c : s) {
      if (c == ':') c = ',';
    }
  }
  if (codice >= 0) s = NormalizzaSeparatori(s);
  double v = 0;
  if (LeggiNumeroSemplice(s, codice, v)) {
    v = ArrotondaNumero(codice, v);
    valore = negativo && v != 0 ? -v : v;
    return true;
  }
  valore = 0;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Positions, counts and bit flags

int CentraPosizione(int inizio, int dimensione, int propria) {
  long long p = static_cast<long long>(inizio) + (static_cast<long long>(dimensione) - propria) / 2;
  if (p < 1) return 1;
  return p > INT_MAX ? INT_MAX : static_cast<int>(p);
}

int SommaFinoA(int n) {
  if (n <= 0) return 0;
  long long s = static_cast<long long>(n) * (static_cast<long long>(n) + 1) / 2;
  return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}

std::string ScegliPlurale(int conteggio, const std::string& singolare, const std::string& plurale) {
  return conteggio < 2 ? singolare : plurale;
}

int DueAllaN(int n) {
  if (n <= 0) return 1;
  if (n > 31) return 0;
  return static_cast<int>(static_cast<uint32_t>(1) << n);  // n = 31 gives the sign bit
}

bool ControllaBit(int maschera, int n) { return (maschera & DueAllaN(n - 1)) > 0; }

int ValoreBit(bool flag, int n) { return flag ? DueAllaN(n - 1) : 0; }

int ValoreBitMantenuto(bool flag, int maschera, int n) {
  return flag || ControllaBit(maschera, n) ? DueAllaN(n - 1) : 0;
}

// ---------------------------------------------------------------------------------------------
// Colours in cell texts

std::string TogliColoreTesto(const std::string& testo) {
  size_t p = testo.rfind('#');
  std::string parte = p == std::string::npos ? testo : testo.substr(0, p);
  if (parte.empty() || SoloCifre(parte)) return "";
  return TogliSpazi(parte);
}

std::string LeggiColoreTesto(const std::string& testo) {
  size_t p = testo.rfind('#');
  std::string parte = p == std::string::npos ? testo : testo.substr(p + 1);
  if (parte.size() > 20) parte.resize(20);
  return EstraiCifre(parte);
}

std::string ImpostaColoreTesto(const std::string& testo, TColor colore) {
  std::string s = AggiungiSuffissoSpazio(TogliColoreTesto(testo), " #");
  // Written as the signed 32-bit number the settings have always held.
  if (colore != 0) s += std::to_string(static_cast<int32_t>(colore));
  return s;
}

TColor RegolaLuminosita(TColor colore, int delta) {
  int32_t c = static_cast<int32_t>(ResolveColor(colore));
  if (c < 0) c = c == INT32_MIN ? INT32_MAX : -c;
  int r = c & 0xFF;
  int g = (c >> 8) & 0xFF;
  int b = (c >> 16) & 0xFF;
  int media = (r + g + b) / 3;
  double f = Dividi(LimitaValore(media + delta, 0, 255), media);
  auto canale = [f](int v) { return LimitaValore(static_cast<int>(std::nearbyint(v * f)), 0, 255); };
  return static_cast<TColor>(canale(b) * 65536 + canale(g) * 256 + canale(r));
}

// ---------------------------------------------------------------------------------------------
// Sorting

std::string ChiaveOrdinamento(const std::string& testo) {
  return Maiuscolo(OpzioniNumeri.OrdinaSoloAlfanumerici ? EstraiAlfanumerici(testo) : testo);
}

int ConfrontaChiaviOrdinamento(const std::string& a, const std::string& b) {
  const bool tutti = !OpzioniNumeri.OrdinaSoloAlfanumerici;
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && !tutti && !CarattereAlfanumerico(a[i])) ++i;
    while (j < b.size() && !tutti && !CarattereAlfanumerico(b[j])) ++j;
    if (i == a.size() || j == b.size()) return (i < a.size()) - (j < b.size());
    // As the keys' strings compare: byte by byte, unsigned; equal bytes fold alike.
    if (a[i] != b[j]) {
      const auto x = static_cast<unsigned char>(MaiuscoloCarattere(a[i])),
                 y = static_cast<unsigned char>(MaiuscoloCarattere(b[j]));
      if (x != y) return x < y ? -1 : 1;
    }
    ++i, ++j;
  }
}
