// Shows the due-date windows on a real display, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures: the register choice, the card (browsing, then in edit mode),
// the registers and the payment-code builder.
//   qorvane_mostra_scadenze --program-dir PROGRAMMA
#include <string>

#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/Clock.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "receivables/qoCdScad.h"
#include "receivables/qoCreaSc.h"
#include "receivables/qoScScad.h"
#include "receivables/qoScaden.h"

// Prepares three register codes and twelve due dates in shared linked lists, saves them, and then
// opens the windows one after another, each call returning once its window has been closed. Each
// list is emptied before it is filled. The due dates are loaded again before each of the two
// openings of the card.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_scadenze");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaScadenze = Cartelle.CartellaDocumenti = cartella;
  AggiornaDataOggi();
  LiberaCodiciScadenzari();
  const char* nomi[] = {"Clienti", "Fornitori", "Ritenute d'acconto"};
  for (int r = 1; r <= 3; ++r) {
    auto* c = new CodS;
    // The third register takes code 5, so the codes are 1, 2 and 5 and not a plain sequence.
    c->Codice = r == 3 ? 5 : r, c->Descr = nomi[r - 1], c->AvvisoOk = r != 3, c->ggPrima = 10, c->ggDopo = 5;
    // Appends by hand to a doubly linked list: the first node has no predecessor and becomes
    // PrimoScadenzario, the others are hung on the previous node's Psucc. UltimoScadenzario moves
    // last because Pprec is read from it.
    c->Pprec = ListeScadenze.UltimoScadenzario;
    (c->Pprec ? c->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = c;
    ListeScadenze.UltimoScadenzario = c;
  }
  SalvaCodiciScadenzari();
  ScadenzarioAttivo.CodiceScadenzario = "0001";
  ScadenzarioAttivo.DescrScadenzario = "Clienti";
  LiberaScadenze();
  const char* clienti[] = {"ROSSI MARIO", "Verdi Srl", "Bianchi & C.", "Neri Giuseppe"};
  for (int i = 0; i < 12; ++i) {
    auto* s = new RecGSCA;
    int g = 5, m = 1, a = 2025;
    // The date is shifted in place from 5 January 2025 by 17 days a step: i = 1 gives 22 January,
    // i = 4 gives 14 March.
    SpostaGiorni(g, m, a, i * 17);
    s->SG = g, s->SM = m, s->SA = a;
    s->Annotz = std::to_string(i % 3 + 1) + "/3 F " + std::to_string(20 + i) + " del 02/01/2025 " + clienti[i % 4];
    s->IMPORTO = 350.5 + i * 120;
    s->TIPOSC = "E." + std::to_string(20 + i);
    s->Pagato = i < 5 ? 'P' : ' ';
    // The first five are paid on their own due date.
    if (i < 5) s->DataPag = CompattaData(g, m, a);
    AccodaScadenza(s);
  }
  SalvaScadenze();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  ApriScadenzario(false, false, 0);
  CaricaScadenze();
  ApriSchedaScadenze(false, true, "");
  CaricaScadenze();
  ApriSchedaScadenze(true, false, "");
  ApriScadenzari();
  std::string codice;
  CreaCodiceScadenzaFinestra("103", true, codice);
  return 0;
}
