// Rich text beyond fonts: how paragraphs stand, character attributes, pictures, editing, undo and
// find, and RTF files that are damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"
#include "platform/os/BoundedRead.h"
#include "platform/ui/Classes.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"

namespace {
// The folder of this run's files, removed when the tests end.
std::string CartellaTesto() {
  struct Cartella {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("richtext_" + std::to_string(::getpid()));
    ~Cartella() {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
    }
  };
  static Cartella c;
  std::filesystem::create_directories(c.d);
  return c.d.string() + "/";
}
void ScriviTesto(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
std::string Png(int w, int h, TColor c) {
  TBitmap b(w, h);
  b.SetPixel(0, 0, c);
  return b.PngBytes();
}
std::string Testo(const TRichParagraph& p) {
  std::string s;
  for (const auto& r : p) s += r.Text;
  return s;
}

TRichDocument Esempio() {
  TFont normale, grassetto;
  grassetto.Style = fsBold;
  TRichDocument d;
  TRichRun sopra{"2", normale}, sotto{"i", normale}, sfondo{"giallo", normale}, protetto{"fisso", normale},
      nascosto{"via", normale}, foto{std::string(1, kRichPicture), normale};
  sopra.Offset = 1;
  sotto.Offset = -1;
  sfondo.Back = 0x00FFFF;
  protetto.Protected = true;
  nascosto.Hidden = true;
  foto.Picture = Png(4, 3, 0x0000FF);
  foto.PictureWidth = 4;
  foto.PictureHeight = 3;
  d.Paragraphs = {
      {{"Spett. ", normale}, {"{{201*Ragione_Sociale}}", grassetto}, {" saluti", normale}},
      {{"Centrato e rientrato", normale}},
      {{"x", normale}, sopra, {" a", normale}, sotto, {" ", normale}, sfondo, protetto, nascosto},
      {foto, {" dopo la foto", normale}},
      {{"punto", normale}},
      {},
  };
  TParaAttributes centrato;
  centrato.Alignment = raCenter;
  centrato.FirstIndent = 10;
  centrato.LeftIndent = 20;
  centrato.RightIndent = 5;
  TParaAttributes spaziato;
  spaziato.Alignment = raJustify;
  spaziato.SpaceBefore = 6;
  spaziato.SpaceAfter = 3;
  spaziato.LineSpacing = 14;
  TParaAttributes elenco;
  elenco.Bullet = true;
  elenco.Alignment = raRight;
  d.Formats = {TParaAttributes(), centrato, spaziato, TParaAttributes(), elenco, TParaAttributes()};
  return d;
}
}  // namespace

TEST(RichText, DocumentRoundTripsThroughRtfAndFiles) {
  const TRichDocument d = Esempio();
  TFont base;
  EXPECT_EQ(ReadRtfDocument(WriteRtfDocument(d), base), d);
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.SetDocument(d);
  const std::string p = CartellaTesto() + "modello.mlc";
  r.SaveToFile(p);
  TRichEdit s{&f};
  s.LoadFromFile(p);
  EXPECT_EQ(s.Document(), d);
  EXPECT_FALSE(s.Modified);
  // Saved again, the file is the same.
  const std::string p2 = CartellaTesto() + "di_nuovo.mlc";
  s.SaveToFile(p2);
  std::ifstream a(p, std::ios::binary), b(p2, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST(RichText, ReadsWhatOtherWritersPut) {
  const std::string hex = [] {
    std::string h;
    for (unsigned char c : Png(2, 2, 0x00FF00)) {
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02x", c);
      h += buf;
    }
    return h;
  }();
  struct Caso {
    std::string rtf;
    std::string testo;
    TParaAttributes para;
    bool foto;
  } casi[] = {
      {"{\\rtf1\\pard\\qc\\li720\\fi-360 Titolo\\par}", "Titolo", {raCenter, -18, 36, 0, 0, 0, 0, false}, false},
      {"{\\rtf1{\\*\\shppict{\\pict\\pngblip\\picw2\\pich2 " + hex + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}\\par}",
       std::string(1, kRichPicture), {}, true},
      {"{\\rtf1{\\pict\\wmetafile8 0102}testo\\par}", "testo", {}, false},  // a metafile is left out
      {"{\\rtf1{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'95}}voce\\par}", "voce",
       {raLeft, 0, 0, 0, 0, 0, 0, true}, false},
  };
  for (const Caso& c : casi) {
    const TRichDocument d = ReadRtfDocument(c.rtf, TFont());
    ASSERT_FALSE(d.Paragraphs.empty()) << c.rtf;
    EXPECT_EQ(Testo(d.Paragraphs[0]), c.testo) << c.rtf;
    EXPECT_EQ(d.Formats[0], c.para) << c.rtf;
    EXPECT_EQ(!d.Paragraphs[0].empty() && !d.Paragraphs[0][0].Picture.empty(), c.foto) << c.rtf;
  }
}

TEST(RichText, DamagedRtfNamesTheFileAndKeepsTheOpenText) {
  const std::string dir = CartellaTesto();
  struct Caso {
    const char* nome;
    std::string contenuto;
  } casi[] = {
      {"troncato.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard testo a me"},
      {"chiuso.rtf", "{\\rtf1 testo}}}"},
  };
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.Lines.Add("il mio testo");
  r.Modified = true;
  for (const Caso& c : casi) {
    ScriviTesto(dir + c.nome, c.contenuto);
    try {
      r.LoadFromFile(dir + c.nome);
      ADD_FAILURE() << c.nome << " letto";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(dir + c.nome), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.Lines.Count(), 1);
    EXPECT_EQ(r.Lines[0], "il mio testo");
    EXPECT_TRUE(r.Modified);
  }
}

TEST(RichText, PicturesInsertedAsPngOrJpegAndFalseOnesRefused) {
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.Text = "ab";
  r.SelStart = 1;
  TBitmap bmp(5, 4);
  const std::string dir = CartellaTesto();
  bmp.SaveToBmpFile(dir + "a.bmp");
  std::ifstream in(dir + "a.bmp", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  r.InsertPicture(bytes);
  const auto ps = r.Paragraphs();
  ASSERT_EQ(ps[0].size(), 3u);
  EXPECT_EQ(DetectGraphicKind(ps[0][1].Picture), TGraphicKind::Png);  // a BMP is kept as PNG
  EXPECT_EQ(ps[0][1].PictureWidth, 5);
  EXPECT_EQ(r.SelStart, 2);
  EXPECT_THROW(r.InsertPicture("non sono una foto"), EInvalidGraphic);
  EXPECT_EQ(r.Paragraphs(), ps);
  // A picture on the clipboard is pasted as a picture.
  Clipboard().SetAsBitmap(bmp);
  r.SelStart = 0;
  r.PasteFromClipboard();
  EXPECT_FALSE(r.Paragraphs()[0][0].Picture.empty());
  Clipboard().Clear();
}

TEST(RichText, ReplaceSelKeepsLooksAndParagraphs) {
  TForm f("TFormProva");
  TRichEdit r{&f};
  TRichDocument d = Esempio();
  r.SetDocument(d);
  // Inside the bold key: the new text is bold.
  r.SelStart = 7;
  r.SelLength = 23;
  r.ReplaceSel("Rossi");
  auto ps = r.Paragraphs();
  EXPECT_EQ(Testo(ps[0]), "Spett. Rossi saluti");
  EXPECT_TRUE(ps[0][1].Font.Bold());
  EXPECT_EQ(r.SelStart, 12);
  // A line break splits a paragraph: both halves stand as it did.
  r.SelStart = 19 + 2 + 4;
  r.SelLength = 0;
  r.ReplaceSel("\r\n");
  EXPECT_EQ(r.Lines[1], "Cent");
  EXPECT_EQ(r.Lines[2], "rato e rientrato");
  EXPECT_EQ(r.Document().Formats[1], d.Formats[1]);
  EXPECT_EQ(r.Document().Formats[2], d.Formats[1]);
  // Joining two paragraphs keeps the first one's look.
  r.SelStart = 19 + 2 + 4;
  r.SelLength = 2;
  r.ReplaceSel("");
  EXPECT_EQ(r.Lines[1], "Centrato e rientrato");
  EXPECT_EQ(r.Document().Formats[2], d.Formats[2]);
}

TEST(RichText, UndoRedoWithTheirNamesAndFind) {
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.Text = "uno due tre due";
  r.SaveUndo("digitazione");
  r.SelStart = 0;
  r.SelLength = 3;
  r.ReplaceSel("UNO");
  r.SaveUndo("cancellazione");
  r.SelStart = 3;
  r.SelLength = 4;
  r.ReplaceSel("");
  EXPECT_EQ(r.Lines[0], "UNO tre due");
  EXPECT_EQ(r.UndoName(), "cancellazione");
  r.Undo();
  EXPECT_EQ(r.Lines[0], "UNO due tre due");
  EXPECT_EQ(r.UndoName(), "digitazione");
  EXPECT_EQ(r.RedoName(), "cancellazione");
  r.Redo();
  EXPECT_EQ(r.Lines[0], "UNO tre due");
  r.Undo();
  r.Undo();
  EXPECT_EQ(r.Lines[0], "uno due tre due");
  EXPECT_FALSE(r.CanUndo());

  struct Caso {
    const char* testo;
    int da;
    bool maiuscole, parola;
    int atteso;
  } casi[] = {
      {"due", 0, false, false, 4}, {"due", 5, false, false, 12}, {"DUE", 0, true, false, -1},
      {"DUE", 0, false, false, 4}, {"du", 0, false, true, -1},   {"tre", 0, false, true, 8},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(r.FindText(c.testo, c.da, c.maiuscole, c.parola), c.atteso) << c.testo << " " << c.da;
  }
  EXPECT_EQ(r.SelText(), "tre");
}

TEST(RichText, ParagraphOfTheCaretAndOfTheSelection) {
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.Text = "uno\r\ndue\r\ntre";
  r.SelStart = 5;  // "due"
  r.SelLength = 6;  // into "tre"
  TParaAttributes a;
  a.Alignment = raCenter;
  a.LeftIndent = 12;
  r.SetParagraph(a);
  const auto fs = r.Document().Formats;
  EXPECT_EQ(fs[0], TParaAttributes());
  EXPECT_EQ(fs[1], a);
  EXPECT_EQ(fs[2], a);
  r.SelStart = 1;
  r.SelLength = 0;
  EXPECT_EQ(r.Paragraph(), TParaAttributes());
  r.SelStart = 10;
  EXPECT_EQ(r.Paragraph(), a);
  // Character attributes of the selection.
  r.SelStart = 0;
  r.SelLength = 2;
  r.ChangeSelRuns([](TRichRun& x) { x.Offset = 1; });
  r.SelLength = 0;
  r.SelStart = 1;
  EXPECT_EQ(r.SelAttributes().Offset, 1);
  r.SelStart = 3;
  EXPECT_EQ(r.SelAttributes().Offset, 0);
}

// A picture size near 2^31 read from a file: the size is kept to a page's, and writing the
// document back (twips are 15 times the pixels) does not overflow.
TEST(RichText, HugePictureSizesAreBoundedWhenReadAndWrittenBack) {
  struct Caso {
    std::string parole;
    int larghezza, altezza;
  } casi[] = {
      {"\\picw2147483647\\pich1", kMaxRichPicturePixels, 1},
      {"\\picw1\\pich1\\picwgoal2147483647\\pichgoal15\\picscalex2147483647", kMaxRichPicturePixels, 1},
      {"\\picw-2147483648\\pich99999999999", 0, kMaxRichPicturePixels},
  };
  for (const Caso& c : casi) {
    const std::string rtf = "{\\rtf1{\\pict\\pngblip" + c.parole + " 89504e47}\\par}";
    const TRichDocument d = ReadRtfDocument(rtf, TFont());
    ASSERT_FALSE(d.Paragraphs.empty() || d.Paragraphs[0].empty()) << c.parole;
    const TRichRun& foto = d.Paragraphs[0][0];
    EXPECT_EQ(foto.PictureWidth, c.larghezza) << c.parole;
    EXPECT_EQ(foto.PictureHeight, c.altezza) << c.parole;
    EXPECT_EQ(ReadRtfDocument(WriteRtfDocument(d), TFont()).Paragraphs[0][0].PictureWidth, c.larghezza) << c.parole;
  }
  // A size set in memory beyond the bound is still written whole.
  TRichDocument d;
  TRichRun foto{std::string(1, kRichPicture), TFont()};
  foto.Picture = Png(1, 1, 0);
  foto.PictureWidth = 2147483647;
  d.Paragraphs = {{foto}};
  d.Formats.resize(1);
  EXPECT_NE(WriteRtfDocument(d).find("\\picwgoal32212254705"), std::string::npos);
}

namespace {
// Letter models live in the shared data folder: numbers in them are bounded by what they can mean,
// whatever the file says. Each case read whole with the sanitizers watching; the font named and
// its size are what a page can hold.
TEST(RichText, HostileNumbersInAModelMeanOnlyWhatAPageCanHold) {
  struct Caso {
    std::string rtf;
    std::string font;
    int size;
  } casi[] = {
      {"{\\rtf1{\\fonttbl{\\f-5 Arial;}}\\f-5 a\\par}", "Courier New", 12},
      {"{\\rtf1{\\fonttbl{\\f2147483647 Arial;}}\\f2147483647 a\\par}", "Arial", 12},
      {"{\\rtf1{\\fonttbl{\\f44415478 Arial;}}\\f44415478 a\\par}", "Arial", 12},
      {"{\\rtf1{\\fonttbl{\\f31507 Calibri;}{\\f0 Arial;}}\\f31507 a\\par}", "Calibri", 12},  // Word's theme fonts
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs2147483647 a\\par}", "Arial", 1638},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs-20 a\\par}", "Arial", 12},
      {"{\\rtf1\\f9 a\\par}", "Courier New", 12},
  };
  TFont base;
  base.Name = "Courier New";
  base.Size = 12;
  for (const Caso& c : casi) {
    const TRichDocument d = ReadRtfDocument(c.rtf, base);
    ASSERT_FALSE(d.Paragraphs.empty() || d.Paragraphs[0].empty()) << c.rtf;
    EXPECT_EQ(d.Paragraphs[0][0].Font.Name, c.font) << c.rtf;
    EXPECT_EQ(d.Paragraphs[0][0].Font.Size, c.size) << c.rtf;
  }
  // Indents, spacings and colours at the ends of int: kept to a sheet, no overflow.
  const TRichDocument d = ReadRtfDocument(
      "{\\rtf1{\\colortbl;\\red2147483647\\green-5\\blue300;}\\pard\\li2147483647\\fi-2147483648\\sl-2147483648"
      "\\sb99999999999\\cf1\\u-2147483648 a\\u70000 b\\par}",
      base);
  ASSERT_EQ(d.Formats.size(), 1u);
  EXPECT_EQ(d.Formats[0].LeftIndent, 1584);
  EXPECT_EQ(d.Formats[0].FirstIndent, -1584);
  EXPECT_EQ(d.Formats[0].LineSpacing, 1584);
  EXPECT_EQ(d.Formats[0].SpaceBefore, 1584);
  EXPECT_EQ(d.Paragraphs[0][0].Font.Color, TColor{0xFF00FF});
}

// A font name with an escaped brace reads as the name, and the program's own copy of it is written
// so that it reads back the same (it was written unescaped, and then refused as unbalanced).
TEST(RichText, FontNamesAreWrittenAsTheyWereRead) {
  const TRichDocument d = ReadRtfDocument("{\\rtf1{\\fonttbl{\\f0 A\\}B\\{C\\\\D;}}\\f0 testo\\par}", TFont());
  ASSERT_FALSE(d.Paragraphs.empty() || d.Paragraphs[0].empty());
  EXPECT_EQ(d.Paragraphs[0][0].Font.Name, "A}B{C\\D");
  EXPECT_EQ(ReadRtfDocument(WriteRtfDocument(d), TFont()), d);
}

// Groups nested deeper than any document's: read in constant room per level, balance still checked.
TEST(RichText, DeepNestingIsReadWithinBounds) {
  const std::string apre(200000, '{'), chiude(200000, '}');
  const TRichDocument d = ReadRtfDocument("{\\rtf1 " + apre + "dentro" + chiude + "\\par}", TFont());
  ASSERT_FALSE(d.Paragraphs.empty());
  EXPECT_EQ(Testo(d.Paragraphs[0]), "dentro");
  EXPECT_THROW(ReadRtfDocument("{\\rtf1 " + apre + "x" + chiude.substr(1) + "\\par}", TFont()), std::runtime_error);
}

// What is not a regular file of a model's size is not read: a FIFO named like a model (it would
// block the read for ever) and a file past the bound both give an error at once.
TEST(RichText, OnlyRegularFilesOfAModelsSizeAreRead) {
  const std::string dir = CartellaTesto();
  const std::string fifo = dir + "modello_fifo.rtf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TForm f("TFormProva");
  TRichEdit r{&f};
  EXPECT_THROW(r.LoadFromFile(fifo), std::runtime_error);
  TStringList l;
  l.Add("prima");
  EXPECT_FALSE(l.LoadFromFile(fifo));
  const std::string grande = dir + "grande.rtf";
  {
    std::ofstream g(grande, std::ios::binary);
    g << "{\\rtf1 a";
  }
  std::filesystem::resize_file(grande, kMaxTextFileBytes + 1);  // sparse: no disk taken
  try {
    r.LoadFromFile(grande);
    ADD_FAILURE() << "letto";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("troppo grande"), std::string::npos) << e.what();
  }
}

// Mutated models read under the sanitizers: no crash, no hang, no unbounded memory; a document read
// strictly writes back to a file that reads the same.
TEST(RichText, MutatedModelsNeverBreakTheReader) {
  const std::string seme =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New Roman;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard\\qc\\li720\\f0\\fs24\\b Titolo\\b0\\par\r\n"
      "\\pard\\f1\\fs20\\cf1 Gentile {{NOME}},\\u8364? \\'e8 {\\*\\shppict{\\pict\\pngblip\\picw1\\pich1 89504e47}}\\par}\r\n";
  const std::string pezzi[] = {"{", "}", "\\", "\\f", "\\fs", "\\u", "\\'", "\\pict", "\\bin", "-", "2147483647",
                               "99999999999", ";", "\\fonttbl", "\\colortbl", "\\*", "\\par", "\\'zz", "\\uc"};
  uint32_t stato = 12345;
  auto caso = [&](uint32_t n) {
    stato = stato * 1103515245u + 12345u;
    return (stato >> 8) % n;
  };
  for (int giro = 0; giro < 3000; ++giro) {
    std::string s = seme;
    const int mosse = 1 + static_cast<int>(caso(8));
    for (int m = 0; m < mosse; ++m) {
      const size_t pos = caso(static_cast<uint32_t>(s.size() + 1));
      switch (caso(3)) {
        case 0: s.insert(pos, pezzi[caso(std::size(pezzi))]); break;
        case 1: if (pos < s.size()) s.erase(pos, 1 + caso(4)); break;
        default: if (pos < s.size()) s[pos] = static_cast<char>(caso(256)); break;
      }
    }
    (void)ReadRtf(s, TFont());
    try {
      const TRichDocument d = ReadRtfDocument(s, TFont());
      EXPECT_EQ(ReadRtfDocument(WriteRtfDocument(d), TFont()).Paragraphs.size(), d.Paragraphs.size()) << s;
    } catch (const std::runtime_error&) {
      // refused as damaged: what a damaged model gets
    }
  }
}
}  // namespace
