// Rows that name a control by its path from the form: a control of a part of the window kept in
// its own class, an element of that part's array of owned controls, a control of an element. And
// a frame (a panel class with controls of its own) laid out from its own table.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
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

// A sheet takes a size when it is added to its page control, long before the table gives the page
// control its own: the controls anchored inside stand at their designed places all the same, and
// follow the window only when it is resized afterwards.
class FormPagine : public TForm {
 public:
  FormPagine() : TForm("TFormPagine") {}
  TPageControl Pagine{this};
  TTabSheet Foglio{&Pagine};
  TButton Destra{&Foglio};
  TEdit Largo{&Foglio};
  TPanel Alto{&Foglio};
  TButton Centro{&Foglio};
};

using P = FormPagine;
constexpr auto kTutte = TAnchors(akLeft | akTop | akRight | akBottom);
constexpr DatiFinestra kFinestraPagine{.Larghezza = 640, .Altezza = 480};
constexpr RigaFinestra<P> kRighePagine[] = {
    Ctrl<&P::Pagine>(nullptr, 4, 4, 632, 472).Ancora(kTutte),
    Ctrl<&P::Foglio>("Foglio"),
    Ctrl<&P::Destra>("Destra", 520, 8, 90, 25).Ancora(akTop | akRight),
    Ctrl<&P::Largo>(nullptr, 8, 40, 600, 21).Ancora(akLeft | akTop | akRight),
    Ctrl<&P::Alto>(nullptr, 8, 70, 300, 360).Ancora(akLeft | akTop | akBottom),
    Ctrl<&P::Centro>("Centro", 300, 400, 60, 25).Ancora(TAnchors(0)),
};

TEST_F(Disposizione, LeAncoreDiUnFoglioPartonoDallaMisuraDisposta) {
  P f;
  DisponiFinestra(f, kFinestraPagine, kRighePagine);
  struct Caso {
    const char* Nome;
    const TControl& Controllo;
    TRect Disposto;  // after the table
    TRect Cresciuto;  // once the window is 40 wider and 30 higher
  };
  const Caso casi[] = {
      {"a destra", f.Destra, Bounds(520, 8, 90, 25), Bounds(560, 8, 90, 25)},
      {"largo", f.Largo, Bounds(8, 40, 600, 21), Bounds(8, 40, 640, 21)},
      {"alto", f.Alto, Bounds(8, 70, 300, 360), Bounds(8, 70, 300, 390)},
      {"al centro", f.Centro, Bounds(300, 400, 60, 25), Bounds(320, 415, 60, 25)},
  };
  for (const Caso& c : casi) EXPECT_EQ(c.Controllo.BoundsRect(), c.Disposto) << c.Nome;
  f.SetClientSize(680, 510);
  for (const Caso& c : casi) EXPECT_EQ(c.Controllo.BoundsRect(), c.Cresciuto) << c.Nome;
}

}  // namespace
}  // namespace Disposizione_test
