#pragma once
// The quick change window (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormpModDaa : public TForm {
 public:
  TFormpModDaa();

  TLabel Label1{this};  // "Sul Conto"
  TComboBox ComboBox1{this};
  TLabel Label2{this};  // "dal"
  TDateTimePicker DateTimePicker1{this};
  TLabel Label3{this};  // " al "
  TDateTimePicker DateTimePicker2{this};
  TPanel PanelScelte{this};
  TRadioButton RadioButton1{&PanelScelte};  // "modifica le registrazioni dal codice"
  TEdit Edit1{&PanelScelte};
  TButton Button1{&PanelScelte};  // group chooser of the "from" code
  TLabel Label4{&PanelScelte};    // "al codice"
  TEdit Edit2{&PanelScelte};
  TButton Button2{&PanelScelte};
  TRadioButton RadioButton2{&PanelScelte};  // "Convertire in Lire"
  TRadioButton RadioButton3{&PanelScelte};  // "Cancella le registrazioni"
  TRadioButton RadioButton4{&PanelScelte};  // the table
  TPanel PanelTabella{this};
  TStringGrid StringGrid1{&PanelTabella};
  TButton Button_Ric{&PanelTabella};   // "Ricerca Codici utilizzati"
  TButton Button_Dec{&PanelTabella};   // "Decodifica Codici"
  TButton Button_Ord{&PanelTabella};   // "Ordina Tabella"
  TButton Button_Azz{&PanelTabella};   // "Azzera Tabella"
  TButton Button_Sel{&PanelTabella};   // "Seleziona Codici"
  TCheckBox CheckBox1{&PanelTabella};  // "solo i vecchi codici"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TLabel Label6{&Panel1};
  TBitBtn BitBtn1{&Panel1};  // "Modifica" / "Cancella"
  TBitBtn BitBtn2{&Panel1};  // "Help"
  TBitBtn BitBtn3{&Panel1};  // "Chiudi"

  int Modo = 1;
  bool GruppiOk = false;
  std::string CodiceRicordato;
  TCorniceDialogo Cornice;

  void Aggiorna(TObject* = nullptr);
  void EseguiModificaRapida(TObject* = nullptr);
  void RicercaCodiciUtilizzati(TObject* = nullptr);
  void DecodificaCodici(TObject* = nullptr);
  void OrdinaTabella(TObject* = nullptr);
  void AzzeraTabella(TObject* = nullptr);
  void SelezionaCodici(TObject* = nullptr);
  void ScegliDa(TObject*);
  void ScegliA(TObject*);
  void EditExit(TObject* Sender);
  void BitBtn2Click(TObject*);
  void BitBtn3Click(TObject*);
  void FormShow(TObject*);

  // The table file "Tab_pModDaa.tmp" of the program folder.
  void CaricaTabella();
  void SalvaTabella();
  // The last row whose "dal cod." is not blank (0 when none).
  int UltimaRigaTabella() const;
  // The combo's account made the active one (when the combo is shown).
  void AttivaContoScelto();
};
