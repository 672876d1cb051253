#pragma once
// The label window: opening and registration.
struct RecArchivio;

// "Stampa Etichette" on an archive: stampa allows printing (else the layout is only edited and
// saved), ricerca asks the elements first, documento prints the current document's lines,
// testata shows the header data tab too.
void ApriStampaEtichette(RecArchivio* archivio, int stampa, int ricerca, int documento, int testata);
// Puts ApriStampaEtichette into ServiziStampaDoc.
void RegistraServiziEtichette();
