// An order marked fulfilled with "Ev" in the orders' summary, or with the header window's "Evaso"
// box, gives up the pieces it held as
// committed (customer orders) or incoming (supplier orders), once, and only when it still held
// them: pressed again, or on an order already transferred, nothing moves; the recount agrees. A
// fulfilled order is not transferred again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoTrasf.h"

namespace {

class StradaOrdineEvasoTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    SetClock(EncodeDate(2024, 3, 20));
  }
  void TearDown() override {
    ResetClock();
    OrdTest::TearDown();
  }
  // The summary of the orders over the whole year, "Ev" pressed on the row of order `numero`.
  static void Evaso(TipoDocumento tipo, int32_t numero) {
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRiepil>([numero](TFormRiepil& f) {
      bool trovata = false;
      for (int r = 1; r < f.JvSg.RowCount && !trovata; ++r)
        if (std::string(f.JvSg.Cells(1, r)) == std::to_string(numero)) {
          f.JvSg.Row = r;
          f.JvSgClick();
          trovata = true;
        }
      EXPECT_TRUE(trovata) << "order " << numero;
      if (trovata) f.BitBtn_Ev.Click();
      f.BitBtn_Chiudi.Click();
    });
    ApriRiepilogo(tipo, 1);
  }
};

// Orders 1 (A 5) and 2 (A 3) open, order 3 (A 4) already transferred to a delivery note: 8 held.
TEST_F(StradaOrdineEvasoTest, EvGivesUpWhatAnOpenOrderHeldOnce) {
  struct Caso {
    const char* nome;
    TipoDocumento tipo;
    int campo;
  } casi[] = {{"customer orders", 3, 47}, {"supplier orders", 7, 49}};
  struct Passo {
    const char* nome;
    int32_t ordine;  // "Ev" on it; 0: the recount
    double quantita;
  } passi[] = {
      {"Ev on order 1: 8 - 5", 1, 3},
      {"the recount: order 2 alone", 0, 3},
      {"Ev on order 1 again", 1, 3},
      {"Ev on the transferred order 3", 3, 3},
      {"the recount again", 0, 3},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Articoli({{{1, "A"}, {3, "Vite"}, {c.campo, "8"}}});
    Ordine(c.tipo, 1, 1, {{"A", 5, 2}});
    Ordine(c.tipo, 2, 1, {{"A", 3, 2}});
    Ordine(c.tipo, 3, 1, {{"A", 4, 2}}, /*evaso*/ 0, /*trasferito*/ 2);
    for (const Passo& p : passi) {
      SCOPED_TRACE(p.nome);
      ModalDriver::Reset();
      if (p.ordine)
        Evaso(c.tipo, p.ordine);
      else
        Ricalcola(c.tipo, {"A"});
      EXPECT_EQ(ValoreSuDisco("A", c.campo), p.quantita);
    }
    EXPECT_EQ(Leggi(c.tipo, 1).chiave.Incassato, 1) << "order 1 fulfilled";
    EXPECT_EQ(Leggi(c.tipo, 2).chiave.Incassato, 0);
  }
}

// A fulfilled order waits for nothing more: the runs over the orders not yet transferred leave it
// out, whether they make delivery notes or invoices (customer and supplier orders); asked for
// "tutti", it is still there.
TEST_F(StradaOrdineEvasoTest, AFulfilledOrderIsNotTransferredAgain) {
  struct Caso {
    const char* nome;
    TipoDocumento tipo, destinazione;
    int trasferimento;  // the transfer kind
    int campo;
    double prima, dopo;  // committed or incoming: after "Ev" on order 1, after the run
    int trasferire;     // the state filter
    qortest::RigheCodice fatto;  // what the run makes
  } casi[] = {
      {"customer orders to a delivery note", 3, 2, 3, 47, 3, 0, 2, {{"A", 3}}},
      {"customer orders to an invoice", 3, 1, 4, 47, 3, 0, 2, {{"A", 3}}},
      {"supplier orders to a purchase note", 7, 6, 10, 49, 3, 0, 2, {{"A", 3}}},
      {"supplier orders to a purchase invoice", 7, 5, 11, 49, 3, 0, 2, {{"A", 3}}},
      {"all the customer orders, asked for", 3, 2, 3, 47, 3, 0, 0, {{"A", 5}, {"A", 3}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (&c != casi) {  // each case on a fresh data folder
      TearDown();
      SetUp();
    }
    Articoli({{{1, "A"}, {3, "Vite"}, {c.campo, "8"}}});
    Ordine(c.tipo, 1, 1, {{"A", 5, 2}});
    Ordine(c.tipo, 2, 1, {{"A", 3, 2}});
    ModalDriver::Reset();
    Evaso(c.tipo, 1);
    EXPECT_EQ(ValoreSuDisco("A", c.campo), c.prima);
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.AnnoOrigine = 2024;
    ImpostazioniTrasf.GiornoNuovo = 25, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
    ImpostazioniTrasf.Tipo = c.trasferimento;
    ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 99;
    ImpostazioniTrasf.PrimoNumero = 1;
    ImpostazioniTrasf.Trasferire = c.trasferire;
    ASSERT_TRUE(EseguiTrasferimento(false));
    EXPECT_EQ(RigheDoc(c.destinazione, 1), c.fatto);
    EXPECT_FALSE(Leggi(c.destinazione, 2).esiste) << "one document";
    EXPECT_EQ(Leggi(c.tipo, 1).chiave.Aggiornamenti != 0, c.trasferire == 0) << "order 1 marked transferred";
    EXPECT_NE(Leggi(c.tipo, 2).chiave.Aggiornamenti, 0) << "order 2 transferred";
    EXPECT_EQ(ValoreSuDisco("A", c.campo), c.dopo);
  }
}

// A quote commits nothing: confirmed with the same button, the committed quantity stays.
TEST_F(StradaOrdineEvasoTest, AConfirmedQuoteMovesNothing) {
  Articoli({{{1, "A"}, {3, "Vite"}, {47, "8"}}});
  Ordine(4, 1, 1, {{"A", 5, 2}});
  Evaso(4, 1);
  EXPECT_EQ(ValoreSuDisco("A", 47), 8);
  EXPECT_EQ(Leggi(4, 1).chiave.Incassato, 1) << "confirmed";
}

// The header window's "Evaso" box on the same orders, ticked and saved through the document
// window: order 1's 5 come off (8 - 5 = 3); cleared again, they come back (8); ticked on order 3,
// already transferred, nothing moves (8).
class EvasoInTestataTest : public StradaOrdineEvasoTest {
 protected:
  void SetUp() override {
    StradaOrdineEvasoTest::SetUp();
    CreaFinestraDettaglio();
    RecServiziEntrata& s = ServiziEntrata;
    s.ApriTestataDocumento = ApriTestataDocumento;
    s.MostraTestataDocumento = MostraTestataDocumento;
    s.LeggiTestataDaFinestra = LeggiTestataDaFinestra;
    s.AggiornaModificabilita = AggiornaModificabilita;
    s.ChiediNumeroDocumento = [](bool, bool, bool, const std::string&, int32_t) { return 1; };
    s.ScegliDestinatarioDocumento = [](RecArchivio*, bool&, bool, bool) { return true; };
    s.AggiornaImpegnatoTestata = [] { return true; };
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    StradaOrdineEvasoTest::TearDown();
  }
  static void Casella(TipoDocumento tipo, int32_t numero, bool evaso) {
    ModalDriver::Script("TFormMfat1", [evaso](TForm& f) {
      TFormMfat1& t = dynamic_cast<TFormMfat1&>(f);
      t.CheckBox3.Checked = evaso;
      StatoTestata.DocumentoVariato = true;
      t.BitBtn_Salva.Click();
    });
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = numero;
    StatoTestata.DocumentoInModifica = true;
    EXPECT_TRUE(ApriDettaglioDocumento(tipo, 1, 0, true, true, false, true, false));
  }
};

TEST_F(EvasoInTestataTest, TheHeadersBoxGivesUpAndPutsBack) {
  struct Passo {
    const char* nome;
    int32_t ordine;
    bool evaso;
    double quantita;
  } passi[] = {
      {"order 1 ticked", 1, true, 3},
      {"order 1 cleared", 1, false, 8},
      {"order 3, transferred, ticked", 3, true, 8},
  };
  Articoli({{{1, "A"}, {3, "Vite"}, {47, "8"}}});
  Ordine(3, 1, 1, {{"A", 5, 2}});
  Ordine(3, 2, 1, {{"A", 3, 2}});
  Ordine(3, 3, 1, {{"A", 4, 2}}, /*evaso*/ 0, /*trasferito*/ 2);
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    ModalDriver::Reset();
    Casella(3, p.ordine, p.evaso);
    EXPECT_EQ(Leggi(3, p.ordine).chiave.Incassato, p.evaso ? 1 : 0);
    EXPECT_EQ(ValoreSuDisco("A", 47), p.quantita);
  }
}

}  // namespace
