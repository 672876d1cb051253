// The arithmetic expressions that may be typed wherever a number is expected: 12*3,5, 100+22%,
// (1200-200)/3, SQRT(2). A rewriting pass gives commas, brackets, percentages, PI, the euro sign
// and "X" their meaning, then a recursive-descent parser computes the value.
#include <charconv>
#include <cmath>
#include <string>

#include "common/qolibEspr.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"

namespace {

constexpr double PiGreco = 3.14159265358979323846;

// Replaces the first occurrence of vecchio; true when there was one.
bool SostituisciPrimo(std::string& t, const std::string& vecchio, const std::string& nuovo) {
  size_t p = t.find(vecchio);
  if (p == std::string::npos) return false;
  t.replace(p, vecchio.size(), nuovo);
  return true;
}

bool CarattereNumero(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; }

enum class EsitoPercentuale { Nessuna, Trattata, NonValida };

// "200+10%" -> "200*1,1", "200-10%" -> "200*0,9", "200*10%" -> "200*0,1".
EsitoPercentuale TrattaPercentuale(std::string& t) {
  size_t q = t.find('%');
  if (q == std::string::npos) return EsitoPercentuale::Nessuna;
  size_t s = q;
  while (s >= 2 && CarattereNumero(t[s - 1])) --s;  // the number must be preceded by something
  if (s == q || s < 1) return EsitoPercentuale::NonValida;
  char operatore = t[s - 1];
  if (operatore != '*' && operatore != '+' && operatore != '-') return EsitoPercentuale::NonValida;
  double p = 0;
  if (!ConvertiNumeroSemplice(t.substr(s, q - s), p, 17)) return EsitoPercentuale::NonValida;
  double f = operatore == '+' ? 1 + p / 100 : operatore == '-' ? 1 - p / 100 : p / 100;
  // Without thousands separators: a grouped factor would not read back as one number.
  std::string fattore;
  const char separatore = OpzioniNumeri.MigliaiaConSpazio ? ' ' : '.';
  for (char c : FormattaNumero(17, false, f)) {
    if (c != separatore) fattore += c;
  }
  t.replace(s - 1, q - s + 2, "*" + fattore);
  return EsitoPercentuale::Trattata;
}

bool CarattereAmmesso(char c) {
  static const std::string ammessi = "%()*+-./0123456789^ABCDEFGILMNOPQRSTUXZ";
  return ammessi.find(c) != std::string::npos;
}

const char* const NomiFunzioni[] = {"ARR", "UZ",  "DCM",    "ARS", "TRN", "POS",  "ABS", "SQRT", "SQR",
                                    "SIN", "COS", "ARCTAN", "LN",  "ESP", "FATT", "LOG", "SSIN", "SCOS"};

class Analizzatore {
 public:
  explicit Analizzatore(const std::string& testo) : t_(testo) {}

  double Calcola() { return Espressione(); }
  // Where parsing stopped (0-based) and whether it stopped on something it could not read.
  size_t Posizione() const { return pos_; }
  bool Fermato() const { return fermo_; }
  int Errore() const { return errore_; }

 private:
  static constexpr int ProfonditaMassima = 500;

  char Corrente() const { return pos_ < t_.size() ? t_[pos_] : '\0'; }
  void SegnalaErrore(int codice) {
    if (errore_ == 0) errore_ = codice;
  }
  // A value no real can be (a root of a negative, an overflow) is an incorrect value.
  double Controlla(double v) {
    if (!std::isfinite(v)) {
      SegnalaErrore(6);
      return 0;
    }
    return v;
  }

  double Espressione() {
    double v = Termine();
    while (!fermo_ && (Corrente() == '+' || Corrente() == '-')) {
      char op = Corrente();
      ++pos_;
      double w = Termine();
      v = Controlla(op == '+' ? v + w : v - w);
    }
    return v;
  }

  double Termine() {
    double v = Potenza();
    while (!fermo_ && (Corrente() == '*' || Corrente() == '/')) {
      char op = Corrente();
      ++pos_;
      double w = Potenza();
      if (op == '*') {
        v = Controlla(v * w);
      } else if (w == 0) {
        SegnalaErrore(8);
      } else {
        v = Controlla(v / w);
      }
    }
    return v;
  }

  double Potenza() {
    double v = ConSegno();
    while (!fermo_ && Corrente() == '^') {
      ++pos_;
      double w = ConSegno();
      v = Eleva(v, w);
    }
    return v;
  }

  // x ^ y through the logarithm of the base; a negative base is allowed with a whole exponent
  // ((-2)^2 = 4), and a zero base with a positive one.
  double Eleva(double x, double y) {
    if (x > 0) return Controlla(std::pow(x, y));
    if (x == 0 && y > 0) return 0;
    if (x < 0 && y == std::trunc(y)) return Controlla(std::pow(x, y));
    SegnalaErrore(6);
    return 0;
  }

  double ConSegno() {
    if (Corrente() == '-') {
      ++pos_;
      return -Fattore();
    }
    return Fattore();
  }

  double Fattore() {
    if (fermo_) return 0;
    if (++profondita_ > ProfonditaMassima) {  // a nesting no one types: stop rather than overflow
      fermo_ = true;
      return 0;
    }
    double v = 0;
    char c = Corrente();
    if ((c >= '0' && c <= '9') || c == '.') {
      v = Numero();
    } else if (c == '(') {
      ++pos_;
      v = Espressione();
      if (!fermo_ && Corrente() == ')') ++pos_;
    } else {
      int funzione = -1;
      for (int i = 0; i < static_cast<int>(std::size(NomiFunzioni)); ++i) {
        const std::string nome = NomiFunzioni[i];
        if (t_.compare(pos_, nome.size(), nome) == 0) {
          funzione = i;
          pos_ += nome.size();
          break;
        }
      }
      if (funzione < 0) {
        fermo_ = true;  // nothing here starts a factor: the parse ends
      } else {
        double a = Fattore();
        v = fermo_ ? 0 : Applica(funzione, a);
      }
    }
    --profondita_;
    return v;
  }

  double Applica(int funzione, double x) {
    switch (funzione) {
      case 0: return std::nearbyint(x);                 // ARR
      case 1: return x > 0 ? 1 : 0;                     // UZ
      case 2: return ParteDecimale(x);                  // DCM
      case 3: return Controlla(std::nearbyint(x + 0.499999));  // ARS
      case 4: return std::trunc(x);                     // TRN
      case 5: return x >= 0 ? x : 0;                    // POS
      case 6: return std::fabs(x);                      // ABS
      case 7: return Controlla(std::sqrt(x));           // SQRT
      case 8: return Controlla(x * x);                  // SQR
      case 9: return std::sin(x);                       // SIN
      case 10: return std::cos(x);                      // COS
      case 11: return std::atan(x);                     // ARCTAN
      case 12: return Controlla(x > 0 ? std::log(x) : NAN);    // LN
      case 13: return Controlla(std::exp(x));           // ESP
      case 14: return Fattoriale(x);                    // FATT
      case 15: return Controlla(x > 0 ? std::log10(x) : NAN);  // LOG
      case 16: return std::sin(x * PiGreco / 180);      // SSIN
      default: return std::cos(x * PiGreco / 180);      // SCOS
    }
  }

  double Fattoriale(double x) {
    double n = std::trunc(x);
    if (n > 170) return Controlla(HUGE_VAL);  // beyond any real, and no loop of billions
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
  }

  double Numero() {
    size_t inizio = pos_;
    while ((Corrente() >= '0' && Corrente() <= '9') || Corrente() == '.') ++pos_;
    if (Corrente() == 'E' && pos_ + 1 < t_.size()) {
      char dopo = t_[pos_ + 1];
      if (dopo == '+' || dopo == '-' || (dopo >= '0' && dopo <= '9')) {
        pos_ += 2;
        while (Corrente() >= '0' && Corrente() <= '9') ++pos_;
      }
    }
    const std::string testo = t_.substr(inizio, pos_ - inizio);
    double v = 0;
    // A decimal mark with no digit ("," or "-.") is no number.
    if (testo.find_first_of("0123456789") == std::string::npos) {
      SegnalaErrore(6);
      return 0;
    }
    auto [fine, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    if (ec == std::errc() && fine == testo.data() + testo.size()) return v;
    // "1.234.5" with "." between thousands: read as a plain typed number, never as an expression.
    if (ConvertiNumeroSemplice(testo, v, 16)) return v;
    SegnalaErrore(6);
    return 0;
  }

  std::string t_;
  size_t pos_ = 0;
  int errore_ = 0;
  bool fermo_ = false;
  int profondita_ = 0;
};

// Expressions are off while one is computed, so that nothing it calls can come back here; the
// switch is then as it was (off stays off).
struct EspressioniSospese {
  const bool prima = OpzioniNumeri.EspressioniAbilitate;
  EspressioniSospese() { OpzioniNumeri.EspressioniAbilitate = false; }
  ~EspressioniSospese() { OpzioniNumeri.EspressioniAbilitate = prima; }
};

}  // namespace

std::string SostituisciEuro(const std::string& testo) {
  std::string t = testo;
  const std::string cambio = FormattaNumero(10, false, OpzioniNumeri.CambioLireEuro);
  SostituisciPrimo(t, "€", cambio);
  size_t p = Maiuscolo(t).find("EURO");
  if (p != std::string::npos) t.replace(p, 4, cambio);
  return t;
}

double CalcolaEspressione(const std::string& testo, int& posizione, int& errore) {
  EspressioniSospese sospese;
  posizione = 0;
  errore = 0;
  std::string t = TogliTuttiSpazi(SostituisciEuro(testo));
  if (t.empty()) return 0;

  t = Maiuscolo(t);
  t = SostituisciTesto(t, "EXP", "ESP");
  t = SostituisciCarattere(t, ':', '/');
  t = SostituisciCarattere(t, 'X', '*');
  bool percentuali = true;
  for (;;) {
    bool cambiato = false;
    cambiato |= SostituisciPrimo(t, "PI", "3.1415926536");
    cambiato |= SostituisciPrimo(t, "[", "(");
    cambiato |= SostituisciPrimo(t, "{", "(");
    cambiato |= SostituisciPrimo(t, "]", ")");
    cambiato |= SostituisciPrimo(t, "}", ")");
    cambiato |= SostituisciPrimo(t, ",", ".");
    if (percentuali) {
      switch (TrattaPercentuale(t)) {
        case EsitoPercentuale::Trattata: cambiato = true; break;
        case EsitoPercentuale::NonValida: percentuali = false; break;
        case EsitoPercentuale::Nessuna: break;
      }
    }
    if (!cambiato) break;
  }

  if (t.find("()") != std::string::npos) {
    errore = 1;
  } else if (t.find_first_of("()") != std::string::npos) {
    int conta = 0;
    for (char c : t) {
      if (c == '(') ++conta;
      if (c == ')') --conta;
      if (conta < 0) errore = 2;
    }
    if (conta > 0) errore = 3;
    if (conta < 0) errore = 4;
  }
  for (size_t i = 0; errore == 0 && i < t.size(); ++i) {
    if (!CarattereAmmesso(t[i])) errore = 5;
  }
  if (errore != 0) return 0;

  if (t[0] == '.' && t.size() > 1 && t[1] >= '0' && t[1] <= '9') t.insert(0, 1, '0');
  if (t[0] == '+') t.erase(0, 1);
  Analizzatore analizzatore(t);
  double valore = analizzatore.Calcola();
  errore = analizzatore.Errore();
  if (analizzatore.Fermato() || analizzatore.Posizione() < t.size()) errore = 10;
  posizione = static_cast<int>(analizzatore.Posizione()) + 1;
  return errore == 0 ? valore : 0;
}

std::string MessaggioErroreEspressione(int codice) {
  switch (codice) {
    case 1: return "coppia di parentesi nulla \"()\"";
    case 2: return " \")\" inattesa";
    case 3: return "manca \")\"";
    case 4: return "manca \"(\"";
    case 5: return "carattere non riconosciuto";
    case 6: return "valore numerico non corretto";
    case 7: return "espressione errata";
    case 8: return "divisione per 0";
    case 9: return "espressione errata";
    case 10: return "nell'espressione";
    default: return "";
  }
}
