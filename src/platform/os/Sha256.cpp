/*
 * Aggiungi takes bytes in pieces of any size and gathers them into 64-byte blocks; Blocco mixes
 * each full block into the eight words of h_, and Fine pads the rest and reads the digest out of
 * those words. THmac chains two such hashes: the inner one takes a key block and then the message,
 * the outer one another key block and then the inner digest. Fine changes the state it reads, so
 * an object serves one message: first the Aggiungi calls, then Fine once.
 */
#include "platform/os/Sha256.h"

#include <algorithm>
#include <cstring>

namespace sha256 {
namespace {

constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
    0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
    0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
    0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

inline uint32_t Ruota(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

TSha256::TSha256()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void TSha256::Blocco(const uint8_t* b) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = static_cast<uint32_t>(b[4 * i]) << 24 | static_cast<uint32_t>(b[4 * i + 1]) << 16 |
           static_cast<uint32_t>(b[4 * i + 2]) << 8 | b[4 * i + 3];
  // The block's 16 big-endian words are stretched to the 64 that the rounds use. The sums here and
  // below rely on uint32_t wrapping modulo 2^32.
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = Ruota(w[i - 15], 7) ^ Ruota(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = Ruota(w[i - 2], 17) ^ Ruota(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = h_[0], b2 = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (Ruota(e, 6) ^ Ruota(e, 11) ^ Ruota(e, 25)) + ((e & f) ^ (~e & g)) + kK[i] + w[i];
    const uint32_t t2 = (Ruota(a, 2) ^ Ruota(a, 13) ^ Ruota(a, 22)) + ((a & b2) ^ (a & c) ^ (b2 & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b2;
    b2 = a;
    a = t1 + t2;
  }
  h_[0] += a;
  h_[1] += b2;
  h_[2] += c;
  h_[3] += d;
  h_[4] += e;
  h_[5] += f;
  h_[6] += g;
  h_[7] += h;
}

void TSha256::Aggiungi(const void* p, size_t n) {
  const auto* s = static_cast<const uint8_t*>(p);
  totale_ += n;
  // Bytes left from an earlier call go first. With 60 waiting and n = 10, k is 4: the block is
  // completed and mixed, and the other 6 bytes end up in buf_.
  if (inBuf_ > 0) {
    const size_t k = std::min(n, 64 - inBuf_);
    std::memcpy(buf_ + inBuf_, s, k);
    inBuf_ += k;
    s += k;
    n -= k;
    // Without this return the last lines would set inBuf_ to 0 and lose the bytes still waiting
    // for a full block.
    if (inBuf_ < 64) return;
    Blocco(buf_);
    inBuf_ = 0;
  }
  for (; n >= 64; s += 64, n -= 64) Blocco(s);
  std::memcpy(buf_, s, n);
  inBuf_ = n;
}

TDigest TSha256::Fine() {
  // Taken before the padding, which Aggiungi counts in totale_ too. A 3-byte message gets 0x80 and
  // 52 zeros to reach 56, then the 8 length bytes close the block; one of 60 bytes runs over into
  // a second block.
  const uint64_t bit = totale_ * 8;
  const uint8_t uno = 0x80, zero = 0;
  Aggiungi(&uno, 1);
  while (inBuf_ != 56) Aggiungi(&zero, 1);
  uint8_t l[8];
  for (int i = 0; i < 8; ++i) l[i] = static_cast<uint8_t>(bit >> (56 - 8 * i));
  Aggiungi(l, 8);
  TDigest d{};
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) d[static_cast<size_t>(4 * i + k)] = static_cast<uint8_t>(h_[i] >> (24 - 8 * k));
  return d;
}

TDigest Digest(const std::string& s) {
  TSha256 h;
  h.Aggiungi(s);
  return h.Fine();
}

THmac::THmac(const std::string& chiave) {
  uint8_t k[64] = {};
  // A key over 64 bytes is replaced by its digest; a shorter one keeps the zeros of k behind it.
  if (chiave.size() > 64) {
    const TDigest d = Digest(chiave);
    std::memcpy(k, d.data(), d.size());
  } else {
    std::memcpy(k, chiave.data(), chiave.size());
  }
  uint8_t interna[64];
  for (int i = 0; i < 64; ++i) {
    interna[i] = static_cast<uint8_t>(k[i] ^ 0x36);
    esterna_[i] = static_cast<uint8_t>(k[i] ^ 0x5c);
  }
  interno_.Aggiungi(interna, sizeof interna);
}

TDigest THmac::Fine() {
  const TDigest d = interno_.Fine();
  TSha256 fuori;
  fuori.Aggiungi(esterna_, sizeof esterna_);
  fuori.Aggiungi(d.data(), d.size());
  return fuori.Fine();
}

TDigest Hmac(const std::string& chiave, const std::string& messaggio) {
  THmac h(chiave);
  h.Aggiungi(messaggio);
  return h.Fine();
}

bool Uguali(const TDigest& a, const TDigest& b) {
  uint8_t x = 0;
  for (size_t i = 0; i < a.size(); ++i) x = static_cast<uint8_t>(x | (a[i] ^ b[i]));
  return x == 0;
}

}  // namespace sha256
