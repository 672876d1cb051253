#pragma once
// The layout print driver: prints the current document (TestataDoc, ListaRigheDoc) through a
// print layout onto the preview picture, the printer or a PDF file, page by page, with the
// continuation text at each page break and the totals on the last page.
//
// Targets: preview (AnteprimaVideo) draws only the first page on BitmapAnteprima and estimates the
// page count; the printer prints NumeroCopie passes, one CUPS job each; PDF writes NomeFilePdf.
// A layout whose sheet width is above 1000 is in tenths of a millimetre (no sheet is a metre wide).
#include <string>

struct RecArchivio;

struct RecStampaModello {
  bool AnteprimaVideo = false;   // the target is the preview picture
  bool UscitaStampante = false;  // the target is the printer; with both false, the PDF document
  int PagineAnteprima = 0;       // estimated pages of the last preview; 0 when all fitted
  RecArchivio* ArchivioControparte = nullptr;  // clients for sales kinds, else suppliers
  int AltezzaExtraRiga = 0;      // extra advance of the line just printed (annotation lines)
  double DifferenzaIva = 0;      // the document's VAT less that of its four VAT slots
  bool DifferenzaIvaOk = false;  // DifferenzaIva is not zero
  int NumeroCopie = 1;           // printer passes
  std::string NomeFilePdf;       // the PDF to write, set by the caller before a PDF print
  std::string NomeDocAnteprima;  // the previewed document's name, proposed when its picture is saved
};
extern RecStampaModello StampaModelloStato;

// Prints the current document through the layout modello (a ".Pdp" name in the documents folder).
// With pdf the "_PDF" and "PDF" variants are tried first; with anteprima and pdf the PDF variant is
// drawn on the preview. mostraErrori allows the two layout messages. tipo is the layout kind.
// True when the print went through (every printer copy, the PDF file, the preview).
bool StampaModello(const std::string& modello, bool anteprima, bool pdf, bool mostraErrori, int tipo);
// One pass on the current target; false after an error (shown as "Errore durante la stampa").
bool StampaPagineModello();
// "Anteprima di Stampa (Totale Pagine n)" for two pages or more, else empty.
std::string TitoloAnteprimaPagine();
// A new preview picture sized from the screen (capped at 1024) and the sheet in millimetres.
void CreaBitmapAnteprima();
// What every page carries: pictures, figures, header, constants, counterpart fields.
void StampaFissiPagina();
// Each "[RigaInd" n "]" (n 1..8) replaced once, its first occurrence, by heading line n.
std::string SostituisciRigheIntestazione(const std::string& testo);
// The two lines that state the discount in goods, when the kind asks for them and some line is
// given away (first discount 100 %), appended to the line list for this print only: the driver
// takes them out again when the print ends, so the document stays as it was read.
void AggiungiRigheScontoMerce();
// Takes the lines AggiungiRigheScontoMerce added out of the line list.
void TogliRigheScontoMerce();
// The sheet's width in millimetres: a width above 1000 is in tenths.
double LarghezzaFoglioMm(int larghezza);

void AzzeraStatoStampaModello();
