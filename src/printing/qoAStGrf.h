#pragma once
// The table print of a results grid: the window "Parametri di Stampa" (TFormAntStGrf) lets the user
// choose, reorder, edit and sort the columns and rows, set margins, spacing, fonts, title and
// notes, and sends the table to the picture preview, the printer or a PDF file.
//
// The engine lays the table out itself, in millimetres on an A4 sheet (210 x 297 upright,
// 297 x 210 landscape), on three drawing targets that share one set of routines:
//   picture   the preview, width = screen width (at most 1024) x 0.92 x (1 + zoom / 10), pages
//             one under the other, each drawn when it is wanted (a picture is limited to 32,767
//             pixels a side, and a whole long table at zoom 10 would take gigabytes)
//   printer   one CUPS job a copy
//   PDF       10 units a millimetre
// Measuring passes lay out and count the pages without drawing.
//
// ".Dst" (the caller's parameter name, "Default" when none, in the program folder), text, one
// value a line:
//    1 "Vesione291203" (not tested when read)
//    2-5 left, right, top, bottom margin (mm)      6 copies        7 line colour (RGB)
//    8 line spacing (six decimals)                 9 block spacing 10 font-size correction
//   11 orientation (0 upright, 1 landscape)
//   12-15, 16-19, 20-23 fonts of the data grid, the title notes, the footer notes: name (blank
//         means "Arial"), style (1 bold, 2 italic, 4 underline), size, colour
//   24-30 ticks (above 0 is set): footer "Stampare ", title "Stampare ", "su ogni inizio pagina",
//         title "con bordo", footer "con bordo", "Stampare griglia", "Media colonne"
//   31 preview zoom (kept within 0..10)   32 "Max car. colonna"   33 "Tronca dati"
// A wrong number is reported (SegnalaDatiErrati) and leaves that value as it was.
//
// A configuration ("~16" files): "Mod. dati 1° riga/colonna", the seven ticks of lines 24-30, the
// column choice, the line spacing as typed, the title, the line colour, the next print kind, the
// orientation, "Max car. colonna", copies, the four margins, block spacing, size correction, zoom,
// the three fonts (four lines each), "Tronca dati", then 120 empty lines and "ScNfilVx9Ukj".
// Ticks read as set when their line is anything but "0".
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"

class TStringGrid;
class TBitmap;
struct ParametriStampaGriglia;

// The first line of a ".Dst" file, and the last of a configuration.
inline constexpr const char* kVersioneDst = "Vesione291203";
inline constexpr const char* kFineConfigurazione = "ScNfilVx9Ukj";

struct CarattereStGrf {
  std::string Nome = "Arial";
  int Stile = 0;  // 1 bold, 2 italic, 4 underline
  int Dimensione = 9;
  TColor Colore = 0;
  bool operator==(const CarattereStGrf&) const = default;
};

// The engine's settings: globals of the run, read again from the caller's file at each call.
struct RecParametriStGrf {
  int Copie = 1;
  int MargineSx = 7, MargineDx = 7, MargineSup = 7, MargineInf = 9;
  TColor ColoreLinee = 0x008000;  // green
  double Interlinea = 1.5;
  int SpazioBlocchi = 2;
  int CorrezioneCarattere = 0;  // points added on printer and PDF
  int Orientamento = 0;         // 0 upright, 1 landscape
  CarattereStGrf CarattereGriglia{"Arial", 0, 9, 0};
  CarattereStGrf CarattereTitolo{"Arial", 0, 10, 0};
  CarattereStGrf CaratterePiede{"Arial", 0, 9, 0};
  bool StampaPiede = false, StampaTitolo = false, TitoloOgniPagina = false, BordoTitolo = false,
       BordoPiede = false, StampaGrigliaOk = true, MediaColonne = false;
  int Zoom = 0;
  int MaxCaratteri = 0;  // "Max car. colonna": below 1 means 75
  bool TroncaDati = false;
  bool operator==(const RecParametriStGrf&) const = default;
};
extern RecParametriStGrf ParametriStGrf;

// Drawing targets.
enum TDestinazioneStGrf : int {
  DSG_IMMAGINE = 1,
  DSG_MISURA_IMMAGINE = 2,
  DSG_STAMPANTE = 6,
  DSG_MISURA_STAMPANTE = 7,
  DSG_PDF = 8,
  DSG_MISURA_PDF = 9
};

// The table as it goes to the engine: the chosen columns in their order, row 0 their titles,
// rows 1.. the data; Testo[c] is set for a column printed left-aligned.
struct TabellaStGrf {
  std::vector<std::vector<std::string>> Celle;  // [column][row]
  std::vector<bool> Testo;
  int Righe = 0;            // data rows to print
  int RigaLinea = -3;       // the row under which a line crosses the table; -3 none
  std::string Titolo;
  std::vector<std::string> NoteTitolo, NotePiede;
};

// The column boundaries (millimetres from the left margin) of a table laid out on a target whose
// text widths in device pixels are given by larghezza, pixelMm pixels to the millimetre, for a usable
// width in millimetres. One more boundary than columns. With larghezzaTitolo (the widths in the
// titles' own font) a column is never narrower than its title.
std::vector<double> CalcolaColonneGriglia(const TabellaStGrf& t, double larghezzaUtile, double pixelMm,
                                          const std::function<int(const std::string&)>& larghezza,
                                          const std::function<int(const std::string&)>& larghezzaTitolo = {});

// The last data row: the lowest row, from the bottom, with text in any column but the first (0 when
// none).
int UltimaRigaDatiGriglia(const TStringGrid& g);

// One pass of the engine on a target (PDF: to nomePdf). Picture: pagina > 0 draws only that page
// into immagine (one page high); 0 draws them all, stacked. Returns false after a failure (shown
// as "Errore durante la stampa"). The pages counted are in pagine.
bool StampaPassoGriglia(const TabellaStGrf& t, int destinazione, int totalePagine, int& pagine,
                        const std::string& nomePdf = "", TBitmap* immagine = nullptr, int pagina = 0);
// What the title line of a band adds after the title: "   Pag. " + n + "/" + total, from two pages.
std::string TitoloPaginaGriglia(int pagina, int totale);
// The picture's page in pixels for the zoom and orientation of the settings.
TSize DimensionePaginaImmagine();

// ".Dst": reading keeps the current values for a file that cannot be opened.
void CaricaParametriGriglia(const std::string& file);
bool SalvaParametriGriglia(const std::string& file);
// The path of a caller's parameter file.
std::string PercorsoParametriGriglia(const std::string& nome);

// Sorts rows primaRiga..ultimaRiga of a grid by a column: date columns (dd/mm/yyyy) and numeric
// ones compare by value, the others as texts. Asks first from 1,500 rows; false when declined.
bool OrdinaDatiStampa(TStringGrid& g, int colonna, bool crescente, int primaRiga, int ultimaRiga);

// The table print of a grid (the hook StampaGriglia of the text preview).
void StampaGrigliaTabella(TStringGrid& griglia, const ParametriStampaGriglia& p, std::string& colonne);
// Puts it into the hook (at start-up).
void RegistraStampaGriglia();

void AzzeraStatoStGrf();
