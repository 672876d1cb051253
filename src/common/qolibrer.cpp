#include "common/qolibrer.h"
#include "common/qoServizi.h"

void AzzeraOpzioniLibrer() {
  AzzeraOpzioniNumeri();
  AzzeraOpzioniDate();
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraOpzioniLibrer);
