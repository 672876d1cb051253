#pragma once
// The import settings window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormpImpDat : public TForm {
 public:
  TFormpImpDat();

  TLabel Label1{this};         // "Nome file da importare:"
  TEdit Edit1{this};           // the file
  TButton Button1{this};       // "Scegli ..."
  TCheckBox CheckBox1{this};   // "Richiedere ogni volta il nome del file"
  TRadioGroup RadioGroup1{this};  // " Tipo codifica dei dati da importare "
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};  // OK
  TBitBtn BitBtn3{&Panel1};  // "Help" (hidden)
  TBitBtn BitBtn2{&Panel1};  // "Annulla"
  TOpenDialog OpenDialog1{this};

  uint8_t OkFlag = 0;

  void Button1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
