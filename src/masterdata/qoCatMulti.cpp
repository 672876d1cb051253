/*
 * Shows the chosen elements of an archive as a grid of photo cells, on screen page by page or on
 * the printer. MostraCatalogoFoto resets the global Catalogo, counts the elements, loads the saved
 * parameters and runs the window; it returns whether a photo was clicked. The screen and the
 * printer each have a layout record in Catalogo, but share the code that places a cell, composes
 * its texts and draws it. Drawing a page also records its cells, which the mouse handler searches
 * to find the clicked element. The layout must therefore be computed before drawing, and a page
 * drawn before clicks can be resolved.
 */
#include "masterdata/qoCatMulti.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoScNfil.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCatMultiForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// Shared by the window, the screen layout and the printout. Conteggio, Scostamento and Celle
// describe the current run, while ColonneVista carries the column count over to the next one.
RecCatalogo Catalogo;

void AzzeraCatalogo() { Catalogo = {}; }

namespace qoCatMulti {
namespace {

// The spin edits accept 1 to 72, but the catalogue draws only with sizes from 4 to 30: a 2 becomes
// 4 and a 72 becomes 30.
int DimensioneCatalogo(int d) { return std::clamp(d, 4, 30); }

std::string CampoCatalogo(const RecArchivio* a, const ELEM* e, int d) {
  std::string v;
  LeggiCampoDefElemento(a, e, d, v);
  return TogliSpazi(v);
}

// Measures on a canvas of its own, because the page bitmap can be created only once the row height
// is known.
int AltezzaRigaCatalogo(const TFont& font, double fattore) {
  TCanvas c;
  c.Font = font;
  return static_cast<int>(Round(c.TextHeight("W") * fattore));
}

// Elements chosen from PElemtr on, in list order.
template <class F>
void PerOgniScelto(const RecArchivio* a, F&& f) {
  // The walk starts at PElemtr, not at the head of the list, so chosen elements before it are left
  // out of the count, the pages and the printout alike. A callback that returns false ends the
  // walk.
  for (ELEM* e = a ? a->PElemtr : nullptr; e; e = e->Psucc)
    if (e->ValidoSel && !f(e)) return;
}

std::string NomeParametriCatalogo(const RecArchivio* a) {
  // An empty name means that there is no parameter file; loading and saving both return at once on
  // it.
  if (!a || TogliSpazi(a->NOME_ARCH7).empty()) return {};
  return PercorsoProgramma(a->NOME_ARCH7 + "-CatMult.dat");
}

std::string ContatoreCatalogo(int n) { return FormattaNumero(1, true, n); }

}  // namespace
}  // namespace qoCatMulti

// Turns the cell number i, counted from 1 within the page, into the top left corner of the cell,
// filling rows from left to right. With 4 columns and 3 rows, i = 6 gives column 5 % 4 = 1 and row
// 5 / 4 = 1, both counted from 0. With no rows the modulus is 1 and a falls back to 1, so the
// element lands in the first cell.
void PosizioneCellaCatalogo(const RecImpaginazioneCatalogo& l, int i, int& x, int& y) {
  const int celle = l.Colonne * l.Righe;
  int a = i % (celle + 1);
  if (a <= 0) a = 1;
  const int colonne = std::max(1, l.Colonne);
  x = (a - 1) % colonne * l.PassoX + l.PrimoX;
  y = (a - 1) / colonne * l.PassoY + l.PrimoY;
}

// Composes the two text lines of a cell. The flags in k stand in the order of CaselleVista and
// CaselleStampa: the first two and the last two feed Riga1, the third feeds Riga2. The archive and
// the element must not be null.
RecTestiCella TestiCellaCatalogo(const RecArchivio* a, const ELEM* e, const std::array<bool, 5>& k) {
  RecTestiCella t;
  std::string p, c, d;
  if (a->DAT.TipoArchArticoliOk) {
    const std::string f6 = qoCatMulti::CampoCatalogo(a, e, 6), f7 = qoCatMulti::CampoCatalogo(a, e, 7);
    if (k[3] && !f6.empty()) p = "E " + std::string(" ") + f6;
    if (k[4] && !f7.empty()) p += " / " + std::string(" ") + "e " + " " + f7;
    if (k[0]) c = qoCatMulti::CampoCatalogo(a, e, 1);
    if (k[1]) c = (c.empty() ? std::string() : c + " " + " - ") + qoCatMulti::CampoCatalogo(a, e, 2);
    if (k[2]) d = qoCatMulti::CampoCatalogo(a, e, 3);
    // The texts that replace a missing photo do not depend on the check boxes, so a cell without a
    // photo can still be recognised when its lines are switched off.
    t.SenzaFoto1 = qoCatMulti::CampoCatalogo(a, e, 1);
    t.SenzaFoto2 = qoCatMulti::CampoCatalogo(a, e, 3);
  } else {
    // Other archives take the same five flags from fields 4, 5, 1, 8 and 9; MostraCatalogoFoto
    // labels the check boxes from the same numbers, so the two must change together.
    const std::string f9 = qoCatMulti::CampoCatalogo(a, e, 9);
    if (k[3]) p = qoCatMulti::CampoCatalogo(a, e, 8);
    if (k[4] && !f9.empty()) p = TogliSpazi(p + "  P.IVA " + " " + f9);
    if (k[2]) d = qoCatMulti::CampoCatalogo(a, e, 1);
    if (k[0]) c = qoCatMulti::CampoCatalogo(a, e, 4);
    if (k[1]) c = TogliSpazi(c + "  " + qoCatMulti::CampoCatalogo(a, e, 5));
    t.SenzaFoto1 = qoCatMulti::CampoCatalogo(a, e, 1);
    t.SenzaFoto2 = qoCatMulti::CampoCatalogo(a, e, 2);
  }
  t.Riga1 = (c.empty() ? std::string() : c + " " + " - ") + p;
  t.Riga2 = d;
  return t;
}

// Writes a text centred in the rectangle, lowering the font size until it fits. Returns the size
// used, or 0 for a blank text. The canvas keeps the reduced size, so each call sets its own
// starting size first.
int ScriviTestoCella(TCanvas& c, const std::string& testo, int x1, int y1, int x2, int y2, int dimensione) {
  const std::string t = TogliSpazi(testo);
  if (t.empty()) return 0;
  c.Font.Size = dimensione;
  const int larghezza = x2 - x1 + 1;
  while (c.Font.Size >= 6 && c.TextWidth(t) > larghezza) c.Font.Size = c.Font.Size - 1;
  // Measured only now, since the loop may have changed the font. It stops once the text fits or
  // the size has dropped to 5; a starting size of 4 or 5 is not reduced at all.
  const int w = c.TextWidth(t), h = c.TextHeight(t);
  const int y = y1 + (y2 - y1 - h + 1) / 2;
  // A text that is still too wide starts 3 pixels from the left edge instead of being centred, so
  // that its beginning stays readable.
  const int x = w <= larghezza ? x1 + (larghezza - w) / 2 : x1 + 3;
  c.Brush.Style = bsClear;
  c.TextRect(TRect{x1, y1, x2, y2}, x, y, t);
  return c.Font.Size;
}

// Draws one cell: the frame, the photo or its replacement texts, and the two lines below. The
// layout and the position come from the caller, so the same code serves bitmap and printer. When
// rettangolo is given it receives the area of the drawn photo, or an empty rectangle if there was
// none.
void DisegnaCellaCatalogo(TCanvas& c, const RecImpaginazioneCatalogo& l, int x, int y, const RecTestiCella& testi,
                          const std::string& fileFoto, bool schermo, TRect* rettangolo) {
  const int w = l.Larghezza, h = l.AltezzaFoto, L = l.AltezzaRiga;
  if (rettangolo) *rettangolo = TRect{};
  c.Brush.Style = bsClear;
  c.Pen.Color = clBlack;
  // The frame lies just outside the cell and encloses the photo area plus two text rows.
  c.Rectangle(x - 1, y - 1, x + w + 2, y + h + 2 * L + 1);
  TPicture foto;
  // A missing file or one that is not a picture counts as no photo.
  const bool conFoto = !fileFoto.empty() && FileExists(fileFoto) && foto.TryLoadFromFile(fileFoto) && !foto.Empty();
  if (conFoto) {
    // Fits the photo into its area without distortion. An area of 200 x 150 and a photo of 800 x
    // 400 give min(0.25, 0.375) = 0.25, so 200 x 100, centred with 25 pixels above and below.
    // Truncating keeps the result from exceeding the area, and small photos are enlarged.
    const double s = std::min(static_cast<double>(w) / foto.Width(), static_cast<double>(h) / foto.Height());
    const int fw = static_cast<int>(std::trunc(foto.Width() * s)), fh = static_cast<int>(std::trunc(foto.Height() * s));
    const int sx = x + (w - fw) / 2 + 1, sy = y + (h - fh) / 2 + 1;
    const TRect r{sx, sy, sx + fw, sy + fh - (schermo ? 3 : 0)};
    c.StretchDraw(r, foto);
    if (rettangolo) *rettangolo = r;
  } else {
    // The replacement texts take the second and third quarter of the photo area, three points
    // larger than the lines below. With h = 100 they lie between y + 25 and y + 50 and between y +
    // 50 and y + 75.
    ScriviTestoCella(c, testi.SenzaFoto1, x, y + h / 4, x + w - 3, y + 2 * (h / 4), l.DimensioneFont + 3);
    ScriviTestoCella(c, testi.SenzaFoto2, x, y + 2 * (h / 4), x + w - 3, y + 3 * (h / 4), l.DimensioneFont + 3);
  }
  ScriviTestoCella(c, testi.Riga1, x, y + h, x + w, y + h + L, l.DimensioneFont);
  ScriviTestoCella(c, testi.Riga2, x, y + h + L, x + w, y + h + 2 * L, l.DimensioneFont);
}

// Computes the screen layout from the spin edits and the panel width, then creates a blank bitmap
// of the page's size. MostraPaginaCatalogo calls it before each drawing, so changed parameters or
// a new window width take effect there.
void ImpaginaCatalogo(TFormCatMulti& f) {
  RecImpaginazioneCatalogo& l = Catalogo.Vista;
  const int C = std::max(1, static_cast<int>(f.SpinEdit_ColV.Value));
  const int A = f.Panel_Pagina.ClientWidth() - 21;
  l.Colonne = C;
  // With A = 800 and 4 columns a cell is 196 wide, the spare 16 pixels give trunc(16 / 3) = 5
  // between cells and the step is 200. The cells then start at 1, 201, 401 and 601.
  l.Larghezza = A / C - 4;
  const int spazio = C == 1 ? 0 : static_cast<int>(std::trunc(static_cast<double>(A - l.Larghezza * C) / (C - 1)));
  l.PassoX = spazio + l.Larghezza - 1;
  l.AltezzaFoto = static_cast<int>(Round(l.Larghezza * 0.75));
  l.PrimoX = l.PrimoY = 1;
  l.DimensioneFont = qoCatMulti::DimensioneCatalogo(f.SpinEdit_DimV.Value);
  TFont font = f.FontVis.Font;
  font.Size = l.DimensioneFont;
  l.AltezzaRiga = qoCatMulti::AltezzaRigaCatalogo(font, 1.01);
  // Adding 0.49 before rounding gives the rows needed for all elements, rounded up: 9 elements in
  // 4 columns give 2.74 and so 3 rows, 8 give 2.49 and so 2. This holds for up to 20 columns, the
  // limit of the spin edit.
  int R = static_cast<int>(Round(static_cast<double>(Catalogo.Conteggio) / C + 0.49));
  const int righe = f.SpinEdit_RigV.Value;
  // The setting can only lower the number of rows, and 0 leaves all elements on one page.
  if (righe > 0 && righe < R) R = righe;
  l.Righe = std::max(1, R);
  // Two text rows need 2 row heights; the extra 0.4 becomes the gap below the cell. A row height
  // of 15 and a photo height of 147 give 183 for each grid row.
  l.AltezzaPagina = static_cast<int>(Round(l.AltezzaRiga * 2.4 + l.AltezzaFoto)) * l.Righe;
  l.PassoY = static_cast<int>(Round(static_cast<double>(l.AltezzaPagina) / l.Righe));
  auto pagina = std::make_shared<TPicture>();
  pagina->Bitmap().SetSize(std::max(1, A + 3), std::max(1, l.AltezzaPagina));
  f.Image1.Picture = pagina;
  f.Image1.SetBounds(0, 0, std::max(1, A + 3), std::max(1, l.AltezzaPagina));
  // Both buttons are shown as soon as one of them can be used, and both are hidden when everything
  // fits on one page. With 30 elements, pages of 12 and an offset of 12, 24 < 30 still allows a
  // next page.
  f.Button_Prec.Enabled = Catalogo.Scostamento > 0;
  f.Button_Succ.Enabled = C * l.Righe + Catalogo.Scostamento < Catalogo.Conteggio;
  const bool pagine = f.Button_Prec.Enabled || f.Button_Succ.Enabled;
  f.Button_Prec.Visible = pagine;
  f.Button_Succ.Visible = pagine;
}

void TFormCatMulti::MostraPaginaCatalogo() {
  Screen->SetCursor(crHourGlass);
  try {
    ImpaginaCatalogo(*this);
    const RecImpaginazioneCatalogo& l = Catalogo.Vista;
    Catalogo.Celle.clear();
    // The canvas must be fetched after ImpaginaCatalogo, which replaces the bitmap.
    TCanvas& c = Image1.Picture->Bitmap().Canvas();
    c.Font = FontVis.Font;
    const auto caselle = CaselleVista();
    const int celle = l.Colonne * l.Righe;
    int j = 0, i = 0;
    qoCatMulti::PerOgniScelto(Catalogo.Archivio, [&](ELEM* e) {
      // j counts all chosen elements and i only those drawn here. With an offset of 12 the
      // thirteenth element becomes cell 1.
      if (++j <= Catalogo.Scostamento) return true;
      ++i;
      int x, y;
      PosizioneCellaCatalogo(l, i, x, y);
      DisegnaCellaCatalogo(c, l, x, y, TestiCellaCatalogo(Catalogo.Archivio, e, caselle),
                           CreaNomeFoto(Catalogo.Archivio, e), true);
      // Kept for Image1MouseDown, which has only the pointer position to find the element by.
      Catalogo.Celle.push_back({x, y, e});
      Label_Contatore.Caption = qoCatMulti::ContatoreCatalogo(i + Catalogo.Scostamento) + "/" + qoCatMulti::ContatoreCatalogo(Catalogo.Conteggio);
      // Ends the walk once the page is full, so elements of later pages do not have their photos
      // loaded.
      return i < celle;
    });
    // The cells were drawn straight onto the bitmap, so the picture has to be told of the change
    // before the control repaints.
    Image1.Picture->Bitmap().BitsChanged();
    Image1.Invalidate();
    Screen->SetCursor(crDefault);
  } catch (const std::exception&) {
    Screen->SetCursor(crDefault);
    MostraErrore("Errore durante la visualizzazione");
  }
}

// Prints the chosen elements from PElemtr on, whatever page the screen shows. It has its own
// layout, columns, font size and check boxes, and leaves the screen's layout and cells alone.
// Nothing happens when the print dialog is cancelled.
void StampaCatalogo(TFormCatMulti& f) {
  if (!f.PrintDialog1.Execute()) return;
  TPrinter& p = Printer();
  try {
    p.Title = f.Caption;
    p.BeginDoc();
    Screen->SetCursor(crHourGlass);
    TCanvas& c = p.Canvas();
    RecImpaginazioneCatalogo& l = Catalogo.Stampa;
    c.Font = f.FontVis.Font;
    c.Font.Size = l.DimensioneFont = qoCatMulti::DimensioneCatalogo(f.SpinEdit_DimS.Value);
    c.Font.Color = clBlack;
    // Margins of 4% at the top and 5% at the left; H and W are what remains of the page.
    const int T = static_cast<int>(Round(p.PageHeight() * 0.04)), H = p.PageHeight() - T;
    const int M = static_cast<int>(Round(p.PageWidth() * 0.05)), W = p.PageWidth() - M;
    const int C = std::max(1, static_cast<int>(f.SpinEdit_ColS.Value));
    l.Colonne = C;
    // With W = 1900 and 5 columns a cell is 377 wide and the step is trunc(15 / 4) + 377 = 380.
    l.Larghezza = W / C - 3;
    l.PassoX = C == 1 ? l.Larghezza
                      : static_cast<int>(std::trunc(static_cast<double>(W - l.Larghezza * C) / (C - 1))) + l.Larghezza;
    l.AltezzaFoto = static_cast<int>(Round(l.Larghezza * 0.75));
    l.AltezzaRiga = static_cast<int>(Round(c.TextHeight("W") * 1.1));
    // As many whole rows as fit, then spread over the height: H = 2880 and 379 for each row give 7
    // rows with a step of 411. When not even one row fits, Righe is 0 and each element gets a page
    // of its own.
    l.Righe = static_cast<int>(std::trunc(H / (l.AltezzaRiga * 2.4 + l.AltezzaFoto)));
    l.PassoY = l.Righe == 0 ? 0 : static_cast<int>(Round(static_cast<double>(H) / l.Righe));
    l.PrimoX = M;
    l.PrimoY = T;
    const auto caselle = f.CaselleStampa();
    const int celle = C * l.Righe;
    int i = 0, stampati = 0;
    qoCatMulti::PerOgniScelto(Catalogo.Archivio, [&](ELEM* e) {
      if (i < celle) {
        ++i;
      } else {
        // BeginDoc has already opened the first page. The test matters when there are no rows,
        // since the first element then arrives here too and would leave a blank sheet.
        if (stampati > 0) p.NewPage();
        i = 1;
      }
      int x, y;
      PosizioneCellaCatalogo(l, i, x, y);
      DisegnaCellaCatalogo(c, l, x, y, TestiCellaCatalogo(Catalogo.Archivio, e, caselle),
                           CreaNomeFoto(Catalogo.Archivio, e), false);
      ++stampati;
      f.Label_Contatore.Caption = qoCatMulti::ContatoreCatalogo(stampati) + "/" + qoCatMulti::ContatoreCatalogo(Catalogo.Conteggio);
      return true;
    });
    p.EndDoc();
    Screen->SetCursor(crDefault);
    f.Label_Contatore.Caption = "Stampa effettuata";
  } catch (const std::exception&) {
    // The failure may have come before the job was started, and only a running job can be aborted.
    if (p.Printing()) p.Abort();
    Screen->SetCursor(crDefault);
    MostraErrore("Errore durante la stampa");
  }
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoCatMulti {

using F = TFormCatMulti;
constexpr auto kSpuntata = [](TCheckBox& k) { k.Checked = true; };
constexpr DatiFinestra kFinestra{.Caption = "Elenco ricercato", .Larghezza = 860, .Altezza = 640,
                                 .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Vis>("Visualizza").Al<&TTabSheet::OnShow, &F::TabSheet_VisShow>(),
    Ctrl<&F::TabSheet_Par>("Parametri"),
    Ctrl<&F::Button_Personalizza>("Personalizza", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::Button_PersonalizzaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 96, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Prec>("Pagina precedente", 300, 8, 120, kAltezzaBottone).Clic<&F::Button_PrecClick>(),
    Ctrl<&F::Button_Succ>("Pagina successiva", 426, 8, 120, kAltezzaBottone).Clic<&F::Button_SuccClick>(),
    Ctrl<&F::Label_Contatore>(nullptr, 552, 15, 90, 15),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 760, 8, kLarghezzaBottone, kAltezzaBottone)
        .Ancora(akRight | akTop),
    Ctrl<&F::Panel_Pagina>().Allinea(alClient).Con([](TPanel& p) { p.Color = clWindow; }),
    Ctrl<&F::Image1>()
        .Suggerisce("Clic per selezionare l\x92oggetto")
        .Al<&TControl::OnMouseDown, &F::Image1MouseDown>(),
    Ctrl<&F::FontVis>().Nascosta().Con([](TLabel& l) {
      // This hidden label only holds the typeface for screen and printout; the size comes from the
      // parameters.
      l.Font.Name = "Arial";
      l.Font.Size = 8;
    }),
    Ctrl<&F::Label_Titolo>("P a r a m e t r i    R i c e r c a    R a p i d a", 20, 14, 500, 22)
        .Con([](TLabel& l) {
          l.Font.Style = fsBold;
          l.Font.Size = 12;
        }),
    Ctrl<&F::GroupBox_Vis>(" Nella Visualizzazione ", 20, 50, 390, 200),
    Ctrl<&F::GroupBox_St>(" Nella Stampa ", 430, 50, 390, 200),
    Ctrl<&F::CheckBox_CodArtV>("C. articolo", 14, 24, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_CodBarV>("C. a barre", 14, 54, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_DescrV>("Descrizione", 14, 84, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_Prezzo1V>("Prezzo 1", 14, 114, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_Prezzo2V>("Prezzo 2", 14, 144, 200, 17),
    Ctrl<&F::CheckBox_CodArtS>("C. articolo", 14, 24, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_CodBarS>("C. a barre", 14, 54, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_DescrS>("Descrizione", 14, 84, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_Prezzo1S>("Prezzo 1", 14, 114, 200, 17).Con(kSpuntata),
    Ctrl<&F::CheckBox_Prezzo2S>("Prezzo 2", 14, 144, 200, 17),
    Ctrl<&F::Label_ColV>("Colonne", 230, 26, 90, 15),
    Ctrl<&F::SpinEdit_ColV>(nullptr, 320, 22, 56, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 20;
      s.Value = 4;
    }),
    Ctrl<&F::Label_RigV>("Righe", 230, 60, 90, 15),
    Ctrl<&F::SpinEdit_RigV>(nullptr, 320, 56, 56, 22).Con([](TSpinEdit& s) {
      // 0 stands for no limit: ImpaginaCatalogo then puts all rows on one page.
      s.MinValue = 0;
      s.MaxValue = 50;
      s.Value = 3;
    }),
    Ctrl<&F::Label_DimV>("Dim. Carattere", 230, 94, 90, 15),
    Ctrl<&F::SpinEdit_DimV>(nullptr, 320, 90, 56, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 72;
      s.Value = 8;
    }),
    Ctrl<&F::Label_ColS>("Colonne", 230, 26, 90, 15),
    Ctrl<&F::SpinEdit_ColS>(nullptr, 320, 22, 56, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 20;
      s.Value = 5;
    }),
    Ctrl<&F::Label_DimS>("Dim. Carattere", 230, 60, 90, 15),
    Ctrl<&F::SpinEdit_DimS>(nullptr, 320, 56, 56, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 72;
      s.Value = 8;
    }),
    Ctrl<&F::Button_SalvaConf>("Salva Configurazione", 20, 270, 150, 27),
    Ctrl<&F::Button_Ok>("OK", 380, 270, 90, 27).Clic<&F::Button_OkClick>(),
    Ctrl<&F::Button_LeggiConf>("Leggi Configurazione", 670, 270, 150, 27).Clic<&F::Button_LeggiConfClick>(),
};

}  // namespace qoCatMulti

TFormCatMulti::TFormCatMulti() : TForm("TFormCatMulti") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Chiudi, .Simboli = false});
  DisponiFinestra(*this, qoCatMulti::kFinestra, qoCatMulti::kControlli);
  OnActivate = Evento(this, &TFormCatMulti::FormActivate);
  OnResize = Evento(this, &TFormCatMulti::FormResize);
  // Places the bar's buttons once, without waiting for a first resize.
  FormResize(nullptr);
}

// The order of the flags is a contract: TestiCellaCatalogo reads them by index, and the parameter
// file stores them in the same sequence.
std::array<bool, 5> TFormCatMulti::CaselleVista() const {
  return {CheckBox_CodArtV.Checked, CheckBox_CodBarV.Checked, CheckBox_DescrV.Checked, CheckBox_Prezzo1V.Checked,
          CheckBox_Prezzo2V.Checked};
}

std::array<bool, 5> TFormCatMulti::CaselleStampa() const {
  return {CheckBox_CodArtS.Checked, CheckBox_CodBarS.Checked, CheckBox_DescrS.Checked, CheckBox_Prezzo1S.Checked,
          CheckBox_Prezzo2S.Checked};
}

// Reads the parameters line by line in exactly the order in which SalvaParametriCatalogo writes
// them. With no name or no file the controls keep their values.
void TFormCatMulti::CaricaParametriCatalogo(const std::string& nome) {
  if (TogliSpazi(nome).empty() || !FileExists(nome)) return;
  TQorTextFile f;
  if (!f.OpenRead(nome)) return;
  bool errore = false;
  // A missing or unreadable line counts as 0 and only sets the error flag. Reading goes on, and
  // the problem is reported once at the end.
  auto numero = [&]() {
    std::string riga;
    if (!f.ReadLine(riga)) {
      errore = true;
      return 0;
    }
    bool e = false;
    const double v = LeggiNumero(riga, 0, e);
    errore = errore || e;
    return e ? 0 : static_cast<int>(v);
  };
  TCheckBox* vis[] = {&CheckBox_CodArtV, &CheckBox_CodBarV, &CheckBox_DescrV, &CheckBox_Prezzo1V, &CheckBox_Prezzo2V};
  TCheckBox* st[] = {&CheckBox_CodArtS, &CheckBox_CodBarS, &CheckBox_DescrS, &CheckBox_Prezzo1S, &CheckBox_Prezzo2S};
  SpinEdit_ColV.Value = numero();
  SpinEdit_DimV.Value = numero();
  SpinEdit_RigV.Value = numero();
  for (TCheckBox* k : vis) k->Checked = numero() > 0;
  SpinEdit_ColS.Value = numero();
  SpinEdit_DimS.Value = numero();
  for (TCheckBox* k : st) k->Checked = numero() > 0;
  std::string riga;
  // Skips the filler lines up to the end mark, so lines added there do not disturb this reader.
  while (f.ReadLine(riga) && riga != "#FineDati#") {
  }
  Catalogo.ColonneVista = std::max(1, static_cast<int>(SpinEdit_ColV.Value));
  SegnalaDatiErrati(errore, Name);
}

// Writes the current settings as one number per line and returns whether the file was completed.
// Any change to the order here must be repeated in CaricaParametriCatalogo.
bool TFormCatMulti::SalvaParametriCatalogo(const std::string& nome) {
  if (TogliSpazi(nome).empty()) return false;
  TQorTextFile f;
  if (!f.CreateAside(nome)) return ControllaIoScrittura(nome);
  auto riga = [&](int v) { f.WriteLine(std::to_string(v)); };
  riga(SpinEdit_ColV.Value);
  riga(SpinEdit_DimV.Value);
  riga(SpinEdit_RigV.Value);
  for (bool b : CaselleVista()) riga(b ? 1 : 0);
  riga(SpinEdit_ColS.Value);
  riga(SpinEdit_DimS.Value);
  for (bool b : CaselleStampa()) riga(b ? 1 : 0);
  // Twenty blank lines before the end mark; the reader passes over them.
  for (int i = 0; i < 20; ++i) f.WriteLine(" ");
  f.WriteLine("#FineDati#");
  const bool ok = f.Commit();
  ControllaIoScrittura(nome);
  return ok;
}

void TFormCatMulti::FormActivate(TObject*) {
  if (PageControl1.ActivePage() == &TabSheet_Vis) MostraPaginaCatalogo();
}

void TFormCatMulti::FormResize(TObject*) {
  // The page buttons centred on the bar, the counter after them.
  const int mezzo = Panel1n.ClientWidth() / 2;
  Button_Prec.Left = mezzo - 3 - Button_Prec.Width;
  Button_Succ.Left = mezzo + 3;
  // On a bar 860 wide with buttons of 120 they start at 307 and 433, and the counter at 559 with a
  // width of 860 - 102 - 559 = 199. The 102 pixels leave room for the close button at the right
  // end.
  Label_Contatore.Left = Button_Succ.Left + Button_Succ.Width + 6;
  Label_Contatore.Width = std::max(20, Panel1n.ClientWidth() - 102 - Label_Contatore.Left);
  BitBtn_Chiudi.Left = Panel1n.ClientWidth() - BitBtn_Chiudi.Width - 8;
}

void TFormCatMulti::FormClose(TObject*, TCloseAction&) {}

void TFormCatMulti::TabSheet_VisShow(TObject*) {
  // MostraCatalogoFoto selects this tab before the window is shown; the test avoids drawing then,
  // and FormActivate draws the first page.
  if (Visible) MostraPaginaCatalogo();
}

// Finds the cell under the pointer and makes its element the only chosen one. Only the photo area
// counts; a click on the texts or between cells does nothing.
void TFormCatMulti::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  const RecImpaginazioneCatalogo& l = Catalogo.Vista;
  for (const RecCellaCatalogo& c : Catalogo.Celle) {
    if (X < c.Sinistra || X > c.Sinistra + l.Larghezza || Y < c.Alto || Y > c.Alto + l.AltezzaFoto) continue;
    RecArchivio* a = Catalogo.Archivio;
    // The whole list is cleared from its head, so the selection that filled the catalogue is lost
    // once a photo is clicked.
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e->ValidoGrd = false;
    c.Elemento->ValidoSel = c.Elemento->ValidoGrd = true;
    a->PElemtr = c.Elemento;
    Catalogo.Cliccato = true;
    // Closes the modal window; Cliccato tells MostraCatalogoFoto that it ended with a choice.
    ModalResult = mrOk;
    return;
  }
}

void TFormCatMulti::Button_PrecClick(TObject*) {
  const RecImpaginazioneCatalogo& l = Catalogo.Vista;
  // The page size may have grown since the last step: going back 20 from an offset of 12 stops at
  // 0.
  Catalogo.Scostamento = std::max(0, Catalogo.Scostamento - l.Colonne * l.Righe);
  MostraPaginaCatalogo();
}

void TFormCatMulti::Button_SuccClick(TObject*) {
  const RecImpaginazioneCatalogo& l = Catalogo.Vista;
  // Needs no upper limit, because ImpaginaCatalogo enables the button only while elements remain
  // after this page.
  Catalogo.Scostamento += l.Colonne * l.Righe;
  MostraPaginaCatalogo();
}

void TFormCatMulti::Button_PersonalizzaClick(TObject*) { PageControl1.ActivePage = &TabSheet_Par; }
// Showing the tab triggers TabSheet_VisShow, which redraws the page with the changed parameters.
void TFormCatMulti::Button_OkClick(TObject*) { PageControl1.ActivePage = &TabSheet_Vis; }
void TFormCatMulti::Button_StampaClick(TObject*) { StampaCatalogo(*this); }
void TFormCatMulti::Button_LeggiConfClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, "~19", "", "", false, false,
                       nome);
  // An empty name means that nothing was chosen. The values go into the controls and reach the
  // page when it is next drawn.
  if (!nome.empty()) CaricaParametriCatalogo(nome);
}

bool catalogo::MostraCatalogoFoto(RecArchivio* archivio, bool stampaOk) {
  // Reset before the checks below, so an early return leaves no cells or click from an earlier
  // run.
  Catalogo.Scostamento = 0;
  Catalogo.Cliccato = false;
  Catalogo.Celle.clear();
  Catalogo.Archivio = archivio;
  if (!archivio || !archivio->PElemtr || !CaricaArchiviTipo(archivio->TipoArc7)) return false;
  Catalogo.ColonneVista = std::max(1, Catalogo.ColonneVista);
  int n = 0;
  // Counting stops at kMaxCatalogo, so Conteggio may be lower than the number of chosen elements.
  qoCatMulti::PerOgniScelto(archivio, [&](ELEM*) { return ++n < kMaxCatalogo; });
  Catalogo.Conteggio = std::clamp(n, 0, kMaxCatalogo);
  TFormCatMulti f;
  // The column count of the last run is only the starting value; a parameter file loaded next
  // replaces it.
  f.SpinEdit_ColV.Value = Catalogo.ColonneVista;
  const std::string parametri = qoCatMulti::NomeParametriCatalogo(archivio);
  f.CaricaParametriCatalogo(parametri);
  const bool articoli = archivio->DAT.TipoArchArticoliOk;
  // Field numbers in the order of the check boxes, the second row for item archives. They name the
  // boxes after the archive's own fields and must match those read in TestiCellaCatalogo.
  const int campi[2][5] = {{4, 5, 1, 8, 9}, {1, 2, 3, 6, 7}};
  TCheckBox* vis[] = {&f.CheckBox_CodArtV, &f.CheckBox_CodBarV, &f.CheckBox_DescrV, &f.CheckBox_Prezzo1V,
                      &f.CheckBox_Prezzo2V};
  TCheckBox* st[] = {&f.CheckBox_CodArtS, &f.CheckBox_CodBarS, &f.CheckBox_DescrS, &f.CheckBox_Prezzo1S,
                     &f.CheckBox_Prezzo2S};
  for (int i = 0; i < 5; ++i) {
    vis[i]->Caption = LeggiNomeCampoDef(archivio, campi[articoli ? 1 : 0][i]);
    st[i]->Caption = vis[i]->Caption;
  }
  f.FormResize(nullptr);
  f.Button_Stampa.Visible = stampaOk;
  f.PageControl1.ActivePage = &f.TabSheet_Vis;
  f.ShowModal();
  // Runs however the window was closed, so the settings are kept even when no photo was clicked.
  Catalogo.ColonneVista = std::max(1, static_cast<int>(f.SpinEdit_ColV.Value));
  f.SalvaParametriCatalogo(parametri);
  return Catalogo.Cliccato;
}
