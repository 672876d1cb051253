#pragma once
// The transfer window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormTrasfD : public TForm {
 public:
  TFormTrasfD();

  TLabel Label5{this};  // title line
  TCheckBox CheckBox1{this};  // "dal numero"
  TSpinEdit SpinEdit1{this}, SpinEdit2{this};
  TLabel Label2{this};  // "al   numero"
  TLabel Label4{this};  // "relativi all'anno "
  TSpinEdit SpinEdit4{this};
  TCheckBox CheckBox2{this};  // "da data"
  TDateTimePicker DateTimePicker1{this}, DateTimePicker2{this};
  TLabel Label6{this};  // "a data"
  TLabel Label7_gg{this}, Label7_mm{this}, Label7_aa{this};  // quick dates: today, this month, this year
  TButton Button_sel1{this};  // copies the to-number into the from-number
  TGroupBox GroupBox1{this};  // " Per .."
  TRadioButton RadioButton1{&GroupBox1}, RadioButton2{&GroupBox1};
  TButton Button1{&GroupBox1};  // "Seleziona"
  TMemo Memo1{&GroupBox1};
  TRadioGroup RadioGroup1{this};  // " Trasferire: "
  TGroupBox GroupBox_Da{this};    // " dai Bollettari "
  TCheckBox CheckBox_b0{&GroupBox_Da}, CheckBox_b1{&GroupBox_Da}, CheckBox_b2{&GroupBox_Da};
  TCheckBox CheckBox_b3{&GroupBox_Da}, CheckBox_b4{&GroupBox_Da}, CheckBox_b5{&GroupBox_Da};
  TRadioGroup RadioGroupA{this};  // " al Bollettario "
  TCheckBox CheckBox3{this};      // "Trasferimento parziale ..."
  TCheckBox CheckBox4_Raggr{this};
  TCheckBox CheckBox_cp{this};
  TCheckBox CheckBox5{this};
  TCheckBox CheckBox6_StCodScad{this};
  TGroupBox GroupBox2{this};  // " Generare ..."
  TLabel Label1{&GroupBox2};  // "con data"
  TDateTimePicker DateTimePicker3{&GroupBox2};
  TLabel Label3{&GroupBox2};  // "a partire dal Numero"
  TSpinEdit SpinEdit3{&GroupBox2};
  TLabel Label7{&GroupBox2};  // recipient of the document at the target number
  TCheckBox CheckBox_ModDt{&GroupBox2};  // "Consenti modifica"
  TLabel Label8{&GroupBox2};  // "Aggiorna Numero"
  TLabel Label9{&GroupBox2};  // the years warning
  TCheckBox CheckBox_Agg{&GroupBox2};
  TCheckBox CheckBox4{&GroupBox2};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn4{&Panel1};  // "Seleziona i documenti da trasferire"
  TBitBtn BitBtn1{&Panel1};  // "Trasferisci"
  TBitBtn BitBtn3{&Panel1};  // "Help"
  TBitBtn BitBtn2{&Panel1};  // "Annulla"

  void Inizializza(int tipo);
  void Aggiorna(TObject* Sender = nullptr);  // captions, visibility and enabling after a change
  void ProponiNumeri(TObject* Sender = nullptr);
  void ProponiNumeroDestinazione(TObject* Sender = nullptr);
  void BitBtn1Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button_sel1Click(TObject* Sender);
  void SpinEdit3Change(TObject* Sender);
  // A new year for the new documents proposes their number again (unless the user typed one).
  void DateTimePicker3Change(TObject* Sender);
  void DataOggi(TObject* Sender);
  void DataMese(TObject* Sender);
  void DataAnno(TObject* Sender);
  int Selezionati = 0;
  bool Aperta = false;  // the recipient label follows the target number only while open
  // The target number last proposed and the year it was proposed for.
  int32_t NumeroProposto = -1;
  int AnnoProposta = 0;
  void BitBtn4Click(TObject* Sender);
  // The window's settings into ImpostazioniTrasf.
  void LeggiImpostazioni();
  TCheckBox* Bollettario(int i);

  TCorniceDialogo Cornice;
};
