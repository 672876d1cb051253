// Shows the inventory window in one of its faces, the current-quantity recalculation window and
// the realignment date dialog on a real display through their opening routines, each closed by a
// timer, so that QOR_SCREENSHOT_DIR keeps a picture of each. The shipped default archives are
// copied into the data folder first, with three items.
//   qorvane_mostra_inventario --program-dir PROGRAMMA calcola|riporta
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "support/ArchiviDistribuiti.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoPnMInvWin.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_inventario", "calcola|riporta");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = dati;
  AggiornaDataOggi();
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, true)) return 1;
  for (int i = 1; i <= 3; ++i) {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchArticoli, t, "ART" + std::to_string(i), TrovaCampoDef(ArchArticoli, 1));
    AccodaElemento(ArchArticoli, nullptr, i, i - 1, t);
  }
  ParametriSys.RicercaArticoliMagOk = false;
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    if (TForm* f = Screen->ActiveForm()) f->ModalResult = mrCancel;
  };
  ApriInventarioMagazzino(avvio.Argomento(0) == "riporta" ? 1 : 0, 0, 0, 0);
  CalcolaQtaAttuale(0, 0);
  int g = 0, m = 0, a = 0;
  ChiediDataRiallineamento(g, m, a);
  chiudi.Enabled = false;
  LiberaElementi(ArchArticoli);
  delete ArchArticoli;
  ArchArticoli = nullptr;
  return 0;
}
