/*
 * Declares the window that gathers the choices of one bulk change: the target field, one of seven
 * kinds, and the options of each kind on a tab page of its own. LeggiScelte returns them as a
 * RecModRapida, the record EseguiModificaRapida takes, and UltimoEsito has the type that function
 * fills. Controls receive their parent when constructed, so a page control, sheet or panel must
 * stay declared before whatever is placed on it.
 */
#pragma once
// The window "Modifica rapida dell'anagrafica" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "masterdata/qoArModR.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormArModR : public TForm {
 public:
  TFormArModR();

  RecArchivio* Archivio = nullptr;
  int Selezionati = 0;

  TLabel Label_Campo{this};  // "Campo da modificare"
  TComboBox ComboBox_Campo{this};
  TLabel Label_Anagrafica{this};  // "dell'anagrafica " + kind
  TRadioGroup RadioGroup_Tipo{this};  // " Tipo di modifica del campo "
  TPageControl PageControl1{this};
  TTabSheet TabCostante{&PageControl1}, TabProgressivo{&PageControl1}, TabCasuale{&PageControl1},
      TabCopia{&PageControl1}, TabCalcola{&PageControl1}, TabSostituisci{&PageControl1}, TabRegione{&PageControl1};
  // Same order as TipoModificaRapida: Descr[3] lies on TabCopia, and MrCopia is 3.
  TLabel Descr[7] = {TLabel{&TabCostante},  TLabel{&TabProgressivo},  TLabel{&TabCasuale}, TLabel{&TabCopia},
                     TLabel{&TabCalcola},   TLabel{&TabSostituisci}, TLabel{&TabRegione}};
  // Costante
  TLabel Label_Costante{&TabCostante};
  TEdit Edit_Costante{&TabCostante};
  TButton Button_Tabella{&TabCostante};  // "Visualizza tabella associata al campo"
  // Progressivo
  TLabel Label_NumIniziale{&TabProgressivo}, Label_Incremento{&TabProgressivo}, Label_LunghMin{&TabProgressivo};
  TEdit Edit_NumIniziale{&TabProgressivo}, Edit_Incremento{&TabProgressivo}, Edit_LunghMin{&TabProgressivo};
  // If both are set, the pass uses the internal code.
  TCheckBox CheckBox_CodInterno{&TabProgressivo}, CheckBox_CodBarre{&TabProgressivo};
  // Casuale
  TLabel Label_Compreso{&TabCasuale};
  TLabel Label_DaNumero{&TabCasuale}, Label_ANumero{&TabCasuale}, Label_LunghMinCas{&TabCasuale};
  TEdit Edit_DaNumero{&TabCasuale}, Edit_ANumero{&TabCasuale}, Edit_LunghMinCas{&TabCasuale};
  // Copia
  TLabel Label_Origine{&TabCopia};
  TComboBox ComboBox_Origine{&TabCopia};
  TRadioGroup RadioGroup_Copia{&TabCopia};
  TLabel Label_Separatore{&TabCopia}, Label_Prefisso{&TabCopia}, Label_Suffisso{&TabCopia};
  // The pass uses the separator's first character for copies 2 to 5, and prefix and suffix for
  // copy 6 only.
  TEdit Edit_Separatore{&TabCopia}, Edit_Prefisso{&TabCopia}, Edit_Suffisso{&TabCopia};
  TCheckBox CheckBox_Spazio{&TabCopia}, CheckBox_TogliSpazi{&TabCopia};
  // Calcola
  TRadioButton RadioButton_Formula{&TabCalcola}, RadioButton_Lire{&TabCalcola};
  TEdit Edit_Formula{&TabCalcola};
  TLabel Label_UsoFormula{&TabCalcola};
  // Set, the formula's text with its fields filled in is the value itself, and nothing is
  // calculated.
  TCheckBox CheckBox_SoloSostituire{&TabCalcola};
  TButton Button_Calcolatrice{&TabCalcola};
  // Sostituisci
  TLabel Label_Ricercare{&TabSostituisci}, Label_SostituireCon{&TabSostituisci};
  TEdit Edit_Ricercare{&TabSostituisci}, Edit_SostituireCon{&TabSostituisci};
  // Regione
  TLabel Label_Provincia{&TabRegione}, Label_Regione2{&TabRegione};
  TComboBox ComboBox_Provincia{&TabRegione};

  TProgressBar ProgressBar1{this};
  TCheckBox CheckBox_Successione{this};  // "Effettuare più modifiche in successione"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Modifica{&Panel1}, Button_Chiudi{&Panel1}, Button_Help{&Panel1};

  void RadioGroup_TipoClick(TObject* Sender);
  void PageControl1Change(TObject* Sender);
  void ComboBox_CampoChange(TObject* Sender);
  void RadioGroup_CopiaClick(TObject* Sender);
  void CheckBox_ProgressivoClick(TObject* Sender);
  void RadioButton_CalcolaClick(TObject* Sender);
  void Edit_DaNumeroExit(TObject* Sender);
  void Button_TabellaClick(TObject* Sender);
  void Button_CalcolatriceClick(TObject* Sender);
  void Button_ModificaClick(TObject* Sender);

  // The captions that depend on the target and the count.
  void ScriviDescrizioni();
  void AggiornaVisibilita();
  // The window's choices for a pass.
  RecModRapida LeggiScelte() const;
  // EseguiModificaRapida clears the outcome it is given before anything else, so counts and names
  // never add up over successive passes.
  EsitoModRapida UltimoEsito;
  TCorniceDialogo Cornice;
};
