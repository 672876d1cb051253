#pragma once
// What the two variation windows (sales TFormvRpVend, turnover TFormvRpFatt) share: the tabs
// "  Dati      ", "Filtri         ", "Clienti" and "Prodotti" with the year options, the text
// filters, the rounding and amount options and the seven category groups; the result grid below
// them and the bar of buttons and footer labels. Each window adds its own controls and rows and
// says what differs (reading, measure, configuration lines) through the virtual members.
#include <array>
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "statistics/qoStatFattForm.h"
#include "statistics/qoVariaz.h"

class TFormVariazione : public TForm {
 public:
  explicit TFormVariazione(const char* classe);
  ~TFormVariazione() override = default;

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "  Dati      "
  TTabSheet TabSheet4{&PageControl1};  // "Filtri         "
  TTabSheet TabSheet2{&PageControl1};  // "Clienti"
  TTabSheet TabSheet5{&PageControl1};  // "Prodotti"
  // "  Dati      ".
  TLabel Label3{&TabSheet1};
  TEdit Edit2{&TabSheet1};          // the title
  TCheckBox CheckBox9{&TabSheet1};  // "crea "
  TLabel Label1{&TabSheet1}, Label2{&TabSheet1};
  TSpinEdit SpinEdit_aa1{&TabSheet1}, SpinEdit_aa2{&TabSheet1};
  TCheckBox CheckBox_med{&TabSheet1};  // "Calcola media anni precedenti"
  TCheckBox CheckBox_var{&TabSheet1};  // "Calcola la variazione rispetto all'anno"
  TSpinEdit SpinEdit_var{&TabSheet1};
  TCheckBox CheckBox_vpa{&TabSheet1};   // "Visualizza riga delle variazione %"
  TCheckBox CheckBox_trim{&TabSheet1};  // "Suddividere i risultati per trimestre"
  TCheckBox CheckBox_Per{&TabSheet1};   // "Per ogni anno analizzare solo il periodo    dal"
  TSpinEdit SpinEdit_g1{&TabSheet1}, SpinEdit_m1{&TabSheet1}, SpinEdit_g2{&TabSheet1}, SpinEdit_m2{&TabSheet1};
  TLabel Label10{&TabSheet1};
  // "Filtri         ".
  TGroupBox GroupBox1{&TabSheet4};  // " Filtri sui risultati "
  TCheckBox CheckBox21_cod{&GroupBox1}, CheckBox21_des{&GroupBox1};
  TEdit Edit1_cod{&GroupBox1}, Edit1_des{&GroupBox1};
  TButton SpeedButton1_cod{&GroupBox1}, SpeedButton1_des{&GroupBox1};
  TCheckBox CheckBox22{&GroupBox1}, CheckBox23{&GroupBox1}, CheckBox24{&GroupBox1}, CheckBox25{&GroupBox1};
  TEdit Edit4{&GroupBox1}, Edit5{&GroupBox1}, Edit6{&GroupBox1}, Edit7{&GroupBox1};
  TButton JvXPButton1{&GroupBox1}, JvXPButton2{&GroupBox1};
  TCheckBox CheckBox26{&GroupBox1}, CheckBox27{&GroupBox1}, CheckBox28{&GroupBox1}, CheckBoxDiverso{&GroupBox1};
  TGroupBox GroupBox10{&TabSheet4};  // " Parametri "
  TRadioButton RadioButton_arr1{&GroupBox10}, RadioButton_arr2{&GroupBox10};
  TEdit Edit_arr{&GroupBox10};
  TCheckBox CheckBox10{&GroupBox10};     // "Dividere gli importi per il valore"
  TCheckBox CheckBox_Conv{&GroupBox10};  // "Convertire da Lire a Euro se magg. di"
  TEdit Edit_Imp{&GroupBox10};
  // "Clienti".
  TLabel Label11{&TabSheet2};
  TComboBox ComboBox9{&TabSheet2};
  TGroupBox GroupBox7{&TabSheet2}, GroupBox8{&TabSheet2}, GroupBox9{&TabSheet2};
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
  // The bar and the grid.
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn3{&Panel1};    // "Analizza"
  TBitBtn BitBtn_st{&Panel1};  // "Stampa"
  TButton JvXPButton3{&Panel1};  // the calculator
  TButton JvXPButton5{&Panel1}, JvXPButton6{&Panel1};  // store and load a configuration
  TLabel Label5{&Panel1}, Label16{&Panel1};  // footer label and counts
  TBitBtn BitBtn1{&Panel1}, BitBtn2{&Panel1};  // "?" and "Chiudi"
  TStringGrid JvSg{this};

  TCorniceDialogo Cornice;
  bool RicomponiGrigliaOk = false;
  int CodiceArrotondamento = 12;  // the code chosen in the rounding dialog
  std::string FlagColonne = std::string(20, 'S');
  int ColonnaAnno = 1;  // the last year's column of the lay-out

  // The seven category groups: client 1, 2, 3, product 1, 2, 3, 4.
  std::array<GruppoCategorieFatt, 7> Gruppi() const;
  // Category groups, clients kind, text filters, per-year period, amount options.
  ParametriFatturato Selezione() const;
  // AggiornaOpzioniAnni on the controls.
  void AggiornaOpzioniAnni(TObject* = nullptr);
  // The grid laid out from the tables (CompilaGrigliaVariazione) with the window's options.
  void CompilaGriglia();
  OpzioniGrigliaVariazione OpzioniGriglia() const;
  // "Analizza".
  virtual void Analizza() = 0;
  void Stampa();
  // The period text and the category part of the automatic title.
  std::string ParteCategorieTitolo() const;
  std::string PeriodoAnalisi;
  // DividiImportiAnalisi and DivisoreImportiAnalisi from the controls ("Valore numerico errato"
  // for a wrong number, the divisor then 0).
  void MemorizzaImporti();
  // The configuration lines (without the 120 empty lines and the end marker) and back.
  virtual std::vector<std::string> RigheConfigurazione() const = 0;
  // Takes the lines back; false when a number was wrong.
  virtual bool LeggiRigheConfigurazione(const std::vector<std::string>& righe) = 0;
  virtual const char* EstensioneConfigurazione() const = 0;
  bool SalvaConfigurazione(const std::string& nome) const;
  // False with an Italian message, controls untouched, for a file that is not a configuration of
  // this window.
  bool CaricaConfigurazione(const std::string& nome);

  // Control rules.
  void RegolaCategorie(TObject* = nullptr);
  void RegolaImporti(TObject* = nullptr);
  void Ridisponi(TObject* = nullptr);

 protected:
  // What the measure gives the grid: format code, total heading, markup, progressive, rounding.
  virtual void OpzioniMisura(OpzioniGrigliaVariazione& o) const = 0;
  virtual std::string TitoloAutomatico() const = 0;
  // What a window shows or hides beside the common year options.
  virtual void AggiornaOpzioniProprie() {}
  virtual std::string PiedeStampa() const;
  int NumeroStampa = 35;
  // The remembered choices of a window: one text of fields each closed by "|", flags "S"/"N", a
  // year 0 standing for the last one used.
  static std::vector<std::string> CampiPreferenza(const std::string& testo);
  static std::string SN(bool b) { return b ? "S" : "N"; }
  static int AnnoPreferenza(const std::string& t, int ultimo, bool& errore);
  // Opening: categories, amounts, period defaults.
  void PreparaComune();
  void SvuotaTabelle();
  void RilayoutSeConsentito(TObject* = nullptr);
  void Annulla(TObject* = nullptr) { RicomponiGrigliaOk = false; }
  void AnniChange(TObject*);
  void MediaClick(TObject*);
  void FiltroChange(TObject* o);
  void Cerca(TEdit& e, int campo, bool articoli);
  void CercaCod(TObject*) { Cerca(Edit1_cod, 1, true); }
  void CercaDes(TObject*) { Cerca(Edit1_des, 3, true); }
  void CercaNome(TObject*) { Cerca(Edit4, 1, false); }
  void CercaCitta(TObject*) { Cerca(Edit5, 4, false); }
  void ArrClick(TObject*);
  void ImpExit(TObject*);
  void CreaClick(TObject*);
  void AnalizzaClick(TObject*) { Analizza(); }
  void StampaClick(TObject*) { Stampa(); }
  void CalcolatriceClick(TObject*);
  void MemorizzaClick(TObject*);
  void CaricaClick(TObject*);
  void ChiudiClick(TObject*) { ModalResult = mrCancel; }
  friend struct TabelleVariazioneComuni;
};

// Lines of a saved configuration shared by the two windows' layouts: flags "1"/"0".
std::string FlagVariazione(bool b);
