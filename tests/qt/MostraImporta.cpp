// Shows the archive import window, the item import window and the bulk change window on a real
// display through their opening routines, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps
// a picture of each. The shipped default archives are copied into the data folder first; the
// search window is stood in for by a choice of every element. Then both import windows once more
// on layouts saved before the items' field 4 was there, their tables of fields pictured with the
// rows that moved marked ("TFormImportaDati-campi.png", "TFormImpTxt-campi.png").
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
#include "masterdata/qoImportaDatiForm.h"
#include "masterdata/qoImpTxtForm.h"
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

  // Layouts saved when the items had no field 4: "Prezzo 1" (6) is their row 5.
  RecParIda ida;
  InizializzaCampiIda(ArchArticoli, ida, false);
  RecParImp fpi;
  InizializzaCampiImp(ArchArticoli, fpi, false);
  fpi.Delimitatore = 3;
  for (const auto& [riga, da] : {std::pair{1, 1}, std::pair{6, 11}}) {
    ida.Campi[static_cast<size_t>(riga)][2] = std::to_string(da);
    ida.Campi[static_cast<size_t>(riga)][3] = "10";
    ida.Campi[static_cast<size_t>(riga)][4] = "S";
    fpi.Campi[static_cast<size_t>(riga)][3] = std::to_string(riga == 1 ? 1 : 2);
  }
  ida.Campi.erase(ida.Campi.begin() + 4);
  fpi.Campi.erase(fpi.Campi.begin() + 4);
  SalvaParIda(PercorsoParIda("ParamImporta"), ida);
  SaveParImp(PercorsoParImp(NomeParImpRicordato(ArchArticoli)), fpi);
  int passo = 0;
  TTimer campi;
  campi.Interval = 700;
  campi.OnTimer = [&](TObject*) {
    TForm* f = Screen->ActiveForm();
    if (!f) return;
    if (++passo % 2 == 1) {
      if (auto* w = dynamic_cast<TFormImportaDati*>(f)) w->PageControl1.ActivePage = &w->TabCampi;
      if (auto* w = dynamic_cast<TFormImpTxt*>(f)) w->PageControl1.ActivePage = &w->TabCampi;
      return;
    }
    guarda::SalvaImmagine(*f, f->ClassName() + "-campi.png");
    f->ModalResult = mrCancel;
  };
  campi.Enabled = true;
  ApriImportaDatiArticoli(ArchArticoli, false);
  ApriImportaDati(ArchArticoli, false);
  campi.Enabled = false;
  for (RecArchivio*& a : {std::ref(ArchClienti), std::ref(ArchArticoli)}) {
    LiberaElementi(a);
    delete a;
    a = nullptr;
  }
  return 0;
}
