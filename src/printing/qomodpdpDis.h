#pragma once
// The layout renderer: draws the layout in memory (ParametriModello) with the current document on
// one of three targets - the preview picture, the printer or the PDF document - through one set of
// operations, so a layout looks the same on screen, on paper and in the PDF.
//
// Units. The layout works in one unit, millimetres or tenths of a millimetre (the unit of its
// sheet width). ImpostaScalaStampa turns it into device units of the target:
//   preview picture  picture width x 0.98 / W for both axes, device offset 3
//   printer          page dots / W, and page dots / H when H > 1 (else the x scale), offset 0
//   PDF              10 (a millimetre is ten tenths), or 1 when W > 1000: no sheet is a metre wide,
//                    so such a layout is already in tenths
// A zero width gives scale 0. Device positions round half to even (Round of the common library).
// An x is where a text starts, a y the middle line of the text; figures and pictures use corners.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

#include "printing/qomodpdp.h"

class TCanvas;
class TBitmap;
class TPdfDocument;
struct RecArchivio;
struct ELEM;

enum TDestinazioneStampa : int32_t { DEST_ANTEPRIMA = 0, DEST_STAMPANTE = 1, DEST_PDF = 2 };

// Alignment of DisegnaTesto (the order of the canvas's THAlign).
enum : int { ALLINEA_SX = 0, ALLINEA_DX = 1, ALLINEA_CENTRO = 2 };

// The state of the print in progress.
struct RecStatoStampa {
  TDestinazioneStampa Destinazione = DEST_ANTEPRIMA;
  double ScalaX = 0, ScalaY = 0;  // device units per layout unit
  int32_t OffsetDispositivo = 0;  // 3 on the preview picture
  int32_t MetaAltezza = 0, MetaLarghezza = 0;      // the second copy's offsets (layout units)
  int32_t AltezzaFoglio = 0, LarghezzaFoglio = 0;  // the sheet in effect at the last scale
  bool LineeSpesse = false;  // pen widths + 2 on the preview (the chooser's thumbnails)
  int32_t NumeroPagina = 1;
  double SommaLordi = 0, SommaScontati = 0;  // running sums of the detail
  std::string CodicePrecedente, DescrizionePrecedente;  // ditto marks, forgotten at each page
  bool SeparatorePendente = false;  // left by an annotation line for the next regular line
  double YSeparatorePendente = 0;
};
extern RecStatoStampa StatoStampa;

// The last font set on the target. Text operations set only what differs from it.
struct RecCacheCarattere {
  std::string Nome;
  int32_t Dimensione = 0;  // as the layout gives it, before CorrezioneCarattere
  int32_t Colore = 0;
  bool ColoreValido = true;  // false after a new page: the next text sets its colour again
  int32_t Stile = 0;
  int64_t Impostazioni = 0;  // attributes sent to the target so far (what the cache saves)
};
extern RecCacheCarattere CacheCarattere;

// Outline every text, picture and digit box and print an empty text as "...": an option of the
// editor and of the print window, kept until the program closes, never stored in the layout.
struct RecCorniciDati {
  bool Attive = false;
};
extern RecCorniciDati CorniciDati;

// The targets. The preview picture is kept until the next preview; the PDF document lives for
// the whole run (tenths of a millimetre on A4, PDF 1.5 with embedded fonts).
TBitmap& BitmapAnteprima();
TPdfDocument& PdfModello();
// Sets the PDF document's file and orientation for the layout in memory: landscape when it prints
// two copies side by side.
void PreparaPdfModello(const std::string& nomeFile);
// The canvas of the current target.
TCanvas& CanvasStampa();

// Hooks. The barcode part of a field; none until barcodes are registered.
extern Servizio<void(const RecParDoc2& voce, const std::string& valore, double offsetX, double offsetY)>
    DisegnaCodiceBarreCampo;
// A picture on the printer when StretchDraw is off: the bitmap stretched into the device rectangle
// of left-top (x, y), width and height. Unset, the canvas's stretched draw stands in.
extern Servizio<void(TCanvas& canvas, int x, int y, const TBitmap& bmp, int altezza, int larghezza)>
    StampaBitmap;

// Scale and half-page offsets for the current target; once per print, before any drawing.
void ImpostaScalaStampa();
// Start of a print after the scale: font cache to "Arial" at size, colour 0, style 0; running sums
// cleared; brush white and clear; pen colour 0. The layout pictures read by the last print are
// let go here: they are kept through a print, read once for all its pages.
void IniziaStampaModello(int dimensioneCarattere);
// Start of a print run (a document with all its copies): a layout picture found missing is told
// once in the run, not on every page.
void IniziaGiroStampa();
// A new page: the cached style back to 0, the cached colour invalid, the ditto memory cleared.
void NuovaPaginaModello();
// Empties the font cache (after a barcode, whose digits use fonts of their own) and sets the
// target's font colour to 0.
void AzzeraCacheCarattere();

int ConvertiX(double x);
int ConvertiY(double y);
int ScalaX(double l);
int ScalaY(double l);

void ImpostaNomeCarattere(const std::string& nome);
void ImpostaDimensioneCarattere(int dimensione);
void ImpostaColoreCarattere(int colore);
void ImpostaStileCarattere(int codice);
void ImpostaColorePenna(int colore);
void ImpostaSpessorePenna(int spessore);
int LeggiColorePennello();
void ImpostaPennello(int colore, bool pieno);

int LarghezzaTesto(const std::string& testo);
int AltezzaTesto(const std::string& testo);
// One text box: alignment ALLINEA_SX, ALLINEA_DX or ALLINEA_CENTRO; x, y, larghezza in layout units.
void DisegnaTesto(const std::string& testo, int allineamento, const std::string& nomeCarattere, double x,
                  double y, double larghezza, int stile, int dimensione, int colore);
// One data field: both text parts and its barcode. allineamentoDefault is a layout code
// (1 left, 2 centre, 3 right) used where the part's own code says none.
void StampaCampoModello(const RecParDoc2& voce, const std::string& valore, const std::string& didascalia,
                        int allineamentoDefault);

// Primitives on device coordinates of the target.
void DisegnaLinea(int x1, int y1, int x2, int y2);
void DisegnaRettangolo(int x1, int y1, int x2, int y2);
// The corner of a rounded rectangle: a quarter of its shorter side. The preview and the printer
// take it as the corner ellipse's size, the PDF half of it as the radius: the same curve everywhere.
int RaggioAngolo(int x1, int y1, int x2, int y2);
void DisegnaRettangoloArrotondato(int x1, int y1, int x2, int y2);
void DisegnaEllisse(int x1, int y1, int x2, int y2);
void DisegnaRettangoloPieno(int x1, int y1, int x2, int y2, int coloreRiempimento);
void DisegnaRettangoloArrotondatoPieno(int x1, int y1, int x2, int y2, int coloreRiempimento);
// One figure with the offsets added (layout units), with the current pen.
void DisegnaFigura(const RecFiguraModello& figura, double offsetX, double offsetY);
// Every drawable figure of the layout, and again on the second copy.
void DisegnaFigureModello();
bool FiguraDisegnabile(const RecFiguraModello& figura);

// Layout picture n (1..4) with the offsets added.
void DisegnaImmagineModello(double offsetX, double offsetY, int n);
// The item photo of a detail line at yRiga (the line's y), with the offsets added.
void DisegnaFotoArticoloRiga(const RecArchivio* archivio, const ELEM* articolo, double offsetX,
                             double offsetY, double yRiga);
void DisegnaFotoFile(const std::string& percorso, double offsetX, double offsetY, double yRiga);
// The separator after the detail line at yRiga, also on the second copy.
void DisegnaSeparatoreRighe(double yRiga);
// An annotation line at yRiga draws no separator but leaves one for the next regular line.
void LasciaSeparatorePendente(double yRiga);
// The pending separator, when it lies strictly between the detail start and this line's own
// separator; then forgotten.
void DisegnaSeparatorePendente(double yRiga);
// Whether a line at y still fits the detail.
bool RigaEntraNelDettaglio(double y);

// The largest x2 and the smallest positive x1 of the figures with a thickness (the smallest starts
// from larghezzaPagina, so it is never above it).
double MassimoXFigure();
double MinimoXFigure(double larghezzaPagina);
// The second copy's offsets: the half page when the layout prints two copies, else the whole page.
int OffsetMetaPagina();
int OffsetMetaLarghezza();

// The state of a print back to the start of a run (the hooks stay registered).
void AzzeraStatoRenderer();
