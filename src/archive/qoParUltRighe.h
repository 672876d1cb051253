#pragma once
// What the two halves of the preferences unit share: the reserved lines, the table of lines 233 to
// 465 and the production-module switch that one default depends on.
#include <array>
#include <cstddef>
#include <string>

#include "archive/qoParRiga.h"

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

// Lines 233 to 465, in order.
extern const RigaParametro RigheUltima2[];
extern const size_t NumRigheUltima2;
// The defaults of lines 233 to 465.
void AzzeraParametriUltima2();

// The production module is in use (the system setting "Disattivare modulo produzione" is off).
bool ModuloProduzioneAttivo();
