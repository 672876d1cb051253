// The check of the windows with the font they show on screen: every form class, as it opens,
// laid out headless and measured with Qt's font metrics and the widgets' own sizes (a check box's
// box and gap, a button's margins and picture), the way the Qt backend will show it. No caption
// cut by its control, no control out of its parent or onto a neighbour; the same in the states a
// user meets them in.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>

#include <memory>

#include "platform/qt/QtInternal.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"
#include "support/TutteLeFinestre.h"

namespace Didascalie_test {
namespace {

class MisuraQt : public qortest::Misura {
 public:
  int Testo(const TFont& font, const std::string& testo) const override {
    return QFontMetrics(qtb::ToQFont(font)).horizontalAdvance(qtb::PlainCaption(testo));
  }
  int Casella(const TFont& font, const std::string& testo, bool radio) const override {
    QAbstractButton* b = radio ? static_cast<QAbstractButton*>(radio_.get()) : static_cast<QAbstractButton*>(check_.get());
    b->setFont(qtb::ToQFont(font));
    b->setText(qtb::ToQ(testo));
    return b->sizeHint().width();
  }
  int Bottone(const TControl& c) const override {
    // As a push button sizes itself, without the style's floor on the width of a button.
    QStyle* s = QApplication::style();
    int w = Testo(c.EffectiveFont(), c.Caption) + s->pixelMetric(QStyle::PM_ButtonMargin) +
            2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (auto* b = dynamic_cast<const TBitBtn*>(&c); b && ((b->Glyph && !b->Glyph->Empty()) || b->Kind != bkCustom))
      w += s->pixelMetric(QStyle::PM_ButtonIconSize) + 4;
    return w;
  }

 private:
  std::unique_ptr<QCheckBox> check_ = std::make_unique<QCheckBox>();
  std::unique_ptr<QRadioButton> radio_ = std::make_unique<QRadioButton>();
};

class DidascalieQt : public qortest::QorTest {};

TEST_F(DidascalieQt, NessunaDidascaliaTagliataSulloSchermo) {
  const MisuraQt misura;
  // The windows are made and opened headless: only their measures are Qt's.
  TUiBackend* qt = &UiBackend();
  SetUiBackend(nullptr);
  // The screen the headless check lays windows out on (the offscreen one is smaller).
  const int larghezza = Screen->Width, altezza = Screen->Height;
  Screen->Width = 1024;
  Screen->Height = 768;
  for (const qortest::Finestra& d : qortest::TutteLeFinestre()) {
    SCOPED_TRACE(d.Classe);
    auto f = d.Crea();
    qortest::ComeAperta(*f);
    for (const std::string& p : qortest::ProblemiFinestra(*f, misura)) ADD_FAILURE() << d.Classe << ": " << p;
  }
  // And in the states a user meets them in (series named, a protected document, grids of data).
  for (const qortest::StatoFinestra& s : qortest::StatiFinestre()) {
    SCOPED_TRACE(s.Nome);
    auto f = s.Prepara();
    qortest::ComeAperta(*f);
    // A state known broken is expected broken by the headless check.
    if (s.NotoRotto) continue;
    for (const std::string& p : qortest::ProblemiStato(*f, misura)) ADD_FAILURE() << s.Nome << ": " << p;
  }
  Screen->Width = larghezza;
  Screen->Height = altezza;
  SetUiBackend(qt);
}

// The measure itself: Qt's text is what a label shows, a check box needs more than its text.
TEST_F(DidascalieQt, LaMisuraSegueIlCarattereDelloSchermo) {
  const MisuraQt misura;
  TLabel l;
  l.Caption = "Rit. acconto";
  TCheckBox c;
  c.Caption = l.Caption;
  const int testo = misura.Testo(l.EffectiveFont(), l.Caption);
  EXPECT_GT(testo, 40);
  EXPECT_GT(misura.Casella(c.EffectiveFont(), c.Caption, false), testo + 12);
  TBitBtn b;
  b.Caption = "OK";
  const int semplice = misura.Bottone(b);
  b.Kind = bkOK;
  EXPECT_GT(misura.Bottone(b), semplice + 16);
}

}  // namespace
}  // namespace Didascalie_test
