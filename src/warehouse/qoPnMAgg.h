#pragma once
// Bulk updates of the items archive's predefined fields, one per kind, over the selected elements
// of the current list (ArchArticoli from PElemtr):
//
//   kind 0  CalcolaMediaVendite       37 "Venduto medio giornaliero" = 34 sold / the days from 38
//                                     (first sale) to the chosen date or 39 (last sale)
//   kind 1  CalcolaScortaMinima       12 "Scorta Minima" = 13 delivery days x 37
//   kind 2  AggiornaQuantitaIniziale  21 "Quantità Iniziale" = 22, 40 or a typed value
//
// The figures come from the item records themselves. Each run writes one line to its history log
// ("MediaVend.log", "ScortaMin.log", "QtaIniziale.log") and to the warehouse activity log. An item
// whose source values do not read is skipped and the run ends with "Dati numerici errati".
#include <string>

#include "platform/os/Clock.h"

class TProgressBar;

struct OpzioniAggiornaArticoli {
  bool AllaData = true;    // kind 0: end of the sales period = Data; else each item's last sale
  TDateTime Data = 0;
  int Sorgente = 0;        // kind 2: 0 "Quantità Attuale", 1 "Quantità Inventario", 2 Valore
  std::string Valore = "0";  // kind 2: the typed value
};

// False when nothing was written (fields missing, no items archive, typed value unreadable).
bool CalcolaMediaVendite(const OpzioniAggiornaArticoli& o, TProgressBar* barra = nullptr);
bool CalcolaScortaMinima(TProgressBar* barra = nullptr);
bool AggiornaQuantitaIniziale(const OpzioniAggiornaArticoli& o, TProgressBar* barra = nullptr);

// The entry point of the three menu items: access, the items, the window.
void AggiornaMediaVendite(int modo);

extern const char* const kLogMediaVendite;   // "MediaVend.log"
extern const char* const kLogScortaMinima;   // "ScortaMin.log"
extern const char* const kLogQtaIniziale;    // "QtaIniziale.log"
