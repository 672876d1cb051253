// The fiscal receipt: the serial text on a pseudo-terminal, a register that takes nothing or part,
// the port's set-up program and its limit, the command files of the exchange folder, departments,
// shortened texts and the window's totals.
#include "countersale/qoRegCas.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "countersale/qoRegCasForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/os/SerialPort.h"
#include "support/Finestre.h"
#include "support/TerminaleProva.h"
#include "support/TestEnv.h"

namespace qoRegCas_test {
namespace {

using qortest::Domande;
using qortest::ReadFileBytes;
using qortest::Rispondi;
using qortest::Script;
using qortest::WriteFileBytes;

// A port that takes at most Passo bytes at its first write and everything after (a register whose
// buffer fills once), keeping what it got.
struct PortaFinta : SerialPort {
  // These members are static because the code that opens the port owns the object made by Crea.
  // The tests hold no pointer to it, so they read what arrived and set the limit through the
  // class.
  static inline std::string Ricevuti;
  // Zero means no limit, so every write takes all it is given.
  static inline size_t Passo = 0;
  static inline int Aperture = 0;
  static inline int Scritture = 0;
  bool Open(const std::string&) override {
    ++Aperture;
    return true;
  }
  long Write(const std::string& dati) override {
    // The count goes up on every call, since the left side of && is evaluated first. With Passo 5
    // and a text of 29 bytes, the first write takes 5 and returns 5, and a second write given the
    // other 24 takes them all.
    const size_t n = Scritture++ == 0 && Passo ? std::min(Passo, dati.size()) : dati.size();
    Ricevuti += dati.substr(0, n);
    return static_cast<long>(n);
  }
  void Close() override {}
  static std::unique_ptr<SerialPort> Crea() { return std::make_unique<PortaFinta>(); }
  // Call this before each receipt that needs a clean port. Scritture runs on across port objects,
  // so without a reset the next receipt's first write would no longer count as the first and would
  // not be cut short.
  static void Azzera(size_t passo) {
    Ricevuti.clear();
    Passo = passo;
    Aperture = Scritture = 0;
  }
};

// Milliseconds of waiting that the code asked for through the sleep hook, added up so that a test
// can check the wait.
int g_attesa = 0;

class RegCasTest : public qortest::QorTest {
 protected:
  // Everything set here is global, so each test starts from the same values: serial register (kind
  // 0), no set-up program (2) and a short write limit, which keeps the test with a stopped
  // terminal from waiting the usual 5000 ms.
  void SetUp() override {
    QorTest::SetUp();
    ParametriSys.PrezziIvaCompresaOk = true;
    ParametriSys.ModelloStampanteFiscale = 0;
    ParametriSys.InizializzaCom1 = 2;
    UltRegCas.RegCasScaricaMagOk = true;
    UltRegCas.RegCasCodFiscaleOk = false;
    SetSerialWriteLimitMs(150);
    g_attesa = 0;
    SetSleepHook([](int ms) { g_attesa += ms; });
  }
  // The hook, the port factory and the write limit outlive the test object, so they are put back
  // here; otherwise the next test would still write to the fake port. Emptying the lines covers a
  // test that ended before its receipt used them.
  void TearDown() override {
    SetSleepHook(nullptr);
    SetSerialPortFactory(nullptr);
    SetSerialWriteLimitMs(5000);
    SvuotaRighe();
    QorTest::TearDown();
  }
  // Appends one line to the global document list. The order of the calls is the order on the
  // receipt, and a test that needs a line to be "riga 2" relies on it.
  static void Riga(const std::string& codice, const std::string& descrizione, double q, double prezzo,
                   double iva = 22, double sconto = 0) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = descrizione;
    r->Riga.Quantita = q;
    r->Riga.Prezzo = prezzo;
    r->Riga.CodiceIva = iva;
    r->Riga.Sconto1 = sconto;
    AccodaRiga(r);
  }
  // Two PANE at 1,50 (two lines that the receipt joins) and a text line.
  static void Pane() {
    Riga("P1", "PANE", 1, 1.5);
    Riga("P1", "PANE", 1, 1.5);
    Riga("", "TEXT", 0, 0);
  }
  void Com1(const std::string& dispositivo) { WriteFileBytes(dir + "qoCom1.dat", dispositivo + "\r\n"); }
  // The window worked by fn (abbuono and contanti typed and left), then "Stampa Scontrino".
  static void Stampa(const std::string& abbuono, const std::string& contanti,
                     const std::function<void(TFormRegCas&)>& dopo = nullptr) {
    // The script runs later, when StampaScontrino opens the window and Stampa has already
    // returned. That is why it captures by value: references to the parameters could point to
    // strings that no longer exist.
    Script<TFormRegCas>([=](TFormRegCas& f) {
      f.Edit_Abb.Text = abbuono;
      // Setting Text from code does not leave the field, so the exit handler that formats the
      // amount and works out the totals is called by hand. The discount goes first because the
      // change due depends on the discounted total.
      f.EditTotaliExit(&f.Edit_Abb);
      f.Edit_Cnt.Text = contanti;
      f.EditTotaliExit(&f.Edit_Cnt);
      f.BitBtn1.Click();
      if (dopo) dopo(f);
      // A refused print leaves ModalResult at mrNone and the window open. Closing it here lets
      // StampaScontrino return, and it comes after dopo so that dopo can still see whether the
      // window had stayed open.
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
  }
  // Some text shown holds the given one (errors come after "Errore: ").
  static bool Contiene(const std::vector<std::string>& v, const std::string& inizio) {
    for (const auto& s : v)
      if (s.find(inizio) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RegCasTest, SerialTextReachesTheRegisterWithCrLf) {
  qortest::TerminaleProva t;
  ASSERT_TRUE(t.Pronto());
  Com1(t.Dispositivo());
  struct Caso {
    const char* abbuono;
    const char* contanti;
    const char* fine;  // the last commands
  };
  // The case with a discount runs first on purpose: the second receipt, without one, then shows
  // that the factor went back to 1. The lines come to 2 x 1,50 + 1,00 = 4,00; a discount of 0,50
  // is sent as 50 and cash of 5,00 as 500, both in cents.
  for (const Caso& c : {Caso{"0,50", "5,00", "=50H4M\r\n500H1T\r\n"}, Caso{"", "", "1T\r\n"}}) {
    SCOPED_TRACE(c.fine);
    Pane();
    Riga("L1", "Latte", 1, 1);
    Stampa(c.abbuono, c.contanti);
    EXPECT_TRUE(StampaScontrino("4,00", false));
    const std::string atteso = std::string("\"PANE\"2*150H1R\r\n\"TEXT\"@\r\n\"Latte\"100H1R\r\n") + c.fine;
    EXPECT_EQ(t.Leggi(atteso.size()), atteso);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr) << "the line list is empty afterwards";
  }
  EXPECT_DOUBLE_EQ(FattoreAbbuono, 1) << "no rounding discount on the last receipt";
}

// Cells takes the column first, then the row, and row 0 is the heading, so two receipt lines give
// a RowCount of 3.
TEST_F(RegCasTest, TheWindowsTotalsAndTheRoundingFactor) {
  Pane();
  SetSerialPortFactory(PortaFinta::Crea);
  PortaFinta::Azzera(0);
  Script<TFormRegCas>([](TFormRegCas& f) {
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 1)), "PANE");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(2, 1)), "2");
    EXPECT_EQ(std::string(f.Edit_Sub.Text), "3,00");
    EXPECT_EQ(f.StringGrid1.RowCount(), 3) << "the two PANE joined, and the text line";
    f.Edit_Abb.Text = "1";
    f.EditTotaliExit(&f.Edit_Abb);
    EXPECT_EQ(std::string(f.Edit_Abb.Text), "1,00");
    EXPECT_EQ(std::string(f.Edit_Tot.Text), "2,00");
    f.Edit_Cnt.Text = "5";
    f.EditTotaliExit(&f.Edit_Cnt);
    EXPECT_EQ(std::string(f.Edit_Rst.Text), "3,00");
    // The factor is the discounted total over the subtotal: (3,00 - 1,00) / 3,00, or 1 - 1/3.
    EXPECT_NEAR(FattoreAbbuono, 1 - 1 / 3.0, 1e-12);
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(StampaScontrino("3,00", false)) << "closed without printing";
  EXPECT_EQ(PortaFinta::Aperture, 0);
  EXPECT_FALSE(Contiene(Domande(), "Attenzione!")) << "the total agreed";
}

TEST_F(RegCasTest, ARegisterThatTakesNothingOrPartIsNotASentReceipt) {
  // Refused: the window stays open and the sale is not unloaded.
  qortest::TerminaleProva t;
  ASSERT_TRUE(t.Pronto());
  Com1(t.Dispositivo());
  t.Ferma();
  Pane();
  // The answers are used in order, one for each question. Si causes a second attempt, which fails
  // as well and asks again, hence the two equal messages counted below.
  Rispondi({true, false});  // "Riprovo?" Si, then No
  // The state must be read inside the window's script: once StampaScontrino returns the window is
  // closed, and Stampa has by then replaced mrNone with mrCancel.
  bool aperta = false;
  Stampa("", "", [&](TFormRegCas& f) { aperta = f.ModalResult == mrNone; });
  EXPECT_FALSE(StampaScontrino("3,00", false));
  EXPECT_TRUE(aperta);
  std::vector<std::string> d = Domande();
  EXPECT_EQ(std::count(d.begin(), d.end(), "Registratore fiscale non collegato. Riprovo?"), 2);
  EXPECT_TRUE(Contiene(d, "Scontrino non stampato: " + t.Dispositivo()));
  t.Riprendi();
  t.Leggi();

  // Part taken: Si waits 3 seconds and sends the rest; No abandons it, and it is not sent.
  SetSerialPortFactory(PortaFinta::Crea);
  struct Caso {
    bool continua;
    bool risultato;
  };
  for (const Caso& c : {Caso{true, true}, Caso{false, false}}) {
    SCOPED_TRACE(c.continua);
    // The first write takes only the 5 bytes "PANE without its closing quote, so the receipt is
    // cut in the middle of a command.
    PortaFinta::Azzera(5);
    g_attesa = 0;
    // The lines are added again in each round because StampaScontrino empties the list even when
    // the receipt fails. Were they kept, the joined quantity would be 4 and not 2.
    Pane();
    Rispondi(c.continua);
    EXPECT_EQ(StampaScontrino("3,00", true), c.risultato);
    const std::string tutto = "\"PANE\"2*150H1R\r\n\"TEXT\"@\r\n1T\r\n";
    EXPECT_TRUE(Contiene(Domande(), "Scontrino troppo lungo (5\\" + std::to_string(tutto.size()) + "). Continuo?"));
    // Comparing the whole text also proves that the second write starts at byte 6: sending the
    // receipt again from its start would repeat the first 5 bytes.
    EXPECT_EQ(PortaFinta::Ricevuti, c.continua ? tutto : tutto.substr(0, 5));
    EXPECT_EQ(g_attesa, c.continua ? 3000 : 0);
  }
}

// qoCom1.dat naming a data file, straight or through a link: the receipt used to overwrite its
// start. Only a character device is written; the file stays as it was and the message says why.
TEST_F(RegCasTest, AComPortNamingADataFileLeavesItWhole) {
  const std::string conti = dir + "Conti.Dat";
  const std::string contenuto(300, 'C');
  for (bool collegamento : {false, true}) {
    SCOPED_TRACE(collegamento);
    // Written anew in each round, so the second one does not depend on what the first left.
    WriteFileBytes(conti, contenuto);
    std::string nome = conti;
    if (collegamento) {
      nome = dir + "porta";
      // symlink fails if the name already exists, so any leftover is removed first.
      std::remove(nome.c_str());
      ASSERT_EQ(::symlink(conti.c_str(), nome.c_str()), 0);
    }
    Com1(nome);
    ModalDriver::Reset();
    Pane();
    EXPECT_FALSE(StampaScontrino("3,00", true));
    EXPECT_EQ(qortest::ReadFileBytes(conti), contenuto);
    EXPECT_TRUE(Contiene(Domande(), "Scontrino non stampato: " + nome + " non è una porta seriale (qoCom1.dat)"));
    // Trying again cannot turn a file into a port, so the question is not asked.
    EXPECT_FALSE(Contiene(Domande(), "Riprovo?"));
  }
}

TEST_F(RegCasTest, AMachineWithoutARegisterIsToldWhy) {
  Com1("/dev/qorvane-nessun-registratore");
  Pane();
  Rispondi(false);
  EXPECT_FALSE(StampaScontrino("3,00", true));
  // Only the text up to the dash is compared, as the reason that follows is not fixed here.
  EXPECT_TRUE(Contiene(Domande(), "Scontrino non stampato: /dev/qorvane-nessun-registratore - "));
  // Without qoCom1.dat the first serial port is meant.
  DeleteFile(dir + "qoCom1.dat");
  EXPECT_EQ(DispositivoCom1(), "/dev/ttyS0");
}

TEST_F(RegCasTest, NegativeLinesAreRefusedOnTheSerialRegister) {
  SetSerialPortFactory(PortaFinta::Crea);
  PortaFinta::Azzera(0);
  // A line can be negative through its quantity (-1 x 2) or through its price (1 x -2). Both give
  // -2,00 and both must be refused, before the port is opened.
  for (double q : {-1.0, 1.0}) {
    Riga("P1", "PANE", 1, 1.5);
    Riga("R1", "Reso", q, q < 0 ? 2 : -2);
    EXPECT_FALSE(StampaScontrino("0", true));
  }
  std::vector<std::string> d = Domande();
  EXPECT_EQ(std::count_if(d.begin(), d.end(),
                          [](const std::string& s) { return s.find("Scontrino non stampato: la riga 2 (\"Reso\")") != std::string::npos; }),
            2);
  EXPECT_EQ(PortaFinta::Aperture, 0) << "nothing sent";
}

TEST_F(RegCasTest, TheSetUpProgramRunsAsAskedAndIsEndedAtTheLimit) {
  SetSerialPortFactory(PortaFinta::Crea);
  const std::string conta = dir + "avvii";
  // Each run of the program adds "x" and a newline to a file, so runs are counted from outside the
  // process. The mode set by chmod is needed for the script to be executable.
  WriteFileBytes(dir + "Set1C0", "#!/bin/sh\necho x >> '" + conta + "'\n");
  ASSERT_EQ(chmod((dir + "Set1C0").c_str(), 0755), 0);
  auto DueScontrini = [] {
    for (int i = 0; i < 2; ++i) {
      PortaFinta::Azzera(0);
      Pane();
      EXPECT_TRUE(StampaScontrino("3,00", true));
      EXPECT_FALSE(PortaFinta::Ricevuti.empty());
    }
  };
  // Two bytes a run: a file of 6 bytes means 3 runs.
  auto Avvii = [&] { return ReadFileBytes(conta).size() / 2; };  // "x\n" a run
  ParametriSys.InizializzaCom1 = 2;  // "non inizializzare"
  DueScontrini();
  EXPECT_EQ(Avvii(), 0u);
  ParametriSys.InizializzaCom1 = 0;  // "all'avvio": once in the run
  // Four receipts and a single run: the program is not started again for the later ones, although
  // each opens the port anew.
  DueScontrini();
  DueScontrini();
  EXPECT_EQ(Avvii(), 1u);
  // The count goes on from before: 1 run so far plus 2 receipts makes 3.
  ParametriSys.InizializzaCom1 = 1;  // "ad ogni scontrino"
  DueScontrini();
  EXPECT_EQ(Avvii(), 3u);
  DeleteFile(dir + "Set1C0");
  DueScontrini();  // a missing program runs nothing, silently
  EXPECT_EQ(Avvii(), 3u);
  EXPECT_TRUE(Domande().empty());

  // Still running at the limit: ended, told, and the receipt sent all the same.
  WriteFileBytes(dir + "Set1C0", "#!/bin/sh\nsleep 60\n");
  ASSERT_EQ(chmod((dir + "Set1C0").c_str(), 0755), 0);
  // The script sleeps for 60 seconds, so only the 200 ms limit can end it in time for the receipt
  // to follow.
  LimitiRegCas.AttesaSetupMs = 200;
  PortaFinta::Azzera(0);
  Pane();
  UltRegCas.RegCasScaricaMagOk = true;
  EXPECT_TRUE(StampaScontrino("3,00", true));
  EXPECT_TRUE(Contiene(Domande(), "Il programma di impostazione della porta"));
  EXPECT_FALSE(PortaFinta::Ricevuti.empty());
}

TEST_F(RegCasTest, TheAutoRunFile) {
  ParametriSys.ModelloStampanteFiscale = 2;
  // The folder is given here without a final separator, while the Olivetti test passes dir, which
  // ends with one; both forms must lead to the right file.
  Cartelle.CartellaRegCassa = dir + "scambio";
  ASSERT_TRUE(ForceDirectories(dir + "scambio"));
  struct Caso {
    const char* abbuono;
    const char* contanti;
    bool centesimi;
    std::string atteso;
  };
  const std::string inizio = "CLEAR\r\nCHIAVE REG\r\n";
  // Prices have a decimal point, not the comma of the window, unless whole cents are asked for
  // (1.5 becomes 150). Typed cash adds a closing command with the amount before the final one;
  // without it a single closing command is written.
  const Caso casi[] = {
      {"0,50", "5", false,
       inizio + "VEND REP=1,PREZZO=1.5,DES='PANE',QTY=2\r\nCORT R1='TEXT'\r\nSUBT\r\nSCONTO VAL=0.5\r\n"
                "CHIUS T=1,IMP=5\r\nCHIUS T=2\r\n"},
      {"", "", false, inizio + "VEND REP=1,PREZZO=1.5,DES='PANE',QTY=2\r\nCORT R1='TEXT'\r\nCHIUS T=1\r\n"},
      {"", "", true, inizio + "VEND REP=1,PREZZO=150,DES='PANE',QTY=2\r\nCORT R1='TEXT'\r\nCHIUS T=1\r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.atteso);
    ParametriSys.ImportiCentesimiOk = c.centesimi;
    Pane();
    Stampa(c.abbuono, c.contanti);
    EXPECT_TRUE(StampaScontrino("3,00", false));
    // The same file is compared in full after each case, so a new receipt has to replace the
    // previous one and not be appended to it.
    EXPECT_EQ(ReadFileBytes(dir + "scambio/RegCas.txt"), c.atteso);
  }
  // No usable exchange folder: told with the setting's name, nothing sent, the window stays.
  for (const std::string& cartella : {std::string(), dir + "manca"}) {
    // An empty setting and a folder that does not exist must give the same message.
    Cartelle.CartellaRegCassa = cartella;
    Pane();
    bool aperta = false;
    Stampa("", "", [&](TFormRegCas& f) { aperta = f.ModalResult == mrNone; });
    EXPECT_FALSE(StampaScontrino("3,00", false));
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(Contiene(Domande(), "Scontrino non stampato: la \"Cartella di Scambio dati con la stampante fiscale\""));
  }
}

TEST_F(RegCasTest, TheOlivettiFileInWholeCents) {
  ParametriSys.ModelloStampanteFiscale = 3;
  Cartelle.CartellaRegCassa = dir;
  Riga("P1", "PANE", 2, 1.5);
  // The semicolon separates the fields of this file, so one inside a description has to become a
  // comma or the fields after it would shift. The "2 x 1,50" field is filled for the line with
  // quantity 2 and stays blank for quantity 1.
  Riga("M1", "Miele; di acacia", 1, 4.25);
  Stampa("", "5");
  EXPECT_TRUE(StampaScontrino("7,25", false));
  EXPECT_EQ(ReadFileBytes(dir + "Scontrino.txt"),
            "1322 ; 2\r\n"
            "1325 ; 300 ; PANE ; 1 ; 2 x 1,50 ; 0\r\n"
            "1325 ; 425 ; Miele, di acacia ; 1 ;  ; 0\r\n"
            "1332\r\n"
            "1329 ; 500 ; Contanti ;  ; 0\r\n"
            "1323\r\n"
            "912 ; 1\r\n");
  // A station of a network installation writes its own file.
  Rete.MultiUtenteOk = true;
  // The station number becomes part of the file name, so that stations sharing a folder do not
  // overwrite each other's receipt.
  Rete.NumPostazione = 3;
  Riga("P1", "PANE", 1, 1.5);
  EXPECT_TRUE(StampaScontrino("1,50", true));
  EXPECT_TRUE(FileExists(dir + "Scontrino3.txt"));
}

TEST_F(RegCasTest, DepartmentsByVatAndDepartmentTotals) {
  ParametriSys.RepartoPrincipale = 7;
  EXPECT_EQ(RepartoIva(22), 4) << "above 4 counts as 4";
  ParametriSys.RepartoPrincipale = 2;
  ParametriSys.RepartoVariabileIvaOk = true;
  // A department's number is its position in this array plus one: 22 is at index 2, which gives
  // department 3.
  ParametriSys.IvaReparti[0] = 4;
  ParametriSys.IvaReparti[1] = 10;
  ParametriSys.IvaReparti[2] = 22;
  EXPECT_EQ(RepartoIva(22), 3);
  EXPECT_EQ(RepartoIva(122), 2) << "no equal rate: the main department";

  SetSerialPortFactory(PortaFinta::Crea);
  PortaFinta::Azzera(0);
  UltRegCas.RegCasSoloTotRepartoOk = true;
  // Rates 4 and 22 fall in departments 1 and 3. PANE (2 x 1,50) and PASTA (1,00) add up to 4,00 in
  // the first, VINO makes 6,00 in the other, so three lines shrink to two and the third row has to
  // be cleared.
  Riga("P1", "PANE", 2, 1.5, 4);
  Riga("V1", "VINO", 1, 6, 22);
  Riga("P2", "PASTA", 1, 1, 4);
  Script<TFormRegCas>([](TFormRegCas& f) {
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 1)), "Reparto 1");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(3, 1)), "4,00");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 2)), "Reparto 3");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 3)), "") << "the line left over is empty";
    f.CheckBox2.Checked = false;  // the lines come back as they came
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 1)), "PANE");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 3)), "PASTA");
    f.CheckBox2.Checked = true;
    f.BitBtn1.Click();
  });
  // The lines come to 10,00, so 11,00 is a deliberate mismatch that brings up the warning counted
  // below.
  EXPECT_TRUE(StampaScontrino("11,00", false));
  EXPECT_EQ(PortaFinta::Ricevuti, "\"Reparto 1\"400H1R\r\n\"Reparto 3\"600H3R\r\n1T\r\n");
  EXPECT_TRUE(UltRegCas.RegCasSoloTotRepartoOk);
  // The warning of a different total only without department totals (it came once, when unticked).
  std::vector<std::string> d = Domande();
  EXPECT_EQ(std::count(d.begin(), d.end(), "Attenzione! Subtotale diverso. Si consiglia la stampa del solo totale reparto."),
            1);
}

TEST_F(RegCasTest, TextsAreCleanedAndShortenedByKind) {
  EXPECT_EQ(AccorciaDescrizione("Formaggio di fossa stagionato", 20), "Form. di fossa st.");
  // Shortening "Formaggio" alone leaves 25 characters, one too many, so "stagionato" is shortened
  // too. The result is the same 18 characters as with a limit of 20.
  EXPECT_EQ(AccorciaDescrizione("Formaggio di fossa stagionato", 24), "Form. di fossa st.");
  EXPECT_EQ(AccorciaDescrizione("  Latte   intero ", 20), "Latte intero");
  // Even the shortened form has 18 characters, so the original text is cut at 10 instead, which
  // keeps its space at the end.
  EXPECT_EQ(AccorciaDescrizione("Formaggio di fossa stagionato", 10), "Formaggio ");
  struct Caso {
    int tipo;
    const char* descrizione;
    const char* cella;
  };
  // Kind 1 gets capitals and a cut at 10 characters. Kind 0 loses the control byte and the one
  // beyond ASCII, and its double quotes become single ones because double quotes enclose the text
  // in the serial command.
  const Caso casi[] = {
      {1, "Formaggio di fossa stagionato", "FORMAGGIO "},
      {0, "Caff\xE8\x01 \"buono\"", "Caff 'buono'"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cella);
    ParametriSys.ModelloStampanteFiscale = c.tipo;
    Riga("X", c.descrizione, 1, 1);
    std::string cella;
    Script<TFormRegCas>([&](TFormRegCas& f) {
      // Copied out and compared afterwards, since the window exists only while StampaScontrino
      // runs.
      cella = f.StringGrid1.Cells(1, 1);
      f.ModalResult = mrCancel;
    });
    StampaScontrino("1", false);
    EXPECT_EQ(cella, c.cella);
  }
}

TEST_F(RegCasTest, AnEmptySaleOpensNothing) {
  EXPECT_FALSE(StampaScontrino("0", false));
  ASSERT_EQ(Domande().size(), 1u);
  EXPECT_TRUE(Contiene(Domande(), "Inserire prima gli articoli"));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRegCas").empty());
}

TEST_F(RegCasTest, ParametersOpenTheFiscalPageAndRenameTheRegister) {
  std::vector<std::pair<int, int>> chiamate;
  // Takes the place of the settings page and changes the register as a user would there. The new
  // caption then shows that the window reads the setting again after the page closes.
  ApriDatiSistemaScontrino = [&](int a, int b) {
    chiamate.push_back({a, b});
    ParametriSys.ModelloStampanteFiscale = 3;
  };
  Riga("P1", "PANE", 1, 1);
  Script<TFormRegCas>([](TFormRegCas& f) {
    EXPECT_EQ(f.Nome1->Caption, "Custom con collegamento XON-XOFF");
    f.Parametri1->Click();
    EXPECT_EQ(f.Nome1->Caption, "Olivetti con \"ELA Execute\"");
    f.ModalResult = mrCancel;
  });
  StampaScontrino("1", false);
  EXPECT_EQ(chiamate, (std::vector<std::pair<int, int>>{{0, 0}}));
}


TEST_F(RegCasTest, F12PrintsAndClosesUnlessTheInstructionsAreShown) {
  SetSerialPortFactory(PortaFinta::Crea);
  struct Caso {
    bool istruzioni;
    bool chiusa;
  };
  for (const Caso& c : {Caso{false, true}, Caso{true, false}}) {
    SCOPED_TRACE(c.istruzioni);
    PortaFinta::Azzera(0);
    Pane();
    bool chiusa = false, memo = false;
    std::string trasferiti;
    Script<TFormRegCas>([&](TFormRegCas& f) {
      if (c.istruzioni) f.Debug1->Click();
      EXPECT_TRUE(f.MainMenu1.IsShortCut(VK_F12, 0));
      // Read before the line that closes the window by force, so it tells whether F12 closed it by
      // itself. With the instructions shown the window has to stay open, or the transfer report
      // could not be read.
      chiusa = f.ModalResult != mrNone;
      memo = f.Memo1.Visible;
      if (f.Memo1.Lines.Count() > 0) trasferiti = f.Memo1.Lines[f.Memo1.Lines.Count() - 1];
      // This replaces the result left by F12, yet StampaScontrino still returns true: what counts
      // is that the receipt was sent, not how the window was closed.
      f.ModalResult = mrCancel;
    });
    EXPECT_TRUE(StampaScontrino("3,00", false)) << "sent, and unloaded as asked";
    EXPECT_EQ(chiusa, c.chiusa);
    EXPECT_EQ(memo, c.istruzioni);
    // Bytes taken and bytes to send: the lines of Pane make a receipt of 16 + 9 + 4 = 29 bytes,
    // line ends included.
    if (c.istruzioni) EXPECT_EQ(trasferiti, "Dati trasferiti: 29\\29");
  }
}

}  // namespace
}  // namespace qoRegCas_test
