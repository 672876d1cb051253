#pragma once
// The variation of turnover: the documents of one kind over a range of years, read from their key,
// header and line files, series by series, filtered as the sales variation filters movements and
// added month by month into the variation table (qoVariaz.h). The window is TFormvRpFatt
// (qoVarFattForm.h).
//
// With "Utilizzare la data di competenza" a document counts in the month of its competence date,
// so the year before the first is read as well: a December invoice accrued in January counts there
// when January's year is analysed.
#include <string>

#include "statistics/qoStatFatt.h"

// Measures of " Nei documenti analizzare: ".
enum MisuraVariazioneFatt { mfImponibile, mfTotale, mfQuantita, mfMargine };
constexpr int MISURE_VARIAZIONE_FATT = 4;

struct ParametriVariazioneFatt {
  int AnnoDa = 2011, AnnoA = 2011;
  // Category groups, clients kind, text filters, per-year period, series, Lire conversion (its
  // threshold in Divisore) and division.
  ParametriFatturato Selezione;
  int Misura = mfImponibile;
  bool Competenza = false;  // "Utilizzare la data di competenza"
};

struct RecStatoVariazioneFatt {
  int Usati = 0, Esaminati = 0;
  bool Righe = false;  // the lines were read
};
extern RecStatoVariazioneFatt StatoVariazioneFatt;

struct RecSessioneVariazioneFatt {
  int AnnoDa = 2008, AnnoA = 2011;
  int Codice = 12;
  std::string FlagColonne = std::string(20, 'S');
};
extern RecSessioneVariazioneFatt SessioneVariazioneFatt;

std::string NomeMisuraVariazioneFatt(int misura);
int CodiceMisuraVariazioneFatt(int misura);
std::string TitoloTotaleVariazioneFatt(int misura);

// RichiedeRigheDettaglio: an item filter, a measure of lines or a product-category group.
bool RichiedeRigheDettaglio(const ParametriVariazioneFatt& p);
// ElaboraDocumentoVariazione on the current document (ChiaveDoc, DocAttivo.NumDocAttivo) with its
// header t; with righe its lines are read.
void ElaboraDocumentoVariazione(const RecTestataDoc& t, const ParametriVariazioneFatt& p, bool righe,
                                const std::array<std::vector<int>, 7>& liste);
// The whole reading of the current document kind: checks (years, category lists), then each
// series and year ("Elaboro anno " + year + series in the progress window), then the division.
// The document context is put back. True when the tables hold the new analysis.
bool EseguiLetturaVariazioneFatturato(const ParametriVariazioneFatt& p);
// "Righe dettaglio utilizzate:" or "Documenti utilizzati:" and used "/" examined, or both empty.
void PiedeVariazioneFatt(std::string& etichetta, std::string& conteggi);

// The window "Analisi Variazione del Fatturato" for the document kind: access areas 6 and 15.
void ApriVariazioneFatturato(int tipo);
