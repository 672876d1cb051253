/*
 * Keeps run-time components alive in their owner and holds string lists that report their own
 * edits. List edits alter items_ first and then call Changed, so a handler already reads the new
 * contents; Put, Clear, Assign and SetText stay silent when nothing differs, and SetObject does
 * not notify. Loading and saving go through SetText and Text, so files follow the same line rules
 * as memory.
 */
#include "platform/ui/Classes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/os/BoundedRead.h"
#include "platform/os/Encoding.h"
#include "platform/ui/Controls.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() {
  // Later-created components first, as they may refer to earlier ones.
  while (!owned_.empty()) owned_.pop_back();
}

void TComponent::Free(TComponent* c) {
  // Only addresses are compared, so c is not dereferenced. Erasing the entry destroys the
  // component, and pointers Create handed out for it then dangle.
  auto it = std::find_if(owned_.begin(), owned_.end(), [c](auto& p) { return p.get() == c; });
  if (it != owned_.end()) owned_.erase(it);
}

static int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Unsigned, so bytes from 128 up rank after ASCII; as signed chars they would be negative and
    // come first.
    unsigned char x = static_cast<unsigned char>(UpperCp1252(a[i]));
    unsigned char y = static_cast<unsigned char>(UpperCp1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TStringList::TStringList(std::initializer_list<std::string> init) {
  for (auto& s : init) items_.push_back({s, 0});
}

// Handlers of a list's change must not end the program from inside a list operation.
void TStringList::Changed() {
  if (!OnChange) return;
  try {
    // Sender is null because a string list is not a TObject. The edit stands even if the handler
    // throws.
    OnChange(nullptr);
  } catch (...) {
    HandleEventException(std::current_exception());
  }
}

void TStringList::Put(int i, const std::string& s) {
  Item& it = items_.at(i);
  if (it.s == s) return;
  it.s = s;
  Changed();
}

void TStringList::SetObject(int i, intptr_t o) { items_.at(i).obj = o; }

void TStringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

void TStringList::Assign(const TStringList& o) {
  // Items compare with their integers, so equal lines with different objects still count as a
  // change. Sorted, CaseSensitive and OnChange stay this list's own.
  if (&o == this || items_ == o.items_) return;
  items_ = o.items_;
  Changed();
}

int TStringList::Add(const std::string& s) { return AddObject(s, 0); }

int TStringList::AddObject(const std::string& s, intptr_t obj) {
  if (Sorted) {
    // The binary search relies on items already being in this order; setting Sorted does not sort
    // them. Equal strings are kept, the new one last: adding "b" to a, B, c without case returns
    // 2.
    auto it = std::upper_bound(items_.begin(), items_.end(), s, [this](const std::string& v, const Item& i) {
      return CaseSensitive ? v < i.s : CompareNoCase(v, i.s) < 0;
    });
    int pos = static_cast<int>(it - items_.begin());
    items_.insert(it, {s, obj});
    Changed();
    return pos;
  }
  items_.push_back({s, obj});
  Changed();
  return Count() - 1;
}

void TStringList::Insert(int i, const std::string& s) {
  if (i < 0 || i > Count()) throw std::out_of_range("TStringList::Insert");
  items_.insert(items_.begin() + i, {s, 0});
  Changed();
}

void TStringList::Delete(int i) {
  if (i < 0 || i >= Count()) throw std::out_of_range("TStringList::Delete");
  items_.erase(items_.begin() + i);
  Changed();
}

void TStringList::Exchange(int a, int b) {
  std::swap(items_.at(a), items_.at(b));
  Changed();
}

void TStringList::Move(int from, int to) {
  Item it = items_.at(from);
  items_.erase(items_.begin() + from);
  // The target counts positions after the removal: moving 0 to 2 in a, b, c gives b, c, a, and a
  // larger target also lands at the end.
  items_.insert(items_.begin() + std::clamp(to, 0, Count()), it);
  Changed();
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CaseSensitive ? items_[i].s == s : CompareNoCase(items_[i].s, s) == 0) return i;
  return -1;
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    auto p = items_[i].s.find('=');
    if (p != std::string::npos && CompareNoCase(items_[i].s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

std::string TStringList::Values(const std::string& name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : items_[i].s.substr(items_[i].s.find('=') + 1);
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    return CaseSensitive ? a.s < b.s : CompareNoCase(a.s, b.s) < 0;
  });
  Changed();
}

std::string TStringList::Text() const {
  std::string r;
  for (auto& i : items_) {
    r += i.s;
    r += "\r\n";
  }
  return r;
}

void TStringList::SetText(const std::string& text) {
  // The old items are kept for the comparison below. New items carry 0, so reloading identical
  // text over nonzero objects still notifies.
  std::vector<Item> before;
  before.swap(items_);
  size_t i = 0, n = text.size();
  while (i < n) {
    size_t j = i;
    while (j < n && text[j] != '\r' && text[j] != '\n') ++j;
    items_.push_back({text.substr(i, j - i), 0});
    // CR LF is consumed as one line end, so "a\r\n\r\nb" gives a, an empty line and b, while a
    // final line end adds no line.
    if (j < n && text[j] == '\r') ++j;
    if (j < n && text[j] == '\n') ++j;
    i = j;
  }
  if (items_ != before) Changed();
}

std::string TStringList::CommaText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    if (i) r += ',';
    const std::string& s = items_[i].s;
    // An empty item is written as "", which keeps it distinct from an empty list.
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return r;
}

bool TStringList::LoadFromFile(const std::string& path) {
  std::string b;
  if (ReadRegularFile(path, b, kMaxTextFileBytes) != TBoundedRead::Done) {
    Clear();
    return false;
  }
  SetText(b);
  return true;
}

bool TStringList::SaveToFile(const std::string& path) const {
  // Binary mode keeps Windows from turning each CR LF into CR CR LF.
  std::ofstream f(Cp1252ToUtf8(path), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << Text();
  // Flushing here brings buffered write errors into the result.
  return static_cast<bool>(f.flush());
}

bool TStringList::operator==(const TStringList& o) const { return items_ == o.items_; }

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> v;
  v.reserve(items_.size());
  for (auto& i : items_) v.push_back(i.s);
  return v;
}

std::string StripAccelerator(const std::string& caption) {
  std::string r;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // Skips the second mark too: "Save && E&xit" becomes "Save & Exit". A lone "&" at the end is
      // dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') r += caption[++i];
      continue;
    }
    r += caption[i];
  }
  return r;
}
