#pragma once
// The arithmetic expressions that may be typed wherever a number is expected (12*3,5, 100+22%,
// (1200-200)/3, SQRT(2)); the typed-number readers (qolibNumLeggi.h) come here while
// EspressioniAbilitate is on. Its own numbers are read plainly (ConvertiNumeroSemplice).
#include <string>

// errore 0 and the value, or an error code (1 to 10) and 0; posizione is where parsing stopped
// in the rewritten text (1-based, 0 when nothing was parsed).
double CalcolaEspressione(const std::string& testo, int& posizione, int& errore);
// The text of an error code; empty for 0 and for codes it does not know.
std::string MessaggioErroreEspressione(int codice);
std::string SostituisciEuro(const std::string& testo);
