#pragma once
// What the analysis windows share: the run-wide result table TabellaAnalisi, the result grid
// (filling, sorting, exclusion of small results, cell colours, column widths) and the writing of
// the marked rows into the chart hand-over file under the five chart modes.
//
// The table has 1,800 slots numbered from 1, each a label and a value; a slot is in use when its
// label is not blank. It lives for the whole run, so "Somma ai dati precedenti" in any analysis
// that uses it adds to what the last one left.
//
// The grid: column 0 the label ("-   Totale" on the total row), 1 the value, 2 "%", 3 "Grafico"
// ("Si"/"No"), 4 "N." (the row's place when filled). Rows 1 to ContaRigheAnalisi() - 1 are the
// data rows, whatever the user edited; the grid grows to hold every result and its total row.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"

class TStringGrid;
class TQorTextFile;

constexpr int MAX_VOCI_ANALISI = 1800;
// Rows of the result grid below its heading before any analysis.
constexpr int RIGHE_GRIGLIA_ANALISI = 300;

struct VoceAnalisi {
  std::string Etichetta;
  double Valore = 0;
};

struct RecTabellaAnalisi {
  std::array<VoceAnalisi, MAX_VOCI_ANALISI + 1> Voci;  // [0] unused
  bool FuoriTabellaSegnalato = false;  // the once-only overflow message was shown
};
extern RecTabellaAnalisi TabellaAnalisi;

// Every slot blank and 0; the overflow message armed again.
void PreparaTabellaAnalisi();
// The highest slot with a label, 1 when none has one.
int UltimaVoceAnalisi();
// Adds the value to a period's slot, labelling it; a slot outside 1..1800 is left out with
// "Dato fuori intervallo" (once per preparation). False when left out.
bool AccumulaPeriodoAnalisi(int slot, const std::string& etichetta, double valore);
// Adds the value to the slot of a key: the first slot labelled so, else the first blank one; with
// every slot taken by other keys it is left out with "Superata lista tabella analisi" (once).
bool AccumulaChiaveAnalisi(const std::string& chiave, double valore);
// Moves the results down so that the first labelled slot becomes slot 1; the number of slots
// dropped before it (the leading empty periods).
int TogliRigheIniziali();
// Divides every value of slots 1..UltimaVoceAnalisi() when dividi is on and the divisor not zero.
void DividiValoriAnalisi(bool dividi, double divisore);

// The grid from the table: rows 1..N the results, N + 1 the total, the rest emptied; values and
// percentages under the given number-format codes. The grid grows when the results need more
// rows than it has. With progressivo every value that is not zero shows as the running sum (the
// total stays the plain sum).
void RiempiGrigliaAnalisi(TStringGrid& g, int codiceValore, int codicePercentuale, bool progressivo = false);
// The highest row whose columns 0 and 1 together are not blank (0 when none).
int ContaRigheAnalisi(const TStringGrid& g);
// Value 20 %, "%" 10 %, "Grafico" and "N." 8 % of the client width, the label the rest.
void LarghezzeColonneAnalisi(TStringGrid& g);
// Double click: the "Grafico" cell of the row flips between "Si" and "No" (nothing when blank).
void InvertiGraficoAnalisi(TStringGrid& g, int riga);

// Sort orders of " Ordinare per ... ".
enum OrdineAnalisi { oaDescrizione, oaValore, oaPercentuale, oaNessuno };
// Sorts the data rows (the total row stays) by the order, carrying whole rows; "nessuno" sorts by
// "N." ascending and gives back the analysis's order. Equal keys keep their order. From 1,500 rows
// the user is asked first. False when nothing was sorted.
bool OrdinaGrigliaAnalisi(TStringGrid& g, OrdineAnalisi ordine, bool crescente);
// Marks "Si" the data rows whose "%" (or value, without percentuale) is not below the threshold
// and "No" the others; unreadable cells count 0 and end with "Dati numerici errati in: " + gruppo.
void EscludiRigheAnalisi(TStringGrid& g, const std::string& soglia, bool percentuale, const std::string& gruppo);
// The exclusion group's caption and its two hints, for "%" or for the value named nomeValore.
struct DidascalieEsclusione {
  std::string Gruppo, Successive, Escludi;
};
DidascalieEsclusione DidascalieEsclusioneAnalisi(bool percentuale, const std::string& nomeValore);

// Colours and alignment of a cell of the result grid.
struct AspettoCella {
  TColor Carattere = 0, Sfondo = 0;
  bool Destra = false;
};
AspettoCella AspettoCellaAnalisi(int colonna, int riga, TColor coloreRighe);

// Chart modes (" Grafico ") and the caption each shows.
enum ModoGraficoAnalisi { mgNormale, mgValoriMedi, mgCumulativo, mgConMedia, mgMediaRelativa };
std::string DidascaliaModoGrafico(ModoGraficoAnalisi modo);
// Points per series of a multi-series chart by grouping name: "Quindicina" 24, "Mese" 12,
// "Trimestre" 4, "Semestre" 2, else 0.
int PuntiPerSerieRaggruppamento(const std::string& raggruppamento);
// The labels of the periods of the first year before the first row of an analysis by period with
// puntiPerSerie periods a year (24, 12, 4, 2), whose first period is the one of month mese0 of
// anno0 and whose `tolte` leading empty periods were dropped: counted from January, so that each
// series of a multi-series chart is one calendar year. etichetta (day, month, year) labels the
// period of that date.
std::vector<std::string> PeriodiInizialiAnalisi(int puntiPerSerie, int mese0, int anno0, int tolte,
                                                const std::function<std::string(int, int, int)>& etichetta);

struct PuntoAnalisi {
  std::string Etichetta;
  std::string Valore;  // the value cell's text
  bool Azzera = false;  // the running sum, count and means start again here (a new year)
};
struct OpzioniGraficoAnalisi {
  ModoGraficoAnalisi Modo = mgNormale;
  bool Diff = false;  // "Diff.": the value minus the mean (not in multi-series charts)
  int Ultimi = 3;     // values per mean of "media ..." (1 to 100)
  bool Multi = false;
  // In a multi-series chart of "valori medi" or "media ..." the raw rows go first as a series of
  // their own (the warehouse analysis writes the means alone).
  bool SerieGrezze = true;
};
// Writes one series of label/value lines to f under the mode; the number of points written, -1
// when a line could not be written.
int ScriviSerieAnalisi(TQorTextFile& f, const std::vector<PuntoAnalisi>& punti, const OpzioniGraficoAnalisi& o);

// What a window's chart writer hands over: the title, the charted rows and, for a multi-series
// chart by period whose leading empty periods were dropped, the labels of those periods (written
// with 0 first, so that every series holds one year's periods).
struct DatiGraficoAnalisi {
  std::string Titolo;
  std::vector<PuntoAnalisi> Punti;
  std::vector<std::string> PeriodiIniziali;
  int PuntiPerSerie = 0;  // of the grouping, for multi-series charts
};
// Writes "DGrafico.Tmp": the title, in a multi-series chart of "valori medi" or "media ..." the raw
// rows first (their count becomes the points per series), then the series. A file that cannot be
// written is named in an Italian error. True when a point was written; puntiPerSerie gets what
// the multi-series window is to be given.
bool ScriviGraficoTabella(const DatiGraficoAnalisi& d, const OpzioniGraficoAnalisi& o, int& puntiPerSerie);

// Shows the chart of kind quale of "DGrafico.Tmp": 0 bars, 1 pie, 2 lines, 3 horizontal bars,
// 4 volume, 5 points, 6 and 7 the multi-series bars and lines with puntiPerSerie points each.
void MostraGraficoAnalisi(int quale, int puntiPerSerie);

// Writes an analysis window's configuration file: its lines, then vuote blank lines kept for later
// settings, then the closing marker. Written aside and put in place whole; a failure is named in
// an Italian error and leaves the old file as it was.
bool SalvaRigheConfigurazione(const std::string& nome, std::vector<std::string> righe, int vuote,
                              const std::string& marcatore);
