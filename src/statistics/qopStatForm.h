#pragma once
// The window "Analisi dati" of the cash-journal analysis (tests reach its controls here).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "statistics/qoBarraGrafici.h"
#include "statistics/qopStat.h"

class TFormpStat : public TForm {
 public:
  TFormpStat();

  QO_BARRA_GRAFICI
  TToolButton ToolButton_Codici{&ToolBar1};
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "  Dati      "
  TTabSheet TabSheet2{&PageControl1};  // "  Filtri       "
  TTabSheet TabSheet3{&PageControl1};  // "  Vari       "
  // Page "Dati".
  TLabel Label1{&TabSheet1}, Label2{&TabSheet1}, Label3{&TabSheet1};
  TDateTimePicker DateTimePicker1{&TabSheet1}, DateTimePicker2{&TabSheet1};
  TCheckBox CheckBox13{&TabSheet1};  // "Somma ai dati precedenti"
  TRadioGroup RadioGroup2{&TabSheet1};  // " Raggruppati per "
  TRadioGroup RadioGroup1{&TabSheet1};  // " Utilizzare "
  TRadioGroup RadioGroup3{&TabSheet1};  // " Grafico "
  TCheckBox CheckBox14{&TabSheet1};  // "Diff."
  TSpinEdit SpinEdit2{&TabSheet1};
  TEdit Edit2{&TabSheet1};           // the title
  TCheckBox CheckBox9{&TabSheet1};   // "crea "
  // Page "Filtri".
  TGroupBox GroupBox1{&TabSheet2};   // " Codici "
  TCheckBox CheckBox2{&GroupBox1};   // "utilizza filtro"
  TEdit Edit1{&GroupBox1};           // code pattern
  TButton Button_RicGpp{&GroupBox1};
  TCheckBox CheckBox3{&GroupBox1};   // "diversi"
  TCheckBox CheckBox8{&GroupBox1};   // "Ragguppa"
  TCheckBox CheckBox1{&GroupBox1}, CheckBox4{&GroupBox1}, CheckBox5{&GroupBox1}, CheckBox6{&GroupBox1},
      CheckBox7{&GroupBox1};         // positions 1 to 5
  TGroupBox GroupBox2{&TabSheet2};   // " Conto "
  TRadioButton RadioButton1{&GroupBox2}, RadioButton2{&GroupBox2}, RadioButton3{&GroupBox2};
  TLabel Label_Conto{&GroupBox2};
  TCheckListBox CheckListBox1{&GroupBox2};
  TCheckBox CheckBox_Per{&TabSheet2};  // "Analizzare, per ogni anno, dal"
  TSpinEdit SpinEdit_g1{&TabSheet2}, SpinEdit_m1{&TabSheet2}, SpinEdit_g2{&TabSheet2}, SpinEdit_m2{&TabSheet2};
  TLabel Label4{&TabSheet2};
  // Page "Vari".
  TRadioGroup RadioGroup4{&TabSheet3};  // " Utilizzare nei grafici  "
  TSpinEdit SpinEdit1{&TabSheet3};
  TRadioGroup RadioGroup5{&TabSheet3};  // " Ordinare per ... "
  TCheckBox CheckBox11{&TabSheet3}, CheckBox12{&TabSheet3};
  TBitBtn BitBtn4{&TabSheet3};          // "Ordina"
  TCheckBox CheckBox4aa{&TabSheet3};    // "Anno a 4 cifre"
  TCheckBox CheckBox10{&TabSheet3};     // "Dividere gli importi per il valore"
  TEdit Edit3{&TabSheet3};
  TGroupBox GroupBox_perc{&TabSheet3};
  TRadioButton RadioButton_Perc{&GroupBox_perc}, RadioButton_Imp{&GroupBox_perc};
  TEdit Edit_Perc{&GroupBox_perc};
  TBitBtn BitBtn_Perc{&GroupBox_perc};
  TCheckBox CheckBox_Escl{&GroupBox_perc};
  // The result grid and the bottom panel.
  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn3{&Panel1};  // "Elabora"
  TButton JvXPButton5{&Panel1}, JvXPButton6{&Panel1};
  TLabel Label5{&Panel1}, Label_Mov{&Panel1}, Label_Modo{&Panel1};
  TBitBtn BitBtn_Aiuto{&Panel1}, BitBtn2{&Panel1};
  TMainMenu MainMenu1{this};
  TMenuItem *Grafici1 = nullptr, *Utilita1 = nullptr;
  // The codes button's two pictures: the code list, and the tree when codes are chosen through groups.
  TImageList ImageList1{this};

  // The controls as the parameters of one analysis.
  ParametriAnalisiPnota Parametri() const;
  // "Elabora".
  void EseguiAnalisiPrimaNota();
  // Chart data of the marked rows; true when a row was written.
  bool ScriviGraficoAnalisi(bool multi);
  int PuntiPerSerieAnalisi() const;
  void Grafico(int quale);  // 0 to 5 the single charts, 6 and 7 the multiple ones
  void Ordina();
  void Escludi();
  void Stampa();
  // "~06" configurations.
  bool SalvaConfigurazione(const std::string& nome) const;
  void CaricaConfigurazione(const std::string& nome);
  // Stores the analysis preferences and the two dates (at closing).
  void SalvaPreferenze() const;

  TCorniceDialogo Cornice;
  std::string FlagColonne;

 private:
  friend struct TabellePStat;
  void AggiornaVisibilita(TObject* = nullptr);
  void AggiornaModo(TObject* = nullptr);
  void AggiornaEsclusione(TObject* = nullptr);
  void CreaTitolo(TObject* = nullptr);
  void ElaboraClick(TObject*) { EseguiAnalisiPrimaNota(); }
  void OrdinaClick(TObject*) { Ordina(); }
  void EscludiClick(TObject*) { Escludi(); }
  void MemorizzaClick(TObject*);
  void StampaClick(TObject*) { Stampa(); }
  void CodiciClick(TObject*);
  void CaricaClick(TObject*);
  void GrigliaDblClick(TObject*);
  void SchemaExit(TObject*);
  int puntiScritti_ = 0;
};
