#pragma once
// The text viewer's window (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormAgg : public TForm {
 public:
  TFormAgg();

  TMemo Memo1{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn2{&Panel1};  // "OK"
  TBitBtn BitBtn4{&Panel1};  // "Stampa"
  TBitBtn BitBtn1{&Panel1};  // "Chiudi"

  void BitBtn2Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);

  TCorniceDialogo Cornice;
};

// Prints lines on the printer as a text device in the given font, after the print dialog; the
// hourglass shows meanwhile. A failure is shown in the error box. False when nothing was printed.
bool StampaRigheTesto(const TStringList& righe, const TFont& font, const std::string& titolo);
