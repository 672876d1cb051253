#pragma once
// The photo catalogue "Elenco ricercato": the chosen elements of an archive (ValidoSel, from
// PElemtr on in list order) as pages of cells, each with the element's photo and two lines of
// text; a click on a photo chooses that element alone; "Stampa" prints every chosen element.
//
// Parameters file: NOME_ARCH7 + "-CatMult.dat" in the program folder, one value a line:
//   1 view columns, 2 view font size, 3 view rows, 4-8 the five view boxes (C. articolo, C. a
//   barre, Descrizione, Prezzo 1, Prezzo 2; 1 checked, 0 not), 9 print columns, 10 print font
//   size, 11-15 the five print boxes, then twenty lines of one space and "#FineDati#".
#include <array>
#include <string>
#include <vector>

struct RecArchivio;
struct ELEM;
class TCanvas;
class TFormCatMulti;

constexpr int kMaxCatalogo = 1200;  // chosen elements counted and cells remembered

// Where cells go: cell width, pitches, photo and line heights, rows, page height, first cell.
struct RecImpaginazioneCatalogo {
  int Colonne = 1, Righe = 1;
  int Larghezza = 0, PassoX = 0, PassoY = 0;
  int AltezzaFoto = 0, AltezzaRiga = 0, AltezzaPagina = 0;
  int PrimoX = 1, PrimoY = 1;
  int DimensioneFont = 8;
};

struct RecCellaCatalogo {
  int Sinistra = 0, Alto = 0;
  ELEM* Elemento = nullptr;
};

struct RecCatalogo {
  RecArchivio* Archivio = nullptr;
  bool Cliccato = false;    // a photo was clicked
  int Scostamento = 0;      // chosen elements before the page shown
  int Conteggio = 0;        // chosen elements, at most kMaxCatalogo
  int ColonneVista = 4;     // kept between openings
  RecImpaginazioneCatalogo Vista, Stampa;
  std::vector<RecCellaCatalogo> Celle;  // cells of the page shown, in drawing order
};
extern RecCatalogo Catalogo;
void AzzeraCatalogo();

// Shows the chosen elements; true when a photo was clicked (that element alone is then chosen and
// PElemtr). False with no window when there is no first chosen element or the archives do not load.
// The search window reaches it through its hook of the same name (qoRicerCond.h), which tests fake.
namespace catalogo {
bool MostraCatalogoFoto(RecArchivio* archivio, bool stampaOk);
}

// Cell i (1-based on a page) of a layout.
void PosizioneCellaCatalogo(const RecImpaginazioneCatalogo& l, int i, int& x, int& y);
// The two lines under the photo and the two texts shown without a photo, from the boxes
// (C. articolo, C. a barre, Descrizione, Prezzo 1, Prezzo 2).
struct RecTestiCella {
  std::string Riga1, Riga2, SenzaFoto1, SenzaFoto2;
};
RecTestiCella TestiCellaCatalogo(const RecArchivio* archivio, const ELEM* elem, const std::array<bool, 5>& caselle);
// Writes a text in a band, centred, its font made smaller while it is too wide (not below 5
// points); gives the size used (0 for an empty text).
int ScriviTestoCella(TCanvas& c, const std::string& testo, int x1, int y1, int x2, int y2, int dimensione);
// Draws one cell at (x, y); schermo draws the photo 3 pixels shorter at the bottom. Gives the
// photo's rectangle in r (empty without a photo).
struct TRect;
void DisegnaCellaCatalogo(TCanvas& c, const RecImpaginazioneCatalogo& l, int x, int y, const RecTestiCella& testi,
                          const std::string& fileFoto, bool schermo, TRect* r = nullptr);
// The view layout of the window for its width and the count.
void ImpaginaCatalogo(TFormCatMulti& f);
// Prints every chosen element (the print dialog first).
void StampaCatalogo(TFormCatMulti& f);
