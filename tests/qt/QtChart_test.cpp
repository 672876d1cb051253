// The chart on a real widget: the screen shows the drawing that pictures and prints get.
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/gfx/Graphics.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

using qtb::WidgetOf;

namespace QtChart_test {

// Puts a bar chart and a button on a form, then compares a grab of the chart's widget with the
// bitmap that Picture() returns. A click on the button runs a handler that turns View3D off and
// adds a third point, and the same comparison is made again after the event loop has run. Serie
// binds to the result of Chart1.AddSeries, so Chart1 must stay declared before it.
class TFormChartQt : public TForm {
 public:
  TFormChartQt() : TForm("TFormChartQt") {
    SetClientSize(420, 300);
    Chart1.SetBounds(10, 10, 400, 260);
    Serie.Add(10, "a", clRed);
    Serie.Add(30, "b", clBlue);
  }
  TChart Chart1{this};
  TChartSeries& Serie = Chart1.AddSeries(ckBar);
  TButton Button1{this};
};

TEST(QtChart, TheWidgetShowsTheChartsOwnDrawingAndFollowsHandlerChanges) {
  TFormChartQt f;
  f.Button1.SetBounds(10, 275, 80, 22);
  f.Button1.OnClick = [&](TObject*) {
    f.Chart1.View3D = false;
    f.Serie.Add(20, "c", clLime);
  };
  f.Show();
  QTest::qWait(30);
  QWidget* w = WidgetOf(f.Chart1);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(qtb::ShownAsPlainArea(f.Chart1));
  auto uguale = [&] {
    const QImage schermo = w->grab().toImage();
    const TBitmap atteso = f.Chart1.Picture();
    int diversi = 0;
    // Samples one pixel in seven each way and counts the differences, so 0 means that no sampled
    // point differs.
    for (int y = 0; y < atteso.Height(); y += 7)
      for (int x = 0; x < atteso.Width(); x += 7) {
        const TColor c = atteso.GetPixel(x, y);
        // TColor holds red in its low byte: 0x0000FF becomes QColor(255, 0, 0).
        diversi += schermo.pixelColor(x, y) != QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      }
    return diversi;
  };
  EXPECT_EQ(uguale(), 0);
  // A handler that changes the series: the widget draws again when it ends.
  QTest::mouseClick(WidgetOf(f.Button1), Qt::LeftButton);
  QTest::qWait(30);
  EXPECT_EQ(f.Serie.Count(), 3);
  EXPECT_EQ(uguale(), 0);
  f.Hide();
}

}  // namespace QtChart_test
