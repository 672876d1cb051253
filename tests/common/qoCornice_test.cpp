// The dialog frame: the bar's standard buttons and their default handlers, the colours and the
// window's own show handler, the buttons left plain when asked, and the look of the help-note
// panel the settings windows take from TNoteAiuto.
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qoCornice_test
