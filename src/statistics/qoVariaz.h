#pragma once
// The year-against-year variation grid shared by the variation of sales (qoVarVend.h) and the
// variation of turnover (qoVarFatt.h).
//
// TabelleVariazione holds up to 60 years by 12 months (column 12 the year total) of the analysed
// values and, for the markup measure of the sales window, of the costs. The window's reader adds
// into it; the lay-out reads it and never changes it, so that the grid can be laid out again (months
// or quarters, another comparison year, the variation row) without reading the data again. The
// markup is computed at lay-out time from the summed sales and costs of each cell shown (month,
// quarter, year), never by summing monthly percentages.
//
// Grid: column 0 the months ("Mese", "Gennaio" .. "Dicembre") or quarters ("Trimestre",
// "1° Trim" .. "4° Trim"), the last row the total and the row before it the optional
// "Variazione %" row; columns 1..n the years (with the average, column n - 1 the mean of the
// previous years and column n the last year), then the difference and "Variazione %" columns.
#include <array>
#include <string>

#include "statistics/qoAnalisi.h"

class TStringGrid;

constexpr int MAX_ANNI_VARIAZIONE = 60;

struct RecTabelleVariazione {
  using Tabella = std::array<std::array<double, 13>, MAX_ANNI_VARIAZIONE>;
  Tabella Valori{};  // TabellaVariazione: row = year - first year, column = month - 1
  Tabella Costi{};   // TabellaCostiVariazione: quantity x cost, markup measure of the sales window
};
extern RecTabelleVariazione TabelleVariazione;

// AzzeraTabelleVariazione: every cell 0.
void AzzeraTabelleVariazione();
// Adds the value (and the cost) at (anno - annoDa, mese - 1) when the month is 1 to 12 and the year
// within annoDa..annoA (at most 60 years). False when left out.
bool AccumulaVariazione(int anno, int mese, int annoDa, int annoA, double valore, double costo = 0);
// DividiTabelleVariazione: with dividi and a divisor that is not zero, every cell of the first
// anni rows (the costs too with costi) becomes cell / divisor.
void DividiTabelleVariazione(bool dividi, double divisore, int anni, bool costi);

// What the window supplies at each lay-out.
struct OpzioniGrigliaVariazione {
  int AnnoDa = 0, AnnoA = 0;
  bool Media = false;      // "Calcola media anni precedenti"
  bool Confronto = false;  // "Calcola la variazione rispetto all'anno"
  int AnnoConfronto = 0;
  bool Trimestri = false;       // "Suddividere i risultati per trimestre"
  bool RigaVariazioni = false;  // "Visualizza riga delle variazione %" (shown and ticked)
  bool Progressivo = false;     // "Visualizza (Progressivo variazioni)" (turnover, shown and ticked)
  bool ArrotondaPercentuali = false;  // the turnover window rounds the percentage in place
  bool Ricarico = false;        // the sales window's "% ricarico": values followed by " %"
  int Codice = 0;               // number-format code of the values
  std::string TitoloTotale;     // heading of the total row
};

// CompilaGrigliaVariazione: the grid from TabelleVariazione (cleared, sized, filled, columns
// fitted, current row 1). The number of the last year's column (n, the average counted).
int CompilaGrigliaVariazione(TStringGrid& g, const OpzioniGrigliaVariazione& o);
// The value shown for table row r over months m1..m2 (0-based): the sum, or with ricarico the
// markup (sales - cost) / cost x 100 of the sums (0 for a zero cost).
double ValoreVariazione(const RecTabelleVariazione& t, int r, int m1, int m2, bool ricarico);

// Colours of a data cell (JvSgDrawCell): colonnaAnno is the last year's column n of the lay-out.
AspettoCella AspettoCellaVariazione(const TStringGrid& g, int colonna, int riga, int colonnaAnno, TColor coloreRighe);

// The checks before any reading, with the messages shown: more than 60 years, 31 to 60 years not
// confirmed, last year before the first. True when the analysis may go on.
bool ControllaAnniVariazione(int annoDa, int annoA);

// The state of a window's year options (AggiornaOpzioniAnni): what the controls become.
struct OpzioniAnniVariazione {
  int AnnoDa = 0, AnnoA = 0;
  bool Media = false, MediaVisibile = false;
  bool Confronto = false, ConfrontoVisibile = false, AnnoConfrontoAbilitato = false;
  int AnnoConfronto = 0, ConfrontoMin = 0, ConfrontoMax = 0;
  bool RigaVisibile = false;
};
void AggiornaOpzioniAnni(OpzioniAnniVariazione& o);

// "dal 15/03/2009 al 10/04/2011" with the per-year period, else "dal 01/01/2009 al 31/12/2011".
std::string TestoPeriodoVariazione(int annoDa, int annoA, bool perAnno, int g1, int m1, int g2, int m2);
