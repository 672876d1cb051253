#pragma once
// The quantity summary of an item: the short text (+incoming-committed=available) shown beside
// its current quantity, and the window "Riepilogo Quantità" with its four quantities.
#include <string>

struct ELEM;

// The trimmed texts of the item fields the callers show; kept for the run.
struct RecRiepilogoQuantita {
  std::string Attuale;      // 22 "Quantità Attuale"
  std::string InArrivo;     // 49 "Quantità in Arrivo"
  std::string Impegnata;    // 47 "Quantità Impegnata"
  std::string Disponibile;  // 68 "Quantità Disponibile"
  std::string Descrizione;  // 3
};
extern RecRiepilogoQuantita RiepilogoQuantita;
void AzzeraStatoRiepilogoQuantita();

// The texts of the item into RiepilogoQuantita.
void LeggiRiepilogoQuantita(const ELEM* articolo);
// "" when the available text is empty, else " (+in-committed=available)" (no sign added to a
// text that begins with "-").
std::string FormattaQtaDisponibile();
// The window "Riepilogo Quantità" for RiepilogoQuantita.
void MostraQtaDisponibile();
