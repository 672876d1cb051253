#pragma once
// Controls, their geometry (Left/Top/Width/Height, Align, Anchors) and event dispatch.
#include <exception>

#include "platform/gfx/GfxTypes.h"
#include "platform/ui/Classes.h"

class TWinControl;
class TControl;
class TForm;
class TPopupMenu;
class TCanvas;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Runs an event handler; an exception that escapes it goes to the application's handler
// (an error box) and the program goes on.
void HandleEventException(std::exception_ptr e);
template <class F, class... A>
void Fire(const F& f, A&&... args) {
  if (!f) return;
  try {
    f(std::forward<A>(args)...);
  } catch (...) {
    HandleEventException(std::current_exception());
  }
}

// Every kind of control the layer has, each with a maker that puts one on a form (owned by it,
// with the parent the kind needs): a GUI backend's test checks that each kind has its own widget.
// Each unit of the layer lists its kinds next to them.
struct TControlKind {
  const char* Name;
  TControl* (*Make)(TForm& on);
};
const std::vector<TControlKind>& ControlKinds();
bool RegisterControlKinds(std::initializer_list<TControlKind> kinds);

class TControl : public TComponent {
 public:
  explicit TControl(TWinControl* parent = nullptr);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* p);
  TForm* ParentForm() const;  // the form the control lies on (itself for a form)

  // Geometry in pixels, relative to the parent's client area. Plain fields: the layout pass
  // (Realign) applies Align and Anchors when the parent's client size changes.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAlign Align = alNone;
  TAnchors Anchors = akLeft | akTop;
  void SetBounds(int l, int t, int w, int h);
  TRect BoundsRect() const { return Bounds(Left, Top, Width, Height); }
  virtual int ClientWidth() const { return Width; }
  virtual int ClientHeight() const { return Height; }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // Position in the form's client area.
  TPoint ClientToForm(TPoint p) const;

  std::string Caption;
  std::string Hint;
  bool ShowHint = true;
  bool Visible = true;
  bool Enabled = true;
  // A Color or Font set away from the default is the control's own (ParentColor / ParentFont
  // then no longer apply), as assigning them did on the old platform.
  TColor Color = clBtnFace;
  bool ParentColor = true;
  TFont Font;
  bool ParentFont = true;
  TCursor Cursor = crDefault;
  bool TabStop = false;
  TPopupMenu* PopupMenu = nullptr;
  int HelpContext = 0;
  // A control standing in the same place as this one, the two never shown together (a window's
  // layout table says so; the check of the windows then lets them overlap).
  const TControl* SharesPlaceWith = nullptr;

  TNotifyEvent OnClick, OnDblClick, OnResize;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  void Show() { Visible = true; Changed(); }
  void Hide() { Visible = false; Changed(); }
  // True when the control and all its parents are visible.
  bool Showing() const;
  // Visible and enabled up to the form.
  bool EffectivelyEnabled() const;
  TColor EffectiveColor() const;
  const TFont& EffectiveFont() const;

  // What a user does: a click fires OnClick (nothing on a disabled control).
  virtual void Click();
  virtual void DblClick();
  void MouseDown(TMouseButton b, TShiftState s, int x, int y);
  void MouseUp(TMouseButton b, TShiftState s, int x, int y);

  // Tells the backend that properties changed outside an event (it refreshes the widget).
  void Changed();
  void Invalidate() { Repaint(); }
  void Repaint();
  void Update() { Repaint(); }
  void BringToFront();
  void SendToBack();

 protected:
  bool CanAct() const { return Visible && EffectivelyEnabled(); }

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  bool windowed_ = false;  // a TWinControl: it has a place in its parent's tab order
};

class TWinControl : public TControl {
 private:
  int GetTabOrder() const;
  void SetTabOrder(int v);

 public:
  explicit TWinControl(TWinControl* parent = nullptr);
  ~TWinControl() override;

  const std::vector<TControl*>& Controls() const { return children_; }
  int ControlCount() const { return static_cast<int>(children_.size()); }

  // The position among the windowed siblings that Tab walks through: a control takes the next one
  // when it is put on its parent; assigning it moves the control there and the siblings after it
  // move up by one, as on the old platform (-1 without a parent).
  TPropRW<int, TWinControl, &TWinControl::GetTabOrder, &TWinControl::SetTabOrder> TabOrder{this};
  // The windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return tabList_; }

  // Applies anchors (by the change of client size since the last pass) and Align to the children,
  // then lays out the children's own children.
  virtual void Realign();
  // The area the aligned children share (a group box leaves room for its caption).
  virtual TRect AlignRect() const { return ClientRect(); }

  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter, OnExit;

  // What a user does. Keys go to the form first when its KeyPreview is on; a handler that
  // sets the key to 0 swallows it. A Tab left by the handlers moves the focus in tab order.
  void KeyDown(uint16_t key, TShiftState shift = 0);
  void KeyUp(uint16_t key, TShiftState shift = 0);
  void KeyPress(char ch);
  // The same for a real keyboard (the GUI backend): returns the key the handlers left (0: they
  // swallowed it); the control's built-in reaction runs only when asked, so that a widget that
  // edits its own text (an edit's cursor, selection) can apply the character itself.
  uint16_t DispatchKeyDown(uint16_t key, TShiftState shift, bool builtIn);
  char DispatchKeyPress(char ch, bool builtIn);
  void SetFocus();
  // The same for a click of the mouse (the GUI backend): a control entered so keeps its caret
  // where the click put it.
  void SetFocusByMouse();
  bool Focused() const;
  // The controls inside this one in the order Tab walks them (each followed by its own children).
  std::vector<TWinControl*> TabOrderList() const;
  // The control after (or before) current in tab order that can take the focus and, when asked,
  // has TabStop; wraps around; null when there is none.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
  // Moves the focus as Tab (Shift+Tab) does on the form.
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
  bool CanFocus() const { return Showing() && EffectivelyEnabled(); }
  // The next layout pass takes the client sizes of this control and of every one inside it as
  // they are then, moving no anchored child: a layout table assigns final places, and a size
  // taken before (a sheet laid out at its page control's default size when added) must not count
  // as a change.
  void ForgetLayoutSize();

 protected:
  // Built-in reaction of a control to a key after the handlers (e.g. a grid moves its cursor).
  virtual void DoKeyDown(uint16_t&, TShiftState) {}
  virtual void DoKeyPress(char&) {}
  // Built-in reaction of a control to the focus coming to it, before its OnEnter.
  virtual void DoEnter() {}
  bool EnteringByMouse() const { return byMouse_; }

 private:
  friend class TControl;
  std::vector<TControl*> children_;
  std::vector<TWinControl*> tabList_;
  int layoutW_ = -1, layoutH_ = -1;  // client size at the last layout pass
  bool byMouse_ = false;             // the focus is coming by a click
};
