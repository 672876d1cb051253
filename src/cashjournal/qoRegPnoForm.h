#pragma once
// "Registrazione di prima nota associate al fornitore" (tests reach its controls through this header).
#include "cashjournal/qoFrDtPn.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRegPnot : public TForm {
 public:
  TFormRegPnot();

  TLabel Label_Fornitore{this};  // " Fornitore: " + name
  TFrameDatPnco FrameDatPnco1{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Salva{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TCorniceDialogo Cornice;

  bool Salvato = false;
  void SalvaClick(TObject*);
};
