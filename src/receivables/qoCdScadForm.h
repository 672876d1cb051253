#pragma once
// The window "Scadenzari" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormCdScad : public TForm {
 public:
  TFormCdScad();

  // Row 0 headings, rows 1 to 99 the registers of those numbers.
  TStringGrid StringGrid1{this};

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn_Stampa{&Panel1n};  // "Stampa"
  TButton BitBtn3{&Panel1n};        // "Help"
  TButton BitBtn1{&Panel1n};        // "OK"
  TButton BitBtn2{&Panel1n};        // "Annulla"
  TPanel Panel_Imp{this};
  TCheckBox CheckBox1{&Panel_Imp};  // "Visualizzare le scadenze all'avvio del programma"
  TCheckBox CheckBox2{&Panel_Imp};  // "Spostare le scadenze di dicembre"
  TLabel Label1{&Panel_Imp};        // "dal"
  TSpinEdit SpinEdit1{&Panel_Imp};
  TLabel Label2{&Panel_Imp};        // "al 31/12 spostarle al"
  TSpinEdit SpinEdit2{&Panel_Imp};
  TLabel Label3{&Panel_Imp};        // "di gennaio"
  TCheckBox CheckBox3{&Panel_Imp};  // "Spostare le scadenze di agosto"
  TLabel Label4{&Panel_Imp};        // "dal"
  TSpinEdit SpinEdit3{&Panel_Imp};
  TLabel Label5{&Panel_Imp};        // "al "
  TSpinEdit SpinEdit4{&Panel_Imp};
  TLabel Label6{&Panel_Imp};        // "spostarle al"
  TSpinEdit SpinEdit5{&Panel_Imp};
  TLabel Label7{&Panel_Imp};        // "di "
  TComboBox ComboBox1{&Panel_Imp};  // "Agosto", "Settembre"
  TCheckBox CheckBox_ggEf{&Panel_Imp};

  TCorniceDialogo Cornice;

  // Loads the registers and the settings into the controls.
  void Prepara();
  void AdattaColonne();
  void AggiornaVisibilita();

  void FormResize(TObject* Sender);
  void CheckBoxClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn_StampaClick(TObject* Sender);
};
