// Code tables: loading and the two views, choosing, editing and saving, the look-up of
// descriptions, and what the window does with its buttons.
#include "common/qoTabell.h"

#include <gtest/gtest.h>

#include "common/qoDomandForm.h"
#include "common/qoServTab.h"
#include "common/qoScNfilForm.h"
#include "common/qoTabellForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

using qortest::JoinLines;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// Each table is a text file dati + name + ".tab" in which a line with the code and a line with its
// comment alternate. One TFormTabell, reached through FinestraTabella(), serves the calls one
// after the other, and StatoTabella keeps the outcome of the last one: row count, file name,
// comment and whether a row was confirmed.
class TabellTest : public qortest::ArchiviTest {
 protected:
  void Tabella(const std::string& nome, const std::vector<std::string>& righe) {
    WriteFileBytes(dati + nome + ".tab", JoinLines(righe));
  }
  // Shows a table with the script working the window; the value returned.
  std::string Scegli(const std::string& nome, std::function<void(TFormTabell&)> fai, const std::string& predefinito = "",
                     int categoria = -1, bool scadenze = false) {
    qortest::Script<TFormTabell>([fai](TFormTabell& f) { fai(f); });
    std::string valore = "?";
    // After the default come: due-date table, OK offered, window shown, category (-1 for an
    // ordinary table). With the window not shown the call loads the table and returns, so it needs
    // no script.
    ApriTabella("Prova", nome, predefinito, scadenze, true, true, categoria, valore);
    return valore;
  }
  static std::vector<std::string> Colonna(const TFormTabell& f, int c, int righe) {
    std::vector<std::string> v;
    for (int r = 1; r <= righe; ++r) v.push_back(f.StringGrid1_Vis.Cells(c, r));
    return v;
  }
};


TEST_F(TabellTest, LoadingChoosesTheViewFromCodesAndComments) {
  // numRighe counts rows of the grid, two lines of the file each; an odd last line is a row
  // without comment. The codes are hidden when they are numbers and each of them has a comment, as
  // in Numeri; one missing comment, as in Misto, brings back both columns.
  const struct {
    const char* nome;
    std::vector<std::string> righe;
    int numRighe;
    bool dueColonne;
  } casi[] = {
      // A code without comment at the end; codes that are not numbers show both columns.
      {"Lettere", {"A", "Alpha", "B"}, 2, true},
      // Numeric codes with comments: only the comments.
      {"Numeri", {"1", "Uno", "2", "Due", "3", "Tre"}, 3, false},
      // No comments at all: both columns.
      {"Codici", {"1", "", "2", ""}, 2, true},
      // One numeric code lacks its comment: both columns.
      {"Misto", {"1", "Uno", "2", ""}, 2, true},
      {"Mancante", {}, 1, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    if (std::string(c.nome) != "Mancante") Tabella(c.nome, c.righe);
    Scegli(c.nome, [&](TFormTabell& f) {
      EXPECT_EQ(StatoTabella.NumRigheTabella, c.numRighe);
      EXPECT_EQ(f.DueColonne, c.dueColonne);
      EXPECT_EQ(f.Button_2col.Visible, !c.dueColonne);
      EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 0), "Valore da inserire nel campo");
      EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 0), "Commento");
      EXPECT_EQ(f.Caption, "Tabella Prova");
      const TStringGrid& g = f.StringGrid1_Vis;
      if (c.dueColonne) {
        EXPECT_GT(g.ColWidths(0), 3);
      } else {
        // The code column is narrowed to 3 pixels rather than removed, so the code stays in column
        // 0 of its row and the button can bring it back; the comment takes the remaining width.
        EXPECT_EQ(g.ColWidths(0), 3);
        EXPECT_EQ(g.ColWidths(1), g.ClientWidth() - 4);
        EXPECT_EQ(g.Col, 1);  // the cursor on the comment
        f.Button_2col.Click();
        EXPECT_TRUE(f.DueColonne);
        EXPECT_FALSE(f.Button_2col.Visible);
        EXPECT_GT(g.ColWidths(0), 3);
      }
      f.BitBtn_Annulla.Click();
    });
  }
  // The first table as loaded: two rows, the second without comment, codes as stored.
  Tabella("Lettere", {"a", "Alpha", "B"});
  Scegli("Lettere", [&](TFormTabell& f) {
    // The small "a" stays small here; capitals come in when a table is loaded for look-ups. The
    // third row read lies past the data and is blank.
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"a", "B", ""}));
    EXPECT_EQ(Colonna(f, 1, 3), (std::vector<std::string>{"Alpha", "", ""}));
    f.BitBtn_Annulla.Click();
  });
}

TEST_F(TabellTest, GridsGrowSoThatThirtyEmptyRowsFollowTheData) {
  std::vector<std::string> righe;
  for (int i = 1; i <= 400; ++i) {
    righe.push_back("C" + std::to_string(i));
    righe.push_back("Commento " + std::to_string(i));
  }
  Tabella("Lunga", righe);
  std::string v;
  ApriTabella("", "Lunga", "", false, false, false, 0, v);
  const TFormTabell& f = FinestraTabella();
  EXPECT_EQ(StatoTabella.NumRigheTabella, 400);
  // 400 rows of data, the heading row and 30 empty rows make 431; the second grid is kept at the
  // same size.
  EXPECT_EQ(f.StringGrid1_Vis.RowCount, 431);
  EXPECT_EQ(f.StringGrid2_Letto.RowCount, 431);
  EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 400), "Commento 400");
}

TEST_F(TabellTest, ConfirmedRowGivesCodeCommentOrNothing) {
  Tabella("Scelte", {"IVA22", "Aliquota 22%", "\"", "Nessuno", "", "Solo commento", "X", "Ics"});
  const struct {
    int riga;
    bool riportaCommento;
    const char* valore;
    const char* commento;
  } casi[] = {
      {1, false, "IVA22", "Aliquota 22%"},
      {1, true, "Aliquota 22%", "Aliquota 22%"},
      {2, false, "", "Nessuno"},  // a lone double quote stands for no value
      {3, false, "Solo commento", "Solo commento"},
      {6, false, "", ""},  // a blank row
  };
  // Row 1 gives its code, or its comment when the box is ticked. In row 3 the code is blank and
  // the comment takes its place. Row 6 lies past the four rows of the table: it counts as
  // confirmed, with an empty value instead of the default, which is what separates it from
  // cancelling.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    const std::string v = Scegli("Scelte", [&](TFormTabell& f) {
      f.StringGrid1_Vis.Row = c.riga;
      f.CheckBox_Commento.Checked = c.riportaCommento;
      f.BitBtn_Ok.Click();
    }, "predefinito");
    EXPECT_EQ(v, c.valore);
    EXPECT_EQ(StatoTabella.CommentoTabella, c.commento);
    EXPECT_TRUE(StatoTabella.TabellaConfermata);
  }
  // A double click chooses too; "Annulla" keeps the default.
  EXPECT_EQ(Scegli("Scelte", [](TFormTabell& f) {
              f.StringGrid1_Vis.Row = 4;
              f.StringGrid1_Vis.DblClick();
            }), "X");
  EXPECT_EQ(Scegli("Scelte", [](TFormTabell& f) { f.BitBtn_Annulla.Click(); }, "predefinito"), "predefinito");
  EXPECT_FALSE(StatoTabella.TabellaConfermata);
  EXPECT_EQ(StatoTabella.CommentoTabella, "");
  // The label toggles its box.
  Scegli("Scelte", [](TFormTabell& f) {
    f.CheckBox_Commento.Checked = false;
    f.Label_Commento.Click();
    EXPECT_TRUE(f.CheckBox_Commento.Checked);
    f.BitBtn_Annulla.Click();
  });
}

TEST_F(TabellTest, NamesThatNameNoTableAndMissingFilesGiveTheDefault) {
  // The first three names return the default without opening a window, so they get no script. A
  // missing file does open one, empty, and OK on its blank row returns an empty value, not the
  // default.
  for (const char* nome : {"", "   ", ".nascosta", "Mancante"}) {
    SCOPED_TRACE(nome);
    std::string v;
    if (std::string(nome) == "Mancante")
      qortest::Script<TFormTabell>([](TFormTabell& f) { f.BitBtn_Ok.Click(); });
    ApriTabella("T", nome, "def", false, true, true, -1, v);
    EXPECT_EQ(v, std::string(nome) == "Mancante" ? "" : "def");
  }
  // A folder and an extension in the name do not matter: ".tab" in the archives folder.
  Tabella("DescDoc", {"F", "Fattura"});
  std::string v;
  ApriTabella("", "altrove/DescDoc.txt", "", false, false, false, 0, v);
  EXPECT_EQ(StatoTabella.NomeFileTabella, dati + "DescDoc.tab");
  // The look-up works on the table loaded last, here by the call above, and ignores the case of
  // the code.
  TrovaDescrizioneTabella("", "f", "", v);
  EXPECT_EQ(v, "Fattura");
}

TEST_F(TabellTest, DescriptionsAreFoundByExactCodeOrByALongerPrefix) {
  Tabella("Iva", {"iva22 ", "Aliquota 22% // ordinaria", "IVA22X1", "Speciale // con nota", "IVA4", "  ",
                  "ESENTE", "Esente art. 10"});
  std::string v;
  ApriTabella("", "Iva", "", false, false, false, 0, v);
  const TabellaCodici letta = CaricaTabellaCodici("Iva");
  const struct {
    const char* codice;
    const char* atteso;
  } casi[] = {
      {"IVA22", "[Aliquota 22%]"},           // exact (the load upper-cased and trimmed the code)
      {" iva22", "[Aliquota 22%]"},
      {"IVA2", ""},                          // 4 characters: no prefix search
      {"IVA22X", "[Speciale // con nota]"},  // prefix of IVA22X1: the whole comment
      {"IVA4", ""},                          // a blank comment
      {"ESEN", ""},
      {"ESENTEX", ""},
      {"", ""},
  };
  // An exact match returns the comment up to the double slash: IVA22 gives "Aliquota 22%". Failing
  // that, a text not as short as IVA2 is tried as the beginning of a stored code: IVA22X finds
  // IVA22X1 and returns its comment whole. It does not work the other way round: ESENTEX is longer
  // than ESENTE and finds nothing.
  for (const auto& c : casi) {
    TrovaDescrizioneTabella("[", c.codice, "]", v);
    EXPECT_EQ(v, c.atteso) << c.codice;
    // Read straight from the file: the same description, without prefix and suffix.
    const std::string atteso = c.atteso;
    // The expected text loses its brackets: of the 14 characters of "[Aliquota 22%]", the 12 from
    // position 1 are kept. An empty one is left alone, because substr from position 1 would throw
    // on it.
    EXPECT_EQ(letta.Descrizione(c.codice), atteso.empty() ? atteso : atteso.substr(1, atteso.size() - 2)) << c.codice;
  }
  EXPECT_EQ(CaricaTabellaCodici("Nessuna").Descrizione("IVA22"), "");
  EXPECT_EQ(CaricaTabellaCodici(".Iva").Descrizione("IVA22"), "");
}

TEST_F(TabellTest, CodesAreLoadedAsAFieldList) {
  Tabella("Taglie", {"s", "Small", "m|l", "", "", "", "XL", "Extra"});
  CaricaCodiciTabella("Taglie");
  EXPECT_EQ(StatoTabella.NumCodiciTabella, 4);
  // Each code is upper-cased and closed by a bar. The bar inside m|l becomes a blank, as it would
  // otherwise split the code in two; the blank row leaves an empty field between two bars.
  EXPECT_EQ(StatoTabella.CodiciTabella, "S|M L||XL|");  // the blank row inside counts
  CaricaCodiciTabella("Nessuna");
  EXPECT_EQ(StatoTabella.NumCodiciTabella, 0);
  EXPECT_EQ(StatoTabella.CodiciTabella, "");
}

TEST_F(TabellTest, EditedTableIsSavedWithoutBlankRowsOnlyOnOk) {
  Tabella("Note", {"1", "Uno"});
  const std::string prima = ReadFileBytes(dati + "Note.tab");
  // "Annulla" leaves the file as it was, whatever was typed.
  Scegli("Note", [](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    f.StringGrid1_Vis.Cells(1, 1) = "Cambiato";
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(ReadFileBytes(dati + "Note.tab"), prima);

  const std::string v = Scegli("Note", [](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    EXPECT_TRUE(f.Modifica);
    EXPECT_TRUE(f.StringGrid1_Vis.Options & goEditing);
    EXPECT_FALSE(f.BitBtn_Modifica.Visible);
    EXPECT_TRUE(f.BitBtn_Importa.Visible);
    EXPECT_TRUE(f.ComboBox_Ric.Visible);
    EXPECT_FALSE(f.Edit_Filtro.Visible);
    TStringGrid& g = f.StringGrid1_Vis;
    g.Cells(0, 1) = " A\t";
    g.Cells(1, 1) = "Prima";
    g.Cells(0, 3) = "B";
    g.Cells(1, 5) = " Quinta ";
    g.Row = 6;  // OK on a blank row: nothing chosen, the table still saved
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(v, "");
  // Rows 1, 3 and 5 are written; 2 and 4 are dropped as blank in both columns. A row with one side
  // filled keeps both lines: B with an empty comment, then an empty code with Quinta. Without
  // those empty lines the pairs after them would shift. Blanks and tabs at the ends are trimmed.
  EXPECT_EQ(ReadFileBytes(dati + "Note.tab"), "A\r\nPrima\r\nB\r\n\r\n\r\nQuinta\r\n");
}

TEST_F(TabellTest, AnEmptyOrdinaryTableOpensForEditing) {
  Scegli("Vuota", [](TFormTabell& f) {
    EXPECT_TRUE(f.Modifica);
    f.BitBtn_Annulla.Click();
  });
  // Not when only viewed (no "OK"), nor for a category table.
  qortest::Script<TFormTabell>([](TFormTabell& f) {
    EXPECT_FALSE(f.Modifica);
    EXPECT_FALSE(f.BitBtn_Ok.Visible);
  });
  std::string v;
  ApriTabella("T", "Vuota", "", false, false, true, -1, v);
  Scegli("Vuota", [](TFormTabell& f) { EXPECT_FALSE(f.Modifica); }, "", 2);
}

TEST_F(TabellTest, EnterCleansTheCellAPlusRepeatsTheOneAboveAndTheCursorMovesOn) {
  Tabella("Ditto", {"A", "Uno", "B", "Due"});
  Scegli("Ditto", [](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    TStringGrid& g = f.StringGrid1_Vis;
    g.Row = 1;
    g.Col = 0;
    // The plus is entered in row 1, which has the headings above it and no data; it stays a plus
    // and ends up in the saved file.
    g.EditCell(0, 1, "+");
    g.KeyDown(VK_RETURN);
    EXPECT_EQ(g.Cells(0, 1), "+");  // row 1 has nothing above it
    EXPECT_EQ(g.Col, 1);
    g.EditCell(1, 1, "  Uno bis\t");
    g.KeyDown(VK_RETURN);
    EXPECT_EQ(g.Cells(1, 1), "Uno bis");
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(g.Col, 0);  // two-column view: back to the code
    // Row 3 is the first one past the data. The plus takes "B" from row 2 when Tab leaves the
    // cell, and "Due" in the comment column with Enter, so the row is saved as a copy of the one
    // above.
    g.Row = 3;
    g.EditCell(0, 3, "+");
    g.KeyDown(VK_TAB);
    EXPECT_EQ(g.Cells(0, 3), "B");
    g.EditCell(1, 3, "+");
    g.KeyDown(VK_RETURN);
    EXPECT_EQ(g.Cells(1, 3), "Due");
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(ReadFileBytes(dati + "Ditto.tab"), "+\r\nUno bis\r\nB\r\nDue\r\nB\r\nDue\r\n");
}

TEST_F(TabellTest, ALookUpWhileTheTableIsShownChangesNothing) {
  Tabella("Mostrata", {"M1", "Mostrata uno"});
  Tabella("Altra", {"A1", "Altra uno"});
  Scegli("Mostrata", [&](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    f.StringGrid1_Vis.Cells(1, 1) = "Cambiata";
    std::string v;
    // The tables share one window, so loading Altra now would overwrite the rows being edited, and
    // OK would save them in the wrong file. The call therefore returns the default and leaves the
    // state alone.
    ApriTabella("", "Altra", "predefinito", false, false, false, 0, v);
    EXPECT_EQ(v, "predefinito");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "M1");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 1), "Cambiata");
    EXPECT_TRUE(f.Modifica);
    EXPECT_EQ(StatoTabella.NomeFileTabella, dati + "Mostrata.tab");
    f.StringGrid1_Vis.Row = 1;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(ReadFileBytes(dati + "Mostrata.tab"), "M1\r\nCambiata\r\n");
  EXPECT_EQ(ReadFileBytes(dati + "Altra.tab"), "A1\r\nAltra uno\r\n");
  EXPECT_FALSE(StatoTabella.TabellaInUso);
}

TEST_F(TabellTest, AzzeraAsksFirstAndBlanksEveryRow) {
  Tabella("Da", {"A", "1", "B", "2"});
  Scegli("Da", [](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    Rispondi(false);
    f.BitBtn_Azzera.Click();
    // The refusal leaves the last filled row at 2; the consent below takes it to 0, with the
    // headings in row 0 kept.
    EXPECT_EQ(f.UltimaRigaTabella(), 2);
    Rispondi(true);
    f.BitBtn_Azzera.Click();
    EXPECT_EQ(f.UltimaRigaTabella(), 0);
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 0), "Commento");
    f.BitBtn_Ok.Click();
  });
  const auto domande = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(domande.size(), 2u);
  EXPECT_NE(domande[0].Text.find("Confermi la cancellazione di tutti i dati contenuti nella Tabella"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(dati + "Da.tab"), "");
}

TEST_F(TabellTest, RowsMoveUpAndDownAndSortByTheCurrentColumn) {
  Tabella("Ordine", {"C", "tre", "A", "uno", "B", "due"});
  Scegli("Ordine", [](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    TStringGrid& g = f.StringGrid1_Vis;
    g.Row = 1;
    EXPECT_FALSE(f.JvXPButton_su.Enabled);
    f.JvXPButton_giu.Click();
    // The cursor goes along with the row moved, so another click would carry the same row on.
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_TRUE(f.JvXPButton_su.Enabled);
    f.JvXPButton_su.Click();
    EXPECT_EQ(g.Row, 1);
    EXPECT_EQ(Colonna(f, 1, 3), (std::vector<std::string>{"tre", "uno", "due"}));
    // The sort goes by the column with the cursor. By comment the order is due, tre, uno; whole
    // rows move, so the codes read B, C, A, and the blank rows stay after the data.
    g.Col = 1;
    f.BitBtn_Ordina.Click();
    EXPECT_EQ(Colonna(f, 1, 4), (std::vector<std::string>{"due", "tre", "uno", ""}));
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"B", "C", "A"}));
    // The buttons stand left of "Ordina", a pixel apart.
    EXPECT_EQ(f.BitBtn_Azzera.Left + f.BitBtn_Azzera.Width + 1, f.BitBtn_Ordina.Left);
    EXPECT_EQ(f.JvXPButton_giu.Left + f.JvXPButton_giu.Width + 1, f.BitBtn_Azzera.Left);
    EXPECT_EQ(f.JvXPButton_su.Left + f.JvXPButton_su.Width + 1, f.JvXPButton_giu.Left);
    f.BitBtn_Annulla.Click();
  });
}

// Chosen by keyboard: Enter on the row the list shows, in the filter box or in the list, chooses
// it as OK does; a filter that left nothing, a table only viewed, or editing, choose nothing.
TEST_F(TabellTest, EnterChoosesTheRowTheListShows) {
  Tabella("Tasti", {"A1", "Alfa", "B2", "Beta", "C3", "Gamma"});
  const struct {
    const char* filtro;
    bool nellaLista, modifica;
    const char* valore;
    bool confermata;
  } casi[] = {
      {"gam", false, false, "C3", true},  {"", false, false, "A1", true}, {"beta", true, false, "B2", true},
      {"zzz", false, false, "?", false},  {"", true, true, "?", false},
  };
  // The filter "gam" leaves C3 alone, an empty one leaves the cursor on A1, and "beta" tries the
  // same from the list. "zzz" leaves no row, and while editing Enter belongs to the cells.
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.filtro) + (c.nellaLista ? " lista" : " filtro") + (c.modifica ? " modifica" : ""));
    const std::string v = Scegli("Tasti", [&c](TFormTabell& f) {
      f.Edit_Filtro.Text = c.filtro;
      if (c.modifica) f.BitBtn_Modifica.Click();
      if (c.nellaLista)
        f.StringGrid1_Vis.KeyDown(VK_RETURN);
      else
        f.Edit_Filtro.KeyDown(VK_RETURN);
      // Where Enter has chosen nothing the window is still open and is closed here; cancelling
      // then returns the default, again "?".
      if (f.ModalResult == mrNone) f.BitBtn_Annulla.Click();
    }, "?");
    EXPECT_EQ(v, c.valore);
    EXPECT_EQ(StatoTabella.TabellaConfermata, c.confermata);
  }
  // Only viewed: Enter does not choose.
  qortest::Script<TFormTabell>([](TFormTabell& f) {
    f.Edit_Filtro.KeyDown(VK_RETURN);
    EXPECT_EQ(f.ModalResult, mrNone);
    f.BitBtn_Annulla.Click();
  });
  std::string valore;
  ApriTabella("Prova", "Tasti", "", false, false, true, -1, valore);
  EXPECT_FALSE(StatoTabella.TabellaConfermata);
}

TEST_F(TabellTest, FilterShowsTheMatchingRowsPackedAndSearchFindsCells) {
  Tabella("Filtro", {"A1", "Alfa", "B2", "Beta", "C3", "Alfabeto"});
  Scegli("Filtro", [](TFormTabell& f) {
    f.Edit_Filtro.Text = "alfa";
    // The filter looks in both columns and ignores case. Alfa and Alfabeto match and are packed
    // into rows 1 and 2, so while a filter is set a row number on screen is not the row of the
    // file.
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"A1", "C3", ""}));
    f.Edit_Filtro.Text = "b2";
    EXPECT_EQ(Colonna(f, 1, 2), (std::vector<std::string>{"Beta", ""}));
    f.Edit_Filtro.Text = "";
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"A1", "B2", "C3"}));

    f.Edit_Filtro.Text = "beta";
    f.BitBtn_Modifica.Click();  // editing shows every row
    EXPECT_EQ(Colonna(f, 0, 3), (std::vector<std::string>{"A1", "B2", "C3"}));
    TStringGrid& g = f.StringGrid1_Vis;
    f.ComboBox_Ric.Text = "ALFA";
    // Setting the text searches at once and stops at the first cell that contains it. The button
    // goes on from the cursor: row 2 holds Beta, so the next hit is Alfabeto in row 3.
    EXPECT_EQ(g.Row, 1);
    EXPECT_EQ(g.Col, 1);
    EXPECT_TRUE(f.JvXPButton_Ric.Enabled);
    f.JvXPButton_Ric.Click();
    EXPECT_EQ(g.Row, 3);
    f.ComboBox_Ric.Text = "ZZZ";
    EXPECT_EQ(f.ComboBox_Ric.Color, static_cast<TColor>(8421631));
    f.ComboBox_Ric.Text = "B2";
    f.ComboBox_Ric.KeyDown(VK_RETURN);  // Enter in the search box is OK
  });
  EXPECT_TRUE(StatoTabella.TabellaConfermata);
}

TEST_F(TabellTest, ColourButtonSuffixesTheCellAndStartsFromItsDigits) {
  Tabella("Colori", {"Rosso #255", "Testo"});
  Scegli("Colori", [](TFormTabell& f) {
    f.BitBtn_Modifica.Click();
    EXPECT_TRUE(f.Button1_colr.Visible);
    f.StringGrid1_Vis.Row = 1;
    f.StringGrid1_Vis.Col = 0;
    TColor iniziale = 1;
    ModalDriver::ScriptDialog("TColorDialog", [&](TCommonDialog& d) {
      auto& c = dynamic_cast<TColorDialog&>(d);
      iniziale = c.Color;
      c.Color = 65280;
      return true;
    });
    f.Button1_colr.Click();
    // The dialog starts from the number after the # in the cell, 255. On OK the old suffix gives
    // way to a blank, # and the new number; the blank before the old # stays, hence two blanks in
    // the result.
    EXPECT_EQ(iniziale, static_cast<TColor>(255));
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "Rosso  #65280");
    // Cancelled, the cell stays.
    ModalDriver::ScriptDialog("TColorDialog", [](TCommonDialog&) { return false; });
    f.Button1_colr.Click();
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "Rosso  #65280");
    f.BitBtn_Annulla.Click();
  });
}

TEST_F(TabellTest, DueDateButtonBuildsACodeOnlyWhenEditingTheCodeColumn) {
  Tabella("Scad", {"30", "30 giorni", "60", "60 giorni"});
  // Without the due-date windows the button is not offered.
  Scegli("Scad", [](TFormTabell& f) {
    EXPECT_FALSE(f.BitBtn_Scadenze.Visible);
    f.BitBtn_Annulla.Click();
  }, "", -1, true);

  std::vector<std::pair<std::string, bool>> chiamate;
  // Plays the due-date window: it gets the text of the current cell and whether it may change it,
  // and notes each call. It returns a new code when allowed to, otherwise the text it was given.
  CreaCodiceScadenza = [&](const std::string& vecchio, bool modificabile, std::string& codice) {
    chiamate.emplace_back(vecchio, modificabile);
    codice = modificabile ? "30-60" : vecchio;
  };
  Scegli("Scad", [](TFormTabell& f) {
    EXPECT_FALSE(f.BitBtn_Scadenze.Visible);  // not a due-date table
    f.BitBtn_Annulla.Click();
  });
  Scegli("Scad", [](TFormTabell& f) {
    EXPECT_TRUE(f.BitBtn_Scadenze.Visible);
    TStringGrid& g = f.StringGrid1_Vis;
    g.Row = 2;
    g.Col = 0;
    f.BitBtn_Scadenze.Click();  // viewing: only shown
    EXPECT_EQ(g.Cells(0, 2), "60");
    f.BitBtn_Modifica.Click();
    EXPECT_FALSE(f.Button1_colr.Visible);
    g.Col = 1;
    f.BitBtn_Scadenze.Click();  // the comment column: only shown
    EXPECT_EQ(g.Cells(1, 2), "60 giorni");
    g.Col = 0;
    f.BitBtn_Scadenze.Click();
    EXPECT_EQ(g.Cells(0, 2), "30-60");
    f.BitBtn_Ok.Click();
  }, "", -1, true);
  // The text comes from the cell with the cursor: "60" while viewing, "60 giorni" from the comment
  // column, "60" again when editing the code. The flag is true in the third call alone, since both
  // editing and column 0 are required.
  EXPECT_EQ(chiamate, (std::vector<std::pair<std::string, bool>>{{"60", false}, {"60 giorni", false}, {"60", true}}));
  EXPECT_EQ(ReadFileBytes(dati + "Scad.tab"), "30\r\n30 giorni\r\n30-60\r\n60 giorni\r\n");
}

TEST_F(TabellTest, CategoryTableOpensTheCategoryEditorAndReloads) {
  Tabella("Categ", {"01", "Vecchia"});
  int aperta = -1;
  ApriCategorie = [&](int tipo) {
    aperta = tipo;
    WriteFileBytes(dati + "Categ.tab", JoinLines({"01", "Nuova", "02", "Altra"}));
  };
  const std::string v = Scegli("Categ", [](TFormTabell& f) {
    EXPECT_FALSE(f.CheckBox_Commento.Visible);
    EXPECT_FALSE(f.Label_Commento.Visible);
    f.BitBtn_Modifica.Click();
    EXPECT_TRUE(f.BitBtn_Modifica.Visible);  // stays for a category table
    EXPECT_FALSE(f.ComboBox_Ric.Visible);
    // The rows are read again from the file once the category editor returns, so row 2, which was
    // not there before, can be chosen and gives "02".
    EXPECT_EQ(Colonna(f, 1, 2), (std::vector<std::string>{"Nuova", "Altra"}));
    f.StringGrid1_Vis.Row = 2;
    f.BitBtn_Ok.Click();
  }, "", 4);
  EXPECT_EQ(aperta, 4);
  EXPECT_EQ(v, "02");
}

TEST_F(TabellTest, WindowHeightFollowsTheTableWithinTheScreen) {
  Screen->Width = 1024;
  Screen->Height = 768;
  Tabella("Corta", {"A", "1", "B", "2"});
  std::vector<std::string> righe;
  for (int i = 0; i < 200; ++i) {
    righe.push_back("C" + std::to_string(i));
    righe.push_back("x");
  }
  Tabella("Lunga", righe);
  int altezza = 0, alto = 0;
  auto misura = [&](TFormTabell& f) {
    altezza = f.Height;
    alto = f.Top;
    f.BitBtn_Annulla.Click();
  };
  Scegli("Corta", misura);
  EXPECT_EQ(altezza, 223);
  Scegli("Lunga", misura);
  EXPECT_EQ(altezza, 691);  // 90 % of the screen
  // With the height at 768 * 0.9 = 691.2, cut to 691, the top is 47 / 2, so 23.
  EXPECT_EQ(alto, (768 - 691 - 30) / 2);
  // The same table again keeps the size the user gave it.
  FinestraTabella().Height = 500;
  // The height is not worked out again when the table is the one shown last: Lunga twice in a row
  // keeps the 500 set from outside.
  Scegli("Lunga", misura);
  EXPECT_EQ(altezza, 500);
  // A low screen: never below 223.
  Screen->Height = 200;
  Scegli("Corta", misura);
  // 90 % of 200 is 180, below the limit, so 223 wins. The top would be (200 - 223 - 30) / 2, a
  // negative number, and is held at 1.
  EXPECT_EQ(altezza, 223);
  EXPECT_EQ(alto, 1);
  Screen->Height = 768;
}

TEST_F(TabellTest, ImportLoadsAnotherTableAsStoredAndOkSavesItHere) {
  WriteFileBytes(dati + "Fonte.tab", JoinLines({"x1", "Da copiare"}));
  Tabella("Dest", {"D", "Vecchio"});
  Scegli("Dest", [&](TFormTabell& f) {
    EXPECT_FALSE(f.BitBtn_Importa.Visible);
    f.BitBtn_Modifica.Click();
    // Queued from inside the first script, because the second window opens at the click on
    // BitBtn_Importa below, while the first is still shown.
    qortest::Script<TFormScNfil>([](TFormScNfil& n) {
      EXPECT_EQ(n.Caption, "Tabella da copiare");
      EXPECT_EQ(n.BitBtn_Ok.Caption, "Copia");
      n.ListBox1.Select(n.ListBox1.Items.IndexOf("Fonte"));
      n.BitBtn_Ok.Click();
    });
    f.BitBtn_Importa.Click();
    // The small x1 is kept: the import takes codes as stored, not in capitals as the look-ups do.
    EXPECT_EQ(f.StringGrid1_Vis.Cells(0, 1), "x1");
    f.BitBtn_Ok.Click();
  });
  // The import replaces the rows, not the file the window works on, so OK writes to Dest.tab.
  EXPECT_EQ(ReadFileBytes(dati + "Dest.tab"), "x1\r\nDa copiare\r\n");
}

TEST_F(TabellTest, FixedTablesOpenTheirFiles) {
  const struct {
    void (*routine)(const std::string&, std::string&);
    const char* file;
    const char* caption;
  } casi[] = {
      {ScegliOggettoEmail, "OggEmail", "Tabella Oggetto email"},
      {ScegliIndirizzoRubrica, "RubEmail", "Tabella Rubrica"},
      {ScegliFiltroRicercaRapida, "RicRapid", "Tabella Visualizzare nella Ricerca Rapida solo ..."},
  };
  for (const auto& c : casi) {
    // The comment carries the file name; reading it back shows which file the routine opened,
    // which the value V, equal for the three, could not.
    Tabella(c.file, {"V", std::string("da ") + c.file});
    qortest::Script<TFormTabell>([&](TFormTabell& f) {
      EXPECT_EQ(f.Caption, c.caption);
      f.BitBtn_Ok.Click();
    });
    std::string v;
    c.routine("def", v);
    EXPECT_EQ(v, "V");
    EXPECT_EQ(StatoTabella.CommentoTabella, std::string("da ") + c.file);
  }
}

}  // namespace
