// The photo frame and the photo window: fitting and centring, the box that stops loading and zoom,
// damaged files, and the item photo by code.
#include "masterdata/qoVsFt.h"

#include <gtest/gtest.h>

#include "InserProva.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoCatImgForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "common/qoCartProg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"

namespace qortest {
namespace {

class FotoTest : public InserProva {
 protected:
  static ELEM* Aggiungi(RecArchivio* a, const std::string& codice) {
    return AggiungiElementoProva(a, {{1, codice}});
  }
  // A plain picture of w x h written as JPEG where the element's photo belongs.
  static void ScriviFoto(const std::string& nome, int w, int h) {
    ForceDirectories(ExtractFilePath(nome));
    TBitmap b(w, h);
    b.Canvas().Brush.Color = clBlue;
    b.Canvas().FillRect(Rect(0, 0, w, h));
    b.SaveToJpegFile(nome);
  }
};

TEST_F(FotoTest, PicturesAreFittedNeverEnlargedAndCentred) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, "FOTO1");
  struct Caso {
    int w, h;           // the picture
    int left, top;      // where it stands in the 220 x 220 panel
    int largo, alto;    // its size there
    bool stretch;
  } casi[] = {
      {100, 60, 60, 80, 100, 60, false},     // smaller: only centred
      {220, 440, 56, 2, 108, 216, true},     // as wide as the panel, taller: by height
      {440, 220, 2, 56, 216, 108, true},     // wider: by width
      {300, 300, 2, 2, 216, 216, true},      // equal excesses: by height
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScriviFoto(CreaNomeFoto(a, e), c.w, c.h);
    TFrameVsFt fr;
    ASSERT_EQ(fr.Panel_Foto.Width, 220);
    fr.LeggiFoto(a, e, true);
    ASSERT_TRUE(fr.Image_Foto.Visible);
    EXPECT_EQ(fr.Image_Foto.Picture->Width(), c.w);
    EXPECT_EQ(fr.Image_Foto.Left, c.left);
    EXPECT_EQ(fr.Image_Foto.Top, c.top);
    EXPECT_EQ(fr.Image_Foto.Width, c.largo);
    EXPECT_EQ(fr.Image_Foto.Height, c.alto);
    EXPECT_EQ(fr.Image_Foto.Stretch, c.stretch);
    EXPECT_EQ(fr.Image_Foto.AutoSize, !c.stretch);
    // Without centring the picture stands at its own size.
    fr.LeggiFoto(a, e, false);
    EXPECT_EQ(fr.Image_Foto.Width, c.w);
    EXPECT_FALSE(fr.Image_Foto.Stretch);
  }
}

TEST_F(FotoTest, TheBoxStopsLoadingAndZoom) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, "FOTO2");
  ScriviFoto(CreaNomeFoto(a, e), 50, 40);
  TFrameVsFt fr;
  int visti = 0;
  fr.OnVisFoto = [&](TObject*) { ++visti; };
  fr.CheckBox_VisFoto.Checked = false;
  EXPECT_EQ(visti, 1);
  fr.LeggiFoto(a, e, true);
  EXPECT_FALSE(fr.Image_Foto.Visible);
  EXPECT_TRUE(!fr.Image_Foto.Picture || fr.Image_Foto.Picture->Empty());
  fr.Image_Foto.Click();
  fr.Panel_Foto.Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCatImg").empty());
  EXPECT_FALSE(FileExists(CreaNomeFotoTemp()));
  // Ticked: loaded; a click hands the shown picture to the photo window through the temporary file.
  fr.CheckBox_VisFoto.Checked = true;
  fr.LeggiFoto(a, e, true);
  EXPECT_TRUE(fr.Image_Foto.Visible);
  int larghezza = 0;
  qortest::Script<TFormCatImg>([&](TFormCatImg& w) {
    larghezza = w.Image1.Picture ? w.Image1.Picture->Width() : 0;
    w.Image1.Click();
  });
  fr.Panel_Foto.Click();
  EXPECT_EQ(larghezza, 50);
  EXPECT_EQ(FotoVisualizzata.NomeFile, CreaNomeFotoTemp());
  // No element, or no file: hidden.
  fr.LeggiFoto(a, nullptr, true);
  EXPECT_FALSE(fr.Image_Foto.Visible);
  fr.LeggiFotoDaFile(dati + "manca.jpg");
  EXPECT_FALSE(fr.Image_Foto.Visible);
  fr.Image_Foto.Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormCatImg").size(), 1u);
}

TEST_F(FotoTest, ADamagedFileGivesAnEmptyHiddenPicture) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, "FOTO3");
  TFrameVsFt fr;
  ScriviFoto(CreaNomeFoto(a, e), 30, 30);
  fr.LeggiFoto(a, e, true);
  ASSERT_TRUE(fr.Image_Foto.Visible);
  for (const std::string& rotto : {std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF troncato"), std::string("testo")}) {
    WriteFileBytes(CreaNomeFoto(a, e), rotto);
    fr.LeggiFoto(a, e, true);
    EXPECT_FALSE(fr.Image_Foto.Visible);
    EXPECT_TRUE(fr.Image_Foto.Picture->Empty());
  }
  // The photo window on a damaged file stays empty.
  qortest::Script<TFormCatImg>([](TFormCatImg& w) {
    EXPECT_TRUE(!w.Image1.Picture || w.Image1.Picture->Empty());
    w.SpeedButton1.Click();  // fitting an empty window does nothing
  });
  MostraFoto(CreaNomeFoto(a, e));
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

// Moved and closed, the photo window keeps its place in a file of its own name, not in one every
// unnamed window would share.
TEST_F(FotoTest, TheMovedPhotoWindowKeepsItsPlaceInItsOwnFile) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, "FOTO5");
  ScriviFoto(CreaNomeFoto(a, e), 30, 30);
  qortest::Script<TFormCatImg>([](TFormCatImg& w) {
    w.SetBounds(w.Left + 10, w.Top + 10, w.Width - 20, w.Height - 20);
    w.ChiudiClick(nullptr);
  });
  MostraFoto(CreaNomeFoto(a, e));
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_TRUE(FileExists(dir + "FormCatImg.pos"));
  EXPECT_FALSE(FileExists(dir + ".pos"));
}

TEST_F(FotoTest, ThePhotoWindowTogglesFittedAndNaturalSize) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, "FOTO4");
  ScriviFoto(CreaNomeFoto(a, e), 1200, 300);
  qortest::Script<TFormCatImg>([](TFormCatImg& w) {
    EXPECT_EQ(w.Caption, "Visualizza Foto");
    EXPECT_FALSE(w.SpeedButton2.Visible);
    EXPECT_EQ(w.SpeedButton1.Hint, "Ingrandisci/Riduci");
    // Natural size first, centred (it overflows to the left).
    EXPECT_EQ(w.Image1.Width, 1200);
    EXPECT_EQ(w.Image1.Left, (w.ClientWidth() - 1200) / 2);
    w.Ingrandisci1->Click();
    EXPECT_TRUE(w.Image1.Stretch);
    EXPECT_EQ(w.Image1.Width, w.ClientWidth() - 4);
    EXPECT_EQ(w.Image1.Left, 2);
    w.SetBounds(w.Left, w.Top, 800, 600);  // a resize fits again
    EXPECT_EQ(w.Image1.Width, w.ClientWidth() - 4);
    w.Chiudi1->Click();
  });
  MostraFoto(CreaNomeFoto(a, e));
  // The fit mode lasts for the next opening.
  qortest::Script<TFormCatImg>([](TFormCatImg& w) {
    EXPECT_EQ(w.Image1.Width, w.ClientWidth() - 4);
    w.SpeedButton1.Click();
    EXPECT_EQ(w.Image1.Width, 1200);
    EXPECT_FALSE(w.Image1.Stretch);
  });
  MostraFoto(CreaNomeFoto(a, e));
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

TEST_F(FotoTest, ItemPhotoByCode) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, "FOTO5");
  ScriviFoto(CreaNomeFoto(a, e), 20, 20);
  a->PElemtr = e;
  EXPECT_FALSE(MostraFotoArticolo("NESSUNO"));
  EXPECT_EQ(a->PElemtr, nullptr);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCatImg").empty());
  EXPECT_TRUE(MostraFotoArticolo("foto5"));
  EXPECT_EQ(a->PElemtr, e);
  ASSERT_EQ(ModalDriver::ShownOf("TFormCatImg").size(), 1u);
  EXPECT_EQ(FotoVisualizzata.NomeFile, CreaNomeFoto(a, e));
}

// The element window shows the element's photo on its page "Foto"; "Zoom" opens it enlarged, and
// with "Foto" unticked it neither loads nor zooms.
TEST_F(FotoTest, TheElementWindowShowsAndZoomsThePhoto) {
  RecArchivio* a = ArchArticoli;
  a->DAT.GestFotoOk = true;
  a->DAT.VisFotoInsOk = true;
  ELEM* e = Aggiungi(a, "FOTO6");
  ELEM* senza = Aggiungi(a, "FOTO7");
  ScriviFoto(CreaNomeFoto(a, e), 60, 30);
  TFormInser& f = Apri(a, 0, e);
  ASSERT_TRUE(f.CheckBox_VisFoto.Checked);
  EXPECT_TRUE(f.Image_Foto.Visible);
  EXPECT_EQ(f.Image_Foto.Picture->Width(), 60);
  ModalDriver::Script("TFormCatImg", [](TForm& w) { w.ModalResult = mrCancel; });
  f.Button_FotoZoom.Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormCatImg").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormNonDisp").size(), 0u);
  f.CheckBox_VisFoto.Checked = false;
  EXPECT_FALSE(f.Image_Foto.Visible);
  f.Button_FotoZoom.Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormCatImg").size(), 1u);
  // Another element without a photo: nothing shows.
  f.CheckBox_VisFoto.Checked = true;
  f.ElementoCorrente = senza;
  f.RecordBuffer = senza->STR_ELEM.s;
  f.CaricaCampiGriglie();
  EXPECT_FALSE(f.Image_Foto.Visible);
}

// "Inserisci" takes a JPEG chosen in the dialog, "Incolla" the clipboard's picture; either is written
// as the element's photo file when the element is saved, and only while "Foto" is ticked.
TEST_F(FotoTest, TheElementWindowInsertsAndPastesAPhoto) {
  RecArchivio* a = ArchArticoli;
  a->DAT.GestFotoOk = true;
  a->DAT.VisFotoInsOk = true;
  ELEM* e = Aggiungi(a, "FOTO8");
  const std::string scelta = dati + "scelta/foto.jpg";
  ScriviFoto(scelta, 400, 100);
  TFormInser& f = Apri(a, ModoElemModifica, e);
  ASSERT_TRUE(f.Button_FotoIns.Visible);
  // The page "Foto" is offered, and comes back first once it was the last side page shown.
  ASSERT_TRUE(f.TabSheet_Foto.TabVisible);
  EXPECT_EQ(f.PageControl2.ActivePage, &f.TabSheet_Help);
  f.PageControl2.ActivePage = &f.TabSheet_Foto;
  f.PageControl2Change(&f.PageControl2);
  Apri(a, ModoElemModifica, e);
  EXPECT_EQ(f.PageControl2.ActivePage, &f.TabSheet_Foto);
  std::string cartella;
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& c) {
    auto& d = static_cast<TOpenDialog&>(c);
    EXPECT_NE(d.Filter.find("*.jpg;*.jpeg"), std::string::npos);
    d.FileName = scelta;
    return true;
  });
  f.Button_FotoIns.Click();
  EXPECT_TRUE(f.FotoCambiata);
  ASSERT_TRUE(f.Image_Foto.Visible);
  EXPECT_EQ(f.Image_Foto.Picture->Width(), 400);
  EXPECT_TRUE(f.Image_Foto.Stretch);  // wider than the panel: fitted
  EXPECT_FALSE(FileExists(CreaNomeFoto(a, e)));
  ASSERT_TRUE(f.SalvaDati(false, false));
  EXPECT_FALSE(f.FotoCambiata);
  TPicture letta;
  ASSERT_TRUE(letta.TryLoadFromFile(CreaNomeFoto(a, e)));
  EXPECT_EQ(letta.Width(), 400);
  EXPECT_EQ(letta.Kind(), TGraphicKind::Jpeg);
  // The next dialog opens where the last picture was chosen; cancelled, nothing changes.
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& c) {
    cartella = static_cast<TOpenDialog&>(c).InitialDir;
    return false;
  });
  f.Button_FotoIns.Click();
  EXPECT_EQ(cartella, dati + "scelta/");
  EXPECT_FALSE(f.FotoCambiata);

  // Pasting: no picture in the clipboard warns only from the button.
  Clipboard().SetAsText("testo");
  f.Button_FotoIncClick(nullptr);
  EXPECT_EQ(Mostrati("non \u00e8 compatibile"), 0);
  f.Button_FotoInc.Click();
  EXPECT_EQ(Mostrati("L\u2019immagine contenuta negli appunti non \u00e8 compatibile"), 1);
  EXPECT_FALSE(f.FotoCambiata);
  TBitmap b(30, 20);
  b.Canvas().Brush.Color = clRed;
  b.Canvas().FillRect(Rect(0, 0, 30, 20));
  Clipboard().SetAsBitmap(b);
  f.Button_FotoInc.Click();
  EXPECT_TRUE(f.FotoCambiata);
  EXPECT_TRUE(FileExists(PercorsoProgramma("Image.bmp")));
  EXPECT_TRUE(FileExists(PercorsoProgramma("Image.jpg")));
  EXPECT_EQ(f.Image_Foto.Width, 30);  // smaller than the panel: kept at its size
  // With "Foto" unticked the pasted picture is not written over the photo.
  f.CheckBox_VisFoto.Checked = false;
  ASSERT_TRUE(f.SalvaDati(false, false));
  ASSERT_TRUE(letta.TryLoadFromFile(CreaNomeFoto(a, e)));
  EXPECT_EQ(letta.Width(), 400);
  f.CheckBox_VisFoto.Checked = true;
  f.Button_FotoInc.Click();
  ASSERT_TRUE(f.SalvaDati(false, false));
  ASSERT_TRUE(letta.TryLoadFromFile(CreaNomeFoto(a, e)));
  EXPECT_EQ(letta.Width(), 30);
  Clipboard().Clear();
}

}  // namespace
}  // namespace qortest
