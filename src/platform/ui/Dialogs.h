#pragma once
// The standard file, print, font and colour dialogs.
#include "platform/gfx/GfxTypes.h"
#include "platform/ui/Classes.h"

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* owner = nullptr) : TComponent(owner) {}
  virtual const char* ClassName() const = 0;
  std::string Title;
  // Shows the dialog; true when the user confirmed (headless: a test's script decides).
  bool Execute();
};

enum TOpenOption : uint32_t { ofOverwritePrompt = 1, ofHideReadOnly = 2, ofAllowMultiSelect = 4,
                              ofPathMustExist = 8, ofFileMustExist = 16, ofNoChangeDir = 32 };

class TOpenDialog : public TCommonDialog {
 public:
  using TCommonDialog::TCommonDialog;
  const char* ClassName() const override { return "TOpenDialog"; }
  std::string FileName;
  // "Testo|*.txt|Tutti i file|*.*"
  std::string Filter;
  int FilterIndex = 1;
  std::string InitialDir;
  std::string DefaultExt;
  uint32_t Options = ofHideReadOnly;
  TStringList Files;
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
  const char* ClassName() const override { return "TSaveDialog"; }
};

class TPrintDialog : public TCommonDialog {
 public:
  using TCommonDialog::TCommonDialog;
  const char* ClassName() const override { return "TPrintDialog"; }
  std::string PrinterName;
  int Copies = 1;
  int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
  // The user chose to print to a file: its name (the program's printer then writes the next job
  // there); empty for a printer.
  std::string PrintFileName;
  // Set by Execute when no printer is known: the dialog then only writes a PDF file, its choice
  // ticked and its name to fill, so a PC without printers can still print to PDF.
  bool SoloFile = false;
};

class TFontDialog : public TCommonDialog {
 public:
  using TCommonDialog::TCommonDialog;
  const char* ClassName() const override { return "TFontDialog"; }
  TFont Font;
};

class TColorDialog : public TCommonDialog {
 public:
  using TCommonDialog::TCommonDialog;
  const char* ClassName() const override { return "TColorDialog"; }
  TColor Color = clBlack;
};

// Folder chooser (the shell's browse-for-folder).
class TFolderDialog : public TCommonDialog {
 public:
  using TCommonDialog::TCommonDialog;
  const char* ClassName() const override { return "TFolderDialog"; }
  std::string Directory;
};
