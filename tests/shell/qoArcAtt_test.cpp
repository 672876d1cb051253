// The window "Personalizzazione Anagrafica": the count, mandatory fields, levels, type boxes,
// views, profiles, and what "OK" writes on a single workstation and in network use.
#include <filesystem>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoScNfilForm.h"
#include "masterdata/qoRicer.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoArcAtt.h"
#include "shell/qoArcAttForm.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"
#include "ArchiviSpediti.h"
#include "support/Finestre.h"

namespace qoArcAtt_test {
namespace {

// Drives the window that chooses which fields of the clients, suppliers and items archives are
// active, and follows the ticks from the list to the flags in DatiCampi and on to disk. Prepara
// puts a known state on disk, Apri queues a handler and opens the window, and the test then
// inspects the global archive record and the files. Fields count from 1 and list rows from 0, so
// field n is row n - 1. In each flag pair index 0 is the entry view and index 1 the search view.
// Rights, network settings and archives are globals shared by the tests.
class ArcAttTest : public qortest::ArchiviSpeditiTest {
 protected:
  void TearDown() override {
    // Network use is a global switch, so it is turned off before the base class cleans up and
    // before another test starts.
    Rete.MultiUtenteOk = false;
    ArchiviSpeditiTest::TearDown();
  }
  // The archive loaded, changed by fn and written back (the window loads it again from disk).
  static void Prepara(RecArchivio* a, const std::string& nome, const std::function<void(RecArchivio*)>& fn) {
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(CaricaArchivio(a, nome, false, true));
    fn(a);
    // The field flags changed by fn reach the disk through this call, which is handed the
    // DatiCampi array; the next one takes the whole record.
    ASSERT_TRUE(SAVE_A1K(a->NOME_ARCH7, a->Arita, a->TP_ARC, a->NUMARCH, a->DatiCampi));
    SalvaDatiArchivio(a);
  }
  static void Apri(RecArchivio* a, std::function<void(TFormArcAtt&)> fn) {
    // The handler is queued first and runs inside the opening call on the next line; fn is
    // captured by value so the queued handler owns its copy.
    qortest::Script<TFormArcAtt>([fn](TFormArcAtt& f) { fn(f); });
    ApriPersonalizzaAnagrafica(a);
  }
  static bool Spuntato(const TFormArcAtt& f, int d) {
    // Here d is a predefined field number, not a position: it is first turned into the field's
    // place in this archive. A field the archive lacks fails the expectation and counts as
    // unticked, without touching row -1.
    const int n = TrovaCampoDef(f.Archivio, d);
    EXPECT_GE(n, 1) << d;
    return n >= 1 && f.CheckListBox1.Checked(n - 1);
  }
  static void Spunta(TFormArcAtt& f, int n, bool si) {
    // Toggling only on a difference makes this a "set": asking twice for the same state changes
    // nothing. Unlike Spuntato, n is the field's position.
    if (f.CheckListBox1.Checked(n - 1) != si) f.CheckListBox1.ToggleCheck(n - 1);
  }
  std::string File(const std::string& percorso) { return qortest::ReadFileBytes(percorso); }
};

TEST_F(ArcAttTest, TheCountSaysHowManyFieldsAreTicked) {
  std::vector<std::string> conteggi;
  std::string caption, bottone;
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    caption = f.Caption;
    f.Button_TuttiC.Click();  // everything ticked
    bottone = f.Button_TuttiC.Caption;
    // Two clicks on this button, from the opening state, give an empty list; other tests use the
    // same pair to start from no ticks.
    f.Button_TuttiC.Click();  // everything unticked
    conteggi.push_back(f.Label4.Caption);
    f.CheckListBox1.ToggleCheck(0);
    conteggi.push_back(f.Label4.Caption);
    // Rows 1 to 4 join row 0, which makes the five fields of the last caption.
    for (int i = 1; i < 5; ++i) f.CheckListBox1.ToggleCheck(i);
    conteggi.push_back(f.Label4.Caption);
    EXPECT_EQ(f.Button_TuttiC.Caption, "Attiva tutti");
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(caption, "Personalizzazione Anagrafica Clienti");
  EXPECT_EQ(bottone, "Disattiva tutti");
  EXPECT_EQ(conteggi, (std::vector<std::string>{"Attenzione! Nessun campo attivato", "Attivato un solo campo",
                                                "Attivati 5 campi"}));
}

// A mandatory field is always active in the entry view, shown ticked there whatever its flag; in
// the search view it follows its tick.
TEST_F(ArcAttTest, AMandatoryFieldStaysActiveInTheEntryView) {
  Prepara(ArchClienti, "CLIENTI", [](RecArchivio* a) {
    // This value makes the field mandatory, as the "(obbligatorio)" suffix checked below confirms.
    a->DatiCampi[2].MODIF = 3;
    // Both entry flags are cleared, so the tick seen at opening can come only from the mandatory
    // rule and not from a stored value.
    a->DatiCampi[2].CampoAttivoOk_0Ana1Ric_Att[0] = a->DatiCampi[2].CampoAttivoOk_0Ana1Ric_Def[0] = false;
    // With 0 the ticks are applied to both views, as the loop at the end of the test shows.
    a->DAT.TpAttivaCampi = 0;
  });
  bool spuntatoAllApertura = false;
  std::string voce;
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    voce = f.CheckListBox1.Items[1];
    spuntatoAllApertura = f.CheckListBox1.Checked(1);
    Spunta(f, 2, false);
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(voce, ArchClienti->DatiCampi[2].NomeCampo + " (obbligatorio)");
  EXPECT_TRUE(spuntatoAllApertura);
  EXPECT_TRUE(ArchClienti->DatiCampi[2].CampoAttivoOk_0Ana1Ric_Att[0]);
  EXPECT_FALSE(ArchClienti->DatiCampi[2].CampoAttivoOk_0Ana1Ric_Att[1]);
  // Unticked with none else ticked in the search view: every other field is inactive there, the
  // mandatory one too, and in the entry view only the mandatory one is active.
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    f.Button_TuttiC.Click();
    f.Button_TuttiC.Click();
    f.BitBtn_Ok.Click();
  });
  for (int n = 1; n <= ArchClienti->Arita; ++n) {
    // The expected value is the comparison itself: true for field 2, the mandatory one, and false
    // for the others.
    EXPECT_EQ(ArchClienti->DatiCampi[static_cast<size_t>(n)].CampoAttivoOk_0Ana1Ric_Def[0], n == 2) << n;
    EXPECT_FALSE(ArchClienti->DatiCampi[static_cast<size_t>(n)].CampoAttivoOk_0Ana1Ric_Def[1]) << n;
  }
}

TEST_F(ArcAttTest, MediaOnItemsGivesThreePrices) {
  std::vector<bool> prezzi;
  int gruppoPrezzi = -9;
  Apri(ArchArticoli, [&](TFormArcAtt& f) {
    EXPECT_TRUE(f.TabSheet_Art.TabVisible);
    EXPECT_FALSE(f.TabSheet_Cli.TabVisible);
    f.RadioGroup_AnaA.ItemIndex = 1;
    // Predefined fields 6 to 10 are the five prices. "Media" ticks 6, 7 and 8, and the prices
    // group follows with index 2, one less than the number of prices.
    for (int d = 6; d <= 10; ++d) prezzi.push_back(Spuntato(f, d));
    gruppoPrezzi = f.RadioGroup_Prezzi.ItemIndex;
    // Always, and from "Media".
    for (int d : {1, 2, 3, 22, 28, 5, 15, 36}) EXPECT_TRUE(Spuntato(f, d)) << d;
    // From "Tipica" only.
    for (int d : {4, 14, 37}) EXPECT_FALSE(Spuntato(f, d)) << d;
    // The prices group applied: two prices.
    f.RadioGroup_Prezzi.ItemIndex = 1;
    // Index 1 means two prices, 6 and 7, so of the fields 7 to 10 just 7 stays ticked.
    for (int d = 7; d <= 10; ++d) EXPECT_EQ(Spuntato(f, d), d == 7) << d;
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(prezzi, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(gruppoPrezzi, 2);
}

TEST_F(ArcAttTest, TypeBoxesFollowTheListAndSetTheirFields) {
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    f.RadioGroup_AnaC.ItemIndex = 3;  // "Completa"
    EXPECT_TRUE(f.CheckBox_Fatt.Visible && f.CheckBox_AnVC.Visible && f.CheckBox_Dest.Visible);
    EXPECT_TRUE(f.CheckBox_Fatt.Checked && f.CheckBox_Dest.Checked);
    // The box was ticked, so this click clears its three destination fields; field 22, a category,
    // must not move with them.
    f.CheckBox_Dest.Click();
    for (int d : {25, 26, 27}) EXPECT_FALSE(Spuntato(f, d)) << d;
    EXPECT_TRUE(Spuntato(f, 22));
    // "Tipica" on the clients archive ticks its categories and destinations.
    f.RadioGroup_AnaC.ItemIndex = 2;
    // Fields 25 to 27 were cleared by the box just before, so finding them ticked shows that the
    // level sets them again.
    for (int d : {22, 23, 24, 25, 26, 27, 7, 8}) EXPECT_TRUE(Spuntato(f, d)) << d;
    f.BitBtn_Annulla.Click();
  });
}

// Predefined fields 22 to 27 of a suppliers archive are other fields than the clients' categories
// and destinations: neither levels nor type boxes tick them.
TEST_F(ArcAttTest, OnSuppliersLevelsAndBoxesLeaveFields22To27Alone) {
  Apri(ArchFornitori, [&](TFormArcAtt& f) {
    EXPECT_FALSE(f.CheckBox_AnVC.Visible);
    EXPECT_FALSE(f.CheckBox_Dest.Visible);
    f.RadioGroup_AnaC.ItemIndex = 2;  // "Tipica"
    std::vector<int> spuntati;
    for (int d = 22; d <= 27; ++d)
      if (EsisteCampoDef(f.Archivio, d) && Spuntato(f, d)) spuntati.push_back(d);
    EXPECT_TRUE(spuntati.empty());
    for (int d = 22; d <= 27; ++d) {
      const int n = TrovaCampoDef(f.Archivio, d);
      // Ticked by hand, so that a box clearing any of these fields would show up in the loop after
      // the clicks.
      if (n >= 1) Spunta(f, n, true);
    }
    // Two clicks take the box through both of its states, so setting and clearing are both tried.
    f.CheckBox_Fatt.Click();
    f.CheckBox_Fatt.Click();
    for (int d = 22; d <= 27; ++d)
      if (EsisteCampoDef(f.Archivio, d)) EXPECT_TRUE(Spuntato(f, d)) << d;
    f.BitBtn_Annulla.Click();
  });
}

TEST_F(ArcAttTest, OkWithSearchViewLeavesTheEntryView) {
  std::vector<bool> entrata;
  Prepara(ArchClienti, "CLIENTI", [&](RecArchivio* a) {
    for (int n = 1; n <= a->Arita; ++n) {
      INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
      // No field may be mandatory here, since that would force its entry flag on and spoil the
      // pattern below.
      c.MODIF = 0;
      // The two views get different patterns, even fields for entry and the first three for
      // search, so a mix-up shows: field 1 is active only in search, field 4 only in entry.
      c.CampoAttivoOk_0Ana1Ric_Att[0] = c.CampoAttivoOk_0Ana1Ric_Def[0] = n % 2 == 0;
      c.CampoAttivoOk_0Ana1Ric_Att[1] = c.CampoAttivoOk_0Ana1Ric_Def[1] = n <= 3;
      entrata.push_back(n % 2 == 0);
    }
  });
  std::vector<bool> ricerca;
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    // Choosing the search view reloads the list from the search flags: row 0 is ticked and row 3
    // is not, the reverse of the entry view.
    f.RadioGroup_AttC.ItemIndex = 2;
    for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) ricerca.push_back(f.CheckListBox1.Checked(i));
    Spunta(f, 5, true);
    f.BitBtn_Ok.Click();
  });
  ASSERT_GE(ricerca.size(), 5u);
  EXPECT_TRUE(ricerca[0] && ricerca[2] && !ricerca[3]);
  for (int n = 1; n <= ArchClienti->Arita; ++n) {
    const INF_CAMPI& c = ArchClienti->DatiCampi[static_cast<size_t>(n)];
    EXPECT_EQ(c.CampoAttivoOk_0Ana1Ric_Att[0], entrata[static_cast<size_t>(n - 1)]) << n;
    // The first three fields were already active in the search view, and field 5 is the one ticked
    // in the window.
    EXPECT_EQ(c.CampoAttivoOk_0Ana1Ric_Att[1], n <= 3 || n == 5) << n;
  }
  EXPECT_EQ(ArchClienti->DAT.TpAttivaCampi, 2);
}

TEST_F(ArcAttTest, ProfilesAreKeptPerKindAndLoadTheirTicks) {
  std::vector<std::string> voci;
  // Queued before the archive window opens, because the name prompt appears while the handler
  // below is still inside the click on Button_Salva.
  qortest::Script<TFormScNfil>([](TFormScNfil& n) {
    n.Edit1.Text = "mio profilo";
    n.BitBtn_Ok.Click();
  });
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    f.Button_TuttiC.Click();
    f.Button_TuttiC.Click();
    f.CheckListBox1.ToggleCheck(2);
    f.Button_Salva.Click();
    voci = f.ListBox1.Items.ToVector();
    f.BitBtn_Annulla.Click();
  });
  // The typed "mio profilo" comes back with each word capitalised.
  EXPECT_EQ(voci, std::vector<std::string>{"Mio Profilo"});
  std::vector<std::string> profili;
  for (const auto& e : std::filesystem::directory_iterator(dati))
    if (e.path().extension() == ".pac") profili.push_back(e.path().string());
  ASSERT_EQ(profili.size(), 1u);
  const std::vector<std::string> righe = qortest::ReadLines(profili[0]);
  // A profile holds two lines per field, the name and then S or N. Field n has its letter at index
  // 2n - 1, so row 2, which is field 3, gives the "S" at index 5.
  ASSERT_EQ(static_cast<int>(righe.size()), 2 * ArchClienti->Arita);
  EXPECT_EQ(righe[0], ArchClienti->DatiCampi[1].NomeCampo);
  EXPECT_EQ(righe[1], "N");
  EXPECT_EQ(righe[5], "S");
  // Not a suppliers' profile.
  Apri(ArchFornitori, [&](TFormArcAtt& f) {
    EXPECT_EQ(f.ListBox1.Items.Count(), 0);
    f.BitBtn_Annulla.Click();
  });
  // Loaded again: its ticks; lines naming no field and a lower-case "s" as written by hand.
  qortest::WriteFileBytes(profili[0],
                          qortest::JoinLines({ArchClienti->DatiCampi[1].NomeCampo, "s", "Nessun campo", "S", "", "S"}));
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    f.Button_TuttiC.Click();
    f.Button_TuttiC.Click();
    f.ListBox1.Select(0);
    // Of the three pairs only the first names a field, so a single tick results even though all
    // three ask for one.
    EXPECT_EQ(f.Label4.Caption, "Attivato un solo campo");
    EXPECT_TRUE(f.CheckListBox1.Checked(0));
    EXPECT_EQ(f.ProfiloCorrente, std::filesystem::path(profili[0]).stem().string());
    f.BitBtn_Annulla.Click();
  });
}

// On a single workstation "OK" rewrites the structure file shared by every user: only with the
// right to change the archive's module, else nothing at all is written.
TEST_F(ArcAttTest, SingleUserWritesTheStructureOnlyWithTheModifyRight) {
  // Nothing is changed, but the archive is still written, so the bytes read next come from the
  // program's own save and can be compared later.
  Prepara(ArchClienti, "CLIENTI", [](RecArchivio*) {});
  const std::string struttura = File(dati + "CLIENTI.A1K");
  Utenti.NomeUtente[3] = "MARIO";
  std::string lettere(NumeroAreeAccesso, 'L');
  // The string has one letter per access area, counted from 1; "1 - 1" keeps the area number
  // readable against the zero-based index.
  lettere[1 - 1] = 'N';  // clients: look only
  Utenti.LettereAccesso[3] = lettere;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 3;
  // A starting value that both outcomes can be told from: a refusal leaves 1, a successful save
  // turns it into -1.
  StatoRicerca.ArchLarghezze = 1;
  bool apertaDopoOk = false;
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    f.CheckListBox1.ToggleCheck(0);
    f.RadioGroup_AttC.ItemIndex = 1;
    f.BitBtn_Ok.Click();
    // Read right after OK, before the cancel click can change the result; mrNone means the refusal
    // left the window open.
    apertaDopoOk = f.ModalResult == mrNone;
    f.BitBtn_Annulla.Click();
  });
  EXPECT_TRUE(apertaDopoOk);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("non autorizzato"), std::string::npos);
  EXPECT_EQ(File(dati + "CLIENTI.A1K"), struttura);
  // The handler chose view 1, so this shows that the refusal kept the choice out of the record in
  // memory as well as off the disk.
  EXPECT_NE(ArchClienti->DAT.TpAttivaCampi, 1);
  EXPECT_EQ(StatoRicerca.ArchLarghezze, 1);
  // With the right the structure is written and the search window rebuilds its columns.
  lettere[1 - 1] = 'L';
  Utenti.LettereAccesso[3] = lettere;
  // Drops the refusal message of the first half, so that the check for no messages concerns the
  // second opening alone.
  ModalDriver::Reset();
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    f.CheckListBox1.ToggleCheck(0);
    f.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(Messaggi().empty());
  EXPECT_NE(File(dati + "CLIENTI.A1K"), struttura);
  EXPECT_FALSE(FileExists(dir + "CLIENTI_c.Dat"));
  EXPECT_EQ(StatoRicerca.ArchLarghezze, -1);
}

// In network use only this station's flags are written, whatever the rights say: the shared
// structure stays as it is.
TEST_F(ArcAttTest, NetworkUseWritesOnlyTheStationsOwnFlags) {
  // Saved while still in single use, before the network settings below are switched on, to give a
  // structure file to compare with.
  Prepara(ArchClienti, "CLIENTI", [](RecArchivio*) {});
  const std::string struttura = File(dati + "CLIENTI.A1K");
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  ASSERT_TRUE(CreaRecMultiUt());
  bool condivisoPrima = ArchClienti->DatiCampi[1].CampoAttivoOk_0Ana1Ric_Def[0];
  // Starts as the opposite of the expected value, so the test fails if the handler never runs.
  bool condivisoDopo = !condivisoPrima;
  Apri(ArchClienti, [&](TFormArcAtt& f) {
    // Inverts whatever tick field 1 has, so OK always has a real change to store.
    Spunta(f, 1, !f.CheckListBox1.Checked(0));
    f.BitBtn_Ok.Click();
    condivisoDopo = f.Archivio->DatiCampi[1].CampoAttivoOk_0Ana1Ric_Def[0];
  });
  EXPECT_EQ(condivisoDopo, condivisoPrima);
  EXPECT_EQ(File(dati + "CLIENTI.A1K"), struttura);
  EXPECT_TRUE(FileExists(dir + "CLIENTI_c.Dat"));
}

TEST_F(ArcAttTest, WithoutTheViewRightTheWindowDoesNotOpen) {
  Utenti.NomeUtente[3] = "MARIO";
  std::string lettere(NumeroAreeAccesso, 'L');
  lettere[2 - 1] = 'B';  // suppliers: no access
  Utenti.LettereAccesso[3] = lettere;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 3;
  // Called directly and not through Apri, since no window should appear for a queued handler to
  // serve.
  ApriPersonalizzaAnagrafica(ArchFornitori);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormArcAtt").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
}

TEST_F(ArcAttTest, TheMainWindowOpensItForEachArchive) {
  TForm1 principale;
  std::vector<std::string> aperte;
  for (const char* nome : {"Clienti", "Fornitori", "Articoli"}) {
    // Each opening needs its own handler, queued before the menu click that opens the window.
    qortest::Script<TFormArcAtt>([&](TFormArcAtt& f) {
      aperte.push_back(f.Caption);
      f.BitBtn_Annulla.Click();
    });
    principale.Voce(std::string("Archivi/") + nome + "/Attiva    \"")->Click();
  }
  EXPECT_EQ(aperte, (std::vector<std::string>{"Personalizzazione Anagrafica Clienti",
                                              "Personalizzazione Anagrafica Fornitori",
                                              "Personalizzazione Anagrafica Articoli"}));
  EXPECT_TRUE(Messaggi().empty());
}

TEST(ArcAttEstensioni, EachKindHasItsProfileExtension) {
  RecArchivio a;
  const std::pair<Tarchivio, const char*> casi[] = {
      {AArticoli78, "paa"}, {AClienti7, "pac"}, {AFornitori7, "paf"}, {APersonale78, "pa_12"}};
  // The archive number shows up only in the last extension, "pa_12"; the other three kinds have
  // fixed ones and ignore it.
  a.NUMARCH = 12;
  for (auto [tipo, estensione] : casi) {
    a.TipoArc7 = tipo;
    EXPECT_EQ(EstensioneProfiloAttivazione(&a), estensione);
  }
}

}  // namespace
}  // namespace qoArcAtt_test
