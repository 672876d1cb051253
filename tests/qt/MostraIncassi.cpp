// Shows the collection windows on a real display, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures: "Registra Movimento" of a client and "Incasso
// Documento" of one invoice.
//   qorvane_mostra_incassi --program-dir PROGRAMMA
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "cashjournal/qoPnotCombo.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoPagDoc.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcStr.h"
#include "support/ArchiviDistribuiti.h"

// Prepares a data folder with default archives, two accounts, two causes and one client, then
// opens the movement window and the invoice collection window in turn, each ended by the same
// timer. Both routines work on global state, so folders, active document, account services and
// client archive are set up first. Returns 2 for an invalid command line and 1 if the clients
// can't be loaded.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_incassi");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = cartella;
  // Each account takes two lines, the code and then its description.
  WriteWholeFile(cartella + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\nBanca Intesa\r\n");
  WriteWholeFile(cartella + "CodCassa.cmv", "E0001\r\nIncasso fatture\r\nE0002\r\nCommissioni [2,50]\r\n");
  AggiornaDataOggi();
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2025;
  ParametriSys.ComandiConversioneOk = true;
  RegistraServiziContiPnota();
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  if (!CaricaArchivio(ArchClienti, "CLIENTI", false, true)) return 1;
  std::string t;
  CreaRigaVuota(t, false);
  ScriviCampo(ArchClienti, t, "Rossi Mario & C. srl", TrovaCampoDef(ArchClienti, 1));
  AccodaElemento(ArchClienti, nullptr, 1, 0, t);
  // Stands in for the search window: it picks the first element at once, here the client appended
  // above.
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    a->PElemtr = a->PE;
    return true;
  };
  TTimer chiudi;
  // Started before either window opens, because the code after an opening call runs only once that
  // call returns.
  guarda::ChiudiUltimaFinestra(chiudi);
  ApriRegistraMovimento(1);
  RecArgomentiIncasso a;
  a.Riferimento = a.TestoNumero = "12";
  a.TestoData = "10/02/2025";
  a.Importo = "1 200,00";
  a.Nome = "Rossi Mario & C. srl";
  ApriIncassoDocumento(a);
  // The elements go before the record that holds them, and the global pointer is then cleared so
  // that it doesn't dangle.
  LiberaElementi(ArchClienti);
  delete ArchClienti;
  ArchClienti = nullptr;
  return 0;
}
