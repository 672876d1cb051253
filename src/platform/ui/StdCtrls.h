#pragma once
// Standard controls: labels, edits, memos, buttons, check boxes, lists, panels, pictures.
#include "platform/ui/Controls.h"

class TPicture;

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent = nullptr);
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool WordWrap = false;
  bool AutoSize = true;
  bool Transparent = true;
  TWinControl* FocusControl = nullptr;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TWinControl {
 public:
  explicit TEdit(TWinControl* parent = nullptr);
  std::string Text;
  int MaxLength = 0;  // 0: no limit
  bool ReadOnly = false;
  char PasswordChar = 0;
  TEditCharCase CharCase = ecNormal;
  TAlignment Alignment = taLeftJustify;
  TNotifyEvent OnChange;
  // Sets the text (cut to MaxLength, case by CharCase) and fires OnChange when it changed.
  void SetText(const std::string& s);
  void Clear() { SetText(""); }
  void SelectAll() {}

 protected:
  void DoKeyPress(char& ch) override;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
 public:
  explicit TMemo(TWinControl* parent = nullptr);
  TStringList Lines;
  bool ReadOnly = false;
  bool WordWrap = true;
  TScrollStyle ScrollBars = ssNone;
  int MaxLength = 0;
  TNotifyEvent OnChange;
  std::string Text() const { return Lines.Text(); }
  // Replaces the lines and fires OnChange when they changed.
  void SetText(const std::string& s);
  void Clear() { SetText(""); }
};

class TButton : public TWinControl {
 public:
  explicit TButton(TWinControl* parent = nullptr);
  TModalResult ModalResult = mrNone;  // given to the form when clicked
  bool Default = false;               // Enter on the form clicks it
  bool Cancel = false;                // Esc on the form clicks it
  void Click() override;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TWinControl* parent = nullptr);
  TBitBtnKind Kind = bkCustom;
  std::shared_ptr<TPicture> Glyph;
};

class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TWinControl* parent = nullptr);
  std::shared_ptr<TPicture> Glyph;
  int GroupIndex = 0;
  bool Down = false;
  bool AllowAllUp = false;
  bool Flat = false;
  void Click() override;  // toggles Down in a group
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* parent = nullptr);
  bool Checked = false;
  TAlignment Alignment = taRightJustify;
  // Fires OnClick when the state changes, as the old platform did.
  void SetChecked(bool v);
  void Click() override;  // a user's click toggles the box
};

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TWinControl* parent = nullptr);
  bool Checked = false;
  // Checking one clears the other radio buttons of the same parent; fires OnClick when checked.
  void SetChecked(bool v);
  void Click() override;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent = nullptr);
  TRect AlignRect() const override;
};

class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TWinControl* parent = nullptr);
  TStringList Items;
  int ItemIndex = -1;
  int Columns = 1;
  // Fires OnClick when the index changes.
  void SetItemIndex(int i);
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed };

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TWinControl* parent = nullptr);
  TStringList Items;
  int ItemIndex = -1;
  std::string Text;
  TComboBoxStyle Style = csDropDown;
  int DropDownCount = 8;
  bool Sorted = false;
  int MaxLength = 0;
  TNotifyEvent OnChange, OnSelect, OnDropDown, OnCloseUp;
  // Programmatic: sets index and text without events.
  void SetItemIndex(int i);
  // What a user does: choosing an item fires OnChange then OnSelect; typing fires OnChange.
  void Select(int i);
  void SetText(const std::string& s);
  void Clear() { Items.Clear(); ItemIndex = -1; Text.clear(); }
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TWinControl* parent = nullptr);
  TStringList Items;
  int ItemIndex = -1;
  bool MultiSelect = false;
  bool Sorted = false;
  int Columns = 0;
  std::vector<bool> Selected;  // by item, with MultiSelect
  bool IsSelected(int i) const;
  void SetSelected(int i, bool v);
  int SelCount() const;
  // What a user does: selecting an item fires OnClick.
  void Select(int i);
  void Clear() { Items.Clear(); ItemIndex = -1; Selected.clear(); }
};

class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(TWinControl* parent = nullptr);
  std::vector<bool> CheckedItems;  // by item
  bool Checked(int i) const;
  void SetChecked(int i, bool v);  // no event
  TNotifyEvent OnClickCheck;
  // What a user does: ticking an item's box fires OnClickCheck.
  void ToggleCheck(int i);
};

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent = nullptr);
  TPanelBevel BevelOuter = bvRaised;
  TPanelBevel BevelInner = bvNone;
  int BevelWidth = 1;
  int BorderWidth = 0;
  TAlignment Alignment = taCenter;
};

enum TGradientStyle { grVertical, grHorizontal };

// A surface filled with a colour gradient (the look of the program's button bars).
class TGradient : public TControl {
 public:
  explicit TGradient(TWinControl* parent = nullptr);
  TColor StartColor = clWhite;
  TColor EndColor = clBtnFace;
  TGradientStyle Style = grVertical;
};

class TBevel : public TControl {
 public:
  explicit TBevel(TWinControl* parent = nullptr);
};

// The stock pictures the layer offers where a window needs a standard symbol.
enum TStockIcon { siNone, siQuestion, siInformation, siWarning, siError };

class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent = nullptr);
  std::shared_ptr<TPicture> Picture;
  TStockIcon StockIcon = siNone;
  bool Stretch = false;
  bool Center = false;
  bool Proportional = false;
  bool Transparent = false;
};

// A surface the program draws on in OnPaint (Canvas is set while painting).
class TPaintBox : public TControl {
 public:
  explicit TPaintBox(TWinControl* parent = nullptr);
  TNotifyEvent OnPaint;
  TCanvas* Canvas = nullptr;
  // Runs OnPaint on the given canvas (the backend and tests call it).
  void PaintTo(TCanvas& c);
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TControl {
 public:
  explicit TShape(TWinControl* parent = nullptr);
  TShapeType Shape = stRectangle;
  TColor BrushColor = clWhite;
  TColor PenColor = clBlack;
};
