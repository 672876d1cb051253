#pragma once
// The list of Italian municipalities: a typed file of 56-byte records in the program folder, sorted
// by town name, giving a town's province, region and either its postcode or its cadastral code.
//
// Record (56 bytes):
//   0-4   not used by the program; kept as read when a record is rewritten
//   5     length of the text that follows (50)
//   6-55  text: 1-40 town name in capitals ("+" shown as a space), 41-42 province code,
//         43-47 postcode (postcode lists) or cadastral code (tax-code lists), 48 "N" in records
//         rewritten by the list window, then spaces
// Files: postcode mode (1) "Cap2009.cap", else "Cap2001.cap", else "Cap2001.arc"; tax-code mode (0)
// "Capcf02.cap", else "Capcf02.arc". Records are in the order of an ordinal byte comparison of
// their first 40 characters, which the lookup's binary search relies on.
#include <array>
#include <cstdint>
#include <string>

constexpr int kDimRecordComune = 56;
constexpr int kModoCodiceFiscale = 0;
constexpr int kModoCap = 1;

struct RecComuneCap {
  std::array<uint8_t, 5> Testa{};  // kept as read
  std::string Testo;               // 50 characters
};
RecComuneCap LeggiRecordComune(const std::string& byte56);
std::string ScriviRecordComune(const RecComuneCap& r);
// A record's text from its parts: town cut or padded to 40, province to 2, code to 5, then the mark
// ("N" for a rewritten record, else a space) and spaces to 50.
std::string TestoRecordComune(const std::string& citta, const std::string& provincia, const std::string& codice,
                              char segno);
// The 40-character key of a town name: followed by 40 spaces, upper-cased, cut to 40. A final
// accented vowel (à è é ì ò ù, as typed) becomes the vowel and an apostrophe, as the lists write
// it: "Forlì" is FORLI'.
std::string ChiaveComune(const std::string& nome);
// The list file of the mode that exists in the program folder ("" when none).
std::string FileElencoComuni(int modo);

// Results of the last lookup, read by the callers after ScegliComune.
struct RecSceltaComune {
  bool ConfermatoOk = false;
  int Modo = kModoCap;
  std::string Citta;      // as listed, "+" as space, trimmed
  std::string Provincia;
  std::string Codice;     // postcode or cadastral code (characters 43-47, trimmed)
  std::string Regione;
  std::string FraseRicerca;  // the phrase the list's search starts with
  int64_t UltimoProvato = -1;  // last record probed by the binary search
  int64_t PrimoUguale = -1;    // first of records sharing the matched name, -1 when it is unique
};
extern RecSceltaComune SceltaComune;
void AzzeraSceltaComune();

// Exact lookup: true when exactly one record holds the name (its data in SceltaComune). aperto
// tells whether the list file could be opened.
bool CercaComune(const std::string& nome, bool& aperto);
// Looks a town up: a unique exact match at once, else the list window "Elenco Comuni d'Italia".
// True when a town was found or chosen; its data are then in SceltaComune.
bool ScegliComune(const std::string& nome, int modo);
