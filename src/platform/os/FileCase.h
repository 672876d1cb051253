#pragma once
// Data folders copied from a system whose file names ignore case may hold "CLIENTI.A1R" where the
// program asks for "Clienti.a1r". Every file operation by name goes through ResolveFileCase, so
// reading, writing, renaming over and deleting all reach the one file that is there, and a save
// never creates a second file beside it.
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
// Readings of folders so far (tests: a miss on an unchanged folder reads nothing).
unsigned LettureCartelleFileCase();
