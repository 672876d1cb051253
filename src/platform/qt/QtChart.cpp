// Mirror of the chart: the layer's own drawing (TChart::Draw) shown on a widget.
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/Chart.h"

namespace qtb {

namespace {

class QoChart : public QWidget {
 public:
  QoChart(QWidget* parent, TChart& chart) : QWidget(parent), chart_(chart) {}
  bool alive = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!alive || width() <= 0 || height() <= 0) return;
    // The same routine draws the picture that "save" and "print" give, so the screen shows it.
    bmp_.SetSize(width(), height());
    try {
      chart_.Draw(bmp_.Canvas(), Rect(0, 0, width(), height()));
    } catch (...) {
    }
    QPainter p(this);
    p.drawImage(0, 0, ViewOf(bmp_));
  }

 private:
  TChart& chart_;
  TBitmap bmp_;
};

class ChartMirror : public Mirror {
 public:
  ChartMirror(Backend& b, TChart& c) : Mirror(b, c), c_(c) {}
  ~ChartMirror() override {
    if (q_) q_->alive = false;
  }
  QWidget* Build(QWidget* parent) override {
    q_ = new QoChart(parent, c_);
    return q_;
  }
  bool ClicksFromMouse() const override { return true; }
  // Series change inside handlers without telling the backend: draw again after every event.
  void SyncKind() override {
    if (q_) q_->update();
  }

 private:
  TChart& c_;
  QPointer<QoChart> q_;
};

}  // namespace

void RegisterChartMirrors(MirrorRegistry& r) { r.Add<TChart, ChartMirror>(); }

}  // namespace qtb
