#pragma once
// The second header page "Altri dati testata documento" (tests reach its controls through this
// header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormMfat2 : public TForm {
 public:
  TFormMfat2();

  TStringGrid StringGrid1{this};  // questions 4 on: title, answer
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Testata{&Panel1n};    // "&Testata"
  TBitBtn BitBtn_Dettaglio{&Panel1n};  // "&Dettaglio"
  TBitBtn BitBtn_Salva{&Panel1n};      // "Salva"
  TBitBtn BitBtn_Annulla{&Panel1n};    // "Annulla"
  TBitBtn BitBtn_Tabella{&Panel1n};    // the table of the current question
  TBitBtn BitBtn_Modifica{&Panel1n};   // "modifica domande"
  TBitBtn BitBtn_Default{&Panel1n};    // "domande di default"
  TBitBtn BitBtn_Help{&Panel1n};       // "Help"

  static constexpr int kRighe = 30;
  static constexpr int kAltezzaRiga = 21;

  int CodicePasso = 0;
  TCorniceDialogo Cornice;

  void ImpostaLarghezzeColonne();
  void ImpostaAltezza();
  void MettiNotaDestinazione();
  void AggiornaAbilitazione();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1DblClick(TObject* Sender);
  void BitBtn_TestataClick(TObject* Sender);
  void BitBtn_DettaglioClick(TObject* Sender);
  void BitBtn_SalvaClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_TabellaClick(TObject* Sender);
  void BitBtn_ModificaClick(TObject* Sender);
  void BitBtn_DefaultClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
};
