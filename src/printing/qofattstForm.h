#pragma once
// The window "Stampa documento" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormFattSt : public TForm {
 public:
  TFormFattSt();

  // The bar's places, 90 apart: "Stampa" (or the mode's main button), "Anteprima", "-> PDF" (or
  // "Apri"), "Cliente", "Email", "Fattura PA" beside "Stampa", help, "Chiudi".
  static constexpr int kPostiBarra[8] = {8, 98, 188, 278, 368, 458, 548, 638};

  TPageControl PageControl1{this};
  TTabSheet TabDocumento{&PageControl1};  // "Documento"
  TTabSheet TabModulo{&PageControl1};     // "Modulo"
  TTabSheet TabPrimaNota{&PageControl1};  // "Prima Nota"

  // "Documento"
  TRadioButton RadioButton3{&TabDocumento};  // "un solo documento"
  TSpinEdit SpinEdit4{&TabDocumento};
  TRadioButton RadioButton4{&TabDocumento};  // "più documenti"
  TLabel LabelDa{&TabDocumento}, LabelA{&TabDocumento};
  TSpinEdit SpinEdit1{&TabDocumento}, SpinEdit2{&TabDocumento};
  TLabel LabelAnno{&TabDocumento};
  TSpinEdit SpinEdit5{&TabDocumento};  // "Anno"
  TRadioGroup RadioGroup1{&TabDocumento};  // " Bollettario "
  TLabel Label4{&TabDocumento};      // the document's caption
  TLabel Label17{&TabDocumento};     // the recipient
  TLabel Label_Agg{&TabDocumento};   // "Già SCARICATO"
  TGroupBox GroupAgg{&TabDocumento}; // "Aggiornare:"
  TCheckBox CheckBox1_Mag{&GroupAgg};  // "Magazzino" ("Quantità Attuale" for a DdT)
  TCheckBox CheckBox2_Eco{&GroupAgg};  // "Estratto Conto Cliente"
  TCheckBox CheckBox4_Sca{&GroupAgg};  // "Scadenzario Clienti"
  TCheckBox CheckBox5_Pno{&GroupAgg};  // "Prima Nota Contabile"
  TButton Button4{&GroupAgg};          // toggles the ticks
  TCheckBox CheckBox13{&GroupAgg};     // "Consenti Modifica"
  TButton BitBtn6{&TabDocumento};      // "Effettua solo aggiornamento"
  TButton Button_SoloMag{&TabDocumento};  // "Magazzino" (stock only)
  TCheckBox CheckBox10{&TabDocumento};    // "Non stampare peso"
  TCheckBox CheckBox14{&TabDocumento};    // "Crea anche il PDF"
  TCheckBox CheckBox_St6{&TabDocumento};  // "St. anche Modulo 6"
  TLabel LabelCopie{&TabDocumento};
  TSpinEdit SpinEdit3{&TabDocumento};     // "N° di copie"

  // "Modulo"
  TRadioButton RadioButton_[6] = {TRadioButton{&TabModulo}, TRadioButton{&TabModulo}, TRadioButton{&TabModulo},
                                  TRadioButton{&TabModulo}, TRadioButton{&TabModulo}, TRadioButton{&TabModulo}};
  TEdit Edit_[6] = {TEdit{&TabModulo}, TEdit{&TabModulo}, TEdit{&TabModulo},
                    TEdit{&TabModulo}, TEdit{&TabModulo}, TEdit{&TabModulo}};
  // Label_1..Label_6: each module's description (the layout's annotation).
  TLabel Label_[6] = {TLabel{&TabModulo}, TLabel{&TabModulo}, TLabel{&TabModulo},
                      TLabel{&TabModulo}, TLabel{&TabModulo}, TLabel{&TabModulo}};
  TButton Button1{&TabModulo};     // "Sfoglia ..."
  TButton BitBtn3{&TabModulo};     // "Modifica"
  TButton Button_def{&TabModulo};  // "Default"
  TCheckBox CheckBox11{&TabModulo};  // "Utilizza anteprima in Sfoglia..."
  TCheckBox CheckBox7{&TabModulo};   // "Stampare dimensioni dati ..."

  // "Prima Nota": rows A, B, C
  TCheckBox CheckBoxR[3] = {TCheckBox{&TabPrimaNota}, TCheckBox{&TabPrimaNota}, TCheckBox{&TabPrimaNota}};
  TEdit EditR[3] = {TEdit{&TabPrimaNota}, TEdit{&TabPrimaNota}, TEdit{&TabPrimaNota}};
  TComboBox ComboBoxR[3] = {TComboBox{&TabPrimaNota}, TComboBox{&TabPrimaNota}, TComboBox{&TabPrimaNota}};
  TSpeedButton ButtonR[3] = {TSpeedButton{&TabPrimaNota}, TSpeedButton{&TabPrimaNota}, TSpeedButton{&TabPrimaNota}};
  TLabel LabelR[3] = {TLabel{&TabPrimaNota}, TLabel{&TabPrimaNota}, TLabel{&TabPrimaNota}};  // LabelA..LabelC: the code's description
  TCheckBox CheckBox12{&TabPrimaNota};  // "Consenti Modifica"
  TButton ButtonLeggi{&TabPrimaNota};   // "Leggi da Default"
  TButton ButtonSalva{&TabPrimaNota};   // "Salva in default"
  TButton ButtonIniz{&TabPrimaNota};    // "Inizializza"
  TButton ButtonAzzera{&TabPrimaNota};  // "Azzera"
  TLabel LabelAiuto1{&TabPrimaNota}, LabelAiuto2{&TabPrimaNota};

  // Bottom bar
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};     // "Stampa"
  TBitBtn BitBtn8{&Panel1};     // "Anteprima"
  TBitBtn BitBtn_Pdf{&Panel1};  // "-> PDF"
  TButton Button_cl{&Panel1};   // "Cliente" / "Fornitore"
  TBitBtn BitBtn5{&Panel1};     // help
  TBitBtn BitBtn2{&Panel1};     // "Chiudi"
  TBitBtn Button_Elct{&Panel1};  // "Fattura PA": in "Stampa"'s place when the window makes e-invoices

  TCorniceDialogo Cornice;

  // The other outputs (qofattstUscite.cpp, qofattstAnticipo.cpp): bottom bar, "Crea Filconad",
  // the tabs "Anticipo Fatture" and "Filconad".
  TBitBtn Button_Email{&Panel1};     // "Email"
  TBitBtn Button_Exp{&Panel1};       // "Esporta": in "Stampa"'s place in mode 0
  TBitBtn Button_Apri{&Panel1};      // "Apri": in "-> PDF"'s place in mode 0
  TBitBtn JvXPButton_Fil2{&Panel1};  // "Filconad": in "Stampa"'s place in mode 2
  TButton JvXPButton_Fil1{&TabDocumento};  // "Crea Filconad"

  TTabSheet TabAnticipo{&PageControl1};  // "Anticipo Fatture"
  TLabel LabelAntNome{&TabAnticipo}, LabelAntFattura{&TabAnticipo}, LabelAntTotale{&TabAnticipo};
  TLabel LabelAntCodice{&TabAnticipo};  // "Codice scadenze"
  TEdit Edit1{&TabAnticipo};
  TSpeedButton SpeedButton3{&TabAnticipo};  // the code table
  TRadioGroup RadioGroup2{&TabAnticipo};    // " Calcolo rate "
  TButton Button3{&TabAnticipo};            // "Calcola"
  TLabel LabelAntScadenzario{&TabAnticipo};  // "Scadenzario da aggiornare"
  TComboBox ComboBox1{&TabAnticipo};
  TButton JvXPButton1{&TabAnticipo};  // "Riporta Scadenze"
  TButton JvXPButton2{&TabAnticipo};  // "Visualizza"
  TStringGrid StringGrid2{&TabAnticipo};

  TTabSheet TabFilconad{&PageControl1};  // "Filconad"
  TCheckBox CheckBoxFilModifica{&TabFilconad};  // "Consenti la modifica dei parametri"
  TGroupBox GroupFilconad{&TabFilconad};
  TLabel LabelFilCodice{&GroupFilconad};
  TEdit EditFilCodice{&GroupFilconad};
  TLabel LabelFilCartella{&GroupFilconad};
  TEdit EditFilCartella{&GroupFilconad};
  TButton ButtonFilSeleziona{&GroupFilconad};  // "Seleziona"
  TButton ButtonFilScambio{&GroupFilconad};    // the exchange folder
  TLabel LabelFilVariante{&GroupFilconad};
  TEdit EditFilVariante{&GroupFilconad};
  TCheckBox CheckBoxFilUnico{&GroupFilconad};  // "Filconad unico"
  TCheckBox CheckBoxFilTxt{&GroupFilconad};    // "Estensione txt"
  TButton ButtonFilSalva{&TabFilconad};        // "Salva parametri"
  TButton ButtonFilVisualizza{&TabFilconad};   // "Visualizza Filconad"
  TButton ButtonFilCancella{&TabFilconad};     // "Azzera Filconad" / "Cancella Filconad"
  TButton ButtonFilApri{&TabFilconad};         // "Apri Cartella"

  bool AnticipoCaricato = false;  // the register list was filled in this window

  void Button_EmailClick(TObject*);
  void Button_ExpClick(TObject*);
  void Button_ApriClick(TObject*);
  void FilconadClick(TObject*);
  void TabAnticipoShow(TObject*);
  void Button3Click(TObject*);
  void RadioGroup2Click(TObject*);
  void SpeedButton3Click(TObject*);
  void StringGrid2KeyDown(TObject*, uint16_t& key, TShiftState shift);
  void StringGrid2DrawCell(TObject*, int col, int row, TRect rect, TGridDrawState state);
  void JvXPButton1Click(TObject*);
  void JvXPButton2Click(TObject*);
  void TabFilconadShow(TObject*);
  void CheckBoxFilModificaClick(TObject*);
  void ButtonFilSelezionaClick(TObject*);
  void ButtonFilScambioClick(TObject*);
  void ButtonFilSalvaClick(TObject*);
  void ButtonFilVisualizzaClick(TObject*);
  void ButtonFilCancellaClick(TObject*);
  void ButtonFilApriClick(TObject*);
  void AggiornaPulsantiFilconad();

  int Modo = 1;
  bool Riempimento = false;  // the window is filling itself: control events do nothing
  bool ModelliCercati = false;  // the layout files were looked for since the settings were read

  void Button_ElctClick(TObject*);
  void SceltaClick(TObject*);
  void NumeroChange(TObject*);
  void BollettarioClick(TObject*);
  void Button4Click(TObject*);
  void TickClick(TObject*);
  void ModuloClick(TObject*);
  void TabModuloShow(TObject*);
  void CodiceRigaExit(TObject* Sender);
  void ButtonRClick(TObject* Sender);
  void Button1Click(TObject*);
  void BitBtn3Click(TObject*);
  void Button_defClick(TObject*);
  void RigheClick(TObject*);
  void CodiceRigaDblClick(TObject* Sender);
  void CheckBox12Click(TObject*);
  void ButtonLeggiClick(TObject*);
  void ButtonSalvaClick(TObject*);
  void ButtonInizClick(TObject*);
  void ButtonAzzeraClick(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn6Click(TObject*);
  void Button_SoloMagClick(TObject*);
  void BitBtn8Click(TObject*);
  void BitBtn_PdfClick(TObject*);
  void Button_clClick(TObject*);
  void BitBtn5Click(TObject*);

  // Window <-> choices of the pass.
  void LeggiScelte();
  void MostraScelte();
  void MostraRighe();
  // Each module's description, and the chosen row's colours.
  void MostraEtichetteModuli();
  void MostraEtichettaModulo(int i);
  void ColoraModuli();
  // The description of row i's code in the codes of its account (which becomes the active one).
  void MostraDescrizioneRiga(int i);
  // The codes of row i's account offered for its code edit.
  void ScegliCodiceRiga(int i);
  void AggiornaVisibilita();
};
