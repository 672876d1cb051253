#pragma once
// The delivery note cancellation window (tests reach its controls through this header).
#include <cstdint>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormDdtCan : public TForm {
 public:
  TFormDdtCan();

  TLabel Label4{this};          // kind name
  TLabel Label2{this};          // "N° "
  TSpinEdit SpinEdit4{this};    // number
  TLabel Label3{this};          // "Anno"
  TSpinEdit SpinEdit5{this};    // year
  TCheckBox CheckBox8{this};    // "Visualizza"
  TLabel Label17{this};         // recipient
  TLabel Label1{this};          // posting state
  TRadioGroup RadioGroup1{this};  // " Bollettario "
  TLabel Label1_att{this};      // warning, two lines
  TLabel Label2_att{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};     // "Cancella Documento"
  TBitBtn BitBtn_agg{&Panel1};  // "Cancella solo gli aggiornamenti"
  TBitBtn BitBtn2{&Panel1};     // "Annulla"
  TBitBtn BitBtn3{&Panel1};     // "Help"

  bool SoloAggiornamenti = false;
  bool Pronto = false;
  bool Confermato = false;
  std::string PaginaAiuto;

  void Inizia(bool preimpostato, int bollettario, int anno, int32_t numero);
  void RicaricaBollettario(bool preimpostato);
  void Aggiorna();

  void NumeroChange(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn_aggClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
