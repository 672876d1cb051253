// Shows the question of an archive held by another station on a real display, closed by a timer,
// so that QOR_SCREENSHOT_DIR keeps its picture: the slot holds an earlier version's plain value,
// so whether its holder still runs cannot be told and the question says what to do. With
// "sblocco" the station is station 1, and its question to override the slot follows (the picture
// "TFormDomand.png" is then that one).
//   qorvane_mostra_occupato --program-dir PROGRAMMA [sblocco]
#include <fstream>
#include <string>

#include "common/qoCartProg.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_occupato", "[sblocco]");
  if (!avvio.Valido()) return 2;
  const bool sblocco = avvio.Argomento(0) == "sblocco";
  const std::string dati = CartelleProgramma.CartellaProgramma + "Archivi";
  ForceDirectories(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 2;
  Rete.NumPostazione = sblocco ? 1 : 2;
  Rete.PrimaPostazioneOk = sblocco;
  SetSleepHook([](int) {});  // the waits between the attempts are not what is looked at
  if (!CreaRecMultiUt()) return 1;
  {
    // Slot 53 held for writing by a station of an earlier version: the plain 10000.
    std::fstream f(PercorsoInfoMu(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4 * 53);
    const char v[4] = {0x10, 0x27, 0, 0};
    f.write(v, 4);
  }
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  BloccaArchivio(53, false);
  return 0;
}
