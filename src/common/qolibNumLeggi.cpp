// The readers of typed numbers: a plain number first, then (while EspressioniAbilitate is on)
// an expression; those that warn show "Valore numerico errato".
#include "common/qolibNumLeggi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/qoDomand.h"
#include "common/qolibEspr.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"

std::string ConvertiIntervalloOre(const std::string& testo) {
  size_t p1 = testo.find(':');
  if (p1 == std::string::npos || testo.find('-') == std::string::npos) return testo;
  size_t p2 = testo.find('-', p1 + 1);
  if (p2 == std::string::npos) return testo;
  size_t p3 = testo.find(':', p2 + 1);
  if (p3 == std::string::npos) return testo;
  bool errore = false;
  int h1 = LeggiIntero(testo.substr(0, p1), errore);
  int m1 = LeggiIntero(testo.substr(p1 + 1, p2 - p1 - 1), errore);
  int h2 = LeggiIntero(testo.substr(p2 + 1, p3 - p2 - 1), errore);
  int m2 = LeggiIntero(testo.substr(p3 + 1), errore);
  if (errore) return testo;
  long long fineOre = h2;
  if (h2 < h1) fineOre += 24;  // a span over midnight
  auto centesimi = [](int m) {
    std::string s = std::to_string(static_cast<long long>(std::nearbyint(m * 100.0 / 60)));
    return s.size() < 2 ? "0" + s : s;
  };
  return std::to_string(fineOre) + "," + centesimi(m2) + "-" + std::to_string(h1) + "," + centesimi(m1);
}

namespace qolibNumLeggi {
// A text the cleaning steps would give back unchanged: no blank at its ends, printable ASCII only,
// no hour span. Grids read their amounts thousands of times, and those steps copy the text thrice.
bool GiaPulito(const std::string& testo) {
  auto u = [](char c) { return static_cast<unsigned char>(c); };
  if (testo.empty() || u(testo.front()) <= 32 || u(testo.back()) <= 32) return false;
  for (char c : testo)
    if (u(c) < 32 || u(c) > 127 || c == ':') return false;
  return true;
}

// An amount as grids show it: an optional "-", whole digits (with " " before each group of three,
// or "." when a "," follows, or none), an optional "," and one to four decimals, fifteen digits
// at most. Read as the general
// reading reads it (the same digits to the same conversion, then the same rounding) without its
// copies of the text; false for any other text, which takes the general reading.
bool LeggiImportoSemplice(const std::string& testo, int codice, double& valore) {
  if (codice == 20) return false;  // minutes after the hours
  const size_t n = testo.size();
  size_t i = testo.empty() || testo[0] != '-' ? 0 : 1;
  const bool negativo = i == 1;
  char cifre[24];
  size_t k = 0, gruppo = 0, intere = 0;
  bool segni = false, punti = false;
  for (; i < n && testo[i] != ','; ++i) {
    const char c = testo[i];
    if (c == '.' || c == ' ') {
      // A thousands mark after one to three digits, then only after groups of three.
      if (intere == 0 || (segni ? gruppo != 3 : gruppo > 3)) return false;
      segni = true;
      punti = punti || c == '.';
      gruppo = 0;
      continue;
    }
    if (c < '0' || c > '9' || k >= 15) return false;
    cifre[k++] = c;
    ++gruppo, ++intere;
  }
  // Thousands marks with no decimal mark after them may be read as one.
  if (intere == 0 || (segni && gruppo != 3) || (punti && i == n)) return false;
  if (i < n) {
    const size_t decimali = n - i - 1;
    if (decimali < 1 || decimali > 4 || k + decimali > 15) return false;
    cifre[k++] = '.';
    for (++i; i < n; ++i) {
      if (testo[i] < '0' || testo[i] > '9') return false;
      cifre[k++] = testo[i];
    }
  }
  double v = 0;
  const auto [fine, ec] = std::from_chars(cifre, cifre + k, v);
  if (ec != std::errc() || fine != cifre + k) return false;
  v = ArrotondaNumero(codice, v);
  valore = negativo && v != 0 ? -v : v;
  return true;
}
}  // namespace qolibNumLeggi

bool ValoreLeggibile(int codice, double valore) {
  return std::isfinite(valore) && !OltreLaPrecisione(codice, valore) &&
         !(std::fabs(valore) >= 1e15 && FormattaNumero(codice, false, valore) == "Errore...");
}

bool ConvertiTestoNumero(const std::string& testo, double& valore, int codice) {
  std::string pulito;
  const std::string& s =
      qolibNumLeggi::GiaPulito(testo) ? testo : (pulito = ConvertiIntervalloOre(FiltraAscii(TogliSpazi(testo))));
  bool letto = qolibNumLeggi::LeggiImportoSemplice(s, codice, valore) || ConvertiNumeroSemplice(s, valore, codice);
  if (!letto && OpzioniNumeri.EspressioniAbilitate) {
    int posizione = 0;
    int errore = 0;
    valore = CalcolaEspressione(s, posizione, errore);
    letto = errore == 0;
  }
  // A value that no field can show (it would read "Errore...") is refused like a bad text, and so
  // is one a double cannot carry to the code's decimals: 10^21 would show as
  // "999999999999999916113,92", digits nobody typed.
  if (letto && !ValoreLeggibile(codice, valore)) letto = false;
  if (!letto) valore = 0;
  return letto;
}

double LeggiNumero(const std::string& testo, int codice, bool& errore) {
  double v = 0;
  if (ConvertiTestoNumero(testo, v, codice)) return v;
  errore = true;
  return 0;
}

double LeggiNumeroOZero(const std::string& testo, int codice) {
  bool errore = false;
  return LeggiNumero(testo, codice, errore);
}

double LeggiNumeroAvvisa(const std::string& testo, int codice) {
  bool errore = false;
  double v = LeggiNumero(testo, codice, errore);
  if (errore) MostraErrore("Valore numerico errato (" + testo + ")");
  return v;
}

int LeggiIntero(const std::string& testo, bool& errore) {
  // Plain digits (the common case: grids read their numbers column by column) read as the full
  // reading below would read them, without its copies of the text.
  if (!testo.empty() && testo.size() <= 9 &&
      std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = 0;
    for (char c : testo) n = n * 10 + (c - '0');
    return n;
  }
  double v = 0;
  if (ConvertiTestoNumero(testo, v, 0)) {
    v = std::nearbyint(v);
    // A value no 32-bit integer can hold is refused like a bad text.
    if (v >= -2147483648.0 && v <= 2147483647.0) return static_cast<int>(v);
  }
  errore = true;
  return 0;
}

int LeggiInteroOZero(const std::string& testo) {
  bool errore = false;
  return LeggiIntero(testo, errore);
}

int LeggiInteroAvvisa(const std::string& testo) {
  bool errore = false;
  int n = LeggiIntero(testo, errore);
  if (errore) MostraErrore("Valore numerico errato (" + testo + ")");
  return n;
}

void SegnalaDatiErrati(bool errore, const std::string& dove) {
  if (!errore) return;
  std::string testo = "Dati numerici errati";
  if (!dove.empty()) testo += " in: " + dove;
  MostraErrore(testo);
}

std::string ControllaNumero(const std::string& testo, int codice) {
  double v = 0;
  if (ConvertiTestoNumero(testo, v, codice)) return FormattaNumero(codice, true, v);
  MostraErrore("Valore numerico errato (" + testo + ")");
  return testo;
}

std::string ControllaNumeroCodice(const std::string& testo, int codice) {
  std::string t = TogliSpazi(testo);
  if (t.empty()) return t;
  double v = 0;
  if (!ConvertiTestoNumero(t, v, codice)) {
    MostraErrore("Numero \"" + t + "\" errato");
    return t;
  }
  bool vuotoSeZero;
  switch (codice) {
    case 0: case 1: case 2: case 3: case 4: case 10: case 13: case 16: case 21: case 25:
      vuotoSeZero = false;
      break;
    default:
      vuotoSeZero = true;
      break;
  }
  return FormattaNumero(codice, vuotoSeZero, v);
}

double LeggiNumeroSeDigitato(const std::string& testo, double memorizzato, int codice, bool vuotoSeZero,
                             bool& errore) {
  const std::string t = TogliSpazi(testo);
  if (t == TogliSpazi(FormattaNumero(codice, vuotoSeZero, memorizzato))) return memorizzato;
  return t.empty() ? 0.0 : LeggiNumero(t, codice, errore);
}

double LeggiNumeroSeDigitato(const std::string& testo, double memorizzato, int codice, bool vuotoSeZero,
                             bool digitato, bool& errore) {
  if (!digitato) return LeggiNumeroSeDigitato(testo, memorizzato, codice, vuotoSeZero, errore);
  const std::string t = TogliSpazi(testo);
  return t.empty() ? 0.0 : LeggiNumero(t, codice, errore);
}

std::string RiformattaNumero(const std::string& testo, int codice, bool vuotoSeZero) {
  bool errore = false;
  double v = LeggiNumero(testo, codice, errore);
  if (errore) {
    MostraErrore("dati numerici errati");
    return testo;
  }
  return FormattaNumero(codice, vuotoSeZero, v);
}

std::string RiformattaCifreLimiti(const std::string& testo, int minimo, int massimo) {
  bool errore = false;
  int n = LeggiIntero(testo, errore);
  if (errore) {
    MostraErrore("dati numerici errati");
    return testo;
  }
  return FormattaNumero(0, true, LimitaValore(n, minimo, massimo));
}

std::string RiformattaInteroLimiti(const std::string& testo, int minimo, int massimo) {
  bool errore = false;
  int n = LeggiIntero(testo, errore);
  if (errore) {
    MostraErrore("dati numerici errati");
    return testo;
  }
  return FormattaInteroVuoto(LimitaValore(n, minimo, massimo));
}

std::string SommaTestiNumero(const std::string& testo1, const std::string& testo2, int codice) {
  return FormattaNumero(codice, true, LeggiNumeroOZero(testo1, codice) + LeggiNumeroOZero(testo2, codice));
}

std::string SommaValoreTesto(const std::string& testo, int codice, double x) {
  return FormattaNumero(codice, true, LeggiNumeroOZero(testo, codice) + x);
}

std::string DividiTestiNumero(const std::string& testo1, const std::string& testo2, int codice) {
  return FormattaNumero(codice, true, Dividi(LeggiNumeroOZero(testo1, codice), LeggiNumeroOZero(testo2, codice)));
}

std::string SommaTestiConErrore(const std::string& testo1, const std::string& testo2, int codice, bool& errore) {
  double a = LeggiNumero(testo1, codice, errore);
  double b = LeggiNumero(testo2, codice, errore);
  return FormattaNumero(codice, true, a + b);
}

int EstraiCampoIntero(std::string& testo) { return LeggiInteroOZero(EstraiCampo(testo)); }

int EstraiCampoInteroOppure(std::string& testo, int predefinito) {
  int n = EstraiCampoIntero(testo);
  return n == 0 ? predefinito : n;
}

// ---------------------------------------------------------------------------------------------
// Sorting

bool ConfrontaTesti(bool numerico, bool crescente, const std::string& a, const std::string& b) {
  if (numerico) {
    bool errore = false;
    double x = LeggiNumero(a, 17, errore);
    double y = LeggiNumero(b, 17, errore);
    if (!errore) return crescente ? x < y : x > y;
  }
  std::string ka = ChiaveOrdinamento(a);
  std::string kb = ChiaveOrdinamento(b);
  return crescente ? ka < kb : ka > kb;
}
