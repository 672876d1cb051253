// The bulk updates of average daily sales, minimum stock and initial quantity, as functions and
// through their window opened from the menu routine.
#include "warehouse/qoPnMAgg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMAggForm.h"

namespace qoPnMAgg_test {
namespace {

// Values in the order of the fields of Articoli (missing ones blank).
using Valori = std::vector<std::string>;
// Positions in a Valori row. They must follow the order of the campi list in Articoli, because
// Elemento receives the values by position only; the eleven names are why the tests build rows
// with Valori v(11).
enum Pos { kCod, kDes, kScorta, kConsegna, kIniz, kAtt, kVend, kMedia, kPrima, kUltima, kInv };

// The third number of each entry is the predefined field number that Campo looks up, such as 37
// for "Ven Giorno". With conConsegna false the delivery column stays but its number becomes 0, so
// predefined field 13 has no column and the row layout does not shift.
qortest::ArchivioProva Articoli(int formatoMedia, bool conConsegna = true) {
  std::vector<qortest::CampoProva> campi = {
      {"Codice", 10, 1},          {"Descrizione", 20, 3},          {"Scorta Minima", 12, 12, true, 10},
      {"Consegna Giorni", 6, conConsegna ? 13 : 0, true, 0},       {"Qta Iniziale", 12, 21, true, 10},
      {"Qta Attuale", 12, 22, true, 10}, {"Ven Q", 12, 34, true, 10}, {"Ven Giorno", 12, 37, true, formatoMedia},
      {"Prima Vendita", 10, 38},  {"Ultima Vendita", 10, 39},      {"Qta Inventario", 12, 40, true, 10}};
  return qortest::ArchivioProva("ARTICOLI", AArticoli78, campi);
}

// The fixture owns the global ArchArticoli: Carica creates it and TearDown frees it. Campo
// dereferences it unchecked, so a test has to call Carica first.
class PnMAggTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(2025, 7, 15) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  void TearDown() override {
    delete ArchArticoli;
    // Carica starts by deleting this same global, so it must be null again before the next test,
    // or the archive would be freed twice.
    ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }
  void Carica(const std::vector<Valori>& elementi, int formatoMedia = 0, bool conConsegna = true) {
    // Frees the archive of an earlier call, which lets a test reload in a loop, one archive for
    // each case.
    delete ArchArticoli;
    auto a = Articoli(formatoMedia, conConsegna);
    for (const Valori& v : elementi) a.Elemento(v);
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    // Marks the loaded items as selected, as if a search had found them all; the updates count
    // these items in the "2/2" of their log line.
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
  }
  // Predefined field d of the n-th item as stored on disk, trimmed.
  static std::string Campo(int n, int d) {
    ELEM* e = ArchArticoli->PE;
    // Follows the Psucc links n times. A list that is too short gives "?", which matches no
    // expected value, so a wrong index fails the check.
    for (int i = 0; i < n && e; ++i) e = e->Psucc;
    if (!e) return "?";
    std::string testo, v;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, false, true));
    // Reads the record again through NUM_REC instead of trusting the element in memory, so an
    // update that never reached the file would show up.
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, testo);
    CHIUDI_ARC_REC(ArchArticoli);
    EstraiCampoDef(ArchArticoli, testo, d, v);
    return TogliSpazi(v);
  }
  std::string UltimaRiga(const std::string& file) {
    const std::vector<std::string> r = qortest::ReadLines(dati + file);
    return r.empty() ? "" : r.back();
  }
  // Whether a message shown after the first `da` held s.
  static bool Detto(const std::string& s, size_t da = 0) {
    // Passing the message count taken before a call as `da` keeps messages of earlier cases from
    // satisfying the check.
    const std::vector<std::string> d = qortest::Domande();
    for (size_t i = da; i < d.size(); ++i)
      if (d[i].find(s) != std::string::npos) return true;
    return false;
  }
};

// The average is the quantity sold divided by the days between the first sale and the end date,
// the first day not counted: 1 to 31 March is 30 days, so 30 sold gives 1. A first sale on the end
// date would give 0 days and is counted as 1, so 4 sold gives 4.
TEST_F(PnMAggTest, AverageDailySale) {
  struct Caso {
    const char* caso;
    const char *venduto, *prima, *ultima;
    bool allaData;
    // Left at 0 when allaData is false, since the end then comes from the item's own last sale: 1
    // to 11 March is 10 days, and 20 sold gives 2.
    TDateTime fine;
    int formato;
    const char* atteso;
  };
  const TDateTime m31 = EncodeDate(2025, 3, 31);
  const Caso casi[] = {
      {"30 over March: whole number", "30", "01/03/2025", "", true, m31, 0, "1"},
      {"10 over 4 days: two decimals", "10", "01/03/2025", "", true, EncodeDate(2025, 3, 5), 0, "2,50"},
      {"3 over 2 days, field with three decimals", "3", "01/03/2025", "", true, EncodeDate(2025, 3, 3), 13, "1,500"},
      {"first sale on the end date counts one day", "4", "31/03/2025", "", true, m31, 0, "4"},
      {"first sale after the end date", "4", "01/04/2025", "", true, m31, 0, ""},
      {"to each item's last sale", "20", "01/03/2025", "11/03/2025", false, 0, 0, "2"},
      {"empty sold quantity reads as 0", "", "01/03/2025", "", true, m31, 0, ""},
      {"never sold: no first sale", "", "", "", true, m31, 0, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.caso);
    Valori v(11);
    // The old average of 99 differs from every expected result, so an empty field proves that the
    // update cleared it and did not just pass over the item.
    v[kCod] = "A", v[kVend] = c.venduto, v[kPrima] = c.prima, v[kUltima] = c.ultima, v[kMedia] = "99";
    Carica({v}, c.formato);
    OpzioniAggiornaArticoli o;
    o.AllaData = c.allaData;
    o.Data = c.fine;
    const size_t prima = qortest::Domande().size();
    ASSERT_TRUE(CalcolaMediaVendite(o));
    EXPECT_EQ(Campo(0, 37), c.atteso);
    // Blank quantities or dates are not errors: they empty the average without the message that
    // unreadable text brings.
    EXPECT_FALSE(Detto("Dati numerici errati", prima));
  }
}

// One bad item does not stop the run. A gets 10 sold over 10 days, which is 1, B keeps its 9, and
// the function still returns true; the log counts both items and carries the error mark.
TEST_F(PnMAggTest, UnreadableValuesSkipTheItemAndAreReported) {
  Valori buono(11), cattivo(11);
  buono[kCod] = "A", buono[kVend] = "10", buono[kPrima] = "01/03/2025";
  cattivo[kCod] = "B", cattivo[kVend] = "dieci", cattivo[kPrima] = "01/03/2025", cattivo[kMedia] = "9";
  Carica({buono, cattivo});
  OpzioniAggiornaArticoli o;
  o.Data = EncodeDate(2025, 3, 11);
  ASSERT_TRUE(CalcolaMediaVendite(o));
  EXPECT_EQ(Campo(0, 37), "1");
  EXPECT_EQ(Campo(1, 37), "9") << "the skipped item keeps its value";
  EXPECT_TRUE(Detto("Dati numerici errati"));
  // Compares the line from its 24th character on, leaving its beginning out of the check.
  EXPECT_EQ(UltimaRiga(kLogMediaVendite).substr(23),
            "Calcola la Media delle Vendite:  \"alla data del: 11/03/2025\" >>>Errore nei dati numerici<<< dei 2/2 "
            "articoli ricercati")
      << UltimaRiga(kLogMediaVendite);
  EXPECT_EQ(qortest::Domande().back(), "Aggiornamento Media Vendite terminato");
}

// Minimum stock is delivery days times average daily sale, 7 x 2,5 = 17,50. The initial quantity
// cases then run on the same loaded item, each overwriting field 21 left by the one before.
TEST_F(PnMAggTest, MinimumStockAndInitialQuantity) {
  Valori v(11);
  v[kCod] = "A", v[kConsegna] = "7", v[kMedia] = "2,5", v[kAtt] = "12", v[kInv] = "8", v[kIniz] = "1";
  Carica({v}, 10);
  ASSERT_TRUE(CalcolaScortaMinima());
  EXPECT_EQ(Campo(0, 12), "17,50");
  EXPECT_EQ(qortest::Domande().back(), "Aggiornamento Scorta Minima terminata");
  EXPECT_NE(UltimaRiga(kLogScortaMinima).find("Calcola Scorta Minima  dei 1/1 articoli ricercati"), std::string::npos);

  struct Caso {
    const char* caso;
    int sorgente;
    const char* valore;
    const char* atteso;
    const char* log;
  };
  // The typed 3,1234 is stored with two decimals as 3,12, while the log keeps the text as it was
  // typed.
  const Caso casi[] = {
      {"current quantity", 0, "", "12", "Calcola Quantità Iniziale:  \"utilizza la quantità attuale\" dei"},
      {"inventory quantity", 1, "", "8", "\"utilizza la quantità da inventario\" dei"},
      {"typed, four decimals", 2, "3,1234", "3,12", "\"utilizza: 3,1234\" dei"},
      {"typed zero writes it empty", 2, "0", "", "\"utilizza: 0\" dei"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.caso);
    OpzioniAggiornaArticoli o;
    o.Sorgente = c.sorgente;
    o.Valore = c.valore;
    ASSERT_TRUE(AggiornaQuantitaIniziale(o));
    EXPECT_EQ(Campo(0, 21), c.atteso);
    EXPECT_NE(UltimaRiga(kLogQtaIniziale).find(c.log), std::string::npos) << UltimaRiga(kLogQtaIniziale);
  }
  // An unreadable typed value writes nothing and says so.
  OpzioniAggiornaArticoli o;
  o.Sorgente = 2;
  o.Valore = "tre";
  const size_t prima = qortest::Domande().size();
  EXPECT_FALSE(AggiornaQuantitaIniziale(o));
  // The field still has the empty value left by the typed zero, the last case of the loop.
  EXPECT_EQ(Campo(0, 21), "");
  EXPECT_TRUE(Detto("Dati numerici errati", prima));
  EXPECT_NE(UltimaRiga(kLogQtaIniziale).find(">>>Errore nei dati numerici<<<"), std::string::npos);
}

// Without predefined field 13 the calculation returns false before it touches an item: the minimum
// stock stays 5 and the log gets no line.
TEST_F(PnMAggTest, MissingFieldsWriteNothing) {
  Valori v(11);
  v[kCod] = "A", v[kMedia] = "2", v[kScorta] = "5";
  Carica({v}, 0, false);
  EXPECT_FALSE(CalcolaScortaMinima());
  EXPECT_EQ(qortest::Domande().back(), "Errore: Campi anagrafica articoli non definiti");
  EXPECT_EQ(Campo(0, 12), "5");
  EXPECT_TRUE(qortest::ReadLines(dati + kLogScortaMinima).empty());
}

TEST_F(PnMAggTest, WindowFromTheMenuRoutine) {
  Valori a(11), b(11);
  a[kCod] = "A", a[kVend] = "30", a[kPrima] = "01/03/2025", a[kUltima] = "31/03/2025";
  b[kCod] = "B", b[kAtt] = "4";
  Carica({a, b});
  ParametriSys.RicercaArticoliMagOk = false;
  // Each script is set up before the menu routine is called, because it acts on the window which
  // that call opens.
  qortest::Script<TFormPnMAgg>([](TFormPnMAgg& f) {
    EXPECT_EQ(f.Caption, "Calcola la media delle vendite");
    EXPECT_EQ(f.Label1.Caption, "Calcola la media delle vendite dei 2 articoli ricercati");
    EXPECT_EQ(f.Label2.Caption, "considerando la prima data di vendita e la data sopra scelta.");
    EXPECT_TRUE(f.RadioButton1.Checked);
    EXPECT_TRUE(f.DateTimePicker1.Visible);
    EXPECT_FALSE(f.RadioButton3.Visible);
    // The last sale replaces the chosen date, so the date picker disappears. Item A then has 30
    // sold over the 30 days from 1 to 31 March, hence the 1 checked below.
    f.RadioButton2.Checked = true;
    EXPECT_FALSE(f.DateTimePicker1.Visible);
    f.BitBtn1.Click();
  });
  AggiornaMediaVendite(0);
  EXPECT_EQ(Campo(0, 37), "1");
  EXPECT_NE(UltimaRiga(kLogMediaVendite).find("\"alla data dell'ultima vendita\""), std::string::npos);

  qortest::Script<TFormPnMAgg>([](TFormPnMAgg& f) {
    EXPECT_EQ(f.Caption, "Calcola la scorta minima");
    EXPECT_FALSE(f.RadioButton1.Visible || f.RadioButton2.Visible || f.RadioButton4.Visible);
    EXPECT_EQ(f.Label1.Tag, 101) << "the kind's help-note pages";
    f.BitBtn2.Click();
  });
  AggiornaMediaVendite(1);

  // The same radio buttons serve other choices here: RadioButton2, the last sale date in the first
  // window, now stands for the current quantity and starts checked.
  qortest::Script<TFormPnMAgg>([](TFormPnMAgg& f) {
    EXPECT_EQ(f.Caption, "Aggiorna la quantità iniziale");
    EXPECT_EQ(f.RadioButton2.Caption, "utilizza la quantità attuale");
    EXPECT_TRUE(f.RadioButton2.Checked);
    EXPECT_FALSE(f.Edit1.Visible);
    f.RadioButton4.Checked = true;
    EXPECT_TRUE(f.Edit1.Visible);
    f.Edit1.Text = "2";
    f.BitBtn1.Click();
  });
  AggiornaMediaVendite(2);
  EXPECT_EQ(Campo(0, 21), "2");
  // B has a current quantity of 4 and A has none, so a 2 in both shows that the typed value was
  // used.
  EXPECT_EQ(Campo(1, 21), "2");

  // With the item searches on, the window works on the items chosen; one item reads singular.
  ParametriSys.RicercaArticoliMagOk = true;
  // Stands in for the search window and returns true as if the user had confirmed a choice.
  ApriRicerca = [](RecArchivio* ar, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, "Articoli su cui effettuare l'aggiornamento");
    // Carica left both items selected, so the marks are cleared before the first item alone is
    // chosen; otherwise the caption would still count two.
    ImpostaValidoGrdSel(ar->PE, false);
    ar->PE->ValidoSel = true;
    ar->PElemtr = ar->PE;
    return true;
  };
  qortest::Script<TFormPnMAgg>([](TFormPnMAgg& f) {
    EXPECT_EQ(f.Label1.Caption, "Aggiorna la quantità iniziale dell'articolo ricercato");
    f.BitBtn2.Click();
  });
  AggiornaMediaVendite(2);
}

}  // namespace
}  // namespace qoPnMAgg_test
