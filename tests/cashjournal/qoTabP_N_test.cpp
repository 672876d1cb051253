// The registration lists: their files (new by an append, rewritten whole), the merge by operation
// type and the compaction, the year summary sorted by date, and their window.
#include "cashjournal/qoTabP_N.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashjournal/qoTabP_NForm.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoTabP_N_test {

// A registration line of 30 fields: the type, the date, then "f3" .. "f30".
std::string Riga(const std::string& tipo, const std::string& data = "01/02/2024", const std::string& rif = "r") {
  // Three arguments and the 27 numbered fields of the loop make 30, each closed by a bar, the last
  // one too. The numbers let a test see a field that has slipped: "f30" must come out as the
  // thirtieth.
  std::string t = tipo + "|" + data + "|" + rif + "|";
  for (int i = 4; i <= 30; ++i) t += "f" + std::to_string(i) + "|";
  return t;
}

class ElencoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
  }
  // The script is handed over before the window is opened, because the opening call comes back
  // only with its outcome in esito. Tests that only look at the grid ignore the returned text.
  static std::string Apri(const std::string& caption, int n, const std::function<void(TFormTabPnota&)>& fn) {
    qortest::Script<TFormTabPnota>(fn);
    std::string esito;
    ApriElencoDescrizioni(caption, n, esito);
    return esito;
  }
};

// A positive number is put into the file name, 0 to -2 share one list and -3 and below share
// another. Year summaries therefore use the year itself as their number.
TEST_F(ElencoTest, ListNumbersNameTheirFiles) {
  const struct {
    int n;
    const char* nome;
  } casi[] = {{1, "TabP_N1.dat"},  {2024, "TabP_N2024.dat"}, {0, "TabP_N.dat"},
              {-1, "TabP_N.dat"},  {-2, "TabP_N.dat"},      {-3, "TabEmiss.dat"}, {-40, "TabEmiss.dat"}};
  for (const auto& c : casi) EXPECT_EQ(PercorsoElencoDescrizioni(c.n), dati + c.nome) << c.n;
}

TEST_F(ElencoTest, AListMadeByAnAppendAndReadBack) {
  AggiungiRegistrazioneElenco(Riga("Acquisto"), 2024);
  AggiungiRegistrazioneElenco("", 2024);
  const auto righe = qortest::ReadLines(dati + "TabP_N2024.dat");
  // 4 heading lines, then 40 for the full record (30 fields, 9 blank lines, the closing mark) and
  // 11 for the empty one (1 field, 9 blank lines, the mark).
  ASSERT_EQ(righe.size(), 4u + 40u + 11u);
  // The heading of a list born from an append holds 10 although two records follow, so it can't be
  // used to count them.
  EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 4),
            (std::vector<std::string>{"VersTabP_N_09_2003", "10", "100", "#@>"}));
  EXPECT_EQ(righe[4], "Acquisto");
  EXPECT_EQ(righe[33], "f30");
  for (int i = 34; i < 43; ++i) EXPECT_EQ(righe[i], " ");
  EXPECT_EQ(righe[43], "#@>");
  EXPECT_EQ(righe[44], "");  // an empty line still gives one field
  EXPECT_EQ(righe.back(), "#@>");
  Apri("Riepilogo Registrazioni", 2024, [](TFormTabPnota& f) {
    EXPECT_EQ(f.StringGrid1.RowCount, 161);
    // Column 0 holds the row number, so field k of a record, counted from 1, stands in column k.
    EXPECT_EQ(std::string(f.StringGrid1.Cells(0, 1)), "1");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 0)), "Tipo Operazione");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(30, 0)), "Reg...");
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 2)), "Acquisto");  // the empty-typed record sorts first
    EXPECT_EQ(std::string(f.StringGrid1.Cells(30, 2)), "f30");
  });
}

// Four appends of two types give two rows. "Affitto" comes three times and the row keeps the
// values of March, the last one appended, not those of the first.
TEST_F(ElencoTest, RegistrationsOfOneTypeLoadAsOneRowTheLast) {
  AggiungiRegistrazioneElenco(Riga("Affitto", "01/01/2024", "gennaio"), -1);
  AggiungiRegistrazioneElenco(Riga("Bolletta", "05/01/2024", "luce"), -1);
  AggiungiRegistrazioneElenco(Riga("Affitto", "01/02/2024", "febbraio"), -1);
  AggiungiRegistrazioneElenco(Riga("Affitto", "01/03/2024", "marzo"), -1);
  // The bytes are taken after the appends and before the window, so they show that neither the
  // merge on loading nor the confirmation writes the file.
  const std::string prima = qortest::ReadFileBytes(dati + "TabP_N.dat");
  const std::string esito = Apri("Elenco Descrizioni", -1, [](TFormTabPnota& f) {
    EXPECT_EQ(f.UltimaRigaUsata(), 2);
    f.StringGrid1.SelectCell(3, 1);
    f.BitBtn1.Click();
  });
  EXPECT_EQ(esito, Riga("Affitto", "01/03/2024", "marzo"));
  // Confirmed without "Modifica": the file as it was.
  EXPECT_EQ(qortest::ReadFileBytes(dati + "TabP_N.dat"), prima);
}

TEST_F(ElencoTest, ManyMergedRowsRewriteTheListAtOnce) {
  // i % 20 gives the types 100 to 119. The last 12 of the 32 appends repeat 100 to 111, so 12 rows
  // are merged away, enough for the list to be rewritten on opening with no editing.
  for (int i = 0; i < 32; ++i) AggiungiRegistrazioneElenco(Riga("Tipo " + std::to_string(100 + i % 20)), -1);
  Apri("Elenco Descrizioni", -1, [](TFormTabPnota& f) { EXPECT_EQ(f.UltimaRigaUsata(), 20); });
  const auto righe = qortest::ReadLines(dati + "TabP_N.dat");
  // A rewritten list has a longer heading than an appended one: 34 lines against 4, with the mark
  // at index 33. Records still take 40 lines, and the reader has to accept both forms.
  ASSERT_EQ(righe.size(), 34u + 20u * 40u);
  // After the rewrite the heading gives the rows really kept, 20, and the 30 fields of a row.
  EXPECT_EQ(righe[1], "20");
  EXPECT_EQ(righe[2], "30");
  EXPECT_EQ(righe[3], " ");
  EXPECT_EQ(righe[33], "#@>");
  EXPECT_EQ(righe[34], "Tipo 100");
  // Fewer merged rows: the file stays as appended.
  DeleteFile(dati + "TabP_N.dat");
  // 12 appends of 6 types merge away 6 rows, which isn't enough for a rewrite: the limit lies
  // above 6 and not above 12.
  for (int i = 0; i < 12; ++i) AggiungiRegistrazioneElenco(Riga("Tipo " + std::to_string(i % 6)), -1);
  const std::string prima = qortest::ReadFileBytes(dati + "TabP_N.dat");
  Apri("Elenco Descrizioni", -1, [](TFormTabPnota&) {});
  EXPECT_EQ(qortest::ReadFileBytes(dati + "TabP_N.dat"), prima);
}

TEST_F(ElencoTest, EveryRecordIsKeptWhateverTheHeadingSays) {
  // Every type is different, so a record missing at the end is a lost one and not a merged one.
  for (int i = 0; i < 400; ++i) AggiungiRegistrazioneElenco(Riga("Tipo " + std::to_string(1000 + i)), 2023);
  Apri("Riepilogo Registrazioni", 2023, [](TFormTabPnota& f) {
    EXPECT_EQ(f.UltimaRigaUsata(), 400);
    EXPECT_GE(f.StringGrid1.RowCount, 551);
    // Editing followed by BitBtn5 writes the list again and ends the editing. Only then does the
    // heading agree with the records, as the last check wants.
    f.CheckBox1.Checked = true;
    f.BitBtn5.Click();
    EXPECT_FALSE(f.CheckBox1.Checked);
  });
  ElencoRegistrazioni e;
  ASSERT_TRUE(LeggiElencoRegistrazioni(dati + "TabP_N2023.dat", false, e));
  EXPECT_EQ(e.Righe.size(), 400u);
  EXPECT_EQ(e.RigheIntestazione, 400);
}

TEST_F(ElencoTest, ASummarySortsByDateAndKeepsADateThatIsNone) {
  AggiungiRegistrazioneElenco(Riga("c", "15/03/2024"), 2024);
  AggiungiRegistrazioneElenco(Riga("a", "02/01/2024"), 2024);
  AggiungiRegistrazioneElenco(Riga("x", "31/02/xx"), 2024);
  AggiungiRegistrazioneElenco(Riga("b", "10/01/2024"), 2024);
  Apri("Riepilogo Registrazioni", 2024, [](TFormTabPnota& f) {
    std::vector<std::string> tipi, date;
    for (int r = 1; r <= 4; ++r) tipi.push_back(f.StringGrid1.Cells(1, r)), date.push_back(f.StringGrid1.Cells(2, r));
    // Sorted as plain text, "31/02/xx" would come last. As a date it has no value and comes first,
    // before 2 January, 10 January and 15 March.
    EXPECT_EQ(tipi, (std::vector<std::string>{"x", "a", "b", "c"}));
    EXPECT_EQ(date[0], "31/02/xx");
    EXPECT_EQ(date[1], "02/01/2024");
    f.CheckBox1.Checked = true;
    f.BitBtn5.Click();
  });
  ElencoRegistrazioni e;
  ASSERT_TRUE(LeggiElencoRegistrazioni(dati + "TabP_N2024.dat", false, e));
  ASSERT_EQ(e.Righe.size(), 4u);
  // "Modifica" shows the rows as loaded: that order is saved, the text that is no date with them.
  EXPECT_EQ(e.Righe[2][0], "x");
  // The invalid date must go through load, grid and save as text, unchanged.
  EXPECT_EQ(e.Righe[2][1], "31/02/xx");
}

TEST_F(ElencoTest, ABadNumberInTheHeadingIsReportedWithThePath) {
  // The row count is not a number and the only record has one field and no blank lines. The reader
  // must report the heading and still load "Uno".
  qortest::WriteFileBytes(dati + "TabP_N.dat", "VersTabP_N_09_2003\r\nxx\r\n30\r\n#@>\r\nUno\r\n#@>\r\n");
  // Dialogs of earlier steps are dropped, so the first one found below belongs to this opening.
  ModalDriver::Reset();
  Apri("Elenco Descrizioni", -1, [](TFormTabPnota& f) { EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 1)), "Uno"); });
  const auto d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0], "Errore: Dati numerici errati in: " + dati + "TabP_N.dat");
}

TEST_F(ElencoTest, EditingDuplicatesDeletesAndSavesOnConfirm) {
  AggiungiRegistrazioneElenco(Riga("A"), -1);
  AggiungiRegistrazioneElenco(Riga("B"), -1);
  const std::string esito = Apri("Elenco Descrizioni", -1, [](TFormTabPnota& f) {
    EXPECT_TRUE(f.Edit_Cerca.Visible);
    EXPECT_FALSE(f.BitBtn5.Visible);
    f.CheckBox1.Checked = true;
    EXPECT_FALSE(f.Edit_Cerca.Visible);
    EXPECT_TRUE(f.BitBtn3.Visible && f.BitBtn4.Visible && f.BitBtn5.Visible && f.ComboBox_Ric.Visible);
    // The rows go from A, B to A, A, B with the duplicate, to A, A2, B with the new name, and to
    // A, A2 when row 3 is deleted. The double click on row 2 then confirms and saves.
    f.StringGrid1.SelectCell(1, 1);
    f.BitBtn3.Click();
    // The copy needs a type of its own: two rows of type "A" would load as one the next time.
    f.StringGrid1.Cells(1, 2) = "A2";
    f.StringGrid1.SelectCell(1, 3);
    f.BitBtn4.Click();
    EXPECT_EQ(f.UltimaRigaUsata(), 2);
    f.StringGrid1.SelectCell(1, 2);
    f.StringGrid1.OnDblClick(&f.StringGrid1);
  });
  EXPECT_EQ(esito.substr(0, 3), "A2|");
  ElencoRegistrazioni e;
  ASSERT_TRUE(LeggiElencoRegistrazioni(dati + "TabP_N.dat", true, e));
  ASSERT_EQ(e.Righe.size(), 2u);
  EXPECT_EQ(e.Righe[1][0], "A2");
}

TEST_F(ElencoTest, TheFilterShowsMatchingRows) {
  for (const char* t : {"Affitto", "Leasing auto", "Rate auto"}) AggiungiRegistrazioneElenco(Riga(t), -1);
  Apri("Elenco Descrizioni", -1, [](TFormTabPnota& f) {
    // The capitals must find "auto" in two of the three types, and the matches move up to start at
    // row 1.
    f.Edit_Cerca.Text = "AUTO";
    EXPECT_EQ(f.UltimaRigaUsata(), 2);
    EXPECT_EQ(std::string(f.StringGrid1.Cells(1, 1)), "Leasing auto");
  });
}

TEST_F(ElencoTest, AFullDiskNeverLeavesHalfARecord) {
  AggiungiRegistrazioneElenco(Riga("Uno"), -1);
  const std::string prima = qortest::ReadFileBytes(dati + "TabP_N.dat");
  const int esito = qortest::EsitoInFiglio([&] {
    // The limit leaves 40 bytes beyond the present file, less than one more record needs. It is
    // set inside the function run by EsitoInFiglio, which keeps it away from the other tests.
    qortest::LimitaDimensioneFile(static_cast<int64_t>(prima.size()) + 40);
    AggiungiRegistrazioneElenco(Riga("Due"), -1);
    std::vector<RigaRegistrazione> righe(3);
    righe[0][0] = "a", righe[1][0] = "b", righe[2][0] = "c";
    // Three rows are too long for the limit as well. The rewrite must report failure, and the
    // unchanged bytes checked afterwards cover both the append and the rewrite.
    return ScriviElencoRegistrazioni(dati + "TabP_N.dat", righe) ? 1 : 0;
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "TabP_N.dat"), prima);
}

TEST_F(ElencoTest, AKilledAppendOrRewriteLeavesWholeRecords) {
  AggiungiRegistrazioneElenco(Riga("Uno"), -1);
  // Each round stops the work at a later call, until a round runs to its end. The file is not
  // reset, so each round starts from what the previous one left.
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [&] {
          AggiungiRegistrazioneElenco(Riga("Due"), -1);
          std::vector<RigaRegistrazione> righe(2);
          righe[0][0] = "a", righe[1][0] = "b";
          ScriviElencoRegistrazioni(dati + "TabP_N.dat", righe);
          return 0;
        },
        n);
    const auto righe = qortest::ReadLines(dati + "TabP_N.dat");
    ASSERT_FALSE(righe.empty());
    EXPECT_EQ(righe.back(), "#@>");
    ElencoRegistrazioni e;
    ASSERT_TRUE(LeggiElencoRegistrazioni(dati + "TabP_N.dat", true, e));
    // Only four whole names are possible; a record cut in the middle of its type would show here.
    for (const auto& r : e.Righe) EXPECT_TRUE(r[0] == "Uno" || r[0] == "Due" || r[0] == "a" || r[0] == "b") << r[0];
    // A list left by a kill must still take an append, and the next round checks the result.
    AggiungiRegistrazioneElenco(Riga("Uno"), -1);
    if (!ucciso) break;
  }
}

}  // namespace qoTabP_N_test
