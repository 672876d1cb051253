// Shows the small windows of the common routines on a real display (the calculators, the quick
// column change, the video lessons chooser, the viewers, the named-file dialog, the rights window,
// and every other window of the common routines and of the archives as it first opens), each
// closed by a timer, so that QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_finestre --program-dir PROGRAMMA
#include <string>

#include "archive/qoDatPwo.h"
#include "archive/qoArOrdiForm.h"
#include "archive/qoDatPwoForm.h"
#include "archive/qoPasswoForm.h"
#include "common/HelpHtmlForm.h"
#include "common/hhLegStrForm.h"
#include "common/qoAntStForm.h"
#include "common/qoArroScForm.h"
#include "common/qoCalcIn.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoMessaggForm.h"
#include "common/qoModCol.h"
#include "common/qoScNfil.h"
#include "common/qoTabellForm.h"
#include "common/qoVdMulti.h"
#include "common/qoVdMultiForm.h"
#include "common/qocalcdt.h"
#include "common/qsLegStrForm.h"
#include "common/qoVisAgg.h"
#include "common/qoVisMan.h"
#include "common/qoVisMes.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_finestre");
  if (!avvio.Valido()) return 2;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  MostraCalcolatrice("12,5*2", true);
  MostraCalcolaDate("10/05/2021", false, true);
  bool riportato = false;
  MostraCalcoloInteressi(riportato, "10.000,00");
  MostraCalcolaDate("10/05/2021", true, false);
  MostraCalcolatrice("12,5*2", true);
  {
    TForm base("TFormGriglia");
    TStringGrid g(&base);
    g.ColCount = 3;
    g.RowCount = 4;
    g.Cells(1, 0) = "Prezzo";
    g.Cells(1, 1) = "100,00";
    g.Col = 1;
    ModificaColonnaGriglia(g, 12, 3, {});
  }
  // The chooser shows when the program folder's "Film" holds two lessons or more.
  MostraFilmati();
  // The viewers, on files of their own in the program folder.
  const std::string prog = CartelleProgramma.CartellaProgramma;
  std::string testo;
  for (int i = 1; i <= 40; ++i)
    testo += "Riga " + std::to_string(i) + ": articolo 000" + std::to_string(i) + "  giacenza negativa\r\n";
  WriteWholeFile(prog + "Errori.txt", testo);
  MostraFileTesto("Controllo archivi", prog + "Errori.txt", true, true, true, false);
  WriteWholeFile(prog + "Note.rtf",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28\\b Ultimi aggiornamenti\\b0\\par"
                 "\\fs20 - Nuova stampa delle liste\\par - Correzioni nelle scadenze\\par}");
  MostraTestoRtf("Ultimi aggiornamenti", prog + "Note.rtf", true, true, true);
  ForceDirectories(prog + "Help");
  WriteWholeFile(PercorsoFileInformazioni(),
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22\\b Assistenza tecnica\\b0\\par"
                 "\\fs20 Telefono: 0123 456789\\par Sito: https://www.qorvane.it/assistenza\\par}");
  MostraFileInformazioni("");
  // The named-file dialog over a few saved configurations, and the rights window.
  for (const char* n : {"Vendite di Marzo.~05", "Clienti del Nord.~05", "riepilogo (vecchio).~05"})
    WriteWholeFile(PercorsoProgramma(n), "0\r\n");
  ScegliFileElenco("", "", "", "", "~05", "", "", false, true);
  {
    Utenti.NomeUtente[1] = "MARIO";
    Utenti.PasswordUtente[1] = "ROSSI";
    Utenti.LettereAccesso[1] = "LLPBNLLLLLLLLLLLLLLLLLLLL";
    Utenti.NoteUtente[1] = "Magazzino";
    TFormDatiPassword d;
    d.PreparaControlloAccessi();
    d.ShowModal();
  }
  // The rest as they first open, with nothing prepared.
  {
    auto mostra = [](TForm&& f) { f.ShowModal(); };
    mostra(TFormVdMulti());
    mostra(TFormHelpHtml());
    mostra(TFormLeggiNomeLink());
    mostra(TFormAnteprimaSt());
    mostra(TFormArroSc());
    mostra(TFormDomand());
    mostra(TFormMessaggio());
    mostra(TFormTabell());
    mostra(TFormLeggiStr());
    mostra(TFormArOrdi());
    mostra(TFormPassWord());
  }
  return 0;
}
