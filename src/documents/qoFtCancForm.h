#pragma once
// The invoice cancellation window (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormFtCanc : public TForm {
 public:
  TFormFtCanc();

  TLabel Label4{this};          // kind name
  TLabel Label2{this};          // "N° "
  TSpinEdit SpinEdit4{this};
  TLabel Label3{this};          // "Anno"
  TSpinEdit SpinEdit5{this};
  TCheckBox CheckBox8{this};    // "Visualizza"
  TLabel Label17{this};         // recipient
  TLabel Label1{this};          // posting state
  TRadioGroup RadioGroup1{this};  // " Bollettario "
  TGroupBox GroupBox1{this};    // " Aggiornamenti già effettuati da cancellare "
  TCheckBox CheckBox2_mg{&GroupBox1};  // "Magazzino"
  TCheckBox CheckBox1_ec{&GroupBox1};  // "Estratto Conto"
  TCheckBox CheckBox5_pn{&GroupBox1};  // "Prima Nota Contabile"
  TCheckBox CheckBox4_sc{&GroupBox1};  // "Scadenzario"
  TCheckBox CheckBox1{&GroupBox1};     // "Modifica"
  TCheckBox CheckBox6{&GroupBox1};     // "Cancella solo aggiornamento" (hidden)
  TGroupBox GroupBox2{this};    // the cash-journal rows
  TCheckBox CheckBoxA{&GroupBox2};
  TComboBox ComboBoxA{&GroupBox2};
  TEdit EditA{&GroupBox2};
  TSpeedButton SpeedButtonA{&GroupBox2};
  TLabel LabelA{&GroupBox2};
  TCheckBox CheckBoxB{&GroupBox2};
  TComboBox ComboBoxB{&GroupBox2};
  TEdit EditB{&GroupBox2};
  TSpeedButton SpeedButtonB{&GroupBox2};
  TLabel LabelB{&GroupBox2};
  TCheckBox CheckBoxC{&GroupBox2};
  TComboBox ComboBoxC{&GroupBox2};
  TEdit EditC{&GroupBox2};
  TSpeedButton SpeedButtonC{&GroupBox2};
  TLabel LabelC{&GroupBox2};
  TButton Button_def{&GroupBox2};  // "Default"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};     // "Cancella Documento"
  TBitBtn BitBtn_agg{&Panel1};  // "Cancella solo gli aggiornamenti"
  TBitBtn BitBtn2{&Panel1};     // "Annulla"
  TBitBtn BitBtn3{&Panel1};     // "Help"

  bool SoloAggiornamenti = false;
  bool Pronto = false;
  bool Confermato = false;
  std::string PaginaAiuto;

  void Inizia(bool preimpostato, int bollettario, int anno, int32_t numero);
  void RicaricaBollettario(bool preimpostato);
  void Aggiorna();
  void CaricaRighe(const std::string& definizione);
  void AbilitaControlli();
  void AggiornaDescrizione(int riga);
  // The rows and boxes as the cancellation takes them.
  void LeggiScelta(struct SceltaCancellaFt& scelta) const;
  // The check before both delete buttons; false when the user chose not to go on.
  bool ControllaConferma();

  void NumeroChange(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void CheckBoxClick(TObject* Sender);
  void ComboChange(TObject* Sender);
  void EditExit(TObject* Sender);
  void EditDblClick(TObject* Sender);
  void Button_defClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn_aggClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
