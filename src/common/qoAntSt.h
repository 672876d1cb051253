#pragma once
// The text preview of grids ("Anteprima dati"): a grid laid out as monospaced text in a rich-text
// editor, columns fitted to the sheet, and the dispatch of every grid printout between that preview
// and the graphic table print (one "S"/"N" letter per printout number in FlagTipoStampa). The
// resident window TFormAnteprimaSt also serves as a small RTF/text editor of files.
#include <set>
#include <string>

class TStringGrid;
class TFormAnteprimaSt;

// Build state of the text.
struct RecAnteprima {
  int CaratteriRiga = 0;           // characters per line, then the width of the rulers
  int NumeroStampa = 1;            // the printout in hand
  std::string PrefissoCaption = "Anteprima dati ";
};
extern RecAnteprima Anteprima;

// The resident window (made at the first use, kept for the run).
TFormAnteprimaSt& FinestraAnteprimaSt();
void LiberaFinestraAnteprimaSt();

// Prints or previews rows 0..ultimaRiga (-1: all) of a grid as printout `stampa`.
void StampaDatiGriglia(TStringGrid& griglia, int stampa, int primaColonna, int ultimaColonna, int larghezzeDaRiga,
                       int ultimaRiga, int ultimaRigaCornice, const std::set<int>& colonneTesto,
                       std::string& flagColonne, const std::string& titolo, const std::string& piede);
void StampaDatiGrigliaNote(TStringGrid& griglia, int stampa, int primaColonna, int ultimaColonna,
                           int larghezzeDaRiga, int ultimaRiga, int ultimaRigaCornice,
                           const std::set<int>& colonneTesto, std::string& flagColonne, const std::string& titolo,
                           bool noteIntestazione, bool notePiede);

void LeggiFlagAnteprima(int stampa);
void ScriviFlagAnteprima();
void CreaNomeParametriGrafici(std::string& nome);
void CalcolaCaratteriRiga();

// Building the text by hand.
void PulisciAnteprima();
void AggiungiRigaAnteprima(const std::string& testo);
void AggiungiLineaAnteprima();
void ScriviGrigliaAnteprima(TStringGrid& griglia, int primaColonna, int ultimaColonna, int larghezzeDaRiga,
                            int ultimaRiga, int ultimaRigaCornice, const std::set<int>& colonneTesto,
                            std::string& flagColonne);
// Shows the preview; false when the user asked for new parameters and confirmed them (rebuild).
bool MostraAnteprima(TStringGrid& griglia, int primaColonna, int ultimaColonna, std::string& flagColonne,
                     bool offriTipo);

void CopiaGrigliaAnteprima(const TStringGrid& griglia);
void CopiaCampiAnteprima(const TStringGrid& griglia);
void ApriFileAnteprima(const std::string& titolo, const std::string& nomeFile, bool modificabile,
                       bool bottoniStampa, bool chiediFile);

void AzzeraAnteprima();
