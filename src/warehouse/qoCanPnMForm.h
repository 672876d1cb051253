#pragma once
// The journal delete and rewrite window "Riscrivi Prima Nota" (tests reach its controls through
// this header). It lives for the whole run; its options page shows only when the journal is
// rewritten.
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

struct OpzioniRiscritturaMag;

class TFormCanPnM : public TForm {
 public:
  TFormCanPnM();

  TLabel Label1{this};
  TLabel Label2{this};
  TLabel Label_Anno{this};  // "Anno"
  TSpinEdit SpinEdit1{this};
  TProgressBar ProgressBar1{this};
  TPanel Panel_Opzioni{this};  // the options page
  TCheckBox CheckBox4{&Panel_Opzioni};  // "Elimina anche le registrazioni (utilizzando AND)"
  TCheckBox CheckBox1{&Panel_Opzioni};  // "con tipo movimento:"
  TRadioGroup RadioGroup2{&Panel_Opzioni};
  TCheckBox CheckBox2{&Panel_Opzioni};  // "da data"
  TDateTimePicker DateTimePicker1{&Panel_Opzioni};
  TLabel Label_AData{&Panel_Opzioni};   // "a data"
  TDateTimePicker DateTimePicker2{&Panel_Opzioni};
  TSpeedButton SpeedButton_ug{&Panel_Opzioni};  // "Rende uguale la seconda data"
  TCheckBox CheckBox11{&Panel_Opzioni};  // "da numero"
  TSpinEdit SpinEdit2{&Panel_Opzioni};
  TLabel Label_ANumero{&Panel_Opzioni};  // "a numero"
  TSpinEdit SpinEdit3{&Panel_Opzioni};
  TCheckBox CheckBox3{&Panel_Opzioni};  // "con codice articolo"
  TEdit Edit1{&Panel_Opzioni};
  TSpeedButton SpeedButton1{&Panel_Opzioni};
  TCheckBox CheckBox6{&Panel_Opzioni};  // "con N. doc."
  TEdit Edit4{&Panel_Opzioni};
  TCheckBox CheckBox5{&Panel_Opzioni};  // "Modifica il codice articolo delle registrazioni da"
  TEdit Edit2{&Panel_Opzioni};
  TSpeedButton SpeedButton2{&Panel_Opzioni};
  TLabel Label_A{&Panel_Opzioni};  // "a "
  TEdit Edit3{&Panel_Opzioni};
  TSpeedButton SpeedButton3{&Panel_Opzioni};
  TCheckBox CheckBox9{&Panel_Opzioni};   // "Aggiorna anche la descrizione"
  TCheckBox CheckBox10{&Panel_Opzioni};  // "???" repair
  TCheckBox CheckBox_AggCst{&Panel_Opzioni};
  TCheckBox CheckBox_CstZero{&Panel_Opzioni};
  TCheckBox CheckBox7{&Panel_Opzioni};  // "Aggiorna Dati Analisi Vendite"
  TCheckBox CheckBox1av{&Panel_Opzioni};
  TCheckBox CheckBox2av{&Panel_Opzioni};
  TCheckBox CheckBox8{&Panel_Opzioni};  // "Converti in " + "Lire"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "Riscrivi" or "Cancella"
  TBitBtn BitBtn2{&Panel1n};  // "Annulla"
  TBitBtn BitBtn3{&Panel1n};  // "Help"

  // The designed client height, with the options page.
  int AltezzaProgettata = 0;

  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void OpzioneClick(TObject* Sender);  // every option box and the kind list
  void SpinEdit1Change(TObject* Sender);
  void SpeedButton_ugClick(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);

  // The options as the controls hold them (texts as typed; the rewrite trims them).
  OpzioniRiscritturaMag Opzioni() const;
};
