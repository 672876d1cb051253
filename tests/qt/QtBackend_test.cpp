// The Qt backend on the offscreen platform: a form with every kind of control is shown as widgets;
// what a user does on the widgets reaches the controls (and their events), and what handlers and
// code change on the controls reaches the widgets.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <set>
#include <stdexcept>
#include <memory>
#include <new>

#include "archive/qoPasswoForm.h"
#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "shell/qoSysAziForm.h"
#include "shell/qoCpxPerForm.h"
#include "archive/qoParUlt.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qoFattm1.h"
#include "archive/qoglFatt.h"
#include "archive/qoTestDoc.h"
#include "support/TestEnv.h"

using qtb::WidgetOf;
using qtb::WindowOf;

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    backend_ = CreaBackendQt(argc, argv);
    SetUiBackend(backend_.get());
  }
  void TearDown() override {
    SetUiBackend(nullptr);
    backend_.reset();
  }

 private:
  std::unique_ptr<TUiBackend> backend_;
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

template <class W>
W* As(const TControl& c) {
  return qobject_cast<W*>(WidgetOf(c));
}

void Pump(int ms = 20) { QTest::qWait(ms); }

// Runs f from the event loop once the next modal loop is running.
void Later(int ms, std::function<void()> f) { QTimer::singleShot(ms, qApp, std::move(f)); }

// Works a dialog of kind D as soon as one is shown. A loaded machine can take seconds to show a
// file dialog: giving up early would leave it open and the test waiting for ever.
template <class D>
void WhenShown(std::function<void(D*)> f, int tries = 2000) {
  QTimer::singleShot(30, qApp, [f, tries] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) {
        f(d);
        return;
      }
    if (tries > 0) WhenShown<D>(f, tries - 1);
  });
}

class TFormProva : public TForm {
 public:
  TFormProva() : TForm("TFormProva") {
    Caption = "Prova dei controlli";
    Menu = &MainMenu1;
    SetClientSize(700, 520);
    Label1.Caption = "&Nome:";
    Label1.SetBounds(8, 8, 60, 13);
    Label1.AutoSize = false;
    Edit1.SetBounds(70, 4, 150, 21);
    Edit1.Hint = "Il nome|Scrivere il nome";
    Memo1.SetBounds(230, 4, 150, 60);
    Button1.Caption = "&Ok";
    Button1.SetBounds(390, 4, 75, 25);
    Button1.Default = true;
    Button2.Caption = "Annulla";
    Button2.SetBounds(470, 4, 75, 25);
    Button2.Cancel = true;
    Speed1.Caption = "S";
    Speed1.SetBounds(550, 4, 23, 22);
    Speed1.GroupIndex = 1;
    Check1.Caption = "Attivo";
    Check1.SetBounds(8, 70, 97, 17);
    Radio1.Caption = "Uno";
    Radio1.SetBounds(8, 90, 80, 17);
    Radio1.Checked = true;
    Radio2.Caption = "Due";
    Radio2.SetBounds(90, 90, 80, 17);
    Group1.Caption = "Gruppo";
    Group1.SetBounds(8, 110, 180, 80);
    InGroup.Caption = "Dentro";
    InGroup.SetBounds(10, 20, 80, 13);
    RadioGroup1.Caption = "Scelta";
    RadioGroup1.SetBounds(200, 110, 180, 80);
    RadioGroup1.Items = {"Rosso", "Verde", "Blu"};
    Combo1.SetBounds(390, 40, 145, 21);
    Combo1.Style = csDropDownList;
    Combo1.Items = {"Gennaio", "Febbraio", "Marzo"};
    List1.SetBounds(390, 70, 120, 80);
    List1.Items = {"a", "b", "c"};
    CheckList1.SetBounds(520, 70, 120, 80);
    CheckList1.Items = {"x", "y", "z"};
    Panel1.Caption = "Pannello";
    Panel1.SetBounds(8, 200, 180, 60);
    Gradient1.SetBounds(0, 0, 180, 20);
    Bevel1.SetBounds(200, 200, 50, 50);
    Image1.SetBounds(260, 200, 48, 48);
    Image1.StockIcon = siWarning;
    Bit1.Kind = bkOK;
    Bit1.Caption = "Conferma";
    Bit1.SetBounds(590, 4, 100, 25);
    Image2.SetBounds(440, 200, 40, 40);
    Image2.Stretch = true;
    Image2.Picture = std::make_shared<TPicture>();
    {
      TBitmap bmp(4, 4);
      bmp.Canvas().Brush.Color = clBlue;
      bmp.Canvas().FillRect(Rect(0, 0, 4, 4));
      Image2.Picture->Assign(bmp);
    }
    Paint1.SetBounds(320, 200, 60, 40);
    Paint1.OnPaint = [this](TObject*) {
      ++paints;
      Paint1.Canvas->Brush.Color = clRed;
      Paint1.Canvas->FillRect(Rect(0, 0, 10, 10));
    };
    Shape1.SetBounds(390, 200, 40, 40);
    Shape1.Shape = stCircle;
    Pages1.SetBounds(8, 270, 300, 140);
    Sheet1.Caption = "Primo";
    Sheet2.Caption = "&Secondo";
    OnSheet2.SetBounds(10, 10, 100, 21);
    Tree1.SetBounds(320, 270, 150, 140);
    Radice = Tree1.Items.AddChild(nullptr, "Radice");
    Figlio = Tree1.Items.AddChild(Radice, "Figlio");
    Radice->Expanded = true;
    Progress1.SetBounds(480, 270, 150, 17);
    Progress1.Position = 40;
    Spin1.SetBounds(480, 300, 80, 22);
    Spin1.MinValue = 0;
    Spin1.MaxValue = 10;
    Spin1.Value = 5;
    Date1.SetBounds(480, 330, 130, 21);
    Date1.Date = EncodeDate(2024, 3, 15);
    Grid1.SetBounds(8, 415, 400, 80);
    Grid1.ColCount = 4;
    Grid1.RowCount = 20;
    Grid1.ColWidths(0) = 30;
    for (int r = 1; r < 20; ++r) Grid1.Cells(1, r) = "R" + std::to_string(r);
    Grid1.Cells(1, 0) = "Titolo";
    Tool1.Align = alNone;
    Tool1.ShowCaptions = true;
    Tool1.ButtonWidth = 40;
    Tool1.SetBounds(550, 30, 140, 29);
    ToolA.Caption = "Nuovo";
    ToolSep.Style = tbsSeparator;
    ToolB.Caption = "Apri";
    Tool1.Realign();
    File1 = MainMenu1.Items.Add("&File");
    Apri1 = File1->Add("&Apri");
    Apri1->ShortCut = ShortCut('O', scCtrl);
    Esci1 = File1->Add("&Esci");
    Popup1.Items.Add("Copia");
    Edit1.PopupMenu = &Popup1;
    Status1.SimplePanel = true;
    Status1.SimpleText = "Pronto";
    Realign();
  }
  TMainMenu MainMenu1{this};
  TPopupMenu Popup1{this};
  TMenuItem *File1, *Apri1, *Esci1;
  TToolBar Tool1{this};
  TToolButton ToolA{&Tool1};
  TToolButton ToolSep{&Tool1};
  TToolButton ToolB{&Tool1};
  TStatusBar Status1{this};
  TLabel Label1{this};
  TEdit Edit1{this};
  TMemo Memo1{this};
  TButton Button1{this};
  TButton Button2{this};
  TSpeedButton Speed1{this};
  TCheckBox Check1{this};
  TRadioButton Radio1{this};
  TRadioButton Radio2{this};
  TGroupBox Group1{this};
  TLabel InGroup{&Group1};
  TRadioGroup RadioGroup1{this};
  TComboBox Combo1{this};
  TListBox List1{this};
  TCheckListBox CheckList1{this};
  TPanel Panel1{this};
  TGradient Gradient1{&Panel1};
  TBevel Bevel1{this};
  TImage Image1{this};
  TImage Image2{this};
  TBitBtn Bit1{this};
  TPaintBox Paint1{this};
  TShape Shape1{this};
  TPageControl Pages1{this};
  TTabSheet Sheet1{&Pages1};
  TTabSheet Sheet2{&Pages1};
  TEdit OnSheet2{&Sheet2};
  TTreeView Tree1{this};
  TTreeNode *Radice, *Figlio;
  TProgressBar Progress1{this};
  TSpinEdit Spin1{this};
  TDateTimePicker Date1{this};
  TStringGrid Grid1{this};
  int paints = 0;
};

class QtBackendTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Application->OnException = [this](const std::string& m) { errors.push_back(m); };
    f = std::make_unique<TFormProva>();
    f->Show();
    Pump();
  }
  void TearDown() override {
    f.reset();
    Pump();
    InstallaGestoreEccezioni();
    QorTest::TearDown();
  }
  // Counts the firings of an event.
  TNotifyEvent Count(int& n) {
    return [&n](TObject*) { ++n; };
  }
  std::unique_ptr<TFormProva> f;
  std::vector<std::string> errors;
};

// ---------------------------------------------------------------- what is shown

TEST_F(QtBackendTest, EveryControlHasAWidgetAtItsPlaceWithItsLook) {
  QWidget* win = WindowOf(*f);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->isVisible());
  EXPECT_EQ(win->windowTitle(), QStringLiteral("Prova dei controlli"));
  // The client area is the form's, below the menu bar.
  QWidget* host = As<QLabel>(f->Label1)->parentWidget();
  EXPECT_EQ(host->size(), QSize(f->ClientWidth(), f->ClientHeight()));
  EXPECT_EQ(win->findChild<QMenuBar*>()->actions().size(), 1);

  for (TControl* c : std::initializer_list<TControl*>{
           &f->Label1, &f->Edit1, &f->Memo1, &f->Button1, &f->Speed1, &f->Check1, &f->Radio1, &f->Group1,
           &f->RadioGroup1, &f->Combo1, &f->List1, &f->CheckList1, &f->Panel1, &f->Bevel1, &f->Image1, &f->Paint1,
           &f->Shape1, &f->Pages1, &f->Tree1, &f->Progress1, &f->Spin1, &f->Date1, &f->Grid1, &f->Tool1,
           &f->ToolA, &f->Status1}) {
    QWidget* w = WidgetOf(*c);
    ASSERT_NE(w, nullptr) << c->Caption;
    EXPECT_EQ(w->geometry(), QRect(c->Left, c->Top, c->Width, c->Height)) << w->metaObject()->className();
    EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
  }
  // Children sit in their parent's widget, in the parent's coordinates; an auto-sized label is as
  // wide as its text.
  EXPECT_EQ(WidgetOf(f->InGroup)->parentWidget(), WidgetOf(f->Group1));
  EXPECT_EQ(WidgetOf(f->InGroup)->pos(), QPoint(10, 20));
  EXPECT_EQ(WidgetOf(f->InGroup)->width(), WidgetOf(f->InGroup)->sizeHint().width());
  EXPECT_EQ(WidgetOf(f->Gradient1)->geometry(), QRect(0, 0, 180, 20));

  EXPECT_EQ(As<QLabel>(f->Label1)->text(), QStringLiteral("Nome:"));
  EXPECT_EQ(As<QPushButton>(f->Button1)->text(), QStringLiteral("&Ok"));
  EXPECT_TRUE(As<QPushButton>(f->Button1)->isDefault());
  EXPECT_EQ(WidgetOf(f->Edit1)->toolTip(), QStringLiteral("Il nome"));
  EXPECT_TRUE(As<QRadioButton>(f->Radio1)->isChecked());
  EXPECT_EQ(As<QComboBox>(f->Combo1)->count(), 3);
  EXPECT_EQ(As<QListWidget>(f->CheckList1)->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(As<QProgressBar>(f->Progress1)->value(), 40);
  EXPECT_EQ(As<QSpinBox>(f->Spin1)->value(), 5);
  EXPECT_EQ(As<QDateTimeEdit>(f->Date1)->date(), QDate(2024, 3, 15));
  auto* tree = As<QTreeWidget>(f->Tree1);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Figlio"));
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  auto* tabs = WidgetOf(f->Pages1)->findChild<QTabBar*>();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("&Secondo"));
  EXPECT_TRUE(WidgetOf(f->Sheet1)->isVisible());
  EXPECT_FALSE(WidgetOf(f->Sheet2)->isVisible());
  EXPECT_EQ(WidgetOf(f->ToolA)->geometry().left(), 0);
  EXPECT_EQ(qobject_cast<QToolButton*>(WidgetOf(f->ToolB))->text(), QStringLiteral("Apri"));

  // Windows fonts map to installed families; sizes are points at 96 dpi.
  QFont font = WidgetOf(f->Edit1)->font();
  EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(font.pixelSize(), 11);
  // Colours 0x00BBGGRR, system colours resolved by the layer.
  EXPECT_EQ(WidgetOf(f->Edit1)->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtBackendTest, DrawnControlsPaintThroughTheCanvas) {
  int drawn = 0;
  bool hadCanvas = true;
  f->Grid1.OnDrawCell = [&](TObject*, int c, int r, TRect rc, TGridDrawState) {
    ++drawn;
    hadCanvas = hadCanvas && f->Grid1.Canvas;
    if (c == 2 && r == 1) {
      f->Grid1.Canvas->Brush.Color = clLime;
      f->Grid1.Canvas->FillRect(rc);
    }
  };
  f->Grid1.Invalidate();
  QImage img = WindowOf(*f)->grab().toImage();
  EXPECT_GT(drawn, 0);
  EXPECT_TRUE(hadCanvas);
  EXPECT_GT(f->paints, 0);
  // The lime cell shows where the grid's cell (2, 1) is.
  auto* grid = As<QAbstractScrollArea>(f->Grid1);
  TRect rc = f->Grid1.CellRect(2, 1);
  QPoint at = grid->viewport()->mapTo(WindowOf(*f), QPoint(rc.Left + 5, rc.Top + 5));
  EXPECT_EQ(img.pixelColor(at), QColor(0, 255, 0));
  // The paint box drew its red square; the picture is stretched over its control.
  QPoint pb = WidgetOf(f->Paint1)->mapTo(WindowOf(*f), QPoint(3, 3));
  EXPECT_EQ(img.pixelColor(pb), QColor(255, 0, 0));
  QPoint pic = WidgetOf(f->Image2)->mapTo(WindowOf(*f), QPoint(35, 35));
  EXPECT_EQ(img.pixelColor(pic), QColor(0, 0, 255));
  // Stock symbols and kinds of bitmap buttons show the style's pictures.
  QPoint warn = WidgetOf(f->Image1)->mapTo(WindowOf(*f), QPoint(24, 24));
  EXPECT_NE(img.pixelColor(warn), WidgetOf(f->Image1)->palette().color(QPalette::Window));
  EXPECT_FALSE(As<QPushButton>(f->Bit1)->icon().isNull());
}

// ---------------------------------------------------------------- widget -> control

TEST_F(QtBackendTest, TypingReachesEditsThroughTheirKeyHandlers) {
  int changes = 0;
  f->Edit1.OnChange = Count(changes);
  // A key handler that swallows 'x' and turns 'a' into 'A'.
  f->Edit1.OnKeyPress = [](TObject*, char& k) {
    if (k == 'x') k = 0;
    if (k == 'a') k = 'A';
  };
  auto* le = As<QLineEdit>(f->Edit1);
  QTest::keyClicks(le, QStringLiteral("xab"));
  QTest::sendKeyEvent(QTest::Click, le, Qt::Key_Egrave, QStringLiteral("\u00e8"), Qt::NoModifier);
  Pump();
  EXPECT_EQ(f->Edit1.Text, "Ab\xE8");
  EXPECT_EQ(le->text(), QStringLiteral("Ab\u00e8"));
  EXPECT_EQ(changes, 3);

  // The layer's rules come back to the widget: upper case.
  f->Edit1.OnKeyPress = nullptr;
  f->Edit1.CharCase = ecUpperCase;
  QTest::keyClicks(le, QStringLiteral("cd"));
  EXPECT_EQ(f->Edit1.Text, "AB\xC8" "CD");
  EXPECT_EQ(le->text(), QStringLiteral("AB\u00c8CD"));

  auto* memo = As<QPlainTextEdit>(f->Memo1);
  QTest::keyClicks(memo, QStringLiteral("uno"));
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, QStringLiteral("due"));
  EXPECT_EQ(f->Memo1.Lines.ToVector(), (std::vector<std::string>{"uno", "due"}));
}

TEST_F(QtBackendTest, KeysGoToTheFormPreviewAndToTheDefaultAndCancelButtons) {
  std::vector<uint16_t> seen;
  f->KeyPreview = true;
  f->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
    seen.push_back(k);
    if (k == VK_F5) k = 0;
  };
  int ok = 0, annulla = 0, edit = 0;
  f->Button1.OnClick = Count(ok);
  f->Button2.OnClick = Count(annulla);
  f->Edit1.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++edit; };
  auto* le = As<QLineEdit>(f->Edit1);
  QTest::keyClick(le, Qt::Key_F5);
  EXPECT_EQ(edit, 0);  // swallowed by the form
  QTest::keyClick(le, Qt::Key_Escape);
  // Enter in a one-line field goes on to the next field, not to the default button.
  f->Edit1.SetFocus();
  QTest::keyClick(le, Qt::Key_Return);
  EXPECT_EQ(f->ActiveControl, &f->Memo1);
  EXPECT_EQ(ok, 0);
  // In a list it confirms the window with its default button.
  QTest::keyClick(WidgetOf(f->List1), Qt::Key_Return);
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_F5, VK_ESCAPE, VK_RETURN, VK_RETURN}));
  EXPECT_EQ(edit, 2);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(annulla, 1);
}

// A window opens with the focus in its first field even when its button bar comes first in tab
// order (the company data window at the first start): a blank typed at once is text, never a click
// on "OK"; Enter goes from field to field; Alt+F4 asks the form as its close box does.
TEST_F(QtBackendTest, TheFirstFieldHasTheFocusAndAltF4ClosesAsTheCloseBox) {
  TFormSysAzi a;
  bool confermato = false;
  a.BitBtn_Ok.OnClick = [&](TObject*) { confermato = true; };
  a.Show();
  Pump();
  WindowOf(a)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(a)));
  Pump();
  EXPECT_EQ(a.ActiveControl, &a.EditRiga[0]);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(a.EditRiga[0]));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rossi Mario"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Pump();
  EXPECT_EQ(a.EditRiga[0].Text, "Rossi Mario");
  EXPECT_EQ(a.ActiveControl, &a.EditRiga[1]);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(a.EditRiga[1]));
  EXPECT_FALSE(confermato);
  int chieste = 0;
  a.OnCloseQuery = [&](TObject*, bool& puo) {
    ++chieste;
    puo = chieste > 1;
  };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
  Pump();
  EXPECT_EQ(chieste, 1);
  EXPECT_TRUE(a.Visible);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
  Pump();
  EXPECT_EQ(chieste, 2);
  EXPECT_FALSE(a.Visible);
  EXPECT_FALSE(confermato);
}

TEST_F(QtBackendTest, ClicksReachButtonsChecksRadiosAndGroups) {
  int clicks = 0, checks = 0, group = 0, speed = 0, tool = 0;
  f->Button1.OnClick = Count(clicks);
  f->Check1.OnClick = Count(checks);
  f->RadioGroup1.OnClick = Count(group);
  f->Speed1.OnClick = Count(speed);
  f->ToolB.OnClick = Count(tool);
  QTest::mouseClick(WidgetOf(f->Button1), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  QTest::mouseClick(WidgetOf(f->Check1), Qt::LeftButton, {}, QPoint(7, 8));
  EXPECT_TRUE(f->Check1.Checked);
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(As<QCheckBox>(f->Check1)->isChecked());

  QTest::mouseClick(WidgetOf(f->Radio2), Qt::LeftButton, {}, QPoint(7, 8));
  EXPECT_TRUE(f->Radio2.Checked);
  EXPECT_FALSE(f->Radio1.Checked);
  EXPECT_FALSE(As<QRadioButton>(f->Radio1)->isChecked());

  auto buttons = WidgetOf(f->RadioGroup1)->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(7, buttons[1]->height() / 2));
  EXPECT_EQ(f->RadioGroup1.ItemIndex, 1);
  EXPECT_EQ(group, 1);

  QTest::mouseClick(WidgetOf(f->Speed1), Qt::LeftButton);
  EXPECT_TRUE(f->Speed1.Down);
  EXPECT_EQ(speed, 1);
  QTest::mouseClick(WidgetOf(f->ToolB), Qt::LeftButton);
  EXPECT_EQ(tool, 1);

  // Labels, panels and the form take clicks from the mouse.
  int label = 0, panel = 0;
  f->Label1.OnClick = Count(label);
  f->Panel1.OnClick = Count(panel);
  QTest::mouseClick(WidgetOf(f->Label1), Qt::LeftButton);
  QTest::mouseClick(WidgetOf(f->Panel1), Qt::LeftButton, {}, QPoint(100, 40));
  EXPECT_EQ(label, 1);
  EXPECT_EQ(panel, 1);
  // A disabled control does nothing.
  f->Button1.Enabled = false;
  f->Changed();
  Pump();
  EXPECT_FALSE(WidgetOf(f->Button1)->isEnabled());
  QTest::mouseClick(WidgetOf(f->Button1), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtBackendTest, ANameTypedOverAChosenItemOfAnEditableComboKeepsItsOrder) {
  f->Combo1.Style = csDropDown;
  f->Combo1.ItemIndex = 0;
  f->Combo1.Changed();
  Pump();
  auto* cb = As<QComboBox>(f->Combo1);
  ASSERT_NE(cb->lineEdit(), nullptr);
  cb->lineEdit()->setFocus();
  cb->lineEdit()->selectAll();
  // The first letter leaves the chosen item: the rest must follow it, not go before it.
  QTest::keyClicks(cb->lineEdit(), QStringLiteral("Varie"));
  Pump();
  EXPECT_EQ(f->Combo1.Text, "Varie");
  EXPECT_EQ(cb->currentText(), QStringLiteral("Varie"));
  // An upper-case combo gives the widget the cased text back.
  f->Combo1.CharCase = ecUpperCase;
  QTest::keyClicks(cb->lineEdit(), QStringLiteral("x"));
  Pump();
  EXPECT_EQ(f->Combo1.Text, "VARIEX");
  EXPECT_EQ(cb->currentText(), QStringLiteral("VARIEX"));
}

TEST_F(QtBackendTest, ListsCombosTreesAndPagesReportTheUsersChoice) {
  int combo = 0, list = 0, check = 0, tree = 0, page = 0;
  f->Combo1.OnSelect = Count(combo);
  f->List1.OnClick = Count(list);
  f->CheckList1.OnClickCheck = Count(check);
  f->Tree1.OnChange = [&](TObject*, TTreeNode*) { ++tree; };
  f->Pages1.OnChange = Count(page);

  auto* cb = As<QComboBox>(f->Combo1);
  cb->setFocus();
  QTest::keyClick(cb, Qt::Key_Down);
  EXPECT_EQ(f->Combo1.ItemIndex, 0);
  EXPECT_EQ(f->Combo1.Text, "Gennaio");
  EXPECT_EQ(combo, 1);

  auto* lw = As<QListWidget>(f->List1);
  QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, lw->visualItemRect(lw->item(2)).center());
  EXPECT_EQ(f->List1.ItemIndex, 2);
  EXPECT_EQ(list, 1);

  auto* cl = As<QListWidget>(f->CheckList1);
  cl->item(1)->setCheckState(Qt::Checked);  // what a click on the box does
  EXPECT_TRUE(f->CheckList1.Checked(1));
  EXPECT_EQ(check, 1);

  auto* tw = As<QTreeWidget>(f->Tree1);
  QTreeWidgetItem* child = tw->topLevelItem(0)->child(0);
  QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, tw->visualItemRect(child).center());
  EXPECT_EQ(f->Tree1.Selected, f->Figlio);
  EXPECT_EQ(tree, 1);
  tw->collapseItem(tw->topLevelItem(0));
  EXPECT_FALSE(f->Radice->Expanded);

  // Tabs: a refusal of OnChanging keeps the page, and the tab goes back.
  auto* tabs = WidgetOf(f->Pages1)->findChild<QTabBar*>();
  f->Pages1.OnChanging = [](TObject*, bool& allow) { allow = false; };
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(f->Pages1.ActivePageIndex(), 0);
  EXPECT_EQ(tabs->currentIndex(), 0);
  f->Pages1.OnChanging = nullptr;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(f->Pages1.ActivePageIndex(), 1);
  EXPECT_EQ(page, 1);
  EXPECT_TRUE(WidgetOf(f->OnSheet2)->isVisible());
  EXPECT_FALSE(WidgetOf(f->Sheet1)->isVisible());
}

// A caption typed in place reaches the tree as the user's edit, only when the tree is editable.
TEST_F(QtBackendTest, ATreeCaptionEditedInPlace) {
  std::vector<std::string> visti;
  f->Tree1.OnEdited = [&](TObject*, TTreeNode*, std::string& s) { visti.push_back(s); };
  auto* tw = As<QTreeWidget>(f->Tree1);
  QTreeWidgetItem* child = tw->topLevelItem(0)->child(0);
  EXPECT_FALSE(child->flags() & Qt::ItemIsEditable);
  f->Tree1.ReadOnly = false;
  f->Tree1.Changed();
  Pump();
  child = tw->topLevelItem(0)->child(0);
  EXPECT_TRUE(child->flags() & Qt::ItemIsEditable);
  child->setText(0, QStringLiteral("Rinominato"));  // what the in-place editor does on Enter
  Pump();
  EXPECT_EQ(f->Figlio->Text, "Rinominato");
  EXPECT_EQ(visti, (std::vector<std::string>{"Rinominato"}));
}

TEST_F(QtBackendTest, AGridColumnOrRowIsDraggedByItsFixedCell) {
  f->Grid1.Options |= goColMoving | goRowMoving;
  f->Grid1.Cells(2, 0) = "Due";
  f->Grid1.Cells(3, 0) = "Tre";
  f->Grid1.Cells(1, 3) = "R3";
  Pump();
  auto* grid = As<QAbstractScrollArea>(f->Grid1);
  TRect da = f->Grid1.CellRect(2, 0), a = f->Grid1.CellRect(3, 0);
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(da.Left + 10, da.Top + 5));
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(a.Left + 10, a.Top + 5));
  Pump();
  EXPECT_EQ(f->Grid1.Cells(3, 0), "Due");
  EXPECT_EQ(f->Grid1.Cells(2, 0), "Tre");
  da = f->Grid1.CellRect(0, 3);
  a = f->Grid1.CellRect(0, 1);
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(da.Left + 5, da.Top + 5));
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(a.Left + 5, a.Top + 5));
  Pump();
  EXPECT_EQ(f->Grid1.Cells(1, 1), "R3");
  EXPECT_EQ(f->Grid1.Cells(1, 2), "R1");
}

TEST_F(QtBackendTest, SpinDateAndGridFollowTheUser) {
  int spin = 0, date = 0, selects = 0, topLeft = 0;
  f->Spin1.OnChange = Count(spin);
  f->Date1.OnChange = Count(date);
  f->Grid1.OnClick = Count(selects);
  f->Grid1.OnTopLeftChanged = Count(topLeft);

  auto* sb = As<QSpinBox>(f->Spin1);
  QTest::keyClick(sb, Qt::Key_Up);
  EXPECT_EQ(f->Spin1.Value, 6);
  EXPECT_EQ(spin, 1);

  auto* de = As<QDateTimeEdit>(f->Date1);
  de->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(de, Qt::Key_Up);
  EXPECT_EQ(f->Date1.Date, EncodeDate(2024, 3, 16));
  EXPECT_EQ(date, 1);

  auto* grid = As<QAbstractScrollArea>(f->Grid1);
  TRect rc = f->Grid1.CellRect(2, 2);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(rc.Left + 5, rc.Top + 5));
  EXPECT_EQ(f->Grid1.Col, 2);
  EXPECT_EQ(f->Grid1.Row, 2);
  EXPECT_EQ(selects, 1);
  // Down to a row below the visible ones scrolls the grid.
  for (int i = 0; i < 10; ++i) QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(f->Grid1.Row, 12);
  EXPECT_GT(f->Grid1.TopRow, 1);
  EXPECT_GT(topLeft, 0);
  TRect cur = f->Grid1.CellRect(2, 12);
  EXPECT_GT(cur.Height(), 0);
  EXPECT_LE(cur.Bottom, grid->viewport()->height());

  // An editable grid takes typing into the current cell.
  std::string edited;
  f->Grid1.Options |= goEditing;
  f->Grid1.OnSetEditText = [&](TObject*, int, int, const std::string& v) { edited = v; };
  QTest::keyClicks(grid, QStringLiteral("7"));
  QWidget* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("5"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(f->Grid1.Cells(2, 12), "75");
  EXPECT_EQ(edited, "75");
}

// Delivers a key as the platform does: to the focused widget, press then release, every event
// built at the same address as the one before it.
void Batti(int key, const QString& text = {}) {
  alignas(QKeyEvent) static unsigned char posto[sizeof(QKeyEvent)];
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    auto* ev = new (posto) QKeyEvent(t, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, ev);
    ev->~QKeyEvent();
  }
  Pump(5);
}
void Digita(const QString& s) {
  for (QChar ch : s) Batti(ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_A + (ch.toLower().unicode() - 'a'), ch);
}

// Typing after Enter: the handlers move the current cell (as the entry windows do on Enter), the
// editor closes and the focus goes up to the grid; the next key typed starts editing the new cell
// with that key. The same from a cell the program moved to while nobody edited. Tab in a grid with
// goTabs moves to the next cell and keeps the focus.
TEST_F(QtBackendTest, GridsStartEditingOnTheFirstKeyTypedWhereverTheCellCameFrom) {
  TStringGrid& g = f->Grid1;
  g.Options |= goEditing | goTabs;
  g.OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
    if (k != VK_RETURN) return;
    if (g.Row + 1 < g.RowCount) g.Row = g.Row + 1;
    k = 0;
  };
  WindowOf(*f)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(*f)));
  auto* grid = As<QAbstractScrollArea>(f->Grid1);
  TRect rc = g.CellRect(2, 1);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(rc.Left + 5, rc.Top + 5));
  Pump();
  Digita(QStringLiteral("12"));
  Batti(Qt::Key_Return);
  EXPECT_EQ(g.Row, 2);
  Digita(QStringLiteral("34"));
  Batti(Qt::Key_Return);
  Digita(QStringLiteral("5"));
  EXPECT_EQ(g.Cells(2, 1), "12");
  EXPECT_EQ(g.Cells(2, 2), "34");
  EXPECT_EQ(g.Cells(2, 3), "5");
  Batti(Qt::Key_Return);
  // The program moves the cell while nobody edits: the first key still starts the editing.
  g.Col = 3;
  g.Row = 6;
  Pump();
  Digita(QStringLiteral("ab"));
  Batti(Qt::Key_Return);
  EXPECT_EQ(g.Cells(3, 6), "ab");
  // Tab goes to the next cell (the next row after the last column) and the grid keeps the focus.
  g.OnKeyDown = nullptr;
  g.Col = 3;
  g.Row = 8;
  Pump();
  Digita(QStringLiteral("x"));
  Batti(Qt::Key_Tab);
  EXPECT_EQ(g.Col, 1);
  EXPECT_EQ(g.Row, 9);
  EXPECT_EQ(f->ActiveControl, &g);
  Digita(QStringLiteral("y"));
  Batti(Qt::Key_Tab);
  EXPECT_EQ(g.Col, 2);
  EXPECT_EQ(g.Cells(3, 8), "x");
  EXPECT_EQ(g.Cells(1, 9), "y");
  EXPECT_EQ(f->ActiveControl, &g);
}

TEST_F(QtBackendTest, MenusPopupsAndTheCloseBox) {
  int apri = 0, file = 0, popup = 0;
  f->Apri1->OnClick = Count(apri);
  f->File1->OnClick = Count(file);
  f->Popup1.OnPopup = Count(popup);
  QMenuBar* bar = WindowOf(*f)->findChild<QMenuBar*>();
  QMenu* menu = bar->actions().at(0)->menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  // Opening the menu clicks "File" (handlers get the items ready), choosing an item clicks it.
  f->File1->OnClick = [&](TObject*) {
    ++file;
    f->Esci1->Enabled = false;
  };
  // A click on the menu bar opens the menu (the form's own mouse handling leaves the bar alone).
  Later(100, [] {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
  });
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(0)).center());
  Pump(150);
  EXPECT_EQ(file, 1);
  EXPECT_FALSE(menu->actions().at(1)->isEnabled());
  menu->actions().at(0)->trigger();
  EXPECT_EQ(apri, 1);

  // The right button opens the control's popup menu.
  Later(100, [] {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
  });
  QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), WidgetOf(f->Edit1)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(WidgetOf(f->Edit1), &ev);
  EXPECT_EQ(popup, 1);
  EXPECT_EQ(f->Popup1.PopupComponent, &f->Edit1);

  // The close box asks the form; a refusal keeps it.
  int closes = 0;
  bool allow = false;
  f->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  f->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  WindowOf(*f)->close();
  Pump();
  EXPECT_TRUE(f->Visible);
  EXPECT_TRUE(WindowOf(*f)->isVisible());
  allow = true;
  WindowOf(*f)->close();
  Pump();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(f->Visible);
  EXPECT_FALSE(WindowOf(*f)->isVisible());
}

// The bar is synced after every user action: what changed in the items reaches the actions, an
// unchanged menu is left alone, and a check the toolkit toggled on its own is put back.
TEST_F(QtBackendTest, MenuBarFollowsItsItemsFromOneSyncToTheNext) {
  TMenuItem* linea = f->File1->AddSeparator();
  TMenuItem* segna = f->File1->Add("Segna");
  segna->Checked = true;
  Application->ProcessMessages();
  QMenu* menu = WindowOf(*f)->findChild<QMenuBar*>()->actions().at(0)->menu();
  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_TRUE(menu->actions().at(2)->isSeparator());
  EXPECT_TRUE(menu->actions().at(2)->isVisible());
  // A separator hidden later goes from the menu too.
  linea->Visible = false;
  f->Changed();
  Application->ProcessMessages();
  menu = WindowOf(*f)->findChild<QMenuBar*>()->actions().at(0)->menu();
  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_FALSE(menu->actions().at(2)->isVisible());
  QAction* apri = menu->actions().at(0);
  QAction* esci = menu->actions().at(1);
  QAction* azione = menu->actions().at(3);
  EXPECT_TRUE(azione->isChecked());
  // A caption that takes "Apri"'s own letter: the later item gives it up for another.
  f->Esci1->Caption = "&Archivia";
  f->Apri1->Enabled = false;
  f->Changed();
  Application->ProcessMessages();
  EXPECT_EQ(apri->text(), QStringLiteral("&Apri"));
  EXPECT_FALSE(apri->isEnabled());
  EXPECT_EQ(StripAccelerator(qtb::FromQ(esci->text())), "Archivia");
  EXPECT_NE(esci->text(), QStringLiteral("&Archivia"));
  EXPECT_EQ(qtb::FromQ(esci->text()), ShownMenuCaption(*f->Esci1));
  // The toolkit unchecks the action; the item still says checked.
  azione->setChecked(false);
  f->Changed();
  Application->ProcessMessages();
  EXPECT_TRUE(azione->isChecked());
  // Back as it was.
  f->Esci1->Caption = "&Esci";
  f->Apri1->Enabled = true;
  segna->Checked = false;
  f->Changed();
  Application->ProcessMessages();
  EXPECT_EQ(esci->text(), QStringLiteral("&Esci"));
  EXPECT_TRUE(apri->isEnabled());
  EXPECT_FALSE(azione->isChecked());
}

TEST_F(QtBackendTest, FocusMovesBothWays) {
  int enter = 0, exit = 0;
  f->Memo1.OnEnter = Count(enter);
  f->Memo1.OnExit = Count(exit);
  WindowOf(*f)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(*f)));
  // The program moves the focus: the widget takes it.
  f->Button1.OnClick = [&](TObject*) { f->Memo1.SetFocus(); };
  QTest::mouseClick(WidgetOf(f->Button1), Qt::LeftButton);
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(f->Memo1));
  // The user moves it: the form's active control follows, with its events.
  WidgetOf(f->Edit1)->setFocus(Qt::MouseFocusReason);
  Pump();
  EXPECT_EQ(f->ActiveControl, &f->Edit1);
  EXPECT_EQ(exit, 1);
}

// The real focus chain follows the layer's tab order: in the login dialog Tab goes from the
// name to the password (not to the OK button of the bar made before them), then to the box and
// the bar's buttons; moving a control's TabOrder moves it in the chain too.
TEST_F(QtBackendTest, TabFollowsTheTabOrderOfTheControls) {
  TFormPassWord pw;
  pw.Show();
  Pump();
  WindowOf(pw)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(pw)));
  WidgetOf(pw.Edit_Nome)->setFocus(Qt::OtherFocusReason);
  Pump();
  std::vector<TWinControl*> visti;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pump();
    visti.push_back(pw.ActiveControl);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*pw.ActiveControl));
  }
  EXPECT_EQ(visti, (std::vector<TWinControl*>{&pw.Edit_Password, &pw.CheckBox_Amministratore, &pw.BitBtn_Ok,
                                              &pw.BitBtn_Annulla}));
  pw.CheckBox_Amministratore.TabOrder = 0;
  Pump();
  WidgetOf(pw.BitBtn_Annulla)->setFocus(Qt::OtherFocusReason);
  Pump();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  Pump();
  EXPECT_EQ(pw.ActiveControl, &pw.CheckBox_Amministratore);
  pw.Hide();
  Pump();
}

// Every kind of control the layer has gets a mirror of its own, never the plain area that stands
// in for a kind the backend does not know; a program's own subclass gets its base's.
TEST_F(QtBackendTest, EveryKindOfControlHasItsOwnMirror) {
  class TMioEdit : public TEdit {
   public:
    using TEdit::TEdit;
  };
  TForm prova("TFormTipi");
  prova.SetClientSize(400, 300);
  std::vector<std::pair<std::string, TControl*>> fatti;
  for (const TControlKind& k : ControlKinds()) fatti.emplace_back(k.Name, k.Make(prova));
  TMioEdit mio{&prova};
  prova.Show();
  Pump();
  std::set<std::string> nomi;
  for (auto& [nome, c] : fatti) {
    SCOPED_TRACE(nome);
    nomi.insert(nome);
    ASSERT_NE(WidgetOf(*c), nullptr);
    EXPECT_FALSE(qtb::ShownAsPlainArea(*c));
  }
  EXPECT_FALSE(qtb::ShownAsPlainArea(prova));
  EXPECT_FALSE(qtb::ShownAsPlainArea(mio));
  EXPECT_NE(qobject_cast<QLineEdit*>(WidgetOf(mio)), nullptr);
  // The list is the layer's own: the kinds of each unit are there.
  for (const char* n : {"TLabel", "TEdit", "TCheckListBox", "TBitBtn", "TTabSheet", "TToolButton", "TStringGrid"})
    EXPECT_TRUE(nomi.count(n)) << n;
  EXPECT_EQ(nomi.size(), fatti.size());
  prova.Hide();
  Pump();
}

// ---------------------------------------------------------------- control -> widget

TEST_F(QtBackendTest, WhatHandlersChangeIsShownAfterTheEvent) {
  int editChanges = 0, checkClicks = 0, memoChanges = 0, spinChanges = 0, pageChanges = 0, treeChanges = 0;
  f->Edit1.OnChange = Count(editChanges);
  f->Check1.OnClick = Count(checkClicks);
  f->Memo1.OnChange = Count(memoChanges);
  f->Spin1.OnChange = Count(spinChanges);
  f->Pages1.OnChange = Count(pageChanges);
  f->Tree1.OnChange = [&](TObject*, TTreeNode*) { ++treeChanges; };
  f->Button1.OnClick = [&](TObject*) {
    f->Edit1.Text = "Impostato";  // the assignments fire their events once, as on the old platform
    f->Label1.Caption = "Città";
    f->Check1.Checked = true;
    f->Combo1.Items.Add("Aprile");
    f->Combo1.ItemIndex = 3;
    f->List1.Items.Delete(0);
    f->Memo1.Lines = {"riga"};
    f->Grid1.Cells(1, 1) = "Nuovo";
    f->Progress1.Position = 90;
    f->Spin1.Value = 9;
    f->Tree1.Selected = f->Tree1.Items.AddChild(f->Radice, "Altro");
    f->Pages1.ActivePageIndex = 1;
    f->Bevel1.Visible = false;
    f->Memo1.Enabled = false;
    f->Edit1.Color = clYellow;
    f->Edit1.ParentFont = false;
    f->Edit1.Font.Style = fsBold;
    f->Esci1->Caption = "&Chiudi";
    f->Status1.SimpleText = "Fatto";
    f->Caption = "Nuovo titolo";
    f->SetClientSize(720, 540);
  };
  QTest::mouseClick(WidgetOf(f->Button1), Qt::LeftButton);
  EXPECT_EQ(As<QLineEdit>(f->Edit1)->text(), QStringLiteral("Impostato"));
  EXPECT_EQ(As<QLabel>(f->Label1)->text(), QString::fromUtf8("Citt\xC3\xA0"));
  EXPECT_TRUE(As<QCheckBox>(f->Check1)->isChecked());
  EXPECT_EQ(As<QComboBox>(f->Combo1)->currentText(), QStringLiteral("Aprile"));
  EXPECT_EQ(As<QListWidget>(f->List1)->count(), 2);
  EXPECT_EQ(As<QPlainTextEdit>(f->Memo1)->toPlainText(), QStringLiteral("riga"));
  EXPECT_EQ(As<QProgressBar>(f->Progress1)->value(), 90);
  EXPECT_EQ(As<QSpinBox>(f->Spin1)->value(), 9);
  EXPECT_EQ(As<QTreeWidget>(f->Tree1)->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(WidgetOf(f->Pages1)->findChild<QTabBar*>()->currentIndex(), 1);
  EXPECT_TRUE(WidgetOf(f->Bevel1)->isHidden());
  EXPECT_FALSE(WidgetOf(f->Memo1)->isEnabled());
  EXPECT_EQ(WidgetOf(f->Edit1)->palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_TRUE(WidgetOf(f->Edit1)->font().bold());
  QMenu* menu = WindowOf(*f)->findChild<QMenuBar*>()->actions().at(0)->menu();
  EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("&Chiudi"));
  EXPECT_EQ(WindowOf(*f)->windowTitle(), QStringLiteral("Nuovo titolo"));
  EXPECT_EQ(As<QLabel>(f->Label1)->parentWidget()->size(), QSize(720, 540));
  // Each assignment fired its event once (a page assigned fires no OnChange); what the backend then
  // wrote to the widgets fired nothing more.
  EXPECT_EQ(editChanges, 1);
  EXPECT_EQ(checkClicks, 1);
  EXPECT_EQ(memoChanges, 1);
  EXPECT_EQ(spinChanges, 1);
  EXPECT_EQ(pageChanges, 0);
  EXPECT_EQ(treeChanges, 1);
  EXPECT_EQ(As<QTreeWidget>(f->Tree1)->currentItem()->text(0), QStringLiteral("Altro"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtBackendTest, ChangesOutsideEventsAndControlsMadeOrFreedAtRunTime) {
  f->Edit1.Text = "Da codice";
  f->Edit1.Changed();
  Pump();
  EXPECT_EQ(As<QLineEdit>(f->Edit1)->text(), QStringLiteral("Da codice"));

  TLabel* extra = f->Create<TLabel>(&f->Panel1);
  extra->Caption = "Aggiunta";
  extra->SetBounds(5, 25, 80, 13);
  Application->ProcessMessages();
  ASSERT_NE(WidgetOf(*extra), nullptr);
  EXPECT_EQ(WidgetOf(*extra)->parentWidget(), WidgetOf(f->Panel1));
  EXPECT_TRUE(WidgetOf(*extra)->isVisible());
  f->Free(extra);
  Pump();
  EXPECT_EQ(qtb::ActiveBackend()->MirrorOf(extra), nullptr);

  // A user's resize of the window reaches the form: anchors and OnResize follow.
  int resized = 0;
  f->OnResize = Count(resized);
  f->Edit1.Anchors = akLeft | akTop | akRight;
  int w = f->Edit1.Width;
  QWidget* win = WindowOf(*f);
  win->resize(win->width() + 40, win->height());
  Pump();
  EXPECT_EQ(f->ClientWidth(), 740);
  EXPECT_EQ(f->Edit1.Width, w + 40);
  EXPECT_EQ(WidgetOf(f->Edit1)->width(), w + 40);
  EXPECT_EQ(resized, 1);
}

TEST_F(QtBackendTest, HandlersThatFreeTheirControlEndTheEvent) {
  // Each handler frees its control last: nothing of the control may be touched after it.
  auto newGrid = [&] {
    TStringGrid* g = f->Create<TStringGrid>(f.get());
    g->SetBounds(420, 415, 200, 80);
    g->ColCount = 3;
    g->RowCount = 30;
    g->Options |= goEditing;
    Application->ProcessMessages();
    return g;
  };
  auto dblClick = [](QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &e);
  };

  // A double click on an editable grid would open the cell editor after OnDblClick.
  TStringGrid* g = newGrid();
  int handled = 0;
  g->OnDblClick = [&](TObject*) {
    ++handled;
    f->Free(g);
  };
  QPointer<QWidget> vp = As<QAbstractScrollArea>(*g)->viewport();
  TRect rc = g->CellRect(1, 1);
  dblClick(vp, QPoint(rc.Left + 3, rc.Top + 3));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(qtb::ActiveBackend()->MirrorOf(g), nullptr);

  // Page Down selects a row, then would scroll the grid to it.
  g = newGrid();
  g->OnClick = [&](TObject*) {
    ++handled;
    f->Free(g);
  };
  QTest::keyClick(WidgetOf(*g), Qt::Key_PageDown);
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(qtb::ActiveBackend()->MirrorOf(g), nullptr);

  // A double click on a plain control runs OnMouseDown, then OnDblClick.
  TPanel* p = f->Create<TPanel>(f.get());
  p->SetBounds(620, 200, 60, 40);
  Application->ProcessMessages();
  int dbl = 0;
  p->OnDblClick = Count(dbl);
  p->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) {
    if (s & ssDouble) f->Free(p);
  };
  dblClick(WidgetOf(*p), QPoint(5, 5));
  EXPECT_EQ(dbl, 0);

  // A combo box freed as it drops down shows no list.
  TComboBox* c = f->Create<TComboBox>(f.get());
  c->SetBounds(620, 250, 70, 21);
  c->Items = {"uno", "due"};
  Application->ProcessMessages();
  QPointer<QComboBox> cw = As<QComboBox>(*c);
  c->OnDropDown = [&](TObject*) { f->Free(c); };
  cw->showPopup();
  EXPECT_FALSE(cw && cw->view()->isVisible());

  // A popup menu whose items are rebuilt while it is open clicks nothing of the old ones.
  int fresh = 0;
  Later(100, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    f->Popup1.Items.Clear();
    f->Popup1.Items.Add("Incolla", Count(fresh));
    menu->setActiveAction(menu->actions().value(0));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  Later(400, [] {
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
  });
  QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), WidgetOf(f->Edit1)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(WidgetOf(f->Edit1), &ev);
  EXPECT_EQ(fresh, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtBackendTest, ExceptionsOfHandlersStayInTheLayer) {
  f->Button1.OnClick = [](TObject*) { throw std::runtime_error("Guasto nel gestore"); };
  QTest::mouseClick(WidgetOf(f->Button1), Qt::LeftButton);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Guasto nel gestore");
  EXPECT_TRUE(WindowOf(*f)->isVisible());
}

TEST_F(QtBackendTest, TimersFireFromTheEventLoopAndInsideModalLoops) {
  TTimer t;
  t.Interval = 20;
  int fired = 0;
  t.OnTimer = Count(fired);
  QTest::qWait(150);
  EXPECT_GE(fired, 2);
  t.Enabled = false;
  int before = fired;
  QTest::qWait(80);
  EXPECT_EQ(fired, before);
  // With no timer enabled the loop sleeps until something happens.
  EXPECT_FALSE(qtb::ActiveBackend()->TimersArmed());
  t.Enabled = true;
  Pump();
  EXPECT_TRUE(qtb::ActiveBackend()->TimersArmed());
  t.Enabled = false;
  Pump();

  // A timer handler that runs a modal form: other timers go on inside it, the same one does not.
  TTimer closer;
  closer.Interval = 30;
  closer.Enabled = false;
  int inner = 0;
  TForm dlg("TFormDialogo");
  closer.OnTimer = [&](TObject*) {
    if (++inner == 3) {
      closer.Enabled = false;
      dlg.ModalResult = mrOk;
    }
  };
  TTimer opener;
  opener.Interval = 10;
  int opened = 0;
  TModalResult result = mrNone;
  opener.OnTimer = [&](TObject*) {
    ++opened;
    opener.Enabled = false;
    closer.Enabled = true;
    result = dlg.ShowModal();
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return result != mrNone; }, 3000));
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(inner, 3);
}

// ---------------------------------------------------------------- modal forms

TEST_F(QtBackendTest, ModalFormsRunTheirOwnLoopUntilTheirResult) {
  TForm dlg("TFormDialogo");
  dlg.Caption = "Dialogo";
  dlg.SetClientSize(200, 100);
  TButton ok(&dlg);
  ok.Caption = "Ok";
  ok.ModalResult = mrOk;
  ok.SetBounds(10, 10, 75, 25);
  bool modalWhileShown = false;
  Later(50, [&] {
    modalWhileShown = WindowOf(dlg) && WindowOf(dlg)->isModal() && WindowOf(dlg)->isVisible();
    QTest::mouseClick(WidgetOf(ok), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_TRUE(modalWhileShown);
  EXPECT_FALSE(WindowOf(dlg)->isVisible());

  // The close box ends it with mrCancel once OnCloseQuery agrees.
  int asked = 0;
  dlg.OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
  Later(50, [&] { WindowOf(dlg)->close(); });
  Later(100, [&] { WindowOf(dlg)->close(); });
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
}

TEST_F(QtBackendTest, QuestionBoxIsARealDialog) {
  QString text;
  Later(50, [&] {
    TFormDomand* d = nullptr;
    for (TForm* s : Application->ShownForms())
      if (auto* x = dynamic_cast<TFormDomand*>(s)) d = x;
    if (!d) return;
    text = As<QLabel>(d->Label1)->text();
    QTest::mouseClick(WidgetOf(d->Button2_no), Qt::LeftButton);
  });
  EXPECT_EQ(ChiediDomanda("Titolo", "Procedere?", false, true), 2);
  EXPECT_EQ(text, QStringLiteral("Procedere?"));
}

// Esc clicks the cancel button of a window that has one; a modal window without one closes as
// with its close box (asking the form first), message and question boxes included; an ordinary
// window stays; Esc in a cell being edited gives the cell back and closes nothing.
TEST_F(QtBackendTest, EscCancelsOrClosesModalWindows) {
  auto esc = [](QWidget* w) {
    QWidget* to = QApplication::focusWidget();
    QTest::keyClick(to && to->window() == w->window() ? to : w, Qt::Key_Escape);
  };
  TForm dlg("TFormDialogo");
  dlg.SetClientSize(300, 120);
  TEdit edit(&dlg);
  edit.SetBounds(10, 10, 120, 21);
  TButton annulla(&dlg);
  annulla.Caption = "Annulla";
  annulla.SetBounds(10, 60, 75, 25);
  annulla.Cancel = true;
  int annullati = 0;
  annulla.OnClick = [&](TObject*) {
    ++annullati;
    dlg.ModalResult = mrCancel;
  };
  Later(50, [&] { esc(WidgetOf(edit)); });
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  EXPECT_EQ(annullati, 1);

  annulla.Visible = false;  // no cancel button left: Esc is the close box
  int chiesto = 0;
  dlg.OnCloseQuery = [&](TObject*, bool& can) { can = ++chiesto > 1; };
  Later(50, [&] { esc(WindowOf(dlg)); });
  Later(120, [&] { esc(WindowOf(dlg)); });
  // Left open by Esc: ended here with another result, so that the test fails instead of waiting.
  Later(1500, [&] {
    if (dlg.Visible && dlg.ModalResult == mrNone) dlg.ModalResult = mrAbort;
  });
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  Pump(1500);
  EXPECT_EQ(chiesto, 2);
  EXPECT_EQ(annullati, 1);

  // The program's message and question boxes.
  // A box that Esc left open is closed by its button after a while, and counted.
  int rimaste = 0;
  auto escBox = [&] {
    Later(50, [&] {
      for (TForm* s : Application->ShownForms())
        if (auto* d = dynamic_cast<TFormDomand*>(s)) esc(WindowOf(*d));
    });
    Later(1500, [&] {
      for (TForm* s : Application->ShownForms())
        if (auto* d = dynamic_cast<TFormDomand*>(s)) {
          ++rimaste;
          d->Button1_si.Click();
        }
    });
  };
  escBox();
  MostraMessaggio("Letto?");
  Pump(1600);
  EXPECT_EQ(rimaste, 0);
  escBox();
  EXPECT_EQ(ChiediDomanda("", "Procedere?", false, false), 0);
  escBox();
  EXPECT_EQ(ChiediDomanda("", "Procedere?", false, true), 0);
  Pump(1600);
  EXPECT_EQ(rimaste, 0);

  // An ordinary window does not close on Esc; a cell being edited takes its text back.
  f->Button2.Cancel = false;
  f->Grid1.Options |= goEditing;
  f->Grid1.Cells(2, 1) = "prima";
  auto* grid = As<QAbstractScrollArea>(f->Grid1);
  TRect rc = f->Grid1.CellRect(2, 1);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(rc.Left + 5, rc.Top + 5));
  QTest::keyClicks(grid, QStringLiteral("dopo"));
  QWidget* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(f->Grid1.Cells(2, 1), "prima");
  QTest::keyClick(grid, Qt::Key_Escape);
  Pump();
  EXPECT_TRUE(f->Visible);
  EXPECT_TRUE(WindowOf(*f)->isVisible());

  // A modal window without a cancel button, as the document lines: Esc while a cell is typed in
  // gives the cell back and leaves the window open; Esc on the grid with no cell typed in leaves it
  // open too: the lines are left by the window's own buttons or its close box.
  TForm righe("TFormRighe");
  righe.SetClientSize(320, 160);
  TStringGrid g(&righe);
  g.SetBounds(8, 8, 300, 120);
  g.ColCount = 3;
  g.RowCount = 4;
  g.Options |= goEditing;
  g.Cells(1, 1) = "prima";
  int tasti = 0;
  g.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++tasti; };
  bool apertaDopoEsc = false;
  std::string cella;
  Later(50, [&] {
    auto* q = As<QAbstractScrollArea>(g);
    const TRect r = g.CellRect(1, 1);
    QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    QTest::keyClicks(q, QStringLiteral("dopo"));
    QWidget* ed = q->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Escape);
  });
  bool apertaDopoSecondoEsc = false;
  Later(400, [&] {
    apertaDopoEsc = righe.Visible && righe.ModalResult == mrNone;
    cella = g.Cells(1, 1);
    esc(WidgetOf(g));
  });
  Later(1200, [&] { apertaDopoSecondoEsc = righe.Visible && righe.ModalResult == mrNone; });
  Later(2000, [&] {
    if (righe.Visible && righe.ModalResult == mrNone) righe.ModalResult = mrAbort;
  });
  EXPECT_EQ(righe.ShowModal(), mrAbort);
  EXPECT_TRUE(apertaDopoEsc);
  EXPECT_TRUE(apertaDopoSecondoEsc);
  EXPECT_EQ(cella, "prima");
  EXPECT_GT(tasti, 0);
}

// Qt's own dialogs and texts speak Italian, whatever the session's language.
TEST_F(QtBackendTest, QtsOwnTextsAreItalian) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Salva"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("Apri"));
  QString cerca, annulla;
  // The titles of the detail columns show whole ("Dimensione", not "Dimensior").
  QStringList titoli, tagliati;
  TSaveDialog save;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    if (auto* l = d->findChild<QLabel*>(QStringLiteral("lookInLabel"))) cerca = l->text();
    if (auto* b = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
      if (QPushButton* p = b->button(QDialogButtonBox::Cancel)) annulla = p->text();
    if (auto* v = d->findChild<QTreeView*>(QStringLiteral("treeView")))
      for (int i = 0; i < v->header()->count(); ++i) {
        const QString t = v->model()->headerData(i, Qt::Horizontal).toString();
        titoli << t;
        if (v->header()->sectionSize(i) < v->header()->sectionSizeHint(i)) tagliati << t;
      }
    d->reject();
  });
  EXPECT_FALSE(save.Execute());
  EXPECT_TRUE(titoli.contains(QStringLiteral("Dimensione"))) << titoli.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(annulla, QStringLiteral("Annulla"));
  EXPECT_FALSE(cerca.isEmpty());
  EXPECT_NE(cerca, QStringLiteral("Look in:"));
}

TEST_F(QtBackendTest, StandardDialogsAreQtsAndReportTheChoice) {
  std::string cartella = dir + "scelta/";
  ASSERT_TRUE(ForceDirectories(cartella));
  qortest::WriteFileBytes(Cp1252ToUtf8(cartella + "Città.txt"), "x");
  TOpenDialog open;
  open.Filter = "Testo|*.txt|Tutti i file|*.*";
  open.FilterIndex = 2;
  open.InitialDir = cartella;
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    d->selectNameFilter(filters.value(0));
    // selectFile leaves the name box alone while it has the focus, which it may or may not have
    // yet: type the name into the box, as a user would.
    const QString nome = QString::fromUtf8("Citt\xC3\xA0.txt");
    if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      e->setText(nome);
    else
      d->selectFile(nome);
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(filters, (QStringList{"Testo (*.txt)", "Tutti i file (*)"}));
  EXPECT_EQ(open.FileName, cartella + "Città.txt");
  EXPECT_EQ(open.FilterIndex, 1);

  TColorDialog colour;
  WhenShown<QColorDialog>([](QColorDialog* d) {
    d->setCurrentColor(QColor(10, 20, 30));
    d->accept();
  });
  ASSERT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color, RGB(10, 20, 30));

  TOpenDialog refused;
  WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(refused.Execute());
}

// ---------------------------------------------------------------- helpers

TEST(QtConvert, FileFiltersOfTheOldPlatform) {
  struct Case {
    std::string in;
    QStringList out;
  } cases[] = {
      {"Testo|*.txt|Tutti i file|*.*", {"Testo (*.txt)", "Tutti i file (*)"}},
      {"Immagini|*.jpg;*.bmp", {"Immagini (*.jpg *.bmp)"}},
      {"File PDF (*.pdf)|*.pdf", {"File PDF (*.pdf)"}},
      {"", {}},
  };
  for (auto& c : cases) EXPECT_EQ(qtb::FileFilters(c.in), c.out) << c.in;
}

TEST(QtConvert, KeysColoursAndCaptions) {
  EXPECT_EQ(qtb::VirtualKeyOf(Qt::Key_Return), VK_RETURN);
  EXPECT_EQ(qtb::VirtualKeyOf(Qt::Key_F10), VK_F10);
  EXPECT_EQ(qtb::VirtualKeyOf(Qt::Key_A), 'A');
  EXPECT_EQ(qtb::KeySequenceOf(ShortCut(VK_DELETE, scCtrl | scShift)), QKeySequence(QStringLiteral("Ctrl+Shift+Del")));
  EXPECT_EQ(qtb::ToQColor(0x00336699), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(qtb::ToQColor(clBtnFace), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_FALSE(qtb::ToQColor(clNone).isValid());
  EXPECT_EQ(qtb::PlainCaption("&Salva && esci"), QStringLiteral("Salva & esci"));
  EXPECT_EQ(qtb::FromQ(QString::fromUtf8("\xE2\x82\xAC 5")), "\x80 5");
}


// The document lines: Esc while a cell is typed in gives it back and leaves the window open.
TEST_F(QtBackendTest, EscInTheDocumentLinesKeepsTheWindow) {
  DocAttivo.TipoDocAttivo = 1;
  AzzeraTestata();
  CreaFinestraDettaglio();
  ImpostaDettaglioDocumento();
  StatoTestata.DocumentoModificabile = true;
  AbilitaDettaglio();
  TFormMfat3& d = *FinestraDettaglio();
  d.JvSg.Cells(colDescrizione, 1) = "Vite";
  bool aperta = false;
  std::string cella;
  Later(300, [&] {
    d.JvSg.Row = 1;
    d.JvSg.Col = colDescrizione;
    auto* q = As<QAbstractScrollArea>(d.JvSg);
    const TRect r = d.JvSg.CellRect(colDescrizione, 1);
    QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    QTest::keyClicks(q, QStringLiteral("Bullone"));
    QWidget* ed = q->viewport()->findChild<QLineEdit*>();
    if (ed && ed->isVisible()) QTest::keyClick(ed, Qt::Key_Escape);
    else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  Later(900, [&] {
    aperta = d.Visible;
    cella = d.JvSg.Cells(colDescrizione, 1);
    for (TForm* s : Application->ShownForms())
      if (auto* b = dynamic_cast<TFormDomand*>(s)) b->Button2_no.Click();
  });
  Later(1500, [&] {
    if (d.Visible) d.BtnAnnulla.Click();
  });
  Later(2500, [&] {
    for (TForm* s : Application->ShownForms())
      if (auto* b = dynamic_cast<TFormDomand*>(s)) b->Button2_no.Click();
  });
  d.ShowModal();
  EXPECT_TRUE(aperta);
  EXPECT_EQ(cella, "Vite");
  LiberaFinestraDettaglio();
}

// An edit entered by the program (as Enter and the opening of a window enter it) has its text
// selected in the widget too, so what is typed replaces it; a click keeps the caret where it fell;
// a selection the program makes shows once and leaves the user's caret alone afterwards.
TEST_F(QtBackendTest, AnEditEnteredByTheKeyboardHasWhatIsTypedReplaceItsText) {
  WindowOf(*f)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(*f)));
  auto* le = As<QLineEdit>(f->Edit1);
  f->Edit1.Text = "/vecchia/cartella";
  f->Memo1.SetFocus();
  Pump();
  f->Edit1.SetFocus();
  Pump();
  ASSERT_EQ(QApplication::focusWidget(), le);
  EXPECT_EQ(le->selectedText(), QStringLiteral("/vecchia/cartella"));
  QTest::keyClicks(le, QStringLiteral("/nuova"));
  EXPECT_EQ(f->Edit1.Text, "/nuova");
  EXPECT_EQ(f->Edit1.SelStart, 6);
  EXPECT_EQ(f->Edit1.SelLength, 0);
  // The user's own caret goes to the edit.
  QTest::keyClick(le, Qt::Key_Home);
  EXPECT_EQ(f->Edit1.SelStart, 0);
  QTest::keyClick(le, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(f->Edit1.SelText(), "/nuova");
  QTest::keyClick(le, Qt::Key_End);
  // Entered by a click: nothing selected, the typing goes where the click put the caret.
  f->Memo1.SetFocus();
  Pump();
  QTest::mouseClick(le, Qt::LeftButton, {}, QPoint(le->width() - 4, le->height() / 2));
  Pump();
  EXPECT_EQ(f->ActiveControl, &f->Edit1);
  EXPECT_FALSE(le->hasSelectedText());
  QTest::keyClicks(le, QStringLiteral("/x"));
  EXPECT_EQ(f->Edit1.Text, "/nuova/x");
  // A selection made by the program while the user is in the edit.
  f->Edit1.SelStart = 1;
  f->Edit1.SelLength = 5;
  Pump();
  EXPECT_EQ(le->selectedText(), QStringLiteral("nuova"));
  QTest::keyClicks(le, QStringLiteral("y"));
  EXPECT_EQ(f->Edit1.Text, "/y/x");
  EXPECT_EQ(le->cursorPosition(), 2);
}

// The restore window opens in the folder it kept, selected: the folder typed at once takes its place.
TEST_F(QtBackendTest, TheRestoreWindowTakesTheFolderTypedAsItOpens) {
  UltArchivi.SceltaRipristino = "NNNNNNNNNNNNSN0N";
  UltArchivi.CartellaRipristino = "/media/chiavetta/VecchiaCopia/Archivi";
  TFormCpxPer c;
  c.ImpostaCopiaDati(true);
  QWidget* fuoco = nullptr;
  std::string letto;
  Later(200, [&] {
    WindowOf(c)->activateWindow();
    if (QTest::qWaitForWindowActive(WindowOf(c))) {
      Pump();
      fuoco = QApplication::focusWidget();
      if (fuoco) QTest::keyClicks(fuoco, QStringLiteral("/home/utente/Copia"));
      letto = c.Edit_DirPrec.Text;
    }
    c.BitBtn_Chiudi.Click();
  });
  c.ShowModal();
  EXPECT_EQ(fuoco, WidgetOf(c.Edit_DirPrec));
  EXPECT_EQ(letto, "/home/utente/Copia");
}

// Esc in the document lines once Enter took what was typed (no cell is being typed in) leaves
// the window open and asks nothing: the lines are left by "Annulla" or the close box.
TEST_F(QtBackendTest, EscInTheDocumentLinesAfterEnterKeepsTheWindow) {
  DocAttivo.TipoDocAttivo = 1;
  AzzeraTestata();
  CreaFinestraDettaglio();
  ImpostaDettaglioDocumento();
  StatoTestata.DocumentoModificabile = true;
  AbilitaDettaglio();
  TFormMfat3& d = *FinestraDettaglio();
  d.JvSg.Cells(colDescrizione, 1) = "Vite";
  bool aperta = false, domanda = false;
  int colonna = 0;
  std::string quantita;
  Later(300, [&] {
    d.JvSg.Row = 1;
    d.JvSg.Col = colQuantita;
    auto* q = As<QAbstractScrollArea>(d.JvSg);
    const TRect r = d.JvSg.CellRect(colQuantita, 1);
    QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 5, r.Top + 5));
    QTest::keyClicks(q, QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    colonna = d.JvSg.Col;
    quantita = d.JvSg.Cells(colQuantita, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  Later(900, [&] {
    aperta = d.Visible;
    for (TForm* s : Application->ShownForms())
      if (auto* b = dynamic_cast<TFormDomand*>(s)) {
        domanda = true;
        b->Button2_no.Click();
      }
  });
  Later(1500, [&] {
    if (d.Visible) d.BtnAnnulla.Click();
  });
  Later(2500, [&] {
    for (TForm* s : Application->ShownForms())
      if (auto* b = dynamic_cast<TFormDomand*>(s)) b->Button2_no.Click();
  });
  d.ShowModal();
  EXPECT_NE(colonna, colQuantita);  // Enter took the quantity and went on
  EXPECT_EQ(quantita, "3");
  EXPECT_TRUE(aperta);
  EXPECT_FALSE(domanda);
  LiberaFinestraDettaglio();
}

}  // namespace
