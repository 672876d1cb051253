#pragma once
// The figures of one column of the search grid: the count, and for numbers minimum, maximum,
// average and sum, for texts the greatest length.
#include <string>

// For a text column the caller passes the greatest length as minimo and 0 for the others.
void MostraCalcoloColonna(const std::string& titolo, int codiceFormato, bool numerico, int conteggio, double minimo,
                          double massimo, double somma);
