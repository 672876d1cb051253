/*
 * Declares the warehouse analysis window as one class whose controls are value members, each given
 * its parent at construction. Gruppi and Parametri are const and return by value, so the choices
 * on the tabs can be collected without changing the window. Elabora, Stampa and the chart and
 * configuration methods are public and take plain arguments; the private handlers give the click
 * events their signature and in several cases just forward. Layout tables outside the class reach
 * those handlers through a friend declaration.
 */
#pragma once
// The window "Analisi dati prima nota Magazzino" of the warehouse journal analysis (tests reach
// its controls here).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "statistics/qoBarraGrafici.h"
#include "statistics/qoStatFattForm.h"
#include "statistics/qoStatMag.h"

// Members are constructed in declaration order and destroyed in reverse. Each control receives the
// address of its parent, so the parent has to stay above its children: PageControl1, then
// TabSheet4, then GroupBox1, then RadioButton1. Moving a child above its parent would pass the
// address of an object that does not exist yet.
class TFormvStatis : public TForm {
 public:
  TFormvStatis();

  // Expanded inside the public section, ahead of the two tool buttons that take ToolBar1 as
  // parent; keep it above them.
  QO_BARRA_GRAFICI
  TToolButton ToolButton_Calcolatrice{&ToolBar1}, ToolButton_Chiudi{&ToolBar1};
  // The numbers in the tab names do not follow the order of declaration: TabSheet4 comes second
  // and TabSheet2 fourth. Go by the captions noted beside them.
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "  Dati      "
  TTabSheet TabSheet4{&PageControl1};  // "Filtri         "
  TTabSheet TabSheet3{&PageControl1};  // "  Vari       "
  TTabSheet TabSheet2{&PageControl1};  // "Clienti"
  TTabSheet TabSheet5{&PageControl1};  // "Prodotti"
  TTabSheet TabSheet6{&PageControl1};  // "Ordinamento"
  TTabSheet TabSheet7{&PageControl1};  // "Altri Dati"
  // "  Dati      ".
  TLabel Label1{&TabSheet1}, Label2{&TabSheet1}, Label3{&TabSheet1}, Label8{&TabSheet1};
  TDateTimePicker DateTimePicker1{&TabSheet1}, DateTimePicker2{&TabSheet1};
  TComboBox ComboBox8{&TabSheet1};        // "Raggruppati per:"
  TCheckBox CheckBox2{&TabSheet1};        // "Divisi per anno"
  TCheckBox CheckBoxSomma{&TabSheet1};    // "Somma ai dati precedenti"
  TCheckBox CheckBoxSottrai{&TabSheet1};  // "Sottrai ai dati precedenti"
  TRadioGroup RadioGroup1{&TabSheet1};    // " Utilizzare "
  TEdit Edit2{&TabSheet1};                // the title
  TCheckBox CheckBox9{&TabSheet1};        // "crea "
  TCheckBox CheckBox14{&TabSheet1};       // "utilizza categorie"
  // "Filtri         ".
  TGroupBox GroupBox1{&TabSheet4};  // " Selezionare solo: "
  // Radio buttons exclude one another within the same parent, so sharing GroupBox1 is what makes
  // sales and purchases alternatives.
  TRadioButton RadioButton1{&GroupBox1}, RadioButton2{&GroupBox1};  // "Vendite", "Acquisti"
  TCheckBox CheckBox15{&GroupBox1}, CheckBox16{&GroupBox1}, CheckBox17{&GroupBox1}, CheckBox5{&GroupBox1};
  TCheckBox CheckBox18{&GroupBox1}, CheckBox19{&GroupBox1}, CheckBox20{&GroupBox1}, CheckBox4{&GroupBox1};
  TGroupBox GroupBox2{&TabSheet4};
  TCheckBox CheckBox21{&GroupBox2}, CheckBox22{&GroupBox2}, CheckBox23{&GroupBox2}, CheckBox24{&GroupBox2},
      CheckBox25{&GroupBox2};
  TEdit Edit1{&GroupBox2}, Edit4{&GroupBox2}, Edit5{&GroupBox2}, Edit6{&GroupBox2}, Edit7{&GroupBox2};
  TButton SpeedButton1{&GroupBox2}, JvXPButton1{&GroupBox2}, JvXPButton2{&GroupBox2};
  TCheckBox CheckBox26{&GroupBox2}, CheckBox27{&GroupBox2}, CheckBox28{&GroupBox2}, CheckBoxDiverso{&GroupBox2};
  TRadioGroup RadioGroup3{&TabSheet4};  // " Grafico "
  TCheckBox CheckBox1{&TabSheet4};      // "Diff."
  TSpinEdit SpinEdit2{&TabSheet4};
  // "  Vari       ".
  TRadioGroup RadioGroup4{&TabSheet3};  // " Utilizzare nei grafici  "
  TSpinEdit SpinEdit1{&TabSheet3};
  TGroupBox GroupBox_perc{&TabSheet3};
  TRadioButton RadioButton_Perc{&GroupBox_perc}, RadioButton_Imp{&GroupBox_perc};
  TEdit Edit_Perc{&GroupBox_perc};
  TBitBtn BitBtn_Perc{&GroupBox_perc};
  TCheckBox CheckBox_Escl{&GroupBox_perc};
  TCheckBox CheckBox3{&TabSheet3};    // "Consentire la modifica delle descrizioni"
  // A different control from CheckBox4, which sits in GroupBox1 on the filters tab.
  TCheckBox CheckBox4aa{&TabSheet3};  // "Anno a 4 cifre"
  TCheckBox CheckBox_Per{&TabSheet3};  // "Analizzare dal"
  TSpinEdit SpinEdit_g1{&TabSheet3}, SpinEdit_m1{&TabSheet3}, SpinEdit_g2{&TabSheet3}, SpinEdit_m2{&TabSheet3};
  TLabel Label10{&TabSheet3};
  TCheckBox CheckBox8{&TabSheet3};   // "Etichette dei grafici con codice"
  TCheckBox CheckBox10{&TabSheet3};  // "Dividere gli importi per il valore"
  TEdit Edit3{&TabSheet3};
  // "Clienti".
  TLabel Label11{&TabSheet2};
  TComboBox ComboBox9{&TabSheet2};
  TGroupBox GroupBox7{&TabSheet2}, GroupBox8{&TabSheet2}, GroupBox9{&TabSheet2};
  // A category group is three radio buttons, a combo box, an edit and a check box, all inside a
  // group box of their own, so that a choice in one category leaves the others alone. The check
  // box carries the number of the first radio button: RadioButton15 goes with CheckBoxa15,
  // RadioButton18 with CheckBoxa18. The products tab repeats the pattern four times, which with
  // these three makes the seven entries of Gruppi.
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
  // "Prodotti".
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
  // "Ordinamento".
  TRadioGroup RadioGroup5{&TabSheet6};  // " Ordinare per ... "
  TCheckBox CheckBox11{&TabSheet6}, CheckBox12{&TabSheet6};
  TBitBtn BitBtn4{&TabSheet6};  // "Ordina"
  // "Altri Dati".
  TCheckBox CheckBox_Dir2{&TabSheet7};
  TEdit Edit_Dir2{&TabSheet7};
  TButton JvXPButton3{&TabSheet7};  // "Seleziona"
  TOpenDialog OpenDialog1{this};
  // The result grid and the bottom panel.
  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn3{&Panel1};  // "Elabora"
  TButton JvXPButton5{&Panel1}, JvXPButton6{&Panel1};
  TLabel Label5{&Panel1}, Label16{&Panel1}, Label6{&Panel1}, Label4{&Panel1}, Label17{&Panel1};
  TBitBtn BitBtn1{&Panel1}, BitBtn2{&Panel1};
  TMainMenu MainMenu1{this};
  // Unlike the controls these are plain pointers, null until they are assigned, so they must not
  // be dereferenced before that.
  TMenuItem *Grafici1 = nullptr, *Utilita1 = nullptr;

  // The seven category groups: client A, B, C, product A, B, C-or-warehouse, merchandise.
  std::array<GruppoCategorieFatt, 7> Gruppi() const;
  ParametriAnalisiMag Parametri() const;
  // "Elabora".
  void Elabora();
  // The sender defaults to null, so the method can be bound to a control event and also called
  // directly without an argument.
  void AggiornaVenditeAcquisti(TObject* = nullptr);
  void AggiornaTitoloAnalisiMag(TObject* = nullptr);
  void SalvaImpostazioniAnalisiMag();
  // The chart hand-over file; false when nothing was written.
  bool ScriviGraficoMag(bool multi);
  int PuntiPerSerieMag() const;
  void Grafico(int quale);
  void Stampa();
  // Saving is const and reports its outcome; loading changes the window and returns nothing, so
  // its caller gets no result to test.
  bool SalvaConfigurazioneMag(const std::string& nome) const;
  void CaricaConfigurazioneMag(const std::string& nome);
  // Control rules.
  void AbilitaCategorieMag(TObject* = nullptr);
  void RegolaRaggruppamento(TObject* = nullptr);
  void RegolaVari(TObject* = nullptr);
  void RegolaEsclusione(TObject* = nullptr);
  void RegolaContatori();

  // Declared after the controls, hence constructed after them and destroyed before them.
  TCorniceDialogo Cornice;
  std::string FlagColonne;

 private:
  // A layout table names its handlers as member pointers, such as &TFormvStatis::ElaboraClick.
  // Those are private, so the struct holding the table needs friendship.
  friend struct TabelleStatMag;
  void PreparaAnalisiMagazzino();
  void Ridisponi(TObject* = nullptr);
  // Drops the sender and forwards, which lets Elabora run without a click.
  void ElaboraClick(TObject*) { Elabora(); }
  void OrdinaClick(TObject*);
  void EscludiClick(TObject*);
  void StampaClick(TObject*) { Stampa(); }
  void CalcolatriceClick(TObject*);
  // Setting ModalResult is what ends a window shown with ShowModal.
  void ChiudiClick(TObject*) { ModalResult = mrCancel; }
  void MemorizzaClick(TObject*);
  void CaricaClick(TObject*);
  void SelezionaClick(TObject*);
  void GrigliaDblClick(TObject*);
  void ModificaClick(TObject*);
  void NumeroExit(TObject* o);
  void FiltroChange(TObject* o);
  // One search serves three buttons, which differ only in the edit, the field and the archive they
  // pass. The city button passes Edit5, field 4 and archive 1; the name button uses the same
  // archive with field 1, and the code button uses archive 0.
  void Cerca(TEdit& e, int campo, int archivio);
  void CercaCod(TObject*) { Cerca(Edit1, 1, 0); }
  void CercaNome(TObject*) { Cerca(Edit4, 1, 1); }
  void CercaCitta(TObject*) { Cerca(Edit5, 4, 1); }
  int raggruppamento_ = 7;
  int puntiScritti_ = 0;
};
