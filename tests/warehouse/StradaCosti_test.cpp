// The items' costs along the roads a small firm takes in a month, every figure worked out by hand:
//  - a supplier's deferred invoice of several delivery notes, one line per note as "Trasferisci
//    nelle Fatture" makes it, against the same invoice typed with one merged line, and its undo;
//  - "Calcola Dati per Inventario" up to a past date with "Aggiornare anche gli altri campi".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoglPnoM.h"
#include "documents/qoCancDc.h"
#include "documents/qoFtCanc.h"
#include "support/DocumentoProva.h"
#include "warehouse/StradaMagProva.h"
#include "warehouse/qoCanPnM.h"

namespace StradaCosti_test {
namespace {

class StradaCostiTest : public qortest::StradaMagTest {
 protected:
  void SetUp() override {
    StradaMagTest::SetUp();
    hook_ = CancellaMovimentiDocMag;
    CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
  }
  void TearDown() override {
    CancellaMovimentiDocMag = hook_;
    StradaMagTest::TearDown();
  }
  // A purchase document of supplier 1 dated g/03/2024: one line per (code, quantity, price).
  static void Acquisto(TipoDocumento tipo, int32_t numero, int g, int sottoTipo,
                       const std::vector<std::tuple<std::string, double, double>>& righe) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    qortest::DocumentoProva p(numero);
    p.Destinatario(1, "Fornitore 1").NumeroStampato().Data(g, 3, 2024);
    p.Testata([sottoTipo](RecTestataDoc& t) { t.SottoTipo = static_cast<uint8_t>(sottoTipo); });
    for (const auto& [codice, q, prezzo] : righe) p.Riga({codice, q, prezzo, "Articolo " + codice, 22});
    ASSERT_TRUE(p.Salva());
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  }
  // "Cancella solo gli aggiornamenti" of purchase invoice n with the warehouse ticked.
  static void AnnullaFattura(int32_t n) {
    DocAttivo.TipoDocAttivo = 5;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = n;
    SceltaCancellaFt s;
    s.Magazzino = true;
    ASSERT_TRUE(EseguiCancellaFattura(s, true));
  }
  TCancellaMovimentiDocMag hook_;
};

// Item A: 10 in stock at "Costo Medio Attuale" 2,00; item B: 100 at 2,00. The supplier's notes
// load the goods, its deferred invoice prices them. By hand:
//   two notes of A, 4 and 3, invoiced at 2,80: (10 x 2,00 + 7 x 2,80) / 17 = 39,60 / 17 = 2,329;
//   ten notes of B, 10 each, invoiced at 3,00: (100 x 2,00 + 100 x 3,00) / 200 = 2,5;
//   the same two notes of A invoiced by one merged line of 7 at 2,80: 2,329.
// The invoice's postings undone: the averages found before it, 2 as typed.
TEST_F(StradaCostiTest, AnInvoiceOfSeveralNotesWeighsEveryNoteAgainstTheStockBeforeThem) {
  struct Caso {
    const char* nome;
    std::string codice;
    std::vector<double> note;  // each note's quantity
    double prezzo;
    bool trasferita;           // by "Trasferisci nelle Fatture", else one merged line typed
    double giacenza, medio;    // once posted
  };
  const Caso casi[] = {
      {"two notes, transferred", "A", {4, 3}, 2.80, true, 17, 2.329},
      {"ten notes, transferred", "B", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 3, true, 200, 2.5},
      {"two notes, one merged line", "A", {4, 3}, 2.80, false, 17, 2.329},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    ArticoliMagazzino({{{1, "A"}, {3, "Articolo A"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "2"}, {52, "2"}},
                       {{1, "B"}, {3, "Articolo B"}, {4, "PZ"}, {5, "22"}, {22, "100"}, {28, "2"}, {52, "2"}}},
                      false, {{52, 14}});
    int32_t n = 0;
    double totale = 0;
    for (double q : c.note) {
      Acquisto(6, ++n, 5, 1, {{c.codice, q, c.prezzo}});
      RegistraAcquisto(6, n, 2024);
      totale += q;
    }
    ASSERT_EQ(ValoreSuDisco(c.codice, 22), c.giacenza);
    if (c.trasferita) {
      Trasferisci(12, 20, 3, 2024);
      DocAttivo.TipoDocAttivo = 5;
      DocAttivo.NumDocAttivo = 1;
      ASSERT_TRUE(LeggiDocumento());
      ASSERT_EQ(TestataDoc.SottoTipo, 10);
      size_t righe = 0;
      for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
        if (TogliSpazi(r->Riga.Codice) == c.codice) ++righe;
      ASSERT_EQ(righe, c.note.size()) << "one line per note";
    } else {
      Acquisto(5, 1, 20, 10, {{c.codice, totale, c.prezzo}});
    }
    RegistraAcquisto(5, 1, 2024);
    EXPECT_EQ(ValoreSuDisco(c.codice, 22), c.giacenza) << "the invoice moves no stock";
    EXPECT_NEAR(ValoreSuDisco(c.codice, 52), c.medio, 0.0005);
    AnnullaFattura(1);
    EXPECT_EQ(ValoreSuDisco(c.codice, 22), c.giacenza);
    EXPECT_EQ(Testo(c.codice, 52), "2") << "the text it held, to its last decimal";
    TearDown();
  }
  SetUp();
}

// On 22/04/2024, "Calcola Dati per Inventario" up to 31/03/2024 with "Aggiornare anche gli altri
// campi": the journal of item A: 40 loaded at 2,60 on 10/01, 3 sold for 8,00 on 20/03, 10 loaded at
// 3,50 on 10/04, 2 sold for 6,00 on 15/04; its running figures, today's, loaded 50 for 139,00 and
// sold 5 for 14,00. By hand: the inventory of 31/03 is 37 at 104,00 / 40 = 2,60; the running
// figures stay 50 / 139,00 and 5 / 14,00, and the end message says why. The whole year (to today)
// with the box: the journal's 50 / 139,00 and 5 / 14,00, written, and only "Aggiornamento terminato".
TEST_F(StradaCostiTest, AnInventoryAtAPastDateWritesTheInventoryFieldsOnly) {
  struct Caso {
    const char* nome;
    bool allaData;
    double inventario, costo;
    double caricoQ, caricoV, vendutoQ, vendutoV;  // after the run
    bool avviso;
  };
  const Caso casi[] = {
      {"up to 31/03", true, 37, 2.6, 50, 139, 5, 14, true},
      {"the whole year", false, 45, 139.0 / 50, 50, 139, 5, 14, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    // The running figures typed apart from the journal's, so a rewrite shows.
    ArticoliMagazzino({{{1, "A"}, {3, "Articolo A"}, {4, "PZ"}, {5, "22"}, {22, "45"}, {28, "3,5"},
                        {32, "51"}, {33, "140"}, {34, "6"}, {35, "15"}}},
                      true);
    auto movimento = [](int tipo, int g, int m, double q, double costo, double prezzo) {
      RecMovMag r;
      r.TipoMov = static_cast<uint16_t>(tipo);
      r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = 2024;
      r.CodArt = "A";
      r.DescrArt = "Articolo A";
      r.Qta = q;
      r.Costo = costo;
      r.Importo = prezzo;
      r.NumDoc = "1";
      ASSERT_TRUE(ScriviMovimentoMag(r, false));
    };
    movimento(MovCaricoImmediato, 10, 1, 40, 2.6, 0);
    movimento(MovVenditaImmediata, 20, 3, 3, 2.6, 8.0 / 3);
    movimento(MovCaricoImmediato, 10, 4, 10, 3.5, 0);
    movimento(MovVenditaImmediata, 15, 4, 2, 2.6, 3);
    Oggi(22, 4, 2024);
    ModalDriver::Reset();
    qortest::Script<TFormPnMInv>([&](TFormPnMInv& f) {
      f.CheckBox_mod.Checked = true;
      f.RadioGroup1.ItemIndex = 0;
      f.OpzioneClick(&f.RadioGroup1);
      f.RadioGroup2.ItemIndex = 0;
      f.CheckBox1.Checked = false;
      f.CheckBox_AggAna.Checked = true;
      f.SpinEdit1.Value = 2024;
      f.CheckBox2.Checked = !c.allaData;
      f.OpzioneClick(&f.CheckBox2);
      if (c.allaData) f.DateTimePicker1.Date = CodificaData(31, 3, 2024);
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriInventarioMagazzino(0, 0, 0, 0);
    EXPECT_NEAR(ValoreSuDisco("A", 40), c.inventario, 1e-9);
    EXPECT_NEAR(ValoreSuDisco("A", 41), c.costo, 0.0005);
    EXPECT_NEAR(ValoreSuDisco("A", 32), c.allaData ? 51 : c.caricoQ, 1e-9) << "today's figure when up to a date";
    EXPECT_NEAR(ValoreSuDisco("A", 33), c.allaData ? 140 : c.caricoV, 1e-9);
    EXPECT_NEAR(ValoreSuDisco("A", 34), c.allaData ? 6 : c.vendutoQ, 1e-9);
    EXPECT_NEAR(ValoreSuDisco("A", 35), c.allaData ? 15 : c.vendutoV, 1e-9);
    const std::vector<std::string> fine = MessaggiCon("Aggiornamento terminato");
    ASSERT_EQ(fine.size(), 1u);
    EXPECT_EQ(fine[0].find("non sono stati aggiornati") != std::string::npos, c.avviso) << fine[0];
    if (c.avviso) EXPECT_NE(fine[0].find("31/03/2024"), std::string::npos) << fine[0];
    TearDown();
  }
  SetUp();
}

}  // namespace
}  // namespace StradaCosti_test
