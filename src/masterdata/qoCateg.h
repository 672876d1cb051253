#pragma once
// Categories of clients (kinds 0 to 2) and items (kinds 3 to 6): the names numbered 1 to 250 of
// each kind and the kinds' titles, kept in "CatAnalV.dat" of the documents folder, and the window
// that edits them.
#include <array>
#include <string>

#include "archive/qoglArch.h"

inline constexpr int kTipiCategoria = 7;
inline constexpr int kMaxCategorie = 250;
inline constexpr const char* kFineCategorie = "FineListaDatiPersonalizzati";

struct RecCategorie {
  std::array<std::string, kTipiCategoria> Titoli;  // empty: the default title
  // Names by kind, index 1 to 250 (0 unused); empty: no name.
  std::array<std::array<std::string, kMaxCategorie + 1>, kTipiCategoria> Nomi;
  // Raised at each counted load and each confirmed window: windows keeping category lists load
  // them again when it moved (or is 1 or less).
  int VersioneCategorie = 0;
  int TipoAperto = -1;       // the kind open in the window
  bool Confermato = false;   // the window was confirmed
  std::string FlagStampa;    // the column choice of the window's printout, kept for the run
};
extern RecCategorie Categorie;
void AzzeraStatoCategorie();

std::string PercorsoCategorie();  // "CatAnalV.dat" in the documents folder

// The kind of a physical field of an archive: 3..6 for item fields of defaults 17, 18, 19, 16,
// 0..2 for client fields of defaults 22, 23, 24; -1 otherwise.
int TrovaTipoCategoria(const RecArchivio* archivio, int campo);
// The leading digits of a text, at most three.
std::string EstraiNumeroCategoria(const std::string& testo);
bool LeggiNumeroCategoria(const std::string& testo, int& numero);
int ConvertiNumeroCategoria(const std::string& testo);
// Mode 1: the name; mode 2: number-name (the number alone without a name); a number not 0 whose
// result is blank gives the number alone.
std::string LeggiNomeCategoria(int tipo, int numero, int modo);
std::string FormattaCategoria(int tipo, int numero);
std::string FormattaCategoriaTesto(int tipo, const std::string& testo);
// Mode 0: "05 Nome", mode 1: " 5 Nome"; empty for another mode or a number outside 1 to 250.
std::string FormattaCategoriaNumeroNome(int tipo, int numero, int modo);
std::string TitoloPredefinitoCategoria(int tipo);
std::string LeggiTitoloCategoria(int tipo);
std::string TitoloCategoriaBreve(int tipo);
// The predefined field of a kind (22, 23, 24, 17, 18, 19, 16; 0 outside).
int CampoDefCategoria(int tipo);

// Empties the store and reads the file; with conta raises VersioneCategorie.
void CaricaCategorie(bool conta);
// Writes the file aside and renames it, then the table of the kind's field. False (the file as it
// was) when the file could not be written.
bool SalvaCategorie(int tipo);
// The category window for a kind 0 to 6 (refused without the right of area 15 or the archives).
void ApriFinestraCategorie(int tipo);
