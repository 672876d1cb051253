/*
 * Gives the standard controls their default sizes, state changes and events, and registers them by
 * class name so that a form can create them. Setters such as SetText and SetChecked store the
 * value in v_, bring related state into line and only then fire the event, so handlers see
 * finished state. Click, Select and ToggleCheck act for the user and do nothing unless CanAct
 * allows it. Setting a check box or an edit from code fires its event too, while setting a list
 * box or combo box index does not.
 */
#include "platform/ui/StdCtrls.h"

#include <algorithm>

#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"
#include "platform/ui/Forms.h"

TLabel::TLabel(TWinControl* parent) : TControl(parent) {
  Width = 65;
  Height = 13;
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(TWinControl* parent) : TWinControl(parent) {
  Width = 121;
  Height = 21;
  Color = clWindow;
  ParentColor = false;
}

static std::string CaseOf(std::string s, TEditCharCase cc) {
  if (cc == ecNormal) return s;
  for (char& c : s) c = cc == ecUpperCase ? UpperCp1252(c) : LowerCp1252(c);
  return s;
}

// Case and MaxLength are applied before the comparison, so a text that ends up the same fires
// nothing, and a handler that assigns the same text again does not loop. A change moves the caret
// to the end.
void TEdit::SetText(const std::string& s) {
  std::string v = CaseOf(s, CharCase);
  if (MaxLength > 0 && static_cast<int>(v.size()) > MaxLength) v.resize(MaxLength);
  if (v == Text.v_) return;
  Text.v_ = v;
  SelStart.v_ = static_cast<int>(v.size());
  SelLength.v_ = 0;
  Changed();
  Fire(OnChange, this);
}

// The text after a typed character that the handlers let through: added at the end (the headless
// edit's cursor), or the last one taken away by Backspace.
static std::string Digitato(std::string testo, char ch) {
  if (ch == '\b') {
    if (!testo.empty()) testo.pop_back();
  } else if (static_cast<unsigned char>(ch) >= 32) {
    testo += ch;
  }
  return testo;
}

// Keeps a selection inside the text: start within it, length up to its end.
void TEdit::PlaceSelection(int start, int length) {
  // With 5 characters, start 3 and length 9 become 3 and 2; a negative value becomes 0. SelText
  // relies on this, as substr throws when the start lies beyond the text.
  const int n = static_cast<int>(Text.v_.size());
  SelStart.v_ = std::clamp(start, 0, n);
  SelLength.v_ = std::clamp(length, 0, n - SelStart.v_);
}

// Drops the selected length, so a caller must set the start before the length. selVersion_ counts
// the selections set through this, SetSelLength and SelectAll; UserSelection and typing leave it
// alone.
void TEdit::SetSelStart(const int& v) {
  PlaceSelection(v, 0);
  ++selVersion_;
  Changed();
}

void TEdit::SetSelLength(const int& v) {
  PlaceSelection(SelStart.v_, v);
  ++selVersion_;
  Changed();
}

void TEdit::SelectAll() {
  PlaceSelection(0, static_cast<int>(Text.v_.size()));
  ++selVersion_;
  Changed();
}

std::string TEdit::SelText() const { return Text.v_.substr(SelStart.v_, SelLength.v_); }

void TEdit::UserSelection(int start, int length) { PlaceSelection(start, length); }

void TEdit::DoEnter() {
  if (AutoSelect && !EnteringByMouse()) SelectAll();
}

// A character typed where the caret is: it replaces the selection, Backspace takes the selection
// away or else the character before the caret.
void TEdit::DoKeyPress(char& ch) {
  if (ReadOnly) return;
  const auto u = static_cast<unsigned char>(ch);
  if (ch != '\b' && u < 32) return;
  std::string t = Text.v_;
  size_t a = static_cast<size_t>(SelStart.v_), n = static_cast<size_t>(SelLength.v_);
  if (ch == '\b') {
    if (n == 0 && a > 0) --a, n = 1;
    t.erase(a, n);
  } else {
    t.replace(a, n, 1, ch);
    ++a;
  }
  // The text SetText is expected to end with, so this must follow the same case and length rules;
  // comparing it afterwards shows whether a handler stepped in.
  std::string atteso = CaseOf(t, CharCase);
  if (MaxLength > 0 && static_cast<int>(atteso.size()) > MaxLength) {
    // Letting SetText cut the text would lose its last character instead: with MaxLength 5 and
    // "abcde", x typed at caret 2 would give "abxcd".
    if (n == 0 && ch != '\b') return;  // full: the character is refused, as the old edit did
    atteso.resize(MaxLength);
  }
  SetText(t);
  // The caret follows the typing, unless a handler of the change put a text of its own.
  if (Text.v_ == atteso) PlaceSelection(static_cast<int>(a), 0);
}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(TWinControl* parent) : TWinControl(parent) {
  Width = 185;
  Height = 89;
  Color = clWindow;
  ParentColor = false;
  // Changes made through Lines reach the memo here; putting another handler in its place would
  // silence the memo's own OnChange.
  Lines.OnChange = [this](TObject*) {
    Changed();
    Fire(OnChange, this);
  };
}

// ---------------------------------------------------------------- buttons

TButton::TButton(TWinControl* parent) : TWinControl(parent) {
  Width = 75;
  Height = 25;
}

void TButton::Click() {
  if (!CanAct()) return;
  Fire(OnClick, this);
  // Read after the handler, which may set the button's ModalResult to mrNone to keep the form
  // open; any other value overwrites the form's.
  if (ModalResult != mrNone)
    if (TForm* f = ParentForm()) f->ModalResult = ModalResult;
}

TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent) {}

TSpeedButton::TSpeedButton(TWinControl* parent) : TControl(parent) {
  Width = 23;
  Height = 22;
}

void TSpeedButton::Click() {
  if (!CanAct()) return;
  // In a group, a pressed button goes up only with AllowAllUp and otherwise stays down; pressing a
  // raised one releases the siblings with the same parent and GroupIndex. OnClick fires in each
  // case, even when Down did not change.
  if (GroupIndex != 0) {
    if (Down && AllowAllUp) {
      Down = false;
    } else if (!Down) {
      if (Parent())
        for (TControl* c : Parent()->Controls())
          if (auto* sb = dynamic_cast<TSpeedButton*>(c); sb && sb != this && sb->GroupIndex == GroupIndex) sb->Down = false;
      Down = true;
    }
    Changed();
  }
  Fire(OnClick, this);
}

// ---------------------------------------------------------------- check and radio

TCheckBox::TCheckBox(TWinControl* parent) : TWinControl(parent) {
  Width = 97;
  Height = 17;
}

void TCheckBox::SetChecked(const bool& v) {
  if (v == Checked.v_) return;
  Checked.v_ = v;
  Changed();
  Fire(OnClick, this);
}

void TCheckBox::Click() {
  if (!CanAct()) return;
  SetChecked(!Checked.v_);
}

TRadioButton::TRadioButton(TWinControl* parent) : TWinControl(parent) {
  Width = 113;
  Height = 17;
}

void TRadioButton::SetChecked(const bool& v) {
  if (v == Checked.v_) return;
  Checked.v_ = v;
  // The group is all radio buttons under one parent. The others are cleared through v_, without an
  // OnClick of their own, and before this button's handler runs, so it finds the group settled.
  if (v && Parent())
    for (TControl* c : Parent()->Controls())
      if (auto* rb = dynamic_cast<TRadioButton*>(c); rb && rb != this && rb->Checked.v_) {
        rb->Checked.v_ = false;
        rb->Changed();
      }
  Changed();
  if (v) Fire(OnClick, this);
}

void TRadioButton::Click() {
  if (!CanAct()) return;
  // A click on a checked button changes nothing yet still fires OnClick, which SetChecked would
  // skip.
  if (!Checked)
    SetChecked(true);
  else
    Fire(OnClick, this);
}

TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent) {
  Width = 185;
  Height = 105;
}

TRect TGroupBox::AlignRect() const { return Rect(2, 15, std::max(2, Width - 2), std::max(15, Height - 2)); }

TRadioGroup::TRadioGroup(TWinControl* parent) : TGroupBox(parent) {}

void TRadioGroup::SetItemIndex(const int& index) {
  // An index outside the items means none: with 3 items, 3 becomes -1. Items must therefore be
  // filled before the index is set.
  int i = index < -1 || index >= Items.Count() ? -1 : index;
  if (i == ItemIndex.v_) return;
  ItemIndex.v_ = i;
  Changed();
  Fire(OnClick, this);
}

// ---------------------------------------------------------------- lists

TComboBox::TComboBox(TWinControl* parent) : TWinControl(parent) {
  Width = 145;
  Height = 21;
  Color = clWindow;
  ParentColor = false;
}

// There is no early return for an equal index, so the shown text is refreshed when the item's text
// has changed. OnChange is left to Select.
void TComboBox::SetItemIndex(const int& index) {
  int i = index < -1 || index >= Items.Count() ? -1 : index;
  ItemIndex.v_ = i;
  // Without a current item a drop-down list shows nothing; an editable box keeps what it shows.
  if (i >= 0)
    Text.v_ = Items[i];
  else if (Style == csDropDownList)
    Text.v_.clear();
  Changed();
}

void TComboBox::Select(int i) {
  if (!CanAct()) return;
  SetItemIndex(i);
  Fire(OnChange, this);
  Fire(OnSelect, this);
}

void TComboBox::SetText(const std::string& s) {
  std::string v = CaseOf(s, CharCase);
  if (MaxLength > 0 && static_cast<int>(v.size()) > MaxLength) v.resize(MaxLength);
  if (v == Text.v_) return;
  Text.v_ = v;
  ItemIndex.v_ = Items.IndexOf(v);
  Changed();
  Fire(OnChange, this);
}

void TComboBox::DoKeyPress(char& ch) {
  if (Style == csDropDown || Style == csSimple) SetText(Digitato(Text, ch));
}

void TComboBox::Clear() {
  Items.Clear();
  ItemIndex.v_ = -1;
  Text.v_.clear();
  Changed();
}

TListBox::TListBox(TWinControl* parent) : TWinControl(parent) {
  Width = 121;
  Height = 97;
  Color = clWindow;
  ParentColor = false;
}

void TListBox::SetItemIndex(const int& index) {
  int i = index < -1 || index >= Items.Count() ? -1 : index;
  if (i == ItemIndex.v_) return;
  ItemIndex.v_ = i;
  Changed();
}

void TListBox::Clear() {
  Items.Clear();
  ItemIndex.v_ = -1;
  Selected.clear();
  Changed();
}

bool TListBox::IsSelected(int i) const {
  if (!MultiSelect) return i == ItemIndex && i >= 0;
  // Selected may be shorter than Items, since SetSelected grows it on demand; a missing entry
  // counts as not selected.
  return i >= 0 && i < static_cast<int>(Selected.size()) && Selected[i];
}

void TListBox::SetSelected(int i, bool v) {
  if (i < 0 || i >= Items.Count()) return;
  if (!MultiSelect) {
    // With single selection ItemIndex is the selection, so clearing an item that is not the
    // current one leaves it as it was.
    if (v) ItemIndex.v_ = i;
    else if (ItemIndex.v_ == i) ItemIndex.v_ = -1;
  } else {
    if (static_cast<int>(Selected.size()) < Items.Count()) Selected.resize(Items.Count(), false);
    Selected[i] = v;
  }
  Changed();
}

int TListBox::SelCount() const {
  if (!MultiSelect) return ItemIndex >= 0 ? 1 : 0;
  return static_cast<int>(std::count(Selected.begin(), Selected.end(), true));
}

void TListBox::Select(int i) {
  if (!CanAct() || i < -1 || i >= Items.Count()) return;
  ItemIndex.v_ = i;
  // Adds a mark and leaves the others, so with MultiSelect the marks accumulate; -1 clears only
  // the current item.
  if (MultiSelect && i >= 0) SetSelected(i, true);
  Changed();
  Fire(OnClick, this);
}

TCheckListBox::TCheckListBox(TWinControl* parent) : TListBox(parent) {}

bool TCheckListBox::GetChecked(int i) const {
  return i >= 0 && i < static_cast<int>(checked_.size()) && checked_[i];
}

void TCheckListBox::SetChecked(int i, const bool& v) {
  if (i < 0 || i >= Items.Count()) return;
  if (static_cast<int>(checked_.size()) < Items.Count()) checked_.resize(Items.Count(), false);
  if (checked_[i] == v) return;
  checked_[i] = v;
  Changed();
}

// OnClickCheck fires here and not in SetChecked, so a mark set from code stays silent.
void TCheckListBox::ToggleCheck(int i) {
  if (!CanAct() || i < 0 || i >= Items.Count()) return;
  SetChecked(i, !GetChecked(i));
  Fire(OnClickCheck, this);
}

// ---------------------------------------------------------------- panels and pictures

TPanel::TPanel(TWinControl* parent) : TWinControl(parent) {
  Width = 185;
  Height = 41;
  TabStop = false;
}

TGradient::TGradient(TWinControl* parent) : TControl(parent) {
  Width = 100;
  Height = 41;
}

TBevel::TBevel(TWinControl* parent) : TControl(parent) {
  Width = 50;
  Height = 50;
}

TImage::TImage(TWinControl* parent) : TControl(parent) {
  Width = 105;
  Height = 105;
}

void TImage::SetAutoSize(const bool& v) {
  AutoSize.v_ = v;
  if (v) PictureChanged();
}

void TImage::LoadFromFile(const std::string& path) {
  // An existing picture is reloaded in place, so other holders of the shared pointer see the new
  // image; a new one is assigned only once its load has succeeded.
  auto p = Picture ? Picture : std::make_shared<TPicture>();
  p->LoadFromFile(path);
  Picture = p;
  PictureChanged();
}

void TImage::PictureChanged() {
  if (AutoSize && Picture && !Picture->Empty()) SetBounds(Left, Top, Picture->Width(), Picture->Height());
  Changed();
}

TPaintBox::TPaintBox(TWinControl* parent) : TControl(parent) {
  Width = 105;
  Height = 105;
}

void TPaintBox::PaintTo(TCanvas& c) {
  // The canvas is lent only while OnPaint runs, so a handler must not keep the pointer for later
  // drawing.
  Canvas = &c;
  Fire(OnPaint, this);
  Canvas = nullptr;
}

TShape::TShape(TWinControl* parent) : TControl(parent) {
  Width = 65;
  Height = 65;
}

// ---------------------------------------------------------------- kinds

namespace StdCtrls {
// Runs during static initialisation and ties each class name to a function that creates the
// control, passing it the form as parent. A control class added here needs its own row to be
// registered with the rest.
const bool kTipi = RegisterControlKinds({
    {"TLabel", [](TForm& f) -> TControl* { return f.Create<TLabel>(&f); }},
    {"TEdit", [](TForm& f) -> TControl* { return f.Create<TEdit>(&f); }},
    {"TMemo", [](TForm& f) -> TControl* { return f.Create<TMemo>(&f); }},
    {"TButton", [](TForm& f) -> TControl* { return f.Create<TButton>(&f); }},
    {"TBitBtn", [](TForm& f) -> TControl* { return f.Create<TBitBtn>(&f); }},
    {"TSpeedButton", [](TForm& f) -> TControl* { return f.Create<TSpeedButton>(&f); }},
    {"TCheckBox", [](TForm& f) -> TControl* { return f.Create<TCheckBox>(&f); }},
    {"TRadioButton", [](TForm& f) -> TControl* { return f.Create<TRadioButton>(&f); }},
    {"TGroupBox", [](TForm& f) -> TControl* { return f.Create<TGroupBox>(&f); }},
    {"TRadioGroup", [](TForm& f) -> TControl* { return f.Create<TRadioGroup>(&f); }},
    {"TComboBox", [](TForm& f) -> TControl* { return f.Create<TComboBox>(&f); }},
    {"TListBox", [](TForm& f) -> TControl* { return f.Create<TListBox>(&f); }},
    {"TCheckListBox", [](TForm& f) -> TControl* { return f.Create<TCheckListBox>(&f); }},
    {"TPanel", [](TForm& f) -> TControl* { return f.Create<TPanel>(&f); }},
    {"TGradient", [](TForm& f) -> TControl* { return f.Create<TGradient>(&f); }},
    {"TBevel", [](TForm& f) -> TControl* { return f.Create<TBevel>(&f); }},
    {"TImage", [](TForm& f) -> TControl* { return f.Create<TImage>(&f); }},
    {"TPaintBox", [](TForm& f) -> TControl* { return f.Create<TPaintBox>(&f); }},
    {"TShape", [](TForm& f) -> TControl* { return f.Create<TShape>(&f); }},
});
}  // namespace StdCtrls
