#include "platform/gfx/PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "platform/gfx/Canvas.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

// cairo hands the document over in many small pieces: they go out in blocks.
struct TPdfDocument::Sink {
  TFileAside file;
  std::string buf;
  bool discard = false;  // an aborted document writes nothing more
  bool failed = false;

  bool Put(const unsigned char* data, size_t length) {
    if (discard) return true;
    if (failed) return false;
    buf.append(reinterpret_cast<const char*>(data), length);
    return buf.size() < kBlock || Flush();
  }
  bool Flush() {
    if (!failed && !buf.empty() && !file.Write(buf.data(), buf.size())) failed = true;
    buf.clear();
    return !failed;
  }
  static constexpr size_t kBlock = 64 * 1024;
};

namespace {

double MmToPoints(double mm) { return mm / 25.4 * 72.0; }

}  // namespace

TPdfDocument::TPdfDocument(double unitsPerMm)
    : unitsPerMm_(unitsPerMm > 0 ? unitsPerMm : 10), canvas_(std::make_unique<TCanvas>()) {
  canvas_->SetUnitsPerMillimetre(unitsPerMm_);
}

TPdfDocument::~TPdfDocument() {
  if (Printing()) Close(false);
}

int TPdfDocument::PageWidth() const {
  if (Printing()) return pageW_;
  double mm = Orientation == poLandscape ? Paper.HeightMm : Paper.WidthMm;
  return static_cast<int>(std::nearbyint(mm * unitsPerMm_));
}

int TPdfDocument::PageHeight() const {
  if (Printing()) return pageH_;
  double mm = Orientation == poLandscape ? Paper.WidthMm : Paper.HeightMm;
  return static_cast<int>(std::nearbyint(mm * unitsPerMm_));
}

void TPdfDocument::ApplyPageSize() {
  double w = Orientation == poLandscape ? Paper.HeightMm : Paper.WidthMm;
  double h = Orientation == poLandscape ? Paper.WidthMm : Paper.HeightMm;
  cairo_pdf_surface_set_size(surf_, MmToPoints(w), MmToPoints(h));
  pageW_ = static_cast<int>(std::nearbyint(w * unitsPerMm_));
  pageH_ = static_cast<int>(std::nearbyint(h * unitsPerMm_));
}

void TPdfDocument::BeginDoc() {
  if (Printing()) throw EPrinter("Documento PDF già aperto: " + FileName);
  if (FileName.empty()) throw EPrinter("Nome del file PDF non indicato");
  if (!(Paper.WidthMm > 0 && Paper.HeightMm > 0)) throw EPrinter("Formato della pagina non valido");
  // Written aside and put in place at the end, so a file of that name is never half-written.
  sink_ = std::make_unique<Sink>();
  if (!sink_->file.Create(FileName)) {
    sink_.reset();
    throw EPrinter("Impossibile creare il file PDF " + FileName);
  }
  auto write = [](void* closure, const unsigned char* data, unsigned int length) -> cairo_status_t {
    return static_cast<Sink*>(closure)->Put(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  };
  surf_ = cairo_pdf_surface_create_for_stream(write, sink_.get(), MmToPoints(Paper.WidthMm), MmToPoints(Paper.HeightMm));
  if (cairo_surface_status(surf_) != CAIRO_STATUS_SUCCESS) {
    Close(false);
    throw EPrinter("Impossibile creare il documento PDF " + FileName);
  }
  cairo_pdf_surface_restrict_to_version(surf_, CAIRO_PDF_VERSION_1_5);
  cairo_pdf_surface_set_metadata(surf_, CAIRO_PDF_METADATA_CREATOR, "Qorvane");
  if (!Title.empty()) cairo_pdf_surface_set_metadata(surf_, CAIRO_PDF_METADATA_TITLE, Cp1252ToUtf8(Title).c_str());
  ApplyPageSize();
  canvas_->Bind(surf_, 72.0, false);
  page_ = 1;
}

void TPdfDocument::NewPage() {
  if (!Printing()) throw EPrinter("Documento PDF non aperto");
  cairo_surface_show_page(surf_);
  ApplyPageSize();
  // The next page starts unclipped with the pen at the origin, as a fresh page does.
  canvas_->ClearClip();
  canvas_->MoveTo(0, 0);
  ++page_;
}

void TPdfDocument::EndDoc() {
  if (!Printing()) throw EPrinter("Documento PDF non aperto");
  int pages = page_;
  Close(true);
  pages_ = pages;
}

void TPdfDocument::Abort() {
  if (Printing()) Close(false);
}

void TPdfDocument::Close(bool keep) {
  canvas_->Unbind();
  if (!keep && sink_) sink_->discard = true;
  cairo_status_t st = CAIRO_STATUS_SUCCESS;
  if (surf_) {
    if (keep && page_ > 1) {
      // cairo drops a blank last page when it finishes; a mark off the page keeps it, so the
      // document has every page its caller began.
      cairo_t* cr = cairo_create(surf_);
      cairo_rectangle(cr, -2, -2, 1, 1);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
      cairo_destroy(cr);
    }
    cairo_surface_finish(surf_);
    st = cairo_surface_status(surf_);
    cairo_surface_destroy(surf_);
    surf_ = nullptr;
  }
  bool ok = keep && st == CAIRO_STATUS_SUCCESS && sink_ && sink_->Flush() && sink_->file.Commit();
  sink_.reset();  // a document not put in place is removed
  page_ = 0;
  if (keep && !ok) throw EPrinter("Errore nella scrittura del file PDF " + FileName);
}
