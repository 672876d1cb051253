#pragma once
// The dialog that asks for one text or one number (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormLeggiStr : public TForm {
 public:
  TFormLeggiStr();
  TLabeledEdit LabeledEdit1{this};
  TCheckBox CheckBox1{this};
  TLabel Label2{this};
  TSpinEdit SpinEdit2{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};
  TBitBtn BitBtn2{&Panel1};

  bool Confermato = false;
  void BitBtn1Click(TObject* Sender);
  void LabeledEdit1Change(TObject* Sender);

  TCorniceDialogo Cornice;
};
