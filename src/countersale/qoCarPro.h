#pragma once
// Goods loading: goods that enter the stock without a purchase document (mode 0), counted stock
// loaded from an inventory (mode 1) and goods moved between warehouses (mode 2). The twin of the
// counter sale: the lines live in the window's grid as the texts shown, with purchase costs in
// place of prices; they leave it as the current line list (RigheDaGrigliaCarico) and come back
// from it (GrigliaDaRigheCarico). Columns 1 to 8 are the counter sale's, so its line routines
// (amounts, totals) serve both grids.
//
// Grid columns: 0 row number ("New" for a code not in the items archive), 1 code, 2 description,
// 3 quantity, 4 discount text, 5 purchase cost, 6 amount, 7 VAT code, 8 unit, 9 to 12 the item
// categories of kinds 6, 3, 4 and 5, 13 "Copia" mark, 14 row mark ("3": code not in the archive).
#include <string>

class TFormCarPro;
struct ColonneRiga;

enum ColonnaCarico : int {
  ccNumero = 0, ccCodice = 1, ccDescrizione = 2, ccQuantita = 3, ccSconto = 4, ccCosto = 5, ccImporto = 6,
  ccIva = 7, ccUnita = 8, ccCatMerce = 9, ccCatA = 10, ccCatB = 11, ccCatC = 12, ccCopia = 13, ccMarca = 14,
  NUM_COLONNE_CARICO = 15
};
constexpr int kRigheLibereCarico = 201;   // empty rows below the lines
constexpr int kRigheAggiunteCarico = 150;  // rows added when lines come within 15 rows of the end

// The window's mode while it is open: 0 manual loading, 1 from inventory, 2 between warehouses.
extern int ModoCarico;

// Opens the window in mode modo (rights of area 9 to change data).
void ApriCaricoProdotti(int modo);
// The open window (null when none).
TFormCarPro* FinestraCarico();

// The suspension file of a mode in the program folder: "AppUscCp.tmp", "AppUscIv.tmp",
// "AppUscSM.tmp" (the counter sale's "AppUscSm.tmp" is another file: work files keep their case).
std::string PercorsoSospensioneCarico(int modo);

// The grid's columns for the line routines shared with the counter sale (costs with FormatoCosti).
ColonneRiga ColonneCarico();
// The number of the last grid row with a code or a description (0 for no lines).
int ContaRigheCarico(const TFormCarPro& f);
// The commands that need lines enabled exactly when the loading has one; run whenever the totals
// count the lines.
void AbilitaComandiCarico(TFormCarPro& f);
// The grid's lines into the current line list: with soloMarcate and a row marked in "Copia" only
// the marked rows; price the cost of column 5, cost the price times the discount factor. Codes not
// in the archive are told together ("Articoli non in archivio:[-A-B]"), bad numbers once.
void RigheDaGrigliaCarico(TFormCarPro& f, bool soloMarcate);
// The current line list into the grid (its lines plus 201 empty rows), row 1 current; with
// datiDefault the loading data return to the mode's defaults too (opening, resume, after a
// posting), while a paste or an import adds lines to the loading being typed and keeps its data.
void GrigliaDaRigheCarico(TFormCarPro& f, bool datiDefault = true);
// Grows the grid by 150 rows when row is within 15 rows of its end.
void AllungaGrigliaCarico(TFormCarPro& f, int riga);
// "Copia tutte le righe su" (accoda false) and "Aggiungi tutte le righe su": the lines (the rows
// marked in "Copia" when any) into a ".Laa" file of the documents folder.
void SalvaRigheCarico(TFormCarPro& f, bool accoda);
// "Incolla da": the lines of a ".Laa" file after the grid's own.
void IncollaRigheCarico(TFormCarPro& f);
// "Importa Dati": the lines of a text file, completed with the window's list and the parameters'
// discounts, after the grid's own.
void ImportaRigheCarico(TFormCarPro& f);
// "Stampa Etichette": the label window on the lines, with an empty document header.
void StampaEtichetteCarico(TFormCarPro& f);
