#pragma once
// The search window: every choice of clients, suppliers, items or personnel. A caller names an
// archive and a title; the window lists the archive's elements, narrows them with the conditions
// of the search engine (qoRicerCond.h) and hands the choice back in the archive's own element
// list: exactly the chosen elements carry ValidoSel and the archive's PElemtr is the first of
// them in list order (nil when nothing was chosen).
//
// Column widths of the search grid: "LarCol" + archive number + ".DAT" (qoArcCar.h) keeps the
// widths of the columns of physical fields 0 to 90 and a signature of the layout. Columns of
// fields above 90 always take their default width; the table is never read or written past its
// 91 entries.
#include "common/qoServizi.h"
#include <array>
#include <functional>
#include <string>

#include "archive/qoglArch.h"
#include "platform/gfx/GfxTypes.h"

class TFormRicer;

// The state of the resident window (one set for the one window).
struct RecStatoRicerca {
  RecArchivio* ArchRicerca = nullptr;  // the archive being searched
  bool ConfermatoOk = false;      // the user confirmed a choice
  bool NuovoElementoOk = false;   // the user asked for a new element ("Nuovo")
  bool ConsentiTuttiOk = false;   // the grid or the whole archive may be chosen
  bool ConsentiFotoOk = false;    // a photo may be inserted from the window
  bool FinestraAttivaOk = false;  // the window is being shown
  // The field position last used in line 1 for clients, suppliers, personnel and items (any
  // other kind uses the last entry).
  std::array<int, 4> CampoPerTipo{};
  TColor ColoreRighe = clWindow;  // background of the rows: the archive kind's colour
  std::string TestoTotale;        // " / " + the number of elements
  int NumTotale = 0;
  std::string CartellaFoto;       // the photo file last chosen
  int AltezzaPannello = 130;      // height of the conditions panel with the third line shown
  int NumTrovati = 0;             // elements in the grid
  int CampoRicerca = 0;           // physical field of line 1 (0: all fields)
  int ColonnaRicerca = 1;         // its grid column (1 for all fields)
  int ArchLarghezze = -1;         // archive whose column widths are in memory
};
extern RecStatoRicerca StatoRicerca;

// The state back to its start and the window freed (a later use creates it again).
void AzzeraStatoRicerca();

// The resident window: created by the program's main block at start (and on first use when a
// test did not); freed at the end of the run.
TFormRicer& FinestraRicerca();
void CreaFinestraRicerca();
void LiberaFinestraRicerca();

// The general search. Registered in the archive layer's ApriRicerca hook (qoServAnag.h) when the
// window is created, so every caller reaches it through that hook with the same arguments:
// ApriRicerca(archive, title, UnoSolo, ConsentiTutti, ConsentiNuovo, ConsentiFoto, SoloDistinta,
// RicercaRapida) is ApriRicercaCampo with no preset text, field or condition.
// ApriRicercaCampo: with a preset field (a predefined number 1 to 89; 0 for none) line 1 takes
// it, the text and the condition index, and a search over the whole archive runs before the window
// shows. True when the user confirmed and at least one element is chosen.
bool ApriRicercaCampo(RecArchivio* archivio, const std::string& titolo, const std::string& testo, bool UnoSolo,
                      bool ConsentiTutti, bool ConsentiNuovo, bool ConsentiFoto, bool SoloDistinta,
                      bool RicercaRapida, int campoDef, int condizione);
// The item typed in a document line, by code (predefined field 1) or description (3): false, and
// no window, when nothing matches.
bool CercaArticoloRiga(RecArchivio* archivio, const std::string& testo, bool PerCodice, bool FiltroGiacenza);
// A value for an edit box: valore starts as testo and becomes the trimmed text of predefined field
// campoDef of the chosen element when the user confirms one.
void ScegliValoreCampo(int campoDef, RecArchivio* archivio, const std::string& testo, std::string& valore);
// Every item chosen at once when the item searches of the warehouse commands are off (then true);
// false, and nothing changed, when they are on.
bool SelezionaTuttiArticoli();
// After "Nuovo": inserts a new element; when one was added it alone is chosen and confirmed.
void InserisciNuovoDaRicerca();

// Default width of a field column: round(max(length / 120, 0.04) x 800) pixels.
int LarghezzaColonnaDefault(const RecArchivio* archivio, int campo);
// "gli " + t when t is "11" or begins with "8", else "i " + t.
std::string PluraleRicerca(const std::string& t);

// ---------------------------------------------------------------------------------------------
// Hooks into later units, registered by them (tests fake them).

// The element entry window's insertion (archive, apply presets, allow successive insertion, use
// the prepared text, silent). Unset: "Funzione non ancora disponibile".
extern Servizio<void(RecArchivio* archivio, bool preimpostati, bool successione, bool testoPreparato,
                          bool silenzioso)>
    InserisciElementoRicerca;
