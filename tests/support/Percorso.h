#pragma once
// Tests that go a user's road through the main window's menus on a fresh program folder: the
// shipped resources, a fixed clock, the main window as the program's main block builds it, and
// what such a road needs on the way.
#include <string>
#include <utility>
#include <vector>

#include "support/TestEnv.h"

class TForm1;
class TFormMfat3;
struct RecArchivio;

namespace qortest {

class PercorsoTest : public QorTest {
 protected:
  // The shipped resources; the clock at 4 May 2026, 9:00.
  void SetUp() override;
  // Resident windows, archives, progress and table windows, the single-copy lock, the main form.
  void TearDown() override;
  // The start-up registrations, then the main window created and shown with the resident windows.
  static void ApriPrincipale(TForm1& principale);
  // Elements written to an archive as an earlier session left them (each a list of predefined
  // field and value), then the archive loaded again.
  static void AccodaElementi(RecArchivio* a, const std::vector<std::vector<std::pair<int, std::string>>>& elementi);
  // The user types text in a cell of the detail grid and presses Enter.
  static void Digita(TFormMfat3& d, int c, int r, const std::string& testo);
};

}  // namespace qortest
