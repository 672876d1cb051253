/*
 * Passes the document windows' printing requests to the services registered in ServiziStampaDoc,
 * and gives a harmless result when one is unset, so those windows work without the printing
 * subsystem.
 */
#include "documents/qoSysFatStampa.h"

#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"

RecServiziStampaDoc ServiziStampaDoc;

// Assigning a fresh record unsets every service at once and restores the names given by the member
// initialisers.
void AzzeraServiziStampaDoc() { ServiziStampaDoc = RecServiziStampaDoc{}; }

void CaricaNomiCampiModello(const std::string& nomeModello, const std::string& estensione) {
  if (ServiziStampaDoc.CaricaNomiCampiModello) ServiziStampaDoc.CaricaNomiCampiModello(nomeModello, estensione);
}

std::string ScegliModelloStampa(bool anteprima, const std::string& nomeAttuale, const std::string& numeroModulo) {
  // Callers write the result back into their edit, so the fallback below returns the current name.
  if (ServiziStampaDoc.ScegliModelloStampa) return ServiziStampaDoc.ScegliModelloStampa(anteprima, nomeAttuale, numeroModulo);
  FunzioneNonDisponibile();
  return nomeAttuale;
}

bool ApriModificaModello(const std::string& nomeModello, const std::string& estensione, int tipoModello, int x,
                         int y) {
  if (ServiziStampaDoc.ApriModificaModello)
    return ServiziStampaDoc.ApriModificaModello(nomeModello, estensione, tipoModello, x, y);
  FunzioneNonDisponibile();
  return false;
}

void StampaDocumentoNumero(int tipo, int numero, int modo) {
  if (ServiziStampaDoc.StampaDocumentoNumero) {
    ServiziStampaDoc.StampaDocumentoNumero(tipo, numero, modo);
    return;
  }
  FunzioneNonDisponibile();
}
