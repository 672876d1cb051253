#pragma once
// Main and popup menus.
#include "platform/gfx/GfxTypes.h"
#include "platform/ui/Classes.h"

using TShortCut = uint16_t;
// A shortcut as the old platform encoded it: key plus scShift/scCtrl/scAlt.
enum : uint16_t { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };
inline TShortCut ShortCut(uint16_t key, uint16_t mods) { return key | mods; }

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner = nullptr) : TComponent(owner) {}
  std::string Caption;  // "-" is a separator
  std::string Hint;
  bool Checked = false, Enabled = true, Visible = true, RadioItem = false, AutoCheck = false;
  int GroupIndex = 0;
  int ImageIndex = -1;
  TShortCut ShortCut = 0;
  // A colour shown after the caption as a framed swatch (clNone: none); colour menus use it.
  TColor Swatch = clNone;
  TNotifyEvent OnClick;

  TMenuItem* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(i).get(); }
  // Adds a child item and returns it.
  TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = nullptr);
  TMenuItem* AddSeparator() { return Add("-"); }
  void Clear() { items_.clear(); }
  TMenuItem* Find(const std::string& caption) const;  // by caption without "&", case-insensitive
  bool IsSeparator() const { return Caption == "-"; }
  // What a user does (nothing on a disabled or hidden item).
  void Click();

 private:
  TMenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

// The caption an item shows, with an accelerator letter free among the visible items of its menu,
// as the old menus' automatic hotkeys gave: the item's own "&" letter when no earlier item took
// it, otherwise the initial of one of its words, otherwise any letter or digit of it, and when all
// of its letters are taken its first one, shared (pressing it again goes on to the next item with
// it). Every item of every menu is so reached by Alt+letter and then letters.
std::string ShownMenuCaption(const TMenuItem& item);
// The captions of all the items of a menu, in order, as ShownMenuCaption gives each: one pass for
// a whole menu instead of one per item.
std::vector<std::string> ShownMenuCaptions(const TMenuItem& menu);
// The accelerator letter (upper case) of a caption, 0 when it has none.
char AcceleratorOf(const std::string& caption);

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner = nullptr) : TComponent(owner) {}
  TMenuItem Items;
  // Finds the item whose shortcut matches and clicks it; true when one was found.
  bool IsShortCut(uint16_t key, uint8_t shift);
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner = nullptr) : TComponent(owner) {}
  TMenuItem Items;
  TNotifyEvent OnPopup;
  TObject* PopupComponent = nullptr;
  // Shows the menu at a screen point (headless: only OnPopup runs).
  void Popup(int x, int y);
};
