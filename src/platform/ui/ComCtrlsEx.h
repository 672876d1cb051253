#pragma once
// Common controls of the old platform that only a few windows use: the up-down arrows beside a
// value (month and year of the date calculator), the combo box whose items carry a picture (the
// video lessons) and the scroll bar standing on its own (the warehouse journal pages through its
// movements with one).
#include <memory>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

class TPicture;

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udVertical, udHorizontal };

// A pair of arrows that moves Position between Min and Max by Increment.
class TUpDown : public TWinControl {
  void SetPosition(const int& v);

 public:
  explicit TUpDown(TWinControl* parent = nullptr);
  int Min = 0, Max = 100;
  int Increment = 1;
  bool Wrap = false;  // past one end the position comes round to the other
  TUDOrientation Orientation = udVertical;
  // Assigning keeps the value within Min..Max and fires nothing, as on the old platform.
  TProp<int, TUpDown, &TUpDown::SetPosition> Position{this, 0};
  // Before a user's step: AllowChange false keeps the position.
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
  std::function<void(TObject* Sender, TUDBtnType Button)> OnClick;
  // What a user does with the mouse on an arrow: the press steps the position (OnChanging, then
  // OnClick), the release fires OnMouseUp. Step is the press alone.
  void Step(TUDBtnType button);
  void ClickArrow(TUDBtnType button);
};

// A drop-down list whose items each show a picture before their text. Item i's picture is
// ItemPicture(i) (none when null or past the pictures given).
class TComboBoxEx : public TComboBox {
 public:
  explicit TComboBoxEx(TWinControl* parent = nullptr);
  std::vector<std::shared_ptr<TPicture>> ItemPictures;
  // Pictures are shown at this size (pixels); 0 takes the picture's own.
  int ImageWidth = 0, ImageHeight = 0;
  std::shared_ptr<TPicture> ItemPicture(int i) const;
  void SetItemPicture(int i, std::shared_ptr<TPicture> p);
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// A scroll bar with a range of its own, not tied to a scrolled area. As on the old platform,
// Position kept within Min..Max and any change of it (an assignment, SetParams or a user's
// scroll) fires OnChange once; a position already there fires nothing.
class TScrollBar : public TWinControl {
  void SetPosition(const int& v);
  void SetMin(const int& v);
  void SetMax(const int& v);

 public:
  explicit TScrollBar(TWinControl* parent = nullptr);
  TScrollBarKind Kind = sbHorizontal;
  TProp<int, TScrollBar, &TScrollBar::SetMin> Min{this, 0};
  TProp<int, TScrollBar, &TScrollBar::SetMax> Max{this, 100};
  TProp<int, TScrollBar, &TScrollBar::SetPosition> Position{this, 0};
  int SmallChange = 1, LargeChange = 1;
  int PageSize = 0;
  TNotifyEvent OnChange;
  // Range and position at once: one OnChange at most, when the position moved. A range given
  // upside down is put the right way round.
  void SetParams(int position, int min, int max);
  // What a user does: a step of the arrows or the page, a drag of the thumb to a position, the
  // ends. Nothing when disabled.
  void Scroll(TScrollCode code, int position = 0);

 private:
  void Move(int p);
};

// A track bar: a thumb over marks from Min to Max (0 to 10 by default). It keeps its position as a
// scroll bar does: within range, OnChange once for any change.
class TTrackBar : public TScrollBar {
 public:
  explicit TTrackBar(TWinControl* parent = nullptr);
  int Frequency = 1;  // a mark every so many positions
};
