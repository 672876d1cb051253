// The warehouse journal's own tools on journals the postings wrote, every figure worked out by
// hand and read back from the files:
//  - "Riscrivi Prima Nota" deleting by number: the current-quantity file, numbered apart (it also
//    holds an item inserted with its stock), loses the same registrations as the journal;
//  - a registration whose date only is corrected, in "Modifica Dati Prima Nota Magazzino" or in
//    the journal grid, keeps its stored figures and the posting's item rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "support/Finestre.h"
#include "support/Inventario.h"
#include "warehouse/StradaMagProva.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnMmod.h"
#include "warehouse/qoPnMmodForm.h"
#include "warehouse/qoPnMqmd.h"
#include "warehouse/qoPnMqmdForm.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

namespace StradaStrumentiMag_test {
namespace {

class StradaStrumentiTest : public qortest::StradaMagTest {
 protected:
  void SetUp() override {
    StradaMagTest::SetUp();
    Oggi(1, 3, 2025);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
  }
  void TearDown() override {
    LiberaFinestraCanPnM();
    StradaMagTest::TearDown();
  }
  // A year's file as "code kind quantity" per registration, in record order.
  static std::vector<std::string> Registrazioni(bool quantita, int anno = 2025) {
    std::vector<std::string> v;
    if (!ApriPnotaMag(anno, true, quantita)) return v;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
      v.push_back(TogliSpazi(m.CodArt) + " " + std::to_string(m.TipoMov) + " " + FormattaNumero(1, false, m.Qta));
    ChiudiPnot(anno);
    return v;
  }
  static RecMovMag Registrazione(int32_t n) {
    RecMovMag m;
    EXPECT_TRUE(ApriPnotaMag(2025, true, false));
    LeggiMovimentoMag(n, m);
    ChiudiPnot(2025);
    return m;
  }
};

// Item D inserted on 1/3 with 5 in stock (the element window's kind 8, in the current-quantity file
// only); C loaded with 10 on 2/3 by an invoice; C sold 1 (invoice 1, 3/3); D sold 2 (invoice 2,
// 4/3). The journal holds 1 C load, 2 C sale, 3 D sale; the current-quantity file 1 D insert,
// 2 C load, 3 C sale, 4 D sale. "Elimina anche le registrazioni" by "da numero"/"a numero" of the
// journal, then "Ricalcola Quantità". By hand:
//   2..2 (C's sale): journal C load, D sale; current-quantity file D 8, C load, D sale; C 10, D 3.
//   1..1 (C's load): journal C sale, D sale; quantities D 8, C sale, D sale; C -1, D 3.
//   3..3 (D's sale): journal C load, C sale; quantities D 8, C load, C sale; C 9, D 5.
//   1..3 (all): journal empty; quantities D 8 only; C 0, D 5.
struct CasoNumeri {
  int da, a;
  std::vector<std::string> giornale, quantita;
  double c, d;
};
class StradaRiscritturaTest : public StradaStrumentiTest, public ::testing::WithParamInterface<CasoNumeri> {};

TEST_P(StradaRiscritturaTest, ARewriteByNumberDeletesTheSameRegistrationsFromBothFiles) {
  const CasoNumeri& c = GetParam();
  {
    ArticoliMagazzino({{{1, "C"}, {3, "Articolo C"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "6"}},
                       {{1, "D"}, {3, "Articolo D"}, {4, "PZ"}, {5, "22"}, {22, "5"}, {28, "6"}}});
    // The element window's movement of an item inserted with its stock.
    RegistraVariazioneQta(8, 1, 3, 2025, "", "", "5", "D", "Articolo D", "PZ", "", "Inserisci in Anagrafica");
    Movimento(MovCaricoImmediato, 2, 3, 2025, "C", 10, 6);
    // Invoices that take the goods out (sub-type 11), posted from their print window.
    Documento(1, 1, 3, 3, 2025, 2, "C", 1, 11);
    Registra(1, 1, 2025);
    Documento(1, 2, 4, 3, 2025, 2, "D", 2, 11);
    Registra(1, 2, 2025);
    ASSERT_EQ(Registrazioni(false), (std::vector<std::string>{"C 1 10", "C 4 1", "D 4 2"}));
    ASSERT_EQ(Registrazioni(true),
              (std::vector<std::string>{"D 8 5", "C 1 10", "C 4 -1", "D 4 -2"}));

    qortest::Script<TFormCanPnM>([&](TFormCanPnM& f) {
      f.SpinEdit1.Value = 2025;
      f.CheckBox4.Checked = true;   // "Elimina anche le registrazioni (utilizzando AND)"
      f.CheckBox11.Checked = true;  // "da numero"
      f.SpinEdit2.Value = c.da;
      f.SpinEdit3.Value = c.a;
      f.BitBtn1.Click();
    });
    ApriCancellaPnotaMag(1, 0);
    EXPECT_EQ(Registrazioni(false), c.giornale);
    EXPECT_EQ(Registrazioni(true), c.quantita);
    RicalcolaQuantita(2025);
    EXPECT_EQ(ValoreSuDisco("C", 22), c.c);
    EXPECT_EQ(ValoreSuDisco("D", 22), c.d);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, StradaRiscritturaTest,
    ::testing::Values(CasoNumeri{2, 2, {"C 1 10", "D 4 2"}, {"D 8 5", "C 1 10", "D 4 -2"}, 10, 3},
                      CasoNumeri{1, 1, {"C 4 1", "D 4 2"}, {"D 8 5", "C 4 -1", "D 4 -2"}, -1, 3},
                      CasoNumeri{3, 3, {"C 1 10", "C 4 1"}, {"D 8 5", "C 1 10", "C 4 -1"}, 9, 5},
                      CasoNumeri{1, 3, {}, {"D 8 5"}, 0, 5}));

// Item D made on 1/3 with 5 in stock as the element window now makes it: its opening load in both
// files (journal kind 2, current quantities kind 8); D sold 2 (invoice, 4/3). By hand: the journal
// holds 1 D load 5, 2 D sale 2; the current-quantity file 1 D insert 5, 2 D sale -2. Deleting the
// opening load, "da numero" 1 to 1 or by date 1/3 to 1/3 and kind 2 ("C-man"), takes it out of the
// journal and its insert out of the current quantities: both files then hold the sale alone, and
// "Ricalcola Quantità" gives -2, the journal's stock.
TEST_F(StradaStrumentiTest, ARewriteTakesANewItemsOpeningLoadOutOfBothFiles) {
  for (const bool perNumero : {true, false}) {
    SCOPED_TRACE(perNumero ? "da numero" : "per data e tipo");
    TearDown();
    SetUp();
    ArticoliMagazzino({{{1, "D"}, {3, "Articolo D"}, {4, "PZ"}, {5, "22"}, {22, "5"}, {28, "6"}}});
    std::string testo = ArchArticoli->PE->STR_ELEM.s;
    RegistraCaricoIniziale(ArchArticoli, testo, CaricoIniziale{5, 6}, 1, 3, 2025);
    Documento(1, 1, 4, 3, 2025, 2, "D", 2, 11);
    Registra(1, 1, 2025);
    ASSERT_EQ(Registrazioni(false), (std::vector<std::string>{"D 2 5", "D 4 2"}));
    ASSERT_EQ(Registrazioni(true), (std::vector<std::string>{"D 8 5", "D 4 -2"}));
    qortest::Script<TFormCanPnM>([perNumero](TFormCanPnM& f) {
      f.SpinEdit1.Value = 2025;
      f.CheckBox4.Checked = true;  // "Elimina anche le registrazioni (utilizzando AND)"
      if (perNumero) {
        f.CheckBox11.Checked = true;  // "da numero"
        f.SpinEdit2.Value = 1;
        f.SpinEdit3.Value = 1;
      } else {
        f.CheckBox1.Checked = true;  // the kind
        f.RadioGroup2.ItemIndex = MovCaricoManuale;
        f.CheckBox2.Checked = true;  // the dates
        f.DateTimePicker1.Date = EncodeDate(2025, 3, 1);
        f.DateTimePicker2.Date = EncodeDate(2025, 3, 1);
      }
      f.BitBtn1.Click();
    });
    ApriCancellaPnotaMag(1, 0);
    EXPECT_EQ(Registrazioni(false), (std::vector<std::string>{"D 4 2"}));
    EXPECT_EQ(Registrazioni(true), (std::vector<std::string>{"D 4 -2"}));
    RicalcolaQuantita(2025);
    EXPECT_EQ(ValoreSuDisco("D", 22), -2);
  }
}

// A sale of 100 at 9,207 net (or, with VAT-included prices, 8,114754: 9,90 with 22 %) and a load
// of 200 at 5,91945 net (10 less 40,8055 %) in the journal as the postings wrote them; prices show
// two decimals, costs and percentages three. Only the date is corrected, by a day, in the edit
// window or in the journal grid; then "Calcola Dati per Inventario" with the other fields. By
// hand: sold value 100 x 9,207 = 920,70 (100 x 8,114754 = 811,48), loaded value 200 x 5,91945 =
// 1.183,89; the stored figures and the posting's item rule unchanged.
TEST_F(StradaStrumentiTest, CorrectingTheDateKeepsTheFiguresThatWereNotTyped) {
  struct Caso {
    const char* nome;
    bool griglia;
    double prezzo;
    const char* venduto;
  } casi[] = {
      {"edit window", false, 9.207, "920,70"},
      {"journal grid", true, 9.207, "920,70"},
      {"edit window, VAT-included prices", false, 8.114754, "811,48"},
      {"journal grid, VAT-included prices", true, 8.114754, "811,48"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DeleteFile(PercorsoPnotaMag(2025, false));
    ModalDriver::Reset();
    ArticoliMagazzino({{{1, "V"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}, {22, "100"}}}, true);
    auto scrivi = [](int tipo, int giorno, double qta, double importo, double costo, double sconto) {
      RecMovMag m;
      m.TipoMov = static_cast<uint16_t>(tipo);
      m.Giorno = static_cast<uint16_t>(giorno), m.Mese = 2, m.Anno = 2025;
      m.CodArt = "V";
      m.DescrArt = "Vite";
      m.Qta = qta, m.Importo = importo, m.Costo = costo, m.Sconto = sconto;
      m.NumDoc = "7";
      m.RegolaArticolo = kRegolaArticoloEsatta;
      ASSERT_TRUE(ScriviMovimentoMag(m, false));
    };
    scrivi(MovCaricoImmediato, 2, 200, 0, 5.91945, 40.8055);
    scrivi(MovVenditaImmediata, 3, 100, c.prezzo, 5.91945, 0);
    for (int32_t n : {1, 2}) {
      const RecMovMag prima = Registrazione(n);
      if (c.griglia) {
        TFormPnotaM f;
        f.SpinEdit_Anno.Value = 2025;
        StatoPnotaM.AnnoMostrato = 2025;
        InizializzaPnotaMag(f);
        CaricaPaginaPnotaMag(f);
        f.CheckBox1.Checked = true;  // "Modifica"
        int riga = 1;
        while (riga < f.JvSg.RowCount && f.JvSg.Cells(ColPmNumero, riga) != std::to_string(n)) ++riga;
        ASSERT_LT(riga, f.JvSg.RowCount);
        ASSERT_TRUE(f.JvSg.SelectCell(ColPmData, riga));
        f.JvSg.Cells(ColPmData, riga) = FormattaData(prima.Giorno + 1, 2, 2025);
        uint16_t invio = VK_RETURN;
        f.JvSgKeyDown(&f.JvSg, invio, {});
      } else {
        qortest::Script<TFormPnMmod>([&](TFormPnMmod& f) {
          f.DateTimePicker1.Date = EncodeDate(2025, 2, prima.Giorno + 1);
          f.BitBtn1.Click();
        });
        EXPECT_TRUE(ApriModificaMovimentoMag(n, 2025));
      }
      const RecMovMag dopo = Registrazione(n);
      EXPECT_EQ(dopo.Giorno, prima.Giorno + 1) << "the date typed is stored";
      EXPECT_EQ(dopo.Qta, prima.Qta);
      EXPECT_EQ(dopo.Importo, prima.Importo);
      EXPECT_EQ(dopo.Costo, prima.Costo);
      EXPECT_EQ(dopo.Sconto, prima.Sconto);
      EXPECT_EQ(dopo.RegolaArticolo, kRegolaArticoloEsatta);
    }
    qortest::CalcolaInventario(2025, true);
    EXPECT_EQ(Testo("V", 35), c.venduto);
    EXPECT_EQ(Testo("V", 33), "1 183,89");
  }
}

// A figure typed is read as typed: the sale's price corrected to 9,5 in the grid and the quantity
// to 50 in the edit window; the figures beside it keep their decimals.
TEST_F(StradaStrumentiTest, AFigureTypedIsStoredAsTyped) {
  ArticoliMagazzino({{{1, "V"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}, {22, "100"}}});
  RecMovMag m;
  m.TipoMov = MovVenditaImmediata;
  m.Giorno = 3, m.Mese = 2, m.Anno = 2025;
  m.CodArt = "V";
  m.Qta = 100, m.Importo = 9.207, m.Costo = 5.91945, m.Sconto = 40.8055;
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  TFormPnotaM f;
  f.SpinEdit_Anno.Value = 2025;
  StatoPnotaM.AnnoMostrato = 2025;
  InizializzaPnotaMag(f);
  CaricaPaginaPnotaMag(f);
  f.CheckBox1.Checked = true;
  ASSERT_TRUE(f.JvSg.SelectCell(ColPmPrezzo, 1));
  f.JvSg.Cells(ColPmPrezzo, 1) = "9,5";
  uint16_t invio = VK_RETURN;
  f.JvSgKeyDown(&f.JvSg, invio, {});
  RecMovMag dopo = Registrazione(1);
  EXPECT_EQ(dopo.Importo, 9.5);
  EXPECT_EQ(dopo.Costo, 5.91945);
  EXPECT_EQ(dopo.Sconto, 40.8055);
  qortest::Script<TFormPnMmod>([](TFormPnMmod& w) {
    w.Edit3.Text = "50";
    w.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriModificaMovimentoMag(1, 2025));
  dopo = Registrazione(1);
  EXPECT_EQ(dopo.Qta, 50);
  EXPECT_EQ(dopo.Importo, 9.5);
  EXPECT_EQ(dopo.Costo, 5.91945);
}

// The sibling window on the current-quantity file ("Modifica" of one of its movements): a load of
// one box of three pieces posted as 0,33333 of the item's unit (before 1, after 1,33333), its date
// corrected by a day: the three quantities keep their five decimals (shown with three).
TEST_F(StradaStrumentiTest, CorrectingTheDateOfAQuantityMovementKeepsItsQuantities) {
  RecMovMag m;
  m.TipoMov = MovCaricoImmediato;
  m.Giorno = 3, m.Mese = 2, m.Anno = 2025;
  m.CodArt = "V";
  m.Qta = 0.33333, m.Importo = 1, m.Costo = 1.33333;
  ASSERT_TRUE(ScriviMovimentoMag(m, true));
  qortest::Script<TFormPnMqmd>([](TFormPnMqmd& f) {
    EXPECT_EQ(TogliSpazi(f.Edit3.Text), "0,333");
    f.DateTimePicker1.Date = EncodeDate(2025, 2, 4);
    f.BitBtn1.Click();
  });
  ApriModificaMovimentoQta(1, 2025);
  ASSERT_TRUE(ApriPnotaMag(2025, true, true));
  RecMovMag dopo;
  ASSERT_TRUE(LeggiMovimentoMag(1, dopo));
  ChiudiPnot(2025);
  EXPECT_EQ(dopo.Giorno, 4);
  EXPECT_EQ(dopo.Qta, 0.33333);
  EXPECT_EQ(dopo.Importo, 1);
  EXPECT_EQ(dopo.Costo, 1.33333);
}

}  // namespace
}  // namespace StradaStrumentiMag_test
