#include "documents/qoSysFatStampa.h"

#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qolibPath.h"
#include "platform/ui/Dialogs.h"

RecServiziStampaDoc ServiziStampaDoc;

void AzzeraServiziStampaDoc() { ServiziStampaDoc = RecServiziStampaDoc{}; }

void CaricaNomiCampiModello(const std::string& nomeModello, const std::string& estensione) {
  if (ServiziStampaDoc.CaricaNomiCampiModello) ServiziStampaDoc.CaricaNomiCampiModello(nomeModello, estensione);
}

std::string ScegliModelloStampa(bool anteprima, const std::string& nomeAttuale, const std::string& numeroModulo) {
  if (ServiziStampaDoc.ScegliModelloStampa) return ServiziStampaDoc.ScegliModelloStampa(anteprima, nomeAttuale, numeroModulo);
  // Without the layout chooser: the layout files of the documents folder in a file dialog.
  TOpenDialog d;
  d.Title = "Modulo " + numeroModulo;
  d.Filter = "Modulo|*.Pdp";
  d.DefaultExt = "Pdp";
  d.InitialDir = RisolviCartella(Cartelle.CartellaDocumenti);
  d.FileName = nomeAttuale;
  if (!d.Execute() || d.FileName.empty()) return nomeAttuale;
  return EstraiNomeBase(d.FileName);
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
