/*
 * Holds picture lists, a header row and a side bar of pages that open, scroll and paint
 * themselves. The bar stores no rectangles: they are worked out at each call from Pages, active_,
 * the scroll position and the bar's size, and painting and hit testing share them, so a click
 * lands on what was drawn. Code that needs the first visible button goes through Primo, which
 * keeps the stored position within the page.
 */
#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include "platform/gfx/Canvas.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- image list

int TImageList::Add(const TBitmap& b) {
  // images_ and draw_ grow together, so one number serves both; an empty function marks a picture
  // that is ready.
  images_.push_back(b);
  draw_.emplace_back();
  return Count() - 1;
}

int TImageList::AddDrawn(std::function<TBitmap()> draw) {
  images_.emplace_back();
  draw_.push_back(std::move(draw));
  return Count() - 1;
}

// Const for callers, though the first request fills the mutable cache. The pointer leads into a
// vector, so adding pictures or clearing the list can invalidate it.
const TBitmap* TImageList::Image(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  const size_t n = static_cast<size_t>(i);
  if (draw_[n]) {
    // Taken out first: a drawing that throws is not tried again at every paint.
    const std::function<TBitmap()> draw = std::move(draw_[n]);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. If the
    // drawing throws, the blank bitmap stays in its place.
    draw_[n] = nullptr;
    images_[n] = draw();
  }
  return &images_[n];
}

// ---------------------------------------------------------------- header

THeaderControl::THeaderControl(TWinControl* parent) : TWinControl(parent) { Height = 17; }

// With widths 50, 30 and 40, section 2 starts at 80; a number past the end gives the total width.
int THeaderControl::SectionLeft(int i) const {
  int x = 0;
  for (int k = 0; k < i && k < static_cast<int>(Sections.size()); ++k) x += Sections[static_cast<size_t>(k)].Width;
  return x;
}

void THeaderControl::ClickSection(int i) {
  if (!CanAct() || i < 0 || i >= static_cast<int>(Sections.size())) return;
  if (OnSectionClick)
    Fire(OnSectionClick, this, i);
  else
    Fire(OnClick, this);
}

// ---------------------------------------------------------------- side bar

TOutlookBar::TOutlookBar(TWinControl* parent) : TWinControl(parent) {
  Width = 192;
  Height = 300;
  Color = clBtnShadow;
  // EffectiveColor then stops at the bar itself, even if Color is later set to clBtnFace.
  ParentColor = false;
}

void TOutlookBar::SetActivePageIndex(int i) {
  if (i < 0 || i >= static_cast<int>(Pages.size()) || i == active_) return;
  active_ = i;
  // The scroll position belongs to the page that was open, so the new one starts at its top.
  first_ = 0;
  Changed();
  Fire(OnPageChange, this);
}

// With four pages, page 1 open, buttons 21 high and a bar of 300, the tops are 0, 21, 258 and 279.
TRect TOutlookBar::PageButtonRect(int page) const {
  const int n = static_cast<int>(Pages.size());
  if (page < 0 || page >= n) return Rect(0, 0, 0, 0);
  // The pages up to the open one stand at the top, the others at the bottom.
  int top = page <= active_ ? page * PageButtonHeight : Height - (n - page) * PageButtonHeight;
  return Bounds(0, top, Width, PageButtonHeight);
}

// Buttons before Primo get rectangles above the body, so callers start their loops at Primo.
TRect TOutlookBar::ButtonRect(int button) const {
  if (active_ >= static_cast<int>(Pages.size())) return Rect(0, 0, 0, 0);
  int top = (active_ + 1) * PageButtonHeight + 2 + (button - Primo()) * ButtonHeight;
  return Bounds(2, top, Width - 4, ButtonHeight);
}

// The gap between the two stacks of page buttons: 42 to 258 in the example at PageButtonRect.
TRect TOutlookBar::PageBody() const {
  const int n = static_cast<int>(Pages.size());
  if (active_ >= n) return Rect(0, 0, 0, 0);
  return Rect(0, (active_ + 1) * PageButtonHeight, Width, Height - (n - active_ - 1) * PageButtonHeight);
}

int TOutlookBar::VisibleButtons() const {
  const TRect body = PageBody();
  // A body of 216 holds (216 - 2) / 22 = 9 buttons. The inner max prevents a division by zero; the
  // outer one keeps at least one row to scroll by.
  return std::max(1, (body.Bottom - body.Top - 2) / std::max(1, static_cast<int>(ButtonHeight)));
}

namespace {
constexpr int kFreccia = 16;  // side of a scroll arrow
}

int TOutlookBar::Primo() const {
  if (active_ >= static_cast<int>(Pages.size())) return 0;
  const int n = static_cast<int>(Pages[static_cast<size_t>(active_)].Buttons.size());
  // With 12 buttons and 9 visible, a stored 5 is read as 3. first_ itself is left alone.
  return std::clamp(first_, 0, std::max(0, n - VisibleButtons()));
}

TRect TOutlookBar::ScrollUpRect() const {
  const TRect body = PageBody();
  if (Primo() <= 0 || body.Bottom - body.Top < 2 * kFreccia) return Rect(0, 0, 0, 0);
  return Bounds(Width - kFreccia - 2, body.Top + 2, kFreccia, kFreccia);
}

TRect TOutlookBar::ScrollDownRect() const {
  const TRect body = PageBody();
  if (active_ >= static_cast<int>(Pages.size()) || body.Bottom - body.Top < 2 * kFreccia) return Rect(0, 0, 0, 0);
  const int n = static_cast<int>(Pages[static_cast<size_t>(active_)].Buttons.size());
  // No lower arrow once the last button fits: 3 + 9 reaches 12.
  if (Primo() + VisibleButtons() >= n) return Rect(0, 0, 0, 0);
  return Bounds(Width - kFreccia - 2, body.Bottom - kFreccia - 2, kFreccia, kFreccia);
}

void TOutlookBar::ScrollButtons(int rows) {
  if (active_ >= static_cast<int>(Pages.size())) return;
  const int n = static_cast<int>(Pages[static_cast<size_t>(active_)].Buttons.size());
  // Counts from the row really shown, not from a stored one that may lie past the end. Negative
  // rows scroll up.
  const int first = std::clamp(Primo() + rows, 0, std::max(0, n - VisibleButtons()));
  if (first == Primo()) return;
  first_ = first;
  Changed();
}

int TOutlookBar::PageButtonAt(int x, int y) const {
  for (int p = 0; p < static_cast<int>(Pages.size()); ++p)
    if (PageButtonRect(p).Contains(TPoint{x, y})) return p;
  return -1;
}

int TOutlookBar::ButtonAt(int x, int y) const {
  const TPoint p{x, y};
  // The arrows lie over the buttons, so they are ruled out first. A last button only partly inside
  // the body can still be hit, but only on its visible part.
  if (active_ >= static_cast<int>(Pages.size()) || PageButtonAt(x, y) >= 0 || !PageBody().Contains(p) ||
      ScrollUpRect().Contains(p) || ScrollDownRect().Contains(p))
    return -1;
  const auto& bs = Pages[static_cast<size_t>(active_)].Buttons;
  for (int b = Primo(); b < static_cast<int>(bs.size()); ++b)
    if (ButtonRect(b).Contains(p)) return b;
  return -1;
}

// Paints from back to front: background, body, buttons, arrows, page buttons. The custom helper
// returns true when the default drawing is still wanted, which is also the case without a handler.
void TOutlookBar::PaintTo(TCanvas& c, int downPage, int downButton) {
  auto custom = [&](TRect r, TBarDrawStage s, int i, bool down) {
    bool def = true;
    if (OnCustomDraw) OnCustomDraw(this, c, r, s, i, down, def);
    return def;
  };
  const TRect all = Rect(0, 0, Width, Height);
  if (custom(all, bdsBackground, -1, false)) {
    c.Brush.Color = EffectiveColor();
    c.FillRect(all);
  }
  const int n = static_cast<int>(Pages.size());
  if (active_ < n) {
    const TRect body = PageBody();
    if (custom(body, bdsPageBody, active_, false)) {
      c.Brush.Color = EffectiveColor();
      c.FillRect(body);
    }
    const auto& bs = Pages[static_cast<size_t>(active_)].Buttons;
    // Cuts off a last button that only partly fits, so that it does not run over the page buttons
    // below.
    c.SetClipRect(body);
    for (int b = Primo(); b < static_cast<int>(bs.size()); ++b) {
      const TOutlookButton& ob = bs[static_cast<size_t>(b)];
      TRect r = ButtonRect(b);
      if (r.Top >= body.Bottom) break;
      // An empty entry draws nothing but keeps its row as a gap.
      if (ob.Caption.empty() && ob.ImageIndex < 0) continue;
      int x = r.Left + 4;
      if (Images) {
        if (const TBitmap* img = Images->Image(ob.ImageIndex)) c.Draw(x, r.Top + (r.Bottom - r.Top - img->Height()) / 2, *img);
        // Added even without a picture, so the captions of a page line up.
        x += Images->Width + 4;
      }
      const bool heading = !ob.OnClick;
      c.Font = EffectiveFont();
      c.Font.Color = !ob.Enabled ? clGrayText : heading ? clNavy : clWindowText;
      if (heading) c.Font.Style = fsBold;
      c.Brush.Style = bsClear;
      c.TextBox(Rect(x, r.Top, r.Right - 2, r.Bottom), ob.Caption, heading ? THAlign::Center : THAlign::Left);
      // Back to solid, or the fills that follow would come out hollow.
      c.Brush.Style = bsSolid;
      if (!heading && b == downButton && custom(r, bdsButtonFrame, b, true)) {
        c.Pen.Color = clBlack;
        c.Brush.Style = bsClear;
        c.Rectangle(r);
        c.Brush.Style = bsSolid;
      }
    }
    // The arrows of a page that scrolls, over its buttons' right end.
    for (const auto& [r, su] : {std::pair{ScrollUpRect(), true}, std::pair{ScrollDownRect(), false}}) {
      if (r.Right <= r.Left) continue;
      c.Brush.Color = clBtnFace;
      c.Pen.Color = clBtnShadow;
      c.Rectangle(r);
      const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
      c.Brush.Color = clBlack;
      c.Pen.Color = clBlack;
      // For an upper arrow centred at (100, 50) the base runs from 96 to 104 at y 52 and the tip
      // is at y 47.
      c.Polygon({{cx - 4, su ? cy + 2 : cy - 2}, {cx + 4, su ? cy + 2 : cy - 2}, {cx, su ? cy - 3 : cy + 3}});
    }
    c.ClearClip();
  }
  for (int p = 0; p < n; ++p) {
    TRect r = PageButtonRect(p);
    const bool down = p == downPage;
    if (custom(r, bdsPageButton, p, down)) {
      c.Brush.Color = clBtnFace;
      c.Pen.Color = clBtnShadow;
      c.Rectangle(r);
      c.Font = EffectiveFont();
      c.Brush.Style = bsClear;
      TRect t = r;
      // The caption of a pressed button shifts one pixel right and down.
      if (down) t = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
      c.TextBox(t, Pages[static_cast<size_t>(p)].Caption, THAlign::Center);
      c.Brush.Style = bsSolid;
    }
  }
}

void TOutlookBar::SelectPage(int i) {
  if (!CanAct()) return;
  // Goes through the property, which checks the range and fires OnPageChange. Code that assigns it
  // directly can turn the page of a disabled bar too.
  ActivePageIndex = i;
}

void TOutlookBar::ClickButton(int i) {
  if (!CanAct() || active_ >= static_cast<int>(Pages.size())) return;
  auto& bs = Pages[static_cast<size_t>(active_)].Buttons;
  if (i < 0 || i >= static_cast<int>(bs.size())) return;
  TOutlookButton& b = bs[static_cast<size_t>(i)];
  // ButtonAt also reports disabled and empty entries, so they are turned away here; a heading has
  // no handler, and Fire does nothing with it.
  if (!b.Enabled || (b.Caption.empty() && b.ImageIndex < 0)) return;
  Fire(b.OnClick, this);
}

// ---------------------------------------------------------------- kinds

namespace ExtCtrls {
// The initialiser of this constant does the registering. The lambdas capture nothing, so they
// convert to the plain function pointer in TControlKind.
const bool kTipi = RegisterControlKinds({
    {"THeaderControl", [](TForm& f) -> TControl* { return f.Create<THeaderControl>(&f); }},
    {"TOutlookBar", [](TForm& f) -> TControl* { return f.Create<TOutlookBar>(&f); }},
});
}  // namespace ExtCtrls
