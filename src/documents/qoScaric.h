#pragma once
// The postings of a document as check boxes: one of the two small bit sets a header keeps about
// what has been done with the document. Output marks: 1 printed, 2 PDF made, 3 sent by e-mail.
// Postings of invoices: 1 warehouse, 2 account statement, 3 cash journal, 4 due dates; of orders
// and quotes (transfers): 1 to orders, 2 to delivery notes, 3 to invoices. For delivery notes the
// postings value is a plain flag, 0 or 1. Only the value handed in changes; the header window
// writes it into the header when the document is saved.
#include <cstdint>

// Edits `valore` for the current kind: output marks (aggiornamenti false) or postings. True when
// confirmed (valore then holds the new set); a delivery note's postings flag toggles at once.
bool ModificaStatoDocumento(uint8_t& valore, bool aggiornamenti);
