// Mirrors of the standard controls: labels, edits, memos, buttons, check and radio boxes, group
// boxes, radio groups, combo and list boxes, panels, gradients, bevels, pictures, paint boxes and
// shapes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <qdrawutil.h>

#include <cmath>

#include "platform/gfx/Canvas.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/StdCtrls.h"

namespace qtb {

// ---------------------------------------------------------------- shared

void QoPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // What is left of the panel: each layer shrinks this rectangle and the caption gets the rest.
  // With an outer and an inner bevel of width 1 and a border of 2, the caption area starts 1 + 2 +
  // 1 = 4 pixels in from every side.
  QRect r = rect();
  auto bevel = [&](int kind) {
    if (kind == bvLowered || kind == bvRaised)
      qDrawShadePanel(&p, r, palette(), kind == bvLowered, bevelWidth);
    // Any kind but bvNone takes its room, even one that is not drawn, so the border, the inner
    // bevel and the caption move in all the same.
    if (kind != bvNone) r.adjust(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);
  };
  bevel(outer);
  r.adjust(borderWidth, borderWidth, -borderWidth, -borderWidth);
  bevel(inner);
  // Drawn in the widget's own coordinates and not in r: the line runs over the full width on the
  // last pixel row, whatever the bevels and the border took.
  if (bottomLine) {
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
  }
  if (!caption.isEmpty()) {
    // The group is named because Mirror::Sync puts the control's font colour into the Active and
    // Inactive groups and leaves Disabled alone, so a disabled panel keeps the palette's own
    // disabled text colour.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(align | Qt::AlignVCenter), caption);
  }
}

// Gives the horizontal half only; a caller that needs a vertical place joins it with a second
// flag. Any value other than right or centre counts as left.
static Qt::Alignment HAlign(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// A missing or empty picture gives a null icon, which the callers test: ButtonMirror then falls
// back to the symbol of the button's kind, and SpeedButtonMirror to text alone.
static QIcon IconOf(const std::shared_ptr<TPicture>& pic) {
  if (!pic || pic->Empty()) return QIcon();
  return QIcon(QPixmap::fromImage(ImageOf(pic->Bitmap())));
}

// A snapshot that a mirror keeps and compares with the next one, so that the widget's items are
// rebuilt only when the list has really changed.
static std::vector<std::string> ItemsOf(const TStringList& l) { return l.ToVector(); }

static QStringList QItems(const std::vector<std::string>& v) {
  QStringList out;
  out.reserve(static_cast<int>(v.size()));
  for (const std::string& s : v) out << ToQ(s);
  return out;
}

namespace {

// ---------------------------------------------------------------- label

class LabelMirror : public Mirror {
 public:
  LabelMirror(Backend& b, TLabel& l) : Mirror(b, l), l_(l) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QLabel(parent);
    // Without this QLabel guesses the format, and a caption that looks like markup would be
    // rendered instead of shown as written.
    q_->setTextFormat(Qt::PlainText);
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  bool ClicksFromMouse() const override { return true; }
  // Mirror::Sync places the widget with this before SyncKind has passed on the new text, so the
  // size may still be that of the old text; SyncKind therefore asks again at its end. Before Build
  // there is no label to measure, and the control's own bounds serve.
  QRect TargetGeometry() const override {
    QRect g = Mirror::TargetGeometry();
    if (!l_.AutoSize || !q_) return g;
    // An auto-sized label is as big as its text; a right-aligned one keeps its right edge.
    QSize hint = q_->sizeHint();
    if (l_.WordWrap) {
      // Wrapped text keeps the control's width, and the height may only grow beyond the control's
      // own.
      g.setHeight(std::max(g.height(), q_->heightForWidth(g.width())));
    } else {
      int w = hint.width();
      // QRect::right() is left + width - 1, hence the + 1. With Left 10 and Width 50, right() is
      // 59; a text 30 wide moves the left edge to 59 + 1 - 30 = 30, and the label still ends at
      // pixel 59. Other alignments keep the left edge.
      if (l_.Alignment == taRightJustify) g.setLeft(g.right() + 1 - w);
      g.setWidth(w);
      g.setHeight(std::max(g.height(), hint.height()));
    }
    return g;
  }
  void SyncKind() override {
    QWidget* buddy = l_.FocusControl ? WidgetOf(*l_.FocusControl) : nullptr;
    // The buddy counts as well as the caption, since it decides which form of the text is shown,
    // and the widget of FocusControl may come or change while the caption stays the same. set_
    // lets the first pass through when both still equal their initial values.
    if (caption_ != l_.Caption || buddy != buddy_ || !set_) {
      caption_ = l_.Caption;
      buddy_ = buddy;
      // The accelerator shows where it has a control to go to.
      q_->setText(buddy ? ToQ(caption_) : PlainCaption(caption_));
      q_->setBuddy(buddy);
    }
    Qt::Alignment v = l_.Layout == tlCenter ? Qt::AlignVCenter : l_.Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    Qt::Alignment a = HAlign(l_.Alignment) | v;
    if (q_->alignment() != a) q_->setAlignment(a);
    if (q_->wordWrap() != l_.WordWrap) q_->setWordWrap(l_.WordWrap);
    // The two flags are opposites, so equal values mean that the widget is out of step. The same
    // test stands in GroupBoxMirror with ParentColor.
    if (q_->autoFillBackground() == l_.Transparent) q_->setAutoFillBackground(!l_.Transparent);
    set_ = true;
    // The text may have changed the size of an auto-sized label.
    QRect g = TargetGeometry();
    if (q_->geometry() != g) q_->setGeometry(g);
  }

 private:
  TLabel& l_;
  QLabel* q_ = nullptr;
  std::string caption_;
  // Kept to be compared with the next buddy; it is not dereferenced.
  QWidget* buddy_ = nullptr;
  bool set_ = false;
};

// ---------------------------------------------------------------- edit

// Set while the user's own typing in an edit reaches the layer, and cleared after, whatever the
// handlers do.
struct Digitando {
  // The earlier value is read before the flag is set, and the destructor puts that value back
  // instead of plain false: a scope nested in another leaves the flag set until the outer one
  // ends, also when an exception passes through.
  explicit Digitando(bool& b) : b_(b), prima_(b) { b_ = true; }
  ~Digitando() { b_ = prima_; }
  bool& b_;
  bool prima_;
};

// Where the cursor goes when the layer's text replaces an edit's: where the user is typing when
// the change answers that typing (a case rule, a list item taken), else after the text, so that
// what the user types next follows it (a key typed in a list that the program moved into a search
// box, a value chosen from a table).
int PosizioneCursore(bool digitando, int posizione, qsizetype lunghezza) {
  // Typing "ab" leaves the cursor at 2, and it stays at 2 when a handler turns the text into "AB";
  // if the handler cuts it to "A", min(2, 1) puts it at 1. When the user is not typing, "AB" gives
  // 2 wherever the cursor was.
  const int fine = static_cast<int>(lunghezza);
  return digitando ? std::min(posizione, fine) : fine;
}

class EditMirror : public Mirror {
 public:
  EditMirror(Backend& b, TEdit& e) : Mirror(b, e), e_(e) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QLineEdit(parent);
    // textEdited comes from the user's editing and not from setText, so text set by SyncKind does
    // not return here as typing. The action holds the control and a copy of the text, so it needs
    // nothing from the mirror while handlers run.
    QObject::connect(q_, &QLineEdit::textEdited, Ctx(), [this](const QString& t) {
      if (!Live()) return;
      TEdit* e = &e_;
      std::string s = FromQ(t);
      {
        Digitando d(digitando_);
        Act([e, s] { e->Text = s; });
      }
      // Reported once more after the text: a sync that replaced the text meanwhile moved the
      // cursor with signals blocked, so no signal would tell the edit where it is now.
      PrendiSelezione();
    });
    QObject::connect(q_, &QLineEdit::selectionChanged, Ctx(), [this] { PrendiSelezione(); });
    QObject::connect(q_, &QLineEdit::cursorPositionChanged, Ctx(), [this](int, int) { PrendiSelezione(); });
    return q_;
  }
  // The user's caret and selection go to the edit, which shows nothing for it.
  void PrendiSelezione() {
    // Changes made while the backend syncs are not the user's and are not reported. A caret
    // without a selection goes as a selection of length 0 at the cursor.
    if (!Live() || !q_) return;
    if (q_->hasSelectedText())
      e_.UserSelection(q_->selectionStart(), q_->selectionLength());
    else
      e_.UserSelection(q_->cursorPosition(), 0);
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    // Text that already agrees is left alone, because setText moves the cursor to the end and
    // drops the selection and the undo history. For the same reason the cursor position is read
    // before the call and put back after it.
    if (FromQ(q_->text()) != e_.Text) {
      QSignalBlocker block(q_);
      int pos = q_->cursorPosition();
      q_->setText(ToQ(e_.Text));
      q_->setCursorPosition(PosizioneCursore(digitando_, pos, q_->text().size()));
    }
    // A selection the program made (entering the edit, SelectAll) is shown once; otherwise the
    // caret stays where the user has it.
    if (selMostrata_ != e_.SelectionVersion()) {
      // This has to follow the replacement of the text: start and length count in the new text,
      // and setText would drop a selection made before it. Remembering the version keeps later
      // passes from pulling the caret back while the user moves it.
      selMostrata_ = e_.SelectionVersion();
      QSignalBlocker block(q_);
      if (e_.SelLength > 0)
        q_->setSelection(e_.SelStart, e_.SelLength);
      else
        q_->setCursorPosition(e_.SelStart);
    }
    // Zero or less means no limit of the control's own; the widget then gets 32767, which is
    // QLineEdit's default.
    int max = e_.MaxLength > 0 ? e_.MaxLength : 32767;
    if (q_->maxLength() != max) q_->setMaxLength(max);
    if (q_->isReadOnly() != e_.ReadOnly) q_->setReadOnly(e_.ReadOnly);
    // Any character other than zero turns masking on; which one it is does not matter here, since
    // the style chooses the mark that is drawn.
    QLineEdit::EchoMode echo = e_.PasswordChar ? QLineEdit::Password : QLineEdit::Normal;
    if (q_->echoMode() != echo) q_->setEchoMode(echo);
    Qt::Alignment a = HAlign(e_.Alignment) | Qt::AlignVCenter;
    if (q_->alignment() != a) q_->setAlignment(a);
    if (FromQ(q_->placeholderText()) != e_.TextHint) q_->setPlaceholderText(ToQ(e_.TextHint));
  }
  bool KeyPressLeft(char ch, char typed) override {
    // typed is the character of the key and ch is what the handlers made of it. An unchanged one
    // is left to the widget's normal typing; for a changed one the result is true, as in
    // Mirror::KeyPressLeft, so that the original is not typed as well.
    if (ch == typed) return false;
    // A handler changed the character: that one is typed instead.
    if (!e_.ReadOnly && static_cast<unsigned char>(ch) >= 32) {
      {
        // The insertion is kept silent because the whole text is handed to the layer just below;
        // otherwise the same change could be reported twice.
        QSignalBlocker block(q_);
        q_->insert(ToQ(std::string(1, ch)));
      }
      TEdit* e = &e_;
      std::string s = FromQ(q_->text());
      Digitando d(digitando_);
      Act([e, s] { e->Text = s; });
    }
    return true;
  }

 private:
  TEdit& e_;
  QLineEdit* q_ = nullptr;
  bool digitando_ = false;
  int selMostrata_ = -1;  // the edit's selection version last shown
};

// ---------------------------------------------------------------- memo

class MemoMirror : public Mirror {
 public:
  MemoMirror(Backend& b, TMemo& m) : Mirror(b, m), m_(m) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QPlainTextEdit(parent);
    q_->setTabChangesFocus(true);  // Tab moves on, as in the old memo
    // In a scroll area the mouse events reach the viewport and not the outer widget, so the
    // viewport has to lead to this mirror too. ListBoxMirror does the same.
    Attach(q_->viewport());
    // Unlike textEdited of a line edit, textChanged also follows changes made by code. The Live
    // test here and the signal blocker in SyncKind keep the layer's own text from coming back as
    // the user's.
    QObject::connect(q_, &QPlainTextEdit::textChanged, Ctx(), [this] {
      if (!Live()) return;
      TMemo* m = &m_;
      std::string s = FromQ(q_->toPlainText());
      Act([m, s] { m->Text = s; });
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    // The widget's text is split into lines by the same class that holds the memo's, so like is
    // compared with like. When the lines agree nothing is replaced, which would cost the user the
    // cursor place and the undo history.
    TStringList shown;
    shown.SetText(FromQ(q_->toPlainText()));
    if (shown.ToVector() != m_.Lines.ToVector()) {
      QSignalBlocker block(q_);
      int pos = q_->textCursor().position();
      q_->setPlainText(ToQ(JoinLines(m_.Lines)));
      QTextCursor c = q_->textCursor();
      // characterCount includes the closing paragraph mark, so the last valid position is one
      // less: "abc" counts 4 and allows 3, and an empty document counts 1 and allows 0. An old
      // position of 10 in "abc" becomes 3; setPosition would refuse one past the end.
      c.setPosition(std::min(pos, static_cast<int>(q_->document()->characterCount()) - 1));
      q_->setTextCursor(c);
    }
    if (q_->isReadOnly() != m_.ReadOnly) q_->setReadOnly(m_.ReadOnly);
    auto wrap = m_.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    if (q_->lineWrapMode() != wrap) q_->setLineWrapMode(wrap);
    bool vert = m_.ScrollBars == ssVertical || m_.ScrollBars == ssBoth;
    bool horz = m_.ScrollBars == ssHorizontal || m_.ScrollBars == ssBoth;
    // A bar is either always there or not at all: the memo's setting decides and not the length of
    // the text.
    auto v = vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    auto h = horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (q_->verticalScrollBarPolicy() != v) q_->setVerticalScrollBarPolicy(v);
    if (q_->horizontalScrollBarPolicy() != h) q_->setHorizontalScrollBarPolicy(h);
  }
  bool KeyDownLeft(uint16_t key, TShiftState shift) override {
    if (key == VK_RETURN) return false;  // a memo takes Enter as a new line
    return Mirror::KeyDownLeft(key, shift);
  }
  bool KeyPressLeft(char ch, char typed) override {
    if (ch == typed) return false;
    // Signals stay on here, in contrast to EditMirror::KeyPressLeft: the insertion raises
    // textChanged, and that handler takes the new text to the memo.
    if (!m_.ReadOnly && static_cast<unsigned char>(ch) >= 32) q_->insertPlainText(ToQ(std::string(1, ch)));
    return true;
  }

 private:
  static std::string JoinLines(const TStringList& l) {
    std::string s;
    for (int i = 0; i < l.Count(); ++i) {
      // The break goes between lines and not after the last one: "a" and "b" give "a\nb". A break
      // at the end would show as an extra empty line.
      if (i) s += '\n';
      s += l[i];
    }
    return s;
  }
  TMemo& m_;
  QPlainTextEdit* q_ = nullptr;
};

// ---------------------------------------------------------------- buttons

class ButtonMirror : public Mirror {
 public:
  // The registry uses this mirror for TButton and TBitBtn alike. bit_ is null for a button without
  // a glyph property, and SyncKind then skips the whole icon part.
  ButtonMirror(Backend& b, TButton& btn) : Mirror(b, btn), b_(btn), bit_(dynamic_cast<TBitBtn*>(&btn)) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QPushButton(parent);
    // Keeps Qt from treating the button as a default one by itself; SyncKind sets that from the
    // control's Default.
    q_->setAutoDefault(false);
    QObject::connect(q_, &QPushButton::clicked, Ctx(), [this] {
      if (!Live()) return;
      TButton* b = &b_;
      Act([b] { b->Click(); });
    });
    return q_;
  }
  bool DoubleClicks() const override { return false; }
  void SyncKind() override {
    QString cap = MnemonicCaption();
    if (q_->text() != cap) q_->setText(cap);
    if (q_->isDefault() != b_.Default) q_->setDefault(b_.Default);
    if (bit_) {
      const TPicture* g = bit_->Glyph.get();
      // The address of the pixels is compared along with that of the picture, so that a picture
      // object that stays the same but gets another bitmap is noticed. Building the icon converts
      // the bitmap, which is not worth doing on every sync.
      const void* bits = g && !g->Empty() ? g->Bitmap().Bits() : nullptr;
      if (g != glyph_ || bits != bits_ || bit_->Kind != kind_ || !iconSet_) {
        glyph_ = g;
        bits_ = bits;
        kind_ = bit_->Kind;
        iconSet_ = true;
        QIcon icon = IconOf(bit_->Glyph);
        // The button's own glyph wins; the symbol of its kind is a fallback. KindIcon returns a
        // null icon for bkCustom, and the button then shows its caption alone.
        if (icon.isNull()) icon = KindIcon(kind_);
        q_->setIcon(icon);
      }
    }
  }

 private:
  QIcon KindIcon(TBitBtnKind k) const {
    QStyle::StandardPixmap sp;
    switch (k) {
      case bkOK: sp = QStyle::SP_DialogOkButton; break;
      case bkCancel: sp = QStyle::SP_DialogCancelButton; break;
      case bkHelp: sp = QStyle::SP_DialogHelpButton; break;
      case bkYes: sp = QStyle::SP_DialogYesButton; break;
      case bkNo: sp = QStyle::SP_DialogNoButton; break;
      case bkClose: sp = QStyle::SP_DialogCloseButton; break;
      case bkAbort: sp = QStyle::SP_DialogAbortButton; break;
      case bkRetry: sp = QStyle::SP_DialogRetryButton; break;
      case bkIgnore: sp = QStyle::SP_DialogIgnoreButton; break;
      case bkAll: sp = QStyle::SP_DialogYesToAllButton; break;
      default: return QIcon();
    }
    return q_->style()->standardIcon(sp, nullptr, q_);
  }
  TButton& b_;
  TBitBtn* bit_;
  QPushButton* q_ = nullptr;
  const TPicture* glyph_ = nullptr;
  const void* bits_ = nullptr;
  TBitBtnKind kind_ = bkCustom;
  bool iconSet_ = false;
};

class SpeedButtonMirror : public Mirror {
 public:
  SpeedButtonMirror(Backend& b, TSpeedButton& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QToolButton(parent);
    // Besides keeping the keyboard where it is on a click, this policy makes Mirror::Sync skip the
    // tab stop, and CollectTabOrder leaves the button out of the tab order.
    q_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(q_, &QToolButton::clicked, Ctx(), [this] {
      if (!Live()) return;
      TSpeedButton* s = &s_;
      Act([s] { s->Click(); });
    });
    return q_;
  }
  bool DoubleClicks() const override { return false; }
  void SyncKind() override {
    QString cap = PlainCaption(s_.Caption);
    if (q_->text() != cap) q_->setText(cap);
    const TPicture* g = s_.Glyph.get();
    const void* bits = g && !g->Empty() ? g->Bitmap().Bits() : nullptr;
    if (g != glyph_ || bits != bits_) {
      glyph_ = g;
      bits_ = bits;
      q_->setIcon(IconOf(s_.Glyph));
      // The icon area takes the glyph's own size; at the style's default size a larger glyph would
      // be scaled down.
      if (g && !g->Empty()) q_->setIconSize(QSize(g->Width(), g->Height()));
    }
    // Read after the icon has been set, since the choice rests on it: no icon gives text only,
    // even with an empty caption; an icon without a caption stands alone; with both, the text goes
    // beside the icon.
    Qt::ToolButtonStyle st = q_->icon().isNull() ? Qt::ToolButtonTextOnly
                             : cap.isEmpty()     ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon;
    if (q_->toolButtonStyle() != st) q_->setToolButtonStyle(st);
    bool checkable = s_.GroupIndex != 0;
    if (q_->isCheckable() != checkable) q_->setCheckable(checkable);
    // Qt flips a checkable button by itself on a click, but Down belongs to the layer, which may
    // decide otherwise. This puts the widget back in step, so checkability has to be settled
    // first.
    if (checkable && q_->isChecked() != s_.Down) {
      QSignalBlocker block(q_);
      q_->setChecked(s_.Down);
    }
    if (q_->autoRaise() != s_.Flat) q_->setAutoRaise(s_.Flat);
  }

 private:
  TSpeedButton& s_;
  QToolButton* q_ = nullptr;
  const TPicture* glyph_ = nullptr;
  const void* bits_ = nullptr;
};

// ---------------------------------------------------------------- check and radio

class CheckBoxMirror : public Mirror {
 public:
  CheckBoxMirror(Backend& b, TCheckBox& c) : Mirror(b, c), c_(c) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QCheckBox(parent);
    // clicked follows the user and not setChecked. Qt has already flipped the box by then; the
    // control's Click decides what Checked becomes, and SyncKind corrects the box if the two
    // differ.
    QObject::connect(q_, &QCheckBox::clicked, Ctx(), [this] {
      if (!Live()) return;
      TCheckBox* c = &c_;
      Act([c] { c->Click(); });
    });
    return q_;
  }
  bool DoubleClicks() const override { return false; }
  void SyncKind() override {
    QString cap = MnemonicCaption();
    if (q_->text() != cap) q_->setText(cap);
    if (q_->isChecked() != c_.Checked) {
      QSignalBlocker block(q_);
      q_->setChecked(c_.Checked);
    }
    // Text on the left of the box when the box is right-aligned.
    Qt::LayoutDirection d = c_.Alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight;
    if (q_->layoutDirection() != d) q_->setLayoutDirection(d);
  }

 private:
  TCheckBox& c_;
  QCheckBox* q_ = nullptr;
};

class RadioButtonMirror : public Mirror {
 public:
  RadioButtonMirror(Backend& b, TRadioButton& r) : Mirror(b, r), r_(r) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QRadioButton(parent);
    q_->setAutoExclusive(false);  // the layer clears the others
    QObject::connect(q_, &QRadioButton::clicked, Ctx(), [this] {
      if (!Live()) return;
      TRadioButton* r = &r_;
      Act([r] { r->Click(); });
    });
    return q_;
  }
  bool DoubleClicks() const override { return false; }
  void SyncKind() override {
    QString cap = MnemonicCaption();
    if (q_->text() != cap) q_->setText(cap);
    // With auto-exclusion off, a click on a button that is already on switches the widget off.
    // Checked stays the authority, and this comparison turns the widget on again when the layer
    // kept it set.
    if (q_->isChecked() != r_.Checked) {
      QSignalBlocker block(q_);
      q_->setChecked(r_.Checked);
    }
  }

 private:
  TRadioButton& r_;
  QRadioButton* q_ = nullptr;
};

class GroupBoxMirror : public Mirror {
 public:
  GroupBoxMirror(Backend& b, TGroupBox& g) : Mirror(b, g), g_(g) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QGroupBox(parent);
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  bool ClicksFromMouse() const override { return true; }
  void SyncKind() override {
    QString cap = MnemonicCaption();
    if (q_->title() != cap) q_->setTitle(cap);
    if (q_->autoFillBackground() == g_.ParentColor) q_->setAutoFillBackground(!g_.ParentColor);
  }

 protected:
  TGroupBox& g_;
  QGroupBox* q_ = nullptr;
};

class RadioGroupMirror : public GroupBoxMirror {
 public:
  RadioGroupMirror(Backend& b, TRadioGroup& r) : GroupBoxMirror(b, r), r_(r) {}
  bool ClicksFromMouse() const override { return false; }
  void SyncKind() override {
    // The title has to be set first: the contentsRect used for the layout below depends on it.
    GroupBoxMirror::SyncKind();
    std::vector<std::string> items = ItemsOf(r_.Items);
    // One changed text rebuilds all the buttons, because the index each handler captured is its
    // place in the list. Deleting a button also ends its connection.
    if (items != items_ || buttons_.size() != items.size()) {
      items_ = items;
      for (QRadioButton* b : buttons_) delete b;
      buttons_.clear();
      for (size_t i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(ToQ(items_[i]), q_);
        b->setAutoExclusive(false);
        Attach(b);
        // Captured by value, so that each button keeps its own number after the loop has moved on.
        int idx = static_cast<int>(i);
        QObject::connect(b, &QRadioButton::clicked, Ctx(), [this, idx] {
          if (!Live()) return;
          TRadioGroup* r = &r_;
          Act([r, idx] { r->ItemIndex = idx; });
        });
        buttons_.push_back(b);
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
      }
      // Forces the layout below. When a text changes but the number of items does not, the key
      // would equal the old one and the new buttons would stay unplaced.
      layout_ = QRect();
    }
    // Buttons in columns filling the box below its caption, as the old group laid them out.
    // The box's inside is below its title as this style draws it.
    QRect in = q_->contentsRect();
    // Not a rectangle but four numbers packed for one comparison: columns, items, inner width and
    // inner height. The inner top has no room in it and is kept in layoutTop_.
    QRect key(r_.Columns, static_cast<int>(items_.size()), in.width(), in.height());
    if ((key != layout_ || in.top() != layoutTop_) && !buttons_.empty()) {
      layout_ = key;
      layoutTop_ = in.top();
      int cols = std::max(1, r_.Columns);
      int n = static_cast<int>(buttons_.size());
      // Rounded up, and filled column by column. Five items in 2 columns give (5 + 1) / 2 = 3 per
      // column. An inner height of 82 leaves 80, so rows are 26 high and the spare 2 pixels move
      // them down by 1. With Width 170 a column is 80 wide, and item 4 lands in column 1, row 1,
      // at x = 88. There is at least one button here, so perCol is not zero.
      int perCol = (n + cols - 1) / cols;
      int avail = std::max(0, in.height() - 2);
      int bh = std::max(1, avail / perCol);
      int top = in.top() + (avail % perCol) / 2;
      int bw = std::max(1, (r_.Width - 10) / cols);
      for (int i = 0; i < n; ++i)
        buttons_[i]->setGeometry((i / perCol) * bw + 8, (i % perCol) * bh + top, bw, bh);
    }
    // An ItemIndex of -1 leaves every button off. This also undoes the flip that Qt made on a
    // click when the layer settled on another index.
    for (size_t i = 0; i < buttons_.size(); ++i) {
      bool on = static_cast<int>(i) == r_.ItemIndex;
      if (buttons_[i]->isChecked() != on) {
        QSignalBlocker block(buttons_[i]);
        buttons_[i]->setChecked(on);
      }
    }
  }

 private:
  TRadioGroup& r_;
  std::vector<std::string> items_;
  std::vector<QRadioButton*> buttons_;
  QRect layout_;
  int layoutTop_ = -1;
};

// ---------------------------------------------------------------- combo box

class QoComboBox : public QComboBox {
 public:
  explicit QoComboBox(QWidget* parent) : QComboBox(parent) {}
  std::function<void()> onDropDown, onCloseUp;
  void showPopup() override {
    if (onDropDown) {
      // A copy runs: the handler may free the combo box, and its mirror clears these.
      auto f = onDropDown;
      f();
      if (!isVisible()) return;  // freed or hidden by the handler
    }
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (onCloseUp) {
      auto f = onCloseUp;
      f();
    }
  }
};

class ComboBoxMirror : public Mirror {
 public:
  ComboBoxMirror(Backend& b, TComboBox& c) : Mirror(b, c), c_(c) {}
  ~ComboBoxMirror() override {
    if (q_) q_->onDropDown = q_->onCloseUp = nullptr;  // the widget may outlive the control a while
  }
  QWidget* Build(QWidget* parent) override {
    q_ = new QoComboBox(parent);
    // activated follows a choice by the user, also of the item that was already current; unlike
    // currentIndexChanged it does not follow changes made by code.
    QObject::connect(q_, &QComboBox::activated, Ctx(), [this](int i) {
      if (!Live()) return;
      TComboBox* c = &c_;
      Act([c, i] { c->Select(i); });
    });
    q_->onDropDown = [this] {
      if (!Live() || !c_.OnDropDown) return;
      TComboBox* c = &c_;
      Act([c] { Fire(c->OnDropDown, c); });
    };
    q_->onCloseUp = [this] {
      if (!Live() || !c_.OnCloseUp) return;
      TComboBox* c = &c_;
      Act([c] { Fire(c->OnCloseUp, c); });
    };
    // Neither 0 nor 1, so the first SyncKind sets the editable state whichever it is and connects
    // the line edit if there is one.
    editable_ = -1;
    return q_;
  }
  // A drop-down list draws its face with the button colour: a colour of the window's own (not the
  // default white) goes there, so that such a list shows it as an editable one does.
  QPalette::ColorRole BackgroundRole() const override {
    const bool lista = c_.Style == csDropDownList || c_.Style == csOwnerDrawFixed;
    return lista && c_.EffectiveColor() != clWindow ? QPalette::Button : QPalette::Base;
  }
  void SyncKind() override {
    // Holds for the whole pass, as clearing, filling and choosing an item all signal. The line
    // edit is a separate object and is not blocked, but its textEdited does not follow text set by
    // code.
    QSignalBlocker block(q_);
    int editable = (c_.Style == csDropDown || c_.Style == csSimple) ? 1 : 0;
    if (editable != editable_) {
      editable_ = editable;
      q_->setEditable(editable);
      // Qt makes a line edit when the box becomes editable and deletes it when it stops being so.
      // It therefore has to be attached and connected on every change to editable, and not once in
      // Build.
      if (QLineEdit* le = q_->lineEdit()) {
        Attach(le);
        QObject::connect(le, &QLineEdit::textEdited, Ctx(), [this](const QString& t) {
          if (!Live()) return;
          TComboBox* c = &c_;
          std::string s = FromQ(t);
          Digitando d(digitando_);
          Act([c, s] { c->Text = s; });
        });
      }
    }
    std::vector<std::string> items = ItemsOf(c_.Items);
    if (items != items_) {
      items_ = items;
      // clear() empties the edit too, and filling an empty box makes its first item current. The
      // text is put back here, and the index is corrected by the comparison below.
      QString text = q_->currentText();
      q_->clear();
      q_->addItems(QItems(items_));
      if (editable_) q_->setEditText(text);
    }
    // The cursor of the typing is taken before a change of item, which empties the edit: a name
    // typed over a chosen item goes on where the user is typing.
    QLineEdit* le = q_->lineEdit();
    const int pos = le ? le->cursorPosition() : 0;
    if (q_->currentIndex() != c_.ItemIndex) q_->setCurrentIndex(c_.ItemIndex);
    // The text comes after the index, because a change of index overwrites the edit. If typing
    // "Romex" over the item "Rome" leaves the control with index -1, setCurrentIndex empties the
    // edit, this writes "Romex" back, and a cursor that stood at 5 returns to 5.
    if (editable_ && FromQ(q_->currentText()) != c_.Text) {
      q_->setEditText(ToQ(c_.Text));
      if (le) le->setCursorPosition(PosizioneCursore(digitando_, pos, le->text().size()));
    }
    if (q_->maxVisibleItems() != std::max(1, c_.DropDownCount)) q_->setMaxVisibleItems(std::max(1, c_.DropDownCount));
    if (QLineEdit* le = q_->lineEdit()) {
      int max = c_.MaxLength > 0 ? c_.MaxLength : 32767;
      if (le->maxLength() != max) le->setMaxLength(max);
    }
  }
  bool KeyPressLeft(char ch, char typed) override {
    if (ch == typed) return false;
    // Works as in EditMirror::KeyPressLeft. A box without a line edit has nowhere to insert, so
    // the changed character is just used up.
    if (QLineEdit* le = q_->lineEdit(); le && static_cast<unsigned char>(ch) >= 32) {
      {
        QSignalBlocker block(le);
        le->insert(ToQ(std::string(1, ch)));
      }
      TComboBox* c = &c_;
      std::string s = FromQ(le->text());
      Digitando d(digitando_);
      Act([c, s] { c->Text = s; });
    }
    return true;
  }

 private:
  TComboBox& c_;
  // Turns null when Qt deletes the widget, which the destructor tests before it clears the
  // callbacks.
  QPointer<QoComboBox> q_;
  std::vector<std::string> items_;
  int editable_ = -1;
  bool digitando_ = false;
};

// ---------------------------------------------------------------- list boxes

class ListBoxMirror : public Mirror {
 public:
  ListBoxMirror(Backend& b, TListBox& l) : Mirror(b, l), l_(l) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QListWidget(parent);
    Attach(q_->viewport());
    // With multiple selection the current row can move without any change of selection, so the
    // selection signal counts; with single selection the current row is the choice. MultiSelect is
    // read when the signal comes, so the property may change after Build.
    QObject::connect(q_, &QListWidget::itemSelectionChanged, Ctx(), [this] {
      if (l_.MultiSelect) UserSelection();
    });
    QObject::connect(q_, &QListWidget::currentRowChanged, Ctx(), [this](int) {
      if (!l_.MultiSelect) UserSelection();
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    QSignalBlocker block(q_);
    auto mode = l_.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    if (q_->selectionMode() != mode) q_->setSelectionMode(mode);
    std::vector<std::string> items = ItemsOf(l_.Items);
    if (items != items_) {
      items_ = items;
      q_->clear();
      q_->addItems(QItems(items_));
      // Items are made by addItems, so they can be prepared only now. Decorate runs once for a new
      // item, while SyncItems below runs on every pass.
      for (int i = 0; i < q_->count(); ++i) Decorate(q_->item(i), i);
    }
    SyncItems();
    // NoUpdate moves the current row without touching the selection, which the loop below sets
    // item by item from the control.
    if (q_->currentRow() != l_.ItemIndex) q_->setCurrentRow(l_.ItemIndex, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < q_->count(); ++i) {
      bool sel = l_.IsSelected(i);
      if (q_->item(i)->isSelected() != sel) q_->item(i)->setSelected(sel);
    }
    // A new current item comes into view; the user's own scrolling is left alone.
    if (l_.ItemIndex != shownIndex_) {
      shownIndex_ = l_.ItemIndex;
      if (shownIndex_ >= 0 && shownIndex_ < q_->count()) q_->scrollToItem(q_->item(shownIndex_));
    }
  }

 protected:
  virtual void Decorate(QListWidgetItem*, int) {}
  virtual void SyncItems() {}
  void UserSelection() {
    if (!Live()) return;
    TListBox* l = &l_;
    int row = q_->currentRow();
    if (l_.MultiSelect) {
      std::vector<bool> sel;
      // The selection is copied before the action runs, so that it does not depend on the widget
      // while handlers change the control.
      for (int i = 0; i < q_->count(); ++i) sel.push_back(q_->item(i)->isSelected());
      Act([l, row, sel] {
        for (int i = 0; i < static_cast<int>(sel.size()); ++i)
          if (l->IsSelected(i) != sel[i]) l->SetSelected(i, sel[i]);
        // The current row may be one the user has just deselected: a Ctrl+click that takes row 2
        // out leaves it current with sel[2] false, and selecting it would undo the click. The
        // other tests cover a current row of -1.
        if (row >= 0 && sel.size() > static_cast<size_t>(row) && sel[row]) l->Select(row);
      });
    } else {
      if (row == l_.ItemIndex) return;
      Act([l, row] { l->Select(row); });
    }
  }
  TListBox& l_;
  QListWidget* q_ = nullptr;
  std::vector<std::string> items_;
  int shownIndex_ = -1;
};

class CheckListBoxMirror : public ListBoxMirror {
 public:
  CheckListBoxMirror(Backend& b, TCheckListBox& c) : ListBoxMirror(b, c), c_(c) {}
  QWidget* Build(QWidget* parent) override {
    QWidget* w = ListBoxMirror::Build(parent);
    QObject::connect(q_, &QListWidget::itemChanged, Ctx(), [this](QListWidgetItem* it) {
      if (!Live()) return;
      int i = q_->row(it);
      bool on = it->checkState() == Qt::Checked;
      // itemChanged follows any change of an item, not just of its check. ToggleCheck flips the
      // state instead of setting it, so it may run only when the widget and the control differ.
      if (i < 0 || on == c_.Checked(i)) return;
      TCheckListBox* c = &c_;
      Act([c, i] { c->ToggleCheck(i); });
    });
    return w;
  }

 protected:
  void Decorate(QListWidgetItem* it, int) override {
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);  // the box shows only once a state is set
  }
  void SyncItems() override {
    // Called from ListBoxMirror::SyncKind after any rebuild and under its signal blocker: states
    // set here do not come back through itemChanged, and new items get their real state in the
    // same pass.
    for (int i = 0; i < q_->count(); ++i) {
      Qt::CheckState s = c_.Checked(i) ? Qt::Checked : Qt::Unchecked;
      if (q_->item(i)->checkState() != s) q_->item(i)->setCheckState(s);
    }
  }

 private:
  TCheckListBox& c_;
};

// ---------------------------------------------------------------- panels and drawn surfaces

class PanelMirror : public Mirror {
 public:
  PanelMirror(Backend& b, TPanel& p) : Mirror(b, p), p_(p) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoPanel(parent);
    // QoPanel paints the bevels, the line and the caption but no background; Qt fills that first
    // with the Window colour that Mirror::Sync puts into the palette.
    q_->setAutoFillBackground(true);
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  bool ClicksFromMouse() const override { return true; }
  void SyncKind() override {
    QString cap = PlainCaption(p_.Caption);
    Qt::Alignment a = HAlign(p_.Alignment);
    // The widget's own fields serve as the record of what was last shown, so no second copy is
    // kept here and a repaint is asked for only on a difference.
    if (cap != q_->caption || a != q_->align || q_->outer != p_.BevelOuter || q_->inner != p_.BevelInner ||
        q_->bevelWidth != p_.BevelWidth || q_->borderWidth != p_.BorderWidth) {
      q_->caption = cap;
      q_->align = a;
      q_->outer = p_.BevelOuter;
      q_->inner = p_.BevelInner;
      q_->bevelWidth = p_.BevelWidth;
      q_->borderWidth = p_.BorderWidth;
      q_->update();
    }
  }

 private:
  TPanel& p_;
  QoPanel* q_ = nullptr;
};

class QoGradient : public QWidget {
 public:
  explicit QoGradient(QWidget* parent) : QWidget(parent) {}
  QColor start, end;
  bool vertical = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The line from start to end colour: top to bottom when vertical, else left to right. A
    // horizontal one of 200 by 50 runs from (0, 0) to (200, 0).
    QLinearGradient g(0, 0, vertical ? 0 : width(), vertical ? height() : 0);
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    p.fillRect(rect(), g);
  }
};

class GradientMirror : public Mirror {
 public:
  GradientMirror(Backend& b, TGradient& g) : Mirror(b, g), g_(g) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoGradient(parent);
    return q_;
  }
  bool ClicksFromMouse() const override { return true; }
  void SyncKind() override {
    QColor s = ToQColor(g_.StartColor), e = ToQColor(g_.EndColor);
    bool v = g_.Style == grVertical;
    if (s != q_->start || e != q_->end || v != q_->vertical) {
      q_->start = s;
      q_->end = e;
      q_->vertical = v;
      q_->update();
    }
  }

 private:
  TGradient& g_;
  QoGradient* q_ = nullptr;
};

class BevelMirror : public Mirror {
 public:
  using Mirror::Mirror;
  QWidget* Build(QWidget* parent) override {
    // The frame is the same sunken box for every bevel; place, visibility and the other common
    // properties come from Mirror::Sync.
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    return f;
  }
  bool ClicksFromMouse() const override { return true; }
};

class QoImage : public QWidget {
 public:
  explicit QoImage(QWidget* parent) : QWidget(parent) {}
  QImage image;
  bool stretch = false, center = false, proportional = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize s = image.size();
    // Proportional alone shrinks but does not enlarge. In a 100 by 100 widget a 200 by 100 image
    // becomes 100 by 50, while one of 50 by 50 keeps its size unless stretch is set too, which
    // makes it 100 by 100. Stretch without proportional fills the widget and ignores the ratio.
    bool bigger = s.width() > width() || s.height() > height();
    if (stretch || (proportional && bigger))
      s = proportional ? s.scaled(size(), Qt::KeepAspectRatio) : size();
    // An image larger than the widget gets a negative offset and is cut equally on both sides: 200
    // wide in 100 starts at -50.
    QPoint at = center ? QPoint((width() - s.width()) / 2, (height() - s.height()) / 2) : QPoint(0, 0);
    p.drawImage(QRect(at, s), image);
  }
};

class ImageMirror : public Mirror {
 public:
  ImageMirror(Backend& b, TImage& i) : Mirror(b, i), i_(i) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoImage(parent);
    return q_;
  }
  bool ClicksFromMouse() const override { return true; }
  // Drawing into the same bitmap can leave the addresses and sizes that SyncKind compares
  // unchanged, so the flag forces the image to be taken again.
  void Refresh() override { dirty_ = true; SyncKind(); }
  void SyncKind() override {
    const TPicture* pic = i_.Picture.get();
    const void* bits = pic && !pic->Empty() ? pic->Bitmap().Bits() : nullptr;
    QSize size = pic ? QSize(pic->Width(), pic->Height()) : QSize();
    // The control's size counts because a stock symbol is rendered to fit it and has to be made
    // again when the box changes. A picture takes precedence over a stock symbol.
    QSize box(i_.Width, i_.Height);
    if (dirty_ || pic != pic_ || bits != bits_ || size != size_ || i_.StockIcon != stock_ || box != box_ ||
        q_->stretch != i_.Stretch || q_->center != i_.Center || q_->proportional != i_.Proportional) {
      dirty_ = false;
      pic_ = pic;
      bits_ = bits;
      size_ = size;
      stock_ = i_.StockIcon;
      box_ = box;
      q_->stretch = i_.Stretch;
      q_->center = i_.Center;
      q_->proportional = i_.Proportional;
      if (pic && !pic->Empty()) {
        q_->image = ImageOf(pic->Bitmap());
      } else if (stock_ != siNone) {
        // The standard symbols of the style, at the picture's size, centred.
        QStyle::StandardPixmap sp = stock_ == siQuestion      ? QStyle::SP_MessageBoxQuestion
                                    : stock_ == siInformation ? QStyle::SP_MessageBoxInformation
                                    : stock_ == siWarning     ? QStyle::SP_MessageBoxWarning
                                                              : QStyle::SP_MessageBoxCritical;
        // The symbol is square, so the smaller side decides: a box of 48 by 32 gives 32. At least
        // 1 keeps the requested size valid for an empty box.
        int side = std::max(1, std::min(box.width(), box.height()));
        q_->image = q_->style()->standardIcon(sp, nullptr, q_).pixmap(QSize(side, side)).toImage();
        q_->center = true;
      } else {
        q_->image = QImage();
      }
      q_->update();
    }
  }

 private:
  TImage& i_;
  QoImage* q_ = nullptr;
  const TPicture* pic_ = nullptr;
  const void* bits_ = nullptr;
  QSize size_, box_;
  TStockIcon stock_ = siNone;
  bool dirty_ = true;
};

class QoPaintBox : public QWidget {
 public:
  QoPaintBox(QWidget* parent, Backend& b, TPaintBox& pb) : QWidget(parent), b_(b), pb_(pb) {}
  // The widget holds a reference to the control and can outlast it. The mirror's destructor clears
  // this flag, and paintEvent then returns before it touches the control.
  bool alive = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!alive || width() <= 0 || height() <= 0) return;
    // The program draws on a bitmap through the layer's canvas; the widget shows the bitmap.
    bmp_.SetSize(width(), height());
    TCanvas& c = bmp_.Canvas();
    // The bitmap and its canvas live on between paints, so the brush and font the program left
    // behind are set again, and the old drawing is covered, before it draws anew.
    c.Brush.Color = pb_.EffectiveColor();
    c.Brush.Style = bsSolid;
    c.FillRect(Rect(0, 0, width(), height()));
    c.Font = pb_.EffectiveFont();
    // A count and not a flag, so that one paint inside another keeps it above zero. The catch-all
    // makes sure that the decrement is reached and that no exception passes through Qt's event
    // handling; what was drawn before the exception is still shown.
    ++b_.painting_;
    try {
      pb_.PaintTo(c);
    } catch (...) {
    }
    --b_.painting_;
    QPainter p(this);
    p.drawImage(0, 0, ViewOf(bmp_));
  }

 private:
  Backend& b_;
  TPaintBox& pb_;
  TBitmap bmp_;
};

class PaintBoxMirror : public Mirror {
 public:
  PaintBoxMirror(Backend& b, TPaintBox& p) : Mirror(b, p), p_(p) {}
  ~PaintBoxMirror() override {
    if (q_) q_->alive = false;
  }
  QWidget* Build(QWidget* parent) override {
    q_ = new QoPaintBox(parent, backend, p_);
    return q_;
  }
  bool ClicksFromMouse() const override { return true; }

 private:
  TPaintBox& p_;
  QPointer<QoPaintBox> q_;
};

class QoShape : public QWidget {
 public:
  explicit QoShape(QWidget* parent) : QWidget(parent) {}
  TShapeType shape = stRectangle;
  QColor brush, pen;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, shape == stEllipse || shape == stCircle);
    // Qt draws the outline of a rectangle one pixel beyond its width and height. In a widget of 20
    // by 10 the rectangle becomes 19 by 9, and its right and bottom lines fall on the last pixels,
    // 19 and 9, instead of being cut off.
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (shape == stSquare || shape == stRoundSquare || shape == stCircle) {
      int s = std::min(r.width(), r.height());
      // The largest square that fits, centred: 19 by 9 gives a side of 9 at x = (19 - 9) / 2 = 5,
      // y = 0.
      r = QRect(r.x() + (r.width() - s) / 2, r.y() + (r.height() - s) / 2, s, s);
    }
    // An invalid colour stands for no outline here, and for no filling in the brush below.
    p.setPen(pen.isValid() ? QPen(pen) : QPen(Qt::NoPen));
    p.setBrush(brush.isValid() ? QBrush(brush) : QBrush(Qt::NoBrush));
    // Corners are rounded by a quarter of the smaller side, in whole pixels: 19 by 9 gives 9 / 4 =
    // 2.
    int rad = std::min(r.width(), r.height()) / 4;
    switch (shape) {
      case stEllipse:
      case stCircle: p.drawEllipse(r); break;
      case stRoundRect:
      case stRoundSquare: p.drawRoundedRect(r, rad, rad); break;
      default: p.drawRect(r); break;
    }
  }
};

class ShapeMirror : public Mirror {
 public:
  ShapeMirror(Backend& b, TShape& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoShape(parent);
    return q_;
  }
  bool ClicksFromMouse() const override { return true; }
  void SyncKind() override {
    QColor br = ToQColor(s_.BrushColor), pe = ToQColor(s_.PenColor);
    if (s_.Shape != q_->shape || br != q_->brush || pe != q_->pen) {
      q_->shape = s_.Shape;
      q_->brush = br;
      q_->pen = pe;
      q_->update();
    }
  }

 private:
  TShape& s_;
  QoShape* q_ = nullptr;
};

}  // namespace

// MirrorRegistry::Create looks for the exact type first and then takes the first entry whose match
// accepts the control. A derived control therefore has to be added before its base, or an
// unregistered descendant of it would get the mirror of the base.
void RegisterStdCtrlMirrors(MirrorRegistry& r) {
  r.Add<TLabel, LabelMirror>();
  r.Add<TEdit, EditMirror>();
  // A labelled edit is an edit; its label is a label of the same parent with a mirror of its own.
  r.Add<TLabeledEdit, EditMirror>();
  r.Add<TMemo, MemoMirror>();
  // TBitBtn derives from TButton, so it comes first. The same holds for TRadioGroup before
  // TGroupBox and for TCheckListBox before TListBox.
  r.Add<TBitBtn, ButtonMirror>();
  r.Add<TButton, ButtonMirror>();
  r.Add<TSpeedButton, SpeedButtonMirror>();
  r.Add<TCheckBox, CheckBoxMirror>();
  r.Add<TRadioButton, RadioButtonMirror>();
  r.Add<TRadioGroup, RadioGroupMirror>();
  r.Add<TGroupBox, GroupBoxMirror>();
  r.Add<TComboBox, ComboBoxMirror>();
  r.Add<TCheckListBox, CheckListBoxMirror>();
  r.Add<TListBox, ListBoxMirror>();
  r.Add<TPanel, PanelMirror>();
  r.Add<TGradient, GradientMirror>();
  r.Add<TBevel, BevelMirror>();
  r.Add<TImage, ImageMirror>();
  r.Add<TPaintBox, PaintBoxMirror>();
  r.Add<TShape, ShapeMirror>();
}

}  // namespace qtb
