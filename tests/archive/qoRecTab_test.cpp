/*
 * Checks table-driven storage in its two forms: CampoRecord tables place struct members at byte
 * offsets, and RigaRecord tables keep one value per text line. The main tables are checked at
 * compile time for coverage or line count, then used to write and to read. The line tests run
 * through Righe and Scrittore, an in-memory source and sink whose methods the table code calls by
 * name. In the last test the lines lead to program-wide variables, so its cases share state and
 * clear it before each read.
 */
#include "archive/qoRecTab.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace qoRecTab_test {

struct Prova {
  int16_t A = 0;
  uint16_t B = 0;
  int32_t C = 0;
  float F = 0;
  double D = 0;
  std::string T;
  uint8_t Serie[3] = {};
  char Stato = 'A';
};

// Each entry starts where the one before it ends. A text takes its capacity plus a length byte, so
// T at 20 with room for 4 fills 20 to 24. Serie then takes 25 to 27, the reserved bytes 28 to 30,
// and Stato closes the record at 31.
constexpr CampoRecord<Prova> kProva[] = {
    Campo<&Prova::A>(0),
    Campo<&Prova::B>(2).Limiti(1, 12),
    Campo<&Prova::C>(4).Limiti(-5, 5),
    Campo<&Prova::F>(8),
    Campo<&Prova::D>(12).Limiti(0, 100),
    Testo<&Prova::T>(20, 4),
    Serie<&Prova::Serie>(25, 1),
    Riservato<Prova>(28, 3),
    Campo<&Prova::Stato>(31),
};
static_assert(ControllaTabellaRecord(kProva, 32));
// A gap, an overlap or a record of another size is caught when the table is built.
constexpr CampoRecord<Prova> kBuco[] = {Campo<&Prova::A>(0), Campo<&Prova::C>(4)};
// C fills bytes 0 to 3 and A would lie on 2 and 3 again. The size 4 checked below is the furthest
// byte reached, so the overlap alone must make the check fail.
constexpr CampoRecord<Prova> kSovrapposti[] = {Campo<&Prova::C>(0), Campo<&Prova::A>(2)};
static_assert(!ControllaTabellaRecord(kBuco, 8));
static_assert(!ControllaTabellaRecord(kSovrapposti, 4));
static_assert(!ControllaTabellaRecord(kProva, 33));

TEST(RecTab, OneTableWritesEveryByteAndReadsItBack) {
  Prova p;
  p.A = -2;
  p.B = 7;
  p.C = 3;
  p.F = 1.5f;
  p.D = 42.25;
  p.T = "abcdef";  // cut to the capacity
  p.Serie[0] = 9, p.Serie[2] = 200;
  p.Stato = 'N';
  TRecBuf b(32);
  b.Bytes().assign(32, '\x55');  // whatever was there: every byte is written
  ScriviRecordTabella(p, b, kProva);
  // The lengths are given because the literals hold zero bytes, which would otherwise end them.
  // The length byte 04 stands in a literal of its own, since a, b, c and d are hex digits and
  // would be taken into the escape.
  const std::string atteso = std::string("\xFE\xFF\x07\x00\x03\x00\x00\x00\x00\x00\xC0\x3F", 12) +
                             std::string("\x00\x00\x00\x00\x00\x20\x45\x40", 8) + std::string("\x04" "abcd", 5) +
                             std::string("\x09\x00\xC8", 3) + std::string(3, '\0') + "N";
  EXPECT_EQ(b.Bytes(), atteso);
  Prova q;
  LeggiRecordTabella(b, q, kProva);
  EXPECT_EQ(q.A, -2);
  EXPECT_EQ(q.B, 7);
  EXPECT_EQ(q.C, 3);
  EXPECT_EQ(q.F, 1.5f);
  EXPECT_EQ(q.D, 42.25);
  EXPECT_EQ(q.T, "abcd");
  EXPECT_EQ(q.Serie[2], 200);
  EXPECT_EQ(q.Stato, 'N');
}

TEST(RecTab, NumbersReadAreKeptWithinTheirRange) {
  struct Caso {
    uint16_t b;
    int32_t c;
    double d;
    uint16_t attesoB;
    int32_t attesoC;
    double attesoD;
  };
  // The first two rows lie outside the ranges on both sides: 0 rises to 1 and 65535 falls to 12.
  // The NaN must come out as 0, though it compares as neither below nor above a limit.
  const Caso casi[] = {
      {0, INT_MIN, -1e300, 1, -5, 0},
      {65535, INT_MAX, 1e300, 12, 5, 100},
      {12, -5, NAN, 12, -5, 0},
      {6, 0, 50, 6, 0, 50},
  };
  for (const Caso& k : casi) {
    TRecBuf b(32);
    b.SetU16(2, k.b);
    b.SetI32(4, k.c);
    b.SetF64(12, k.d);
    Prova q;
    LeggiRecordTabella(b, q, kProva);
    EXPECT_EQ(q.B, k.attesoB) << k.b;
    EXPECT_EQ(q.C, k.attesoC) << k.c;
    EXPECT_EQ(q.D, k.attesoD) << k.d;
  }
}

// A line source and sink over a vector of lines.
struct Righe {
  std::vector<std::string> righe;
  size_t pos = 0;
  bool Errore = false;
  std::string Testo() { return pos < righe.size() ? righe[pos++] : std::string(); }
  int Intero() {
    const std::string t = Testo();
    try {
      // stoi throws on text that is no number and on a number too large for an int; both end as
      // Errore and 0. An empty line gives 0 without raising Errore.
      return t.empty() ? 0 : std::stoi(t);
    } catch (...) {
      Errore = true;
      return 0;
    }
  }
  double Reale() { return std::stod("0" + Testo()); }
  bool Finito() { return pos >= righe.size(); }
};
struct Scrittore {
  std::vector<std::string> righe;
  void Riga(const std::string& s) { righe.push_back(s); }
  void Pulito(const std::string& s) { righe.push_back("[" + s + "]"); }
  void Testo(const std::string& s) { righe.push_back(s); }
  void Flag(bool b) { righe.push_back(b ? "1" : "0"); }
  void Intero(int n) { Riga(std::to_string(n)); }
  void Reale(double x) { Riga(std::to_string(x)); }
};

struct Opzioni {
  bool Si = false, Invertito = false;
  int32_t N = 0, M = 0;
  std::string Nome;
  std::array<bool, 4> Viste{};
};
// Applied on reading and not on writing: the test below writes M = 4 as "4" and reads that line
// back as 8.
int Raddoppia(int n, bool&) { return 2 * n; }
constexpr RigaRecord<Opzioni> kOpzioni[] = {
    Riga<&Opzioni::Si>(),
    Riga<&Opzioni::Invertito>(TipoRiga::FlagInvertito),
    Riga<&Opzioni::N>().Limiti(1, 30),
    RigaRiservata<Opzioni>(),
    Riga<&Opzioni::M>().ConRegola(Raddoppia),
    Riga<&Opzioni::Nome>(),
    RigheSerie<&Opzioni::Viste>(1, 3, TipoRiga::Flag),
};
// Six single lines plus Viste 1 to 3, both ends included; Viste[0] has no line.
static_assert(ContaRighe(kOpzioni) == 9);

TEST(RecTab, LineTablesReadWhatTheyWrite) {
  Opzioni o;
  o.Si = true;
  o.Invertito = true;
  o.N = 12;
  o.M = 4;
  o.Nome = "x";
  o.Viste = {false, true, false, true};
  Scrittore s;
  ScriviRigheTabella(s, o, kOpzioni);
  EXPECT_EQ(s.righe, (std::vector<std::string>{"1", "0", "12", "0", "4", "[x]", "1", "0", "1"}));

  Righe r;
  r.righe = {"1", "0", "99", "zz", "4", "x", "1", "0", "1"};
  Opzioni l;
  LeggiRigheTabella(r, l, kOpzioni);
  EXPECT_TRUE(l.Si);
  EXPECT_TRUE(l.Invertito);
  EXPECT_EQ(l.N, 30) << "kept within its range";
  EXPECT_TRUE(r.Errore) << "the reserved line is an integer line";
  EXPECT_EQ(l.M, 8) << "through its rule";
  EXPECT_EQ(l.Viste, (std::array<bool, 4>{false, true, false, true}));

  // A short file: the lines it lacks read as empty, or with intatteOltreLaFine keep their values.
  Righe corta;
  corta.righe = {"0"};
  Opzioni c = o;
  // The one line sets Si to false. N lies past the end and keeps the 12 copied from o, until the
  // next read, made without the flag, turns it into 1.
  LeggiRigheTabella(corta, c, kOpzioni, true);
  EXPECT_FALSE(c.Si);
  EXPECT_EQ(c.N, 12);
  Righe corta2;
  corta2.righe = {"0"};
  LeggiRigheTabella(corta2, c, kOpzioni);
  EXPECT_EQ(c.N, 1) << "an empty line reads 0, raised to the minimum";
  EXPECT_TRUE(c.Invertito) << "an empty inverted flag reads true";
}

// Settings files name program-wide variables and their members.
struct Impostazioni {
  bool Negato = false;
  uint32_t Colore = 0;
  std::array<std::string, 3> Testi;
};
// The table takes the addresses of this object and of NumeroProva as template arguments, so they
// must have static storage and can't be locals of a test.
Impostazioni ImpostazioniProva;
int32_t NumeroProva = 0;
constexpr RigaRecord<Globali> kGlobali[] = {
    Riga<&ImpostazioniProva, &Impostazioni::Negato>(TipoRiga::FlagInvertitoNonPositivo),
    Riga<&ImpostazioniProva, &Impostazioni::Colore>(),
    RigaVuota<Globali>(),
    Riga<&NumeroProva>().Limiti(-5, 5),
    RigheSerie<&ImpostazioniProva, &Impostazioni::Testi>(0, 2, TipoRiga::TestoPulito),
};
static_assert(ContaRighe(kGlobali) == 7);

TEST(RecTab, ProgramWideVariablesAndTheirKinds) {
  ImpostazioniProva = {true, 0xFBEFE6u, {"a", "b", "c"}};
  NumeroProva = -3;
  Scrittore s;
  ScriviRigheTabella(s, Globali{}, kGlobali);
  EXPECT_EQ(s.righe, (std::vector<std::string>{"0", std::to_string(0xFBEFE6), "", "-3", "[a]", "[b]", "[c]"}));

  const struct {
    std::string negato, colore;
    bool attesoNegato;
    uint32_t attesoColore;
  } casi[] = {
      {"0", "16777215", true, 0xFFFFFFu},
      {"-1", "-1", true, 0xFFFFFFFFu},  // a colour the file holds negative keeps its bits
      {"1", "10", false, 10u},
      {"7", "0", false, 0u},
  };
  for (const auto& k : casi) {
    ImpostazioniProva = {};
    NumeroProva = 0;
    Righe r;
    r.righe = {k.negato, k.colore, "non un numero", "99", "x", "y", "z"};
    Globali g;
    LeggiRigheTabella(r, g, kGlobali, true);
    EXPECT_EQ(ImpostazioniProva.Negato, k.attesoNegato) << k.negato;
    EXPECT_EQ(ImpostazioniProva.Colore, k.attesoColore) << k.colore;
    EXPECT_FALSE(r.Errore) << "the empty line is not a number line";
    EXPECT_EQ(NumeroProva, 5);
    EXPECT_EQ(ImpostazioniProva.Testi, (std::array<std::string, 3>{"x", "y", "z"}));
  }
}

}  // namespace qoRecTab_test
