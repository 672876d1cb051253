#pragma once
// The total balances window (tests reach its controls through this header).
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the grid.
enum ColonnaSaldiTotali { cstNumero, cstConto, cstEntrate, cstUscite, cstSaldo, cstGruppo, kColonneSaldiTotali };

class TFormpSalTot : public TForm {
 public:
  TFormpSalTot();

  TPanel Panel1{this};
  TRadioGroup RadioGroup1{&Panel1};  // " Fino al mese di "
  TLabel Label14{&Panel1};           // "Anno"
  TSpinEdit SpinEdit1{&Panel1};
  TCheckBox CheckBox1{&Panel1};  // "Solo anno attivo per i conti [unici]"
  TBitBtn BitBtn1{&Panel1};      // "Calcola"
  TBitBtn BitBtn2{&Panel1};      // "Chiudi"
  TBitBtn BitBtn3{&Panel1};      // "Stampa"
  TBitBtn BitBtn4{&Panel1};      // "Help"
  TButton Button_calc{&Panel1};  // "Calcolatrice"
  TButton Button_ordCre{&Panel1}, Button_ordDec{&Panel1};
  TLabel Label1{&Panel1};  // "totali:"
  // The group letters A to G and their amounts.
  TLabel Label2{&Panel1}, Label3{&Panel1}, Label4{&Panel1}, Label5{&Panel1}, Label12{&Panel1}, Label13{&Panel1},
      Label16{&Panel1};
  TLabel Label6{&Panel1}, Label7{&Panel1}, Label8{&Panel1}, Label9{&Panel1}, Label10{&Panel1}, Label11{&Panel1},
      Label15{&Panel1};
  TStringGrid JvSg{this};

  TCorniceDialogo Cornice;
  int Righe = 0;  // the rows filled with an account
  std::vector<bool> Unica;  // by row: a single-card account

  TLabel& Lettera(int gruppo);  // 0 A ... 6 G
  TLabel& Totale(int gruppo);
  // The rows from the account list, then their figures and the group totals.
  void Riempi();
  void Calcola();
  void CalcolaGruppi();

  void FormShow(TObject*);
  void FormResize(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn4Click(TObject*);
  void Button_calcClick(TObject*);
  void Button_ordCreClick(TObject*);
  void Button_ordDecClick(TObject*);
  void JvSgKeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
