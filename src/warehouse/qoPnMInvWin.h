#pragma once
// Opening the inventory window (TFormPnMInv), the current-quantity recalculation window
// (TFormPnMqIv) and the realignment date dialog (TFormRialMag), qoPnMInvForm.h; the runs
// themselves are in qoPnMInv.h. Each opening routine answers whether its run went to its end, so
// the realignment stops at the first step that did not.

// riporto: the carry-forward face; senzaRicerca: the items already selected; saldiIniziali: the
// start-up carry into the current-quantity file, without the window; riallineamento: steps 2/5
// to 5/5 of the realignment, without the window.
bool ApriInventarioMagazzino(int riporto, int senzaRicerca, int saldiIniziali, int riallineamento);
// automatico: step 1/5 of the realignment, without the window.
bool CalcolaQtaAttuale(int senzaRicerca, int automatico);
// The realignment date; false when the dialog was cancelled.
bool ChiediDataRiallineamento(int& giorno, int& mese, int& anno);

// The texts of the realignment steps in the progress window.
extern const char* const kPassiRiallineamento[5];
