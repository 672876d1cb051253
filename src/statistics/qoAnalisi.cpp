/*
 * Collects analysis results in one global table, shows them in a grid and writes chart data from
 * them. Callers empty the table with PreparaTabellaAnalisi, add values by slot or by key, may drop
 * leading blanks and divide, then call RiempiGrigliaAnalisi. From there on the grid's cells are
 * the data: sorting, exclusion and chart marks change them and rely on the total being the last
 * filled row. Chart points pass through ScriviGraficoTabella into a text file, which must be
 * written before MostraGraficoAnalisi opens a chart.
 */
#include "statistics/qoAnalisi.h"

#include <algorithm>
#include <cmath>

#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoGrafici.h"

// One table shared by all callers, so a new analysis has to empty it first. Slots are used from 1
// to MAX_VOCI_ANALISI.
RecTabellaAnalisi TabellaAnalisi;

namespace qoAnalisi {
namespace {

// Column 0 holds the label.
constexpr int kColValore = 1, kColPerc = 2, kColGrafico = 3, kColNumero = 4;

// Blanks and tabs count as empty, and so does a string of no characters.
bool Vuoto(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Reports only the first value that does not fit. The flag lives in the table, so emptying the
// table allows a new message.
void SegnalaFuoriTabella(const char* testo) {
  if (TabellaAnalisi.FuoriTabellaSegnalato) return;
  TabellaAnalisi.FuoriTabellaSegnalato = true;
  MostraErrore(testo);
}

// A number written for the chart: whole, plain digits, "-" only when the whole part is not 0.
std::string Intero(double x) { return FormattaNumero(0, false, x); }

}  // namespace
}  // namespace qoAnalisi


void AzzeraStatoTabellaAnalisi() { TabellaAnalisi = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoTabellaAnalisi);

// ---------------------------------------------------------------------------------------------
// The result table

void PreparaTabellaAnalisi() { TabellaAnalisi = {}; }

// Searches from the end because blank slots can lie between results. An empty table gives 1, not
// 0, so the grid still gets one row and a total.
int UltimaVoceAnalisi() {
  for (int i = MAX_VOCI_ANALISI; i >= 1; --i)
    if (!qoAnalisi::Vuoto(TabellaAnalisi.Voci[i].Etichetta)) return i;
  return 1;
}

// The caller picks the slot, so periods keep their place even when some have no value. Adding 10
// and then 5 to slot 3 leaves 15 there, with the label of the last call.
bool AccumulaPeriodoAnalisi(int slot, const std::string& etichetta, double valore) {
  if (slot < 1 || slot > MAX_VOCI_ANALISI) {
    qoAnalisi::SegnalaFuoriTabella("Dato fuori intervallo");
    return false;
  }
  VoceAnalisi& v = TabellaAnalisi.Voci[slot];
  v.Etichetta = etichetta;
  v.Valore += valore;
  return true;
}

bool AccumulaChiaveAnalisi(const std::string& chiave, double valore) {
  for (int i = 1; i <= MAX_VOCI_ANALISI; ++i) {
    VoceAnalisi& v = TabellaAnalisi.Voci[i];
    // Keys fill the slots without gaps, so the first blank one proves that the key is not further
    // on, and the key takes it.
    if (v.Etichetta == chiave || qoAnalisi::Vuoto(v.Etichetta)) {
      v.Etichetta = chiave;
      v.Valore += valore;
      return true;
    }
  }
  qoAnalisi::SegnalaFuoriTabella("Superata lista tabella analisi");
  return false;
}

// Moves the results up over the blank slots before the first one and returns how many were
// dropped. With the first label in slot 3 it returns 2, and slot 3 becomes slot 1. A table that is
// wholly blank is left alone and gives 0.
int TogliRigheIniziali() {
  int primo = 1;
  while (primo <= MAX_VOCI_ANALISI && qoAnalisi::Vuoto(TabellaAnalisi.Voci[primo].Etichetta)) ++primo;
  if (primo > MAX_VOCI_ANALISI || primo == 1) return 0;
  const int tolte = primo - 1;
  // Going upwards, each slot is read before it is overwritten; the slots freed at the end are
  // emptied.
  for (int i = 1; i <= MAX_VOCI_ANALISI; ++i)
    TabellaAnalisi.Voci[i] = i + tolte <= MAX_VOCI_ANALISI ? TabellaAnalisi.Voci[i + tolte] : VoceAnalisi{};
  return tolte;
}

void DividiValoriAnalisi(bool dividi, double divisore) {
  // A divisor of zero leaves the values as they are.
  if (!dividi || !NumeroNonZero(divisore)) return;
  const int n = UltimaVoceAnalisi();
  for (int i = 1; i <= n; ++i) TabellaAnalisi.Voci[i].Valore /= divisore;
}

// ---------------------------------------------------------------------------------------------
// The grid

void RiempiGrigliaAnalisi(TStringGrid& g, int codiceValore, int codicePercentuale, bool progressivo) {
  const int n = UltimaVoceAnalisi();
  // Every result and the total row have a row of their own: with more results than the grid's
  // rows the total would fall outside it and be taken for a data row.
  g.RowCount = std::max(RIGHE_GRIGLIA_ANALISI + 1, n + 2);
  // All five columns are written below, so they must exist.
  if (g.ColCount < 5) g.ColCount = 5;
  const TStringGrid& cg = g;
  double totale = 0;
  // The total comes first because every percentage needs it.
  for (int i = 1; i <= n; ++i) totale += TabellaAnalisi.Voci[i].Valore;
  double corsa = 0;
  for (int r = 1; r <= n; ++r) {
    const VoceAnalisi& v = TabellaAnalisi.Voci[r];
    corsa += v.Valore;
    // In progressive mode a row shows the sum so far, but a row of value 0 stays 0: 10, 0, 5
    // appear as 10, 0, 15. The percentage follows the figure shown, so the last one is 100.
    const double mostrato = progressivo && NumeroNonZero(v.Valore) ? corsa : v.Valore;
    g.Cells(0, r) = v.Etichetta;
    g.Cells(qoAnalisi::kColValore, r) = FormattaNumero(codiceValore, true, mostrato);
    g.Cells(qoAnalisi::kColPerc, r) = FormattaNumero(codicePercentuale, true, Dividi(mostrato * 100, totale));
    g.Cells(qoAnalisi::kColGrafico, r) = qoAnalisi::Vuoto(cg.Cells(0, r) + cg.Cells(qoAnalisi::kColValore, r)) ? "No" : "Si";
    // The original position, by which OrdinaGrigliaAnalisi can restore this order later.
    g.Cells(qoAnalisi::kColNumero, r) = std::to_string(r);
  }
  // The total stands right below the last result, with its chart cell empty so that it cannot be
  // marked.
  const int t = n + 1;
  g.Cells(0, t) = "-   Totale";
  g.Cells(qoAnalisi::kColValore, t) = FormattaNumero(codiceValore, true, totale);
  g.Cells(qoAnalisi::kColPerc, t) = NumeroNonZero(totale) ? FormattaNumero(codicePercentuale, true, 100) : "";
  g.Cells(qoAnalisi::kColGrafico, t) = "";
  g.Cells(qoAnalisi::kColNumero, t) = "";
  // Clears what a longer analysis left behind; ContaRigheAnalisi would otherwise take an old row
  // for the total.
  for (int r = t + 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
  g.Row = 1;
}

// Gives the index of the last filled row, not a count of results: three results and their total
// give 4, and the data rows are 1 to 3. An empty grid gives 0.
int ContaRigheAnalisi(const TStringGrid& g) {
  for (int r = g.RowCount - 1; r >= 1; --r)
    if (!qoAnalisi::Vuoto(g.Cells(0, r) + g.Cells(qoAnalisi::kColValore, r))) return r;
  return 0;
}

void LarghezzeColonneAnalisi(TStringGrid& g) {
  const int w = g.ClientWidth();
  // For a width of 600 the columns get 120, 60, 48 and 48, and the label the remaining 300 after
  // the scroll bar's 24.
  const int valore = w * 20 / 100, perc = w * 10 / 100, stretta = w * 8 / 100;
  g.ColWidths(qoAnalisi::kColValore) = valore;
  g.ColWidths(qoAnalisi::kColPerc) = perc;
  g.ColWidths(qoAnalisi::kColGrafico) = stretta;
  g.ColWidths(qoAnalisi::kColNumero) = stretta;
  // The label column takes the rest, less the room of the vertical scroll bar.
  g.ColWidths(0) = std::max(10, w - valore - perc - 2 * stretta - 24);
}

void InvertiGraficoAnalisi(TStringGrid& g, int riga) {
  const std::string s = static_cast<const TStringGrid&>(g).Cells(qoAnalisi::kColGrafico, riga);
  // The total row has an empty mark and stays so.
  if (qoAnalisi::Vuoto(s)) return;
  g.Cells(qoAnalisi::kColGrafico, riga) = s == "Si" ? "No" : "Si";
}

bool OrdinaGrigliaAnalisi(TStringGrid& g, OrdineAnalisi ordine, bool crescente) {
  const int colonna = ordine == oaDescrizione ? 0 : ordine == oaValore ? qoAnalisi::kColValore : ordine == oaPercentuale ? qoAnalisi::kColPerc : qoAnalisi::kColNumero;
  // "No order" means the order of filling, so the rows are sorted by their number and the
  // direction asked for is ignored.
  if (ordine == oaNessuno) crescente = true;
  const bool numerico = ordine != oaDescrizione;
  const TStringGrid& cg = g;
  const int r = ContaRigheAnalisi(g);
  // The total, row r, takes no part in the sort; without data rows above it there is nothing to
  // do.
  if (r - 1 < 1) return false;
  if (OrdinamentoRinunciato(r - 1)) return false;
  // Bubble passes from the bottom pair upwards; each pass stops at the topmost pair swapped by the
  // one before, and equal keys are never swapped, so their order stays.
  int p = 1;
  // Ascending 3, 1, 2: the first pass swaps the upper pair, giving 1, 3, 2 with piuAlto 2; the
  // second swaps the lower pair, giving 1, 2, 3; the third has no pair left and ends the loop.
  for (;;) {
    int piuAlto = 0;
    for (int j = r - 1; j > p; --j) {
      // The lower row goes up when it should come first.
      if (ConfrontaTesti(numerico, crescente, cg.Cells(colonna, j), cg.Cells(colonna, j - 1))) {
        // The whole row moves, so the mark and the original number stay with their result.
        for (int c = 0; c < g.ColCount; ++c) {
          const std::string sopra = cg.Cells(c, j - 1), sotto = cg.Cells(c, j);
          g.Cells(c, j - 1) = sotto;
          g.Cells(c, j) = sopra;
        }
        piuAlto = j;
      }
    }
    if (piuAlto == 0) break;
    p = piuAlto;
  }
  return true;
}

// Marks for the chart the rows that reach the threshold and unmarks the rest; no row is removed.
// With a limit of 5, a 5 stays and a 4.9 goes. The total is not touched.
void EscludiRigheAnalisi(TStringGrid& g, const std::string& soglia, bool percentuale, const std::string& gruppo) {
  bool errore = false;
  const double limite = LeggiNumero(soglia, 17, errore);
  const TStringGrid& cg = g;
  const int r = ContaRigheAnalisi(g);
  for (int i = 1; i < r; ++i) {
    const double v = LeggiNumero(cg.Cells(percentuale ? qoAnalisi::kColPerc : qoAnalisi::kColValore, i), 17, errore);
    g.Cells(qoAnalisi::kColGrafico, i) = limite <= v ? "Si" : "No";
  }
  // The threshold and all the cells share one flag, so a single message covers them.
  SegnalaDatiErrati(errore, gruppo);
}

DidascalieEsclusione DidascalieEsclusioneAnalisi(bool percentuale, const std::string& nomeValore) {
  // A value's name is quoted, except "il Valore", which reads as plain words in the sentence.
  const std::string chi = percentuale ? "% " : "\"" + nomeValore + "\" ";
  const std::string chiEsc = percentuale ? "% " : nomeValore == "il Valore" ? "il Valore " : chi;
  const std::string gruppo = percentuale ? " Escludere i risultati con % minore di ... "
                             : nomeValore == "il Valore"
                                 ? " Escludere i risultati con il Valore minore di ... "
                                 : " Escludere i risultati con " + chi + "minore di ... ";
  return {gruppo, "Esclude i risultati con " + chiEsc + "minore di … anche nele successive analisi",
          "Esclude i risultati con " + chiEsc + "minore di … dall'analisi attuale"};
}

AspettoCella AspettoCellaAnalisi(int colonna, int riga, TColor coloreRighe) {
  AspettoCella a;
  a.Carattere = colonna == 1 ? clMaroon : colonna == 2 ? clNavy : colonna == 3 ? clRed : clBlack;
  // Odd rows are white and even ones take the given colour; the value and chart columns then shift
  // slightly in brightness.
  a.Sfondo = riga % 2 == 1 ? clWhite : coloreRighe;
  if (colonna == 1 || colonna == 3) a.Sfondo = RegolaLuminosita(a.Sfondo, -6);
  a.Destra = colonna == 1 || colonna == 2 || colonna == 4;
  return a;
}

// ---------------------------------------------------------------------------------------------
// Chart data

std::string DidascaliaModoGrafico(ModoGraficoAnalisi modo) {
  switch (modo) {
    case mgValoriMedi: return "Grafico a valori medi";
    case mgCumulativo: return "Grafico cumulativo";
    case mgConMedia: return "Grafico + media";
    case mgMediaRelativa: return "Grafico con media rel.";
    case mgNormale: break;
  }
  return "";
}

// How many periods of this kind make up a year, which is one series in the multiple charts. Other
// groupings give 0, for no yearly series.
int PuntiPerSerieRaggruppamento(const std::string& raggruppamento) {
  if (raggruppamento == "Quindicina") return 24;
  if (raggruppamento == "Mese") return 12;
  if (raggruppamento == "Trimestre") return 4;
  if (raggruppamento == "Semestre") return 2;
  return 0;
}

// Labels the periods from the start of the year to the first result: those before the starting
// month, plus the ones TogliRigheIniziali dropped. Quarters starting in May give one label, for
// January.
std::vector<std::string> PeriodiInizialiAnalisi(int puntiPerSerie, int mese0, int anno0, int tolte,
                                                const std::function<std::string(int, int, int)>& etichetta) {
  std::vector<std::string> v;
  if (puntiPerSerie <= 0 || mese0 < 1 || mese0 > 12) return v;
  const int mesi = 12 / std::min(puntiPerSerie, 12);  // months a period spans (a fortnight: one)
  const int perMese = std::max(1, puntiPerSerie / 12);
  const int prima = (mese0 - 1) / mesi * perMese;
  for (int s = 0; s < prima + std::max(0, tolte); ++s) {
    // With 24 periods a year, s = 3 gives month 2 and day 16, the second half of February. With
    // 12, s = 13 is February of the following year.
    const int u = s % puntiPerSerie;
    const int mese = u / perMese * mesi + 1;
    const int giorno = perMese > 1 && u % perMese ? 16 : 1;
    v.push_back(etichetta(giorno, mese, anno0 + s / puntiPerSerie));
  }
  return v;
}

// Writes two lines per point, label and value, with the value worked out for the chosen mode.
// Returns the number of points, without the added "Media", or -1 if a line could not be written.
int ScriviSerieAnalisi(TQorTextFile& f, const std::vector<PuntoAnalisi>& punti, const OpzioniGraficoAnalisi& o) {
  // Differences from the mean are not used in multiple charts.
  const bool diff = o.Diff && !o.Multi;
  // At least 1, since it sizes the buffer and divides the index below.
  const int ultimi = std::clamp(o.Ultimi, 1, 100);
  auto valore = [](const std::string& cella) {
    double v = 0;
    // A cell that is not a number counts as 0.
    return ConvertiTestoNumero(cella, v, 1) ? v : 0.0;
  };
  // The overall mean needs a first pass over all the points.
  double s0 = 0;
  for (const PuntoAnalisi& p : punti) s0 += valore(p.Valore);
  const double media = Dividi(s0, static_cast<double>(punti.size()));
  int c = 0;
  double s = 0;
  std::vector<double> a(ultimi, 0.0);
  int i = 0;
  bool ok = true;
  auto riga = [&](const std::string& t) { ok = f.WriteLine(t) && ok; };
  for (const PuntoAnalisi& p : punti) {
    // A new series begins here, so the running sums must not carry over.
    if (p.Azzera) {
      c = 0, s = 0, i = 0;
      std::fill(a.begin(), a.end(), 0.0);
    }
    riga(p.Etichetta);
    const double v = valore(p.Valore);
    if (o.Modo != mgNormale) {
      ++c;
      s += v;
      if (o.Modo == mgMediaRelativa)
        for (double& x : a) x += v;
    }
    switch (o.Modo) {
      case mgNormale: riga(qoAnalisi::Vuoto(p.Valore) ? "0" : p.Valore); break;
      case mgValoriMedi: riga(qoAnalisi::Intero(diff ? v - Dividi(s, c) : Dividi(s, c))); break;
      case mgCumulativo: riga(qoAnalisi::Intero(s)); break;
      case mgConMedia: riga(qoAnalisi::Intero(diff ? v - media : v)); break;
      // Moving mean of the last values. Each slot of a collects a sum begun at a different point,
      // and slot i holds the one due now. With ultimi 3 and values 3, 6, 9, 12 the means are 3,
      // 4.5, 6 and 9, before rounding; the used slot is zeroed and starts again. Until ultimi
      // points have passed, the divisor is the number seen so far.
      case mgMediaRelativa: {
        const int k = ultimi <= c ? ultimi : c;
        const double m = Dividi(a[i], k);
        riga(qoAnalisi::Intero(diff ? v - m : m));
        a[i] = 0;
        i = (i + 1) % ultimi;
        break;
      }
    }
  }
  // The overall mean is added as one more point, unless it is already subtracted from each value.
  if (o.Modo == mgConMedia && !diff) {
    riga("Media");
    riga(qoAnalisi::Intero(media));
  }
  return ok ? static_cast<int>(punti.size()) : -1;
}

// Writes the title and then the points to the chart data file. puntiPerSerie returns the number
// the multiple charts need. The result is false on a file error and also when no point was
// written.
bool ScriviGraficoTabella(const DatiGraficoAnalisi& d, const OpzioniGraficoAnalisi& o, int& puntiPerSerie) {
  puntiPerSerie = d.PuntiPerSerie;
  const std::string percorso = PercorsoDatiGrafico();
  TQorTextFile f;
  if (!f.Create(percorso)) {
    MostraErrore("Impossibile creare il file: " + percorso);
    return false;
  }
  bool ok = f.WriteLine(d.Titolo);
  int scritti = 0;
  if (o.Multi && o.SerieGrezze && (o.Modo == mgValoriMedi || o.Modo == mgMediaRelativa)) {
    // The raw values form the first series and the means the second.
    for (const PuntoAnalisi& p : d.Punti) {
      ok = f.WriteLine(p.Etichetta) && ok;
      ok = f.WriteLine(qoAnalisi::Vuoto(p.Valore) ? "0" : p.Valore) && ok;
    }
    // Five points give five raw and five mean ones, with 5 per series.
    puntiPerSerie = static_cast<int>(d.Punti.size());
    scritti += puntiPerSerie;
  } else if (o.Multi && d.PuntiPerSerie > 0) {
    // The periods dropped before the first result, so that each series starts where its year does.
    const int n = static_cast<int>(d.PeriodiIniziali.size()) % d.PuntiPerSerie;
    // Only the part of an unfinished year is written, with zeros: of 14 periods at 12 per series,
    // the last two. They are not counted as points.
    for (size_t j = d.PeriodiIniziali.size() - n; j < d.PeriodiIniziali.size(); ++j) {
      ok = f.WriteLine(d.PeriodiIniziali[j]) && ok;
      ok = f.WriteLine("0") && ok;
    }
  }
  const int serie = ScriviSerieAnalisi(f, d.Punti, o);
  ok = serie >= 0 && ok;
  scritti += std::max(0, serie);
  // Close comes first in the expression, so the file is closed even after a failed write.
  ok = f.Close() && ok;
  if (!ok) {
    MostraErrore("Impossibile scrivere il file: " + percorso);
    return false;
  }
  return scritti > 0;
}

void MostraGraficoAnalisi(int quale, int puntiPerSerie) {
  switch (quale) {
    case 0: MostraGraficoBarre(); break;
    case 1: MostraGraficoCircolare(); break;
    case 2: MostraGraficoLineare(); break;
    case 3: MostraGraficoOrizzontale(); break;
    case 4: MostraGraficoVolumetrico(); break;
    case 5: MostraGraficoPunti(); break;
    case 6: MostraGraficoMultiBarre(puntiPerSerie); break;
    default: MostraGraficoMultiLinee(puntiPerSerie); break;
  }
}

bool SalvaRigheConfigurazione(const std::string& nome, std::vector<std::string> righe, int vuote,
                              const std::string& marcatore) {
  // Padding first, then the marker, so the marker is the last line.
  righe.insert(righe.end(), static_cast<size_t>(std::max(0, vuote)), std::string());
  righe.push_back(marcatore);
  TQorTextFile t;
  bool ok = t.CreateAside(nome);
  for (size_t i = 0; ok && i < righe.size(); ++i) ok = t.WriteLine(righe[i]);
  // Commit is reached only when every line was written; after a failure the file is just closed
  // and the error shown.
  ok = ok && t.Commit();
  if (!ok) {
    if (t.IsOpen()) t.Close();
    MostraErrore("Impossibile scrivere il file: " + nome);
  }
  return ok;
}
