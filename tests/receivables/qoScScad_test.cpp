// The due-date register choice: the filter, deletion, the unknown register, the default, the
// named lock of two stations, and the periodic lists over every register.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParUlt.h"
#include "archive/qoPasswo.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglScad.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoMessaggForm.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"
#include "platform/ui/Forms.h"
#include "receivables/qoScScad.h"
#include "receivables/qoScScadForm.h"
#include "receivables/qoScaden.h"
#include "receivables/qoScadenForm.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoScScad_test {

using Righe = std::vector<std::string>;

// Fixes today's date and saves three registers to disk, on which the tests run the real choice
// window and cards. `Scadenze` writes a register's due dates, `Schede` runs an action and records
// each card it shows, and `Descrizioni` reads a register back from disk. They all work on the same
// global lists and current register, so each call changes what the next one starts from.
class ScScadTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaScadenze = dati;
    // Waits return at once, so retrying on a busy archive costs the tests no time.
    SetSleepHook([](int) {});
    Oggi(2024, 3, 13);  // a Wednesday
    // Register 3 has days set but its notice turned off, so it shows whether the flag or the days
    // decide. The last value is the owning user, 0 for a register open to everyone.
    Registri({{1, "Clienti", true, 5, 3, 0}, {2, "Fornitori", true, 0, 0, 0}, {3, "Varie", false, 9, 9, 0}});
  }
  void TearDown() override {
    // Clock and sleep hook are shared by the whole process, and a later test would inherit them.
    ResetClock();
    SetSleepHook(nullptr);
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static void Oggi(int a, int m, int g) {
    SetClock(EncodeDate(a, m, g));
    // Today's date is kept apart from the clock and must be refreshed each time the clock is set.
    AggiornaDataOggi();
  }
  struct Reg {
    int n;
    std::string nome;
    bool avviso;
    int prima, dopo, utente;
  };
  static void Registri(const std::vector<Reg>& v) {
    // Empties the list first, so a second call replaces the registers that `SetUp` made.
    LiberaCodiciScadenzari();
    for (const Reg& r : v) {
      auto* c = new CodS;
      c->Codice = r.n, c->Descr = r.nome, c->AvvisoOk = r.avviso, c->ggPrima = r.prima, c->ggDopo = r.dopo;
      c->Utente = r.utente;
      // Appends to a doubly linked list: the first node has no predecessor and becomes the head,
      // later ones hang from the current last. The list owns the nodes from here on.
      c->Pprec = ListeScadenze.UltimoScadenzario;
      (c->Pprec ? c->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = c;
      ListeScadenze.UltimoScadenzario = c;
    }
    ASSERT_TRUE(SalvaCodiciScadenzari());
  }
  // Register n with due dates "dd/mm/yyyy|description|kind|P".
  static void Scadenze(int n, const Righe& righe) {
    // The current code selects the file that is saved, 2 becoming "0002". It stays current after
    // the return, and some tests rely on that.
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(n);
    LiberaScadenze();
    for (const std::string& r : righe) {
      auto* s = new RecGSCA;
      int16_t g = 0, m = 0, a = 0;
      LeggiData(r.substr(0, 10), g, m, a);
      s->SG = g, s->SM = m, s->SA = a;
      // The date fills positions 0 to 9 and its bar is at 10, so the search starts at 11. In
      // "15/03/2024|aperta|E.1|" `p1` is 17 and `p2` is 21, which leaves nothing after the last
      // bar: unpaid.
      const size_t p1 = r.find('|', 11), p2 = r.find('|', p1 + 1);
      s->Annotz = r.substr(11, p1 - 11);
      s->TIPOSC = r.substr(p1 + 1, p2 - p1 - 1);
      s->Pagato = r.substr(p2 + 1) == "P" ? 'P' : ' ';
      // The same for all, as no test selects by amount.
      s->IMPORTO = 10;
      AccodaScadenza(s);
    }
    ASSERT_TRUE(SalvaScadenze());
    // Leaves nothing in memory, so what a test sees afterwards has been read from disk.
    LiberaScadenze();
  }
  static Righe Descrizioni(int n) {
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(n);
    Righe v;
    // An unreadable register gives a marker instead of an empty list, so it cannot pass for one
    // without due dates.
    if (!CaricaScadenze()) return {"illeggibile"};
    for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) v.push_back(s->Annotz);
    return v;
  }
  // Every card the next run shows: "register: descriptions"; each is closed with "Avanti" while
  // avanti holds, then closed.
  Righe Schede(const std::function<void()>& corsa, int avanti = 99) {
    Righe v;
    int n = 0;
    // The final -1 keeps this script in force for every card of the run, where the other scripts
    // serve a single window.
    qortest::Script<TFormScaden>(
        [&](TFormScaden& f) {
          std::string s = ScadenzarioAttivo.DescrScadenzario + ":";
          // Row 0 holds the headings and column 2 the descriptions; the first empty description
          // ends the list.
          for (int r = 1; r < f.JvSg.RowCount && !std::string(f.JvSg.Cells(2, r)).empty(); ++r)
            s += " " + std::string(f.JvSg.Cells(2, r));
          v.push_back(s);
          // `n` is raised before the comparison, so with `avanti` at 0 the very first card is
          // closed. The default of 99 is more than any test shows.
          if (++n <= avanti)
            f.BitBtn2.Click();
          else
            f.ModalResult = mrCancel;
        },
        -1);
    corsa();
    // Copied before the reset, which discards the messages.
    domande = qortest::Domande();
    ModalDriver::Reset();
    return v;
  }
  Righe domande;  // what the last run of Schede asked or told
};

TEST_F(ScScadTest, FilterByDatesPaidKindAndPhrase) {
  Scadenze(1, {"01/03/2024|ROSSI MARIO rata 1|E.1|P", "15/03/2024|Verdi|E.2|", "31/03/2024|rossi srl|ANNUALE|",
               "30/04/2024|Bianchi|E.1|P"});
  struct Caso {
    const char* nome;
    std::function<void(RecFiltroScadenze&)> imposta;
    bool cancella;
    Righe attese;  // what stays in the list after removal
  };
  // Dates become integers that sort in calendar order, so the filter can compare them directly.
  const int32_t k15 = ChiaveData(15, 3, 2024), k31 = ChiaveData(31, 3, 2024);
  // The phrase ignores case and outer spaces, and the kind ignores case. `Pagate` is 1 for paid
  // and 2 for unpaid. Limits are inclusive: 15 to 31 March keeps both Verdi on the 15th and rossi
  // srl on the 31st. The last case turns the result round: of the two paid entries only the one of
  // 1 March falls by 31 March, so it goes and Bianchi, due on 30 April, stays.
  const std::vector<Caso> casi = {
      {"phrase", [](RecFiltroScadenze& f) { f.Frase = true, f.TestoFrase = " rossi "; }, false,
       {"ROSSI MARIO rata 1", "rossi srl"}},
      {"kind", [](RecFiltroScadenze& f) { f.Tipo = true, f.TestoTipo = "e.1"; }, false,
       {"ROSSI MARIO rata 1", "Bianchi"}},
      {"other kinds", [](RecFiltroScadenze& f) { f.Tipo = true, f.TestoTipo = "E.1", f.Diverso = true; }, false,
       {"Verdi", "rossi srl"}},
      {"paid", [](RecFiltroScadenze& f) { f.Pagate = 1; }, false, {"ROSSI MARIO rata 1", "Bianchi"}},
      {"unpaid", [](RecFiltroScadenze& f) { f.Pagate = 2; }, false, {"Verdi", "rossi srl"}},
      {"from to", [&](RecFiltroScadenze& f) { f.DaData = true, f.DaChiave = k15, f.AChiave = k31; }, false,
       {"Verdi", "rossi srl"}},
      {"until", [&](RecFiltroScadenze& f) { f.FinoAData = true, f.FinoChiave = k15; }, false,
       {"ROSSI MARIO rata 1", "Verdi"}},
      {"delete paid until", [&](RecFiltroScadenze& f) { f.FinoAData = true, f.FinoChiave = k31, f.Pagate = 1; }, true,
       {"Verdi", "rossi srl", "Bianchi"}},
  };
  for (const Caso& c : casi) {
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    // Loaded again for each case, because the previous one removed entries from the list.
    ASSERT_TRUE(CaricaScadenze());
    RecFiltroScadenze f;
    c.imposta(f);
    FiltraScadenze(f, c.cancella, true);
    Righe v;
    for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) v.push_back(s->Annotz);
    EXPECT_EQ(v, c.attese) << c.nome;
  }
  // Without removal the list keeps them all, those that do not match hidden.
  ASSERT_TRUE(CaricaScadenze());
  RecFiltroScadenze f;
  f.Pagate = 2;
  FiltraScadenze(f, false, false);
  std::string nascoste;
  for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) nascoste += s->Nascondi3 ? "1" : "0";
  // One digit per entry in list order, 1 for hidden: the first and last are paid, and only unpaid
  // ones were asked for.
  EXPECT_EQ(nascoste, "1001");
}

TEST_F(ScScadTest, DeletingPaidDueDatesUpToADateWritesTheRestAndLogs) {
  Scadenze(2, {"01/03/2024|pagata marzo|E.1|P", "15/03/2024|aperta|E.1|", "31/12/2024|pagata dicembre|E.1|P",
               "10/01/2025|pagata dopo|E.1|P"});
  // The refusal comes first: it must leave the file whole, and the confirmed round then starts
  // from the same four entries.
  for (bool conferma : {false, true}) {
    qortest::Script<TFormScScad>([&](TFormScScad& f) {
      EXPECT_EQ(f.Caption, "Cancella Scadenze");
      EXPECT_EQ(f.BitBtn1.Caption, "Cancella");
      EXPECT_EQ(f.GroupBox1.Caption, " Cancella: ");
      // The register is found whatever the case of the typed name.
      f.ComboBox1.Text = "fornitori";
      f.RadioButton3.Click();
      EXPECT_TRUE(f.DateTimePicker3.Visible);
      // The limit includes its own day: the entry of 31/12/2024 is deleted, the one of 10/01/2025
      // stays although paid.
      f.DateTimePicker3.Date = EncodeDate(2024, 12, 31);
      f.RadioGroup1.ItemIndex = 1;
      qortest::Rispondi(conferma);
      f.BitBtn1.Click();
    });
    // The arguments are view, delete and period. Delete gives the window its captions and action
    // even when view is set as well.
    ApriScadenzario(true, true, 0);
    EXPECT_EQ(qortest::Domande(), Righe{"Confermi cancellazione scadenze"});
    ModalDriver::Reset();
    const Righe attese = conferma ? Righe{"aperta", "pagata dopo"}
                                  : Righe{"pagata marzo", "aperta", "pagata dicembre", "pagata dopo"};
    // Read back from disk, so the deletion must have been saved and not just made in the list.
    EXPECT_EQ(Descrizioni(2), attese);
  }
  const std::string log = qortest::ReadFileBytes(dati + CreaNomeFileLog(6));
  EXPECT_NE(log.find("Cancella Scadenze su Fornitori"), std::string::npos) << log;
}

TEST_F(ScScadTest, AnUnknownRegisterIsNotDefinedAndNothingIsCreated) {
  Scadenze(2, {"01/03/2024|del secondo|E.1|"});
  ScadenzarioAttivo.CodiceScadenzario = "0002";
  ScadenzarioAttivo.DescrScadenzario = "Fornitori";
  bool aperta = false;
  // Run inside `Schede` so that a card opened by mistake would be recorded and fail the check
  // below.
  const Righe schede = Schede([&] {
    qortest::Script<TFormScScad>([&](TFormScScad& f) {
      EXPECT_EQ(f.ComboBox1.Text, "Fornitori");  // the current register is proposed
      f.ComboBox1.Text = "Banca";
      f.BitBtn1.Click();
      // No result after the click means the window did not close; the script then closes it
      // itself. `aperta` starts false, so the check also fails if the script never ran.
      aperta = f.ModalResult == mrNone;
      f.ModalResult = mrCancel;
    });
    ApriScadenzario(false, false, 0);
  });
  ASSERT_EQ(domande.size(), 1u);
  EXPECT_NE(domande[0].find("Scadenzario non definito"), std::string::npos) << domande[0];
  EXPECT_TRUE(aperta) << "the choice stays open";
  // Registers are read again from disk, where 4 would be the next number after the three existing
  // ones.
  CaricaCodiciScadenzari();
  EXPECT_EQ(LeggiDescrScadenzario(4), "") << "no register made";
  EXPECT_EQ(schede, Righe{});
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0002") << "the current register stays";
}

TEST_F(ScScadTest, ANewInstallationWithoutRegistersMakesTheDefaultOne) {
  // Removes the file that `SetUp` saved. The program's paths are in Windows-1252, while the system
  // call needs UTF-8.
  std::remove(Cp1252ToUtf8(PercorsoCodiciScadenzari()).c_str());
  const Righe schede = Schede([&] {
    qortest::Script<TFormScScad>([](TFormScScad& f) {
      EXPECT_EQ(f.ComboBox1.Items.Count(), 0);
      EXPECT_EQ(f.ComboBox1.Text, "Clienti") << "the default register is proposed";
      qortest::Rispondi(true);
      f.BitBtn1.Click();
    });
    ApriScadenzario(false, false, 0);
  });
  ASSERT_EQ(domande.size(), 1u);
  EXPECT_NE(domande[0].find("Lo scadenzario \"Clienti\" non esiste. Crearlo"), std::string::npos) << domande[0];
  // A card with no entries after the colon: the register has just been made, gets number 1 and is
  // opened straight away.
  EXPECT_EQ(schede, Righe{"Clienti:"});
  CaricaCodiciScadenzari();
  EXPECT_EQ(LeggiDescrScadenzario(1), "Clienti");
}

TEST_F(ScScadTest, DefaultStoresTheChosenRegister) {
  qortest::Script<TFormScScad>([](TFormScScad& f) {
    f.ComboBox1.Text = "Varie";
    // The default is stored by this button alone; the window is then cancelled.
    f.BitBtn3.Click();
    f.ModalResult = mrCancel;
  });
  ApriScadenzario(true, false, 0);
  EXPECT_EQ(UltScadenze.ScScadCodice, "0003");
  EXPECT_EQ(UltScadenze.ScScadArchivio, "Varie");
  // Cleared and loaded again, to prove that the choice reached the file.
  UltScadenze = {};
  ASSERT_TRUE(CaricaParametriUltima());
  EXPECT_EQ(UltScadenze.ScScadCodice, "0003");
}

// The preferences keep, between runs, the register last used (the choice starts from it) apart
// from the default one (the current register at start), and the card's "Colonne".
TEST_F(ScScadTest, TheLastUsedRegisterAndTheCardsColumnsAreKeptBetweenRuns) {
  Scadenze(2, {"01/03/2024|del secondo|E.1|"});
  // "Default" on "Varie", then "Fornitori" viewed, its card's "Colonne" turned off.
  qortest::Script<TFormScScad>([](TFormScScad& f) {
    f.ComboBox1.Text = "Varie";
    f.BitBtn3.Click();
    f.ComboBox1.Text = "Fornitori";
    // Confirming closes the choice and opens the card, which the next script handles.
    f.BitBtn1.Click();
  });
  qortest::Script<TFormScaden>([](TFormScaden& f) {
    EXPECT_TRUE(f.CheckBox_col.Checked);
    // One click switches "Colonne" from on, checked just above, to off.
    f.Button_Colonne.Click();
    f.ModalResult = mrCancel;
  });
  ApriScadenzario(true, false, 0);
  ASSERT_TRUE(SalvaParametriUltima());  // as the program does at its close
  // The next run: the preferences read back, the current register the default one.
  AzzeraStatoScScad();
  UltScadenze = {};
  ScadenzarioAttivo = {};
  ASSERT_TRUE(CaricaParametriUltima());
  // Loading the preferences also sets the current register, from the default "Varie" and not from
  // "Fornitori", used last.
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0003") << "the default register is current at start";
  EXPECT_EQ(UltScadenze.ScScadUltimoCodice, "0002");
  EXPECT_EQ(UltScadenze.ScScadUltimoArchivio, "Fornitori");
  EXPECT_FALSE(UltScadenze.ScadenColoreOk);
  // Starts true, so the final check fails if the card never opens.
  bool colonne = true;
  qortest::Script<TFormScScad>([](TFormScScad& f) {
    EXPECT_EQ(f.ComboBox1.Text, "Fornitori") << "the choice starts from the last-used register";
    // Enter on the register confirms it, as the button does.
    f.ComboBox1.KeyDown(VK_RETURN);
  });
  qortest::Script<TFormScaden>([&colonne](TFormScaden& f) {
    colonne = f.CheckBox_col.Checked;
    f.ModalResult = mrCancel;
  });
  ApriScadenzario(true, false, 0);
  EXPECT_FALSE(colonne) << "\"Colonne\" as the last card left it";
}

TEST_F(ScScadTest, APhraseAndAPositionFromTheCallerFilterTheCard) {
  // One entry meets both conditions, one has another phrase, and one has the phrase but is paid.
  Scadenze(2, {"01/03/2024|ROSSI MARIO fattura 1|R.1|", "02/03/2024|Verdi|R.1|", "03/03/2024|Rossi pagata|R.1|P"});
  const Righe schede = Schede([&] {
    qortest::Script<TFormScScad>([](TFormScScad& f) {
      EXPECT_TRUE(f.CheckBox1.Checked);
      EXPECT_EQ(f.ComboBox1.Text, "Fornitori");
      // Index 2 is unpaid, as index 1 is paid in the deletion window.
      EXPECT_EQ(f.RadioGroup1.ItemIndex, 2);
      f.BitBtn1.Click();
    });
    ApriScadenzarioFiltro(false, false, 0, "rossi", 2, 2);
  });
  // "rossi" finds the name in capitals, while "Rossi pagata" is left out because it is paid.
  EXPECT_EQ(schede, (Righe{"Fornitori: ROSSI MARIO fattura 1"}));
}

// The periodic lists: the dates each one covers, register by register.
TEST_F(ScScadTest, PeriodicListsCoverTheirDays) {
  struct Caso {
    int periodo;
    int a, m, g;  // today
    Righe attese;
  };
  // Register 1 notices 5 days before and 3 after; register 2 has notice but no days; 3 no notice.
  Scadenze(1, {"09/03/2024|c9|E.1|", "10/03/2024|c10|E.1|", "13/03/2024|c13|E.1|", "13/03/2024|c13p|E.1|P",
               "18/03/2024|c18|E.1|", "19/03/2024|c19|E.1|", "20/03/2024|c20|E.1|", "09/04/2024|c0904|E.1|",
               "10/04/2024|c1004|E.1|"});
  Scadenze(2, {"13/03/2024|f13|R.1|", "14/03/2024|f14|R.1|"});
  Scadenze(3, {"13/03/2024|v13|E.1|"});
  // Paid entries are left out throughout, so c13p never appears. Period 1 is today alone. Period 2
  // is seven days, 13 to 19 March, so c20 is out. Period 3 runs from 10 March to 9 April: c9 falls
  // just before it and c1004 just after. Periods 4 and 5 use each register's notice: for Clienti 3
  // days back and 5 ahead, 10 to 18 March; for Fornitori, with no days, today only. Varie is
  // skipped there despite its 9 and 9.
  const std::vector<Caso> casi = {
      {1, 2024, 3, 13, {"Clienti: c13", "Fornitori: f13", "Varie: v13"}},
      {2, 2024, 3, 13, {"Clienti: c13 c18 c19", "Fornitori: f13 f14", "Varie: v13"}},  // Wednesday to Tuesday
      {3, 2024, 3, 10, {"Clienti: c10 c13 c18 c19 c20 c0904", "Fornitori: f13 f14", "Varie: v13"}},
      {5, 2024, 3, 13, {"Clienti: c10 c13 c18", "Fornitori: f13"}},  // three days ago to five ahead
      {4, 2024, 3, 13, {"Clienti: c10 c13 c18", "Fornitori: f13"}},
  };
  for (const Caso& c : casi) {
    Oggi(c.a, c.m, c.g);
    // With a period there is no choice window: the cards follow one another, one for each register
    // that has entries.
    EXPECT_EQ(Schede([&] { ApriScadenzario(true, false, c.periodo); }), c.attese) << c.periodo;
  }
  // Closing a card ends the run.
  Oggi(2024, 3, 13);
  // All three registers have an entry today, but the first card is closed without "Avanti" and the
  // other two are not shown.
  EXPECT_EQ(Schede([] { ApriScadenzario(true, false, 1); }, 0), (Righe{"Clienti: c13"}));
  // The current register is the last one visited.
  EXPECT_EQ(ScadenzarioAttivo.CodiceScadenzario, "0001");
  // The waiting window keeps its last text, which would name a later register if the run had gone
  // on.
  EXPECT_EQ(FinestraAttesa()->LabelMessaggio.Caption, "Lettura scadenzario Clienti");
}

TEST_F(ScScadTest, NoDueDatesIsToldExceptAtStartUp) {
  Oggi(2024, 3, 13);
  // The registers exist but have no due dates. Period 4 is the one used at start-up and ends
  // without a message.
  for (int periodo : {1, 2, 3, 4, 5}) {
    ModalDriver::Reset();
    EXPECT_TRUE(Schede([&] { ApriScadenzario(true, false, periodo); }).empty());
    const Righe d = domande;
    EXPECT_EQ(d, periodo == 4 ? Righe{} : Righe{"Non vi sono scadenze"}) << periodo;
  }
}

TEST_F(ScScadTest, UnderAccessControlOtherUsersRegistersAreSkipped) {
  // The last value is the owner: the user active below is 7, so the second register belongs to
  // someone else.
  Registri({{1, "Mio", true, 0, 0, 7}, {2, "Altrui", true, 0, 0, 8}, {3, "Di tutti", true, 0, 0, 0}});
  for (int n : {1, 2, 3}) Scadenze(n, {"13/03/2024|s" + std::to_string(n) + "|E.1|"});
  Utenti.NumeroUtenteAttivo = 7;
  Accesso.ControlloAccessiOk = true;
  // Even the administrator's name does not open the register of user 8.
  Accesso.UtenteAttivo = NomeAmministratore;
  EXPECT_EQ(Schede([] { ApriScadenzario(true, false, 1); }), (Righe{"Mio: s1", "Di tutti: s3"}));
  // With access control off the owner no longer counts, though user 7 is still active.
  Accesso.ControlloAccessiOk = false;
  EXPECT_EQ(Schede([] { ApriScadenzario(true, false, 1); }), (Righe{"Mio: s1", "Altrui: s2", "Di tutti: s3"}));
}

// Another station holds the register: modify and delete wait for it (the user gives up), viewing
// goes ahead.
TEST_F(ScScadTest, ModifyAndDeleteTakeTheRegistersLockViewDoesNot) {
  Scadenze(1, {"13/03/2024|s1|E.1|"});
  Rete.MultiUtenteOk = true;
  // This process acts as station 3 and its child as station 2, so the lock is seen as held by
  // somebody else.
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  // Two pipes keep the stations in step: `preso` tells that the lock is taken, `fine` that it may
  // be released. They must exist before the child starts, which inherits them.
  int preso[2], fine[2];
  ASSERT_EQ(pipe(preso), 0);
  ASSERT_EQ(pipe(fine), 0);
  const pid_t altra = qortest::AvviaFiglio([&] {
    Rete.NumPostazione = 2;
    // Each return value marks the step that failed; 0 means the lock was taken, held and released.
    if (!BloccaFileArchivio(PercorsoScadenzario("0001"), "Scadenze")) return 1;
    char c = 1;
    if (write(preso[1], &c, 1) != 1) return 2;
    if (read(fine[0], &c, 1) != 1) return 3;  // held until the other station is done
    SbloccaFileArchivio(PercorsoScadenzario("0001"));
    return 0;
  });
  char c = 0;
  // Waits for the child's byte, so the lock is certainly held before the first attempt.
  ASSERT_EQ(read(preso[0], &c, 1), 1);
  struct Caso {
    bool vedi, cancella;
    size_t schede;
  };
  // The second case has view and delete both set and still needs the lock: only viewing without
  // deleting opens a card.
  for (const Caso& k : {Caso{false, false, 0}, Caso{true, true, 0}, Caso{true, false, 1}}) {
    ModalDriver::Reset();
    const Righe schede = Schede([&] {
      qortest::Script<TFormScScad>([](TFormScScad& f) {
        // Refusing ends the retries; otherwise the wait would go on, as the child holds the lock
        // until told to stop.
        qortest::Rispondi(false);  // "occupato, riprovare": no
        f.BitBtn1.Click();
      });
      ApriScadenzario(k.vedi, k.cancella, 0);
    });
    EXPECT_EQ(schede.size(), k.schede) << k.vedi << k.cancella;
    const Righe d = domande;
    // The busy message must appear exactly in the cases that show no card, so viewing must not
    // produce it.
    EXPECT_EQ(!d.empty() && d.front() == "Archivio \"Scadenze\" occupato, riprovare", k.schede == 0);
  }
  EXPECT_EQ(Descrizioni(1), Righe{"s1"});
  // Sent before waiting for the child, which is blocked on this byte; the other way round both
  // would wait forever.
  ASSERT_EQ(write(fine[1], &c, 1), 1);
  EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
  // Free again: modify opens the card and lets the lock go afterwards.
  ModalDriver::Reset();
  EXPECT_EQ(Schede([] {
              qortest::Script<TFormScScad>([](TFormScScad& f) { f.BitBtn1.Click(); });
              ApriScadenzario(false, false, 0);
            }).size(),
            1u);
  // Checked for this station, whose own lock must be gone once the card has closed.
  EXPECT_FALSE(FileBloccatoQui(PercorsoScadenzario("0001")));
  for (int* p : {preso, fine}) close(p[0]), close(p[1]);
}

}  // namespace qoScScad_test
