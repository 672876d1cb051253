#pragma once
// The window "Calcolo della Rotazione del Magazzino" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "warehouse/qoPnMRot.h"

class TFormPnMRot : public TForm {
 public:
  TFormPnMRot();

  TCheckBox CheckBox2{this};  // "Analizzare l'intero anno"
  TLabel Label_Anno{this};
  TSpinEdit SpinEdit1{this};
  TLabel Label_Data{this};
  TDateTimePicker DateTimePicker1{this};
  TCheckBox CheckBox1{this};      // "Visualizzare le registrazioni di prima nota errate"
  TCheckBox CheckBox3{this};      // "Aggiornare i campi Rotazione e Giacenza dell'anagrafica"
  TCheckBox CheckBox4{this};      // "Eliminare righe nulle"
  TCheckBox CheckBox_Prod{this};  // "Non considerare i movimenti relativi alla Produzione"
  TGroupBox GroupBox1{this};      // " Visualizzare ... "
  TRadioButton RadioButton1{&GroupBox1};
  TRadioButton RadioButton2{&GroupBox1};
  TRadioButton RadioButton3{&GroupBox1};
  TRadioButton RadioButton4{&GroupBox1};
  TRadioButton RadioButton5{&GroupBox1};
  TRadioButton RadioButton6{&GroupBox1};
  TRadioButton RadioButton7{&GroupBox1};
  TCheckListBox CheckListBox1{this};
  TGroupBox GroupBox2{this};  // " Ordina "
  TButton Button_Cresc{&GroupBox2};
  TButton Button_Decr{&GroupBox2};
  TProgressBar ProgressBar1{this};
  TStringGrid JvSg{this};
  TRichEdit RichEdit1{this};  // the help note of the current column
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Calcola{&Panel1};
  TButton Button_Visualizza{&Panel1};
  TButton Button_RicPN{&Panel1};  // "Ricerca P.N."
  TButton Button_Stampa{&Panel1};
  TButton Button_log{&Panel1};    // "Storico"
  TButton Button_Help{&Panel1};
  TButton Button_Calc{&Panel1};   // the calculator
  TButton Button_Chiudi{&Panel1};
  TCorniceDialogo Cornice;

  RigheRotazione Nascosta;  // all 25 columns
  bool Risultati = false;
  std::string NotaColonna;  // the help note shown

  void PreparaGriglia(int selezionati);
  std::vector<int> ColonneScelte() const;
  void MostraColonne();
  OpzioniRotazione Opzioni() const;
  // The run of "Calcola", with the rewrite of the journal when asked.
  void Calcola();
  void Ordina(bool crescente);
  std::string TitoloStampa() const;

  void CheckBox2Click(TObject* Sender);
  void VistaClick(TObject* Sender);
  void OpzioneClick(TObject* Sender);
  void CheckListBox1ClickCheck(TObject* Sender);
  void Button_CalcolaClick(TObject* Sender);
  void Button_VisualizzaClick(TObject* Sender);
  void Button_CrescClick(TObject* Sender);
  void Button_DecrClick(TObject* Sender);
  void Button_RicPNClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_logClick(TObject* Sender);
  void Button_CalcClick(TObject* Sender);
  void RichEdit1DblClick(TObject*);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void JvSgClick(TObject* Sender);
};
