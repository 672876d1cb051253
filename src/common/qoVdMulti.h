#pragma once
// The video lessons on the program's use: files in the program's video folder, played in the
// desktop's video player (xdg-open), and the window that offers the ones installed.
#include "common/qoServizi.h"
#include <functional>
#include <string>

struct FilmatoLezione {
  const char* File;
  const char* Didascalia;
  int Numero1, Numero2;  // kept with the lesson; the desktop's player takes the file alone
};
inline constexpr int kNumeroFilmati = 11;
extern const FilmatoLezione Filmati[kNumeroFilmati];

// The file name of lesson i's picture ("Lezione01.png" ...), kept in the video folder; the program
// folder gets them from the shipped files.
std::string ImmagineFilmato(int i);
// ".Film" under the program folder.
std::string CartellaFilmati();
// True when xdg-open is on the path and at least one lesson is in the video folder.
bool ControllaFilmati();
// True when the name is not empty and the file is in the video folder.
bool EsisteFilmato(const std::string& nome);
// Plays a lesson of the video folder; an error box when the player cannot be started.
void MostraFilmato(const std::string& nome, int numero1, int numero2);
// The chooser, or the only lesson at once.
void MostraFilmati();

// Opens the maker's on-line video courses; the main window registers it (the chooser hides its
// button while it is not set).
extern Servizio<void()> ApriVideoCorsi;
