/*
 * Sets layout and look on controls the caller owns, keeping no state of its own.
 */
#include "common/qoDomandBarra.h"

void PreparaBarraBottoni(TPanel& barra, TGradient& sfondo) {
  barra.Align = alBottom;
  barra.Height = kAltezzaBarraBottoni;
  barra.BevelOuter = bvNone;
  sfondo.Align = alClient;
  sfondo.Style = grVertical;
}

void PreparaBottone(TButton& bottone, const std::string& caption, int left, TNotifyEvent onClick) {
  bottone.Caption = caption;
  // Top 8 centres the button in the bar: (41 - 25) / 2 = 8.
  bottone.SetBounds(left, 8, kLarghezzaBottone, kAltezzaBottone);
  bottone.OnClick = std::move(onClick);
}
