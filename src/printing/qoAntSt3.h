#pragma once
// The paged print preview of a rich-text or text file: the text laid out into the printer's pages,
// shown by page height, page width, zoom or several pages at once, and printed in whole or as a
// range of pages. Edits made in its text tab reach the preview and the print, never the file.
#include <string>

// Opens the preview modally on the file.
void MostraAnteprimaTestoFinestra(const std::string& percorso);
