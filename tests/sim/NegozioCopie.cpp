// The simulator's roads: documents imported from a second copy, a second user with partial rights, the year's turn.
#include "sim/Negozio.h"

namespace Simulatore_test {

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniCopie() { return {}; }

void SimulatoreTest::InvariantiCopie(const Controlla&) {}

void SimulatoreTest::PreparaCopie() {}

}  // namespace Simulatore_test
