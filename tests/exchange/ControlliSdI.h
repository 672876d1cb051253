#pragma once
// The content controls of the exchange system that users meet most, run over an e-invoice's XML
// text (what the schema alone does not catch):
// - each line's "PrezzoTotale" is "PrezzoUnitario" x "Quantita" (1 when absent) less its
//   "ScontoMaggiorazione" (cascading percentages, MG adding), to the cent;
// - every rate and nature of the lines has its "DatiRiepilogo", whose "ImponibileImporto" is its
//   lines' "PrezzoTotale" plus the "ImportoContributoCassa" at that rate and nature within a
//   euro, and whose "Imposta" is the taxable amount x rate / 100 to the cent;
// - "Natura" on every line and summary at 0 % and on none above; no bare N2, N3, N6;
// - dates "YYYY-MM-DD" (date-times "YYYY-MM-DDTHH:MM:SS");
// - "CodiceDestinatario" of 6 characters with FPA12, 7 with FPR12, the format as the root's version,
//   "XXXXXXX" only for a customer identified by a foreign VAT id;
// - every summary stands on its lines, withholding data for lines subject to it, discounts with a
//   percentage or an amount, rates in percent, the customer identified, a number with a digit;
// - seller and buyer different subjects on invoices and notes (TD01-TD03, TD06 ...).
// Each failure begins with the code of the exchange system's control (00400, 00423 ...).
#include <string>
#include <vector>

namespace qortest {

// The controls that fail, one text each; empty when the file passes.
std::vector<std::string> ControlliSdI(const std::string& xml);

// Every e-invoice the suite wrote without error lines (the writer tests add theirs), so that one
// test can run the controls over all of them.
std::vector<std::string>& FattureSenzaErrori();

}  // namespace qortest
