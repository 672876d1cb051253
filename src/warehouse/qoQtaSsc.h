#pragma once
// How the document detail computes the quantity to order for each item found under its minimum
// stock, and the window "Calcolo Quantità per gli articoli Sottoscorta" that sets it.
//
// Stored among the preferences (UltDocumenti.QtaSscVal1) as six fields, each followed by "|":
// field number, kind, value text, factor text, "S"/"N" multiply, "S"/"N" subtract.
#include <string>

struct ELEM;

struct RecParametriSottoscorta {
  int Tipo = 0;          // 0 the line's quantity, 1 the value, 2 "Scorta Minima", 3 the field
  int Campo = 0;         // physical field number (kind 3)
  double Valore = 0;     // kind 1
  bool Moltiplica = false;
  double Fattore = 0;
  bool Sottrai = false;
};
extern RecParametriSottoscorta ParametriSottoscorta;
void AzzeraStatoSottoscorta();

// The stored text and back ("|" inside a text becomes a blank).
struct TestiSottoscorta {
  int Campo = 0, Tipo = 0;
  std::string Valore, Fattore;
  bool Moltiplica = false, Sottrai = false;
};
TestiSottoscorta LeggiTestoSottoscorta(const std::string& testo);
std::string ScriviTestoSottoscorta(const TestiSottoscorta& t);

// The window for the selected items: false at once when none is selected, or when cancelled.
bool CalcolaQtaSottoscorta();
// The quantity to order of an item under stock.
double QuantitaSottoscorta(const ELEM* articolo, double quantitaRiga);
