// The help window of the HelpHtml unit.
#include "common/HelpHtml.h"
#include "common/qoServizi.h"
#include "common/HelpHtmlForm.h"
#include "common/hhLegStr.h"
#include "common/qoColori.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "common/qoUtilGr.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

RecStatoGuida StatoGuida;
void AzzeraStatoGuida() { StatoGuida = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraStatoGuida);

namespace HelpGuida {
namespace {
// Stands in for a blank name or link after an edit. TreeView1Click compares links with it, so both
// sides must use this constant.
const char* const kSegnaposto = "  ...  ";
// Points to a local variable of ApriFinestraGuida and is null before and after that window;
// NavigaGuida does nothing while it is null.
TFormHelpHtml* g_guida = nullptr;  // the open window

// Page names may come with backslashes: "utilita\arrotondamenti.html" becomes
// "Manuale/utilita/arrotondamenti.html" in the program folder.
std::string PercorsoManuale(const std::string& pagina) {
  std::string p = pagina;
  for (char& c : p)
    if (c == '\\') c = '/';
  return PercorsoProgramma("Manuale/" + p);
}

// "number|caption|page": a line without "|" gives 0 and empty texts.
void DividiArgomento(const std::string& testo, int& numero, std::string& caption, std::string& pagina) {
  numero = 0;
  caption.clear();
  pagina.clear();
  if (testo.find('|') == std::string::npos) return;
  // The two calls take their field off the front of the copy, and what is left is the page:
  // "12|Stampa|utilita\stampa.html" gives 12, "Stampa" and "utilita\stampa.html".
  std::string resto = testo;
  numero = EstraiCampoIntero(resto);
  caption = EstraiCampo(resto);
  pagina = resto;
}

// Builds the form in which two page names are compared, so that "Utilita\Stampa.html" equals
// "utilita/stampa.html". It is for comparison only: PercorsoManuale keeps the letter case, which
// matters on some file systems.
std::string ChiavePagina(const std::string& pagina) {
  std::string p = Maiuscolo(TogliSpazi(pagina));
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// The index entry that links to the page (a chapter opens its first page too: the page's own
// entry under it comes first), or none.
TTreeNode* VoceDellaPagina(TTreeView& indice, const std::string& pagina) {
  const std::string chiave = ChiavePagina(pagina);
  TTreeNode* capitolo = nullptr;
  for (TTreeNode* n : indice.Items.AllNodes()) {
    // Data holds the topic number put there by ApriFinestraGuida, 0 for a line without "|". The
    // range is tested before Link is read, so the table is not indexed outside its 901 elements.
    const int numero = static_cast<int>(n->Data);
    if (numero < 1 || numero > 900 || ChiavePagina(StatoGuida.Link[static_cast<size_t>(numero)]) != chiave) continue;
    // If a chapter and its child both link to "a.html", the child is returned even though the
    // chapter is met first; the chapter is only the fallback.
    if (!n->HasChildren()) return n;
    if (!capitolo) capitolo = n;
  }
  return capitolo;
}

// An out-of-range number gives a marker such as ">>Err:0" instead of a page, and TreeView1Click
// looks for that text before it opens anything.
std::string PaginaDi(int numero) {
  if (numero < 1 || numero > 900) return ">>Err:" + std::to_string(numero);
  return StatoGuida.Link[static_cast<size_t>(numero)];
}

using F = TFormHelpHtml;
constexpr DatiFinestra kFinestra{.Nome = "FormHelpHtml", .Caption = "Help", .Larghezza = 820, .Altezza = 560,
                                 .Posizione = poMainFormCenter};
// The bar of buttons stands along the top, above the index and the page.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 41).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::JvGradient1>().Allinea(alClient),
    Ctrl<&F::BitBtn_Ind>("Indietro", 8, 8, kLarghezzaBottone, kAltezzaBottone).Disabilitata().Clic<&F::BitBtn_IndClick>(),
    Ctrl<&F::BitBtn_Av>("Avanti", 96, 8, kLarghezzaBottone, kAltezzaBottone).Disabilitata().Clic<&F::BitBtn_AvClick>(),
    Ctrl<&F::JvXPButton_ex>("Esplora", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Richiama il browser visualizzando l'argomento selezionato")
        .Clic<&F::JvXPButton_exClick>(),
    Ctrl<&F::JvXPButton_st>("Stampa", 272, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Stampa l'argomento visualizzato")
        .Clic<&F::JvXPButton_stClick>(),
    Ctrl<&F::TreeView1>()
        .Allinea(alLeft, 240)
        .Con([](TTreeView& t) { t.ReadOnly = true; })
        .Clic<&F::TreeView1Click>(),
    // Right of the index: an aligned control's designed left orders it among its fellows.
    Ctrl<&F::JvOutlookSplitter1>().Allinea(alLeft, 5).Con([](TSplitter& s) { s.Left = 240; }),
    Ctrl<&F::WebBrowser1>().Allinea(alClient).Al<&TWebBrowser::OnCommandStateChange, &F::WebBrowser1CommandStateChange>(),
};

}  // namespace
}  // namespace HelpGuida

TFormHelpHtml::TFormHelpHtml() : TForm("TFormHelpHtml") {
  DisponiFinestra(*this, HelpGuida::kFinestra, HelpGuida::kControlli);
  TreeView1.PopupMenu = &PopupMenu1;
  PopupMenu1.Items.Add("Espandi", Evento(this, &TFormHelpHtml::Espandi1Click));
  PopupMenu1.Items.Add("Modifica Link", Evento(this, &TFormHelpHtml::ModificaLink1Click));
  OnShow = Evento(this, &TFormHelpHtml::FormShow);
  WebBrowser1.OnExternalLink = [](TObject*, const std::string& url) { ApriPaginaWeb(url, "la pagina"); };
}

// Covers the ways out of ApriFinestraGuida that skip its last line, such as an exception from
// ShowModal. The test leaves the pointer alone when it belongs to another window.
TFormHelpHtml::~TFormHelpHtml() {
  if (HelpGuida::g_guida == this) HelpGuida::g_guida = nullptr;
}

void TFormHelpHtml::FormShow(TObject*) {
  // The page opened is what the user came for: the keys scroll it (and the index, given the focus,
  // would take its first entry's page in its place).
  ActiveControl = &WebBrowser1;
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1);
  JvOutlookSplitter1.StartColor = ColoriFinestre.ColoreFisso;
  JvOutlookSplitter1.EndColor = ColoriFinestre.ColoreGradFine;
}

void TFormHelpHtml::TreeView1Click(TObject*) {
  TTreeNode* n = TreeView1.Selected;
  if (!n) return;
  const std::string pagina = HelpGuida::PaginaDi(static_cast<int>(n->Data));
  // Entries without a page of their own do nothing when clicked: the placeholder, a blank link and
  // the marker of PaginaDi. Without this test ApriPaginaGuida could log them as missing and
  // replace the page shown with the start page.
  if (pagina == HelpGuida::kSegnaposto || TogliSpazi(pagina).empty() || pagina.find(">>Err:") != std::string::npos) return;
  ApriPaginaGuida(pagina);
}

void TFormHelpHtml::BitBtn_IndClick(TObject*) {
  WebBrowser1.GoBack();
  // The history moves without NavigaGuida, so the current page is read back from the browser;
  // JvXPButton_exClick opens whatever PaginaCorrente holds.
  StatoGuida.PaginaCorrente = WebBrowser1.LocationURL();
}
void TFormHelpHtml::BitBtn_AvClick(TObject*) {
  WebBrowser1.GoForward();
  StatoGuida.PaginaCorrente = WebBrowser1.LocationURL();
}
void TFormHelpHtml::JvXPButton_exClick(TObject*) {
  if (!StatoGuida.PaginaCorrente.empty()) ApriPaginaWeb(StatoGuida.PaginaCorrente, "la pagina della guida");
}
void TFormHelpHtml::JvXPButton_stClick(TObject*) { WebBrowser1.Print(); }
void TFormHelpHtml::Espandi1Click(TObject*) { TreeView1.FullExpand(); }

// Edits the name and link of the selected entry in memory; the next ApriFinestraGuida clears
// StatoGuida and loads the index again. An entry whose number is outside 1 to 900 has no slot in
// Link, so just its name changes.
void TFormHelpHtml::ModificaLink1Click(TObject*) {
  TTreeNode* n = TreeView1.Selected;
  if (!n) return;
  const int numero = static_cast<int>(n->Data);
  const bool inTabella = numero >= 1 && numero <= 900;
  if (!ChiediNomeLink(n->Text, inTabella ? StatoGuida.Link[static_cast<size_t>(numero)] : "", 1)) return;
  const std::string link = TogliSpazi(NomiLink.TestoLink), nome = TogliSpazi(NomiLink.NomeLink);
  if (inTabella) StatoGuida.Link[static_cast<size_t>(numero)] = link.empty() ? HelpGuida::kSegnaposto : link;
  n->Text = nome.empty() ? HelpGuida::kSegnaposto : nome;
  TreeView1.Changed();
}

void TFormHelpHtml::WebBrowser1CommandStateChange(TObject*, int Command, bool Enable) {
  if (Command == TWebBrowser::CSC_NAVIGATEFORWARD) BitBtn_Av.Enabled = Enable;
  if (Command == TWebBrowser::CSC_NAVIGATEBACK) BitBtn_Ind.Enabled = Enable;
}

void RegistraPaginaMancante(const std::string& pagina) {
  const TDateTime adesso = Now();
  ScriviRigaLog(FormattaDataSistema(adesso) + " " + FormattaOraSistema(adesso) + " -> " + pagina,
                PercorsoProgramma("Arg_Help.dat"), false);
}

void NavigaGuida(const std::string& percorso) {
  if (!HelpGuida::g_guida) return;
  HelpGuida::g_guida->WebBrowser1.Navigate(percorso);
  StatoGuida.PaginaCorrente = percorso;
  HelpGuida::g_guida->JvXPButton_ex.Enabled = TogliSpazi(percorso) != "";
}

void ApriPaginaGuida(const std::string& pagina) {
  const std::string percorso = HelpGuida::PercorsoManuale(pagina);
  if (FileExists(percorso)) {
    NavigaGuida(percorso);
    return;
  }
  // The start page goes straight to NavigaGuida and not through this function again, so a missing
  // introduzione.html cannot cause endless recursion.
  RegistraPaginaMancante(pagina);
  NavigaGuida(HelpGuida::PercorsoManuale("introduzione.html"));
}

void ApriFinestraGuida(const std::string& caption, const std::string& nomeIndice, const std::string& pagina) {
  const std::string indice = HelpGuida::PercorsoManuale(nomeIndice);
  TFormHelpHtml f;
  // Cleared before the index fills it, so links of an earlier window cannot remain under numbers
  // this index lacks. A missing index file is no error: the page opens beside an empty tree.
  StatoGuida = {};
  if (FileExists(indice)) {
    try {
      LoadTreeFromFile(f.TreeView1.Items, indice);
    } catch (const ETreeViewError& e) {
      MostraErrore(e.what());
      return;
    }
    // Each node still holds its raw line. It is split into the caption shown, the number kept in
    // Data and the page kept in Link; when two lines share a number, the later page serves both.
    for (TTreeNode* n : f.TreeView1.Items.AllNodes()) {
      int numero;
      std::string testo, link;
      HelpGuida::DividiArgomento(n->Text, numero, testo, link);
      n->Text = testo;
      n->Data = numero;
      if (numero >= 1 && numero <= 900) StatoGuida.Link[static_cast<size_t>(numero)] = link;
    }
  }
  f.Caption = caption;
  // Must precede ApriPaginaGuida, which reaches the window through this pointer.
  HelpGuida::g_guida = &f;
  ApriPaginaGuida(pagina);
  // The index shows where the page is; with a current entry of its own, the index does not take
  // its first entry (and that entry's page) when it gets the focus.
  if (TTreeNode* n = HelpGuida::VoceDellaPagina(f.TreeView1, pagina)) {
    for (TTreeNode* p = n->Parent(); p; p = p->Parent()) p->Expand(false);
    f.TreeView1.Selected = n;
  }
  // Comes after ApriPaginaGuida, because NavigaGuida enables this button; it then stays off until
  // the next page opened through NavigaGuida.
  f.JvXPButton_ex.Enabled = false;
  f.ShowModal();
  HelpGuida::g_guida = nullptr;
}

void ApriGuidaIndice() { ApriFinestraGuida("Help", "IndiceHelp.txt", "introduzione.html"); }

void ApriGuida(const std::string& pagina) {
  if (TogliSpazi(pagina).empty()) {
    ApriGuidaIndice();
    return;
  }
  // The extension is added first because both the file test and the index match in VoceDellaPagina
  // work on the full page name.
  ApriFinestraGuida("Help", "IndiceHelp.txt", AggiungiEstensione(pagina, "html"));
}
