/*
 * Checks user management end to end: the scrambled users file, the access letters that grant or
 * refuse program areas, the login windows, the hiding of cost fields and the access log. The parts
 * share global tables and switches, so the fixture resets them around each test, fixes the clock
 * and points the documents folder at the test's own. Windows are answered by scripts queued before
 * the call that opens them, and message boxes are read back afterwards. Rights depend on two
 * things set together: the user's slot in the table and the record of who is logged in.
 */
#include "archive/qoDatPwo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "archive/qoArcStr.h"
#include "archive/qoPasswoForm.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// State is cleared both before and after a test, because the tables, the switches and the clock's
// date are globals that would otherwise carry one test's user into the next.
class UtentiTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraStatoGlobale();
    AzzeraStatoArchivi();
    AzzeraUtenti();
    // The users file and the access log are both looked for in this folder, so loads, saves and
    // log lines stay within the test's directory.
    Cartelle.CartellaDocumenti = dir;
    // Dates are counted in days with the time as a fraction, so the clock stands at 7 March 2026,
    // 09:05:03 until a test advances it. The exact log lines expected below rely on this.
    SetClock(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 3, 0));
    AggiornaDataOggi();
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    AzzeraUtenti();
    AzzeraStatoArchivi();
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }

  // Writes only to the table in memory; a file exists only after SalvaUtenti. The letter at string
  // index area - 1 rules that area, so "LLNB" gives area 3 an N.
  static void ImpostaUtente(int n, const std::string& nome, const std::string& password, const std::string& lettere,
                            const std::string& parziali = "", bool abilitato = true) {
    Utenti.NomeUtente[n] = nome;
    Utenti.PasswordUtente[n] = password;
    Utenti.LettereAccesso[n] = lettere;
    Utenti.AccessiParziali[n] = parziali;
    Utenti.UtenteAbilitato[n] = abilitato;
  }

  // Logs a user in as the program would after a login.
  static void Collega(const std::string& nome, int numero) {
    // The name and the slot number must match: the rights checks read the letters through this
    // pair, and without the switch above them the letters would not be consulted.
    Accesso.ControlloAccessiOk = true;
    Accesso.UtenteAttivo = nome;
    Utenti.NumeroUtenteAttivo = numero;
  }

  // The next login dialog: the name typed (unless empty: left as proposed), the password, "OK".
  static void Accedi(const std::string& nome, const std::string& password) {
    // Name and password are captured by value because the script runs later, when the window opens
    // and this call has long returned. Several calls queue up and answer successive windows in
    // order.
    qortest::Script<TFormPassWord>([nome, password](TFormPassWord& d) {
      if (!nome.empty()) d.Edit_Nome.Text = nome;
      d.Edit_Password.Text = password;
      d.BitBtn_Ok.Click();
    });
  }
  static void Annulla() {
    qortest::Script<TFormPassWord>([](TFormPassWord& f) { f.BitBtn_Annulla.Click(); });
  }

  // Texts of the message boxes shown so far, then forgotten.
  static std::vector<std::string> Mostrati() {
    // The reset forgets the recorded windows of other kinds too, so a test that counts login
    // windows must call Dialoghi before this.
    std::vector<std::string> r;
    for (const auto& m : ModalDriver::ShownOf("TFormDomand")) r.push_back(m.Text);
    ModalDriver::Reset();
    return r;
  }
  // Counts the login windows opened since the last reset, not since the start of the test.
  static int Dialoghi() { return static_cast<int>(ModalDriver::ShownOf("TFormPassWord").size()); }

};

using Testi = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Scramble and users file

TEST_F(UtentiTest, ScrambleIsItsOwnReverseAndLeavesNoPrintableCharacterInClear) {
  // The scramble depends on the character's position in the text, so each position from 1 to 26 is
  // tried with each code from 32 to 255.
  for (int p = 1; p <= 26; ++p) {
    for (int c = 32; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      const char s = CifraCarattere(ch, p);
      // The cast matters where char is signed: a code such as 200 would otherwise be negative and
      // fail the comparison. A result below 32 could be a CR or LF and would split a line of the
      // file.
      EXPECT_GE(static_cast<unsigned char>(s), 32) << c << " " << p;  // never a line break
      EXPECT_EQ(CifraCarattere(s, p), ch) << c << " " << p;
      // Codes from 127 up may come out unchanged; the round trip above still has to hold for them.
      if (c < 127) {
        EXPECT_NE(s, ch) << c << " " << p;
      }
    }
  }
  // The key restarts with every text.
  EXPECT_EQ(CifraTesto("PIPPO"), CifraTesto("PIPPOPIPPO").substr(0, 5));
  // The accented letter brings in bytes above 127, so the round trip is also tried outside plain
  // ASCII.
  EXPECT_EQ(CifraTesto(CifraTesto("Ufficio vendite à")), "Ufficio vendite à");
}

TEST_F(UtentiTest, LoadsTheUsersFileAndCompletesOldLetters) {
  // The stored sample is copied under the name that CaricaUtenti opens in the documents folder.
  qortest::WriteFileBytes(dir + "QorPkey.dat",
                          qortest::ReadFileBytes(std::string(QOR_TEST_DATA_DIR) + "/archive/users/QorPkey.dat"));
  CaricaUtenti();
  // 18 letters: areas 19 to 25 borrowed from areas 4, 9, 9, 17, 1, 9 and 18.
  EXPECT_EQ(Utenti.LettereAccesso[1], "LNBPLLLLNLLLLLLLBP" "PNNBLNP");
  EXPECT_EQ(Utenti.NoteUtente[1], "Ufficio vendite à");
  EXPECT_EQ(Utenti.NomeUtente[1], "MARIO");
  EXPECT_EQ(Utenti.PasswordUtente[1], "PIPPO");
  EXPECT_EQ(Utenti.AccessiParziali[1], "P01-P03");
  EXPECT_TRUE(Utenti.UtenteAbilitato[1]);
  EXPECT_EQ(Utenti.LettereAccesso[2], "LLLLLLLLLLLLLLLLLLLLLLLBL");
  EXPECT_EQ(Utenti.NomeUtente[2], "ANNA");
  EXPECT_EQ(Utenti.AccessiParziali[2], "BLOC");
  EXPECT_FALSE(Utenti.UtenteAbilitato[2]);  // "No Bool"
  EXPECT_FALSE(Utenti.UtenteAbilitato[3]);  // "Si bool" is not exactly "Si Bool"
  EXPECT_EQ(Utenti.NomeUtente[3], "LUCA");
  // Slots the file leaves blank still come out enabled. Joining the three texts makes one
  // comparison enough to show that each of them is empty.
  for (int n = 4; n <= 100; ++n) {
    EXPECT_TRUE(Utenti.UtenteAbilitato[n]) << n;
    EXPECT_EQ(Utenti.NomeUtente[n] + Utenti.LettereAccesso[n] + Utenti.PasswordUtente[n], "") << n;
  }
  EXPECT_EQ(Utenti.PasswordAmministratore, "SEGRETO");
  EXPECT_TRUE(Accesso.ControlloAccessiOk);
}

TEST_F(UtentiTest, CompletesLettersOfAreasAddedLater) {
  const struct {
    const char *prima, *dopo;
  } casi[] = {
      {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQRDIIQAIR"},
      {"LLLLLLLLLLLLLLLLLLBBBBBBB", "LLLLLLLLLLLLLLLLLLBBBBBBB"},
      {"LLLLLLLLLLLLLLLLNLL   B", "LLLLLLLLLLLLLLLLNLLLLNBLL"},  // only the blank positions borrow
      {"LLNB", "LLNB              B   L"},  // 20, 21, 22, 24 and 25 borrow blanks
      {"", ""},
      // A refused area 1 keeps its blank: only the padding on the right goes.
      {" LNBLLLLLLLLLLLLLLLLLLLLLL", " LNBLLLLLLLLLLLLLLLLLLLLLL"},
      {" LNB", " LNB              B"},
  };
  for (const auto& c : casi) EXPECT_EQ(CompletaLettereAccesso(c.prima), c.dopo) << c.prima;
}

TEST_F(UtentiTest, AccessLogLinesTakeTheirDateFromTheClock) {
  // Today's date of the program not set yet: the line still carries the date.
  DataOggi.GiornoOggi = DataOggi.MeseOggi = DataOggi.AnnoOggi = 0;
  // The log must take its date from the clock here, since the program's own date fields have just
  // been zeroed.
  ScriviLogAccessi("Inizio: MARIO");
  // The date in the program's own form (two-digit years when so set), the clock's time.
  OpzioniDate.AnnoDueCifre = true;
  Rete.NumPostazione = 3;
  // One day and two seconds: 07/03 09:05:03 becomes 08/03 09:05:05.
  AdvanceClock(1.0 + 2.0 / 86400);
  ScriviLogAccessi("Fine:  MARIO");
  OpzioniDate.AnnoDueCifre = false;
  // Raw bytes are compared so that the CR LF endings count too. The number in brackets is the
  // workstation, 1 until the test sets it to 3.
  EXPECT_EQ(qortest::ReadFileBytes(dir + "QorLog.dat"),
            "07/03/2026 09:05:03 - [1] Inizio: MARIO\r\n"
            "08/03/26 09:05:05 - [3] Fine:  MARIO\r\n");
}

// A user takes six lines: letters, note, name, password, partial accesses and enabled flag. A
// hundred users make 600 lines; the administrator's password and the access control switch bring
// them to 602.
TEST_F(UtentiTest, SaveWritesSixHundredTwoScrambledLinesAndLoadsBackTheSame) {
  ImpostaUtente(1, "MARIO", "PIPPO", "LLNB", "P01-P03");
  Utenti.NoteUtente[1] = "Magazzino è";
  ImpostaUtente(7, "ANNA", "X1", "LLLLLLLLLLLLLLLLLLLLLLLLL", "BLOC", false);
  ImpostaUtente(100, "ZETA", "Z", "B");
  Utenti.PasswordAmministratore = "NUOVA";
  Accesso.ControlloAccessiOk = true;
  SalvaUtenti();

  const std::string testo = qortest::ReadFileBytes(dir + "QorPkey.dat");
  EXPECT_EQ(testo.find("PIPPO"), std::string::npos);
  EXPECT_EQ(testo.find("MARIO"), std::string::npos);
  EXPECT_EQ(testo.find("NUOVA"), std::string::npos);
  EXPECT_TRUE(ListFolder(dir, "QorPkey.dat.*").empty()) << "nothing left beside it";
  auto righe = qortest::ReadLines(dir + "QorPkey.dat");
  ASSERT_EQ(righe.size(), 602u);
  // Counting the raw bytes as well shows that no scrambled character turned into a stray line
  // break.
  EXPECT_EQ(std::count(testo.begin(), testo.end(), '\n'), 602);
  EXPECT_EQ(std::count(testo.begin(), testo.end(), '\r'), 602);
  EXPECT_EQ(CifraTesto(righe[2]), "MARIO");
  EXPECT_EQ(CifraTesto(righe[5]), "Si Bool");
  EXPECT_EQ(CifraTesto(righe[6 * 6 + 5]), "No Bool");
  EXPECT_EQ(CifraTesto(righe[600]), "NUOVA");
  EXPECT_EQ(CifraTesto(righe[601]), "Si Bool");

  // Memory is emptied first, so whatever is found after the load can only have come from the file.
  AzzeraUtenti();
  CaricaUtenti();
  EXPECT_EQ(Utenti.NomeUtente[1], "MARIO");
  EXPECT_EQ(Utenti.PasswordUtente[1], "PIPPO");
  EXPECT_EQ(Utenti.NoteUtente[1], "Magazzino è");
  EXPECT_EQ(Utenti.AccessiParziali[1], "P01-P03");
  EXPECT_EQ(Utenti.LettereAccesso[1], "LLNB              B   L");  // completed when loaded
  EXPECT_FALSE(Utenti.UtenteAbilitato[7]);
  EXPECT_EQ(Utenti.LettereAccesso[7], "LLLLLLLLLLLLLLLLLLLLLLLLL");
  EXPECT_EQ(Utenti.NomeUtente[100], "ZETA");
  EXPECT_EQ(Utenti.PasswordAmministratore, "NUOVA");
  EXPECT_TRUE(Accesso.ControlloAccessiOk);
}

// Loading starts from the defaults, so values left in memory do not survive a missing file, and a
// short file overwrites just what it contains.
TEST_F(UtentiTest, MissingOrShortFileKeepsTheDefaults) {
  ImpostaUtente(1, "MARIO", "PIPPO", "L", "", false);
  Utenti.PasswordAmministratore = "X";
  Accesso.ControlloAccessiOk = true;
  CaricaUtenti();  // no file
  EXPECT_EQ(Utenti.NomeUtente[1], "");
  EXPECT_TRUE(Utenti.UtenteAbilitato[1]);
  EXPECT_EQ(Utenti.PasswordAmministratore, "SYSD CIE");
  EXPECT_FALSE(Accesso.ControlloAccessiOk);
  EXPECT_TRUE(Mostrati().empty());

  // A file cut after the first user and a half: what is there is read, the rest stays default.
  std::string testo;
  // Eight lines are the whole of user 1 and the first two lines of user 2. User 2 therefore gets
  // letters and a note but keeps the default enabled flag, and the last two lines of a full file
  // are never reached.
  for (const char* r : {"LLB", "nota", "MARIO", "PIPPO", "", "No Bool", "BBB", "nota 2"})
    testo += CifraTesto(r) + "\r\n";
  qortest::WriteFileBytes(dir + "QorPkey.dat", testo);
  CaricaUtenti();
  EXPECT_EQ(Utenti.NomeUtente[1], "MARIO");
  EXPECT_FALSE(Utenti.UtenteAbilitato[1]);
  EXPECT_EQ(Utenti.LettereAccesso[2], "BBB                   B");
  EXPECT_EQ(Utenti.NoteUtente[2], "nota 2");
  EXPECT_TRUE(Utenti.UtenteAbilitato[2]);
  EXPECT_EQ(Utenti.PasswordAmministratore, "SYSD CIE");
  EXPECT_FALSE(Accesso.ControlloAccessiOk);
}

TEST_F(UtentiTest, ASaveThatCannotWriteLeavesTheOldFileAndSaysNothing) {
  ImpostaUtente(1, "MARIO", "PIPPO", "L");
  SalvaUtenti();
  const std::string prima = qortest::ReadFileBytes(dir + "QorPkey.dat");
  Utenti.NomeUtente[1] = "ALTRO";
  // The disk is full after 1,000 bytes.
  std::fflush(nullptr);
  // The save runs in a child process so that the size limit does not hold for the rest of the
  // tests. Buffers are flushed before the fork, or pending output would be written by both
  // processes.
  const pid_t figlio = fork();
  if (figlio == 0) {
    // A full file has 602 lines of at least two bytes each, 1,204 in all, so the limit is met
    // whatever the users contain.
    qortest::LimitaDimensioneFile(1000);
    SalvaUtenti();
    // Leaves without running the parent's test teardown or exit handlers; the exit code tells the
    // parent whether a message box was shown.
    _exit(Mostrati().empty() ? 0 : 1);
  }
  int stato = -1;
  ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
  // Both conditions are needed: a child killed by a signal has no exit code to trust.
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  // The name was changed in memory before the save, so a file that had been replaced would differ
  // from the copy taken earlier.
  EXPECT_EQ(qortest::ReadFileBytes(dir + "QorPkey.dat"), prima);
  EXPECT_TRUE(ListFolder(dir, "QorPkey.dat.*").empty()) << "nothing left beside it";
  Cartelle.CartellaDocumenti = dir + "manca/";
  SalvaUtenti();
  EXPECT_TRUE(Mostrati().empty());
}

// ---------------------------------------------------------------------------------------------
// Rights

TEST_F(UtentiTest, AccessLettersDecide) {
  // Areas 1 to 6 get L, N, B, X, blank and L; from area 7 on there is no letter at all, which
  // counts as a refusal.
  ImpostaUtente(1, "MARIO", "PIPPO", "LNBX L");
  Collega("MARIO", 1);
  const struct {
    int area;
    bool modifica, atteso;
  } casi[] = {
      {1, false, true},  {1, true, true},    // L
      {2, false, true},  {2, true, false},   // N: to look only
      {3, false, false}, {3, true, false},   // B
      {4, false, false},                     // an unknown letter
      {5, false, false},                     // a blank
      {6, true, true},                       // L after the blank
      {7, false, false}, {25, false, false},  // beyond the stored letters
      {0, false, false}, {26, false, false},
  };
  // The third argument asks for a message on refusal. It is false here, so the whole table must
  // run without a box.
  for (const auto& c : casi) EXPECT_EQ(ControllaAccesso(c.area, c.modifica, false), c.atteso) << c.area << c.modifica;
  EXPECT_TRUE(Mostrati().empty());

  // These three refusals do speak. Area 4 is named after the configurable title, "Offerte" here,
  // and area 2 is refused because N does not allow changes.
  EXPECT_FALSE(ControllaAccesso(3, false, true));
  OpzioniComuni.TitoloPreventivi = "Offerte";
  EXPECT_FALSE(ControllaAccesso(4, false, true));
  EXPECT_FALSE(ControllaAccesso(2, true, true));
  EXPECT_EQ(Mostrati(), (Testi{"Errore: Accesso \"Anagrafica Articoli\" non autorizzato",
                                  "Errore: Accesso \"Offerte\" non autorizzato",
                                  "Errore: Accesso \"Anagrafica Fornitori\" non autorizzato"}));

  // Nobody logged in with access control on: everything refused.
  Accesso.UtenteAttivo.clear();
  // Slot 1 still holds an L for area 1, so it is the empty user name that causes the refusal.
  EXPECT_FALSE(ControllaAccesso(1, false, false));
}

// MARIO is in no slot, so his letters would be read from slot 100, where each area is refused. The
// passes therefore come from the switch being off and, later, from the administrator's name, not
// from any letter.
TEST_F(UtentiTest, AdministratorAndAccessControlOffPassEveryCheck) {
  ImpostaUtente(100, "ZETA", "Z", "BBBBBBBBBBBBBBBBBBBBBBBBB");  // the slot an unknown name reads
  Accesso.UtenteAttivo = "MARIO";
  for (int area = 1; area <= 25; ++area) EXPECT_TRUE(ControllaAccesso(area, true, true));
  Collega("AMMINISTRATORE", 99);
  for (int area = 1; area <= 25; ++area) EXPECT_TRUE(ControllaAccesso(area, true, true));
  EXPECT_TRUE(ControllaAccessoCosti());
  // The shared settings' switch alone turns access control on.
  Accesso.ControlloAccessiOk = false;
  Utenti.ControlloAccessiMultiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  // With the shared switch on, MARIO is checked again, and slot 100's B refuses area 1.
  EXPECT_FALSE(ControllaAccesso(1, false, false));
  EXPECT_TRUE(Mostrati().empty());
}

// The letter P grants an area only after the password is typed again, for viewing as well as for
// changes.
TEST_F(UtentiTest, ProtectedAreaAsksTheSameUserAgain) {
  ImpostaUtente(1, "MARIO", "PIPPO", "P");
  ImpostaUtente(2, "ANNA", "X1", "L");
  Utenti.PasswordAmministratore = "SEGRETO";
  Collega("MARIO", 1);

  // The window must open with the logged-in user's name already filled in; only the password is
  // typed.
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_EQ(d.Edit_Nome.Text, "MARIO");
    d.Edit_Password.Text = "PIPPO";
    d.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ControllaAccesso(1, true, true));
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 1);

  // A wrong password is told and asked again; another user's name is asked again silently.
  Accedi("", "SBAGLIATA");
  Accedi("ANNA", "X1");
  Annulla();
  // One call uses up the three scripts: it keeps asking after a wrong password and after a
  // different user, and gives up on Cancel. Only the wrong password and the final refusal leave a
  // message.
  EXPECT_FALSE(ControllaAccesso(1, false, true));
  EXPECT_EQ(Mostrati(), (Testi{"Errore: Password non corretta", "Errore: Accesso \"Anagrafica Clienti\" non autorizzato"}));
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 1);  // a failed confirmation does not log anybody out

  // The administrator may confirm for the user; the logged-in user stays who it was.
  Accedi("AMMINISTRATORE", "SEGRETO");
  EXPECT_TRUE(ControllaAccesso(1, false, true));
  EXPECT_EQ(Accesso.UtenteAttivo, "MARIO");
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 1);

  // With access control off nothing is asked.
  Accesso.ControlloAccessiOk = false;
  // Clears the windows recorded so far, so the count of zero below concerns the next call alone.
  Mostrati();
  EXPECT_TRUE(ChiediPasswordUtente());
  EXPECT_EQ(Dialoghi(), 0);
}

TEST_F(UtentiTest, PartialAccessesCostsAndBlock) {
  // Area 13 has a B and area 24 an N; the others have an L. The partial list holds separate codes,
  // so "P01-P03" means P01 and P03, not a range.
  ImpostaUtente(1, "MARIO", "PIPPO", "LLLLLLLLLLLLBLLLLLLLLLLNL", "P01-P03 BLOC");
  Collega("MARIO", 1);
  const struct {
    const char* codice;
    bool atteso;
  } casi[] = {{"P03", true}, {"P01", true}, {"P02", false}, {"P0", false}, {"P", false}, {"", false}};
  // Area 8 itself has an L, yet P02 is refused: with area 13 closed the code must be listed. Codes
  // match as a whole, so "P0" and "P" fail although they occur inside the list.
  for (const auto& c : casi) EXPECT_EQ(ControllaAccessoParziale(8, true, false, c.codice), c.atteso) << c.codice;
  EXPECT_FALSE(ControllaAccessoParziale(10, false, true, "P02"));
  EXPECT_EQ(Mostrati(), (Testi{"Errore: Accesso \"E/C Clienti\" non autorizzato"}));
  // The right to the whole cash journal admits every account.
  Utenti.LettereAccesso[1][12] = 'L';
  // The string index is zero-based, so index 12 is area 13. With an L there, unlisted codes and
  // even an empty one pass.
  EXPECT_TRUE(ControllaAccessoParziale(8, true, false, "P02"));
  EXPECT_TRUE(ControllaAccessoParziale(8, true, false, ""));

  // Area 24 with "N": costs are a change, so hidden.
  EXPECT_FALSE(ControllaAccessoCosti());
  Utenti.LettereAccesso[1][23] = 'L';
  EXPECT_TRUE(ControllaAccessoCosti());

  // True means that the list contains BLOC. Without that code, or with access control off, the
  // result is false.
  EXPECT_TRUE(ControllaBloccoUtente());
  Utenti.AccessiParziali[1] = "P01";
  EXPECT_FALSE(ControllaBloccoUtente());
  Utenti.AccessiParziali[1] = "BLOC";
  Accesso.ControlloAccessiOk = false;
  EXPECT_FALSE(ControllaBloccoUtente());
  // The administrator has no slot: slot 100's list (what an unknown name reads) does not bind it.
  Utenti.AccessiParziali[100] = "BLOC";
  Collega("AMMINISTRATORE", 99);
  EXPECT_FALSE(ControllaBloccoUtente());
  EXPECT_TRUE(Mostrati().empty());
}

TEST_F(UtentiTest, AreaLookUps) {
  EXPECT_EQ(LeggiNomeAreaAccesso(1), "Anagrafica Clienti");
  EXPECT_EQ(LeggiNomeAreaAccesso(4), "Preventivi");
  EXPECT_EQ(LeggiNomeAreaAccesso(13), "Prima Nota");
  EXPECT_EQ(LeggiNomeAreaAccesso(25), "Modifica Distina Base");
  EXPECT_EQ(LeggiNomeAreaAccesso(26), "");
  // Customers and suppliers have a separate area for the account statement, 10 and 11, while items
  // and personnel give the same area for both look-ups.
  const struct {
    Tarchivio tipo;
    int anagrafica, estratto;
  } archivi[] = {{AArticoli78, 3, 3}, {AClienti7, 1, 10}, {AFornitori7, 2, 11}, {APersonale78, 23, 23}};
  for (const auto& a : archivi) {
    EXPECT_EQ(TrovaModuloAnagrafica(a.tipo), a.anagrafica) << int(a.tipo);
    EXPECT_EQ(TrovaModuloEstrattoConto(a.tipo), a.estratto) << int(a.tipo);
  }
  // Document types start at 1; the leading 0 only makes the index equal to the type.
  const int documenti[] = {0, 6, 5, 19, 4, 9, 21, 20};
  for (int t = 1; t <= 7; ++t) EXPECT_EQ(TrovaModuloDocumento(t), documenti[t]) << t;
  EXPECT_TRUE(Mostrati().empty());
  // An unknown type falls back to area 4 and reports it. The check just before shows that types 1
  // to 7 gave no message.
  EXPECT_EQ(TrovaModuloDocumento(30), 4);
  EXPECT_EQ(Mostrati(), (Testi{"Errore: Attenzione! Il tipo documento non corrisponde (T=30 n=4)"}));
}

// ---------------------------------------------------------------------------------------------
// Logins

TEST_F(UtentiTest, LoginChecksAndTheirMessages) {
  ImpostaUtente(1, "MARIO", "PIPPO", "L");
  ImpostaUtente(2, "ANNA", "X1", "L", "", false);
  ImpostaUtente(100, "ZETA", "Z", "L");
  Utenti.PasswordAmministratore = "SEGRETO";
  // A blank name is refused before its password matters. An unknown name is measured against slot
  // 100, so GINO gets a password error with "QQ" and is told the name does not exist only when he
  // happens to type slot 100's password.
  const struct {
    const char *nome, *password;
    int numero;         // 0: refused
    const char* errore;  // nullptr: no message
  } casi[] = {
      {"MARIO", "PIPPO", 1, nullptr},
      {"MARIO", "PIPPA", 0, "Password non corretta"},
      {"ANNA", "X1", 0, "Utente non autorizzato"},
      {"", "", 0, "Nome inesistente"},
      {"   ", "PIPPO", 0, "Nome inesistente"},
      {"GINO", "QQ", 0, "Password non corretta"},  // compared with slot 100
      {"GINO", "Z", 0, "Nome inesistente"},
      {"ZETA", "Z", 100, nullptr},
      {"AMMINISTRATORE", "SEGRETO", 99, nullptr},
      {"AMMINISTRATORE", "PIPPO", 0, "Password non corretta"},
  };
  for (const auto& c : casi) {
    // The odd starting value shows that a refusal sets the number to 0 rather than leaving the
    // previous user in place.
    Utenti.NumeroUtenteAttivo = 42;
    EXPECT_EQ(ControllaUtente(c.nome, c.password, true), c.numero != 0) << c.nome;
    EXPECT_EQ(Utenti.NumeroUtenteAttivo, c.numero) << c.nome;
    auto m = Mostrati();
    if (c.errore)
      EXPECT_EQ(m, Testi{std::string("Errore: ") + c.errore}) << c.nome;
    else
      EXPECT_TRUE(m.empty()) << c.nome;
  }
  Utenti.UtenteAbilitato[100] = false;
  // With slot 100 disabled the same login is now unauthorised instead of unknown, so the enabled
  // flag is tested before the name's existence.
  EXPECT_FALSE(ControllaUtente("GINO", "Z", true));
  EXPECT_EQ(Mostrati(), Testi{"Errore: Utente non autorizzato"});
  EXPECT_FALSE(ControllaUtente("MARIO", "X", false));
  EXPECT_TRUE(Mostrati().empty());

  EXPECT_EQ(LeggiNomeUtente(1), "MARIO");
  EXPECT_EQ(LeggiNomeUtente(99), "Amministratore");
  EXPECT_EQ(LeggiNomeUtente(100), "ZETA");
  EXPECT_EQ(LeggiNomeUtente(0), "");
  EXPECT_EQ(LeggiNomeUtente(101), "");
}

TEST_F(UtentiTest, AdministratorPasswordAdmitsNoServiceCode) {
  Utenti.PasswordAmministratore = "SEGRETO";
  EXPECT_TRUE(PasswordAmministratoreOk("SEGRETO"));
  // The comparison is exact: case, a trailing blank and an empty text each make it fail.
  for (const char* p : {"", "segreto", "SEGRETO ", "SYSD CIE", "0", "99999999", "123456789012"})
    EXPECT_FALSE(PasswordAmministratoreOk(p)) << p;
  // No whole number in plain digits opens the door, whatever installation it is computed from.
  for (int n = 0; n < 200000; ++n) ASSERT_FALSE(PasswordAmministratoreOk(std::to_string(n))) << n;
  // The steps run 1, 10, 37, 118 and so on, reaching many lengths quickly. The bound keeps the
  // last multiplication in range: below 3e18, three times n plus 7 stays under the 64-bit limit of
  // about 9.22e18.
  for (int64_t n = 1; n < 3000000000000000000LL; n = n * 3 + 7)
    ASSERT_FALSE(ControllaUtente("AMMINISTRATORE", std::to_string(n), false)) << n;
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 0);
}

TEST_F(UtentiTest, StartWithAccessControlOffAsksNothingButAPauseDoes) {
  OpzioniComuni.NomeUtentePostazione = "CASSA 2";
  // The argument tells a pause from a start. At a start with access control off the call succeeds
  // at once, and the log names the workstation's user instead of a login.
  EXPECT_TRUE(ChiediAccessoUtente(false));
  EXPECT_EQ(Dialoghi(), 0);
  EXPECT_EQ(qortest::ReadFileBytes(dir + "QorLog.dat"), "07/03/2026 09:05:03 - [1] Inizio:  CASSA 2\r\n");
  EXPECT_EQ(StatoArchivi.StatoNascondiCosti, 0);

  // After a pause the login is asked even with access control off; the administrator's default
  // password stands while there is no users file.
  Accedi("AMMINISTRATORE", "SYSD CIE");
  EXPECT_TRUE(ChiediAccessoUtente(true));
  EXPECT_EQ(Accesso.UtenteAttivo, "AMMINISTRATORE");
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 99);
  Annulla();
  EXPECT_FALSE(ChiediAccessoUtente(true));
}

TEST_F(UtentiTest, StartLoginRetriesLogsAndRemembersTheUser) {
  ImpostaUtente(1, "MARIO", "PIPPO", "L");
  ImpostaUtente(2, "ANNA", "X1", "L");
  Accesso.ControlloAccessiOk = true;
  SalvaUtenti();
  // The table is emptied after the save, so the login can succeed only by reading the users file
  // itself.
  AzzeraUtenti();
  Accesso.UtenteAttivo = "ANNA";  // the last user, proposed
  Rete.NumPostazione = 2;
  MostraAttesa("Caricamento archivi");

  // The waiting window must be gone before the login opens. The name and password are typed in
  // lower case, yet the log and the next proposal show MARIO in capitals.
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_FALSE(FinestraAttesaMostrata());
    EXPECT_EQ(d.Edit_Nome.Text, "ANNA");
    d.Edit_Nome.Text = "mario";
    d.Edit_Password.Text = "pippa";
    d.BitBtn_Ok.Click();
  });
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_EQ(d.Edit_Nome.Text, "MARIO");  // the name typed last is proposed again
    d.Edit_Password.Text = "pippo";
    d.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ChiediAccessoUtente(false));
  EXPECT_EQ(Accesso.UtenteAttivo, "MARIO");
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 1);
  // Decided at the login for the archives loaded and those to come: MARIO may not see the costs.
  EXPECT_EQ(StatoArchivi.StatoNascondiCosti, 2);
  // User 1 has a letter for area 1 only; area 24 borrows from the blank area 9, which is why the
  // costs are hidden.
  EXPECT_EQ(Mostrati(), Testi{"Errore: Password non corretta"});
  EXPECT_EQ(qortest::ReadFileBytes(dir + "QorLog.dat"),
            "07/03/2026 09:05:03 - [2] ERRORE: MARIO\r\n"
            "07/03/2026 09:05:03 - [2] Inizio: MARIO\r\n");

  // The empty name keeps the proposed MARIO. A pause logs its own word, "Pausa", in place of
  // "Inizio".
  Accedi("", "PIPPO");
  EXPECT_TRUE(ChiediAccessoUtente(true));
  EXPECT_EQ(qortest::ReadLines(dir + "QorLog.dat").back(), "07/03/2026 09:05:03 - [2] Pausa: MARIO");
}

TEST_F(UtentiTest, FiveFailedLoginsOrCancelRefuse) {
  ImpostaUtente(1, "MARIO", "PIPPO", "L");
  SalvaUtenti();
  Utenti.ControlloAccessiMultiOk = true;  // the shared switch alone asks for the login
  // Five attempts are the limit: no sixth window opens, and each failure leaves one message and
  // one log line.
  for (int i = 0; i < 5; ++i) Accedi("LUIGI", "X");
  EXPECT_FALSE(ChiediAccessoUtente(false));
  // Must come before Mostrati, which also clears the count of login windows.
  EXPECT_EQ(Dialoghi(), 5);
  EXPECT_EQ(Mostrati().size(), 5u);
  auto righe = qortest::ReadLines(dir + "QorLog.dat");
  ASSERT_EQ(righe.size(), 5u);
  for (const auto& r : righe) EXPECT_EQ(r, "07/03/2026 09:05:03 - [1] ERRORE: LUIGI");
  EXPECT_EQ(Accesso.UtenteAttivo, "");

  Accedi("LUIGI", "X");
  Annulla();
  EXPECT_FALSE(ChiediAccessoUtente(false));
  // The one failed attempt adds a sixth line; cancelling adds none.
  EXPECT_EQ(qortest::ReadLines(dir + "QorLog.dat").size(), 6u);
}

TEST_F(UtentiTest, AdministratorPasswordWindow) {
  Utenti.PasswordAmministratore = "SEGRETO";
  Utenti.NumeroUtenteAttivo = 5;
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    EXPECT_TRUE(d.CheckBox_Amministratore.Checked);
    EXPECT_EQ(d.Edit_Nome.Text, "AMMINISTRATORE");
    d.Edit_Password.Text = "segreto";
    d.BitBtn_Ok.Click();
  });
  // Lower case is accepted here although PasswordAmministratoreOk refuses it, so the typed text is
  // put into capitals on the way. The active user's number must stay 5 whatever the outcome.
  EXPECT_TRUE(ChiediPasswordAmministratore());
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 5);
  EXPECT_TRUE(Mostrati().empty());

  Accedi("", "PIPPO");
  EXPECT_FALSE(ChiediPasswordAmministratore());
  // The click clears the tick that was set when the window opened. The right password under
  // another name is still refused.
  qortest::Script<TFormPassWord>([](TFormPassWord& d) {
    d.CheckBox_Amministratore.Click();
    d.Edit_Nome.Text = "MARIO";
    d.Edit_Password.Text = "SEGRETO";
    d.BitBtn_Ok.Click();
  });
  EXPECT_FALSE(ChiediPasswordAmministratore());
  Annulla();
  EXPECT_FALSE(ChiediPasswordAmministratore());
  // Three refused calls give three equal messages: unlike the login, this window does not ask
  // again, and Cancel counts as a refusal. The round brackets matter, since they build three
  // copies of the text.
  EXPECT_EQ(Mostrati(), Testi(3, "Errore: Accesso consentito al solo Amministratore"));
  EXPECT_EQ(Utenti.NumeroUtenteAttivo, 5);
}

// ---------------------------------------------------------------------------------------------
// Purchase costs

class CostiTest : public UtentiTest {
 protected:
  // An items archive of 14 fields, all active: field 1 the code, fields 2 to 12 the cost fields
  // but "Costo Terzultimo" (30), which the layout lacks, field 13 the description, field 14 plays
  // predefined 15 but lies beyond Arita once the layout is cut.
  void Prepara(RecArchivio& a) {
    a.TipoArc7 = AArticoli78;
    a.DAT.TipoArchArticoliOk = true;
    // Only fields 1 to 13 belong to the layout; field 14 is filled in below but stays outside it.
    a.Arita = 13;
    // The flags exist twice, for the default and the current state, and for two views each. All
    // four start on so that a partial hiding can be noticed.
    for (int i = 1; i <= 14; ++i)
      for (int v = 0; v < 2; ++v) a.DatiCampi[i].CampoAttivoOk_0Ana1Ric_Def[v] = a.DatiCampi[i].CampoAttivoOk_0Ana1Ric_Att[v] = true;
    a.DAT.CorrCampiDef[1] = 1;
    a.DAT.CorrCampiDef[3] = 13;
    // The array maps a predefined number to a physical field: 28 goes to field 2 and 61 to field
    // 11. Field 12 receives no predefined number here, so it stays visible in the tests.
    const int costi[] = {28, 29, 31, 33, 41, 43, 44, 52, 60, 61};  // 15 and 30 left out
    for (int i = 0; i < 10; ++i) a.DAT.CorrCampiDef[costi[i]] = i + 2;
    a.DAT.CorrCampiDef[15] = 14;
    // Comes last because the maps of active fields are built from the flags and the layout set
    // above.
    CalcolaCampiAttivi(&a);
  }
  static bool Attivo(const RecArchivio& a, int f) {
    const INF_CAMPI& c = a.DatiCampi[f];
    return c.CampoAttivoOk_0Ana1Ric_Def[0] && c.CampoAttivoOk_0Ana1Ric_Def[1] && c.CampoAttivoOk_0Ana1Ric_Att[0] &&
           c.CampoAttivoOk_0Ana1Ric_Att[1];
  }
  // Not the mere opposite of Attivo: a field with some flags on and some off fails both checks.
  static bool Spento(const RecArchivio& a, int f) {
    const INF_CAMPI& c = a.DatiCampi[f];
    return !(c.CampoAttivoOk_0Ana1Ric_Def[0] || c.CampoAttivoOk_0Ana1Ric_Def[1] || c.CampoAttivoOk_0Ana1Ric_Att[0] ||
             c.CampoAttivoOk_0Ana1Ric_Att[1]);
  }
};

TEST_F(CostiTest, UserWithoutTheRightLosesTheCostFields) {
  ImpostaUtente(1, "MARIO", "PIPPO", "LLLLLLLLLLLLLLLLLLLLLLLBL");
  Collega("MARIO", 1);
  // State 1 means that the decision is still to be made. The first items archive settles it: 2
  // when the user may not see costs, 0 when he may.
  StatoArchivi.StatoNascondiCosti = 1;
  RecArchivio a;
  Prepara(a);
  NascondiCampiCosti(&a);
  EXPECT_EQ(StatoArchivi.StatoNascondiCosti, 2);
  EXPECT_TRUE(Attivo(a, 1));
  for (int f = 2; f <= 11; ++f) EXPECT_TRUE(Spento(a, f)) << f;
  EXPECT_TRUE(Attivo(a, 12));
  EXPECT_TRUE(Attivo(a, 13));
  EXPECT_TRUE(Attivo(a, 14));  // beyond the layout: no physical field, left alone
  // The active maps are rebuilt: three fields left in both views.
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[0], 3);
  // Of the 13 fields in the layout ten are hidden, which leaves fields 1, 12 and 13. Field 14
  // keeps its flags but is not counted.
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[1], 3);
  // The second active field is now physical field 12, since fields 2 to 11 have dropped out of the
  // sequence.
  EXPECT_EQ(a.DatiCampi[2].CorrDaAttANum21_0Ana1Ric[0], 12);

  // Later loads hide them again while the state is 2.
  RecArchivio b;
  Prepara(b);
  NascondiCampiCosti(&b);
  EXPECT_TRUE(Spento(b, 5));
  EXPECT_EQ(StatoArchivi.StatoNascondiCosti, 2);
}

TEST_F(CostiTest, NothingIsHiddenWhenNotDueOrNotAnItemsArchive) {
  ImpostaUtente(1, "MARIO", "PIPPO", "LLLLLLLLLLLLLLLLLLLLLLLBL");
  ImpostaUtente(2, "ANNA", "X1", "LLLLLLLLLLLLLLLLLLLLLLLLL");
  Collega("MARIO", 1);
  RecArchivio a;
  Prepara(a);
  StatoArchivi.StatoNascondiCosti = 0;  // no login asked for it
  // The user lacks the right to costs, but state 0 means that nothing is pending, so the fields
  // stay.
  NascondiCampiCosti(&a);
  EXPECT_TRUE(Attivo(a, 2));

  StatoArchivi.StatoNascondiCosti = 1;
  a.TipoArc7 = AClienti7;
  a.DAT.TipoArchArticoliOk = false;
  NascondiCampiCosti(&a);
  EXPECT_TRUE(Attivo(a, 2));
  EXPECT_EQ(StatoArchivi.StatoNascondiCosti, 1);  // still waiting for the items archive
  // A null archive must be accepted without a crash.
  NascondiCampiCosti(nullptr);

  // A user with the right: decided once, nothing hidden.
  Collega("ANNA", 2);
  // The flag marks this as an items archive whatever its type, so the pending decision is taken
  // here and the state moves from 1 to 0.
  a.TipoArc7 = APersonale78;
  a.DAT.TipoArchArticoliOk = true;
  NascondiCampiCosti(&a);
  EXPECT_EQ(StatoArchivi.StatoNascondiCosti, 0);
  EXPECT_TRUE(Attivo(a, 2));
}

// ---------------------------------------------------------------------------------------------
// Access log

TEST_F(UtentiTest, AccessLogLinesAndViewer) {
  Rete.NumPostazione = 12;
  ScriviLogAccessi("Inizio: MARIO");
  AdvanceClock(EncodeTime(2, 0, 0, 0));
  ScriviLogAccessi("Fine:  MARIO");
  EXPECT_EQ(CreaNomeLogAccessi(), dir + "QorLog.dat");
  EXPECT_EQ(qortest::ReadFileBytes(dir + "QorLog.dat"),
            "07/03/2026 09:05:03 - [12] Inizio: MARIO\r\n"
            "07/03/2026 11:05:03 - [12] Fine:  MARIO\r\n");
  // A log that cannot be written is skipped without a word.
  Cartelle.CartellaDocumenti = dir + "manca/";
  ScriviLogAccessi("perso");
  EXPECT_TRUE(Mostrati().empty());

  // Static, so that the hook's lambda can write to them without capturing anything.
  static std::string titolo, percorso;
  static bool conCancella;
  VisualizzaLogAccessi();  // no viewer yet: nothing
  MostraFileLogHook = [](const std::string& t, const std::string& p, bool c) {
    titolo = t;
    percorso = p;
    conCancella = c;
  };
  Cartelle.CartellaDocumenti = dir;
  // Set to true beforehand, so the false found below must have been passed by the call.
  conCancella = true;
  VisualizzaLogAccessi();
  EXPECT_EQ(titolo, "File Accessi");
  EXPECT_EQ(percorso, dir + "QorLog.dat");
  EXPECT_FALSE(conCancella);
}

}  // namespace
