#pragma once
// The second header page "Altri dati testata documento": the header questions from 4 on, title
// and answer, in a grid of two columns. Resident; the entry loop shows it as its second step when
// the kind uses questions beyond the third.
#include <cstdint>

// Header -> grid, with the window's height and caption.
void CaricaTestata2();
// Grid -> header.
void LeggiTestata2();
// True when a question from 4 to ContaDomandeTestata has a title.
bool Testata2InUso();
// Shows the page modally and adds its step code to passo ("&Testata" -1, "&Dettaglio" +1,
// "Salva" +10, "Annulla" or the close box -10).
void ApriTestata2(int32_t& passo);

class TFormMfat2;
TFormMfat2& FinestraTestata2();
void CreaFinestraTestata2();
void LiberaFinestraTestata2();
