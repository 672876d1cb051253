// The layout renderer: one set of drawing operations over the preview picture, the printer and
// the PDF document.
#include "printing/qomodpdpDis.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

#include "archive/qoArcEle.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"

// The drawing functions take no target argument: CanvasStampa picks the canvas from
// StatoStampa.Destinazione at each call, and positions come from the scale kept here. So the order
// for a print is to set Destinazione, call ImpostaScalaStampa, then IniziaStampaModello, and
// NuovaPaginaModello for a new page. Before the scale is set it is 0, and every coordinate
// collapses onto the device offset. CacheCarattere mirrors the font of that same canvas, so a font
// changed directly on the canvas makes the two disagree.
RecStatoStampa StatoStampa;
RecCacheCarattere CacheCarattere;
RecCorniciDati CorniciDati;

Servizio<void(const RecParDoc2&, const std::string&, double, double)> DisegnaCodiceBarreCampo{"DisegnaCodiceBarreCampo"};
Servizio<void(TCanvas&, int, int, const TBitmap&, int, int)> StampaBitmap{"StampaBitmap"};

namespace {

// Both targets are created on first use by their accessors and destroyed only by
// AzzeraStatoRenderer, so a reference obtained earlier must not be kept across that call.
std::unique_ptr<TBitmap> bitmapAnteprima;
std::unique_ptr<TPdfDocument> pdfModello;
// The layout pictures read in this print, kept until the next one: decoded once, and alive until
// the PDF is finished, so a JPEG logo is embedded once as it is rather than once a page.
std::map<std::string, std::unique_ptr<TBitmap>> immaginiStampa;
// The layout pictures found missing in this print run: each is told once, not on every page.
std::set<std::string> immaginiMancanti;

// A layout picture that cannot be read: told (message and error log) the first time in the run;
// the pages print without it.
void SegnalaImmagineMancante(const std::string& percorso) {
  if (immaginiMancanti.insert(percorso).second) MostraErrore("File immagine \"" + percorso + "\" non trovato");
}

int I(int64_t v) { return static_cast<int>(v); }

// The print goes to the preview window, not to a printer or a file.
bool InAnteprima() { return StatoStampa.Destinazione == DEST_ANTEPRIMA; }

// Negative colours are black; only the RGB part of a stored value counts.
TColor Colore(int colore) { return colore < 0 ? clBlack : static_cast<TColor>(colore) & 0xFFFFFF; }

int StileValido(int codice) { return std::clamp(codice, 0, 4); }

// Code 4 is underline alone, not a combination with bold or italic. Codes out of range are clamped
// first: 7 gives underline, -1 gives plain.
TFontStyles StileCanvas(int codice) {
  switch (StileValido(codice)) {
    case 1: return fsBold;
    case 2: return fsItalic;
    case 3: return fsBold | fsItalic;
    case 4: return fsUnderline;
    default: return 0;
  }
}

// CorrezioneCarattere is added for the printer and the PDF only. The cache keeps the size without
// it, so sizes are compared in layout terms whatever the target.
int DimensioneDispositivo(int dimensione) {
  return InAnteprima() ? dimensione : dimensione + ParametriModello.CorrezioneCarattere;
}

// The copies of the sheet: the page itself, then the second copy below and/or beside.
std::vector<std::pair<double, double>> CopieFoglio() {
  // The first entry has offset 0, so a loop over the copies also draws the page itself. With both
  // flags on there are three entries, none of them at the diagonal.
  std::vector<std::pair<double, double>> copie{{0, 0}};
  if (ParametriModello.StampaDoppiaVert) copie.push_back({0, StatoStampa.MetaAltezza});
  if (ParametriModello.StampaDoppiaOriz) copie.push_back({StatoStampa.MetaLarghezza, 0});
  return copie;
}

// A box outlined with the current pen, whatever the brush.
void Contorno(int l, int t, int r, int b) {
  TCanvas& c = CanvasStampa();
  // Rectangle fills its inside with the current brush, so the brush is made clear for the outline
  // and then given back as the caller had it. Without this a solid brush would cover what is
  // already drawn in the box.
  TBrushStyle stile = c.Brush.Style;
  c.Brush.Style = bsClear;
  c.Rectangle(l, t, r, b);
  c.Brush.Style = stile;
}

void ContornoCornice(int l, int t, int r, int b) {
  ImpostaColoreCarattere(0);
  ImpostaSpessorePenna(1);
  Contorno(l, t, r, b);
}

// A text part's alignment: its own code when 1, 2 or 3, else the default (layout codes).
int AllineamentoParte(int codice, int allineamentoDefault) {
  // The code packs two things: its last two digits are the alignment, and 100 or more asks for the
  // caption in TestoParte. So 102 is centred with caption, and 100 takes the default alignment
  // with caption. The switch is needed because the layout order (left, centre, right) differs from
  // the ALLINEA_ order (left, right, centre).
  int a = codice % 100;
  if (a < 1 || a > 3) a = allineamentoDefault;
  switch (a) {
    case 3: return ALLINEA_DX;
    case 2: return ALLINEA_CENTRO;
    default: return ALLINEA_SX;
  }
}

std::string TestoParte(int codice, const RecParDoc2& voce, const std::string& valore,
                       const std::string& didascalia) {
  std::string testo = valore;
  if (codice >= 100 && !TogliSpazi(didascalia).empty()) testo = didascalia + " " + valore;
  testo = TogliSpazi(testo);
  // Prefix and suffix are added only after this test, so an empty value does not print them by
  // themselves. A caption does count as text: code 101 with caption "Data" and no value still
  // prints "Data", with prefix and suffix around it.
  if (testo.empty()) return testo;
  if (!TogliSpazi(voce.Prefisso).empty()) testo = voce.Prefisso + " " + testo;
  if (!TogliSpazi(voce.Suffisso).empty()) testo = testo + " " + voce.Suffisso;
  return testo;
}

// The picture into the device rectangle: stretched, or on the printer without StretchDraw through
// the device-independent bitmap printing.
void MettiImmagine(const TBitmap& bmp, int l, int t, int r, int b) {
  TCanvas& c = CanvasStampa();
  if (StatoStampa.Destinazione == DEST_STAMPANTE && !ParametriModello.StretchDraw) {
    if (StampaBitmap) {
      // The hook takes the height before the width, the reverse of the usual order. When no hook
      // is registered, control falls through to StretchDraw below.
      StampaBitmap(c, l, t, bmp, b - t, r - l);
      return;
    }
  }
  c.StretchDraw(Rect(l, t, r, b), bmp);
}

std::string Maiuscolo(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// A photo file as a bitmap; JPEG goes through the scratch bitmap "Tmp.bmp" of the program folder.
bool CaricaFoto(const std::string& percorso, TBitmap& bmp) {
  // The extension alone decides the route, compared in upper case; a name without a dot is loaded
  // directly. Each JPEG overwrites the same scratch file, which is read back at once. A picture
  // that raises EInvalidGraphic gives false, and the caller then draws nothing.
  std::string est;
  auto punto = percorso.find_last_of('.');
  if (punto != std::string::npos) est = Maiuscolo(percorso.substr(punto + 1));
  try {
    if (est == "JPG" || est == "JPEG") {
      TBitmap jpeg;
      jpeg.LoadFromFile(percorso);
      std::string tmp = PercorsoProgramma("Tmp.bmp");
      jpeg.SaveToBmpFile(tmp);
      bmp.LoadFromFile(tmp);
    } else {
      bmp.LoadFromFile(percorso);
    }
  } catch (const EInvalidGraphic&) {
    return false;
  }
  return !bmp.Empty();
}

void LineaSeparatore(double y) {
  const RecParametriModello& m = ParametriModello;
  // The separator is built as a temporary figure of type 2, a line, so that DisegnaFigura applies
  // the same margins, scale and copy offsets as for the layout's own figures. The pen goes back to
  // black at the end, otherwise later outlines would take the separator's colour.
  RecFiguraModello f;
  f.Tipo = 2;
  f.ColoreLinea = m.SepColore;
  f.Spessore = 1;
  f.x1 = m.SepX1;
  f.x2 = m.SepX2;
  f.y1 = f.y2 = y;
  ImpostaColorePenna(f.ColoreLinea);
  ImpostaSpessorePenna(1);
  for (auto [ox, oy] : CopieFoglio()) DisegnaFigura(f, ox, oy);
  ImpostaColorePenna(0);
}

double YSeparatore(double yRiga) {
  // The y of a line is the middle of its text, so 3 layout units are taken off to start from above
  // it, as the photo does. With yRiga 100, PassoDettaglio 5 and SepSpazioSotto 1 the separator
  // lies at 103.
  return yRiga - 3 + ParametriModello.PassoDettaglio + ParametriModello.SepSpazioSotto;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Targets

TBitmap& BitmapAnteprima() {
  if (!bitmapAnteprima) bitmapAnteprima = std::make_unique<TBitmap>();
  return *bitmapAnteprima;
}

TPdfDocument& PdfModello() {
  if (!pdfModello) pdfModello = std::make_unique<TPdfDocument>(10);
  return *pdfModello;
}

void PreparaPdfModello(const std::string& nomeFile) {
  TPdfDocument& pdf = PdfModello();
  pdf.FileName = nomeFile;
  pdf.Paper = kPaperA4;
  pdf.Orientation = ParametriModello.StampaDoppiaOriz ? poLandscape : poPortrait;
}

TCanvas& CanvasStampa() {
  switch (StatoStampa.Destinazione) {
    case DEST_STAMPANTE: return Printer().Canvas();
    case DEST_PDF: return PdfModello().Canvas();
    default: return BitmapAnteprima().Canvas();
  }
}

// ---------------------------------------------------------------------------------------------
// Scale

void ImpostaScalaStampa() {
  RecStatoStampa& s = StatoStampa;
  const double W = ParametriModello.LarghezzaFoglio;
  int H = ParametriModello.AltezzaFoglio;
  switch (s.Destinazione) {
    case DEST_ANTEPRIMA:
      s.ScalaX = W != 0 ? BitmapAnteprima().Width() * 0.98 / W : 0;
      s.ScalaY = s.ScalaX;
      s.OffsetDispositivo = 3;
      break;
    case DEST_STAMPANTE:
      s.ScalaX = W != 0 ? Printer().PageWidth() / W : 0;
      // This uses the height as the layout gives it, before the A4 replacement below: a sheet
      // without a height must take the x scale, not one worked out from an assumed height.
      s.ScalaY = H > 1 ? Printer().PageHeight() / static_cast<double>(H) : s.ScalaX;
      s.OffsetDispositivo = 0;
      break;
    case DEST_PDF:
      // The PDF page is in tenths of a millimetre: a layout in millimetres takes 10, one in tenths
      // (a sheet wider than 1000 units, a metre, can only be in tenths) takes 1.
      s.ScalaX = s.ScalaY = W > 1000 ? 1 : 10;
      s.OffsetDispositivo = 0;
      break;
  }
  // A missing height is derived from the width in A4 proportion: W 210 gives 297, W 2100 gives
  // 2970. The halves below are whole layout units, so 297 gives a MetaAltezza of 148.
  if (H < 2) H = I(Round(W * 297 / 210));
  s.LarghezzaFoglio = ParametriModello.LarghezzaFoglio;
  s.AltezzaFoglio = H;
  s.MetaAltezza = H / 2;
  s.MetaLarghezza = ParametriModello.LarghezzaFoglio / 2;
}

void IniziaStampaModello(int dimensioneCarattere) {
  immaginiStampa.clear();
  // The cache is emptied first and the setters below then write each attribute to both canvas and
  // cache, so the two start in agreement. They act on the current target, which must therefore be
  // chosen already. The set of missing pictures is left alone: it belongs to the whole run, not to
  // one print.
  CacheCarattere = RecCacheCarattere{};
  StatoStampa.SommaLordi = StatoStampa.SommaScontati = 0;
  StatoStampa.CodicePrecedente.clear();
  StatoStampa.DescrizionePrecedente.clear();
  StatoStampa.SeparatorePendente = false;
  ImpostaNomeCarattere("Arial");
  ImpostaDimensioneCarattere(dimensioneCarattere);
  ImpostaColoreCarattere(0);
  ImpostaStileCarattere(0);
  ImpostaPennello(static_cast<int>(clWhite), false);
  ImpostaColorePenna(0);
}

void NuovaPaginaModello() {
  // The target's style follows the cache, so a bold text at the end of a page cannot leak into a
  // normal one at the top of the next.
  ImpostaStileCarattere(0);
  // The first text of the page sends its colour even when it equals the cached one. The running
  // sums are not touched here, so partial totals carry on from page to page; only the ditto memory
  // starts again.
  CacheCarattere.ColoreValido = false;
  StatoStampa.CodicePrecedente.clear();
  StatoStampa.DescrizionePrecedente.clear();
}

void AzzeraCacheCarattere() {
  // The counter survives the reset, plus one for the colour sent below. The emptied cache has no
  // name and size 0, so the next ordinary text sends both again whatever the barcode left on the
  // canvas.
  int64_t n = CacheCarattere.Impostazioni;
  CacheCarattere = RecCacheCarattere{};
  CacheCarattere.Impostazioni = n + 1;
  CanvasStampa().Font.Color = clBlack;
}

int ConvertiX(double x) {
  // The margin is added before scaling and the device offset after rounding. On a PDF with scale
  // 10, SpazioSx 5 and x 10 give 150.
  return I(Round((ParametriModello.SpazioSx + x) * StatoStampa.ScalaX)) + StatoStampa.OffsetDispositivo;
}
int ConvertiY(double y) {
  return I(Round((ParametriModello.SpazioIniziale + y) * StatoStampa.ScalaY)) + StatoStampa.OffsetDispositivo;
}
// Unlike ConvertiX this leaves out the margin but still adds the device offset, so on the preview
// a length of 0 gives 3. It is not a plain length conversion.
int ScalaX(double l) { return I(Round(l * StatoStampa.ScalaX)) + StatoStampa.OffsetDispositivo; }
int ScalaY(double l) { return I(Round(l * StatoStampa.ScalaY)) + StatoStampa.OffsetDispositivo; }

// ---------------------------------------------------------------------------------------------
// Font, pen and brush

void ImpostaNomeCarattere(const std::string& nome) {
  CanvasStampa().Font.Name = nome;
  CacheCarattere.Nome = nome;
  ++CacheCarattere.Impostazioni;
}

void ImpostaDimensioneCarattere(int dimensione) {
  CanvasStampa().Font.Size = DimensioneDispositivo(dimensione);
  CacheCarattere.Dimensione = dimensione;
  ++CacheCarattere.Impostazioni;
}

void ImpostaColoreCarattere(int colore) {
  if (colore < 0) colore = 0;
  CanvasStampa().Font.Color = Colore(colore);
  CacheCarattere.Colore = colore;
  CacheCarattere.ColoreValido = true;
  ++CacheCarattere.Impostazioni;
}

void ImpostaStileCarattere(int codice) {
  // The clamped code is what gets cached, and DisegnaTesto clamps before comparing. Otherwise a
  // style such as 9, stored as 4, would look different each time and be sent again for every text.
  codice = StileValido(codice);
  CanvasStampa().Font.Style = StileCanvas(codice);
  CacheCarattere.Stile = codice;
  ++CacheCarattere.Impostazioni;
}

void ImpostaColorePenna(int colore) { CanvasStampa().Pen.Color = Colore(colore); }

void ImpostaSpessorePenna(int spessore) {
  // A thickness of zero or less becomes 1 before the thumbnail increase, so with LineeSpesse the
  // preview never draws thinner than 3.
  if (spessore <= 0) spessore = 1;
  if (InAnteprima() && StatoStampa.LineeSpesse) spessore += 2;
  CanvasStampa().Pen.Width = spessore;
}

int LeggiColorePennello() { return static_cast<int>(CanvasStampa().Brush.Color & 0xFFFFFF); }

void ImpostaPennello(int colore, bool pieno) {
  TCanvas& c = CanvasStampa();
  c.Brush.Color = Colore(colore);
  c.Brush.Style = pieno ? bsSolid : bsClear;
}

int LarghezzaTesto(const std::string& testo) { return CanvasStampa().TextWidth(testo); }
int AltezzaTesto(const std::string& testo) { return CanvasStampa().TextHeight(testo); }

// ---------------------------------------------------------------------------------------------
// Texts and fields

void DisegnaTesto(const std::string& testoDato, int allineamento, const std::string& nomeCarattere, double x,
                  double y, double larghezza, int stile, int dimensione, int colore) {
  std::string testo = TogliSpazi(testoDato);
  // With the frames on, an empty text becomes "..." so that its box can be seen. The substitution
  // comes before the test below, which still rejects a box narrower than 1 or a y under 1.
  if (CorniciDati.Attive && testo.empty()) testo = "...";
  if (testo.empty() || larghezza < 1 || y < 1) return;

  RecCacheCarattere& cache = CacheCarattere;
  // Only attributes that differ from the cache are sent. All of them must be in place before the
  // text is measured, since width and height depend on the font.
  if (StileValido(stile) != cache.Stile) ImpostaStileCarattere(stile);
  if (dimensione != cache.Dimensione) ImpostaDimensioneCarattere(dimensione);
  int col = colore < 0 ? 0 : colore;
  if (col != cache.Colore || !cache.ColoreValido) ImpostaColoreCarattere(col);
  if (nomeCarattere != cache.Nome) ImpostaNomeCarattere(nomeCarattere);

  TCanvas& c = CanvasStampa();
  const int X1 = ConvertiX(x);
  const int Ym = ConvertiY(y);
  // The width is scaled here directly because ScalaX would add the device offset and make each
  // preview box 3 wider.
  const int Wd = I(Round(larghezza * StatoStampa.ScalaX));
  const int X2 = X1 + Wd;

  int Tw = c.TextWidth(testo);
  if (ParametriModello.RiduciCaratteri) {
    // The setter lowers cache.Dimensione, which is what moves the loop on. Example for a box of
    // 100: width 120 at size 10, 108 at 9, 96 at 8, so it stops at 8. Below 5 it does not go, and
    // a text still too wide is cut at the box. The next field finds a cached size different from
    // its own and restores it.
    while (Tw > Wd && cache.Dimensione > 5) {
      ImpostaDimensioneCarattere(cache.Dimensione - 1);
      Tw = c.TextWidth(testo);
    }
  }
  const int Th = c.TextHeight(testo);
  // y is the middle of the text: with Ym 100 and a height of 15 the box runs from 93 to 108.
  const int Yt = Ym - Th / 2;
  const int Yb = Yt + Th;

  int Xs;
  // A text that fills or exceeds the box starts at its left edge whatever the alignment, so the
  // beginning stays readable and the end is cut. Otherwise a small gap is kept from the edge, 2 on
  // the left or 3 on the right, reduced when there is less room. With X1 50, box 100 and text 40
  // the start is 52 for left, 107 for right and 80 for centre.
  if (Tw >= Wd || allineamento == ALLINEA_SX) Xs = X1 + std::max(0, std::min(2, Wd - Tw));
  else if (allineamento == ALLINEA_DX) Xs = X2 - Tw - std::min(3, Wd - Tw);
  else Xs = X1 + (Wd - Tw) / 2;

  if (StatoStampa.Destinazione == DEST_PDF) {
    // A PDF keeps every glyph of a text, clipped or not, for copying and searching: shorten the
    // text itself so nothing lies past the box. It starts where it would on the other targets.
    while (!testo.empty() && c.TextWidth(testo) > X2 - Xs) testo.pop_back();
    if (!testo.empty()) c.TextBox(Rect(Xs, Yt, X2, Yb), testo, THAlign::Left, true);
  } else {
    c.TextRect(Rect(X1, Yt, X2, Yb), Xs, Yt, testo);
  }

  if (CorniciDati.Attive) ContornoCornice(X1, Yt, X2, Yb);
}

void StampaCampoModello(const RecParDoc2& voce, const std::string& valore, const std::string& didascalia,
                        int allineamentoDefault) {
  // Both parts show the same value, each with its own caption choice, alignment, font and
  // position. The texts are composed once, outside the loop, because the copies differ only in
  // their offsets.
  if (VoceAttiva(voce)) {
    const std::string t1 = TestoParte(voce.Alln1, voce, valore, didascalia);
    const std::string t2 = TestoParte(voce.Alln2, voce, valore, didascalia);
    const int a1 = AllineamentoParte(voce.Alln1, allineamentoDefault);
    const int a2 = AllineamentoParte(voce.Alln2, allineamentoDefault);
    for (auto [ox, oy] : CopieFoglio()) {
      DisegnaTesto(t1, a1, voce.Cart1, voce.x1 + ox, voce.y1 + oy, voce.Lung1, voce.Styl1t, voce.Size1,
                   voce.Colr1);
      DisegnaTesto(t2, a2, voce.Cart2, voce.x2 + ox, voce.y2 + oy, voce.Lung2, voce.Styl2t, voce.Size2,
                   voce.Colr2);
    }
  }
  // The barcode does not depend on VoceAttiva: a field whose texts are off can still print it. It
  // receives the bare value, without caption, prefix or suffix, which would otherwise be encoded
  // too.
  if (!voce.DisCodBarOk && voce.hCodBar > 0 && DisegnaCodiceBarreCampo) DisegnaCodiceBarreCampo(voce, valore, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Figures

void DisegnaLinea(int x1, int y1, int x2, int y2) {
  TCanvas& c = CanvasStampa();
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void DisegnaRettangolo(int x1, int y1, int x2, int y2) { Contorno(x1, y1, x2, y2); }

int RaggioAngolo(int x1, int y1, int x2, int y2) {
  // A box of 100 by 40 gives min(25, 10) = 10. The corners must be in order, since swapped ones
  // would give a negative size; DisegnaFigura sorts them before calling.
  return I(std::min(Round((x2 - x1) / 4.0), Round((y2 - y1) / 4.0)));
}

void DisegnaRettangoloArrotondato(int x1, int y1, int x2, int y2) {
  TCanvas& c = CanvasStampa();
  TBrushStyle stile = c.Brush.Style;
  c.Brush.Style = bsClear;
  int r = RaggioAngolo(x1, y1, x2, y2);
  if (StatoStampa.Destinazione == DEST_PDF) {
    // Halving to a whole radius and doubling it makes the size even on the PDF: 25 becomes 12 and
    // then 24. The filled version rounds the same way, so an outlined and a filled box of equal
    // size have the same corners.
    int raggio = r / 2;
    c.RoundRect(x1, y1, x2, y2, raggio * 2, raggio * 2);
  } else {
    c.RoundRect(x1, y1, x2, y2, r, r);
  }
  c.Brush.Style = stile;
}

void DisegnaEllisse(int x1, int y1, int x2, int y2) {
  TCanvas& c = CanvasStampa();
  TBrushStyle stile = c.Brush.Style;
  c.Brush.Style = bsClear;
  c.Ellipse(x1, y1, x2, y2);
  c.Brush.Style = stile;
}

namespace {
template <typename F>
void ConRiempimento(int coloreRiempimento, F disegna) {
  TCanvas& c = CanvasStampa();
  const TColor prima = c.Brush.Color;
  c.Brush.Color = Colore(coloreRiempimento);
  c.Brush.Style = bsSolid;
  disegna(c);
  c.Brush.Color = prima;
  c.Brush.Style = bsClear;
}
}  // namespace

void DisegnaRettangoloPieno(int x1, int y1, int x2, int y2, int coloreRiempimento) {
  ConRiempimento(coloreRiempimento, [&](TCanvas& c) { c.Rectangle(x1, y1, x2, y2); });
}

void DisegnaRettangoloArrotondatoPieno(int x1, int y1, int x2, int y2, int coloreRiempimento) {
  int r = RaggioAngolo(x1, y1, x2, y2);
  if (StatoStampa.Destinazione == DEST_PDF) r = (r / 2) * 2;
  ConRiempimento(coloreRiempimento, [&](TCanvas& c) { c.RoundRect(x1, y1, x2, y2, r, r); });
}

bool FiguraDisegnabile(const RecFiguraModello& f) {
  // Only the second corner is tested: x1 and y1 may be 0, as for a figure starting at the margin.
  // Type and thickness must be positive too.
  return f.Tipo > 0 && f.x2 > 0 && f.y2 > 0 && f.Spessore > 0;
}

void DisegnaFigura(const RecFiguraModello& f, double offsetX, double offsetY) {
  int X1 = ConvertiX(f.x1 + offsetX), X2 = ConvertiX(f.x2 + offsetX);
  int Y1 = ConvertiY(f.y1 + offsetY), Y2 = ConvertiY(f.y2 + offsetY);
  // Margins and offsets are already included, so the corners are sorted in device units. The box
  // routines rely on this for a positive width and height.
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  switch (f.Tipo) {
    case 1: DisegnaRettangolo(X1, Y1, X2, Y2); break;
    case 2: DisegnaLinea(X1, Y1, X2, Y2); break;
    case 3: DisegnaRettangoloArrotondato(X1, Y1, X2, Y2); break;
    case 4: DisegnaEllisse(X1, Y1, X2, Y2); break;
    case 5: DisegnaRettangoloPieno(X1, Y1, X2, Y2, f.ColoreRiempimento); break;
    case 6: DisegnaRettangoloArrotondatoPieno(X1, Y1, X2, Y2, f.ColoreRiempimento); break;
    default: break;
  }
}

void DisegnaFigureModello() {
  for (const RecFiguraModello& f : ParametriModello.FigureModello) {
    if (!FiguraDisegnabile(f)) continue;
    ImpostaColorePenna(f.ColoreLinea);
    ImpostaSpessorePenna(f.Spessore);
    for (auto [ox, oy] : CopieFoglio()) DisegnaFigura(f, ox, oy);
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures and photos

void DisegnaImmagineModello(double offsetX, double offsetY, int n) {
  if (n < 1 || n > NUM_IMMAGINI_MODELLO) return;
  // A reference, not a copy: the missing corners worked out below are written into the layout in
  // memory, so the later pages find them already set.
  RecImmagineModello& im = ParametriModello.ImmaginiModello[n - 1];
  if (!im.Inserire || TogliSpazi(im.NomeFile).empty()) return;
  // A name with a slash of either kind is used as a path as it stands; a bare name is looked up in
  // CartellaDocumenti.
  const bool conCartella = im.NomeFile.find('\\') != std::string::npos || im.NomeFile.find('/') != std::string::npos;
  const std::string percorso = conCartella ? im.NomeFile : UnisciPercorso(Cartelle.CartellaDocumenti, im.NomeFile);
  if (!FileExists(percorso)) {
    SegnalaImmagineMancante(percorso);
    return;
  }
  // Looking up the path creates an empty slot. The picture is loaded apart and moved in only when
  // the load succeeds; on failure the slot is erased, after which this reference is no longer
  // valid and the function must return.
  std::unique_ptr<TBitmap>& letta = immaginiStampa[percorso];
  if (!letta) {
    auto nuova = std::make_unique<TBitmap>();
    try {
      nuova->LoadFromFile(percorso);
    } catch (const EInvalidGraphic&) {
      immaginiStampa.erase(percorso);
      SegnalaImmagineMancante(percorso);
      return;
    }
    letta = std::move(nuova);
  }
  const TBitmap& bmp = *letta;
  const int pw = bmp.Width(), ph = bmp.Height();
  // The order matters: with no second corner the height becomes 15 layout units first, and the
  // width then follows from the picture's proportions. With y1 20 and a picture of 300 by 100
  // pixels, y2 is 35 and x2 is x1 + 45. When only x2 is given, the last step derives the height
  // from the width.
  if (im.x2 == 0 && im.y2 == 0) im.y2 = im.y1 + 15;
  if (im.x2 == 0) im.x2 = im.x1 + (ph != 0 ? I(Round(static_cast<double>(pw) * (im.y2 - im.y1) / ph)) : 0);
  if (im.y2 == 0) im.y2 = im.y1 + (pw != 0 ? I(Round(static_cast<double>(ph) * (im.x2 - im.x1) / pw)) : 0);

  const int bw = im.x2 - im.x1, bh = im.y2 - im.y1;
  double dx = 0, dy = 0, dw = bw, dh = bh;
  // Either centring flag makes the picture keep its proportions inside the box; with neither it is
  // stretched to fill it. A picture of 200 by 200 in a box of 100 by 50 has sx 0.5 and sy 0.25, so
  // it is drawn 50 by 50 and moved right by 25 when centred horizontally. An axis without its flag
  // stays at the left or top edge.
  if ((im.CentraOrizzontale || im.CentraVerticale) && pw > 0 && ph > 0) {
    const double sx = static_cast<double>(bw) / pw, sy = static_cast<double>(bh) / ph;
    if (sx > sy) {
      dh = bh;
      dw = static_cast<int64_t>(pw * sy);
    } else {
      dw = bw;
      dh = static_cast<int64_t>(ph * sx);
    }
    if (im.CentraOrizzontale) dx = static_cast<int64_t>((bw - dw) / 2);
    if (im.CentraVerticale) dy = static_cast<int64_t>((bh - dh) / 2);
  }
  const double x = im.x1 + dx + offsetX, y = im.y1 + dy + offsetY;
  MettiImmagine(bmp, ConvertiX(x), ConvertiY(y), ConvertiX(x + dw), ConvertiY(y + dh));
  // The frame follows the whole box of the layout, not the smaller area a centred picture may
  // take.
  if (CorniciDati.Attive) {
    ContornoCornice(ConvertiX(im.x1 + offsetX), ConvertiY(im.y1 + offsetY), ConvertiX(im.x2 + offsetX),
                    ConvertiY(im.y2 + offsetY));
  }
}

void DisegnaFotoArticoloRiga(const RecArchivio* archivio, const ELEM* articolo, double offsetX, double offsetY,
                             double yRiga) {
  if (!ParametriModello.FotoArticoli || !archivio || !articolo) return;
  DisegnaFotoFile(CreaNomeFoto(archivio, articolo), offsetX, offsetY, yRiga);
}

void DisegnaFotoFile(const std::string& percorso, double offsetX, double offsetY, double yRiga) {
  const RecParametriModello& m = ParametriModello;
  // A missing or unreadable photo is skipped without a message, unlike a layout picture.
  if (TogliSpazi(percorso).empty() || !FileExists(percorso)) return;
  TBitmap bmp;
  if (!CaricaFoto(percorso, bmp)) return;
  const int pw = bmp.Width(), ph = bmp.Height();
  const int h = m.FotoAltezza >= 1 ? m.FotoAltezza : m.PassoDettaglio;
  double top = yRiga - 3 + m.FotoSpazioSopra;
  double x1 = m.FotoX1, x2, bottom = top + h;
  // Without a right edge the height rules: a photo of 400 by 200 at height 20 is 40 wide. With
  // one, the photo is fitted inside the box and centred along the axis with room to spare. In a
  // box of 40 by 20, a 400 by 100 photo becomes 40 by 10 and moves down 5; a 100 by 200 photo
  // becomes 10 wide and moves right 15.
  if (m.FotoX2 < 1) {
    x2 = x1 + I(Round(static_cast<double>(pw) * h / ph));
  } else {
    x2 = m.FotoX2;
    const double sx = (x2 - x1) / pw, sy = static_cast<double>(h) / ph;
    if (sy >= sx) {
      const int dh = I(Round(ph * sx));
      const int libero = (h - dh) / 2;
      if (libero >= 1) top += libero;
      bottom = top + dh;
    } else {
      const int dw = I(Round(pw * sy));
      const int libero = I(Round(x2 - x1)) - dw;
      if (libero / 2 > 0) x1 += libero / 2;
      x2 = x1 + dw;
    }
  }
  MettiImmagine(bmp, ConvertiX(x1 + offsetX), ConvertiY(top + offsetY), ConvertiX(x2 + offsetX),
                ConvertiY(bottom + offsetY));
}

// ---------------------------------------------------------------------------------------------
// Detail

void DisegnaSeparatoreRighe(double yRiga) {
  if (!ParametriModello.RigaSeparatrice) return;
  LineaSeparatore(YSeparatore(yRiga));
}

void LasciaSeparatorePendente(double yRiga) {
  if (!ParametriModello.RigaSeparatrice) return;
  // Several annotations in a row overwrite the position, so only the last one's separator is left.
  // It uses the annotation step and lies half a unit lower: yRiga 100, PassoAnnotazioni 4 and
  // SepSpazioSotto 1 give 102.5.
  StatoStampa.SeparatorePendente = true;
  StatoStampa.YSeparatorePendente =
      yRiga - 3 + ParametriModello.PassoAnnotazioni + ParametriModello.SepSpazioSotto + 0.5;
}

void DisegnaSeparatorePendente(double yRiga) {
  if (!StatoStampa.SeparatorePendente) return;
  // The flag is dropped before the position is tested, so a rejected separator is not tried again.
  // The upper limit discards one left at the foot of a page: a pending 250 is not drawn by a line
  // at 80 whose own separator lies higher up the sheet.
  StatoStampa.SeparatorePendente = false;
  const double y = StatoStampa.YSeparatorePendente;
  if (ParametriModello.RigaSeparatrice && y > ParametriModello.YInizioDettaglio && y < YSeparatore(yRiga))
    LineaSeparatore(y);
}

bool RigaEntraNelDettaglio(double y) {
  // A line may overrun the end by up to a tenth of its step. With step 5 and YFineDettaglio 200, a
  // line at 195.4 fits (199.9) although its full step would reach 200.4; one at 196 does not.
  return !(y + 0.9 * ParametriModello.PassoDettaglio > ParametriModello.YFineDettaglio);
}

double MassimoXFigure() {
  double massimo = 0;
  for (const RecFiguraModello& f : ParametriModello.FigureModello)
    if (f.Spessore > 0) massimo = std::max(massimo, f.x2);
  return massimo;
}

double MinimoXFigure(double larghezzaPagina) {
  double minimo = larghezzaPagina;
  for (const RecFiguraModello& f : ParametriModello.FigureModello)
    if (f.Spessore > 0 && f.x1 > 0) minimo = std::min(minimo, f.x1);
  return minimo;
}

int OffsetMetaPagina() {
  // Both offsets come from the last ImpostaScalaStampa, so they are 0 before the first one and
  // stale after a change of layout until it runs again.
  return ParametriModello.StampaDoppiaVert ? StatoStampa.MetaAltezza : StatoStampa.AltezzaFoglio;
}

int OffsetMetaLarghezza() {
  return ParametriModello.StampaDoppiaOriz ? StatoStampa.MetaLarghezza : StatoStampa.LarghezzaFoglio;
}

void AzzeraStatoRenderer() {
  // The destination returns to the preview and the scale to 0, so a new print has to set both
  // again. The hooks are separate objects and are not touched.
  StatoStampa = RecStatoStampa{};
  CacheCarattere = RecCacheCarattere{};
  CorniciDati = RecCorniciDati{};
  bitmapAnteprima.reset();
  immaginiStampa.clear();
  immaginiMancanti.clear();
  pdfModello.reset();
}

// Kept apart from IniziaStampaModello so that a run made of several prints does not repeat the
// same message for each of them.
void IniziaGiroStampa() { immaginiMancanti.clear(); }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoRenderer);
