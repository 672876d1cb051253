/*
 * Moves bounded positions for up-down arrows, scroll bars and track bars, and keeps the pictures
 * of a combo box's items. The up-down has separate paths for assignment, which is silent, and for
 * a user's step, which can be refused and is reported. In the scroll bar, and the track bar built
 * on it, assignments, range changes and user scrolling all end in Move, the one place that limits
 * the position and fires OnChange.
 */
#include "platform/ui/ComCtrlsEx.h"

#include <algorithm>

#include "platform/gfx/Graphics.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- TUpDown

TUpDown::TUpDown(TWinControl* parent) : TWinControl(parent) {
  Width = 17;
  Height = 21;
}

void TUpDown::SetPosition(const int& v) {
  // Min and Max may stand in either order; the smaller is taken as the lower end.
  int lo = std::min(Min, Max), hi = std::max(Min, Max);
  int p = v < lo ? lo : v > hi ? hi : v;
  if (p == Position.v_) return;
  Position.v_ = p;
  Changed();
}

void TUpDown::Step(TUDBtnType button) {
  if (!CanAct()) return;
  bool allow = true;
  if (OnChanging) {
    Fire(OnChanging, this, allow);
    if (!allow) return;
  }
  int lo = std::min(Min, Max), hi = std::max(Min, Max);
  int p = Position.v_ + (button == btNext ? Increment : -Increment);
  // Wrapping lands on the opposite end and drops the excess: from 98 with Increment 5 and a range
  // of 0 to 100, the result is 0, not 3. Without Wrap it stays at 100.
  if (p > hi) p = Wrap ? lo : hi;
  if (p < lo) p = Wrap ? hi : lo;
  if (p != Position.v_) {
    Position.v_ = p;
    Changed();
  }
  // Fires even when the position was already at its end and did not move, but not when OnChanging
  // refused the step.
  Fire(OnClick, this, button);
}

void TUpDown::ClickArrow(TUDBtnType button) {
  if (!CanAct()) return;
  Step(button);
  // The release comes even if OnChanging refused the step. It is placed in the middle of the
  // arrow's half: at Height 21, y is 5 for btNext and 15 for btPrev.
  MouseUp(mbLeft, 0, Width / 2, button == btNext ? Height / 4 : Height * 3 / 4);
}

// ---------------------------------------------------------------- TComboBoxEx

TComboBoxEx::TComboBoxEx(TWinControl* parent) : TComboBox(parent) { Style = csDropDownList; }

std::shared_ptr<TPicture> TComboBoxEx::ItemPicture(int i) const {
  return i >= 0 && i < static_cast<int>(ItemPictures.size()) ? ItemPictures[i] : nullptr;
}

void TComboBoxEx::SetItemPicture(int i, std::shared_ptr<TPicture> p) {
  if (i < 0) return;
  // Fills the gap with null pictures: setting item 3 in an empty list gives four entries, the
  // first three null.
  if (static_cast<int>(ItemPictures.size()) <= i) ItemPictures.resize(i + 1);
  ItemPictures[i] = std::move(p);
  Changed();
}

// ---------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(TWinControl* parent) : TWinControl(parent) {
  Width = 121;
  Height = 17;
  TabStop = true;
}

void TScrollBar::Move(int p) {
  // The upper bound is never below Min, as std::clamp requires.
  p = std::clamp(p, Min.v_, std::max(Min.v_, Max.v_));
  if (p == Position.v_) return;
  Position.v_ = p;
  Changed();
  Fire(OnChange, this);
}

void TScrollBar::SetPosition(const int& v) { Move(v); }

// Raising Min above Max takes Max along: with 0 to 100, a Min of 150 gives 150 to 150 and moves
// the position there. SetMax does the same downwards.
void TScrollBar::SetMin(const int& v) { SetParams(Position.v_, v, std::max(v, Max.v_)); }

void TScrollBar::SetMax(const int& v) { SetParams(Position.v_, std::min(Min.v_, v), v); }

void TScrollBar::SetParams(int position, int min, int max) {
  if (max < min) std::swap(min, max);
  if (min != Min.v_ || max != Max.v_) {
    Min.v_ = min;
    Max.v_ = max;
    Changed();
  }
  // The new range must be stored first, because Move limits the position by it. This also brings
  // an old position back inside a narrowed range.
  Move(position);
}

void TScrollBar::Scroll(TScrollCode code, int position) {
  if (!CanAct()) return;
  const int p = Position.v_;
  switch (code) {
    case scLineUp: Move(p - SmallChange); break;
    case scLineDown: Move(p + SmallChange); break;
    case scPageUp: Move(p - LargeChange); break;
    case scPageDown: Move(p + LargeChange); break;
    case scPosition:
    // These two codes are the ones that use the position argument.
    case scTrack: Move(position); break;
    case scTop: Move(Min.v_); break;
    case scBottom: Move(Max.v_); break;
    case scEndScroll: break;
  }
}

// ---------------------------------------------------------------- TTrackBar

TTrackBar::TTrackBar(TWinControl* parent) : TScrollBar(parent) {
  Width = 150;
  Height = 33;
  // Narrows the inherited range of 0 to 100. The position is already 0, so Move fires nothing.
  SetParams(0, 0, 10);
}

// ---------------------------------------------------------------- kinds

namespace ComCtrlsEx {
// Registers the four factories by class name when the constant is initialised.
const bool kTipi = RegisterControlKinds({
    {"TUpDown", [](TForm& f) -> TControl* { return f.Create<TUpDown>(&f); }},
    {"TComboBoxEx", [](TForm& f) -> TControl* { return f.Create<TComboBoxEx>(&f); }},
    {"TScrollBar", [](TForm& f) -> TControl* { return f.Create<TScrollBar>(&f); }},
    {"TTrackBar", [](TForm& f) -> TControl* { return f.Create<TTrackBar>(&f); }},
});
}  // namespace ComCtrlsEx
