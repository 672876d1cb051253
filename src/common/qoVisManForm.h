#pragma once
// The rich-text viewer's window (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormVisMan : public TForm {
 public:
  TFormVisMan();

  TRichEdit NuovoRichEdit{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn2{&Panel1};      // "Stampa"
  TBitBtn BitBtn3{&Panel1};      // " Word"
  TButton Button_Ridc{&Panel1};  // "Zoom -"
  TButton Button_Ingr{&Panel1};  // "Zoom +"
  TButton Button_sav{&Panel1};   // "Salva"
  TBitBtn BitBtn1{&Panel1};      // "Chiudi"

  std::string FileRtf;  // the file shown, where "Salva" writes

  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void Button_RidcClick(TObject* Sender);
  void Button_IngrClick(TObject* Sender);
  void Button_savClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
