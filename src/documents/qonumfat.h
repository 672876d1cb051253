#pragma once
// The document number window: the first step of entering or changing a document of the current
// kind. The user picks the year, the numbering series and the progressive number; the window
// answers through its result and through the current document context (DocAttivo.NumDocAttivo,
// DocAttivo.AnnoLavoro and the kind's current series), which the entry loop then uses to lock,
// read and save the document.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

// What outlives the window: the series and year of the last window of a run of insertions (-1
// when no run is under way). The run itself is EntrataDoc.InserimentiInSuccessione (qofattm3.h),
// which the entry loop clears when it starts and this window only sets.
struct RecStatoNumFat {
  int32_t BollettarioRicordato = -1;
  int32_t AnnoRicordato = -1;
};
extern RecStatoNumFat StatoNumFat;

// The year the window accepts: document files carry the year in two digits, so a century more
// would land in the same files.
constexpr int kPrimoAnnoDocumenti = 1994;
constexpr int kUltimoAnnoDocumenti = 2093;

// Shows the window for the current kind; true when the user confirmed with OK. On return the
// context holds the window's choice (the series last selected also after Annulla).
//   modifica: open an existing document (the window proposes the last number) instead of a new one
//   preimpostato: the caller has set NumDocAttivo and the current series (in modify mode to the
//                 wanted number plus one)
//   consentiMultipli: the caller accepts a run of insertions in succession
//   paginaAiuto: the page "Help" opens
//   codiceDestinatario: in modify mode only this recipient's documents may be confirmed (0 or
//                       less: any)
bool ChiediNumeroDocumento(bool modifica, bool preimpostato, bool consentiMultipli, const std::string& paginaAiuto,
                           int32_t codiceDestinatario);

// The cancellation windows of an invoice or a delivery note (qoFtCanc.h, qoDdtCan.h): kind, preset
// on the number, postings only, series, year, number. Tests put fakes in their place; unset,
// "Canc. Agg." answers that the function is not available yet.
using TApriCancellaDocumento =
    std::function<void(uint32_t tipo, bool preimpostato, bool soloAggiornamenti, int bollettario, int anno, int32_t numero)>;
extern ServizioDi<TApriCancellaDocumento> ApriCancellaFattura;
extern ServizioDi<TApriCancellaDocumento> ApriCancellaDdt;

// StatoNumFat back to its start (the hooks stay as registered).
void AzzeraStatoNumFat();
