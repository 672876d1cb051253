#pragma once
// Text in memory is Windows-1252; these convert at the edges (widgets, file names, UTF-8 formats).
#include <string>

std::string Cp1252ToUtf8(const std::string& s);
// Characters that Windows-1252 cannot hold become '?'; invalid UTF-8 bytes are taken as Latin-1
// (a byte that is not UTF-8 is kept as it is, so Windows-1252 text passes through unchanged).
std::string Utf8ToCp1252(const std::string& s);

// Case of one Windows-1252 character, as the Western European locale cases it: ASCII, the
// accented letters and š œ ž ÿ of 0x80..0x9F.
char UpperCp1252(char c);
char LowerCp1252(char c);
