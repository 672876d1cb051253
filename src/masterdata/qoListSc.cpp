/*
 * Lets the user pick a price list or, when FasciaSconto is not zero, a discount band, and hands
 * the choice back as a number. ScegliListino builds one window for both uses: it loads the current
 * choice and the ten notes of UltDocumenti into the controls, hides or renames some of them for
 * the mode, and shows the window modally. The OK handler sets Confermato, and only then are the
 * choice and the notes copied back, so a cancelled window leaves both as they were.
 */
#include "masterdata/qoListSc.h"

#include "archive/qoParUltVendite.h"
#include "common/HelpHtml.h"
#include "common/qoCornice.h"
#include "common/qoDomandBarra.h"
#include "masterdata/qoListScForm.h"
#include "platform/ui/Layout.h"

namespace qoListSc {

using F = TFormListSc;
constexpr DatiFinestra kFinestra{.Nome = "FormListSc", .Caption = "Scelta Listino da Applicare", .Larghezza = 330,
                                 .Altezza = 400, .Icone = biSystemMenu, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Listino ", 8, 6, 314, 318),
    Ctrl<&F::RadioButton1>("1°", 12, 20, 40, 17),
    Ctrl<&F::RadioButton2>("2°", 12, 47, 40, 17),
    Ctrl<&F::RadioButton3>("3°", 12, 74, 40, 17),
    Ctrl<&F::RadioButton4>("4°", 12, 101, 40, 17),
    Ctrl<&F::RadioButton5>("5°", 12, 128, 40, 17),
    Ctrl<&F::RadioButton6>("6°", 12, 155, 40, 17),
    Ctrl<&F::RadioButton7>("7°", 12, 182, 40, 17),
    Ctrl<&F::RadioButton8>("8°", 12, 209, 40, 17),
    Ctrl<&F::RadioButton9>("9°", 12, 236, 40, 17),
    Ctrl<&F::RadioButton10>("10°", 12, 263, 42, 17),
    Ctrl<&F::RadioButton11>("Campo Sconto dell'anagrafica ", 12, 290, 280, 17),
    Ctrl<&F::Edit1>(nullptr, 160, 18, 144, 21),
    Ctrl<&F::Edit2>(nullptr, 160, 45, 144, 21),
    Ctrl<&F::Edit3>(nullptr, 160, 72, 144, 21),
    Ctrl<&F::Edit4>(nullptr, 160, 99, 144, 21),
    Ctrl<&F::Edit5>(nullptr, 160, 126, 144, 21),
    Ctrl<&F::Edit6>(nullptr, 160, 153, 144, 21),
    Ctrl<&F::Edit7>(nullptr, 160, 180, 144, 21),
    Ctrl<&F::Edit8>(nullptr, 160, 207, 144, 21),
    Ctrl<&F::Edit9>(nullptr, 160, 234, 144, 21),
    Ctrl<&F::Edit10>(nullptr, 160, 261, 144, 21),
    Ctrl<&F::CheckBox1>("Aggiornare i prezzi degli articoli già inseriti", 12, 330, 300, 17),
    Ctrl<&F::Button_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_OkClick>(),
    Ctrl<&F::Button_Annulla>("Annulla", 94, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Button_Help>("Help", 180, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_HelpClick>(),
};

}  // namespace qoListSc

TFormListSc::TFormListSc() : TForm("TFormListSc") {
  HelpContext = 81;
  HelpFile = "documenti\\scelta_listino.html";
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &Button_Ok, .Annulla = &Button_Annulla});
  DisponiFinestra(*this, qoListSc::kFinestra, qoListSc::kControlli);
}

// ScegliListino tests Confermato and not the modal result, so both have to be set here.
void TFormListSc::Button_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormListSc::Button_HelpClick(TObject*) { ApriGuida(HelpFile); }

bool ScegliListino(uint8_t& AggiornaPrezzi, int& Listino, uint8_t FasciaSconto) {
  TFormListSc f;
  int valore = Listino;
  auto b = f.Bottoni();
  auto n = f.Note();
  // Button i stands for choice i + 1: a Listino of 3 checks b[2], RadioButton3. The eleventh
  // button stands for -1 and so is set apart from the loop.
  for (int i = 0; i < 10; ++i) b[static_cast<size_t>(i)]->Checked = valore == i + 1;
  f.RadioButton11.Checked = valore == -1;
  for (size_t i = 0; i < 10; ++i) n[i]->Text = UltDocumenti.ListScNomi[i];
  const bool fasce = FasciaSconto != 0;
  if (!fasce) {
    f.GroupBox1.Caption = " Listino ";
    f.RadioButton6.Caption = "Nessuno";
    f.RadioButton7.Caption = "Costo Ultimo";
    // The longer captions need the room: 12 + 153 = 165 runs past 160, where the note boxes start,
    // which works because Edit6 and Edit7 are hidden in this mode.
    f.RadioButton6.Width = f.RadioButton7.Width = 153;
    for (TControl* c : std::initializer_list<TControl*>{&f.RadioButton8, &f.RadioButton9, &f.RadioButton10,
                                                        &f.RadioButton11, &f.Edit6, &f.Edit7, &f.Edit8, &f.Edit9,
                                                        &f.Edit10})
      c->Visible = false;
  } else {
    f.Caption = "Scelta fascia di sconto da Applicare";
    f.GroupBox1.Caption = " Fascia di sconto ";
    f.RadioButton6.Caption = "6°";
    f.RadioButton7.Caption = "7°";
    f.RadioButton6.Width = f.RadioButton7.Width = 33;
  }
  f.CheckBox1.Visible = AggiornaPrezzi != 0;
  f.ShowModal();
  if (f.Confermato) {
    // The loop starts at 1 because the first button, or no button at all, gives 1; RadioButton7 is
    // found at i = 6 and gives 7.
    valore = 1;
    for (int i = 1; i < 10; ++i)
      if (b[static_cast<size_t>(i)]->Checked) valore = i + 1;
    if (f.RadioButton11.Checked) valore = -1;
    // The boxes hidden in list mode still hold the text loaded above, so writing back all ten does
    // not lose the notes of bands 6 to 10.
    for (size_t i = 0; i < 10; ++i) UltDocumenti.ListScNomi[i] = n[i]->Text;
    Listino = valore;
  }
  AggiornaPrezzi = f.Confermato && f.CheckBox1.Visible && f.CheckBox1.Checked ? 1 : 0;
  return f.Confermato;
}
