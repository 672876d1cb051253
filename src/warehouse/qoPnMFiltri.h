#pragma once
// What the two movement searches share (the journal search qoPnMric and the current-quantity
// viewer qoPnMqta): the text filters on a column's value, the column lists "01 Codice", the
// stable sort of the listed rows, the row index of a grouped list, the saved configurations (one
// value a line, 120 empty lines, the marker) and the period shortcuts.
#include "archive/qoArcFile.h"  // the saved configurations the searches share
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/qoDomand.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"

class TStringGrid;

// Day, month and year of a picker's date and its ChiaveData.
struct DataPeriodo {
  int Giorno = 0, Mese = 0, Anno = 0;
  int32_t Chiave = 0;
};
DataPeriodo LeggiDataPeriodo(TDateTime d);

// One text filter made ready for a search: its column, its text trimmed and upper-cased.
struct FiltroTesto {
  bool Attivo = false;
  int Colonna = 0;
  std::string Testo;
  bool Inizia = false, Contiene = true, Non = false;
};
// What a search tests each movement against, taken from the window before it runs.
struct CondizioniPnM {
  FiltroTesto Filtri[3];
  DataPeriodo Da, A;
  bool DaNumero = false;
  int32_t NumDa = 1, NumA = 99999999;
  bool Tipi[12] = {};            // kinds that pass
  bool SoloImporti = false;      // only amounts <> 0
  bool SoloTrovate = true;       // the averages' period from the found movements only
  int ColonnaGruppo = -1;        // -1: no grouping
  bool Separa = true, Elenca = false;
};
// The part of the conditions both searches take alike from their windows: the three text filters
// (each text shown back trimmed and upper-cased), the period ("Intervallo errato" when reversed)
// and the number range. F is a search window with the filter strip's accessors.
template <class F>
void LeggiFiltriPeriodo(F& f, CondizioniPnM& c);
// The first and last date met, set up for a search of the period da..a.
void PreparaDatePeriodo(const DataPeriodo& da, const DataPeriodo& a, DataPeriodo& prima, DataPeriodo& ultima);
void AggiornaDatePeriodo(int giorno, int mese, int anno, DataPeriodo& prima, DataPeriodo& ultima);
class TComboBox;
class TDateTimePicker;

// A text filter on a value: the value upper-cased, cut to the text's length with inizia; with
// contiene the text must occur in it, otherwise the two must be equal; non reverses the outcome.
// testo is already trimmed and upper-cased.
bool ConfrontaTestoFiltro(const std::string& valore, const std::string& testo, bool inizia, bool contiene, bool non);

// The item of a column in the filter and grouping lists: (column - 1) on two digits, a blank and
// the title; and back: the item's two leading digits plus 1 (0 when they do not read).
std::string VoceColonnaFiltro(int colonna, const std::string& titolo);
int ColonnaFiltro(const std::string& voce);
// The lists' items for columns prima..ultima from the grid's titles (row 0); each list keeps its
// index when it still fits, else takes predefinita's item.
void RiempiListaColonne(TComboBox& lista, const TStringGrid& g, int prima, int ultima, int predefinita);
int ColonnaLista(const TComboBox& lista);

template <class F>
void LeggiFiltriPeriodo(F& f, CondizioniPnM& c) {
  for (int i = 0; i < 3; ++i) {
    FiltroTesto& t = c.Filtri[i];
    t.Attivo = f.CasellaFiltro(i)->Checked && f.CasellaFiltro(i)->Visible;
    t.Colonna = ColonnaLista(*f.ListaFiltro(i));
    t.Testo = MaiuscoloPulito(f.TestoFiltro(i)->Text);
    f.TestoFiltro(i)->Text = t.Testo;
    t.Inizia = f.IniziaFiltro(i)->Checked;
    t.Contiene = f.ContieneFiltro(i)->Checked;
    t.Non = f.NonFiltro(i)->Checked;
  }
  c.Da = LeggiDataPeriodo(f.DateTimePicker1.Date);
  c.A = LeggiDataPeriodo(f.DateTimePicker2.Date);
  if (c.A.Chiave < c.Da.Chiave) MostraErrore("Intervallo errato");
  c.DaNumero = f.CheckBox8.Checked;
  c.NumDa = f.SpinEdit2.Value;
  c.NumA = f.SpinEdit3.Value;
}

// Rows prima..ultima of the grid sorted on column c, stably: rows that compare equal keep their
// order. Numbers (numerico) compare by value and come before the cells that do not read as
// numbers; data turns "dd/mm/yyyy" into its packed digits first. Returns, for each new position,
// the old row it came from (offsets from prima).
std::vector<int> OrdinaRigheGriglia(TStringGrid& g, int prima, int ultima, int c, bool numerico, bool crescente,
                                    bool data);

// Where a grouped list finds the row of a key: the key (and, with Separa i movimenti, the kind's
// text) to the row.
class TIndiceGruppi {
 public:
  int Trova(const std::string& chiave) const {
    auto it = righe_.find(chiave);
    return it == righe_.end() ? -1 : it->second;
  }
  void Aggiungi(const std::string& chiave, int riga) { righe_.emplace(chiave, riga); }
  void Svuota() { righe_.clear(); }

 private:
  std::unordered_map<std::string, int> righe_;
};

// The forms of a value line: a tick "1"/"0" (read ticked unless "0"), an integer, a date as its
// number in the six-decimal format; an unreadable number sets errore and reads 0.
std::string RigaSpunta(bool v);
bool LeggiRigaSpunta(const std::string& riga);
int LeggiRigaIntero(const std::string& riga, bool& errore);
std::string RigaData(TDateTime d);
TDateTime LeggiRigaData(const std::string& riga, bool& errore);
// A filter text as stored: trimmed, characters below 32 removed.
std::string RigaTestoFiltro(const std::string& testo);

// Period shortcuts on the two pickers: the quarter q (1..4) of the start date's year; today; this
// month; this year; 1 January of this year as start.
void ImpostaTrimestre(TDateTimePicker& da, TDateTimePicker& a, int q);
void ImpostaOggi(TDateTimePicker& da, TDateTimePicker& a);
void ImpostaMeseCorrente(TDateTimePicker& da, TDateTimePicker& a);
void ImpostaAnnoCorrente(TDateTimePicker& da, TDateTimePicker& a);
// The period at opening: with recenti from the first day of the month N months back to 31
// December; else the kept period, or this month's first day to 31 December.
void PeriodoIniziale(bool recenti, TDateTime tenutaDa, TDateTime tenutaA, TDateTime& da, TDateTime& a);


// The category lists of the edit windows: the named categories 1 to 250 of a kind as "05 Nome";
// the item of a number selected (none when it has no named category); the number of the list's
// choice, or the stored one while nothing is chosen (a category the list cannot show stays).
void RiempiListaCategorie(TComboBox& lista, int tipo);
void SelezionaCategoria(TComboBox& lista, int tipo, int32_t numero);
int32_t CategoriaScelta(const TComboBox& lista, int32_t memorizzata);
