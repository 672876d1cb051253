/*
 * Shows one picture file in a modal window, either at its natural size or scaled to the client
 * area. MostraFoto stores the file name in the shared FotoVisualizzata, checks the user's access,
 * then loads, places and shows the picture. CaricaFoto reads the file and AdattaFoto sizes and
 * centres it; showing, resizing and toggling the mode all come back to AdattaFoto.
 * MostraFotoArticolo gets there from an item code.
 */
#include "masterdata/qoCatImg.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "common/HelpHtml.h"
#include "common/qolibNum.h"
#include "masterdata/qoCatImgForm.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

StatoFotoVisualizzata FotoVisualizzata;

void AzzeraStatoCatImg() { FotoVisualizzata = StatoFotoVisualizzata{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoCatImg);

namespace qoCatImg {

using F = TFormCatImg;
constexpr DatiFinestra kFinestra{.Nome = "FormCatImg", .Caption = "Visualizza Foto", .Larghezza = 624,
                                 .Altezza = 441, .Icone = biSystemMenu};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Image1>()
        .Con([](TImage& i) {
          i.Cursor = crHandPoint;
          i.AutoSize = true;
        })
        .Clic<&F::Image1Click>(),
    // The buttons float over the picture, which is centred and may fill the window.
    Ctrl<&F::SpeedButton1>("±", 2, 2, 23, 22)
        .Condivide<&F::Image1>()
        .Suggerisce("Ingrandisci/Riduci")
        .Con([](TSpeedButton& b) { b.Flat = true; })
        .Clic<&F::IngrandisciClick>(),
    Ctrl<&F::SpeedButton2>("X", 27, 2, 23, 22)
        .Condivide<&F::Image1>()
        .Suggerisce("Chiudi")
        .Nascosta()
        .Clic<&F::ChiudiClick>(),
};

}  // namespace qoCatImg

TFormCatImg::TFormCatImg() : TForm("TFormCatImg") {
  Color = clCream;
  // Its designed place; the size is the table's.
  Left = 120;
  Top = 80;
  Ingrandisci1 = PopupMenu1.Items.Add("Ingrandisci/Riduci", Evento(this, &TFormCatImg::IngrandisciClick));
  Chiudi1 = PopupMenu1.Items.Add("Chiudi", Evento(this, &TFormCatImg::ChiudiClick));
  PopupMenu = &PopupMenu1;
  Image1.PopupMenu = &PopupMenu1;
  DisponiFinestra(*this, qoCatImg::kFinestra, qoCatImg::kControlli);
  OnClick = Evento(this, &TFormCatImg::FormClick);
  Cornice.Collega(*this, PostoCornice::Conservato, false);
  Cornice.OnShow = Evento(this, &TFormCatImg::FormShow);
  OnResize = Evento(this, &TFormCatImg::FormResize);
}

void TFormCatImg::CaricaFoto() {
  // Undoes what the fitted mode set, so that the picture takes its natural size again. A missing
  // file returns after this and leaves the current picture in place.
  Image1.Stretch = false;
  Image1.AutoSize = true;
  if (!FileExists(FotoVisualizzata.NomeFile)) return;
  try {
    Image1.LoadFromFile(FotoVisualizzata.NomeFile);
  } catch (const EInvalidGraphic&) {
    if (Image1.Picture) Image1.Picture->Clear();
    Image1.Changed();
  }
}

void TFormCatImg::AdattaFoto() {
  if (!Image1.Picture || Image1.Picture->Empty()) return;
  const int cw = ClientWidth(), ch = ClientHeight();
  if (FotoVisualizzata.AdattataOk) {
    const int pw = Image1.Picture->Width(), ph = Image1.Picture->Height();
    // The smaller ratio keeps the whole picture visible with its proportions. A client area of 604
    // x 404 and a picture of 1200 x 600 give min(0.5, 0.667) = 0.5, so 600 x 300 placed at 2, 52.
    // The factor has no upper limit, so small pictures are enlarged.
    const double f = std::min(Dividi(cw - 4, pw), Dividi(ch - 4, ph));
    Image1.AutoSize = false;
    Image1.SetBounds(Image1.Left, Image1.Top, static_cast<int>(Round(pw * f)), static_cast<int>(Round(ph * f)));
    Image1.Stretch = true;
  } else {
    // Reloading brings back the natural size after a fit, at the price of reading the file on
    // every resize in this mode.
    CaricaFoto();
  }
  // A picture larger than the window gets a negative position, so its middle stays in view.
  Image1.SetBounds((cw - Image1.Width) / 2, (ch - Image1.Height) / 2, Image1.Width, Image1.Height);
  Image1.Changed();
}

void TFormCatImg::FormShow(TObject*) { AdattaFoto(); }

void TFormCatImg::FormResize(TObject*) { AdattaFoto(); }
void TFormCatImg::Image1Click(TObject*) { Close(); }
void TFormCatImg::FormClick(TObject*) { Close(); }
void TFormCatImg::ChiudiClick(TObject*) { Close(); }

void TFormCatImg::IngrandisciClick(TObject*) {
  FotoVisualizzata.AdattataOk = !FotoVisualizzata.AdattataOk;
  AdattaFoto();
}

void MostraFoto(const std::string& nomeFile) {
  FotoVisualizzata.NomeFile = nomeFile;
  // The name is already stored here, even when access is refused and no window opens.
  if (!ControllaAccesso(3, false, true)) return;
  TFormCatImg f;
  f.CaricaFoto();
  f.AdattaFoto();
  f.ShowModal();
}

bool MostraFotoArticolo(const std::string& codice) {
  if (!ArchArticoli) return false;
  ELEM* e = CercaArticolo(codice, 1);
  // Set before the photo is shown, and set to null for an unknown code. The result tells only
  // whether the item was found, not whether its photo was displayed.
  ArchArticoli->PElemtr = e;
  if (e) MostraFoto(CreaNomeFoto(ArchArticoli, e));
  return e != nullptr;
}
