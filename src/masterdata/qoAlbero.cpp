#include "masterdata/qoAlbero.h"

#include <algorithm>
#include <cmath>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoAlberoForm.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"

namespace qoAlbero {
namespace {

std::string TestoNodoAlbero(const RecRigaDoc& riga, const std::string& nota, int livello) {
  std::string t = TogliSpazi(riga.Riga.Codice) + " -> " + TogliSpazi(riga.Riga.Descrizione);
  const std::string n = CopiaTesto(TogliSpazi(nota), 1, 60);
  if (!n.empty()) t += " <" + n + ">";
  if (livello > 1)
    t += "   {Qtà=" + FormattaNumero(ParametriSys.FormatoQuantita, false, riga.Riga.Quantita) + " " +
         riga.Riga.UnitaMisura + "}";
  return t;
}

void AggiungiNodoAlbero(TFormAlbero& f, const RecRigaDoc& riga, const std::string& nota, int livello) {
  const std::string testo = TestoNodoAlbero(riga, nota, livello);
  TTreeNode* nodo;
  if (livello <= 1) {
    nodo = f.TreeView1.Items.Add(nullptr, testo);
  } else {
    nodo = f.TreeView1.Items.AddChild(f.Padri[static_cast<size_t>(livello - 1)], testo);
    nodo->ImageIndex = nodo->SelectedIndex = livello - 1;
  }
  f.Padri[static_cast<size_t>(livello)] = nodo;
}

std::string DescrizioneArticoloAlbero(RecArchivio* a, const ELEM* e) {
  std::string d;
  if (a && e) {
    LeggiCampoDefElemento(a, e, 3, d);
    d = TogliSpazi(d);
  }
  return d;
}

}  // namespace
}  // namespace qoAlbero

// Each node's note travels with the line being exploded.
static thread_local std::string NotaRigaAlbero;

void EsplodiRigaDistinta(TFormAlbero& f, RecRigaDoc& riga, int livello) {
  if (livello > kLivelliAlbero) return;
  const std::string nota = NotaRigaAlbero;
  // A component whose item is unknown shows as a leaf with its empty description: its bill
  // cannot be found.
  if (!LeggiArticoloRiga(&riga)) {
    if (livello > 1) qoAlbero::AggiungiNodoAlbero(f, riga, nota, livello);
    return;
  }
  CaricaDistintaRiga(&riga);
  qoAlbero::AggiungiNodoAlbero(f, riga, nota, livello);
  if (Distinte.ListaComponenti.Vuota()) return;
  // The next load empties the shared list: this line's components are taken over first.
  TListaComponenti componenti = PrendiListaComponenti();
  for (RecComponente* c = componenti.PrimoComponente; c; c = c->Psucc) {
    RecRigaDoc figlio;
    AzzeraRiga(&figlio);
    figlio.Riga.Codice = c->Dati.Codice;
    figlio.Riga.UnitaMisura = c->Dati.UnMis;
    figlio.Riga.Descrizione = qoAlbero::DescrizioneArticoloAlbero(f.Archivio, CercaArticolo(c->Dati.Codice, 1));
    figlio.Articolo = c->Articolo;
    figlio.Riga.Quantita = (1 + static_cast<double>(c->Dati.Sfrido) / 100) *
                           (riga.Riga.Quantita * static_cast<double>(c->Dati.Quantita));
    NotaRigaAlbero = EstraiTerzoCampo(c->Dati.Descrizione);
    EsplodiRigaDistinta(f, figlio, livello + 1);
  }
  NotaRigaAlbero.clear();
}

void CostruisciAlberoDistinta(TFormAlbero& f, RecArchivio* archivio, ELEM* elem) {
  f.Caption = "Esplosione distinta base";
  f.TreeView1.Items.Clear();
  f.Archivio = archivio;
  f.Radice = elem;
  if (elem && archivio) {
    f.Padri = {};
    RecRigaDoc radice;
    AzzeraRiga(&radice);
    std::string codice;
    LeggiCampoDefElemento(archivio, elem, 1, codice);
    radice.Riga.Codice = codice;
    radice.Riga.Descrizione = qoAlbero::DescrizioneArticoloAlbero(archivio, elem);
    f.Label1.Caption = radice.Riga.Descrizione;
    radice.Riga.Quantita = 1;
    radice.Articolo = elem;
    const bool foto = archivio->DAT.GestFotoOk;
    f.Image_Radice.Visible = foto && f.LeggiFoto(f.Image_Radice, elem);
    f.Image_Componente.Visible = false;
    NotaRigaAlbero.clear();
    EsplodiRigaDistinta(f, radice, 1);
  } else {
    f.TreeView1.Items.Add(nullptr, "Vuoto");
  }
  const int alto = f.TreeView1.Items.Count() * 25 + f.Panel1n.Height + f.Label1.Height + 28;
  f.Height = std::clamp(alto, 350, std::max(350, static_cast<int>(std::nearbyint(Screen->Height * 0.9))));
}

TFormAlbero::TFormAlbero() : TForm("TFormAlbero") {
  Caption = "Albero";
  Position = poScreenCenter;
  SetClientSize(820, 420);
  Image_Radice.Align = alLeft;
  Image_Radice.Width = 180;
  Image_Radice.Proportional = true;
  Image_Radice.Center = true;
  Image_Radice.Stretch = true;
  Image_Componente.Align = alRight;
  Image_Componente.Width = 180;
  Image_Componente.Proportional = true;
  Image_Componente.Center = true;
  Image_Componente.Stretch = true;
  Image_Componente.Visible = false;
  Panel1n.Align = alBottom;
  Panel1n.Height = 44;
  Label1.Align = alBottom;
  Label1.AutoSize = false;
  Label1.Height = 20;
  Label1.Font.Style = fsBold;
  TreeView1.Align = alClient;
  TreeView1.ReadOnly = true;
  TreeView1.OnClick = Evento(this, &TFormAlbero::TreeView1Click);
  PreparaBarraBottoni(Panel1n, JvGradient1);
  CheckBox_Espandi.Caption = "Espandi";
  CheckBox_Espandi.Hint = "Visualizza tutti i Sottogruppi";
  CheckBox_Espandi.SetBounds(12, 13, 90, 17);
  CheckBox_Espandi.Checked = true;
  CheckBox_Espandi.OnClick = Evento(this, &TFormAlbero::CheckBox_EspandiClick);
  PreparaBottone(BitBtn_Chiudi, "Chiudi", 720, Evento(this, &TFormAlbero::BitBtn_ChiudiClick));
  BitBtn_Chiudi.Anchors = akRight | akTop;
  BitBtn_Chiudi.Cancel = true;
  OnShow = Evento(this, &TFormAlbero::FormShow);
  Realign();
  BitBtn_Chiudi.Left = Panel1n.ClientWidth() - BitBtn_Chiudi.Width - 8;
}

bool TFormAlbero::LeggiFoto(TImage& immagine, ELEM* elem) {
  const std::string nome = CreaNomeFoto(Archivio, elem);
  auto p = std::make_shared<TPicture>();
  // A missing file or one that is not a picture shows nothing.
  if (nome.empty() || !FileExists(nome) || !p->TryLoadFromFile(nome) || p->Empty()) {
    immagine.Picture.reset();
    return false;
  }
  immagine.Picture = p;
  return true;
}

void TFormAlbero::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
  TreeView1.FullExpand();
}

void TFormAlbero::TreeView1Click(TObject*) {
  if (!Archivio || !Archivio->DAT.GestFotoOk || !TreeView1.Selected()) return;
  const std::string t = TreeView1.Selected()->Text;
  const size_t p = t.find(" -> ");
  if (p == std::string::npos || p < 1) return;
  ELEM* e = CercaArticolo(t.substr(0, p), 1);
  if (!e || e == Radice) return;
  Image_Componente.Visible = LeggiFoto(Image_Componente, e);
}

void TFormAlbero::CheckBox_EspandiClick(TObject*) {
  for (TTreeNode* n : TreeView1.Items.AllNodes()) {
    if (CheckBox_Espandi.Checked)
      n->Expand(false);
    else
      n->Collapse(false);
  }
}

void TFormAlbero::BitBtn_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void MostraAlberoDistinta(RecArchivio* archivio, ELEM* elem) {
  if (!elem) return;
  TFormAlbero f;
  CostruisciAlberoDistinta(f, archivio, elem);
  f.ShowModal();
}
