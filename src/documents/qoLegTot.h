#pragma once
// "Leggi": the total a document (or the chosen lines) must reach, with buttons that cut the
// proposed total down or round it to the unit, ten or hundred. The caller spreads the difference.
#include <string>

// The line choice of the last call ("tutte le righe"), kept for the rest of the run.
struct RecStatoLegTot {
  bool TutteLeRighe = false;
};
extern RecStatoLegTot StatoLegTot;
void AzzeraStatoLegTot();

// True on "OK": totale becomes the typed total, soloRigaAttuale tells whether only the current
// line is to change, perPrezzo whether by price (in: the detail window's choice, false when it
// recomputes the discount). sceltaRiga: the current line may be chosen; piuRighe: the document
// has several lines (otherwise the line group is hidden); centesimo: the one-cent rounding note;
// vocePrezzo: what the first choice of " Modifica ... " calls the unit amount (a loading changes
// costs). On "Annulla" every output is left as it was.
bool ChiediTotaleDocumento(const std::string& titolo, const std::string& etichetta, double& totale,
                           bool& soloRigaAttuale, bool& perPrezzo, bool sceltaRiga, bool piuRighe, bool centesimo,
                           const std::string& vocePrezzo = "il prezzo");
