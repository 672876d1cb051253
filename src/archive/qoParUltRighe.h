#pragma once
// The line tables of "qoultima.dat" (qoParUltRighe.cpp), shared by the reader and the writer of
// qoParUlt.cpp: lines 2 to 45, then line 46 on its own, then lines 47 to 232 and 233 to 465.
#include <cstddef>

#include "archive/qoParRiga.h"

extern const RigaParametro RigheUltimaA[];  // lines 2 to 45
extern const size_t NumRigheUltimaA;
extern const RigaParametro RigheUltimaB[];  // lines 47 to 232
extern const size_t NumRigheUltimaB;
extern const RigaParametro RigheUltimaC[];  // lines 233 to 465
extern const size_t NumRigheUltimaC;
