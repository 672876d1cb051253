/*
 * Groups three reset calls into one function, handed to the reset macro, and points the photo
 * catalogue hook at the catalogue's own function.
 */
#include "masterdata/qoSchede.h"
#include "common/qoServizi.h"

#include "masterdata/qoAggCap.h"
#include "masterdata/qoCatMulti.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoTab_D_M.h"

void AzzeraSchedeAnagrafiche() {
  AzzeraSceltaComune();
  AzzeraDestinazioni();
  AzzeraCatalogo();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraSchedeAnagrafiche);

void RegistraSchedeAnagrafiche() { MostraCatalogoFoto = catalogo::MostraCatalogoFoto; }
