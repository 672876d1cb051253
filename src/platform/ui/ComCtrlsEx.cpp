#include "platform/ui/ComCtrlsEx.h"

#include "platform/gfx/Graphics.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- TUpDown

TUpDown::TUpDown(TWinControl* parent) : TWinControl(parent) {
  Width = 17;
  Height = 21;
}

void TUpDown::SetPosition(const int& v) {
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
  if (p > hi) p = Wrap ? lo : hi;
  if (p < lo) p = Wrap ? hi : lo;
  if (p != Position.v_) {
    Position.v_ = p;
    Changed();
  }
  Fire(OnClick, this, button);
}

void TUpDown::ClickArrow(TUDBtnType button) {
  if (!CanAct()) return;
  Step(button);
  MouseUp(mbLeft, 0, Width / 2, button == btNext ? Height / 4 : Height * 3 / 4);
}

// ---------------------------------------------------------------- TComboBoxEx

TComboBoxEx::TComboBoxEx(TWinControl* parent) : TComboBox(parent) { Style = csDropDownList; }

std::shared_ptr<TPicture> TComboBoxEx::ItemPicture(int i) const {
  return i >= 0 && i < static_cast<int>(ItemPictures.size()) ? ItemPictures[i] : nullptr;
}

void TComboBoxEx::SetItemPicture(int i, std::shared_ptr<TPicture> p) {
  if (i < 0) return;
  if (static_cast<int>(ItemPictures.size()) <= i) ItemPictures.resize(i + 1);
  ItemPictures[i] = std::move(p);
  Changed();
}

// ---------------------------------------------------------------- kinds

namespace {
const bool kTipi = RegisterControlKinds({
    {"TUpDown", [](TForm& f) -> TControl* { return f.Create<TUpDown>(&f); }},
    {"TComboBoxEx", [](TForm& f) -> TControl* { return f.Create<TComboBoxEx>(&f); }},
});
}  // namespace
