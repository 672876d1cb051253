// Cancelling, refreshing and checking a series of stored documents: the records marked in both
// sets, the numbering afterwards, "TUTTI", a missing line file, the refresh of the header
// questions, the check list, and the window's presets by kind and mode.
#include "documents/qoCancDc.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDcForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Stored documents of kind 1 for 2024 in the test's data folder, with helpers that read the files
// directly. Going past the global current document lets a test check what is really on disk in
// both sets.
class CancDcTest : public qortest::ArchiviTest {
 protected:
  // Folder, year and kind are set before the series is chosen. A test that changes the kind
  // afterwards has to choose the series again, as the one on orders does.
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
  }
  // The waiting window is released before the base class takes the environment down.
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // Document n dated day/month with one line, raising the last number.
  static void Documento(int32_t n, const std::string& nome, int giorno = 1, int mese = 1) {
    // The recipient's code is 100 + n and the item is "ART" followed by n, which lets later checks
    // work both out from the number. A VAT number is always set, so the check has nothing to
    // report on it by default. A failed assertion leaves just this helper, not the test that
    // called it.
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(100 + n, nome)
                    .NumeroStampato()
                    .Data(giorno, mese, 2024)
                    .Testata([](RecTestataDoc& t) { t.PartitaIva = "01234567890"; })
                    .Riga({"ART" + std::to_string(n), 1})
                    .Salva());
  }
  // Document n is dated n January, so dates rise with the numbers and the date check passes. The
  // day is n itself, so ultimo may not go above 31.
  static void Serie(int32_t ultimo) {
    for (int32_t n = 1; n <= ultimo; ++n) Documento(n, "Cliente " + std::to_string(n), n, 1);
  }
  // Reads record n of the key file, where the record number is the document number. gemello picks
  // the second of the two sets; the global key is left alone.
  static RecChiaveDoc Chiave(int32_t n, bool gemello) {
    TQorFile f;
    EXPECT_TRUE(f.OpenRead(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC));
    // ReadAt is given no length, so the buffer has to hold a whole record of the size the file was
    // opened with.
    std::string b(DIM_CHIAVE_DOC, '\0');
    EXPECT_TRUE(f.ReadAt(n, b.data()));
    RecChiaveDoc k;
    LeggiChiaveRecord(TRecBuf(b), k);
    return k;
  }
  // Status byte of record r of a file of the set.
  static char Stato(const char* est, int size, int32_t r, bool gemello) {
    // size must be the record size of that file: it fixes both where record r starts and which
    // byte is the last, and the last is the status.
    TQorFile f;
    EXPECT_TRUE(f.OpenRead(CreaNomeFileDoc(est, gemello), size));
    std::string b(static_cast<size_t>(size), '\0');
    EXPECT_TRUE(f.ReadAt(r, b.data()));
    return b.back();
  }
  // Overwrites the current document number as a side effect, so a test has to set NumDocAttivo
  // again before it reads a given document.
  static int32_t Prossimo() {
    LeggiProssimoNumero();
    return DocAttivo.NumDocAttivo;
  }
  // Texts of the message and question windows shown since the last ModalDriver::Reset, oldest
  // first. Without a reset, those of an earlier step would be counted too.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(CancDcTest, DeletingMarksKeyHeaderAndLinesInBothSetsAndFreesTheNumbers) {
  Serie(20);
  // Records of document 6 in each set before the deletion.
  const RecChiaveDoc principale = Chiave(6, false), gemella = Chiave(6, true);
  ModalDriver::Reset();
  ASSERT_TRUE(CancellaDocumenti(5, 7));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Cancellati Documenti: 5 6 7"});
  for (bool gemello : {false, true}) {
    for (int32_t n = 5; n <= 7; ++n) EXPECT_EQ(Chiave(n, gemello), ChiaveAzzerata()) << n << gemello;
    // Deleting clears the key, and with it the positions of the header and line records, so they
    // are looked up in the copy taken beforehand.
    const RecChiaveDoc& k = gemello ? gemella : principale;
    EXPECT_EQ(Stato("TST", DIM_TESTATA_DOC, k.RecordTestata, gemello), 'A');
    EXPECT_EQ(Stato("DTT", DIM_DETTAGLIO_DOC, k.RecordRiga, gemello), 'A');
    EXPECT_EQ(Chiave(8, gemello).Stato, 'N') << "the next document stays";
  }
  // Document 20 is still the last, so the gap at 5 to 7 does not change the proposal.
  EXPECT_EQ(Prossimo(), 21) << "numbers inside the series stay where they are";
  // The deleted number offers itself for a new document.
  DocAttivo.NumDocAttivo = 6;
  AzzeraChiave();
  LeggiTestataDocumento();
  EXPECT_TRUE(ChiaveLibera(ChiaveDoc));
  // The deletion is also logged. The text is searched for inside the last line, since more may
  // stand before it.
  const auto log = qortest::ReadLines(dati + CreaNomeFileLog(2));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Cancellati Documenti: 5 6 7 (" + LeggiNomeTipoDoc() + ") " + FormattaSiglaFileDoc()),
            std::string::npos)
      << log.back();

  // The last three: the series proposes 18 again.
  ModalDriver::Reset();
  ASSERT_TRUE(CancellaDocumenti(18, 20));
  // With 18 to 20 gone the last document is 17, so numbering goes on from there and not from the
  // older gap at 5.
  EXPECT_EQ(Prossimo(), 18);
  // One document, and a range past the end is cut at the last record.
  ModalDriver::Reset();
  ASSERT_TRUE(CancellaDocumenti(2, 2));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Cancellato Documento N. 2"});
  ModalDriver::Reset();
  // Both ends lie beyond the numbers in use, so nothing is left to delete: the call returns false
  // and shows no message.
  EXPECT_FALSE(CancellaDocumenti(30, 40));
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(CancDcTest, AMissingLineFileLeavesThatSetUntouched) {
  Serie(3);
  DeleteFile(CreaNomeFileDoc("DTT", false));
  // Taken before the attempt and compared byte for byte afterwards, so even one key marked before
  // the line file was missed would show.
  const std::string chiavi = qortest::ReadFileBytes(CreaNomeFileDoc("KEY", false));
  ModalDriver::Reset();
  EXPECT_FALSE(CancellaDocumenti(2, 2));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{
                            "Errore: Attenzione! Archivio dettaglio documento non trovato, cancellazione annullata."});
  EXPECT_EQ(qortest::ReadFileBytes(CreaNomeFileDoc("KEY", false)), chiavi);
}

TEST_F(CancDcTest, AllDocumentsAfterTheQuestionRemoveTheFilesAndNumberingRestarts) {
  Serie(3);
  // Answering No returns false and leaves the files in place.
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  EXPECT_FALSE(CancellaTuttiDocumenti(3));
  EXPECT_TRUE(FileExists(CreaNomeFileDoc("KEY", false)));
  // Drops the first question, so the two messages counted below both belong to the second attempt.
  ModalDriver::Reset();
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button1_si.Click(); });
  EXPECT_TRUE(CancellaTuttiDocumenti(3));
  const auto domande = Messaggi();
  ASSERT_EQ(domande.size(), 2u);
  EXPECT_EQ(domande[0], "Confermi la cancellazione di tutti i documenti relativi all'anno 2024" +
                            FormattaNomeBollettarioDoc());
  EXPECT_EQ(domande[1], "Cancellati Documenti: 1 2 3");
  for (const char* est : {"TST", "KEY", "DTT", "DSV", "NID", "DAT"})
    EXPECT_FALSE(FileExists(CreaNomeFileDoc(est, false))) << est;
  for (const char* est : {"TST", "KEY", "DTT", "NID", "DAT"}) EXPECT_FALSE(FileExists(CreaNomeFileDoc(est, true))) << est;
  // With no key file left there is no last number to go on from, so the series starts again at 1.
  EXPECT_EQ(Prossimo(), 1);
}

TEST_F(CancDcTest, RefreshingQuestionsSkipsNumbersWithoutADocument) {
  Serie(2);
  // Leaves number 3 as a gap inside the range refreshed below.
  Documento(4, "Quarto");
  ParametriDocumento.DatiTestataDoc[0].DidascaliaDato = "Vettore";
  ParametriDocumento.DatiTestataDoc[32].DidascaliaDato = "Ultima";
  // The last argument chooses what is refreshed: true for the header questions, false for the
  // analysis data used further down.
  AggiornaDocumenti(1, 4, true);
  for (int32_t n : {1, 2, 4}) {
    DocAttivo.NumDocAttivo = n;
    // Each document is read back from its file, so the new questions are shown to have been saved
    // and not just set in memory.
    ASSERT_TRUE(LeggiDocumento());
    EXPECT_EQ(TestataDoc.Domande[0], "Vettore") << n;
    EXPECT_EQ(TestataDoc.Domande[32], "Ultima") << n;
  }
  DocAttivo.NumDocAttivo = 3;
  AzzeraChiave();
  LeggiTestataDocumento();
  EXPECT_TRUE(ChiaveLibera(ChiaveDoc)) << "a free number stays free";
}

TEST_F(CancDcTest, TheCheckListsEachFindingAndCountsThem) {
  // Dates run 10, 12, 11 February, so 7 is older than 6 and is the one finding. Numbers 1 to 4 are
  // never saved, which the second check uses.
  Documento(5, "Cinque", 10, 2);
  Documento(6, "Sei", 12, 2);
  Documento(7, "Sette", 11, 2);
  ModalDriver::Reset();
  EXPECT_EQ(ControllaDocumenti(5, 7, true, true, true), 1);
  const auto righe = qortest::ReadLines(CreaNomeErroriArchivio());
  // A heading, one line for each finding, and a closing count, which has its own wording for a
  // single error.
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_NE(righe[0].find(" - Controllo " + LeggiNomeTipoDoc() + " anno 24 bollettario A (Partita IVA - N. doc. - "
                                                                    "Data doc.)"),
            std::string::npos)
      << righe[0];
  EXPECT_EQ(righe[1], "Il documento N. 7 ha la data non in successione (doc. 6 12/02/2024   doc. 7 11/02/2024)");
  EXPECT_EQ(righe[2], "Trovato un solo errore");
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u) << "the list is shown";

  // A missing document, a number that differs, a recipient without VAT number: each one line.
  DocAttivo.NumDocAttivo = 6;
  ASSERT_TRUE(LeggiDocumento());
  // The header now says 60 while the document is still stored under 6, which is the mismatch the
  // check has to report.
  TestataDoc.NumeroDoc = 60;
  TestataDoc.NumeroDocTesto.clear();
  TestataDoc.PartitaIva.clear();
  ASSERT_TRUE(SalvaDocumento(false));
  ModalDriver::Reset();
  // Document 4 gives one finding and document 6 gives two; document 5 has none. With heading and
  // count that makes five lines.
  EXPECT_EQ(ControllaDocumenti(4, 6, true, true, false), 3);
  const auto altre = qortest::ReadLines(CreaNomeErroriArchivio());
  ASSERT_EQ(altre.size(), 5u);
  EXPECT_EQ(altre[1], "Il documento N. 4 è inesistente");
  EXPECT_EQ(altre[2], "Il Cliente Sei è senza Partita IVA e Codice Fiscale nel doc. 6");
  EXPECT_EQ(altre[3], "Il documento N. 6 ha il numero Fattura non corrispondente (N. Fattura = 60)");
  EXPECT_EQ(altre[4], "Trovati 3 errori");

  ModalDriver::Reset();
  // Without findings a message takes the place of the list.
  EXPECT_EQ(ControllaDocumenti(5, 5, true, true, true), 0);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Fine controllo documenti. Nessun errore trovato."});
}

// A document whose set another station holds is told as in use, not damaged, and not counted
// among the errors; once the set is free the same check finds nothing.
TEST_F(CancDcTest, TheCheckTellsADocumentInUseOnAnotherStationAsSuch) {
  Serie(2);
  ASSERT_TRUE(qortest::ApriRete(3));
  // Two signal names keep the processes in step: one says the lock is held, the other that it may
  // be let go.
  const std::string presa = dati + "presa", fine = dati + "fine";
  // The other station is a separate process. It ends with 1 if it cannot take the lock, so the
  // exit code checked below also proves that the documents were really held.
  const pid_t altra = qortest::AvviaPostazione(2, [&] {
    if (BloccaDocumentiScrittura()) return 1;
    qortest::Segnala(presa);
    qortest::AttendiSegnale(fine);
    SbloccaDocumenti();
    return 0;
  });
  // The check may start only once the lock is held; otherwise it could find the documents free.
  ASSERT_TRUE(qortest::AttendiSegnale(presa));
  ModalDriver::Reset();
  // The answer has to be ready before the check begins, because the question comes up inside that
  // call.
  qortest::Rispondi(false, -1);  // "Archivio occupato, riprovare": No
  SetSleepHook([](int) {});      // the retries before the question
  // Returns 0 although neither document could be read: documents in use are listed but are not
  // errors.
  EXPECT_EQ(ControllaDocumenti(1, 2, false, false, false), 0);
  // The hook is global, so the real wait is put back before anything else runs.
  SetSleepHook(nullptr);
  // The child waits for this signal, so it has to be given before its exit is awaited, or both
  // would wait for each other. Once the child has ended, the lock is free for the second check.
  qortest::Segnala(fine);
  EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
  const auto righe = qortest::ReadLines(CreaNomeErroriArchivio());
  // Heading, one line for each of the two documents, the count of those not checked, and a closing
  // line that speaks only of the checked ones.
  ASSERT_EQ(righe.size(), 5u) << ::testing::PrintToString(righe);
  EXPECT_EQ(righe[1], "Il documento N. 1 è in uso su un'altra postazione: non controllato");
  EXPECT_EQ(righe[2], "Il documento N. 2 è in uso su un'altra postazione: non controllato");
  EXPECT_EQ(righe[3], "Documenti non controllati perché in uso su un'altra postazione: 2. Ripetere il controllo "
                      "quando sono liberi.");
  EXPECT_EQ(righe[4], "Nessun errore trovato nei documenti controllati");
  for (const std::string& r : righe) EXPECT_EQ(r.find("danneggiato"), std::string::npos) << r;
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u) << "the list is shown";
  ModalDriver::Reset();
  EXPECT_EQ(ControllaDocumenti(1, 2, false, false, false), 0);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Fine controllo documenti. Nessun errore trovato."});
  qortest::ChiudiRete();
}

TEST_F(CancDcTest, TheWindowPresetsItsChoicesByKindAndMode) {
  // In check mode the preset boxes depend on the kind: 2 has VAT number, number and date, 3 the
  // last two, 7 the date alone, 5 none. The two kinds of order and the two of invoice share a
  // title, so the title alone does not tell them apart.
  struct Caso {
    TipoDocumento tipo;
    int modo;
    std::string caption, titolo;
    bool piva, num, data;
  } casi[] = {
      {1, ModoCancellaDoc, "Cancella Documenti", "Cancella Fatture", false, false, false},
      {2, ModoControllaDoc, "Controllo dei dati dei Documenti", "Controlla Documenti di Trasporto", true, true, true},
      {3, ModoControllaDoc, "Controllo dei dati dei Documenti", "Controlla Ordini", false, true, true},
      {5, ModoControllaDoc, "Controllo dei dati dei Documenti", "Controlla Fatture", false, false, false},
      {7, ModoControllaDoc, "Controllo dei dati dei Documenti", "Controlla Ordini", false, false, true},
      {2, ModoAggiornaDomande, "Aggiorna Domande Testata", "Aggiorna Documenti di Trasporto", false, false, false},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    // The expectations sit inside the script and would pass unseen if the window never opened;
    // this flag shows that it did.
    bool visto = false;
    qortest::Script<TFormCancDc>([&](TFormCancDc& w) {
      visto = true;
      EXPECT_EQ(w.Caption, c.caption);
      EXPECT_EQ(w.Label4.Caption, c.titolo);
      // Each mode shows its own action button and hides the other two.
      EXPECT_EQ(w.BitBtn1.Visible, c.modo == ModoCancellaDoc);
      EXPECT_EQ(w.BitBtn_contr.Visible, c.modo == ModoControllaDoc);
      EXPECT_EQ(w.BitBtn_agg.Visible, c.modo == ModoAggiornaDomande);
      if (c.modo == ModoControllaDoc) {
        // The check starts on the choice that covers all documents, while deletion, tested below,
        // starts on the single one.
        EXPECT_TRUE(w.RadioButton3.Checked);
        EXPECT_EQ(w.CheckBox_Piva.Checked, c.piva) << c.tipo;
        EXPECT_EQ(w.CheckBox_Num.Checked, c.num) << c.tipo;
        EXPECT_EQ(w.CheckBox_Data.Checked, c.data) << c.tipo;
      }
      w.BitBtn2.Click();
    });
    ApriCancellaDocumenti(c.tipo, c.modo);
    EXPECT_TRUE(visto);
  }
}

TEST_F(CancDcTest, TheWindowDeletesTheChosenRangeAndShowsTheSingleDocument) {
  Serie(4);
  DocAttivo.AnnoContabile = 2024;
  // The window opens on the last document of the series and shows its recipient, so the user sees
  // what would be deleted.
  qortest::Script<TFormCancDc>([](TFormCancDc& w) {
    EXPECT_TRUE(w.RadioButton1.Checked);
    EXPECT_EQ(w.RadioButton1.Caption, "solo il documento N.");
    EXPECT_EQ(w.SpinEdit4.Value, 4);
    EXPECT_EQ(w.RadioButton3.Caption, "TUTTI   i  documenti (4)");
    EXPECT_EQ(w.Label5.Caption, "Cliente 4");
    // Choosing a range swaps the single number field for the range fields at once, before any
    // value is entered.
    w.RadioButton2.Checked = true;
    EXPECT_TRUE(w.SpinEdit1.Visible);
    EXPECT_FALSE(w.SpinEdit4.Visible);
    w.SpinEdit1.Value = 2;
    w.SpinEdit2.Value = 3;
    w.BitBtn1.Click();
  });
  ApriCancellaDocumenti(1, ModoCancellaDoc);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Cancellati Documenti: 2 3"});
}

// "solo i Documenti" over a range holding posted documents names them and their postings first;
// No deletes nothing, Sì deletes as before. A range of unposted documents is not asked about.
TEST_F(CancDcTest, DeletingOnlyThePostedDocumentsAsksFirst) {
  Serie(4);
  // Posts two of the four documents: 0x03 sets the two bits named in the question as Magazzino and
  // Estratto Conto, 0x08 the one named Scadenzario. Documents 1 and 4 stay unposted.
  for (auto [n, bit] : {std::pair{2, 0x03}, {3, 0x08}}) {
    DocAttivo.NumDocAttivo = n;
    // Key and header are cleared before the read. The header alone is then saved back, as the
    // lines do not change.
    AzzeraChiave();
    AzzeraTestata();
    ASSERT_TRUE(LeggiTestataDocumento());
    TestataDoc.Aggiornamenti = static_cast<uint8_t>(bit);
    ASSERT_TRUE(SalvaTestataDocumento());
  }
  DocAttivo.AnnoContabile = 2024;
  // This only queues the script; the window is opened by the caller. The bounds are captured by
  // value because the script runs after this lambda has returned.
  const auto intervallo = [](int32_t da, int32_t a) {
    qortest::Script<TFormCancDc>([=](TFormCancDc& w) {
      w.RadioButton2.Checked = true;
      w.SpinEdit1.Value = da;
      w.SpinEdit2.Value = a;
      w.BitBtn1.Click();
    });
  };
  const std::string domanda =
      "Documenti già aggiornati: N. 2 (Magazzino, Estratto Conto), N. 3 (Scadenzario). Cancellando solo i documenti i "
      "loro aggiornamenti restano (magazzino, estratto conto, scadenze, prima nota); per toglierli usare la "
      "cancellazione del documento con i suoi aggiornamenti. Confermi cancellazione";
  intervallo(1, 4);
  // Answers the question that comes up once the script has pressed the delete button.
  qortest::Rispondi(false);
  ApriCancellaDocumenti(1, ModoCancellaDoc);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{domanda});
  // No stops the whole range: document 4 is not posted and would need no question, yet it stays as
  // well.
  EXPECT_EQ(Chiave(2, false).Stato, 'N');
  EXPECT_EQ(Chiave(4, false).Stato, 'N');
  ModalDriver::Reset();
  // No answer is queued, since an unposted document goes straight to the closing message.
  intervallo(4, 4);
  ApriCancellaDocumenti(1, ModoCancellaDoc);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Cancellato Documento N. 4"});
  ModalDriver::Reset();
  intervallo(1, 3);
  qortest::Rispondi(true);
  ApriCancellaDocumenti(1, ModoCancellaDoc);
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{domanda, "Cancellati Documenti: 1 2 3"}));
}

}  // namespace

namespace {

// An order not yet transferred gives its committed quantities back to the items when it is
// deleted; one already carried into a delivery note or invoice gave them up then, so it does not.
TEST_F(CancDcTest, AnOrderGivesBackItsCommittedQuantitiesUnlessTransferred) {
  // Item A1 starts with 10 committed, a quantity that already stands for the orders created below:
  // saving them adds nothing to it.
  qortest::ArchivioProva articoli("ARTICOLI", AArticoli78, {{"Codice Articolo", 10, 1}, {"Impegnato", 10, 47, true}});
  ASSERT_TRUE(articoli.Elemento({"A1", "10"}).Scrivi());
  delete ArchArticoli;
  ArchArticoli = articoli.Carica();
  ParametriSys.GestImpegnatoOk = true;

  DocAttivo.TipoDocAttivo = 3;
  // Chosen again because the kind has just changed to orders.
  ImpostaBollettario(0);
  const struct {
    double qta;
    uint8_t aggiornamenti;  // bit 2: carried into a delivery note
  } ordini[] = {{2, 0}, {3, 2}};
  for (int32_t n = 1; n <= 2; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Cliente";
    // The recipient's code is held in both the header and the key, so both get the same value.
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 7;
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = 1, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2024;
    TestataDoc.Aggiornamenti = ordini[n - 1].aggiornamenti;
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    AccodaRiga(r);
    r->Riga.Codice = "A1";
    r->Riga.Quantita = ordini[n - 1].qta;
    // true is passed here for a new document; those read back and changed elsewhere are saved with
    // false. The last number is then raised, so that the range deleted below reaches this order.
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }
  // Makes sure this kind commits goods at all; otherwise an unchanged quantity would say nothing
  // about the transfer rule.
  ASSERT_TRUE(TipoDocImpegnaMerce());
  ModalDriver::Reset();
  // Order 1 gives back its 2, so 10 becomes 8. Had order 2 given back its 3 as well, the result
  // would be 5.
  ASSERT_TRUE(CancellaDocumenti(1, 2));
  std::string impegnato;
  LeggiCampoElemento(ArchArticoli, ArchArticoli->PE, 2, impegnato);
  EXPECT_EQ(TogliSpazi(impegnato), "8") << "only the order still open gives back its 2";
  // On disk too.
  RecArchivio riletto;
  // The type is set on the empty record before loading. A second copy read from the file shows
  // that the new quantity was saved and not just changed in memory.
  riletto.TipoArc7 = AArticoli78;
  ASSERT_TRUE(CaricaArchivio(&riletto, "ARTICOLI", false, true));
  LeggiCampoElemento(&riletto, riletto.PE, 2, impegnato);
  EXPECT_EQ(TogliSpazi(impegnato), "8");
}

// "Dati Analisi Vendite": the header takes the client's fields 22 to 24 and the new-client flag
// (field 15 blank or equal to field 12), each line whose item is known the item's fields 16 to
// 19; a document whose client is unknown is left as it was.
TEST_F(CancDcTest, RefreshingAnalysisDataTakesClientAndItemCategories) {
  // An archive in memory: field i of 8 characters holds default field defs[i - 1].
  auto archivio = [](RecArchivio*& a, Tarchivio tipo, std::initializer_list<int> defs) {
    // The pointer comes in by reference, so the global archive itself is freed and replaced.
    delete a;
    a = new RecArchivio;
    a->TipoArc7 = tipo;
    a->Arita = static_cast<int>(defs.size());
    int i = 1;
    for (int d : defs) {
      INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(i)];
      c.NomeCampo = "Campo " + std::to_string(d);
      // Positions count from 1, so fields start at 1, 9, 17 and so on.
      c.InizioCampo = 1 + (i - 1) * 8;
      c.LunghCampo = 8;
      // Maps a default field number to its place in this archive: for the clients, default field
      // 22 is the fourth.
      a->DAT.CorrCampiDef[static_cast<size_t>(d)] = i;
      ++i;
    }
  };
  auto elemento = [](RecArchivio* a, int32_t codice, std::initializer_list<std::string> valori) {
    // Starts from a row of blanks as long as all the fields together, so a short or empty value
    // leaves blanks behind it. A value may have at most 8 characters, which a date such as
    // 01/02/24 just fills.
    std::string t(static_cast<size_t>(a->Arita * 8), ' ');
    int i = 1;
    for (const std::string& v : valori) ScriviCampo(a, t, v, i++);
    AccodaElemento(a, nullptr, codice, codice - 1, t);
  };
  archivio(ArchClienti, AClienti7, {1, 12, 15, 22, 23, 24});
  elemento(ArchClienti, 101, {"ROSSI", "01/02/24", "", "3", "4", "5"});          // new: field 15 blank
  elemento(ArchClienti, 102, {"BIANCHI", "01/02/24", "05/06/24", "6", "7", "8"});  // not new
  archivio(ArchArticoli, AArticoli78, {1, 16, 17, 18, 19});
  elemento(ArchArticoli, 1, {"ART1", "11", "12", "13", "14"});

  Serie(3);  // recipients 101, 102 and 103 (unknown); lines ART1, ART2 (unknown), ART3
  // Document 2 sells ART1 too, after its own unknown item.
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  RecRigaDoc* r = NuovaRiga();
  AccodaRiga(r);
  r->Riga.Codice = "ART1";
  r->Riga.Quantita = 1;
  // Wrong values on purpose: client 102 has category 6 and is not new, so the refresh has to
  // replace the 99 and also clear the flag.
  TestataDoc.CategoriaA = 99;
  TestataDoc.NuovoCliente = 1;
  ASSERT_TRUE(SalvaDocumento(false));
  DocAttivo.NumDocAttivo = 3;
  ASSERT_TRUE(LeggiDocumento());
  // Client 103 is not in the archive, so this 77 must still be there after the refresh.
  TestataDoc.CategoriaA = 77;
  ASSERT_TRUE(SalvaDocumento(false));
  SvuotaRighe();

  // An empty clients archive changes nothing and asks nothing of each document.
  RecArchivio* clienti = ArchClienti;
  RecArchivio vuoto;
  ArchClienti = &vuoto;
  ModalDriver::Reset();
  AggiornaDocumenti(1, 3, false);
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // The real archive is put back before the next refresh, and before the local empty one goes out
  // of scope.
  ArchClienti = clienti;
  DocAttivo.NumDocAttivo = 2;
  ASSERT_TRUE(LeggiDocumento());
  EXPECT_EQ(TestataDoc.CategoriaA, 99);

  ModalDriver::Reset();
  AggiornaDocumenti(1, 3, false);
  EXPECT_TRUE(ModalDriver::Shown().empty());
  // Document 1 takes 3, 4, 5 from client 101 and is flagged new, document 2 takes 6, 7, 8 and is
  // not, document 3 keeps its 77. In document 2 the unknown ART2 stays at 0 and does not stop ART1
  // after it from getting 11.
  struct Atteso {
    int32_t n;
    int32_t a, b, c;
    uint8_t nuovo;
    std::vector<int32_t> merc;  // each line's goods category
  } attesi[] = {{1, 3, 4, 5, 1, {11}}, {2, 6, 7, 8, 0, {0, 11}}, {3, 77, 0, 0, 0, {0}}};
  for (const Atteso& x : attesi) {
    SCOPED_TRACE(x.n);
    DocAttivo.NumDocAttivo = x.n;
    SvuotaRighe();
    ASSERT_TRUE(LeggiDocumento());
    EXPECT_EQ(TestataDoc.CategoriaA, x.a);
    EXPECT_EQ(TestataDoc.CategoriaB, x.b);
    EXPECT_EQ(TestataDoc.CategoriaC, x.c);
    EXPECT_EQ(TestataDoc.NuovoCliente, x.nuovo);
    std::vector<int32_t> merc;
    for (RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc) {
      merc.push_back(l->Riga.CategoriaMerc);
      // Item fields 16 to 19 hold 11 to 14: the first goes to the goods category checked below,
      // the other three to categories A, B and C.
      if (l->Riga.Codice == "ART1") {
        EXPECT_EQ(l->Riga.CategoriaA, 12);
        EXPECT_EQ(l->Riga.CategoriaB, 13);
        EXPECT_EQ(l->Riga.CategoriaC, 14);
      }
    }
    EXPECT_EQ(merc, x.merc);
  }
  SvuotaRighe();
}

}  // namespace
