// A delivery note already invoiced, then deleted or its posting undone through its cancellation
// window: the goods are the invoice's, so the window asks naming the invoice, and a deletion keeps
// the stock and the movements that hold it as the invoice holds them. Both sides, the invoice made
// by "Trasferisci nelle Fatture" or typed as a deferred invoice naming the note.
//
//   A: 20 in stock; the sales note 1 of 3 A to client 2 (20/12/2024) posted: A 17.
//   B: 10 in stock; the purchase note 1 of 5 B from supplier 1 (27/12/2024) posted: B 15.
//   Each note invoiced by a deferred invoice of 31/12/2024, posted (no stock moved).
//   Deleted, "Sì": the note gone, A 17 / B 15, "Ricalcola Quantità" and the inventory alike.
//   Deleted, "No": the note and its posting stay, A 17 / B 15.
//   Postings undone, "No": still posted, A 17 / B 15; "Sì": the user's choice, A 20 / B 10.
#include <gtest/gtest.h>

#include <string>

#include "documents/qoDdtCan.h"
#include "documents/qoDdtCanForm.h"
#include "warehouse/StradaMagProva.h"

namespace {

class StradaDdtFatturatoTest : public qortest::StradaMagTest {
 protected:
  // The deferred invoice 1 of 31/12/2024 typed by hand for the note of kind `nota`, its reference
  // line naming it as a user types it (the notes' kind is named "Ddt" here), and the note marked
  // "Trasferito" in its window.
  static void FatturaAMano(TipoDocumento nota) {
    const bool acquisto = nota == 6;
    Documento(acquisto ? 5 : 1, 1, 31, 12, 2024, acquisto ? 1 : 2, acquisto ? "B" : "A", acquisto ? 5 : 3, 10);
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(LeggiDocumento());
    RecRigaDoc* r = NuovaRiga();
    AzzeraRiga(r);
    r->Riga.Descrizione = std::string("DdT N. 01 del ") + (acquisto ? "27" : "20") + "/12/2024;";
    AccodaRiga(r);
    ASSERT_TRUE(SalvaDocumento(false));
    DocAttivo.TipoDocAttivo = nota;
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(SalvaTestateDocumenti({1}, [](RecChiaveDoc& k, RecTestataDoc& h) { h.Incassato = k.Incassato = 1; }));
  }
  // The note's cancellation window: "Cancella Documento (e Aggiornamenti)", or "Cancella solo gli
  // aggiornamenti".
  static void Cancella(TipoDocumento nota, bool soloAggiornamenti, bool si) {
    qortest::Script<TFormDdtCan>([soloAggiornamenti](TFormDdtCan& f) {
      if (soloAggiornamenti)
        f.BitBtn_agg.Click();
      else
        f.BitBtn1.Click();
    });
    qortest::Rispondi({si, true, true});
    ApriFinestraCancellaDdt(nota, soloAggiornamenti, true, 0, 2024, 1);
  }
};

TEST_F(StradaDdtFatturatoTest, AnInvoicedNoteKeepsTheStockTheInvoiceHolds) {
  struct Caso {
    const char* nome;
    TipoDocumento nota;
    bool trasferita;  // the invoice by "Trasferisci", else typed naming the note
    bool soloAggiornamenti;
    bool si;
    bool resta;          // the note still there
    bool registrata;     // its posting still there
    double giacenza;     // of its item, and "Ricalcola Quantità"'s
  };
  const Caso casi[] = {
      {"sales, transfer, deleted, yes", 2, true, false, true, false, false, 17},
      {"sales, transfer, deleted, no", 2, true, false, false, true, true, 17},
      {"sales, typed, deleted, yes", 2, false, false, true, false, false, 17},
      {"sales, transfer, undone, no", 2, true, true, false, true, true, 17},
      {"sales, typed, undone, no", 2, false, true, false, true, true, 17},
      {"sales, transfer, undone, yes", 2, true, true, true, true, false, 20},
      {"purchase, transfer, deleted, yes", 6, true, false, true, false, false, 15},
      {"purchase, typed, deleted, yes", 6, false, false, true, false, false, 15},
      {"purchase, transfer, deleted, no", 6, true, false, false, true, true, 15},
      {"purchase, transfer, undone, no", 6, true, true, false, true, true, 15},
      {"purchase, transfer, undone, yes", 6, true, true, true, true, false, 10},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    NoteDiDicembre();
    const bool acquisto = c.nota == 6;
    const std::string articolo = acquisto ? "B" : "A";
    if (c.trasferita) {
      Trasferisci(acquisto ? 12 : 5, 31, 12, 2024);
    } else {
      FatturaAMano(c.nota);
    }
    ModalDriver::Reset();
    ASSERT_EQ(Leggi(acquisto ? 5 : 1, 1).testata.SottoTipo, 10) << "a deferred invoice";
    ASSERT_EQ(Leggi(c.nota, 1).chiave.Incassato, 1);
    if (acquisto)
      RegistraAcquisto(5, 1, 2024);
    else
      Registra(1, 1, 2024);
    ASSERT_EQ(Valore(articolo, 22), acquisto ? 15 : 17) << "the invoice's posting moves no stock";
    ModalDriver::Reset();
    Cancella(c.nota, c.soloAggiornamenti, c.si);
    const std::vector<std::string> chiesto = MessaggiCon("Il DdT è fatturato con la fattura");
    ASSERT_EQ(chiesto.size(), 1u) << ::testing::PrintToString(qortest::Domande());
    EXPECT_NE(chiesto[0].find(acquisto ? "la fattura d'acquisto N. " : "la fattura N. "), std::string::npos) << chiesto[0];
    const Letto nota = Leggi(c.nota, 1);
    EXPECT_EQ(nota.esiste, c.resta);
    if (c.resta) EXPECT_EQ(nota.chiave.Aggiornamenti != 0, c.registrata);
    EXPECT_EQ(Valore(articolo, 22), c.giacenza);
    EXPECT_EQ(ValoreSuDisco(articolo, 22), c.giacenza);
    ModalDriver::Reset();
    RicalcolaQuantita(2024);
    EXPECT_EQ(ValoreSuDisco(articolo, 22), c.giacenza) << "\"Ricalcola Quantità\" agrees";
    if (!c.soloAggiornamenti) {
      ModalDriver::Reset();
      qortest::CalcolaInventario(2024);
      EXPECT_EQ(ValoreSuDisco(articolo, 40), c.giacenza) << "\"Calcola Dati per Inventario\" agrees";
    }
  }
}

}  // namespace
