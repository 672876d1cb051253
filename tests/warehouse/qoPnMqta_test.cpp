// The current-quantity movements viewer and the edit of one movement, driven headless: the
// period, the kind filters, the grouping of signed quantities, the averages, the sort, the saved
// settings, the edit and the deletion.
#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMqmd.h"
#include "warehouse/qoPnMqmdForm.h"
#include "warehouse/qoPnMqta.h"
#include "warehouse/qoPnMqtaForm.h"

namespace qoPnMqtaTest {

// Each test writes a few signed movements to the current-quantity journal with Scrivi, sets up the
// window and its period with Prepara, runs the search with BitBtn2 and reads the grid back through
// Colonna. The folder, today's date and the category names are globals, so SetUp has to fill them
// before anything is written or opened. Tests that open a second window queue a script for it
// first, because the click that opens it also runs the script. Results are checked in the grid and
// captions, and for edits also in the journal and log files.
struct Mov {
  int Tipo;
  int Giorno, Mese, Anno;
  const char* Codice;
  double Qta;
};

class PnMqtaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    DataOggi = {15, 6, 2025};
    Categorie.VersioneCategorie = 1;
    // The only category name given. Scrivi stores 7 and 9 as the first two category numbers, so 7
    // shows as "07 Viti" and 9 has no name to show.
    Categorie.Nomi[6][7] = "Viti";
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // Each movement as the postings write it: a signed change, with the quantity before and after.
  static void Scrivi(std::initializer_list<Mov> movimenti) {
    for (const Mov& v : movimenti) {
      // Every movement starts from 10 whatever came before it: a load of 5 goes from 10 to 15, a
      // sale of 3 from 10 to 7, even for the same article.
      RecMovMag m = MovimentoVariazioneQta(v.Tipo, v.Giorno, v.Mese, v.Anno, v.Qta, 10, 10 + v.Qta, v.Codice,
                                           std::string("Articolo ") + v.Codice, "PZ", "", "", 7, 9, 0, 0);
      // Movements are numbered in writing order within their year, and later tests rely on that. A
      // failure here leaves only Scrivi; the calling test goes on with fewer movements.
      ASSERT_TRUE(ScriviMovimentoMag(m, true));
    }
  }
  // The dates are set last, so they replace whatever period the two setup calls leave in the
  // window.
  static void Prepara(TFormPnMqta& f, TDateTime da, TDateTime a) {
    ImpostaFinestraQta(f);
    ImpostaFiltriQta(f);
    f.DateTimePicker1.Date = da;
    f.DateTimePicker2.Date = a;
  }
  // Data rows start at 1 and end at Trovati, so a search with no hits gives an empty vector.
  // Comparing the whole vector checks values, order and row count together.
  static std::vector<std::string> Colonna(const TFormPnMqta& f, int c) {
    std::vector<std::string> v;
    for (int r = 1; r <= f.Trovati; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
};

TEST_F(PnMqtaTest, PeriodKindsAndTheKindFilter) {
  // A is dated 2024 and the others 2025, so the search has to read the journals of two years. F,
  // on 10 March, lies past the end of the period.
  Scrivi({{2, 20, 12, 2024, "A", 5},
          {1, 5, 1, 2025, "B", 1},
          {10, 6, 1, 2025, "C", 2},
          {11, 7, 1, 2025, "D", 3},
          {4, 8, 1, 2025, "E", -1},
          {2, 10, 3, 2025, "F", 1}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 31));
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColQtCodice), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(f.Label_Ris.Caption, "Trovati 5 mov.");
  EXPECT_EQ(f.JvSg.Cells(ColQtTipo, 3), "10 Mod-Rapida");
  struct Caso {
    bool inizia, contiene;
    std::vector<std::string> codici;
  };
  // "Mov" "1": kinds 1, 10 and 11 with "inizia" or "contiene", kind 1 alone without.
  for (const Caso& c : {Caso{true, false, {"B", "C", "D"}}, Caso{false, true, {"B", "C", "D"}},
                        Caso{false, false, {"B"}}}) {
    f.CheckBox10.Checked = true;
    // The list's first item stands for grid column 2, hence the column constant less 2. The
    // grouping list further down uses the same offset.
    f.ComboBox1.ItemIndex = ColQtTipo - 2;
    f.Edit1.Text = "1";
    f.CheckBox1.Checked = c.inizia;
    f.CheckBox17.Checked = c.contiene;
    f.BitBtn2.Click();
    EXPECT_EQ(Colonna(f, ColQtCodice), c.codici) << c.inizia << c.contiene;
  }
  // With both match options off, only B is of kind exactly 1, and the caption takes its singular
  // form.
  f.CheckBox17.Checked = false;
  f.BitBtn2.Click();
  EXPECT_EQ(f.Label_Ris.Caption, "Trovato un solo movimento");
  // Changes by hand off.
  f.CheckBox10.Checked = false;
  f.CheckBox35.Checked = false;
  // With CheckBox35 off and this handler run, kinds 10 and 11 (C and D) drop out, while kinds 2, 1
  // and 4 stay.
  f.Label6Click(nullptr);
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColQtCodice), (std::vector<std::string>{"A", "B", "E"}));
  // End before start.
  f.DateTimePicker2.Date = EncodeDate(2024, 1, 1);
  // The start is still 1 December 2024. The reversed period is not swapped: it gives a warning and
  // an empty result.
  f.BitBtn2.Click();
  EXPECT_EQ(f.Label_Ris.Caption, "Nessun movimento trovato");
  EXPECT_NE(ModalDriver::ShownOf("TFormDomand").back().Text.find("Intervallo errato"), std::string::npos);
}

TEST_F(PnMqtaTest, GroupingAddsTheSignedQuantitiesAsStored) {
  Scrivi({{2, 1, 3, 2025, "A", 5}, {4, 2, 3, 2025, "A", -3}, {2, 3, 3, 2025, "B", 1}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  // CheckBox21 turns grouping on, ComboBox4 picks the column to group by, and CheckBox25 decides
  // whether different kinds stay in separate rows.
  f.CheckBox21.Checked = true;
  f.ComboBox4.ItemIndex = 0;
  f.CheckBox25.Checked = false;
  f.BitBtn2.Click();
  // A load of 5 and a sale of 3: 2, as "Sommano" says.
  EXPECT_EQ(Colonna(f, ColQtQta), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(f.StringGrid_Tot.Cells(1, 3), "3");
  // A's row joins two movements and shows no starting quantity; B's row holds a single movement
  // and keeps its 10.
  EXPECT_EQ(Colonna(f, ColQtDa), (std::vector<std::string>{"", "10"}));
  EXPECT_EQ(Colonna(f, ColQtProgr), (std::vector<std::string>{"2", "3"}));
  // A grouped row can stand for several movements, so it does not point to one registration to
  // edit.
  EXPECT_FALSE(f.Button_Mod.Enabled);
  EXPECT_FALSE(f.CheckBox14.Checked);
  // Kinds apart: two rows for A.
  f.CheckBox25.Checked = true;
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColQtQta), (std::vector<std::string>{"5", "-3", "1"}));
  // On the running quantity: it is empty while the search runs, every movement joins one row.
  f.CheckBox25.Checked = false;
  f.ComboBox4.ItemIndex = ColQtProgr - 2;
  f.BitBtn2.Click();
  // 5 - 3 + 1 = 3, with articles A and B added together.
  EXPECT_EQ(Colonna(f, ColQtQta), (std::vector<std::string>{"3"}));
}

TEST_F(PnMqtaTest, AverageUnloadedQuantity) {
  // The load of 100 must stay out of the average. The unloads are 4 + 10 = 14 over 7 days: 2 a
  // day, 2 x 7 = 14 a week, 2 x 30 = 60 a month.
  Scrivi({{4, 1, 3, 2025, "A", -4}, {3, 7, 3, 2025, "A", -10}, {2, 5, 3, 2025, "A", 100}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  // 14 sold from the 1st to the 7th: 7 days.
  EXPECT_EQ(f.Label_Media.Caption,
            "Quantità Media Scaricata:      giornaliera 2,00      settimanale 14,00      mensile 60,00");
  // The days run from the first unload to the last, both included, not over the 31 days searched.
  EXPECT_EQ(f.Label_Periodo.Caption, "Nel periodo 01/03/2025-07/03/2025 in 7 gg");
  // This cell holds the kind 3 movement alone, with its stored sign.
  EXPECT_EQ(f.StringGrid_Ven.Cells(1, 0), "-10");
  EXPECT_TRUE(f.CheckBox29.Visible);
  // Only loads: nothing sold.
  f.CheckBox_ttVend.Checked = false;
  f.Label4Click(nullptr);
  f.BitBtn2.Click();
  // With no unload left there is no span of days to divide by, so the caption has a form of its
  // own.
  EXPECT_EQ(f.Label_Media.Caption, "Quantità Media Scaricata = 0");
  EXPECT_FALSE(f.CheckBox29.Visible);
}

TEST_F(PnMqtaTest, SortStartsAscendingOnTheNumberAndKeepsEqualRows) {
  Scrivi({{2, 3, 3, 2025, "B", 1}, {2, 1, 3, 2025, "A", 2}, {2, 1, 3, 2025, "C", 3}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  ASSERT_TRUE(f.JvSg.SelectCell(ColQtNumero, 1));
  f.BitBtn8.Click();
  EXPECT_EQ(Colonna(f, ColQtNumero), (std::vector<std::string>{"1", "2", "3"}));
  // A second click on the same column reverses the order.
  f.BitBtn8.Click();
  EXPECT_EQ(Colonna(f, ColQtNumero), (std::vector<std::string>{"3", "2", "1"}));
  ASSERT_TRUE(f.JvSg.SelectCell(ColQtData, 1));
  // The rows now stand as C, A, B. The date sort keeps the descending direction, so B of the 3rd
  // comes first, and C and A, both of the 1st, stay in that order.
  f.BitBtn8.Click();
  EXPECT_EQ(Colonna(f, ColQtCodice), (std::vector<std::string>{"B", "C", "A"}));
  // The running quantity follows the new row order: 1, then 1 + 3 = 4, then 4 + 2 = 6.
  EXPECT_EQ(Colonna(f, ColQtProgr), (std::vector<std::string>{"1", "4", "6"}));
}

TEST_F(PnMqtaTest, SettingsAreSavedAndLoadedBack) {
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 2, 3), EncodeDate(2025, 4, 5));
  f.CheckBox11.Checked = true;
  f.ComboBox2.ItemIndex = 3;
  f.Edit2.Text = "DDT1";
  f.CheckBox35.Checked = false;
  f.CheckBox33.Checked = false;
  f.SpinEdit4.Value = 12;
  const std::string file = dir + "prova.~20";
  SalvaFiltriQta(f, file);
  const std::vector<std::string> salvati = ValoriFiltriQta(f);
  ASSERT_EQ(salvati.size(), 49u);
  const std::string testo = qortest::ReadFileBytes(file);
  size_t righe = 0;
  for (char c : testo) righe += c == '\n';
  // 170 lines in all, each closed by a newline. Adding or removing a setting changes this count as
  // well as the 49 values above.
  EXPECT_EQ(righe, 49u + 120u + 1u);
  TFormPnMqta g;
  // The second window starts from other dates and without the changes made to f, so equal values
  // can only come from the file.
  Prepara(g, EncodeDate(2020, 1, 1), EncodeDate(2020, 1, 1));
  ASSERT_TRUE(CaricaFiltriQta(g, file));
  EXPECT_EQ(ValoriFiltriQta(g), salvati);
  EXPECT_FALSE(g.CheckBox33.Checked);
  EXPECT_TRUE(g.CheckBox33.Visible);
}

TEST_F(PnMqtaTest, EditMarksTheDescriptionAndDeletionHidesTheMovement) {
  Scrivi({{2, 1, 3, 2025, "A", 5}, {4, 2, 3, 2025, "B", -3}, {9, 3, 3, 2025, "C", 1}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  ASSERT_TRUE(f.JvSg.SelectCell(ColQtQta, 1));
  qortest::Script<TFormPnMqmd>([](TFormPnMqmd& m) {
    EXPECT_EQ(m.GroupBox1.Caption, " N. 1 ");
    EXPECT_EQ(m.ComboBox_p0.Text, "07 Viti");
    m.Edit2.Text = std::string(72, 'x');
    m.BitBtn1.Click();
  });
  f.Button_Mod.Click();
  RecMovMag m;
  ASSERT_TRUE(ApriPnotaMag(2025, true, true));
  LeggiMovimentoMag(1, m);
  ChiudiPnot(2025);
  // 72 characters lose the last to the mark.
  EXPECT_EQ(m.DescrArt, "*" + std::string(71, 'x'));
  EXPECT_EQ(m.CodProd0, 7);
  EXPECT_EQ(m.CodProd1, 9) << "a category without a name keeps its number";
  // The list keeps its old rows until the next search.
  EXPECT_EQ(f.JvSg.Cells(ColQtDescr, 1), "Articolo A");
  // Saved again: one "*".
  TFormPnMqmd d;
  // Number and year must be set before loading, since they tell which registration to read.
  d.Numero = 1;
  d.Anno = 2025;
  CaricaMovimentoQta(d);
  // Loading takes the mark off, so saving the unchanged text puts back one "*" instead of adding a
  // second.
  EXPECT_EQ(d.Edit2.Text, std::string(71, 'x'));
  ASSERT_TRUE(SalvaMovimentoQta(d));
  ASSERT_TRUE(ApriPnotaMag(2025, true, true));
  LeggiMovimentoMag(1, m);
  ChiudiPnot(2025);
  EXPECT_EQ(m.DescrArt, "*" + std::string(71, 'x'));
  // Kept for the refused save further down, which must leave the log identical.
  const std::string log = qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(8)));
  EXPECT_NE(log.find("Modifica dati relativi ai movimenti della Quantità Attuale -> 1 anno 2025 Art. A - *x"),
            std::string::npos);

  // A number that does not read: nothing written or logged.
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, true));
  TFormPnMqmd e;
  e.Numero = 2;
  e.Anno = 2025;
  CaricaMovimentoQta(e);
  e.Edit5.Text = "dieci";
  EXPECT_FALSE(SalvaMovimentoQta(e));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, true)), prima);
  EXPECT_EQ(qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(8))), log);
  EXPECT_NE(ModalDriver::ShownOf("TFormDomand").back().Text.find("nei movimenti"), std::string::npos);

  // Deleted: no longer listed, the numbers of the others unchanged.
  ASSERT_TRUE(f.JvSg.SelectCell(ColQtQta, 2));
  qortest::Script<TFormPnMqmd>([](TFormPnMqmd& w) {
    // The answer has to be ready before the button is clicked, as the click asks for confirmation
    // at once.
    qortest::Rispondi(true);
    w.JvXPButton1.Click();
  });
  f.Button_Mod.Click();
  EXPECT_EQ(qortest::Domande().back(), "Confermi la cancellazione della presente registrazione");
  f.BitBtn2.Click();
  EXPECT_EQ(Colonna(f, ColQtNumero), (std::vector<std::string>{"1", "3"}));
  // The log line carries the article and description from before the deletion.
  EXPECT_NE(qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(8)))
                .find("Canc. Mov. Q.tà Att. -> 2 anno 2025 Art. B - Articolo B"),
            std::string::npos);
}

TEST_F(PnMqtaTest, TheEditButtonRefusesARowWithoutDateOrNumber) {
  Scrivi({{2, 1, 3, 2025, "A", 5}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  // The cell is overwritten by hand because the button takes the number from the grid row.
  f.JvSg.Cells(ColQtNumero, 1) = "0";
  f.JvSg.Row = 1;
  f.Button_Mod.Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Numenro movimento non corretto");
  // The number is still "0", yet the message is now about the year: the date is checked first.
  // Ending in 2025 is not enough, the whole date has to read.
  f.JvSg.Cells(ColQtData, 1) = "45/13/2025";
  f.Button_Mod.Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Anno non corretto");
}

}  // namespace qoPnMqtaTest

namespace qoPnMqtaTest {

TEST_F(PnMqtaTest, WithoutTheTablePrintTheListAndItsTotalsArePreviewedAsText) {
  Scrivi({{2, 1, 3, 2025, "A", 5}, {4, 2, 3, 2025, "VITE9", -3}});
  TFormPnMqta f;
  Prepara(f, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31));
  f.BitBtn2.Click();
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    // The text is copied while the preview is open, since the checks run after it has been closed
    // and freed.
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.BitBtn4.Click();
  LiberaFinestraAnteprimaSt();
  EXPECT_NE(testo.find("Visualizza i movimenti relativi alla Quantità Attuale"), std::string::npos) << testo;
  EXPECT_NE(testo.find("VITE9"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Sommano"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Quantità Media Scaricata:"), std::string::npos) << testo;
  // After the print every column flag is "S", one for each of the ColonneQt columns.
  EXPECT_EQ(StatoPnMqta.FlagColonne, std::string(ColonneQt, 'S'));
}

}  // namespace qoPnMqtaTest
