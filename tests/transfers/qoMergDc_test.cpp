// The order fulfilment over orders and DdT on disk: the order rewritten in either mode, the
// committed quantity moved by what was delivered, an order already transferred left out of it,
// the refusals, the choices kept, and the rights on the orders.
#include "transfers/qoMergDc.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/qoParUltVendite.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglFatt.h"
#include "common/qoRegistraz.h"
#include "platform/os/QorFile.h"
#include "support/Accessi.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "transfers/OrdProva.h"
#include "transfers/qoMergDcForm.h"
#include "transfers/qoTrasf.h"

namespace {

struct Righe {
  std::vector<std::pair<std::string, double>> v;  // code (or description) and quantity
  bool operator==(const Righe&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Righe& r) {
  for (auto& [c, q] : r.v) o << c << ":" << q << " ";
  return o;
}

class MergDcTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    Articoli({{{1, "A"}, {3, "Vite"}, {47, "10"}}, {{1, "B"}, {3, "Dado"}, {47, "2"}}});
  }
  // Order (or delivery) lines: a code with its quantity and price 5, or a description line ("-text").
  static void Documento(TipoDocumento tipo, int32_t numero, int32_t cliente,
                        const std::vector<std::pair<std::string, double>>& righe, uint8_t trasferito = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    qortest::DocumentoProva p(numero);
    p.Destinatario(cliente, "Cliente " + std::to_string(cliente)).NumeroStampato().Data(10, 3, 2024);
    for (auto& [c, q] : righe) p.Riga({c, q, c.rfind('-', 0) == 0 ? 0.0 : 5.0});
    p.Testata([trasferito](RecTestataDoc& t) { t.Aggiornamenti = trasferito; });
    ASSERT_TRUE(p.Salva());
    // A description line: code blank, text in the description.
    if (std::any_of(righe.begin(), righe.end(), [](auto& r) { return r.first.rfind('-', 0) == 0; })) {
      for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
        if (r->Riga.Codice.rfind('-', 0) == 0) {
          r->Riga.Descrizione = r->Riga.Codice.substr(1);
          r->Riga.Codice.clear();
        }
      ASSERT_TRUE(SalvaDocumento(false));
    }
    DocAttivo.AnnoLavoro = 2024;
  }
  static Righe RigheOrdine(int32_t n = 1) {
    Righe r;
    for (const RecRigaLista& l : Leggi(3, n).righe)
      r.v.push_back({l.Codice.empty() ? "-" + l.Descrizione : l.Codice, l.Quantita});
    return r;
  }
  // Runs the window on order `ordine` and delivery document `consegna` (DdT or invoice).
  static void Evadi(int32_t ordine, int32_t consegna, bool sottrai = false, bool fattura = false) {
    qortest::Script<TFormMergDoc>([=](TFormMergDoc& f) {
      f.RadioGroup_Modo.ItemIndex = sottrai ? 1 : 0;
      f.RadioGroup_Doc.ItemIndex = fattura ? 1 : 0;
      f.Edit_NumOrd.Text = std::to_string(ordine);
      f.Edit_NumCons.Text = std::to_string(consegna);
      f.BitBtn_Elimina.Click();
    });
    ApriEvasioneParziale(3);
  }
};

TEST_F(MergDcTest, PartDeliveryNetsTheOrderInEitherModeAndMovesTheCommittedQuantity) {
  struct Caso {
    int32_t numero;  // of the order and of the DdT
    bool sottrai;
    Righe ordine;
  } casi[] = {
      {1, false, {{{"A", 6}}}},
      {2, true, {{{"A", -4}, {"A", 10}}}},
  };
  for (const Caso& c : casi) {
    Articoli({{{1, "A"}, {3, "Vite"}, {47, "10"}}});
    Documento(3, c.numero, 1, {{"A", 10}});
    Documento(2, c.numero, 1, {{"A", 4}});
    ModalDriver::Reset();
    Evadi(c.numero, c.numero, c.sottrai);
    EXPECT_EQ(RigheOrdine(c.numero), c.ordine) << c.sottrai;
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Sono rimasti ancora articoli da consegnare (6 Pz)"});
    EXPECT_EQ(ValoreSuDisco("A", 47), 6) << "10 taken off, 6 added back";
    EXPECT_EQ(UltDocumenti.MergDcVal1, c.sottrai ? 1 : 0) << "the choice is kept";
  }
}

// Two open orders of 10 and 5 (15 committed, or incoming for supplier orders); the first leaves
// in three delivery notes of 4, 3 and 3, each made by "Trasferimento parziale degli Ordini" and
// followed by "Evasione Parziale". The partial transfer leaves the quantity as it is; the
// fulfilment takes off what was delivered: by hand 15, 11, 8, 5.
TEST_F(MergDcTest, PartialTransfersAndFulfilmentsLeaveWhatTheOpenOrdersHold) {
  struct Caso {
    const char* nome;
    TipoDocumento ordine, consegna;
    int tipoTrasf;  // order -> delivery note
    int campo;      // committed or incoming
  } casi[] = {{"customer orders", 3, 2, 3, 47}, {"supplier orders", 7, 6, 10, 49}};
  struct Giro {
    double consegnati;
    double dopoTrasferimento, dopoEvasione;
  } giri[] = {{4, 15, 11}, {3, 11, 8}, {3, 8, 5}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Articoli({{{1, "A"}, {3, "Vite"}, {c.campo, "15"}}});
    ModoRiferimenti(0, c.ordine);
    Documento(c.ordine, 1, 1, {{"A", 10}});
    Documento(c.ordine, 2, 2, {{"A", 5}});
    int32_t n = 0;
    for (const Giro& g : giri) {
      SCOPED_TRACE(n + 1);
      ImpostazioniTrasf = RecImpostazioniTrasf{};
      ImpostazioniTrasf.AnnoOrigine = 2024;
      ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
      ImpostazioniTrasf.Tipo = c.tipoTrasf;
      ImpostazioniTrasf.Parziale = true;
      ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = 1;
      ImpostazioniTrasf.PrimoNumero = ++n;
      ModalDriver::Reset();
      ASSERT_TRUE(EseguiTrasferimento(false));
      EXPECT_EQ(ValoreSuDisco("A", c.campo), g.dopoTrasferimento);
      // The delivery note made holds what the order still has; the part delivered is typed in.
      Letto ddt = Leggi(c.consegna, n);
      ASSERT_TRUE(ddt.esiste);
      ASSERT_FALSE(ListaRigheDoc.PrimaRigaDoc == nullptr);
      ListaRigheDoc.PrimaRigaDoc->Riga.Quantita = g.consegnati;
      ASSERT_TRUE(SalvaDocumento(false));
      qortest::Script<TFormMergDoc>([=](TFormMergDoc& f) {
        f.RadioGroup_Modo.ItemIndex = 0;
        f.RadioGroup_Doc.ItemIndex = 0;
        f.Edit_NumOrd.Text = "1";
        f.Edit_NumCons.Text = std::to_string(n);
        f.BitBtn_Elimina.Click();
      });
      ApriEvasioneParziale(c.ordine);
      EXPECT_EQ(ValoreSuDisco("A", c.campo), g.dopoEvasione);
    }
    EXPECT_EQ(qortest::Domande().back(), "Consegna ultimata");
  }
}

// Two orders of 100 A for client 1, one DdT of 50 A that delivered the first; the DdTs' record of
// what the nettings took already holds the records of a busy year (other DdTs), some of them
// written today's way with a record cut short at the end. "Evasione Parziale" of the first order
// with the DdT, then of the second with the same DdT: by hand the first keeps 50, the second 100
// (the DdT's 50 pieces are the first's), however many records come before.
TEST_F(MergDcTest, TheSecondOrderKeepsItsPiecesHoweverLongTheRecordOfNettingsIs) {
  const struct {
    int64_t record;
    bool tronco;  // a record cut short at the end (a netting killed while it wrote)
  } casi[] = {{99990, false}, {100000, false}, {150000, true}};
  int32_t n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.record);
    ++n;  // the orders 2n - 1 and 2n, the DdT n
    Documento(3, 2 * n - 1, 1, {{"A", 100}});
    Documento(3, 2 * n, 1, {{"A", 100}});
    Documento(2, n, 1, {{"A", 50}});
    // The file beside the DdTs of 2024, first series: other deliveries' records.
    DocAttivo.TipoDocAttivo = 2;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    std::string altri;
    TRecBuf b(48);
    for (int64_t i = 0; i < c.record; ++i) {
      b.SetI32(0, static_cast<int32_t>(1000 + i % 500));
      b.SetI32(4, 0);
      b.SetI32(8, 1);
      b.SetU8(12, 3);
      b.SetU16(14, 2024);
      b.SetI32(16, static_cast<int32_t>(1000 + i % 500));
      b.SetStr(20, 15, "A");
      b.SetF64(36, 1);
      altri += b.Bytes();
    }
    if (c.tronco) altri += b.Bytes().substr(0, 20);
    const std::string file = CreaNomeFileDoc("EVS", false);
    qortest::WriteFileBytes(file, altri);
    ModalDriver::Reset();
    Evadi(2 * n - 1, n);
    EXPECT_EQ(RigheOrdine(2 * n - 1), (Righe{{{"A", 50}}}));
    ModalDriver::Reset();
    Evadi(2 * n, n);
    EXPECT_EQ(RigheOrdine(2 * n), (Righe{{{"A", 100}}})) << "the DdT's pieces went to the first order";
    ModalDriver::Reset();
  }
}

TEST_F(MergDcTest, AFullDeliveryRemovesTheItemsWithTheirDescriptionLines) {
  Documento(3, 1, 1, {{"-Ordine telefonico", 0}, {"A", 10}, {"-colore rosso", 0}, {"B", 2}, {"-nota B", 0}});
  Documento(2, 1, 1, {{"A", 10}});
  Evadi(1, 1);
  EXPECT_EQ(RigheOrdine(), (Righe{{{"B", 2}, {"-nota B", 0}}}));
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Sono rimasti ancora articoli da consegnare (2 Pz)"});
  EXPECT_EQ(ValoreSuDisco("A", 47), 0);
  EXPECT_EQ(ValoreSuDisco("B", 47), 2);
  ModalDriver::Reset();
  Documento(2, 2, 1, {{"B", 2}});
  Evadi(1, 2);
  EXPECT_EQ(RigheOrdine(), Righe{});
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Consegna ultimata"});
  EXPECT_EQ(ValoreSuDisco("B", 47), 0);
}

TEST_F(MergDcTest, AnOrderAlreadyTransferredIsRewrittenButItsQuantitiesStay) {
  Documento(3, 1, 1, {{"A", 10}}, /*trasferito*/ 2);
  Documento(2, 1, 1, {{"A", 4}});
  Evadi(1, 1);
  EXPECT_EQ(RigheOrdine(), (Righe{{{"A", 6}}}));
  EXPECT_EQ(ValoreSuDisco("A", 47), 10);
}

TEST_F(MergDcTest, MissingDocumentsAndEmptyDeliveriesChangeNothing) {
  Documento(3, 1, 1, {{"A", 10}});
  Documento(2, 1, 1, {{"A", 4}});
  Documento(2, 2, 1, {});
  Documento(2, 3, 2, {{"A", 4}});  // another client
  struct Caso {
    int32_t ordine, consegna;
    bool fattura;
    std::vector<bool> risposte;
    std::string messaggio;
  } casi[] = {
      {9, 1, false, {}, "Errore: Ordine inesistente"},
      {1, 9, false, {}, "Errore: Fattira inesistente"},
      {1, 1, true, {}, "Errore: Fattira inesistente"},  // no invoice 1
      {1, 2, false, {}, "Errore: La Fattura non contiene articoli"},
      {1, 3, false, {false}, "Clienti sono differenti, Confermi"},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    for (bool r : c.risposte) qortest::Rispondi(r);
    Evadi(c.ordine, c.consegna, false, c.fattura);
    EXPECT_EQ(qortest::Domande(), std::vector<std::string>{c.messaggio});
    EXPECT_EQ(RigheOrdine(), (Righe{{{"A", 10}}})) << c.messaggio;
    EXPECT_EQ(ValoreSuDisco("A", 47), 10) << c.messaggio;
  }
  // Answered Si, the other client's DdT is netted.
  ModalDriver::Reset();
  qortest::Rispondi(true);
  Evadi(1, 3);
  EXPECT_EQ(RigheOrdine(), (Righe{{{"A", 6}}}));
}

TEST_F(MergDcTest, TheWindowShowsTheNamesAndFollowsTheDeliveryKind) {
  Documento(3, 1, 1, {{"A", 10}});
  Documento(2, 1, 2, {{"A", 4}});
  qortest::Script<TFormMergDoc>([](TFormMergDoc& f) {
    EXPECT_EQ(f.Caption, "Elimina dagli ordini gli articoli già consegnati");
    EXPECT_EQ(f.Edit_NumOrd.Text, "1") << "the last number used";
    EXPECT_EQ(f.Edit_AnnoOrd.Text, "2024");
    EXPECT_EQ(f.Label_NomeOrd1.Caption, "Cliente 1");
    EXPECT_EQ(f.Label_NomeCons1.Caption, "Cliente 2");
    EXPECT_EQ(f.GroupBox_Cons.Caption, " DdT di consegna ");
    f.RadioGroup_Modo.ItemIndex = 1;
    EXPECT_EQ(f.BitBtn_Elimina.Caption, "Sottrai gli articoli consegnati");
    f.RadioGroup_Doc.ItemIndex = 1;
    EXPECT_EQ(f.GroupBox_Cons.Caption, " Fattura di consegna ");
    EXPECT_EQ(f.Label_NumCons.Caption, "Fattura N.");
    EXPECT_EQ(f.Label_NomeCons1.Caption, "") << "no invoice yet";
    f.CheckBox_Nomi.Checked = false;
    EXPECT_FALSE(f.Label_NomeOrd1.Visible);
    f.BitBtn_Annulla.Click();
  });
  DocAttivo.AnnoContabile = 2024;
  ApriEvasioneParziale(3);
  EXPECT_EQ(UltDocumenti.MergDcVal1, 1);
  EXPECT_EQ(UltDocumenti.MergDcVal2, 1);
  EXPECT_EQ(RigheOrdine(), (Righe{{{"A", 10}}})) << "cancelled";
}

TEST_F(MergDcTest, ViewOnlyRightsOnOrdersKeepTheWindowShut) {
  Documento(3, 1, 1, {{"A", 10}});
  Documento(2, 1, 1, {{"A", 4}});
  qortest::UtenteConAccesso(19, 'V');
  Evadi(1, 1);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormMergDoc").empty());
  ModalDriver::Reset();
  EXPECT_EQ(RigheOrdine(), (Righe{{{"A", 10}}}));
  EXPECT_EQ(ValoreSuDisco("A", 47), 10);
}

TEST_F(MergDcTest, AKillAtAnyWriteLeavesTheOrderWholeOldOrNew) {
  const std::string dati = Cartelle.CartellaDocumenti;
  int uccisi = 0;
  for (int chiamata = 1; chiamata <= 400; ++chiamata) {
    Cartelle.CartellaDocumenti = dati + "k" + std::to_string(chiamata) + "/";
    std::filesystem::create_directories(Cartelle.CartellaDocumenti);
    Articoli({{{1, "A"}, {3, "Vite"}, {47, "10"}}});
    Documento(3, 1, 1, {{"A", 10}, {"-rosso", 0}});
    Documento(2, 1, 1, {{"A", 4}});
    const bool ucciso = qortest::UccidiAllaChiamata([] {
      Evadi(1, 1);
      return 0;
    }, chiamata);
    // As the next start does: a posting cut half-way is undone.
    RecuperaRegistrazioniInterrotte();
    ModalDriver::Reset();
    uccisi += ucciso;
    // The order and its committed quantity together: as before (10), or netted (6, the line still
    // owed keeping its description).
    const Righe r = RigheOrdine();
    const double impegnata = ValoreSuDisco("A", 47);
    const bool vecchio = r == (Righe{{{"A", 10}, {"-rosso", 0}}}) && impegnata == 10;
    const bool nuovo = r == (Righe{{{"A", 6}, {"-rosso", 0}}}) && impegnata == 6;
    EXPECT_TRUE(vecchio || nuovo) << r << " committed " << impegnata << " at call " << chiamata;
    if (!ucciso) break;
  }
  EXPECT_GT(uccisi, 3);
}

TEST_F(MergDcTest, AFullDiskKeepsTheOrderAndItsCommittedQuantity) {
  Documento(3, 1, 1, {{"A", 10}});
  Documento(2, 1, 1, {{"A", 4}});
  DocAttivo.TipoDocAttivo = 3;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  const int64_t testate = FileSize(CreaNomeFileDoc("TST", false));
  ASSERT_GT(testate, 0);
  const int esito = qortest::EsitoInFiglio([testate] {
    qortest::LimitaDimensioneFile(testate);  // the order's new header does not fit
    Evadi(1, 1);
    return 0;
  });
  ModalDriver::Reset();
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(RigheOrdine(), (Righe{{{"A", 10}}}));
  EXPECT_EQ(ValoreSuDisco("A", 47), 10) << "nothing moved for an order not saved";
}

}  // namespace
