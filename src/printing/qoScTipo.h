#pragma once
// The figure-kind dialog of the layout editor, labels and print modules.

// "Tipo di disegno": kind 1..6 in and out ("Rettangolo" .. "Rettangolo arrotondato pieno"). The
// list opens on kind - 1, kept within the list; "OK" gives true with the new kind, "Annulla" false
// with kind unchanged.
bool ScegliTipoDisegno(int& tipo);
