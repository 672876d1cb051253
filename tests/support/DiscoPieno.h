#pragma once
// A disk that fills up at each size in turn, for the tests of operations that must stay whole or
// absent when a write fails.
#include <cstdint>
#include <functional>

namespace qortest {

// Runs corpo in a child whose files may not grow past limite bytes (LimitaDimensioneFile), for
// limite = 0, passo, 2·passo, ... in turn, so that a write of a clean run after another is the
// first one that fails; after each run, dopo(esito, limite) checks the outcome in this process
// (esito as EsitoFiglio gives it). The loop ends with the first run that ends with 0 (the
// operation was done) and fails the test when none does up to massimo. Gives the number of runs
// that did not end with 0.
int ProvaDiscoPieno(const std::function<int()>& corpo, const std::function<void(int esito, int64_t limite)>& dopo,
                    int64_t passo, int64_t massimo = 1 << 20);

}  // namespace qortest
