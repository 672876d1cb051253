#include "common/qoFileImport.h"

#include <cstdint>
#include <cstdio>

#include "platform/os/BoundedRead.h"
#include "platform/os/Encoding.h"

namespace qoFileImport {
namespace {
// Import files are the user's own, often large spreadsheets: read whole, within a generous bound.
constexpr int64_t kMassimoFileImport = int64_t{1} << 30;

// Whether the bytes are UTF-8 throughout: well-formed sequences, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool Utf8Valido(const std::string& b) {
  size_t i = 0;
  const size_t n = b.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int segue;
    uint32_t minimo;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      segue = 1, minimo = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      segue = 2, minimo = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      segue = 3, minimo = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(segue) >= n) return false;
    for (int k = 1; k <= segue; ++k) {
      const auto d = static_cast<unsigned char>(b[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(segue) + 1;
  }
  return true;
}

// The first character of a valid UTF-8 line that the code page cannot keep, as "U+XXXX" (the code
// page cannot show it either); empty when every one is kept.
std::string CarattereNonTenuto(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const size_t l = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string ch = utf8.substr(i, l);
    if (l > 1 && Cp1252ToUtf8(Utf8ToCp1252(ch)) != ch) {
      uint32_t cp = c & (l == 2 ? 0x1F : l == 3 ? 0x0F : 0x07);
      for (size_t k = 1; k < l; ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
      char u[16];
      std::snprintf(u, sizeof u, "U+%04X", static_cast<unsigned>(cp));
      return u;
    }
    i += l;
  }
  return {};
}

}  // namespace
}  // namespace qoFileImport

bool LeggiFileImport(const std::string& percorso, TFileImport& file) {
  file = {};
  std::string b;
  if (ReadRegularFile(Cp1252ToUtf8(percorso), b, qoFileImport::kMassimoFileImport) != TBoundedRead::Done) return false;
  if (b.compare(0, 3, "\xEF\xBB\xBF") == 0) b.erase(0, 3);
  file.Utf8 = qoFileImport::Utf8Valido(b);
  size_t inizio = 0;
  while (inizio < b.size()) {
    size_t fine = b.find('\n', inizio);
    if (fine == std::string::npos) fine = b.size();
    std::string riga = b.substr(inizio, fine - inizio);
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    inizio = fine + 1;
    if (file.Utf8) {
      if (file.Errore.empty()) {
        const std::string ch = qoFileImport::CarattereNonTenuto(riga);
        if (!ch.empty())
          file.Errore = "La riga " + std::to_string(file.Righe.size() + 1) + " del file contiene il carattere " + ch +
                        ", che il programma non può memorizzare";
      }
      riga = Utf8ToCp1252(riga);
    }
    file.Righe.push_back(std::move(riga));
  }
  return true;
}
