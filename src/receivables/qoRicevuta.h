#pragma once
// Receipts of collections and payments: the window "Ricevuta" (TFormRicevuta) prepares a numbered
// receipt and prints it through a receipt print layout (kind 2) to the printer, the preview or a
// PDF file. The receipt borrows the current document header and line list as its scratch area;
// the header, document kind and working year are put back when the window closes.
//
// Receipt numbers: one counter per year, the file "NP_Ric" + two-digit year + ".dat" in the
// documents folder, holding the next number to hand out. The number is taken when the window
// opens, printed or not.
#include <cstdint>
#include <string>
#include <vector>

struct RecArchivio;
class TFormRicevuta;

struct RecStatoRicevuta {
  TFormRicevuta* Finestra = nullptr;      // the open window
};
extern RecStatoRicevuta StatoRicevuta;

// "NP_Ric" + the last two digits of anno.
std::string ChiaveNumeroRicevuta(int anno);
// Takes the next receipt number of anno and stores its successor; false (reported) when the
// counter could not be read or advanced: then no receipt may carry that number.
bool PrendiNumeroRicevuta(int anno, int32_t& numero);
// The user corrected the receipt number to numero: numero is the receipt shown, so the next one
// of that year takes numero + 1.
bool CorreggiNumeroRicevuta(int anno, int32_t numero);
// Fills the current line list from the memo lines: descriptions of at most 60 characters broken
// at spaces, the amount (quantity 1, price and line amount) on the first non-blank line.
void RigheRicevuta(const std::vector<std::string>& memo, double importo);

// Opens the receipt window on the archive's current element (the counterpart), dated
// giorno/mese/anno, with testo for "Per" and the amount. Nothing opens when no number could be
// taken.
void ApriRicevuta(RecArchivio* archivio, int giorno, int mese, int anno, const std::string& testo, double importo);
// Prints the open window's receipt: to the printer (after the printer dialog), the preview or the
// PDF file set in StampaModelloStato.NomeFilePdf. False when nothing was printed (a bad amount is
// reported and prints nothing).
bool StampaRicevuta(bool anteprima, bool pdf);
