// Barcodes of the layout renderer: GS1-128 for data fields, EAN-13 and EAN-8 for the items of
// the detail, from the published tables, drawn as filled bars on the current target.
#include "printing/qomodpdpBarre.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <vector>

#include "archive/qoglArch.h"
#include "common/qoDomand.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"

// Shared by the whole file: encoding and drawing only add to this record, SegnalaErroriCodiceBarre
// turns it into messages, and AzzeraStatoCodiciBarre is what empties it. A bad code therefore
// doesn't interrupt the print.
RecErroriCodiceBarre ErroriCodiceBarre;

namespace {

// Code 128 symbol values 0..102 as bar, space, bar, space, bar, space widths (ISO/IEC 15417).
constexpr const char* kPatternCode128[103] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131"};
constexpr const char* kStartB = "211214";  // value 104
constexpr const char* kFnc1 = "411131";    // value 102
// Seven widths instead of six, 13 modules in all: the symbol has to end on a bar, and an even
// count of widths would end on a space.
constexpr const char* kStop = "2331112";
constexpr int kValoreStartB = 104;
constexpr int kValoreFnc1 = 102;

// EAN digit codes: left odd parity (L), left even parity (G), right (R); and the parity of digits
// 2 to 7 of an EAN-13 by its first digit (0 = L, 1 = G).
constexpr const char* kEanL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* kEanG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                   "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr const char* kEanR[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                   "1001110", "1010000", "1000100", "1001000", "1110100"};
// The first digit of an EAN-13 has no bars of its own. It exists only in this choice of L and G
// for the next six digits.
constexpr const char* kParitaEan13[10] = {"000000", "001011", "001101", "001110", "010011",
                                          "011001", "011100", "010101", "010110", "011010"};
constexpr const char* kGuardia = "101";
constexpr const char* kGuardiaCentrale = "01010";

bool SoloCifre(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The bars of a module string with their top-left corner at (x, y): each run of dark modules one
// filled polygon, k modules wide less the reduction, one device unit short for the outline.
// altezzaBarra(i) gives the height of the bar starting at module i.
template <typename Altezza>
void DisegnaBarre(const std::string& moduli, double x, double y, double modulo, int riduzione,
                  Altezza altezzaBarra) {
  TCanvas& c = CanvasStampa();
  // The reduction is a percentage of one module, not of the bar, so bars of every width lose the
  // same amount on their right side. With modulo 0.5 and riduzione 10, a bar of two modules goes
  // from 1.0 to 0.95.
  const double riduci = modulo * riduzione / 100.0;
  const int top = ConvertiY(y);
  for (size_t i = 0; i < moduli.size();) {
    size_t j = i;
    while (j < moduli.size() && moduli[j] == moduli[i]) ++j;
    if (moduli[i] == '1') {
      const double o = static_cast<double>(i) * modulo;
      const double k = static_cast<double>(j - i);
      // Both edges are converted from the bar's absolute position, not by adding up converted
      // widths, so rounding to device units doesn't build up along the symbol.
      const int l = ConvertiX(x + o);
      const int r = ConvertiX(x + o + k * modulo - riduci) - 1;
      const int b = ConvertiY(y + altezzaBarra(i));
      c.Polygon({TPoint{l, top}, TPoint{r, top}, TPoint{r, b}, TPoint{l, b}});
    }
    i = j;
  }
}

// The brush and the pen as found, the font cache emptied: whatever the symbol used is undone.
class StatoCanvasBarre {
 public:
  StatoCanvasBarre() : c_(CanvasStampa()), brush_(c_.Brush), pen_(c_.Pen) {
    // The bars' outline is what makes up for the device unit they are short: one unit of black,
    // whatever pen the last figure left.
    c_.Pen.Color = clBlack;
    c_.Pen.Width = 1;
    c_.Pen.Style = psSolid;
    ImpostaPennello(0, true);
  }
  ~StatoCanvasBarre() {
    c_.Brush.Color = brush_.Color;
    c_.Brush.Style = bsClear;
    c_.Pen = pen_;
    AzzeraCacheCarattere();
  }
  StatoCanvasBarre(const StatoCanvasBarre&) = delete;
  StatoCanvasBarre& operator=(const StatoCanvasBarre&) = delete;

 private:
  // Must stay declared before brush_ and pen_: members are initialised in declaration order, and
  // those two are copied through c_.
  TCanvas& c_;
  TBrush brush_;
  TPen pen_;
};

// The digits' font: "Arial" from 15 points down while "8" is wider than 5 modules or higher than
// 0.4 of the bars; then the same with "Small Fonts"; the smallest size last.
void ScegliCarattereCifre(double modulo, double altezza) {
  TCanvas& c = CanvasStampa();
  c.Font.Style = 0;
  c.Font.Color = clBlack;
  // Both limits are in device units, to compare with what TextWidth and TextHeight return. A
  // digit's box is seven modules wide, so five leave some space between neighbouring digits.
  const double maxL = 5 * modulo * StatoStampa.ScalaX;
  const double maxA = 0.4 * altezza * StatoStampa.ScalaY;
  for (const char* nome : {"Arial", "Small Fonts"}) {
    c.Font.Name = nome;
    for (int size = 15; size > 2; --size) {
      c.Font.Size = size;
      if (c.TextWidth("8") <= maxL && c.TextHeight("8") <= maxA) return;
    }
  }
  // Reached when no size from 15 to 3 fits in either font; the name is still "Small Fonts" here.
  // The digits may then exceed the limits, but they are printed.
  c.Font.Size = 2;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Module strings

std::string PatternCode128(int valore) {
  // Start and stop have no entry here and are added from their own constants. Any other value
  // gives an empty pattern, which ModuliCode128 records as an error.
  if (valore < 0 || valore > 102) return {};
  return kPatternCode128[valore];
}

// Expands widths into one character per module, starting with a bar: "212222" becomes
// "11011001100". A character outside 1 to 9 sets the error flag and discards the whole result,
// while an empty pattern gives an empty string without an error.
std::string ModuliDaPattern(const std::string& pattern) {
  std::string moduli;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char d = pattern[i];
    if (d < '1' || d > '9') {
      ErroriCodiceBarre.ErroreCodiceNum = true;
      return {};
    }
    moduli.append(static_cast<size_t>(d - '0'), i % 2 == 0 ? '1' : '0');
  }
  return moduli;
}

// Code set B: 'A' (65) has value 33. Control characters, 127 and bytes above it become 31, the
// value of '?', so each byte of the text still takes one symbol. The parameter is unsigned so that
// accented letters don't arrive as negative numbers.
int ValoreCode128(unsigned char c) { return c >= 32 && c <= 126 ? c - 32 : 31; }

// Start and FNC1 both have weight 1, so the first character of the text has weight 2, the next 3
// and so on. For "A": 104 + 102 + 33 * 2 = 272, and 272 % 103 gives 66.
int CheckCode128(const std::string& testo) {
  int somma = kValoreStartB + kValoreFnc1;
  for (size_t i = 0; i < testo.size(); ++i)
    somma += ValoreCode128(static_cast<unsigned char>(testo[i])) * static_cast<int>(i + 2);
  return somma % 103;
}

// Start, FNC1, text, check symbol, stop, in that order. Each symbol takes 11 modules and the stop
// 13, so "A" gives 57. A blank text gives no symbol, but blanks around other characters are
// encoded as they are. No quiet zone is added: the layout has to leave white space on both sides.
std::string ModuliCode128(const std::string& testo) {
  if (TogliSpazi(testo).empty()) return {};
  std::string moduli = ModuliDaPattern(kStartB) + ModuliDaPattern(kFnc1);
  auto simbolo = [&](int valore) {
    std::string p = PatternCode128(valore);
    if (p.empty()) ErroriCodiceBarre.ErroreCodiceCode = true;
    moduli += ModuliDaPattern(p);
  };
  for (unsigned char c : testo) simbolo(ValoreCode128(c));
  simbolo(CheckCode128(testo));
  moduli += ModuliDaPattern(kStop);
  return moduli;
}

// Expects digits only, without the check digit. Weights 3 and 1 alternate from the right, which
// makes the same loop valid for EAN-8 and EAN-13. For "1234567" the sum is 60 and the result 0;
// the outer % 10 is what turns 10 into 0 there.
int CheckEan(const std::string& cifre) {
  int somma = 0;
  int peso = 3;
  for (auto it = cifre.rbegin(); it != cifre.rend(); ++it) {
    somma += (*it - '0') * peso;
    peso = 4 - peso;
  }
  return (10 - somma % 10) % 10;
}

// Three outcomes. Up to six characters, or anything not a digit, counts as no EAN: empty result,
// no error. A usable code comes back with 8 or 13 digits. Any other length, or a wrong check
// digit, gives an empty result with errore set.
std::string CifreEan(const std::string& testo, bool& errore) {
  errore = false;
  if (testo.size() <= 6 || !SoloCifre(testo)) return {};
  std::string cifre = testo;
  // Seven digits are an EAN-8 without its check digit, which is computed here, so there is nothing
  // to verify.
  if (cifre.size() == 7) return cifre + static_cast<char>('0' + CheckEan(cifre));
  // Twelve digits are a UPC-A, which is an EAN-13 with a leading 0. Its last digit is still
  // verified below.
  if (cifre.size() == 12) cifre = "0" + cifre;
  if ((cifre.size() == 8 || cifre.size() == 13) &&
      CheckEan(cifre.substr(0, cifre.size() - 1)) == cifre.back() - '0')
    return cifre;
  errore = true;
  return {};
}

// Gives 95 modules for 13 digits and 67 for 8; any other input, including the empty result of
// CifreEan, gives an empty string. The check digit is not verified again. DisegnaEan relies on
// this layout to find the guard bars and place the digits.
std::string ModuliEan(const std::string& cifre) {
  if (!SoloCifre(cifre)) return {};
  auto d = [&](size_t i) { return cifre[i] - '0'; };
  std::string m = kGuardia;
  if (cifre.size() == 13) {
    const char* parita = kParitaEan13[d(0)];
    // With first digit 4 the parity is "010011": digits 2, 4 and 5 use L, digits 3, 6 and 7 use G.
    for (size_t i = 1; i <= 6; ++i) m += parita[i - 1] == '1' ? kEanG[d(i)] : kEanL[d(i)];
    m += kGuardiaCentrale;
    for (size_t i = 7; i <= 12; ++i) m += kEanR[d(i)];
  } else if (cifre.size() == 8) {
    for (size_t i = 0; i < 4; ++i) m += kEanL[d(i)];
    m += kGuardiaCentrale;
    for (size_t i = 4; i < 8; ++i) m += kEanR[d(i)];
  } else {
    return {};
  }
  return m + kGuardia;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void DisegnaCodiceBarreVoce(const RecParDoc2& voce, const std::string& valore, double offsetX, double offsetY) {
  if (voce.DisCodBarOk || !(voce.hCodBar > 0)) return;
  // The item's own module wins only above 0.01; otherwise the layout's applies, and if that isn't
  // positive either nothing is drawn.
  const double modulo = voce.sCodBar > 0.01 ? voce.sCodBar : ParametriModello.SpessoreModulo;
  if (!(modulo > 0)) return;
  std::string testo = valore;
  const int massimo = ParametriModello.LunghezzaMaxCodice;
  // Cut before encoding, so the check symbol is computed on the shortened text and the barcode
  // stays readable. A maximum of 0 means no limit.
  if (massimo > 0 && static_cast<int>(testo.size()) > massimo) testo.resize(static_cast<size_t>(massimo));
  DisegnaCode128(testo, voce.xCodBar + offsetX, voce.yCodBar + offsetY, voce.hCodBar, modulo,
                 ParametriModello.RiduzioneModulo);
}

void DisegnaCode128(const std::string& testo, double x, double y, double altezza, double modulo, int riduzione) {
  if (!(altezza > 0) || !(modulo > 0) || TogliSpazi(testo).empty()) return;
  const std::string moduli = ModuliCode128(testo);
  if (moduli.empty()) return;
  // Created only after all the early returns, so the canvas is touched only when there is
  // something to draw. Its destructor restores the state on leaving the function.
  StatoCanvasBarre stato;
  DisegnaBarre(moduli, x, y, modulo, riduzione, [&](size_t) { return altezza; });
}

std::string MotivoEanErrato(const std::string& testo) {
  // The same leading 0 as in CifreEan, so that the digit named in the message is the one the check
  // compared with. For "12345678" the message asks for 0.
  const std::string cifre = testo.size() == 12 ? "0" + testo : testo;
  if (cifre.size() != 8 && cifre.size() != 13) return "non ha né 8 né 13 cifre";
  return "cifra di controllo errata: dovrebbe essere " + std::to_string(CheckEan(cifre.substr(0, cifre.size() - 1)));
}

void DisegnaEan(const std::string& testo, bool stampaCifre, double x, double y, double altezza, double modulo,
                int riduzione, const std::string& articolo) {
  if (!(altezza > 0) || !(modulo > 0)) return;
  bool errore = false;
  const std::string cifre = CifreEan(testo, errore);
  if (errore) {
    // Each item and code once, however many labels or lines carry it.
    const std::string voce =
        (TogliSpazi(articolo).empty() ? "" : TogliSpazi(articolo) + ": ") + "EAN " + testo + " (" + MotivoEanErrato(testo) + ")";
    std::vector<std::string>& errati = ErroriCodiceBarre.EanErrati;
    if (std::find(errati.begin(), errati.end(), voce) == errati.end()) errati.push_back(voce);
  }
  const std::string moduli = ModuliEan(cifre);
  // Rejected codes and texts that are no EAN both end here, since their digits are empty; only the
  // former have left an entry in the list.
  if (moduli.empty()) return;
  const bool ean13 = cifre.size() == 13;

  StatoCanvasBarre stato;
  TCanvas& c = CanvasStampa();
  double hCifra = 0;
  if (stampaCifre) {
    ScegliCarattereCifre(modulo, altezza);
    // Back from device units to layout units, because the bar heights below are computed in those.
    hCifra = StatoStampa.ScalaY > 0 ? c.TextHeight("8") / StatoStampa.ScalaY : 0;
  }
  // Guard bars: the first three modules, the centre five and the last three.
  const size_t centro = moduli.size() / 2 - 2;
  auto guardia = [&](size_t i) { return i < 3 || (i >= centro && i < centro + 5) || i >= moduli.size() - 3; };
  // Guard bars reach down to half the height of the digits and the others stop above them: with
  // height 10 and digits 2 high, 9 and 8. Testing only a bar's first module is enough, because no
  // bar of a digit touches a guard bar, so the two never join in one run.
  DisegnaBarre(moduli, x, y, modulo, riduzione, [&](size_t i) {
    if (!stampaCifre) return altezza;
    return guardia(i) ? altezza - hCifra / 2 : altezza - hCifra;
  });
  if (!stampaCifre) return;

  // Each digit centred in the box of its seven modules, a tenth of a module to the right.
  c.Brush.Style = bsClear;
  const int top = ConvertiY(y + altezza - hCifra);
  const int bottom = ConvertiY(y + altezza);
  auto cifra = [&](char ch, double modulo0) {
    const double sx = x + (modulo0 + 0.1) * modulo;
    const TRect box = Rect(ConvertiX(sx), top, ConvertiX(sx + 7 * modulo), bottom);
    c.TextBox(box, std::string(1, ch), THAlign::Center, true);
    if (CorniciDati.Attive) c.Rectangle(box);
  };
  if (ean13) {
    // The first digit goes in the seven modules to the left of x, outside the bars, so the layout
    // has to leave that space.
    cifra(cifre[0], -7);
    for (int i = 1; i <= 6; ++i) cifra(cifre[static_cast<size_t>(i)], 3 + 7.0 * (i - 1));
    // Module 50 is where the right half begins: 3 of guard, 42 of digits and 5 of centre. For
    // EAN-8 it is 3 + 28 + 5 = 36.
    for (int i = 7; i <= 12; ++i) cifra(cifre[static_cast<size_t>(i)], 50 + 7.0 * (i - 7));
  } else {
    for (int i = 0; i < 4; ++i) cifra(cifre[static_cast<size_t>(i)], 3 + 7.0 * i);
    for (int i = 4; i < 8; ++i) cifra(cifre[static_cast<size_t>(i)], 36 + 7.0 * (i - 4));
  }
}

void DisegnaEanArticoloRiga(const RecArchivio* archivio, const ELEM* articolo, double offsetX, double yRiga,
                            double offsetY) {
  const RecParametriModello& m = ParametriModello;
  if (!m.EanDettaglio || !archivio || !articolo) return;
  std::string testo;
  LeggiCampoDefElemento(archivio, articolo, 2, testo);
  testo = TogliSpazi(testo);
  // With the automatic height the bottom edge doesn't depend on EanSopra. For yRiga 100, offsetY 0
  // and a line step of 10, EanSopra 2 gives top 100 and height 8, EanSopra 0 gives top 98.5 and
  // height 9.5: both end at 108.
  double top = yRiga - 3 + offsetY + m.EanSopra + 1;
  double altezza = m.EanAltezza > 0 ? m.EanAltezza : m.PassoDettaglio - m.EanSopra;
  // Moves the top half a unit down and shortens the bars by as much, so that the bottom edge stays
  // where it was.
  if (m.EanSopra < 1) {
    top += 0.5;
    altezza -= 0.5;
  }
  const double modulo = m.EanSpessore > 0.01 ? m.EanSpessore : m.SpessoreModulo;
  // The item's code serves only to name the item in the list of invalid EANs.
  std::string codice;
  LeggiCampoDefElemento(archivio, articolo, 1, codice);
  DisegnaEan(testo, m.EanCifre, m.EanX + offsetX, top, altezza, modulo, m.RiduzioneModulo, codice);
}

void RegistraCodiciBarre() { DisegnaCodiceBarreCampo = DisegnaCodiceBarreVoce; }

// Shows at most three things in two messages: the first 20 invalid EANs with a count of the rest
// (23 give "... e altri 3"), then one of the two encoding errors, the numeric one first. It
// doesn't empty the record, so a second call without a reset repeats the messages.
void SegnalaErroriCodiceBarre() {
  const RecErroriCodiceBarre& e = ErroriCodiceBarre;
  if (!e.EanErrati.empty()) {
    constexpr size_t kMostrati = 20;
    std::string t = "Codici EAN non validi, stampati senza il codice a barre:";
    for (size_t i = 0; i < e.EanErrati.size() && i < kMostrati; ++i) t += "\n" + e.EanErrati[i];
    if (e.EanErrati.size() > kMostrati) t += "\n... e altri " + std::to_string(e.EanErrati.size() - kMostrati);
    MostraErrore(t);
  }
  if (e.ErroreCodiceNum)
    MostraErrore("Nella stampa del codice a barre (num)");
  else if (e.ErroreCodiceCode)
    MostraErrore("Nella stampa del codice a barre (Code)");
}

void AzzeraStatoCodiciBarre() { ErroriCodiceBarre = RecErroriCodiceBarre{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoCodiciBarre);
