#pragma once
// The stock valuation of the selected items (ArchArticoli's current list): a quantity field times
// a stored cost or price field, one grid row per item, optionally grouped by another field with a
// partial-total row after each group. Only the item fields are read.
//
// Grid columns: 0 "N.", 1 "Codice" (or the name of the code field), 2 "Descrizione", 3 "Um",
// 4 "Quantità", 5 "Costo Unitario" / "Prezzo Unitario", 6 "Imp. Totale", 7 the additional field,
// 8 "Codice Articolo" (the row's key, "---" on partial-total rows).
//
// Inventory file (".Inv", text, one value per line): "Vers2009", rows, columns, the three radio
// indexes, font size, the two field-combo texts, print date (whole days from 30/12/1899), 14
// ticks "1"/"0", the two labels, 60 empty lines, "Vx9Ukj", then every cell row by row. It is
// written aside, so a failed save leaves the old file whole.
#include <array>
#include <string>
#include <vector>

using RigheGriglia = std::vector<std::vector<std::string>>;

constexpr int kColonneValorizzazione = 9;

struct OpzioniValorizzazione {
  int Valore = 0;        // 0..11: fields 28, 29, 30, 31, 52, 41, 36, 6..10
  int Quantita = 1;      // 0 field 21, 1 field 22, 2 field 40, 3 / 4 one warehouse's 22 / 40
  int Magazzino = 1;     // the warehouse of items 3 and 4, from 1
  bool SoloQuantita = true;  // "senza gli importi": unit value 1, no price and amount
  int Filtro = 0;        // 0 > 0, 1 != 0, 2 < 0, 3 = 0, 4 all
  std::string CampoAggiuntivo;  // the name of the additional field (column 7, groups)
  bool Parziali = false;
  bool CodiceDaCampo = false;   // column 1 shows CampoCodice
  std::string CampoCodice;
};

struct RisultatoValorizzazione {
  RigheGriglia Righe;        // row 0 the headers
  int Articoli = 0;
  double TotaleQuantita = 0, TotaleImporto = 0;
  std::string Label1, Label2;
  std::string CampoAggiuntivo;  // the field's name actually used
  bool Errori = false;          // numbers reported into "ErrorNum.tmp"
};

// The physical field of the value and quantity items (0 when the archive lacks it).
int CampoValoreValorizzazione(int voce);  // the predefined number
// The valuation; "ErrorNum.tmp" in the program folder lists the unreadable numbers met while
// rows are placed (deleted first, written only when there are some).
RisultatoValorizzazione CalcolaValorizzazione(const OpzioniValorizzazione& o);
// "solo parziali": the partial-total rows alone, moved up from row 1.
void SoloParziali(RigheGriglia& righe);

// "Copia su": the item rows (partial totals left out) written as an item list (".Laa") with the
// price of column 5; the VAT, cost and categories from the item found by its code, else the
// default VAT rate. The current document's line list is emptied before and after.
bool CopiaListaArticoli(const RigheGriglia& righe, const std::string& percorso);

struct DatiInventario {
  RigheGriglia Righe;
  int Radio[3] = {0, 1, 0};
  int Carattere = 10;
  std::string Combo1, Combo2;
  int DataStampa = 0;
  std::array<bool, 14> Spunte{};  // CheckBox_StDt, 1..9, 11..14
  std::string Label2, Label1;
};
// False, with the I/O error logged under "SalvaIn", when the file could not be written whole.
bool SalvaInventario(const std::string& percorso, const DatiInventario& d);
// False with "File non corretto" for a file of another kind; "Dati numerici errati" naming the
// file for bad numbers; I/O errors logged under "CaricaDa".
bool CaricaInventario(const std::string& percorso, DatiInventario& d);

extern const char* const kFileErroriNumeri;  // "ErrorNum.tmp"
extern const char* const kUltimoInventario;  // "Ultimo.Inv"

// The menu routine ("Inventario Manuale" 0, "Inventario Automatico" 1): access, the items, the window
// (qoValMagForm.h); the automatic one values every item at once.
void ApriValorizzazioneMagazzino(int automatico);
