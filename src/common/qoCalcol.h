#pragma once
// The desk calculator "Calcolatrice": expressions computed by the expression evaluator, each one
// written on a paper roll kept in "RotoloCalcolatrice.txt" in the program folder.
#include <string>

// In report mode the expression is computed at opening and the result text comes back when the
// user reports it ("Riporta", or the interest calculator's report); otherwise espressione.
std::string MostraCalcolatrice(const std::string& espressione, bool riporta);

// The number-format code of a decimals choice (-1 for an unticked box).
int CodiceDecimaliCalcolatrice(int scelta);
