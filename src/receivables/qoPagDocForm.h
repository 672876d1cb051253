#pragma once
// The window "Registra Movimento" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "receivables/qoTipiPag.h"

struct ELEM;
struct RecArchivio;

class TFormPagDoc : public TForm {
 public:
  TFormPagDoc();

  TLabel Label4{this};  // "Cliente: " / "Fornitore: " + name
  TLabel Label1{this};  // "Riferimento"
  TEdit Edit1{this};
  TLabel Label2{this};  // "bollettario"
  TComboBox ComboBox_boll{this};
  TLabel Label5{this};  // "Importo"
  TEdit Edit2{this};
  TLabel Label6{this};  // "data mov."
  TDateTimePicker DateTimePicker1{this};
  TLabel Label12{this};  // "Converti:"
  TSpeedButton SpeedButton2{this};  // to euro
  TSpeedButton SpeedButton1{this};  // to lire
  TLabel Label8{this};  // "Descrizione Movimento:"
  TEdit Edit3{this};
  TButton Button1{this};  // "Scegli"

  TGroupBox GroupBox_pn{this};
  TCheckBox CheckBox_pn1{&GroupBox_pn};  // "Aggiorna prima nota"
  TComboBox ComboBox_pn1{&GroupBox_pn};
  TEdit Edit_pn1{&GroupBox_pn};
  TSpeedButton SpeedButton_pn1{&GroupBox_pn};
  TEdit Edit2_pn1{&GroupBox_pn};
  TLabel Label3_pn1{&GroupBox_pn};
  TCheckBox CheckBox_pn2{&GroupBox_pn};  // "Conto 2°"
  TComboBox ComboBox_pn2{&GroupBox_pn};
  TEdit Edit_pn2{&GroupBox_pn};
  TSpeedButton SpeedButton_pn2{&GroupBox_pn};
  TEdit Edit2_pn2{&GroupBox_pn};
  TLabel Label3_pn2{&GroupBox_pn};

  TCheckBox CheckBox2{this};  // "Aggiorna Estratto Conto"
  TRadioGroup RadioGroup1{this};  // " Riporta "
  TCheckBox CheckBox3{this};  // "come prima nota"
  TCheckBox CheckBox1{this};  // "Consenti Modifica"
  TCheckBox CheckBox_Vs{this};  // "Visualizza tasto nel menu principale"

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn3{&Panel1n};      // "Help"
  TButton BitBtn_Scad{&Panel1n};  // "Scadenze"
  TButton BitBtn4{&Panel1n};      // "Ricevuta"
  TButton BitBtn1{&Panel1n};      // "OK"
  TButton BitBtn2{&Panel1n};      // "Annulla"
  TCorniceDialogo Cornice;

  // State of one showing.
  bool Clienti = true;
  RecArchivio* Archivio = nullptr;
  ELEM* Elemento = nullptr;
  int32_t CodiceInterno = 0;
  std::string Nome;  // "Cliente: " / "Fornitore: " + the element's name
  int Conversioni = 0;
  bool Confermato = false;
  RigheConti Righe;

  // Sets the window for a side and an element.
  void Prepara(bool clienti, RecArchivio* archivio, ELEM* elemento);
  void AggiornaLayout();
  void ComePrimaNota();
  // Every amount and the date readable; false with the field named.
  bool ControllaImporti();

  void Button1Click(TObject* Sender);
  void CheckBoxClick(TObject* Sender);
  void CheckBox3Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Edit2Exit(TObject* Sender);
  void Edit2_pnExit(TObject* Sender);
  void Edit_pn1Exit(TObject* Sender);
  void Edit_pn2Exit(TObject* Sender);
  void ComboBox_pn1Change(TObject* Sender);
  void ComboBox_pn2Change(TObject* Sender);
  void SpeedButton_pn1Click(TObject* Sender);
  void SpeedButton_pn2Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void BitBtn_ScadClick(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};
