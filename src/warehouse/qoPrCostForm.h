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
  TLabel Label1{&GroupBox1};  // "negli articoli composti "
  TCheckBox CheckBox_Peso{&GroupBox1};
  TLabel Label2{&GroupBox1};  // "negli articoli composti "
  TCheckBox CheckBox_ArtComp{&GroupBox1};
  TLabel Label3{&GroupBox1};  // "in tutti gli articoli ricercati"
  TCheckBox CheckBox_CstDb{&GroupBox1};
  TLabel Label4{&GroupBox1};  // "nella distinta base"
  TRadioGroup RadioGroup1{this};  // " Utilizzare il Costo "
  TLabel Label_num{this};
  TCheckBox CheckBox33{this};  // "Consentire la Ricerca degli Articoli"
  TRichEdit RichEdit_help{this};  // " Info "
  TPanel Panel1n{this};
  TButton Button_agg{&Panel1n};     // "Aggiorna"
  TButton Button_chiudi{&Panel1n};  // "Chiudi"

  void Button_aggClick(TObject* Sender = nullptr);
  void Button_chiudiClick(TObject* Sender = nullptr);
  void CheckBoxClick(TObject* Sender = nullptr);
  void RichEdit_helpDblClick(TObject* Sender = nullptr);
  void CaricaAiuto();

  RecArchivio* Articoli = nullptr;
};


