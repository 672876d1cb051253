// Conversions between the layer's values and Qt's.
#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/Canvas.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtInternal.h"

namespace qtb {

// Turns the layer's values into Qt's and back: text, colours, fonts, keys, shortcuts, cursors,
// file filters and bitmaps. The layer keeps its text in code page 1252, and ToQ and FromQ take it
// through UTF-8 to and from QString; captions, hints and filters use them too. Both directions of
// the key conversion read one constant table, and bitmaps cross in a single pixel format. No state
// is kept between calls.
QString ToQ(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

std::string FromQ(const QString& s) { return Utf8ToCp1252(s.toStdString()); }

QString PlainCaption(const std::string& caption) { return ToQ(StripAccelerator(caption)); }

// An invalid QColor means that the control names no colour, and callers test for it with
// isValid(). The two special values are caught before ResolveColor, which handles the rest.
QColor ToQColor(TColor c) {
  if (c == clNone || c == clDefault) return QColor();
  TColor rgb = ResolveColor(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Alpha is dropped, as the layer's colour has only the three channels.
TColor FromQColor(const QColor& c) {
  return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

QFont ToQFont(const TFont& f) {
  QFont q(QString::fromStdString(MapFontName(f.Name)));
  // Negative sizes are pixel heights, as on the old platform.
  int px = f.Size < 0 ? -f.Size : static_cast<int>(std::nearbyint(f.Size * 96.0 / 72.0));
  // A Size of 10 is 13.33 and becomes 13 pixels, and -12 is 12 pixels. A Size of 0 is raised to 1,
  // because Qt refuses a pixel size of zero.
  q.setPixelSize(std::max(px, 1));
  q.setBold(f.Style & fsBold);
  q.setItalic(f.Style & fsItalic);
  q.setUnderline(f.Style & fsUnderline);
  q.setStrikeOut(f.Style & fsStrikeOut);
  return q;
}

// Starts from base, so whatever is not set here keeps its value. Qt reports a point size of -1 for
// a font set in pixels, and the pixels are then converted: 13 give 9.75, rounded to 10, the size
// that ToQFont turns into 13.
TFont FromQFont(const QFont& q, const TFont& base) {
  TFont f = base;
  f.Name = FromQ(q.family());
  if (q.pointSizeF() > 0)
    f.Size = static_cast<int>(std::nearbyint(q.pointSizeF()));
  else if (q.pixelSize() > 0)
    f.Size = static_cast<int>(std::nearbyint(q.pixelSize() * 72.0 / 96.0));
  f.Style = (q.bold() ? fsBold : 0) | (q.italic() ? fsItalic : 0) | (q.underline() ? fsUnderline : 0) |
            (q.strikeOut() ? fsStrikeOut : 0);
  return f;
}

// Only the part before the first bar is shown: "Save|Saves the file" gives "Save". Without a bar
// the whole hint is used.
QString HintText(const std::string& hint) {
  auto p = hint.find('|');
  return ToQ(p == std::string::npos ? hint : hint.substr(0, p));
}

namespace {
struct KeyPair {
  int qt;
  uint16_t vk;
};
// Read in both directions, and the first match wins, so the order counts: VK_TAB goes back to
// Key_Tab and not to Key_Backtab, VK_RETURN to Key_Return and not to Key_Enter. A second Qt key
// for the same code belongs after the preferred one.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},       {Qt::Key_Print, 44},          {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},       {Qt::Key_ScrollLock, 145},    {Qt::Key_Semicolon, 186},
    {Qt::Key_Plus, 187},          {Qt::Key_Comma, 188},         {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},        {Qt::Key_Slash, 191},         {Qt::Key_Apostrophe, 222},
};
}  // namespace

// Digits, letters and F1 to F12 are consecutive on both sides and are converted by offset: Key_C
// is 2 after Key_A, hence 'C'. Others come from the table, and 0 means no equivalent.
uint16_t VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const KeyPair& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  return 0;
}

int QtKeyOf(uint16_t vk) {
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;
  return 0;
}

// Other modifiers, such as Meta, are dropped.
TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

// The low 13 bits hold the key and the flags above them the modifiers: scCtrl with 'S' gives
// Ctrl+S. A key without an equivalent gives an empty sequence, whatever the modifiers.
QKeySequence KeySequenceOf(TShortCut sc) {
  int key = QtKeyOf(sc & 0x1FFF);
  if (!key) return QKeySequence();
  int mods = 0;
  if (sc & scShift) mods |= Qt::SHIFT;
  if (sc & scCtrl) mods |= Qt::CTRL;
  if (sc & scAlt) mods |= Qt::ALT;
  return QKeySequence(key | mods);
}

// isDefault is written on every call, so it must not be null. It tells an arrow that was asked for
// from the arrow returned for a cursor not listed here.
Qt::CursorShape CursorShapeOf(TCursor c, bool* isDefault) {
  *isDefault = false;
  switch (c) {
    case crArrow: return Qt::ArrowCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    default: *isDefault = true; return Qt::ArrowCursor;
  }
}

QStringList FileFilters(const std::string& filter) {
  // Pairs of description and patterns; the old platform's "*.*" means every file, which on this
  // system is "*" (a name need not have a dot).
  QStringList out;
  std::vector<std::string> parts;
  size_t i = 0;
  // The <= lets the piece after a final bar count as a part, even when empty.
  while (i <= filter.size()) {
    size_t j = filter.find('|', i);
    if (j == std::string::npos) j = filter.size();
    parts.push_back(filter.substr(i, j - i));
    i = j + 1;
  }
  // Takes the parts two by two and leaves out a last one without a partner.
  // "Testo|*.txt;*.doc|Tutti|*.*" gives "Testo (*.txt *.doc)" and "Tutti (*)". There is one entry
  // per pair, in order, and RunFileDialog relies on this to match FilterIndex.
  for (size_t k = 0; k + 1 < parts.size(); k += 2) {
    QStringList pats;
    for (const QString& p : ToQ(parts[k + 1]).split(';', Qt::SkipEmptyParts)) {
      QString t = p.trimmed();
      pats << (t == "*.*" ? QStringLiteral("*") : t);
    }
    if (pats.isEmpty()) pats << QStringLiteral("*");
    QString desc = ToQ(parts[k]).trimmed();
    // Qt reads the patterns from the parentheses at the end: a description that lists them
    // already ("Testo (*.txt)") loses its own list, which would show twice.
    if (desc.endsWith(')') && desc.lastIndexOf('(') > 0) desc = desc.left(desc.lastIndexOf('(')).trimmed();
    out << desc + QStringLiteral(" (") + pats.join(' ') + QStringLiteral(")");
  }
  return out;
}

// Makes no copy: the image reads the bitmap's own pixels, so it is valid only while the bitmap
// lives and keeps its buffer. Use ImageOf for an image that must last longer.
QImage ViewOf(const TBitmap& b) {
  if (b.Empty()) return QImage();
  return QImage(b.Bits(), b.Width(), b.Height(), b.Stride(), QImage::Format_ARGB32_Premultiplied);
}

QImage ImageOf(const TBitmap& b) { return ViewOf(b).copy(); }

TBitmap BitmapOf(const QImage& image) {
  if (image.isNull()) return TBitmap();
  const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  TBitmap b(src.width(), src.height());
  uint8_t* dst = b.MutableBits();
  // The two row lengths can differ, so rows are copied one by one, each limited to the shorter
  // length to stay inside both buffers.
  const size_t fila = static_cast<size_t>(std::min<qsizetype>(src.bytesPerLine(), b.Stride()));
  for (int y = 0; y < src.height(); ++y)
    std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(b.Stride()), src.constScanLine(y), fila);
  // The pixels were written directly through MutableBits, so the bitmap is told once the copying
  // is done.
  b.BitsChanged();
  return b;
}

}  // namespace qtb
