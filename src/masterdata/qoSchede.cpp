#include "masterdata/qoSchede.h"

#include "masterdata/qoAggCap.h"
#include "masterdata/qoCatMulti.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoTab_D_M.h"

void AzzeraSchedeAnagrafiche() {
  AzzeraSceltaComune();
  AzzeraDestinazioni();
  AzzeraCatalogo();
}

void RegistraSchedeAnagrafiche() { MostraCatalogoFoto = catalogo::MostraCatalogoFoto; }
