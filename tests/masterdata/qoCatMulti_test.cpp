// The photo catalogue: pages of cells, the cell texts, shrinking texts, photos fitted in their
// cells, the click that chooses one element, the parameters file and the print of every element.
#include <cmath>

#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "masterdata/qoCatMulti.h"
#include "masterdata/qoCatMultiForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"

namespace {

// Drives the photo catalogue over an items archive built in memory. SetUp prepares a fresh
// descriptor, each test hangs its elements on that descriptor's chain, and a script registered
// with ModalDriver before MostraCatalogoFoto acts inside the modal window. The scripts read the
// result from the global Catalogo (cells, view, print layout) as well as from the window's
// controls, so a check on the cells has to follow the call that lays the page out.
class CatalogoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetPrintHeadless(true);
    SetPrintFolder(dir);
    NuovoArchivio();
  }
  void NuovoArchivio() {
    // Items: code (10), barcode (13), description (30), price 1 (8), price 2 (8).
    ArchArticoli = new RecArchivio;
    // A second pointer to the global descriptor: both must change together, so a test that wants a
    // new archive goes through NuovoArchivio.
    a = ArchArticoli;
    a->TipoArc7 = AArticoli78;
    a->NOME_ARCH7 = "ARTICOLI";
    a->DAT.TipoArchArticoliOk = true;
    a->Arita = 5;
    const int lung[] = {0, 10, 13, 30, 8, 8};
    // Field starts count from 1 and follow one another without gaps: 1, 11, 24, 54 and 62, for a
    // record of 69 characters.
    int inizio = 1;
    for (int i = 1; i <= 5; ++i) {
      a->DatiCampi[static_cast<size_t>(i)].InizioCampo = inizio;
      a->DatiCampi[static_cast<size_t>(i)].LunghCampo = lung[i];
      inizio += lung[i];
    }
    // The first three slots match the field numbers, but the two prices sit in slots 6 and 7 while
    // being fields 4 and 5.
    a->DAT.CorrCampiDef[1] = 1, a->DAT.CorrCampiDef[2] = 2, a->DAT.CorrCampiDef[3] = 3;
    a->DAT.CorrCampiDef[6] = 4, a->DAT.CorrCampiDef[7] = 5;
  }
  void TearDown() override {
    ResetPrinter();
    ArchiviTest::TearDown();
  }
  ELEM* Elemento(int n, const std::string& prezzo2 = "") {
    // Pads with blanks, or cuts, to exactly the field's length. One field of the wrong length
    // would shift every field after it away from its InizioCampo.
    auto campo = [](std::string s, size_t l) {
      s.resize(l, ' ');
      return s;
    };
    const std::string t = campo("A" + std::to_string(n), 10) + campo("800" + std::to_string(n), 13) +
                          campo("Articolo " + std::to_string(n), 30) + campo("1,50", 8) + campo(prezzo2, 8);
    ELEM* e = AccodaElemento(a, nullptr, n, n, t);
    e->ValidoSel = true;
    // Only the first element added becomes PElemtr. MostraCatalogoFoto opens no window while this
    // pointer is null.
    if (!a->PElemtr) a->PElemtr = e;
    return e;
  }
  void Elementi(int n) {
    for (int i = 1; i <= n; ++i) Elemento(i);
  }
  RecArchivio* a = nullptr;
};

// Four columns by three rows give 12 cells, so the 13th element needs a second page; with 0 rows
// the page has 4 x 4 = 16 places and holds all 13.
TEST_F(CatalogoTest, PagesOfFourByThree) {
  struct Caso {
    int scelti, righe;
    bool pagine;       // the page buttons shown
    size_t celle;      // cells of the first page
    size_t seconda;    // cells of the next page, 0 when there is none
  } casi[] = {
      {12, 3, false, 12, 0},
      {13, 3, true, 12, 1},
      {13, 0, false, 13, 0},  // "Righe" 0: one page of 4 rows
      {1, 3, false, 1, 0},
  };
  for (const auto& c : casi) {
    // The old descriptor is released before NuovoArchivio overwrites the global pointer, and
    // numbering restarts at 1 for each case.
    LiberaDescrittoriArchivi();
    NuovoArchivio();
    Elementi(c.scelti);
    bool pagine = true;
    // Left at 0 if the script never ran, which fails every case, since each expects at least one
    // cell.
    size_t celle = 0, seconda = 0;
    std::string contatore;
    ModalDriver::Script("TFormCatMulti", [&](TForm& f) {
      auto& w = static_cast<TFormCatMulti&>(f);
      w.SpinEdit_ColV.Value = 4;
      w.SpinEdit_RigV.Value = c.righe;
      // Lays the page out again with the columns and rows just set; the cells and buttons read
      // below belong to this layout.
      w.MostraPaginaCatalogo();
      pagine = w.Button_Succ.Visible;
      EXPECT_EQ(w.Button_Prec.Visible, pagine);
      EXPECT_FALSE(w.Button_Prec.Enabled);
      celle = Catalogo.Celle.size();
      if (w.Button_Succ.Enabled) {
        w.Button_SuccClick(nullptr);
        seconda = Catalogo.Celle.size();
        EXPECT_EQ(Catalogo.Celle[0].Elemento->CodiceInt, 13);
        EXPECT_TRUE(w.Button_Prec.Enabled);
        EXPECT_FALSE(w.Button_Succ.Enabled);
        contatore = w.Label_Contatore.Caption;
      }
      w.BitBtn_Chiudi.Click();
    });
    // Closing with BitBtn_Chiudi chooses nothing, hence false; a click on a cell gives true.
    EXPECT_FALSE(catalogo::MostraCatalogoFoto(a, true));
    EXPECT_EQ(pagine, c.pagine) << c.scelti << " " << c.righe;
    EXPECT_EQ(celle, c.celle) << c.scelti << " " << c.righe;
    EXPECT_EQ(seconda, c.seconda) << c.scelti << " " << c.righe;
    if (c.seconda) {
      EXPECT_EQ(contatore, "13/13");
    }
  }
}

// The five boxes are, in order, code, barcode, description, first price and second price. The
// description alone goes to the second line, and the texts for a cell without a photo ignore the
// boxes.
TEST_F(CatalogoTest, CellTextsFollowTheBoxes) {
  ELEM* e = Elemento(7, "2,00");
  struct Caso {
    std::array<bool, 5> caselle;
    const char* riga1;
    const char* riga2;
  } casi[] = {
      {{true, false, true, true, false}, "A7  - E  1,50", "Articolo 7"},
      {{true, true, false, true, true}, "A7  - 8007  - E  1,50 /  e  2,00", ""},
      {{false, false, false, false, false}, "", ""},
  };
  for (const auto& c : casi) {
    const RecTestiCella t = TestiCellaCatalogo(a, e, c.caselle);
    EXPECT_EQ(t.Riga1, c.riga1);
    EXPECT_EQ(t.Riga2, c.riga2);
    EXPECT_EQ(t.SenzaFoto1, "A7");
    EXPECT_EQ(t.SenzaFoto2, "Articolo 7");
  }
}

TEST_F(CatalogoTest, TooWideTextShrinksDownToFivePoints) {
  TBitmap b(400, 100);
  TCanvas& c = b.Canvas();
  c.Font.Name = "Arial";
  // The result is the font size used, with 0 for a blank text that needs no drawing.
  EXPECT_EQ(ScriviTestoCella(c, "  ", 0, 0, 100, 20, 12), 0);
  EXPECT_EQ(ScriviTestoCella(c, "Corto", 0, 0, 200, 20, 12), 12);
  const int media = ScriviTestoCella(c, "Un testo abbastanza lungo", 0, 0, 100, 20, 12);
  EXPECT_LT(media, 12);
  EXPECT_GE(media, 5);
  // Measures with the font the call left on the canvas, so it has to come before the next
  // ScriviTestoCella. One pixel over the 100 of the cell is accepted.
  EXPECT_LE(c.TextWidth("Un testo abbastanza lungo"), 101);
  // This text does not fit at 5 points either: the size stops there instead of shrinking further.
  EXPECT_EQ(ScriviTestoCella(c, std::string(200, 'W'), 0, 0, 100, 20, 12), 5);
}

TEST_F(CatalogoTest, PhotoTwiceTheCellWidthIsDrawnAtHalfSizeCentred) {
  RecImpaginazioneCatalogo l;
  l.Larghezza = 100;
  l.AltezzaFoto = 75;
  l.AltezzaRiga = 12;
  TBitmap foto(200, 40);
  const std::string file = dir + "foto.png";
  foto.SaveToPngFile(file);
  TBitmap pagina(300, 200);
  TRect r;
  // The scale is the smaller of 100/200 and 75/40, so 0.5: the 200 x 40 photo becomes 100 x 20.
  // The spare height gives (75 - 20) / 2 = 27, and the top is 20 + 27 + 1 = 48.
  DisegnaCellaCatalogo(pagina.Canvas(), l, 10, 20, {}, file, false, &r);
  EXPECT_EQ(r.Right - r.Left, 100);
  EXPECT_EQ(r.Bottom - r.Top, 20);
  EXPECT_EQ(r.Left, 10 + 0 + 1);
  EXPECT_EQ(r.Top, 20 + (75 - 20) / 2 + 1);
  // On screen the rectangle is 3 pixels shorter; a file that is no picture is no photo.
  DisegnaCellaCatalogo(pagina.Canvas(), l, 10, 20, {}, file, true, &r);
  EXPECT_EQ(r.Bottom - r.Top, 17);
  qortest::WriteFileBytes(dir + "rotta.jpg", "non una foto");
  DisegnaCellaCatalogo(pagina.Canvas(), l, 10, 20, {"", "", "A", "B"}, dir + "rotta.jpg", true, &r);
  // r still held the previous photo's rectangle, so a width of 0 shows that this call wrote it.
  EXPECT_EQ(r.Right - r.Left, 0);
}

TEST_F(CatalogoTest, ClickChoosesThatElementAlone) {
  Elementi(6);
  ModalDriver::Script("TFormCatMulti", [&](TForm& f) {
    auto& w = static_cast<TFormCatMulti&>(f);
    // Protects the use of Celle[2] below; a failed ASSERT here leaves the script only, not the
    // whole test.
    ASSERT_GE(Catalogo.Celle.size(), 3u);
    // Outside every cell: nothing.
    w.Image1MouseDown(nullptr, mbLeft, 0, 0, 10000);
    EXPECT_EQ(w.ModalResult, mrNone);
    const RecCellaCatalogo c = Catalogo.Celle[2];
    // Five pixels inside the third cell, which shows element 3. The click itself ends the window,
    // so the script presses no button.
    w.Image1MouseDown(nullptr, mbLeft, 0, c.Sinistra + 5, c.Alto + 5);
  });
  EXPECT_TRUE(catalogo::MostraCatalogoFoto(a, false));
  int scelti = 0;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    scelti += e->ValidoSel;
    // The choice must reach both flags of every element, the three that were not clicked on
    // included.
    EXPECT_EQ(e->ValidoSel, e->ValidoGrd);
  }
  EXPECT_EQ(scelti, 1);
  ASSERT_NE(a->PElemtr, nullptr);
  EXPECT_EQ(a->PElemtr->CodiceInt, 3);
  EXPECT_TRUE(a->PElemtr->ValidoSel);
  // No first chosen element: false and no window.
  a->PElemtr = nullptr;
  EXPECT_FALSE(catalogo::MostraCatalogoFoto(a, false));
  // Still the one window of the first call: the second call returned before opening any.
  EXPECT_EQ(ModalDriver::ShownOf("TFormCatMulti").size(), 1u);
}

TEST_F(CatalogoTest, ParametersFileReadAndWritten) {
  Elementi(2);
  const std::string file = dir + "ARTICOLI-CatMult.dat";
  // A font size of 40 is used as 30.
  qortest::WriteFileBytes(file, qortest::JoinLines({"3", "40", "2", "1", "0", "1", "0", "1", "6", "9", "0", "1", "1",
                                                    "1", "1", " ", "#FineDati#"}));
  bool stampa = true;
  std::string caption;
  ModalDriver::Script("TFormCatMulti", [&](TForm& f) {
    auto& w = static_cast<TFormCatMulti&>(f);
    stampa = w.Button_Stampa.Visible;
    caption = w.CheckBox_CodArtV.Caption;
    EXPECT_FALSE(w.CheckBox_CodBarV.Checked);
    EXPECT_TRUE(w.CheckBox_Prezzo2V.Checked);
    EXPECT_EQ(w.SpinEdit_ColS.Value, 6);
    EXPECT_FALSE(w.CheckBox_CodArtS.Checked);
    // The limit on the font size is checked in Catalogo.Vista, which is filled when the page is
    // laid out.
    w.MostraPaginaCatalogo();
    EXPECT_EQ(Catalogo.Vista.DimensioneFont, 30);
    EXPECT_EQ(Catalogo.Vista.Colonne, 3);
    w.SpinEdit_DimV.Value = 10;
  });
  catalogo::MostraCatalogoFoto(a, false);
  // With false as second argument the print button is hidden; stampa started as true, so the value
  // comes from the window.
  EXPECT_FALSE(stampa);
  std::vector<std::string> righe = {"3", "10", "2", "1", "0", "1", "0", "1", "6", "9", "0", "1", "1", "1", "1"};
  // The file is written with twenty blank lines before the end mark, although the one read had a
  // single blank line.
  for (int i = 0; i < 20; ++i) righe.push_back(" ");
  righe.push_back("#FineDati#");
  EXPECT_EQ(qortest::ReadFileBytes(file), qortest::JoinLines(righe));
  // A bad number is reported and the window still opens.
  qortest::WriteFileBytes(file, qortest::JoinLines({"x", "8", "3"}));
  // The message opens before the catalogue window, and both scripts must be registered before the
  // call.
  ModalDriver::Script("TFormDomand", [](TForm&) {});
  ModalDriver::Script("TFormCatMulti", [](TForm&) {});
  catalogo::MostraCatalogoFoto(a, false);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
}

TEST_F(CatalogoTest, PrintingMoreThanTwelveHundredPrintsThemAll) {
  Elementi(1300);
  int pagine = 0;
  std::string contatore;
  ModalDriver::Script("TFormCatMulti", [&](TForm& f) {
    auto& w = static_cast<TFormCatMulti&>(f);
    // The window counts no further than kMaxCatalogo, while the print below must still cover all
    // 1300 elements.
    EXPECT_EQ(Catalogo.Conteggio, kMaxCatalogo);
    w.SpinEdit_ColS.Value = 10;
    // Registered before the click, because the print dialog opens inside it; true stands for a
    // confirmed dialog.
    ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
    w.Button_StampaClick(nullptr);
    contatore = w.Label_Contatore.Caption;
  });
  catalogo::MostraCatalogoFoto(a, true);
  EXPECT_EQ(contatore, "Stampa effettuata");
  ASSERT_EQ(PrintJobs().size(), 1u);
  pagine = PrintJobs()[0].Pages;
  // The rows of a sheet are worked out by the print, so they can be read only after it.
  const int perFoglio = 10 * Catalogo.Stampa.Righe;
  ASSERT_GT(perFoglio, 0);
  // Rounds up so that a part-filled last sheet counts: at 70 cells a sheet, (1300 + 69) / 70 gives
  // 19.
  EXPECT_EQ(pagine, (1300 + perFoglio - 1) / perFoglio);
}

}  // namespace
