#pragma once
// The options of one master-data archive (its REC_DATILOC): duplicate checks, automatic codes and
// barcodes, VAT-number, tax-code and postcode help, supplier codes and warehouses of items,
// automatic sorting, note alerts, extra pages of the element window, search options, labels,
// modules and letters, due dates, photos, colours, display names, the nature of the fourth
// archive and the quick search. The element entry and search windows act on them; this window
// only sets them, and "OK" saves both option files.
struct RecArchivio;

// Opens the window on the archive. Refused without the right to change area 17 or when the
// archives of its kind cannot be loaded. "Annulla" leaves the options as they were.
void ApriParametriArchivio(RecArchivio* archivio);
