#pragma once
// Printing the month card: as a table through the table print, or as text through the text
// preview, with its totals when the preferences ask.
#include <string>
#include <vector>

class TFormScheda;
class TPrinterText;

// "Stampa": in the mode of "Stampa Tabellare", again in the other mode when the print window
// switched it; the notes files of the table print are deleted afterwards.
void StampaScheda(TFormScheda& f);
void StampaSchedaTabellare(TFormScheda& f);
void StampaSchedaTesto(TFormScheda& f);
// The print title: the caption and the first company heading line.
std::string TitoloStampaScheda(const TFormScheda& f);
// The totals as footer notes of the table print, and as lines of the text preview (w the width
// of each figure).
void ScriviTotaliNoteScheda(const TFormScheda& f);
void AggiungiTotaliAnteprimaScheda(const TFormScheda& f, int w);

// The receipt of the current row and the "n. di registrazioni da stampare" rows after it, printed
// in a fixed-pitch font to the printer (or file) chosen in the print dialog. False when cancelled
// or when the printer failed (reported).
bool StampaRicevuta(TFormScheda& f);
// The receipt's rule: "___" lengthened while narrower than 95 % of the page and shorter than 240.
std::string RegolaRicevuta(const TPrinterText& t);
// Every line of every copy of the receipt of riga, its columns shared out over the rule's length
// less one; each copy but the last padded to "lunghezza minima della ricevuta".
std::vector<std::string> RigheRicevutaScheda(const TFormScheda& f, int riga, const std::string& regola);
