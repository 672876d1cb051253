#pragma once
// The text viewer "Aggiornamenti": a plain text file of a caller (error lists, ".log" files of long
// operations, the access log) shown, optionally edited and saved, and printed line by line.
#include <string>

// What the viewers leave behind after they close: the text viewer's "OK" and the rich-text
// viewer's save (callers read them at once: the e-invoice window reloads its text on a save).
struct RecVisualizzatori {
  bool TestoAggOk = false;       // "OK" closed the text viewer
  bool TestoRtfSalvato = false;  // "Salva" wrote the rich text back
};
extern RecVisualizzatori Visualizzatori;
void AzzeraVisualizzatori();

// Shows the file in the text viewer. The file is read line by line; when it cannot be opened the
// text is one line, the caption. With modificabile, "OK" saves the lines back, each with its runs
// of blanks made single; a file that cannot be written stays as it was, quietly. fontFisso keeps
// the fixed-pitch font (otherwise the window's own), dueBarre gives both scroll bars and no wrap.
void MostraFileTesto(const std::string& caption, const std::string& percorso, bool modificabile, bool conStampa,
                     bool fontFisso, bool dueBarre);
// A history file of the archives folder, read-only, captioned "Storico "title"" (without "&");
// nothing for a blank name.
void MostraStorico(const std::string& titolo, const std::string& nomeFile);
