#include "platform/gfx/Printers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/gfx/Canvas.h"
#include "platform/os/Encoding.h"

extern char** environ;

namespace {

struct PrintState {
  std::unique_ptr<TPrinter> printer;
  std::optional<bool> headless;
  std::string folder;
  std::string command = "lp";
  std::optional<std::vector<std::string>> testPrinters;
  int testDefault = -1;
  std::vector<TPrintJob> jobs;
  int counter = 0;
};

PrintState& State() {
  static PrintState s;
  return s;
}

// Lines a command prints (run by the shell, in the C locale so CUPS's words are English).
std::vector<std::string> CommandLines(const std::string& cmd) {
  std::vector<std::string> lines;
  FILE* p = popen(("LC_ALL=C " + cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return lines;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, p)) {
    std::string s = buf;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (!s.empty()) lines.push_back(s);
  }
  pclose(p);
  return lines;
}

// Runs a program with its arguments (no shell) and waits; true when it ends with status 0.
bool RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// ---------------- settings ----------------

void SetPrintHeadless(bool headless) { State().headless = headless; }
void SetPrintHeadlessAuto() { State().headless.reset(); }

bool PrintHeadless() {
  if (State().headless) return *State().headless;
  auto set = [](const char* v) {
    const char* s = std::getenv(v);
    return s && *s;
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

void SetPrintFolder(const std::string& folder) {
  State().folder = folder;
  if (!folder.empty() && folder.back() != '/') State().folder += '/';
}

std::string PrintFolder() {
  if (!State().folder.empty()) return State().folder;
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string base = ec ? std::string("/tmp") : tmp.string();
  return Utf8ToCp1252(base + "/qorvane-stampe-" + std::to_string(getuid()) + "/");
}

void SetPrintCommand(const std::string& program) { State().command = program.empty() ? "lp" : program; }

void SetPrintersForTest(const std::vector<std::string>& names, int defaultIndex) {
  State().testPrinters = names;
  State().testDefault = defaultIndex;
  if (State().printer) State().printer->Refresh();
}

const std::vector<TPrintJob>& PrintJobs() { return State().jobs; }

void ResetPrinter() {
  PrintState& s = State();
  s.printer.reset();
  s.headless.reset();
  s.folder.clear();
  s.command = "lp";
  s.testPrinters.reset();
  s.testDefault = -1;
  s.jobs.clear();
}

TPrinter& Printer() {
  if (!State().printer) State().printer = std::make_unique<TPrinter>();
  return *State().printer;
}

// ---------------- TPrinter ----------------

TPrinter::TPrinter() : doc_(std::make_unique<TPdfDocument>(kDotsPerInch / 25.4)) {}

TPrinter::~TPrinter() = default;

void TPrinter::Load() {
  if (loaded_) return;
  loaded_ = true;
  printers_.clear();
  default_.clear();
  PrintState& s = State();
  if (s.testPrinters) {
    printers_ = *s.testPrinters;
    if (s.testDefault >= 0 && s.testDefault < static_cast<int>(printers_.size())) default_ = printers_[s.testDefault];
    return;
  }
  for (const std::string& line : CommandLines("lpstat -e")) {
    std::string name = line.substr(0, line.find_first_of(" \t"));
    if (!name.empty()) printers_.push_back(Utf8ToCp1252(name));
  }
  const std::string tag = "system default destination: ";
  for (const std::string& line : CommandLines("lpstat -d")) {
    if (line.rfind(tag, 0) == 0) default_ = Utf8ToCp1252(line.substr(tag.size()));
  }
}

const std::vector<std::string>& TPrinter::Printers() {
  Load();
  return printers_;
}

void TPrinter::Refresh() {
  std::string chosen = index_ >= 0 && index_ < static_cast<int>(printers_.size()) ? printers_[index_] : "";
  loaded_ = false;
  Load();
  // The same printer stays chosen when it is still there.
  auto it = std::find(printers_.begin(), printers_.end(), chosen);
  index_ = chosen.empty() || it == printers_.end() ? -1 : static_cast<int>(it - printers_.begin());
}

int TPrinter::PrinterIndex() {
  Load();
  if (index_ >= 0) return index_;
  auto it = std::find(printers_.begin(), printers_.end(), default_);
  return it == printers_.end() ? -1 : static_cast<int>(it - printers_.begin());
}

void TPrinter::SetPrinterIndex(int index) {
  Load();
  index_ = index >= 0 && index < static_cast<int>(printers_.size()) ? index : -1;
}

std::string TPrinter::PrinterName() {
  Load();
  if (index_ >= 0) return printers_[index_];
  if (!default_.empty()) return default_;
  return printers_.empty() ? "" : printers_.front();
}

bool TPrinter::Printing() const { return doc_->Printing(); }
int TPrinter::PageNumber() const { return doc_->PageNumber(); }
TCanvas& TPrinter::Canvas() { return doc_->Canvas(); }

int TPrinter::PageWidth() const {
  if (doc_->Printing()) return doc_->PageWidth();
  double mm = Orientation == poLandscape ? Paper.HeightMm : Paper.WidthMm;
  return static_cast<int>(std::nearbyint(mm / 25.4 * kDotsPerInch));
}

int TPrinter::PageHeight() const {
  if (doc_->Printing()) return doc_->PageHeight();
  double mm = Orientation == poLandscape ? Paper.WidthMm : Paper.HeightMm;
  return static_cast<int>(std::nearbyint(mm / 25.4 * kDotsPerInch));
}

void TPrinter::BeginDoc() {
  if (Printing()) throw EPrinter("Stampa già in corso");
  aborted_ = false;
  std::string folder = PrintFolder();
  std::error_code ec;
  std::filesystem::create_directories(Cp1252ToUtf8(folder), ec);
  doc_->FileName = folder + "Stampa_" + std::to_string(getpid()) + "_" + std::to_string(++State().counter) + ".pdf";
  doc_->Title = Title;
  doc_->Orientation = Orientation;
  doc_->Paper = Paper;
  doc_->BeginDoc();
}

void TPrinter::NewPage() {
  doc_->Orientation = Orientation;
  doc_->Paper = Paper;
  doc_->NewPage();
}

void TPrinter::Abort() {
  doc_->Abort();
  aborted_ = true;
}

void TPrinter::EndDoc() {
  doc_->EndDoc();
  TPrintJob job;
  job.Printer = PrinterName();
  job.Title = Title;
  job.Copies = std::max(1, Copies);
  job.Orientation = Orientation;
  job.Pages = doc_->PageCount();
  job.FileName = doc_->FileName;
  if (PrintHeadless() || job.Printer.empty()) {
    State().jobs.push_back(job);
    return;
  }
  std::vector<std::string> args = {State().command, "-d", Cp1252ToUtf8(job.Printer), "-n", std::to_string(job.Copies)};
  if (!job.Title.empty()) args.insert(args.end(), {"-t", Cp1252ToUtf8(job.Title)});
  args.push_back(Cp1252ToUtf8(job.FileName));
  job.Sent = RunProgram(args);
  // CUPS keeps its own copy of what it took; a job it refused keeps its PDF for a retry.
  if (job.Sent) std::remove(Cp1252ToUtf8(job.FileName).c_str());
  State().jobs.push_back(job);
  if (!job.Sent) throw EPrinter("Stampa non riuscita sulla stampante " + job.Printer);
}
