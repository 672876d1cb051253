#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Printers.h"
#include "support/TestEnv.h"

using qortest::NewTempDir;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPrinter();
    folder = NewTempDir("stampe");
    SetPrintFolder(folder);
    SetPrintHeadless(true);
    SetPrintersForTest({"Ufficio", "Magazzino"}, 1);
  }
  void TearDown() override { ResetPrinter(); }

  // A stand-in for lp that writes its arguments, one a line, and ends with the given status.
  std::string FakeLp(int status) {
    std::string dir = NewTempDir("lp");
    std::string script = dir + "lp";
    WriteFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + dir + "args'\nexit " +
                               std::to_string(status) + "\n");
    chmod(script.c_str(), 0755);
    argsFile = dir + "args";
    return script;
  }

  void PrintTwoPages() {
    TPrinter& p = Printer();
    p.BeginDoc();
    p.Canvas().TextOut(300, 300, "Pagina uno");
    p.NewPage();
    p.Canvas().TextOut(300, 300, "Pagina due");
    p.EndDoc();
  }

  std::string folder, argsFile;
};

}  // namespace

TEST_F(PrinterTest, ChoosesAmongThePrintersAndTheDefault) {
  TPrinter& p = Printer();
  EXPECT_EQ(p.Printers(), (std::vector<std::string>{"Ufficio", "Magazzino"}));
  EXPECT_EQ(p.PrinterIndex(), 1);  // the default one
  EXPECT_EQ(p.PrinterName(), "Magazzino");
  p.SetPrinterIndex(0);
  EXPECT_EQ(p.PrinterName(), "Ufficio");
  p.SetPrinterIndex(7);  // out of range: back to the default
  EXPECT_EQ(p.PrinterName(), "Magazzino");

  // The page in dots of 1/600 inch.
  EXPECT_EQ(p.PageWidth(), 4961);
  EXPECT_EQ(p.PageHeight(), 7016);
  p.Orientation = poLandscape;
  EXPECT_EQ(p.PageWidth(), 7016);
  EXPECT_EQ(p.PageHeight(), 4961);
  p.Canvas().Font.Size = 12;
  EXPECT_EQ(p.Canvas().FontEmHeight(), 100);  // 12 pt at 600 dpi
}

TEST_F(PrinterTest, HeadlessJobsStayInTheFolderAndAreRecorded) {
  TPrinter& p = Printer();
  p.Title = "Fattura 12";
  p.Copies = 2;
  p.Orientation = poLandscape;
  PrintTwoPages();
  ASSERT_EQ(PrintJobs().size(), 1u);
  const TPrintJob& job = PrintJobs()[0];
  EXPECT_EQ(job.Printer, "Magazzino");
  EXPECT_EQ(job.Title, "Fattura 12");
  EXPECT_EQ(job.Copies, 2);
  EXPECT_EQ(job.Orientation, poLandscape);
  EXPECT_EQ(job.Pages, 2);
  EXPECT_FALSE(job.Sent);
  EXPECT_EQ(job.FileName.rfind(folder, 0), 0u);
  EXPECT_EQ(ReadFileBytes(job.FileName).substr(0, 5), "%PDF-");
  EXPECT_FALSE(p.Printing());

  // An aborted job leaves neither a record nor a file.
  p.BeginDoc();
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  p.Canvas().TextOut(0, 0, "x");
  p.Abort();
  EXPECT_TRUE(p.Aborted());
  EXPECT_EQ(PrintJobs().size(), 1u);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(PrinterTest, JobsGoToCupsWithPrinterAndCopies) {
  SetPrintHeadless(false);
  SetPrintCommand(FakeLp(0));
  TPrinter& p = Printer();
  p.SetPrinterIndex(0);
  p.Copies = 3;
  p.Title = "Bolla è";
  PrintTwoPages();
  ASSERT_EQ(PrintJobs().size(), 1u);
  const TPrintJob& job = PrintJobs()[0];
  EXPECT_TRUE(job.Sent);
  EXPECT_EQ(ReadFileBytes(argsFile), "-d\nUfficio\n-n\n3\n-t\nBolla \xC3\xA8\n" + job.FileName + "\n");
  EXPECT_FALSE(std::filesystem::exists(job.FileName));  // CUPS has its own copy

  // A refused job reports the failure with lp's own words and leaves no file behind.
  SetPrintCommand(FakeLp(1));
  WriteFileBytes(argsFile.substr(0, argsFile.size() - 4) + "lp",
                 "#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
  try {
    PrintTwoPages();
    ADD_FAILURE() << "nessun errore";
  } catch (const EPrinter& e) {
    EXPECT_EQ(std::string(e.what()), "Stampa non riuscita sulla stampante Ufficio: lp: The printer or class does not exist.");
  }
  ASSERT_EQ(PrintJobs().size(), 2u);
  EXPECT_FALSE(PrintJobs()[1].Sent);
  EXPECT_FALSE(std::filesystem::exists(PrintJobs()[1].FileName));
}

namespace {

// Sets an environment variable for a while.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    const char* v = std::getenv(name);
    had_ = v != nullptr;
    old_ = v ? v : "";
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  std::string old_;
};

bool IsPrivateFolder(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
}

}  // namespace

TEST_F(PrinterTest, JobsGoToAFolderOnlyTheUserCanEnter) {
  SetPrintFolder("");
  std::string tmp = NewTempDir("tmp");
  EnvVar tmpdir("TMPDIR", tmp.c_str());

  // The user's runtime folder, when there is one.
  std::string runtime = NewTempDir("run");
  {
    EnvVar xdg("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(PrintFolder(), runtime + "qorvane-stampe/");
    EXPECT_TRUE(IsPrivateFolder(runtime + "qorvane-stampe"));
    PrintTwoPages();
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].FileName.rfind(runtime + "qorvane-stampe/", 0), 0u);
  }

  // Elsewhere a folder of the process's own, under a name nobody can guess: one put in its place
  // beforehand (here a link in the runtime folder) is never used.
  ResetPrinter();
  SetPrintHeadless(true);
  SetPrintersForTest({"Ufficio"}, 0);
  std::string other = NewTempDir("run2"), elsewhere = NewTempDir("altrove");
  ASSERT_EQ(symlink(elsewhere.c_str(), (other + "qorvane-stampe").c_str()), 0);
  std::string made;
  {
    EnvVar xdg("XDG_RUNTIME_DIR", other.c_str());
    made = PrintFolder();
    ASSERT_EQ(made.rfind(tmp + "qorvane-stampe-", 0), 0u) << made;
    EXPECT_EQ(made.size(), tmp.size() + std::string("qorvane-stampe-XXXXXX/").size());
    EXPECT_TRUE(IsPrivateFolder(made));
    EXPECT_EQ(PrintFolder(), made);  // the same for the whole run
    PrintTwoPages();
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  }
  {
    EnvVar xdg("XDG_RUNTIME_DIR", nullptr);
    ResetPrinter();
    std::string fresh = PrintFolder();
    EXPECT_EQ(fresh.rfind(tmp + "qorvane-stampe-", 0), 0u) << fresh;
    EXPECT_NE(fresh, made);
    // Made for the process, it goes when nothing was left in it.
    ResetPrinter();
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(made));  // a recorded job stays
  }
}

TEST_F(PrinterTest, PrintersComeFromLpstat) {
  // A stand-in for lpstat, first in PATH; it answers only in the C locale and complains aside.
  std::string bin = NewTempDir("bin");
  WriteFileBytes(bin + "lpstat",
                 "#!/bin/sh\n[ \"$LC_ALL\" = C ] || exit 1\necho rumore >&2\n"
                 "case \"$1\" in\n-e) printf 'Ufficio\\nMagazzino_2 accepting requests\\r\\n\\n' ;;\n"
                 "-d) echo 'system default destination: Magazzino_2' ;;\nesac\n");
  chmod((bin + "lpstat").c_str(), 0755);
  const char* path = std::getenv("PATH");
  EnvVar withFake("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str());
  ResetPrinter();
  TPrinter& p = Printer();
  EXPECT_EQ(p.Printers(), (std::vector<std::string>{"Ufficio", "Magazzino_2"}));
  EXPECT_EQ(p.PrinterName(), "Magazzino_2");
  EXPECT_EQ(p.PrinterIndex(), 1);
}

TEST_F(PrinterTest, WithoutPrintersTheJobIsRefusedUnlessHeadless) {
  SetPrintHeadless(false);
  SetPrintersForTest({}, -1);
  SetPrintCommand(FakeLp(0));
  TPrinter& p = Printer();
  EXPECT_TRUE(p.Printers().empty());
  EXPECT_EQ(p.PrinterIndex(), -1);
  try {
    p.BeginDoc();
    ADD_FAILURE() << "nessun errore";
  } catch (const EPrinter& e) {
    EXPECT_EQ(std::string(e.what()), kNessunaStampante);
  }
  EXPECT_FALSE(p.Printing());
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_FALSE(std::filesystem::exists(argsFile));  // lp was never called
  // Headless runs still record the job; printing to a file needs no printer.
  SetPrintHeadless(true);
  PrintTwoPages();
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_EQ(PrintJobs()[0].Printer, "");
  EXPECT_FALSE(PrintJobs()[0].Sent);
  SetPrintHeadless(false);
  p.OutputFile = NewTempDir("file") + "stampa.pdf";
  PrintTwoPages();
  EXPECT_EQ(PrintJobs().size(), 2u);
}

// ---------------------------------------------------------------- the printer as a text device

TEST_F(PrinterTest, TheTextDeviceFillsPagesByTheFontsHeight) {
  // The same lines take more pages in a larger font; each size gives whole pages only.
  struct Caso {
    int size;
    int righe;
    int pagine;
  };
  for (const Caso& c : {Caso{9, 60, 1}, Caso{9, 200, 3}, Caso{30, 60, 3}}) {
    ResetPrinter();
    SetPrintFolder(folder);
    SetPrintHeadless(true);
    TPrinterText t;
    t.Font.Name = "Courier New";
    t.Font.Size = c.size;
    t.Open("Elenco");
    for (int i = 0; i < c.righe; ++i) t.WriteLine("Riga\t" + std::to_string(i));
    t.Close();
    EXPECT_EQ(t.LinesWritten(), c.righe);
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].Title, "Elenco");
    EXPECT_EQ(PrintJobs()[0].Pages, c.pagine) << c.size << " " << c.righe;
  }
}

TEST_F(PrinterTest, ATextJobLeftOpenIsAbandonedAndTheNextOneStarts) {
  {
    TPrinterText t;
    t.Open("Interrotta");
    t.WriteLine("una riga");
    EXPECT_THROW(t.Open("Ancora"), EPrinter);
  }  // an error half-way: the job goes away
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_FALSE(Printer().Printing());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  TPrinterText t;
  EXPECT_THROW(t.WriteLine("prima di aprire"), EPrinter);
  t.Open("Seconda");
  t.WriteLine("riga");
  t.Close();
  ASSERT_EQ(PrintJobs().size(), 1u);
}

TEST_F(PrinterTest, PrintingToAFileWritesThePdfThereOnce) {
  const std::string dest = NewTempDir("file") + "stampa.pdf";
  Printer().OutputFile = dest;
  SetPrintHeadless(false);
  SetPrintCommand(FakeLp(0));
  PrintTwoPages();
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_EQ(PrintJobs()[0].FileName, dest);
  EXPECT_FALSE(PrintJobs()[0].Sent);
  EXPECT_EQ(ReadFileBytes(dest).substr(0, 5), "%PDF-");
  EXPECT_FALSE(std::filesystem::exists(argsFile));  // lp was not asked
  EXPECT_TRUE(Printer().OutputFile.empty());
  // The next job goes to the printer again.
  PrintTwoPages();
  ASSERT_EQ(PrintJobs().size(), 2u);
  EXPECT_TRUE(PrintJobs()[1].Sent);
}
