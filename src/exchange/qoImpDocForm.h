#pragma once
// The window "Importa documento" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormImpDoc : public TForm {
 public:
  TFormImpDoc();

  TLabel Label1{this};  // "Anno documento"
  TSpinEdit SpinEdit2{this};
  TRadioGroup RadioGroup1{this};  // " Bollettario "
  TRadioGroup RadioGroup2{this};  // " Data del documento "
  TDateTimePicker DateTimePicker1{this};
  TCheckBox CheckBox2{this};  // "Visualizza il documento dopo l'importazione"
  TCheckBox CheckBox3{this};  // "Importa più documenti in successione"
  TCheckBox CheckBox4{this};  // "Archivi origine e destinazione uguali"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "Leggi e Importa"
  TBitBtn BitBtn2{&Panel1n};  // "Chiudi"
  TBitBtn BitBtn3{&Panel1n};  // "Help"
  TCorniceDialogo Cornice;

  int Tipo = 1;
  std::string PaginaGuida;

  void BitBtn1Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn3Click(TObject*);
};
