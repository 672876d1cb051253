#pragma once
// The document cancellation and check window (tests reach its controls through this header).
#include <cstdint>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCancDc : public TForm {
 public:
  TFormCancDc();

  TLabel Label4{this};             // title: prefix + the kind's plural
  TLabel Label3{this};             // "relativi all'anno:"
  TSpinEdit SpinEdit3{this};       // year
  TRadioGroup RadioGroup1{this};   // " Bollettario "
  TRadioButton RadioButton1{this};  // "un solo documento"
  TSpinEdit SpinEdit4{this};       // the single number
  TLabel Label5{this};             // recipient of the single document
  TRadioButton RadioButton2{this};  // "più documenti"
  TLabel Label1{this};             // "dal N."
  TSpinEdit SpinEdit1{this};
  TLabel Label2{this};             // "al N."
  TSpinEdit SpinEdit2{this};
  TRadioButton RadioButton3{this};  // "TUTTI   i  documenti (" + last + ")"
  TRadioGroup RadioGroup2{this};   // " Aggiorna "
  TGroupBox GroupBox1{this};       // " Controlla "
  TCheckBox CheckBox_Piva{&GroupBox1};
  TCheckBox CheckBox_Num{&GroupBox1};
  TCheckBox CheckBox_Data{&GroupBox1};
  TProgressBar ProgressBar1{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};        // "Cancella"
  TBitBtn BitBtn_agg{&Panel1};     // "Aggiorna"
  TBitBtn BitBtn_contr{&Panel1};   // "Controlla"
  TBitBtn BitBtn2{&Panel1};        // "Annulla"
  TBitBtn BitBtn3{&Panel1};        // "Help"

  int Modo = 0;
  bool Pronto = false;
  int32_t UltimoNumero = 1;
  std::string PaginaAiuto;

  void Inizia(int modo);
  void RicalcolaUltimoNumero();
  void MostraDocumentoSingolo();
  void ApplicaScelta();
  void AggiornaCaption();
  // The range the radio choice gives.
  void LeggiIntervallo(int32_t& da, int32_t& a) const;

  void SpinEdit3Change(TObject* Sender);
  void SpinEdit4Change(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void RadioGroup2Click(TObject* Sender);
  void RadioButtonClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn_aggClick(TObject* Sender);
  void BitBtn_contrClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
