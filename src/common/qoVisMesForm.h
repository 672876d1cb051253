#pragma once
// The information window (tests reach its controls through this header).
#include "platform/gfx/GfxTypes.h"
#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormVisMes : public TForm {
 public:
  TFormVisMes();

  TRichEdit NuovoRichEdit{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn2{&Panel1};      // "Stampa"
  TButton Button_Ridc{&Panel1};  // "Zoom -"
  TButton Button_Ingr{&Panel1};  // "Zoom +"
  TLabel Label1{&Panel1};        // "Informazioni su:"
  TLabel Label4_Agg{&Panel1};    // "Aggiornamenti"
  TLabel Label2_Video{&Panel1};  // "Videocorsi"
  TBitBtn BitBtn1{&Panel1};      // "Chiudi"

  // The place given at opening (the store saves only a window moved or resized since).

  void NuovoRichEditURLClick(TObject* Sender, const std::string& URL);
  void BitBtn2Click(TObject* Sender);
  void Button_RidcClick(TObject* Sender);
  void Button_IngrClick(TObject* Sender);
  void Label4_AggClick(TObject* Sender);
  void Label2_VideoClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
