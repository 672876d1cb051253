/*
 * Checks the fixed 2982-byte record that stores a document header: against offsets and bytes
 * spelled out here, against a fixture file, and through the program-wide TestataDoc.
 * TestataEsempio supplies a header with known values to most tests, and the small byte helpers
 * build what the encoder should produce. The tests on TestataDoc run in a class that resets the
 * document state before and after and sets the clock, since a cleared header takes its date from
 * it. The last test holds the narrow analysis read against the whole one.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "platform/os/Clock.h"
#include "support/TestEnv.h"

namespace {

// A header with a distinct value in every field (texts in Windows-1252: "à" is 0xE0).
RecTestataDoc TestataEsempio() {
  // Record 0 of the fixture file and literals in the tests below hold these same values, so a
  // change here has to be made there too. The Successore fields stay at their defaults, and the 71
  // zero bytes expected at 2906 depend on that.
  RecTestataDoc t;
  t.NomeDestinatario = "Società Rossi Mario & Figli";
  t.NomeDestinatario2 = "di Rossi Mario";
  t.NomeDestinazione = "Magazzino Nord";
  t.Indirizzo = "Via Roma 1";
  t.Citta = "Torino";
  t.IndirizzoDestinazione = "Corso Francia 200";
  t.CittaDestinazione = "Collegno";
  t.NumeroDoc = 15;
  t.CategoriaA = 3;
  t.CategoriaB = 250;
  t.CategoriaC = -7;
  t.Provincia = "TO";
  t.Cap = "10121";
  t.Regione = "PIE";
  t.GiornoDoc = 5;
  t.MeseDoc = 2;
  t.AnnoDoc = 2024;
  t.GiornoPag = 31;
  t.MesePag = 3;
  t.AnnoPag = 2024;
  t.TestoPagamento = "Ri.Ba. 30-60 gg f.m.";
  t.ImportoPagamento = 1234.56;
  t.NomeDocumento = "Fattura";
  t.Progressivo = 16;
  t.SpeseBolli = 2;
  t.SpeseVarie = 10.5;
  t.SpeseTrasporto = 0.05;
  t.Sconto1 = 12.5;
  t.ScontoForfettario = 20;
  t.TotaleEsente = 100;
  t.ImportoRitenuta = 44.1;
  t.IvaSpeseVarie = 22;
  t.IvaTrasporto = 104;
  t.Sconto2 = 5;
  t.Sconto3 = 2;
  for (int i = 0; i < NUM_SLOT_IVA; ++i) {
    t.ImponibileIva[i] = 1000.25 * (i + 1);
    t.CodiceIva[i] = i == 3 ? 0 : 22 - 6 * i;
  }
  t.TotaleImponibile = 6001.5;
  t.TotaleIva = 990.33;
  t.TotaleSconti = 75.75;
  t.TotaleDocumento = 6991.83;
  t.TotaleMerce = 6900.01;
  for (int i = 0; i < NUM_DOMANDE_TESTATA; ++i) {
    t.Domande[i] = "Domanda " + std::to_string(i + 1);
    t.Risposte[i] = "Risposta numero " + std::to_string(i + 1);
  }
  t.Domande[32] = "ventiCaratteriEsatti";  // the full capacity
  t.Risposte[0] = std::string(45, 'x');
  t.CodiceDestinatario = 123456;
  t.CodiceScadenze = 300;
  t.NumeroDocTesto = "15/A";
  t.NuovoCliente = 1;
  t.SegniUscita = 5;
  t.Incassato = 1;
  t.Aggiornamenti = 15;
  t.Listino = 7;
  t.NotaCredito = 1;
  t.ImportoContributo = 88.8;
  t.PercRitenuta = 20;
  t.PercContributo = -4.5f;
  t.SottoTipo = 10;
  t.PesoTotale = 12.25f;
  t.NumeroUtente = 99;
  t.GiornoRegistrazione = 6;
  t.MeseRegistrazione = 2;
  t.GiornoCompetenza = 31;
  t.MeseCompetenza = 12;
  t.AnnoRegistrazione = 2024;
  t.AnnoCompetenza = 2023;
  t.PartitaIva = "01234567890";
  t.CodiceFiscale = "RSSMRA80A01L219X";
  t.IvaPerCassa = 2;
  t.ModoTotali = 3;
  t.EsportatoContabilita = 1;
  t.TrasportoCalcolato = 300.0625f;
  t.TotaleNegativi = 50.5;
  t.IvaContributo = 22;
  t.FaseLavorazione = 255;
  t.Progressivo2 = 16;
  t.Stato = 'N';
  return t;
}

// Little-endian bytes written here on their own, so the encoder is checked against the layout
// and not against itself.
std::string LE(uint64_t v, int n) {
  // Byte i is reached by shifting down 8 * i bits, lowest first: LE(2024, 2), with 2024 = 0x07E8,
  // gives E8 07. Bytes above the first n are dropped without notice.
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
// The cast keeps the two's complement pattern: -7 becomes FFFFFFF9 and is laid down as F9 FF FF
// FF.
std::string I32(int32_t v) { return LE(static_cast<uint32_t>(v), 4); }
std::string U16(uint16_t v) { return LE(v, 2); }
std::string F64(double v) { return LE(std::bit_cast<uint64_t>(v), 8); }
std::string F32(float v) { return LE(std::bit_cast<uint32_t>(v), 4); }
std::string B(uint8_t v) { return std::string(1, static_cast<char>(v)); }
std::string S(const std::string& testo, size_t capacita) {
  // A length byte, the text, then zeros up to the capacity: S("TO", 2) gives 02 54 4F. The text
  // must fit, because with a longer one the unsigned subtraction wraps and the string constructor
  // throws.
  return B(static_cast<uint8_t>(testo.size())) + testo + std::string(capacita - testo.size(), '\0');
}

std::string LeggiFixture() {
  return qortest::ReadFileBytes(std::string(QOR_TEST_DATA_DIR) + "/archive/doc/FT24A1.TST");
}

// Encoding both headers compares the stored fields in one go, but texts that differ only past
// their capacity would look equal there. The direct checks look at a few fields as they are in
// memory.
void ExpectUguali(const RecTestataDoc& a, const RecTestataDoc& b) {
  TRecBuf ra(DIM_TESTATA_DOC), rb(DIM_TESTATA_DOC);
  ScriviTestataRecord(a, ra);
  ScriviTestataRecord(b, rb);
  EXPECT_EQ(ra.Bytes(), rb.Bytes());
  EXPECT_EQ(a.NomeDestinatario, b.NomeDestinatario);
  EXPECT_EQ(a.Risposte[32], b.Risposte[32]);
  EXPECT_EQ(a.PercContributo, b.PercContributo);
  EXPECT_EQ(a.Stato, b.Stato);
}

}  // namespace

TEST(TestataDoc, EveryFieldLiesAtItsOffset) {
  const RecTestataDoc t = TestataEsempio();
  TRecBuf r(DIM_TESTATA_DOC);
  std::memset(r.Data(), 0x5A, DIM_TESTATA_DOC);  // every byte must be written
  ScriviTestataRecord(t, r);
  ASSERT_EQ(r.Size(), 2982u);

  // A text slot is its capacity plus one, so the name at 0 with room for 45 ends where the next
  // text starts, at 46. The 33 questions take 21 bytes each from 588 to 1280, and the 33 answers
  // 46 each from 1281 to 2798. For both, the table lists the first and the last, which pins the
  // step between them.
  struct Campo {
    size_t offset;
    std::string byte;
  } campi[] = {
      {0, S(t.NomeDestinatario, 45)},
      {46, S(t.NomeDestinatario2, 45)},
      {92, S(t.NomeDestinazione, 45)},
      {138, S(t.Indirizzo, 35)},
      {174, S(t.Citta, 35)},
      {210, S(t.IndirizzoDestinazione, 35)},
      {246, S(t.CittaDestinazione, 35)},
      {282, I32(15)},
      {286, I32(3)},
      {290, I32(250)},
      {294, I32(-7)},
      {298, S("TO", 2)},
      {301, S("10121", 5)},
      {307, S("PIE", 5)},
      {313, U16(5) + U16(2) + U16(2024)},
      {319, U16(31) + U16(3) + U16(2024)},
      {325, S(t.TestoPagamento, 45)},
      {371, F64(1234.56)},
      {379, S("Fattura", 20)},
      {400, I32(16)},
      {404, F64(2) + F64(10.5) + F64(0.05) + F64(12.5) + F64(20) + F64(100) + F64(44.1) + F64(22) + F64(104)},
      {476, I32(5) + I32(2)},
      {484, F64(1000.25) + F64(2000.5) + F64(3000.75) + F64(4001)},
      {516, F64(22) + F64(16) + F64(10) + F64(0)},
      {548, F64(6001.5) + F64(990.33) + F64(75.75) + F64(6991.83) + F64(6900.01)},
      {588, S("Domanda 1", 20)},
      {588 + 21 * 32, S("ventiCaratteriEsatti", 20)},
      {1281, S(std::string(45, 'x'), 45)},
      {1281 + 46 * 32, S("Risposta numero 33", 45)},
      {2799, I32(123456) + I32(300)},
      {2807, S("15/A", 10)},
      {2818, B(1) + B(5) + B(1) + B(15) + LE(7, 4) + B(1)},
      {2827, F64(88.8) + F32(20) + F32(-4.5f) + B(10) + F32(12.25f)},
      {2848, B(99) + B(6) + B(2) + B(31) + B(12) + U16(2024) + U16(2023)},
      {2857, S("01234567890", 11) + S("RSSMRA80A01L219X", 16)},
      {2886, B(2) + B(3) + B(1) + F32(300.0625f) + F64(50.5) + F32(22) + B(255)},
      {2906, std::string(71, '\0')},
      {2977, I32(16) + "N"},
  };
  size_t coperti = 0;
  for (const Campo& c : campi) {
    EXPECT_EQ(r.Bytes().substr(c.offset, c.byte.size()), c.byte) << "offset " << c.offset;
    coperti += c.byte.size();
  }
  // The count takes "à" as one byte; the same name in UTF-8 would give 28.
  EXPECT_EQ(r.Bytes()[0], 27) << "length byte of the recipient name";
  EXPECT_EQ(r.Bytes()[7], '\xE0') << "the name's \"à\" as one Windows-1252 byte";
  EXPECT_EQ(r.Bytes().back(), 'N');
  // The table above plus questions 2-32 and answers 2-32 cover the whole record.
  EXPECT_EQ(coperti + 31 * 21 + 31 * 46, 2982u);
}

TEST(TestataDoc, FixtureFileReadsBackAndIsWrittenByteForByte) {
  const std::string file = LeggiFixture();
  // An ASSERT, because the substr that takes the second record throws on a file shorter than one
  // record.
  ASSERT_EQ(file.size(), 2u * DIM_TESTATA_DOC) << "two header records";

  // Record 0: a full header.
  RecTestataDoc letta;
  LeggiTestataRecord(TRecBuf(file.substr(0, DIM_TESTATA_DOC)), letta);
  ExpectUguali(letta, TestataEsempio());
  EXPECT_EQ(letta.NomeDestinatario, "Società Rossi Mario & Figli");
  EXPECT_EQ(letta.Risposte[0], std::string(45, 'x'));
  EXPECT_EQ(letta.Domande[32], "ventiCaratteriEsatti");
  EXPECT_EQ(letta.SpeseTrasporto, 0.05);
  EXPECT_EQ(letta.PercContributo, -4.5f);
  EXPECT_EQ(letta.TrasportoCalcolato, 300.0625f);
  EXPECT_EQ(letta.Listino, 7u);
  EXPECT_EQ(letta.CodiceIva[3], 0.0);
  TRecBuf scritta(DIM_TESTATA_DOC);
  // Encodes the header built in code and not the one just read, so an error shared by reading and
  // writing can't cancel itself out.
  ScriviTestataRecord(TestataEsempio(), scritta);
  EXPECT_EQ(scritta.Bytes(), file.substr(0, DIM_TESTATA_DOC));

  // Record 1: a header cleared on 5 February 2024 and never saved.
  RecTestataDoc vuota;
  LeggiTestataRecord(TRecBuf(file.substr(DIM_TESTATA_DOC)), vuota);
  EXPECT_EQ(vuota.Stato, 'A');
  EXPECT_EQ(vuota.CodiceDestinatario, -1);
  EXPECT_EQ(vuota.GiornoDoc, 5);
  EXPECT_EQ(vuota.MeseDoc, 2);
  EXPECT_EQ(vuota.AnnoDoc, 2024);
  EXPECT_EQ(vuota.Listino, 1u);
  EXPECT_EQ(vuota.SottoTipo, 11);
  TRecBuf riscritta(DIM_TESTATA_DOC);
  ScriviTestataRecord(vuota, riscritta);
  EXPECT_EQ(riscritta.Bytes(), file.substr(DIM_TESTATA_DOC));
}

// The document made from this one (kind, series, year, number, identity) in the bytes earlier
// versions write as zeros: 2963 to 2974, the two after them still zeros; a header of the fixture
// (written before) names none, and a copy's cleared marks drop it.
TEST(TestataDoc, TheSuccessorLinkLiesInTheFormerlyReservedBytes) {
  RecTestataDoc t = TestataEsempio();
  t.SuccessoreTipo = 1;
  t.SuccessoreBollettario = 2;
  t.SuccessoreAnno = 2024;
  t.SuccessoreNumero = 70000;
  t.SuccessoreIdentita = 0xA1B2C3D4u;
  TRecBuf r(DIM_TESTATA_DOC);
  ScriviTestataRecord(t, r);
  // Tipo lies at 2963, Bollettario at 2964, Anno at 2965, Numero at 2967 and Identita at 2971.
  // 70000 doesn't fit in 16 bits and 0xA1B2C3D4 has its top bit set, so a field stored too narrow
  // would show.
  EXPECT_EQ(r.Bytes().substr(2963, 14), std::string("\x01\x02", 2) + U16(2024) + I32(70000) + LE(0xA1B2C3D4u, 4) +
                                            std::string(2, '\0'));
  RecTestataDoc letta;
  LeggiTestataRecord(r, letta);
  EXPECT_EQ(letta.SuccessoreTipo, 1);
  EXPECT_EQ(letta.SuccessoreBollettario, 2);
  EXPECT_EQ(letta.SuccessoreAnno, 2024);
  EXPECT_EQ(letta.SuccessoreNumero, 70000);
  EXPECT_EQ(letta.SuccessoreIdentita, 0xA1B2C3D4u);
  RecTestataDoc vecchia;
  LeggiTestataRecord(TRecBuf(LeggiFixture().substr(0, DIM_TESTATA_DOC)), vecchia);
  EXPECT_EQ(vecchia.SuccessoreTipo, 0);
  EXPECT_EQ(vecchia.SuccessoreNumero, 0);
  AzzeraSegniTestata(t);
  EXPECT_EQ(t.SuccessoreTipo, 0);
  EXPECT_EQ(t.SuccessoreNumero, 0);
  EXPECT_EQ(t.SuccessoreIdentita, 0u);
}

TEST(TestataDoc, TextsAreCutToTheirCapacityAndDamagedLengthsRead) {
  RecTestataDoc t;
  // 60 letters for a slot of 45: uncut, they would run over the length byte of NomeDestinatario2
  // at 46, which is checked below to be 0.
  t.NomeDestinatario = std::string(60, 'N');
  t.Provincia = "TOR";
  t.NumeroDocTesto = "12345678901234";
  t.Domande[5] = std::string(25, 'D');
  TRecBuf r(DIM_TESTATA_DOC);
  ScriviTestataRecord(t, r);
  RecTestataDoc l;
  LeggiTestataRecord(r, l);
  EXPECT_EQ(l.NomeDestinatario, std::string(45, 'N'));
  EXPECT_EQ(l.Provincia, "TO");
  EXPECT_EQ(l.NumeroDocTesto, "1234567890");
  EXPECT_EQ(l.Domande[5], std::string(20, 'D'));
  EXPECT_EQ(l.NomeDestinatario2, "");  // its neighbour is untouched
  EXPECT_EQ(r.U8(46), 0);

  // A length byte beyond the capacity (a damaged record) reads as the capacity.
  r.SetU8(298, 200);
  // 2807 is the length byte of NumeroDocTesto, with room for 10, and 298 that of Provincia, with
  // room for 2. Taken at face value, 255 and 200 would pull the fields that follow into the text.
  r.SetU8(2807, 255);
  LeggiTestataRecord(r, l);
  EXPECT_EQ(l.Provincia.size(), 2u);
  EXPECT_EQ(l.NumeroDocTesto.size(), 10u);
}

class TestataDocAzzera : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoDocumenti();
    // 0.75 of a day is 18:00, so the time of day must not disturb the 5 February 2024 expected
    // below.
    SetClock(EncodeDate(2024, 2, 5) + 0.75);
  }
  void TearDown() override {
    AzzeraStatoDocumenti();
    QorTest::TearDown();
  }
};

TEST_F(TestataDocAzzera, ClearsForANewDocumentKeepingUserAndSecondProgressive) {
  // Starts from a full header, so that a field AzzeraTestata misses keeps a visible value.
  // NumeroUtente 99 and Progressivo2 16 are meant to come through from here.
  TestataDoc = TestataEsempio();
  AzzeraTestata();
  const RecTestataDoc& t = TestataDoc;
  EXPECT_EQ(t.Stato, 'A');
  EXPECT_EQ(t.NomeDestinatario, "");
  EXPECT_EQ(t.Domande[32], "");
  EXPECT_EQ(t.Risposte[0], "");
  EXPECT_EQ(t.NumeroDoc, 0);
  EXPECT_EQ(t.Progressivo, 0);
  EXPECT_EQ(t.CodiceScadenze, 0);
  EXPECT_EQ(t.CategoriaC, 0);
  EXPECT_EQ(t.TotaleDocumento, 0.0);
  EXPECT_EQ(t.CodiceIva[0], 0.0);
  EXPECT_EQ(t.PercContributo, 0.0f);
  // The example gives the fields in these sums positive values, so one left uncleared makes its
  // sum differ from 0.
  EXPECT_EQ(t.GiornoPag + t.MesePag + t.AnnoPag, 0);
  EXPECT_EQ(t.GiornoCompetenza + t.AnnoRegistrazione, 0);
  EXPECT_EQ(t.SegniUscita + t.Aggiornamenti + t.NotaCredito + t.IvaPerCassa + t.FaseLavorazione, 0);
  EXPECT_EQ(t.GiornoDoc, 5);
  EXPECT_EQ(t.MeseDoc, 2);
  EXPECT_EQ(t.AnnoDoc, 2024);
  EXPECT_EQ(t.CodiceDestinatario, -1);
  EXPECT_EQ(t.Listino, 1u);
  EXPECT_EQ(t.SottoTipo, 11);
  EXPECT_EQ(t.ModoTotali, 0);
  EXPECT_EQ(t.NumeroUtente, 99);
  EXPECT_EQ(t.Progressivo2, 16);

  ArrotondaImpostaOk = true;
  AzzeraTestata();
  EXPECT_EQ(TestataDoc.ModoTotali, 3);

  // Stored, the cleared header is all zeros but for these fields; the status is the last byte.
  TRecBuf r(DIM_TESTATA_DOC);
  ScriviTestataRecord(TestataDoc, r);
  // The offsets are those of the layout test: 313 the document date, 2799 CodiceDestinatario, 2822
  // Listino, 2843 SottoTipo, 2848 NumeroUtente, 2887 ModoTotali, 2977 Progressivo2. Comparing the
  // whole record also catches fields that the checks above don't name.
  std::string atteso(DIM_TESTATA_DOC, '\0');
  atteso.replace(313, 6, U16(5) + U16(2) + U16(2024));
  atteso.replace(2799, 4, I32(-1));
  atteso.replace(2822, 4, LE(1, 4));
  atteso[2843] = 11;
  atteso[2848] = 99;
  atteso[2887] = 3;
  atteso.replace(2977, 4, I32(16));
  atteso[2981] = 'A';
  EXPECT_EQ(r.Bytes(), atteso);
}

TEST_F(TestataDocAzzera, AccrualDateFallsBackOnTheDocumentDate) {
  // The example has accrual year 2023 and document date 5/2/2024, so the year tells which date
  // came back. Day 0, month 0 or month 13 makes the accrual date unusable, and then the document
  // date is returned whole, not a mix of the two.
  struct Caso {
    uint8_t giorno, mese;
    int attesoGiorno, attesoMese, attesoAnno;
  } casi[] = {
      {31, 12, 31, 12, 2023}, {1, 1, 1, 1, 2023}, {0, 12, 5, 2, 2024}, {15, 0, 5, 2, 2024}, {15, 13, 5, 2, 2024},
  };
  for (const Caso& c : casi) {
    TestataDoc = TestataEsempio();
    TestataDoc.GiornoCompetenza = c.giorno;
    TestataDoc.MeseCompetenza = c.mese;
    int g = 0, m = 0, a = 0;
    LeggiDataCompetenza(g, m, a);
    EXPECT_EQ(g, c.attesoGiorno) << +c.giorno << "/" << +c.mese;
    EXPECT_EQ(m, c.attesoMese);
    EXPECT_EQ(a, c.attesoAnno);
  }
}

TEST_F(TestataDocAzzera, TextSearchInTheHeader) {
  TestataDoc = TestataEsempio();
  // The number is how many answers are searched, from the first: "NUMERO 3" isn't in the first
  // two, but the third is "Risposta numero 3". Without conIndirizzi the recipient's name is still
  // found, while the destination town and the answers are not, even with the count at 33. A blank
  // text matches.
  struct Caso {
    const char* testo;
    int n;
    bool conIndirizzi, atteso;
  } casi[] = {
      {"", 0, false, true},
      {"  ", 0, false, true},
      {"ROSSI MARIO", 0, false, true},
      {"Rossi", 0, true, false},  // callers pass the text upper-cased
      {"SOCIETÀ", 0, false, true},
      {"COLLEGNO", 0, false, false},
      {"COLLEGNO", 0, true, true},
      {"RI.BA.", 0, true, true},
      {"RSSMRA80", 0, true, true},
      {"01234567890", 0, true, true},
      {"10121", 0, true, true},
      {"NUMERO 3", 2, true, false},
      {"NUMERO 3", 3, true, true},
      {"NUMERO 33", 33, true, true},
      {"NUMERO 33", 40, true, true},  // a count beyond the answers reads the 33 there are
      {"NUMERO 3", 33, false, false},
      {"DOMANDA", 33, true, false},   // questions are not searched
  };
  for (const Caso& c : casi)
    EXPECT_EQ(CercaTestoInTestata(c.testo, c.n, c.conIndirizzi), c.atteso) << c.testo << " " << c.n;
}

// The narrow read of the analyses: every byte of its fields decodes as the whole read decodes it,
// every other field keeps what it held; on a sound record and on one damaged in and around them
// (texts longer than their room, garbage between the fields). A record read where it lies decodes
// as its copy does, and a field past its end is refused.
TEST(TestataDoc, AnalysisReadTakesItsFieldsAsTheWholeReadDoes) {
  TRecBuf sano(DIM_TESTATA_DOC);
  ScriviTestataRecord(TestataEsempio(), sano);
  TRecBuf guasto = sano;
  // This range is the questions and answers, so their length bytes become 255 as well. The narrow
  // read must leave these fields as they were.
  for (size_t o = 588; o < 2799; ++o) guasto.Data()[o] = static_cast<char>(0xFF);
  guasto.Data()[0] = static_cast<char>(200);  // name: 200 bytes in a room of 45
  guasto.Data()[174] = static_cast<char>(36);  // town: one byte past its room
  guasto.Data()[46] = static_cast<char>(255);
  for (const TRecBuf* r : {&sano, &guasto}) {
    RecTestataDoc intera;
    LeggiTestataRecord(*r, intera);
    RecTestataDoc stretta;
    AzzeraTestataRecord(stretta);
    const RecTestataDoc prima = stretta;
    LeggiTestataAnalisiRecord(TVistaRecord(r->Bytes().data(), r->Size()), stretta);
    TRecBuf bi(DIM_TESTATA_DOC), bs(DIM_TESTATA_DOC), bp(DIM_TESTATA_DOC);
    ScriviTestataRecord(intera, bi);
    ScriviTestataRecord(stretta, bs);
    ScriviTestataRecord(prima, bp);
    // Marks the bytes of the analysis fields. A marked byte must match the whole read and an
    // unmarked one the header as it was before, so the test catches a field decoded differently as
    // well as one changed without being listed. The records compared are encoded anew, after both
    // reads have brought the damaged lengths down to the capacity.
    std::vector<bool> letto(DIM_TESTATA_DOC, false);
    for (const auto& c : kCampiTestataAnalisi)
      for (size_t o = c.Offset; o < c.Fine(); ++o) letto[o] = true;
    for (size_t o = 0; o < DIM_TESTATA_DOC; ++o)
      ASSERT_EQ(bs.Bytes()[o], (letto[o] ? bi : bp).Bytes()[o]) << "byte " << o << (r == &sano ? " sano" : " guasto");
    EXPECT_EQ(stretta.NomeDestinatario, intera.NomeDestinatario);
    EXPECT_EQ(stretta.NomeDestinatario.size(), r == &sano ? TestataEsempio().NomeDestinatario.size() : 45u);
    EXPECT_EQ(stretta.TotaleDocumento, 6991.83);
    EXPECT_EQ(stretta.Risposte[0], "");
  }
  RecTestataDoc t;
  // The buffer holds the whole record, but the view is told of 2900 of its 2982 bytes. Its own
  // size is the limit that counts, and an analysis field that ends beyond it makes the read throw.
  EXPECT_THROW(LeggiTestataAnalisiRecord(TVistaRecord(sano.Bytes().data(), 2900), t), std::out_of_range);
}
