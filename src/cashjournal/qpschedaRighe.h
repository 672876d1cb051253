#pragma once
// Typing into the month card and the tools that act on its rows. Everything works on the grid of
// the open card (qpschedaForm.h); the card file changes only when the card is saved.
//
// Columns: 0 day (a date on a single-card account), 1 code, 2 annotation, 3 receipts, 4 payments,
// 5 registration number. A row is used when its code or annotation is not blank; every used row
// carries a registration number taken from the journal's counter, never given twice.
#include <string>

class TFormScheda;
class TStringGrid;

// Fills "Codici entrate" with the descriptions of the receipt codes of the active account and
// "Codici uscite" with those of every other code, both sorted; the code list stays loaded.
void CaricaComboCodiciScheda(TFormScheda& f);
// A typed day as the card keeps it: "05" on a month card (blank or 0: today's day); a date on a
// single-card account (blank: today). A day that is no number or above 31 shows "Giorno errato"
// and comes back as typed.
std::string NormalizzaGiorno(const std::string& testo);
// Puts the row's amount in the column its code calls for: receipts for E, none for X, else
// payments.
void ImpostaColonnaImporto(TStringGrid& g, int r);
// A used row without a registration number gets the next one.
void AssegnaProgressivoRiga(TStringGrid& g, int r);
// The code of the current row in the combos, and the defaults its description gives (annotation,
// the amount in "[...]").
void AggiornaRigaCodice(TFormScheda& f);
// Enter (invio) or Tab on a cell: cleans and normalises it, numbers the row and, on Enter, moves
// the cursor on.
void ConfermaCellaScheda(TFormScheda& f, bool invio);
// A code chosen in a combo or a chooser goes into the current row.
void ImpostaCodiceRiga(TFormScheda& f, const std::string& codice);
// "Tab.": the standard registrations of the account's code table, the chosen one into the row.
void ApplicaRegistrazioneStandard(TFormScheda& f);
// Row tools.
void CancellaRigaScheda(TFormScheda& f);
void CancellaTutteRigheScheda(TFormScheda& f);
void DuplicaRigaScheda(TFormScheda& f);
void SpostaRigheScheda(TFormScheda& f, bool giu);
void OrdinaGrigliaScheda(TFormScheda& f);
void ConvertiImportiScheda(TFormScheda& f, bool inEuro);
