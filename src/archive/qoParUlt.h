#pragma once
// The preferences of this workstation, "qoultima.dat" in the program folder: the working options and
// the last-used values of the windows, one value a line in a fixed order (471 lines). Each line sets
// one field of the structs of qoParUltVendite.h, qoParUltContab.h, qoParUltMagaz.h, qoParUltStampe.h
// and qoParUltProgramma.h, grouped by the window they belong to, with the line number in brackets
// beside the field; the order of the lines is the table of qoParUltRighe.cpp. AzzeraParametriUltima
// sets the defaults, CaricaParametriUltima reads the file at start-up (before the system settings),
// SalvaParametriUltima writes it at shutdown and whenever a window saves a value it keeps.
//
// Lines set globals owned elsewhere too: UtenteAttivo [139] (common/qoGlobal.h), NomeArchPersonale
// [327] (archive/qoglArch.h) and, per document-kind table 0 to 6, Bollettari[k].BollettarioUnicoOk
// [313 + 2k] and Bollettari[k].BollettarioPredefinito [314 + 2k] (archive/qoglFatt.h).
#include <array>
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoParUltVendite.h"

constexpr int NUM_RIGHE_ULTIMA = 471;
// Written as line 1. A file whose line 1 reads 0 turns every single-series flag off after reading;
// one whose line 1 reads 1 turns them all on (files of older versions).
constexpr int VERSIONE_ULTIMA = 33;

// Every field to its default; the three backup dates become today's packed date.
void AzzeraParametriUltima();
// The defaults, then the file (empty name: "qoultima.dat" in the program folder). A file that does
// not open leaves the defaults and gives false; only for the default file is a missing file warned
// about and a bad number reported.
bool CaricaParametriUltima(const std::string& nomeFile = "");
// Writes "qoultima.dat" in the program folder; false when it could not be written.
bool SalvaParametriUltima();
std::string PercorsoParametriUltima();
// "qoultima.dat" itself (not its "Old" copy) was found by the last reading: the save keeps the
// spare copies only then.
extern bool ParametriUltimaTrovatiOk;
// AzzeraParametriUltima, and the found flag off (tests).
void AzzeraStatoParametriUltima();

// Lines that no window uses any more, kept so that a save writes back what was read. Line 45 is
// turned on after every reading.
struct RecRiservatiUltima {
  bool Flag45 = false;
  bool Flag49 = true;
  bool Flag50 = false;
  int Intero154 = 2;
  std::array<std::string, 14> Testi156;  // lines 156 to 169
  int Intero172 = 16;
  bool Flag173 = false;
  bool Flag174 = true;
  bool Flag175 = true;
  bool Flag176 = false;
  bool Flag177 = true;
  std::string Testo432;
};
extern RecRiservatiUltima RiservatiUltima;

// The production module is in use (the system setting "Disattivare modulo produzione" is off).
bool ModuloProduzioneAttivo();
