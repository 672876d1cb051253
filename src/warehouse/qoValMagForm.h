#pragma once
// The window "Inventario di Magazzino" (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "warehouse/qoValMag.h"

class TFormValMag : public TForm {
 public:
  explicit TFormValMag(bool automatico = false);

  const bool Automatico;
  TRadioGroup RadioGroup1{this};  // " Valorizzazione al costo di acquisto / prezzo di vendita "
  TRadioGroup RadioGroup2{this};  // " Considerando la "
  TComboBox ComboBox_mmAtt{this};
  TComboBox ComboBox_mmInv{this};
  TCheckBox CheckBox11{this};     // "senza gli importi"
  TRadioGroup RadioGroup3{this};  // " Scegliendo solo gli importi "
  TLabel Label3{this};            // "Campo aggiuntivo da considerare nell'inventario"
  TComboBox ComboBox1{this};
  TCheckBox CheckBox13{this};     // "Calcolare i parziali per questo campo"
  TCheckBox CheckBox14{this};     // "Visualizzare come "Codice" il campo"
  TComboBox ComboBox2{this};
  TCheckBox CheckBox1{this};      // the columns to print
  TCheckBox CheckBox2{this};
  TCheckBox CheckBox3{this};
  TCheckBox CheckBox4{this};
  TCheckBox CheckBox5{this};
  TCheckBox CheckBox6{this};
  TCheckBox CheckBox7{this};
  TCheckBox CheckBox12{this};
  TCheckBox CheckBox8{this};      // "Totale"
  TCheckBox CheckBox9{this};      // "Stampa Tabellare"
  TLabel Label4{this};            // "Dimensione carattere"
  TSpinEdit SpinEdit1{this};
  TCheckBox CheckBox_StDt{this};  // "Stampa data"
  TDateTimePicker DateTimePicker1{this};
  TLabel Label1{this};            // count
  TLabel Label2{this};            // totals
  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Calcola{&Panel1};
  TButton Button_Parziali{&Panel1};  // "solo parziali"
  TButton Button_Salva{&Panel1};
  TButton Button_Apri{&Panel1};
  TButton Button_Copia{&Panel1};     // "Copia su"
  TButton Button_Stampa{&Panel1};
  TButton Button_Ordina{&Panel1};
  TButton Button_AggDati{&Panel1};   // "Agg. Dati"
  TButton Button_Articolo{&Panel1};
  TButton Button_Cerca{&Panel1};      // a phrase in the grid
  TButton Button_Succ{&Panel1};       // the same phrase again
  TButton Button_Calc{&Panel1};       // the calculator
  TButton Button_Memorizza{&Panel1};  // the window's configuration saved ("~10")
  TButton Button_Carica{&Panel1};     // and loaded
  TButton Button_Help{&Panel1};
  TButton Button_Esci{&Panel1};
  TCorniceDialogo Cornice;

  int ColonnaOrdinata = -1;
  bool Crescente = true;
  std::string FlagStampa;

  void RiempiScelte();
  OpzioniValorizzazione Opzioni() const;
  void MostraRighe(const RigheGriglia& righe);
  // The valuation's rows into the grid: its texts moved in, its figures made text as they are read.
  void MostraTabella(TabellaValorizzazione&& tabella);
  // The grid and the options into an inventory file, the cells read one at a time.
  bool SalvaGriglia(const std::string& percorso) const;
  // The valuation into the grid; "Ultimo.Inv" written when ultimo.
  void Calcola(bool ultimo);
  // The options, the labels and (with celle) every cell.
  DatiInventario Dati(bool celle = true) const;
  void ImpostaDati(const DatiInventario& d);
  void AggiornaBottoni();
  std::string TitoloStampa() const;

  void OpzioneClick(TObject* Sender);
  void Button_CalcolaClick(TObject* Sender);
  void Button_ParzialiClick(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
  void Button_ApriClick(TObject* Sender);
  void Button_CopiaClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_OrdinaClick(TObject* Sender);
  void Button_AggDatiClick(TObject* Sender);
  void Button_ArticoloClick(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void Button_CercaClick(TObject* Sender);
  void Button_SuccClick(TObject* Sender);
  void Button_CalcClick(TObject* Sender);
  void Button_MemorizzaClick(TObject* Sender);
  void Button_CaricaClick(TObject* Sender);
  // The saved configuration: check boxes, field combos, print date (days), radio groups, font size.
  std::vector<std::string> ValoriConfigurazione() const;
  bool CaricaConfigurazione(const std::string& file);
};
