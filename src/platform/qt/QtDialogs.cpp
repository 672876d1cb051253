// The standard dialogs: files, folders, printer, font and colour, through Qt's own.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileInfo>
#include <QFontDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

#include <algorithm>

#include "platform/gfx/Printers.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Dialogs.h"

namespace qtb {

namespace {

// Runs the standard dialogs and waits for the user. Backend::ExecuteDialog picks the dialog from
// the object's type; the dialogs run here start from the object's fields and write the choice back
// only when the user confirms, so a cancel leaves them alone. File and folder dialogs are Qt's own
// and share the Italian type names and the column widths below. This function chooses their
// parent: an active modal window comes first, so that the dialog opens above it, and null is
// returned when no window is active.
QWidget* DialogParent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

// The kinds in the dialogs' "Tipo" column in Italian: Qt's translations leave "Folder" and
// "pdf File" in English.
class TipiItaliani : public QFileIconProvider {
 public:
  // Uses only what follows the last dot: "a.tar.gz" is shown as "File gz".
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QStringLiteral("Cartella");
    const QString ext = info.suffix();
    return ext.isEmpty() ? QStringLiteral("File") : QStringLiteral("File ") + ext;
  }
};

// The dialog's own widths of its detail columns fit English titles ("Size" as wide as
// "128.88 GB"): an Italian title ("Dimensione") would show cut. Each column is at least as wide as
// its title.
void TitoliInteri(QFileDialog& dlg) {
  // Qt's dialog is searched by the object name of its detail view; if there is none, nothing is
  // changed. The view exists only in Qt's own dialog, so the native one must be switched off
  // before this call.
  auto* vista = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!vista) return;
  QHeaderView* h = vista->header();
  for (int i = 0; i < h->count(); ++i) h->resizeSection(i, std::max(h->sectionSize(i), h->sectionSizeHint(i)));
}

bool RunFileDialog(TOpenDialog& d, bool save) {
  QFileDialog dlg(DialogParent(), ToQ(d.Title));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  // The dialog does not take ownership of the provider, which has to last through exec().
  TipiItaliani tipi;
  dlg.setIconProvider(&tipi);
  TitoliInteri(dlg);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet. When opening, multiple selection is tested
  // first and takes only existing files, whether or not ofFileMustExist is set.
  if (save)
    dlg.setFileMode(QFileDialog::AnyFile);
  else if (d.Options & ofAllowMultiSelect)
    dlg.setFileMode(QFileDialog::ExistingFiles);
  else
    dlg.setFileMode((d.Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt's option is the opposite of the layer's: the question is asked only when ofOverwritePrompt
  // is set.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !(d.Options & ofOverwritePrompt));
  QStringList filters = FileFilters(d.Filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1, so 2 selects filters[1]. Outside the list the dialog keeps its
    // own choice.
    if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[d.FilterIndex - 1]);
  }
  if (!d.DefaultExt.empty()) {
    std::string ext = d.DefaultExt[0] == '.' ? d.DefaultExt.substr(1) : d.DefaultExt;
    dlg.setDefaultSuffix(ToQ(ext));
  }
  QString name = ToQ(d.FileName);
  QString dir = ToQ(d.InitialDir);
  // Without an initial folder, that of the file name is used: "/a/b/c.txt" opens "/a/b" with
  // "c.txt" selected.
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
  // Back to counting from 1; a filter that is not found leaves the old index.
  if (idx >= 0) d.FilterIndex = idx + 1;
  return true;
}

// The print dialog offers the printers CUPS knows (the program's printer's list), the copies, the
// pages when the caller gives a range, and printing to a PDF file. The choice becomes the
// program's printer, as on the old platform.
bool RunPrintDialog(TPrintDialog& d) {
  TPrinter& p = Printer();
  const std::vector<std::string>& names = p.Printers();
  QDialog dlg(DialogParent());
  dlg.setWindowTitle(d.Title.empty() ? QStringLiteral("Stampa") : ToQ(d.Title));
  auto* form = new QFormLayout(&dlg);
  auto* printers = new QComboBox(&dlg);
  for (const std::string& n : names) printers->addItem(ToQ(n));
  // Starts from the program's current printer, unless PrinterName matches one in the list. The
  // combo box has the same order as names, so one index serves both.
  int current = p.PrinterIndex();
  for (size_t i = 0; i < names.size(); ++i)
    if (!d.PrinterName.empty() && names[i] == d.PrinterName) current = static_cast<int>(i);
  printers->setCurrentIndex(std::max(0, current));
  form->addRow(QStringLiteral("Stampante"), printers);
  auto* copies = new QSpinBox(&dlg);
  copies->setRange(1, 999);
  copies->setValue(std::max(1, d.Copies));
  form->addRow(QStringLiteral("Copie"), copies);
  QSpinBox* from = nullptr;
  QSpinBox* to = nullptr;
  if (d.MaxPage > 0) {
    from = new QSpinBox(&dlg);
    to = new QSpinBox(&dlg);
    for (QSpinBox* b : {from, to}) b->setRange(std::max(1, d.MinPage), d.MaxPage);
    // A missing first page becomes the lowest allowed. ToPage is used only if it is above zero and
    // not before FromPage: from 3 to 2 shows MaxPage as the end.
    from->setValue(d.FromPage > 0 ? d.FromPage : std::max(1, d.MinPage));
    to->setValue(d.ToPage >= d.FromPage && d.ToPage > 0 ? d.ToPage : d.MaxPage);
    form->addRow(QStringLiteral("Da pagina"), from);
    form->addRow(QStringLiteral("A pagina"), to);
  }
  auto* toFile = new QCheckBox(QStringLiteral("Stampa su file PDF"), &dlg);
  auto* fileName = new QLineEdit(&dlg);
  // Room for a whole path of the documents' folder, which the user reads before confirming.
  fileName->setMinimumWidth(380);
  fileName->setEnabled(false);
  // Connected before the SoloFile branch checks the box, because that is what enables the file
  // name there.
  QObject::connect(toFile, &QCheckBox::toggled, fileName, &QWidget::setEnabled);
  form->addRow(toFile, fileName);
  if (d.SoloFile) {
    // No printer: the PDF file is the only way, so its choice is fixed and its name asked for.
    printers->addItem(QStringLiteral("Nessuna stampante disponibile"));
    printers->setEnabled(false);
    copies->setEnabled(false);
    toFile->setChecked(true);
    toFile->setEnabled(false);
    fileName->setText(ToQ(d.PrintFileName));
    fileName->setFocus();
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(buttons);
  if (dlg.exec() != QDialog::Accepted) return false;
  const int chosen = printers->currentIndex();
  // The range test covers the entry added when there is no printer: with names empty its index 0
  // is out of range, and the name stays empty.
  d.PrinterName = chosen >= 0 && chosen < static_cast<int>(names.size()) ? names[chosen] : std::string();
  p.SetPrinterIndex(chosen);
  d.Copies = copies->value();
  p.Copies = d.Copies;
  // The page fields exist only if MaxPage was given. An end before the start is raised to it: 5 to
  // 3 becomes 5 to 5.
  if (from) {
    d.FromPage = from->value();
    d.ToPage = std::max(from->value(), to->value());
  }
  // With the box unchecked the name is emptied, which also clears an output file left in the
  // printer by an earlier job.
  d.PrintFileName = toFile->isChecked() ? FromQ(fileName->text().trimmed()) : std::string();
  p.OutputFile = d.PrintFileName;
  return true;
}

}  // namespace

bool Backend::ExecuteDialog(TCommonDialog& d) {
  bool ok = false;
  try {
    // The save dialog is tested first because it is also a TOpenDialog, and would otherwise run as
    // an open one. An object of none of these types gives false.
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
      // The old font is passed as base, so the fields that FromQFont does not set are kept.
      if (ok) f->Font = FromQFont(q, f->Font);
    } else if (auto* c = dynamic_cast<TColorDialog*>(&d)) {
      QColor q = QColorDialog::getColor(ToQColor(c->Color), DialogParent(), ToQ(c->Title));
      // Cancelling gives an invalid colour, the only sign of it here.
      ok = q.isValid();
      if (ok) c->Color = FromQColor(q);
    } else if (auto* fd = dynamic_cast<TFolderDialog*>(&d)) {
      QFileDialog dlg(DialogParent(), ToQ(fd->Title), ToQ(fd->Directory));
      dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
      dlg.setFileMode(QFileDialog::Directory);
      TipiItaliani tipi;
      dlg.setIconProvider(&tipi);
      TitoliInteri(dlg);
      const QString dir = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                            : QString();
      ok = !dir.isEmpty();
      if (ok) fd->Directory = FromQ(dir);
    }
  } catch (...) {
    // An exception from any of the dialogs goes to the application's handler and the caller gets
    // false, the same as for a cancel.
    Application->HandleException(std::current_exception());
    ok = false;
  }
  // Runs on every outcome: confirmed, cancelled or failed.
  SyncAll();
  return ok;
}

}  // namespace qtb
