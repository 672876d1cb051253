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

TTenuto::TTenuto(int numero, const std::function<bool()>& prendi, const std::function<void()>& lascia) {
  int preso[2], fine[2];
  if (pipe(preso) != 0) return;
  if (pipe(fine) != 0) {
    close(preso[0]);
    close(preso[1]);
    return;
  }
  figlio_ = AvviaPostazione(numero, [&] {
    close(fine[1]);
    close(preso[0]);
    const bool ok = prendi();
    const char c = ok ? '1' : '0';
    if (write(preso[1], &c, 1) != 1) return 2;
    char x;
    while (read(fine[0], &x, 1) > 0) {
    }
    if (ok) lascia();
    return ok ? 0 : 1;
  });
  close(preso[1]);
  close(fine[0]);
  fine_ = fine[1];
  char c = '0';
  preso_ = read(preso[0], &c, 1) == 1 && c == '1';
  close(preso[0]);
}

int TTenuto::Lascia() {
  if (fine_ >= 0) close(fine_);
  fine_ = -1;
  if (figlio_ > 0) esito_ = EsitoFiglio(figlio_);
  figlio_ = -1;
  return esito_;
}

TNomeTenuto::TNomeTenuto(const std::string& nome, int numero, const std::string& etichetta)
    : TTenuto(
          numero, [&] { return BloccaFileArchivio(nome, etichetta); }, [&] { SbloccaFileArchivio(nome); }) {}

TSlotTenuto::TSlotTenuto(int slot, int numero, bool lettura)
    : TTenuto(
          numero,
          [=] {
            AzzeraSlotForzati();  // what this process remembers of its slots is not the other station's
            return !BloccaArchivio(slot, lettura);
          },
          [=] { SbloccaArchivio(slot, !lettura, false); }) {}

}  // namespace qortest
