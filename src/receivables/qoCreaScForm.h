#pragma once
// The window "Crea codice scadenze" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormCreaSc : public TForm {
 public:
  TFormCreaSc();

  TRadioGroup RadioGroup1{this};  // "Con scadenza", "Nessuna scadenza"
  TPanel Panel_Par{this};         // the code's parts, with "Con scadenza"
  TLabel Label1{&Panel_Par};      // "Numero di rate"
  TSpinEdit SpinEdit1{&Panel_Par};
  TRadioGroup RadioGroup_Mese{&Panel_Par};  // "data fattura", "fine mese", "15 del mese"
  TRadioGroup RadioGroup3{&Panel_Par};      // " Rata di giorni: "
  TRadioGroup RadioGroup4{&Panel_Par};      // " Saltare le rate "
  TLabel Label2{&Panel_Par};                // "Giorni aggiuntivi su ogni rata "
  TSpinEdit SpinEdit2{&Panel_Par};
  TCheckBox CheckBox1{&Panel_Par};          // "Anticipate"
  TButton BitBtn3{this};                    // "Calcola"
  TLabel Label3{this};                      // "Codice:"
  TEdit Edit1{this};
  TGroupBox GroupBox_Prova{this};           // " Prova "
  TLabel Label4{&GroupBox_Prova};           // "Data documento:"
  TDateTimePicker DateTimePicker1{&GroupBox_Prova};
  TLabel Label5{&GroupBox_Prova};           // "vengono generate le seguenti scadenze:"
  TLabel Label_Scad{&GroupBox_Prova};

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn_Help{&Panel1n};     // "Help"
  TButton BitBtn_Riporta{&Panel1n};  // "Riporta"
  TButton BitBtn_Fine{&Panel1n};     // "Fine"
  TCorniceDialogo Cornice;

  bool PuoRiportare = false;
  bool Confermato = false;
  int32_t UltimoCodice = 300;

  // The code of the controls (300 with "Nessuna scadenza").
  int32_t CodiceScelto() const;
  void AggiornaLayout();
  void Prova();

  void RadioGroup1Click(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void DateTimePicker1Change(TObject* Sender);
  void BitBtn_RiportaClick(TObject* Sender);
};
