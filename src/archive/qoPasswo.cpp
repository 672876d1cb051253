/*
 * Builds a modal login dialog from a constexpr table of controls and returns the name and password
 * typed in it. ChiediUtentePassword creates the form on the stack, seeds it from the caller's
 * name, and copies the fields back only after mrOk. While the form is open, the administrator box
 * decides whether the name field is fixed or free, and the show handler picks the first field to
 * focus.
 */
#include "archive/qoPasswo.h"

#include "archive/qoPasswoForm.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"

const char* const NomeAmministratore = "AMMINISTRATORE";

namespace qoPasswo {
namespace {

using F = TFormPassWord;
constexpr DatiFinestra kFinestra{.Caption = "Controllo", .Larghezza = 300, .Altezza = 178, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poScreenCenter};
// Tab walks the controls in the order they were put on the form: name, password, box, buttons.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Inserire nome utente e password", 16, 12, 268, 16).Con([](TLabel& l) {
      l.Font.Style = fsBold;
      l.ParentFont = false;
    }),
    Ctrl<&F::Label_Nome>("Nome Utente", 16, 42, 80, 13),
    Ctrl<&F::Edit_Nome>(nullptr, 104, 38, 180, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::Label_Password>("Password", 16, 72, 80, 13),
    Ctrl<&F::Edit_Password>(nullptr, 104, 68, 180, 21).Con([](TEdit& e) {
      e.CharCase = ecUpperCase;
      e.PasswordChar = '*';
    }),
    Ctrl<&F::CheckBox_Amministratore>("Amministratore", 104, 100, 120, 17).Clic<&F::CheckBox_AmministratoreClick>(),
    Ctrl<&F::BitBtn_Ok>("OK", 60, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 160, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoPasswo

TFormPassWord::TFormPassWord() : TForm("TFormPassWord") {
  FormStyle = fsStayOnTop;
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla});
  Cornice.OnShow = Evento(this, &TFormPassWord::FormShow);
  DisponiFinestra(*this, qoPasswo::kFinestra, qoPasswo::kControlli);
  Label_Nome.FocusControl = &Edit_Nome;
  Label_Password.FocusControl = &Edit_Password;
}

// The name field is disabled while the administrator box is ticked, so focus then goes to the
// password even if the name were blank.
void TFormPassWord::FormShow(TObject*) {
  // With a name already there the user only has to type the password.
  if (Edit_Nome.Enabled && TestoVuoto(Edit_Nome.Text))
    Edit_Nome.SetFocus();
  else
    Edit_Password.SetFocus();
}

void TFormPassWord::CheckBox_AmministratoreClick(TObject*) {
  if (CheckBox_Amministratore.Checked) {
    Edit_Nome.Text = NomeAmministratore;
    Edit_Nome.Enabled = false;
  } else {
    // Opened with "CASSA", unticking restores "CASSA"; opened with the administrator name, it
    // leaves the field empty, so that name is not offered as an ordinary user.
    Edit_Nome.Text = NomeProposto == NomeAmministratore ? std::string() : NomeProposto;
    Edit_Nome.Enabled = true;
  }
  Edit_Nome.Changed();
}

bool ChiediUtentePassword(std::string& nome, std::string& password) {
  TFormPassWord f;
  // Normalized before the comparison below, which is case-sensitive: " amministratore " becomes
  // "AMMINISTRATORE" and ticks the box. The click handler also reads NomeProposto, so it is set
  // first.
  f.NomeProposto = Maiuscolo(TogliSpazi(nome));
  f.Edit_Nome.Text = f.NomeProposto;
  f.CheckBox_Amministratore.Checked = f.NomeProposto == NomeAmministratore;
  if (f.ShowModal() != mrOk) return false;
  nome = Maiuscolo(TogliSpazi(f.Edit_Nome.Text));
  // Upper-casing and trimming mean that "abc " and "ABC" give the caller the same password.
  password = Maiuscolo(TogliSpazi(f.Edit_Password.Text));
  return true;
}
