// After the program's own registrations, the hooks still empty are the README's list of what the
// program does not do yet: a window built and registered, or a hook added, shows here first.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "common/qoServizi.h"
#include "shell/Qor_Pgm.h"
#include "shell/qoResidenti.h"
#include "support/TestEnv.h"

namespace {

// The names in backquotes of the README's list item that begins with the given words.
std::vector<std::string> ElencoReadme(const std::string& inizio) {
  std::ifstream in(std::string(QOR_RESOURCES_DIR) + "/../README.md");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string testo = ss.str();
  const size_t da = testo.find(inizio);
  if (da == std::string::npos) return {};
  // Up to the next item of the list, blank line or heading.
  size_t a = testo.size();
  for (const char* fine : {"\n- ", "\n\n", "\n#"}) a = std::min(a, testo.find(fine, da));
  const std::string paragrafo = testo.substr(da, a - da);
  std::vector<std::string> v;
  const std::regex nome("`(\\w+)`");
  for (auto it = std::sregex_iterator(paragrafo.begin(), paragrafo.end(), nome); it != std::sregex_iterator(); ++it)
    v.push_back((*it)[1]);
  std::sort(v.begin(), v.end());
  return v;
}

class ServiziProgrammaTest : public qortest::ArchiviTest {};

TEST_F(ServiziProgrammaTest, TheHooksStillEmptyAfterStartAreTheReadmeList) {
  RegistraServiziAvvio();
  CreaFinestreResidenti();
  const std::vector<std::string> vuoti = ServiziVuoti();
  LiberaFinestreResidenti();
  std::string elenco;
  for (const auto& n : vuoti) elenco += "`" + n + "`, ";
  EXPECT_EQ(vuoti, ElencoReadme("Hooks still empty after start-up")) << elenco;
}

}  // namespace
