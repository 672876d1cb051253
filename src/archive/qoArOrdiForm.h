#pragma once
// The window "Ordina Archivio" (tests reach its controls through this header).
#include "archive/qoglArch.h"
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormArOrdi : public TForm {
 public:
  TFormArOrdi();

  TLabel Label1{this};
  TLabel Label4{this};
  TLabel Label2{this};
  TComboBox ComboBox1{this};
  TLabel Label3{this};
  TComboBox ComboBox2{this};
  TCheckBox CheckBox1{this};  // "Ordinamento crescente"
  TCheckBox CheckBox2{this};  // "Maiuscole/minuscole (velocizza l'ordinamento)"
  TProgressBar ProgressBar1{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "Ordina"
  TBitBtn BitBtn2{&Panel1n};  // "Chiudi"
  TBitBtn BitBtn3{&Panel1n};  // "Help"

  RecArchivio* Archivio = nullptr;

  // Fills the texts and the two lists from the archive.
  void Prepara(RecArchivio* archivio);
  void BitBtn1Click(TObject* Sender);

  TCorniceDialogo Cornice;
};

// The window the running sort reports to (null outside a sort from the window).
extern TFormArOrdi* FinestraOrdinamento;
