#pragma once
// Page controls, trees, progress and status bars, tool bars, spin edits, date pickers, timers.
#include "platform/os/Clock.h"
#include "platform/ui/Controls.h"

class TMenuItem;
class TImageList;
class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TPageControl* owner = nullptr);
  ~TTabSheet() override;
  void SetPageControl(TPageControl* pc);
  TPageControl* PageControl() const { return pc_; }
  bool TabVisible = true;
  int ImageIndex = -1;
  int PageIndex() const;
  TNotifyEvent OnShow, OnHide;

 private:
  friend class TPageControl;
  TPageControl* pc_ = nullptr;
};

class TPageControl : public TWinControl {
  TTabSheet* GetActivePage() const { return active_; }
  void SetActivePage(TTabSheet* p);
  int GetActivePageIndex() const;
  void SetActivePageIndex(int i);

 public:
  explicit TPageControl(TWinControl* parent = nullptr);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int i) const { return pages_.at(i); }
  // Assigning the page (or its index) runs the old page's OnHide and the new one's OnShow; OnChange
  // does not run, as on the old platform.
  TPropRW<TTabSheet*, TPageControl, &TPageControl::GetActivePage, &TPageControl::SetActivePage> ActivePage{this};
  TPropRW<int, TPageControl, &TPageControl::GetActivePageIndex, &TPageControl::SetActivePageIndex> ActivePageIndex{this};
  // What a user does: OnChanging may refuse, then the page changes and OnChange runs.
  void SelectPage(int i);
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
  TNotifyEvent OnChange;
  int TabHeight = 0;  // 0: the layer's default
  int TabWidth = 0;   // 0: each tab as wide as its caption
  TRect AlignRect() const override;
  void Realign() override;

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

class TTreeNode {
 public:
  std::string Text;
  intptr_t Data = 0;
  int ImageIndex = -1, SelectedIndex = -1, StateIndex = -1;
  bool Expanded = false;
  TTreeNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int i) const { return children_.at(i).get(); }
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_[0].get(); }
  TTreeNode* GetNextSibling() const;
  int Index() const;
  int Level() const;
  bool HasChildren() const { return !children_.empty(); }
  void Expand(bool recurse);
  void Collapse(bool recurse);

 private:
  friend class TTreeNodes;
  TTreeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeNodes {
 public:
  // Adds a node under parent (a root node when parent is null).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text, intptr_t data = 0);
  // Adds a node after the last sibling of sibling (a root node when sibling is null).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  void Delete(TTreeNode* node);
  void Clear();
  int Count() const;  // all nodes
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_[0].get(); }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TTreeNode* Root(int i) const { return roots_.at(i).get(); }
  // Nodes in display order (depth first).
  std::vector<TTreeNode*> AllNodes() const;
  std::function<void(TTreeNode*)> OnDeletion;  // the tree clears its selection

 private:
  std::vector<std::unique_ptr<TTreeNode>> roots_;
};

class TTreeView : public TWinControl {
  void SetSelected(TTreeNode* const& n);

 public:
  explicit TTreeView(TWinControl* parent = nullptr);
  TTreeNodes Items;
  // Assigning another node fires OnChange (not OnClick), as on the old platform.
  TProp<TTreeNode*, TTreeView, &TTreeView::SetSelected> Selected{this, nullptr};
  bool ReadOnly = true;
  bool ShowLines = true, ShowRoot = true, ShowButtons = true, HideSelection = false;
  std::function<void(TObject* Sender, TTreeNode* Node)> OnChange;
  // What a user does: selecting a node fires OnChange then OnClick.
  void Select(TTreeNode* node);
  void FullExpand();
  // What a user does: types a new caption for the node (nothing while ReadOnly); OnEdited may
  // change the text before the node takes it.
  void EditText(TTreeNode* node, const std::string& text);
  std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)> OnEdited;
  // The nodes as text, one line a node in display order: a tab per level, then the caption;
  // lines end with CR LF. Loading replaces the nodes; a line's leading tabs give its level (a level
  // deeper than the line before by more than one hangs it under the deepest node there is).
  std::string SaveToText() const;
  void LoadFromText(const std::string& text);
  // The same through a file, written aside and put in place whole. False when the file could not
  // be written, or read (the tree is then left as it was).
  bool SaveToFile(const std::string& path) const;
  bool LoadFromFile(const std::string& path);
};

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TWinControl* parent = nullptr);
  int Min = 0, Max = 100, Position = 0, Step = 10;
  TColor BarColor = clDefault;
  void StepIt();
};

struct TStatusPanel {
  std::string Text;
  int Width = 50;
  TAlignment Alignment = taLeftJustify;
};

class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TWinControl* parent = nullptr);
  std::vector<TStatusPanel> Panels;
  bool SimplePanel = false;
  std::string SimpleText;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

class TToolButton : public TControl {
 public:
  explicit TToolButton(TToolBar* parent = nullptr);
  TToolButtonStyle Style = tbsButton;
  int ImageIndex = -1;
  bool Down = false;
  bool Grouped = false;
  TMenuItem* MenuItem = nullptr;  // clicking runs the menu item
  void Click() override;
};

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TWinControl* parent = nullptr);
  int ButtonWidth = 23, ButtonHeight = 22;
  bool ShowCaptions = false;
  bool Flat = true;
  TImageList* Images = nullptr;  // the buttons' pictures by ImageIndex
  bool Wrapable = true;
  // Buttons, and any other control at its own width, stand left to right in the order they were
  // added.
  void Realign() override;

 private:
  // The captions' widths measured in font: a tool bar is aligned again on every change of its
  // form, and measuring text is most of that.
  int CaptionWidth(const std::string& caption);
  TFont font_;
  std::vector<std::pair<std::string, int>> widths_;
};

class TSpinEdit : public TWinControl {
  void SetValue(const int& v);

 public:
  explicit TSpinEdit(TWinControl* parent = nullptr);
  // Assigning keeps the value within the limits and fires OnChange when it changed.
  TProp<int, TSpinEdit, &TSpinEdit::SetValue> Value{this, 0};
  int MinValue = 0, MaxValue = 0;  // both 0: no limit
  int Increment = 1;
  bool ReadOnly = false;
  TNotifyEvent OnChange;
};

enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TWinControl {
  void SetDate(const TDateTime& v);

 public:
  explicit TDateTimePicker(TWinControl* parent = nullptr);
  // Date and time in one value, as the old platform. Assigning fires nothing: only a user's pick
  // fires OnChange there.
  TProp<TDateTime, TDateTimePicker, &TDateTimePicker::SetDate> Date{this, 0};
  TDateTimeKind Kind = dtkDate;
  TNotifyEvent OnChange;
  // What a user does: picking a value fires OnChange.
  void Pick(TDateTime v);
};

// Fires OnTimer every Interval ms while enabled (driven by the backend; tests call Tick).
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner = nullptr);
  ~TTimer() override;
  bool Enabled = true;
  int Interval = 1000;
  TNotifyEvent OnTimer;
  void Tick();
  int64_t LastFired = 0;  // tick count of the last firing (the backend's bookkeeping)
  static const std::vector<TTimer*>& All();
};
