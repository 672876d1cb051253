// Text routines: 1-based positions, trimming, case, flags, filters, joining, padding, field lists.
#include "common/qolibTxt.h"

#include "platform/os/Encoding.h"

#include <algorithm>

namespace {

// Works on text one byte at a time, with positions that count from 1 and 0 as the answer for "not
// found". Routines that take a non-const std::string& edit the caller's text in place; the others
// leave their arguments alone and return a new value. Larger routines are chained from small ones:
// Filtra does the character filtering, TogliSpaziVista the trimming, CopiaTesto the bounded
// cutting. Fields are written with a closing "|" by the FormattaCampo functions and taken off the
// front, in the same order, by EstraiCampo. Codes are compared through U, because a plain char may
// be signed.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
// Without U, a signed char such as 0xE0 would be negative and an accented letter would count as
// blank.
inline bool Blank(char c) { return U(c) <= 32; }
inline bool Digit(char c) { return c >= '0' && c <= '9'; }
inline bool AsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Windows-1252 bytes 0x80-0x9F whose character lies above U+00FF (euro sign, curly quotes,
// dashes, Š, Œ, Ž, ...). The five undefined bytes of that range are not among them.
bool OltreLatin1(unsigned char c) {
  return c >= 0x80 && c <= 0x9F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

// Calls keep once for each byte, in text order. The result can't be longer than the input, so a
// single reserve is enough.
template <class Keep>
std::string Filtra(const std::string& testo, Keep keep) {
  std::string r;
  r.reserve(testo.size());
  for (char c : testo)
    if (keep(c)) r += c;
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1-based positions

std::string CopiaTesto(const std::string& testo, int da, int n) {
  // Moving da up to 1 does not shorten n: da -2 with n 3 still gives the first three characters.
  if (da < 1) da = 1;
  const auto len = static_cast<int64_t>(testo.size());
  if (n <= 0 || da > len) return {};
  // len - da + 1 is what remains from da on: for "abcde", da 4 and n 10 it is 2, giving "de". The
  // 64-bit arithmetic keeps a huge n from overflowing.
  return testo.substr(static_cast<size_t>(da - 1), static_cast<size_t>(std::min<int64_t>(n, len - da + 1)));
}

std::string CopiaDa(const std::string& testo, int da) {
  if (da < 1) da = 1;
  // substr throws when its start lies beyond the end, so that case is answered here.
  if (static_cast<size_t>(da) > testo.size()) return {};
  return testo.substr(static_cast<size_t>(da - 1));
}

char Carattere(const std::string& testo, int i) {
  if (i < 1 || static_cast<size_t>(i) > testo.size()) return '\0';
  return testo[static_cast<size_t>(i - 1)];
}

int PosizioneTesto(const std::string& sub, const std::string& testo) { return PosizioneTestoDa(sub, testo, 1); }

int PosizioneCarattere(char c, const std::string& testo) {
  const auto p = testo.find(c);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// The result counts from the start of the text, not from da: "a" in "banana" from 3 gives 4.
int PosizioneTestoDa(const std::string& sub, const std::string& testo, int da) {
  if (sub.empty()) return 0;
  if (da < 1) da = 1;
  if (static_cast<size_t>(da) > testo.size()) return 0;
  const auto p = testo.find(sub, static_cast<size_t>(da - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int PosizioneUltima(const std::string& sub, const std::string& testo) {
  // rfind finds an empty text at the very end, which would come out as a position one past the
  // last character.
  if (sub.empty()) return 0;
  const auto p = testo.rfind(sub);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

void CancellaTesto(std::string& testo, int da, int n) {
  // Unlike CopiaTesto, a da below 1 is not moved to 1: the text stays unchanged. An n that is too
  // large is fine, since erase stops at the end.
  if (da < 1 || n <= 0 || static_cast<size_t>(da) > testo.size()) return;
  testo.erase(static_cast<size_t>(da - 1), static_cast<size_t>(n));
}

void InserisciTesto(const std::string& sub, std::string& testo, int da) {
  if (da < 1) da = 1;
  // The cap at size() turns a position past the end into an append; insert would throw otherwise.
  const size_t p = std::min(static_cast<size_t>(da - 1), testo.size());
  testo.insert(p, sub);
}

char PrimoCarattere(const std::string& testo) { return testo.empty() ? '\0' : testo.front(); }
char UltimoCarattere(const std::string& testo) { return testo.empty() ? '\0' : testo.back(); }

// ---------------------------------------------------------------------------------------------
// Blank tests and trimming

std::string_view TogliSpaziVista(std::string_view testo) {
  // Both loops stop when a meets b, so a text made only of blanks ends as an empty view.
  size_t a = 0, b = testo.size();
  while (a < b && Blank(testo[a])) ++a;
  while (b > a && Blank(testo[b - 1])) --b;
  return testo.substr(a, b - a);
}

std::string TogliSpazi(const std::string& testo) { return std::string(TogliSpaziVista(testo)); }

bool TestoVuoto(const std::string& testo) {
  // all_of is true for an empty range, so the empty text counts as blank too.
  return std::all_of(testo.begin(), testo.end(), Blank);
}

bool TestoNonVuoto(const std::string& testo) { return !TestoVuoto(testo); }

// The trim drops every code up to 32 at the ends, but inside only the space goes: " a b\tc " gives
// "ab" and "c" with the tab still between them.
std::string TogliTuttiSpazi(const std::string& testo) {
  return Filtra(TogliSpazi(testo), [](char c) { return c != ' '; });
}

// Compares with the last character written, so a run of any length shrinks to one space. Runs at
// the ends keep one as well: "  a   b" becomes " a b".
std::string TogliDoppiSpazi(const std::string& testo) {
  std::string r;
  r.reserve(testo.size());
  for (char c : testo)
    if (!(c == ' ' && !r.empty() && r.back() == ' ')) r += c;
  return r;
}

// Tabs and line breaks vanish without leaving a space, so words on two lines are joined. Code 127
// stays.
std::string TogliCaratteriControllo(const std::string& testo) {
  return Filtra(testo, [](char c) { return U(c) >= 32; });
}

std::string TogliControlloESpazi(const std::string& testo) { return TogliSpazi(TogliCaratteriControllo(testo)); }

// After the trim both ends hold a character above 32, so the filter can't bring a blank to an end;
// the result equals that of TogliControlloESpazi.
std::string PulisciTesto(const std::string& testo) { return TogliCaratteriControllo(TogliSpazi(testo)); }

std::string CaratteriSignificativi(const std::string& testo) {
  // Control characters must go first: a tab between two spaces would otherwise hide the double
  // space from TogliDoppiSpazi.
  return TogliSpazi(TogliDoppiSpazi(TogliCaratteriControllo(testo)));
}

// Ends at the first code below 32, so a tab closes the line just as a line break does.
std::string PrimaRiga(const std::string& testo) {
  size_t i = 0;
  while (i < testo.size() && U(testo[i]) >= 32) ++i;
  return testo.substr(0, i);
}

std::string PrimaParola(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  const int p = PosizioneCarattere(' ', t);
  // The copy includes the space at p, which the outer trim removes. Only a space ends the word; a
  // tab inside it does not.
  return p > 0 ? TogliSpazi(CopiaTesto(t, 1, p)) : t;
}

// ---------------------------------------------------------------------------------------------
// Case: the Windows-1252 letters, as the Western European locale cases them

char MaiuscoloCarattere(char c) { return UpperCp1252(c); }

char MinuscoloCarattere(char c) { return LowerCp1252(c); }

std::string Maiuscolo(const std::string& testo) {
  std::string r = testo;
  for (char& c : r) c = MaiuscoloCarattere(c);
  return r;
}

std::string Minuscolo(const std::string& testo) {
  std::string r = testo;
  for (char& c : r) c = MinuscoloCarattere(c);
  return r;
}

std::string MaiuscoloPulito(const std::string& testo) { return Maiuscolo(TogliSpazi(testo)); }

std::string PrimaMaiuscola(const std::string& testo) {
  std::string r = Minuscolo(testo);
  // Only a to z is raised: a text that begins with an accented letter, a digit or a space gets no
  // capital.
  if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 32);
  return r;
}

std::string SenzaAccenti(const std::string& testo) {
  // From 0xC0 to 0xFF, then the four of 0x80..0x9F that are letters.
  static const char* const kAlti[64] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "D", "N", "O", "O", "O", "O", "O", nullptr, "O", "U", "U", "U", "U", "Y", nullptr, "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      nullptr, "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", nullptr, "y"};
  std::string r;
  // Only a starting size: letters such as ß become two bytes, so the result can outgrow the input.
  r.reserve(testo.size());
  for (const char ch : testo) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const char* semplice = nullptr;
    // The index runs from 0 to 63 and so fits kAlti: 0xE0 gives 32, "a".
    if (c >= 0xC0)
      semplice = kAlti[c - 0xC0];
    else if (c == 0x8A)
      semplice = "S";
    else if (c == 0x8C)
      semplice = "OE";
    else if (c == 0x8E)
      semplice = "Z";
    else if (c == 0x9A)
      semplice = "s";
    else if (c == 0x9C)
      semplice = "oe";
    else if (c == 0x9E)
      semplice = "z";
    else if (c == 0x9F)
      semplice = "Y";
    // Null means no plain letter is assigned, as for the multiplication sign 0xD7, and the byte is
    // kept.
    if (semplice)
      r += semplice;
    else
      r += ch;
  }
  return r;
}

bool UgualeSenzaMaiuscole(const std::string& a, const std::string& b) {
  // The loop reads b with the indexes of a, so the lengths must match first.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MaiuscoloCarattere(a[i]) != MaiuscoloCarattere(b[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Yes/no flags

std::string ConvertiSiNo(bool flag) { return flag ? "S" : "N"; }
std::string ConvertiSiSpazio(bool flag) { return flag ? "S" : " "; }

// Only the first character after trimming decides: " si" gives "S", "no" gives "N", anything else
// the empty text.
std::string NormalizzaSiNo(const std::string& testo) {
  const std::string t = MaiuscoloPulito(testo);
  if (t.empty()) return {};
  if (t[0] == 'S') return "S";
  if (t[0] == 'N') return "N";
  return {};
}

// Does not trim, unlike NormalizzaSiNo: " S" is not a yes here.
bool TestoSi(const std::string& testo) { return !testo.empty() && (testo[0] == 'S' || testo[0] == 's'); }

// A leading space counts as yes, so the " " that ConvertiSiSpazio writes for false reads as true
// here and as false in TestoSi.
bool TestoSiOVuoto(const std::string& testo) {
  return testo.empty() || testo[0] == ' ' || testo[0] == 'S' || testo[0] == 's';
}

int BooleanoInIntero(bool flag) { return flag ? 1 : 0; }
// InteroInBooleano does not undo this code: it turns the 2 for false into true.
int BooleanoInCodice(bool flag) { return flag ? 1 : 2; }
bool InteroInBooleano(int n) { return n != 0; }

// ---------------------------------------------------------------------------------------------
// Character filters

InsiemeCaratteri CreaInsiemeCaratteri(std::string_view caratteri) {
  InsiemeCaratteri s;
  // Through U the index stays within 0 to 255; a negative char would become a huge index and set
  // would throw.
  for (char c : caratteri) s.set(U(c));
  return s;
}

InsiemeCaratteri IntervalloCaratteri(unsigned char da, unsigned char a) {
  InsiemeCaratteri s;
  // The counter is wider than a byte, so the loop also ends when a is 255. With da above a the set
  // stays empty.
  for (unsigned c = da; c <= a; ++c) s.set(c);
  return s;
}

// Printable ASCII only: the euro sign and the other Windows-1252 extras are dropped.
std::string FiltraAscii(const std::string& testo) {
  return Filtra(testo, [](char c) { return U(c) >= 32 && U(c) <= 127; });
}

std::string EstraiCifre(const std::string& testo) { return Filtra(testo, Digit); }

std::string EstraiCifreIniziali(const std::string& testo) {
  // Nothing is trimmed: "12a3" gives "12", but a leading space gives the empty text.
  size_t i = 0;
  while (i < testo.size() && Digit(testo[i])) ++i;
  return testo.substr(0, i);
}

bool CarattereAlfanumerico(char c) { return Digit(c) || AsciiLetter(c); }

std::string EstraiAlfanumerici(const std::string& testo) { return Filtra(testo, CarattereAlfanumerico); }

// Accented letters are dropped before the change of case, not converted: "Città 5" gives "CITT5".
std::string AlfanumericiMaiuscoli(const std::string& testo) { return Maiuscolo(EstraiAlfanumerici(testo)); }

std::string AlfanumericiMaiuscoliAscii(const std::string& testo) {
  std::string r = EstraiAlfanumerici(testo);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// The set holds character codes 0 to 255; a character whose code is above 255 (the
// Windows-1252 extras such as the euro sign) never belongs to it.
std::string FiltraCaratteri(const std::string& testo, const InsiemeCaratteri& insieme) {
  return Filtra(testo, [&](char c) { return !OltreLatin1(U(c)) && insieme.test(U(c)); });
}

std::string TogliCarattere(char c, const std::string& testo) {
  return Filtra(testo, [c](char x) { return x != c; });
}

std::string TogliPunti(const std::string& testo) { return TogliCarattere('.', testo); }

// True for the empty text as well; a sign, a space or a decimal mark makes it false.
bool TestoNumerico(const std::string& testo) { return std::all_of(testo.begin(), testo.end(), Digit); }

bool TestoAlfanumerico(const std::string& testo) {
  return std::all_of(testo.begin(), testo.end(), [](char c) { return Digit(c) || AsciiLetter(c); });
}

// ---------------------------------------------------------------------------------------------
// Replacing

std::string SostituisciCarattere(const std::string& testo, char vecchio, char nuovo) {
  std::string r = testo;
  std::replace(r.begin(), r.end(), vecchio, nuovo);
  return r;
}

std::string SostituisciTesto(const std::string& testo, const std::string& vecchio, const std::string& nuovo) {
  // find would match an empty old text at once and insert the new one where nothing was to be
  // replaced.
  if (vecchio.empty()) return testo;
  std::string r = testo;
  // A new text that holds the old one would be found again forever: one replacement only.
  const int massimo = nuovo.find(vecchio) != std::string::npos ? 1 : 1001;
  // Each search starts again from the beginning of the text. The text before the last
  // replacement is untouched, so the next occurrence cannot begin before
  // (last position - length of old + 1): searching from there gives the same results.
  size_t da = 0;
  // Occurrences beyond the limit stay: removing "x" from 1200 of them leaves 199.
  for (int n = 0; n < massimo; ++n) {
    const size_t p = r.find(vecchio, da);
    if (p == std::string::npos) break;
    r.replace(p, vecchio.size(), nuovo);
    // Stepping back finds matches formed across the seam: removing "ab" from "aabb" cuts at index
    // 1, leaves "ab", and the search from 0 removes that too.
    da = p >= vecchio.size() - 1 ? p - (vecchio.size() - 1) : 0;
  }
  return r;
}

std::string RaddoppiaAmpersand(const std::string& testo) {
  std::string r = testo;
  // Only the first "&" is doubled: "a&b&c" becomes "a&&b&c".
  const auto p = r.find('&');
  if (p != std::string::npos) r.insert(p, 1, '&');
  return r;
}

std::string TogliAmpersand(const std::string& testo) { return SostituisciTesto(testo, "&", ""); }

std::string InvertiTesto(const std::string& testo) { return std::string(testo.rbegin(), testo.rend()); }

// ---------------------------------------------------------------------------------------------
// Joining

std::string UnisciConSpazio(const std::string& a, const std::string& b) {
  // Tests for empty, not blank: a single space joined with "b" gives two spaces and "b".
  // UnisciConSeparatore tests for blank instead.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

std::string UnisciConSeparatore(const std::string& a, const std::string& sep, const std::string& b) {
  if (TestoNonVuoto(a) && TestoNonVuoto(b)) return a + sep + b;
  return a + b;
}

std::string AggiungiSuffisso(const std::string& testo, const std::string& suffisso) {
  return TestoVuoto(testo) ? std::string() : testo + suffisso;
}

std::string AggiungiPrefisso(const std::string& prefisso, const std::string& testo) {
  return TestoVuoto(testo) ? std::string() : prefisso + testo;
}

std::string AggiungiSuffissoSpazio(const std::string& testo, const std::string& suffisso) {
  return TestoVuoto(testo) ? std::string() : testo + " " + suffisso;
}

std::string AggiungiPrefissoSpazio(const std::string& prefisso, const std::string& testo) {
  return TestoVuoto(testo) ? std::string() : prefisso + " " + testo;
}

std::string ComponiSomma(const std::string& a, const std::string& b, const std::string& c) {
  // "2", "3" and "5" give "2 + 3 = 5"; an empty b gives "2 = 5", and an empty c leaves "2 + 3".
  return UnisciConSeparatore(UnisciConSeparatore(a, " + ", b), " = ", c);
}

// The separator also follows the last character: "abc" with "-" gives "a-b-c-", the 3 * (1 + 1)
// bytes reserved.
std::string SpaziaCaratteri(const std::string& testo, const std::string& sep) {
  std::string r;
  r.reserve(testo.size() * (1 + sep.size()));
  for (char c : testo) {
    r += c;
    r += sep;
  }
  return r;
}

std::string TestoOPredefinito(const std::string& testo, const std::string& predefinito) {
  return TestoVuoto(testo) ? predefinito : testo;
}

std::string TestoSeVero(const std::string& testo, bool flag) { return flag ? testo : std::string(); }
std::string TestoSeFalso(const std::string& testo, bool flag) { return flag ? std::string() : testo; }
std::string ScegliTesto(const std::string& a, const std::string& b, bool flag) { return flag ? a : b; }

// Handles the sign as a character, not a number: "-5" gives "5", "0" gives "-0" and a blank text
// gives "-".
std::string CambiaSegnoTesto(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  if (!t.empty() && t[0] == '-') return t.substr(1);
  return "-" + t;
}

// ---------------------------------------------------------------------------------------------
// Padding, alignment and cutting

std::string CreaSpazi(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string AllineaSinistra(const std::string& testo, int n) {
  if (n <= 0) return {};
  std::string t = TogliSpazi(testo);
  const int manca = n - static_cast<int>(t.size());
  // At most 252 spaces are added, so a 10-character text with n 300 comes out 262 long. When the
  // text is too long manca is negative, CreaSpazi adds nothing and the copy below cuts it.
  t += CreaSpazi(std::min(manca, 252));
  return CopiaTesto(t, 1, n);
}

std::string AllineaDestra(const std::string& testo, int n) {
  if (n <= 0) return {};
  // Cutting keeps the left part: "1234" in 3 gives "123". It also keeps the padding count from
  // going below 0.
  const std::string t = CopiaTesto(TogliSpazi(testo), 1, n);
  return CreaSpazi(n - static_cast<int>(t.size())) + t;
}

// Never cuts: a text longer than n comes back whole, since CreaSpazi answers a negative count with
// the empty text.
std::string AllineaDestraMinimo(const std::string& testo, int n) {
  const std::string t = TogliSpazi(testo);
  return CreaSpazi(n - static_cast<int>(t.size())) + t;
}

// The dots come on top of n, so the result can reach n + 3 characters.
std::string AbbreviaTesto(const std::string& testo, int n) {
  if (n <= 0) return {};
  const std::string t = TogliSpazi(testo);
  if (static_cast<int>(t.size()) <= n) return t;
  int p = n;
  // Looks for a space only back to the middle, so that not too much is lost; with none there the
  // cut falls at n. For "uno due tre" and n 6 the space at 4 gives "uno ...". The test i >= 1
  // matters for n 1, where n / 2 is 0.
  for (int i = n; i >= n / 2 && i >= 1; --i)
    if (t[static_cast<size_t>(i - 1)] == ' ') {
      p = i;
      break;
    }
  return CopiaTesto(t, 1, p) + "...";
}

std::string TagliaRiga(std::string& testo, int n) {
  // The caller's text is trimmed too, which removes blanks left in front by the previous cut.
  testo = TogliSpazi(testo);
  // A width below 1 would hand back an empty piece forever to a caller that wraps
  // until the text is used up: the whole text is the piece instead.
  if (n < 1 || static_cast<int>(testo.size()) <= n) {
    std::string pezzo;
    // The swap leaves testo empty, the sign for a wrapping caller that this was the last piece.
    pezzo.swap(testo);
    return pezzo;
  }
  int p = n;
  // The space stays at the end of the piece: "uno due tre" with n 5 gives "uno " and leaves "due
  // tre". Without a space the word is cut at n, so each call takes at least one character.
  for (int i = n; i >= 1; --i)
    if (testo[static_cast<size_t>(i - 1)] == ' ') {
      p = i;
      break;
    }
  std::string pezzo = testo.substr(0, static_cast<size_t>(p));
  testo.erase(0, static_cast<size_t>(p));
  return pezzo;
}

// ---------------------------------------------------------------------------------------------
// Fields and field lists

std::string EstraiParte(std::string& testo, char sep) {
  const auto p = testo.find(sep);
  std::string parte;
  if (p == std::string::npos) {
    parte.swap(testo);
  } else {
    parte = testo.substr(0, p);
    // "a|b" leaves "b", while "a|" leaves nothing, just as "a" does: a last empty field can't be
    // told from no field.
    testo.erase(0, p + 1);
  }
  return parte;
}

std::string TroncaPrimaDi(const std::string& testo, const std::string& sep) {
  const int p = PosizioneTesto(sep, testo);
  // A separator at position 1 gives the empty text; an absent or empty one leaves the text whole.
  return p > 0 ? CopiaTesto(testo, 1, p - 1) : testo;
}

std::string EstraiCampo(std::string& testo) { return EstraiParte(testo, '|'); }

// The field is consumed whatever it holds; with no field left the answer is false.
bool EstraiCampoSiNo(std::string& testo) { return TestoSi(EstraiCampo(testo)); }

std::string FormattaCampoIntero(int64_t n) { return std::to_string(n) + "|"; }

std::string FormattaCampoSiNo(bool flag) { return flag ? "S|" : "N|"; }

// A "|" inside the text would split the field on reading, so it becomes a space and is not
// restored.
std::string FormattaCampoTesto(const std::string& testo) { return SostituisciCarattere(testo, '|', ' ') + "|"; }

// n counts from 0: field 1 of "a|b|c" is "b". The fields are taken from a copy, so lista stays
// whole. A field past the end and an empty field both give the empty text.
std::string LeggiCampoLista(const std::string& lista, int n) {
  if (n < 0) return {};
  std::string resto = lista;
  for (int i = 0; i < n; ++i) {
    if (resto.empty()) return {};
    EstraiCampo(resto);
  }
  return EstraiCampo(resto);
}

// Returns an index from 0, as LeggiCampoLista expects: "B" in "a|b|c" gives 1. Fields are compared
// without case but with their spaces. A name that is absent gives 0 as well, the index of the
// first field.
int CercaCampoLista(const std::string& nome, const std::string& lista) {
  const std::string cercato = Maiuscolo(nome);
  std::string resto = lista;
  for (int i = 0; !resto.empty(); ++i)
    if (Maiuscolo(EstraiCampo(resto)) == cercato) return i;
  return 0;
}
