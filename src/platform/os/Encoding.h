#pragma once
// Text in memory is Windows-1252; these convert at the edges (widgets, file names, UTF-8 formats).
#include <string>

std::string Cp1252ToUtf8(const std::string& s);
// Characters that Windows-1252 cannot hold become '?'; invalid UTF-8 bytes are taken as Latin-1
// (a byte that is not UTF-8 is kept as it is, so Windows-1252 text passes through unchanged).
std::string Utf8ToCp1252(const std::string& s);
