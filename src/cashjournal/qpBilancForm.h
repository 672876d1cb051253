#pragma once
// The balance sheet window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the result grid.
enum ColonnaBilancio { cbCodice, cbDescrizione, cbPercentuale, cbEntrate, cbUscite, cbSomma, kColonneBilancio };

class TFormpBilanc : public TForm {
 public:
  TFormpBilanc();

  // Top panel: the main account, the period, the other accounts.
  TPanel Panel2{this};
  TLabel Label5{&Panel2};  // "Conto principale"
  TComboBox ComboBox1{&Panel2};
  TRadioButton RadioButton_anno{&Panel2};
  TSpinEdit SpinEdit_anno{&Panel2};
  TRadioButton RadioButton_dal{&Panel2};
  TDateTimePicker DateTimePicker_dal{&Panel2};
  TLabel Label_al{&Panel2};
  TDateTimePicker DateTimePicker_al{&Panel2};
  TCheckBox CheckBox9{&Panel2};   // "Altri conti "
  TCheckBox CheckBox10{&Panel2};  // "tutti "
  TCheckListBox CheckListBox1{this};

  // Bottom panel: grouping, row sum, code filter and the buttons.
  TPanel Panel1{this};
  TCheckBox CheckBox8{&Panel1};
  TLabel Label1{&Panel1};  // " Raggruppa codici"
  TCheckBox CheckBox1{&Panel1}, CheckBox2{&Panel1}, CheckBox3{&Panel1}, CheckBox4{&Panel1}, CheckBox5{&Panel1};
  TCheckBox CheckBox_Somma{&Panel1};
  TLabel Label4{&Panel1};  // "Somma riga"
  TEdit Edit_Somma{&Panel1};
  TSpeedButton SpeedButton3{&Panel1};
  TCheckBox CheckBox7{&Panel1};
  TLabel Label2{&Panel1};  // "Utilizza filtro sui codici"
  TEdit Edit1{&Panel1};
  TCheckBox CheckBox6{&Panel1};
  TLabel Label3{&Panel1};  // "diverso"
  TButton Button_RicGpp{&Panel1};
  TBitBtn BitBtn3{&Panel1};  // "Calcola"
  TBitBtn BitBtn4{&Panel1};  // "Codici"
  TBitBtn BitBtn2{&Panel1};  // "Stampa"
  TBitBtn BitBtn1{&Panel1};  // "Chiudi"
  TBitBtn BitBtn5{&Panel1};  // help
  TButton Button_riga{&Panel1}, Button_calc{&Panel1}, Button_trov{&Panel1}, Button_succ{&Panel1};
  TButton Button_ordCre{&Panel1}, Button_ordDec{&Panel1};
  TButton JvXPButton5{&Panel1}, JvXPButton6{&Panel1};

  TStringGrid JvSg{this};

  TCorniceDialogo Cornice;

  // The position boxes of a code, 1 to 5.
  TCheckBox* Posizione(int i);
  // The number of rows the last calculation wrote (the totals row included).
  int UltimaRiga() const;

  void FormShow(TObject*);
  void FormResize(TObject*);
  void PeriodoClick(TObject*);
  void CheckBox9Click(TObject*);
  void CheckBox10Click(TObject*);
  void CheckBox8Click(TObject*);
  void CheckBox7Click(TObject*);
  void Label1Click(TObject*);
  void Label2Click(TObject*);
  void Label3Click(TObject*);
  void Label4Click(TObject*);
  void SpeedButton3Click(TObject*);
  void Edit1Exit(TObject*);
  void Edit1DblClick(TObject*);
  void Button_RicGppClick(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn4Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn5Click(TObject*);
  void Button_rigaClick(TObject*);
  void Button_calcClick(TObject*);
  void Button_trovClick(TObject*);
  void Button_succClick(TObject*);
  void Button_ordCreClick(TObject*);
  void Button_ordDecClick(TObject*);
  void ConfigurazioneClick(TObject*);
  void ComboBox1Change(TObject*);
  void JvSgClick(TObject*);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);

  // Shows the controls that the period, grouping, filter and other-accounts choices call for.
  void VisibilitaControlli();

 private:
  void Ordina(bool crescente);
};
