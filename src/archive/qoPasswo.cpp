#include "archive/qoPasswo.h"

#include "archive/qoPasswoForm.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"

const char* const NomeAmministratore = "AMMINISTRATORE";

TFormPassWord::TFormPassWord() : TForm("TFormPassWord") {
  Caption = "Controllo";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  SetClientSize(300, 178);

  Label1.Caption = "Inserire nome utente e password";
  Label1.SetBounds(16, 12, 268, 16);
  Label1.Font.Style = fsBold;
  Label1.ParentFont = false;

  Label_Nome.Caption = "Nome Utente";
  Label_Nome.SetBounds(16, 42, 80, 13);
  Label_Nome.FocusControl = &Edit_Nome;
  Edit_Nome.SetBounds(104, 38, 180, 21);
  Edit_Nome.CharCase = ecUpperCase;

  Label_Password.Caption = "Password";
  Label_Password.SetBounds(16, 72, 80, 13);
  Label_Password.FocusControl = &Edit_Password;
  Edit_Password.SetBounds(104, 68, 180, 21);
  Edit_Password.CharCase = ecUpperCase;
  Edit_Password.PasswordChar = '*';

  CheckBox_Amministratore.Caption = "Amministratore";
  CheckBox_Amministratore.SetBounds(104, 100, 120, 17);
  CheckBox_Amministratore.OnClick = Evento(this, &TFormPassWord::CheckBox_AmministratoreClick);

  // Tab walks the controls in the order they were put on the form: name, password, box, buttons.
  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 60, Evento(this, &TFormPassWord::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  BitBtn_Ok.Default = true;
  PreparaBottone(BitBtn_Annulla, "Annulla", 160, Evento(this, &TFormPassWord::BitBtn_AnnullaClick));
  BitBtn_Annulla.Kind = bkCancel;
  BitBtn_Annulla.Cancel = true;

  OnShow = Evento(this, &TFormPassWord::FormShow);
  Realign();
}

void TFormPassWord::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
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
    Edit_Nome.Text = NomeProposto == NomeAmministratore ? std::string() : NomeProposto;
    Edit_Nome.Enabled = true;
  }
  Edit_Nome.Changed();
}

void TFormPassWord::BitBtn_OkClick(TObject*) { ModalResult = mrOk; }

void TFormPassWord::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }

bool ChiediUtentePassword(std::string& nome, std::string& password) {
  TFormPassWord f;
  f.NomeProposto = Maiuscolo(TogliSpazi(nome));
  f.Edit_Nome.Text = f.NomeProposto;
  f.CheckBox_Amministratore.Checked = f.NomeProposto == NomeAmministratore;
  if (f.ShowModal() != mrOk) return false;
  nome = Maiuscolo(TogliSpazi(f.Edit_Nome.Text));
  password = Maiuscolo(TogliSpazi(f.Edit_Password.Text));
  return true;
}
