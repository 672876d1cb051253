#pragma once
// The predefined-fields window (tests reach its controls here).
#include <array>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

// Columns of the grid (row n is predefined field n).
enum ColonnaArchNm { kNmNumero = 0, kNmPredefinito, kNmCampo };

class TFormArchNm : public TForm {
 public:
  TFormArchNm();

  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TButton Button_agg{&Panel1n};   // "Aggiorna"
  TButton Button_ric{&Panel1n};   // "Ricerca"
  TCheckBox CheckBox1{&Panel1n};  // "Ricerca su tutti i campi"
  TButton Button_trov{&Panel1n};  // phrase search, page "Elenco" only
  TButton Button_succ{&Panel1n};

  TPageControl PageControl1{this};
  TTabSheet TabElenco{&PageControl1};  // "Elenco"
  TGroupBox GroupBox2{&TabElenco};     // " Corrispondenza con i campi dell'anagrafica " + the count
  TStringGrid StringGrid2{&GroupBox2};
  TGroupBox GroupBox_sc{&GroupBox2};  // " Scelta campo dell'archivio ", beside the current row
  TComboBox ComboBox3{&GroupBox_sc};
  TButton Button_sc{&GroupBox_sc};
  TGroupBox GroupBox3{&TabElenco};  // " Campi senza corrispondenza "
  TMemo Memo2{&GroupBox3};
  TTabSheet TabCampi{&PageControl1};  // "Campi"
  TLabel Label1{&TabCampi};           // "A - Il campo dell'archivio"
  TComboBox ComboBox1{&TabCampi};
  TLabel Label2{&TabCampi};  // "B - Corrisponde al campo"
  TComboBox ComboBox2{&TabCampi};
  TButton Button_ass{&TabCampi};  // "Assegna corrispondenza A-B"

  RecArchivio* Archivio = nullptr;
  TCorniceDialogo Cornice;

  void RiempiCorrispondenze();
  // Returns how many rows changed.
  int CercaCorrispondenze();
  void SalvaCorrispondenze();
  void PosizionaScelta();
  void DimensionaColonne();

  void BitBtn_OkClick(TObject* Sender);
  void Button_aggClick(TObject* Sender);
  void Button_ricClick(TObject* Sender);
  void Button_trovClick(TObject* Sender);
  void Button_succClick(TObject* Sender);
  void Button_scClick(TObject* Sender);
  void Button_assClick(TObject* Sender);
  void PageControl1Change(TObject* Sender);
  void StringGrid2Click(TObject* Sender);
  void StringGrid2DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
