// The groups tree (see qoRicCat.h).
#include "cashjournal/qoRicCat.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRicCatForm.h"
#include "common/qoCartProg.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoRicerCond.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qoVisMan.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"

// Cleared at each opening and filled only when a node was chosen, so it is empty after a result of
// -1 or -3.
std::string GruppoScelto;
// Set by SalvaAlberoGruppi only after the code table was written; a failed export leaves it false.
bool TabellaEsportata = false;

namespace qoRicCat {
namespace {

// The place in this string plus one is the group number: '1' is 1, '0' is 10, 'A' is 11 and 'Z' is
// 36. Changing the order would change the codes of trees already numbered.
constexpr const char* kCaratteri = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Equals the length of kCaratteri; CarattereGruppo indexes the string up to this limit, so the two
// must change together.
constexpr int kMaxFratelli = 36;

// The mode of the tree being worked on.
struct StatoAlbero {
  // Path, loading, numbering and saving functions read the mode from here instead of taking it as
  // a parameter, so it must be set before they are called.
  bool Anagrafica = false;
  // Used only to build the file name of the search groups.
  int Archivio = 0;
  // The codes the cards of the accounts sharing the code table hold, read once a window.
  bool CodiciLetti = false;
  // Filled by AssegnaNumeriFratelli on its first need; ApriGruppiRicerca empties it by assigning a
  // fresh state.
  std::vector<std::string> CodiciUsati;
};
StatoAlbero Stato;
void AzzeraStatoRicCat() {
  Stato = {};
  GruppoScelto.clear();
  TabellaEsportata = false;
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRicCat);

// A negative StateIndex counts as 0, which means "not numbered yet" throughout this code.
int Numero(const TTreeNode* n) { return std::max(n->StateIndex, 0); }

// The siblings of a node, itself included, in order.
std::vector<TTreeNode*> Fratelli(const TTreeView& albero, const TTreeNode* nodo) {
  std::vector<TTreeNode*> v;
  if (const TTreeNode* p = nodo->Parent()) {
    for (int i = 0; i < p->Count(); ++i) v.push_back(p->Item(i));
  } else {
    for (int i = 0; i < albero.Items.RootCount(); ++i) v.push_back(albero.Items.Root(i));
  }
  return v;
}

void ImpostaImmagine(TTreeNode* n) {
  // Reset first, so that a group renamed from "ENTRATE" to something else loses its picture.
  n->ImageIndex = -1;
  if (Stato.Anagrafica) return;
  const std::string t = Maiuscolo(n->Text);
  n->ImageIndex = t == "ENTRATE" ? 0 : t == "USCITE" ? 1 : t == "COMMENTI" ? 2 : -1;
  n->SelectedIndex = n->ImageIndex;
}

// "12|Vendite": the number before the first "|" (0 when it is none), the caption after it.
void DividiNumero(TTreeNode* n) {
  // Only the first bar separates, so a caption may hold bars itself: "3|A|B" gives number 3 and
  // caption "A|B". Text with no bar loses its caption as well, and MostraSelezione then disables
  // the buttons for that node.
  const size_t p = n->Text.find('|');
  if (p == std::string::npos) {
    n->StateIndex = 0;
    n->Text.clear();
  } else {
    bool errore = false;
    const int v = LeggiIntero(TogliSpazi(n->Text.substr(0, p)), errore);
    n->StateIndex = errore ? 0 : v;
    n->Text = n->Text.substr(p + 1);
  }
  ImpostaImmagine(n);
}

// Takes the maximum over the whole tree, not among siblings, because the numbers of search groups
// must be unique in their tree.
int MassimoNumero(const TTreeView& albero) {
  int m = 0;
  for (const TTreeNode* n : albero.Items.AllNodes()) m = std::max(m, Numero(n));
  return m;
}

std::string Pulita(const std::string& s) { return TogliSpazi(PulisciTesto(s)); }

}  // namespace
}  // namespace qoRicCat

char CarattereGruppo(int numero) {
  // The range test also guards the index. An unnumbered node (0) shows as '*'.
  return numero >= 1 && numero <= qoRicCat::kMaxFratelli ? qoRicCat::kCaratteri[numero - 1] : '*';
}

std::string PercorsoFileGruppi() {
  // Each archive has its own file, such as "CatRc3.dat" for archive 3; for the movement codes the
  // name follows the code table's base name, so each table has its own tree.
  if (qoRicCat::Stato.Anagrafica)
    return UnisciPercorso(Cartelle.CartellaDocumenti, "CatRc" + std::to_string(qoRicCat::Stato.Archivio) + ".dat");
  return UnisciPercorso(Cartelle.CartellaPrimaNota, "GruppiCodMov" + EstraiNomeBase(PercorsoCodici()) + ".gmv");
}

bool EsisteFileGruppi(bool anagrafica) {
  qoRicCat::Stato.Anagrafica = anagrafica;
  return FileExists(PercorsoFileGruppi());
}

bool EsisteGruppiArchivio(int archivio) {
  // The number must be set before the call, which builds the file name from it. Both mode and
  // archive stay set afterwards.
  qoRicCat::Stato.Archivio = archivio;
  return EsisteFileGruppi(true);
}

// Works in two passes over the siblings: the first lets nodes claim the numbers they hold, the
// second numbers those left at 0. Search groups return at once, as NuovoNodo has already given
// them a number unique in the tree.
void AssegnaNumeriFratelli(TTreeView& albero, TTreeNode* nodo) {
  if (!nodo || qoRicCat::Stato.Anagrafica) return;
  const std::vector<TTreeNode*> fratelli = qoRicCat::Fratelli(albero, nodo);
  const auto pos = static_cast<size_t>(std::find(fratelli.begin(), fratelli.end(), nodo) - fratelli.begin());
  // The node and the ones after it, then the ones before it from the nearest backwards.
  std::vector<TTreeNode*> ordine(fratelli.begin() + static_cast<std::ptrdiff_t>(pos), fratelli.end());
  // With siblings A, B, C, D and C passed in, the order is C, D, B, A. The first to claim a number
  // keeps it, so if B and C both hold 3, C keeps it and B is numbered again.
  for (size_t i = pos; i-- > 0;) ordine.push_back(fratelli[i]);
  std::array<bool, qoRicCat::kMaxFratelli + 1> preso{};
  for (TTreeNode* n : ordine) {
    const int k = qoRicCat::Numero(n);
    // Keeps the index into preso within range. A number above 36 claims nothing here and, not
    // being 0, is left as it is by the second pass too.
    if (k < 1 || k > qoRicCat::kMaxFratelli) continue;
    if (preso[static_cast<size_t>(k)]) {
      MostraMessaggio("Attenzione! Viene cambiato il sottogruppo di " + n->Text);
      n->StateIndex = 0;
    } else {
      preso[static_cast<size_t>(k)] = true;
    }
  }
  // A number whose code the cards still hold (a group deleted since) is not given again: its rows
  // would be listed under the new group.
  if (!qoRicCat::Stato.CodiciLetti) {
    // Read once per opening, however many nodes are numbered; CodiciLetti is needed beside the
    // list because the list may rightly be empty.
    qoRicCat::Stato.CodiciUsati = CodiciNelleSchede(PercorsoCodici());
    qoRicCat::Stato.CodiciLetti = true;
  }
  // Tells whether the cards hold a code under the path the node would have with number k. The
  // number is put on the node for a moment so that the path can be built, and taken off again
  // before the result is known: callers try several values, and 0 must still mark the node as
  // unnumbered.
  auto usato = [](TTreeNode* nuovo, int k) {
    const int prima = nuovo->StateIndex;
    nuovo->StateIndex = k;
    std::string percorso;
    for (const TTreeNode* n = nuovo; n; n = n->Parent()) percorso += CarattereGruppo(qoRicCat::Numero(n));
    nuovo->StateIndex = prima;
    // More than five characters is deeper than PercorsoGruppo accepts without a message, so no
    // code is looked for.
    if (percorso.size() > 5) return false;
    // Only as many characters as the path has are compared, so a longer held code counts too: path
    // "VE" is in use when a card holds "VE1".
    const std::string prefisso = CompletaCodiceGruppo(percorso).substr(0, percorso.size());
    for (const std::string& c : qoRicCat::Stato.CodiciUsati)
      if (c.compare(0, prefisso.size(), prefisso) == 0) return true;
    return false;
  };
  const std::string caratteri = qoRicCat::kCaratteri;
  for (TTreeNode* n : ordine) {
    if (qoRicCat::Numero(n) != 0) continue;
    int k = 0;
    // Small letters and signs are skipped: "Vendite" gives 'V', number 32, while "vendite Estero"
    // gives 'E', number 15. A caption without a digit or capital leaves k at 0 and takes the
    // search below.
    for (char c : n->Text)
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
        k = static_cast<int>(caratteri.find(c)) + 1;
        break;
      }
    if (k < 1 || preso[static_cast<size_t>(k)] || usato(n, k)) {
      k = 0;
      // The first search wants a number free among the siblings and not found in the cards. The
      // second accepts one the cards still hold, so the error below appears only when the siblings
      // have taken all 36.
      for (int i = 1; i <= qoRicCat::kMaxFratelli && k == 0; ++i)
        if (!preso[static_cast<size_t>(i)] && !usato(n, i)) k = i;
      for (int i = 1; i <= qoRicCat::kMaxFratelli && k == 0; ++i)
        if (!preso[static_cast<size_t>(i)]) k = i;
    }
    if (k == 0) {
      MostraErrore("Troppe voci in questo sottogruppo");
      // Left at 0, the node is tried again at the next save.
      n->StateIndex = 0;
      continue;
    }
    n->StateIndex = k;
    preso[static_cast<size_t>(k)] = true;
  }
}

// Climbs from the node to its root, so the chosen node comes first in the path and the main group
// last.
std::string PercorsoGruppo(const TTreeNode* nodo) {
  std::string p;
  if (qoRicCat::Stato.Anagrafica) {
    p = "|";
    for (const TTreeNode* n = nodo; n; n = n->Parent()) p += std::to_string(qoRicCat::Numero(n)) + "|";
    return p;
  }
  for (const TTreeNode* n = nodo; n; n = n->Parent()) p += CarattereGruppo(qoRicCat::Numero(n));
  // Five characters are the main group plus four sublevels. The message does not shorten the path:
  // the caller gets it whole.
  if (p.size() > 5) MostraMessaggio("Max quattro livelli di sottogruppi");
  return p;
}

bool CaricaAlberoGruppi(TTreeView& albero) {
  std::string percorso = PercorsoFileGruppi();
  // The default tree is only a starting point: SalvaAlberoGruppi writes to the path of the current
  // code table. Search groups have no default, so without their file the result is false.
  if (!FileExists(percorso) && !qoRicCat::Stato.Anagrafica)
    percorso = UnisciPercorso(Cartelle.CartellaPrimaNota, "GruppiCodMovDefault.gmv");
  if (!FileExists(percorso) || !albero.LoadFromFile(percorso)) return false;
  for (TTreeNode* n : albero.Items.AllNodes()) qoRicCat::DividiNumero(n);
  return true;
}

bool EsportaTabellaCodici(const TTreeView& albero) {
  ScrittoreRighe w;
  for (const TTreeNode* n : albero.Items.AllNodes()) {
    // Only leaves become codes; a group with children serves as a heading and appears through the
    // descriptions of its leaves.
    if (n->HasChildren()) continue;
    std::string descrizione;
    // The climb stops before the root, whose caption is left out: "Estero" under "Vendite" under
    // "ENTRATE" becomes "Estero - Vendite". A leaf that is itself a root gets an empty
    // description.
    for (const TTreeNode* a = n; a && a->Parent(); a = a->Parent())
      descrizione += (descrizione.empty() ? "" : " - ") + a->Text;
    // Two lines are written for each leaf, first the code and then the description; the order must
    // be kept.
    w.Riga(qoRicCat::Pulita(CompletaCodiceGruppo(PercorsoGruppo(n))));
    w.Riga(qoRicCat::Pulita(descrizione));
  }
  bool ok = false;
  try {
    ok = ScriviFileArchivio(PercorsoCodici(), w.Testo_, "EsportaTabellaCodici");
  } catch (const EInOutError&) {
    // A write that throws is treated like one that returns false: one message, and the caller goes
    // on.
    ok = false;
  }
  if (!ok) MostraErrore("Nel salvataggio codici movimento");
  return ok;
}

bool SalvaAlberoGruppi(TTreeView& albero, bool esporta) {
  // The number is tested again at each node because one call numbers a whole set of siblings. This
  // must come before the export, whose codes are made from the numbers.
  for (TTreeNode* n : albero.Items.AllNodes())
    if (qoRicCat::Numero(n) == 0) AssegnaNumeriFratelli(albero, n);
  // Setting 1 exports at each save, otherwise only on request. A failed export shows its own
  // message but does not stop the tree from being written, nor does it change the result.
  if (!qoRicCat::Stato.Anagrafica && (ParametriSys.GestioneCodiciMovimenti == 1 || esporta) &&
      EsportaTabellaCodici(albero))
    TabellaEsportata = true;
  const std::string percorso = PercorsoFileGruppi();
  // With no nodes there is nothing to write: a file already absent counts as success, otherwise
  // the result is that of the deletion.
  if (albero.Items.Count() == 0) return !FileExists(percorso) || DeleteFile(percorso);
  // The numbers go into the file before the captions, and come off again after.
  TTreeView copia;
  // The prefixes go on a copy, so the tree in the window keeps its plain captions even when the
  // write fails.
  copia.LoadFromText(albero.SaveToText());
  const std::vector<TTreeNode*> a = albero.Items.AllNodes(), c = copia.Items.AllNodes();
  // Pairs nodes by position, so the copy must list the same nodes in the same order. DividiNumero
  // undoes this on loading.
  for (size_t i = 0; i < a.size(); ++i) c[i]->Text = std::to_string(qoRicCat::Numero(a[i])) + "|" + a[i]->Text;
  try {
    return ScriviFileArchivio(percorso, copia.SaveToText(), "SalvaAlberoGruppi");
  } catch (const EInOutError&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoRicCat {
namespace {

using F = TFormRicCat;
constexpr DatiFinestra kFinestra{.Nome = "FormRicCat", .Caption = "Gruppi per la Ricerca", .Larghezza = 520,
                                 .Altezza = 480, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>(nullptr, 8, 6, 300, 16),
    Ctrl<&F::Panel1>().Allinea(alBottom, 72),
    Ctrl<&F::JvGradient1>().Su<&F::Panel1>().Allinea(alClient),
    Ctrl<&F::CheckBox1>("Modifica Gruppi", 8, 6, 120, 20).Su<&F::Panel1>().Clic<&F::ApplicaModifica>(),
    Ctrl<&F::CheckBox_Esp>("Espandi", 136, 6, 80, 20).Su<&F::Panel1>().Suggerisce("Visualizza tutti i Sottogruppi")
        .Clic<&F::EspandiClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 224, 4, 70, 24).Su<&F::Panel1>().Suggerisce("Consente la stampa")
        .Clic<&F::StampaClick>(),
    Ctrl<&F::BitBtn1>("Seleziona", 8, 38, 130, 28).Su<&F::Panel1>().Clic<&F::SelezionaClick>(),
    Ctrl<&F::Button_tutti>("-> Ricerca", 142, 38, 90, 28).Su<&F::Panel1>().Clic<&F::TuttiClick>(),
    Ctrl<&F::BitBtn_Salva>("Salva ed Esci", 290, 38, 110, 28).Su<&F::Panel1>().Clic<&F::SalvaClick>(),
    Ctrl<&F::BitBtn2>("Annulla", 404, 38, 100, 28).Su<&F::Panel1>().Clic<&F::AnnullaClick>(),
    Ctrl<&F::PanelModifica>(nullptr, 330, 26, 182, 376),
    Ctrl<&F::Label_Ins>("Inserisci", 8, 6, 100, 16).Su<&F::PanelModifica>(),
    Ctrl<&F::Edit1>(nullptr, 8, 24, 166, 22).Su<&F::PanelModifica>().Con([](TEdit& e) { e.Text = "  . . .   "; }),
    Ctrl<&F::Button_Gruppo>("Gruppo", 8, 52, 80, 25).Su<&F::PanelModifica>()
        .Suggerisce("Inserisce un nuovo gruppo allo stesso livello di quello attivo").Clic<&F::GruppoClick>(),
    Ctrl<&F::Button_Sotto>("Sottogr.", 94, 52, 80, 25).Su<&F::PanelModifica>()
        .Suggerisce("Inserisce un sottogruppo al gruppo attivo").Clic<&F::SottoClick>(),
    Ctrl<&F::StaticText1>(nullptr, 8, 88, 166, 16).Su<&F::PanelModifica>()
        .Al<&TControl::OnDblClick, &F::StaticText1DblClick>(),
    Ctrl<&F::Button_Rinomina>("Rinomina", 8, 110, 80, 25).Su<&F::PanelModifica>()
        .Suggerisce("Rinomina il gruppo attivo").Clic<&F::RinominaClick>(),
    Ctrl<&F::Button_Cancella>("Cancella", 94, 110, 80, 25).Su<&F::PanelModifica>()
        .Suggerisce("Cancella il gruppo attivo").Clic<&F::CancellaClick>(),
    Ctrl<&F::GroupBox1>(nullptr, 4, 150, 174, 120).Su<&F::PanelModifica>(),
    Ctrl<&F::Button_Importa>("Importa", 8, 18, 158, 25).Su<&F::GroupBox1>()
        .Suggerisce("Importa i codici da un altro Conto").Clic<&F::ImportaClick>(),
    Ctrl<&F::Button_Riassegna>("Riassegna sottogruppi", 8, 50, 158, 25).Su<&F::GroupBox1>()
        .Suggerisce("Cancella tutti i codici assegnati sottogruppi e li riassegna in base alla lettera iniziale del "
                    "sottogruppo")
        .Clic<&F::RiassegnaClick>(),
    Ctrl<&F::CheckBox_Esporta>("Esporta nella tabella codici", 8, 86, 160, 20).Su<&F::GroupBox1>(),
    Ctrl<&F::TreeView1>(nullptr, 8, 26, 316, 376).Clic<&F::TreeClick>().Al<&TControl::OnDblClick, &F::TreeDblClick>(),
};

// The check box itself is the editing state; there is no second flag to keep in step.
bool Modifica(const F& f) { return f.CheckBox1.Checked; }

// A null parent adds a main group.
TTreeNode* NuovoNodo(F& f, TTreeNode* padre) {
  std::string t = TogliSpazi(f.Edit1.Text);
  // A blank caption would make MostraSelezione disable the buttons for the new node, so a
  // placeholder stands in.
  if (t.empty()) t = "  ...  ";
  TTreeNode* n = f.TreeView1.Items.AddChild(padre, t);
  // Search groups get the highest number in the tree plus one: with 1, 2 and 7 present the new one
  // is 8. Movement codes start at 0, and the caller then runs AssegnaNumeriFratelli.
  n->StateIndex = Stato.Anagrafica ? MassimoNumero(f.TreeView1) + 1 : 0;
  ImpostaImmagine(n);
  if (padre) padre->Expanded = true;
  f.TreeView1.Changed();
  return n;
}

}  // namespace
}  // namespace qoRicCat

TFormRicCat::TFormRicCat() : TForm("TFormRicCat") {
  Cornice.Collega(*this, PostoCornice::Centrato);
  DisponiFinestra(*this, qoRicCat::kFinestra, qoRicCat::kControlli);
}

// Brings buttons, captions and read-only state in line with the check box. ApriGruppiRicerca also
// calls it directly, after setting the box, to prepare the window.
void TFormRicCat::ApplicaModifica(TObject*) {
  // Editing holds the tree (and, for the movement codes, the code table its export rewrites) till
  // the window closes, and reads the tree again: what is saved is built on the tree as it is.
  if (qoRicCat::Modifica(*this) && !TieniAlbero()) {
    // When the tree cannot be held the box goes back to off and the window stays in its choosing
    // state.
    CheckBox1.Checked = false;
    return;
  }
  const bool m = qoRicCat::Modifica(*this);
  PanelModifica.Visible = m;
  BitBtn_Salva.Visible = m;
  TreeView1.ReadOnly = !m;
  BitBtn1.Default = !m;
  if (m) {
    BitBtn1.Caption = "Seleziona e Salva";
    BitBtn1.Hint = "Seleziona il gruppo attivo e salva";
  } else if (Associa) {
    BitBtn1.Caption = "Associa";
    BitBtn1.Hint = "Associa il gruppo attivo";
  } else {
    BitBtn1.Caption = "Seleziona";
    BitBtn1.Hint = "Seleziona il gruppo attivo";
  }
}

void TFormRicCat::MostraSelezione() {
  const TTreeNode* n = TreeView1.Selected;
  // A node without a caption counts as no selection for the buttons.
  const bool c = n && !n->Text.empty();
  Label1.Caption = n ? n->Text : "";
  StaticText1.Caption = n ? AbbreviaTesto(n->Text, 21) : "";
  for (TControl* k : std::initializer_list<TControl*>{&Button_Gruppo, &Button_Sotto, &Button_Cancella, &BitBtn1,
                                                      &Button_Rinomina, &Label_Ins, &StaticText1})
    k->Enabled = c;
}

void TFormRicCat::TreeClick(TObject*) {
  MostraSelezione();
  // Without editing a click chooses, except on the very first node (where the tree opens).
  if (!qoRicCat::Modifica(*this) && TreeView1.Selected && TreeView1.Selected != TreeView1.Items.GetFirstNode())
    SelezionaClick(this);
}

// Unlike a single click, a double click also chooses the very first node.
void TFormRicCat::TreeDblClick(TObject*) {
  if (!qoRicCat::Modifica(*this) && TreeView1.Selected) SelezionaClick(this);
}

void TFormRicCat::StaticText1DblClick(TObject*) {
  if (TreeView1.Selected) Edit1.Text = TreeView1.Selected->Text;
}

void TFormRicCat::GruppoClick(TObject*) {
  TTreeNode* s = TreeView1.Selected;
  if (!s) return;
  qoRicCat::NuovoNodo(*this, s->Parent());
  // The selected node is passed, not the new one, so that it comes first in the order and keeps
  // its number if there is a clash; the new sibling, still at 0, gets its number in the second
  // pass.
  AssegnaNumeriFratelli(TreeView1, s);
}

void TFormRicCat::SottoClick(TObject*) {
  TTreeNode* s = TreeView1.Selected;
  if (!s) return;
  // Here the new node is passed, because the set to number is the children of the selected one.
  AssegnaNumeriFratelli(TreeView1, qoRicCat::NuovoNodo(*this, s));
}

void TFormRicCat::RinominaClick(TObject*) {
  if (!TreeView1.Selected) return;
  // The number stays, so the group's code does not follow the new caption; "Riassegna sottogruppi"
  // derives the numbers again.
  TreeView1.Selected->Text = Edit1.Text;
  qoRicCat::ImpostaImmagine(TreeView1.Selected);
  TreeView1.Changed();
  MostraSelezione();
}

void TFormRicCat::CancellaClick(TObject*) {
  TTreeNode* s = TreeView1.Selected;
  if (!s || !ChiediSiNo("Confermi cancellazione \"" + s->Text + "\"")) return;
  // The subgroups go with the node. The pointer is no longer valid afterwards, so MostraSelezione
  // reads the selection afresh.
  TreeView1.Items.Delete(s);
  TreeView1.Changed();
  MostraSelezione();
}

void TFormRicCat::ImportaClick(TObject*) {
  TOpenDialog d;
  d.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaPrimaNota);
  d.Title = "Copia da ...";
  d.Filter = "Codici Movimenti |*.gmv";
  if (!d.Execute()) return;
  const std::string nome = ImpostaEstensione(d.FileName, ".gmv");
  // The imported tree takes the place of the one shown, in the window only; the groups file
  // changes when the user saves.
  if (!FileExists(nome) || !TreeView1.LoadFromFile(nome)) return;
  // The file holds "number|caption" texts, so the numbers must be split off before the tree is
  // used.
  for (TTreeNode* n : TreeView1.Items.AllNodes()) qoRicCat::DividiNumero(n);
  TreeView1.Changed();
}

void TFormRicCat::RiassegnaClick(TObject*) {
  if (!ChiediSiNo("Confermi riassegnazione sottogruppi")) return;
  const std::vector<TTreeNode*> tutti = TreeView1.Items.AllNodes();
  // Cleared in a loop of its own, so that no old number claims its place while others are being
  // assigned.
  for (TTreeNode* n : tutti) n->StateIndex = 0;
  for (TTreeNode* n : tutti)
    if (qoRicCat::Numero(n) == 0) AssegnaNumeriFratelli(TreeView1, n);
}

void TFormRicCat::EspandiClick(TObject*) {
  for (int i = 0; i < TreeView1.Items.RootCount(); ++i) {
    if (CheckBox_Esp.Checked) TreeView1.Items.Root(i)->Expand(true);
    else TreeView1.Items.Root(i)->Collapse(true);
  }
  TreeView1.Changed();
}

void TFormRicCat::StampaClick(TObject*) {
  std::string testo = "\t\r\n\t\r\n\t\r\n\t" + std::string(Caption) + "\r\n\t\r\n\t\r\n";
  // Each line starts with one tab plus one for each level, so the print shows the nesting.
  for (const TTreeNode* n : TreeView1.Items.AllNodes())
    testo += "\t" + std::string(static_cast<size_t>(n->Level()), '\t') + n->Text + "\r\n";
  const std::string file = PercorsoProgramma("memo.tmp");
  if (!WriteWholeFile(file, testo)) return;
  MostraTestoRtf(Caption, file, true, false, true);
}

void TFormRicCat::SelezionaClick(TObject*) {
  // Only marks the choice and closes; ApriGruppiRicerca reads the selected node after ShowModal.
  SceltaGruppoConfermata = true;
  ModalResult = mrOk;
}

void TFormRicCat::TuttiClick(TObject*) {
  // Makes the result -1 even when a node is selected in the tree.
  PassaSenzaScelta = true;
  SelezionaClick(this);
}

void TFormRicCat::SalvaClick(TObject*) {
  SalvaAlberoGruppi(TreeView1, CheckBox_Esporta.Checked);
  // Closing as cancelled leaves SceltaGruppoConfermata false, so the result is -3 and
  // ApriGruppiRicerca does not save a second time.
  ModalResult = mrCancel;
}

void TFormRicCat::AnnullaClick(TObject*) { ModalResult = mrCancel; }

// Holds the files before reading the tree, so that the tree edited is the one on disk at that
// time. False means editing must not start.
bool TFormRicCat::TieniAlbero() {
  if (!Tenuta.Prendi(PercorsoFileGruppi(), qoRicCat::Stato.Anagrafica ? "Gruppi per la Ricerca" : "Gruppi dei codici movimento"))
    return false;
  if (!qoRicCat::Stato.Anagrafica && !TenutaCodici.Prendi(PercorsoCodici(), "Codici movimenti")) {
    // Movement codes need both files or neither: when the code table cannot be held, the tree is
    // released.
    Tenuta.Lascia();
    return false;
  }
  // A second call, as when "Modifica Gruppi" is switched off and on, must not read the file again,
  // or unsaved changes would be lost.
  if (Letto) return true;
  if (!CaricaAlberoGruppi(TreeView1)) {
    TreeView1.Items.Clear();
    // "Gruppo" and "Sottogr." act on a selected node, so an empty tree gets one to start from.
    TreeView1.Items.AddChild(nullptr, "<vuoto>");
  }
  Letto = true;
  return true;
}

int ApriGruppiRicerca(int archivio, bool associa, bool passa, bool anagrafica, bool modifica) {
  // A fresh state also drops the card codes read for an earlier window, which may belong to
  // another table.
  qoRicCat::Stato = {anagrafica, archivio, false, {}};
  GruppoScelto.clear();
  TabellaEsportata = false;
  TFormRicCat f;
  // The two uses keep a place each: search groups "S", movement codes "N".
  f.Name = std::string(qoRicCat::kFinestra.Nome) + (anagrafica ? "S" : "N");
  f.Associa = associa;
  // Returns before anything is shown, with the same -3 as a window closed without choosing.
  if (modifica && !f.TieniAlbero()) return -3;
  // For choosing only, the tree is read without holding the file; TieniAlbero reads it again if
  // the user starts editing.
  if (!modifica && !CaricaAlberoGruppi(f.TreeView1)) {
    f.TreeView1.Items.Clear();
    f.TreeView1.Items.AddChild(nullptr, "<vuoto>");
  }
  const int modo = ParametriSys.GestioneCodiciMovimenti;
  f.Button_tutti.Visible = passa && (anagrafica || modo == 2);
  f.GroupBox1.Visible = !anagrafica;
  f.Button_Riassegna.Visible = OpzioniComuni.ComandiRiservati;
  f.CheckBox_Esporta.Visible = modo == 2;
  f.BitBtn1.Visible = !modifica;
  f.CheckBox1.Visible = f.BitBtn1.Visible;
  if (anagrafica) {
    f.Caption = "Gruppi per la Ricerca";
    f.Button_tutti.Caption = "-> Ricerca";
    f.Button_tutti.Hint = "Passa alla finestra di ricerca senza fare nessuna selezione";
  } else {
    f.Caption = "Codici Movimento: " + UltPnot.PnotDescrConto;
    f.Button_tutti.Caption = "-> Tabella";
    f.Button_tutti.Hint = "Passa alla tabella dei codici movimento senza fare nessuna selezione";
  }
  // Must precede ApplicaModifica, which takes the mode from this box.
  f.CheckBox1.Checked = modifica;
  f.BitBtn_Salva.Hint = modifica ? "Salva le variazioni effettuate ed esce"
                                 : "Salva le variazioni effettuate ed esce senza selezionare alcun gruppo";
  f.ApplicaModifica();
  f.MostraSelezione();
  // "Espandi" is kept per mode in the preferences: the search groups, then the movement codes.
  bool& espandi = anagrafica ? UltRicer.RicCatVal1 : UltRicer.RicCatVal2;
  f.CheckBox_Esp.Checked = espandi;
  f.EspandiClick(&f);
  f.ShowModal();
  // Stored before the outcome is tested, so it is remembered after "Annulla" too.
  espandi = f.CheckBox_Esp.Checked;
  if (!f.SceltaGruppoConfermata) return -3;
  // Stays -1 after the passing button or with no node selected; GruppoScelto is then empty.
  int risultato = -1;
  if (!f.PassaSenzaScelta && f.TreeView1.Selected) {
    risultato = qoRicCat::Numero(f.TreeView1.Selected);
    GruppoScelto = PercorsoGruppo(f.TreeView1.Selected);
  }
  // With editing on, choosing saves as well, as the button's caption "Seleziona e Salva" says.
  if (f.CheckBox1.Checked) SalvaAlberoGruppi(f.TreeView1, f.CheckBox_Esporta.Checked);
  return risultato;
}

void RegistraServiziGruppi() {
  // The master-data search: its groups, with the passing button.
  ::ScegliGruppoRicerca = [](int numArch) { return ApriGruppiRicerca(numArch, false, true, true, false); };
  // The element window: the select button reads "Associa"; the path goes into the groups field.
  ::AssociaGruppoRicerca = [](int numArch, std::string& gruppo) {
    // Below 0 covers both closing without choosing and nothing selected; the caller's text is then
    // left as it was.
    if (ApriGruppiRicerca(numArch, true, false, true, false) < 0) return false;
    gruppo = GruppoScelto;
    return true;
  };
  ::ControllaGruppiCategorie = [](RecArchivio* a) { return a && EsisteGruppiArchivio(a->NUMARCH); };
  // The bulk change: the chosen group's path is the value written into the field.
  ::ScegliGruppoCostante = [](RecArchivio* a, std::string& valore) {
    if (!a || ApriGruppiRicerca(a->NUMARCH, false, false, true, false) < 0) return false;
    valore = GruppoScelto;
    return true;
  };
}
