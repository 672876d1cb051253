#pragma once
// The window "Calcolo Quantità per gli articoli Sottoscorta" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormQtaSsc : public TForm {
 public:
  TFormQtaSsc();

  TLabel Label_num{this};
  TRadioGroup RadioGroup1{this};
  TEdit Edit_valore{this};     // "Inserire il valore"
  TComboBox ComboBox1{this};   // the fields of the items archive
  TCheckBox CheckBox_molt{this};
  TEdit Edit_fattore{this};    // "Inserire il fattore"
  TCheckBox CheckBox_sottr{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "OK"
  TBitBtn BitBtn2{&Panel1n};  // "Annulla"

  void Aggiorna(TObject* Sender = nullptr);
  void Edit_valoreExit(TObject* Sender = nullptr);
  void Edit_fattoreExit(TObject* Sender = nullptr);

  TCorniceDialogo Cornice;
};
