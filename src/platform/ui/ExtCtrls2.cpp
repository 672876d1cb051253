/*
 * Provides several controls of a desktop form library: a labelled edit, a splitter, a rich text
 * editor with RTF reading, writing and printing, a browser shell, a clipboard and a scroll box.
 * The rich editor keeps its text in Lines, with character runs and paragraph settings in parallel
 * lists by line index; Document joins the three and SetDocument splits them again. Editing, undo,
 * saving and printing work on that joined copy. Positions such as SelStart count a line end as two
 * characters, and the methods share that rule. RTF goes through one state machine, strict for
 * files and lenient for ReadRtf. The control kinds are registered by name at program start.
 */
#include "platform/ui/ExtCtrls2.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Printers.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- labelled edit

TLabeledEdit::TLabeledEdit(TWinControl* parent) : TEdit(parent), EditLabel(parent) {
  EditLabel.FocusControl = this;
  Height = 21;
}

// The label is created under the same parent as the edit, not inside it, so its bounds are in the
// parent's coordinates and have to be worked out again whenever the edit moves, changes size or is
// shown or hidden.
void TLabeledEdit::PlaceLabel() {
  EditLabel.Visible = Visible;
  const int h = EditLabel.Height > 0 ? EditLabel.Height : 13;
  // The text width is estimated at six pixels a character plus four: a caption of 10 characters
  // asks for 64. A label that is already wider keeps its width, so this never makes it narrower.
  const int w = std::max(EditLabel.Width, static_cast<int>(StripAccelerator(EditLabel.Caption).size()) * 6 + 4);
  switch (LabelPosition) {
    case lpAbove:
      EditLabel.SetBounds(Left, Top - h - LabelSpacing, w, h);
      break;
    case lpBelow:
      EditLabel.SetBounds(Left, Top + Height + LabelSpacing, w, h);
      break;
    case lpLeft:
      // Centred on the edit's height: with a height of 21 and a label of 13 the label starts 4
      // pixels lower than the edit.
      EditLabel.SetBounds(Left - w - LabelSpacing, Top + (Height - h) / 2, w, h);
      break;
    case lpRight:
      EditLabel.SetBounds(Left + Width + LabelSpacing, Top + (Height - h) / 2, w, h);
      break;
  }
  EditLabel.Changed();
}

// ---------------------------------------------------------------- splitter

TSplitter::TSplitter(TWinControl* parent) : TControl(parent) {
  Align = alLeft;
  Width = 3;
  Height = 100;
  Cursor = crSizeWE;
}

// Finds the control that a drag resizes: the closest visible one with the splitter's own
// alignment, on the side of the edge they are aligned to. Returns null without a parent or when
// nothing qualifies, and DragBy then does nothing.
TControl* TSplitter::Neighbour() const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  TControl* best = nullptr;
  for (TControl* c : p->Controls()) {
    if (c == this || !c->Visible || c->Align != Align) continue;
    switch (Align) {
      case alLeft:
        // Only controls that end at or before the splitter count, and the rightmost of them wins:
        // with panels at 0 and 100 and the splitter at 200, the one at 100 is taken.
        if (c->Left + c->Width <= Left && (!best || c->Left > best->Left)) best = c;
        break;
      case alRight:
        if (c->Left >= Left + Width && (!best || c->Left < best->Left)) best = c;
        break;
      case alTop:
        if (c->Top + c->Height <= Top && (!best || c->Top > best->Top)) best = c;
        break;
      case alBottom:
        if (c->Top >= Top + Height && (!best || c->Top < best->Top)) best = c;
        break;
      default:
        break;
    }
  }
  return best;
}

// A positive delta is a move to the right or down. That widens a neighbour aligned left or top and
// narrows one aligned right or bottom, hence the opposite signs. The size stops at MinSize: width
// 100 with delta -200 ends at MinSize, not below zero. OnMoved fires last, when the parent has
// already been laid out again.
void TSplitter::DragBy(int delta) {
  if (!CanAct() || delta == 0) return;
  TControl* n = Neighbour();
  if (!n) return;
  switch (Align) {
    case alLeft: n->Width = std::max(MinSize, n->Width + delta); break;
    case alRight: n->Width = std::max(MinSize, n->Width - delta); break;
    case alTop: n->Height = std::max(MinSize, n->Height + delta); break;
    case alBottom: n->Height = std::max(MinSize, n->Height - delta); break;
    default: return;
  }
  Parent()->Realign();
  n->Changed();
  Changed();
  Fire(OnMoved, this);
}

// ---------------------------------------------------------------- tree from indented text

void LoadTreeFromLines(TTreeNodes& nodes, const std::vector<std::string>& lines) {
  // The depth of an item is the number of blanks before its text, a tab and a space counting one
  // each. Lines with nothing but blanks are skipped. The old nodes go first, and when a bad level
  // throws, the items added up to then stay in the tree.
  nodes.Clear();
  std::vector<TTreeNode*> last;  // the last node of each level
  int prev = -1;
  for (const std::string& raw : lines) {
    if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
    size_t n = 0;
    while (n < raw.size() && (raw[n] == '\t' || raw[n] == ' ')) ++n;
    std::string text = raw.substr(n);
    while (!text.empty() && text.back() == '\r') text.pop_back();
    // The first item is placed at level 0 however far it is indented, because there is nothing it
    // could hang from.
    int level = prev < 0 ? 0 : static_cast<int>(n);
    // An item may go at most one level deeper than the one before it, but back up by any number:
    // after level 1, level 2 is accepted and level 3 throws.
    if (level > prev + 1) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d", level);
      throw ETreeViewError(std::string("Invalid level (") + buf + ") for item \"" + text + "\"");
    }
    // The index is valid because the check above keeps level at most prev + 1, and the list holds
    // exactly prev + 1 entries.
    TTreeNode* parent = level == 0 ? nullptr : last[static_cast<size_t>(level - 1)];
    TTreeNode* node = nodes.AddChild(parent, text);
    // Cuts off the deeper levels of the branch just left, so the list ends at the new item: after
    // level 2, an item at level 0 leaves one entry.
    last.resize(static_cast<size_t>(level) + 1);
    last[static_cast<size_t>(level)] = node;
    prev = level;
  }
}

namespace {
// UTF-16 (little or big endian) to UTF-8.
std::string Utf16ToUtf8(const std::string& b, bool bigEndian) {
  std::string out;
  // Joins the two bytes at i into one code unit. Here lo and hi are simply the first and second
  // byte; the order decides which one is shifted up.
  auto unit = [&](size_t i) -> uint32_t {
    auto lo = static_cast<unsigned char>(b[i]), hi = static_cast<unsigned char>(b[i + 1]);
    return bigEndian ? (lo << 8 | hi) : (hi << 8 | lo);
  };
  // Needs two bytes for each unit, so an odd byte at the end is dropped.
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    uint32_t c = unit(i);
    // A high surrogate followed by a low one makes a single character: D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600. A surrogate without its partner falls through and is written as a
    // three-byte sequence.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < b.size()) {
      uint32_t d = unit(i + 2);
      if (d >= 0xDC00 && d < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        // Steps over the second half of the pair, which the loop would otherwise write again as a
        // character.
        i += 2;
      }
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// False covers both a file that cannot be read and one over the size limit; the caller cannot tell
// them apart.
bool ReadBytes(const std::string& path, std::string& out) {
  return ReadRegularFile(path, out, kMaxTextFileBytes) == TBoundedRead::Done;
}
}  // namespace

// The tree is emptied before the file is read, so a false result leaves it empty. A wrong level in
// the text still comes out as an exception from LoadTreeFromLines.
bool LoadTreeFromFile(TTreeNodes& nodes, const std::string& path) {
  nodes.Clear();
  std::string b;
  if (!ReadBytes(path, b)) return false;
  // The byte order mark picks the decoding and is cut off, or it would become part of the first
  // item. A file without a mark is used byte for byte.
  if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0)
    b = Utf8ToCp1252(b.substr(3));
  else if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE)
    b = Utf8ToCp1252(Utf16ToUtf8(b.substr(2), false));
  else if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF)
    b = Utf8ToCp1252(Utf16ToUtf8(b.substr(2), true));
  TStringList l;
  l.SetText(b);
  LoadTreeFromLines(nodes, l.ToVector());
  return true;
}

// ---------------------------------------------------------------- RTF

namespace {
// What an opening brace saves and its closing brace brings back. ParseRtf keeps the current copy
// in st and the outer ones on a stack, so a change made inside a group ends with it.
struct RtfState {
  TFont font;
  int offset = 0;
  TColor back = clNone;
  bool protect = false, hidden = false;
  // The number of the font table entry being read; it is used only while dest is 1.
  int fontIndex = 0;
  int colorIndex = 0;
  // Once set, the text of the group is dropped, and so is that of the groups inside it, because
  // they start as copies of this state.
  bool skip = false;
  int dest = 0;  // 0 text, 1 font table, 2 colour table, 3 picture
};

// Names groups whose content is not body text. ParseRtf asks only about the first word after an
// opening brace, since that is where a destination is named.
bool IsSkippedDestination(const std::string& w) {
  static const char* const kSkip[] = {"stylesheet", "info", "object", "listtable", "listoverridetable",
                                      "generator", "themedata", "latentstyles", "rsidtbl", "xmlnstbl",
                                      "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                      "filetbl", "revtbl", "datastore", "colorschememapping", "mmathPr",
                                      "pntext", "nonshppict", "fldinst"};
  for (const char* s : kSkip)
    if (w == s) return true;
  return false;
}

// Red goes into the lowest byte and blue into the third: 255, 128, 0 gives 0x0080FF. Each part is
// clamped first, so a value out of range cannot spill into its neighbour.
TColor RtfColour(int r, int g, int b) {
  auto c = [](int v) { return static_cast<TColor>(std::clamp(v, 0, 255)); };
  return c(r) | c(g) << 8 | c(b) << 16;
}

// Numbers of a file from the shared folder mean what they can mean on a page: font sizes in half
// points up to Word's 1638 points, indents and spacings in twips within a sheet 22 inches wide,
// groups nested as deep as any real document, font numbers as keys (Word uses numbers like 31500).
constexpr int kMaxRtfHalfPoints = 3276;
constexpr int kMaxRtfTwips = 31680;
constexpr size_t kMaxRtfDepth = 512;
// Twenty twips make a point: 720 gives 36. The clamp comes before the division, so no result goes
// beyond 1584 points either way, and Print can multiply it without overflow.
int Twips(int arg) { return std::clamp(arg, -kMaxRtfTwips, kMaxRtfTwips) / 20; }

// A picture group being read.
struct RtfPicture {
  // The digits as they come, without line breaks; endPicture turns them into bytes when the group
  // closes.
  std::string hex;
  int kind = 0;  // 1 PNG, 2 JPEG, 0 other (metafiles, device-independent bitmaps: left out)
  // w and h are the picture's own size; wgoal and hgoal are the wanted size in twips, and the
  // scales are percentages applied to the goal.
  int w = 0, h = 0, wgoal = 0, hgoal = 0, scalex = 100, scaley = 100;
};

// Returns -1 for anything that is no hexadecimal digit, which addChar uses to leave blanks and
// other characters out of picture data.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the text in one pass. Braces push and pop st, control words change st or para, and
// characters go through addChar, which sends them where st.dest says. With strict set, a missing
// header, a surplus closing brace or a group left open throws; without it the reading goes on with
// what there is.
TRichDocument ParseRtf(const std::string& rtf, const TFont& base, bool strict) {
  TRichDocument doc;
  std::vector<TRichParagraph>& out = doc.Paragraphs;
  // There is always at least one paragraph, which is what makes out.back() valid throughout.
  out.resize(1);
  // Kept apart from RtfState, so a closing brace does not undo it and "\pard" does. The bullet
  // depends on this: its word stands in a group of its own that closes before the text starts.
  TParaAttributes para;
  std::map<int, std::string> fonts;  // by the file's font number
  std::vector<TColor> colours;
  std::string fontName;  // being read in the font table
  int r = 0, g = 0, b = 0;
  // Tells an entry that names a colour, black included, from an empty one, which stands for the
  // automatic colour.
  bool colourSet = false;
  RtfState st;
  st.font = base;
  std::vector<RtfState> stack;
  RtfPicture pict;
  int skipChars = 0;  // fallback characters after \uN
  // Builds a run with the present character look, used both for new text and for pictures.
  auto runOf = [&](const std::string& text) {
    TRichRun run{text, st.font};
    run.Offset = st.offset;
    run.Back = st.back;
    run.Protected = st.protect;
    run.Hidden = st.hidden;
    return run;
  };
  // All characters pass through here, from plain text as well as from escapes. The destination is
  // tested in turn: a font name, a colour separator, picture digits, and only then text.
  auto addChar = [&](char c) {
    if (st.skip) return;
    if (st.dest == 1) {
      if (c == ';') {
        while (!fontName.empty() && fontName.front() == ' ') fontName.erase(0, 1);
        // The semicolon ends the entry, and the name is filed under the number that the last "\f"
        // gave. Negative numbers are not stored.
        if (st.fontIndex >= 0) fonts[st.fontIndex] = fontName;
        fontName.clear();
      } else {
        fontName += c;
      }
      return;
    }
    if (st.dest == 2) {
      if (c == ';') {
        // An entry is added even when it is empty, because "\cf" and "\highlight" count entries
        // from 0. "\red255\green0\blue0;" adds 0x0000FF, and a lone ";" adds the base colour.
        colours.push_back(colourSet ? RtfColour(r, g, b) : base.Color);
        r = g = b = 0;
        colourSet = false;
      }
      return;
    }
    if (st.dest == 3) {
      if (HexValue(c) >= 0) pict.hex += c;
      return;
    }
    if (skipChars > 0) {
      --skipChars;
      return;
    }
    TRichParagraph& p = out.back();
    // A run of the present look without text, used for the comparison. The last run grows only
    // while its look is the same; a picture run is never extended, since its text is just the one
    // placeholder.
    TRichRun probe = runOf("");
    if (p.empty() || !p.back().Picture.empty() || !(p.back().Font == st.font && p.back().Offset == probe.Offset &&
                                                    p.back().Back == probe.Back && p.back().Protected == probe.Protected &&
                                                    p.back().Hidden == probe.Hidden))
      p.push_back(probe);
    p.back().Text += c;
  };
  // Closes a picture group. Kinds other than PNG and JPEG leave nothing in the text, and neither
  // does a picture inside a skipped group.
  auto endPicture = [&] {
    if (pict.kind == 0 || st.skip) return;
    std::string bytes;
    bytes.reserve(pict.hex.size() / 2);
    // Two digits make a byte: "4a" gives 4 * 16 + 10 = 74. A single digit left at the end is
    // ignored.
    for (size_t k = 0; k + 1 < pict.hex.size(); k += 2)
      bytes += static_cast<char>(HexValue(pict.hex[k]) * 16 + HexValue(pict.hex[k + 1]));
    TRichRun run = runOf(std::string(1, kRichPicture));
    run.Picture = std::move(bytes);
    // The size on the page: the goal size in twips (15 a pixel), scaled; else the picture's own.
    // Sizes come from the file: a damaged or hostile one names any number, so the size is worked
    // out in 64 bits and kept to what a page can show.
    auto misura = [](int goal, int scala, int propria) {
      // A goal of 1500 twips at 50 percent gives 1500 * 50 / 100 / 15 = 50 pixels. Without a
      // positive goal the picture's own size is used and the scale is not applied.
      const int64_t v = goal > 0 ? int64_t{goal} * scala / 100 / 15 : propria;
      return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxRichPicturePixels));
    };
    run.PictureWidth = misura(pict.wgoal, pict.scalex, pict.w);
    run.PictureHeight = misura(pict.hgoal, pict.scaley, pict.h);
    out.back().push_back(std::move(run));
  };
  size_t i = 0;
  const size_t n = rtf.size();
  if (strict && rtf.compare(0, 5, "{\\rtf") != 0) throw std::runtime_error("intestazione RTF mancante");
  // True between an opening brace and the first thing in the group, which tells a destination word
  // from the same word further on.
  bool newGroup = false;
  size_t tooDeep = 0;  // groups opened past kMaxRtfDepth: read as part of the one they are in
  while (i < n) {
    char c = rtf[i];
    if (c == '{') {
      // The whole state is copied, so the group starts with the look around it. Past the depth
      // limit the brace is only counted, which keeps the memory bounded and the closing braces
      // matched.
      if (stack.size() < kMaxRtfDepth) stack.push_back(st);
      else ++tooDeep;
      newGroup = true;
      ++i;
      continue;
    }
    // The uncounted groups are the innermost, so closing braces use up this count before the stack
    // is touched.
    if (c == '}' && tooDeep > 0) {
      --tooDeep;
      newGroup = false;
      ++i;
      continue;
    }
    if (c == '}') {
      // Some files leave out the semicolon after the last font; the closing brace then ends the
      // entry in its place.
      if (st.dest == 1 && !fontName.empty()) addChar(';');
      // The picture is finished only where the group around is not picture data itself, so a
      // nested group does not end it early. This has to come before the state is restored, as the
      // run takes its look and the skip flag from the picture's group.
      if (st.dest == 3 && (stack.empty() || stack.back().dest != 3)) endPicture();
      if (!stack.empty()) {
        st = stack.back();
        stack.pop_back();
      } else if (strict) {
        throw std::runtime_error("gruppi RTF non bilanciati");
      }
      newGroup = false;
      ++i;
      continue;
    }
    // Line breaks in the file only lay out the source; a paragraph ends with "\par".
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      newGroup = false;
      addChar(c);
      ++i;
      continue;
    }
    // A control word or symbol.
    ++i;
    if (i >= n) break;
    c = rtf[i];
    // An escaped byte: "\'e8" adds the character 0xE8. The position moves on by the quote and two
    // digits whether or not they were valid.
    if (c == '\'') {
      if (i + 2 < n) {
        unsigned v = 0;
        if (std::sscanf(rtf.substr(i + 1, 2).c_str(), "%2x", &v) == 1) addChar(static_cast<char>(v));
      }
      i += 3;
      newGroup = false;
      continue;
    }
    if (c == '*') {
      // "{\*\shppict{\pict...}}" holds the picture itself; other "\*" destinations are skipped.
      if (rtf.compare(i + 1, 8, "\\shppict") != 0) st.skip = true;
      // The new group flag stays set, so the word after "\*" is still treated as the first of its
      // group.
      ++i;
      continue;
    }
    // A backslash with a non-letter is a symbol of one character: escaped braces and backslashes,
    // the hard blank and the two hyphens give text, and the rest is passed over.
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      if (c == '\\' || c == '{' || c == '}') addChar(c);
      else if (c == '~') addChar('\xA0');
      else if (c == '-' || c == '_') addChar('-');
      ++i;
      newGroup = false;
      continue;
    }
    std::string word;
    while (i < n && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
    // Needed because "\b" and "\b0" differ: a missing number means on, a zero means off.
    bool hasArg = false;
    int arg = 0;
    if (i < n && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
      size_t j = i;
      if (rtf[j] == '-') ++j;
      while (j < n && std::isdigit(static_cast<unsigned char>(rtf[j]))) ++j;
      // Ten characters at most, clamped to an int: "-9999999999" is no reason for an overflow.
      const long long v = std::strtoll(rtf.substr(i, std::min<size_t>(j - i, 10)).c_str(), nullptr, 10);
      arg = static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
      hasArg = true;
      i = j;
    }
    // One blank after a control word belongs to the word. A second one is text.
    if (i < n && rtf[i] == ' ') ++i;
    // Remembered before the flag is cleared, for the destination test below.
    const bool first = newGroup;
    newGroup = false;
    // Tested before any skipping, because the word normally sits inside a "{\*\pn" group whose
    // text is dropped. The bullet is put in para, so it outlives that group.
    if (word == "pnlvlblt") para.Bullet = true;
    if (first && IsSkippedDestination(word)) {
      st.skip = true;
      continue;
    }
    // The bytes are jumped over before the loop can see them; a brace among them would otherwise
    // upset the count of groups. The length is held between zero and what is left of the text.
    if (word == "bin") {
      // Binary data inside a picture: the bytes that follow are skipped.
      i += static_cast<size_t>(std::clamp(arg, 0, static_cast<int>(n - i)));
      continue;
    }
    // The destination is part of the group's state, so the closing brace of the table goes back to
    // plain text by itself.
    if (word == "fonttbl") { st.dest = 1; continue; }
    if (word == "colortbl") { st.dest = 2; continue; }
    if (word == "pict") {
      st.dest = 3;
      // Starts from nothing, so the sizes and digits of an earlier picture do not carry over.
      pict = RtfPicture();
      continue;
    }
    // Inside a picture only its own words are heeded. The continue also keeps words meant for the
    // picture away from the text's look.
    if (st.dest == 3) {
      if (word == "pngblip") pict.kind = 1;
      else if (word == "jpegblip") pict.kind = 2;
      else if (word == "picw") pict.w = arg;
      else if (word == "pich") pict.h = arg;
      else if (word == "picwgoal") pict.wgoal = arg;
      else if (word == "pichgoal") pict.hgoal = arg;
      else if (word == "picscalex" && arg > 0) pict.scalex = arg;
      else if (word == "picscaley" && arg > 0) pict.scaley = arg;
      continue;
    }
    if (st.dest == 2) {
      if (word == "red") r = arg, colourSet = true;
      else if (word == "green") g = arg, colourSet = true;
      else if (word == "blue") b = arg, colourSet = true;
      continue;
    }
    if (st.dest == 1) {
      // In the table "\f" names the entry being defined; in the text the same word, handled
      // further down, selects it.
      if (word == "f") st.fontIndex = arg;
      continue;
    }
    // For switches such as bold: a word without a number or with any number but 0 turns them on, 0
    // turns them off.
    auto onOff = [&] { return !hasArg || arg != 0; };
    // The settings are stored when the paragraph ends, so a word such as "\qc" counts wherever it
    // stands before the "\par". They stay in force for the next paragraph until "\pard" or another
    // word changes them.
    if (word == "par") {
      if (!st.skip) {
        doc.Formats.resize(out.size(), TParaAttributes());
        doc.Formats.back() = para;
        out.emplace_back();
      }
    } else if (word == "line") {
      // The editor has one paragraph for each line, so a line break inside a paragraph also starts
      // a new entry.
      if (!st.skip) out.emplace_back();
    } else if (word == "pard") {
      para = TParaAttributes();
    } else if (word == "ql") {
      para.Alignment = raLeft;
    } else if (word == "qr") {
      para.Alignment = raRight;
    } else if (word == "qc") {
      para.Alignment = raCenter;
    } else if (word == "qj") {
      para.Alignment = raJustify;
    } else if (word == "fi") {
      para.FirstIndent = Twips(arg);
    } else if (word == "li") {
      para.LeftIndent = Twips(arg);
    } else if (word == "ri") {
      para.RightIndent = Twips(arg);
    } else if (word == "sb") {
      para.SpaceBefore = Twips(arg);
    } else if (word == "sa") {
      para.SpaceAfter = Twips(arg);
    } else if (word == "sl") {
      // RTF uses a negative number for an exact spacing; only the amount is kept, so -240 and 240
      // both give 12 points.
      para.LineSpacing = std::abs(Twips(arg));
    } else if (word == "tab") {
      addChar('\t');
    } else if (word == "b") {
      st.font.Style = onOff() ? (st.font.Style | fsBold) : (st.font.Style & ~fsBold);
    } else if (word == "i") {
      st.font.Style = onOff() ? (st.font.Style | fsItalic) : (st.font.Style & ~fsItalic);
    } else if (word == "ul") {
      st.font.Style = onOff() ? (st.font.Style | fsUnderline) : (st.font.Style & ~fsUnderline);
    } else if (word == "ulnone") {
      st.font.Style &= ~fsUnderline;
    } else if (word == "strike") {
      st.font.Style = onOff() ? (st.font.Style | fsStrikeOut) : (st.font.Style & ~fsStrikeOut);
    } else if (word == "super") {
      st.offset = 1;
    } else if (word == "sub") {
      st.offset = -1;
    } else if (word == "nosupersub") {
      st.offset = 0;
    } else if (word == "protect") {
      st.protect = onOff();
    } else if (word == "v") {
      st.hidden = onOff();
    } else if (word == "highlight" || word == "cb") {
      // Entry 0 and numbers outside the table mean no background.
      st.back = arg > 0 && arg < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(arg)] : clNone;
    } else if (word == "plain") {
      st.font.Style = 0;
      // Goes back to 12 points, RTF's default size, rather than the size of the base font. The
      // font name is left as it is.
      st.font.Size = 12;
      st.font.Color = base.Color;
      st.offset = 0;
      st.back = clNone;
      st.protect = st.hidden = false;
    } else if (word == "f") {
      auto it = fonts.find(arg);
      // An unknown number, or an entry without a name, leaves the font as it was.
      if (it != fonts.end() && !it->second.empty()) st.font.Name = it->second;
    } else if (word == "fs") {
      // The file counts in half points and an odd number is rounded up: 19 gives 10. Zero and
      // negative sizes are ignored.
      if (arg > 0) st.font.Size = (std::min(arg, kMaxRtfHalfPoints) + 1) / 2;
    } else if (word == "cf") {
      // Entry 0 of the table is the automatic colour.
      st.font.Color = (arg > 0 && arg < static_cast<int>(colours.size())) ? colours[static_cast<size_t>(arg)] : base.Color;
    } else if (word == "u") {
      // A signed 16-bit number: anything else is no character.
      int v = arg < 0 ? arg + 65536 : arg;
      if (v < 0 || v > 0xFFFF) v = '?';
      // The number is written as UTF-8 first, so that the shared conversion can turn it into the
      // editor's character set: 8364 is 0x20AC and becomes the bytes E2 82 AC.
      std::string u8;
      if (v < 0x80) u8 = std::string(1, static_cast<char>(v));
      else if (v < 0x800) u8 = {static_cast<char>(0xC0 | v >> 6), static_cast<char>(0x80 | (v & 0x3F))};
      else u8 = {static_cast<char>(0xE0 | v >> 12), static_cast<char>(0x80 | (v >> 6 & 0x3F)), static_cast<char>(0x80 | (v & 0x3F))};
      std::string cp = Utf8ToCp1252(u8);
      for (char ch : cp) addChar(ch);
      // Set after the character's own bytes have gone through addChar, or the first of them would
      // be swallowed as the substitute.
      skipChars = 1;
    } else if (word == "lquote") addChar('\x91');
    else if (word == "rquote") addChar('\x92');
    else if (word == "ldblquote") addChar('\x93');
    else if (word == "rdblquote") addChar('\x94');
    else if (word == "bullet") addChar('\x95');
    else if (word == "endash") addChar('\x96');
    else if (word == "emdash") addChar('\x97');
  }
  if (strict && !stack.empty()) throw std::runtime_error("file RTF troncato");
  // "...\par}" ends with an empty paragraph that is no line of its own.
  if (out.size() > 1 && out.back().empty()) out.pop_back();
  // Paragraphs after the last "\par" take the settings in force at the end. When the empty last
  // paragraph was dropped the lists already match, so Formats always ends with one entry for each
  // paragraph.
  doc.Formats.resize(out.size(), para);
  return doc;
}
}  // namespace

// The lenient reader: damaged text gives whatever could be read, and the paragraph settings are
// dropped.
std::vector<TRichParagraph> ReadRtf(const std::string& rtf, const TFont& base) {
  return ParseRtf(rtf, base, false).Paragraphs;
}

// The strict reader, for files: it throws std::runtime_error on a missing header or unbalanced
// groups, and LoadFromFile turns that into a message for the user.
TRichDocument ReadRtfDocument(const std::string& rtf, const TFont& base) { return ParseRtf(rtf, base, true); }

namespace {
// Makes text that ParseRtf reads back as the same bytes. Characters from 0x80 up and controls
// below 0x20 become "\'" and two digits, so 0xE8 is written "\'e8"; a tab has its own word, with
// the blank that ends it.
std::string RtfEscape(const std::string& s) {
  std::string o;
  char buf[8];
  for (char ch : s) {
    auto u = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '{' || ch == '}') {
      o += '\\';
      o += ch;
    } else if (ch == '\t') {
      o += "\\tab ";
    } else if (u >= 0x80 || u < 0x20) {
      std::snprintf(buf, sizeof buf, "\\'%02x", u);
      o += buf;
    } else {
      o += ch;
    }
  }
  return o;
}
// Colours with the top byte set are not plain red, green and blue values, so WriteRtfDocument
// gives them the automatic entry 0.
bool SystemColour(TColor c) { return (c & 0xFF000000u) != 0; }
}  // namespace

std::string WriteRtf(const std::vector<TRichParagraph>& ps) { return WriteRtfDocument({ps, {}}); }

namespace {
// Starts with "\pard", which clears what the paragraph before had set. For that reason zero values
// can be left out below.
std::string ParaWords(const TParaAttributes& a) {
  std::string w = "\\pard";
  // Indexed by the number of the alignment, so the order here has to follow the enumeration; left
  // is the default after "\pard" and needs no word.
  static const char* const kAlign[] = {"", "\\qr", "\\qc", "\\qj"};
  w += kAlign[std::clamp(static_cast<int>(a.Alignment), 0, 3)];
  // Points to twips, the reverse of Twips: an indent of 36 is written "\li720".
  auto twips = [&](const char* k, int v) {
    if (v != 0) w += std::string("\\") + k + std::to_string(v * 20);
  };
  twips("fi", a.FirstIndent);
  twips("li", a.LeftIndent);
  twips("ri", a.RightIndent);
  twips("sb", a.SpaceBefore);
  twips("sa", a.SpaceAfter);
  // "\slmult0" marks the number as a distance and not as a multiple of the line height.
  if (a.LineSpacing > 0) w += "\\sl" + std::to_string(a.LineSpacing * 20) + "\\slmult0";
  // Written twice: as ready text for readers that know no numbering, and as a "\pn" description.
  // ParseRtf skips the text of both and recognises the bullet by "\pnlvlblt".
  if (a.Bullet) w += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
  return w;
}
std::string HexOf(const std::string& bytes) {
  static const char* const kHex = "0123456789abcdef";
  std::string o;
  // Two digits for each byte and a line end after every 64: 130 bytes need 260 + 4 characters.
  o.reserve(bytes.size() * 2 + bytes.size() / 64 * 2);
  for (size_t k = 0; k < bytes.size(); ++k) {
    auto u = static_cast<unsigned char>(bytes[k]);
    o += kHex[u >> 4];
    o += kHex[u & 15];
    if (k % 64 == 63) o += "\r\n";
  }
  return o;
}
}  // namespace

// Works in two passes, because the font and colour tables stand before the text: the first
// collects what the runs use, the second writes the paragraphs. In the text only what differs from
// the previous run is written.
std::string WriteRtfDocument(const TRichDocument& d) {
  const std::vector<TRichParagraph>& ps = d.Paragraphs;
  std::vector<std::string> fonts;
  std::vector<TColor> colours;
  auto fontIndex = [&](const std::string& name) {
    auto it = std::find(fonts.begin(), fonts.end(), name);
    if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
    fonts.push_back(name);
    return static_cast<int>(fonts.size()) - 1;
  };
  // Numbers start from 1, as entry 0 is the automatic colour: the first colour added returns 1,
  // the list's size after the addition.
  auto colourIndex = [&](TColor c) {
    if (SystemColour(c)) return 0;
    auto it = std::find(colours.begin(), colours.end(), c);
    if (it != colours.end()) return static_cast<int>(it - colours.begin()) + 1;
    colours.push_back(c);
    return static_cast<int>(colours.size());
  };
  // All names and colours must be registered here. One first met in the second pass would get a
  // number that the table, by then already written, does not have.
  for (const auto& p : ps)
    for (const auto& r : p) {
      fontIndex(r.Font.Name);
      colourIndex(r.Font.Color);
      if (r.Back != clNone) colourIndex(r.Back);
    }
  // The header makes font 0 the default, so the table needs an entry even when there are no runs.
  if (fonts.empty()) fonts.push_back("Courier New");
  std::string o = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) o += "{\\f" + std::to_string(i) + "\\fnil " + RtfEscape(fonts[i]) + ";}";
  // The semicolon right after the word is the empty entry 0, the automatic colour.
  o += "}\r\n{\\colortbl ;";
  for (TColor c : colours)
    o += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string(c >> 8 & 0xFF) + "\\blue" +
         std::to_string(c >> 16 & 0xFF) + ";";
  o += "}\r\n\\viewkind4\\uc1\\pard";
  // Starts with values that ordinary runs do not have, so the first one writes its font, size and
  // colour in full.
  TFont cur;
  cur.Name = "";
  cur.Size = 0;
  cur.Style = 0;
  int curColour = -1;
  TRichRun curRun;
  TParaAttributes curPara;
  for (size_t k = 0; k < ps.size(); ++k) {
    // A document may carry fewer settings than paragraphs, as WriteRtf does with none; the missing
    // ones are the defaults.
    const TParaAttributes para = k < d.Formats.size() ? d.Formats[k] : TParaAttributes();
    if (!(para == curPara)) {
      // The blank added below ends the last control word. After a bullet the closing brace has
      // already done that, and a blank would show up as text.
      o += ParaWords(para);
      // "\pard" does not reset the characters, so the fonts stay as they were.
      o += para.Bullet ? "" : " ";
      curPara = para;
    }
    for (const auto& r : ps[k]) {
      // Gathers the words for the changes: bold text after plain text of the same font gives just
      // "\b". One blank is then added after them all, which the reader takes as the end of the
      // word and not as text.
      std::string w;
      if (r.Font.Name != cur.Name) w += "\\f" + std::to_string(fontIndex(r.Font.Name));
      if (r.Font.Size != cur.Size) w += "\\fs" + std::to_string(r.Font.Size * 2);
      if (r.Font.Bold() != cur.Bold()) w += r.Font.Bold() ? "\\b" : "\\b0";
      if (r.Font.Italic() != cur.Italic()) w += r.Font.Italic() ? "\\i" : "\\i0";
      if (r.Font.Underline() != cur.Underline()) w += r.Font.Underline() ? "\\ul" : "\\ulnone";
      if ((r.Font.Style & fsStrikeOut) != (cur.Style & fsStrikeOut)) w += (r.Font.Style & fsStrikeOut) ? "\\strike" : "\\strike0";
      int ci = colourIndex(r.Font.Color);
      if (ci != curColour) w += "\\cf" + std::to_string(ci);
      if (r.Offset != curRun.Offset) w += r.Offset > 0 ? "\\super" : r.Offset < 0 ? "\\sub" : "\\nosupersub";
      if (r.Back != curRun.Back) w += "\\highlight" + std::to_string(r.Back == clNone ? 0 : colourIndex(r.Back));
      if (r.Protected != curRun.Protected) w += r.Protected ? "\\protect" : "\\protect0";
      if (r.Hidden != curRun.Hidden) w += r.Hidden ? "\\v" : "\\v0";
      curColour = ci;
      cur = r.Font;
      curRun.Offset = r.Offset;
      curRun.Back = r.Back;
      curRun.Protected = r.Protected;
      curRun.Hidden = r.Hidden;
      if (!w.empty()) o += w + " ";
      if (!r.Picture.empty()) {
        // The bytes are JPEG or else taken as PNG, the two kinds that InsertPicture and ParseRtf
        // store. A width of 100 pixels is written as a goal of 1500 twips and reads back as 1500 /
        // 15 = 100.
        const bool jpeg = DetectGraphicKind(r.Picture) == TGraphicKind::Jpeg;
        // In twips (15 a pixel), worked out in 64 bits: a size set by a caller may be any int.
        const int64_t w = r.PictureWidth, h = r.PictureHeight;
        o += "{\\pict" + std::string(jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" + std::to_string(w) +
             "\\pich" + std::to_string(h) + "\\picwgoal" + std::to_string(w * 15) + "\\pichgoal" +
             std::to_string(h * 15) + "\r\n" + HexOf(r.Picture) + "}";
      } else {
        o += RtfEscape(r.Text);
      }
    }
    // Each paragraph is closed, the last one too. ParseRtf drops the empty paragraph that this
    // leaves at the end.
    o += "\\par\r\n";
  }
  o += "}\r\n";
  return o;
}

// ---------------------------------------------------------------- rich edit

TRichEdit::TRichEdit(TWinControl* parent) : TMemo(parent) {
  Font.Name = "Courier New";
  Font.Size = 9;
  ParentFont = false;
  // The base class has already set a handler of its own. It is kept and called after Modified is
  // set, so replacing it outright would lose what the memo does on a change.
  auto memo = Lines.OnChange;
  Lines.OnChange = [this, memo](TObject* s) {
    Modified = true;
    memo(s);
  };
}

// Lines has the last word on the text, and formats_ only supplies the look. The stored runs of a
// line are used if their joined text equals the line at the same index; otherwise the line comes
// back as one run in the editor's own font.
std::vector<TRichParagraph> TRichEdit::Paragraphs() const {
  std::vector<TRichParagraph> ps;
  for (int i = 0; i < Lines.Count(); ++i) {
    const std::string& line = Lines[i];
    if (static_cast<size_t>(i) < formats_.size()) {
      std::string joined;
      for (const auto& r : formats_[static_cast<size_t>(i)]) joined += r.Text;
      if (joined == line) {
        ps.push_back(formats_[static_cast<size_t>(i)]);
        continue;
      }
    }
    ps.push_back({TRichRun{line, Font}});
  }
  return ps;
}

void TRichEdit::SetParagraphs(const std::vector<TRichParagraph>& ps) {
  // The runs are stored before the lines, so a change handler started by the assignment finds
  // looks that match the new text.
  formats_ = ps;
  // Settings stay with their line number and added lines get the defaults. SetDocument replaces
  // them afterwards with its own.
  paras_.resize(ps.size());
  TStringList l;
  for (const auto& p : ps) {
    std::string s;
    for (const auto& r : p) s += r.Text;
    l.Add(s);
  }
  Lines.Assign(l);
  Changed();
}

// Makes sure there is exactly one entry in Formats for each paragraph; Print and ReplaceSel rely
// on it.
TRichDocument TRichEdit::Document() const {
  TRichDocument d;
  d.Paragraphs = Paragraphs();
  d.Formats = paras_;
  d.Formats.resize(d.Paragraphs.size());
  return d;
}

void TRichEdit::SetDocument(const TRichDocument& d) {
  SetParagraphs(d.Paragraphs);
  paras_ = d.Formats;
  paras_.resize(d.Paragraphs.size());
  Changed();
}

// Turns a position in the text into a line and a column, a line end counting two. With the lines
// "ab" and "cd", position 2 is the end of the first and 4 the start of the second. Position 3,
// between the two characters of the line end, also gives the start of the second.
void TRichEdit::PositionOf(int pos, int& line, int& col) const {
  line = 0;
  col = 0;
  int off = 0;
  for (int i = 0; i < Lines.Count(); ++i) {
    const int len = static_cast<int>(Lines[i].size());
    line = i;
    if (pos <= off + len) {
      col = std::max(0, pos - off);
      return;
    }
    off += len + 2;
    // Kept in case the position is past the end of the text; the result is then the end of the
    // last line.
    col = len;
  }
}

// The settings of the line with the caret or the start of the selection, or the defaults if none
// were stored for it.
TParaAttributes TRichEdit::Paragraph() const {
  int line = 0, col = 0;
  PositionOf(SelStart, line, col);
  return static_cast<size_t>(line) < paras_.size() ? paras_[static_cast<size_t>(line)] : TParaAttributes();
}

// Applies to whole lines, from the one where the selection starts to the one where it ends, both
// included. Without a selection that is the caret's line.
void TRichEdit::SetParagraph(const TParaAttributes& a) {
  int l1 = 0, l2 = 0, col = 0;
  PositionOf(SelStart, l1, col);
  PositionOf(SelStart + std::max(0, SelLength), l2, col);
  paras_.resize(static_cast<size_t>(Lines.Count()));
  for (int l = l1; l <= l2 && l < Lines.Count(); ++l) paras_[static_cast<size_t>(l)] = a;
  Modified = true;
  Changed();
}

// Gives the look as a run without text or picture, so that it can be used for new text. An empty
// line gives the editor's font.
TRichRun TRichEdit::SelAttributes() const {
  const std::vector<TRichParagraph> ps = Paragraphs();
  int line = 0, col = 0;
  PositionOf(SelStart, line, col);
  TRichRun out{"", Font};
  if (static_cast<size_t>(line) >= ps.size()) return out;
  int off = 0;
  for (const auto& r : ps[static_cast<size_t>(line)]) {
    out = r;
    // With a selection its first character; at the caret the character before it.
    const int end = off + static_cast<int>(r.Text.size());
    // With the runs "ab" and "cd" and column 2, a caret takes the look of "ab", the text just
    // typed, while a selection takes that of "cd", its first character.
    if (SelLength > 0 ? col < end : col <= end) break;
    off = end;
  }
  out.Text.clear();
  out.Picture.clear();
  return out;
}

// Cuts each run at the edges of the selection into at most three pieces and hands the middle one
// to fn; the others keep their look. The positions do not move as long as fn leaves the text's
// length alone.
void TRichEdit::ChangeSelRuns(const std::function<void(TRichRun&)>& fn) {
  if (SelLength <= 0) return;
  std::vector<TRichParagraph> ps = Paragraphs();
  const int a = SelStart, z = SelStart + SelLength;
  int off = 0;
  for (auto& p : ps) {
    TRichParagraph np;
    for (auto& r : p) {
      const int rs = off, re = off + static_cast<int>(r.Text.size());
      // Clamping the selection to the run covers all cases. A run from 10 to 20 with a selection
      // from 15 to 30 gives s = 15 and e = 20, two pieces; a run wholly outside gets s equal to e
      // and stays in one piece.
      const int s = std::clamp(a, rs, re), e = std::clamp(z, rs, re);
      auto piece = [&](int from, int to) {
        TRichRun x = r;
        x.Text = r.Text.substr(static_cast<size_t>(from - rs), static_cast<size_t>(to - from));
        return x;
      };
      if (s > rs) np.push_back(piece(rs, s));
      if (e > s) {
        TRichRun x = piece(s, e);
        fn(x);
        np.push_back(x);
      }
      if (re > e) np.push_back(piece(e, re));
      off = re;
    }
    p = np;
    off += 2;  // CR LF
  }
  SetParagraphs(ps);
  Modified = true;
}

// Replaces the selection, or inserts at the caret, and leaves the caret after the new text.
// InsertPicture counts on that position. Line ends in the text split the paragraph, and line ends
// in the selection join paragraphs.
void TRichEdit::ReplaceSel(const std::string& text) {
  if (ReadOnly) return;
  TRichDocument d = Document();
  // Taken before the selection goes, since the new text gets the look that stood there.
  const TRichRun look = SelAttributes();
  // The document as one run list with paragraph marks, edited, then split again.
  struct Piece {
    TRichRun run;
    bool mark = false;  // a paragraph end
  };
  std::vector<Piece> all;
  std::vector<TParaAttributes> formats = d.Formats;
  for (size_t k = 0; k < d.Paragraphs.size(); ++k) {
    for (const auto& r : d.Paragraphs[k])
      for (size_t c = 0; c < r.Text.size(); ++c) {
        // One piece for each character lets the selection be cut with plain indexes. A picture is
        // a single character, so it moves as a whole.
        TRichRun one = r;
        one.Text = r.Text.substr(c, 1);
        all.push_back({one, false});
      }
    // Marks stand between paragraphs only, so there is one fewer than paragraphs and none after
    // the last.
    if (k + 1 < d.Paragraphs.size()) all.push_back({TRichRun(), true});
  }
  // Positions count CR LF as two characters; each mark stands for both.
  auto indexOf = [&](int pos) {
    int p = 0;
    size_t k = 0;
    for (; k < all.size() && p < pos; ++k) p += all[k].mark ? 2 : 1;
    return k;
  };
  // For "ab" and "cd" the list is a, b, mark, c, d, and position 4 gives index 3, the c. Positions
  // past the end give the end of the list, and the maximum keeps the end from coming before the
  // start.
  const size_t a = indexOf(SelStart), z = std::max(a, indexOf(SelStart + std::max(0, SelLength)));
  // The paragraph of the selection's start keeps its format; those the selection joins go.
  int paraA = 0;
  // Counting the marks before the selection gives the number of its first paragraph.
  for (size_t k = 0; k < a; ++k) paraA += all[k].mark;
  int marksOut = 0;
  for (size_t k = a; k < z; ++k) marksOut += all[k].mark;
  std::vector<Piece> in;
  TRichParagraph tmp;
  int marksIn = 0;
  std::string t = text;
  for (size_t c = 0; c < t.size(); ++c) {
    // In a CR LF pair only the LF makes a mark; a CR or LF on its own makes one as well.
    if (t[c] == '\r' && c + 1 < t.size() && t[c + 1] == '\n') continue;
    if (t[c] == '\n' || t[c] == '\r') {
      in.push_back({TRichRun(), true});
      ++marksIn;
      continue;
    }
    TRichRun one = look;
    one.Text = std::string(1, t[c]);
    one.Picture.clear();
    in.push_back({one, false});
  }
  all.erase(all.begin() + static_cast<long>(a), all.begin() + static_cast<long>(z));
  all.insert(all.begin() + static_cast<long>(a), in.begin(), in.end());
  // A selection from paragraph 1 into paragraph 3 holds two marks, so the entries 2 and 3 go and
  // entry 1 serves the joined paragraph.
  if (marksOut > 0)
    formats.erase(formats.begin() + paraA + 1,
                  formats.begin() + std::min<int>(paraA + 1 + marksOut, static_cast<int>(formats.size())));
  // Paragraphs made by the new line ends copy the settings of the one they were split from.
  if (marksIn > 0 && paraA < static_cast<int>(formats.size()))
    formats.insert(formats.begin() + paraA + 1, static_cast<size_t>(marksIn), formats[static_cast<size_t>(paraA)]);
  TRichDocument nd;
  nd.Paragraphs.emplace_back();
  for (const Piece& pc : all) {
    if (pc.mark) {
      nd.Paragraphs.emplace_back();
      continue;
    }
    TRichParagraph& p = nd.Paragraphs.back();
    // Given the same text as the last run, the probe differs from it only by look, so the
    // comparison decides whether the character can join that run. Pictures stay runs of their own.
    TRichRun probe = pc.run;
    probe.Text = p.empty() ? "" : p.back().Text;
    if (!p.empty() && pc.run.Picture.empty() && p.back().Picture.empty() && probe == p.back())
      p.back().Text += pc.run.Text;
    else
      p.push_back(pc.run);
  }
  nd.Formats = formats;
  nd.Formats.resize(nd.Paragraphs.size());
  SetDocument(nd);
  int pos = 0;
  // The list has been edited by now, so its start up to the end of the new pieces measures the new
  // caret position, with two for each mark.
  for (size_t k = 0; k < a + in.size(); ++k) pos += all[k].mark ? 2 : 1;
  SelStart = pos;
  SelLength = 0;
  Modified = true;
}

// The picture is loaded before the text is touched, so bytes that fail to load leave the document
// as it was.
void TRichEdit::InsertPicture(const std::string& bytes) {
  TPicture pic;
  pic.LoadFromBytes(bytes, "");
  std::string stored = bytes;
  // The RTF writer knows only PNG and JPEG, so other kinds are converted to PNG once, here.
  if (pic.Kind() != TGraphicKind::Png && pic.Kind() != TGraphicKind::Jpeg) stored = pic.Bitmap().PngBytes();
  ReplaceSel(std::string(1, kRichPicture));
  // The character just written becomes the picture.
  SelStart -= 1;
  // Selecting just that character makes ChangeSelRuns split it off as a run of its own, which then
  // receives the bytes and the size.
  SelLength = 1;
  ChangeSelRuns([&](TRichRun& r) {
    r.Picture = stored;
    r.PictureWidth = pic.Width();
    r.PictureHeight = pic.Height();
  });
  SelStart += 1;
  SelLength = 0;
}

// To be called before a change, as it stores the whole document as it stands, with the caret. At
// most 100 states are kept, the oldest going first. A new change also makes the undone states
// useless, so they are dropped.
void TRichEdit::SaveUndo(const std::string& name) {
  undo_.push_back({name, Document(), SelStart});
  if (undo_.size() > 100) undo_.erase(undo_.begin());
  redo_.clear();
}

void TRichEdit::Undo() {
  if (undo_.empty()) return;
  Stato s = undo_.back();
  undo_.pop_back();
  // The present state goes to the other list under the same name before the old one is put back,
  // so that Redo can return to it.
  redo_.push_back({s.Name, Document(), SelStart});
  SetDocument(s.Doc);
  SelStart = s.SelStart;
  SelLength = 0;
  Modified = true;
}

// The mirror of Undo: the state being left goes back on the undo list. It is pushed directly,
// since SaveUndo would empty the redo list.
void TRichEdit::Redo() {
  if (redo_.empty()) return;
  Stato s = redo_.back();
  redo_.pop_back();
  undo_.push_back({s.Name, Document(), SelStart});
  SetDocument(s.Doc);
  SelStart = s.SelStart;
  SelLength = 0;
  Modified = true;
}

void TRichEdit::ClearUndo() {
  undo_.clear();
  redo_.clear();
}

// Searches from position da, selects the match and returns its start, or returns -1 and leaves the
// selection alone. An empty text is never found, and a start outside the text is brought to its
// nearest end.
int TRichEdit::FindText(const std::string& text, int da, bool matchCase, bool wholeWord) {
  if (text.empty()) return -1;
  const std::string all = Text();
  auto low = [](std::string x) {
    for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return x;
  };
  const std::string hay = matchCase ? all : low(all), needle = matchCase ? text : low(text);
  // Bytes from 0xC0 up count as letters, because that is where Windows-1252 has its accented ones.
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; };
  size_t at = static_cast<size_t>(std::clamp(da, 0, static_cast<int>(hay.size())));
  while ((at = hay.find(needle, at)) != std::string::npos) {
    // A whole word needs an end of the text or a non-letter on both sides. Looking for "art" in
    // "cart art", the match at 1 is refused because of the c and the one at 5 is taken.
    const bool start = at == 0 || !word(hay[at - 1]);
    const bool end = at + needle.size() >= hay.size() || !word(hay[at + needle.size()]);
    if (!wholeWord || (start && end)) {
      SelStart = static_cast<int>(at);
      SelLength = static_cast<int>(needle.size());
      return SelStart;
    }
    // Moves on by one character and not by the whole match, so an overlapping match is tried as
    // well.
    ++at;
  }
  return -1;
}

// A selection that starts outside the text gives an empty string; one that runs past the end is
// cut there.
std::string TRichEdit::SelText() const {
  std::string t = Text();
  if (SelStart < 0 || SelStart >= static_cast<int>(t.size())) return "";
  return t.substr(static_cast<size_t>(SelStart), static_cast<size_t>(std::max(0, SelLength)));
}

void TRichEdit::SelectAll() {
  SelStart = 0;
  SelLength = static_cast<int>(Text().size());
}

void TRichEdit::ClearSelection() {
  if (ReadOnly || SelLength <= 0) return;
  std::string t = Text();
  if (SelStart >= static_cast<int>(t.size())) return;
  t.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelLength));
  // Text ends with a line end per line; keep the last line's own.
  Text = t;
  SelLength = 0;
}

void TRichEdit::CopyToClipboard() {
  // Without a selection the clipboard keeps what it had.
  if (SelLength > 0) Clipboard().SetAsText(SelText());
}
void TRichEdit::CutToClipboard() {
  // The copy has to come first, because clearing sets the selection to zero.
  CopyToClipboard();
  ClearSelection();
}
void TRichEdit::PasteFromClipboard() {
  if (ReadOnly) return;
  // A picture is preferred when the clipboard has one, and its insertion handles the selection
  // itself.
  if (Clipboard().HasPicture()) {
    InsertPicture(Clipboard().AsBitmap().PngBytes());
    return;
  }
  std::string t = Text();
  const size_t at = static_cast<size_t>(std::clamp(SelStart, 0, static_cast<int>(t.size())));
  // The length to remove is limited to what follows the insertion point, so a stale selection
  // cannot reach past the end.
  t.erase(at, static_cast<size_t>(std::max(0, std::min<int>(SelLength, static_cast<int>(t.size() - at)))));
  std::string c = Clipboard().AsText();
  t.insert(at, c);
  Text = t;
  SelStart = static_cast<int>(at + c.size());
  SelLength = 0;
}

// Cuts the runs at the edges of the selection in the same way as ChangeSelRuns and gives the font
// to the part inside; nothing happens without a selection.
void TRichEdit::SetSelFont(const TFont& f) {
  if (SelLength <= 0) return;
  std::vector<TRichParagraph> ps = Paragraphs();
  const int a = SelStart, z = SelStart + SelLength;
  int off = 0;
  for (auto& p : ps) {
    TRichParagraph np;
    for (auto& r : p) {
      const int rs = off, re = off + static_cast<int>(r.Text.size());
      const int s = std::clamp(a, rs, re), e = std::clamp(z, rs, re);
      if (s > rs) np.push_back({r.Text.substr(0, static_cast<size_t>(s - rs)), r.Font});
      if (e > s) np.push_back({r.Text.substr(static_cast<size_t>(s - rs), static_cast<size_t>(e - s)), f});
      if (re > e) np.push_back({r.Text.substr(static_cast<size_t>(e - rs)), r.Font});
      off = re;
    }
    p = np;
    off += 2;  // CR LF
  }
  SetParagraphs(ps);
  Modified = true;
}

std::string TRichEdit::Rtf() const { return WriteRtfDocument(Document()); }

// A file that cannot be read, is too big or is damaged RTF throws before anything in the editor is
// changed.
void TRichEdit::LoadFromFile(const std::string& path) {
  std::string b;
  switch (ReadRegularFile(path, b, kMaxTextFileBytes)) {
    case TBoundedRead::Done:
      break;
    case TBoundedRead::TooBig:
      throw std::runtime_error("Il file " + path + " è troppo grande per essere aperto (oltre " +
                               std::to_string(kMaxTextFileBytes >> 20) + " MB)");
    case TBoundedRead::Failed:
      throw std::runtime_error("Impossibile aprire il file " + path);
  }
  // RTF is recognised by its first five characters, whatever the file is called. In plain text
  // mode it is shown as source.
  if (!PlainText && b.compare(0, 5, "{\\rtf") == 0) {
    TRichDocument d;
    try {
      d = ReadRtfDocument(b, Font);
    } catch (const std::runtime_error& e) {
      // A damaged file leaves the open text as it was.
      throw std::runtime_error("Il file " + path + " non è un documento RTF valido (" + e.what() + ")");
    }
    SetDocument(d);
  } else {
    // Old runs have to go, or a line that happened to match the previous text would take over its
    // look.
    formats_.clear();
    paras_.clear();
    Lines.SetText(b);
  }
  // These come after the new content, because setting the lines marks the editor as modified and
  // the stored undo states belong to the previous text.
  ClearUndo();
  SelStart = SelLength = 0;
  Modified = false;
}

void TRichEdit::SaveToFile(const std::string& path) const {
  // Modified is not touched here, as the method is const.
  std::string data = PlainText ? Lines.Text() : Rtf();
  // Written aside and put in place at the end: a failure or a crash leaves the old file whole.
  TFileAside out;
  if (!out.Create(path)) throw std::runtime_error("Impossibile creare il file " + path);
  if (!out.Write(data.data(), data.size()) || !out.Commit())
    throw std::runtime_error("Errore di scrittura del file " + path);
}

namespace ExtCtrls2 {
namespace {
// A piece of a printed line: a word, the blanks after it, or a picture, of one run.
struct PezzoStampa {
  // Points into the paragraph being printed, so the document must outlive the pieces; Print keeps
  // its copy until the end.
  const TRichRun* Run = nullptr;
  std::string Testo;
  // In tenths of a millimetre, like the other print measures.
  int Larghezza = 0;
  bool Spazio = false;  // blanks: dropped at the start of a wrapped line, not counted at its end
};
// The pieces of one line and what it needs.
struct RigaStampa {
  std::vector<PezzoStampa> Pezzi;
  int Altezza = 0;
};

// At 96 pixels an inch, 96 pixels give 254 tenths of a millimetre.
int Decimi(int pixel) { return static_cast<int>(int64_t{pixel} * 254 / 96); }  // pictures: screen pixels
// A 10 point font gives 10 * 254 * 12 / 720 = 42 tenths of a millimetre.
int AltezzaTesto(const TFont& f) { return f.Size * 254 * 12 / 720; }  // points to tenths, 20% leading

// The pieces of a paragraph, measured on the canvas: tabs stop every eight characters of the
// paragraph; a word wider than the whole line is cut where the line ends.
std::vector<PezzoStampa> PezziParagrafo(const TRichParagraph& para, TCanvas& c, int larghezzaRiga) {
  std::vector<PezzoStampa> pezzi;
  size_t colonna = 0;
  for (const auto& r : para) {
    if (r.Hidden) continue;
    if (!r.Picture.empty()) {
      pezzi.push_back({&r, "", Decimi(r.PictureWidth), false});
      // A picture counts as one column for the tab stops that follow.
      ++colonna;
      continue;
    }
    // The font must be on the canvas before the widths are measured.
    c.Font = r.Font;
    std::string t;
    for (char ch : r.Text) {
      // A tab becomes blanks up to the next multiple of eight: five at column 3, eight at column
      // 8.
      const std::string aggiunta = ch == '\t' ? std::string(8 - colonna % 8, ' ') : std::string(1, ch);
      colonna += aggiunta.size();
      t += aggiunta;
    }
    size_t i = 0;
    while (i < t.size()) {
      // The text is split into stretches of blanks and of other characters, in turn, so a line can
      // only break between them.
      const bool spazio = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && (t[j] == ' ') == spazio) ++j;
      std::string parte = t.substr(i, j - i);
      i = j;
      // A word longer than a line goes on in pieces that each fit one.
      while (!spazio && parte.size() > 1 && c.TextWidth(parte) > larghezzaRiga) {
        // At least one character is taken each time, so the loop ends even when the line is
        // narrower than a letter.
        size_t n = 1;
        while (n + 1 < parte.size() && c.TextWidth(parte.substr(0, n + 1)) <= larghezzaRiga) ++n;
        pezzi.push_back({&r, parte.substr(0, n), c.TextWidth(parte.substr(0, n)), false});
        parte.erase(0, n);
      }
      pezzi.push_back({&r, parte, c.TextWidth(parte), spazio});
    }
  }
  return pezzi;
}

// The pieces put into lines: a line takes words while they fit; blanks never start a wrapped line.
std::vector<RigaStampa> RigheParagrafo(const std::vector<PezzoStampa>& pezzi, int primaLarghezza, int altreLarghezza) {
  // Starts with one line, so an empty paragraph still takes up a line's height in Print.
  std::vector<RigaStampa> righe(1);
  int usata = 0, spazi = 0;  // width of the line's words and of the blanks waiting after them
  for (const PezzoStampa& p : pezzi) {
    RigaStampa& riga = righe.back();
    const int larghezza = righe.size() == 1 ? primaLarghezza : altreLarghezza;
    if (p.Spazio) {
      // Blanks at the start of the paragraph are kept as an indent typed by hand; at the start of
      // a wrapped line they are dropped.
      if (!riga.Pezzi.empty() || righe.size() == 1) {
        riga.Pezzi.push_back(p);
        spazi += p.Larghezza;
      }
      continue;
    }
    // With 60 used, 5 of blanks and a word of 40, a line of 100 is over by 5 and the word moves
    // down. An empty line takes any word, so a wide one cannot cause endless new lines.
    if (!riga.Pezzi.empty() && usata + spazi + p.Larghezza > larghezza) {
      while (!riga.Pezzi.empty() && riga.Pezzi.back().Spazio) riga.Pezzi.pop_back();
      righe.emplace_back();
      usata = spazi = 0;
    }
    // Fetched again, because adding a line may have moved the list and left riga dangling.
    righe.back().Pezzi.push_back(p);
    // The waiting blanks count only now that a word follows them.
    usata += spazi + p.Larghezza;
    spazi = 0;
  }
  // Blanks at the end would push right aligned text off the edge and take a share of the justified
  // space. The height of a line is that of its tallest piece.
  for (RigaStampa& r : righe) {
    while (!r.Pezzi.empty() && r.Pezzi.back().Spazio) r.Pezzi.pop_back();
    for (const PezzoStampa& p : r.Pezzi)
      r.Altezza = std::max(r.Altezza, p.Run->Picture.empty() ? AltezzaTesto(p.Run->Font) : Decimi(p.Run->PictureHeight));
  }
  return righe;
}
}  // namespace
}  // namespace ExtCtrls2

void TRichEdit::Print(const std::string& title) {
  using namespace ExtCtrls2;
  TPrinter& p = Printer();
  p.Title = title;
  p.BeginDoc();
  TCanvas& c = p.Canvas();
  // Ten units a millimetre for all that follows, so the margin of 150 is 15 millimetres and 72
  // points are 254 units.
  c.SetUnitsPerMillimetre(10);
  const int margin = 150;
  const int right = p.PageWidth() * 254 / TPrinter::kDotsPerInch - margin;
  const int bottom = p.PageHeight() * 254 / TPrinter::kDotsPerInch - margin;
  auto punti = [](int pt) { return pt * 254 / 72; };
  int y = margin;
  const TRichDocument d = Document();
  for (size_t k = 0; k < d.Paragraphs.size(); ++k) {
    const TParaAttributes& pa = d.Formats[k];
    // The first line starts at the first indent, the others at the left indent after it; a line
    // keeps at least a centimetre, whatever the indents say.
    const int destra = right - punti(pa.RightIndent);
    const int primo = margin + punti(pa.FirstIndent);
    const int altri = std::max(margin, primo + punti(pa.LeftIndent));
    const int primaLarghezza = std::max(100, destra - primo), altreLarghezza = std::max(100, destra - altri);
    // Long words are cut to the narrower of the two widths, so a piece fits whichever line it ends
    // up on.
    const std::vector<PezzoStampa> pezzi = PezziParagrafo(d.Paragraphs[k], c, std::min(primaLarghezza, altreLarghezza));
    const std::vector<RigaStampa> righe = RigheParagrafo(pezzi, primaLarghezza, altreLarghezza);
    y += punti(pa.SpaceBefore);
    for (size_t n = 0; n < righe.size(); ++n) {
      const RigaStampa& riga = righe[n];
      // A line without pieces takes the height of the editor's font; the line spacing then works
      // as a minimum.
      int altezza = riga.Altezza > 0 ? riga.Altezza : AltezzaTesto(Font);
      altezza = std::max(altezza, punti(pa.LineSpacing));
      // The second condition stops a line taller than the page from leaving an empty page before
      // it.
      if (y + altezza > bottom && y > margin) {
        p.NewPage();
        y = margin;
      }
      const int sinistra = n == 0 ? primo : altri;
      int larghezza = 0, spazi = 0;
      for (const PezzoStampa& pz : riga.Pezzi) {
        larghezza += pz.Larghezza;
        if (pz.Spazio) ++spazi;
      }
      int x = sinistra;
      // The maximum keeps a line that is too wide from starting to the left of its indent.
      if (pa.Alignment == raCenter) x = std::max(sinistra, (sinistra + destra - larghezza) / 2);
      if (pa.Alignment == raRight) x = std::max(sinistra, destra - larghezza);
      // Justified: the blanks of every line but the last share what is left of the line.
      const bool giustifica = pa.Alignment == raJustify && n + 1 < righe.size() && spazi > 0;
      int resto = giustifica ? std::max(0, destra - sinistra - larghezza) : 0;
      for (const PezzoStampa& pz : riga.Pezzi) {
        const TRichRun& r = *pz.Run;
        if (!r.Picture.empty()) {
          TPicture pic;
          try {
            pic.LoadFromBytes(r.Picture, title);
            c.StretchDraw(Rect(x, y, x + pz.Larghezza, y + Decimi(r.PictureHeight)), pic);
          } catch (const EInvalidGraphic&) {
            // A damaged picture leaves its place empty.
          }
        } else if (!pz.Spazio) {
          c.Font = r.Font;
          c.TextOut(x, y, pz.Testo);
        }
        // Moves on for blanks and damaged pictures too, so what follows keeps its place.
        x += pz.Larghezza;
        if (giustifica && pz.Spazio) {
          // Dividing by the blanks still to come uses up the rest exactly: 10 units over three
          // blanks give 3, 3 and 4.
          const int quota = resto / spazi--;
          x += quota;
          resto -= quota;
        }
      }
      y += altezza;
    }
    y += punti(pa.SpaceAfter);
  }
  p.EndDoc();
}

// Returns the start and length of each address, in order and without overlaps.
std::vector<std::pair<int, int>> FindUrls(const std::string& line) {
  static const char* const kPrefissi[] = {"http://", "https://", "ftp://", "mailto:", "www."};
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // Only the line is put in lower case for the comparison, so the prefixes above have to be
  // written in lower case.
  auto startsAt = [&](size_t at, const char* p) {
    for (size_t k = 0; p[k]; ++k)
      if (at + k >= line.size() || lower(line[at + k]) != p[k]) return false;
    return true;
  };
  auto ends = [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\'';
  };
  std::vector<std::pair<int, int>> out;
  size_t i = 0;
  while (i < line.size()) {
    // An address starts a word: "xwww.a.it" is no link.
    const bool inizioParola = i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1]));
    const char* trovato = nullptr;
    if (inizioParola)
      for (const char* p : kPrefissi)
        if (startsAt(i, p)) {
          trovato = p;
          break;
        }
    if (!trovato) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < line.size() && !ends(line[j])) ++j;
    while (j > i && std::strchr(".,;:!?)]}", line[j - 1])) --j;
    // A prefix with nothing after it is no link.
    if (j > i + std::strlen(trovato)) out.emplace_back(static_cast<int>(i), static_cast<int>(j - i));
    i = std::max(j, i + 1);
  }
  return out;
}

// Worked out anew from the lines at each call, so there is nothing to keep up to date after an
// edit. Empty when detection is off.
std::vector<TRichEdit::TLink> TRichEdit::Links() const {
  std::vector<TLink> out;
  if (!AutoURLDetect) return out;
  for (int l = 0; l < Lines.Count(); ++l)
    for (auto [a, n] : FindUrls(Lines[l])) out.push_back({l, a, n, Lines[l].substr(static_cast<size_t>(a), static_cast<size_t>(n))});
  return out;
}

// A link covers the columns from its start up to, but not including, start plus length: start 4
// and length 8 take 4 to 11. Returns whether a link was there.
bool TRichEdit::ClickAt(int line, int col) {
  for (const TLink& k : Links())
    if (k.Line == line && col >= k.Start && col < k.Start + k.Length) {
      Fire(OnURLClick, this, k.URL);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- web browser

TWebBrowser::TWebBrowser(TWinControl* parent) : TWinControl(parent) {
  Width = 300;
  Height = 150;
  TabStop = true;
}

// One handler shared by all browsers, returned by reference so the program can set it. It returns
// true when it has dealt with the printing.
std::function<bool(const std::string&, const std::string&)>& TWebBrowser::PrintHandler() {
  static std::function<bool(const std::string&, const std::string&)> h;
  return h;
}

// Takes the states from before the move and fires only for a button whose state differs, so the
// callers must read them before changing pos_.
void TWebBrowser::NotifyStates(bool back0, bool fwd0) {
  if (CanGoForward() != fwd0) Fire(OnCommandStateChange, this, static_cast<int>(CSC_NAVIGATEFORWARD), CanGoForward());
  if (CanGoBack() != back0) Fire(OnCommandStateChange, this, static_cast<int>(CSC_NAVIGATEBACK), CanGoBack());
}

// Moves within the history without changing it; pos must be a valid index, which GoBack and
// GoForward check first.
void TWebBrowser::Go(int pos) {
  const bool back0 = CanGoBack(), fwd0 = CanGoForward();
  pos_ = pos;
  Navigations.push_back(history_[static_cast<size_t>(pos)]);
  Changed();
  NotifyStates(back0, fwd0);
  Fire(OnNavigateComplete, this);
}

void TWebBrowser::Navigate(const std::string& url) {
  // The address already shown is loaded again without a new history entry, so the states of the
  // two buttons cannot change.
  if (pos_ >= 0 && history_[static_cast<size_t>(pos_)] == url) {
    Navigations.push_back(url);
    Changed();
    Fire(OnNavigateComplete, this);
    return;
  }
  const bool back0 = CanGoBack(), fwd0 = CanGoForward();
  // Drops the entries ahead of the present one: with a, b, c and the position at b, going to d
  // leaves a, b, d. With no page yet pos_ is -1 and the size is 0.
  history_.resize(static_cast<size_t>(pos_ + 1));
  history_.push_back(url);
  pos_ = static_cast<int>(history_.size()) - 1;
  Navigations.push_back(url);
  Changed();
  NotifyStates(back0, fwd0);
  Fire(OnNavigateComplete, this);
}

void TWebBrowser::GoBack() {
  if (CanGoBack()) Go(pos_ - 1);
}
void TWebBrowser::GoForward() {
  if (CanGoForward()) Go(pos_ + 1);
}

void TWebBrowser::Print() {
  if (LocationURL().empty()) return;
  TPrintDialog d;
  if (!d.Execute()) return;
  // The address is added to Prints only if there is no handler or the handler returned false.
  if (PrintHandler() && PrintHandler()(LocationURL(), d.PrinterName)) return;
  Prints.push_back(LocationURL());
}

// ---------------------------------------------------------------- clipboard

namespace {
// Built at first use, so the clipboard works even when called while other static objects are being
// set up.
TClipboard::Provider& ClipboardProvider() {
  static TClipboard::Provider p;
  return p;
}
std::string& ClipboardMemory() {
  static std::string s;
  return s;
}
TBitmap& ClipboardPicture() {
  static TBitmap b;
  return b;
}
}  // namespace

// Each operation uses the provider's function if that one is set, and otherwise the program's own
// memory; a provider may therefore supply only some of them.
std::string TClipboard::AsText() const {
  const Provider& p = ClipboardProvider();
  return p.Get ? p.Get() : ClipboardMemory();
}
void TClipboard::SetAsText(const std::string& s) {
  const Provider& p = ClipboardProvider();
  if (p.Set) {
    p.Set(s);
  } else {
    ClipboardMemory() = s;
    // The memory holds either a text or a picture: storing one clears the other, so HasPicture
    // style questions cannot see stale content.
    ClipboardPicture() = TBitmap();
  }
}
TBitmap TClipboard::AsBitmap() const {
  const Provider& p = ClipboardProvider();
  return p.GetBitmap ? p.GetBitmap() : ClipboardPicture();
}
void TClipboard::SetAsBitmap(const TBitmap& b) {
  const Provider& p = ClipboardProvider();
  if (p.SetBitmap) {
    p.SetBitmap(b);
  } else {
    ClipboardPicture() = b;
    ClipboardMemory().clear();
  }
}
void TClipboard::SetProvider(Provider p) { ClipboardProvider() = std::move(p); }
TClipboard& Clipboard() {
  static TClipboard c;
  return c;
}

// ---------------------------------------------------------------- scroll box

TScrollBox::TScrollBox(TWinControl* parent) : TWinControl(parent) { TabStop = false; }

// The right and bottom edges of the visible controls farthest out; an empty box gives 0, 0.
TSize TScrollBox::ContentSize() const {
  TSize s{0, 0};
  for (const TControl* c : Controls()) {
    if (!c->Visible) continue;
    s.cx = std::max(s.cx, c->Left + c->Width);
    s.cy = std::max(s.cy, c->Top + c->Height);
  }
  return s;
}

void TScrollBox::ScrollTo(int x, int y) {
  const TSize s = ContentSize();
  // Content 500 wide in a client area of 300 allows 0 to 200. Content that fits allows only 0.
  x = std::clamp(x, 0, std::max(0, s.cx - ClientWidth()));
  y = std::clamp(y, 0, std::max(0, s.cy - ClientHeight()));
  // A request that ends at the same place neither redraws nor fires OnScroll.
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  Changed();
  Fire(OnScroll, this);
}

// ---------------------------------------------------------------- kinds

namespace ExtCtrls2 {
// The constant exists so that the registration runs while the program starts, before any form asks
// for a control by its class name.
const bool kTipi = RegisterControlKinds({
    {"TLabeledEdit", [](TForm& f) -> TControl* { return f.Create<TLabeledEdit>(&f); }},
    {"TSplitter", [](TForm& f) -> TControl* { return f.Create<TSplitter>(&f); }},
    {"TRichEdit", [](TForm& f) -> TControl* { return f.Create<TRichEdit>(&f); }},
    {"TWebBrowser", [](TForm& f) -> TControl* { return f.Create<TWebBrowser>(&f); }},
    {"TScrollBox", [](TForm& f) -> TControl* { return f.Create<TScrollBox>(&f); }},
});
}  // namespace ExtCtrls2
