#pragma once
// The window of the counter-sale and loading parameters (tests reach its controls here).
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "countersale/qoSysDet.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Legami.h"
#include "platform/ui/StdCtrls.h"

class TFormSysDet : public TForm {
 public:
  TFormSysDet();

  // ---- the button bar
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TBitBtn Button_def2{&Panel1n};   // "Ripristina"
  TCheckBox CheckBox27{&Panel1n};  // shows the help-note panel
  // ---- the help notes
  TPanel Panel_Aiuto{this};
  TPanel Panel_AiutoSx{&Panel_Aiuto};
  TLabel Label_Help{&Panel_AiutoSx};
  TButton Button_Ingr{&Panel_AiutoSx};
  TRichEdit RichEdit1{&Panel_Aiuto};
  // ---- the parameters
  TPanel Panel2{this};
  TLabel Label4{&Panel2};  // "Inizializzare Quantità con il valore"
  TEdit Edit4{&Panel2};
  TRadioGroup RadioGroup1{&Panel2};  // " Utilizza sconto "
  TEdit Edit1{&Panel2}, Edit2{&Panel2}, Edit3{&Panel2};  // the fixed discount beside "fisso"
  TRadioGroup RadioGroup2{&Panel2};  // " Digitare dati fino a "
  TCheckBox CheckBox_dig{&Panel2};   // "digitare", beside "Descrizione"
  TLabel Label1{&Panel2};  // "Utilizzare Listino N. "
  TSpinEdit SpinEdit1{&Panel2};
  TLabel Label2{&Panel2};  // "Lunghezza minima modulo di stampa"
  TSpinEdit SpinEdit2{&Panel2};
  TLabel Label3{&Panel2};  // "Numero di copie da stampare"
  TSpinEdit SpinEdit3{&Panel2};
  TLabel Label5{&Panel2};  // "Spazio vuoto iniziale"
  TSpinEdit SpinEdit4{&Panel2};
  TCheckBox CheckBox_gmz{&Panel2};

  TCorniceDialogo Cornice;
  TNoteAiuto NoteAiuto;
  bool Vendita = true;      // the family edited
  bool Confermato = false;  // closed with "OK"
  bool NumeroErrato = false;

  // The family's captions, radio items and help pages; then the record into the controls.
  void Prepara(bool vendita);
  void RiempiControlli();
  // The controls back into the record; one "Dati numerici errati" for all bad numbers.
  void CopiaControlli();
  static const LegameControllo<TFormSysDet, RecParametriDettaglio>* Legami(size_t& n);

  void BitBtn_OkClick(TObject*);
  void BitBtn_HelpClick(TObject*);
  void Button_def2Click(TObject*);
  void Button_IngrClick(TObject*);
  void EditPercentualeExit(TObject*);
  void EditQuantitaExit(TObject*);
  void EditInteroExit(TObject*);
};
