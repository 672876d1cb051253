#pragma once
// The edit of one current-quantity movement "Modifica dati relativi ai movimenti della Quantità
// Attuale" (tests reach its controls through this header).
#include <cstdint>
#include <set>

#include "archive/qoglPnoM.h"
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormPnMqmd : public TForm {
 public:
  TFormPnMqmd();

  TGroupBox GroupBox1{this};  // " N. " + number
  TRadioGroup RadioGroup1{&GroupBox1};
  TLabel Label_Data{&GroupBox1};
  TDateTimePicker DateTimePicker1{&GroupBox1};
  TLabel Label1{&GroupBox1}, Label2{&GroupBox1}, Label3{&GroupBox1}, Label4{&GroupBox1};
  TLabel Label_Var{&GroupBox1}, Label5{&GroupBox1}, Label6{&GroupBox1}, Label8{&GroupBox1}, Label9{&GroupBox1};
  TEdit Edit1{&GroupBox1}, Edit2{&GroupBox1}, Edit3{&GroupBox1}, Edit4{&GroupBox1}, Edit5{&GroupBox1};
  TEdit Edit6{&GroupBox1}, Edit8{&GroupBox1}, Edit9{&GroupBox1};
  TGroupBox GroupBox2{&GroupBox1};  // " Analisi dei dati"
  TLabel Label_p0{&GroupBox2}, Label_p1{&GroupBox2}, Label_p2{&GroupBox2}, Label_p3{&GroupBox2};
  TComboBox ComboBox_p0{&GroupBox2}, ComboBox_p1{&GroupBox2}, ComboBox_p2{&GroupBox2}, ComboBox_p3{&GroupBox2};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton JvXPButton1{&Panel1};  // "Cancella Movimento"
  TBitBtn BitBtn3{&Panel1};      // "Help"
  TBitBtn BitBtn2{&Panel1};      // "Annulla"
  TBitBtn BitBtn1{&Panel1};      // "Aggiorna"
  TCorniceDialogo Cornice;

  RecMovMag Mov;
  int32_t Numero = 0;
  int Anno = 0;

  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void Edit3Exit(TObject* Sender);
  // A figure's edit changed by the user since the movement was shown: read as typed at the save,
  // even when its text is the one shown.
  std::set<const TObject*> Digitati;
  void NumeroChange(TObject* Sender);
};
