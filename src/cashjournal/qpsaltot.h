#pragma once
// The total balances of the cash journal ("Saldi Totali"): every account with its receipts,
// payments and balance of a year up to a month, the balances added up in lettered groups A to G.

// Opens the window (cash-journal rights to read first); the active account is the same after.
void MostraSaldiTotali();
