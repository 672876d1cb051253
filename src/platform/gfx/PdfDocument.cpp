#include "platform/gfx/PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/gfx/Canvas.h"
#include "platform/os/Encoding.h"

struct TPdfDocument::Sink {
  FILE* file = nullptr;
  bool discard = false;  // an aborted document writes nothing more
  bool failed = false;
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
  // Written aside and renamed at the end, so a file of that name is never half-written.
  tmpPath_ = FileName + ".tmp" + std::to_string(getpid());
  sink_ = std::make_unique<Sink>();
  sink_->file = std::fopen(Cp1252ToUtf8(tmpPath_).c_str(), "wb");
  if (!sink_->file) {
    sink_.reset();
    throw EPrinter("Impossibile creare il file PDF " + FileName);
  }
  auto write = [](void* closure, const unsigned char* data, unsigned int length) -> cairo_status_t {
    Sink* s = static_cast<Sink*>(closure);
    if (s->discard) return CAIRO_STATUS_SUCCESS;
    if (s->failed || std::fwrite(data, 1, length, s->file) != length) {
      s->failed = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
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
  bool ok = st == CAIRO_STATUS_SUCCESS && sink_ && !sink_->failed;
  if (sink_ && sink_->file) ok = (std::fclose(sink_->file) == 0) && ok;
  sink_.reset();
  page_ = 0;
  std::string tmp = Cp1252ToUtf8(tmpPath_);
  if (keep && ok && std::rename(tmp.c_str(), Cp1252ToUtf8(FileName).c_str()) == 0) return;
  std::remove(tmp.c_str());
  if (keep) throw EPrinter("Errore nella scrittura del file PDF " + FileName);
}
