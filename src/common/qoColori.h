#pragma once
// The window colours: every window takes them when it is shown. Below the message boxes, so that
// qoDomand and qoMessagg reach them without the rest of the global state.
#include "platform/gfx/GfxTypes.h"

struct RecColoriFinestre {
  TColor ColoreSfondo = 0xF1EBEB;       // background of the windows
  TColor ColoreGradInizio = 0xF7E1CC;   // button bars: top of the gradient
  TColor ColoreGradFine = 0x933E0D;     // button bars: bottom of the gradient
  TColor ColorePannello = 0xC18765;     // button bars without a gradient
  TColor ColoreFisso = clBtnFace;       // fixed cells of the grids
  TColor ColoreBarraAttesa = 0x933E0D;  // progress bar of the waiting window
};
extern RecColoriFinestre ColoriFinestre;

// The window colours back to their start-up values.
void AzzeraColoriFinestre();

// A window takes the window colours when it is shown: background, the gradient of its button bar
// and the bar itself (either may be missing).
class TForm;
class TGradient;
class TPanel;
void ApplicaColoriFinestra(TForm& finestra, TGradient* gradiente, TPanel* barra);
