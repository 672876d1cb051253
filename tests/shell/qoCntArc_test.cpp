// The archive integrity check: when it opens at start-up and from the menu, the repair of repeated
// internal codes, the check of the document files, the closing messages and the error list, the
// locks of a networked installation, and the maintenance page.
#include "shell/qoCntArc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoArcRec.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoCntArcForm.h"
#include "shell/qoPgmServizi.h"
#include "support/ArchivioProva.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// Fatture2024 appends "set." and an extension to this folder to reach the prepared document files.
const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/documenti/";
// Matched as a fragment, because the closing message puts "Controllo Terminato" in front of it
// and, when documents were read, their count as well.
constexpr const char* kPulito = "non è stata trovata nessuna anomalia sugli archivi";

// The tests work through program-wide state: the archive pointers, the network record, the active
// document context, the system parameters and the record of the last check. A test first builds
// its archives and documents, then switches the network on if it needs it, then prepares the
// answers of the windows, and last calls the check, which opens those windows. What happened is
// read back from the windows shown, the error list on disk, the archive files and the lock slots.
class CntArcTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The clock is fixed before today's date is refreshed, since the expected headings and the
    // stored day of the last check rely on 20 May 2026.
    SetClock(EncodeDate(2026, 5, 20) + EncodeTime(10, 0, 0, 0));
    // Waits return at once, so the retries on a refused lock do not slow the tests down.
    SetSleepHook([](int) {});
    AggiornaDataOggi();
    Cartelle.CartellaDocumenti = dati;
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    // The hook is not part of the test object, so without this step the empty wait would stay in
    // force for later tests in the same process.
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // Must name the same day as the clock set in SetUp, or the comparisons with the last check fail.
  static int32_t Oggi() { return CompattaData(20, 5, 2026); }

  // Network use on the given station of 3, with a fresh lock file.
  void Rete(int postazione) {
    ::Rete.MultiUtenteOk = true;
    ::Rete.NumeroPostazioni = 3;
    ::Rete.NumPostazione = postazione;
    ::Rete.PrimaPostazioneOk = postazione == 1;
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(CreaRecMultiUt());
  }
  // Writes a lock slot straight into the shared file, as another station would: here 10000 stands
  // for a held lock and 0 for a free one. Call it after Rete, which starts that file afresh.
  void ImpostaSlot(int n, int32_t v) { qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", n, v); }

  // One of the main archives with its record file: two fields of 10 characters (the first plays
  // predefined field 1, the second 3), one element for each name with the given internal code.
  static void Archivio(RecArchivio*& g, Tarchivio tipo, const char* nome,
                       std::vector<std::pair<const char*, int32_t>> elementi) {
    // Records are numbered from 0 in the order of the given elements: with Rossi and Bianchi,
    // Rossi is record 0 and Bianchi record 1.
    qortest::ArchivioProva a(nome, tipo, {{"Nome", 10, 1, false, 0}, {"Descrizione", 10, 3, false, 0}});
    a.CodiceRecord(2);
    for (auto [n, codice] : elementi) a.ElementoCampi({n, std::string("D") + n}, codice);
    // The global pointer owns its archive, so a second call for the same archive replaces the
    // first. Pointers kept to the old archive or its elements are no longer valid afterwards.
    delete g;
    g = a.InMemoria();
    g->DAT.TipoArchArticoliOk = tipo == AArticoli78;
  }
  // Three main archives without repeated codes; the installation has no fourth archive.
  void ArchiviPuliti() {
    // Code 1 appears in all three archives on purpose: a code counts as repeated only within one
    // archive.
    Archivio(ArchClienti, AClienti7, "CLIENTI", {{"Rossi", 1}, {"Bianchi", 2}});
    Archivio(ArchFornitori, AFornitori7, "FORNITOR", {{"Acme", 1}});
    Archivio(ArchArticoli, AArticoli78, "ARTICOLI", {{"A1", 1}, {"A2", 2}});
  }
  // The code stored in a record of an archive's file.
  static int32_t CodiceSuDisco(RecArchivio* a, int32_t rec) {
    // Reads the file and not the element in memory, so a test can tell a repair that was written
    // from one made only in the list. The archive must not be locked by another station at this
    // point, or the open is refused.
    EXPECT_TRUE(ApriArchivio(a, true, true));
    int32_t codice = 0;
    char stato = 0;
    std::string testo;
    LeggiRecordAnagrafica(a, rec, codice, stato, testo);
    CHIUDI_ARC_REC(a);
    return codice;
  }

  // The sales invoices of 2024, series A: two documents with their lines.
  void Fatture2024() {
    RecContestoDoc c;
    // File names are formed from the active document context, so it is saved, pointed at type 1,
    // year 2024 and series 0 while the files are copied, and then put back.
    SalvaContestoDoc(c);
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    ImpostaBollettario(0);
    for (const char* e : {"KEY", "TST", "DTT", "NID", "DAT"}) {
      WriteFileBytes(CreaNomeFileDoc(e, false), ReadFileBytes(kFixture + "set." + e));
      std::string t = e;
      // Each file has a twin whose extension ends in an underscore: "KEY" gives "KE_" and "DAT"
      // gives "DA_". The twin's target name comes from the same call with true.
      t[2] = '_';
      WriteFileBytes(CreaNomeFileDoc(e, true), ReadFileBytes(kFixture + "set." + t));
    }
    RipristinaContestoDoc(c);
  }
  // Gives the path of a file of the 2024 invoices whatever context the test has active. The name
  // is taken before the context is restored, since afterwards it would belong to another set.
  static std::string NomeFattura(const char* est) {
    RecContestoDoc c;
    SalvaContestoDoc(c);
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    ImpostaBollettario(0);
    const std::string n = CreaNomeFileDoc(est, false);
    RipristinaContestoDoc(c);
    return n;
  }

  // The window is worked: the two boxes, the years, then "Controlla".
  static void Controlla(bool ana, bool doc, int da = 2024, int a = 2024) {
    // The script runs only when the window opens, after this helper has returned, so the values
    // are captured by copy. For the same reason Controlla has to come before the call that opens
    // the window.
    qortest::Script<TFormCntArc>([=](TFormCntArc& w) {
      w.CheckBox_Ana.Checked = ana;
      w.CheckBox_Doc.Checked = doc;
      w.SpinEdit_da.Value = da;
      w.SpinEdit_a.Value = a;
      // The button is hidden when neither box is ticked, so a call with both false fails here
      // instead of clicking a hidden button.
      ASSERT_TRUE(w.BitBtn_Controlla.Visible);
      w.BitBtn_Controlla.Click();
    });
  }
  // Only message windows are collected, in the order shown. The error list opens in a TFormAgg and
  // is counted separately.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  static bool Mostrato(const std::string& testo) {
    for (const std::string& m : Messaggi())
      if (m.find(testo) != std::string::npos) return true;
    return false;
  }
  // Read from disk at each call, so it reflects the latest run and not an earlier one.
  static std::vector<std::string> Elenco() { return qortest::ReadLines(CreaNomeErroriArchivio()); }
  static bool InElenco(const std::string& testo) {
    for (const std::string& r : Elenco())
      if (r.find(testo) != std::string::npos) return true;
    return false;
  }
};

TEST_F(CntArcTest, AtStartUpOnlyTheServerOfANetworkWhenItsDaysHavePassed) {
  // With an interval of 15, the first two rows sit on either side of the limit: 14 opens nothing,
  // 15 opens the window. The last three rows are long overdue at 400 but each lacks one condition:
  // the check is switched off, the station is not the first, or there is no network.
  const struct {
    bool rete;
    int postazione;
    bool attivo;
    int giorni;  // packed units since the last check
    bool finestra;
  } casi[] = {
      {true, 1, true, 14, false}, {true, 1, true, 15, true},   {true, 1, true, 400, true},
      {true, 1, false, 400, false}, {true, 2, true, 400, false}, {false, 1, true, 400, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.rete) + " " + std::to_string(c.postazione) + " " + std::to_string(c.giorni));
    // Clears the windows recorded for the previous row, which would otherwise be counted again.
    ModalDriver::Reset();
    ::Rete = RecRete{};
    if (c.rete) {
      ASSERT_NO_FATAL_FAILURE(Rete(c.postazione));
    }
    ParametriSys.ControllaIntegritaOk = c.attivo;
    ParametriSys.IntegritaOgniGiorni = 15;
    UltArchivi.CntArcVal1 = Oggi() - c.giorni;
    // Stays false when no window opens, which is what the rows without a window expect.
    bool periodico = false;
    if (c.finestra)
      qortest::Script<TFormCntArc>([&](TFormCntArc& f) { periodico = f.Label3.Visible; });
    // The main window's show step calls the registered routine with 0.
    RegistraServiziAvvio();
    // The routine is reached through the service table, so RegistraServiziAvvio has to fill it
    // first.
    Chiama(ServiziAvvio.ControllaIntegritaArchivi, 0);
    EXPECT_EQ(ModalDriver::ShownOf("TFormCntArc").size(), c.finestra ? 1u : 0u);
    EXPECT_EQ(periodico, c.finestra) << "the periodic caption shows at start-up";
    // Closed without "Controlla": nothing ran, the last check stays.
    EXPECT_EQ(UltArchivi.CntArcVal1, Oggi() - c.giorni);
  }
}

TEST_F(CntArcTest, TheMenuItemOpensTheWindowOnTheServerOnly) {
  RegistraServiziAvvio();
  TForm1 principale;
  TMenuItem* voce = principale.Voce("Utilità/Controllo Archivi");
  ASSERT_TRUE(voce);
  ASSERT_NO_FATAL_FAILURE(Rete(2));
  voce->Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCntArc").empty());
  EXPECT_TRUE(Mostrato("Opzione utilizzabile solo dal Server"));
  ModalDriver::Reset();
  ::Rete.NumPostazione = 1;
  ::Rete.PrimaPostazioneOk = true;
  // Starts as true so that the false expected below can only come from the script having run.
  bool periodico = true;
  std::string avviso;
  qortest::Script<TFormCntArc>([&](TFormCntArc& w) {
    periodico = w.Label3.Visible;
    avviso = w.Label_att.Caption;
  });
  UltArchivi.CntArcVal1 = CompattaData(3, 4, 2026);
  // Two minutes and five seconds, shown in the notice as 00:02:05.
  UltArchivi.CntArcVal2 = EncodeTime(0, 2, 5, 0);
  voce->Click();
  ASSERT_EQ(ModalDriver::ShownOf("TFormCntArc").size(), 1u);
  EXPECT_FALSE(periodico);
  EXPECT_EQ(avviso, "Attenzione!\nL'operazione può richiede alcuni minuti \n(ultimo controllo " +
                        FormattaDataCompatta(CompattaData(3, 4, 2026)) + " tempo impiegato 00:02:05)");
  // Single-user use: the menu opens it too.
  ModalDriver::Reset();
  ::Rete = RecRete{};
  voce->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormCntArc").size(), 1u);
}

// The year fields follow the documents box alone, while the button stays visible as long as either
// box is ticked. The steps try archives alone, neither box, and documents alone.
TEST_F(CntArcTest, TheWindowsControlsFollowTheBoxes) {
  TFormCntArc f;
  // The window is built but not shown, so its first state is worked out by an explicit call. After
  // that, changing a box is enough to update the controls.
  f.AggiornaVisibilita();
  EXPECT_EQ(f.Caption, "Controllo integrità degli Archivi");
  EXPECT_EQ(f.HelpContext, 43);
  EXPECT_TRUE(f.CheckBox_Ana.Checked);
  EXPECT_TRUE(f.CheckBox_Doc.Checked);
  // Both years start from the fixed clock's year.
  EXPECT_EQ(f.SpinEdit_da.Value, 2026);
  EXPECT_EQ(f.SpinEdit_a.Value, 2026);
  EXPECT_TRUE(f.BitBtn_Controlla.Default);
  EXPECT_FALSE(f.Label3.Visible);
  f.CheckBox_Doc.Checked = false;
  EXPECT_FALSE(f.SpinEdit_da.Visible);
  EXPECT_FALSE(f.Label2.Visible);
  EXPECT_TRUE(f.BitBtn_Controlla.Visible);
  f.CheckBox_Ana.Checked = false;
  EXPECT_FALSE(f.BitBtn_Controlla.Visible);
  f.CheckBox_Doc.Checked = true;
  EXPECT_TRUE(f.SpinEdit_da.Visible);
  EXPECT_TRUE(f.BitBtn_Controlla.Visible);
}

TEST_F(CntArcTest, TwoClientsWithOneCodeTheSecondIsGivenANewOne) {
  ArchiviPuliti();
  // Replaces the clean clients archive. Rossi keeps 4, and Bianchi gets 6 and not 5, because Verdi
  // already holds 5 and a new code is one above the highest in use.
  Archivio(ArchClienti, AClienti7, "CLIENTI", {{"Rossi", 4}, {"Bianchi", 4}, {"Verdi", 5}});
  // The items and the fourth archive have repeated codes too: all are repaired in one run.
  Archivio(ArchArticoli, AArticoli78, "ARTICOLI", {{"A1", 9}, {"A2", 9}});
  Archivio(ArchPersonale, APersonale78, "CONTATTI", {{"Neri", 2}, {"Gialli", 2}});
  // The fourth archive is optional, so it is given a name here besides its records.
  StatoArchivi.NomeArchPersonale = "CONTATTI";
  Controlla(true, false);
  ControllaIntegritaArchivi(true);

  EXPECT_EQ(ArchClienti->PE->CodiceInt, 4);
  EXPECT_EQ(ArchClienti->PE->Psucc->CodiceInt, 6);
  EXPECT_EQ(CodiceSuDisco(ArchClienti, 1), 6) << "the record is rewritten";
  EXPECT_EQ(CodiceSuDisco(ArchClienti, 0), 4);
  EXPECT_EQ(ArchArticoli->PE->Psucc->CodiceInt, 10);
  EXPECT_EQ(ArchPersonale->PE->Psucc->CodiceInt, 3);
  const auto righe = Elenco();
  // Stops the test before the first two lines are read from a list that is too short.
  ASSERT_GE(righe.size(), 2u);
  EXPECT_EQ(righe[0], "***** Errori su archivio " + LeggiNomeArchivio(ArchClienti) + " rilevati il " +
                          FormattaData(20, 5, 2026));
  EXPECT_NE(righe[1].find("Rossi"), std::string::npos);
  EXPECT_NE(righe[1].find("  =  "), std::string::npos);
  // The marker is 13 characters long, counting its leading space, so this compares the very end of
  // the line.
  EXPECT_EQ(righe[1].substr(righe[1].size() - 13), " (modificato)");
  EXPECT_TRUE(InElenco("***** Errori su archivio " + LeggiNomeArchivio(ArchArticoli)));
  EXPECT_TRUE(InElenco("***** Errori su archivio " + LeggiNomeArchivio(ArchPersonale)));
  EXPECT_FALSE(InElenco(">>> Controllati [")) << "no documents were checked";
  // The list, then both closing messages.
  ASSERT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg")[0].Caption, "Controllo archivi");
  const auto m = Messaggi();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[0].find("Uscire dal programma e rientrare per consentire la riattivazione degli archivi"), std::string::npos);
  EXPECT_NE(m[1].find("Si consiglia di controllare successivamente gli Estratti Conti dei clienti e/o fornitori duplicati"),
            std::string::npos);
  // A completed check stores today's date, unlike a window closed without pressing "Controlla".
  EXPECT_EQ(UltArchivi.CntArcVal1, Oggi());

  // Only the items repeated: no advice about statements.
  ModalDriver::Reset();
  // The first run already repaired the clients and the fourth archive, so only the items are
  // repeated now and only the restart message is left.
  Archivio(ArchArticoli, AArticoli78, "ARTICOLI", {{"A1", 3}, {"A2", 3}});
  Controlla(true, false);
  ControllaIntegritaArchivi(true);
  EXPECT_EQ(Messaggi().size(), 1u);
}

TEST_F(CntArcTest, AnArchiveWhoseLockIsRefusedIsNotRepairedAndListedAsNotChecked) {
  ArchiviPuliti();
  Archivio(ArchClienti, AClienti7, "CLIENTI", {{"Rossi", 4}, {"Bianchi", 4}});
  ASSERT_NO_FATAL_FAILURE(Rete(1));
  // Another station writes the clients archive: the retries end, "No" to both questions.
  ImpostaSlot(TrovaNumeroBlocco(ArchClienti), 10000);
  // Prepares two answers, one for each question asked when the lock cannot be had.
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, 2);
  Controlla(true, false);
  ControllaIntegritaArchivi(true);

  EXPECT_EQ(ArchClienti->PE->Psucc->CodiceInt, 4);
  // The slot is freed first, because CodiceSuDisco has to open the same archive.
  ImpostaSlot(TrovaNumeroBlocco(ArchClienti), 0);
  EXPECT_EQ(CodiceSuDisco(ArchClienti, 1), 4) << "nothing was written";
  EXPECT_TRUE(InElenco("***** Archivio " + LeggiNomeArchivio(ArchClienti) + " non controllato"));
  EXPECT_FALSE(InElenco("(modificato)"));
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u) << "the list is shown";
  EXPECT_FALSE(Mostrato(kPulito));
  // Nothing was repaired, so there is no reason to ask for a restart.
  EXPECT_FALSE(Mostrato("Uscire dal programma"));
  // The other archives were checked, each lock released.
  for (RecArchivio* a : {ArchFornitori, ArchArticoli}) {
    // Both sides of the release are checked: the archive's own count of openings and its slot in
    // the shared file.
    EXPECT_EQ(a->NUM_APRI, 0);
    EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", TrovaNumeroBlocco(a)), 0);
  }
}

TEST_F(CntArcTest, ANewCodeIsNeverOneThatAnotherStationAppendedMeanwhile) {
  ArchiviPuliti();
  Archivio(ArchClienti, AClienti7, "CLIENTI", {{"Rossi", 4}, {"Bianchi", 4}});
  ASSERT_NO_FATAL_FAILURE(Rete(1));
  // Another station appended a client with code 5 after this one read the list.
  ASSERT_TRUE(ApriArchivio(ArchClienti, true, false));
  int32_t codice = 5;
  // The blank record carrying code 5 goes into the file only. The list in memory still holds just
  // the two clients with code 4.
  AccodaAnagrafica(ArchClienti, std::string(LunghezzaRigaVuota, ' '), codice, false);
  // Closed before the check starts, so that this opening does not stand in the way of the check's
  // own lock.
  CHIUDI_ARC_REC(ArchClienti);
  // Sets the highest known code back to what this station saw before the append. Counting on from
  // it would give 4 + 1 = 5, which the file already holds, so the expected 6 shows that the file's
  // codes are taken into account.
  ArchClienti->MAX_NUMCOD_EL = 4;
  Controlla(true, false);
  ControllaIntegritaArchivi(true);
  EXPECT_EQ(ArchClienti->PE->Psucc->CodiceInt, 6);
  EXPECT_EQ(CodiceSuDisco(ArchClienti, 1), 6);
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", TrovaNumeroBlocco(ArchClienti)), 0) << "released";
}

TEST_F(CntArcTest, DocumentsKeysAgainstHeadersAndLineChains) {
  ArchiviPuliti();
  Fatture2024();
  // A clean run over 2024 counts the documents read.
  Controlla(true, true);
  ControllaIntegritaArchivi(true);
  ASSERT_EQ(Messaggi().size(), 1u);
  // Position 0 means that the message begins with this text. The number of documents that follows
  // is left open.
  EXPECT_EQ(Messaggi()[0].find("Controllo Terminato (controllati "), 0u) << Messaggi()[0];
  EXPECT_NE(Messaggi()[0].find(" documenti), " + std::string(kPulito)), std::string::npos) << Messaggi()[0];
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAgg").empty());
  // A run without findings leaves no error list behind.
  EXPECT_FALSE(FileExists(CreaNomeErroriArchivio()));

  // A header whose progressive differs from its key.
  ModalDriver::Reset();
  std::string t = ReadFileBytes(NomeFattura("TST"));
  // One byte is overwritten and the file keeps its size, so the finding has to come from comparing
  // contents. The file must be longer than this offset.
  t[2977] = 5;
  WriteFileBytes(NomeFattura("TST"), t);
  // The caller's document context comes back.
  DocAttivo.TipoDocAttivo = 6;
  // Type, year, series and number all differ from the set being checked, so a value the check
  // failed to restore would show up below.
  DocAttivo.AnnoLavoro = 2025;
  ImpostaBollettario(2);
  DocAttivo.NumDocAttivo = 17;
  Controlla(false, true);
  ControllaIntegritaArchivi(true);
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 6u);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2025);
  EXPECT_EQ(LeggiBollettario(), 2);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 17);
  EXPECT_TRUE(InElenco("Fatture di Vendita Anno 2024/A k="));
  EXPECT_TRUE(InElenco(" nella Testata (Key="));
  EXPECT_TRUE(InElenco(") - (Test="));
  EXPECT_TRUE(InElenco(">>> Controllati [ - "));
  EXPECT_TRUE(InElenco("Fatture di Vendita 2024/A("));
  const auto righe = Elenco();
  ASSERT_FALSE(righe.empty());
  // Searching backwards from position 0 makes this a test of the line's beginning: the summary is
  // the last line of the list.
  EXPECT_EQ(righe.back().rfind(">>> ", 0), 0u);
  EXPECT_NE(righe.back().find(" doc. controllati, 1  con errore nella Testata,"), std::string::npos) << righe.back();
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u);
  // Document errors are reported through the list alone. The closing messages seen in the other
  // tests belong to repaired codes or to a clean run.
  EXPECT_TRUE(Messaggi().empty()) << "no archive had repeated codes";

  // From-year after to-year: no document is checked.
  ModalDriver::Reset();
  // The altered header is still on disk, yet the run ends clean because the range from 2025 to
  // 2024 is empty. The message then carries no count of documents.
  Controlla(false, true, 2025, 2024);
  ControllaIntegritaArchivi(true);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Controllo Terminato, " + std::string(kPulito)), std::string::npos) << Messaggi()[0];
}

TEST_F(CntArcTest, FilesThatExistButCannotBeOpenedAreFindings) {
  ArchiviPuliti();
  Fatture2024();
  // The line file cannot be opened: a folder stands in its place.
  DeleteFile(NomeFattura("DTT"));
  ASSERT_TRUE(ForceDirectories(NomeFattura("DTT")));
  Controlla(false, true);
  ControllaIntegritaArchivi(true);
  EXPECT_TRUE(InElenco("Fatture di Vendita Anno 2024/A dettaglio non controllato: impossibile aprire il file "));
  EXPECT_FALSE(Mostrato(kPulito));
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u);

  // Nor the key file.
  ModalDriver::Reset();
  // The line file is still a folder too, so both files of the set are now unusable.
  DeleteFile(NomeFattura("KEY"));
  ASSERT_TRUE(ForceDirectories(NomeFattura("KEY")));
  Controlla(false, true);
  ControllaIntegritaArchivi(true);
  EXPECT_TRUE(InElenco("Fatture di Vendita Anno 2024/A non controllato: impossibile aprire il file "));
  EXPECT_FALSE(Mostrato(kPulito));

  // Sets that do not exist (every other kind, series and year) are no finding.
  const auto righe = Elenco();
  // Exactly one line is expected: an unusable key file ends the check of that set, so its line
  // file is not reported as well, and the finding of the previous run is not carried over into the
  // new list.
  EXPECT_EQ(std::count_if(righe.begin(), righe.end(),
                          [](const std::string& r) { return r.find("non controllato") != std::string::npos; }),
            1);
}

TEST_F(CntArcTest, ADocumentSetLockedByAnotherStationIsNotChecked) {
  ArchiviPuliti();
  Fatture2024();
  ASSERT_NO_FATAL_FAILURE(Rete(1));
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  ImpostaBollettario(0);
  // The slot is worked out from the active context, so type, year and series have to be set before
  // this call.
  const int slot = CalcolaSlotDocumenti();
  ImpostaSlot(slot, 10000);
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, 2);
  Controlla(false, true);
  ControllaIntegritaArchivi(true);
  EXPECT_TRUE(InElenco("Fatture di Vendita Anno 2024/A non controllato: archivio occupato"));
  EXPECT_FALSE(Mostrato(kPulito));
  // Giving up on a lock must not clear a slot that belongs to another station.
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", slot), 10000) << "the holder's lock is left alone";

  // Free again: read under the shared lock, which is released afterwards.
  ModalDriver::Reset();
  ImpostaSlot(slot, 0);
  Controlla(false, true);
  ControllaIntegritaArchivi(true);
  EXPECT_TRUE(Mostrato(kPulito));
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", slot), 0);
}

TEST_F(CntArcTest, TheMaintenancePageListsTheRecordsOfALineFile) {
  Fatture2024();
  TFormCntArc f;
  f.ImpostaAvviso();
  // The handler is called directly, with the label as its sender, to reach the maintenance page as
  // a double click would.
  f.Label_att.OnDblClick(&f.Label_att);
  EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet2);
  // Multiplied before dividing, because these are whole numbers: 75 / 100 on its own would give 0.
  EXPECT_EQ(f.Width, Screen->Width * 75 / 100);
  EXPECT_EQ(f.Height, Screen->Height * 80 / 100);
  EXPECT_EQ(f.Left, 0);
  EXPECT_EQ(f.Top, 0);
  EXPECT_EQ(f.StringGrid1.Cells(kCnCodice, 0), "CodArt");
  // Widths are compared with the record column and not with fixed pixel values.
  EXPECT_EQ(f.StringGrid1.ColWidths(kCnCodice), 2 * f.StringGrid1.ColWidths(kCnRec));
  EXPECT_EQ(f.StringGrid1.ColWidths(kCnDescrizione), 4 * f.StringGrid1.ColWidths(kCnRec));
  f.SpinEdit1.Value = 2024;
  f.RadioGroup_Boll.ItemIndex = 0;
  // The radio groups count from 0, so the first entry here corresponds to document type 1 in
  // Fatture2024.
  f.RadioGroup_Doc.ItemIndex = 0;
  f.Button_leggi.Click();
  // The expected number of records comes from the file's size divided by the length of one line
  // record.
  const int64_t n = static_cast<int64_t>(ReadFileBytes(NomeFattura("DTT")).size() / DIM_DETTAGLIO_DOC);
  ASSERT_GT(n, 0);
  // Row 0 holds the headings, so n records need n + 1 rows, and row r shows record r - 1.
  EXPECT_EQ(f.StringGrid1.RowCount(), n + 1);
  EXPECT_EQ(f.StringGrid1.Cells(kCnRec, 1), "0");
  EXPECT_EQ(f.StringGrid1.Cells(kCnRec, static_cast<int>(n)), std::to_string(n - 1));
  EXPECT_FALSE(f.StringGrid1.Cells(kCnStato, 1)().empty());
  // A set without a line file: the grid stays empty.
  f.SpinEdit1.Value = 2023;
  f.Button_leggi.Click();
  // The rows of the previous reading are gone: what remains is the heading and one blank row.
  EXPECT_EQ(f.StringGrid1.RowCount(), 2);
  EXPECT_EQ(f.StringGrid1.Cells(kCnRec, 1), "");
}

}  // namespace
