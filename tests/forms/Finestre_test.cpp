// The check of the windows: every form class, as it opens in its default mode (after OnShow),
// shows no two visible sibling controls overlapping (unless its layout table says they stand in
// one place), every visible control inside its parent's client area (a hidden one within its
// sides: it shows in some state), no caption, grid title or grid cell cut by its own control, the same in the states a
// user meets the windows in, and the focus in its first field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TitoliGriglia.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "support/TutteLeFinestre.h"

namespace Finestre_test {
namespace {

using qortest::Finestra;
using qortest::ProblemiFinestra;
using qortest::TutteLeFinestre;

// Windows found broken by the check and not yet mended. This list must shrink to empty: a window
// leaves it when it is mended or when its layout table says which of its controls share a place
// (the test fails while a mended window is still listed).
const std::set<std::string> kNoteRotte = {
};

class Finestre : public qortest::QorTest {};

TEST_F(Finestre, ElencoCompleto) {
  // Every form class of the program is in the list of every window.
  std::set<std::string> nelSorgente;
  // A class derived from another form class counts too; a class other forms derive from is a
  // shared base, not a window of its own.
  const std::regex classe(R"(class (T\w+) : public (TForm\w*)\b)");
  std::set<std::string> basi;
  for (const auto& e : std::filesystem::recursive_directory_iterator(QOR_TEST_DATA_DIR "/../../src")) {
    const std::string n = e.path().filename().string();
    if (n.size() < 6 || n.substr(n.size() - 6) != "Form.h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    for (std::sregex_iterator it(s.begin(), s.end(), classe), fine; it != fine; ++it) {
      nelSorgente.insert((*it)[1]);
      if ((*it)[2] != "TForm") basi.insert((*it)[2]);
    }
  }
  for (const std::string& b : basi) nelSorgente.erase(b);
  std::set<std::string> elencate;
  for (const Finestra& f : TutteLeFinestre()) elencate.insert(f.Classe);
  EXPECT_EQ(nelSorgente, elencate);
}

TEST_F(Finestre, NessunaSovrapposizioneNeUscita) {
  std::vector<std::string> rotte;
  for (const Finestra& d : TutteLeFinestre()) {
    SCOPED_TRACE(d.Classe);
    auto f = d.Crea();
    qortest::ComeAperta(*f);
    const auto problemi = ProblemiFinestra(*f);
    if (!problemi.empty()) rotte.push_back(d.Classe);
    if (kNoteRotte.count(d.Classe)) continue;
    for (const std::string& p : problemi) ADD_FAILURE() << d.Classe << ": " << p;
  }
  // A window mended leaves the list of known offenders.
  for (const std::string& n : kNoteRotte)
    EXPECT_TRUE(std::find(rotte.begin(), rotte.end(), n) != rotte.end()) << n << " non e' piu' rotta: toglierla dall'elenco";
}

// The same check on the windows in the states a user meets them in: series named, a protected
// document, grids holding dates, amounts and codes.
TEST_F(Finestre, NegliStatiDUsoNessunaSovrapposizioneNeUscita) {
  for (const qortest::StatoFinestra& s : qortest::StatiFinestre()) {
    SCOPED_TRACE(s.Nome);
    auto f = s.Prepara();
    qortest::ComeAperta(*f);
    auto problemi = qortest::ProblemiStato(*f);
    for (const std::string& p : qortest::RigheTagliate(*f)) problemi.push_back(p);
    if (s.NotoRotto) {
      EXPECT_FALSE(problemi.empty()) << s.Nome << " non e' piu' rotto: togliere NotoRotto";
      continue;
    }
    for (const std::string& p : problemi) ADD_FAILURE() << s.Nome << ": " << p;
  }
}

// The check itself: a planted overlap, a control out of its parent, a caption wider than its
// box are found; a pair the table says shares a place is not.
class FormProva : public TForm {
 public:
  FormProva() : TForm("TFormProva") {}
  TPanel Pannello{this};
  TCheckBox Casella{&Pannello};
  TEdit Testo{&Pannello};
  TEdit Alternativa{&Pannello};
};
constexpr DatiFinestra kProva{.Larghezza = 300, .Altezza = 200};

TEST_F(Finestre, IlControlloTrovaIGuasti) {
  using F = FormProva;
  struct Caso {
    const char* Nome;
    RigaFinestra<F> Casella, Testo, Alternativa;
    bool Rotta;
  };
  const Caso casi[] = {
      {"in ordine", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), false},
      {"sovrapposti", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 50, 20, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), true},
      {"fuori dal pannello", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 250, 60, 100, 21), true},
      {"didascalia tagliata", Ctrl<&F::Casella>("Una didascalia molto piu' lunga della casella", 8, 8, 60, 17),
       Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21), Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), true},
      {"didascalia giusta", Ctrl<&F::Casella>("Una didascalia", 8, 8, 100, 17),
       Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21), Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), false},
      {"didascalia sul vicino", Ctrl<&F::Casella>("Una didascalia molto piu' lunga", 8, 8, 60, 17),
       Ctrl<&F::Testo>(nullptr, 80, 8, 100, 21), Ctrl<&F::Alternativa>(nullptr, 8, 60, 100, 21), true},
      {"stesso posto dichiarato", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 30, 100, 21).Condivide<&F::Testo>(), false},
      {"stesso posto non dichiarato", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 30, 100, 21), true},
      {"nascosto", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17), Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21),
       Ctrl<&F::Alternativa>(nullptr, 8, 30, 100, 21).Nascosta(), false},
      // Shown in another state of the window (a protected document's button): cut then.
      {"nascosto fuori dal pannello", Ctrl<&F::Casella>("Ok", 8, 8, 100, 17),
       Ctrl<&F::Testo>(nullptr, 8, 30, 100, 21), Ctrl<&F::Alternativa>(nullptr, 200, 60, 100, 21).Nascosta(), true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    F f;
    const RigaFinestra<F> righe[] = {Ctrl<&F::Pannello>(nullptr, 0, 0, 280, 100), c.Casella, c.Testo, c.Alternativa};
    DisponiFinestra(f, kProva, righe);
    // A caption its own box cuts shows cut on screen: the box must be widened.
    EXPECT_EQ(!ProblemiFinestra(f).empty(), c.Rotta);
  }
}

// A tool bar that does not wrap cuts its row at its edge (the main window's pages): its buttons
// past the edge are the user's choice, not a broken layout; a control of the bar's own parent
// past the parent's edge still is.
class FormBarra : public TForm {
 public:
  FormBarra() : TForm("TFormBarra") {}
  TPanel Pannello{this};
  TToolBar Barra{&Pannello};
  TToolButton Pulsanti[6] = {TToolButton{&Barra}, TToolButton{&Barra}, TToolButton{&Barra},
                             TToolButton{&Barra}, TToolButton{&Barra}, TToolButton{&Barra}};
  TEdit Testo{&Pannello};
};

TEST_F(Finestre, LaBarraCheNonVaACapoTagliaLaRiga) {
  using F = FormBarra;
  for (const bool fuori : {false, true}) {
    SCOPED_TRACE(fuori);
    F f;
    const RigaFinestra<F> righe[] = {
        Ctrl<&F::Pannello>(nullptr, 0, 0, 280, 100),
        Ctrl<&F::Barra>(nullptr, 0, 0, 200, 40).Con([](TToolBar& b) {
          b.Wrapable = false;
          b.ButtonWidth = 56;
          b.ButtonHeight = 36;
        }),
        Ctrl<&F::Testo>(nullptr, fuori ? 250 : 8, 60, 100, 21),
    };
    DisponiFinestra(f, kProva, righe);
    ASSERT_GT(f.Pulsanti[5].Left + f.Pulsanti[5].Width, f.Barra.ClientWidth());
    EXPECT_EQ(!ProblemiFinestra(f).empty(), fuori);
  }
}

// A grid's titles and cells are drawn two pixels in and cut at the column's edge, whether the
// window sized the column or left it at the grid's default width.
class FormGriglia : public TForm {
 public:
  FormGriglia() : TForm("TFormGriglia") {}
  TStringGrid Griglia{this};
};

TEST_F(Finestre, IlControlloTrovaITitoliEITestiTagliati) {
  struct Caso {
    const char* Nome;
    int Larga;  // 0: the grid's default width
    const char* Titolo;
    const char* Cella;
    bool Rotta;
  };
  const Caso casi[] = {
      {"titolo stretto", 40, "Rit. acconto", "", true},
      {"titolo giusto", 120, "Rit. acconto", "", false},
      {"titolo alla larghezza iniziale", 0, "Banca (Istituto Finanziario)", "", true},
      {"data tagliata", 50, "Data", "31/01/2026", true},
      {"importo tagliato", 30, "Imp.", "103.70", true},
      {"data intera", 90, "Data", "31/01/2026", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    FormGriglia f;
    f.SetClientSize(300, 200);
    f.Griglia.SetBounds(8, 8, 280, 150);
    f.Griglia.ColCount = 3;
    f.Griglia.RowCount = 3;
    if (c.Larga) f.Griglia.ColWidths(1) = c.Larga;
    f.Griglia.ColWidths(2) = 0;  // hidden on purpose
    f.Griglia.Cells(1, 0) = c.Titolo;
    f.Griglia.Cells(1, 2) = c.Cella;
    f.Griglia.Cells(2, 0) = "Nascosta ma lunghissima";
    f.Griglia.Cells(2, 1) = "31/01/2026";
    EXPECT_EQ(!qortest::ProblemiStato(f).empty(), c.Rotta);
    // As a window first opens, a column at the grid's default width waits for its window to size
    // it when the data come.
    EXPECT_EQ(!ProblemiFinestra(f).empty(), c.Rotta && c.Larga != 0);
  }
  // The room a window that sizes its columns by shares keeps for a title is enough for it.
  FormGriglia f;
  f.SetClientSize(300, 200);
  f.Griglia.SetBounds(8, 8, 280, 150);
  f.Griglia.ColCount = 2;
  f.Griglia.Cells(1, 0) = "Campo predefinito da assegnare";
  f.Griglia.ColWidths(1) = LarghezzaTitolo(f.Griglia, 1);
  EXPECT_TRUE(qortest::ProblemiStato(f).empty());
  f.Griglia.ColWidths(1) = LarghezzaTitolo(f.Griglia, 1) - 4;
  EXPECT_FALSE(qortest::ProblemiStato(f).empty());
}

// The check of a state sees a grid that cuts off the rows it holds: a table window sized for
// fewer rows than its table, a scroll bar of columns wider than the grid over the last row.
TEST_F(Finestre, IlControlloTrovaLeRigheTagliate) {
  struct Caso {
    const char* Nome;
    int Alta, Righe, LargaColonna;
    bool Rotta;
  };
  const Caso casi[] = {
      {"tutte le righe", 200, 6, 60, false},
      {"l'ultima riga sotto il fondo", 140, 6, 60, true},
      {"barra orizzontale sull'ultima riga", 180, 6, 120, true},
      {"una sola riga, di numero", 40, 1, 60, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    FormGriglia f;
    f.SetClientSize(500, 300);
    f.Griglia.SetBounds(8, 8, 400, c.Alta);
    f.Griglia.ColCount = 4;
    f.Griglia.RowCount = 20;
    f.Griglia.DefaultRowHeight = 24;
    for (int k = 0; k < 4; ++k) {
      f.Griglia.ColWidths(k) = c.LargaColonna;
      f.Griglia.Cells(k, 0) = "T" + std::to_string(k);
    }
    // Data rows, and below them a numbering column alone, ready for rows to come.
    for (int r = 1; r < 20; ++r) {
      f.Griglia.Cells(0, r) = std::to_string(r);
      if (r <= c.Righe && c.Righe > 1) f.Griglia.Cells(1, r) = "Riga";
    }
    EXPECT_EQ(!qortest::RigheTagliate(f).empty(), c.Rotta);
  }
}

// A radio group's items stand in columns inside its box: a long item runs under the item of the
// next column ("con Rit. d'Acconto" under "F").
class FormGruppo : public TForm {
 public:
  FormGruppo() : TForm("TFormGruppo") {}
  TGroupBox Riquadro{this};
  TRadioGroup Serie{&Riquadro};
  TLabel Accanto{&Riquadro};
};

TEST_F(Finestre, IlControlloTrovaLeVociSovrapposte) {
  using F = FormGruppo;
  struct Caso {
    const char* Nome;
    std::vector<const char*> Voci;
    int Larga;
    int Etichetta;  // top of the label: under the group, or beside its last items
    bool Rotta;
  };
  const std::vector<const char*> serie = {"Fatture", "Note di Credito", "con Rit. d'Acconto", "D", "E", "F"};
  const Caso casi[] = {
      {"voci corte", {"A", "B", "C", "D", "E", "F"}, 160, 110, false},
      {"voce lunga sotto la vicina", serie, 160, 110, true},
      {"voce lunga in un gruppo largo", serie, 270, 110, false},
      {"etichetta sulle voci", {"A", "B", "C", "D", "E", "F"}, 160, 40, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    F f;
    const RigaFinestra<F> righe[] = {
        Ctrl<&F::Riquadro>(" Bollettario ", 0, 0, 300, 160),
        Ctrl<&F::Serie>(nullptr, 8, 16, 100, 80).Con([](TRadioGroup& g) { g.Columns = 2; }),
        Ctrl<&F::Accanto>("Serie", 150, 110, 60, 16),
    };
    DisponiFinestra(f, kProva, righe);
    f.Serie.Width = c.Larga;
    f.Accanto.Top = c.Etichetta;
    for (const char* v : c.Voci) f.Serie.Items.Add(v);
    EXPECT_EQ(!ProblemiFinestra(f).empty(), c.Rotta);
  }
}

// Every window opens with the focus in its first field where it has one: a key typed at once
// goes into it, never onto a button.
TEST_F(Finestre, IlFuocoApreSulPrimoCampo) {
  for (const Finestra& d : TutteLeFinestre()) {
    SCOPED_TRACE(d.Classe);
    // The main window is no entry window: its activation starts the program.
    if (std::string(d.Classe) == "TForm1") continue;
    auto f = d.Crea();
    // Shown as the program shows it (OnShow, OnActivate, the first field); not closed, since
    // closing runs what the window's opening routine prepared.
    try {
      f->Show();
    } catch (...) {
      // A window that cannot open without its data says so; what it showed is still checked.
    }
    TWinControl* attivo = f->ActiveControl;
    TWinControl* primo = f->Visible ? FirstEntryField(*f) : nullptr;
    if (!primo) continue;
    ASSERT_NE(attivo, nullptr) << "nessun controllo attivo";
    // A window opened to read a page (the help) opens on the page, where the keys scroll it.
    if (dynamic_cast<TWebBrowser*>(attivo)) continue;
    EXPECT_TRUE(IsEntryField(*attivo)) << d.Classe << ": il fuoco apre su " << attivo->Name << " \"" << attivo->Caption
                                       << "\"";
  }
}

// Enter in a field goes to the next field; from the last one it presses the default button, and
// with none it goes back to the first field, never onto a button; Esc presses the cancel button.
class FormCampi : public TForm {
 public:
  FormCampi() : TForm("TFormCampi") {}
  TPanel Barra{this};
  TButton Ok{&Barra};
  TButton Annulla{&Barra};
  TEdit Nome{this};
  TComboBox Tipo{this};
  TCheckBox Attivo{this};
  int Conferme = 0, Rinunce = 0;
};
constexpr DatiFinestra kCampi{.Larghezza = 300, .Altezza = 200};

TEST_F(Finestre, InvioPassaAlCampoSeguente) {
  using F = FormCampi;
  for (const bool predefinito : {false, true}) {
    SCOPED_TRACE(predefinito);
    F f;
    const RigaFinestra<F> righe[] = {
        Ctrl<&F::Barra>(nullptr, 0, 160, 300, 40),
        Ctrl<&F::Ok>("OK", 8, 8, 75, 25),
        Ctrl<&F::Annulla>("Annulla", 90, 8, 75, 25),
        Ctrl<&F::Nome>(nullptr, 8, 8, 200, 21),
        Ctrl<&F::Tipo>(nullptr, 8, 40, 200, 21),
        Ctrl<&F::Attivo>("Attivo", 8, 70, 100, 17),
    };
    DisponiFinestra(f, kCampi, righe);
    f.Ok.Default = predefinito;
    f.Annulla.Cancel = true;
    f.Ok.OnClick = [&](TObject*) { ++f.Conferme; };
    f.Annulla.OnClick = [&](TObject*) { ++f.Rinunce; };
    f.Show();
    // The button bar comes first in tab order; the focus opens on the name all the same.
    EXPECT_EQ(f.ActiveControl, &f.Nome);
    f.Nome.KeyDown(VK_RETURN);
    EXPECT_EQ(f.ActiveControl, &f.Tipo);
    f.Tipo.KeyDown(VK_RETURN);
    EXPECT_EQ(f.ActiveControl, &f.Attivo);
    EXPECT_EQ(f.Conferme, 0);
    f.Attivo.KeyDown(VK_RETURN);
    EXPECT_EQ(f.Conferme, predefinito ? 1 : 0);
    if (!predefinito) {
      EXPECT_EQ(f.ActiveControl, &f.Nome);
    }
    // A blank typed in a field is text, not a click.
    f.Nome.KeyDown(VK_SPACE);
    EXPECT_EQ(f.Conferme, predefinito ? 1 : 0);
    f.Nome.KeyDown(VK_ESCAPE);
    EXPECT_EQ(f.Rinunce, 1);
    // OK by its own key.
    f.Ok.KeyDown(VK_RETURN);
    EXPECT_EQ(f.Conferme, predefinito ? 2 : 1);
    f.Hide();
  }
}

// In every question and message box the button Enter presses is plainly marked, the default
// and in bold, and no other: as the box opens and after each arrow or Tab, which move the focus
// from button to button round the row. Enter then presses the marked one.
TEST_F(Finestre, IlBottoneCheInvioPremeESegnato) {
  using Passo = std::pair<uint16_t, const char*>;  // key (0: the box as it opens), button marked
  const struct {
    const char* nome;
    std::function<int()> chiedi;
    std::vector<Passo> passi;
    int risposta;  // of Enter after the steps
  } casi[] = {
      {"Salvare le modifiche", [] { return ChiediSalvaModifiche(); },
       {{0, "&Si"}, {VK_RIGHT, "&No"}, {VK_RIGHT, "&Annulla"}, {VK_RIGHT, "&Si"}, {VK_LEFT, "&Annulla"},
        {VK_TAB, "&Si"}, {VK_TAB, "&No"}},
       2},
      {"Si o No", [] { return ChiediSiNo("Procedere?") ? 1 : 2; }, {{0, "&Si"}, {VK_DOWN, "&No"}}, 2},
      {"quattro bottoni", [] { return ChiediDomanda("", "Sostituire?", true, true); },
       {{0, "&Si"}, {VK_RIGHT, "&No"}, {VK_RIGHT, "&Tutti"}, {VK_UP, "&No"}, {VK_RIGHT, "&Tutti"}}, 3},
      {"messaggio", [] {
         MostraMessaggio("Fatto");
         return RisultatoDomanda;
       },
       {{0, "&Ok"}, {VK_RIGHT, "&Ok"}, {VK_TAB, "&Ok"}}, 1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> visti;
    qortest::Script<TFormDomand>([&](TFormDomand& d) {
      for (const auto& [tasto, atteso] : c.passi) {
        if (tasto != 0) {
          auto* attivo = dynamic_cast<TWinControl*>(d.ActiveControl);
          ASSERT_NE(attivo, nullptr);
          attivo->KeyDown(tasto);
        }
        std::string marcati;
        for (TButton* b : {&d.Button1_si, &d.Button2_no, &d.Button3_tutti, &d.Button4_annulla}) {
          if (!b->Visible) continue;
          EXPECT_EQ(b->Default, b->Font.Bold()) << b->Caption;
          if (b->Default) marcati += (marcati.empty() ? "" : " ") + std::string(b->Caption);
        }
        visti.push_back(marcati);
        // The marked button is the one with the focus, which Enter presses.
        auto* b = dynamic_cast<TButton*>(d.ActiveControl);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(std::string(b->Caption), atteso);
      }
      dynamic_cast<TWinControl*>(d.ActiveControl)->KeyDown(VK_RETURN);
    });
    EXPECT_EQ(c.chiedi(), c.risposta);
    std::vector<std::string> attesi;
    for (const auto& p : c.passi) attesi.push_back(p.second);
    EXPECT_EQ(visti, attesi);
  }
}

}  // namespace
}  // namespace Finestre_test
