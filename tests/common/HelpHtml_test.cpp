#include "common/HelpHtml.h"

#include <ostream>
#include <vector>

#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

bool g_finestrePrincipale = false;
bool LeggiImpostazioneProva() { return g_finestrePrincipale; }

struct Posto {
  int larghezza, altezza, alto, sinistra;
  bool operator==(const Posto&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Posto& p) {
  return o << p.larghezza << "x" << p.altezza << " @" << p.alto << "," << p.sinistra;
}

class PosizioneTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    AzzeraPosizioniFinestre();
    g_finestrePrincipale = false;
    ImpostaLetturaFinestrePrincipale(LeggiImpostazioneProva);
    hooks_ = FormPlacementHooks();
    schermo_ = {Screen->Width, Screen->Height, 0, 0};
  }
  void TearDown() override {
    FormPlacementHooks() = hooks_;
    Screen->Width = schermo_.larghezza;
    Screen->Height = schermo_.altezza;
    AzzeraPosizioniFinestre();
    QorTest::TearDown();
  }
  static void Schermo(int l, int a) {
    Screen->Width = l;
    Screen->Height = a;
  }
  static void Principale(int l, int a, int alto, int sinistra) { GeometriaPrincipale = {l, a, alto, sinistra}; }
  static Posto Leggi(const std::string& nome, bool* risultato = nullptr) {
    Posto p{-1, -1, -1, -1};
    const bool r = LeggiPosizioneFinestra(nome, p.larghezza, p.altezza, p.alto, p.sinistra);
    if (risultato) *risultato = r;
    return p;
  }
  std::string File(const std::string& nome) const { return dir + nome + ".pos"; }

  TFormPlacementHooks hooks_;
  Posto schermo_{};
};

TEST_F(PosizioneTest, PlacesWithoutAFile) {
  struct Caso {
    int schermoL, schermoA;
    RecGeometriaFinestra principale;
    Posto atteso;
  } casi[] = {
      {1920, 1080, {1280, 900, 20, 10}, {1250, 870, 44, 34}},  // inside the main window
      {1920, 1080, {0, 0, 0, 0}, {1024, 768, 94, 448}},        // main window not placed yet
      {800, 600, {0, 0, 0, 0}, {768, 522, 16, 16}},
      {800, 600, {639, 900, 5, 5}, {768, 522, 16, 16}},  // main window too small to hold others
      {800, 600, {640, 479, 5, 5}, {768, 522, 16, 16}},
      {1024, 768, {640, 480, 0, 0}, {610, 450, 24, 24}},
      {300, 200, {0, 0, 0, 0}, {288, 174, 1, 6}},  // a tiny screen: never above the top edge
  };
  for (const Caso& c : casi) {
    Schermo(c.schermoL, c.schermoA);
    GeometriaPrincipale = c.principale;
    bool risultato = true;
    EXPECT_EQ(Leggi("FormProva", &risultato), c.atteso) << c.schermoL << " " << c.principale.Larghezza;
    EXPECT_FALSE(risultato);
  }
}

TEST_F(PosizioneTest, StoredPlaceIsKeptOnTheScreen) {
  struct Caso {
    const char* file;
    RecGeometriaFinestra principale;
    Posto atteso;
  } casi[] = {
      {"800\r\n600\r\n50\r\n60\r\n0\r\n", {}, {800, 600, 50, 60}},
      {"300\r\n150\r\n0\r\n-40\r\n0\r\n", {}, {300, 150, 1, 1}},      // top 0 and a negative left raised to 1
      {"299\r\n600\r\n50\r\n60\r\n0\r\n", {}, {983, 668, 23, 20}},    // too narrow: as without a file
      {"299\r\n600\r\n50\r\n60\r\n0\r\n", {1000, 700, 10, 10}, {970, 670, 34, 34}},
      {"5000\r\n100\r\n5000\r\n5000\r\n0\r\n", {}, {1024, 150, 588, 1}},  // clamped to the screen
      {"400\r\n5000\r\n100\r\n100\r\n0\r\n", {}, {400, 768, 1, 100}},     // taller than the screen
      // A main window reaching past the screen (a second monitor) admits places beyond it.
      {"800\r\n600\r\n100\r\n2500\r\n0\r\n", {1000, 700, 0, 1500}, {800, 600, 100, 2500}},
      {"800\r\n600\r\n100\r\n2500\r\n0\r\n", {1000, 700, 0, 24}, {800, 600, 100, 224}},
      {"8OO\r\n600\r\n100\r\n100\r\n", {}, {983, 668, 23, 20}},  // a line that is not a number reads 0
      {"640\r\n480", {}, {640, 480, 1, 1}},                        // missing lines read 0
  };
  Schermo(1024, 768);
  for (const Caso& c : casi) {
    WriteFileBytes(File("FormProva"), c.file);
    GeometriaPrincipale = c.principale;
    bool risultato = false;
    EXPECT_EQ(Leggi("FormProva", &risultato), c.atteso) << c.file;
    EXPECT_TRUE(risultato);
  }
}

TEST_F(PosizioneTest, ExtraValueAndTheMainWindowSetting) {
  Schermo(1024, 768);
  WriteFileBytes(File("FormInser"), "700\r\n500\r\n40\r\n30\r\n215\r\n");
  Posto p{};
  int extra = -1;
  EXPECT_TRUE(LeggiPosizioneStato("FormInser", p.larghezza, p.altezza, p.alto, p.sinistra, extra));
  EXPECT_EQ(p, (Posto{700, 500, 40, 30}));
  EXPECT_EQ(extra, 215);

  // The setting on and a main window large enough: the file is not read.
  g_finestrePrincipale = true;
  Principale(900, 700, 10, 20);
  EXPECT_TRUE(LeggiPosizioneStato("FormInser", p.larghezza, p.altezza, p.alto, p.sinistra, extra));
  EXPECT_EQ(p, (Posto{870, 670, 34, 44}));
  EXPECT_EQ(extra, 0);
  bool risultato = false;
  EXPECT_EQ(Leggi("FormSenzaFile", &risultato), (Posto{870, 670, 34, 44}));
  EXPECT_TRUE(risultato);

  // The setting on before the main window has placed itself: as off.
  Principale(0, 0, 0, 0);
  EXPECT_TRUE(LeggiPosizioneStato("FormInser", p.larghezza, p.altezza, p.alto, p.sinistra, extra));
  EXPECT_EQ(p, (Posto{700, 500, 40, 30}));
  EXPECT_EQ(extra, 215);

  // No reader installed: off.
  ImpostaLetturaFinestrePrincipale(nullptr);
  Principale(900, 700, 10, 20);
  EXPECT_FALSE(FinestreNellaPrincipaleOk());
  EXPECT_EQ(Leggi("FormInser"), (Posto{700, 500, 40, 30}));
}

TEST_F(PosizioneTest, FileIsWrittenOnlyWhenTheWindowMoved) {
  struct Caso {
    Posto ora, apertura;
    bool scritto;
  } casi[] = {
      {{800, 600, 50, 60}, {800, 600, 50, 60}, false},  // neither moved nor resized
      {{801, 600, 50, 60}, {800, 600, 50, 60}, true},
      {{800, 601, 50, 60}, {800, 600, 50, 60}, true},
      {{800, 600, 51, 60}, {800, 600, 50, 60}, true},
      {{800, 600, 50, 59}, {800, 600, 50, 60}, true},
      {{800, 600, 50, 60}, {299, 600, 50, 60}, false},  // opened smaller than the store's least size
      {{800, 600, 50, 60}, {800, 149, 50, 60}, false},
      {{300, 150, 50, 60}, {300, 150, 0, 60}, true},
  };
  for (const Caso& c : casi) {
    DeleteFile(File("FormProva"));
    SalvaPosizioneFinestra("FormProva", c.ora.larghezza, c.ora.altezza, c.ora.alto, c.ora.sinistra,
                           c.apertura.larghezza, c.apertura.altezza, c.apertura.alto, c.apertura.sinistra);
    EXPECT_EQ(FileExists(File("FormProva")), c.scritto) << c.ora << " / " << c.apertura;
    if (c.scritto) {
      EXPECT_EQ(ReadFileBytes(File("FormProva")), std::to_string(c.ora.larghezza) + "\r\n" +
                                                       std::to_string(c.ora.altezza) + "\r\n" +
                                                       std::to_string(c.ora.alto) + "\r\n" +
                                                       std::to_string(c.ora.sinistra) + "\r\n0\r\n");
    }
  }
  // An unmoved window leaves an existing file alone.
  WriteFileBytes(File("FormProva"), "1\r\n2\r\n3\r\n4\r\n5\r\n");
  SalvaPosizioneStato("FormProva", 800, 600, 50, 60, 800, 600, 50, 60, 7);
  EXPECT_EQ(ReadFileBytes(File("FormProva")), "1\r\n2\r\n3\r\n4\r\n5\r\n");
  SalvaPosizioneStato("FormProva", 800, 600, 50, -60, 800, 600, 50, 60, 7);
  EXPECT_EQ(ReadFileBytes(File("FormProva")), "800\r\n600\r\n50\r\n-60\r\n7\r\n");

  // With every window opened inside the main one, moved windows still save their place.
  g_finestrePrincipale = true;
  Principale(900, 700, 10, 20);
  SalvaPosizioneFinestra("FormProva", 500, 400, 30, 30, 870, 670, 34, 44);
  EXPECT_EQ(ReadFileBytes(File("FormProva")), "500\r\n400\r\n30\r\n30\r\n0\r\n");
}

TEST_F(PosizioneTest, WritingAndReadingTheFile) {
  EXPECT_TRUE(ScriviFilePosizione("Form1", 1280, 900, -8, -1930, 3));
  EXPECT_EQ(ReadFileBytes(dir + "Form1.pos"), "1280\r\n900\r\n-8\r\n-1930\r\n3\r\n");
  int v[5] = {9, 9, 9, 9, 9};
  EXPECT_TRUE(LeggiFilePosizione("Form1", v[0], v[1], v[2], v[3], v[4]));
  EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{1280, 900, -8, -1930, 3}));
  EXPECT_FALSE(LeggiFilePosizione("Form2", v[0], v[1], v[2], v[3], v[4]));
  EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{0, 0, 0, 0, 0}));
  // A file that cannot be created is skipped without a message.
  EXPECT_FALSE(ScriviFilePosizione("manca/Form3", 800, 600, 1, 1, 0));
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(PosizioneTest, FormsTakeAndGiveBackTheirPlace) {
  InstallaPosizioniFinestre();
  Schermo(1024, 768);
  {
    TForm f("TFormProva");
    f.Name = "FormProva";
    f.SetBounds(0, 0, 400, 300);
    f.Show();
    EXPECT_EQ((Posto{f.Width, f.Height, f.Top, f.Left}), (Posto{983, 668, 23, 20}));  // the default place
    f.Close();
    EXPECT_FALSE(FileExists(File("FormProva")));  // not moved: nothing saved

    f.Show();
    f.SetBounds(100, 50, 640, 480);
    f.Close();
    EXPECT_EQ(ReadFileBytes(File("FormProva")), "640\r\n480\r\n50\r\n100\r\n0\r\n");
  }
  {
    // A modal showing of a new form of the same window stands where the last one was left, and a
    // window moved while modal saves its new place.
    TForm f("TFormProva");
    f.Name = "FormProva";
    Posto visto{};
    ModalDriver::Script("TFormProva", [&](TForm& m) {
      visto = {m.Width, m.Height, m.Top, m.Left};
      m.SetBounds(10, 20, 700, 500);
      m.ModalResult = mrOk;
    });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(visto, (Posto{640, 480, 50, 100}));
    EXPECT_EQ(ReadFileBytes(File("FormProva")), "700\r\n500\r\n20\r\n10\r\n0\r\n");
  }
  {
    // Forms without a name, of fixed size, or that place themselves are left alone.
    TForm senzaNome("TFormProva");
    senzaNome.SetBounds(5, 5, 400, 300);
    senzaNome.Show();
    EXPECT_EQ((Posto{senzaNome.Width, senzaNome.Height, senzaNome.Top, senzaNome.Left}), (Posto{400, 300, 5, 5}));
    senzaNome.Close();

    TForm dialogo("TFormProva");
    dialogo.Name = "FormDialogo";
    dialogo.BorderStyle = bsDialog;
    dialogo.SetBounds(5, 5, 400, 300);
    dialogo.Show();
    dialogo.SetBounds(6, 6, 400, 300);
    dialogo.Close();
    EXPECT_EQ(dialogo.Width, 400);
    EXPECT_FALSE(FileExists(File("FormDialogo")));

    TForm propria("TFormProva");
    propria.Name = "FormPropria";
    propria.RememberPlacement = false;
    propria.SetBounds(5, 5, 400, 300);
    propria.Show();
    propria.SetBounds(6, 6, 400, 300);
    propria.Close();
    EXPECT_EQ(propria.Width, 400);
    EXPECT_FALSE(FileExists(File("FormPropria")));
  }
}

}  // namespace
