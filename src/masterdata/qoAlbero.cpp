/*
 * Shows an item's bill of materials as a tree, exploding it level by level with the quantities
 * needed for one unit of the item. CostruisciAlberoDistinta prepares the root line and
 * EsplodiRigaDistinta adds its node, loads its components and calls itself for each. The walk must
 * be depth first, because the form's Padri keeps only the latest node of each level as the parent
 * of the next. In the window, a click finds the item again from the code in the node's text and
 * shows its photo.
 */
#include "masterdata/qoAlbero.h"

#include <algorithm>
#include <cmath>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoCornice.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoAlberoForm.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoAlbero {
namespace {

// Gives for example "A10 -> Vite <zincata>   {Qtà=4 PZ}", the number in the system's quantity
// format. TreeView1Click reads the code back from the text before " -> ", so the separator must
// stay the same in both places. The root shows no quantity.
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
    // The parent is the node last added one level up.
    nodo = f.TreeView1.Items.AddChild(f.Padri[static_cast<size_t>(livello - 1)], testo);
    nodo->ImageIndex = nodo->SelectedIndex = livello - 1;
  }
  // Replaces the previous node of this level, so components added next hang under this one.
  f.Padri[static_cast<size_t>(livello)] = nodo;
}

// An unknown item gives an empty description.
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
  // The depth limit also ends the recursion for a bill that contains itself, directly or through a
  // component.
  if (livello > kLivelliAlbero) return;
  // Picked up at entry, because the loop below reuses the variable for the notes of this line's
  // components.
  const std::string nota = NotaRigaAlbero;
  // A component whose item is unknown shows as a leaf with its empty description: its bill
  // cannot be found.
  if (!LeggiArticoloRiga(&riga)) {
    if (livello > 1) qoAlbero::AggiungiNodoAlbero(f, riga, nota, livello);
    return;
  }
  CaricaDistintaRiga(&riga);
  qoAlbero::AggiungiNodoAlbero(f, riga, nota, livello);
  // The node is already in the tree, so an item without components simply remains a leaf.
  if (Distinte.ListaComponenti.Vuota()) return;
  // The next load empties the shared list: this line's components are taken over first.
  TListaComponenti componenti = PrendiListaComponenti();
  for (RecComponente* c = componenti.PrimoComponente; c; c = c->Psucc) {
    RecRigaDoc figlio;
    AzzeraRiga(&figlio);
    figlio.Riga.Codice = c->Dati.Codice;
    figlio.Riga.UnitaMisura = c->Dati.UnMis;
    // The description comes from the item's own record, while code, unit and quantity come from
    // the component's.
    figlio.Riga.Descrizione = qoAlbero::DescrizioneArticoloAlbero(f.Archivio, CercaArticolo(c->Dati.Codice, 1));
    figlio.Articolo = c->Articolo;
    // Sfrido is a percentage added to the quantity, and the parent's quantity is already the total
    // for its level: 2 of the parent, 3 each and a Sfrido of 10 give 1.10 * (2 * 3) = 6.6.
    figlio.Riga.Quantita = (1 + static_cast<double>(c->Dati.Sfrido) / 100) *
                           (riga.Riga.Quantita * static_cast<double>(c->Dati.Quantita));
    // Set just before the call that reads it; nothing may come between that changes it.
    NotaRigaAlbero = EstraiTerzoCampo(c->Dati.Descrizione);
    EsplodiRigaDistinta(f, figlio, livello + 1);
  }
  // Keeps the last component's note from passing to a later line.
  NotaRigaAlbero.clear();
}

void CostruisciAlberoDistinta(TFormAlbero& f, RecArchivio* archivio, ELEM* elem) {
  f.Caption = "Esplosione distinta base";
  f.TreeView1.Items.Clear();
  // Set before the explosion and the photo, which both read the archive from the form.
  f.Archivio = archivio;
  f.Radice = elem;
  if (elem && archivio) {
    // The nodes these pointers referred to went with the cleared tree.
    f.Padri = {};
    RecRigaDoc radice;
    AzzeraRiga(&radice);
    std::string codice;
    LeggiCampoDefElemento(archivio, elem, 1, codice);
    radice.Riga.Codice = codice;
    radice.Riga.Descrizione = qoAlbero::DescrizioneArticoloAlbero(archivio, elem);
    f.Label1.Caption = radice.Riga.Descrizione;
    // One unit of the root makes every quantity below it a need per finished piece.
    radice.Riga.Quantita = 1;
    radice.Articolo = elem;
    const bool foto = archivio->DAT.GestFotoOk;
    // LeggiFoto runs only when the archive handles photos; the image shows only if one was loaded.
    f.Image_Radice.Visible = foto && f.LeggiFoto(f.Image_Radice, elem);
    f.Image_Componente.Visible = false;
    NotaRigaAlbero.clear();
    EsplodiRigaDistinta(f, radice, 1);
  } else {
    // This text has no " -> ", so a click on it does nothing.
    f.TreeView1.Items.Add(nullptr, "Vuoto");
  }
  const int alto = f.TreeView1.Items.Count() * 25 + f.Panel1n.Height + f.Label1.Height + 28;
  // Between 350 and 90% of the screen: at a height of 1080 the limit is 972, which 40 nodes (1000)
  // already exceed. The inner max keeps the upper bound from falling below the lower, which
  // std::clamp requires.
  f.Height = std::clamp(alto, 350, std::max(350, static_cast<int>(std::nearbyint(Screen->Height * 0.9))));
}

namespace qoAlbero {

using F = TFormAlbero;
constexpr DatiFinestra kFinestra{.Caption = "Albero", .Larghezza = 820, .Altezza = 420, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Image_Radice>().Allinea(alLeft, 180).Con([](TImage& i) {
      i.Proportional = true;
      i.Center = true;
      i.Stretch = true;
    }),
    Ctrl<&F::Image_Componente>().Allinea(alRight, 180).Nascosta().Con([](TImage& i) {
      i.Proportional = true;
      i.Center = true;
      i.Stretch = true;
    }),
    Ctrl<&F::Label1>().Allinea(alBottom, 20).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::TreeView1>().Allinea(alClient).Con([](TTreeView& t) { t.ReadOnly = true; }).Clic<&F::TreeView1Click>(),
    Ctrl<&F::CheckBox_Espandi>("Espandi", 12, 13, 90, 17)
        .Suggerisce("Visualizza tutti i Sottogruppi")
        .Con([](TCheckBox& c) { c.Checked = true; })
        .Clic<&F::CheckBox_EspandiClick>(),
    // At the right end of the bar.
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 731, 8, kLarghezzaBottone, kAltezzaBottone).Ancora(akRight | akTop),
};

}  // namespace qoAlbero

TFormAlbero::TFormAlbero() : TForm("TFormAlbero") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Chiudi, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormAlbero::FormShow);
  DisponiFinestra(*this, qoAlbero::kFinestra, qoAlbero::kControlli);
}

bool TFormAlbero::LeggiFoto(TImage& immagine, ELEM* elem) {
  const std::string nome = CreaNomeFoto(Archivio, elem);
  auto p = std::make_shared<TPicture>();
  // A missing file or one that is not a picture shows nothing.
  if (nome.empty() || !FileExists(nome) || !p->TryLoadFromFile(nome) || p->Empty()) {
    // The previous photo is dropped, so the image never keeps that of another item.
    immagine.Picture.reset();
    return false;
  }
  immagine.Picture = p;
  return true;
}

void TFormAlbero::FormShow(TObject*) {
  // Matches CheckBox_Espandi, which starts checked.
  TreeView1.FullExpand();
}

void TFormAlbero::TreeView1Click(TObject*) {
  if (!Archivio || !Archivio->DAT.GestFotoOk || !TreeView1.Selected()) return;
  const std::string t = TreeView1.Selected()->Text;
  const size_t p = t.find(" -> ");
  if (p == std::string::npos || p < 1) return;
  ELEM* e = CercaArticolo(t.substr(0, p), 1);
  // The root already has its own image on the left; for it, or an unknown code, the component's
  // image stays as it was.
  if (!e || e == Radice) return;
  Image_Componente.Visible = LeggiFoto(Image_Componente, e);
}

void TFormAlbero::CheckBox_EspandiClick(TObject*) {
  // The loop reaches every node itself, so each call need not go down to the children.
  for (TTreeNode* n : TreeView1.Items.AllNodes()) {
    if (CheckBox_Espandi.Checked)
      n->Expand(false);
    else
      n->Collapse(false);
  }
}

void MostraAlberoDistinta(RecArchivio* archivio, ELEM* elem) {
  // Without an item no window opens; an item without an archive gets the "Vuoto" tree.
  if (!elem) return;
  TFormAlbero f;
  CostruisciAlberoDistinta(f, archivio, elem);
  f.ShowModal();
}
