#pragma once
// The window of the statement batch (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class RecArchivio;

class TFormStEstC : public TForm {
 public:
  TFormStEstC();

  TRadioGroup RadioGroup4{this};  // all operations or a selection
  TGroupBox GroupBox1{this};      // the selection
  TRadioButton RadioButton1{&GroupBox1};   // "intero  Estratto Conto"
  TRadioButton RadioButton1b{&GroupBox1};  // "alla data odierna "
  TRadioButton RadioButton2{&GroupBox1};   // "da data ..."
  TDateTimePicker DateTimePicker1{&GroupBox1};
  TLabel Label1{&GroupBox1};  // "a data"
  TDateTimePicker DateTimePicker2{&GroupBox1};
  TRadioButton RadioButton3{&GroupBox1};  // "fino alla data ..."
  TDateTimePicker DateTimePicker3{&GroupBox1};
  TCheckBox CheckBox1{&GroupBox1};  // "riporta saldo precedente"
  TRadioGroup RadioGroup3{&GroupBox1};  // " movimenti ... "
  TLabel Label_descr{&GroupBox1};       // "descrizione da ricercare"
  TEdit Edit3{&GroupBox1};
  TGroupBox GroupBox_Boll{&GroupBox1};  // " Bollettari da considerare "
  TCheckBox CheckBox_boll{&GroupBox_Boll};  // "Tutti"
  TCheckListBox CheckListBox_Boll{&GroupBox_Boll};
  TCheckBox CheckBox2{&GroupBox1};       // open items
  TCheckBox CheckBox_saldo{&GroupBox1};  // "Ridistribuire l'eventuale saldo finale"
  TLabel Label_ab{&GroupBox1};           // "Max abbuono da considerare"
  TEdit Edit4{&GroupBox1};
  TRadioGroup RadioGroup1{this};  // " Considera solo gli estratti conto:  "
  TEdit Edit1{this};              // "con saldo minore di ..."
  TEdit Edit2{this};              // "con saldo Maggiore di ..."
  TCheckBox CheckBox3{this};      // "Stampa più E/C sulla stessa pagina"
  TCheckBox CheckBox4{this};      // "Visualizza anche le singole operazioni degli E/C"
  TLabel Label3{this};            // "* * * Cancella e/c * * *"
  TLabel Label2{this};            // carries the print font; never shown
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn JvXPButton5{&Panel1n};  // store a configuration
  TBitBtn JvXPButton6{&Panel1n};  // load one
  TBitBtn BitBtn1{&Panel1n};      // run
  TBitBtn BitBtn2{&Panel1n};      // "Annulla"
  TBitBtn BitBtn3{&Panel1n};      // help
  TPrintDialog PrintDialog1;

  int Operazione = 0;  // 0 print, 1 view, 2 summary, 3 delete, 4 PDF
  RecArchivio* Archivio = nullptr;
  bool PiuElementi = false;  // more than one element selected
  std::string PaginaGuida;

  void BitBtn1Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn3Click(TObject*);
  void JvXPButton5Click(TObject*);
  void JvXPButton6Click(TObject*);
  void RadioButton1Click(TObject*);
  void CheckBox2Click(TObject*);
  void RadioGroup1Click(TObject*);
  void RadioGroup4Click(TObject*);
  void Edit1Exit(TObject*);
  void Edit2Exit(TObject*);
  void Edit4Exit(TObject*);
  void FormShow(TObject*);

  bool ModoSelezione() const { return RadioGroup4.ItemIndex == 1; }

  TCorniceDialogo Cornice;
};
