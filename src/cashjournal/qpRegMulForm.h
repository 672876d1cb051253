#pragma once
// The registration on several accounts (tests reach its controls through this header).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRegMultipla;

// The controls of one posting group (A to E); what a group lacks is null.
struct GruppoMultipla {
  char Lettera;
  TCheckBox* Attivo;
  TEdit* Importo;
  TComboBox* Conto;
  TEdit* Codice;
  TLabel* Descrizione;
  TSpeedButton* Scelta;
  TDateTimePicker* Data;     // D and E: their own payment date
  TCheckBox* Specchio;       // D and E: the mirror on the collections and payments account
};

class TFormRegMultipla : public TForm {
 public:
  TFormRegMultipla();

  TRadioGroup RadioGroup1{this};  // " Registrare ... "
  TCheckBox CheckBox_iniz{this};  // "Inizializza"

  TGroupBox GroupBox_Dati{this};  // " Dati "
  TLabel Label_Data{&GroupBox_Dati}, Label_Rif{&GroupBox_Dati}, Label_Tipo{&GroupBox_Dati};
  TDateTimePicker DateTimePickerT1{&GroupBox_Dati};
  TEdit EditT2{&GroupBox_Dati};  // "Riferimento"
  TEdit EditT1{&GroupBox_Dati};  // "Tipo Operazione"
  TLabel Label_doc{&GroupBox_Dati};
  TCheckBox CheckBox2{&GroupBox_Dati};  // "Riportare solo riferimento e tipo in P.N."
  TButton Button_Default{&GroupBox_Dati}, Button_Azzera{&GroupBox_Dati};
  TLabel Label_Importo{&GroupBox_Dati}, Label_Conto{&GroupBox_Dati}, Label_Codice{&GroupBox_Dati};
  TCheckBox CheckBoxA1{&GroupBox_Dati}, CheckBoxB1{&GroupBox_Dati}, CheckBoxC1{&GroupBox_Dati};
  TEdit EditA1{&GroupBox_Dati}, EditB1{&GroupBox_Dati}, EditC1{&GroupBox_Dati};
  TEdit EditB0{&GroupBox_Dati};  // VAT rate
  TComboBox ComboBoxA1{&GroupBox_Dati}, ComboBoxB1{&GroupBox_Dati}, ComboBoxC1{&GroupBox_Dati};
  TEdit EditA2{&GroupBox_Dati}, EditB2{&GroupBox_Dati}, EditC2{&GroupBox_Dati};
  TSpeedButton SpeedButtonA1{&GroupBox_Dati}, SpeedButtonB1{&GroupBox_Dati}, SpeedButtonC1{&GroupBox_Dati};
  TLabel LabelA2{&GroupBox_Dati}, LabelB2{&GroupBox_Dati}, LabelC2{&GroupBox_Dati};

  TGroupBox GroupBox_Pag{this};  // " Pagamento "
  TLabel Label_impD{&GroupBox_Pag}, Label_dataD{&GroupBox_Pag};  // "importo", "data"
  TCheckBox CheckBoxD1{&GroupBox_Pag}, CheckBoxE1{&GroupBox_Pag};
  TEdit EditD1{&GroupBox_Pag}, EditE1{&GroupBox_Pag};
  TDateTimePicker DateTimePickerD1{&GroupBox_Pag}, DateTimePickerE1{&GroupBox_Pag};
  TComboBox ComboBoxD1{&GroupBox_Pag}, ComboBoxE1{&GroupBox_Pag};
  TEdit EditD2{&GroupBox_Pag}, EditE2{&GroupBox_Pag};
  TSpeedButton SpeedButtonD1{&GroupBox_Pag}, SpeedButtonE1{&GroupBox_Pag};
  TLabel LabelD2{&GroupBox_Pag}, LabelE2{&GroupBox_Pag};
  TCheckBox CheckBoxPagD1{&GroupBox_Pag}, CheckBoxPagE1{&GroupBox_Pag};  // "Agg. I/P"

  TCheckBox CheckBox_succ{this};  // "Reg. in successione"
  TCheckBox CheckBox1{this};      // "Aggiorna in elenco"

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};     // "Registra P.N."
  TButton Button_calc{&Panel1n}; // "Calcolatrice"
  TButton BitBtn3{&Panel1n};     // "Elenco"
  TButton Button_ae{&Panel1n};   // "Agg.Elenco"
  TBitBtn BitBtn_Help{&Panel1n};
  TLabel Label_Anno{&Panel1n};   // "Anno  Riepilogo"
  TSpinEdit SpinEdit1{&Panel1n};
  TButton BitBtn4{&Panel1n};     // "Riepilogo"
  TBitBtn BitBtn2{&Panel1n};     // "Annulla"

  std::array<GruppoMultipla, 5> Gruppi() ;
  int Modo() const { return RadioGroup1.ItemIndex; }

  void RadioGroup1Click(TObject* Sender);
  void GruppoClick(TObject* Sender);
  void ImportoAExit(TObject* Sender);    // A and the VAT rate: the VAT from the rate
  void ImportoBExit(TObject* Sender);    // B: the VAT as typed
  void ImportoExit(TObject* Sender);     // C, D, E: reformatted only
  void AliquotaExit(TObject* Sender);
  void CodiceExit(TObject* Sender);
  void ContoChange(TObject* Sender);
  void SceltaClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Button_calcClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void Button_aeClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void Button_DefaultClick(TObject* Sender);
  void Button_AzzeraClick(TObject* Sender);
  void FormShow(TObject* Sender);

  TCorniceDialogo Cornice;
};
