// The simulator's roads: statements, the cash journal, due dates, collections and payments, RiBa runs.
#include "sim/Negozio.h"

namespace Simulatore_test {

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniConti() { return {}; }

void SimulatoreTest::InvariantiConti(const Controlla&) {}

void SimulatoreTest::PreparaConti() {}

}  // namespace Simulatore_test
