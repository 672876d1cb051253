#pragma once
// The window "Calcolo Codice Fiscale" (tests reach its controls through this header).
#include "platform/ui/ComCtrls.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCodFis : public TForm {
 public:
  TFormCodFis();

  TLabel Label1{this};  // "Cognome"
  TEdit Edit1{this};
  TLabel Label2{this};  // "Nome"
  TEdit Edit2{this};
  TLabel Label3{this};  // "Luogo di nascita"
  TEdit Edit3{this};
  TButton Button_Sfoglia{this};  // "Sfoglia ..."
  TLabel Label4{this};           // "Data di nascita:  giorno"
  TSpinEdit SpinEdit1{this};
  TLabel Label5{this};  // "mese"
  TSpinEdit SpinEdit2{this};
  TLabel Label6{this};  // "anno"
  TSpinEdit SpinEdit3{this};
  TRadioGroup RadioGroup1{this};  // "Sesso": "Maschile", "Femminile"
  TButton Button_Calcola{this};   // "Calcola"
  TLabel StaticText1{this};       // the computed code
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Riporta{&Panel1n};  // "Riporta"
  TBitBtn BitBtn_Chiudi{&Panel1n};   // "Chiudi"

  bool Modificabile = false;
  bool Riportato = false;

  void Button_CalcolaClick(TObject* Sender);
  void Button_SfogliaClick(TObject* Sender);
  void BitBtn_RiportaClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
