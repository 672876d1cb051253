#include "support/GiornaleProva.h"

#include <unistd.h>
#include <zlib.h>

#include "support/TestEnv.h"

namespace qortest {
namespace {

void U32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void I64(std::string& s, int64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}
void Testo(std::string& s, const std::string& t) {
  U32(s, static_cast<uint32_t>(t.size()));
  s += t;
}
uint32_t Crc(const std::string& s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}
std::string Riga(const std::string& path) {
  std::string s = ReadFileBytes(path);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}
std::string Inizio(char tipo, int cartella, const std::string& rel) {
  std::string c(1, tipo);
  c += static_cast<char>(cartella);
  Testo(c, rel);
  return c;
}

}  // namespace

std::string HostQui() {
  char h[256] = {};
  gethostname(h, sizeof h - 1);
  return h;
}
std::string MacchinaQui() { return Riga("/etc/machine-id"); }
std::string BootQui() { return Riga("/proc/sys/kernel/random/boot_id"); }

GiornaleProva::GiornaleProva(const std::string& descrizione, std::string host, std::string macchina, std::string boot,
                             uint32_t pid) {
  byte = "QFJ2";
  Testo(byte, descrizione);
  Testo(byte, host.empty() ? HostQui() : host);
  Testo(byte, macchina.empty() ? MacchinaQui() : macchina);
  Testo(byte, boot.empty() ? BootQui() : boot);
  U32(byte, pid);
  U32(byte, Crc(byte));
}

GiornaleProva& GiornaleProva::Record(const std::string& corpo, bool crcGiusto) {
  U32(byte, static_cast<uint32_t>(corpo.size()));
  U32(byte, Crc(corpo) ^ (crcGiusto ? 0u : 1u));
  byte += corpo;
  return *this;
}
GiornaleProva& GiornaleProva::N(int cartella, const std::string& rel) { return Record(Inizio('N', cartella, rel)); }
GiornaleProva& GiornaleProva::S(int cartella, const std::string& rel, int64_t dimensione) {
  std::string c = Inizio('S', cartella, rel);
  I64(c, dimensione);
  return Record(c);
}
GiornaleProva& GiornaleProva::B(int cartella, const std::string& rel, int64_t offset, const std::string& dati) {
  std::string c = Inizio('B', cartella, rel);
  I64(c, offset);
  return Record(c + dati);
}
GiornaleProva& GiornaleProva::K(int cartella, const std::string& rel, const std::string& tenuto) {
  std::string c = Inizio('K', cartella, rel);
  Testo(c, tenuto);
  return Record(c);
}
GiornaleProva& GiornaleProva::U(uint32_t annullate) {
  std::string c(1, 'U');
  U32(c, annullate);
  return Record(c);
}
void GiornaleProva::Scrivi(const std::string& path) const { WriteFileBytes(path, byte); }

}  // namespace qortest
