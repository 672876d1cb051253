// The year's rewrite with the window's options and the delete and rewrite window itself: the order
// within a date, the backups, the AND deletion and its question, the current-quantity file's
// values, the window's texts and its log line.
#include <gtest/gtest.h>

#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "common/qoMessagg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoCanPnMWin.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace qoCanPnMWinTest {

// The amounts come last and default to 0, so the lists that do not test them can stop at the
// document number.
struct Mov {
  uint16_t tipo;
  int giorno, mese;
  const char* codice;
  const char* doc;
  double importo = 0, costo = 0;
};


// Tests write movements with Scrivi, run the rewrite directly or through the window, and read the
// file back with Leggi or Codici. No items or counterpart archive is loaded here, which some
// expected values depend on.
class CanPnMWinTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
  }
  void TearDown() override {
    // The window keeps its ticks and its year between openings, so it is freed here to give the
    // next test a fresh one.
    LiberaFinestraCanPnM();
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // Appends in list order, which is the file order the sorting tests start from. `quantita`
  // selects the current-quantity file instead of the journal, and the description built from the
  // code shows later whether a rewrite touched it.
  static void Scrivi(const std::vector<Mov>& movimenti, bool quantita = false) {
    for (const Mov& x : movimenti) {
      RecMovMag m;
      m.TipoMov = x.tipo;
      m.Giorno = static_cast<uint16_t>(x.giorno);
      m.Mese = static_cast<uint16_t>(x.mese);
      m.Anno = 2025;
      m.CodArt = x.codice;
      m.DescrArt = std::string("descr ") + x.codice;
      m.NumDoc = x.doc;
      m.Importo = x.importo;
      m.Costo = x.costo;
      m.Qta = 1;
      ASSERT_TRUE(ScriviMovimentoMag(m, quantita));
    }
  }
  static std::vector<RecMovMag> Leggi(bool quantita = false) {
    std::vector<RecMovMag> v;
    if (!ApriPnotaMag(2025, true, quantita)) return v;
    // The count includes record 0, so the movements are 1 to n - 1.
    const int32_t n = ContaRecordPnotaMag();
    for (int32_t i = 1; i < n; ++i) {
      RecMovMag m;
      LeggiMovimentoMag(i, m);
      v.push_back(m);
    }
    ChiudiPnot(2025);
    return v;
  }
  static std::vector<std::string> Codici(bool quantita = false) {
    std::vector<std::string> v;
    for (const RecMovMag& m : Leggi(quantita)) v.push_back(m.CodArt);
    return v;
  }
  static std::vector<std::string> Mostrati() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(CanPnMWinTest, WithinADateDocumentsSortByNumberOverOneDivisorForTheWholeFile) {
  // File order 10, 100, 9 on one date: a divisor growing with the scan put 10 before 9.
  Scrivi({{4, 5, 3, "A", "10"}, {4, 5, 3, "B", "100"}, {4, 5, 3, "C", "9"}, {4, 4, 3, "D", "12"},
          {4, 5, 3, "E", "9"}});
  EXPECT_TRUE(RiscriviFilePnotaMag(2025, false, {}).Riscritto);
  // D comes first because its date is a day earlier, although its document is 12. On 5 March the
  // order is 9, 9, 10, 100; C and E share number 9 and keep their file order.
  EXPECT_EQ(Codici(), (std::vector<std::string>{"D", "C", "E", "A", "B"}));
  // Document mode shares the same order.
  Scrivi({{3, 5, 3, "X", "1"}});
  // X is appended and then deleted by kind 3 and document 1. The others must come back in the
  // order they had.
  ASSERT_TRUE(CancellaRegistrazioniMag(2025, 3, "1", "", false));
  EXPECT_EQ(Codici(), (std::vector<std::string>{"D", "C", "E", "A", "B"}));
}

TEST_F(CanPnMWinTest, BlanksGoRecordsAreRenumberedAndABackupIsKeptPerFile) {
  Scrivi({{0, 1, 1, "A", ""}, {0, 2, 1, "B", ""}, {0, 3, 1, "", ""}, {0, 4, 1, "C", ""}, {0, 5, 1, "D", ""},
          {0, 6, 1, "E", ""}, {0, 7, 1, "", ""}, {0, 8, 1, "F", ""}});
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  const EsitoRiscritturaMag e = RiscriviFilePnotaMag(2025, false, {});
  EXPECT_TRUE(e.Riscritto);
  // The two blanks dropped are not counted as deletions; the count is for movements that the
  // conditions remove.
  EXPECT_EQ(e.Eliminate, 0);
  std::vector<int32_t> numeri;
  for (const RecMovMag& m : Leggi()) numeri.push_back(m.NumRec);
  // Eight records less two blanks leave six, numbered again from 1 without gaps.
  EXPECT_EQ(numeri, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  const std::string dopo = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  // The search returns the position of the first byte that is not zero, here the last one of
  // record 0. The string is built with a length because a plain "\0" literal would end at its null
  // and give an empty set.
  EXPECT_EQ(dopo.substr(0, DIM_MOV_MAG).find_first_not_of(std::string(1, '\0')), DIM_MOV_MAG - 1);  // 'N' only
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false) + ".SAV"), prima);

  // A year without a file: its backup of an earlier run stays, nothing is made.
  WriteWholeFile(PercorsoPnotaMag(2024, false) + ".SAV", "vecchio");
  EXPECT_FALSE(RiscriviFilePnotaMag(2024, false, {}).Riscritto);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2024, false) + ".SAV"), "vecchio");
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2024, false)));
}

TEST_F(CanPnMWinTest, TheAndConditionsDeleteWhatMeetsThemAll) {
  struct Caso {
    const char* nome;
    OpzioniRiscritturaMag o;
    std::vector<std::string> restano;
  };
  // Each row starts with deletion on and ticks its own conditions over the defaults.
  auto opz = [](auto f) {
    OpzioniRiscritturaMag o;
    o.Elimina = true;
    f(o);
    return o;
  };
  // Ranges include both ends: numbers 2 to 3, like 2 to 3 January, remove AB and C. " 6 " matches
  // document 6, so spaces around it are ignored. With kind 3 and document 7 nothing goes, since AB
  // has the kind and C the document but neither has both.
  const std::vector<Caso> casi = {
      {"kind", opz([](auto& o) { o.ConTipo = true, o.Tipo = 3; }), {"A", "C", "D"}},
      {"none ticked: every one", opz([](auto&) {}), {}},
      {"kind and document", opz([](auto& o) { o.ConTipo = true, o.Tipo = 3, o.ConDocumento = true, o.NumDoc = " 6 "; }),
       {"A", "C", "D"}},
      {"kind and another document", opz([](auto& o) { o.ConTipo = true, o.Tipo = 3, o.ConDocumento = true, o.NumDoc = "7"; }),
       {"A", "AB", "C", "D"}},
      {"code exactly", opz([](auto& o) { o.ConCodice = true, o.Codice = "A"; }), {"AB", "C", "D"}},
      {"numbers", opz([](auto& o) { o.ConNumero = true, o.DaNumero = 2, o.ANumero = 3; }), {"A", "D"}},
      {"dates", opz([](auto& o) { o.ConData = true, o.DaChiave = ChiaveData(2, 1, 2025), o.AChiave = ChiaveData(3, 1, 2025); }),
       {"A", "D"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Starting from no file gives the four movements the numbers 1 to 4, which the row on numbers
    // relies on.
    DeleteFile(PercorsoPnotaMag(2025, false));
    Scrivi({{0, 1, 1, "A", "5"}, {3, 2, 1, "AB", "6"}, {0, 3, 1, "C", "7"}, {1, 4, 1, "D", "8"}});
    RiscriviFilePnotaMag(2025, false, c.o);
    EXPECT_EQ(Codici(), c.restano);
  }
}

TEST_F(CanPnMWinTest, TheCodeReplacementWithoutTheNewItemEmptiesTheDescription) {
  Scrivi({{0, 1, 1, "ABC", "1"}, {0, 2, 1, "ABC1", "2"}});
  OpzioniRiscritturaMag o;
  o.SostituisciCodice = true;
  o.CodiceDa = "ABC";
  o.CodiceA = "XYZ";
  ASSERT_TRUE(RiscriviFilePnotaMag(2025, false, o).Riscritto);
  const auto v = Leggi();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].CodArt, "XYZ");
  EXPECT_EQ(v[0].DescrArt, "");
  EXPECT_EQ(v[1].CodArt, "ABC1");
  EXPECT_EQ(v[1].DescrArt, "descr ABC1");
  // Without "Aggiorna anche la descrizione" the description stays.
  o.CodiceDa = "ABC1";
  // The second rewrite turns ABC1 into XYZ too, but must leave its old description. It is still at
  // index 1, its date being the later one.
  o.AggiornaDescrizione = false;
  RiscriviFilePnotaMag(2025, false, o);
  EXPECT_EQ(Leggi()[1].DescrArt, "descr ABC1");
}

TEST_F(CanPnMWinTest, LireConvertTheJournalsValuesButNotTheQuantitiesOfTheCurrentQuantityFile) {
  Scrivi({{4, 1, 1, "A", "1", 10, 4}});
  // In this file the two amount fields hold quantities, so neither the conversion nor the cost
  // refresh may alter them, although both are switched on.
  Scrivi({{9, 1, 1, "A", "", 5, 7}}, true);  // before 5, after 7
  OpzioniRiscritturaMag o;
  o.ConvertiLire = true;
  o.AggiornaCosti = true;
  o.SoloCostoZero = false;
  RiscriviFilePnotaMag(2025, true, o);
  RiscriviFilePnotaMag(2025, false, o);
  EXPECT_DOUBLE_EQ(Leggi(true)[0].Importo, 5);
  EXPECT_DOUBLE_EQ(Leggi(true)[0].Costo, 7);
  // 10 becomes 19362.7 and the cost of 4 becomes 7745.08. The conversion works on the stored cost
  // when the refresh finds no item.
  EXPECT_DOUBLE_EQ(Leggi()[0].Importo, 10 * 1936.27);
  EXPECT_DOUBLE_EQ(Leggi()[0].Costo, 4 * 1936.27);  // no items archive: the cost is not refreshed
}

TEST_F(CanPnMWinTest, TheWindowRewritesBothFilesAndAsksOnceBeforeDeletingAYear) {
  Scrivi({{0, 1, 1, "A", "1"}, {0, 2, 1, "", "2"}, {0, 3, 1, "B", "3"}});
  Scrivi({{9, 1, 1, "A", ""}, {9, 2, 1, "", ""}}, true);
  TFormCanPnM& f = FinestraCanPnM();
  // The script is registered before the window opens, because ApriCancellaPnotaMag returns after
  // the window has closed.
  qortest::Script<TFormCanPnM>([](TFormCanPnM& f) {
    f.SpinEdit1.Value = 2025;
    EXPECT_EQ(f.Caption, "Riscrivi Prima Nota Magazzino");
    EXPECT_EQ(f.Label2.Caption,
              "Consente la riscrittura di tutta la Prima Nota Magazzino del 2025 eliminando le righe vuote");
    EXPECT_TRUE(f.Panel_Opzioni.Visible);
    f.BitBtn1.Click();
  });
  // A first argument of 1 opens the window for rewriting, and 0, used in the last test, opens it
  // for deleting.
  ApriCancellaPnotaMag(1, 0);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Codici(true), std::vector<std::string>{"A"});
  EXPECT_EQ(Mostrati().back(), "Riscrittura terminata");
  EXPECT_NE(qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(4)))
                .find("Riscrivi Prima Nota Magazzino Anno2025"),
            std::string::npos);

  // Delete everything with no condition: No writes nothing, Si empties both files.
  const std::string giornale = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  // Ticked while the window is closed. The same window is shown again, with this tick and the year
  // 2025 still set, so the scripts below just click the button.
  f.CheckBox4.Checked = true;
  qortest::Script<TFormCanPnM>([](TFormCanPnM& w) { w.BitBtn1.Click(); });
  Rispondi(false);
  ApriCancellaPnotaMag(1, 0);
  // With No, the question is the last text shown: no closing message follows it, and the journal
  // keeps its bytes.
  EXPECT_EQ(Mostrati().back(), "Confermi l'eliminazione di tutte le registrazioni dell'anno 2025");
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), giornale);
  qortest::Script<TFormCanPnM>([](TFormCanPnM& w) { w.BitBtn1.Click(); });
  Rispondi(true);
  ApriCancellaPnotaMag(1, 0);
  // Three is the total over both files: A and B from the journal and A from the current-quantity
  // file. The blanks went in the first rewrite.
  EXPECT_EQ(Mostrati().back(), "Riscrittura terminata (eliminate 3 reg.)");
  EXPECT_TRUE(Codici().empty());
  EXPECT_TRUE(Codici(true).empty());
}

TEST_F(CanPnMWinTest, DeleteModeAsksThenDeletesTheYearsFile) {
  Scrivi({{0, 1, 1, "A", "1"}});
  qortest::Script<TFormCanPnM>([](TFormCanPnM& f) {
    f.SpinEdit1.Value = 2025;
    EXPECT_EQ(f.Caption, "Cancella Prima Nota Magazzino");
    EXPECT_EQ(f.Label1.Caption, "Cancella tutta la Prima Nota del 2025");
    EXPECT_FALSE(f.Panel_Opzioni.Visible);
    f.BitBtn1.Click();
  });
  Rispondi(true);
  ApriCancellaPnotaMag(0, 0);
  const auto m = Mostrati();
  // The size is unsigned, so with fewer than two messages the index m.size() - 2 below would wrap
  // round; the ASSERT stops the test first.
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[m.size() - 2], "Confermi la cancellazione della Prima Nota");
  EXPECT_EQ(m.back(), "Cancellazione effettuata");
  // Delete mode removes the file itself, where a rewrite that deletes everything leaves a journal
  // without movements.
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, false)));
}

}  // namespace qoCanPnMWinTest
