#pragma once
#include <string>
#include <vector>

namespace qortest {

// Called once by the test main: headless backend, a scratch root under /tmp.
void InitTestEnvironment();

// A fresh empty folder (ending with "/") under the scratch root of this test run.
std::string NewTempDir(const std::string& hint = "t");

// Reads / writes a whole file as bytes.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The lines of a text split at CR LF (a last line without CR LF counts too), and back again with
// CR LF after every line, as the program's text files are written.
std::vector<std::string> SplitLines(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines);
// The lines of a text file as the program reads them (CR LF or LF); none when it cannot be opened.
std::vector<std::string> ReadLines(const std::string& path);
// Whether this process's forced writes reach the disk (by default they do not: see TestMain.cpp).
// A test whose subject is the time a posting's files stay on the disk sets it for its own run;
// children forked after inherit it.
void ForzatureVere(bool vere);

}  // namespace qortest

#include <gtest/gtest.h>

namespace qortest {

// A test with its own empty program folder (CartellaProgramma), the whole program state at its
// start values (AzzeraStatoProgramma, before and after the test), no pending modal scripts, no
// beeps counted and the real clock. Scripts left unused fail the test.
class QorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir;  // the program folder, ending with "/"
};

// A QorTest whose data folder "Archivi/" of the program folder exists and is the server and
// archives folder.
class ArchiviTest : public QorTest {
 protected:
  void SetUp() override;
  std::string dati;  // the data folder, ending with "/"
};

// Empty descriptors for the items, clients, suppliers and staff archives, as a start of the
// program makes them (each test loads those it needs).
void NuoviDescrittoriArchivi();

// An ArchiviTest on copies of the shipped default archives, with empty descriptors for the items,
// clients, suppliers and staff archives (each test loads those it needs), freed after the test.
class ArchiviDistribuitiTest : public ArchiviTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace qortest
