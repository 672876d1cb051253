#pragma once
// The parameter dialog of text printouts ("Parametri di Stampa"): sheet, font size, line spacing,
// wrapping and separators, the columns of the grid to print and the kind of the next printout.
#include <string>

class TStringGrid;

// True when confirmed with "OK": the settings are stored (made sane) and the selection holds one
// "S"/"N" per column. The kind of the next printout is stored however the dialog closes.
bool ChiediParametriTestoFinestra(TStringGrid& griglia, int primaColonna, int ultimaColonna, std::string& selezione,
                                  bool mostraTipo);
// Puts the dialog and the paged preview into the text preview's hooks.
void RegistraServiziTesto();
