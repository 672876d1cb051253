#pragma once
// The copy-target window (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormExpDoc : public TForm {
 public:
  TFormExpDoc();

  TRadioGroup RadioGroup_Tp12345{this};  // " Esportare il documento nelle ... ": item i is kind i + 1
  TLabel Label1{this};                   // "dell'anno "
  TSpinEdit SpinEdit2{this};             // year
  TRadioGroup RadioGroup_boll{this};     // " del bollettario "
  TLabel Label3{this};                   // " con il N. " and the number
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};  // OK
  TBitBtn BitBtn3{&Panel1};  // "Help"
  TBitBtn BitBtn2{&Panel1};  // "Annulla"

  bool Pronto = false;     // changes recompute the target only once the window is filled
  uint8_t Esito = 0;       // 1 after OK
  std::string PaginaAiuto;

  // Fills the kinds, year and series from the current context and computes the target.
  void Inizializza();
  // Makes the window's choice the current context and shows the next free number there.
  void CalcolaDestinazione();
  void CaricaBollettari();

  void RadioGroup_Tp12345Click(TObject* Sender);
  void SpinEdit2Change(TObject* Sender);
  void RadioGroup_bollClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);

  TCorniceDialogo Cornice;

 private:
  uint32_t tipoCaricato_ = 0;    // the kind whose series the list shows
};
