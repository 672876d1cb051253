#pragma once
// The item information panel of the detail window: after every refresh (AggiornaDettaglio, after
// the totals) the current row's item with its stock, what remains after the line, prices, costs
// and markups, suppliers, note and photo, the recipient's credit and the package total; and the
// colour marks of the rows (hidden column 16): "1" below minimum stock, "2" stock below zero after
// the line, "3" code not in the items archive, or the digits of the item's colour.
//
// Item fields by predefined number: 5 VAT, 6-10 prices, 11/61 discounts, 12 minimum stock,
// 15 markup, 22 quantity (the warehouses' quantities follow it), 23 suppliers, 24-26 dates of the
// costs, 28-31 costs, 36 average sale price, 42 pieces per pack, 45 "Info", 51 colour, 52 current
// average cost, 59 composite item, 68 available quantity; the notes field is the archive's NcNote.
#include "common/qoServizi.h"
#include <functional>
#include <string>

#include "platform/gfx/GfxTypes.h"

struct ELEM;

// Background of the rows by their mark.
constexpr TColor kColoreSottoscorta = 0xC0C0FF;   // "1": below minimum stock
constexpr TColor kColoreGiacenzaNegativa = 0x8080FF;  // "2": stock below zero after the line
constexpr TColor kColoreCodiceSconosciuto = 0xC0FFFF;  // "3": code not in the items archive
// Label colours of the panel.
constexpr TColor kColoreRestanoNegativo = 0x8080FF;
constexpr TColor kColoreSottoScortaMinima = 0xEDE0C0;

struct RecStatoInfoDettaglio {
  bool ArticoloTrovato = false;     // the row shown has an item
  int RigaMostrata = 0;             // the row the panel shows
  std::string UltimoCodiceNota;     // the item whose note was shown last
  int VersioneCategorie = -1;       // categories loaded into titles and lists
};
extern RecStatoInfoDettaglio StatoInfoDettaglio;
void AzzeraStatoInfoDettaglio();

// What the warehouse subsystem gives the panel. Unset: no availability text, and the availability
// window says "Funzione non ancora disponibile".
struct RecServiziInfoDettaglio {
  // The text of the last availability computation of an item: " (+in -committed =available)".
  Servizio<std::string(const ELEM* articolo)> FormattaQtaDisponibile{"FormattaQtaDisponibile"};
  // The window "Riepilogo Quantità" of an item.
  Servizio<void(const ELEM* articolo)> MostraQtaDisponibile{"MostraQtaDisponibile"};
};
extern RecServiziInfoDettaglio ServiziInfoDettaglio;

// The item part of the refresh (AggiornaDettaglio runs it after the totals).
void AggiornaInfoDettaglio();
// The colour mark of one row and of every used row.
void MarcaRiga(int riga);
void MarcaRighe();
// Category titles, menu items, grid headings and lists, when the categories changed since the
// last load; true when it reloaded.
bool CaricaCategorieDettaglio();
// Choosing in list k (0 to 3) writes its category into the current row.
void SceltaCategoriaDettaglio(int k);
// Captions and values take the colour of the item field they show.
void ColoriEtichette();
// The panel's boxes by the items archive and the kind: "Colori" when the archive manages colours,
// "Foto" when it keeps photos, "Sottoscorta" for sales kinds.
void MostraCaselleInfo();
// The item of the row the panel shows in the element window; when it was saved and the document
// may be changed, the row is written again from the item.
void VisualizzaArticoloDettaglio();
// The categories of item kind k (0 to 3: kinds 6, 3, 4, 5); then titles and lists reloaded.
void ApriCategorieDettaglio(int k);

class TFormMfat3;
class TLabel;
// Adds and wires the panel's commands in the window's menus.
void CollegaComandiInfo(TFormMfat3& f);

// Background of a row by its mark (white on odd rows, the kind's row colour on even rows).
TColor ColoreMarcaRiga(const std::string& marca, int riga, TColor alternato);
// "Saldo: " / "Fido: " text of the recipient; risultato what remains.
std::string TestoFidoSaldo(double fido, double saldo, double importo, int segno, double& risultato);
// The field's name, a blank and the item's value of predefined field def ("" without that field).
std::string CampoConNomeArticolo(const ELEM* e, int def);
// "(" + each warehouse's quantity joined by "/" + ")" with two or more warehouses, else "".
std::string TestoMagazziniArticolo(const ELEM* e);
// "Fornitori" shortened ten characters at a time with "..." while longer than 15 characters and
// wider than larghezza (misura gives the width of a text).
std::string AccorciaFornitori(const std::string& testo, int larghezza, const std::function<int(const std::string&)>& misura);
// The same, trimmed, to fit the width of a label in its font.
std::string AccorciaFornitoriEtichetta(const std::string& testo, const TLabel& etichetta);
// The recipient's note in warning mode, when it is marked for the current kind.
void MostraNotaDestinatarioDoc();
// The photo of the item of the row the panel shows.
void VisualizzaFotoDettaglio();
