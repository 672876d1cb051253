// The kept files a restore's commit hands on, moved into its way back on a share that caches file
// attributes: a count of names the cache still gives from before the commit is asked again (past
// the cache, then after one wait for all the files), a real second name is still refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/os/JournalHandOn.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

class ConsegnaTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    giornali = dir + "RegInCorso/";
    via = dir + "Via/";
    ForceDirectories(giornali);
    ForceDirectories(via);
  }
  void TearDown() override {
    SetHandOnCachedLinks(0, 0, 0);
    QorTest::TearDown();
  }
  // A commit's note handing on three kept files (the journal itself gone).
  TJournalHandOn Nota() {
    const std::vector<std::pair<std::string, std::string>> tenuti = {
        {kGiornale + ".1", "ARTICOLI.A1R"}, {kGiornale + ".2", "CLIENTI.A1R"}, {kGiornale + ".3", "FT26A1.TST"}};
    for (size_t i = 0; i < tenuti.size(); ++i) WriteFileBytes(giornali + tenuti[i].first, "vecchio " + tenuti[i].second);
    const int fd = open(giornali.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_TRUE(journalhandon::WriteNote(fd, kGiornale, "Archivi-PrimaDelRipristino-20260504-090000", tenuti));
    close(fd);
    const std::vector<TJournalHandOn> note = LeftJournalHandOns(giornali);
    EXPECT_EQ(note.size(), 1u);
    return note.empty() ? TJournalHandOn{} : note[0];
  }
  const std::string kGiornale = "Reg_1_2_3.jnl";
  std::string giornali, via;
};

// Each row: what the share adds to the count of names at the first look, past the cache and after
// the wait; whether a real second name is made for the second file; how many files end in the way
// back, how many stay beside the journal and how many waits the move made.
TEST_F(ConsegnaTest, AStaleCountOfNamesIsAskedAgainOnceForAllTheFilesAndARealSecondNameIsRefused) {
  struct Caso {
    const char* nome;
    int primo, oltre, dopo;
    bool collegamento;
    int dentro, rimasti, attese;
  };
  const Caso casi[] = {
      {"a local disk", 0, 0, 0, false, 3, 0, 0},
      {"two names seen at first, one past the cache", 1, 0, 0, false, 3, 0, 0},
      {"two names past the cache too, one after the wait", 1, 1, 0, false, 3, 0, 1},
      {"two names even after the wait", 1, 1, 1, false, 0, 3, 1},
      {"a real hard link to a kept file", 0, 0, 0, true, 2, 1, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const TJournalHandOn h = Nota();
    ASSERT_EQ(h.Files.size(), 3u);
    if (c.collegamento) ASSERT_EQ(link((giornali + kGiornale + ".2").c_str(), (dir + "collegato").c_str()), 0);
    SetHandOnCachedLinks(c.primo, c.oltre, c.dopo);
    const int attesePrima = HandOnCacheWaits();
    const int fd = open(via.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int rimasti = -1;
    THandOnWait attesa;
    EXPECT_EQ(MoveJournalHandOn(giornali, h, fd, &rimasti, &attesa), c.dentro);
    close(fd);
    SetHandOnCachedLinks(0, 0, 0);
    EXPECT_EQ(rimasti, c.rimasti);
    EXPECT_EQ(HandOnCacheWaits() - attesePrima, c.attese);
    if (c.dentro == 3) EXPECT_EQ(ReadFileBytes(via + "CLIENTI.A1R"), "vecchio CLIENTI.A1R");
    // The refused file stays beside the journal, named by the note: nothing of someone else's is moved.
    if (c.collegamento) {
      EXPECT_FALSE(FileExists(via + "CLIENTI.A1R"));
      EXPECT_TRUE(FileExists(giornali + kGiornale + ".2"));
      DeleteFile(dir + "collegato");
    }
    DropJournalHandOn(giornali, h);
    for (const TFileInfo& f : ListFolder(giornali, "*", lfFiles)) DeleteFile(giornali + f.Name);
    for (const TFileInfo& f : ListFolder(via, "*", lfFiles)) DeleteFile(via + f.Name);
    if (HasFailure()) break;
  }
}

}  // namespace
