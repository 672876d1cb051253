#pragma once
// Label printing: the elements of an archive, or the lines of the current document, on sheets of
// adhesive labels through the layout in memory (ParametriEtichette), to the preview picture (the
// first sheet only) or to the printer chosen in the print dialog (which can print to a PDF file).
//
// Positions run along the row first: position n of a sheet of C columns and R rows is row
// (n-1) div C + 1, column (n-1) mod C + 1. Label origin = sheet spaces + that label's margin +
// (column-1) x PassoX, (row-1) x PassoY; an item's x, y are from the label origin. Device units:
// round((x + origin) x scale) + offset, halves to even; preview scale = picture width x 0.98 /
// LarghezzaUtile with offset 3; printer page dots / usable size (or FattoreStampa when 1 or more).
//
// A run that fails part way (a picture that does not read, a printer error) stops at that label:
// what was drawn still prints, and the run reports "Errore durante la stampa" with the cause and
// the label reached; the preview keeps the note that its sheet is incomplete.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RecArchivio;
struct ELEM;
struct RecRigaDoc;
struct RecParEtc2;
class TBitmap;

// What the label window sets before a print (its controls outside the layout).
struct RecOpzioniEtichette {
  RecArchivio* Archivio = nullptr;
  bool ModoDocumento = false;        // the lines of the current document
  bool PrimoFoglioParziale = false;  // "Primo foglio etichette utilizzato in parte"
  int EtichetteUsate = 0;            // "Numero di etichette già utilizzate"
  bool EvidenziaDati = false;        // "Lo spazio dei dati"
  bool EvidenziaTaglio = false;      // "Il taglio delle etichette"
  bool EvidenziaPagina = false;      // "Dimensione utile pagina"
  bool AncheInStampa = false;        // "anche in stampa"
  bool PausaFogli = false;           // "Pausa inserimento fogli:  ogni"
  int FogliPausa = 0;
  bool TroncaDati = false;
  // "Modifica" of the copies tab: the numbers typed in its grid, one per line with an item.
  bool ModificaCopie = false;
  std::vector<std::string> CopieGriglia;
};
extern RecOpzioniEtichette OpzioniEtichette;

// The state of one print.
struct RecStatoEtichette {
  bool Anteprima = true;
  double ScalaX = 0, ScalaY = 0;
  int Offset = 0;
  double OrigineX = 0, OrigineY = 0;  // the current label, mm from the usable page
  int Posizione = 0;                  // positions of the current sheet used
  int FogliPausa = 0;                 // sheets since the last pause
  int RigaCopie = 0;
  bool Stop = false;                  // the preview sheet is full
  RecRigaDoc* RigaCorrente = nullptr;
  int Etichette = 0;                  // labels drawn in this run
  int Fogli = 0;                      // sheets begun in this run
  bool MessaggioImmagine = true;      // the missing-picture message may still be shown on this sheet
  std::string Errore;                 // the failure that ended the run, empty when none
  // The font last set on the target.
  std::string NomeCarattere;
  int Dimensione = 0, Stile = 0, Colore = -1;
  // Pictures and photos read in this run, each file decoded once.
  std::map<std::string, TBitmap*> Immagini;
};
extern RecStatoEtichette StatoEtichette;

// Names and values of the header data (1..90; 1 to 46 have data) and line data (1..90; 1 to 24).
std::string NomeCampoTestataEtic(int n);
std::string ValoreCampoTestataEtic(int n);
std::string NomeCampoRigaEtic(int n);
std::string ValoreCampoRigaEtic(int n, const RecRigaDoc* riga);

void PosizionaEtichetta(int n);
void ImpostaScalaEtichette();
int ConvertiXEtic(double x);
int ConvertiYEtic(double y);
int ScalaXEtic(double l);
int ScalaYEtic(double l);
void CreaAnteprimaEtichette();

// Labels for one element or one document line by the copies rule (not the copies grid).
int CopieElementoEtic(const ELEM* elemento, const RecRigaDoc* riga);
// The copies grid of the document mode: code, description and number of labels of each line
// that has an item.
struct RigaCopieEtic {
  std::string Codice, Descrizione, Copie;
};
std::vector<RigaCopieEtic> CalcolaCopieRighe();

void DisegnaTestoEtic(const std::string& testo, int allineamento, const std::string& carattere, double x, double y,
                      int larghezza, int stile, int dimensione, int colore);
void StampaCampoEtic(const RecParEtc2& voce, const std::string& valore, int allineamentoDefault);
void DisegnaGuideFoglio();
void StampaEtichetta(const ELEM* elemento);
void StampaCopieElemento(const ELEM* elemento, RecRigaDoc* riga);
// The whole run; an error ends it and is kept in StatoEtichette.Errore.
void StampaTutteEtichette();
// One print: the preview's first sheet, or the print dialog and the printer. True when the run
// went to its end (for the printer: the job was handed over).
bool EseguiStampaEtichette(bool anteprima);

void AzzeraStatoEtichette();
