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
  void SetText(const std::string& s);
  void SetSelStart(const int& v);
  void SetSelLength(const int& v);

 public:
  explicit TEdit(TWinControl* parent = nullptr);
  // Assigning cuts the text to MaxLength, cases it by CharCase, and fires OnChange when it changed.
  TProp<std::string, TEdit, &TEdit::SetText> Text{this};
  int MaxLength = 0;  // 0: no limit
  bool ReadOnly = false;
  char PasswordChar = 0;
  TEditCharCase CharCase = ecNormal;
  TAlignment Alignment = taLeftJustify;
  std::string TextHint;  // shown greyed while the edit is empty
  TNotifyEvent OnChange;
  void Clear() { SetText(""); }
  // The selection: SelLength characters from SelStart (0-based); without one, the caret stands at
  // SelStart. A typed character replaces the selection; assigning Text leaves the caret after the
  // text. Assigning SelStart moves the caret and drops the selection, as on the old platform.
  TProp<int, TEdit, &TEdit::SetSelStart> SelStart{this, 0};
  TProp<int, TEdit, &TEdit::SetSelLength> SelLength{this, 0};
  std::string SelText() const;
  void SelectAll();
  // Entering the edit other than by the mouse selects all its text, so that what is typed then
  // replaces it (a kept folder, a proposed value) instead of being added to it.
  bool AutoSelect = true;
  // Counts the selections the program made, so that the GUI backend shows each one once and
  // otherwise leaves the user's own caret alone.
  int SelectionVersion() const { return selVersion_; }
  // The user moved the caret or the selection in the GUI backend's widget: the edit takes it.
  void UserSelection(int start, int length);

 protected:
  void DoKeyPress(char& ch) override;
  void DoEnter() override;

 private:
  int selVersion_ = 0;
  void PlaceSelection(int start, int length);
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
  std::string GetText() const { return Lines.Text(); }
  void SetText(const std::string& s) { Lines.SetText(s); }

 public:
  explicit TMemo(TWinControl* parent = nullptr);
  // Every change of the lines (Add, Put, Delete, Clear, Text...) fires OnChange, as the old memo's
  // lines were the control's own text; the memo keeps Lines.OnChange for that.
  TStringList Lines;
  // The lines joined with CR LF; assigning replaces the lines (OnChange when they changed).
  TPropRW<std::string, TMemo, &TMemo::GetText, &TMemo::SetText> Text{this};
  bool ReadOnly = false;
  bool WordWrap = true;
  TScrollStyle ScrollBars = ssNone;
  int MaxLength = 0;
  TNotifyEvent OnChange;
  void Clear() { Lines.Clear(); }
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
  void SetChecked(const bool& v);

 public:
  explicit TCheckBox(TWinControl* parent = nullptr);
  // Assigning fires OnClick when the state changes, as the old platform did.
  TProp<bool, TCheckBox, &TCheckBox::SetChecked> Checked{this, false};
  TAlignment Alignment = taRightJustify;
  void Click() override;  // a user's click toggles the box
};

class TRadioButton : public TWinControl {
  void SetChecked(const bool& v);

 public:
  explicit TRadioButton(TWinControl* parent = nullptr);
  // Checking one clears the other radio buttons of the same parent and fires OnClick; clearing
  // fires nothing.
  TProp<bool, TRadioButton, &TRadioButton::SetChecked> Checked{this, false};
  void Click() override;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent = nullptr);
  TRect AlignRect() const override;
};

class TRadioGroup : public TGroupBox {
  void SetItemIndex(const int& i);

 public:
  explicit TRadioGroup(TWinControl* parent = nullptr);
  TStringList Items;
  // Assigning fires OnClick when the index changes (an index outside the items is -1).
  TProp<int, TRadioGroup, &TRadioGroup::SetItemIndex> ItemIndex{this, -1};
  int Columns = 1;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed };

class TComboBox : public TWinControl {
  void SetItemIndex(const int& i);
  void SetText(const std::string& s);

 public:
  explicit TComboBox(TWinControl* parent = nullptr);
  TStringList Items;
  // Assigning selects the item and shows its text, and fires nothing, as on the old platform.
  TProp<int, TComboBox, &TComboBox::SetItemIndex> ItemIndex{this, -1};
  // Assigning fires OnChange when the text changed; the item with that text becomes the current one.
  TProp<std::string, TComboBox, &TComboBox::SetText> Text{this};
  TComboBoxStyle Style = csDropDown;
  int DropDownCount = 8;
  bool Sorted = false;
  int MaxLength = 0;
  TEditCharCase CharCase = ecNormal;  // the typed or assigned text is cased as an edit's
  TNotifyEvent OnChange, OnSelect, OnDropDown, OnCloseUp;
  // What a user does: choosing an item fires OnChange then OnSelect; a key typed in an editable
  // combo box goes into its text as in an edit.
  void Select(int i);
  void Clear();

 protected:
  void DoKeyPress(char& ch) override;
};

class TListBox : public TWinControl {
  void SetItemIndex(const int& i);

 public:
  explicit TListBox(TWinControl* parent = nullptr);
  TStringList Items;
  // Assigning moves the current item and fires nothing, as on the old platform.
  TProp<int, TListBox, &TListBox::SetItemIndex> ItemIndex{this, -1};
  bool MultiSelect = false;
  bool Sorted = false;
  int Columns = 0;
  std::vector<bool> Selected;  // by item, with MultiSelect
  bool IsSelected(int i) const;
  void SetSelected(int i, bool v);
  int SelCount() const;
  // What a user does: selecting an item fires OnClick.
  void Select(int i);
  void Clear();
};

class TCheckListBox : public TListBox {
  bool GetChecked(int i) const;
  void SetChecked(int i, const bool& v);

 public:
  explicit TCheckListBox(TWinControl* parent = nullptr);
  // The tick of item i: CheckList1.Checked(2) = true fires nothing, as on the old platform.
  TPropRW<bool, TCheckListBox, &TCheckListBox::GetChecked, &TCheckListBox::SetChecked, int> Checked(int i) {
    return TPropRW<bool, TCheckListBox, &TCheckListBox::GetChecked, &TCheckListBox::SetChecked, int>(this, i);
  }
  bool Checked(int i) const { return GetChecked(i); }
  TNotifyEvent OnClickCheck;
  // What a user does: ticking an item's box fires OnClickCheck.
  void ToggleCheck(int i);

 private:
  std::vector<bool> checked_;  // by item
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
  void SetAutoSize(const bool& v);

 public:
  explicit TImage(TWinControl* parent = nullptr);
  std::shared_ptr<TPicture> Picture;
  // On: the control takes its picture's size whenever the picture changes (PictureChanged, LoadFromFile)
  // and at once when switched on; off keeps the size as set.
  TProp<bool, TImage, &TImage::SetAutoSize> AutoSize{this, false};
  // Loads the picture from a file (EInvalidGraphic on a file that is no picture; the picture is then
  // left as it was) and follows it with the size when AutoSize is on.
  void LoadFromFile(const std::string& path);
  // To call after changing the picture in place: resizes under AutoSize and redraws.
  void PictureChanged();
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
