#pragma once
// The window "Calcolo degli interessi" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCalcIn : public TForm {
 public:
  TFormCalcIn();

  TLabel Label1{this};  // "Calcolare la quota capitale più interessi per l'importo di"
  TEdit Edit1_Cap{this};
  TLabel Label2{this};  // "dalla data"
  TDateTimePicker DateTimePicker1{this};
  TLabel Label3{this};  // "alla data"
  TDateTimePicker DateTimePicker2{this};
  TLabel Label4{this};  // "applicando un interesse del"
  TEdit Edit2_Int{this};
  TLabel Label6{this};  // " %  "
  TLabel Label5_NumGG{this};
  TLabel Label5_NumAA{this};
  TCheckBox CheckBox1{this};  // "capitalizzando gli interessi"
  TButton Button36{this};     // "C a l c o l a"
  TLabel Label7{this};        // "Totale interessi"
  TEdit Edit3_TotInt{this};
  TButton JvXPButton3{this};  // copies the total interest
  TLabel Label8{this};        // "Capitale più interessi"
  TEdit Edit4_TotCap{this};
  TButton JvXPButton2{this};  // copies capital plus interest
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn JvXPButton1{&Panel1n};  // "Riporta"
  TBitBtn BitBtn2{&Panel1n};      // "Chiudi"

  bool Riportato = false;

  void Edit1_CapExit(TObject* Sender);
  void Edit2_IntExit(TObject* Sender);
  void Button36Click(TObject* Sender);
  void JvXPButton3Click(TObject* Sender);
  void JvXPButton2Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
