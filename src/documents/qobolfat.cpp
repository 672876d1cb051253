/*
 * Runs the modal window in which the user picks one of six numbering series for a document kind
 * and may rename them. ScegliBollettario drives it: it makes the kind current, returns at once for
 * a single-series kind that is not forced, and otherwise fills a local window, shows it and writes
 * the settings back only when OkPremuto is true. The controls come from a constexpr table applied
 * by the constructor, and AggiornaAbilitazioni derives their state from the two check boxes.
 */
#include "documents/qobolfat.h"

#include <string>

#include "archive/qoParMul.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandBarra.h"
#include "documents/qobolfatForm.h"
#include "platform/ui/Layout.h"

namespace qobolfat {
namespace {

constexpr int kAltezzaRigaSerie = 24;  // one series: its radio item and its name edit
constexpr int kPrimaRigaSerie = 24;

// Each name stands inside the group, beside its series' radio item.
template <auto E>
constexpr RigaFinestra<TFormBolFat> RigaNome(int i) {
  // Tops run from 22 for row 0 to 142 for row 5. Clicking, entering or typing in a name all reach
  // EditNomeClick, so the radio selection follows the name being worked on.
  return Ctrl<E>(nullptr, 56, kPrimaRigaSerie - 2 + i * kAltezzaRigaSerie, 246, 21)
      .template Su<&TFormBolFat::RadioGroup1>()
      .template Clic<&TFormBolFat::EditNomeClick>()
      .template Al<&TEdit::OnEnter, &TFormBolFat::EditNomeClick>()
      .template Al<&TEdit::OnChange, &TFormBolFat::EditNomeClick>();
}

using F = TFormBolFat;
constexpr DatiFinestra kFinestra{.Caption = "Scelta del bollettario", .Larghezza = 330, .Altezza = 262,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup1>(" Bollettario ", 8, 6, 314, kPrimaRigaSerie + NUM_BOLLETTARI * kAltezzaRigaSerie + 4)
        .Con([](TRadioGroup& g) {
          for (int i = 0; i < NUM_BOLLETTARI; ++i) g.Items.Add(std::string(1, static_cast<char>('A' + i)));
        }),
    RigaNome<&F::Edit1>(0),
    RigaNome<&F::Edit2>(1),
    RigaNome<&F::Edit3>(2),
    RigaNome<&F::Edit4>(3),
    RigaNome<&F::Edit5>(4),
    RigaNome<&F::Edit6>(5),
    Ctrl<&F::CheckBox1>("Bollettario unico", 16, 186, 140, 17).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::CheckBox2>("Consenti modifica", 176, 186, 140, 17).Clic<&F::CheckBox2Click>(),
    Ctrl<&F::BitBtn1>("OK", 70, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 180, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qobolfat

TFormBolFat::TFormBolFat() : TForm("TFormBolFat") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qobolfat::kFinestra, qobolfat::kControlli);
}

TEdit& TFormBolFat::EditNome(int i) {
  TEdit* edit[NUM_BOLLETTARI] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
  // An index out of range falls back to the first edit: -1 and 6 both return Edit1, so the
  // reference always has an object behind it.
  return *edit[i < 0 || i >= NUM_BOLLETTARI ? 0 : i];
}

// A single series locks the group and the names and hides the permission box; the names open only
// with several series and that box ticked.
void TFormBolFat::AggiornaAbilitazioni() {
  CheckBox2.Visible = !CheckBox1.Checked;
  RadioGroup1.Enabled = !CheckBox1.Checked;
  const bool nomi = RadioGroup1.Enabled && CheckBox2.Checked && CheckBox2.Visible;
  for (int i = 0; i < NUM_BOLLETTARI; ++i) EditNome(i).Enabled = nomi;
}

void TFormBolFat::CheckBox1Click(TObject*) { AggiornaAbilitazioni(); }

void TFormBolFat::CheckBox2Click(TObject*) { AggiornaAbilitazioni(); }

void TFormBolFat::EditNomeClick(TObject* Sender) {
  for (int i = 0; i < NUM_BOLLETTARI; ++i)
    if (Sender == &EditNome(i)) RadioGroup1.ItemIndex = i;
}

void TFormBolFat::BitBtn1Click(TObject*) {
  // ScegliBollettario reads this flag once the window has closed; "Annulla" does not set it.
  OkPremuto = true;
  ModalResult = mrOk;
}

bool ScegliBollettario(uint32_t tipo, bool forza) {
  // Set before the calls below, which take no kind argument.
  DocAttivo.TipoDocAttivo = tipo;
  if (BollettarioUnico() && !forza) {
    ImpostaBollettario(0);
    return true;
  }
  TFormBolFat f;
  f.OkPremuto = false;
  CaricaParametriMulti();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) {
    // Filling the edits must not move the selection.
    f.EditNome(i).OnChange = nullptr;
    f.EditNome(i).Text = LeggiNomeBollettario(i);
    f.EditNome(i).OnChange = Evento(&f, &TFormBolFat::EditNomeClick);
  }
  f.CheckBox1.Checked = BollettarioUnico();
  f.RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
  f.RadioGroup1.Caption = " Nomi Bollettari " + LeggiNomeBreveTipo() + " ";
  f.AggiornaAbilitazioni();
  f.ShowModal();
  if (f.OkPremuto) {
    const int indice = LeggiIndiceTipoDoc();
    if (f.CheckBox2.Checked) {
      // Read again first: what another station changed meanwhile is kept.
      CaricaParametriMulti();
      // Only this kind's names are replaced; the entries of the other kinds stay as just reloaded.
      for (int i = 0; i < NUM_BOLLETTARI; ++i) Bollettari[indice].NomiBollettari[i] = f.EditNome(i).Text;
      SalvaParametriMulti();
    }
    Bollettari[indice].BollettarioUnicoOk = f.CheckBox1.Checked;
    // A single series means series A: without the reset of ItemIndex, a radio left on C would pass
    // 2 to ImpostaBollettario below.
    if (f.CheckBox1.Checked) {
      Bollettari[indice].BollettarioPredefinito = 0;
      f.RadioGroup1.ItemIndex = 0;
    }
    ImpostaBollettario(f.RadioGroup1.ItemIndex);
  }
  return f.OkPremuto;
}
