// Shows the price table window, the price-list choice (both modes) and the notes window (editing
// and warning) on a real display, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps their
// pictures.
//   qorvane_mostra_prezzi --program-dir PROGRAMMA tabella|listino|fasce|note|avviso
#include <string>

#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "masterdata/qoArNote.h"
#include "masterdata/qoListSc.h"
#include "masterdata/qoTabPrz.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_prezzi", "tabella|listino|fasce|note|avviso");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaServer = cartella;  // notes are saved as a posting there
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  RecArchivio a;
  a.NUMARCH = 4;
  a.TipoArc7 = AArticoli78;
  a.DAT.TpVisMessNote = 1;
  if (vista == "tabella") {
    RecTabellaPrezzi t = CreaTabellaQuantita("0", "100", "10");
    for (int c = 1; c < t.Colonne; ++c) t.ImpostaCella(c, 1, std::to_string(20 - c) + ",00");
    ScriviFileTabellaPrezzi(PercorsoTabellaPrezzi(3), t);
    ApriTabellaPrezzi(3, "Viti da legno 4x40", 1, 0, 0);
  } else if (vista == "listino" || vista == "fasce") {
    uint8_t agg = 1;
    int listino = 2;
    ScegliListino(agg, listino, vista == "fasce" ? 1 : 0);
  } else {
    std::string s;
    SalvaNoteElemento(&a, 1, {"Consegnare solo al mattino.", "Imballo rinforzato per le spedizioni."}, s);
    std::string r;
    MostraNoteElemento("Viti da legno 4x40", "§ #A Controllare la giacenza", &a, r, vista == "avviso", 1);
  }
  return 0;
}
