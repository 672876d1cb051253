#pragma once
// The login dialog (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormPassWord : public TForm {
 public:
  TFormPassWord();

  TLabel Label1{this};
  TLabel Label_Nome{this};
  TEdit Edit_Nome{this};
  TLabel Label_Password{this};
  TEdit Edit_Password{this};
  TCheckBox CheckBox_Amministratore{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};

  // The name the dialog was opened with: unticking "Amministratore" puts it back.
  std::string NomeProposto;

  TCorniceDialogo Cornice;

  void FormShow(TObject* Sender);
  void CheckBox_AmministratoreClick(TObject* Sender);
};
