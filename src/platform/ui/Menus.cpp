/*
 * Builds menu trees, runs clicks, finds items by caption or shortcut, and works out the
 * accelerator letter that visible items show. A parent owns its children, and a child keeps a
 * plain pointer back, which radio groups and the caption lookup need. A key press goes from the
 * main menu through a recursive search to Click, which sets the check state before the handler
 * runs. Shown captions are computed afresh on each call and leave Caption untouched.
 */
#include "platform/ui/Menus.h"

#include "platform/os/Encoding.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

static bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCp1252(a[i]) != UpperCp1252(b[i])) return false;
  return true;
}

// The new item belongs to this one through items_, so the returned pointer lasts only until Clear
// or the end of the parent.
TMenuItem* TMenuItem::Add(const std::string& caption, TNotifyEvent onClick) {
  auto it = std::make_unique<TMenuItem>();
  it->Caption = caption;
  it->OnClick = std::move(onClick);
  it->parent_ = this;
  items_.push_back(std::move(it));
  return items_.back().get();
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
  for (auto& i : items_)
    if (EqualNoCase(StripAccelerator(i->Caption), StripAccelerator(caption))) return i.get();
  return nullptr;
}

void TMenuItem::Click() {
  if (!Enabled || !Visible) return;
  if (AutoCheck) {
    if (RadioItem) {
      // Siblings of the same GroupIndex, this item included, are cleared first, so that only this
      // one ends up checked.
      if (parent_)
        for (int i = 0; i < parent_->Count(); ++i)
          if (auto* o = parent_->Items(i); o->RadioItem && o->GroupIndex == GroupIndex) o->Checked = false;
      Checked = true;
    } else {
      Checked = !Checked;
    }
  }
  Fire(OnClick, this);
}

char AcceleratorOf(const std::string& caption) {
  // A doubled "&" stands for a literal one and is skipped as a pair, and a final "&" marks
  // nothing: "A&&B&c" gives C.
  for (size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] != '&') return UpperCp1252(caption[i + 1]);
      ++i;
    }
  return 0;
}

namespace {
bool Letter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0;
}

// The caption with "&" before its pos-th character (positions in the caption without "&").
std::string WithAccelerator(const std::string& plain, size_t pos) {
  std::string r;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i == pos) r += '&';
    r += plain[i];
    // A literal "&" is doubled, otherwise AcceleratorOf would take it for the mark of the next
    // character.
    if (plain[i] == '&') r += '&';
  }
  return r;
}

// The captions the visible items of a menu show, in order.
std::vector<std::string> ShownCaptions(const TMenuItem& menu, std::vector<const TMenuItem*>& items) {
  for (int i = 0; i < menu.Count(); ++i)
    if (const TMenuItem* it = menu.Items(i); it->Visible && !it->IsSeparator()) items.push_back(it);
  std::vector<std::string> shown(items.size());
  // Letters taken so far, in upper case. Because own letters are reserved over the whole menu
  // first, "Taglia" standing before "&Trova" leaves T to it and becomes "T&aglia".
  std::string used;
  // Own letters first, in order: a later item with the same letter gets another.
  for (size_t i = 0; i < items.size(); ++i)
    if (char a = AcceleratorOf(items[i]->Caption); a && used.find(a) == std::string::npos) {
      shown[i] = items[i]->Caption;
      used += a;
    }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!shown[i].empty()) continue;
    // The text before a tab is the caption; after it comes a shortcut's name.
    std::string caption = items[i]->Caption, resto;
    if (size_t t = caption.find('\t'); t != std::string::npos) {
      resto = caption.substr(t);
      caption.erase(t);
    }
    const std::string plain = StripAccelerator(caption);
    size_t scelto = std::string::npos;
    // Round 0 tries word initials only, round 1 any letter or digit: after "&Salva", "&Stampa"
    // finds no free initial and becomes "S&tampa".
    for (int giro = 0; giro < 2 && scelto == std::string::npos; ++giro)
      for (size_t k = 0; k < plain.size(); ++k) {
        const bool iniziale = k == 0 || !Letter(plain[k - 1]);
        if (!Letter(plain[k]) || (giro == 0 && !iniziale)) continue;
        if (used.find(UpperCp1252(plain[k])) != std::string::npos) continue;
        scelto = k;
        break;
      }
    if (scelto == std::string::npos) {
      // Every letter taken: the first letter is shared, and pressing it again goes on to this one.
      for (size_t k = 0; k < plain.size() && scelto == std::string::npos; ++k)
        if (Letter(plain[k])) scelto = k;
      if (scelto == std::string::npos) {
        shown[i] = items[i]->Caption;
        continue;
      }
    }
    used += UpperCp1252(plain[scelto]);
    shown[i] = WithAccelerator(plain, scelto) + resto;
  }
  return shown;
}
}  // namespace

std::vector<std::string> ShownMenuCaptions(const TMenuItem& menu) {
  std::vector<const TMenuItem*> items;
  std::vector<std::string> shown = ShownCaptions(menu, items);
  std::vector<std::string> r;
  r.reserve(static_cast<size_t>(menu.Count()));
  // shown leaves out separators and hidden items, so k moves on only at a match; the others keep
  // their own Caption and the result stays aligned with the menu's items.
  size_t k = 0;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem* it = menu.Items(i);
    if (k < items.size() && items[k] == it)
      r.push_back(std::move(shown[k++]));
    else
      r.push_back(it->Caption);
  }
  return r;
}

std::string ShownMenuCaption(const TMenuItem& item) {
  const TMenuItem* menu = item.Parent();
  if (!menu || item.IsSeparator() || !item.Visible) return item.Caption;
  std::vector<const TMenuItem*> items;
  const std::vector<std::string> shown = ShownCaptions(*menu, items);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == &item) return shown[i];
  return item.Caption;
}

// Depth first, in menu order; a hidden item takes its whole submenu out of the search.
static TMenuItem* FindShortCut(TMenuItem& m, TShortCut sc) {
  for (int i = 0; i < m.Count(); ++i) {
    TMenuItem* it = m.Items(i);
    if (!it->Visible) continue;
    if (it->ShortCut == sc && it->Enabled) return it;
    if (TMenuItem* f = FindShortCut(*it, sc)) return f;
  }
  return nullptr;
}

bool TMainMenu::IsShortCut(uint16_t key, uint8_t shift) {
  // The modifier bits join the key in the encoding the items store: Ctrl with key 0x53 gives
  // 0x4053.
  TShortCut sc = key | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) | ((shift & ssAlt) ? scAlt : 0);
  TMenuItem* it = FindShortCut(Items, sc);
  if (!it) return false;
  it->Click();
  return true;
}

void TPopupMenu::Popup(int x, int y) {
  Fire(OnPopup, this);
  UiBackend().Popup(*this, x, y);
}
