#pragma once
// The dialog "Tipo di disegno" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormScTipo : public TForm {
 public:
  TFormScTipo();

  TListBox ListBox1{this};  // the six figure kinds
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "&OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"

  void ListBox1DblClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
