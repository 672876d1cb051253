#pragma once
// The window "Analisi Fatturato" of the turnover analysis (tests reach its controls here).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "statistics/qoBarraGrafici.h"
#include "statistics/qoStatFatt.h"

// One category group: "tutte", "una sola cat. " with its combo, "solo le categorie elencate" with
// its edit box, "diverso".
struct GruppoCategorieFatt {
  TGroupBox* Gruppo;
  TRadioButton *Tutte, *Una, *Elencate;
  TComboBox* Combo;
  TEdit* Lista;
  TCheckBox* Diverso;
};

class TFormvStatisFatt : public TForm {
 public:
  TFormvStatisFatt();

  QO_BARRA_GRAFICI
  TToolButton ToolButton_Calcolatrice{&ToolBar1}, ToolButton_Chiudi{&ToolBar1};
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "  Dati      "
  TTabSheet TabSheet2{&PageControl1};  // "Filtri         "
  TTabSheet TabSheet3{&PageControl1};  // "  Vari       "
  TTabSheet TabSheet4{&PageControl1};  // "Clienti"
  TTabSheet TabSheet5{&PageControl1};  // "Prodotti"
  // Page "Dati".
  TLabel Label1{&TabSheet1}, Label2{&TabSheet1}, Label3{&TabSheet1}, Label8{&TabSheet1};
  TDateTimePicker DateTimePicker1{&TabSheet1}, DateTimePicker2{&TabSheet1};
  TCheckBox CheckBox13{&TabSheet1};  // "Somma ai dati precedenti"
  TEdit Edit2{&TabSheet1};           // the title
  TCheckBox CheckBox9{&TabSheet1};   // "crea "
  TCheckBox CheckBox14{&TabSheet1};  // "utilizza categorie"
  TComboBox ComboBox8{&TabSheet1};   // "Raggruppati per:"
  TGroupBox GroupBox_Boll{&TabSheet1};
  TCheckListBox CheckListBox_Boll{&GroupBox_Boll};
  // Page "Filtri".
  TRadioGroup RadioGroup3{&TabSheet2};  // " Grafico "
  TCheckBox CheckBox1{&TabSheet2};      // "Diff."
  TSpinEdit SpinEdit2{&TabSheet2};
  TRadioGroup RadioGroup1{&TabSheet2};  // " Utilizzare il ..."
  TRadioGroup RadioGroup2{&TabSheet2};  // " calcolando ... "
  TGroupBox GroupBox1{&TabSheet2};      // " Selezionare solo ... "
  TLabel Label9_art{&GroupBox1};
  TCheckBox CheckBox21_cod{&GroupBox1}, CheckBox21_des{&GroupBox1};
  TEdit Edit1_cod{&GroupBox1}, Edit1_des{&GroupBox1};
  TButton SpeedButton1_cod{&GroupBox1}, SpeedButton1_des{&GroupBox1};
  TCheckBox CheckBox22{&GroupBox1}, CheckBox23{&GroupBox1}, CheckBox24{&GroupBox1}, CheckBox25{&GroupBox1};
  TEdit Edit4{&GroupBox1}, Edit5{&GroupBox1}, Edit6{&GroupBox1}, Edit7{&GroupBox1};
  TButton JvXPButton1{&GroupBox1}, JvXPButton2{&GroupBox1};
  TCheckBox CheckBox26{&GroupBox1}, CheckBox27{&GroupBox1}, CheckBox28{&GroupBox1}, CheckBoxDiverso{&GroupBox1};
  TCheckBox CheckBox_Per{&GroupBox1};  // "Analizzare dal"
  TSpinEdit SpinEdit_g1{&GroupBox1}, SpinEdit_m1{&GroupBox1}, SpinEdit_g2{&GroupBox1}, SpinEdit_m2{&GroupBox1};
  TLabel Label10{&GroupBox1};
  // Page "Vari".
  TRadioGroup RadioGroup4{&TabSheet3};  // " Utilizzare nei grafici  "
  TSpinEdit SpinEdit1{&TabSheet3};
  TCheckBox CheckBox10{&TabSheet3};     // "Dividere gli importi per il valore"
  TCheckBox CheckBox_Conv{&TabSheet3};  // "Convertire da Lire a Euro se magg. di"
  TEdit Edit_Imp{&TabSheet3};
  TRadioGroup RadioGroup5{&TabSheet3};  // " Ordinare per ... "
  TCheckBox CheckBox11{&TabSheet3}, CheckBox12{&TabSheet3};
  TBitBtn BitBtn4{&TabSheet3};          // "Ordina"
  TCheckBox CheckBox8{&TabSheet3};      // "Etichette con codice"
  TCheckBox CheckBox4aa{&TabSheet3};    // "Anno a 4 cifre"
  TCheckBox CheckBox_null{&TabSheet3};  // "Elimina le righe nulle"
  TGroupBox GroupBox_perc{&TabSheet3};
  TRadioButton RadioButton_Perc{&GroupBox_perc}, RadioButton_Imp{&GroupBox_perc};
  TEdit Edit_Perc{&GroupBox_perc};
  TBitBtn BitBtn_Perc{&GroupBox_perc};
  TCheckBox CheckBox_Escl{&GroupBox_perc};
  // Page "Clienti".
  TLabel Label11{&TabSheet4};
  TComboBox ComboBox9{&TabSheet4};
  TGroupBox GroupBox7{&TabSheet4}, GroupBox8{&TabSheet4}, GroupBox9{&TabSheet4};
  TRadioButton RadioButton15{&GroupBox7}, RadioButton16{&GroupBox7}, RadioButton17{&GroupBox7};
  TComboBox ComboBox1{&GroupBox7};
  TEdit Edit12{&GroupBox7};
  TCheckBox CheckBoxa15{&GroupBox7};
  TRadioButton RadioButton18{&GroupBox8}, RadioButton19{&GroupBox8}, RadioButton20{&GroupBox8};
  TComboBox ComboBox2{&GroupBox8};
  TEdit Edit13{&GroupBox8};
  TCheckBox CheckBoxa18{&GroupBox8};
  TRadioButton RadioButton21{&GroupBox9}, RadioButton22{&GroupBox9}, RadioButton23{&GroupBox9};
  TComboBox ComboBox3{&GroupBox9};
  TEdit Edit14{&GroupBox9};
  TCheckBox CheckBoxa21{&GroupBox9};
  // Page "Prodotti".
  TLabel Label9{&TabSheet5};
  TGroupBox GroupBox3{&TabSheet5}, GroupBox4{&TabSheet5}, GroupBox5{&TabSheet5}, GroupBox6{&TabSheet5};
  TRadioButton RadioButton3{&GroupBox3}, RadioButton4{&GroupBox3}, RadioButton5{&GroupBox3};
  TComboBox ComboBox4{&GroupBox3};
  TEdit Edit8{&GroupBox3};
  TCheckBox CheckBoxa3{&GroupBox3};
  TRadioButton RadioButton6{&GroupBox4}, RadioButton7{&GroupBox4}, RadioButton8{&GroupBox4};
  TComboBox ComboBox5{&GroupBox4};
  TEdit Edit9{&GroupBox4};
  TCheckBox CheckBoxa6{&GroupBox4};
  TRadioButton RadioButton9{&GroupBox5}, RadioButton10{&GroupBox5}, RadioButton11{&GroupBox5};
  TComboBox ComboBox6{&GroupBox5};
  TEdit Edit10{&GroupBox5};
  TCheckBox CheckBoxa9{&GroupBox5};
  TRadioButton RadioButton12{&GroupBox6}, RadioButton13{&GroupBox6}, RadioButton14{&GroupBox6};
  TComboBox ComboBox7{&GroupBox6};
  TEdit Edit11{&GroupBox6};
  TCheckBox CheckBoxa12{&GroupBox6};
  // The result grid and the bottom panel.
  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn3{&Panel1};  // "Elabora"
  TButton JvXPButton5{&Panel1}, JvXPButton6{&Panel1};
  TLabel Label5{&Panel1}, Label16{&Panel1}, Label6{&Panel1}, Label4{&Panel1}, Label17{&Panel1};
  TBitBtn BitBtn1{&Panel1}, BitBtn2{&Panel1};
  TMainMenu MainMenu1{this};
  TMenuItem *Grafici1 = nullptr, *Utilita1 = nullptr;

  // The seven category groups: client A, B, C, item A, B, C, goods.
  std::array<GruppoCategorieFatt, 7> Gruppi() const;
  // The controls as the parameters of one analysis (the category lists as typed).
  ParametriFatturato Parametri() const;
  // "Elabora" (ElaboraFatturato).
  void ElaboraFatturato();
  bool ScriviGraficoFatturato(bool multi);
  int PuntiPerSerieFatturato() const;
  void Grafico(int quale);  // 0 to 5 the single charts, 6 and 7 the multiple ones
  void OrdinaRisultatiFatturato();
  void EscludiRisultatiFatturato();
  void Stampa();
  void TitoloAutomaticoFatturato(TObject* = nullptr);
  // "~07" configurations.
  bool SalvaConfigurazioneFatturato(const std::string& nome) const;
  void CaricaConfigurazioneFatturato(const std::string& nome);
  // Stores the analysis preferences and the two dates.
  void SalvaPreferenze() const;
  // Control rules.
  void RegolaValori(TObject* = nullptr);
  void RegolaCategorie(TObject* = nullptr);
  void RegolaVari(TObject* = nullptr);
  void RegolaEsclusione(TObject* = nullptr);

  TCorniceDialogo Cornice;
  std::string FlagColonne;

 private:
  friend struct TabelleStatFatt;
  void PreparaFinestraFatturato();
  void Ridisponi(TObject* = nullptr);
  void ElaboraClick(TObject*) { ElaboraFatturato(); }
  void OrdinaClick(TObject*) { OrdinaRisultatiFatturato(); }
  void EscludiClick(TObject*) { EscludiRisultatiFatturato(); }
  void StampaClick(TObject*) { Stampa(); }
  void CalcolatriceClick(TObject*);
  void ChiudiClick(TObject*) { ModalResult = mrCancel; }
  void MemorizzaClick(TObject*);
  void CaricaClick(TObject*);
  void GrigliaDblClick(TObject*);
  void Label9Click(TObject*);
  void ImpExit(TObject*);
  void FiltroChange(TObject* o);
  void Cerca(TEdit& e, int campo, bool articoli);
  void CercaCod(TObject*) { Cerca(Edit1_cod, 1, true); }
  void CercaDes(TObject*) { Cerca(Edit1_des, 3, true); }
  void CercaNome(TObject*) { Cerca(Edit4, 1, false); }
  void CercaCitta(TObject*) { Cerca(Edit5, 4, false); }
  int raggruppamento_ = rfMese;  // of the last analysis, for the charts
  int puntiScritti_ = 0;
  int modoDescrizioni_ = 0;      // ModoDescrizioniAnalisi at the last analysis
};
