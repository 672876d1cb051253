// The table print engine: page layout, column widths, text fitting and page breaks on the picture,
// the printer and the PDF document, through one set of routines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Forms.h"
#include "printing/qoAStGrf.h"

namespace qoAStGrfMotore {
namespace {

bool Misura(int d) { return d == DSG_MISURA_IMMAGINE || d == DSG_MISURA_STAMPANTE || d == DSG_MISURA_PDF; }
bool Immagine(int d) { return d == DSG_IMMAGINE || d == DSG_MISURA_IMMAGINE; }
bool Stampante(int d) { return d == DSG_STAMPANTE || d == DSG_MISURA_STAMPANTE; }

// A cell that holds only what numbers are written with.
bool CellaNumerica(const std::string& s) {
  // An empty or blank cell passes too, so blanks never turn a column into a text one. "1.250,00",
  // "03/05/2024" and "---" pass; "12 kg" does not.
  return std::all_of(s.begin(), s.end(), [](char ch) {
    return ch == ' ' || (ch >= '0' && ch <= '9') || ch == ',' || ch == '-' || ch == '.' || ch == '/';
  });
}

TFontStyles Stile(int bit) {
  TFontStyles s = 0;
  if (bit & 1) s |= fsBold;
  if (bit & 2) s |= fsItalic;
  if (bit & 4) s |= fsUnderline;
  return s;
}

// Page numbers are not known before the pass: a picture of one page stops drawing past it.
struct OltrePagina {};

// One object makes one pass: Esegui turns pagW_ and pagH_ round and counts the pages up from 1, so
// it is not to be run twice. Positions are millimetres from the margins, and become pixels only in
// PX and PY.
class Motore {
 public:
  // The table and the settings are held by reference: both must live, and stay unchanged, until
  // the pass ends.
  Motore(const TabellaStGrf& t, int dest, int totale, int paginaVoluta)
      : t_(t), p_(ParametriStGrf), dest_(dest), totale_(totale), voluta_(paginaVoluta) {}

  bool Esegui(const std::string& nomePdf, TBitmap* immagine, int& pagine);

 private:
  // ---- target and mapping
  bool Disegna() const { return !Misura(dest_) && (voluta_ == 0 || pagina_ == voluta_); }
  int PX(double x) const { return static_cast<int>(Round((p_.MargineSx + x) * sx_)); }
  // offset_ is already in pixels, hence added after the scaling: it moves a page down to its place
  // in the stacked picture.
  int PY(double y) const { return static_cast<int>(Round((p_.MargineSup + y) * sy_)) + offset_; }
  int Correzione() const { return Immagine(dest_) ? 0 : p_.CorrezioneCarattere; }
  // Sets the whole font afresh, so whatever the previous text left (a reduced size, bold) does not
  // carry over. Size 9 with piu -2 and a correction of 1 gives 8.
  void Carattere(const CarattereStGrf& f, int piu = 0, int stileAggiunto = 0) {
    c_->Font.Name = TestoVuoto(f.Nome) ? "Arial" : f.Nome;
    c_->Font.Size = std::max(1, f.Dimensione + piu + Correzione());
    c_->Font.Style = Stile(f.Stile) | Stile(stileAggiunto);
    c_->Font.Color = f.Colore;
  }
  // Measures with the font now on the canvas: call Carattere first.
  double AltezzaTestoMm() const { return c_->TextHeight("QWjgp") / sy_; }
  // Called alike on measuring passes and on pages not wanted, where it draws nothing; the layout
  // code needs no test of its own.
  void Linea(double x1, double y1, double x2, double y2) {
    if (!Disegna()) return;
    c_->MoveTo(PX(x1), PY(y1));
    c_->LineTo(PX(x2), PY(y2));
  }
  void Rettangolo(double x1, double y1, double x2, double y2) {
    if (!Disegna()) return;
    c_->Brush.Style = bsClear;
    c_->Rectangle(PX(x1), PY(y1), PX(x2), PY(y2));
  }
  void Penna() {
    c_->Pen.Color = p_.ColoreLinee;
    c_->Pen.Style = psSolid;
    c_->Pen.Width = 1;
  }
  void CorniceFoglio();

  // ---- the routines of a pass
  void NuovaPagina(double nuovaY);
  bool ControllaSpazioBlocco(bool cornice, double altezza, double righeExtra, int prima, int& ultima,
                             double& fondo);
  void NoteIniziali();
  void NoteFinali();
  int Blocco(int prima);
  void ScriviTestoCella(const std::string& testo, int allineamento, const CarattereStGrf& f, int piu,
                        int stileAggiunto, double larghezza, double y, double x);

  // References to the caller's table and to the global settings, not copies.
  const TabellaStGrf& t_;
  const RecParametriStGrf& p_;
  int dest_, totale_, voluta_;
  TCanvas* c_ = nullptr;
  TPdfDocument* pdf_ = nullptr;
  // The sheet starts upright and is turned in Esegui; sx_ and sy_ are pixels to the millimetre,
  // utileW_ and utileH_ the usable area inside the margins.
  double pagW_ = 210, pagH_ = 297, sx_ = 1, sy_ = 1, utileW_ = 0, utileH_ = 0;
  // offset_ is the pixel top of the current page, 0 except in a stacked picture; passoPagina_ is
  // the distance between two page tops.
  int pixW_ = 0, pixH_ = 0, offset_ = 0, passoPagina_ = 0;
  // y_ is the next free height on the page, in millimetres below the top margin; hRiga_ is the
  // text height of a data row before line spacing.
  double y_ = 0, hRiga_ = 0;
  int pagina_ = 1;
  bool secondaLinea_ = false;
  std::vector<double> x_;
};

// The shadow is 6 pixels wide, outside the sheet: the 2% that Esegui adds to the picture gives it
// room. The table pen is put back at the end, since the frame uses a grey one.
void Motore::CorniceFoglio() {
  if (!Disegna()) return;
  const int top = offset_;
  c_->Pen.Color = RGB(128, 128, 128);
  c_->Pen.Style = psSolid;
  c_->Brush.Style = bsClear;
  c_->Rectangle(0, top, pixW_, top + pixH_);
  c_->Brush.Style = bsSolid;
  c_->Brush.Color = RGB(128, 128, 128);
  c_->FillRect(Rect(pixW_, top + 6, pixW_ + 6, top + pixH_ + 6));
  c_->FillRect(Rect(6, top + pixH_, pixW_ + 6, top + pixH_ + 6));
  c_->Brush.Style = bsClear;
  Penna();
}

// Moves down to nuovaY if it is within the usable height, otherwise starts a page at 0. Callers
// wanting a break pass a height beyond utileH_, such as utileH_ + 1.
void Motore::NuovaPagina(double nuovaY) {
  if (nuovaY <= utileH_) {
    y_ = nuovaY;
    return;
  }
  ++pagina_;
  y_ = 0;
  // pagina_ is by now one past the page wanted, and Esegui returns that number as the page count
  // of such a pass.
  if (voluta_ > 0 && pagina_ > voluta_) throw OltrePagina{};
  if (Immagine(dest_)) {
    // One page high pictures draw their page at the top.
    if (voluta_ == 0) offset_ += passoPagina_;
    CorniceFoglio();
  } else if (!Misura(dest_)) {
    if (pdf_)
      pdf_->NewPage();
    else
      Printer().NewPage();
  }
  c_->Font.Style = 0;
  Penna();
  if (p_.StampaTitolo && p_.TitoloOgniPagina) {
    NoteIniziali();
    // NoteIniziali leaves the title font on the canvas.
    Carattere(p_.CarattereGriglia);
  }
}

// Takes rows off the end until the block fits; ultima and fondo come back changed. With h 4,
// spacing 1.5, y_ 0, 271 mm usable, rows 1 to 100 and 3.5 extra rows, ultima drops to 42: (41 +
// 3.5) x 6 = 267, while 43 would need 273. When not even row prima fits, the result is false and
// ultima is prima - 1.
bool Motore::ControllaSpazioBlocco(bool cornice, double altezza, double righeExtra, int prima, int& ultima,
                                   double& fondo) {
  const double h = altezza > 0 ? altezza : AltezzaTestoMm();
  auto calcola = [&] { fondo = (ultima - prima + righeExtra) * h * p_.Interlinea + y_; };
  calcola();
  while (fondo > utileH_ && ultima >= prima) {
    --ultima;
    calcola();
  }
  const bool entra = fondo <= utileH_ && ultima >= prima;
  if (cornice && entra) Rettangolo(1, y_, utileW_, fondo);
  return entra;
}

void Motore::NoteIniziali() {
  if (!p_.StampaTitolo || t_.NoteTitolo.empty()) return;
  Carattere(p_.CarattereTitolo);
  const double h = AltezzaTestoMm() * p_.Interlinea;
  // The y given to ScriviTestoCella is the middle of a line. Two notes with h = 6 make a frame
  // 13.8 high, with the lines centred at 4.2 and 10.2.
  const double fondo = y_ + (t_.NoteTitolo.size() + 0.3) * h;
  if (p_.BordoTitolo) Rettangolo(1, y_, utileW_, fondo);
  double y = y_ + 0.7 * h;
  for (const std::string& r : t_.NoteTitolo) {
    ScriviTestoCella(r, 0, p_.CarattereTitolo, 0, 0, utileW_ - 3, y, 2);
    y += h;
  }
  y_ = fondo + p_.SpazioBlocchi;
}

// Prints the notes in blocks, one a page, each with its own frame. After a page break the loop
// tries again from the same note.
void Motore::NoteFinali() {
  const int n = static_cast<int>(t_.NotePiede.size());
  if (!p_.StampaPiede || n == 0) return;
  for (int prima = 0; prima < n;) {
    // Set again on each turn, because NuovaPagina may have left another font, and the height below
    // is measured with it.
    Carattere(p_.CaratterePiede);
    const double h = AltezzaTestoMm();
    int ultima = n - 1;
    double fondo = 0;
    if (!ControllaSpazioBlocco(p_.BordoPiede, 0, 1.1, prima, ultima, fondo)) {
      // A fresh page that holds not even one line: it gets one anyway, or no page ever would.
      if (y_ <= 0) {
        ultima = prima;
      } else {
        NuovaPagina(utileH_ + 1);
        continue;
      }
    }
    double y = y_ + 0.75 * h;
    for (int i = prima; i <= ultima; ++i) {
      ScriviTestoCella(t_.NotePiede[i], 0, p_.CaratterePiede, 0, 0, utileW_ - 3, y, 2);
      y += h * p_.Interlinea;
    }
    prima = ultima + 1;
    if (prima < n)
      NuovaPagina(utileH_ + 1);
    else
      y_ = fondo + p_.SpazioBlocchi;
  }
}

// One band of the table from row prima: the last row printed.
int Motore::Blocco(int prima) {
  // Starts by asking for all the rows left; ControllaSpazioBlocco cuts the number to what the page
  // holds.
  int ultima = t_.Righe;
  double fondo = 0;
  // The 3.5 covers the last row itself, the title band (1.2 x 1.05 = 1.26 rows) and the column
  // titles (1 row), which leaves about a quarter of a row above the bottom of the frame.
  if (!ControllaSpazioBlocco(true, hRiga_, 3.5, prima, ultima, fondo)) {
    // A fresh page too short for one row: the row is printed all the same (past the bottom
    // margin), or the table would ask for pages without end.
    if (y_ > 0) return prima - 1;
    ultima = prima;
    fondo = y_ + 3.5 * hRiga_ * p_.Interlinea;
    Rettangolo(1, y_, utileW_, fondo);
  }
  const double passo = hRiga_ * p_.Interlinea;
  const double h = passo * 1.05;
  Linea(0 + 1, y_ + 1.2 * h, utileW_, y_ + 1.2 * h);
  if (secondaLinea_) Linea(1, y_ + 2.2 * h, utileW_, y_ + 2.2 * h);
  std::string titolo;
  // The title is spaced out, the page number is not: "ABC" on page 1 of 3 becomes "A B C    Pag.
  // 1/3". The total comes from the caller, so the pages must be counted by an earlier pass.
  for (char ch : t_.Titolo) {
    titolo += ch;
    titolo += ' ';
  }
  titolo += TitoloPaginaGriglia(pagina_, totale_);
  ScriviTestoCella(titolo, 2, p_.CarattereGriglia, 1, 1, utileW_ - 2.5, y_ + 0.5 * h, 1);
  Carattere(p_.CarattereGriglia);
  y_ += 1.2 * h;
  const int colonne = static_cast<int>(t_.Celle.size());
  // Only the inner boundaries are drawn: the frame already closes the two sides.
  for (int c = 1; c < colonne; ++c) Linea(x_[c], y_, x_[c], fondo);
  // The titles.
  const double centro = 0.5 * passo;
  for (int c = 0; c < colonne; ++c)
    ScriviTestoCella(t_.Celle[c][0], t_.Testo[c] ? 0 : 1, p_.CarattereGriglia, secondaLinea_ ? -2 : 0, 1,
                     x_[c + 1] - x_[c] - 0.9, y_ + centro, x_[c] + 0.5);
  // A column may be shorter than the table: its missing cells stay blank.
  for (int r = prima; r <= ultima; ++r) {
    y_ += passo;
    for (int c = 0; c < colonne; ++c) {
      const std::vector<std::string>& col = t_.Celle[c];
      if (r < static_cast<int>(col.size()))
        ScriviTestoCella(col[r], t_.Testo[c] ? 0 : 1, p_.CarattereGriglia, 0, 0, x_[c + 1] - x_[c] - 0.9,
                         y_ + centro, x_[c] + 0.5);
    }
    // Lines go under the row, half a row below its centre line.
    if (r == t_.RigaLinea)
      Linea(1, y_ + passo, utileW_, y_ + passo);
    else if (p_.StampaGrigliaOk && r != ultima)
      Linea(x_.front(), y_ + passo, x_.back(), y_ + passo);
  }
  // From the middle of the last row's reckoning to the bottom of the frame, where the next block
  // may start.
  y_ = fondo;
  return ultima;
}

// Writes one line of text with its middle at y. It sets the font itself and may leave it reduced,
// so code that measures afterwards must call Carattere again.
void Motore::ScriviTestoCella(const std::string& testo, int allineamento, const CarattereStGrf& f, int piu,
                              int stileAggiunto, double larghezza, double y, double x) {
  if (!Disegna() || TestoVuoto(testo) || larghezza < 1 || y < 1) return;
  Carattere(f, piu, stileAggiunto);
  // The width is the difference of two rounded edges, so the cell ends on the same pixel grid as
  // the column lines.
  const int x0 = PX(x), x1 = PX(x + larghezza), cella = x1 - x0;
  std::string s = testo;
  int w = c_->TextWidth(s);
  // A 9-point text goes down to 4 points, a 5-point one to 3. With TroncaDati the size stays and
  // the text is cut instead.
  if (w > cella && !p_.TroncaDati) {
    // Smaller, down to half the size (at least 3 points), until it fits.
    const int minima = std::max(3, c_->Font.Size / 2);
    while (w > cella && c_->Font.Size > minima) {
      c_->Font.Size = c_->Font.Size - 1;
      w = c_->TextWidth(s);
    }
  }
  const int th = c_->TextHeight(s);
  const int top = PY(y) - th / 2;
  if (pdf_) {
    // The PDF keeps whole glyphs: characters go from the end until the text fits its cell.
    while (!s.empty() && c_->TextWidth(s) > cella) s.pop_back();
    if (s.empty()) return;
    w = c_->TextWidth(s);
  }
  // In a cell of 100 pixels, a text of 60 starts at x0 + 2 on the left, at x0 + 37 on the right,
  // at x0 + 20 centred. One still too wide starts at x0 whatever its alignment, so that its
  // beginning is what remains readable.
  const bool entra = w <= cella;
  int sx;
  if (allineamento == 0 || !entra)
    sx = x0 + std::clamp(cella - w, 0, 2);
  else if (allineamento == 1)
    sx = x1 - w - 3;
  else
    sx = x0 + (cella - w) / 2;
  // A right-aligned text one pixel narrower than its cell would start at x0 - 2; TextOut is given
  // no cell to clip to, so the start is brought back inside.
  if (pdf_) sx = std::clamp(sx, x0, std::max(x0, x1 - w));
  c_->Brush.Style = bsClear;
  if (pdf_)
    c_->TextOut(sx, top, s);
  else
    c_->TextRect(Rect(x0, top, x1, top + th), sx, top, s);
}

// Prepares the target, derives the scale from its page in pixels, then lays out title notes, table
// bands and footer notes in that order. After a failure pagine stays 0.
bool Motore::Esegui(const std::string& nomePdf, TBitmap* immagine, int& pagine) {
  pagine = 0;
  if (p_.Orientamento == 1) std::swap(pagW_, pagH_);
  std::unique_ptr<TPdfDocument> documento;
  TBitmap misura;
  bool stampa = false;
  try {
    if (Immagine(dest_)) {
      const TSize d = DimensionePaginaImmagine();
      pixW_ = d.cx;
      pixH_ = d.cy;
      passoPagina_ = static_cast<int>(Round(pixH_ * 1.02));
      TBitmap& b = dest_ == DSG_IMMAGINE && immagine ? *immagine : misura;
      // Ties the point sizes to the scale of the sheet: 942 pixels for 210 mm give about 114
      // pixels an inch, so text grows with the zoom as the page does.
      b.SetPixelsPerInch(pixW_ / pagW_ * 25.4);
      if (dest_ == DSG_IMMAGINE && immagine)
        b.SetSize(static_cast<int>(Round(pixW_ * 1.02)), passoPagina_ * (voluta_ > 0 ? 1 : std::max(1, totale_)));
      else
        b.SetSize(1, 1);
      c_ = &b.Canvas();
      c_->SetUnitsPerInch(b.PixelsPerInch());
    } else if (Stampante(dest_)) {
      TPrinter& pr = Printer();
      pr.Orientation = p_.Orientamento == 1 ? poLandscape : poPortrait;
      pr.Paper = kPaperA4;
      pr.Title = t_.Titolo;
      if (!Misura(dest_)) {
        pr.BeginDoc();
        // Set only once the job is open, so that the end and the failure branch close or abort
        // just a job that was begun.
        stampa = true;
      }
      c_ = &pr.Canvas();
      pixW_ = pr.PageWidth();
      pixH_ = pr.PageHeight();
    } else {
      documento = std::make_unique<TPdfDocument>(10);
      documento->FileName = nomePdf;
      documento->Title = t_.Titolo;
      documento->Orientation = p_.Orientamento == 1 ? poLandscape : poPortrait;
      documento->Paper = kPaperA4;
      // When measuring, pdf_ stays null and only the canvas of the document is used, for its text
      // widths.
      if (!Misura(dest_)) {
        documento->BeginDoc();
        pdf_ = documento.get();
      }
      c_ = &documento->Canvas();
      pixW_ = documento->PageWidth();
      pixH_ = documento->PageHeight();
    }
    sx_ = pixW_ / pagW_;
    sy_ = pixH_ / pagH_;
    // With the default margins an upright sheet leaves 210 - 7 - 7 - 1 = 195 by 297 - 7 - 9 - 10 =
    // 271 mm.
    utileW_ = pagW_ - p_.MargineSx - p_.MargineDx - 1;
    utileH_ = pagH_ - p_.MargineSup - p_.MargineInf - 10;
    c_->Brush.Color = clWhite;
    c_->Brush.Style = bsClear;
    Carattere(p_.CarattereTitolo);
    Penna();
    // False only when there is neither a crossing line nor grid lines; it also makes the column
    // titles two points smaller.
    secondaLinea_ = (t_.RigaLinea == -3 && p_.StampaGrigliaOk) || t_.RigaLinea != -3;
    try {
      if (Immagine(dest_)) CorniceFoglio();
      NoteIniziali();
      if (!t_.Celle.empty() && t_.Righe > 0) {
        Carattere(p_.CarattereGriglia);
        x_ = CalcolaColonneGriglia(
            t_, utileW_, sx_, [this](const std::string& s) { return c_->TextWidth(s); },
            [this](const std::string& s) {
              // As Blocco writes the titles.
              Carattere(p_.CarattereGriglia, secondaLinea_ ? -2 : 0, 1);
              const int w = c_->TextWidth(s);
              // The data cells are measured with whatever font is set, so the grid font goes back
              // at once.
              Carattere(p_.CarattereGriglia);
              return w;
            });
        Carattere(p_.CarattereGriglia);
        hRiga_ = AltezzaTestoMm();
        for (int prima = 1;;) {
          const double inizio = y_;
          const int ultima = Blocco(prima);
          if (ultima < t_.Righe) {
            // The sum is beyond utileH_ whatever y_ is, which forces the break. If Blocco printed
            // nothing it returned prima - 1, and the same row is tried again on the new page.
            NuovaPagina(std::max(y_, inizio) + utileH_ + 1);
            prima = ultima + 1;
          } else {
            y_ += p_.SpazioBlocchi;
            break;
          }
        }
      }
      NoteFinali();
    } catch (const OltrePagina&) {
      // The page wanted is drawn.
    }
    if (pdf_) pdf_->EndDoc();
    if (stampa) Printer().EndDoc();
    pagine = pagina_;
    return true;
  } catch (const std::exception& e) {
    // OltrePagina is no std::exception and is caught further in, so a picture stopped at its page
    // does not end here.
    if (pdf_) pdf_->Abort();
    if (stampa) Printer().Abort();
    MostraErrore("Errore durante la stampa");
    return false;
  }
}

}  // namespace
}  // namespace qoAStGrfMotore

std::string TitoloPaginaGriglia(int pagina, int totale) {
  return totale >= 2 ? "   Pag. " + std::to_string(pagina) + "/" + std::to_string(totale) : "";
}

TSize DimensionePaginaImmagine() {
  const RecParametriStGrf& p = ParametriStGrf;
  const double pagW = p.Orientamento == 1 ? 297 : 210, pagH = p.Orientamento == 1 ? 210 : 297;
  // On a screen 1024 or wider, zoom 0 gives 942 pixels, zoom 5 gives 1413 and zoom 10 gives 1884;
  // the upright page at zoom 0 is 942 x 1332.
  const int w = static_cast<int>(Round(std::min(Screen->Width, 1024) * 0.92 * (1 + std::clamp(p.Zoom, 0, 10) / 10.0)));
  return TSize{w, static_cast<int>(Round(w * pagH / pagW))};
}

std::vector<double> CalcolaColonneGriglia(const TabellaStGrf& t, double larghezzaUtile, double pixelMm,
                                          const std::function<int(const std::string&)>& larghezza,
                                          const std::function<int(const std::string&)>& larghezzaTitolo) {
  const RecParametriStGrf& p = ParametriStGrf;
  // Limits only the text measured here, so one very long cell does not take the whole width; the
  // cell is still printed from its full text.
  const size_t maxCar = p.MaxCaratteri < 1 ? 75 : static_cast<size_t>(p.MaxCaratteri);
  const int n = static_cast<int>(t.Celle.size());
  std::vector<long long> massima(n, 6), totale(n, 0);
  for (int c = 0; c < n; ++c) {
    const std::vector<std::string>& col = t.Celle[c];
    // Row 0, the title, stays out of the widest texts and the averages. Each width has 3 pixels of
    // air, and an empty cell counts as 6.
    for (int r = 1; r <= t.Righe && r < static_cast<int>(col.size()); ++r) {
      const int w = col[r].empty() ? 0 : larghezza(col[r].substr(0, maxCar));
      if (w >= 3) {
        totale[c] += w + 3;
        massima[c] = std::max<long long>(massima[c], w + 3);
      } else {
        totale[c] += 6;
      }
    }
  }
  auto mm = [&](double px) { return pixelMm > 0 ? px / pixelMm : 0; };
  const double spazio = larghezzaUtile - 1 - 0.3;
  double sommaMassime = 0;
  for (long long w : massima) sommaMassime += w;
  // A column whose cells are all narrower than its title (a column of blanks and "---") would cut
  // the title: where the titles' widths fit the page too, they count in the widest texts (never in
  // the averages); a table too wide for them keeps its data's room.
  if (larghezzaTitolo) {
    // All the titles count or none: the widened copy replaces the widths only if its sum fits the
    // page.
    std::vector<long long> conTitoli = massima;
    double somma = 0;
    for (int c = 0; c < n; ++c) {
      const std::vector<std::string>& col = t.Celle[c];
      if (!col.empty() && !col[0].empty()) {
        const int w = larghezzaTitolo(col[0].substr(0, maxCar));
        if (w >= 3) conTitoli[c] = std::max<long long>(conTitoli[c], w + 3);
      }
      somma += conTitoli[c];
    }
    if (mm(somma) <= spazio) massima = conTitoli, sommaMassime = somma;
  }
  std::vector<double> quota(n, 0);
  // The widths are stretched or shrunk in proportion to fill the page: 100 and 300 pixels over
  // 193.7 mm become about 48.4 and 145.3 mm.
  if (mm(sommaMassime) <= spazio || !p.MediaColonne) {
    for (int c = 0; c < n; ++c) quota[c] = sommaMassime > 0 ? massima[c] * spazio / sommaMassime : 0;
  } else {
    std::vector<long long> media(n, 0);
    std::vector<bool> numerica(n, true);
    double sommaNumeriche = 0;
    for (int c = 0; c < n; ++c) {
      media[c] = t.Righe > 0 ? totale[c] / t.Righe : 0;
      const std::vector<std::string>& col = t.Celle[c];
      for (int r = 2; r <= t.Righe && r < static_cast<int>(col.size()) && numerica[c]; ++r)
        if (!TestoVuoto(col[r]) && !qoAStGrfMotore::CellaNumerica(col[r])) numerica[c] = false;
      if (numerica[c]) sommaNumeriche += massima[c];
    }
    // The numeric columns alone are too wide, so all share the page. A numeric column weighs twice
    // its widest text, another its widest plus its average: 100 counts as 200, 300 with an average
    // of 60 as 360.
    if (mm(sommaNumeriche) > spazio) {
      double somma = 0;
      for (int c = 0; c < n; ++c) {
        if (numerica[c]) media[c] = massima[c];
        somma += massima[c] + media[c];
      }
      for (int c = 0; c < n; ++c) quota[c] = somma > 0 ? (massima[c] + media[c]) * spazio / somma : 0;
    } else {
      // Numeric columns keep their full width and the others share the rest. With 150 mm left,
      // columns weighing 500 + 100 and 200 + 100 get 100 and 50 mm. There is at least one other
      // column here, or the table would have fitted above.
      double sommaAltre = 0;
      for (int c = 0; c < n; ++c)
        if (!numerica[c]) sommaAltre += massima[c] + media[c];
      const double resto = spazio - mm(sommaNumeriche + 1);
      for (int c = 0; c < n; ++c)
        quota[c] = numerica[c] ? mm(massima[c])
                               : (sommaAltre > 0 ? (massima[c] + media[c]) * resto / sommaAltre : 0);
    }
  }
  std::vector<double> x(n + 1, 1.0);
  for (int c = 0; c < n; ++c) x[c + 1] = x[c] + quota[c];
  // Set outright, so rounding in the sums does not shift the right edge.
  x[n] = larghezzaUtile - 0.3;
  return x;
}

bool StampaPassoGriglia(const TabellaStGrf& t, int destinazione, int totalePagine, int& pagine,
                        const std::string& nomePdf, TBitmap* immagine, int pagina) {
  // The page choice holds for pictures only; printer and PDF passes go through the whole table.
  qoAStGrfMotore::Motore m(t, destinazione, totalePagine, qoAStGrfMotore::Immagine(destinazione) ? pagina : 0);
  return m.Esegui(nomePdf, immagine, pagine);
}
