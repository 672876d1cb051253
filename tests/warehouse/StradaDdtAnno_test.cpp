// Two roads of the warehouse over documents and windows, every figure worked out by hand:
//  - a December delivery note invoiced in January, across "Calcola Dati per Inventario", the
//    carry of the balances into the new year (of the inventory quantity or of "Quantità Attuale")
//    and "Ricalcola Quantità": the new year's current-quantity file and journal each count the
//    note's goods once, and the inventory and the carry name the note;
//  - several warehouses on an items archive whose fields after "Quantità Attuale" hold something
//    else ("Fornitori", "Data Ultima Fornitura"): a sale from each warehouse moves "Quantità
//    Attuale" only and says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoContAcq.h"
#include "platform/os/Clock.h"
#include "printing/qofattst.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Inventario.h"
#include "transfers/OrdProva.h"
#include "transfers/qoTrasfD.h"
#include "transfers/qoTrasfDForm.h"
#include "warehouse/qoPnMInv.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMInvWin.h"
#include "warehouse/StradaMagProva.h"

namespace StradaDdtAnno_test {
namespace {

using StradaDdtAnnoTest = qortest::StradaMagTest;

// A December delivery note invoiced in January; the balances carried on 2 January, before the
// invoice. Figures by hand:
//   purchase, item B: 10 bought in 2024 by invoice (journal and store), 5 by the supplier's note
//     of 27/12 (store only): 2024 inventory 10, "Quantità Attuale" 15. Carried 10 (inventory) or
//     15 (current): the 2025 current-quantity file gets 15 either way, the journal 10; the
//     supplier's invoice of 12/01 adds 5 to the journal only. 2025: "Ricalcola Quantità" 15,
//     inventory 15, stock 15 throughout.
//   sale, item A: 20 in stock in 2024; a note of 3 to client 2 on 20/12 (store 17, journal 20):
//     2024 inventory 20. Carried 20 or 17: the current-quantity file gets 17, the journal 20; the
//     invoice of 15/01 takes 3 from the journal. 2025: "Ricalcola Quantità" 17, inventory 17.
// Each invoice made by hand (a deferred invoice) or by "Trasferisci nelle Fatture".
struct Caso {
  int voce;          // carried quantity: 0 "Quantità Inventario", 1 "Quantità Attuale"
  bool trasferita;   // the invoice by "Trasferisci nelle Fatture", else by hand
  double riportoQ_A, riportoA_A, riportoQ_B, riportoA_B;  // carried into the 2025 files
};
class StradaDdtRiportoTest : public StradaDdtAnnoTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(StradaDdtRiportoTest, ADecemberNoteInvoicedInJanuaryIsCountedOnceInTheNewYear) {
  const Caso& c = GetParam();
  {
    NoteDiDicembre();
    EXPECT_EQ(ValoreSuDisco("A", 22), 17);
    EXPECT_EQ(ValoreSuDisco("B", 22), 15);

    // 2024's inventory: the journal's 20 and 10, the notes named.
    Oggi(31, 12, 2024);
    qortest::CalcolaInventario(2024);
    EXPECT_EQ(ValoreSuDisco("A", 40), 20);
    EXPECT_EQ(ValoreSuDisco("B", 40), 10);
    const std::vector<std::string> nominati = MessaggiCon("non ancora fatturati al 31/12/2024");
    ASSERT_EQ(nominati.size(), 1u);
    EXPECT_NE(nominati[0].find("vendita N. 01 del 20/12/2024 (Cliente 2)"), std::string::npos) << nominati[0];
    EXPECT_NE(nominati[0].find("acquisto N. 01 del 27/12/2024 (Fornitore 1)"), std::string::npos) << nominati[0];

    // The carry on 2 January 2025: the notes are still to invoice.
    Oggi(2, 1, 2025);
    qortest::Rispondi(true);
    qortest::RiportaSaldi(2025, c.voce);
    EXPECT_EQ(Riportato("A", true), c.riportoQ_A);
    EXPECT_EQ(Riportato("A", false), c.riportoA_A);
    EXPECT_EQ(Riportato("B", true), c.riportoQ_B);
    EXPECT_EQ(Riportato("B", false), c.riportoA_B);
    const std::vector<std::string> riporto = MessaggiCon("DdT del 2024 movimentati in magazzino");
    ASSERT_EQ(riporto.size(), 1u);
    EXPECT_NE(riporto[0].find("vendita N. 01 del 20/12/2024 (Cliente 2)"), std::string::npos) << riporto[0];

    // January: the invoices of the two notes.
    Oggi(15, 1, 2025);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
    if (c.trasferita) {
      Trasferisci(5, 15, 1, 2025);
      Trasferisci(12, 12, 1, 2025);
    } else {
      Documento(1, 1, 15, 1, 2025, 2, "A", 3, 10);
      Documento(5, 1, 12, 1, 2025, 1, "B", 5, 2);
    }
    Registra(1, 1, 2025);
    RegistraAcquisto(5, 1, 2025);
    EXPECT_EQ(ValoreSuDisco("A", 22), 17) << "the invoice moves no stock";
    EXPECT_EQ(ValoreSuDisco("B", 22), 15);

    // 2025: the current-quantity file and the journal agree with the store.
    RicalcolaQuantita(2025);
    EXPECT_EQ(ValoreSuDisco("A", 22), 17);
    EXPECT_EQ(ValoreSuDisco("B", 22), 15);
    qortest::CalcolaInventario(2025);
    EXPECT_EQ(ValoreSuDisco("A", 40), 17);
    EXPECT_EQ(ValoreSuDisco("B", 40), 15);
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, StradaDdtRiportoTest,
                         ::testing::Values(Caso{0, false, 17, 20, 15, 10}, Caso{1, false, 17, 20, 15, 10},
                                           Caso{0, true, 17, 20, 15, 10}, Caso{1, true, 17, 20, 15, 10}));

// The carry made again after the note's invoice. A December note posted to stock and invoiced by
// "Trasferisci nelle Fatture" (which marks it invoiced and names it in the invoice's reference
// line "<name> N. 01 del 20/12/2024;"), the invoice made in January 2025 or, for the sibling, on 30/12/2024. Steps:
// the carry of "Quantità Attuale" on 2 January, [the January invoice], the inventory of 2024, the
// carry of "Quantità Inventario" again, the carry of "Quantità Attuale" again; after each carry
// "Ricalcola Quantità" of 2025, after each carry made again the inventory of 2025. Figures by hand:
//   purchase, item B: 10 bought in 2024 (journal and store), 5 by the supplier's note "DF1" of
//     27/12 (store 15). Invoiced in January: on 31/12 the note was open, the 2024 journal holds 10;
//     every carry gives the current-quantity file 15 (10 + 5, or the 15 in the store) and the
//     journal 10 (the inventory's, or 15 less the note's 5), which the invoice brings to 15.
//     Invoiced in December: the note was closed on 31/12, the 2024 journal holds 15; every carry
//     gives 15 and 15.
//   sale, item A: 20 in stock, a note of 3 to client 2 on 20/12 (store 17). Invoiced in January:
//     journal 2024 20; each carry gives the current-quantity file 17 (20 - 3, or the 17 in the
//     store), the journal 20 (the inventory's, or 17 plus the note's 3), the invoice taking 3.
//     Invoiced in December: journal 2024 17; every carry 17 and 17.
// 2025 in every case: "Ricalcola Quantità" gives the store's 15 or 17, the inventory the same.
struct CasoFatturato {
  bool acquisto;
  bool gennaio;           // invoiced in January 2025, else on 30/12/2024
  const char* codice;
  double inventario2024;  // "Quantità Inventario" of 2024
  double riportoQ, riportoA;  // every carry into the 2025 files (current quantities, journal)
  double giacenza;        // the store; "Ricalcola Quantità" and the inventory of 2025
};
// Items A (20 in stock) and B (10 bought); one December note posted to stock: the supplier's
// "DF1" of 5 B on 27/12 (its number as typed, as the invoice's reference names it) or the client's
// of 3 A on 20/12.
class StradaDdtNotaTest : public StradaDdtAnnoTest {
 protected:
  void UnaNotaDiDicembre(bool acquisto) {
    ArticoliMagazzino({{{1, "A"}, {3, "Articolo A"}, {4, "PZ"}, {5, "22"}, {22, "20"}, {28, "6"}},
                       {{1, "B"}, {3, "Articolo B"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "6"}}});
    Movimento(MovCaricoManuale, 1, 1, 2024, "A", 20, 6);
    Movimento(MovCaricoImmediato, 2, 2, 2024, "B", 10, 6);
    if (acquisto) {
      ParametriDocumento = RecParametriDocumento{};
      ParametriDocumento.NumeroAlfanumerico = true;
      ASSERT_TRUE(ScriviFileParametriDocumento(CreaNomeFileSysDoc(6), "prova"));
      Documento(6, 1, 27, 12, 2024, 1, "B", 5);
      ASSERT_TRUE(LeggiDocumento());
      TestataDoc.NumeroDocTesto = "DF1";
      ASSERT_TRUE(SalvaTestataDocumento());
      RegistraAcquisto(6, 1, 2024);
      ParametriDocumento.NumeroAlfanumerico = false;
    } else {
      Documento(2, 1, 20, 12, 2024, 2, "A", 3);
      Registra(2, 1, 2024);
    }
  }
};
class StradaDdtFatturatoTest : public StradaDdtNotaTest, public ::testing::WithParamInterface<CasoFatturato> {};

TEST_P(StradaDdtFatturatoTest, ACarryMadeAgainCountsANoteOpenOnTheLastDayOfTheYear) {
  const CasoFatturato& c = GetParam();
  const std::string codice = c.codice;
  UnaNotaDiDicembre(c.acquisto);
  ASSERT_EQ(ValoreSuDisco(codice, 22), c.giacenza);
  // The invoice by "Trasferisci nelle Fatture", posted.
  auto fattura = [&](int g, int m, int a) {
    Oggi(g, m, a);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = a;
    Trasferisci(c.acquisto ? 12 : 5, g, m, a);
    if (c.acquisto)
      RegistraAcquisto(5, 1, a);
    else
      Registra(1, 1, a);
    DocAttivo.AnnoLavoro = a;
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(LeggiDocumento());
    EXPECT_EQ(TestataDoc.SottoTipo, 10);
    ASSERT_TRUE(ListaRigheDoc.PrimaRigaDoc);
    const std::string riferimento = ListaRigheDoc.PrimaRigaDoc->Riga.Descrizione;
    EXPECT_NE(riferimento.find(c.acquisto ? " N. DF1 del 27/12/2024;" : " N. 01 del 20/12/2024;"), std::string::npos)
        << riferimento;
    EXPECT_EQ(ValoreSuDisco(codice, 22), c.giacenza) << "the invoice moves no stock";
  };
  if (!c.gennaio) fattura(30, 12, 2024);
  auto riporta = [&](int voce, bool ancora) {
    SCOPED_TRACE(std::string(ancora ? "carried again, item " : "carried, item ") + std::to_string(voce));
    ModalDriver::Reset();
    // "Saldi già riportati"; at the first carry, the note not yet invoiced is still to invoice.
    if (ancora || c.gennaio) qortest::Rispondi(true);
    qortest::RiportaSaldi(2025, voce);
    EXPECT_EQ(Riportato(codice, true), c.riportoQ);
    EXPECT_EQ(Riportato(codice, false), c.riportoA);
    // The note is named while it counts.
    const std::vector<std::string> nominati = MessaggiCon("non ancora fatturati al 31/12/2024");
    ASSERT_EQ(nominati.size(), c.gennaio ? 1u : 0u);
    if (c.gennaio)
      EXPECT_NE(nominati[0].find(c.acquisto ? "acquisto N. DF1 del 27/12/2024 (Fornitore 1)"
                                            : "vendita N. 01 del 20/12/2024 (Cliente 2)"),
                std::string::npos)
          << nominati[0];
    // The current-quantity file rebuilt gives the store.
    RicalcolaQuantita(2025);
    EXPECT_EQ(ValoreSuDisco(codice, 22), c.giacenza);
  };
  Oggi(2, 1, 2025);
  riporta(1, false);
  if (c.gennaio) fattura(12, 1, 2025);

  // Last year's inventory, then both carries again.
  Oggi(20, 1, 2025);
  qortest::CalcolaInventario(2024);
  EXPECT_EQ(ValoreSuDisco(codice, 40), c.inventario2024);
  riporta(0, true);
  qortest::CalcolaInventario(2025);
  EXPECT_EQ(ValoreSuDisco(codice, 40), c.giacenza);
  riporta(1, true);
  qortest::CalcolaInventario(2025);
  EXPECT_EQ(ValoreSuDisco(codice, 40), c.giacenza);
}

INSTANTIATE_TEST_SUITE_P(Casi, StradaDdtFatturatoTest,
                         ::testing::Values(CasoFatturato{true, true, "B", 10, 15, 10, 15},
                                           CasoFatturato{true, false, "B", 15, 15, 15, 15},
                                           CasoFatturato{false, true, "A", 20, 17, 20, 17},
                                           CasoFatturato{false, false, "A", 17, 17, 17, 17}));

// A December note invoiced in December by "Trasferisci nelle Fatture" (a deferred invoice, marked
// and named in its reference line), the invoice not yet posted at the turn: its sale is in no
// journal, so the note is open on 31/12 like one not invoiced, until the invoice's posting writes
// the sale into 2024's journal, after which the carry is made again. Steps: the carry of
// "Quantità Attuale" on 2 January, the inventory of 2024 and the carry of "Quantità Inventario";
// on 20 January the invoice posted; the inventory of 2024, both carries again; the 2025 rebuilds.
// Figures by hand:
//   purchase, item B: 10 bought (journal and store), the note "DF1" of 5 on 27/12: store 15. Before the
//     posting: journal 2024 10, inventory 10; every carry 15 (current quantities) and 10 (journal).
//     After it: journal 2024 15, inventory 15; every carry 15 and 15.
//   sale, item A: 20 in stock, the note of 3 on 20/12: store 17. Before: journal 2024 20, inventory
//     20, carries 17 and 20. After: journal 2024 17, inventory 17, carries 17 and 17.
// 2025 at the end: "Ricalcola Quantità" and the inventory give the store's 15 or 17.
struct CasoNonRegistrata {
  bool acquisto;
  const char* codice;
  double inventarioPrima, riportoQPrima, riportoAPrima;  // before the invoice's posting
  double inventarioDopo, riportoQDopo, riportoADopo;     // after it
  double giacenza;
};
class StradaDdtNonRegistrataTest : public StradaDdtNotaTest,
                                   public ::testing::WithParamInterface<CasoNonRegistrata> {};

TEST_P(StradaDdtNonRegistrataTest, ANoteWhoseInvoiceIsNotYetPostedIsCarriedAsOpen) {
  const CasoNonRegistrata& c = GetParam();
  const std::string codice = c.codice;
  UnaNotaDiDicembre(c.acquisto);
  ASSERT_EQ(ValoreSuDisco(codice, 22), c.giacenza);
  Oggi(30, 12, 2024);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
  Trasferisci(c.acquisto ? 12 : 5, 30, 12, 2024);
  DocAttivo.TipoDocAttivo = c.acquisto ? 5 : 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(LeggiDocumento());
  ASSERT_EQ(TestataDoc.SottoTipo, 10);
  ASSERT_EQ(TestataDoc.Aggiornamenti, 0) << "the transfer posts nothing";

  auto riporta = [&](int voce, double q, double a) {
    SCOPED_TRACE("carried, item " + std::to_string(voce));
    ModalDriver::Reset();
    qortest::Rispondi(true);  // "Saldi già riportati" when it is
    qortest::RiportaSaldi(2025, voce);
    EXPECT_EQ(Riportato(codice, true), q);
    EXPECT_EQ(Riportato(codice, false), a) << ::testing::PrintToString(qortest::Domande());
  };
  Oggi(2, 1, 2025);
  riporta(1, c.riportoQPrima, c.riportoAPrima);
  const std::vector<std::string> nominati = MessaggiCon("non ancora fatturati al 31/12/2024");
  ASSERT_EQ(nominati.size(), 1u);
  EXPECT_NE(nominati[0].find(c.acquisto ? "acquisto N. DF1 del 27/12/2024 (Fornitore 1)"
                                        : "vendita N. 01 del 20/12/2024 (Cliente 2)"),
            std::string::npos)
      << nominati[0];
  qortest::CalcolaInventario(2024);
  EXPECT_EQ(ValoreSuDisco(codice, 40), c.inventarioPrima);
  riporta(0, c.riportoQPrima, c.riportoAPrima);

  // The invoice posted into 2024: its sale or load enters 2024's journal; the carries again.
  Oggi(20, 1, 2025);
  ModalDriver::Reset();
  qortest::Rispondi(true);
  if (c.acquisto)
    RegistraAcquisto(5, 1, 2024);
  else
    Registra(1, 1, 2024);
  EXPECT_EQ(ValoreSuDisco(codice, 22), c.giacenza) << "the invoice moves no stock";
  qortest::CalcolaInventario(2024);
  EXPECT_EQ(ValoreSuDisco(codice, 40), c.inventarioDopo);
  riporta(0, c.riportoQDopo, c.riportoADopo);
  riporta(1, c.riportoQDopo, c.riportoADopo);
  RicalcolaQuantita(2025);
  EXPECT_EQ(ValoreSuDisco(codice, 22), c.giacenza);
  qortest::CalcolaInventario(2025);
  EXPECT_EQ(ValoreSuDisco(codice, 40), c.giacenza);
}

INSTANTIATE_TEST_SUITE_P(Casi, StradaDdtNonRegistrataTest,
                         ::testing::Values(CasoNonRegistrata{true, "B", 10, 15, 10, 15, 15, 15, 15},
                                           CasoNonRegistrata{false, "A", 20, 17, 20, 17, 17, 17, 17}));

// "Calcola Dati per Inventario" and the carry of the balances walk the notes of every series of
// the sales and purchase notes; each kind is left on the series the user had, and the document in
// hand as it was, so the next note typed does not open, nor make its settings file, under the last
// series walked. By hand: notes in series A (December's two); then the sales notes on series B,
// the purchase notes on C, the orders on D, the invoices on A; the document in hand order 7 of
// 2024; after each window the same.
TEST_F(StradaDdtAnnoTest, TheInventoryAndTheCarryLeaveEachKindOnItsSeries) {
  for (TipoDocumento t : {2, 6}) {
    DocAttivo.TipoDocAttivo = t;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = false;
  }
  NoteDiDicembre();
  const struct {
    TipoDocumento tipo;
    int serie;
  } serie[] = {{1, 0}, {2, 1}, {3, 3}, {6, 2}};
  const struct {
    const char* finestra;
    std::function<void()> esegui;
  } finestre[] = {
      {"Calcola Dati per Inventario",
       [] {
         Oggi(31, 12, 2024);
         qortest::CalcolaInventario(2024);
       }},
      {"Riporto Saldi",
       [] {
         Oggi(2, 1, 2025);
         qortest::Rispondi(true);  // the notes are still to invoice
         qortest::RiportaSaldi(2025, 1);
       }},
  };
  for (const auto& f : finestre) {
    SCOPED_TRACE(f.finestra);
    ModalDriver::Reset();
    for (const auto& s : serie) {
      DocAttivo.TipoDocAttivo = s.tipo;
      ImpostaBollettario(s.serie);
    }
    DocAttivo.TipoDocAttivo = 3;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 7;
    f.esegui();
    EXPECT_EQ(DocAttivo.TipoDocAttivo, 3);
    EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
    EXPECT_EQ(DocAttivo.NumDocAttivo, 7);
    for (const auto& s : serie) {
      DocAttivo.TipoDocAttivo = s.tipo;
      EXPECT_EQ(LeggiBollettario(), s.serie) << "kind " << s.tipo;
    }
  }
}

// The supplier's note numbered as the supplier wrote it ("1": purchase documents keep the typed
// text), posted from its own window, while the inventory and the carry run after a sales window
// left its own numbering settings loaded. B: 10 bought by invoice in 2024, 5 by the note of 27/12:
// inventory 10, the note named as "1"; carried into 2025: the current-quantity file 10 + 5 = 15,
// the journal 10 (the note's invoice will bring its 5).
TEST_F(StradaDdtAnnoTest, ASupplierNoteNumberedAsTypedIsCarriedWhateverWindowRanLast) {
  ArticoliMagazzino({{{1, "B"}, {3, "Articolo B"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "6"}}});
  Movimento(MovCaricoImmediato, 2, 2, 2024, "B", 10, 6);
  ParametriDocumento = RecParametriDocumento{};
  ParametriDocumento.NumeroAlfanumerico = true;
  ASSERT_TRUE(ScriviFileParametriDocumento(CreaNomeFileSysDoc(6), "prova"));
  Documento(6, 1, 27, 12, 2024, 1, "B", 5);
  ASSERT_TRUE(LeggiDocumento());
  TestataDoc.NumeroDocTesto = "1";
  ASSERT_TRUE(SalvaTestataDocumento());
  RegistraAcquisto(6, 1, 2024);
  EXPECT_EQ(ValoreSuDisco("B", 22), 15);
  // A sales window was the last one open: its numbers are numeric.
  ParametriDocumento.NumeroAlfanumerico = false;

  Oggi(31, 12, 2024);
  qortest::CalcolaInventario(2024);
  EXPECT_EQ(ValoreSuDisco("B", 40), 10);
  const std::vector<std::string> nominati = MessaggiCon("non ancora fatturati al 31/12/2024");
  ASSERT_EQ(nominati.size(), 1u);
  EXPECT_NE(nominati[0].find("acquisto N. 1 del 27/12/2024 (Fornitore 1)"), std::string::npos) << nominati[0];
  EXPECT_FALSE(ParametriDocumento.NumeroAlfanumerico) << "the window's own settings are given back";

  Oggi(2, 1, 2025);
  qortest::Rispondi(true);  // the note is still to invoice
  qortest::RiportaSaldi(2025, 0);
  EXPECT_EQ(Riportato("B", true), 15);
  EXPECT_EQ(Riportato("B", false), 10);
}

// A supplier's note of 27/12/2024 still not invoiced two turns later. B: 10 bought by invoice in
// 2024, 5 by the note. Carried into 2025 ("Quantità Attuale"): current-quantity file 15, journal
// 10. Carried into 2026: "Quantità Attuale" gives the current-quantity file 15 and the journal
// 15 - 5 = 10; the inventory of 2025 (its journal, 10) carried gives the current-quantity file
// 10 + 5 = 15 and the journal 10. The note is named in each carry into 2026.
TEST_F(StradaDdtAnnoTest, ANoteOfAnEarlierYearStillOpenIsCountedByEveryLaterCarry) {
  ArticoliMagazzino({{{1, "B"}, {3, "Articolo B"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "6"}}});
  Movimento(MovCaricoImmediato, 2, 2, 2024, "B", 10, 6);
  Documento(6, 1, 27, 12, 2024, 1, "B", 5);
  RegistraAcquisto(6, 1, 2024);
  EXPECT_EQ(ValoreSuDisco("B", 22), 15);
  auto riportato = [](int anno, bool quantita) {
    double q = 0;
    if (!ApriPnotaMag(anno, true, quantita)) return -1.0;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
      if (TogliSpazi(m.CodArt) == "B" && TogliSpazi(m.NumDoc) == "DA_INV") q += m.Qta;
    ChiudiPnot(anno);
    return q;
  };
  Oggi(2, 1, 2025);
  qortest::Rispondi(true);  // the note is still to invoice
  qortest::RiportaSaldi(2025, 1);
  EXPECT_EQ(riportato(2025, true), 15);
  EXPECT_EQ(riportato(2025, false), 10);

  const struct {
    const char* come;
    int voce;
    double quantita, giornale;
  } casi[] = {{"\"Quantità Attuale\"", 1, 15, 10}, {"the inventory of 2025", 0, 15, 10}};
  Oggi(2, 1, 2026);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.come);
    ModalDriver::Reset();
    if (c.voce == 0) qortest::CalcolaInventario(2025);
    if (c.voce == 0) EXPECT_EQ(ValoreSuDisco("B", 40), 10);
    // The note still to invoice; "Saldi già riportati" the second time.
    qortest::Rispondi(true, c.voce == 1 ? 1 : 2);
    qortest::RiportaSaldi(2026, c.voce);
    EXPECT_EQ(riportato(2026, true), c.quantita);
    EXPECT_EQ(riportato(2026, false), c.giornale);
    const std::vector<std::string> nominati = MessaggiCon("non ancora fatturati al 31/12/2025");
    ASSERT_FALSE(nominati.empty());
    EXPECT_NE(nominati.back().find("del 27/12/2024"), std::string::npos) << nominati.back();
  }
}

// December's notes invoiced in December by deferred invoices typed by hand (one plain line of the
// item, no reference line, so no mark on the notes): the carry names the notes it is about to count
// as open before it writes anything, and the user marks them invoiced there. By hand:
//   purchase, item B: 10 bought in 2024, 5 by the supplier's note of 27/12 and its invoice of
//     30/12: store 15, journal 15, inventory 15.
//   sale, item A: 20 in stock, 3 by the note to client 2 of 20/12 and its invoice of 30/12: store
//     17, journal 17, inventory 17.
// Marked invoiced, no note is open: every carry, of "Quantità Inventario" or of "Quantità
// Attuale", into 2025 and again into 2026, brings 15 and 17 into both files; "Ricalcola
// Quantità" and the inventory of the new year give 15 and 17; the carry into 2026 names no note.
// Stopped at the question: nothing of 2025 is written.
struct CasoMarcati {
  const char* nome;
  int voce;                  // 0 "Quantità Inventario", 1 "Quantità Attuale"
  std::vector<int> bottoni;  // the answers: 1 Si, 2 No, 3 Tutti, 4 Annulla
};
class StradaDdtMarcatiTest : public StradaDdtAnnoTest, public ::testing::WithParamInterface<CasoMarcati> {};

TEST_P(StradaDdtMarcatiTest, NotesInvoicedByHandAreMarkedAtTheCarryAndNotCountedAgain) {
  const CasoMarcati& c = GetParam();
  {
    NoteDiDicembre();
    // The deferred invoices typed by hand on 30/12.
    Oggi(30, 12, 2024);
    Documento(1, 1, 30, 12, 2024, 2, "A", 3, 10);
    Registra(1, 1, 2024);
    Documento(5, 1, 30, 12, 2024, 1, "B", 5, 2);
    RegistraAcquisto(5, 1, 2024);
    EXPECT_EQ(ValoreSuDisco("A", 22), 17);
    EXPECT_EQ(ValoreSuDisco("B", 22), 15);

    Oggi(2, 1, 2025);
    if (c.voce == 0) qortest::CalcolaInventario(2024);
    ModalDriver::Reset();
    for (int b : c.bottoni) qortest::RispondiBottone(b);
    qortest::RiportaSaldi(2025, c.voce);
    const std::vector<std::string> domande = MessaggiCon("non sono segnati come fatturati");
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_NE(domande[0].find("vendita N. 01 del 20/12/2024 (Cliente 2)"), std::string::npos) << domande[0];
    EXPECT_NE(domande[0].find("acquisto N. 01 del 27/12/2024 (Fornitore 1)"), std::string::npos) << domande[0];
    if (c.bottoni.front() == 4) {
      EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, false)));
      EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, true)));
      CaricaParametriMulti();
      EXPECT_FALSE(AnnoInElencoRiportati(ParametriMulti.AnniSaldiRiportati, 2025));
      return;
    }
    // The notes carry the mark a transfer sets, in their keys and headers.
    for (TipoDocumento t : {2, 6}) {
      DocAttivo.TipoDocAttivo = t;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      DocAttivo.NumDocAttivo = 1;
      ASSERT_TRUE(LeggiDocumento());
      EXPECT_EQ(TestataDoc.Incassato, 1) << t;
      EXPECT_EQ(ChiaveDoc.Incassato, 1) << t;
    }
    for (int anno : {2025, 2026}) {
      SCOPED_TRACE(anno);
      if (anno == 2026) {
        Oggi(2, 1, 2026);
        if (c.voce == 0) qortest::CalcolaInventario(2025);
        ModalDriver::Reset();
        qortest::RiportaSaldi(2026, c.voce);
        EXPECT_TRUE(MessaggiCon("non sono segnati come fatturati").empty());
        EXPECT_TRUE(MessaggiCon("non ancora fatturati").empty());
      }
      auto riportato = [anno](const std::string& codice, bool quantita) {
        double q = 0;
        if (!ApriPnotaMag(anno, true, quantita)) return -1.0;
        RecMovMag m;
        for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
          if (TogliSpazi(m.CodArt) == codice && TogliSpazi(m.NumDoc) == "DA_INV") q += m.Qta;
        ChiudiPnot(anno);
        return q;
      };
      EXPECT_EQ(riportato("A", true), 17);
      EXPECT_EQ(riportato("A", false), 17);
      EXPECT_EQ(riportato("B", true), 15);
      EXPECT_EQ(riportato("B", false), 15);
      RicalcolaQuantita(anno);
      EXPECT_EQ(ValoreSuDisco("A", 22), 17);
      EXPECT_EQ(ValoreSuDisco("B", 22), 15);
      qortest::CalcolaInventario(anno);
      EXPECT_EQ(ValoreSuDisco("A", 40), 17);
      EXPECT_EQ(ValoreSuDisco("B", 40), 15);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, StradaDdtMarcatiTest,
                         ::testing::Values(CasoMarcati{"inventory carried, both marked with Tutti", 0, {2, 3}},
                                           CasoMarcati{"current quantity carried, each marked with Si", 1, {2, 1, 1}},
                                           CasoMarcati{"stopped at the question", 1, {4}}));

// December's notes invoiced in December by deferred invoices typed by hand that name them in a
// reference line ("DdT N. 01 del 20/12/2024;", as the user types it), the notes not marked. The
// carry's question proposes them as invoiced, so "Sì" (the answer of whoever does not know) marks
// them and counts them closed. By hand, as for the notes marked by the user: A 17 and 17, B 15
// and 15 in both 2025 files; the carry into 2026 asks nothing. Then a note of 27/12/2024 never
// invoiced, carried into 2025 and again into 2026: the question names its own year, 2024, never the
// year closed, and shows whole.
TEST_F(StradaDdtAnnoTest, ANoteNamedByATypedDeferredInvoiceIsProposedAsInvoiced) {
  NoteDiDicembre();
  Oggi(30, 12, 2024);
  auto fattura = [](TipoDocumento tipo, int32_t destinatario, const std::string& riferimento, const std::string& codice,
                    double q) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    qortest::DocumentoProva p(1);
    p.Destinatario(destinatario, (tipo == 5 ? "Fornitore " : "Cliente ") + std::to_string(destinatario))
        .NumeroStampato()
        .Data(30, 12, 2024);
    p.Testata([](RecTestataDoc& t) { t.SottoTipo = 10; });
    p.Riga({"", 0, 0, riferimento, 0});
    p.Riga({codice, q, 10, "Articolo " + codice, 22});
    ASSERT_TRUE(p.Salva());
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  };
  fattura(1, 2, "DdT N. 01 del 20/12/2024;", "A", 3);
  Registra(1, 1, 2024);
  fattura(5, 1, "DdT N. 01 del 27/12/2024;", "B", 5);
  RegistraAcquisto(5, 1, 2024);
  Oggi(2, 1, 2025);
  ModalDriver::Reset();
  qortest::Rispondi(true);
  qortest::RiportaSaldi(2025, 1);
  const std::vector<std::string> domande = MessaggiCon("nominati in una fattura differita");
  ASSERT_EQ(domande.size(), 1u) << ::testing::PrintToString(qortest::Domande());
  EXPECT_NE(domande[0].find("I seguenti DdT del 2024"), std::string::npos) << domande[0];
  EXPECT_NE(domande[0].find("vendita N. 01 del 20/12/2024 (Cliente 2)"), std::string::npos) << domande[0];
  EXPECT_NE(domande[0].find("acquisto N. 01 del 27/12/2024 (Fornitore 1)"), std::string::npos) << domande[0];
  EXPECT_TRUE(MessaggiCon("non sono segnati come fatturati:").empty());
  EXPECT_EQ(Riportato("A", true), 17);
  EXPECT_EQ(Riportato("A", false), 17);
  EXPECT_EQ(Riportato("B", true), 15);
  EXPECT_EQ(Riportato("B", false), 15);
  for (TipoDocumento t : {2, 6}) {
    DocAttivo.TipoDocAttivo = t;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 1;
    ASSERT_TRUE(LeggiDocumento());
    EXPECT_EQ(ChiaveDoc.Incassato, 1) << t;
  }
  Oggi(2, 1, 2026);
  ModalDriver::Reset();
  qortest::RiportaSaldi(2026, 1);
  EXPECT_TRUE(MessaggiCon("fatturati").empty()) << ::testing::PrintToString(qortest::Domande());
}

TEST_F(StradaDdtAnnoTest, TheCarrysQuestionNamesTheNotesOwnYear) {
  ArticoliMagazzino({{{1, "B"}, {3, "Articolo B"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "6"}}});
  Movimento(MovCaricoImmediato, 2, 2, 2024, "B", 10, 6);
  Documento(6, 1, 27, 12, 2024, 1, "B", 5);
  RegistraAcquisto(6, 1, 2024);
  for (int anno : {2025, 2026}) {
    SCOPED_TRACE(anno);
    Oggi(2, 1, anno);
    ModalDriver::Reset();
    qortest::Rispondi(true);  // the note still to invoice
    qortest::RiportaSaldi(anno, 1);
    const std::vector<std::string> domande = MessaggiCon("non sono segnati come fatturati");
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0].find("I seguenti DdT del 2024, movimentati"), 0u) << domande[0];
    EXPECT_NE(domande[0].find("al 31/12/" + std::to_string(anno - 1)), std::string::npos) << domande[0];
    const std::vector<std::string> dopo = MessaggiCon("movimentati in magazzino e non ancora fatturati al 31/12/");
    ASSERT_FALSE(dopo.empty());
    EXPECT_EQ(dopo.back().find("DdT del 2024 movimentati"), 0u) << dopo.back();
  }
}

// The items archive set to 2 warehouses while the fields after "Quantità Attuale" are "Fornitori"
// and "Data Ultima Fornitura". A sale from warehouse 2 of 3 VITE6 (stock 10, last supply
// 10/04/2026) and one from warehouse 1 of 4 DADO6 (stock 8, no supplier): "Quantità Attuale" 7 and
// 4, the two fields as they were, one message per posting naming them.
TEST_F(StradaDdtAnnoTest, WarehouseFieldsThatHoldSomethingElseAreLeftAlone) {
  Oggi(20, 4, 2026);
  ArticoliMagazzino({{{1, "VITE6"}, {3, "Vite 6"}, {22, "10"}, {24, "10/04/2026"}},
                     {{1, "DADO6"}, {3, "Dado 6"}, {22, "8"}}});
  ArchArticoli->DAT.NumMagazzini = 2;
  struct Vendita {
    int32_t numero;
    const char* codice;
    double quantita;
    int magazzino;
    double giacenza;
  } vendite[] = {{1, "VITE6", 3, 2, 7}, {2, "DADO6", 4, 1, 4}};
  for (const Vendita& v : vendite) {
    SCOPED_TRACE(v.codice);
    ModalDriver::Reset();
    Documento(2, v.numero, 20, 4, 2026, 1, v.codice, v.quantita, 0, v.magazzino);
    Registra(2, v.numero, 2026);
    EXPECT_EQ(ValoreSuDisco(v.codice, 22), v.giacenza);
    const std::vector<std::string> avvisi = MessaggiCon("Quantità dei magazzini non aggiornate");
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("(\"Fornitori\", \"Data Ultima Fornitura\") non sono quantità numeriche"),
              std::string::npos)
        << avvisi[0];
  }
  EXPECT_EQ(Testo("VITE6", 24), "10/04/2026");
  EXPECT_EQ(Testo("VITE6", 23), "");
  EXPECT_EQ(Testo("DADO6", 23), "");
  EXPECT_EQ(Testo("DADO6", 24), "");
  // The per-warehouse inventory refuses too, and writes nothing.
  ModalDriver::Reset();
  OpzioniInventario o;
  o.Anno = 2026;
  o.Quantita = 3;
  o.Magazzino = 2;
  EXPECT_FALSE(CalcolaDatiInventario(o, false));
  EXPECT_EQ(MessaggiCon("non sono quantità numeriche: nessun campo aggiornato").size(), 1u);
  EXPECT_EQ(Testo("VITE6", 24), "10/04/2026");
}

}  // namespace
}  // namespace StradaDdtAnno_test
