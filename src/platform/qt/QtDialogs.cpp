// The standard dialogs: files, folders, printer, font and colour, through Qt's own.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/gfx/Printers.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Dialogs.h"

namespace qtb {

namespace {

QWidget* DialogParent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

bool RunFileDialog(TOpenDialog& d, bool save) {
  QFileDialog dlg(DialogParent(), ToQ(d.Title));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dlg.setFileMode(QFileDialog::AnyFile);
  else if (d.Options & ofAllowMultiSelect)
    dlg.setFileMode(QFileDialog::ExistingFiles);
  else
    dlg.setFileMode((d.Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !(d.Options & ofOverwritePrompt));
  QStringList filters = FileFilters(d.Filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[d.FilterIndex - 1]);
  }
  if (!d.DefaultExt.empty()) {
    std::string ext = d.DefaultExt[0] == '.' ? d.DefaultExt.substr(1) : d.DefaultExt;
    dlg.setDefaultSuffix(ToQ(ext));
  }
  QString name = ToQ(d.FileName);
  QString dir = ToQ(d.InitialDir);
  if (dir.isEmpty() && !name.isEmpty()) dir = QFileInfo(name).absolutePath();
  if (!dir.isEmpty()) dlg.setDirectory(dir);
  if (!name.isEmpty()) dlg.selectFile(QFileInfo(name).fileName());
  if (dlg.exec() != QDialog::Accepted) return false;
  QStringList files = dlg.selectedFiles();
  if (files.isEmpty()) return false;
  d.FileName = FromQ(files.first());
  d.Files.Clear();
  for (const QString& f : files) d.Files.Add(FromQ(f));
  int idx = filters.indexOf(dlg.selectedNameFilter());
  if (idx >= 0) d.FilterIndex = idx + 1;
  return true;
}

bool RunPrintDialog(TPrintDialog& d) {
  QPrinter printer;
  if (!d.PrinterName.empty()) printer.setPrinterName(ToQ(d.PrinterName));
  printer.setCopyCount(std::max(1, d.Copies));
  QPrintDialog dlg(&printer, DialogParent());
  if (!d.Title.empty()) dlg.setWindowTitle(ToQ(d.Title));
  if (d.MaxPage > 0) {
    dlg.setMinMax(std::max(1, d.MinPage), d.MaxPage);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (d.FromPage > 0 && d.ToPage >= d.FromPage) dlg.setFromTo(d.FromPage, d.ToPage);
  } else {
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  }
  if (dlg.exec() != QDialog::Accepted) return false;
  d.PrinterName = FromQ(printer.printerName());
  d.Copies = printer.copyCount();
  d.FromPage = printer.fromPage();
  d.ToPage = printer.toPage();
  // As on the old platform, the choice becomes the program's printer.
  TPrinter& p = Printer();
  const auto& names = p.Printers();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == d.PrinterName) p.SetPrinterIndex(static_cast<int>(i));
  p.Copies = d.Copies;
  d.PrintFileName = FromQ(printer.outputFileName());
  p.OutputFile = d.PrintFileName;
  return true;
}

}  // namespace

bool Backend::ExecuteDialog(TCommonDialog& d) {
  bool ok = false;
  try {
    if (auto* s = dynamic_cast<TSaveDialog*>(&d)) {
      ok = RunFileDialog(*s, true);
    } else if (auto* o = dynamic_cast<TOpenDialog*>(&d)) {
      ok = RunFileDialog(*o, false);
    } else if (auto* ps = dynamic_cast<TPrinterSetupDialog*>(&d)) {
      ok = RunPrinterSetupDialog(*ps);
    } else if (auto* p = dynamic_cast<TPrintDialog*>(&d)) {
      ok = RunPrintDialog(*p);
    } else if (auto* f = dynamic_cast<TFontDialog*>(&d)) {
      QFont q = QFontDialog::getFont(&ok, ToQFont(f->Font), DialogParent(), ToQ(f->Title));
      if (ok) f->Font = FromQFont(q, f->Font);
    } else if (auto* c = dynamic_cast<TColorDialog*>(&d)) {
      QColor q = QColorDialog::getColor(ToQColor(c->Color), DialogParent(), ToQ(c->Title));
      ok = q.isValid();
      if (ok) c->Color = FromQColor(q);
    } else if (auto* fd = dynamic_cast<TFolderDialog*>(&d)) {
      QString dir = QFileDialog::getExistingDirectory(DialogParent(), ToQ(fd->Title), ToQ(fd->Directory),
                                                      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
      ok = !dir.isEmpty();
      if (ok) fd->Directory = FromQ(dir);
    }
  } catch (...) {
    Application->HandleException(std::current_exception());
    ok = false;
  }
  SyncAll();
  return ok;
}

}  // namespace qtb
