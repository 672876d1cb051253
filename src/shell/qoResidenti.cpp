#include "shell/qoResidenti.h"

#include "documents/qoFattm1.h"
#include "documents/qoFtDesc.h"
#include "documents/qofattm2.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoinseriOp.h"

void CreaFinestreResidenti() {
  CreaFinestraElemento();
  CreaFinestraRicerca();
  CreaFinestraTestata();
  CreaFinestraTestata2();
  CreaFinestraDescrizioneLunga();
  RegistraControlliCampo();
  // "Nuovo" in the search window inserts through the element window.
  InserisciElementoRicerca = InserisciElemento;
  CreaFinestraTestata();
  CreaFinestraTestata2();
  CreaFinestraDescrizioneLunga();
}

void LiberaFinestreResidenti() {
  InserisciElementoRicerca = nullptr;
  LiberaFinestraDescrizioneLunga();
  LiberaFinestraTestata2();
  LiberaFinestraTestata();
  LiberaFinestraRicerca();
  LiberaFinestraElemento();
}
