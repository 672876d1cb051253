#pragma once
// The registration date of the current document header: the date its postings to the cash
// journal carry. A header written before the field existed, or one whose day or month is out of
// range, falls back to the document date.
struct RecTestataDoc;

void LeggiDataRegistrazione(const RecTestataDoc& testata, int& giorno, int& mese, int& anno);
// The same for the current header TestataDoc.
void LeggiDataRegistrazione(int& giorno, int& mese, int& anno);
