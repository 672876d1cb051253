/*
 * Holds a whole window in one object: the controls are member objects, each given the address of
 * its container, and the event handlers and the values of one opening sit beside them. The print
 * and settings functions take the form by reference and work on these public members directly. A
 * choice made on the "Stampa" sheet therefore reaches the printer straight from its control, and
 * renaming a member here also touches that code.
 */
#pragma once
// The current-quantity movements viewer "Visualizza i movimenti relativi alla Quantità Attuale"
// (tests reach its controls through this header).
#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "warehouse/qoPnMFiltri.h"

// C++ builds members in declaration order and destroys them in reverse. A container must therefore
// stay above the controls that take its address: PageControl1, then TabSheet1, then GroupBox1,
// then StringGrid_Car.
class TFormPnMqta : public TForm {
 public:
  TFormPnMqta();

  // Bottom bar under the grid
  TPanel Panel1{this};
  TBitBtn BitBtn8{&Panel1};  // "Ordina"
  TSpeedButton Button_trov{&Panel1}, Button_succ{&Panel1};
  TButton Button_Mod{&Panel1};  // "Modifica Mov."
  TSpeedButton Button_calc{&Panel1};
  TLabel Label_Ris{&Panel1};
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Totali"
  TTabSheet TabSheet2{&PageControl1};  // "Seleziona"
  TTabSheet TabSheet3{&PageControl1};  // "Stampa"
  // "Totali"
  TGroupBox GroupBox1{&TabSheet1};  // " Carico (acquisti) con ... "
  TGroupBox GroupBox2{&TabSheet1};  // " Scarico (Vendite) con ... "
  TGroupBox GroupBox5{&TabSheet1};  // " Modifiche articolo "
  TGroupBox GroupBox3{&TabSheet1};  // " Totali "
  TGroupBox GroupBox4{&TabSheet1};  // the average unloaded quantity
  TStringGrid StringGrid_Car{&GroupBox1}, StringGrid_Ven{&GroupBox2}, StringGrid_Mod{&GroupBox5};
  TStringGrid StringGrid_Tot{&GroupBox3};
  // The captions of these two labels are copied as they stand into the printed totals, so they
  // must be up to date before the print starts.
  TLabel Label_Media{&GroupBox4}, Label_Periodo{&GroupBox4};
  TLabel Label_Prod6{&GroupBox4}, Label_Prod7{&GroupBox4};
  TCheckBox CheckBox29{&GroupBox4};
  TBitBtn BitBtn3{&TabSheet1};  // "Chiudi"
  // "Seleziona"
  TLabel Label1{&TabSheet2};
  TDateTimePicker DateTimePicker1{&TabSheet2};
  TLabel Label2{&TabSheet2};
  TDateTimePicker DateTimePicker2{&TabSheet2};
  TSpeedButton Button_inz{&TabSheet2}, Button_ug{&TabSheet2};
  TLabel Label_t1{&TabSheet2}, Label_t2{&TabSheet2}, Label_t3{&TabSheet2}, Label_t4{&TabSheet2};
  TLabel Label7_gg{&TabSheet2}, Label7_mm{&TabSheet2}, Label7_aa{&TabSheet2};
  TCheckBox CheckBox8{&TabSheet2};
  TSpinEdit SpinEdit2{&TabSheet2};
  TLabel Label5{&TabSheet2};
  TSpinEdit SpinEdit3{&TabSheet2};
  TLabel Label3{&TabSheet2};  // "Carico/Acquisto"
  TCheckBox CheckBox_ttAcqu{&TabSheet2};
  TCheckBox CheckBox2{&TabSheet2}, CheckBox3{&TabSheet2}, CheckBox4{&TabSheet2}, CheckBox22{&TabSheet2};
  TLabel Label4{&TabSheet2};  // "Scarico/Vendita"
  TCheckBox CheckBox_ttVend{&TabSheet2};
  TCheckBox CheckBox5{&TabSheet2}, CheckBox6{&TabSheet2}, CheckBox7{&TabSheet2}, CheckBox23{&TabSheet2};
  TLabel Label6{&TabSheet2};  // "Inserimento/Modifica Articolo"
  // Saved with the two "tutti" boxes and CheckBox24, 32, 33 and 34 in the last group of the
  // settings file.
  TCheckBox CheckBox35{&TabSheet2};
  TCheckBox CheckBox24{&TabSheet2}, CheckBox32{&TabSheet2}, CheckBox33{&TabSheet2}, CheckBox34{&TabSheet2};
  TRadioGroup RadioGroup1{&TabSheet2};
  TCheckBox CheckBox10{&TabSheet2}, CheckBox11{&TabSheet2}, CheckBox12{&TabSheet2};
  TComboBox ComboBox1{&TabSheet2}, ComboBox2{&TabSheet2}, ComboBox3{&TabSheet2};
  TEdit Edit1{&TabSheet2}, Edit2{&TabSheet2}, Edit3{&TabSheet2};
  TSpeedButton SpeedButton1{&TabSheet2}, SpeedButton2{&TabSheet2}, SpeedButton3{&TabSheet2};
  TCheckBox CheckBox1{&TabSheet2}, CheckBox9{&TabSheet2}, CheckBox13{&TabSheet2};
  TCheckBox CheckBox17{&TabSheet2}, CheckBox18{&TabSheet2}, CheckBox19{&TabSheet2};
  TCheckBox CheckBox26{&TabSheet2}, CheckBox27{&TabSheet2}, CheckBox28{&TabSheet2};
  TCheckBox CheckBox21{&TabSheet2};
  TComboBox ComboBox4{&TabSheet2};
  TCheckBox CheckBox25{&TabSheet2};
  TCheckBox CheckBox30{&TabSheet2};
  TBitBtn BitBtn2{&TabSheet2};  // "Ricerca"
  TSpeedButton JvXPButton5{&TabSheet2}, JvXPButton6{&TabSheet2};
  TBitBtn BitBtn6{&TabSheet2};  // "Help"
  TBitBtn BitBtn1{&TabSheet2};  // "Chiudi"
  // "Stampa"
  TLabel Label_Sel{&TabSheet3};
  // One entry for each grid column; the print turns the ticks into a string of S and N in the same
  // order.
  TCheckListBox CheckListBox1{&TabSheet3};
  TLabel Label_Car{&TabSheet3};
  // Font size of the print, put in the shared text size just while the grid is printing.
  TSpinEdit SpinEdit1{&TabSheet3};
  TCheckBox CheckBox20{&TabSheet3};
  // Last row to print, used when CheckBox20 is ticked; otherwise Trovati sets the end.
  TSpinEdit SpinEdit4{&TabSheet3};
  TLabel Label_Righe{&TabSheet3};
  // Adds the totals by kind and their sums below the printed grid, independently of CheckBox16.
  TCheckBox CheckBox14{&TabSheet3};  // "Stampare i Totali"
  TCheckBox CheckBox16{&TabSheet3};  // "Stampare la Quantità Media Scaricata"
  TBitBtn BitBtn4{&TabSheet3};  // "Stampa"
  TBitBtn BitBtn5{&TabSheet3};  // "Chiudi"
  TStringGrid JvSg{this};

  // State of one opening.
  std::string PresetCodice, PresetNome;
  bool Recenti = false;
  // Last grid row that the print takes when no limit is set, so it must match the rows really
  // filled.
  int Trovati = 0;
  CondizioniPnM Cond;

  TCheckBox* CasellaTipo(int tipo);
  TCheckBox* CasellaFiltro(int i);
  TComboBox* ListaFiltro(int i);
  TEdit* TestoFiltro(int i);
  TSpeedButton* BottoneFiltro(int i);
  TCheckBox* IniziaFiltro(int i);
  TCheckBox* ContieneFiltro(int i);
  TCheckBox* NonFiltro(int i);

  // The handlers share one signature so that a method can serve several controls by comparing
  // Sender with their addresses. SpeedButton2 and SpeedButton3, for instance, have no handler of
  // their own in this class.
  void BitBtn2Click(TObject* Sender);
  void BitBtn8Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void Button_ModClick(TObject* Sender);
  void Button_calcClick(TObject* Sender);
  void Button_trovClick(TObject* Sender);
  void Button_succClick(TObject* Sender);
  void JvXPButton5Click(TObject* Sender);
  void JvXPButton6Click(TObject* Sender);
  void Button_inzClick(TObject* Sender);
  void Button_ugClick(TObject* Sender);
  void Label_t1Click(TObject* Sender);
  void Label7_ggClick(TObject* Sender);
  void Label3Click(TObject* Sender);
  void Label4Click(TObject* Sender);
  void Label6Click(TObject* Sender);
  void CheckBox8Click(TObject* Sender);
  void CheckBox21Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
};
