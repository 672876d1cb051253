// The side bar, header, splitter and paint event through Qt's widgets, and the main window, the
// working-folder window and the category window as a user sees them (saved as pictures in
// QOR_SCREENSHOT_DIR when it is set).
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <cstdlib>

#include "common/qoCartProg.h"
#include "common/qoMessagg.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoCategForm.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/StdCtrls.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "receivables/qoRicevutaForm.h"
#include "shell/qoDirLavForm.h"
#include "support/TestEnv.h"

namespace Finestre_test {

void Attendi(int ms = 30) { QTest::qWait(ms); }

void Salva(const TForm& f, const std::string& nome) {
  const char* d = std::getenv("QOR_SCREENSHOT_DIR");
  if (!d || !*d) return;
  SalvaImmagineFinestra(f, Utf8ToCp1252(d) + "/" + nome + ".png");
}

class TFormBarreQt : public TForm {
 public:
  TFormBarreQt() : TForm("TFormBarreQt") {
    SetClientSize(400, 300);
    Header1.Align = alTop;
    Header1.Sections = {{"Clienti", 100}, {"Fornitori", 100}};
    Alto.Align = alTop;
    Alto.Height = 60;
    Splitter1.Align = alTop;
    Splitter1.Height = 12;
    Splitter1.StartColor = clRed;
    Splitter1.EndColor = clBlue;
    Resto.Align = alClient;
    Barra.Align = alLeft;
    Barra.Width = 192;
    Barra.Pages = {{"Uno", {{"Titolo", -1, true, nullptr}, {"Nuovo", -1, true, [this](TObject*) { ++nuovi; }}}}, {"Due", {}}};
  }
  THeaderControl Header1{this};
  TPanel Alto{this};
  TSplitter Splitter1{this};
  TPanel Resto{this};
  TOutlookBar Barra{&Resto};
  int nuovi = 0;
};

class FinestreQtTest : public qortest::QorTest {
 protected:
  // The progress window goes with the backend that shows it, not at the program's exit.
  void TearDown() override {
    LiberaFinestraAttesa();
    QorTest::TearDown();
  }
};

TEST_F(FinestreQtTest, SideBarHeaderSplitterAndPaintReachTheLayer) {
  TFormBarreQt f;
  int sezione = -1, dipinta = 0;
  f.Header1.OnSectionClick = [&](TObject*, int s) { sezione = s; };
  f.OnPaint = [&](TObject*) { ++dipinta; };
  f.Show();
  Attendi();
  QWidget* header = qtb::WidgetOf(f.Header1);
  ASSERT_NE(header, nullptr);
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(150, 5));
  EXPECT_EQ(sezione, 1);
  QWidget* barra = qtb::WidgetOf(f.Barra);
  TRect r = f.Barra.ButtonRect(1);
  QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(r.Left + 10, r.Top + 5));
  EXPECT_EQ(f.nuovi, 1);
  TRect p = f.Barra.PageButtonRect(1);
  QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(p.Left + 10, p.Top + 5));
  EXPECT_EQ(f.Barra.ActivePageIndex, 1);
  qtb::WindowOf(f)->repaint();
  Attendi();
  EXPECT_GT(dipinta, 0);
  EXPECT_FALSE(qtb::ShownAsPlainArea(f.Barra));
  EXPECT_FALSE(qtb::ShownAsPlainArea(f.Header1));
  EXPECT_FALSE(qtb::ShownAsPlainArea(f.Splitter1));
  f.Hide();
}

TEST_F(FinestreQtTest, TheMainWindowWithAndWithoutThePages) {
  // A background picture of the user's in the program folder.
  TBitmap sfondo(360, 240);
  sfondo.Canvas().Brush.Color = 0xE0C8A0;
  sfondo.Canvas().Ellipse(10, 10, 350, 230);
  sfondo.SaveToPngFile(PercorsoProgramma("Qor-1.png"));
  for (bool pagine : {false, true}) {
    ImpostaMenuOrizzontale(pagine);
    TForm1 f;
    f.SetBounds(0, 0, 1024, 768);
    f.Show();
    f.AggiornaMenuArchivi();
    f.AggiornaMesiPrimaNota();
    f.AggiornaLayout();
    f.PosizionaPulsanteFine();
    f.AggiornaImmagineSfondo();
    f.AggiornaBarraStato();
    if (pagine) {
      // The cash-journal page with its account box, and the sales in the side bar.
      f.PageControl1.ActivePage = &f.TabSheet6;
      f.JvOutlookBar1.ActivePageIndex = 1;
    }
    f.Changed();
    Attendi(60);
    EXPECT_EQ(f.PageControl1.Visible, pagine);
    EXPECT_TRUE(f.PanelMenuVert.Visible);
    EXPECT_TRUE(f.Image1.Picture && !f.Image1.Picture->Empty());
    EXPECT_TRUE(f.ImageLogo.Visible);
    Salva(f, pagine ? "TForm1-pagine" : "TForm1-barra");
    f.Hide();
    Attendi();
  }
}

// The main window's keyboard rests where Enter does no harm and a focus frame shows it: the page
// tabs, or the side bar when the pages are not shown (a new installation's layout). An Enter typed
// there (meant for a window just closed) does not end the program, and a window opened and closed
// over it gives the keyboard back there. "F i n e" still ends it when chosen.
TEST_F(FinestreQtTest, TheMainWindowsKeyboardRestsWhereEnterDoesNoHarm) {
  for (bool pagine : {false, true}) {
    SCOPED_TRACE(pagine ? "pagine" : "barra");
    ImpostaMenuOrizzontale(pagine);
    TForm1 f;
    int chiusure = 0;
    f.OnClose = [&](TObject*, TCloseAction&) { ++chiusure; };
    f.SetBounds(0, 0, 1024, 768);
    f.Show();
    f.AggiornaLayout();
    QWidget* finestra = qtb::WindowOf(f);
    ASSERT_NE(finestra, nullptr);
    // The till opened at once, before the main window ever had the keyboard, then closed.
    {
      QWidget banco;
      banco.show();
      banco.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&banco));
    }
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    Attendi(60);
    const auto tasto = [](int k) {
      QWidget* w = QApplication::focusWidget();
      if (!w) w = QApplication::activeWindow();
      ASSERT_NE(w, nullptr);
      for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(t, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
      }
    };
    TWinControl& atteso = pagine ? static_cast<TWinControl&>(f.PageControl1) : f.JvOutlookBar1;
    const auto alSuoPosto = [&] {
      QWidget* w = QApplication::focusWidget();
      QWidget* c = qtb::WidgetOf(atteso);
      return w && c && (w == c || c->isAncestorOf(w));
    };
    EXPECT_TRUE(alSuoPosto());
    EXPECT_EQ(f.ActiveControl, &atteso);
    Salva(f, pagine ? "TForm1-tastiera-pagine" : "TForm1-tastiera-barra");
    tasto(Qt::Key_Return);
    Attendi();
    EXPECT_EQ(chiusure, 0);
    EXPECT_TRUE(finestra->isVisible());
    // A window over it, closed.
    {
      QWidget sopra;
      sopra.show();
      sopra.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&sopra));
    }
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    Attendi(30);
    EXPECT_TRUE(alSuoPosto());
    tasto(Qt::Key_Enter);
    Attendi();
    EXPECT_EQ(chiusure, 0);
    QTest::mouseClick(qtb::WidgetOf(f.BitBtn1), Qt::LeftButton);
    Attendi();
    EXPECT_EQ(chiusure, 1);
    f.Hide();
    Attendi();
  }
}

TEST_F(FinestreQtTest, TheWorkingFolderAndCategoryWindows) {
  TFormDirLav d;
  d.Label1.Caption = "Cartella corrente: /home/utente/Qorvane/";
  d.Edit1.Text = ".Archivi";
  d.Show();
  Attendi(60);
  Salva(d, "TFormDirLav");
  d.Hide();
  TFormCateg c;
  c.StringGrid1.ColWidths(0) = c.StringGrid1.ClientWidth() * 16 / 100;
  c.StringGrid1.ColWidths(1) = c.StringGrid1.ClientWidth() - c.StringGrid1.ColWidths(0) - 4;
  c.Edit1.Text = "Categoria A";
  c.StringGrid1.RowCount = 251;
  c.StringGrid1.Cells(0, 0) = "N.";
  c.StringGrid1.Cells(1, 0) = "Categoria A";
  for (int i = 1; i <= 250; ++i) c.StringGrid1.Cells(0, i) = std::to_string(i);
  c.StringGrid1.Cells(1, 1) = "Pasta";
  c.StringGrid1.Cells(1, 2) = "Conserve";
  c.Show();
  Attendi(60);
  Salva(c, "TFormCateg");
  c.Hide();
}

TEST_F(FinestreQtTest, TheReceiptWindow) {
  TFormRicevuta f;
  f.SpinEdit1.Value = 12;
  f.Edit2.Text = "Rossi Mario";
  f.Edit4.Text = "Via Roma 1";
  f.Edit5.Text = "10100 Torino TO";
  f.Edit1.Text = "150,00";
  f.Edit6.Text = "centocinquanta/00";
  f.Memo1.Text = "Saldo fattura N. 7 del 10/02/2024";
  f.Show();
  Attendi(60);
  // Every control shows inside the window.
  for (TControl* c : {static_cast<TControl*>(&f.JvXPButton1), static_cast<TControl*>(&f.Memo1)}) {
    QWidget* w = qtb::WidgetOf(*c);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
  }
  Salva(f, "TFormRicevuta");
  f.Hide();
}

}  // namespace Finestre_test
