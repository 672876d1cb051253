/*
 * Runs a private cupsd and lets the print layer send real jobs to it. Avvia makes the folder,
 * writes the configuration, spawns the scheduler, points CUPS_SERVER at its socket, waits for an
 * answer, adds the queue and last turns real printing on; the destructor cleans up even after an
 * Avvia that failed halfway. The other methods learn the queue's state by running CUPS commands
 * and reading their text. CUPS_SERVER and the print settings are process-wide, so one instance at
 * a time may live.
 */
#include "support/CodaCups.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/gfx/Printers.h"
#include "support/TestEnv.h"

extern char** environ;

namespace qortest {
namespace coda_cups {
namespace {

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

}  // namespace
}  // namespace coda_cups

// Reads until the command closes its output, and so waits for it; the exit status is dropped and a
// popen failure gives an empty string.
std::string CodaCups::Uscita(const std::string& comando) {
  std::string out;
  if (FILE* p = popen((comando + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool CodaCups::Avvia(std::string& errore) {
  // A folder of its own right under the temporary folder: the scheduler runs its filters as
  // another user, who must reach the spool (the tests' scratch root is closed to others).
  char modello[] = "/tmp/qorcups-XXXXXX";
  if (!mkdtemp(modello)) {
    errore = "cartella temporanea non creata";
    return false;
  }
  const std::string c = std::string(modello) + "/";
  cartella_ = c;
  // mkdtemp makes the folder 0700, which would keep the filters' user out.
  chmod(modello, 0755);
  for (const char* d : {"spool", "tmp", "cache", "state", "log", "uscita"}) std::filesystem::create_directories(c + d);
  // The print file is created here, possibly by that other user, so the folder is open to writing.
  chmod((c + "uscita").c_str(), 0777);
  socket_ = c + "cups.sock";
  WriteFileBytes(c + "cups-files.conf", "ServerRoot " + c + "\nRequestRoot " + c + "spool\nTempDir " + c +
                                            "tmp\nCacheDir " + c + "cache\nStateDir " + c + "state\nErrorLog " + c +
                                            "log/error_log\nAccessLog " + c + "log/access_log\nPageLog " + c +
                                            "log/page_log\nPrintcap " + c + "printcap\nFileDevice Yes\n");
  WriteFileBytes(c + "cupsd.conf", "Listen " + socket_ +
                                       "\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                       "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                       "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                       "    Order deny,allow\n  </Limit>\n</Policy>\n");
  WriteFileBytes(c + "copia.ppd", coda_cups::kPpd);

  const std::string conf = c + "cupsd.conf", files = c + "cups-files.conf";
  // The -f option keeps cupsd in the foreground, so pid_ is the scheduler itself and the
  // destructor can stop and reap it.
  std::vector<std::string> args = {"/usr/sbin/cupsd", "-f", "-c", conf, "-s", files};
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    errore = "cupsd non si avvia: installare cups (scripts/setup)";
    return false;
  }
  // Set before the first lpstat, which would otherwise ask the system's scheduler.
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  bool pronto = false;
  // Up to 100 tries 100 ms apart: about 10 s plus the time of the commands.
  for (int i = 0; i < 100 && !pronto; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pronto = Uscita("lpstat -r").find("scheduler is running") != std::string::npos;
  }
  if (!pronto) {
    errore = "cupsd non risponde su " + socket_ + "\n" + ReadFileBytes(c + "log/error_log");
    return false;
  }
  const std::string admin = Uscita("lpadmin -p Prova -E -v file://" + FileStampa() + " -P " + c + "copia.ppd");
  // The queue's presence decides, not lpadmin's output, which may hold mere warnings.
  if (Uscita("lpstat -e").find("Prova") == std::string::npos) {
    errore = admin;
    return false;
  }
  ResetPrinter();
  SetPrintHeadless(false);
  SetPrintFolder(NewTempDir("lavori"));
  return true;
}

CodaCups::~CodaCups() {
  // The scheduler must have ended before its folder is removed, or it could still write there.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int stato = 0;
    waitpid(pid_, &stato, 0);
  }
  unsetenv("CUPS_SERVER");
  std::error_code ec;
  // ec keeps a failed removal from throwing out of the destructor.
  if (!cartella_.empty()) std::filesystem::remove_all(cartella_, ec);
  ResetPrinter();
  SetPrintHeadless(true);
}

int CodaCups::LavoriCompletati() const {
  const std::string out = Uscita("lpstat -W completed -o Prova");
  int n = 0;
  // Counts job names: Prova-1 and Prova-2 in the list give 2.
  for (size_t p = out.find("Prova-"); p != std::string::npos; p = out.find("Prova-", p + 1)) ++n;
  return n;
}

bool CodaCups::Attendi(int n) const {
  for (int i = 0; i < 200 && LavoriCompletati() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return LavoriCompletati() >= n;
}

std::string CodaCups::Diagnosi() const {
  return Uscita("lpstat -l -o") + ReadFileBytes(cartella_ + "log/error_log");
}

}  // namespace qortest
