#pragma once
// The lines of a text file the user brings (a spreadsheet's export, a supplier's price list) as the
// program keeps text, whatever of the usual encodings it was saved in.
#include <string>
#include <vector>

// A data file's lines as the program keeps text. A leading UTF-8 mark is dropped. The whole file is
// looked at once: when all of it is valid UTF-8 (plain ASCII included) its lines are converted to the
// program's single-byte code page, as typed text is; otherwise every byte is taken as it is (a file
// written in the code page, accented, is never valid UTF-8). Lines end at LF, a CR before it dropped.
// Errore names the first line holding a character the code page cannot keep (shown there as "?")
// and that character; nothing of such a file may be stored. False when the file cannot be read.
struct TFileImport {
  std::vector<std::string> Righe;
  bool Utf8 = false;
  std::string Errore;
};
bool LeggiFileImport(const std::string& percorso, TFileImport& file);
