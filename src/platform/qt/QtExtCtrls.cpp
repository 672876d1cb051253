// The Qt mirrors of the labelled edit, the splitter, the rich edit and the web browser; the printer
// setup dialog, the clipboard and the printing of web pages.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/gfx/Printers.h"
#include "platform/os/Process.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls2.h"

namespace qtb {
namespace {

// ---------------------------------------------------------------- splitter

class QoSplitterBar : public QWidget {
 public:
  QoSplitterBar(QWidget* parent, Mirror* m, TSplitter& s) : QWidget(parent), m_(m), s_(s) {}

 protected:
  // The drag is measured in global coordinates because DragBy moves the bar itself: a position
  // local to the bar would shift with it and spoil the next difference.
  void mousePressEvent(QMouseEvent* e) override {
    start_ = e->globalPosition().toPoint();
    e->accept();
  }
  // Each move sends only the distance since the last one. Pressed at x 100 and moved to 104 and
  // then 110, a splitter aligned left calls DragBy(4) and then DragBy(6).
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint now = e->globalPosition().toPoint();
    // A bar aligned left or right divides the width, so only x counts; with other alignments only
    // y does.
    const bool vertical = s_.Align == alLeft || s_.Align == alRight;
    const int delta = vertical ? now.x() - start_.x() : now.y() - start_.y();
    if (delta == 0) return;
    // Moving the start along keeps the deltas from adding up twice; it must happen before the
    // layer is told.
    start_ = now;
    TSplitter* s = &s_;
    m_->Act([s, delta] { s->DragBy(delta); });
    e->accept();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    // The gradient runs from left to right whatever the alignment. A layer colour with no valid Qt
    // equivalent falls back to the palette's button colour, so a splitter without colours looks
    // like a plain bar.
    g.setColorAt(0, ToQColor(s_.StartColor).isValid() ? ToQColor(s_.StartColor) : palette().button().color());
    g.setColorAt(1, ToQColor(s_.EndColor).isValid() ? ToQColor(s_.EndColor) : palette().button().color());
    p.fillRect(rect(), g);
  }

 private:
  Mirror* m_;
  TSplitter& s_;
  QPoint start_;
};

// The bar reads the splitter's colours each time it paints, so a sync needs no copying and only
// asks for a repaint.
class SplitterMirror : public Mirror {
 public:
  SplitterMirror(Backend& b, TSplitter& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override { return new QoSplitterBar(parent, this, s_); }
  void SyncKind() override { widget->update(); }

 private:
  TSplitter& s_;
};

// ---------------------------------------------------------------- scroll box

// A scroll area whose content widget hosts the children, sized to what they reach; the scroll
// bars follow the layer's position and a user's scrolling goes back to it.
class ScrollBoxMirror : public Mirror {
 public:
  ScrollBoxMirror(Backend& b, TScrollBox& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override {
    area_ = new QScrollArea(parent);
    area_->setFrameShape(QFrame::StyledPanel);
    // The content keeps the size SyncKind gives it; a resizable area would stretch it to the
    // viewport and lose the layer's scrolling range.
    area_->setWidgetResizable(false);
    content_ = new QWidget();
    area_->setWidget(content_);
    Attach(area_->viewport());
    Attach(content_);
    for (QScrollBar* bar : {area_->horizontalScrollBar(), area_->verticalScrollBar()}) {
      // A user's scrolling reaches the layer here, with both positions sent together even though
      // one bar moved. The same signal fires when SyncKind sets the bars, which is what syncing_
      // filters out.
      QObject::connect(bar, &QScrollBar::valueChanged, Ctx(), [this](int) {
        if (!Live() || syncing_) return;
        TScrollBox* s = &s_;
        const int x = area_->horizontalScrollBar()->value(), y = area_->verticalScrollBar()->value();
        Act([s, x, y] { s->ScrollTo(x, y); });
      });
    }
    return area_;
  }
  // Children are parented to the content widget and not to the area, so that they scroll with it.
  QWidget* Host() override { return content_; }
  void SyncKind() override {
    const TSize c = s_.ContentSize();
    // While this is set, the setValue calls below do not come back to the layer as a user's
    // scrolling. It must be cleared again before returning, or the bars would stop reporting.
    syncing_ = true;
    // The size goes first, because the bars' ranges follow from it and setValue clamps to the
    // range. An empty box still gets a content of 1 by 1 pixel.
    if (content_->size() != QSize(c.cx, c.cy)) content_->resize(std::max(1, c.cx), std::max(1, c.cy));
    area_->horizontalScrollBar()->setValue(s_.HorzPosition());
    area_->verticalScrollBar()->setValue(s_.VertPosition());
    syncing_ = false;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }

 private:
  TScrollBox& s_;
  QPointer<QScrollArea> area_;
  QPointer<QWidget> content_;
  bool syncing_ = false;
};

// ---------------------------------------------------------------- rich edit

QTextCharFormat FormatOf(const TFont& f) {
  QTextCharFormat cf;
  cf.setFont(ToQFont(f));
  QColor c = ToQColor(f.Color);
  // Without a valid colour the foreground stays unset, and the text takes the widget's palette
  // colour.
  if (c.isValid()) cf.setForeground(c);
  return cf;
}

// Clicks on the links of a rich edit's viewport (the hand over them), handed on untouched.
class LinkClicks : public QObject {
 public:
  // The edit is both the parent, which deletes the filter, and the widget asked for the anchors;
  // the filter is installed on its viewport, so event positions are already in the coordinates
  // anchorAt expects.
  LinkClicks(QTextEdit* edit, std::function<void(int line, int col)> click)
      : QObject(edit), edit_(edit), click_(std::move(click)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(e);
      const bool link = !edit_->anchorAt(m->position().toPoint()).isEmpty();
      edit_->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint at = m->position().toPoint();
      if (m->button() == Qt::LeftButton && !edit_->anchorAt(at).isEmpty()) {
        // The click is reported as a zero-based paragraph number and a position inside that
        // paragraph, not as an address: the layer finds the link itself in ClickAt.
        QTextCursor c = edit_->cursorForPosition(at);
        click_(c.block().blockNumber(), c.positionInBlock());
      }
    }
    // Returning false lets the edit still handle the event, so that placing the caret and
    // selecting work on links too.
    return false;
  }

 private:
  QTextEdit* edit_;
  std::function<void(int, int)> click_;
};

// Text travels both ways here. Typing goes to the layer through textChanged, and the layer's
// document is rebuilt in the widget by SyncKind only when it differs from what was last shown; the
// rebuild blocks the widget's signals so that it is not taken for typing.
class RichEditMirror : public Mirror {
 public:
  RichEditMirror(Backend& b, TRichEdit& r) : Mirror(b, r), r_(r) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QTextEdit(parent);
    // Pasted text arrives plain, since only text is carried back to the layer and foreign
    // formatting would be lost there.
    q_->setAcceptRichText(false);
    q_->setTabChangesFocus(false);
    // Without tracking, the viewport gets moves only while a button is down, and LinkClicks could
    // not change the cursor on hovering.
    q_->viewport()->setMouseTracking(true);
    Attach(q_->viewport());
    q_->viewport()->installEventFilter(new LinkClicks(q_, [this](int line, int col) {
      if (!Live()) return;
      TRichEdit* r = &r_;
      Act([r, line, col] { r->ClickAt(line, col); });
    }));
    QObject::connect(q_, &QTextEdit::textChanged, Ctx(), [this] {
      if (!Live()) return;
      QString plain = q_->toPlainText();
      // Qt writes an embedded picture as U+FFFC in plain text; the layer marks it with
      // kRichPicture, so the mark is swapped before the text goes back.
      plain.replace(QChar(0xFFFC), QChar(kRichPicture));
      std::string t = FromQ(plain);
      Act([this, t] {
        r_.Lines.SetText(t);
        r_.Modified = true;
        // The layer's new paragraphs are recorded as already shown. Otherwise the next SyncKind
        // would see a difference after each keystroke, clear the document and lose the caret.
        shown_ = r_.Paragraphs();
      });
    });
    QObject::connect(q_, &QTextEdit::selectionChanged, Ctx(), [this] {
      if (!Live()) return;
      QTextCursor c = q_->textCursor();
      // Qt counts one character per line end, the layer two (CR LF).
      auto layerPos = [this](int qpos) {
        QTextBlock b = q_->document()->findBlock(qpos);
        // Adding the block number adds one character for each line end before the position. With
        // "ab" and "cd" on two lines, the c is at 3 for Qt, in block 1, and so at 4 for the layer.
        return qpos + b.blockNumber();
      };
      r_.SelStart = layerPos(c.selectionStart());
      // The length is the difference of two converted positions, so a selection that spans a line
      // end counts both of its characters.
      r_.SelLength = layerPos(c.selectionEnd()) - r_.SelStart;
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    const TRichDocument doc = r_.Document();
    const std::vector<TRichParagraph>& ps = doc.Paragraphs;
    const int zoom = std::max(1, r_.Zoom);
    // A rebuild is costly and resets caret and selection, so it runs only when paragraphs,
    // formats, zoom or link detection changed since the last one. Anything new that affects the
    // drawn document must join this test and the values saved after the loop.
    if (ps != shown_ || doc.Formats != shownFormats_ || zoom != zoom_ || r_.AutoURLDetect != links_) {
      QSignalBlocker block(q_);
      q_->clear();
      QTextCursor c(q_->document());
      const std::vector<TRichEdit::TLink> links = r_.Links();
      // k walks the links once across all paragraphs and never goes back, which relies on Links()
      // giving them in order of line and start.
      size_t k = 0;
      for (size_t i = 0; i < ps.size(); ++i) {
        if (i > 0) c.insertBlock();
        // How the paragraph stands (points as pixels at 4/3).
        const TParaAttributes& pa = doc.Formats[i];
        QTextBlockFormat bf;
        static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
        bf.setAlignment(kAlign[std::clamp(static_cast<int>(pa.Alignment), 0, 3)]);
        // The left margin holds for the whole paragraph and the negative text indent pulls the
        // first line back. FirstIndent 9 and LeftIndent 18 give a margin of 36 pixels and an
        // indent of -24: the first line starts at 12, the others at 36.
        bf.setLeftMargin((pa.FirstIndent + pa.LeftIndent) * 4.0 / 3);
        bf.setTextIndent(-pa.LeftIndent * 4.0 / 3);
        bf.setRightMargin(pa.RightIndent * 4.0 / 3);
        bf.setTopMargin(pa.SpaceBefore * 4.0 / 3);
        bf.setBottomMargin(pa.SpaceAfter * 4.0 / 3);
        if (pa.LineSpacing > 0) bf.setLineHeight(pa.LineSpacing * 4.0 / 3, QTextBlockFormat::MinimumHeight);
        c.setBlockFormat(bf);
        // insertBlock carries the previous paragraph's list over to the new one. A plain paragraph
        // after a bulleted one must leave that list, while consecutive bulleted ones go on sharing
        // it.
        if (QTextList* l = c.currentList(); l && !pa.Bullet) l->remove(c.block());
        if (pa.Bullet && !c.currentList()) c.createList(QTextListFormat::ListDisc);
        // col is where the current run starts in its paragraph, in the same count as the links'
        // Start; a picture counts as one character.
        int col = 0;
        for (const TRichRun& run : ps[i]) {
          if (!run.Picture.empty()) {
            QImage img = QImage::fromData(reinterpret_cast<const uchar*>(run.Picture.data()),
                                          static_cast<int>(run.Picture.size()));
            // PictureWidth and PictureHeight are scaled by the zoom percentage; if either is not
            // positive the image keeps its own size, whatever the zoom.
            if (!img.isNull() && run.PictureWidth > 0 && run.PictureHeight > 0)
              img = img.scaled(run.PictureWidth * zoom / 100, run.PictureHeight * zoom / 100);
            c.insertImage(img);
            col += 1;
            continue;
          }
          QTextCharFormat f = FormatOf(run.Font);
          QFont font = f.font();
          // The zoom is applied to the point size of the run: size 12 at 150 gives 18 points. The
          // layer's own font is left as it is.
          font.setPointSizeF(run.Font.Size * zoom / 100.0);
          f.setFont(font);
          if (run.Offset != 0)
            f.setVerticalAlignment(run.Offset > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
          // The lowest byte is red, then green, then blue: 0x00FF00 gives green and 0x0000FF red.
          if (run.Back != clNone) f.setBackground(QColor(run.Back & 0xFF, run.Back >> 8 & 0xFF, run.Back >> 16 & 0xFF));
          // Hidden text is not left out, which would shift the positions shared with the layer; it
          // shows struck out and gray.
          if (run.Hidden) f.setFontStrikeOut(true), f.setForeground(QColor(Qt::gray));
          // The run in pieces: inside a link, outside it.
          int at = 0;
          const int n = static_cast<int>(run.Text.size());
          while (at < n) {
            // Links that end at or before the current position are passed over. A link running
            // across several runs is kept, so each of those runs gets its part of it.
            while (k < links.size() && (links[k].Line < static_cast<int>(i) ||
                                        (links[k].Line == static_cast<int>(i) &&
                                         links[k].Start + links[k].Length <= col + at)))
              ++k;
            int fine = n;
            bool dentro = false;
            if (k < links.size() && links[k].Line == static_cast<int>(i)) {
              // a and z are the link's bounds relative to the run. For a run of 16 characters at
              // col 0 and a link of 8 at 4, the pieces are 0 to 4 plain, 4 to 12 linked and 12 to
              // 16 plain. Since finished links were skipped, fine always exceeds at and the loop
              // ends.
              const int a = links[k].Start - col, z = a + links[k].Length;
              if (at >= a) {
                dentro = true;
                fine = std::min(n, z);
              } else {
                fine = std::min(n, a);
              }
            }
            QTextCharFormat pf = f;
            if (dentro) {
              pf.setAnchor(true);
              pf.setAnchorHref(ToQ(links[k].URL));
              pf.setForeground(QColor(Qt::blue));
              pf.setFontUnderline(true);
            }
            c.insertText(ToQ(run.Text.substr(static_cast<size_t>(at), static_cast<size_t>(fine - at))), pf);
            at = fine;
          }
          col += n;
        }
      }
      shown_ = ps;
      shownFormats_ = doc.Formats;
      zoom_ = zoom;
      links_ = r_.AutoURLDetect;
    }
    // The settings below are written only when they differ, so a sync that changes nothing does
    // not disturb the widget.
    if (q_->isReadOnly() != r_.ReadOnly) q_->setReadOnly(r_.ReadOnly);
    QTextEdit::LineWrapMode wrap = r_.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap;
    if (q_->lineWrapMode() != wrap) q_->setLineWrapMode(wrap);
    const bool vert = r_.ScrollBars == ssVertical || r_.ScrollBars == ssBoth;
    const bool horz = r_.ScrollBars == ssHorizontal || r_.ScrollBars == ssBoth;
    const auto v = vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    const auto h = horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    if (q_->verticalScrollBarPolicy() != v) q_->setVerticalScrollBarPolicy(v);
    if (q_->horizontalScrollBarPolicy() != h) q_->setHorizontalScrollBarPolicy(h);
  }
  bool KeyDownLeft(uint16_t key, TShiftState shift) override {
    if (key == VK_RETURN) return false;  // an editor takes Enter as a new paragraph
    return Mirror::KeyDownLeft(key, shift);
  }

 private:
  TRichEdit& r_;
  QTextEdit* q_ = nullptr;
  // These four keep the state the document was last built from; SyncKind compares against them.
  std::vector<TRichParagraph> shown_;
  std::vector<TParaAttributes> shownFormats_;
  int zoom_ = 100;
  bool links_ = false;
};

// ---------------------------------------------------------------- web browser

class WebBrowserMirror : public Mirror {
 public:
  WebBrowserMirror(Backend& b, TWebBrowser& w) : Mirror(b, w), w_(w) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QTextBrowser(parent);
    // The browser must not follow links by itself: a click only emits anchorClicked, and the layer
    // decides where to go. The page then changes through SyncKind, once LocationURL has changed.
    q_->setOpenLinks(false);
    Attach(q_->viewport());
    QObject::connect(q_, &QTextBrowser::anchorClicked, Ctx(), [this](const QUrl& u) {
      if (!Live()) return;
      // Addresses that are neither local files nor relative leave the program: the form's
      // OnExternalLink gets them if set, otherwise the system's opener.
      if (!u.isLocalFile() && !u.isRelative()) {
        TWebBrowser* w = &w_;
        const std::string url = FromQ(u.toString());
        Act([w, url] {
          if (w->OnExternalLink)
            w->OnExternalLink(w, url);
          else
            ShellOpen(url);
        });
        return;
      }
      // A relative link is resolved against the folder of the current page: from /a/b/x.html,
      // ../y.html becomes /a/b/../y.html, which cleanPath shortens to /a/y.html. Only the path is
      // kept, without query or fragment.
      QString path = u.isRelative() ? QFileInfo(ToQ(w_.LocationURL())).dir().filePath(u.path()) : u.toLocalFile();
      std::string p = FromQ(QDir::cleanPath(path));
      TWebBrowser* w = &w_;
      Act([w, p] { w->Navigate(p); });
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    const std::string url = w_.LocationURL();
    // Only a changed address loads anything, so a page is not reloaded, and its scroll position
    // not lost, at each sync.
    if (url == shown_) return;
    shown_ = url;
    QSignalBlocker block(q_);
    if (url.empty()) {
      q_->clear();
    } else if (QFileInfo::exists(ToQ(url))) {
      q_->setSource(QUrl::fromLocalFile(ToQ(url)));
    } else {
      // The address is escaped, since characters such as < in a file name would otherwise be read
      // as markup.
      q_->setHtml(QStringLiteral("<h3>Pagina non trovata</h3><p>%1</p>").arg(ToQ(url).toHtmlEscaped()));
    }
  }

 private:
  TWebBrowser& w_;
  QTextBrowser* q_ = nullptr;
  std::string shown_;
};

// A page rendered to PDF and handed to the printer.
bool PrintPage(const std::string& url, const std::string& printer) {
  QFile f(ToQ(url));
  if (!f.open(QIODevice::ReadOnly)) return false;
  QTextDocument doc;
  // The base address lets relative references in the page, such as images, be found beside it.
  doc.setBaseUrl(QUrl::fromLocalFile(ToQ(url)));
  doc.setHtml(QString::fromUtf8(f.readAll()));
  // The folder and the PDF in it are deleted when the function returns, so lp must have finished
  // with the file by then.
  QTemporaryDir dir;
  if (!dir.isValid()) return false;
  const QString pdf = dir.filePath("pagina.pdf");
  QPrinter p(QPrinter::HighResolution);
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setOutputFileName(pdf);
  doc.print(&p);
  std::vector<std::string> args;
  // With no printer name the -d option is left out and lp uses its default destination.
  if (!printer.empty()) args = {"-d", printer};
  args.push_back(FromQ(pdf));
  int code = 0;
  return RunProgram("lp", args, &code) && code == 0;
}

// The handlers are installed while static objects are initialised, possibly before the application
// object exists. That is why each one checks QApplication::instance() when called: without it
// reading gives an empty result and writing does nothing.
const bool kInstallati = [] {
  TWebBrowser::PrintHandler() = [](const std::string& url, const std::string& printer) {
    if (!QApplication::instance() || PrintHeadless()) return false;
    return PrintPage(url, printer);
  };
  TClipboard::SetProvider({[]() -> std::string {
                             if (!QApplication::instance()) return {};
                             return FromQ(QApplication::clipboard()->text());
                           },
                           [](const std::string& s) {
                             if (QApplication::instance()) QApplication::clipboard()->setText(ToQ(s));
                           },
                           []() -> TBitmap {
                             if (!QApplication::instance()) return {};
                             return BitmapOf(QApplication::clipboard()->image());
                           },
                           [](const TBitmap& b) {
                             if (QApplication::instance()) QApplication::clipboard()->setImage(ImageOf(b));
                           }});
  return true;
}();

}  // namespace

bool RunPrinterSetupDialog(TPrinterSetupDialog& d) {
  QPrinter printer;
  TPrinter& tp = Printer();
  // A name already set in the dialog object wins over the current printer's.
  const std::string name = d.PrinterName.empty() ? tp.PrinterName() : d.PrinterName;
  if (!name.empty()) printer.setPrinterName(ToQ(name));
  printer.setPageOrientation(tp.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPageSetupDialog dlg(&printer, QApplication::activeModalWidget());
  if (!d.Title.empty()) dlg.setWindowTitle(ToQ(d.Title));
  // Cancelling returns before anything is written back, so both the dialog object and the shared
  // printer keep their settings.
  if (dlg.exec() != QDialog::Accepted) return false;
  d.PrinterName = FromQ(printer.printerName());
  d.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  tp.Orientation = d.Landscape ? poLandscape : poPortrait;
  const auto& names = tp.Printers();
  // The chosen name is looked up to select the same printer in the layer; if it is not in the
  // list, the current index stays.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == d.PrinterName) tp.SetPrinterIndex(static_cast<int>(i));
  return true;
}

void RegisterExtCtrlMirrors(MirrorRegistry& r) {
  (void)kInstallati;
  r.Add<TSplitter, SplitterMirror>();
  r.Add<TRichEdit, RichEditMirror>();
  r.Add<TWebBrowser, WebBrowserMirror>();
  r.Add<TScrollBox, ScrollBoxMirror>();
}

}  // namespace qtb
