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
  // The rest of the branding's scheme (the sibling branding sets its own at start).
  TColor ColoreElenchi = 0xFAE9DE;      // lists
  TColor ColoreBarraDa = 0xD0835C;      // splitter of the main window, from
  TColor ColoreBarraA = 0x903B09;       // ... to
  TColor ColoreNavA = 0xFFFFFF;         // side bar headers and buttons, to
  TColor ColoreNavDa = 0x800000;        // ... from
  TColor ColoreCorpoBarraDa = 0xF7E2CD;  // body of the side bar, from
  TColor ColoreCorpoBarraA = 0xF3A080;   // ... to
  TColor ColoreEvidenzia1 = 0xF9C8AA;
  TColor ColoreEvidenzia2 = 0xF2EEE6;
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
