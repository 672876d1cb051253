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
// Default alignments (1 left, 3 right) of the header, line and totals fields.
int AllineamentoCampoTestata(int n);
int AllineamentoCampoRiga(int n);
int AllineamentoCampoTotali(int n);
