#pragma once
// The dialog that asks for a name with a link, a lot coding or a prefix (tests reach its controls
// through this header).
#include "common/qoCornice.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormLeggiNomeLink : public TForm {
 public:
  TFormLeggiNomeLink();
  TLabeledEdit LabeledEdit1{this};
  TLabeledEdit LabeledEdit2{this};
  TSpeedButton SpeedButton1{this};
  TCheckBox CheckBox1{this};
  TRadioGroup RadioGroup1{this};
  TLabeledEdit LabeledEdit3{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};
  TBitBtn BitBtn2{&Panel1};
  TOpenDialog OpenDialog1{this};

  bool Confermato = false;
  void BitBtn1Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void LabeledEdit1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  TCorniceDialogo Cornice;
};
