#pragma once
// Warehouse names as the windows show them: category kind 5 gives the warehouses' names; beyond
// the categories, the items archive's physical fields that follow predefined field 22 (one per
// warehouse) give them.
#include <string>

class TComboBox;

// Warehouse n as "number name" (mode 0: two digits; mode 1: a leading blank below 10); for n
// outside 1 to 250 the name of the items archive's field that follows predefined field 22 by n.
void LeggiNomeMagazzino(int n, int modo, std::string& nome);
// The combo cleared and filled with the warehouses of the items archive (mode 1 names).
void CaricaComboMagazzini(TComboBox& combo);
