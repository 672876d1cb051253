// The recipient of a document and the defaults of a new header, over small clients and suppliers
// archives held in memory.
#include "documents/qoFattm1Dest.h"

#include <gtest/gtest.h>

#include <map>

#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm3.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

// Predefined number and length of each physical field, in order; 0 for a field of no role.
const std::pair<int, int> kCampi[] = {
    {1, 60}, {2, 45}, {3, 35}, {4, 35}, {5, 2},  {6, 5},  {7, 5},  {9, 11}, {10, 16}, {14, 12}, {15, 12}, {16, 10},
    {18, 12}, {19, 10}, {20, 15}, {21, 3}, {22, 60}, {23, 20}, {24, 20}, {25, 50}, {26, 40}, {27, 40}, {29, 30},
    {33, 8}, {34, 8}, {43, 8}, {44, 8}, {47, 8}, {0, 90}};
constexpr int kCampoLungo = 29;  // the physical field of no role, 90 characters

class DestinatarioDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 7;
    // The first load of the kind's parameters makes its file; the tests then change the record
    // and write it back before each choice, which loads it again.
    Cartelle.CartellaDocumenti = dati;
    CaricaParametriTipo();
    Prepara(clienti, AClienti7);
    Prepara(fornitori, AFornitori7);
    AzzeraChiave();
    AzzeraTestata();
    EntrataDoc.TitoloDestinatario = "Destinatario";
    EntrataDoc.ArchDestinatario = &clienti;
    ApriRicerca = [this](RecArchivio* a, const std::string& t, bool uno, bool, bool, bool, bool, bool) {
      titoli.push_back(t);
      EXPECT_TRUE(uno);
      a->PElemtr = scelto;
      return scelto != nullptr;
    };
  }
  void TearDown() override {
    LiberaFinestraTestata();
    LiberaElementi(&clienti);
    LiberaElementi(&fornitori);
    AzzeraParametriDocumento();
    ArchiviTest::TearDown();
  }
  static void Prepara(RecArchivio& a, Tarchivio tipo) {
    a.TipoArc7 = tipo;
    int inizio = 1, n = 0;
    for (auto [def, lungh] : kCampi) {
      ++n;
      a.DatiCampi[n].InizioCampo = inizio, a.DatiCampi[n].LunghCampo = lungh;
      if (def) a.DAT.CorrCampiDef[def] = n;
      inizio += lungh;
    }
    a.Arita = n;
    a.DAT.NcNote = 29;
  }
  // An element whose fields (by predefined number; 0 the field of no role) hold the values.
  ELEM* Elemento(RecArchivio& a, int codice, const std::map<int, std::string>& valori) {
    std::string testo;
    for (auto [def, lungh] : kCampi) {
      auto it = valori.find(def);
      std::string v = it == valori.end() ? "" : it->second;
      testo += v + std::string(lungh - v.size(), ' ');
    }
    return AccodaElemento(&a, nullptr, codice, 0, testo);
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  bool Scegli(RecArchivio& a, bool& nuovo, bool deveEsistere = false, bool nuovaTestata = true) {
    EXPECT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo)));
    return ScegliDestinatarioDocumento(&a, nuovo, deveEsistere, nuovaTestata);
  }

  RecArchivio clienti, fornitori;
  ELEM* scelto = nullptr;
  std::vector<std::string> titoli;
};

TEST_F(DestinatarioDocTest, ANewRecipientFillsTheHeader) {
  ParametriDocumento.NomeDocumento = "Fattura Accomp.";
  ParametriDocumento.SpeseBolli = 2;
  ParametriDocumento.SpeseTrasporto = 15;
  ParametriDocumento.IvaTrasporto = 22;
  ParametriDocumento.NotaDiCredito = true;
  Utenti.NumeroUtenteAttivo = 4;
  TestataDoc.TotaleEsente = 99;
  TestataDoc.SegniUscita = 3;
  scelto = Elemento(clienti, 12,
                    {{1, "Rossi Mario & C. snc - Commercio all'ingrosso di ferramenta"}, {3, "Via Roma 1"},
                     {4, "Bologna"}, {5, "BO"}, {6, "40100"}, {9, "01234567890"}, {18, "1.000,00"}, {14, "250,50"},
                     {21, "2"}, {22, "12 Grossisti"}, {23, "3"}, {25, "Magazzino Nord"}, {26, "Via Po 2"},
                     {27, "Modena"}, {15, "1"}, {29, "Pagare a 30 gg #F"}});
  bool nuovo = false;
  ASSERT_TRUE(Scegli(clienti, nuovo));
  EXPECT_TRUE(nuovo);
  EXPECT_EQ(titoli, std::vector<std::string>{"Destinatario documento"});
  const RecTestataDoc& t = TestataDoc;
  EXPECT_EQ(ChiaveDoc.CodiceDestinatario, 12);
  EXPECT_EQ(t.CodiceDestinatario, 12);
  EXPECT_EQ(t.NomeDestinatario, "Rossi Mario & C. snc - Commercio all'ingrosso");
  EXPECT_EQ(t.NomeDestinatario.size(), 45u);
  EXPECT_EQ(t.Indirizzo, "Via Roma 1");
  EXPECT_EQ(t.Citta, "Bologna");
  EXPECT_EQ(t.Provincia, "BO");
  EXPECT_EQ(t.Cap, "40100");
  EXPECT_EQ(t.PartitaIva, "01234567890");
  EXPECT_EQ(t.NomeDestinazione, "Magazzino Nord");
  EXPECT_EQ(t.IndirizzoDestinazione, "Via Po 2");
  EXPECT_EQ(t.CittaDestinazione, "Modena");
  EXPECT_EQ(t.NomeDocumento, "Fattura Accomp.");
  EXPECT_EQ(t.SpeseBolli, 2);
  EXPECT_EQ(t.SpeseTrasporto, 15);
  EXPECT_EQ(t.IvaTrasporto, 22);
  EXPECT_EQ(t.NotaCredito, 1);
  EXPECT_EQ(t.TotaleEsente, 0);
  EXPECT_EQ(t.SegniUscita, 0);
  EXPECT_EQ(t.Listino, 2u);
  EXPECT_EQ(t.NuovoCliente, 0);
  EXPECT_EQ(t.CategoriaA, 12) << "a category field holds its number and its name";
  EXPECT_EQ(t.CategoriaB, 3);
  EXPECT_EQ(t.NumeroUtente, 4);
  EXPECT_EQ(t.Progressivo, 7);
  EXPECT_EQ(t.GiornoDoc, DataOggi.GiornoOggi);
  EXPECT_EQ(t.AnnoCompetenza, DataOggi.AnnoOggi);
  EXPECT_EQ(DestinatarioDoc.FidoDestinatario, 1000);
  EXPECT_EQ(DestinatarioDoc.SaldoDestinatario, 250.5);
  EXPECT_EQ(DestinatarioDoc.NotaDestinatario, "Pagare a 30 gg #F");
  EXPECT_TRUE(DestinatarioDoc.MostraNotaDestinatario);

  // The user's number as category C, when the settings say so.
  ParametriSys.NumUtenteCodCliente3Ok = true;
  AzzeraChiave();
  ASSERT_TRUE(Scegli(clienti, nuovo));
  EXPECT_EQ(TestataDoc.CategoriaC, 4);
}

TEST_F(DestinatarioDocTest, SearchTitleNobodyChosenAndAMissingDocument) {
  bool nuovo = true;
  EXPECT_FALSE(Scegli(clienti, nuovo));
  EXPECT_FALSE(nuovo);
  DocAttivo.TipoDocAttivo = 5;
  EntrataDoc.TitoloDestinatario = "Mittente";
  EXPECT_FALSE(Scegli(fornitori, nuovo));
  EXPECT_EQ(titoli, (std::vector<std::string>{"Destinatario documento", "Mittente documento"}));

  titoli.clear();
  EXPECT_FALSE(Scegli(fornitori, nuovo, true));
  EXPECT_TRUE(titoli.empty());
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Documento n.07 inesistente"});
}

TEST_F(DestinatarioDocTest, AStoredDocumentTakesItsRecipientFromTheKey) {
  Elemento(clienti, 10, {{1, "Bianchi"}});
  Elemento(clienti, 11, {{1, "Verdi"}, {18, "500"}, {14, "-20"}, {19, "90"}});
  ChiaveDoc.CodiceDestinatario = 11;
  TestataDoc.NomeDestinatario = "Verdi (stored)";
  TestataDoc.CodiceScadenze = 5;
  bool nuovo = true;
  ASSERT_TRUE(Scegli(clienti, nuovo));
  EXPECT_FALSE(nuovo);
  EXPECT_TRUE(titoli.empty());
  EXPECT_EQ(TestataDoc.CodiceDestinatario, 11);
  EXPECT_EQ(TestataDoc.NomeDestinatario, "Verdi (stored)") << "a stored header keeps its own data";
  EXPECT_EQ(TestataDoc.CodiceScadenze, 5);
  EXPECT_EQ(DestinatarioDoc.FidoDestinatario, 500);
  EXPECT_EQ(DestinatarioDoc.SaldoDestinatario, -20);
}

TEST_F(DestinatarioDocTest, DueDateCodeAndDiscounts) {
  const struct {
    const char* scadenze;
    int codice;
    int modo;
    const char* sconto;
    double s1;
    int s2, s3;
  } casi[] = {
      {"", 300, 1, "10+5+2", 10, 5, 2}, {"abc", 300, 0, "10+5+2", 0, 0, 0}, {"30", 30, 2, "10+5+2", 0, 0, 0},
      {"60", 60, 1, "", 0, 0, 0},       {"  45 ", 45, 1, "7,5", 7.5, 0, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.scadenze);
    ParametriDocumento.TipoScontoDettaglio = c.modo;
    scelto = Elemento(clienti, 20, {{1, "Neri"}, {19, c.scadenze}, {20, c.sconto}, {21, "1"}});
    AzzeraChiave();
    TestataDoc.ScontoForfettario = 9;
    bool nuovo = false;
    ASSERT_TRUE(Scegli(clienti, nuovo, false, false));
    EXPECT_EQ(TestataDoc.CodiceScadenze, c.codice);
    EXPECT_DOUBLE_EQ(TestataDoc.Sconto1, c.s1);
    EXPECT_EQ(TestataDoc.Sconto2, c.s2);
    EXPECT_EQ(TestataDoc.Sconto3, c.s3);
    EXPECT_EQ(TestataDoc.ScontoForfettario, 0);
  }
}

TEST_F(DestinatarioDocTest, QuestionsTakeTheLinkedFieldOrTheirDefault) {
  auto& d = ParametriDocumento.DatiTestataDoc;
  d[0] = {"Riferimento", "", kCampoLungo};
  d[1] = {"Data consegna", "[DATA OGGI]", 0};
  d[2] = {"Vettore", "Nostro mezzo", 4};  // the town's physical field
  d[30] = {"Trentunesima", "x", 0};
  const std::string lungo = std::string(45, 'a') + std::string(25, 'b');
  scelto = Elemento(clienti, 30, {{1, "Gialli"}, {0, lungo}});
  for (bool doppia : {false, true}) {
    SCOPED_TRACE(doppia);
    ParametriDocumento.DoppiaLunghezza = doppia;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.Domande[30] = "prima";
    bool nuovo = false;
    ASSERT_TRUE(Scegli(clienti, nuovo));
    const RecTestataDoc& t = TestataDoc;
    EXPECT_EQ(t.Domande[0], "Riferimento");
    EXPECT_EQ(t.Risposte[0], std::string(45, 'a'));
    EXPECT_EQ(t.Risposte[32], doppia ? std::string(25, 'b') : "");
    EXPECT_EQ(t.Risposte[1], FormattaDataOggi());
    EXPECT_EQ(t.Risposte[2], "Nostro mezzo") << "a blank linked field takes the default";
    // With double length only 30 questions are initialised.
    EXPECT_EQ(t.Domande[30], doppia ? "prima" : "Trentunesima");
  }
}

TEST_F(DestinatarioDocTest, SalesInvoiceBefore2009WarnsAboutAClientWithoutVatNumber) {
  const struct {
    uint32_t tipo;
    int anno;
    const char* piva;
    bool avviso;
  } casi[] = {{1, 2008, "", true}, {1, 2009, "", false}, {1, 2008, "01234567890", false}, {3, 2008, "", false}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.tipo) + " " + std::to_string(c.anno));
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = c.tipo;
    DocAttivo.AnnoLavoro = c.anno;
    scelto = Elemento(clienti, 40, {{1, "Azzurri"}, {9, c.piva}});
    AzzeraChiave();
    bool nuovo = false;
    ASSERT_TRUE(Scegli(clienti, nuovo));
    EXPECT_EQ(Messaggi(), c.avviso ? std::vector<std::string>{"Attenzione: Cliente senza Partita IVA"}
                                   : std::vector<std::string>{});
  }
}

TEST_F(DestinatarioDocTest, DestinationAndWithholdingBySide) {
  const std::string d22 = std::string(45, 'x') + "resto";
  const struct {
    uint32_t tipo;
    bool ritenuta;
    std::string riga1, riga2, riga3;
    float percRitenuta, percContributo;
  } casi[] = {
      {5, true, std::string(45, 'x'), "resto", "", 20, 4},  // purchase invoice: field 22 in two pieces
      {6, false, "", "", "", 0, 1.5},                        // other purchase kinds: none
      {2, true, "Dest 1", "Dest 2", "Dest 3", 11.5, 2},     // sales: fields 25 to 27
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.tipo);
    DocAttivo.TipoDocAttivo = c.tipo;
    ParametriDocumento.GestisciRitenuta = c.ritenuta;
    ParametriDocumento.PercRitenuta = 1;
    ParametriDocumento.PercContributi = 0;
    RecArchivio& a = c.tipo == 2 ? clienti : fornitori;
    scelto = Elemento(a, 50, {{1, "Ditta"}, {22, d22}, {25, "Dest 1"}, {26, "Dest 2"}, {27, "Dest 3"}, {33, "20"},
                              {34, "4"}, {43, "11,5"}, {44, "2"}, {47, "1,5"}});
    AzzeraChiave();
    bool nuovo = false;
    ASSERT_TRUE(Scegli(a, nuovo));
    EXPECT_EQ(TestataDoc.NomeDestinazione, c.riga1);
    EXPECT_EQ(TestataDoc.IndirizzoDestinazione, c.riga2);
    EXPECT_EQ(TestataDoc.CittaDestinazione, c.riga3);
    EXPECT_FLOAT_EQ(TestataDoc.PercRitenuta, c.percRitenuta);
    EXPECT_FLOAT_EQ(TestataDoc.PercContributo, c.percContributo);
  }
}

TEST_F(DestinatarioDocTest, NewHeaderNumberAndDates) {
  const struct {
    bool inizializza;
    int32_t numero;
    const char* testo;
    int32_t numeroDoc;
  } casi[] = {{true, 7, "07", 7}, {true, 123, "123", 123}, {false, 7, "", 0}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.numero);
    ParametriDocumento.InizializzaNumero = c.inizializza;
    DocAttivo.NumDocAttivo = c.numero;
    TestataDoc = RecTestataDoc{};
    TestataDoc.SegniUscita = 7, TestataDoc.Aggiornamenti = 3, TestataDoc.Incassato = 1;
    TestataDoc.TestoPagamento = "contanti", TestataDoc.ImportoPagamento = 5, TestataDoc.EsportatoContabilita = 1;
    TestataDoc.NumeroDocTesto = "vecchio";
    InizializzaTestataNuova(true);
    const RecTestataDoc& t = TestataDoc;
    EXPECT_EQ(t.Progressivo, c.numero);
    EXPECT_EQ(t.NumeroDocTesto, c.testo);
    EXPECT_EQ(t.NumeroDoc, c.numeroDoc);
    EXPECT_EQ(t.SegniUscita + t.Aggiornamenti + t.Incassato + t.EsportatoContabilita, 0);
    EXPECT_EQ(t.TestoPagamento, "");
    EXPECT_EQ(t.ImportoPagamento, 0);
    for (int v : {int(t.GiornoDoc), int(t.GiornoPag), int(t.GiornoRegistrazione), int(t.GiornoCompetenza)})
      EXPECT_EQ(v, DataOggi.GiornoOggi);
    for (int v : {int(t.AnnoDoc), int(t.AnnoPag), int(t.AnnoRegistrazione), int(t.AnnoCompetenza)})
      EXPECT_EQ(v, DataOggi.AnnoOggi);
  }
  // Without dates the header's dates stay.
  TestataDoc.GiornoDoc = 1, TestataDoc.MeseDoc = 2, TestataDoc.AnnoDoc = 2003;
  InizializzaTestataNuova(false);
  EXPECT_EQ(TestataDoc.AnnoDoc, 2003);
}

TEST_F(DestinatarioDocTest, ChangingTheRecipientKeepsNumberDateAndTotals) {
  Elemento(clienti, 60, {{1, "Vecchio"}});
  ELEM* nuovoCliente = Elemento(clienti, 61, {{1, "Nuovo Srl"}, {3, "Via Nuova"}, {19, "abc"}});
  ChiaveDoc.CodiceDestinatario = 60;
  TestataDoc.CodiceDestinatario = 60;
  TestataDoc.NomeDestinatario = "Vecchio";
  TestataDoc.NumeroDoc = 15, TestataDoc.NumeroDocTesto = "15";
  TestataDoc.GiornoDoc = 3, TestataDoc.MeseDoc = 4, TestataDoc.AnnoDoc = 2024;
  TestataDoc.TotaleDocumento = 122, TestataDoc.SpeseBolli = 2;

  // No: nothing happens.
  Rispondi(false);
  CambiaDestinatario(false);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Confermi cambio Destinatario documento"});
  EXPECT_TRUE(titoli.empty());

  // Nobody chosen: the old recipient goes back into key and header.
  Rispondi(true);
  CambiaDestinatario(false);
  EXPECT_EQ(ChiaveDoc.CodiceDestinatario, 60);
  EXPECT_EQ(TestataDoc.CodiceDestinatario, 60);

  scelto = nuovoCliente;
  CambiaDestinatario(true);
  EXPECT_EQ(ChiaveDoc.CodiceDestinatario, 61);
  EXPECT_EQ(TestataDoc.NomeDestinatario, "Nuovo Srl");
  EXPECT_EQ(TestataDoc.Indirizzo, "Via Nuova");
  EXPECT_EQ(TestataDoc.CodiceScadenze, 300);
  EXPECT_EQ(TestataDoc.NumeroDoc, 15);
  EXPECT_EQ(TestataDoc.NumeroDocTesto, "15");
  EXPECT_EQ(TestataDoc.GiornoDoc, 3);
  EXPECT_EQ(TestataDoc.TotaleDocumento, 122);
  EXPECT_EQ(TestataDoc.SpeseBolli, 2);
  // The header window shows the new recipient.
  EXPECT_EQ(FinestraTestata().Edit3.Text(), "Nuovo Srl");
}

// The client changed while a document is typed: the new client's personal list is loaded before
// any further line is priced; a change given up keeps the first client's list.
TEST_F(DestinatarioDocTest, AChangedClientBringsItsOwnPersonalList) {
  ParametriDocumento.GestisciListiniPers = 2;
  ParametriDocumento.AggiornaListiniPers = 0;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo)));
  // Stored lists: client 60 pays 7,00 for A1, client 61 9,00.
  for (auto [cliente, prezzo] : {std::pair{60, 7.0}, {61, 9.0}}) {
    LiberaListinoPers();
    RigaListinoPers* r = AggiungiRigaListinoPers();
    r->Dati.Codice = "A1";
    r->Dati.Prezzo = prezzo;
    ASSERT_TRUE(SalvaListinoPers(cliente));
  }
  Elemento(clienti, 60, {{1, "Primo"}});
  ELEM* secondo = Elemento(clienti, 61, {{1, "Secondo"}});
  ChiaveDoc.CodiceDestinatario = TestataDoc.CodiceDestinatario = 60;
  CaricaListinoPers(60, false);  // as the entry loaded it
  const auto prezzoA1 = [] {
    const RigaListinoPers* r = TrovaRigaListinoPers("A1");
    return r ? r->Dati.Prezzo : -1;
  };
  Rispondi(true);
  scelto = nullptr;  // the change given up
  CambiaDestinatario(false);
  EXPECT_TRUE(ListinoPersDi(60));
  EXPECT_EQ(prezzoA1(), 7.0);
  scelto = secondo;
  CambiaDestinatario(true);
  EXPECT_EQ(TestataDoc.CodiceDestinatario, 61);
  EXPECT_TRUE(ListinoPersDi(61));
  EXPECT_EQ(prezzoA1(), 9.0);
  LiberaListinoPers();
}

}  // namespace
