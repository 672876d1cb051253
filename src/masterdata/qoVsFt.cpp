/*
 * Holds one picture in a panel: it is loaded from a given file or from the file name made for an
 * element, shrunk when larger than the room, centred, and written back as that element's JPEG. The
 * tick box and the loaded graphic decide together what shows: LeggiFotoDaFile starts from the box
 * and the file's presence, and a click on the box works it out again from what is already in
 * memory. CentraFoto reads the size the image has after loading, so it follows LeggiFotoDaFile.
 * Two free functions supply picture files from a dialog and from the clipboard.
 */
#include "masterdata/qoVsFt.h"

#include "archive/qoArcEle.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qolibNum.h"
#include "masterdata/qoCatImg.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Layout.h"

namespace qoVsFt {

using F = TFrameVsFt;
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Foto>()
        .Allinea(alClient)
        .Con([](TPanel& p) {
          p.Color = clWhite;
          p.BevelOuter = bvLowered;
        })
        .Clic<&F::Image_FotoClick>(),
    Ctrl<&F::Image_Foto>()
        .Nascosta()
        .Con([](TImage& i) {
          i.AutoSize = true;
          i.Cursor = crHandPoint;
        })
        .Clic<&F::Image_FotoClick>(),
    // In the picture's corner.
    Ctrl<&F::CheckBox_VisFoto>(nullptr, 3, 3, 15, 15)
        .Condivide<&F::Image_Foto>()
        .Suggerisce("Visualizza/Nasconde Foto")
        .Con([](TCheckBox& c) { c.Checked = true; })
        .Clic<&F::CheckBox_VisFotoClick>(),
};

}  // namespace qoVsFt

TFrameVsFt::TFrameVsFt(TWinControl* parent) : TPanel(parent) {
  // Its size until the window that embeds it places it.
  Width = 220;
  Height = 220;
  BevelOuter = bvNone;
  DisponiControlli(*this, qoVsFt::kControlli);
}

bool TFrameVsFt::FotoVisibile() const {
  return CheckBox_VisFoto.Checked && Image_Foto.Visible && Image_Foto.Picture && !Image_Foto.Picture->Empty();
}

void TFrameVsFt::CentraFoto() {
  TImage& im = Image_Foto;
  if (!im.Picture || im.Picture->Empty()) return;
  const int pw = Panel_Foto.Width, ph = Panel_Foto.Height;
  // A panel not laid out yet has no room: fitting to it would give the picture no size.
  if (pw <= 4 || ph <= 4) return;
  int w = im.Width, h = im.Height;
  if (w > pw || h > ph) {
    // The side that overflows more decides the factor, so the whole picture fits.
    const double f = h - ph < w - pw ? Dividi(pw - 4, w) : Dividi(ph - 4, h);
    im.AutoSize = false;
    w = static_cast<int>(Round(w * f));
    h = static_cast<int>(Round(h * f));
    im.Stretch = true;
  }
  // A picture that already fits keeps its size and is only moved: 100 x 60 in a panel of 220 x 220
  // goes to (60, 80).
  im.SetBounds((pw - w) / 2, (ph - h) / 2, w, h);
  im.Changed();
}

void TFrameVsFt::LeggiFotoDaFile(const std::string& nfFoto) {
  TImage& im = Image_Foto;
  // With the box unticked or the file absent the method ends without reading; a picture loaded
  // earlier is hidden, not cleared.
  im.Visible = CheckBox_VisFoto.Checked && FileExists(nfFoto);
  if (!im.Visible) return;
  // An earlier CentraFoto may have left these the other way round. They are put back so that the
  // new picture starts from its own size.
  im.Stretch = false;
  im.AutoSize = true;
  try {
    im.LoadFromFile(nfFoto);
  } catch (const EInvalidGraphic&) {
    // A damaged file is no error: nothing shows.
    if (im.Picture) im.Picture->Clear();
    im.Visible = false;
    im.Changed();
  }
}

void TFrameVsFt::LeggiFoto(RecArchivio* ArchAtt2, ELEM* elem, bool CentraOk) {
  Image_Foto.Visible = CheckBox_VisFoto.Checked && elem != nullptr;
  if (!Image_Foto.Visible) return;
  LeggiFotoDaFile(CreaNomeFoto(ArchAtt2, elem));
  if (CentraOk && Image_Foto.Visible) CentraFoto();
}

bool TFrameVsFt::SalvaFoto(RecArchivio* ArchAtt2, ELEM* elem) {
  // Having nothing to save returns false without a message; only a failed write is told to the
  // user.
  if (!elem || !Image_Foto.Picture || Image_Foto.Picture->Empty()) return false;
  // The last four characters are cut below as the extension, so "x.jpg" is first written as
  // "x_nuova.jpg".
  const std::string nome = CreaNomeFoto(ArchAtt2, elem);
  // A failed write must not leave the element with half a picture: write aside, then rename. The
  // extension tells the writer to make a JPEG whatever the picture came from.
  const std::string temp = nome.substr(0, nome.size() - 4) + "_nuova.jpg";
  bool ok = ForceDirectories(ExtractFilePath(nome));
  if (ok) {
    try {
      Image_Foto.Picture->SaveToFile(temp);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  ok = ok && (!FileExists(nome) || DeleteFile(nome)) && RenameFile(temp, nome);
  if (!ok) {
    DeleteFile(temp);
    MostraErrore("Impossibile salvare la foto nel file " + nome);
    return false;
  }
  return true;
}

void TFrameVsFt::Image_FotoClick(TObject*) {
  if (!FotoVisibile()) return;
  // The photo window gets a copy of the picture in memory, so one not yet saved for the element
  // can be enlarged too.
  const std::string temp = CreaNomeFotoTemp();
  Image_Foto.Picture->SaveToFile(temp);
  MostraFoto(temp);
}

void TFrameVsFt::CheckBox_VisFotoClick(TObject* Sender) {
  Image_Foto.Visible = CheckBox_VisFoto.Checked && Image_Foto.Picture && !Image_Foto.Picture->Empty();
  Fire(OnVisFoto, Sender);
}

std::string ScegliFileFoto(TOpenDialog& dlg, std::string& ultimaFoto) {
  dlg.Filter = "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg";
  if (!ultimaFoto.empty()) dlg.InitialDir = ExtractFilePath(ultimaFoto);
  dlg.FileName.clear();
  if (!dlg.Execute() || dlg.FileName.empty()) return "";
  // Remembered only after a confirmed choice: a cancelled dialog leaves the starting folder as it
  // was.
  ultimaFoto = dlg.FileName;
  return dlg.FileName;
}

std::string FotoDaAppunti() {
  // Both files have fixed names, so the caller has to load the returned one before the clipboard
  // is taken again.
  const TBitmap bmp = Clipboard().AsBitmap();
  if (bmp.Empty()) return "";
  const std::string jpg = PercorsoProgramma("Image.jpg");
  try {
    bmp.SaveToFile(PercorsoProgramma("Image.bmp"));
    bmp.SaveToJpegFile(jpg);
  } catch (const std::exception&) {
    MostraErrore("Impossibile salvare l'immagine degli appunti nel file " + jpg);
    return "";
  }
  return jpg;
}
