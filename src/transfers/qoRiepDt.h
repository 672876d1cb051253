#pragma once
// "Dati Riepilogo": which documents of the current kind a summary covers (numbers or dates within
// a year, series, the three key filters, a phase or export filter, a text to contain, detail or
// category), adapted to the kind and the summary mode, kept between runs as named configurations.
//
// A configuration file ("~17", text in the system code page, CR LF) holds one value a line:
//   1 "su qualsiasi dato"   2 text filter ticked   3 detail   4 category   5 the searched text
//   6 "da data"  7 "a data"  8 "nel periodo dal "  9 second collection date (whole days since
//   30/12/1899)   10 "tutti"  11 "da N."  12 "da data"  13 "Incassati"  14 "NON incassati" chosen
//   15 " Esportati "  16 " Stampati "  17 " Incassati "  18 " Bollettario "  19 " Scaricati "
//   (item indexes)   20 "da N."  21 "a N." (read, never applied)  22 year  23 phase code
//   24-83 empty   84 "ScNfilVx9Ukj".
// Booleans read true unless exactly "0"; a bad number counts 0 and is reported once per file.
#include <cstdint>
#include <string>

// The values the window returns, kept by the summaries for the whole run.
struct RecParametriRiepilogo {
  int32_t NumDa = 1;
  int32_t NumA = 99999999;
  int32_t DataDa = 1;           // ChiaveData keys
  int32_t DataA = 99999999;
  int32_t FiltroStampati = 0;   // 0 "tutti", 1 "Si", 2 "No"
  int32_t FiltroStato = 0;
  int32_t FiltroScaricati = 0;
  int32_t AnnoDa = 0;
  int32_t AnnoA = 0;
  int32_t FaseOEsportati = 0;   // export filter in mode 3 with export tracking, else the phase (0 none)
  std::string NomeCercato;      // upper case; empty: no text filter
  bool ConDettaglio = false;
  bool SuTuttiDati = false;
  bool PerCategoria = false;
};
extern RecParametriRiepilogo ParametriRiepilogo;

// The collection-state filter the window leaves for the summary window: 0 none, 1 collected
// within DataIncassoDa..DataIncassoA, 2 not collected before DataIncassoA (ChiaveData keys).
struct RecStatoIncassoRiepilogo {
  int StatoIncasso = 0;
  int32_t DataIncassoDa = 0;
  int32_t DataIncassoA = 0;
};
extern RecStatoIncassoRiepilogo StatoIncassoRiepilogo;

// The window on the current kind in the given mode (0 collections or payments, 1 summary,
// 2 register, 3 accounting export, 4 committed quantities, 5 item summary). On entry the years are
// set to AnnoLavoro and the three booleans to false; the rest is written only on "OK". True on
// "OK". AnnoLavoro and the current series may change.
bool ApriDatiRiepilogo(int32_t& NumDa, int32_t& NumA, int32_t& DataDa, int32_t& DataA, int32_t& FiltroStampati,
                       int32_t& FiltroStato, int32_t& FiltroScaricati, int32_t& AnnoDa, int32_t& AnnoA,
                       int32_t& FaseOEsportati, int modo, std::string& NomeCercato, bool& ConDettaglio,
                       bool& SuTuttiDati, bool& PerCategoria);
// The same into one record.
bool ApriDatiRiepilogo(RecParametriRiepilogo& p, int modo);

// The title of a summary of the current kind in a mode; with conSerie the series name follows.
std::string TitoloRiepilogo(int modo, bool conSerie);
