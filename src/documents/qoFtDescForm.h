#pragma once
// The long description window "Inserisci descrizione lunga" (tests reach its controls through this
// header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormFtDesc : public TForm {
 public:
  TFormFtDesc();

  TMemo Memo1{this};
  TPanel Panel_Dati{this};
  TLabel Label1{&Panel_Dati};        // "Linee " + count
  TLabel Label_Lung{&Panel_Dati};    // "Lunghezza righe doc."
  TSpinEdit SpinEdit1{&Panel_Dati};
  TCheckBox CheckBox1{&Panel_Dati};  // "Auto"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};       // "OK"
  TBitBtn BitBtn_Annulla{&Panel1n};  // "Annulla"
  TBitBtn BitBtn_Leggi{&Panel1n};    // "Leggi"
  TBitBtn BitBtn_Salva{&Panel1n};    // "Salva"
  TOpenDialog OpenDialog1{this};
  TSaveDialog SaveDialog1{this};

  bool Confermato = false;
  TCorniceDialogo Cornice;

  void FormShow(TObject* Sender);
  void Memo1Change(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_LeggiClick(TObject* Sender);
  void BitBtn_SalvaClick(TObject* Sender);
};
