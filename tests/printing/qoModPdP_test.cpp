// The layout editor driven headless: the layout into its grids and back, the row tools, the cell
// dialogs, the point search, the move/reduce/clear tool and the window opened on a file.
#include "printing/qoModPdP.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "common/qolibNum.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoModPdPForm.h"
#include "printing/qomodpdp.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoModPdP_test {

using qortest::ReadFileBytes;
using qortest::SplitLines;

// Drives the layout editor's window without a screen, checking both the grids and the layout they
// are written back to. Most tests put a layout into the window, from a copy of the fixture file or
// from values set in ParametriModello, run one tool and then read the cells, the record or the
// file. The window, StatoModPdP and ParametriModello are global, so a test works on whatever was
// loaded or shown last. Dialogs are answered by scripts queued beforehand, and the messages shown
// are searched afterwards. In the grids row 0 holds the titles, so row r shows array element r -
// 1.
const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/printing/Modello.Pdp";

// Gives each test its own data folder, small archives and a fresh editor window. Tests that need a
// layout call CaricaFixture or fill ParametriModello and show it themselves, because SetUp loads
// none.
class ModPdPTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.TipoDocAttivo = 1;
    // The three archives get a single field, "Codice", which is enough for the window to be built
    // and opened. NoWindowWithoutArchives removes one of them again.
    for (auto [nome, tipo] : {std::pair{"ARTICOLI", AArticoli78}, {"CLIENTI", AClienti7}, {"FORNITOR", AFornitori7}})
      ASSERT_TRUE(qortest::ArchivioProva(nome, tipo, {{"Codice", 10, 0, false, 0}}).CodiceRecord(2).NumeroArchivio(5).Scrivi());
    // The global archive pointers get new records with only the archive type set. Personnel gets a
    // record as well, although no personnel file is written above.
    for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7},
                           {&ArchFornitori, AFornitori7}, {&ArchPersonale, APersonale78}}) {
      *p = new RecArchivio;
      (*p)->TipoArc7 = tipo;
    }
    // Created last, when the folders, the document kind and the archive records are already in
    // place.
    CreaFinestraModPdP();
  }
  void TearDown() override {
    // The window goes before the base class takes down the environment it was created in, the
    // reverse of the order in SetUp.
    LiberaFinestraModPdP();
    ArchiviTest::TearDown();
  }
  // Dereferences the global pointer without a check, so it may be used only while the window
  // exists, between its creation in SetUp and its release in TearDown.
  TFormModPdP& F() { return *FormModPdP; }
  // The fixture into the window as the editor loads it.
  void CaricaFixture() {
    // Works on a copy in the test's own folder, so that saving tests never write to the shared
    // fixture. The path stays in StatoModPdP.Percorso, from which tests later reload, compare or
    // save.
    StatoModPdP.Percorso = dati + "Modello.Pdp";
    CopyFile(kFixture, StatoModPdP.Percorso);
    CaricaModelloInEditor(StatoModPdP.Percorso);
  }
  // Takes the grid first, then row and column, whereas SelezionaCellaModello wants row, column,
  // grid. All three are integers, so swapped arguments would compile unnoticed.
  void Seleziona(int g, int r, int c = COL_CAMPO) { SelezionaCellaModello(r, c, g); }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& m : ModalDriver::Shown()) t.push_back(m.Text);
    return t;
  }
  // Looks for part of the text among all messages recorded so far, not just the last. A test
  // expecting the same message twice must call ModalDriver::Reset in between, or the first one
  // would satisfy the second check.
  static bool Mostrato(const std::string& testo) {
    for (const auto& m : ModalDriver::Shown())
      if (m.Text.find(testo) != std::string::npos) return true;
    return false;
  }
};

// Checks the size of each grid, its titles and a few sample cells against the layout just loaded.
TEST_F(ModPdPTest, FillsEveryGridFromTheLayoutFile) {
  CaricaFixture();
  // Items per grid, from grid 1 to grid 9; RowCount is one more because of the title row, so grid
  // 1 has 61 rows.
  const int righe[] = {60, 33, 33, 60, 240, 240, 180, 90, 240};
  for (int g = 1; g <= 9; ++g) {
    SCOPED_TRACE(g);
    TStringGrid& s = *F().Griglia(g);
    EXPECT_EQ(s.RowCount, righe[g - 1] + 1);
    EXPECT_EQ(s.ColCount, g == GRIGLIA_SCHEMA ? 10 : 26);
    if (g != GRIGLIA_SCHEMA) {
      // These three grids title their vertical positions S1 and S2 in place of Y1 and Y2.
      const bool dettaglio = g == 3 || g == 8 || g == 9;
      EXPECT_EQ(s.Cells(COL_Y1, 0), dettaglio ? "S1" : "Y1");
      EXPECT_EQ(s.Cells(COL_Y2, 0), dettaglio ? "S2" : "Y2");
    }
  }
  const RecParDoc2& v = ParametriModello.VociTestata[0];
  EXPECT_EQ(F().StringGrid1.Cells(COL_X1, 1), FormattaNumero(11, true, v.x1));
  EXPECT_EQ(F().StringGrid1.Cells(COL_CARATTERE1, 1), v.Cart1);
  EXPECT_EQ(F().StringGrid6.Cells(COL_CAMPO, 3), "Costante 3");
  EXPECT_EQ(F().StringGrid7.Cells(COLF_DISEGNO, 1), "1-Rettangolo");
  EXPECT_EQ(F().TabAnagrafica.Caption, "Clienti ");
  // Only the fixed wording, 37 characters long, is compared; the figures that follow depend on the
  // layout.
  EXPECT_EQ(F().LabelSchemaX.Caption.substr(0, 37), "Dimensioni Schema: - Orizzontali Min ");
  EXPECT_EQ(F().SpinLarghezza.Value, 2100);
}

// What the grid shows is what gets saved: 12.345 appears as "12,35" and comes back from the file
// as 12.35. Opening and saving a layout can therefore change a stored value that has more than two
// decimals.
TEST_F(ModPdPTest, ShowsTwoDecimalsAndSavesWhatItShows) {
  AzzeraModello();
  ParametriModello.VociTotali[4].x1 = 12.345;
  ParametriModello.LarghezzaFoglio = 210;
  MostraModelloInEditor();
  EXPECT_EQ(F().StringGrid4.Cells(COL_X1, 5), "12,35");
  StatoModPdP.TipoModello = MODELLO_SCONTRINO;  // no document settings to write
  const std::string p = dati + "Salvato.Pdp";
  ASSERT_TRUE(SalvaModelloDaEditor(p));
  // Reading the file back replaces ParametriModello, so the checks below see what was written and
  // not what was still in memory.
  CaricaModello(p);
  EXPECT_DOUBLE_EQ(ParametriModello.VociTotali[4].x1, 12.35);
  EXPECT_EQ(ParametriModello.LarghezzaFoglio, 210);
}

// The caption of the tab follows DocAttivo.TipoDocAttivo when the layout is shown: kind 5 gives
// suppliers, while kind 1 from SetUp gives customers.
TEST_F(ModPdPTest, SuppliersTabForPurchaseKinds) {
  DocAttivo.TipoDocAttivo = 5;
  MostraModelloInEditor();
  EXPECT_EQ(F().TabAnagrafica.Caption, "Fornitori");
  EXPECT_EQ(F().Titolo5.Caption, "Campi dell'anagrafica Fornitori da stampare nel documento");
}

// A typo in a numeric cell must not replace the stored value with 0.
TEST_F(ModPdPTest, BadNumberSavesNothingAndSelectsTheCell) {
  // Saving is all or nothing: one unreadable number leaves both the file and ParametriModello as
  // they were. The copies taken here are what the test compares against after the failed save.
  CaricaFixture();
  const std::string prima = ReadFileBytes(StatoModPdP.Percorso);
  const RecParametriModello memoria = ParametriModello;
  // Two cells are bad, and the selection must land on the first, row 7, not on row 9.
  F().StringGrid4.Cells(COL_X1, 7) = "12,x";
  F().StringGrid4.Cells(COL_L1, 9) = "abc";
  StatoModPdP.TipoModello = MODELLO_SCONTRINO;
  EXPECT_FALSE(SalvaModelloDaEditor(StatoModPdP.Percorso));
  EXPECT_EQ(ReadFileBytes(StatoModPdP.Percorso), prima);
  EXPECT_TRUE(ParametriModello == memoria);
  EXPECT_TRUE(Mostrato("Dati numerici errati in: " + StatoModPdP.Percorso));
  EXPECT_EQ(F().PageControl1.ActivePage(), &F().TabTotali);
  EXPECT_EQ(F().StringGrid4.Row, 7);
  EXPECT_EQ(F().StringGrid4.Col, COL_X1);
  // A bad edit of "Preferenze" is caught the same way.
  F().StringGrid4.Cells(COL_X1, 7) = "12";
  // An empty cell counts as a valid number, so emptying this one lets the check move on to the
  // "Preferenze" page, where "1,2,3" fails for its second comma.
  F().StringGrid4.Cells(COL_L1, 9) = "";
  F().EditSepX1.Text = "1,2,3";
  EXPECT_FALSE(SalvaModelloDaEditor(StatoModPdP.Percorso));
  EXPECT_EQ(F().PageControl1.ActivePage(), &F().TabPreferenze);
  EXPECT_EQ(ReadFileBytes(StatoModPdP.Percorso), prima);
}

// Duplicate and delete behave differently from grid to grid. Where the item names are fixed the
// rows stay put and only the cells from column 2 on change; elsewhere whole rows shift and the
// numbering in column 0 stays.
TEST_F(ModPdPTest, RowOperations) {
  CaricaFixture();
  struct Caso {
    const char* nome;
    int griglia, riga;
    std::function<void()> azione;
    std::function<void(TStringGrid&, const std::vector<std::vector<std::string>>&)> verifica;
  };
  // Copies every row, title included, so that a case can compare the grid before and after the
  // action.
  auto righe = [](TStringGrid& s) {
    std::vector<std::vector<std::string>> r;
    for (int i = 0; i < s.RowCount; ++i) r.push_back(s.Rows(i));
    return r;
  };
  // Duplicating the last row does nothing, as there is no row beneath to receive it. In "Costanti"
  // duplicating row 3 pushes the later rows down by one, so row 240 ends as "Costante 239" and the
  // old last row is lost. In "Nomi D." deleting pulls the rows up and leaves row 90 empty, while
  // in "Dettaglio" it only blanks the row and keeps its name.
  const Caso casi[] = {
      {"duplica l'ultima di Testata", 1, 60, DuplicaRigaCorrente,
       [&](TStringGrid& s, const auto& prima) { EXPECT_EQ(righe(s), prima); }},
      {"duplica l'ultima di Costanti", 6, 240, DuplicaRigaCorrente,
       [&](TStringGrid& s, const auto& prima) { EXPECT_EQ(righe(s), prima); }},
      {"duplica in Testata copia sulla riga sotto", 1, 5, DuplicaRigaCorrente,
       [&](TStringGrid& s, const auto& prima) {
         for (int c = 2; c < 26; ++c) EXPECT_EQ(s.Cells(c, 6), prima[5][c]);
         EXPECT_EQ(s.Cells(1, 6), prima[6][1]);
       }},
      {"duplica in Costanti apre un posto", 6, 3, DuplicaRigaCorrente,
       [&](TStringGrid& s, const auto&) {
         EXPECT_EQ(s.Cells(1, 4), "Costante 3");
         EXPECT_EQ(s.Cells(1, 5), "Costante 4");
         EXPECT_EQ(s.Cells(1, 240), "Costante 239");
       }},
      {"cancella la prima di Nomi D.", 8, 1, CancellaRigaCorrente,
       [&](TStringGrid& s, const auto& prima) {
         for (int r = 1; r < 90; ++r) EXPECT_EQ(s.Rows(r).at(1), prima[r + 1][1]);
         for (int c = 1; c < 26; ++c) EXPECT_EQ(s.Cells(c, 90), "");
         EXPECT_EQ(s.Cells(0, 90), "90");
       }},
      {"cancella la prima di Dettaglio", 3, 1, CancellaRigaCorrente,
       [&](TStringGrid& s, const auto& prima) {
         EXPECT_EQ(s.Cells(1, 1), prima[1][1]);
         for (int c = 2; c < 26; ++c) EXPECT_EQ(s.Cells(c, 1), "");
         EXPECT_EQ(s.Rows(2), prima[2]);
       }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Reloaded for each case, so that no case starts from the rows changed by the one before.
    CaricaModelloInEditor(StatoModPdP.Percorso);
    TStringGrid& s = *F().Griglia(c.griglia);
    const auto prima = righe(s);
    Seleziona(c.griglia, c.riga);
    c.azione();
    c.verifica(s, prima);
  }
}

TEST_F(ModPdPTest, CopyAndPasteThroughTheRowClipboard) {
  CaricaFixture();
  ForceDirectories(LeggiCartellaPdf());
  // A bar inside a cell becomes a blank.
  F().StringGrid1.Cells(COL_PREFISSO, 2) = "a|b";
  Seleziona(1, 2);
  // With false the copy starts a new list, with true it adds to the one there, hence the three
  // lines counted below. Cells are separated by bars in the file, so a bar left inside a cell
  // would split it and shift all the columns after it.
  CopiaRigaInAppunti(false);
  Seleziona(1, 3);
  CopiaRigaInAppunti(true);
  Seleziona(1, 4);
  CopiaRigaInAppunti(true);
  const std::vector<std::string> linee = SplitLines(ReadFileBytes(NomeFileAppunti(1)));
  ASSERT_EQ(linee.size(), 3u);
  EXPECT_NE(linee[0].find("|a b|"), std::string::npos);
  const std::vector<std::string> r2 = F().StringGrid1.Rows(2), r3 = F().StringGrid1.Rows(3);
  // Three lines at row 59 of "Testata": 59 and 60 filled, the third skipped, captions kept.
  Seleziona(1, 59);
  IncollaRigheDaAppunti();
  EXPECT_EQ(StatoModPdP.Riga, 59);
  for (int c = 2; c < 26; ++c) {
    // r2 was read from the grid, where the prefix still holds "a|b"; only the copied line has the
    // blank, so this column is compared with "a b".
    EXPECT_EQ(F().StringGrid1.Cells(c, 59), c == COL_PREFISSO ? "a b" : r2[c]);
    EXPECT_EQ(F().StringGrid1.Cells(c, 60), r3[c]);
  }
  EXPECT_EQ(F().StringGrid1.Cells(1, 59), TitoloVoceTestata(59));
  // "Testata 2" with "Incollare anche i nomi in Testata 2": from column 1, after opening a place.
  Seleziona(2, 1);
  CopiaRigaInAppunti(false);
  // Both rows are read before pasting: t1 is what row 5 must become, and t5 is what must have
  // moved down to row 6.
  const std::vector<std::string> t1 = F().StringGrid2.Rows(1), t5 = F().StringGrid2.Rows(5);
  F().CheckIncollaNomi.Checked = true;
  Seleziona(2, 5);
  IncollaRigheDaAppunti();
  for (int c = 1; c < 26; ++c) EXPECT_EQ(F().StringGrid2.Cells(c, 5), t1[c]);
  EXPECT_EQ(F().StringGrid2.Rows(6).at(1), t5[1]);
}

// The buttons enabled depend on both the grid and the column selected. The row tools also need a
// real row: on title row 0 of grid 9 they are off while font and alignment stay on, and with no
// grid selected everything is off.
TEST_F(ModPdPTest, ButtonsFollowGridAndColumn) {
  CaricaFixture();
  struct Caso {
    int griglia, riga, colonna;
    bool carattere, righe, disegno, colore, allinea;
  };
  const Caso casi[] = {
      {1, 3, 5, true, true, false, false, true},   {1, 3, 9, false, true, false, false, true},
      {6, 3, 18, false, true, false, false, true}, {8, 3, 14, true, true, false, false, true},
      {9, 0, 2, true, false, false, false, true},  {7, 3, 2, false, true, true, false, false},
      {7, 3, 7, false, true, false, true, false},  {7, 3, 9, false, true, false, true, false},
      {7, 3, 8, false, true, false, false, false}, {0, 0, 0, false, false, false, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.griglia) + "/" + std::to_string(c.colonna));
    SelezionaCellaModello(c.riga, c.colonna, c.griglia);
    EXPECT_EQ(F().ButtonCarattere.Enabled, c.carattere);
    EXPECT_EQ(F().ButtonDuplica.Enabled, c.righe);
    EXPECT_EQ(F().ButtonIncolla.Enabled, c.righe);
    EXPECT_EQ(F().ButtonDisegno.Enabled, c.disegno);
    EXPECT_EQ(F().ButtonColore.Enabled, c.colore);
    EXPECT_EQ(F().ButtonAllinea.Enabled, c.allinea);
  }
  // Activate or deactivate by "Disattiva"; each writes the cell.
  F().StringGrid1.Cells(COL_DISATTIVA, 4) = "S";
  SelezionaCellaModello(4, 2, 1);
  EXPECT_TRUE(F().ButtonAttiva.Visible);
  EXPECT_FALSE(F().ButtonDisattiva.Visible);
  F().ButtonAttiva.Click();
  EXPECT_EQ(F().StringGrid1.Cells(COL_DISATTIVA, 4), "");
  EXPECT_TRUE(F().ButtonDisattiva.Visible);
  F().ButtonDisattiva.Click();
  EXPECT_EQ(F().StringGrid1.Cells(COL_DISATTIVA, 4), "S");
}

// The dialogs start from the selected cell's item and write back to the same part of it: column 14
// belongs to the second part, so the first dialog fills the columns ending in 2, while column 3
// leads to the first part.
TEST_F(ModPdPTest, FontAndColourDialogsWriteTheCells) {
  CaricaFixture();
  F().StringGrid1.Cells(COL_CARATTERE2, 2) = "Arial";
  // Larger than the dialog is given: the size is held to 72 when passed on, as sizeVista shows.
  F().StringGrid1.Cells(COL_DIM2, 2) = "90";
  F().StringGrid1.Cells(COL_STILE2, 2) = "4";
  int sizeVista = 0;
  bool sottolineato = false;
  // The script runs while the dialog is open, so it first notes the font the editor passed in and
  // then changes it as a user would. Returning true stands for "OK".
  ModalDriver::ScriptDialog("TFontDialog", [&](TCommonDialog& d) {
    auto& fd = dynamic_cast<TFontDialog&>(d);
    sizeVista = fd.Font.Size;
    sottolineato = fd.Font.Underline();
    fd.Font.Name = "Courier New";
    fd.Font.Style = fsBold | fsItalic;
    fd.Font.Size = 11;
    fd.Font.Color = static_cast<TColor>(255);
    return true;
  });
  SelezionaCellaModello(2, 14, 1);
  ApriDialogoCella();
  EXPECT_EQ(sizeVista, 72);
  EXPECT_TRUE(sottolineato);
  EXPECT_EQ(F().StringGrid1.Cells(COL_CARATTERE2, 2), "Courier New");
  EXPECT_EQ(F().StringGrid1.Cells(COL_STILE2, 2), "3");
  EXPECT_EQ(F().StringGrid1.Cells(COL_DIM2, 2), "11");
  EXPECT_EQ(F().StringGrid1.Cells(COL_COLORE2, 2), "255");
  ModalDriver::ScriptDialog("TFontDialog", [&](TCommonDialog& d) {
    // The cell holds a single style code, so underline and bold cannot both be kept: underline
    // wins and the cell gets 4. Bold with italic, above, has a code of its own, 3.
    dynamic_cast<TFontDialog&>(d).Font.Style = fsUnderline | fsBold;
    return true;
  });
  SelezionaCellaModello(2, 3, 1);
  ScegliCarattereVoce();
  EXPECT_EQ(F().StringGrid1.Cells(COL_STILE1, 2), "4");

  // A bad colour number: the message, and the dialog starts from 0.
  F().StringGrid7.Cells(COLF_LINEE, 3) = "rosso";
  // Starts as white, so that finding 0 later proves the dialog was really given 0 after the bad
  // number.
  TColor iniziale = clWhite;
  ModalDriver::ScriptDialog("TColorDialog", [&](TCommonDialog& d) {
    auto& cd = dynamic_cast<TColorDialog&>(d);
    iniziale = cd.Color;
    cd.Color = static_cast<TColor>(65280);
    return true;
  });
  SelezionaCellaModello(3, COLF_LINEE, 7);
  ApriDialogoCella();
  EXPECT_TRUE(Mostrato("Valore numerico errato (rosso)"));
  EXPECT_EQ(static_cast<int>(iniziale), 0);
  EXPECT_EQ(F().StringGrid7.Cells(COLF_LINEE, 3), FormattaInteroVuoto(65280));
}

// An item is hit inside its width and near its line, a figure only near its outline. The first hit
// in grid order decides, even when it is switched off, and then nothing is selected.
TEST_F(ModPdPTest, PointSearchFindsTheActiveItemFirstInGridOrder) {
  AzzeraModello();
  RecParametriModello& m = ParametriModello;
  m.LarghezzaFoglio = 210;
  RecParDoc2 v;
  v.x1 = 50, v.y1 = 100, v.Lung1 = 40, v.Size1 = 10;
  m.VociTotali[2] = v;        // active, under a switched-off header item
  RecParDoc2 spenta = v;
  spenta.DisParamOk = true;
  m.VociTestata[7] = spenta;
  m.VociCostanti[10] = v;
  m.VociCostanti[10].y1 = 150;
  // The last four values are x from 10 to 100 and y from 200 to 250.
  m.FigureModello[4] = {1, 0, 0, 1, 10, 100, 200, 250};
  MostraModelloInEditor();
  struct Caso {
    double x, y;
    int griglia, riga;
  };
  // Items run from x 50 to 90 (50 plus a width of 40), so 89.9 hits and 91 misses; at y 150 the
  // point 151.9 still hits and 152.5 does not. For the figure, 10.5 is close to its left edge at
  // 10, while (50, 225) lies well inside and finds nothing. Element 10 of the constants is row 11.
  const Caso casi[] = {
      {60, 100, 0, 0},                         // the switched-off header item hides the totals
      {60, 150, GRIGLIA_COSTANTI, 11},  {89.9, 151.9, GRIGLIA_COSTANTI, 11},
      {91, 150, 0, 0},                  {60, 152.5, 0, 0},
      {10.5, 220, GRIGLIA_SCHEMA, 5},   {50, 225, 0, 0},
      {0, 150, 0, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Clears the selection and moves to another page, so that a result left by the previous case
    // cannot pass for a hit.
    SelezionaCellaModello(0, 0, 0);
    F().PageControl1.ActivePage = &F().TabDimensioni;
    TrovaVoceAlPunto(c.x, c.y);
    EXPECT_EQ(StatoModPdP.Griglia, c.griglia);
    EXPECT_EQ(StatoModPdP.Riga, c.riga);
    if (c.griglia) {
      EXPECT_EQ(F().PageControl1.ActivePage(), F().PaginaGriglia(c.griglia));
    }
  }
  // Without the switched-off header item the totals item is found.
  m.VociTestata[7] = {};
  MostraModelloInEditor();
  TrovaVoceAlPunto(60, 100);
  EXPECT_EQ(StatoModPdP.Griglia, GRIGLIA_TOTALI);
  EXPECT_EQ(StatoModPdP.Riga, 3);
}

// Covers what leaving a cell does to its text. The last argument marks a confirming key: with true
// a line's second coordinate may be filled in from the first, with false it is not.
TEST_F(ModPdPTest, KeysNormaliseTheCell) {
  CaricaFixture();
  TStringGrid& s = F().StringGrid1;
  // "+" repeats the value of the row above. Row 1 has only the title above it, so there the sign
  // stays and is reported as a bad number.
  s.Cells(COL_X1, 5) = "+";
  NormalizzaCellaGriglia(1, COL_X1, 5, true);
  EXPECT_EQ(s.Cells(COL_X1, 5), s.Cells(COL_X1, 4));
  s.Cells(COL_X1, 1) = "+";
  NormalizzaCellaGriglia(1, COL_X1, 1, true);
  EXPECT_EQ(s.Cells(COL_X1, 1), "+");
  EXPECT_TRUE(Mostrato("Valore numerico errato (+)"));
  // Blanks around the number are dropped and a decimal point becomes the comma the grid uses.
  s.Cells(COL_L1, 6) = " 12.5 ";
  NormalizzaCellaGriglia(1, COL_L1, 6, false);
  EXPECT_EQ(s.Cells(COL_L1, 6), "12,5");
  s.Cells(COL_DISATTIVA, 6) = "si";
  NormalizzaCellaGriglia(1, COL_DISATTIVA, 6, false);
  EXPECT_EQ(s.Cells(COL_DISATTIVA, 6), "S");
  s.Cells(COL_DISCB, 6) = "no";
  NormalizzaCellaGriglia(1, COL_DISCB, 6, false);
  EXPECT_EQ(s.Cells(COL_DISCB, 6), "N");
  TStringGrid& f = F().StringGrid7;
  // The word in the note decides which coordinate is copied, wherever it stands and in either
  // case: a vertical line has equal x values, so X1 goes to X2, and a horizontal one copies Y1 to
  // Y2.
  f.Cells(COLF_NOTE, 2) = "linea Verticale";
  f.Cells(COLF_X1, 2) = "30";
  NormalizzaCellaGriglia(7, COLF_X1, 2, true);
  EXPECT_EQ(f.Cells(COLF_X2, 2), "30");
  f.Cells(COLF_NOTE, 3) = "ORIZZONTALE";
  f.Cells(COLF_Y1, 3) = "44";
  NormalizzaCellaGriglia(7, COLF_Y1, 3, false);  // Tab: nothing copied
  EXPECT_NE(f.Cells(COLF_Y2, 3), "44");
  NormalizzaCellaGriglia(7, COLF_Y1, 3, true);
  EXPECT_EQ(f.Cells(COLF_Y2, 3), "44");
}

TEST_F(ModPdPTest, ToolChecksTheZone) {
  CaricaFixture();
  const std::string prima = ReadFileBytes(StatoModPdP.Percorso);
  // The zone ends at 0, so it holds nothing and the tool refuses. In the second attempt the zone
  // is wide enough but the amount is empty, which gives the same message.
  F().SpinAX.Value = 0;
  F().CheckAsseX.Checked = true;
  F().EditQuantoX.Text = "5";
  TraslaRiduciModello();
  EXPECT_TRUE(Mostrato("Valori impostati non corretti"));
  F().SpinAX.Value = 999;
  F().EditQuantoX.Text = "";
  // Without this the message of the first attempt would also satisfy the second check.
  ModalDriver::Reset();
  TraslaRiduciModello();
  EXPECT_TRUE(Mostrato("Valori impostati non corretti"));
}

// Reducing by 10 multiplies positions, widths, font sizes and the sheet itself by 0.9.
TEST_F(ModPdPTest, ReduceScalesTheWholeSheet) {
  AzzeraModello();
  RecParametriModello& m = ParametriModello;
  m.LarghezzaFoglio = 210;
  m.AltezzaFoglio = 297;
  m.YInizioDettaglio = 100;
  RecParDoc2& testata = m.VociTestata[0];
  testata.Size1 = 10, testata.Lung1 = 50, testata.x1 = 100, testata.y1 = 200;
  m.FigureModello[0] = {1, 0, 0, 1, 10, 100, 20, 200};
  MostraModelloInEditor();
  F().SpinDaX.Value = 0, F().SpinAX.Value = 999, F().SpinDaY.Value = 0, F().SpinAY.Value = 999;
  F().CheckAsseX.Checked = true;
  F().CheckAsseY.Checked = true;
  F().RadioOperazione.ItemIndex = 1;
  // Only the X amount is filled in, yet the Y values shrink too: y1 goes from 200 to 180.
  F().EditQuantoX.Text = "10";
  StatoModPdP.TipoModello = MODELLO_SCONTRINO;
  TraslaRiduciModello();
  EXPECT_TRUE(Mostrato("Operazione terminata"));
  const RecParDoc2& v = m.VociTestata[0];
  EXPECT_DOUBLE_EQ(v.x1, 90);
  EXPECT_DOUBLE_EQ(v.y1, 180);
  EXPECT_DOUBLE_EQ(v.Lung1, 45);
  EXPECT_EQ(v.Size1, 9);
  // A coordinate of 0 means an unused part and stays 0.
  EXPECT_DOUBLE_EQ(v.x2, 0);
  EXPECT_DOUBLE_EQ(m.FigureModello[0].x2, 90);
  EXPECT_DOUBLE_EQ(m.FigureModello[0].y2, 180);
  EXPECT_EQ(m.LarghezzaFoglio, 189);
  // 297 * 0.9 is 267.3, stored as a whole number.
  EXPECT_EQ(m.AltezzaFoglio, 267);
  EXPECT_EQ(m.YInizioDettaglio, 90);
  EXPECT_EQ(m.ValoriRiservati.Valore2, 251);
  EXPECT_EQ(F().StringGrid1.Cells(COL_X1, 1), "90");
}

// Moving adds the amounts to the coordinates in use, 100 + 5 and 200 - 3, and leaves those at 0
// alone, so an unused second part does not appear on the sheet.
TEST_F(ModPdPTest, MoveLeavesZerosAndClearTakesWholeItems) {
  AzzeraModello();
  RecParametriModello& m = ParametriModello;
  m.LarghezzaFoglio = 210;
  RecParDoc2& testata = m.VociTestata[0];
  testata.Lung1 = 50, testata.x1 = 100, testata.y1 = 200;
  RecParDoc2& costante = m.VociCostanti[1];
  // The two parts lie far apart on purpose, so that a zone can hold one without the other.
  costante.Lung1 = 5, costante.Lung2 = 5, costante.x1 = 10, costante.x2 = 150, costante.y1 = 10, costante.y2 = 150;
  MostraModelloInEditor();
  F().SpinDaX.Value = 0, F().SpinAX.Value = 999, F().SpinDaY.Value = 0, F().SpinAY.Value = 999;
  F().CheckAsseX.Checked = true;
  F().CheckAsseY.Checked = true;
  F().EditQuantoX.Text = "5";
  F().EditQuantoY.Text = "-3";
  TraslaRiduciModello();
  EXPECT_DOUBLE_EQ(m.VociTestata[0].x1, 105);
  EXPECT_DOUBLE_EQ(m.VociTestata[0].y1, 197);
  EXPECT_DOUBLE_EQ(m.VociTestata[0].x2, 0);
  EXPECT_DOUBLE_EQ(m.VociTestata[0].y2, 0);
  // "Azzera" on a zone holding only part 2 of the constant clears it whole.
  F().RadioOperazione.ItemIndex = 2;
  // After the move the second part is at (155, 147), inside this zone, and the first at (15, 7),
  // outside it. The header item at (105, 197) is outside as well and must survive.
  F().SpinDaX.Value = 140, F().SpinAX.Value = 160, F().SpinDaY.Value = 140, F().SpinAY.Value = 160;
  TraslaRiduciModello();
  EXPECT_TRUE(m.VociCostanti[1] == RecParDoc2{});
  EXPECT_DOUBLE_EQ(m.VociTestata[0].x1, 105);
}

TEST_F(ModPdPTest, SmallToolsOfTheWindow) {
  CaricaFixture();
  F().EditCarattereComune.Text = "Verdana";
  EXPECT_TRUE(F().ButtonAssegna.Visible);
  // Only fonts already named are replaced, so a part without a font stays without one. Row 240
  // below shows that the last row is reached too, while grids 8 and 9 are left out.
  F().StringGrid1.Cells(COL_CARATTERE2, 3) = "";
  F().ButtonAssegna.Click();
  EXPECT_TRUE(Mostrato("Operazione (Assegna caratteri) terminata"));
  EXPECT_EQ(F().StringGrid1.Cells(COL_CARATTERE1, 3), "Verdana");
  EXPECT_EQ(F().StringGrid1.Cells(COL_CARATTERE2, 3), "");
  EXPECT_EQ(F().StringGrid6.Cells(COL_CARATTERE2, 240), "Verdana");
  EXPECT_NE(F().StringGrid8.Cells(COL_CARATTERE1, 1), "Verdana");
  EXPECT_NE(F().StringGrid9.Cells(COL_CARATTERE1, 1), "Verdana");
  F().ButtonLogoSx.Click();
  EXPECT_EQ(F().Immagine1.Nome.Text, "Logo1.bmp");
  EXPECT_EQ(F().Immagine1.Y2.Value, 42);
  F().ButtonFiligrana.Click();
  EXPECT_EQ(F().Immagine2.Nome.Text, "Logo1-f.bmp");
  F().ButtonSepDefault.Click();
  EXPECT_EQ(static_cast<int>(F().PanelSepColore.Color), 8421504);
  EXPECT_EQ(F().EditSepSotto.Text, "1,2");
  ImpostaNomiCodiciGdo();
  EXPECT_EQ(F().StringGrid2.Cells(1, 6), "Codice Punto Vendita");
  EXPECT_EQ(F().StringGrid2.Cells(1, 7), "Codice GDO");
}

// The script must be queued before the call that opens the window, since that call returns only
// when the window closes. Its result tells whether the layout was saved: false after "Annulla",
// true after "OK".
TEST_F(ModPdPTest, WindowOpensOnAFileAndSavesOnlyOnOk) {
  CopyFile(kFixture, dati + "Fattura Prova.Pdp");
  const std::string prima = ReadFileBytes(dati + "Fattura Prova.Pdp");
  RegistraServiziModPdP();
  qortest::Script<TFormModPdP>([](TFormModPdP& f) {
    EXPECT_EQ(f.Caption, "Modifica File Parametri Fattura Prova");
    EXPECT_TRUE(f.TabTestata2.TabVisible);
    f.StringGrid4.Cells(COL_DIM1, 15) = "14";
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ApriModificaModello("Fattura Prova", "Pdp"));
  EXPECT_EQ(ReadFileBytes(dati + "Fattura Prova.Pdp"), prima);

  // A bad cell keeps the window open; once mended, "OK" saves.
  int giri = 0;
  qortest::Script<TFormModPdP>([&](TFormModPdP& f) {
    f.StringGrid4.Cells(COL_DIM1, 15) = "quattordici";
    f.BitBtn1.Click();
    // A failed save leaves ModalResult at mrNone, which keeps the window open; counting it shows
    // that the first "OK" was refused.
    giri += f.ModalResult == mrNone;
    f.StringGrid4.Cells(COL_DIM1, 15) = "14";
    f.StringGrid2.Cells(COL_CAMPO, 1) = "Una domanda lunga più di venti";
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriModificaModello("Fattura Prova", "Pdp", MODELLO_DOCUMENTO, 0, 0));
  EXPECT_EQ(giri, 1);
  CaricaModello(dati + "Fattura Prova.Pdp");
  EXPECT_EQ(ParametriModello.VociTotali[14].Size1, 14);
  // The title is cut to 20 characters on saving, which here ends just before the accented letter.
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].DidascaliaDato, "Una domanda lunga pi");
  // Saving a document layout also writes the settings file of its document kind, unlike the
  // receipt layouts used in the tests above.
  EXPECT_TRUE(FileExists(CreaNomeFileSysDoc(static_cast<TipoDocumento>(1))));
}

// Kind 0 shows all four tabs, kind 1 drops "Testata 2" and the customer tab, and kind 2 keeps only
// the customer tab.
TEST_F(ModPdPTest, TabsByLayoutKind) {
  CopyFile(kFixture, dati + "Ricevuta.Pdp");
  struct Caso {
    int tipo;
    bool testata2, anagrafica, nomi, articoli;
  };
  for (const Caso c : {Caso{0, true, true, true, true}, Caso{1, false, false, true, true},
                       Caso{2, false, true, false, false}}) {
    SCOPED_TRACE(c.tipo);
    qortest::Script<TFormModPdP>([&](TFormModPdP& f) {
      EXPECT_EQ(f.TabTestata2.TabVisible, c.testata2);
      EXPECT_EQ(f.TabAnagrafica.TabVisible, c.anagrafica);
      EXPECT_EQ(f.TabNomiDett.TabVisible, c.nomi);
      EXPECT_EQ(f.TabArticoli.TabVisible, c.articoli);
    });
    EXPECT_FALSE(ApriModificaModelloFinestra("Ricevuta", "Pdp", c.tipo, 0, 0));
    // The checks on the tabs sit inside the script, so they count only if it ran; no script
    // pending proves that the window opened.
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  }
}

TEST_F(ModPdPTest, NoWindowWithoutArchives) {
  DeleteFile(dati + "CLIENTI.A1K");
  // The records from SetUp are freed and replaced by blank ones, so nothing they hold can stand in
  // for the missing file.
  for (RecArchivio** p : {&ArchArticoli, &ArchClienti, &ArchFornitori}) {
    delete *p;
    *p = new RecArchivio;
  }
  ModalDriver::Script("TFormModPdP", [](TForm&) { ADD_FAILURE() << "la finestra non deve aprirsi"; });
  EXPECT_FALSE(ApriModificaModelloFinestra("Nessuno", "Pdp", 0, 0, 0));
  // The script still waiting proves the window never opened. Reset then drops it, so that it
  // cannot fire later.
  EXPECT_EQ(ModalDriver::PendingScripts(), 1);
  ModalDriver::Reset();
}

}  // namespace qoModPdP_test
