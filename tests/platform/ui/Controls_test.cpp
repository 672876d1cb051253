// Tab order as on the old platform: a windowed control takes the next place among its siblings
// when it is put on its parent; assigning TabOrder moves it and the others make room.
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace {

class TFormTab : public TForm {
 public:
  TFormTab() : TForm("TFormTab") {}
  TLabel Etichetta{this};  // not windowed: no tab place
  TEdit A{this};
  TEdit B{this};
  TPanel Barra{this};
  TButton Ok{&Barra};
  TButton Annulla{&Barra};
  TCheckBox C{this};
};

std::vector<int> Ordini(std::initializer_list<TWinControl*> v) {
  std::vector<int> r;
  for (TWinControl* c : v) r.push_back(c->TabOrder);
  return r;
}

TEST(TabOrder, ControlsTakeTheNextPlaceAndAnAssignmentMovesThem) {
  TFormTab f;
  EXPECT_EQ(Ordini({&f.A, &f.B, &f.Barra, &f.C}), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Ordini({&f.Ok, &f.Annulla}), (std::vector<int>{0, 1}));
  EXPECT_EQ(f.TabOrder, -1);  // no parent

  f.C.TabOrder = 0;
  EXPECT_EQ(Ordini({&f.A, &f.B, &f.Barra, &f.C}), (std::vector<int>{1, 2, 3, 0}));
  f.C.TabOrder = 99;  // past the end: last
  EXPECT_EQ(Ordini({&f.A, &f.B, &f.Barra, &f.C}), (std::vector<int>{0, 1, 2, 3}));

  {
    TEdit tardi{&f};
    EXPECT_EQ(tardi.TabOrder, 4);
    tardi.SetParent(&f.Barra);
    EXPECT_EQ(tardi.TabOrder, 2);
  }
  EXPECT_EQ(f.Barra.TabList().size(), 2u);  // a freed control leaves its place
  EXPECT_EQ(f.TabOrderList(), (std::vector<TWinControl*>{&f.A, &f.B, &f.Barra, &f.Ok, &f.Annulla, &f.C}));
}

TEST(TabOrder, TabMovesTheFocusInTabOrder) {
  TFormTab f;
  f.Visible = true;
  f.A.SetFocus();
  std::vector<TWinControl*> visti;
  for (int i = 0; i < 6; ++i) {
    f.ActiveControl->KeyDown(VK_TAB);
    visti.push_back(f.ActiveControl);
  }
  // The panel holds buttons: Tab goes into it, not onto it; at the end it wraps.
  EXPECT_EQ(visti, (std::vector<TWinControl*>{&f.B, &f.Ok, &f.Annulla, &f.C, &f.A, &f.B}));
  f.ActiveControl->KeyDown(VK_TAB, ssShift);
  EXPECT_EQ(f.ActiveControl, &f.A);
  // Disabled, hidden or TabStop-less controls are passed over; a handler may swallow the Tab.
  f.B.Enabled = false;
  f.Ok.Visible = false;
  f.Annulla.TabStop = false;
  f.A.KeyDown(VK_TAB);
  EXPECT_EQ(f.ActiveControl, &f.C);
  f.C.OnKeyDown = [](TObject*, uint16_t& k, TShiftState) { k = 0; };
  f.C.KeyDown(VK_TAB);
  EXPECT_EQ(f.ActiveControl, &f.C);
}

}  // namespace
