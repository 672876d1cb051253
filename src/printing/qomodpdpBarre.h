#pragma once
// Barcodes of the layout renderer, drawn by our own code with the renderer's operations, so they
// look and scan alike on the preview picture, the printer and the PDF.
//
// A data field's barcode part is a GS1-128 symbol: Code 128 code set B throughout (no switch to
// A or C), the start B character, FNC1, the data, the check symbol, the stop pattern. A character
// outside 32..126 encodes as value 31. No quiet zone and no human-readable text are added: a field
// that wants its value in words shows it through its own text parts.
//
// A detail line's item barcode is an EAN-13 or EAN-8 with its digits underneath. Only symbols that
// scan are drawn: 7 digits get their EAN-8 check digit, 8 and 13 digits (12 after a leading "0")
// must carry the right one. Any other text of 7 digits or more, or a wrong check digit, draws
// nothing and is listed with its item in EanErrati, which the print driver reports after the print.
//
// Symbols are built first as module strings: "1" a dark module, "0" a light one.
#include <string>
#include <vector>

struct RecParDoc2;
struct RecArchivio;
struct ELEM;

// Raised during one print, read and cleared by the print driver.
struct RecErroriCodiceBarre {
  bool ErroreCodiceNum = false;   // a width pattern with a digit that is not a number
  bool ErroreCodiceCode = false;  // a symbol value outside the table
  // The EANs that could not be drawn, each once: "item: EAN ... (why)".
  std::vector<std::string> EanErrati;
};
// After a print: one message for the EANs left out, naming each item and code, then the other faults.
void SegnalaErroriCodiceBarre();
extern RecErroriCodiceBarre ErroriCodiceBarre;

// The width patterns of the Code 128 values 0..102; empty outside.
std::string PatternCode128(int valore);
// A width pattern into modules: each digit that many dark modules at odd positions, light at even.
// A character that is not a digit 1..9 raises ErroreCodiceNum and gives nothing.
std::string ModuliDaPattern(const std::string& pattern);
// The value of one character in code set B: code - 32 for 32..126, else 31.
int ValoreCode128(unsigned char c);
// (104 + 102 + sum of value x (position + 1)) mod 103, data positions from 1: FNC1 holds
// position 1 of the symbol.
int CheckCode128(const std::string& testo);
// Start B, FNC1, the data, the check and the stop, as modules; empty for a blank text.
std::string ModuliCode128(const std::string& testo);

// The check digit of the digits given (the EAN weighting: 3 on the rightmost, then 1, 3 ...).
int CheckEan(const std::string& cifre);
// The digits to encode: a 7-digit text gains its check digit, a 12-digit one a leading "0"; empty
// when the text is not an EAN the symbol can carry (see above). errore tells whether the emptiness
// is a fault to report (a text of 7 or more digits that is not a valid EAN) or an ordinary
// absence (blank, 6 characters or fewer, or not all digits).
std::string CifreEan(const std::string& testo, bool& errore);
// The modules of 13 digits (95) or 8 digits (67); empty for any other length.
std::string ModuliEan(const std::string& cifre);

// The barcode part of a data field with the copy offsets added: what the renderer's hook
// DisegnaCodiceBarreCampo calls once RegistraCodiciBarre has run.
void DisegnaCodiceBarreVoce(const RecParDoc2& voce, const std::string& valore, double offsetX, double offsetY);
// One GS1-128 symbol with its top-left corner at (x, y), in layout units.
void DisegnaCode128(const std::string& testo, double x, double y, double altezza, double modulo, int riduzione);
// Why a text CifreEan refuses as a fault is no EAN: the check digit it should have, or its length.
std::string MotivoEanErrato(const std::string& testo);
// One EAN symbol whose start guard begins at x (EAN-13's first digit stands left of it); a faulty
// one is listed under articolo (the item's code, empty when there is none).
void DisegnaEan(const std::string& testo, bool cifre, double x, double y, double altezza, double modulo,
                int riduzione, const std::string& articolo = {});
// The item barcode of a detail line: yRiga is the line's y (its top is yRiga - 3).
void DisegnaEanArticoloRiga(const RecArchivio* archivio, const ELEM* articolo, double offsetX, double yRiga,
                            double offsetY);

// Puts DisegnaCodiceBarreCampo into the renderer.
void RegistraCodiciBarre();
void AzzeraStatoCodiciBarre();
