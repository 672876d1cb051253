#pragma once
// The counter sale's commands: one table row per command gives its menu item, shortcut, tool
// button, touch button, whether it needs lines and its handler, so the three ways to a command
// can never drift apart. The tool and touch buttons run their menu item (a disabled or hidden
// item runs nothing), except the two touch buttons that act on their own: "Scontrino" prints at
// once and "Azzera" empties the lines without asking.
#include <string>
#include <vector>

class TFormVenDet;
class TMenuItem;
class TButton;

// Makes the menus and the grid's popup, ties the tool and touch buttons to their items.
void CreaComandiVendita(TFormVenDet& f);
// Shows the commands the mode, the rights and the settings allow (receipt in sale mode, costs with
// cost rights, production, quick search, prices by quantity, several warehouses); the tool, touch
// and popup twins follow their menu item.
void MostraComandiVendita(TFormVenDet& f);
// Counts the lines and enables the commands that need them; the count.
int AbilitaComandiVendita(TFormVenDet& f);
// "Crea con Dati riga" names the code of row r ("Crea \"A1\"") and is enabled when the row has a
// code or a description; the item commands' twins follow their menu items.
void AggiornaComandiRiga(TFormVenDet& f, int r);

// The tool and touch buttons that run a menu item (tests walk the table through these).
struct VoceComando {
  std::string Menu;     // the item's caption as made (before any renaming by the data)
  TMenuItem* Voce = nullptr;
  TButton* Strumento = nullptr;
  TButton* Tocco = nullptr;
  bool Righe = false;   // enabled only with lines
};
std::vector<VoceComando> ComandiVendita(TFormVenDet& f);

// "Azzera tutto" (chiedi: after ConfermaCancellaRighe): every cell of rows 1 on emptied, the rows
// numbered again, row 1 current.
void AzzeraRigheVendita(TFormVenDet& f, bool chiedi);
// The first code found on two lines ("Articolo (A1) duplicato"), else "Nessun Articolo Duplicato".
std::string CercaArticoloDuplicato(const TFormVenDet& f);
