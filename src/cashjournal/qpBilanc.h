#pragma once
// The balance sheet of the cash journal ("Bilancio"): the receipts and payments of a period summed
// per movement code, for one main account and optionally other accounts, with each code's share,
// optional groups of codes with subtotals and a filter on the codes.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/Clock.h"

class TFormpBilanc;

// What the window keeps for the run (never stored), and the work data of one calculation.
struct RecStatoBilancio {
  bool PrimaApertura = true;
  int Anno = 0;
  bool SceltaAnno = true;
  TDateTime Dal = 0, Al = 0;
  std::string Schema;  // the normalised code pattern: five characters, or empty
  bool Filtro = false, Diverso = false;
  int RigheScritte = 0;
  // The first movement code that was not in the main account's code table since the start of
  // the calculation.
  std::string CodiceMancante;
  // The running total of each code of PrimaNota.ListaCodMov, in list order, and the place of each
  // code in it: a movement's code is found through the index, not by walking the list.
  std::vector<double> Somme;
  std::unordered_map<std::string, size_t> Indice;
};
extern RecStatoBilancio StatoBilancio;

// Opens the window (cash-journal rights to read first); the active account is the same after.
void MostraBilancio();
// "Calcola" (automatico false) and the calculation at opening (automatico true: a period of more
// than 3 years is left empty).
void CalcolaBilancio(TFormpBilanc& f, bool automatico);
// Adds the movements of the active account from the first to the last day to the code totals.
void SommaMovimentiConto(int giorno1, int mese1, int anno1, int giorno2, int mese2, int anno2);
// True when a code (cut to five characters and padded with blanks) matches the five-character
// pattern, "*" matching any character.
bool CodiceNelloSchema(const std::string& codice, const std::string& schema);
// The pattern typed in a filter box: normalised, cut to five characters and filled with "*".
std::string NormalizzaSchemaCodice(const std::string& testo);
