// The main window's pictures, drawn on the canvas in a grid of 32 units whatever their size: a
// base figure (a sheet, a printer, a calendar...) in the colour of its area, and a small sign
// (new, change, look) on some of them.
#include "shell/Qor_PgmImmagini.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/gfx/Canvas.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// The base figures, drawn by Disegna on the 32-unit grid. A new figure needs a value here, a case
// in Disegna and a row in Immagini that uses it, because the rows are what the button pictures are
// made from.
enum Figura {
  fNessuna, fFoglio, fStampante, fElenco, fLente, fGrafico, fPdf, fMoneta, fBanconota, fScatola, fInventario,
  fCalendario, fPersona, fCarrello, fRotazione, fIngranaggio, fAlbero, fTabella, fLibro, fBilancia,
  fCalcolatrice, fCartella, fSomma, fEtichetta, fAndamento
};
// The small sign that DisegnaSegno lays over the lower right part of a finished figure. The last
// two are one arrow pointing down or up.
enum Segno { sNessuno, sNuovo, sModifica, sGuarda, sGiu, sSu };

// The recipe of one picture: the figure is drawn first in the tint, then the sign on top. The tint
// reaches only the figure, since the signs have fixed colours of their own.
struct Immagine {
  Figura figura;
  Segno segno;
  TColor tinta;
};

// Colours are written 0xBBGGRR, with red in the low byte. kRosso, 0x2020C0, is therefore red C0
// with a little green and blue, and kBlu, 0xC06020, has its C0 in the blue channel. Swapping the
// ends of a value turns one into nearly the other.
constexpr TColor kViola = 0x993399, kBlu = 0xC06020, kArancio = 0x1080E0, kVerde = 0x30A030, kRosso = 0x2020C0,
                 kMarrone = 0x305090, kAzzurro = 0xD09040, kGrigio = 0x707070, kOro = 0x20B0E0;

// Every picture by number. The documents take their kind's colour: quotes violet, orders blue,
// delivery notes orange, invoices green.
const std::map<int, Immagine>& Immagini() {
  // The table is built on the first call and then kept, so the returned reference stays good. The
  // key is both the number ImmagineComando gives and the position in the image list, so
  // renumbering a row means changing ImmagineComando as well. Gaps in the numbers are allowed. The
  // tint has no effect on rows with fScatola, fCartella or fCalcolatrice, whose figures use fixed
  // colours.
  static const std::map<int, Immagine> m = {
      {1, {fPersona, sNuovo, kBlu}},        {2, {fPersona, sModifica, kBlu}},     {3, {fPersona, sGuarda, kBlu}},
      {4, {fStampante, sNessuno, kBlu}},    {5, {fCartella, sNessuno, kOro}},     {6, {fLibro, sModifica, kAzzurro}},
      {7, {fLente, sNessuno, kAzzurro}},    {8, {fStampante, sNessuno, kAzzurro}}, {9, {fPdf, sNessuno, kRosso}},
      {10, {fTabella, sNessuno, kAzzurro}}, {11, {fElenco, sNessuno, kAzzurro}}, {12, {fScatola, sNessuno, kMarrone}},
      {13, {fInventario, sModifica, kMarrone}}, {14, {fInventario, sNessuno, kMarrone}},
      {15, {fRotazione, sNessuno, kMarrone}}, {16, {fGrafico, sNessuno, kBlu}},  {17, {fEtichetta, sNessuno, kMarrone}},
      {18, {fAlbero, sNuovo, kMarrone}},    {19, {fAlbero, sModifica, kMarrone}}, {20, {fIngranaggio, sNessuno, kGrigio}},
      {21, {fLibro, sNessuno, kVerde}},     {22, {fScatola, sGiu, kMarrone}},     {23, {fCalendario, sNessuno, kGrigio}},
      {24, {fCalendario, sNessuno, kVerde}}, {25, {fLibro, sGuarda, kVerde}},     {26, {fBilancia, sNessuno, kVerde}},
      {27, {fAndamento, sNessuno, kVerde}}, {28, {fSomma, sNessuno, kVerde}},     {29, {fLibro, sNessuno, kBlu}},
      {30, {fLibro, sGuarda, kBlu}},        {31, {fCalendario, sModifica, kRosso}}, {32, {fCalendario, sNessuno, kRosso}},
      {33, {fCalendario, sNessuno, kArancio}}, {34, {fCalendario, sNessuno, kBlu}}, {35, {fCalendario, sGuarda, kRosso}},
      {36, {fElenco, sNessuno, kRosso}},    {37, {fGrafico, sNessuno, kVerde}},   {38, {fFoglio, sNuovo, kViola}},
      {39, {fStampante, sNessuno, kViola}}, {40, {fElenco, sNessuno, kViola}},    {41, {fFoglio, sNuovo, kArancio}},
      {42, {fStampante, sNessuno, kArancio}}, {43, {fElenco, sNessuno, kArancio}}, {44, {fFoglio, sNuovo, kBlu}},
      {45, {fStampante, sNessuno, kBlu}},   {46, {fElenco, sNessuno, kBlu}},      {47, {fCarrello, sNessuno, kVerde}},
      {48, {fMoneta, sNessuno, kOro}},      {49, {fGrafico, sNessuno, kMarrone}}, {50, {fGrafico, sNessuno, kVerde}},
      {51, {fPersona, sNessuno, kBlu}},     {52, {fPersona, sNessuno, kArancio}}, {53, {fScatola, sNessuno, kMarrone}},
      {54, {fPersona, sNessuno, kViola}},   {55, {fAndamento, sSu, kMarrone}},    {56, {fAndamento, sSu, kVerde}},
      {57, {fCalcolatrice, sNessuno, kGrigio}}, {58, {fPersona, sNessuno, kGrigio}}, {65, {fFoglio, sModifica, kViola}},
      {66, {fFoglio, sModifica, kArancio}}, {67, {fFoglio, sModifica, kBlu}},    {73, {fBanconota, sNessuno, kVerde}},
      {74, {fFoglio, sNuovo, kVerde}},      {75, {fFoglio, sModifica, kVerde}},   {76, {fElenco, sNessuno, kVerde}},
      {77, {fStampante, sNessuno, kVerde}}, {85, {fInventario, sGiu, kMarrone}},  {113, {fAlbero, sNessuno, kAzzurro}},
  };
  return m;
}

// Mixes one part of the colour with two parts of white, channel by channel, for pale fills. A
// channel of 32 becomes (32 + 510) / 3 = 180, 0 becomes 170 and 255 stays 255, so the result
// always fits in a byte.
TColor Chiaro(TColor c) {
  return RGB(static_cast<uint8_t>((GetRValue(c) + 255 * 2) / 3), static_cast<uint8_t>((GetGValue(c) + 255 * 2) / 3),
             static_cast<uint8_t>((GetBValue(c) + 255 * 2) / 3));
}

// Sets style, colour and width together because the canvas keeps its pen from one shape to the
// next. Leaving out the width puts it back to 1, so a thick pen used earlier does not leak into
// the following outline.
void Penna(TCanvas& c, TColor colore, int larghezza = 1) {
  c.Pen.Style = psSolid;
  c.Pen.Color = colore;
  c.Pen.Width = larghezza;
}
// Sets the style as well as the colour, so that filling works again after Vuoto has cleared the
// brush.
void Pieno(TCanvas& c, TColor colore) {
  c.Brush.Style = bsSolid;
  c.Brush.Color = colore;
}
// Shapes drawn after this have an outline only and let what lies below show through, until the
// next Pieno.
void Vuoto(TCanvas& c) { c.Brush.Style = bsClear; }
void Linea(TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}
// Points of an arc of a circle (degrees, counter-clockwise from three o'clock).
std::vector<TPoint> Arco(int cx, int cy, int r, int da, int a) {
  // One point every 15 degrees starting at da, so 45 to 315 gives 19 points. The end is included
  // only when it falls on a step: 30 to 160 stops at 150. With da greater than a the list is
  // empty.
  std::vector<TPoint> p;
  for (int g = da; g <= a; g += 15) {
    // The sine is subtracted because y grows downwards on the canvas; this is what makes the
    // angles run counter-clockwise. With centre 17, 16 and radius 8, the 45 degree point is 23,
    // 10, up and to the right.
    const double t = g * M_PI / 180;
    p.push_back({cx + static_cast<int>(std::lround(r * std::cos(t))), cy - static_cast<int>(std::lround(r * std::sin(t)))});
  }
  return p;
}

// The dark grey of the outlines. Its three channels are equal, so it has no hue to compete with
// the area's tint.
const TColor kTratto = 0x404040;

// The sheet shared by fFoglio and fPdf: a page with its upper right corner cut off, the grey fold
// laid in the cut, then three text lines that carry the tint.
void Foglio(TCanvas& c, TColor tinta) {
  Penna(c, kTratto);
  Pieno(c, clWhite);
  c.Polygon({{6, 2}, {20, 2}, {26, 8}, {26, 30}, {6, 30}});
  Pieno(c, 0xD8D8D8);
  c.Polygon({{20, 2}, {20, 8}, {26, 8}});
  Penna(c, tinta, 2);
  for (int y : {13, 18, 23}) Linea(c, 10, y, 22, y);
}

// Draws one figure in grid coordinates; the caller must have set the scale of the canvas. Shapes
// are painted back to front, so within a case a later shape covers an earlier one and the order of
// the calls is part of the picture. Each case sets the pen before its first shape, because the
// canvas still holds whatever the previous drawing left there.
void Disegna(TCanvas& c, Figura f, TColor t) {
  switch (f) {
    case fNessuna: break;
    case fFoglio: Foglio(c, t); break;
    case fElenco:
      Penna(c, kTratto);
      Pieno(c, clWhite);
      c.Rectangle(5, 2, 27, 31);
      for (int y : {8, 14, 20, 26}) {
        // Brush and pen are set again for each row because the text line at the end of the
        // previous pass left the pen dark and 2 wide, which would outline the next coloured
        // square.
        Pieno(c, t);
        Penna(c, t);
        c.Rectangle(8, y - 2, 12, y + 2);
        Penna(c, kTratto, 2);
        Linea(c, 14, y, 24, y);
      }
      break;
    case fPdf:
      Foglio(c, t);
      Penna(c, t);
      Pieno(c, t);
      // The band hides the sheet's text lines at 18 and 23, and only the one at 13 stays visible
      // above it.
      c.Rectangle(2, 17, 24, 28);
      Penna(c, clWhite, 2);
      for (int x : {6, 12, 18}) Linea(c, x, 20, x, 26);
      break;
    case fStampante:
      Penna(c, kTratto);
      Pieno(c, clWhite);
      c.Rectangle(9, 2, 23, 14);
      Pieno(c, 0xB0B0B0);
      // The body is drawn after the sheet going in and before the sheet coming out, so it covers
      // the lower edge of the first and lies under the second.
      c.RoundRect(2, 11, 30, 25, 6, 6);
      Pieno(c, clWhite);
      c.Rectangle(8, 19, 24, 31);
      Penna(c, t, 2);
      for (int y : {23, 27}) Linea(c, 11, y, 21, y);
      // The ready light is green whatever the tint, so printers of different areas differ only in
      // the lines on the printed sheet.
      Penna(c, kVerde);
      Pieno(c, kVerde);
      c.Ellipse(24, 14, 27, 17);
      break;
    case fLente:
      // The handle goes first so that the rim of the lens, drawn afterwards, covers the point
      // where they meet.
      Penna(c, 0x306090, 5);
      Linea(c, 19, 19, 28, 28);
      Penna(c, kTratto, 3);
      Pieno(c, Chiaro(t));
      c.Ellipse(3, 3, 22, 22);
      break;
    case fGrafico:
      Penna(c, kTratto, 2);
      Linea(c, 3, 2, 3, 29);
      Linea(c, 3, 29, 30, 29);
      Penna(c, kTratto);
      Pieno(c, kRosso);
      c.Rectangle(6, 17, 12, 28);
      // Only the middle bar takes the tint; the red and gold bars are the same in every chart. Two
      // chart pictures are told apart by this bar alone.
      Pieno(c, t);
      c.Rectangle(14, 7, 20, 28);
      Pieno(c, kOro);
      c.Rectangle(22, 12, 28, 28);
      break;
    case fAndamento:
      Penna(c, kTratto, 2);
      Linea(c, 3, 2, 3, 29);
      Linea(c, 3, 29, 30, 29);
      Penna(c, t, 3);
      c.Polyline({{5, 24}, {11, 17}, {16, 21}, {23, 10}, {29, 6}});
      break;
    case fMoneta:
      Penna(c, 0x106090, 2);
      Pieno(c, t);
      c.Ellipse(2, 2, 30, 30);
      Vuoto(c);
      Penna(c, 0x106090, 3);
      // The arc runs from 45 to 315 degrees through the left side, which leaves the opening on the
      // right. The two bars that follow cross its left edge and complete the currency sign.
      c.Polyline(Arco(17, 16, 8, 45, 315));
      Linea(c, 7, 14, 18, 14);
      Linea(c, 7, 19, 18, 19);
      break;
    case fBanconota:
      Penna(c, 0x206020, 2);
      Pieno(c, Chiaro(t));
      c.Rectangle(2, 8, 30, 25);
      Pieno(c, t);
      c.Ellipse(11, 11, 21, 22);
      Penna(c, t, 2);
      Linea(c, 5, 12, 8, 12);
      Linea(c, 24, 21, 27, 21);
      break;
    case fScatola:
      // Top, left and right faces in three fixed browns, from light to dark, which give the box
      // its depth. The tint is not used here.
      Penna(c, 0x204060);
      Pieno(c, 0x70A8D8);
      c.Polygon({{3, 10}, {16, 4}, {29, 10}, {16, 16}});
      Pieno(c, 0x4C88C0);
      c.Polygon({{3, 10}, {16, 16}, {16, 30}, {3, 24}});
      Pieno(c, 0x3A70A8);
      c.Polygon({{16, 16}, {29, 10}, {29, 24}, {16, 30}});
      break;
    case fInventario:
      Penna(c, kTratto);
      Pieno(c, 0x70A8D8);
      c.RoundRect(4, 4, 28, 31, 4, 4);
      Pieno(c, clWhite);
      c.Rectangle(7, 7, 25, 28);
      Pieno(c, kGrigio);
      c.Rectangle(11, 2, 21, 7);
      Penna(c, t, 2);
      for (int y : {13, 19, 25}) {
        // A tick built around the row's y. For y = 13 it goes from 9, 12 down to 11, 14 and up to
        // 14, 10, with the text line beside it at 13.
        c.Polyline({{9, y - 1}, {11, y + 1}, {14, y - 3}});
        Linea(c, 16, y, 23, y);
      }
      break;
    case fCalendario:
      Penna(c, kTratto);
      Pieno(c, clWhite);
      c.Rectangle(3, 5, 29, 30);
      Pieno(c, t);
      // The tinted header is painted over the top of the white page, and the two binding rings
      // come after it so that they stand out above its edge.
      c.Rectangle(3, 5, 29, 12);
      Penna(c, kTratto, 2);
      Linea(c, 9, 2, 9, 8);
      Linea(c, 23, 2, 23, 8);
      Penna(c, 0x909090);
      Pieno(c, 0x909090);
      // Three rows of four day cells, each 3 units wide and high, all below the header that ends
      // at 12.
      for (int y : {15, 20, 25})
        for (int x : {6, 12, 18, 24}) c.Rectangle(x, y, x + 3, y + 3);
      break;
    case fPersona:
      Penna(c, kTratto);
      Pieno(c, 0x9CC8F0);
      c.Ellipse(10, 2, 22, 14);
      Pieno(c, t);
      c.RoundRect(4, 15, 28, 31, 10, 10);
      break;
    case fCarrello:
      Penna(c, kTratto, 2);
      Vuoto(c);
      c.Polyline({{2, 4}, {7, 4}, {11, 22}, {27, 22}});
      Pieno(c, Chiaro(t));
      Penna(c, t, 2);
      c.Polygon({{8, 8}, {29, 8}, {26, 18}, {10, 18}});
      Penna(c, kTratto);
      Pieno(c, kTratto);
      c.Ellipse(10, 25, 15, 30);
      c.Ellipse(22, 25, 27, 30);
      break;
    case fRotazione:
      Vuoto(c);
      Penna(c, t, 3);
      c.Polyline(Arco(16, 16, 11, 30, 160));
      c.Polyline(Arco(16, 16, 11, 210, 340));
      Penna(c, t);
      Pieno(c, t);
      // The arrow heads are filled in the tint with a thin pen; with the 3-unit pen of the arcs
      // their points would come out blunt.
      c.Polygon({{1, 12}, {10, 12}, {5, 19}});
      c.Polygon({{22, 20}, {31, 20}, {27, 13}});
      break;
    case fIngranaggio: {
      std::vector<TPoint> p;
      // Walks the circle in 32 steps of 11.25 degrees, with two points on radius 14 and then two
      // on radius 10. Each group of four makes a tooth and a gap, so the wheel has 8 teeth.
      // Changing the number of steps means changing the divisor of the angle too, or the outline
      // will not close evenly.
      for (int i = 0; i < 32; ++i) {
        const double a = i * M_PI / 16;
        const int r = (i % 4) < 2 ? 14 : 10;
        p.push_back({16 + static_cast<int>(std::lround(r * std::cos(a))), 16 + static_cast<int>(std::lround(r * std::sin(a)))});
      }
      Penna(c, kTratto);
      Pieno(c, t);
      c.Polygon(p);
      Pieno(c, clWhite);
      // The hub is painted white, not cut out, so it stays white on any button background.
      c.Ellipse(11, 11, 21, 21);
      break;
    }
    case fAlbero:
      // The connecting lines come first and end on the edges of the boxes: 10 is the bottom of the
      // parent box and 21 the top of the two child boxes. Moving a box means moving these ends
      // with it.
      Penna(c, kTratto, 2);
      Linea(c, 16, 10, 16, 16);
      Linea(c, 7, 16, 25, 16);
      Linea(c, 7, 16, 7, 21);
      Linea(c, 25, 16, 25, 21);
      Penna(c, kTratto);
      Pieno(c, t);
      c.Rectangle(10, 2, 22, 10);
      Pieno(c, Chiaro(t));
      c.Rectangle(1, 21, 13, 29);
      c.Rectangle(19, 21, 31, 29);
      break;
    case fTabella:
      Penna(c, kTratto);
      Pieno(c, clWhite);
      c.Rectangle(2, 4, 30, 28);
      Pieno(c, t);
      c.Rectangle(2, 4, 30, 10);
      for (int y : {16, 22}) Linea(c, 2, y, 30, y);
      Linea(c, 12, 4, 12, 28);
      break;
    case fLibro:
      Penna(c, kTratto);
      Pieno(c, clWhite);
      // The white pages are drawn first and the cover over them, shifted up and left, so only a
      // strip of paper shows on the right and below.
      c.Rectangle(7, 4, 28, 30);
      Pieno(c, t);
      c.Rectangle(4, 2, 25, 28);
      Penna(c, clWhite, 2);
      Linea(c, 9, 8, 21, 8);
      Linea(c, 9, 12, 18, 12);
      break;
    case fBilancia:
      Penna(c, kTratto, 2);
      Linea(c, 16, 4, 16, 27);
      Linea(c, 9, 28, 23, 28);
      Linea(c, 4, 7, 28, 7);
      Linea(c, 4, 7, 1, 17);
      Linea(c, 4, 7, 8, 17);
      Linea(c, 28, 7, 24, 17);
      Linea(c, 28, 7, 31, 17);
      Penna(c, kTratto);
      Pieno(c, t);
      // The pans use the full width of the grid, from 0 to 32, so nothing can be added at the
      // sides without narrowing the figure.
      c.Polygon({{0, 17}, {9, 17}, {4, 22}});
      c.Polygon({{23, 17}, {32, 17}, {28, 22}});
      break;
    case fCalcolatrice:
      Penna(c, kTratto);
      Pieno(c, 0xA0A0A0);
      c.RoundRect(5, 1, 27, 31, 4, 4);
      Pieno(c, 0xB0E0B0);
      c.Rectangle(8, 4, 24, 11);
      Pieno(c, clWhite);
      for (int y : {14, 20, 25})
        for (int x : {8, 14, 20}) c.Rectangle(x, y, x + 4, y + 4);
      break;
    case fCartella:
      Penna(c, 0x206090);
      Pieno(c, 0x40A8E0);
      // The back of the folder with its tab, then the lighter front flap leaning over it. The
      // colours are fixed and the tint is ignored.
      c.Polygon({{2, 6}, {12, 6}, {15, 9}, {29, 9}, {29, 27}, {2, 27}});
      Pieno(c, 0x70D0F8);
      c.Polygon({{2, 27}, {6, 13}, {31, 13}, {29, 27}});
      break;
    case fSomma:
      Vuoto(c);
      Penna(c, t, 4);
      c.Polyline({{26, 6}, {7, 6}, {17, 16}, {7, 26}, {26, 26}});
      break;
    case fEtichetta:
      Penna(c, kTratto);
      Pieno(c, Chiaro(t));
      c.Polygon({{3, 12}, {12, 3}, {29, 3}, {29, 21}, {20, 30}, {3, 30}});
      Pieno(c, clWhite);
      c.Ellipse(21, 7, 26, 12);
      Penna(c, t, 2);
      Linea(c, 8, 18, 20, 18);
      Linea(c, 8, 23, 16, 23);
      break;
  }
}

// Must run after Disegna on the same canvas, since the signs are opaque and are meant to cover the
// corner of the figure. A figure that will carry a sign should keep its distinctive part out of
// the lower right.
void DisegnaSegno(TCanvas& c, Segno s) {
  switch (s) {
    case sNessuno: break;
    case sNuovo:
      // A green disc with a white cross. The cross is centred on 24, 24, the centre of the disc,
      // so both have to move together.
      Penna(c, 0x207020);
      Pieno(c, kVerde);
      c.Ellipse(17, 17, 31, 31);
      Penna(c, clWhite, 3);
      Linea(c, 24, 20, 24, 28);
      Linea(c, 20, 24, 28, 24);
      break;
    case sModifica:
      Penna(c, kTratto);
      Pieno(c, 0x40B0F0);
      // The pencil's shaft, with the tip as a separate, paler triangle that shares the edge from
      // 17, 25 to 20, 28.
      c.Polygon({{17, 25}, {28, 14}, {31, 17}, {20, 28}});
      Pieno(c, 0xA0D0F0);
      c.Polygon({{17, 25}, {20, 28}, {15, 30}});
      break;
    case sGuarda:
      Penna(c, kTratto);
      Pieno(c, clWhite);
      c.Ellipse(14, 20, 32, 31);
      Pieno(c, kBlu);
      c.Ellipse(19, 21, 27, 30);
      Pieno(c, clBlack);
      c.Ellipse(21, 23, 25, 28);
      break;
    case sGiu:
    case sSu: {
      Penna(c, 0x207020);
      Pieno(c, kVerde);
      // One outline serves both arrows: y0 is the flat end of the shaft, ym the line where the
      // head starts and y1 the point. Downwards they are 14, 23, 31 and upwards 31, 22, 14, so
      // both have a shaft of 9 units and a head of 8.
      const int y0 = s == sGiu ? 14 : 31, y1 = s == sGiu ? 31 : 14;
      const int ym = s == sGiu ? 23 : 22;
      c.Polygon({{21, y0}, {27, y0}, {27, ym}, {31, ym}, {24, y1}, {17, ym}, {21, ym}});
      break;
    }
  }
}

// An empty bitmap to draw on. Every byte is cleared, including any padding at the end of the rows,
// because the size is taken from the stride and not from the width.
TBitmap Trasparente(int w, int h) {
  TBitmap b(w, h);
  std::memset(b.MutableBits(), 0, static_cast<size_t>(b.Stride()) * static_cast<size_t>(h));
  // The pixels were written directly in memory and not through the canvas, so the bitmap has to be
  // told before anything draws on it or reads it.
  b.BitsChanged();
  return b;
}
}  // namespace

// Fills the list so that the index of an image is its picture number. lato is the side in pixels
// and must be greater than zero, as the scale is divided by it. Clearing first lets the function
// be called again with another size and still start from index 0.
void DisegnaImmaginiPulsanti(TImageList& lista, int lato) {
  lista.Clear();
  lista.Width = lista.Height = lato;
  const auto& m = Immagini();
  // Every number up to kUltimaImmagine gets exactly one entry. A row of Immagini with a higher
  // number would never reach the list, so the constant has to grow with the table.
  for (int n = 0; n <= kUltimaImmagine; ++n) {
    auto it = m.find(n);
    if (it == m.end()) {
      // A number without a picture still takes its place with a blank image. Without it the later
      // ones would slide down: 59 to 64 have no row, and 65 would end up at index 59.
      lista.Add(Trasparente(lato, lato));
      continue;
    }
    // Drawn when a button first shows it.
    lista.AddDrawn([lato, immagine = it->second] {
      // This body runs after DisegnaImmaginiPulsanti has returned, so the side and the recipe are
      // captured by value; a reference to lato would point to a variable that is gone.
      TBitmap b = Trasparente(lato, lato);
      TCanvas& c = b.Canvas();
      // Fits the 32-unit grid to the side of the bitmap. A side of 32 gives 96 units per inch, one
      // unit per pixel, and a side of 16 gives 192, two units per pixel. It must come before any
      // drawing.
      c.SetUnitsPerInch(96.0 * 32 / lato);
      Disegna(c, immagine.figura, immagine.tinta);
      DisegnaSegno(c, immagine.segno);
      return b;
    });
  }
}

// Gives the picture number for a menu path written like ComandoPrincipale::Percorso, captions
// without "&" joined by "/". The match is exact, so renaming a caption without changing it here
// makes the command lose its picture.
int ImmagineComando(const std::string& percorso) {
  // The map is filled by the lambda on the first call only; later calls just search it.
  static const std::map<std::string, int> m = [] {
    std::map<std::string, int> r;
    // The four archives share the same pictures, so a new item shows the person with the green
    // cross for articles too.
    for (const char* a : {"Clienti", "Fornitori", "Articoli", "Personale"}) {
      const std::string b = std::string("Anagrafica/") + a + "/";
      r[b + "Nuovo"] = 1;
      r[b + "Modifica"] = 2;
      r[b + "Visualizza"] = 3;
      r[b + "Stampa"] = 4;
    }
    r["Anagrafica/Personale/Apri"] = 5;
    // Documents: new, change, print, summary in the kind's colour.
    const std::pair<const char*, std::array<int, 4>> doc[] = {
        {"Vendite/Preventivi/", {38, 65, 39, 40}}, {"Vendite/Ordini/", {44, 67, 45, 46}},
        {"Vendite/DdT/", {41, 66, 42, 43}},        {"Vendite/Fatture/", {74, 75, 77, 76}},
        {"Acquisti/Ordini/", {44, 67, 45, 46}},    {"Acquisti/DdT/", {41, 66, 42, 43}},
        {"Acquisti/Fatture/", {74, 75, 77, 76}}};
    // Both "Nuovo" and "Nuova" are entered because the caption follows the gender of the
    // document's name; the form a menu does not use is simply never looked up. For example
    // "Vendite/DdT/Stampa" takes n[2] = 42, the printer with orange lines.
    for (auto& [b, n] : doc) {
      r[std::string(b) + "Nuovo"] = r[std::string(b) + "Nuova"] = n[0];
      r[std::string(b) + "Modifica"] = n[1];
      r[std::string(b) + "Stampa"] = n[2];
      r[std::string(b) + "Riepilogo"] = n[3];
    }
    r["Vendite/Vendita al Dettaglio"] = 47;
    r["Vendite/Registra Incassi"] = 48;
    r["Acquisti/Carico Manuale"] = 22;
    r["Acquisti/Registra Pagamenti"] = 73;
    r["Magazzino/Carica Merce da Inventario"] = 85;
    for (const char* a : {"Clienti", "Fornitori"}) {
      const std::string b = std::string("E/Conti/") + a + "/";
      r[b + "Modifica"] = 6;
      r[b + "Ricerca"] = 7;
      r[b + "Stampa"] = 8;
      r[b + "Crea E/C in PDF"] = 9;
      r[b + "Riepilogo"] = 11;
    }
    // Recording a movement uses the coin for customers and the banknote for suppliers, the same
    // pair as "Registra Incassi" and "Registra Pagamenti" above.
    r["E/Conti/Clienti/Registra movimento"] = 48;
    r["E/Conti/Fornitori/Registra movimento"] = 73;
    const std::pair<const char*, int> resto[] = {
        {"Magazzino/Visualizza Prima Nota", 12}, {"Magazzino/Inventario Manuale", 13},
        {"Magazzino/Inventario Automatico", 14}, {"Magazzino/Rotazione del Magazzino", 15},
        {"Magazzino/Ricerca", 7}, {"Magazzino/Grafici", 16}, {"Magazzino/Listino Personalizzato", 17},
        {"Magazzino/Produzione/Inserisci Distinta Base", 18}, {"Magazzino/Produzione/Modifica Distinta Base", 19},
        {"Magazzino/Produzione/Produzione Manuale", 20}, {"P. nota/Scegli Conto", 30},
        {"P. nota/Apri Scheda di P.N.", 21}, {"P. nota/Mese prec", 23}, {"P. nota/Mese att", 24},
        {"P. nota/Registrazioni di P.N.", 25}, {"P. nota/Bilancio", 26}, {"P. nota/Grafici", 16},
        {"P. nota/Ricerca", 7}, {"P. nota/Saldi Mensili", 27}, {"P. nota/Totali Conti", 28},
        {"P. nota/Codici Movimento", 10}, {"P. nota/Conti", 29}, {"Scadenze/Modifica", 31}, {"Scadenze/Ricerca", 7},
        {"Scadenze/Odierne", 32}, {"Scadenze/Settimanali", 33}, {"Scadenze/Mensili", 34},
        {"Scadenze/In ... scadenza", 35}, {"Scadenze/Scadenzari", 36}, {"Analisi/Prima Nota Contabile", 37},
        {"Analisi/Prima Nota Magazzino", 49}, {"Analisi/Fatture Emesse", 50}, {"Analisi/Archivio Clienti", 51},
        {"Analisi/Archivio Fornitori", 52}, {"Analisi/Archivio Articoli", 53}, {"Analisi/Archivio Personale", 54},
        {"Analisi/Variazione Magazzino", 55}, {"Analisi/Variazione Fatturato", 56}, {"Analisi/Calcolatrice", 57}};
    for (auto [p, n] : resto) r[p] = n;
    return r;
  }();
  auto it = m.find(percorso);
  // A path without a picture gives -1, not 0, because 0 is a valid index in the image list.
  return it == m.end() ? -1 : it->second;
}

// The logo has a fixed size and sets no scale, so its coordinates are not on the 32-unit grid of
// the buttons. Enlarging it means moving the ring and the text as well as changing w and h.
TBitmap DisegnaLogo() {
  const int w = 150, h = 44;
  TBitmap b = Trasparente(w, h);
  TCanvas& c = b.Canvas();
  Penna(c, 0x803000, 2);
  Pieno(c, 0xFFF4E8);
  c.RoundRect(1, 1, w - 1, h - 1, 14, 14);
  // The mark: a ring with a tail, the first letter of the name.
  Penna(c, 0xC06020, 5);
  // The brush is cleared so that the ring keeps the pale background of the plate inside it.
  Vuoto(c);
  c.Ellipse(9, 8, 37, 36);
  Linea(c, 28, 28, 37, 37);
  c.Font.Name = "Arial";
  c.Font.Size = 15;
  c.Font.Style = fsBold;
  c.Font.Color = 0x803000;
  // The text starts at 42, just past the ring's tail, which ends at 37, and is kept 4 units from
  // the right edge.
  c.TextBox(Rect(42, 2, w - 4, h - 2), "Qorvane", THAlign::Left);
  return b;
}

// The picture of the exit, drawn at once and returned, not through the image list. It uses the
// same 32-unit grid as the button pictures, so lato must be greater than zero here too.
TBitmap DisegnaGlifoUscita(int lato) {
  TBitmap b = Trasparente(lato, lato);
  TCanvas& c = b.Canvas();
  c.SetUnitsPerInch(96.0 * 32 / lato);
  // A door left open and an arrow going out of it.
  Penna(c, kTratto);
  Pieno(c, 0x3A70A8);
  c.Rectangle(3, 2, 18, 30);
  Pieno(c, 0x70A8D8);
  // The open leaf covers the left part of the doorway up to 12, leaving the dark gap up to 18 from
  // which the arrow starts.
  c.Polygon({{3, 2}, {12, 6}, {12, 31}, {3, 30}});
  Penna(c, 0x1818B0);
  Pieno(c, kRosso);
  // Drawn last, so its shaft, beginning at 14, lies over the doorway and the head ends outside it
  // at 31.
  c.Polygon({{14, 13}, {23, 13}, {23, 8}, {31, 16}, {23, 24}, {23, 19}, {14, 19}});
  return b;
}
