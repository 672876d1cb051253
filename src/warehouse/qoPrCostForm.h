#pragma once
// The window "Aggiornamento Costo di Produzione" (tests reach its controls through this header).
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

class TFormPrCost : public TForm {
 public:
  TFormPrCost();

  TGroupBox GroupBox1{this};  // " Aggiornare i seguenti campi: "
  TCheckBox CheckBox_Cultm{&GroupBox1};
  TCheckBox CheckBox_Peso{&GroupBox1};
  TCheckBox CheckBox_ArtComp{&GroupBox1};
  TCheckBox CheckBox_CstDb{&GroupBox1};
  TRadioGroup RadioGroup1{this};  // " Utilizzare il Costo "
  TLabel Label_num{this};
  TRichEdit RichEdit_help{this};  // " Info "
  TPanel Panel1n{this};
  TButton Button_agg{&Panel1n};     // "Aggiorna"
  TButton Button_chiudi{&Panel1n};  // "Chiudi"

  void Button_aggClick(TObject* Sender = nullptr);
  void Button_chiudiClick(TObject* Sender = nullptr);
  void CheckBoxClick(TObject* Sender = nullptr);

  RecArchivio* Articoli = nullptr;
};


