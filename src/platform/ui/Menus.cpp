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
