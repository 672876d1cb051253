#pragma once
// The summary sheet customisation window (tests reach its controls through this header).
#include <array>

#include "cashjournal/qppnpers.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormPnPers : public TForm {
 public:
  TFormPnPers();

  TStringGrid StringGrid1{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};     // "OK"
  TBitBtn BitBtn2{&Panel1n};     // "Annulla"
  TBitBtn BitBtn3{&Panel1n};     // "Carica da Def."
  TBitBtn BitBtn4{&Panel1n};     // "Salva su Def."
  TButton Button_iniz{&Panel1n};  // "Dati Iniziali"

  TCorniceDialogo Cornice;

  // The grid from the entries in memory, and the entries from the grid (trimmed).
  void Riempi();
  void Prendi();

  void FormResize(TObject*);
  void BitBtn1Click(TObject*);
  void BitBtn3Click(TObject*);
  void BitBtn4Click(TObject*);
  void Button_inizClick(TObject*);
};
