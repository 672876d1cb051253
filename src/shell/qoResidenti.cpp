#include "shell/qoResidenti.h"

#include "documents/qoFattm1.h"
#include "documents/qoFtDesc.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoinseriOp.h"

void CreaFinestreResidenti() {
  CreaFinestraElemento();
  CreaFinestraRicerca();
  CreaFinestraTestata();
  CreaFinestraTestata2();
  CreaFinestraDettaglio();
  CreaFinestraDescrizioneLunga();
  RegistraControlliCampo();
  // "Nuovo" in the search window inserts through the element window.
  InserisciElementoRicerca = InserisciElemento;
}

void LiberaFinestreResidenti() {
  InserisciElementoRicerca = nullptr;
  LiberaFinestraDescrizioneLunga();
  LiberaFinestraDettaglio();
  LiberaFinestraTestata2();
  LiberaFinestraTestata();
  LiberaFinestraRicerca();
  LiberaFinestraElemento();
}
