#pragma once
// Deleting one delivery note (sales or purchase) with what it posted to the warehouse, or undoing
// only those postings so that the document can be changed again.
#include <cstdint>
#include <string>

#include "archive/qoglFatt.h"

// Opens the window for kind 2 or 6. With preimpostato it starts on the series, year and number
// given, otherwise on the default series, AnnoLavoro and the last number. The document context
// is kept. Reached through the hook ApriCancellaDdt (qonumfat.h).
void ApriFinestraCancellaDdt(TipoDocumento tipo, bool soloAggiornamenti, bool preimpostato, int bollettario, int anno,
                             int32_t numero);

// The warehouse undo shared with the invoices, as one posting (qoRegistraz.h): what the current
// document's posting moved, read back from its own movements (LeggiRigheMovimentiDoc: the journal
// with scriviGiornale, else the current-quantity file), posted back with the opposite sign (the
// production loads and unloads of its kits' explosions too, never exploded again), those
// movements removed from the journal of the document's year (and its current-quantity file with
// conQuantita), and its header written with the bits of tolti cleared. The sold value and the
// daily sale go back to what they were while no later posting wrote them.
// The lines as they are now play no part (unless no movement of the document is left anywhere,
// its year's files rebuilt or removed since): a document changed after its posting gives back
// what was taken. The movements are found under the reference they were written with, whichever
// numbering the series has now. Killed, cut by a full disk or by a power cut, all of it stays or
// none: a retry finds the bits as the stock stands, so the stock never comes back twice. A miss
// in removing the movements is reported by the removal itself and does not keep the bits. False,
// the header in memory as it was, when the movements could not be read, the stock could not be
// posted back or the posting did not go through (the posting tells why). A document that wrote
// no journal (scriviGiornale off) has no missing journal records to report. With annullaCosti
// (the undo of a purchase invoice's posting) the items' loads, averages and last cost lose what
// it added.
bool AnnullaMagazzinoDocumento(int tipoMov, bool aggiornaGiacenza, bool scriviGiornale, bool immediatoComeDifferito,
                               bool conQuantita, uint8_t tolti, bool annullaCosti = false);

// The recipient's name the current document's warehouse movements of kind tipoMov were written
// with, found by the document's key (its header may have been corrected since); the header's name
// when they carry no key or none is left, or when it is the same name cut to the movements' 48.
std::string NomeRegistratoDoc(int tipoMov);

// The cancellation of the current delivery note (NumDocAttivo of the current kind, series and
// AnnoLavoro): the postings undone and, unless soloAggiornamenti, the document deleted; a
// document whose undo failed is kept. True when everything asked was done.
bool EseguiCancellaDdt(bool soloAggiornamenti);

// Appended to the sales activity log: text + number + "/" + series letter + "-" + year + " di " +
// recipient.
void RegistraLogCancellazione(const std::string& testo, int32_t numero);
