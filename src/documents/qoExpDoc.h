#pragma once
// The choice of where the document being edited is copied: another kind (or the same), a year
// and a numbering series, with the number the copy will get. The entry loop then saves the
// document there as a new one; the document copied from stays as it was.
#include <cstdint>
#include <string>

// Shows the window; 1 when confirmed. On 1 the current document context is the target (kind,
// year, the kind's series and the next free number there); on 0 the context of the call is put
// back. guida: the page "Help" opens.
uint8_t ApriEsportaDocumento(const std::string& guida);
