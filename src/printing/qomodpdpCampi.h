#pragma once
// Layout data fields: the text each field of a print layout shows for the current document
// (TestataDoc, ListaRigheDoc and their totals), from the document, its items and the layout.
//
// Numbers print with the presentation settings' codes (amounts FormatoImporti, quantities
// FormatoQuantita, percentages FormatoPercentuali, the old currency FormatoImportiEuro), unit
// prices with the kind's price code and line amounts with the document amount code; a zero
// prints as an empty text unless a field says otherwise.
#include <string>

struct RecRigaDoc;
struct RecParDoc2;
struct ELEM;

// Line values -------------------------------------------------------------------------------

// The unit price as printed: with ImportiIvaCompresa VAT included (added when the kind's prices
// are net), else VAT excluded (taken off when they include it); rounded with the price code.
double PrezzoRigaStampa(const RecRigaDoc& riga);
// Printed price x quantity x discount factor; with conIva, times the VAT factor unless the layout
// prints VAT-inclusive amounts already.
double ImportoRigaStampa(bool conIva, const RecRigaDoc& riga);
// The warranty text in place of a price, when warranties are managed and the line's unit of
// measure is the warranty code; else testo as given.
std::string TestoPrezzoRiga(const std::string& testo, const RecRigaDoc& riga);
// Partial totals: adds the amount to the running sum and prints it; a line whose description holds
// the partial-total keyword and whose amount is 0 prints the sum instead and starts it again.
std::string AccumulaImportoRiga(double& somma, double importo, const RecRigaDoc& riga);
// Category n of a kind as the layout's StampaCategorie says: 0 the number, 1 the name, 2
// number "-" name; the number alone for a blank name or a number above 250; empty for 0.
std::string NomeCategoriaRiga(int tipo, int numero);
// Line field n (1..33) of a line; nonOmaggio false for a gift line (fields 7 and 9 empty).
std::string ValoreCampoRiga(int n, const RecRigaDoc& riga, bool nonOmaggio);
// After a line is printed: what the next line compares its ditto marks with.
void RicordaRigaPrecedente(const RecRigaDoc& riga);

// Bill-of-materials markers of the detail texts ----------------------------------------------

// The component number of the first "[DB" n "]" marker of a text; 0 when it has none.
int NumeroRigaDistinta(const std::string& testo);
// The description (items field 3) of component n of the line's bill; empty when none.
std::string DescrizioneComponenteDistinta(RecRigaDoc& riga, int n);
// The text with its marker replaced by the component's description; empty when the component or
// its description is missing; the text as given when it holds no marker.
std::string SostituisciComponenteDistinta(RecRigaDoc& riga, const std::string& testo);

// Header values -----------------------------------------------------------------------------

// Header field n of the current document (the fields 1..34 have values).
std::string ValoreCampoTestata(int n);
// Additional header field n (1..33): the document's free header text n; with the document
// parameters' double length, fields 1 to 3 run on into their second 45-character part.
std::string ValoreCampoTestata2(int n);
// Header field 12: the digit-to-letter code of line field 10 (CodificaCostoLettere).
std::string LegendaCodificaQuantita();
// Default alignments (1 left, 3 right) of the header, line and totals fields.
int AllineamentoCampoTestata(int n);
int AllineamentoCampoRiga(int n);
int AllineamentoCampoTotali(int n);

// Totals values ------------------------------------------------------------------------------

// Totals field n (1..60; values for 1..35) of the current document.
std::string ValoreCampoTotali(int n);
// The description of the VAT rate of slot 1..4 of the header; empty for an empty slot.
// With DecodificaSoloEsente only for a slot whose VAT is zero.
std::string DescrizioneIvaTotali(int slot);
// VAT of gift lines: the header's VAT total less the VAT of the four slots; non-zero puts the
// totals in gift mode (field 10 empty, 11 "Omaggio", 12 this VAT).
double IvaOmaggioDocumento();
// Field n of a line's item as printed among the item fields: trimmed; a category field, when
// StampaCategorie asks for it, as its category text ("Cat. " before a number without a name
// unless the field names are printed).
std::string ValoreCampoArticolo(const ELEM* articolo, int n);

// Printing routines of the print driver -------------------------------------------------------

// Header field n: its text parts when the item is active and n is not 14 (the driver prints the
// continuation text itself), always its barcode part.
void StampaCampoTestata(int n);
// The header fields of a page (all but the last-page set: 16..26 and 31) and the 33 additional
// header fields.
void StampaCampiTestata();
// One item of a detail line: the item moved down to the line's y; nothing for a blank text. With
// marcatori a "[DB" n "]" marker in the text is replaced by the line's component n.
void StampaCampoRiga(const RecParDoc2& voce, const std::string& testo, const std::string& didascalia,
                     bool marcatori, RecRigaDoc& riga, double y, int allineamentoDefault);
// One document line at y: its fields, detail texts, item fields (with campiArticoli), photo, EAN
// and separator. True when the line printed as an annotation: the driver then advances by
// PassoAnnotazioni instead of PassoDettaglio.
bool StampaRigaDettaglio(RecRigaDoc& riga, double y, bool campiArticoli);
// The last page: the header fields kept for it, then the totals fields from 60 down to 1.
void StampaCampiTotali();
