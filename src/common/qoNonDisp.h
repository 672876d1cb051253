#pragma once
// The one answer of every command whose window the program does not have yet.
#include <string>

inline constexpr const char* kFunzioneNonDisponibile = "Funzione non ancora disponibile";
void FunzioneNonDisponibile();
