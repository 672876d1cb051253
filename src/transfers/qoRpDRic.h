#pragma once
// The criteria of the detailed summary of document lines: item code, description and recipient
// (each on or off, its text, "inizia", "contiene"), the grouping of equal items and the amount
// filter; kept for the run of the program (the amount filter in the preferences) and changed only
// when the dialog is confirmed.
#include <string>

struct RecCriterioDettaglio {
  bool Attivo = false;
  std::string Testo = {};  // trimmed and upper case
  bool Inizia = false;
  bool Contiene = false;
};

struct RecCriteriDettaglio {
  RecCriterioDettaglio Codice;
  RecCriterioDettaglio Descrizione{.Contiene = true};
  RecCriterioDettaglio Destinatario{.Contiene = true};
  bool Raggruppa = false;
  // " Viusualizzare il dettaglio con importo ... ": 0 "qualsiasi", 1 "diverso da zero",
  // 2 "uguale a zero".
  int FiltroImporto = 1;
};
extern RecCriteriDettaglio CriteriDettaglio;

// The dialog "Riepilogo Dettaglio Documenti" on CriteriDettaglio; true when confirmed.
bool ChiediCriteriDettaglio();
// Whether value passes the criterion text: with inizia the value is first cut to the text's
// length; it is upper-cased; with contiene the text must occur in it, otherwise equal it.
bool ConfrontaCriterio(const std::string& criterio, const std::string& valore, bool inizia, bool contiene);
