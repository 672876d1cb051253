#include <gtest/gtest.h>

#include "common/qoTabell.h"
#include "support/TestEnv.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qortest::InitTestEnvironment();
  const int esito = RUN_ALL_TESTS();
  // The resident code-table window lives for the run; freed here, before the static backend that
  // its controls tell of their end goes away.
  LiberaFinestraTabella();
  return esito;
}
