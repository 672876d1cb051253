#pragma once
// Cancelling, refreshing and checking the stored documents of one kind, year and series: the
// window the main menu opens in four modes, and the deletion routine the single-document
// cancellations (delivery notes, invoices) end with.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoglChiaviMag.h"
#include "archive/qoglFatt.h"

// Modes of the window.
enum : int {
  ModoCancellaDoc = 0,      // "Cancella Documenti"
  ModoAggiornaDomande = 1,  // "Aggiorna Domande Testata"
  ModoAggiornaScelta = 2,   // header questions or sales-analysis data, by choice
  ModoControllaDoc = 3,     // "Controllo dei dati dei Documenti"
};

// Removes from the warehouse journal of a year (with conQuantita first from its current-quantity
// file too) the movements of the document chiave (by their keys; for a document posted before the
// keys, those of kind tipo, document number riferimento and recipient nome), with the
// production loads and unloads its kits' explosions wrote under them. The
// warehouse registers it; unset, nothing is removed and the result is false. True when both
// files held movements of the document. Without giornaleAtteso (a document that writes no
// journal) a journal without its movements is no error and is not reported.
using TCancellaMovimentiDocMag = std::function<bool(int anno, int tipo, const std::string& riferimento,
                                                    const std::string& nome, bool conQuantita, bool giornaleAtteso,
                                                    const ChiaveDocMag& chiave)>;
extern ServizioDi<TCancellaMovimentiDocMag> CancellaMovimentiDocMag;
// Removes what is kept beside document numero of the current kind, year and series once the
// document is deleted, so that a later document given its number never finds it (the e-invoice
// window registers it for its kept data). Unset, nothing is removed.
using TDocumentoCancellato = std::function<void(int32_t numero)>;
extern ServizioDi<TDocumentoCancellato> DocumentoCancellato;

// Opens the window for the kind in one of the four modes; the document context is kept.
void ApriCancellaDocumenti(TipoDocumento tipo, int modo);

// Deletes the documents da to a of the current kind, series and AnnoLavoro: keys, headers and
// lines of the main and the twin set marked 'A', keys cleared. Under the set's exclusive lock,
// taken first; the committed quantities of the unposted documents marked are given back. The
// freed numbers at the end of the series are proposed again. Shows and logs the summary. True
// when the main set was marked.
bool CancellaDocumenti(int32_t da, int32_t a);
// The postings a document's bits name ("Magazzino, Estratto Conto, ..."); empty for none.
std::string ElencoAggiornamenti(int aggiornamenti);
// The posted documents among da to a of the current kind, series and year: "N. 3 (Magazzino)";
// none for orders and quotes, whose bits are their transfers.
std::vector<std::string> DocumentiAggiornati(int32_t da, int32_t a);
// Every document of the year and series, after the question: the files themselves are removed.
bool CancellaTuttiDocumenti(int32_t ultimo);
// Re-applies the kind's question titles (domande) or refreshes the sales-analysis data of the
// documents da to a; numbers without a document are skipped.
void AggiornaDocumenti(int32_t da, int32_t a, bool domande);
// Checks the documents da to a into the error list; the number of findings.
int ControllaDocumenti(int32_t da, int32_t a, bool partitaIva, bool numero, bool data);
