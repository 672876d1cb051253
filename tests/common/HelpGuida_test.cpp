#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatForm.h"
#include "masterdata/qoinseriOp.h"
#include "shell/qoDatSysForm.h"
#include "common/HelpHtmlForm.h"
#include "common/hhLegStrForm.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::QorTest;
using qortest::WriteFileBytes;

namespace {
TFormHelpHtml& Guida(TForm& f) { return dynamic_cast<TFormHelpHtml&>(f); }
}  // namespace

class GuidaTest : public QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    std::filesystem::create_directories(dir + "Manuale/utilita");
    WriteFileBytes(dir + "Manuale/introduzione.html", "<html>inizio</html>");
    WriteFileBytes(dir + "Manuale/utilita/arrotondamenti.html", "<html>a</html>");
  }
};

TEST_F(GuidaTest, PageWithoutExtensionOpensItsHtmlUnderManuale) {
  std::string visto;
  ModalDriver::Script("TFormHelpHtml", [&](TForm& f) {
    visto = Guida(f).WebBrowser1.LocationURL();
    EXPECT_EQ(f.Caption, "Help");
    EXPECT_FALSE(Guida(f).JvXPButton_ex.Enabled);
    EXPECT_FALSE(Guida(f).BitBtn_Ind.Enabled);
  });
  ApriGuida("utilita\\arrotondamenti");
  EXPECT_EQ(visto, dir + "Manuale/utilita/arrotondamenti.html");
  EXPECT_FALSE(FileExists(dir + "Arg_Help.dat"));
}

TEST_F(GuidaTest, MissingPageIsLoggedOnceAndTheStartPageShown) {
  std::string visto;
  ModalDriver::Script("TFormHelpHtml", [&](TForm& f) { visto = Guida(f).WebBrowser1.LocationURL(); });
  ApriGuida("utilita/calcola_date.html");
  EXPECT_EQ(visto, dir + "Manuale/introduzione.html");
  TStringList l;
  ASSERT_TRUE(l.LoadFromFile(dir + "Arg_Help.dat"));
  ASSERT_EQ(l.Count(), 1);
  EXPECT_NE(l[0].find(" -> utilita/calcola_date.html"), std::string::npos);
  // The start page itself is not logged while it exists.
  ModalDriver::Script("TFormHelpHtml", [](TForm&) {});
  ApriGuida("");
  l.LoadFromFile(dir + "Arg_Help.dat");
  EXPECT_EQ(l.Count(), 1);
}

TEST_F(GuidaTest, IndexFillsTheTreeAndClicksOpenOnlyRealPages) {
  // Unicode with a byte-order mark; a topic out of range, a placeholder, a line without "|".
  WriteFileBytes(dir + "Manuale/IndiceHelp.txt",
                 "\xEF\xBB\xBF" "1|Utilit\xC3\xA0|utilita\\arrotondamenti.html\r\n"
                 "\t2|Vuoto|  ...  \r\n"
                 "\t\t950|Fuori|utilita\\arrotondamenti.html\r\n"
                 "\t\tSenza barre\r\n");
  qortest::Script<TFormHelpHtml>([&](TFormHelpHtml& g) {
    auto nodi = g.TreeView1.Items.AllNodes();
    ASSERT_EQ(nodi.size(), 4u);
    EXPECT_EQ(nodi[0]->Text, "Utilit\xE0");
    EXPECT_EQ(nodi[2]->Level(), 2);
    EXPECT_EQ(nodi[3]->Text, "");
    EXPECT_EQ(StatoGuida.Link[1], "utilita\\arrotondamenti.html");
    const size_t prima = g.WebBrowser1.Navigations.size();
    for (int i : {1, 2, 3}) g.TreeView1.Select(nodi[static_cast<size_t>(i)]);
    EXPECT_EQ(g.WebBrowser1.Navigations.size(), prima);  // nothing opened
    g.TreeView1.Select(nodi[0]);
    EXPECT_EQ(g.WebBrowser1.LocationURL(), dir + "Manuale/utilita/arrotondamenti.html");
    EXPECT_TRUE(g.JvXPButton_ex.Enabled);
    // "Esplora", and a link to the web in a page, on a desktop without a browser: each says so
    // with its address.
    SetShellOpenAnswer(3);
    g.JvXPButton_ex.Click();
    ASSERT_TRUE(g.WebBrowser1.OnExternalLink);
    g.WebBrowser1.OnExternalLink(&g.WebBrowser1, "https://www.qorvane.it/");
    SetShellOpenAnswer(0);
    const auto errori = ModalDriver::ShownOf("TFormDomand");
    ASSERT_EQ(errori.size(), 2u);
    EXPECT_EQ(errori[0].Text, "Errore: Impossibile aprire la pagina della guida: su questo computer non è installato "
                              "un browser.\nL'indirizzo è:\n" + dir + "Manuale/utilita/arrotondamenti.html");
    EXPECT_EQ(errori[1].Text, "Errore: Impossibile aprire la pagina: su questo computer non è installato un "
                              "browser.\nL'indirizzo è:\nhttps://www.qorvane.it/");
    EXPECT_TRUE(g.BitBtn_Ind.Enabled);  // back to the start page
    g.BitBtn_Ind.Click();
    EXPECT_TRUE(g.BitBtn_Av.Enabled);
    EXPECT_FALSE(g.BitBtn_Ind.Enabled);
    // "Modifica Link" empties the page: the topic shows the placeholder and opens nothing.
    qortest::Script<TFormLeggiNomeLink>([](TFormLeggiNomeLink& n) {
      EXPECT_EQ(n.LabeledEdit2.Text(), "utilita\\arrotondamenti.html");
      n.LabeledEdit2.Text = "";
      n.LabeledEdit1.Text = "  Nuovo  ";
      n.BitBtn1.Click();
    });
    g.PopupMenu1.Items.Find("Modifica Link")->Click();
    EXPECT_EQ(nodi[0]->Text, "Nuovo");
    EXPECT_EQ(StatoGuida.Link[1], "  ...  ");
  });
  ApriGuidaIndice();
  // Nothing is written to the index.
  TStringList l;
  l.LoadFromFile(dir + "Manuale/IndiceHelp.txt");
  EXPECT_NE(l[0].find("1|Utilit"), std::string::npos);
}

TEST_F(GuidaTest, TooDeepIndexLineShowsTheTreeErrorAndNoWindow) {
  WriteFileBytes(dir + "Manuale/IndiceHelp.txt", "1|A|a.html\r\n\t\t2|B|b.html\r\n");
  ModalDriver::Script("TFormDomand", [](TForm& f) {
    EXPECT_NE(f.RecordText().find("Invalid level (2) for item \"2|B|b.html\""), std::string::npos);
    f.Close();
  });
  ApriGuida("x");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormHelpHtml").empty());
}

// Every page a window opens ships with the program, so that "Help" never answers with a page not
// found on a new installation. The names are the help-page literals of the sources and the ones
// the windows build from their mode.
namespace {
std::string NomeFile(std::string pagina) {
  for (char& c : pagina)
    if (c == '\\') c = '/';
  return pagina;
}
}  // namespace

TEST_F(GuidaTest, EveryPageAWindowOpensShipsWithTheProgram) {
  const std::string manuale = std::string(QOR_RESOURCES_DIR) + "/Manuale/";
  // The pages at the manual's top, which the pattern below does not catch.
  std::set<std::string> pagine = {"introduzione.html", "finestraricerca.html", "filconad.html"};
  const std::regex letterale(
      R"re("((acquisti|anagrafica|analisi|archivi2|documenti|estratti_conto|magazzino|prima_nota|scadenze|utilita|vendite)(\\\\|/)[^"]*\.html)")re");
  size_t trovate = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(QOR_TEST_DATA_DIR) + "/../../src")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    for (std::sregex_iterator it(s.begin(), s.end(), letterale), fine; it != fine; ++it) {
      std::string nome = (*it)[1];
      // The sources hold the backslash escaped.
      for (size_t p; (p = nome.find("\\\\")) != std::string::npos;) nome.replace(p, 2, "\\");
      pagine.insert(nome);
      ++trovate;
    }
  }
  EXPECT_GT(trovate, 150u);
  // The names the windows build.
  for (int modo : {ModoElemInserisci, ModoElemModifica, ModoElemVisualizza, ModoElemCancella})
    for (Tarchivio t : {AArticoli78, AClienti7, AFornitori7, APersonale78}) pagine.insert(PaginaGuidaElemento(modo, t));
  for (int i = -1; i < 10; ++i) pagine.insert(TFormDatSys::PaginaGuida(i));
  {
    TFormSysFat f;
    for (int tipo = 1; tipo <= 7; ++tipo) {
      f.Tipo = tipo;
      for (const TTabSheet* p : {&f.TabSheet_Vari, &f.TabSheet_Dati, &f.TabSheet_Iniz, &f.TabSheet_Stampa})
        pagine.insert(f.PaginaGuida(p));
    }
  }
  for (const char* parte : {"modifica_campi", "cancella_campi", "aggiungi_campi", "sposta_campi"})
    for (const char* suffisso : {"", "_articoli", "_forn", "_personale"})
      pagine.insert(std::string("archivi2\\") + parte + suffisso + ".html");
  for (const std::string& p : pagine) {
    EXPECT_EQ(p, TogliSpazi(p)) << "nome con spazi";
    EXPECT_TRUE(std::filesystem::is_regular_file(manuale + NomeFile(p))) << p;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(manuale + "IndiceHelp.txt"));
}

// The shipped index opens as a tree whose every topic names a shipped page.
TEST_F(GuidaTest, TheShippedIndexNamesShippedPages) {
  std::filesystem::remove_all(dir + "Manuale");
  std::filesystem::copy(std::string(QOR_RESOURCES_DIR) + "/Manuale", dir + "Manuale",
                        std::filesystem::copy_options::recursive);
  int argomenti = 0;
  ModalDriver::Script("TFormHelpHtml", [&](TForm& f) {
    auto& g = Guida(f);
    EXPECT_EQ(g.WebBrowser1.LocationURL(), dir + "Manuale/introduzione.html");
    for (TTreeNode* n : g.TreeView1.Items.AllNodes()) {
      const int numero = static_cast<int>(n->Data);
      ASSERT_TRUE(numero >= 1 && numero <= 900) << n->Text;
      const std::string& link = StatoGuida.Link[static_cast<size_t>(numero)];
      EXPECT_TRUE(FileExists(dir + "Manuale/" + NomeFile(link))) << n->Text << ": " << link;
      ++argomenti;
    }
  });
  ApriGuidaIndice();
  EXPECT_GT(argomenti, 20);
  EXPECT_FALSE(FileExists(dir + "Arg_Help.dat"));
  // The collection and payment of a document open on their own entries, their chapter open.
  for (const auto& [pagina, voce] : {std::pair{"vendite/incasso_documento.html", "Incasso del documento"},
                                     std::pair{"acquisti/pagamento_documento.html", "Pagamento del documento"}}) {
    SCOPED_TRACE(pagina);
    std::string scelta;
    bool aperto = false;
    qortest::Script<TFormHelpHtml>([&](TFormHelpHtml& g) {
      if (TTreeNode* n = g.TreeView1.Selected) {
        scelta = n->Text;
        aperto = n->Parent() && n->Parent()->Expanded;
      }
      g.ModalResult = mrCancel;
    });
    ApriGuida(pagina);
    EXPECT_EQ(scelta, voce);
    EXPECT_TRUE(aperto);
  }
}

// A window's help opens on its own page: the index shows that page's entry (the page's own entry,
// not the chapter that opens it too) and the keys go to the page. With no current entry, the
// index took its first entry, and that entry's page, as soon as it got the focus.
TEST_F(GuidaTest, AWindowsPageIsTheCurrentEntryAndTheFocusIsOnThePage) {
  WriteFileBytes(dir + "Manuale/IndiceHelp.txt",
                 "1|Introduzione|introduzione.html\r\n"
                 "2|Utilit\xC3\xA0|utilita\\arrotondamenti.html\r\n"
                 "\t3|Arrotondamenti|utilita\\arrotondamenti.html\r\n"
                 "\t4|Date|utilita\\date.html\r\n");
  WriteFileBytes(dir + "Manuale/utilita/date.html", "<html>d</html>");
  const struct {
    const char* pagina;
    const char* voce;  // the current entry
    const char* file;  // the page shown
  } casi[] = {{"utilita/date", "Date", "utilita/date.html"},
              {"utilita/arrotondamenti.html", "Arrotondamenti", "utilita/arrotondamenti.html"},
              {"", "Introduzione", "introduzione.html"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.pagina);
    std::string voce, pagina;
    bool fuoco = false, aperta = false;
    qortest::Script<TFormHelpHtml>([&](TFormHelpHtml& g) {
      voce = g.TreeView1.Selected ? g.TreeView1.Selected->Text : "";
      aperta = !g.TreeView1.Selected || !g.TreeView1.Selected->Parent() || g.TreeView1.Selected->Parent()->Expanded;
      fuoco = g.ActiveControl == &g.WebBrowser1;
      pagina = g.WebBrowser1.LocationURL();
    });
    ApriGuida(c.pagina);
    EXPECT_EQ(voce, c.voce);
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(fuoco);
    EXPECT_EQ(pagina, dir + "Manuale/" + c.file);
  }
}
