#pragma once
// The general routines every unit uses: numbers, texts, words, paths, dates, limits.
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qolibDate.h"

// Every option of the general routines back to its value at start: numbers and dates.
void AzzeraOpzioniLibrer();
#include "common/qolibEspr.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
