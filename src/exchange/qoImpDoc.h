#pragma once
// The import of a document saved as text by another copy of the program (the ".ED" + kind files
// of SalvaDocumentoTesto): read into the current document of the same kind, given the next
// progressive number of the year and series chosen, and saved as a new document. A client or
// supplier that the archive does not hold can be inserted on the spot.
#include <string>

class TFormImpDoc;

// The recipient code of a header whose client or supplier lives only in the document.
inline constexpr int32_t kDestinatarioLibero = 9999993;

// The window for kind `tipo` (1 to 7); the help page "vendite\importa_documenti.html" when
// pagina is empty. The caller's document context is back when it closes.
void ApriImportaDocumentiTipo(int tipo, const std::string& pagina);

// One file chosen by the user into a new document; false, with a message naming the file, when
// nothing was saved (cancelled, unreadable, damaged, a bad number, another kind).
bool ImportaDocumento(TFormImpDoc& f);
