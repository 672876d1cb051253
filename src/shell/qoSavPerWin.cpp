// The window "Salvataggi Dati": a backup at once into a folder of the user's choice.
#include <algorithm>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltProgramma.h"
#include "common/HelpHtml.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "platform/ui/Layout.h"
#include "shell/qoDatSys.h"
#include "shell/qoSavPer.h"
#include "shell/qoSavPerForm.h"

namespace qoSavPer {
namespace {

// Indexed by the zero-based Tag of the "Seleziona" buttons, so the order has to follow the rows.
const char* const kTitoli[3] = {"Prima directory di salvataggio", "Seconda directory di salvataggio",
                                "Terza directory di salvataggio"};

using F = TFormSavPer;
// Has to be constexpr, because Spunta reads it while the constexpr table kControlli is being
// built.
constexpr const char* kCartelle[3] = {"Cartella 1", "Cartella 2", "Cartella 3"};
// Folder I's row in the group: its tick, its path, its chooser and the date of its last backup.
template <size_t I>
constexpr auto Spunta() {
  // Rows stand 30 pixels apart: the ticks are at 24, 54 and 84, and the other controls of a row
  // start a few pixels off so that their text lines up.
  return Ctrl<Elemento<&F::RadioButtonCart, I>{}>(kCartelle[I], 10, 24 + 30 * I, 80, 17)
      .template Su<&F::GroupBox1>()
      .template Clic<&F::RadioButtonClick>();
}
template <size_t I>
constexpr auto Percorso() {
  return Ctrl<Elemento<&F::EditCart, I>{}>(nullptr, 92, 22 + 30 * I, 270, 21).template Su<&F::GroupBox1>();
}
template <size_t I>
constexpr auto Scegli() {
  // The Tag is the zero-based row; BitBtn_SelClick uses it to find both the path to fill and the
  // title to show.
  return Ctrl<Elemento<&F::BitBtnSel, I>{}>("Seleziona", 366, 21 + 30 * I, 76, 23)
      .template Su<&F::GroupBox1>()
      .Con([](TButton& b) { b.Tag = I; })
      .template Clic<&F::BitBtn_SelClick>();
}
template <size_t I>
constexpr auto UltimoSalvataggio() {
  return Ctrl<Elemento<&F::LabelData, I>{}>(nullptr, 450, 26 + 30 * I, 86, 13).template Su<&F::GroupBox1>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormSavPer", .Caption = "Salvataggi Dati", .Larghezza = 560,
                                 .Altezza = 290, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Consente di effettuare delle copie di salvataggio (backup) dei dati del programma ", 12, 10,
                     536, 13)
        .Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::GroupBox1>(" Selezionare una cartella o un percorso di salvataggio  ", 8, 32, 544, 116),
    Spunta<0>(), Percorso<0>(), Scegli<0>(), UltimoSalvataggio<0>(),
    Spunta<1>(), Percorso<1>(), Scegli<1>(), UltimoSalvataggio<1>(),
    Spunta<2>(), Percorso<2>(), Scegli<2>(), UltimoSalvataggio<2>(),
    Ctrl<&F::CheckBox14>("Ottimizzare controllando la data di archiviazione", 14, 156, 400, 17),
    Ctrl<&F::RadioGroup1>("Creare una sottocartella", 8, 178, 544, 64),
    Ctrl<&F::BitBtn_Salva>("Salva", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_SalvaClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 184, 8, kLarghezzaBottone, kAltezzaBottone).Con([](TBitBtn& b) {
      b.Kind = bkCustom;
    }),
};

}  // namespace
}  // namespace qoSavPer

TFormSavPer::TFormSavPer() : TForm("TFormSavPer") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Chiudi, .Aiuto = &BitBtn_Help});
  Cornice.PaginaGuida = "utilita\\salvataggio_dati.html";
  DisponiFinestra(*this, qoSavPer::kFinestra, qoSavPer::kControlli);
}

// Gives a 1-based number, so that 0 can mean no tick; the control arrays are zero-based, and
// callers subtract 1 before indexing them.
int TFormSavPer::CartellaScelta() const {
  for (int i = 0; i < 3; ++i)
    if (RadioButtonCart[i].Checked) return i + 1;
  return 0;
}

// Shows the chooser of the ticked row alone: with choice 2, BitBtnSel[1] is visible and the other
// two are hidden. Without a tick, "Salva" is disabled.
void TFormSavPer::AggiornaBottoni() {
  const int scelta = CartellaScelta();
  for (int i = 0; i < 3; ++i) BitBtnSel[i].Visible = scelta == i + 1;
  BitBtn_Salva.Enabled = scelta != 0;
}

// Copies the shared Cartelle and UltSalva as they stand at the call, so they must be loaded before
// it.
void TFormSavPer::RiempiControlli() {
  CheckBox14.Checked = false;
  const std::string cartelle[3] = {Cartelle.CartellaSalva1, Cartelle.CartellaSalva2, Cartelle.CartellaSalva3};
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  for (int i = 0; i < 3; ++i) {
    EditCart[i].Text = cartelle[i];
    // A stored date of 0 or less counts as no backup and leaves the label empty.
    LabelData[i].Caption = ultimi[i] > 0 ? FormattaDataCompatta(ultimi[i]) : std::string();
  }
  RadioGroup1.Items.Clear();
  RadioGroup1.Items.Add("No");
  // After "No" at index 0, the items at 1 and 2 hold the names for the same numbers, so the index
  // can be passed straight back to SottocartellaSalvataggio.
  for (int s = 1; s <= 2; ++s) RadioGroup1.Items.Add(SottocartellaSalvataggio(s));
  RadioGroup1.ItemIndex = 0;
  RadioButtonCart[0].Checked = true;
  AggiornaBottoni();
}

void TFormSavPer::RadioButtonClick(TObject*) { AggiornaBottoni(); }

void TFormSavPer::BitBtn_SelClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  std::string scelta;
  ScegliCartella("", qoSavPer::kTitoli[n], scelta);
  // An empty result leaves the path as it was.
  if (!scelta.empty()) EditCart[n].Text = CartellaSceltaRelativa(scelta);
}

void TFormSavPer::BitBtn_SalvaClick(TObject*) {
  const int n = CartellaScelta();
  if (n == 0) return;
  // The path comes from the edit box, so one typed by hand counts too. Folder 3 reads EditCart[2].
  // A missing choice of subfolder, index -1, is raised to 0, the same as "No".
  EseguiSalvataggioManuale(n, EditCart[n - 1].Text, CheckBox14.Checked,
                           SottocartellaSalvataggio(std::max(0, RadioGroup1.ItemIndex())));
  ModalResult = mrOk;
}

void ApriSalvataggiDati() {
  if (!ControllaAccesso(17, false, true)) return;
  TFormSavPer f;
  // The parameters are loaded before RiempiControlli shows them. The access check comes first, so
  // a refused user causes no loading and sees no window.
  CaricaParametriSys();
  f.RiempiControlli();
  f.ShowModal();
}
