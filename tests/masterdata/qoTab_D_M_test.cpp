// The goods destinations table: its lines, the window's modes, filter and choice, and the save.
#include <filesystem>

#include "archive/qoParSys.h"
#include "common/qoGlobal.h"
#include "masterdata/qoTab_D_M.h"
#include "masterdata/qoTab_D_MForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using qortest::JoinLines;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

class DestinazioniTest : public qortest::ArchiviTest {
 protected:
  // Callers may name a table with or without ".tab"; both forms lead to this one path in the data
  // folder.
  std::string Tab(const std::string& n) { return dati + n + ".tab"; }
};

TEST(DestinazioniTesto, PartsCleanedAndClosed) {
  // A bar inside a part becomes a space because it closes each part, and outer blanks are trimmed.
  // A tab is dropped with nothing in its place, and an empty part keeps its position.
  EXPECT_EQ(TestoDestinazione({" Rossi|Spa ", "Via Roma 1", "Milano"}), "Rossi Spa|Via Roma 1|Milano|");
  EXPECT_EQ(TestoDestinazione({"A\tB", "", "C", "PV7"}), "AB||C|PV7|");
}

TEST_F(DestinazioniTest, ChoosingAFilteredRowAndCancelling) {
  // Each destination takes two lines, its parts and then its comment. The comment line is written
  // even when empty, as for BETA, or the pairs would shift.
  WriteFileBytes(Tab("Dm_1_1"), JoinLines({"ALFA SRL|Via Uno|Roma|", "primo", "BETA SPA|Via Due|Milano|", "",
                                           "GAMMA|Via Tre|Napoli|", "terzo"}));
  ModalDriver::Script("TFormTab_D_M", [](TForm& f) {
    auto& w = static_cast<TFormTab_D_M&>(f);
    EXPECT_EQ(w.Caption, "Destinazioni");
    EXPECT_TRUE(w.BitBtn_Modifica.Visible);
    EXPECT_TRUE(w.Edit_Cerca.Visible);
    EXPECT_FALSE(w.BitBtn_Importa.Visible);
    EXPECT_EQ(w.StringGrid1.Cells(3, 1), "primo");
    // The heading and three destinations make 4 rows, followed by at least 30 spare ones.
    EXPECT_GE(w.StringGrid1.RowCount, 4 + 30);
    // The filter ignores case and looks beyond the name: only the city of BETA matches, so it
    // moves up to row 1 and row 2 is blank.
    w.Edit_Cerca.Text = "milano";
    EXPECT_EQ(w.StringGrid1.Cells(0, 1), "BETA SPA");
    EXPECT_EQ(w.StringGrid1.Cells(0, 2), "");
    w.StringGrid1DblClick(nullptr);
  });
  std::string r;
  EXPECT_TRUE(ScegliDestinazioneMerce("Destinazioni", "Dm_1_1.tab", "X|Y|Z|", r));
  // Row 1 of the filtered grid is BETA; without the filter that row would be ALFA.
  EXPECT_EQ(r, "BETA SPA|Via Due|Milano|");
  EXPECT_TRUE(Destinazioni.ConfermatoOk);
  // Cancelled: the current text; a name empty or beginning with "." shows nothing.
  ModalDriver::Script("TFormTab_D_M", [](TForm& f) { static_cast<TFormTab_D_M&>(f).BitBtn_Annulla.Click(); });
  EXPECT_FALSE(ScegliDestinazioneMerce("D", "Dm_1_1", "X|Y|Z|", r));
  EXPECT_EQ(r, "X|Y|Z|");
  EXPECT_FALSE(Destinazioni.ConfermatoOk);
  for (const char* n : {"", "  ", ".tab"}) EXPECT_FALSE(ScegliDestinazioneMerce("D", n, "A", r)) << n;
  // Five calls, two windows: the three refused names return before anything is opened.
  EXPECT_EQ(ModalDriver::ShownOf("TFormTab_D_M").size(), 2u);
}

TEST_F(DestinazioniTest, NewTableIsCreatedWithoutBlankRows) {
  ModalDriver::Script("TFormTab_D_M", [](TForm& f) {
    auto& w = static_cast<TFormTab_D_M&>(f);
    // Row 0 is the heading, so 0 means that no destination is there yet.
    EXPECT_EQ(w.UltimaRigaUsata(), 0);
    w.BitBtn_ModificaClick(nullptr);
    EXPECT_FALSE(w.BitBtn_Modifica.Visible);
    EXPECT_TRUE(w.BitBtn_Importa.Visible);
    EXPECT_FALSE(w.Edit_Cerca.Visible);
    auto& g = w.StringGrid1;
    // Control characters are dropped on saving, in the comment too: "nota\t1" is stored as
    // "nota1".
    g.SetRowCells(1, {"  Uno|Due ", "Via\x01 A", "Roma", "nota\t1"});
    g.SetRowCells(2, {"", "", "Solo città", "solo commento"});  // name and address blank: not written
    g.SetRowCells(3, {"Tre", "", "", ""});
    g.Row = 3;
    // Moving up swaps row 3 with the row above, and the selection follows the moved line to row 2.
    w.JvXPButton_suClick(nullptr);
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(g.Cells(0, 2), "Tre");
    // Confirming returns the selected row, so the selection goes back to the first line
    // beforehand.
    g.Row = 1;
    w.BitBtn_OkClick(nullptr);
  });
  std::string r;
  EXPECT_TRUE(ScegliDestinazioneMerce("D", "Dm_2_1", "", r));
  EXPECT_EQ(r, "Uno Due|Via A|Roma|");
  // The row without name and address is gone, while "Tre" is kept with its empty parts still
  // closed and an empty comment line.
  EXPECT_EQ(ReadFileBytes(Tab("Dm_2_1")), JoinLines({"Uno Due|Via A|Roma|", "nota1", "Tre|||", ""}));
}

TEST_F(DestinazioniTest, CodeColumnGivesFourParts) {
  // This setting inserts a code column at 3, which pushes the comment to column 4 and adds a
  // fourth part to the returned text.
  ParametriSys.EsportazioneConadOk = true;
  WriteFileBytes(Tab("Dm_3_1"), JoinLines({"ALFA|Via Uno|Roma|PV01|", "c"}));
  ModalDriver::Script("TFormTab_D_M", [](TForm& f) {
    auto& w = static_cast<TFormTab_D_M&>(f);
    EXPECT_EQ(w.StringGrid1.Cells(3, 0), "Codice PV");
    EXPECT_EQ(w.StringGrid1.Cells(4, 1), "c");
    w.BitBtn_OkClick(nullptr);
  });
  std::string r;
  EXPECT_TRUE(ScegliDestinazioneMerce("D", "Dm_3_1", "", r));
  EXPECT_EQ(r, "ALFA|Via Uno|Roma|PV01|");
}

TEST_F(DestinazioniTest, FailedWriteKeepsTheWindowAndNamesTheFile) {
  // A folder in the table's place cannot be replaced by the new file.
  std::filesystem::create_directory(Tab("Dm_4_1"));
  // The error message opens its own modal window while the table window is still open, so it needs
  // a script too, even an empty one.
  ModalDriver::Script("TFormDomand", [](TForm&) {});
  bool aperta = false;
  int righe = 0;
  ModalDriver::Script("TFormTab_D_M", [&](TForm& f) {
    auto& w = static_cast<TFormTab_D_M&>(f);
    w.BitBtn_ModificaClick(nullptr);
    w.StringGrid1.SetRowCells(1, {"Uno", "Via", "Roma", ""});
    w.BitBtn_OkClick(nullptr);
    // Both values are read while the window is still open: mrNone shows that the failed save did
    // not close it, and the typed row is still there to be saved again.
    aperta = w.ModalResult == mrNone;
    righe = w.UltimaRigaUsata();
    w.BitBtn_Annulla.Click();
  });
  std::string r;
  EXPECT_FALSE(ScegliDestinazioneMerce("D", "Dm_4_1", "old", r));
  EXPECT_TRUE(aperta);
  EXPECT_EQ(righe, 1);
  // Cancelling gives back the text passed in, not the row typed.
  EXPECT_EQ(r, "old");
  const auto mostrati = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(mostrati.size(), 1u);
  EXPECT_NE(mostrati[0].Text.find("Dm_4_1.tab"), std::string::npos) << mostrati[0].Text;
}

}  // namespace
