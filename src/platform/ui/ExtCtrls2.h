#pragma once
// More controls: the edit with its own label, the splitter, the rich-text editor, the web browser
// for local pages, the printer-setup dialog, a tree filled from indented text, and the clipboard.
#include <stdexcept>
#include <utility>

#include "platform/gfx/Graphics.h"

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

// ---------------------------------------------------------------- labelled edit

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// An edit with a label that stands beside it on the same parent and follows it when it moves.
class TLabeledEdit : public TEdit {
 public:
  explicit TLabeledEdit(TWinControl* parent = nullptr);
  TLabel EditLabel;
  TLabelPosition LabelPosition = lpAbove;
  int LabelSpacing = 3;
  // Puts the label at its place beside the edit (the layer runs it on SetBounds and at layout).
  void PlaceLabel();
  void Realign() override {
    TEdit::Realign();
    PlaceLabel();
  }
};

// ---------------------------------------------------------------- splitter

// A bar the user drags to resize the control it is aligned against (the neighbour on its left, or
// above it, with the same Align).
class TSplitter : public TControl {
 public:
  explicit TSplitter(TWinControl* parent = nullptr);
  int MinSize = 30;
  bool Beveled = false;
  TColor StartColor = clBtnFace, EndColor = clBtnFace;  // the look of a gradient bar
  TNotifyEvent OnMoved;
  // The control the splitter resizes (null when none stands against it).
  TControl* Neighbour() const;
  // What a user does: drags the bar by delta pixels (right or down positive). The neighbour keeps
  // at least MinSize; the parent lays out again; OnMoved runs.
  void DragBy(int delta);
};

// ---------------------------------------------------------------- tree from indented text

// What the tree control reports for a line deeper than one level below the line before.
class ETreeViewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Fills the nodes from lines indented by tabs or blanks (one level per character), as the old
// tree's LoadFromFile: the first line is a root whatever its indentation. The nodes are cleared
// first. A line more than one level deeper than the line before throws ETreeViewError
// "Invalid level (%d) for item "%s"".
void LoadTreeFromLines(TTreeNodes& nodes, const std::vector<std::string>& lines);
// The same from a file (Windows-1252, or UTF-8 / UTF-16 with a byte-order mark); false when it
// cannot be read (the tree is then empty).
bool LoadTreeFromFile(TTreeNodes& nodes, const std::string& path);

// ---------------------------------------------------------------- rich edit

// A piece of a paragraph in one font. A picture is a run of one character (kRichPicture) holding
// the picture file's bytes, PNG or JPEG, and its size on the page in pixels.
constexpr char kRichPicture = '\x01';
// The largest side of a picture on the page, in pixels, that a document read from a file may ask.
constexpr int kMaxRichPicturePixels = 32767;
struct TRichRun {
  TRichRun() = default;
  TRichRun(std::string text, TFont font) : Text(std::move(text)), Font(std::move(font)) {}
  std::string Text;
  TFont Font;
  int Offset = 0;          // > 0 superscript, < 0 subscript
  TColor Back = clNone;    // background colour; clNone: none
  bool Protected = false;  // the user cannot change it
  bool Hidden = false;     // not shown nor printed
  std::string Picture;     // PNG or JPEG bytes of a picture run
  int PictureWidth = 0, PictureHeight = 0;
  bool operator==(const TRichRun&) const = default;
};
using TRichParagraph = std::vector<TRichRun>;

// How a paragraph stands: alignment, indents and spacing in points, bullet.
enum TRichAlignment { raLeft, raRight, raCenter, raJustify };
struct TParaAttributes {
  TRichAlignment Alignment = raLeft;
  int FirstIndent = 0;  // the first line from the left edge of the page's text
  int LeftIndent = 0;   // the other lines from the first line's start
  int RightIndent = 0;
  int SpaceBefore = 0, SpaceAfter = 0;
  int LineSpacing = 0;  // 0: single; else at least this many points
  bool Bullet = false;
  bool operator==(const TParaAttributes&) const = default;
};
// A whole document: the paragraphs and, one for each, how it stands.
struct TRichDocument {
  std::vector<TRichParagraph> Paragraphs;
  std::vector<TParaAttributes> Formats;
  bool operator==(const TRichDocument&) const = default;
};

// The rich-text editor: the lines are the text, each line a paragraph; a paragraph keeps the fonts
// it was read or formatted with as long as its text stays the same (a line changed as plain text
// takes the editor's font). Files are read and written as RTF.
class TRichEdit : public TMemo {
 public:
  explicit TRichEdit(TWinControl* parent = nullptr);
  bool Modified = false;
  bool PlainText = false;  // files are read and written as plain text
  bool HideSelection = true;
  // The selection, in characters of the text (lines joined with CR LF).
  int SelStart = 0, SelLength = 0;
  std::string SelText() const;
  void SelectAll();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // Applies a font to the selected characters.
  void SetSelFont(const TFont& f);

  // The paragraphs with their fonts (one per line).
  std::vector<TRichParagraph> Paragraphs() const;
  void SetParagraphs(const std::vector<TRichParagraph>& ps);
  // The paragraphs with how each stands (one per line).
  TRichDocument Document() const;
  void SetDocument(const TRichDocument& d);
  // How the paragraph of the caret stands; SetParagraph applies to every paragraph of the selection.
  TParaAttributes Paragraph() const;
  void SetParagraph(const TParaAttributes& a);
  // The line and column (0-based) of a character position.
  void PositionOf(int pos, int& line, int& col) const;
  // The run attributes of the selection's first character (or of the caret's).
  TRichRun SelAttributes() const;
  // Changes the selected characters' runs with fn (their text is kept).
  void ChangeSelRuns(const std::function<void(TRichRun&)>& fn);
  // Replaces the selection with text (taking the font of the selection's start); the caret after it.
  void ReplaceSel(const std::string& text);
  // Replaces the selection with a picture (PNG or JPEG bytes); throws EInvalidGraphic for other bytes.
  void InsertPicture(const std::string& bytes);
  // Undo and redo of whole states: SaveUndo records the state before an action named name.
  void SaveUndo(const std::string& name);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::string UndoName() const { return undo_.empty() ? "" : undo_.back().Name; }
  std::string RedoName() const { return redo_.empty() ? "" : redo_.back().Name; }
  void Undo();
  void Redo();
  void ClearUndo();
  // Finds text from position da (0-based, in Text()), optionally whole words and case; -1 when absent.
  // The selection goes to what was found.
  int FindText(const std::string& text, int da, bool matchCase, bool wholeWord);
  // Reads RTF (or plain text when the file does not start with "{\rtf" or PlainText is on);
  // throws std::runtime_error when the file cannot be read. Modified is cleared.
  void LoadFromFile(const std::string& path);
  // Writes RTF (plain text with PlainText); throws std::runtime_error on failure.
  void SaveToFile(const std::string& path) const;
  // Prints the text through the canvas and the printers as a job titled title.
  void Print(const std::string& title);
  // The text as RTF.
  std::string Rtf() const;

  // How large the text is shown, in per cent of its fonts (files and prints ignore it).
  int Zoom = 100;
  // Links: with AutoURLDetect on, the addresses in the text ("http://", "https://", "ftp://",
  // "mailto:", "www.") are shown as links, and a left click on one runs OnURLClick with its text.
  bool AutoURLDetect = false;
  std::function<void(TObject* Sender, const std::string& URL)> OnURLClick;
  struct TLink {
    int Line = 0;    // 0-based
    int Start = 0;   // 0-based character of the line
    int Length = 0;
    std::string URL;  // the link's text
    bool operator==(const TLink&) const = default;
  };
  // The links of the text, in order (none while AutoURLDetect is off).
  std::vector<TLink> Links() const;
  // What a user does: a left click on character col (0-based) of a line. True when it fell on a
  // link (OnURLClick has run).
  bool ClickAt(int line, int col);

 private:
  std::vector<TRichParagraph> formats_;  // by line; used while its text equals the line
  std::vector<TParaAttributes> paras_;   // by line
  struct Stato {
    std::string Name;
    TRichDocument Doc;
    int SelStart = 0;
  };
  std::vector<Stato> undo_, redo_;
};

// The RTF subset the program's files use: paragraphs, bold, italic, underline, font table, sizes,
// colour table, "\'hh" escapes, \tab; unknown groups ("\*" destinations, pictures, styles) skipped.
std::vector<TRichParagraph> ReadRtf(const std::string& rtf, const TFont& base);
std::string WriteRtf(const std::vector<TRichParagraph>& ps);
// The same with how the paragraphs stand and with pictures. ReadRtfDocument throws
// std::runtime_error for text that is no RTF (unbalanced groups, no "{\rtf" header).
TRichDocument ReadRtfDocument(const std::string& rtf, const TFont& base);
std::string WriteRtfDocument(const TRichDocument& d);
// The addresses in one line of text: start (0-based) and length of each, in order. An address runs
// from its prefix to the next blank, quote or angle bracket, without the punctuation that ends a
// sentence.
std::vector<std::pair<int, int>> FindUrls(const std::string& line);

// ---------------------------------------------------------------- web browser

// Shows local HTML pages. The layer keeps the history, so that back and forward work the same with
// or without a GUI; the Qt backend shows LocationURL. Headless, navigations and prints are recorded.
class TWebBrowser : public TWinControl {
 public:
  explicit TWebBrowser(TWinControl* parent = nullptr);
  enum { CSC_NAVIGATEFORWARD = 1, CSC_NAVIGATEBACK = 2 };
  void Navigate(const std::string& url);
  void GoBack();
  void GoForward();
  bool CanGoBack() const { return pos_ > 0; }
  bool CanGoForward() const { return pos_ + 1 < static_cast<int>(history_.size()); }
  std::string LocationURL() const { return pos_ >= 0 ? history_[pos_] : std::string(); }
  const std::vector<std::string>& History() const { return history_; }
  // The browser's print command, with the print dialog (headless: recorded in Prints).
  void Print();
  std::vector<std::string> Prints;
  // Every navigation, in order (the history loses the forward ones; this keeps them).
  std::vector<std::string> Navigations;
  // Command 1 forward, 2 back, with whether it is possible now: runs when that changes.
  std::function<void(TObject* Sender, int Command, bool Enable)> OnCommandStateChange;
  TNotifyEvent OnNavigateComplete;
  // A link clicked to a page outside the program: the program opens it, and says so when it
  // cannot (without a handler it is handed to the desktop unchecked).
  std::function<void(TObject* Sender, const std::string& url)> OnExternalLink;
  // How a GUI prints a page (the Qt backend renders it to PDF and hands it to the printer).
  static std::function<bool(const std::string& url, const std::string& title)>& PrintHandler();

 private:
  void Go(int pos);
  void NotifyStates(bool back0, bool fwd0);
  std::vector<std::string> history_;
  int pos_ = -1;
};

// ---------------------------------------------------------------- scroll box

// A box that scrolls over its children: the content is as large as the children reach (their
// right and bottom edges), and the box shows the part at the scroll position. A picture put in it
// at its own size can thus be larger than the window.
class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TWinControl* parent = nullptr);
  // The extent of the visible children from the content's top-left corner.
  TSize ContentSize() const;
  // The scroll position, within 0 .. content - client on each axis.
  int HorzPosition() const { return x_; }
  int VertPosition() const { return y_; }
  // What a user does with the scroll bars (kept within range; OnScroll when it moved).
  void ScrollTo(int x, int y);
  TNotifyEvent OnScroll;

 private:
  int x_ = 0, y_ = 0;
};

// ---------------------------------------------------------------- printer setup dialog

class TPrinterSetupDialog : public TCommonDialog {
 public:
  using TCommonDialog::TCommonDialog;
  const char* ClassName() const override { return "TPrinterSetupDialog"; }
  std::string PrinterName;
  bool Landscape = false;
};

// ---------------------------------------------------------------- clipboard

// The clipboard, holding a text or a picture: Qt's when the backend runs, else in memory. As on
// the desktop, putting one there replaces the other.
class TClipboard {
 public:
  std::string AsText() const;
  void SetAsText(const std::string& s);
  bool HasText() const { return !AsText().empty(); }
  // The picture as a bitmap; an empty bitmap when the clipboard holds none.
  TBitmap AsBitmap() const;
  void SetAsBitmap(const TBitmap& b);
  bool HasPicture() const { return !AsBitmap().Empty(); }
  void Clear() { SetAsText(""); }
  struct Provider {
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
    std::function<TBitmap()> GetBitmap;
    std::function<void(const TBitmap&)> SetBitmap;
  };
  // The backend installs its clipboard; an empty provider brings back the one in memory.
  static void SetProvider(Provider p);
};
TClipboard& Clipboard();
