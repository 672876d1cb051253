#pragma once
// Read-only grids of document lines with the detail window's look.
//
// Windows that list the lines of one or several documents (account statements, summaries, the
// list of documents to transfer) fill their grid from the current line list with
// CaricaGrigliaRighe and draw its cells with ColoreTestoColonna, ColoreSfondoCella and
// ColonnaADestra. The column positions are kept here after each fill: with the document columns
// ("N.Doc", "Anno") every column moves one place to the right.
#include "platform/ui/Controls.h"
#include "platform/ui/Grids.h"

class TStringGrid;

// Column positions of the last fill; -1 for the document columns when the grid has none.
struct RecColonneGrigliaRighe {
  int ColNumDoc = -1;
  int ColAnno = -1;
  int ColCodice = 1;
  int ColDescrizione = 2;
  int ColQuantita = 3;
  int ColSconto = 4;
  int ColPrezzo = 5;
  int ColImporto = 6;
  int ColIva = 7;
  int ColUm = 8;
  int ColCategoria = 9;   // first of the four category columns
  bool ColonneAdattate = false;  // the columns were fitted once in the run
};
extern RecColonneGrigliaRighe ColonneGrigliaRighe;
void AzzeraStatoGrigliaRighe();

// Fills the grid with the lines of ListaRigheDoc. conDocumento adds "N.Doc" and "Anno" (the
// lines then carry their document's progressive in Importo and year + 9,999,999 x series index
// in Anno); conSerie shows the series after the year even when the kind uses one series.
void CaricaGrigliaRighe(TStringGrid& griglia, bool conDocumento, bool vendita, bool conSerie);
// Row count kept within 2..9999; every cell of rows 1 onward emptied.
void SvuotaGrigliaRighe(TStringGrid& griglia, int righe);
// Text colour of a column: navy code and description, maroon price, red discount, black others.
TColor ColoreTestoColonna(int col);
// Background: white on odd rows, ColoreRigheGriglia on even rows; the amount column darker.
TColor ColoreSfondoCella(int col, int riga);
// Quantity, discount, price, amount and VAT are right-aligned.
bool ColonnaADestra(int col);
// A cell of a lines grid drawn with those colours and alignment; row 0 and column 0 as headings.
void DisegnaCellaRighe(TStringGrid& griglia, int col, int riga, TRect rect, TGridDrawState stato);
