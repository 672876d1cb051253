#pragma once
// List-price calculation: one of the five list prices of the chosen items computed from one of
// their costs or prices, by the item's own mark-up field, by a typed mark-up percentage, by a
// divisor or by a multiplier. VAT follows the system settings: with "Prezzi di vendita IVA
// compresa" a price source loses its VAT and the result gets it back; with "Costi d'acquisto IVA
// compresa" a cost source loses its VAT. Item fields are reached by predefined number.
//
// An item whose source is blank, zero or unreadable keeps its price (the closing message counts
// it), and a box value that would wipe every price (divisor or multiplier 0, mark-up -100 %) or
// that is not a number stops the calculation before any item changes.
#include <string>

class TProgressBar;

// The sources (" partendo dal "), by index: the five costs, then "Prezzo 1" to "Prezzo 5".
constexpr int NumOriginiListino = 11;
constexpr int OriginiListino[NumOriginiListino] = {28, 29, 30, 31, 52, 41, 6, 7, 8, 9, 10};
// The first source that is a list price.
constexpr int PrimaOriginePrezzo = 6;
constexpr int NumPrezziListino = 5;  // targets: "Prezzo 1" (predefined 6) to "Prezzo 5" (10)
constexpr int CampoRicarico = 15;    // "Ricarico %"
constexpr int CampoIva = 5;          // "IVA"

enum MetodoListino : int { MlCampoRicarico = 0, MlRicarico = 1, MlDividi = 2, MlMoltiplica = 3 };
// Number-format code of the divisor and the multiplier.
constexpr int FormatoFattoreListino = 17;

struct RecCalcoloListino {
  int Origine = 0;       // 0 .. NumOriginiListino - 1
  int Destinazione = 0;  // 0 .. 4
  int Metodo = MlCampoRicarico;
  std::string Valore;    // the typed box of methods 1 to 3
};

struct EsitoCalcoloListino {
  int Aggiornati = 0;
  int Invariati = 0;  // source blank, zero or unreadable: price kept
  bool DatiErrati = false;
};

// The box of the method read as a number: true with the value, or false after its error.
bool LeggiValoreMetodoListino(int metodo, const std::string& testo, double& valore);

// The pass over the selected items of the items archive. False when it could not start
// ("Campo archivio non definito", a refused box, a record file that does not open).
bool CalcolaListinoPrezzi(const RecCalcoloListino& c, EsitoCalcoloListino& esito, TProgressBar* barra);

// Opens the window "Calcolo listino prezzi" on the items to work on.
void ApriCalcoloListino();
