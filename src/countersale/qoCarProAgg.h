#pragma once
// Posting of a goods loading: the lines go straight into the warehouse journal (kind 2, "C-" +
// number, "I-" + number from an inventory) and, for a manual loading with "I conti di Prima Nota
// Contabile", into the cash journal by the rows of "Prima Nota" with the amounts of "imp.", "iva",
// "tot."; then the grid is emptied and the mode's number goes up by one. Moves between warehouses
// post through the warehouse window.
//
// Nothing is lost on a failure: when the warehouse posting reports one, nothing more is posted and
// the lines and the number stay; cash rows that fail are named (account, code, amount) while the
// loading ends as usual, so its stock is never posted twice.
#include <string>

class TFormCarPro;

// The number as typed in "Dati", in network use preceded by the station and "/".
std::string NumeroCaricoTesto(const TFormCarPro& f);
// The ticked rows A to C have account and code, or the operator goes on anyway.
bool ControllaContiPnotaCarico(TFormCarPro& f);
// Posts the loading; true when the warehouse took it (the grid is then empty).
bool RegistraCarico(TFormCarPro& f);
// "Scelta Magazzini" (spostare false) and "Sposta Merce fra Magazzini" (true); true when the
// warehouse window was confirmed.
bool MagazziniCarico(TFormCarPro& f, bool spostare);
// "&Stampa": the loading as text on the preview: title, number and date, the supplier when
// asked, the lines and the total, for the parameters' number of copies.
void StampaCarico(TFormCarPro& f);
// "Produzione Manuale" / "Produzione Automatica": the lines into the production work list
// "NfDisLav.tmp" (nine lines each: code, description, the quantity with its sign changed, the four
// categories, two empty lines), then the production window on it. False when the list could not
// be written (told, production not started).
bool ConsegnaProduzioneCarico(TFormCarPro& f, bool automatica);
