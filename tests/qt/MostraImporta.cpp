// Shows the archive import window, the item import window and the bulk change window on a real
// display through their opening routines, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps
// a picture of each. The shipped default archives are copied into the data folder first; the
// search window is stood in for by a choice of every element.
//   qorvane_mostra_importa --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "support/ArchiviDistribuiti.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoImpTxt.h"
#include "masterdata/qoImportaDati.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_importa");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  AggiornaDataOggi();
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  if (!CaricaArchivio(ArchClienti, "CLIENTI", false, true) || !CaricaArchivio(ArchArticoli, "ARTICOLI", false, true))
    return 1;
  for (RecArchivio* a : {ArchClienti, ArchArticoli}) {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(a, t, "Esempio", TrovaCampoDef(a, 1));
    AccodaElemento(a, nullptr, 1, 0, t);
  }
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    ImpostaValidoSel(a->PE, true);
    a->PElemtr = a->PE;
    return a->PE != nullptr;
  };
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    if (TForm* f = Screen->ActiveForm()) f->ModalResult = mrCancel;
  };
  ApriImportaDati(ArchClienti, true);
  ApriImportaDati(ArchArticoli, false);
  ApriImportaDatiArticoli(ArchArticoli, true);
  ApriModificaRapida(ArchClienti);
  chiudi.Enabled = false;
  for (RecArchivio*& a : {std::ref(ArchClienti), std::ref(ArchArticoli)}) {
    LiberaElementi(a);
    delete a;
    a = nullptr;
  }
  return 0;
}
