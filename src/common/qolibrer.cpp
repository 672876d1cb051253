#include "common/qolibrer.h"

// The number and date units register their own resets beside their state, so that a program that
// links them resets them whatever else it links.
void AzzeraOpzioniLibrer() {
  AzzeraOpzioniNumeri();
  AzzeraOpzioniDate();
}
