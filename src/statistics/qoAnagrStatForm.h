#pragma once
// The window "Analisi dati" of the master-data field analysis (tests reach its controls here).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "statistics/qoBarraGrafici.h"
#include "statistics/qoAnagrStat.h"

struct RecArchivio;

class TFormAnagrStat : public TForm {
 public:
  explicit TFormAnagrStat(RecArchivio* archivio = nullptr);

  QO_BARRA_GRAFICI
  TToolButton ToolButton_Esci{&ToolBar1};
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "  Dati      "
  TTabSheet TabSheet2{&PageControl1};  // "Filtri"
  TTabSheet TabSheet3{&PageControl1};  // "  Vari       "
  // Page "Dati".
  TLabel Label1{&TabSheet1}, Label2{&TabSheet1};
  TComboBox ComboBox1{&TabSheet1};     // "Campo da analizzare:"
  TEdit Edit2{&TabSheet1};             // the title
  TCheckBox CheckBox9{&TabSheet1};     // "crea "
  TRadioGroup RadioGroup3{&TabSheet1}; // " Grafico "
  TCheckBox CheckBox14{&TabSheet1};    // "Diff."
  TSpinEdit SpinEdit2{&TabSheet1};
  // Page "Filtri".
  TRadioGroup RadioGroup1{&TabSheet2}; // " Controllare nel campo da analizzare "
  TSpinEdit SpinEdit3{&TabSheet2}, SpinEdit4{&TabSheet2}, SpinEdit5{&TabSheet2};
  TLabel Label5{&TabSheet2};           // "e"
  TCheckBox CheckBox3{&TabSheet2};     // "Trascurare Maiuscolo/Minuscolo del campo"
  // Page "Vari".
  TCheckBox CheckBox1{&TabSheet3};     // "Utilizza nei grafici un numero max di caratteri"
  TSpinEdit SpinEdit1{&TabSheet3};
  TCheckBox CheckBox10{&TabSheet3};    // "Dividere i risultati per il valore"
  TEdit Edit3{&TabSheet3};
  TRadioGroup RadioGroup5{&TabSheet3}; // " Ordinare per ... "
  TCheckBox CheckBox11{&TabSheet3}, CheckBox12{&TabSheet3};
  TBitBtn BitBtn4{&TabSheet3};         // "Ordina"
  TGroupBox GroupBox_perc{&TabSheet3};
  TRadioButton RadioButton_Perc{&GroupBox_perc}, RadioButton_Imp{&GroupBox_perc};
  TEdit Edit_Perc{&GroupBox_perc};
  TBitBtn BitBtn_Perc{&GroupBox_perc};
  TCheckBox CheckBox_Escl{&GroupBox_perc};
  // The result grid and the bottom panel.
  TStringGrid StringGrid1{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn3{&Panel1};            // "Elabora"
  TButton JvXPButton6{&Panel1}, JvXPButton5{&Panel1};
  TLabel Label13{&Panel1}, Label4{&Panel1}, Label3{&Panel1};
  TBitBtn BitBtn1{&Panel1}, BitBtn2{&Panel1};
  TMainMenu MainMenu1{this};
  TMenuItem *Grafici1 = nullptr, *Utilita1 = nullptr;

  // The controls as the parameters of one analysis.
  ParametriAnalisiArchivio Parametri() const;
  // "Elabora".
  void EseguiAnalisiArchivio();
  // Chart data of the marked rows; true when a row was written.
  bool ScriviGraficoArchivio(bool multi);
  int PuntiPerSerieArchivio() const;
  void Grafico(int quale);  // 0 to 5 the single charts, 6 and 7 the multiple ones
  void Ordina();
  void Escludi();
  void Stampa();
  // "~05" configurations.
  bool SalvaConfigurazione(const std::string& nome) const;
  void CaricaConfigurazione(const std::string& nome);
  // Stores the three analysis preferences.
  void SalvaPreferenze() const;
  // "Elementi analizzati:" / the archive's name + " analizzati", the count, the chart mode.
  void AggiornaEtichette();

  TCorniceDialogo Cornice;
  RecArchivio* Archivio = nullptr;
  int Analizzati = 0;
  bool Elaborato = false;
  std::string FlagColonne;

 private:
  friend struct TabelleAnagrStat;
  void AggiornaModo(TObject* = nullptr);
  void AggiornaEsclusione(TObject* = nullptr);
  void CreaTitolo(TObject* = nullptr);
  void ElaboraClick(TObject*) { EseguiAnalisiArchivio(); }
  void OrdinaClick(TObject*) { Ordina(); }
  void EscludiClick(TObject*) { Escludi(); }
  void MemorizzaClick(TObject*);
  void CaricaClick(TObject*);
  void StampaClick(TObject*) { Stampa(); }
  void EsciClick(TObject*) { ModalResult = mrCancel; }
  void GrigliaDblClick(TObject*);
  void NumeroExit(TObject*);
  int puntiScritti_ = 0;
};

// "Analisi" > "Archivio Clienti", "... Fornitori", "... Articoli", "... Personale": access areas 15
// and the archive's; the elements are chosen in the search first.
void ApriAnalisiArchivio(RecArchivio* archivio);
