#pragma once
// Printing a counter sale: as text on the text preview, or on a pre-printed form through one of
// the three layouts of the tab "Stampa" (".Pdp" files), to the printer, as a preview or as a PDF;
// its lines also as labels. Printing never posts the sale: only the tab's "Stampa" runs the
// posting afterwards, when the print went through and "Aggiorna il Magazzino durante la stampa"
// is ticked.
//
// The layout print fills the document header as a document of the sale: name (byte 0), address
// (138), postcode, town and province (174), zone (92), "N° " (282) and the number text (2807),
// the date (313, 315, 317) and the totals (444 exempt, 548 taxable, 556 VAT, 564 discount,
// 572 total).
#include <string>

class TFormVenDet;

// The text print: caption, number and date line, the client when "St. dati cliente", the lines by
// the column flags kept in the preferences, blank lines up to the minimum length, ruler, total.
void StampaVenditaTesto(TFormVenDet& f);
// The layout print of the chosen module. To the printer (neither flag) only once the print dialog
// is confirmed. True when the print went through.
bool StampaVenditaModello(TFormVenDet& f, bool anteprima, bool pdf);
// "Anteprima": the layout print on the page picture, named "Buono " + number + "-" + two-digit
// year; the layout editor when asked there.
void AnteprimaVendita(TFormVenDet& f);
// "-> PDF": a file name proposed (NomePdfVendita: "N. " + number + " " + name; the name dialog
// keeps of it what a file name may hold), the layout print into it, the file shown. False when no
// name was given or the print failed.
std::string NomePdfVendita(const TFormVenDet& f);
bool PdfVendita(TFormVenDet& f);
// "&Stampa": the layout print when "St. su modulo" is ticked, else the text print; never posts.
void StampaVendita(TFormVenDet& f);
// "Stampa Etichette": the label window on the sale's lines, with an empty document header.
void StampaEtichetteVendita(TFormVenDet& f);

// The tab "Stampa" from the preferences (the three layout names, the chosen one, the three ticks,
// the text print's column flags), and back when the window closes.
void CaricaOpzioniStampaVendita(TFormVenDet& f);
void SalvaOpzioniStampaVendita(const TFormVenDet& f);
