// The dialog frame: the bar's standard buttons and their default handlers, the colours and the
// window's own show handler, the buttons left plain when asked, the window's kept place, and the
// look of the help-note panel the settings windows take from TNoteAiuto.
#include "common/qoCornice.h"
#include "platform/os/QorFile.h"
#include "common/HelpHtml.h"
#include "common/qoNoteAiuto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace qoCornice_test {
namespace {

class FormCornice : public TForm {
 public:
  FormCornice() : TForm("TFormCornice") { Name = "FormCornice"; }
  TPanel Panel_Aiuto{this};
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};
  TPanel Barra{this};
  TGradient Sfondo{&Barra};
  TBitBtn Ok{&Barra};
  TBitBtn Annulla{&Barra};
  TBitBtn Aiuto{&Barra};
  TCheckBox CheckBox_Aiuto{&Barra};
  TCorniceDialogo Cornice;
};

class Cornice : public qortest::QorTest {};

TEST_F(Cornice, BottoniDellaBarra) {
  struct Caso {
    bool Simboli;
    TBitBtnKind Ok, Annulla, Aiuto;
  };
  for (const Caso& c : {Caso{true, bkOK, bkCancel, bkHelp}, Caso{false, bkCustom, bkCustom, bkCustom}}) {
    SCOPED_TRACE(c.Simboli);
    FormCornice f;
    f.Cornice.Collega(f, f.Barra, f.Sfondo, {.Ok = &f.Ok, .Annulla = &f.Annulla, .Aiuto = &f.Aiuto, .Simboli = c.Simboli});
    EXPECT_EQ(f.Ok.Kind, c.Ok);
    EXPECT_EQ(f.Annulla.Kind, c.Annulla);
    EXPECT_EQ(f.Aiuto.Kind, c.Aiuto);
    // Enter and Esc work whatever the look.
    EXPECT_TRUE(f.Ok.Default);
    EXPECT_TRUE(f.Annulla.Cancel);
    EXPECT_EQ(f.Barra.Align, alBottom);
    f.Ok.Click();
    EXPECT_EQ(f.ModalResult, mrOk);
    f.Annulla.Click();
    EXPECT_EQ(f.ModalResult, mrCancel);
  }
}

TEST_F(Cornice, IlMostraDellaFinestraDopoIColori) {
  FormCornice f;
  f.Cornice.Collega(f, f.Barra, f.Sfondo);
  int volte = 0;
  f.Cornice.OnShow = [&](TObject*) { ++volte; };
  Fire(f.OnShow, &f);
  EXPECT_EQ(volte, 1);
}

TEST_F(Cornice, PannelloNoteDiAiuto) {
  for (bool mostra : {true, false}) {
    SCOPED_TRACE(mostra);
    FormCornice f;
    f.Cornice.Collega(f, f.Barra, f.Sfondo);
    bool preferenza = mostra;
    TNoteAiuto note;
    note.Collega(f, f.Name, f.RichEdit_Aiuto, f.Panel_Aiuto, f.CheckBox_Aiuto, preferenza);
    EXPECT_EQ(f.CheckBox_Aiuto.Caption, "Note di aiuto");
    EXPECT_EQ(f.CheckBox_Aiuto.Checked, mostra);
    EXPECT_EQ(f.Panel_Aiuto.Visible, mostra);
    EXPECT_EQ(f.Panel_Aiuto.BevelOuter, bvLowered);
    EXPECT_TRUE(f.RichEdit_Aiuto.ReadOnly);
    EXPECT_EQ(f.RichEdit_Aiuto.Color, clInfoBk);
    EXPECT_EQ(f.RichEdit_Aiuto.Align, alClient);
    // The box shows or hides the panel and keeps the choice.
    f.CheckBox_Aiuto.Click();
    EXPECT_EQ(f.Panel_Aiuto.Visible, !mostra);
    EXPECT_EQ(preferenza, !mostra);
    // The notes are the window's own.
    EXPECT_NE(note.PercorsoNota(3).find("Help/FormCornice03.rtf"), std::string::npos);
  }
}

// The place is read on each show and written on hiding, in the window's own file, in the five
// lines the other windows' files have; the window's own handlers still run after.
TEST_F(Cornice, PostoDellaFinestraTraUnaVoltaELAltra) {
  const int schermoL = Screen->Width, schermoA = Screen->Height;
  Screen->Width = 1280;
  Screen->Height = 1024;
  struct Caso {
    const char* Nome;
    PostoCornice Posto;
    std::vector<int> Salvato;  // width, height, top, left; empty: no file
    TRect Mostrata;            // the place at showing (designed: 500 x 400 at 50, 40)
  };
  const Caso casi[] = {
      {"senza file", PostoCornice::Conservato, {}, Bounds(50, 40, 500, 400)},
      {"dal file", PostoCornice::Conservato, {600, 450, 30, 20}, Bounds(20, 30, 600, 450)},
      {"fuori dallo schermo", PostoCornice::Conservato, {600, 450, 30, 5000}, Bounds(680, 30, 600, 450)},
      {"mai minore", PostoCornice::NonMinore, {300, 200, 30, 20}, Bounds(20, 30, 500, 400)},
      {"solo il posto", PostoCornice::SoloPosto, {600, 450, 30, 5000}, Bounds(680, 30, 500, 400)},
      {"centrata senza file", PostoCornice::Centrato, {}, Bounds(390, 259, 500, 400)},
      {"centrata dal file", PostoCornice::Centrato, {600, 450, 30, 20}, Bounds(20, 30, 600, 450)},
      {"non dalla cornice", PostoCornice::Nessuno, {600, 450, 30, 20}, Bounds(50, 40, 500, 400)},
  };
  const std::string file = dir + "FormCornice.pos";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Nome);
    DeleteFile(file);
    if (!c.Salvato.empty())
      ASSERT_TRUE(ScriviFilePosizione("FormCornice", c.Salvato[0], c.Salvato[1], c.Salvato[2], c.Salvato[3], 0));
    auto mostra = [](FormCornice& f, PostoCornice posto, int& mostrata, int& nascosta) {
      f.Cornice.Collega(f, f.Barra, f.Sfondo, {}, posto);
      f.Cornice.OnShow = [&mostrata](TObject*) { ++mostrata; };
      f.Cornice.OnHide = [&nascosta](TObject*) { ++nascosta; };
      f.SetBounds(50, 40, 500, 400);
      f.Show();
    };
    int mostrata = 0, nascosta = 0;
    {
      FormCornice f;
      mostra(f, c.Posto, mostrata, nascosta);
      EXPECT_EQ(f.BoundsRect(), c.Mostrata);
      // Closed where it opened: nothing is written.
      f.Hide();
      EXPECT_EQ(FileExists(file), !c.Salvato.empty());
    }
    {
      FormCornice f;
      mostra(f, c.Posto, mostrata, nascosta);
      f.SetBounds(10, 12, f.Width + 20, f.Height);
      f.Hide();
      int l = 0, a = 0, alto = 0, sinistra = 0, extra = -1;
      LeggiFilePosizione("FormCornice", l, a, alto, sinistra, extra);
      if (c.Posto == PostoCornice::Nessuno) {
        EXPECT_EQ(std::vector<int>({l, a, alto, sinistra}), c.Salvato);
      } else {
        EXPECT_EQ(Bounds(sinistra, alto, l, a), Bounds(10, 12, c.Mostrata.Width() + 20, c.Mostrata.Height()));
        EXPECT_EQ(extra, 0);
      }
    }
    EXPECT_EQ(mostrata, 2);
    EXPECT_EQ(nascosta, 2);
  }
  DeleteFile(file);
  Screen->Width = schermoL;
  Screen->Height = schermoA;
}

}  // namespace
}  // namespace qoCornice_test
