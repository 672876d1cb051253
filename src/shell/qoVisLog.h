#pragma once
// The log viewer "Visualizza Log": the non-blank lines of a text log, numbered, with a filter of
// up to three texts, printable. Read-only.
#include <string>

// Shows the file in the viewer with the title as caption; `recordDocumenti` shows the button that
// opens the document records viewer. A file that cannot be opened leaves the list empty.
void MostraFileLog(const std::string& titolo, const std::string& percorso, bool recordDocumenti);

// The reserved log commands of the main window: after the administrator password (asked once per
// run), the activity log of the area (1 to 8) titled "Log " + the caption.
void ApriLogArea(const std::string& caption, int area);
// The same password guard alone; false when refused.
bool ControllaPasswordLog();

struct RecVisLog {
  bool PasswordAmministratoreData = false;  // the administrator password was given in this run
};
extern RecVisLog VisLog;
void AzzeraVisLog();
