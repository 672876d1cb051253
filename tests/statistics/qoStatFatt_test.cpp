// The turnover analysis: invoices read from the document files over a date range, values,
// filters, selections, groupings and the result grid.
#include "statistics/qoStatFatt.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>

#include <gtest/gtest.h>

#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoListaCategorie.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

using Tab = std::vector<std::pair<std::string, double>>;

class Fatturato : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
  }
  // A sales invoice of the current series: header set by fn, the given lines.
  static void Documento(int32_t numero, int g, int m, int a, const std::function<void(RecTestataDoc&)>& fn,
                        const std::vector<RecRigaLista>& righe = {}) {
    DocAttivo.AnnoLavoro = a;
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = numero;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
    TestataDoc.MeseDoc = static_cast<uint16_t>(m);
    TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
    fn(TestataDoc);
    SvuotaRighe();
    for (const RecRigaLista& r : righe) {
      RecRigaDoc* d = NuovaRiga();
      d->Riga = r;
      AccodaRiga(d);
    }
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
    SvuotaRighe();
  }
  // An invoice of taxable amount v to a client of a town.
  static void Fattura(int32_t numero, int g, int m, int a, double v, const std::string& nome = "ROSSI",
                      const std::string& citta = "ROMA") {
    Documento(numero, g, m, a, [&](RecTestataDoc& t) {
      t.NomeDestinatario = nome;
      t.Citta = citta;
      t.TotaleImponibile = v;
      t.TotaleDocumento = v * 1.22;
    });
  }
  static RecRigaLista Riga(const std::string& codice, double q, double prezzo, double iva = 22, int catA = 0) {
    RecRigaLista r;
    r.Codice = codice;
    r.Descrizione = "Art " + codice;
    r.Quantita = q;
    r.Prezzo = prezzo;
    r.CodiceIva = iva;
    r.CategoriaA = catA;
    return r;
  }
  static ParametriFatturato Dal(int g1, int m1, int a1, int g2, int m2, int a2, int gr = rfMese) {
    ParametriFatturato p;
    p.GiornoDa = g1, p.MeseDa = m1, p.AnnoDa = a1, p.GiornoA = g2, p.MeseA = m2, p.AnnoA = a2;
    p.Raggruppamento = gr;
    return p;
  }
  static Tab Tabella() {
    Tab v;
    for (int i = 1; i <= MAX_VOCI_ANALISI; ++i)
      if (!TabellaAnalisi.Voci[i].Etichetta.empty() || TabellaAnalisi.Voci[i].Valore != 0)
        v.push_back({TabellaAnalisi.Voci[i].Etichetta, TabellaAnalisi.Voci[i].Valore});
    return v;
  }
  static Tab Esegui(const ParametriFatturato& p) {
    EXPECT_TRUE(EseguiCalcoloFatturato(p));
    return Tabella();
  }
};

// Period slots and labels, one table: start date, document date, grouping, four-digit years,
// expected slot label (the table's leading empty slots are dropped, so slots are checked by the
// position of the document among two: a marker document on the start date).
TEST_F(Fatturato, PeriodSlotsFollowTheStartDate) {
  struct Caso {
    int g0, m0, a0, g, m, a, gr;
    bool anno4;
    int slot;
    std::string etichetta;
  };
  const Caso casi[] = {
      {15, 3, 2023, 20, 3, 2023, 7, true, 1, "Mar.2023"},
      {15, 3, 2023, 5, 2, 2024, 7, true, 12, "Feb.2024"},
      {15, 3, 2023, 5, 2, 2024, 7, false, 12, "02.24"},
      {1, 1, 2024, 16, 1, 2024, 6, true, 2, "2.1.2024"},
      {1, 1, 2024, 1, 2, 2024, 6, true, 3, "1.2.2024"},
      {1, 11, 2023, 1, 1, 2024, 8, true, 2, "1.2024"},
      {1, 11, 2023, 1, 1, 2024, 9, false, 2, "1.24"},
      {1, 1, 2022, 3, 6, 2024, 10, true, 3, "2024"},
      {1, 1, 2024, 3, 6, 2024, 5, true, 1, "Lun"},  // 3 June 2024 is a Monday: slot 1, the only one
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.etichetta);
    PreparaTabellaAnalisi();
    StatoFatturato.Ultima = Dal(c.g0, c.m0, c.a0, 31, 12, 2024, c.gr);
    StatoFatturato.Ultima.Anno4 = c.anno4;
    StatoFatturato.MeseDa = c.m0, StatoFatturato.AnnoDa = c.a0;
    LiberaListaCli();
    REC_PNOT r;
    r.FORCLI = "X";
    r.PNG = static_cast<uint16_t>(c.g), r.PNM = static_cast<uint16_t>(c.m), r.PNA = static_cast<uint16_t>(c.a);
    r.PnImporto2 = 5;
    InserisciListaCli(r);
    AccumulaFatturato();
    EXPECT_EQ(TabellaAnalisi.Voci[c.slot].Etichetta, c.etichetta);
    EXPECT_EQ(TabellaAnalisi.Voci[c.slot].Valore, 5);
  }
}

// Values by source: whole documents, credit notes, document count, lines net of VAT.
TEST_F(Fatturato, ValueSourcesOnDocumentsAndLines) {
  Fattura(1, 10, 1, 2024, 100);
  Documento(2, 11, 1, 2024, [](RecTestataDoc& t) {
    t.NomeDestinatario = "BIANCHI";
    t.TotaleImponibile = 100;
    t.TotaleEsente = 0;
    t.TotaleDocumento = 122;
    t.NotaCredito = 1;
  });
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 10);
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 0}}));
  p.Utilizzo = ufNumeroDoc;
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 2}}));
  p.Utilizzo = ufDocumento;
  p.Calcolo = cfTotale;
  p.Raggruppamento = 1;
  p.Filtri[ffNome] = {true, "BIANCHI"};
  EXPECT_EQ(Esegui(p), (Tab{{"- ALTRO", -122}}));
}

TEST_F(Fatturato, LinesLeaveOutZeroPricesAndGiftsAndTakeVatOut) {
  ParametriSys.IvaOmaggiOk = true;
  RecRigaLista omaggio = Riga("C", 1, 50);
  omaggio.Descrizione = "omaggio";
  Documento(1, 10, 1, 2024, [](RecTestataDoc& t) { t.NomeDestinatario = "ROSSI"; },
            {Riga("A", 2, 61, 22, 3), Riga("B", 5, 0), omaggio});
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 15);  // item category A: always on lines
  p.Utilizzo = ufDocumento;
  EXPECT_EQ(Esegui(p), (Tab{{"3", 122}}));
  EXPECT_EQ(StatoFatturato.Ultima.Utilizzo, ufDettaglio);
  EXPECT_EQ(StatoFatturato.Movimenti, 1);
  ParametriSys.PrezziIvaCompresaOk = true;
  Tab t = Esegui(p);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0].second, 100, 1e-9);
  p.Calcolo = cfTotale;
  t = Esegui(p);
  EXPECT_NEAR(t[0].second, 122, 1e-9);
  p.Calcolo = cfQuantita;
  EXPECT_EQ(Esegui(p), (Tab{{"3", 2}}));
}

// A document of value zero is counted in the document-count mode, left out otherwise.
TEST_F(Fatturato, ZeroDocumentCountsOnlyAsADocument) {
  Fattura(1, 10, 1, 2024, 0);
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 10);
  EXPECT_EQ(Esegui(p), (Tab{}));
  p.Utilizzo = ufNumeroDoc;
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 1}}));
}

// Whole documents are totalled from a narrow read of their headers: table, clients, movements and
// list come out as from the whole headers read one by one outside any pass, over invoices of
// several VAT rates, a credit note, a return, one client written two ways, a header damaged
// outside the totalled fields and a header record cut short. The open document stays as it was.
TEST_F(Fatturato, WholeDocumentsTotalAsTheirWholeHeadersGive) {
  struct Doc {
    const char *nome, *citta, *prov, *zona;
    int cat, g, m;
    double imponibile, esente, totale;
    uint8_t nota, nuovo;
  };
  const Doc docs[] = {
      {"ROSSI", "ROMA", "RM", "LAZ", 3, 10, 1, 1000.1, 0, 1220.12, 0, 0},
      {"bianchi ", "Milano", "MI", "LOM", 1, 5, 2, 500.3, 250.7, 826.03, 0, 1},  // 4 %, 10 %, 22 % and exempt
      {"ROSSI", "ROMA", "RM", "LAZ", 3, 20, 2, 200.2, 0, 244.24, 1, 0},          // credit note
      {"VERDI", "TORINO", "TO", "PIE", 12, 3, 3, 80.5, 19.3, 117.51, 1, 0},      // goods returned
      {" Bianchi", "MILANO ", "MI", "LOM", 1, 28, 3, 10.01, 0, 12.21, 0, 0},     // the same client
      {"NERI", "NAPOLI", "NA", "CAM", 2, 15, 4, 300.3, 0, 366.37, 0, 0},         // damaged below
      {"GIALLI", "BARI", "BA", "PUG", 5, 16, 4, 70, 0, 85.4, 0, 0},              // cut short below
  };
  const int kDoc = static_cast<int>(std::size(docs));
  for (int i = 0; i < kDoc; ++i) {
    const Doc& d = docs[i];
    Documento(i + 1, d.g, d.m, 2024, [&](RecTestataDoc& t) {
      t.NomeDestinatario = d.nome, t.Citta = d.citta, t.Provincia = d.prov, t.Regione = d.zona;
      t.CategoriaA = d.cat, t.CategoriaB = d.cat + 1, t.CategoriaC = d.cat + 2;
      t.TotaleImponibile = d.imponibile, t.TotaleEsente = d.esente, t.TotaleDocumento = d.totale;
      t.ImponibileIva[0] = d.imponibile / 2, t.ImponibileIva[1] = d.imponibile / 2;
      t.CodiceIva[0] = 22, t.CodiceIva[1] = i == 1 ? 10 : 4;
      t.NotaCredito = d.nota, t.NuovoCliente = d.nuovo;
      for (int q = 0; q < NUM_DOMANDE_TESTATA; ++q) t.Risposte[q] = "risposta " + std::to_string(q);
    });
  }
  DocAttivo.AnnoLavoro = 2024;
  std::string tst = qortest::ReadFileBytes(CreaNomeFileDoc("TST", false));
  DocAttivo.NumDocAttivo = 6;
  LeggiRecordChiave(false, false);
  {
    // Questions and answers overwritten, a text length past its room.
    const size_t base = static_cast<size_t>(ChiaveDoc.RecordTestata) * DIM_TESTATA_DOC;
    tst.replace(base + 588, 2799 - 588, std::string(2799 - 588, '\xFF'));
    tst[base + 46] = static_cast<char>(200);
  }
  DocAttivo.NumDocAttivo = 7;
  LeggiRecordChiave(false, false);
  ASSERT_EQ(static_cast<size_t>(ChiaveDoc.RecordTestata + 1) * DIM_TESTATA_DOC, tst.size()) << "the last header";
  tst.resize(tst.size() - 100);
  qortest::WriteFileBytes(CreaNomeFileDoc("TST", false), tst);

  using Nodo = std::tuple<std::string, double, int, bool>;
  struct Esito {
    Tab tabella;
    int clienti, movimenti;
    std::vector<Nodo> lista;
    bool operator==(const Esito&) const = default;
  };
  const auto esito = [] {
    Esito e{Tabella(), StatoFatturato.Clienti, StatoFatturato.Movimenti, {}};
    for (const auto& [k, n] : StatoFatturato.Lista) e.lista.push_back({k, n.REC.PnImporto2, n.NumProg, n.PrimoCliOk});
    return e;
  };
  // The same from the whole headers, each read on its own, from the last number down as the
  // analysis reads.
  const auto daTestateIntere = [&](const ParametriFatturato& p) {
    PreparaTabellaAnalisi();
    StatoFatturato.Ultima = p;
    StatoFatturato.MeseDa = p.MeseDa, StatoFatturato.AnnoDa = p.AnnoDa;
    LiberaListaCli();
    StatoFatturato.Clienti = StatoFatturato.Movimenti = 0;
    DocAttivo.AnnoLavoro = 2024;
    for (int n = kDoc; n >= 1; --n) {
      DocAttivo.NumDocAttivo = n;
      LeggiRecordChiave(false, false);
      LeggiRecordTestata(false, false);
      REC_PNOT r = RecordTestataFatturato(TestataDoc);
      const double v = p.Calcolo == cfTotale ? TestataDoc.TotaleDocumento : TestataDoc.TotaleImponibile + TestataDoc.TotaleEsente;
      r.PnImporto2 = TestataDoc.NotaCredito ? -v : v;
      InserisciListaCli(r, p.Utilizzo == ufNumeroDoc);
    }
    int32_t k = 0;
    for (const auto& [chiave, n] : StatoFatturato.Lista) n.NumProg = ++k;
    AccumulaFatturato();
    TogliRigheIniziali();
    return esito();
  };
  struct Caso {
    int utilizzo, calcolo, gruppo;
  };
  // Counting documents is left to the groupings without a date: the cut header reads as a
  // cleared one, dated today.
  const Caso casi[] = {{ufDocumento, cfImponibile, 7},  {ufDocumento, cfTotale, 7},  {ufDocumento, cfImponibile, 1},
                       {ufDocumento, cfTotale, 2},      {ufDocumento, cfTotale, 3},  {ufDocumento, cfImponibile, 11},
                       {ufDocumento, cfImponibile, 13}, {ufDocumento, cfTotale, 14}, {ufDocumento, cfImponibile, 12},
                       {ufNumeroDoc, cfImponibile, 1},  {ufNumeroDoc, cfTotale, 3},  {ufNumeroDoc, cfImponibile, 13}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.utilizzo) + "/" + std::to_string(c.calcolo) + "/" + std::to_string(c.gruppo));
    auto p = Dal(1, 1, 2024, 31, 12, 2024, c.gruppo);
    p.Utilizzo = c.utilizzo, p.Calcolo = c.calcolo;
    const Esito atteso = daTestateIntere(p);
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "APERTO";
    ASSERT_TRUE(EseguiCalcoloFatturato(p));
    const Esito letto = esito();
    EXPECT_EQ(letto.tabella, atteso.tabella);
    EXPECT_EQ(letto.clienti, atteso.clienti);
    EXPECT_EQ(letto.movimenti, atteso.movimenti);
    EXPECT_EQ(letto.lista, atteso.lista);
    EXPECT_EQ(TestataDoc.NomeDestinatario, "APERTO");
  }
  // What the fixture shows: one client written two ways, credit notes and returns subtracted,
  // the cut header left out; towns in the order of their clients.
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 1);
  EXPECT_EQ(Esegui(p), (Tab{{"MILANO", 500.3 + 250.7 + 10.01}, {"NAPOLI", 300.3}, {"ROMA", 1000.1 - 200.2},
                            {"TORINO", -(80.5 + 19.3)}}));
  EXPECT_EQ(StatoFatturato.Clienti, 4);
  EXPECT_EQ(StatoFatturato.Movimenti, 6);
}

// Keys: negative recipient and free statuses skipped, a missing key file skips its year.
TEST_F(Fatturato, ReadingSkipsFreeKeysAndMissingYears) {
  Fattura(1, 10, 1, 2022, 10);
  Fattura(2, 10, 2, 2022, 20);
  Fattura(3, 10, 3, 2022, 40);
  // Document 2 cancelled (status 'A'), document 3 with a negative recipient.
  DocAttivo.AnnoLavoro = 2022;
  {
    TQorFile f;
    ASSERT_TRUE(f.OpenReadWrite(CreaNomeFileDoc("KEY", false), 1));
    char stato = 'A';
    ASSERT_TRUE(f.WriteAt(2 * DIM_CHIAVE_DOC + 32, &stato, 1));
    const int32_t meno = -1;
    ASSERT_TRUE(f.WriteAt(3 * DIM_CHIAVE_DOC + 8, &meno, 4));
  }
  Fattura(1, 10, 1, 2024, 7);
  // 2023 has no files at all: its slot stays blank.
  EXPECT_EQ(Esegui(Dal(1, 1, 2022, 31, 12, 2024, 10)), (Tab{{"2022", 10}, {"2024", 7}}));
  EXPECT_EQ(TabellaAnalisi.Voci[3].Etichetta, "2024");
  EXPECT_EQ(StatoFatturato.Movimenti, 2);
}

// Clients and movements: one name in two towns is two clients; the list keeps name*town order
// with the newest first among equals.
TEST_F(Fatturato, ClientsAreCountedByNameAndTown) {
  Fattura(1, 10, 1, 2024, 10, "ROSSI", "ROMA");
  Fattura(2, 11, 1, 2024, 20, "ROSSI", "MILANO");
  Fattura(3, 12, 1, 2024, 30, "ROSSI", "ROMA");
  Fattura(4, 13, 1, 2024, 40, "ANDREI", "ROMA");
  Esegui(Dal(1, 1, 2024, 31, 12, 2024, 1));
  EXPECT_EQ(StatoFatturato.Clienti, 3);
  EXPECT_EQ(StatoFatturato.Movimenti, 4);
  std::vector<std::tuple<std::string, double, int, bool>> v;
  for (const auto& [k, n] : StatoFatturato.Lista) v.push_back({k, n.REC.PnImporto2, n.NumProg, n.PrimoCliOk});
  // Keys read from the last down: document 3 is inserted before 1, so 1 comes first among equals.
  using V = std::tuple<std::string, double, int, bool>;
  EXPECT_EQ(v, (std::vector<V>{{"ANDREI*ROMA", 40, 1, true}, {"ROSSI*MILANO", 20, 2, true},
                               {"ROSSI*ROMA", 10, 3, false}, {"ROSSI*ROMA", 30, 4, true}}));
  EXPECT_EQ(Tabella(), (Tab{{"ROMA", 80}, {"MILANO", 20}}));
}

TEST_F(Fatturato, NewAndHabitualClientsByTheHeaderFlag) {
  Fattura(1, 10, 1, 2024, 10);
  Documento(2, 10, 1, 2024, [](RecTestataDoc& t) {
    t.NomeDestinatario = "NUOVO";
    t.TotaleImponibile = 5;
    t.NuovoCliente = 1;
  });
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 11);
  EXPECT_EQ(Esegui(p), (Tab{{"Abituali", 10}, {"Nuovi", 5}}));
  p.TipoClienti = 'N';
  p.Raggruppamento = 10;
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 5}}));
  p.TipoClienti = 'A';
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 10}}));
}

// Lire: from the threshold up divided by 1936.27; an empty box (0) converts everything.
TEST_F(Fatturato, LireAboveTheThresholdBecomeEuro) {
  Fattura(1, 10, 1, 2024, 1936270);
  Fattura(2, 10, 2, 2024, 9000);
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 7);
  p.Lire = true;
  p.Divisore = 10000;
  Tab t = Esegui(p);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[0].second, 1000, 1e-6);
  EXPECT_EQ(t[1].second, 9000);
  p.Divisore = 0;
  t = Esegui(p);
  EXPECT_NEAR(t[1].second, 9000 / 1936.27, 1e-9);
}

// "Analizzare dal": each year's window, as date keys without a date check.
TEST_F(Fatturato, YearlyWindowReadsOnlyItsDays) {
  for (int a = 2022; a <= 2024; ++a) {
    Fattura(1, 15, 6, a, 1);
    Fattura(2, 15, 7, a, 10);
    Fattura(3, 31, 8, a, 100);
    Fattura(4, 28, 2, a, 1000);
    Fattura(5, 1, 3, a, 10000);
  }
  auto p = Dal(1, 1, 2022, 31, 12, 2024, 10);
  p.PerAnno = true;
  p.GiornoPer1 = 1, p.MesePer1 = 7, p.GiornoPer2 = 31, p.MesePer2 = 8;
  EXPECT_EQ(Esegui(p), (Tab{{"2022", 110}, {"2023", 110}, {"2024", 110}}));
  p.GiornoPer1 = 1, p.MesePer1 = 11, p.GiornoPer2 = 28, p.MesePer2 = 2;
  EXPECT_EQ(Esegui(p), (Tab{}));
  p.GiornoPer1 = 1, p.MesePer1 = 2, p.GiornoPer2 = 31, p.MesePer2 = 2;
  // 31 February works as the end of February.
  EXPECT_EQ(Esegui(p), (Tab{{"2022", 1000}, {"2023", 1000}, {"2024", 1000}}));
}

// Category lists are read as numbers: "112" is 112 only; bad lists are refused with a message.
TEST_F(Fatturato, CategoryListsAreNumbers) {
  struct Caso {
    std::string lista;
    bool ok;
    std::vector<int> numeri;
  };
  const Caso casi[] = {{"01 03", true, {1, 3}}, {"1,12;112", true, {1, 12, 112}}, {"", true, {}},
                       {"112", true, {112}}, {"12,x", false, {}}, {"0512", false, {}}, {"5-6", false, {}}};
  for (const Caso& c : casi) {
    std::vector<int> n;
    std::string e;
    EXPECT_EQ(LeggiListaCategorie(c.lista, n, e), c.ok) << c.lista;
    EXPECT_EQ(n, c.numeri) << c.lista;
    EXPECT_EQ(e.empty(), c.ok) << c.lista;
    if (!c.ok) EXPECT_NE(e.find(c.lista), std::string::npos);
  }
  int n = 1;
  for (int cat : {0, 1, 3, 11, 12, 112, 123}) {
    Documento(n++, 10, 1, 2024, [&](RecTestataDoc& t) {
      t.NomeDestinatario = "C" + std::to_string(cat);
      t.CategoriaA = cat;
      t.TotaleImponibile = 1;
    });
  }
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 10);
  struct Sel {
    int modo, numero;
    std::string lista;
    bool diverso;
    double atteso;
  };
  const Sel sel[] = {{2, 0, "112", false, 1}, {2, 0, "01 03", false, 2}, {2, 0, "01 03", true, 5},
                     {1, 12, "", false, 1},   {1, 123, "", false, 1},    {0, 0, "", false, 7}};
  for (const Sel& s : sel) {
    p.Categorie[gcClienteA] = {s.modo, s.numero, s.lista, s.diverso};
    EXPECT_EQ(Esegui(p), (Tab{{"2024", s.atteso}})) << s.lista << " " << s.numero;
  }
  // A bad list stops before anything changes.
  const Tab prima = Tabella();
  p.Categorie[gcClienteA] = {2, 0, "12,x", false};
  EXPECT_FALSE(EseguiCalcoloFatturato(p));
  EXPECT_NE(qortest::Domande().back().find("12,x"), std::string::npos);
  EXPECT_EQ(Tabella(), prima);
}

TEST_F(Fatturato, BadDatesAndMissingFolderStopWithTheTableAsItWas) {
  Fattura(1, 10, 1, 2024, 5);
  const Tab prima = Esegui(Dal(1, 1, 2024, 31, 12, 2024, 10));
  const int movimenti = StatoFatturato.Movimenti;
  EXPECT_FALSE(EseguiCalcoloFatturato(Dal(2, 1, 2024, 1, 1, 2024)));
  EXPECT_NE(qortest::Domande().back().find("Intervallo errato"), std::string::npos);
  qortest::Rispondi(false);
  EXPECT_FALSE(EseguiCalcoloFatturato(Dal(1, 1, 1990, 1, 1, 2024)));
  EXPECT_EQ(qortest::Domande().back(), "Confermi elaborazione superiore a 30 anni");
  qortest::Rispondi(true);
  EXPECT_FALSE(EseguiCalcoloFatturato(Dal(1, 1, 1900, 1, 1, 2024)));
  EXPECT_NE(qortest::Domande().back().find("data errata"), std::string::npos);
  EXPECT_EQ(Tabella(), prima);
  EXPECT_EQ(StatoFatturato.Movimenti, movimenti);
  Cartelle.CartellaDocumenti = dati + "manca/";
  EXPECT_FALSE(EseguiCalcoloFatturato(Dal(1, 1, 2024, 31, 12, 2024, 10)));
  EXPECT_NE(qortest::Domande().back().find("Cartella dei documenti"), std::string::npos);
  EXPECT_EQ(Tabella(), prima);
}

// Series: with several series only the ticked ones are read; none ticked, nothing.
TEST_F(Fatturato, SeveralSeriesReadOnlyTheTickedOnes) {
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = false;
  for (int s = 0; s < 3; ++s) {
    ImpostaBollettario(s);
    Fattura(1, 10, 1, 2024, (s + 1) * 10);
  }
  ImpostaBollettario(1);
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 10);
  p.Serie = {true, false, true, false, false, false};
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 40}}));
  EXPECT_EQ(LeggiBollettario(), 1);  // the current series is put back
  ImpostaBollettario(2);
  EXPECT_EQ(TestoAnnoFatturato(2024), "Elaboro anno 2024/C");
  p.Serie = {};
  EXPECT_EQ(Esegui(p), (Tab{}));
}

// "Somma ai dati precedenti" adds to the table and keeps the grouping of the first run.
TEST_F(Fatturato, SumKeepsTheFirstGrouping) {
  Fattura(1, 10, 1, 2024, 5);
  Fattura(2, 10, 3, 2024, 7);
  Esegui(Dal(1, 1, 2024, 31, 12, 2024, 10));
  auto p = Dal(1, 3, 2024, 31, 12, 2024, 1);
  p.Somma = true;
  EXPECT_EQ(Esegui(p), (Tab{{"2024", 19}}));
}

// The grid: headings, blank rows dropped before the total, an empty result only the total row.
TEST_F(Fatturato, GridDropsBlankRowsBeforeTheTotal) {
  Fattura(1, 10, 2, 2024, 5);
  Fattura(2, 10, 4, 2024, 7);
  TStringGrid g;
  g.ColCount = 5;
  g.RowCount = RIGHE_GRIGLIA_ANALISI + 1;
  Esegui(Dal(1, 1, 2024, 31, 12, 2024));
  MostraRisultatiFatturato(g, "Mese", ufDocumento, cfImponibile, false);
  EXPECT_EQ(g.Cells(0, 0), "Mese");
  EXPECT_EQ(g.Cells(1, 0), "Totale imponibile doc.");
  EXPECT_EQ(g.Cells(0, 1), "Feb.2024");
  EXPECT_EQ(g.Cells(0, 2), "");
  EXPECT_EQ(g.Cells(0, 4), "-   Totale");
  MostraRisultatiFatturato(g, "Mese", ufDocumento, cfImponibile, true);
  EXPECT_EQ(g.Cells(0, 2), "Apr.2024");
  EXPECT_EQ(g.Cells(4, 2), "3");
  EXPECT_EQ(g.Cells(0, 3), "-   Totale");
  EXPECT_EQ(g.Cells(0, 4), "");
  Esegui(Dal(1, 1, 2025, 31, 12, 2025));
  MostraRisultatiFatturato(g, "Mese", ufDocumento, cfImponibile, true);
  EXPECT_EQ(g.Cells(0, 1), "-   Totale");
  EXPECT_EQ(g.Cells(1, 1), "");
  EXPECT_EQ(g.Cells(0, 2), "");
}

// Groupings 19 and 20: the labels become the client's name and the item's description.
TEST_F(Fatturato, ClientsAndItemsAreLabelledByTheirDescriptions) {
  qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Citta", 20, 4}});
  c.CodiceRecord(5).NumeroArchivio(1);
  c.ElementoCampi({"Rossi Mario", "Roma"});
  c.ElementoCampi({"Bianchi Spa", "Milano"});
  ArchClienti = c.InMemoria();
  qortest::ArchivioProva a("ARTICOLI", AArticoli78, {{"Codice", 15, 1}, {"Descrizione", 30, 3}});
  a.CodiceRecord(5).NumeroArchivio(3);
  a.ElementoCampi({"A1", "Vite"});
  a.ElementoCampi({"A2", "Bullone"});
  ArchArticoli = a.InMemoria();
  ArchArticoli->DAT.TipoArchArticoliOk = true;
  Documento(1, 10, 1, 2024, [](RecTestataDoc& t) {
    t.NomeDestinatario = "ROSSI";
    t.TotaleImponibile = 10;
  }, {Riga("A1", 1, 4), Riga("A2", 2, 3)});
  Documento(2, 11, 1, 2024, [](RecTestataDoc& t) {
    t.NomeDestinatario = "BIANCHI";
    t.TotaleImponibile = 20;
  }, {Riga("A2", 1, 3), Riga("ZZ", 1, 1)});
  EXPECT_EQ(Esegui(Dal(1, 1, 2024, 31, 12, 2024, 19)), (Tab{{"Bianchi Spa", 20}, {"Rossi Mario", 10}}));
  // A client deleted since its invoice keeps its code as label, and its amount stays counted.
  Documento(3, 12, 1, 2024, [](RecTestataDoc& t) {
    t.NomeDestinatario = "VERDI";
    t.TotaleImponibile = 30;
  }, {});
  EXPECT_EQ(Esegui(Dal(1, 1, 2024, 31, 12, 2024, 19)), (Tab{{"Bianchi Spa", 20}, {"Rossi Mario", 10}, {"3", 30}}));
  auto p = Dal(1, 1, 2024, 31, 12, 2024, 20);
  EXPECT_EQ(Esegui(p), (Tab{{"ZZ - ???", 1}, {"Bullone", 9}, {"Vite", 4}}));  // "ZZ" is no item: its own code
  delete ArchClienti;
  delete ArchArticoli;
  ArchClienti = ArchArticoli = nullptr;
}

// By item, the lines whose item is not in the archive: each under its own code, labelled as the
// warehouse analysis labels an unknown code; the total stays the sum of every line.
TEST_F(Fatturato, ItemsNoLongerInTheArchiveKeepTheirOwnRows) {
  qortest::ArchivioProva a("ARTICOLI", AArticoli78, {{"Codice", 15, 1}, {"Descrizione", 30, 3}});
  a.CodiceRecord(5).NumeroArchivio(3);
  a.ElementoCampi({"A1", "Vite"});
  // Recoded from B1 "Bullone" to B2 "Bullone zincato" after an earlier version saved its lines
  // without their item.
  a.ElementoCampi({"B2", "Bullone zincato"});
  ArchArticoli = a.InMemoria();
  ArchArticoli->DAT.TipoArchArticoliOk = true;
  auto riga = [](const std::string& codice, const std::string& descrizione, double q, double prezzo) {
    RecRigaLista r = Riga(codice, q, prezzo);
    r.Descrizione = descrizione;
    return r;
  };
  struct Caso {
    const char* nome;
    std::vector<RecRigaLista> righe;
    Tab atteso;  // hand figures; the total is their sum
  };
  const Caso casi[] = {
      // "Chiodo" (C) deleted after its sale: 7 x 2,50 = 17,50 under "C - ???", not "0".
      {"one deleted item", {riga("A1", "Vite", 2, 5), riga("C", "Chiodo", 7, 2.5)}, {{"C - ???", 17.5}, {"Vite", 10}}},
      // Two deleted items: two rows, 17,50 and 3 x 4,00 = 12,00.
      {"two deleted items",
       {riga("C", "Chiodo", 7, 2.5), riga("D", "Dado", 3, 4)},
       {{"C - ???", 17.5}, {"D - ???", 12}}},
      // The recoded item: 30,00 sold as B2, 30,00 sold earlier as B1 (neither code nor
      // description finds it now): a row of its own code, not "0".
      {"recoded item",
       {riga("B2", "Bullone zincato", 3, 10), riga("B1", "Bullone", 3, 10)},
       {{"B1 - ???", 30}, {"Bullone zincato", 30}}},
  };
  int32_t n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    Documento(n, 10, 1, 2030 + n, [](RecTestataDoc& t) { t.NomeDestinatario = "ROSSI"; }, c.righe);
    Tab t = Esegui(Dal(1, 1, 2030 + n, 31, 12, 2030 + n, 20)), atteso = c.atteso;
    std::sort(t.begin(), t.end());
    std::sort(atteso.begin(), atteso.end());
    EXPECT_EQ(t, atteso);
  }
  delete ArchArticoli;
  ArchArticoli = nullptr;
}

TEST_F(Fatturato, HeadingsAndGroupingNames) {
  EXPECT_EQ(IntestazioneValoreFatturato(ufDettaglio, cfImponibile), "Totale imponibile dett.");
  EXPECT_EQ(IntestazioneValoreFatturato(ufDettaglio, cfTotale), "Totale dettaglio");
  EXPECT_EQ(IntestazioneValoreFatturato(ufDettaglio, cfQuantita), "Totale quantità dett.");
  EXPECT_EQ(IntestazioneValoreFatturato(ufDocumento, cfImponibile), "Totale imponibile doc.");
  EXPECT_EQ(IntestazioneValoreFatturato(ufDocumento, cfTotale), "Totale doc.");
  EXPECT_EQ(IntestazioneValoreFatturato(ufNumeroDoc, cfTotale), "Totale N. doc. emessi");
  EXPECT_EQ(VoceRaggruppamentoFatturato(7), "07 Mese");
  EXPECT_EQ(VoceRaggruppamentoFatturato(19), "19 Clienti");
  EXPECT_EQ(LeggiRaggruppamentoFatturato("11 Nuovi/Abituali"), 11);
  EXPECT_EQ(LeggiRaggruppamentoFatturato("25 x"), 7);
  EXPECT_EQ(LeggiRaggruppamentoFatturato(""), 7);
}

}  // namespace
