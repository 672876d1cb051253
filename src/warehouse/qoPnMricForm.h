#pragma once
// The warehouse journal search "Prima Nota Magazzino - Ricerca" (tests reach its controls through
// this header).
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "warehouse/qoPnMFiltri.h"

class TFormPnMric : public TForm {
 public:
  TFormPnMric();

  // Bottom bar under the grid
  TPanel Panel1{this};
  TBitBtn BitBtn8{&Panel1};       // "Ordina"
  TSpeedButton Button_trov{&Panel1}, Button_succ{&Panel1};
  TButton Button_Mod{&Panel1};    // "Modifica Reg."
  TSpeedButton Button_calc{&Panel1};
  TLabel Label_Ris{&Panel1};      // the result line
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Totali"
  TTabSheet TabSheet2{&PageControl1};  // "Seleziona"
  TTabSheet TabSheet3{&PageControl1};  // "Stampa"
  // "Totali"
  TGroupBox GroupBox1{&TabSheet1};  // " Carico (acquisti) con ... "
  TGroupBox GroupBox2{&TabSheet1};  // " Scarico (Vendite) con ... "
  TGroupBox GroupBox3{&TabSheet1};  // " Totali "
  TGroupBox GroupBox4{&TabSheet1};  // " Analisi dei risultati "
  TStringGrid StringGrid_Car{&GroupBox1}, StringGrid_Ven{&GroupBox2}, StringGrid_Tot{&GroupBox3};
  TLabel Label_Prod6{&GroupBox3}, Label_Prod7{&GroupBox3};
  TLabel Label_Utile{&GroupBox4}, Label_Medio{&GroupBox4};
  TLabel Label_Sconto{&GroupBox4}, Label_Ricarico{&GroupBox4};
  TCheckBox CheckBox29{&GroupBox4};
  TBitBtn BitBtn3{&TabSheet1};  // "Chiudi"
  // "Seleziona"
  TLabel Label1{&TabSheet2};  // "da data"
  TDateTimePicker DateTimePicker1{&TabSheet2};
  TLabel Label2{&TabSheet2};  // " a "
  TDateTimePicker DateTimePicker2{&TabSheet2};
  TSpeedButton Button_inz{&TabSheet2}, Button_ug{&TabSheet2};
  TLabel Label_t1{&TabSheet2}, Label_t2{&TabSheet2}, Label_t3{&TabSheet2}, Label_t4{&TabSheet2};
  TLabel Label7_gg{&TabSheet2}, Label7_mm{&TabSheet2}, Label7_aa{&TabSheet2};
  TCheckBox CheckBox8{&TabSheet2};  // "da numero"
  TSpinEdit SpinEdit2{&TabSheet2};
  TLabel Label5{&TabSheet2};  // "a num."
  TSpinEdit SpinEdit3{&TabSheet2};
  TLabel Label3{&TabSheet2};  // "Carico/Acquisto"
  TCheckBox CheckBox_ttAcqu{&TabSheet2};
  TCheckBox CheckBox2{&TabSheet2}, CheckBox3{&TabSheet2}, CheckBox4{&TabSheet2}, CheckBox22{&TabSheet2};
  TLabel Label4{&TabSheet2};  // "Scarico/Vendita"
  TCheckBox CheckBox_ttVend{&TabSheet2};
  TCheckBox CheckBox5{&TabSheet2}, CheckBox6{&TabSheet2}, CheckBox7{&TabSheet2}, CheckBox23{&TabSheet2};
  TCheckBox CheckBox_idz{&TabSheet2};
  TRadioGroup RadioGroup1{&TabSheet2};  // " Seleziona "
  TCheckBox CheckBox10{&TabSheet2}, CheckBox11{&TabSheet2}, CheckBox12{&TabSheet2};
  TComboBox ComboBox1{&TabSheet2}, ComboBox2{&TabSheet2}, ComboBox3{&TabSheet2};
  TEdit Edit1{&TabSheet2}, Edit2{&TabSheet2}, Edit3{&TabSheet2};
  TSpeedButton SpeedButton1{&TabSheet2}, SpeedButton2{&TabSheet2}, SpeedButton3{&TabSheet2};
  TCheckBox CheckBox1{&TabSheet2}, CheckBox9{&TabSheet2}, CheckBox13{&TabSheet2};    // "inizia"
  TCheckBox CheckBox17{&TabSheet2}, CheckBox18{&TabSheet2}, CheckBox19{&TabSheet2};  // "contiene"
  TCheckBox CheckBox26{&TabSheet2}, CheckBox27{&TabSheet2}, CheckBox28{&TabSheet2};  // "non"
  TCheckBox CheckBox21{&TabSheet2};  // "raggruppa per ..."
  TComboBox ComboBox4{&TabSheet2};
  TCheckBox CheckBox25{&TabSheet2};  // "Separa i movimenti"
  TCheckBox CheckBox30{&TabSheet2};  // "Elenca dati raggruppati"
  TBitBtn BitBtn2{&TabSheet2};       // "Ricerca"
  TSpeedButton JvXPButton5{&TabSheet2}, JvXPButton6{&TabSheet2};
  TBitBtn BitBtn6{&TabSheet2};  // "Help"
  TBitBtn BitBtn1{&TabSheet2};  // "Chiudi"
  TCheckBox CheckBox24{&TabSheet2};  // the help note shown (hidden)
  // "Stampa"
  TLabel Label_Sel{&TabSheet3};
  TCheckListBox CheckListBox1{&TabSheet3};
  TLabel Label_Car{&TabSheet3};  // "Carattere di stampa"
  TSpinEdit SpinEdit1{&TabSheet3};
  TCheckBox CheckBox20{&TabSheet3};  // "Stampa solo le prime"
  TSpinEdit SpinEdit4{&TabSheet3};
  TLabel Label_Righe{&TabSheet3};  // "righe"
  TLabel Label_Tot{&TabSheet3};    // "Totali:"
  TCheckBox CheckBox14{&TabSheet3}, CheckBox15{&TabSheet3}, CheckBox16{&TabSheet3};
  TCheckBox CheckBox31{&TabSheet3};
  TBitBtn BitBtn4{&TabSheet3};  // "Stampa"
  TBitBtn BitBtn5{&TabSheet3};  // "Chiudi"
  // Help note beside the grid, and the grid
  TRichEdit RichEdit1{this};
  TStringGrid JvSg{this};

  // State of one opening.
  std::string PresetCodice, PresetNome;
  bool Recenti = false;
  int Trovate = 0;            // rows of the last search
  bool ModificaAbilitata = true;  // off for good after a grouped search
  bool Raggruppata = false;   // the last search grouped its rows
  CondizioniPnM Cond;         // the conditions of the last search
  // Per listed row: the row sums the quantities of several kinds, already signed.
  std::vector<char> RigheNette;

  TCheckBox* CasellaTipo(int tipo);
  TCheckBox* CasellaFiltro(int i);
  TComboBox* ListaFiltro(int i);
  TEdit* TestoFiltro(int i);
  TSpeedButton* BottoneFiltro(int i);
  TCheckBox* IniziaFiltro(int i);
  TCheckBox* ContieneFiltro(int i);
  TCheckBox* NonFiltro(int i);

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
  void CheckBox8Click(TObject* Sender);
  void CheckBox21Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void RichEdit1DblClick(TObject* Sender);
  void CheckBox24Click(TObject* Sender);
  void FormShow(TObject* Sender);
};
