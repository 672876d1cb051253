// Access control walked through the main window as it starts: a user with and without each right
// reaches each guarded window by every road in that the window has (its menu items, its tool
// buttons, its side-bar buttons), and the table says, for each right, whether the window opened or
// which refusal was shown. A user whose every area is blocked then clicks every menu item, and
// nothing but the windows that guard no area may open.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "common/qoGlobal.h"
#include "platform/ui/ExtCtrls.h"
#include "shell/Qor_PgmForm.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/TestEnv.h"

namespace StradaAccessi_test {

// The user MARIO logged in with access control on: every area as `base`, the listed ones as given.
void Utente(char base, std::initializer_list<std::pair<int, char>> aree) {
  Utenti.NomeUtente[3] = "MARIO";
  Utenti.PasswordUtente[3] = "ROSSI";
  std::string lettere(NumeroAreeAccesso, base);
  for (auto [area, lettera] : aree) lettere[static_cast<size_t>(area - 1)] = lettera;
  Utenti.LettereAccesso[3] = lettere;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 3;
}

// What a road in showed: the windows, and the error boxes' texts.
struct Esito {
  std::set<std::string> finestre;
  std::vector<std::string> errori;
};
Esito Raccogli() {
  Esito e;
  for (const auto& r : ModalDriver::Shown()) {
    if (r.FormClass == "TFormDomand") {
      if (r.Text.rfind("Errore: ", 0) == 0) e.errori.push_back(r.Text.substr(8));
    } else {
      e.finestre.insert(r.FormClass);
    }
  }
  return e;
}

class StradaAccessiTest : public qortest::PercorsoTest {
 protected:
  void SetUp() override {
    PercorsoTest::SetUp();
    ApriPrincipale(principale);
  }
  void TearDown() override {
    Accesso.ControlloAccessiOk = false;
    Accesso.UtenteAttivo.clear();
    PercorsoTest::TearDown();
  }
  // Every road in to the window of menu item `voce`: the item, each tool button that runs it, and
  // the side-bar button of page `pagina` with that caption.
  std::vector<std::pair<std::string, std::function<void()>>> Strade(const std::string& voce,
                                                                     std::vector<std::pair<int, std::string>> barra) {
    std::vector<std::pair<std::string, std::function<void()>>> v;
    TMenuItem* m = principale.Voce(voce);
    EXPECT_NE(m, nullptr) << voce;
    if (!m) return v;
    v.push_back({"menu " + voce, [m] { m->OnClick(m); }});
    for (auto& [chiave, b] : principale.Pulsanti)
      if (b->MenuItem == m) v.push_back({"tool button " + chiave, [b = b] { b->Click(); }});
    for (auto& [pagina, caption] : barra) {
      const auto& pulsanti = principale.JvOutlookBar1.Pages[static_cast<size_t>(pagina)].Buttons;
      int trovato = -1;
      for (size_t i = 0; i < pulsanti.size(); ++i)
        if (pulsanti[i].Caption == caption) trovato = static_cast<int>(i);
      EXPECT_GE(trovato, 0) << caption;
      v.push_back({"side bar " + caption, [this, pagina = pagina, trovato] {
                     principale.JvOutlookBar1.ActivePageIndex = pagina;
                     principale.JvOutlookBar1.ClickButton(trovato);
                   }});
    }
    return v;
  }
  TForm1 principale;
};

TEST_F(StradaAccessiTest, EachGuardedWindowByEveryRoadInWithAndWithoutItsRights) {
  principale.AggiornaPannelli();
  const std::string fatture = "Accesso \"Fatture Clienti\" non autorizzato";
  const std::string analisi = "Accesso \"Analisi Dati\" non autorizzato";
  const std::string magazzino = "Accesso \"Magazzino\" non autorizzato";
  const std::string primaNota = "Accesso \"Prima Nota\" non autorizzato";
  struct Diritto {
    std::vector<std::pair<int, char>> aree;  // the user's letters that differ from 'L'
    std::string errore;                      // empty: the window opens
  };
  struct Finestra {
    const char* voce;
    std::vector<std::pair<int, std::string>> barra;  // side-bar page and caption
    const char* classe;
    std::vector<Diritto> diritti;
  };
  // Worked out from the rights each window asks: the analyses only look, so "No modifica" opens them.
  const Finestra finestre[] = {
      {"Analisi/Fatture Emesse",
       {{7, "Fatture Emesse"}},
       "TFormvStatisFatt",
       {{{}, ""}, {{{6, 'N'}, {15, 'N'}}, ""}, {{{6, 'B'}}, fatture}, {{{15, 'B'}}, analisi}, {{{6, 'B'}, {15, 'B'}}, fatture}}},
      {"Analisi/Variazione Fatturato",
       {{7, "Variazione Fatturato"}},
       "TFormvRpFatt",
       {{{}, ""}, {{{6, 'N'}, {15, 'N'}}, ""}, {{{6, 'B'}}, fatture}, {{{15, 'B'}}, analisi}}},
      {"Analisi/Variazione Magazzino",
       {{7, "Variazione Magazzino"}},
       "TFormvRpVend",
       {{{}, ""}, {{{12, 'N'}, {15, 'N'}}, ""}, {{{12, 'B'}}, magazzino}, {{{15, 'B'}}, analisi}}},
      {"Analisi/Prima Nota Magazzino",
       {{7, "Prima Nota Magazzino"}},
       "TFormvStatis",
       {{{}, ""}, {{{12, 'N'}, {15, 'N'}}, ""}, {{{12, 'B'}}, magazzino}, {{{15, 'B'}}, analisi}}},
      {"Magazzino/Grafici",
       {{4, "Grafici"}},
       "TFormvStatis",
       {{{}, ""}, {{{12, 'B'}}, magazzino}, {{{15, 'B'}}, analisi}}},
      {"Analisi/Prima Nota Contabile",
       {{7, "Prima Nota Contabile"}},
       "TFormpStat",
       {{{}, ""}, {{{13, 'N'}, {15, 'N'}}, ""}, {{{13, 'B'}}, primaNota}, {{{15, 'B'}}, analisi}}},
      {"P. nota/Grafici",
       {{5, "Grafici"}},
       "TFormpStat",
       {{{}, ""}, {{{13, 'B'}}, primaNota}, {{{15, 'B'}}, analisi}}},
      // These change data: "No modifica" refuses them.
      {"Magazzino/Cancella Prima Nota", {}, "TFormCanPnM", {{{}, ""}, {{{12, 'N'}}, magazzino}, {{{12, 'B'}}, magazzino}}},
      {"Magazzino/Riscrivi Prima Nota", {}, "TFormCanPnM", {{{}, ""}, {{{12, 'N'}}, magazzino}}},
      {"Vendite/Fatture/Importa", {}, "TFormImpDoc", {{{}, ""}, {{{6, 'N'}}, fatture}, {{{6, 'B'}}, fatture}}},
      {"Acquisti/Ordini/Importa",
       {},
       "TFormImpDoc",
       {{{}, ""}, {{{20, 'N'}}, "Accesso \"Ordini Fornitori\" non autorizzato"}}},
  };
  for (const Finestra& f : finestre) {
    for (const auto& [strada, entra] : Strade(f.voce, f.barra)) {
      for (const Diritto& d : f.diritti) {
        std::string aree;
        for (auto [a, l] : d.aree) aree += std::to_string(a) + l + " ";
        SCOPED_TRACE(strada + " with " + aree);
        Utente('L', {});
        for (auto [a, l] : d.aree) Utenti.LettereAccesso[3][static_cast<size_t>(a - 1)] = l;
        ModalDriver::Reset();
        entra();
        const Esito e = Raccogli();
        if (d.errore.empty()) {
          EXPECT_TRUE(e.finestre.count(f.classe));
          EXPECT_TRUE(e.errori.empty()) << e.errori.front();
        } else {
          EXPECT_FALSE(e.finestre.count(f.classe));
          EXPECT_EQ(e.errori, std::vector<std::string>{d.errore});
        }
      }
    }
  }
}

TEST_F(StradaAccessiTest, WithEveryAreaBlockedNoMenuItemOpensAGuardedWindow) {
  // What opens with no right at all: the code tables, the calculators, the choosers that come
  // before the refusal (a month card, a series, a file, a date, a search), the year's change, the
  // letters editor, the administrator's login of the rights window, the archive check and the log.
  const std::set<std::string> liberi = {
      "TFormLeggiStr", "TFormRicer",    "TFormScNfil", "TFormCalc",   "TFormTabell",     "TFormTabPrz",
      "TFormTabInP",   "TFormRialMag",  "TFormScScheda", "TFormCreaSc", "TFormPassWord", "TFormCntArc",
      "TFormVisLog",   "TFormBolFat",   "TEditorMainForm", "TOpenDialog"};
  Utente('B', {});
  int provate = 0;
  for (auto& [percorso, v] : principale.Voci) {
    if (percorso.find('/') == std::string::npos || v->Count() > 0) continue;
    // What leaves the program or hands a page to the system.
    bool fuori = percorso.rfind("Help/", 0) == 0;
    for (const char* x : {"Metti in Pausa", "Importa e Ripristina", "Apri Cartella", "Livello superiore"})
      fuori |= percorso.find(x) != std::string::npos;
    if (fuori) continue;
    ModalDriver::Reset();
    v->OnClick(v);
    ++provate;
    for (const std::string& c : Raccogli().finestre) EXPECT_TRUE(liberi.count(c)) << percorso << " -> " << c;
    Utente('B', {});
  }
  EXPECT_GT(provate, 300);
}

}  // namespace StradaAccessi_test
