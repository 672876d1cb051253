#pragma once
// Data folders copied from a system whose file names ignore case may hold "CLIENTI.A1R" where the
// program asks for "Clienti.a1r". Every file operation by name goes through ResolveFileCase, so
// reading, writing, renaming over and deleting all reach the one file that is there, and a save
// never creates a second file beside it.
#include <string>

// The path as the system spells it (UTF-8): osPath itself when it exists or when nothing on disk
// matches it; otherwise the existing entry whose name differs only in letter case (Windows-1252
// case), folder by folder. With several such entries the first in byte order is taken.
std::string ResolveFileCase(const std::string& osPath);
