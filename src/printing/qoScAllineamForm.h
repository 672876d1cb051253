#pragma once
// The dialog "Scelta Allineamento" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormScAllineam : public TForm {
 public:
  TFormScAllineam();

  TRadioGroup RadioGroup1{this};  // " Spaziare parola ": print modules only
  TRadioGroup RadioGroup2{this};  // " Allinemanto "
  TCheckBox CheckBox1{this};      // "Stampare ache il nome del campo"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "&OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"

  // Fills the choices for one use: with spazi the spacing and three alignments, else four
  // alignments and, with didascalia, the caption box.
  void Prepara(int codice, bool spazi, bool didascalia);
  // The code of the choice as Prepara's use reads it.
  int Codice() const;

  TCorniceDialogo Cornice;

 private:
  bool spazi_ = false;
};
