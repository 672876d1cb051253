// The check of the windows on the road: every menu item of the main window run on a fresh
// program folder, and every modal window it opens judged as the program opened it (its data
// loaded, its grids sized by then) before it is closed as by its close box.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/ui/Forms.h"
#include "shell/Qor_PgmForm.h"
#include "support/Percorso.h"
#include "support/TutteLeFinestre.h"

namespace PercorsoFinestre_test {
namespace {

// Windows found broken on the road and not yet mended. This list must shrink to empty (the test
// fails while a mended window is still listed).
const std::set<std::string> kNoteRotte = {};

class PercorsoFinestre : public qortest::PercorsoTest {};

TEST_F(PercorsoFinestre, OgniFinestraApertaDaiMenuSiMostraIntera) {
  TForm1 principale;
  ApriPrincipale(principale);
  // Per window class, each problem with the first menu item that showed it.
  std::map<std::string, std::map<std::string, std::string>> problemi;
  std::string voce;
  for (const qortest::Finestra& d : qortest::TutteLeFinestre()) {
    if (std::string(d.Classe) == "TForm1") continue;
    ModalDriver::Script(
        d.Classe,
        [&](TForm& f) {
          for (const std::string& p : qortest::ProblemiStato(f)) problemi[f.ClassName()].emplace(p, voce);
        },
        -1);
  }
  for (auto& [percorso, v] : principale.Voci) {
    if (percorso.find('/') == std::string::npos || v->Count() != 0) continue;
    voce = percorso;
    v->OnClick(v);
  }
  for (const auto& [classe, elenco] : problemi) {
    if (kNoteRotte.count(classe)) continue;
    for (const auto& [p, da] : elenco) ADD_FAILURE() << classe << ": " << p << " (da \"" << da << "\")";
  }
  for (const std::string& n : kNoteRotte)
    EXPECT_TRUE(problemi.count(n)) << n << " non e' piu' rotta: toglierla dall'elenco";
}

}  // namespace
}  // namespace PercorsoFinestre_test
