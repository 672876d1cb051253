#pragma once
// The page picture preview, and pictures printed through their pixels.
//
// The preview shows the renderer's page picture (BitmapAnteprima) at its own size, tells the
// layout coordinates of a clicked point, copies or saves the picture and lets the caller open the
// layout editor at that point.
#include <cstdint>
#include <functional>
#include <string>

class TCanvas;
class TBitmap;

struct RecAnteprimaImmagine {
  double ScalaX = 0, ScalaY = 0;      // device pixels per layout unit
  double MargineX = 0, MargineY = 0;  // the layout's SpazioSx and SpazioIniziale, or the caller's
  int Offset = 0;                     // device offset of the picture, as reduced at opening
  int PuntoX = 0, PuntoY = 0;         // the last clicked point in layout units
  bool ModificaRichiesta = false;     // "Modifica Modulo" was chosen
  std::string NomeFile;               // the last name a picture was saved under
};
extern RecAnteprimaImmagine AnteprimaImmagine;

// Shows the preview modally on the current page picture; nothing without one. modifica offers
// "Modifica Modulo"; a non-empty caption replaces "Anteprima di Stampa". offset is the device offset
// the picture was drawn with (above 1 it is reduced by 2). Afterwards the caller reads
// ModificaRichiesta and the last point.
void MostraAnteprimaImmagine(bool modifica, const std::string& caption, double scalaX, double scalaY,
                             double margineX, double margineY, int offset);
// The preview of pages drawn on demand: pagine pages of larghezza x altezza pixels one under the
// other, page n (from 1) drawn by disegna when it comes into view. Only a few pages are kept, so a
// long table at a large zoom needs the memory of a few pages, not of all.
void MostraAnteprimaPagine(int pagine, int larghezza, int altezza, std::function<void(int, TBitmap&)> disegna);
// The bytes of the page pictures kept now, their peak since the last reset, and the pages drawn.
struct RecMemoriaAnteprima {
  int64_t Byte = 0, Picco = 0;
  int Disegnate = 0;
};
extern RecMemoriaAnteprima MemoriaAnteprima;
// The layout point of the picture pixel (x, y): it becomes the last point.
void CoordinatePuntoAnteprima(int x, int y);
// Asks a file name (the PDF folder, the last name proposed) and saves the page picture there as a
// Windows bitmap of 1, 8, 16 or 32 bits per pixel, the name's extension made ".bmp" whatever
// filter was chosen. False when the dialog was cancelled.
bool SalvaImmagineAnteprima(int bitPerPixel);
// Bitmap printing: the whole bitmap stretched into the device rectangle of left-top (x, y), width
// and height. The renderer calls it through its hook StampaBitmap.
void StampaBitmapStirata(TCanvas& canvas, int x, int y, const TBitmap& bmp, int altezza, int larghezza);
// Puts StampaBitmapStirata into the renderer's hook StampaBitmap (at start-up).
void RegistraStampaBitmap();

void AzzeraStatoAnteprimaImmagine();
