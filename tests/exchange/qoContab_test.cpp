// The accounting program's files: amounts, the records of a sale and of a purchase, both files or
// neither, the accounts per category and the gathering of categories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "exchange/qoContab.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoContab_test {

using Righe = std::vector<std::string>;

// Columns are counted from 1, as in the record layout, while substr counts from 0: Pos(t, 22, 2)
// reads indexes 21 and 22. On a record that ends too early it returns fewer characters, or throws
// std::out_of_range if the start lies beyond the end.
std::string Pos(const std::string& r, int p, int w) { return r.substr(static_cast<size_t>(p - 1), static_cast<size_t>(w)); }

// A balanced sale: the customer's 122,00 stands in the first account field of its movement, the
// tax of 22,00 and the goods of 100,00 in the second field of theirs. Tests change single fields
// of the returned copy, so the sums must go on matching.
RecRegistrazioneContabile Vendita() {
  RecRegistrazioneContabile r;
  r.CodiceDitta = "12";
  r.CodiceFiscaleDitta = "RSSMRA80A01F205X";
  r.PartitaIvaDitta = "12345670017";
  r.CodiceAttivita = "47190";
  r.Causale = "3";
  r.DescrizioneMovimento = "Fattura di vendita Rossi Mario";
  r.NumeroDocumento = r.Protocollo = "12";
  // Index 0 is the day, 1 the month and 2 the year; the record joins them as 10022024. All three
  // dates are equal, so a check on one of them cannot show which was used.
  r.DataRegistrazione[0] = r.DataIva[0] = r.DataDocumento[0] = 10;
  r.DataRegistrazione[1] = r.DataIva[1] = r.DataDocumento[1] = 2;
  r.DataRegistrazione[2] = r.DataIva[2] = r.DataDocumento[2] = 2024;
  r.Codice = "50";
  r.Nome = "Rossi Mario";
  r.PartitaIva = "12345670017";
  r.Cap = "20100";
  r.TotaleDocumento = r.TotaleRegistrazione = "122,00";
  r.RigheIva[0] = {"100,00", "22,00", "22,00", "Iva 22%"};
  r.Movimenti[0] = {"03/50", "", "Rossi Mario", "122,00", r.DescrizioneMovimento};
  r.Movimenti[1] = {"", "02/10/001", "Iva Vendite", "22,00", r.DescrizioneMovimento};
  r.Movimenti[2] = {"", "04/01", "Merci", "100,00", r.DescrizioneMovimento};
  return r;
}

class ContabTest : public qortest::ArchiviTest {
 protected:
  // The base set-up runs first, so that nothing it does can overwrite the two settings made here.
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    ParametriSys.FormatoImporti = 12;
  }
};

// An amount takes 16 characters: twelve digits padded with zeros, a comma, two decimals and the
// sign at the end.
TEST_F(ContabTest, Amounts) {
  struct Caso {
    double x;
    std::string atteso;
  } casi[] = {
      {1234.5, "000000001234,50+"}, {-12.5, "000000000012,50-"}, {0, "000000000000,00+"},
      {0.995, "000000000001,00+"},  {99.999, "000000000100,00+"}, {-0.001, "000000000000,00+"},
  };
  // The edge cases are in the rounding. 0.995 is stored in binary slightly below its decimal value
  // and must still give 1,00; 99.999 carries over to 100,00; -0.001 rounds to zero and must then
  // take the plus sign.
  for (const Caso& c : casi) {
    EXPECT_EQ(FormattaImportoContabile(c.x), c.atteso) << c.x;
    EXPECT_EQ(FormattaImportoContabile(c.x).size(), 16u);
  }
  EXPECT_EQ(FormattaImportoContabile(std::string("1 234,50")), "000000001234,50+");
  EXPECT_EQ(FormattaImportoContabile(std::string("")), "000000000000,00+");
  EXPECT_EQ(FormattaImportoContabile(std::string("12a")), "000000000000,00+");
  // The list is compared whole: only "12a" may raise a message. The grouping space in "1 234,50"
  // and the empty text pass silently, the latter as zero.
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Valore numerico errato (12a)"});
}

TEST_F(ContabTest, RecordsOfASaleAndOfAPurchase) {
  RecRegistrazioneContabile r = Vendita();
  RecRecordContabili v = ComponiRecordContabili(r);
  ASSERT_EQ(v.Registrazione.size(), 5u) << "T, three M, one I";
  const std::string& t = v.Registrazione[0];
  EXPECT_EQ(t.size(), 1010u);
  // Each case is a column, a width and the expected text. The value 12 is firm code, document
  // number and protocol alike, so "0012" and "00012" prove the padding with zeros, not which field
  // was read.
  struct Caso {
    int p, w;
    std::string atteso;
  } casi[] = {
      {1, 1, "T"},      {2, 20, "Qor-8" + std::string(15, ' ')},
      {22, 2, "FV"},    {25, 4, "2024"},
      {29, 4, "0012"},  {159, 8, "10022024"},
      {243, 5, "00012"}, {249, 1, "C"},
      {356, 16, "000000000122,00+"}, {405, 16, "000000000000,00+"},
      {637, 4, "2024"}, {748, 5, "47190"},
      {753, 1, "2"},    {754, 8, "00000000"},
  };
  for (const Caso& c : casi) EXPECT_EQ(Pos(t, c.p, c.w), c.atteso) << c.p;
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(v.Registrazione[i].size(), 179u);
  EXPECT_EQ(Pos(v.Registrazione[1], 1, 3), "MC0");
  // Column 113 tells the side: D when the movement's first account field is filled, A when the
  // second one is. The amount follows from column 114, sign included.
  EXPECT_EQ(Pos(v.Registrazione[1], 113, 1), "D");
  EXPECT_EQ(Pos(v.Registrazione[2], 1, 2), "MG");
  EXPECT_EQ(Pos(v.Registrazione[2], 113, 1), "A");
  EXPECT_EQ(Pos(v.Registrazione[2], 114, 16), "000000000022,00+");
  EXPECT_EQ(v.Registrazione[4].size(), 150u);
  // The amount starts right after the type letter: 1 + 16 characters make the 17 compared.
  EXPECT_EQ(Pos(v.Registrazione[4], 1, 17), "I000000000100,00+");
  EXPECT_EQ(v.Anagrafica.size(), 647u);
  EXPECT_EQ(Pos(v.Anagrafica, 138, 5), "20100");
  EXPECT_EQ(Pos(v.Anagrafica, 179, 4), "0   ") << "no kind of subject chosen";

  // A purchase: the supplier in Conto avere, the others in Conto dare.
  r.Vendita = false;
  // The same record is reused, so whatever is not reassigned here, such as the VAT row and the
  // dates, still comes from the sale. The sides are swapped, and D and A in column 113 must swap
  // with them.
  r.Movimenti[0] = {"", "03/50", "Rossi Mario", "122,00", "Fattura di acquisto"};
  r.Movimenti[1] = {"02/10/002", "", "Iva Acquisti", "22,00", ""};
  r.Movimenti[2] = {"05/01", "", "Merci", "100,00", ""};
  // The value 1 is written as 2 in column 179, and the withholding flag as X in column 180. The
  // sale, with neither set, gave 0 and a blank there.
  r.TipoSoggetto = 1;
  r.Ritenuta = true;
  v = ComponiRecordContabili(r);
  EXPECT_EQ(Pos(v.Registrazione[0], 22, 2), "FA");
  EXPECT_EQ(Pos(v.Registrazione[0], 249, 1), "F");
  EXPECT_EQ(Pos(v.Registrazione[0], 753, 1), "1");
  EXPECT_EQ(Pos(v.Registrazione[1], 1, 2), "MF");
  EXPECT_EQ(Pos(v.Registrazione[1], 113, 1), "A");
  EXPECT_EQ(Pos(v.Registrazione[2], 113, 1), "D");
  EXPECT_EQ(Pos(v.Registrazione[3], 113, 1), "D");
  EXPECT_EQ(Pos(v.Anagrafica, 179, 2), "2X");
}

// Both files or neither; each failure named; the next export appends again.
TEST_F(ContabTest, BothFilesOrNeither) {
  const std::string reg = dati + "IMPMGX.txt", cf = dati + "IMPCFMGX.txt";
  // The answer has to be queued before the export, which asks for confirmation while it runs.
  qortest::Rispondi(true);
  ASSERT_TRUE(ScriviRegistrazioneContabile(dati, Vendita()));
  EXPECT_EQ(qortest::Domande(), Righe{"Confermi registrazione su " + cf + " e " + reg});
  const std::string reg1 = qortest::ReadFileBytes(reg), cf1 = qortest::ReadFileBytes(cf);
  EXPECT_EQ(qortest::SplitLines(reg1).size(), 5u);
  // One record of 647 characters plus the two of the line ending.
  EXPECT_EQ(cf1.size(), 649u);
  qortest::Rispondi(true);
  ASSERT_TRUE(ScriviRegistrazioneContabile(dati, Vendita()));
  EXPECT_EQ(qortest::ReadFileBytes(reg), reg1 + reg1) << "exporting twice appends twice";
  // No: nothing written.
  qortest::Rispondi(false);
  EXPECT_FALSE(ScriviRegistrazioneContabile(dati, Vendita()));
  EXPECT_EQ(qortest::ReadFileBytes(reg), reg1 + reg1);
  // The registration file cannot be written: the counterpart's is taken back.
  ModalDriver::Reset();
  const std::string altra = dati + "altra/";
  // A folder with the file's name makes the write fail, while the counterpart's file in the same
  // place stays writable.
  ASSERT_TRUE(ForceDirectories(altra + "IMPMGX.txt"));  // a folder in its place
  // Earlier content shows that taking back means restoring what was there before, not deleting the
  // file or leaving it empty.
  qortest::WriteFileBytes(altra + "IMPCFMGX.txt", "prima\r\n");
  qortest::Rispondi(true);
  EXPECT_FALSE(ScriviRegistrazioneContabile(altra, Vendita()));
  EXPECT_EQ(qortest::ReadFileBytes(altra + "IMPCFMGX.txt"), "prima\r\n");
  const Righe d = qortest::Domande();
  // The confirmation comes first, at index 0, then the same write error three times; hence the
  // loop from 1.
  ASSERT_EQ(d.size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(d[i], "Errore: scrittura su " + altra + "IMPMGX.txt");
}

// Killed at any write: a registration never stands without its counterpart.
TEST_F(ContabTest, KilledAtAnyWrite) {
  const std::string reg = dati + "IMPMGX.txt", cf = dati + "IMPCFMGX.txt";
  int uccisi = 0;
  // Each round stops the export one call later, until a round gets to its end; 20 is just a
  // ceiling for the loop.
  for (int n = 1; n <= 20; ++n) {
    // Both files go before each round, so that the lines counted below come from this round alone.
    DeleteFile(reg);
    DeleteFile(cf);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [&] {
          qortest::Rispondi(true);
          return ScriviRegistrazioneContabile(dati, Vendita()) ? 0 : 1;
        },
        n);
    const size_t righeReg = qortest::SplitLines(qortest::ReadFileBytes(reg)).size();
    const size_t righeCf = qortest::SplitLines(qortest::ReadFileBytes(cf)).size();
    EXPECT_TRUE(righeReg == 0 || righeReg == 5) << n;
    // The rule runs one way: five registration lines require the counterpart's line, but a
    // counterpart without its registration is accepted. This is why the counterpart has to be
    // written first.
    EXPECT_TRUE(righeReg == 0 || righeCf == 1) << "killed at call " << n;
    if (!ucciso) break;
    ++uccisi;
  }
  // Without at least one kill the checks above would have seen nothing but complete exports.
  EXPECT_GE(uccisi, 1);
}

TEST_F(ContabTest, AccountsPerCategory) {
  RecTabellaConti t = CaricaTabellaConti(true);
  EXPECT_EQ(t.Causale, "") << "missing file: blanks";
  t.Causale = "3";
  t.ParteFissa = "03/";
  t.ContoIva = "02/10/001";
  t.DescrizioneIva = "Iva Vendite";
  // Both texts are longer than their fields: 40 characters must come back as 30, and the 60 of the
  // description as 50.
  t.Conto[1] = std::string(40, 'c');
  t.Descrizione[250] = std::string(60, 'd');
  ASSERT_TRUE(SalvaTabellaConti(true, t));
  const Righe l = qortest::ReadLines(dati + "Par_Cli.dat");
  // Four heading lines, 60 more, the marker and two lines for each of 250 categories: 565 in all.
  // The marker is thus at index 64, the first account at 65 and the description of category 250 on
  // the last line.
  ASSERT_EQ(l.size(), 4u + 60 + 1 + 500);
  EXPECT_EQ(l[64], "VxNxcj");
  EXPECT_EQ(l[65], std::string(30, 'c'));
  EXPECT_EQ(l.back(), std::string(50, 'd'));
  const RecTabellaConti u = CaricaTabellaConti(true);
  EXPECT_EQ(u.ContoIva, "02/10/001");
  EXPECT_EQ(u.Conto[1], std::string(30, 'c'));
  EXPECT_EQ(u.Descrizione[250], std::string(50, 'd'));
  // Customers and suppliers have a file each; saving one table must not create the other.
  EXPECT_FALSE(FileExists(dati + "Par_For.dat"));
  // Cut short after the marker: what is there is read.
  qortest::WriteFileBytes(dati + "Par_For.dat", "7\r\n\r\n\r\n\r\nVxNxcj\r\n05/01\r\nMerci\r\n06/");
  const RecTabellaConti a = CaricaTabellaConti(false);
  EXPECT_EQ(a.Causale, "7");
  EXPECT_EQ(a.Conto[1], "05/01");
  EXPECT_EQ(a.Conto[2], "06/");
  EXPECT_EQ(a.Descrizione[2], "");
}

TEST_F(ContabTest, GatheringByCategory) {
  std::vector<RecRigaCategoria> righe;
  // Six categories for five slots: 10 to 40 keep their own, while 50 and 60 share the fifth, 5 + 6
  // = 11, under the code 60. The further 0.5 brings category 10 to 1.5, and the zero row leaves 30
  // at 3.
  for (int c = 1; c <= 6; ++c) righe.push_back({c * 10, 1.0 * c});
  righe.push_back({10, 0.5});
  righe.push_back({30, 0});
  const RecSlotCategorie s = RipartisciRighePerCategoria(righe, true);
  EXPECT_EQ(s.Categoria, (std::array<int, 5>{10, 20, 30, 40, 60}));
  EXPECT_EQ(s.Importo, (std::array<double, 5>{1.5, 2, 3, 4, 11}));
  EXPECT_EQ(s.Raccolte, (std::vector<int>{50, 60}));
  EXPECT_TRUE(s.SlotMisto());
  // Five categories: the fifth has a row of its own.
  righe.resize(5);
  EXPECT_FALSE(RipartisciRighePerCategoria(righe, true).SlotMisto());
  // Option off: all in slot 1 as category 1; out-of-range categories kept within 1 to 250.
  const RecSlotCategorie o = RipartisciRighePerCategoria({{7, 1}, {400, 2}}, false);
  // Categories 7 and 400 both end up under 1, with 1 + 2 = 3; with the option on, 400 is brought
  // down to 250 instead.
  EXPECT_EQ(o.Categoria[0], 1);
  EXPECT_EQ(o.Importo[0], 3);
  EXPECT_EQ(RipartisciRighePerCategoria({{400, 2}}, true).Categoria[0], 250);
}

}  // namespace qoContab_test
