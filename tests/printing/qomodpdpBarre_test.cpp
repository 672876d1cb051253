#include "printing/qomodpdpBarre.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace test_barre {

bool HaComando(const char* nome) {
  return std::system(("command -v " + std::string(nome) + " >/dev/null 2>&1").c_str()) == 0;
}

const auto Esegui = qortest::UscitaComando;

// The modules of the values given, as the standard's patterns make them.
std::string Moduli(std::initializer_list<int> valori) {
  std::string m;
  for (int v : valori) m += ModuliDaPattern(PatternCode128(v));
  return m;
}
const std::string kModuliStartB = "11010010000";  // 211214
const std::string kModuliStop = "1100011101011";  // 2331112

class CodiciBarre : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    ParametriModello = RecParametriModello{};
    RegistraCodiciBarre();
  }

  // The preview picture at `scala` pixels per layout unit.
  void Anteprima(int larghezzaPixel, double scala, int altezza = 200) {
    BitmapAnteprima().SetSize(larghezzaPixel, altezza);
    TCanvas& c = BitmapAnteprima().Canvas();
    TBrush prima = c.Brush;
    c.Brush.Color = clWhite;
    c.FillRect(Rect(0, 0, larghezzaPixel, altezza));
    c.Brush = prima;
    ParametriModello.LarghezzaFoglio = static_cast<int>(larghezzaPixel * 0.98 / scala + 0.5);
    StatoStampa.Destinazione = DEST_ANTEPRIMA;
    ImpostaScalaStampa();
    IniziaStampaModello(10);
  }
  static bool Scuro(int x, int y) {
    TColor c = BitmapAnteprima().GetPixel(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
  }
  // Runs of one row from the first dark pixel to the last: (dark?, length).
  static std::vector<std::pair<bool, int>> Strisce(int y) {
    std::vector<std::pair<bool, int>> s;
    const int w = BitmapAnteprima().Width();
    int l = 0, r = w - 1;
    while (l < w && !Scuro(l, y)) ++l;
    while (r >= 0 && !Scuro(r, y)) --r;
    for (int x = l; x <= r; ++x) {
      bool d = Scuro(x, y);
      if (s.empty() || s.back().first != d) s.push_back({d, 0});
      ++s.back().second;
    }
    return s;
  }
  static int Inchiostro() {
    TBitmap& b = BitmapAnteprima();
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += Scuro(x, y);
    return n;
  }
  // What zbarimg reads in a picture file, one "SYMBOLOGY:data" a line.
  static std::string Leggi(const std::string& file) {
    return Esegui("zbarimg --quiet '" + file + "' 2>/dev/null");
  }

  // Draws on the PDF document (millimetres) and returns its page at 300 dpi as a PNG.
  template <typename F>
  std::string SuPdfRaster(F disegna) {
    std::string pdf = dir + "codici.pdf";
    ParametriModello.LarghezzaFoglio = 210;
    StatoStampa.Destinazione = DEST_PDF;
    PreparaPdfModello(pdf);
    PdfModello().BeginDoc();
    ImpostaScalaStampa();
    IniziaStampaModello(10);
    disegna();
    PdfModello().EndDoc();
    std::string png = dir + "codici";
    EXPECT_EQ(std::system(("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    return png + ".png";
  }
};

// ---------------------------------------------------------------------------------------------
// Module strings

TEST_F(CodiciBarre, Code128TableIsTheStandardOne) {
  std::set<std::string> visti;
  for (int v = 0; v <= 102; ++v) {
    SCOPED_TRACE(v);
    std::string p = PatternCode128(v);
    ASSERT_EQ(p.size(), 6u);
    int somma = 0, barre = 0;
    for (size_t i = 0; i < 6; ++i) {
      somma += p[i] - '0';
      if (i % 2 == 0) barre += p[i] - '0';
    }
    EXPECT_EQ(somma, 11);           // every symbol is 11 modules
    EXPECT_EQ(barre % 2, 0);        // with an even number of dark ones
    EXPECT_TRUE(visti.insert(p).second);
  }
  EXPECT_EQ(PatternCode128(102), "411131");  // FNC1
  EXPECT_EQ(PatternCode128(0), "212222");
  EXPECT_EQ(PatternCode128(-1), "");
  EXPECT_EQ(PatternCode128(103), "");
}

TEST_F(CodiciBarre, AbcIsFramedByStartFnc1AndStop) {
  EXPECT_EQ(CheckCode128("ABC"), 102);  // (206 + 33x2 + 34x3 + 35x4) mod 103
  const std::string atteso = kModuliStartB + Moduli({102, 33, 34, 35, 102}) + kModuliStop;
  EXPECT_EQ(ModuliCode128("ABC"), atteso);
  EXPECT_EQ(atteso.size(), 11u * 7 + 2);
  EXPECT_EQ(ModuliCode128(""), "");
  EXPECT_EQ(ModuliCode128("   "), "");
  EXPECT_FALSE(ErroriCodiceBarre.ErroreCodiceNum);
  EXPECT_FALSE(ErroriCodiceBarre.ErroreCodiceCode);
}

TEST_F(CodiciBarre, CharactersOutsideCodeSetBEncodeAs31) {
  struct Caso {
    unsigned char c;
    int valore;
  } casi[] = {{' ', 0}, {'!', 1}, {'0', 16}, {'A', 33}, {'~', 94}, {'\t', 31}, {'\x7F', 31},
              {0xE8 /* è */, 31}, {0x80 /* € */, 31}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(static_cast<int>(k.c));
    EXPECT_EQ(ValoreCode128(k.c), k.valore);
  }
  std::string testo = "a\xE8\tb";
  EXPECT_EQ(ModuliCode128(testo), kModuliStartB + Moduli({102, 65, 31, 31, 66, CheckCode128(testo)}) + kModuliStop);
  EXPECT_EQ(CheckCode128(testo), (206 + 65 * 2 + 31 * 3 + 31 * 4 + 66 * 5) % 103);
}

TEST_F(CodiciBarre, WidthPatternWithANonDigitRaisesTheFlag) {
  EXPECT_EQ(ModuliDaPattern("2331112"), kModuliStop);
  EXPECT_FALSE(ErroriCodiceBarre.ErroreCodiceNum);
  EXPECT_EQ(ModuliDaPattern("21x214"), "");
  EXPECT_TRUE(ErroriCodiceBarre.ErroreCodiceNum);
  AzzeraStatoCodiciBarre();
  EXPECT_FALSE(ErroriCodiceBarre.ErroreCodiceNum);
}

TEST_F(CodiciBarre, EanDigitsCheckedCompletedOrRefused) {
  struct Caso {
    const char* testo;
    const char* cifre;
    bool errore;
  } casi[] = {
      {"4006381333931", "4006381333931", false},
      {"4006381333932", "", true},    // wrong check digit
      {"96385074", "96385074", false},
      {"96385075", "", true},
      {"9638507", "96385074", false},  // EAN-8 check digit computed
      {"036000291452", "0036000291452", false},
      {"036000291453", "", true},
      {"123456789", "", true},         // 9 to 11 digits: not an EAN
      {"1234567890", "", true},
      {"12345678901", "", true},
      {"12345678901234", "", true},
      {"123456", "", false},           // too short: simply nothing
      {"12345", "", false},
      {"1234567A", "", false},         // not all digits: nothing
      {"", "", false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.testo);
    bool errore = !k.errore;
    EXPECT_EQ(CifreEan(k.testo, errore), k.cifre);
    EXPECT_EQ(errore, k.errore);
  }
}

TEST_F(CodiciBarre, EanModulesAndTheParityOfTheFirstDigit) {
  const std::string e13 = ModuliEan("8012345678900");
  ASSERT_EQ(e13.size(), 95u);
  EXPECT_EQ(e13.substr(0, 3), "101");
  EXPECT_EQ(e13.substr(45, 5), "01010");
  EXPECT_EQ(e13.substr(92), "101");
  // Digits 2 to 7 (0 1 2 3 4 5) under the parity of 8: L G L G G L. An L code has odd dark
  // modules and starts light; a G code even dark modules.
  const char* parita = "LGLGGL";
  const char* L[] = {"0001101", "0011001", "0010011", "0111101", "0100011", "0110001"};
  const char* G[] = {"0100111", "0110011", "0011011", "0100001", "0011101", "0111001"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e13.substr(3 + 7 * static_cast<size_t>(i), 7), parita[i] == 'L' ? L[i] : G[i]);
  }
  // Right codes: the complement of L (6 -> 1010000, 7 -> 1000100 ...).
  EXPECT_EQ(e13.substr(50, 7), "1010000");
  EXPECT_EQ(e13.substr(57, 7), "1000100");
  // First digit 0: all L.
  EXPECT_EQ(ModuliEan("0012345678905").substr(3, 42), std::string(L[0]) + L[1] + L[2] + L[3] + L[4] + L[5]);

  const std::string e8 = ModuliEan("96385074");
  ASSERT_EQ(e8.size(), 67u);
  EXPECT_EQ(e8.substr(0, 3), "101");
  EXPECT_EQ(e8.substr(31, 5), "01010");
  EXPECT_EQ(e8.substr(64), "101");
  EXPECT_EQ(ModuliEan("1234567"), "");
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(CodiciBarre, BarsAreNarrowerByTheReductionAndSpacesWider) {
  // 100 pixels a layout unit: a module of 0.3 is 30 pixels, a reduction of 30 % takes 9 from each
  // bar and gives them to the spaces.
  // 15 % is 4.5 pixels: bars of 25 or 26 as the edges round.
  for (int riduzione : {0, 15, 30}) {
    SCOPED_TRACE(riduzione);
    Anteprima(10000, 100, 60);
    DisegnaCode128("ABC", 2, 0.05, 0.4, 0.3, riduzione);
    const double togli = 30.0 * riduzione / 100;
    auto strisce = Strisce(20);
    std::string moduli = ModuliCode128("ABC");
    std::vector<std::pair<bool, int>> attese;
    for (size_t i = 0; i < moduli.size();) {
      size_t j = i;
      while (j < moduli.size() && moduli[j] == moduli[i]) ++j;
      const int k = static_cast<int>(j - i);
      attese.push_back({moduli[i] == '1', 0});
      const double w = moduli[i] == '1' ? 30 * k - togli : 30 * k + togli;
      ASSERT_LT(attese.size() - 1, strisce.size());
      EXPECT_EQ(strisce[attese.size() - 1].first, moduli[i] == '1');
      EXPECT_NEAR(strisce[attese.size() - 1].second, w, riduzione == 15 ? 0.5 : 0) << attese.size() - 1;
      i = j;
    }
    EXPECT_EQ(strisce.size(), attese.size());
    // The first bar starts at x; it runs from ConvertiY(y) to ConvertiY(y + height), both rows
    // inked by the outline (device offset 3).
    EXPECT_TRUE(Scuro(203, 8));
    EXPECT_FALSE(Scuro(202, 20));
    EXPECT_FALSE(Scuro(203, 7));
    EXPECT_TRUE(Scuro(203, 48));
    EXPECT_FALSE(Scuro(203, 49));
  }
}

TEST_F(CodiciBarre, FieldBarcodeSwitchesModuleAndCut) {
  struct Caso {
    const char* nome;
    double h, s;
    bool spento;
    double spessoreModulo;
    int larghezzaPrimaBarra;  // 0: nothing drawn
  } casi[] = {
      {"own module", 0.4, 0.2, false, 0.3, 40},
      {"0 takes the layout's", 0.4, 0, false, 0.3, 60},
      {"0.01 takes the layout's", 0.4, 0.01, false, 0.3, 60},
      {"0.011 is its own", 0.4, 0.011, false, 0.3, 2},
      {"no height", 0, 0.2, false, 0.3, 0},
      {"switched off", 0.4, 0.2, true, 0.3, 0},
      {"no module at all", 0.4, 0, false, 0, 0},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Anteprima(10000, 100, 60);
    ParametriModello.SpessoreModulo = k.spessoreModulo;
    RecParDoc2 v;
    v.xCodBar = 1;
    v.yCodBar = 0.05;
    v.hCodBar = k.h;
    v.sCodBar = k.s;
    v.DisCodBarOk = k.spento;
    StampaCampoModello(v, "ABC", "", 1);  // text parts off: the barcode still prints
    auto strisce = Strisce(20);
    if (k.larghezzaPrimaBarra == 0) {
      EXPECT_EQ(Inchiostro(), 0);
    } else {
      ASSERT_FALSE(strisce.empty());
      EXPECT_EQ(strisce[0], std::make_pair(true, k.larghezzaPrimaBarra));  // start B begins with 2 modules
    }
  }
}

TEST_F(CodiciBarre, CanvasIsLeftAsFound) {
  Anteprima(2000, 10);
  TCanvas& c = BitmapAnteprima().Canvas();
  c.Brush.Color = clRed;
  c.Brush.Style = bsClear;
  c.Pen.Color = clBlue;
  c.Pen.Width = 5;
  ImpostaNomeCarattere("Times New Roman");
  ImpostaColoreCarattere(0xFF);
  DisegnaCode128("FT 15/2024", 1, 1, 5, 0.3, 15);
  EXPECT_EQ(c.Brush.Color, clRed);
  EXPECT_EQ(c.Brush.Style, bsClear);
  EXPECT_EQ(c.Pen.Color, clBlue);
  EXPECT_EQ(c.Pen.Width, 5);
  EXPECT_EQ(CacheCarattere.Nome, "");
  EXPECT_EQ(CacheCarattere.Dimensione, 0);
  EXPECT_EQ(c.Font.Color, clBlack);

  c.Brush.Style = bsSolid;
  ImpostaNomeCarattere("Times New Roman");
  DisegnaEan("4006381333931", true, 10, 10, 15, 0.3, 0);
  EXPECT_EQ(c.Brush.Color, clRed);
  EXPECT_EQ(c.Brush.Style, bsClear);  // the brush is left clear, as after any barcode
  EXPECT_EQ(CacheCarattere.Nome, "");
}

TEST_F(CodiciBarre, EanDigitsGuardsAndFirstDigit) {
  // 10 pixels a unit, modules of 1: the symbol's start guard at x = 20 is pixel 203.
  Anteprima(2000, 10, 400);
  DisegnaEan("4006381333931", true, 20, 2, 30, 1, 0);
  TCanvas& c = BitmapAnteprima().Canvas();
  // The digit "8" of the chosen font fits 5 modules and 0.4 of the height.
  EXPECT_LE(c.TextWidth("8"), 50);
  EXPECT_LE(c.TextHeight("8"), 120);
  // The last row of the bar through column x, walking down from its top (pixel 23).
  auto fondo = [](int x) {
    int y = 23;
    while (y < 399 && Scuro(x, y + 1)) ++y;
    return y;
  };
  // Guard bars (module 1 at pixel 203+5, centre module 47) reach lower than a data bar.
  const int guardia = fondo(208), centro = fondo(203 + 465);
  int dataBar = -1;
  for (int m = 3; m < 45 && dataBar < 0; ++m)
    if (ModuliEan("4006381333931")[static_cast<size_t>(m)] == '1') dataBar = 203 + 10 * m + 5;
  const int fondoDato = fondo(dataBar);
  EXPECT_EQ(guardia, centro);
  EXPECT_GT(guardia, fondoDato + 10);
  // The first digit stands left of the start guard: ink between x - 7 modules and x.
  bool inchiostro = false;
  for (int x = 203 - 70; x < 203; ++x)
    for (int y = 200; y < 330; ++y) inchiostro |= Scuro(x, y);
  EXPECT_TRUE(inchiostro);
  // Without digits every bar reaches the bottom (y 32 -> pixel 323).
  Anteprima(2000, 10, 400);
  DisegnaEan("4006381333931", false, 20, 2, 30, 1, 0);
  EXPECT_EQ(fondo(208), 323);
  EXPECT_EQ(fondo(dataBar), 323);
}

TEST_F(CodiciBarre, InvalidEanDrawsNothingAndOnlyRealFaultsRaiseTheFlag) {
  // The faulty ones are listed with the check digit they should carry (4006381333931 is the
  // right one of the first; 03600029145 + 2 of the 12-digit one).
  struct Caso {
    const char* testo;
    const char* elencato;
  } casi[] = {{"4006381333932", "A1: EAN 4006381333932 (cifra di controllo errata: dovrebbe essere 1)"},
              {"036000291459", "A1: EAN 036000291459 (cifra di controllo errata: dovrebbe essere 2)"},
              {"1234567890", "A1: EAN 1234567890 (non ha né 8 né 13 cifre)"},
              {"123456", nullptr},
              {"1234567A", nullptr},
              {"", nullptr}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.testo);
    AzzeraStatoCodiciBarre();
    Anteprima(2000, 10);
    DisegnaEan(k.testo, true, 20, 2, 10, 0.3, 0, "A1");
    DisegnaEan(k.testo, true, 20, 20, 10, 0.3, 0, "A1");  // a second label: listed once
    EXPECT_EQ(Inchiostro(), 0);
    EXPECT_FALSE(ErroriCodiceBarre.ErroreCodiceCode);
    EXPECT_EQ(ErroriCodiceBarre.EanErrati,
              k.elencato ? std::vector<std::string>{k.elencato} : std::vector<std::string>{});
  }
}

TEST_F(CodiciBarre, ItemEanOfTheLinePlacement) {
  // Without an item nothing is drawn; the placement rules are arithmetic on the layout.
  ParametriModello.EanDettaglio = true;
  Anteprima(2000, 10);
  DisegnaEanArticoloRiga(nullptr, nullptr, 0, 20, 0);
  EXPECT_EQ(Inchiostro(), 0);
}

// ---------------------------------------------------------------------------------------------
// A real reader

TEST_F(CodiciBarre, ZbarReadsWhatThePdfPrints) {
  if (!HaComando("zbarimg") || !HaComando("pdftoppm"))
    GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm missing: scripts/setup installs them";
  const std::string lungo = "ABCDEFGHIJKLMNOPQRST";
  for (int riduzione : {0, 15, 30}) {
    SCOPED_TRACE(riduzione);
    ParametriModello = RecParametriModello{};
    ParametriModello.RiduzioneModulo = riduzione;
    ParametriModello.SpessoreModulo = 0.3;
    ParametriModello.LunghezzaMaxCodice = 12;
    struct Caso {
      const char* valore;
      double y;
    } campi[] = {{"ABC", 10}, {"FT 15/2024", 40}, {lungo.c_str(), 70}};
    std::string png = SuPdfRaster([&] {
      for (const Caso& k : campi) {
        RecParDoc2 v;
        v.xCodBar = 20;
        v.yCodBar = k.y;
        v.hCodBar = 15;
        DisegnaCodiceBarreCampo(v, k.valore, 0, 0);
      }
      DisegnaEan("4006381333931", true, 30, 110, 20, 0.33, riduzione);
      DisegnaEan("96385074", true, 30, 150, 20, 0.33, riduzione);
      DisegnaEan("036000291452", true, 30, 190, 20, 0.33, riduzione);
      DisegnaEan("9638507", false, 30, 230, 20, 0.33, riduzione);
    });
    std::string letto = Leggi(png);
    // GS1-128: zbar shows the FNC1 of the start as the symbology's identifier, not as data.
    EXPECT_NE(letto.find("CODE-128:ABC\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("CODE-128:FT 15/2024\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("CODE-128:ABCDEFGHIJKL\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("EAN-13:4006381333931\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("EAN-8:96385074\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("EAN-13:0036000291452\n"), std::string::npos) << letto;
    EXPECT_EQ(letto.find("ABCDEFGHIJKLM"), std::string::npos) << letto;
  }
}

TEST_F(CodiciBarre, ZbarReadsThePreviewAtThreePixelsAModule) {
  if (!HaComando("zbarimg")) GTEST_SKIP() << "zbarimg missing: scripts/setup installs it";
  for (int riduzione : {0, 15, 30}) {
    SCOPED_TRACE(riduzione);
    Anteprima(1200, 10, 700);
    DisegnaCode128("FT 15/2024", 10, 5, 10, 0.3, riduzione);
    DisegnaEan("4006381333931", true, 10, 20, 12, 0.3, riduzione);
    DisegnaEan("96385074", true, 10, 40, 12, 0.3, riduzione);
    std::string png = dir + "anteprima.png";
    BitmapAnteprima().SaveToPngFile(png);
    std::string letto = Leggi(png);
    EXPECT_NE(letto.find("CODE-128:FT 15/2024\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("EAN-13:4006381333931\n"), std::string::npos) << letto;
    EXPECT_NE(letto.find("EAN-8:96385074\n"), std::string::npos) << letto;
  }
}

}  // namespace test_barre
