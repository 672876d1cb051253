#pragma once
// The window "Cartella di Lavoro" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormDirLav : public TForm {
 public:
  TFormDirLav();

  TLabel Label1{this};  // "Cartella corrente: " + the program folder
  TLabel Label2{this};
  TEdit Edit1{this};
  TButton JvXPButton1{this};  // "Seleziona"
  TButton JvXPButton5{this};  // the default folder
  // Several stations on one data folder: network use, the number of stations and this one's code.
  TCheckBox CheckBox_Rete{this};
  TLabel Label_Postazioni{this};
  TSpinEdit SpinEdit_Postazioni{this};
  TLabel Label_Codice{this};
  TSpinEdit SpinEdit_Codice{this};
  TLabel Label_NotaRete{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button1_si{&Panel1};       // "OK"
  TButton Button4_annulla{&Panel1};  // "&Annulla"

  bool Confermato = false;
  TCorniceDialogo Cornice;

  void JvXPButton1Click(TObject* Sender);
  void JvXPButton5Click(TObject* Sender);
  void Button1_siClick(TObject* Sender);
  void CheckBox_ReteClick(TObject* Sender);
};
