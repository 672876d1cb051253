// Inside a posting an open file's reads, writes and size find its entry in the change set from
// what its descriptor was known to reach, taken once: a file kept open across writes of other
// objects, across a commit (which moves the descriptors of files the posting made onto the disk)
// and into the next posting must keep reading and writing what the posting sees.
#include <string>

#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace qorfileidentita_test {

class QorFileIdentitaTest : public ::testing::Test {
 protected:
  std::string d, g;
  void SetUp() override {
    d = qortest::NewTempDir("qfi");
    g = d + "giornali/";
    ASSERT_TRUE(ForceDirectories(g));
    qortest::WriteFileBytes(d + "vecchio.dat", std::string(8, 'v') + std::string(8, 'w'));
  }
  static std::string Record(TQorFile& f, int64_t n) {
    std::string b(static_cast<size_t>(f.RecordSize()), '\0');
    return f.ReadAt(n, b.data()) ? b : "<illeggibile>";
  }
};

TEST_F(QorFileIdentitaTest, FilesKeptOpenSeeEveryChangeOfThePostingsTheyLiveThrough) {
  TQorFile lettore, nuovo;
  ASSERT_TRUE(lettore.OpenRead(d + "vecchio.dat", 8));
  {
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    EXPECT_EQ(Record(lettore, 1), std::string(8, 'w'));
    // Another object writes the file the reader holds open: the reader sees it, size included.
    {
      TQorFile s;
      ASSERT_TRUE(s.OpenReadWrite(d + "vecchio.dat", 8));
      ASSERT_TRUE(s.WriteAt(1, std::string(8, 'X').data()));
      ASSERT_TRUE(s.WriteAt(2, std::string(8, 'Y').data()));
    }
    EXPECT_EQ(Record(lettore, 1), std::string(8, 'X'));
    EXPECT_EQ(lettore.Size(), 3);
    // A read-only file is refused a write inside the posting as outside it.
    EXPECT_FALSE(lettore.WriteAt(0, std::string(8, 'Z').data()));
    EXPECT_EQ(lettore.LastError(), ioNotOpenForOutput);
    // A file the posting makes, read back through its own descriptor.
    ASSERT_TRUE(nuovo.Create(d + "nuovo.dat", 8));
    ASSERT_TRUE(nuovo.WriteAt(0, std::string(8, 'A').data()));
    EXPECT_EQ(Record(nuovo, 0), std::string(8, 'A'));
    EXPECT_EQ(nuovo.Size(), 1);
    EXPECT_EQ(qortest::ReadFileBytes(d + "vecchio.dat"), std::string(8, 'v') + std::string(8, 'w'));
    ASSERT_TRUE(j.Commit());
  }
  EXPECT_EQ(qortest::ReadFileBytes(d + "nuovo.dat"), std::string(8, 'A'));
  // The next posting: the descriptor of the file the last one made now reaches the disk file,
  // and its writes are again the posting's until the commit.
  {
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova 2"));
    ASSERT_TRUE(nuovo.WriteAt(1, std::string(8, 'B').data()));
    EXPECT_EQ(nuovo.Size(), 2);
    EXPECT_EQ(Record(nuovo, 1), std::string(8, 'B'));
    EXPECT_EQ(qortest::ReadFileBytes(d + "nuovo.dat"), std::string(8, 'A'));
    EXPECT_EQ(Record(lettore, 2), std::string(8, 'Y'));
    ASSERT_TRUE(j.Commit());
  }
  EXPECT_EQ(qortest::ReadFileBytes(d + "nuovo.dat"), std::string(8, 'A') + std::string(8, 'B'));
  EXPECT_EQ(qortest::ReadFileBytes(d + "vecchio.dat"), std::string(8, 'v') + std::string(8, 'X') + std::string(8, 'Y'));
  // Outside a posting, straight to the disk.
  ASSERT_TRUE(nuovo.WriteAt(2, std::string(8, 'C').data()));
  EXPECT_EQ(qortest::ReadFileBytes(d + "nuovo.dat").size(), 24u);
}

}  // namespace qorfileidentita_test
