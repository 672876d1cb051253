#pragma once
// The window "Riepilogo Estratti Conto" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRpEstC : public TForm {
 public:
  TFormRpEstC();

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TSpeedButton SpeedButton1{&Panel1};  // "Ordina"
  TButton Button_trov{&Panel1};
  TButton Button_succ{&Panel1};
  TBitBtn BitBtn2{&Panel1};  // "Stampa"
  TBitBtn BitBtn3{&Panel1};  // "Help"
  TBitBtn BitBtn1{&Panel1};  // "Chiudi"
  TPanel Panel2{this};
  TLabel Label1{&Panel2};  // "Totali: "
  TLabel Label2{&Panel2};  // the grand totals
  TStringGrid JvSg{this};

  std::string PaginaGuida;
  bool Singole = false;
  int Righe = 0;                   // list rows
  int ColonnaOrdine = 0;
  bool Crescente = true;

  void SpeedButton1Click(TObject*);
  void JvSgClick(TObject*);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void Button_trovClick(TObject*);
  void Button_succClick(TObject*);
  void BitBtn2Click(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn1Click(TObject*);
  void FormShow(TObject*);
  void FormResize(TObject*);

  TCorniceDialogo Cornice;
};

// Columns of the grid.
enum { rpNumero, rpNome, rpDare, rpAvere, rpSaldo, kColonneRpEC };
