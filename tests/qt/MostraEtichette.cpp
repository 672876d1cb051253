// Shows the window "Stampa Etichette" on a real display with the shipped items layout and a few
// items in memory, each of its tabs in turn, closed by a timer, so that QOR_SCREENSHOT_DIR keeps one
// picture a tab (TFormStEtic-01.png .. TFormStEtic-09.png) and the preview picture of the first
// sheet (TFormStEtic-Anteprima.png).
//   qorvane_mostra_etichette --program-dir PROGRAMMA
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "printing/qoStEtic.h"
#include "printing/qoStEticForm.h"
#include "printing/qoStEticStampa.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qomodpdpDis.h"
#include "support/ArchiviDistribuiti.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_etichette");
  if (!avvio.Valido()) return 2;
  const std::string archivi = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(archivi);
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = archivi;
  ArchArticoli = new RecArchivio;
  ArchArticoli->NOME_ARCH7 = "ARTICOLI";
  if (!CaricaArchiviTipo(AArticoli78)) return 1;
  RecArchivio* a = ArchArticoli;
  ELEM* ultimo = nullptr;
  const char* dati[][4] = {{"VITE6", "8012345000012", "Vite M6 zincata", "0,12"},
                           {"DADO6", "8012345000029", "Dado M6 autobloccante", "0,08"},
                           {"RONDELLA", "8012345000036", "Rondella piana 6 mm", "0,03"}};
  int32_t codice = 0;
  for (const auto& d : dati) {
    std::string testo;
    for (int i = 0; i < 4; ++i) ScriviCampo(a, testo, d[i], TrovaCampoDef(a, i < 3 ? i + 1 : 6));
    ++codice;
    ultimo = AccodaElemento(a, ultimo, codice, codice - 1, testo);
  }
  ImpostaValidoSel(a->PE, true);
  RegistraCodiciBarre();
  {
    TFormStEtic f;
    f.Prepara(a, true, true, true);
    // One picture and the photo ticked, so the pictures' tab shows a whole group of each kind.
    f.Immagine1.Inserire.Checked = true;
    f.GruppoFoto.Inserire.Checked = true;
    TTimer chiudi;
    chiudi.Interval = 900;
    int pagina = -1;
    chiudi.OnTimer = [&](TObject*) {
      if (pagina >= 0) {
        char nome[32];
        std::snprintf(nome, sizeof nome, "TFormStEtic-%02d.png", pagina + 1);
        guarda::SalvaImmagine(f, nome);
      }
      if (++pagina >= f.PageControl1.PageCount()) {
        // No picture files here: printing them would stop on a message box that nobody closes.
        f.Immagine1.Inserire.Checked = false;
        f.GruppoFoto.Inserire.Checked = false;
        f.PrendiParametriEtichette();
        OpzioniEtichette.Archivio = a;
        OpzioniEtichette.EvidenziaTaglio = true;
        EseguiStampaEtichette(true);
        if (const char* cartella = std::getenv("QOR_SCREENSHOT_DIR"))
          BitmapAnteprima().SaveToPngFile(std::string(cartella) + "/TFormStEtic-Anteprima.png");
        f.Button_Chiudi.Click();
        return;
      }
      f.PageControl1.ActivePageIndex = pagina;
    };
    f.ShowModal();
  }
  delete ArchArticoli;
  ArchArticoli = nullptr;
  return 0;
}
