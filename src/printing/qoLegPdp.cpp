/*
 * Lets the user choose a document layout, a ".Pdp" file in the documents folder, from a filtered
 * list beside a preview of the active document printed with it. ScegliModelloDaElenco loads the
 * document, prepares and runs the window and returns the chosen base name; RegistraServiziLegPdp
 * offers this, or a plain file dialog, through a service hook. In the window, RiempiElencoModelli
 * rebuilds the lists and MostraAnteprimaModello draws the page. Both work on
 * SceltaModello.ModelloCorrente, so the layout previewed last is the one that OK confirms.
 */
#include "printing/qoLegPdp.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qolibDate.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "printing/qoLegPdpForm.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"

// Outlives the window: a large preview left on is still on at the next opening, until
// AzzeraStatoLegPdp resets it.
RecSceltaModello SceltaModello;

namespace qoLegPdp {
namespace {

constexpr const char* kTipi[] = {"Preventivi", "DdT", "Fatture", "Ordini", "Altri", "Tutti"};
// In the order of the first four entries of kTipi, because TipoAmmette uses the chosen entry as
// the index here.
constexpr char kIniziali[] = {'P', 'D', 'F', 'O'};
constexpr const char* kCaptionSi = " Visualizza solo i modelli con ... ";
constexpr const char* kCaptionNo = " NON visualizzare i modelli con ... ";
constexpr int kAltezzaVoce = 16;  // one line of the tag list

// The kind choice's entry for a document kind.
int VoceTipo(TipoDocumento tipo) {
  // The results are positions in kTipi: kinds 1 and 5 open on "Fatture", 2 and 6 on "DdT", 3 and 7
  // on "Ordini", 4 on "Preventivi" and the rest on "Altri". "Tutti" is left to the user.
  switch (tipo) {
    case 1: case 5: return 2;
    case 2: case 6: return 1;
    case 3: case 7: return 3;
    case 4: return 0;
    default: return 4;
  }
}

// The kind choice keeps the name (already with its first letter upper-cased).
bool TipoAmmette(int voce, const std::string& nome) {
  // Only the first letter decides: "Fattura-BN" belongs to entry 2, while "Listino" starts with
  // none of the four letters and belongs to entry 4. Entry 5, and no selection at all, accept
  // every name.
  const char c = nome.empty() ? '\0' : nome[0];
  if (voce >= 0 && voce < 4) return c == kIniziali[voce];
  if (voce == 4) return std::find(std::begin(kIniziali), std::end(kIniziali), c) == std::end(kIniziali);
  return true;
}

// Names that differ only by case are ordered by their exact text, so that two distinct files never
// compare as equal and their order does not change from one filling to the next.
bool MinoreSenzaMaiuscole(const std::string& a, const std::string& b) {
  const std::string ma = Maiuscolo(a), mb = Maiuscolo(b);
  return ma != mb ? ma < mb : a < b;
}

// The layout file of a base name in the documents folder.
std::string FileModello(const std::string& nome) {
  return UnisciPercorso(RisolviCartella(Cartelle.CartellaDocumenti), nome + ".Pdp");
}

using F = TFormLeggiPdp;
constexpr DatiFinestra kFinestra{.Nome = "FormLeggiPdp", .Caption = " Elenco Modelli documento", .Larghezza = 860,
                                 .Altezza = 560, .Posizione = poScreenCenter};
// Su names the parent of a control. BitBtn_Ingrandisci and BitBtn_Riduci share one place and one
// handler, and ImpostaAnteprimaGrande shows one of them at a time. ListBox_Nomi stays hidden: it
// holds the file names behind the rows of ListBox_Modelli. OK, "Seleziona" and a double click on
// the list all end in ConfermaClick.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1n>().Allinea(alBottom, 41),
    Ctrl<&F::BitBtn_Ok>("&OK", 8, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::ConfermaClick>(),
    Ctrl<&F::BitBtn_Annulla>("&Annulla", 94, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn_Modifica>("&Modifica", 200, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Modifica il modello visualizzato")
        .Clic<&F::BitBtn_ModificaClick>(),
    Ctrl<&F::BitBtn_Cancella>("&Cancella", 286, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Cancella il modello visualizzato")
        .Clic<&F::BitBtn_CancellaClick>(),
    Ctrl<&F::BitBtn_Ingrandisci>("&Ingrandisci", 392, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::BitBtn_IngrandisciClick>(),
    Ctrl<&F::BitBtn_Riduci>("&Riduci", 392, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Condivide<&F::BitBtn_Ingrandisci>()
        .Nascosta()
        .Clic<&F::BitBtn_IngrandisciClick>(),
    Ctrl<&F::BitBtn_Help>("?", 498, 8, 41, kAltezzaBottone).Su<&F::Panel1n>(),

    Ctrl<&F::PanelLista>().Allinea(alLeft, 270).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::PanelTipo>().Su<&F::PanelLista>().Allinea(alTop, 58).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::ComboBox_Tipo>(nullptr, 6, 6, 258, 21)
        .Su<&F::PanelTipo>()
        .Con([](TComboBox& c) {
          // No free text can be typed, so ItemIndex is a position in kTipi, or -1.
          c.Style = csDropDownList;
          for (const char* t : kTipi) c.Items.Add(t);
        })
        .Al<&TComboBox::OnChange, &F::ComboBox_TipoChange>(),
    Ctrl<&F::CheckBox_Non>("Non ...", 6, 34, 120, 17).Su<&F::PanelTipo>().Clic<&F::EtichetteClick>(),
    Ctrl<&F::GroupBox_Etichette>(kCaptionSi).Su<&F::PanelLista>().Allinea(alBottom, 120),
    Ctrl<&F::CheckListBox_Etichette>()
        .Su<&F::GroupBox_Etichette>()
        .Allinea(alClient)
        .Al<&TCheckListBox::OnClickCheck, &F::EtichetteClick>(),
    Ctrl<&F::ListBox_Nomi>(nullptr, 0, 0, 10, 10).Su<&F::PanelLista>().Nascosta(),
    Ctrl<&F::ListBox_Modelli>()
        .Su<&F::PanelLista>()
        .Allinea(alClient)
        .Clic<&F::ListBox_ModelliClick>()
        .Al<&TControl::OnDblClick, &F::ConfermaClick>(),

    Ctrl<&F::PanelNavigazione>().Allinea(alTop, 37).Nascosta(),
    Ctrl<&F::BitBtn_Precedente>("<< &Precedente", 8, 6, 110, kAltezzaBottone)
        .Su<&F::PanelNavigazione>()
        .Clic<&F::BitBtn_PrecedenteClick>(),
    Ctrl<&F::BitBtn_Seleziona>("&Seleziona", 126, 6, 110, kAltezzaBottone)
        .Su<&F::PanelNavigazione>()
        .Clic<&F::ConfermaClick>(),
    Ctrl<&F::BitBtn_Successivo>("&Successivo >>", 244, 6, 110, kAltezzaBottone)
        .Su<&F::PanelNavigazione>()
        .Clic<&F::BitBtn_SuccessivoClick>(),

    Ctrl<&F::GroupBox_Anteprima>(" Anteprima ").Allinea(alClient),
    Ctrl<&F::ScrollBox1>().Su<&F::GroupBox_Anteprima>().Allinea(alClient).Con([](TScrollBox& s) {
      s.Color = clWhite;
    }),
    Ctrl<&F::Image1>(nullptr, 0, 0, 1, 1),
};

}  // namespace
}  // namespace qoLegPdp

// ---------------------------------------------------------------------------------------------
// Names and tags

std::string NomeVisibileModello(const std::string& nomeBase) {
  // Both a dash and three blanks are needed to shorten a name: "Fattura-BN   con logo" is shown as
  // "Fattura-BN", while "Fattura con logo" stays whole.
  if (nomeBase.find('-') != std::string::npos && nomeBase.find("   ") != std::string::npos)
    return PrimaParola(nomeBase);
  return nomeBase;
}

bool ModelloHaEtichette(const std::string& nome, const bool (&spuntate)[kEtichetteOfferte], bool nonEtichette) {
  // The added dash lets a tag that ends with a dash match at the end of the name as well: a tag
  // "-BN-" would be found in "Fattura-BN".
  const std::string s = nome + "-";
  for (int n = 0; n < kEtichetteOfferte; ++n) {
    if (!spuntate[n]) continue;
    const bool c = s.find(EtichetteModello[n].Etichetta) != std::string::npos;
    // Normally every ticked tag must be present, so the first one missing rejects the name; with
    // nonEtichette the first one present rejects it. With nothing ticked every name passes.
    if (c == nonEtichette) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Window

TFormLeggiPdp::TFormLeggiPdp() : TForm("TFormLeggiPdp") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  Cornice.PaginaGuida = "utilita/parametri_modulo_schema.html";
  Cornice.OnShow = Evento(this, &TFormLeggiPdp::FormShow);
  DisponiFinestra(*this, qoLegPdp::kFinestra, qoLegPdp::kControlli);
  // The chooser keeps its own place (the 90 % default below).
  RememberPlacement = false;
  OnClose = Evento(this, &TFormLeggiPdp::FormClose);
  OnResize = Evento(this, &TFormLeggiPdp::FormResize);
}

// Turns the ticked rows into positions in EtichetteModello. The list shows only some tags, in an
// order of its own, and vociEtichette_ holds the position behind each row.
void TFormLeggiPdp::LeggiSpunte(bool (&spuntate)[kEtichetteOfferte]) const {
  std::fill(std::begin(spuntate), std::end(spuntate), false);
  for (size_t i = 0; i < vociEtichette_.size() && static_cast<int>(i) < CheckListBox_Etichette.Items.Count(); ++i)
    if (CheckListBox_Etichette.Checked(static_cast<int>(i))) spuntate[vociEtichette_[i]] = true;
}

// With ricostruisci the ticks are ignored and the tag list is made anew, unticked, from the names
// of the chosen kind. Without it the names are filtered by the ticks and the tag list is left
// alone, so the user's ticks survive.
void TFormLeggiPdp::RiempiElencoModelli(bool ricostruisci) {
  const int voce = ComboBox_Tipo.ItemIndex;
  bool spuntate[kEtichetteOfferte];
  LeggiSpunte(spuntate);
  // Names are compared and shown with the first letter upper-cased, but the hidden list keeps the
  // file's own name: on this file system names differ by case.
  std::vector<std::pair<std::string, std::string>> elenco;  // shown form, file's base name
  for (const TFileInfo& fi : ListFolder(RisolviCartella(Cartelle.CartellaDocumenti), "*.Pdp", lfFiles)) {
    const std::string base = EstraiNomeBase(fi.Name);
    const std::string nome = PrimaMaiuscola(base);
    if (TestoVuoto(nome) || !qoLegPdp::TipoAmmette(voce, nome)) continue;
    // Tags are read in what the list shows: the description after three blanks carries none.
    if (!ricostruisci && !ModelloHaEtichette(NomeVisibileModello(nome), spuntate, CheckBox_Non.Checked)) continue;
    elenco.emplace_back(nome, base);
  }
  std::sort(elenco.begin(), elenco.end(),
            [](const auto& a, const auto& b) { return qoLegPdp::MinoreSenzaMaiuscole(a.first, b.first); });
  ListBox_Nomi.Items.Clear();
  ListBox_Modelli.Items.Clear();
  // Both lists are filled in the same pass: row i of ListBox_Nomi is the file behind row i of
  // ListBox_Modelli, and ListBox_ModelliClick relies on that. Sorting or filtering just one of
  // them would open the wrong layout.
  for (const auto& [nome, base] : elenco) {
    ListBox_Nomi.Items.Add(base);
    ListBox_Modelli.Items.Add(NomeVisibileModello(nome));
  }
  if (ricostruisci) {
    std::vector<int> voci;
    // Only tags found in at least one listed name are offered; the break keeps a tag from entering
    // twice.
    for (int n = 0; n < kEtichetteOfferte; ++n)
      for (const auto& e : elenco)
        if ((NomeVisibileModello(e.first) + "-").find(EtichetteModello[n].Etichetta) != std::string::npos) {
          voci.push_back(n);
          break;
        }
    std::sort(voci.begin(), voci.end(), [](int a, int b) {
      return qoLegPdp::MinoreSenzaMaiuscole(EtichetteModello[a].Descrizione, EtichetteModello[b].Descrizione);
    });
    // Saved in the same order in which the rows are added below, as LeggiSpunte needs.
    vociEtichette_ = voci;
    CheckListBox_Etichette.Items.Clear();
    for (int n : voci) CheckListBox_Etichette.Items.Add(EtichetteModello[n].Descrizione);
    GroupBox_Etichette.Visible = !voci.empty();
    CheckBox_Non.Visible = !voci.empty();
    DimensionaEtichette();
  }
  // The current layout stays selected when it is listed.
  int corrente = -1;
  for (int i = 0; i < ListBox_Nomi.Items.Count(); ++i)
    if (UgualeSenzaMaiuscole(ListBox_Nomi.Items[i], SceltaModello.ModelloCorrente)) corrente = i;
  ListBox_Modelli.ItemIndex = corrente;
  // Comes after the selection, which it reads; with no row selected both buttons are disabled.
  AggiornaNavigazione();
  ListBox_Modelli.Changed();
  GroupBox_Etichette.Changed();
}

void TFormLeggiPdp::DimensionaEtichette() {
  // The group takes what its rows need, up to about half the panel but never less than 120. In a
  // panel 500 high the limit is 247: 3 tags need 66 and get 120, 10 get 178, and 20 need 338 and
  // get 247.
  const int massimo = PanelLista.Height / 2 - 3;
  const int h = CheckListBox_Etichette.Items.Count() * qoLegPdp::kAltezzaVoce + 18;
  GroupBox_Etichette.Height = std::max(120, std::min(h, massimo));
  GroupBox_Etichette.Changed();
}

void TFormLeggiPdp::AggiornaCaptionEtichette() {
  GroupBox_Etichette.Caption = CheckBox_Non.Checked ? qoLegPdp::kCaptionNo : qoLegPdp::kCaptionSi;
  GroupBox_Etichette.Changed();
}

void TFormLeggiPdp::AggiornaNavigazione() {
  const int i = ListBox_Modelli.ItemIndex, n = ListBox_Modelli.Items.Count();
  BitBtn_Precedente.Enabled = i > 0;
  BitBtn_Successivo.Enabled = i >= 0 && i + 1 < n;
  BitBtn_Precedente.Changed();
  BitBtn_Successivo.Changed();
}

void TFormLeggiPdp::MostraAnteprimaModello(const std::string& nome) {
  // Showing a layout also makes it the current one: there is no separate step that records the
  // choice.
  SceltaModello.ModelloCorrente = EstraiNomeBase(nome);
  // Set before StampaModello draws the page. ScegliModelloDaElenco switches it off at the end, so
  // that the setting does not outlast the window.
  StatoStampa.LineeSpesse = !SceltaModello.AnteprimaGrande;
  StampaModello(SceltaModello.ModelloCorrente + ".Pdp", true, false, false, 0);
  const TBitmap& pagina = BitmapAnteprima();
  // Without a page picture Image1 is left alone; the proportions below divide by the page's width
  // and height.
  if (!pagina.Empty()) {
    if (!Image1.Picture) Image1.Picture = std::make_shared<TPicture>();
    Image1.Picture->Assign(pagina);
    if (SceltaModello.AnteprimaGrande) {
      Image1.Stretch = false;
      Image1.SetBounds(0, 0, pagina.Width(), pagina.Height());
    } else {
      // The whole page in the preview area, its proportions kept.
      Realign();
      Image1.Stretch = true;
      Image1.Proportional = true;
      const int cw = std::max(1, ScrollBox1.ClientWidth() - 4), ch = std::max(1, ScrollBox1.ClientHeight() - 4);
      // Fits the width first, then the height if the page is still too tall. A page of 2100 x 2970
      // in an area of 400 x 500 gives 400 x 565, which is too tall, and so 353 x 500. The products
      // are made in 64 bits so that large pages do not overflow.
      int w = cw, h = static_cast<int>(static_cast<int64_t>(cw) * pagina.Height() / pagina.Width());
      if (h > ch) {
        h = ch;
        w = static_cast<int>(static_cast<int64_t>(ch) * pagina.Width() / pagina.Height());
      }
      Image1.SetBounds(0, 0, std::max(1, w), std::max(1, h));
    }
    Image1.PictureChanged();
  }
  GroupBox_Anteprima.Caption =
      " Anteprima: " + NomeVisibileModello(PrimaMaiuscola(SceltaModello.ModelloCorrente)) + " ";
  GroupBox_Anteprima.Changed();
}

// Brings panels, buttons and window state into line with SceltaModello.AnteprimaGrande. It is also
// called before the window is shown, because that setting may come from an earlier opening.
void TFormLeggiPdp::ImpostaAnteprimaGrande() {
  const bool grande = SceltaModello.AnteprimaGrande;
  PanelLista.Visible = !grande;
  PanelNavigazione.Visible = grande;
  BitBtn_Ingrandisci.Visible = !grande;
  BitBtn_Riduci.Visible = grande;
  if (grande && WindowState == wsNormal) WindowState = wsMaximized;
  if (!grande && WindowState == wsMaximized) WindowState = wsNormal;
  Changed();
  Realign();
  AggiornaNavigazione();
  // Last, because the reduced picture is fitted to the preview area, whose size depends on the
  // panels and the window state set above.
  MostraAnteprimaModello(SceltaModello.ModelloCorrente);
}

void TFormLeggiPdp::FormShow(TObject*) {
  ListBox_Modelli.Color = ColoriFinestre.ColoreElenchi;
  int larghezza = Width, altezza = Height, alto = Top, sinistra = Left;
  if (!LeggiPosizioneFinestraBis(Name, larghezza, altezza, alto, sinistra)) {
    // Read again from the window, so that nothing the failed call may have left in the variables
    // is used.
    larghezza = Width;
    sinistra = Left;
    altezza = static_cast<int>(Screen->Height * 0.9);
    // The width grows by 0.707 of the added height. On a screen 1000 high, a window of 860 x 560
    // becomes 900 high, and 340 more in height adds 240 to the width, giving 1100.
    larghezza += static_cast<int>((altezza - Height) * 0.707);
    alto = 1;
  }
  SetBounds(sinistra, alto, larghezza, altezza);
  // The place at opening, taken after SetBounds; FormClose passes it on together with the final
  // one.
  Apertura = BoundsRect();
  DimensionaEtichette();
  // Drawn again because the picture made before the window was shown was fitted to its earlier
  // size.
  MostraAnteprimaModello(SceltaModello.ModelloCorrente);
}

void TFormLeggiPdp::FormClose(TObject*, TCloseAction&) {
  // With the large preview on, the window is normally maximized; not saving then keeps the place
  // of the normal window.
  if (!SceltaModello.AnteprimaGrande)
    SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Apertura.Width(), Apertura.Height(), Apertura.Top,
                           Apertura.Left);
}

void TFormLeggiPdp::FormResize(TObject*) { DimensionaEtichette(); }

void TFormLeggiPdp::ComboBox_TipoChange(TObject*) {
  // Hidden until RiempiElencoModelli knows whether the new kind has tags; it shows them again if
  // so.
  GroupBox_Etichette.Visible = false;
  CheckBox_Non.Visible = false;
  RiempiElencoModelli(true);
}

void TFormLeggiPdp::EtichetteClick(TObject*) {
  // Serves the tag rows and the "Non" box alike; false keeps the ticks just made.
  RiempiElencoModelli(false);
  AggiornaCaptionEtichette();
}

void TFormLeggiPdp::ListBox_ModelliClick(TObject*) {
  const int i = ListBox_Modelli.ItemIndex;
  if (i < 0 || i >= ListBox_Nomi.Items.Count()) return;
  MostraAnteprimaModello(ListBox_Nomi.Items[i]);
  AggiornaNavigazione();
}

void TFormLeggiPdp::ConfermaClick(TObject*) { ModalResult = mrOk; }

void TFormLeggiPdp::BitBtn_PrecedenteClick(TObject*) {
  if (ListBox_Modelli.ItemIndex <= 0) return;
  ListBox_Modelli.ItemIndex = ListBox_Modelli.ItemIndex - 1;
  // Runs the same steps as a click on the new row: preview first, then the state of the two
  // buttons.
  ListBox_ModelliClick(this);
}

void TFormLeggiPdp::BitBtn_SuccessivoClick(TObject*) {
  const int i = ListBox_Modelli.ItemIndex;
  if (i < 0 || i + 1 >= ListBox_Modelli.Items.Count()) return;
  ListBox_Modelli.ItemIndex = i + 1;
  ListBox_ModelliClick(this);
}

void TFormLeggiPdp::BitBtn_ModificaClick(TObject*) {
  ApriModificaModello(SceltaModello.ModelloCorrente, "Pdp", 0, 0, 0);
  // The editor may have changed the layout file, so the page is printed again from it.
  MostraAnteprimaModello(SceltaModello.ModelloCorrente);
  ListBox_Modelli.SetFocus();
}

void TFormLeggiPdp::BitBtn_CancellaClick(TObject*) {
  const std::string nome = SceltaModello.ModelloCorrente;
  const std::string file = qoLegPdp::FileModello(nome);
  if (TestoVuoto(nome) || !FileExists(file)) return;
  if (!ChiediSiNo("Confermi cancellazione modello \"" + nome + "\"")) return;
  if (!DeleteFile(file)) {
    MostraErrore("Impossibile cancellare il file \"" + file + "\"");
    return;
  }
  // The tags are rebuilt as well, since the deleted layout may have been the last one to carry one
  // of them.
  RiempiElencoModelli(true);
}

void TFormLeggiPdp::BitBtn_IngrandisciClick(TObject*) {
  SceltaModello.AnteprimaGrande = !SceltaModello.AnteprimaGrande;
  ImpostaAnteprimaGrande();
}

void TFormLeggiPdp::BitBtn_HelpClick(TObject*) { ApriGuida(Cornice.PaginaGuida); }

// ---------------------------------------------------------------------------------------------
// Routines

std::string ScegliFileParametri(const std::string& attuale, const std::string& titolo, const std::string& estensione) {
  TOpenDialog d;
  d.Title = titolo;
  d.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  d.FileName = "";
  d.Filter = "File Parametri |*." + estensione;
  d.DefaultExt = estensione;
  // Cancelling gives back attuale unchanged, which the caller in RegistraServiziLegPdp recognises
  // by comparing.
  if (!d.Execute() || TestoVuoto(d.FileName)) return attuale;
  // The folder is dropped: only the name and the extension are returned, wherever the user picked
  // the file.
  return EstraiNomeBase(d.FileName) + "." + estensione;
}

std::string ScegliModelloDaElenco(const std::string& attuale) {
  RecDocAttivo& doc = DocAttivo;
  // The preview prints a real document, so there must be a number and a year to load. A year
  // outside 1 to 3000 is replaced by the accounting year, or by today's if that is out of range
  // too. These values stay in DocAttivo afterwards.
  if (doc.NumDocAttivo <= 0) doc.NumDocAttivo = 1;
  if (doc.AnnoLavoro < 1 || doc.AnnoLavoro > 3000)
    doc.AnnoLavoro = doc.AnnoContabile >= 1 && doc.AnnoContabile <= 3000 ? doc.AnnoContabile : AnnoData(Date());
  LeggiDocumento();

  std::string risultato = attuale;
  {
    // The inner block destroys the window before SvuotaRighe empties the document rows its preview
    // prints.
    TFormLeggiPdp f;
    // The kind and the current layout must be set before the list is filled, which filters by the
    // one and selects the other.
    f.ComboBox_Tipo.ItemIndex = qoLegPdp::VoceTipo(doc.TipoDocAttivo);
    SceltaModello.ModelloCorrente = EstraiNomeBase(attuale);
    f.RiempiElencoModelli(true);
    f.ImpostaAnteprimaGrande();
    f.AggiornaCaptionEtichette();
    // Clicking through the list changes ModelloCorrente even when the user then cancels, so it is
    // taken only after OK; otherwise attuale is returned.
    if (f.ShowModal() == mrOk && !TestoVuoto(SceltaModello.ModelloCorrente)) risultato = SceltaModello.ModelloCorrente;
  }
  SvuotaRighe();
  StatoStampa.LineeSpesse = false;
  return risultato;
}

void RegistraServiziLegPdp() {
  // Whichever way is used, a new choice comes back as a base name without extension; after a
  // cancelled file dialog attuale is returned exactly as it was passed in.
  ServiziStampaDoc.ScegliModelloStampa = [](bool usaElenco, const std::string& attuale, const std::string& caption) {
    if (usaElenco) return ScegliModelloDaElenco(attuale);
    const std::string scelto =
        ScegliFileParametri(attuale, "Parametri per la stampa su modulo prestampato " + caption, "Pdp");
    // The windows keep layout names without the extension (the print adds ".Pdp").
    return scelto == attuale ? attuale : EstraiNomeBase(scelto);
  };
}

void AzzeraStatoLegPdp() { SceltaModello = RecSceltaModello{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoLegPdp);
