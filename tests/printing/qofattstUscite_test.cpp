// The print window's other outputs driven headless: e-mails, e-invoices, text export, the Filconad
// run and tab, the advance due dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServLett.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoDocFile.h"
#include "archive/qoglDoc.h"
#include "archive/qoglDocTesto.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "common/qolibNum.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServTab.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qoFilconad.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qofattstUscite.h"
#include "platform/os/Encoding.h"
#include "support/ArchiviDistribuiti.h"
#include "support/ArchivioProva.h"
#include "support/Accessi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Fixture that opens the print window without real document files. Reading a document and saving
// its header go through hooks in PassiStampaDoc, replaced here by an in-memory invoice and a
// recorder, so a test can assert which headers would have been written and in what order.
class UsciteTest : public qortest::ArchiviTest {
 protected:
  // For example 54 is document 5 saved with SegniUscita at 4. The order is that of the saves, so
  // comparing the whole vector also catches a header saved twice or out of turn.
  std::vector<int> salvate;  // number * 10 + output bits of each header written
  // The base set-up runs first because every path below is built on its data folder. Tests that
  // need another document or a failing read replace LeggiDocumentoStampa after this has run.
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    Cartelle.CartellaScambio = dati + "Scambio";
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    // Each archive holds element 1 "Rossi", with an e-mail.
    for (auto [nome, tipo] : {std::pair{"ARTICOLI", AArticoli78}, {"CLIENTI", AClienti7}, {"FORNITOR", AFornitori7}})
      ASSERT_TRUE(qortest::ArchivioProva(nome, tipo, {{"Codice", 10}, {"Email", 30}})
                      .Elemento({"Rossi", "rossi@example.it"})
                      .Scrivi());
    for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7},
                           {&ArchPersonale, APersonale78}}) {
      *p = new RecArchivio;
      (*p)->TipoArc7 = tipo;
    }
    // The e-mail and Filconad tests type "Fattura Def" as the print model, so the model has to be
    // in the data folder.
    ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dati + "Fattura Def.Pdp"));
    PassiStampaDoc.LeggiDocumentoStampa = [](int32_t n) { Documento(n); };
    PassiStampaDoc.SalvaTestata = [this] {
      salvate.push_back(DocAttivo.NumDocAttivo * 10 + TestataDoc.SegniUscita);
      return true;
    };
  }
  void TearDown() override {
    ArchiviTest::TearDown();
    LiberaFinestraAttesa();
  }
  // Invoice n of 10/01/2024 to client 1 "Rossi Srl", total 100, two lines.
  static void Documento(int32_t n) {
    DocAttivo.NumDocAttivo = n;
    // A fresh header on each read sets SegniUscita back to its default, so the bits recorded for
    // one document cannot come from the one read before.
    TestataDoc = RecTestataDoc{};
    SvuotaRighe();
    TestataDoc.NomeDocumento = "Fattura";
    TestataDoc.NomeDestinatario = "Rossi Srl";
    TestataDoc.CodiceDestinatario = 1;
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2024;
    // Agrees with the rows added below: two rows of 2 pieces at 25 each make 100. Nothing here
    // computes it, so a change to the rows needs a change here and in the instalment amounts
    // expected further down.
    TestataDoc.TotaleDocumento = 100;
    // The advance tab turns this code into three monthly instalments, which is where the 33,33,
    // 33,33 and 33,34 of later tests come from.
    TestataDoc.CodiceScadenze = 3;
    for (const char* d : {"Vite", "Dado"}) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Descrizione = d;
      r->Riga.Quantita = 2;
      r->Riga.Prezzo = 25;
      AccodaRiga(r);
    }
  }
  // Opens the window on kind tipo in a mode and runs azione on it while it is shown.
  static void Apri(int tipo, int numero, int modo, const std::function<void(TFormFattSt&)>& azione) {
    // The script is registered before the window is opened, because the opening call runs it and
    // comes back only when the window is done. If the window were never shown, the checks inside
    // azione would be skipped without a word; visto turns that into a failure.
    bool visto = false;
    qortest::Script<TFormFattSt>([&](TFormFattSt& f) {
      visto = true;
      azione(f);
    });
    StampaDocumentoNumeroFinestra(tipo, numero, modo);
    EXPECT_TRUE(visto);
  }
  // Returns the texts of the message windows alone, oldest first, since the last reset of the
  // driver. A test that opens the window several times and checks each run by itself has to call
  // ModalDriver::Reset in between.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> m;
    for (const auto& d : ModalDriver::ShownOf("TFormDomand")) m.push_back(d.Text);
    return m;
  }
  // Both ends are included: 5 and 7 select documents 5, 6 and 7. The radio button must be checked
  // as well, or the two numbers are not what the window works on.
  static void Intervallo(TFormFattSt& f, int da, int a) {
    f.RadioButton4.Checked = true;
    f.SpinEdit1.Value = da;
    f.SpinEdit2.Value = a;
  }
};

// ---------------------------------------------------------------------------------------------
// What each mode shows

TEST_F(UsciteTest, ButtonsAndTabsByMode) {
  ParametriSys.EsportazioneConadOk = true;
  struct Caso {
    int modo;
    bool stampa, esporta, apri, pdf, email, filconad, fatturaPa, creaFilconad;
  } casi[] = {
      {0, false, true, true, false, false, false, false, false},
      {1, true, false, false, true, true, false, true, true},
      {2, false, false, false, true, false, true, false, false},
      {3, false, false, false, false, false, false, true, false},
  };
  // Each row is one mode with the buttons it must show. The Filconad tab has no column of its own
  // because it follows its two buttons: visible in mode 1 through the create button, in mode 2
  // through the other, hidden in modes 0 and 3.
  for (const Caso& c : casi) {
    Apri(1, 7, c.modo, [&](TFormFattSt& f) {
      EXPECT_EQ(f.BitBtn1.Visible, c.stampa) << c.modo;
      EXPECT_EQ(f.Button_Exp.Visible, c.esporta) << c.modo;
      EXPECT_EQ(f.Button_Apri.Visible, c.apri) << c.modo;
      EXPECT_EQ(f.BitBtn_Pdf.Visible, c.pdf) << c.modo;
      EXPECT_EQ(f.Button_Email.Visible, c.email) << c.modo;
      EXPECT_EQ(f.JvXPButton_Fil2.Visible, c.filconad) << c.modo;
      EXPECT_EQ(f.Button_Elct.Visible, c.fatturaPa) << c.modo;
      EXPECT_EQ(f.JvXPButton_Fil1.Visible, c.creaFilconad) << c.modo;
      EXPECT_EQ(f.TabFilconad.TabVisible, c.filconad || c.creaFilconad) << c.modo;
      EXPECT_EQ(f.RadioButton4.Visible, c.modo < 2) << "modes 2 and 3 work on one document";
    });
  }
  // Without the Filconad setting neither Filconad button nor its tab.
  ParametriSys.EsportazioneConadOk = false;
  // Only modes 1 and 2 are tried, since the table above already has these buttons hidden in 0 and
  // 3 with the setting on.
  for (int modo : {1, 2})
    Apri(1, 7, modo, [](TFormFattSt& f) {
      EXPECT_FALSE(f.JvXPButton_Fil1.Visible || f.JvXPButton_Fil2.Visible || f.TabFilconad.TabVisible);
    });
  // "Fattura PA" for invoices only; a range disables it.
  Apri(2, 7, 1, [](TFormFattSt& f) { EXPECT_FALSE(f.Button_Elct.Visible); });
  // For an invoice in mode 1 the button is visible, as the table shows, so what a range changes is
  // Enabled.
  Apri(1, 7, 1, [](TFormFattSt& f) {
    Intervallo(f, 1, 2);
    EXPECT_FALSE(f.Button_Elct.Enabled);
    EXPECT_FALSE(f.TabAnticipo.TabVisible) << "the advance tab wants one invoice";
  });
}

// The first case meets every condition; each of the others breaks just one of them: no recipient,
// a document of kind 2, mode 0. A failure therefore points at the condition that is no longer
// looked at.
TEST_F(UsciteTest, TheAdvanceTabWantsOneSalesInvoiceWithARecipientWhenPrinting) {
  struct Caso {
    int tipo, modo;
    const char* destinatario;
    bool visibile;
  } casi[] = {{1, 1, "Rossi", true}, {1, 1, "", false}, {2, 1, "Rossi", false}, {1, 0, "Rossi", false}};
  for (const Caso& c : casi)
    Apri(c.tipo, 7, c.modo, [&](TFormFattSt& f) {
      // The recipient is taken from the label's caption. Setting it from code is followed by an
      // explicit call that works out again which outputs are visible.
      f.Label17.Caption = c.destinatario;
      AggiornaVisibilitaUscite(f);
      EXPECT_EQ(f.TabAnticipo.TabVisible, c.visibile) << c.tipo << " " << c.modo << " " << c.destinatario;
    });
}

// ---------------------------------------------------------------------------------------------
// E-mail

struct Email {
  std::string A, Allegati;
  bool Altri = false, ConElemento = false;
};

TEST_F(UsciteTest, EmailPerDocumentWithBothPdfsAndTheSentBitOnlyAfterSending) {
  std::vector<Email> inviate;
  std::vector<int> salvatePrimaDellaPrima;
  // Zero matches no document, so in the first run every e-mail counts as sent.
  int nonInviata = 0;  // the document whose e-mail is not sent
  ApriEmail = [&](const std::string& a, const std::string& cc, const std::string& oggetto, const std::string& testo,
                  const std::string& allegati, bool caricaTesti, bool altri, ELEM* e, RecArchivio* arch) {
    // Takes a copy of the saved headers at the first e-mail only. Looking at them after the run
    // could not tell a header marked before sending from one marked after.
    if (inviate.empty()) salvatePrimaDellaPrima = salvate;
    EXPECT_TRUE(cc.empty() && oggetto.empty() && testo.empty() && caricaTesti);
    inviate.push_back({a, allegati, altri, e && arch == ArchClienti});
    return DocAttivo.NumDocAttivo != nonInviata;
  };
  const std::string scambio = dati + "Scambio/";
  // Builds the expected name, for instance "Fattura 2024 A    05 Rossi Srl.pdf", with "-B" after
  // the number for the second copy. The leading zero is fixed text, so it holds for one-digit
  // numbers only.
  auto pdf = [&](int n, bool copia) {
    return scambio + "Fattura 2024 A    0" + std::to_string(n) + (copia ? "-B" : "") + " Rossi Srl.pdf";
  };
  Apri(1, 0, 1, [&](TFormFattSt& f) {
    // The address is the second field of the fixture's archives, after Codice, and fields are
    // counted from one here.
    ArchClienti->DAT.iNcEmail = 2;
    // The second model together with CheckBox_St6 below gives each invoice its "-B" PDF. The later
    // run fills in the first model alone and gets a single attachment.
    f.Edit_[0].Text = f.Edit_[5].Text = "Fattura Def";
    f.RadioButton_[0].Checked = true;
    Intervallo(f, 5, 7);
    ASSERT_TRUE(f.CheckBox_St6.Visible);
    f.CheckBox_St6.Checked = true;
    f.Button_Email.Click();
  });
  ASSERT_EQ(inviate.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(inviate[i].A, "rossi@example.it");
    EXPECT_EQ(inviate[i].Allegati, pdf(5 + i, false) + "|" + pdf(5 + i, true));
    EXPECT_EQ(inviate[i].Altri, i < 2) << "more follow until the last";
    EXPECT_TRUE(inviate[i].ConElemento);
    EXPECT_TRUE(FileExists(pdf(5 + i, false)) && FileExists(pdf(5 + i, true)));
  }
  EXPECT_TRUE(salvatePrimaDellaPrima.empty()) << "no header is marked sent before its e-mail went";
  // Each invoice is saved once, with 4 as its output bits: 5 gives 54, 6 gives 64, 7 gives 74.
  EXPECT_EQ(salvate, (std::vector<int>{54, 64, 74}));
  EXPECT_EQ(StatoUscite.ElencoPdfCreati, "") << "cleared when the window closed";

  // The run stops at the first e-mail not sent; only the one before is marked.
  inviate.clear();
  salvate.clear();
  // Now 5 goes and is marked, 6 is tried and refused, and 7 is never tried: two calls recorded,
  // but only 54 saved.
  nonInviata = 6;
  Apri(1, 0, 1, [&](TFormFattSt& f) {
    f.Edit_[0].Text = "Fattura Def";
    f.RadioButton_[0].Checked = true;
    Intervallo(f, 5, 7);
    f.Button_Email.Click();
    // Invoice 7 is in the list though its e-mail is never attempted, so the PDFs of the whole
    // range are made before the run stops at 6. Here every path ends with "|", while in Allegati
    // the sign only separates. It has to be read inside the window, as closing it empties the
    // list.
    EXPECT_EQ(StatoUscite.ElencoPdfCreati, pdf(5, false) + "|" + pdf(6, false) + "|" + pdf(7, false) + "|");
  });
  ASSERT_EQ(inviate.size(), 2u);
  EXPECT_EQ(inviate[0].Allegati, pdf(5, false));
  EXPECT_EQ(salvate, (std::vector<int>{54}));
}

// ApriEmail is left unset, which is how the window knows that no mail window is available. That
// must be found out before any PDF is made, or files would be left behind for e-mails that cannot
// go.
TEST_F(UsciteTest, EmailWithoutTheMailWindowSaysSoAndMakesNoPdf) {
  Apri(1, 7, 1, [](TFormFattSt& f) {
    f.Edit_[0].Text = "Fattura Def";
    f.RadioButton_[0].Checked = true;
    f.Button_Email.Click();
  });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Funzione non ancora disponibile"}));
  // A missing folder is as good as an empty one here; the folder is listed only if it exists.
  EXPECT_FALSE(DirectoryExists(dati + "Scambio") && !ListFolder(dati + "Scambio", "*.pdf").empty());
}

// ---------------------------------------------------------------------------------------------
// E-invoice

TEST_F(UsciteTest, XmlMessagesListTheDocumentsWritten) {
  // Holds number * 10 plus the batch flag: 70 is invoice 7 asked for alone, 71 the same invoice
  // inside a range.
  std::vector<int> chiesti;
  std::vector<bool> attesa;
  ApriDocumentoXml = [&](bool batch) {
    chiesti.push_back(DocAttivo.NumDocAttivo * 10 + batch);
    attesa.push_back(FinestraAttesaMostrata());
    // Refusing 6 shows two things: its number is left out of the final message, "[5 7]", and the
    // batch still goes on to 7, unlike the e-mail run, which stops at the first failure.
    return DocAttivo.NumDocAttivo != 6;
  };
  Apri(1, 7, 1, [](TFormFattSt& f) { f.Button_Elct.Click(); });
  Apri(1, 7, 1, [](TFormFattSt& f) {
    Intervallo(f, 5, 7);
    EXPECT_FALSE(f.Button_Elct.Enabled) << "one document at a time from the window";
    // The button is disabled for a range, so the test takes its steps by hand: the window's
    // choices are copied into the shared state first, then the export works from that state.
    f.LeggiScelte();
    CreaXmlDocumenti();
  });
  EXPECT_EQ(chiesti, (std::vector<int>{70, 51, 61, 71}));
  EXPECT_EQ(attesa, (std::vector<bool>{false, true, true, true})) << "a batch runs under the progress window";
  EXPECT_FALSE(FinestraAttesaMostrata());
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Il documento 7 è stato esportato in formato Xml",
                                                  "I documenti [5 7] sono stati esportati in formato Xml"}));
  // Mode 4 writes the e-invoice without showing the window.
  chiesti.clear();
  // Forgets the windows opened above; otherwise the check that mode 4 shows no print window would
  // find those.
  ModalDriver::Reset();
  StampaDocumentoNumeroFinestra(1, 7, 4);
  EXPECT_EQ(chiesti, (std::vector<int>{70}));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormFattSt").empty());
}

// What the e-invoice window found to tell of a batch's documents (a VAT number the client no
// longer has) is said at the batch's end, with the list of documents exported or alone; one
// document's window says it itself.
TEST_F(UsciteTest, XmlNoticesOfABatchAreShownAtItsEnd) {
  std::vector<std::string> avvisi;
  // Every document leaves a notice, but only 6 is exported. This lets the cases below combine
  // some, none or one exported with notices that are always there.
  ApriDocumentoXml = [&](bool) {
    avvisi.push_back("avviso del documento " + std::to_string(DocAttivo.NumDocAttivo));
    return DocAttivo.NumDocAttivo == 6;
  };
  // The test never empties the notices between cases. The second case expects those of 7 and 8
  // only, so it passes only if the batch calls this hook before it starts; otherwise those of 5, 6
  // and 7 would still be there.
  AzzeraCreaTuttiXml = [&] { avvisi.clear(); };
  AvvisiDocumentiXml = [&] { return avvisi; };
  // Ranges 5 to 7 and 7 to 8 are batches: the notices follow the list of exported documents or,
  // with none exported, stand alone after "Attenzione: ". A range from 6 to 6 or 7 to 7 counts as
  // one document, so its notice is not repeated, and a failed export says nothing here.
  const struct {
    int da, a;
    std::string messaggio;  // "" for none
  } casi[] = {
      {5, 7, "I documenti [6] sono stati esportati in formato Xml\n\navviso del documento 5\navviso del documento 6\n"
             "avviso del documento 7"},
      {7, 8, "Attenzione: avviso del documento 7\navviso del documento 8"},
      {6, 6, "Il documento 6 è stato esportato in formato Xml"},
      {7, 7, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.da);
    ModalDriver::Reset();
    Apri(1, 7, 1, [&](TFormFattSt& f) {
      Intervallo(f, c.da, c.a);
      f.LeggiScelte();
      CreaXmlDocumenti();
    });
    EXPECT_EQ(Messaggi(), c.messaggio.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.messaggio});
  }
}

// ---------------------------------------------------------------------------------------------
// Export

TEST_F(UsciteTest, ExportWritesOneFilePerDocumentThatReadsBack) {
  // With recording on, the folder opened by the second button can be read back as a request.
  // Earlier requests are cleared next, so that the list compared below is this test's alone.
  SetShellOpenRecording(true);
  ClearShellOpenRequests();
  Apri(1, 0, 0, [](TFormFattSt& f) {
    Intervallo(f, 3, 5);
    f.Button_Exp.Click();
    f.Button_Apri.Click();
  });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"I documenti dal 3 al 5 sono stati esportati"}));
  EXPECT_EQ(ShellOpenRequests(), (std::vector<std::string>{dati + "Scambio"}));
  const auto file = ListFolder(dati + "Scambio", "*.ED1");
  ASSERT_EQ(file.size(), 3u);
  for (int n = 3; n <= 5; ++n) {
    const std::string p = dati + "Scambio/Fattura 2024 A    0" + std::to_string(n) + " Rossi Srl.ED1";
    bool mancante = false;
    // Loading fills the same shared header and rows that the export worked from, so the checks
    // below look at what the file holds and not at what the last export left in memory.
    ASSERT_TRUE(CaricaDocumentoTesto(ArchClienti, mancante, p)) << p << " " << ::testing::PrintToString(Messaggi());
    EXPECT_EQ(TestataDoc.NumeroDoc, n);
    EXPECT_EQ(TestataDoc.TotaleDocumento, 100);
    ASSERT_EQ(ContaRighe(), 2);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Descrizione, "Vite");
  }
  ModalDriver::Reset();
  Apri(1, 4, 0, [](TFormFattSt& f) { f.Button_Exp.Click(); });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Il documento 4 è stato esportato"}));
}

TEST_F(UsciteTest, ExportIntoAFolderThatCannotBeMadeSaysSo) {
  // A plain file with the folder's name makes creation fail whatever rights the user running the
  // tests has, which a read-only folder would not.
  qortest::WriteFileBytes(dati + "Scambio", "a file where the folder should be");
  Apri(1, 4, 0, [](TFormFattSt& f) { f.Button_Exp.Click(); });
  // The count is asserted before the first message is read, because indexing an empty vector is
  // undefined.
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_EQ(Messaggi()[0], "Errore: Impossibile creare la cartella " + dati + "Scambio");
}

// ---------------------------------------------------------------------------------------------
// Filconad

TEST_F(UsciteTest, FilconadRunWithoutSupplierCodeShowsTheTabAndWritesNothing) {
  // The settings get a folder but no supplier code. The run must then stop before writing and take
  // the user to the tab, already open for editing, where the code can be typed.
  ParametriSys.EsportazioneConadOk = true;
  ParametriFilconad.Cartella = dati;
  // Tells the window that the settings are already in memory, so it works with the ones assigned
  // above.
  StatoUscite.ParametriFilconadLetti = true;
  Apri(1, 7, 2, [&](TFormFattSt& f) {
    f.JvXPButton_Fil2.Click();
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabFilconad);
    EXPECT_TRUE(f.TabFilconad.TabVisible);
    EXPECT_TRUE(f.CheckBoxFilModifica.Checked);
    EXPECT_TRUE(f.GroupFilconad.Enabled && f.ButtonFilSalva.Visible && f.EditFilVariante.Visible);
    // These three act on a file already made or on its folder, and stay hidden while the settings
    // are being edited.
    EXPECT_FALSE(f.ButtonFilVisualizza.Visible || f.ButtonFilCancella.Visible || f.ButtonFilApri.Visible);
  });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Attenzione: Inserire il Codice Fornitore"}));
  EXPECT_TRUE(ListFolder(dati, "FILCONAD*").empty());
}

TEST_F(UsciteTest, FilconadRunAddsTheInvoiceAfterItsPreview) {
  ParametriSys.EsportazioneConadOk = true;
  ParametriFilconad = {"F1", dati, 0, true, true};
  StatoUscite.ParametriFilconadLetti = true;
  qortest::Rispondi(true);
  Apri(1, 7, 1, [](TFormFattSt& f) {
    f.Edit_[0].Text = "Fattura Def";
    f.RadioButton_[0].Checked = true;
    EXPECT_EQ(f.JvXPButton_Fil1.Hint, "Crea il file Filconad del documento selezionato");
    f.JvXPButton_Fil1.Click();
  });
  // With a single file for all documents the name carries only the variant, here 0. With one file
  // per document, as in the next test, year and number are added: "FILCONAD-2-2021 Fatt    3.txt".
  const std::string p = dati + "FILCONAD-0.txt";
  EXPECT_EQ(ModalDriver::ShownOf("TFormAntpSt").size(), 1u) << "the preview came first";
  const auto m = Messaggi();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "Confermi esportazione su Filconad \"" + p + "\"");
  EXPECT_EQ(m[1], "Fine scrittura su file");
  // The expected record is built from the shared document, so invoice 7 is put back there before
  // the comparison. The file is compared whole: anything beyond that one record would fail.
  Documento(7);
  EXPECT_EQ(qortest::ReadFileBytes(p), CreaRecordFilconad());
  EXPECT_FALSE(StatoUscite.AggiungiFilconad);
}

// Follows the tab through a whole round: save the settings, see the buttons change as the file
// appears and goes, switch to a single file, then read the settings back from disk.
TEST_F(UsciteTest, FilconadTabSavesItsSettingsAndItsButtonsFollowTheFile) {
  ParametriSys.EsportazioneConadOk = true;
  StatoUscite.ParametriFilconadLetti = true;
  Apri(1, 3, 1, [&](TFormFattSt& f) {
    // This year ends up in the file name, in place of the fixture's working year 2024.
    f.SpinEdit5.Value = 2021;
    f.PageControl1.ActivePage = &f.TabFilconad;
    f.CheckBoxFilModifica.Checked = true;
    // The blanks around the code are there on purpose: it must come back from the saved settings
    // as "GDO-77".
    f.EditFilCodice.Text = " GDO-77 ";
    f.EditFilCartella.Text = dati;
    f.EditFilVariante.Text = "2";
    f.CheckBoxFilUnico.Checked = false;
    f.CheckBoxFilTxt.Checked = true;
    f.ButtonFilSalva.Click();
    f.CheckBoxFilModifica.Checked = false;
    EXPECT_TRUE(f.ButtonFilApri.Visible);
    EXPECT_FALSE(f.ButtonFilVisualizza.Visible) << "no file yet";
    EXPECT_FALSE(f.ButtonFilCancella.Visible);
    qortest::WriteFileBytes(dati + "FILCONAD-2-2021 Fatt    3.txt", "x");
    // The file was written behind the window's back, so the window has to be asked to look at the
    // folder again.
    f.AggiornaPulsantiFilconad();
    EXPECT_TRUE(f.ButtonFilVisualizza.Visible);
    EXPECT_EQ(f.ButtonFilCancella.Caption, "Cancella Filconad");
    // The answer to the confirmation must be ready before the click, as the click does not return
    // until the question has been answered.
    qortest::Rispondi(true);
    f.ButtonFilCancella.Click();
    EXPECT_FALSE(FileExists(dati + "FILCONAD-2-2021 Fatt    3.txt"));
    EXPECT_FALSE(f.ButtonFilCancella.Visible);
    f.CheckBoxFilUnico.Checked = true;
    f.CheckBoxFilModifica.Checked = true;
    f.ButtonFilSalva.Click();
    EXPECT_EQ(f.ButtonFilCancella.Caption, "Azzera Filconad");
    EXPECT_EQ(f.JvXPButton_Fil1.Hint, "Crea il file Filconad del documento selezionato");
  });
  const auto m = Messaggi();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], "I parametri Filconad sono stati salvati");
  EXPECT_EQ(m[1], "Confermi cancellazione file\"FILCONAD-2-2021 Fatt    3\"");
  EXPECT_EQ(m[2], "I parametri Filconad sono stati salvati");
  // Empties the settings in memory first, so that the values checked next can only come from what
  // the button saved.
  ParametriFilconad = {};
  CaricaParametriFilconad();
  EXPECT_EQ(ParametriFilconad.CodiceFornitore, "GDO-77");
  EXPECT_EQ(ParametriFilconad.Variante, 2);
  EXPECT_TRUE(ParametriFilconad.Unico && ParametriFilconad.EstensioneTxt);
}

// ---------------------------------------------------------------------------------------------
// Advance due dates

class AnticipoTest : public UsciteTest {
 protected:
  void SetUp() override {
    UsciteTest::SetUp();
    Cartelle.CartellaScadenze = dati;
    // Registers 5 "Banca Uno" and 9 "Banca Due": their codes are not their places in the list.
    qortest::WriteFileBytes(dati + "GSCACODS.DAT",
                            qortest::JoinLines({"312", "5", "Banca Uno", "0", "0", "0", "0", "9", "Banca Due", "0", "0", "0", "0"}));
  }
  // Reads from row 1, since row 0 holds no instalment. Callers ask for one row more than they
  // expect to be filled, so a row left over from an earlier computation shows up.
  static std::vector<std::string> Colonna(const TFormFattSt& f, int c, int righe) {
    std::vector<std::string> v;
    for (int r = 1; r <= righe; ++r) v.push_back(f.StringGrid2.Cells(c, r));
    return v;
  }
};

TEST_F(AnticipoTest, InstalmentsOfTheInvoiceWithTheirWeekdays) {
  Apri(1, 7, 1, [](TFormFattSt& f) {
    // Moving to the tab is what computes the instalments, so nothing in the grid can be checked
    // before this.
    f.PageControl1.ActivePage = &f.TabAnticipo;
    EXPECT_EQ(f.Edit1.Text, "3");
    EXPECT_EQ(f.LabelAntNome.Caption, "Rossi Srl");
    EXPECT_EQ(f.LabelAntFattura.Caption, "Fattura N° 07 del 10/01/2024");
    EXPECT_EQ(f.LabelAntTotale.Caption, "Totale Fattura 100,00");
    EXPECT_EQ(Colonna(f, 2, 4), (std::vector<std::string>{"10/02/2024", "10/03/2024", "10/04/2024", ""}));
    EXPECT_EQ(Colonna(f, 1, 4), (std::vector<std::string>{"Sab", "Dom", "Mer", ""}));
    // The last instalment takes what rounding leaves: 33,33 twice is 66,66, and 100,00 less that
    // is 33,34.
    EXPECT_EQ(Colonna(f, 3, 4), (std::vector<std::string>{"33,33", "33,33", "33,34", ""}));
    EXPECT_EQ(f.StringGrid2.Cells(0, 24), "24");
    EXPECT_EQ(f.ComboBox1.Items.Count(), 2);
    // "manuale" shows "Calcola", which recomputes from the code typed.
    f.RadioGroup2.ItemIndex = 1;
    EXPECT_TRUE(f.Button3.Visible);
    f.Edit1.Text = "2";
    f.Button3.Click();
    // Code 2 splits the 100 in two. The empty third row shows that the instalment computed earlier
    // was cleared and not just written over.
    EXPECT_EQ(Colonna(f, 3, 3), (std::vector<std::string>{"50,00", "50,00", ""}));
  });
}

// Invoices whose payment code is 0 (in the header, or the code blanked or mistyped on the tab)
// and one of three instalments, shown one after the other in one window: each computation holds
// that invoice's rows only, and "Riporta Scadenze" writes them under that invoice, "n/N".
TEST_F(AnticipoTest, EachInvoiceItsOwnRowsWrittenUnderItsNumberAsNofN) {
  struct Fattura {
    int32_t numero, codice;
    double totale;
  };
  // 8: 1.220,00 in three monthly instalments; 7: 610,00 with code 0; 9: 500,00 with code 3.
  const Fattura fatture[] = {{8, 3, 1220}, {7, 0, 610}, {9, 3, 500}};
  // A number outside the table, such as the 1 read further down, keeps the plain invoice's total
  // of 100 and code 3, so any of its values that leaked into the rows would be noticed.
  PassiStampaDoc.LeggiDocumentoStampa = [&](int32_t n) {
    Documento(n);
    TestataDoc.NomeDestinatario = "Rossi Mario";
    TestataDoc.GiornoDoc = 15, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2026;
    for (const Fattura& x : fatture)
      if (x.numero == n) TestataDoc.TotaleDocumento = x.totale, TestataDoc.CodiceScadenze = x.codice;
  };
  struct Caso {
    int32_t numero;
    const char* codiceBattuto;  // nullptr: the code as the tab shows it
    const char* codiceMostrato;
    std::vector<std::string> date, importi;
  } casi[] = {
      {8, nullptr, "3", {"15/02/2026", "15/03/2026", "15/04/2026"}, {"406,67", "406,67", "406,66"}},
      {7, nullptr, "", {"15/01/2026"}, {"610,00"}},
      {9, "", "", {"15/01/2026"}, {"500,00"}},
      {9, "abc", "abc", {"15/01/2026"}, {"500,00"}},
      {9, " 0 ", " 0 ", {"15/01/2026"}, {"500,00"}},
  };
  std::vector<std::string> attese;
  Apri(1, 8, 1, [&](TFormFattSt& f) {
    f.RadioGroup2.ItemIndex = 1;  // "manuale": "Calcola" recomputes from the code typed
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::to_string(c.numero) + " " + (c.codiceBattuto ? c.codiceBattuto : "-"));
      // Going back to the first tab matters: the rows are computed on entering the advance tab, so
      // the number has to change while another page is shown.
      f.PageControl1.ActivePage = &f.TabDocumento;
      f.SpinEdit4.Value = c.numero;
      f.PageControl1.ActivePage = &f.TabAnticipo;
      if (c.codiceBattuto) {
        f.Edit1.Text = c.codiceBattuto;
        f.Button3.Click();
      }
      EXPECT_EQ(f.Edit1.Text, c.codiceMostrato);
      std::vector<std::string> date = c.date, importi = c.importi;
      // Padded with empty texts to four rows, to check that nothing follows the last instalment.
      // The case's own lists stay unpadded, because their length is the N of "n/N".
      date.resize(4), importi.resize(4);
      EXPECT_EQ(Colonna(f, 2, 4), date);
      EXPECT_EQ(Colonna(f, 3, 4), importi);
      // Another document read by the window meanwhile changes nothing of what is written.
      PassiStampaDoc.LeggiDocumentoStampa(1);
      f.JvXPButton1.Click();
      const std::string n = c.numero < 10 ? "0" + std::to_string(c.numero) : std::to_string(c.numero);
      // The first row of invoice 8 becomes "15/02/2026 406,67 1/3 F 08 del 15/01/2026 Rossi
      // Mario". An invoice with no valid code has one row, due on its own date for the whole
      // amount, marked "1/1".
      for (size_t i = 0; i < c.date.size(); ++i)
        attese.push_back(c.date[i] + " " + c.importi[i] + " " + std::to_string(i + 1) + "/" +
                         std::to_string(c.date.size()) + " F " + n + " del 15/01/2026 Rossi Mario");
    }
  });
  // No register was picked in the window, so the rows went to the first in the list, "Banca Uno",
  // whose code is 5.
  ScadenzarioAttivo.CodiceScadenzario = "0005";
  ASSERT_TRUE(CaricaScadenze());
  std::vector<std::string> righe;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc)
    righe.push_back(FormattaData(s->SG, s->SM, s->SA) + " " + FormattaNumero(12, false, s->IMPORTO) + " " + s->Annotz);
  // Both sides are sorted because the order inside the register is not what is tested. Repeated
  // rows still count: invoice 9 is posted three times and must be found three times, seven rows in
  // all.
  std::sort(righe.begin(), righe.end());
  std::sort(attese.begin(), attese.end());
  EXPECT_EQ(righe, attese);
  const std::vector<std::string> messaggi = Messaggi();
  EXPECT_TRUE(std::none_of(messaggi.begin(), messaggi.end(),
                           [](const std::string& m) { return m.find("Errore") != std::string::npos; }));
}

// A number the window cannot read (not in that year, or held elsewhere) after an invoice it did:
// the read leaves the header as it was, and the tab computes and writes nothing rather than the
// earlier invoice's rows under this number.
TEST_F(AnticipoTest, AnInvoiceThatCannotBeReadGetsNoRowsNotTheLastOnes) {
  PassiStampaDoc.LeggiDocumentoStampa = [](int32_t n) {
    // Invoice 7 is shown first so that there is a header and a set of rows that could wrongly be
    // reused for 12.
    if (n == 7) Documento(n);  // 12 is not there: the header stays as it was
  };
  Apri(1, 7, 1, [&](TFormFattSt& f) {
    f.PageControl1.ActivePage = &f.TabAnticipo;
    EXPECT_EQ(Colonna(f, 3, 4), (std::vector<std::string>{"33,33", "33,33", "33,34", ""}));
    f.PageControl1.ActivePage = &f.TabDocumento;
    f.SpinEdit4.Value = 12;
    f.PageControl1.ActivePage = &f.TabAnticipo;
    EXPECT_EQ(Colonna(f, 3, 4), (std::vector<std::string>(4, "")));
    EXPECT_EQ(f.LabelAntFattura.Caption, "Fattura N° 12 non trovata");
    // Posting is tried even with an empty grid, since the header in memory is still that of
    // invoice 7 and could be written under the wrong number.
    f.JvXPButton1.Click();
  });
  ScadenzarioAttivo.CodiceScadenzario = "0005";
  // The result is not checked: what counts is that the list of due dates is empty afterwards.
  CaricaScadenze();
  EXPECT_EQ(ListeScadenze.PrimaScadenza, nullptr);
}

TEST_F(AnticipoTest, EnterOnAnEmptyDateTakesTodayAndMovesOn) {
  SetClock(EncodeDate(2024, 5, 6) + EncodeTime(10, 0, 0, 0));  // a Monday
  // The program keeps its own copy of today's date, so it has to be refreshed after the clock is
  // set or the grid would take the real day.
  AggiornaDataOggi();
  Apri(1, 7, 1, [](TFormFattSt& f) {
    f.PageControl1.ActivePage = &f.TabAnticipo;
    TStringGrid& g = f.StringGrid2;
    g.Col = 2;
    // Beyond the three instalments, so its date cell is empty, which is the case being tested.
    g.Row = 5;
    ASSERT_EQ(g.Row, 5);
    ASSERT_EQ(g.Col, 2);
    ASSERT_TRUE(g.OnKeyDown);
    // The handler takes the key by reference and may change it, so it needs a variable, set again
    // before the second call.
    uint16_t invio = VK_RETURN;
    g.OnKeyDown(&g, invio, 0);
    EXPECT_EQ(g.Cells(2, 5), "06/05/2024");
    EXPECT_EQ(g.Cells(1, 5), "Lun");
    EXPECT_EQ(g.Col, 3);
    // On the amount column Enter rewrites the number with two decimals and goes to the date of the
    // next row, so a list can be typed with Enter alone.
    g.Cells(3, 5) = "12,5";
    invio = VK_RETURN;
    g.OnKeyDown(&g, invio, 0);
    EXPECT_EQ(g.Cells(3, 5), "12,50");
    EXPECT_EQ(g.Row, 6);
    EXPECT_EQ(g.Col, 2);
  });
  ResetClock();
}

TEST_F(AnticipoTest, PostingGoesToTheChosenRegisterByItsCode) {
  Apri(1, 7, 1, [](TFormFattSt& f) {
    f.PageControl1.ActivePage = &f.TabAnticipo;
    f.ComboBox1.ItemIndex = 1;  // "Banca Due", register 9
    // Typed in lower case on the second instalment; the register must hold "P" for that row and a
    // blank for the others.
    f.StringGrid2.Cells(4, 2) = "p";
    f.JvXPButton1.Click();
  });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Le Scadenze sono state riportate"}));
  EXPECT_FALSE(FileExists(dati + "GSCA0002.DAT")) << "the list position is not a register";
  ScadenzarioAttivo.CodiceScadenzario = "0009";
  ASSERT_TRUE(CaricaScadenze());
  std::vector<std::string> righe;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc)
    righe.push_back(FormattaData(s->SG, s->SM, s->SA) + " " + FormattaNumero(12, false, s->IMPORTO) + " " + s->Pagato);
  EXPECT_EQ(righe, (std::vector<std::string>{"10/02/2024 33,33  ", "10/03/2024 33,33 P", "10/04/2024 33,34  "}));
  // What is remembered is the place in the list, 1, and not the register's code, 9.
  EXPECT_EQ(UltFattSt.FattStScadenzario, 1) << "the chosen register is remembered";
}

// Clicks the posting button in three situations within one window. Only the first may write, so
// the register must end up with three rows that add up to -100.
TEST_F(AnticipoTest, CreditNoteNegativeNoValidDateNothingAndNoRegister) {
  PassiStampaDoc.LeggiDocumentoStampa = [](int32_t n) {
    Documento(n);
    TestataDoc.NotaCredito = 1;
  };
  Apri(1, 7, 1, [](TFormFattSt& f) {
    f.PageControl1.ActivePage = &f.TabAnticipo;
    f.JvXPButton1.Click();
    // No valid date: nothing posted, nothing said.
    for (int r = 1; r <= 24; ++r) f.StringGrid2.Cells(2, r) = r == 1 ? "31/02/2024" : "";
    f.JvXPButton1.Click();
    // No register chosen from a list that has some.
    f.ComboBox1.ItemIndex = -1;
    // Viewing and posting both need a register, so each click gives the same error and the message
    // is expected twice.
    f.JvXPButton2.Click();
    f.JvXPButton1.Click();
  });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Le Scadenze sono state riportate",
                                                  "Errore: Scegliere uno scadenzario dall'elenco",
                                                  "Errore: Scegliere uno scadenzario dall'elenco"}));
  ScadenzarioAttivo.CodiceScadenzario = "0005";
  ASSERT_TRUE(CaricaScadenze());
  double somma = 0;
  int n = 0;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) somma += s->IMPORTO, ++n;
  EXPECT_EQ(n, 3);
  EXPECT_NEAR(somma, -100, 1e-9);
}

TEST_F(AnticipoTest, WithoutRegistersTheDefaultOneIsOfferedAndTakesThePosting) {
  // The C library gets the path directly, not through the program's file layer, so it is converted
  // from the program's code page to UTF-8 first.
  std::remove(Cp1252ToUtf8(dati + "GSCACODS.DAT").c_str());
  // "No" comes first because it must leave nothing behind: the "yes" round then still finds no
  // register and is asked again.
  for (bool si : {false, true}) {
    ModalDriver::Reset();
    Apri(1, 7, 1, [&](TFormFattSt& f) {
      f.PageControl1.ActivePage = &f.TabAnticipo;
      EXPECT_EQ(f.ComboBox1.Items.Count(), 0);
      qortest::Rispondi(si);
      f.JvXPButton1.Click();
      EXPECT_EQ(f.ComboBox1.Items.Count(), si ? 1 : 0);
    });
    const std::vector<std::string> m = Messaggi();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m[0].find("Creare lo scadenzario \"Clienti\""), std::string::npos) << m[0];
    EXPECT_EQ(m.size(), si ? 2u : 1u);
    if (si) {
      EXPECT_EQ(m[1], "Le Scadenze sono state riportate");
    }
    // The new register gets code 1. After a refusal no file may exist, not even an empty one.
    EXPECT_EQ(FileExists(dati + "GSCA0001.DAT"), si);
  }
}

TEST_F(AnticipoTest, ViewOpensTheRegisterByItsCode) {
  std::vector<std::string> aperti;
  Apri(1, 7, 1, [&](TFormFattSt& f) {
    f.PageControl1.ActivePage = &f.TabAnticipo;
    f.ComboBox1.ItemIndex = 1;
    f.JvXPButton2.Click();  // unset: not available
    ApriScadenze = [&](int modo, bool conv, const std::string& guida) {
      // Records the register active when the window is opened, then the mode and the flag as two
      // digits: "0009 00" is register 9 with both at zero.
      aperti.push_back(ScadenzarioAttivo.CodiceScadenzario + " " + std::to_string(modo) + std::to_string(conv) + " " + guida);
    };
    f.JvXPButton2.Click();
  });
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Funzione non ancora disponibile"}));
  EXPECT_EQ(aperti, (std::vector<std::string>{"0009 00 scadenze\\in_scadenza.html"}));
}

// "Visualizza" opens the register for editing: a user who may print invoices but not touch the due
// dates, or only look at them, is refused there and the register stays closed.
TEST_F(AnticipoTest, ViewNeedsTheRightToChangeDueDates) {
  // Both limited levels of access are tried, each with its own user, and must be refused with the
  // same message.
  for (char lettera : {'B', 'N'}) {
    SCOPED_TRACE(lettera);
    ModalDriver::Reset();
    std::vector<std::string> aperti;
    ApriScadenze = [&](int, bool, const std::string&) { aperti.push_back(ScadenzarioAttivo.CodiceScadenzario); };
    qortest::UtenteConAccesso(14, lettera);
    Apri(1, 7, 1, [&](TFormFattSt& f) {
      f.PageControl1.ActivePage = &f.TabAnticipo;
      f.ComboBox1.ItemIndex = 1;
      f.JvXPButton2.Click();
    });
    EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Errore: Accesso \"Scadenze\" non autorizzato"}));
    EXPECT_TRUE(aperti.empty());
    // The hook refers to a list that lives only for this round of the loop, so it must not stay
    // set after it.
    ApriScadenze = nullptr;
  }
}

}  // namespace

namespace {

// As a user would: two invoices saved, "Vendite" > "Fatture" > "Esporta" (the print window in
// mode 0, with the window's own document reading), invoices 1 to 2, "Esporta".
TEST_F(UsciteTest, ExportOfSavedInvoicesReadsBackEqual) {
  // Drops the fixture's in-memory reading and recording, which would otherwise supply invoices
  // unlike the ones saved here.
  AzzeraStatoFattSt();  // the pass's own steps: the documents come from their files
  struct Salvato {
    std::string nome;
    double totale;
    std::vector<std::string> righe;
  } salvati[2] = {{"Rossi Srl", 61, {"VITE", "DADO"}}, {"Rossi Srl", 12.5, {"RONDELLA"}}};
  // Saved with the files the window opens (the archives it loads name the document files).
  auto salva = [&] {
    // The two invoices differ in total and in number of rows, so a file holding the wrong invoice,
    // or rows left over from the other, would not compare equal.
    for (int n = 1; n <= 2; ++n) {
      const Salvato& s = salvati[n - 1];
      DocAttivo.NumDocAttivo = n;
      AzzeraChiave();
      AzzeraTestata();
      TestataDoc.NomeDestinatario = s.nome;
      TestataDoc.NumeroDoc = n;
      TestataDoc.GiornoDoc = 3, TestataDoc.MeseDoc = 2, TestataDoc.AnnoDoc = 2024;
      TestataDoc.TotaleDocumento = s.totale;
      TestataDoc.NomeDocumento = "Fattura";
      ChiaveDoc.CodiceDestinatario = 1;
      SvuotaRighe();
      for (const std::string& d : s.righe) {
        RecRigaDoc* r = NuovaRiga();
        r->Riga.Descrizione = d;
        r->Riga.Quantita = 2;
        AccodaRiga(r);
      }
      // A fatal failure here leaves only this lambda, not the test, which then fails further on
      // for lack of files.
      ASSERT_TRUE(SalvaDocumento(true)) << n;
    }
  };
  bool visto = false;
  // The script is set directly because this test enters through ApriStampaDocumenti, as the menu
  // does, and not through the call that Apri makes.
  qortest::Script<TFormFattSt>([&](TFormFattSt& f) {
    visto = true;
    EXPECT_EQ(f.Caption, "Esporta Fatture di Vendita");
    salva();
    Intervallo(f, 1, 2);
    f.Button_Exp.Click();
  });
  ApriStampaDocumenti(1, 0);
  ASSERT_TRUE(visto);
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"I documenti dal 1 al 2 sono stati esportati"}));
  ASSERT_EQ(ListFolder(dati + "Scambio", "*.ED1").size(), 2u);
  for (int n = 1; n <= 2; ++n) {
    const Salvato& s = salvati[n - 1];
    bool mancante = false;
    ASSERT_TRUE(CaricaDocumentoTesto(ArchClienti, mancante,
                                     dati + "Scambio/Fattura 2024 A    0" + std::to_string(n) + " Rossi Srl.ED1"));
    EXPECT_EQ(TestataDoc.NomeDestinatario, s.nome);
    EXPECT_EQ(TestataDoc.NumeroDoc, n);
    EXPECT_EQ(TestataDoc.TotaleDocumento, s.totale);
    std::vector<std::string> righe;
    // The descriptions are gathered in list order, so the comparison checks the sequence of the
    // rows as well as their number.
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) righe.push_back(r->Riga.Descrizione);
    EXPECT_EQ(righe, s.righe);
  }
}

}  // namespace
