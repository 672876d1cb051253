#pragma once
// The window "Listini Personalizzati" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "masterdata/qoRsLiPe.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRsLiPe : public TForm {
 public:
  TFormRsLiPe();

  TRadioGroup RadioGroup_Tipo{this};        // " Esportare il documento nelle ... "
  TRadioGroup RadioGroup_Bollettario{this};  // " Bollettario "
  TLabel Label_DaAnno{this};                // "a partire dall'anno"
  TSpinEdit SpinEdit_DaAnno{this};
  TLabel Label_AAnno{this};                 // "fino all'anno"
  TSpinEdit SpinEdit_AAnno{this};
  TRadioGroup RadioGroup_Modo{this};        // " Aggiornare i listini personalizzati " (shown, not chosen here)
  TCheckBox CheckBox_Azzera{this};          // "Azzerare tutti i Listini prima dell’aggiornamento"
  TLabel Label_Avviso{this};                // the kind or series does not keep the lists
  TProgressBar ProgressBar1{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Aggiorna{&Panel1};         // "Aggiorna Listini"
  TButton Button_Chiudi{&Panel1};           // "Chiudi"
  TButton Button_Help{&Panel1};             // hidden

  // The lists filled for the current kind (a sales kind, else invoices).
  void Inizia();
  // Kind and series from the radio groups made current, parameters reloaded, mode shown.
  void ApplicaTipo();
  TipoDocumento TipoScelto() const;

  void RadioGroup_TipoClick(TObject* Sender);
  void RadioGroup_BollettarioClick(TObject* Sender);
  void Button_AggiornaClick(TObject* Sender);

  EsitoRsLiPe UltimoEsito;
  TCorniceDialogo Cornice;

 private:
  TipoDocumento tipoMostrato_ = 0;
  bool riempimento_ = false;
};
