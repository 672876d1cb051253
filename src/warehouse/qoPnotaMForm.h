#pragma once
// The warehouse journal window "Prima Nota Magazzino" (tests reach its controls through this
// header).
#include <set>
#include <string>
#include <utility>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecMovMag;

class TFormPnotaM : public TForm {
 public:
  TFormPnotaM();

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Seleziona"
  TTabSheet TabSheet2{&PageControl1};  // "Visualizza"
  // "Seleziona"
  TLabel Label3{&TabSheet1};  // "Carico"
  TLabel Label4{&TabSheet1};  // "Vendita"
  TCheckBox CheckBoxT0{&TabSheet1}, CheckBoxT1{&TabSheet1}, CheckBoxT2{&TabSheet1}, CheckBoxT6{&TabSheet1};
  TCheckBox CheckBoxT3{&TabSheet1}, CheckBoxT4{&TabSheet1}, CheckBoxT5{&TabSheet1}, CheckBoxT7{&TabSheet1};
  TCheckBox CheckBox8{&TabSheet1};  // "numero da"
  TEdit Edit_NumDa{&TabSheet1}, Edit_NumA{&TabSheet1};
  TCheckBox CheckBox9{&TabSheet1};  // "data da"
  TDateTimePicker DateTimePicker1{&TabSheet1}, DateTimePicker2{&TabSheet1};
  TSpeedButton Button_ug{&TabSheet1};  // "Rende uguale la seconda data"
  TCheckBox CheckBox10{&TabSheet1};  // "Codice"
  TEdit Edit_Codice{&TabSheet1};
  TSpeedButton SpeedButton1{&TabSheet1};
  TCheckBox CheckBox11{&TabSheet1};  // "Descriz."
  TEdit Edit_Descr{&TabSheet1};
  TSpeedButton JvXPButton2{&TabSheet1};
  TCheckBox CheckBox12{&TabSheet1};  // "N. doc."
  TEdit Edit_Doc{&TabSheet1};
  TCheckBox CheckBox13{&TabSheet1};  // "Cl/Forn"
  TEdit Edit_Nome{&TabSheet1};
  TSpeedButton JvXPButton3{&TabSheet1};
  TButton Button1{&TabSheet1};  // "Tutti"
  TBitBtn BitBtn_Vis{&TabSheet1};  // "Visualizza"
  // "Visualizza"
  TRadioGroup RadioGroup1{&TabSheet2};  // " Tipo movimento " (with modification on)
  TLabel Label_Tipo{&TabSheet2};        // the kind's caption (with modification off)
  TCheckBox CheckBox1{&TabSheet2};      // "Consentire la modifica"
  TBitBtn BitBtn4{&TabSheet2};          // "Salva riga"
  TBitBtn BitBtn2{&TabSheet2};          // "Cancella riga"
  TButton JvXPButton1{&TabSheet2};      // "Larghezza colonne ottimale"
  TBitBtn BitBtn5{&TabSheet2};          // "Help"
  TLabel Label_Art{&TabSheet2};         // "Articolo: " + description
  TCheckBox CheckBox16{&TabSheet2};     // help note shown
  TRichEdit RichEdit_Nota{&TabSheet2};
  // The journal
  TScrollBar ScrollBar1{this};
  TStringGrid JvSg{this};
  // Bottom bar
  TPanel Panel1{this};
  TLabel Label_Pos{&Panel1};
  TLabel Label_Anno{&Panel1};  // "Anno"
  TSpinEdit SpinEdit_Anno{&Panel1};
  TBitBtn BitBtn3{&Panel1};  // "Aggiorna"
  TBitBtn BitBtn1{&Panel1};  // "Chiudi"

  // State of one opening.
  int32_t NumMovimenti = 0;
  int32_t Chiave1 = 0, Chiave2 = 0;
  bool NoRicarica = false;  // the window moves the scroll bar itself
  // The cells (column, row) the user typed into since the page was shown: their figures are read
  // as typed at the save, even when the text is the one shown.
  std::set<std::pair<int, int>> CelleDigitate;

  TCheckBox* CasellaTipo(int tipo);

  void BitBtn3Click(TObject* Sender);
  void ScrollBar1Change(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void JvSgDblClick(TObject* Sender);
  void JvSgKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvSgSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void Label3Click(TObject* Sender);
  void Label4Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void CheckBox8Click(TObject* Sender);
  void Button_ugClick(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void JvXPButton2Click(TObject* Sender);
  void JvXPButton3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void CheckBox16Click(TObject* Sender);
  void Label6DblClick(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void FormResize(TObject* Sender);
};
