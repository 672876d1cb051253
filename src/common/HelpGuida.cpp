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
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"

RecStatoGuida StatoGuida;
void AzzeraStatoGuida() { StatoGuida = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraStatoGuida);

namespace {
const char* const kSegnaposto = "  ...  ";
TFormHelpHtml* g_guida = nullptr;  // the open window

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
  std::string resto = testo;
  numero = EstraiCampoIntero(resto);
  caption = EstraiCampo(resto);
  pagina = resto;
}

std::string PaginaDi(int numero) {
  if (numero < 1 || numero > 900) return ">>Err:" + std::to_string(numero);
  return StatoGuida.Link[static_cast<size_t>(numero)];
}
}  // namespace

TFormHelpHtml::TFormHelpHtml() : TForm("TFormHelpHtml") {
  Name = "FormHelpHtml";
  Caption = "Help";
  Position = poMainFormCenter;
  SetClientSize(820, 560);
  Panel1.Align = alTop;
  Panel1.Height = 41;
  Panel1.BevelOuter = bvNone;
  JvGradient1.Align = alClient;
  struct B {
    TBitBtn* b;
    const char* c;
    int left;
    void (TFormHelpHtml::*h)(TObject*);
  } bottoni[] = {{&BitBtn_Ind, "Indietro", 8, &TFormHelpHtml::BitBtn_IndClick},
                 {&BitBtn_Av, "Avanti", 96, &TFormHelpHtml::BitBtn_AvClick},
                 {&JvXPButton_ex, "Esplora", 184, &TFormHelpHtml::JvXPButton_exClick},
                 {&JvXPButton_st, "Stampa", 272, &TFormHelpHtml::JvXPButton_stClick}};
  for (auto& b : bottoni) {
    b.b->Caption = b.c;
    b.b->SetBounds(b.left, 8, kLarghezzaBottone, kAltezzaBottone);
    b.b->OnClick = Evento(this, b.h);
  }
  BitBtn_Ind.Enabled = false;
  BitBtn_Av.Enabled = false;
  JvXPButton_ex.Hint = "Richiama il browser visualizzando l'argomento selezionato";
  JvXPButton_st.Hint = "Stampa l'argomento visualizzato";
  TreeView1.Align = alLeft;
  TreeView1.Width = 240;
  TreeView1.ReadOnly = true;
  TreeView1.PopupMenu = &PopupMenu1;
  TreeView1.OnClick = Evento(this, &TFormHelpHtml::TreeView1Click);
  JvOutlookSplitter1.Align = alLeft;
  JvOutlookSplitter1.Left = 240;
  JvOutlookSplitter1.Width = 5;
  WebBrowser1.Align = alClient;
  WebBrowser1.OnCommandStateChange = Evento(this, &TFormHelpHtml::WebBrowser1CommandStateChange);
  PopupMenu1.Items.Add("Espandi", Evento(this, &TFormHelpHtml::Espandi1Click));
  PopupMenu1.Items.Add("Modifica Link", Evento(this, &TFormHelpHtml::ModificaLink1Click));
  OnShow = Evento(this, &TFormHelpHtml::FormShow);
  Realign();
}

TFormHelpHtml::~TFormHelpHtml() {
  if (g_guida == this) g_guida = nullptr;
}

void TFormHelpHtml::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1);
  JvOutlookSplitter1.StartColor = ColoriFinestre.ColoreFisso;
  JvOutlookSplitter1.EndColor = ColoriFinestre.ColoreGradFine;
}

void TFormHelpHtml::TreeView1Click(TObject*) {
  TTreeNode* n = TreeView1.Selected;
  if (!n) return;
  const std::string pagina = PaginaDi(static_cast<int>(n->Data));
  if (pagina == kSegnaposto || TogliSpazi(pagina).empty() || pagina.find(">>Err:") != std::string::npos) return;
  ApriPaginaGuida(pagina);
}

void TFormHelpHtml::BitBtn_IndClick(TObject*) {
  WebBrowser1.GoBack();
  StatoGuida.PaginaCorrente = WebBrowser1.LocationURL();
}
void TFormHelpHtml::BitBtn_AvClick(TObject*) {
  WebBrowser1.GoForward();
  StatoGuida.PaginaCorrente = WebBrowser1.LocationURL();
}
void TFormHelpHtml::JvXPButton_exClick(TObject*) {
  if (!StatoGuida.PaginaCorrente.empty()) ShellOpen(StatoGuida.PaginaCorrente);
}
void TFormHelpHtml::JvXPButton_stClick(TObject*) { WebBrowser1.Print(); }
void TFormHelpHtml::Espandi1Click(TObject*) { TreeView1.FullExpand(); }

void TFormHelpHtml::ModificaLink1Click(TObject*) {
  TTreeNode* n = TreeView1.Selected;
  if (!n) return;
  const int numero = static_cast<int>(n->Data);
  const bool inTabella = numero >= 1 && numero <= 900;
  if (!ChiediNomeLink(n->Text, inTabella ? StatoGuida.Link[static_cast<size_t>(numero)] : "", 1)) return;
  const std::string link = TogliSpazi(NomiLink.TestoLink), nome = TogliSpazi(NomiLink.NomeLink);
  if (inTabella) StatoGuida.Link[static_cast<size_t>(numero)] = link.empty() ? kSegnaposto : link;
  n->Text = nome.empty() ? kSegnaposto : nome;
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
  if (!g_guida) return;
  g_guida->WebBrowser1.Navigate(percorso);
  StatoGuida.PaginaCorrente = percorso;
  g_guida->JvXPButton_ex.Enabled = TogliSpazi(percorso) != "";
}

void ApriPaginaGuida(const std::string& pagina) {
  const std::string percorso = PercorsoManuale(pagina);
  if (FileExists(percorso)) {
    NavigaGuida(percorso);
    return;
  }
  RegistraPaginaMancante(pagina);
  NavigaGuida(PercorsoManuale("introduzione.html"));
}

void ApriFinestraGuida(const std::string& caption, const std::string& nomeIndice, const std::string& pagina) {
  const std::string indice = PercorsoManuale(nomeIndice);
  TFormHelpHtml f;
  StatoGuida = {};
  if (FileExists(indice)) {
    try {
      LoadTreeFromFile(f.TreeView1.Items, indice);
    } catch (const ETreeViewError& e) {
      MostraErrore(e.what());
      return;
    }
    for (TTreeNode* n : f.TreeView1.Items.AllNodes()) {
      int numero;
      std::string testo, link;
      DividiArgomento(n->Text, numero, testo, link);
      n->Text = testo;
      n->Data = numero;
      if (numero >= 1 && numero <= 900) StatoGuida.Link[static_cast<size_t>(numero)] = link;
    }
  }
  f.Caption = caption;
  g_guida = &f;
  ApriPaginaGuida(pagina);
  f.JvXPButton_ex.Enabled = false;
  f.ShowModal();
  g_guida = nullptr;
}

void ApriGuidaIndice() { ApriFinestraGuida("Help", "IndiceHelp.txt", "introduzione.html"); }

void ApriGuida(const std::string& pagina) {
  if (TogliSpazi(pagina).empty()) {
    ApriGuidaIndice();
    return;
  }
  ApriFinestraGuida("Help", "IndiceHelp.txt", AggiungiEstensione(pagina, "html"));
}
