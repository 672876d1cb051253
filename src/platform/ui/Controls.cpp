/*
 * Keeps the tree of controls and carries layout, focus and user input through it. A control sits
 * in its parent's children_, and a windowed one also in tabList_; SetParent and the TWinControl
 * constructor and destructor keep both lists in step with parent_. Layout runs down the tree
 * through Realign, while colour, font, visibility and enabling are found by walking up. A key
 * passes the form's preview handler, the control's own handler and then its built-in reaction; a
 * Tab still left moves the focus, which is held in the form's ActiveControl.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/ui/Forms.h"

void HandleEventException(std::exception_ptr e) { Application->HandleException(e); }

// A local static is built at first use, so units may register from their own static initialisers
// in whatever order those run.
static std::vector<TControlKind>& Kinds() {
  static std::vector<TControlKind> k;
  return k;
}
const std::vector<TControlKind>& ControlKinds() { return Kinds(); }
// The result lets a unit call this as the initialiser of a constant. Kinds are appended as they
// come, with no check for duplicates.
bool RegisterControlKinds(std::initializer_list<TControlKind> kinds) {
  Kinds().insert(Kinds().end(), kinds.begin(), kinds.end());
  return true;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TWinControl* parent) : TComponent(nullptr) {
  if (parent) SetParent(parent);
}

TControl::~TControl() {
  if (Application && Application->HintControl == this) Application->HintControl = nullptr;
  // Only the TControl part is left by now, so a dynamic_cast to a derived class yields null here.
  // The parent link is still set and is cut last.
  UiBackend().ControlDestroyed(*this);
  SetParent(nullptr);
}

// Null only detaches. The control goes to the end of the new parent's lists, so it is in front and
// last in tab order. The new parent must not be the control itself or lie inside it, or the walks
// up parent_ would never end.
void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Focus is dropped without OnExit, so the form keeps no pointer to a control that has left it.
    if (TForm* f = parent_->ParentForm(); f && f->ActiveControl == this) f->ActiveControl = nullptr;
  }
  if (windowed_ && parent_) {
    auto& t = parent_->tabList_;
    t.erase(std::remove(t.begin(), t.end(), static_cast<TWinControl*>(this)), t.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (windowed_ && p) p->tabList_.push_back(static_cast<TWinControl*>(this));
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  // Null when the topmost control is not a form, as in a tree not yet placed on one.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int l, int t, int w, int h) {
  bool resized = (w != Width || h != Height);
  Left = l;
  Top = t;
  Width = w;
  Height = h;
  // A pure move needs no layout and fires no OnResize. The fields are set first because Realign
  // reads them; the parent's pass may then overrule them for an aligned control.
  // TWinControl::Realign writes fields directly, so it does not come back here.
  if (resized) {
    if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->Realign();
    if (parent_ && Align != alNone) parent_->Realign();
    Fire(OnResize, this);
  }
  Changed();
}

// The topmost control's own Left and Top are left out. For a button at Left 10 in a panel at Left
// 30 on the form, X 5 becomes 45.
TPoint TControl::ClientToForm(TPoint p) const {
  const TControl* c = this;
  while (c->parent_) {
    p.X += c->Left;
    p.Y += c->Top;
    c = c->parent_;
    // A group box or page control offsets nothing: children are placed in its own coordinates.
  }
  return p;
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->Visible) return false;
  return true;
}

// Looks at Enabled alone; CanAct adds the control's own Visible, and CanFocus adds Showing.
bool TControl::EffectivelyEnabled() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->Enabled) return false;
  return true;
}

// As on the old platform, giving a control a colour or font of its own ends the inheritance: a
// control still at the layer's default takes its parent's.
TColor TControl::EffectiveColor() const {
  const TControl* c = this;
  while (c->ParentColor && c->Color == clBtnFace && c->parent_) c = c->parent_;
  return c->Color;
}

// The reference is to the Font of the control where the walk stops, so it lasts no longer than
// that control.
const TFont& TControl::EffectiveFont() const {
  static const TFont kDefault;
  const TControl* c = this;
  while (c->ParentFont && c->Font == kDefault && c->parent_) c = c->parent_;
  return c->Font;
}

void TControl::Click() {
  if (!CanAct()) return;
  Fire(OnClick, this);
}

void TControl::DblClick() {
  if (!CanAct()) return;
  Fire(OnDblClick, this);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (!CanAct()) return;
  Fire(OnMouseDown, this, b, s, x, y);
}

void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (!CanAct()) return;
  Fire(OnMouseUp, this, b, s, x, y);
}

void TControl::Changed() { UiBackend().Changed(*this); }
void TControl::Repaint() { UiBackend().Repaint(*this); }

// The end of children_ is the front. The tab order is a separate list and stays as it was.
void TControl::BringToFront() {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
  Changed();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.insert(v.begin(), this);
  Changed();
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {
  TabStop = true;
  // The base put the control on its parent before it knew it was windowed.
  windowed_ = true;
  if (TWinControl* p = Parent()) p->tabList_.push_back(this);
}

// SetParent erases from children_, hence the loop over a copy.
TWinControl::~TWinControl() {
  // Children that outlive us (owned elsewhere) must not point back here.
  for (TControl* c : std::vector<TControl*>(children_)) c->SetParent(nullptr);
  if (TWinControl* p = Parent()) {
    auto& t = p->tabList_;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
  }
  // ~TControl calls SetParent next; with the flag off it neither touches tabList_ nor casts to a
  // part already destroyed.
  windowed_ = false;
}

int TWinControl::GetTabOrder() const {
  if (!Parent()) return -1;
  auto& t = Parent()->tabList_;
  return static_cast<int>(std::find(t.begin(), t.end(), this) - t.begin());
}

void TWinControl::SetTabOrder(int v) {
  TWinControl* p = Parent();
  if (!p) return;
  auto& t = p->tabList_;
  int cur = GetTabOrder();
  v = std::clamp(v, 0, static_cast<int>(t.size()) - 1);
  if (v == cur) return;
  // Erasing first makes v the final index: in A B C D, giving A the order 2 leaves B C A D.
  t.erase(t.begin() + cur);
  t.insert(t.begin() + v, this);
  Changed();
}

// Here lo is the left or top anchor and hi the opposite one. If the client grows by 20, both
// anchors add 20 to the size, hi alone moves the control by 20, neither moves it by 10, and lo
// alone changes nothing.
static void Shift(int& pos, int& size, bool lo, bool hi, int delta) {
  if (lo && hi)
    size += delta;
  else if (hi)
    pos += delta;
  else if (!lo)
    pos += delta / 2;  // anchored on neither side: stays centred
}

void TWinControl::ForgetLayoutSize() {
  layoutW_ = layoutH_ = -1;
  for (TControl* c : children_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->ForgetLayoutSize();
}

void TWinControl::Realign() {
  int cw = ClientWidth(), ch = ClientHeight();
  // A layoutW_ of -1 means no size has been taken yet: the first pass only records one, and a
  // later pass at the same size moves no anchored child.
  if (layoutW_ >= 0 && (cw != layoutW_ || ch != layoutH_)) {
    int dw = cw - layoutW_, dh = ch - layoutH_;
    for (TControl* c : children_) {
      if (c->Align != alNone) continue;
      Shift(c->Left, c->Width, c->Anchors & akLeft, c->Anchors & akRight, dw);
      Shift(c->Top, c->Height, c->Anchors & akTop, c->Anchors & akBottom, dh);
    }
  }
  layoutW_ = cw;
  layoutH_ = ch;

  // Aligned children share the client area in the old platform's order: top, bottom, left,
  // right, then client; within one kind by their present position.
  TRect r = AlignRect();
  // Hidden children take no room; equal positions keep the order of children_.
  auto take = [&](TAlign a, auto less) {
    std::vector<TControl*> v;
    for (TControl* c : children_)
      if (c->Align == a && c->Visible) v.push_back(c);
    std::stable_sort(v.begin(), v.end(), less);
    return v;
  };
  for (TControl* c : take(alTop, [](TControl* a, TControl* b) { return a->Top < b->Top; })) {
    c->Left = r.Left;
    c->Top = r.Top;
    c->Width = std::max(0, r.Width());
    r.Top += c->Height;
  }
  for (TControl* c : take(alBottom, [](TControl* a, TControl* b) { return a->Top + a->Height > b->Top + b->Height; })) {
    c->Left = r.Left;
    c->Top = r.Bottom - c->Height;
    c->Width = std::max(0, r.Width());
    r.Bottom -= c->Height;
  }
  for (TControl* c : take(alLeft, [](TControl* a, TControl* b) { return a->Left < b->Left; })) {
    c->Left = r.Left;
    c->Top = r.Top;
    c->Height = std::max(0, r.Height());
    r.Left += c->Width;
  }
  for (TControl* c : take(alRight, [](TControl* a, TControl* b) { return a->Left + a->Width > b->Left + b->Width; })) {
    c->Left = r.Right - c->Width;
    c->Top = r.Top;
    c->Height = std::max(0, r.Height());
    r.Right -= c->Width;
  }
  // The area is not reduced here, so several client children get the same rectangle.
  for (TControl* c : take(alClient, [](TControl*, TControl*) { return false; })) {
    c->Left = r.Left;
    c->Top = r.Top;
    c->Width = std::max(0, r.Width());
    c->Height = std::max(0, r.Height());
  }
  for (TControl* c : children_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->Realign();
}

void TWinControl::KeyDown(uint16_t key, TShiftState shift) {
  // A control that cannot act returns the key unchanged, so Tab still leads away from it.
  const uint16_t left = DispatchKeyDown(key, shift, true);
  if (left != VK_TAB) {
    if (left) DialogKey(*this, left, shift);
    return;
  }
  if (shift & (ssCtrl | ssAlt)) return;
  if (TForm* f = ParentForm()) f->SelectNext(this, !(shift & ssShift), true);
}

static void CollectTabOrder(const TWinControl& w, std::vector<TWinControl*>& out) {
  for (TWinControl* c : w.TabList()) {
    out.push_back(c);
    CollectTabOrder(*c, out);
  }
}

std::vector<TWinControl*> TWinControl::TabOrderList() const {
  std::vector<TWinControl*> out;
  CollectTabOrder(*this, out);
  return out;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
  std::vector<TWinControl*> list = TabOrderList();
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  int start = static_cast<int>(std::find(list.begin(), list.end(), current) - list.begin());
  // One step on from the opposite end wraps round to the wanted one.
  if (start == n) start = forward ? n - 1 : 0;  // not found: from the first (or last) one
  for (int k = 1; k <= n; ++k) {
    // The added n keeps the index positive: with n = 4, one step back from 0 gives -1, then 3.
    TWinControl* c = list[((start + (forward ? k : -k)) % n + n) % n];
    if (c == current) break;
    if (c->CanFocus() && (!checkTabStop || c->TabStop) && c->TabList().empty()) return c;
    // A container takes the focus only when it has no controls of its own to give it to.
    if (c->CanFocus() && c->TabStop && !c->TabList().empty()) {
      // If something inside can take the Tab, the container is passed over, since its children are
      // in the list themselves.
      bool any = false;
      for (TWinControl* k2 : c->TabOrderList()) any = any || (k2->CanFocus() && k2->TabStop);
      if (!any) return c;
    }
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* c = FindNextControl(current, forward, checkTabStop)) c->SetFocus();
}

uint16_t TWinControl::DispatchKeyDown(uint16_t key, TShiftState shift, bool builtIn) {
  if (!CanAct()) return key;
  TForm* f = ParentForm();
  // The f != this test keeps a form from getting its own key twice.
  if (f && f != this && f->KeyPreview) {
    Fire(f->OnKeyDown, f, key, shift);
    if (key == 0) return 0;
  }
  Fire(OnKeyDown, this, key, shift);
  if (key != 0 && builtIn) DoKeyDown(key, shift);
  return key;
}

void TWinControl::KeyUp(uint16_t key, TShiftState shift) {
  if (!CanAct()) return;
  TForm* f = ParentForm();
  if (f && f != this && f->KeyPreview) {
    Fire(f->OnKeyUp, f, key, shift);
    if (key == 0) return;
  }
  Fire(OnKeyUp, this, key, shift);
}

void TWinControl::KeyPress(char ch) { DispatchKeyPress(ch, true); }

char TWinControl::DispatchKeyPress(char ch, bool builtIn) {
  if (!CanAct()) return ch;
  TForm* f = ParentForm();
  if (f && f != this && f->KeyPreview) {
    Fire(f->OnKeyPress, f, ch);
    if (ch == 0) return 0;
  }
  Fire(OnKeyPress, this, ch);
  if (ch != 0 && builtIn) DoKeyPress(ch);
  return ch;
}

void TWinControl::SetFocus() {
  TForm* f = ParentForm();
  if (!f || f == this) return;
  TWinControl* old = f->ActiveControl;
  if (old == this) return;
  // OnExit runs while the old control still counts as focused; DoEnter and OnEnter run when the
  // new one already does.
  if (old) Fire(old->OnExit, old);
  f->ActiveControl = this;
  DoEnter();
  Fire(OnEnter, this);
  Changed();
}

void TWinControl::SetFocusByMouse() {
  byMouse_ = true;
  // DoEnter and Changed are not wrapped by Fire and may throw; the flag must not stay set for a
  // later entry by keyboard.
  try {
    SetFocus();
  } catch (...) {
    byMouse_ = false;
    throw;
  }
  byMouse_ = false;
}

bool TWinControl::Focused() const {
  TForm* f = ParentForm();
  return f && f->ActiveControl == this;
}
