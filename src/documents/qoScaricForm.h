#pragma once
// The postings window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormScaric : public TForm {
 public:
  TFormScaric();

  TLabel Label1{this};  // the heading
  TCheckBox CheckBox1{this};
  TCheckBox CheckBox2{this};
  TCheckBox CheckBox3{this};
  TCheckBox CheckBox4{this};
  TButton Button_tutti{this};  // "Tutti"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "OK"
  TBitBtn BitBtn2{&Panel1n};  // "Annulla"

  bool OkPremuto = false;

  // Box i (1 to 4), the bit i of the value.
  TCheckBox& Casella(int i);

  void Button_tuttiClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
