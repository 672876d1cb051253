#pragma once
// The header window "Dati testata documento" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormMfat1 : public TForm {
 public:
  TFormMfat1();

  // Name, number, date, sub-type
  TLabel Label_Nome{this};           // "Nome doc."
  TEdit Edit1{this};
  TSpeedButton SpeedButton_Nome{this};  // the kind's default name
  TLabel Label_N{this};              // "N."
  TEdit Edit2{this};
  TLabel Label_Data{this};           // "data"
  TDateTimePicker DateTimePicker1{this};
  TCheckBox CheckBox5_NcReso{this};  // "Nota credito"
  TLabel Label_NomeDoc{this};        // the document's name in colour
  TLabel Label1{this};               // "N. prog. " + progressive
  TLabel Label18{this};              // "Ins. da " + user
  TRadioGroup RadioGroup1{this};     // "Tipo Documento "
  TCheckBox CheckBox_Iva{this};      // IVA "per cassa"

  // Recipient
  TGroupBox GroupBox_Dest{this};     // " Cliente " / " Fornitore "
  TEdit Edit3{&GroupBox_Dest};       // name
  TEdit Edit4{&GroupBox_Dest};       // name, continued
  TLabel Label_Ind{&GroupBox_Dest};  // "Indirizzo"
  TEdit Edit5{&GroupBox_Dest};
  TLabel Label_Citta{&GroupBox_Dest};  // "Città"
  TEdit Edit21{&GroupBox_Dest};
  TLabel Label_Prov{&GroupBox_Dest};   // "Prov."
  TEdit Edit22{&GroupBox_Dest};
  TLabel Label_Cap{&GroupBox_Dest};    // "CAP"
  TEdit Edit6{&GroupBox_Dest};
  TLabel Label_Reg{&GroupBox_Dest};    // "Reg."
  TEdit Edit23{&GroupBox_Dest};
  TLabel Label_Piva{&GroupBox_Dest};   // "P.IVA"
  TEdit Edit_Piva{&GroupBox_Dest};
  TLabel Label_CF{&GroupBox_Dest};     // "Cod.Fiscale"
  TEdit Edit_CF{&GroupBox_Dest};
  TCheckBox CheckBox_Mod{&GroupBox_Dest};  // "Modifica dati " + kind
  TCheckBox CheckBox4{&GroupBox_Dest};     // "Nuovo"
  TButton Button_Cambio{&GroupBox_Dest};   // "Cambio " + kind
  TButton Button_Azzera{&GroupBox_Dest};   // clears the recipient
  TButton Button_Anag{&GroupBox_Dest};     // "Visualizza Anagrafica"

  // Destination
  TGroupBox GroupBox_Destinaz{this};  // "Destinazione merce"
  TEdit Edit7{&GroupBox_Destinaz};
  TEdit Edit8{&GroupBox_Destinaz};
  TEdit Edit9{&GroupBox_Destinaz};
  TButton Button_Destinaz{&GroupBox_Destinaz};  // the destinations table

  // Categories
  TPanel Panel_Cat{this};
  TLabel Label_Analisi{&Panel_Cat};  // "Analisi dei dati:"
  TLabel Label19{&Panel_Cat};
  TLabel Label20{&Panel_Cat};
  TLabel Label21{&Panel_Cat};
  TComboBox ComboBox1{&Panel_Cat};
  TComboBox ComboBox2{&Panel_Cat};
  TComboBox ComboBox3{&Panel_Cat};

  // Questions 1 to 3
  TGroupBox GroupBox_Dom{this};  // " Dati della testata "
  TEdit Edit24{&GroupBox_Dom};
  TEdit Edit25{&GroupBox_Dom};
  TEdit Edit26{&GroupBox_Dom};
  TEdit Edit10{&GroupBox_Dom};
  TEdit Edit11{&GroupBox_Dom};
  TEdit Edit12{&GroupBox_Dom};
  TButton Button_Tab1{&GroupBox_Dom};
  TButton Button_Tab2{&GroupBox_Dom};
  TButton Button_Tab3{&GroupBox_Dom};

  // Discounts and charges
  TGroupBox GroupBox_Costi{this};
  TLabel Label_sc{&GroupBox_Costi};      // the discounts' warning mark
  TLabel Label_Forf{&GroupBox_Costi};    // "Sconto forfettario"
  TEdit Edit30{&GroupBox_Costi};
  TLabel Label_Sconti{&GroupBox_Costi};  // "Sconti in %"
  TEdit Edit13{&GroupBox_Costi};
  TEdit Edit14{&GroupBox_Costi};
  TEdit Edit15{&GroupBox_Costi};
  TLabel Label_Trasp{&GroupBox_Costi};   // "Trasporto" (renamable)
  TEdit Edit16{&GroupBox_Costi};
  TLabel Label_IvaTrasp{&GroupBox_Costi};
  TEdit Edit17{&GroupBox_Costi};
  TLabel Label_Spese{&GroupBox_Costi};   // "Spese varie" (renamable)
  TEdit Edit18{&GroupBox_Costi};
  TLabel Label_IvaSpese{&GroupBox_Costi};
  TEdit Edit19{&GroupBox_Costi};
  TLabel Label_Bolli{&GroupBox_Costi};   // "Bolli" (renamable)
  TEdit Edit20{&GroupBox_Costi};
  TLabel Label_Rit{&GroupBox_Costi};     // "Ritenuta Acc." (renamable)
  TEdit Edit28{&GroupBox_Costi};
  TLabel Label_Contr{&GroupBox_Costi};   // "Contrib" (renamable)
  TEdit Edit29{&GroupBox_Costi};
  TLabel Label_IvaContr{&GroupBox_Costi};
  TEdit Edit31{&GroupBox_Costi};

  // Due dates, payment, phase
  TLabel Label_Scad{this};   // "Scadenze"
  TEdit Edit27{this};
  TButton Button_Scad{this};
  TLabel Label7{this};       // the due dates of the code
  TLabel Label_Pag{this};    // "Pagamento:"
  TEdit Edit_TpPag{this};
  TEdit Edit_ImPag{this};
  TEdit Edit_DtPag{this};
  TLabel Label_Fase{this};   // "Fase:"
  TEdit Edit32{this};
  TButton Button_Fase{this};  // "Fase Lav."
  TLabel Label_Fasi{this};

  // Status
  TPanel Panel_Stato{this};
  TCheckBox CheckBox1{&Panel_Stato};
  TLabel Label_c1{&Panel_Stato};
  TCheckBox CheckBox2{&Panel_Stato};
  TLabel Label_c2{&Panel_Stato};
  TCheckBox CheckBox3{&Panel_Stato};
  TLabel Label_c3{&Panel_Stato};
  TCheckBox CheckBox_Exp{&Panel_Stato};  // "Esportato"
  TCheckBox CheckBox6{&Panel_Stato};     // "Modifica"
  TCheckBox CheckBox_Imp{&Panel_Stato};  // "Aggiorna Impegnato"

  // Buttons
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Testata2{&Panel1n};  // "Testata &2"
  TBitBtn BitBtn_Dettaglio{&Panel1n};  // "&Dettaglio"
  TBitBtn BitBtn_Salva{&Panel1n};      // "Salva"
  TBitBtn BitBtn_Annulla{&Panel1n};    // "Annulla"
  TBitBtn BitBtn_Controlla{&Panel1n};  // "Controlla"
  TBitBtn BitBtn_Help{&Panel1n};       // "Help"

  TCorniceDialogo Cornice;
  int CodicePasso = 0;
  bool Tracciamento = false;         // change tracking (only while shown)
  bool EtichetteVariate = false;     // a cost caption was renamed through its dialog
  bool Caricata = false;             // the controls hold a header (the credit-note box acts)
  int VersioneCategorieCombo = -1;   // the category names the combos were filled with
  std::string NomeDocumentoSalvato;  // the stored name, back when the credit-note box is cleared

  // The editable texts of the header (read-only when the document may not be changed).
  std::vector<TEdit*> EditTestata();
  std::vector<TEdit*> EditDestinatario();
  TLabel* EtichetteCosti(int i);

  void Carica();
  void AggiornaAbilitazione();
  void AggiornaNomeDocumento();
  void AggiornaEtichetteStato();
  void AggiornaBolli();
  void AggiornaScadenze();
  void AggiornaDescrizioneFase();
  void RiempiCategorie();
  void ImpostaTipoDocumento();
  void LeggiEtichetteCosti();
  std::string UnisciEtichetteCosti();
  void ApriTabellaDomanda(int q, TEdit& titolo, TEdit& risposta);

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void VariatoChange(TObject* Sender);
  void Edit2Exit(TObject* Sender);
  void DateTimePicker1Change(TObject* Sender);
  void CheckBox5_NcResoClick(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void CheckBox_ModClick(TObject* Sender);
  void CheckBox6Click(TObject* Sender);
  void NumeroExit(TObject* Sender);
  void DomandaExit(TObject* Sender);
  void Edit10Exit(TObject* Sender);
  void Edit32Exit(TObject* Sender);
  void Edit21Exit(TObject* Sender);
  void Edit_PivaExit(TObject* Sender);
  void Edit_CFExit(TObject* Sender);
  void Edit27Exit(TObject* Sender);
  void SpeedButton_NomeClick(TObject* Sender);
  void Button_TabClick(TObject* Sender);
  void Button_ScadClick(TObject* Sender);
  void Button_FaseClick(TObject* Sender);
  void Button_DestinazClick(TObject* Sender);
  void Button_CambioClick(TObject* Sender);
  void Button_AzzeraClick(TObject* Sender);
  void Button_AnagClick(TObject* Sender);
  void EtichettaCostoDblClick(TObject* Sender);
  void TitoloCategoriaClick(TObject* Sender);
  void ComboCategoriaSelect(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void CambiaStatoDocumento(TCheckBox& casella, uint8_t& stato, bool aggiornamenti);
  void Label_c3Click(TObject* Sender);
  void BitBtn_Testata2Click(TObject* Sender);
  void BitBtn_DettaglioClick(TObject* Sender);
  void BitBtn_SalvaClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_ControllaClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
};
