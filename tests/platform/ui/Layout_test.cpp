/*
 * Checks where controls land once a form has laid out its children. Each layout test fixes the
 * client size, places the controls and calls Realign, then compares bounds in the parent's
 * coordinates. A later SetClientSize must lay everything out again by itself, down through nested
 * parents. The last test covers the form's own place on the screen, decided at Show.
 */
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace {
TRect R(const TControl& c) { return c.BoundsRect(); }
}  // namespace

TEST(Layout, AlignSharesTheClientAreaInOrder) {
  TForm f("TFormProva");
  f.SetClientSize(400, 300);
  EXPECT_EQ(f.ClientWidth(), 400);
  EXPECT_EQ(f.ClientHeight(), 300);
  TPanel top(&f), bottom(&f), left(&f), right(&f), client(&f), top2(&f);
  top.Align = alTop;
  top.Height = 30;
  top2.Align = alTop;
  top2.Top = 100;  // below the first by position
  top2.Height = 20;
  bottom.Align = alBottom;
  bottom.Height = 41;
  left.Align = alLeft;
  left.Width = 50;
  right.Align = alRight;
  right.Width = 60;
  client.Align = alClient;
  f.Realign();
  EXPECT_EQ(R(top), Bounds(0, 0, 400, 30));
  EXPECT_EQ(R(top2), Bounds(0, 30, 400, 20));
  EXPECT_EQ(R(bottom), Bounds(0, 259, 400, 41));
  // Top and bottom controls take the full width first, so the sides get only the height between
  // them: 300 - 50 - 41 = 209. The client control gets what is left across, 400 - 50 - 60 = 290.
  EXPECT_EQ(R(left), Bounds(0, 50, 50, 209));
  EXPECT_EQ(R(right), Bounds(340, 50, 60, 209));
  EXPECT_EQ(R(client), Bounds(50, 50, 290, 209));

  f.SetClientSize(500, 400);
  EXPECT_EQ(R(bottom), Bounds(0, 359, 500, 41));
  EXPECT_EQ(R(client), Bounds(50, 50, 390, 309));
  // A hidden aligned control gives its room away.
  top2.Visible = false;
  f.Realign();
  EXPECT_EQ(client.Top, 30);
}

TEST(Layout, AnchorsFollowTheParentOnResize) {
  TForm f("TFormProva");
  f.SetClientSize(300, 200);
  TButton tl(&f), br(&f), stretch(&f), centre(&f);
  tl.SetBounds(10, 10, 80, 25);
  br.SetBounds(210, 165, 80, 25);
  br.Anchors = akRight | akBottom;
  stretch.SetBounds(10, 50, 280, 100);
  stretch.Anchors = akLeft | akTop | akRight | akBottom;
  centre.SetBounds(110, 80, 80, 25);
  // With no edge held, the control moves by half of the growth: 100 wider and 60 taller shift it
  // by 50 and 30.
  centre.Anchors = 0;
  f.Realign();
  f.SetClientSize(400, 260);
  EXPECT_EQ(R(tl), Bounds(10, 10, 80, 25));
  EXPECT_EQ(R(br), Bounds(310, 225, 80, 25));
  EXPECT_EQ(R(stretch), Bounds(10, 50, 380, 160));
  EXPECT_EQ(R(centre), Bounds(160, 110, 80, 25));
  // Back to the first size: everything where it was.
  f.SetClientSize(300, 200);
  EXPECT_EQ(R(br), Bounds(210, 165, 80, 25));
  EXPECT_EQ(R(stretch), Bounds(10, 50, 280, 100));
  EXPECT_EQ(R(centre), Bounds(110, 80, 80, 25));
}

TEST(Layout, NestedPanelsAnchorInsideAnAlignedParent) {
  TForm f("TFormProva");
  f.SetClientSize(392, 225);
  TPanel bar(&f);
  bar.Align = alBottom;
  bar.Height = 41;
  bar.Width = 392;
  TButton ok(&bar);
  ok.SetBounds(286, 8, 81, 25);
  ok.Anchors = akTop | akRight;
  f.Realign();
  f.SetClientSize(492, 300);
  EXPECT_EQ(R(bar), Bounds(0, 259, 492, 41));
  // The right margin inside the bar stays 392 - (286 + 81) = 25, and 492 - 25 - 81 = 386.
  EXPECT_EQ(ok.Left, 386);
  EXPECT_EQ(ok.Top, 8);
}

TEST(Layout, GroupBoxAndPageControlKeepRoomForCaptionAndTabs) {
  TForm f("TFormProva");
  f.SetClientSize(400, 300);
  TGroupBox g(&f);
  g.SetBounds(0, 0, 200, 100);
  TMemo m(&g);
  m.Align = alClient;
  TPageControl pc(&f);
  pc.SetBounds(0, 100, 400, 200);
  TTabSheet a(&pc), b(&pc);
  TEdit inB(&b);
  inB.Align = alTop;
  f.Realign();
  // Rect takes corners where Bounds takes a size: the frame leaves 2 at the sides and bottom, and
  // 15 on top.
  EXPECT_EQ(R(m), Rect(2, 15, 198, 98));
  EXPECT_EQ(R(a), R(b));
  EXPECT_GT(a.Top, 0);
  EXPECT_EQ(inB.Width, b.Width);  // the hidden sheet is laid out too
}

TEST(Layout, FormPositionOnShow) {
  Screen->Width = 1024;
  Screen->Height = 768;
  TForm f("TFormProva");
  f.Position = poScreenCenter;
  f.SetBounds(0, 0, 424, 268);
  f.Show();
  // Centring replaces the 0, 0 set above: (1024 - 424) / 2 = 300 and (768 - 268) / 2 = 250.
  EXPECT_EQ(f.Left, 300);
  EXPECT_EQ(f.Top, 250);
  f.Hide();
}
