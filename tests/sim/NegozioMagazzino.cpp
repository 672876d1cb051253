// The simulator's roads: purchases, credit notes, goods loadings and moves between warehouses, production launches.
#include "sim/Negozio.h"

namespace Simulatore_test {

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniMagazzino() { return {}; }

void SimulatoreTest::InvariantiMagazzino(const Controlla&) {}

void SimulatoreTest::PreparaMagazzino() {}

}  // namespace Simulatore_test
