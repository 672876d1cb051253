// The Filconad file: records of an invoice in each variant, its name, its settings, and the export
// as it meets real files (another user's read-only file, a full disk, a station killed mid-write).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "archive/qoTestDoc.h"
#include "archive/qoglRighe.h"
#include "archive/qoParSys.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "printing/qoFilconad.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

// One document line as a test writes it. With just a description it can stand for a delivery note
// heading, since quantity and price stay zero.
struct Riga {
  std::string Descrizione;
  std::string Codice = "";
  double Quantita = 0, Prezzo = 0, Sconto1 = 0, CodiceIva = 22;
};

class FilconadTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    ParametriFilconad.CodiceFornitore = "F123";
    ParametriFilconad.Cartella = dati;
  }
  // The current document: invoice 12 of 20/02/2020 with the given lines.
  static void Fattura(const std::vector<Riga>& righe, bool notaCredito = false) {
    // Earlier lines are dropped first, so a test can call this repeatedly and see just the latest
    // document.
    SvuotaRighe();
    TestataDoc.NumeroDoc = 12;
    TestataDoc.GiornoDoc = 20, TestataDoc.MeseDoc = 2, TestataDoc.AnnoDoc = 2020;
    TestataDoc.TotaleDocumento = 1234.5;
    TestataDoc.NotaCredito = notaCredito ? 1 : 0;
    // Risposte counts from zero: index 5 is the answer to question 6 (store code) and index 6 the
    // answer to question 7.
    TestataDoc.Risposte[5] = "PV77";
    TestataDoc.Risposte[6] = "GDO9";
    for (const Riga& r : righe) {
      RecRigaDoc* n = NuovaRiga();
      n->Riga.Descrizione = r.Descrizione;
      n->Riga.Codice = r.Codice;
      n->Riga.UnitaMisura = "PZ";
      n->Riga.Quantita = r.Quantita;
      n->Riga.Prezzo = r.Prezzo;
      n->Riga.Sconto1 = r.Sconto1;
      n->Riga.CodiceIva = r.CodiceIva;
      AccodaRiga(n);
    }
  }
  static std::vector<std::string> Record() {
    const std::string t = CreaRecordFilconad();
    // The terminator is checked here because splitting into lines removes it; an empty result is
    // allowed, as a document without lines has no records.
    EXPECT_TRUE(t.empty() || t.substr(t.size() - 2) == "\r\n") << "every record ends with CR LF";
    return qortest::SplitLines(t);
  }
  // The item record of one line in a variant.
  static std::string Articolo(const Riga& r, int variante) {
    // The variant is a global and stays set after the call. It must be chosen before the records
    // are built.
    ParametriFilconad.Variante = variante;
    Fattura({r});
    const auto rec = Record();
    EXPECT_EQ(rec.size(), 2u);
    // A wrong record count gives an empty string, so the callers' length assertion stops the test
    // before substr can throw on a missing offset.
    return rec.size() == 2 ? rec[1] : std::string();
  }
};

TEST_F(FilconadTest, DeliveryNotesOpenHeadersAndItemsCarryTheirCounter) {
  Fattura({{"DDT N. 12 del 03/02/2020"},
           {"vite", "A1", 1, 2},
           {"dado", "A2", 3, 1},
           {"Ddt n.  15  del 10/02/2020"},
           {"rondella", "A3", 5, 1}});
  const auto r = Record();
  ASSERT_EQ(r.size(), 5u);
  // Read as 01, header counter 00001, invoice 000012, its date 200220 (year, month, day), then
  // note 000012 and its date 200203. The fourth record has counter 00002 with note 15 of 200210,
  // although that note is written in lower case with extra spaces.
  EXPECT_EQ(r[0].substr(0, 31), "0100001000012200220000012200203");
  // An item starts with 02 and repeats the counter of the header above it, so both lines of the
  // first note carry 00001.
  EXPECT_EQ(r[1].substr(0, 7), "0200001");
  EXPECT_EQ(r[2].substr(0, 7), "0200001");
  EXPECT_EQ(r[3].substr(0, 31), "0100002000012200220000015200210");
  EXPECT_EQ(r[4].substr(0, 7), "0200002");
  EXPECT_EQ(r[1].substr(22, 30), "VITE                          ") << "description upper-cased, left";
  // For the header, 31 leading characters and the 97 compared below add up to 128; the total
  // 1234.5 becomes 123450 in 13 digits.
  for (const std::string& s : r) EXPECT_EQ(s.size(), 128u) << s;
  // Variant 0's header: supplier code right-aligned in 6, letter, question 7 in 11, total 2 dec.
  EXPECT_EQ(r[0].substr(31), std::string(9, ' ') + "  F123" + std::string(13, ' ') + "F" + std::string(21, ' ') +
                                 "       GDO9" + std::string(23, ' ') + "0000000123450");
}

TEST_F(FilconadTest, WithoutDeliveryNoteOneHeaderHasNoNumberAndABlankDate) {
  Fattura({{"vite", "A1", 1, 2}, {"dado", "A2", 1, 2}});
  const auto r = Record();
  ASSERT_EQ(r.size(), 3u);
  // The header is still written, with counter 00001; the note number becomes six zeros and the
  // note date six blanks, so later fields keep their offsets.
  EXPECT_EQ(r[0].substr(0, 31), "0100001000012200220000000      ");
  Fattura({});
  EXPECT_TRUE(CreaRecordFilconad().empty()) << "no lines, no records";
  Fattura({{"DDT N. 3 del 01/02/2020"}});
  EXPECT_EQ(Record().size(), 1u) << "a delivery note without items keeps its header";
}

TEST_F(FilconadTest, RecordLengthsPerVariant) {
  struct Caso {
    int variante;
    size_t testata, articolo;
  } casi[] = {{0, 128, 128}, {1, 128, 128}, {2, 128, 128}, {3, 100, 100}, {4, 128, 100}, {5, 128, 128}, {9, 128, 128}, {-1, 128, 128}};
  // Variants 9 and -1 are outside the handled range and give the same lengths as variant 0.
  // Variant 4 mixes a 128 character header with 100 character items, so header and item lengths
  // must not be assumed equal.
  for (const Caso& c : casi) {
    ParametriFilconad.Variante = c.variante;
    Fattura({{"DDT N. 12 del 03/02/2020 PV 55"}, {"vite", "A1", 1, 2}});
    const auto r = Record();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].size(), c.testata) << "variant " << c.variante;
    EXPECT_EQ(r[1].size(), c.articolo) << "variant " << c.variante;
  }
}

TEST_F(FilconadTest, NumbersWithImpliedDecimals) {
  // 10 less 10% is a net price of 9, and 2.5 times 9 is 22.5. With three decimals these read 9000
  // and 22500, with two 900 and 2250. Variant 4 shortens the net price, variants 1 and 3 the
  // amount; the quantity keeps two decimals, 250.
  const Riga r{"vite", "A1", 2.5, 10, 10, 22};
  // offsets: code 7, description 22, unit 52, quantity 54, net 61, amount 70, "0000" 79.
  struct Caso {
    int variante;
    const char *netto, *importo;
  } casi[] = {{0, "000009000", "000022500"}, {1, "000009000", "000002250"}, {2, "000009000", "000022500"},
              {3, "000009000", "000002250"}, {4, "000000900", "000022500"}, {5, "000009000", "000022500"}};
  for (const Caso& c : casi) {
    const std::string a = Articolo(r, c.variante);
    ASSERT_GE(a.size(), 88u);
    EXPECT_EQ(a.substr(54, 7), "0000250") << c.variante;
    EXPECT_EQ(a.substr(61, 9), c.netto) << c.variante;
    EXPECT_EQ(a.substr(70, 9), c.importo) << c.variante;
    EXPECT_EQ(a.substr(79, 4), "0000") << c.variante;
  }
}

TEST_F(FilconadTest, ItemCodeVatAndGiftMarks) {
  struct Caso {
    Riga riga;
    int variante;
    const char* codice;
    // Five characters are compared: 83 exempt, 84 and 85 the rate, 86 blank, 87 the mark. A VAT
    // code of 0 gives exempt 1 with rate 00, while 22 leaves the exempt place blank.
    const char* coda;  // exempt, rate, blank, mark (offsets 83..86)
  } casi[] = {
      {{"vite", "A1", 1, 10, 0, 0}, 0, "             A1", "100 1"},
      {{"vite", "A1", 1, 10, 0, 22}, 0, "             A1", " 22 1"},
      {{"omaggio vite", "A1", 1, 10, 0, 22}, 0, "             A1", " 22 2"},
      {{"vite", "A1", 1, 0, 0, 22}, 1, "0000000000000A1", " 22 2"},
      {{"vite", "A1", 1, 0, 0, 22}, 2, "             A1", " 22 6"},
      {{"vite", "A1", 1, 10, 0, 22}, 3, "A1             ", " 22  "},
      {{"vite", "A1", 1, 0, 0, 22}, 4, "             A1", " 22 6"},
  };
  ParametriSys.IvaOmaggiOk = true;  // the gift keyword is looked for
  // The 15 character code is right-aligned with blanks, zero-filled in variant 1 and left-aligned
  // in variant 3. A gift is recognised by the word in the description or by a zero price; its mark
  // is 2 in variants 0 and 1, and 6 in variants 2 and 4.
  for (const Caso& c : casi) {
    const std::string a = Articolo(c.riga, c.variante);
    ASSERT_GE(a.size(), 88u);
    EXPECT_EQ(a.substr(7, 15), c.codice) << c.riga.Descrizione << " v" << c.variante;
    EXPECT_EQ(a.substr(83, 5), c.coda) << c.riga.Descrizione << " v" << c.variante;
  }
}

TEST_F(FilconadTest, StoreCodeAndCreditNote) {
  ParametriFilconad.Variante = 1;
  Fattura({{"DDT N. 12 del 03/02/2020 pv 4455"}, {"vite", "A1", 1, 2}}, true);
  auto r = Record();
  ASSERT_EQ(r.size(), 2u);
  // The sum is 77. From there come 15 places for the store code, right-aligned, a blank and the
  // document letter. The code 4455 is taken from the text after "pv", whatever its case.
  EXPECT_EQ(r[0].substr(31 + 9 + 6 + 1 + 6 + 24, 17), "           4455 N") << "store code from the note, letter N";
  // In variant 1 the answer to question 7 takes 6 places, against 11 in variant 0.
  EXPECT_EQ(r[0].substr(31, 22), std::string(9, ' ') + "  F123 " + "  GDO9");
  Fattura({{"vite", "A1", 1, 2}});
  r = Record();
  EXPECT_EQ(r[0].substr(31 + 9 + 6 + 1 + 6 + 24, 17), "           PV77 F") << "else the answer of question 6";

  ParametriFilconad.Variante = 3;
  Fattura({{"vite", "A1", 1, 2}}, true);
  r = Record();
  ASSERT_EQ(r.size(), 2u);
  // Offset 87 is the mark, blank in variant 3 for an ordinary invoice and R for a credit note.
  EXPECT_EQ(r[1].substr(87, 1), "R");
  // A supplier code longer than its place is written whole.
  ParametriFilconad.CodiceFornitore = "12345678901234567";
  ParametriFilconad.Variante = 0;
  Fattura({{"vite", "A1", 1, 2}});
  // Offset 40 is where the six-wide supplier code starts. Seventeen characters run past it, so the
  // fields after it no longer sit at their usual offsets.
  EXPECT_EQ(Record()[0].substr(40, 17), "12345678901234567");
}

TEST_F(FilconadTest, FileNames) {
  struct Caso {
    bool unico, txt;
    int variante;
    const char* nome;
  } casi[] = {{false, true, 2, "FILCONAD-2-2021 Fatt    3.txt"},
              {false, false, 0, "FILCONAD-0-2021 Fatt    3."},
              {true, true, 5, "FILCONAD-5.txt"},
              {true, false, 1, "FILCONAD-1."}};
  // With Unico the key is left out of the name, so invoices share one file per variant. Without
  // the text extension the name still ends with a dot. The key pads the number to four places, so
  // 3 becomes "   3".
  for (const Caso& c : casi) {
    ParametriFilconad.Unico = c.unico, ParametriFilconad.EstensioneTxt = c.txt, ParametriFilconad.Variante = c.variante;
    EXPECT_EQ(NomeFileFilconad(CreaChiaveFilconad(2021, 3)), dati + c.nome);
  }
  // The leading digits are kept, so long numbers that start alike give the same key.
  EXPECT_EQ(CreaChiaveFilconad(2021, 123456), "2021 Fatt 1234") << "the number cut to four";
}

TEST_F(FilconadTest, SettingsRoundTripAndDamagedVariant) {
  ParametriFilconad = {"SUP 1", "/tmp/x", 4, true, true};
  ASSERT_TRUE(SalvaParametriFilconad());
  // Cleared between saving and loading, so that the values checked below can come just from the
  // file.
  ParametriFilconad = {};
  CaricaParametriFilconad();
  EXPECT_EQ(ParametriFilconad.CodiceFornitore, "SUP 1");
  EXPECT_EQ(ParametriFilconad.Cartella, "/tmp/x");
  EXPECT_EQ(ParametriFilconad.Variante, 4);
  EXPECT_TRUE(ParametriFilconad.Unico);
  EXPECT_TRUE(ParametriFilconad.EstensioneTxt);

  // One value per line, in the order supplier code, folder, variant, Unico, text extension. The
  // third is not a number: it falls back to 0 and raises one message, whose answer has to be
  // queued beforehand.
  qortest::WriteFileBytes(PercorsoParametriFilconad(), "A\r\nB\r\nxx\r\n1\r\n0\r\n");
  qortest::RispondiBottone(1);
  CaricaParametriFilconad();
  EXPECT_EQ(ParametriFilconad.Variante, 0);
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_EQ(qortest::Domande()[0], "Errore: Dati numerici errati in: " + PercorsoParametriFilconad());
}

TEST_F(FilconadTest, ExportAsksThenWritesOrAppends) {
  Fattura({{"vite", "A1", 1, 2}});
  const std::string una = CreaRecordFilconad();
  const std::string chiave = CreaChiaveFilconad(2020, 12);
  const std::string p = NomeFileFilconad(chiave);
  qortest::Rispondi(false);
  EXPECT_FALSE(EsportaFilconad(chiave));
  EXPECT_EQ(qortest::Domande()[0], "Confermi esportazione su Filconad \"" + p + "\"");
  EXPECT_FALSE(FileExists(p));

  // One file per invoice: rewritten each time.
  qortest::RispondiBottone(1, 4);
  EXPECT_TRUE(EsportaFilconad(chiave));
  EXPECT_TRUE(EsportaFilconad(chiave));
  EXPECT_EQ(qortest::ReadFileBytes(p), una);
  EXPECT_EQ(qortest::Domande().back(), "Fine scrittura su file");

  // The single file: each export appended.
  ParametriFilconad.Unico = true;
  // Unico changes the file name, so the path has to be worked out again after setting it.
  const std::string u = NomeFileFilconad(chiave);
  qortest::RispondiBottone(1, 4);
  EXPECT_TRUE(EsportaFilconad(chiave));
  EXPECT_TRUE(EsportaFilconad(chiave));
  EXPECT_EQ(qortest::ReadFileBytes(u), una + una);
}

// The single file, made read-only by another user: the export says so three times and never
// empties it (it used to be created anew, losing every earlier invoice).
TEST_F(FilconadTest, ASingleFileThatCannotBeOpenedIsReportedNotEmptied) {
  ParametriFilconad.Unico = true;
  Fattura({{"vite", "A1", 1, 2}});
  const std::string chiave = CreaChiaveFilconad(2020, 12);
  const std::string p = NomeFileFilconad(chiave);
  const std::string prima = "earlier invoices\r\n";
  qortest::WriteFileBytes(p, prima);
  ASSERT_EQ(chmod(p.c_str(), 0444), 0);
  // The other user reaches the folder and may write in it.
  for (size_t i = dati.find('/', 5); i != std::string::npos; i = dati.find('/', i + 1))
    ASSERT_EQ(chmod(dati.substr(0, i).c_str(), 0755), 0);
  // The folder is left open to writing, so the refusal comes from the file's own mode and not from
  // the folder.
  ASSERT_EQ(chmod(dati.c_str(), 0777), 0);
  // A child process is used because giving up the user identity cannot be undone. Its exit code
  // tells the outcome: 50 if the identity could not be changed, 1 if the export succeeded, 10 plus
  // the number of questions if the messages differ, 0 when right.
  const int esito = qortest::EsitoInFiglio([&] {
    // The group goes first: once the user is no longer root, changing the group would be refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) return 50;
    qortest::RispondiBottone(1, 4);
    if (EsportaFilconad(chiave)) return 1;
    const auto d = qortest::Domande();
    int scritture = 0;
    for (const std::string& s : d) scritture += s == "Errore: Scrittura su " + p;
    // Four questions are expected: the confirmation and three write errors.
    return scritture == 3 && d.size() == 4 ? 0 : 10 + static_cast<int>(d.size());
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(qortest::ReadFileBytes(p), prima);
}

TEST_F(FilconadTest, AFullDiskLeavesTheFileAsItWas) {
  Fattura({{"vite", "A1", 1, 2}, {"dado", "A2", 1, 2}, {"rondella", "A3", 1, 2}});
  const std::string chiave = CreaChiaveFilconad(2020, 12);
  for (bool unico : {true, false}) {
    ParametriFilconad.Unico = unico;
    const std::string p = NomeFileFilconad(chiave);
    const std::string prima = std::string(200, 'x') + "\r\n";
    qortest::WriteFileBytes(p, prima);
    const int esito = qortest::EsitoInFiglio([&] {
      // The limit applies in the child alone. One header and three items exceed 300 bytes even at
      // 102 bytes a record, so both rewriting the file and appending to its 202 bytes run out of
      // room.
      qortest::LimitaDimensioneFile(300);
      qortest::RispondiBottone(1, 2);
      return EsportaFilconad(chiave) ? 1 : 0;
    });
    EXPECT_EQ(esito, 0) << "unico " << unico;
    EXPECT_EQ(qortest::ReadFileBytes(p), prima) << "unico " << unico;
  }
}

TEST_F(FilconadTest, AStationKilledWhileAppendingLeavesWholeInvoices) {
  ParametriFilconad.Unico = true;
  std::vector<Riga> righe;
  for (int i = 0; i < 300; ++i) righe.push_back({"articolo " + std::to_string(i), "A" + std::to_string(i), 1, 2});
  Fattura(righe);
  const std::string una = CreaRecordFilconad();
  const std::string chiave = CreaChiaveFilconad(2020, 12);
  const std::string p = NomeFileFilconad(chiave);
  // A fixed seed repeats the same sequence of delays from run to run, though where the kill lands
  // still depends on scheduling.
  std::mt19937 caso(62);
  for (int giro = 0; giro < 20; ++giro) {
    // The file is kept from round to round, so a torn tail left by one kill would show in the size
    // check.
    const pid_t figlio = qortest::AvviaFiglio([&] {
      for (int i = 0; i < 50; ++i) {
        qortest::RispondiBottone(1, 2);
        if (!EsportaFilconad(chiave)) return 1;
      }
      return 0;
    });
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(caso));
    kill(figlio, SIGKILL);
    // Waits for the child to end, so that the size is read when it can no longer write.
    qortest::EsitoFiglio(figlio);
    const int64_t n = FileSize(p);
    if (n < 0) continue;  // killed before the first invoice
    // Since the same invoice is appended throughout, a whole number of copies means the size
    // divides exactly by the length of one.
    ASSERT_EQ(n % static_cast<int64_t>(una.size()), 0) << "round " << giro << ": " << n << " bytes";
  }
}

}  // namespace
