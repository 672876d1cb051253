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
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// The valuation's rows: the texts of each text column one after another in one string, the
// figures as numbers, made text only when a cell is asked for (the grid drawing it, a print line,
// the inventory file): a million items cost no string per field or per cell.
class TabellaValorizzazione {
 public:
  enum Tipo : uint8_t { kArticolo, kParziale, kVuota };
  // The columns kept as text, in the order of their store.
  static constexpr int kColonneTesto[5] = {1, 2, 3, 7, 8};
  static int IndiceTesto(int colonna);  // -1 for the numeric columns 0, 4, 5, 6

  int FormatoQuantita = 0, FormatoValore = 0, FormatoImporto = 0;
  bool SoloQuantita = true;  // columns 5 and 6 empty

  // Rows with the headers' row 0.
  size_t Righe() const { return tipi_.size() + 1; }
  Tipo TipoRiga(size_t riga) const { return riga == 0 ? kVuota : tipi_[riga - 1]; }
  double Quantita(size_t riga) const { return q_[riga - 1]; }
  // An item's value; its amount is the quantity times it, computed as it was when the row was
  // placed. A partial-total row keeps its amount where an item keeps the value.
  double Valore(size_t riga) const { return tipi_[riga - 1] == kArticolo ? v_[riga - 1] : 0; }
  double Importo(size_t riga) const {
    const size_t i = riga - 1;
    return tipi_[i] == kArticolo ? q_[i] * v_[i] : v_[i];
  }
  // The cell as the grid shows it, into a buffer kept by the caller.
  void Cella(size_t riga, int colonna, std::string& testo) const;
  std::string Cella(size_t riga, int colonna) const;
  // Every cell as text (for a short table).
  RigheGriglia Griglia() const;

  // A text column: row r from Fine()[r-1] (0 for row 0) to Fine()[r], the headers' row 0 first.
  struct Testi {
    std::string Testo;
    std::vector<size_t> Fine;
    void Aggiungi(std::string_view t) { Testo += t, Fine.push_back(Testo.size()); }
    std::string_view operator[](size_t r) const {
      const size_t a = r == 0 ? 0 : Fine[r - 1];
      return std::string_view(Testo).substr(a, Fine[r] - a);
    }
  };
  // A text column moved out (for the grid that shows the table; its cells then read empty here);
  // column 8 before column 1, which it may share.
  Testi PrendiTesto(int colonna);

  std::array<std::string, kColonneValorizzazione> Intestazioni;

  // Filling: the headers and the room for the rows first (codiceComune when column 8 shows the
  // same field as column 1: kept once), then each row's texts and figures.
  void Inizia(const std::array<std::string, kColonneValorizzazione>& intestazioni, size_t righe, bool codiceComune);
  Testi& Testo(int colonna) { return testi_[static_cast<size_t>(IndiceTesto(colonna))]; }
  void AggiungiTesti(std::string_view c1, std::string_view c2, std::string_view c3, std::string_view c7,
                     std::string_view c8) {
    testi_[0].Aggiungi(c1), testi_[1].Aggiungi(c2), testi_[2].Aggiungi(c3), testi_[3].Aggiungi(c7);
    if (!codiceComune_) testi_[4].Aggiungi(c8);
  }
  void AggiungiArticolo(double q, double v) { tipi_.push_back(kArticolo), q_.push_back(q), v_.push_back(v); }
  void AggiungiParziale(double q, double importo) {
    tipi_.push_back(kParziale), q_.push_back(q), v_.push_back(importo);
  }
  void AggiungiVuota() {
    AggiungiTesti({}, {}, {}, {}, {});
    tipi_.push_back(kVuota), q_.push_back(0), v_.push_back(0);
  }

 private:
  // Column 8 reads column 1's rows when they share the field (not their headers).
  const Testi& ColonnaTesto(int colonna) const {
    return testi_[colonna == 8 && codiceComune_ ? 0 : static_cast<size_t>(IndiceTesto(colonna))];
  }
  std::array<Testi, 5> testi_;
  bool codiceComune_ = false;
  std::vector<double> q_, v_;
  std::vector<Tipo> tipi_;
};

struct RisultatoValorizzazione {
  TabellaValorizzazione Righe;  // row 0 the headers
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
// The same with the cells (righe by colonne) read one at a time instead of d.Righe: a long grid
// is written without a copy of its texts.
using CellaInventario = std::function<void(size_t riga, size_t colonna, std::string& testo)>;
bool SalvaInventario(const std::string& percorso, const DatiInventario& d, size_t righe, size_t colonne,
                     const CellaInventario& cella);
// False with "File non corretto" for a file of another kind; "Dati numerici errati" naming the
// file for bad numbers; I/O errors logged under "CaricaDa".
bool CaricaInventario(const std::string& percorso, DatiInventario& d);

extern const char* const kFileErroriNumeri;  // "ErrorNum.tmp"
extern const char* const kUltimoInventario;  // "Ultimo.Inv"

// The menu routine ("Inventario Manuale" 0, "Inventario Automatico" 1): access, the items, the window
// (qoValMagForm.h); the automatic one values every item at once.
void ApriValorizzazioneMagazzino(int automatico);
