/*
 * Builds journal files as raw bytes, and rewrites a finished one with a different header. Strings
 * carry a four-byte length, and each record is a length, a checksum of its body and the body. The
 * constructor lays down the header, the record methods append to the same buffer and Scrivi puts
 * it on disk, so call order is file order. ComeVersionePrecedente splits a file into its fields,
 * rebuilds the header, then computes two keyed digests and the checksum over the result.
 */
#include "support/GiornaleProva.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/os/Sha256.h"
#include "support/TestEnv.h"

namespace qortest {
namespace {

// Lowest byte first, whatever the host's own order: 258 becomes 02 01 00 00.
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
  // One byte less than the zeroed buffer, so a name cut to fit still ends in a null.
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
  // The checksum covers all the bytes before it, so it has to be the last field of the header.
  U32(byte, Crc(byte));
}

GiornaleProva& GiornaleProva::Record(const std::string& corpo, bool crcGiusto) {
  U32(byte, static_cast<uint32_t>(corpo.size()));
  // Flipping one bit is sure to give a mismatch, while the length stays right and the end of the
  // record can still be found.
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

bool ComeVersionePrecedente(const std::string& path, const std::string& chiave) {
  const std::string b = ReadFileBytes(path);
  size_t p = 4;
  const auto n32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
  };
  // Reads one length-prefixed string at p and moves past it. When the bytes run out it returns
  // false and leaves p alone; room for the length is tested before n32 reads it.
  const auto testo = [&](std::string& t) {
    if (p + 4 > b.size() || p + 4 + n32(p) > b.size()) return false;
    t = b.substr(p + 4, n32(p));
    p += 4 + t.size();
    return true;
  };
  std::string descrizione, host, macchina, boot, titolare;
  if (b.compare(0, 4, "QFJ3") != 0 || !testo(descrizione) || !testo(host) || !testo(macchina) || !testo(boot) ||
      p + 4 > b.size())
    return false;
  const uint32_t pid = n32(p);
  p += 4;
  if (!testo(titolare) || p + 4 > b.size()) return false;
  std::vector<std::string> bloccati(n32(p));
  p += 4;
  for (std::string& n : bloccati)
    if (!testo(n)) return false;
  if (p + 4 > b.size()) return false;
  p += 4;
  // The records, whole ones only.
  size_t fine = p;
  while (fine + 8 <= b.size() && fine + 8 + n32(fine) <= b.size()) fine += 8 + n32(fine);
  // A sealed description ends with a five-byte tag and 80 bytes of seal fields.
  const size_t coda = 5 + 80;
  if (descrizione.size() < coda || descrizione.compare(descrizione.size() - coda, 5, std::string("\0QMC3", 5)) != 0)
    return false;
  std::string prima = descrizione.substr(0, descrizione.size() - coda);
  // Drops the last such tag and all that follows it. The tag begins with a null byte, so its
  // length must be given.
  if (const size_t a = prima.rfind(std::string("\0QAV1", 5)); a != std::string::npos) prima.resize(a);
  const std::string sigillo = descrizione.substr(descrizione.size() - coda);
  std::string h = "QFJ3";
  Testo(h, prima + sigillo);
  // Where the 80 seal bytes start in h: 4 of magic, 4 of length, prima, 5 of tag. With a prima of
  // 10 bytes that is 23, so the two 32-byte digests go at 39 and 71 and the fields end at 103.
  const size_t campi = 8 + prima.size() + 5;
  Testo(h, host);
  Testo(h, macchina.substr(0, macchina.find('\n')));
  Testo(h, boot);
  U32(h, pid);
  Testo(h, titolare);
  U32(h, static_cast<uint32_t>(bloccati.size()));
  for (const std::string& n : bloccati) Testo(h, n);
  const std::string record = b.substr(p, fine - p);
  if (record.empty()) {
    // Cut before its commit's records: its seal's fields stay zeros, as that version left them.
    U32(h, Crc(h));
    WriteFileBytes(path, h + b.substr(p));
    return false;
  }
  sha256::THmac g(chiave);
  g.Aggiungi("QMC3-giornale");
  g.Aggiungi(h.data(), campi + 16);
  // A digest cannot cover itself, so the 64 bytes that will hold the two digests are counted as
  // zeros; the 16 seal bytes before them count as they stand.
  const std::string zeri(64, '\0');
  g.Aggiungi(zeri);
  g.Aggiungi(h.data() + campi + 80, h.size() - campi - 80);
  g.Aggiungi(record);
  const sha256::TDigest giornale = g.Fine();
  // The kept copies of the second folder, in the order of their records.
  sha256::THmac c(chiave);
  // The second digest takes in the first, so it must be computed after it.
  c.Aggiungi("QMC3-copie");
  c.Aggiungi(giornale.data(), giornale.size());
  const std::string cartella = path.substr(0, path.rfind('/') + 1);
  for (size_t r = 0; r + 8 <= record.size(); r += 8 + n32(p + r)) {
    const std::string corpo = record.substr(r + 8, n32(p + r));
    if (corpo.size() < 6 || corpo[0] != 'K' || corpo[1] != 1) continue;
    // The body is kind, folder, length, name, length, kept name. With a name of 3 bytes, at is 9
    // and the kept name starts at 13. The low two bytes of each length are read, which is enough
    // for names under 65536 bytes.
    const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(corpo[2])) |
                       static_cast<uint32_t>(static_cast<unsigned char>(corpo[3])) << 8;
    const size_t at = 6 + n;
    const uint32_t m = static_cast<uint32_t>(static_cast<unsigned char>(corpo[at])) |
                       static_cast<uint32_t>(static_cast<unsigned char>(corpo[at + 1])) << 8;
    const sha256::TDigest d = sha256::Digest(ReadFileBytes(cartella + corpo.substr(at + 4, m)));
    c.Aggiungi(d.data(), d.size());
  }
  const sha256::TDigest copie = c.Fine();
  std::copy(giornale.begin(), giornale.end(), h.begin() + static_cast<std::ptrdiff_t>(campi + 16));
  std::copy(copie.begin(), copie.end(), h.begin() + static_cast<std::ptrdiff_t>(campi + 48));
  // Taken once both digests are in place, since it covers them too. The bytes written after it
  // include any incomplete last record, which the digests leave out.
  U32(h, Crc(h));
  WriteFileBytes(path, h + b.substr(p));
  return true;
}

}  // namespace qortest
