// A client's road from a quote to the invoice, one step after the other on the same data: the
// quote becomes an order ("Trasferisci negli Ordini"), the order is changed in the document window,
// a first delivery note takes part of it ("Trasferimento parziale" then "Evasione Parziale"), a
// second takes the rest and closes the order, a returned note comes back, and the three notes
// become one invoice. After each step every document's status marks and the item's committed
// quantity are read from disk and compared with the figures worked out by hand, and the invoice's
// lines and totals at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qolibTxt.h"
#include "documents/qofattm2.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoMergDcForm.h"
#include "transfers/qoTrasf.h"

namespace {

// The phase marks of a document as its key holds them (A: fulfilled / transferred to an invoice,
// B: the transfer bits); -1 when the document does not exist.
struct Stato {
  int a = -1, b = -1;
  bool operator==(const Stato&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Stato& s) { return o << s.a << "/" << s.b; }

class StradaPreventivoFatturaTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    CreaFinestraDettaglio();
    RecServiziEntrata& s = ServiziEntrata;
    s.ChiediNumeroDocumento = [](bool, bool, bool, const std::string&, int32_t) { return 1; };
    s.ScegliDestinatarioDocumento = [](RecArchivio*, bool&, bool, bool) { return true; };
    s.LeggiTestataDaFinestra = [](bool, bool) { return true; };
    s.AggiornaImpegnatoTestata = [] { return true; };
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    OrdTest::TearDown();
  }
  static Stato StatoDoc(TipoDocumento tipo, int32_t n) {
    const Letto l = Leggi(tipo, n);
    if (!l.esiste) return {};
    return {l.chiave.Incassato, l.chiave.Aggiornamenti};
  }
  // Every line of the current document at 22 % VAT, saved again.
  static void Iva22() {
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) r->Riga.CodiceIva = 22;
    ASSERT_TRUE(SalvaDocumento(false));
  }
  static std::vector<std::pair<std::string, double>> Righe(TipoDocumento tipo, int32_t n) {
    std::vector<std::pair<std::string, double>> v;
    for (const RecRigaLista& r : Leggi(tipo, n).righe)
      if (!TogliSpazi(r.Codice).empty()) v.push_back({TogliSpazi(r.Codice), r.Quantita});
    return v;
  }
};

TEST_F(StradaPreventivoFatturaTest, QuoteOrderTwoNotesAReturnAndTheInvoiceEachStatusAndQuantity) {
  Articoli({{{1, "A"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}}, {{1, "B"}, {3, "Dado"}, {4, "PZ"}, {5, "22"}}});
  for (TipoDocumento t : {4, 3, 2}) ModoRiferimenti(0, t);
  Ordine(4, 1, 1, {{"A", 10, 5}, {"B", 4, 2.5}});
  Iva22();

  // Worked by hand: the committed quantities of A and B, and the marks of the quote, the order
  // and the three delivery notes after each step.
  struct Passo {
    const char* nome;
    double impegnataA, impegnataB;
    Stato preventivo, ordine, ddt1, ddt2, ddt3;
    std::vector<std::pair<std::string, double>> righeOrdine;
  };
  const Stato no{}, aperto{0, 0};
  const Passo passi[] = {
      // The quote confirmed into order 1 (transfer bit 1): 10 of A and 4 of B committed.
      {"quote to order", 10, 4, {0, 1}, aperto, no, no, no, {{"A", 10}, {"B", 4}}},
      // The client wants 12 of A: the stored 10 off, the new 12 on.
      {"order changed", 12, 4, {0, 1}, aperto, no, no, no, {{"A", 12}, {"B", 4}}},
      // A partial transfer makes note 1 and leaves the order open and its quantities as they were.
      {"first note made", 12, 4, {0, 1}, aperto, aperto, no, no, {{"A", 12}, {"B", 4}}},
      // Note 1 holds 5 of A and all 4 of B: the order keeps 7 of A, 12 - 5, and commits only that.
      {"first note fulfilled", 7, 0, {0, 1}, aperto, aperto, no, no, {{"A", 7}}},
      // The rest leaves in note 2 and the order is transferred (bit 2): nothing committed.
      {"second note", 0, 0, {0, 1}, {0, 2}, aperto, aperto, no, {{"A", 7}}},
      // The client gives back 1 of A on a returned note.
      {"returned note", 0, 0, {0, 1}, {0, 2}, aperto, aperto, aperto, {{"A", 7}}},
      // The three notes into invoice 1: each marked as invoiced.
      {"invoice", 0, 0, {0, 1}, {0, 2}, {1, 0}, {1, 0}, {1, 0}, {{"A", 7}}},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    ModalDriver::Reset();
    const std::string nome = p.nome;
    if (nome == "quote to order") {
      TrasferisciTutti(0, 1);
      EXPECT_EQ(qortest::Domande().back(), "Il trasferimento ha generato il doc. 1");
    } else if (nome == "order changed") {
      ModalDriver::Script("TFormMfat3", [](TForm& f) {
        TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
        ASSERT_EQ(TogliSpazi(d.JvSg.Cells(colCodice, 1)), "A");
        d.JvSg.Cells(colQuantita, 1) = "12";
        StatoTestata.DocumentoVariato = true;
        d.BtnSalva.Click();
      });
      DocAttivo.TipoDocAttivo = 3;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      DocAttivo.NumDocAttivo = 1;
      StatoTestata.DocumentoInModifica = true;
      EXPECT_TRUE(ApriDettaglioDocumento(3, 3, 0, true, true, false, true, false));
    } else if (nome == "first note made") {
      TrasferisciTutti(3, 1, true);
    } else if (nome == "first note fulfilled") {
      // The user puts in note 1 what left: 5 of A, and B as it was.
      Leggi(2, 1);
      for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
        if (TogliSpazi(r->Riga.Codice) == "A") r->Riga.Quantita = 5;
      ASSERT_TRUE(CalcolaTotaliDocumento());
      ASSERT_TRUE(SalvaDocumento(false));
      EvadiConDdT(3, 1, 1);
      EXPECT_EQ(qortest::Domande().back(), "Sono rimasti ancora articoli da consegnare (7 Pz)");
    } else if (nome == "second note") {
      TrasferisciTutti(3, 2);
      EXPECT_EQ(Righe(2, 2), (std::vector<std::pair<std::string, double>>{{"A", 7}}));
    } else if (nome == "returned note") {
      DocAttivo.TipoDocAttivo = 2;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      qortest::DocumentoProva r(3);
      r.Destinatario(1, "Cliente 1").NumeroStampato().Data(28, 3, 2024).Riga({"A", 1, 5});
      r.Testata([](RecTestataDoc& t) { t.NotaCredito = true; });
      ASSERT_TRUE(r.Salva());
      Iva22();
    } else if (nome == "invoice") {
      TrasferisciTutti(5, 1);
      EXPECT_EQ(qortest::Domande().back(), "Il trasferimento ha generato il doc. 1");
    }
    EXPECT_EQ(ValoreSuDisco("A", 47), p.impegnataA);
    EXPECT_EQ(ValoreSuDisco("B", 47), p.impegnataB);
    EXPECT_EQ(StatoDoc(4, 1), p.preventivo);
    EXPECT_EQ(StatoDoc(3, 1), p.ordine);
    EXPECT_EQ(StatoDoc(2, 1), p.ddt1);
    EXPECT_EQ(StatoDoc(2, 2), p.ddt2);
    EXPECT_EQ(StatoDoc(2, 3), p.ddt3);
    EXPECT_EQ(Righe(3, 1), p.righeOrdine);
  }
  // The invoice: 5 of A and 4 of B from note 1, 7 of A from note 2, 1 of A given back.
  // 5 x 5 + 4 x 2,50 + 7 x 5 - 1 x 5 = 25 + 10 + 35 - 5 = 65; VAT 22 % 14,30; total 79,30.
  EXPECT_EQ(Righe(1, 1), (std::vector<std::pair<std::string, double>>{{"A", 5}, {"B", 4}, {"A", 7}, {"A", -1}}));
  const Letto f = Leggi(1, 1);
  EXPECT_NEAR(f.testata.TotaleImponibile, 65, 0.001);
  EXPECT_NEAR(f.testata.TotaleIva, 14.30, 0.001);
  EXPECT_NEAR(f.testata.TotaleDocumento, 79.30, 0.001);
  EXPECT_EQ(f.testata.NotaCredito, 0) << "an invoice, not a credit note";
  // Notes not posted to stock, with the stock option of the notes off: the invoice is an
  // immediate one, which moves the stock itself.
  EXPECT_EQ(f.testata.SottoTipo, 11);
}

}  // namespace
