// Posting of collections and payments: the headers, the cash-journal rows, the statement
// movements and the withholding due date, for one document and for runs over several, and what a
// killed posting or a second station leaves behind.
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglScad.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobLog.h"
#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/QorFile.h"
#include "common/qolibNumLeggi.h"
#include <gtest/gtest.h>
#include "platform/ui/Forms.h"
#include "receivables/qoRegInc.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoRegInc_test {

const std::string kPnot = std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/";

struct Riga {
  double importo;
  std::string annotazione;
  std::string codice;
};

class RegIncTest : public qortest::ArchiviTest {
 protected:
  RecIngressiIncasso r;

  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    PrimaNota.SchedaUnicaOk = false;
    ParametriSys.AggiornaContoPnotaOk = false;
    // Clients and agents: name, agent code, agent's and sub-agent's percentage.
    qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Cod", 10, 8}, {"PAg", 8, 38}, {"PSub", 8, 39}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi", "", "3", ""});
    c.ElementoCampi({"Bianchi Agente", "AG1", "5", ""});
    c.ElementoCampi({"Verdi Sub", "SUB1", "", "2"});
    ArchClienti = c.InMemoria();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78, {{"Codice", 15, 1}, {"X", 5, 8}, {"PA", 8, 43}, {"PS", 8, 44}});
    a.CodiceRecord(5).NumeroArchivio(3);
    a.ElementoCampi({"A1", "", "10", "1"});
    a.ElementoCampi({"A2", "", "20", "1"});
    ArchArticoli = a.InMemoria();

    r.Clienti = true;
    r.Archivio = ArchClienti;
    r.Edit3 = "Bonifico";
    r.Giorno = 20, r.Mese = 3, r.Anno = 2024;
    r.NomeChiamante = "Cl: Rossi";
    r.ComboBox_pn1 = "Cassa";
    r.Edit_pn1 = "E0001";
  }
  void TearDown() override {
    delete ArchClienti;
    delete ArchArticoli;
    ArchClienti = ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }

  // Invoice n of client 1 dated 10/02/2024, total tot (a credit note when nc).
  void Fattura(int32_t n, double tot, bool nc = false, std::function<void(RecTestataDoc&)> altro = nullptr) {
    qortest::DocumentoProva(n)
        .Destinatario(1, "Rossi")
        .NumeroStampato()
        .Data(10, 2, 2024)
        .Testata([=](RecTestataDoc& t) {
          t.TotaleDocumento = tot;
          t.NotaCredito = nc ? 1 : 0;
          if (altro) altro(t);
        })
        .Salva();
  }
  RecTestataDoc Testata(int32_t n) {
    DocAttivo.NumDocAttivo = n;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  }
  // The movements of account `conto`'s card of the month, as written.
  std::vector<Riga> Scheda(int conto, int mese = 3) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "M%02d%05d.24", mese, conto);
    const std::vector<std::string> l = qortest::ReadLines(dati + nome);
    std::vector<Riga> v;
    for (size_t i = 0; i + 3 < l.size(); i += 4) {
      double x = 0;
      sscanf(l[i + 1].c_str(), "%lf", &x);
      v.push_back({x, l[i + 2], l[i + 3].substr(0, l[i + 3].find('|'))});
    }
    return v;
  }
  std::vector<RecMovEstC> Estratto() {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    std::vector<RecMovEstC> v;
    // A save writes the new chain after the end and cancels the old one: the living records.
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      if (RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)); m.Stato != 'A') v.push_back(m);
    return v;
  }
  // A per-document run over invoices 12, 13 and 14.
  void TreDocumenti(double a, double b, double c) {
    Fattura(12, a);
    Fattura(13, b);
    Fattura(14, c);
    r.Multiplo = true;
    r.ElencoDocumenti = "12/24-13/24-14/24";
    r.Edit1 = "12-13-14";
  }
};

TEST_F(RegIncTest, OneInvoiceCollectedInFullWritesHeaderRowAndMovement) {
  Fattura(7, 1000);
  r.Numero = 7;
  r.Edit1 = "07";
  r.Edit2 = "1000,00";
  r.Edit2_pn1 = "1000,00";
  r.DataDocumento = "10/02/2024";
  r.CheckBox_pn1 = r.CheckBox3 = r.CheckBox_Segn = true;
  qortest::Rispondi(true, 3);  // the client's first statement
  RegistraIncasso(r);

  const RecTestataDoc t = Testata(7);
  EXPECT_DOUBLE_EQ(t.ImportoPagamento, 1000);
  EXPECT_EQ(t.Incassato, 1);
  EXPECT_EQ(t.TestoPagamento, "Bonifico");
  EXPECT_EQ(std::tie(t.GiornoPag, t.MesePag, t.AnnoPag), std::make_tuple(uint16_t{20}, uint16_t{3}, uint16_t{2024}));
  const std::vector<Riga> s = Scheda(1);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].importo, 1000);
  EXPECT_EQ(s[0].annotazione, "Inc. F 07 del 10/02/2024-1T a saldo - Cl: Rossi  (Bonifico)");  // the card keeps no trailing blank
  const std::vector<RecMovEstC> e = Estratto();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].Descrizione.substr(0, 36), "---> Inc. doc. 07 del 10/02/2024 a s");
  EXPECT_DOUBLE_EQ(e[0].Avere, 1000);
  EXPECT_DOUBLE_EQ(e[0].Dare, 0);
}

TEST_F(RegIncTest, TextPieces) {
  const std::pair<std::string, std::string> trimestri[] = {
      {"01/03/2024", "-1T"}, {"30/04/2024", "-2T"}, {"01/09/2024", "-3T"}, {"31/12/2024", "-4T"}, {"", ""}, {"xx", ""}};
  for (const auto& [data, atteso] : trimestri) EXPECT_EQ(SuffissoTrimestre(data), atteso) << data;
  EXPECT_EQ(SuffissoTipo("  Assegno "), "  (Assegno) ");
  EXPECT_EQ(SuffissoTipo("  "), "");
}

struct CasoRun {
  const char* nome;
  std::string inserito;
  bool suddividi;
  std::vector<double> incassati;    // per document
  std::vector<uint8_t> saldati;
  std::vector<double> movimenti;    // statement credit column, in the order written
  std::string coda;                 // how the total movement's annotation ends
};

TEST_F(RegIncTest, PerDocumentRunsShareTheEnteredAmount) {
  const CasoRun casi[] = {
      {"memo", "1000,00", false, {600, 300, 100}, {1, 1, 0}, {0, 0, 0, 1000}, ""},
      {"split", "1000,00", true, {600, 300, 100}, {1, 1, 0}, {600, 300, 100, 0}, " Tot. Euro 1000,00"},
      {"more", "1200,00", false, {600, 300, 200}, {1, 1, 1}, {0, 0, 0, 1200}, ""},
  };
  for (const CasoRun& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case on a fresh data folder and program state.
    TearDown();
    SetUp();
    TreDocumenti(600, 300, 200);
    r.Edit2 = c.inserito;
    r.Edit2_pn1 = c.inserito;
    r.CheckBox_pn1 = r.CheckBox3 = true;
    r.CheckBox_simp = c.suddividi;
    ModalDriver::Reset();
    qortest::Rispondi(true, 3);
    RegistraIncasso(r);
    for (int i = 0; i < 3; ++i) {
      const RecTestataDoc t = Testata(12 + i);
      EXPECT_DOUBLE_EQ(t.ImportoPagamento, c.incassati[i]) << i;
      EXPECT_EQ(t.Incassato, c.saldati[i]) << i;
    }
    // Three rows of 0 without the zero warning, then the total.
    const std::vector<Riga> s = Scheda(1);
    ASSERT_EQ(s.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(s[i].importo, 0);
    EXPECT_DOUBLE_EQ(s[3].importo, LeggiNumeroOZero(c.inserito, 12));
    EXPECT_EQ(s[3].annotazione, "Cl: Rossi ------------> T O T A L E   (Bonifico)");
    for (const auto& d : qortest::Domande()) EXPECT_EQ(d.find("importo = 0"), std::string::npos) << d;
    std::vector<RecMovEstC> e = Estratto();
    ASSERT_EQ(e.size(), 4u);
    std::vector<double> avere;
    for (const RecMovEstC& m : e) avere.push_back(m.Avere);
    EXPECT_EQ(avere, c.movimenti);
    const std::string& tot = e.back().Descrizione;
    if (!c.coda.empty()) {
      ASSERT_GE(tot.size(), c.coda.size());
      EXPECT_EQ(tot.substr(tot.size() - c.coda.size()), c.coda);
    }
  }
}
// The kind of collection used is kept in the client's own kind field when it was empty: in that
// field, never in the field whose predefined number equals the kind field's place in the record
// (here "Note", predefined 2, while the kind field is the record's second).
TEST_F(RegIncTest, TheKindUsedIsKeptInTheClientsKindFieldAlone) {
  delete ArchClienti;
  qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Pagamento", 60, 40}, {"Note", 20, 2}});
  c.CodiceRecord(5).NumeroArchivio(1);
  c.ElementoCampi({"Rossi", "", "Cliente storico"});
  ArchClienti = c.InMemoria();
  ArchClienti->DAT.NcIncPag = 40;
  r.Archivio = ArchClienti;
  Fattura(7, 1000);
  r.Numero = 7;
  r.Edit1 = "07";
  r.Edit2 = "1000,00";
  r.Edit2_pn1 = "1000,00";
  r.DataDocumento = "10/02/2024";
  r.CheckBox_pn1 = r.CheckBox3 = true;
  r.UltimoTipo = "Bonifico [Cassa] [E0001]";
  qortest::Rispondi(true, 3);
  RegistraIncasso(r);
  EXPECT_EQ(qortest::CampoRegistrato(ArchClienti, ArchClienti->PE, 40), "Bonifico [Cassa] [E0001]");
  EXPECT_EQ(qortest::CampoRegistrato(ArchClienti, ArchClienti->PE, 2), "Cliente storico");
}

}  // namespace qoRegInc_test

namespace qoRegInc_test {

TEST_F(RegIncTest, ToleranceAndCreditNotesInARun) {
  Fattura(12, 600);
  Fattura(13, 100, true);  // credit note: open -100, always paid, the remainder grows
  Fattura(14, 300.003);    // within 0.004 of what is left
  r.Multiplo = true;
  r.ElencoDocumenti = "12/24-13/24-14/24";
  r.Edit1 = "12-13-14";
  r.Edit2 = "800,00";
  RegistraIncasso(r);
  const std::tuple<int32_t, double, uint8_t> attesi[] = {{12, 600, 1}, {13, -100, 1}, {14, 300.003, 1}};
  for (const auto& [n, incassato, saldato] : attesi) {
    const RecTestataDoc t = Testata(n);
    EXPECT_NEAR(t.ImportoPagamento, incassato, 1e-9) << n;
    EXPECT_EQ(t.Incassato, saldato) << n;
  }
}

TEST_F(RegIncTest, VatOnACashBasisIsPostedOnceAtTheFirstCollection) {
  ParametriSys.IvaPerCassaOk = true;
  ParametriSys.ContoIva = 2;
  Fattura(7, 1220, false, [](RecTestataDoc& t) {
    t.IvaPerCassa = 1;
    t.TotaleIva = 220;
  });
  r.Numero = 7, r.Edit1 = "7", r.Edit2 = "500,00", r.Edit2_pn1 = "500,00", r.RadioButton1 = false;
  r.DataDocumento = "10/02/2024";
  r.CheckBox_pn1 = true;
  RegistraIncasso(r);
  EXPECT_EQ(Testata(7).IvaPerCassa, 2);
  RegistraIncasso(r);
  const std::vector<Riga> iva = Scheda(2);
  ASSERT_EQ(iva.size(), 1u);
  EXPECT_DOUBLE_EQ(iva[0].importo, 220);
  EXPECT_EQ(iva[0].codice, "EIF01");
  EXPECT_EQ(iva[0].annotazione, "Inc. F 7 del 10/02/2024-1T in acconto - Cl: Rossi  (Bonifico) ***IVA***");
  EXPECT_EQ(Scheda(1).size(), 2u);
  EXPECT_DOUBLE_EQ(Testata(7).ImportoPagamento, 1000);
}

// A collection changed ("Modifica Inc.", "Modifica Pag.") or cancelled moves every figure it moved
// by the difference, as if it had been typed that way: the header, the cash card (a row of the
// difference), the statement and the agent's commission (AG1, 5 % of the lines). Document 7 of
// 1.000,00 (a credit note of 200,00) collected first as typed, then changed from its header.
TEST_F(RegIncTest, AChangedOrCancelledCollectionMovesEveryFigureByTheDifference) {
  struct Caso {
    const char* nome;
    bool clienti, nota;
    const char* codice;
    const char* primo;  // the collection as registered ("a Saldo" when it is the whole)
    const char* nuovo;  // the change ("" for "Cancella Incasso"), "in Acconto" unless the whole
    bool estratto;      // "Aggiorna estratto conto" ticked in the change
    double testata;     // the header's collected amount after the change
    uint8_t saldato;
    double cassa;       // March's receipts less payments of "Cassa"
    size_t righe;       // the card's rows
    double cliente;     // the counterpart's statement, credit less debit
    double agente;      // the agent's statement, credit less debit
    const char* avviso;
  };
  const Caso casi[] = {
      {"on account, then more", true, false, "E0001", "500,00", "700,00", true, 700, 0, 700, 2, 700, 35, ""},
      {"whole, then in part", true, false, "E0001", "1000,00", "400,00", true, 400, 0, 400, 2, 400, 20, ""},
      {"whole, then the whole again", true, false, "E0001", "1000,00", "1000,00", true, 1000, 1, 1000, 1, 1000, 50, ""},
      {"whole, cancelled", true, false, "E0001", "1000,00", "", true, 0, 0, 0, 2, 0, 0, ""},
      {"on account, cancelled", true, false, "E0001", "250,00", "", true, 0, 0, 0, 2, 0, 0, ""},
      {"cancelled, the statement not ticked", true, false, "E0001", "500,00", "", false, 0, 0, 0, 2, 500, 0,
       "Incasso annullato nel documento. Non sono stati stornati i movimenti dell'estratto conto: se l'incasso li "
       "aveva scritti, eliminarli manualmente."},
      {"a credit note's refund cancelled", true, true, "U0001", "200,00", "", true, 0, 0, 0, 2, 0, 0, ""},
      {"a payment made in part", false, false, "U0001", "1000,00", "600,00", true, 600, 0, -600, 2, -600, 0, ""},
      {"a payment cancelled", false, false, "U0001", "300,00", "", true, 0, 0, 0, 2, 0, 0, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    r = RecIngressiIncasso{};
    SetUp();
    ParametriSys.CalcoloProvvigioni = 2;
    const double totale = c.nota ? 200 : 1000;
    qortest::DocumentoProva(7)
        .Destinatario(1, "Rossi")
        .Data(10, 2, 2024)
        .Riga({"A1", 1, totale})
        .Testata([&](RecTestataDoc& t) {
          t.TotaleDocumento = totale;
          t.NotaCredito = c.nota;
          t.Risposte[3] = "AG1";
        })
        .Salva();
    r.Clienti = c.clienti;
    r.NomeChiamante = c.clienti ? "Cl: Rossi" : "For: Rossi";
    r.Numero = 7, r.Edit1 = "7", r.DataDocumento = "10/02/2024";
    r.Edit_pn1 = c.codice;
    r.CheckBox_pn1 = r.CheckBox3 = true;
    r.CheckBox2 = c.clienti;
    r.Edit2 = r.Edit2_pn1 = c.primo;
    r.RadioButton1 = std::string(c.primo) == "1000,00" || c.nota;
    qortest::Rispondi(true, 6);  // the first statements
    ASSERT_TRUE(RegistraIncasso(r));
    ModalDriver::Reset();
    r.Modifica = true;
    r.Annulla = std::string(c.nuovo).empty();
    r.Edit2 = r.Edit2_pn1 = c.nuovo;
    r.RadioButton1 = std::string(c.nuovo) == "1000,00";
    r.CheckBox3 = c.estratto;
    ASSERT_TRUE(RegistraIncasso(r));
    const RecTestataDoc t = Testata(7);
    EXPECT_DOUBLE_EQ(t.ImportoPagamento, c.testata);
    EXPECT_EQ(t.Incassato, c.saldato);
    CaricaSaldi("01", 2024);
    EXPECT_NEAR(PrimaNota.EntrateMese[3] - PrimaNota.UsciteMese[3], c.cassa, 1e-9);
    EXPECT_EQ(Scheda(1).size(), c.righe);
    double cliente = 0, agente = 0;
    for (const RecMovEstC& m : Estratto()) (m.Proprietario == 1 ? cliente : agente) += m.Avere - m.Dare;
    EXPECT_NEAR(cliente, c.cliente, 1e-9);
    EXPECT_NEAR(agente, c.agente, 1e-9);
    std::vector<std::string> avvisi;
    for (const std::string& d : qortest::Domande())
      if (d.find("annullato") != std::string::npos) avvisi.push_back(d);
    EXPECT_EQ(avvisi, std::string(c.avviso).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.avviso});
  }
}

TEST_F(RegIncTest, WithholdingDueDateFallsOnThe15thOfTheNextMonth) {
  ParametriDocumento.GestisciRitenuta = ParametriDocumento.GestisciScadRitenuta = true;
  ParametriDocumento.ScadenzarioRitenuta = 4;
  Fattura(7, 1000, false, [](RecTestataDoc& t) { t.ImportoRitenuta = 200; });
  r.Numero = 7, r.Edit1 = "7", r.Edit2 = "1000,00";
  r.DataDocumento = "10/02/2024";
  r.Giorno = 20, r.Mese = 12, r.Anno = 2024;
  r.CheckBox3 = true;
  qortest::Rispondi(true, 3);
  RegistraIncasso(r);
  ScadenzarioAttivo.CodiceScadenzario = "0004";
  ASSERT_TRUE(CaricaScadenze());
  ASSERT_NE(ListeScadenze.PrimaScadenza, nullptr);
  const RecGSCA& s = *ListeScadenze.PrimaScadenza;
  EXPECT_EQ(std::tie(s.SG, s.SM, s.SA), std::make_tuple(uint16_t{15}, uint16_t{1}, uint16_t{2025}));
  EXPECT_EQ(s.TIPOSC, "RA.7");
  EXPECT_EQ(s.Annotz, "Inc. Cl: Rossi - F 07 del 10/02/2024 Euro " + FormattaNumero(12, true, 1000) + " a saldo");
  EXPECT_DOUBLE_EQ(s.IMPORTO, 200);
  EXPECT_EQ(s.Pagato, ' ');
  EXPECT_EQ(s.Psucc, nullptr);
}

TEST_F(RegIncTest, AWrongDocumentNumberIsSkippedAndTheRunGoesOn) {
  Fattura(12, 600);
  r.Multiplo = true;
  r.ElencoDocumenti = "0/24-12/24";
  r.Edit1 = "0-12";
  r.Edit2 = "600,00";
  RegistraIncasso(r);
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Numero documento errato "});
  EXPECT_DOUBLE_EQ(Testata(12).ImportoPagamento, 600);

  ModalDriver::Reset();
  r.Multiplo = false;
  r.Numero = -3;
  RegistraIncasso(r);
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Numero documento errato -3"});
}

TEST_F(RegIncTest, GroupedRunPostsOneRegistrationAndEachDocumentsOwnPart) {
  TreDocumenti(600, 300, 200);
  r.CheckBox4 = true;
  r.Edit2 = r.Edit2_pn1 = "1000,00";
  r.CheckBox_pn1 = r.CheckBox3 = true;
  qortest::Rispondi(true, 3);
  RegistraIncasso(r);
  const std::vector<Riga> s = Scheda(1);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].importo, 1000);
  std::vector<double> avere;
  for (const RecMovEstC& m : Estratto()) avere.push_back(m.Avere);
  EXPECT_EQ(avere, (std::vector<double>{600, 300, 100}));
}

struct CasoProvvigione {
  int modo;
  std::string agente, subAgente;
  std::vector<std::pair<int32_t, double>> crediti;  // owner's internal code, credit, in writing order
  std::vector<std::string> inizi;                   // how each annotation starts
  std::vector<std::string> errori;
};

TEST_F(RegIncTest, CommissionsByItemAgentOrClient) {
  const std::string p5 = FormattaNumero(14, false, 5), p2 = FormattaNumero(14, false, 2),
                    p3 = FormattaNumero(14, false, 3), imp = FormattaNumero(12, false, 300);
  const CasoProvvigione casi[] = {
      // Each line earns its own item's percentage: 10 % of 100 + 20 % of 200, not 20 % of 300.
      {1, "AG1 Bianchi", "", {{2, 50}}, {"Prov: Cl: Rossi [Imp=" + imp + "] Bonifico"}, {}},
      {2, "ag1", "SUB1", {{3, 6}, {2, 15}},
       {"Prov: Cl: Rossi [Imp=" + imp + "*" + p2 + "%] Bonifico",
        "Prov: Sub " + std::string("Verdi Sub") + std::string(21, ' ') + "/Cl: Rossi [Imp=" + imp + "*" + p5 + "%] Bonifico"}, {}},
      {3, "AG1", "", {{2, 9}}, {"Prov: Cl: Rossi [Imp=" + imp + "*" + p3 + "%] Bonifico"}, {}},
      {2, "ZZZ", "YYY", {}, {}, {"Errore: Codice Sub-Agente non corretto", "Errore: Codice Agente non corretto"}},
  };
  for (const CasoProvvigione& c : casi) {
    SCOPED_TRACE(c.modo);
    TearDown();
    SetUp();
    ParametriSys.CalcoloProvvigioni = c.modo;
    qortest::DocumentoProva(7)
        .Destinatario(1, "Rossi")
        .Data(10, 2, 2024)
        .Riga({"A1", 1, 100})
        .Riga({"A2", 1, 200})
        .Testata([&](RecTestataDoc& t) {
          t.TotaleDocumento = 300;
          t.Risposte[3] = c.agente;
          t.Risposte[4] = c.subAgente;
        })
        .Salva();
    r.Numero = 7, r.Edit1 = "7", r.Edit2 = "300,00";
    r.CheckBox2 = true;
    ModalDriver::Reset();
    if (!c.crediti.empty()) qortest::Rispondi(true, 3);  // the first statement
    RegistraIncasso(r);
    std::vector<std::pair<int32_t, double>> crediti;
    std::vector<std::string> note;
    for (const RecMovEstC& m : Estratto()) {
      crediti.push_back({m.Proprietario, m.Avere});
      note.push_back(m.Descrizione);
    }
    EXPECT_EQ(crediti, c.crediti);
    ASSERT_EQ(note.size(), c.inizi.size());
    for (size_t i = 0; i < note.size(); ++i) {
      const size_t n = std::min(c.inizi[i].size(), size_t{72});  // a movement keeps 72 characters
      EXPECT_EQ(note[i].substr(0, n), c.inizi[i].substr(0, n));
    }
    std::vector<std::string> errori;
    for (const auto& d : qortest::Domande())
      if (d.find("Codice") != std::string::npos) errori.push_back(d);
    EXPECT_EQ(errori, c.errori);
  }
}

// What one invoice of 1,000 shows on disk: its collected amount, the cash rows and the credits.
struct Somme {
  double testata = 0, cassa = 0, estratto = 0;
  bool operator==(const Somme&) const = default;
};

class RegIncCadutaTest : public RegIncTest {
 protected:
  void Prepara(std::function<void(RecTestataDoc&)> altro = nullptr) {
    Fattura(7, 1000, false, altro);
    r.Numero = 7, r.Edit1 = "7", r.Edit2 = r.Edit2_pn1 = "1000,00";
    r.DataDocumento = "10/02/2024";
    r.CheckBox_pn1 = r.CheckBox3 = true;
  }
  Somme Leggi() {
    Somme s;
    s.testata = Testata(7).ImportoPagamento;
    for (const Riga& x : Scheda(1)) s.cassa += x.importo;
    for (const RecMovEstC& m : Estratto()) s.estratto += m.Avere;
    return s;
  }
  int Posta() {
    qortest::RispondiBottone(1, -1);  // the first statement's questions
    RegistraIncasso(r);
    return 0;
  }
};

// A power cut at any moment of the collection: after the next start the header, the cash row and
// the statement are all there or none, and a collection that returned is there.
TEST_F(RegIncCadutaTest, APowerCutLeavesTheCollectionWholeOrAbsentAndAReturnedOneStays) {
  const Somme nulla{}, intero{1000, 1000, 1000};
  Prepara();
  qortest::ProvaInterruzioni(
      dati, [&] { Posta(); },
      [&](bool ritornata, size_t) {
        ModalDriver::Reset();
        RecuperaRegistrazioniInterrotte();
        const Somme s = Leggi();
        EXPECT_TRUE(s == nulla || s == intero) << s.testata << " " << s.cassa << " " << s.estratto;
        if (ritornata) EXPECT_TRUE(s == intero);
      });
}

// Killed at each of its writes: the next start undoes the half posting and says what it undid;
// the document is then either untouched and collected once by a new posting, or whole and refused
// as already collected. Never a header without its cash row and statement, never twice.
TEST_F(RegIncCadutaTest, AKilledPostingIsUndoneAtTheNextStartAndNeverPostedTwice) {
  const Somme nulla{}, intero{1000, 1000, 1000};
  int uccisi = 0, annullate = 0;
  for (int n = 1; n <= 400; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    Prepara();
    if (!qortest::UccidiAllaChiamata([&] { return Posta(); }, n)) {
      EXPECT_TRUE(Leggi() == intero);
      break;
    }
    ++uccisi;
    ModalDriver::Reset();
    const int undone = RecuperaRegistrazioniInterrotte();
    const std::vector<std::string> detto = qortest::Domande();
    const Somme dopo = Leggi();
    EXPECT_TRUE(dopo == nulla || dopo == intero) << dopo.testata << " " << dopo.cassa << " " << dopo.estratto;
    if (undone > 0) {
      ++annullate;
      ASSERT_EQ(detto.size(), 1u);
      EXPECT_NE(detto[0].find("annullata per intero: \"Incasso del documento N. 7\""), std::string::npos) << detto[0];
    } else {
      EXPECT_TRUE(detto.empty());
    }
    // The user collects again: once in all.
    ModalDriver::Reset();
    Posta();
    EXPECT_TRUE(Leggi() == intero);
    if (dopo == intero) {
      const std::vector<std::string> d = qortest::Domande();
      ASSERT_FALSE(d.empty());
      EXPECT_NE(d.back().find("già incassato a saldo"), std::string::npos) << d.back();
    }
  }
  EXPECT_GT(uccisi, 20) << "the posting was killed at its writes";
  EXPECT_GT(annullate, 10);
}

// A disk that fills at each size in turn: the posting is whole, or undone whole with a message.
TEST_F(RegIncCadutaTest, AFullDiskLeavesAWholePostingOrNothingAndSaysSo) {
  const Somme intero{1000, 1000, 1000};
  int pieni = 0;
  for (int64_t limite = 0; limite <= 24000; limite += limite < 4000 ? 250 : 1000) {
    SCOPED_TRACE(limite);
    TearDown();
    SetUp();
    Prepara();
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      try {
        Posta();
      } catch (const std::exception& e) {
        MostraErrore(e.what());  // as the window's event loop shows it
      }
      // 1 when the user was told the posting was not made.
      for (const std::string& d : qortest::Domande())
        if (d.find("annullata per intero") != std::string::npos || d.find("Nessun archivio") != std::string::npos)
          return 1;
      return 0;
    });
    const Somme dopo = Leggi();
    EXPECT_TRUE(dopo == intero || dopo == Somme{}) << dopo.testata << " " << dopo.cassa << " " << dopo.estratto;
    if (dopo == intero) {
      EXPECT_EQ(esito, 0);
    } else {
      EXPECT_EQ(esito, 1) << "an undone posting is told";
      ++pieni;
    }
    EXPECT_EQ(RecuperaRegistrazioniInterrotte(), 0) << "nothing left for the next start";
  }
  EXPECT_GT(pieni, 5);
}

// Two stations collect the same invoice, each from a window opened before either posted: at once
// and 300 ms apart. The second rereads the header under the posting lock, finds it collected and
// refuses, saying so.
TEST_F(RegIncCadutaTest, TwoStationsCollectingOneInvoicePostItOnce) {
  int rifiuti = 0, giri = 0;
  for (int ritardo : {0, 0, 0, 0, 0, 0, 300, 300, 300, 300}) {
    SCOPED_TRACE(ritardo);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete());
    Prepara();
    r.TestataMostrata = {true, 0, 0, 0, 0, 0};  // what both windows showed: nothing collected yet
    auto stazione = [&](int postazione, int attesa) {
      return qortest::AvviaPostazione(postazione, [=, this]() mutable {
        ModalDriver::Reset();
        qortest::RispondiBottone(1, -1);
        if (attesa > 0) usleep(static_cast<useconds_t>(attesa) * 1000);
        RegistraIncasso(r);
        for (const std::string& d : qortest::Domande())
          if (d.find("un'altra postazione ha registrato un incasso") != std::string::npos) return 1;
        return 0;
      });
    };
    const pid_t a = stazione(1, 0), b = stazione(2, ritardo);
    const int ea = qortest::EsitoFiglio(a), eb = qortest::EsitoFiglio(b);
    EXPECT_EQ(ea + eb, 1) << "exactly one station refused: " << ea << " " << eb;
    rifiuti += ea + eb;
    ++giri;
    qortest::ChiudiRete();
    EXPECT_TRUE(Leggi() == (Somme{1000, 1000, 1000}));
  }
  EXPECT_EQ(rifiuti, giri);
}

TEST_F(RegIncTest, TwoStationsPostingOnOneDataFolderLoseNothing) {
  ASSERT_TRUE(qortest::ApriRete(3));
  constexpr int kPerStazione = 8;
  for (int i = 1; i <= 2 * kPerStazione; ++i) Fattura(i, 100);
  r.Edit2 = r.Edit2_pn1 = "100,00";
  r.DataDocumento = "10/02/2024";
  r.CheckBox_pn1 = r.CheckBox3 = true;
  // The statement files exist before the stations start, as on a folder in use.
  r.Numero = 2 * kPerStazione + 1;
  Fattura(r.Numero, 1);
  qortest::Rispondi(true, 3);
  r.Edit2 = "1,00";
  RegistraIncasso(r);
  ASSERT_EQ(Estratto().size(), 1u);
  r.Edit2 = "100,00";
  auto stazione = [&](int postazione, int primo) {
    return qortest::AvviaPostazione(postazione, [=, this]() mutable {
      // A busy lock is asked about after a few tries: the user here always retries.
      ModalDriver::Reset();
      qortest::RispondiBottone(1, -1);
      for (int i = primo; i < primo + kPerStazione; ++i) {
        r.Numero = i;
        r.Edit1 = std::to_string(i);
        RegistraIncasso(r);
      }
      return 0;
    });
  };
  const pid_t a = stazione(1, 1), b = stazione(2, kPerStazione + 1);
  EXPECT_EQ(qortest::EsitoFiglio(a), 0);
  EXPECT_EQ(qortest::EsitoFiglio(b), 0);
  double estratto = 0, cassa = 0;
  for (const RecMovEstC& m : Estratto()) estratto += m.Avere;
  for (const Riga& x : Scheda(1)) cassa += x.importo;
  EXPECT_DOUBLE_EQ(estratto, 2 * kPerStazione * 100 + 1);
  EXPECT_DOUBLE_EQ(cassa, (2 * kPerStazione + 1) * 100);  // the first posting wrote its row of 100 too
  for (int i = 1; i <= 2 * kPerStazione; ++i) EXPECT_DOUBLE_EQ(Testata(i).ImportoPagamento, 100) << i;
}

TEST_F(RegIncTest, TheRunIsLoggedAndTheSecondAmountRemembered) {
  Fattura(12, 600);
  Fattura(13, 300);
  r.Multiplo = true;
  r.ElencoDocumenti = "12/24-13/24";
  r.Edit1 = "12-13";
  r.Label1 = "12-13";
  r.Edit2 = "900,00";
  r.Cb_Edit2_pn2Visibile = true;
  r.Cb_Edit2_pn2 = "50,00";
  r.Cb_Edit2_pn2Elenco = {"10,00"};
  RegistraIncasso(r);
  r.Clienti = false;
  r.Multiplo = false;
  r.Numero = 12;
  r.Cb_Edit2_pn2 = "10,00";
  RegistraIncasso(r);
  std::string log;
  for (const std::string& l : qortest::ReadLines(Cartelle.CartellaArchivi + CreaNomeFileLog(2))) log += l + "\n";
  EXPECT_NE(log.find("Incasso Multiplo -> doc. N. 12/24-13/24"), std::string::npos) << log;
  EXPECT_NE(log.find("Pagamento -> doc. N. 12-13 di 12-13 900,00"), std::string::npos) << log;
  EXPECT_EQ(ElencoImportiConto2, "10,00|50,00");
}

}  // namespace qoRegInc_test

namespace qoRegInc_test {

// Station 1 holds a file a collection writes, as its statement window or due-date register
// window does from opening, and then saves through a posting of its own; station 2 collects on
// that file meanwhile. Station 2 waits for the file (answering "riprovare") without holding the
// posting lock, so station 1's save goes through, then station 2 posts whole; or it gives up
// and is told, with nothing written. Never both stuck: each must end well within the 60 seconds a
// posting waits for another's lock.
TEST_F(RegIncCadutaTest, AFileHeldOpenOnAnotherStationIsWaitedForOutsideThePosting) {
  struct Caso {
    const char* nome;
    bool registro;  // the withholding-tax register, else the client's statement
    bool riprova;
  };
  for (const Caso& c : {Caso{"statement, retried", false, true}, Caso{"statement, given up", false, false},
                        Caso{"register, retried", true, true}, Caso{"register, given up", true, false}}) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(3));
    Prepara([&](RecTestataDoc& t) { t.ImportoRitenuta = c.registro ? 200 : 0; });
    if (c.registro) {
      ParametriDocumento.GestisciRitenuta = ParametriDocumento.GestisciScadRitenuta = true;
      ParametriDocumento.ScadenzarioRitenuta = 4;
    }
    const std::string nome = c.registro ? dati + NomeFileScadenzario(4)
                                        : CreaNomeFileElemento("RecEsC", ArchClienti->TipoArc7,
                                                               Testata(7).CodiceDestinatario);
    const std::string etichetta = c.registro ? "Scadenze" : "Estratti Conto";
    const std::string aperta = dati + "aperta", attende = dati + "attende";
    const pid_t finestra = qortest::AvviaPostazione(1, [&] {
      if (!BloccaFileArchivio(nome, etichetta)) return 2;
      qortest::Segnala(aperta);
      qortest::AttendiSegnale(attende);  // the other station is at the file
      bool salvata = false;
      {
        TRegistrazione reg("Salvataggio della finestra");
        salvata = reg.Attiva() && reg.Conferma();
      }
      SbloccaFileArchivio(nome);
      return salvata ? 0 : 1;
    });
    const pid_t incasso = qortest::AvviaPostazione(2, [&, this] {
      if (!qortest::AttendiSegnale(aperta)) return 2;
      ModalDriver::Reset();
      bool fuori = true;  // every busy question came with the posting lock free
      qortest::RispondiOccupato(attende, c.riprova, fuori);
      r.ApriScadenze = true;  // the due dates wait for the posting
      RegistraIncasso(r);
      if (!fuori) return 3;
      for (const std::string& d : qortest::Domande())
        if (d.find("L'incasso del documento N. 7 non è stato registrato: un archivio che vi partecipa è in uso su "
                   "un'altra postazione. Le scadenze non sono state aperte e restano come erano.") != std::string::npos)
          return 1;
      return 0;
    });
    // Stuck stations are killed after 30 seconds (a posting gives up waiting after 60).
    const std::vector<int> esiti = qortest::EsitiEntro({finestra, incasso}, 30000);
    EXPECT_EQ(esiti[0], 0) << "the window's save";
    EXPECT_EQ(esiti[1], c.riprova ? 0 : 1) << "the collection";
    qortest::ChiudiRete();
    EXPECT_TRUE(Leggi() == (c.riprova ? Somme{1000, 1000, 1000} : Somme{}));
    ScadenzarioAttivo.CodiceScadenzario = "0004";
    ASSERT_TRUE(CaricaScadenze());
    EXPECT_EQ(ListeScadenze.PrimaScadenza != nullptr, c.registro && c.riprova);
    LiberaScadenze();
  }
}

}  // namespace qoRegInc_test

namespace qoRegInc_test {

// Runs of three documents (600, 300 and 200 open, 1.000 entered) while another station holds a
// file the run writes, or after it collected one of the documents. Whatever is refused, the run
// posts everything or nothing: the cash rows, the statement movements and the documents'
// collected parts agree. Client and supplier side, one and two cash accounts.
enum class Causa { Nessuna, Scheda, Estratto, Documento, Incassato };
enum class Giro { Gruppo, Memo, Suddiviso, Diversi };

struct CasoGiro {
  const char* nome;
  Causa causa;
  Giro giro;
  int posizione;  // 0 first, 1 middle, 2 last: whose statement, document or earlier collection
  bool riprova;   // the busy question answered "Sì" (the other station then lets go)
  bool clienti;
  bool dueConti;
  // Figures worked out by hand: the collected parts the three headers gain, the cash rows of
  // accounts 1 and 2 in writing order, the statement column of each movement in writing order.
  std::vector<double> incassati, cassa1, cassa2, estratto;
};

class RegIncGiroTest : public RegIncTest {
 protected:
  RecArchivio* fornitori = nullptr;
  void SetUp() override {
    RegIncTest::SetUp();
    qortest::ArchivioProva f("FORNITORI", AFornitori7, {{"Nome", 30, 1}});
    f.CodiceRecord(5).NumeroArchivio(2);
    f.ElementoCampi({"Alfa"});
    f.ElementoCampi({"Beta"});
    f.ElementoCampi({"Gamma"});
    fornitori = ArchFornitori = f.InMemoria();
  }
  void TearDown() override {
    delete fornitori;
    ArchFornitori = fornitori = nullptr;
    RegIncTest::TearDown();
  }
  std::vector<int32_t> codici;  // the counterpart of each document
  void Prepara(const CasoGiro& c) {
    DocAttivo.TipoDocAttivo = c.clienti ? 1 : 5;
    r.Clienti = c.clienti;
    r.Archivio = c.clienti ? ArchClienti : ArchFornitori;
    r.NomeChiamante = c.clienti ? "Cl: Rossi" : "For: Alfa";
    r.Edit_pn1 = c.clienti ? "E0001" : "U0001";
    const std::vector<double> totali{600, 300, 200};
    codici.clear();
    int32_t primo = r.Archivio->PE->CodiceInt;
    for (int i = 0; i < 3; ++i) {
      codici.push_back(c.giro == Giro::Diversi ? primo + i : primo);
      const bool gia = c.causa == Causa::Incassato && c.posizione == i;
      qortest::DocumentoProva(12 + i)
          .Destinatario(codici.back(), "Nome")
          .NumeroStampato()
          .Data(10, 2, 2024)
          .Testata([&](RecTestataDoc& t) {
            t.TotaleDocumento = totali[static_cast<size_t>(i)];
            // Collected in full at another station after the list was gathered.
            if (gia) t.Incassato = 1, t.ImportoPagamento = t.TotaleDocumento;
          })
          .Salva();
    }
    r.Multiplo = true;
    r.ElencoDocumenti = "12/24-13/24-14/24";
    r.Edit1 = "12-13-14";
    r.Edit2 = "1000,00";
    r.CheckBox_pn1 = r.CheckBox3 = true;
    r.CheckBox4 = c.giro == Giro::Gruppo;
    r.CheckBox_simp = c.giro == Giro::Suddiviso;
    r.ClientiDiversi = c.giro == Giro::Diversi;
    r.Edit2_pn1 = c.dueConti ? "700,00" : "1000,00";
    r.CheckBox_pn2 = c.dueConti;
    r.ComboBox_pn2 = "Banca Intesa";
    r.Edit_pn2 = r.Edit_pn1;
    r.Cb_Edit2_pn2 = "300,00";
  }
  std::vector<double> Colonna() {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon" + std::to_string(r.Archivio->NUMARCH) + ".ARC");
    std::vector<double> v;
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      if (RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)); m.Stato != 'A')
        v.push_back(r.Clienti ? m.Avere : m.Dare);
    return v;
  }
  static std::vector<double> Importi(const std::vector<Riga>& righe) {
    std::vector<double> v;
    for (const Riga& x : righe) v.push_back(x.importo);
    return v;
  }
  // The named lock another station holds for the case, as the window that keeps the file does.
  std::string Nome(const CasoGiro& c) {
    switch (c.causa) {
      case Causa::Scheda: {
        TSaveContoAttivo copia;
        SalvaContoAttivo(copia);
        UltPnot.PnotNumeroConto = FormattaInteroZero(c.dueConti ? 2 : 1);
        ImpostaTipoContoAttivo(LeggiTipoContoNumero(c.dueConti ? 2 : 1));
        const std::string s = PercorsoScheda(3, 2024);
        RipristinaContoAttivo(copia);
        return s;
      }
      case Causa::Estratto:
        return CreaNomeFileElemento("RecEsC", r.Archivio->TipoArc7, codici[static_cast<size_t>(c.posizione)]);
      case Causa::Documento:
        DocAttivo.NumDocAttivo = 12 + c.posizione;
        return CreaChiaveDocumento();
      default:
        return {};
    }
  }
};

TEST_F(RegIncGiroTest, WhateverIsRefusedCashStatementAndInvoicesAgree) {
  using V = std::vector<double>;
  const V nulla{}, zero3{0, 0, 0};
  // Posted: grouped one row of 1.000 and 600/300/100; per document three rows of 0, the total,
  // memo movements of 0 and the total 1.000, or split 600/300/100 and a total of 0; different
  // clients three rows of 0, the total, and each client's own part.
  const V gruppoC{1000}, memoC{0, 0, 0, 1000}, parti{600, 300, 100}, memoE{0, 0, 0, 1000}, splitE{600, 300, 100, 0};
  std::vector<CasoGiro> casi;
  for (const bool cl : {true, false}) {
    for (const bool si : {false, true}) {
      // The cash card held (the card of the second account with two).
      casi.push_back({"card, grouped", Causa::Scheda, Giro::Gruppo, 0, si, cl, false, si ? parti : nulla,
                      si ? gruppoC : nulla, nulla, si ? parti : nulla});
      casi.push_back({"card, memo", Causa::Scheda, Giro::Memo, 0, si, cl, false, si ? parti : nulla,
                      si ? memoC : nulla, nulla, si ? memoE : nulla});
      casi.push_back({"card, split", Causa::Scheda, Giro::Suddiviso, 0, si, cl, false, si ? parti : nulla,
                      si ? memoC : nulla, nulla, si ? splitE : nulla});
      casi.push_back({"card, different", Causa::Scheda, Giro::Diversi, 0, si, cl, false, si ? parti : nulla,
                      si ? memoC : nulla, nulla, si ? parti : nulla});
      casi.push_back({"second card, grouped", Causa::Scheda, Giro::Gruppo, 0, si, cl, true, si ? parti : nulla,
                      si ? V{700} : nulla, si ? V{300} : nulla, si ? parti : nulla});
      casi.push_back({"second card, memo", Causa::Scheda, Giro::Memo, 0, si, cl, true, si ? parti : nulla,
                      si ? V{0, 0, 0, 700} : nulla, si ? V{0, 0, 0, 300} : nulla, si ? memoE : nulla});
    }
    // The statement: the one client's, or in a different-clients run the first, middle or last.
    casi.push_back({"statement, grouped", Causa::Estratto, Giro::Gruppo, 0, false, cl, false, nulla, nulla, nulla, nulla});
    casi.push_back({"statement, split", Causa::Estratto, Giro::Suddiviso, 0, false, cl, true, nulla, nulla, nulla, nulla});
    for (int p : {0, 1, 2})
      casi.push_back({"statement, different", Causa::Estratto, Giro::Diversi, p, false, cl, false, nulla, nulla, nulla,
                      nulla});
    casi.push_back({"statement, different, retried", Causa::Estratto, Giro::Diversi, 2, true, cl, false, parti, memoC,
                    nulla, parti});
    // The invoice open in its window at another station.
    for (int p : {0, 2})
      casi.push_back({"document, grouped", Causa::Documento, Giro::Gruppo, p, false, cl, false, nulla, nulla, nulla,
                      nulla});
    casi.push_back({"document, memo, retried", Causa::Documento, Giro::Memo, 1, true, cl, false, parti, memoC, nulla,
                    memoE});
    // One invoice collected elsewhere after the list was gathered: nothing of the run is posted.
    for (Giro g : {Giro::Gruppo, Giro::Memo, Giro::Suddiviso, Giro::Diversi})
      for (int p : {0, 1, 2})
        casi.push_back({"collected elsewhere", Causa::Incassato, g, p, false, cl, p == 1, zero3, nulla, nulla, nulla});
  }
  int refused = 0;
  for (const CasoGiro& c : casi) {
    SCOPED_TRACE(std::string(c.nome) + (c.clienti ? " client" : " supplier") + " pos " + std::to_string(c.posizione) +
                 (c.riprova ? " Si" : " No") + (c.dueConti ? " two accounts" : ""));
    TearDown();
    SetUp();
    ASSERT_TRUE(qortest::ApriRete(3));
    Prepara(c);
    std::vector<double> prima;
    for (int i = 0; i < 3; ++i) prima.push_back(Testata(12 + i).ImportoPagamento);
    ModalDriver::Reset();
    qortest::RispondiBottone(1, -1);  // the new statement's questions
    pid_t altra = 0;
    const std::string aperta = dati + "aperta", attende = dati + "attende";
    if (c.causa == Causa::Scheda || c.causa == Causa::Estratto || c.causa == Causa::Documento) {
      altra = qortest::TieniFile(Nome(c), aperta, attende);
      ASSERT_GT(altra, 0);
      ModalDriver::Reset();
      bool fuori = true;
      qortest::RispondiOccupato(attende, c.riprova, fuori);
      RegistraIncasso(r);
      EXPECT_TRUE(fuori) << "asked with the posting lock held";
      EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
    } else {
      RegistraIncasso(r);
    }
    const std::vector<std::string> detto = qortest::Domande();
    qortest::ChiudiRete();
    std::vector<double> incassati;
    for (int i = 0; i < 3; ++i) incassati.push_back(Testata(12 + i).ImportoPagamento - prima[static_cast<size_t>(i)]);
    const V cassa1 = Importi(Scheda(1)), cassa2 = Importi(Scheda(2)), estratto = Colonna();
    EXPECT_EQ(incassati, c.incassati.empty() ? zero3 : c.incassati);
    EXPECT_EQ(cassa1, c.cassa1);
    EXPECT_EQ(cassa2, c.cassa2);
    EXPECT_EQ(estratto, c.estratto);
    // The three places agree, whatever happened.
    double s1 = 0, s2 = 0, s3 = 0;
    for (double x : incassati) s1 += x;
    for (double x : cassa1) s2 += x;
    for (double x : cassa2) s2 += x;
    for (double x : estratto) s3 += x;
    EXPECT_DOUBLE_EQ(s1, s2);
    EXPECT_DOUBLE_EQ(s2, s3);
    if (!c.estratto.empty()) continue;
    ++refused;
    // Refused: one message names the documents, the amount and why.
    size_t quanti = 0;
    for (const std::string& d : detto)
      if (d.find("nessuno dei documenti N. 12-13-14 è stato " + std::string(c.clienti ? "incassato" : "pagato") +
                 " (importo non registrato: 1 000,00). Documento N. " + std::to_string(12 + c.posizione) + ": ") !=
          std::string::npos)
        ++quanti;
    EXPECT_EQ(quanti, 1u) << (detto.empty() ? "" : detto.back());
  }
  EXPECT_GT(refused, 30);
}

// An amount above what three invoices owe (600 + 300 + 200 = 1.100, 1.200 entered): a grouped run
// puts the excess on its last statement movement, so the movements add up to the cash row;
// per document the total movement carries it; over different clients it is refused before
// anything is posted.
TEST_F(RegIncGiroTest, AnAmountAboveWhatIsOwed) {
  using V = std::vector<double>;
  struct Caso {
    Giro giro;
    bool clienti;
    V incassati, cassa, estratto;
  };
  const V tutti{600, 300, 200};
  std::vector<Caso> casi;
  for (const bool cl : {true, false}) {
    casi.push_back({Giro::Gruppo, cl, tutti, {1200}, {600, 300, 300}});
    casi.push_back({Giro::Memo, cl, tutti, {0, 0, 0, 1200}, {0, 0, 0, 1200}});
    casi.push_back({Giro::Suddiviso, cl, tutti, {0, 0, 0, 1200}, {600, 300, 200, 100}});
    casi.push_back({Giro::Diversi, cl, {0, 0, 0}, {}, {}});
  }
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.giro)) + (c.clienti ? " client" : " supplier"));
    TearDown();
    SetUp();
    CasoGiro g{"", Causa::Nessuna, c.giro, 0, false, c.clienti, false, {}, {}, {}, {}};
    Prepara(g);
    r.Edit2 = r.Edit2_pn1 = "1200,00";
    ModalDriver::Reset();
    qortest::RispondiBottone(1, -1);
    RegistraIncasso(r);
    V incassati;
    for (int i = 0; i < 3; ++i) incassati.push_back(Testata(12 + i).ImportoPagamento);
    EXPECT_EQ(incassati, c.incassati);
    EXPECT_EQ(Importi(Scheda(1)), c.cassa);
    EXPECT_EQ(Colonna(), c.estratto);
    if (c.giro == Giro::Diversi) {
      const std::vector<std::string> d = qortest::Domande();
      ASSERT_FALSE(d.empty());
      EXPECT_NE(d.back().find("L'importo (1 200,00) supera quanto resta da incassare dei documenti (1 100,00)"),
                std::string::npos)
          << d.back();
      EXPECT_NE(d.back().find("Nessun documento è stato registrato."), std::string::npos);
    }
  }
}

}  // namespace qoRegInc_test

namespace qoRegInc_test {

// Withholding tax follows what each collection collects: its share of the document's total, and the
// rest at the collection that pays it in full, so that the register's due dates add up to the
// invoice's withholding once.
TEST_F(RegIncTest, WithholdingIsDueInSharesOfWhatIsCollected) {
  struct Incasso {
    const char* importo;
    bool saldo;
  };
  struct Caso {
    const char* nome;
    double totale, ritenuta;
    std::vector<Incasso> incassi;
    std::vector<double> quote;  // the register's due dates, in order
  };
  const Caso casi[] = {
      {"500 + 500", 1000, 200, {{"500,00", false}, {"500,00", true}}, {100, 100}},
      {"300 + 300 + 400", 1000, 200, {{"300,00", false}, {"300,00", false}, {"400,00", true}}, {60, 60, 80}},
      // Rounded on what is collected so far: 33,333 -> 33,33; 66,666 -> 66,67, less 33,33 = 33,34;
      // the rest 100 - 66,67 = 33,33.
      {"thirds", 1000, 100, {{"333,33", false}, {"333,33", false}, {"333,34", true}}, {33.33, 33.34, 33.33}},
      // Closed a saldo for less: the whole withholding is due.
      {"a saldo with a rebate", 1000, 200, {{"950,00", true}}, {200}},
      {"on account, then closed a saldo for less", 1000, 200, {{"500,00", false}, {"450,00", true}}, {100, 100}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ParametriDocumento.GestisciRitenuta = ParametriDocumento.GestisciScadRitenuta = true;
    ParametriDocumento.ScadenzarioRitenuta = 4;
    Fattura(7, c.totale, false, [&](RecTestataDoc& t) { t.ImportoRitenuta = c.ritenuta; });
    r.Numero = 7, r.Edit1 = "7", r.DataDocumento = "10/02/2024";
    r.CheckBox3 = true;
    qortest::Rispondi(true, 3);  // the client's first statement
    for (const Incasso& i : c.incassi) {
      r.Edit2 = i.importo;
      r.RadioButton1 = i.saldo;
      EXPECT_TRUE(RegistraIncasso(r)) << i.importo;
    }
    ScadenzarioAttivo.CodiceScadenzario = "0004";
    ASSERT_TRUE(CaricaScadenze());
    std::vector<double> quote;
    for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) quote.push_back(s->IMPORTO);
    LiberaScadenze();
    ASSERT_EQ(quote.size(), c.quote.size());
    for (size_t i = 0; i < quote.size(); ++i) EXPECT_NEAR(quote[i], c.quote[i], 1e-9) << i;
  }
}

// An agent's commission follows the money: the invoice's collection credits it, the credit note's
// refund takes its part back, typed with or without its minus.
TEST_F(RegIncTest, ACreditNoteRefundTakesTheCommissionBack) {
  for (const char* digitato : {"-200,00", "200,00"}) {
    SCOPED_TRACE(digitato);
    TearDown();
    SetUp();
    ParametriSys.CalcoloProvvigioni = 2;  // the agent's percentage: 5 %
    for (const auto& [n, totale, nc] : {std::tuple{7, 1000.0, false}, std::tuple{8, 200.0, true}})
      qortest::DocumentoProva(n)
          .Destinatario(1, "Rossi")
          .Data(10, 2, 2024)
          .Riga({"A1", 1, totale})
          .Testata([&](RecTestataDoc& t) {
            t.TotaleDocumento = totale;
            t.NotaCredito = nc;
            t.Risposte[3] = "AG1";
          })
          .Salva();
    r.CheckBox2 = true;
    qortest::Rispondi(true, 3);  // the agent's first statement
    r.Numero = 7, r.Edit1 = "7", r.Edit2 = "1000,00";
    EXPECT_TRUE(RegistraIncasso(r));
    r.Numero = 8, r.Edit1 = "8", r.Edit2 = digitato;
    EXPECT_TRUE(RegistraIncasso(r));
    EXPECT_DOUBLE_EQ(Testata(8).ImportoPagamento, -200);
    std::vector<std::tuple<int32_t, double, double>> movimenti;  // owner, debit, credit
    for (const RecMovEstC& m : Estratto()) movimenti.push_back({m.Proprietario, m.Dare, m.Avere});
    // 5 % of 1.000,00, then 5 % of 200,00 taken back: 40,00 owed to the agent.
    EXPECT_EQ(movimenti, (std::vector<std::tuple<int32_t, double, double>>{{2, 0, 50}, {2, 10, 0}}));
  }
}

}  // namespace qoRegInc_test

namespace qoRegInc_test {

// The refund of a credit note on either side, typed with or without its minus: a client's refund
// takes the money out of the account and debits his statement, a supplier's brings it in and
// credits his; the code's kind decides only how the card books it.
TEST_F(RegIncTest, ARefundMovesTheMoneyTheWayItGoes) {
  struct Caso {
    bool clienti;
    const char* codice;
    const char* digitato;
    double riga;          // the card's row as written
    double saldo;         // receipts less payments of the month
    double dare, avere;   // the statement's movement
  };
  const Caso casi[] = {
      {true, "E0001", "-200,00", -200, -200, 200, 0},  {true, "U0001", "200,00", 200, -200, 200, 0},
      {false, "U0001", "-200,00", -200, 200, 0, 200}, {false, "E0001", "200,00", 200, 200, 0, 200},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.clienti ? "client " : "supplier ") + c.codice + " " + c.digitato);
    TearDown();
    SetUp();
    Fattura(3, 200, true);
    r.Clienti = c.clienti;
    r.NomeChiamante = c.clienti ? "Cl: Rossi" : "For: Rossi";
    r.Numero = 3, r.Edit1 = "3", r.DataDocumento = "10/02/2024";
    r.Edit2 = r.Edit2_pn1 = c.digitato;
    r.Edit_pn1 = c.codice;
    r.CheckBox_pn1 = r.CheckBox3 = true;
    qortest::Rispondi(true, 3);  // the first statement
    EXPECT_TRUE(RegistraIncasso(r));
    EXPECT_DOUBLE_EQ(Testata(3).ImportoPagamento, -200);
    const std::vector<Riga> s = Scheda(1);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_DOUBLE_EQ(s[0].importo, c.riga);
    CaricaSaldi("01", 2024);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3] - PrimaNota.UsciteMese[3], c.saldo);
    const std::vector<RecMovEstC> e = Estratto();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_DOUBLE_EQ(e[0].Dare, c.dare);
    EXPECT_DOUBLE_EQ(e[0].Avere, c.avere);
  }
}

}  // namespace qoRegInc_test
