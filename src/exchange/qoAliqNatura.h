#pragma once
// The VAT table of an installation made by an earlier version. Its code 0 was shipped as
// "N1 escluse art. 15 DPR 633/72", so every line left at code 0 goes out in the e-invoice as
// excluded under art. 15 (nature N1), which it mostly is not. Tables shipped now give code 0 no
// nature (the writer then asks for one) and N1 a code of its own. An installation whose code 0 is
// still that shipped row, its text unchanged, is told once at start and offered the new rows; the
// table is rewritten only on "Sì", whole or not at all.
#include <string>

// The text code 0 had in the tables of earlier versions (now that of N1's own code), and the
// text code 0 is shipped with now.
inline constexpr const char* kAliquotaZeroPrecedente = "N1 escluse art. 15 DPR 633/72";
inline constexpr const char* kAliquotaZeroNuova = "Senza IVA: indicare il codice della natura (N1 ... N7)";

// The marker, in the folder of the table, that says the offer was made (whatever the answer).
std::string PercorsoAliquoteNaturaProposte();

// True when the table file holds code 0 with the earlier version's text. Read as a file of the
// shared folder: a regular file (no link, no FIFO), bounded.
bool AliquotaZeroPrecedente(const std::string& file);

// Rewrites the table file: code 0 gets the new text, and unless a code without VAT already has
// nature N1 the first free code of 2 200, 2 300 ... takes "N1 escluse art. 15 DPR 633/72". Every
// other row stays as it is. Written aside and put in place whole; false when nothing was written
// (the user was told why). A table whose code 0 no longer has the earlier text is left alone.
bool AggiornaAliquoteNatura(const std::string& file);

// At start: the VAT table of the items' VAT field ("AliqIva.tab" when it names none), once per
// data folder, asked with "Sì" / "No"; a "Sì" whose rewrite failed is asked again next time.
void ProponiAliquoteNatura();
