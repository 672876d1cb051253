#pragma once
// The window "Calcolo listino prezzi" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "masterdata/qoPnMLis.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormPnMLis : public TForm {
 public:
  TFormPnMLis();

  TLabel Label_Descrizione{this};         // "Calcola il prezzo di listino ..."
  TRadioGroup RadioGroup_Origine{this};   // " partendo dal "
  TRadioGroup RadioGroup_Destinazione{this};  // " calcolare il "
  TRadioGroup RadioGroup_Metodo{this};    // the way the price follows from the source
  TEdit Edit_Ricarico{this};              // "appl. il ricarico %"
  TEdit Edit_Divisore{this};              // "dividendo per"
  TEdit Edit_Moltiplicatore{this};        // "moltiplicando per"
  TCheckBox CheckBox_Ricerca{this};       // "Ricerca degli Articoli"
  TProgressBar ProgressBar1{this};
  TPanel Panel_Aiuto{this};               // the help notes, at the right
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};
  TButton Button_Ingrandisci{&Panel_Aiuto};  // the note enlarged
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Calcola{&Panel1};        // "Calcolare"
  TButton Button_Annulla{&Panel1};        // "Annulla"
  TButton Button_Help{&Panel1};           // "Help"
  TCheckBox CheckBox_Aiuto{&Panel1};      // shows the help-note panel
  TNoteAiuto NoteAiuto;

  // Sources and targets captioned with the names of the fields they map to ("-" when missing).
  void CaptionaVoci();
  // Only the box of the chosen method shows.
  void AggiornaCaselle();
  RecCalcoloListino LeggiScelte() const;

  void FormShow(TObject* Sender);
  void RadioGroup_MetodoClick(TObject* Sender);
  void CasellaExit(TObject* Sender);
  void Button_CalcolaClick(TObject* Sender);
  void Button_IngrandisciClick(TObject* Sender);

  EsitoCalcoloListino UltimoEsito;
  bool Calcolato = false;
  TCorniceDialogo Cornice;
};
