// Amounts in Italian words (cheques, receipts, documents) and title case of names typed in capitals.
#include <cmath>
#include <cstdint>

#include "common/qolibNum.h"
#include "common/qolibParole.h"
#include "common/qolibTxt.h"

namespace {

const char* const kCifreParole[10] = {"", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"};
const char* const kDieci[10] = {"dieci",       "undici",     "dodici",   "tredici",    "quattordici",
                                "quindici",    "sedici",     "diciassette", "diciotto", "diciannove"};
const char* const kDecine[10] = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta",
                                 "ottanta", "novanta"};
const char* const kCentinaia[10] = {"",           "cento",      "duecento", "trecento",  "quattrocento",
                                    "cinquecento", "seicento",  "settecento", "ottocento", "novecento"};

bool Vocale(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// Appends a word dropping the last vowel before a word that begins with one
// (venti + otto -> ventotto, cento + uno -> centuno).
void AggiungiElidendo(std::string& r, const std::string& parola) {
  if (parola.empty()) return;
  if (!r.empty() && Vocale(r.back()) && Vocale(parola.front())) r.pop_back();
  r += parola;
}

// A group of three digits, 1 to 999. Elision works inside a group only: after a group word
// nothing is dropped (duemilaotto, milleuno).
std::string Gruppo(int n) {
  std::string r = kCentinaia[n / 100];
  const int d = n % 100;
  if (d >= 10 && d <= 19) {
    AggiungiElidendo(r, kDieci[d - 10]);
  } else {
    AggiungiElidendo(r, kDecine[d / 10]);
    AggiungiElidendo(r, kCifreParole[d % 10]);
  }
  return r;
}

std::string InLettere(double x) {
  std::string r;
  NumeroInLettere(r, x);
  return r;
}

const char* const kArticoli[] = {"Il", "Lo", "La", "I",   "Gli", "Le",  "Di",  "A",   "Da",    "In",
                                 "Con", "Su", "Per", "Tra", "Fra", "Un",  "Una", "Uno", "E",     "O",
                                 "U",  "Dal", "Dai", "Del", "Dagli", "Degli"};

// Upper case, then every word (a run of A-Z and ".") of two or more characters lower case after
// its first character, except Roman numerals when romani is set.
std::string MaiuscoleParole(const std::string& testo, bool romani) {
  std::string r = Maiuscolo(testo);
  auto chiudi = [&](size_t inizio, size_t fine) {
    if (fine - inizio < 2) return;
    if (romani && TestoRomano(r.substr(inizio, fine - inizio))) return;
    for (size_t i = inizio + 1; i < fine; ++i)
      if (r[i] != '.') r[i] = static_cast<char>(r[i] + 32);
  };
  size_t inizio = 0;
  bool inParola = false;
  for (size_t i = 0; i < r.size(); ++i) {
    const bool lettera = (r[i] >= 'A' && r[i] <= 'Z') || r[i] == '.';
    if (lettera && !inParola) {
      inizio = i;
      inParola = true;
    } else if (!lettera && inParola) {
      chiudi(inizio, i);
      inParola = false;
    }
  }
  if (inParola) chiudi(inizio, r.size());
  return ArticoliMinuscoli(r);
}

}  // namespace

void NumeroInLettere(std::string& testo, double x) {
  // Beyond 999 miliardi (and for values that are not numbers) the text is left as it was.
  if (!std::isfinite(x) || std::fabs(x) >= 1e12) return;
  auto n = static_cast<int64_t>(std::trunc(x));
  std::string r;
  // Only a whole part below zero takes the sign: -0,5 is "zero", not "-".
  if (n < 0) {
    r = "-";
    n = -n;
  }
  const int miliardi = static_cast<int>(n / 1000000000);
  const int milioni = static_cast<int>(n / 1000000 % 1000);
  const int migliaia = static_cast<int>(n / 1000 % 1000);
  const int unita = static_cast<int>(n % 1000);
  if (miliardi == 1) r += "unmiliardo";
  else if (miliardi > 1) r += Gruppo(miliardi) + "miliardi";
  if (milioni == 1) r += "unmilione";
  else if (milioni > 1) r += Gruppo(milioni) + "milioni";
  if (migliaia == 1) r += "mille";
  else if (migliaia > 1) r += Gruppo(migliaia) + "mila";
  if (unita > 0) r += Gruppo(unita);
  r = TogliSpazi(r);
  testo = r.empty() ? "zero" : r;
}

std::string ImportoInLettere(int codice, int tipo, double x) {
  if (!std::isfinite(x)) return {};
  double intero = std::trunc(x);
  const double p = std::fabs(ParteDecimale(x));
  const int k = DecimaliCodice(codice);
  const double scala = std::pow(10.0, k);
  // Half of the last decimal: below it the decimals round away.
  const double soglia = 0.5 / scala;
  if (k == 0 || p < soglia) return InLettere(intero);

  auto d = static_cast<int64_t>(std::trunc((p + soglia) * scala));
  if (d >= static_cast<int64_t>(scala)) {
    // The decimals round up to a whole unit (12,996 with two decimals): the unit goes to the
    // whole part instead of being written as "/100".
    intero += x < 0 ? -1 : 1;
    return InLettere(intero);
  }
  const bool inLettere = tipo == 1 || tipo == 3;
  std::string r = InLettere(intero) + (tipo == 1 || tipo == 2 ? "," : "/");
  for (int64_t soglia10 = 10; soglia10 < static_cast<int64_t>(scala); soglia10 *= 10)
    if (d < soglia10) r += inLettere ? "zero" : "0";
  r += inLettere ? InLettere(static_cast<double>(d)) : std::to_string(d);
  return r;
}

bool TestoRomano(const std::string& testo) {
  for (char c : testo)
    if (c != 'I' && c != 'V' && c != 'X') return false;
  return true;
}

std::string ArticoliMinuscoli(const std::string& testo) {
  std::string r = testo;
  for (const char* a : kArticoli) {
    const std::string parola = std::string(" ") + a + " ";
    r = SostituisciTesto(r, parola, Minuscolo(parola));
  }
  return r;
}

std::string MaiuscoleInizialiRomani(const std::string& testo) { return MaiuscoleParole(testo, true); }

std::string MaiuscoleInizialiParole(const std::string& testo) { return MaiuscoleParole(testo, false); }

std::string MaiuscoleIniziali(const std::string& testo) {
  std::string r = Minuscolo(testo);
  // The last character never starts a word of more than one letter, so it is not looked at.
  bool inizioParola = true;
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    const char c = r[i];
    if (inizioParola && c >= 'a' && c <= 'z') {
      const bool primo = i == 0;
      const bool dopoSpazio = i > 0 && r[i - 1] == ' ' && r[i + 1] != ' ';
      if (primo || dopoSpazio) r[i] = static_cast<char>(c - 32);
    }
    inizioParola = c == ' ' || c == ',' || c == '-' || c == '.' || c == '_';
  }
  return ArticoliMinuscoli(r);
}
