/*
 * Runs forms, standard controls, grids, menus, tool bars and the application object without a
 * display. ShowModal waits for nobody: ModalDriver hands the form to the next script queued for
 * its class, or closes it with mrCancel when there is none, and records each form shown. Controls
 * are driven by the methods a user's action would reach, and their events write into locals that
 * are then checked. Application and the placement hooks are global, so a test that changes them
 * puts them back before its local forms are gone.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

// The scripts and the record of shown forms are shared by all tests. Clearing them on both sides
// keeps a test that failed halfway, or left a script that repeats forever, from answering the next
// one's forms.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override { ModalDriver::Reset(); }
  void TearDown() override { ModalDriver::Reset(); }
};

namespace {
// A form with a label, an edit and an OK button, which counts how often it was shown and closed.
// The controls are members built with this as owner, so they exist before the constructor's body
// sets them up.
class TFormProva : public TForm {
 public:
  TFormProva() : TForm("TFormProva") {
    SetClientSize(300, 200);
    Ok.ModalResult = mrOk;
    Ok.Caption = "OK";
    Nome.SetBounds(10, 10, 100, 21);
    Etichetta.Caption = "Nome:";
    OnShow = [this](TObject*) { ++mostrata; };
    OnClose = [this](TObject*, TCloseAction&) { ++chiusa; };
  }
  TLabel Etichetta{this};
  TEdit Nome{this};
  TButton Ok{this};
  int mostrata = 0, chiusa = 0;
};
}  // namespace

TEST_F(FormsTest, UnscriptedModalFormClosesWithCancelAndIsRecorded) {
  TFormProva f;
  f.Caption = "Prova";
  EXPECT_EQ(f.ShowModal(), mrCancel);
  EXPECT_EQ(f.mostrata, 1);
  EXPECT_EQ(f.chiusa, 1);
  EXPECT_FALSE(f.Visible);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  auto r = ModalDriver::Shown()[0];
  EXPECT_EQ(r.FormClass, "TFormProva");
  EXPECT_EQ(r.Caption, "Prova");
  // Text gathers what the form says to the user: the label's caption is there, the button's is
  // not.
  EXPECT_EQ(r.Text, "Nome:");
  EXPECT_FALSE(r.Scripted);
  EXPECT_EQ(r.Result, mrCancel);
}

TEST_F(FormsTest, ScriptWorksTheFormAndItsButtons) {
  TFormProva f;
  std::string cambiato;
  f.Nome.OnChange = [&](TObject*) { cambiato = f.Nome.Text; };
  // The script runs inside ShowModal, with the form already visible. The click on Ok sets
  // ModalResult to the button's mrOk, and that becomes the result of ShowModal.
  ModalDriver::Script("TFormProva", [](TForm& form) {
    auto& p = static_cast<TFormProva&>(form);
    EXPECT_TRUE(p.Visible);
    EXPECT_TRUE(p.Modal());
    p.Nome.Text = "Rossi";
    p.Ok.Click();
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_EQ(cambiato, "Rossi");
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  // Scripts with a count, and forever.
  ModalDriver::Script("TFormProva", [](TForm& form) { form.ModalResult = mrYes; }, 2);
  EXPECT_EQ(f.ShowModal(), mrYes);
  EXPECT_EQ(f.ShowModal(), mrYes);
  EXPECT_EQ(f.ShowModal(), mrCancel);
  ModalDriver::Script("TFormProva", [](TForm& form) { form.ModalResult = mrNo; }, -1);
  EXPECT_EQ(f.ShowModal(), mrNo);
  EXPECT_EQ(f.ShowModal(), mrNo);
}

TEST_F(FormsTest, CloseQueryCanKeepTheFormOpen) {
  TFormProva f;
  int domande = 0;
  bool consenti = false;
  f.OnCloseQuery = [&](TObject*, bool& can) {
    ++domande;
    can = consenti;
  };
  // The first click asks to close while consenti is false, so the form stays and its result
  // returns to mrNone. The second click comes after consent and ends it with mrOk. One refusal and
  // one consent make two questions, so neither is asked twice.
  ModalDriver::Script("TFormProva", [&](TForm& form) {
    auto& p = static_cast<TFormProva&>(form);
    p.Ok.Click();
    EXPECT_FALSE(p.ModalEndAllowed());  // refused: the result is taken back
    EXPECT_EQ(p.ModalResult, mrNone);
    consenti = true;
    p.Ok.Click();
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_EQ(domande, 2);
}

TEST_F(FormsTest, NestedModalFormsAndDisabledControls) {
  TFormProva esterna, interna;
  interna.Ok.Enabled = false;
  // Both forms have the same class, so the scripts are told apart by order alone: the outer form
  // takes the first, and the inner one, shown from within it, takes the second.
  ModalDriver::Script("TFormProva", [&](TForm& form) {
    EXPECT_EQ(&form, &esterna);
    EXPECT_EQ(interna.ShowModal(), mrCancel);  // the next script is for the inner one
    esterna.Ok.Click();
  });
  ModalDriver::Script("TFormProva", [&](TForm& form) {
    EXPECT_EQ(&form, &interna);
    // With the button disabled the result stays mrNone, which is why the inner ShowModal above
    // returns mrCancel.
    interna.Ok.Click();  // disabled: nothing happens
    EXPECT_EQ(form.ModalResult, mrNone);
  });
  EXPECT_EQ(esterna.ShowModal(), mrOk);
  EXPECT_EQ(ModalDriver::Shown().size(), 2u);
}

TEST_F(FormsTest, KeysGoToTheFormFirstWithKeyPreview) {
  TFormProva f;
  std::string ordine;
  // The form sees each key before the control. VK_RETURN reaches both, "FE"; VK_F1 is set to 0 by
  // the form and goes no further, which adds only "F".
  f.KeyPreview = true;
  f.OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
    ordine += "F";
    if (k == VK_F1) k = 0;
  };
  f.Nome.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ordine += "E"; };
  f.Nome.KeyDown(VK_RETURN);
  f.Nome.KeyDown(VK_F1);
  EXPECT_EQ(ordine, "FEF");
  // Setting the character to 0 swallows it: of a, x and b only a and b reach the text.
  f.Nome.OnKeyPress = [](TObject*, char& c) {
    if (c == 'x') c = 0;
  };
  f.Nome.KeyPress('a');
  f.Nome.KeyPress('x');
  f.Nome.KeyPress('b');
  EXPECT_EQ(f.Nome.Text, "ab");
}

TEST_F(FormsTest, ControlsBehaveAsTheOldPlatform) {
  TForm f("TFormProva");
  TCheckBox cb(&f);
  int clic = 0;
  cb.OnClick = [&](TObject*) { ++clic; };
  cb.Checked = true;
  // Setting the same value again fires nothing. OnClick runs for the first assignment and for
  // Click, which turns the box off: two in all.
  cb.Checked = true;
  cb.Click();
  EXPECT_FALSE(cb.Checked);
  EXPECT_EQ(clic, 2);

  // Radio buttons with the same parent form one group, so choosing one clears the other.
  TRadioButton r1(&f), r2(&f);
  r1.Checked = true;
  r2.Click();
  EXPECT_FALSE(r1.Checked);
  EXPECT_TRUE(r2.Checked);

  TEdit e(&f);
  e.MaxLength = 3;
  e.CharCase = ecUpperCase;
  // Text set from code obeys both limits: cut to three characters and turned to capitals.
  e.Text = "abcdè";
  EXPECT_EQ(e.Text, "ABC");

  TComboBox c(&f);
  c.Items = {"uno", "due"};
  int cambi = 0;
  c.OnChange = [&](TObject*) { ++cambi; };
  // Choosing by code updates Text without OnChange; Select acts as the user does and fires it.
  c.ItemIndex = 1;
  EXPECT_EQ(c.Text, "due");
  EXPECT_EQ(cambi, 0);
  c.Select(0);
  EXPECT_EQ(c.Text, "uno");
  EXPECT_EQ(cambi, 1);

  TSpinEdit s(&f);
  s.MinValue = 1;
  s.MaxValue = 10;
  // A value out of range is moved to the nearest limit, not refused.
  s.Value = 50;
  EXPECT_EQ(s.Value, 10);

  TCheckListBox cl(&f);
  cl.Items = {"a", "b"};
  int spunte = 0;
  cl.OnClickCheck = [&](TObject*) { ++spunte; };
  cl.ToggleCheck(1);
  EXPECT_TRUE(cl.Checked(1));
  EXPECT_FALSE(cl.Checked(0));
  EXPECT_EQ(spunte, 1);

  TPageControl pc(&f);
  TTabSheet t1(&pc), t2(&pc);
  std::string ev;
  t2.OnShow = [&](TObject*) { ev += "S2"; };
  pc.OnChange = [&](TObject*) { ev += "C"; };
  // The first sheet created becomes the active one without being asked.
  EXPECT_EQ(pc.ActivePage(), &t1);
  // Changing the page from code shows the new sheet, so its OnShow runs, but OnChange does not.
  // SelectPage is the user's way: OnChanging may refuse it, and OnChange follows when it succeeds.
  pc.ActivePageIndex = 1;
  EXPECT_EQ(ev, "S2");
  pc.OnChanging = [](TObject*, bool& allow) { allow = false; };
  pc.SelectPage(0);
  EXPECT_EQ(pc.ActivePageIndex(), 1);
  pc.OnChanging = nullptr;
  pc.SelectPage(0);
  EXPECT_EQ(ev, "S2C");
  EXPECT_TRUE(t1.Visible);
  EXPECT_FALSE(t2.Visible);
}

TEST_F(FormsTest, GridCellsCountsAndSelection) {
  TForm f("TFormProva");
  TStringGrid g(&f);
  g.ColCount = 3;
  g.RowCount = 4;
  g.Cells(2, 3) = "ultima";
  g.Cells(0, 0) = "Codice";
  EXPECT_EQ(g.Cells(2, 3), "ultima");
  // Reading outside the grid gives an empty text, while writing there throws: nothing could keep
  // the value.
  EXPECT_EQ(g.Cells(9, 9), "");
  EXPECT_THROW(g.Cells(3, 0) = "x", std::out_of_range);
  // Shrinking discards the last row's contents; growing again gives an empty row, not the old
  // text.
  g.RowCount = 3;
  g.RowCount = 4;
  EXPECT_EQ(g.Cells(2, 3), "");  // dropped with its row
  EXPECT_EQ(g.Cells(0, 0), "Codice");

  g.DefaultColWidth = 50;
  g.DefaultRowHeight = 20;
  g.ColWidths(0) = 30;
  EXPECT_EQ(g.CellRect(0, 0), Bounds(0, 0, 30, 20));
  // One pixel of grid line follows each cell. Column 0 takes 30 + 1 and column 1 takes 50 + 1, so
  // column 2 starts at 82; row 1 starts at 20 + 1 = 21.
  EXPECT_EQ(g.CellRect(2, 1), Bounds(82, 21, 50, 20));
  int c = -1, r = -1;
  EXPECT_TRUE(g.MouseToCell(90, 25, c, r));
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);

  int clic = 0;
  g.OnClick = [&](TObject*) { ++clic; };
  // The handler refuses column 1 alone. Column 0 would pass it, so its refusal below comes from
  // the grid's own rule on fixed cells.
  g.OnSelectCell = [](TObject*, int col, int, bool& can) { can = col != 1; };
  EXPECT_FALSE(g.SelectCell(1, 2));
  EXPECT_TRUE(g.SelectCell(2, 2));
  EXPECT_FALSE(g.SelectCell(0, 2));  // fixed column
  EXPECT_EQ(g.Col, 2);
  EXPECT_EQ(g.Row, 2);
  // Refused selections fire no OnClick and leave Col and Row where they were.
  EXPECT_EQ(clic, 1);
  EXPECT_EQ(g.CellState(2, 2) & gdSelected, gdSelected);
  EXPECT_EQ(g.CellState(0, 2), gdFixed);
  g.KeyDown(VK_DOWN);
  EXPECT_EQ(g.Row, 3);
  // Row 3 is the last, so the key does nothing more.
  g.KeyDown(VK_DOWN);
  EXPECT_EQ(g.Row, 3);
}

TEST_F(FormsTest, MenusToolButtonsTimersAndDialogs) {
  TMainMenu menu;
  int n = 0;
  TMenuItem* file = menu.Items.Add("&File");
  TMenuItem* esci = file->Add("&Esci", [&](TObject*) { ++n; });
  esci->ShortCut = ShortCut('Q', scCtrl);
  // The search ignores the "&" of the accelerator and the case of the letters.
  EXPECT_EQ(menu.Items.Find("file"), file);
  // A match also runs the item, which is where the count of 1 checked below comes from. A disabled
  // item neither matches nor runs.
  EXPECT_TRUE(menu.IsShortCut('Q', ssCtrl));
  esci->Enabled = false;
  esci->Click();
  EXPECT_FALSE(menu.IsShortCut('Q', ssCtrl));
  EXPECT_EQ(n, 1);

  TForm f("TFormProva");
  TToolBar tb(&f);
  TToolButton b1(&tb), b2(&tb);
  // A button tied to a menu item runs that item's handler: 1 + 10 = 11.
  b2.MenuItem = file->Add("Apri", [&](TObject*) { n += 10; });
  f.Realign();
  EXPECT_EQ(b2.Left, b1.Left + tb.ButtonWidth);
  b2.Click();
  EXPECT_EQ(n, 11);
  // A combo box in the row keeps its width, centred in the buttons' height; the next button
  // follows it.
  TComboBox cb(&tb);
  cb.Width = 100;
  cb.Height = 20;
  TToolButton b3(&tb);
  tb.ButtonHeight = 36;
  tb.Realign();
  EXPECT_EQ(cb.Left, b2.Left + tb.ButtonWidth);
  // (36 - 20) / 2 = 8 pixels above and below the box.
  EXPECT_EQ(cb.Top, b1.Top + 8);
  EXPECT_EQ(cb.Width, 100);
  EXPECT_EQ(b3.Left, cb.Left + 100);
  // A hidden control gives up its place, so the button after it moves back.
  cb.Visible = false;
  tb.Realign();
  EXPECT_EQ(b3.Left, b2.Left + tb.ButtonWidth);

  TTimer t;
  int colpi = 0;
  t.OnTimer = [&](TObject*) { ++colpi; };
  // Tick stands for the passing of the interval, so the test waits for no clock. A disabled timer
  // ignores it.
  t.Tick();
  t.Enabled = false;
  t.Tick();
  EXPECT_EQ(colpi, 1);

  TOpenDialog od;
  EXPECT_FALSE(od.Execute());
  ModalDriver::ScriptDialog("TOpenDialog", [](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = "/tmp/a.txt";
    return true;
  });
  EXPECT_TRUE(od.Execute());
  EXPECT_EQ(od.FileName, "/tmp/a.txt");
}

TEST_F(FormsTest, ExceptionsInHandlersReachTheApplication) {
  std::string visto;
  auto prima = Application->OnException;
  Application->OnException = [&](const std::string& m) { visto = m; };
  TForm f("TFormProva");
  TButton b(&f);
  // Click catches what the handler throws and passes its message to the application, so a fault in
  // one handler does not bring down the caller.
  b.OnClick = [](TObject*) { throw std::runtime_error("rotto"); };
  b.Click();
  EXPECT_EQ(visto, "rotto");
  Application->OnException = prima;
}

TEST_F(FormsTest, StringListTextAndFiles) {
  TStringList l;
  // Both "\r\n" and "\n" end a line, and the empty line between them counts. Text writes "\r\n"
  // after every line, the last included, even where the input had none.
  l.SetText("uno\r\ndue\nTre\r\n\r\nquattro");
  EXPECT_EQ(l.Count(), 5);
  EXPECT_EQ(l[3], "");
  EXPECT_EQ(l.IndexOf("TRE"), 2);
  EXPECT_EQ(l.Text(), "uno\r\ndue\r\nTre\r\n\r\nquattro\r\n");
  std::string p = qortest::NewTempDir() + "l.txt";
  ASSERT_TRUE(l.SaveToFile(p));
  TStringList m;
  ASSERT_TRUE(m.LoadFromFile(p));
  EXPECT_EQ(m, l);
  EXPECT_FALSE(m.LoadFromFile(p + ".manca"));
  // A failed load leaves the list empty rather than holding the old lines.
  EXPECT_EQ(m.Count(), 0);
  TStringList s;
  s.Sorted = true;
  s.Add("b");
  s.Add("A");
  s.Add("c");
  EXPECT_EQ(s.CommaText(), "A,b,c");
}

TEST_F(FormsTest, GridCellsPaintByDefaultThenByTheForm) {
  TForm f("TFormProva");
  TStringGrid g(&f);
  g.ColCount = 2;
  g.RowCount = 2;
  g.Cells(1, 1) = "x";
  std::vector<std::pair<int, int>> disegnate;
  g.OnDrawCell = [&](TObject*, int c, int r, TRect rc, TGridDrawState) {
    // Canvas is set just while a cell is painted and is null again afterwards, so a handler must
    // not keep it.
    EXPECT_NE(g.Canvas, nullptr);
    g.Canvas->Brush.Color = clRed;
    g.Canvas->FillRect(rc);
    disegnate.push_back({c, r});
  };
  TBitmap bmp(200, 100);
  TCanvas& cv = bmp.Canvas();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) g.PaintCell(cv, c, r);
  EXPECT_EQ(disegnate.size(), 4u);
  EXPECT_EQ(g.Canvas, nullptr);
  TRect rc = g.CellRect(1, 1);
  // Red in the cell's corner shows that the form's handler paints after the default drawing and
  // covers it.
  EXPECT_EQ(bmp.GetPixel(rc.Left + 3, rc.Top + 3), clRed);
}

TEST_F(FormsTest, MouseToCellAgreesWithCellRect) {
  TForm f("TFormProva");
  TStringGrid g(&f);
  g.ColCount = 6;
  g.RowCount = 8;
  g.FixedCols = 1;
  g.FixedRows = 1;
  g.ColWidths(2) = 10;
  g.RowHeights(3) = 40;
  // Column 0 and row 0 are fixed; scrolling to column 2 and row 3 hides column 1 and rows 1 and 2.
  // Hidden cells have an empty rectangle and are skipped below, as they have no point to try. The
  // uneven width and height make sure that positions are summed, not multiplied.
  g.LeftCol = 2;
  g.TopRow = 3;
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) {
      TRect rc = g.CellRect(c, r);
      if (rc.Width() <= 0) continue;
      int cc = -1, rr = -1;
      ASSERT_TRUE(g.MouseToCell(rc.Left, rc.Top, cc, rr)) << c << "," << r;
      EXPECT_EQ(cc, c);
      EXPECT_EQ(rr, r);
      // Right and Bottom lie just outside the cell, so its last pixel is one less on both sides.
      ASSERT_TRUE(g.MouseToCell(rc.Right - 1, rc.Bottom - 1, cc, rr));
      EXPECT_EQ(cc, c);
      // The grid line between two cells belongs to none.
      EXPECT_FALSE(g.MouseToCell(rc.Right, rc.Top, cc, rr) && cc == c);
    }
  int cc, rr;
  EXPECT_FALSE(g.MouseToCell(5000, 5, cc, rr));
}

TEST_F(FormsTest, OnCloseCanKeepTheMainFormOpen) {
  TFormProva f;
  Application->MainForm = &f;
  Application->Terminated = false;
  bool tieni = true;
  // The action is the handler's answer: caNone cancels the close, so the main form stays and the
  // application goes on. Left alone, closing the main form also ends the application.
  f.OnClose = [&](TObject*, TCloseAction& a) {
    if (tieni) a = caNone;
  };
  f.Show();
  f.Close();
  EXPECT_TRUE(f.Visible);
  EXPECT_FALSE(Application->Terminated);
  tieni = false;
  f.Close();
  EXPECT_FALSE(f.Visible);
  EXPECT_TRUE(Application->Terminated);
  // The form is a local of this test, and the global pointer must not outlive it.
  Application->MainForm = nullptr;
  Application->Terminated = false;
}

TEST_F(FormsTest, AnchorsStartFromTheDesignedSizeWhenAPlacedFormIsShown) {
  struct TFormAncorata : TForm {
    TFormAncorata() : TForm("TFormAncorata") {
      Name = "FormAncorata";
      Width = 416;  // designed as plain fields: no layout pass yet
      Height = 339;
      Ok.SetBounds(300, 260, 80, 25);
      // Anchored right and bottom but not left or top, the button moves with the corner and keeps
      // its size.
      Ok.Anchors = akRight | akBottom;
    }
    TButton Ok{this};
  } f;
  auto prima = FormPlacementHooks().OnShowing;
  // Stands in for a saved placement that resizes the form while it is being shown. The form grows
  // by 616 - 416 = 200 and 539 - 339 = 200, so the button goes from 300, 260 to 500, 460.
  // Measuring the anchors after this resize instead would leave the button where it was.
  FormPlacementHooks().OnShowing = [](TForm& form) { form.SetBounds(0, 0, 616, 539); };
  f.Show();
  FormPlacementHooks().OnShowing = prima;
  EXPECT_EQ(f.Ok.Left, 500);
  EXPECT_EQ(f.Ok.Top, 460);
  f.Hide();
}

TEST_F(FormsTest, AFontOrColourOfItsOwnEndsTheInheritance) {
  TForm f("TFormProva");
  f.Font.Name = "Arial";
  f.Font.Size = 9;
  f.Color = clWhite;
  TPanel p(&f);
  TLabel eredita(&p), propria(&p);
  // Changing one property of the label's font is enough to give it a font of its own.
  propria.Font.Size = 12;
  EXPECT_EQ(eredita.EffectiveFont().Name, "Arial");
  EXPECT_EQ(eredita.EffectiveFont().Size, 9);
  EXPECT_EQ(propria.EffectiveFont().Size, 12);
  EXPECT_EQ(eredita.EffectiveColor(), clWhite);
  // The nearest parent with its own colour wins: the label now takes the panel's yellow, not the
  // form's white.
  p.Color = clYellow;
  EXPECT_EQ(eredita.EffectiveColor(), clYellow);
}

// The application's hint follows the control the mouse points at: OnHint runs once per control,
// the hint is empty for a control that shows none, and a freed control is forgotten.
TEST_F(FormsTest, ApplicationHintFollowsThePointedControl) {
  std::vector<std::string> visti;
  Application->OnHint = [&](TObject*) { visti.push_back(Application->Hint); };
  {
    TForm f("TFormHint");
    TButton a(&f), b(&f), c(&f);
    a.Hint = "primo";
    b.Hint = "nascosto";
    b.ShowHint = false;
    Application->ActivateHint(&a);
    Application->ActivateHint(&a);
    EXPECT_EQ(Application->HintControl, &a);
    Application->ActivateHint(&b);
    // c has no hint, so the text is empty as it was for b. OnHint still runs, because it follows
    // the control and not the text.
    Application->ActivateHint(&c);
    Application->ActivateHint(&a);
  }
  // The second call for a adds nothing, and neither does the end of the form, although it clears
  // HintControl.
  EXPECT_EQ(visti, (std::vector<std::string>{"primo", "", "", "primo"}));
  EXPECT_EQ(Application->HintControl, nullptr);
  // The handler refers to the local visti, so it is removed before the test ends.
  Application->OnHint = nullptr;
  Application->Hint.clear();
}

// A tool bar that shows captions makes every button as wide as its caption needs (never under
// ButtonWidth): "Sal+" and "Nuovo" stand side by side, each caption inside its button.
TEST(ToolBar, ButtonsWithCaptionsAreWideEnoughForTheWidestOne) {
  TForm f("TFormProva");
  f.SetClientSize(800, 300);
  TToolBar tb(&f);
  tb.ShowCaptions = true;
  tb.ButtonWidth = 30;
  TToolButton sal(&tb), nuovo(&tb), sep(&tb), corto(&tb);
  sal.Caption = "Sal+";
  nuovo.Caption = "Nuovo";
  sep.Style = tbsSeparator;
  corto.Caption = "&C";
  f.Realign();
  // A canvas of its own with the bar's font measures the captions apart from the bar. The 6 pixels
  // are the least room wanted around the text, and "&C" is measured without its accelerator mark.
  TCanvas misura;
  misura.Font = tb.EffectiveFont();
  for (TToolButton* b : {&sal, &nuovo, &corto}) {
    EXPECT_GE(b->Width, misura.TextWidth(StripAccelerator(b->Caption)) + 6) << b->Caption;
    EXPECT_GE(b->Width, 30) << b->Caption;
  }
  // "C" needs less than ButtonWidth, so 30 stands: each button is sized by its own caption, not by
  // the widest one.
  EXPECT_EQ(corto.Width, 30);
  EXPECT_GE(nuovo.Left, sal.Left + sal.Width);
  EXPECT_EQ(sep.Width, 8);
  // The widths follow a caption changed, and a larger font, from one alignment to the next.
  const int prima = nuovo.Width;
  nuovo.Caption = "Nuovo documento di trasporto";
  tb.Realign();
  EXPECT_GE(nuovo.Width, misura.TextWidth(nuovo.Caption) + 6);
  EXPECT_GT(nuovo.Width, prima);
  TFont grande = tb.EffectiveFont();
  grande.Size *= 2;
  tb.Font = grande;
  // With its own font kept apart from the form's, the bar uses the doubled size. The widths are
  // compared only after Realign, which is where they are worked out.
  tb.ParentFont = false;
  tb.Realign();
  misura.Font = tb.EffectiveFont();
  EXPECT_GE(sal.Width, misura.TextWidth("Sal+") + 6);
  EXPECT_GE(nuovo.Width, misura.TextWidth(nuovo.Caption) + 6);
  // Without captions ButtonWidth stands.
  tb.ShowCaptions = false;
  tb.Realign();
  EXPECT_EQ(nuovo.Width, 30);
}

namespace {
// A window held by a static of its own unit, as the program keeps its resident windows: made
// before the application in the order of statics, it goes after it at exit.
std::unique_ptr<TFormProva> FinestraResidente;
}  // namespace

// A resident window that nobody freed ends at exit after the application, the screen and the
// headless backend; what it tells them at its end must still find them whole.
TEST(FormsDeathTest, AResidentWindowLeftToTheExitEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: its exit touches nothing of ours
  // The hint control is an edit inside the window, so the window's end has something to clear in
  // an application already gone. Exit code 0 alone would not do: the undefined behaviour sanitizer
  // can print "runtime error" and let the program go on, so the error output is checked as well.
  EXPECT_EXIT(
      {
        FinestraResidente = std::make_unique<TFormProva>();
        FinestraResidente->Show();
        Application->HintControl = &FinestraResidente->Nome;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("runtime error")));
}
