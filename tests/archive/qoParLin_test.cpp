/*
 * Checks parameter files that hold one value per line, and the working folders stored in such a
 * file. The readers take one line per call, so the order of the calls is the layout of the file.
 * At the end of the file they return false and leave the variable alone. A bad number reads as
 * zero and raises the shared flag DatiNumericiErrati, which is reported later in one message.
 */
#include "archive/qoParLin.h"

#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// The folders, the network state and the error flag are global, so they are reset both before and
// after a test; otherwise one test's bad number would count in the next.
class ParLinTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    DatiNumericiErrati = false;
  }
  void TearDown() override {
    AzzeraStatoGlobale();
    DatiNumericiErrati = false;
    QorTest::TearDown();
  }
  // Opens a file made of the given text.
  void Apri(TQorTextFile& f, const std::string& testo) {
    WriteFileBytes(dir + "righe.dat", testo);
    ASSERT_TRUE(f.OpenRead(dir + "righe.dat"));
  }
};

TEST_F(ParLinTest, FlagLines) {
  // The three readers see the same text differently: yes is a number above 0, no is 0 or less, and
  // inverted is exactly 0. Only -1 tells the last two apart, and an empty line counts as 0.
  struct Caso {
    const char* riga;
    bool si, no, invertita;
  } casi[] = {{"1", true, false, false}, {"2", true, false, false}, {"0", false, true, true},
              {"-1", false, true, false}, {"", false, true, true}};
  for (auto c : casi) {
    TQorTextFile f;
    // The line is repeated three times because each of the three readers uses one up.
    Apri(f, std::string(c.riga) + "\r\n" + c.riga + "\r\n" + c.riga + "\r\n");
    // Each variable starts at the opposite of the expected value, so a reader that leaves it
    // untouched fails.
    bool si = !c.si, no = !c.no, inv = !c.invertita;
    EXPECT_TRUE(LeggiRigaSi(f, si));
    EXPECT_TRUE(LeggiRigaNo(f, no));
    EXPECT_TRUE(LeggiRigaInvertita(f, inv));
    EXPECT_EQ(si, c.si) << c.riga;
    EXPECT_EQ(no, c.no) << c.riga;
    EXPECT_EQ(inv, c.invertita) << c.riga;
  }
  EXPECT_FALSE(DatiNumericiErrati);
}

TEST_F(ParLinTest, WrittenLinesReadBack) {
  TQorTextFile f;
  ASSERT_TRUE(f.Create(dir + "p.dat"));
  // The outer blanks are cut and the tab inside is dropped, so the line becomes "Rossisrl".
  EXPECT_TRUE(ScriviRigaTesto(f, "  Rossi\tsrl  "));
  EXPECT_TRUE(ScriviRigaReale(f, 1936.27));
  EXPECT_TRUE(ScriviRigaReale(f, -0.125));
  EXPECT_TRUE(ScriviRigaIntero(f, -42));
  EXPECT_TRUE(ScriviRigaSi(f, true));
  EXPECT_TRUE(ScriviRigaSi(f, false));
  // The no form writes the opposite digit, true as 0 and false as 1. It is read back below with
  // LeggiRigaInvertita, which restores the original values.
  EXPECT_TRUE(ScriviRigaNo(f, true));
  EXPECT_TRUE(ScriviRigaNo(f, false));
  EXPECT_TRUE(ScriviRigaCarattere(f, 'B'));
  EXPECT_TRUE(ScriviRigaTesto(f, "0123456789"));
  // Closed before its bytes are compared, so that nothing is left unwritten.
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(ReadFileBytes(dir + "p.dat"),
            "Rossisrl\r\n1 936,27\r\n-0,125\r\n-42\r\n1\r\n0\r\n0\r\n1\r\nB\r\n0123456789\r\n");

  ASSERT_TRUE(f.OpenRead(dir + "p.dat"));
  std::string testo, breve;
  double r1 = 0, r2 = 0;
  int n = 0;
  bool s1 = false, s2 = true, i1 = false, i2 = true;
  char c = ' ';
  EXPECT_TRUE(LeggiRigaTesto(f, testo));
  EXPECT_TRUE(LeggiRigaReale(f, r1));
  EXPECT_TRUE(LeggiRigaReale(f, r2));
  EXPECT_TRUE(LeggiRigaIntero(f, n));
  EXPECT_TRUE(LeggiRigaSi(f, s1));
  EXPECT_TRUE(LeggiRigaSi(f, s2));
  EXPECT_TRUE(LeggiRigaInvertita(f, i1));
  EXPECT_TRUE(LeggiRigaInvertita(f, i2));
  EXPECT_TRUE(LeggiRigaCarattere(f, c));
  // The short text reader keeps the first five characters, "01234" of the ten written.
  EXPECT_TRUE(LeggiRigaTestoBreve(f, breve));
  EXPECT_EQ(testo, "Rossisrl");
  EXPECT_DOUBLE_EQ(r1, 1936.27);
  EXPECT_DOUBLE_EQ(r2, -0.125);
  EXPECT_EQ(n, -42);
  EXPECT_TRUE(s1);
  EXPECT_FALSE(s2);
  EXPECT_TRUE(i1);
  EXPECT_FALSE(i2);
  EXPECT_EQ(c, 'B');
  EXPECT_EQ(breve, "01234");
  EXPECT_FALSE(DatiNumericiErrati);
}

TEST_F(ParLinTest, TextLinesAreTakenAsTheyStand) {
  TQorTextFile f;
  Apri(f, "  con spazi  \r\n\r\nCassa\r\n");
  std::string a = "x", b = "x";
  char c = 'C';
  EXPECT_TRUE(LeggiRigaTesto(f, a));
  EXPECT_TRUE(LeggiRigaCarattere(f, c));
  // This call takes the C of "Cassa" and drops the rest, so the next text read finds the end of
  // the file and leaves b as it was.
  EXPECT_TRUE(LeggiRigaCarattere(f, c));
  EXPECT_EQ(a, "  con spazi  ");
  EXPECT_EQ(c, 'C') << "the rest of the line is skipped";
  EXPECT_FALSE(LeggiRigaTesto(f, b));
  EXPECT_EQ(b, "x");
}

TEST_F(ParLinTest, ShortFileKeepsDefaultsWithoutError) {
  TQorTextFile f;
  Apri(f, "7\r\n1\r\n");
  // Three integers are asked of a file with two lines: a and b are replaced, while c and the
  // variables after it keep their defaults.
  int a = 1, b = 2, c = 3;
  bool s = true;
  double r = 1936.27;
  std::string t = "EIF01";
  EXPECT_TRUE(LeggiRigaIntero(f, a));
  EXPECT_TRUE(LeggiRigaIntero(f, b));
  EXPECT_FALSE(LeggiRigaIntero(f, c));
  EXPECT_FALSE(LeggiRigaSi(f, s));
  EXPECT_FALSE(LeggiRigaReale(f, r));
  EXPECT_FALSE(LeggiRigaTesto(f, t));
  EXPECT_FALSE(SaltaRiga(f));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 3);
  EXPECT_TRUE(s);
  EXPECT_DOUBLE_EQ(r, 1936.27);
  EXPECT_EQ(t, "EIF01");
  EXPECT_FALSE(DatiNumericiErrati);
  // A short file does not raise the flag, so the report shows no message.
  SegnalaDatiNumericiErrati(dir + "qoSys.dat");
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ParLinTest, BadNumbersReadAsZeroAndAreReportedOnce) {
  TQorTextFile f;
  // The second and fourth lines are not numbers. The last one, with a leading blank, a decimal
  // point and an exponent, is valid and reads as 100.
  Apri(f, "12\r\nabc\r\n5\r\n1,5x\r\n 1.00000000000000E+0002\r\n");
  int a = 0, b = 9, c = 0;
  double r = 9, e = 0;
  EXPECT_TRUE(LeggiRigaIntero(f, a));
  EXPECT_TRUE(LeggiRigaIntero(f, b));
  EXPECT_TRUE(LeggiRigaIntero(f, c));
  EXPECT_TRUE(LeggiRigaReale(f, r));
  EXPECT_TRUE(LeggiRigaReale(f, e));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 5) << "reading goes on after a bad line";
  EXPECT_EQ(r, 0);
  EXPECT_DOUBLE_EQ(e, 100);
  EXPECT_TRUE(DatiNumericiErrati);
  EXPECT_TRUE(ModalDriver::Shown().empty()) << "nothing is shown while reading";
  // The message appears only now, once for two bad lines, and gives the file name without its
  // folder.
  SegnalaDatiNumericiErrati(dir + "qoSys.dat");
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Dati numerici errati in: qoSys.dat");
}

TEST_F(ParLinTest, SettingTheWorkingFolders) {
  ImpostaCartelleLavoro("  /srv/dati ", " /srv/pn", " Doc ", " Pdf\t");
  Cartelle.CartellaRegCassa = "x";
  // The same call again, after the cash register folder was filled, shows that setting the folders
  // empties that one. The blanks and the tab around the paths are cut.
  ImpostaCartelleLavoro("  /srv/dati ", " /srv/pn", " Doc ", " Pdf\t");
  for (const std::string* c : {&Cartelle.CartellaServer, &Cartelle.CartellaArchivi, &Cartelle.CartellaDocumenti, &Cartelle.CartellaScadenze,
                               &Cartelle.CartellaPnotaMag, &Cartelle.CartellaEstC})
    EXPECT_EQ(*c, "/srv/dati");
  EXPECT_EQ(Cartelle.CartellaPrimaNota, "/srv/pn");
  EXPECT_EQ(Cartelle.CartellaDocDigitali, "Doc");
  EXPECT_EQ(Cartelle.CartellaScambio, "Pdf");
  EXPECT_EQ(Cartelle.CartellaRegCassa, "");
  // The defaults are stored with their leading dot and backslashes; they become real paths only
  // when used.
  ImpostaCartelleLavoroPredefinite();
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaEstC, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaPrimaNota, ".Archivi");
  EXPECT_EQ(Cartelle.CartellaDocDigitali, ".Archivi\\DocPdf");
  EXPECT_EQ(Cartelle.CartellaScambio, ".Archivi\\Pdf");
}

TEST_F(ParLinTest, WorkingFoldersFileMissingGivesTheDefaultDataFolder) {
  Rete.StatoInstallazione = 2;  // first run: no warning
  EXPECT_FALSE(CaricaCartelleLavoro());
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  // A leading dot stands for the program's folder, so ".Archivi" becomes Archivi below dir.
  // Joining a file name also turns the backslash of ".Archivi\Pdf" into a slash.
  EXPECT_EQ(LeggiCartellaDati(), dir + "Archivi");
  EXPECT_EQ(UnisciPercorso(Cartelle.CartellaArchivi, "CLIENTI.A1R"), dir + "Archivi/CLIENTI.A1R");
  EXPECT_EQ(UnisciPercorso(Cartelle.CartellaScambio, "f.pdf"), dir + "Archivi/Pdf/f.pdf");

  // With this installation state the same missing file does bring up a warning, and the result is
  // still false.
  Rete.StatoInstallazione = 1;
  EXPECT_FALSE(CaricaCartelleLavoro());
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Attenzione! File parametri \"3Dir_Sys\" non trovato");
}

TEST_F(ParLinTest, WorkingFoldersFileRoundTrip) {
  ImpostaCartelleLavoro("/srv/qor", "/srv/pn", ".Archivi\\DocPdf", "/home/u/pdf");
  // Set after ImpostaCartelleLavoro, which would empty it.
  Cartelle.CartellaRegCassa = "/opt/cassa";
  ASSERT_TRUE(SalvaCartelleLavoro());
  // The defaults overwrite the memory, so the values checked next can only come from the saved
  // file.
  ImpostaCartelleLavoroPredefinite();
  ASSERT_TRUE(CaricaCartelleLavoro());
  EXPECT_EQ(Cartelle.CartellaServer, "/srv/qor");
  EXPECT_EQ(Cartelle.CartellaDocumenti, "/srv/qor");
  EXPECT_EQ(Cartelle.CartellaPrimaNota, "/srv/pn");
  EXPECT_EQ(Cartelle.CartellaDocDigitali, ".Archivi\\DocPdf");
  EXPECT_EQ(Cartelle.CartellaScambio, "/home/u/pdf");
  EXPECT_EQ(Cartelle.CartellaRegCassa, "/opt/cassa");
  EXPECT_EQ(LeggiCartellaDati(), "/srv/qor");

  // A file of two lines sets the first two folders; the others stay, the cash-register one empties.
  WriteFileBytes(dir + "3Dir_Sys.dat", ".Dati2\r\n.Pn2\r\n");
  ASSERT_TRUE(CaricaCartelleLavoro());
  // The first line serves the whole group of data folders, the second only CartellaPrimaNota. The
  // missing lines leave the exchange folder at its earlier value.
  EXPECT_EQ(Cartelle.CartellaServer, ".Dati2");
  EXPECT_EQ(Cartelle.CartellaArchivi, ".Dati2");
  EXPECT_EQ(Cartelle.CartellaPrimaNota, ".Pn2");
  EXPECT_EQ(Cartelle.CartellaScambio, "/home/u/pdf");
  EXPECT_EQ(Cartelle.CartellaRegCassa, "");
  EXPECT_EQ(LeggiCartellaDati(), dir + "Dati2");
}

}  // namespace
