// The transfer run on real document files: the kinds table, the reference lines, grouping, the
// existence question, and the sources' marks kept true when a save fails, the user says No, the
// disk is full or the process is killed midway.
#include "transfers/qoTrasf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "documents/qoFtCanc.h"
#include "documents/qoSysFat.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "archive/qoParSys.h"
#include "transfers/TrasfProva.h"
#include "printing/qofattst.h"

namespace {

using qortest::TrasfLottiTest;
using qortest::TrasfTest;

// A transfer run in a child killed at its n-th file-changing call; false when it ended first.
bool UccidiTrasferimento(int chiamata) {
  return qortest::UccidiAllaChiamata([] {
    EseguiTrasferimento(false);
    return 0;
  }, chiamata);
}

TEST(TipiTrasferimento, KindsTableGivesSourceTargetMarkQuantityAndSubtype) {
  struct Caso {
    int tipo;
    TipoDocumento origine, destinazione;
    bool duplica;
    std::string prefisso;
    bool faseA;
    int faseB, quantita, segno, sottoTipo;
  } casi[] = {
      {0, 4, 3, false, "Prev.", false, 1, 1, 1, -1},  {1, 4, 2, false, "Prev.", false, 2, 0, 0, -1},
      {2, 4, 1, false, "Prev.", false, 4, 0, 0, 11},  {3, 3, 2, false, "Ord.", false, 2, 1, -1, -1},
      {4, 3, 1, false, "Ord.", false, 4, 1, -1, 11},  {5, 2, 1, false, "DdT", true, 0, 0, 0, 0},
      {6, 4, 4, true, "", false, 0, 0, 0, -1},        {7, 3, 3, true, "", false, 0, 1, 1, -1},
      {8, 2, 2, true, "", false, 0, 0, 0, -1},        {9, 1, 1, true, "", false, 0, 0, 0, -1},
      {10, 7, 6, false, "Ord.", false, 2, 2, -1, -1}, {11, 7, 5, false, "Ord.", false, 4, 2, -1, 11},
      {12, 6, 5, false, "DdT", true, 0, 0, 0, 0},     {13, 7, 7, true, "", false, 0, 2, 1, -1},
      {14, 6, 6, true, "", false, 0, 0, 0, -1},       {15, 5, 5, true, "", false, 0, 0, 0, -1},
  };
  for (const Caso& c : casi) {
    const RecTipoTrasferimento& t = TipiTrasferimento[c.tipo];
    EXPECT_EQ(t.Origine, c.origine) << c.tipo;
    EXPECT_EQ(t.Destinazione, c.destinazione) << c.tipo;
    EXPECT_EQ(t.Duplicazione, c.duplica) << c.tipo;
    EXPECT_EQ(std::string(t.Prefisso), c.prefisso) << c.tipo;
    EXPECT_EQ(t.MarcaFaseA, c.faseA) << c.tipo;
    EXPECT_EQ(t.FaseB, c.faseB) << c.tipo;
    EXPECT_EQ(t.Quantita, c.quantita) << c.tipo;
    if (c.quantita) EXPECT_EQ(t.Segno, c.segno) << c.tipo;
    EXPECT_EQ(t.SottoTipo, c.sottoTipo) << c.tipo;
  }
}

TEST(RigheRiferimento, CutAtBlanksWithinSixtyAndAlwaysMoveOn) {
  struct Caso {
    std::string testo;
    std::vector<std::string> righe;
  } casi[] = {
      {"DdT N. 12 del 01/03/2024;", {"DdT N. 12 del 01/03/2024;"}},
      {std::string(50, 'a') + " " + std::string(20, 'b'), {std::string(50, 'a') + " ", std::string(20, 'b')}},
      {std::string(70, 'x'), {std::string(60, 'x'), std::string(10, 'x')}},
      {"", {}},
  };
  for (const Caso& c : casi) {
    std::string t = c.testo;
    std::vector<RecRigaDoc*> lista;
    AggiungiRigheRiferimento(true, t, &lista);
    std::vector<std::string> righe;
    for (RecRigaDoc* r : lista) {
      righe.push_back(r->Riga.Descrizione);
      EXPECT_EQ(r->Riga.Quantita, 0);
      delete r;
    }
    EXPECT_EQ(righe, c.righe) << c.testo;
    EXPECT_TRUE(t.empty());
  }
  std::string riferimento = "DdT N. ";
  AggiungiRiferimento(riferimento, "12", "01/03/2024");
  AggiungiRiferimento(riferimento, "13", "01/03/2024");
  AggiungiRiferimento(riferimento, "14", "02/03/2024");
  EXPECT_EQ(riferimento, "DdT N.  12 13 01/03/2024; 14 02/03/2024;");
}

TEST_F(TrasfTest, TwoDdtOfOneClientBecomeOneInvoiceWithReferencesAtTheEnd) {
  ModoRiferimenti(0);
  Documento({12, 7, 1});
  Documento({13, 7, 1});
  Documento({14, 8, 2});
  ModalDriver::Reset();
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Messaggi().back(), "Il trasferimento ha generato i doc. dal 1 al 2");
  const Letto f1 = Leggi(1, 1);
  ASSERT_TRUE(f1.esiste);
  EXPECT_EQ(f1.testata.CodiceDestinatario, 7);
  ASSERT_EQ(f1.righe.size(), 5u);
  EXPECT_EQ(f1.righe[4].Descrizione, "DdT N.  12 13 01/03/2024;");
  EXPECT_EQ(f1.testata.SottoTipo, 11) << "unposted DdT without the stock option";
  EXPECT_EQ(f1.testata.GiornoDoc, 31);
  for (int32_t n : {12, 13, 14}) EXPECT_EQ(Leggi(2, n).chiave.Incassato, 1) << n;
  // Transferred DdT are no longer candidates.
  ModalDriver::Reset();
  ImpostazioniTrasf.PrimoNumero = 3;
  EXPECT_FALSE(EseguiTrasferimento(false));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Nessun documento trovato"});
}

TEST_F(TrasfTest, SeparateReferencesNegateReturnsAndNoGroupingGivesOneDocumentEach) {
  ModoRiferimenti(1);
  Documento({12, 7, 1});
  Documento({13, 7, 1, true});
  ImpostazioniTrasf.Raggruppa = true;
  ASSERT_TRUE(EseguiTrasferimento(false));
  const Letto f = Leggi(1, 1);
  ASSERT_EQ(f.righe.size(), 6u);
  EXPECT_EQ(f.righe[0].Descrizione, "DdT N. 12 del 01/03/2024;");
  EXPECT_EQ(f.righe[1].Quantita, 2);
  EXPECT_EQ(f.righe[3].Descrizione, "DdT N. 13 del 01/03/2024; (Reso)");
  EXPECT_EQ(f.righe[4].Quantita, -2);

  // A DdT to invoice with the FILCONAD export names each DdT's sales point; other kinds or the
  // export off do not.
  struct Caso {
    int32_t ddt;
    bool conad;
    std::string pv, atteso;
  };
  const Caso casi[] = {{30, true, "0042", "DdT N. 30 del 05/03/2024; PV 0042"},
                       {31, false, "0042", "DdT N. 31 del 05/03/2024;"},
                       {32, true, "", "DdT N. 32 del 05/03/2024;"}};
  int32_t fattura = 10;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.atteso);
    ParametriSys.EsportazioneConadOk = c.conad;
    Documento({c.ddt, 6, 5, false, "", 0, 10, c.pv});
    ImpostazioniTrasf.PrimoNumero = fattura;
    ImpostazioniTrasf.DaNumero = c.ddt;
    ASSERT_TRUE(EseguiTrasferimento(false));
    EXPECT_EQ(Leggi(1, fattura++).righe[0].Descrizione, c.atteso);
  }
  ParametriSys.EsportazioneConadOk = false;

  // Grouping off: one invoice per DdT, in number order.
  Documento({20, 9, 3});
  Documento({21, 9, 3});
  ImpostazioniTrasf.Raggruppa = false;
  ImpostazioniTrasf.PrimoNumero = 2;
  ImpostazioniTrasf.DaNumero = 20;
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Leggi(1, 2).righe[0].Descrizione, "DdT N. 20 del 03/03/2024;");
  EXPECT_EQ(Leggi(1, 3).righe[0].Descrizione, "DdT N. 21 del 03/03/2024;");
}

TEST_F(TrasfTest, InvoicesFromDdtTakeTheirSubtypeAndWarnAboutZeroPrices) {
  ModoRiferimenti(0);
  Documento({1, 7, 1, false, "", 1});             // posted
  Documento({2, 7, 2, false, "", 0});             // not posted
  Documento({3, 8, 3, false, "", 1, 0});          // posted, priceless
  Documento({4, 9, 4, false, "", 0, 0});          // not posted, priceless
  ImpostazioniTrasf.ControllaPrezzi = true;
  ModalDriver::Reset();
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(Leggi(1, 1).testata.SottoTipo, 10) << "a mixed group gives a deferred invoice";
  EXPECT_EQ(Leggi(1, 2).testata.SottoTipo, 10) << "posted";
  EXPECT_EQ(Leggi(1, 3).testata.SottoTipo, 11) << "not posted";
  const auto m = Messaggi();
  ASSERT_EQ(m.size(), 3u) << ::testing::PrintToString(m);
  EXPECT_EQ(m[0], "Attenzione, per \"Cliente 7\" vi sono Ddt scaricati e Ddt non scaricati. Viene generata una "
                  "Fattura Differita quindi scaricare successivamente i DdT non scaricati.");
  EXPECT_EQ(m[1], "Attenzione: I seguenti documenti generati hanno almeno un articolo con Prezzo uguale a zero : 2 - 3");
  EXPECT_EQ(m[2], "Il trasferimento ha generato i doc. dal 1 al 3");
}

// A deferred invoice made from two posted DdT, deleted: on Sì its DdT lose the "Trasferito" mark
// and are transferred again; on No they keep it and the user is told; an invoice whose reference
// lines were taken out finds them by the link their headers keep. With references at the end and
// before each DdT's lines alike.
TEST_F(TrasfTest, ADeletedDeferredInvoiceGivesItsDdtBackToTransfer) {
  struct Caso {
    int modo;
    bool si;
    bool senzaRiferimenti;
    int incassato;
    std::string messaggio;
  };
  const std::string domanda = "La fattura era stata creata dai DdT N. 12 del 01/03/2024, 13 del 02/03/2024, segnati "
                              "\"Trasferito\". Togliere il segno, per poterli trasferire di nuovo";
  const Caso casi[] = {
      {0, true, false, 0, domanda},
      {1, true, false, 0, domanda},
      {0, false, false, 1, "I DdT N. 12 del 01/03/2024, 13 del 02/03/2024 restano segnati \"Trasferito\""},
      // The reference lines gone: the notes' headers still name the invoice.
      {0, true, true, 0, domanda},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.modo) + (c.si ? " si" : " no") + (c.senzaRiferimenti ? " no references" : ""));
    TearDown();
    SetUp();
    Archivi();
    ModoRiferimenti(c.modo);
    Documento({12, 7, 1, false, "", 1});
    Documento({13, 7, 2, false, "", 1});
    ModalDriver::Reset();
    ASSERT_TRUE(EseguiTrasferimento(false));
    ASSERT_EQ(Leggi(1, 1).testata.SottoTipo, 10);
    if (c.senzaRiferimenti) {
      // The reference lines taken out by hand.
      DocAttivo.TipoDocAttivo = 1;
      DocAttivo.NumDocAttivo = 1;
      ASSERT_TRUE(LeggiDocumento());
      for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
        if (TestoVuoto(r->Riga.Codice)) r->Riga.Descrizione = "Merce varia";
      ASSERT_TRUE(SalvaDocumento(false));
    }
    ModalDriver::Reset();
    qortest::Rispondi(true);  // "Cancellato Documento N. 1"
    qortest::Rispondi(c.si);
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 1;
    EXPECT_TRUE(EseguiCancellaFattura(SceltaCancellaFt{}, false));
    EXPECT_FALSE(Leggi(1, 1).esiste);
    const auto m = Messaggi();
    for (int32_t n : {12, 13}) EXPECT_EQ(Leggi(2, n).chiave.Incassato, c.incassato) << n;
    EXPECT_NE(std::find(m.begin(), m.end(), c.messaggio), m.end()) << ::testing::PrintToString(m);
    if (c.incassato == 0) {
      ModalDriver::Reset();
      ImpostazioniTrasf.PrimoNumero = 1;
      EXPECT_TRUE(EseguiTrasferimento(false));
      EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1}));
    }
  }
}

// Whatever its sub-type, an invoice made from DdT 12 and 13 of client 7, deleted, offers to take
// the "Trasferito" mark off them: a deferred one (the DdT posted) and an immediate one (the DdT not
// posted) alike. An invoice made from orders numbered 12 and 13 ("Ordine N. ..."), or typed by hand
// with no reference, names no DdT: deleted, it asks nothing and leaves DdT 12 and 13 marked by the
// invoice that did take them.
TEST_F(TrasfTest, ADeletedInvoiceFromDdtOffersToUnmarkThemWhateverItsSubtypeAndNoOtherDoes) {
  enum class Origine { Ddt, Ordini, AMano };
  struct Caso {
    const char* nome;
    Origine origine;
    uint8_t scaricati;  // the DdT posted to stock
    bool si;
    int sottoTipo;      // of the invoice deleted
    int marcati;        // DdT 12 and 13 after the deletion
    std::vector<std::string> messaggi;  // the questions and messages about the DdT
  };
  const std::string domanda = "La fattura era stata creata dai DdT N. 12 del 01/03/2024, 13 del 02/03/2024, segnati "
                              "\"Trasferito\". Togliere il segno, per poterli trasferire di nuovo";
  const std::string restano = "I DdT N. 12 del 01/03/2024, 13 del 02/03/2024 restano segnati \"Trasferito\"";
  const Caso casi[] = {
      {"immediate, yes", Origine::Ddt, 0, true, 11, 0, {domanda}},
      {"immediate, no", Origine::Ddt, 0, false, 11, 1, {domanda, restano}},
      {"deferred, yes", Origine::Ddt, 1, true, 10, 0, {domanda}},
      {"deferred, no", Origine::Ddt, 1, false, 10, 1, {domanda, restano}},
      {"from orders", Origine::Ordini, 0, true, 11, 1, {}},
      {"typed by hand", Origine::AMano, 0, true, 11, 1, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Archivi();
    ModoRiferimenti(0);
    // The orders under a name of their own, numbered as the DdT are.
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ParametriDocumento.RiferimentiTrasferimento = 0;
    ParametriDocumento.NomeDocumento = "Ordine";
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(3)));
    Documento({12, 7, 1, false, "", c.scaricati});
    Documento({13, 7, 2, false, "", c.scaricati});
    ModalDriver::Reset();
    ASSERT_TRUE(EseguiTrasferimento(false));
    int32_t cancellata = 1;
    if (c.origine == Origine::Ordini) {
      Documento({12, 7, 1}, 3);
      Documento({13, 7, 2}, 3);
      ImpostazioniTrasf.Tipo = 4;
      ImpostazioniTrasf.PrimoNumero = cancellata = 2;
      ModalDriver::Reset();
      ASSERT_TRUE(EseguiTrasferimento(false));
      ASSERT_EQ(Leggi(1, 2).righe.back().Descrizione, "Ordine N.  12 01/03/2024; 13 02/03/2024;");
    } else if (c.origine == Origine::AMano) {
      Documento({2, 7, 5}, 1);
      DocAttivo.NumDocAttivo = cancellata = 2;
      ASSERT_TRUE(LeggiDocumento());
      TestataDoc.SottoTipo = 11;
      ASSERT_TRUE(SalvaDocumento(false));
    }
    ASSERT_EQ(Leggi(1, cancellata).testata.SottoTipo, c.sottoTipo);
    for (int32_t n : {12, 13}) ASSERT_EQ(Leggi(2, n).chiave.Incassato, 1) << n;
    ModalDriver::Reset();
    qortest::Rispondi(true);  // "Cancellato Documento N. ..."
    if (!c.messaggi.empty()) qortest::Rispondi(c.si);
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = cancellata;
    EXPECT_TRUE(EseguiCancellaFattura(SceltaCancellaFt{}, false));
    EXPECT_FALSE(Leggi(1, cancellata).esiste);
    for (int32_t n : {12, 13}) EXPECT_EQ(Leggi(2, n).chiave.Incassato, c.marcati) << n;
    std::vector<std::string> sulleNote;
    for (const std::string& m : Messaggi())
      if (m.find("DdT") != std::string::npos) sulleNote.push_back(m);
    EXPECT_EQ(sulleNote, c.messaggi);
    if (c.marcati == 0) {
      // Open again: the next transfer invoices them once more, with the sub-type they give.
      ModalDriver::Reset();
      ImpostazioniTrasf.PrimoNumero = 1;
      EXPECT_TRUE(EseguiTrasferimento(false));
      EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1}));
      EXPECT_EQ(Leggi(1, 1).testata.SottoTipo, c.sottoTipo);
    }
  }
}

// Three DdT of one client with five VAT codes among them: the invoice would leave one code's lines
// out of its totals, so that group is refused and named, its DdT stay to transfer; the other
// client's invoice is made.
TEST_F(TrasfTest, AGroupThatWouldNeedAFifthVatCodeIsRefusedAndNamed) {
  ModoRiferimenti(0);
  const double codici[3][2] = {{22, 10}, {4, 5}, {21, 22}};
  for (int i = 0; i < 3; ++i) {
    Documento({20 + i, 7, 1});
    Leggi(2, 20 + i);
    int k = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) r->Riga.CodiceIva = codici[i][k++ % 2];
    ASSERT_TRUE(SalvaDocumento(false));
  }
  Documento({30, 8, 2});
  ModalDriver::Reset();
  EXPECT_TRUE(EseguiTrasferimento(false));
  ASSERT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1})) << "the refused group's number goes to the next";
  EXPECT_EQ(Leggi(1, EsitoTrasf.Generati[0]).testata.CodiceDestinatario, 8);
  EXPECT_EQ(EsitoTrasf.NonTrasferiti, (std::vector<int32_t>{20, 21, 22}));
  const std::vector<std::string> m = Messaggi();
  ASSERT_FALSE(m.empty());
  const std::string atteso =
      std::string("Errore: Il documento per Cliente 7 (da 20, 21, 22) non è stato generato: ") + kTroppeAliquoteIva;
  EXPECT_EQ(m.front().rfind(atteso, 0), 0u) << m.front();
  for (int32_t n : {20, 21, 22}) EXPECT_EQ(Leggi(2, n).chiave.Incassato, 0) << "still to transfer: " << n;
  EXPECT_EQ(Leggi(2, 30).chiave.Incassato, 1);
}

TEST_F(TrasfTest, FullCopyKeepsTheHeaderAndMarksNothing) {
  ModoRiferimenti(0);
  Documento({5, 7, 9});
  ImpostazioniTrasf.Tipo = 8;  // DdT duplicated
  ImpostazioniTrasf.Raggruppa = false;
  ImpostazioniTrasf.CopiaIntegrale = true;
  ImpostazioniTrasf.PrimoNumero = 6;
  ModalDriver::Reset();
  ASSERT_TRUE(EseguiTrasferimento(false));
  // The save's own sequence warning may come first (the copy keeps the source's number); no
  // question about the target is asked.
  const auto m = Messaggi();
  EXPECT_EQ(m.back(), "La duplicazione ha generato il doc. 6");
  for (const std::string& t : m) EXPECT_EQ(t.find("esiste gi"), std::string::npos) << t;
  const Letto copia = Leggi(2, 6), fonte = Leggi(2, 5);
  ASSERT_TRUE(copia.esiste);
  EXPECT_EQ(copia.testata.GiornoDoc, 9);
  EXPECT_EQ(copia.testata.NumeroDoc, 5) << "the source's header, number included";
  EXPECT_EQ(copia.righe.size(), fonte.righe.size());
  EXPECT_EQ(fonte.chiave.Incassato, 0);
  EXPECT_EQ(fonte.chiave.Aggiornamenti, 0);
}

// A copy, whole or not, is a new document: none of the source's print, posting, collection or
// accounting-export marks go with it; the source keeps its own.
TEST_F(TrasfTest, ACopyOrADuplicateStartsWithNoneOfTheSourcesMarks) {
  struct Caso {
    const char* nome;
    int trasferimento;
    TipoDocumento tipo;
    bool integrale;
  } casi[] = {
      {"full copy of a DdT", 8, 2, true},
      {"duplicate of a DdT", 8, 2, false},
      {"full copy of an invoice", 9, 1, true},
      {"duplicate of an invoice", 9, 1, false},
  };
  int32_t fonte = 5;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    fonte += 10;  // each case its own source and copy
    ModoRiferimenti(0, c.tipo);
    Documento({fonte, 7, 9, false, "", 15}, c.tipo);
    DocAttivo.TipoDocAttivo = c.tipo;
    ASSERT_TRUE(SalvaTestateDocumenti({fonte}, [](RecChiaveDoc& k, RecTestataDoc& t) {
      t.SegniUscita = k.SegniUscita = 5;
      t.Incassato = k.Incassato = 1;
      t.TestoPagamento = "Contanti";
      t.ImportoPagamento = 48.8;
      t.EsportatoContabilita = 1;
    }));
    ImpostazioniTrasf.Tipo = c.trasferimento;
    ImpostazioniTrasf.Raggruppa = false;
    ImpostazioniTrasf.CopiaIntegrale = c.integrale;
    ImpostazioniTrasf.Trasferire = 0;
    ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = fonte;
    ImpostazioniTrasf.PrimoNumero = fonte + 1;
    ModalDriver::Reset();
    ASSERT_TRUE(EseguiTrasferimento(false));
    const Letto copia = Leggi(c.tipo, fonte + 1), origine = Leggi(c.tipo, fonte);
    ASSERT_TRUE(copia.esiste);
    EXPECT_EQ(copia.testata.Aggiornamenti, 0);
    EXPECT_EQ(copia.testata.Incassato, 0);
    EXPECT_EQ(copia.testata.SegniUscita, 0);
    EXPECT_EQ(copia.testata.TestoPagamento, "");
    EXPECT_EQ(copia.testata.ImportoPagamento, 0);
    EXPECT_EQ(copia.testata.EsportatoContabilita, 0);
    EXPECT_EQ(copia.chiave.Aggiornamenti, 0);
    EXPECT_EQ(copia.chiave.Incassato, 0);
    EXPECT_EQ(origine.testata.EsportatoContabilita, 1) << "the source keeps its marks";
    EXPECT_EQ(origine.testata.Aggiornamenti, 15);
  }
}

TEST_F(TrasfTest, PhaseBitsAreAssignedAndAPartialTransferMarksNothing) {
  ModoRiferimenti(0, 4);
  Documento({3, 7, 1}, 4);  // a quote
  ImpostazioniTrasf.Tipo = 0;  // quote -> customer order
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(Leggi(4, 3).chiave.Aggiornamenti, 1);
  // Again, to a DdT, taking transferred quotes too: the bits become 2, not 3.
  ImpostazioniTrasf.Tipo = 1;
  ImpostazioniTrasf.Trasferire = 0;
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(Leggi(4, 3).chiave.Aggiornamenti, 2);
  EXPECT_EQ(Leggi(4, 3).testata.Aggiornamenti, 2);
  // A partial transfer to an invoice leaves the quote as it was.
  ImpostazioniTrasf.Tipo = 2;
  ImpostazioniTrasf.Parziale = true;
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(Leggi(4, 3).chiave.Aggiornamenti, 2);
  EXPECT_TRUE(Leggi(1, 1).esiste);
}

TEST_F(TrasfTest, ExistingTargetRefusedLeavesSourcesUnmarked) {
  ModoRiferimenti(0);
  Documento({12, 50, 1}, 1);  // an invoice already at number 12
  Documento({12, 7, 1});
  ImpostazioniTrasf.PrimoNumero = 12;
  ModalDriver::Reset();
  qortest::Rispondi(false);
  EXPECT_FALSE(EseguiTrasferimento(false));
  EXPECT_EQ(Messaggi().front(), "Il documento n.12 esiste già, verrà sovrascritto. Continuo");
  EXPECT_EQ(Leggi(2, 12).chiave.Incassato, 0) << "no document, no mark";
  EXPECT_EQ(Leggi(1, 12).testata.CodiceDestinatario, 50);
}

TEST_F(TrasfTest, AddingOntoAnotherRecipientsDocumentAsksFirst) {
  ModoRiferimenti(0);
  Documento({12, 50, 1}, 1);
  Documento({12, 7, 1});
  ImpostazioniTrasf.Aggiungi = true;
  ImpostazioniTrasf.PrimoNumero = 12;
  ModalDriver::Reset();
  qortest::Rispondi(false);
  EXPECT_FALSE(EseguiTrasferimento(false));
  EXPECT_EQ(Messaggi().front(), "Documento n.12 con destinatario diverso, verrà sovrascritto il documento. Continuo");
  EXPECT_EQ(Leggi(1, 12).testata.CodiceDestinatario, 50) << "the other recipient's document stays";
  EXPECT_EQ(Leggi(2, 12).chiave.Incassato, 0);
}

TEST_F(TrasfTest, FullDiskMidwayMarksOnlyTheSourcesOfSavedDocuments) {
  ModoRiferimenti(0);
  for (int32_t n = 1; n <= 6; ++n) Documento({n, n, 1});
  ImpostazioniTrasf.Raggruppa = false;
  // In a child, files may not grow past a size the first invoices reach: later saves fail.
  const int esito = qortest::EsitoInFiglio([] {
    qortest::LimitaDimensioneFile(5 * DIM_TESTATA_DOC);
    EseguiTrasferimento(false);
    return static_cast<int>(EsitoTrasf.Generati.size());
  });
  ASSERT_GE(esito, 0);
  ASSERT_LT(esito, 6) << "the limit must stop some saves";
  // Every marked DdT has its invoice; every DdT without an invoice is unmarked.
  int marcati = 0, fatture = 0;
  for (int32_t n = 1; n <= 6; ++n) {
    const bool marcato = Leggi(2, n).chiave.Incassato != 0;
    marcati += marcato;
    bool fattura = false;
    for (int32_t f = 1; f <= 6; ++f) {
      const Letto l = Leggi(1, f);
      fattura = fattura || (l.esiste && l.testata.CodiceDestinatario == n);
    }
    if (marcato) EXPECT_TRUE(fattura) << "DdT " << n << " marked without its invoice";
    fatture += fattura;
  }
  EXPECT_EQ(fatture, esito) << "the run reports only the invoices it saved";
  EXPECT_LE(marcati, esito);
}

TEST_F(TrasfTest, KilledMidwayNeverLeavesAMarkWithoutItsDocument) {
  // Kill the run at one file-changing call after another, each time on fresh files.
  int uccisi = 0;
  for (int chiamata = 1; chiamata < 400; chiamata += 5) {
    Cartelle.CartellaDocumenti = dati + "k" + std::to_string(chiamata) + "/";
    std::filesystem::create_directories(Cartelle.CartellaDocumenti);
    ModoRiferimenti(0);
    for (int32_t n = 1; n <= 3; ++n) Documento({n, n, 1});
    ImpostazioniTrasf.Raggruppa = false;
    const bool ucciso = UccidiTrasferimento(chiamata);
    uccisi += ucciso;
    for (int32_t n = 1; n <= 3; ++n) {
      if (Leggi(2, n).chiave.Incassato == 0) continue;
      bool fattura = false;
      for (int32_t f = 1; f <= 3; ++f) {
        const Letto l = Leggi(1, f);
        fattura = fattura || (l.esiste && l.testata.CodiceDestinatario == n);
      }
      EXPECT_TRUE(fattura) << "DdT " << n << " marked without its invoice, kill at call " << chiamata;
    }
    if (!ucciso) break;
  }
  EXPECT_GT(uccisi, 3);
}

// What the files say of each DdT: marked, and how many invoices took it (by recipient).
struct StatoNote {
  std::vector<int> marcate, fatture;
};

class TrasfRegistrazioneTest : public TrasfTest {
 protected:
  static constexpr int32_t kNote = 2;
  void Note() {
    ModoRiferimenti(0);
    for (int32_t n = 1; n <= kNote; ++n) Documento({n, n, 1});
    ImpostazioniTrasf.Raggruppa = false;
  }
  // The notes in a data folder shared by three stations.
  void NoteInRete() {
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
    Note();
  }
  StatoNote Stato() {
    StatoNote s;
    for (int32_t n = 1; n <= kNote; ++n) {
      s.marcate.push_back(Leggi(2, n).chiave.Incassato != 0);
      int fatture = 0;
      for (int32_t f = 1; f <= 2 * kNote; ++f) {
        const Letto l = Leggi(1, f);
        fatture += l.esiste && l.testata.CodiceDestinatario == n;
      }
      s.fatture.push_back(fatture);
    }
    return s;
  }
  // Each DdT is marked with one invoice, or unmarked with none.
  void Coerente(const StatoNote& s) {
    for (int32_t n = 0; n < kNote; ++n)
      EXPECT_EQ(s.fatture[n], s.marcate[n] ? 1 : 0) << "DdT " << n + 1 << " marked " << s.marcate[n];
  }
};

// Killed at each of its writes: after the next start's recovery every DdT has one invoice and its
// mark, or neither; running the transfer again then invoices each DdT exactly once.
TEST_F(TrasfRegistrazioneTest, KilledAtEachWriteEachNoteIsInvoicedOnceAfterTheNextStart) {
  int uccisi = 0, annullati = 0;
  for (int n = 1; n < 2000; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    Note();
    const bool ucciso = UccidiTrasferimento(n);
    if (!ucciso) {
      Coerente(Stato());
      EXPECT_EQ(Stato().fatture, (std::vector<int>{1, 1}));
      break;
    }
    ++uccisi;
    ModalDriver::Reset();
    annullati += RecuperaRegistrazioniInterrotte();
    Coerente(Stato());
    // Again, as the user would, from the number the window proposes.
    ImpostazioniTrasf.PrimoNumero = NumeroProposto();
    ModalDriver::Reset();
    qortest::Rispondi(false, -1);
    EseguiTrasferimento(false);
    EXPECT_EQ(Stato().fatture, (std::vector<int>{1, 1})) << "no DdT invoiced twice, none left out";
    EXPECT_EQ(Stato().marcate, (std::vector<int>{1, 1}));
    FattureSenzaBuchi(2 * kNote);
  }
  EXPECT_GT(uccisi, 30);
  EXPECT_GT(annullati, 10);
}

// A power cut at any moment of a transfer run: after the next start each DdT has its invoice and
// its mark, or neither; a run that returned has invoiced both.
TEST_F(TrasfRegistrazioneTest, APowerCutLeavesEachNoteInvoicedAndMarkedOrNeither) {
  Note();
  qortest::ProvaInterruzioni(
      dati, [] { EseguiTrasferimento(false); },
      [&](bool ritornata, size_t) {
        ModalDriver::Reset();
        RecuperaRegistrazioniInterrotte();
        const StatoNote s = Stato();
        Coerente(s);
        if (ritornata) EXPECT_EQ(s.fatture, (std::vector<int>{1, 1}));
      },
      120);
}

// A disk that fills at each size in turn: every DdT is invoiced and marked, or neither, and the
// closing message names each one left out.
TEST_F(TrasfRegistrazioneTest, AFullDiskLeavesNoHalfTransferAndTheMessageNamesWhatWasLeftOut) {
  int parziali = 0;
  for (int64_t limite = 0; limite <= 24 * 1024; limite += limite < 8192 ? 512 : 2048) {
    SCOPED_TRACE(limite);
    TearDown();
    SetUp();
    Note();
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      ModalDriver::Reset();
      EseguiTrasferimento(false);
      // Bit n: DdT n named as not transferred in what was shown.
      int nominati = 0;
      for (const std::string& m : Messaggi()) {
        const size_t p = m.find("NON sono stati trasferiti");
        if (p == std::string::npos) continue;
        for (int32_t d = 1; d <= kNote; ++d)
          if (m.find(": " + std::to_string(d)) != std::string::npos || m.find(", " + std::to_string(d)) != std::string::npos)
            nominati |= 1 << d;
      }
      return nominati;
    });
    RecuperaRegistrazioniInterrotte();  // the next start: what a refused rollback left
    const StatoNote s = Stato();
    Coerente(s);
    int nonFatti = 0;
    for (int32_t d = 1; d <= kNote; ++d)
      if (!s.marcate[d - 1]) nonFatti |= 1 << d;
    // Each DdT left out is named, and none that was transferred is.
    if (nonFatti != 6) EXPECT_EQ(esito, nonFatti);  // all left out: maybe before any posting began
    parziali += nonFatti != 0 && nonFatti != 6;
    FattureSenzaBuchi(2 * kNote);
    // Space freed, the run again from the number the window proposes: the rest follows on.
    ImpostazioniTrasf.PrimoNumero = NumeroProposto();
    ModalDriver::Reset();
    qortest::Rispondi(false, -1);
    EseguiTrasferimento(false);
    EXPECT_EQ(Stato().fatture, (std::vector<int>{1, 1}));
    FattureSenzaBuchi(2 * kNote);
    if (HasFailure()) break;
  }
  EXPECT_GT(parziali, 0) << "some limit stops the run midway";
}

// The same run on two stations at once, and 300 ms apart: each DdT invoiced once.
TEST_F(TrasfRegistrazioneTest, TheSameRunOnTwoStationsInvoicesEachNoteOnce) {
  for (int ritardo : {0, 0, 0, 0, 0, 300, 300, 300}) {
    SCOPED_TRACE(ritardo);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(NoteInRete());
    auto stazione = [&](int postazione, int attesa) {
      return qortest::AvviaFiglio([=] {
        Rete.NumPostazione = postazione;
        ModalDriver::Reset();
        qortest::Rispondi(true, -1);
        if (attesa > 0) usleep(static_cast<useconds_t>(attesa) * 1000);
        EseguiTrasferimento(false);
        return 0;
      });
    };
    const pid_t a = stazione(1, 0), b = stazione(2, ritardo);
    EXPECT_EQ(qortest::EsitoFiglio(a), 0);
    EXPECT_EQ(qortest::EsitoFiglio(b), 0);
    Rete.MultiUtenteOk = false;
    EXPECT_EQ(Stato().fatture, (std::vector<int>{1, 1}));
    EXPECT_EQ(Stato().marcate, (std::vector<int>{1, 1}));
  }
}

// A DdT printed on one station while another transfers it: the print posts its stock and writes
// its header back, the transfer invoices it and marks it. Whatever the timing, each DdT keeps its
// mark exactly when it has its invoice (a mark taken away would have it invoiced twice by the
// next run), and the print's stock and printed flags are there too.
TEST_F(TrasfRegistrazioneTest, APrintOnAnotherStationNeverTakesTheTransfersMarkAway) {
  for (int giro = 0; giro < 10; ++giro) {
    SCOPED_TRACE(giro);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(NoteInRete());
    const std::string via = dati + "via";
    auto aspetta = [via] {
      for (int i = 0; i < 5000 && !FileExists(via); ++i) usleep(1000);
    };
    const pid_t stampa = qortest::AvviaFiglio([&] {
      Rete.NumPostazione = 1;
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);
      DocAttivo.TipoDocAttivo = 2;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      // A posting and a print that take a while, as real ones do.
      PassiStampaDoc.RegistraMagazzino = [](int) {
        usleep(15000);
        return true;
      };
      PassiStampaDoc.StampaModello = [](const std::string&) {
        usleep(15000);
        return true;
      };
      RecScelteStampaDoc& s = StatoFattSt.Scelte;
      s.Magazzino = true;
      s.Singolo = false;
      s.Da = 1;
      s.A = kNote;
      aspetta();
      usleep(static_cast<useconds_t>(giro % 5) * 10000);
      StampaRegistraDocumenti("m.Pdp", true, false);
      return 0;
    });
    const pid_t trasferimento = qortest::AvviaFiglio([&] {
      Rete.NumPostazione = 2;
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);
      aspetta();
      EseguiTrasferimento(false);
      return 0;
    });
    qortest::WriteFileBytes(via, "x");
    EXPECT_EQ(qortest::EsitoFiglio(stampa), 0);
    EXPECT_EQ(qortest::EsitoFiglio(trasferimento), 0);
    Rete.MultiUtenteOk = false;
    Coerente(Stato());
    for (int32_t n = 1; n <= kNote; ++n) {
      const Letto l = Leggi(2, n);
      EXPECT_EQ(l.testata.Aggiornamenti & 1, 1) << "DdT " << n;
      EXPECT_EQ(l.testata.SegniUscita, 1) << "DdT " << n;
      EXPECT_EQ(l.chiave.Incassato, l.testata.Incassato) << "DdT " << n;
    }
    if (HasFailure()) break;
  }
}


TEST_F(TrasfLottiTest, GroupsShareCommitsAndTheLastNumberGoesWithEachBatch) {
  Note();
  std::vector<filecalls::TChiamata> chiamate;
  filecalls::Registra(&chiamate);
  ModalDriver::Reset();
  ASSERT_TRUE(EseguiTrasferimento(false));
  filecalls::Registra(nullptr);
  EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Messaggi().back(), "Il trasferimento ha generato i doc. dal 1 al 4");
  int giornali = 0;
  for (const filecalls::TChiamata& c : chiamate)
    giornali += c.tipo == filecalls::Tipo::Crea && c.path.find("/RegInCorso/Reg_") != std::string::npos &&
                c.path.size() > 4 && c.path.compare(c.path.size() - 4, 4, ".jnl") == 0;
  EXPECT_EQ(giornali, 2) << "four groups, two to a commit";
  const Stato s = Leggi();
  Coerente(s);
  EXPECT_EQ(s.fatture, std::vector<int>(kClienti, 1));
  EXPECT_EQ(s.ultimoNumero, 4);
}

// A source another station holds is found only after its group's invoice was written: that group
// alone is dropped, invoice and all, and the other groups of its batch are committed.
TEST_F(TrasfLottiTest, AGroupWhoseSourceIsBusyIsDroppedAloneFromItsBatch) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  Note();
  LimitiLottoTrasf = RecLimitiLottoTrasf{};  // all four groups in one batch
  // A station holding DdT 2 open meanwhile.
  std::string chiave;
  {
    const auto prima = DocAttivo;
    DocAttivo.TipoDocAttivo = 2;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 2;
    chiave = CreaChiaveDocumento();
    DocAttivo = prima;
  }
  const qortest::TNomeTenuto tenuto(chiave, 2);
  ASSERT_TRUE(tenuto.Preso());
  Rete.NumPostazione = 1;
  ModalDriver::Reset();
  qortest::Rispondi(true, -1);
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(EsitoTrasf.NonTrasferiti, (std::vector<int32_t>{2}));
  EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1, 2, 3})) << "the dropped group's number goes to the next";
  ASSERT_EQ(EsitoTrasf.Generati.size(), 3u);
  const std::vector<std::string> m = Messaggi();
  EXPECT_NE(std::find(m.begin(), m.end(),
                      "Errore: Documento N. 2 in uso su un'altra postazione: i documenti del suo gruppo non sono "
                      "stati trasferiti"),
            m.end())
      << ::testing::PrintToString(m);
  Rete.MultiUtenteOk = false;
  const Stato s = Leggi();
  EXPECT_EQ(s.fatture, (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(s.marcate, (std::vector<int>{1, 0, 1, 1, 1}));
  for (int32_t c = 1; c <= kClienti; ++c)
    if (s.fatture[c - 1]) EXPECT_EQ(s.righeVere[c - 1], c == 1 ? 4 : 2) << "client " << c;
  for (int32_t f : EsitoTrasf.Generati) EXPECT_TRUE(TrasfTest::Leggi(1, f).esiste) << f;
  // The dropped group's invoice is nowhere, in either set of files.
  for (const bool gemello : {false, true}) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    const std::string chiavi = qortest::ReadFileBytes(CreaNomeFileDoc("KEY", gemello));
    for (size_t k = 0; k + DIM_CHIAVE_DOC <= chiavi.size(); k += DIM_CHIAVE_DOC) {
      RecChiaveDoc chiave;
      LeggiChiaveRecord(TRecBuf(chiavi.substr(k, DIM_CHIAVE_DOC)), chiave);
      EXPECT_NE(chiave.CodiceDestinatario, 2) << "key " << k / DIM_CHIAVE_DOC << (gemello ? " of the twin" : "");
    }
  }
}

// Killed at one file call after another: every third through a run of two batches (both
// commits), every seventh through a run whose four groups share one batch (its files kept open for
// all of them). After the next start's recovery each batch is whole or absent, every DdT marked
// exactly when invoiced, and the run done again from the proposed number invoices each DdT once.
TEST_F(TrasfLottiTest, KilledCallAfterCallBatchesAreWholeAndARerunInvoicesEachNoteOnce) {
  struct Caso {
    int gruppi, passo, uccisiMinimo, annullatiMinimo;
  };
  for (const Caso caso : {Caso{2, 3, 30, 5}, Caso{250, 7, 10, 1}}) {
    SCOPED_TRACE(caso.gruppi);
    int uccisi = 0, annullati = 0;
    for (int n = 1; n < 3000; n += caso.passo) {
      SCOPED_TRACE(n);
      TearDown();
      SetUp();
      Note();
      LimitiLottoTrasf.Gruppi = caso.gruppi;
      const bool ucciso = UccidiTrasferimento(n);
      ModalDriver::Reset();
      annullati += RecuperaRegistrazioniInterrotte();
      const Stato s = Leggi();
      Coerente(s);
      if (caso.gruppi >= kClienti)
        EXPECT_TRUE(s.fatture == std::vector<int>(kClienti, 0) || s.fatture == std::vector<int>(kClienti, 1))
            << "one batch, whole or absent: " << ::testing::PrintToString(s.fatture);
      if (!ucciso) {
        EXPECT_EQ(s.fatture, std::vector<int>(kClienti, 1));
        break;
      }
      ++uccisi;
      DiNuovo();
      if (HasFailure()) break;
    }
    EXPECT_GT(uccisi, caso.uccisiMinimo);
    EXPECT_GE(annullati, caso.annullatiMinimo);
  }
}

// A power cut at any moment of a run of two commits, in both crash models: each batch whole or
// absent after the next start, a run that returned has invoiced everything, and the run again
// from the proposed number never writes over an invoice.
TEST_F(TrasfLottiTest, APowerCutKeepsOrLosesWholeBatches) {
  Note();
  int parziali = 0;
  const int forzate = qortest::ProvaInterruzioni(
      dati, [] { EseguiTrasferimento(false); },
      [&](bool ritornata, size_t) {
        ModalDriver::Reset();
        RecuperaRegistrazioniInterrotte();
        const Stato s = Leggi();
        Coerente(s);
        if (ritornata) EXPECT_EQ(s.fatture, std::vector<int>(kClienti, 1));
        parziali += s.fatture[0] == 1 && s.fatture[2] == 0;
        DiNuovo();
      },
      200);
  EXPECT_GT(parziali, 0) << "some cut falls between the two commits";
  EXPECT_GT(forzate, 0);
}

// A transfer into a series whose documents are credit notes ("Nota di Credito" in its parameters)
// makes credit notes, as a document typed new there; into the invoices' series, invoices.
TEST_F(TrasfTest, ATransferIntoACreditNoteSeriesMakesCreditNotes) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(1);
  CaricaParametriTipo();
  ParametriDocumento.NotaDiCredito = true;
  ParametriDocumento.NomeDocumento = "Nota di Credito";
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  struct Caso {
    int32_t ddt;
    int serie;
    uint8_t nota;
  };
  const Caso casi[] = {{12, 1, 1}, {13, 0, 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.serie);
    Documento({c.ddt, 7, 1});
    ModalDriver::Reset();
    ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = c.ddt;
    ImpostazioniTrasf.BollettarioDestinazione = c.serie;
    ImpostazioniTrasf.PrimoNumero = 1;
    ASSERT_TRUE(EseguiTrasferimento(false));
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(c.serie);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(LeggiDocumento());
    EXPECT_EQ(ChiaveDoc.CodiceDestinatario, 7);
    EXPECT_EQ(TestataDoc.NotaCredito, c.nota);
  }
}

}  // namespace
