#pragma once
// Rebuild of the clients' personalised price lists from the stored documents of one sales kind
// and numbering series over a range of years: each document is handed to the same per-document
// update that saving or printing a document performs (AggiornaListinoPersDoc), so the kind's
// option "Aggiornare i listini personalizzati" decides (0 never, 1 only clients that have a list,
// 2 every client), optionally after clearing every list.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>

#include "archive/qoglFatt.h"

class TProgressBar;

// What the rebuild needs of the document layer, which lives above this one: the parameters of
// the current kind and series loaded into ParametriDocumento. Registered at start-up by the
// main window; unset, the rebuild answers "Funzione non ancora disponibile".
struct RecServiziRsLiPe {
  Servizio<void()> CaricaParametriTipo{"CaricaParametriTipo"};
};
extern RecServiziRsLiPe ServiziRsLiPe;

// The kinds offered, by index + 1: sales invoices, sales delivery notes, customer orders, quotes.
constexpr int NumTipiRsLiPe = 4;

// One run's choices and its outcome.
struct RecSceltaRsLiPe {
  TipoDocumento Tipo = 1;
  int Bollettario = 0;
  int32_t PrimoAnno = 0;
  int32_t UltimoAnno = 0;
  bool Azzera = false;  // every list deleted first
};
struct EsitoRsLiPe {
  bool Eseguito = false;     // the run went through the documents
  int32_t Letti = 0;         // progressive numbers read
  int32_t Aggiornati = 0;    // documents handed to the list update
};

// The current kind, its series (ignored for a single-series kind) and its parameters.
void ImpostaTipoRsLiPe(TipoDocumento tipo, int bollettario);
// The kind's update mode as the parameters hold it (0, 1 or 2; anything else reads as 0).
int LeggiModoListiniPers();

// The run (the working year moves; the caller restores the document context). Nothing when the
// mode is 0 or the last year is below the first; in mode 1 without any client that has a list,
// "Non vi sono Clienti che hanno Listini Personalizzati" and nothing is deleted. barra, when
// given, follows the progressive numbers of each year.
bool AggiornaListiniDaDocumenti(const RecSceltaRsLiPe& scelta, EsitoRsLiPe& esito, TProgressBar* barra);

// Opens the window "Listini Personalizzati" from the main window; the document context (kind,
// year, series, number and parameters) is as before when it closes.
void ApriListiniPersonalizzati();
