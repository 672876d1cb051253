#pragma once
// The window "Calcolatrice" (tests reach its controls through this header).
#include <memory>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCalc : public TForm {
 public:
  TFormCalc();

  TPanel Panel1{this};  // upper panel
  TMemo Memo1{&Panel1};
  TLabel Label3{&Panel1};  // "Cancella"
  TLabel Label2{&Panel1};  // "Calcolo da effettuare (inserire espressione)"
  TComboBox ComboBox1{&Panel1};
  TLabel Label1{&Panel1};  // "Risultato"
  TEdit Edit2{&Panel1};
  TSpeedButton SpeedButton2{&Panel1};  // "M+"
  TSpeedButton SpeedButton3{&Panel1};  // "M-"
  TSpeedButton SpeedButton4{&Panel1};  // "Mc"
  TSpeedButton SpeedButton5{&Panel1};  // "Rm"
  TSpeedButton SpeedButton6{&Panel1};  // clears the expression
  TSpeedButton SpeedButton1{&Panel1};  // result into the expression
  TSpeedButton JvXPButton3{&Panel1};   // result to the clipboard
  TCheckBox CheckBox2{&Panel1};        // "decimali "
  TComboBox ComboBox_dec{&Panel1};
  TCheckBox CheckBox1{&Panel1};        // "scientifica"
  TPanel Panel2{this};                 // key group
  TSpeedButton TastoUguale{&Panel2};   // "="
  TSpeedButton TastoCalcola{&Panel2};  // "C a l c o l a"
  TLabel Label_fa{&Panel2};            // "Funzioni"
  TComboBox ComboBox_fa{&Panel2};
  TButton Button_Rip{&Panel2};
  std::vector<std::unique_ptr<TSpeedButton>> TastiBase;        // digits, "," and operators
  std::vector<std::unique_ptr<TSpeedButton>> TastiScientifici;  // brackets, "^", "PI", functions
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn2{&Panel1n};      // "Riporta"
  TBitBtn JvXPButton2{&Panel1n};  // "Copy"
  TBitBtn JvXPButton4{&Panel1n};  // "Interessi"
  TBitBtn JvXPButton1{&Panel1n};  // "Date"
  TBitBtn BitBtn1{&Panel1n};      // help
  TBitBtn BitBtn3{&Panel1n};      // "Chiudi"
  TCorniceDialogo Cornice;

  // State of one opening.
  double UltimoRisultato = 0;
  double Memoria = 0;
  int ErroreEspressione = 0;
  bool Riportato = false;
  bool RotoloCambiato = false;

  TSpeedButton* Tasto(const std::string& caption);
  int CodiceDecimali() const;
  void Calcola(bool conRotolo);
  void MostraRisultato();
  void InserisciValore(const std::string& valore);
  void AggiornaMemoria();
  void DisponiTasti();
  void MostraRotolo();

  void TastoClick(TObject* Sender);
  void TastoFunzioneClick(TObject* Sender);
  void TastoUgualeClick(TObject* Sender);
  void ComboBox1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Label3Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void SpeedButton6Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void JvXPButton3Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void ComboBox_decChange(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Button_RipClick(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void JvXPButton2Click(TObject* Sender);
  void JvXPButton4Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
};
