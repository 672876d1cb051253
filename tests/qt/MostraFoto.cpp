// Shows the photo window and a photo frame on a real display, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures.
//   qorvane_mostra_foto --program-dir PROGRAMMA naturale|adattata|cornice
#include <string>

#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoVsFt.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_foto", "naturale|adattata|cornice");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = cartella;
  // A picture with a frame and a diagonal, larger than the window.
  const std::string foto = cartella + "prova.jpg";
  {
    TBitmap b(900, 600);
    b.Canvas().Brush.Color = 0x80C0FF;
    b.Canvas().FillRect(Rect(0, 0, 900, 600));
    b.Canvas().Pen.Color = clNavy;
    b.Canvas().Pen.Width = 8;
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(900, 600);
    b.Canvas().Rectangle(4, 4, 896, 596);
    b.SaveToJpegFile(foto);
  }
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "cornice") {
    TForm f("TFormCorniceFoto");
    f.Caption = "Cornice";
    f.SetBounds(100, 100, 260, 260);
    TFrameVsFt fr(&f);
    fr.SetBounds(10, 10, 220, 220);
    fr.Realign();
    fr.LeggiFotoDaFile(foto);
    fr.CentraFoto();
    f.ShowModal();
  } else {
    FotoVisualizzata.AdattataOk = vista == "adattata";
    MostraFoto(foto);
  }
  return 0;
}
