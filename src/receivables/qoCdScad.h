#pragma once
// The due-date registers window "Scadenzari": the register list ("GSCACODS.DAT") with each
// register's notice days and user, and the shared settings that shape computed due dates (the
// December and August shifts, real days) with the start-up list flag.
class TFormCdScad;

// Opens the window after the access check (area 14, modify); OK saves.
void ApriScadenzari();
// Rebuilds the register list from the grid (register n from row n; registers numbered above 99,
// which no row shows, kept as they are) and saves registers and settings. False, with the row
// named and nothing written, when a number cannot be read; false when a file was not written.
bool SalvaScadenzari(TFormCdScad& f);
