#pragma once
// Printing the month card: as a table through the table print, or as text through the text
// preview, with its totals when the preferences ask.
#include <string>

class TFormScheda;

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
