/*
 * Writes dates and times as text by walking a format pattern one run of equal letters at a time;
 * the letter picks the value and the length of the run its digits. Patterns and date separator are
 * read from the shared OpzioniDate on each call, so a change there affects later texts.
 */
#include "common/qoDataOra.h"

RecOpzioniDate OpzioniDate;

namespace {

// Counts the run of the same letter starting at i of a format pattern.
int Ripetute(const std::string& f, size_t i) {
  // Setting bit 0x20 makes upper and lower case equal, so "Dd" is one run of 2.
  size_t j = i;
  while (j < f.size() && (f[j] | 0x20) == (f[i] | 0x20)) ++j;
  return static_cast<int>(j - i);
}

// Pads with zeros on the left; a number longer than almeno is kept whole.
std::string Cifre(int n, int almeno) {
  std::string s = std::to_string(n);
  while (static_cast<int>(s.size()) < almeno) s.insert(0, 1, '0');
  return s;
}

}  // namespace

void AzzeraFormatiSistema() { OpzioniDate = {}; }

std::string FormattaDataSistema(TDateTime data) {
  if (data <= 1) return {};
  int a, m, g;
  DecodeDate(data, a, m, g);
  std::string r;
  const std::string& f = OpzioniDate.FormatoDataBreve;
  for (size_t i = 0; i < f.size();) {
    const char c = f[i];
    const int n = Ripetute(f, i);
    if (c == 'd' || c == 'D') {
      r += Cifre(g, n >= 2 ? 2 : 1);
    } else if (c == 'm' || c == 'M') {
      r += Cifre(m, n >= 2 ? 2 : 1);
    } else if (c == 'y' || c == 'Y') {
      // For 2005 "yy" gives 05, and three or more letters give 2005.
      r += n <= 2 ? Cifre(a % 100, 2) : Cifre(a, 4);
    } else if (c == '/') {
      r += std::string(static_cast<size_t>(n), OpzioniDate.SeparatoreData);
    } else {
      r += f.substr(i, static_cast<size_t>(n));
    }
    i += static_cast<size_t>(n);
  }
  return r;
}

std::string FormattaOraSistema(TDateTime ora) {
  int h, n, s, ms;
  DecodeTime(ora, h, n, s, ms);
  std::string r;
  const std::string& f = OpzioniDate.FormatoOraLunga;
  for (size_t i = 0; i < f.size();) {
    const char c = f[i];
    const int k = Ripetute(f, i);
    // Minutes are "n" here; an "m" would be copied as plain text.
    if (c == 'h' || c == 'H') r += Cifre(h, k >= 2 ? 2 : 1);
    else if (c == 'n' || c == 'N') r += Cifre(n, k >= 2 ? 2 : 1);
    else if (c == 's' || c == 'S') r += Cifre(s, k >= 2 ? 2 : 1);
    else r += f.substr(i, static_cast<size_t>(k));
    i += static_cast<size_t>(k);
  }
  return r;
}

std::string FormattaDataOraSistema(TDateTime t) { return FormattaDataSistema(t) + " " + FormattaOraSistema(t); }
