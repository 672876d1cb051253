#pragma once
// The window "Inventario di magazzino" with its two faces, the calculation and the carry of
// balances (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "warehouse/qoPnMInv.h"

class TFormPnMInv : public TForm {
 public:
  explicit TFormPnMInv(bool riporto = false);

  const bool Riporto;  // the carry-forward face
  TLabel Label1{this};
  TLabel Label2{this};
  TGroupBox GroupBox1{this};  // " Calcolare ... " / " Utilizzare ... "
  TRadioGroup RadioGroup1{&GroupBox1};  // the quantity field
  TComboBox ComboBox_mmAtt{&GroupBox1};
  TComboBox ComboBox_mmInv{&GroupBox1};
  TRadioGroup RadioGroup2{&GroupBox1};  // the average field
  TCheckBox CheckBox_mod{&GroupBox1};   // "Modifica"
  TCheckBox CheckBox2{this};            // "Analizzare l'intero anno"
  TLabel Label_Anno{this};
  TSpinEdit SpinEdit1{this};
  TLabel Label_Data{this};              // "Analizzare la Prima Nota dal 1 Gennaio al"
  TDateTimePicker DateTimePicker1{this};
  TCheckBox CheckBox1{this};            // "Visualizzare le registrazioni di prima nota errate"
  TCheckBox CheckBox_AggAna{this};      // "Aggiornare anche gli altri campi dell'anagrafica"
  TCheckBox CheckBox3{this};            // "Calcola Dati Inventario in successione"
  TCheckBox CheckBox4{this};            // "Inserire il risultato anche nella Quantità Iniziale"
  TCheckBox CheckBox5{this};            // "Inserire l'anno nel nome del campo"
  TCheckBox CheckBox6{this};            // "Riportare anche le quantità negative"
  TCheckBox CheckBox33{this};           // "Ricerca degli Articoli"
  TProgressBar ProgressBar1{this};
  TPanel Panel_Aiuto{this};
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};     // "Calcola" / "Riporta"
  TBitBtn BitBtn2{&Panel1};     // "Annulla"
  TBitBtn BitBtn3{&Panel1};     // "Help"
  TButton Button_log{&Panel1};  // "Storico"
  TCheckBox CheckBox27{&Panel1};  // the help-note panel
  TNoteAiuto NoteAiuto;
  TCorniceDialogo Cornice;

  // Captions of the face, the radio items named after their fields, visibility by the options.
  void ImpostaFaccia(int selezionati);
  void AggiornaOpzioni();
  OpzioniInventario Opzioni() const;
  bool Eseguito = false;  // the last run went to its end
  bool NotePortate = false;  // the help-note pages moved to the carry's

  void FormShow(TObject* Sender);
  void OpzioneClick(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Button_logClick(TObject* Sender);
  // The worker of "Calcola" / "Riporta".
  void EseguiCalcoloInventario();
};

// The window "Calcola quantità": the current quantity summed from its movements.
class TFormPnMqIv : public TForm {
 public:
  TFormPnMqIv();

  TLabel Label1{this};
  TLabel Label2{this};
  TGroupBox GroupBox1{this};  // " Calcolare ... "
  TRadioGroup RadioGroup1{&GroupBox1};
  TComboBox ComboBox_mmAtt{&GroupBox1};
  TComboBox ComboBox_mmInv{&GroupBox1};
  TCheckBox CheckBox_mod{&GroupBox1};  // "Modifica"
  TCheckBox CheckBox2{this};           // "Analizzare l'intero anno"
  TLabel Label_Anno{this};
  TSpinEdit SpinEdit1{this};
  TLabel Label_Data{this};             // "Analizzare i Movimenti dal 1 Gennaio al"
  TDateTimePicker DateTimePicker1{this};
  TCheckBox CheckBox1{this};           // "Visualizzare i movimenti errati"
  TCheckBox CheckBox3{this};           // "Calcola Dati Inventario in successione"
  TCheckBox CheckBox4{this};           // "Inserire il risultato anche nella Quantità Iniziale"
  TCheckBox CheckBox5{this};           // "Inserire l'anno nel nome del campo"
  TCheckBox CheckBox33{this};          // "Ricerca degli Articoli"
  TProgressBar ProgressBar1{this};
  TPanel Panel_Aiuto{this};
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};     // "Calcola"
  TBitBtn BitBtn2{&Panel1};     // "Annulla"
  TBitBtn BitBtn3{&Panel1};     // "Help"
  TButton Button_log{&Panel1};  // "Storico"
  TCheckBox CheckBox27{&Panel1};
  TNoteAiuto NoteAiuto;
  TCorniceDialogo Cornice;

  void ImpostaFaccia(int selezionati);
  void AggiornaOpzioni();
  OpzioniInventario Opzioni() const;
  bool Eseguito = false;

  void FormShow(TObject* Sender);
  void OpzioneClick(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Button_logClick(TObject* Sender);
};

// The dialog "Riallinea Magazzino": the date the realignment's movements carry.
class TFormRialMag : public TForm {
 public:
  TFormRialMag();

  TRichEdit RichEdit1{this};  // the help note
  TLabel Label1{this};        // "Data riallineamento (da riportare nelle registrazioni)"
  TDateTimePicker DateTimePicker1{this};
  TCheckBox CheckBox1{this};  // "Consenti la modifica della data"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Avvia{&Panel1};    // "Avvia Riallineamento"
  TButton Button_Annulla{&Panel1};  // "&Annulla"
  TCorniceDialogo Cornice;

  void CheckBox1Click(TObject* Sender);
  void RichEdit1DblClick(TObject* Sender);
};
