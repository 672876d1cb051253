#include "common/qolibrer.h"

void AzzeraOpzioniLibrer() {
  AzzeraOpzioniNumeri();
  AzzeraOpzioniDate();
}
