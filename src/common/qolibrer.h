#pragma once
// The general routines every unit uses: numbers, texts, words, paths, dates, limits.
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "common/qolibDate.h"
#include "common/qolibEspr.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
