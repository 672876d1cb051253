// The rich edit on a real widget: its links and its zoom.
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <string>
#include <vector>

#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

using qtb::WidgetOf;

namespace QtRichEdit_test {

// Shows a two-line rich edit and inspects the QTextEdit behind it. One test turns link detection
// on and clicks on and beside the address, the other changes Zoom and compares the widget's font
// with the control's. Both read the shown formatting through FormatoA, after a wait that lets the
// event loop run.
void Attendi(int ms = 20) { QTest::qWait(ms); }

class TFormRichQt : public TForm {
 public:
  TFormRichQt() : TForm("TFormRichQt") {
    SetClientSize(400, 200);
    Rich.SetBounds(0, 0, 400, 200);
    Rich.Font.Name = "Arial";
    Rich.Font.Size = 10;
    Rich.Lines.Add("Assistenza");
    Rich.Lines.Add("Sito: www.qorvane.it oggi");
  }
  TRichEdit Rich{this};
};

// The character format at a character of a line.
QTextCharFormat FormatoA(QTextEdit* q, int riga, int colonna) {
  QTextCursor c(q->document()->findBlockByNumber(riga));
  // charFormat() describes the character before the cursor, hence the + 1. Columns count from 0:
  // in the second line the address covers 6 to 19, so column 8 falls inside it, while 2 and 22
  // fall in the words around it.
  c.setPosition(c.block().position() + colonna + 1);
  return c.charFormat();
}

TEST(QtRichEdit, LinksAreShownAndAClickOnOneReachesTheHandler) {
  TFormRichQt f;
  f.Rich.AutoURLDetect = true;
  std::vector<std::string> aperti;
  f.Rich.OnURLClick = [&](TObject*, const std::string& u) { aperti.push_back(u); };
  f.Show();
  Attendi();
  auto* q = qobject_cast<QTextEdit*>(WidgetOf(f.Rich));
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(qtb::ShownAsPlainArea(f.Rich));
  EXPECT_TRUE(FormatoA(q, 1, 8).isAnchor());
  EXPECT_EQ(FormatoA(q, 1, 8).anchorHref().toStdString(), "www.qorvane.it");
  EXPECT_FALSE(FormatoA(q, 1, 2).isAnchor());
  EXPECT_FALSE(FormatoA(q, 1, 22).isAnchor());
  // A click in the middle of the link, then one on plain text.
  QTextCursor c(q->document()->findBlockByNumber(1));
  c.setPosition(c.block().position() + 10);
  QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, q->cursorRect(c).center());
  // Counted from the start of the line again, not from the previous click, so this lands in
  // "Sito".
  c.setPosition(c.block().position() + 2);
  QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, q->cursorRect(c).center());
  Attendi();
  EXPECT_EQ(aperti, std::vector<std::string>{"www.qorvane.it"});
  f.Hide();
}

TEST(QtRichEdit, ZoomScalesTheShownFontsOnly) {
  TFormRichQt f;
  f.Show();
  Attendi();
  auto* q = qobject_cast<QTextEdit*>(WidgetOf(f.Rich));
  ASSERT_NE(q, nullptr);
  const double prima = FormatoA(q, 0, 1).font().pointSizeF();
  EXPECT_DOUBLE_EQ(prima, 10.0);
  f.Rich.Zoom = 60;
  f.Rich.Changed();
  Attendi();
  // 60 percent of 10 points is 6, while the font size stored in the control's paragraphs must
  // remain 10.
  EXPECT_DOUBLE_EQ(FormatoA(q, 0, 1).font().pointSizeF(), 6.0);
  EXPECT_EQ(f.Rich.Paragraphs()[0][0].Font.Size, 10);
  EXPECT_FALSE(FormatoA(q, 1, 8).isAnchor());  // no links without detection
  f.Hide();
}

}  // namespace QtRichEdit_test
