#pragma once
// Prices, discounts and totals of the counter sale's lines. The numbers live as the texts of the
// grid's cells and are parsed again with their format codes whenever they are used: quantities
// FormatoQuantita, prices FormatoPrezzi, line amounts FormatoImportiDoc, totals FormatoImporti,
// VAT codes and discounts FormatoPercentuali. A cell that is no number counts as 0 and is told
// once per operation ("Dati numerici errati").
//
// Item fields by predefined number: 6-10 "Prezzo 1"-"Prezzo 5", 11 "Sconti sulle Vendite", 28
// "Costo Ultimo", 42 "Pezzi x Confezione" (the quantity thresholds of the discount by quantity),
// 70 "In promozione dal al", 72 "Tabella Prezzi x Quantità".
#include <cstdint>
#include <string>

#include "archive/qoTestDoc.h"

struct ELEM;
class TFormVenDet;
class TStringGrid;

// The window's price list: 1-5 the item's prices, 6 none, 7 the last cost; with the discount
// mode "a fasce" the discount band. From the parameters' NumListino when the window opens.
extern int ListinoCorrente;

// The sale's totals (TotImponibile + TotImposta + TotEsente is the total), and the taxable amount
// by VAT code in the order the codes first come, four at most as in a document's totals (a
// printed form's VAT summary). With prices including VAT each code's amounts are split into
// taxable amount and VAT once (IvaScorporata, IvaSlot the VAT of each code).
struct RecTotaliVendita {
  double TotImponibile = 0, TotImposta = 0, TotEsente = 0, TotSconto = 0;
  double CodiceIva[NUM_SLOT_IVA] = {}, ImponibileIva[NUM_SLOT_IVA] = {}, IvaSlot[NUM_SLOT_IVA] = {};
  bool IvaScorporata = false;
  int ConversioniLire = 0;  // +1 for each conversion to Euro, -1 for each to Lire
};
extern RecTotaliVendita TotaliVendita;

// The price text of item e for a quantity: the band's list, the price table by quantity, the
// list's field, then the promotion when asked. daTabella tells whether the table gave it.
std::string PrezzoArticolo(const ELEM* e, const std::string& quantita, bool promozione, bool& daTabella);
// The discount text of a new line by the parameters' discount mode.
std::string ScontoIniziale(const ELEM* e);
// The discount by quantity (mode "per quantità su ogni articolo"): false when the item has no
// thresholds or no discounts.
bool ScontoQuantitaVendita(const ELEM* e, double quantita, std::string& sconto);
// The same with the discounts of the item field campoSconti (11 for the sale, 61 for the loading).
bool ScontoQuantitaCampo(const ELEM* e, int campoSconti, double quantita, std::string& sconto);
// The same rules on any grid whose columns 2 to 7 are the counter sale's (description, quantity,
// discount, price, amount, VAT), the price read with the format code fmtPrezzo: the goods loading
// prices its costs through them.
void CalcolaImportoCelle(TStringGrid& g, int r, int fmtPrezzo, bool& errore);
// After an amount was typed in row r: modo 0 nothing, 1 the discount, 2 the price; then the amount.
void RicalcolaCelleDaImporto(TStringGrid& g, int r, int modo, int fmtPrezzo, bool& errore);
// Every amount of rows 1 to n again and the four totals into t: ivaCompresa prices include VAT,
// reso turns every net amount's sign.
// A line of item e (the counter sale's or the goods loading's): false, with the item named, when
// its VAT code is one the VAT table does not hold; such a line is not made, so the item is never
// charged at that code nor at another one unasked.
bool IvaArticoloAmmessa(const ELEM* e);
// A typed VAT cell of a grid, once reformatted: refused with the code named when the VAT table
// does not hold it; the cell then gets back `prima` (what it held when the cursor came to it),
// else the code of its item e, else nothing.
void ControllaCellaIvaRiga(TStringGrid& g, int c, int r, const std::string& prima, const ELEM* e);
void SommaTotaliCelle(TStringGrid& g, int n, int fmtPrezzo, bool ivaCompresa, bool reso, RecTotaliVendita& t,
                      bool& errore);
// Row r's amount (quantity x price x discount factor) into its cell, blank for zero; false when
// a cell was no number (errore is set, nothing told).
void CalcolaImportoRigaGriglia(TFormVenDet& f, int r, bool& errore);
// After an amount was typed in row r: by the amount-change mode (0 nothing, 1 the discount, 2 the
// price), then the amount computed again.
void RicalcolaDaImporto(TFormVenDet& f, int r);
// Every line's amount again and the four totals from the parsed cells; shown on "Totali".
void CalcolaTotaliVendita(TFormVenDet& f);
// A line whose amount "Assegna il totale" may change: a quantity, and a discount below 100.
bool RigaCorreggibileVendita(const TFormVenDet& f, int r);
// "Assegna il totale uguale a ...": the total typed in "Assegna Totale" reached by changing the
// prices or the discounts of the lines (only the current line when asked); what rounding leaves
// goes to lines taken at random (ImpostaSemeVendita fixes their order). The register charges
// each unit price with VAT in cents: a line of quantity 1 then takes what it would still charge
// more or less (by its discount when no price can), so that window, register and books hold the
// total typed; when no line can, the window says so.
void AssegnaTotaleVendita(TFormVenDet& f);
// The same on any grid with the counter sale's columns: its lines 1 to Righe, prices read with
// FormatoPrezzo, the totals kept in Totali (left as the lines now make them); the total dialog
// names the unit amount VocePrezzo.
struct GrigliaTotale {
  TStringGrid& Griglia;
  int Righe = 0;
  int FormatoPrezzo = 0;
  bool IvaCompresa = false;
  bool Reso = false;
  int& ModoCambioImporto;
  RecTotaliVendita& Totali;
  const char* VocePrezzo = "il prezzo";
};
bool RigaCorreggibileCelle(const TStringGrid& g, int r);
// "Assegna Totale" asked and reached; false when the dialog was cancelled (or no line). The total
// typed and the choice of prices or discounts are given back when asked for.
bool AssegnaTotaleCelle(GrigliaTotale& d, double* assegnato = nullptr, bool* assegnatoPerPrezzo = nullptr);
// What the register charges for the grid's lines: each line by ImportoRigaRegistratore, or with
// department totals each department's sum in cents.
double TotaleRegistratoreCelle(const TStringGrid& g, int n, int fmtPrezzo, bool ivaCompresa, bool soloReparti);
// The lines' amounts brought to the total voluto without asking: only row soloRiga when not 0;
// else every changeable line takes its share, then the one with the highest price and lines taken
// at random what rounding leaves. perPrezzo: the prices change, else the discounts.
void RaggiungiTotaleCelle(GrigliaTotale& d, double voluto, int soloRiga, bool perPrezzo);
void ImpostaSemeVendita(uint32_t seme);
// "Scelta Listino" / "Listino applicato": the list (or, with bands, the band) chosen in the
// price-list window becomes the current one; when asked (lines and no bands), every line whose
// code is in the archive takes the list's price again, without promotions (list 6 touches none).
void SceltaListinoVendita(TFormVenDet& f);
// Every line whose code is in the archive takes its price again (no promotions); the lines of
// unknown codes keep theirs. "Aggiorna Prezzi x Quantità" with the price tables by quantity.
void RiprezzaRigheVendita(TFormVenDet& f);
// "Tabella Prezzi x Quantità": the price-table window on the current table (with one table per
// item, the current line's item's).
void TabellaPrezziVendita(TFormVenDet& f);
// The applied list's name and its button's caption.
void MostraListinoVendita(TFormVenDet& f);
// Every quantity not zero changes sign; the result is told.
void InvertiQuantitaVendita(TFormVenDet& f);
// The same on rows 1 to n of a grid with the counter sale's quantity column: the number changed.
int InvertiQuantitaCelle(TStringGrid& g, int n, bool& errore);
// "Una quantità invertita", "N quantità invertite", or the error when none.
void MostraQuantitaInvertite(int invertite);
// Every price into Lire (x 1936.27) or back into Euro.
void ConvertiPrezziVendita(TFormVenDet& f, bool inLire);
// The same on the non-blank prices (or costs) of column 5 of lines 1 to n of any grid with the
// counter sale's columns, read and written with the format code fmtPrezzo.
void ConvertiPrezziCelle(TStringGrid& g, int n, int fmtPrezzo, bool inLire, bool& errore);
