// The simulator's roads: the counter's other roads: weighed items, returns, line and total discounts, "Abbuono", "Assegna Totale".
#include "sim/Negozio.h"

namespace Simulatore_test {

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniBanco() { return {}; }

void SimulatoreTest::InvariantiBanco(const Controlla&) {}

void SimulatoreTest::PreparaBanco() {}

}  // namespace Simulatore_test
