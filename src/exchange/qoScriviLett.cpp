/*
 * Runs the window that writes letters from the models of one binder for the elements of an
 * archive. ApriScriviLettereArchivio checks access, loads the archives, optionally runs a search,
 * fills the window's public fields and then calls CaricaModelli, which reads them to build the
 * list and the choices. Each letter passes through the global DatiUnione: it is filled for one
 * element, the editor opens on the chosen model, and the progressive number is read back into the
 * spin edit for the next letter. ListBox1 and FileModelli must stay in step, because the list
 * position is what finds the file.
 */
#include "exchange/qoScriviLett.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "common/HelpHtml.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoEditor.h"
#include "exchange/qoScriviLettForm.h"
#include "exchange/qoWriChiavi.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

RecScriviLettere ScriviLettere;
void AzzeraScriviLettere() { ScriviLettere = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraScriviLettere);

namespace qoScriviLett {
namespace {
constexpr const char* kNuovo = "<< Nuovo Modello >>";
using F = TFormWriteDoc;
constexpr DatiFinestra kFinestra{.Nome = "FormWriteDoc", .Caption = "Lettere/Documenti", .Larghezza = 560,
                                 .Altezza = 350, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
// Rows with Su<&F::Panel1> are placed on the bottom panel, so their coordinates start from the
// panel's corner and not from the window's.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Modelli: ", 8, 8, 300, 262),
    Ctrl<&F::ListBox1>(nullptr, 8, 18, 284, 236).Al<&TListBox::OnClick, &F::ListBox1Click>(),
    Ctrl<&F::RadioGroup2>(" Raccoglitore ", 316, 8, 236, 44)
        .Con([](TRadioGroup& g) {
          // The position in this list is the binder's number, 0 to 3. CaricaModelli builds the
          // letter in the caption as 'A' plus that number, so the items must stay in alphabetical
          // order.
          for (const char* s : {"A", "B", "C", "D"}) g.Items.Add(s);
          g.Columns = 4;
        })
        .Al<&TRadioGroup::OnClick, &F::RadioGroup2Click>(),
    Ctrl<&F::Label_data>("Data", 316, 66, 60, 13),
    Ctrl<&F::DateTimePicker1>(nullptr, 400, 62, 152, 21),
    Ctrl<&F::Label_progr>("Progressivo", 316, 96, 80, 13),
    Ctrl<&F::SpinEdit_Progr>(nullptr, 400, 92, 80, 22).Con([](TSpinEdit& s) {
      // Zero stands for no number: the key 402 of the letters then gives an empty text instead of
      // "0".
      s.MinValue = 0;
      s.MaxValue = 999999;
    }),
    Ctrl<&F::RadioGroup1>(" Anteprima di ", 316, 124, 236, 66),
    Ctrl<&F::CheckBox1>("Chiedi conferma", 8, 44, 120, 17).Su<&F::Panel1>().Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::BitBtn1>("Modifica Modello", 8, 8, 120, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Anteprima di Stampa", 134, 8, 130, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::Button_Email>("Scegli testo x email", 270, 8, 130, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Seleziona il modello e passa il testo all'email")
        .Clic<&F::Button_EmailClick>(),
    Ctrl<&F::Button_Canc>("Cancella Modello", 134, 40, 130, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Cancella il modello attivo")
        .Clic<&F::Button_CancClick>(),
    Ctrl<&F::BitBtn3>("Chiudi", 406, 8, 70, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::JvXPButton1>("Help", 482, 8, 70, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::JvXPButton1Click>(),
};

// The result ends with the path delimiter, so callers append a file name to it directly.
std::string CartellaModelli() { return IncludeTrailingPathDelimiter(RisolviCartella(Cartelle.CartellaArchivi)); }
}  // namespace
}  // namespace qoScriviLett

TFormWriteDoc::TFormWriteDoc() : TForm("TFormWriteDoc") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn3, .Simboli = false});
  DisponiFinestra(*this, qoScriviLett::kFinestra, qoScriviLett::kControlli);
  // The panel carries two rows of controls, the second starting at 40, and this height has to
  // cover both.
  Panel1.Height = 72;
}

// Rebuilds the window for the binder in RadioGroup2. It runs at opening, on a change of binder and
// after a model is edited or deleted. Each run also puts back the first item, today's date and the
// default choice of RadioGroup1, so a caller that wants to keep a selection must restore it
// afterwards.
void TFormWriteDoc::CaricaModelli() {
  // ItemIndex is -1 when nothing is chosen; the clamp turns that into binder A.
  const int racc = std::clamp(static_cast<int>(RadioGroup2.ItemIndex), 0, 3);
  Estensione = ImpostaEstensioneModelli(Archivio ? Archivio->TipoArc7 : AClienti7, racc);
  GroupBox1.Caption = " Modelli raccoglitore " + std::string(1, static_cast<char>('A' + racc)) + " ";
  ListBox1.Items.Clear();
  FileModelli.clear();
  // The new-model entry takes item 0, which moves every file one place down: FileModelli[0] is
  // item 1. Both lists are filled in the same pass to keep that offset.
  ListBox1.Items.Add(qoScriviLett::kNuovo);
  // The real names are kept: the title's capitals need not be the file's on this file system.
  for (const TFileInfo& fi : ListFolder(qoScriviLett::CartellaModelli(), "*." + Estensione, lfFiles)) {
    // The extension is compared whole and without regard to case, so a name enters the list only
    // if it belongs to this binder.
    if (!UgualeSenzaMaiuscole(ExtractFileExt(fi.Name), "." + Estensione)) continue;
    FileModelli.push_back(fi.Name);
    ListBox1.Items.Add(TitoloNomeFile(fi.Name));
  }
  ListBox1.ItemIndex = 0;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn2, &Label_data, &DateTimePicker1, &RadioGroup1})
    c->Visible = StampaOk;
  DateTimePicker1.Date = Date();
  // A choice between one and many is offered only with at least two selected elements. With 5
  // selected, RadioGroup1 gets two items and starts on the second, all of them; with 0 or 1 it is
  // hidden and stays on item 0, which StampaLettere reads as a single letter.
  const int n = SingoloOk || !Archivio ? 1 : ContaValidoSel(Archivio->PElemtr);
  RadioGroup1.Items.Clear();
  if (n > 1) {
    RadioGroup1.Items.Add("un solo " + TrovaNomeTipoSing(Archivio->TipoArc7));
    RadioGroup1.Items.Add(FormattaIntero(n) + " " + LeggiNomeElemento(Archivio));
    RadioGroup1.ItemIndex = 1;
  } else {
    RadioGroup1.Visible = false;
    RadioGroup1.Items.Add("un solo " + (Archivio ? TrovaNomeTipoSing(Archivio->TipoArc7) : std::string("Elemento")));
    RadioGroup1.ItemIndex = 0;
  }
  AbilitaPulsantiModelli();
}

// Both -1 (no selection) and 0 (new model) give an empty path. With three files, item 3 gives
// FileModelli[2] and an item 4 would be refused by the upper bound.
std::string TFormWriteDoc::ModelloScelto() const {
  const int i = ListBox1.ItemIndex;
  if (i < 1 || i > static_cast<int>(FileModelli.size())) return "";
  return qoScriviLett::CartellaModelli() + FileModelli[static_cast<size_t>(i - 1)];
}

// Preview, e-mail and deletion need an existing model, while BitBtn1 stays usable without one
// because it then creates it.
void TFormWriteDoc::AbilitaPulsantiModelli() {
  const bool modello = !ModelloScelto().empty();
  BitBtn2.Enabled = Button_Email.Enabled = Button_Canc.Enabled = modello;
  BitBtn1.Caption = modello ? "Modifica Modello" : "Nuovo Modello";
}

// PreparaDatiUnione must come first, since the e-mail address passed to the editor is read from
// DatiUnione just below.
bool TFormWriteDoc::ScriviLetteraElemento(ELEM* elemento, bool piuElementi, bool modificaModello, bool testoEmail) {
  PreparaDatiUnione(Archivio, elemento, FormattaDataSistema(DateTimePicker1.Date), SpinEdit_Progr.Value);
  ModiEditor m;
  // 0 means no e-mail at all, 1 that e-mail is available, 2 that the text is being chosen for one.
  // A request for the text counts only when EmailOk is set.
  m.Modo = !EmailOk ? 0 : testoEmail ? 2 : 1;
  m.Email = DatiUnione.Email;
  m.PiuElementi = piuElementi;
  m.ModificaModello = modificaModello;
  m.EstensioneModelli = Estensione;
  m.File = ModelloScelto();
  m.NuovoDocumento = m.File.empty();
  const bool avanti = ApriEditorDocumento(m);
  // The next call starts from the spin edit, so copying the number back is what carries it from
  // letter to letter. A new document leaves the control alone.
  if (!m.File.empty()) SpinEdit_Progr.Value = DatiUnione.Progressivo;
  return avanti;
}

void TFormWriteDoc::StampaLettere(bool modificaModello, bool testoEmail) {
  if (!Archivio) return;
  // Editing a model needs just one element as sample data, so it takes the head of the list
  // whatever RadioGroup1 says. This path does not test ValidoSel.
  if (modificaModello || RadioGroup1.ItemIndex == 0) {
    ScriviLetteraElemento(Archivio->PElemtr, false, modificaModello, testoEmail);
    return;
  }
  for (ELEM* e = Archivio->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    // A false result abandons the remaining elements, not just this one.
    if (!ScriviLetteraElemento(e, true, false, testoEmail)) break;
  }
}

void TFormWriteDoc::ListBox1Click(TObject*) { AbilitaPulsantiModelli(); }
void TFormWriteDoc::RadioGroup2Click(TObject*) { CaricaModelli(); }

void TFormWriteDoc::BitBtn1Click(TObject*) {
  // The path is taken before the reload, which moves the selection to item 0. For a new model it
  // is empty and matches no file, so item 0 stays selected.
  const std::string scelto = ModelloScelto();
  StampaLettere(true, false);
  CaricaModelli();
  // The model edited stays chosen.
  for (size_t i = 0; i < FileModelli.size(); ++i)
    if (qoScriviLett::CartellaModelli() + FileModelli[i] == scelto) ListBox1.ItemIndex = static_cast<int>(i + 1);
  // CaricaModelli set the buttons for item 0; they must now follow the restored selection.
  AbilitaPulsantiModelli();
}

void TFormWriteDoc::BitBtn2Click(TObject*) { StampaLettere(false, false); }

void TFormWriteDoc::Button_EmailClick(TObject*) {
  StampaLettere(false, true);
  ScriviLettere.TestoEmailScelto = true;
  // Setting ModalResult ends ShowModal, so this button closes the window, while a preview leaves
  // it open for another letter.
  ModalResult = mrOk;
}

void TFormWriteDoc::Button_CancClick(TObject*) {
  const std::string m = ModelloScelto();
  if (m.empty()) return;
  // The question shows the title from the list, but the deletion uses the real file name held in
  // m.
  if (CheckBox1.Checked && !ChiediSiNo("Confermi cancellazione del modello: " + ListBox1.Items[ListBox1.ItemIndex]))
    return;
  CancellaFile(m);
  CaricaModelli();
}

void TFormWriteDoc::BitBtn3Click(TObject*) { ModalResult = mrCancel; }
void TFormWriteDoc::JvXPButton1Click(TObject*) { ApriGuida("anagrafica\\lettere_documenti.html"); }

void ApriScriviLettereArchivio(RecArchivio* archivio, bool stampa, bool ricerca, bool email, bool singolo) {
  // Cleared ahead of every early return, so the caller cannot find a true left by an earlier
  // visit.
  ScriviLettere.TestoEmailScelto = false;
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), false, true)) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (ricerca && stampa) {
    // ApriRicerca is a callback that may be unset; that case ends like a search that returned
    // false, and the remembered binder goes back to A.
    if (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio) + " da stampare", false, true, false,
                                     false, false, false)) {
      UltDocumenti.WriDocVal1 = 0;
      return;
    }
  }
  TFormWriteDoc f;
  f.Archivio = archivio;
  f.StampaOk = stampa;
  f.EmailOk = email;
  f.SingoloOk = singolo;
  f.Button_Email.Visible = email;
  // The remembered binder is clamped on the way in and on the way out, so a stored 7 opens binder
  // D. It is saved however the window was closed.
  f.RadioGroup2.ItemIndex = std::clamp(UltDocumenti.WriDocVal1, 0, 3);
  f.SpinEdit_Progr.Value = 0;
  f.CaricaModelli();
  f.ShowModal();
  UltDocumenti.WriDocVal1 = std::clamp(static_cast<int>(f.RadioGroup2.ItemIndex), 0, 3);
}
