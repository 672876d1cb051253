// The tools of the summary list: sorting by amount and by date, hiding a row, grouping by name, and
// the totals computed again from the cells afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/qonumfatForm.h"
#include "transfers/RiepilProva.h"

namespace {

using qortest::Doc;
using qortest::RiepilTest;

class RiepilOrdTest : public RiepilTest {
 protected:
  static std::function<void(RecTestataDoc&)> Totale(double tot, int giorno = 10, int mese = 3) {
    return [=](RecTestataDoc& t) {
      t.TotaleImponibile = tot, t.TotaleIva = 0, t.TotaleDocumento = tot;
      t.GiornoDoc = static_cast<uint16_t>(giorno), t.MeseDoc = static_cast<uint16_t>(mese);
      t.SegniUscita = 1;
    };
  }
  static std::vector<std::string> Colonna(const TFormRiepil& f, int c, int righe) {
    std::vector<std::string> v;
    for (int r = 1; r <= righe; ++r) v.push_back(f.JvSg.Cells(c, r));
    return v;
  }
};

TEST_F(RiepilOrdTest, SortByAmountAndByDate) {
  Documenti(2, {{1, Totale(10, 5, 2)}, {2, Totale(30, 20, 1)}, {3, Totale(20, 10, 3)}});
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    f.JvSg.Col = 10;
    f.JvSgClick();
    EXPECT_EQ(std::string(f.SpeedButton_Ordina.Caption), "Ordina x Totale.");
    f.SpeedButton_Ordina.Click();
    EXPECT_EQ(Colonna(f, 1, 3), (std::vector<std::string>{"2", "3", "1"})) << "the largest first";
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"1", "2", "3"})) << "row numbers stay";
    f.SpeedButton_Ordina.Click();
    EXPECT_EQ(Colonna(f, 1, 3), (std::vector<std::string>{"1", "3", "2"})) << "again: the smallest first";
    // "data" keeps the direction and orders by date, not by the text of the date.
    f.OrdinaRiepilogo(2);
    EXPECT_EQ(Colonna(f, 2, 3), (std::vector<std::string>{"20/01/2024", "05/02/2024", "10/03/2024"}));
    EXPECT_EQ(std::string(f.Label_TotTot.Caption), "60,00");
  });
}

TEST_F(RiepilOrdTest, HidingARowRecomputesTheTotals) {
  Documenti(2, {{1, Totale(10)}, {2, Totale(30)}, {3, Totale(20)}});
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    f.JvSg.Row = 1;
    f.JvSgClick();
    f.BitBtn_Nascondi.Click();
    EXPECT_EQ(Colonna(f, 1, 3), (std::vector<std::string>{"2", "3", ""}));
    EXPECT_EQ(std::string(f.Label_TotTot.Caption), "50,00");
    EXPECT_EQ(f.NumCorrente, 2) << "the row now selected shows its lines";
  });
}

// Cells written after the fill (a row rewritten after a change of its document, a cell typed in)
// move with their rows when the list is sorted or a row hidden, and count in the totals.
TEST_F(RiepilOrdTest, CellsWrittenAfterTheFillMoveWithTheirRows) {
  Documenti(2, {{1, Totale(10)}, {2, Totale(30)}, {3, Totale(20)}, {4, Totale(40)}});
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    DocAttivo.TipoDocAttivo = 2;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.NumDocAttivo = 3;
    ASSERT_TRUE(LeggiTestataDocumento());
    TestataDoc.TotaleDocumento = 50, TestataDoc.NomeDestinatario = "RISCRITTO";
    f.ScriviRigaRiepilogo(3);
    f.JvSg.Cells(7, 1) = "A MANO";
    f.CalcolaTotaliRiepilogo();
    EXPECT_EQ(std::string(f.Label_TotTot.Caption), "130,00");
    f.OrdinaRiepilogo(10);
    EXPECT_EQ(Colonna(f, 1, 4), (std::vector<std::string>{"3", "4", "2", "1"}));
    EXPECT_EQ(Colonna(f, 7, 4), (std::vector<std::string>{"RISCRITTO", "Cliente 1", "Cliente 1", "A MANO"}));
    EXPECT_EQ(Colonna(f, 10, 4), (std::vector<std::string>{"50,00", "40,00", "30,00", "10,00"}));
    EXPECT_EQ(Colonna(f, 0, 4), (std::vector<std::string>{"1", "2", "3", "4"}));
    f.NascondiRigaRiepilogo(1);
    EXPECT_EQ(Colonna(f, 7, 4), (std::vector<std::string>{"Cliente 1", "Cliente 1", "A MANO", ""}));
    EXPECT_EQ(Colonna(f, 10, 4), (std::vector<std::string>{"40,00", "30,00", "10,00", ""}));
    for (int c = 1; c < f.JvSg.ColCount; ++c) EXPECT_EQ(std::string(f.JvSg.Cells(c, 4)), "") << c;
    EXPECT_EQ(std::string(f.JvSg.Cells(0, 4)), "4") << "the row numbers stay";
    EXPECT_EQ(std::string(f.Label_TotTot.Caption), "80,00");
    EXPECT_EQ(f.UltimaRigaRiepilogo(), 3);
  });
}

// Grouping ROSSI 1, 4 and 7: one row, and the totals computed again without complaining of the
// grouped row's empty date.
TEST_F(RiepilOrdTest, GroupingByName) {
  std::vector<Doc> docs;
  for (int n = 1; n <= 7; ++n) {
    const bool rossi = n == 1 || n == 4 || n == 7;
    docs.push_back({n, Totale(n == 1 ? 10 : n == 4 ? 20 : n == 7 ? 30 : 1), rossi ? 2 : 1, rossi ? "ROSSI" : "Cliente 1"});
  }
  Documenti(2, docs);
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    ASSERT_TRUE(f.BitBtn_Raggruppa.Visible);
    EXPECT_EQ(std::string(f.BitBtn_Raggruppa.Hint), "Raggruppa documenti per Nome");
    const size_t messaggi = qortest::Domande().size();
    f.BitBtn_Raggruppa.Click();
    EXPECT_EQ(qortest::Domande().size(), messaggi) << "an empty date is no numeric error";
    EXPECT_EQ(Colonna(f, 1, 3), (std::vector<std::string>{"1+4+7", "2+3+5+6", ""}));
    EXPECT_EQ(std::string(f.JvSg.Cells(2, 1)), "");
    EXPECT_EQ(std::string(f.JvSg.Cells(3, 1)), "01+04+07") << "the numbers as printed";
    EXPECT_EQ(std::string(f.JvSg.Cells(4, 1)), "* st");
    EXPECT_EQ(std::string(f.JvSg.Cells(10, 1)), "60,00");
    EXPECT_EQ(std::string(f.JvSg.Cells(10, 2)), "4,00");
    EXPECT_FALSE(f.BitBtn_Raggruppa.Enabled);
    f.JvSg.Row = 1;
    f.JvSgClick();
    EXPECT_FALSE(f.BitBtn_Visualizza.Visible) << "a grouped row is no document";
    EXPECT_FALSE(f.BitBtn_Stampa.Visible);
    EXPECT_EQ(std::string(f.Label_Fatti.Caption), "") << "no done / not-done groups";
    EXPECT_EQ(std::string(f.Label_TotTot.Caption), "64,00");
    // Any later computation, as a change of the analysis, stays quiet too.
    f.RadioGroup_Divisi.ItemIndex = 1;
    EXPECT_EQ(qortest::Domande().size(), messaggi);
    f.BitBtn_Raggruppa.Click();
    EXPECT_EQ(Colonna(f, 1, 2), (std::vector<std::string>{"1+4+7", "2+3+5+6"}));
  });
}

// Grouped rows have no date: the analysis by period is left blank and says why, never months that
// miss them beside totals that count them. ROSSI 1 (January 400,00) and 3 (March 281,00) grouped,
// Bianchi's 2 (December 226,00) alone: grand total 907,00, no month shown.
TEST_F(RiepilOrdTest, GroupedRowsLeaveThePeriodAnalysisBlank) {
  Documenti(2, {{1, Totale(400, 10, 1), 2, "ROSSI"}, {2, Totale(226, 10, 12), 1, "Bianchi"},
                {3, Totale(281, 10, 3), 2, "ROSSI"}});
  Riepilogo(2, 1, [&](TFormRiepil& f) {
    auto analisi = [&f] {
      std::string v;
      for (int c = 1; c < f.JvSg_Analisi.ColCount; ++c) v += std::string(f.JvSg_Analisi.Cells(c, 3)) + "|";
      return v;
    };
    struct Passo {
      bool raggruppa;
      std::string totale, analisi, titolo;
    };
    const Passo passi[] = {
        {false, "907,00", "400,00||281,00|||||||||226,00|", " Analisi "},
        {true, "907,00", "||||||||||||", " Analisi: le righe raggruppate non hanno data "},
    };
    for (const Passo& p : passi) {
      if (p.raggruppa) f.BitBtn_Raggruppa.Click();
      EXPECT_EQ(std::string(f.Label_TotTot.Caption), p.totale);
      EXPECT_EQ(analisi(), p.analisi);
      EXPECT_EQ(std::string(f.GroupBox_Analisi.Caption), p.titolo);
    }
  });
}

// "Nuovo doc." after a click on last year's row opens the number window on the accounting year,
// as the menu's "Nuova" does: today 20/02/2024, invoices 1 and 2 of 2023 and 1 and 2 of 2024
// listed from 01/11/2023 to 29/02/2024, a click on 2/2023: the window proposes 2024 / 3. The
// summary's own year comes back after.
TEST_F(RiepilOrdTest, ANewDocumentFromTheSummaryGoesInTheAccountingYear) {
  SetClock(EncodeDate(2024, 2, 20));
  AggiornaDataOggi();
  struct Giorno {
    int anno, numero, giorno, mese;
  };
  for (const Giorno& g : {Giorno{2023, 1, 10, 11}, Giorno{2023, 2, 10, 12}, Giorno{2024, 1, 10, 1},
                          Giorno{2024, 2, 10, 2}}) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = g.anno;
    ASSERT_TRUE(qortest::DocumentoProva(g.numero)
                    .Destinatario(1, "Cliente 1")
                    .NumeroStampato()
                    .Data(g.giorno, g.mese, g.anno)
                    .Riga({"A", 1, 100})
                    .Salva());
  }
  DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
  struct Caso {
    const char* riga;  // the row clicked: its date
    int anno, numero;  // proposed by the number window
  };
  const Caso casi[] = {{"10/12/2023", 2024, 3}, {"10/01/2024", 2024, 3}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riga);
    int anno = 0, numero = 0, annoDopo = 0;
    Riepilogo(
        1, 1,
        [&](TFormRiepil& f) {
          for (int r = 1; r < f.JvSg.RowCount; ++r)
            if (std::string(f.JvSg.Cells(2, r)) == c.riga) f.JvSg.Row = r;
          f.JvSgClick();
          const int annoRiga = DocAttivo.AnnoLavoro;
          qortest::Script<TFormNumFat>([&](TFormNumFat& n) {
            anno = n.SpinEdit2.Value;
            numero = n.SpinEdit1.Value;
            n.BitBtn2.Click();
          });
          f.BitBtn_Nuovo.Click();
          annoDopo = DocAttivo.AnnoLavoro;
          EXPECT_EQ(annoDopo, annoRiga);
        },
        [](TFormRiepDt& d) {
          d.RadioButton_DaData.Checked = true;
          d.DateTimePicker1.Date = EncodeDate(2023, 11, 1);
          d.DateTimePicker2.Date = EncodeDate(2024, 2, 29);
        });
    EXPECT_EQ(anno, c.anno);
    EXPECT_EQ(numero, c.numero);
  }
}

}  // namespace
