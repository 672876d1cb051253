#include <gtest/gtest.h>

#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "support/TestEnv.h"

namespace {
// Whatever a test registered, the next one starts with every hook empty (or at its default).
class SvuotaServizi : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { AzzeraServizi(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qortest::InitTestEnvironment();
  ::testing::UnitTest::GetInstance()->listeners().Append(new SvuotaServizi);
  const int esito = RUN_ALL_TESTS();
  // The resident code-table window and the progress window live for the run; freed here, before
  // the static application and backend that their controls tell of their end go away (the order
  // of statics across units is not fixed).
  LiberaFinestraTabella();
  LiberaFinestraAttesa();
  return esito;
}
