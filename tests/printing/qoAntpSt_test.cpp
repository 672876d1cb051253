/*
 * Drives the print preview window from drawing to result: the fixture paints the shared page
 * bitmap, a script for the form is registered, and the modal call then runs that script before
 * returning. What the user did comes back in the global AnteprimaImmagine, so it can be read after
 * the window has closed. Saving, copying and the bitmap printing hook are checked by their
 * effects: files on disk, clipboard contents and canvas pixels.
 */
#include "printing/qoAntpSt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ExtCtrls2.h"
#include "printing/qoAntpStForm.h"
#include "printing/qomodpdpDis.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace anteprima_test {

class Anteprima : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // The reference is to the shared picture that the preview shows, so it is redrawn before each
    // test; one test empties it. The red area spans x 10 to 60 and y 10 to 40, hence the probes at
    // (20, 20).
    TBitmap& b = BitmapAnteprima();
    b.SetSize(120, 170);
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect(Rect(10, 10, 60, 40));
  }

  // Shows the preview and runs fai on it.
  template <typename F>
  void Mostra(bool modifica, const std::string& caption, double scala, int offset, F fai) {
    // The script must be registered first: the next call is modal, and fai runs while the window
    // is open.
    qortest::Script<TFormAntpSt>([&](TFormAntpSt& form) { fai(form); });
    MostraAnteprimaImmagine(modifica, caption, scala, scala, 0, 0, offset);
  }
};

TEST_F(Anteprima, ShowsThePagePictureAtItsOwnSizeInAScrollBox) {
  for (bool modifica : {false, true}) {
    for (const std::string& caption : {std::string(), std::string("Anteprima di Stampa (Totale Pagine 3)")}) {
      Mostra(modifica, caption, 1, 3, [&](TFormAntpSt& f) {
        EXPECT_EQ(f.Caption, caption.empty() ? "Anteprima di Stampa" : caption);
        EXPECT_EQ(f.ModificaModulo1->Visible, modifica);
        EXPECT_EQ(f.Image1.Parent(), &f.ScrollBox1);
        EXPECT_EQ(f.Image1.Width, 120);
        EXPECT_EQ(f.Image1.Height, 170);
        EXPECT_EQ(f.ScrollBox1.ContentSize(), (TSize{120, 170}));
        ASSERT_TRUE(f.Image1.Picture);
        EXPECT_EQ(f.Image1.Picture->Bitmap().GetPixel(20, 20), clRed);
        EXPECT_EQ(f.Image1.PopupMenu, &f.PopupMenu1);
      });
      EXPECT_FALSE(AnteprimaImmagine.ModificaRichiesta);
    }
  }
  // "Modifica Modulo" asks for the editor and closes the window.
  Mostra(true, "", 1, 3, [](TFormAntpSt& f) {
    f.ModificaModulo1->Click();
    EXPECT_NE(f.ModalResult, mrNone);
  });
  EXPECT_TRUE(AnteprimaImmagine.ModificaRichiesta);
  // Without a page picture there is no window, and the flag of the last one is cleared.
  BitmapAnteprima() = TBitmap();
  MostraAnteprimaImmagine(true, "", 1, 1, 0, 0, 3);
  // Two values of modifica by two captions make four windows and the Modifica Modulo run makes
  // five; the call with the empty bitmap adds none.
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAntpSt").size() == 5);
  EXPECT_FALSE(AnteprimaImmagine.ModificaRichiesta);
}

TEST_F(Anteprima, AClickGivesThePointInLayoutUnits) {
  struct Caso {
    double scala;
    int offset, x, y;
    int attesoX, attesoY;
  };
  // The expected values fit click / scale, less 1 when the offset is not zero, truncated towards
  // zero: 503 / 10 - 1 = 49.3 gives 49, and 3 / 3.5 - 1 = -0.14 gives 0, not -1. A zero scale
  // cannot be divided by and yields -1, -1.
  for (const Caso& c : {Caso{1, 3, 3, 3, 2, 2}, Caso{3.5, 3, 3, 3, 0, 0}, Caso{10, 3, 503, 1003, 49, 99},
                        Caso{1, 0, 7, 9, 7, 9}, Caso{1, 1, 7, 9, 6, 8}, Caso{0, 3, 50, 50, -1, -1}}) {
    Mostra(false, "", c.scala, c.offset, [&](TFormAntpSt& f) {
      f.Image1.MouseUp(mbLeft, 0, c.x, c.y);
      EXPECT_EQ(f.Image1.Hint, std::to_string(c.attesoX) + "," + std::to_string(c.attesoY));
    });
    EXPECT_EQ(AnteprimaImmagine.PuntoX, c.attesoX) << c.scala << " " << c.offset;
    EXPECT_EQ(AnteprimaImmagine.PuntoY, c.attesoY) << c.scala << " " << c.offset;
  }
  // Margins come off too.
  qortest::Script<TFormAntpSt>([](TFormAntpSt& f) {
    f.Image1.MouseUp(mbLeft, 0, 3, 3);
    f.CoordinatePunto1->Click();
  });
  MostraAnteprimaImmagine(false, "", 3.5, 3.5, 0, 0, 3);
  std::vector<std::string> testi;
  // The preview itself is also recorded as a shown window, so it is left out to keep just the
  // message text.
  for (const auto& r : ModalDriver::Shown())
    if (r.FormClass != "TFormAntpSt") testi.push_back(r.Text);
  EXPECT_EQ(testi, std::vector<std::string>{"Le coordinate del punto sono: x = 0     y = 0"});
  // Margins are in layout units, taken off after scaling: 40 / 2 - 5 = 15 and 60 / 2 - 10 = 20.
  qortest::Script<TFormAntpSt>([](TFormAntpSt& form) { form.Image1.MouseUp(mbLeft, 0, 40, 60); });
  MostraAnteprimaImmagine(false, "", 2, 2, 5, 10, 0);
  EXPECT_EQ(AnteprimaImmagine.PuntoX, 15);
  EXPECT_EQ(AnteprimaImmagine.PuntoY, 20);
}

// The bits per pixel of a Windows bitmap file (the header's field at byte 28).
int BitPerPixel(const std::string& file) {
  const std::string b = qortest::ReadFileBytes(file);
  if (b.size() < 30 || b.compare(0, 2, "BM") != 0) return -1;
  // The field is stored low byte first. The casts keep a byte of 128 or more from turning negative
  // before the two are joined.
  return static_cast<uint8_t>(b[28]) | static_cast<uint8_t>(b[29]) << 8;
}

TEST_F(Anteprima, SavedPicturesAreBitmapsOfTheChosenDepthWhateverTheExtension) {
  struct Caso {
    // A pointer to member, so one loop can click a different menu item of whichever form is open.
    TMenuItem* TFormAntpSt::*voce;
    int bit;
  };
  int n = 0;
  for (const Caso& c : {Caso{&TFormAntpSt::SalvaMono1, 1}, Caso{&TFormAntpSt::Salva8bit1, 8},
                        Caso{&TFormAntpSt::Salva16bit1, 16}, Caso{&TFormAntpSt::Salva32bit1, 32}}) {
    const std::string nome = dir + "pagina" + std::to_string(++n) + ".jpg";
    std::string proposto, cartella, filtro;
    // Registered before the preview opens, because the save dialog appears inside the menu click.
    ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
      auto& d = static_cast<TSaveDialog&>(cd);
      proposto = d.FileName;
      cartella = d.InitialDir;
      filtro = d.Filter;
      d.FileName = nome;
      return true;
    });
    Mostra(false, "", 1, 3, [&](TFormAntpSt& f) { (f.*c.voce)->Click(); });
    // Four characters, ".jpg", are cut and replaced: the chosen name is not the file written.
    const std::string bmp = nome.substr(0, nome.size() - 4) + ".bmp";
    EXPECT_EQ(BitPerPixel(bmp), c.bit) << bmp;
    EXPECT_FALSE(std::filesystem::exists(nome));
    EXPECT_EQ(cartella, LeggiCartellaPdf());
    EXPECT_EQ(filtro, "All (*.jpg;*.bmp)|*.jpg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    if (n > 1) {
      EXPECT_EQ(proposto, dir + "pagina" + std::to_string(n - 1) + ".jpg");  // the last name used
    }
    TBitmap letta;
    letta.LoadFromFile(bmp);
    EXPECT_EQ(letta.Width(), 120);
    EXPECT_EQ(letta.Height(), 170);
  }
  // A cancelled dialog saves nothing and keeps the last name.
  ModalDriver::ScriptDialog("TSaveDialog", [](TCommonDialog&) { return false; });
  // Called without a window. The remembered name stays the one typed in the dialog, ending in
  // .jpg, not the .bmp written.
  EXPECT_FALSE(SalvaImmagineAnteprima(1));
  EXPECT_EQ(AnteprimaImmagine.NomeFile, dir + "pagina4.jpg");
}

TEST_F(Anteprima, CopyPutsThePictureOnTheClipboard) {
  // Text goes in first so that the picture has to replace existing contents.
  Clipboard().SetAsText("prima");
  Mostra(false, "", 1, 3, [](TFormAntpSt& f) { f.CopiaAppunti1->Click(); });
  const TBitmap b = Clipboard().AsBitmap();
  EXPECT_EQ(b.Width(), 120);
  EXPECT_EQ(b.GetPixel(20, 20), clRed);
  Clipboard().Clear();
}

TEST_F(Anteprima, BitmapPrintingStretchesTheWholeBitmapIntoTheRectangle) {
  // The hook is a global: it is saved, cleared so that the assertion proves the registration sets
  // it, and put back at the end.
  const auto prima = StampaBitmap;
  StampaBitmap = nullptr;
  RegistraStampaBitmap();
  ASSERT_TRUE(StampaBitmap);
  TBitmap sorgente(10, 10);
  sorgente.Canvas().Brush.Color = clBlue;
  sorgente.Canvas().FillRect(Rect(0, 0, 10, 10));
  TBitmap pagina(100, 100);
  // The last two arguments are height, then width: the image covers x 20 to 70 and y 30 to 70. The
  // probes sit about two pixels either side of those edges.
  StampaBitmap(pagina.Canvas(), 20, 30, sorgente, 40, 50);
  EXPECT_EQ(pagina.GetPixel(21, 31), clBlue);
  EXPECT_EQ(pagina.GetPixel(68, 68), clBlue);
  EXPECT_EQ(pagina.GetPixel(18, 50), clWhite);
  EXPECT_EQ(pagina.GetPixel(72, 50), clWhite);
  EXPECT_EQ(pagina.GetPixel(40, 72), clWhite);
  StampaBitmap = prima;
}

}  // namespace anteprima_test
