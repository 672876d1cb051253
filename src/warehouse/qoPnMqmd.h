#pragma once
// The edit of one current-quantity movement (TFormPnMqmd, qoPnMqmdForm.h): the movement of a
// year's ".q" file in edit fields, rewritten in place with its description marked "*", or
// blanked. The item's current quantity is not touched.
#include <cstdint>

class TFormPnMqmd;

// The dialog on movement numero of the year's file (the modify right of area 12 needed).
void ApriModificaMovimentoQta(int32_t numero, int anno);
void CaricaMovimentoQta(TFormPnMqmd& f);
// Everything read first: a number that does not read stops the save ("Dati numerici errati"
// "nei movimenti"), nothing written or logged. True when the movement was written.
bool SalvaMovimentoQta(TFormPnMqmd& f);
bool CancellaMovimentoQta(TFormPnMqmd& f);
