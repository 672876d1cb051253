#include <gtest/gtest.h>

#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "support/TestEnv.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qortest::InitTestEnvironment();
  const int esito = RUN_ALL_TESTS();
  // The resident code-table window and the progress window live for the run; freed here, before
  // the static application and backend that their controls tell of their end go away (the order
  // of statics across units is not fixed).
  LiberaFinestraTabella();
  LiberaFinestraAttesa();
  return esito;
}
