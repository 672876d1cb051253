/*
 * Holds the one shared set of window colours and copies it into a window and its bar when asked,
 * so a changed colour shows at the next call.
 */
#include "common/qoColori.h"

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

RecColoriFinestre ColoriFinestre;

void AzzeraColoriFinestre() { ColoriFinestre = {}; }

void ApplicaColoriFinestra(TForm& finestra, TGradient* gradiente, TPanel* barra) {
  finestra.Color = ColoriFinestre.ColoreSfondo;
  if (gradiente) {
    gradiente->StartColor = ColoriFinestre.ColoreGradInizio;
    gradiente->EndColor = ColoriFinestre.ColoreGradFine;
  }
  if (barra) {
    barra->Color = ColoriFinestre.ColorePannello;
    barra->ParentColor = false;
  }
}
