#pragma once
// The stock rotation of a year: the warehouse journal ("PnotaMag.a" + yy) followed item by item
// from 1 January to the end of the year or a chosen date, for the selected items of the items
// archive's current list (ArchArticoli from PElemtr).
//
// The table has 25 columns (kTitoliRotazione): row 0 the headers, one row per item from row 1,
// then an empty row, the row "Totali" and the row "Media" (column 2 holds those words). Each item
// keeps its running figures as numbers, each rounded as its cell shows it; the cells are
// written once at the end. A movement finds its row through a code index (exact code).
//
// Movement kinds 3, 4, 5 and 7 take goods out (sales); every other kind brings them in. Kinds 6
// and 7 are the production's (and the moves between warehouses), left out on request.
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/os/Clock.h"

struct RecArchivio;
class TProgressBar;

constexpr int kColonneRotazione = 25;
extern const char* const kTitoliRotazione[kColonneRotazione];
extern const char* const kLogRotazione;  // "RtzMag.log"

using RigheRotazione = std::vector<std::vector<std::string>>;

struct OpzioniRotazione {
  bool AnnoIntero = true;   // "Analizzare l'intero anno": Anno; else 1 January to DataFine
  int Anno = 0;
  TDateTime DataFine = 0;
  bool MostraErrori = false;      // list the wrong movements
  bool AggiornaCampi = false;     // write fields 65, 66, 67
  bool SenzaProduzione = true;    // leave out kinds 6 and 7
};

// The rows of the selected items, figures empty, the three rows below. An item whose trimmed
// "No Inventario" (field 20) is "1" is deselected and left out; each selected element's QtaAtt
// holds its row.
RigheRotazione PreparaRigheRotazione(RecArchivio* a);

enum class EsitoRotazione { Fatto, NonTrovata, FuoriOrdine };
// The calculation into righe (from PreparaRigheRotazione). FuoriOrdine: a movement older than
// its item's previous one stopped the reading after the rewrite question (riscrivere: the answer),
// the figures left empty.
EsitoRotazione ElaboraRotazione(const OpzioniRotazione& o, RigheRotazione& righe, bool& riscrivere,
                                TProgressBar* barra = nullptr);

// Index of the row "Totali" and "Media" (the last two rows).
inline int RigaTotaliRotazione(const RigheRotazione& r) { return static_cast<int>(r.size()) - 2; }

// The visible table: columns 0 to 2, then the chosen ones in order. With eliminaNulle (and
// figures present) the items with neither loads nor sales go, the rows below move up and column
// 0 is renumbered.
RigheRotazione VistaRotazione(const RigheRotazione& righe, const std::vector<int>& colonne, bool eliminaNulle,
                              bool risultati);

// Stable sort of the rows with a code in column 1 by column c: the date column by date, the
// figures (c >= 3) by their signed value, the others as texts. Whole rows move, numbering too.
void OrdinaRigheRotazione(RigheRotazione& righe, int colonna, bool crescente);

// How a cell of the rotation grid is drawn: the text colour (red for a negative figure beyond
// column 2, else by the column's title: maroon "Rotazione" and "Carico", navy "Giacenza", blue
// "Inventario", green "Venduto"), the background (current row, odd rows white, even rows the grid
// colour; "Totali" and "Media" rows 12 darker, "Inventario", "Rotazione" and "Margine %" columns 6
// darker) and the side (columns 1, 2 and 22 left, the others right).
struct AspettoCellaRotazione {
  TColor Testo = clBlack, Sfondo = clWhite;
  bool Destra = true;
};
AspettoCellaRotazione AspettoCellaRotazioneGriglia(int colonna, int riga, const std::string& titolo,
                                                   const std::string& testo, const std::string& etichettaRiga,
                                                   bool rigaCorrente, TColor coloreCorrente, TColor coloreRighe);

// The help note of a column: "Help/FormPnMRot_" + the title made a file name + ".rtf".
std::string PercorsoNotaColonnaRotazione(const std::string& titolo);

// The menu routine: access, the items searched, the window (qoPnMRotForm.h).
void CalcolaRotazioneMagazzino();
