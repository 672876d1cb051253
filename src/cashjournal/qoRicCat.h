#pragma once
// The groups tree: movement codes of a code table arranged in groups (each level a character of
// the code), or the user's search groups of a master-data archive (each node a number unique in
// its tree). One window for both, chosen on each opening.
#include <string>

class TTreeNode;
class TTreeView;

// The path of the group chosen last: movement codes one character per level, chosen node first
// ("V" + "E" for Vendite under ENTRATE); master data "|" + each number from the chosen node up +
// "|" ("|7|2|").
extern std::string GruppoScelto;
// The last opening rewrote the code table from the tree's leaves.
extern bool TabellaEsportata;

// archivio: the master-data archive number; associa: the select button reads "Associa"; passa:
// the passing button; anagrafica: master-data groups (else movement codes); modifica: opens with
// "Modifica Gruppi" on. The chosen node's number, -1 after the passing button (or nothing
// selected), -3 when closed without choosing.
int ApriGruppiRicerca(int archivio, bool associa, bool passa, bool anagrafica, bool modifica);
// True when the master-data archive has its groups file.
bool EsisteGruppiArchivio(int archivio);
// Sets the tree's mode and tells whether its groups file exists.
bool EsisteFileGruppi(bool anagrafica);
// The groups file of the current mode (and archive number).
std::string PercorsoFileGruppi();

// ---- what the window is made of (tests reach it here)

// The character of a group number of the movement codes: 1..36 of "1234567890ABC...Z", else "*".
char CarattereGruppo(int numero);
// Numbers the node and its siblings (movement codes): clashes cleared with a message, then each
// unnumbered one given the character of its caption's first digit or capital letter when free,
// else the lowest free number; "Troppe voci in questo sottogruppo" when none is left.
void AssegnaNumeriFratelli(TTreeView& albero, TTreeNode* nodo);
// The path of a node as GruppoScelto holds it, in the current mode.
std::string PercorsoGruppo(const TTreeNode* nodo);
// Loads the tree from the file of the current mode (the default tree of the movement codes when
// there is none): numbers split from the captions, images set. False when nothing was loaded.
bool CaricaAlberoGruppi(TTreeView& albero);
// Numbers what is unnumbered, exports the code table when asked (movement codes), and writes the
// tree (or deletes its file when the tree is empty). False when the file could not be written.
bool SalvaAlberoGruppi(TTreeView& albero, bool esporta);
// Writes the active account's code table from the tree's leaves; false after "Nel salvataggio
// codici movimento".
bool EsportaTabellaCodici(const TTreeView& albero);

void RegistraServiziGruppi();
