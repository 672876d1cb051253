/*
 * Turns drawing on a canvas into a PDF job, then hands the file to lp, copies it to a named file
 * or leaves it in the print folder. One PrintState, made on first use, holds the settings, the
 * program's printer and the record of jobs. BeginDoc picks a file name and opens the document, and
 * EndDoc finishes the PDF before deciding where it goes. TPrinterText sits on top of a TPrinter,
 * placing lines of text and converting its dots to tenths of a millimetre.
 */
#include "platform/gfx/Printers.h"

#include <sys/stat.h>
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
#include "platform/os/Process.h"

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
  std::string defaultFolder;  // as the system takes it
  bool madeFolder = false;    // made here with a name of its own
  ~PrintState();
};

void ForgetDefaultFolder(PrintState& s);

// Runs when the static state is destroyed at a normal exit, so an empty folder made for this
// process does not outlive it.
PrintState::~PrintState() { ForgetDefaultFolder(*this); }

PrintState& State() {
  static PrintState s;
  return s;
}

// Lines that lpstat prints, in the C locale so that CUPS's words are English; none without CUPS.
std::vector<std::string> LpstatLines(const std::string& option) {
  std::vector<std::string> lines;
  std::string out;
  int code = 0;
  if (!RunProgram("lpstat", {option}, &code, &out, {"LC_ALL=C"})) return lines;
  size_t i = 0;
  while (i < out.size()) {
    size_t j = out.find('\n', i);
    if (j == std::string::npos) j = out.size();
    std::string s = out.substr(i, j - i);
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (!s.empty()) lines.push_back(s);
    // For the last line without a newline j is out.size(), so this steps past the end and stops
    // the loop.
    i = j + 1;
  }
  return lines;
}

// A folder that only we can enter: a real folder (not a link) of ours, closed to others.
bool PrivateFolder(const std::string& osPath) {
  struct stat st{};
  if (lstat(osPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  // Mode 0755 leaves 055 under the mask, so the folder is narrowed to 0700; it is refused only if
  // that fails.
  return (st.st_mode & 077) == 0 || chmod(osPath.c_str(), 0700) == 0;
}

// The jobs' folder of this process, made on first use: in the user's runtime folder when there
// is one, else a new folder of its own under the temporary folder. Empty when none can be had.
std::string DefaultPrintFolder() {
  PrintState& s = State();
  // The remembered folder is checked again on each call, since it may have been removed or opened
  // to others since the last job.
  if (!s.defaultFolder.empty() && PrivateFolder(s.defaultFolder)) return s.defaultFolder;
  s.defaultFolder.clear();
  s.madeFolder = false;
  // Drops trailing slashes so that a name can be appended: "/run/x/" gives "/run/x", and "/" gives
  // an empty string, so the result starts with one slash.
  auto base = [](std::string d) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d == "/" ? std::string() : d;
  };
  const char* rt = std::getenv("XDG_RUNTIME_DIR");
  if (rt && *rt == '/') {
    std::string d = base(rt) + "/qorvane-stampe";
    if ((mkdir(d.c_str(), 0700) == 0 || errno == EEXIST) && PrivateFolder(d)) return s.defaultFolder = d;
  }
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string pattern = base(ec ? std::string("/tmp") : tmp.string()) + "/qorvane-stampe-XXXXXX";
  // mkdtemp writes the name it chose over the X's, so pattern holds the real path from here on.
  if (mkdtemp(pattern.data()) && PrivateFolder(pattern)) {
    s.madeFolder = true;
    return s.defaultFolder = pattern;
  }
  return std::string();
}

// A folder made for this process goes with it when nothing was left in it.
void ForgetDefaultFolder(PrintState& s) {
  // rmdir removes only an empty folder, so PDFs kept by headless jobs stay where their records say
  // they are.
  if (s.madeFolder) rmdir(s.defaultFolder.c_str());
  s.defaultFolder.clear();
  s.madeFolder = false;
}

}  // namespace

// ---------------- settings ----------------

void SetPrintHeadless(bool headless) { State().headless = headless; }
void SetPrintHeadlessAuto() { State().headless.reset(); }

// An explicit setting wins; otherwise the environment is looked at on each call, and a variable
// that is set but empty counts as not set.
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
  std::string d = DefaultPrintFolder();
  // An empty result must stay empty: with the slash added it would name the root folder, and
  // BeginDoc would not see the failure.
  return d.empty() ? d : Utf8ToCp1252(d + "/");
}

void SetPrintCommand(const std::string& program) { State().command = program.empty() ? "lp" : program; }

void SetPrintersForTest(const std::vector<std::string>& names, int defaultIndex) {
  State().testPrinters = names;
  State().testDefault = defaultIndex;
  // Only an existing printer needs this; one made later reads the test list on its first Load.
  if (State().printer) State().printer->Refresh();
}

const std::vector<TPrintJob>& PrintJobs() { return State().jobs; }

// Destroys the TPrinter, so a reference taken from Printer() earlier, also the one inside a
// TPrinterText, must not be used afterwards. The job counter is kept, so later jobs do not reuse
// the file names of earlier ones.
void ResetPrinter() {
  PrintState& s = State();
  // Goes before the folder is forgotten: destroying the printer abandons a document still open,
  // which may have its file in there.
  s.printer.reset();
  s.headless.reset();
  s.folder.clear();
  s.command = "lp";
  s.testPrinters.reset();
  s.testDefault = -1;
  s.jobs.clear();
  ForgetDefaultFolder(s);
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
  for (const std::string& line : LpstatLines("-e")) {
    // Keeps the text before the first blank or tab; a line with neither is taken whole.
    std::string name = line.substr(0, line.find_first_of(" \t"));
    if (!name.empty()) printers_.push_back(Utf8ToCp1252(name));
  }
  const std::string tag = "system default destination: ";
  for (const std::string& line : LpstatLines("-d")) {
    // Matches only at the start of the line, so "no system default destination" leaves the default
    // empty.
    if (line.rfind(tag, 0) == 0) default_ = Utf8ToCp1252(line.substr(tag.size()));
  }
}

const std::vector<std::string>& TPrinter::Printers() {
  Load();
  return printers_;
}

// The index is turned into a name before reloading, because the same printer may come back at
// another position. A printer that has gone leaves -1, which means the default.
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

// Falls back from the chosen printer to the default, then to the first in the list, so a job can
// have a printer even when PrinterIndex gives -1.
std::string TPrinter::PrinterName() {
  Load();
  if (index_ >= 0) return printers_[index_];
  if (!default_.empty()) return default_;
  return printers_.empty() ? "" : printers_.front();
}

bool TPrinter::Printing() const { return doc_->Printing(); }
int TPrinter::PageNumber() const { return doc_->PageNumber(); }
TCanvas& TPrinter::Canvas() { return doc_->Canvas(); }

// While printing this is the size of the page in hand; Orientation and Paper may already be set
// for the next one. A4 portrait is 210 / 25.4 * 600 = 4960.6, so 4961 dots.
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
  // A job that no printer will take is refused at once rather than kept where nobody sees it.
  if (OutputFile.empty() && !PrintHeadless() && PrinterName().empty()) throw EPrinter(kNessunaStampante);
  aborted_ = false;
  std::string folder = PrintFolder();
  if (folder.empty()) throw EPrinter("Impossibile creare una cartella riservata per le stampe");
  std::error_code ec;
  std::filesystem::create_directories(Cp1252ToUtf8(folder), ec);
  // The process id keeps programs sharing the folder apart, and the counter keeps the jobs of one
  // process apart.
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
  // Must come first: it completes the file and sets PageCount. If it throws, no job is recorded.
  doc_->EndDoc();
  TPrintJob job;
  job.Printer = PrinterName();
  job.Title = Title;
  job.Copies = std::max(1, Copies);
  job.Orientation = Orientation;
  job.Pages = doc_->PageCount();
  job.FileName = doc_->FileName;
  if (!OutputFile.empty()) {
    const std::string destinazione = OutputFile;
    // Cleared before the copy, so a failed copy does not send the next job to the same file.
    OutputFile.clear();
    std::error_code ec;
    std::filesystem::copy_file(Cp1252ToUtf8(job.FileName), Cp1252ToUtf8(destinazione),
                               std::filesystem::copy_options::overwrite_existing, ec);
    std::remove(Cp1252ToUtf8(job.FileName).c_str());
    job.Printer.clear();
    job.FileName = destinazione;
    State().jobs.push_back(job);
    if (ec) throw EPrinter("Impossibile scrivere il file di stampa " + destinazione);
    return;
  }
  // The PDF stays in the print folder and Sent stays false.
  if (PrintHeadless() || job.Printer.empty()) {
    State().jobs.push_back(job);
    return;
  }
  // lp through the shell only to keep its error words with its output: "$0" is lp, "$@" its
  // arguments, so nothing of them is read by the shell.
  std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" 2>&1", State().command,
                                   "-d", job.Printer, "-n", std::to_string(job.Copies)};
  if (!job.Title.empty()) args.insert(args.end(), {"-t", job.Title});
  args.push_back(job.FileName);
  int code = -1;
  std::string parole;
  // exec makes the shell's exit code that of the command, so Sent needs both a successful start
  // and a zero code.
  job.Sent = RunProgram("/bin/sh", args, &code, &parole, {"LC_ALL=C"}) && code == 0;
  // CUPS keeps its own copy of what it took; a refused job is not kept either: the program prints
  // it again from the document, and a stale job file would only pile up in the folder.
  std::remove(Cp1252ToUtf8(job.FileName).c_str());
  State().jobs.push_back(job);
  if (!job.Sent) {
    while (!parole.empty() && (parole.back() == '\n' || parole.back() == '\r')) parole.pop_back();
    throw EPrinter("Stampa non riuscita sulla stampante " + job.Printer +
                   (parole.empty() ? std::string() : ": " + Utf8ToCp1252(parole)));
  }
}

// ---------------------------------------------------------------- the printer as a text device

TPrinterText::~TPrinterText() {
  if (open_) p_.Abort();
}

void TPrinterText::Open(const std::string& title) {
  if (open_) throw EPrinter("Stampa già in corso");
  p_.Title = title;
  p_.BeginDoc();
  // Set only once BeginDoc has succeeded, so after a failure the destructor does not abort a job
  // it never started.
  open_ = true;
  y_ = Margin;
  lines_ = 0;
  Lines.clear();
}

int TPrinterText::TextWidth(const std::string& text) const {
  TCanvas c;
  c.SetUnitsPerMillimetre(10);
  c.Font = Font;
  return c.TextWidth(text);
}

int TPrinterText::PageWidth() const { return p_.PageWidth() * 254 / TPrinter::kDotsPerInch; }

// Works in tenths of a millimetre on a canvas that TPrinter sets up in dots, hence the units set
// here and the 254 / 600 factor: an A4 height of 7016 dots gives 2970, and with a margin of 100
// the lines must end by 2870.
void TPrinterText::WriteLine(const std::string& line) {
  if (!open_) throw EPrinter("Stampa non avviata");
  TCanvas& c = p_.Canvas();
  c.SetUnitsPerMillimetre(10);
  c.Font = Font;
  const int altezza = std::max(1, c.TextHeight("Ag"));
  const int fondo = p_.PageHeight() * 254 / TPrinter::kDotsPerInch - Margin;
  // The first test keeps a line taller than the page from leaving an empty page before it.
  if (y_ > Margin && y_ + altezza > fondo) {
    p_.NewPage();
    y_ = Margin;
  }
  std::string t;
  for (char ch : line) {
    // After "ab" a tab adds 8 - 2 = 6 blanks; at column 8 it adds a full 8.
    if (ch == '\t')
      t += std::string(8 - t.size() % 8, ' ');
    else
      t += ch;
  }
  const int destra = p_.PageWidth() * 254 / TPrinter::kDotsPerInch - Margin;
  c.SetClipRect(TRect{Margin, y_, destra, y_ + altezza});
  c.TextOut(Margin, y_, t);
  c.ClearClip();
  y_ += altezza;
  ++lines_;
  Lines.push_back(line);
}

void TPrinterText::NewPage() {
  if (!open_) throw EPrinter("Stampa non avviata");
  if (y_ <= Margin) return;
  p_.NewPage();
  y_ = Margin;
}

void TPrinterText::Close() {
  if (!open_) return;
  // Cleared before EndDoc, so if that throws the destructor does not abort a job that is already
  // closed.
  open_ = false;
  p_.EndDoc();
}
