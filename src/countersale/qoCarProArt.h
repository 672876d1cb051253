#pragma once
// The goods loading's item commands: items created from what was typed or from the lines, a new
// production lot, the current item's card, photo and bill of materials, the photo catalogue of
// the lines, the category editors and lists, the warehouse-journal search, the calculator. They
// reuse the counter sale's grid routines over the loading's columns; the loading differs in
// where a created item takes the row's cost (the field of the window's list) and discount
// (field 61, the purchase discounts).
#include <string>

struct CategorieRiga;
struct ELEM;
class TFormCarPro;

// The menu items of these commands, made once by the window's constructor.
void AggiungiComandiArticoliCarico(TFormCarPro& f);
// The commands that follow the current line, for the item panel: "Crea con Dati riga" is named
// "Crea \"code\"" and enabled when row r has a code or a description; the commands that need an
// item and the group " Analisi Vendite " only with item e.
void AggiornaComandiArticoloCarico(TFormCarPro& f, int r, const ELEM* e);
// "Foto" shown when the items archive keeps photos, ticked as left; the panel then shows the
// current item's photo.
void MostraFotoCarico(TFormCarPro& f);
// The window's commands shown by its settings: quick search, other archive, production, analysis.
void MostraComandiArticoliCarico(TFormCarPro& f);

// "&Crea e inserisci", and a typed code with "Inserisci un nuovo articolo se il codice digitato
// non esiste": the new-element window (with the typed code when "Riporta il codice articolo
// digitato in inserimento" is ticked); the new item fills the current row.
void CreaEInserisciCarico(TFormCarPro& f, const std::string& testo);
// "Crea con Dati riga": the new-element window preset from row r, the discount into field 61 and
// the cost into the field of the window's list.
void CreaArticoloDaRigaCarico(TFormCarPro& f, int r, bool silenzioso);
// "New" on the lines whose code is not in the archive; with crea ("Crea tutti in Successione",
// "Crea tutti in Modo Automatico") each one's item after "Confermi la creazione di N art.".
void CreaArticoliMancantiCarico(TFormCarPro& f, bool silenzioso, bool crea);
// "Nuovo + Lotto di Produzione": a new lot of an item chosen in the search; the new item fills
// the current row.
void NuovoLottoCarico(TFormCarPro& f);

// The four item-category lists of " Analisi Vendite " over the loading's grid.
CategorieRiga CategorieCarico(TFormCarPro& f);
// The category editor of item list k (kinds 6, 3, 4, 5); titles and lists follow new names.
void ModificaCategorieArticoliCarico(TFormCarPro& f, int k);
// The category editor of client list k of "Vari" (kinds 0, 1, 2); its lists follow new names.
void ModificaCategorieClienteCarico(TFormCarPro& f, int k);
