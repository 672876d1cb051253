#pragma once
// The bar of buttons along the bottom of the program's dialogs (the question box, the login): a
// borderless panel with a vertical gradient behind buttons of one size in one row.
#include <string>

#include "platform/ui/StdCtrls.h"

// Bar and button sizes shared by the dialogs.
inline constexpr int kAltezzaBarraBottoni = 41;
inline constexpr int kLarghezzaBottone = 81;
inline constexpr int kAltezzaBottone = 25;

// Lays the panel along the bottom of its parent with the gradient filling it.
void PreparaBarraBottoni(TPanel& barra, TGradient& sfondo);
// One button of the bar: caption, left edge, handler.
void PreparaBottone(TButton& bottone, const std::string& caption, int left, TNotifyEvent onClick);
