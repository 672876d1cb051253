#pragma once
// The collection window (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoRegInc.h"
#include "receivables/qoTipiPag.h"

struct RecArchivio;

class TFormIncDoc : public TForm {
 public:
  TFormIncDoc();

  TLabel Label1{this};  // "N. doc. " + reference
  TEdit Edit1{this};
  TLabel Label3{this};  // "data ... anno .."
  TLabel Label4{this};  // counterpart
  TLabel Label9{this};  // "Importo doc. ..."
  TLabel Label10{this};  // warning
  TLabel Label_Scad{this};
  TLabel Label5{this};  // "Importo"
  TEdit Edit2{this};
  TButton Button_calc{this};
  TSpeedButton SpeedButton2{this};  // to euro
  TSpeedButton SpeedButton1{this};  // to lire
  TLabel Label6{this};  // "Data"
  TDateTimePicker DateTimePicker1{this};
  TLabel Label8{this};  // "Incassato con:" / "Pagato con:"
  TEdit Edit3{this};
  TButton Button1{this};  // "Scegli"
  TCheckBox CheckBox_sc{this};  // "Auto"
  TButton Button_def{this};  // "Default"
  TRadioButton RadioButton1{this};  // "a Saldo"
  TRadioButton RadioButton2{this};  // "in Acconto"

  TGroupBox GroupBox_pn{this};
  TCheckBox CheckBox_pn1{&GroupBox_pn};  // "Aggiorna prima nota"
  TComboBox ComboBox_pn1{&GroupBox_pn};
  TEdit Edit_pn1{&GroupBox_pn};
  TButton BitBtn_pn1{&GroupBox_pn};
  TEdit Edit2_pn1{&GroupBox_pn};
  TLabel Label3_pn1{&GroupBox_pn};
  TCheckBox CheckBox_pn2{&GroupBox_pn};  // "Conto 2°"
  TComboBox ComboBox_pn2{&GroupBox_pn};
  TEdit Edit_pn2{&GroupBox_pn};
  TButton BitBtn_pn2{&GroupBox_pn};
  TComboBox Cb_Edit2_pn2{&GroupBox_pn};
  TButton Button_TabC2{&GroupBox_pn};
  TLabel Label3_pn2{&GroupBox_pn};

  TCheckBox CheckBox2{this};  // "Aggiorna provvigione Agente"
  TCheckBox CheckBox3{this};  // "Aggiorna estratto conto"
  TCheckBox CheckBox4{this};  // group
  TCheckBox CheckBox_simp{this};  // split
  TCheckBox CheckBox_Segn{this};  // mark
  TCheckBox CheckBox6{this};  // "Apri Scadenze"
  TCheckBox CheckBox1{this};  // "Consenti Modifica"
  TCheckBox CheckBox5{this};  // remember the last kind

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn3{&Panel1n};      // "Help"
  TButton BitBtn_Scad{&Panel1n};  // "Scadenze"
  TButton BitBtn4{&Panel1n};      // "Ricevuta"
  TButton Button_canc{&Panel1n};  // "Cancella Incasso" / "Cancella Pagamento"
  TButton BitBtn1{&Panel1n};      // "Incasso" / "Pagamento" / "Salva"
  TButton BitBtn2{&Panel1n};      // "Annulla"
  TCorniceDialogo Cornice;

  // State of one showing.
  bool Clienti = true;
  RecArchivio* Archivio = nullptr;
  bool Multiplo = false;
  bool ClientiDiversi = false;
  bool Modifica = false;
  bool Annulla = false;
  bool Confermato = false;
  int Conversioni = 0;
  std::string Elenco;        // the document list
  int32_t Numero = 0;
  std::string TestoData;
  std::string Nome;          // the counterpart's name
  std::string NomeChiamante;  // "Cl: " / "For: " + name
  double DaIncassare = 0;    // document amount minus what was already paid
  int32_t CodiceControparte = -1;
  bool ConScadenze = false;  // Label_Scad holds due dates
  // "Apri Scadenze" was ticked at OK: the due-date card opens after the collection is posted.
  bool ApriScadenzeDopo = false;
  // The one document is a credit note: its amount is a refund, whatever its sign.
  bool NotaCredito = false;
  RigheConti Righe;
  RecIngressiIncasso::Mostrata TestataMostrata;  // the (first) document's collection as read at opening

  void Prepara(const RecArgomentiIncasso& a);
  void AggiornaLayout();
  void ImpostaImporto(const std::string& testo);
  // The kind as "Default" keeps it.
  void MemorizzaTipoDefault();
  bool ControllaImporti();
  // The request the posting reads.
  RecIngressiIncasso Richiesta() const;

  void FormShow(TObject* Sender);
  void OpzioneClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button_defClick(TObject* Sender);
  void Button_calcClick(TObject* Sender);
  void Button_TabC2Click(TObject* Sender);
  void Edit2Exit(TObject* Sender);
  void Edit2_pn1Exit(TObject* Sender);
  void Cb_Edit2_pn2Exit(TObject* Sender);
  void Edit_pn1Exit(TObject* Sender);
  void Edit_pn2Exit(TObject* Sender);
  void ComboBox_pn1Change(TObject* Sender);
  void ComboBox_pn2Change(TObject* Sender);
  void BitBtn_pn1Click(TObject* Sender);
  void BitBtn_pn2Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void Label3Click(TObject* Sender);
  void Label_ScadClick(TObject* Sender);
  void BitBtn_ScadClick(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void Button_cancClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

 private:
  bool inLayout_ = false;
};
