// SHA-256 and HMAC-SHA256 against the published test vectors (FIPS 180-4 examples, RFC 4231).
#include "platform/os/Sha256.h"

#include <string>

#include <gtest/gtest.h>

namespace sha256_test {

// Two lower-case digits per byte, high half first, so 0xba gives "ba"; expected digests must be
// lower case too, since the comparison is exact.
std::string Hex(const sha256::TDigest& d) {
  static const char* k = "0123456789abcdef";
  std::string s;
  for (uint8_t b : d) {
    s += k[b >> 4];
    s += k[b & 15];
  }
  return s;
}

TEST(Sha256Test, DigestsOfThePublishedExamples) {
  // The 56-byte message leaves no room in its 64-byte block for the padding's length field, so a
  // second block is needed.
  struct Caso {
    std::string messaggio, atteso;
  } casi[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(Hex(sha256::Digest(c.messaggio)), c.atteso) << c.messaggio.size();
    // Given in uneven pieces, the same digest.
    sha256::TSha256 h;
    // Sizes run 1, 4, 13, 40, 121, 110, so pieces end inside blocks and also span them. The modulo
    // plus one keeps n between 1 and 127, so the loop always advances; "abc" goes in as 1 then 2
    // bytes, the empty message as no piece.
    for (size_t p = 0, n = 1; p < c.messaggio.size(); p += n, n = n * 3 % 127 + 1)
      h.Aggiungi(c.messaggio.data() + p, std::min(n, c.messaggio.size() - p));
    EXPECT_EQ(Hex(h.Fine()), c.atteso);
  }
}

TEST(Sha256Test, HmacOfRfc4231) {
  // Keys fall on both sides of the 64-byte block: shorter ones are zero-padded, the 131-byte one
  // is hashed first.
  struct Caso {
    std::string chiave, messaggio, atteso;
  } casi[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Caso& c : casi) EXPECT_EQ(Hex(sha256::Hmac(c.chiave, c.messaggio)), c.atteso) << c.messaggio;
  // Both outcomes are checked, as a comparison with a constant answer would pass one alone.
  EXPECT_TRUE(sha256::Uguali(sha256::Hmac("k", "m"), sha256::Hmac("k", "m")));
  EXPECT_FALSE(sha256::Uguali(sha256::Hmac("k", "m"), sha256::Hmac("k", "n")));
}

}  // namespace sha256_test
