#pragma once
// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104): a keyed checksum that only the holder of the key
// can make, with which a station tells the posting journals it wrote itself from any other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sha256 {

using TDigest = std::array<uint8_t, 32>;

class TSha256 {
 public:
  TSha256();
  void Aggiungi(const void* p, size_t n);
  void Aggiungi(const std::string& s) { Aggiungi(s.data(), s.size()); }
  TDigest Fine();  // the digest; the object is then spent

 private:
  void Blocco(const uint8_t* b);
  uint32_t h_[8];
  uint8_t buf_[64];
  size_t inBuf_ = 0;
  uint64_t totale_ = 0;
};

TDigest Digest(const std::string& s);

// HMAC-SHA256 of a message given in pieces, one key.
class THmac {
 public:
  explicit THmac(const std::string& chiave);
  void Aggiungi(const void* p, size_t n) { interno_.Aggiungi(p, n); }
  void Aggiungi(const std::string& s) { interno_.Aggiungi(s); }
  TDigest Fine();

 private:
  TSha256 interno_;
  uint8_t esterna_[64];
};

TDigest Hmac(const std::string& chiave, const std::string& messaggio);

// Compared in a time that does not depend on where they differ.
bool Uguali(const TDigest& a, const TDigest& b);

}  // namespace sha256
