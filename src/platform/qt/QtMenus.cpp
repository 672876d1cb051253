// Menu bars and popup menus: QActions mirroring the layer's menu items.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <tuple>
#include <unordered_map>

#include "platform/qt/QtInternal.h"

namespace qtb {

namespace {
// Each item with its count of items and what kind it is: 0 an item, 1 a separator shown, 2 one
// hidden (separators are not synced one by one: one shown or hidden builds the bar again).
using Shape = std::vector<std::tuple<TMenuItem*, int, int>>;

void ShapeOf(TMenuItem& items, Shape& out) {
  for (int i = 0; i < items.Count(); ++i) {
    TMenuItem* it = items.Items(i);
    out.emplace_back(it, it->Count(), !it->IsSeparator() ? 0 : it->Visible ? 1 : 2);
    ShapeOf(*it, out);
  }
}

// caption: the item's shown caption (ShownMenuCaptions of its menu).
void Apply(QAction* a, TMenuItem* it, const std::string& caption) {
  QString text = ToQ(caption);
  if (a->text() != text) a->setText(text);
  if (a->isEnabled() != it->Enabled) a->setEnabled(it->Enabled);
  if (a->isVisible() != it->Visible) a->setVisible(it->Visible);
  bool checkable = it->Count() == 0 && (it->Checked || it->AutoCheck || it->RadioItem);
  if (a->isCheckable() != checkable) a->setCheckable(checkable);
  if (checkable && a->isChecked() != it->Checked) a->setChecked(it->Checked);
  QKeySequence ks = KeySequenceOf(it->ShortCut);
  if (a->shortcut() != ks) a->setShortcut(ks);
  QString tip = HintText(it->Hint);
  if (a->statusTip() != tip) a->setStatusTip(tip);
  // A colour item: a swatch framed in the menu text colour, filled one pixel in.
  if (it->Swatch == clNone) return;
  const QVariant had = a->property("qorSwatch");
  if (!had.isValid() || had.toUInt() != it->Swatch) {
    QPixmap px(13, 14);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setPen(QApplication::palette().color(QPalette::Text));
    p.drawRect(0, 0, 12, 13);
    p.fillRect(1, 1, 11, 12, QColor(it->Swatch & 0xFF, it->Swatch >> 8 & 0xFF, it->Swatch >> 16 & 0xFF));
    p.end();
    a->setIcon(QIcon(px));
    a->setIconVisibleInMenu(true);
    a->setProperty("qorSwatch", static_cast<uint>(it->Swatch));
  }
}

// Adds the children of items to menu; with a context, choosing an item clicks it (a menu bar),
// otherwise the caller clicks what exec returns (a popup). Every action is listed in `made`.
void Fill(Backend& b, QMenu* menu, TMenuItem& items, QObject* ctx, std::vector<std::pair<TMenuItem*, QAction*>>& made) {
  const std::vector<std::string> shown = ShownMenuCaptions(items);
  for (int i = 0; i < items.Count(); ++i) {
    TMenuItem* it = items.Items(i);
    const std::string& caption = shown[static_cast<size_t>(i)];
    QAction* a;
    if (it->IsSeparator()) {
      a = menu->addSeparator();
      a->setVisible(it->Visible);
      continue;
    }
    if (it->Count() > 0) {
      QMenu* sub = menu->addMenu(ToQ(caption));
      a = sub->menuAction();
      // An item that opens a submenu is clicked as it opens (handlers get the items ready).
      if (ctx)
        QObject::connect(sub, &QMenu::aboutToShow, ctx, [&b, it] { b.UserAction([it] { it->Click(); }); });
      Fill(b, sub, *it, ctx, made);
    } else {
      a = menu->addAction(ToQ(caption));
      if (ctx) QObject::connect(a, &QAction::triggered, ctx, [&b, it] { b.UserAction([it] { it->Click(); }); });
    }
    a->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(it)));
    Apply(a, it, caption);
    made.emplace_back(it, a);
  }
}

// The shown caption of every item under items.
void CaptionsOf(const TMenuItem& items, std::unordered_map<const TMenuItem*, std::string>& out) {
  std::vector<std::string> shown = ShownMenuCaptions(items);
  for (int i = 0; i < items.Count(); ++i) {
    const TMenuItem* it = items.Items(i);
    out[it] = std::move(shown[static_cast<size_t>(i)]);
    if (it->Count() > 0) CaptionsOf(*it, out);
  }
}

// What Apply read of an item: when no item of a menu bar differs from it (and no checkable action
// was toggled by the toolkit), a sync has nothing to apply. Syncs come after every user action,
// and working out the captions of hundreds of items each time was a large part of the start.
struct Applied {
  std::string caption, hint;
  TShortCut shortCut;
  TColor swatch;
  int count;
  bool enabled, visible, checked, autoCheck, radio;

  explicit Applied(const TMenuItem& it)
      : caption(it.Caption), hint(it.Hint), shortCut(it.ShortCut), swatch(it.Swatch), count(it.Count()),
        enabled(it.Enabled), visible(it.Visible), checked(it.Checked), autoCheck(it.AutoCheck), radio(it.RadioItem) {}
  bool Same(const TMenuItem& it, const QAction* a) const {
    return caption == it.Caption && hint == it.Hint && shortCut == it.ShortCut && swatch == it.Swatch &&
           count == it.Count() && enabled == it.Enabled && visible == it.Visible && checked == it.Checked &&
           autoCheck == it.AutoCheck && radio == it.RadioItem && (!a->isCheckable() || a->isChecked() == it.Checked);
  }
};

bool Contains(const TMenuItem& items, const TMenuItem* it) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Items(i) == it || Contains(*items.Items(i), it)) return true;
  return false;
}
}  // namespace

struct MenuBarMirror::Impl {
  Backend& b;
  QPointer<QWidget> window;
  QPointer<QMenuBar> bar;
  std::unique_ptr<QObject> ctx;
  Shape shape;
  std::vector<std::pair<TMenuItem*, QAction*>> actions;
  std::vector<Applied> applied;  // one per action once a sync has applied them all
  TMainMenu* menu = nullptr;

  bool Unchanged() const {
    if (applied.size() != actions.size()) return false;
    for (size_t i = 0; i < actions.size(); ++i)
      if (!applied[i].Same(*actions[i].first, actions[i].second)) return false;
    return true;
  }

  void Rebuild(TMainMenu& m) {
    ctx = std::make_unique<QObject>();
    QList<QAction*> old = bar->actions();
    bar->clear();
    for (QAction* a : old)
      if (QMenu* sub = a->menu()) sub->deleteLater();
    actions.clear();
    // The bar's own items are applied by the next sync.
    applied.clear();
    const std::vector<std::string> shown = ShownMenuCaptions(m.Items);
    for (int i = 0; i < m.Items.Count(); ++i) {
      TMenuItem* it = m.Items.Items(i);
      if (it->IsSeparator()) continue;
      QAction* a;
      if (it->Count() > 0) {
        QMenu* sub = new QMenu(ToQ(shown[static_cast<size_t>(i)]), bar);
        bar->addMenu(sub);
        a = sub->menuAction();
        Backend* be = &b;
        QObject::connect(sub, &QMenu::aboutToShow, ctx.get(), [be, it] { be->UserAction([it] { it->Click(); }); });
        Fill(b, sub, *it, ctx.get(), actions);
      } else {
        a = bar->addAction(ToQ(shown[static_cast<size_t>(i)]));
        Backend* be = &b;
        QObject::connect(a, &QAction::triggered, ctx.get(), [be, it] { be->UserAction([it] { it->Click(); }); });
      }
      actions.emplace_back(it, a);
    }
  }
};

MenuBarMirror::MenuBarMirror(Backend& b, QWidget* window)
    : d_(std::make_unique<Impl>(Impl{b, window, nullptr, nullptr, {}, {}, {}, nullptr})) {}

MenuBarMirror::~MenuBarMirror() = default;

QWidget* MenuBarMirror::Bar() const { return d_->bar; }

int MenuBarMirror::Sync(TMainMenu* menu) {
  if (!menu) {
    if (d_->bar) d_->bar->hide();
    d_->menu = nullptr;
    return 0;
  }
  if (!d_->bar) {
    if (!d_->window) return 0;
    d_->bar = new QMenuBar(d_->window);
    d_->bar->setNativeMenuBar(false);
  }
  Shape shape;
  ShapeOf(menu->Items, shape);
  if (menu != d_->menu || shape != d_->shape) {
    d_->menu = menu;
    d_->shape = shape;
    d_->Rebuild(*menu);
  } else if (!d_->Unchanged()) {
    // Each menu's captions made once: an item's caption depends on its siblings'.
    std::unordered_map<const TMenuItem*, std::string> captions;
    captions.reserve(d_->actions.size() + 16);
    CaptionsOf(menu->Items, captions);
    d_->applied.clear();
    d_->applied.reserve(d_->actions.size());
    for (auto& [it, a] : d_->actions) {
      Apply(a, it, captions[it]);
      d_->applied.emplace_back(*it);
    }
  }
  if (d_->bar->isHidden()) d_->bar->show();
  return d_->bar->sizeHint().height();
}

void Backend::ExecPopup(TMenuItem& items, const QPoint& at) {
  QMenu menu;
  std::vector<std::pair<TMenuItem*, QAction*>> made;
  Fill(*this, &menu, items, nullptr, made);
  QAction* chosen = menu.exec(at);
  if (!chosen) return;
  for (auto& [it, a] : made)
    if (a == chosen) {
      // Timers run while the menu is open: their handlers may have rebuilt the items.
      TMenuItem* item = it;
      if (!Contains(items, item)) return;
      UserAction([item] { item->Click(); });
      return;
    }
}

}  // namespace qtb
