#pragma once
// "Riepilogo per Categoria Merceologica": one row per document of a list with the net amount of
// its lines spread over the merchandise categories of the items, plus "Altri" for the lines
// without a category in use.
#include "archive/qoglRighe.h"

// The window over the documents of the current kind in the list (the list stays with the caller).
void ApriRiepilogoCategorie(const RecListaDoc* lista);
