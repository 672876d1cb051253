// Shows the element entry window on a real display while a client is being inserted, closed by a
// timer, so that QOR_SCREENSHOT_DIR keeps a picture of it. The shipped default archives are copied
// into the program folder's data folder first. With "foto" the clients manage photos and the side
// page "Foto" shows a chosen picture.
//   qorvane_mostra_inser --program-dir PROGRAMMA [foto]
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "support/ArchiviDistribuiti.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_inser", "[foto]");
  if (!avvio.Valido()) return 2;
  const bool foto = avvio.Argomento(0) == "foto";
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  AggiornaDataOggi();
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  if (!CaricaArchivio(ArchClienti, "CLIENTI", false, true)) return 1;
  ArchClienti->DAT.GestFotoOk = ArchClienti->DAT.VisFotoInsOk = foto;
  CreaFinestraElemento();
  TFormInser& f = *FormInser;
  f.PaginaFotoUltima = foto;
  f.ArchivioCorrente = ArchClienti;
  f.ModoInserisci = true;
  f.CostruisciPagine();
  f.PreparaFinestraElemento(false, true);
  f.CaricaCampiGriglie();
  f.ApplicaPreimpostati(false);
  const std::pair<int, const char*> valori[] = {{1, "Rossi Mario & C. Snc"}, {3, "Via Garibaldi 12"},
                                                {4, "Torino"}, {5, "TO"}, {6, "10121"}, {8, "C0001"}};
  for (auto [n, v] : valori) f.ScriviCampoGriglia(n, v);
  f.StringGridk2.Row = 3;
  f.StringGridk2.TopRow = 0;
  if (foto) {
    // A picture as "Inserisci" loads it.
    const std::string scelta = cartella + "scelta.jpg";
    TBitmap b(400, 300);
    b.Canvas().Brush.Color = clSkyBlue;
    b.Canvas().FillRect(Rect(0, 0, 400, 300));
    b.Canvas().Brush.Color = clMaroon;
    b.Canvas().FillRect(Rect(150, 100, 250, 200));
    b.SaveToJpegFile(scelta);
    f.FrameVsFt.LeggiFotoDaFile(scelta);
    f.FrameVsFt.CentraFoto();
  }
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    f.Modificato = false;
    f.ModalResult = mrCancel;
  };
  f.ShowModal();
  LiberaFinestraElemento();
  LiberaElementi(ArchClienti);
  delete ArchClienti;
  ArchClienti = nullptr;
  return 0;
}
