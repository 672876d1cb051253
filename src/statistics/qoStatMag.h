#pragma once
// The warehouse journal analysis: the movements of a date range, of the kinds ticked and passed
// through the text filters, read year by year into a list ordered by client key (upper-cased
// name "*" town; the newest read first among equals), then grouped by one of 21 keys into the
// run-wide result table (qoAnalisi.h) and measured as quantity, amount, cost, profit, markup or
// counts; optionally split by year. The window is TFormvStatis (qoStatMagForm.h).
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoglPnoM.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoListaChiavi.h"
#include "statistics/qoStatFatt.h"

class TStringGrid;

// One movement kept by the reading.
struct RecMovAnalisiMag {
  RecMovMag Mov;
  int Slot = 0;               // the result slot it was added to, 0 when none
  bool PrimoCliente = false;  // the first movement read of its client key
};
// The movements kept, in the order read, under their client keys (qoListaChiavi.h).
using ListaMovimentiMag = ListaPerChiave<RecMovAnalisiMag>;
// Each node of the list in its order.
template <class F>
void PerOgniMovimentoMag(ListaMovimentiMag& l, F&& f) {
  PerOgniNodo(l, [&f](const std::string&, RecMovAnalisiMag& n) { f(n); });
}

constexpr int RAGGRUPPAMENTI_MAG = 21;
constexpr int MAX_ANNI_ANALISI_MAG = 100;
// Measures of " Utilizzare ".
enum MisuraAnalisiMag { maQuantita, maPrezzo, maCosto, maUtile, maRicarico, maClienti, maVendite };

// What the window asks of one "Elabora".
struct ParametriAnalisiMag {
  int GiornoDa = 1, MeseDa = 1, AnnoDa = 2000, GiornoA = 31, MeseA = 12, AnnoA = 2000;
  int Raggruppamento = 7;
  int Misura = maPrezzo;
  bool Acquisti = false;
  std::array<bool, 8> Tipi{};  // boxes of the kinds 0 to 7
  // Categories, clients kind, text filters (code, name, town, province, zone) and their options,
  // per-year window ("Analizzare dal").
  ParametriFatturato Selezione;
  bool DivisiPerAnno = false;
  bool Somma = false, Sottrai = false;
  bool Anno4 = true;           // "Anno a 4 cifre"
  bool EtichetteCodice = false;  // "Etichette dei grafici con codice"
  bool Dividi = false;
  double Divisore = 0;
  std::string SecondaCartella;  // "Analizza e somma anche ..." when ticked and not blank
};

struct RecStatoAnalisiMag {
  ListaMovimentiMag Lista;
  int Movimenti = 0, Clienti = 0;  // of the last folder read
  std::array<double, MAX_VOCI_ANALISI + 1> Costi{};  // CostiAnalisiMag
  double CostoTotale = 0;                          // CostoTotaleAnalisiMag
  int AnnoMinimo = 30000, AnnoMassimo = 0;
  int RigheTolte = 0;  // leading empty periods dropped by the analyses since the table was new
  ParametriAnalisiMag Ultima;  // what the last grouping used (measure, split by year ...)
  std::string PeriodoAnalisi;
  bool DateImpostate = false;
  int32_t DataDa = 0, DataA = 0;  // the window's dates for the run
};
extern RecStatoAnalisiMag StatoAnalisiMag;

// "Città" ... "Descr. Articoli" (19 "Clienti" or "Fornitori"; 12 to 18 the category titles).
std::string NomeRaggruppamentoMag(int g, bool acquisti);
std::string VoceRaggruppamentoMag(int g, bool acquisti);  // "07 Mese"
bool RaggruppamentoPeriodoMag(int g);                     // 4 to 11
// "Quantità", "Importo", "Costo", "Utile", "% Ricarico", "N. Clienti", "N. vendite".
std::string IntestazioneMisuraMag(int misura);
// CalcolaRicarico: (revenue - cost) x 100 / cost, 0 for a zero cost.
double CalcolaRicarico(double costo, double ricavo);

// MovimentoMagIncluso: the kind's box and the text filters.
bool MovimentoMagIncluso(const RecMovMag& m, const ParametriAnalisiMag& p);
// AggiungiMovimentoAnalisiMag: counts it, and lists it unless quantity, price and cost are all 0.
void AggiungiMovimentoAnalisiMag(const RecMovMag& m);
// CaricaMovimentiMagazzino: the years of the range from CartellaPnotaMag into the list.
void CaricaMovimentiMagazzino(const ParametriAnalisiMag& p);
// The measure value of a movement (quantity x price for the markup).
double ValoreMisuraMag(const RecMovMag& m, int misura);

// The whole "Elabora" after the window's own steps: checks (30 years asked, "Intervallo errato",
// "data errata", category lists, a second folder without journals: an Italian message, false,
// tables and grid as they were), reading, grouping, leading empty slots, division, descriptions.
bool EseguiAnalisiMagazzino(const ParametriAnalisiMag& p);
// MostraRisultatiMag: the grid from the tables (and the per-year columns from the list).
void MostraRisultatiMag(TStringGrid& g, const std::string& intestazione);
// AdattaColonneAnalisi: each column its share of the client width by its longest text (heading
// included), at least 4 %; the sum of the lengths is capped at larghezzaFinestra x 120 / 800.
void AdattaColonneAnalisiMag(TStringGrid& g, int larghezzaFinestra);
// ValoreAnnoVoceMag for every slot and year at once: [slot][year - AnnoMinimo].
std::vector<std::vector<double>> ValoriAnniMag();

// The window "Analisi dati prima nota Magazzino": access areas 12 and 15.
void ApriAnalisiMagazzino();
