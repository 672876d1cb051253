#pragma once
// The month card of the active cash-journal account: one card per account and month, or the one
// card of a single-card account. The window (qpschedaForm.h) keeps the movements only in its grid;
// these routines load it, total it, lock it against edits and save it.
#include <string>

class TFormScheda;
class TStringGrid;

// Opens the card of the active account for PrimaNota.MeseAttivo and AnnoAttivo (and the cards
// " Apri " chooses from it). True when the last card shown was saved on leaving; the active
// account is the same afterwards.
bool ApriSchedaMensile();

// The highest row whose code or annotation is not blank (0 when none).
int UltimaRigaUsata(const TStringGrid& griglia);
// Loads the card file (or, pasting, the clipboard file after the last used row) into the grid.
void CaricaGrigliaScheda(TFormScheda& f, bool incolla);
// The totals page over rows 1 to n; a cell that is no number is told ("Importo errato") unless the
// caller tells it itself.
void CalcolaTotaliScheda(TFormScheda& f, int n, bool avvisa = true);
// What runs when the cursor is put on a row: totals up to it, position, row lock.
void AggiornaRigaScheda(TFormScheda& f);
// Grid editable or not, as the edit-lock box and the blocked user's row say.
void ApplicaBloccoModifica(TFormScheda& f);
// The kept preferences from the "Preferenze" page (on leaving the card and before a receipt).
void SalvaPreferenzeScheda(const TFormScheda& f);
// The closing question: true when the window may close.
bool ChiediSalvataggioScheda(TFormScheda& f);
// Writes the grid to the card file (and the month's balances and the log), or to the clipboard
// file. False, with the card left open and changed, when nothing was written: a row whose date
// cannot be stored (its row is selected), a refused lock of the balances, a failed write.
bool SalvaGrigliaScheda(TFormScheda& f, bool appunti, bool soloRiga);
