#pragma once
// The window of the bulk updates of average sales, minimum stock and initial quantity (tests
// reach its controls through this header).
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "warehouse/qoPnMAgg.h"

class TFormPnMAgg : public TForm {
 public:
  explicit TFormPnMAgg(int tipo = 0);

  const int Tipo;  // 0 average sales, 1 minimum stock, 2 initial quantity
  TLabel Label1{this};
  TRadioButton RadioButton1{this};  // "alla data del:"
  TDateTimePicker DateTimePicker1{this};
  TRadioButton RadioButton2{this};  // last sale / current quantity
  TRadioButton RadioButton3{this};  // "utilizza la quantità da inventario"
  TRadioButton RadioButton4{this};  // "utilizza:"
  TEdit Edit1{this};
  TLabel Label2{this};
  TCheckBox CheckBox33{this};  // "Ricerca degli Articoli"
  TProgressBar ProgressBar1{this};
  TPanel Panel_Aiuto{this};
  TRichEdit RichEdit1{&Panel_Aiuto};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn1{&Panel1};     // "Aggiorna"
  TBitBtn BitBtn2{&Panel1};     // "Annulla"
  TBitBtn BitBtn3{&Panel1};     // "Help"
  TButton Button_log{&Panel1};  // "Storico"
  TCheckBox CheckBox27{&Panel1};
  TNoteAiuto NoteAiuto;
  TCorniceDialogo Cornice;

  void ImpostaFaccia(int selezionati);
  void AggiornaOpzioni();
  OpzioniAggiornaArticoli Opzioni() const;

  void FormShow(TObject* Sender);
  void OpzioneClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Button_logClick(TObject* Sender);
};
