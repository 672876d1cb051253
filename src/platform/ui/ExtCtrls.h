#pragma once
// Header controls, the side bar of pages with headings and buttons, and image lists.
#include <memory>

#include "platform/gfx/Graphics.h"
#include "platform/ui/Controls.h"

class TCanvas;

// Pictures of one size that buttons pick by number.
class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner = nullptr) : TComponent(owner) {}
  int Width = 16, Height = 16;
  int Count() const { return static_cast<int>(images_.size()); }
  // Adds a picture and returns its number.
  int Add(const TBitmap& b);
  // Adds a picture drawn the first time it is asked for, and returns its number: a window shows
  // few of a long list's pictures at first, and drawing them all was a good part of its opening.
  int AddDrawn(std::function<TBitmap()> draw);
  // The picture of a number; null outside the list.
  const TBitmap* Image(int i) const;
  void Clear() {
    images_.clear();
    draw_.clear();
  }

 private:
  mutable std::vector<TBitmap> images_;
  mutable std::vector<std::function<TBitmap()>> draw_;  // by number; empty once drawn
};

struct THeaderSection {
  std::string Text;
  int Width = 50;
  TAlignment Alignment = taLeftJustify;
};

// A row of labelled sections (the titles of the groups of a tool bar).
class THeaderControl : public TWinControl {
 public:
  explicit THeaderControl(TWinControl* parent = nullptr);
  std::vector<THeaderSection> Sections;
  // The left edge of a section (the widths of the ones before it).
  int SectionLeft(int i) const;
  std::function<void(TObject* Sender, int Section)> OnSectionClick;
  // What a user does: a click on a section.
  void ClickSection(int i);
};

// A side bar: pages stacked as buttons; the open page shows its buttons below its page button.
// A button without a handler is a heading of the buttons after it.
struct TOutlookButton {
  std::string Caption;
  int ImageIndex = -1;
  bool Enabled = true;
  TNotifyEvent OnClick;
};

struct TOutlookPage {
  std::string Caption;
  std::vector<TOutlookButton> Buttons;
};

// What custom drawing is asked to draw.
enum TBarDrawStage { bdsBackground, bdsPageButton, bdsPageBody, bdsButtonFrame };

class TOutlookBar : public TWinControl {
  int GetActivePageIndex() const { return active_; }
  void SetActivePageIndex(int i);

 public:
  explicit TOutlookBar(TWinControl* parent = nullptr);
  std::vector<TOutlookPage> Pages;
  TImageList* Images = nullptr;   // pictures of the buttons
  int PageButtonHeight = 21;
  int ButtonHeight = 22;          // a button with small pictures
  // Assigning shows that page and fires OnPageChange when it changed.
  TPropRW<int, TOutlookBar, &TOutlookBar::GetActivePageIndex, &TOutlookBar::SetActivePageIndex> ActivePageIndex{this};
  TNotifyEvent OnPageChange;
  // Draws a part of the bar; leaving DefaultDraw on lets the bar draw it as usual.
  std::function<void(TObject* Sender, TCanvas& Canvas, TRect R, TBarDrawStage Stage, int Index, bool Down,
                     bool& DefaultDraw)>
      OnCustomDraw;

  // Where each part lies (the backend draws and takes clicks by these).
  TRect PageButtonRect(int page) const;
  TRect ButtonRect(int button) const;  // a button of the open page
  // Which page button or button is at a point (-1 none).
  int PageButtonAt(int x, int y) const;
  int ButtonAt(int x, int y) const;
  // Draws the whole bar on a canvas (the backend and tests).
  void PaintTo(TCanvas& c, int downPage = -1, int downButton = -1);

  // What a user does: opening a page, clicking a button of the open page (a disabled one, one
  // without a caption or a heading does nothing).
  void SelectPage(int i);
  void ClickButton(int i);

  // An open page whose buttons do not fit scrolls: two arrows at the right of its body, the upper
  // while buttons are hidden above, the lower while some are hidden below. Rects empty when the
  // arrow is not shown; the wheel scrolls too.
  TRect ScrollUpRect() const;
  TRect ScrollDownRect() const;
  // What a click on an arrow (or a turn of the wheel) does: moves the open page's buttons by that
  // many rows, within what there is to show.
  void ScrollButtons(int rows);
  int FirstButton() const { return Primo(); }

 private:
  TRect PageBody() const;
  // The first button shown, kept within the page as it is now (its buttons or the bar's height
  // may have changed since it scrolled).
  int Primo() const;
  int VisibleButtons() const;  // whole buttons that fit in the page's body
  int active_ = 0;
  int first_ = 0;  // the open page's first button shown
};
