// Header controls, the side bar, image lists, splitters and the form's paint event, headless.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace {

class TFormBarre : public TForm {
 public:
  TFormBarre() : TForm("TFormBarre") { SetClientSize(400, 300); }
  THeaderControl Header1{this};
  TPanel Resto{this};
  TOutlookBar Barra{&Resto};
  TImageList Immagini{this};
};

TEST(HeaderControl, SectionsLieSideBySideAndAClickNamesTheSection) {
  TFormBarre f;
  f.Header1.Sections = {{"Clienti", 100}, {"Fornitori", 80}, {"Articoli", 60}};
  EXPECT_EQ(f.Header1.SectionLeft(0), 0);
  EXPECT_EQ(f.Header1.SectionLeft(2), 180);
  std::vector<int> cliccate;
  f.Header1.OnSectionClick = [&](TObject*, int i) { cliccate.push_back(i); };
  f.Header1.ClickSection(1);
  f.Header1.ClickSection(7);  // no such section
  f.Header1.Enabled = false;
  f.Header1.ClickSection(0);
  EXPECT_EQ(cliccate, std::vector<int>{1});
}

TEST(ImageList, PicturesByNumberAndNoneOutside) {
  TFormBarre f;
  EXPECT_EQ(f.Immagini.Add(TBitmap(16, 16)), 0);
  EXPECT_EQ(f.Immagini.Add(TBitmap(16, 16)), 1);
  EXPECT_NE(f.Immagini.Image(1), nullptr);
  EXPECT_EQ(f.Immagini.Image(-1), nullptr);
  EXPECT_EQ(f.Immagini.Image(2), nullptr);
  // A picture drawn when first asked for: once, and only for its own number.
  int disegnate = 0;
  const int n = f.Immagini.AddDrawn([&] {
    ++disegnate;
    TBitmap b(16, 16);
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect(Rect(0, 0, 16, 16));
    return b;
  });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(f.Immagini.Count(), 3);
  EXPECT_NE(f.Immagini.Image(0), nullptr);
  EXPECT_EQ(disegnate, 0);
  const TBitmap* rossa = f.Immagini.Image(n);
  ASSERT_NE(rossa, nullptr);
  EXPECT_EQ(rossa->GetPixel(8, 8), clRed);
  EXPECT_EQ(f.Immagini.Image(n), rossa);
  EXPECT_EQ(disegnate, 1);
  f.Immagini.Clear();
  EXPECT_EQ(f.Immagini.Image(0), nullptr);
  EXPECT_EQ(disegnate, 1);
}

TEST(OutlookBar, PagesButtonsHeadingsAndCustomDrawing) {
  TFormBarre f;
  TOutlookBar& b = f.Barra;
  b.SetBounds(0, 0, 192, 400);
  int nuovi = 0, cambi = 0;
  b.Pages = {{"A n a g r a f i c a", {{"C L I E N T I", -1, true, nullptr}, {"Nuovo", 1, true, [&](TObject*) { ++nuovi; }}}},
             {"V e n d i t e", {{"Registra Incassi", 48, false, [&](TObject*) { ++nuovi; }}, {"", -1, true, [&](TObject*) { ++nuovi; }}}},
             {"A c q u i s t i", {}}};
  b.OnPageChange = [&](TObject*) { ++cambi; };
  // Page buttons: up to the open one at the top, the rest at the bottom.
  EXPECT_EQ(b.PageButtonRect(0).Top, 0);
  EXPECT_EQ(b.PageButtonRect(1).Top, 400 - 2 * 21);
  EXPECT_EQ(b.PageButtonAt(5, 400 - 30), 1);
  EXPECT_EQ(b.ButtonAt(10, b.ButtonRect(1).Top + 2), 1);
  b.ClickButton(0);  // a heading
  b.ClickButton(1);
  EXPECT_EQ(nuovi, 1);
  b.SelectPage(1);
  b.SelectPage(1);  // the same page: no change
  EXPECT_EQ(cambi, 1);
  EXPECT_EQ(b.PageButtonRect(1).Top, 21);
  b.ClickButton(0);  // disabled
  b.ClickButton(1);  // emptied: shows nothing
  EXPECT_EQ(nuovi, 1);

  std::vector<TBarDrawStage> fasi;
  b.OnCustomDraw = [&](TObject*, TCanvas& c, TRect r, TBarDrawStage s, int, bool, bool& def) {
    fasi.push_back(s);
    if (s == bdsBackground) {
      c.Brush.Color = clRed;
      c.FillRect(r);
      def = false;
    }
  };
  TBitmap bmp(192, 400);
  b.PaintTo(bmp.Canvas());
  ASSERT_GE(fasi.size(), 3u);
  EXPECT_EQ(fasi[0], bdsBackground);
  EXPECT_EQ(fasi[1], bdsPageBody);
  EXPECT_EQ(std::count(fasi.begin(), fasi.end(), bdsPageButton), 3);
}

// A page with more buttons than its body holds (the sales page of a window not maximized): the
// hidden ones are reached by the arrows, and a click on an arrow is no click on a button.
TEST(OutlookBar, APageTooLongScrollsToItsLastButtons) {
  TFormBarre f;
  TOutlookBar& b = f.Barra;
  // Body: 200 - 2 page buttons of 21 = 158 pixels, seven whole buttons of 22.
  b.SetBounds(0, 0, 192, 200);
  std::vector<int> cliccati;
  std::vector<TOutlookButton> bottoni;
  for (int i = 0; i < 12; ++i)
    bottoni.push_back({"Voce " + std::to_string(i), -1, true, [&cliccati, i](TObject*) { cliccati.push_back(i); }});
  b.Pages = {{"V e n d i t e", bottoni}, {"A c q u i s t i", {{"Nuovo", -1, true, [](TObject*) {}}}}};
  const auto sotto = [&](int bottone) {
    const TRect r = b.ButtonRect(bottone);
    return b.ButtonAt(10, (r.Top + r.Bottom) / 2);
  };
  EXPECT_TRUE((b.ScrollUpRect().Width() == 0));
  ASSERT_FALSE((b.ScrollDownRect().Width() == 0));
  EXPECT_EQ(sotto(11), -1) << "the last button lies under the next page's button";
  // On an arrow: no button.
  const TRect giu = b.ScrollDownRect();
  EXPECT_EQ(b.ButtonAt((giu.Left + giu.Right) / 2, (giu.Top + giu.Bottom) / 2), -1);

  b.ScrollButtons(100);  // as far as there is to show
  EXPECT_EQ(b.FirstButton(), 12 - 7);
  EXPECT_TRUE((b.ScrollDownRect().Width() == 0));
  EXPECT_FALSE((b.ScrollUpRect().Width() == 0));
  EXPECT_EQ(sotto(11), 11);
  EXPECT_EQ(sotto(4), -1) << "a button scrolled away is not clicked through the page button";
  b.ClickButton(sotto(11));
  EXPECT_EQ(cliccati, std::vector<int>{11});
  TBitmap bmp(192, 200);
  b.PaintTo(bmp.Canvas());

  b.ScrollButtons(-2);
  EXPECT_EQ(b.FirstButton(), 3);
  // The window made taller: every button fits again, from the first.
  b.SetBounds(0, 0, 192, 400);
  EXPECT_EQ(b.FirstButton(), 0);
  EXPECT_TRUE((b.ScrollUpRect().Width() == 0));
  EXPECT_EQ(sotto(0), 0);
  b.SetBounds(0, 0, 192, 200);
  // Another page opens from its top, and a page that fits never scrolls.
  b.SelectPage(1);
  EXPECT_EQ(b.FirstButton(), 0);
  b.ScrollButtons(3);
  EXPECT_EQ(b.FirstButton(), 0);
  EXPECT_TRUE((b.ScrollDownRect().Width() == 0));
  b.SelectPage(0);
  EXPECT_EQ(b.FirstButton(), 0);
}

TEST(FormPaint, PaintFiresOnPaint) {
  TFormBarre f;
  int n = 0;
  f.OnPaint = [&](TObject*) { ++n; };
  f.Paint();
  EXPECT_EQ(n, 1);
}

}  // namespace
