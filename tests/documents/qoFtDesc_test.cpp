// The long description window and the trimming of the logs.
#include "archive/qoDatPwo.h"
#include "archive/qoParUltVendite.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "documents/qoFtDesc.h"
#include "documents/qoFtDescForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

// Runs the long description window and the log trimming over one fixture. Window tests either
// queue a ModalDriver script before opening the dialog, or work on the shared form returned by
// F(), whose memo contents persist from call to call. Log tests write files of an exact size, trim
// them, then count the lines left in the log and in its .BAK copy. The random trimming depends on
// a seedable source, so tests that need a known outcome seed it first.
class FtDescTest : public qortest::ArchiviTest {
 protected:
  void TearDown() override {
    // F() hands out one shared window, so it is released before the base teardown; otherwise memo
    // text from one test could reach the next.
    LiberaFinestraDescrizioneLunga();
    ArchiviTest::TearDown();
  }
  TFormFtDesc& F() { return FinestraDescrizioneLunga(); }
};

TEST_F(FtDescTest, TextSplitIntoLinesAndConfirmed) {
  // A bar ends a line rather than separating two: "A|B|" gives two lines, not three. "A||C|" keeps
  // its empty middle line, a text of blanks gives none, and a text without a bar still gives one.
  const std::pair<const char*, std::vector<std::string>> casi[] = {
      {"A|B|", {"A", "B"}}, {"", {}}, {"   ", {}}, {"Una riga", {"Una riga"}}, {"A||C|", {"A", "", "C"}}};
  for (const auto& [testo, righe] : casi) {
    std::vector<std::string> viste;
    std::string linee;
    ModalDriver::Script("TFormFtDesc", [&](TForm& f) {
      auto& d = static_cast<TFormFtDesc&>(f);
      // Values are copied out while the window is open and compared after the call returns.
      viste = d.Memo1.Lines.ToVector();
      linee = d.Label1.Caption;
      // 40 differs from the 25 passed in, so the later check proves that OK wrote the spin value
      // back through the argument.
      d.SpinEdit1.Value = 40;
      d.BitBtn_OkClick(&d);
    });
    int32_t lunghezza = 25;
    EXPECT_TRUE(ApriDescrizioneLunga(testo, lunghezza)) << testo;
    EXPECT_EQ(viste, righe) << testo;
    EXPECT_EQ(linee, "Linee " + std::to_string(righe.size())) << testo;
    EXPECT_EQ(lunghezza, 40);
    EXPECT_EQ(RigheDescrizioneLunga(), righe);
  }
}

TEST_F(FtDescTest, CancelKeepsTheLengthButStoresAuto) {
  UltDocumenti.FtDescAutoOk = true;
  ModalDriver::Script("TFormFtDesc", [](TForm& f) {
    auto& d = static_cast<TFormFtDesc&>(f);
    EXPECT_TRUE(d.CheckBox1.Checked);
    EXPECT_EQ(d.SpinEdit1.Value, 30);
    // Both controls are changed before cancelling, because they are treated differently: 55 must
    // be discarded, while the cleared check box must still reach UltDocumenti.
    d.SpinEdit1.Value = 55;
    d.CheckBox1.Checked = false;
    d.BitBtn_AnnullaClick(&d);
  });
  int32_t lunghezza = 30;
  EXPECT_FALSE(ApriDescrizioneLunga("x|", lunghezza));
  EXPECT_EQ(lunghezza, 30);
  EXPECT_FALSE(UltDocumenti.FtDescAutoOk);
}

TEST_F(FtDescTest, LinesCountFollowsTyping) {
  F().Memo1.Lines.Add("uno");
  F().Memo1.Lines.Add("due");
  EXPECT_EQ(F().Label1.Caption, "Linee 2");
  // Replacing the whole text must refresh the count just as adding lines does; the test calls no
  // handler itself.
  F().Memo1.Text = "";
  EXPECT_EQ(F().Label1.Caption, "Linee 0");
}

TEST_F(FtDescTest, SaveAddsTxtAndReadLoads) {
  F().Memo1.Lines.Add("prima");
  F().Memo1.Lines.Add("seconda");
  // The name has no extension on purpose, so that the ".txt" found on disk can only come from the
  // save.
  const std::string base = dati + "descrizione";
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    auto& s = static_cast<TSaveDialog&>(d);
    EXPECT_EQ(s.Filter, "File di testo|*.txt|Tutti i file|*.*");
    s.FileName = base;
    return true;
  });
  F().BitBtn_SalvaClick(&F());
  EXPECT_EQ(qortest::ReadFileBytes(base + ".txt"), "prima\r\nseconda\r\n");
  // A name with an extension is kept.
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = base + ".dat";
    return true;
  });
  F().BitBtn_SalvaClick(&F());
  EXPECT_TRUE(FileExists(base + ".dat"));
  EXPECT_FALSE(FileExists(base + ".dat.txt"));

  // Emptied so that the lines compared below come from the file and not from the earlier typing.
  F().Memo1.Clear();
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = base + ".txt";
    return true;
  });
  F().BitBtn_LeggiClick(&F());
  EXPECT_EQ(F().Memo1.Lines.ToVector(), (std::vector<std::string>{"prima", "seconda"}));
}

// A log of `righe` numbered lines padded to reach `byte` bytes in all.
void ScriviLog(const std::string& percorso, int righe, int64_t byte) {
  std::string testo;
  // The division drops a remainder, which the last line absorbs. For 12500000 bytes in 1001 lines
  // each takes 12487, and the last takes 12487 + 513 = 13000.
  const int64_t perRiga = byte / righe;
  for (int i = 1; i <= righe; ++i) {
    std::string r = "riga " + std::to_string(i) + " ";
    // The 2 leaves room for the line ending. Callers must keep byte / righe well above the prefix
    // length: a short line would lose its number, and a negative length would become huge in the
    // cast.
    const int64_t lunghezza = (i == righe ? byte - static_cast<int64_t>(testo.size()) : perRiga) - 2;
    r.resize(static_cast<size_t>(lunghezza), '.');
    testo += r + "\r\n";
  }
  qortest::WriteFileBytes(percorso, testo);
}

TEST_F(FtDescTest, AccessLogOverItsLimitKeepsItsLastHalf) {
  const std::string log = CreaNomeLogAccessi();
  ScriviLog(log, 1001, 12500000);
  ASSERT_EQ(FileSize(log), 12500000);
  // The limit counts millions of 1,000,000 bytes. At 1,048,576 each, 12 would mean 12,582,912 and
  // this file would not be trimmed.
  RiduciLog(log, 12);
  const auto bak = qortest::ReadLines(ChangeFileExt(log, ".BAK"));
  const auto resto = qortest::ReadLines(log);
  ASSERT_EQ(bak.size(), 1001u);
  ASSERT_EQ(resto.size(), 501u);
  EXPECT_EQ(resto.front().substr(0, 9), "riga 501 ");
  EXPECT_EQ(resto.back(), bak.back());
}

TEST_F(FtDescTest, LimitsAreExclusiveAndAnOldBakIsReplaced) {
  const std::string log = CreaNomeFileLog(2);
  // Exactly at the limit, which must leave the log whole; the second round adds a single byte to
  // cross it.
  ScriviLog(log, 10, 3000000);
  RiduciLogAttivita(2);
  EXPECT_EQ(FileSize(log), 3000000);
  EXPECT_FALSE(FileExists(ChangeFileExt(log, ".BAK")));
  qortest::WriteFileBytes(ChangeFileExt(log, ".BAK"), "vecchio\r\n");
  ScriviLog(log, 10, 3000001);
  RiduciLogAttivita(2);
  // Ten lines and not eleven: the old one-line copy is overwritten, not appended to.
  EXPECT_EQ(qortest::ReadLines(ChangeFileExt(log, ".BAK")).size(), 10u);
  EXPECT_EQ(qortest::ReadLines(log).size(), 5u);
  // A missing log is nothing to do.
  RiduciLog(dati + "nessuno.log", 1);
  EXPECT_FALSE(FileExists(dati + "nessuno.BAK"));
}

TEST_F(FtDescTest, TrimmingRunsByChanceAndOnlyOnTheFirstStation) {
  // With a seeded source the share of runs is near 10 in 300.
  SeminaCasoLog(12345);
  int volte = 0;
  for (int i = 0; i < 30000; ++i) volte += RiduciFileLog() ? 1 : 0;
  // 30000 calls at 10 in 300 give about 1000 runs; the bounds allow a fifth either way.
  EXPECT_GT(volte, 800);
  EXPECT_LT(volte, 1200);
  // The same seed gives the same answers.
  std::vector<bool> a, b;
  SeminaCasoLog(7);
  for (int i = 0; i < 200; ++i) a.push_back(RiduciFileLog());
  SeminaCasoLog(7);
  for (int i = 0; i < 200; ++i) b.push_back(RiduciFileLog());
  EXPECT_EQ(a, b);
  // Never on another station in network use.
  Rete.MultiUtenteOk = true;
  Rete.NumPostazione = 2;
  // At the usual rate 3000 calls would give about 100 runs, so not seeing one shows that the
  // station number blocks them.
  for (int i = 0; i < 3000; ++i) ASSERT_FALSE(RiduciFileLog());
  Rete.NumPostazione = 1;
  volte = 0;
  for (int i = 0; i < 3000; ++i) volte += RiduciFileLog() ? 1 : 0;
  EXPECT_GT(volte, 0);
}

TEST_F(FtDescTest, TrimmingCoversTheErrorActivityAndAccessLogs) {
  // Each log is one byte over its own limit: 1, 3 and 12 million.
  ScriviLog(PercorsoLogErrori(), 4, 1000001);
  ScriviLog(CreaNomeFileLog(8), 4, 3000001);
  ScriviLog(CreaNomeLogAccessi(), 4, 12000001);
  // Find a seed whose first draw runs the trimming.
  uint32_t seme = 0;
  for (;; ++seme) {
    SeminaCasoLog(seme);
    // Makes the same draw the trimming is expected to make first: 0 to 9 out of 300 means run.
    if (NumeroCasualeLog(300) <= 9) break;
  }
  // The search has used up the first draw, so the source is seeded again to let RiduciFileLog get
  // that same number.
  SeminaCasoLog(seme);
  ASSERT_TRUE(RiduciFileLog());
  for (const std::string& p : {PercorsoLogErrori(), CreaNomeFileLog(8), CreaNomeLogAccessi()}) {
    EXPECT_EQ(qortest::ReadLines(p).size(), 2u) << p;
    EXPECT_TRUE(FileExists(ChangeFileExt(p, ".BAK"))) << p;
  }
}

}  // namespace
