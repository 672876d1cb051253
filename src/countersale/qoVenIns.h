#pragma once
// Line entry in the counter sale: a confirmed cell, a typed code or piece of description that
// finds (or creates) its item, and the chosen items written into rows. The options are the line
// entry's preferences: "Consenti la ricerca con parte del codice articolo" / "... della
// descrizione", "Ricerca solo gli articoli con quantità > 0", "Riporta il codice articolo
// digitato in inserimento", "Nella sostituzione di un art. aggiorna Q.tà e Sc.%" (UltInsRighe) and
// "Inserisci un nuovo articolo se il codice digitato non esiste" (UltVenDet).
#include <string>

struct ELEM;
class TFormVenDet;
class TStringGrid;

// The current cell confirmed (Enter and the keypad's "Invio" move on, Tab does not). With
// rigaSuccessiva (Enter of the keyboard, where a barcode scanner types) a code that finds its item
// ends the line and the cursor goes to the next line's code.
void ConfermaCella(TFormVenDet& f, bool avanza, bool rigaSuccessiva = false);
// A typed code: by code, barcode or supplier code; else a search by a piece of the code; else a
// new item when asked and no search was offered. True when found by its code, barcode or supplier
// code.
bool CercaCodiceDigitato(TFormVenDet& f, const std::string& testo);
// Every selected item from the archive's current element on fills a row from the current row.
void InserisciArticoliScelti(TFormVenDet& f);
// Row r from item e; the rows after it take its further description lines. The row after the
// last one filled.
int RiempiRigaArticolo(TFormVenDet& f, int r, const ELEM* e);
// The further description lines of item e on the rows after r whose description (column
// colonna) is blank, up to the first filled one; the row after the last one written.
int RigheDescrizioneSotto(TStringGrid& g, int r, int colonna, const ELEM* e);
// The new-element window with the typed code preset (when the option keeps it); the new item
// fills the current row.
void CreaArticoloDigitato(TFormVenDet& f, const std::string& testo);
// "Crea con Dati riga": the new-element window preset from row r (the price into the current
// list's field: 1-5 "Prezzo 1"-"Prezzo 5", 7 "Costo Ultimo", else "Prezzo 1").
void CreaArticoloDaRiga(TFormVenDet& f, int r, bool silenzioso);
// The item field a row's price (or a loading's cost) goes to when an item is created from it:
// by the list, 1-5 fields 6-10, 7 field 28; other lists and discount bands field 6.
int CampoPrezzoCreazione(int listino, bool bande);
// "New" in column 0 of the lines whose code is not in the archive; with crea, after "Confermi la
// creazione di N art.", each one's item (shown in turn, or silent).
void CreaArticoliNuovi(TFormVenDet& f, bool silenzioso, bool crea);
// "&Ricerca" / "Ricerca Rapida": the items chosen in the search fill rows from the current row.
void CercaArticoloVendita(TFormVenDet& f, bool rapida);
// "Aggiorna i Dati del dettaglio" (Ctrl+D): the data chosen in "Aggiorna Dettaglio" taken again
// from the items of the lines whose code is in the archive.
void AggiornaDatiRighe(TFormVenDet& f);
// A double click on the grid: on the VAT column the VAT table from the cell's code; on a row
// without a code the item search (quick when the items archive has it).
void DoppioClicGriglia(TFormVenDet& f);
