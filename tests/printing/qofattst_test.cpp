// The print pass with posting: which postings run for which kind and choice, the amounts and texts
// they get, the header bits afterwards, the questions, and the small routines of the window.
#include "printing/qofattst.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDataReg.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "common/qoDomandForm.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "printing/qomodpdpStampa.h"
#include "common/qoRegistraz.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {


std::vector<std::string> Domande() {
  std::vector<std::string> v;
  for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
  return v;
}

// Documents kept in memory by number; the pass's steps record what they were asked. The data
// folder holds the postings' lock and journal.
class FattStTest : public qortest::ArchiviTest {
 protected:
  std::map<int32_t, RecTestataDoc> documenti;
  std::vector<std::string> chiamate;
  std::vector<double> importi;
  std::vector<std::string> testi;
  bool dialogoOk = true, stampaOk = true, magazzinoOk = true, stampante = true;

  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    PassiStampaDoc.StampanteDisponibile = [this] { return stampante; };
    PassiStampaDoc.DialogoStampante = [this] {
      chiamate.push_back("dialogo");
      return dialogoOk;
    };
    PassiStampaDoc.LeggiDocumentoStampa = [this](int32_t n) {
      DocAttivo.NumDocAttivo = n;
      TestataDoc = documenti[n];
    };
    PassiStampaDoc.RegistraMagazzino = [this](int tipo) {
      chiamate.push_back("mag" + std::to_string(tipo));
      return magazzinoOk;
    };
    PassiStampaDoc.RegistraEstrattoConto = [this](double dare, double avere, const std::string& d) {
      chiamate.push_back("ec");
      importi.push_back(dare), importi.push_back(avere), testi.push_back(d);
      return true;
    };
    PassiStampaDoc.RegistraScadenze = [this](double importo, const std::string&, const std::string&, int32_t) {
      chiamate.push_back("sca");
      importi.push_back(importo);
      return true;
    };
    PassiStampaDoc.RegistraRigaPrimaNota = [this](int, int, int, const RigaPrimaNotaSt& r, const std::string& a,
                                                 double importo) {
      chiamate.push_back("pn" + r.Conto);
      importi.push_back(importo), testi.push_back(a);
      return true;
    };
    PassiStampaDoc.SalvaTestata = [this] {
      chiamate.push_back("salva");
      documenti[DocAttivo.NumDocAttivo] = TestataDoc;
      return true;
    };
    PassiStampaDoc.StampaModello = [this](const std::string& m) {
      chiamate.push_back("stampa " + m);
      return stampaOk;
    };
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s.Magazzino = s.EstrattoConto = s.PrimaNota = s.Scadenzario = true;
    ImpostaPrimaNotaIniziale(s.Righe);
    s.Singolo = true;
    s.Numero = 7;
    RecTestataDoc t;
    t.NomeDestinatario = "Rossi Srl";
    t.TotaleDocumento = 122, t.TotaleIva = 22;
    documenti[7] = t;
  }
};

TEST_F(FattStTest, InvoicePostsEachOnceInOrderThenPrintsAndRecordsBits) {
  StampaRegistraDocumenti("Fattura Def.Pdp", false, false);
  // The postings and their bits are saved as one posting before the print; the printed bit after it.
  EXPECT_EQ(chiamate, (std::vector<std::string>{"dialogo", "mag4", "ec", "sca", "pn04", "pn05", "pn06", "salva",
                                                "stampa Fattura Def.Pdp", "salva"}));
  EXPECT_EQ(importi, (std::vector<double>{122, 0, 122, 100, 22, 122}));
  EXPECT_EQ(testi[0], "Ns Fattura");
  EXPECT_EQ(documenti[7].Aggiornamenti, 15);
  EXPECT_EQ(documenti[7].SegniUscita, 1);
  EXPECT_TRUE(Domande().empty());
}

TEST_F(FattStTest, CreditNoteHasCreditAndNegativeAmounts) {
  documenti[7].NotaCredito = 1;
  documenti[7].ImportoRitenuta = 10;
  StampaRegistraDocumenti("m.Pdp", true, false);
  // statement debit 0 / credit total; due dates and the three rows negative (withholding added).
  EXPECT_EQ(importi, (std::vector<double>{0, 122, -122, -110, -22, -132}));
  EXPECT_EQ(testi[0], "Ns Nota di Credito");
}

TEST_F(FattStTest, StatementDescriptionOfACaptionStaysWithin23) {
  struct Caso {
    std::string nome, atteso;
  } casi[] = {{"", "Ns Fattura"}, {"Fattura Accomp.", "Ns Fattura Accomp."},
              {"ABCDEFGHIJKLMNOPQRST", "Ns ABCDEFGHIJKLMNOPQRST"}, {"ABCDEFGHIJKLMNOPQRSTUVW", "Ns ABCDEFGHIJKLMNOPQRST"}};
  for (const Caso& c : casi) EXPECT_EQ(DescrizioneMovimentoCliente(c.nome, false), c.atteso) << c.nome;
  EXPECT_EQ(DescrizioneMovimentoCliente("", true), "Ns Nota di Credito");
}

TEST_F(FattStTest, WhatEachKindPosts) {
  struct Caso {
    int kind;
    bool magazzino;
    std::vector<std::string> atteso;
    int bits;
  } casi[] = {
      {2, true, {"mag3", "salva", "stampa m.Pdp", "salva"}, 1},
      {2, false, {"stampa m.Pdp", "salva"}, 0},
      {3, true, {"stampa m.Pdp", "salva"}, 0},
      {5, true, {"stampa m.Pdp", "salva"}, 0},
      {7, true, {"stampa m.Pdp", "salva"}, 0},
  };
  for (const Caso& c : casi) {
    chiamate.clear();
    documenti[7].Aggiornamenti = 0;
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(c.kind);
    StatoFattSt.Scelte.Magazzino = c.magazzino;
    StampaRegistraDocumenti("m.Pdp", true, false);
    EXPECT_EQ(chiamate, c.atteso) << c.kind;
    EXPECT_EQ(documenti[7].Aggiornamenti, c.bits) << c.kind;
  }
  EXPECT_TRUE(Domande().empty());
}

TEST_F(FattStTest, AlreadyPostedAsksAndNoPostsNothingButPrints) {
  documenti[7].NomeDestinatario = "Bianchi";
  documenti[7].Aggiornamenti = 15;
  Rispondi(false);
  StampaRegistraDocumenti("m.Pdp", true, false);
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Documento:\"Bianchi\" già scaricato. Confermi nuovo scarico"}));
  EXPECT_EQ(chiamate, (std::vector<std::string>{"stampa m.Pdp", "salva"}));
  EXPECT_EQ(documenti[7].Aggiornamenti, 15);
}

// A posting that cannot start (here its journal cannot be made): the documents are still
// printed, none is marked posted, the rest of the range does not wait again, and the user is told
// which documents were not posted and why.
TEST_F(FattStTest, APostingThatCannotStartStillPrintsAndSaysWhatWasNotPosted) {
  qortest::WriteFileBytes(CartellaRegistrazioniInCorso(), "not a folder");
  documenti[8] = documenti[7];
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  s.Singolo = false;
  s.Da = 7;
  s.A = 8;
  StampaRegistraDocumenti("m.Pdp", true, false);
  EXPECT_EQ(chiamate, (std::vector<std::string>{"stampa m.Pdp", "stampa m.Pdp"}));
  EXPECT_EQ(documenti[7].Aggiornamenti, 0);
  EXPECT_EQ(documenti[8].Aggiornamenti, 0);
  std::vector<std::string> errori;
  for (const auto& r : ModalDriver::Shown()) errori.push_back(r.Text);
  ASSERT_EQ(errori.size(), 2u);  // the posting's own reason, once, then the pass's account
  EXPECT_EQ(errori[1].find("Errore: Registrazione non eseguita, documento non aggiornato: N. 7, 8. La registrazione "
                           "non è potuta iniziare"),
            0u)
      << errori[1];
}

// Station 1 has the cash card of the invoice's first row open (its window holds the card and saves
// through a posting of its own); station 2 prints the invoice with its cash-journal rows. Station 2
// waits for the card before its posting, never while holding the posting lock, so station 1's
// save goes through; then it posts, or, given up, prints the invoice not posted and says so.
TEST_F(FattStTest, ACashCardOpenOnAnotherStationIsWaitedForBeforeThePosting) {
  Cartelle.CartellaPrimaNota = dati;
  for (const bool riprova : {true, false}) {
    SCOPED_TRACE(riprova ? "retried" : "given up");
    ASSERT_TRUE(qortest::ApriRete(3));
    const std::string aperta = dati + "aperta", attende = dati + "attende";
    DeleteFile(aperta);
    DeleteFile(attende);
    int g = 0, m = 0, a = 0;
    LeggiDataRegistrazione(documenti[7], g, m, a);
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      bool salvata = false;
      {
        TBlocchiSchede scheda;
        if (!scheda.PrendiConto(4, m, a)) return 2;
        qortest::Segnala(aperta);
        qortest::AttendiSegnale(attende);  // the other station is at the card
        TRegistrazione reg("Salvataggio della scheda");
        salvata = reg.Attiva() && reg.Conferma();
      }
      return salvata ? 0 : 1;
    });
    const pid_t stampa = qortest::AvviaPostazione(2, [&, this] {
      if (!qortest::AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      bool fuori = true;  // every busy question came with the posting lock free
      qortest::RispondiOccupato(attende, riprova, fuori);
      StampaRegistraDocumenti("m.Pdp", true, false);
      if (!fuori) return 3;
      const bool stampata = std::count(chiamate.begin(), chiamate.end(), "stampa m.Pdp") == 1;
      const bool registrata = std::count(chiamate.begin(), chiamate.end(), "pn04") == 1;
      bool detto = false;
      for (const auto& r : ModalDriver::Shown())
        detto = detto || r.Text.find("Aggiornamento non riuscito per il documento N. 7") != std::string::npos;
      if (!stampata) return 4;
      if (riprova) return registrata && documenti[7].Aggiornamenti == 15 && !detto ? 0 : 5;
      return !registrata && documenti[7].Aggiornamenti == 0 && detto ? 1 : 6;
    });
    // Stuck stations are killed after 30 seconds (a posting gives up waiting after 60).
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, stampa}, 30000);
    EXPECT_EQ(esiti[0], 0) << "the card window's save";
    EXPECT_EQ(esiti[1], riprova ? 0 : 1) << "the print";
    qortest::ChiudiRete();
  }
}

// A file found busy inside the posting, one not taken before it (as when the header read under the
// posting lock names another client), here held by this station's own window, is not waited for: the posting is undone whole, no bit is set, the document is still
// printed and the user is told.
TEST_F(FattStTest, AFileFoundBusyInsideThePostingUndoesItWhole) {
  ASSERT_TRUE(qortest::ApriRete(2));
  const std::string registro = dati + "ALTRO.DAT";
  ASSERT_TRUE(BloccaFileArchivio(registro, "Scadenze"));
  PassiStampaDoc.RegistraScadenze = [&](double, const std::string&, const std::string&, int32_t) {
    chiamate.push_back("sca");
    TBlocchiSchede blocco;
    return blocco.Prendi(registro, "Scadenze");
  };
  StampaRegistraDocumenti("m.Pdp", true, false);
  SbloccaFileArchivio(registro);
  qortest::ChiudiRete();
  EXPECT_EQ(chiamate, (std::vector<std::string>{"mag4", "ec", "sca", "pn04", "pn05", "pn06", "stampa m.Pdp", "salva"}));
  EXPECT_EQ(documenti[7].Aggiornamenti, 0);
  EXPECT_EQ(documenti[7].SegniUscita, 1);
  std::vector<std::string> errori;
  for (const auto& r : ModalDriver::Shown()) errori.push_back(r.Text);
  ASSERT_EQ(errori.size(), 2u);
  EXPECT_NE(errori[0].find("Archivio \"Scadenze\" (ALTRO.DAT) in uso su un'altra postazione: la registrazione non "
                           "è stata eseguita"),
            std::string::npos)
      << errori[0];
  EXPECT_NE(errori[1].find("Aggiornamento non riuscito per il documento N. 7"), std::string::npos) << errori[1];
}

TEST_F(FattStTest, QuestionCutsTheNameAt56AndTheWholeAt95) {
  const std::string lungo(80, 'x');
  const std::string d = DomandaGiaScaricato(lungo);
  EXPECT_EQ(d.substr(0, 56), "Documento:\"" + std::string(45, 'x'));
  EXPECT_EQ(d.size(), 95u);
  EXPECT_EQ(d.substr(56), "\" già scaricato. Confermi nuovo scarico");
}

TEST_F(FattStTest, FailedPostingKeepsItsBitUnsetAndNamesTheDocument) {
  magazzinoOk = false;
  StampaRegistraDocumenti("m.Pdp", true, false);
  EXPECT_EQ(documenti[7].Aggiornamenti, 14);
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Aggiornamento non riuscito per il documento N. 7");
}

TEST_F(FattStTest, PrintedBitOnlyAfterASuccessfulPrint) {
  stampaOk = false;
  StatoFattSt.Scelte.Magazzino = StatoFattSt.Scelte.EstrattoConto = StatoFattSt.Scelte.PrimaNota =
      StatoFattSt.Scelte.Scadenzario = false;
  StampaRegistraDocumenti("m.Pdp", true, false);
  EXPECT_EQ(documenti[7].SegniUscita, 0);
  EXPECT_EQ(chiamate, (std::vector<std::string>{"stampa m.Pdp"}));  // nothing changed, nothing written
}

TEST_F(FattStTest, CancelledDialogAsksForUpdateOnly) {
  dialogoOk = false;
  Rispondi(true);
  StampaRegistraDocumenti("m.Pdp", false, false);
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Confermi solo aggiornamento"}));
  EXPECT_EQ(documenti[7].Aggiornamenti, 15);
  EXPECT_EQ(documenti[7].SegniUscita, 0);  // posted, not printed
  EXPECT_EQ(std::count(chiamate.begin(), chiamate.end(), "stampa m.Pdp"), 0);

  chiamate.clear();
  documenti[7].Aggiornamenti = 0;
  Rispondi(false);
  EXPECT_FALSE(StampaRegistraDocumenti("m.Pdp", false, false));
  EXPECT_EQ(chiamate, (std::vector<std::string>{"dialogo"}));
  EXPECT_EQ(documenti[7].Aggiornamenti, 0);
}

// Without a printer nothing happens at all, whatever is ticked, and the user is told; posting
// alone ("Effettua solo aggiornamento", the stock-only button) needs no printer.
TEST_F(FattStTest, NoPrinterPostsNothingAndPostingAloneNeedsNone) {
  const std::string nessuna = "Errore: Nessuna stampante disponibile: installare una stampante oppure creare il PDF";
  const std::string aggiorna =
      nessuna + ".\r\nNessun documento è stato aggiornato: per aggiornarlo senza stamparlo usare \"Effettua solo "
                "aggiornamento\"";
  struct Caso {
    const char* nome;
    bool soloAggiornamento, senzaDialogo, soloMagazzino, soloStampa, tick;
    std::vector<std::string> chiamate;
    std::string messaggio;
    int bits;
  } casi[] = {
      {"Stampa", false, false, false, false, true, {}, aggiorna, 0},
      {"Stampa senza spunte", false, false, false, false, false, {}, nessuna, 0},
      {"Modulo 6", false, true, false, true, true, {}, nessuna, 0},
      {"solo aggiornamento", true, false, false, false, true, {"mag4", "ec", "sca", "pn04", "pn05", "pn06", "salva"}, "",
       15},
      {"Magazzino", true, false, true, false, false, {"mag4", "salva"}, "", 1},
  };
  stampante = false;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    chiamate.clear();
    ModalDriver::Reset();
    documenti[7].Aggiornamenti = 0;
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s.Magazzino = s.EstrattoConto = s.PrimaNota = s.Scadenzario = c.tick;
    StatoFattSt.SoloAggiornamento = c.soloAggiornamento;
    EXPECT_EQ(StampaRegistraDocumenti("m.Pdp", c.senzaDialogo, c.soloMagazzino, c.soloStampa), c.messaggio.empty());
    EXPECT_EQ(chiamate, c.chiamate);
    // An update alone says what it did.
    const std::vector<std::string> detto =
        !c.messaggio.empty()  ? std::vector<std::string>{c.messaggio}
        : c.soloAggiornamento ? std::vector<std::string>{"Aggiornamento eseguito: 1 documento aggiornato"}
                              : std::vector<std::string>{};
    EXPECT_EQ(Domande(), detto);
    EXPECT_EQ(documenti[7].Aggiornamenti, c.bits);
    EXPECT_EQ(documenti[7].SegniUscita, 0);
  }
}

// A client without a payment code gives its invoices code 300: no due dates, so the due-date
// posting has nothing to do and is done, not failed.
TEST_F(FattStTest, InvoiceWithoutPaymentCodeHasNoDueDatesToPost) {
  for (int32_t codice : {300, -1599201}) {
    SCOPED_TRACE(codice);
    chiamate.clear();
    ModalDriver::Reset();
    documenti[7].Aggiornamenti = 0;
    documenti[7].CodiceScadenze = codice;
    EXPECT_TRUE(StampaRegistraDocumenti("m.Pdp", true, false));
    EXPECT_EQ(std::count(chiamate.begin(), chiamate.end(), "sca"), 0);
    EXPECT_EQ(documenti[7].Aggiornamenti, 15);
    EXPECT_TRUE(Domande().empty());
  }
}

// The program's own steps: the printer dialog shows the window's copies and gives back the
// user's; cancelled, the pass hears so. Without any printer (and not headless) there is none to
// offer.
TEST_F(FattStTest, DefaultPrinterStepsUseThePrintDialog) {
  AzzeraStatoFattSt();
  StampaModelloStato.NumeroCopie = 2;
  int copieMostrate = 0;
  ModalDriver::ScriptDialog("TPrintDialog", [&](TCommonDialog& d) {
    auto& p = static_cast<TPrintDialog&>(d);
    copieMostrate = p.Copies;
    p.Copies = 3;
    return true;
  });
  EXPECT_TRUE(PassiStampaDoc.DialogoStampante());
  EXPECT_EQ(copieMostrate, 2);
  EXPECT_EQ(StampaModelloStato.NumeroCopie, 3);
  EXPECT_FALSE(PassiStampaDoc.DialogoStampante());  // unscripted: cancelled
  EXPECT_EQ(StampaModelloStato.NumeroCopie, 3);

  EXPECT_TRUE(PassiStampaDoc.StampanteDisponibile());  // headless: the jobs are recorded
  SetPrintHeadless(false);
  SetPrintersForTest({}, -1);
  EXPECT_FALSE(PassiStampaDoc.StampanteDisponibile());
  SetPrintersForTest({"Ufficio"}, 0);
  EXPECT_TRUE(PassiStampaDoc.StampanteDisponibile());
  ResetPrinter();
  SetPrintHeadless(true);
}

TEST_F(FattStTest, StockOnlyPassRecordsItsPostingSoTheNextPrintDoesNotPostAgain) {
  StatoFattSt.SoloAggiornamento = true;
  StatoFattSt.Scelte.Magazzino = false;
  StampaRegistraDocumenti("m.Pdp", false, true);
  EXPECT_EQ(chiamate, (std::vector<std::string>{"mag4", "salva"}));
  EXPECT_EQ(documenti[7].Aggiornamenti, 1);
  EXPECT_EQ(documenti[7].SegniUscita, 0);
  // Nothing printed: the user is told what was done.
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Aggiornamento eseguito: 1 documento aggiornato"}));
}

// An update only with nothing chosen to update, or with the documents already updated and not
// posted again, still says what it did.
TEST_F(FattStTest, UpdateOnlySaysWhatItDid) {
  StatoFattSt.SoloAggiornamento = true;
  StatoFattSt.Scelte.Magazzino = StatoFattSt.Scelte.EstrattoConto = StatoFattSt.Scelte.PrimaNota =
      StatoFattSt.Scelte.Scadenzario = false;
  StampaRegistraDocumenti("m.Pdp", false, false);
  EXPECT_TRUE(chiamate.empty());
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Nessun documento aggiornato: non è stato scelto nulla da aggiornare "
                                                 "(Magazzino, Estratto Conto, Prima Nota o Scadenzario)"}));
  ModalDriver::Reset();
  StatoFattSt.Scelte.Magazzino = true;
  documenti[7].NomeDestinatario = "Bianchi";
  documenti[7].Aggiornamenti = 1;
  Rispondi(false);  // already posted: not again
  StampaRegistraDocumenti("m.Pdp", false, false);
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Documento:\"Bianchi\" già scaricato. Confermi nuovo scarico",
                                                 "Nessun documento aggiornato"}));
}

TEST_F(FattStTest, ModuleSixPassOnlyPrints) {
  documenti[7].Aggiornamenti = 15;
  StampaRegistraDocumenti("sei.Pdp", true, false, true);
  EXPECT_TRUE(Domande().empty());
  EXPECT_EQ(chiamate, (std::vector<std::string>{"stampa sei.Pdp", "salva"}));
}

TEST_F(FattStTest, CashBasisVatSkipsRowB) {
  ParametriSys.IvaPerCassaOk = true;
  documenti[7].IvaPerCassa = 1;
  StampaRegistraDocumenti("m.Pdp", true, false);
  EXPECT_EQ(std::count(chiamate.begin(), chiamate.end(), "pn05"), 0);
  EXPECT_EQ(std::count(chiamate.begin(), chiamate.end(), "pn04"), 1);
  EXPECT_EQ(documenti[7].Aggiornamenti, 15);
}

TEST_F(FattStTest, RangeAsksForEachPostedDocumentAndSkipsEmptyRange) {
  documenti[8] = documenti[7];
  documenti[8].Aggiornamenti = 1;
  StatoFattSt.Scelte.Singolo = false;
  StatoFattSt.Scelte.Da = 7, StatoFattSt.Scelte.A = 8;
  Rispondi(true);
  StampaRegistraDocumenti("m.Pdp", true, false);
  EXPECT_EQ(Domande().size(), 1u);
  EXPECT_EQ(documenti[7].Aggiornamenti, 15);
  EXPECT_EQ(documenti[8].Aggiornamenti, 15);

  chiamate.clear();
  StatoFattSt.Scelte.Da = 9, StatoFattSt.Scelte.A = 8;
  StampaRegistraDocumenti("m.Pdp", false, false);
  EXPECT_TRUE(chiamate.empty());
}

TEST_F(FattStTest, BlankRowsAskBeforePrinting) {
  EXPECT_TRUE(ControllaContiPrimaNota(StatoFattSt.Scelte));
  StatoFattSt.Scelte.Righe[1].Codice = " ";
  Rispondi(false);
  EXPECT_FALSE(ControllaContiPrimaNota(StatoFattSt.Scelte));
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Conti Prima Nota non definiti. Continuo"}));
  StatoFattSt.Scelte.PrimaNota = false;
  EXPECT_TRUE(ControllaContiPrimaNota(StatoFattSt.Scelte));
  StatoFattSt.Scelte.PrimaNota = true;
  StatoFattSt.Scelte.Righe[1].Attiva = false;
  EXPECT_TRUE(ControllaContiPrimaNota(StatoFattSt.Scelte));
}

TEST_F(FattStTest, CashJournalRowsAsText) {
  RigaPrimaNotaSt r[3];
  ImpostaPrimaNotaIniziale(r);
  EXPECT_EQ(CreaTestoPrimaNota(r), "S|EIF01|04|S|EIF01|05|S|EIF01|06|");
  r[1] = {false, "A|B", "12 Banca"};
  r[2].Conto = "061Cassa";
  EXPECT_EQ(CreaTestoPrimaNota(r), "S|EIF01|04|N|A B|12|S|EIF01|061|");
  RigaPrimaNotaSt l[3];
  LeggiTestoPrimaNota("S|||S|||S|||", l);
  for (const auto& x : l) EXPECT_TRUE(x.Attiva && x.Codice.empty() && x.Conto.empty());
  LeggiTestoPrimaNota(CreaTestoPrimaNota(r), l);
  EXPECT_FALSE(l[1].Attiva);
  EXPECT_EQ(l[1].Codice, "A B");
  EXPECT_EQ(l[2].Conto, "061");
}

TEST_F(FattStTest, PresetsUntickWhatTheDocumentAlreadyPosted) {
  const bool tutti[4] = {true, true, true, true};
  ImpostaSceltePredefinite(255, tutti);
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  EXPECT_TRUE(s.Magazzino && s.EstrattoConto && s.PrimaNota && s.Scadenzario);
  ImpostaSceltePredefinite(1 + 2, tutti);
  EXPECT_FALSE(s.Magazzino || s.EstrattoConto);
  EXPECT_TRUE(s.PrimaNota && s.Scadenzario);
  const bool soloMag[4] = {true, false, false, false};  // a DdT
  ImpostaSceltePredefinite(0, soloMag);
  EXPECT_TRUE(s.Magazzino);
  EXPECT_FALSE(s.EstrattoConto || s.PrimaNota || s.Scadenzario);
}

TEST_F(FattStTest, ModuleOfAnInvoice) {
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  for (int i = 0; i < 6; ++i) s.Moduli[i] = "M" + std::to_string(i + 1);
  s.ModuloAttivo = 3;
  struct Caso {
    bool associa;
    int sottoTipo, chiesto;
    std::string atteso;
  } casi[] = {{false, 11, 0, "M3.Pdp"}, {false, 11, 1, "M1.Pdp"}, {false, 11, 9, "M6.Pdp"},
              {true, 10, 1, "M1.Pdp"},  {true, 2, 1, "M1.Pdp"},   {true, 11, 1, "M2.Pdp"},
              {true, 11, 6, "M6.Pdp"},  {true, 10, 2, "M2.Pdp"}};
  for (const Caso& c : casi) {
    ParametriDocumento.Moduli1Differite2Immediate = c.associa;
    TestataDoc.SottoTipo = static_cast<uint8_t>(c.sottoTipo);
    EXPECT_EQ(NomeModelloAttivo(c.chiesto), c.atteso) << c.associa << " " << c.sottoTipo << " " << c.chiesto;
  }
  s.ModuloAttivo = 0;  // an unset active module reads as the first
  ParametriDocumento.Moduli1Differite2Immediate = false;
  EXPECT_EQ(NomeModelloAttivo(0), "M1.Pdp");
}

TEST_F(FattStTest, OutputBitsAreKept) {
  TestataDoc.SegniUscita = 2;
  bool cambiato = false;
  SegnaUscitaDocumento(1, cambiato);
  EXPECT_TRUE(cambiato);
  EXPECT_EQ(TestataDoc.SegniUscita, 3);
  SegnaUscitaDocumento(3, cambiato);
  EXPECT_EQ(TestataDoc.SegniUscita, 7);
}

}  // namespace
