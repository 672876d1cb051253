// What tells a change of an open file inside a posting (StatoFileAperto, kept caches of a file's
// headers compare it): every change the posting makes must move it, even one that leaves the
// size as it was and comes within the same clock tick, and a change dropped with a savepoint
// must bring back what it was, so a cache taken before the savepoint stands again and one taken
// after it does not.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace statofileaperto_test {

struct Stato {
  off_t dim;
  dev_t dev;
  ino_t ino;
  timespec t;
  bool operator==(const Stato& o) const {
    return dim == o.dim && dev == o.dev && ino == o.ino && t.tv_sec == o.t.tv_sec && t.tv_nsec == o.t.tv_nsec;
  }
};

Stato Di(const TQorFile& f) {
  struct stat st{};
  EXPECT_TRUE(StatoFileAperto(f, st));
  return {st.st_size, st.st_dev, st.st_ino, st.st_mtim};
}

// A change the posting makes, named for the trace.
struct Caso {
  const char* nome;
  std::function<bool()> cambia;
};

class StatoFileApertoTest : public ::testing::Test {
 protected:
  std::string d, g;
  void SetUp() override {
    d = qortest::NewTempDir("sfa");
    g = d + "giornali/";
    ASSERT_TRUE(ForceDirectories(g));
    qortest::WriteFileBytes(d + "a.dat", std::string(16, 'a'));
    qortest::WriteFileBytes(d + "b.dat", std::string(16, 'b'));
  }
};

TEST_F(StatoFileApertoTest, EveryChangeOfThePostingMovesItAndADroppedOneBringsItBack) {
  TQorFile f, altro;
  ASSERT_TRUE(f.OpenReadWrite(d + "a.dat", 8));
  ASSERT_TRUE(altro.OpenReadWrite(d + "b.dat", 8));
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  const std::string x(8, 'x');
  const Caso casi[] = {
      {"first write in place", [&] { return f.WriteAt(0, x.data()); }},
      {"the same bytes again, same size", [&] { return f.WriteAt(0, x.data()); }},
      {"other bytes, same size", [&] { return f.WriteAt(1, std::string(8, 'y').data()); }},
      {"appended", [&] { return f.WriteAt(2, x.data()); }},
      {"cut back", [&] { return f.Seek(2) && f.Truncate(); }},
      {"grown back to the same size", [&] { return f.WriteAt(2, x.data()); }},
  };
  std::vector<Stato> visti{Di(f)};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(c.cambia());
    const Stato s = Di(f);
    for (const Stato& v : visti) EXPECT_FALSE(s == v);
    visti.push_back(s);
  }
  EXPECT_EQ(Di(f).dim, 24);
  // A file the posting has not changed: as the disk has it.
  struct stat disco{};
  ASSERT_EQ(stat((d + "b.dat").c_str(), &disco), 0);
  EXPECT_TRUE((Di(altro) == Stato{disco.st_size, disco.st_dev, disco.st_ino, disco.st_mtim}));

  // A savepoint: changes dropped bring back the state of the savepoint, kept ones do not.
  const Stato alPunto = Di(f);
  ASSERT_TRUE(j.Savepoint());
  ASSERT_TRUE(f.WriteAt(0, std::string(8, 'z').data()));
  const Stato dopo = Di(f);
  EXPECT_FALSE(dopo == alPunto);
  j.RollbackToSavepoint();
  EXPECT_TRUE(Di(f) == alPunto);
  ASSERT_TRUE(j.Savepoint());
  ASSERT_TRUE(f.WriteAt(0, std::string(8, 'z').data()));
  j.ReleaseSavepoint();
  EXPECT_FALSE(Di(f) == alPunto);
  EXPECT_FALSE(Di(f) == dopo);
  ASSERT_TRUE(j.Commit());
  // After the commit the disk file is what there is.
  ASSERT_EQ(stat((d + "a.dat").c_str(), &disco), 0);
  EXPECT_TRUE((Di(f) == Stato{disco.st_size, disco.st_dev, disco.st_ino, disco.st_mtim}));
  EXPECT_EQ(qortest::ReadFileBytes(d + "a.dat"), std::string(8, 'z') + std::string(8, 'y') + x);
}

// The same by name (FileStamp): what a run reads once and keeps (a kind's settings) is read again
// only when it moves, so every change the posting makes, by whatever road, must move it, even
// within the same clock tick and at the same size; a file the posting has not touched keeps the
// disk's; a removed one has none.
TEST_F(StatoFileApertoTest, AFileStampByNameMovesAtEveryChangeOfThePosting) {
  const std::string a = d + "a.dat", b = d + "b.dat", c = d + "c.dat";
  TFileStamp bPrima, s;
  ASSERT_TRUE(FileStamp(b, bPrima));
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  TQorFile f;
  ASSERT_TRUE(f.OpenReadWrite(a, 8));
  const std::string x(8, 'x');
  const Caso casi[] = {
      {"written in place", [&] { return f.WriteAt(0, x.data()); }},
      {"the same bytes again", [&] { return f.WriteAt(0, x.data()); }},
      {"written whole aside, same size", [&] { return WriteWholeFile(a, std::string(16, 'w')); }},
      {"written whole aside again, same bytes", [&] { return WriteWholeFile(a, std::string(16, 'w')); }},
      {"another file renamed over it", [&] {
         return WriteWholeFile(c, std::string(16, 'w')) && DeleteFile(a) && RenameFile(c, a);
       }},
  };
  std::vector<TFileStamp> visti;
  ASSERT_TRUE(FileStamp(a, s));
  visti.push_back(s);
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_TRUE(k.cambia());
    ASSERT_TRUE(FileStamp(a, s));
    for (const TFileStamp& v : visti) EXPECT_FALSE(s == v);
    visti.push_back(s);
  }
  ASSERT_TRUE(FileStamp(b, s));
  EXPECT_TRUE(s == bPrima);
  ASSERT_TRUE(DeleteFile(b));
  EXPECT_FALSE(FileStamp(b, s));
  ASSERT_TRUE(j.Commit());
  // Outside a posting: the disk's, moved by a rewrite of the same size.
  ASSERT_TRUE(FileStamp(a, s));
  ASSERT_TRUE(WriteWholeFile(a, std::string(16, 'v')));
  TFileStamp dopo;
  ASSERT_TRUE(FileStamp(a, dopo));
  EXPECT_FALSE(s == dopo);
}

}  // namespace statofileaperto_test
