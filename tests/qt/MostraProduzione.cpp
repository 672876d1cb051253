// Shows the production window with a work order computed, the cost update window and the
// quantity summary on a real display, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps a
// picture of each. The shipped default archives are copied into the data folder first.
//   qorvane_mostra_produzione --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"
#include "warehouse/qoPrCost.h"
#include "warehouse/qoRp_Qta.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_produzione", "");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = dati;
  CartelleProgramma.CartellaProgramma = cartella;
  AggiornaDataOggi();
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, true)) return 1;
  for (int i = 1; i <= 3; ++i) {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchArticoli, t, "ART" + std::to_string(i), TrovaCampoDef(ArchArticoli, 1));
    ScriviCampo(ArchArticoli, t, "Articolo " + std::to_string(i), TrovaCampoDef(ArchArticoli, 3));
    AccodaElemento(ArchArticoli, nullptr, i, i - 1, t);
  }
  // A hand-over of two rows, as from a document.
  TQorTextFile f;
  f.Create(PercorsoDisLavHandOver());
  for (const char* r : {"ART1", "Articolo 1", "5", "PZ", "", "", "", "", "", "ART2", "Articolo 2", "3", "PZ", "", "",
                        "", "", ""})
    f.WriteLine(r);
  f.Close();
  ParametriSys.RicercaArticoliMagOk = false;
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    TForm* w = Screen->ActiveForm();
    if (auto* p = dynamic_cast<TFormDisLav*>(w); p && !p->TabSheet_dist.TabVisible) {
      p->CalcolaDistintaLavorazione();
      return;
    }
    if (w) w->ModalResult = mrCancel;
  };
  ApriProduzione(ArchArticoli, true, false);
  AggiornaCostoProduzione(ArchArticoli);
  RiepilogoQuantita = RecRiepilogoQuantita{"7", "5", "3", "9", "Articolo 1"};
  MostraQtaDisponibile();
  chiudi.Enabled = false;
  LiberaElementi(ArchArticoli);
  delete ArchArticoli;
  ArchArticoli = nullptr;
  return 0;
}
