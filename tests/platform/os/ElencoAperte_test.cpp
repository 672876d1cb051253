// A station's list of its postings begun and not ended, as a day of postings writes it: each entry
// in place within a file of fixed size (so that its forced write changes no size), written again
// aside once full; power cuts at every write of it; and the lists earlier versions leave.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/os/Crc32.h"
#include "platform/os/JournalPending.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace elenco_aperte_test {

namespace ap = giornaliaperti;

constexpr size_t kSettore = 512;
constexpr size_t kDimensione = 4096;

// The journal of posting n, made where the list names it (a rewrite of the list drops entries whose
// journal is gone).
std::string g_giornali;
std::string Percorso(uint64_t n) {
  return g_giornali + "Reg_" + std::to_string(4000 + n % 7) + "_" + std::to_string(100000000000 + n) + ".jnl";
}
std::string Giornale(uint64_t n) {
  qortest::WriteFileBytes(Percorso(n), "QFJ3");
  return Percorso(n);
}

struct Foto {
  bool presente = false;
  ino_t inode = 0;
  std::string byte;
};
Foto Fotografa(const std::string& file) {
  Foto f;
  struct stat st{};
  f.presente = lstat(file.c_str(), &st) == 0;
  if (f.presente) {
    f.inode = st.st_ino;
    f.byte = qortest::ReadFileBytes(file);
  }
  return f;
}

// What a power cut during one step (from the state before to the one after) may leave on the disk:
// written in place, any of the sectors it changed, old or new (every mix when they are few; each
// alone, each left out, and a sample of mixes otherwise); put in place by a rename, the old file or
// the new one whole.
std::vector<std::string> Stati(const Foto& prima, const Foto& dopo, std::mt19937& caso) {
  if (!prima.presente) return {dopo.byte};
  if (prima.inode != dopo.inode) return {prima.byte, dopo.byte};
  std::vector<size_t> cambiati;
  const size_t fine = std::max(prima.byte.size(), dopo.byte.size());
  for (size_t s = 0; s < fine; s += kSettore) {
    const auto pezzo = [&](const std::string& b) { return s < b.size() ? b.substr(s, kSettore) : std::string(); };
    if (pezzo(prima.byte) != pezzo(dopo.byte)) cambiati.push_back(s);
  }
  const auto misto = [&](const std::vector<bool>& nuovo) {
    std::string b = dopo.byte.size() > prima.byte.size() ? prima.byte + std::string(dopo.byte.size() - prima.byte.size(), '\0')
                                                         : prima.byte;
    for (size_t i = 0; i < cambiati.size(); ++i)
      if (nuovo[i]) b.replace(cambiati[i], std::min(kSettore, dopo.byte.size() - cambiati[i]), dopo.byte, cambiati[i], kSettore);
    return b;
  };
  std::vector<std::vector<bool>> scelte;
  const size_t n = cambiati.size();
  if (n <= 6) {
    for (size_t m = 0; m < (size_t(1) << n); ++m) {
      std::vector<bool> v(n);
      for (size_t i = 0; i < n; ++i) v[i] = (m >> i) & 1;
      scelte.push_back(v);
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      std::vector<bool> solo(n, false), senza(n, true);
      solo[i] = true;
      senza[i] = false;
      scelte.push_back(solo);
      scelte.push_back(senza);
    }
    for (int k = 0; k < 32; ++k) {
      std::vector<bool> v(n);
      for (size_t i = 0; i < n; ++i) v[i] = caso() & 1;
      scelte.push_back(v);
    }
  }
  std::vector<std::string> out;
  for (const auto& s : scelte) out.push_back(misto(s));
  // The size may not have reached the disk with the bytes (a file grown, then cut short).
  if (dopo.byte.size() > prima.byte.size()) out.push_back(prima.byte);
  return out;
}

class ElencoAperteTest : public ::testing::Test {
 protected:
  std::string cartella, file, prova;
  void SetUp() override {
    cartella = qortest::NewTempDir("programma");
    file = ap::FileAperte(cartella.substr(0, cartella.size() - 1));
    prova = cartella + "stato.dat";
    g_giornali = qortest::NewTempDir("dati") + "RegInCorso/";
    std::filesystem::create_directories(g_giornali);
  }
};

// A day of postings, two processes of the station side by side: every entry begun and ended in place
// within the file's size, which never changes once made; the list written again aside only when full,
// keeping what is pending.
TEST_F(ElencoAperteTest, ADayOfPostingsWritesInPlaceWithinOneSize) {
  std::set<uint64_t> aperte;
  int riscritture = 0;
  ino_t inode = 0;
  for (uint64_t n = 1; n <= 150; ++n) {
    ASSERT_TRUE(ap::Apri(file, n, Giornale(n)));
    aperte.insert(n);
    if (n % 2 == 0) {
      ap::Chiudi(file, n - 1);
      ap::Chiudi(file, n);
      aperte.erase(n - 1);
      aperte.erase(n);
    }
    struct stat st{};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    ASSERT_EQ(static_cast<size_t>(st.st_size), kDimensione) << "after posting " << n;
    if (inode != 0 && st.st_ino != inode) ++riscritture;
    inode = st.st_ino;
    const ap::TAperte a = ap::Leggi(file);
    ASSERT_TRUE(a.Letto);
    EXPECT_EQ(a.Dal, 1u);
    std::set<uint64_t> lette;
    for (const ap::TAperta& v : a.Voci) {
      lette.insert(v.Numero);
      EXPECT_EQ(v.Percorso, Percorso(v.Numero));
    }
    ASSERT_EQ(lette, aperte) << "after posting " << n;
  }
  // About 30 of these postings fill the file: a rewrite now and then, not one per posting.
  EXPECT_GE(riscritture, 2);
  EXPECT_LE(riscritture, 20);
}

// A power cut at any write of the list, on a run of postings that fills it several times over with
// two of them side by side: whatever the disk keeps, the list still covers the same numbers, holds
// every posting begun whose end was not forced, and none whose end was; and the next posting goes
// on from it.
TEST_F(ElencoAperteTest, APowerCutAtAnyWriteKeepsEveryPendingPostingAndNoEndedOne) {
  std::mt19937 caso(164);
  std::set<uint64_t> aperte;  // begun, not ended: forced
  std::set<uint64_t> chiuse;  // ended: forced
  int stati = 0, riscritture = 0;
  const auto passo = [&](auto fai, uint64_t numero, bool apre) {
    const Foto prima = Fotografa(file);
    fai();
    const Foto dopo = Fotografa(file);
    riscritture += prima.presente && prima.inode != dopo.inode;
    for (const std::string& s : Stati(prima, dopo, caso)) {
      ++stati;
      qortest::WriteFileBytes(prova, s);
      const ap::TAperte a = ap::Leggi(prova);
      ASSERT_TRUE(a.Letto) << "posting " << numero;
      ASSERT_EQ(a.Dal, 1u);
      std::set<uint64_t> lette;
      for (const ap::TAperta& v : a.Voci) lette.insert(v.Numero);
      for (uint64_t n : aperte) {
        if (n != numero) {
          ASSERT_EQ(lette.count(n), 1u) << "posting " << n << " lost at a cut during " << numero;
        }
      }
      for (uint64_t n : chiuse) ASSERT_EQ(lette.count(n), 0u) << "ended posting " << n << " back at a cut during " << numero;
      // The next start's first posting, on what the cut left (for some of the states: each forces).
      if (stati % 37 != 0) continue;
      ASSERT_TRUE(ap::Apri(prova, 1000000, Giornale(1000000)));
      const ap::TAperte poi = ap::Leggi(prova);
      ASSERT_TRUE(poi.Contiene(1000000));
      for (uint64_t n : aperte) {
        if (n != numero) {
          ASSERT_TRUE(poi.Contiene(n));
        }
      }
    }
    (apre ? aperte : chiuse).insert(numero);
    if (!apre) aperte.erase(numero);
  };
  ASSERT_TRUE(ap::Apri(file, 1, Giornale(1)));
  aperte.insert(1);
  for (uint64_t n = 2; n <= 150 && !HasFailure(); ++n) {
    passo([&] { ASSERT_TRUE(ap::Apri(file, n, Giornale(n))); }, n, true);
    passo([&] { ap::Chiudi(file, n - 1); }, n - 1, false);
  }
  EXPECT_GE(riscritture, 2);
  std::printf("[ elenco ] %d states after a cut, %d rewrites\n", stati, riscritture);
}

// The list as an earlier version wrote it: header, then records appended, nothing after them.
void Metti(std::string& s, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::string Record(const std::string& corpo) {
  std::string r;
  Metti(r, corpo.size(), 4);
  Metti(r, crc32x::Crc32(0, corpo.data(), corpo.size()), 4);
  return r + corpo;
}
std::string Testata(uint64_t dal) {
  std::string t("QRA1");
  Metti(t, dal, 8);
  Metti(t, crc32x::Crc32(0, t.data(), t.size()), 4);
  return t;
}
std::string A(uint64_t n) {
  std::string c("A");
  Metti(c, n, 8);
  return Record(c + Percorso(n));
}
std::string E(uint64_t n) {
  std::string c("E");
  Metti(c, n, 8);
  return Record(c);
}

// Where the records of a list end, walked as an earlier version reads it (a length below a record's
// smallest ends it).
size_t FineRecord(const std::string& b) {
  size_t p = 16;
  while (p + 8 <= b.size()) {
    const size_t n = static_cast<unsigned char>(b[p]) | static_cast<size_t>(static_cast<unsigned char>(b[p + 1])) << 8;
    if (n < 9) break;
    p += 8 + n;
  }
  return p;
}

// What an earlier version leaves: the list cut back to its header when nothing was pending, or its
// records appended with nothing after them, past this file's size too. Each is read whole and gone
// on from; and a list this version wrote ends, for a reader of those versions, at its last record
// (only zeros after it).
TEST_F(ElencoAperteTest, TheListsOfAnEarlierVersionAreReadAndGoneOn) {
  // Nothing pending: the header alone.
  qortest::WriteFileBytes(file, Testata(5));
  ASSERT_TRUE(ap::Apri(file, 8, Giornale(8)));
  EXPECT_EQ(qortest::ReadFileBytes(file).size(), kDimensione);
  ap::Chiudi(file, 8);
  ap::TAperte a = ap::Leggi(file);
  EXPECT_TRUE(a.Letto);
  EXPECT_EQ(a.Dal, 5u);
  EXPECT_TRUE(a.Voci.empty());
  std::string b = qortest::ReadFileBytes(file);
  EXPECT_EQ(b.size(), kDimensione);
  EXPECT_EQ(b.find_first_not_of('\0', FineRecord(b)), std::string::npos);
  // 120 postings appended, two still pending (their journals there), 15 KB.
  std::string lungo = Testata(1);
  for (uint64_t n = 1; n <= 120; ++n) lungo += A(n) + (n % 50 == 0 ? std::string() : E(n));
  Giornale(50);
  Giornale(100);
  ASSERT_GT(lungo.size(), kDimensione);
  qortest::WriteFileBytes(file, lungo);
  a = ap::Leggi(file);
  ASSERT_EQ(a.Voci.size(), 2u);
  ASSERT_TRUE(ap::Apri(file, 701, Giornale(701)));
  ap::Chiudi(file, 50);
  a = ap::Leggi(file);
  EXPECT_EQ(a.Dal, 1u);
  std::set<uint64_t> lette;
  for (const ap::TAperta& v : a.Voci) lette.insert(v.Numero);
  EXPECT_EQ(lette, (std::set<uint64_t>{100, 701}));
  b = qortest::ReadFileBytes(file);
  EXPECT_EQ(b.size(), kDimensione) << "written again within this version's size";
  EXPECT_EQ(b.find_first_not_of('\0', FineRecord(b)), std::string::npos);
}

}  // namespace elenco_aperte_test
