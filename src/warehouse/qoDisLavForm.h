#pragma once
// The window "Produzione" (tests reach its controls through this header).
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct ELEM;

class TFormDisLav : public TForm {
 public:
  TFormDisLav();

  TStringGrid StringGrid1{this};  // the work list
  TPageControl PageControl1{this};
  TTabSheet TabSheet_dati{&PageControl1};  // "Dati"
  TTabSheet TabSheet_info{&PageControl1};  // "Info"
  TTabSheet TabSheet_dist{&PageControl1};  // "Distinta"
  TTabSheet TabSheet_espl{&PageControl1};  // "Esplosione"
  TTabSheet TabSheet_riep{&PageControl1};  // "Riepilogo"
  // Dati
  TGroupBox GroupBox1{&TabSheet_dati};  // " Prima Nota Magazzino "
  TLabel Label1{&GroupBox1};
  TEdit Edit1{&GroupBox1};
  TLabel Label2{&GroupBox1};
  TSpinEdit SpinEdit1{&GroupBox1};
  TGroupBox GroupBox2{&TabSheet_dati};  // " Distinta di Lavorazione "
  TLabel Label3{&GroupBox2};
  TEdit Edit2{&GroupBox2};
  TLabel Label4{&GroupBox2};
  TSpinEdit SpinEdit2{&GroupBox2};
  TLabel Label5{&TabSheet_dati};
  TDateTimePicker DateTimePicker1{&TabSheet_dati};
  // Info
  TCheckBox CheckBox1{&TabSheet_info};
  TCheckBox CheckBox_gmz{&TabSheet_info};
  TCheckBox CheckBox_inProd{&TabSheet_info};
  // Distinta
  TStringGrid StringGrid2{&TabSheet_dist};
  TCheckBox CheckBox2{&TabSheet_dist};  // "x confezioni"
  TCheckBox CheckBox3{&TabSheet_dist};  // "decimali"
  TBitBtn BitBtn4{&TabSheet_dist};      // "Crea Ordine"
  TGroupBox GroupBox_max{&TabSheet_dist};
  TLabel Label_max{&GroupBox_max};
  TLabel Label_sottosc{&GroupBox_max};
  // Esplosione
  TStringGrid StringGrid_espl{&TabSheet_espl};
  TLabel Label_mpEspl{&TabSheet_espl};
  TLabel Label_pfEspl{&TabSheet_espl};
  // Riepilogo
  TStringGrid StringGrid_riep{&TabSheet_riep};
  TLabel Label_mpRiep{&TabSheet_riep};
  // Commands
  TPanel Panel1n{this};
  TButton Button_dist{&Panel1n};    // "Distinta"
  TButton Button_lancio{&Panel1n};  // "Lancio"
  TButton Button_etc{&Panel1n};     // "Etc"
  TButton Button_db{&Panel1n};      // "D. B."
  TButton Button_canc{&Panel1n};    // "Cancella"
  TButton Button_azz{&Panel1n};     // "Azzera"
  TButton Button_sosp{&Panel1n};    // "Sospendi"
  TButton Button_esci{&Panel1n};    // "Esci"

  void CalcolaDistintaLavorazione(TObject* Sender = nullptr);
  void LanciaProduzione(TObject* Sender = nullptr);
  void BitBtn4Click(TObject* Sender = nullptr);
  void Button_etcClick(TObject* Sender = nullptr);
  void Button_dbClick(TObject* Sender = nullptr);
  void Button_cancClick(TObject* Sender = nullptr);
  void Button_azzClick(TObject* Sender = nullptr);
  void Button_sospClick(TObject* Sender = nullptr);
  void Button_esciClick(TObject* Sender = nullptr);
  void CheckBox2Click(TObject* Sender = nullptr);
  // Enter or Tab closes the cell: "+" takes the cell above, a code fills its row from the item,
  // a quantity is rewritten in the quantity format; Enter moves on.
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // The row from the item (code, description, quantity 1 when blank, unit, categories).
  void RiempiRigaArticolo(int r, const ELEM* articolo);

  // Rows 1 to the last whose code is not blank.
  int UltimaRiga() const;
  // The line list from the rows with a code; with massimo the maximum-production rule. True when
  // some row had a quantity other than 0.
  bool LeggiRigheProduzione(bool massimo);
  void LeggiGrigliaProduzione();
  void RiempiDaRighe();
  void AggiornaComandi();

  bool DaDocumento = false;
  bool QualcosaDaOrdinare = false;
};
