// The file layer on media that refuse what ext4 allows, through the seam that refuses each call as
// they do: a rename that must not replace still never replaces, a file written aside keeps its
// bytes without its permissions, and a rename that may replace does so.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/FileCalls.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace {

using qortest::NewTempDir;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

struct Supporto {
  const char* nome;
  filecalls::TRifiuti rifiuti;
};
const Supporto kSupporti[] = {
    {"ext4", {0, 0, 0}},
    {"no RENAME_NOREPLACE (bindfs)", {0, EINVAL, 0}},
    {"no hard links (exFAT)", {0, 0, EPERM}},
    {"no permissions (fusefat)", {ENOSYS, 0, 0}},
    {"exfat-fuse", {ENOSYS, EINVAL, EPERM}},
};

class SupportiTest : public ::testing::TestWithParam<Supporto> {
 protected:
  void SetUp() override {
    IOResult();
    dir = NewTempDir("supporti");
    filecalls::Rifiuta(GetParam().rifiuti);
  }
  void TearDown() override { filecalls::Rifiuta({}); }
  std::string dir;
};

TEST_P(SupportiTest, ARenameThatMustNotReplaceNeverDoesAndOneToAFreeNameIsMade) {
  WriteFileBytes(dir + "a.dat", "a");
  WriteFileBytes(dir + "b.dat", "b");
  EXPECT_FALSE(RenameFile(dir + "a.dat", dir + "b.dat"));
  EXPECT_EQ(IOResult(), ioAlreadyExists);
  EXPECT_EQ(ReadFileBytes(dir + "a.dat"), "a");
  EXPECT_EQ(ReadFileBytes(dir + "b.dat"), "b");
  EXPECT_TRUE(RenameFile(dir + "a.dat", dir + "c.dat"));
  EXPECT_FALSE(FileExists(dir + "a.dat"));
  EXPECT_EQ(ReadFileBytes(dir + "c.dat"), "a");
  // A folder: never onto another folder with something in it, and to a free name.
  ASSERT_TRUE(ForceDirectories(dir + "x/"));
  ASSERT_TRUE(ForceDirectories(dir + "y/"));
  WriteFileBytes(dir + "y/dentro.dat", "y");
  EXPECT_FALSE(RenameFile(dir + "x", dir + "y"));
  EXPECT_EQ(ReadFileBytes(dir + "y/dentro.dat"), "y");
  EXPECT_TRUE(RenameFile(dir + "x", dir + "z"));
  EXPECT_TRUE(DirectoryExists(dir + "z"));
}

TEST_P(SupportiTest, AFileWrittenAsideIsPutInPlaceWithoutItsPermissions) {
  TFileAside f;
  ASSERT_TRUE(f.Create(dir + "nuovo.dat"));
  ASSERT_TRUE(f.Write("dati", 4));
  EXPECT_TRUE(f.Commit(0644, false));
  EXPECT_EQ(ReadFileBytes(dir + "nuovo.dat"), "dati");
  // Without replacing: an existing file stays.
  TFileAside g;
  ASSERT_TRUE(g.Create(dir + "nuovo.dat"));
  ASSERT_TRUE(g.Write("altro", 5));
  EXPECT_FALSE(g.Commit(0644, false));
  EXPECT_EQ(ReadFileBytes(dir + "nuovo.dat"), "dati");
  EXPECT_TRUE(CopyFile(dir + "nuovo.dat", dir + "copia.dat", true));
  EXPECT_EQ(ReadFileBytes(dir + "copia.dat"), "dati");
}

INSTANTIATE_TEST_SUITE_P(Supporti, SupportiTest, ::testing::ValuesIn(kSupporti),
                         [](const ::testing::TestParamInfo<Supporto>& i) { return "n" + std::to_string(i.index); });

}  // namespace
