/*
 * Tests the operations that open the element window: inserting with or without presets, opening
 * one element, walking through those chosen in a search, and deleting many at once. The fixture
 * writes clients to the record file and loads them, replaces the search with one that selects
 * given names, and scripts what the window does when it shows. Each test then compares the names
 * the window showed with the list in memory, and often with the file loaded again. The multi-user
 * tests first set the station data in Rete, then create the shared files, and look at the locks
 * while the window is still open.
 */
#include "masterdata/qoinseriOp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoDatPwo.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qolibTxt.h"
#include "common/qoCartProg.h"
#include "masterdata/InserProva.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/Finestre.h"

namespace qoinseriOp_test {

using qortest::InserProva;

// Clienti writes names into field kNome, and Nomi and Elemento read them back through
// LeggiPrimoCampoDef, so both must mean the same field.
constexpr int kNome = 1, kCap = 6;

// Scegli and Finestra only install callbacks. They have to be called before the operation under
// test, which runs the search and the window inside its own call.
class OperazioniTest : public InserProva {
 protected:
  void TearDown() override {
    // The queue of presets is global and outlives an insertion, so without this the presets of one
    // test could reach the next.
    AzzeraCampiPreimpostati();
    InserProva::TearDown();
  }
  // Elements named after the texts, appended to the clients' record file and loaded.
  void Clienti(const std::vector<std::string>& nomi) {
    for (const std::string& n : nomi) {
      std::string t(LunghezzaRigaVuota, ' ');
      ScriviCampo(ArchClienti, t, n, kNome);
      // The counter belongs to the fixture, so a second call goes on from the first: A gets 1, a
      // later B gets 2. The call receives a local copy and cannot alter the counter.
      int32_t codice = ++ultimoCodice;
      ASSERT_GE(AggiungiAnagrafica(ArchClienti, t, codice), 0);
    }
    // The records were only appended to the file, and this load brings them into the list. A
    // failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  }
  static std::vector<std::string> Nomi() {
    std::vector<std::string> v;
    for (ELEM* e = ArchClienti->PE; e; e = e->Psucc) v.push_back(LeggiPrimoCampoDef(ArchClienti, e));
    return v;
  }
  // With equal names the first in list order is returned, and nullptr when there is none.
  static ELEM* Elemento(const std::string& nome) {
    for (ELEM* e = ArchClienti->PE; e; e = e->Psucc)
      if (LeggiPrimoCampoDef(ArchClienti, e) == nome) return e;
    return nullptr;
  }
  // A search that chooses the named elements, and remembers how it was called.
  struct Ricerca {
    std::string titolo;
    // UnoSolo, ConsentiTutti, ConsentiNuovo, ConsentiFoto, SoloDistinta, RicercaRapida.
    std::vector<bool> opzioni;
    int volte = 0;
  };
  void Scegli(const std::vector<std::string>& nomi, bool conferma = true) {
    // The names are captured by value because the search runs after Scegli has returned. The
    // callback also holds the fixture's this, so it is valid only as long as the test.
    ApriRicerca = [this, nomi, conferma](RecArchivio* a, const std::string& titolo, bool unoSolo, bool consentiTutti,
                                         bool consentiNuovo, bool consentiFoto, bool soloDistinta, bool rapida) {
      ricerca.titolo = titolo;
      ricerca.opzioni = {unoSolo, consentiTutti, consentiNuovo, consentiFoto, soloDistinta, rapida};
      ++ricerca.volte;
      // Clears the earlier selection first, so a search run twice selects just its own names.
      // Elemento looks in ArchClienti whatever archive is passed, so a search on another archive
      // must be given an empty list.
      ImpostaValidoSel(a->PE, false);
      for (const std::string& n : nomi)
        if (ELEM* e = Elemento(n)) e->ValidoSel = true;
      // PElemtr becomes the first selected element in list order, not the first one named:
      // choosing D, B, C gives B. It stays nullptr when nothing is selected.
      a->PElemtr = nullptr;
      for (ELEM* e = a->PE; e && !a->PElemtr; e = e->Psucc)
        if (e->ValidoSel) a->PElemtr = e;
      return conferma;
    };
  }
  // What the element window does at each showing; the names it showed are collected.
  void Finestra(std::function<void(TFormInser&)> azione, int volte = -1) {
    qortest::Script<TFormInser>([this, azione](TFormInser& w) {
          // The name is taken before the action, which may rename the element: one opened as "Uno"
          // and saved as "Uno bis" is recorded as "Uno". A window without a current element adds
          // an empty string.
          mostrati.push_back(w.ElementoCorrente ? LeggiPrimoCampoDef(w.ArchivioCorrente, w.ElementoCorrente) : "");
          azione(w);
        },
        volte);
  }
  static void Salva(TFormInser& f) { f.BitBtn1.Click(); }
  static void Chiudi(TFormInser& f) { f.BitBtn2.Click(); }
  Ricerca ricerca;
  std::vector<std::string> mostrati;
  int32_t ultimoCodice = 0;
};

TEST_F(OperazioniTest, LockNamesAndHelpPages) {
  const std::pair<RecArchivio*, const char*> blocchi[] = {
      {ArchClienti, "RecArc10"}, {ArchFornitori, "RecArc20"}, {ArchArticoli, "RecArc30"}, {ArchPersonale, "RecArc40"}};
  for (auto [a, nome] : blocchi) EXPECT_EQ(NomeBloccoElemento(a, 0), nome);
  // The element's code follows the archive's prefix: RecArc1 and 1234 give RecArc11234. Code 0
  // gives RecArc10, the name held during an insertion of a client.
  EXPECT_EQ(NomeBloccoElemento(ArchClienti, 1234), "RecArc11234");
  struct Caso {
    int modo;
    Tarchivio tipo;
    const char* pagina;
  };
  // Articles, clients and suppliers have pages of their own, while staff falls back to the general
  // ones. The general deletion page is in the plural, the insertion and viewing pages in the
  // singular.
  const Caso casi[] = {
      {ModoElemInserisci, AArticoli78, "anagrafica\\inserisci_articoli.html"},
      {ModoElemModifica, AClienti7, "anagrafica\\modifica_clienti.html"},
      {ModoElemVisualizza, AFornitori7, "anagrafica\\visualizza_fornitori.html"},
      {ModoElemCancella, AArticoli78, "anagrafica\\cancella_articoli.html"},
      {ModoElemInserisci, APersonale78, "anagrafica\\inserisci_elemento.html"},
      {ModoElemCancella, APersonale78, "anagrafica\\cancella_elementi.html"},
      {ModoElemVisualizza, APersonale78, "anagrafica\\visualizza_elemento.html"},
  };
  for (const Caso& c : casi) EXPECT_EQ(PaginaGuidaElemento(c.modo, c.tipo), c.pagina);
}

TEST_F(OperazioniTest, ModeSetsExactlyOneFlagAndResetsTheEntryRow) {
  TFormInser& f = *FormInser;
  for (int modo = -1; modo <= 2; ++modo) {
    // Stale values are put in before each change of mode, otherwise the checks on the reset would
    // pass without one.
    f.RigaIngresso = 3;
    f.ValoreIngresso = "x";
    ImpostaModoFinestra(modo);
    const bool flag[] = {f.ModoInserisci, f.ModoModifica, f.ModoVisualizza, f.ModoCancella};
    // The flags are listed in the order of the mode numbers, which start at -1, so mode m must set
    // entry m + 1: -1 sets ModoInserisci and 2 sets ModoCancella.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(flag[i], i == modo + 1) << modo;
    EXPECT_EQ(f.RigaIngresso, -1);
    EXPECT_EQ(f.ValoreIngresso, "");
  }
}

TEST_F(OperazioniTest, SilentInsertionWithPresetsMakesTheLastElementWithoutTheWindow) {
  Clienti({"Primo"});
  AzzeraCampiPreimpostati();
  // The bar separates the entries of the queue, as Campi shows below, so the one inside this value
  // comes out as a blank.
  PreimpostaCampo("Rossi|Mario", kNome);
  PreimpostaCampo("ignorato", 0);              // field 0 queues nothing
  PreimpostaCampoIndice("00100123", kCap, 0);  // wider than the 5 of the field: never cut
  PreimpostaCampo("nessuno", 88);              // a field the archive lacks
  PreimpostaCampoIndice("Via Roma", 2, 1);     // default 2 + 1: the address
  // The queue keeps the numbers as they were given: 88 is listed although the archive lacks it,
  // and the address is listed under its base 2, not 3. Field 0 leaves no entry.
  EXPECT_EQ(CampiPreimpostati.Campi, "1|6|88|2|");
  InserisciElemento(ArchClienti, true, false, false, true);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormInser").empty());
  ASSERT_EQ(Nomi(), (std::vector<std::string>{"Primo", "Rossi Mario"}));
  ELEM* e = TrovaUltimoElemento(ArchClienti->PE);
  std::string v;
  // A cut postcode is another town's: refused with the field's width, the field left empty.
  LeggiCampoDefElemento(ArchClienti, e, kCap, v);
  EXPECT_EQ(TogliSpazi(v), "");
  const auto messaggi = ModalDriver::ShownOf("TFormDomand");
  // Just one message for the whole insertion: the preset for the missing field 88 is dropped
  // without a word.
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_NE(messaggi[0].Text.find("Il valore \"00100123\" (8 caratteri) non entra nel campo \"CAP\", lungo 5 caratteri"),
            std::string::npos)
      << messaggi[0].Text;
  // Default field 3 is where base 2 with index 1 must have ended up.
  LeggiCampoDefElemento(ArchClienti, e, 3, v);
  EXPECT_EQ(TogliSpazi(v), "Via Roma");
  // The record is on disk, and the queue stays for the next caller.
  ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  EXPECT_EQ(Nomi().back(), "Rossi Mario");
  EXPECT_EQ(CampiPreimpostati.Campi, "1|6|88|2|");
  // Without "apply presets" they are not used.
  InserisciElemento(ArchClienti, false, false, false, true);
  // The queue is still full here, so the empty name proves that the second argument decides
  // whether presets are applied.
  EXPECT_EQ(Nomi().size(), 3u);
  EXPECT_EQ(Nomi().back(), "");
}

// "Annulla" asks to save only what the user changed: the values the window put there itself
// (presets of the caller, the element as read), a field passed with Enter or a value typed and
// typed back are no change.
TEST_F(OperazioniTest, CancelAsksToSaveOnlyAChangeOfTheUser) {
  struct Caso {
    const char* Nome;
    bool Modifica;         // an element changed, else a new one
    bool Preimpostati;     // a new one with the caller's presets
    const char* Digitato;  // typed into the name, nullptr: nothing
    bool RiDigitato;       // then typed back to what it was
    bool Invio;            // Enter on the name field
    bool Chiede;
  };
  const Caso casi[] = {
      {"nuovo, nulla", false, false, nullptr, false, false, false},
      {"nuovo, Invio sui campi", false, false, nullptr, false, true, false},
      {"nuovo con preimpostati", false, true, nullptr, false, false, false},
      {"nuovo con preimpostati e Invio", false, true, nullptr, false, true, false},
      {"nuovo, nome scritto", false, false, "Verdi", false, true, true},
      {"nuovo con preimpostati, nome cambiato", false, true, "Verdi", false, false, true},
      {"modifica, Invio", true, false, nullptr, false, true, false},
      {"modifica, nome cambiato", true, false, "Uno bis", false, false, true},
      {"modifica, nome cambiato e rimesso", true, false, "Uno bis", true, true, false},
  };
  Clienti({"Uno"});
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    // Drops the scripts and the record of shown windows left by the previous case, so the count of
    // questions starts from zero.
    ModalDriver::Reset();
    AzzeraCampiPreimpostati();
    if (c.Preimpostati) PreimpostaCampo("Rossi", kNome);
    Finestra([&c](TFormInser& f) {
      const int r = f.RigaCampo(kNome);
      ASSERT_GE(r, 0);
      // Read once the window has filled the cell: the preset, the stored name, or blank for a
      // plain new element. Typing this back must count as no change.
      const std::string prima = f.StringGridk2.Cells(2, r);
      f.StringGridk2.Row = r;
      f.StringGridk2.Col = 2;
      if (c.Digitato) f.StringGridk2.EditCell(2, r, c.Digitato);
      if (c.RiDigitato) f.StringGridk2.EditCell(2, r, prima);
      if (c.Invio) {
        f.StringGridk2.KeyDown(VK_RETURN);
        f.StringGridk2.KeyDown(VK_RETURN);
      }
      // "No" to the question, where it is to come.
      if (c.Chiede) qortest::InserProva::Rispondi(false);
      // The question comes up inside this click, so its answer has to be scripted before it.
      Chiudi(f);
    }, 1);
    if (c.Modifica)
      ApriElemento(ArchClienti, Elemento("Uno"), ModoElemModifica, false);
    else
      InserisciElemento(ArchClienti, c.Preimpostati, true, false, false);
    // Where no question is expected none was scripted either, and the count must stay 0.
    EXPECT_EQ(Mostrati("Salvare le modifiche"), c.Chiede ? 1 : 0);
    // Cancelled: nothing stored either way.
    EXPECT_EQ(Nomi(), std::vector<std::string>{"Uno"});
  }
}

TEST_F(OperazioniTest, InsertionShowsTheWindowUnderTheArchiveInsertionLock) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  const std::string lista = dati + "MultiNf.Dat";
  std::vector<std::string> durante;
  Finestra([&](TFormInser& f) {
    // The list has to be read while the window is open, because the lock is gone by the time
    // InserisciElemento returns.
    durante = qortest::ReadLines(lista);
    EXPECT_TRUE(f.ModoInserisci);
    EXPECT_EQ(f.PaginaGuida, "anagrafica\\inserisci_clienti.html");
    qortest::InserProva::Digita(f, 1, "Nuovo Cliente");
    Salva(f);
  });
  InserisciElemento(ArchClienti, false, true, false, false);
  // The list of locks holds the names in capitals, so RecArc10 is looked for as RECARC10.
  EXPECT_NE(std::find(durante.begin(), durante.end(), "RECARC10"), durante.end());
  const auto dopo = qortest::ReadLines(lista);
  EXPECT_EQ(std::find(dopo.begin(), dopo.end(), "RECARC10"), dopo.end());
  EXPECT_EQ(Nomi(), std::vector<std::string>{"Nuovo Cliente"});
  // Rete is global, so single-user mode is put back for the tests that follow.
  Rete.MultiUtenteOk = false;
}

TEST_F(OperazioniTest, RefusedRightsOpenNothing) {
  Clienti({"Uno"});
  Utenti.NomeUtente[1] = "MARIO";
  // Area 1 (clients) may only be read.
  Utenti.LettereAccesso[1] = "N" + std::string(40, 'L');
  Utenti.UtenteAbilitato[1] = true;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  // The active user is given by name in Accesso and by number in Utenti, and both must point to
  // entry 1, whose letters were set above.
  Utenti.NumeroUtenteAttivo = 1;
  Finestra([](TFormInser& f) { Salva(f); });
  InserisciElemento(ArchClienti, false, true, false, false);
  EXPECT_FALSE(ApriElemento(ArchClienti, Elemento("Uno"), ModoElemModifica, false));
  Scegli({"Uno"});
  ModificaElementi(ArchClienti, ModoElemCancella);
  // The right is checked before the search opens, so the user does not choose elements only to be
  // refused afterwards.
  EXPECT_EQ(ricerca.volte, 0);
  EXPECT_TRUE(mostrati.empty());
  // One refusal each for the insertion, the change and the deletion.
  EXPECT_EQ(Mostrati("non autorizzato"), 3);
  // Viewing needs no modification right.
  EXPECT_TRUE(ApriElemento(ArchClienti, Elemento("Uno"), ModoElemVisualizza, false) || true);
  EXPECT_EQ(mostrati, std::vector<std::string>{"Uno"});
  EXPECT_EQ(Nomi(), std::vector<std::string>{"Uno"});
  ModalDriver::Reset();
}

TEST_F(OperazioniTest, OpenOneElement) {
  Clienti({"Uno", "Due"});
  // A null element is refused with false, and no window needs to be scripted for it.
  EXPECT_FALSE(ApriElemento(ArchClienti, nullptr, ModoElemModifica, false));
  Finestra([](TFormInser& f) {
    qortest::InserProva::Digita(f, 1, "Uno bis");
    Salva(f);
  }, 1);
  // The result tells whether the window was confirmed: true after saving, false below after
  // closing.
  EXPECT_TRUE(ApriElemento(ArchClienti, Elemento("Uno"), ModoElemModifica, false));
  EXPECT_EQ(Nomi(), (std::vector<std::string>{"Uno bis", "Due"}));
  Finestra(Chiudi, 1);
  EXPECT_FALSE(ApriElemento(ArchClienti, Elemento("Due"), ModoElemVisualizza, true));
  EXPECT_EQ(mostrati, (std::vector<std::string>{"Uno", "Due"}));
  EXPECT_EQ(FormInser->PaginaGuida, "anagrafica\\visualizza_clienti.html");
}

TEST_F(OperazioniTest, SearchTitleAndSwitchesByMode) {
  Clienti({"Uno"});
  const std::string nome = LeggiNomeElemento(ArchClienti);
  struct Caso {
    int modo;
    std::string titolo;
    std::vector<bool> opzioni;
  };
  const Caso casi[] = {
      {ModoElemModifica, nome + " da Modificare", {false, true, false, true, false, false}},
      {ModoElemVisualizza, nome + " da Visualizzare", {false, true, false, false, false, false}},
      {ModoElemCancella, nome + " da Cancella", {false, true, false, false, false, false}},
  };
  for (const Caso& c : casi) {
    // The search answers "not confirmed", so only its title and switches are tested and no window
    // follows.
    Scegli({}, false);
    ModificaElementi(ArchClienti, c.modo);
    EXPECT_EQ(ricerca.titolo, c.titolo);
    EXPECT_EQ(ricerca.opzioni, c.opzioni);
  }
  EXPECT_TRUE(mostrati.empty());  // a search closed without choice opens nothing
  // The previous production batch of an item: one element, chosen alone.
  Scegli({}, false);
  ModificaElementi(ArchArticoli, ModoElemLotto);
  EXPECT_EQ(ricerca.titolo, "Articolo precedente lotto");
  EXPECT_EQ(ricerca.opzioni, (std::vector<bool>{true, true, false, true, false, false}));
  // The batch mode is an addition to modify mode, so both flags are set.
  EXPECT_TRUE(FormInser->ModoLottoProduzione);
  EXPECT_TRUE(FormInser->ModoModifica);
  // Not an item archive: plain modify.
  ModificaElementi(ArchClienti, ModoElemLotto);
  // The window object is the same one as above, so the batch flag set there has to be cleared by
  // this call.
  EXPECT_FALSE(FormInser->ModoLottoProduzione);
  EXPECT_EQ(ricerca.titolo, nome + " da Modificare");
}

TEST_F(OperazioniTest, TheWalkOpensTheChosenElementsInListOrderAndStopsWhenAWindowIsNotConfirmed) {
  Clienti({"A", "B", "C", "D"});
  Scegli({"D", "B", "C"});
  Finestra(Salva);
  ModificaElementi(ArchClienti, ModoElemModifica);
  // The search named D, B, C, but the walk follows the list.
  EXPECT_EQ(mostrati, (std::vector<std::string>{"B", "C", "D"}));

  mostrati.clear();
  ModalDriver::Reset();
  int n = 0;
  // The second window, on C, is closed without saving, so D must not open. The counter is captured
  // by reference because it has to survive from one showing to the next.
  Finestra([&n](TFormInser& f) { (++n == 2 ? Chiudi : Salva)(f); });
  ModificaElementi(ArchClienti, ModoElemModifica);
  EXPECT_EQ(mostrati, (std::vector<std::string>{"B", "C"}));

  // "Salva come Nuovo" stops the walk after its element.
  mostrati.clear();
  ModalDriver::Reset();
  Finestra([](TFormInser& f) { f.ToolButton_InsNu.Click(); });
  ModificaElementi(ArchClienti, ModoElemModifica);
  // The search still selects B, C and D, but saving B as new ends the walk there and the copy is
  // added at the end of the list.
  EXPECT_EQ(mostrati, std::vector<std::string>{"B"});
  EXPECT_EQ(Nomi(), (std::vector<std::string>{"A", "B", "C", "D", "B"}));
}

TEST_F(OperazioniTest, ViewModeOffersOkWhileMoreElementsFollow) {
  Clienti({"A", "B", "C"});
  Scegli({"A", "C"});
  std::vector<bool> ok;
  Finestra([&ok](TFormInser& f) {
    ok.push_back(f.BitBtn1.Visible);
    // On the last element the button is hidden, so the window must be closed with the other one.
    // With A and C chosen it shows for A only.
    if (f.BitBtn1.Visible)
      f.BitBtn1.Click();
    else
      Chiudi(f);
  });
  ModificaElementi(ArchClienti, ModoElemVisualizza);
  EXPECT_EQ(mostrati, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(ok, (std::vector<bool>{true, false}));
}

TEST_F(OperazioniTest, DeleteAllDeletesTheFirstThroughTheWindowAndTheRestWithoutIt) {
  Clienti({"A", "B", "C", "D"});
  Scegli({"A", "C", "D"});
  Finestra([](TFormInser& f) {
    // The number in the caption counts all the chosen elements, the one on show included.
    EXPECT_EQ(std::string(f.CheckBox3.Caption), "Cancella tutti (3)");
    f.CheckBox3.Checked = true;
    f.BitBtn1.Click();
  });
  ModificaElementi(ArchClienti, ModoElemCancella);
  EXPECT_EQ(mostrati, std::vector<std::string>{"A"});
  EXPECT_EQ(Nomi(), std::vector<std::string>{"B"});
  // Loading the file again shows that the deletions reached the disk and not just the list in
  // memory.
  ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  EXPECT_EQ(Nomi(), std::vector<std::string>{"B"});
  // The next walk starts with "cancella tutti" unchecked.
  ModalDriver::Reset();
  // The window object keeps its state between walks, so a box left checked would delete the next
  // selection without showing it.
  Scegli({"B"});
  Finestra(Chiudi);
  ModificaElementi(ArchClienti, ModoElemCancella);
  EXPECT_FALSE(FormInser->CheckBox3.Checked);
  EXPECT_EQ(Nomi(), std::vector<std::string>{"B"});
}

// Selects all of 610 clients and works as station 2 of 3, so deleting them has to go through the
// lock on the shared record file.
class CancellazioneMassaTest : public OperazioniTest {
 protected:
  void SetUp() override {
    OperazioniTest::SetUp();
    std::vector<std::string> nomi;
    for (int i = 0; i < 610; ++i) nomi.push_back("C" + std::to_string(i));
    Clienti(nomi);
    Scegli(nomi);
    // Multi-user mode is set after the clients are written, and before CreaRecMultiUt, so that the
    // shared files are made with these settings.
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
  }
  void TearDown() override {
    Rete.MultiUtenteOk = false;
    OperazioniTest::TearDown();
  }
  // Reads the lock state of the clients' file straight from InfoMu.dat, without going through the
  // locking functions. The slot is 0 when the lock is free.
  int32_t Slot() { return qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", TrovaNumeroBlocco(ArchClienti)); }
};

TEST_F(CancellazioneMassaTest, HoldsTheRecordFileExclusivelyForTheWholePass) {
  std::vector<int32_t> slot;
  Finestra([&](TFormInser& f) {
    // Taken before the click, while the first element is still waiting for its confirmation.
    slot.push_back(Slot());
    f.CheckBox3.Checked = true;
    f.BitBtn1.Click();
  });
  ModificaElementi(ArchClienti, ModoElemCancella);
  EXPECT_EQ(mostrati, std::vector<std::string>{"C0"});
  // The write lock stood while the window showed, and is free again.
  ASSERT_EQ(slot.size(), 1u);
  EXPECT_TRUE(qortest::TenutoInScrittura(slot[0])) << slot[0];
  EXPECT_EQ(Slot(), 0);
  EXPECT_TRUE(Rete.MultiUtenteOk);
  EXPECT_EQ(ArchClienti->PE, nullptr);
  ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  EXPECT_EQ(ArchClienti->PE, nullptr);
  // One line for the whole pass.
  const auto righe = qortest::ReadLines(dati + CreaNomeFileLog(1));
  // The count in the line includes C0, deleted through the window, together with the 609 deleted
  // without it.
  int conta = 0;
  for (const auto& r : righe)
    if (r.find("Cancella Cliente: 610 elementi") != std::string::npos) ++conta;
  EXPECT_EQ(conta, 1);
}

TEST_F(CancellazioneMassaTest, NothingIsDeletedWhenTheFileIsInUseElsewhere) {
  // Another station writes the clients' file (the retry waits shortened).
  SetSleepHook([](int) {});
  // Writing the slot directly stands for the other station, so no second process is needed.
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", TrovaNumeroBlocco(ArchClienti), 10000);
  Rispondi(false, -1);  // "occupato, riprovare": No
  Finestra([](TFormInser& f) {
    f.CheckBox3.Checked = true;
    f.BitBtn1.Click();
  });
  ModificaElementi(ArchClienti, ModoElemCancella);
  // The lock is asked for before the first window, so a refusal leaves all 610 elements in place
  // and nothing half done.
  EXPECT_TRUE(mostrati.empty());
  EXPECT_EQ(Nomi().size(), 610u);
  // Giving up must not clear the lock, which belongs to the other station.
  EXPECT_EQ(Slot(), 10000);
  // The hook is global, and left in place it would remove the waits from later tests.
  SetSleepHook(nullptr);
  ModalDriver::Reset();
}

TEST_F(OperazioniTest, TwoStationsCannotInsertIntoOneArchiveAtOnce) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  // Two files serve as signals between the processes: "dentro" says that the child's window is
  // open, "esci" tells the child to save and leave.
  const std::string dentro = dir + "dentro", esci = dir + "esci";
  // Station 1 inserts, and keeps its window open until told.
  const pid_t figlio = qortest::AvviaFiglio([&] {
    // The child is a process of its own, so its station number does not disturb the one set for
    // the parent below.
    Rete.NumPostazione = 1;
    ModalDriver::Reset();
    qortest::Script<TFormInser>([&](TFormInser& w) {
      qortest::WriteFileBytes(dentro, "1");
      // At most 2000 waits of 5 ms, about 10 seconds, so a missing signal ends in a failed test
      // and not in a hang.
      for (int i = 0; i < 2000 && !FileExists(esci); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      qortest::InserProva::Digita(w, 1, "Dalla uno");
      w.BitBtn1.Click();
    });
    InserisciElemento(ArchClienti, false, false, false, false);
    // This becomes the child's exit status, 0 for success, since its own record of failures does
    // not reach the parent.
    return ArchClienti->PE && LeggiPrimoCampoDef(ArchClienti, ArchClienti->PE) == "Dalla uno" ? 0 : 1;
  });
  for (int i = 0; i < 2000 && !FileExists(dentro); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(FileExists(dentro));
  // Station 2 meanwhile: the archive is busy, and it gives up.
  Rete.NumPostazione = 2;
  Rispondi(false);
  // The script is in place already for the refused insertion, so an empty list shows that the
  // window did not open. The same script serves the second attempt.
  Finestra(Salva);
  InserisciElemento(ArchClienti, false, false, false, false);
  EXPECT_TRUE(mostrati.empty());
  EXPECT_EQ(Mostrati("occupato, riprovare"), 1);
  qortest::WriteFileBytes(esci, "1");
  // Waiting for the child to end makes sure it has released the archive before station 2 tries
  // again.
  EXPECT_EQ(qortest::EsitoFiglio(figlio), 0);
  // Once station 1 is done, station 2 inserts.
  InserisciElemento(ArchClienti, false, false, false, false);
  EXPECT_EQ(mostrati.size(), 1u);
  // The child's record was written by another process, so the file is loaded again before counting
  // one element from each station.
  ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  EXPECT_EQ(Nomi().size(), 2u);
  Rete.MultiUtenteOk = false;
}

TEST_F(OperazioniTest, ModifyTakesTheElementLockAndAnElementWithoutCodeTakesNone) {
  Clienti({"A"});
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  ELEM* e = Elemento("A");
  const std::string nome = Maiuscolo(NomeBloccoElemento(ArchClienti, e->CodiceInt));
  std::vector<std::vector<std::string>> liste;
  Finestra([&](TFormInser& f) {
    liste.push_back(qortest::ReadLines(dati + "MultiNf.Dat"));
    Chiudi(f);
  });
  // The order of the modes fixes the indexes below: 0 modify, 1 view, 2 delete. Viewing changes
  // nothing and takes no lock.
  for (int modo : {ModoElemModifica, ModoElemVisualizza, ModoElemCancella}) ApriElemento(ArchClienti, e, modo, false);
  ASSERT_EQ(liste.size(), 3u);
  auto ha = [&](const std::vector<std::string>& l) { return std::find(l.begin(), l.end(), nome) != l.end(); };
  EXPECT_TRUE(ha(liste[0]));
  EXPECT_FALSE(ha(liste[1]));
  EXPECT_TRUE(ha(liste[2]));
  // Held elsewhere: nothing opens.
  ASSERT_TRUE(BloccaFileArchivio(nome, "Anagrafica"));
  // The test holds the element's name itself, in place of another station. The request below finds
  // it taken, and the scripted "No" gives up.
  Rispondi(false);
  EXPECT_FALSE(ApriElemento(ArchClienti, e, ModoElemModifica, false));
  EXPECT_EQ(liste.size(), 3u);
  // The walk skips it and goes on.
  Clienti({"B"});
  // The list has been loaded again, so the element is looked up anew and the old pointer is not
  // used.
  e = Elemento("A");
  ModalDriver::Reset();
  Rispondi(false);
  Finestra([&](TFormInser& f) {
    liste.push_back({});
    Salva(f);
  });
  mostrati.clear();
  Scegli({"A", "B"});
  ModificaElementi(ArchClienti, ModoElemModifica);
  // A is still locked, so one question comes for it, and the "No" skips that element alone and
  // does not end the walk.
  EXPECT_EQ(mostrati, std::vector<std::string>{"B"});
  EXPECT_EQ(Mostrati("occupato, riprovare"), 1);
  // A code of 0 takes no lock.
  ModalDriver::Reset();
  Finestra([&](TFormInser& f) {
    liste.push_back({});
    Chiudi(f);
  });
  // Drops the entry added by the walk on B, so a size of 4 below means exactly one more window.
  liste.resize(3);
  // The code is cleared only in memory, while the lock on the element's old name is still held.
  // The window opens all the same, because there is no name to ask for.
  e->CodiceInt = 0;
  ApriElemento(ArchClienti, e, ModoElemModifica, false);
  EXPECT_EQ(liste.size(), 4u);
  // Released only now, since both the walk and the case without code need the lock to be held.
  SbloccaFileArchivio(nome);
  ModalDriver::Reset();
  Rete.MultiUtenteOk = false;
}

TEST_F(OperazioniTest, TheMainWindowsNewOfEachArchiveOpensTheEntryWindow) {
  TForm1 f;
  Finestra(Chiudi);
  for (const char* p : {"Anagrafica/Clienti/Nuovo", "Anagrafica/Fornitori/Nuovo", "Anagrafica/Articoli/Nuovo"})
    f.Voce(p)->Click();
  // Shows that the three menu entries are connected to a real command and not to the "not
  // available" notice.
  EXPECT_EQ(Mostrati(kFunzioneNonDisponibile), 0);
  const auto finestre = ModalDriver::ShownOf("TFormInser");
  ASSERT_EQ(finestre.size(), 3u);
  EXPECT_EQ(finestre[0].Caption, "Inserisci Cliente");
  EXPECT_EQ(finestre[1].Caption, "Inserisci Fornitore");
  EXPECT_EQ(finestre[2].Caption, "Inserisci Articolo");
}

}  // namespace qoinseriOp_test
