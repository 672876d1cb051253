// The per-field code made for a constexpr table (ScriviRecordTabellaFissa, LeggiRecordTabellaFissa
// on a TVistaIntera) against the table walked at run time (ScriviRecordTabella,
// LeggiRecordTabella): the same bytes written, the same values read, for every kind of field and
// the values at its edges.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "archive/qoRecTab.h"

namespace qoRecTabFissa_test {

struct Tutti {
  int16_t I16 = 0;
  uint16_t U16 = 0;
  int32_t I32 = 0;
  uint32_t U32 = 0;
  uint8_t U8 = 0;
  char Car = 0;
  float F32 = 0;
  double F64 = 0;
  std::string Corto, Lungo;
  int32_t Serie[3] = {};
  std::array<std::string, 2> Testi;
  uint16_t Mese = 0;  // kept within 1..12 when read
  double Prezzo = 0;  // kept within 0..1e6 when read
};

constexpr CampoRecord<Tutti> kTutti[] = {
    Campo<&Tutti::I16>(0),
    Campo<&Tutti::U16>(2),
    Campo<&Tutti::I32>(4),
    Campo<&Tutti::U32>(8),
    Campo<&Tutti::U8>(12),
    Campo<&Tutti::Car>(13),
    Campo<&Tutti::F32>(14),
    Campo<&Tutti::F64>(18),
    Testo<&Tutti::Corto>(26, 1),
    Testo<&Tutti::Lungo>(28, 255),
    Serie<&Tutti::Serie>(284, 4),
    Serie<&Tutti::Testi>(296, 6, 5),
    Riservato<Tutti>(308, 7),
    Campo<&Tutti::Mese>(315).Limiti(1, 12),
    Campo<&Tutti::Prezzo>(317).Limiti(0, 1e6),
};
constexpr size_t kDim = 325;
static_assert(ControllaTabellaRecord(kTutti, kDim));
static_assert(qorec::DimensioneTabella(kTutti) == kDim);

void AttesiUguali(const Tutti& a, const Tutti& b, const std::string& caso) {
  EXPECT_EQ(a.I16, b.I16) << caso;
  EXPECT_EQ(a.U16, b.U16) << caso;
  EXPECT_EQ(a.I32, b.I32) << caso;
  EXPECT_EQ(a.U32, b.U32) << caso;
  EXPECT_EQ(a.U8, b.U8) << caso;
  EXPECT_EQ(a.Car, b.Car) << caso;
  // Bit for bit: a NaN or a negative zero read must stay what it was.
  EXPECT_EQ(std::bit_cast<uint32_t>(a.F32), std::bit_cast<uint32_t>(b.F32)) << caso;
  EXPECT_EQ(std::bit_cast<uint64_t>(a.F64), std::bit_cast<uint64_t>(b.F64)) << caso;
  EXPECT_EQ(a.Corto, b.Corto) << caso;
  EXPECT_EQ(a.Lungo, b.Lungo) << caso;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(a.Serie[i], b.Serie[i]) << caso << " " << i;
  EXPECT_EQ(a.Testi, b.Testi) << caso;
  EXPECT_EQ(a.Mese, b.Mese) << caso;
  EXPECT_EQ(std::bit_cast<uint64_t>(a.Prezzo), std::bit_cast<uint64_t>(b.Prezzo)) << caso;
}

struct Caso {
  const char* nome;
  Tutti valori;
};

std::vector<Caso> Casi() {
  std::vector<Caso> v;
  v.push_back({"vuoto", Tutti{}});
  Tutti massimi;
  massimi.I16 = INT16_MAX, massimi.U16 = UINT16_MAX, massimi.I32 = INT32_MAX, massimi.U32 = UINT32_MAX;
  massimi.U8 = 255, massimi.Car = '\xFF', massimi.F32 = std::numeric_limits<float>::max();
  massimi.F64 = std::numeric_limits<double>::max();
  massimi.Corto = "x", massimi.Lungo = std::string(255, '\xE0');  // exactly the capacity
  massimi.Serie[0] = INT32_MAX, massimi.Serie[2] = 1;
  massimi.Testi = {"12345", "abcde"};
  massimi.Mese = 12, massimi.Prezzo = 1e6;
  v.push_back({"massimi", massimi});
  Tutti negativi;
  negativi.I16 = INT16_MIN, negativi.I32 = INT32_MIN, negativi.Car = '\x80', negativi.F32 = -0.0f;
  negativi.F64 = -1234567.891, negativi.Serie[1] = -1, negativi.Prezzo = -0.01, negativi.Mese = 0;
  v.push_back({"negativi", negativi});
  Tutti lunghi;  // texts past their capacity are cut when written
  lunghi.Corto = "troppo", lunghi.Lungo = std::string(300, 'L'), lunghi.Testi = {"sei car", std::string(40, 'T')};
  lunghi.Mese = 13, lunghi.Prezzo = 2e6;
  v.push_back({"testi lunghi", lunghi});
  Tutti date;  // a date as the records hold one: day, month, year and its key
  date.I16 = 29, date.U16 = 2, date.U32 = 20240229, date.F64 = 45351.0, date.Mese = 2, date.Prezzo = 0.005;
  date.F32 = std::numeric_limits<float>::quiet_NaN(), date.Testi = {"", "29/02"};
  v.push_back({"date", date});
  return v;
}

TEST(RecTabFissa, WritesTheBytesOfTheTableWalk) {
  for (const Caso& c : Casi()) {
    TRecBuf generico(kDim);
    generico.Bytes().assign(kDim, '\x55');  // every byte is written by both
    ScriviRecordTabella(c.valori, generico, kTutti);
    std::string fisso(kDim + 2, '\x55');
    ScriviRecordTabellaFissa<kTutti>(c.valori, fisso.data() + 1);
    EXPECT_EQ(fisso.substr(1, kDim), generico.Bytes()) << c.nome;
    EXPECT_EQ(fisso.front(), '\x55') << c.nome;  // nothing outside the record
    EXPECT_EQ(fisso.back(), '\x55') << c.nome;
  }
}

// Records as stored, damaged ones too: lengths past the capacity, numbers outside the ranges,
// NaN, every byte set.
std::vector<std::string> Registrati() {
  std::vector<std::string> v;
  for (const Caso& c : Casi()) {
    TRecBuf b(kDim);
    ScriviRecordTabella(c.valori, b, kTutti);
    v.push_back(b.Bytes());
  }
  v.push_back(std::string(kDim, '\xFF'));
  v.push_back(std::string(kDim, '\0'));
  TRecBuf guasto(kDim);
  guasto.SetU8(26, 200);  // a length beyond the capacity: cut to it
  guasto.SetU8(28, 255);
  guasto.SetU8(296, 9);
  guasto.SetU16(315, 60000);
  guasto.SetF64(317, std::numeric_limits<double>::quiet_NaN());
  guasto.SetU32(14, 0x7FC00001);
  v.push_back(guasto.Bytes());
  uint32_t x = 7;
  for (int k = 0; k < 20; ++k) {
    std::string s(kDim, '\0');
    for (char& ch : s) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    v.push_back(s);
  }
  return v;
}

TEST(RecTabFissa, ReadsTheValuesOfTheTableWalk) {
  int i = 0;
  for (const std::string& r : Registrati()) {
    // Both readers start from members already holding something: every member is set.
    Tutti generico, fisso;
    generico.Lungo = fisso.Lungo = "prima";
    LeggiRecordTabella(TVistaRecord(r.data(), r.size()), generico, kTutti);
    LeggiRecordTabellaFissa<kTutti>(TVistaIntera(r.data()), fisso);
    AttesiUguali(fisso, generico, "registrato " + std::to_string(i++));
  }
  // And what is written reads back as the table walk reads it.
  for (const Caso& c : Casi()) {
    std::string b(kDim, '\0');
    ScriviRecordTabellaFissa<kTutti>(c.valori, b.data());
    Tutti generico, fisso;
    LeggiRecordTabella(TVistaRecord(b.data(), b.size()), generico, kTutti);
    LeggiRecordTabellaFissa<kTutti>(TVistaIntera(b.data()), fisso);
    AttesiUguali(fisso, generico, c.nome);
  }
}

}  // namespace qoRecTabFissa_test
