/*
 * Checks the text files in which the program records its activity, its failures and its debug
 * traces, and the question asked before an empty file is created. The global settings are the
 * input: a test sets them, calls a writing function and reads back the file it should have
 * produced. The clock is fixed at 05/02/2024 09:08:07, so whole lines can be compared, date
 * included. The global state is reset before and after each test, because the settings outlive the
 * test that changes them.
 */
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;

class GlobalLogTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    SetClock(EncodeDate(2024, 2, 5) + EncodeTime(9, 8, 7, 0));
    // A missing archives folder makes the archive log skip its line silently, so the tests need it
    // in place first.
    ForceDirectories(dir + "Archivi");
  }
  void TearDown() override {
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  // Reads from the test's own folder even after a test has pointed CartellaArchivi elsewhere.
  std::string Log(const std::string& nome) { return ReadFileBytes(dir + "Archivi/" + nome); }
};

TEST_F(GlobalLogTest, IoChecksLogOnlyRealFailuresWithALabel) {
  const std::string debug = dir + "ErrDebug.dat";
  SetIOResult(0);
  EXPECT_TRUE(ControllaIoLettura("Leggi"));
  // An empty label silences the log only; the failure is still returned.
  SetIOResult(5);
  EXPECT_FALSE(ControllaIoLettura(""));
  EXPECT_FALSE(FileExists(debug));
  EXPECT_EQ(IOResult(), 0) << "the check clears the pending result";
  SetIOResult(2);
  // Result 2 passes the write check but fails the read check, as the "Manca" case below shows.
  EXPECT_TRUE(ControllaIoScrittura("Scrivi"));
  EXPECT_FALSE(FileExists(debug));

  SetIOResult(5);
  EXPECT_FALSE(ControllaIoLettura("ApriFile pippo"));
  SetIOResult(101);
  EXPECT_FALSE(ControllaIoScrittura("SalvaFile"));
  SetIOResult(2);
  EXPECT_FALSE(ControllaIoLettura("Manca"));
  // Exactly three lines: the checks made before with result 0, with no label or with an accepted 2
  // added nothing.
  EXPECT_EQ(ReadFileBytes(debug),
            "05/02/2024 09:08:07 - @ read ApriFile pippo Errore IO  = 5\r\n"
            "05/02/2024 09:08:07 - @ write SalvaFile Errore IO  = 101\r\n"
            "05/02/2024 09:08:07 - @ read Manca Errore IO  = 2\r\n");
}

// With several users the part is station and user, or the station alone when access control is
// off. With a single user and access control on it is the user. Otherwise it is the first of user,
// station name and company that is not empty, and when all three are empty the part is left out
// altogether.
TEST_F(GlobalLogTest, ActivityLineCarriesTheUserPart) {
  struct Caso {
    bool multi;
    int postazione;
    bool accessi;
    const char *utente, *nomePostazione, *ditta, *parte;
  } casi[] = {
      {true, 2, true, "MARIO", "Cassa", "Rossi srl", " - [2/MARIO] "},
      {true, 3, false, "MARIO", "Cassa", "Rossi srl", " - [3] "},
      {false, 2, true, "MARIO", "Cassa", "Rossi srl", " - [MARIO] "},
      {false, 1, false, "", "", "Rossi srl", " - [Rossi srl] "},
      {false, 1, false, "", "Cassa", "Rossi srl", " - [Cassa] "},
      {false, 1, false, "LUCA", "Cassa", "Rossi srl", " - [LUCA] "},
      {false, 1, false, "", "", "", ""},
  };
  int n = 0;
  for (auto c : casi) {
    Rete.MultiUtenteOk = c.multi;
    Rete.NumPostazione = c.postazione;
    Accesso.ControlloAccessiOk = c.accessi;
    Accesso.UtenteAttivo = c.utente;
    OpzioniComuni.NomeUtentePostazione = c.nomePostazione;
    OpzioniComuni.DatiIntestatario[0] = c.ditta;
    // The log grows from case to case, so each line has its own number and a search cannot find an
    // earlier case's line.
    const std::string testo = "riga " + std::to_string(++n);
    ScriviLogArchivio(1, testo);
    const std::string log = Log("QOR8_Anag.dat");
    EXPECT_NE(log.find("05/02/2024 09:08:07 -> " + std::string(c.parte) + testo + "\r\n"), std::string::npos)
        << c.parte;
  }
}

TEST_F(GlobalLogTest, AreaLogNamesAndTheDoubleLog) {
  const char* attesi[] = {"QOR8_.dat",      "QOR8_Anag.dat", "QOR8_Vend.dat", "QOR8_EstC.dat", "QOR8_PnMg.dat",
                          "QOR8_PnCn.dat", "QOR8_Scad.dat", "QOR8_RtzM.dat", "QOR8_QtAt.dat", "QOR8_.dat"};
  // Areas 1 to 8 have a name of their own; 0 and 9 both fall back to the plain "QOR8_.dat".
  for (int area = 0; area <= 9; ++area) EXPECT_EQ(CreaNomeFileLog(area), attesi[area]) << area;

  // One call writes the same line to two files: the one named here and that of the area, which for
  // 7 is QOR8_RtzM.dat.
  ScriviLogDoppio(7, "RtzMag.log", "rotazione");
  ScriviLogDoppio(7, "RtzMag.log", "ancora");
  const std::string atteso = "05/02/2024 09:08:07 -> rotazione\r\n05/02/2024 09:08:07 -> ancora\r\n";
  EXPECT_EQ(Log("RtzMag.log"), atteso);
  EXPECT_EQ(Log("QOR8_RtzM.dat"), atteso);

  // The archives folder follows the setting; a folder that does not exist skips the log silently.
  Cartelle.CartellaArchivi = dir + "manca";
  ScriviLogArchivio(2, "perso");
  // The missing folder is not created to make room for the line.
  EXPECT_FALSE(DirectoryExists(dir + "manca"));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // What it left unchecked never fails the next checked operation.
  TQorFile dopo;
  EXPECT_TRUE(dopo.Create(dir + "dopo.dat"));
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(GlobalLogTest, MovementKinds) {
  EXPECT_EQ(FormattaTipoMovimento(0), "0 Car-DdT");
  EXPECT_EQ(FormattaTipoMovimento(4), "4 Vend-Fat-Imm");
  EXPECT_EQ(FormattaTipoMovimento(7), "7 Prod-Scar");
  EXPECT_EQ(FormattaTipoMovimento(11), "11 Ricalcolata");
  // A number outside the known kinds keeps its digits and the space, with no name after them, and
  // raises no error.
  EXPECT_EQ(FormattaTipoMovimento(12), "12 ");
  EXPECT_EQ(FormattaTipoMovimento(-1), "-1 ");
}

TEST_F(GlobalLogTest, AskToCreateAnEmptyFile) {
  const std::string manca = dir + "Tabella.tab";
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button1_si.Click(); });
  EXPECT_TRUE(ChiediCreaFileVuoto(0, manca, "Tabella", false));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Tabella vuoto, lo creo?");
  EXPECT_FALSE(ChiediCreaFileVuoto(0, manca, "Tabella", false)) << "unanswered: closed as No";
  // With the last argument true, the answer is yes without a question.
  EXPECT_TRUE(ChiediCreaFileVuoto(0, manca, "Tabella", true));
  Rete.MultiUtenteOk = true;
  // With several users the first argument decides: 0 is refused and 2 is accepted, again without a
  // question.
  EXPECT_FALSE(ChiediCreaFileVuoto(0, manca, "Tabella", true));
  EXPECT_TRUE(ChiediCreaFileVuoto(2, manca, "Tabella", true));
  qortest::WriteFileBytes(manca, "");
  // A file that exists is refused even at zero length: what counts is that it is there, not what
  // it holds.
  EXPECT_FALSE(ChiediCreaFileVuoto(2, manca, "Tabella", true));
  // Only the first two calls opened a box.
  EXPECT_EQ(ModalDriver::Shown().size(), 2u);
}

TEST_F(GlobalLogTest, TracesOfTheProgramFolder) {
  EXPECT_EQ(CreaNomeLogAvvio(), dir + "D_Avvio.txt");
  EXPECT_EQ(CreaNomeErroriArchivio(), dir + "ErrArch.txt");
  ScriviLogAvvio("Avvio programma");
  EXPECT_EQ(ReadFileBytes(dir + "D_Avvio.txt"), "05/02/2024 09:08:07 - Avvio programma\r\n");
  ScriviErroreArchivio("Elemento 12 errato");
  EXPECT_EQ(ReadFileBytes(dir + "ErrArch.txt"), "Elemento 12 errato\r\n");
  // The same undated line goes to both files.
  EXPECT_EQ(ReadFileBytes(dir + "ErrDebug3.dat"), "Elemento 12 errato\r\n");
  ScriviLogDebug("@05 ContrMaxRecMultiUt", 1234);
  ScriviLogDebug("zero", 0);
  const std::string debug = ReadFileBytes(dir + "ErrDebug.dat");
  // The number carries the thousands separator of the settings.
  EXPECT_NE(debug.find("09:08:07 - @05 ContrMaxRecMultiUt = " + FormattaInteroVuoto(1234) + "\r\n"), std::string::npos)
      << debug;
  // A zero is written as nothing, leaving the line to end after the equals sign and its space.
  EXPECT_NE(debug.find("09:08:07 - zero = \r\n"), std::string::npos) << debug;

  // One call leaves three traces: a dated line in DebugMess.dat, an error box, and through it a
  // line in the general error log.
  ScriviMessaggioDebug("Controllo saldi");
  EXPECT_EQ(ReadFileBytes(dir + "DebugMess.dat"), "05/02/2024 09:08:07 - Controllo saldi\r\n");
  // back() on an empty list is undefined, so the test must stop here if no box was shown.
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Controllo saldi");
  EXPECT_NE(ReadFileBytes(dir + "ErrorNumGlobal.tmp").find("Controllo saldi"), std::string::npos);
}

}  // namespace
