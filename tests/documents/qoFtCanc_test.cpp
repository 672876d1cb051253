// Cancelling a delivery note or an invoice with its postings: the definition of the cash-journal
// rows, the movement kinds, each undo's own miss keeping its posting and the document, the
// postings-only run, the removal of the warehouse movements, and the windows' enabling.
#include "documents/qoFtCanc.h"

#include <gtest/gtest.h>

#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "common/qolibTxt.h"
#include "warehouse/qoCanPnM.h"
#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "documents/qoCancDc.h"
#include "documents/qoCancDcForm.h"
#include "documents/qoDdtCan.h"
#include "documents/qoDdtCanForm.h"
#include "documents/qoFtCancForm.h"
#include "archive/qoParUlt.h"
#include "printing/qofattst.h"
#include "platform/ui/Forms.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Runs the cancelling functions and their windows on documents written into the test's own folder.
// The functions take most of their input from globals (DocAttivo, TestataDoc, Rete), so a test
// sets the document type, writes a document with its posting flags, sets its number and then
// cancels. The outcome is read back through Esiste, which reloads the header, and through the
// texts of the question windows shown. The warehouse removal is a replaceable hook: tests swap in
// a counter or the real function, and the fixture puts the first one back.
class FtCancTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // Every posting file is looked for in the test's folder, so an undo finds only what the test
    // itself wrote there.
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota =
        Cartelle.CartellaPnotaMag = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    hook_ = CancellaMovimentiDocMag;
  }
  void TearDown() override {
    // Tests install lambdas that capture their local variables by reference. Left in place, such a
    // hook would outlive those variables and be called by a later test.
    CancellaMovimentiDocMag = hook_;
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // The document type is not a parameter: tests set TipoDocAttivo first. An ASSERT that fails in
  // here leaves only this helper, and the calling test goes on.
  static void Documento(int32_t n, uint8_t aggiornamenti, int sottoTipo = 11, int32_t scadenze = 0) {
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(7, "Rossi")
                    .NumeroStampato()
                    .Data(10, 3, 2024)
                    .Testata([=](RecTestataDoc& t) {
                      // A bit mask of the postings made: 0x01 warehouse, 0x02 client statement,
                      // 0x04 cash journal, 0x08 due dates. 0x05 is therefore warehouse and cash
                      // journal. Setting it writes no posting, it only claims one.
                      t.Aggiornamenti = aggiornamenti;
                      t.SottoTipo = static_cast<uint8_t>(sottoTipo);
                      t.CodiceScadenze = scadenze;
                    })
                    .Riga({"A1", 2})
                    .Salva());
  }
  // Also loads document n's header into TestataDoc, so checks on its flags must come after this
  // call. Key and header are cleared first, so that values left by an earlier read cannot pass for
  // the stored ones.
  static bool Esiste(int32_t n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    LeggiTestataDocumento();
    return !ChiaveLibera(ChiaveDoc);
  }
  // Returns what was shown since the last ModalDriver::Reset; a test with a second run resets
  // first, or the earlier messages would be counted again.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  TCancellaMovimentiDocMag hook_;
};

TEST_F(FtCancTest, PostingRowsComeFromTheirDefinitionOrTheDefaults) {
  struct Caso {
    std::string testo;
    bool vendita;
    // The expected rows, each as active flag, account, code. The text has the same three parts a
    // row, but a sale writes the code before the account ("EIF02|08") and a purchase the account
    // first ("01|UPF01").
    RigaRegistrazioneFt a, b, c;
  } casi[] = {
      {"S|01|UPF01|S|02|UPF01|N|03|UPF01", false, {true, "01", "UPF01"}, {true, "02", "UPF01"}, {false, "03", "UPF01"}},
      {"s|EIF02|08|N|EIF01|09|S|EIF03|10", true, {true, "08", "EIF02"}, {false, "09", "EIF01"}, {true, "10", "EIF03"}},
      {"", true, {true, "04", "EIF01"}, {true, "05", "EIF01"}, {true, "06", "EIF01"}},
      {"  ", false, {true, "04", "UPF01"}, {true, "05", "UPF01"}, {true, "07", "UPF01"}},
      {"S|01", false, {true, "01", ""}, {false, "", ""}, {false, "", ""}},
  };
  // Empty or blank text gives the defaults, whose third account is 06 for a sale and 07 otherwise.
  // A text cut short does not: "S|01" keeps row A with an empty code and leaves B and C inactive.
  // A lower-case "s" counts as active.
  for (const Caso& c : casi) {
    const DefinizioneRegistrazioniFt d = LeggiDefinizioneRegistrazioni(c.testo, c.vendita);
    const RigaRegistrazioneFt* attese[3] = {&c.a, &c.b, &c.c};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.Righe[i].Attiva, attese[i]->Attiva) << c.testo << " " << i;
      EXPECT_EQ(d.Righe[i].Conto, attese[i]->Conto) << c.testo << " " << i;
      EXPECT_EQ(d.Righe[i].Codice, attese[i]->Codice) << c.testo << " " << i;
    }
  }
}

TEST_F(FtCancTest, MovementKindsBySideAndSubType) {
  const struct {
    TipoDocumento tipo;
    // Type 1 gives 3 for sub-type 10 and 4 for 11; type 5 gives 0 for sub-type 10 and 1 for the
    // other two tried; type 2 has no invoice movement and gives -1.
    int sottoTipo, atteso;
  } casi[] = {{1, 10, 3}, {1, 11, 4}, {5, 10, 0}, {5, 3, 1}, {5, 0, 1}, {2, 10, -1}};
  for (auto c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    TestataDoc.SottoTipo = static_cast<uint8_t>(c.sottoTipo);
    EXPECT_EQ(TipoMovimentoFattura(), c.atteso) << c.tipo << "/" << c.sottoTipo;
  }
}

TEST_F(FtCancTest, AnUndoThatMissesKeepsItsPostingAndTheInvoice) {
  // All four flags are set but no posting was written, so the searches have nothing to find.
  Documento(3, 0x0F);
  SceltaCancellaFt s;
  s.Magazzino = s.EstrattoConto = s.PrimaNota = s.Scadenzario = true;
  // Only row A is active, so account 01 is the one whose miss is expected among the messages.
  s.Registrazioni = LeggiDefinizioneRegistrazioni("S|EIF01|01|N|EIF01|02|N|EIF01|03", true);
  DocAttivo.NumDocAttivo = 3;
  EXPECT_FALSE(EseguiCancellaFattura(s, false));
  const auto m = Messaggi();
  for (const char* atteso : {"Errore: E/C non trovato", "Errore: Scadenze non trovate",
                             "Errore: Reg. sul conto \"01\" non trovata"})
    EXPECT_NE(std::find(m.begin(), m.end(), atteso), m.end()) << atteso;
  ASSERT_TRUE(Esiste(3)) << "the invoice stays, so what remains can still be undone";
  EXPECT_EQ(TestataDoc.Aggiornamenti, 0x0F) << "nothing was undone: every posting stays";

  // Due-date code 300 made no due dates: its posting goes without a search; the others stay.
  Documento(4, 0x0F, 11, 300);
  ModalDriver::Reset();
  SceltaCancellaFt solo;
  solo.Scadenzario = true;
  DocAttivo.NumDocAttivo = 4;
  EXPECT_TRUE(EseguiCancellaFattura(solo, true));
  // The whole list is compared, so a "Scadenze non trovate" message would fail the test as well.
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Cancellazione degli aggiornamenti terminata"});
  ASSERT_TRUE(Esiste(4));
  // 0x0F less the due-date bit 0x08 leaves 0x07.
  EXPECT_EQ(TestataDoc.Aggiornamenti, 0x07);

  // Nothing asked: the invoice is deleted.
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 4;
  // The invoice still carries 0x07, yet it is deleted: flags whose undo was not asked for do not
  // hold the deletion back, only a requested undo that fails does.
  EXPECT_TRUE(EseguiCancellaFattura(SceltaCancellaFt{}, false));
  EXPECT_FALSE(Esiste(4));
}

TEST_F(FtCancTest, TheWarehouseUndoClearsItsBitOnceTheStockIsBackAndRemovesTheMovements) {
  // Lines without an item archive: the stock cannot be posted back and the bit stays.
  DocAttivo.TipoDocAttivo = 2;
  Documento(5, 0x01, 10);
  int chiamate = 0;
  // Counts the calls and reports failure. The count must stay 0 on both roads below: after a stock
  // return that failed, and for a note with no warehouse posting.
  CancellaMovimentiDocMag = [&](int, int, const std::string&, const std::string&, bool, bool, const ChiaveDocMag&) {
    ++chiamate;
    return false;
  };
  DocAttivo.NumDocAttivo = 5;
  EXPECT_FALSE(EseguiCancellaDdt(false));
  ASSERT_TRUE(Esiste(5));
  EXPECT_EQ(TestataDoc.Aggiornamenti, 0x01);
  EXPECT_EQ(chiamate, 0);

  // A delivery note never posted is simply deleted.
  Documento(6, 0);
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 6;
  EXPECT_TRUE(EseguiCancellaDdt(false));
  EXPECT_FALSE(Esiste(6));
  EXPECT_EQ(chiamate, 0);
}

// Undoing postings reads and clears the flags under the document's lock: while another station
// holds the document (printing or editing it) and the user will not wait, nothing is undone and
// nothing deleted.
TEST_F(FtCancTest, ADocumentHeldByAnotherStationIsNeitherUndoneNorDeleted) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  int chiamate = 0;
  // Reports success on purpose: a removal tried despite the lock would show up in the counter
  // instead of being hidden behind a failed undo.
  CancellaMovimentiDocMag = [&](int, int, const std::string&, const std::string&, bool, bool, const ChiaveDocMag&) { return ++chiamate > 0; };
  for (int tipo : {2, 1}) {
    SCOPED_TRACE(tipo);
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
    Documento(8, 0x01, 10);
    // The key is built from the active document, so it is taken after the type is set and the
    // document written.
    const std::string chiave = CreaChiaveDocumento();
    // The name is held as station 1 while the program runs as station 3. The object lives to the
    // end of the loop body, so the checks below also read the document while it is held.
    const qortest::TNomeTenuto tenuto(chiave, 1);
    ASSERT_TRUE(tenuto.Preso());
    ModalDriver::Reset();
    // Answers No to the one retry question. The script has to be queued before the call, because
    // the question is modal.
    qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
    DocAttivo.NumDocAttivo = 8;
    SceltaCancellaFt scelta;
    scelta.Magazzino = true;
    EXPECT_FALSE(tipo == 2 ? EseguiCancellaDdt(false) : EseguiCancellaFattura(scelta, false));
    EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Archivio \"Documenti\" occupato, riprovare"}));
    ASSERT_TRUE(Esiste(8));
    EXPECT_EQ(TestataDoc.Aggiornamenti, 0x01);
    EXPECT_EQ(chiamate, 0);
  }
  // Rete is global, so multi-user mode would otherwise carry over into the tests that follow.
  Rete.MultiUtenteOk = false;
}

TEST_F(FtCancTest, TheInvoiceWindowMirrorsThePostingsAndChecksTheRows) {
  Documento(8, 0x05, 10);  // warehouse and cash journal
  TFormFtCanc w;
  // Set before Inizia, which prepares the window: in this mode the postings button appears in
  // place of the deleting one.
  w.SoloAggiornamenti = true;
  w.Inizia(false, 0, 0, 0);
  EXPECT_EQ(w.SpinEdit4.Value, 8);
  EXPECT_EQ(w.Label17.Caption, "Rossi");
  EXPECT_EQ(w.Label1.Caption, "Documento già SCARICATO");
  // The boxes follow the flags: 0x05 has bits 0x01 and 0x04, so warehouse and cash journal are
  // ticked while statement and due dates are not.
  EXPECT_TRUE(w.CheckBox2_mg.Checked);
  EXPECT_FALSE(w.CheckBox1_ec.Checked);
  EXPECT_TRUE(w.CheckBox5_pn.Checked);
  EXPECT_FALSE(w.CheckBox4_sc.Checked);
  EXPECT_FALSE(w.CheckBox2_mg.Enabled) << "only with Modifica";
  w.CheckBox1.Checked = true;
  EXPECT_TRUE(w.CheckBox2_mg.Enabled);
  EXPECT_TRUE(w.GroupBox2.Visible);
  EXPECT_TRUE(w.BitBtn_agg.Visible);
  EXPECT_FALSE(w.BitBtn1.Visible);
  // The sales defaults: three rows on 04, 05, 06.
  EXPECT_EQ(w.ComboBoxC.Text, "06");
  EXPECT_EQ(w.EditA.Text, "EIF01");
  // Row C without an account: the question, and No keeps the window.
  w.ComboBoxC.Text = "";
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  w.BitBtn_agg.Click();
  EXPECT_FALSE(w.Confermato);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Conti Prima Nota non definiti. Continuo"});
  // Unticking the cash journal asks nothing; a box with no posting left hides the button.
  w.CheckBox5_pn.Checked = false;
  EXPECT_FALSE(w.GroupBox2.Visible);
  // The warehouse was the last box still ticked, so nothing is left to undo.
  w.CheckBox2_mg.Checked = false;
  EXPECT_FALSE(w.BitBtn_agg.Visible);
}

TEST_F(FtCancTest, TheDeliveryNoteWindowOffersThePostingsOnlyForAPostedDocument) {
  DocAttivo.TipoDocAttivo = 2;
  Documento(1, 0x01, 10);
  // Written last and not posted. The window opens on it, which gives the disabled case first;
  // moving to number 1 then has to enable the button again.
  Documento(2, 0, 10);
  TFormDdtCan w;
  w.SoloAggiornamenti = true;
  w.Inizia(false, 0, 0, 0);
  EXPECT_EQ(w.Caption, "Cancella " + LeggiNomeDocumento(-1));
  EXPECT_EQ(w.SpinEdit4.Value, 2);
  EXPECT_FALSE(w.BitBtn_agg.Enabled) << "not posted";
  EXPECT_TRUE(w.Label1_att.Visible);
  EXPECT_EQ(w.Label1_att.Caption, "Attenzione! Il documento non è stato ancora scaricato quindi");
  w.SpinEdit4.Value = 1;
  EXPECT_TRUE(w.BitBtn_agg.Enabled);
  EXPECT_EQ(w.Label1.Caption, "Documento già SCARICATO");
  EXPECT_FALSE(w.Label1_att.Visible);
  // No document has number 0, so there is nothing to offer.
  w.SpinEdit4.Value = 0;
  EXPECT_FALSE(w.BitBtn_agg.Enabled);
  EXPECT_FALSE(w.BitBtn1.Visible);
}

// The three cancelling windows are fixed in size: each comes back where the user last moved it,
// at its own size.
TEST_F(FtCancTest, TheCancellingWindowsKeepTheirPlace) {
  // Takes a maker rather than a window: the second window is a new object, so the place it shows
  // can only come from what the first one saved on closing.
  auto prova = [](auto crea, const char* classe) {
    SCOPED_TRACE(classe);
    int largo = 0, alto = 0;
    {
      auto w = crea();
      largo = w->Width;
      alto = w->Height;
      ModalDriver::Script(classe, [](TForm& f) {
        f.SetBounds(37, 29, f.Width + 50, f.Height);  // a size change is not kept
        f.ModalResult = mrCancel;
      });
      w->ShowModal();
    }
    auto w = crea();
    // Starting values that cannot match the expected ones, so a script that never ran fails the
    // checks.
    int sinistra = -1, sopra = -1, larghezza = 0, altezza = 0;
    ModalDriver::Script(classe, [&](TForm& f) {
      sinistra = f.Left, sopra = f.Top, larghezza = f.Width, altezza = f.Height;
      f.ModalResult = mrCancel;
    });
    w->ShowModal();
    EXPECT_EQ(sinistra, 37);
    EXPECT_EQ(sopra, 29);
    EXPECT_EQ(larghezza, largo);
    EXPECT_EQ(altezza, alto);
  };
  prova([] { return std::make_unique<TFormCancDc>(); }, "TFormCancDc");
  prova([] { return std::make_unique<TFormDdtCan>(); }, "TFormDdtCan");
  prova([] { return std::make_unique<TFormFtCanc>(); }, "TFormFtCanc");
  // A script still queued would mean that one of the windows never opened.
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

// A posted sales delivery note deleted with a real items archive: its stock comes back, its
// movements leave the current-quantity log and the journal, and the note is gone.
TEST_F(FtCancTest, APostedSalesDeliveryNoteGivesItsStockBackAndLosesItsMovements) {
  qortest::ArchivioProva articoli("ARTICOLI", AArticoli78,
                                  {{"Codice Articolo", 10, 1}, {"Quantit\u00e0 Attuale", 10, 22, true}});
  ASSERT_TRUE(articoli.Elemento({"A1", "10"}).Scrivi());
  // The global pointer owns the archive, so the old one is freed before the new one takes its
  // place.
  delete ArchArticoli;
  ArchArticoli = articoli.Carica();
  // Gives the stock of the first item as "memory/disk", the second figure from a fresh load of the
  // file. "8/8" thus shows that the posting reached both.
  auto giacenza = [] {
    std::string q;
    LeggiCampoElemento(ArchArticoli, ArchArticoli->PE, 2, q);
    RecArchivio riletto;
    riletto.TipoArc7 = AArticoli78;
    std::string suDisco;
    if (CaricaArchivio(&riletto, "ARTICOLI", false, true)) LeggiCampoElemento(&riletto, riletto.PE, 2, suDisco);
    LiberaElementi(&riletto);
    return TogliSpazi(q) + "/" + TogliSpazi(suDisco);
  };

  // Delivery note 5 posted as the program posts one: 2 of A1 sold.
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  Documento(5, 0x01, 10);
  DocAttivo.NumDocAttivo = 5;
  ASSERT_TRUE(LeggiDocumento());
  // Posts the lines straight to the warehouse, because Documento only set the flag. Stock goes
  // from 10 to 10 - 2 = 8, and the cancellation then has real movements to find.
  const RisultatoMagazzino r = RegistraMagazzinoRighe(
      ListaRigheDoc.PrimaRigaDoc, TestataDoc.NomeDestinatario, FormattaNumeroCompleto().substr(0, 10),
      MovVenditaDifferita, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc, 0, 0, 0, "", "", "", "", 0,
      true, true, false, false, true);
  ASSERT_TRUE(r.Registrato());
  // The lines in memory are dropped, so the cancellation has to read the note again by itself.
  SvuotaRighe();
  ASSERT_EQ(giacenza(), "8/8");
  ASSERT_GE(ContaMovimentiMag(2024, true), 1);
  ASSERT_EQ(ContaMovimentiMag(2024, false), 1);

  // The real removal, in place of the counters used above; without it the two movement counts
  // could not be shown to fall to 0.
  CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
  ModalDriver::Reset();
  DocAttivo.NumDocAttivo = 5;
  EXPECT_TRUE(EseguiCancellaDdt(false));
  // 8 + 2 = 10, again both in memory and on disk.
  EXPECT_EQ(giacenza(), "10/10");
  EXPECT_EQ(ContaMovimentiMag(2024, true), 0);
  EXPECT_EQ(ContaMovimentiMag(2024, false), 0);
  EXPECT_FALSE(Esiste(5));
  for (const std::string& m : Messaggi()) EXPECT_EQ(m.find("Errore"), std::string::npos) << m;
}

}  // namespace

namespace {

// A sales invoice is cancelled on the cash-journal rows that the print window keeps as its default.
TEST_F(FtCancTest, ASalesInvoiceTakesThePrintWindowsDefaultRows) {
  RegistraServiziFattSt();
  // Differs from the built-in sales defaults (EIF01 on 04, 05, 06) in the fields checked below, so
  // a window that ignored this text would fail. The closing "|" adds no fourth row.
  UltFattSt.FattStUltimo = "S|EIF02|08|N|EIF01|09|S|EIF03|10|";
  Documento(8, 0x05, 10);
  TFormFtCanc w;
  w.SoloAggiornamenti = true;
  w.Inizia(false, 0, 0, 0);
  // Row A is "S|EIF02|08" and row C "S|EIF03|10": being a sale, the code comes first and the
  // account second.
  EXPECT_EQ(w.EditA.Text, "EIF02");
  EXPECT_EQ(w.ComboBoxC.Text, "10");
  EXPECT_EQ(w.EditC.Text, "EIF03");
}

}  // namespace
