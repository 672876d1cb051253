#pragma once
// Data folders copied from a system whose file names ignore case may hold "CLIENTI.A1R" where the
// program asks for "Clienti.a1r". Every file operation by name goes through ResolveFileCase, so
// reading, writing, renaming over and deleting all reach the one file that is there, and a save
// never creates a second file beside it.
#include <time.h>

#include <string>

// The path as the system spells it (UTF-8): osPath itself when it exists or when nothing on disk
// matches it; otherwise the existing entry whose name differs only in letter case (Windows-1252
// case), folder by folder. With several such entries the first in byte order is taken.
//
// A folder's listing is kept and used again while the folder's modification time (to the
// nanosecond) stays the same, so a name that is missing costs a stat of the folder, not a reading
// of it. A listing read within the tick of the folder's last change is not trusted (an entry
// made in that same tick of the file system's clock leaves the time unchanged): the folder is
// read again at the next miss.
//
// The ".tmp" work files of the folder set by ImpostaCartellaNomiEsatti are taken as spelled:
// work files whose names differ only in case ("AppUscSm.tmp", "AppUscSM.tmp") are different
// files, each window's own.
std::string ResolveFileCase(const std::string& osPath);

// The folder (UTF-8) whose ".tmp" files keep their exact names; empty for none.
void ImpostaCartellaNomiEsatti(const std::string& osFolder);
// The program's own change of one entry of a folder (osPath: the entry as spelled on disk), made
// between the constructor and Fatta: a kept listing of the folder takes the entry in (presente) or
// out and stays in use, so the program's own creates, renames and deletes never make a folder be
// read again. The folder's time is taken just before the change: when it is no longer the
// listing's, somebody else changed the folder and the next miss reads it as before. (A file made
// by another station in the same tick of the folder's clock as a listing read and before this
// program's next change there is seen at the folder's next foreign change.)
class TModificaCartella {
 public:
  explicit TModificaCartella(const std::string& osPath);
  void Fatta(bool presente);
  // osPath renamed to nuovoOsPath.
  void Rinominata(const std::string& nuovoOsPath);

 private:
  std::string dir_, name_, nuovo_;
  bool attiva_ = false;
  timespec prima_{};
};

// Readings of folders so far (tests: a miss on an unchanged folder reads nothing).
unsigned LettureCartelleFileCase();
