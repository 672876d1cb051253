// The grid's current cell assigned as on the old platform: OnSelectCell is asked and may refuse,
// OnClick follows either way, the same cell fires nothing, outside the grid it throws.
#include <cstdint>
#include <functional>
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

// A row moved in reads as one copied in: missing values blank the cells on the right.
TEST(Grid, ARowMovedInReplacesTheWholeRow) {
  Griglia t;
  TStringGrid& g = t.g;
  g.ColCount = 3;
  g.SetRowCells(1, std::vector<std::string>{"vecchio", "vecchio", "vecchio"});
  std::vector<std::string> riga{"un testo piu' lungo di un buffer corto", "b"};
  g.SetRowCells(1, std::move(riga));
  EXPECT_EQ(g.Rows(1), (std::vector<std::string>{"un testo piu' lungo di un buffer corto", "b", ""}));
  EXPECT_EQ(g.Rows(2), (std::vector<std::string>{"", "", ""}));
  EXPECT_THROW(g.SetRowCells(g.RowCount, std::vector<std::string>{"x"}), std::out_of_range);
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
  // An end going back cuts nothing: that row reads empty, the next goes on from the one before.
  g.SetColText(1, "abcdef", {3, 1, 4});
  EXPECT_EQ(g.Rows(0)[1] + "|" + g.Rows(1)[1] + "|" + g.Rows(2)[1], "abc||d");
  g.SetColText(1, "xy", {1, 2});
  g.ClearCells();
  EXPECT_EQ(g.Cells(1, 0), "");
  g.Cells(1, 5) = "z";
  EXPECT_EQ(g.Cells(1, 5), "z");
  EXPECT_THROW(g.SetColText(4, "", {}), std::out_of_range);
  EXPECT_EQ(t.eventi, "");
}

// A column made by a function: each cell asked of it once, when first read, and kept from then
// on; a read for a file made in a buffer leaves no string behind; writes, sorts and counts as for
// any column.
TEST(Grid, AColumnMadeByAFunctionIsAskedOnlyForTheCellsRead) {
  Griglia t;
  TStringGrid& g = t.g;
  std::vector<int> chieste;
  g.SetColFunction(1, 4, [&chieste](int r, std::string& testo) {
    chieste.push_back(r);
    testo = "r" + std::to_string(r);
  });
  EXPECT_TRUE(chieste.empty());
  std::string letta = "vecchio";
  g.ReadCell(1, 2, letta);
  EXPECT_EQ(letta, "r2");
  g.ReadCell(1, 4, letta);  // beyond the function's rows
  EXPECT_EQ(letta, "");
  g.ReadCell(7, 0, letta);  // outside the grid
  EXPECT_EQ(letta, "");
  EXPECT_EQ(g.Cells(1, 3), "r3");
  EXPECT_EQ(g.Cells(1, 3), "r3");
  EXPECT_EQ(chieste, (std::vector<int>{2, 3})) << "a read for a file keeps nothing; a cell read is kept";
  g.Cells(1, 0) = "scritta";
  g.ReadCell(1, 0, letta);
  EXPECT_EQ(letta, "scritta");
  g.Cells(0, 1) = "a", g.Cells(0, 2) = "b";
  g.MoveRows(1, {1, 0});
  EXPECT_EQ(g.Rows(1), (std::vector<std::string>{"b", "r2", "", ""}));
  EXPECT_EQ(g.Cells(1, 2), "r1");
  // Rows dropped leave the function's rows with them; rows added read empty.
  g.RowCount = 3;
  g.RowCount = 5;
  EXPECT_EQ(g.Cells(1, 4), "");
  g.ReadCell(1, 3, letta);
  EXPECT_EQ(letta, "");
  g.ClearCells();
  EXPECT_EQ(g.Cells(1, 1), "");
  EXPECT_THROW(g.SetColFunction(4, 1, {}), std::out_of_range);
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

// Rows of a column given as one text move as the others do: the cells written or read since go
// with their rows, rows past the text's end take part, a function column is asked once per row,
// and the columns before firstCol stay where they are.
TEST(Grid, RowsOfTextColumnsMoveWithTheirWrittenCellsFromAColumnOn) {
  Griglia a;
  TStringGrid& g = a.g;
  for (int r = 0; r < 6; ++r) g.Cells(0, r) = "n" + std::to_string(r);
  g.SetColText(1, "t0t1t2", {2, 4, 6});  // rows 3..5 past the text's end
  g.Cells(1, 2) = "scritta";
  g.Cells(1, 4) = "oltre";
  int chieste = 0;
  g.SetColFunction(2, 6, [&chieste](int r, std::string& testo) {
    ++chieste;
    testo = "f" + std::to_string(r);
  });
  EXPECT_EQ(g.Cells(2, 5), "f5");
  // Rows 1..5 become the old 5, 4, 3, 2, 1, from column 1 on.
  g.MoveRows(1, {4, 3, 2, 1, 0}, 1);
  const std::vector<std::vector<std::string>> attese = {
      {"n0", "t0", "f0"}, {"n1", "", "f5"}, {"n2", "oltre", "f4"},
      {"n3", "", "f3"},   {"n4", "scritta", "f2"}, {"n5", "t1", "f1"}};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(g.Rows(r), (std::vector<std::string>{attese[r][0], attese[r][1], attese[r][2], ""})) << r;
  EXPECT_EQ(chieste, 6) << "each row of the function asked once";
  // Cut again, the column takes writes and drops rows as before.
  g.Cells(1, 3) = "nuova";
  g.RowCount = 4;
  g.RowCount = 6;
  EXPECT_EQ(g.Cells(1, 3), "nuova");
  EXPECT_EQ(g.Cells(1, 4), "");
  EXPECT_EQ(g.Cells(1, 1), "");
  EXPECT_EQ(g.Cells(1, 2), "oltre");
  // A copy read leaves nothing behind: the text is what a move cuts again.
  std::string letta;
  g.ReadCell(1, 0, letta);
  EXPECT_EQ(letta, "t0");
  g.MoveRows(0, {1, 0});
  EXPECT_EQ(g.Rows(0), (std::vector<std::string>{"n1", "", "f5", ""}));
  EXPECT_EQ(g.Rows(1), (std::vector<std::string>{"n0", "t0", "f0", ""}));
  EXPECT_EQ(a.eventi, "");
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

// Every change of the cells or counts moves the change count (figures kept from the cells rely on
// it); reading, selecting, sizing and writing the same text leave it.
TEST(Grid, TheChangeCountMovesWithEveryChangeOfTheCells) {
  struct Caso {
    const char* nome;
    std::function<void(Griglia&)> fai;
    bool cambia;
  } casi[] = {
      {"cell", [](Griglia& x) { x.g.Cells(1, 1) = "nuovo"; }, true},
      {"same text", [](Griglia& x) { x.g.Cells(1, 1) = "a"; }, false},
      {"row", [](Griglia& x) { const std::vector<std::string> v{"r"}; x.g.SetRowCells(2, v); }, true},
      {"row moved in", [](Griglia& x) { x.g.SetRowCells(2, std::vector<std::string>{"r"}); }, true},
      {"column text", [](Griglia& x) { x.g.SetColText(2, "xy", {1, 2}); }, true},
      {"column function", [](Griglia& x) { x.g.SetColFunction(2, 3, [](int, std::string& t) { t = "f"; }); }, true},
      {"rows reordered", [](Griglia& x) { x.g.MoveRows(1, {1, 0}); }, true},
      {"cleared", [](Griglia& x) { x.g.ClearCells(); }, true},
      {"all cells", [](Griglia& x) { x.g.SetAllCells({{"a"}, {"b"}}); }, true},
      {"row count", [](Griglia& x) { x.g.RowCount = 3; }, true},
      {"column count", [](Griglia& x) { x.g.ColCount = 2; }, true},
      {"swapped", [](Griglia& x) { TStringGrid altra; x.g.SwapCells(altra); }, true},
      {"edited", [](Griglia& x) { x.g.Options |= goEditing; x.g.EditCell(1, 2, "e"); }, true},
      {"dragged row", [](Griglia& x) { x.g.Options |= goRowMoving; x.g.MoveRow(1, 3); }, true},
      {"read", [](Griglia& x) { std::string t; x.g.ReadCell(1, 1, t); t = std::string(x.g.Cells(1, 1)); x.g.Rows(1); }, false},
      {"selected and sized", [](Griglia& x) { x.g.Row = 2; x.g.ColWidths(1) = 90; }, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Griglia x;
    x.g.Cells(1, 1) = "a";
    x.g.Cells(1, 3) = "b";
    const uint64_t prima = x.g.Modifiche();
    c.fai(x);
    EXPECT_EQ(x.g.Modifiche() != prima, c.cambia);
  }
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

// Home goes to the first column of the same row, so what is typed next stays on that row;
// Ctrl+Home to the first cell of the grid.
TEST(Grid, HomeGoesToTheRowsFirstColumnAndCtrlHomeToTheFirstCell) {
  const struct {
    TShiftState shift;
    int col, row, colDopo, rowDopo;
  } casi[] = {{0, 3, 4, 1, 4}, {0, 1, 4, 1, 4}, {ssCtrl, 3, 4, 1, 1}, {ssCtrl, 1, 1, 1, 1}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.shift) + " " + std::to_string(c.col) + "," + std::to_string(c.row));
    Griglia t;
    t.g.Col = c.col;
    t.g.Row = c.row;
    t.g.SetFocus();
    t.g.KeyDown(VK_HOME, c.shift);
    EXPECT_EQ(t.g.Col, c.colDopo);
    EXPECT_EQ(t.g.Row, c.rowDopo);
  }
}

namespace {

TEST(Grid, ARowOrColumnDraggedByItsFixedCellTakesItsCellsAlong) {
  struct Caso {
    bool colonna;
    int da, a;
    bool mossa;
    std::vector<std::string> attese;  // column 1 down the rows (a row move), or row 1 across (a column move)
  };
  for (const Caso& c : {Caso{false, 1, 3, true, {"h", "b", "c", "a", "d"}},
                        Caso{false, 4, 2, true, {"h", "a", "d", "b", "c"}},
                        Caso{false, 0, 2, false, {"h", "a", "b", "c", "d"}},  // the fixed row stays
                        Caso{true, 1, 3, true, {"r1", "B1", "C1", "A1"}},
                        Caso{true, 3, 1, true, {"r1", "C1", "A1", "B1"}},
                        Caso{true, 2, 0, false, {"r1", "A1", "B1", "C1"}}}) {
    Griglia x;
    TStringGrid& g = x.g;
    g.ColCount = 4;
    g.RowCount = 5;
    const char* lettere[] = {"h", "a", "b", "c", "d"};
    for (int r = 0; r < 5; ++r) g.Cells(1, r) = lettere[r];
    for (int col = 1; col < 4; ++col) g.Cells(col, 1) = std::string(1, static_cast<char>('A' + col - 1)) + "1";
    g.Cells(0, 1) = "r1";
    g.Cells(1, 1) = c.colonna ? "A1" : "a";
    g.ColWidths(c.colonna ? c.da : 1) = 111;
    std::string mosse;
    g.OnRowMoved = [&](TObject*, int da, int a) { mosse += "R" + std::to_string(da) + std::to_string(a); };
    g.OnColumnMoved = [&](TObject*, int da, int a) { mosse += "C" + std::to_string(da) + std::to_string(a); };
    // Without the option nothing moves.
    EXPECT_FALSE(c.colonna ? g.MoveColumn(c.da, c.a) : g.MoveRow(c.da, c.a));
    g.Options |= goRowMoving | goColMoving;
    EXPECT_EQ(c.colonna ? g.MoveColumn(c.da, c.a) : g.MoveRow(c.da, c.a), c.mossa);
    std::vector<std::string> v;
    if (c.colonna)
      for (int col = 0; col < 4; ++col) v.push_back(g.Cells(col, 1));
    else
      for (int r = 0; r < 5; ++r) v.push_back(g.Cells(1, r));
    EXPECT_EQ(v, c.attese) << c.colonna << c.da << c.a;
    if (c.mossa) EXPECT_EQ(mosse, std::string(c.colonna ? "C" : "R") + std::to_string(c.da) + std::to_string(c.a));
    if (c.colonna && c.mossa) EXPECT_EQ(g.ColWidths(c.a), 111);  // the width goes with the column
  }
}

}  // namespace

// A column read straight from its cells gives what Cells gives; a column held as one text, or one
// outside the grid, has no cells to give.
TEST(Grid, AColumnReadWholeMatchesItsCells) {
  Griglia t;
  TStringGrid& g = t.g;
  g.ColCount = 3;
  g.RowCount = 3;
  g.Cells(0, 1) = "uno";
  g.Cells(0, 2) = "due";
  g.SetColText(1, "ab", {1, 2});
  const std::vector<std::string>* c0 = g.CelleColonna(0);
  ASSERT_NE(c0, nullptr);
  for (int r = 0; r < g.RowCount; ++r)
    EXPECT_EQ(static_cast<size_t>(r) < c0->size() ? (*c0)[static_cast<size_t>(r)] : std::string(), g.Cells(0, r));
  EXPECT_EQ(g.CelleColonna(1), nullptr);
  EXPECT_EQ(g.CelleColonna(3), nullptr);
  EXPECT_EQ(g.CelleColonna(-1), nullptr);
}
