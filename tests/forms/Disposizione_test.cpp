// Rows that name a control by its path from the form: a control of a part of the window kept in
// its own class, an element of that part's array of owned controls, a control of an element. And
// a frame (a panel class with controls of its own) laid out from its own table.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace Disposizione_test {
namespace {

struct Coppia {
  explicit Coppia(TWinControl* p) : Titolo(p), Valore(p) {}
  TLabel Titolo;
  TLabel Valore;
};

struct Parte {
  explicit Parte(TWinControl* p) : Casella(p) {
    for (auto& e : Testi) e = std::make_unique<TEdit>(p);
    for (auto& c : Coppie) c = std::make_unique<Coppia>(p);
  }
  TCheckBox Casella;
  std::array<std::unique_ptr<TEdit>, 2> Testi;
  std::array<std::unique_ptr<Coppia>, 2> Coppie;
};

class FormParti : public TForm {
 public:
  FormParti() : TForm("TFormParti") {}
  TPanel Pannello{this};
  Parte Dentro{&Pannello};
  int Clic = 0;
  void CasellaClick(TObject*) { ++Clic; }
};

using F = FormParti;
constexpr DatiFinestra kFinestra{.Larghezza = 300, .Altezza = 200};
constexpr RigaFinestra<F> kRighe[] = {
    Ctrl<&F::Pannello>(nullptr, 0, 0, 300, 200),
    Ctrl<Via<&F::Dentro, &Parte::Casella>{}>("Casella", 8, 8, 100, 17).Clic<&F::CasellaClick>(),
    Ctrl<Via<&F::Dentro, &Parte::Testi, 1>{}>("secondo", 8, 30, 100, 21),
    Ctrl<Via<&F::Dentro, &Parte::Coppie, 0, &Coppia::Valore>{}>("valore 0", 120, 60, 90, 16),
    Ctrl<Via<&F::Dentro, &Parte::Coppie, 1, &Coppia::Titolo>{}>("titolo 1", 8, 80, 90, 16)
        .Condivide<Via<&F::Dentro, &Parte::Coppie, 0, &Coppia::Valore>{}>(),
};

class Disposizione : public qortest::QorTest {};

TEST_F(Disposizione, LaViaRaggiungeIlControlloGiusto) {
  F f;
  DisponiFinestra(f, kFinestra, kRighe);
  struct Caso {
    const char* Nome;
    const TControl& Controllo;
    const char* Caption;
    int Left, Top;
  };
  const Caso casi[] = {
      {"membro della parte", f.Dentro.Casella, "Casella", 8, 8},
      {"elemento posseduto", *f.Dentro.Testi[1], "secondo", 8, 30},
      {"membro di un elemento", f.Dentro.Coppie[0]->Valore, "valore 0", 120, 60},
      {"altro elemento", f.Dentro.Coppie[1]->Titolo, "titolo 1", 8, 80},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(c.Controllo.Caption, c.Caption);
    EXPECT_EQ(c.Controllo.Left, c.Left);
    EXPECT_EQ(c.Controllo.Top, c.Top);
  }
  // The neighbours the rows do not name are left as they were.
  EXPECT_EQ(f.Dentro.Testi[0]->Caption, "");
  EXPECT_EQ(f.Dentro.Coppie[0]->Titolo.Caption, "");
  EXPECT_EQ(f.Dentro.Coppie[1]->Titolo.SharesPlaceWith, &f.Dentro.Coppie[0]->Valore);
  // The handler is wired to the control the path names.
  f.Dentro.Casella.Click();
  EXPECT_EQ(f.Clic, 1);
}

class Riquadro : public TPanel {
 public:
  explicit Riquadro(TWinControl* p);
  TPanel Fondo{this};
  TCheckBox Casella{&Fondo};
  int Clic = 0;
  void CasellaClick(TObject*) { ++Clic; }
};
constexpr RigaFinestra<Riquadro> kRiquadro[] = {
    Ctrl<&Riquadro::Fondo>().Allinea(alClient),
    Ctrl<&Riquadro::Casella>("Mostra", 3, 3, 80, 17)
        .Con([](TCheckBox& c) { c.Checked = true; })
        .Clic<&Riquadro::CasellaClick>(),
};
Riquadro::Riquadro(TWinControl* p) : TPanel(p) {
  Width = 200;
  Height = 120;
  DisponiControlli(*this, kRiquadro);
}

TEST_F(Disposizione, UnRiquadroSiDisponeDallaSuaTabella) {
  F f;
  Riquadro r(&f);
  // Laid out: the background fills the frame, the box at its place.
  EXPECT_EQ(r.Fondo.Width, 200);
  EXPECT_EQ(r.Fondo.Height, 120);
  EXPECT_EQ(r.Casella.Caption, "Mostra");
  EXPECT_EQ(r.Casella.Left, 3);
  // The box ticked by its row fired nothing; the handler came after.
  EXPECT_TRUE(r.Casella.Checked);
  EXPECT_EQ(r.Clic, 0);
  r.Casella.Click();
  EXPECT_EQ(r.Clic, 1);
}

}  // namespace
}  // namespace Disposizione_test
