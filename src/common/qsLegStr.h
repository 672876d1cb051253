#pragma once
// Small dialogs that ask for one value, and the phrase search that list windows offer on their
// grids (search a phrase, then again for its next occurrence).
#include <string>

class TStringGrid;

// The phrase of the grid search, upper case, shared by every grid for the whole run; and whether
// the last phrase found lay in row 0 of its grid.
struct RecRicercaFrase {
  std::string FraseRicerca;
  bool TrovataRigaZero = false;
};
extern RecRicercaFrase RicercaFrase;
void AzzeraRicercaFrase();

// Asks for a text. With the check box shown, the default "[...]" opens it ticked over an empty edit;
// typing unticks it. Confirmed: "[...]" when ticked or left empty, else the text typed; cancelled:
// the default unchanged.
void ChiediStringa(const std::string& caption, const std::string& prompt, const std::string& predefinito,
                   bool mostraCheck, std::string& testo);
// Asks for a number: the number shown when confirmed, else the default.
int ChiediAnno(const std::string& caption, const std::string& etichetta, int predefinito);

// Moves the grid's current cell to the next cell that holds the phrase (asked for when nuova is set
// or there is none yet). ultimaRiga 0 or less: the grid's last row. Nothing is shown when not found:
// the cell goes to the first data column below the rows searched.
void CercaFraseGriglia(bool nuova, TStringGrid& griglia, int primaRiga, int ultimaRiga);
// The same for the enhanced grids (the layer has one string grid for both).
void CercaFraseJvGriglia(bool nuova, TStringGrid& griglia, int primaRiga, int ultimaRiga);
