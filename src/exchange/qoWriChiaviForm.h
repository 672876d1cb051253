#pragma once
// The additional questions window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormWriDomande : public TForm {
 public:
  TFormWriDomande();
  TStringGrid StringGrid1{this};  // "Richiesta", "Dato"; a row per question
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_ok{&Panel1};      // "OK"
  TBitBtn BitBtn_svuota{&Panel1};  // "Svuota"
  TBitBtn BitBtn_dati{&Panel1};    // "Dati"
  TBitBtn BitBtn_chiudi{&Panel1};  // "Chiudi" (hidden)
  TCorniceDialogo Cornice;

  // Rows from the merge data's questions; the height fitted to the last question.
  void Prepara();
  void StringGrid1Resize(TObject* Sender);
  void BitBtn_okClick(TObject* Sender);
  void BitBtn_svuotaClick(TObject* Sender);
  void BitBtn_datiClick(TObject* Sender);
};
