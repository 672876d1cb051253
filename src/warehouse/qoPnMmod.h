#pragma once
// The edit of one warehouse journal registration (TFormPnMmod, qoPnMmodForm.h): every field of a
// year's movement in edit fields, rewritten in place, or the registration blanked.
#include <cstdint>

class TFormPnMmod;

// The window on movement numero of the year's journal (the modify right of area 12 needed);
// true when the movement was rewritten or blanked.
bool ApriModificaMovimentoMag(int32_t numero, int anno);
void CaricaCategorieModifica(TFormPnMmod& f);
void CaricaMovimentoModifica(TFormPnMmod& f);
// Everything read first: a number that does not read stops the save ("Dati numerici errati"
// "nei dati P.N."), nothing written or logged. True when the movement was written.
bool SalvaMovimentoModifica(TFormPnMmod& f);
bool CancellaMovimentoModifica(TFormPnMmod& f);
