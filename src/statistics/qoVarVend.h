#pragma once
// The variation of sales or purchases: the warehouse journals of a range of years read movement by
// movement, filtered by kind, texts, categories and clients, measured and added month by month into
// the variation table (qoVariaz.h). The window is TFormvRpVend (qoVarVendForm.h).
//
// "n. clienti" / "n. fornitori" counts each counterpart (upper-cased name "*" town, as the warehouse
// analysis keys clients) once per year, in the month of its first movement read that year.
#include <array>
#include <string>

#include "statistics/qoStatFatt.h"

struct RecMovMag;

// Measures of " Utilizzare ".
enum MisuraVariazioneVend {
  mvQuantita, mvPrezzo, mvCosto, mvUtile, mvRicarico, mvClienti, mvVendite
};
constexpr int MISURE_VARIAZIONE_VEND = 7;

// What the sales window's controls ask of one analysis.
struct ParametriVariazioneVend {
  int AnnoDa = 2011, AnnoA = 2011;
  // Category groups, clients kind, text filters and their match options, per-year period
  // (PerAnno, GiornoPer1 .. MesePer2), Lire conversion (Lire with Divisore as its threshold) and
  // division (Dividi, Divisore).
  ParametriFatturato Selezione;
  std::array<bool, 8> Tipi{};  // the boxes of movement kinds 0 to 7
  int Misura = mvPrezzo;
  bool Acquisti = false;
};

struct RecStatoVariazioneVend {
  int Usati = 0, Esaminati = 0;  // movements added, movements read
  bool Letto = false;            // the tables hold an analysis
};
extern RecStatoVariazioneVend StatoVariazioneVend;

// What the window keeps for the whole run.
struct RecSessioneVariazioneVend {
  int AnnoDa = 2008, AnnoA = 2011;  // years of the last use
  int Codice = 12;                  // the code chosen in the rounding dialog
  std::string FlagColonne = std::string(20, 'S');
};
extern RecSessioneVariazioneVend SessioneVariazioneVend;

// "quantità" .. "n. vendite" / "n. fornitori", "n. acquisti".
std::string NomeMisuraVariazioneVend(int misura, bool acquisti);
// Format code and heading of the total row of the measure.
int CodiceMisuraVariazioneVend(int misura);
std::string TitoloTotaleVariazioneVend(int misura, bool acquisti);

// FiltraMovimentoVariazione: the kind's box (kinds above 7 always pass) and the text filters.
bool FiltraMovimentoVariazione(const RecMovMag& m, const ParametriVariazioneVend& p);
// The movement as the record the category and text filters read.
REC_PNOT RecordMovimentoVariazione(const RecMovMag& m);

// The whole reading: checks (years, category lists: an Italian message and false, tables
// untouched), then every year's journal ("File Prima Nota anno " + year + " non trovato" for one
// that cannot be opened), then the division. True when the tables hold the new analysis.
bool EseguiLetturaVariazioneVendite(const ParametriVariazioneVend& p);
// The footer: "Reg. di P.N. analizzate:" and used "/" read, or both empty.
void PiedeVariazioneVend(std::string& etichetta, std::string& conteggi);

// The window "Analisi Variazione": access areas 12 and 15.
void ApriVariazioneVendite();
