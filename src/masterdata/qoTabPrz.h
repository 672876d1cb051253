#pragma once
// Price tables by quantity: numbered text files "TabPrzN.tbp" in the archives folder, each a row of
// quantity thresholds and a row of the unit prices that apply from each threshold on.
//
//   line 1          the title: annotation and the nine creation values, each followed by "|"
//   lines 2-13      empty
//   line 14         "ScNfilVx9Ukj"
//   then            the number of rows, the number of columns, and the cells row by row from row
//                   0, each row from column 0, one cell per line.
//
// Cell (0, 0) reads "Quantità", cell (0, 1) "Prezzo"; quantities are in row 0 from column 1,
// prices in row 1 under them. The clipboard file "TabPrzApp.tbp" of the exchange folder has the
// same layout.
#include <array>
#include <string>
#include <vector>

inline constexpr const char* kFineTitoloTabPrz = "ScNfilVx9Ukj";
// A file claiming more is damaged (the window never makes such a table).
inline constexpr int kMaxRigheTabPrz = 100;
inline constexpr int kMaxColonneTabPrz = 5000;

struct RecTabellaPrezzi {
  // The annotation, then width from/to/step, height from/to/step, quantity from/to/step.
  std::array<std::string, 10> Titolo;
  int Righe = 2, Colonne = 2;
  std::vector<std::string> Celle = std::vector<std::string>(4);  // row by row
  std::string Cella(int col, int riga) const;
  void ImpostaCella(int col, int riga, const std::string& v);
  void Dimensiona(int colonne, int righe);  // keeps what fits
};

struct RecStatoTabPrz {
  std::string DescrizioneTabella;
  bool TabellaTrovataOk = false;
  int UltimaTabellaPrezzi = 1;
  bool ModificaOk = false;
  bool SelezionaOk = false;
  std::string ColonneStampa;  // the printout's column choice, kept for the run
};
extern RecStatoTabPrz TabPrz;
void AzzeraStatoTabPrz();

std::string PercorsoTabellaPrezzi(int numero);
std::string PercorsoAppuntiTabellaPrezzi();

// The header cells and the two rows of a new table of `colonne` columns.
RecTabellaPrezzi TabellaPrezziVuota(int colonne);
// "Crea" of the quantities page: labels, da, da + incremento, ... while not above a, then a.
// False (and a two-column table) on a bad number, reported afterwards.
RecTabellaPrezzi CreaTabellaQuantita(const std::string& da, const std::string& a, const std::string& incremento);

// Reads a table file. False when it cannot be opened or is damaged (damage is reported with
// "Dati numerici errati in: " + the file).
bool LeggiFileTabellaPrezzi(const std::string& percorso, RecTabellaPrezzi& t);
// Writes aside and renames; false (the old file as it was) when it cannot be written.
bool ScriviFileTabellaPrezzi(const std::string& percorso, const RecTabellaPrezzi& t);

// The price of a quantity: the column of the last threshold not above it (the first column below
// the first threshold). Empty cells read 0; a bad number is reported afterwards.
double CalcolaPrezzoTabella(const RecTabellaPrezzi& t, double quantita);

// Modo 0: the window from the menus, 1 from the element window (may offer "Seleziona"), 2 the price
// of Quantita without a window. Modes 0 and 1 give the number chosen with "Seleziona" (0 when
// none); mode 2 the price, 0 without a table. TabPrz.TabellaTrovataOk tells a mode 2 caller
// whether the item has a table.
double ApriTabellaPrezzi(int NumeroTabella, const std::string& Descrizione, int Modo, double Quantita, double Secondo);
bool TabellaTrovataOk();
