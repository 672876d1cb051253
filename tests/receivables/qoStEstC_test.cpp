// The statement batch over a small clients archive and real statement files: the questions by
// count, deleting (whole statements, a period with its carried balance, a statement in use at
// another station, a kill and a full disk half-way), viewing one after the other, the saved
// configurations, the summary window and the printed text page read back from its PDF.
#include "receivables/qoStEstC.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoMessagg.h"
#include "common/qoMessaggForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Printers.h"
#include "printing/qoAStGrf.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoRpEstC.h"
#include "receivables/qoRpEstCForm.h"
#include "receivables/qoStEstCForm.h"
#include "receivables/qoStEstCPag.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoStEstC_test {

// One movement as a test writes it in braces: day, month, year, description, debit, credit. The
// fields are filled by position, so their order must stay; the document comes last because its
// default lets a test leave it out.
struct Mov {
  int g, m, a;
  std::string descr;
  double dare, avere;
  std::string doc = "";
};

// Base of the tests below: three clients, codes 1 to 3 (Rossi, Bianchi, Verdi), held in memory,
// with their statements as real files in the test folder. A test stores movements with Salva,
// names the clients the search will pick with Scegli, scripts the windows, starts the run and
// reads the files back with Letto.
class StEstCTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // Statements, documents and journal share one folder, but PDFs go to a subfolder of their own,
    // so a test can list that subfolder and count just what a run created.
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaPrimaNota = dati;
    Cartelle.CartellaScambio = dati + "Pdf";
    ForceDirectories(dati + "Pdf");
    // The clock is set before AggiornaDataOggi so that the date it takes is the fixed one.
    // Expected texts depend on it: the line carried up to today is dated 4/5 and the printed
    // heading says 04/05/2026.
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    ParametriSys.AggiornaAnagDaEstC = 0;
    ParametriSys.FormatoImportiEstC = 12;
    // Balances are credit minus debit: 100 debit and 60 credit show as -40,00. A test that wants
    // the other sign changes this itself, and the setting is put back here for the next one.
    ParametriSys.SaldoAvereMenoDareOk = true;
    qortest::ArchivioProva c("CLIENTI", AClienti7,
                             {{"Nome", 30, 1}, {"Nome2", 20, 2}, {"Indirizzo", 30, 3}, {"Citta", 20, 4}, {"Prov", 2, 5},
                              {"Cap", 5, 6}, {"Telefono", 15, 0}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi", "", "Via Roma 1", "Milano", "MI", "20100", ""});
    c.ElementoCampi({"Bianchi", "", "Via Po 2", "Torino", "TO", "10100", ""});
    c.ElementoCampi({"Verdi", "", "Via Tevere 3", "Roma", "RM", "00100", ""});
    // The archive belongs to the fixture from here on. TearDown deletes it, so the elements that E
    // returns must not be used after that.
    ArchClienti = c.InMemoria();
  }
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ArchiviTest::TearDown();
  }
  // Finds the client by its numeric code in the in-memory list. The result points into ArchClienti
  // and is not a copy.
  static ELEM* E(int32_t codice) { return TrovaElementoCodice(ArchClienti->PE, codice); }
  // Stores the given movements as the client's whole statement, through the same global list the
  // program uses. It resets the modal driver at the end, so a test must script its windows and
  // answers after calling it, not before. A failed save ends just this function, not the test that
  // called it.
  static void Salva(int32_t codice, const std::vector<Mov>& movimenti) {
    LiberaEC();
    int32_t p = 0;
    for (const Mov& x : movimenti) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = static_cast<uint16_t>(x.a);
      m.Descrizione = x.descr;
      m.Operazione = x.doc;
      m.Dare = x.dare, m.Avere = x.avere;
      // Numbers the movements from 1 in the order given.
      m.Progressivo = ++p;
      StatoEstC.ListaEC.push_back(m);
    }
    CaricaChiaviEC(ArchClienti, false, false);
    // Clears answers left by earlier steps, so that the two Yes answers queued next meet the
    // questions of this save.
    ModalDriver::Reset();
    qortest::Rispondi(true, 2);  // the new statement files
    ASSERT_TRUE(SalvaEC(ArchClienti, E(codice)));
    // The list is global: left full, it would mix these movements with those of the next Salva.
    LiberaEC();
    ModalDriver::Reset();
  }
  // Reads a statement back from its files as "day/month description debit/credit", where a zero
  // amount is blank: 100 debit on 10 January gives "10/1 Gennaio 100,00/". The year is left out. A
  // statement with its movements deleted must still load, and gives an empty vector.
  static std::vector<std::string> Letto(int32_t codice) {
    // The keys are loaded again before the read, because a run in between, perhaps in a child
    // process, may have changed the files while this process kept its old memory.
    CaricaChiaviEC(ArchClienti, false, false);
    EXPECT_TRUE(CaricaEC(ArchClienti, E(codice)));
    std::vector<std::string> v;
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      v.push_back(std::to_string(m.Giorno) + "/" + std::to_string(m.Mese) + " " + m.Descrizione + " " +
                  FormattaNumero(12, true, m.Dare) + "/" + FormattaNumero(12, true, m.Avere));
    LiberaEC();
    return v;
  }
  // The search chooses these clients.
  static void Scegli(std::vector<int32_t> codici) {
    // Stands in for the search window. The codes are captured by value because the function is
    // called later, after Scegli has returned.
    ApriRicerca = [codici](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      // Each element is set or cleared, so marks from an earlier selection do not survive. Codes
      // that match no client leave nothing marked, and the search still reports success.
      for (ELEM* e = a->PE; e; e = e->Psucc)
        e->ValidoSel = std::find(codici.begin(), codici.end(), e->CodiceInt) != codici.end();
      return true;
    };
  }
  // Three clients with 2, 1 and 1 movements.
  void TreEstratti() {
    // Four movements in all, with debits 100 + 50 + 70 = 220 and credits 60. The counts and totals
    // expected by other tests rest on these figures.
    Salva(1, {{10, 1, 2026, "Fattura 1", 100, 0}, {20, 2, 2026, "Incasso 1", 0, 60}});
    Salva(2, {{5, 3, 2026, "Fattura 2", 50, 0}});
    Salva(3, {{7, 4, 2026, "Fattura 3", 70, 0}});
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const std::string& d : qortest::Domande()) v.push_back(d);
    return v;
  }
  // Looks for the whole text, line breaks included, among the messages and questions shown since
  // the last reset of the driver. A part of a message does not match.
  static bool Mostrato(const std::string& testo) {
    const auto d = qortest::Domande();
    return std::find(d.begin(), d.end(), testo) != d.end();
  }
};

// ---------------------------------------------------------------------------------------------
// Questions and outcomes

TEST_F(StEstCTest, QuestionsOnlyFromThreeElements) {
  TreEstratti();
  struct Caso {
    int op;
    std::vector<int32_t> scelti;
    std::string domanda;  // empty: none before the run
  };
  // Printing and PDF ask from three elements on and go straight ahead with two, while deleting
  // asks even for one.
  const Caso casi[] = {
      {opStampaEC, {1, 2}, ""},
      {opStampaEC, {1, 2, 3}, "Confermi la stampa di 3 E/C"},
      {opPdfEC, {1, 2}, ""},
      {opPdfEC, {1, 2, 3}, "Confermi la creazione di 3 E/C in PDF"},
      {opCancellaEC, {1}, "Confermi Cancellazione E/C"},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    Scegli(c.scelti);
    int stampe = 0;
    // The print dialog refused and every question answered No: nothing is processed.
    ModalDriver::ScriptDialog("TPrintDialog", [&](TCommonDialog&) { ++stampe; return false; }, -1);
    // Clicking BitBtn1 in the options window is what starts the run.
    qortest::Script<TFormStEstC>([](TFormStEstC& f) { f.BitBtn1.Click(); });
    // Button 2 is No. Three answers are queued so that a later question would also be refused.
    qortest::RispondiBottone(2, 3);
    const size_t lavori = PrintJobs().size();
    ApriStampaEstrattoConto(c.op, ArchClienti);
    const auto d = qortest::Domande();
    // With no question expected, other messages may still appear; what must not come first is a
    // text starting with "Confermi".
    if (c.domanda.empty())
      EXPECT_TRUE(d.empty() || d.front().rfind("Confermi", 0) != 0) << c.op << " " << c.scelti.size();
    else
      EXPECT_EQ(d.empty() ? "" : d.front(), c.domanda) << c.op;
    EXPECT_EQ(PrintJobs().size(), lavori);
    // The print dialog opens once when printing starts without a question. With three elements the
    // No comes before it, and PDF and delete do not use it, so the count stays 0.
    EXPECT_EQ(stampe, c.op == opStampaEC && c.domanda.empty() ? 1 : 0) << c.op;
    ModalDriver::Reset();
  }
  // The last case refused the deletion of client 1, whose two movements must still be there.
  EXPECT_EQ(Letto(1).size(), 2u) << "nothing deleted";
}

TEST_F(StEstCTest, DeletingWholeStatementsCountsTheMovements) {
  struct Caso {
    std::vector<int32_t> scelti;
    std::string esito;
  };
  // The message has three forms, for none, one and several. It counts movements, not statements:
  // three clients with 2, 1 and 1 give 4.
  const Caso casi[] = {
      {{}, "Nessuna operazione cancellata"},
      {{2}, "Una sola operazione cancellata"},
      {{1, 2, 3}, "4 operazioni cancellate"},
  };
  for (const Caso& c : casi) {
    // Stored again for each case, because the case before may have deleted them.
    TreEstratti();
    ModalDriver::Reset();
    // No client has code 99, so the run goes ahead with nothing marked.
    Scegli(c.scelti.empty() ? std::vector<int32_t>{99} : c.scelti);
    qortest::Script<TFormStEstC>([](TFormStEstC& f) {
      EXPECT_EQ(f.Caption, "Cancella Estratti Conto");
      EXPECT_TRUE(f.Label3.Visible);
      // Item 1 is the selection mode, which brings up the filters. No period is chosen here, so
      // whole statements go.
      f.RadioGroup4.ItemIndex = 1;
      EXPECT_FALSE(f.RadioGroup1.Visible) << "no balance filter in delete";
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true);
    ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
    EXPECT_TRUE(Mostrato(c.esito)) << c.esito;
    for (int32_t k : c.scelti) EXPECT_TRUE(Letto(k).empty()) << k;
    // Client 1 is outside the selection in just this case, so here it shows that a deletion does
    // not touch its neighbours.
    if (c.scelti.size() == 1) {
      EXPECT_EQ(Letto(1).size(), 2u) << "the others untouched";
    }
    ModalDriver::Reset();
  }
}

TEST_F(StEstCTest, DeletingAPeriodCarriesItsBalanceOnOneLine) {
  struct Caso {
    std::vector<Mov> prima;
    std::vector<std::string> dopo;
  };
  // First case: March holds 30 debit and 10 credit. Both go into one line dated on the first day
  // of the period, with the two sums side by side and not netted to 20. January and May stay as
  // they were.
  const Caso casi[] = {
      {{{10, 1, 2026, "Gennaio", 100, 0}, {10, 3, 2026, "Marzo", 30, 0}, {20, 3, 2026, "Incasso", 0, 10},
        {10, 5, 2026, "Maggio", 5, 0}},
       {"1/3 Saldo precedente 30,00/10,00", "10/1 Gennaio 100,00/", "10/5 Maggio 5,00/"}},
      // Equal totals leave no line.
      {{{10, 3, 2026, "Marzo", 30, 0}, {20, 3, 2026, "Incasso", 0, 30}, {10, 5, 2026, "Maggio", 5, 0}},
       {"10/5 Maggio 5,00/"}},
  };
  for (const Caso& c : casi) {
    Salva(1, c.prima);
    ModalDriver::Reset();
    Scegli({1});
    qortest::Script<TFormStEstC>([](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      f.RadioButton2.Checked = true;
      f.DateTimePicker1.Date = EncodeDate(2026, 3, 1);
      f.DateTimePicker2.Date = EncodeDate(2026, 3, 31);
      EXPECT_TRUE(f.CheckBox1.Visible);
      // This box asks for the carried balance line when a period with two ends is deleted.
      f.CheckBox1.Checked = true;
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true);
    ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
    std::vector<std::string> letto = Letto(1);
    // Both sides are sorted as text, where "1/3" comes before "10/1". The test therefore compares
    // which lines exist, not their order in the file.
    std::sort(letto.begin(), letto.end());
    std::vector<std::string> atteso = c.dopo;
    std::sort(atteso.begin(), atteso.end());
    EXPECT_EQ(letto, atteso);
    ModalDriver::Reset();
  }
}

// A deletion of everything up to a date (or up to today) keeps what each client owes: what it
// deletes is carried on one "Saldo precedente" line on that date, with the box or without it.
TEST_F(StEstCTest, DeletingUpToADateKeepsWhatEachClientOwes) {
  // One way of choosing the period, the state of the box, and what must remain of the two clients:
  // the lines and the balance, which has to equal the one before the deletion.
  struct Caso {
    const char* periodo;
    bool spunta;  // "riporta saldo precedente" as left in the preferences
    std::vector<std::string> rossi, bianchi;
    double saldoRossi, saldoBianchi;
  };
  // Rossi owes 1200 - 100 = 1100 and Bianchi 800 + 5 + 300 = 1105. Up to 31/12/2025 just the 1200
  // and the 800 are carried; up to today the line takes 1200 and 100 for Rossi and 800 + 5 = 805
  // for Bianchi. The balances come out the same in each case.
  const Caso casi[] = {
      {"fino", false,
       {"31/12 Saldo precedente 1 200,00/", "15/2 Incasso /100,00"},
       {"31/12 Saldo precedente 800,00/", "20/1 Spese RiBa insoluta 5,00/", "20/6 Fattura 9 300,00/"},
       1100, 1105},
      {"fino", true,
       {"31/12 Saldo precedente 1 200,00/", "15/2 Incasso /100,00"},
       {"31/12 Saldo precedente 800,00/", "20/1 Spese RiBa insoluta 5,00/", "20/6 Fattura 9 300,00/"},
       1100, 1105},
      // Today is 04/05/2026: everything before goes into the line, the June invoice stays.
      {"oggi", false,
       {"4/5 Saldo precedente 1 200,00/100,00"},
       {"4/5 Saldo precedente 805,00/", "20/6 Fattura 9 300,00/"},
       1100, 1105},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.periodo) + (c.spunta ? " spunta" : ""));
    Salva(1, {{10, 11, 2025, "Fattura 1", 1200, 0}, {15, 2, 2026, "Incasso", 0, 100}});
    Salva(2, {{16, 12, 2025, "Fattura 4", 800, 0},
              {20, 1, 2026, "Spese RiBa insoluta", 5, 0},
              {20, 6, 2026, "Fattura 9", 300, 0}});
    // The preference is set before the window opens, and the script does not touch the box. Both
    // values must lead to the same lines.
    UltStEstC.StEstCSaldoPrecOk = c.spunta;
    ModalDriver::Reset();
    Scegli({1, 2});
    qortest::Script<TFormStEstC>([&](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      if (std::string(c.periodo) == "fino") {
        f.RadioButton3.Checked = true;
        f.DateTimePicker3.Date = EncodeDate(2025, 12, 31);
      } else {
        // The choice that deletes up to today, with no date to enter.
        f.RadioButton1b.Checked = true;
      }
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true);
    ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
    EXPECT_TRUE(Mostrato("Confermi Cancellazione E/C"));
    // Debit minus credit, so a positive figure is what the client owes. This is the opposite sign
    // from the balance set in SetUp.
    auto saldo = [](int32_t codice) {
      CaricaChiaviEC(ArchClienti, false, false);
      EXPECT_TRUE(CaricaEC(ArchClienti, E(codice)));
      double d = 0;
      for (const RecMovEstC& m : StatoEstC.ListaEC) d += m.Dare - m.Avere;
      LiberaEC();
      return d;
    };
    // Takes its argument by value and returns a sorted copy, leaving the expected lines of the
    // case unchanged.
    auto ordinato = [](std::vector<std::string> v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_EQ(ordinato(Letto(1)), ordinato(c.rossi));
    EXPECT_EQ(ordinato(Letto(2)), ordinato(c.bianchi));
    // The balance is a sum of doubles, hence the tolerance instead of an exact comparison.
    EXPECT_NEAR(saldo(1), c.saldoRossi, 1e-9);
    EXPECT_NEAR(saldo(2), c.saldoBianchi, 1e-9);
    ModalDriver::Reset();
  }
}

// A station that has a statement open in its window holds its lock: the deletion passes it over,
// deletes the others and says which it left.
TEST_F(StEstCTest, DeletingSkipsAStatementOpenAtAnotherStation) {
  TreEstratti();
  // This process plays station 3 of 3 and the lock below is held in the name of station 2, so the
  // run meets it as somebody else's.
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  // The lock name is built from the client's code. It must be the same name the deletion asks for,
  // or the two would not collide and the test would prove nothing.
  const std::string nome = CreaNomeFileElemento("RecEsC", AClienti7, E(2)->CodiceInt);
  // The lock is held for as long as this object lives, that is to the end of the test, so the
  // deletion finds it taken however often it tries.
  const qortest::TNomeTenuto tenuto(nome, 2, "Estratti Conto");
  ASSERT_TRUE(tenuto.Preso());
  ModalDriver::Reset();
  Scegli({1, 2, 3});
  qortest::Script<TFormStEstC>([](TFormStEstC& f) { f.BitBtn1.Click(); });
  qortest::Rispondi(true);  // "Confermi Cancellazione E/C"
  std::string progresso;
  // The progress caption is read while the busy question is on screen. That pins the question to
  // the second of the three elements: "2/3".
  qortest::Script<TFormDomand>([&](TFormDomand& d) {  // busy: do not retry
    if (FinestraAttesa()) progresso = FinestraAttesa()->LabelMessaggio.Caption;
    d.Button2_no.Click();
  });
  ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
  EXPECT_TRUE(Letto(1).empty());
  EXPECT_EQ(Letto(2).size(), 1u) << "the statement in use keeps its movements";
  EXPECT_TRUE(Letto(3).empty());
  EXPECT_EQ(progresso, "Cancello Estratto Conto - 2/3");
  // Two movements of client 1 and one of client 3. The one left with client 2 is not counted.
  EXPECT_TRUE(Mostrato("3 operazioni cancellate"));
  EXPECT_TRUE(Mostrato("Estratti conto non elaborati:\r\nBianchi / Torino (in uso da un'altra postazione)"));
  AzzeraFileBloccati();
  ModalDriver::Reset();
}

// What each statement may look like after a deletion stopped half-way: as it was, or as the
// deletion leaves it (March removed, its balance carried on one line: a whole new chain).
class StEstCGuasti : public StEstCTest {
 protected:
  // The reference states come from the program itself: read the statements, run one undisturbed
  // deletion, read them again, then store the first data anew so that each test starts from the
  // old state.
  void SetUp() override {
    StEstCTest::SetUp();
    Dati();
    for (int32_t k : {1, 2, 3}) vecchi.push_back(Letto(k));
    Cancella();
    for (int32_t k : {1, 2, 3}) nuovi.push_back(Letto(k));
    // If a statement were the same before and after, Controlla would accept it whatever happened,
    // so each of the three has to change.
    for (int32_t k : {1, 2, 3}) EXPECT_NE(vecchi[static_cast<size_t>(k - 1)], nuovi[static_cast<size_t>(k - 1)]);
    Dati();
  }
  // Each client has one movement in March, inside the deleted period, and at least one outside it.
  // So each statement is rewritten and none is emptied.
  void Dati() {
    Salva(1, {{10, 1, 2026, "Gennaio", 100, 0}, {10, 3, 2026, "Marzo", 30, 0}, {10, 5, 2026, "Maggio", 5, 0}});
    Salva(2, {{10, 2, 2026, "Febbraio", 10, 0}, {15, 3, 2026, "Incasso", 0, 20}, {7, 4, 2026, "Aprile", 7, 0}});
    Salva(3, {{12, 3, 2026, "Marzo", 40, 0}, {9, 6, 2026, "Giugno", 9, 0}});
  }
  // Runs the March deletion over the three clients. Returns 0 when none was skipped, 1 when some
  // were and the user was told, 2 when some were skipped without a word. It is static and resets
  // the driver itself, so it runs the same way in a child process.
  static int Cancella() {
    ModalDriver::Reset();
    Scegli({1, 2, 3});
    qortest::Script<TFormStEstC>([](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      f.RadioButton2.Checked = true;
      f.DateTimePicker1.Date = EncodeDate(2026, 3, 1);
      f.DateTimePicker2.Date = EncodeDate(2026, 3, 31);
      f.CheckBox1.Checked = true;
      f.BitBtn1.Click();
    });
    // Button 1 is Yes, queued twenty times so that error messages along the way also find an
    // answer.
    qortest::RispondiBottone(1, 20);
    ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
    // Elements not done must be told, by name.
    bool detto = false;
    for (const std::string& d : qortest::Domande()) detto = detto || d.rfind("Estratti conto non elaborati:", 0) == 0;
    // Worked out before the reset below, which clears the recorded messages.
    const int r = StatoStEstC.Saltati.empty() ? 0 : detto ? 1 : 2;
    ModalDriver::Reset();
    return r;
  }
  // Each client is judged alone: after an interruption one may be new and the next still old. What
  // fails is a statement that matches neither state, such as one with March gone and no carried
  // line.
  void Controlla(const std::string& dove) {
    for (int32_t k : {1, 2, 3}) {
      const std::vector<std::string> v = Letto(k);
      const size_t i = static_cast<size_t>(k - 1);
      EXPECT_TRUE(v == vecchi[i] || v == nuovi[i]) << dove << " client " << k << ": " << v.size();
    }
  }
  // Statements before and after the deletion; client k is at index k - 1.
  std::vector<std::vector<std::string>> vecchi, nuovi;
};

TEST_F(StEstCGuasti, AKilledDeletionLeavesEachStatementWhole) {
  int uccisi = 0;
  // Round n kills the child at its n-th write. The first round that lives to the end has passed
  // beyond the last write, so the loop stops there; 200 is just a ceiling.
  for (int n = 1; n <= 200; ++n) {
    const bool ucciso = qortest::UccidiAllaChiamata([] { return Cancella(); }, n);
    Controlla("killed at " + std::to_string(n));
    if (!ucciso) break;
    ++uccisi;
    // Put the statements back for the next round.
    Dati();
  }
  // Guards against an empty proof: if the child were not killed, the loop would end in its first
  // round without having tested an interruption.
  EXPECT_GE(uccisi, 3);
  // The last round normally completed the deletion already. Running it again is harmless: the
  // carried line is dated 1/3, inside the period, so it is taken and carried into an identical
  // line.
  Cancella();
  for (int32_t k : {1, 2, 3}) EXPECT_EQ(Letto(k), nuovi[static_cast<size_t>(k - 1)]);
}

TEST_F(StEstCGuasti, AFullDiskLeavesEachStatementWholeAndSaysWhichWereNotDone) {
  const int64_t dimensione = FileSize(PercorsoEC(1, "ARC"));
  int falliti = 0;
  // The limit grows by half a record at a time, so writing stops in the middle of a record as well
  // as between two. It goes on to three records beyond the present size of client 1's file.
  for (int64_t limite = 0; limite <= dimensione + 3 * DIM_MOV_ESTC; limite += DIM_MOV_ESTC / 2) {
    // The limit is set in a child process, so it ends with the child and Controlla and Dati can
    // write and read freely here.
    const int esito = qortest::EsitoInFiglio([limite] {
      qortest::LimitaDimensioneFile(limite);
      return Cancella();
    });
    // Code 2 is a statement skipped in silence. Anything from 3 up is not a result of Cancella, so
    // the child ended in some other way.
    EXPECT_NE(esito, 2) << limite;
    EXPECT_LT(esito, 3) << limite;
    falliti += esito == 1 ? 1 : 0;
    Controlla("limit " + std::to_string(limite));
    // A limit may have let some statements through, so the old data are stored again before the
    // next one.
    Dati();
  }
  EXPECT_GT(falliti, 0) << "some limit stopped the deletion";
  // With room enough it ends.
  EXPECT_EQ(qortest::EsitoInFiglio([] {
              // 16 << 20 is 16 MiB, far more than these few movements need. The same child set-up
              // must then return 0.
              qortest::LimitaDimensioneFile(16 << 20);
              return Cancella();
            }),
            0);
  for (int32_t k : {1, 2, 3}) EXPECT_EQ(Letto(k), nuovi[static_cast<size_t>(k - 1)]);
}

// ---------------------------------------------------------------------------------------------
// View and options

TEST_F(StEstCTest, ViewEndsWhenTheUserLeavesTheSecondStatement) {
  TreEstratti();
  Scegli({1, 2, 3});
  std::vector<std::string> visti;
  qortest::Script<TFormStEstC>([](TFormStEstC& f) {
    EXPECT_EQ(f.Caption, "Visualizza Estratto Conto");
    f.BitBtn1.Click();
  });
  qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
    // The caption is added before the choice, so the size is already 2 in the second window. There
    // BitBtn2 leaves, while in the others BitBtn1 goes on to the next statement.
    visti.push_back(f.Caption);
    (visti.size() == 2 ? f.BitBtn2 : f.BitBtn1).Click();
  }, -1);
  ApriStampaEstrattoConto(opVisualizzaEC, ArchClienti);
  // Three were selected, so a count of 2 shows that leaving one window ends the whole view.
  EXPECT_EQ(visti.size(), 2u);
  ModalDriver::Reset();
}

TEST_F(StEstCTest, OneElementHidesTheBalanceFilterAndAllOperationsResetTheSelection) {
  TreEstratti();
  Scegli({1});
  qortest::Script<TFormStEstC>([](TFormStEstC& f) {
    f.RadioGroup4.ItemIndex = 1;
    // With a single element there is nothing to filter by balance: the group is hidden and also
    // put back to its first choice, so a hidden filter cannot act.
    EXPECT_FALSE(f.RadioGroup1.Visible);
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 0);
    EXPECT_TRUE(f.CheckBox3.Visible);
    f.RadioGroup3.ItemIndex = 1;
    f.RadioButton2.Checked = true;
    f.CheckBox3.Checked = true;
    // Back to all operations with the filters still set. The click that follows must clear the
    // period, the group and the shared pages box, or choices no longer in view would still act.
    f.RadioGroup4.ItemIndex = 0;
    f.BitBtn1.Click();
    // Checked after the click has returned and while the form still exists, so these are the
    // values its handler left.
    EXPECT_TRUE(f.RadioButton1.Checked);
    EXPECT_EQ(f.RadioGroup3.ItemIndex, 0);
    EXPECT_FALSE(f.CheckBox3.Checked);
  });
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  ApriStampaEstrattoConto(opStampaEC, ArchClienti);
  // Several elements show the filter in selection mode.
  Scegli({1, 2});
  qortest::Script<TFormStEstC>([](TFormStEstC& f) {
    f.RadioGroup4.ItemIndex = 1;
    EXPECT_TRUE(f.RadioGroup1.Visible);
    f.RadioGroup1.ItemIndex = 3;
    EXPECT_TRUE(f.Edit1.Visible);
    EXPECT_FALSE(f.Edit2.Visible);
  });
  ApriStampaEstrattoConto(opStampaEC, ArchClienti);
  // The second window was set to item 1 and BitBtn1 was not clicked, yet the mode is kept.
  EXPECT_EQ(StatoStEstC.Modo, 1) << "the mode is remembered for the run";
  ModalDriver::Reset();
}

TEST_F(StEstCTest, ASavedConfigurationRestoresEveryControl) {
  // No search runs in this test, so one element is marked by hand.
  ArchClienti->PE->ValidoSel = true;
  TFormStEstC a;
  a.Archivio = ArchClienti;
  a.PiuElementi = true;
  // Preparation comes before the values are set, so that its starting values cannot overwrite
  // those under test.
  PreparaStampaEC(a);
  a.GroupBox_Boll.Visible = true;
  a.CheckListBox_Boll.Items.Clear();
  for (const char* s : {"A", "B", "C", "D", "E", "F"}) a.CheckListBox_Boll.Items.Add(s);
  a.RadioGroup4.ItemIndex = 1;
  a.CheckBox_boll.Checked = false;
  // Just items 1 and 4 of the six are ticked, which the file must show as "NSNNSN", one letter for
  // each item.
  for (int i = 0; i < 6; ++i) a.CheckListBox_Boll.Checked(i) = i == 1 || i == 4;
  a.CheckBox2.Checked = true;
  a.CheckBox_saldo.Checked = true;
  a.CheckBox1.Checked = false;
  a.CheckBox3.Checked = true;
  a.RadioButton3.Checked = true;
  a.DateTimePicker1.Date = EncodeDate(2025, 2, 3);
  a.DateTimePicker2.Date = EncodeDate(2025, 6, 7);
  a.DateTimePicker3.Date = EncodeDate(2025, 8, 9);
  a.Edit1.Text = "1,50";
  a.Edit2.Text = "2,50";
  a.Edit3.Text = "FATTURA";
  a.Edit4.Text = "0,20";
  a.RadioGroup1.ItemIndex = 4;
  a.RadioGroup3.ItemIndex = 3;
  const std::string file = dir + "prova.~09";
  ASSERT_TRUE(SalvaConfigurazioneEC(a, file));
  const auto righe = qortest::ReadLines(file);
  // 80 lines of values and a closing line that identifies the kind of file. Lines are read by
  // position, so adding or moving one changes the format.
  ASSERT_EQ(righe.size(), 81u);
  EXPECT_EQ(righe[5], "NSNNSN");
  // Dates are stored as whole day numbers, which do not depend on a date format.
  EXPECT_EQ(righe[6], std::to_string(static_cast<int>(EncodeDate(2025, 2, 3))));
  EXPECT_EQ(righe[80], "ScNfilVx9Ukj");

  TFormStEstC b;
  // A second form is prepared in the same way and given the same six items before loading, because
  // the file keeps the ticks by position and not by name.
  b.Archivio = ArchClienti;
  b.PiuElementi = true;
  PreparaStampaEC(b);
  b.GroupBox_Boll.Visible = true;
  b.CheckListBox_Boll.Items.Clear();
  for (const char* s : {"A", "B", "C", "D", "E", "F"}) b.CheckListBox_Boll.Items.Add(s);
  ASSERT_TRUE(CaricaConfigurazioneEC(b, file));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b.CheckListBox_Boll.Checked(i), a.CheckListBox_Boll.Checked(i)) << i;
  EXPECT_EQ(b.CheckBox_boll.Checked, false);
  EXPECT_TRUE(b.CheckBox2.Checked && b.CheckBox_saldo.Checked && b.CheckBox3.Checked);
  EXPECT_FALSE(b.CheckBox1.Checked);
  EXPECT_TRUE(b.RadioButton3.Checked);
  EXPECT_EQ(b.DateTimePicker1.Date, a.DateTimePicker1.Date);
  EXPECT_EQ(b.DateTimePicker2.Date, a.DateTimePicker2.Date);
  EXPECT_EQ(b.DateTimePicker3.Date, a.DateTimePicker3.Date);
  EXPECT_EQ(b.Edit1.Text(), "1,50");
  EXPECT_EQ(b.Edit2.Text(), "2,50");
  EXPECT_EQ(b.Edit3.Text(), "FATTURA");
  EXPECT_EQ(b.Edit4.Text(), "0,20");
  EXPECT_EQ(b.RadioGroup1.ItemIndex, 4);
  EXPECT_EQ(b.RadioGroup3.ItemIndex, 3);
  EXPECT_EQ(b.RadioGroup4.ItemIndex, 1);
  EXPECT_TRUE(b.Edit3.Visible) << "the handlers ran";

  // Bad input: a wrong number, a file of another window.
  struct Caso {
    std::vector<std::string> righe;
    std::string errore;
  };
  std::vector<std::string> numero = righe;
  // A letter where a number belongs, with the line count and the closing line still right: the
  // error must speak of the data and not of the kind of file.
  numero[15] = "x";
  std::vector<std::string> altra(12, "1");
  altra.push_back("ScNfilVx9Ukj");
  const Caso casi[] = {
      {numero, "Errore: Dati numerici errati in: " + dir + "bad.~09"},
      {altra, "Errore: File di configurazione non valido: " + dir + "bad.~09"},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    qortest::WriteFileBytes(dir + "bad.~09", qortest::JoinLines(c.righe));
    EXPECT_FALSE(CaricaConfigurazioneEC(b, dir + "bad.~09"));
    EXPECT_TRUE(Mostrato(c.errore)) << c.errore;
  }
  ModalDriver::Reset();
}

TEST_F(StEstCTest, APdfFolderThatCannotBeWrittenIsNamed) {
  TreEstratti();
  // A plain file stands where a folder is needed, so "UnFile/Pdf/" cannot be created, even by
  // root.
  qortest::WriteFileBytes(dati + "UnFile", "x");
  ForceDirectories(dati + "SoloLettura/");
  ASSERT_EQ(chmod((dati + "SoloLettura").c_str(), 0555), 0);
  const bool radice = access((dati + "SoloLettura").c_str(), W_OK) == 0;
  for (const std::string& cartella : {dati + "UnFile/Pdf/", dati + "SoloLettura/"}) {
    if (radice && cartella.find("SoloLettura") != std::string::npos) continue;  // root writes anywhere
    ModalDriver::Reset();
    Cartelle.CartellaScambio = cartella;
    Scegli({1});
    qortest::Script<TFormStEstC>([](TFormStEstC& f) { f.BitBtn1.Click(); });
    ApriStampaEstrattoConto(opPdfEC, ArchClienti);
    const auto d = qortest::Domande();
    // Cuts out the first folder name after the test folder: "UnFile" from ".../UnFile/Pdf/". The
    // message may show the path in its own form, as long as that name is in it.
    const std::string nome = cartella.substr(dati.size(), cartella.find('/', dati.size()) - dati.size());
    EXPECT_TRUE(std::any_of(d.begin(), d.end(), [&](const std::string& t) {
      return t.rfind("Errore: Impossibile scrivere nella cartella dei PDF: ", 0) == 0 && t.find(nome) != std::string::npos;
    })) << cartella;
    // The failure must not be followed by the message that counts the PDFs created.
    EXPECT_FALSE(Mostrato("Creati 1 E/C in PDF"));
  }
  // Gives write permission back before the fixture is torn down.
  chmod((dati + "SoloLettura").c_str(), 0755);
  ModalDriver::Reset();
}

TEST_F(StEstCTest, TheFiguresUpdateAsksWithTheArchiveName) {
  TreEstratti();
  Scegli({1, 2, 3});
  // Answers No: the test is about the wording of the question, not the update.
  qortest::Rispondi(false);
  AggiornaDatiEC(ArchClienti);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande().front(),
            "Confermi aggiornamento \"Dati E/C\" di 3 " + LeggiNomeArchivio(ArchClienti));
  ModalDriver::Reset();
}

// ---------------------------------------------------------------------------------------------
// The summary

TEST_F(StEstCTest, TheSummaryListsTheElementsInSelectionOrder) {
  TreEstratti();
  struct Caso {
    // True lists the single movements of each client, through CheckBox4; false gives one row for
    // each client.
    bool singole;
    std::vector<std::string> nomi, saldi;
    std::string totali;
  };
  // Balances are credit minus debit: 60 - 100 = -40 for Rossi, and 60 - 220 = -160 in total. With
  // single movements the balance runs on: -100 after the invoice, -40 after the receipt, and -40
  // again on the totals row. Empty totals mean that the label is not checked.
  const Caso casi[] = {
      {false,
       {"Rossi / Milano", "Bianchi / Torino", "Verdi / Roma"},
       {"-40,00", "-50,00", "-70,00"},
       "220,00   60,00      -160,00"},
      {true,
       {"> > >  001 - Rossi / Milano", "001 - (-10/01/2026) Fattura 1", "001 - (-20/02/2026) Incasso 1",
        "001 - Totali ---> Dare 100,00   ---> Avere 60,00", "", "> > >  002 - Bianchi / Torino",
        "002 - (-05/03/2026) Fattura 2", "002 - Totali ---> Dare 50,00   ---> Avere ", ""},
       {"", "-100,00", "-40,00", "-40,00", "", "", "-50,00", "-50,00", ""},
       ""},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    Scegli(c.singole ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1, 2, 3});
    qortest::Script<TFormStEstC>([&](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      f.CheckBox4.Checked = c.singole;
      f.BitBtn1.Click();
    });
    std::vector<std::string> nomi, saldi;
    std::string totali;
    int righe = 0;
    qortest::Script<TFormRpEstC>([&](TFormRpEstC& f) {
      // Row 0 holds the headings, so data start at 1. The cells are copied while the window is
      // open, because the script has no form to read afterwards.
      for (int r = 1; r <= static_cast<int>(c.nomi.size()); ++r) {
        nomi.push_back(f.JvSg.Cells(rpNome, r));
        saldi.push_back(f.JvSg.Cells(rpSaldo, r));
      }
      totali = f.Label2.Caption;
      righe = f.JvSg.RowCount;
    });
    ApriStampaEstrattoConto(opRiepilogoEC, ArchClienti);
    EXPECT_EQ(nomi, c.nomi);
    EXPECT_EQ(saldi, c.saldi);
    if (!c.totali.empty()) {
      EXPECT_EQ(totali, c.totali);
    }
    // The grid keeps at least 100 rows even when few are filled.
    EXPECT_EQ(righe, 100);
    EXPECT_TRUE(StatoRiepilogoEC.Lista.empty()) << "freed after the window";
  }
  ModalDriver::Reset();
}

TEST_F(StEstCTest, TheSummaryGridGrowsAndSortsByColumn) {
  struct Caso {
    int righe, griglia;
  };
  // Rows needed are the data plus one for the headings, with a minimum of 100: 98 + 1 stays at
  // 100, 99 + 1 fills it exactly, and 150 + 1 makes it grow to 151.
  for (const Caso& c : {Caso{98, 100}, Caso{99, 100}, Caso{150, 151}}) {
    LiberaRiepilogoEC();
    for (int i = 0; i < c.righe; ++i) AggiungiRigaRiepilogoEC("N" + std::to_string(i), i, 0);
    TFormRpEstC f;
    CaricaGrigliaRiepilogoEC(f);
    EXPECT_EQ(f.JvSg.RowCount, c.griglia) << c.righe;
  }
  LiberaRiepilogoEC();
  for (double d : {30.0, 10.0, 20.0}) AggiungiRigaRiepilogoEC("N" + std::to_string(static_cast<int>(d)), d, 0);
  TFormRpEstC f;
  CaricaGrigliaRiepilogoEC(f);
  // Reads a column over the three filled rows, leaving out the headings and the empty rows below.
  auto colonna = [&](int c) {
    std::vector<std::string> v;
    for (int r = 1; r <= 3; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  };
  // The first sort on a column goes upwards and a second one on the same column turns it round, so
  // the order of these calls matters.
  OrdinaGrigliaRiepilogoEC(f, rpDare);
  EXPECT_EQ(colonna(rpDare), (std::vector<std::string>{"10,00", "20,00", "30,00"}));
  EXPECT_EQ(colonna(rpNome), (std::vector<std::string>{"N10", "N20", "N30"})) << "whole rows move";
  OrdinaGrigliaRiepilogoEC(f, rpDare);
  EXPECT_EQ(colonna(rpDare), (std::vector<std::string>{"30,00", "20,00", "10,00"}));
  EXPECT_EQ(colonna(rpNumero), (std::vector<std::string>{"1", "2", "3"})) << "row numbers stay";
  // After the descending sort the rows must stay as they are; a sort by row number would have no
  // meaning, since the numbers do not move with the rows.
  OrdinaGrigliaRiepilogoEC(f, rpNumero);
  EXPECT_EQ(colonna(rpDare), (std::vector<std::string>{"30,00", "20,00", "10,00"})) << "column 0 does not sort";
  LiberaRiepilogoEC();
}

// ---------------------------------------------------------------------------------------------
// The printed page

class StEstCStampa : public StEstCTest {
 protected:
  // Fixes the options that decide what stands above the recipient, since a test below looks for
  // "Spett." at a fixed line of the page. The sender is off and the recipient on.
  void SetUp() override {
    StEstCTest::SetUp();
    UltEstCon.EstConRigheVuote = 1;
    UltEstCon.EstConMittenteOk = false;
    UltEstCon.EstConDestinatarioOk = true;
  }
  // Prints client k's loaded list on a text output of its own and gives the lines.
  static std::vector<std::string> Pagina(int32_t k, int g, int m, int a) {
    // A text output that keeps its lines in memory, so no print dialog or PDF is involved. The
    // caller must have loaded or emptied the global list first, because the column widths depend
    // on its texts.
    TPrinterText t;
    ImpostaCarattereStampaEC(t);
    t.Open("prova");
    const RecColonneStampaEC c = CalcolaColonneStampaEC(t);
    StampaIntestazioneEC(t, c, ArchClienti, E(k), g, m, a);
    StampaMovimentiEC(t, c);
    // The lines are copied before Close, so the result does not depend on what closing does to
    // them.
    std::vector<std::string> v = t.Lines;
    t.Close();
    return v;
  }
};

TEST_F(StEstCStampa, ColumnsFollowThePageWidthAndTheLongestTexts) {
  TPrinterText t;
  ImpostaCarattereStampaEC(t);
  LiberaEC();
  RecColonneStampaEC c = CalcolaColonneStampaEC(t);
  // The separator aims at 95 % of the page width, rounded to the nearest unit.
  const int obiettivo = static_cast<int>(t.PageWidth() * 0.95 + 0.5);
  EXPECT_GE(t.TextWidth(c.Separatore), obiettivo);
  EXPECT_LT(t.TextWidth(c.Separatore.substr(0, c.Separatore.size() - 1)), obiettivo) << "the first length that reaches it";
  // The columns share the separator's length less 7: a separator of 100 characters leaves n = 93.
  EXPECT_EQ(c.n, 2 + static_cast<int>(c.Separatore.size()) - 9);
  // Weights of the columns, 68 in all. With n = 93 the date gets 93 * 11 / 68 = 15.04, so 15, and
  // the description 93 * 15 / 68 = 20.5, so 21.
  const double somma = 11 + 3 + 15 + 39;
  EXPECT_EQ(c.Data, static_cast<int>(std::nearbyint(c.n * 11 / somma)));
  EXPECT_EQ(c.Op, static_cast<int>(std::nearbyint(c.n * 15 / somma)));
  // A long description raises its weight and narrows the others.
  RecMovEstC m;
  // Forty characters are well over the weight of 15 used for an empty list. The total is shared
  // out, so what the description gains the debit column must lose.
  m.Descrizione = std::string(40, 'x');
  StatoEstC.ListaEC.push_back(m);
  const RecColonneStampaEC d = CalcolaColonneStampaEC(t);
  EXPECT_GT(d.Op, c.Op);
  EXPECT_LT(d.Dare, c.Dare);
  // A tiny font stops at 240 characters.
  t.Font.Size = 1;
  EXPECT_EQ(CalcolaColonneStampaEC(t).Separatore.size(), 240u);
  LiberaEC();
}

TEST_F(StEstCStampa, ThePageHeadingsMovementsTotalsAndSide) {
  struct Caso {
    std::vector<Mov> movimenti;
    bool avereMenoDare;
    int anno;
    std::vector<std::string> inizia;  // lines (trimmed) expected among the output, in order
    std::string ultima;
  };
  // The last line names the side that prevails, with a positive amount: 100 - 60 gives "Dare
  // 40,00", and 80 of credit alone gives "Avere 80,00". A year of 0 prints the page without its
  // date line.
  const Caso casi[] = {
      {{{10, 1, 2026, "Fattura", 100, 0, "12"}, {20, 2, 2026, "Incasso", 0, 60}},
       true,
       2026,
       {"Estratto conto al 04/05/2026", "Data", "10/01/2026", "20/02/2026"},
       "      Dare  40,00"},
      // The balance column follows the sign setting; the side line does not.
      {{{10, 1, 2026, "Fattura", 100, 0}, {20, 2, 2026, "Incasso", 0, 60}}, false, 0, {"Data"}, "      Dare  40,00"},
      {{{10, 1, 2026, "Incasso", 0, 80}}, true, 0, {"Data"}, "      Avere  80,00"},
  };
  for (const Caso& c : casi) {
    ParametriSys.SaldoAvereMenoDareOk = c.avereMenoDare;
    Salva(1, c.movimenti);
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
    const auto v = Pagina(1, 4, 5, c.anno);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), c.ultima);
    // Walks the lines once and moves to the next expected text at each match. Other lines may lie
    // between, but the expected ones must come in this order.
    size_t i = 0;
    for (const std::string& l : v)
      if (i < c.inizia.size() && TogliSpazi(l).rfind(c.inizia[i], 0) == 0) ++i;
    EXPECT_EQ(i, c.inizia.size()) << c.inizia[std::min(i, c.inizia.size() - 1)];
    const bool conData = std::any_of(v.begin(), v.end(), [](const std::string& l) { return l.find("Estratto conto al") != std::string::npos; });
    EXPECT_EQ(conData, c.anno != 0);
    // "Spett. " right-aligned in half the width, then the name.
    const RecColonneStampaEC col = [] {
      // The widths are worked out again with the same font while the same list is still loaded, so
      // they equal those used for the page.
      TPrinterText t;
      ImpostaCarattereStampaEC(t);
      return CalcolaColonneStampaEC(t);
    }();
    const int h = static_cast<int>(std::nearbyint(col.n * 0.5));
    // Six blanks of margin, then "Spett.", itself six characters, pushed to the right end of a
    // field h wide: that is why h - 6 blanks go before it.
    EXPECT_EQ(v[1], "      " + std::string(static_cast<size_t>(h - 6), ' ') + "Spett.Rossi");
    // The balance column of the first movement.
    const Mov& primo = c.movimenti.front();
    // For the first case 0 - 100 = -100, and with the setting off the sign turns and the same
    // movement shows 100.
    const std::string saldo = FormattaNumero(12, true, (c.avereMenoDare ? 1 : -1) * (primo.avere - primo.dare));
    const auto riga = std::find_if(v.begin(), v.end(), [](const std::string& l) { return l.find("10/01/2026 ") != std::string::npos; });
    ASSERT_NE(riga, v.end());
    // The balance is the last column, so it is cut from the end of the row, one character wider
    // than the column, and trimmed.
    EXPECT_EQ(TogliSpazi(riga->substr(riga->size() - static_cast<size_t>(col.Saldo) - 1)), saldo);
    LiberaEC();
  }
}

TEST_F(StEstCStampa, AnEmptyStatementPrintsHeadingsAndABlankTotalsLine) {
  LiberaEC();
  const auto v = Pagina(2, 4, 5, 0);
  ASSERT_GE(v.size(), 5u);
  const size_t n = v.size();
  // From the bottom up: totals, separator, separator, headings, separator. With no movements the
  // two separators that would enclose them touch.
  EXPECT_EQ(v[n - 3], v[n - 2]) << "separator";
  EXPECT_EQ(v[n - 5], v[n - 2]) << "separator";
  EXPECT_NE(v[n - 4].find("Data"), std::string::npos);
  EXPECT_TRUE(TogliSpazi(v[n - 1]).empty()) << "blank totals, no side line";
}

TEST_F(StEstCStampa, ABatchOnSharedPagesIsOneJobReadBackFromItsPdf) {
  TreEstratti();
  Scegli({1, 2, 3});
  qortest::Script<TFormStEstC>([](TFormStEstC& f) {
    f.RadioGroup4.ItemIndex = 1;
    // This box puts several statements on the same pages, which is what makes them one job.
    f.CheckBox3.Checked = true;
    f.BitBtn1.Click();
  });
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  qortest::Rispondi(true);  // "Confermi la stampa di 3 E/C"
  const size_t prima = PrintJobs().size();
  ApriStampaEstrattoConto(opStampaEC, ArchClienti);
  ASSERT_EQ(PrintJobs().size(), prima + 1) << "one job for the three statements";
  const std::string pdf = PrintJobs().back().FileName;
  ASSERT_TRUE(FileExists(pdf)) << pdf;
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
  for (const char* s : {"Spett.Rossi", "Spett.Bianchi", "Spett.Verdi", "Fattura 1", "Fattura 3", "70,00"})
    EXPECT_NE(testo.find(s), std::string::npos) << s;
  // Fixed pitch: every separator starts at the same x and ends within the page, near its 95 %.
  const std::string bbox = qortest::UscitaComando("pdftotext -bbox '" + pdf + "' -");
  std::istringstream righe(bbox);
  std::string riga;
  std::vector<double> inizi, fini;
  while (std::getline(righe, riga)) {
    // In the bounding box output each word is an element with its text after ">", so this picks
    // the words that begin with a run of underscores, the separators.
    if (riga.find(">_____") == std::string::npos) continue;
    auto valore = [&](const char* nome) {
      const size_t p = riga.find(nome);
      // Skips the name and the two characters =" after it. The number is read up to the closing
      // quote, and a missing attribute gives -1.
      return p == std::string::npos ? -1.0 : std::stod(riga.substr(p + std::string(nome).size() + 2));
    };
    inizi.push_back(valore("xMin"));
    fini.push_back(valore("xMax"));
  }
  ASSERT_EQ(inizi.size(), 9u) << "three separators a statement";
  for (size_t i = 0; i < inizi.size(); ++i) {
    // Half a point of tolerance on both ends: a proportional font or shifted lines would make them
    // drift apart.
    EXPECT_NEAR(inizi[i], inizi[0], 0.5);
    EXPECT_NEAR(fini[i], fini[0], 0.5);
  }
  // 595.3 points is the width of an A4 page. The line must stay inside it and still cover more
  // than nine tenths.
  EXPECT_LE(fini[0], 595.3);
  EXPECT_GT(fini[0], 0.9 * 595.3);
  // Separate pages: one job per statement.
  Scegli({1, 2});
  qortest::Script<TFormStEstC>([](TFormStEstC& f) {
    // Back to all operations, which clears the shared pages box. Two elements raise no question
    // and make two jobs, so the count becomes prima + 1 + 2.
    f.RadioGroup4.ItemIndex = 0;
    f.BitBtn1.Click();
  });
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  ApriStampaEstrattoConto(opStampaEC, ArchClienti);
  EXPECT_EQ(PrintJobs().size(), prima + 3);
  ModalDriver::Reset();
}

// Printing to a file: every statement reaches it, whether they share pages or not. A job per
// statement would write the file anew each time, leaving only the last one.
TEST_F(StEstCStampa, PrintingToAFileKeepsEveryStatement) {
  struct Caso {
    bool condivise;
    int pagine;  // each statement on pages of its own, or all on one
  } casi[] = {{false, 3}, {true, 1}};
  TreEstratti();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.condivise);
    // Each case has a file of its own, so the second cannot pass on what the first one wrote.
    const std::string file = dati + "estratti" + (c.condivise ? "1" : "0") + ".pdf";
    Scegli({1, 2, 3});
    qortest::Script<TFormStEstC>([&c](TFormStEstC& f) {
      f.RadioGroup4.ItemIndex = 1;
      f.CheckBox3.Checked = c.condivise;
      f.BitBtn1.Click();
    });
    ModalDriver::ScriptDialog("TPrintDialog", [&file](TCommonDialog& d) {
      // Choosing a file in the print dialog is what sends the run to it; the script sets the name
      // just as the user's choice would.
      static_cast<TPrintDialog&>(d).PrintFileName = file;
      return true;
    });
    qortest::Rispondi(true);  // "Confermi la stampa di 3 E/C"
    const size_t prima = PrintJobs().size();
    ApriStampaEstrattoConto(opStampaEC, ArchClienti);
    ASSERT_EQ(PrintJobs().size(), prima + 1) << "one job, one file";
    EXPECT_EQ(PrintJobs().back().FileName, file);
    EXPECT_EQ(PrintJobs().back().Pages, c.pagine);
    const std::string testo = qortest::UscitaComando("pdftotext -layout '" + file + "' -");
    for (const char* t : {"Spett.Rossi", "Spett.Bianchi", "Spett.Verdi", "Fattura 1", "Fattura 2", "Fattura 3"})
      EXPECT_NE(testo.find(t), std::string::npos) << t;
    // Separate pages start each statement at the top of its own page.
    if (!c.condivise)
      for (int pagina = 1; pagina <= 3; ++pagina) {
        const std::string n = std::to_string(pagina);
        // Extracts one page at a time, so a statement that spilled onto a neighbour's page would
        // be found there.
        const std::string p = qortest::UscitaComando("pdftotext -f " + n + " -l " + n + " -layout '" + file + "' -");
        const char* nomi[] = {"Spett.Rossi", "Spett.Bianchi", "Spett.Verdi"};
        EXPECT_NE(p.find(nomi[pagina - 1]), std::string::npos) << pagina;
        for (int altro = 0; altro < 3; ++altro)
          if (altro != pagina - 1) EXPECT_EQ(p.find(nomi[altro]), std::string::npos) << pagina;
      }
    // The output shared by the batch must be let go at the end, or the next print would write to
    // one already closed.
    EXPECT_EQ(StatoStampaEC.Uscita, nullptr);
  }
  ModalDriver::Reset();
}

// A PDF run writes one file per statement, each with its own element's movements.
TEST_F(StEstCTest, APdfRunWritesEachStatementToItsOwnFile) {
  // The PDF files must really be written here, so grid printing is registered before the run.
  RegistraStampaGriglia();
  TreEstratti();
  Scegli({1, 2, 3});
  qortest::Script<TFormStEstC>([](TFormStEstC& f) { f.BitBtn1.Click(); });
  qortest::Rispondi(true);  // "Confermi la creazione di 3 E/C in PDF"
  ApriStampaEstrattoConto(opPdfEC, ArchClienti);
  EXPECT_TRUE(Mostrato("Creati 3 E/C in PDF"));
  std::vector<std::string> testi;
  for (const TFileInfo& i : ListFolder(dati + "Pdf/", "*.pdf", lfFiles))
    testi.push_back(qortest::UscitaComando("pdftotext -layout '" + dati + "Pdf/" + i.Name + "' -"));
  ASSERT_EQ(testi.size(), 3u);
  // Each invoice must be in exactly one of the three files. None would mean a statement lost, and
  // more than one that movements were carried over into the next client's file. The order of the
  // files in the folder does not matter.
  for (const char* fattura : {"Fattura 1", "Fattura 2", "Fattura 3"})
    EXPECT_EQ(std::count_if(testi.begin(), testi.end(), [&](const std::string& t) { return t.find(fattura) != std::string::npos; }), 1)
        << fattura;
  ModalDriver::Reset();
}

TEST_F(StEstCTest, SharedPagesPutThreeOneSpaceLinesBetweenStatements) {
  Salva(1, {{10, 1, 2026, "Fattura", 100, 0}});
  TPrinterText t;
  ImpostaCarattereStampaEC(t);
  t.Open("prova");
  // Plays the part of the batch by hand: with an open output set here and shared pages on,
  // StampaPaginaEC adds to that output. The pointer refers to a local object, so it must be
  // cleared before the test ends.
  StatoStampaEC.Uscita = &t;
  StatoStampaEC.PiuPerPagina = true;
  CaricaChiaviEC(ArchClienti, false, false);
  ASSERT_TRUE(CaricaEC(ArchClienti, E(1)));
  // Printed twice from the same loaded list, which shows that printing does not use it up.
  ASSERT_TRUE(StampaPaginaEC(ArchClienti, E(1), 4, 5, 0));
  ASSERT_TRUE(StampaPaginaEC(ArchClienti, E(1), 4, 5, 0));
  const auto v = t.Lines;
  const size_t n = v.size();
  ASSERT_GE(n, 3u);
  // The three lines also follow the last statement, so they are written after each one and not
  // just between two.
  for (size_t i = n - 3; i < n; ++i) EXPECT_EQ(v[i], " ");
  EXPECT_EQ(std::count(v.begin(), v.end(), "      Dare  100,00"), 2);
  // Clears the pointer to the local output before it is closed and destroyed, so that no later
  // test finds it in the global state.
  StatoStampaEC = RecStatoStampaEC{};
  t.Close();
  LiberaEC();
}

}  // namespace qoStEstC_test
