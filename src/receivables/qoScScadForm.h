#pragma once
// The window "Scelta Scadenzario" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "receivables/qoScScad.h"

struct CodS;

class TFormScScad : public TForm {
 public:
  TFormScScad();

  TLabel Label1{this};  // "Scadenzario:"
  TComboBox ComboBox1{this};
  TButton BitBtn3{this};  // "Default"
  TGroupBox GroupBox1{this};  // " Visualizza: " / " Cancella: "
  TRadioButton RadioButton1{&GroupBox1};  // "qualsiasi data"
  TRadioButton RadioButton2{&GroupBox1};  // "da data"
  TDateTimePicker DateTimePicker1{&GroupBox1};
  TCheckBox CheckBox4{&GroupBox1};  // "a data"
  TDateTimePicker DateTimePicker2{&GroupBox1};
  TRadioButton RadioButton3{&GroupBox1};  // "fino alla data del"
  TDateTimePicker DateTimePicker3{&GroupBox1};
  TRadioGroup RadioGroup1{&GroupBox1};  // "tutte", "pagate", "non pagate"
  TCheckBox CheckBox2{&GroupBox1};  // "Ricerca tipo:"
  TEdit Edit1{&GroupBox1};
  TButton JvXPButton3{&GroupBox1};
  TCheckBox CheckBox3{&GroupBox1};  // "diverso"
  TCheckBox CheckBox1{&GroupBox1};  // "Ricerca frase:"
  TEdit Edit2{&GroupBox1};
  TButton JvXPButton2{&GroupBox1};  // clients
  TButton JvXPButton1{&GroupBox1};  // suppliers

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn4{&Panel1n};  // "Help"
  TButton BitBtn1{&Panel1n};  // "Visualizza" / "Cancella" / "Modifica"
  TButton BitBtn2{&Panel1n};  // "Annulla"
  TCorniceDialogo Cornice;

  bool Vedi = false;
  bool Cancella = false;

  void Prepara(bool vedi, bool cancella, int periodo, int pagate);
  // The window's filter as it stands.
  RecFiltroScadenze Filtro() const;
  // The register named in ComboBox1 (case ignored); null when none.
  CodS* RegistroScelto() const;
  // ComboBox1 from the loaded register list, the current register chosen.
  void CaricaListaRegistri();
  void AggiornaVisibilita();

  void ComboBox1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BitBtn1Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void JvXPButton2Click(TObject* Sender);
  void JvXPButton3Click(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void Edit2Change(TObject* Sender);
  void OpzioneClick(TObject* Sender);
};
