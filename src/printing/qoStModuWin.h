#pragma once
// The window "Stampa Modulo" on an archive (qoStModu.h holds the module itself).
struct RecArchivio;

// The rights on the archive, its archives loaded, with stampa and ricerca the search of the
// elements to print; then the window (print mode with stampa, else editing, which saves).
void ApriStampaModulo(RecArchivio* archivio, int stampa, int ricerca);
// Puts the window into ServiziStampaDoc.ApriStampaModulo.
void RegistraServiziModuli();
