#include "support/DiscoPieno.h"

#include <gtest/gtest.h>

#include "support/Processi.h"

namespace qortest {

int ProvaDiscoPieno(const std::function<int()>& corpo, const std::function<void(int esito, int64_t limite)>& dopo,
                    int64_t passo, int64_t massimo) {
  int falliti = 0;
  for (int64_t limite = 0; limite <= massimo; limite += passo) {
    SCOPED_TRACE("disco pieno a " + std::to_string(limite) + " byte");
    const int esito = EsitoInFiglio([&] {
      LimitaDimensioneFile(limite);
      return corpo();
    });
    dopo(esito, limite);
    if (esito == 0) return falliti;
    ++falliti;
  }
  ADD_FAILURE() << "the operation never completed up to " << massimo << " bytes";
  return falliti;
}

}  // namespace qortest
