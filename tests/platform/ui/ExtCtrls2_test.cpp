/*
 * Checks the labelled edit, the splitter, the tree loader, the RTF reader and writer, the rich
 * edit, the clipboard, the web browser, the scroll box and the print dialogs with nobody at the
 * screen. Controls are made on a local form and driven through their methods, while counters and
 * lists filled by their events record what fired. Dialogs are answered by scripts queued in
 * ModalDriver before the call that opens them. The clipboard, the printer, ModalDriver and
 * Application belong to the whole process, so what a test sets there outlives it unless it is
 * reset or put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/Printers.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {
// A folder of the run's scratch root (gone with it), without its final "/".
std::string Cartella() {
  const std::string d = qortest::NewTempDir("extctrls2");
  // Callers append "/name" themselves, so the separator must not be there twice.
  return d.substr(0, d.size() - 1);
}
// Binary mode keeps "\r\n" and zero bytes exactly as given. The temporary stream closes at the end
// of the statement, so the file is complete before anything reads it.
void Scrivi(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
}  // namespace

TEST(LabeledEdit, LabelFollowsTheEditAndTypingFiresOnChange) {
  TForm f("TFormProva");
  TLabeledEdit e{&f};
  e.EditLabel.Caption = "Nome";
  e.SetBounds(8, 24, 200, 21);
  EXPECT_EQ(e.EditLabel.Parent(), &f);
  EXPECT_EQ(e.EditLabel.Left, 8);
  // The label sits above the edit: its bottom edge plus LabelSpacing meets the edit's top, 24.
  EXPECT_EQ(e.EditLabel.Top + e.EditLabel.Height + e.LabelSpacing, 24);
  e.SetBounds(91, 24, 100, 21);
  EXPECT_EQ(e.EditLabel.Left, 91);
  int cambi = 0;
  e.OnChange = [&](TObject*) { ++cambi; };
  // Assigning Text from code counts as a change, just as typing does.
  e.Text = "x";
  EXPECT_EQ(cambi, 1);
}

TEST(Splitter, DragResizesTheNeighbourAndKeepsMinSize) {
  TForm f("TFormProva");
  f.SetClientSize(400, 300);
  TPanel sinistra{&f};
  sinistra.Width = 150;
  sinistra.Align = alLeft;
  TSplitter s{&f};
  // Left places the splitter just after the 150 pixels of the left panel, so that the alignment
  // puts it between the two panels and Neighbour finds the left one.
  s.Left = 150;
  TPanel resto{&f};
  resto.Align = alClient;
  f.Realign();
  ASSERT_EQ(s.Neighbour(), &sinistra);
  int mossi = 0;
  s.OnMoved = [&](TObject*) { ++mossi; };
  s.DragBy(40);
  EXPECT_EQ(sinistra.Width, 190);
  EXPECT_EQ(s.Left, 190);
  // The panel now ends at 190 and the splitter takes 3 pixels, so the client panel starts at 193.
  EXPECT_EQ(resto.Left, 193);
  // 190 - 500 would be negative; the width stops at MinSize instead. The drag still moved
  // something, so OnMoved runs a second time.
  s.DragBy(-500);
  EXPECT_EQ(sinistra.Width, s.MinSize);
  EXPECT_EQ(mossi, 2);
}

TEST(TreeFromText, IndentationGivesLevelsAndTooDeepIsAnError) {
  TTreeNodes n;
  // Each leading tab or blank is one level. The first line's two tabs are not subtracted from the
  // others: "Figlio" with one tab is level 1 under "Radice", "Nipote" with two is level 2, and
  // "Secondo" goes back to level 1.
  LoadTreeFromLines(n, {"\t\tRadice", "\tFiglio", "\t\tNipote", "\tSecondo", "Altra radice", " Figlio spazio"});
  ASSERT_EQ(n.RootCount(), 2);
  EXPECT_EQ(n.Root(0)->Text, "Radice");  // the first line is a root whatever its indentation
  EXPECT_EQ(n.Root(0)->Count(), 2);
  EXPECT_EQ(n.Root(0)->Item(0)->Item(0)->Text, "Nipote");
  EXPECT_EQ(n.Root(1)->Item(0)->Text, "Figlio spazio");
  try {
    // After a root at level 0 the deepest level allowed is 1. Three tabs ask for level 3, which
    // has no parent to hang from, and the message carries both the level and the text without its
    // tabs.
    LoadTreeFromLines(n, {"Uno", "\t\t\tTroppo"});
    FAIL();
  } catch (const ETreeViewError& e) {
    EXPECT_STREQ(e.what(), "Invalid level (3) for item \"Troppo\"");
  }
}

TEST(TreeFromText, ReadsUnicodeFilesWithAByteOrderMark) {
  std::string d = Cartella();
  // The literal is split after the mark because a hex escape takes every hex digit that follows,
  // and the "C" of the word is one.
  Scrivi(d + "/u8.txt", "\xEF\xBB\xBF" "Citt\xC3\xA0\r\n\tSotto\r\n");
  // The length is given because the text holds zero bytes, at which a plain C string would end: 2
  // bytes of mark and 9 characters of 2 bytes make 20.
  Scrivi(d + "/u16.txt", std::string("\xFF\xFE" "C\0i\0t\0t\0\xE0\0\r\0\n\0\t\0S\0", 20));
  for (const char* f : {"/u8.txt", "/u16.txt"}) {
    TTreeNodes n;
    ASSERT_TRUE(LoadTreeFromFile(n, d + f));
    // Both encodings end as the same single byte E0 for the accented letter, so the rest of the
    // program sees one form of text whatever the file used.
    EXPECT_EQ(n.Root(0)->Text, "Citt\xE0") << f;
    EXPECT_EQ(n.Root(0)->Count(), 1) << f;
  }
  TTreeNodes n;
  // A missing file is reported by the return value, not by an exception as in
  // TRichEdit::LoadFromFile.
  EXPECT_FALSE(LoadTreeFromFile(n, d + "/manca.txt"));
}

TEST(Rtf, ReadsTheSubsetAndSkipsUnknownGroups) {
  // The base font differs in name and size from the ones the text selects, so Arial 10 below can
  // come only from the RTF itself.
  TFont base;
  base.Name = "Courier New";
  base.Size = 9;
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Prova;}{\\info{\\title x}}"
      "\\pard\\f0\\fs20 Normale \\b grassetto\\b0  \\i corsivo\\i0\\par\n"
      "\\f1\\fs24\\cf1\\ul Citt\\'e0\\ulnone\\tab x \\{\\}\\par\n}";
  auto ps = ReadRtf(rtf, base);
  // Each \par closes a paragraph. The line break and the brace after the last one open no third
  // paragraph.
  ASSERT_EQ(ps.size(), 2u);
  ASSERT_EQ(ps[0].size(), 4u);
  EXPECT_EQ(ps[0][0].Text, "Normale ");
  EXPECT_EQ(ps[0][0].Font.Name, "Arial");
  // \fs counts half points: \fs20 is size 10.
  EXPECT_EQ(ps[0][0].Font.Size, 10);
  EXPECT_EQ(ps[0][1].Text, "grassetto");
  EXPECT_TRUE(ps[0][1].Font.Bold());
  EXPECT_EQ(ps[0][2].Text, " ");  // the blank after the delimiter of \b0 is text
  EXPECT_FALSE(ps[0][2].Font.Bold());
  EXPECT_TRUE(ps[0][3].Font.Italic());
  EXPECT_EQ(ps[1][0].Text, "Citt\xE0");
  EXPECT_EQ(ps[1][0].Font.Name, "Times New Roman");
  // The colour table starts with an empty entry, so \cf1 is the red after it. Colours keep red in
  // the low byte, hence 0x0000FF.
  EXPECT_EQ(ps[1][0].Font.Color, 0x0000FFu);
  EXPECT_TRUE(ps[1][0].Font.Underline());
  EXPECT_EQ(ps[1][1].Text, "\tx {}");
  // Written and read back, the same paragraphs.
  EXPECT_EQ(ReadRtf(WriteRtf(ps), base), ps);
}

TEST(RichEdit, SavedAndReopenedKeepsTextAndFonts) {
  std::string d = Cartella();
  TForm f("TFormProva");
  TRichEdit r{&f};
  // Braces and the backslash are RTF syntax, so they survive the file only if the writer escapes
  // them and the reader undoes it.
  r.Lines.Add("Prima riga {con} graffe e \\ barra");
  r.Lines.Add("Seconda: perch\xE9");
  r.SelStart = 0;
  r.SelLength = 5;
  // A copy of the control's font with only the style changed: the selection turns bold and keeps
  // its name and size.
  TFont g = r.Font;
  g.Style = fsBold;
  r.SetSelFont(g);
  EXPECT_TRUE(r.Modified);
  r.SaveToFile(d + "/a.rtf");
  TRichEdit s{&f};
  s.LoadFromFile(d + "/a.rtf");
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(s.Lines.Text(), r.Lines.Text());
  EXPECT_EQ(s.Paragraphs(), r.Paragraphs());
  EXPECT_TRUE(s.Paragraphs()[0][0].Font.Bold());
  // The five selected characters became a run of their own, which the file must keep apart from
  // the rest of the line.
  EXPECT_EQ(s.Paragraphs()[0][0].Text, "Prima");
  // A plain text file reads as its lines.
  Scrivi(d + "/b.txt", "uno\r\ndue\r\n");
  s.LoadFromFile(d + "/b.txt");
  // The final line break ends the second line and does not start a third.
  EXPECT_EQ(s.Lines.Count(), 2);
  EXPECT_THROW(s.LoadFromFile(d + "/manca.rtf"), std::runtime_error);
}

TEST(RichEdit, ClipboardCutCopyPaste) {
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.Text = "abcdef";
  r.SelStart = 1;
  r.SelLength = 2;
  r.CutToClipboard();
  EXPECT_EQ(Clipboard().AsText(), "bc");
  EXPECT_EQ(r.Lines[0], "adef");
  // Position 4 is the end of "adef"; with nothing selected the paste inserts there and replaces
  // nothing.
  r.SelStart = 4;
  r.SelLength = 0;
  r.PasteFromClipboard();
  EXPECT_EQ(r.Lines[0], "adefbc");
  r.SelectAll();
  r.CopyToClipboard();
  EXPECT_TRUE(Clipboard().HasText());
}

// The clipboard holds a text or a picture; putting one there replaces the other.
TEST(Clipboard, PictureAndTextReplaceEachOther) {
  TBitmap b(3, 2);
  // The corner pixel of a picture whose sides differ: swapped coordinates or a wrong row order
  // would lose it.
  b.SetPixel(2, 1, 0x0000FF);
  Clipboard().SetAsText("testo");
  Clipboard().SetAsBitmap(b);
  EXPECT_TRUE(Clipboard().HasPicture());
  EXPECT_FALSE(Clipboard().HasText());
  const TBitmap letta = Clipboard().AsBitmap();
  ASSERT_EQ(letta.Width(), 3);
  ASSERT_EQ(letta.Height(), 2);
  EXPECT_EQ(letta.GetPixel(2, 1), 0x0000FFu);
  // A pixel nobody set is white, the colour a new bitmap starts with.
  EXPECT_EQ(letta.GetPixel(0, 0), 0xFFFFFFu);
  Clipboard().SetAsText("altro");
  EXPECT_FALSE(Clipboard().HasPicture());
  EXPECT_EQ(Clipboard().AsText(), "altro");
  // A provider (the desktop's clipboard) takes both kinds over.
  TBitmap fuori;
  // The four functions are, in order: read text, write text, read picture, write picture. The
  // picture pair shares fuori, so the read that follows returns what was written there.
  TClipboard::SetProvider({[] { return std::string("x"); }, [](const std::string&) {}, [&fuori] { return fuori; },
                           [&fuori](const TBitmap& x) { fuori = x; }});
  Clipboard().SetAsBitmap(b);
  EXPECT_EQ(fuori.Width(), 3);
  EXPECT_EQ(Clipboard().AsBitmap().GetPixel(2, 1), 0x0000FFu);
  // The functions refer to the local fuori, so they are taken out before it goes and before Clear
  // uses the clipboard.
  TClipboard::SetProvider({});
  Clipboard().Clear();
}

TEST(RichEdit, PrintsThroughThePrinter) {
  ResetPrinter();  // a fresh printer follows the display: headless after it
  SetPrintHeadless(true);
  TForm f("TFormProva");
  TRichEdit r{&f};
  // 120 lines are more than one page holds, which forces a page break.
  for (int i = 0; i < 120; ++i) r.Lines.Add("Riga " + std::to_string(i));
  r.Print("Prova");
  // Exactly one job counts on the reset at the start having left none recorded.
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_EQ(PrintJobs()[0].Title, "Prova");
  EXPECT_GE(PrintJobs()[0].Pages, 2);
  ResetPrinter();
}

// A letter whose paragraphs run over several lines and pages: each word is printed, on its line,
// as a reader of the PDF finds it (a 41-word paragraph used to stop at the page's right edge).
TEST(RichEdit, PrintWrapsParagraphsOverLinesAndPages) {
  ResetPrinter();
  SetPrintHeadless(true);
  TForm f("TFormProva");
  TRichEdit r{&f};
  TFont grande = r.Font;
  grande.Name = "Arial";
  grande.Size = 12;
  TRichDocument d;
  std::vector<std::string> parole;
  const TRichAlignment allineamenti[] = {raLeft, raJustify, raCenter, raRight};
  // 24 paragraphs of 41 words make 984 distinct words, so a lost, repeated or misplaced word shows
  // up. The remainders of k mix the four alignments with the indents: k = 0 and k = 15 have both
  // the hanging indent and the narrower right side.
  for (int k = 0; k < 24; ++k) {
    TRichParagraph para;
    std::string testo;
    for (int i = 1; i <= 41; ++i) {
      const std::string w = "p" + std::to_string(k) + "parola" + std::to_string(i);
      parole.push_back(w);
      // A tab follows words 7, 14, 21, 28 and 35, so lines must be measured and broken around tabs
      // as well as blanks.
      testo += w + (i % 7 == 0 ? "\t" : " ");
    }
    para.push_back({testo, grande});
    d.Paragraphs.push_back(para);
    TParaAttributes a;
    a.Alignment = allineamenti[k % 4];
    a.FirstIndent = k % 3 == 0 ? 36 : 0;
    a.LeftIndent = k % 3 == 0 ? -18 : 10;
    a.RightIndent = k % 5 == 0 ? 72 : 0;
    // Formats runs parallel to Paragraphs: one entry per paragraph at the same index, the long
    // word's default one included.
    d.Formats.push_back(a);
  }
  // A word longer than a line goes on over the next.
  const std::string lunga(120, 'x');
  d.Paragraphs.push_back({{lunga, grande}});
  d.Formats.emplace_back();
  r.SetDocument(d);
  r.Print("Lettera");
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_GE(PrintJobs()[0].Pages, 2);
  const std::string pdf = PrintJobs()[0].FileName;
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  // -raw keeps the order in which the text was written to the PDF, so the words can be compared in
  // sequence without guessing at the page's layout.
  const std::string testo = qortest::UscitaComando("pdftotext -raw '" + pdf + "' -");
  std::vector<std::string> letti;
  std::string w;
  // The added blank closes the last word. The cast matters for accented bytes, which are negative
  // where char is signed and not valid for isspace.
  for (char ch : testo + " ") {
    if (std::isspace(static_cast<unsigned char>(ch)) || ch == '\f') {
      if (!w.empty()) letti.push_back(w);
      w.clear();
    } else {
      w += ch;
    }
  }
  // Every word once, in order; the long word whole across its lines.
  std::vector<std::string> attese = parole;
  // Must stop the test when words are missing: the std::equal below walks letti for the length of
  // attese and would run past its end.
  ASSERT_GE(letti.size(), attese.size());
  EXPECT_TRUE(std::equal(attese.begin(), attese.end(), letti.begin()))
      << "the words printed do not match the letter:\n" << testo.substr(0, 2000);
  // The long word comes back as one piece per printed line. Joined, the pieces must give the 120
  // letters with none lost at a break.
  std::string resto;
  for (size_t i = attese.size(); i < letti.size(); ++i) resto += letti[i];
  EXPECT_EQ(resto, lunga);
  ResetPrinter();
}

TEST(RichEdit, FindsTheAddressesOfALine) {
  struct Caso {
    std::string riga;
    std::vector<std::pair<int, int>> attesi;
  };
  // Each pair is the start and length of an address, counted from 0. In the first line "Sito: "
  // takes positions 0 to 5, so the address starts at 6, and its 32 characters end before the
  // blank.
  const Caso casi[] = {
      {"Sito: http://www.esempio.it/pagina?a=1 per le novit\xE0", {{6, 32}}},
      {"www.esempio.it.", {{0, 14}}},               // the full stop ends the sentence, not the address
      {"(https://a.it/x), ftp://b.it", {{1, 14}, {18, 10}}},
      {"Scrivere a MAILTO:aiuto@esempio.it", {{11, 23}}},  // prefixes in any case
      {"\"www.a.it\"<www.b.it>", {{1, 8}, {11, 8}}},
      {"xwww.a.it e http:// soli", {}},            // inside a word; a prefix alone
      {"", {}},
  };
  for (const Caso& c : casi) EXPECT_EQ(FindUrls(c.riga), c.attesi) << c.riga;
}

TEST(RichEdit, AClickOnALinkRunsOnURLClickWithItsText) {
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.Lines.Add("Informazioni");
  r.Lines.Add("Vedere www.qorvane.it oppure https://qorvane.it/aiuto.");
  std::vector<std::string> aperti;
  r.OnURLClick = [&](TObject*, const std::string& u) { aperti.push_back(u); };
  // Without detection there are no links.
  EXPECT_TRUE(r.Links().empty());
  EXPECT_FALSE(r.ClickAt(1, 8));
  r.AutoURLDetect = true;
  // A link is line, start, length and text. "Vedere " puts the first at 7; its 14 characters and
  // the 8 of " oppure " put the second at 29, and the final full stop stays out.
  const std::vector<TRichEdit::TLink> attesi = {{1, 7, 14, "www.qorvane.it"}, {1, 29, 24, "https://qorvane.it/aiuto"}};
  EXPECT_EQ(r.Links(), attesi);
  // Both ends of the first link, one past its end, the second link, another line.
  EXPECT_TRUE(r.ClickAt(1, 7));
  EXPECT_TRUE(r.ClickAt(1, 20));
  EXPECT_FALSE(r.ClickAt(1, 21));
  EXPECT_TRUE(r.ClickAt(1, 40));
  EXPECT_FALSE(r.ClickAt(0, 7));
  EXPECT_EQ(aperti, (std::vector<std::string>{"www.qorvane.it", "www.qorvane.it", "https://qorvane.it/aiuto"}));
}

TEST(RichEdit, ZoomLeavesFilesAndPrintsAlone) {
  const std::string d = Cartella();
  TForm f("TFormProva");
  TRichEdit r{&f};
  EXPECT_EQ(r.Zoom, 100);
  r.Lines.Add("Testo");
  const std::string prima = r.Rtf();
  r.Zoom = 160;
  // Zoom changes what is shown, not the document: were the sizes scaled in the text, every save
  // would enlarge the letter.
  EXPECT_EQ(r.Rtf(), prima);
  r.SaveToFile(d + "/zoom.rtf");
  TRichEdit s{&f};
  s.LoadFromFile(d + "/zoom.rtf");
  EXPECT_EQ(s.Paragraphs()[0][0].Font.Size, r.Font.Size);
}

TEST(WebBrowser, HistoryBackForwardAndTheirNotifications) {
  TForm f("TFormProva");
  TWebBrowser w{&f};
  std::vector<std::pair<int, bool>> stati;
  w.OnCommandStateChange = [&](TObject*, int c, bool e) { stati.emplace_back(c, e); };
  w.Navigate("/m/a.html");
  // The first page leaves nothing to go back to, so no command changes state. The second page
  // makes going back possible, and that is the single notification.
  EXPECT_TRUE(stati.empty());
  w.Navigate("/m/b.html");
  EXPECT_EQ(stati, (std::vector<std::pair<int, bool>>{{2, true}}));
  w.GoBack();
  EXPECT_EQ(w.LocationURL(), "/m/a.html");
  EXPECT_TRUE(w.CanGoForward());
  EXPECT_FALSE(w.CanGoBack());
  w.Navigate("/m/c.html");  // drops the forward page
  EXPECT_FALSE(w.CanGoForward());
  EXPECT_EQ(w.History(), (std::vector<std::string>{"/m/a.html", "/m/c.html"}));
  // Going back counts as a navigation too: a, b, a again, c.
  EXPECT_EQ(w.Navigations.size(), 4u);
  // Printing asks the print dialog first; headless the print is recorded.
  ModalDriver::Reset();
  // With no script the dialog is answered as cancelled, so nothing is printed.
  w.Print();
  EXPECT_TRUE(w.Prints.empty());
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  w.Print();
  EXPECT_EQ(w.Prints, std::vector<std::string>{"/m/c.html"});
  ModalDriver::Reset();
}

TEST(PrinterSetupDialog, HeadlessIsScripted) {
  ModalDriver::Reset();
  TPrinterSetupDialog d;
  EXPECT_FALSE(d.Execute());
  ModalDriver::ScriptDialog("TPrinterSetupDialog", [](TCommonDialog& c) {
    // The script works on the caller's own dialog object, so the choice is still in d after
    // Execute. The cast to a reference throws if another kind of dialog were passed.
    dynamic_cast<TPrinterSetupDialog&>(c).Landscape = true;
    return true;
  });
  EXPECT_TRUE(d.Execute());
  EXPECT_TRUE(d.Landscape);
  ModalDriver::Reset();
}

TEST(ScrollBox, ContentFollowsTheChildrenAndScrollingStaysWithinIt) {
  TForm f("TFormProva");
  f.SetClientSize(300, 200);
  TScrollBox box{&f};
  box.SetBounds(0, 0, 200, 100);
  TImage pic{&box};
  pic.SetBounds(0, 0, 961, 1359);
  TLabel hidden{&box};
  hidden.SetBounds(0, 0, 5000, 5000);
  hidden.Visible = false;
  // The hidden label, though larger than the picture, does not count.
  EXPECT_EQ(box.ContentSize(), (TSize{961, 1359}));
  int scrolls = 0;
  box.OnScroll = [&](TObject*) { ++scrolls; };
  struct Case {
    int x, y, expectX, expectY;
  };
  // The furthest position is content less box: 961 - 200 = 761 and 1359 - 100 = 1259. Negative
  // values stop at 0.
  for (const Case& c : {Case{100, 50, 100, 50}, Case{5000, 5000, 761, 1259}, Case{-3, 10, 0, 10}}) {
    box.ScrollTo(c.x, c.y);
    EXPECT_EQ(box.HorzPosition(), c.expectX);
    EXPECT_EQ(box.VertPosition(), c.expectY);
  }
  EXPECT_EQ(scrolls, 3);
  box.ScrollTo(0, 10);  // where it is already: nothing fires
  EXPECT_EQ(scrolls, 3);
  // A picture smaller than the box does not scroll at all.
  pic.SetBounds(0, 0, 50, 50);
  box.ScrollTo(40, 40);
  EXPECT_EQ(box.HorzPosition(), 0);
  EXPECT_EQ(box.VertPosition(), 0);
}

// With no printer the dialog opens to write a PDF: a name must be given, an existing file is
// replaced only after a question; each answer the user gives, in order, and where the job goes.
TEST(PrintDialog, WithoutPrintersItOpensForAPdfFileOnly) {
  const std::string cartella = qortest::NewTempDir("dialogo-stampa");
  const std::string esistente = cartella + "vecchio.pdf";
  { std::ofstream(esistente) << "vecchio"; }
  // One run of the dialog: nomi holds one entry per opening, so a second entry means that the
  // first answer made the dialog open again.
  struct Caso {
    const char* nome;
    std::vector<std::string> printers;
    std::vector<std::string> nomi;  // what the user types at each opening ("-" cancels)
    std::vector<bool> risposte;     // the answers to "esiste già: sostituirlo?"
    bool ok;
    std::string file;  // the job's file after the dialog
    int errori;        // "indicare il nome del file PDF"
    int domande;
  } casi[] = {
      {"a new name", {}, {"nuovo.pdf"}, {}, true, "nuovo.pdf", 0, 0},
      {"OK without a name, then a name", {}, {"", "nuovo.pdf"}, {}, true, "nuovo.pdf", 1, 0},
      {"cancelled", {}, {"-"}, {}, false, "", 0, 0},
      {"an existing file kept, then cancelled", {}, {"vecchio.pdf", "-"}, {false}, false, "", 0, 1},
      {"an existing file replaced", {}, {"vecchio.pdf"}, {true}, true, "vecchio.pdf", 0, 1},
      {"with a printer, as before", {"Ufficio"}, {""}, {}, true, "", 0, 0},
  };
  auto prima = Application->OnException;
  auto primaDomanda = Application->OnQuestion;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    ResetPrinter();
    // Comes after ResetPrinter, which sets the mode anew. Headless, the dialog would not insist on
    // a file, as the end of the test shows.
    SetPrintHeadless(false);
    SetPrintersForTest(c.printers, c.printers.empty() ? -1 : 0);
    int errori = 0, domande = 0;
    size_t risposta = 0;
    Application->OnException = [&](const std::string& m) {
      EXPECT_EQ(m, kNomeFilePdfMancante);
      ++errori;
    };
    Application->OnQuestion = [&](const std::string& q) {
      EXPECT_EQ(q, "Il file " + esistente + " esiste già: sostituirlo?");
      ++domande;
      // A question beyond the listed answers gets no, so an unexpected one cannot replace a file
      // and still shows in the count.
      return risposta < c.risposte.size() && c.risposte[risposta++];
    };
    // One script per opening, used in order. For "vecchio.pdf", "-" the first opening names the
    // existing file, the question is answered no, the dialog opens again and the second script
    // cancels it. n is copied because the script runs after this loop has moved on.
    for (const std::string& n : c.nomi)
      ModalDriver::ScriptDialog("TPrintDialog", [&, n](TCommonDialog& d) {
        auto& p = dynamic_cast<TPrintDialog&>(d);
        EXPECT_EQ(p.SoloFile, c.printers.empty());
        if (n == "-") return false;
        p.PrintFileName = n.empty() ? n : cartella + n;
        return true;
      });
    TPrintDialog d;
    EXPECT_EQ(d.Execute(), c.ok);
    // No script left over means that the dialog opened exactly as often as the case lists.
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    EXPECT_EQ(Printer().OutputFile, c.file.empty() ? c.file : cartella + c.file);
    EXPECT_EQ(errori, c.errori);
    EXPECT_EQ(domande, c.domande);
  }
  // Headless runs keep going without printers and without a file.
  SetPrintHeadless(true);
  SetPrintersForTest({}, -1);
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog& d) { return !dynamic_cast<TPrintDialog&>(d).SoloFile; });
  TPrintDialog d;
  EXPECT_TRUE(d.Execute());
  // The handlers set above refer to locals of this test, so the earlier ones go back before it
  // ends.
  Application->OnException = prima;
  Application->OnQuestion = primaDomanda;
  ResetPrinter();
  SetPrintHeadless(true);
  ModalDriver::Reset();
}
