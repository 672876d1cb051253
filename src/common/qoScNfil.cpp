/*
 * Lets the user pick, name or delete the files of one extension and prefix in a folder, through a
 * list dialog of its own or the system's file dialogs. ScegliFileElenco sets up the form, fills
 * the list, runs it modally and then reads Uscita: 1 takes the name from the list, 2 goes on to
 * the standard dialog, anything else is a refusal. The path chosen from the list or by
 * ChiediNomeFile is left in the global SceltaFile, which is emptied at the start of each request,
 * so an empty name means nothing was chosen. The form's Cartella, Estensione and Prefisso must be
 * set before RiempiElenco reads the folder.
 */
#include "common/qoScNfil.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoScNfilForm.h"
#include "common/qolibNum.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"

// Outlives the dialogs: the chosen path stays here until the next request clears it, and the font
// size of the list carries over from one dialog to the next.
RecSceltaFile SceltaFile;

namespace qoScNfil {
namespace {

constexpr int kScritteMin = 6;
constexpr int kScritteMax = 32;
constexpr int kScrittePredefinite = 10;
constexpr int kAltezzaMinima = 270;

// A filter is a label and a mask parted by a bar; with no filter given, extension "cfg" yields
// "File  |*.cfg".
std::string FiltroPredefinito(const std::string& filtro, const std::string& estensione) {
  return TestoVuoto(filtro) ? "File  |*." + estensione : filtro;
}

// The folder the standard dialogs start in: the program folder when none is given.
std::string CartellaIniziale(const std::string& cartella) {
  return RisolviCartellaImpostata(TestoVuoto(cartella) ? std::string() : cartella);
}

// Repairs the stored size in place through the reference: 0 or 40 becomes 10 in SceltaFile itself,
// not just in the result. The plus and minus buttons rely on this, as they step the stored value
// right after calling it.
int DimensioneScritte() {
  int& d = SceltaFile.DimensioneScritteElenco;
  if (d < kScritteMin || d > kScritteMax) d = kScrittePredefinite;
  return d;
}

// The height of one entry of the list at a font size (points at 96 dots an inch, and the gap).
int AltezzaVoce(int punti) { return static_cast<int>(Round(punti * 4.0 / 3.0)) + 3; }

using F = TFormScNfil;
constexpr DatiFinestra kFinestra{.Caption = "Gestione configurazioni", .Larghezza = 360, .Altezza = 400,
                                 .Icone = biSystemMenu};
constexpr auto kSenzaBordo = [](TPanel& p) { p.BevelOuter = bvNone; };
// Bottom panels stack by where they stand: the button bar lowest, the name above the tools.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1n>().Con([](TPanel& p) { p.Top = 1000; }),
    Ctrl<&F::BitBtn_Ok>("Seleziona", 92, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 188, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::Panel2>().Allinea(alBottom, 34).Con(kSenzaBordo).Con([](TPanel& p) { p.Top = 900; }),
    Ctrl<&F::BitBtn_Cancella>("Cancella", 8, 5, 81, 25)
        .Suggerisce("Cancella il file selezionato")
        .Clic<&F::BitBtn_CancellaClick>(),
    Ctrl<&F::CheckBox_Conferma>("Conferma", 96, 9, 80, 17)
        .Suggerisce("Chiede conferma prima di ogni cancellazione")
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::Button_Standard>("...", 244, 5, 36, 25)
        .Suggerisce("Sceglie il file con la finestra standard del sistema (come Esplora risorse di Windows)")
        .Clic<&F::Button_StandardClick>(),
    Ctrl<&F::Button_Piu>("+", 288, 5, 30, 25).Suggerisce("Ingrandisce le scritte").Clic<&F::Button_PiuClick>(),
    Ctrl<&F::Button_Meno>("-", 322, 5, 30, 25).Suggerisce("Riduce le scritte").Clic<&F::Button_MenoClick>(),
    Ctrl<&F::Panel3>().Allinea(alBottom, 52).Con(kSenzaBordo).Con([](TPanel& p) { p.Top = 800; }),
    Ctrl<&F::GroupBox2>(" Nome ").Allinea(alClient),
    Ctrl<&F::Edit1>(nullptr, 10, 18, 336, 24).Al<&TEdit::OnChange, &F::Edit1Change>(),
    // The name shows as a label in choose mode, in the place of the edit's box.
    Ctrl<&F::Label_Nome>(nullptr, 12, 18, 336, 20).Condivide<&F::GroupBox2>().Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::GroupBox1>(" Elenco ").Allinea(alClient),
    Ctrl<&F::Panel4>().Allinea(alTop, 30).Nascosta().Con(kSenzaBordo),
    Ctrl<&F::Label_Cerca>("Cerca ...", 6, 8, 56, 16),
    Ctrl<&F::Edit_Cerca>(nullptr, 64, 4, 280, 22).Al<&TEdit::OnChange, &F::Edit_CercaChange>(),
    Ctrl<&F::ListBox1>()
        .Allinea(alClient)
        .Con([](TListBox& l) {
          // Sorting puts entries in another order than they are added, so a row number can't be
          // used as an index into NomiReali.
          l.Sorted = true;
          l.Items.Sorted = true;
        })
        .Clic<&F::ListBox1Click>()
        .Al<&TControl::OnDblClick, &F::ListBox1DblClick>(),
};

}  // namespace
}  // namespace qoScNfil

void AzzeraSceltaFile() { SceltaFile = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraSceltaFile);

// ---------------------------------------------------------------------------------------------
// The dialog

TFormScNfil::TFormScNfil() : TForm("TFormScNfil") {
  // It sizes and places itself by the entries it lists.
  RememberPlacement = false;
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla});
  Cornice.OnShow = Evento(this, &TFormScNfil::FormShow);
  DisponiFinestra(*this, qoScNfil::kFinestra, qoScNfil::kControlli);
  Label_Cerca.FocusControl = &Edit_Cerca;
}

// Rebuilds the list from the folder, so files added or deleted meanwhile show up correctly.
// NomiReali is rebuilt with it, since each entry carries an index into that vector.
void TFormScNfil::RiempiElenco() {
  ListBox1.Clear();
  NomiReali.clear();
  // The search text counts only if its panel was showing before this call; the panel's visibility
  // is worked out again at the end.
  const std::string filtro = Panel4.Visible ? Maiuscolo(Edit_Cerca.Text) : std::string();
  for (const TFileInfo& f : ListFolder(Cartella, Prefisso + "*." + Estensione, lfFiles)) {
    // The search ignores case and looks at the file's real name, not at the title shown in the
    // list.
    if (!filtro.empty() && Maiuscolo(f.Name).find(filtro) == std::string::npos) continue;
    NomiReali.push_back(f.Name);
    // The entry keeps the position of its real name as its object, which travels with it when the
    // list sorts.
    ListBox1.Items.AddObject(TitoloNomeFile(f.Name), static_cast<intptr_t>(NomiReali.size() - 1));
  }
  // With no search text the box appears from six entries up. With some text it stays whatever is
  // found: if typing cuts 8 entries to 2, hiding it would leave no way to widen the search again.
  Panel4.Visible = !filtro.empty() || ListBox1.Items.Count() > 5;
  Realign();
  ListBox1.Changed();
}

// Goes from the selected row to its object and from there to NomiReali; empty when nothing is
// selected or the index is out of range.
std::string TFormScNfil::NomeRealeSelezionato() const {
  const int i = ListBox1.ItemIndex;
  if (i < 0 || i >= ListBox1.Items.Count()) return {};
  const intptr_t n = ListBox1.Items.Objects(i);
  return n >= 0 && n < static_cast<intptr_t>(NomiReali.size()) ? NomiReali[static_cast<size_t>(n)] : std::string();
}

// Edit1 is the source of the name in both modes, as ListBox1Click fills it even when choosing. A
// blank name gives an empty path, which ScegliFileElenco turns into false.
std::string TFormScNfil::FileConfermato() const {
  const std::string nome = Edit1.Text;
  if (TestoVuoto(nome)) return {};
  const int i = ListBox1.ItemIndex;
  // The list shows titles: the file itself may be named otherwise (other letters, other case).
  if (i >= 0 && i < ListBox1.Items.Count() && nome == ListBox1.Items[i]) return Cartella + NomeRealeSelezionato();
  // A name that isn't the selected title is cleaned, capitalised and given the extension.
  return Cartella + MaiuscoleIniziali(PulisciNomeFile(nome)) + "." + Estensione;
}

void TFormScNfil::AggiornaBottoni() {
  const bool selezionato = ListBox1.ItemIndex >= 0;
  // When saving, a typed name is enough to confirm; when choosing, a row must be selected.
  // Deleting needs a selected row in either mode.
  BitBtn_Ok.Visible = Memorizza ? !TestoVuoto(Edit1.Text) : selezionato;
  BitBtn_Cancella.Visible = CheckBox_Conferma.Visible = selezionato;
  BitBtn_Ok.Changed();
  BitBtn_Cancella.Changed();
  CheckBox_Conferma.Changed();
}

void TFormScNfil::CalcolaAltezza() {
  const int voci = ListBox1.Items.Count();
  // At size 10 an entry counts 16 + 1 = 17 pixels, so five entries with two spare rows take 119,
  // to which the three panels and 42 more are added.
  int altezza = (voci + 2) * (qoScNfil::AltezzaVoce(qoScNfil::DimensioneScritte()) + 1) + Panel3.Height + Panel1n.Height + Panel2.Height + 42;
  altezza = std::min(altezza, static_cast<int>(Screen->Height * 0.9));
  if (altezza != Height) {
    // std::clamp needs its upper bound not below the lower one; the inner max keeps that true on a
    // screen under 300 pixels high.
    Height = std::clamp(altezza, qoScNfil::kAltezzaMinima, std::max(qoScNfil::kAltezzaMinima, Screen->Height - 30));
    Top = std::clamp((Screen->Height - Height - 30) / 2, 1, 3000);
  }
  Left = std::max(0, (Screen->Width - Width) / 2);
  Realign();
}

void TFormScNfil::ApplicaDimensioneScritte() {
  const int d = qoScNfil::DimensioneScritte();
  for (TControl* c : {static_cast<TControl*>(&ListBox1), static_cast<TControl*>(&Edit1)}) {
    c->Font.Size = d;
    // Without this the two controls could go back to the form's font and lose the chosen size.
    c->ParentFont = false;
    c->Changed();
  }
}

// Runs when the window is shown, because the focus can only go to a visible control; the list has
// been filled by then.
void TFormScNfil::FormShow(TObject*) {
  Panel2.Color = Panel3.Color = ColoriFinestre.ColoreSfondo;
  ListBox1.Color = Memorizza ? clInfoBk : clWindow;
  ListBox1.ParentColor = false;
  Edit1.Color = Edit_Cerca.Color = ListBox1.Color;
  Edit1.ParentColor = Edit_Cerca.ParentColor = false;
  ApplicaDimensioneScritte();
  if (Memorizza) {
    Edit1.SetFocus();
  } else if (ListBox1.Items.Count() == 1) {
    ListBox1.ItemIndex = 0;
    // Called by hand to copy the title into Edit1 and show the confirm button, which must be
    // visible before it takes the focus. A lone file can then be confirmed straight away.
    ListBox1Click(&ListBox1);
    BitBtn_Ok.SetFocus();
  } else {
    ListBox1.SetFocus();
  }
}

void TFormScNfil::ListBox1Click(TObject*) {
  const int i = ListBox1.ItemIndex;
  if (i >= 0 && i < ListBox1.Items.Count()) {
    Edit1.Text = ListBox1.Items[i];
    Label_Nome.Caption = ListBox1.Items[i];
    Label_Nome.Changed();
  }
  AggiornaBottoni();
}

void TFormScNfil::ListBox1DblClick(TObject*) {
  if (ListBox1.ItemIndex < 0) return;
  // Takes the name from the selected row again, so that a text typed over it in Edit1 doesn't win
  // over the double click.
  ListBox1Click(&ListBox1);
  if (BitBtn_Ok.Visible) BitBtn_OkClick(&BitBtn_Ok);
}

void TFormScNfil::Edit1Change(TObject*) { AggiornaBottoni(); }

void TFormScNfil::Edit_CercaChange(TObject*) {
  RiempiElenco();
  AggiornaBottoni();
}

void TFormScNfil::BitBtn_OkClick(TObject*) {
  // ModalResult only closes the window; Uscita is what tells ScegliFileElenco how it was closed.
  Uscita = 1;
  ModalResult = mrOk;
}

void TFormScNfil::BitBtn_AnnullaClick(TObject*) {
  Uscita = 0;
  ModalResult = mrCancel;
}

void TFormScNfil::Button_StandardClick(TObject*) {
  // The standard dialog is opened by ScegliFileElenco after this window has closed, not from here.
  Uscita = 2;
  ModalResult = mrOk;
}

void TFormScNfil::BitBtn_CancellaClick(TObject*) {
  const int i = ListBox1.ItemIndex;
  if (i < 0 || i >= ListBox1.Items.Count()) return;
  if (CheckBox_Conferma.Checked && !ChiediSiNo("Confermi cancellazione \"" + std::string(ListBox1.Items[i]) + "\""))
    return;
  // The entry's own file, never the file its title would name.
  CancellaFile(Cartella + NomeRealeSelezionato());
  // Read again from the folder with the search still applied, so a file that could not be deleted
  // appears again.
  RiempiElenco();
  const int n = ListBox1.Items.Count();
  // Keeps the same row, now holding the next file, or the last one: deleting row 4 of five leaves
  // n = 4 and selects row 3. An emptied list gives -1.
  ListBox1.ItemIndex = n == 0 ? -1 : std::min(i, n - 1);
  // The name follows the selection, so that confirming never names the file just deleted.
  if (ListBox1.ItemIndex >= 0) {
    ListBox1Click(&ListBox1);
  } else {
    Edit1.Text = "";
    Label_Nome.Caption = "";
    AggiornaBottoni();
  }
  ListBox1.SetFocus();
}

void TFormScNfil::Button_PiuClick(TObject*) {
  // At the largest size the click does nothing; otherwise the call has already brought the stored
  // value into range, so the increment stays within it.
  if (qoScNfil::DimensioneScritte() + 1 > qoScNfil::kScritteMax) return;
  ++SceltaFile.DimensioneScritteElenco;
  ApplicaDimensioneScritte();
}

void TFormScNfil::Button_MenoClick(TObject*) {
  if (qoScNfil::DimensioneScritte() - 1 < qoScNfil::kScritteMin) return;
  --SceltaFile.DimensioneScritteElenco;
  ApplicaDimensioneScritte();
}

// ---------------------------------------------------------------------------------------------
// The routines

bool ScegliFileElenco(const std::string& titolo, const std::string& bottone, const std::string& predefinito,
                      const std::string& cartella, const std::string& estensione, const std::string& filtro,
                      const std::string& prefisso, bool memorizza, bool consentiStandard) {
  // Cleared first, so that a cancelled request can't hand back the path of an earlier one.
  SceltaFile.NomeFileScelto.clear();
  TFormScNfil f;
  f.Memorizza = memorizza;
  f.ConsentiStandard = consentiStandard;
  f.Estensione = estensione;
  // The closing delimiter is required: FileConfermato and the deletion join folder and file name
  // with nothing between them.
  f.Cartella = IncludeTrailingPathDelimiter(
      TestoVuoto(cartella) ? CartelleProgramma.CartellaProgramma : RisolviCartella(cartella));
  f.Prefisso = TogliSpazi(prefisso);
  // Must come before AggiornaBottoni and CalcolaAltezza, which look at the selection and count the
  // entries.
  f.RiempiElenco();

  if (TestoNonVuoto(titolo)) f.Caption = titolo;
  f.GroupBox2.Visible = memorizza;
  f.Label_Nome.Visible = !memorizza;
  f.BitBtn_Ok.Caption = TestoNonVuoto(bottone) ? bottone : memorizza ? "Memorizza" : "Seleziona";
  const std::string nome = TestoVuoto(predefinito) ? std::string() : TitoloNomeFile(predefinito);
  f.Edit1.Text = nome;
  f.Label_Nome.Caption = nome;
  f.AggiornaBottoni();
  f.CalcolaAltezza();
  // The standard dialog is offered only when choosing an existing file.
  f.Button_Standard.Visible = consentiStandard && !memorizza;

  f.ShowModal();

  if (f.Uscita == 1) {
    const std::string scelto = f.FileConfermato();
    if (scelto.empty()) return false;
    SceltaFile.NomeFileScelto = scelto;
    return true;
  }
  if (f.Uscita == 2) {
    if (memorizza) {
      TSaveDialog d;
      d.Title = titolo;
      d.FileName = predefinito;
      d.InitialDir = qoScNfil::CartellaIniziale(cartella);
      d.Filter = qoScNfil::FiltroPredefinito(filtro, estensione);
      if (!d.Execute() || TestoVuoto(d.FileName)) return false;
      SceltaFile.NomeFileScelto = ImpostaEstensione(d.FileName, estensione);
      return true;
    }
    TOpenDialog d;
    d.Title = titolo;
    d.FileName = predefinito;
    d.InitialDir = qoScNfil::CartellaIniziale(cartella);
    d.Filter = qoScNfil::FiltroPredefinito(filtro, estensione);
    if (!d.Execute() || TestoVuoto(d.FileName)) return false;
    // The file picked in the system's dialog is taken as it is, with whatever extension it has.
    SceltaFile.NomeFileScelto = d.FileName;
    return true;
  }
  return false;
}

void ScegliConfigurazione(const std::string& titolo, const std::string& predefinito, const std::string& cartella,
                          const std::string& estensione, const std::string& filtro, const std::string& prefisso,
                          bool memorizza, bool consentiStandard, std::string& nomeFile) {
  // The result is not looked at, because a refusal leaves NomeFileScelto empty; nomeFile is
  // therefore overwritten with an empty string on cancel.
  ScegliFileElenco(titolo, "", predefinito, cartella, estensione, filtro, prefisso, memorizza, consentiStandard);
  nomeFile = SceltaFile.NomeFileScelto;
}

// The option DialoghiFileWindowsOk decides the road: when off, the program's own list is used,
// otherwise the system's dialog directly. Both leave the path in SceltaFile.
bool ChiediNomeFile(const std::string& titolo, const std::string& bottone, const std::string& predefinito,
                    const std::string& cartella, const std::string& estensione, const std::string& filtro,
                    const std::string& prefisso, bool salva) {
  if (!OpzioniDialoghi.DialoghiFileWindowsOk)
    return ScegliFileElenco(titolo, bottone, predefinito, cartella, estensione, filtro, prefisso, salva, true);
  SceltaFile.NomeFileScelto.clear();
  TSaveDialog salvaDlg;
  TOpenDialog apriDlg;
  // Both dialogs are built, but only the one bound here is filled in and run, so the steps below
  // serve saving and opening alike.
  TOpenDialog& d = salva ? salvaDlg : apriDlg;
  d.Title = titolo;
  d.FileName = predefinito;
  d.InitialDir = qoScNfil::CartellaIniziale(cartella);
  d.Filter = qoScNfil::FiltroPredefinito(filtro, estensione);
  if (!d.Execute() || TestoVuoto(d.FileName)) return false;
  SceltaFile.NomeFileScelto = ImpostaEstensione(d.FileName, estensione);
  return true;
}

void ChiediNomePdf(const std::string& nome, std::string& nomeFile) {
  TSaveDialog d;
  d.Title = "Nome da dare al documento in Pdf";
  d.Filter = "File pdf |*.pdf";
  d.InitialDir = LeggiCartellaPdf();
  d.FileName = PulisciNomeFile(nome);
  // Cancelling empties nomeFile, whatever the caller had in it.
  nomeFile = d.Execute() && TestoNonVuoto(d.FileName) ? ImpostaEstensione(d.FileName, "pdf") : std::string();
}

// Picks a folder by way of a file dialog: the user goes into the folder and confirms, and only the
// path part is kept. On cancel the caller gets predefinita back.
void ScegliCartella(const std::string& predefinita, const std::string& titolo, std::string& cartella) {
  TOpenDialog d;
  d.Title = titolo;
  d.InitialDir = CartelleProgramma.CartellaProgramma;
  // A placeholder name, so that the dialog can be confirmed without picking a file;
  // ExtractFilePath drops it, turning "D:\Dati\Nome" into "D:\Dati\".
  d.FileName = "Nome";
  d.Filter = "Tutti i file *.*|*.*|Solo le Cartelle |*.";
  cartella = d.Execute() && TestoNonVuoto(d.FileName) ? ExtractFilePath(d.FileName) : predefinita;
}
