// Shows the stock valuation (computed at once), the stock rotation and the bulk update of average
// sales on a real display through their menu routines, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each. The shipped default archives are copied into the
// data folder first, with three items.
//   qorvane_mostra_valmag --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"
#include "warehouse/qoPnMAgg.h"
#include "warehouse/qoPnMRot.h"
#include "warehouse/qoValMag.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_valmag", "");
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
    ScriviCampo(ArchArticoli, t, "Articolo " + std::to_string(i), TrovaCampoDef(ArchArticoli, 3));
    ScriviCampo(ArchArticoli, t, std::to_string(i * 4), TrovaCampoDef(ArchArticoli, 22));
    ScriviCampo(ArchArticoli, t, std::to_string(i) + ",50", TrovaCampoDef(ArchArticoli, 28));
    AccodaElemento(ArchArticoli, nullptr, i, i - 1, t);
  }
  ParametriSys.RicercaArticoliMagOk = false;
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    ImpostaValidoGrdSel(a->PE, true);
    a->PElemtr = a->PE;
    return true;
  };
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    if (TForm* f = Screen->ActiveForm()) f->ModalResult = mrCancel;
  };
  ApriValorizzazioneMagazzino(1);
  CalcolaRotazioneMagazzino();
  AggiornaMediaVendite(0);
  chiudi.Enabled = false;
  LiberaElementi(ArchArticoli);
  delete ArchArticoli;
  ArchArticoli = nullptr;
  return 0;
}
