#pragma once
// The window "Dati Riepilogo" (tests reach its controls through this header).
#include <string>

#include "transfers/qoRiepDt.h"

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRiepDt : public TForm {
 public:
  TFormRiepDt();

  TLabel Label_Doc{this};            // "Documenti:", then the kind's short name
  TSpinEdit SpinEdit_Anno{this};
  TLabel Label_Anno{this};           // "anno"
  TPanel Panel_Intervallo{this};     // the three range choices
  TRadioButton RadioButton_Tutti{&Panel_Intervallo};   // "tutti"
  TRadioButton RadioButton_DaN{&Panel_Intervallo};     // "da N."
  TRadioButton RadioButton_DaData{&Panel_Intervallo};  // "da data"
  TSpinEdit SpinEdit_Da{this};
  TButton Button_Uno{this};          // puts 1 into "da N."
  TLabel Label_AN{this};             // "a N."
  TSpinEdit SpinEdit_A{this};
  TLabel Label_10{this}, Label_30{this}, Label_100{this}, Label_300{this};
  TDateTimePicker DateTimePicker1{this};
  TLabel Label_AData{this};          // "a data"
  TDateTimePicker DateTimePicker2{this};
  TLabel Label_Oggi{this}, Label_Mese{this}, Label_AnnoData{this};
  TLabel Label_T1{this}, Label_T2{this}, Label_T3{this}, Label_T4{this};
  TRadioGroup RadioGroup_Stampati{this};   // " Stampati "
  TRadioGroup RadioGroup_Incassati{this};  // " Incassati "
  TRadioGroup RadioGroup_Scaricati{this};  // " Scaricati "
  TRadioGroup RadioGroup_Boll{this};       // " Bollettario "
  TRadioGroup RadioGroup_Esportati{this};  // " Esportati "
  TCheckBox CheckBox_Modifica{this};       // "Consenti Modifica"
  TCheckBox CheckBox_Fase{this};           // "Fase"
  TEdit Edit_Fase{this};
  TButton Button_Fase{this};
  TLabel Label_Fase{this};
  TButton Button_Default{this};            // "Salva in default"
  TCheckBox CheckBox_Dettaglio{this};      // "Elenca anche il dettaglio dei documenti"
  TCheckBox CheckBox_Categoria{this};      // "Riepilogo x Cat. Merceologica"
  TGroupBox GroupBox_Sel{this};            // "Seleziona i documenti ... "
  TCheckBox CheckBox_Testo{&GroupBox_Sel};  // "che contengono:"
  TComboBox ComboBox_Testo{&GroupBox_Sel};
  TButton Button_Cerca{&GroupBox_Sel};
  TCheckBox CheckBox_Qualsiasi{&GroupBox_Sel};  // "su qualsiasi dato"
  TCheckBox CheckBox_Altri{&GroupBox_Sel};      // "Altri ..."
  TRadioButton RadioButton_Inc{&GroupBox_Sel};     // "Incassati" / "Pagati"
  TRadioButton RadioButton_NonInc{&GroupBox_Sel};  // "NON incassati" / "NON pagati"
  TLabel Label_Dal{&GroupBox_Sel};              // "nel periodo dal "
  TDateTimePicker DateTimePicker3{&GroupBox_Sel};
  TLabel Label_Al{&GroupBox_Sel};               // " al" / "prima del"
  TDateTimePicker DateTimePicker4{&GroupBox_Sel};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Memorizza{&Panel1};  // stores a configuration
  TButton Button_Carica{&Panel1};     // loads a configuration
  TBitBtn BitBtn_Ok{&Panel1};
  TBitBtn BitBtn_Annulla{&Panel1};
  TBitBtn BitBtn_Aiuto{&Panel1};

  // Sets the window up for the current kind and the mode.
  void Inizializza(int modo);
  // The range defaults, when the working year, kind or series changed since the last ones.
  void CalcolaDefault();
  void MostraIntervallo(TObject* Sender = nullptr);
  void AggiornaOpzioni(TObject* Sender = nullptr);
  void SpinEdit_AnnoChange(TObject* Sender);
  void RadioGroup_BollClick(TObject* Sender);
  void ComboBox_TestoChange(TObject* Sender);
  void Button_UnoClick(TObject* Sender);
  void Button_FaseClick(TObject* Sender);
  void Edit_FaseExit(TObject* Sender);
  void Button_CercaClick(TObject* Sender);
  void Button_DefaultClick(TObject* Sender);
  void Button_MemorizzaClick(TObject* Sender);
  void Button_CaricaClick(TObject* Sender);
  void CheckBox_DettaglioClick(TObject* Sender);
  void CheckBox_CategoriaClick(TObject* Sender);
  void Collegamento(int n);     // the links " 10 " to " 300 "
  void Trimestre(int t);        // " 1 tr" to " 4 tr"
  void DataOggi(TObject* Sender);
  void DataMese(TObject* Sender);
  void DataAnno(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);

  void SalvaConfigurazione(const std::string& file);
  void CaricaConfigurazione(const std::string& file);
  // The outputs of "OK".
  void LeggiUscite(RecParametriRiepilogo& p);

  int Modo = 1;
  bool Fattura = false;   // kinds 1 and 5
  bool Confermato = false;

  TCorniceDialogo Cornice;
};
