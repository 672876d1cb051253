// The print driver through a real CUPS: a scheduler of the test's own (its files in a temporary
// folder, a local socket given to lp and lpstat through CUPS_SERVER) with a pass-through queue on a
// file device. The test fails, never skips, when the scheduler cannot start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Printers.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpStampa.h"
#include "support/TestEnv.h"

extern char** environ;

namespace cups_test {

std::string Uscita(const std::string& comando) {
  std::string out;
  if (FILE* p = popen((comando + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A queue whose only filter passes the job through as it is: CUPS writes the PDF to the file.
constexpr const char* kPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"COPIA.PPD\"\n*Manufacturer: \"Qorvane\"\n*Product: \"(Copia)\"\n"
    "*ModelName: \"Copia\"\n*ShortNickName: \"Copia\"\n*NickName: \"Copia\"\n*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
    "*Throughput: \"1\"\n*cupsFilter: \"application/pdf 0 gziptoany\"\n"
    "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"\"\n*CloseUI: *PageSize\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
    "*PaperDimension A4: \"595 842\"\n";

class StampaCups : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Cartelle.CartellaDocumenti = dir;
    // A folder of its own right under the temporary folder: the scheduler runs its filters as
    // another user, who must reach the spool (the tests' scratch root is closed to others).
    char modello[] = "/tmp/qorcups-XXXXXX";
    ASSERT_NE(mkdtemp(modello), nullptr);
    cups = std::string(modello) + "/";
    chmod(modello, 0755);
    for (const char* d : {"spool", "tmp", "cache", "state", "log", "uscita"})
      std::filesystem::create_directories(cups + d);
    chmod((cups + "uscita").c_str(), 0777);
    socket = cups + "cups.sock";
    qortest::WriteFileBytes(cups + "cups-files.conf",
                            "ServerRoot " + cups + "\nRequestRoot " + cups + "spool\nTempDir " + cups +
                                "tmp\nCacheDir " + cups + "cache\nStateDir " + cups + "state\nErrorLog " + cups +
                                "log/error_log\nAccessLog " + cups + "log/access_log\nPageLog " + cups +
                                "log/page_log\nPrintcap " + cups + "printcap\nFileDevice Yes\n");
    qortest::WriteFileBytes(cups + "cupsd.conf", "Listen " + socket +
                                                     "\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                                     "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                                     "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                                     "    Order deny,allow\n  </Limit>\n</Policy>\n");
    qortest::WriteFileBytes(cups + "copia.ppd", kPpd);

    const std::string conf = cups + "cupsd.conf", files = cups + "cups-files.conf";
    std::vector<std::string> args = {"/usr/sbin/cupsd", "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0)
        << "cupsd non si avvia: installare cups (scripts/setup)";
    setenv("CUPS_SERVER", socket.c_str(), 1);
    bool pronto = false;
    for (int i = 0; i < 100 && !pronto; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      pronto = Uscita("lpstat -r").find("scheduler is running") != std::string::npos;
    }
    ASSERT_TRUE(pronto) << "cupsd non risponde su " << socket << "\n" << qortest::ReadFileBytes(cups + "log/error_log");
    const std::string admin = Uscita("lpadmin -p Prova -E -v file://" + cups + "uscita/stampa.prn -P " + cups + "copia.ppd");
    ASSERT_NE(Uscita("lpstat -e").find("Prova"), std::string::npos) << admin;

    ResetPrinter();
    SetPrintHeadless(false);
    SetPrintFolder(qortest::NewTempDir("lavori"));
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int stato = 0;
      waitpid(pid, &stato, 0);
    }
    unsetenv("CUPS_SERVER");
    std::error_code ec;
    if (!cups.empty()) std::filesystem::remove_all(cups, ec);
    ResetPrinter();
    SetPrintHeadless(true);
    QorTest::TearDown();
  }

  // The jobs the scheduler has completed.
  int LavoriCompletati() {
    const std::string out = Uscita("lpstat -W completed -o Prova");
    int n = 0;
    for (size_t p = out.find("Prova-"); p != std::string::npos; p = out.find("Prova-", p + 1)) ++n;
    return n;
  }

  std::string cups, socket;
  pid_t pid = -1;
};

TEST_F(StampaCups, EachCopyIsOneJobThatCupsPrints) {
  EXPECT_EQ(Printer().Printers(), std::vector<std::string>{"Prova"});
  RecParametriModello& m = ParametriModello;
  m = RecParametriModello{};
  m.LarghezzaFoglio = 210;
  m.AltezzaFoglio = 297;
  m.YInizioDettaglio = 50;
  m.YFineDettaglio = 250;
  m.PassoDettaglio = 10;
  m.VociDettaglio[1].Cart1 = "Arial";
  m.VociDettaglio[1].Size1 = 10;
  m.VociDettaglio[1].x1 = 20;
  m.VociDettaglio[1].Lung1 = 120;
  ASSERT_TRUE(SalvaModello(dir + "Fattura.Pdp"));
  RecRigaDoc* r = NuovaRiga();
  r->Riga.Descrizione = "Articolo stampato davvero";
  AccodaRiga(r);

  StampaModelloStato.NumeroCopie = 2;
  ASSERT_TRUE(StampaModello("Fattura.Pdp", false, false, true, 0));
  ASSERT_EQ(PrintJobs().size(), 2u);
  for (const TPrintJob& j : PrintJobs()) {
    EXPECT_TRUE(j.Sent);
    EXPECT_EQ(j.Printer, "Prova");
    EXPECT_FALSE(std::filesystem::exists(j.FileName));  // CUPS has its own copy
  }
  for (int i = 0; i < 200 && LavoriCompletati() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(LavoriCompletati(), 2) << Uscita("lpstat -l -o") << qortest::ReadFileBytes(cups + "log/error_log");
  const std::string stampa = cups + "uscita/stampa.prn";
  EXPECT_EQ(qortest::ReadFileBytes(stampa).substr(0, 5), "%PDF-");
  EXPECT_NE(Uscita("pdftotext '" + stampa + "' -").find("Articolo stampato davvero"), std::string::npos);
}

}  // namespace cups_test
