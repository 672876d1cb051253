#pragma once
// Items and prices of the detail window's lines: the item found for a typed code or description,
// the chosen items written into the grid from the current row, the price a line gets (price list,
// discount band, the client's personal list, promotion, price table by quantity), the discount it
// gets (header, item, band, quantity steps, fixed quantity groups), lines refreshed from their
// items and items created from lines.
//
// Item data are read by predefined field (TrovaCampoDef): 1 code, 3 description, 4 unit, 5 VAT,
// 6-10 "Prezzo 1"-"Prezzo 5", 11 sales discounts, 12 minimum stock, 15 markup, 16-19 categories,
// 22 quantity, 28 last cost, 42 pieces per pack, 61 purchase discounts, 62 default quantity,
// 68 available quantity, 69 conversion factor, 70 promotion dates, 72 price table.
//
// Price lists: 1-5 the item prices, 6 none, 7 last cost. The kind's discount mode
// (TipoScontoDettaglio) 0 none, 1 header, 2 item, 3 bands, 4 quantity steps, 5 fixed groups;
// the effective one comes from CalcolaModoSconto.
#include "common/qoServizi.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ColonneRiga;
struct ELEM;
class TStringGrid;

// State of the line filling, reset with the window's state.
struct RecStatoPrezziRiga {
  // Pieces per pack of the current item in the quantity modes (4, 5); -1 otherwise. Above 1 the
  // personal list does not replace price and discount.
  double PezziConfezione = -1;
  bool PrezzoDaTabella = false;  // the last price came from a price table by quantity
  std::string CodiciInseriti;    // codes inserted by the last search, each followed by "|"
  // Purchase prices from the last cost are multiplied by the item's conversion factor.
  bool ConversioneCosti = false;
  // The prices the user typed into a row's price cell, by row: the row's code and the price as
  // typed. While the row still holds both, typing its quantity keeps that price.
  std::map<int, std::pair<std::string, std::string>> PrezziDigitati;
};
extern RecStatoPrezziRiga StatoPrezziRiga;
void AzzeraStatoPrezziRiga();

// What the later subsystems give the lines. Unset: no price table (the list price holds), and the
// price-list choice, the line's bill of materials and the under-stock search show
// "Funzione non ancora disponibile".
struct RecServiziPrezziRiga {
  // The price of a table for a quantity (the table's number is the item's internal code or its
  // field 72); false when the table gives none.
  Servizio<bool(int32_t tabella, double quantita, double& prezzo)> ApriTabellaPrezzi{"ApriTabellaPrezzi"};
  // May change TestataDoc.Listino; true when updating the rows was left checked.
  Servizio<bool(bool proponiAggiornamento)> ScegliListino{"ScegliListino"};
  // The line's own bill of materials; true when confirmed. riferimento in/out; costo is the bill's
  // cost, usaCosto and usaPrezzo say, by the window's options, whether it goes into the line's
  // cost and whether the line's price is made from it with the item's markup.
  Servizio<bool(int riga, int32_t& riferimento, double& costo, bool& usaCosto, bool& usaPrezzo)> ModificaDistintaRiga{
      "ModificaDistintaRiga"};
  // The under-stock search of a supplier order: leaves the chosen items selected; true to insert.
  Servizio<bool(const std::string& fornitore)> RicercaSottoscorta{"RicercaSottoscorta"};
  // The under-stock quantity of a chosen item (fromUnderStock insertion); the row's quantity as given.
  Servizio<double(const ELEM* articolo, double quantitaRiga)> QuantitaSottoscorta{"QuantitaSottoscorta"};
};
extern RecServiziPrezziRiga ServiziPrezziRiga;
// Gives the lines the price tables and the price-list choice of the items.
void RegistraServiziPrezziRiga();

// Item values of the current item (ArchArticoli->PElemtr) or of a given one.
std::string CampoArticolo(const ELEM* articolo, int campoDef);
// Further description line k (1, 2, ...) of an item: the physical field k places after its
// description, trimmed; empty beyond the archive's fields.
std::string RigaDescrizioneArticolo(const ELEM* e, int k);

// Prices and discounts for the current item.
std::string PrezzoListino(int listino, double quantita = 0);
std::string PrezzoRiga(const std::string& codice, double quantita, bool personale, bool promozione);
std::string ScontoRiga(const std::string& codice);
std::string QuantitaDefault();
// The discount of a typed quantity for the fixed groups (mode 5) or the item's steps (mode 4);
// false when the mode gives none (the cell is left alone).
bool ScontoQuantita(const ELEM* articolo, double quantita, std::string& sconto);

// Line commands of the detail window.
void CercaCodiceRiga(const std::string& codice);
void CercaDescrizioneRiga(const std::string& descrizione);
void InserisciArticoliScelti(bool daSottoscorta);
void RicercaArticoli(bool altroArchivio, bool rapida);
void RicercaSottoscortaDettaglio();
void CreaEInserisci(const std::string& codice);
// A new item from the new-element window, the code preset (as barcode, field 2, when it is a valid
// EAN, else as field 1; nothing preset when empty), "Inserisci in successione" off for the call:
// the new element, then the only one selected and the current one; null when none was made.
ELEM* CreaArticoloCodice(const std::string& codice);
// "Nuovo + Lotto di Produzione": the item window makes a new production batch of an item; the new
// element, then the only one selected and the current one; null when none was made.
ELEM* CreaLottoProduzione();
void CreaDaRiga(int riga, bool silenzioso);
// The new-element window preset from row r of a lines grid (code, description and the further
// description lines of the rows below without a code, the discount into campoSconti, the price into
// campoPrezzo when above 0, VAT, unit, the four category numbers, the cost unless the price went
// into it); an existing code asks "Codice articolo \"X\" esistente. Confermi creazione." first.
void CreaArticoloDaCelle(const TStringGrid& g, int r, const ColonneRiga& c, int campoPrezzo, int campoSconti,
                         bool costiVisibili, bool silenzioso);
// Column 0 of rows 1..righe: "New" where the code is not blank and not in the items archive, else
// the row number (the column widened for "New"). The "New" rows.
std::vector<int> SegnaArticoliNuovi(TStringGrid& g, int righe, const ColonneRiga& c);
// "Confermi la creazione di N art." and on Si each row renumbered and its item made by crea.
void CreaArticoliNuoviRighe(TStringGrid& g, const std::vector<int>& nuove, const std::function<void(int)>& crea);
void CreaTuttiDaRighe(bool silenzioso, bool chiedi);
void AggiornaRigheDaArticoli();
// The entries of "Aggiorna Dettaglio", "|"-separated: description, default quantity, price,
// discounts, VAT, unit, the titles of item category kinds 6, 3, 4 and 5, purchase cost (left out
// without conCosto: the goods loading's price is the cost).
std::string VociDatiDaAggiornare(bool conCosto = true);
void AggiornaColonnaCosti();
void AggiornaPrezziQuantita();
// Rows primaRiga to ultimaRiga with an item take again the price and discount the client's personal
// list gives (or the list's when the item is not in it), and their amounts follow.
void RiprezzaRigheListinoPers(int primaRiga, int ultimaRiga);
void ScegliListinoDettaglio();
void DistintaRiga();
// After a quantity was typed in row r: discount and, with price tables, price by quantity (as the
// line's insertion gives it, the client's personal price first); a price the user typed into the
// row stays.
void QuantitaDigitataRiga(int riga);
// After the user typed a price into row r (its price cell as it now stands).
void PrezzoDigitatoRiga(int riga);

class TFormMfat3;
// The item commands of the detail window's menu "&Articoli" wired to the routines above.
void CollegaComandiArticoli(TFormMfat3& f);
