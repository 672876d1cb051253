#pragma once
// Deleting one invoice (sales or purchase) with what it posted, or undoing only its postings:
// the warehouse movements, the account-statement movement, the due dates and up to three
// cash-journal registrations (taxable amount, VAT, total).
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

#include "archive/qoglFatt.h"

// One cash-journal posting row: A "Imponibile", B "Imposta", C "Totale".
struct RigaRegistrazioneFt {
  bool Attiva = false;
  std::string Conto;   // two digits
  std::string Codice;  // movement code
};
struct DefinizioneRegistrazioniFt {
  RigaRegistrazioneFt Righe[3];
};
// The rows from their "|"-separated definition: for sales flag, code, account; for purchases
// flag, account, code; "S"/"s" at the start of a flag turns the row on. An empty definition gives
// A on 04, B on 05, C on 06 (sales) or 07 (purchases), codes "EIF01" (sales) or "UPF01".
DefinizioneRegistrazioniFt LeggiDefinizioneRegistrazioni(const std::string& testo, bool vendita);

// The definition of the sales invoices' cash-journal posting, kept by the posting settings of a
// later unit; unset, the defaults apply.
extern Servizio<std::string()> LeggiTestoRegistrazioneVendite;

// The movement kind of the current invoice: 3 or 4 for sales, 0 or 1 for purchases (deferred
// when the sub-type is 10); -1 for any other kind.
int TipoMovimentoFattura();

// What to undo: the four postings and the cash-journal rows with their accounts.
struct SceltaCancellaFt {
  bool Magazzino = false, EstrattoConto = false, PrimaNota = false, Scadenzario = false;
  DefinizioneRegistrazioniFt Registrazioni;
};
// The cancellation of the current invoice (NumDocAttivo of the current kind, series and
// AnnoLavoro). Each posting's bit is cleared once its own undo succeeded and the header is written
// afterwards; what failed is named. Unless soloAggiornamenti the invoice is then deleted, but
// only when every undo asked for succeeded. True when everything asked was done.
bool EseguiCancellaFattura(const SceltaCancellaFt& scelta, bool soloAggiornamenti);

// The window, as ApriFinestraCancellaDdt, keeping the active cash-journal account too. Reached
// through the hook ApriCancellaFattura (qonumfat.h).
void ApriFinestraCancellaFattura(TipoDocumento tipo, bool soloAggiornamenti, bool preimpostato, int bollettario,
                                 int anno, int32_t numero);
