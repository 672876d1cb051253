#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "support/TestEnv.h"
#include "FileSizeLimit.h"

using qortest::NewTempDir;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

namespace PdfDocument_test {

bool HaveProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int Diff(TColor a, TColor b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

// A photo-like picture: left half orange, right half teal.
TPicture MakeJpeg(const std::string& dir) {
  TBitmap b(120, 60);
  b.Canvas().Brush.Color = RGB(240, 140, 20);
  b.Canvas().FillRect(Rect(0, 0, 60, 60));
  b.Canvas().Brush.Color = RGB(20, 140, 140);
  b.Canvas().FillRect(Rect(60, 0, 120, 60));
  b.SaveToJpegFile(dir + "foto.jpg");
  TPicture p;
  p.LoadFromFile(dir + "foto.jpg");
  return p;
}

// One page of a document in tenths of a millimetre: title, boxes, lines, a picture.
void DrawSamplePage(TCanvas& c, const TPicture& photo) {
  c.Font.Name = "Arial";
  c.Font.Size = 14;
  c.Font.Style = fsBold;
  c.Font.Color = clBlack;
  c.Brush.Style = bsClear;
  c.TextOut(150, 100, "Fattura n. 1/2024 - Qorvane è già qui");
  c.Font.Style = 0;
  c.Font.Size = 9;
  for (int i = 0; i < 10; ++i) c.TextOut(150, 300 + i * 50, "Riga di dettaglio " + std::to_string(i + 1));
  c.Pen.Color = clBlack;
  c.Pen.Width = 3;
  c.MoveTo(100, 250);
  c.LineTo(2000, 250);
  c.Brush.Style = bsSolid;
  c.Brush.Color = clRed;
  c.Rectangle(1000, 1000, 1600, 1400);  // red box, black frame
  c.Brush.Color = RGB(0, 0, 160);
  c.FillRect(Rect(200, 1000, 800, 1400));  // navy block
  c.Brush.Color = clYellow;
  c.Ellipse(1000, 1600, 1600, 2200);
  c.StretchDraw(Rect(200, 2400, 800, 2700), photo);
  c.Brush.Style = bsClear;
  c.RoundRect(100, 50, 2000, 2900, 80, 80);
}

// Pixel checks shared by the bitmap and the rendered PDF, at 50 dots per inch.
void CheckSamplePixels(const TBitmap& page, const std::string& what) {
  auto at = [&](int x01mm, int y01mm) { return page.GetPixel(x01mm * 50 / 254, y01mm * 50 / 254); };
  EXPECT_LT(Diff(at(1300, 1200), clRed), 40) << what;
  EXPECT_LT(Diff(at(500, 1200), RGB(0, 0, 160)), 40) << what;
  EXPECT_LT(Diff(at(1300, 1900), clYellow), 40) << what;
  EXPECT_LT(Diff(at(350, 2550), RGB(240, 140, 20)), 60) << what;
  EXPECT_LT(Diff(at(650, 2550), RGB(20, 140, 140)), 60) << what;
  EXPECT_LT(Diff(at(1300, 800), clWhite), 10) << what;
  EXPECT_LT(Diff(at(1800, 2700), clWhite), 10) << what;
  // The title leaves dark pixels in its line.
  int dark = 0;
  for (int x = 150; x < 1500; x += 3)
    for (int y = 100; y < 170; y += 3) {
      TColor c = at(x, y);
      dark += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
    }
  EXPECT_GT(dark, 20) << what;
}

// The page sizes (in points) of a PDF as written by cairo.
std::vector<std::pair<double, double>> MediaBoxes(const std::string& pdf) {
  std::vector<std::pair<double, double>> boxes;
  const std::string tag = "/MediaBox [";
  for (size_t at = pdf.find(tag); at != std::string::npos; at = pdf.find(tag, at + 1)) {
    double x0, y0, w, h;
    if (std::sscanf(pdf.c_str() + at + tag.size(), "%lf %lf %lf %lf", &x0, &y0, &w, &h) == 4)
      boxes.emplace_back(w - x0, h - y0);
  }
  return boxes;
}

TEST(Pdf, SamplePageToPdfAndToPng) {
  std::string dir = NewTempDir("pdf");
  TPicture photo = MakeJpeg(dir);

  // The picture: A4 at 50 dots per inch, drawn in tenths of a millimetre.
  TBitmap page(413, 585);
  page.SetPixelsPerInch(50);
  page.Canvas().SetUnitsPerMillimetre(10);
  DrawSamplePage(page.Canvas(), photo);
  page.SaveToFile(dir + "pagina.png");
  TBitmap png;
  png.LoadFromFile(dir + "pagina.png");
  CheckSamplePixels(png, "png");

  TPdfDocument pdf;
  pdf.FileName = dir + "pagina.pdf";
  pdf.Title = "Fattura è";
  EXPECT_EQ(pdf.PageWidth(), 2100);
  EXPECT_EQ(pdf.PageHeight(), 2970);
  pdf.BeginDoc();
  EXPECT_TRUE(pdf.Printing());
  EXPECT_EQ(pdf.PageNumber(), 1);
  DrawSamplePage(pdf.Canvas(), photo);
  pdf.EndDoc();
  EXPECT_FALSE(pdf.Printing());
  EXPECT_EQ(pdf.PageCount(), 1);

  std::string bytes = ReadFileBytes(dir + "pagina.pdf");
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("/FlateDecode"), std::string::npos);  // compressed content
  EXPECT_NE(bytes.find("/DCTDecode"), std::string::npos);    // the JPEG embedded as it is
  EXPECT_NE(bytes.find("LiberationSans"), std::string::npos);
  auto boxes = MediaBoxes(bytes);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].first, 595.28, 0.01);
  EXPECT_NEAR(boxes[0].second, 841.89, 0.01);
  // Nothing is left beside the finished file.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    files += e.path().string().find("pagina.pdf") != std::string::npos;
  EXPECT_EQ(files, 1);

  if (!HaveProgram("pdftoppm")) FAIL() << "pdftoppm is missing (poppler-utils, see scripts/setup)";
  std::string cmd = "pdftoppm -r 50 -png -singlefile '" + dir + "pagina.pdf' '" + dir + "resa' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  TBitmap rendered;
  rendered.LoadFromFile(dir + "resa.png");
  EXPECT_NEAR(rendered.Width(), 413, 1);
  EXPECT_NEAR(rendered.Height(), 585, 1);
  CheckSamplePixels(rendered, "pdf");
}

// Text in a box on a page: what overflows the box is cut at its edge, whatever the alignment;
// what fits is drawn whole (and read back by a PDF reader).
TEST(Pdf, TextBoxesCutWhatOverflowsAndDrawWhatFits) {
  if (!HaveProgram("pdftoppm") || !HaveProgram("pdftotext")) FAIL() << "poppler-utils missing (see scripts/setup)";
  const std::string dir = NewTempDir("pdfbox");
  TPdfDocument pdf;
  pdf.FileName = dir + "caselle.pdf";
  pdf.BeginDoc();
  TCanvas& c = pdf.Canvas();
  c.Font.Size = 14;
  const std::string lungo = "Descrizione molto lunga che non entra nella sua colonna";
  c.TextBox(TRect(200, 200, 500, 400), lungo, THAlign::Left);
  c.TextBox(TRect(200, 600, 500, 800), lungo, THAlign::Right);
  c.TextBox(TRect(200, 1000, 1900, 1200), "Totale documento 1.234,56", THAlign::Right);
  pdf.EndDoc();
  const std::string cmd = "pdftoppm -r 100 -png -singlefile '" + dir + "caselle.pdf' '" + dir + "resa' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  TBitmap page;
  page.LoadFromFile(dir + "resa.png");
  // Dark pixels in the band of rows [top, bottom) and columns [left, right), in tenths of a mm.
  auto scuri = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int x = left * 100 / 254; x < right * 100 / 254; ++x)
      for (int y = top * 100 / 254; y < bottom * 100 / 254; ++y) {
        const TColor k = page.GetPixel(x, y);
        n += GetRValue(k) < 128 && GetGValue(k) < 128 && GetBValue(k) < 128;
      }
    return n;
  };
  for (int top : {200, 600}) {
    SCOPED_TRACE(top);
    EXPECT_GT(scuri(200, top, 500, top + 200), 20) << "the box shows part of the text";
    EXPECT_EQ(scuri(0, top, 190, top + 200), 0) << "nothing left of the box";
    EXPECT_EQ(scuri(510, top, 2100, top + 200), 0) << "nothing right of the box";
  }
  EXPECT_GT(scuri(1000, 1000, 1900, 1200), 50);
  const std::string txt = dir + "caselle.txt";
  ASSERT_EQ(std::system(("pdftotext '" + dir + "caselle.pdf' '" + txt + "'").c_str()), 0);
  EXPECT_NE(ReadFileBytes(txt).find("Totale documento 1.234,56"), std::string::npos);
}

TEST(Pdf, PagesTakeTheirOwnSizeAndOrientation) {
  std::string dir = NewTempDir("pdf");
  TPdfDocument pdf;
  pdf.FileName = dir + "due.pdf";
  pdf.Orientation = poLandscape;
  EXPECT_EQ(pdf.PageWidth(), 2970);
  pdf.BeginDoc();
  EXPECT_EQ(pdf.PageWidth(), 2970);
  EXPECT_EQ(pdf.PageHeight(), 2100);
  pdf.Canvas().TextOut(100, 100, "Pagina 1");
  pdf.NewPage();
  EXPECT_EQ(pdf.PageNumber(), 2);
  pdf.Canvas().TextOut(100, 100, "Pagina 2");
  // A third page of another size: A5 portrait.
  pdf.Paper = kPaperA5;
  pdf.Orientation = poPortrait;
  EXPECT_EQ(pdf.PageWidth(), 2970);  // the current page keeps its size
  pdf.NewPage();
  EXPECT_EQ(pdf.PageWidth(), 1480);
  EXPECT_EQ(pdf.PageHeight(), 2100);
  pdf.EndDoc();
  EXPECT_EQ(pdf.PageCount(), 3);

  auto boxes = MediaBoxes(ReadFileBytes(dir + "due.pdf"));
  ASSERT_EQ(boxes.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(boxes[i].first, 841.89, 0.01);
    EXPECT_NEAR(boxes[i].second, 595.28, 0.01);
  }
  EXPECT_NEAR(boxes[2].first, 419.53, 0.01);
  EXPECT_NEAR(boxes[2].second, 595.28, 0.01);

  if (!HaveProgram("pdfinfo")) FAIL() << "pdfinfo is missing (poppler-utils, see scripts/setup)";
  std::string out = dir + "info.txt";
  ASSERT_EQ(std::system(("pdfinfo -f 1 -l 3 '" + dir + "due.pdf' > '" + out + "' 2>&1").c_str()), 0);
  std::string info;
  for (char ch : ReadFileBytes(out))
    if (!(ch == ' ' && !info.empty() && info.back() == ' ')) info += ch;
  EXPECT_NE(info.find("Pages: 3"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 1 size: 841.89 x 595.276 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 2 size: 841.89 x 595.276 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page 3 size: 419.528 x 595.276 pts"), std::string::npos) << info;
}

TEST(Pdf, AbortAndFailuresLeaveNoFile) {
  std::string dir = NewTempDir("pdf");
  {
    TPdfDocument pdf;
    pdf.FileName = dir + "annullato.pdf";
    pdf.BeginDoc();
    pdf.Canvas().TextOut(10, 10, "x");
    pdf.Abort();
    EXPECT_FALSE(pdf.Printing());
    // An open document given up by its owner goes the same way.
    TPdfDocument left;
    left.FileName = dir + "lasciato.pdf";
    left.BeginDoc();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  TPdfDocument pdf;
  EXPECT_THROW(pdf.BeginDoc(), EPrinter);  // no file name
  EXPECT_THROW(pdf.NewPage(), EPrinter);
  EXPECT_THROW(pdf.EndDoc(), EPrinter);
  pdf.FileName = dir + "manca/x.pdf";
  EXPECT_THROW(pdf.BeginDoc(), EPrinter);
  pdf.FileName = dir + "doppio.pdf";
  pdf.BeginDoc();
  EXPECT_THROW(pdf.BeginDoc(), EPrinter);
  pdf.EndDoc();
  EXPECT_EQ(ReadFileBytes(dir + "doppio.pdf").substr(0, 5), "%PDF-");

  // A link lying in wait where a document used to be written aside is never written through.
  WriteFileBytes(dir + "vittima", "intatta");
  std::string trap = dir + "doppio.pdf.tmp" + std::to_string(getpid());
  ASSERT_EQ(symlink((dir + "vittima").c_str(), trap.c_str()), 0);
  pdf.BeginDoc();
  pdf.Canvas().TextOut(10, 10, "di nuovo");
  pdf.EndDoc();
  EXPECT_EQ(ReadFileBytes(dir + "vittima"), "intatta");
  // A document that cannot be written whole leaves the file of that name as it was, and nothing beside.
  std::string before = ReadFileBytes(dir + "doppio.pdf");
  {
    FileSizeLimit limit(200);
    pdf.BeginDoc();
    pdf.Canvas().TextOut(10, 10, "troppo");
    EXPECT_THROW(pdf.EndDoc(), EPrinter);
  }
  EXPECT_FALSE(pdf.Printing());
  EXPECT_EQ(ReadFileBytes(dir + "doppio.pdf"), before);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    files += e.path().string().find("doppio") != std::string::npos;
  EXPECT_EQ(files, 2);  // the document and the trap

  // The canvas measures text before and after a document, at the document's resolution.
  pdf.Canvas().Font.Name = "Arial";
  pdf.Canvas().Font.Size = 10;
  EXPECT_EQ(pdf.Canvas().FontEmHeight(), 35);
  EXPECT_GT(pdf.Canvas().TextWidth("Qorvane"), 100);
}

size_t Occorrenze(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// A JPEG goes into the PDF as it is, at any scale, and read again from the same file (a layout's
// logo loaded for every page) it is embedded once; a picture changed after reading is its own.
TEST(Pdf, SameJpegReadAgainIsEmbeddedOnce) {
  std::string dir = NewTempDir("pdfjpeg");
  MakeJpeg(dir);
  const std::string file = dir + "logo.pdf";
  auto documento = [&](bool cambiaUltima) {
    TPdfDocument pdf;
    pdf.FileName = file;
    pdf.BeginDoc();
    std::vector<TBitmap> loghi(5);  // each read of its own, alive until the end
    for (int pagina = 1; pagina <= 5; ++pagina) {
      if (pagina > 1) pdf.NewPage();
      TBitmap& logo = loghi[pagina - 1];
      logo.LoadFromFile(dir + "foto.jpg");
      if (cambiaUltima && pagina == 5) {
        logo.Canvas().Brush.Color = clBlack;
        logo.Canvas().FillRect(Rect(0, 0, 10, 10));
      }
      pdf.Canvas().StretchDraw(Rect(100, 100, 650, 333), logo);  // no whole scale
    }
    pdf.EndDoc();
    return ReadFileBytes(file);
  };
  std::string una = documento(false);
  EXPECT_EQ(Occorrenze(una, "/DCTDecode"), 1u);
  EXPECT_EQ(Occorrenze(documento(true), "/DCTDecode") + 0, 1u);  // the changed one is not a JPEG
  EXPECT_GE(Occorrenze(documento(true), "/Subtype /Image"), 2u);
}

}  // namespace PdfDocument_test
