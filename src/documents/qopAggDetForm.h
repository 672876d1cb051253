#pragma once
// The refresh dialog "Aggiorna Dettaglio" (tests reach its controls through this header).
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
  TButton ButtonAggiorna{this};
  TButton ButtonAnnulla{this};

  void FormShow(TObject* Sender);
  void ButtonSelTuttiClick(TObject* Sender);
  void ButtonDeselTuttiClick(TObject* Sender);
};
