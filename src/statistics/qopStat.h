#pragma once
// The cash-journal analysis: the movements of one, all or chosen accounts over a date range read
// from their cards, filtered, totalled into the result table (qoAnalisi.h) by period, movement
// code or account, and shown in the result grid of the window "Analisi dati" (qopStatForm.h).
#include <array>
#include <list>
#include <string>
#include <vector>

class TStringGrid;

// A movement read for the analysis.
struct RecMovAnalisi {
  double Importo = 0;
  int Giorno = 0, Mese = 0, Anno = 0;
  std::string Conto;   // the account's number when read
  std::string Codice;  // movement code
  bool Entrata = false;
};

// Groupings (" Raggruppati per ") and value kinds (" Utilizzare ").
enum RaggruppamentoPnota { rpTotaliMese, rpSettimana, rpQuindicina, rpMese, rpTrimestre, rpSemestre, rpAnno, rpCodici, rpConti };
enum ValorePnota { vpEntrate, vpUscite, vpSaldo, vpSaldoTotale };

// What the window's controls ask of one analysis.
struct ParametriAnalisiPnota {
  int GiornoDa = 1, MeseDa = 1, AnnoDa = 2000, GiornoA = 31, MeseA = 12, AnnoA = 2000;
  int Raggruppamento = rpMese;
  int Valore = vpEntrate;
  bool Filtro = false;      // "utilizza filtro"
  std::string Schema;       // code pattern, "*" any character
  bool Diversi = false;     // the codes that do not match
  bool Raggruppa = false;   // "Ragguppa": codes merged on the unticked positions
  std::array<bool, 5> Posizioni{};
  int SceltaConti = 0;      // 0 the active account, 1 all, 2 those ticked
  std::vector<bool> ContiScelti;  // per account of the list (DescrizioniConti without blanks)
  bool PerAnno = false;     // "Analizzare, per ogni anno, dal"
  int GiornoPer1 = 1, MesePer1 = 1, GiornoPer2 = 31, MesePer2 = 12;
  bool Anno4 = true;        // "Anno a 4 cifre"
  bool Somma = false;       // "Somma ai dati precedenti"
  int Etichette = 2;        // EtichetteAnalisi
  bool Dividi = false;      // DividiImportiAnalisi
  double Divisore = 0;      // DivisoreImportiAnalisi
};

// Run-wide state of the analysis (kept between openings of the window).
struct RecStatoAnalisiPnota {
  std::list<RecMovAnalisi> Movimenti;
  int MovimentiLetti = 0;        // since the window opened
  int Raggruppamento = rpMese;   // of the last analysis
  int MeseDa = 1, AnnoDa = 2000; // date parts of the last analysis
  std::string PeriodoAnalisi;    // "dal " + date + " al " + date
  int RigheTolte = 0;            // leading empty periods dropped by the last analysis
  bool Anno4 = true;             // its labels carry four-digit years
  bool DateImpostate = false;    // the window's dates were set this run
  int GiornoDa = 1, MeseDaFin = 1, AnnoDaFin = 2000, GiornoA = 31, MeseA = 12, AnnoA = 2000;
};
extern RecStatoAnalisiPnota StatoAnalisiPnota;

// The grouping names as the radio group shows them, and the value kinds' column headings.
std::string NomeRaggruppamentoPnota(int kind);
std::string IntestazioneRaggruppamentoPnota(int kind);
std::string NomeValorePnota(int valore);

// Reads the movements of the accounts asked into StatoAnalisiPnota.Movimenti (the active account
// put back afterwards); the number read.
int CaricaMovimentiAnalisi(const ParametriAnalisiPnota& p);
// Whether a movement counts under the value kind and the code filter.
bool MovimentoIncluso(const RecMovAnalisi& m, const ParametriAnalisiPnota& p);
// The movements into the result table by the grouping.
void AccumulaAnalisi(const ParametriAnalisiPnota& p);
// Merges into the first code met every later code equal to it on the unticked positions.
void RaggruppaCodici(const std::array<bool, 5>& posizioni);
// The label of a period slot of the last analysis's grouping.
std::string EtichettaPeriodoPnota(int kind, int slot, int mese0, int anno0, bool anno4);
// The whole run of "Elabora" after its checks: the table prepared (unless Somma), the movements
// read and totalled, leading empty periods dropped, codes merged, values divided, labels replaced
// by descriptions. False (with the Italian error shown, the table untouched) on bad dates.
bool EseguiCalcoloAnalisiPnota(const ParametriAnalisiPnota& p);
// The grid from the table; with "Saldo tot." every value that is not zero becomes the running sum.
void MostraRisultatiAnalisi(TStringGrid& g, int valore);
// The periods of the first year before the first result, from January (for multi-series charts
// by period, each series a calendar year).
std::vector<std::string> PeriodiTolti();

// The window "Analisi dati" ("Analisi" > "Prima Nota Contabile", "P. nota" > "Grafici"): access
// areas 13 and 15, the active account put back afterwards.
void ApriAnalisiPrimaNota();
