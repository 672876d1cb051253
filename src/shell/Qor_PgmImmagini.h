#pragma once
// The main window's own pictures, drawn when the window is made: the pictures of the tool and
// side-bar buttons (one numbering for both lists, by command), the logo of the picture panel and
// the exit button's glyph.
#include <string>

#include "platform/gfx/Graphics.h"

class TImageList;

// Fills the list with the buttons' pictures, each lato x lato pixels; a number without a picture
// holds an empty (transparent) one, so that the numbers stay the list's indexes.
void DisegnaImmaginiPulsanti(TImageList& lista, int lato);
// The picture number of a command by its menu path ("Vendite/Fatture/Nuova"); -1 for none.
int ImmagineComando(const std::string& percorso);
// Highest picture number in use.
constexpr int kUltimaImmagine = 113;

TBitmap DisegnaLogo();
TBitmap DisegnaGlifoUscita(int lato);
