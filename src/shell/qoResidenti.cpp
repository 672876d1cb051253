#include "shell/qoResidenti.h"

#include "masterdata/qoRicer.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoinseriOp.h"

void CreaFinestreResidenti() {
  CreaFinestraElemento();
  CreaFinestraRicerca();
  RegistraControlliCampo();
  // "Nuovo" in the search window inserts through the element window.
  InserisciElementoRicerca = InserisciElemento;
}

void LiberaFinestreResidenti() {
  InserisciElementoRicerca = nullptr;
  LiberaFinestraRicerca();
  LiberaFinestraElemento();
}
