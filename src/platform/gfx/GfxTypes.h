/*
 * Plain values for colour, geometry and fonts that carry no resources and compare member by
 * member. A TColor holds either its own channel bytes or, when the top byte is 0xFF, an index that
 * ResolveColor looks up. The channel getters only shift and mask, so a system colour has to pass
 * through ResolveColor before it is split. Rectangles store edges rather than sizes.
 */
#pragma once
// Small value types shared by the canvas, the pictures and the form layer.
#include <cstdint>
#include <string>

// Colours are 32-bit values 0x00BBGGRR; 0xFF0000nn are system colours resolved by ResolveColor.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
// Not a drawable "nothing": ResolveColor only drops the top byte, so this becomes white (0xFFFFFF)
// and clDefault becomes black. Compare with clNone before resolving.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours (index in the low byte).
constexpr TColor clScrollBar = 0xFF000000;
constexpr TColor clBackground = 0xFF000001;
constexpr TColor clActiveCaption = 0xFF000002;
constexpr TColor clInactiveCaption = 0xFF000003;
constexpr TColor clMenu = 0xFF000004;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowFrame = 0xFF000006;
constexpr TColor clMenuText = 0xFF000007;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clCaptionText = 0xFF000009;
constexpr TColor clActiveBorder = 0xFF00000A;
constexpr TColor clInactiveBorder = 0xFF00000B;
constexpr TColor clAppWorkSpace = 0xFF00000C;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clInactiveCaptionText = 0xFF000013;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor cl3DDkShadow = 0xFF000015;
constexpr TColor cl3DLight = 0xFF000016;
constexpr TColor clInfoText = 0xFF000017;
// Index 0x18 (24) is the last entry of ResolveColor's table; a higher index resolves to black.
constexpr TColor clInfoBk = 0xFF000018;

// The RGB value (0x00BBGGRR) of a colour, system colours resolved to the classic scheme.
TColor ResolveColor(TColor c);
// Unresolved, clBtnFace gives 0x0F here, which is its index; resolved to 0xF0F0F0 it gives 0xF0.
inline uint8_t GetRValue(TColor c) { return c & 0xFF; }
inline uint8_t GetGValue(TColor c) { return (c >> 8) & 0xFF; }
inline uint8_t GetBValue(TColor c) { return (c >> 16) & 0xFF; }
inline TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0, cy = 0;
  bool operator==(const TSize&) const = default;
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // Right and bottom are outside: with Left 0 and Right 10, X 9 is in and 10 is not. An empty or
  // inverted rectangle contains no point.
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
// Takes a size where Rect takes edges: Bounds(10, 20, 30, 40) has Right 40 and Bottom 60.
inline TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }

// Single bits to be combined with |: bold and underlined is 1 | 4 = 5.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

struct TFont {
  std::string Name = "Tahoma";  // Windows name; the canvas maps it to an installed font
  int Size = 8;                 // points
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  // Colours compare unresolved, so a font in clBlack differs from one in clWindowText although
  // both resolve to black.
  bool operator==(const TFont&) const = default;
  bool Bold() const { return Style & fsBold; }
  bool Italic() const { return Style & fsItalic; }
  bool Underline() const { return Style & fsUnderline; }
};
