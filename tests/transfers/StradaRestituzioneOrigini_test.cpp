// A document made by "Trasferisci" from two sources of recipient 1 (documents 1 and 2 of 10/03/2024:
// A 10 and B 4), deleted through its cancellation window with "Sì" to giving them back: the sources
// are as before the transfer (no "Trasferito" mark, no link, the orders' committed or incoming
// quantities back) and a second transfer makes the same document again. Both sides, every kind a
// transfer makes from others.
//
//   orders: committed (or incoming) A 10, B 4; after the transfer A 0, B 0; after the deletion
//   A 10, B 4; after the second transfer A 0, B 0 again.
//   partly delivered: order 1 of A 15 delivered 4 by DdT 9 ("Evasione Parziale"): A 11, B 4.
//   purchase notes: the supplier's numbers A4 and A3 in the references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "documents/qoDdtCan.h"
#include "documents/qoDdtCanForm.h"
#include "documents/qoFtCanc.h"
#include "documents/qoFtCancForm.h"
#include "transfers/OrdProva.h"

namespace {

class StradaRestituzioneOriginiTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    for (TipoDocumento t : {1, 2, 3, 4, 5, 6, 7}) {
      DocAttivo.TipoDocAttivo = t;
      Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    }
  }
  // Transfer kind `tipo` over every source of 2024, each recipient's sources in one document.
  static void Trasferisci(int tipo) {
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.AnnoOrigine = 2024;
    ImpostazioniTrasf.GiornoNuovo = 25, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
    ImpostazioniTrasf.Tipo = tipo;
    ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 2;
    ImpostazioniTrasf.PrimoNumero = 1;
    ImpostazioniTrasf.Raggruppa = true;
    ModalDriver::Reset();
    qortest::Rispondi(true, -1);
    ASSERT_TRUE(EseguiTrasferimento(false));
    ModalDriver::Reset();
  }
  // "Cancella Documento" of document 1 of kind tipo in its window, every question answered "Sì".
  static void Cancella(TipoDocumento tipo) {
    qortest::Rispondi(true, -1);
    if (tipo == 2 || tipo == 6) {
      qortest::Script<TFormDdtCan>([](TFormDdtCan& f) { f.BitBtn1.Click(); });
      ApriFinestraCancellaDdt(tipo, false, true, 0, 2024, 1);
    } else {
      qortest::Script<TFormFtCanc>([](TFormFtCanc& f) {
        f.CheckBox8.Checked = true;
        f.Aggiorna();
        f.BitBtn1.Click();
      });
      ApriFinestraCancellaFattura(tipo, false, true, 0, 2024, 1);
    }
  }
  struct Fonti {
    std::vector<int> marcate;  // the mark of sources 1 and 2 (a note's flag, an order's bits)
    std::vector<int> legate;   // the kind of the successor their headers name
    double a = 0, b = 0;       // committed (customer orders) or incoming (supplier orders)
  };
  static Fonti Leggi(TipoDocumento tipo) {
    Fonti f;
    for (int32_t n : {1, 2}) {
      const Letto l = TrasfTest::Leggi(tipo, n);
      f.marcate.push_back(tipo == 2 || tipo == 6 ? l.chiave.Incassato : l.chiave.Aggiornamenti);
      f.legate.push_back(l.testata.SuccessoreTipo);
    }
    const int campo = tipo == 7 ? 49 : 47;
    f.a = ValoreSuDisco("A", campo);
    f.b = ValoreSuDisco("B", campo);
    return f;
  }
};

TEST_F(StradaRestituzioneOriginiTest, ADeletedDocumentGivesItsSourcesBackAsTheyWere) {
  struct Caso {
    const char* nome;
    TipoDocumento fonte;
    int trasferimento;
    TipoDocumento fatto;
    bool parziale;      // order 1 was A 15, 4 delivered by "Evasione Parziale"
    int bit;            // the sources' mark after the transfer
    double a, b;        // committed or incoming before the transfer and after the deletion
    std::string domanda;
  };
  const std::string ordini = "dagli ordini N. 01 del 10/03/2024, 02 del 10/03/2024, segnati \"Trasferito\". Togliere "
                             "il segno e rimettere ";
  const Caso casi[] = {
      {"sales notes into an invoice", 2, 5, 1, false, 1, 0, 0,
       "La fattura era stata creata dai DdT N. 01 del 10/03/2024, 02 del 10/03/2024, segnati \"Trasferito\". Togliere "
       "il segno, per poterli trasferire di nuovo"},
      {"purchase notes into a purchase invoice", 6, 12, 5, false, 1, 0, 0,
       "La fattura era stata creata dai DdT N. A4 del 10/03/2024, A3 del 10/03/2024, segnati \"Trasferito\". Togliere "
       "il segno, per poterli trasferire di nuovo"},
      {"customer orders into a note", 3, 3, 2, false, 2, 10, 4,
       "Il DdT era stato creato " + ordini + "impegnate le quantità, per poterli trasferire di nuovo"},
      {"customer orders into an invoice", 3, 4, 1, false, 4, 10, 4,
       "La fattura era stata creata " + ordini + "impegnate le quantità, per poterli trasferire di nuovo"},
      {"partly delivered customer orders into an invoice", 3, 4, 1, true, 4, 11, 4,
       "La fattura era stata creata " + ordini + "impegnate le quantità, per poterli trasferire di nuovo"},
      {"supplier orders into a purchase note", 7, 10, 6, false, 2, 10, 4,
       "Il DdT era stato creato " + ordini + "in arrivo le quantità, per poterli trasferire di nuovo"},
      {"supplier orders into a purchase invoice", 7, 11, 5, false, 4, 10, 4,
       "La fattura era stata creata " + ordini + "in arrivo le quantità, per poterli trasferire di nuovo"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Articoli({{{1, "A"}, {3, "Articolo A"}, {5, "22"}}, {{1, "B"}, {3, "Articolo B"}, {5, "22"}}});
    Ordine(c.fonte, 1, 1, {{"A", c.parziale ? 15.0 : 10.0, 5}});
    Ordine(c.fonte, 2, 1, {{"B", 4, 5}});
    if (c.fonte == 6) {
      // The supplier's own numbers, typed.
      DocAttivo.TipoDocAttivo = 6;
      ImpostaBollettario(0);
      CaricaParametriTipo();
      ParametriDocumento.NumeroAlfanumerico = true;
      ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(6)));
      for (auto [n, testo] : {std::pair{1, "A4"}, {2, "A3"}}) {
        DocAttivo.NumDocAttivo = n;
        const std::string t = testo;
        ASSERT_TRUE(SalvaTestateDocumenti({n}, [&t](RecChiaveDoc&, RecTestataDoc& h) { h.NumeroDocTesto = t; }));
      }
    }
    if (c.fonte == 3 || c.fonte == 7) Ricalcola(c.fonte, {"A", "B"});
    if (c.parziale) {
      Ordine(2, 9, 1, {{"A", 4, 5}});
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);
      EvadiConDdT(3, 1, 9);
      ModalDriver::Reset();
    }
    const Fonti prima = Leggi(c.fonte);
    if (c.fonte == 3 || c.fonte == 7) {
      EXPECT_EQ(prima.a, c.a);
      EXPECT_EQ(prima.b, c.b);
    }
    EXPECT_EQ(prima.marcate, (std::vector<int>{0, 0}));

    Trasferisci(c.trasferimento);
    const qortest::RigheCodice righe = RigheDoc(c.fatto, 1);
    EXPECT_EQ(righe, (qortest::RigheCodice{{"A", c.a == 11 ? 11.0 : 10.0}, {"B", 4}}));
    const Fonti trasferite = Leggi(c.fonte);
    EXPECT_EQ(trasferite.marcate, (std::vector<int>{c.bit, c.bit}));
    EXPECT_EQ(trasferite.legate, (std::vector<int>{c.fatto, c.fatto}));
    EXPECT_EQ(trasferite.a, 0);
    EXPECT_EQ(trasferite.b, 0);

    Cancella(c.fatto);
    EXPECT_FALSE(TrasfTest::Leggi(c.fatto, 1).esiste);
    const std::vector<std::string> d = qortest::Domande();
    EXPECT_NE(std::find(d.begin(), d.end(), c.domanda), d.end()) << ::testing::PrintToString(d);
    const Fonti dopo = Leggi(c.fonte);
    EXPECT_EQ(dopo.marcate, prima.marcate);
    EXPECT_EQ(dopo.legate, (std::vector<int>{0, 0}));
    EXPECT_EQ(dopo.a, prima.a);
    EXPECT_EQ(dopo.b, prima.b);
    ModalDriver::Reset();

    Trasferisci(c.trasferimento);
    EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1}));
    EXPECT_EQ(RigheDoc(c.fatto, 1), righe);
    EXPECT_EQ(Leggi(c.fonte).marcate, (std::vector<int>{c.bit, c.bit}));
    EXPECT_EQ(Leggi(c.fonte).a, 0);
  }
}

}  // namespace

namespace {

// Order 1 of A 10 whose 10 pieces DdT 9 delivered, subtracted by "Evasione Parziale" (the order
// holds A 10 and A -10): transferred into an invoice it leaves nothing to bill, so no invoice of
// its reference line alone is made, and the order stays as it was; order 2 (B 4) is billed.
TEST_F(StradaRestituzioneOriginiTest, AnOrderDeliveredWholeMakesNoDocumentOfItsReferenceAlone) {
  Articoli({{{1, "A"}, {3, "Articolo A"}, {5, "22"}}, {{1, "B"}, {3, "Articolo B"}, {5, "22"}}});
  Ordine(3, 1, 1, {{"A", 10, 5}});
  Ordine(3, 2, 2, {{"B", 4, 5}});
  Ordine(2, 9, 1, {{"A", 10, 5}});
  ModalDriver::Reset();
  qortest::Rispondi(true, -1);
  EvadiConDdT(3, 1, 9, true);
  ASSERT_EQ(RigheDoc(3, 1), (qortest::RigheCodice{{"A", -10}, {"A", 10}}));
  ImpostazioniTrasf = RecImpostazioniTrasf{};
  ImpostazioniTrasf.AnnoOrigine = 2024;
  ImpostazioniTrasf.GiornoNuovo = 25, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
  ImpostazioniTrasf.Tipo = 4;
  ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 2;
  ImpostazioniTrasf.PrimoNumero = 1;
  ModalDriver::Reset();
  qortest::Rispondi(true, -1);
  EXPECT_TRUE(EseguiTrasferimento(false));
  const std::vector<std::string> d = qortest::Domande();
  EXPECT_NE(std::find(d.begin(), d.end(), "Gli ordini N. 1 non hanno più nulla da consegnare: nessun documento generato per essi"),
            d.end())
      << ::testing::PrintToString(d);
  EXPECT_EQ(EsitoTrasf.Generati, (std::vector<int32_t>{1}));
  EXPECT_EQ(TrasfTest::Leggi(1, 1).testata.CodiceDestinatario, 2) << "the one invoice is order 2's";
  EXPECT_EQ(RigheDoc(1, 1), (qortest::RigheCodice{{"B", 4}}));
  EXPECT_EQ(TrasfTest::Leggi(3, 1).chiave.Aggiornamenti, 0) << "order 1 stays as it was";
  EXPECT_FALSE(TrasfTest::Leggi(1, 2).esiste);
}

}  // namespace

namespace {

// Sales notes 1 and 2 invoiced by one transfer, then their headers rewritten by an earlier station
// (the link cleared), and note 2's number changed since: the invoice's deletion finds note 1 by its
// reference, gives it back, and names note 2 as not given back, which stays marked.
TEST_F(StradaRestituzioneOriginiTest, ReferencesWithoutTheLinkAreReadAndThoseUnmatchedNamed) {
  struct Caso {
    const char* nome;
    bool numeroCambiato;
    std::vector<int> marcate;
    std::vector<std::string> nonTrovate;
  };
  const Caso casi[] = {
      {"the link cleared", false, {0, 0}, {}},
      {"the link cleared, note 2 renumbered", true, {0, 1},
       {"Attenzione: Documenti di origine non trovati, non restituiti: Ddt N. 02 del 10/03/2024. Toglierne a mano il "
        "segno \"Trasferito\" per trasferirli di nuovo"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Articoli({{{1, "A"}, {3, "Articolo A"}, {5, "22"}}, {{1, "B"}, {3, "Articolo B"}, {5, "22"}}});
    Ordine(2, 1, 1, {{"A", 10, 5}});
    Ordine(2, 2, 1, {{"B", 4, 5}});
    Trasferisci(5);
    DocAttivo.TipoDocAttivo = 2;
    for (int32_t n : {1, 2}) {
      DocAttivo.NumDocAttivo = n;
      const bool cambia = c.numeroCambiato && n == 2;
      ASSERT_TRUE(SalvaTestateDocumenti({n}, [cambia](RecChiaveDoc&, RecTestataDoc& h) {
        h.SuccessoreTipo = 0, h.SuccessoreNumero = 0, h.SuccessoreAnno = 0, h.SuccessoreIdentita = 0;
        if (cambia) h.NumeroDoc = 7, h.NumeroDocTesto = "07";
      }));
    }
    Cancella(1);
    EXPECT_EQ(Leggi(2).marcate, c.marcate);
    std::vector<std::string> nonTrovate;
    for (const std::string& d : qortest::Domande())
      if (d.find("non trovati") != std::string::npos) nonTrovate.push_back(d);
    EXPECT_EQ(nonTrovate, c.nonTrovate) << ::testing::PrintToString(qortest::Domande());
    ModalDriver::Reset();
  }
}

}  // namespace

#include "documents/qoCancDc.h"
#include "documents/qoCancDcForm.h"

namespace {

// The documents' own "Cancella" window on one document: an order made from quotes 1 and 2 gives
// them back (their transfer bit off, as before the transfer, which transfers them again); an
// order a live delivery note was made from asks naming it, and "No" keeps it.
TEST_F(StradaRestituzioneOriginiTest, TheDocumentsWindowGivesBackAndAsksAsTheOthers) {
  Articoli({{{1, "A"}, {3, "Articolo A"}, {5, "22"}}, {{1, "B"}, {3, "Articolo B"}, {5, "22"}}});
  Ordine(4, 1, 1, {{"A", 10, 5}});
  Ordine(4, 2, 1, {{"B", 4, 5}});
  Trasferisci(0);  // quotes into an order
  EXPECT_EQ(Leggi(4).marcate, (std::vector<int>{1, 1}));
  auto cancella = [](TipoDocumento tipo, int32_t n) {
    qortest::Script<TFormCancDc>([n](TFormCancDc& w) {
      w.RadioButton1.Checked = true;
      w.SpinEdit4.Value = n;
      w.BitBtn1.Click();
    });
    ApriCancellaDocumenti(tipo, ModoCancellaDoc);
  };
  qortest::Rispondi(true, -1);
  cancella(3, 1);
  EXPECT_FALSE(TrasfTest::Leggi(3, 1).esiste);
  const std::vector<std::string> d = qortest::Domande();
  EXPECT_NE(std::find(d.begin(), d.end(),
                      "Il documento era stato creato dai preventivi N. 01 del 10/03/2024, 02 del 10/03/2024, segnati "
                      "\"Trasferito\". Togliere il segno, per poterli trasferire di nuovo"),
            d.end())
      << ::testing::PrintToString(d);
  EXPECT_EQ(Leggi(4).marcate, (std::vector<int>{0, 0}));
  ModalDriver::Reset();

  Ordine(3, 2, 1, {{"A", 3, 5}});
  Trasferisci(3);  // the order into a delivery note
  ASSERT_EQ(TrasfTest::Leggi(3, 2).chiave.Aggiornamenti, 2);
  qortest::Rispondi(false);
  cancella(3, 2);
  EXPECT_TRUE(TrasfTest::Leggi(3, 2).esiste);
  EXPECT_EQ(qortest::Domande(),
            (std::vector<std::string>{"Il documento è stato trasferito (DdT N. 01 del 25/03/2024). Confermi cancellazione"}));
}

}  // namespace
