#pragma once
// The cash-journal search window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the result grid.
enum ColonnaRicerca { crData, crCodice, crAnnotazione, crEntrate, crUscite, crSaldo, crProgressivo, crOrdinale,
                      kColonneRicerca };

class TFormpRicerc : public TForm {
 public:
  TFormpRicerc();

  // Top panel: account, period, criteria, result tools.
  TPanel Panel1{this};
  TLabel Label1{&Panel1};  // "sul conto"
  TComboBox ComboBox1{&Panel1};
  TRadioButton RadioButton_anno{&Panel1};
  TSpinEdit SpinEdit_anno{&Panel1};
  TRadioButton RadioButton_dal{&Panel1};
  TDateTimePicker DateTimePicker_dal{&Panel1};
  TLabel Label_al{&Panel1};
  TDateTimePicker DateTimePicker_al{&Panel1};
  TLabel Label_t1{&Panel1}, Label_t2{&Panel1}, Label_t3{&Panel1}, Label_t4{&Panel1};
  TLabel Label7_gg{&Panel1}, Label7_mm{&Panel1}, Label7_aa{&Panel1};

  TGroupBox GroupBox1{&Panel1};  // " Ricercare per ..."
  TCheckBox CheckBox1{&GroupBox1};  // "Codice"
  TEdit Edit1{&GroupBox1};
  TBitBtn BitBtn4{&GroupBox1};  // "Codici"
  TButton Button_RicGpp{&GroupBox1};
  TCheckBox CheckBox2{&GroupBox1};  // "Descrizione codice"
  TEdit Edit2{&GroupBox1};
  TCheckBox CheckBox3{&GroupBox1};  // "Annotazione"
  TEdit Edit3{&GroupBox1};
  TCheckBox CheckBox_np{&GroupBox1};  // "N.Prog."
  TEdit Edit_np{&GroupBox1};
  TCheckBox CheckBox5{&GroupBox1};  // "Diversi"
  TBitBtn BitBtn2{&GroupBox1};      // "Stampa"
  TCheckBox CheckBox4{&GroupBox1};  // "Stampa totali"

  TGroupBox GroupBox2{&Panel1};  // " Raggruppa per "
  TSpeedButton SpeedButton5{&GroupBox2}, SpeedButton6{&GroupBox2}, SpeedButton7{&GroupBox2};
  TGroupBox GroupBox3{&Panel1};  // " Somma riga "
  TCheckBox CheckBox_Somma{&GroupBox3};
  TEdit Edit_Somma{&GroupBox3};
  TSpeedButton SpeedButton3{&GroupBox3};
  TGroupBox GroupBox4{&Panel1};  // " Elimina cod. "
  TEdit Edit_ElCod{&GroupBox4};
  TSpeedButton SpeedButton4{&GroupBox4};
  TGroupBox GroupBox5{&Panel1};  // " Copia negli appunti "
  TButton Button_copyRiga{&GroupBox5}, Button_copyAll{&GroupBox5}, Button_AggAll{&GroupBox5},
      Button_AggRiga{&GroupBox5};
  TButton Button_calc{&Panel1}, Button_trov{&Panel1}, Button_succ{&Panel1}, JvXPButton6{&Panel1};

  // Bottom panel.
  TPanel Panel2{this};
  TLabel Label4{&Panel2};  // rows found
  TLabel Label2{&Panel2};  // average balance
  TSpeedButton SpeedButton1{&Panel2};  // "Ordina colonna"
  TSpeedButton SpeedButton2{&Panel2};  // "Nascondi riga"
  TBitBtn BitBtn1{&Panel2};            // "Ricerca"
  TBitBtn BitBtn3{&Panel2};            // "Chiudi"
  TBitBtn BitBtn5{&Panel2};            // help
  TButton Button_Sch{&Panel2};         // "Scheda"
  TButton JvXPButton5{&Panel2};

  TStringGrid JvSg{this};

  TCorniceDialogo Cornice;

  void FormResize(TObject*);
  void FormShow(TObject*);
  void PeriodoClick(TObject*);
  void RadioButton_dalClick(TObject*);
  void TrimestreClick(TObject*);
  void OggiClick(TObject*);
  void CriterioChange(TObject*);
  void Edit1Exit(TObject*);
  void Edit1DblClick(TObject*);
  void BitBtn4Click(TObject*);
  void Button_RicGppClick(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn5Click(TObject*);
  void Button_SchClick(TObject*);
  void Button_calcClick(TObject*);
  void Button_trovClick(TObject*);
  void Button_succClick(TObject*);
  void SpeedButton3Click(TObject*);
  void ConfigurazioneClick(TObject*);
  void RaggruppaClick(TObject*);
  void SpeedButton1Click(TObject*);
  void SpeedButton2Click(TObject*);
  void SpeedButton4Click(TObject*);
  void Edit_ElCodExit(TObject*);
  void Edit_ElCodDblClick(TObject*);
  void CopiaAppuntiClick(TObject*);
  void BitBtn2Click(TObject*);
  void ComboBox1Change(TObject*);
  void JvSgClick(TObject*);
  void JvSgMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);

  // The period controls for the "anno" or "dal ..." choice.
  void VisibilitaPeriodo();
  // The three result group boxes.
  void MostraGruppiRisultato(bool mostra);
  // Today's day, month and year on the quick-period labels.
  void ScriviEtichetteOggi();
};
