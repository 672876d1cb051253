#include "support/Postazioni.h"

#include <unistd.h>

#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qortest {

bool ApriRete(int questa, int postazioni) {
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = postazioni;
  ::Rete.NumPostazione = questa;
  ::Rete.PrimaPostazioneOk = false;
  if (!CreaRecMultiUt()) return false;
  AzzeraFileBloccati();
  return true;
}

void ChiudiRete() { ::Rete.MultiUtenteOk = false; }

pid_t AvviaPostazione(int numero, const std::function<int()>& corpo) {
  return AvviaFiglio([numero, &corpo] {
    ::Rete.NumPostazione = numero;
    return corpo();
  });
}

void Segnala(const std::string& file) { WriteFileBytes(file, "x"); }

bool AttendiSegnale(const std::string& file) {
  for (int i = 0; i < 10000 && !FileExists(file); ++i) usleep(1000);
  return FileExists(file);
}

pid_t TieniFile(const std::string& nome, const std::string& aperta, const std::string& attende, int numero) {
  const pid_t figlio = AvviaPostazione(numero, [&] {
    if (!BloccaFileArchivio(nome, "Finestra")) return 2;
    Segnala(aperta);
    const bool chiesto = AttendiSegnale(attende);
    SbloccaFileArchivio(nome);
    return chiesto ? 0 : 1;
  });
  if (AttendiSegnale(aperta)) return figlio;
  EsitoFiglio(figlio);
  return -1;
}

}  // namespace qortest
