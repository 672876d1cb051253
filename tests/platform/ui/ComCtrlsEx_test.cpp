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
  TScrollBar ScrollBar1{this};
  TTrackBar TrackBar1{this};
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

TEST(ScrollBar, EveryChangeOfPositionFiresOnChangeOnceWithinTheRange) {
  TFormFrecce f;
  std::vector<int> cambi;
  f.ScrollBar1.OnChange = [&](TObject*) { cambi.push_back(f.ScrollBar1.Position); };
  f.ScrollBar1.SetParams(20, 5, 12);  // clamped to the high end
  EXPECT_EQ(f.ScrollBar1.Min, 5);
  EXPECT_EQ(f.ScrollBar1.Max, 12);
  f.ScrollBar1.Position = 12;  // already there: nothing
  f.ScrollBar1.Position = 3;   // below the range
  f.ScrollBar1.Max = 4;        // the range shrinks under the position
  f.ScrollBar1.Min = 9;        // the maximum follows a minimum above it
  EXPECT_EQ(f.ScrollBar1.Max, 9);
  EXPECT_EQ(cambi, (std::vector<int>{12, 5, 4, 9}));

  // What a user does: arrows and pages by their steps, a drag, the ends; always within range.
  f.ScrollBar1.SetParams(50, 1, 100);
  f.ScrollBar1.LargeChange = 10;
  cambi.clear();
  f.ScrollBar1.Scroll(scLineDown);
  f.ScrollBar1.Scroll(scPageUp);
  f.ScrollBar1.Scroll(scTrack, 77);
  f.ScrollBar1.Scroll(scBottom);
  f.ScrollBar1.Scroll(scPageDown);  // at the end: nothing
  f.ScrollBar1.Scroll(scTop);
  f.ScrollBar1.Scroll(scPosition, -5);  // a drag past the start
  EXPECT_EQ(cambi, (std::vector<int>{51, 41, 77, 100, 1}));

  // Disabled: a user moves nothing, the program still does.
  f.ScrollBar1.Enabled = false;
  f.ScrollBar1.Scroll(scLineDown);
  EXPECT_EQ(f.ScrollBar1.Position, 1);
  f.ScrollBar1.Position = 30;
  EXPECT_EQ(f.ScrollBar1.Position, 30);
}

TEST(TrackBar, RunsFromZeroToTenAndAUsersDragFiresOnChangeWithinTheRange) {
  TFormFrecce f;
  EXPECT_EQ(f.TrackBar1.Min, 0);
  EXPECT_EQ(f.TrackBar1.Max, 10);
  EXPECT_EQ(f.TrackBar1.Position, 0);
  std::vector<int> cambi;
  f.TrackBar1.OnChange = [&](TObject*) { cambi.push_back(f.TrackBar1.Position); };
  f.TrackBar1.Scroll(scTrack, 14);  // past the end
  f.TrackBar1.Position = 10;        // already there
  f.TrackBar1.Scroll(scLineUp);
  f.TrackBar1.Position = -2;
  EXPECT_EQ(cambi, (std::vector<int>{10, 9, 0}));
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
