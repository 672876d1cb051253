// An agent's road through a season: invoices of a client of his, one with a sub-agent, collected
// through the collection window in one go, on account and in three parts; a credit note refunded;
// then the agent's and the sub-agent's statements as the statement window shows them. Every
// figure worked out by hand (agent 5 %, sub-agent 2 %, on the agents' own records). Then the roads
// where money and commission part: invoices of two agents collected together from the summary's
// "Incassa documenti", discounts and gifts the client does not pay, a collection beyond the
// total, and a bank receipt returned unpaid whose collection is cancelled and made again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoArcEle.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoIncDocForm.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoMessagg.h"
#include "receivables/qoRegInc.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace StradaProvvigioni_test {
namespace {

const std::string kPnot = std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/";

class StradaProvvigioniTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
    WriteWholeFile(dati + "CodCassa.cmv", "E0001\r\nIncasso fatture\r\n");
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    PrimaNota.SchedaUnicaOk = false;
    ParametriSys.AggiornaContoPnotaOk = false;
    ParametriSys.CalcoloProvvigioni = 2;  // "% sugli agenti"
    ParametriSys.SaldoAvereMenoDareOk = true;
    ParametriSys.FormatoImportiEstC = ParametriSys.FormatoImportiPnota = 12;
    SetClock(EncodeDate(2024, 3, 20));
    AggiornaDataOggi();
    RegistraServiziContiPnota();
    // The client, his agent and the sub-agent: name, agent code, agent's and sub-agent's %.
    qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Cod", 10, 8}, {"PAg", 8, 38}, {"PSub", 8, 39}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi", "", "", ""});
    c.ElementoCampi({"Bianchi Agente", "AG1", "5", ""});
    c.ElementoCampi({"Verdi Sub", "SUB1", "", "2"});
    c.ElementoCampi({"Neri Agente", "AG2", "3", ""});
    ArchClienti = c.InMemoria();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78, {{"Codice", 15, 1}, {"X", 5, 8}});
    a.CodiceRecord(5).NumeroArchivio(3);
    a.ElementoCampi({"A1", ""});
    a.ElementoCampi({"A2", ""});
    ArchArticoli = a.InMemoria();
    // The summary of invoices loads the three archives.
    qortest::ArchivioProva f("FORNITOR", AFornitori7, {{"Nome", 30, 1}});
    f.CodiceRecord(5).NumeroArchivio(2);
    f.ElementoCampi({"Ferri"});
    ArchFornitori = f.InMemoria();
    UltIncDoc.IncDocScontoAutoOk = false;
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ServiziRiepilogo = RecServiziRiepilogo{};
    delete ArchClienti;
    delete ArchArticoli;
    delete ArchFornitori;
    ArchClienti = ArchArticoli = ArchFornitori = nullptr;
    ResetClock();
    ArchiviTest::TearDown();
  }
  // A sales document of Rossi's (a credit note when nc) with its lines and total with VAT.
  static void Documento(int32_t n, std::vector<qortest::RigaDocProva> righe, double totale, bool nc,
                        const std::string& subAgente) {
    qortest::DocumentoProva d(n);
    d.Destinatario(1, "Rossi").NumeroStampato().Data(10, 2, 2024);
    for (const auto& r : righe) d.Riga(r);
    d.Testata([=](RecTestataDoc& t) {
      t.TotaleDocumento = totale;
      t.NotaCredito = nc ? 1 : 0;
      t.Risposte[3] = "AG1";
      t.Risposte[4] = subAgente;
    });
    ASSERT_TRUE(d.Salva());
  }
  // Invoice n of Rossi's for agent `agente`: its lines at 22 %, the header as `testata` sets it,
  // totals as the detail window computes them; `totale` is the hand figure they must give.
  static void Fattura(int32_t n, const std::string& agente, std::vector<qortest::RigaDocProva> righe, const char* totale,
                      std::function<void(RecTestataDoc&)> testata = {}) {
    qortest::DocumentoProva d(n);
    d.Destinatario(1, "Rossi").NumeroStampato().Data(10, 2, 2024);
    for (auto r : righe) {
      r.iva = 22;
      d.Riga(r);
    }
    d.Testata([&](RecTestataDoc& t) {
      t.Risposte[3] = agente;
      t.Aggiornamenti = 1;
      if (testata) testata(t);
    });
    ASSERT_TRUE(d.Salva());
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_EQ(TogliSpazi(FormattaNumero(ParametriSys.FormatoImporti, false, TestataDoc.TotaleDocumento)), totale);
    ASSERT_TRUE(SalvaDocumento(false));
  }
  // The summary of invoices, as "Riepilogo" opens it on the whole year, seen by `ispeziona`.
  static void Riepilogo(std::function<void(TFormRiepil&)> ispeziona) {
    // The summary's "Incassa documenti" opens the collection window as the program wires it.
    ServiziRiepilogo.ApriIncassoDocumento = [](const std::string& rif, const std::string& num, const std::string& data,
                                               const std::string& nomi, const std::string& imp, const std::string&,
                                               const std::string& inc, bool mod, bool multi, bool diversi, bool cont) {
      return ApriIncassoDocumento({.Riferimento = rif, .TestoNumero = num, .TestoData = data, .TuttiContabilizzati = cont,
                                   .ClientiDiversi = diversi, .Multiplo = multi, .Modifica = mod, .Pagato = inc,
                                   .Importo = imp, .Nome = nomi});
    };
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRiepil>([ispeziona](TFormRiepil& f) {
      ispeziona(f);
      f.BitBtn_Chiudi.Click();
    });
    ApriRiepilogo(1, 0);
  }
  // The summary's row of document n (0 when it is not listed).
  static int RigaRiepilogo(const TFormRiepil& f, int32_t n) {
    for (int r = 1; r < f.JvSg.RowCount; ++r)
      if (TogliSpazi(f.JvSg.Cells(1, r)) == std::to_string(n)) return r;
    return 0;
  }
  // The collection window as the summary opens it for what was gathered: commissions ticked,
  // neither cash journal nor statement, "Incasso".
  // proposto, when given, takes the amount the window proposes.
  static void IncassoConProvvigioni(std::string* proposto = nullptr) {
    qortest::Script<TFormIncDoc>([proposto](TFormIncDoc& f) {
      if (proposto) *proposto = f.Edit2.Text;
      EXPECT_TRUE(f.CheckBox2.Visible) << "commissions offered for a run too";
      SoloProvvigioni(f, true);
      f.BitBtn1.Click();
    });
  }
  // The options of the window ticked: the commission (or not), neither cash journal nor statement.
  static void SoloProvvigioni(TFormIncDoc& f, bool provvigioni) {
    f.CheckBox1.Checked = true;
    f.CheckBox2.Checked = provvigioni;
    f.CheckBox3.Checked = false;
    f.CheckBox_pn1.Checked = false;
    f.AggiornaLayout();
  }
  // A collection through the window: the amount still open, the amount collected, commissions on.
  static bool Incassa(int32_t n, const std::string& aperto, const std::string& incassato) {
    RecArgomentiIncasso a;
    a.Riferimento = a.TestoNumero = std::to_string(n);
    a.TestoData = "10/02/2024";
    a.Importo = aperto;
    a.Nome = "Rossi";
    qortest::Script<TFormIncDoc>([=](TFormIncDoc& f) {
      EXPECT_TRUE(f.CheckBox2.Visible) << "commissions offered";
      f.CheckBox1.Checked = true;
      f.CheckBox2.Checked = true;
      f.CheckBox3.Checked = false;
      f.CheckBox_pn1.Checked = false;
      f.Edit2.Text = incassato;
      f.Edit2Exit(nullptr);
      f.BitBtn1.Click();
    });
    return ApriIncassoDocumento(a);
  }
  // The statement window on an agent: each row's "Dare/Avere" and the totals' captions.
  struct Estratto {
    std::vector<std::string> righe;
    std::string dare, avere, saldo;
  };
  static Estratto EstrattoAgente(int32_t codice) {
    Estratto e;
    ELEM* agente = TrovaElementoCodice(ArchClienti->PE, codice);
    CaricaChiaviEC(ArchClienti, false, false);
    EXPECT_TRUE(CaricaEC(ArchClienti, agente));
    TFormEstCon f;
    f.Archivio = ArchClienti;
    f.Elemento = agente;
    f.Clienti = true;
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = false;
    PreparaFinestraEC(f);
    ModoCompletoEC(f, true);
    for (int r = 1; r < f.JvSg.RowCount() && TestoNonVuoto(f.JvSg.Cells(ecOperazione, r)); ++r)
      e.righe.push_back(TogliSpazi(f.JvSg.Cells(ecDare, r)) + "/" + TogliSpazi(f.JvSg.Cells(ecAvere, r)));
    e.dare = TogliSpazi(f.Label4.Caption);
    e.avere = TogliSpazi(f.Label6.Caption);
    e.saldo = TogliSpazi(f.Label8.Caption);
    LiberaEC();
    return e;
  }
};

TEST_F(StradaProvvigioniTest, InvoicesACreditNoteAndCollectionsInPartsTheAgentsStatements) {
  // 21: 2 x 100,00 + 1 x 45,00 = 245,00 + 22 % = 298,90, with the sub-agent.
  Documento(21, {{"A1", 2, 100}, {"A2", 1, 45}}, 298.90, false, "SUB1");
  // 22: 1 x 50,00 + 22 % = 61,00.
  Documento(22, {{"A2", 1, 50}}, 61.00, false, "");
  // 23: a credit note of 1 x 100,00 + 22 % = 122,00, with the sub-agent.
  Documento(23, {{"A1", 1, 100}}, 122.00, true, "SUB1");

  struct Incasso {
    int32_t documento;
    const char *aperto, *incassato;
    std::vector<bool> risposte;  // on account; the agents' first statements
    // What the collection leaves in the agent's and the sub-agent's statements ("" none).
    const char *agente, *subAgente;
  };
  const Incasso incassi[] = {
      // 100,00 of 298,90 on account: 100 / 298,90 = 0,33456 of the commissions, the agent's 5 % of
      // 245,00 = 12,25 -> 4,0984, 4,10; the sub-agent's 2 % of 245,00 = 4,90 -> 1,6393, 1,64.
      {21, "298,90", "100", {true, true, true, true, true, true, true}, "/4,10", "/1,64"},
      // The rest, 198,90: what is left of 12,25 and 4,90: 8,15 and 3,26.
      {21, "198,90", "198,90", {}, "/8,15", "/3,26"},
      // 61,00 in three parts of 20,33, 20,33 and 20,34; the agent's 5 % of 50,00 = 2,50: after the
      // first 2,50 x 20,33 / 61 = 0,8332 -> 0,83; after the second 2,50 x 40,66 / 61 = 1,6664 ->
      // 1,67, so 0,84 more; after the third all of it, 2,50, so 0,83 more. No sub-agent.
      {22, "61,00", "20,33", {true}, "/0,83", ""},
      {22, "40,67", "20,33", {true}, "/0,84", ""},
      {22, "20,34", "20,34", {}, "/0,83", ""},
      // The credit note refunded: its commissions taken back, 5 % and 2 % of 100,00.
      {23, "-122,00", "-122,00", {}, "5,00/", "2,00/"},
  };
  std::vector<std::string> agente, subAgente;
  for (const Incasso& i : incassi) {
    SCOPED_TRACE(std::to_string(i.documento) + " " + i.incassato);
    ModalDriver::Reset();
    for (bool r : i.risposte) qortest::Rispondi(r);
    EXPECT_TRUE(Incassa(i.documento, i.aperto, i.incassato)) << ::testing::PrintToString(qortest::Domande());
    if (*i.agente) agente.push_back(i.agente);
    if (*i.subAgente) subAgente.push_back(i.subAgente);
    EXPECT_EQ(EstrattoAgente(2).righe, agente);
    EXPECT_EQ(EstrattoAgente(3).righe, subAgente);
  }
  // The agent: 4,10 + 8,15 + 0,83 + 0,84 + 0,83 = 14,75 earned, 5,00 taken back: 9,75, his 5 % of
  // 245,00 + 50,00 - 100,00 = 195,00.
  const Estratto a = EstrattoAgente(2);
  EXPECT_EQ(a.dare, "5,00");
  EXPECT_EQ(a.avere, "14,75");
  EXPECT_EQ(a.saldo, "9,75");
  // The sub-agent: 1,64 + 3,26 = 4,90, 2,00 taken back: 2,90, his 2 % of 245,00 - 100,00 = 145,00.
  const Estratto s = EstrattoAgente(3);
  EXPECT_EQ(s.dare, "2,00");
  EXPECT_EQ(s.avere, "4,90");
  EXPECT_EQ(s.saldo, "2,90");
  // The invoices collected in full, the credit note refunded.
  for (const auto& [n, pagato] : {std::pair{21, 298.90}, std::pair{22, 61.00}, std::pair{23, -122.00}}) {
    DocAttivo.NumDocAttivo = n;
    ASSERT_TRUE(LeggiTestataDocumento());
    EXPECT_NEAR(TestataDoc.ImportoPagamento, pagato, 0.001) << n;
    EXPECT_EQ(TestataDoc.Incassato, 1) << n;
  }
}

// Invoices of two agents gathered in the summary and collected in one run with "Incassa
// documenti": each agent earns on his own invoice; an invoice gathered alone goes the same road.
TEST_F(StradaProvvigioniTest, IncassaDocumentiPaysEachInvoicesOwnAgent) {
  // 31: 2 x 100,00 + 22 % = 244,00, agent AG1 at 5 %: 10,00. 32: 1 x 100,00 + 22 % = 122,00,
  // agent AG2 at 3 %: 3,00. 33: as 31, gathered alone: 10,00.
  Fattura(31, "AG1", {{"A1", 2, 100}}, "244,00");
  Fattura(32, "AG2", {{"A1", 1, 100}}, "122,00");
  Fattura(33, "AG1", {{"A1", 2, 100}}, "244,00");
  struct Giro {
    const char* nome;
    std::vector<int32_t> documenti;
    const char* importo;  // what the summary proposes: the open amounts gathered
    std::vector<std::string> ag1, ag2;  // the agents' statements after the run, "Dare/Avere"
  };
  const Giro giri[] = {
      {"two invoices", {31, 32}, "366,00", {"/10,00"}, {"/3,00"}},
      {"one invoice alone", {33}, "244,00", {"/10,00", "/10,00"}, {"/3,00"}},
  };
  for (const Giro& g : giri) {
    SCOPED_TRACE(g.nome);
    ModalDriver::Reset();
    // The agents' first statements, in the first run: not there, create both files.
    if (&g == giri) qortest::Rispondi(true, 6);
    std::string proposto;
    IncassoConProvvigioni(&proposto);
    Riepilogo([&](TFormRiepil& f) {
      f.PageControl2.ActivePage = &f.TabSheet_IncM;
      for (int32_t n : g.documenti) {
        const int riga = RigaRiepilogo(f, n);
        ASSERT_GT(riga, 0) << n;
        f.JvSg.Row = riga;
        f.JvSgClick();
        f.BitBtn_AggiungiInc.Click();
      }
      ASSERT_TRUE(f.BitBtn_IncassaDoc.Visible);
      f.BitBtn_IncassaDoc.Click();
    });
    EXPECT_EQ(proposto, g.importo) << ::testing::PrintToString(qortest::Domande());
    EXPECT_EQ(EstrattoAgente(2).righe, g.ag1);
    EXPECT_EQ(EstrattoAgente(4).righe, g.ag2);
    for (int32_t n : g.documenti) {
      DocAttivo.NumDocAttivo = n;
      ASSERT_TRUE(LeggiTestataDocumento());
      EXPECT_EQ(TestataDoc.Incassato, 1) << n;
    }
  }
  // Each commission names its own invoice and client, not the run's list.
  ELEM* ag2 = TrovaElementoCodice(ArchClienti->PE, 4);
  CaricaChiaviEC(ArchClienti, false, false);
  ASSERT_TRUE(CaricaEC(ArchClienti, ag2));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 1u);
  EXPECT_EQ(TogliSpazi(StatoEstC.ListaEC[0].Operazione), "32");
  EXPECT_EQ(StatoEstC.ListaEC[0].Descrizione.rfind("Prov: Cl: Rossi [Imp=", 0), 0u) << StatoEstC.ListaEC[0].Descrizione;
  LiberaEC();
}

// What the client does not pay earns nothing: the header's discount, a gift, money collected
// beyond the total. Agent AG1 at 5 %, each invoice collected from its own window.
TEST_F(StradaProvvigioniTest, CommissionsOnWhatTheClientPays) {
  ParametriSys.SommaScontiTestataOk = true;
  ParametriSys.IvaOmaggiOk = true;
  struct Incasso {
    const char *aperto, *incassato;
    std::vector<bool> risposte;  // "in Acconto"? then "a Saldo"? when the amounts differ
    const char* provvigione;     // the agent's row
  };
  struct Caso {
    const char* nome;
    std::vector<qortest::RigaDocProva> righe;
    double scontoTestata;
    const char* totale;
    std::vector<Incasso> incassi;
  };
  const Caso casi[] = {
      // 100,00 less 10 % = 90,00 + 22 % = 109,80; 5 % of 90,00 = 4,50.
      {"header discount", {{"A1", 1, 100}}, 10, "109,80", {{"109,80", "109,80", {}, "/4,50"}}},
      // 100,00 + a gift of 50,00: VAT 22 % of 150,00 = 33,00, the client pays 133,00; 5 % of
      // 100,00 = 5,00.
      {"gift", {{"A1", 1, 100}, {"A2", 1, 50, "Omaggio"}}, 0, "133,00", {{"133,00", "133,00", {}, "/5,00"}}},
      // 130,00 "a Saldo" on 122,00 (both questions: not on account, yes in full): the whole
      // 5 % of 100,00, 5,00, not 130 / 122 of it.
      {"beyond the total", {{"A1", 1, 100}}, 0, "122,00", {{"122,00", "130,00", {false, true}, "/5,00"}}},
      // 61,00 on account: half, 2,50; then 69,00 "a Saldo" on the 61,00 left: what the whole
      // 5,00 still lacks, 2,50.
      {"in two parts, the second beyond",
       {{"A1", 1, 100}},
       0,
       "122,00",
       {{"122,00", "61,00", {true}, "/2,50"}, {"61,00", "69,00", {false, true}, "/2,50"}}},
  };
  int32_t n = 40;
  std::vector<std::string> agente;  // the agent's statement grows case by case
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    Fattura(n, "AG1", c.righe, c.totale, [&](RecTestataDoc& t) { t.Sconto1 = c.scontoTestata; });
    for (const Incasso& i : c.incassi) {
      ModalDriver::Reset();
      for (bool r : i.risposte) qortest::Rispondi(r);
      if (agente.empty()) qortest::Rispondi(true, 3);  // the agent's first statement: not there, create both files
      EXPECT_TRUE(Incassa(n, i.aperto, i.incassato)) << ::testing::PrintToString(qortest::Domande());
      agente.push_back(i.provvigione);
      EXPECT_EQ(EstrattoAgente(2).righe, agente) << ::testing::PrintToString(qortest::Domande());
    }
  }
}

// A bank receipt returned unpaid: its collection cancelled with the options it was registered with
// (the commission alone) takes the commissions back; collected again, the agent earns again. A
// cancel that leaves the commission unticked names the rows that stay, by agent and amount.
TEST_F(StradaProvvigioniTest, ACancelledCollectionTakesItsCommissionsBack) {
  // 1 x 60,00 + 22 % = 73,20; AG1 5 % of 60,00 = 3,00; sub-agent SUB1 2 % = 1,20.
  Fattura(51, "AG1", {{"A1", 1, 60}}, "73,20", [](RecTestataDoc& t) { t.Risposte[4] = "SUB1"; });
  // Collected from the summary after its bank receipt, as the receipts leave it gathered.
  ServiziRiepilogo.ApriRicevuteBancarie = [](const std::string&) {};
  qortest::Rispondi(true, 6);  // the agents' first statements: not there, create both files
  std::string proposto;
  IncassoConProvvigioni(&proposto);
  Riepilogo([&](TFormRiepil& f) {
    f.PageControl2.ActivePage = &f.TabSheet_RiBa;
    f.JvSg.Row = RigaRiepilogo(f, 51);
    f.JvSgClick();
    f.CreaRicevuteBancarie();
    f.PageControl2.ActivePage = &f.TabSheet_IncM;
    ASSERT_TRUE(f.BitBtn_IncassaDoc.Visible);
    f.BitBtn_IncassaDoc.Click();
  });
  EXPECT_EQ(proposto, "73,20") << "what the receipts gathered";
  EXPECT_EQ(EstrattoAgente(2).righe, std::vector<std::string>{"/3,00"});
  EXPECT_EQ(EstrattoAgente(3).righe, std::vector<std::string>{"/1,20"});
  // Returned: "Cancella Incasso" from the document's collection, the commission ticked alone.
  RecArgomentiIncasso a;
  a.Riferimento = a.TestoNumero = "51";
  a.TestoData = "10/02/2024";
  a.Importo = a.Pagato = "73,20";
  a.Nome = "Rossi";
  a.Modifica = true;
  auto annulla = [&](bool provvigioni) {
    ModalDriver::Reset();
    qortest::Script<TFormIncDoc>([provvigioni](TFormIncDoc& f) {
      ASSERT_TRUE(f.Button_canc.Visible);
      ASSERT_TRUE(f.CheckBox2.Visible) << "the commission moves back with the collection";
      SoloProvvigioni(f, provvigioni);
      f.Button_canc.Click();
    });
    EXPECT_TRUE(ApriIncassoDocumento(a));
  };
  const std::string avviso =
      "Incasso annullato nel documento. Non sono stati stornati le registrazioni di prima nota e i movimenti "
      "dell'estratto conto: se l'incasso li aveva scritti, eliminarli manualmente.";
  annulla(true);
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{avviso});
  DocAttivo.NumDocAttivo = 51;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_NEAR(TestataDoc.ImportoPagamento, 0, 1e-9);
  EXPECT_EQ(EstrattoAgente(2).righe, (std::vector<std::string>{"/3,00", "3,00/"})) << "taken back";
  EXPECT_EQ(EstrattoAgente(3).righe, (std::vector<std::string>{"/1,20", "1,20/"}));
  // Collected again from the document: 3,00 and 1,20 again.
  ModalDriver::Reset();
  EXPECT_TRUE(Incassa(51, "73,20", "73,20")) << ::testing::PrintToString(qortest::Domande());
  EXPECT_EQ(EstrattoAgente(2).righe, (std::vector<std::string>{"/3,00", "3,00/", "/3,00"}));
  EXPECT_EQ(EstrattoAgente(3).righe, (std::vector<std::string>{"/1,20", "1,20/", "/1,20"}));
  // Cancelled with the commission unticked: the rows stay, and the message names them.
  annulla(false);
  EXPECT_EQ(qortest::Domande(),
            std::vector<std::string>{avviso +
                                     " Restano anche le provvigioni registrate per il documento: Sub-Agente Verdi Sub "
                                     "1,20; Agente Bianchi Agente 3,00. Toglierle a mano dall'estratto conto "
                                     "dell'agente."});
  EXPECT_EQ(EstrattoAgente(2).righe, (std::vector<std::string>{"/3,00", "3,00/", "/3,00"}));
}

}  // namespace
}  // namespace StradaProvvigioni_test
