#pragma once
// The general routines every unit uses: numbers, texts, words, paths, dates, limits.
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "common/qolibDate.h"
