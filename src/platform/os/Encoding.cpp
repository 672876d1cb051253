#include "platform/os/Encoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Code points of the bytes 0x80..0x9F; the five bytes Windows leaves undefined keep
// their C1 code point so that every byte survives a round trip.
const uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int ByteOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// Decodes one well-formed UTF-8 sequence at s[i]; returns its length, 0 when malformed.
size_t DecodeUtf8(const std::string& s, size_t i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t len;
  uint32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// The number of bytes below 0x80 from s[i] on, eight at a time: most texts are plain ASCII and
// are copied in runs instead of byte by byte.
size_t AsciiRun(const std::string& s, size_t i) {
  size_t j = i;
  for (uint64_t w; j + 8 <= s.size(); j += 8) {
    std::memcpy(&w, s.data() + j, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) ++j;
  return j - i;
}

// s converted: runs of ASCII bytes copied as they are, every other byte handed to altro(s, i, out),
// which appends what it stands for and returns the index after it. A plain ASCII text is returned
// as it is.
template <class Altro>
std::string Converti(const std::string& s, size_t riserva, Altro altro) {
  size_t i = AsciiRun(s, 0);
  if (i == s.size()) return s;
  std::string out;
  out.reserve(riserva);
  out.append(s, 0, i);
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      const size_t n = AsciiRun(s, i);
      out.append(s, i, n);
      i += n;
    } else {
      i = altro(s, i, out);
    }
  }
  return out;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& s) {
  return Converti(s, s.size() + s.size() / 8, [](const std::string& t, size_t i, std::string& out) {
    const auto c = static_cast<unsigned char>(t[i]);
    PutUtf8(out, c < 0xA0 ? kHigh[c - 0x80] : c);
    return i + 1;
  });
}

std::string Utf8ToCp1252(const std::string& s) {
  return Converti(s, s.size(), [](const std::string& t, size_t i, std::string& out) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(t, i, cp);
    // Not UTF-8: the byte is kept as it is (Latin-1 above 0x9F, already Windows-1252 text).
    if (len == 0) {
      out += t[i];
      return i + 1;
    }
    const int b = ByteOf(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    return i + len;
  });
}

char UpperCp1252(char ch) {
  const unsigned char u = static_cast<unsigned char>(ch);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);  // à..þ, not ÷
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return ch;
  }
}

char LowerCp1252(char ch) {
  const unsigned char u = static_cast<unsigned char>(ch);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);  // À..Þ, not ×
  switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return ch;
  }
}
