#pragma once
// The detail window's "&Analisi P. Nota": the warehouse journal search preset on the current
// row's item code and the document's recipient, on the recent movements.

// False when the window is not open or the search is not available (the user is told).
bool AnalisiPnotaDettaglio();
