#pragma once
// The alignment dialog of layout items, labels and print modules.

// "Scelta Allineamento". Without spazi (layout items and labels) codice is 100 when the caption is
// printed before the value, plus 0 default, 1 left, 2 centred, 3 right; the caption box shows only
// with didascalia. With spazi (print modules) codice is the word spacing (0 no, 1 one blank, 2 two)
// times 10 plus the alignment (0 left, 1 centred, 2 right). "OK" gives true and the new code,
// "Annulla" false with codice unchanged.
bool ScegliAllineamento(int& codice, bool spazi, bool didascalia);
