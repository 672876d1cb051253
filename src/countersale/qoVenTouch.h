#pragma once
// The pages of the counter sale that serve the operator: "Touch-screen" (the grid in touch look:
// row height 36 and font step 6 through the grid look routine, the settings themselves untouched;
// any other page gives the grid its own look back), the keypad's layout and its touch-mode moves,
// and "Parametri" (the option boxes of line entry kept in the preferences as they are ticked, so
// the line entry follows them at once; "Il campo Quantità Attuale dell’anagrafica" ticked at
// every opening and never stored).
class TFormVenDet;

constexpr int kAltezzaRigaTouch = 36;
constexpr int kPassoFontTouch = 6;

// The boxes of "Parametri" from the preferences and the amount-change mode.
void CaricaOpzioniVendita(TFormVenDet& f);
// Remembers the grid's own row height and font size (after its look was applied).
void RicordaAspettoGriglia(TFormVenDet& f);
// Leaves the touch look (closing the window, another page).
void LasciaAspettoTouch(TFormVenDet& f);
// The keys in ten columns over the page's width.
void DisponiTastierino(TFormVenDet& f);
