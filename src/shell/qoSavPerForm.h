#pragma once
// The window "Salvataggi Dati" (tests reach its controls through this header).
#include <array>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormSavPer : public TForm {
 public:
  TFormSavPer();

  TLabel Label1{this};  // what the window does
  TGroupBox GroupBox1{this};  // " Selezionare una cartella o un percorso di salvataggio  "
  std::array<TRadioButton, 3> RadioButtonCart;  // "Cartella 1" to "Cartella 3"
  std::array<TEdit, 3> EditCart;                // Edit11, Edit12, Edit13
  std::array<TButton, 3> BitBtnSel;             // "Seleziona"
  std::array<TLabel, 3> LabelData;              // the date of each folder's last backup
  TCheckBox CheckBox14{this};                   // "Ottimizzare controllando la data di archiviazione"
  TRadioGroup RadioGroup1{this};                // "Creare una sottocartella"
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Salva{&Panel1n};   // "Salva"
  TBitBtn BitBtn_Help{&Panel1n};    // "Help"
  TBitBtn BitBtn_Chiudi{&Panel1n};  // "Chiudi"
  TEdit& Edit11 = EditCart[0];
  TEdit& Edit12 = EditCart[1];
  TEdit& Edit13 = EditCart[2];

  TCorniceDialogo Cornice;

  // The ticked folder, 1 to 3; 0 none.
  int CartellaScelta() const;
  void AggiornaBottoni();
  void RiempiControlli();

  void RadioButtonClick(TObject* Sender);
  void BitBtn_SelClick(TObject* Sender);
  void BitBtn_SalvaClick(TObject* Sender);
};
