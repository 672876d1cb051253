#pragma once
// The printer: printers known to CUPS, the chosen one, copies, orientation and paper; a print job
// is drawn page by page into a PDF and handed to CUPS with lp. With no printer, or headless, the
// PDF stays in the print folder and the job is only recorded (tests read the record).
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PdfDocument.h"

class TCanvas;

// One finished print job.
struct TPrintJob {
  std::string Printer;  // empty: no printer was available
  std::string Title;
  int Copies = 1;
  TPrinterOrientation Orientation = poPortrait;
  int Pages = 0;
  std::string FileName;  // the PDF; removed once CUPS has taken it
  bool Sent = false;     // handed to CUPS
};

class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Device resolution: the canvas works in dots of this size.
  static constexpr int kDotsPerInch = 600;

  // Printer names as CUPS lists them (read on first use and by Refresh).
  const std::vector<std::string>& Printers();
  void Refresh();
  // -1 is the default printer.
  int PrinterIndex();
  void SetPrinterIndex(int index);
  // The chosen printer, or CUPS's default; empty when there is none.
  std::string PrinterName();

  int Copies = 1;
  TPrinterOrientation Orientation = poPortrait;
  TPaperSize Paper = kPaperA4;
  std::string Title;  // job title
  // Printing to a file: the next job's PDF is put under this name instead of going to a printer
  // (the print dialog's "print to file"); cleared when that job ends.
  std::string OutputFile;

  // Throws EPrinter when the job cannot be started (also when no printer is there to take it),
  // written or handed to CUPS (with lp's own words).
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const;
  bool Aborted() const { return aborted_; }
  int PageNumber() const;

  TCanvas& Canvas();
  // The current page in dots.
  int PageWidth() const;
  int PageHeight() const;

 private:
  void Load();
  std::unique_ptr<TPdfDocument> doc_;
  std::vector<std::string> printers_;
  std::string default_;
  bool loaded_ = false;
  int index_ = -1;
  bool aborted_ = false;
};

// What a job without any printer is told (the print dialog says it too). Headless runs keep
// recording their jobs.
inline constexpr const char* kNessunaStampante =
    "Nessuna stampante disponibile: installare una stampante oppure creare il PDF";
// What the print dialog says when, with no printer, its PDF file has no name.
inline constexpr const char* kNomeFilePdfMancante =
    "Nessuna stampante disponibile: indicare il nome del file PDF da creare";

// The printer of the program.
TPrinter& Printer();

// Headless: jobs stay in the print folder and are recorded, never sent. By default the program is
// headless when neither DISPLAY nor WAYLAND_DISPLAY is set; tests switch it on.
void SetPrintHeadless(bool headless);
void SetPrintHeadlessAuto();
bool PrintHeadless();
// Folder of the job PDFs (Windows-1252, ending with "/"). By default one only this user can enter:
// "qorvane-stampe" in the user's runtime folder ($XDG_RUNTIME_DIR), else a folder of the process's
// own under the temporary folder; empty when no such folder can be had.
void SetPrintFolder(const std::string& folder);
std::string PrintFolder();
// The program that takes a job ("lp" by default; tests put a stand-in).
void SetPrintCommand(const std::string& program);
// Replaces the printers CUPS would give (tests); defaultIndex -1 means no default.
void SetPrintersForTest(const std::vector<std::string>& names, int defaultIndex);
// The jobs finished since the start or the last reset.
const std::vector<TPrintJob>& PrintJobs();
// Back to a fresh printer, CUPS's printers, the automatic headless rule, no jobs.
void ResetPrinter();

// The printer as a text device: lines written one under the other in one font from the top-left
// margin, a new page when the next line does not fit. Tabs stand for blanks to the next multiple of
// eight; a line wider than the page is cut at its edge, as on a text printer.
class TPrinterText {
 public:
  explicit TPrinterText(TPrinter& printer = Printer()) : p_(printer) {}
  ~TPrinterText();  // a job still open is abandoned, its PDF removed
  TPrinterText(const TPrinterText&) = delete;
  TPrinterText& operator=(const TPrinterText&) = delete;

  TFont Font;
  int Margin = 100;  // tenths of a millimetre on every side
  // Starts the job titled title; throws EPrinter.
  void Open(const std::string& title);
  void WriteLine(const std::string& line);
  // The next line starts a new page, unless the page in hand is still empty; throws EPrinter.
  void NewPage();
  // Ends the job and hands it to the printer; throws EPrinter.
  void Close();
  bool IsOpen() const { return open_; }
  int LinesWritten() const { return lines_; }
  // Widths in tenths of a millimetre: a text in Font (measured on a canvas of its own, so it works
  // before the job starts), and the page across, margins included.
  int TextWidth(const std::string& text) const;
  int PageWidth() const;
  // The lines written since the job opened, as given (headless runs and tests read them back).
  std::vector<std::string> Lines;

 private:
  TPrinter& p_;
  bool open_ = false;
  int y_ = 0, lines_ = 0;
};
