#pragma once
// Rows of the month card copied or moved to another card, and the card clipboard ("SchedaPn.tmp")
// that the card and the search's results write and the card pastes from.
//
// A move writes two cards. Before the target is written a note of the move is put beside the
// cards; it goes once the source card is saved without the moved rows. A move cut short (a killed
// run) is finished by RecuperaSpostamentoScheda at the next opening of a card: when the target
// holds the moved movements they leave the source, else nothing changes; so a movement is never
// lost nor found in both cards. A move whose source save fails takes the target back.
#include <string>

#include "archive/qoglPnot.h"

class TFormScheda;

namespace qpscheda {
extern TSaveContoAttivo DestinazioneTrasferimento;
}

// The pop-up's "Sposta/Copia Riga attiva/Tutte le righe su ...": chooses the target card, then
// transfers. False when nothing was written.
bool TrasferisciRigheScheda(TFormScheda& f, bool sposta, bool soloRiga);
// The transfer to the card of the active account at PrimaNota.MeseAttivo/AnnoAttivo (the target
// already chosen and made active); proprio is the card's own account, active again at the end.
bool TrasferisciSuScheda(TFormScheda& f, bool sposta, bool soloRiga, const TSaveContoAttivo& proprio);
// Clipboard: the rows (or the active row) into "SchedaPn.tmp"; aggiungi -1 as the box
// "Aggiungi senza cancellare gli appunti precedenti" says, 0 replaced, 1 appended.
bool CopiaSchedaAppunti(TFormScheda& f, bool soloRiga, int aggiungi);
// Paste: the clipboard's movements after the last used row (the grid grows to take them all).
void IncollaSchedaAppunti(TFormScheda& f);
// The pop-up items of transfers and of the clipboard.
void AggiungiVociTrasferimento(TFormScheda& f);
// Finishes a move cut short (see above). Nothing when none is pending.
void RecuperaSpostamentoScheda();
// The note of a pending move.
std::string PercorsoSpostamentoScheda();
