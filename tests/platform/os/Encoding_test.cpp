#include <gtest/gtest.h>

#include "platform/os/Encoding.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(Encoding, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string utf8 = Cp1252ToUtf8(one);
    EXPECT_EQ(Utf8ToCp1252(utf8), one) << "byte " << b;
    all += one;
  }
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

// Plain runs are copied eight bytes at a time: a byte above 0x7F at any place of a word, and
// words cut by the end, convert as the byte alone does.
TEST(Encoding, NonAsciiAtEveryPlaceOfALongText) {
  for (size_t prima = 0; prima <= 17; ++prima)
    for (size_t dopo = 0; dopo <= 17; dopo += 3) {
      const std::string a(prima, 'a'), b(dopo, 'b');
      const std::string testo = a + "\xE0" + b + "\x80" + a;
      const std::string atteso = a + "\xC3\xA0" + b + "\xE2\x82\xAC" + a;
      EXPECT_EQ(Cp1252ToUtf8(testo), atteso) << prima << " " << dopo;
      EXPECT_EQ(Utf8ToCp1252(atteso), testo) << prima << " " << dopo;
      EXPECT_EQ(Utf8ToCp1252(a + "\xE0" + b), a + "\xE0" + b);  // not UTF-8: kept
      EXPECT_EQ(Cp1252ToUtf8(a + b), a + b);
      EXPECT_EQ(Utf8ToCp1252(a + b), a + b);
    }
}

TEST(Encoding, HighRangeOfWindows1252) {
  // 0x80..0x9F without the five bytes Windows leaves undefined.
  std::string bytes;
  for (int b = 0x80; b <= 0x9F; ++b)
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) bytes += static_cast<char>(b);
  std::string expected = U8(u8"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
  EXPECT_EQ(Cp1252ToUtf8(bytes), expected);
  EXPECT_EQ(Utf8ToCp1252(expected), bytes);
  // The undefined bytes keep their C1 code point.
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(Encoding, SourceLiteralsAreWindows1252) {
  // Sources are compiled to Windows-1252: "già" is g, i and the byte 0xE0.
  EXPECT_EQ(std::string("già"), "gi\xE0");
  EXPECT_EQ(Cp1252ToUtf8("Esiste già una copia"), U8(u8"Esiste già una copia"));
  EXPECT_EQ(Cp1252ToUtf8("àèéìòù °€"), U8(u8"àèéìòù °€"));
}

TEST(Encoding, Utf8ThatWindows1252CannotHold) {
  // Outside the test macros: their text of the arguments must fit Windows-1252 too.
  const std::string mixed = U8(u8"a€ 中 😀 Ω");
  EXPECT_EQ(Utf8ToCp1252(mixed), "a\x80 ? ? ?");
  EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "?");  // U+0080: byte 0x80 is the euro sign
}

TEST(Encoding, BytesThatAreNotUtf8AreKept) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"gi\xE0", "gi\xE0"},                          // a Windows-1252 text passes through
      {"\xE0 x", "\xE0 x"},                          // lead byte without continuation
      {"\x80\x9F", "\x80\x9F"},                      // stray continuation bytes
      {"\xC0\xAF", "\xC0\xAF"},                      // overlong "/"
      {"\xED\xA0\x80", "\xED\xA0\x80"},              // surrogate
      {"ok\xC3", "ok\xC3"},                          // cut short at the end
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},      // beyond U+10FFFF
      {"\xC3\xA0\xE0\xC3\xA8", "\xE0\xE0\xE8"},      // valid and invalid mixed
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.in), c.out) << c.in;
}

}  // namespace
