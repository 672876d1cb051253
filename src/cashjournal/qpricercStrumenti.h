#pragma once
// The tools on the result grid of the cash-journal search once a search has filled it: folding the
// found rows by day, month or year, hiding a row, removing the rows of a code, sorting a column,
// copying rows to the card clipboard file (which the month card pastes) and printing.
class TFormpRicerc;

// Folds rows with the same date (taglio characters cut off each date first: 0 by day, 3 by month,
// 6 by year) into one row each, with the running balance; offered once per result.
void RaggruppaRicerca(TFormpRicerc& f, int taglio);
// Removes the current row (not the heading); the rows below move up.
void NascondiRigaRicerca(TFormpRicerc& f);
// Removes every found row whose code is exactly the text of the code box.
void EliminaCodiceRicerca(TFormpRicerc& f);
// Sorts the found rows by the column ("Data" by the progressive number); the same column twice
// reverses the direction, another column keeps it.
void OrdinaRicerca(TFormpRicerc& f, int colonna);
// Writes the found rows (or the current one) to the card clipboard file, anew or appended. False
// when the file could not be written ("Nel salvataggio scheda").
bool CopiaRicercaAppunti(TFormpRicerc& f, bool aggiungi, bool soloRiga);
// Printout 3 of the result, with the "Totale" and "Saldo" rows when "Stampa totali" is ticked.
void StampaRicerca(TFormpRicerc& f);
// The last row whose "Cod" is not blank (0 when none).
int UltimaRigaRicerca(const TFormpRicerc& f);
