// The grid's current cell assigned as on the old platform: OnSelectCell is asked and may refuse,
// OnClick follows either way, the same cell fires nothing, outside the grid it throws.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace {

struct Griglia {
  TForm f{"TFormGriglia"};
  TStringGrid g{&f};
  std::string eventi;
  bool rifiuta = false;
  Griglia() {
    f.Visible = true;
    g.ColCount = 4;
    g.RowCount = 6;
    g.OnSelectCell = [this](TObject*, int c, int r, bool& can) {
      eventi += "S" + std::to_string(c) + std::to_string(r);
      can = !rifiuta;
    };
    g.OnClick = [this](TObject*) { eventi += "C"; };
  }
};

TEST(Grid, AssigningColAndRowAsksOnSelectCellThenClicks) {
  struct Caso {
    const char* cosa;
    bool rifiuta;
    void (*assegna)(TStringGrid&);
    const char* eventi;
    int col, row;
  } casi[] = {
      {"Row", false, [](TStringGrid& g) { g.Row = 3; }, "S13C", 1, 3},
      {"Col", false, [](TStringGrid& g) { g.Col = 2; }, "S21C", 2, 1},
      {"Col e Row", false, [](TStringGrid& g) { g.Col = 2; g.Row = 4; }, "S21CS24C", 2, 4},
      {"stessa cella", false, [](TStringGrid& g) { g.Row = 1; g.Col = 1; }, "", 1, 1},
      {"rifiutata", true, [](TStringGrid& g) { g.Row = 5; }, "S15C", 1, 1},
      {"cella fissa", false, [](TStringGrid& g) { g.Row = 0; }, "", 1, 1},
  };
  for (auto& c : casi) {
    SCOPED_TRACE(c.cosa);
    Griglia t;
    t.rifiuta = c.rifiuta;
    c.assegna(t.g);
    EXPECT_EQ(t.eventi, c.eventi);
    EXPECT_EQ(t.g.Col, c.col);
    EXPECT_EQ(t.g.Row, c.row);
  }
  Griglia t;
  EXPECT_THROW(t.g.Row = 6, std::out_of_range);
  EXPECT_THROW(t.g.Col = -1, std::out_of_range);
  EXPECT_EQ(t.eventi, "");
}

TEST(Grid, OneAccessorStyleForCellsCountsAndSizes) {
  Griglia t;
  TStringGrid& g = t.g;
  g.Cells(1, 2) = "x";
  EXPECT_EQ(g.Cells(1, 2), "x");
  std::string letto = g.Cells(1, 2);
  EXPECT_EQ(letto, "x");
  g.Cells(2, 2) = g.Cells(1, 2);
  EXPECT_EQ(g.Cells(2, 2), "x");
  const TStringGrid& sola = g;
  EXPECT_EQ(sola.Cells(2, 2), "x");
  EXPECT_EQ(sola.Cells(9, 9), "");  // outside: empty
  g.ColWidths(1) = 90;
  g.RowHeights(2) = 30;
  EXPECT_EQ(g.ColWidths(1), 90);
  EXPECT_EQ(sola.RowHeights(2), 30);
  EXPECT_EQ(g.ColCount + g.RowCount, 10);
  g.Row = 5;
  g.RowCount = 3;  // the current row follows the rows that remain
  EXPECT_EQ(g.Row, 2);
  EXPECT_EQ(g.Cells(1, 2), "x");
  EXPECT_EQ(t.eventi, "S15C");  // counts and cells fire nothing
}

TEST(Grid, EveryCellGoesInAtOnce) {
  Griglia t;
  TStringGrid& g = t.g;
  g.Row = 5;
  t.eventi.clear();
  // The counts follow the columns; a short column reads empty below its end.
  g.SetAllCells({{"0", "1", "2"}, {"a"}, {"x", "y"}});
  EXPECT_EQ(g.ColCount, 3);
  EXPECT_EQ(g.RowCount, 3);
  EXPECT_EQ(g.Row, 2);  // the current row stays inside
  EXPECT_EQ(g.Cells(1, 0), "a");
  EXPECT_EQ(g.Cells(1, 2), "");
  EXPECT_EQ(g.Rows(1), (std::vector<std::string>{"1", "", "y"}));
  g.RowCount = 5;  // rows added to every column, kept cells stay
  EXPECT_EQ(g.Cells(0, 2), "2");
  EXPECT_EQ(g.Cells(2, 4), "");
  g.SetAllCells({});
  EXPECT_EQ(g.ColCount + g.RowCount, 2);
  EXPECT_EQ(g.Cells(0, 0), "");
  g.SetAllCells({{"0", "1", "2"}, {"a"}, {"x", "y"}});
  g.ColCount = 2;  // columns dropped from the right
  g.ColCount = 3;
  EXPECT_EQ(g.Cells(2, 1), "");
  EXPECT_EQ(g.Cells(0, 1), "1");
  EXPECT_EQ(t.eventi, "");
}

TEST(Grid, AColumnGivenAsOneTextReadsAndWritesAsCells) {
  Griglia t;
  TStringGrid& g = t.g;
  g.Cells(0, 1) = "resta";
  g.Cells(2, 3) = "sparisce";
  // Rows 0 to 3 cut from the text; an end past it stops at its end; row 5 has no end: empty.
  g.SetColText(2, "testauno" "due" "" "tre", {5, 8, 11, 11, 99});
  const std::vector<std::string> attese = {"testa", "uno", "due", "", "tre", ""};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(g.Cells(2, r), attese[r]) << r;
  EXPECT_EQ(g.Rows(1), (std::vector<std::string>{"resta", "", "uno", ""}));
  g.Cells(2, 1) = "cambiata";
  g.SetRowCells(2, {"a", "b", "c", "d"});
  EXPECT_EQ(g.Cells(2, 1), "cambiata");
  EXPECT_EQ(g.Cells(2, 2), "c");
  // Rows dropped and added: what remains stays, the new ones read empty and take writes.
  g.RowCount = 3;
  g.RowCount = 8;
  EXPECT_EQ(g.Cells(2, 0), "testa");
  EXPECT_EQ(g.Cells(2, 4), "");
  g.Cells(2, 7) = "nuova";
  EXPECT_EQ(g.Cells(2, 7), "nuova");
  EXPECT_EQ(g.Cells(2, 1), "cambiata");
  g.SetColText(1, "xy", {1, 2});
  g.ClearCells();
  EXPECT_EQ(g.Cells(1, 0), "");
  g.Cells(1, 5) = "z";
  EXPECT_EQ(g.Cells(1, 5), "z");
  EXPECT_THROW(g.SetColText(4, "", {}), std::out_of_range);
  EXPECT_EQ(t.eventi, "");
}

TEST(Grid, RowsMoveInPlaceByAnOrder) {
  Griglia a;
  a.g.SetColText(1, "abc", {1, 2, 3});  // rows 0..2 of column 1: "a", "b", "c"
  for (int r = 0; r < 5; ++r) a.g.Cells(2, r) = std::to_string(r);
  a.g.MoveRows(1, {2, 0, 1});  // rows 1..3 become the old 3, 1, 2
  EXPECT_EQ(a.g.Cells(2, 0), "0");
  EXPECT_EQ(a.g.Cells(2, 1), "3");
  EXPECT_EQ(a.g.Cells(2, 2), "1");
  EXPECT_EQ(a.g.Cells(2, 3), "2");
  EXPECT_EQ(a.g.Cells(2, 4), "4");
  EXPECT_EQ(a.g.Cells(1, 1), "");
  EXPECT_EQ(a.g.Cells(1, 2), "b");
  EXPECT_EQ(a.g.Cells(1, 3), "c");
  // Not a permutation, or past the grid: refused before anything moves.
  EXPECT_THROW(a.g.MoveRows(1, {0, 0, 1}), std::out_of_range);
  EXPECT_THROW(a.g.MoveRows(4, {0, 1, 2}), std::out_of_range);
  EXPECT_EQ(a.g.Cells(2, 1), "3");
  EXPECT_EQ(a.g.Cells(2, 4), "4");
}

TEST(Grid, TwoGridsExchangeTheirCellsAndCounts) {
  Griglia a, b;
  a.g.SetColText(1, "unodue", {3, 6});
  a.g.Cells(3, 5) = "fine";
  a.g.Row = 5;
  b.g.ColCount = 2;
  b.g.RowCount = 2;
  b.g.Cells(1, 1) = "b";
  a.g.SwapCells(b.g);
  EXPECT_EQ(a.g.ColCount + a.g.RowCount, 4);
  EXPECT_EQ(a.g.Row, 1);  // kept inside the new counts
  EXPECT_EQ(a.g.Cells(1, 1), "b");
  EXPECT_EQ(b.g.ColCount + b.g.RowCount, 10);
  EXPECT_EQ(b.g.Cells(1, 1), "due");
  EXPECT_EQ(b.g.Cells(3, 5), "fine");
  b.g.SwapCells(a.g);
  EXPECT_EQ(a.g.Cells(1, 0), "uno");
  EXPECT_EQ(b.g.Cells(1, 1), "b");
}

}  // namespace

// With goTabs, Tab moves to the next cell with a tab stop (Shift+Tab back), round the rows, and
// the grid keeps the focus; without it Tab moves the focus on to the next control.
TEST(Grid, TabMovesBetweenCellsWithTabStopsWhenTheGridTakesTabs) {
  struct Caso {
    const char* cosa;
    int col, row;
    TShiftState shift;
    bool salta2;  // column 2 has no tab stop
    int colDopo, rowDopo;
  } casi[] = {
      {"avanti", 1, 1, 0, false, 2, 1},
      {"ultima colonna: riga dopo", 3, 1, 0, false, 1, 2},
      {"ultima cella: la prima", 3, 5, 0, false, 1, 1},
      {"indietro", 2, 3, ssShift, false, 1, 3},
      {"prima colonna indietro: riga prima", 1, 3, ssShift, false, 3, 2},
      {"prima cella indietro: l'ultima", 1, 1, ssShift, false, 3, 5},
      {"salta la colonna senza fermata", 1, 1, 0, true, 3, 1},
      {"salta anche indietro", 3, 4, ssShift, true, 1, 4},
  };
  for (const Caso& c : casi) {
    Griglia t;
    TEdit dopo(&t.f);
    t.g.Options |= goTabs;
    if (c.salta2) t.g.TabStops(2) = false;
    t.g.Col = c.col;
    t.g.Row = c.row;
    t.g.SetFocus();
    t.g.KeyDown(VK_TAB, c.shift);
    EXPECT_EQ(t.g.Col, c.colDopo) << c.cosa;
    EXPECT_EQ(t.g.Row, c.rowDopo) << c.cosa;
    EXPECT_EQ(t.f.ActiveControl, &t.g) << c.cosa;
    EXPECT_EQ(t.g.TabStops(2), !c.salta2) << c.cosa;
  }
  Griglia t;
  TEdit dopo(&t.f);
  t.g.SetFocus();
  t.g.KeyDown(VK_TAB, 0);
  EXPECT_EQ(t.f.ActiveControl, &dopo);
  EXPECT_EQ(t.g.Col, 1);
}
