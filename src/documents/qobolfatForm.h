#pragma once
// The numbering-series chooser (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormBolFat : public TForm {
 public:
  TFormBolFat();

  TRadioGroup RadioGroup1{this};  // the six series
  TEdit Edit1{this};              // names of series A to F
  TEdit Edit2{this};
  TEdit Edit3{this};
  TEdit Edit4{this};
  TEdit Edit5{this};
  TEdit Edit6{this};
  TCheckBox CheckBox1{this};  // "Bollettario unico"
  TCheckBox CheckBox2{this};  // "Consenti modifica"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "OK"
  TBitBtn BitBtn2{&Panel1n};  // "Annulla"

  bool OkPremuto = false;

  // The name edit of series i (0 to 5).
  TEdit& EditNome(int i);
  // Group, names and "Consenti modifica" enabled by the two boxes.
  void AggiornaAbilitazioni();

  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void EditNomeClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
