// Shows the account list, a table of collections and a supplier's posting rows on a real display,
// each closed by a timer, so that QOR_SCREENSHOT_DIR keeps their pictures.
//   qorvane_mostra_contitabelle --program-dir PROGRAMMA
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRegPno.h"
#include "cashjournal/qoTabInP.h"
#include "cashjournal/qpconti.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"

// Writes three small text tables into the folder that Avvio supplies, points the archive, document
// and cash journal folders at it, and then opens three windows in sequence. One timer, armed
// before the first window opens, serves all three. The tables and the active account have to be in
// place before the windows that use them. An invalid start returns 2 before anything is written.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_contitabelle");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = cartella;
  // Each account takes two lines, its code and then its name: "C0001" goes with "Cassa".
  WriteWholeFile(cartella + "Conti.Dat",
                 "C0001\r\nCassa\r\nB0002\r\nBanca Popolare di Sondrio\r\nN0003\r\nBanca Intesa\r\nP0004\r\n"
                 "Carta di credito\r\n");
  WriteWholeFile(cartella + "CodCassa.cmv", "E0001\r\nIncassi vari\r\nUPF01\r\nPagamento fornitori\r\n");
  // Here too an entry takes two lines, and the third entry carries two bracketed pairs of account
  // and code.
  WriteWholeFile(cartella + "TpIncass.tab",
                 "Rimessa diretta [Cassa] [E0001]\r\nalla consegna\r\n"
                 "Bonifico 30 gg [Banca Intesa] [E0002]\r\nbonifico a 30 giorni data fattura\r\n"
                 "Ri.Ba. 60 gg [Banca Popolare di Sondrio] [E0003] [Cassa] [U0004]\r\nspese incasso\r\n");
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  ModificaListaConti();
  std::string testo;
  ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, true, true);
  RecArchivio fornitori;
  fornitori.Arita = 30;
  fornitori.DAT.iNcRegPnot = 22;
  std::string righe;
  ImpostaPnotaFornitore(&fornitori, righe, "Rossi Forniture S.r.l.");
  return 0;
}
