#pragma once
// The shipped default archives in the test's data folder and the four descriptors made (empty:
// the windows load them), freed at the end: the ground of the archive administration windows.
#include <filesystem>
#include <string>

#include "archive/qoglArch.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"

namespace qortest {

class ArchiviSpeditiTest : public ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    for (const auto& e : std::filesystem::directory_iterator(std::string(QOR_RESOURCES_DIR) + "/Archivi"))
      if (e.is_regular_file()) std::filesystem::copy_file(e.path(), dati + e.path().filename().string());
    const std::pair<RecArchivio**, Tarchivio> descrittori[] = {{&ArchArticoli, AArticoli78},
                                                               {&ArchClienti, AClienti7},
                                                               {&ArchFornitori, AFornitori7},
                                                               {&ArchPersonale, APersonale78}};
    for (auto [a, t] : descrittori) {
      *a = new RecArchivio;
      (*a)->TipoArc7 = t;
    }
    ModalDriver::Reset();
  }
  void TearDown() override {
    LiberaDescrittoriArchivi();
    ArchiviTest::TearDown();
  }
  // The texts of the message and question boxes shown.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
};

}  // namespace qortest
