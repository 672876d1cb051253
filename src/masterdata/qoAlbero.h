#pragma once
// The bill-of-materials tree "Esplosione distinta base": an item at the root, its components below
// it and theirs below them, down to twelve levels, each with the quantity needed for one unit of
// the root item. It only reads.
struct RecArchivio;
struct ELEM;
struct RecRigaDoc;
class TFormAlbero;

constexpr int kLivelliAlbero = 12;  // also stops a bill that contains itself

// Shows the tree of the element of the items archive; nothing without an element.
void MostraAlberoDistinta(RecArchivio* archivio, ELEM* elem);
// Builds the tree of the element into the window (a single node "Vuoto" without one).
void CostruisciAlberoDistinta(TFormAlbero& f, RecArchivio* archivio, ELEM* elem);
// Adds the line at level n with its components below it.
void EsplodiRigaDistinta(TFormAlbero& f, RecRigaDoc& riga, int livello);
