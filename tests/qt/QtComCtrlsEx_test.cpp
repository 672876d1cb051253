// The up-down arrows and the combo box with pictures on real widgets.
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

using qtb::WidgetOf;

namespace QtComCtrlsEx_test {

// Drives an up-down, a picture combo, a scroll bar and a track bar through their Qt widgets and
// checks the controls behind them. Each test builds the same form, attaches its handlers before
// Show and reaches the widget with WidgetOf. User input is played on the Qt side and read back
// from the control, while the scroll bar and track bar tests also assign from the program and read
// the widget. The waits let the event loop run before the results are checked.
void Attendi(int ms = 20) { QTest::qWait(ms); }

class TFormFrecceQt : public TForm {
 public:
  TFormFrecceQt() : TForm("TFormFrecceQt") {
    SetClientSize(300, 120);
    UpDown1.SetBounds(10, 10, 17, 30);
    // Starting at 5 below a Max of 13 leaves room for the steps the arrow test makes: 6, 5, 4.
    UpDown1.Max = 13;
    UpDown1.Position = 5;
    Combo.SetBounds(40, 10, 200, 24);
    ScrollBar1.SetBounds(260, 10, 17, 100);
    ScrollBar1.Kind = sbVertical;
    TrackBar1.SetBounds(40, 60, 150, 33);
  }
  TUpDown UpDown1{this};
  TComboBoxEx Combo{this};
  TScrollBar ScrollBar1{this};
  TTrackBar TrackBar1{this};
};

TEST(QtComCtrlsEx, TheArrowsStepThePositionThenTheReleaseFiresMouseUp) {
  TFormFrecceQt f;
  std::vector<std::string> eventi;
  f.UpDown1.OnClick = [&](TObject*, TUDBtnType b) { eventi.push_back(b == btNext ? "next" : "prev"); };
  f.UpDown1.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    // Records the position as it is at the release, so "up 6" proves that the step from 5 was
    // already applied.
    eventi.push_back("up " + std::to_string(f.UpDown1.Position));
  };
  f.Show();
  Attendi();
  QWidget* w = WidgetOf(f.UpDown1);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(qtb::ShownAsPlainArea(f.UpDown1));
  auto frecce = w->findChildren<QToolButton*>();
  ASSERT_EQ(frecce.size(), 2);
  // The arrow type decides which button is which, so the order in which findChildren returns them
  // does not matter.
  QToolButton* su = frecce[0]->arrowType() == Qt::UpArrow ? frecce[0] : frecce[1];
  QToolButton* giu = su == frecce[0] ? frecce[1] : frecce[0];
  QTest::mouseClick(su, Qt::LeftButton);
  Attendi();
  QTest::mouseClick(giu, Qt::LeftButton);
  QTest::mouseClick(giu, Qt::LeftButton);
  Attendi();
  EXPECT_EQ(eventi, (std::vector<std::string>{"next", "up 6", "prev", "up 5", "prev", "up 4"}));
  // A handler's assignment reaches the widget's state (nothing to show but the control's value).
  f.UpDown1.Position = 0;
  f.Hide();
  Attendi();
}

TEST(QtComCtrlsEx, TheComboShowsEachPictureAsTheItemsIconAndAChoiceReachesTheControl) {
  TFormFrecceQt f;
  f.Combo.Items.Add("Con figura");
  f.Combo.Items.Add("* Non disponibile ...");
  auto p = std::make_shared<TPicture>();
  TBitmap b;
  b.SetSize(16, 12);
  p->Assign(b);
  f.Combo.SetItemPicture(0, p);
  f.Combo.ItemIndex = 0;
  int cambi = 0;
  f.Combo.OnChange = [&](TObject*) { ++cambi; };
  f.Show();
  Attendi();
  auto* q = qobject_cast<QComboBox*>(WidgetOf(f.Combo));
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->count(), 2);
  EXPECT_FALSE(q->itemIcon(0).isNull());
  EXPECT_TRUE(q->itemIcon(1).isNull());
  EXPECT_EQ(q->itemText(1), QStringLiteral("* Non disponibile ..."));
  EXPECT_EQ(q->currentIndex(), 0);
  q->setCurrentIndex(1);
  // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not play
  // one. The two signals together must still give a single OnChange.
  emit q->activated(1);
  Attendi();
  EXPECT_EQ(f.Combo.ItemIndex, 1);
  EXPECT_EQ(cambi, 1);
  f.Hide();
  Attendi();
}

TEST(QtComCtrlsEx, TheScrollBarShowsTheRangeAndAUsersScrollReachesTheControl) {
  TFormFrecceQt f;
  f.ScrollBar1.SetParams(16, 1, 25);
  std::vector<int> cambi;
  f.ScrollBar1.OnChange = [&](TObject*) { cambi.push_back(f.ScrollBar1.Position); };
  f.Show();
  Attendi();
  auto* q = qobject_cast<QScrollBar*>(WidgetOf(f.ScrollBar1));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->orientation(), Qt::Vertical);
  EXPECT_EQ(q->minimum(), 1);
  EXPECT_EQ(q->maximum(), 25);
  EXPECT_EQ(q->value(), 16);
  // The user's steps and drag.
  q->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  q->setValue(3);
  Attendi();
  // No wait separates the step from 16 to 17 and the jump to 3, yet both values must be listed:
  // changes may not be merged into the last one.
  EXPECT_EQ(cambi, (std::vector<int>{17, 3}));
  // The program's change reaches the widget and comes back as no second event.
  f.ScrollBar1.SetParams(8, 5, 12);
  Attendi();
  EXPECT_EQ(q->minimum(), 5);
  EXPECT_EQ(q->maximum(), 12);
  EXPECT_EQ(q->value(), 8);
  // The widget stood at 3, outside the new range 5 to 12. If the range is set before the value, Qt
  // pulls 3 up to 5 on the way to 8, and that 5 must not reach OnChange.
  EXPECT_EQ(cambi, (std::vector<int>{17, 3, 8}));
  f.Hide();
  Attendi();
}

TEST(QtComCtrlsEx, TheTrackBarIsASliderWithMarksAndAUsersMoveReachesTheControl) {
  TFormFrecceQt f;
  f.TrackBar1.Position = 4;
  std::vector<int> cambi;
  f.TrackBar1.OnChange = [&](TObject*) { cambi.push_back(f.TrackBar1.Position); };
  f.Show();
  Attendi();
  auto* q = qobject_cast<QSlider*>(WidgetOf(f.TrackBar1));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->minimum(), 0);
  EXPECT_EQ(q->maximum(), 10);
  EXPECT_EQ(q->value(), 4);
  EXPECT_EQ(q->tickPosition(), QSlider::TicksBelow);
  q->setValue(7);
  Attendi();
  EXPECT_EQ(cambi, (std::vector<int>{7}));
  f.TrackBar1.Position = 2;
  Attendi();
  EXPECT_EQ(q->value(), 2);
  // The assignment accounts for one 2; another would mean that the slider's own signal came back
  // as a user's move.
  EXPECT_EQ(cambi, (std::vector<int>{7, 2}));
  f.Hide();
  Attendi();
}

}  // namespace QtComCtrlsEx_test
