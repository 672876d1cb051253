#pragma once
// The statement of one element printed as text lines on the printer (the batch's print operation):
// a heading (blank lines, sender, recipient, date), the movements of the loaded and narrowed list
// (StatoEstC.ListaEC) with their running balance between separators, the totals and the side of
// the final balance. Column widths follow from the page width: the separator is lengthened with
// underscores up to 95 % of the page (at most 240 characters), and its length is shared among the
// six columns by weights.
#include <string>

#include "archive/qoglArch.h"

class TPrinterText;

// The geometry of one statement's page.
struct RecColonneStampaEC {
  std::string Separatore;  // "      ___" lengthened
  int n = 2;               // 2 + the underscores added
  int Data = 0, Doc = 0, Op = 0, Dare = 0, Avere = 0, Saldo = 0;
};

// The printer output of a batch that prints as one job: opened by the batch when the statements
// share pages ("Stampa più E/C sulla stessa pagina") or go to a file (each job would replace the
// file, leaving only the last statement); nil otherwise. Without shared pages each statement
// starts a page of its own.
struct RecStatoStampaEC {
  TPrinterText* Uscita = nullptr;
  bool PiuPerPagina = false;
  std::string Titolo = "Estratto Conto";
  std::string FileStampa;  // printing to a file: the name chosen in the print dialog
};
extern RecStatoStampaEC StatoStampaEC;

// Sets the output's font: "Courier New" at "Dimensioni carattere di stampa".
void ImpostaCarattereStampaEC(TPrinterText& t);
RecColonneStampaEC CalcolaColonneStampaEC(const TPrinterText& t);
void StampaIntestazioneEC(TPrinterText& t, const RecColonneStampaEC& c, const RecArchivio* archivio, const ELEM* elem,
                          int giorno, int mese, int anno);
void StampaMovimentiEC(TPrinterText& t, const RecColonneStampaEC& c);
// Prints the element's statement; anno 0: no date line. False when the printer failed (reported);
// the output is closed all the same, or, on shared pages, the gap lines are written.
bool StampaPaginaEC(const RecArchivio* archivio, const ELEM* elem, int giorno, int mese, int anno);
