#include "support/TestEnv.h"

#include "archive/qoglArch.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "shell/qoinizia.h"
#include "platform/os/Beep.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qortest {

static std::string g_root;

void InitTestEnvironment() {
  char tmpl[] = "/tmp/qortest-XXXXXX";
  const char* d = mkdtemp(tmpl);
  if (!d) throw std::runtime_error("mkdtemp failed");
  g_root = d;
  InstallaGestoreEccezioni();
  SetPrintHeadless(true);  // never send a test page to a real printer
  // The print layer's own folder for job files (and Qt's runtime folder) under the scratch root:
  // headless jobs stay there and go with it.
  const std::string runtime = g_root + "/run";
  if (mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // The scratch root goes away with the run unless asked to keep it.
  if (!std::getenv("QOR_KEEP_TEST_FILES")) {
    static struct Cleanup {
      ~Cleanup() {
        std::error_code ec;
        if (!g_root.empty()) fs::remove_all(g_root, ec);
      }
    } cleanup;
  }
}

std::string NewTempDir(const std::string& hint) {
  static std::atomic<int> n{0};
  std::string p = g_root + "/" + hint + std::to_string(++n) + "/";
  fs::create_directories(p);
  return p;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t p = 0; p < text.size();) {
    size_t q = text.find("\r\n", p);
    if (q == std::string::npos) q = text.size();
    lines.push_back(text.substr(p, q - p));
    p = q + 2;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  TQorTextFile f;
  std::string line;
  if (f.OpenRead(path))
    while (f.ReadLine(line)) lines.push_back(line);
  return lines;
}

void QorTest::SetUp() {
  ModalDriver::Reset();
  ResetBeepCount();
  ResetClock();
  AzzeraStatoProgramma();
  dir = NewTempDir("prog");
  ImpostaCartellaProgramma(dir);
}

namespace TestEnv {

// Whether p lies in the calling thread's stack.
bool SulloStack(const void* p) {
  pthread_attr_t a;
  if (pthread_getattr_np(pthread_self(), &a) != 0) return false;
  void* base = nullptr;
  size_t dim = 0;
  const bool ok = pthread_attr_getstack(&a, &base, &dim) == 0;
  pthread_attr_destroy(&a);
  const auto* b = static_cast<const char*>(base);
  return ok && static_cast<const char*>(p) >= b && static_cast<const char*>(p) < b + dim;
}

}  // namespace TestEnv

void QorTest::TearDown() {
  EXPECT_EQ(ModalDriver::PendingScripts(), 0) << "finestre attese e non mostrate";
  // A test may lend the archive globals a descriptor of its own frame; stopped by an assertion
  // before it took it back, the state's reset would free the frame. Taken back here and told.
  for (RecArchivio** a : {&ArchArticoli, &ArchClienti, &ArchFornitori, &ArchPersonale})
    if (*a && TestEnv::SulloStack(*a)) {
      ADD_FAILURE() << "descrittore d'archivio del test lasciato nei globali";
      *a = nullptr;
    }
  ModalDriver::Reset();
  ResetClock();
  AzzeraStatoProgramma();
}

void ArchiviTest::SetUp() {
  QorTest::SetUp();
  dati = dir + "Archivi/";
  ForceDirectories(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = dati;
}

void NuoviDescrittoriArchivi() {
  const std::pair<RecArchivio**, Tarchivio> descrittori[] = {
      {&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7}, {&ArchPersonale, APersonale78}};
  for (auto [a, t] : descrittori) {
    *a = new RecArchivio;
    (*a)->TipoArc7 = t;
  }
}

void ArchiviDistribuitiTest::SetUp() {
  ArchiviTest::SetUp();
  CopiaArchiviDistribuiti(dati);
  NuoviDescrittoriArchivi();
}

void ArchiviDistribuitiTest::TearDown() {
  LiberaDescrittoriArchivi();
  ArchiviTest::TearDown();
}

}  // namespace qortest
