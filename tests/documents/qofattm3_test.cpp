// The document entry: steps between the windows, the save in its modes, the lock, runs of
// insertions, committed quantities, and what happens when the checks or the files refuse.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qolibPath.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Accessi.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

using qortest::ReadFileBytes;

// The cast is to a reference, so a script that meets a window of another type throws std::bad_cast
// and does not go on with a null form.
TFormMfat3& Dett(TForm& f) { return dynamic_cast<TFormMfat3&>(f); }

// The next detail window works as fn says.
void Dettaglio(std::function<void(TFormMfat3&)> fn) {
  // fn is captured by value because the script runs later, when the entry shows the window.
  // Whatever fn itself holds by reference must still be alive then, so the tests queue the script
  // and run the entry in the same scope.
  ModalDriver::Script("TFormMfat3", [fn](TForm& f) { fn(Dett(f)); });
}


// One line typed in a row of the detail grid.
void Scrivi(TFormMfat3& d, int r, const char* codice, const char* quantita, const char* prezzo, const char* iva = "22") {
  // Row r counts from 1, and quantities and prices are typed as text with a decimal comma. The
  // changed flag is raised by hand at the end: it makes a later cancel or close ask whether to
  // save.
  d.JvSg.Cells(colCodice, r) = codice;
  d.JvSg.Cells(colDescrizione, r) = std::string("Articolo ") + codice;
  d.JvSg.Cells(colQuantita, r) = quantita;
  d.JvSg.Cells(colPrezzo, r) = prezzo;
  d.JvSg.Cells(colIva, r) = iva;
  StatoTestata.DocumentoVariato = true;
}

// Fixture that runs the real entry with the windows around the detail grid replaced by lambdas in
// ServiziEntrata. A test steers them through numero, serie, dataValida and nome, and reads back
// what was called from numeri, raccolte and guide. Documents are then checked by reading them
// again from the files.
class EntrataTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    AggiornaDataOggi();
    DocAttivo.AnnoContabile = DataOggi.AnnoOggi;
    DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
    // Only the first entry spells out std::pair: it fixes the element type of the list, and the
    // plain braces after it convert to that type.
    for (auto [nome, tipo] : {std::pair{"ARTICOLI", AArticoli78}, {"CLIENTI", AClienti7}, {"FORNITOR", AFornitori7}})
      ASSERT_TRUE(qortest::ArchivioProva(nome, tipo, {{"Codice", 10, 0, false, 0}}).CodiceRecord(2).NumeroArchivio(5).Testo("Rossi").Scrivi());
    // The list holds the addresses of the global pointers, so the loop can point each of them at a
    // new record of the right archive type.
    for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7},
                           {&ArchPersonale, APersonale78}}) {
      *p = new RecArchivio;
      (*p)->TipoArc7 = tipo;
    }
    CreaFinestraDettaglio();
    RecServiziEntrata& s = ServiziEntrata;
    // Plays the number window. With numero above 0 that number is taken; otherwise the next one of
    // the current kind is read into DocAttivo. It also passes serie on, which decides whether
    // another document follows this one.
    s.ChiediNumeroDocumento = [this](bool, bool, bool, const std::string& guida, int32_t) {
      ++numeri;
      guide.push_back(guida);
      if (numero > 0)
        DocAttivo.NumDocAttivo = numero;
      else
        LeggiProssimoNumero();
      EntrataDoc.InserimentiInSuccessione = serie;
      return 1;
    };
    s.ScegliDestinatarioDocumento = [this](RecArchivio*, bool& nuovo, bool, bool) {
      // A negative code in the key means that no recipient is chosen yet. The header is cleared
      // before it is filled, or the clearing would wipe the name and code just set. A document
      // that already has a recipient keeps it.
      if (ChiaveDoc.CodiceDestinatario < 0) {
        nuovo = true;
        AzzeraTestata();
        TestataDoc.CodiceDestinatario = 1;
        TestataDoc.NomeDestinatario = nome;
        ChiaveDoc.CodiceDestinatario = 1;
      }
      return true;
    };
    // Only a full reading of the header is counted and can be refused through dataValida; a
    // partial one succeeds whatever the test has set.
    s.LeggiTestataDaFinestra = [this](bool tutto, bool) {
      if (tutto) ++raccolte;
      return !tutto || dataValida;
    };
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    ArchiviTest::TearDown();
    // Loading the archives shows the progress window, which otherwise outlives the backend.
    LiberaFinestraAttesa();
  }
  // Key and header of a stored document of the current kind and year.
  bool Leggi(int32_t n) {
    // The kind comes from DocAttivo as it stands, so a test that has changed kind must set it back
    // first. The call leaves n as the active number and the document loaded in the globals. A key
    // whose state is not 'N' counts as no document.
    DocAttivo.NumDocAttivo = n;
    return LeggiDocumento() && ChiaveDoc.Stato == 'N';
  }
  // The items keep their committed quantity in their first field.
  static void ImpegnatoNegliArticoli() {
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(CaricaArchiviTipo(AArtCliFor7));
    ArchArticoli->DAT.CorrCampiDef[47] = 1;
  }
  std::string Log() { return ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(2))); }
  // Texts in the order the windows were shown, from the start of the test or from the last
  // ModalDriver::Reset().
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  // Starts at step 3, the detail window, so the header is shown only if the entry itself goes back
  // to it. The result is true when a document was saved.
  bool Nuovo(TipoDocumento tipo) {
    return ApriDettaglioDocumento(tipo, 3, 0, false, false, false, true, false);
  }
  // Opens a stored document at the same step. The active kind and number and the modifying flag
  // are set before the call, and two of the arguments differ from those of Nuovo.
  bool Apri(TipoDocumento tipo, int32_t n) {
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.NumDocAttivo = n;
    StatoTestata.DocumentoInModifica = true;
    return ApriDettaglioDocumento(tipo, 3, 0, true, true, false, true, false);
  }
  // A stored invoice of one line, marked as posted.
  void SalvaFattura() {
    // Writes two lines, A1 2 x 10 and A2 1 x 5, and the tests that copy the invoice count on
    // finding both. With numero left at 0 in an empty folder the invoice gets number 1, which is
    // what those tests open.
    Dettaglio([](TFormMfat3& d) {
      Scrivi(d, 1, "A1", "2", "10");
      Scrivi(d, 2, "A2", "1", "5");
      d.BtnSalva.Click();
    });
    ASSERT_TRUE(Nuovo(1));
  }

  // numeri counts the requests for a number and raccolte the full readings of the header, accepted
  // or refused.
  int numeri = 0, raccolte = 0;
  // 0 lets the next number be read; a value above 0 is forced on each new document until the test
  // changes it.
  int32_t numero = 0;
  bool serie = false, dataValida = true;
  std::string nome = "Rossi";
  // Help page passed with each request for a number, oldest first.
  std::vector<std::string> guide;
};

// A new document loads its client's personal list when personal lists are managed, whatever the
// option that updates them; otherwise a list left loaded by another client is not the document's.
TEST_F(EntrataTest, TheEntryLoadsTheClientsPersonalListWhenListsAreManaged) {
  // The list in memory is emptied before each client, so each file holds a single row: A1 at 7 for
  // client 1 and at 9 for client 2. The differing prices tell whose list is in use.
  for (auto [cliente, prezzo] : {std::pair{1, 7.0}, {2, 9.0}}) {
    LiberaListinoPers();
    RigaListinoPers* r = AggiungiRigaListinoPers();
    r->Dati.Codice = "A1";
    r->Dati.Prezzo = prezzo;
    ASSERT_TRUE(SalvaListinoPers(cliente));
  }
  // With gestisci at 2 the client's own list is expected for both values of aggiorna, and with
  // gestisci at 0 for neither.
  const struct {
    int gestisci, aggiorna;
    bool propria;  // client 1's list is the one the lines take
  } casi[] = {{2, 0, true}, {2, 1, true}, {0, 1, false}, {0, 0, false}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.gestisci) + "/" + std::to_string(c.aggiorna));
    CaricaListinoPers(2, false);  // client 2's list left loaded
    ParametriDocumento.GestisciListiniPers = c.gestisci;
    ParametriDocumento.AggiornaListiniPers = c.aggiorna;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
    // Both start at the failing value for a case that expects the list: if the window never
    // opened, altrui would stay true and the check below would fail.
    bool propria = false, altrui = true;
    Dettaglio([&](TFormMfat3& d) {
      propria = ListinoPersDi(1);
      // True only if the loaded list passes as that of the document's client and still offers the
      // 9 of client 2. The row is looked up before its price is read because A1 may not be there.
      altrui = ListinoPersDi(TestataDoc.CodiceDestinatario) && TrovaRigaListinoPers("A1") &&
               TrovaRigaListinoPers("A1")->Dati.Prezzo == 9.0;
      d.BtnAnnulla.Click();
    });
    Nuovo(1);
    EXPECT_EQ(propria, c.propria);
    EXPECT_FALSE(altrui) << "client 2's price offered on client 1's document";
  }
  // The list is global, so it is released for the tests that follow.
  LiberaListinoPers();
}

// Typed with prices (purchase costs) including VAT and saved: the stored header bills what the
// prices add up to, and its VAT by rate, read back as prints, registers and the e-invoice read it,
// is the split one. 10 x 10,00 at 22 % and 3 x 3,33 at 10 %: 81,97 + 18,03 and 9,08 + 0,91,
// 91,05 + 18,94 = 109,99 (not 91,09 + 18,95 = 110,04); 1 x 10,01 at 22 %: 8,20 + 1,81.
TEST_F(EntrataTest, PricesWithVatAreSavedAsTheyAddUp) {
  struct Caso {
    const char* nome;
    TipoDocumento tipo;
    std::vector<std::array<const char*, 4>> righe;  // code, quantity, price, VAT
    double imponibile, iva, totale;
    // VAT for each rate, in the order the rates first appear in the rows: in the first case 22 %
    // is slot 1 and 10 % is slot 2.
    std::vector<double> ivaSlot;
  } casi[] = {
      {"invoice", 1, {{"A1", "10", "10", "22"}, {"B2", "3", "3,33", "10"}}, 91.05, 18.94, 109.99, {18.03, 0.91}},
      {"one line", 1, {{"A1", "1", "10,01", "22"}}, 8.20, 1.81, 10.01, {1.81}},
      {"purchase invoice", 5, {{"A1", "1", "10,01", "22"}}, 8.20, 1.81, 10.01, {1.81}},
  };
  // Both options are needed, as the cases include sales invoices and a purchase invoice. The
  // single line shows the difference: 10,01 / 1,22 gives 8,20, and 22 % of that would be 1,80, one
  // cent short, so the VAT has to be the rest, 1,81.
  ParametriSys.PrezziIvaCompresaOk = ParametriSys.CostiIvaCompresaOk = true;
  numero = 10;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The number goes up before the first use, so the cases are stored as 11, 12 and 13 whatever
    // their kind, and each is read back by its own number.
    ++numero;
    Dettaglio([&](TFormMfat3& d) {
      for (size_t i = 0; i < c.righe.size(); ++i)
        Scrivi(d, static_cast<int>(i) + 1, c.righe[i][0], c.righe[i][1], c.righe[i][2], c.righe[i][3]);
      d.BtnSalva.Click();
    });
    ASSERT_TRUE(Nuovo(c.tipo));
    // Leggi takes the kind from DocAttivo, so it is set again before the purchase invoice is
    // looked for.
    DocAttivo.TipoDocAttivo = c.tipo;
    ASSERT_TRUE(Leggi(numero));
    EXPECT_NEAR(TestataDoc.TotaleImponibile, c.imponibile, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleIva, c.iva, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleDocumento, c.totale, 1e-9);
    for (size_t i = 0; i < c.ivaSlot.size(); ++i) EXPECT_NEAR(CalcolaIvaAliquota(static_cast<int>(i) + 1), c.ivaSlot[i], 1e-9);
  }
}

// Documents that keep personal lists always: the invoice to Rossi A1 2 x 7,50 less 10 % sets
// A1 7,50 (10); a credit note for an allowance of A1 1 x 2,00 saved afterwards leaves it so, and
// so does a return delivery note; the next invoice's price is 7,50 less 10 %.
TEST_F(EntrataTest, ACreditNoteNeverRewritesTheClientsAgreedPrice) {
  struct Caso {
    const char* nome;
    TipoDocumento tipo;
  } casi[] = {{"credit note", 1}, {"return delivery note", 2}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Kind 1 comes last, so that it is the active kind when the first invoice is entered. In the
    // credit note case both passes write the same settings.
    for (TipoDocumento tipo : {c.tipo, TipoDocumento(1)}) {
      DocAttivo.TipoDocAttivo = tipo;
      ParametriDocumento.GestisciListiniPers = 1;
      ParametriDocumento.AggiornaListiniPers = 2;
      ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
    }
    // Saving an emptied list overwrites what the case before left on file for client 1; otherwise
    // the second case would find A1 at 7,50 without having set it.
    LiberaListinoPers();
    ASSERT_TRUE(SalvaListinoPers(1));  // no list yet
    Dettaglio([](TFormMfat3& d) {
      Scrivi(d, 1, "A1", "2", "7,50");
      d.JvSg.Cells(colSconto, 1) = "10";
      d.BtnSalva.Click();
    });
    ASSERT_TRUE(Nuovo(1));
    Dettaglio([](TFormMfat3& d) {
      // Set while the window is open, when the entry has already prepared the header, so that the
      // save finds it. The price typed next, 2, differs from 7,50 so that a rewritten list would
      // show.
      TestataDoc.NotaCredito = 1;  // the header's box
      Scrivi(d, 1, "A1", "1", "2");
      d.BtnSalva.Click();
    });
    ASSERT_TRUE(Nuovo(c.tipo));
    std::string prezzo, sconti;
    // A third document is opened only to look at the list as the entry loads it for the client,
    // and is then cancelled. The two texts stay empty, and the checks fail, if the window is never
    // shown.
    Dettaglio([&](TFormMfat3& d) {
      prezzo = LeggiPrezzoListinoPers("A1", "");
      sconti = LeggiScontiListinoPers("A1", "");
      d.BtnAnnulla.Click();
    });
    Nuovo(1);
    EXPECT_EQ(prezzo, "7,50");
    EXPECT_EQ(sconti, "10");
  }
  LiberaListinoPers();
}

// The codes follow from the page: 1 is the header, 2 the second page, 3 the detail. Going to a
// page gives its number; saving adds 10 (3 + 10 = 13), saving to print adds 30 (33) and leaving
// takes off 10 (-7). The kind of copy travels apart, in ModoSalvataggio, since all the copies
// share step 13.
TEST_F(EntrataTest, StepCodesOfTheDetailWindow) {
  struct Caso {
    const char* nome;
    std::function<void(TFormMfat3&)> azione;
    int32_t passo;
    int32_t modo;
    bool fatturaPA;
  } casi[] = {
      {"&Testata", [](TFormMfat3& d) { d.BtnTestata.Click(); }, 1, 0, false},
      {"Testata &2", [](TFormMfat3& d) { d.BtnTestata2.Click(); }, 2, 0, false},
      {"Salva", [](TFormMfat3& d) { d.BtnSalva.Click(); }, 13, 0, false},
      {"Salva ed Esci", [](TFormMfat3& d) { d.SalvaEsci1->Click(); }, 13, 0, false},
      {"&Stampa", [](TFormMfat3& d) { d.BtnStampa.Click(); }, 33, 0, false},
      {"Salva e Stampa", [](TFormMfat3& d) { d.SalvaStampa1->Click(); }, 33, 0, false},
      {"Fattura PA", [](TFormMfat3& d) { d.BtnFatturaPA.Click(); }, 33, 0, true},
      {"Salva come Nuovo Doc.", [](TFormMfat3& d) { d.SalvaNuovo1->Click(); }, 13, 1, false},
      {"Salva su altro Bollettario", [](TFormMfat3& d) { d.SalvaBollettario1->Click(); }, 13, 2, false},
      {"Salva su altro ...", [](TFormMfat3& d) { d.SalvaAltro1->Click(); }, 13, 3, false},
      {"Annulla", [](TFormMfat3& d) { d.BtnAnnulla.Click(); }, -7, 0, false},
      {"close box", [](TFormMfat3& d) { d.Close(); }, -7, 0, false},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // Mode and e-invoice flag are part of this record, so it is reset to keep one case's choice
    // from passing for the next one's.
    EntrataDoc = RecEntrataDoc{};
    Dettaglio(c.azione);
    int32_t passo = 3;
    MostraDettaglioDocumento(passo, true, false);
    EXPECT_EQ(passo, c.passo);
    EXPECT_EQ(EntrataDoc.ModoSalvataggio, c.modo);
    EXPECT_EQ(EntrataDoc.FatturaPAOk, c.fatturaPA);
  }
}

TEST_F(EntrataTest, SaveAndPrintByButton) {
  struct Caso {
    const char* nome;
    std::function<void(TFormMfat3&)> pulsante;
    int modoStampa;  // 0: no print
  } casi[] = {{"Salva", [](TFormMfat3& d) { d.BtnSalva.Click(); }, 0},
              {"&Stampa", [](TFormMfat3& d) { d.BtnStampa.Click(); }, 1},
              {"Fattura PA", [](TFormMfat3& d) { d.BtnFatturaPA.Click(); }, 4}};
  // Each case stores one more invoice, so the expected numbers are 1, 2 and 3.
  int32_t atteso = 0;
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::tuple<TipoDocumento, int32_t, int>> stampe;
    // Set again in each case because it holds a reference to that case's vector.
    ServiziEntrata.StampaDocumentoNumero = [&](TipoDocumento t, int32_t n, int m) { stampe.emplace_back(t, n, m); };
    Dettaglio([&](TFormMfat3& d) {
      EXPECT_TRUE(d.BtnFatturaPA.Visible) << "sales invoices offer the e-invoice";
      Scrivi(d, 1, "A1", "2", "10");
      c.pulsante(d);
    });
    // Cleared so that the 1 checked below comes from this save. A save under the document's own
    // number gives 1; the tests of the copies expect 2.
    EntrataDoc.EsitoSalvataggioDoc = 0;
    EXPECT_TRUE(Nuovo(1));
    ++atteso;
    EXPECT_EQ(EntrataDoc.EsitoSalvataggioDoc, 1);
    if (c.modoStampa)
      EXPECT_EQ(stampe, (std::vector<std::tuple<TipoDocumento, int32_t, int>>{{1, atteso, c.modoStampa}}));
    else
      EXPECT_TRUE(stampe.empty());
    ASSERT_TRUE(Leggi(atteso));
    ASSERT_EQ(ContaRighe(), 1);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Codice, "A1");
    // 2 x 10 = 20, plus 22 % (4,40), makes 24,40.
    EXPECT_DOUBLE_EQ(TestataDoc.TotaleDocumento, 24.4);
  }
  EXPECT_NE(Log().find("Ins. [Fatture di Vendita"), std::string::npos);
  EXPECT_EQ(guide.front(), "vendite\\ins_fatture.html");
}

// No print service is set here. The entry still returns true, because the invoice is stored before
// printing is tried, and the user gets a message in place of the print.
TEST_F(EntrataTest, PrintStepWithoutPrintingSaysSoAfterTheSave) {
  Dettaglio([](TFormMfat3& d) {
    Scrivi(d, 1, "A1", "1", "10");
    d.BtnStampa.Click();
  });
  EXPECT_TRUE(Nuovo(1));
  EXPECT_TRUE(Leggi(1));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Funzione non ancora disponibile"});
}

TEST_F(EntrataTest, LeavingWithChangesAsksAndNoWritesNothing) {
  // The close box and the cancel button must lead to the same question, and a No must leave
  // neither a key file nor a line in the log.
  for (bool chiudi : {true, false}) {
    Dettaglio([chiudi](TFormMfat3& d) {
      Scrivi(d, 1, "A1", "1", "10");
      if (chiudi)
        d.Close();
      else
        d.BtnAnnulla.Click();
    });
    Rispondi(false);
    EXPECT_FALSE(Nuovo(1));
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Vuoi salvare le modifiche");
  }
  EXPECT_FALSE(FileExists(CreaNomeFileDoc("KEY", false)));
  EXPECT_EQ(Log(), "");
  // Si saves; without changes nothing is asked.
  Dettaglio([](TFormMfat3& d) {
    Scrivi(d, 1, "A1", "1", "10");
    d.Close();
  });
  // The invoice saved after the two refusals gets number 1: the abandoned entries used up no
  // number.
  Rispondi(true);
  EXPECT_TRUE(Nuovo(1));
  EXPECT_TRUE(Leggi(1));
  // Forgets the questions asked so far, so the empty list checked at the end speaks only of the
  // unchanged document. It comes before the next script is queued.
  ModalDriver::Reset();
  Dettaglio([](TFormMfat3& d) { d.BtnAnnulla.Click(); });
  EXPECT_FALSE(Apri(1, 1));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
}

// Each value is what the window adds to its step, starting from the header at 1. For {1, 10}: 1 +
// 1 = 2 opens the second page and 2 + 10 = 12 saves. For {2, 0}: 1 + 2 = 3 opens the detail. For
// {1, -1}: 2 - 1 = 1 shows the header again, which leaves with 1 - 10 = -9.
TEST_F(EntrataTest, HeaderAndSecondPageStepsSave) {
  struct Caso {
    int32_t testata, testata2;
    bool salvato;
    int detail;
  } casi[] = {
      {10, 0, true, 0},    // header "Salva": 11
      {1, 10, true, 0},    // second page "Salva": 12
      {2, 0, true, 1},     // header "&Dettaglio", then the detail window saves
      {-10, 0, false, 0},  // header "Annulla"
      {1, -1, false, 0},   // second page back to the header, then "Annulla" there
  };
  for (auto c : casi) {
    SCOPED_TRACE(std::to_string(c.testata) + " " + std::to_string(c.testata2));
    AzzeraStatoDocumentiFile();
    int visteTestata = 0;
    ServiziEntrata.Testata2InUso = [] { return true; };
    ServiziEntrata.ApriTestataDocumento = [&](int32_t& passo, bool separata) {
      EXPECT_TRUE(separata);
      // Only the first visit uses the case's value. Any later one cancels, which is what ends the
      // case that comes back from the second page.
      passo += visteTestata++ == 0 ? c.testata : -10;
    };
    ServiziEntrata.ApriTestata2 = [&](int32_t& passo) { passo += c.testata2; };
    if (c.detail) Dettaglio([](TFormMfat3& d) { d.BtnSalva.Click(); });
    // With no change marked, the cancelled cases leave without the question about saving, for
    // which no answer is queued.
    StatoTestata.DocumentoVariato = false;
    EXPECT_EQ(ApriDettaglioDocumento(1, 1, 0, false, false, false, true, false), c.salvato);
    // The detail window was really shown in the case that scripts it; a script left over would
    // mean the step never reached 3.
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  }
}

// With serie on, a saved document is followed by a request for another number. The header passes
// straight on to the detail (1 + 2 = 3), the first document is dated 5/3/2020 and saved, and the
// second must open with that date. Cancelling the second ends the run: two numbers asked, two
// detail windows.
TEST_F(EntrataTest, RunOfInsertionsTakesTheFirstDateAndACancelEndsIt) {
  serie = true;
  ServiziEntrata.ApriTestataDocumento = [](int32_t& passo, bool) { passo += 2; };
  int dettagli = 0;
  ModalDriver::Script(
      "TFormMfat3",
      [&](TForm& f) {
        auto& d = Dett(f);
        if (dettagli++ == 0) {
          TestataDoc.GiornoDoc = 5, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2020;
          Scrivi(d, 1, "A1", "1", "10");
          d.BtnSalva.Click();
        } else {
          EXPECT_EQ(TestataDoc.GiornoDoc, 5);
          EXPECT_EQ(TestataDoc.MeseDoc, 3);
          EXPECT_EQ(TestataDoc.AnnoDoc, 2020);
          d.BtnAnnulla.Click();
        }
      },
      2);
  ApriDocumentoDaMenu(1, 1, 0, false, false, false, true, true);
  EXPECT_EQ(numeri, 2);
  EXPECT_EQ(dettagli, 2);
  EXPECT_EQ(EntrataDoc.DataUltimoDocSerie, CompattaDataValida(5, 3, 2020));
  EXPECT_EQ(DocAttivo.AnnoLavoro, DocAttivo.AnnoContabile);
}

TEST_F(EntrataTest, SaveInPlaceGoesToTheNumberRead) {
  SalvaFattura();
  Dettaglio([](TFormMfat3& d) {
    // The active number is changed under the open window. The save must still go to number 1, the
    // one the document was read from, and create no number 5.
    DocAttivo.NumDocAttivo = 5;
    Scrivi(d, 1, "B1", "3", "10");
    d.BtnSalva.Click();
  });
  EXPECT_TRUE(Apri(1, 1));
  EXPECT_EQ(EntrataDoc.EsitoSalvataggioDoc, 1);
  EXPECT_FALSE(Leggi(5));
  ASSERT_TRUE(Leggi(1));
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Codice, "B1");
  EXPECT_NE(Log().find("Mod. ["), std::string::npos) << Log();
}

TEST_F(EntrataTest, SaveAsNewKeepsLinesTakesNextNumberTodayAndClearsMarks) {
  SalvaFattura();
  // The invoice is read first because SalvaTestataDocumento writes the header held in memory. The
  // marks and the old date are stored in it so that the copy has something to clear.
  ASSERT_TRUE(Leggi(1));
  TestataDoc.Aggiornamenti = 3;
  TestataDoc.SegniUscita = 1;
  TestataDoc.GiornoDoc = 1, TestataDoc.MeseDoc = 1, TestataDoc.AnnoDoc = 2020;
  ASSERT_TRUE(SalvaTestataDocumento());
  Dettaglio([](TFormMfat3& d) {
    EXPECT_TRUE(d.SalvaNuovo1->Visible);
    d.SalvaNuovo1->Click();
  });
  // Confirms the question that precedes the copy.
  Rispondi(true);
  EXPECT_TRUE(Apri(1, 1));
  EXPECT_EQ(EntrataDoc.EsitoSalvataggioDoc, 2);
  ASSERT_TRUE(Leggi(2));
  EXPECT_EQ(ContaRighe(), 2);
  EXPECT_EQ(TestataDoc.Aggiornamenti, 0);
  EXPECT_EQ(TestataDoc.SegniUscita, 0);
  EXPECT_EQ(TestataDoc.GiornoDoc, DataOggi.GiornoOggi);
  EXPECT_EQ(TestataDoc.AnnoDoc, DataOggi.AnnoOggi);
  ASSERT_TRUE(Leggi(1));
  EXPECT_EQ(TestataDoc.Aggiornamenti, 3) << "the document copied from stays as it was";
  const std::string log = Log();
  EXPECT_LT(log.find("Salva come Nuovo doc."), log.find("Ins. [Fatture di Vendita ND=2"));
}

TEST_F(EntrataTest, UnconfirmedCopyGoesBackToTheLinesUnsaved) {
  SalvaFattura();
  // The key file is compared byte by byte after each case, so even an entry added and then
  // withdrawn in a visible way would be noticed.
  const std::string prima = ReadFileBytes(CreaNomeFileDoc("KEY", false));
  struct Caso {
    const char* nome;
    std::function<void(TFormMfat3&)> comando;
    std::function<void()> prepara;
  } casi[] = {
      {"new copy refused", [](TFormMfat3& d) { d.SalvaNuovo1->Click(); }, [] { Rispondi(false); }},
      {"no series chosen", [](TFormMfat3& d) { d.SalvaBollettario1->Click(); },
       [] { ServiziEntrata.ScegliBollettario = [](TipoDocumento, bool) { return false; }; }},
      {"no kind chosen", [](TFormMfat3& d) { d.SalvaAltro1->Click(); },
       [] { ServiziEntrata.ApriEsportaDocumento = [](const std::string&) { return false; }; }},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.nome);
    int volte = 0;
    ModalDriver::Script(
        "TFormMfat3",
        [&](TForm& f) {
          auto& d = Dett(f);
          if (volte++ == 0) {
            d.JvSg.Cells(colQuantita, 1) = "9";
            StatoTestata.DocumentoVariato = true;
            c.comando(d);
          } else {
            // The const view selects the overload of Cells meant for reading.
            EXPECT_EQ(static_cast<const TStringGrid&>(d.JvSg).Cells(colQuantita, 1), "9") << "what was typed is there";
            // The mode must be back at 0, or an ordinary save from here would be taken for a copy.
            EXPECT_EQ(EntrataDoc.ModoSalvataggio, 0);
            d.BtnAnnulla.Click();
          }
        },
        2);
    // Answers are used in the order they are queued. In the first case the No to the copy must
    // therefore come before the No to saving the changes.
    c.prepara();
    Rispondi(false);  // "Vuoi salvare le modifiche"
    EXPECT_FALSE(Apri(1, 1));
    EXPECT_EQ(volte, 2);
    EXPECT_EQ(ReadFileBytes(CreaNomeFileDoc("KEY", false)), prima);
  }
}

TEST_F(EntrataTest, ExportToTheOtherSideLeavesARecipientToReplace) {
  nome = "Una ragione sociale lunga quarantacinque caratt";
  SalvaFattura();
  // Plays the export window by switching the active kind from sales invoice (1) to purchase
  // invoice (5) and taking the next number there. A client cannot be the recipient of a purchase,
  // hence the code to be replaced.
  ServiziEntrata.ApriEsportaDocumento = [](const std::string&) {
    DocAttivo.TipoDocAttivo = 5;
    LeggiProssimoNumero();
    return true;
  };
  Dettaglio([](TFormMfat3& d) { d.SalvaAltro1->Click(); });
  EXPECT_TRUE(Apri(1, 1));
  EXPECT_EQ(EntrataDoc.EsitoSalvataggioDoc, 2);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Ricordarsi di sostituire il Cliente nel documento creato"});
  DocAttivo.TipoDocAttivo = 5;
  ASSERT_TRUE(Leggi(1));
  EXPECT_EQ(ChiaveDoc.CodiceDestinatario, CODICE_DESTINATARIO_DA_SOSTITUIRE);
  EXPECT_EQ(TestataDoc.CodiceDestinatario, CODICE_DESTINATARIO_DA_SOSTITUIRE);
  // The result is cut to 45 characters. The warning takes 24 of them, so 21 remain for the name:
  // "Una ragione sociale l".
  EXPECT_EQ(TestataDoc.NomeDestinatario, CopiaTesto("N.B. >>> sostituire >>> " + nome, 1, 45));
  EXPECT_EQ(ContaRighe(), 2);
  EXPECT_NE(Log().find("Esporta doc."), std::string::npos);
  // Opened again, the copy starts at the header.
  int testate = 0;
  // Apri asks for step 3, yet the header must be the window shown; it then leaves with 1 - 10 = -9
  // and nothing is saved.
  ServiziEntrata.ApriTestataDocumento = [&](int32_t& passo, bool) { ++testate, passo -= 10; };
  EXPECT_FALSE(Apri(5, 1));
  EXPECT_EQ(testate, 1);
}

TEST_F(EntrataTest, OrderWithCommittedQuantitiesTakesOffTheStoredAndAddsTheNew) {
  ParametriSys.GestImpegnatoOk = true;
  ImpegnatoNegliArticoli();
  ServiziEntrata.AggiornaImpegnatoTestata = [] { return true; };
  Dettaglio([](TFormMfat3& d) {
    Scrivi(d, 1, "A1", "2", "10");
    d.BtnSalva.Click();
  });
  EXPECT_TRUE(Nuovo(3));
  // The stored order has 2 of A1 and the window now says 5. Taking off the stored quantity before
  // adding the new one is what keeps the 2 from being counted twice.
  Dettaglio([](TFormMfat3& d) {
    d.JvSg.Cells(colQuantita, 1) = "5";
    d.BtnSalva.Click();
  });
  EXPECT_TRUE(Apri(3, 1));
  const std::string log = Log();
  const auto dec = log.find("Decrementa Impegnato");
  ASSERT_NE(dec, std::string::npos);
  EXPECT_LT(log.find("Incrementa Impegnato"), dec) << "the first save only adds";
  EXPECT_LT(dec, log.find("Incrementa Impegnato", dec));
}

// "Salva come Nuovo Doc." of an order makes a new open order, which commits its goods as one typed
// anew would, whether the order copied from was open or already delivered.
TEST_F(EntrataTest, ANewOrderCopiedFromAnotherCommitsItsGoods) {
  ParametriSys.GestImpegnatoOk = true;
  ImpegnatoNegliArticoli();
  ServiziEntrata.AggiornaImpegnatoTestata = [] { return true; };
  for (bool evaso : {false, true}) {
    SCOPED_TRACE(evaso ? "copied from a delivered order" : "copied from an open order");
    DocAttivo.TipoDocAttivo = 3;
    // Read before the entry, which then takes the same number. The first pass stores order 1 and
    // copy 2, the second order 3 and copy 4.
    const int32_t n = LeggiProssimoNumero() ? DocAttivo.NumDocAttivo : 0;
    Dettaglio([](TFormMfat3& d) {
      Scrivi(d, 1, "A1", "10", "10");
      d.BtnSalva.Click();
    });
    ASSERT_TRUE(Nuovo(3));
    ASSERT_TRUE(Leggi(n));
    if (evaso) {
      TestataDoc.Aggiornamenti = 1;  // delivered
      ASSERT_TRUE(SalvaTestataDocumento());
    }
    // The order copied from has already logged its own increment, so only what is logged after
    // this point can prove that the copy committed its goods.
    const size_t prima = Log().size();
    Dettaglio([](TFormMfat3& d) { d.SalvaNuovo1->Click(); });
    Rispondi(true);
    EXPECT_TRUE(Apri(3, n));
    EXPECT_EQ(EntrataDoc.EsitoSalvataggioDoc, 2);
    const std::string dopo = Log().substr(prima);
    EXPECT_NE(dopo.find("Incrementa Impegnato"), std::string::npos) << dopo;
    ASSERT_TRUE(Leggi(n + 1));
    EXPECT_EQ(TestataDoc.Aggiornamenti, 0) << "the copy is open";
  }
}

TEST_F(EntrataTest, ChecksBeforeTheSaveSendTheUserBack) {
  // A date the header check corrected: back to the header, nothing written.
  dataValida = false;
  int testate = 0;
  // The header sends the user on to the detail, 1 + 2 = 3, where the second window makes the date
  // valid and saves. That gives one visit to the header and two full readings, one refused and one
  // accepted.
  ServiziEntrata.ApriTestataDocumento = [&](int32_t& passo, bool) {
    ++testate;
    passo += 2;
  };
  int dettagli = 0;
  ModalDriver::Script(
      "TFormMfat3",
      [&](TForm& f) {
        auto& d = Dett(f);
        if (dettagli++ == 0) {
          Scrivi(d, 1, "A1", "1", "10");
          d.BtnSalva.Click();
        } else {
          dataValida = true;
          d.BtnSalva.Click();
        }
      },
      2);
  EXPECT_TRUE(ApriDettaglioDocumento(1, 3, 0, false, false, false, true, false));
  EXPECT_EQ(testate, 1);
  EXPECT_EQ(raccolte, 2);
  EXPECT_TRUE(Leggi(1));

  // Five VAT codes: the error, back to the lines.
  dettagli = 0;
  ModalDriver::Script(
      "TFormMfat3",
      [&](TForm& f) {
        auto& d = Dett(f);
        if (dettagli++ == 0) {
          // Five different rates where a document takes four: rows 1 to 4 fill them and row 5, at
          // 21, is the one refused.
          const char* codici[] = {"4", "5", "10", "22", "21"};
          for (int r = 1; r <= 5; ++r) Scrivi(d, r, "A", "1", "10", codici[r - 1]);
          d.BtnSalva.Click();
        } else {
          d.BtnAnnulla.Click();
        }
      },
      2);
  Rispondi(false);
  EXPECT_FALSE(ApriDettaglioDocumento(1, 3, 0, false, false, false, true, false));
  EXPECT_FALSE(Leggi(2));
  // The user is told which row is refused and why, and finds the cursor on its VAT.
  const auto messaggi = Messaggi();
  auto errore = std::find_if(messaggi.begin(), messaggi.end(), [](const std::string& m) {
    return m.rfind(std::string("Errore: ") + kTroppeAliquoteIva, 0) == 0;
  });
  ASSERT_NE(errore, messaggi.end());
  EXPECT_NE(errore->find("(riga 5, IVA 21)"), std::string::npos) << *errore;
  EXPECT_NE(errore->find("al massimo 4"), std::string::npos) << *errore;
  // The window is still there after the entry has returned, and cancelling has not moved the
  // cursor from the refused cell.
  EXPECT_EQ(FinestraDettaglio()->JvSg.Row, 5);
  EXPECT_EQ(FinestraDettaglio()->JvSg.Col, colIva);
}

// A user refused a kind trying a new document of it (blocked, or "No modifica", which only looks)
// is told which area refuses, and the data folder stays as it was: not even the kind's settings
// file, which the first load of a kind and series writes, is made. By hand: the areas of kinds 1
// to 7 are 6, 5, 19, 4, 9, 21 and 20; the settings files of series A "SysFatA.dat", "SysDdtA.dat",
// "SysOrClA.dat", "SysPreA.dat", "SysFatFoA.dat", "SysDdtFoA.dat", "SysOrFoA.dat".
TEST_F(EntrataTest, ARefusedUserWritesNothingNotEvenTheKindsSettings) {
  const struct {
    TipoDocumento tipo;
    int area;
    char lettera;
    const char* impostazioni;
    const char* rifiuto;
  } casi[] = {
      {1, 6, 'B', "SysFatA.dat", "Accesso \"Fatture Clienti\" non autorizzato"},
      {2, 5, 'B', "SysDdtA.dat", "Accesso \"DdT Clienti\" non autorizzato"},
      {2, 5, 'N', "SysDdtA.dat", "Accesso \"DdT Clienti\" non autorizzato"},
      {3, 19, 'N', "SysOrClA.dat", "Accesso \"Ordini Clienti\" non autorizzato"},
      {5, 9, 'B', "SysFatFoA.dat", "Accesso \"Fatture Fornitori\" non autorizzato"},
      {6, 21, 'N', "SysDdtFoA.dat", "Accesso \"DdT Fornitori\" non autorizzato"},
      {7, 20, 'B', "SysOrFoA.dat", "Accesso \"Ordini Fornitori\" non autorizzato"},
  };
  namespace fs = std::filesystem;
  // Every file but the logs that record the attempt.
  auto cartella = [this] {
    std::map<std::string, std::string> v;
    for (const auto& e : fs::recursive_directory_iterator(dati)) {
      const std::string nome = e.path().filename().string();
      if (!e.is_regular_file() || e.path().extension() == ".log" || nome == "QorLog.dat") continue;
      v[fs::relative(e.path(), dati).string()] = ReadFileBytes(e.path().string());
    }
    return v;
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.impostazioni) + " " + c.lettera);
    ModalDriver::Reset();
    qortest::UtenteConAccesso(c.area, c.lettera);
    // Taken after the user is set up, so that whatever that step writes is not put down to the
    // refused entry.
    const auto prima = cartella();
    EXPECT_FALSE(Nuovo(c.tipo));
    EXPECT_TRUE(ModalDriver::ShownOf("TFormMfat3").empty());
    EXPECT_EQ(numeri, 0) << "the number window is not reached";
    EXPECT_FALSE(fs::exists(UnisciPercorso(dati, c.impostazioni)));
    // Compared inside EXPECT_TRUE so that a failure does not print the contents of every file.
    EXPECT_TRUE(cartella() == prima);
    const auto messaggi = Messaggi();
    EXPECT_TRUE(std::any_of(messaggi.begin(), messaggi.end(),
                            [&](const std::string& m) { return m.find(c.rifiuto) != std::string::npos; }))
        << ::testing::PrintToString(messaggi);
  }
}

// The same script serves both invoices and records the cursor before touching anything. The first
// invoice leaves it at row 3, scrolled to column 2; the second must still open at row 1, on the
// code, with column 1 first in view.
TEST_F(EntrataTest, EachNewDocumentStartsAtTheCodeOfRowOne) {
  // The first invoice is left with the cursor in the description of row 3, scrolled aside.
  std::vector<std::tuple<int, int, int>> celle;  // row, column, first column in view
  ModalDriver::Script(
      "TFormMfat3",
      [&](TForm& f) {
        auto& d = Dett(f);
        celle.emplace_back(d.JvSg.Row, d.JvSg.Col, d.JvSg.LeftCol);
        Scrivi(d, 1, "A1", "2", "10");
        d.JvSg.Row = 3;
        d.JvSg.Col = colDescrizione;
        d.JvSg.LeftCol = 2;
        d.BtnSalva.Click();
      },
      2);
  EXPECT_TRUE(Nuovo(1));
  EXPECT_TRUE(Nuovo(1));
  ASSERT_EQ(celle.size(), 2u);
  const auto inizio = std::make_tuple(1, static_cast<int>(colCodice), 1);
  EXPECT_EQ(celle[0], inizio);
  EXPECT_EQ(celle[1], inizio) << "a typed code must land in \"Codice\"";
}

TEST_F(EntrataTest, SaveThatWritesNothingReturnsToTheLinesWithWhatWasTyped) {
  ParametriSys.GestImpegnatoOk = true;
  ImpegnatoNegliArticoli();
  ServiziEntrata.AggiornaImpegnatoTestata = [] { return true; };
  // The header file cannot be made: the document is not written anywhere.
  DocAttivo.TipoDocAttivo = 3;
  // A folder that bears the header file's name stops the file from being created, even for a user
  // whom permission bits would not stop. The kind is set before because the name is built from it.
  ASSERT_EQ(mkdir(CreaNomeFileDoc("TST", false).c_str(), 0755), 0);
  std::vector<std::tuple<TipoDocumento, int32_t, int>> stampe;
  ServiziEntrata.StampaDocumentoNumero = [&](TipoDocumento t, int32_t n, int m) { stampe.emplace_back(t, n, m); };
  int dettagli = 0;
  ModalDriver::Script(
      "TFormMfat3",
      [&](TForm& f) {
        auto& d = Dett(f);
        if (dettagli++ == 0) {
          Scrivi(d, 1, "A1", "2", "10");
          // Save and print, so that the test also shows that a failed save prints nothing.
          d.BtnStampa.Click();
        } else {
          EXPECT_EQ(static_cast<const TStringGrid&>(d.JvSg).Cells(colCodice, 1), "A1");
          EXPECT_EQ(DocAttivo.NumDocAttivo, 1);
          d.BtnAnnulla.Click();
        }
      },
      2);
  Rispondi(false);
  EXPECT_FALSE(ApriDettaglioDocumento(3, 3, 0, false, false, false, true, false));
  EXPECT_EQ(dettagli, 2);
  EXPECT_TRUE(stampe.empty());
  const std::string log = Log();
  EXPECT_EQ(log.find("Ins."), std::string::npos);
  // The quantities are committed before the files are written. When the write fails they must be
  // taken off again, so the log shows an increment followed by a decrement, and no insertion.
  const auto inc = log.find("Incrementa Impegnato");
  ASSERT_NE(inc, std::string::npos);
  EXPECT_NE(log.find("Decrementa Impegnato", inc), std::string::npos) << "the quantities go back";
}

// The same entry on a network of three stations. One process plays them all by changing its own
// station number, so the locks meet as they would between machines.
class EntrataReteTest : public EntrataTest {
 protected:
  void SetUp() override {
    EntrataTest::SetUp();
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.PrimaPostazioneOk = false;
    // Waits between attempts at a lock return at once, so a refused lock does not slow the test
    // down.
    SetSleepHook([](int) {});
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
  }
  void TearDown() override {
    // The hook is global and would otherwise stay in force for the tests that follow.
    SetSleepHook(nullptr);
    EntrataTest::TearDown();
  }
  // The two fields must agree: only station 1 is the first station.
  void Postazione(int n) {
    Rete.NumPostazione = n;
    Rete.PrimaPostazioneOk = n == 1;
  }
};

TEST_F(EntrataReteTest, TheDocumentIsLockedForTheWholeEntryAndReleasedOnEveryPath) {
  Postazione(2);
  numero = 1;
  // The key is written out by hand, and the check below compares it with the one the program
  // builds. The number is forced to 1 so that it is known before the entry starts.
  const std::string chiave = [] {
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = 1;
    return std::string("KeyFat") + std::to_string(DocAttivo.AnnoLavoro) + "A1";
  }();
  EXPECT_EQ(CreaChiaveDocumento(), chiave);
  // While the window is open another station cannot take the document.
  Dettaglio([&](TFormMfat3& d) {
    Postazione(3);
    bool aperto = false;
    // Refused with aperto set to true: the file itself could be opened, and it is the other
    // station's lock that says no.
    EXPECT_FALSE(PrendiFileBloccato(aperto, chiave));
    EXPECT_TRUE(aperto);
    // Back to station 2 before leaving, so that the entry releases the lock under the number that
    // took it.
    Postazione(2);
    d.BtnAnnulla.Click();
  });
  EXPECT_FALSE(Nuovo(1));
  // Released: station 3 takes it now and station 2's entry ends without showing anything.
  Postazione(3);
  ASSERT_TRUE(BloccaFileArchivio(chiave, "Documenti"));
  Postazione(2);
  Rispondi(false);  // "Archivio "Documenti" occupato, riprovare"
  EXPECT_FALSE(Nuovo(1));
  // Only the first entry's window: the one that found the document taken ended before showing its
  // own.
  EXPECT_EQ(ModalDriver::ShownOf("TFormMfat3").size(), 1u);
  // A refused recipient releases it too.
  Postazione(3);
  // Released as station 3, which holds it, before station 2 tries again.
  SbloccaFileArchivio(chiave);
  Postazione(2);
  // The refusal comes when the document is already locked, so this path has its own release to
  // make; station 3 proves it by taking the lock at the end.
  ServiziEntrata.ScegliDestinatarioDocumento = [](RecArchivio*, bool&, bool, bool) { return false; };
  EXPECT_FALSE(Nuovo(1));
  Postazione(3);
  EXPECT_TRUE(BloccaFileArchivio(chiave, "Documenti"));
}

}  // namespace
