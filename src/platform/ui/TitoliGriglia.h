#pragma once
// The room a grid column's title needs, for windows that size their columns by shares of the
// grid and must not cut a title doing so.
#include "platform/ui/Grids.h"

// The width a column needs to show the text of its first row (its title) whole: the text in the
// grid's font and the cell's margins; 0 for a column without a title.
int LarghezzaTitolo(const TStringGrid& g, int colonna);
