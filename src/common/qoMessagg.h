#pragma once
// The one shared progress window of long operations ("Attendere ...").
#include <string>

void ApriFinestraAttesa(const std::string& testo, bool conBarra);
void MostraAttesa(const std::string& testo);
void AggiornaAttesa(const std::string& testo, int passo, int totale);
void AggiornaTestoAttesa(const std::string& testo);
void AvanzaAttesa(int passo, int totale);
void ChiudiAttesa();
void LiberaFinestraAttesa();

class TProgressBar;
// A window's own progress bar moved to posizione (kept within Min and Max); shown again, with the
// pending events run, only when a whole percent has passed, so a long loop stays fast.
void AvanzaBarraProgresso(TProgressBar& barra, int posizione);

class TFormMessaggio;
// The window when it has been created (tests and the program's shutdown), else null.
TFormMessaggio* FinestraAttesa();
bool FinestraAttesaMostrata();
