#pragma once
// The monthly summary sheet of the cash journal ("Riepilogo Prima Nota"): rows of day, annotation
// and twelve amount columns headed by the customisation (qppnpers.h), typed or imported from the
// month cards, kept in "PrNota" + mm + "." + yy of the cash-journal folder:
//
//   line 1        "File di prima nota per conto io vers 1"
//   lines 2-37    the 12 customisation entries: description, sub-description, accounts
//   lines 38-87   50 lines of one blank (reserved)
//   line 88       the number of values per row (14)
//   then          14 lines per filled row: day, annotation, the 12 amounts (trimmed)
class TFormPrNota;

inline constexpr const char* kIntestazionePrNota = "File di prima nota per conto io vers 1";

// Opens the sheet of the active month and year (cash-journal rights to read first).
void ApriRiepilogoPrimaNota();
// Reads the sheet of the active month and year into the grid and the customisation.
void CaricaPrNota(TFormPrNota& f);
// Sorts the filled rows by day and writes the sheet whole. False, with nothing written, when the
// rights do not allow changes or the file could not be written.
bool SalvaPrNota(TFormPrNota& f);
// Appends the movements of the month of the accounts each column lists.
void ImportaPrNota(TFormPrNota& f);
