#pragma once
// The total dialog "Leggi" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormLegTot : public TForm {
 public:
  TFormLegTot();

  TLabel Label1{this};                 // the caller's label ("Totale Documento")
  TEdit Edit1{this};                   // the total
  TSpeedButton SpeedButtonCalc{this};  // calculator
  TLabel LabelTogli{this};             // "Togli:"
  TButton ButtonTogliDecimali{this};
  TButton ButtonTogliUnita{this};
  TButton ButtonTogliDecine{this};
  TLabel LabelArrotonda{this};         // "Arrotonda:"
  TButton ButtonArrDecimali{this};
  TButton ButtonArrUnita{this};
  TButton ButtonArrDecine{this};
  TButton ButtonRipristina{this};
  TRadioGroup RadioGroupRighe{this};   // " Modifica solo ... "
  TRadioGroup RadioGroupModifica{this};  // " Modifica ... "
  TLabel LabelCentesimo{this};         // the one-cent rounding note
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn ButtonOk{&Panel1n};
  TBitBtn ButtonAnnulla{&Panel1n};
  bool OkPremuto = false;

  double TotaleBase = 0;     // B: what the buttons start from; only the calculator changes it
  double TotaleIniziale = 0;

  void FormShow(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void SpeedButtonCalcClick(TObject* Sender);
  void ButtonTogliDecimaliClick(TObject* Sender);
  void ButtonTogliUnitaClick(TObject* Sender);
  void ButtonTogliDecineClick(TObject* Sender);
  void ButtonArrDecimaliClick(TObject* Sender);
  void ButtonArrUnitaClick(TObject* Sender);
  void ButtonArrDecineClick(TObject* Sender);
  void ButtonRipristinaClick(TObject* Sender);
  void ButtonOkClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
