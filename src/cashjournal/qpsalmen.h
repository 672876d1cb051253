#pragma once
// The monthly balances of the cash journal ("Saldi Mensili"): receipts, payments, balance and
// running total of each month or quarter of one account and year, rebuilt from its cards first.

// Opens the window (cash-journal rights to read first); the active account is the same after.
void MostraSaldiMensili();
