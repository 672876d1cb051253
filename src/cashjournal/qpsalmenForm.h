#pragma once
// The monthly balances window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormpSalMen : public TForm {
 public:
  TFormpSalMen();

  TPanel Panel1{this};
  TLabel Label1{&Panel1};  // "Conto"
  TComboBox ComboBox1{&Panel1};
  TLabel Label2{&Panel1};  // "Anno"
  TSpinEdit SpinEdit1{&Panel1};
  TComboBox ComboBox2{&Panel1};  // "Mensile", "Trimestrale"
  TPanel Panel2{this};
  TBitBtn BitBtn1{&Panel2};  // "Calcola"
  TBitBtn BitBtn2{&Panel2};  // "Chiudi"
  TBitBtn BitBtn3{&Panel2};  // "Stampa"
  TBitBtn BitBtn4{&Panel2};  // "Help"
  TButton JvXPButton1{&Panel2};  // the card of the current month
  TButton Button_calc{&Panel2};  // "Calcolatrice"
  TStringGrid JvSg{this};

  TCorniceDialogo Cornice;

  // Rebuilds the balances of the chosen account and year from its cards and fills the grid.
  void Ricalcola();
  // The card button for the current row.
  void AggiornaBottoneScheda();

  void FormShow(TObject*);
  void FormResize(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn4Click(TObject*);
  void ComboBox1Change(TObject*);
  void ComboBox2Change(TObject*);
  void JvXPButton1Click(TObject*);
  void Button_calcClick(TObject*);
  void JvSgClick(TObject*);
  void JvSgDblClick(TObject*);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
