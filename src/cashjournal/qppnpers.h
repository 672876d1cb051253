#pragma once
// The customisation of the monthly summary sheet ("Personalizza Dati"): for each of its 12 amount
// columns a description, a sub-description and the accounts whose movements are imported into it.
// The entries live for the run; "NomiPn.dat" in the data folder keeps a default (36 lines: for
// entries 1 to 12 the description, the sub-description and the accounts, one a line).
#include <array>
#include <string>

struct RecVocePrNota {
  std::string Descrizione;
  std::string SottoDescrizione;
  std::string Conti;  // two-digit account numbers one after the other ("01 02")
  bool operator==(const RecVocePrNota&) const = default;
};
inline constexpr int kVociPrNota = 12;
extern std::array<RecVocePrNota, kVociPrNota> PersonalizzazionePrNota;

// The built-in entries: "Cassa", "Banca 1", "Banca 2" with their receipts and payments.
void ImpostaNomiPnIniziali();
std::string PercorsoNomiPn();
// The built-in entries, then "NomiPn.dat" when it can be read (missing lines read empty).
// A column's accounts as typed into the customisation: two-digit numbers separated by blanks (or
// "," and ";"), one digit taken as its account ("1" is "01"), pairs run together ("0102") kept;
// anything else is left out. avviso says what was read otherwise than typed ("" when nothing).
std::string NormalizzaContiPrNota(const std::string& testo, std::string& avviso);
void CaricaNomiPn();
// Writes the entries to "NomiPn.dat", whole; false, after "Nel salvataggio dati", when it could not.
bool SalvaNomiPn();
// The window over the entries in memory; they change only when it is left with "OK".
void ApriPersonalizzaPrNota();
