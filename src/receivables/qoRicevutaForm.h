#pragma once
// The window "Ricevuta" (tests reach its controls through this header).
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRicevuta : public TForm {
 public:
  TFormRicevuta();

  TLabel Label1{this};  // "N."
  TSpinEdit SpinEdit1{this};        // receipt number
  TSpeedButton SpeedButton1{this};  // "Aggiorna numero progressivo"
  TLabel Label2{this};  // "Data"
  TDateTimePicker DateTimePicker1{this};
  TLabel Label3{this};  // "Ricevo da"
  TEdit Edit2{this};
  TEdit Edit3{this};
  TEdit Edit4{this};
  TEdit Edit5{this};
  TLabel Label4{this};  // "La somma di €"
  TEdit Edit1{this};    // amount
  TButton Button_calc{this};
  TEdit Edit6{this};    // amount in words
  TLabel Label5{this};  // "Per"
  TMemo Memo1{this};
  TLabel Label6{this};  // "Modulo di stampa"
  TEdit Edit7{this};
  TButton Button4{this};   // "Sfoglia ..."
  TBitBtn BitBtn2{this};   // "Modifica"
  TBitBtn BitBtn8{this};   // "Anteprima"
  TBitBtn BitBtn3{this};   // "Stampa"
  TBitBtn BitBtn_Pdf{this};  // "-> PDF"
  TBitBtn BitBtn1{this};   // "Leggi"
  TBitBtn BitBtn4{this};   // "Salva"
  TBitBtn JvXPButton1{this};  // "Chiudi"
  TOpenDialog OpenDialog1{this};
  TSaveDialog SaveDialog1{this};
  TPrintDialog PrintDialog1{this};

  void SpinEdit1Change(TObject*);
  void SpeedButton1Click(TObject*);
  void Edit1Exit(TObject*);
  void Button_calcClick(TObject*);
  void Edit7Change(TObject*);
  void Button4Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn8Click(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn_PdfClick(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn4Click(TObject*);
  void JvXPButton1Click(TObject*);
};
