// Assigning a property behaves as on the old platform: the event it fires there fires once, and
// assigning the value the control already has fires nothing.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/gfx/Graphics.h"
#include "support/TestEnv.h"
#include "platform/gfx/Canvas.h"

namespace {

class TFormControlli : public TForm {
 public:
  TFormControlli() : TForm("TFormControlli") {
    Combo.Items = {"uno", "due", "tre"};
    List.Items = {"a", "b"};
    Gruppo.Items = {"x", "y"};
    CheckList.Items = {"p", "q"};
    Spin.MaxValue = 10;
    Edit.OnChange = Evento(this, &TFormControlli::Conta);
    Memo.OnChange = Evento(this, &TFormControlli::Conta);
    Check.OnClick = Evento(this, &TFormControlli::Conta);
    Radio1.OnClick = Evento(this, &TFormControlli::Conta);
    Radio2.OnClick = Evento(this, &TFormControlli::Conta);
    Gruppo.OnClick = Evento(this, &TFormControlli::Conta);
    Combo.OnChange = Evento(this, &TFormControlli::Conta);
    Combo.OnSelect = Evento(this, &TFormControlli::Conta);
    List.OnClick = Evento(this, &TFormControlli::Conta);
    CheckList.OnClick = Evento(this, &TFormControlli::Conta);
    CheckList.OnClickCheck = Evento(this, &TFormControlli::Conta);
    Spin.OnChange = Evento(this, &TFormControlli::Conta);
    Data.OnChange = Evento(this, &TFormControlli::Conta);
    Albero.OnChange = Evento(this, &TFormControlli::ContaNodo);
    Albero.OnClick = Evento(this, &TFormControlli::Conta);
    Pagine.OnChange = Evento(this, &TFormControlli::Conta);
    Foglio2.OnShow = Evento(this, &TFormControlli::Conta);
    Nodo = Albero.Items.AddChild(nullptr, "radice");
  }
  TEdit Edit{this};
  TMemo Memo{this};
  TCheckBox Check{this};
  TRadioButton Radio1{this};
  TRadioButton Radio2{this};
  TRadioGroup Gruppo{this};
  TComboBox Combo{this};
  TListBox List{this};
  TCheckListBox CheckList{this};
  TSpinEdit Spin{this};
  TDateTimePicker Data{this};
  TTreeView Albero{this};
  TPageControl Pagine{this};
  TTabSheet Foglio1{&Pagine};
  TTabSheet Foglio2{&Pagine};
  TTreeNode* Nodo = nullptr;
  std::vector<TObject*> eventi;

  void Conta(TObject* Sender) { eventi.push_back(Sender); }
  void ContaNodo(TObject* Sender, TTreeNode*) { eventi.push_back(Sender); }
};

TEST(Properties, AnAssignmentFiresWhatTheOldPlatformFired) {
  struct Caso {
    const char* cosa;
    std::function<void(TFormControlli&)> assegna;
    std::function<TObject*(TFormControlli&)> chi;  // null: nothing may fire
    int volte;
  };
  using F = TFormControlli;
  const Caso casi[] = {
      {"Edit.Text", [](F& f) { f.Edit.Text = "x"; }, [](F& f) { return &f.Edit; }, 1},
      {"Edit.Text stesso valore", [](F& f) { f.Edit.Text = "x"; f.Edit.Text = "x"; }, [](F& f) { return &f.Edit; }, 1},
      {"Edit.Text vuoto su vuoto", [](F& f) { f.Edit.Text = ""; }, nullptr, 0},
      {"Edit.Clear", [](F& f) { f.Edit.Text = "y"; f.Edit.Clear(); }, [](F& f) { return &f.Edit; }, 2},
      {"Memo.Text", [](F& f) { f.Memo.Text = "a\r\nb"; }, [](F& f) { return &f.Memo; }, 1},
      {"Memo.Text stesse righe", [](F& f) { f.Memo.Text = "a\nb"; f.Memo.Text = "a\r\nb\r\n"; }, [](F& f) { return &f.Memo; }, 1},
      {"Memo.Lines.Add", [](F& f) { f.Memo.Lines.Add("r"); f.Memo.Lines.Add("s"); }, [](F& f) { return &f.Memo; }, 2},
      {"Memo.Lines.Put", [](F& f) { f.Memo.Lines.Add("r"); f.Memo.Lines.Put(0, "t"); f.Memo.Lines.Put(0, "t"); }, [](F& f) { return &f.Memo; }, 2},
      {"Memo.Lines.Clear vuota", [](F& f) { f.Memo.Lines.Clear(); }, nullptr, 0},
      {"CheckBox.Checked", [](F& f) { f.Check.Checked = true; }, [](F& f) { return &f.Check; }, 1},
      {"CheckBox.Checked stesso valore", [](F& f) { f.Check.Checked = false; }, nullptr, 0},
      {"CheckBox.Checked avanti e indietro", [](F& f) { f.Check.Checked = true; f.Check.Checked = false; }, [](F& f) { return &f.Check; }, 2},
      {"RadioButton.Checked", [](F& f) { f.Radio2.Checked = true; }, [](F& f) { return &f.Radio2; }, 1},
      {"RadioButton tolto", [](F& f) { f.Radio2.Checked = true; f.Radio2.Checked = false; }, [](F& f) { return &f.Radio2; }, 1},
      {"RadioGroup.ItemIndex", [](F& f) { f.Gruppo.ItemIndex = 1; f.Gruppo.ItemIndex = 1; }, [](F& f) { return &f.Gruppo; }, 1},
      {"ComboBox.ItemIndex", [](F& f) { f.Combo.ItemIndex = 2; }, nullptr, 0},
      {"ComboBox.Text", [](F& f) { f.Combo.Text = "due"; }, [](F& f) { return &f.Combo; }, 1},
      {"ComboBox.Text stesso valore", [](F& f) { f.Combo.ItemIndex = 0; f.Combo.Text = "uno"; }, nullptr, 0},
      {"ListBox.ItemIndex", [](F& f) { f.List.ItemIndex = 1; }, nullptr, 0},
      {"CheckListBox.Checked", [](F& f) { f.CheckList.Checked(1) = true; }, nullptr, 0},
      {"SpinEdit.Value", [](F& f) { f.Spin.Value = 4; f.Spin.Value = 4; }, [](F& f) { return &f.Spin; }, 1},
      {"SpinEdit.Value oltre il massimo", [](F& f) { f.Spin.Value = 10; f.Spin.Value = 99; }, [](F& f) { return &f.Spin; }, 1},
      {"DateTimePicker.Date", [](F& f) { f.Data.Date = 45000; }, nullptr, 0},
      {"TreeView.Selected", [](F& f) { f.Albero.Selected = f.Nodo; f.Albero.Selected = f.Nodo; }, [](F& f) { return &f.Albero; }, 1},
      {"PageControl.ActivePage", [](F& f) { f.Pagine.ActivePage = &f.Foglio2; }, [](F& f) { return &f.Foglio2; }, 1},
      {"PageControl.ActivePageIndex", [](F& f) { f.Pagine.ActivePageIndex = 1; f.Pagine.ActivePageIndex = 1; }, [](F& f) { return &f.Foglio2; }, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cosa);
    TFormControlli f;
    f.Visible = true;
    c.assegna(f);
    ASSERT_EQ(static_cast<int>(f.eventi.size()), c.volte);
    for (TObject* s : f.eventi) EXPECT_EQ(s, c.chi(f));
  }
}

TEST(Properties, AssignedValuesReadBackAsTheControlKeepsThem) {
  TFormControlli f;
  f.Edit.MaxLength = 3;
  f.Edit.CharCase = ecUpperCase;
  f.Edit.Text = "abcd";
  EXPECT_EQ(f.Edit.Text, "ABC");
  EXPECT_EQ(f.Edit.Text->size(), 3u);

  f.Combo.ItemIndex = 1;
  EXPECT_EQ(f.Combo.Text, "due");
  f.Combo.Text = "TRE";  // the old list compares without case
  EXPECT_EQ(f.Combo.ItemIndex, 2);
  f.Combo.ItemIndex = 7;
  EXPECT_EQ(f.Combo.ItemIndex, -1);
  // An upper-case combo (a quick-search box) cases what is typed into it, as an edit does.
  f.Combo.CharCase = ecUpperCase;
  f.Combo.MaxLength = 4;
  f.Combo.Text = "rossi";
  EXPECT_EQ(f.Combo.Text, "ROSS");
  f.Combo.CharCase = ecNormal;
  f.Combo.MaxLength = 0;

  f.Radio1.Checked = true;
  f.Radio2.Checked = true;
  EXPECT_FALSE(f.Radio1.Checked);

  f.Memo.Text = "uno\ndue";
  EXPECT_EQ(f.Memo.Lines.Count(), 2);
  EXPECT_EQ(f.Memo.Text(), "uno\r\ndue\r\n");

  f.CheckList.Checked(0) = true;
  EXPECT_TRUE(f.CheckList.Checked(0));
  EXPECT_FALSE(f.CheckList.Checked(1));
  f.CheckList.Checked(5) = true;  // outside the items: ignored
  EXPECT_FALSE(f.CheckList.Checked(5));

  f.Pagine.ActivePage = &f.Foglio2;
  EXPECT_EQ(f.Pagine.ActivePageIndex, 1);
  EXPECT_TRUE(f.Foglio2.Visible);
  EXPECT_FALSE(f.Foglio1.Visible);

  // One property copied onto another runs the setter of the one assigned.
  TEdit altro{&f};
  int cambi = 0;
  altro.OnChange = [&](TObject*) { ++cambi; };
  altro.Text = f.Edit.Text;
  EXPECT_EQ(altro.Text, f.Edit.Text);
  EXPECT_EQ(cambi, 1);
}

// What a user does still fires what it fired: the assignment is not the user's action.
TEST(Properties, UserActionsKeepTheirOwnEvents) {
  TFormControlli f;
  f.Visible = true;
  f.Combo.Select(1);  // OnChange then OnSelect
  EXPECT_EQ(f.eventi.size(), 2u);
  f.eventi.clear();
  f.CheckList.ToggleCheck(0);  // OnClickCheck
  EXPECT_EQ(f.eventi.size(), 1u);
  EXPECT_TRUE(f.CheckList.Checked(0));
  f.eventi.clear();
  f.Albero.Select(f.Nodo);  // OnChange then OnClick
  EXPECT_EQ(f.eventi.size(), 2u);
}

// Typing in an edit works where the caret is: an edit entered by the keyboard or by the program
// has its whole text selected, so what is typed replaces it; a click keeps the caret; Backspace
// takes the selection, or the character before the caret.
TEST(Edit, TypingReplacesTheSelectionThatEnteringMade) {
  struct Caso {
    const char* nome;
    const char* testo;
    std::function<void(TFormControlli&)> entra;
    const char* digitato;  // '<' is Backspace
    const char* atteso;
    int caret;
  };
  const Caso casi[] = {
      {"entered by the program", "/vecchia/cartella", [](TFormControlli& f) { f.Edit.SetFocus(); }, "/nuova", "/nuova", 6},
      {"entered by Shift+Tab", "kept",
       [](TFormControlli& f) {
         f.Memo.SetFocus();
         f.Memo.KeyDown(VK_TAB, ssShift);
         ASSERT_EQ(f.ActiveControl, &f.Edit);
       },
       "ab", "ab", 2},
      {"entered by a click", "kept", [](TFormControlli& f) { f.Edit.SetFocusByMouse(); }, "ab", "keptab", 6},
      {"AutoSelect off", "kept",
       [](TFormControlli& f) {
         f.Edit.AutoSelect = false;
         f.Edit.SetFocus();
       },
       "ab", "keptab", 6},
      {"Backspace takes the selection", "kept", [](TFormControlli& f) { f.Edit.SetFocus(); }, "<x", "x", 1},
      {"caret moved into the text", "abcd",
       [](TFormControlli& f) {
         f.Edit.SetFocus();
         f.Edit.SelStart = 2;
       },
       "X<<Y", "aYcd", 2},
      {"part selected", "abcdef",
       [](TFormControlli& f) {
         f.Edit.SelStart = 1;
         f.Edit.SelLength = 3;
       },
       "Z", "aZef", 2},
      {"full: a typed character is refused", "abc",
       [](TFormControlli& f) { f.Edit.MaxLength = 3; }, "d", "abc", 3},
      {"full: the selection is still replaced", "abc",
       [](TFormControlli& f) {
         f.Edit.MaxLength = 3;
         f.Edit.SetFocus();
       },
       "xy", "xy", 2},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TFormControlli f;
    f.Visible = true;
    f.Edit.Text = c.testo;
    EXPECT_EQ(f.Edit.SelStart, static_cast<int>(std::string(c.testo).size()));  // after the text
    EXPECT_EQ(f.Edit.SelLength, 0);
    c.entra(f);
    for (const char* k = c.digitato; *k; ++k) f.Edit.KeyPress(*k == '<' ? '\b' : *k);
    EXPECT_EQ(f.Edit.Text, c.atteso);
    EXPECT_EQ(f.Edit.SelStart, c.caret);
    EXPECT_EQ(f.Edit.SelLength, 0);
  }
  // The selection the entering made, as the program reads it; a handler of OnEnter sees it made.
  TFormControlli f;
  f.Visible = true;
  f.Edit.Text = "Rossi Mario";
  std::string vista;
  f.Edit.OnEnter = [&](TObject*) { vista = f.Edit.SelText(); };
  f.Edit.SetFocus();
  EXPECT_EQ(vista, "Rossi Mario");
  EXPECT_EQ(f.Edit.SelStart, 0);
  EXPECT_EQ(f.Edit.SelLength, 11);
  // A selection past the end is kept inside the text.
  f.Edit.SelStart = 40;
  EXPECT_EQ(f.Edit.SelStart, 11);
  f.Edit.SelStart = 6;
  f.Edit.SelLength = 40;
  EXPECT_EQ(f.Edit.SelText(), "Mario");
  // A new text leaves the caret after it.
  f.Edit.Text = "Bianchi";
  EXPECT_EQ(f.Edit.SelStart, 7);
  EXPECT_EQ(f.Edit.SelLength, 0);
}

// Every event signature binds a member handler the same way.
TEST(Properties, EventoBindsHandlersOfEverySignature) {
  struct TFormEventi : TForm {
    TFormEventi() : TForm("TFormEventi") {
      OnClose = Evento(this, &TFormEventi::FormClose);
      OnKeyDown = Evento(this, &TFormEventi::FormKeyDown);
      OnKeyPress = Evento(this, &TFormEventi::FormKeyPress);
      OnCloseQuery = Evento(this, &TFormEventi::FormCloseQuery);
      OnMouseDown = Evento(this, &TFormEventi::FormMouseDown);
    }
    void FormClose(TObject*, TCloseAction& a) { a = caNone; ++chiusure; }
    void FormKeyDown(TObject*, uint16_t& k, TShiftState) { k = 0; }
    void FormKeyPress(TObject*, char& c) { c = 'Z'; }
    void FormCloseQuery(TObject*, bool& can) { can = permesso; }
    void FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int) { ultimoX = x; }
    int chiusure = 0, ultimoX = 0;
    bool permesso = true;
  } f;
  f.Show();
  f.Close();
  EXPECT_EQ(f.chiusure, 1);
  EXPECT_TRUE(f.Visible);  // caNone kept it open
  uint16_t k = VK_RETURN;
  f.OnKeyDown(&f, k, 0);
  EXPECT_EQ(k, 0);
  char c = 'a';
  f.OnKeyPress(&f, c);
  EXPECT_EQ(c, 'Z');
  f.permesso = false;
  EXPECT_FALSE(f.CloseQuery());
  f.MouseDown(mbLeft, 0, 17, 3);
  EXPECT_EQ(f.ultimoX, 17);
}

// Auto-size follows the picture: on a load, on a change made in place and when switched on; a file
// that is no picture leaves the control and its picture as they were.
TEST(Image, AutoSizeFollowsThePicture) {
  const std::string dir = qortest::NewTempDir("img");
  TBitmap bmp(30, 20);
  bmp.Canvas().Brush.Color = clRed;
  bmp.Canvas().FillRect(Rect(0, 0, 30, 20));
  bmp.SaveToPngFile(dir + "a.png");
  {
    std::FILE* f = std::fopen((dir + "rotta.jpg").c_str(), "wb");
    std::fputs("\xff\xd8\xff\xe0 non una foto", f);
    std::fclose(f);
  }
  TImage spento;
  spento.SetBounds(5, 6, 100, 90);
  spento.LoadFromFile(dir + "a.png");
  EXPECT_EQ(spento.Width, 100);
  EXPECT_EQ(spento.Height, 90);
  spento.AutoSize = true;  // switching on takes the picture's size at once
  EXPECT_EQ(spento.Width, 30);
  EXPECT_EQ(spento.Height, 20);
  EXPECT_EQ(spento.Left, 5);

  TImage img;
  img.AutoSize = true;
  EXPECT_EQ(img.Width, 105);  // no picture: the size stays
  img.LoadFromFile(dir + "a.png");
  EXPECT_EQ(img.Width, 30);
  EXPECT_EQ(img.Height, 20);
  img.Picture->Assign(TBitmap(7, 9));
  img.PictureChanged();
  EXPECT_EQ(img.Width, 7);
  EXPECT_EQ(img.Height, 9);
  EXPECT_THROW(img.LoadFromFile(dir + "rotta.jpg"), EInvalidGraphic);
  EXPECT_EQ(img.Width, 7);
  EXPECT_EQ(img.Picture->Width(), 7);
  img.AutoSize = false;
  img.LoadFromFile(dir + "a.png");
  EXPECT_EQ(img.Width, 7);
}

// The tree's text: a tab per level, CR LF; loaded back to the same shape, with odd lines (a level
// skipped, a bare LF, no last line end) hung where they can go.
TEST(TreeView, TextSaveLoadAndCaptionEditing) {
  TTreeView t;
  TTreeNode* a = t.Items.AddChild(nullptr, "1|ENTRATE");
  TTreeNode* b = t.Items.AddChild(a, "32|Vendite");
  t.Items.AddChild(b, "1|Contanti");
  t.Items.AddChild(a, "2|Varie");
  t.Items.AddChild(nullptr, "USCITE");
  const std::string testo = "1|ENTRATE\r\n\t32|Vendite\r\n\t\t1|Contanti\r\n\t2|Varie\r\nUSCITE\r\n";
  EXPECT_EQ(t.SaveToText(), testo);
  TTreeView copia;
  copia.LoadFromText(testo);
  EXPECT_EQ(copia.SaveToText(), testo);
  EXPECT_EQ(copia.Items.Count(), 5);
  struct Caso {
    const char* in;
    const char* out;
  } casi[] = {{"A\n\t\t\tB\nC", "A\r\n\tB\r\nC\r\n"}, {"", ""}, {"\r\n", "\r\n"}, {"A\r\n\tB\r\n\r\n", "A\r\n\tB\r\n\r\n"}};
  for (const Caso& c : casi) {
    copia.LoadFromText(c.in);
    EXPECT_EQ(copia.SaveToText(), c.out) << c.in;
  }
  const std::string dir = qortest::NewTempDir("albero");
  ASSERT_TRUE(t.SaveToFile(dir + "a.gmv"));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "a.gmv"), testo);
  ASSERT_TRUE(copia.LoadFromFile(dir + "a.gmv"));
  EXPECT_EQ(copia.SaveToText(), testo);
  EXPECT_FALSE(copia.LoadFromFile(dir + "manca.gmv"));
  EXPECT_EQ(copia.SaveToText(), testo) << "a missing file leaves the tree";

  // Editing: nothing while read-only; OnEdited sees and may change the text.
  std::vector<std::string> visti;
  t.OnEdited = [&](TObject*, TTreeNode*, std::string& s) {
    visti.push_back(s);
    s += "!";
  };
  t.EditText(b, "Nuovo");
  EXPECT_EQ(b->Text, "32|Vendite");
  t.ReadOnly = false;
  t.EditText(b, "Nuovo");
  EXPECT_EQ(b->Text, "Nuovo!");
  EXPECT_EQ(visti, (std::vector<std::string>{"Nuovo"}));
}

}  // namespace
