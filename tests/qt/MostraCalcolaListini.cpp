// Shows the rebuild of the personalised price lists and the list-price calculation on a real
// display through their opening routines, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps
// a picture of each. The shipped default archives are copied into the data folder first; the kind
// keeps the lists ("si") or not ("no", the window then shows its warning).
//   qorvane_mostra_calcola_listini --program-dir PROGRAMMA si|no
#include <filesystem>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "support/ArchiviDistribuiti.h"
#include "masterdata/qoPnMLis.h"
#include "masterdata/qoRsLiPe.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_calcola_listini", "si|no");
  if (!avvio.Valido()) return 2;
  const int modo = avvio.Argomento(0) == "si" ? 1 : 0;
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  std::filesystem::create_directories(cartella + "Help");
  WriteWholeFile(cartella + "Help/FormPnMLis01.rtf",
                "{\\rtf1\\ansi Il costo o il prezzo da cui parte il calcolo.\\par Gli articoli senza questo "
                "valore mantengono il loro prezzo.\\par}");
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  AggiornaDataOggi();
  DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  if (!CaricaArchivio(ArchClienti, "CLIENTI", false, true) || !CaricaArchivio(ArchArticoli, "ARTICOLI", false, true))
    return 1;
  for (int i = 1; i <= 3; ++i) {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchArticoli, t, "ART" + std::to_string(i), TrovaCampoDef(ArchArticoli, 1));
    AccodaElemento(ArchArticoli, nullptr, i, i - 1, t);
  }
  ParametriSys.RicercaArticoliMagOk = false;
  ServiziRsLiPe.CaricaParametriTipo = [modo] { ParametriDocumento.AggiornaListiniPers = modo; };
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    if (TForm* f = Screen->ActiveForm()) f->ModalResult = mrCancel;
  };
  ApriListiniPersonalizzati();
  ApriCalcoloListino();
  chiudi.Enabled = false;
  for (RecArchivio*& a : {std::ref(ArchClienti), std::ref(ArchArticoli)}) {
    LiberaElementi(a);
    delete a;
    a = nullptr;
  }
  return 0;
}
