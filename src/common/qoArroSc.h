#pragma once
// Number-format codes as users see them: a short description of a code, and the dialog
// "Arrotondamento" that builds a code from plain choices and shows its effect on an example.
#include <string>

// "Decimale/..." or "Intero/..."; empty for 29 and 30.
void DescriviArrotondamento(int codice, std::string& testo);
std::string DescriviArrotondamento(int codice);
// The dialog with the caption "Arrotondamento: " + cosa, from codice; the new code after OK, else
// codice.
int ChiediArrotondamento(const std::string& cosa, int codice);
