#pragma once
// The fiscal receipt of a counter sale on the shop's cash register ("Stampa scontrino fiscale").
// The sale fills the current line list (ListaRigheDoc) and calls StampaScontrino; the receipt is
// then shown for a rounding discount and the cash received, or sent at once. Four kinds of
// register (ParametriSys.ModelloStampanteFiscale):
//   0 (and any unknown kind), 1  a command text written to the serial port playing COM1: the
//                                device named on the first line of "qoCom1.dat" in the program
//                                folder, /dev/ttyS0 without it; kind 1 in upper case, 10 characters
//   2                            "RegCas.txt" in the exchange folder (Cartelle.CartellaRegCassa)
//   3                            "Scontrino.txt" ("Scontrino" + station + ".txt" in network use)
//                                in the exchange folder, amounts in whole cents
// Kinds 2 and 3 only write their file: the register maker's program reads it. Before kinds 0 and 1
// send, the port may be set up by the installation's program "Set1C" + kind in the program folder
// (at the first receipt of the run, at each one, or never: ParametriSys.InizializzaCom1), waited
// for at most LimitiRegCas.AttesaSetupMs and ended then.
//
// A receipt counts as sent only when the register took every byte, or its file was written whole:
// otherwise the sale is not to be unloaded (StampaScontrino gives false) and a shown window stays
// open. Serial receipts with a negative quantity or price are refused (the register has no sign:
// a return would print as a sale).
#include <string>

#include "common/qoServizi.h"

struct RecRigaDoc;
class TFormRegCas;

// totale is the sale total as the caller shows it; subito sends without showing the window.
// True when a receipt was sent and "Scarica magazzino" was ticked: the caller then posts the sale,
// scaling its prices by FattoreAbbuono. The line list is empty afterwards (left alone when it was
// empty: "Inserire prima gli articoli").
bool StampaScontrino(const std::string& totale, bool subito);
// 1 - rounding discount / subtotal of the last receipt (1 without a discount).
extern double FattoreAbbuono;
// What the register took on the last receipt: its "Subtotale" less the "Abbuono", in cents as the
// receipt window shows it.
double TotaleIncassatoScontrino();

// Whether the serial and "RegCas.txt" registers carry the quantity as it is (two decimals at most).
bool QuantitaDaRegistratore(double quantita);
// What the register charges for a line: the receipt's unit price in cents by the quantity, in
// cents. A quantity of more decimals than the register carries goes as one piece of this amount.
double ImportoRigaRegistratore(double prezzo, double quantita);
// Limits of the outside programs and devices (tests shorten them).
struct RecLimitiRegCas {
  int AttesaSetupMs = 30000;  // the port's set-up program
};
extern RecLimitiRegCas LimitiRegCas;

// "Parametri" and "Nome" open the system settings on the page "St. Fiscale" (0, 0).
extern Servizio<void(int, int)> ApriDatiSistemaScontrino;

// ---- the pieces, for the window and the tests
// The text cut to larghezza characters, words shortened at their first vowel from the third
// character on when larghezza is 15 or more ("Formaggio di fossa stagionato" -> "Form. di fossa st.").
std::string AccorciaDescrizione(const std::string& testo, int larghezza);
// The department of a VAT code: by the rates of departments 1 to 4 when "Variabile in base
// all'IVA", else (or with no rate equal) "Principale" taken within 1..4.
int RepartoIva(double codiceIva);
// The receipt's unit price into riga->Importo: price by the discounts, grossed up by the VAT when
// lordo and the sale prices do not include it.
void CalcolaPrezzoScontrino(RecRigaDoc* riga, bool lordo);
// One line per department ("Reparto n", quantity 1, the department's total); other lines cleared.
void TotaliPerReparto();
// The device playing COM1 on this workstation.
std::string DispositivoCom1();
// Sends the receipt of the window as its kind asks; true when it was sent whole.
bool InviaScontrino(TFormRegCas& f);
// Fills the grid and the totals of the window from the line list.
void PreparaScontrino(TFormRegCas& f);
void AggiornaTotaliScontrino(TFormRegCas& f);
