/*
 * Previews printouts as pictures in a scrolling window, in one of two ways.
 * MostraAnteprimaImmagine shows the single bitmap of BitmapAnteprima, where a click is turned into
 * layout coordinates and a popup menu can copy, save or ask for editing. MostraAnteprimaPagine
 * stacks many pages and has MostraPagineVisibili draw them through a callback as they scroll into
 * view, giving up older ones to limit memory. The global AnteprimaImmagine carries scales,
 * margins, the last point and the edit request between window and callers, and MemoriaAnteprima
 * counts the page pictures.
 */
#include "printing/qoAntpSt.h"

#include "printing/qomodpdpStampa.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <memory>

#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "printing/qoAntpStForm.h"
#include "printing/qomodpdpDis.h"

RecAnteprimaImmagine AnteprimaImmagine;
RecMemoriaAnteprima MemoriaAnteprima;

namespace qoAntpSt {
namespace {

// Pages kept besides those in view.
constexpr size_t kPagineTenute = 4;

// Counts 4 bytes per pixel, and 0 for a page without a picture. The first factor is widened to 64
// bits because the product can pass the int range: 30000 by 20000 pixels make 2.4 billion bytes.
int64_t BytePagina(const TImage& i) {
  return i.Picture ? int64_t{i.Picture->Width()} * i.Picture->Height() * 4 : 0;
}

constexpr const char* kFiltroImmagini =
    "All (*.jpg;*.bmp)|*.jpg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp";

// The layout coordinate of a picture pixel on one axis; a zero scale gives 0 before the margins.
int Coordinata(int pixel, double scala, double margine, int offset) {
  // Pixel 300 at scale 2 is 150 units; a margin of 10 and an offset of 3 leave 137. With scale 0
  // the same call gives -13 and no division takes place.
  const double unita = scala != 0 ? pixel / scala : 0;
  return static_cast<int>(Round(unita - margine - offset));
}

using F = TFormAntpSt;
// Wide enough for a whole A4 page picture of a 1024 screen and its scroll bar.
constexpr DatiFinestra kFinestra{.Caption = "Anteprima di Stampa", .Larghezza = 990, .Altezza = 700,
                                 .Posizione = poMainFormCenter};
// Image1 starts at 1 by 1 because its real size is known only when MostraAnteprimaImmagine has the
// bitmap.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::ScrollBox1>().Allinea(alClient).Con([](TScrollBox& s) { s.Color = clWhite; }),
    Ctrl<&F::Image1>(nullptr, 0, 0, 1, 1)
        .Con([](TImage& i) { i.Cursor = crCross; })
        .Al<&TImage::OnMouseUp, &F::Image1MouseUp>(),
};

}  // namespace
}  // namespace qoAntpSt

// ---------------------------------------------------------------------------------------------
// Window

TFormAntpSt::TFormAntpSt() : TForm("TFormAntpSt") {
  DisponiFinestra(*this, qoAntpSt::kFinestra, qoAntpSt::kControlli);
  // The menu hangs on Image1 alone. The page images of MostraAnteprimaPagine get none, so its
  // commands, which work on the single bitmap, are not offered there.
  Image1.PopupMenu = &PopupMenu1;

  ModificaModulo1 = PopupMenu1.Items.Add("Modifica Modulo", Evento(this, &TFormAntpSt::ModificaModulo1Click));
  CoordinatePunto1 = PopupMenu1.Items.Add("Coordinate punto", Evento(this, &TFormAntpSt::CoordinatePunto1Click));
  CopiaAppunti1 = PopupMenu1.Items.Add("Copia in appunti", Evento(this, &TFormAntpSt::CopiaAppunti1Click));
  PopupMenu1.Items.AddSeparator();
  // One handler serves the four save entries and finds the colour depth by comparing the sender
  // with the stored items, so those pointers must be kept.
  const TNotifyEvent salva = Evento(this, &TFormAntpSt::SalvaImmagineClick);
  SalvaMono1 = PopupMenu1.Items.Add("Salva immagine monocromatica", salva);
  Salva8bit1 = PopupMenu1.Items.Add("Salva immagine a colori (8 bit)", salva);
  Salva16bit1 = PopupMenu1.Items.Add("Salva immagine a colori (16 bit)", salva);
  Salva32bit1 = PopupMenu1.Items.Add("Salva immagine a colori (32 bit)", salva);

  Cornice.Collega(*this, PostoCornice::Centrato);
  Cornice.OnShow = Evento(this, &TFormAntpSt::FormShow);
}

void TFormAntpSt::FormShow(TObject*) {
  ScrollBox1.Color = clWhite;
}

// Draws the pages in view that have no picture yet, then frees old ones. It runs on showing,
// scrolling and resizing, and does nothing without pages, a page height or a callback.
void TFormAntpSt::MostraPagineVisibili() {
  if (Pagine.empty() || AltezzaPagina <= 0 || !DisegnaPagina) return;
  const int alto = ScrollBox1.VertPosition(), visibile = std::max(1, ScrollBox1.ClientHeight());
  const int n = static_cast<int>(Pagine.size());
  const int prima = std::clamp(alto / AltezzaPagina, 0, n - 1);
  // The -1 makes the last visible pixel row decide. With pages 1000 high and 700 visible, position
  // 300 ends at row 999, still page 0; position 1500 shows pages 1 and 2.
  const int ultima = std::clamp((alto + visibile - 1) / AltezzaPagina, prima, n - 1);
  RecMemoriaAnteprima& m = MemoriaAnteprima;
  for (int i = prima; i <= ultima; ++i) {
    TImage& img = *Pagine[i];
    if (img.Picture) continue;
    auto pic = std::make_shared<TPicture>();
    // The callback counts pages from 1, the list from 0. It draws into a picture not yet attached,
    // so if it throws, the page stays undrawn and the counters unchanged.
    DisegnaPagina(i + 1, pic->Bitmap());
    img.Picture = std::move(pic);
    img.PictureChanged();
    // Holds the index of each page that has a picture, once, in the order of drawing; seeing a
    // page again does not move it.
    PagineTenute.push_back(i);
    m.Byte += qoAntpSt::BytePagina(img);
    // The peak is taken before old pages are freed, so it includes the moment when both are held.
    m.Picco = std::max(m.Picco, m.Byte);
    ++m.Disegnate;
  }
  // The oldest pages out of view give their memory back.
  const size_t tenute = qoAntpSt::kPagineTenute + static_cast<size_t>(ultima - prima + 1);
  // Goes from the oldest on and stops once the limit is met. Pages in view are stepped over even
  // when oldest, since freeing them would blank what the user is looking at.
  for (auto it = PagineTenute.begin(); PagineTenute.size() > tenute && it != PagineTenute.end();) {
    if (*it >= prima && *it <= ultima) {
      ++it;
      continue;
    }
    TImage& img = *Pagine[*it];
    // Must come before the reset, after which the page would count as 0 bytes. A freed page is
    // simply drawn again when it comes back into view.
    m.Byte -= qoAntpSt::BytePagina(img);
    img.Picture.reset();
    img.Changed();
    it = PagineTenute.erase(it);
  }
}

void TFormAntpSt::Image1MouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // The point goes into the shared record, where "Coordinate punto" finds it later. Every mouse
  // button counts.
  CoordinatePuntoAnteprima(X, Y);
  Image1.Hint = std::to_string(AnteprimaImmagine.PuntoX) + "," + std::to_string(AnteprimaImmagine.PuntoY);
  Image1.Changed();
}

void TFormAntpSt::ModificaModulo1Click(TObject*) {
  // The window only leaves the request behind; the flag keeps its value after the preview returns,
  // until the next preview clears it.
  AnteprimaImmagine.ModificaRichiesta = true;
  Close();
}

void TFormAntpSt::CoordinatePunto1Click(TObject*) {
  MostraMessaggio("Le coordinate del punto sono: x = " + std::to_string(AnteprimaImmagine.PuntoX) +
                  "     y = " + std::to_string(AnteprimaImmagine.PuntoY));
}

void TFormAntpSt::CopiaAppunti1Click(TObject*) {
  Screen->SetCursor(crHourGlass);
  Clipboard().SetAsBitmap(BitmapAnteprima());
  Screen->SetCursor(crDefault);
}

void TFormAntpSt::SalvaImmagineClick(TObject* Sender) {
  // A sender that is none of the first three entries means 32 bits.
  const int bit = Sender == SalvaMono1 ? 1 : Sender == Salva8bit1 ? 8 : Sender == Salva16bit1 ? 16 : 32;
  SalvaImmagineAnteprima(bit);
}

// ---------------------------------------------------------------------------------------------
// Routines

void MostraAnteprimaImmagine(bool modifica, const std::string& caption, double scalaX, double scalaY,
                             double margineX, double margineY, int offset) {
  RecAnteprimaImmagine& a = AnteprimaImmagine;
  // Cleared before the check for an empty page, so that a request from an earlier preview cannot
  // survive a call that shows no window.
  a.ModificaRichiesta = false;
  const TBitmap& pagina = BitmapAnteprima();
  if (pagina.Empty()) return;
  a.ScalaX = scalaX;
  a.ScalaY = scalaY;
  a.MargineX = margineX;
  a.MargineY = margineY;
  // Offsets of 2 or more lose 2, smaller ones stay: 5 becomes 3, 2 becomes 0, 1 remains 1.
  // Coordinata subtracts the result.
  a.Offset = offset > 1 ? offset - 2 : offset;

  TFormAntpSt f;
  if (!caption.empty()) f.Caption = caption;
  f.ModificaModulo1->Visible = modifica;
  f.Image1.Picture = std::make_shared<TPicture>();
  f.Image1.Picture->Assign(pagina);
  // The control takes the bitmap's exact size, so that mouse positions are picture pixels, as
  // Coordinata expects.
  f.Image1.SetBounds(0, 0, pagina.Width(), pagina.Height());
  f.ShowModal();
}

void MostraAnteprimaPagine(int pagine, int larghezza, int altezza, std::function<void(int, TBitmap&)> disegna) {
  if (pagine < 1 || larghezza < 1 || altezza < 1 || !disegna) return;
  AnteprimaImmagine.ModificaRichiesta = false;
  TFormAntpSt f;
  f.ModificaModulo1->Visible = false;
  f.Image1.Visible = false;
  f.AltezzaPagina = altezza;
  f.DisegnaPagina = std::move(disegna);
  for (int i = 0; i < pagine; ++i) {
    auto img = std::make_unique<TImage>(&f.ScrollBox1);
    // Page i starts at i times the height, without gaps: with a height of 1000 the third page
    // begins at 2000. MostraPagineVisibili relies on this when it divides the scroll position by
    // the height.
    img->SetBounds(0, i * altezza, larghezza, altezza);
    f.Pagine.push_back(std::move(img));
  }
  // Holding the form by reference works because ShowModal returns before the form goes out of
  // scope.
  f.ScrollBox1.OnScroll = [&f](TObject*) { f.MostraPagineVisibili(); };
  f.ScrollBox1.OnResize = [&f](TObject*) { f.MostraPagineVisibili(); };
  // The handler already in place is kept and called first; then the first pages are drawn, as no
  // scrolling has happened yet to trigger it.
  f.OnShow = [&f, show = f.OnShow](TObject* s) {
    if (show) show(s);
    f.MostraPagineVisibili();
  };
  f.ShowModal();
  // The pictures go with the form, so the current count returns to 0; the peak and the number of
  // drawn pages stay for reading afterwards.
  MemoriaAnteprima.Byte = 0;
}

void CoordinatePuntoAnteprima(int x, int y) {
  RecAnteprimaImmagine& a = AnteprimaImmagine;
  a.PuntoX = qoAntpSt::Coordinata(x, a.ScalaX, a.MargineX, a.Offset);
  a.PuntoY = qoAntpSt::Coordinata(y, a.ScalaY, a.MargineY, a.Offset);
}

bool SalvaImmagineAnteprima(int bitPerPixel) {
  TSaveDialog d;
  d.Filter = qoAntpSt::kFiltroImmagini;
  d.InitialDir = LeggiCartellaPdf();
  // Proposes the name used last, or the document's name when nothing has been saved yet.
  // Cancelling leaves both as they were and returns false.
  d.FileName = AnteprimaImmagine.NomeFile.empty() ? StampaModelloStato.NomeDocAnteprima : AnteprimaImmagine.NomeFile;
  if (!d.Execute()) return false;
  AnteprimaImmagine.NomeFile = d.FileName;
  // The data is written as a bitmap, so the name gets that extension even if another filter was
  // chosen.
  const std::string nome = ImpostaEstensione(d.FileName, "bmp");
  Screen->SetCursor(crHourGlass);
  // Restores the cursor on leaving the function, also when writing the file throws.
  struct Cursore {
    ~Cursore() { Screen->SetCursor(crDefault); }
  } cursore;
  const TPixelFormat formato = bitPerPixel == 1    ? pf1bit
                               : bitPerPixel == 8  ? pf8bit
                               : bitPerPixel == 16 ? pf16bit
                                                   : pf32bit;
  BitmapAnteprima().SaveToBmpFile(nome, formato);
  return true;
}

// The height comes before the width in the parameters, while the rectangle takes the width first;
// swapped arguments would distort the picture without any compile error.
void StampaBitmapStirata(TCanvas& canvas, int x, int y, const TBitmap& bmp, int altezza, int larghezza) {
  canvas.StretchDraw(Rect(x, y, x + larghezza, y + altezza), bmp);
}

void RegistraStampaBitmap() { StampaBitmap = StampaBitmapStirata; }

void AzzeraStatoAnteprimaImmagine() {
  // A fresh record also forgets the last file name, so the next save proposes the document's name
  // again.
  AnteprimaImmagine = RecAnteprimaImmagine{};
  MemoriaAnteprima = RecMemoriaAnteprima{};
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoAnteprimaImmagine);
