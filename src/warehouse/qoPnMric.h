#pragma once
// The warehouse journal search "Prima Nota Magazzino - Ricerca" (TFormPnMric, qoPnMricForm.h):
// the journals of a period of years searched by kind, number and three text conditions on
// chosen columns, listed or grouped on one column, with quantities and values per kind, the
// margin of the sales and its averages, sorted, printed, its settings kept in named files
// ("~02"), and the edit of one registration (qoPnMmod).
//
// Grid: columns 0 to 23 as the journal window's (qoPnotaM.h, ColPm*), then the columns below.
// A listed row has "N. PN" and "Data"; a trailing totals row has "-" in column 0.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "warehouse/qoPnMFiltri.h"

class TFormPnMric;
struct RecMovMag;

enum : int { ColRicImporto = 24, ColRicCosto = 25, ColRicUtile = 26, ColRicProgr = 27, ColonneRic = 28 };

// The totals of one search.
struct TotaliRicercaPnM {
  double Qta[8] = {}, Valore[8] = {};
  double Utile = 0;
  double ScontiAcquisti = 0, ScontiVendite = 0;
  int NumAcquisti = 0, NumVendite = 0;
  DataPeriodo Prima, Ultima;                 // first and last date met
  double SommaImporti = 0, SommaCosti = 0;   // of the listed sales, for the totals row
};

// Kept for the whole run.
struct RecStatoPnMric {
  TDateTime Da = 0, A = 0;         // the period, taken when the window closes
  bool Crescente = true;           // the sort direction
  int UltimaColonna = 0;           // the column sorted last
  std::string FlagColonne;         // printed columns, "S"/"N" each
  TotaliRicercaPnM Totali;
};
extern RecStatoPnMric StatoPnMric;

// Opens the search preset on an item code and a name (the hook ApriRicercaPnotaMag): needs the
// items archive and the right to view area 12 ("Magazzino"); modal.
void ApriFinestraRicercaPnotaMag(const std::string& codice, const std::string& nome, bool recenti);

void ImpostaFinestraRicerca(TFormPnMric& f);
void ImpostaFiltriRicerca(TFormPnMric& f);
void PreparaRicerca(TFormPnMric& f);
// The search with its progress window, then the buttons and the column widths.
void AvviaRicercaPnotaMag(TFormPnMric& f);
void EseguiRicercaPnotaMag(TFormPnMric& f);
bool ControllaMovimentoRicerca(TFormPnMric& f, const RecMovMag& m);
// The value of a movement in a column, as the text filters compare it.
std::string LeggiValoreColonnaMov(const RecMovMag& m, int colonna);
// The cells of a movement's row.
std::vector<std::string> CelleRigaRicerca(const RecMovMag& m);
void AccumulaTotaliRicerca(int tipo, double qta, double prezzo, double costo, double sconto);
void MostraTotaliRicerca(TFormPnMric& f);
void CalcolaProgressivoRicerca(TFormPnMric& f);
// Sorts the listed rows on the current column (a second sort of it reverses the direction).
void OrdinaGrigliaRicerca(TFormPnMric& f);
// The totals lines printed below the list, each piece w wide (w2 on the three-column lines).
std::vector<std::string> RigheTotaliRicerca(const TFormPnMric& f, int w, int w2);
void StampaRicercaPnotaMag(TFormPnMric& f);
// The 47 values of the window, and back (false when the file could not be read).
std::vector<std::string> ValoriParametriRicerca(const TFormPnMric& f);
void SalvaParametriRicerca(TFormPnMric& f, const std::string& file);
bool CaricaParametriRicerca(TFormPnMric& f, const std::string& file);
// "Modifica Reg." on the current row.
void ModificaRegistrazioneRicerca(TFormPnMric& f);
// Listed rows (without the totals row).
int RigheElencate(const TFormPnMric& f);
