#pragma once
// The window "Riepilogo Quantità" (tests reach its controls through this header).
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRp_Qta : public TForm {
 public:
  TFormRp_Qta();

  TLabel Label_art{this};  // "Articolo: " + description
  TLabel Label1{this};     // field names
  TLabel Label2{this};
  TLabel Label3{this};
  TLabel Label4{this};
  TLabel Label1v{this};    // values
  TLabel Label2v{this};
  TLabel Label3v{this};
  TLabel Label4v{this};
  TPanel Panel1n{this};
  TButton Button_calc{&Panel1n};
  TButton Button_chiudi{&Panel1n};

  void Button_calcClick(TObject* Sender = nullptr);
  void Button_chiudiClick(TObject* Sender = nullptr);
};
