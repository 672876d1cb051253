#pragma once
// The window "Stampa scontrino fiscale" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TFormRegCas : public TForm {
 public:
  TFormRegCas();

  TMainMenu MainMenu1{this};
  TMenuItem *RegFiscale1, *StampaScontrino1, *Parametri1, *Debug1;  // "Reg.Fiscale", "Visualizza Istruzioni"
  TMenuItem* Nome1;  // the register's name
  // ---- " Totali "
  TGroupBox GroupBox_Tot{this};
  TLabel Label_Sub{&GroupBox_Tot}, Label_Abb{&GroupBox_Tot}, Label_Tot{&GroupBox_Tot}, Label_Cnt{&GroupBox_Tot},
      Label_Rst{&GroupBox_Tot};
  TEdit Edit_Sub{&GroupBox_Tot};  // "Subtotale"
  TEdit Edit_Abb{&GroupBox_Tot};  // "Abbuono"
  TEdit Edit_Tot{&GroupBox_Tot};  // "Totale "
  TEdit Edit_Cnt{&GroupBox_Tot};  // "Contanti"
  TEdit Edit_Rst{&GroupBox_Tot};  // "Resto"
  TComboBox ComboBox1{&GroupBox_Tot};  // the payment
  TCheckBox CheckBox_CodFisc{&GroupBox_Tot};  // "Stampa Codice Fiscale"
  TEdit Edit_CodFisc{&GroupBox_Tot};
  TSpeedButton SpeedButton_CodFisc{&GroupBox_Tot};
  // ---- " Parametri "
  TGroupBox GroupBox_Par{this};
  TCheckBox CheckBox1{&GroupBox_Par};  // "Scarica magazzino"
  TCheckBox CheckBox2{&GroupBox_Par};  // "Stampa solo totale reparto"
  // ---- " Riepilogo "
  TGroupBox GroupBox_Rie{this};
  TStringGrid StringGrid1{&GroupBox_Rie};
  TMemo Memo1{&GroupBox_Rie};  // the commands sent, shown with "Visualizza Istruzioni"
  // ---- the button bar
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "Stampa Scontrino - F12"
  TButton Button_calc{&Panel1n};  // "Calcolatrice"
  TBitBtn BitBtn2{&Panel1n};  // "Chiudi"
  TCorniceDialogo Cornice;

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Parametri1Click(TObject* Sender);
  void Debug1Click(TObject* Sender);
  void Button_calcClick(TObject* Sender);
  void EditTotaliExit(TObject* Sender);
  void EditTotaliKeyPress(TObject* Sender, char& Key);
  void CheckBox2Click(TObject* Sender);
  void CheckBox_CodFiscClick(TObject* Sender);
  void SpeedButton_CodFiscClick(TObject* Sender);
  void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
