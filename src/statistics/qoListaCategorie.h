#pragma once
// The "solo le categorie elencate" selection of the analyses: the edit box holds category numbers
// separated by blanks, commas or semicolons ("01 03", "1;12"). The list is read as numbers and a
// category is compared as a number, so "112" is category 112 and never 11 or 12.
#include <string>
#include <vector>

// The numbers of the list. False, with errore set to an Italian message naming the list, when the
// text holds anything but digits and separators or a run of more than three digits (several
// categories typed together, "0512").
bool LeggiListaCategorie(const std::string& testo, std::vector<int>& numeri, std::string& errore);
// Whether the category is one of the list's numbers.
bool CategoriaInLista(int categoria, const std::vector<int>& numeri);
