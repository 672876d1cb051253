#include "masterdata/qoSchede.h"

#include "masterdata/qoAggCap.h"
#include "masterdata/qoTab_D_M.h"

void AzzeraSchedeAnagrafiche() {
  AzzeraSceltaComune();
  AzzeraDestinazioni();
}

void RegistraSchedeAnagrafiche() {}
