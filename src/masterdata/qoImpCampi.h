#pragma once
// The field rows of a saved import layout ("Importa Dati"'s ".fpi", "Importa Articoli"'s ".ida")
// matched to the fields the archive has today. A layout keeps its rows by position; after a field
// is added, removed, moved or renamed, a row applied by position would write into another field
// (a price into the VAT code), so each row records the name of its field, and a layout whose
// names no longer stand at their positions is matched by name and shown to the user before a run.
#include <string>
#include <vector>

class TStringGrid;

// A saved row that did not stay where it was with its name.
struct RigaCampoCambiata {
  int Riga = 0;         // the row in the saved layout (from 1)
  std::string Nome;     // the field name saved with it; "" for a layout saved without names
  int Campo = 0;        // the field it goes to now; 0: none (the row is not used)
  std::string NomeCampo;  // that field's name today
  bool Spostata = false;  // went by its name to another position; else no single field has its name
  bool Omonimi = false;   // not moved because several fields, or several saved rows, have its name
};

struct AbbinamentoCampi {
  // The layout does not match today's fields: it is not to be run unseen.
  bool Cambiato = false;
  // For each field of today (1..n) the saved row whose cells it takes, 0 none.
  std::vector<int> Origine;
  // The saved rows that moved or found no field, in the layout's order.
  std::vector<RigaCampoCambiata> Cambiate;
};

// Matches the saved rows 1..m (salvati[1..m]: the names saved with them) to today's fields 1..n
// (oggi[1..n]: their names); index 0 of both is unused. A layout whose every row carries the name
// of today's field at its position, or a layout without names (an earlier version's: every name
// "" or "0", the reserved line it wrote there) with as many rows as there are fields, is applied
// by position. Otherwise a row goes to the one field that has its name when no other saved row
// has it too; a row whose name no single field has stays at its own position when no row went
// there by name, else it is not used; a layout without names keeps its rows by position. Names
// compare trimmed and ignoring case.
AbbinamentoCampi AbbinaCampiSalvati(const std::vector<std::string>& oggi, const std::vector<std::string>& salvati);

// The row number of the field table, with the mark of a row that moved or found no field.
std::string NumeroRigaCampo(int campo, bool segnata);
// Column 0 of a field table (rows 1..) numbered again, the rows the changed ones went to marked.
void SegnaRigheCampi(TStringGrid& tabella, const std::vector<RigaCampoCambiata>& cambiate);
// Whether the cell of column 0 carries the mark.
bool RigaCampoSegnata(const std::string& cella);

// The question asked before a run over a layout whose rows moved or found no field: it names
// them (the first fifteen) and asks whether to go on.
std::string DomandaStrutturaCambiata(const std::vector<RigaCampoCambiata>& cambiate);
