/*
 * Runs the state, layout and events of paged sheets, trees, bars, value editors and timers.
 * Property setters drop a value equal to the stored one, then store the new one and call Changed.
 * The methods that stand for a user's act ask CanAct first and end in the user's events. Sheets
 * and their page control point at each other, so both destructors have to undo the link. Tree
 * nodes are owned from the roots downwards and are announced through OnDeletion before they are
 * freed, while timers share one process-wide list.
 */
#include "platform/ui/ComCtrls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

// ---------------------------------------------------------------- pages

TTabSheet::TTabSheet(TPageControl* owner) : TWinControl(nullptr) {
  TabStop = false;
  if (owner) SetPageControl(owner);
}

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

// Moves the sheet from one page control to another, or out of both when pc is null. The old
// control forgets the sheet before the new one takes it, so a sheet is never listed twice. No
// OnShow, OnHide or OnChange runs here.
void TTabSheet::SetPageControl(TPageControl* pc) {
  if (pc_ == pc) return;
  if (pc_) {
    auto& v = pc_->pages_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The first remaining page takes over when the active one leaves, so active_ never points at a
    // sheet that is no longer listed.
    if (pc_->active_ == this) pc_->active_ = v.empty() ? nullptr : v.front();
  }
  pc_ = pc;
  SetParent(pc);
  if (pc) {
    pc->pages_.push_back(this);
    Align = alClient;
    // The first sheet added to an empty control becomes its active page; later ones start hidden.
    // Visible must be worked out before active_ is set on the next line.
    Visible = pc->active_ == nullptr;
    if (!pc->active_) pc->active_ = this;
    pc->Realign();
  }
}

int TTabSheet::PageIndex() const {
  if (!pc_) return -1;
  auto it = std::find(pc_->pages_.begin(), pc_->pages_.end(), this);
  return static_cast<int>(it - pc_->pages_.begin());
}

TPageControl::TPageControl(TWinControl* parent) : TWinControl(parent) {
  Width = 289;
  Height = 193;
}

TPageControl::~TPageControl() {
  // Sheets may outlive the control. With pc_ cleared, their own destructor returns early from
  // SetPageControl and does not reach into the destroyed pages_.
  for (TTabSheet* p : std::vector<TTabSheet*>(pages_)) p->pc_ = nullptr;
}

int TPageControl::GetActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePage(TTabSheet* p) {
  // A sheet of another page control is ignored, but null is accepted and leaves no page shown.
  if (p == active_ || (p && p->pc_ != this)) return;
  TTabSheet* old = active_;
  active_ = p;
  for (TTabSheet* s : pages_) s->Visible = (s == p);
  // active_ already names the new page here, so an OnHide handler that reads ActivePage gets the
  // page being opened.
  if (old) Fire(old->OnHide, old);
  Realign();
  Changed();
  if (p) Fire(p->OnShow, p);
}

void TPageControl::SetActivePageIndex(int i) {
  // An index out of range becomes null, so it deselects the current page instead of being ignored.
  SetActivePage(i >= 0 && i < PageCount() ? pages_[i] : nullptr);
}

void TPageControl::SelectPage(int i) {
  // Choosing the page already shown stops here, before OnChanging, and so does a page whose tab is
  // hidden. Assigning ActivePage does not look at TabVisible.
  if (!CanAct() || i < 0 || i >= PageCount() || pages_[i] == active_ || !pages_[i]->TabVisible) return;
  bool allow = true;
  Fire(OnChanging, this, allow);
  if (!allow) return;
  SetActivePage(pages_[i]);
  Fire(OnChange, this);
}

// The area left for a sheet below the tabs. At the default 289 by 193 with TabHeight 0 it is (4,
// 26, 285, 189). The maxima keep right and bottom from falling before left and top: at Height 20
// the bottom is 26, not 16, and the area is just empty.
TRect TPageControl::AlignRect() const {
  int th = TabHeight > 0 ? TabHeight : 24;
  return Rect(4, th + 2, std::max(4, Width - 4), std::max(th + 2, Height - 4));
}

void TPageControl::Realign() {
  // Every sheet fills the display area, shown or not, so its children lay out at the right size.
  for (TTabSheet* s : pages_) {
    s->Align = alClient;
    s->Visible = true;
  }
  TWinControl::Realign();
  // Visibility is derived from active_ again after the layout pass, so a Visible value set on a
  // sheet by hand does not last beyond the next Realign.
  for (TTabSheet* s : pages_) s->Visible = (s == active_);
}

// ---------------------------------------------------------------- tree

TTreeNode* TTreeNode::GetNextSibling() const {
  if (!parent_) return nullptr;  // roots: asked through the tree's roots
  int i = Index();
  return i + 1 < parent_->Count() ? parent_->Item(i + 1) : nullptr;
}

// Searches the parent's children in order, so the cost grows with their number and walking a long
// list through GetNextSibling repeats the search at each step. A root gives -1, since it has no
// parent to search.
int TTreeNode::Index() const {
  if (!parent_) return -1;
  for (int i = 0; i < parent_->Count(); ++i)
    if (parent_->Item(i) == this) return i;
  return -1;
}

int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
  return l;
}

void TTreeNode::Expand(bool recurse) {
  Expanded = true;
  if (recurse)
    for (auto& c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  Expanded = false;
  if (recurse)
    for (auto& c : children_) c->Collapse(true);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text, intptr_t data) {
  auto n = std::make_unique<TTreeNode>();
  n->Text = text;
  n->Data = data;
  n->parent_ = parent;
  // The raw pointer must be taken before the move empties n. It stays valid while siblings are
  // added, because the vector holds owning pointers and the node itself does not move.
  TTreeNode* raw = n.get();
  (parent ? parent->children_ : roots_).push_back(std::move(n));
  return raw;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  return AddChild(sibling ? sibling->Parent() : nullptr, text);
}

// Removes the node with its whole branch. Pointers to any node in that branch are dead afterwards.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  auto& v = node->parent_ ? node->parent_->children_ : roots_;
  auto it = std::find_if(v.begin(), v.end(), [node](auto& p) { return p.get() == node; });
  if (it == v.end()) return;
  if (OnDeletion) {
    std::vector<TTreeNode*> sub{node};
    // Gathers the branch level by level, parents before children. The loop goes by index because
    // sub grows while it is being read, which would invalidate iterators. Each node is announced,
    // not just the top one, so a selection deep in the branch is cleared too, and the nodes are
    // still alive when OnDeletion sees them.
    for (size_t i = 0; i < sub.size(); ++i)
      for (auto& c : sub[i]->children_) sub.push_back(c.get());
    for (TTreeNode* n : sub) OnDeletion(n);
  }
  v.erase(it);
}

void TTreeNodes::Clear() {
  if (OnDeletion)
    for (TTreeNode* n : AllNodes()) OnDeletion(n);
  roots_.clear();
}

std::vector<TTreeNode*> TTreeNodes::AllNodes() const {
  std::vector<TTreeNode*> out;
  std::function<void(TTreeNode*)> walk = [&](TTreeNode* n) {
    out.push_back(n);
    for (int i = 0; i < n->Count(); ++i) walk(n->Item(i));
  };
  for (auto& r : roots_) walk(r.get());
  return out;
}

// Walks the whole tree and builds a list on each call, so keep the result rather than asking in a
// loop.
int TTreeNodes::Count() const { return static_cast<int>(AllNodes().size()); }

TTreeView::TTreeView(TWinControl* parent) : TWinControl(parent) {
  Width = 121;
  Height = 97;
  Color = clWindow;
  ParentColor = false;
  // This hook keeps Selected from pointing at a freed node, so replacing Items.OnDeletion must
  // keep that duty. It writes v_ directly, and a deletion therefore fires no OnChange.
  Items.OnDeletion = [this](TTreeNode* n) {
    if (Selected.v_ == n) Selected.v_ = nullptr;
  };
}

void TTreeView::SetSelected(TTreeNode* const& n) {
  if (n == Selected.v_) return;
  Selected.v_ = n;
  Changed();
  Fire(OnChange, this, n);
}

// Unlike an assignment to Selected, this does not compare with the current node: choosing the same
// node again fires both events again.
void TTreeView::Select(TTreeNode* node) {
  if (!CanAct()) return;
  Selected.v_ = node;
  Changed();
  Fire(OnChange, this, node);
  Fire(OnClick, this);
}

void TTreeView::EditText(TTreeNode* node, const std::string& text) {
  if (!node || ReadOnly || !CanAct()) return;
  std::string t = text;
  // The handler works on the copy t, and node->Text still holds the old caption while it runs.
  if (OnEdited) OnEdited(this, node, t);
  node->Text = t;
  Changed();
}

std::string TTreeView::SaveToText() const {
  std::string out;
  for (TTreeNode* n : Items.AllNodes()) {
    out.append(static_cast<size_t>(n->Level()), '\t');
    out += n->Text;
    out += "\r\n";
  }
  return out;
}

void TTreeView::LoadFromText(const std::string& text) {
  Items.Clear();
  // For the lines "A", two tabs and "B", one tab and "C": A is a root and the list is [A]. B asks
  // for level 2 but gets min(2, 1) = 1, so it goes under A and the list is [A, B]. C at level 1
  // also goes under A and the list becomes [A, C].
  std::vector<TTreeNode*> ultimi;  // the last node of each level
  size_t i = 0;
  while (i < text.size()) {
    size_t fine = text.find('\n', i);
    if (fine == std::string::npos) fine = text.size();
    std::string riga = text.substr(i, fine - i);
    i = fine + 1;
    // Lines ending in a bare LF are read as well as CR LF. An empty line still makes a node, with
    // an empty caption.
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    size_t tab = 0;
    while (tab < riga.size() && riga[tab] == '\t') ++tab;
    const size_t livello = std::min(tab, ultimi.size());
    TTreeNode* padre = livello > 0 ? ultimi[livello - 1] : nullptr;
    TTreeNode* n = Items.AddChild(padre, riga.substr(tab));
    // Forgets the deeper nodes of the branch just left, so a later line cannot hang under one of
    // them.
    ultimi.resize(livello);
    ultimi.push_back(n);
  }
  Changed();
}

bool TTreeView::SaveToFile(const std::string& path) const { return WriteWholeFile(path, SaveToText()); }

bool TTreeView::LoadFromFile(const std::string& path) {
  TQorFile f;
  std::string testo;
  if (!f.OpenRead(path)) return false;
  const int64_t n = f.SizeBytes();
  testo.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
  // The text is read completely before the tree is touched, which is what keeps the old nodes on
  // failure. A negative size counts as failure; an empty file is valid and gives an empty tree.
  const bool ok = n >= 0 && (n == 0 || f.Read(testo.data(), n));
  f.Close();
  if (!ok) return false;
  LoadFromText(testo);
  return true;
}

void TTreeView::FullExpand() {
  for (int i = 0; i < Items.RootCount(); ++i) Items.Root(i)->Expand(true);
  Changed();
}

// ---------------------------------------------------------------- bars

TProgressBar::TProgressBar(TWinControl* parent) : TWinControl(parent) {
  Width = 150;
  Height = 17;
  TabStop = false;
}

// Passing Max carries the excess on from Min: with 0 to 100 and Step 10, 95 goes to 105 and ends
// at 5, while 90 stops at exactly 100.
void TProgressBar::StepIt() {
  Position += Step;
  if (Position > Max) Position = Min + (Position - Max);
  Changed();
}

TStatusBar::TStatusBar(TWinControl* parent) : TWinControl(parent) {
  Align = alBottom;
  Height = 19;
  TabStop = false;
}

TToolButton::TToolButton(TToolBar* parent) : TControl(parent) {
  Width = 23;
  Height = 22;
}

void TToolButton::Click() {
  if (!CanAct()) return;
  if (Style == tbsCheck) {
    if (Grouped && Down) {
      // A grouped button stays down when clicked again.
    } else {
      // The group is every grouped check button on the same parent; a separator does not divide
      // it. The others are released before this one goes down.
      if (Grouped && Parent() && !Down)
        for (TControl* c : Parent()->Controls())
          if (auto* b = dynamic_cast<TToolButton*>(c); b && b != this && b->Grouped && b->Style == tbsCheck) b->Down = false;
      Down = !Down;
    }
    Changed();
  }
  // Down has its new value by now, so a handler can read it. The menu item runs only when the
  // button has no OnClick of its own.
  if (OnClick)
    Fire(OnClick, this);
  else if (MenuItem)
    MenuItem->Click();
}

TToolBar::TToolBar(TWinControl* parent) : TWinControl(parent) {
  Align = alTop;
  Height = 29;
  TabStop = false;
}

// Looks the caption up among the widths already measured and creates a canvas only when it is not
// there. The stored widths hold for font_ alone, so a change of font discards them all.
int TToolBar::CaptionWidth(const std::string& caption) {
  const TFont font = EffectiveFont();
  if (!(font == font_)) {
    font_ = font;
    widths_.clear();
  }
  for (const auto& [c, w] : widths_)
    if (c == caption) return w;
  TCanvas misura;
  misura.Font = font;
  const int w = misura.TextWidth(caption);
  if (widths_.size() >= 256) widths_.clear();  // captions a program keeps changing
  widths_.emplace_back(caption, w);
  return w;
}

void TToolBar::Realign() {
  // With captions shown a button is as wide as its caption needs, ButtonWidth at least, as the
  // old tool bar's buttons sized to their text: a caption never runs into the next button.
  int x = 0, y = 2;
  for (TControl* c : Controls()) {
    if (!c->Visible) continue;
    auto* b = dynamic_cast<TToolButton*>(c);
    // Another control (a combo box) takes its place in the row at its own width, centred in the
    // row's height.
    bool sep = b && (b->Style == tbsSeparator || b->Style == tbsDivider);
    int w = !b ? c->Width : sep ? 8 : ButtonWidth;
    if (b && !sep && ShowCaptions) w = std::max(w, CaptionWidth(StripAccelerator(b->Caption)) + 10);
    // Wraps when the control would cross the right edge: at Width 60, buttons 23 wide stand at 0
    // and 23, and the third would end at 69, so it starts a row at y 24. The x > 0 test leaves a
    // control wider than the bar at the start of its row instead of skipping a row for it.
    if (Wrapable && x > 0 && x + w > Width) {
      x = 0;
      y += ButtonHeight;
    }
    c->Left = x;
    // A control 20 high in the first row of 22 gets Top 2 + 1 = 3.
    c->Top = b ? y : y + (ButtonHeight - c->Height) / 2;
    if (b) {
      b->Width = w;
      b->Height = ButtonHeight;
    }
    x += w;
  }
  TWinControl::Realign();
}

TSpinEdit::TSpinEdit(TWinControl* parent) : TWinControl(parent) {
  Width = 121;
  Height = 22;
  Color = clWindow;
  ParentColor = false;
}

void TSpinEdit::SetValue(const int& value) {
  int v = value;
  // The limits may be given in either order, and std::clamp needs the lower one first. Clamping
  // comes before the comparison, so with limits 0 and 10 assigning 15 to a value of 10 fires
  // nothing.
  if (MinValue != 0 || MaxValue != 0) v = std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
  if (v == Value.v_) return;
  Value.v_ = v;
  Changed();
  Fire(OnChange, this);
}

TDateTimePicker::TDateTimePicker(TWinControl* parent) : TWinControl(parent) {
  Width = 186;
  Height = 21;
  // The :: is needed because the member Date hides the global function inside the class.
  Date.v_ = ::Date();
  Color = clWindow;
  ParentColor = false;
}

void TDateTimePicker::SetDate(const TDateTime& v) {
  if (v == Date.v_) return;
  Date.v_ = v;
  Changed();
}

// Does not compare with the stored date, so picking the same value again still fires OnChange.
void TDateTimePicker::Pick(TDateTime v) {
  if (!CanAct()) return;
  Date.v_ = v;
  Changed();
  Fire(OnChange, this);
}

// ---------------------------------------------------------------- timer

static std::vector<TTimer*>& Timers() {
  // A local static is built on first use, so a timer created during static initialisation finds
  // the list ready, and the list outlives such a timer.
  static std::vector<TTimer*> t;
  return t;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  Timers().push_back(this);
  LastFired = TickCount();
}

TTimer::~TTimer() {
  auto& v = Timers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TTimer::Tick() {
  // The time is stamped before the handler runs, so a slow handler does not push it later. A
  // disabled timer is stamped too, without firing.
  LastFired = TickCount();
  if (Enabled) Fire(OnTimer, this);
}

// Returns the live list, not a copy: creating or destroying a timer while looping over it, from an
// OnTimer handler for instance, invalidates the loop's iterators.
const std::vector<TTimer*>& TTimer::All() { return Timers(); }

// ---------------------------------------------------------------- kinds

namespace ComCtrls {
// Initialising this constant is what registers the factories by class name. A sheet and a tool
// button are each given a newly created container on the form, since their constructors take one
// as parent.
const bool kTipi = RegisterControlKinds({
    {"TPageControl", [](TForm& f) -> TControl* { return f.Create<TPageControl>(&f); }},
    {"TTabSheet", [](TForm& f) -> TControl* { return f.Create<TTabSheet>(f.Create<TPageControl>(&f)); }},
    {"TTreeView", [](TForm& f) -> TControl* { return f.Create<TTreeView>(&f); }},
    {"TProgressBar", [](TForm& f) -> TControl* { return f.Create<TProgressBar>(&f); }},
    {"TStatusBar", [](TForm& f) -> TControl* { return f.Create<TStatusBar>(&f); }},
    {"TToolBar", [](TForm& f) -> TControl* { return f.Create<TToolBar>(&f); }},
    {"TToolButton", [](TForm& f) -> TControl* { return f.Create<TToolButton>(f.Create<TToolBar>(&f)); }},
    {"TSpinEdit", [](TForm& f) -> TControl* { return f.Create<TSpinEdit>(&f); }},
    {"TDateTimePicker", [](TForm& f) -> TControl* { return f.Create<TDateTimePicker>(&f); }},
});
}  // namespace ComCtrls
