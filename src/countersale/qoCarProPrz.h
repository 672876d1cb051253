#pragma once
// Costs, line entry, totals and the item panel of the goods loading. Costs are read and written
// with FormatoCosti; amounts and totals go through the counter sale's grid routines.
//
// Item fields by predefined number: 6-10 "Prezzo 1"-"Prezzo 5", 12 "Scorta Minima", 22 "Quantità
// Attuale", 28 "Costo Ultimo", 61 "Sconti sugli Acquisti", 62 "Q.tà di default", 69 "Fattore di
// Conversione".
#include <string>

struct ELEM;
class TFormCarPro;

// The cost text of item e by the window's list (1-5 the prices, 7 the last cost, 6 none; with
// discount bands the band's list, or "Prezzo 1"); with conversione the last cost is multiplied by
// field 69 when the archive has it and it is not zero.
std::string CostoArticolo(const TFormCarPro& f, const ELEM* e, bool conversione);
// The discount of a new line by the discount mode: 1 the fixed discounts, 2 field 61, 3 the band's
// part of field 61 (blank when it names a list), else none.
std::string ScontoInizialeCarico(const TFormCarPro& f, const ELEM* e);
// Row r from item e: quantity and discount (kept on a filled row unless "Nella sostituzione di un
// art. aggiorna Q.tà e Sc.%"), code, description, cost with the conversion, VAT, unit, categories;
// in mode 2 with "il costo pari a" that cost. The row after it.
int RiempiRigaArticoloCarico(TFormCarPro& f, int r, const ELEM* e);
// Every selected item from the archive's current element on fills a row from the current row.
void InserisciArticoliSceltiCarico(TFormCarPro& f);
// A typed code: by code, barcode or supplier code; else a search by a piece of the code
// ("Consenti la ricerca con parte del codice articolo"); else a new item when "Inserisci un nuovo
// articolo se il codice digitato non esiste" is ticked and the search offered nothing.
void CercaCodiceDigitatoCarico(TFormCarPro& f, const std::string& testo);
// "&Ricerca" / "Ricerca Rapida": the chosen items fill rows from the current row.
void CercaArticoloCarico(TFormCarPro& f, bool rapida);
// "Ricerca su altro Archivio": the search on the other archive (chosen first when none is open)
// in place of the items; the codes it put into rows that the items archive also has are told
// ("Attenzione. Codice Articolo duplicato: ").
void CercaAltroArchivioCarico(TFormCarPro& f);
// The current cell confirmed: a typed code finds its item; numbers reformatted; amounts again.
void ConfermaCellaCarico(TFormCarPro& f);
// Every amount again and the totals (no return sign), shown on "Totali" and copied into "imp.",
// "iva", "tot." of "Dati".
void CalcolaTotaliCarico(TFormCarPro& f);
// "Assegna il totale uguale a ...": the counter sale's routine on the loading's costs (the line
// with the highest cost takes what is left).
void AssegnaTotaleCarico(TFormCarPro& f);
// "Aggiorna i Dati del dettaglio": the data chosen taken again from the archive for every line
// whose code it has (the price being the cost by the window's list); then amounts and panel.
void AggiornaDatiCarico(TFormCarPro& f);
// The item panel of the current row: its mark "3", prices, cost labels (magenta when the
// discounted cost rises above the last cost by more than PercAumentoCosti), stock.
void AggiornaPannelloCarico(TFormCarPro& f);
// The item labels of "Totali" and "Info" take the colours of the item fields they show, as in the
// counter sale (the purchase discounts, field 61, maroon).
void ColoriEtichetteCarico(TFormCarPro& f);
// The applied list's name and its button's caption.
void MostraListinoCarico(TFormCarPro& f);
// "Scelta Listino": the list chosen becomes the window's; when asked, the lines whose code is in
// the archive take its cost again.
void SceltaListinoCarico(TFormCarPro& f);
