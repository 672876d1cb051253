#pragma once
// The detail window's commands that open the line import, the line history, the document
// analysis and the client's personal price list.
class TFormMfat3;

// Binds those menu items of the window (adds "Parametri Importa Dati").
void CollegaComandiAltri(TFormMfat3& f);

// "Importa Dati": lines from the chosen text file appended to the document's; false when nothing
// was chosen or the document may not be changed.
bool ImportaDatiDettaglio();

// "Analisi dei Costi": the analysis of the grid's lines; a price list applied there comes back
// into the grid and marks the document changed.
void AnalisiCostiDettaglio();

// "Listino Personale del Cliente" (sales kinds with personal lists): the recipient's list in its
// window, then loaded again for the lines. True when it was saved.
bool ListinoPersonaleDettaglio();
