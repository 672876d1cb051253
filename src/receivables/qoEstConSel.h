#pragma once
// What the statement batch does to one element's loaded movements (StatoEstC.ListaEC) before it
// prints, shows, summarises, deletes or turns them into PDF: the movements chosen by dates,
// numbering series, side and description (or, to delete, the ones marked), with the balance of
// what is dropped carried on one "Saldo precedente" line; the reduction to open items; and the
// test of the totals that decides whether the statement is output at all. Only the list in memory
// changes; the batch writes it back when it deletes.
#include <array>
#include <string>

#include "archive/qoglEstC.h"

// The batch window's choices, as it reads them.
struct RecSceltaEC {
  // Dates: "intero  Estratto Conto", "alla data odierna ", "fino alla data ...", "da data ...".
  enum { kIntero, kOdierna, kFino, kDaData } Periodo = kIntero;
  int DaG = 0, DaM = 0, DaA = 0;        // DateTimePicker1 (also the date of a carried line)
  int AG = 0, AM = 0, AA = 0;           // DateTimePicker2
  int FinoG = 0, FinoM = 0, FinoA = 0;  // DateTimePicker3
  // "riporta saldo precedente", visible and ticked; always for a deletion up to a date, whose
  // carried line stands on that date.
  bool RiportaSaldo = false;
  // Side or description: "tutti", "in Dare", "in Avere", "con descr." with its text.
  enum { kTutti, kInDare, kInAvere, kConDescr } Lato = kTutti;
  std::string Testo;
  // Numbering series: the group offered (the kind has more than one), "Tutti", the six ticks.
  bool SerieDisponibili = false;
  bool TutteSerie = true;
  std::array<bool, 6> Serie{};
  bool Ridistribuisci = false;  // "Ridistribuire l'eventuale saldo finale"
  // Balance condition: "tutti", "a saldo", "non a saldo", "con saldo minore di ...", "con saldo
  // Maggiore di ...", "movimentati", "non movimentati".
  enum { kFTutti, kASaldo, kNonASaldo, kMinore, kMaggiore, kMovimentati, kNonMovimentati } Filtro = kFTutti;
  double Minore = 0, Maggiore = 0;
  double Tolleranza = 0.01;  // "Max abbuono da considerare", 0.01 when not set
  bool Clienti = true;       // the clients archive: a movement owes its Dare and pays its Avere
  bool FatturatoClienti = true;  // turnover as the clients archive counts it (ArchivioClientiEC)
};

constexpr int kOperazioneCancellaEC = 3;

// Movements removed (or marked for removal) by the last selections.
struct RecStatoSelezioneEC {
  int Rimossi = 0;
  double CarryAvere = 0, CarryDare = 0;
  bool Accumula = false;
  bool FatturatoClienti = true;
  RecFatturatoRiportatoEC Fatturato;  // the turnover of what is carried
};
extern RecStatoSelezioneEC StatoSelezioneEC;
void AzzeraStatoSelezioneEC();

void SelezionaMovimentiEC(const RecSceltaEC& s, int operazione);
void MarcaCancellaEC(bool accumula, RecMovEstC& m);
bool BollettarioSceltoEC(const RecSceltaEC& s, const RecMovEstC& m);
bool DescrizioneContieneEC(const RecSceltaEC& s, const RecMovEstC& m);
void CalcolaPartiteAperteEC(const RecSceltaEC& s);
bool FiltraEstrattoConto(const RecSceltaEC& s, bool riepilogo, double& totaleDare, double& totaleAvere);
