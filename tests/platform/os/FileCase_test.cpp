#include "platform/os/FileCase.h"

#include <gtest/gtest.h>

#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

TEST(FileCase, DataFilesFoundWhateverTheirLetterCase) {
  const std::string d = qortest::NewTempDir("case");
  qortest::WriteFileBytes(d + "CLIENTI.A1R", "abc");
  ForceDirectories(d + "DATI/D5");
  qortest::WriteFileBytes(d + "DATI/D5/F001.JPG", "x");
  TQorFile f;
  ASSERT_TRUE(f.OpenRead(d + "Clienti.a1r"));
  f.Close();
  EXPECT_TRUE(FileExists(d + "Dati/d5/f001.jpg"));
  // A save replaces the one file there, never a second beside it.
  ASSERT_TRUE(WriteWholeFile(d + "clienti.A1R", "nuovo"));
  EXPECT_EQ(ListFolder(d, "*.a1r").size(), 1u);
  EXPECT_EQ(qortest::ReadFileBytes(d + "CLIENTI.A1R"), "nuovo");
  TQorTextFile t;
  ASSERT_TRUE(t.Create(d + "Clienti.A1r"));
  t.WriteLine("riga");
  t.Close();
  EXPECT_EQ(ListFolder(d, "*.a1r").size(), 1u);
  ASSERT_TRUE(RenameFile(d + "clienti.a1r", d + "Altro.dat"));
  EXPECT_TRUE(FileExists(d + "Altro.dat"));
  EXPECT_TRUE(DeleteFile(d + "ALTRO.DAT"));
  EXPECT_TRUE(ListFolder(d, "*.dat").empty());
  // A name that exists as spelled is taken as it is; nothing matching keeps the name.
  qortest::WriteFileBytes(d + "a.txt", "1");
  qortest::WriteFileBytes(d + "A.TXT", "2");
  EXPECT_EQ(qortest::ReadFileBytes(d + "a.txt"), "1");
  EXPECT_EQ(ResolveFileCase(d + "nuovo.txt"), d + "nuovo.txt");
}
