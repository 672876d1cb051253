/*
 * Repeats a save under growing file-size limits, each time in a child process, and lets the parent
 * recover and check the files.
 */
#include "support/DiscoPieno.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "common/qoRegistraz.h"
#include "platform/ui/Forms.h"
#include "support/Processi.h"

namespace qortest {

int PerOgniDiscoPieno(int64_t da, int64_t fino, int64_t passo, const std::function<int()>& salva,
                      const std::function<void(bool salvato)>& verifica) {
  int rifiutati = 0;
  // With da 0, fino 100 and passo 50 it tries 0, 50 and 100; passo must be positive.
  for (int64_t limite = da; limite <= fino; limite += passo) {
    SCOPED_TRACE("full disk at " + std::to_string(limite) + " bytes");
    // Output still buffered could otherwise be written again by the child.
    std::fflush(nullptr);
    const int esito = EsitoInFiglio([&] {
      LimitaDimensioneFile(limite);
      ModalDriver::Reset();
      return salva();
    });
    EXPECT_TRUE(esito == 0 || esito == 1) << esito << ": a failed save not told";
    if (esito != 0 && esito != 1) break;
    rifiutati += esito;
    RecuperaRegistrazioniInterrotte();
    verifica(esito == 0);
    if (::testing::Test::HasFatalFailure()) break;
  }
  return rifiutati;
}

}  // namespace qortest
