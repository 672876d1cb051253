#pragma once
// The refresh dialog "Aggiorna Dettaglio" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormpAggDet : public TForm {
 public:
  TFormpAggDet();

  TLabel Label1{this};
  TLabel Label2{this};
  TGroupBox GroupBox1{this};  // " Selezionare i campi che si vuole aggiornare "
  TCheckListBox CheckListBox1{&GroupBox1};
  TButton ButtonSelTutti{this};    // "Seleziona tutti"
  TButton ButtonDeselTutti{this};  // "Deseleziona tutti"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn ButtonAggiorna{&Panel1n};
  TBitBtn ButtonAnnulla{&Panel1n};
  bool AggiornaPremuto = false;

  void ButtonSelTuttiClick(TObject* Sender);
  void ButtonDeselTuttiClick(TObject* Sender);
  void ButtonAggiornaClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
