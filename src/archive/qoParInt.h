#pragma once
// The holder's heading lines printed on every document, "Intestatario.dat" in the data folder
// (CartellaDocumenti), so that every station sharing the data prints the same heading. Eight
// Windows-1252 lines, CR LF, one per heading line (OpzioniComuni.DatiIntestatario), saved aside and
// renamed with its "Old" copy like the other settings files.
#include <string>

// Empties the eight lines, then reads the file; a missing file leaves them empty. True when read.
bool CaricaDatiIntestatario();
// Writes the eight lines; true when the new file is in place.
bool SalvaDatiIntestatario();
std::string PercorsoDatiIntestatario();

// The found flag of the file back to the start of a run (tests, AzzeraStatoProgramma).
void AzzeraStatoDatiIntestatario();
