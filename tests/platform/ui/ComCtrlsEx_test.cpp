// The up-down arrows and the combo box with pictures.
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class TFormFrecce : public TForm {
 public:
  TFormFrecce() : TForm("TFormFrecce") {}
  TUpDown UpDown1{this};
  TComboBoxEx Combo{this};
};

TEST(UpDown, AssigningClampsAndFiresNothingAUserStepFiresChangingClickAndMouseUp) {
  TFormFrecce f;
  f.UpDown1.Min = 0;
  f.UpDown1.Max = 13;
  std::vector<std::string> eventi;
  f.UpDown1.OnClick = [&](TObject*, TUDBtnType b) { eventi.push_back(b == btNext ? "next" : "prev"); };
  f.UpDown1.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    eventi.push_back("up " + std::to_string(f.UpDown1.Position));
  };
  f.UpDown1.Position = 20;
  EXPECT_EQ(f.UpDown1.Position, 13);
  f.UpDown1.Position = -3;
  EXPECT_EQ(f.UpDown1.Position, 0);
  EXPECT_TRUE(eventi.empty());

  f.UpDown1.ClickArrow(btPrev);  // already at Min: stays, the click and release still come
  f.UpDown1.Position = 12;
  f.UpDown1.ClickArrow(btNext);
  f.UpDown1.ClickArrow(btNext);
  EXPECT_EQ(eventi, (std::vector<std::string>{"prev", "up 0", "next", "up 13", "next", "up 13"}));

  // Wrap comes round; OnChanging may refuse the step.
  f.UpDown1.Wrap = true;
  f.UpDown1.Step(btNext);
  EXPECT_EQ(f.UpDown1.Position, 0);
  f.UpDown1.OnChanging = [](TObject*, bool& allow) { allow = false; };
  f.UpDown1.Step(btNext);
  EXPECT_EQ(f.UpDown1.Position, 0);

  // A disabled up-down does nothing.
  f.UpDown1.OnChanging = nullptr;
  f.UpDown1.Enabled = false;
  eventi.clear();
  f.UpDown1.ClickArrow(btNext);
  EXPECT_EQ(f.UpDown1.Position, 0);
  EXPECT_TRUE(eventi.empty());
}

TEST(ComboBoxEx, ItemsKeepTheirPicturesAndAChoiceFiresOnChange) {
  TFormFrecce f;
  f.Combo.Items.Add("Uno");
  f.Combo.Items.Add("Due");
  auto p = std::make_shared<TPicture>();
  TBitmap b;
  b.SetSize(4, 3);
  p->Assign(b);
  f.Combo.SetItemPicture(1, p);
  EXPECT_EQ(f.Combo.ItemPicture(0), nullptr);
  EXPECT_EQ(f.Combo.ItemPicture(1), p);
  EXPECT_EQ(f.Combo.ItemPicture(5), nullptr);
  EXPECT_EQ(f.Combo.Style, csDropDownList);
  int cambi = 0;
  f.Combo.OnChange = [&](TObject*) { ++cambi; };
  f.Combo.ItemIndex = 1;
  EXPECT_EQ(cambi, 0);
  EXPECT_EQ(f.Combo.Text(), "Due");
  f.Combo.Select(0);
  EXPECT_EQ(cambi, 1);
  EXPECT_EQ(f.Combo.Text(), "Uno");
}

TEST(ComCtrlsEx, BothKindsAreListedForTheBackends) {
  std::vector<std::string> nomi;
  for (const TControlKind& k : ControlKinds()) nomi.push_back(k.Name);
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "TUpDown"), nomi.end());
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "TComboBoxEx"), nomi.end());
}

}  // namespace
